#include "UtilComuni.h"

namespace UtilComuni
{

namespace
{

bool eNumero(const Variant &v)
{
    switch (v.tipo()) {
    case Variant::Tipo::Integer:
    case Variant::Tipo::Long:
    case Variant::Tipo::Double:
    case Variant::Tipo::Valuta:
        return true;
    default:
        return false;
    }
}

QString testo(const Variant &v)
{
    return ConvertiTipo(v, TipoTesto).toString();
}

// A switch's value: blanks around it dropped, a quoted value taken as it stands.
QString valoreDi(QStringView resto)
{
    resto = resto.trimmed();
    if (!resto.startsWith(u'"'))
        return resto.toString();
    QString r;
    for (qsizetype i = 1; i < resto.size(); ++i) {
        if (resto.at(i) == u'"') {
            if (i + 1 < resto.size() && resto.at(i + 1) == u'"') {
                r += u'"';
                ++i;
                continue;
            }
            break;
        }
        r += resto.at(i);
    }
    return r;
}

} // namespace

QString ValoreVisibile(const QString &valore)
{
    QString visibile;
    visibile.reserve(valore.size());
    for (qsizetype i = 0; i < valore.size(); ++i) {
        const QChar c = valore.at(i);
        if (c >= u' ' && c <= u'~') {
            visibile += c;
            continue;
        }
        // A character beyond the first plane is one code of two halves.
        char32_t codice = c.unicode();
        if (c.isHighSurrogate() && i + 1 < valore.size() && valore.at(i + 1).isLowSurrogate())
            codice = QChar::surrogateToUcs4(c, valore.at(++i));
        visibile += QStringLiteral("<U+%1>").arg(uint(codice), 4, 16, QLatin1Char('0')).toUpper();
    }
    return visibile;
}

QString SostituisciTutti(const QString &testo, const CoppieSostituzione &coppie,
                         Qt::CaseSensitivity maiuscole)
{
    QString r = testo;
    for (const auto &[cerca, sostituto] : coppie)
        if (!cerca.isEmpty())
            r.replace(cerca, sostituto, maiuscole);
    return r;
}

QString SostituisciTutti(const QList<Variant> &argomenti)
{
    qsizetype inizio = 0;
    qsizetype fine = argomenti.size();
    Qt::CaseSensitivity maiuscole = Qt::CaseSensitive;
    if (fine > 0 && eNumero(argomenti.front())) {
        maiuscole = AInteger(argomenti.front()) == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
        ++inizio;
    }
    if (inizio >= fine)
        return QString();
    const QString base = testo(argomenti.at(inizio++));
    qsizetype posizione = 1;
    if ((fine - inizio) % 2 == 1 && eNumero(argomenti.at(fine - 1)))
        posizione = std::max<qsizetype>(1, ALong(argomenti.at(--fine)));
    CoppieSostituzione coppie;
    for (qsizetype i = inizio; i + 1 < fine; i += 2)
        coppie.append({testo(argomenti.at(i)), testo(argomenti.at(i + 1))});
    const qsizetype tenuti = std::min(posizione - 1, base.size());
    return base.left(tenuti) + SostituisciTutti(base.mid(tenuti), coppie, maiuscole);
}

int PosizioneCursore(int lunghezza, const QString &testo, const QString &cerca, int modoConfronto)
{
    if (cerca.isEmpty() || lunghezza <= 0)
        return 0;
    const QString t = testo.left(lunghezza);
    const qsizetype p =
        t.lastIndexOf(cerca, -1, modoConfronto == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return static_cast<int>(p + 1);
}

QString ValoreSwitch(const QString &rigaComando, const QString &nomeSwitch)
{
    if (nomeSwitch.isEmpty())
        return QString();
    // Where each switch begins: a "/" at the start or after a blank, outside double quotes.
    QList<qsizetype> inizi;
    bool virgolette = false;
    for (qsizetype i = 0; i < rigaComando.size(); ++i) {
        const QChar c = rigaComando.at(i);
        if (c == u'"')
            virgolette = !virgolette;
        else if (c == u'/' && !virgolette && (i == 0 || rigaComando.at(i - 1).isSpace()))
            inizi.append(i);
    }
    for (qsizetype k = 0; k < inizi.size(); ++k) {
        const qsizetype nome = inizi.at(k) + 1;
        const qsizetype fine = k + 1 < inizi.size() ? inizi.at(k + 1) : rigaComando.size();
        if (fine - nome < nomeSwitch.size() ||
            QStringView(rigaComando).mid(nome, nomeSwitch.size()).compare(nomeSwitch, Qt::CaseInsensitive) !=
                0)
            continue;
        const QStringView resto =
            QStringView(rigaComando).mid(nome + nomeSwitch.size(), fine - nome - nomeSwitch.size());
        if (resto.trimmed().isEmpty())
            return u'/' + rigaComando.mid(nome, nomeSwitch.size());
        return valoreDi(resto);
    }
    return QString();
}

} // namespace UtilComuni
