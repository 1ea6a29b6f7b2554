#pragma once

#include "DbDialetto.h"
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
    QString tipoReg;         // "V" or "A" by the flag rule, empty for any other value
    QString tipoRegTesto;    // as stored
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
    // Why no reader may work the header as stored, empty when it may: its settled flag, its side or
    // its register kind reads, by the flag rule, as none of their values ("S" or "N"; "D" or "A";
    // "V" or "A"). The engine writes all three on every header, so Null and blanks are no value
    // either: the reader names the header before it writes anything, never taking the flag for open,
    // the side for either or the kind for a sale.
    QString NonLeggibile() const;
    // The same words for a settled flag, a side or a register kind alone.
    static QString SaldatoNonLeggibile(const QString &saldato);
    static QString SegnoNonLeggibile(const QString &segno);
    static QString TipoRegNonLeggibile(const QString &tipoReg);
    // The side by the flag rule, "D" or "A"; empty for any other value.
    static QString SegnoDi(const QString &segno);
    // The register kind by the flag rule, "V" sales or "A" purchases; empty for any other value. The
    // progressives of the header's collections go under it, the plain letter.
    static QString TipoRegDi(const QString &tipoReg);
    // In SQL, by the flag rule (DbDialetto::IndicatoreFuori, row by row): the headers not closed, that is
    // open or with a settled flag no rule reads, which every selection of open headers takes so as to name
    // them; the headers not open (closed, or unreadable), for the take-back of expiries; the headers whose
    // settled flag, side and register kind all read.
    static QString SqlNonChiusa(const QString &saldato);
    static QString SqlNonAperta(const QString &saldato);
    static QString SqlLeggibile(const QString &saldato, const QString &segno, const QString &tipoReg);
    // The headers whose register kind reads, and those of purchases, by the same rule; the kind as it
    // reads (upper case, blanks around it gone) to join the book of its kind by.
    static QString SqlTipoRegLeggibile(const QString &tipoReg);
    static QString SqlAcquisti(const QString &tipoReg);
    static QString SqlTipoReg(const QString &tipoReg);

    // The allocation rows of a header (tabella: MovPnCassaIncDet or its twin) that stand twice: the
    // program writes one share of a VAT code per collection or payment row and period, and one per
    // code at the one-year date, so a second one would count that VAT twice (and leave nothing to fall
    // due). The words that name them, empty when none: "la quota del codice IVA "22" della
    // registrazione 2024 5 riga 2 nel periodo 5/2024 è registrata 2 volte". Failures raise ErroreIva.
    static QString QuoteDoppie(DbIva::Istruzioni &ist, const QString &tabella, qint32 identif);
    // The key of one share: the header, the VAT code, the period it falls due in and the collecting
    // row (the header's own registration and row 0 for the share made due at the one-year date).
    static const QString &ChiaveQuota();
    // The first header of the table given (in the order of its key) whose allocation rows stand
    // twice; nullopt when none.
    static std::optional<qint32> ConQuoteDoppie(DbIva::Istruzioni &ist, const QString &tabella);

    // The allocation rows of a header (tabella: MovPnCassaIncDet or its twin) whose VAT code, period or
    // amounts, which the engine writes on every row (ElencoValori), do not read: a share read as 0 would
    // leave the VAT it collected to fall due again, one read as no period would fall out of the lists.
    // The words that name them, empty when none: "la quota del codice IVA "22" della registrazione
    // 2024 5 riga 2 nel periodo 5/2024: l'importo Imposta '' non è un numero". Failures raise ErroreIva.
    static QString QuoteIllegibili(DbIva::Istruzioni &ist, DbDialetto::Motore m, const QString &tabella,
                                   qint32 identif);
    // The words that name the one-year date (DataSaldo) of a header of the table given, as stored: "la
    // data DataSaldo è vuota" (Null), "la data DataSaldo 'x' non è una data". Failures raise ErroreIva.
    static QString DataSaldoNonLeggibile(DbIva::Istruzioni &ist, const QString &tabella, qint32 identif);
    // In SQL: the allocation row of the alias holds such a value.
    static QString SqlQuotaIllegibile(DbDialetto::Motore m, const QString &alias);
    // The words of both faults of a header's shares (QuoteDoppie, then QuoteIllegibili), empty when none.
    static QString QuoteDaNominare(DbIva::Istruzioni &ist, DbDialetto::Motore m, const QString &tabella,
                                   qint32 identif);
    // The first header of the table given (in the order of its key) with an allocation row that does not
    // read; nullopt when none.
    static std::optional<qint32> ConQuoteIllegibili(DbIva::Istruzioni &ist, DbDialetto::Motore m,
                                                    const QString &tabella);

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
