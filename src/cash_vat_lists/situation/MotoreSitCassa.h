#pragma once

#include "ContestoStaIvaCassa.h"
#include "IvaPerCassa.h"

#include <QDate>
#include <QString>
#include <functional>

// The engine routines the situation window calls around and during its simulation, on the
// company of its context: the "in use" tests and the emptying of the working twins, the copy
// of the open headers, the clearing of the simulation marks, the cash-basis update and the
// search of the first day it has not processed. Each answers as the engine does (0 or 1, true
// or false, an error text); the texts of the failures go to errore.
class MotoreSitCassa
{
public:
    explicit MotoreSitCassa(const ContestoStaIvaCassa &contesto);
    virtual ~MotoreSitCassa();
    MotoreSitCassa(const MotoreSitCassa &) = delete;
    MotoreSitCassa &operator=(const MotoreSitCassa &) = delete;

    virtual int EsisteMovPnCassaTesApp(QString *errore);
    virtual int EsisteIvaProgApp(QString *errore);
    virtual int SvuotaIvaProgApp(QString *errore);
    virtual int SvuotaIvaProgPeriodApp(QString *errore);
    virtual int SvuotaMovPnCassaApp(QString *errore);
    virtual int CopiaTesApertiInApp(const QString &data, bool soloAperti, QString *errore);
    virtual bool AzzeraStatoIvaSimul(QString *errore);
    // One run of the cash-basis update with the context's run state; its error text.
    virtual QString AggiornaIvaCassa(const IvaPerCassa::RichiestaIvaCassa &richiesta);
    // The progress hook the runs report their passes to (rows done, rows, caption); optional.
    std::function<void(qint32, qint32, const QString &)> avanzamento;
    virtual bool CercaPrimaDataNonAgg(QDate &data, const QString &dataLimite, QString *errore);

protected:
    const ContestoStaIvaCassa &Contesto() const { return m_ctx; }

private:
    ContestoStaIvaCassa m_ctx;
    // The simulation under way, from one clearing of the marks to the next.
    std::shared_ptr<IvaPerCassa::SimulazioneCassa> m_simulazione;
};
