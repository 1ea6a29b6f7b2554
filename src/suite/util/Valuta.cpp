/*
 * Works on amounts held as whole counts of ten-thousandths, so 1.25 is 12500. Doubles, factors and
 * integer divisors go through arrotondaLd, which rounds a long double and checks its range;
 * proporzione stays on 128-bit integers through DividiArrotonda. Rounding to decimals becomes
 * rounding to a step, and the text output rounds that way before it splits the digits. A failed
 * computation throws an ErroreValuta, while unreadable text gives nullopt.
 */
#include "Valuta.h"

#include "UtilComuni.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

qint64 arrotondaLd(long double x)
{
    // Half away from zero; a tiny epsilon absorbs binary noise such as 0.145 -> 0.14499999.
    const long double eps = 1e-9L;
    const long double r = x < 0 ? -std::floor(-x + 0.5L + eps) : std::floor(x + 0.5L + eps);
    // 2^63 is exact in long double; a value outside the 64-bit range has no Valuta.
    constexpr long double limite = 9223372036854775808.0L;
    // Written as a negation so that a NaN, for which both comparisons are false, throws too. The
    // upper bound is excluded because the largest qint64 is 2^63 - 1; the test must precede the
    // cast, which is undefined outside the range.
    if (!(r >= -limite && r < limite))
        throw SuperamentoValuta();
    return static_cast<qint64>(r);
}

qint64 potenza10(int n)
{
    // The product is not checked for overflow: callers clamp the decimals to 0..4, so n stays in
    // 0..4 and the result in 1..10000.
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

ErroreValuta::ErroreValuta(int numero, const char *testo) : std::runtime_error(testo), m_numero(numero)
{
}

SuperamentoValuta::SuperamentoValuta()
    : ErroreValuta(UtilComuni::ErrOverflow, "Importo oltre i limiti di calcolo: elaborazione interrotta")
{
}

DivisioneValutaPerZero::DivisioneValutaPerZero()
    : ErroreValuta(UtilComuni::ErrDivisionePerZero,
                   "Divisione per zero nel calcolo di un importo: elaborazione interrotta")
{
}

// A value that is no number has no figure either: it takes the overflow's number, the one a
// conversion to currency gives for it.
ValutaNonNumerica::ValutaNonNumerica()
    : ErroreValuta(
          UtilComuni::ErrOverflow,
          "Valore non numerico (indefinito o infinito) nel calcolo di un importo: elaborazione interrotta")
{
}

qint64 DividiArrotonda(__int128 num, __int128 den)
{
    if (den == 0)
        throw DivisioneValutaPerZero();
    // With the sign moved to num, the remainder test below compares magnitudes: 5 / -2 becomes -5
    // / 2, then q = 2, remainder 1, 1 * 2 >= 2, so 3 and finally -3.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const bool negativo = num < 0;
    const __int128 a = negativo ? -num : num;
    __int128 q = a / den;
    if ((a % den) * 2 >= den)
        ++q;
    const __int128 r = negativo ? -q : q;
    if (r < std::numeric_limits<qint64>::min() || r > std::numeric_limits<qint64>::max())
        throw SuperamentoValuta();
    return static_cast<qint64>(r);
}

Valuta Valuta::proporzione(Valuta importo, Valuta parte, Valuta totale, int decimali)
{
    // Dividing by totale × passo counts whole steps at once, so there is a single rounding. 100 ×
    // 1 / 3 to 2 decimals: 1000000 * 10000 / (30000 * 100) gives 3333 steps of 100, that is 33.33.
    // A totale of 0 throws in DividiArrotonda.
    const qint64 passo = potenza10(4 - std::clamp(decimali, 0, 4));
    return Valuta(Prodotto(DividiArrotonda(static_cast<__int128>(importo.m_v) * parte.m_v,
                                           static_cast<__int128>(totale.m_v) * passo),
                           passo));
}

Valuta Valuta::daDouble(double valore)
{
    // Tested here because arrotondaLd would report a NaN or an infinity as SuperamentoValuta.
    if (!std::isfinite(valore))
        throw ValutaNonNumerica();
    return Valuta(arrotondaLd(static_cast<long double>(valore) * Scala));
}

std::optional<Valuta> Valuta::daTesto(QStringView testo)
{
    QStringView t = testo.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool negativo = false;
    if (t.front() == u'-' || t.front() == u'+') {
        negativo = t.front() == u'-';
        t = t.mid(1);
    }
    qint64 intero = 0;
    qint64 frazione = 0;
    int cifreFrazione = 0;
    bool inFrazione = false;
    bool cifre = false;
    bool arrotondaSu = false;
    for (QChar c : t) {
        // Point and comma are the same separator and a second one refuses the text: "1.234,56"
        // gives nullopt, "1.234" is one and 234 thousandths.
        if (c == u'.' || c == u',') {
            if (inFrazione)
                return std::nullopt;
            inFrazione = true;
            continue;
        }
        if (!c.isDigit())
            return std::nullopt;
        cifre = true;
        const int d = c.digitValue();
        if (!inFrazione) {
            // Refuses before the multiplication, so that neither intero * 10 + d nor the later
            // intero * Scala plus fraction can overflow.
            if (intero > (std::numeric_limits<qint64>::max() / Scala - 9) / 10)
                return std::nullopt;
            intero = intero * 10 + d;
        } else if (cifreFrazione < 4) {
            frazione = frazione * 10 + d;
            ++cifreFrazione;
        } else if (cifreFrazione == 4) {
            // The fifth decimal alone decides the rounding: 1.23455 becomes 1.2346, 1.234549
            // becomes 1.2345. Later characters are still checked to be digits.
            arrotondaSu = d >= 5;
            ++cifreFrazione;
        }
    }
    if (!cifre)
        return std::nullopt;
    // Scales a short fraction to ten-thousandths: "0.5" has frazione 5, which becomes 5000. The
    // count reaches 5 once a rounding digit was read, hence the min.
    for (int i = std::min(cifreFrazione, 4); i < 4; ++i)
        frazione *= 10;
    // The rounding unit may carry into the integer part: "0.99995" gives 9999 + 1 = 10000, that is
    // 1. The sign comes last, so halves move away from zero.
    qint64 v = intero * Scala + frazione + (arrotondaSu ? 1 : 0);
    return Valuta(negativo ? -v : v);
}

QString Valuta::aTesto() const
{
    QString s = aTesto(4);
    // Stops at the point, so zeros of the integer part stay: "100.0000" becomes "100." and then
    // "100".
    while (s.endsWith(u'0') && s.contains(u'.'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QString Valuta::aTesto(int decimali) const
{
    decimali = std::clamp(decimali, 0, 4);
    // Rounded before splitting, so that a carry reaches the integer part and the sign is that of
    // the rounded value: -0.004 with 2 decimals gives "0.00", without a minus.
    const Valuta r = arrotonda(decimali, 'A');
    const qint64 a = r.m_v < 0 ? -r.m_v : r.m_v;
    QString s = QString::number(a / Scala);
    if (decimali > 0) {
        const qint64 fr = (a % Scala) / potenza10(4 - decimali);
        // The padding restores leading zeros of the fraction: 1.05 with 2 decimals has fr = 5,
        // written "05".
        s += u'.' + QString::number(fr).rightJustified(decimali, u'0');
    }
    if (r.m_v < 0)
        s.prepend(u'-');
    return s;
}

Valuta Valuta::arrotonda(int decimali, char modo) const
{
    return arrotondaPasso(potenza10(4 - std::clamp(decimali, 0, 4)), modo);
}

Valuta Valuta::arrotondaPasso(qint64 passo, char modo) const
{
    if (passo <= 1)
        return *this;
    const bool negativo = m_v < 0;
    const qint64 a = assoluto().m_v;
    qint64 q = a / passo;
    const qint64 resto = a % passo;
    switch (modo) {
    case 'T':
        break;
    case 'S':
        // q counts steps of the magnitude, so adding one moves away from zero. Upwards that is
        // right for positive amounts only; a negative one is already rounded up by the truncation.
        // Case 'I' mirrors this.
        if (resto != 0 && !negativo)
            ++q;
        break;
    case 'I':
        if (resto != 0 && negativo)
            ++q;
        break;
    default: // 'A': a remainder of half the step or more rounds up in magnitude
        // Same as resto * 2 >= passo, without a doubling that could overflow on a huge step.
        if (resto >= passo - resto)
            ++q;
        break;
    }
    const qint64 v = Prodotto(q, passo);
    return Valuta(negativo ? -v : v);
}

Valuta Valuta::per(double fattore) const
{
    if (!std::isfinite(fattore))
        throw ValutaNonNumerica();
    // Scales the raw count, so the result is already in ten-thousandths and is rounded once.
    return Valuta(arrotondaLd(static_cast<long double>(m_v) * static_cast<long double>(fattore)));
}

Valuta Valuta::diviso(qint64 n) const
{
    if (n == 0)
        throw DivisioneValutaPerZero();
    return Valuta(arrotondaLd(static_cast<long double>(m_v) / static_cast<long double>(n)));
}
