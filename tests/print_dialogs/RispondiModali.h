#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

// Answers the message boxes that the code under test opens, in order, by pressing the button
// whose caption (without "&") is queued; records the text of each box answered. A box without the
// queued button fails the test (and is closed by the modal-window watch).
class RispondiModali : public QObject
{
    Q_OBJECT

public:
    RispondiModali();
    void Premi(const QString &psBottone) { m_risposte.append(psBottone); }
    // Runs the action, in queue order, once a window other than a message box is the active
    // modal one and at most `risposteRimaste` answers are still queued: the steps follow the
    // dialogs rather than the clock, so a slow machine cannot reorder them.
    void Quando(int risposteRimaste, std::function<void()> azione)
    {
        m_passi.append({risposteRimaste, std::move(azione)});
    }
    int InAttesa() const { return int(m_risposte.size()); }
    const QStringList &Testi() const { return m_testi; }

private:
    void controlla();
    QTimer m_timer;
    QStringList m_risposte;
    QStringList m_testi;
    struct Passo {
        int risposteRimaste;
        std::function<void()> azione;
    };
    QList<Passo> m_passi;
};
