#include "FlussoVariant.h"

namespace
{

void scrivi(QDataStream &s, const Variant &v)
{
    s << static_cast<quint8>(v.tipo());
    switch (v.tipo()) {
    case Variant::Tipo::Empty:
    case Variant::Tipo::Null:
        break;
    case Variant::Tipo::Integer:
        s << v.toInteger();
        break;
    case Variant::Tipo::Long:
        s << v.toLong();
        break;
    case Variant::Tipo::Double:
        s << v.toDouble();
        break;
    case Variant::Tipo::Valuta:
        s << v.toValuta().grezzo();
        break;
    case Variant::Tipo::Date:
        s << v.toDate();
        break;
    case Variant::Tipo::String:
        s << v.toString();
        break;
    case Variant::Tipo::Boolean:
        s << static_cast<quint8>(v.toBool() ? 1 : 0);
        break;
    case Variant::Tipo::Array: {
        const QList<Variant> &a = v.toArray();
        s << static_cast<qint32>(a.size());
        for (const Variant &e : a)
            scrivi(s, e);
        break;
    }
    }
}

bool leggi(QDataStream &s, Variant &v, int profondita)
{
    quint8 tipo = 0;
    s >> tipo;
    if (s.status() != QDataStream::Ok)
        return false;
    switch (static_cast<Variant::Tipo>(tipo)) {
    case Variant::Tipo::Empty:
        v = Variant();
        return true;
    case Variant::Tipo::Null:
        v = Variant::Null();
        return true;
    case Variant::Tipo::Integer: {
        qint16 x = 0;
        s >> x;
        v = Variant(x);
        break;
    }
    case Variant::Tipo::Long: {
        qint32 x = 0;
        s >> x;
        v = Variant(x);
        break;
    }
    case Variant::Tipo::Double: {
        double x = 0;
        s >> x;
        v = Variant(x);
        break;
    }
    case Variant::Tipo::Valuta: {
        qint64 x = 0;
        s >> x;
        v = Variant(Valuta::daGrezzo(x));
        break;
    }
    case Variant::Tipo::Date: {
        QDate x;
        s >> x;
        v = Variant(x);
        break;
    }
    case Variant::Tipo::String: {
        QString x;
        s >> x;
        v = Variant(x);
        break;
    }
    case Variant::Tipo::Boolean: {
        quint8 x = 0;
        s >> x;
        if (x > 1)
            return false;
        v = Variant(x == 1);
        break;
    }
    case Variant::Tipo::Array: {
        qint32 n = 0;
        s >> n;
        if (s.status() != QDataStream::Ok || n < 0 || n > FlussoVariant::ElementiMassimi ||
            profondita >= FlussoVariant::ProfonditaMassima)
            return false;
        QList<Variant> a;
        // Each element takes at least one byte: a count beyond what is left is a lie.
        if (s.device() && n > s.device()->bytesAvailable())
            return false;
        a.reserve(n);
        for (qint32 i = 0; i < n; ++i) {
            Variant e;
            if (!leggi(s, e, profondita + 1))
                return false;
            a.append(std::move(e));
        }
        v = Variant(a);
        break;
    }
    default:
        return false;
    }
    return s.status() == QDataStream::Ok;
}

} // namespace

QDataStream &operator<<(QDataStream &s, const Variant &v)
{
    scrivi(s, v);
    return s;
}

QDataStream &operator>>(QDataStream &s, Variant &v)
{
    if (!leggi(s, v, 0)) {
        v = Variant();
        if (s.status() == QDataStream::Ok)
            s.setStatus(QDataStream::ReadCorruptData);
    }
    return s;
}
