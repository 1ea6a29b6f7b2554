#pragma once

#include "RigaSelIva.h"

#include <QDate>
#include <QSqlQuery>
#include <QString>

// One VAT line of the invoice pass's selection: the VAT update's line with what the cash-basis
// register also needs of the registration (document, protocol, the document a variation note
// refers to), of the causal (variation note, main side) and of the account's
// insolvency-procedure window.
struct RigaFattura : RigaSelIva {
    QString preDoc, numDoc;
    qint32 numProt = 0;
    QDate dataProt;
    QString preDocOrig, numDocOrig;
    QDate dataDocOrig;
    qint32 rigaIva = 0;
    QString notaVar;             // by the flag rule (DbDialetto::IndicatoreDi)
    QString notaVarTesto;        // as stored, for the messages
    QString segnoPrinc;          // "D" or "A" by the flag rule, empty for any other value
    QString segnoPrincTesto;     // as stored, for the messages
    QDate procConcDa, procConcA; // invalid when Null
    bool contoTrovato = true;    // its account is in the chart (none stored: nothing looked up)
    QString dataDocTesto;        // the document date as stored, when it is no date

    bool Nota() const { return notaVar == u"S"; }
    // The causal's variation-note flag is neither "S" nor "N" (nor blank): neither a note nor an
    // invoice.
    bool NotaNonValida() const { return !notaVar.isEmpty() && notaVar != u"S" && notaVar != u"N"; }
    // The causal's side is neither "D" nor "A" (Null and blanks included): an invoice or note of the
    // scheme stands on one side of its account, and none can be taken for it.
    bool SegnoNonValido() const { return segnoPrinc.isEmpty(); }
    // "Nota di variazione" or "Fattura".
    QString Tipo() const;
    // Prefix, number and date of the document, as the failure lines name it.
    QString Documento() const;

    // The SELECT list and FROM clause of the selection; Leggi reads its rows.
    static QString SelectFrom();
    static RigaFattura Leggi(const QSqlQuery &q);
};
