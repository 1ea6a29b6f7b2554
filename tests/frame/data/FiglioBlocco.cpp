// Another terminal: takes a book's lock on a company database and keeps it until told to end
// (a line on its standard input) or killed. With "ripeti" it takes the book and gives it back
// over and over until told to end, and then says how often it was refused and how often the
// holder of a refusal was not known. With "condiviso" it takes the lock shared.
#include "BloccoLibro.h"
#include "DbConnessioni.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

namespace
{

int Ripeti(DbConnessioni &db, const QString &conn, const QString &libro, const QString &terminale,
           BloccoLibro::Uso uso)
{
    bool fine = false;
    QSocketNotifier ingresso(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&ingresso, &QSocketNotifier::activated, [&] { fine = true; });
    int prese = 0, rifiuti = 0, ignoti = 0;
    std::puts("pronto");
    std::fflush(stdout);
    while (!fine) {
        {
            BloccoLibro blocco(db, conn, libro, terminale, uso);
            if (blocco.Preso()) {
                ++prese;
            } else if (blocco.Esito() == BloccoLibro::Stato::Occupato) {
                ++rifiuti;
                if (blocco.Detentore().isEmpty())
                    ++ignoti;
            } else {
                std::fprintf(stderr, "%s\n", qPrintable(blocco.Errore()));
                return 1;
            }
        }
        QCoreApplication::processEvents();
    }
    std::printf("prese %d rifiuti %d ignoti %d\n", prese, rifiuti, ignoti);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fputs("uso: figlio-blocco DATABASE LIBRO TERMINALE [ripeti] [condiviso]\n", stderr);
        return 1;
    }
    DbConnessioni db;
    const QString conn = db.ApriConnessione(QString::fromLocal8Bit(argv[1]));
    if (conn.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(db.UltimoErrore()));
        return 1;
    }
    const QString libro = QString::fromLocal8Bit(argv[2]);
    const QString terminale = QString::fromLocal8Bit(argv[3]);
    QList<QByteArray> opzioni;
    for (int i = 4; i < argc; ++i)
        opzioni << QByteArray(argv[i]);
    const BloccoLibro::Uso uso =
        opzioni.contains("condiviso") ? BloccoLibro::Uso::Condiviso : BloccoLibro::Uso::Esclusivo;
    if (opzioni.contains("ripeti"))
        return Ripeti(db, conn, libro, terminale, uso);
    BloccoLibro blocco(db, conn, libro, terminale, uso);
    if (blocco.Preso())
        std::puts("preso");
    else if (blocco.Esito() == BloccoLibro::Stato::Occupato)
        std::printf("occupato %s\n", qPrintable(blocco.Detentore()));
    else
        std::printf("errore %s\n", qPrintable(blocco.Errore()));
    std::fflush(stdout);
    std::string riga;
    std::getline(std::cin, riga);
    return 0;
}
