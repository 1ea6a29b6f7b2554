// Sets the test environment before main(), so a test binary run by hand behaves as under CTest.
#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

namespace {

void impostaSeManca(const char *nome, const QByteArray &valore)
{
    if (qEnvironmentVariableIsEmpty(nome))
        qputenv(nome, valore);
}

// The program keeps its own default printer in $XDG_CONFIG_HOME/stampe-fiscali/win.ini: each test
// process gets a folder of its own, so tests running side by side never see each other's printer
// nor the user's.
QTemporaryDir &configurazione()
{
    static QTemporaryDir cartella;
    return cartella;
}

const bool ambienteImpostato = [] {
    if (configurazione().isValid())
        qputenv("XDG_CONFIG_HOME", configurazione().path().toLocal8Bit());
    impostaSeManca("QT_QPA_PLATFORM", "offscreen");
    impostaSeManca("LC_ALL", "C.UTF-8");
    impostaSeManca("SF_SOURCE_DIR", SF_SOURCE_DIR);
    impostaSeManca("SF_BUILD_DIR", SF_BUILD_DIR);
    return true;
}();

} // namespace
