// Another terminal making a final print of the used-goods sales book "BU" on a company file. At
// the named step it dies, as a program killed in the middle of it would ("muori", exit code 3),
// or stops there holding what it holds until a line comes on its standard input ("attendi").
// Then it writes what the print told the user, how many prints came out and how the road ended.
#include "RegIva.h"
#include "RegistroMargine.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fputs("uso: figlio-margine FILE PASSO [muori|attendi] [TERMINALE]\n", stderr);
        return 1;
    }
    const QByteArray passo = argv[2];
    const bool attendi = argc > 3 && QByteArray(argv[3]) == "attendi";
    const QString terminale = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QStringLiteral("T1");
    DemoMargine az(QString::fromLocal8Bit(argv[1]));
    SelRegIva sel = az.Libro(QStringLiteral("V"), QStringLiteral("BU"), 1, terminale);
    ContestoLibro ctx = az.Contesto();
    ctx.passo = [&](const char *nome) {
        if (passo != nome)
            return;
        if (!attendi)
            std::_Exit(3);
        std::printf("fermo %s\n", nome);
        std::fflush(stdout);
        std::string riga;
        std::getline(std::cin, riga);
    };
    const int esito = RegIva::StampaLibro(ctx, sel, az.Lancio(sel), sel.gsPrefCorr, true);
    for (const QString &m : az.messaggi + az.errori)
        std::printf("messaggio %s\n", m.simplified().toUtf8().constData());
    std::printf("stampati %d\nesito %d\n", int(az.stampati.size()), esito);
    std::fflush(stdout);
    if (attendi)
        return 0;
    std::fputs("passo non raggiunto\n", stderr);
    return 2;
}
