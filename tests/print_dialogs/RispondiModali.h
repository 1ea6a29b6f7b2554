#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

// Answers the message boxes that the code under test opens, in order, by pressing the button
// whose caption (without "&") is queued; records the text of each box answered.
class RispondiModali : public QObject
{
    Q_OBJECT

public:
    RispondiModali();
    void Premi(const QString &psBottone) { m_risposte.append(psBottone); }
    int InAttesa() const { return int(m_risposte.size()); }
    const QStringList &Testi() const { return m_testi; }

private:
    void controlla();
    QTimer m_timer;
    QStringList m_risposte;
    QStringList m_testi;
};
