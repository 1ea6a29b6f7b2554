/*
 * Runs the cash-basis engine on one company, whose context is copied at construction; its database
 * pointer must be set, since most methods dereference it directly. The working-twin, copy and
 * search calls pass straight through to AggioIva or IvaPerCassa and hand back the answer as it
 * comes. Simulated updates alone leave state behind: the first creates it, later ones share it,
 * and AzzeraStatoIvaSimul concludes and drops it.
 */
#include "MotoreSitCassa.h"

#include "AggioIva.h"
#include "DbConnessioni.h"

MotoreSitCassa::MotoreSitCassa(const ContestoStaIvaCassa &contesto) : m_ctx(contesto)
{
}

MotoreSitCassa::~MotoreSitCassa() = default;

int MotoreSitCassa::EsisteMovPnCassaTesApp(QString *errore)
{
    return AggioIva::EsisteMovPnCassaTesApp(*m_ctx.db, m_ctx.conn, errore);
}

int MotoreSitCassa::EsisteIvaProgApp(QString *errore)
{
    return AggioIva::EsisteIvaProgApp(*m_ctx.db, m_ctx.conn, errore);
}

int MotoreSitCassa::SvuotaIvaProgApp(QString *errore)
{
    return AggioIva::SvuotaIvaProgApp(*m_ctx.db, m_ctx.conn, errore);
}

int MotoreSitCassa::SvuotaIvaProgPeriodApp(QString *errore)
{
    return AggioIva::SvuotaIvaProgPeriodApp(*m_ctx.db, m_ctx.conn, errore);
}

int MotoreSitCassa::SvuotaMovPnCassaApp(QString *errore)
{
    return IvaPerCassa::SvuotaMovPnCassaApp(*m_ctx.db, m_ctx.conn, errore);
}

int MotoreSitCassa::CopiaTesApertiInApp(const QString &data, bool soloAperti, QString *errore)
{
    return IvaPerCassa::CopiaTesApertiInApp(*m_ctx.db, m_ctx.conn, m_ctx.leggiParam, data, soloAperti,
                                            errore);
}

bool MotoreSitCassa::AzzeraStatoIvaSimul(QString *errore)
{
    // The marks go before a simulation starts and after it ends: so does what it kept, once what
    // its last days wrote is committed.
    if (m_simulazione) {
        const bool conclusa = IvaPerCassa::ConcludiSimulazione(*m_simulazione, errore);
        // Dropped before the result is tested: after a failed conclusion the marks stay, and the
        // next call goes straight to clearing them.
        m_simulazione.reset();
        if (!conclusa)
            return false;
    }
    return IvaPerCassa::AzzeraStatoIvaSimul(*m_ctx.db, m_ctx.conn, errore);
}

QString MotoreSitCassa::AggiornaIvaCassa(const IvaPerCassa::RichiestaIvaCassa &richiesta)
{
    StatoRunCassa stato;
    stato.connessioni = m_ctx.db;
    stato.conn = m_ctx.conn;
    stato.numDecMon = m_ctx.numDecMon;
    stato.numDecEuro = m_ctx.numDecEuro;
    stato.plafPeriodoDa = m_ctx.plafPeriodoDa;
    stato.arrotIvaEuro = m_ctx.arrotIvaEuro;
    stato.leggiParam = m_ctx.leggiParam;
    stato.dataLav = m_ctx.dataLav;
    // Copied at each run, so a hook set between two runs serves from the next one.
    stato.avanzamento = avanzamento;
    if (richiesta.simula) {
        // Two simulated runs in a row work on one object; a real run is not given it, even while a
        // simulation is under way.
        if (!m_simulazione)
            m_simulazione = IvaPerCassa::NuovaSimulazione();
        stato.simulazione = m_simulazione;
    }
    return IvaPerCassa::AggiornaIvaCassa(richiesta, stato);
}

bool MotoreSitCassa::CercaPrimaDataNonAgg(QDate &data, const QString &dataLimite, QString *errore)
{
    return IvaPerCassa::CercaPrimaDataNonAgg(*m_ctx.db, m_ctx.conn, m_ctx.leggiParam, data, dataLimite,
                                             errore);
}
