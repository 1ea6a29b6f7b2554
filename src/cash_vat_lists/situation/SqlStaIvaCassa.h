#pragma once

#include "DbDialetto.h"
#include "Variant.h"

#include <QList>
#include <QString>
#include <QStringList>

// The statement of the situation of the cash-basis invoices: one row per invoice header with
// its account, its VAT rows' sums, what was collected or paid on it (at year end only in the
// periods up to the year), what was collected in the year on invoices of earlier years and
// the VAT year of its latest variation note. The real register without working copies and the
// working twins are read together (a UNION), purchases (supplier accounts, kind "2") before
// sales (customer accounts, kind "3"), in the SQL that SQLite and the servers both run.
class SqlStaIvaCassa
{
public:
    // The statement and its positional parameters (the activity and the one-year date limit,
    // once per half).
    struct Istruzione {
        QString testo;
        QList<Variant> parametri;
    };

    // Aliases of the account's kind and name in the result.
    static const QString ColTipoConto, ColDescrConto;

    bool obFineAnno = false; // situation at 31/12 of oiAnno: sums stop at that year
    qint16 oiAnno = 0;
    QString osAttivita;      // filters when mbMultiAtt
    bool obAnniPrec = false; // also the previous year's invoices collected or fallen due in the year
    bool obScaduti = false;  // only the previous year's invoices whose VAT fell due by the term
    bool obAcquisti = true;
    bool obVendite = true;
    QString osDataSaldo;     // "dd/mm/yyyy": only headers whose one-year date is on or before it
    int oiOrdinamento = 1;   // 0 by document, any other value by account name
    bool mbMultiAtt = false; // the company keeps several VAT activities
    DbDialetto::Motore motore = DbDialetto::Motore::SQLite;

    // The SELECT of one set of cash-basis tables: header, collections, VAT rows, allocation;
    // pbAttuale for the real tables, whose headers with a working copy are left to the twins.
    Istruzione SqlBase(const QString &psNomeTabTes, const QString &psNomeTabInc, const QString &psNomeTabDet,
                       const QString &psNomeTabIncDet, bool pbAttuale) const;
    // The whole statement: the real half, the working half, the order.
    Istruzione ComponiSql() const;
    // The headers of one set of tables the statement reads, for the check of the rows it looks up
    // (MancantiCassa): the join of the real headers to their working copies (da, empty for the twins)
    // and the statement's conditions but those on the looked-up rows (the book's activity, the
    // account's kind), which that check cannot read without them.
    Istruzione TestateLette(const QString &psNomeTabTes, const QString &psNomeTabInc, bool pbAttuale,
                            QString &da) const;

private:
    QStringList Condizioni(const QString &tes, const QString &inc, bool pbAttuale, bool pbRicerca,
                           QList<Variant> &parametri) const;
    QString Anno(const QString &data) const;
    QString AnnoIvaNota() const;
    QString NoteVariazione(const QString &tes, const QString &cosa, const QString &condizione) const;
    QString SommaIncassi(const QString &tes, const QString &inc, const QString &incDet,
                         const QString &colonna, const QString &condizione) const;
};
