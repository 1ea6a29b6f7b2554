// A program linked to the menu, started by the tests as a child process:
//   menu_client_figlio <menu instance>
// It reads "Ditta.RagSoc", writes it back as "Figlio.Letto", then obeys the menu's commands
// until "fine"; on "attiva" it asks the menu back before answering. Exit code 0 on a clean end.
#include "MenuClient.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argomenti = app.arguments();
    if (argomenti.size() < 2)
        return 2;

    MenuClient menu;
    if (!menu.Connetti(argomenti.at(1), QStringLiteral("StampeFiscali"), QStringLiteral("Figlio"))) {
        std::fprintf(stderr, "%s\n", qPrintable(menu.ultimoErrore().descrizione()));
        return 3;
    }
    QObject::connect(
        &menu, &MenuClient::EseguiComando,
        [&](const QString &, const QString &keySec, const QString &com, const Variant &, Variant &rit) {
            if (com.compare(QStringLiteral("attiva"), Qt::CaseInsensitive) == 0) {
                // Asks the menu back while the menu waits for this answer.
                rit = menu.Attiva(keySec).toString() + menu.NomeTerminale();
            } else if (com.compare(QStringLiteral("esiste"), Qt::CaseInsensitive) == 0) {
                rit = true;
            } else if (com.compare(QStringLiteral("fine"), Qt::CaseInsensitive) == 0) {
                rit = QString();
                QTimer::singleShot(0, &app, [&] {
                    menu.Disconnetti();
                    app.exit(0);
                });
            }
        });
    QObject::connect(&menu, &MenuClient::menuDisconnesso, &app, [&] { app.exit(4); });
    try {
        const Variant ragSoc = menu.LeggiParam(QStringLiteral("ditta.ragsoc"));
        menu.ScriviParam(QStringLiteral("Figlio.Letto"), QString(),
                         ragSoc.toString() + QStringLiteral(" letta"));
    } catch (const ErroreMenu &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.descrizione()));
        return 5;
    }
    return app.exec();
}
