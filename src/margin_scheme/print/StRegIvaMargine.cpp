#include "StRegIvaMargine.h"

#include "DbConnessioni.h"
#include "DbDialetto.h"
#include "DestinazioneIva.h"
#include "OpzSta.h"
#include "RipresaRegIva.h"
#include "SqlLibri.h"
#include "Stampa.h"
#include "UtilComuni.h"
#include "mainStLumbraRiepMargine.h"

#include <utility>

namespace
{
const QString S = QStringLiteral("S");
const QString D = QStringLiteral("D");
const QString C = QStringLiteral("C");
const QString CorpoLab = QStringLiteral("CorpoLab");
const QString CorpoCampo = QStringLiteral("CorpoCampo");

bool Uguale(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// A rate in the Italian number form, without leading blank (22, 10,5).
QString Aliquota(double valore)
{
    return QString::number(valore, 'g', 15).replace(u'.', u',');
}

// "12/BU": a number followed by its prefix, unless the prefix is empty or ".".
QString ConPrefisso(const QString &numero, const QString &prefisso)
{
    return (prefisso.isEmpty() || prefisso == u".") ? numero : numero + QStringLiteral("/") + prefisso;
}
} // namespace

StRegIvaMargine::StRegIvaMargine(const ContestoStampaLibro &pgContesto, SelRegIva &pgSel)
    : StampaRegistroIva(pgContesto, pgSel)
{
}

bool StRegIvaMargine::Acquisti() const
{
    return Uguale(m_sel.gsTipoRegistro, "A");
}

void StRegIvaMargine::AzzeraTotali()
{
    mdTotDocumenti = Valuta();
    mdTotAcquisti = Valuta();
    mdTotSpeseAcc = Valuta();
    mdTotTrasporto = Valuta();
}

StampaLibro::DatiLibro StRegIvaMargine::PreparaClasse()
{
    AzzeraTotali();
    LeggiSegno(true);
    return DatiRegistro();
}

// ---- query ----------------------------------------------------------------------------

void StRegIvaMargine::ComponiSql(QString &psSql, QList<Variant> &pgParametri)
{
    pgParametri.clear();
    const QString sep = UtilComuni::LiteraleSql(Variant(msSepStorico), UtilComuni::TipoTesto);
    psSql = QStringLiteral(
                "SELECT MovPnTes.NumReg,MovPnTes.DataReg,MovPnTes.DescrAgg,MovPnTes.PreProt,MovPnTes.NumProt"
                ",MovPnTes.DataProt,MovPnTes.PreDoc,MovPnTes.NumDoc,MovPnTes.DataDoc,MovPnTes.Anno"
                ",MovPnTes.Causale"
                ",COALESCE(MovPnTes.DescrCausale,Causali.Descrizione) AS DescrCausale"
                ",Causali.TipoCausale,Causali.MargNormExp,Causali.AcqMarg"
                ",MovPnIva.RigaIva,MovPnIva.TipoPartita,MovPnIva.GruppoPartita"
                ",MovPnIva.MastroPartita,MovPnIva.ContoPartita,MovPnIva.Iva"
                ",MovPnIva.Imponibile,MovPnIva.Imposta"
                ",PianoConti.Descrizione AS PdcDescrizione,PianoConti.PartIva,PianoConti.CodFisc"
                ",TabIva.IvaMargine,TabIva.TipoIva,BeniUsati.Descrizione AS DescrBene") +
            SqlLibri::AnagStorico(QStringLiteral("MovPnIva"), sep) +
            QStringLiteral(
                " FROM MovPnTes"
                " INNER JOIN MovPnIva ON MovPnTes.Anno = MovPnIva.Anno AND MovPnTes.NumReg = MovPnIva.NumReg"
                " LEFT JOIN Causali ON MovPnTes.Causale = Causali.Causale"
                " LEFT JOIN TabIva ON MovPnIva.Iva = TabIva.Iva") +
            // The goods of each line: a final print names first a line without them (RegIva::DatiMancanti).
            SqlLibri::BeneDellaRiga() +
            SqlLibri::ContoDellaRiga(QStringLiteral("MovPnIva"), QStringLiteral("PianoConti")) +
            QStringLiteral(" WHERE ") +
            DbDialetto::IndicatoreTra(QStringLiteral("Causali.RegimeMargine"), {QStringLiteral("S")},
                                      DbDialetto::FormaIndicatore::RigaPerRiga);
    // Margin-scheme causals, their flag read as the decision reads flags (' S' is "S"): the final
    // print names the book's documents of other causals before it marks them (RegIva::FuoriDalMargine).
    // The same entries as the VAT register of the book chooses.
    psSql += QStringLiteral(" AND ") + CondizioniRegistro(pgParametri).join(QStringLiteral(" AND "));
    psSql += RipresaRegIva::Ordine(m_sel, true, false);
}

// ---- walk -----------------------------------------------------------------------------

void StRegIvaMargine::Corpo()
{
    // Only a sales register comes here without rows: it prints the margin figures of the period.
    const bool vuoto = mgRighe.Vuoto(msRighe);
    if (!PreparaPrimaRiga())
        return;

    if (vuoto) {
        mgStampa->odPosY = mgStampa->odMrAlt;
        IntestazionePagina();
        mbNuovaPagina = false;
    } else {
        m_riga = RigaRegMargine();
        mgRighe.Primo(msRighe);
        m_avanti.Inizia([this](RigaRegMargine &r) { return LeggiDallaQuery(r); });
        while (!mgStampa->obFineVis && m_avanti.Altre()) {
            std::swap(m_prec, m_riga);
            m_avanti.Prossima(m_riga);
            ControllaSequenzaDoc(m_riga, m_prec);
            // A restart leaves documents out of the printing, never out of the period's totals: a
            // recovery or a reprint from a protocol sums the documents up to it without printing them.
            SommaRiga(m_riga);
            // The book's last protocol printed is the range's last document, as on the VAT register,
            // also when a restart after it prints none.
            m_sel.glUltProtSta = m_riga.NumProt;
            m_sel.gtDataUltProtSta = m_riga.DataProt;
            if (RipresaRegIva::Stampato(m_sel.gsTipoRegistro, true, m_riga.NumProt, m_riga.DataProt,
                                        m_sel.glNumRistampa, m_sel.gtDataRistampa)) {
                IntestaPrimaPagina();
                if (Interrotta())
                    return;
                StampaRiga(m_riga);
                if (Interrotta())
                    return;
            }
        }
    }
    if (Interrotta())
        return;
    // The sales' margin figures are read before the closing is measured.
    if (!Acquisti())
        LeggiMargine();
    // From the book's mark the closing is kept whole after the last document, as a document is: a reprint or
    // recovery after the last document then prints the sheets the final print printed.
    if (mbNuovaPagina)
        IntestaPrimaPagina();
    else if (!vuoto &&
             RegolaRegIva::ConLaRegola(m_segno, m_sel, true, m_riga.NumProt, m_riga.DataProt, false))
        TieniBloccoSulFoglio([this] { StampaChiusura(); });
    if (Interrotta())
        return;
    StampaChiusura();
    if (Interrotta())
        return;
    ChiudiPagina();
}

void StRegIvaMargine::StampaChiusura()
{
    StampaTotaleDocumenti();
    if (Interrotta())
        return;
    if (Acquisti())
        StampaRiepAcquisti();
    else
        StampaMargine();
}

bool StRegIvaMargine::LeggiDallaQuery(RigaRegMargine &pRiga)
{
    return RigaDallaQuery(pRiga, [this](RigaRegMargine &r) { LeggiRiga(r); });
}

void StRegIvaMargine::LeggiRiga(RigaRegMargine &pRiga)
{
    using namespace UtilComuni;
    pRiga = RigaRegMargine();
    auto c = [this](const char *nome) { return mgRighe.Campo(msRighe, QString::fromLatin1(nome)); };
    auto t = [&](const char *nome) { return c(nome).toString(); };
    auto f = [&](const char *nome) { return DbDialetto::IndicatoreDi(t(nome)); };

    pRiga.PreProt = t("PreProt").toUpper();
    pRiga.NumProt = ALong(c("NumProt"));
    pRiga.DataProt = AData(c("DataProt"));
    pRiga.PreDoc = t("PreDoc");
    pRiga.NumDoc = t("NumDoc");
    pRiga.DataDoc = AData(c("DataDoc"));
    pRiga.Anno = AInteger(c("Anno"));
    pRiga.NumReg = ALong(c("NumReg"));
    pRiga.RigaIva = AInteger(c("RigaIva"));
    pRiga.DataReg = AData(c("DataReg"));
    pRiga.Causale = t("Causale");
    pRiga.DescrBene = t("DescrBene");
    pRiga.DescrCausale = t("DescrCausale");
    pRiga.DescrAgg = t("DescrAgg");
    pRiga.TipoCausale = f("TipoCausale");
    pRiga.MargNormExp = f("MargNormExp");
    pRiga.AcqMarg = f("AcqMarg");
    pRiga.TipoPartita = t("TipoPartita");
    pRiga.GruppoPartita = t("GruppoPartita");
    pRiga.MastroPartita = t("MastroPartita");
    pRiga.ContoPartita = t("ContoPartita");
    pRiga.PartIva = t("PartIva");
    pRiga.CodFisc = t("CodFisc");
    pRiga.Iva = t("Iva");
    pRiga.IvaMargine = ADouble(c("IvaMargine"));
    pRiga.Imponibile = AValuta(c("Imponibile"));
    pRiga.Imposta = AValuta(c("Imposta"));
    pRiga.TipoIva = DestinazioneIva::LeggiTipoIva(t("TipoIva")).Testo();
    AnnoDopoNumeroDoc(pRiga.NumDoc, pRiga.DataDoc);

    const QString storico = t("AnagStorico");
    if (storico.isEmpty()) {
        pRiga.Descrizione = t("PdcDescrizione");
    } else {
        const qsizetype fine = storico.indexOf(msSepStorico, 0, Qt::CaseInsensitive);
        if (fine >= 0)
            pRiga.Descrizione = storico.left(fine);
    }
}

// ---- columns and rows -----------------------------------------------------------------

void StRegIvaMargine::ImpostaColonne()
{
    Stampa &s = *mgStampa;
    const bool acquisti = Acquisti();
    const QString P = QStringLiteral("P"), U = QStringLiteral("U"), V;
    auto M = [](int n) { return QString(n, u'M'); };
    const QString data = QStringLiteral("24/12/2009  ");

    s.SelStile(CorpoCampo);
    s.AzzeraColonne();

    // The document line.
    miColNrProt = Colonna(QStringLiteral("M/999999"), 8, P);
    miColDtProt = Colonna(data, 10, V);
    miColNrDoc = Colonna(QStringLiteral("M/999999999999"), 14, V);
    miColDtDoc = Colonna(data, 10, V);
    miColCausale = Colonna(M(20), 20, V);
    miColTipoAcq = acquisti ? Colonna(M(14), 16, V) : 0;
    miColCliFor = Colonna(M(30), 40, U);

    // The out-of-sequence note.
    miColNota = Colonna(M(25), 33, P);
    Colonna(QString(), 1, U);

    // The goods lines, indented under the protocol date.
    const int rientro = Colonna(QStringLiteral("M/999999"), 8, P);
    s.ColFine(rientro, s.ColInizio(miColDtProt));
    miColCodFisc = Colonna(M(12), 16, V);
    miColNatura = Colonna(M(40), 40, V);
    miColPercIva = Colonna(QStringLiteral("MM00"), 4, V);
    miColImporto = Colonna(QStringLiteral("999,999,999,999"), 15, V);
    Colonna(QString(), 1, U);

    const int colonneTesto = ogOpzSta ? ogOpzSta->oiFisColonne : 0;
    Colonna(QString(colonneTesto, u'*'), colonneTesto, P);
    Colonna(QString(), 0, U);

    // The documents' total: its amount stands under the amounts of the rows, in text mode too,
    // where the engine places columns by their widths only.
    const int larTotale = s.ModoTesto() ? s.ColTesto(miColPercIva) + s.ColLarTesto(miColPercIva) : 82;
    miColTotDescr = Colonna(M(30), larTotale, P);
    s.ColFine(miColTotDescr, s.ColFine(miColPercIva));
    miColTotImporto = Colonna(QStringLiteral("999,999,999,999"), 15, V);
    Colonna(QString(), 1, U);

    // The purchases summary and the margin block.
    Colonna(acquisti ? M(10) : M(5), acquisti ? 10 : 5, P);
    miColRiepDescr = Colonna(acquisti ? M(20) : M(12), acquisti ? 22 : 17, V);
    miColRiepImporto = Colonna(QStringLiteral("000,000,000,000"), 15, V);
    Colonna(M(5), 5, P);
    miColMargTitolo = Colonna(M(25), 25, V);
    Colonna(M(5), 10, V);
    Colonna(M(5), 5, P);
    miColMargValore = Colonna(QStringLiteral("000,000,000,00"), 14, V);
    miColMargDescrAliq = Colonna(M(13), 15, V);
    Colonna(M(10), 10, V);
    miColMargMargine = Colonna(QStringLiteral("0000,000,000,00"), 15, V);
    miColMargImponibile = Colonna(QStringLiteral("0,000,000,00"), 12, V);
    miColMargPercIva = Colonna(QStringLiteral("00,00"), 5, V);
    miColMargImposta = Colonna(QStringLiteral("0,000,000,00"), 12, V);
}

void StRegIvaMargine::IntestazioniSezione()
{
    StampaTitoliColonne();
}

void StRegIvaMargine::StampaTitoliColonne()
{
    Stampa &s = *mgStampa;
    s.SelStile(CorpoLab);
    if (m_sel.giDatiInStampa1 == 1) {
        CampoTagliato(miColNrProt, D, QStringLiteral("Nr.Prot."));
        CampoTagliato(miColDtProt, C, QStringLiteral("Dt.Prot."));
        CampoTagliato(miColNrDoc, D, QStringLiteral("Nr.Doc."));
        CampoTagliato(miColDtDoc, C, QStringLiteral("Dt.Doc."));
        CampoTagliato(miColCausale, S, QStringLiteral("Causale"));
        if (Acquisti()) {
            CampoTagliato(miColTipoAcq, S, QStringLiteral("Tipo acquisto"));
            CampoTagliato(miColCliFor, S, QStringLiteral("Fornitore"));
        } else {
            CampoTagliato(miColCliFor, S, QStringLiteral("Cliente"));
        }
    }
    s.NuovaRiga();
    CampoTagliato(miColCodFisc, S, QStringLiteral("Cod.Fisc./P.Iva"));
    CampoTagliato(miColNatura, S, QStringLiteral("Natura Qualità e Quantità dei Beni"));
    if (Acquisti()) {
        CampoTagliato(miColImporto, D, QStringLiteral("Costi"));
    } else {
        CampoTagliato(miColPercIva, D, QStringLiteral("%Iva"));
        CampoTagliato(miColImporto, D, QStringLiteral("Val.Cessione"));
    }
    s.NuovaRiga();
    s.RigaSeparatore(2, 1, 2);
}

bool StRegIvaMargine::Fermata()
{
    CtrRiga({});
    return Interrotta();
}

void StRegIvaMargine::StampaRiga(const RigaRegMargine &pRiga)
{
    Stampa &s = *mgStampa;
    s.SelStile(CorpoCampo);
    if (mbNuovoDoc) {
        TieniDocumento(pRiga);
        if (Fermata())
            return;
        if (m_sel.giDatiInStampa1 == 1) {
            if (pRiga.NumProt != 0)
                CampoTagliato(miColNrProt, D, ConPrefisso(QString::number(pRiga.NumProt), pRiga.PreProt));
            CampoTagliato(miColDtProt, C,
                          UtilComuni::Formatta(Variant(pRiga.DataProt), QStringLiteral("dd/mm/yyyy")));
            CampoTagliato(miColNrDoc, D, ConPrefisso(pRiga.NumDoc, pRiga.PreDoc));
            CampoTagliato(miColDtDoc, C,
                          UtilComuni::Formatta(Variant(pRiga.DataDoc), QStringLiteral("dd/mm/yyyy")));
            CampoTagliato(miColCausale, S, pRiga.DescrCausale);
            if (Acquisti()) {
                const QString tipo = pRiga.AcqMarg == u"A"   ? QStringLiteral("ACQUISTO")
                                     : pRiga.AcqMarg == u"S" ? QStringLiteral("SPESE ACCESSORIE")
                                                             : QStringLiteral("SPESE TRASPORTO");
                CampoTagliato(miColTipoAcq, S, tipo);
            }
            CampoTagliato(miColCliFor, S, pRiga.Descrizione);
        }
        s.NuovaRiga();
        if (!msNotaSeq.trimmed().isEmpty()) {
            if (Fermata())
                return;
            CampoTagliato(miColNota, S, msNotaSeq);
            s.NuovaRiga();
        }
        if (Fermata())
            return;
        CampoTagliato(miColCodFisc, S, pRiga.PartIva.trimmed().isEmpty() ? pRiga.CodFisc : pRiga.PartIva);
    }
    if (Fermata())
        return;
    CampoTagliato(miColNatura, S, pRiga.DescrBene);
    if (Uguale(m_sel.gsTipoRegistro, "V"))
        CampoTagliato(miColPercIva, D, Aliquota(pRiga.IvaMargine) + QStringLiteral("%"));
    CampoTagliato(miColImporto, D, Importo(pRiga.Imponibile + pRiga.Imposta));
    s.NuovaRiga();
}

// A document stays on one sheet: its head, its note and its goods lines. Every sheet then ends on a whole
// document, and a reprint or recovery after any sheet's last document breaks where the final print broke.
// Only after the book's mark: those before it were printed without the rule and reprint as they were printed.
void StRegIvaMargine::TieniDocumento(const RigaRegMargine &pRiga)
{
    if (!RegolaRegIva::ConLaRegola(m_segno, m_sel, true, pRiga.NumProt, pRiga.DataProt, false))
        return;
    const auto stessa = [&pRiga](const RigaRegMargine &r) {
        return r.Anno == pRiga.Anno && r.NumReg == pRiga.NumReg;
    };
    int righe = 1 + (msNotaSeq.trimmed().isEmpty() ? 0 : 1) + 1;
    for (const RigaRegMargine &r : m_avanti.Finche(stessa)) {
        if (!stessa(r))
            break;
        ++righe;
    }
    TieniSulFoglio(righe, CorpoCampo);
}

void StRegIvaMargine::SommaRiga(const RigaRegMargine &pRiga)
{
    const Valuta valore = pRiga.Imponibile + pRiga.Imposta;
    mdTotDocumenti += valore;
    if (Acquisti()) {
        if (pRiga.AcqMarg == u"A")
            mdTotAcquisti += valore;
        else if (pRiga.AcqMarg == u"S")
            mdTotSpeseAcc += valore;
        else
            mdTotTrasporto += valore;
    }
}

void StRegIvaMargine::StampaTotaleDocumenti()
{
    Stampa &s = *mgStampa;
    CtrRiga({.piNumRig = 2});
    if (Interrotta())
        return;
    s.SelStile(CorpoCampo);
    s.RigaSeparatore(2, 1, 2);
    s.SelStile(CorpoLab);
    CampoTagliato(miColTotDescr, D, QStringLiteral("Totale Documenti: "));
    CampoTagliato(miColTotImporto, D, Importo(mdTotDocumenti));
    s.NuovaRiga();
}

void StRegIvaMargine::StampaRiepAcquisti()
{
    Stampa &s = *mgStampa;
    s.SelStile(CorpoLab);
    s.osAllin = S;
    bool saltato = false;
    CtrRiga({.piNumRig = 7, .pbSaltato = &saltato});
    if (!saltato)
        s.NuovaRiga();
    if (Interrotta())
        return;
    CampoTagliato(miColRiepDescr, S, QStringLiteral("RIEPILOGO DEL PERIODO"));
    s.NuovaRiga();
    s.NuovaRiga();
    const std::pair<const char *, Valuta> righe[] = {
        {"(A) ACQUISTI", mdTotAcquisti},
        {"(S) SPESE ACCESSORIE", mdTotSpeseAcc},
        {"(T) TRASPORTO", mdTotTrasporto},
    };
    for (const auto &[etichetta, importo] : righe) {
        CampoTagliato(miColRiepDescr, S, QString::fromLatin1(etichetta));
        CampoTagliato(miColRiepImporto, D, Importo(importo));
        s.NuovaRiga();
    }
    s.RigaSeparatore(2, 1, 2);
    CampoTagliato(miColRiepDescr, S, QStringLiteral("TOTALE COSTI"));
    CampoTagliato(miColRiepImporto, D, Importo(mdTotDocumenti));
    // The line is ended, so that the close-out of the page starts below it.
    s.NuovaRiga();
}

void StRegIvaMargine::LeggiMargine()
{
    // The figures of the period come from the books, not from the printed rows.
    RichiestaMargine r;
    r.db = m_ctx.db;
    r.conn = m_ctx.conn;
    r.numDecMon = m_ctx.decimaliMoneta;
    r.arrotIvaEuro =
        m_ctx.ParPers(QStringLiteral("Tutti"), QStringLiteral("ArrotIvaEuro"), QStringLiteral("A"));
    r.dataDa = m_sel.gtDataRegDa;
    r.dataA = m_sel.gtDataRegA;
    // A final print counts as costs the purchases on a final register, which it asks for first; a
    // preliminary print counts every purchase of the period, so that it shows the margin the final
    // print will show, whether the purchases' final print came before it or not.
    if (m_sel.giTipoStaReg == 0) {
        r.filtroStato = RichiestaMargine::FiltroNonStampate;
        r.filtroStatoCosti = RichiestaMargine::FiltroTutte;
    } else {
        r.filtroStato = RichiestaMargine::FiltroRegistroDefinitivo;
    }
    r.attivita = m_sel.gsAttivitaLibro;
    r.anno = m_sel.giAnnoReg;
    r.prefisso = m_sel.gsPrefCorr;
    m_figure = mainStLumbra::CalcMarginePeriodo(r);
    if (!m_figure.osErrore.isEmpty())
        throw ErroreStampaLibro(m_figure.osErrore);
    for (const QString &avviso : std::as_const(m_figure.osAvvisi))
        if (m_ctx.avviso)
            m_ctx.avviso(avviso, QStringLiteral("Registri IVA Beni Usati"));
}

void StRegIvaMargine::StampaMargine()
{
    ColonneRiepMargine col;
    col.piColTitolo = miColMargTitolo;
    col.piColDescr = miColRiepDescr;
    col.piColImporto = miColRiepImporto;
    col.piColValore = miColMargValore;
    col.piColDescrAliq = miColMargDescrAliq;
    col.piColMargine = miColMargMargine;
    col.piColImponibile = miColMargImponibile;
    col.piColPercIva = miColMargPercIva;
    col.piColImposta = miColMargImposta;
    mainStLumbra::StampaRiepMargine(*mgStampa, col, msMascheraImp, m_figure, *this);
}

// ---- line check -----------------------------------------------------------------------

void StRegIvaMargine::CtrRiga(const ArgCtrRiga &pgArg)
{
    ControllaSaltoPagina(pgArg.piNumRig, pgArg.pbSaltato);
}

void StRegIvaMargine::CtrRiga(int piNumRig, bool &pbSaltato, int piQualeIntestazione)
{
    CtrRiga({.piNumRig = piNumRig, .pbSaltato = &pbSaltato, .piQualeIntestazione = piQualeIntestazione});
}
