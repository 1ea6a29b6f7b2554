/*
 * Converts between Qt page sizes or tray keywords and the numbers kept in saved options. Windows
 * numbers stay below NumeroUtente; sizes and keywords without one are numbered from there up by
 * list position, so such a number depends on the list order.
 */
#include "CarteWindows.h"

#include <QHash>

namespace CarteWindows
{

int NumeroCarta(const QPageSize &pgCarta, int piPosizione)
{
    const int n = pgCarta.isValid() ? pgCarta.windowsId() : 0;
    return (n > 0 && n < NumeroUtente) ? n : NumeroUtente + piPosizione;
}

QPageSize CartaDaNumero(int piNumero)
{
    // Numbers from 256 up are list positions, so no page size can be derived from them.
    if (piNumero <= 0 || piNumero >= NumeroUtente)
        return QPageSize();
    const QPageSize::PageSizeId id = QPageSize::id(piNumero);
    return id == QPageSize::Custom ? QPageSize() : QPageSize(id);
}

QList<VoceDriver> VociCarta(const QList<QPageSize> &pgCarte)
{
    QList<VoceDriver> voci;
    for (int i = 0; i < pgCarte.size(); ++i)
        voci.append({NumeroCarta(pgCarte.at(i), i), pgCarte.at(i).name()});
    return voci;
}

int NumeroCassetto(const QString &psParola, int piPosizione)
{
    static const QHash<QString, int> noti = {
        {QStringLiteral("top"), 1},          {QStringLiteral("bottom"), 2},
        {QStringLiteral("middle"), 3},       {QStringLiteral("manual"), 4},
        {QStringLiteral("envelope"), 5},     {QStringLiteral("auto"), 7},
        {QStringLiteral("by-pass-tray"), 4}, {QStringLiteral("large-capacity"), 11},
        {QStringLiteral("main"), 1},         {QStringLiteral("alternate"), 2},
    };
    const QString parola = psParola.trimmed().toLower();
    if (noti.contains(parola))
        return noti.value(parola);
    if (parola.startsWith(QStringLiteral("tray-"))) {
        bool ok = false;
        const int n = parola.mid(5).toInt(&ok);
        // "tray-2" gives 258; the limit of 99 keeps these numbers at 355 or below, clear of the
        // fallback, which starts at 356.
        if (ok && n > 0 && n < 100)
            return NumeroUtente + n;
    }
    return NumeroUtente + 100 + piPosizione;
}

} // namespace CarteWindows
