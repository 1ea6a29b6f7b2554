/*
 * Runs the print of a book from start to end and supplies the page handling its body relies on.
 * AvviaStampa creates the engine, takes the book's settings from PreparaClasse, starts the job,
 * lets Corpo write the rows, then closes down and turns the result into an EsitoStampa. For the
 * first row, PreparaPrimaRiga opens the page and IntestaPrimaPagina writes its heading; later
 * pages come from ControllaSaltoPagina. mgStampa exists just during a run, and mbDatiPresenti
 * records whether a first row was reached.
 */
#include "StampaLibro.h"

#include "AziendaUtilStampe.h"
#include "FrmVStampa.h"
#include "frmStampaInCorso.h"
#include "GlobaliStampa.h"
#include "IServiziStampanti.h"
#include "IStampaInCorso.h"
#include "OpzSta.h"
#include "Stampa.h"
#include "StatoStampa.h"
#include "UscitaStampa.h"
#include "UtilComuni.h"

#include <algorithm>

namespace
{
const QString Prestampa = QStringLiteral(" - Prestampa -");
} // namespace

StampaLibro::StampaLibro(const ContestoStampaLibro &pgContesto) : m_ctx(pgContesto)
{
}

// Defined here, where Stampa and UscitaStampa are complete types, because destroying the owning
// pointers to them requires it.
StampaLibro::~StampaLibro() = default;

int StampaLibro::oiStaAtt()
{
    return giStaAtt;
}

void StampaLibro::oiStaAtt(int piNewValue)
{
    giStaAtt = piNewValue;
}

// Takes ownership of the output for one run: AvviaStampa moves it into the engine, so it has to be
// supplied again before the next. A run refused for lack of print options does not use it up.
void StampaLibro::UsaUscita(std::unique_ptr<UscitaStampa> pgUscita)
{
    m_uscita = std::move(pgUscita);
}

// Without a callback in the context the message is dropped, and the caller has just the returned
// outcome to go by.
void StampaLibro::Segnala(const QString &testo, const QString &titolo)
{
    if (m_ctx.avviso)
        m_ctx.avviso(testo, titolo);
}

EsitoStampa StampaLibro::AvviaStampa()
{
    obStaAtt = true;
    m_errore.clear();
    msChiaveSta = ogOpzSta ? ogOpzSta->osChiaveSta : QString();
    miSezione = 0;
    // Cleared here, not only once the job has started: a run that failed or was refused
    // before its first row must not be taken for one that found no data.
    mbDatiPresenti = false;
    AzzeraCorpo();

    bool errore = false;
    // Standard exceptions and ErroreStampaLibro are turned into m_errore here and not passed on,
    // so that the closing steps below still run and release the engine.
    try {
        if (!ogOpzSta)
            throw ErroreStampaLibro(QStringLiteral("Opzioni di stampa non impostate."));
        mgStampa = std::make_unique<Stampa>();
        if (m_uscita)
            mgStampa->UsaUscita(std::move(m_uscita));
        AziendaUtilStampe::PreparaSta(*mgStampa);
        // The engine holds a bare pointer back to this object. It is destroyed by the reset below,
        // before AvviaStampa returns.
        mgStampa->ogChiamante = this;
        mgStampa->ogOpzSta = ogOpzSta;
        m_dati = PreparaClasse();
        msTitolo = m_dati.titolo;
        // The book's own top and bottom margins are the defaults when its print key holds none.
        AziendaUtilStampe::ValoriPagina pagina;
        // A margin of 0 or less is not passed on, so pagina keeps its own initial value for it.
        if (m_dati.margAlt > 0)
            pagina.MrAlt = Variant(m_dati.margAlt);
        if (m_dati.margBas > 0)
            pagina.MrBas = Variant(m_dati.margBas);
        AziendaUtilStampe::IniParamStampa(msChiaveSta, *mgStampa, pagina);
        mgStampa->oiInterrompi = 0;
        PreparaMaschere();
        frmStampaInCorso::Istanza().PreparaPerStampa(msTitolo, mgStampa.get());
        // A true result means the job was refused. Orientation 1 is passed as it is; other values
        // become 2.
        if (mgStampa->AvviaLavoro(m_dati.orientamento == 1 ? 1 : 2)) {
            // A job the engine refused is a failure with its reason, never "no data".
            throw ErroreStampaLibro(mgStampa->osErrore().isEmpty()
                                        ? QStringLiteral("Lavoro di stampa non avviato.")
                                        : mgStampa->osErrore());
        }
        frmStampaInCorso::Istanza().show();
        mgStampa->ImpStato(6);
        oiStaAtt(1);
        // Arms IntestaPrimaPagina, which writes the first heading once and then clears the flag.
        mbNuovaPagina = true;
        AzzeraStatoCorsa();
        Corpo();
    } catch (const ErroreStampaLibro &e) {
        errore = true;
        m_errore = e.Testo();
    } catch (const std::exception &e) {
        errore = true;
        m_errore = QString::fromUtf8(e.what());
    }

    // Closing steps, on every path.
    RilasciaQuery();
    bool interrotta = false;
    // There is no engine when the print options were missing, as that check throws before it is
    // created.
    if (mgStampa) {
        mgStampa->FineLavoro();
        // Checked after FineLavoro, so that an error raised while closing also makes the run fail.
        // An error caught earlier is kept, since it is the first cause.
        if (!errore && !mgStampa->osErrore().isEmpty()) {
            errore = true;
            m_errore = mgStampa->osErrore();
        }
        // Read while the engine still exists: after the reset, Interrotta() of this class would
        // answer true for every run.
        interrotta = mgStampa->Interrotta();
        // The windows may outlive the job: they let go of it before it is released.
        frmStampaInCorso::Istanza().LasciaStampa(mgStampa.get());
        if (FrmVStampa *v = FrmVStampa::IstanzaEsistente())
            v->LasciaStampa(mgStampa.get());
        GlobaliStampa::Servizi().RilasciaStaCorr(mgStampa.get());
        mgStampa.reset();
    }
    EsitoStampa esito = EsitoStampa::Completata;
    // The order of the tests matters. A run that failed before its first row also has
    // mbDatiPresenti false, and would be reported as having no data if that were tested first.
    if (errore) {
        Segnala(QStringLiteral("(") + msTitolo + QStringLiteral(") Errore durante la stampa  ") + m_errore,
                msTitolo);
        esito = EsitoStampa::Fallita;
    } else if (!mbDatiPresenti) {
        Segnala(QStringLiteral("Non ci sono dati nell'intervallo richiesto"), m_dati.titoloNoDati);
        esito = EsitoStampa::NienteDaStampare;
    } else if (interrotta) {
        esito = EsitoStampa::Interrotta;
    }
    obStaAtt = false;
    return esito;
}

bool StampaLibro::Interrotta()
{
    // Having no engine counts as stopped, so code that returns on true does not go on to use a
    // null mgStampa.
    return !mgStampa || mgStampa->Interrotta();
}

bool StampaLibro::PreparaPrimaRiga()
{
    // Can be called for each row: after the first success it returns at once. The flag is set
    // last, so a stop while the first page opens leaves it false and the function returns false.
    if (mbDatiPresenti)
        return true;
    AziendaUtilStampe::DefStiliIntest(*mgStampa, mgStile);
    AziendaUtilStampe::DefStiliCorpo(*mgStampa, mgStile);
    mgStampa->PrimaPagina();
    if (Interrotta())
        return false;
    ImpostaColonne();
    mbDatiPresenti = true;
    return true;
}

void StampaLibro::IntestaPrimaPagina()
{
    // Separate from PreparaPrimaRiga, so the page can be open and the columns set before the
    // heading is written.
    if (!mbNuovaPagina)
        return;
    mgStampa->odPosY = mgStampa->odMrAlt;
    MiaStampaIntestStd(*mgStampa, msTitolo, 0);
    IntestazioniSezione();
    mbNuovaPagina = false;
}

void StampaLibro::ControllaSaltoPagina(int piNumRig, bool *pbSaltato)
{
    if (!mgStampa->NonCiStaRighe(piNumRig))
        return;
    // Set before the new page is opened, so the caller learns of the break even if the job stops
    // there. It is not set to false when the rows fit; the caller must initialise it.
    if (pbSaltato)
        *pbSaltato = true;
    mgStampa->NuovaPagina();
    if (Interrotta())
        return;
    MiaStampaIntestStd(*mgStampa, msTitolo, 0);
    IntestazioniSezione();
}

// piPagina affects just the page shown in the progress window, where 0 means the engine's current
// page. The number printed on the paper comes from m_dati.pagina.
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
    // The tax code is left out when it equals the VAT number, ignoring case, so the same value is
    // not printed twice.
    const QString testoCf =
        (codFisc.trimmed().isEmpty() || codFisc.compare(partIva, Qt::CaseInsensitive) == 0)
            ? QString()
            : QStringLiteral("C.Fisc.: ") + codFisc;
    // By now the progress window is updated and the position is at the top margin, so the body can
    // start there. The page counter is not advanced on this path.
    if (!m_dati.conIntestazione)
        return;

    // Year 2024 with the counter at 7 prints "2024/7". Without numbering or without a counter the
    // text is empty, but the field is still printed.
    const QString testoPagina =
        m_dati.numeraPagine && m_dati.pagina
            ? QString::number(m_dati.anno) + QStringLiteral("/") + QString::number(*m_dati.pagina)
            : QString();
    const QString indirizzo = m_ctx.Param(QStringLiteral("Ditta.IndirLegale"));
    const QString localita = m_ctx.Param(QStringLiteral("Ditta.CapLegale")) + QStringLiteral(" ") +
                             m_ctx.Param(QStringLiteral("Ditta.LocalitaLegale")) + QStringLiteral(" ") +
                             m_ctx.Param(QStringLiteral("Ditta.PrLegale"));

    if (ogOpzSta && ogOpzSta->oiStaVid == OpzSta::TestoFisso) {
        const int colonne = ogOpzSta->oiFisColonne;
        // Keeps widths from going negative. With 80 columns, a 20-character company name and a
        // 6-character page text, the title gets 80 - 20 - 6 - 2 = 52; with 25 columns the sum is
        // -3 and becomes 0.
        auto banda = [&](int lar) { return colonne < 1 ? 0 : std::max(0, lar); };
        pgSta.osAllin = QStringLiteral("S");
        pgSta.StampaTesto(0, ragSoc);
        pgSta.osAllin = QStringLiteral("C");
        pgSta.StampaTesto(banda(colonne - int(ragSoc.size()) - int(testoPagina.size()) - 2), titolo);
        pgSta.osAllin = QStringLiteral("D");
        // oiColAtt is read after the pieces to the left have been printed, so the right-aligned
        // text gets what is left of the row. Changing the order of these calls changes the width.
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
        // Cleared so that whatever the body last set in these three does not carry over into the
        // heading, which also runs in the middle of the rows at a page break.
        pgSta.odRientro = 0;
        pgSta.odPosIni = 0;
        pgSta.odPosFin = 0;
        pgSta.SelStile(QStringLiteral("TestaTitolo"));
        pgSta.osAllin = QStringLiteral("C");
        pgSta.StampaTesto(0, titolo);
        pgSta.NuovaRiga();
        pgSta.SelStile(QStringLiteral("TestaAzienda"));
        pgSta.osAllin = QStringLiteral("S");
        pgSta.StampaTesto(0, ragSoc);
        // Leaves before the counter is advanced, so a heading cut short by a stop does not use up
        // a page number.
        if (pgSta.Interrotta())
            return;
        pgSta.SelStile(QStringLiteral("TestaData"));
        pgSta.osAllin = QStringLiteral("D");
        pgSta.StampaTesto(0, testoPagina);
        pgSta.NuovaRiga();
        pgSta.osAllin = QStringLiteral("S");
        pgSta.StampaTesto(0, indirizzo);
        pgSta.osAllin = QStringLiteral("D");
        pgSta.StampaTesto(0, testoIva);
        pgSta.NuovaRiga();
        pgSta.osAllin = QStringLiteral("S");
        pgSta.StampaTesto(0, localita);
        pgSta.osAllin = QStringLiteral("D");
        pgSta.StampaTesto(0, testoCf);
        pgSta.NuovaRiga();
    }
    // Advances the counter itself, even when numeraPagine is off and no number was printed. The
    // next heading after "2024/7" reads "2024/8".
    if (m_dati.pagina)
        ++*m_dati.pagina;
}

void StampaLibro::ChiudiPagina()
{
    if (ogOpzSta && ogOpzSta->oiStaVid == OpzSta::TestoFisso)
        ChiudiPaginaTesto();
    else
        ChiudiPaginaGrafica();
}

// Fills the unused rows of a fixed-text page with a diagonal of asterisks. Nothing is drawn when
// at most one row is left or the column count is below 1.
void StampaLibro::ChiudiPaginaTesto()
{
    const int colonne = ogOpzSta->oiFisColonne;
    const int righeResto = ogOpzSta->oiFisRighe - ogOpzSta->oiFisMrBas - mgStampa->oiRigaAtt;
    if (righeResto <= 1 || colonne < 1)
        return;
    // More rows left than columns would give a step of 0: the diagonal then falls one
    // column a row and stops at the right edge, never asking for a negative count of blanks.
    const int passo = std::max(1, int(UtilComuni::Arrotonda(double(colonne) / righeResto, 'T', 1)));
    // With 66 rows, a bottom margin of 3 and 43 rows used, 20 are left; 80 columns give a step of
    // 4, so the asterisks fall at columns 4, 8 and so on to 76 over 19 rows. With 10 columns the
    // step is 1 and the loop stops after the tenth.
    for (int i = 1; i <= righeResto - 1; ++i) {
        const int pos = passo * i;
        if (pos > colonne)
            break;
        mgStampa->StampaRigaTesto(pos, QString(pos - 1, u' ') + QStringLiteral("*"));
    }
}

void StampaLibro::ChiudiPaginaGrafica()
{
    Stampa &s = *mgStampa;
    // Saved because both diagonals must start from the height where the body ended; odPosY is put
    // back to it before each one.
    const double y = s.odPosY;
    const double destra = s.odLarPag() - s.odMrDes;
    const double fondo = s.odAltPag() - s.odMrBas;
    s.NonCiStaRighe(1);
    // The two diagonals form a cross over the empty area between the margins. When two more rows
    // do not fit, the cross is left out and just the horizontal line below is drawn.
    if (!s.NonCiStaRighe(2)) {
        s.odPosY = y;
        s.Linea(destra, y, s.odMrSin, fondo);
        s.odPosY = y;
        s.Linea(s.odMrSin, y, destra, fondo);
    }
    s.Linea(destra, s.odPosY, s.odMrSin, s.odPosY);
}
