#include "UtilComuni.h"
#include "UtilComuniInterno.h"

#include <atomic>
#include <cmath>

namespace UtilComuni
{

using namespace Interno;

namespace
{

std::atomic<Dialetto> dialettoAttuale{Dialetto::SQLite};

// A negative number in parentheses: "a - " + "(-5)" can never become the comment "a --5".
QString numeroSql(const QString &testo)
{
    return testo.startsWith(u'-') ? u'(' + testo + u')' : testo;
}

QString interoSql(const Variant &valore)
{
    switch (valore.tipo()) {
    case Variant::Tipo::Integer:
    case Variant::Tipo::Long:
        return numeroSql(QString::number(valore.toLongLong()));
    default: {
        // Rounded half to even, as the integer conversions do; no range narrowing here.
        const double d = ADouble(valore);
        const Decimale r = arrotondaDecimale(decimaleDa(std::nearbyint(d)), 0, 'A');
        return numeroSql(testoDecimale(r));
    }
    }
}

QString testoSql(const Variant &valore, Dialetto dialetto)
{
    QString t = ConvertiTipo(valore, TipoTesto).toString();
    t.remove(QChar(u'\0'));
    t.replace(u'\'', QStringLiteral("''"));
    if (dialetto == Dialetto::PostgreSQL && t.contains(u'\\')) {
        // E'' reads backslashes the same whatever standard_conforming_strings says.
        t.replace(u'\\', QStringLiteral("\\\\"));
        return QStringLiteral("E'") + t + u'\'';
    }
    return u'\'' + t + u'\'';
}

QString dataSql(const Variant &valore, Dialetto dialetto)
{
    const QDate d = AData(valore);
    const QString iso = QStringLiteral("%1-%2-%3")
                            .arg(d.year(), 4, 10, QChar(u'0'))
                            .arg(d.month(), 2, 10, QChar(u'0'))
                            .arg(d.day(), 2, 10, QChar(u'0'));
    if (dialetto == Dialetto::SQLite)
        return u'\'' + iso + u'\'';
    return QStringLiteral("DATE '") + iso + u'\'';
}

} // namespace

void ImpostaDialettoSql(Dialetto dialetto)
{
    dialettoAttuale.store(dialetto);
}

Dialetto DialettoSql()
{
    return dialettoAttuale.load();
}

QString LiteraleSql(const Variant &valore, int tipo, Dialetto dialetto)
{
    if (valore.isNull())
        return QStringLiteral("NULL");
    switch (tipo) {
    case TipoInteger:
    case TipoLong:
        return interoSql(valore);
    case TipoSingle:
    case TipoDouble:
        if (valore.tipo() == Variant::Tipo::Valuta)
            return numeroSql(valore.toValuta().aTesto());
        return numeroSql(testoDecimale(decimaleDa(ADouble(valore))));
    case TipoValuta:
        return numeroSql(AValuta(valore).aTesto());
    case TipoData:
        return dataSql(valore, dialetto);
    default:
        return testoSql(valore, dialetto);
    }
}

} // namespace UtilComuni
