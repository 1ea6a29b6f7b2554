#pragma once

#include "Valuta.h"

#include <QDate>
#include <QList>
#include <QString>
#include <variant>

// A value as the routines that read database fields see it: Empty and Null stay apart.
class Variant
{
public:
    enum class Tipo { Empty, Null, Integer, Long, Double, Valuta, Date, String, Boolean, Array };

    struct NullTag {
    };
    static Variant Null() { return Variant(NullTag{}); }

    Variant() = default;
    Variant(NullTag) : m_tipo(Tipo::Null) {}
    Variant(qint16 v) : m_tipo(Tipo::Integer), m_v(static_cast<qint64>(v)) {}
    Variant(qint32 v) : m_tipo(Tipo::Long), m_v(static_cast<qint64>(v)) {}
    Variant(double v) : m_tipo(Tipo::Double), m_v(v) {}
    Variant(::Valuta v) : m_tipo(Tipo::Valuta), m_v(v) {}
    Variant(const QDate &v) : m_tipo(Tipo::Date), m_v(v) {}
    Variant(const QString &v) : m_tipo(Tipo::String), m_v(v) {}
    Variant(const char *v) : Variant(QString::fromUtf8(v)) {}
    Variant(bool v) : m_tipo(Tipo::Boolean), m_v(v) {}
    Variant(const QList<Variant> &v) : m_tipo(Tipo::Array), m_v(v) {}

    Tipo tipo() const { return m_tipo; }
    bool isEmpty() const { return m_tipo == Tipo::Empty; }
    bool isNull() const { return m_tipo == Tipo::Null; }
    bool isNumeric() const;
    bool isArray() const { return m_tipo == Tipo::Array; }

    // VB-like conversions. Empty and Null give 0, "", False or the empty date;
    // text that is not a number gives 0 (the tolerant conversions of the utility library).
    // toValuta of a double that no amount holds (too large, NaN, infinite) throws the ErroreValuta
    // of Valuta::daDouble.
    qint64 toLongLong() const;
    qint32 toLong() const;
    qint16 toInteger() const;
    double toDouble() const;
    ::Valuta toValuta() const;
    bool toBool() const;
    QDate toDate() const;
    QString toString() const;
    const QList<Variant> &toArray() const;
    QList<Variant> &array();

    bool operator==(const Variant &o) const;

private:
    Tipo m_tipo = Tipo::Empty;
    std::variant<std::monostate, qint64, double, ::Valuta, QDate, QString, bool, QList<Variant>> m_v;
};
