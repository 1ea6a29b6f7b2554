/*
 * Compares amounts held in Variants after rounding them, and builds small SQL expressions and
 * flags, with no shared state.
 */
#include "FunVarie.h"

#include <cmath>

namespace FunVarie
{

namespace
{

long double arrotondaEsp(long double x, int decimali)
{
    const long double scala = std::pow(10.0L, decimali);
    const long double s = x * scala;
    // Half away from zero; the epsilon absorbs binary noise (1.005 held as 1.00499999...).
    const long double eps = 1e-9L;
    // The result stays scaled: 1.005 at two decimals gives 101, not 1.01, which is enough to
    // compare values rounded with the same decimali.
    return s < 0 ? -std::floor(-s + 0.5L + eps) : std::floor(s + 0.5L + eps);
}

long double comeNumero(const Variant &v)
{
    // Money compares exactly from its ten-thousandths, everything else through double.
    if (v.tipo() == Variant::Tipo::Valuta)
        return static_cast<long double>(v.toValuta().grezzo()) / Valuta::Scala;
    return static_cast<long double>(v.toDouble());
}

} // namespace

int ConfrImporti(const Variant &importo1, const Variant &importo2, int esp)
{
    if (importo2.isNull()) {
        const bool vuoto =
            importo1.isEmpty() || (importo1.tipo() == Variant::Tipo::String && importo1.toString().isEmpty());
        return vuoto ? 0 : 1;
    }
    // A positive esp rounds to the left of the point: with 2 the scale is 0.01, so 149 becomes 1
    // and 150 becomes 2.
    const int decimali = -esp;
    const long double a = arrotondaEsp(comeNumero(importo1), decimali);
    const long double b = arrotondaEsp(comeNumero(importo2), decimali);
    return a < b ? -1 : (a > b ? 1 : 0);
}

QString SqlIIfNull(const QString &espr, const QString &sost, const std::optional<QString> &altro)
{
    // Each arg call fills its markers in one pass, so a %2 inside an operand stays as written.
    if (!altro)
        return QStringLiteral("COALESCE(%1, %2)").arg(espr, sost);
    return QStringLiteral("CASE WHEN %1 IS NULL THEN %2 ELSE %3 END").arg(espr, sost, *altro);
}

qint16 ValBool(int valore)
{
    return valore == -1 ? -1 : 0;
}

} // namespace FunVarie
