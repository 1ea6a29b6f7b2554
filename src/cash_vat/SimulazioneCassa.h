#pragma once

#include "CollocazioneIva.h"
#include "DbIva.h"
#include "DestinazioneIva.h"
#include "TransAzienda.h"

#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class DbConnessioni;

namespace IvaPerCassa
{

// What the day-by-day runs of one simulation read once and keep current, so that a day costs
// what its own entries cost. Only a simulation keeps it, from its first run to its last: its
// marks are its own, and what other terminals register meanwhile is theirs to update. A real
// update driven the same way (over its range, then day by day) may keep the registrations its
// invoice pass takes by their VAT period or year (periodiEspliciti, senzaData) from its first run
// to its last as well; the rest is a simulation's own.
// The headers of the cash register whose allocation rows a run has read for shares standing twice or
// not read (lette), and those among them that have such rows (doppie); iniziate once the headers not
// closed are read.
struct QuoteLette {
    bool iniziate = false;
    std::set<qint32> lette, doppie;
};

class SimulazioneCassa
{
public:
    // The latest registration date of an updated collection or payment (the payments pass's
    // order check is spared after it), once read; then moved on by every registration a run
    // of the simulation marks.
    std::optional<QDate> ultimaData;

    // The registrations of the scheme whose own VAT year or month places them
    // (CollocazioneIva::PerProprioPeriodo), once read, with the month it gives: the invoice pass
    // takes them by that month besides those registered in its range.
    struct PeriodoEsplicito {
        qint16 anno = 0;
        qint32 numReg = 0;
        CollocazioneIva::Mese mese;
    };
    // Those not yet marked by the runs when their update takes only what is not VAT-updated.
    std::optional<std::vector<PeriodoEsplicito>> periodiEspliciti;

    // The registrations of the scheme whose registration date is none and that no month holds,
    // once read, with the year they are named in (CollocazioneIva::AnnoSenzaData): the invoice
    // pass names each in the first run of its year that reads it, and drops it from here.
    struct SenzaData {
        qint16 anno = 0;
        qint32 numReg = 0;
        qint16 annoIva = 0;
    };
    std::optional<std::vector<SenzaData>> senzaData;

    // The registrations that may name a document (rows of the scheme with its date and number,
    // notes of the scheme on it), by MotoreCassa::ChiaveDocumento, once read: the order check
    // reads only those, each by its key.
    std::optional<QHash<QString, std::vector<std::pair<qint16, qint32>>>> operazioni;

    // The headers whose allocation rows were read for shares standing twice, and those that have
    // them (MotoreCassa::ConQuoteDoppie).
    QuoteLette quoteDoppie;

    // The open transaction of a simulation on the embedded database (TransCassa): its days are
    // committed together while they hold the database for less than half a second, the last ones
    // by ConcludiSimulazione; rolled back when the simulation ends without it.
    struct Lotto {
        DbConnessioni *db = nullptr;
        QString conn;
        std::optional<TransAzienda> trans;
        QElapsedTimer aperto;
    } lotto;

    // The statements of its runs, kept prepared from the first run to the last (given up by
    // ConcludiSimulazione): a day's run compiles none of them again. Declared after the lotto,
    // so that they go before its transaction does.
    std::optional<DbIva::Istruzioni> istruzioni;

    // The decision on the lines its runs book (DestinazioneIva), read by the first run that asks:
    // no run writes the books, activities, yearly VAT data or VAT codes it reads. With the scheme
    // it was read for, which the runs share.
    std::optional<DestinazioneIva> destinazione;
};

} // namespace IvaPerCassa
