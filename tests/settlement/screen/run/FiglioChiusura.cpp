// A definitive settlement of January 2024, activity "01", run through the window by another
// terminal, as another program would run it:
//   figlio-chiusura COMPANY TERMINAL
// COMPANY is a file or "ODBC;" and a connect text. Writes "pronto" once the other data of its run
// are open (its locks held), goes on when it reads a line, confirms them and writes "fatto" with
// the messages it was shown; anything else ends with "errore" and the messages.
#include "EsecuzioneProva.h"
#include "frmChiuIvaAltDat.h"

#include <QApplication>
#include <QRadioButton>
#include <cstdio>
#include <iostream>
#include <string>

using namespace FinestraChiuIvaProva;

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fputs("uso: figlio-chiusura AZIENDA TERMINALE\n", stderr);
        return 1;
    }
    const QString nome = QString::fromLocal8Bit(argv[1]);
    AziendaChiuIva az(nome.startsWith(QStringLiteral("ODBC;")) ? AziendaChiuIva::Motore::PostgreSQL
                                                               : AziendaChiuIva::Motore::SQLite,
                      nome);
    az.terminale = QString::fromLocal8Bit(argv[2]);
    EsecuzioneProva::SenzaIvaPerCassa(az);
    PilotaModali pilota;
    QPointer<frmChiuIva> f = ApriFinestra(az, pilota);
    auto esci = [&](const char *esito, int codice) {
        std::printf("%s %s\n", esito, qPrintable(pilota.Testi().join(u'|')));
        std::fflush(stdout);
        delete f;
        return codice;
    };
    if (!f)
        return esci("errore", 2);
    f->findChild<QRadioButton *>(QStringLiteral("OptTipoElab(1)"))->click();
    pilota.Premi(QStringLiteral("Ok"));
    Premi(f, QStringLiteral("ComStampa"));
    Attendi([&] { return pilota.InAttesa() == 0 && !f->InElaborazione(); });
    QPointer<frmChiuIvaAltDat> a = f->ogChiuIvaAltDat;
    if (!a)
        return esci("errore", 3);
    std::puts("pronto");
    std::fflush(stdout);
    std::string riga;
    std::getline(std::cin, riga);
    Premi(a, QStringLiteral("ComConfermi"));
    if (!Attendi([&] { return a.isNull() && f->oiInDett == -1; }))
        return esci("errore", 4);
    return esci("fatto", 0);
}
