// Sets the test environment before main(), so a test binary run by hand behaves as under CTest.
#include <QByteArray>
#include <QtGlobal>

namespace {

void impostaSeManca(const char *nome, const QByteArray &valore)
{
    if (qEnvironmentVariableIsEmpty(nome))
        qputenv(nome, valore);
}

const bool ambienteImpostato = [] {
    impostaSeManca("QT_QPA_PLATFORM", "offscreen");
    impostaSeManca("LC_ALL", "C.UTF-8");
    impostaSeManca("SF_SOURCE_DIR", SF_SOURCE_DIR);
    impostaSeManca("SF_BUILD_DIR", SF_BUILD_DIR);
    return true;
}();

} // namespace
