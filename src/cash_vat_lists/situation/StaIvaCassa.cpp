/*
 * Drives the printed list of cash-basis VAT invoices: it checks the tables, opens one recordset
 * and walks it, printing a block for purchases and one for sales. CiSonoDati leaves the recordset
 * open in msHandle, StampaPagine reads it from the first row and Rilascia closes it, so they
 * depend on that order. The statements are built by SqlStaIvaCassa from a copy of the public
 * options, which therefore have to be set before the run. Findings of the checks, and a failed
 * move to the next row, are reported by throwing ErroreStampa.
 */
#include "StaIvaCassa.h"

#include "AziendaUtilStampe.h"
#include "DbConnessioni.h"
#include "DbDialetto.h"
#include "IvaPerCassa.h"
#include "MancantiCassa.h"
#include "OpzSta.h"
#include "RigheMancanti.h"
#include "Stampa.h"
#include "UtilComuni.h"
#include "ValoriIgnotiCassa.h"
#include "frmMsgCom.h"

StaIvaCassa::StaIvaCassa(const ContestoStaIvaCassa &contesto) : m_ctx(contesto)
{
}

StaIvaCassa::~StaIvaCassa()
{
    // Closes a recordset that a run left open; after a normal release the handle is empty and
    // nothing is closed.
    Rilascia();
}

SqlStaIvaCassa StaIvaCassa::Impostazioni() const
{
    SqlStaIvaCassa s;
    s.obFineAnno = obFineAnno;
    s.oiAnno = oiAnno;
    s.osAttivita = osAttivita;
    s.obAnniPrec = obAnniPrec;
    s.obScaduti = obScaduti;
    s.obAcquisti = obAcquisti;
    s.obVendite = obVendite;
    s.osDataSaldo = osDataSaldo;
    s.oiOrdinamento = oiOrdinamento;
    s.mbMultiAtt = mbMultiAtt;
    // Without a database the engine stays at the default of SqlStaIvaCassa; with a connection
    // whose engine is not known, SQLite is assumed.
    if (m_ctx.db)
        s.motore = m_ctx.db->MotoreDi(m_ctx.conn).value_or(DbDialetto::Motore::SQLite);
    return s;
}

SqlStaIvaCassa::Istruzione StaIvaCassa::SqlBase(const QString &psNomeTabTes, const QString &psNomeTabInc,
                                                const QString &psNomeTabDet, const QString &psNomeTabIncDet,
                                                bool pbAttuale)
{
    return Impostazioni().SqlBase(psNomeTabTes, psNomeTabInc, psNomeTabDet, psNomeTabIncDet, pbAttuale);
}

SqlStaIvaCassa::Istruzione StaIvaCassa::ComponiSql()
{
    return Impostazioni().ComponiSql();
}

void StaIvaCassa::AzzeraTot()
{
    m_tot = Totali();
}

// ---- the run --------------------------------------------------------------------------------

void StaIvaCassa::InizioCorsa()
{
    // Missing options are tolerated here and give an empty key; Prepara is the step that refuses
    // them.
    msChiaveSta = ogOpzSta ? ogOpzSta->osChiaveSta : QString();
    msTitolo = QStringLiteral("Stampa situazione fatture iva per cassa");
    mbIntestato = false;
}

void StaIvaCassa::Prepara(Stampa &)
{
    if (!ogOpzSta)
        throw ErroreStampa(QStringLiteral("Opzioni di stampa non impostate."));
    if (!m_ctx.db)
        throw ErroreStampa(QStringLiteral("Database dell'azienda non aperto."));
    // Formatta applies this mask to each printed amount, so it has to be ready before the first
    // row.
    msMaschera = UtilComuni::MascheraNumero(m_ctx.numDecEuro, QStringLiteral("#,##0"), u'0');
}

bool StaIvaCassa::CiSonoDati()
{
    // Has to be read before the calls to Impostazioni below, which copy it into the statement
    // builder. It also goes to the search for missing rows and adds the activity to the subtitle.
    mbMultiAtt = m_ctx.ParamUguale(QStringLiteral("CoGe.MultiAttivita"), QStringLiteral("S"));
    // A header whose account is of no kind the halves read would be left out, or listed in the
    // wrong half: named before anything is printed.
    QStringList ignoti;
    // Two outcomes are kept apart in these checks: a false return means the search itself failed
    // and errore says why, while a filled list means it worked and found something to refuse.
    QString errore;
    if (!ValoriIgnotiCassa::Cerca(
            *m_ctx.db, m_ctx.conn,
            {{QStringLiteral("MovPnCassaTes"), QString()}, {QStringLiteral("MovPnCassaTesApp"), QString()}},
            ignoti, &errore))
        throw ErroreStampa(errore);
    if (!ignoti.isEmpty())
        throw ErroreStampa(ValoriIgnotiCassa::Messaggio(QStringLiteral("Stampa non eseguita"), ignoti));
    // The invoices are read by their register kind, the open ones by their settled flag too: one no
    // rule reads is named, not left out.
    if (const QString motivo = IvaPerCassa::TestataNonLeggibile(
            *m_ctx.db, m_ctx.conn, {QStringLiteral("MovPnCassaTes"), QStringLiteral("MovPnCassaTesApp")},
            obScaduti);
        !motivo.isEmpty())
        throw ErroreStampa(motivo);
    // A header whose customer or supplier, or whose book where the activity is read from it, is missing
    // would be left out of its half.
    const SqlStaIvaCassa sql = Impostazioni();
    QList<MancantiCassa::Testate> testate;
    for (const bool attuale : {true, false}) {
        MancantiCassa::Testate t;
        t.tabella = attuale ? QStringLiteral("MovPnCassaTes") : QStringLiteral("MovPnCassaTesApp");
        // The conditions come from the same settings that ComponiSql uses, so a change of options
        // moves the check and the printed rows together.
        const SqlStaIvaCassa::Istruzione lette = sql.TestateLette(
            t.tabella, attuale ? QStringLiteral("MovPnCassaIncassi") : QStringLiteral("MovPnCassaIncassiApp"),
            attuale, t.da);
        t.dove = lette.testo;
        t.parametri = lette.parametri;
        testate << t;
    }
    QStringList mancanti;
    if (!MancantiCassa::Cerca(*m_ctx.db, m_ctx.conn, testate, mbMultiAtt, mancanti, &errore))
        throw ErroreStampa(errore);
    if (!mancanti.isEmpty())
        throw ErroreStampa(RigheMancanti::Messaggio(QStringLiteral("Stampa non eseguita"), mancanti));
    // A share that stands twice would count its VAT twice; one whose VAT does not read would leave what
    // was collected still to collect, and an open invoice without its one-year date would never fall due.
    for (const auto &[tes, incDet] :
         {std::pair{QStringLiteral("MovPnCassaTes"), QStringLiteral("MovPnCassaIncDet")},
          std::pair{QStringLiteral("MovPnCassaTesApp"), QStringLiteral("MovPnCassaIncDetApp")}}) {
        if (const QString motivo = IvaPerCassa::QuoteDoppie(*m_ctx.db, m_ctx.conn, tes, incDet);
            !motivo.isEmpty())
            throw ErroreStampa(motivo);
        if (const QString motivo = IvaPerCassa::ValoriCassaNonLeggibili(*m_ctx.db, m_ctx.conn, tes, incDet);
            !motivo.isEmpty())
            throw ErroreStampa(motivo);
    }
    const SqlStaIvaCassa::Istruzione ist = ComponiSql();
    const bool odbc = DbDialetto::EOdbc(m_ctx.db->MotoreDi(m_ctx.conn).value_or(DbDialetto::Motore::SQLite));
    // An empty handle marks a failed open. A recordset without rows is not an error: the method
    // returns false and the handle stays set for Rilascia to close.
    msHandle = mgRs.Apri(*m_ctx.db, m_ctx.conn, ist.testo, ist.parametri, DbRecordset::SoloLettura,
                         odbc ? DbRecordset::PassThrough : 0);
    if (msHandle.isEmpty())
        throw ErroreStampa(mgRs.UltimoErrore());
    return !mgRs.Vuoto(msHandle);
}

EsitoStampa StaIvaCassa::StampaPagine(Stampa &s)
{
    mbIntestato = false;
    mbNuovaPag = true;
    AzzeraTot();
    mgRs.Primo(msHandle);
    // The first block takes the kind of the first row, so a list holding only sales starts
    // directly with its own heading and has no empty purchases block. This reading relies on
    // CiSonoDati having found a row.
    mbAcquisti = RigaAcquisto();

    while (!mgRs.Fine(msHandle) && !s.obFineVis) {
        if (s.Interrotta())
            return EsitoStampa::Interrotta;
        if (!mbIntestato) {
            // Done once, on the first row; mbIntestato then tells the end of the method that a
            // totals row is due.
            if (!IniziaPagine(s))
                return EsitoStampa::Interrotta;
            DefColonne();
            mbIntestato = true;
        }
        if (mbNuovaPag) {
            // The first page: header, subtitle, headings; later pages get theirs from SaltoPagina.
            s.odPosY = s.odMrAlt;
            AziendaUtilStampe::StampaIntestStd(s, msTitolo, 0, Variant(), false, QString(), QString(),
                                               QString(), true, 0);
            StaSottoTitolo();
            StaIntestColonne();
            mbNuovaPag = false;
        }
        // The query puts the purchases first: the block changes at most once.
        if (RigaAcquisto() != mbAcquisti) {
            // The totals go out before the flip, because StaTotali takes its label from
            // mbAcquisti. The page break comes after it, so that a new page already carries the
            // new block's headings; in that case saltato is true and they are not printed twice.
            StaTotali();
            mbAcquisti = !mbAcquisti;
            bool saltato = false;
            SaltoPagina(5, saltato);
            if (!saltato) {
                s.NuovaRiga();
                StaIntestColonne();
            }
        }
        bool saltato = false;
        SaltoPagina(1, saltato);
        if (s.Interrotta())
            break;
        StaRiga();
        if (s.Interrotta())
            break;
        if (!mgRs.Succ(msHandle))
            throw ErroreStampa(mgRs.UltimoErrore());
    }
    if (mbIntestato && !s.Interrotta())
        StaTotali();
    return mbIntestato ? EsitoStampa::Completata : EsitoStampa::NienteDaStampare;
}

void StaIvaCassa::Rilascia()
{
    if (!msHandle.isEmpty())
        mgRs.Chiudi(msHandle);
    // Clearing the handle lets the method run again, as the destructor does, without closing the
    // same recordset twice.
    msHandle.clear();
}

void StaIvaCassa::SegnalaNienteDaStampare()
{
    frmMsgCom::msgCom(QStringLiteral("Non ci sono dati nell'intervallo richiesto"), QStringLiteral("&Ok"),
                      std::nullopt, std::nullopt, msTitolo);
}

void StaIvaCassa::StaSottoTitolo()
{
    Stampa &s = *mgStampa;
    // A year-end print for 2023 reads "; situazione fine anno 2023"; the other kind shows
    // osDataCorr exactly as the window passed it.
    QString testo = obFineAnno ? QStringLiteral("; situazione fine anno ") + QString::number(oiAnno)
                               : QStringLiteral("; situazione al ") + osDataCorr;
    if (mbMultiAtt)
        testo += QStringLiteral("; Attività: ") + osAttivita;
    s.odPosIni = 0;
    s.odPosFin = 0;
    s.osAllin = QStringLiteral("C");
    s.SelStile(QStringLiteral("CorpoLab"));
    AziendaUtilStampe::StampaRigaCampi(s, testo);
}

// ---- reading the row ------------------------------------------------------------------------

Variant StaIvaCassa::Campo(const QString &nome) const
{
    return mgRs.Campo(msHandle, nome);
}

Valuta StaIvaCassa::Importo(const QString &nome) const
{
    // An empty value (a sum over no rows) counts as 0.
    return UtilComuni::AValuta(Campo(nome));
}

bool StaIvaCassa::RigaAcquisto() const
{
    // Account kind 2 is a purchase and everything else counts as a sale, which is why CiSonoDati
    // refuses unknown kinds beforehand.
    return DbDialetto::IndicatoreDi(Campo(SqlStaIvaCassa::ColTipoConto).toString()) == u"2";
}

QString StaIvaCassa::Formatta(Valuta importo) const
{
    return UtilComuni::Formatta(Variant(importo), msMaschera);
}
