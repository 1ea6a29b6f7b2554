#pragma once

#include "ErroreIva.h"
#include "RigaSelIva.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <utility>

class DbConnessioni;

// The part of a VAT line's key that depends on its VAT book: the book's activity, the
// activity's settlement kind and plafond flag, and the settlement periods. Book and yearly VAT
// data lookups are cached for the run, since neither changes while it runs. A book without an
// activity, or an activity without IvaRiep data for the year, keeps the settlement data read
// last in the run (quarterly before any was read). Lookup failures raise ErroreIva.
class ChiaveLinea
{
public:
    ChiaveLinea(DbConnessioni &dbc, const QString &conn, const QSqlDatabase &db);

    // A line of an update's selection: the book is looked up when it changes, the settlement
    // data when the activity changes, then the periods of registration and document follow.
    void Aggiorna(const RigaSelIva &r);

    // Settlement period of a date for a VAT book in a VAT year: the book's activity in that year,
    // then the activity's settlement kind of that same year (re-read whenever year or activity
    // change), then the month or its quarter.
    qint16 PeriodoLiq(qint16 annoIva, const QString &tipoReg, const QString &pref, const QDate &data);

    // Settlement period of a month: the month itself when monthly, else its quarter.
    static qint16 Periodo(int mese, bool mensile);
    // The book's activity in the year and the two after, "" when none; raises ErroreIva.
    static QString CercaAttivita(const QSqlDatabase &db, qint16 anno, const QString &tipoReg,
                                 const QString &pref);
    // A failed search of a book, with the text that names the search as its detail.
    static ErroreIva ErroreRicercaLibro(const ErroreIva &e);

    QString attivita;
    QString tipoLiq;
    QString plafond;
    qint16 periodoReg = 0;
    qint16 periodoDoc = 0;

private:
    QString Attivita(qint16 anno, const QString &tipoReg, const QString &pref);
    void LeggiIvaRiep(qint16 anno, const QString &attivita);

    DbConnessioni &m_dbc;
    QString m_conn;
    QSqlDatabase m_db;
    bool m_libroLetto = false;
    qint16 m_libroAnno = 0;
    QString m_libroTipo, m_libroPref;
    QHash<QString, QString> m_libri;
    QHash<QString, std::optional<std::pair<QString, QString>>> m_riep;
};
