#include "UtilComuniInterno.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace UtilComuni::Interno
{

namespace
{

QString senzaZeriIniziali(const QString &cifre)
{
    qsizetype i = 0;
    while (i + 1 < cifre.size() && cifre.at(i) == u'0')
        ++i;
    return cifre.isEmpty() ? QStringLiteral("0") : cifre.mid(i);
}

QString piuUno(QString cifre)
{
    qsizetype i = cifre.size() - 1;
    while (i >= 0) {
        if (cifre.at(i) == u'9') {
            cifre[i] = u'0';
            --i;
        } else {
            cifre[i] = QChar(cifre.at(i).unicode() + 1);
            return cifre;
        }
    }
    return u'1' + cifre;
}

bool soloCifre(QStringView t)
{
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return !t.isEmpty();
}

// Groups after the first separator must be exactly three digits; the first one one to three.
bool gruppiValidi(QStringView parteIntera, QChar separatore)
{
    const QList<QStringView> gruppi = parteIntera.split(separatore);
    if (gruppi.size() < 2 || gruppi.front().size() < 1 || gruppi.front().size() > 3)
        return false;
    for (qsizetype i = 0; i < gruppi.size(); ++i) {
        if (!soloCifre(gruppi.at(i)) || (i > 0 && gruppi.at(i).size() != 3))
            return false;
    }
    return true;
}

QString togli(QStringView t, QChar c)
{
    QString s = t.toString();
    s.remove(c);
    return s;
}

} // namespace

Decimale decimaleDa(double valore)
{
    Decimale d;
    if (!std::isfinite(valore) || valore == 0.0)
        return d;
    // 15 significant digits: "d.dddddddddddddde+XX".
    const QString e = QString::number(std::fabs(valore), 'e', 14);
    const qsizetype posE = e.indexOf(u'e');
    QString mantissa = e.left(posE);
    mantissa.remove(u'.');
    d.negativo = valore < 0;
    d.cifre = senzaZeriIniziali(mantissa);
    d.esponente = e.mid(posE + 1).toInt() - 14;
    return d;
}

Decimale decimaleDa(qint64 valore)
{
    Decimale d;
    d.negativo = valore < 0;
    const quint64 a = valore < 0 ? 0 - static_cast<quint64>(valore) : static_cast<quint64>(valore);
    d.cifre = QString::number(a);
    return d;
}

Decimale decimaleDa(Valuta valore)
{
    Decimale d = decimaleDa(valore.grezzo());
    d.esponente = -4;
    return d;
}

Decimale decimaleDaCanonico(const QString &canonico)
{
    Decimale d;
    QString t = canonico;
    d.negativo = t.startsWith(u'-');
    if (d.negativo)
        t.remove(0, 1);
    const qsizetype p = t.indexOf(u'.');
    if (p >= 0) {
        d.esponente = -static_cast<int>(t.size() - p - 1);
        t.remove(p, 1);
    }
    d.cifre = senzaZeriIniziali(t);
    d.negativo = d.negativo && !d.eZero();
    return d;
}

Decimale arrotondaDecimale(const Decimale &d, int esponente, char modo)
{
    Decimale r;
    r.esponente = esponente;
    if (d.esponente >= esponente) {
        r.cifre = d.eZero() ? QStringLiteral("0") : d.cifre + QString(d.esponente - esponente, u'0');
        r.negativo = d.negativo && !r.eZero();
        return r;
    }
    const qsizetype k = esponente - d.esponente;
    const qsizetype n = d.cifre.size();
    const QString tenute = n > k ? d.cifre.left(n - k) : QStringLiteral("0");
    const QString scartate = n > k ? d.cifre.mid(n - k) : QString(k - n, u'0') + d.cifre;
    const bool resto = std::any_of(scartate.cbegin(), scartate.cend(), [](QChar c) { return c != u'0'; });
    bool su = false;
    switch (modo) {
    case 'T':
        break;
    case 'S':
        su = !d.negativo && resto;
        break;
    case 'I':
        su = d.negativo && resto;
        break;
    default:
        su = scartate.at(0) >= u'5';
        break;
    }
    r.cifre = senzaZeriIniziali(su ? piuUno(tenute) : tenute);
    r.negativo = d.negativo && !r.eZero();
    return r;
}

QString testoDecimale(const Decimale &d)
{
    QString t;
    if (d.esponente >= 0) {
        t = d.eZero() ? QStringLiteral("0") : d.cifre + QString(d.esponente, u'0');
    } else {
        const qsizetype dec = -d.esponente;
        QString c = d.cifre;
        if (c.size() <= dec)
            c = QString(dec - c.size() + 1, u'0') + c;
        QString intera = c.left(c.size() - dec);
        QString frazione = c.mid(c.size() - dec);
        while (frazione.endsWith(u'0'))
            frazione.chop(1);
        t = senzaZeriIniziali(intera);
        if (!frazione.isEmpty())
            t += u'.' + frazione;
    }
    if (d.negativo && t != u"0")
        t.prepend(u'-');
    return t;
}

std::optional<QString> numeroCanonico(QStringView testo)
{
    QStringView t = testo.trimmed();
    bool negativo = false;
    if (!t.isEmpty() && (t.front() == u'-' || t.front() == u'+')) {
        negativo = t.front() == u'-';
        t = t.mid(1).trimmed();
    }
    if (t.isEmpty())
        return std::nullopt;
    const qsizetype punti = t.count(u'.');
    const qsizetype virgole = t.count(u',');
    QString intera;
    QString frazione;
    auto dividi = [&](QChar decimale, QChar gruppo) -> bool {
        const qsizetype p = t.lastIndexOf(decimale);
        const QStringView i = t.left(p);
        frazione = t.mid(p + 1).toString();
        if (i.contains(gruppo)) {
            if (!gruppiValidi(i, gruppo))
                return false;
            intera = togli(i, gruppo);
        } else {
            intera = i.toString();
        }
        return true;
    };
    if (punti > 0 && virgole > 0) {
        // The later of the two is the decimal point, the other the grouping.
        const bool virgolaDecimale = t.lastIndexOf(u',') > t.lastIndexOf(u'.');
        const QChar dec = virgolaDecimale ? u',' : u'.';
        const QChar gru = virgolaDecimale ? u'.' : u',';
        if (t.count(dec) != 1 || t.indexOf(gru) > t.indexOf(dec) || !dividi(dec, gru))
            return std::nullopt;
    } else if (punti + virgole > 1) {
        const QChar gru = punti > 0 ? u'.' : u',';
        if (!gruppiValidi(t, gru))
            return std::nullopt;
        intera = togli(t, gru);
    } else if (virgole == 1) {
        dividi(u',', u'.');
    } else if (punti == 1) {
        // "1.234" is Italian grouping; "0.75", "12.5" and "1234.5" are decimals.
        const qsizetype p = t.indexOf(u'.');
        if (p >= 1 && p <= 3 && t.front() != u'0' && t.size() - p - 1 == 3 && soloCifre(t.left(p)))
            intera = togli(t, u'.');
        else
            dividi(u'.', u',');
    } else {
        intera = t.toString();
    }
    if ((intera.isEmpty() && frazione.isEmpty()) || (!intera.isEmpty() && !soloCifre(intera)) ||
        (!frazione.isEmpty() && !soloCifre(frazione)))
        return std::nullopt;
    while (frazione.endsWith(u'0'))
        frazione.chop(1);
    QString r = senzaZeriIniziali(intera);
    if (!frazione.isEmpty())
        r += u'.' + frazione;
    if (negativo && r != u"0")
        r.prepend(u'-');
    return r;
}

QDate dataDaSeriale(qint64 giorni)
{
    static const qint64 base = QDate(1899, 12, 30).toJulianDay();
    const QDate d = QDate::fromJulianDay(base + giorni);
    if (!d.isValid() || d.year() < 100 || d.year() > 9999)
        return QDate();
    return d;
}

qint64 serialeDaData(const QDate &data)
{
    static const qint64 base = QDate(1899, 12, 30).toJulianDay();
    return data.toJulianDay() - base;
}

std::optional<QDate> dataDaTesto(QStringView testo)
{
    const QString t = testo.trimmed().toString();
    static const QRegularExpression iso(
        QStringLiteral(R"(^(\d{4})-(\d{1,2})-(\d{1,2})(?:[T ]\d{1,2}:\d{2}(?::\d{2}(?:\.\d+)?)?)?$)"));
    static const QRegularExpression italiana(
        QStringLiteral(R"(^(\d{1,2})([/.-])(\d{1,2})\2(\d{1,4})(?: +\d{1,2}[:.]\d{2}(?:[:.]\d{2})?)?$)"));
    int g = 0;
    int m = 0;
    int a = 0;
    if (const QRegularExpressionMatch r = iso.match(t); r.hasMatch()) {
        a = r.captured(1).toInt();
        m = r.captured(2).toInt();
        g = r.captured(3).toInt();
    } else if (const QRegularExpressionMatch r = italiana.match(t); r.hasMatch()) {
        g = r.captured(1).toInt();
        m = r.captured(3).toInt();
        a = r.captured(4).toInt();
        if (r.captured(4).size() <= 2)
            a += a < 30 ? 2000 : 1900;
    } else {
        return std::nullopt;
    }
    const QDate d(a, m, g);
    if (!d.isValid() || a < 100)
        return std::nullopt;
    return d;
}

} // namespace UtilComuni::Interno
