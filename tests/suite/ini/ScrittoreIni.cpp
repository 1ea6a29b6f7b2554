// Writes keys "<prefix>N" (N from 1 to the count) into section "Comune" of an ini file,
// starting at a given wall-clock time so that several writers overlap.
// Usage: scrittore_ini FILE PREFIX COUNT START_MS_SINCE_EPOCH
#include "FileIni.h"

#include <QDateTime>
#include <QString>
#include <QThread>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: scrittore_ini FILE PREFIX COUNT START_MS\n");
        return 2;
    }
    FileIni ini(QString::fromLocal8Bit(argv[1]));
    const QString prefisso = QString::fromLocal8Bit(argv[2]);
    const int quante = QByteArray(argv[3]).toInt();
    const qint64 partenza = QByteArray(argv[4]).toLongLong();
    const qint64 attesa = partenza - QDateTime::currentMSecsSinceEpoch();
    if (attesa > 0) {
        QThread::msleep(static_cast<unsigned long>(attesa));
    }
    for (int i = 1; i <= quante; ++i) {
        const QString n = QString::number(i);
        if (!ini.scrivi(QStringLiteral("Comune"), prefisso + n, QStringLiteral("valore ") + n) ||
            !ini.scrivi(prefisso, QStringLiteral("Ultima"), n)) {
            std::fprintf(stderr, "%s\n", qPrintable(ini.errore()));
            return 1;
        }
    }
    return 0;
}
