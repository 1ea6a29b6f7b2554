#include "UtilComuni.h"
#include "UtilComuniInterno.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace UtilComuni
{

using namespace Interno;

namespace
{

[[noreturn]] void nonNumero(const Variant &valore)
{
    throw ErroreConversione(ErrTipoNonCorrispondente,
                            QStringLiteral("Tipo non corrispondente: \"%1\"").arg(valore.toString()));
}

[[noreturn]] void fuoriLimite()
{
    throw ErroreConversione(ErrOverflow, QStringLiteral("Overflow"));
}

// Half to even, exactly, on a count of ten-thousandths.
qint64 interoDaValuta(Valuta v)
{
    // 2.5 is 25000: the quotient 2 is even, so the tie stays at 2. For -3.5 the quotient -3 is odd
    // and becomes -4. The direction comes from g, because the quotient of -0.7 is 0 and has lost
    // the sign.
    const qint64 g = v.grezzo();
    qint64 q = g / Valuta::Scala;
    const qint64 r = g % Valuta::Scala;
    const qint64 meta = Valuta::Scala / 2;
    const qint64 ar = r < 0 ? -r : r;
    if (ar > meta || (ar == meta && q % 2 != 0))
        q += g < 0 ? -1 : 1;
    return q;
}

// The result may be infinite, for instance from a text with a huge number: each caller tests for
// that and applies its own limit.
double numeroDouble(const Variant &valore, bool tollerante)
{
    switch (valore.tipo()) {
    case Variant::Tipo::Empty:
    case Variant::Tipo::Null:
        return 0.0;
    case Variant::Tipo::String: {
        const std::optional<QString> c = numeroCanonico(valore.toString());
        if (!c) {
            if (tollerante)
                return 0.0;
            nonNumero(valore);
        }
        return c->toDouble();
    }
    case Variant::Tipo::Date:
        // A date counts as its serial day number, the same numbering AData reads back.
        return static_cast<double>(serialeDaData(valore.toDate()));
    case Variant::Tipo::Array:
        if (tollerante)
            return 0.0;
        nonNumero(valore);
    default:
        return valore.toDouble();
    }
}

qint64 intero(const Variant &valore, bool tollerante, qint64 minimo, qint64 massimo)
{
    qint64 n = 0;
    switch (valore.tipo()) {
    case Variant::Tipo::Integer:
    case Variant::Tipo::Long:
        n = valore.toLongLong();
        break;
    case Variant::Tipo::Valuta:
        n = interoDaValuta(valore.toValuta());
        break;
    case Variant::Tipo::Boolean:
        // True is -1, as in Visual Basic, not 1.
        n = valore.toBool() ? -1 : 0;
        break;
    default: {
        const double d = numeroDouble(valore, tollerante);
        // This test must come before the cast, since converting a double outside the qint64 range
        // is undefined behaviour.
        if (!std::isfinite(d) || std::fabs(d) > 9.0e18) {
            if (tollerante)
                return 0;
            fuoriLimite();
        }
        n = static_cast<qint64>(std::nearbyint(d)); // the default rounding mode: half to even
        break;
    }
    }
    // A tolerant call answers 0 for a number out of range, not the nearest limit: AInteger of
    // 40000 is 0.
    if (n < minimo || n > massimo) {
        if (tollerante)
            return 0;
        fuoriLimite();
    }
    return n;
}

QString testoNumero(const Decimale &d)
{
    QString t = testoDecimale(d);
    t.replace(u'.', u',');
    return t;
}

} // namespace

qint16 AInteger(const Variant &valore, bool tollerante)
{
    return static_cast<qint16>(
        intero(valore, tollerante, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}

qint32 ALong(const Variant &valore, bool tollerante)
{
    return static_cast<qint32>(
        intero(valore, tollerante, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

double ADouble(const Variant &valore, bool tollerante)
{
    const double d = numeroDouble(valore, tollerante);
    if (!std::isfinite(d)) {
        if (tollerante)
            return 0.0;
        fuoriLimite();
    }
    return d;
}

float ASingle(const Variant &valore, bool tollerante)
{
    const double d = ADouble(valore, tollerante);
    // A finite double can still be too large for a float: 1e39 passes ADouble and is stopped here.
    if (std::fabs(d) > FLT_MAX) {
        if (tollerante)
            return 0.0f;
        fuoriLimite();
    }
    return static_cast<float>(d);
}

Valuta AValuta(const Variant &valore, bool tollerante)
{
    switch (valore.tipo()) {
    case Variant::Tipo::Valuta:
        return valore.toValuta();
    case Variant::Tipo::Integer:
    case Variant::Tipo::Long:
        return Valuta::daUnita(valore.toLongLong());
    case Variant::Tipo::String: {
        // The text goes straight to Valuta without a double in between, so amounts with more than
        // 15 significant digits keep their last decimals.
        const std::optional<QString> c = numeroCanonico(valore.toString());
        if (!c) {
            if (tollerante)
                return Valuta();
            nonNumero(valore);
        }
        const std::optional<Valuta> v = Valuta::daTesto(*c);
        // The text is a number at this point, so a refusal by Valuta is reported as an overflow
        // and not as a type mismatch.
        if (!v) {
            if (tollerante)
                return Valuta();
            fuoriLimite();
        }
        return *v;
    }
    default: {
        const double d = numeroDouble(valore, tollerante);
        // Valuta holds up to about 9.2e14 units.
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e14) {
            if (tollerante)
                return Valuta();
            fuoriLimite();
        }
        return Valuta::daDouble(d);
    }
    }
}

std::optional<Valuta> ImportoCampo(const QString &testo)
{
    // Blank fields are answered before parsing, because numeroCanonico finds no number in them and
    // the field would look wrong instead of zero.
    if (testo.trimmed().isEmpty())
        return Valuta();
    const std::optional<QString> c = numeroCanonico(testo);
    if (!c)
        return std::nullopt;
    const std::optional<Valuta> v = Valuta::daTesto(*c);
    if (!v || *v > ImportoMassimoCampo || *v < -ImportoMassimoCampo)
        return std::nullopt;
    return v;
}

std::optional<double> NumeroTesto(QStringView testo)
{
    const std::optional<QString> c = numeroCanonico(testo);
    if (!c)
        return std::nullopt;
    bool ok = false;
    const double d = c->toDouble(&ok);
    // A well-formed number beyond the range of double gives none here, where ADouble in tolerant
    // form would give 0.
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

QDate AData(const Variant &valore, bool tollerante)
{
    switch (valore.tipo()) {
    case Variant::Tipo::Date: {
        // An invalid date becomes the empty date even in a strict call, so callers receive a valid
        // QDate.
        const QDate d = valore.toDate();
        return d.isValid() ? d : Data::Vuota();
    }
    case Variant::Tipo::String: {
        const QString t = valore.toString().trimmed();
        // A blank text is the empty date in strict calls too, while the strict numeric conversions
        // throw on it.
        if (t.isEmpty())
            return Data::Vuota();
        if (const std::optional<QDate> d = dataDaTesto(t))
            return *d;
        if (tollerante)
            return Data::Vuota();
        nonNumero(valore);
    }
    case Variant::Tipo::Integer:
    case Variant::Tipo::Long:
    case Variant::Tipo::Double:
    case Variant::Tipo::Valuta: {
        // The fraction, a time of day, is dropped: 45000.75 is day 45000, 15/03/2023. The 1e8
        // bound also turns away infinities and values the cast could not hold.
        const double d = valore.toDouble();
        const QDate r = std::isfinite(d) && std::fabs(d) < 1e8
                            ? dataDaSeriale(static_cast<qint64>(std::trunc(d)))
                            : QDate();
        if (r.isValid())
            return r;
        if (tollerante)
            return Data::Vuota();
        // A number that leads to no valid date is an overflow in strict calls; a text that is no
        // date is a type mismatch.
        fuoriLimite();
    }
    case Variant::Tipo::Empty:
    case Variant::Tipo::Null:
        return Data::Vuota();
    default:
        if (tollerante)
            return Data::Vuota();
        nonNumero(valore);
    }
}

Variant ConvertiTipo(const Variant &valore, int tipo)
{
    switch (tipo) {
    case TipoInteger:
        return Variant(AInteger(valore));
    case TipoLong:
        return Variant(ALong(valore));
    case TipoSingle:
        // The value is widened back to double but keeps only the precision of a float.
        return Variant(static_cast<double>(ASingle(valore)));
    case TipoDouble:
        return Variant(ADouble(valore));
    case TipoValuta:
        return Variant(AValuta(valore));
    case TipoData:
        return Variant(AData(valore));
    case TipoBoolean:
        return Variant(valore.toBool());
    case TipoTesto:
        // Text is the one code whose result depends on the type of the value, so it is worked out
        // in the second switch; unknown codes return the value untouched.
        break;
    default:
        return valore;
    }
    switch (valore.tipo()) {
    case Variant::Tipo::String:
        return valore;
    case Variant::Tipo::Integer:
    case Variant::Tipo::Long:
        return Variant(QString::number(valore.toLongLong()));
    case Variant::Tipo::Double:
        return Variant(testoNumero(decimaleDa(valore.toDouble())));
    case Variant::Tipo::Valuta:
        return Variant(testoNumero(decimaleDa(valore.toValuta())));
    case Variant::Tipo::Date: {
        const QDate d = valore.toDate();
        // The empty date is a real date and would otherwise show as 01/01/0100.
        return Variant(Data::EVuota(d) ? QString() : d.toString(QStringLiteral("dd/MM/yyyy")));
    }
    case Variant::Tipo::Boolean:
        return Variant(valore.toBool() ? QStringLiteral("Vero") : QStringLiteral("Falso"));
    // Null, Empty and arrays become an empty text.
    default:
        return Variant(QString());
    }
}

bool ValoreVuoto(const Variant &valore, int tipo, int spazi, bool zeroVuoto)
{
    // An array is empty for every type code, before the code is looked at.
    if (valore.isNull() || valore.isEmpty() || valore.isArray())
        return true;
    if (valore.tipo() == Variant::Tipo::String) {
        const QString t = valore.toString();
        if (spazi != 0 ? t.trimmed().isEmpty() : t.isEmpty())
            return true;
    }
    switch (tipo) {
    case TipoData:
        // AData turns blanks and unreadable texts into the empty date, so one test covers them
        // all, even with spazi 0.
        return Data::EVuota(AData(valore));
    case TipoInteger:
    case TipoLong:
    case TipoSingle:
    case TipoDouble:
    case TipoValuta: {
        // Tolerant conversion would turn such a text into 0, which counts as empty only with
        // zeroVuoto, so it has to be caught first.
        if (valore.tipo() == Variant::Tipo::String && !numeroCanonico(valore.toString()))
            return true;
        // A date is no value for a numeric code, although ADouble would give its day number.
        if (valore.tipo() == Variant::Tipo::Date)
            return true;
        // Both tests are needed: 0.00001 rounds to zero in Valuta but is not zero as a double.
        return zeroVuoto && AValuta(valore).eZero() && ADouble(valore) == 0.0;
    }
    default: {
        const QString t = ConvertiTipo(valore, TipoTesto).toString();
        return spazi != 0 ? t.trimmed().isEmpty() : t.isEmpty();
    }
    }
}

QDate ComponiData(int giorno, int mese, int anno)
{
    // Months carry into years, days into months, as DateSerial does.
    const qint64 mesi = static_cast<qint64>(anno) * 12 + (mese - 1);
    // The division rounds down for negative counts too, so m stays between 1 and 12. Month 13 of
    // 2023 is count 24288, giving 2024 and month 1; month 0 of 2024 is 24287, giving December
    // 2023.
    const qint64 a = mesi >= 0 ? mesi / 12 : -((-mesi + 11) / 12);
    const int m = static_cast<int>(mesi - a * 12) + 1;
    if (a < 100 || a > 9999)
        return Data::Vuota();
    // Counting from the first of the month lets any day number carry: day 0 of March 2024 is
    // 29/02/2024, day 29 of February 2023 is 01/03/2023.
    const QDate d = QDate(static_cast<int>(a), m, 1).addDays(giorno - 1);
    // The year is checked again because the days can carry it past the limits, as 32/12/9999 does.
    return d.isValid() && d.year() >= 100 && d.year() <= 9999 ? d : Data::Vuota();
}

} // namespace UtilComuni
