#pragma once

#include "Data.h"
#include "DbDialetto.h"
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
    bool ConRiga = false; // false: a header without lines, whose line fields are empty
    qint32 RigReg = 0;
    Valuta Importo;
    QString TipoCPartita;
    // On the protocol date basis, the registration's protocol date (the earliest of its lines).
    QDate DataProtReg = Data::Vuota();

    // The side by the flag rule: "D" a debit, "A" a credit; any other value is neither, and the print
    // places it on no side.
    bool Dare() const { return DbDialetto::IndicatoreDi(DareAvere) == u"D"; }
    bool Avere() const { return DbDialetto::IndicatoreDi(DareAvere) == u"A"; }
    // An account kind by the same rule ("1" an ordinary account, "3" a customer).
    static bool Tipo(const QString &tipo, const char *valore)
    {
        return DbDialetto::IndicatoreDi(tipo) == QLatin1String(valore);
    }
};
