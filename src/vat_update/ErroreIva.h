#pragma once

#include <QSqlQuery>
#include <QString>
#include <exception>

// A failure inside the VAT update: carried up to the run, which rolls back and turns it
// into its error text. Never shown to the user from inside the engine.
class ErroreIva : public std::exception
{
public:
    ErroreIva(int numero, QString descrizione, QString dettaglio = {})
        : m_numero(numero), m_descrizione(std::move(descrizione)), m_dettaglio(std::move(dettaglio))
    {
    }

    // The failure of a statement: the driver's own code when it is a number, else 0, and its text;
    // on an SQLite file another terminal is writing, the message the user is given for it, whole
    // (InUso).
    static ErroreIva DaSql(const QSqlQuery &q, const QString &contesto = {});

    int numero() const { return m_numero; }
    const QString &descrizione() const { return m_descrizione; }
    // A further line for the error text (empty when there is none).
    const QString &dettaglio() const { return m_dettaglio; }
    const char *what() const noexcept override { return "ErroreIva"; }
    // The company file is locked by another terminal writing it: the description is the whole
    // text for the user, and the run stops, since every statement after it would wait and fail too.
    bool InUso() const { return m_inUso; }

private:
    int m_numero;
    QString m_descrizione;
    QString m_dettaglio;
    bool m_inUso = false;
};
