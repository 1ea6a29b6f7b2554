/*
 * Keeps a test from hanging on a modal window that nobody answers. A timer, which also fires
 * inside a dialog's own event loop, looks for the open modal window; one that stays the same for
 * kAttesaRisposta is described, reported as a test failure and closed. Windows held through
 * Trattieni are exempt. When closing windows does not bring the test to its end, the whole process
 * is ended.
 */
#include "GuardiaModali.h"
#include "FinestreModaliAperta.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{

QList<QPointer<QWidget>> &Trattenute()
{
    // An entry turns null when its window is destroyed, so a new window at the same address is not
    // taken for a held one.
    static QList<QPointer<QWidget>> finestre;
    return finestre;
}

// Every test process with an application gets the watch, also when no driver is in scope.
void AvviaGuardia()
{
    // Startup functions run inside the application's constructor; the zero timer puts the work off
    // until events are processed.
    QTimer::singleShot(0, QCoreApplication::instance(), [] { GuardiaModali::Istanza(); });
}
Q_COREAPP_STARTUP_FUNCTION(AvviaGuardia)

} // namespace

GuardiaModali &GuardiaModali::Istanza()
{
    // Turns null when the application deletes the guard, its child, so a later application gets a
    // new one.
    static QPointer<GuardiaModali> istanza;
    if (!istanza)
        istanza = new GuardiaModali(QCoreApplication::instance());
    return *istanza;
}

GuardiaModali::GuardiaModali(QObject *genitore) : QObject(genitore)
{
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &GuardiaModali::controlla);
    m_timer.start();
}

void GuardiaModali::Fallisci(QWidget *finestra, const QString &perche)
{
    // Taken before the window is closed: TestoDi reads txtMessaggio only while it is visible.
    const QString descrizione = Descrivi(finestra);
    ADD_FAILURE() << perche.toStdString() << ": " << descrizione.toStdString();
    m_modale = nullptr;
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    // A helper process that a test starts runs no test: it says it on its error output.
    if (!test)
        std::fprintf(stderr, "GuardiaModali: %s: %s\n", qPrintable(perche), qPrintable(descrizione));
    // The first forced closing in a test starts its count and deadline; later ones do not extend
    // the deadline.
    if (!m_test || m_test != test) {
        m_test = test;
        m_chiuse = 0;
        m_scadenza.start();
    }
    // Counted before the comparison: kMassimoChiuse windows are closed, and the next one ends the
    // process.
    if (++m_chiuse > kMassimoChiuse)
        Termina(QStringLiteral("%1 windows closed by force in one test").arg(m_chiuse));
    if (auto *dialogo = qobject_cast<QDialog *>(finestra))
        dialogo->done(QDialog::Rejected);
    else
        finestra->hide();
}

void GuardiaModali::Trattieni(QWidget *finestra)
{
    Trattenute().append(finestra);
}

void GuardiaModali::Rilascia(QWidget *finestra)
{
    QList<QPointer<QWidget>> &t = Trattenute();
    for (qsizetype i = t.size() - 1; i >= 0; --i) {
        if (t[i] == finestra || !t[i]) {
            t.removeAt(i);
            if (finestra)
                return;
        }
    }
}

void GuardiaModali::Termina(const QString &perche)
{
    std::fprintf(stderr, "PilotaModali: %s: the test process ends here\n", qPrintable(perche));
    // _Exit does not flush the streams, so buffered test output would be lost.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(1);
}

void GuardiaModali::controlla()
{
    // Set only once a window has been closed by force, so other tests have no deadline here.
    if (m_test) {
        if (::testing::UnitTest::GetInstance()->current_test_info() != m_test)
            m_test = nullptr;
        else if (m_scadenza.elapsed() > kFineTest)
            Termina(QStringLiteral("the test did not end %1 s after an unexpected modal window")
                        .arg(kFineTest / 1000));
    }
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    QWidget *modale = FinestreModali::Aperta();
    if (!modale) {
        m_modale = nullptr;
        return;
    }
    if (Trattenute().contains(modale)) {
        // Forgetting the window gives it a full wait again once it is released.
        m_modale = nullptr;
        return;
    }
    // A window seen for the first time only starts the clock.
    if (modale != m_modale) {
        m_modale = modale;
        m_da.start();
        return;
    }
    if (m_da.elapsed() >= kAttesaRisposta)
        Fallisci(modale,
                 QStringLiteral("a modal window nobody answered in %1 s").arg(kAttesaRisposta / 1000));
}

QString GuardiaModali::SenzaAcceleratore(QString testo)
{
    testo.remove(u'&');
    return testo;
}

QString GuardiaModali::TestoDi(QWidget *finestra)
{
    if (auto *box = qobject_cast<QMessageBox *>(finestra))
        return box->text();
    // A hidden txtMessaggio is passed over for the label.
    if (auto *txt = finestra->findChild<QPlainTextEdit *>(QStringLiteral("txtMessaggio"));
        txt && txt->isVisible())
        return txt->toPlainText();
    if (auto *lab = finestra->findChild<QLabel *>(QStringLiteral("LabMessaggio")))
        return lab->text();
    return {};
}

QString GuardiaModali::Descrivi(QWidget *finestra)
{
    QString testo = TestoDi(finestra);
    if (auto *d = qobject_cast<QInputDialog *>(finestra))
        testo = d->labelText();
    if (testo.isEmpty()) {
        QStringList etichette;
        for (const QLabel *l : finestra->findChildren<QLabel *>())
            if (l->isVisibleTo(finestra) && !l->text().isEmpty())
                etichette << l->text();
        testo = etichette.join(u'\n');
    }
    QStringList pulsanti;
    for (const QAbstractButton *b : finestra->findChildren<QAbstractButton *>()) {
        // The search also finds buttons of child windows, which are not this window's answers.
        if (!b->isVisibleTo(finestra) || b->window() != finestra)
            continue;
        QString nome = SenzaAcceleratore(b->text());
        if (nome.isEmpty())
            nome = b->objectName();
        if (!b->isEnabled())
            nome += QStringLiteral(" (disabled)");
        pulsanti << QStringLiteral("\"%1\"").arg(nome);
    }
    // One arg call fills all four places at once, so a "%1" inside a title or message stays as it
    // is.
    return QStringLiteral("window \"%1\" (%2) says \"%3\", buttons %4")
        .arg(finestra->windowTitle(), finestra->objectName(), testo, pulsanti.join(QStringLiteral(", ")));
}
