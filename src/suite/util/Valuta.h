#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>
#include <stdexcept>

// An amount computation that has no figure to go on with: the computation stops instead of going
// on with a wrong one. Each computation's entry catches this base, shows or returns its number and
// text and writes nothing.
class ErroreValuta : public std::runtime_error
{
public:
    // The error number shown with the text (6 overflow, 11 division by zero).
    int numero() const { return m_numero; }

protected:
    ErroreValuta(int numero, const char *testo);

private:
    int m_numero;
};

// A result a Valuta cannot hold (beyond about ±922 thousand billion), instead of a wrapped figure.
class SuperamentoValuta : public ErroreValuta
{
public:
    SuperamentoValuta();
};

// A division of an amount by zero, instead of a quotient of 0.
class DivisioneValutaPerZero : public ErroreValuta
{
public:
    DivisioneValutaPerZero();
};

// A NaN or an infinity where an amount or a factor of one is expected, instead of 0.
class ValutaNonNumerica : public ErroreValuta
{
public:
    ValutaNonNumerica();
};

// Money as a 64-bit count of ten-thousandths (the Currency of the database).
// Never accumulate money in double: convert once, at the edge, with daDouble.
class Valuta
{
public:
    static constexpr qint64 Scala = 10000;

    constexpr Valuta() = default;

    static constexpr Valuta daGrezzo(qint64 decimillesimi) { return Valuta(decimillesimi); }
    static constexpr Valuta daUnita(qint64 unita) { return Valuta(Prodotto(unita, Scala)); }
    // Rounds halves away from zero at the fourth decimal, as the database does. NaN and
    // infinities throw ValutaNonNumerica.
    static Valuta daDouble(double valore);
    // Parses "1234.56", "-0.5", "1234,56" (no thousands separators). Locale-independent.
    static std::optional<Valuta> daTesto(QStringView testo);

    constexpr qint64 grezzo() const { return m_v; }
    double aDouble() const { return static_cast<double>(m_v) / Scala; }
    // Locale-independent text with '.' and the minimum of decimals ("12.5", "-3", "0.0001").
    QString aTesto() const;
    // Fixed decimals (0..4), '.' separator, no grouping: "1234.50".
    QString aTesto(int decimali) const;

    constexpr bool eZero() const { return m_v == 0; }
    constexpr Valuta assoluto() const { return m_v < 0 ? -*this : *this; }

    // Rounds to the given decimals (0..4). Mode 'A' halves away from zero (the cent rule),
    // 'T' truncates towards zero, 'S' rounds upwards (towards +infinity), 'I' downwards
    // (towards -infinity), as the VAT arithmetic uses them: "S" for a positive amount and "I"
    // for a negative one both move away from zero.
    Valuta arrotonda(int decimali, char modo = 'A') const;
    // The same on a step of any number of ten-thousandths (100: cents; 10000000: thousands).
    Valuta arrotondaPasso(qint64 passo, char modo = 'A') const;

    // The arithmetic below throws SuperamentoValuta when the result does not fit,
    // DivisioneValutaPerZero on a divisor of 0 and ValutaNonNumerica on a factor that is NaN or
    // infinite. Callers for whom a zero divisor is an ordinary case test it first.
    // Product with a ratio (a rate, a share): computed exactly enough in long double and
    // rounded to four decimals at once, half away from zero.
    Valuta per(double fattore) const;
    // Integer product and quotient (quotient rounded half away from zero at the fourth decimal).
    constexpr Valuta per(qint64 n) const { return Valuta(Prodotto(m_v, n)); }
    Valuta diviso(qint64 n) const;
    // importo × parte / totale rounded once to the decimals (0..4), halves away from zero (the
    // cent rule), worked exactly on the ten-thousandths.
    static Valuta proporzione(Valuta importo, Valuta parte, Valuta totale, int decimali);

    constexpr Valuta operator-() const { return Valuta(Differenza(0, m_v)); }
    constexpr Valuta operator+(Valuta o) const { return Valuta(Somma(m_v, o.m_v)); }
    constexpr Valuta operator-(Valuta o) const { return Valuta(Differenza(m_v, o.m_v)); }
    constexpr Valuta &operator+=(Valuta o)
    {
        m_v = Somma(m_v, o.m_v);
        return *this;
    }
    constexpr Valuta &operator-=(Valuta o)
    {
        m_v = Differenza(m_v, o.m_v);
        return *this;
    }
    constexpr auto operator<=>(const Valuta &) const = default;

private:
    constexpr explicit Valuta(qint64 v) : m_v(v) {}
    // Checked 64-bit arithmetic: an overflow is an error, never a wrap.
    static constexpr qint64 Somma(qint64 a, qint64 b)
    {
        qint64 r = 0;
        if (__builtin_add_overflow(a, b, &r))
            throw SuperamentoValuta();
        return r;
    }
    static constexpr qint64 Differenza(qint64 a, qint64 b)
    {
        qint64 r = 0;
        if (__builtin_sub_overflow(a, b, &r))
            throw SuperamentoValuta();
        return r;
    }
    static constexpr qint64 Prodotto(qint64 a, qint64 b)
    {
        qint64 r = 0;
        if (__builtin_mul_overflow(a, b, &r))
            throw SuperamentoValuta();
        return r;
    }
    qint64 m_v = 0;
};

// num / den rounded to an integer, halves away from zero, on exact integers; a den of 0 throws
// DivisioneValutaPerZero, a quotient beyond 64 bits SuperamentoValuta.
qint64 DividiArrotonda(__int128 num, __int128 den);
