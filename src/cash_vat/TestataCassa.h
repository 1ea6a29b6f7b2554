#pragma once

#include "DbIva.h"
#include "Valuta.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// The document of a cash header: the invoice's prefix, number and date and the account of the
// customer or supplier. One header per document.
struct DocumentoCassa {
    QString preDoc, numDoc;
    QDate dataDoc;
    QString gruppo, mastro, conto;
};

// One cash header (MovPnCassaTes or its working twin) as the engine holds it while a
// registration is worked: read once by key, changed in memory and written back field by field.
struct TestataCassa {
    // The fields a routine writes back, as a mask.
    enum Campo : unsigned {
        cImpNotaVar = 1u << 0,
        cSaldato = 1u << 1,
        cImportoFineAnno = 1u << 2,
        cDataAggioFine = 1u << 3,
        cAnnoMovIva = 1u << 4,
        cNumRegMovIva = 1u << 5,
    };

    qint32 identif = -1;
    DocumentoCassa doc;
    qint16 annoReg = 0;
    qint32 numReg = 0;
    QDate dataSaldo;
    Valuta impTotale, impNotaVar;
    QString saldato, segnoPrinc, tipoReg;
    qint16 annoIva = 0, periodoIva = 0;
    QString preProt;
    qint32 numProt = 0;
    QDate dataProt;
    Valuta importoFineAnno;
    QDate dataAggioFine; // invalid when Null
    qint16 annoMovIva = 0;
    qint32 numRegMovIva = 0;

    // The invoice's total with its variation notes.
    Valuta Totale() const { return impTotale + impNotaVar; }
    // Settled, or closed by expiry: the settled flag "S" by the flag rule (DbDialetto::IndicatoreDi).
    bool Chiusa() const;

    // Every column of the table, in the order of the schema.
    static const QString &Colonne();
    // The header of a key, or of a document, in a table; nullopt when there is none.
    // Failures raise ErroreIva.
    static std::optional<TestataCassa> Leggi(DbIva::Istruzioni &ist, const QString &tabella, qint32 identif);
    static std::optional<TestataCassa> Leggi(const QSqlDatabase &db, const QString &tabella, qint32 identif);
    static std::optional<TestataCassa> Cerca(DbIva::Istruzioni &ist, const QString &tabella,
                                             const DocumentoCassa &doc);
    // Writes the fields of the mask back to the row of its key. Raises ErroreIva.
    void Scrivi(DbIva::Istruzioni &ist, const QString &tabella, unsigned campi) const;
    void Scrivi(const QSqlDatabase &db, const QString &tabella, unsigned campi) const;
};
