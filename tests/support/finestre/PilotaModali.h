#pragma once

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
// It records the text and title of each window it answered. A window for which no answer is
// queued is left open, so the test sees it hang no further than its own time-outs: queue an
// answer for every message the path shows.
class PilotaModali : public QObject
{
    Q_OBJECT

public:
    PilotaModali();
    ~PilotaModali() override;

    // Queues an answer; azione, when given, runs on the window before the button is pressed
    // (a screenshot, a check of the layout).
    void Premi(const QString &bottone, std::function<void(QWidget *)> azione = {});
    int InAttesa() const { return int(m_risposte.size()); }
    const QStringList &Testi() const { return m_testi; }
    const QStringList &Titoli() const { return m_titoli; }
    // Answers already given whose button was not found.
    const QStringList &Errori() const { return m_errori; }

    // The text a message window shows: its label or scrolling box, or a message box's text.
    static QString TestoDi(QWidget *finestra);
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
    QStringList m_testi;
    QStringList m_titoli;
    QStringList m_errori;
};
