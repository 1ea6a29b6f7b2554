#pragma once

#include "DbDialetto.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The VAT-updated documents ("A") that no final print of their register took though their
// registration date falls in a period the register already printed: on or before the protocol date
// of the last document printed on the book (LibriIva.DataUltDocStam), or on a receipts book up to the
// last day already on its final register when that is later: a receipts book may be printed without
// protocol numbers, which leaves its counters as they were. A final print takes the
// documents of its own range only, so the prints of later periods never take them: the user prints
// them with a final print of their period. The VAT update that marks them and the final prints of
// the book name them.
namespace PeriodiStampati
{

// " AND ..." leaving out the causals a register does not print: for sales those of kind "IS" and
// the retail invoices, for purchases those of kind "PS", their flags read as the decision reads
// them (an unset flag is not "S").
QString CausaliDelRegistro(const QString &tipoRegistro);

// A book of the year with such documents: "Reg.Nr. 5 Anno 2024, protocollo A/2, registrata il
// 04/01/2024" each, by protocol.
struct Libro {
    QString tipoReg;
    QString pref;
    // The last day of the printed period: the last protocol's date (DataUltDocStam); for a receipts
    // book the latest registration date of its documents of the year in state "S" when later
    // (perProtocollo false).
    QDate fine;
    bool perProtocollo = true;
    QStringList documenti;
};

// Those registered from dal to al in the books of the year anno (every book, or the one of tipoReg
// and pref when tipoReg is given), each book's search ending at the end of its printed period; a book
// without one (none printed yet) has none. A book takes its documents by kind, prefix and date, of
// any year: an invalid dal leaves the search open before al (the years before too). Only documents with VAT
// lines and of the causals their register prints. Raises ErroreIva.
QList<Libro> Cerca(const QSqlDatabase &db, DbDialetto::Motore motore, qint16 anno, const QDate &dal,
                   const QDate &al, const QString &tipoReg = {}, const QString &pref = {});

// "registro degli acquisti \"A\"": a book by its kind and prefix.
QString NomeRegistro(const QString &tipoReg, const QString &pref);

// The end message of a VAT update that leaves such documents (empty without them).
QString MsgAggiornamento(const QList<Libro> &libri);

// The end message of a real run of an update over da to a (the ordinary VAT update, the cash-basis
// one): the documents Cerca finds in each year of the range, in every book. Raises ErroreIva.
QString AvvisoAggiornamento(const QSqlDatabase &db, DbDialetto::Motore motore, const QDate &da,
                            const QDate &a);

} // namespace PeriodiStampati
