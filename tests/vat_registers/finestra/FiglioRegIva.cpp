// Runs a final print of the sales book "V" on a company file and dies at the named step,
// as a program killed in the middle of it would.
#include "AziendaRegIva.h"
#include "RegIva.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fputs("uso: figlio-regiva FILE PASSO\n", stderr);
        return 1;
    }
    const QByteArray passo = argv[2];
    AziendaRegIva az(120, QString::fromLocal8Bit(argv[1]));
    SelRegIva sel = az.Selezioni(QStringLiteral("T1"), QStringLiteral("V"), QStringLiteral("V"));
    ContestoRegIva ctx = az.Contesto();
    ctx.passo = [&](const char *nome) {
        if (passo == nome)
            std::_Exit(3);
    };
    RegIva::StampaLibro(ctx, sel, az.Lancio(sel), QStringLiteral("V"));
    std::fputs("passo non raggiunto\n", stderr);
    return 2;
}
