/*
 * Pairs the queued answers with application-modal windows, first in, first out. A 5 ms timer runs
 * controlla, which takes one answer for a window newly met, records its text and title, and holds
 * it from the watch while the action and the click run. An answer whose button cannot be pressed
 * is kept in m_errori, and a window still visible then goes to GuardiaModali to fail the test.
 */
#include "PilotaModali.h"

#include "FinestreModaliAperta.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QScopeGuard>
#include <QWidget>
#include <utility>

PilotaModali::PilotaModali()
{
    GuardiaModali::Istanza();
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &PilotaModali::controlla);
    m_timer.start();
}

PilotaModali::~PilotaModali() = default;

QWidget *PilotaModali::InRisposta() const
{
    return m_inRisposta;
}

void PilotaModali::Premi(const QString &bottone, std::function<void(QWidget *)> azione)
{
    m_risposte.append({bottone, std::move(azione)});
}

int PilotaModali::Scarta()
{
    return int(std::exchange(m_risposte, {}).size());
}

QString PilotaModali::Fotografa(QWidget *finestra, const QString &nome)
{
    const QString base = qEnvironmentVariable("SF_BUILD_DIR");
    QDir dir(base);
    if (!dir.mkpath(QStringLiteral("screenshots")))
        return {};
    const QString percorso = dir.filePath(QStringLiteral("screenshots/%1.png").arg(nome));
    return finestra->grab().save(percorso) ? percorso : QString();
}

void PilotaModali::controlla()
{
    QWidget *modale = FinestreModali::Aperta();
    if (!modale) {
        m_ultima = nullptr;
        return;
    }
    // A window stays answered until a tick finds no modal one or another is answered, so a reused
    // window can take a new answer.
    if (modale == m_ultima || m_risposte.isEmpty())
        return;
    // Copied out of the queue first, as the action may queue or drop answers.
    const Risposta r = m_risposte.takeFirst();
    m_ultima = modale;
    m_testi << TestoDi(modale);
    m_titoli << modale->windowTitle();
    const QPointer<QWidget> finestra = modale;
    m_inRisposta = modale;
    GuardiaModali::Trattieni(modale);
    const auto rilascia = qScopeGuard([this, finestra] {
        m_inRisposta = nullptr;
        GuardiaModali::Rilascia(finestra);
    });
    if (r.azione)
        r.azione(modale);
    if (r.bottone.isEmpty())
        return;
    const QString cercato = GuardiaModali::SenzaAcceleratore(r.bottone);
    if (finestra) {
        for (QAbstractButton *b : finestra->findChildren<QAbstractButton *>()) {
            // Captions match without "&" or case, so "ok" finds "&OK"; the objectName must match
            // exactly.
            if (b->isVisible() && b->isEnabled() &&
                (GuardiaModali::SenzaAcceleratore(b->text()).compare(cercato, Qt::CaseInsensitive) == 0 ||
                 b->objectName() == r.bottone)) {
                b->click();
                // The click may have destroyed the window and its buttons, so the loop must not go
                // on.
                return;
            }
        }
    }
    m_errori << r.bottone;
    if (finestra && finestra->isVisible())
        GuardiaModali::Istanza().Fallisci(
            finestra,
            QStringLiteral("the answer's button \"%1\" is not in the window, or not enabled").arg(r.bottone));
}
