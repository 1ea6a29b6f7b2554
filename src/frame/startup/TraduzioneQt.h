#pragma once

class QCoreApplication;

// Qt's own texts (standard buttons, file chooser, context menus) in Italian, from the translation
// that Qt installs with the system (Debian package qt6-translations-l10n). False when it is not
// there: the texts stay in English.
bool CaricaTraduzioneQt(QCoreApplication &app);
