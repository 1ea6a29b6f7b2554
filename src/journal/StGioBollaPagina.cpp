// The journal page: its header, the columns, the headings with the carried-forward line, one
// row and the totals lines.
#include "StGioBolla.h"

#include "ElencoIndicatori.h"
#include "IStampaInCorso.h"
#include "OpzSta.h"
#include "Stampa.h"
#include "UtilComuni.h"

#include <algorithm>

namespace
{
const QString S = QStringLiteral("S"), D = QStringLiteral("D"), C = QStringLiteral("C");
const QString CorpoLab = QStringLiteral("CorpoLab"), CorpoCampo = QStringLiteral("CorpoCampo");

QString M(int n)
{
    return QString(std::max(0, n), u'M');
}

QString DataBreve(const QDate &d)
{
    return UtilComuni::Formatta(Variant(d), QStringLiteral("dd/mm/yy"));
}

// "12/A": the number followed by its prefix, unless the prefix is empty or ".".
QString ConPrefisso(const QString &numero, const QString &prefisso)
{
    return (prefisso != u"." && !prefisso.trimmed().isEmpty()) ? numero + QStringLiteral("/") + prefisso
                                                               : numero;
}
} // namespace

void StGioBolla::IntestazionePagina()
{
    IntestazioneGiornale(*mgStampa, msTitolo);
}

void StGioBolla::IntestazioneGiornale(Stampa &pgSta, const QString &psTitolo)
{
    const QString titolo = m_sel.giTipoStaGio == 0
                               ? psTitolo + QStringLiteral(" ") + QStringLiteral(" - Prestampa -")
                               : psTitolo;
    if (pgSta.ofrmStampaInCorso)
        pgSta.ofrmStampaInCorso->MostraPagina(pgSta.PagCorr());
    pgSta.odPosY = pgSta.odMrAlt;

    const QString ragSoc = m_ctx.Param(QStringLiteral("ditta.ragsoc")).trimmed();
    const bool numera = m_sel.giNumPagGio != 0;
    QString indirizzo, testoIva, testoCf;
    if (numera) {
        indirizzo = m_ctx.Param(QStringLiteral("ditta.IndirLegale")).trimmed() + QStringLiteral(" ") +
                    m_ctx.Param(QStringLiteral("ditta.CapLegale")).trimmed() + QStringLiteral(" ") +
                    m_ctx.Param(QStringLiteral("ditta.LocalitaLegale")).trimmed() + QStringLiteral(" ") +
                    m_ctx.Param(QStringLiteral("ditta.PrLegale")).trimmed();
        testoIva = QStringLiteral("P.IVA: ") + m_ctx.Param(QStringLiteral("ditta.PartIva")).trimmed();
        const QString codFisc = m_ctx.Param(QStringLiteral("ditta.CodFisc")).trimmed();
        if (!codFisc.isEmpty())
            testoCf = QStringLiteral("C.Fisc: ") + codFisc;
    }
    if (m_sel.giIntestGio != 0)
        return;

    // Pages numbered by accounting year (art. 2215 c.c.).
    const QString testoPagina =
        numera ? QString::number(oiAnno) + QStringLiteral("/") + QString::number(olNumPag) : QString();

    if (ogOpzSta && ogOpzSta->oiStaVid == OpzSta::TestoFisso) {
        const int colonne = ogOpzSta->oiFisColonne;
        auto banda = [&](int lar) { return colonne < 1 ? 0 : std::max(0, lar); };
        pgSta.osAllin = S;
        pgSta.StampaTesto(0, ragSoc);
        pgSta.osAllin = C;
        pgSta.StampaTesto(banda(colonne - int(ragSoc.size()) - int(testoPagina.size()) - 2), titolo);
        pgSta.osAllin = D;
        pgSta.StampaTesto(banda(colonne - pgSta.oiColAtt), testoPagina);
        pgSta.StampaRigaTesto(0, QString());
        if (!indirizzo.isEmpty()) {
            pgSta.osAllin = S;
            pgSta.StampaTesto(0, indirizzo + QStringLiteral(" ") + testoIva);
        }
        pgSta.StampaRigaTesto(0, QString());
    } else {
        pgSta.odRientro = 0;
        pgSta.odPosIni = 0;
        pgSta.odPosFin = 0;
        pgSta.SelStile(QStringLiteral("TestaTitolo"));
        pgSta.osAllin = C;
        pgSta.StampaTesto(0, titolo, true, Stampa::Taglio::Puntini);
        pgSta.NuovaRiga();
        pgSta.SelStile(QStringLiteral("TestaAzienda"));
        // The page text's band; the company's line ends before it, and at 180 mm on a portrait page.
        pgSta.odPosFin = pgSta.odMrDes >= 0 ? 0 : pgSta.odLarPag();
        TestoASinistra(pgSta, ragSoc + QStringLiteral(" ") + indirizzo, QStringLiteral("TestaData"),
                       testoPagina, Verticale() ? 180 : 0);
        if (pgSta.Interrotta())
            return;
        pgSta.SelStile(QStringLiteral("TestaData"));
        pgSta.osAllin = D;
        pgSta.StampaTesto(0, testoPagina);
        pgSta.NuovaRiga();
        if (!testoIva.isEmpty()) {
            pgSta.SelStile(QStringLiteral("TestaAzienda"));
            pgSta.osAllin = S;
            pgSta.StampaTesto(0, testoIva + QStringLiteral("  ") + testoCf, true, Stampa::Taglio::Puntini);
            pgSta.NuovaRiga();
        }
    }
    ++olNumPag;
    m_sel.glUltPagGio = olNumPag - 1;
}

// ---- columns --------------------------------------------------------------------------

void StGioBolla::ImpostaColonne()
{
    Stampa &s = *mgStampa;
    const bool verticale = Verticale();
    const int scelti = m_sel.giDatiInStampaGio1 + m_sel.giDatiInStampaGio2 + m_sel.giDatiInStampaGio3 +
                       m_sel.giDatiInStampaGio4;
    const int d = scelti <= 1 ? 14 : scelti == 2 ? 8 : 0;
    const int n = ogOpzSta ? ogOpzSta->oiFisColonne : 0;
    const QString U = QStringLiteral("U"), P = QStringLiteral("P"), V;
    const QString importo = QStringLiteral("999,999,999,999");
    const QString numero = QStringLiteral("000000    ");
    const QString conto = QStringLiteral("000000MM");
    const QString data = QStringLiteral("24/12/99  ");

    s.AzzeraColonne();
    s.SelStile(QStringLiteral("CorpoCampo"));
    miColIntReg = Colonna(M(25), 36, P);
    miColCaus = Colonna(QStringLiteral("Caus.: MMM  "), 10, V);
    miColDesCaus = Colonna(M(15), 20, V);
    miColDesReg = Colonna(M(20), 30, U);
    miColDesLib = verticale ? Colonna(M(25), 200, QStringLiteral("PU")) : 0;
    Colonna(QString(), 1, U);

    miColNumRiga = Colonna(numero, 7, P);
    miColConto = Colonna(conto, 8, V);
    miColDesConto = Colonna(M(d + 24), d + 25, V);
    miColDataDoc = m_sel.giDatiInStampaGio1 == 1 ? Colonna(data, 8, V) : 0;
    miColNumDoc = m_sel.giDatiInStampaGio2 == 1 ? Colonna(QStringLiteral("M/MMMM999999999"), 14, V) : 0;
    miColDataProt = m_sel.giDatiInStampaGio3 == 1 ? Colonna(data, 8, V) : 0;
    miColNumProt = m_sel.giDatiInStampaGio4 == 1 ? Colonna(QStringLiteral("M/999999"), 8, V) : 0;
    miColDare = Colonna(importo, 15, V);
    miColAvere = Colonna(importo, 15, verticale ? QStringLiteral("F") : V);
    miColNote = verticale ? 0 : Colonna(M(23), 30, U);

    // The totals stand under the amounts: in text mode the spacer ends where the totals' label
    // and gap reach the debit column; in graphic mode the edges are copied.
    Colonna(M(40 - d), std::max(0, s.ColTesto(miColDare) - 22), P);
    miColTotDescr = Colonna(M(15), 20, V);
    miColTotDare = Colonna(importo, 15, V);
    s.ColInizio(miColTotDare, s.ColInizio(miColDare));
    s.ColFine(miColTotDare, s.ColFine(miColDare));
    miColTotAvere = Colonna(importo, 15, U);
    s.ColInizio(miColTotAvere, s.ColInizio(miColAvere));
    s.ColFine(miColTotAvere, s.ColFine(miColAvere));
    Colonna(QString(n, u'*'), n, P);
    Colonna(QString(), 0, U);

    // The address stands under the account name.
    Colonna(numero, 7, P);
    Colonna(conto, 8, V);
    miColIndirizzo = Colonna(M(d + 50), d + 80, V);
}

QList<int> StGioBolla::ColonneFuoriRiga() const
{
    // The portrait free description is a text on a line of its own that runs as long as it is;
    // the account's address prints only when the user asked for it.
    QList<int> fuori{miColDesLib};
    if (msStaIndir.compare(S, Qt::CaseInsensitive) != 0)
        fuori << miColIndirizzo;
    return fuori;
}

void StGioBolla::Testo(int piCol, const QString &psValore, int piLar)
{
    // A text keeps to its column, so that it never runs into the next one; an amount is never
    // cut. A column that reaches the right margin has room enough.
    Stampa &s = *mgStampa;
    QString t = psValore;
    if (s.ModoTesto()) {
        t.truncate(piLar > 0 ? piLar : s.ColLarTesto(piCol));
    } else if (const double fine = s.ColFine(piCol); fine != 0) {
        const double spazio = fine - (s.ColInizio(piCol) != 0 ? s.ColInizio(piCol) : s.odMrSin);
        while (!t.isEmpty() && s.LarTesto(t) > spazio)
            t.chop(1);
    }
    CampoIntero(piCol, S, t);
}

// ---- headings, rows and totals --------------------------------------------------------

void StGioBolla::IntestazioniSezione()
{
    StampaTitoliColonne();
}

void StGioBolla::StampaTitoliColonne()
{
    Stampa &s = *mgStampa;
    s.SelStile(QStringLiteral("CorpoLab"));
    CampoIntero(miColNumRiga, D, QStringLiteral("Nr.Riga"));
    CampoIntero(miColConto, S, QStringLiteral("Conto"));
    CampoIntero(miColDesConto, S, QStringLiteral("Descrizione Conto"));
    if (miColDataDoc)
        CampoIntero(miColDataDoc, C, QStringLiteral("Dt.Doc"));
    if (miColNumDoc)
        CampoIntero(miColNumDoc, D, QStringLiteral("Nr.Doc."));
    if (miColDataProt)
        CampoIntero(miColDataProt, C, QStringLiteral("Dt.Prot."));
    if (miColNumProt)
        CampoIntero(miColNumProt, D, QStringLiteral("Nr.Prot."));
    CampoIntero(miColDare, D, QStringLiteral("Dare"));
    CampoIntero(miColAvere, D, QStringLiteral("Avere"));
    if (miColNote)
        CampoIntero(miColNote, S, QStringLiteral("Note"));
    s.NuovaRiga();
    s.RigaSeparatore(2, 1, 2);
    if (msNoRiporti.compare(S, Qt::CaseInsensitive) != 0 && (!mdRipDare.eZero() || !mdRipAvere.eZero())) {
        CampoIntero(miColTotDescr, S, QStringLiteral("Riporto"));
        CampoIntero(miColTotDare, D, Importo(mdRipDare));
        CampoIntero(miColTotAvere, D, Importo(mdRipAvere));
        s.NuovaRiga();
    }
}

void StGioBolla::StampaRiga(const RigaGio &pRiga)
{
    Stampa &s = *mgStampa;
    const qint32 numero = m_sel.glUltRigaGio;
    // The print's checks named such a line before it began: one found now changed meanwhile.
    if (pRiga.ConRiga && !pRiga.Dare() && !pRiga.Avere())
        throw ErroreStampaLibro(QStringLiteral("Reg.Nr. %1 Anno %2 riga %3: ")
                                    .arg(pRiga.NumReg)
                                    .arg(pRiga.Anno)
                                    .arg(pRiga.RigReg) +
                                ElencoIndicatori::SegnoNonValido(
                                    ElencoIndicatori::Di("MovPnDett", "DareAvere"), pRiga.DareAvere));
    // Lines up to the last one printed correctly keep their numbers and print nothing: their
    // amounts are in the progressives the reprint starts from.
    if (m_sel.glUltRigaBuona < numero) {
        const bool verticale = Verticale();
        if (mbNuovaReg) {
            // A registration printed first by an earlier version keeps the sheets it printed.
            if (numero >= mlPrimaRigaRegola)
                TieniIntestazioneConLaRiga(pRiga);
            s.SelStile(CorpoLab);
            // On the protocol date basis a registration without a protocol is dated, and said
            // to be, by its registration date.
            QString intest =
                m_sel.DataProtocollo() && !Data::EVuota(pRiga.DataProtReg)
                    ? QStringLiteral("Protocollo del ") +
                          UtilComuni::Formatta(Variant(pRiga.DataProtReg), QStringLiteral("dd/mm/yyyy"))
                    : QStringLiteral("Registrazione del ") +
                          UtilComuni::Formatta(Variant(pRiga.DataReg), QStringLiteral("dd/mm/yyyy"));
            if (pRiga.Anno != m_sel.giAnnoEseGio)
                intest += QStringLiteral("(") +
                          QStringLiteral("%1").arg(pRiga.Anno, 4, 10, QLatin1Char('0')) + QStringLiteral(")");
            Testo(miColIntReg, intest);
            Testo(miColCaus, QStringLiteral("Caus.: ") + pRiga.Causale);
            Testo(miColDesCaus, pRiga.DescrCausale);
            QString descr =
                verticale ? pRiga.DescrAgg : pRiga.DescrAgg + QStringLiteral(" ") + pRiga.DescrLib;
            while (descr.endsWith(u' '))
                descr.chop(1);
            Testo(miColDesReg, descr);
            s.NuovaRiga();
            ControllaSaltoPagina(RigheLibere);
            if (DescrLibAParte(pRiga)) {
                s.SelStile(CorpoCampo);
                Testo(miColDesLib, pRiga.DescrLib);
                s.NuovaRiga();
                ControllaSaltoPagina(RigheLibere);
            }
        }

        s.SelStile(QStringLiteral("CorpoCampo"));
        CampoIntero(miColNumRiga, D, QString::number(numero));
        CampoIntero(miColConto, S, pRiga.GruppoPartita + pRiga.MastroPartita + pRiga.ContoPartita);
        Testo(miColDesConto, pRiga.DesConto);
        if (miColDataDoc)
            CampoIntero(miColDataDoc, C, DataBreve(pRiga.DataDoc));
        if (miColNumDoc)
            CampoIntero(miColNumDoc, D, ConPrefisso(pRiga.NumDoc, pRiga.PreDoc));
        if (miColDataProt)
            CampoIntero(miColDataProt, C, DataBreve(pRiga.DataProt));
        if (miColNumProt)
            CampoIntero(
                miColNumProt, D,
                ConPrefisso(pRiga.NumProt != 0 ? QString::number(pRiga.NumProt) : QString(), pRiga.PreProt));
        CampoIntero(pRiga.Dare() ? miColDare : miColAvere, D, Importo(pRiga.Importo));
        if (miColNote)
            Testo(miColNote, pRiga.DescrAggDett);
        s.NuovaRiga();

        if (msStaIndir.compare(S, Qt::CaseInsensitive) == 0 && !RigaGio::Tipo(pRiga.TipoPartita, "1")) {
            Testo(miColIndirizzo, pRiga.Indirizzo);
            s.NuovaRiga();
        }

        if (pRiga.Dare())
            mdPagDare += pRiga.Importo;
        else
            mdPagAvere += pRiga.Importo;

        if (verticale && !pRiga.DescrAggDett.isEmpty()) {
            // The line description may run the width of the page under the account name.
            const double fine = s.ColFine(miColDesConto);
            s.ColFine(miColDesConto, 0);
            Testo(miColDesConto, pRiga.DescrAggDett,
                  (ogOpzSta ? ogOpzSta->oiFisColonne : 0) - s.ColTesto(miColDesConto));
            s.ColFine(miColDesConto, fine);
            s.NuovaRiga();
        }
    }
    ++m_sel.glUltRigaGio;
    m_sel.gtDataUltArtStamp = pRiga.DataReg;
}

// A registration's heading stays on the sheet of its first line: when the heading's rows and the
// room each test after them asks do not fit, measured in the styles they print in, the sheet ends
// before the heading. Every sheet then ends on a line, and a reprint or recovery that starts
// after any sheet's last line breaks where the final print broke. Only from the year's mark on:
// lines before it were printed without the rule and reprint as they were printed.
void StGioBolla::TieniIntestazioneConLaRiga(const RigaGio &pRiga)
{
    Stampa &s = *mgStampa;
    if (s.NonCiStaRighe({{CorpoLab, 1}, {CorpoLab, RigheLibere}}) ||
        (DescrLibAParte(pRiga) &&
         s.NonCiStaRighe({{CorpoLab, 1}, {CorpoCampo, 1}, {CorpoCampo, RigheLibere}})))
        SaltaPagina();
}

bool StGioBolla::DescrLibAParte(const RigaGio &pRiga) const
{
    return Verticale() && !pRiga.DescrLib.trimmed().isEmpty();
}

void StGioBolla::StampaTotali(Valuta pPagDare, Valuta pPagAvere, Valuta pProgDare, Valuta pProgAvere)
{
    Stampa &s = *mgStampa;
    s.SelStile(QStringLiteral("CorpoLab"));
    CampoIntero(miColTotDescr, S, QStringLiteral("Totale Pagina"));
    CampoIntero(miColTotDare, D, Importo(pPagDare));
    CampoIntero(miColTotAvere, D, Importo(pPagAvere));
    s.NuovaRiga();
    CampoIntero(miColTotDescr, S, QStringLiteral("Totale Progressivo"));
    CampoIntero(miColTotDare, D, Importo(pProgDare));
    CampoIntero(miColTotAvere, D, Importo(pProgAvere));
    s.NuovaRiga();
}
