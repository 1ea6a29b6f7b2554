#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QWidget;

namespace testing
{
class TestInfo;
}

// Watches the modal windows of the test process: one that nobody answers within kAttesaRisposta
// ms, or whose answer cannot be given, fails the running test with what it says and is closed, so
// that the code under test returns. A test that still does not end soon after is ended with its
// process, so that no unexpected window ever holds a test until the runner's time-out.
// tests/CMakeLists.txt links it into every test executable that can make a widget application,
// and it starts with the application, with or without a driver in scope.
class GuardiaModali : public QObject
{
public:
    static constexpr int kAttesaRisposta = 3000;
    // After a window was closed by force, the test has this long to end.
    static constexpr int kFineTest = 10000;
    // Windows closed by force in one test before its process is ended (a path that loops).
    static constexpr int kMassimoChiuse = 5;

    static GuardiaModali &Istanza();

    // Fails the running test naming the window and why, and closes the window.
    void Fallisci(QWidget *finestra, const QString &perche);

    // A driver answering a window (its action or its button still running) holds it from the
    // watch until it lets it go.
    static void Trattieni(QWidget *finestra);
    static void Rilascia(QWidget *finestra);

    // The text a message window shows: its label or scrolling box, or a message box's text.
    static QString TestoDi(QWidget *finestra);
    // The window as a failure names it: title, text (the labels of any other window) and the
    // captions of its buttons.
    static QString Descrivi(QWidget *finestra);
    // A button's caption as a test names it: without the "&" of its access key.
    static QString SenzaAcceleratore(QString testo);

private:
    explicit GuardiaModali(QObject *genitore);
    [[noreturn]] static void Termina(const QString &perche);
    void controlla();

    QTimer m_timer;
    QPointer<QWidget> m_modale;
    QElapsedTimer m_da;
    const ::testing::TestInfo *m_test = nullptr;
    QElapsedTimer m_scadenza;
    int m_chiuse = 0;
};
