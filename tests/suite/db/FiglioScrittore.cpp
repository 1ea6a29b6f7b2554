// Another terminal writing to an SQLite company file: it adds rows and commits, one small
// transaction after another, so that the file keeps growing, until a line comes on its standard
// input. It says "pronto" once it writes and, at the end, how many commits it made.
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <cstdio>
#include <unistd.h>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("uso: figlio-scrittore DATABASE\n", stderr);
        return 1;
    }
    int commit = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("scrittore"));
        db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        if (!db.open()) {
            std::fprintf(stderr, "%s\n", qPrintable(db.lastError().text()));
            return 1;
        }
        QSqlQuery q(db);
        if (!q.exec(
                QStringLiteral("CREATE TABLE IF NOT EXISTS Crescita (Id INTEGER PRIMARY KEY, Dati BLOB)"))) {
            std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
            return 1;
        }
        // Commits as quick as the disk allows, with a breath between them for the readers.
        q.exec(QStringLiteral("PRAGMA synchronous = OFF"));
        // A few pages a commit: every commit moves the file's end.
        const QByteArray riga(6000, 'x');
        bool fine = false;
        QSocketNotifier ingresso(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(&ingresso, &QSocketNotifier::activated, [&] { fine = true; });
        std::puts("pronto");
        std::fflush(stdout);
        while (!fine) {
            q.prepare(QStringLiteral("INSERT INTO Crescita (Dati) VALUES (?)"));
            q.addBindValue(riga);
            if (!q.exec()) {
                std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
                return 1;
            }
            ++commit;
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("scrittore"));
    std::printf("commit %d\n", commit);
    return 0;
}
