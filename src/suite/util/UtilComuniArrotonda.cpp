/*
 * Rounds to multiples of a step times a power of ten, and picks the smallest or largest Variant of
 * a list. Doubles are rounded on their decimal digits, Valuta on its whole count of
 * ten-thousandths; the Variant form chooses between the two by the value's type and the step.
 * Minimo and Massimo share confronta, which compares through Valuta when both sides fit it exactly
 * and through double otherwise.
 */
#include "UtilComuni.h"
#include "UtilComuniInterno.h"

#include <cmath>
#include <limits>

namespace UtilComuni
{

using namespace Interno;

namespace
{

double daDecimale(const Decimale &d)
{
    return testoDecimale(d).toDouble();
}

// Exponents beyond these hold no digit of a double or of Valuta.
constexpr int PotenzaMassima = 40;

// Doubles and texts stay out: they can carry more than four decimals or exceed the range of
// Valuta.
bool valutaComparabile(const Variant &v)
{
    switch (v.tipo()) {
    case Variant::Tipo::Valuta:
    case Variant::Tipo::Integer:
    case Variant::Tipo::Long:
        return true;
    default:
        return false;
    }
}

// -1, 0, 1 comparing two values as numbers; Valuta and integers exactly.
int confronta(const Variant &a, const Variant &b)
{
    if (valutaComparabile(a) && valutaComparabile(b)) {
        const Valuta x = AValuta(a);
        const Valuta y = AValuta(b);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    const double x = ADouble(a);
    const double y = ADouble(b);
    return x < y ? -1 : (y < x ? 1 : 0);
}

} // namespace

double Arrotonda(double valore, char modo, double passo, int potenza)
{
    if (!std::isfinite(valore))
        return 0.0;
    potenza = std::clamp(potenza, -PotenzaMassima, PotenzaMassima);
    if (passo == 1.0 || !std::isfinite(passo) || passo <= 0.0)
        return daDecimale(arrotondaDecimale(decimaleDa(valore), potenza, modo));
    // Another step: count the steps on the digits of the quotient, then clean the product.
    const double unita = passo * std::pow(10.0, potenza);
    // With 7.3, passo 5 and potenza -1 the unit is 0.5: 14.6 steps become 15 in mode 'A', and the
    // result is 7.5.
    const double passi = daDecimale(arrotondaDecimale(decimaleDa(valore / unita), 0, modo));
    return daDecimale(decimaleDa(passi * unita));
}

Valuta Arrotonda(Valuta valore, char modo, qint64 passo, int potenza)
{
    if (passo <= 0)
        passo = 1;
    // The step in ten-thousandths: passo x 10^(potenza + 4).
    int esponente = std::clamp(potenza, -PotenzaMassima, PotenzaMassima) + 4;
    // A negative exponent is used up by dividing the step: passo 50 with potenza -5 leaves 5
    // ten-thousandths.
    while (esponente < 0) {
        if (passo % 10 != 0)
            return valore; // finer than a ten-thousandth: Valuta is already there
        passo /= 10;
        ++esponente;
    }
    qint64 grezzo = passo;
    for (; esponente > 0; --esponente) {
        // A step too large for 64 bits stays at the largest one instead of wrapping round.
        if (__builtin_mul_overflow(grezzo, qint64(10), &grezzo)) {
            grezzo = std::numeric_limits<qint64>::max();
            break;
        }
    }
    return valore.arrotondaPasso(grezzo, modo);
}

Variant Arrotonda(const Variant &valore, char modo, double passo, int potenza)
{
    // Only whole steps below 9.0e18 survive the cast to qint64; with another step even a Valuta is
    // rounded, and returned, as a double.
    if (valore.tipo() == Variant::Tipo::Valuta && passo >= 1.0 && passo < 9.0e18 &&
        std::trunc(passo) == passo)
        return Variant(Arrotonda(valore.toValuta(), modo, static_cast<qint64>(passo), potenza));
    return Variant(Arrotonda(ADouble(valore), modo, passo, potenza));
}

Variant Minimo(const QList<Variant> &valori)
{
    Variant r;
    // The first element is taken without comparing, because the empty r would count as 0 and beat
    // positive values.
    for (qsizetype i = 0; i < valori.size(); ++i)
        if (i == 0 || confronta(valori.at(i), r) < 0)
            r = valori.at(i);
    return r;
}

Variant Massimo(const QList<Variant> &valori)
{
    Variant r;
    for (qsizetype i = 0; i < valori.size(); ++i)
        if (i == 0 || confronta(valori.at(i), r) > 0)
            r = valori.at(i);
    return r;
}

} // namespace UtilComuni
