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
    const QString file = QString::fromLocal8Bit(argv[1]);
    FileIni ini(file);
    const QString prefisso = QString::fromLocal8Bit(argv[2]);
    const int quante = QByteArray(argv[3]).toInt();
    const qint64 partenza = QByteArray(argv[4]).toLongLong();
    const qint64 attesa = partenza - QDateTime::currentMSecsSinceEpoch();
    if (attesa > 0) {
        QThread::msleep(static_cast<unsigned long>(attesa));
    }
    // The other writers' loops may hold the file past the lock's wait on a loaded machine: a write
    // refused for that is done again, as its message asks; any other refusal ends the writer.
    const QString inUso =
        QStringLiteral("Il file ini %1 è in uso da un altro programma: riprovare.").arg(file);
    int ripetute = 0;
    const auto scrivi = [&](const QString &sezione, const QString &chiave, const QString &valore) {
        while (!ini.scrivi(sezione, chiave, valore)) {
            if (ini.errore() != inUso) {
                return false;
            }
            ++ripetute;
        }
        return true;
    };
    for (int i = 1; i <= quante; ++i) {
        const QString n = QString::number(i);
        if (!scrivi(QStringLiteral("Comune"), prefisso + n, QStringLiteral("valore ") + n) ||
            !scrivi(prefisso, QStringLiteral("Ultima"), n)) {
            std::fprintf(stderr, "%s\n", qPrintable(ini.errore()));
            return 1;
        }
    }
    if (ripetute > 0) {
        std::fprintf(stderr, "scrittore_ini %s: %d scritture rifatte dopo l'attesa del blocco\n",
                     qPrintable(prefisso), ripetute);
    }
    return 0;
}
