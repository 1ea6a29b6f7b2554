#pragma once

#include <QSqlError>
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

    // A database failure: the driver's own code when it is a number, else 0.
    static ErroreIva DaSql(const QSqlError &errore, const QString &contesto = {});

    int numero() const { return m_numero; }
    const QString &descrizione() const { return m_descrizione; }
    // A further line for the error text (empty when there is none).
    const QString &dettaglio() const { return m_dettaglio; }
    const char *what() const noexcept override { return "ErroreIva"; }

private:
    int m_numero;
    QString m_descrizione;
    QString m_dettaglio;
};
