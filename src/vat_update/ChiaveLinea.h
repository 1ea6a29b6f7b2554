#pragma once

#include "ErroreIva.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <utility>

class DbConnessioni;

// The settlement period of a date for a VAT book, for the cash-basis engine's collections and expiries:
// the book's activity in the year (or the two after), then the activity's settlement kind of that year.
// Book and yearly VAT data lookups are cached for the run, since neither changes while it runs. An
// activity without IvaRiep data for the year keeps the settlement kind read last (quarterly before any
// was read). Lookup failures, and a kind that is neither "M" nor "T", raise ErroreIva.
class ChiaveLinea
{
public:
    ChiaveLinea(DbConnessioni &dbc, const QString &conn, const QSqlDatabase &db);

    // Settlement period of a date for a VAT book in a VAT year: the book's activity in that year,
    // then the activity's settlement kind of that same year (re-read whenever year or activity
    // change), then the month or its quarter.
    qint16 PeriodoLiq(qint16 annoIva, const QString &tipoReg, const QString &pref, const QDate &data);

    // The book's activity in the year and the two after, "" when none; raises ErroreIva.
    static QString CercaAttivita(const QSqlDatabase &db, qint16 anno, const QString &tipoReg,
                                 const QString &pref);
    // A failed search of a book, with the text that names the search as its detail.
    static ErroreIva ErroreRicercaLibro(const ErroreIva &e);

    QString attivita;
    QString tipoLiq; // "M" or "T" (DatiInizialiIva::LeggiTipoLiq)
    QString plafond;

private:
    QString Attivita(qint16 anno, const QString &tipoReg, const QString &pref);
    void LeggiIvaRiep(qint16 anno, const QString &attivita);

    DbConnessioni &m_dbc;
    QString m_conn;
    QSqlDatabase m_db;
    QHash<QString, QString> m_libri;
    QHash<QString, std::optional<std::pair<QString, QString>>> m_riep;
};
