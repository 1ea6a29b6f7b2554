#pragma once

#include <QSqlQuery>
#include <QString>
#include <exception>

// A failure inside the VAT update: carried up to the run, which rolls back and turns it
// into its error text. Never shown to the user from inside the engine.
class ErroreIva : public std::exception
{
public:
    // A description that is the busy company file's message (DbConnessioni::MsgInUso, as a
    // transaction that could not begin gives it) makes the error InUso.
    ErroreIva(int numero, QString descrizione, QString dettaglio = {});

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
    // The same error with a further line for the error text.
    ErroreIva ConDettaglio(QString dettaglio) const;

    // The standard error text (Messaggi::TestoErrore): "Errore(" N "): " and the description; the
    // description alone for an error without a number and for the busy company file.
    QString TestoStandard() const;
    // The error line of a step (Messaggi::ErroreDelPasso): frase, ": errore ", N, a blank and the
    // description; frase, ": " and the description without a number; the busy company file alone.
    QString DelPasso(const QString &frase) const;

private:
    int m_numero;
    QString m_descrizione;
    QString m_dettaglio;
    bool m_inUso = false;
};
