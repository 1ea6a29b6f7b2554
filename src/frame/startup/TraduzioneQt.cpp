/*
 * Loads Qt's Italian texts and installs them in the application, which owns the translator:
 * installing does not take ownership, and the translator must outlive this call.
 */
#include "TraduzioneQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool CaricaTraduzioneQt(QCoreApplication &app)
{
    auto *traduzione = new QTranslator(&app);
    if (!traduzione->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traduzione;
        return false;
    }
    return QCoreApplication::installTranslator(traduzione);
}
