#pragma once

#include "GuardiaModali.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

class QWidget;

// Answers the modal windows that the code under test opens, in the order they come, by
// pressing the button named in each answer (its caption without "&", or its objectName).
// It records the text and title of each window it answered.
// A test clicks synchronously, so a modal window left open would hold it until the runner kills
// it: a modal window that no driver answers within kAttesaRisposta ms (none is queued, or the
// driver that has one is busy below it), and a window whose answer names a button it does not
// show enabled, fail the test at once with the window's title, text and buttons, and the window
// is closed so the test runs on to its end (GuardiaModali, in every test process with a widget
// application, with or without a driver in scope).
class PilotaModali : public QObject
{
    Q_OBJECT

public:
    static constexpr int kAttesaRisposta = GuardiaModali::kAttesaRisposta;

    PilotaModali();
    ~PilotaModali() override;

    // Queues an answer; azione, when given, runs on the window before the button is pressed
    // (a screenshot, a check of the layout). With no button the action alone answers the window,
    // as a user working in it: what it starts from the window's own events (a shortcut, a close)
    // may open another window, which the next answer meets.
    void Premi(const QString &bottone, std::function<void(QWidget *)> azione = {});
    int InAttesa() const { return int(m_risposte.size()); }
    // Drops the answers not used yet, whose windows a test found would not come: how many they were.
    int Scarta();
    const QStringList &Testi() const { return m_testi; }
    const QStringList &Titoli() const { return m_titoli; }
    // Answers already given whose button was not found (each failed the test already).
    const QStringList &Errori() const { return m_errori; }
    // The window this driver is answering now (its action or its button still running), if any.
    QWidget *InRisposta() const;

    // The text a message window shows: its label or scrolling box, or a message box's text.
    static QString TestoDi(QWidget *finestra) { return GuardiaModali::TestoDi(finestra); }
    // The window as a failure names it: title, text (the labels of any other window) and the
    // captions of its buttons.
    static QString Descrivi(QWidget *finestra) { return GuardiaModali::Descrivi(finestra); }
    // Saves the window's image as $SF_BUILD_DIR/screenshots/<nome>.png; the path, empty on failure.
    static QString Fotografa(QWidget *finestra, const QString &nome);

private:
    struct Risposta {
        QString bottone;
        std::function<void(QWidget *)> azione;
    };
    void controlla();

    QTimer m_timer;
    QList<Risposta> m_risposte;
    QPointer<QWidget> m_ultima;
    QPointer<QWidget> m_inRisposta;
    QStringList m_testi;
    QStringList m_titoli;
    QStringList m_errori;
};
