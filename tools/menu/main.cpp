#include "ArchivioSegreti.h"
#include "FileParametri.h"
#include "FinestraMenu.h"
#include "MenuAzienda.h"
#include "TraduzioneQt.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("menu-azienda"));
    CaricaTraduzioneQt(app);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Menu dell'azienda: avvia le stampe fiscali."));
    // The toolkit's help option describes itself in English, and its --help-all lists the
    // toolkit's own options in English: the menu's help option is its own.
    const QCommandLineOption aiuto({QStringLiteral("h"), QStringLiteral("help")},
                                   QStringLiteral("Mostra l'aiuto sulle opzioni della riga di comando."));
    const QCommandLineOption programma(
        QStringLiteral("programma"),
        QStringLiteral("Percorso di stampe-fiscali (predefinito: accanto a questo "
                       "programma, poi quello della compilazione)."),
        QStringLiteral("file"));
    const QCommandLineOption istanza(QStringLiteral("istanza"), QStringLiteral("Nome dell'istanza del menu."),
                                     QStringLiteral("nome"), QStringLiteral("azienda"));
    parser.addOptions({aiuto, programma, istanza});
    parser.addPositionalArgument(QStringLiteral("parametri"),
                                 QStringLiteral("File dei parametri (chiave=valore)."));
    parser.process(app);
    if (parser.isSet(aiuto))
        parser.showHelp(0);
    if (parser.positionalArguments().size() != 1) {
        err << "Indicare il file dei parametri\n";
        return 2;
    }

    FileParametri parametri;
    QString errore;
    if (!FileParametri::Leggi(parser.positionalArguments().first(), parametri, &errore)) {
        err << errore << '\n';
        return 1;
    }
    for (const QString &a : parametri.avvisi)
        err << a << '\n';

    MenuAzienda menu;
    for (auto it = parametri.parametri.cbegin(); it != parametri.parametri.cend(); ++it)
        menu.impostaParametro(it.key(), Variant(it.value()));
    menu.impostaNomeTerminale(parametri.nomeTerminale);
    menu.impostaDataLavoro(parametri.dataLavoro.isValid() ? parametri.dataLavoro : QDate::currentDate());
    menu.impostaPathIniTerminale(parametri.pathIniTerminale);
    menu.impostaArchivioSegreti(ArchivioSegreti::Desktop());
    menu.impostaChiediLogin([](QString &login, QString &password) {
        bool ok = false;
        login = QInputDialog::getText(nullptr, QStringLiteral("Accesso al database"),
                                      QStringLiteral("Utente:"), QLineEdit::Normal, login, &ok);
        if (!ok)
            return false;
        password = QInputDialog::getText(nullptr, QStringLiteral("Accesso al database"),
                                         QStringLiteral("Password:"), QLineEdit::Password, QString(), &ok);
        return ok;
    });
    if (!menu.avvia(parser.value(istanza), &errore)) {
        err << QStringLiteral("Il menu non si avvia: %1\n").arg(errore);
        return 1;
    }

    QString percorso = parser.value(programma);
    if (percorso.isEmpty()) {
        percorso = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("stampe-fiscali"));
        if (!QFileInfo(percorso).isExecutable())
            percorso = QStringLiteral(SF_PROGRAMMA_COMPILATO);
    }
    FinestraMenu finestra(menu, parser.value(istanza), percorso);
    finestra.show();
    return QApplication::exec();
}
