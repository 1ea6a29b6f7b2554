#pragma once

#include <QString>
#include <stdexcept>

// An error raised by the frame's routines to their caller's trap, with the normalised number
// and the description the error texts show.
class ErroreProgramma : public std::runtime_error
{
public:
    ErroreProgramma(int numero, const QString &descrizione, const QString &sorgente = {})
        : std::runtime_error(descrizione.toStdString()), m_numero(numero), m_descrizione(descrizione),
          m_sorgente(sorgente)
    {
    }

    int numero() const { return m_numero; }
    const QString &descrizione() const { return m_descrizione; }
    const QString &sorgente() const { return m_sorgente; }

private:
    int m_numero;
    QString m_descrizione;
    QString m_sorgente;
};
