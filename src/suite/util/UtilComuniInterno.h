#pragma once

// Helpers shared by the UtilComuni sources; not part of the library's interface.

#include "Valuta.h"

#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>

namespace UtilComuni::Interno
{

// A decimal number: (negativo ? -1 : 1) x cifre x 10^esponente, cifre without leading zeros
// ("0" for zero). Lets rounding and formatting work on the digits a user sees, not on binary noise.
struct Decimale {
    bool negativo = false;
    QString cifre = QStringLiteral("0");
    int esponente = 0;

    bool eZero() const { return cifre == u"0"; }
};

// A double through its 15 significant digits (the digits a double reliably holds).
Decimale decimaleDa(double valore);
Decimale decimaleDa(Valuta valore);
Decimale decimaleDa(qint64 valore);

// The decimal of a canonical text ("-1234.56", as numeroCanonico gives).
Decimale decimaleDaCanonico(const QString &canonico);

// Rounded to a multiple of 10^esponente; modes as UtilComuni::Arrotonda. The result has
// exactly that esponente (cifre may be "0").
Decimale arrotondaDecimale(const Decimale &d, int esponente, char modo);

// "-1234.56" style text of the decimal (no exponent, no grouping); "0" for zero.
QString testoDecimale(const Decimale &d);

// Reads a number written by a person or a program: an optional sign, digits, "." and ","
// as decimal point or thousands grouping (see UtilComuni.h), blanks around it. Returns the
// canonical form "-1234.56" ('.' decimal point, no grouping) or nothing when it is not a number.
std::optional<QString> numeroCanonico(QStringView testo);

// Reads a date written as "d/m/y" (with "/", "-" or "."), or ISO "yyyy-mm-dd" with an optional
// time after "T" or a blank. Nothing when it is not a valid date.
std::optional<QDate> dataDaTesto(QStringView testo);

// The suite's serial dates: days from 30/12/1899.
QDate dataDaSeriale(qint64 giorni);
qint64 serialeDaData(const QDate &data);

} // namespace UtilComuni::Interno
