#pragma once

#include <QFile>
#include <QRegularExpression>
#include <QString>

// The first page number of the year a print wrote to its text file ("2024/6" gives 6); 0 when the
// file or a page number is not there.
inline int PrimaPaginaNelFile(const QString &file, int anno)
{
    QFile testo(file);
    if (!testo.open(QIODevice::ReadOnly))
        return 0;
    const QRegularExpression pagina(QStringLiteral("%1/(\\d+)").arg(anno));
    const QRegularExpressionMatch m = pagina.match(QString::fromLatin1(testo.readAll()));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}
