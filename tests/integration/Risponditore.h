/*
 * Polls for the open modal window on a 5 ms timer and clicks a button in it. The timer fires only
 * while an event loop runs, a modal window's own loop included. Each window's text is stored
 * before the click, and the window is then remembered so that later ticks pass it over.
 */
#pragma once

#include "FinestreModaliAperta.h"
#include "GuardiaModali.h"
#include "PilotaModali.h"

#include <QAbstractButton>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

// Answers every message window as it comes, with its first choice ("Ok", "Sì"), as a user who reads
// it, and keeps its text.
class Risponditore : public QObject
{
public:
    explicit Risponditore(QStringList &testi) : m_testi(testi)
    {
        GuardiaModali::Istanza();
        connect(&m_timer, &QTimer::timeout, this, &Risponditore::Controlla);
        m_timer.start(5);
    }

    static bool NessunaFinestra() { return FinestreModali::Aperta() == nullptr; }

private:
    void Controlla()
    {
        QWidget *m = FinestreModali::Aperta();
        if (!m) {
            m_ultima = nullptr;
            return;
        }
        if (m == m_ultima)
            return;
        m_ultima = m;
        m_testi << PilotaModali::TestoDi(m);
        QList<QAbstractButton *> pulsanti;
        for (QAbstractButton *b : m->findChildren<QAbstractButton *>())
            if (b->isVisible() && b->isEnabled())
                pulsanti << b;
        // The wording outranks the button order: with "Yes" before "OK", the "Ok" pass runs first
        // and clicks "OK".
        for (const char *scelta : {"Ok", "Sì", "Si", "Yes"})
            for (QAbstractButton *b : pulsanti)
                if (GuardiaModali::SenzaAcceleratore(b->text()).compare(QString::fromUtf8(scelta),
                                                                        Qt::CaseInsensitive) == 0) {
                    b->click();
                    return;
                }
        if (!pulsanti.isEmpty())
            pulsanti.first()->click();
    }

    // The caller's list, held by reference, so it must outlive this object.
    QStringList &m_testi;
    QTimer m_timer;
    // Becomes null when the window is destroyed, so a new one at the same address is still
    // answered.
    QPointer<QWidget> m_ultima;
};
