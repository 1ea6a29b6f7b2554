// The real VAT update of a range, run by another terminal, as another program of the suite would
// (with "simula", its simulation on the working twins):
//   figlio-aggiornamento COMPANY TERMINAL FROM TO [simula]
// COMPANY is a file or "ODBC;" and a connect text. Writes "pronto" once its first line is added (its
// lock held, a real run's first batch open), goes on when it reads a line, and ends writing "fatto"
// and the run's answer (empty when it updated).
#include "AggioIva.h"
#include "DbConnessioni.h"

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 5) {
        std::fputs("uso: figlio-aggiornamento AZIENDA TERMINALE DA A [simula]\n", stderr);
        return 1;
    }
    DbConnessioni dbc;
    const QString conn = dbc.ApriConnessione(QString::fromLocal8Bit(argv[1]));
    if (conn.isEmpty()) {
        std::printf("errore %s\n", qPrintable(dbc.UltimoErrore()));
        return 2;
    }
    AggioIva::RichiestaAggiornaIva rq;
    rq.dataDa = QString::fromLocal8Bit(argv[3]);
    rq.dataA = QString::fromLocal8Bit(argv[4]);
    rq.simula = argc > 5 && QByteArray(argv[5]) == "simula" ? 1 : 0;
    rq.titolo = QStringLiteral("Aggiornamento IVA");
    StatoRunIva stato;
    stato.connessioni = &dbc;
    stato.conn = conn;
    stato.terminale = QString::fromLocal8Bit(argv[2]);
    stato.impostazioni = StatoRunIva::Impostazioni{2, QString(), {}};
    bool atteso = false;
    stato.guastoDopoRiga = [&atteso](qint32) {
        if (!std::exchange(atteso, true)) {
            std::puts("pronto");
            std::fflush(stdout);
            std::string riga;
            std::getline(std::cin, riga);
        }
        return QString();
    };
    const QString esito = AggioIva::AggiornaIva(rq, stato);
    std::printf("fatto %s\n", qPrintable(esito));
    std::fflush(stdout);
    return 0;
}
