#pragma once

#include <QString>
#include <stdexcept>

// A failure of the e-mail preparation with its number (-123: data missing).
class ErroreEmail : public std::runtime_error
{
public:
    static constexpr int DatiMancanti = -123;

    ErroreEmail(int piNumero, const QString &psDescrizione)
        : std::runtime_error(psDescrizione.toStdString()), m_numero(piNumero)
    {
    }
    int numero() const { return m_numero; }
    QString descrizione() const { return QString::fromStdString(what()); }

private:
    int m_numero;
};
