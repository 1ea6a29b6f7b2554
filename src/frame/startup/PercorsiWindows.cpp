/*
 * Turns paths from the settings into Linux paths by working on the text alone, without looking at
 * the disk. Traduci maps one path; Componi first settles which drive and folder a name belongs to,
 * then relies on Traduci for the folder. Both clean the result and then compare it with the folder
 * it must stay in, because ".." can be judged only after the cleaning.
 */
#include "PercorsiWindows.h"

#include <QDir>
#include <QStandardPaths>
#include <QStringList>

namespace PercorsiWindows
{
namespace
{

bool ConUnita(const QString &p)
{
    // Just ASCII letters count as drives, since the letter becomes a folder name under unita.
    return p.size() >= 2 && p.at(1) == u':' && p.at(0).isLetter() && p.at(0).unicode() < 128;
}

bool DiRete(const QString &p)
{
    return p.startsWith(QLatin1String("//"));
}

// Lexical clean-up that keeps ".." which climb above the start, so the caller can see them.
QString Pulisci(const QString &p)
{
    return QDir::cleanPath(p);
}

bool Dentro(const QString &percorso, const QString &base)
{
    // An empty base stands for a relative path: once cleaned, one that climbs out begins with
    // "..".
    if (base.isEmpty())
        return !(percorso == QLatin1String("..") || percorso.startsWith(QLatin1String("../")));
    if (percorso == base)
        return true;
    // The slash keeps a sibling with the same beginning out: "/a/bc" is not inside "/a/b".
    const QString conBarra = base.endsWith(u'/') ? base : base + u'/';
    return percorso.startsWith(conBarra);
}

} // namespace

QString Radice()
{
    QString dati = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dati.isEmpty())
        dati = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(dati + QStringLiteral("/quenby"));
}

bool Assoluto(const QString &percorso)
{
    QString p = percorso.trimmed();
    p.replace(u'\\', u'/');
    return ConUnita(p) || p.startsWith(u'/');
}

std::optional<QString> Traduci(const QString &percorso)
{
    QString p = percorso.trimmed();
    p.replace(u'\\', u'/');
    if (p.isEmpty())
        return QString();
    if (ConUnita(p)) {
        // The drive letter is lowered, so "C:" and "c:" share a folder. "C:\Dati\x.db" becomes
        // unita/c/Dati/x.db under the root, while "C:\..\d\x.db" cleans to unita/d/x.db and is
        // refused.
        const QString base = Radice() + QStringLiteral("/unita/") + p.at(0).toLower();
        const QString resto = p.mid(2);
        const QString r = Pulisci(base + u'/' + resto);
        if (!Dentro(r, base))
            return std::nullopt;
        return p.endsWith(u'/') ? r + u'/' : r;
    }
    if (DiRete(p)) {
        // Server and share must both be real names: a "." or ".." there would move the base
        // itself, and the check against it would prove nothing.
        const QStringList parti = p.mid(2).split(u'/');
        if (parti.size() < 2 || parti.at(0).isEmpty() || parti.at(1).isEmpty() ||
            parti.at(0) == QLatin1String("..") || parti.at(1) == QLatin1String("..") ||
            parti.at(0) == QLatin1String(".") || parti.at(1) == QLatin1String("."))
            return std::nullopt;
        const QString base = Radice() + QStringLiteral("/rete/") + parti.at(0) + u'/' + parti.at(1);
        const QString r = Pulisci(Radice() + QStringLiteral("/rete/") + p.mid(2));
        if (!Dentro(r, base))
            return std::nullopt;
        return p.endsWith(u'/') ? r + u'/' : r;
    }
    const QString r = Pulisci(p);
    if (!p.startsWith(u'/') && !Dentro(r, QString()))
        return std::nullopt;
    // Cleaning drops a final slash, so it is put back for a path that had one; "/" already ends
    // with its own.
    return p.endsWith(u'/') && r != QLatin1String("/") ? r + u'/' : r;
}

std::optional<QString> Componi(const QString &nome, const QString &drive, const QString &cartella)
{
    QString n = nome.trimmed();
    n.replace(u'\\', u'/');
    QString d = drive.trimmed();
    // A name rooted with one backslash belongs to the drive of the setting, when there is one.
    if (n.startsWith(u'/') && !DiRete(n) && ConUnita(d))
        return Traduci(d.left(2) + n);
    if (ConUnita(n) || DiRete(n) || n.startsWith(u'/'))
        return Traduci(n);
    QString c = cartella.trimmed();
    c.replace(u'\\', u'/');
    QString grezzo = d;
    if (!c.isEmpty())
        grezzo += (grezzo.isEmpty() || c.startsWith(u'/') ? QString() : QStringLiteral("/")) + c;
    if (ConUnita(d) && (c.isEmpty() || c.startsWith(u'/')))
        grezzo = d + c;
    // Drive "C:" and folder "Dati" give unita/c/Dati under the root. The name "x.db" is then
    // accepted inside it, while "..\x.db" cleans to unita/c/x.db, outside Dati, and is refused.
    const auto base = Traduci(grezzo);
    if (!base)
        return std::nullopt;
    QString b = *base;
    while (b.size() > 1 && b.endsWith(u'/'))
        b.chop(1);
    // Without a name the answer is the folder itself, ending with a slash; it is empty when drive
    // and folder are empty too.
    if (n.isEmpty())
        return b.isEmpty() ? QString() : b + u'/';
    const QString r = b.isEmpty() ? Pulisci(n) : Pulisci(b + u'/' + n);
    if (!Dentro(r, b))
        return std::nullopt;
    return r;
}

} // namespace PercorsiWindows
