#include "StampaQt.h"

QT_BEGIN_NAMESPACE
void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
void PrintTo(const QByteArray &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
void PrintTo(const QDate &d, std::ostream *os) { *os << d.toString(Qt::ISODate).toStdString(); }
QT_END_NAMESPACE
void PrintTo(const Valuta &v, std::ostream *os) { *os << v.aTesto().toStdString(); }
void PrintTo(const Variant &v, std::ostream *os)
{
    *os << "Variant(" << static_cast<int>(v.tipo()) << ", " << v.toString().toStdString() << ')';
}
