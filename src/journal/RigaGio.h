#pragma once

#include "Data.h"
#include "Valuta.h"

#include <QDate>
#include <QString>

// One row of the journal: a line of an accounting entry with its entry header, its account
// (name and address as they were on the registration date) and its causal. A header without
// lines gives one row whose line fields are empty.
struct RigaGio {
    qint16 Anno = 0;
    qint32 NumReg = 0;
    QDate DataReg = Data::Vuota();
    QString Causale;
    QString DescrCausale;
    QString DescrAgg;
    QString DescrLib;
    QString GruppoPartita;
    QString MastroPartita;
    QString ContoPartita;
    QString DesConto;
    QString TipoPartita;
    QString Indirizzo;
    QString DescrAggDett;
    QDate DataDoc = Data::Vuota();
    QString NumDoc;
    QString PreDoc;
    QDate DataProt = Data::Vuota();
    QString PreProt;
    qint32 NumProt = 0;
    QString DareAvere;
    Valuta Importo;
    QString TipoCPartita;
    // On the protocol date basis, the registration's protocol date (the earliest of its lines).
    QDate DataProtReg = Data::Vuota();

    // "D" (any case) is a debit, anything else a credit.
    bool Dare() const { return DareAvere.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0; }
};
