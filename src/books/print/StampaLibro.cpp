/*
 * Runs one book print, from clearing its state to crossing out the last sheet. InizioCorsa empties
 * the run's data, Prepara fills m_dati from the derived class, and the margins, masks, titles and
 * headers are then taken from it. CiSonoDati opens the rows that Corpo walks and Rilascia closes
 * them. The body calls PreparaPrimaRiga and IntestaPrimaPagina for its first sheet, then the
 * page-break helpers. Each new sheet records where its body starts, and the helpers that keep
 * lines together use that record to avoid leaving an empty sheet behind.
 */
#include "StampaLibro.h"

#include "IStampaInCorso.h"
#include "OpzSta.h"
#include "Stampa.h"
#include "UtilComuni.h"

#include <QScopeGuard>
#include <algorithm>

namespace
{
const QString Prestampa = QStringLiteral(" - Prestampa -");
} // namespace

StampaLibro::StampaLibro(const ContestoStampaLibro &pgContesto) : m_ctx(pgContesto)
{
}

void StampaLibro::ComponiRighe(QString &psSql, QList<Variant> &)
{
    psSql.clear();
}

bool StampaLibro::CiSonoDati()
{
    // The run's state first: the query reads settings read there, and a book with nothing to print
    // hands back what a run without rows leaves (no last protocol, the journal's line counter).
    mbNuovaPagina = true;
    AzzeraStatoCorsa();
    QString sql;
    QList<Variant> parametri;
    ComponiRighe(sql, parametri);
    // Tested before the database, so a book that gives no query can run without a connection in
    // its context.
    if (sql.isEmpty())
        return true;
    if (!m_ctx.db)
        throw ErroreStampaLibro(QStringLiteral("Database della ditta non disponibile."));
    // An empty key means the opening failed, and the recordset's own error text ends the run. The
    // rows stay open after the answer, found or not, until Rilascia closes them.
    msRighe = mgRighe.Apri(*m_ctx.db, m_ctx.conn, sql, parametri, DbRecordset::SoloLettura);
    if (msRighe.isEmpty())
        throw ErroreStampaLibro(mgRighe.UltimoErrore());
    return !mgRighe.Vuoto(msRighe) || StampaSenzaRighe();
}

// Clearing the key makes a second call, or one after a run that opened nothing, do nothing.
void StampaLibro::Rilascia()
{
    if (!msRighe.isEmpty())
        mgRighe.Chiudi(msRighe);
    msRighe.clear();
}

QString StampaLibro::Importo(Valuta pValore) const
{
    return UtilComuni::Formatta(Variant(pValore), msMascheraImp);
}

void StampaLibro::InizioCorsa()
{
    // Cleared before the job exists: a run that failed or was refused before its first row
    // must not be taken for one that found no data.
    m_dati = DatiLibro();
    msTitolo.clear();
    // The options may still be missing here: the key is then left empty, and Prepara is the one
    // that refuses the run.
    msChiaveSta = ogOpzSta ? ogOpzSta->osChiaveSta : QString();
    miSezione = 0;
    mbDatiPresenti = false;
    AzzeraCorpo();
}

void StampaLibro::Prepara(Stampa &)
{
    if (!ogOpzSta)
        throw ErroreStampa(QStringLiteral("Opzioni di stampa non impostate."));
    m_dati = PreparaClasse();
    msTitolo = m_dati.titolo;
}

// Reads m_dati, so it gives the book's margins only after Prepara has run. A margin of 0 is left
// out of the answer: with margAlt 2 and margBas 0, only MrAlt is set.
AziendaUtilStampe::ValoriPagina StampaLibro::DefaultPagina() const
{
    // The book's own top and bottom margins are the defaults when its print key holds none.
    AziendaUtilStampe::ValoriPagina pagina;
    if (m_dati.margAlt > 0)
        pagina.MrAlt = Variant(m_dati.margAlt);
    if (m_dati.margBas > 0)
        pagina.MrBas = Variant(m_dati.margBas);
    if (m_dati.margSin > 0)
        pagina.MrSin = Variant(m_dati.margSin);
    return pagina;
}

void StampaLibro::DopoParametri(Stampa &)
{
    msMascheraImp = UtilComuni::MascheraNumero(m_ctx.decimaliMoneta);
    PreparaMaschere();
}

// The outcome depends on mbDatiPresenti, which PreparaPrimaRiga alone turns on: a body that never
// gets through that call ends as NienteDaStampare, even when the query found rows.
EsitoStampa StampaLibro::StampaPagine(Stampa &)
{
    Corpo();
    return mbDatiPresenti ? EsitoStampa::Completata : EsitoStampa::NienteDaStampare;
}

void StampaLibro::SegnalaErrore(const QString &psTesto)
{
    if (m_ctx.avviso)
        m_ctx.avviso(psTesto, msTitolo);
}

void StampaLibro::SegnalaInterruzione()
{
    // A final print's window tells the stop together with what the recovery will do.
    if (!m_dati.definitiva)
        StampaBase::SegnalaInterruzione();
}

void StampaLibro::Avvisa(const QString &psTesto)
{
    if (m_ctx.avviso)
        m_ctx.avviso(psTesto, msTitolo);
}

void StampaLibro::SegnalaNienteDaStampare()
{
    if (m_ctx.avviso)
        m_ctx.avviso(QStringLiteral("Non ci sono dati nell'intervallo richiesto"), m_dati.titoloNoDati);
}

// May be called at every row, since after the first success it returns at once. The flag is set
// last, so a stop or a refused width leaves the run marked as having printed nothing.
bool StampaLibro::PreparaPrimaRiga()
{
    if (mbDatiPresenti)
        return true;
    if (!IniziaPagine(*mgStampa))
        return false;
    ImpostaColonne();
    // A line wider than the fixed-length columns set would wrap on the printer: no column of a
    // book is cut or left out, so the print is refused, naming the width the book needs. Nothing
    // has gone out yet: a final print gives its marking back.
    if (m_dati.righeIntere && mgStampa->ModoTesto() && ogOpzSta->oiFisColonne > 0) {
        // The columns listed by ColonneFuoriRiga are left out of the sum. With 132 columns needed
        // and 80 set, the print is refused; with 0 set, no check is made.
        const int larghezza = mgStampa->LarghezzaColonne(ColonneFuoriRiga());
        if (larghezza > ogOpzSta->oiFisColonne)
            throw RifiutoStampa(
                QStringLiteral("Le righe di questa stampa a lunghezza fissa richiedono %1 colonne,"
                               " ne sono impostate %2: andrebbero a capo.\r\nImpostare almeno %1"
                               " colonne nella scelta della stampa (\"Colonne:\" di \"File/stam. a"
                               " lung. fissa\").")
                    .arg(larghezza)
                    .arg(ogOpzSta->oiFisColonne));
    }
    mbDatiPresenti = true;
    return true;
}

// CiSonoDati marks the header as due and this call clears the mark, so later calls do nothing.
// Later sheets get their header from SaltaPagina instead.
void StampaLibro::IntestaPrimaPagina()
{
    if (!mbNuovaPagina)
        return;
    mgStampa->odPosY = mgStampa->odMrAlt;
    IntestazionePagina();
    IntestazioniSezione();
    SegnaInizioCorpo();
    mbNuovaPagina = false;
}

// pbSaltato is only ever set to true, never to false, so the caller must initialise it, and one
// variable can gather the answer of several calls. It is set before the break, so it reads true
// even when the break is then interrupted.
void StampaLibro::ControllaSaltoPagina(int piNumRig, bool *pbSaltato)
{
    if (!mgStampa->NonCiStaRighe(piNumRig))
        return;
    if (pbSaltato)
        *pbSaltato = true;
    SaltaPagina();
}

// A stop is tested after PrimaDelSalto and again after the new page, since either step may be
// where the user interrupts; the header is then not printed. The body's start is recorded last,
// below the headings, or FoglioSenzaCorpo would take the headings for body lines.
void StampaLibro::SaltaPagina()
{
    PrimaDelSalto();
    if (Interrotta())
        return;
    mgStampa->NuovaPagina();
    if (Interrotta())
        return;
    IntestazionePagina();
    IntestazioniSezione();
    SegnaInizioCorpo();
}

void StampaLibro::SegnaInizioCorpo()
{
    miPaginaCorpo = mgStampa->PagCorr();
    miRigaCorpo = mgStampa->oiRigaAtt;
    mdPosCorpo = mgStampa->odPosY;
}

// The sheet counts as empty only while page, row and height are all those recorded. The exact
// comparison of the heights holds because mdPosCorpo is a plain copy of odPosY, with no arithmetic
// in between.
bool StampaLibro::FoglioSenzaCorpo() const
{
    return mgStampa->PagCorr() == miPaginaCorpo && mgStampa->oiRigaAtt == miRigaCorpo &&
           mgStampa->odPosY == mdPosCorpo;
}

void StampaLibro::TieniSulFoglio(int piRighe, const QString &psStile)
{
    // On a sheet still without body a break would gain no room and leave a page with headings
    // alone.
    if (piRighe <= 0 || FoglioSenzaCorpo())
        return;
    // Line after line, as the lines printed one by one add up and test their room.
    if (!mgStampa->NonCiStaRighe(QList<Stampa::RigheStile>(piRighe, Stampa::RigheStile{psStile, 1})))
        return;
    // The page header selects styles of its own, so the one in use is read before the break and
    // selected again after it.
    const QString stile = mgStampa->osStileAtt();
    SaltaPagina();
    if (!Interrotta() && !stile.isEmpty())
        mgStampa->SelStile(stile);
}

// The block is not printed here: stampa runs once as a trial, and the caller prints the block
// after this returns. Only miSezione is put back after the trial, so a block that changes other
// fields of the book, such as running totals, would change them twice.
void StampaLibro::TieniBloccoSulFoglio(const std::function<void()> &stampa)
{
    if (FoglioSenzaCorpo() || Interrotta())
        return;
    const int sezione = miSezione;
    bool ciSta = true;
    {
        // The measure ends however the block does.
        mgStampa->IniziaMisura();
        // The guard closes the measure when the braces end, before ciSta is read below, and does
        // so also when the block throws.
        const auto fine = qScopeGuard([&] { ciSta = mgStampa->FineMisura(); });
        stampa();
    }
    // Put back before any break, because IntestazioniSezione picks the headings of the new sheet
    // by this value.
    miSezione = sezione;
    if (ciSta || Interrotta())
        return;
    const QString stile = mgStampa->osStileAtt();
    SaltaPagina();
    if (!Interrotta() && !stile.isEmpty())
        mgStampa->SelStile(stile);
}

void StampaLibro::IntestazionePagina()
{
    MiaStampaIntestStd(*mgStampa, msTitolo, 0);
}

// The page number printed is the counter's value before it advances: with anno 2024 and the
// counter at 7, the header reads "2024/7" and the counter becomes 8. When headers are off, only
// the progress window and the position at the top margin are updated, and the counter stays still.
void StampaLibro::MiaStampaIntestStd(Stampa &pgSta, const QString &psTitolo, int piPagina)
{
    const QString titolo = m_dati.prestampa ? psTitolo + QStringLiteral(" ") + Prestampa : psTitolo;
    if (pgSta.ofrmStampaInCorso)
        pgSta.ofrmStampaInCorso->MostraPagina(piPagina != 0 ? piPagina : pgSta.PagCorr());
    pgSta.odPosY = pgSta.odMrAlt;

    const QString ragSoc = m_ctx.Param(QStringLiteral("Ditta.RagSoc"));
    const QString partIva = m_ctx.Param(QStringLiteral("Ditta.PartIva"));
    const QString codFisc = m_ctx.Param(QStringLiteral("Ditta.CodFisc"));
    const QString testoIva = partIva.trimmed().isEmpty() ? QString() : QStringLiteral("P.Iva: ") + partIva;
    // Left out when blank or equal to the VAT number, which would otherwise appear twice in the
    // header.
    const QString testoCf =
        (codFisc.trimmed().isEmpty() || codFisc.compare(partIva, Qt::CaseInsensitive) == 0)
            ? QString()
            : QStringLiteral("C.Fisc.: ") + codFisc;
    if (!m_dati.conIntestazione)
        return;

    const QString testoPagina = TestoPagina();
    const QString indirizzo = m_ctx.Param(QStringLiteral("Ditta.IndirLegale"));
    const QString localita = m_ctx.Param(QStringLiteral("Ditta.CapLegale")) + QStringLiteral(" ") +
                             m_ctx.Param(QStringLiteral("Ditta.LocalitaLegale")) + QStringLiteral(" ") +
                             m_ctx.Param(QStringLiteral("Ditta.PrLegale"));

    if (ogOpzSta && ogOpzSta->oiStaVid == OpzSta::TestoFisso) {
        const int colonne = ogOpzSta->oiFisColonne;
        // Width left on a fixed-length line, never below 0. With 80 columns, a company name of 20
        // characters and a page text of 6, the title is centred in 80 - 20 - 6 - 2 = 52.
        auto banda = [&](int lar) { return colonne < 1 ? 0 : std::max(0, lar); };
        pgSta.osAllin = QStringLiteral("S");
        pgSta.StampaTesto(0, ragSoc);
        pgSta.osAllin = QStringLiteral("C");
        pgSta.StampaTesto(banda(colonne - int(ragSoc.size()) - int(testoPagina.size()) - 2), titolo);
        pgSta.osAllin = QStringLiteral("D");
        pgSta.StampaTesto(banda(colonne - pgSta.oiColAtt), testoPagina);
        pgSta.StampaRigaTesto(0, QString());
        pgSta.osAllin = QStringLiteral("S");
        pgSta.StampaTesto(0, indirizzo);
        pgSta.osAllin = QStringLiteral("D");
        pgSta.StampaTesto(banda(colonne - pgSta.oiColAtt), testoIva);
        pgSta.StampaRigaTesto(0, QString());
        pgSta.osAllin = QStringLiteral("S");
        pgSta.StampaTesto(0, localita);
        pgSta.osAllin = QStringLiteral("D");
        pgSta.StampaTesto(banda(colonne - pgSta.oiColAtt), testoCf);
        pgSta.StampaRigaTesto(0, QString());
        pgSta.NuovaRiga();
    } else {
        // Indents and band limits left by the body are cleared, so the header spans the sheet;
        // TestoASinistra reads an odPosFin of 0 as the right margin.
        pgSta.odRientro = 0;
        pgSta.odPosIni = 0;
        pgSta.odPosFin = 0;
        pgSta.SelStile(QStringLiteral("TestaTitolo"));
        pgSta.osAllin = QStringLiteral("C");
        pgSta.StampaTesto(0, titolo, true, Stampa::Taglio::Puntini);
        pgSta.NuovaRiga();
        const QString testaData = QStringLiteral("TestaData");
        pgSta.SelStile(QStringLiteral("TestaAzienda"));
        TestoASinistra(pgSta, ragSoc, testaData, testoPagina);
        // A header stopped here leaves before the counter advances, so it uses up no page number.
        if (pgSta.Interrotta())
            return;
        pgSta.SelStile(testaData);
        pgSta.osAllin = QStringLiteral("D");
        pgSta.StampaTesto(0, testoPagina);
        pgSta.NuovaRiga();
        TestoASinistra(pgSta, indirizzo, testaData, testoIva);
        pgSta.osAllin = QStringLiteral("D");
        pgSta.StampaTesto(0, testoIva);
        pgSta.NuovaRiga();
        TestoASinistra(pgSta, localita, testaData, testoCf);
        pgSta.osAllin = QStringLiteral("D");
        pgSta.StampaTesto(0, testoCf);
        pgSta.NuovaRiga();
    }
    if (m_dati.pagina)
        ++*m_dati.pagina;
}

// The left text's limit is worked out from the right one: with the line ending at 190, a right
// text 25 wide and two blanks of 3, it ends at 162, and a pdFine of 150 brings it down to 150. An
// empty psDestra leaves the whole line free.
void StampaLibro::TestoASinistra(Stampa &pgSta, const QString &psTesto, const QString &psStileDestra,
                                 const QString &psDestra, double pdFine)
{
    const double fineRiga = pgSta.odPosFin != 0 ? pgSta.odPosFin : pgSta.odLarPag() - pgSta.odMrDes;
    double fine = fineRiga;
    if (!psDestra.isEmpty())
        fine -= pgSta.LarTesto(psDestra, psStileDestra) + pgSta.LarTesto(QStringLiteral("  "));
    if (pdFine != 0)
        fine = std::min(fine, pdFine);
    const double posFin = pgSta.odPosFin;
    pgSta.odPosFin = fine;
    pgSta.osAllin = QStringLiteral("S");
    pgSta.StampaTesto(0, psTesto, true, Stampa::Taglio::Puntini);
    // Put back so that the right-hand text, which the caller prints next on the same line, can
    // reach the full width again.
    pgSta.odPosFin = posFin;
}

QString StampaLibro::TestoPagina() const
{
    return m_dati.numeraPagine && m_dati.pagina
               ? QString::number(m_dati.anno) + QStringLiteral("/") + QString::number(*m_dati.pagina)
               : QString();
}

void StampaLibro::ChiudiPagina()
{
    if (ogOpzSta && ogOpzSta->oiStaVid == OpzSta::TestoFisso)
        ChiudiPaginaTesto();
    else
        ChiudiPaginaGrafica();
}

// Prints one asterisk a row down a diagonal. With 66 rows, a bottom margin of 6 and the current
// row at 40, 20 rows are left; on 80 columns the step is 4, so 19 rows carry an asterisk at
// columns 4, 8 and so on to 76. With one row or less left, nothing is printed.
void StampaLibro::ChiudiPaginaTesto()
{
    const int colonne = ogOpzSta->oiFisColonne;
    const int righeResto = ogOpzSta->oiFisRighe - ogOpzSta->oiFisMrBas - mgStampa->oiRigaAtt;
    if (righeResto <= 1 || colonne < 1)
        return;
    // More rows left than columns would give a step of 0: the diagonal then falls one
    // column a row and stops at the right edge, never asking for a negative count of blanks.
    const int passo = std::max(1, int(UtilComuni::Arrotonda(double(colonne) / righeResto, 'T', 1)));
    for (int i = 1; i <= righeResto - 1; ++i) {
        const int pos = passo * i;
        if (pos > colonne)
            break;
        mgStampa->StampaRigaTesto(pos, QString(pos - 1, u' ') + QStringLiteral("*"));
    }
}

// Draws two crossing diagonals from the current height to the bottom margin, but only if two more
// lines fit; on a fuller sheet just the horizontal rule is drawn. That rule uses odPosY as the
// calls before it leave it, not the saved y.
void StampaLibro::ChiudiPaginaGrafica()
{
    Stampa &s = *mgStampa;
    const double y = s.odPosY;
    const double destra = s.odLarPag() - s.odMrDes;
    const double fondo = s.odAltPag() - s.odMrBas;
    s.NonCiStaRighe(1);
    if (!s.NonCiStaRighe(2)) {
        s.odPosY = y;
        s.Linea(destra, y, s.odMrSin, fondo);
        s.odPosY = y;
        s.Linea(s.odMrSin, y, destra, fondo);
    }
    s.Linea(destra, s.odPosY, s.odMrSin, s.odPosY);
}

// The number returned is that of the real column, not of the blank before it. In text mode the
// numbers therefore need not be consecutive, and callers must keep the one they get. A code
// containing P, in either case, gets no blank.
int StampaLibro::Colonna(const QString &psCampione, int piLar, const QString &psCodice)
{
    if (mgStampa->ModoTesto() && !psCodice.contains(u'P', Qt::CaseInsensitive))
        mgStampa->DefinisciColonna(QString(), 1, QString());
    return mgStampa->DefinisciColonna(psCampione, piLar, psCodice);
}

void StampaLibro::CampoIntero(int piCol, const QString &psAllin, const QString &psValore)
{
    mgStampa->osAllin = psAllin;
    mgStampa->StampaCampo(piCol, psValore);
}

void StampaLibro::CampoTagliato(int piCol, const QString &psAllin, const QString &psValore)
{
    Stampa &s = *mgStampa;
    s.osAllin = psAllin;
    QString testo = psValore;
    // Only left-aligned text is cut: a right-aligned or centred value, such as an amount, goes out
    // whole, since losing characters would change what it says.
    if (psAllin == u"S" && !testo.isEmpty()) {
        if (s.ModoTesto()) {
            const int lar = s.ColLarTesto(piCol);
            if (lar > 0 && testo.size() > lar)
                testo.truncate(lar);
        } else {
            // A start or end of 0 stands for a column without that limit, and the sheet's margin
            // takes its place.
            const double fin = s.ColFine(piCol) != 0 ? s.ColFine(piCol) : s.odLarPag() - s.odMrDes;
            const double lar = fin - (s.ColInizio(piCol) != 0 ? s.ColInizio(piCol) : s.odMrSin);
            while (testo.size() > 1 && s.LarTesto(testo) > lar)
                testo.chop(1);
        }
    }
    s.StampaCampo(piCol, testo);
}

void StampaLibro::CampoTaglioMotore(int piCol, const QString &psAllin, const QString &psValore)
{
    mgStampa->osAllin = psAllin;
    mgStampa->StampaCampo(piCol, psValore, true,
                          psAllin == u"S" ? Stampa::Taglio::Netto : Stampa::Taglio::Nessuno);
}
