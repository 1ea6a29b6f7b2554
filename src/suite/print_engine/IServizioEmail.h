#pragma once

#include <QString>

class OpzSta;

// Sends a finished PDF by e-mail with the data the options carry (named values
// "EmailTo", "EmailOggetto", "EmailTesto", "EmailServerSMTP", "EmailLogin", ...).
class IServizioEmail
{
public:
    virtual ~IServizioEmail() = default;
    // Empty text on success, else the error.
    virtual QString InviaPdf(const QString &psFile, const OpzSta &pgOpzSta) = 0;
};
