#pragma once

#include "AziendaCassa.h"
#include "IvaPerCassa.h"
#include "MotoreCassa.h"
#include "SuDueMotori.h"

#include <gtest/gtest.h>

#include <memory>

// A test of the cash-basis engine on a company of its own: on SQLite, and on PostgreSQL through
// ODBC when SF_ODBC_CONNECT names one.
class ProvaCassa : public SuMotore<bool>
{
protected:
    void PreparaCaso() override { az = std::make_unique<AziendaCassa>(GetParam()); }

    // The run state a caller gives; the passes that work on rows show in passaggi, by caption.
    StatoRunCassa Stato()
    {
        StatoRunCassa s = az->Stato();
        s.simulazione = simulazione;
        s.avanzamento = [this](qint32 righe, qint32, const QString &titolo) {
            if (righe == 1)
                passaggi << titolo.trimmed();
        };
        return s;
    }
    QString Esegui(const IvaPerCassa::RichiestaIvaCassa &rq)
    {
        return IvaPerCassa::AggiornaIvaCassa(rq, Stato());
    }
    // A run's request as the callers write it.
    static IvaPerCassa::RichiestaIvaCassa Rq(const QString &da, const QString &a, qint16 simula = 1,
                                             const QString &segno = "+", qint16 modoNote = 0,
                                             qint16 tutti = 0)
    {
        IvaPerCassa::RichiestaIvaCassa rq;
        rq.dataDa = da;
        rq.dataA = a;
        rq.simula = simula;
        rq.titolo = "Chiusura IVA";
        rq.segno = segno;
        rq.modoNote = modoNote;
        rq.tuttiStati = tutti;
        return rq;
    }
    static QString T(const QDate &d) { return d.toString("dd/MM/yyyy"); }

    // A fresh engine on the company for a run of the given mode, as the driver sets it up.
    MotoreCassa &Motore(bool simula)
    {
        stato = Stato();
        stato.db = az->az.db();
        stato.ImpostaTabelleCassa(simula);
        motore = std::make_unique<MotoreCassa>(stato);
        return *motore;
    }

    static Valuta E(const char *euro) { return AziendaCassa::E(euro); }

    std::unique_ptr<AziendaCassa> az;
    StatoRunCassa stato;
    std::unique_ptr<MotoreCassa> motore;
    QStringList passaggi;
    // Set while a test drives one simulation as its callers do.
    std::shared_ptr<IvaPerCassa::SimulazioneCassa> simulazione;
};
