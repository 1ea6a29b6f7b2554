#pragma once

#include "DbIva.h"
#include "Valuta.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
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
    QString saldato;         // as stored
    QString segnoPrinc;      // "D" or "A" by the flag rule, empty for any other value
    QString segnoPrincTesto; // as stored
    QString tipoReg;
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
    // The document as the engine's lines name it: "A 1 01/08/2023 Conto 20-01-0001 (Reg.Nr. 7 Anno
    // 2023)".
    QString Documento() const;
    // Why no reader may work the header as stored, empty when it may: its settled flag or its side
    // reads, by the flag rule, as none of their values ("S" or "N"; "D" or "A"). The engine writes
    // both on every header, so Null and blanks are no value either: the reader names the header
    // before it writes anything, never taking the flag for open or the side for either.
    QString NonLeggibile() const;
    // The same words for a settled flag, or a side, alone.
    static QString SaldatoNonLeggibile(const QString &saldato);
    static QString SegnoNonLeggibile(const QString &segno);
    // The side by the flag rule, "D" or "A"; empty for any other value.
    static QString SegnoDi(const QString &segno);
    // In SQL, by the flag rule (DbDialetto::IndicatoreFuori, row by row): the headers not closed, that is
    // open or with a settled flag no rule reads, which every selection of open headers takes so as to name
    // them; the headers not open (closed, or unreadable), for the take-back of expiries; the headers whose
    // settled flag and side both read.
    static QString SqlNonChiusa(const QString &saldato);
    static QString SqlNonAperta(const QString &saldato);
    static QString SqlLeggibile(const QString &saldato, const QString &segno);

    // Every column of the table, in the order of the schema; Da reads a row selected with them.
    static const QString &Colonne();
    static TestataCassa Da(const QSqlQuery &q);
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
