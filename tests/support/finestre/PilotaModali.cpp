#include "PilotaModali.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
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

QList<PilotaModali *> &Piloti()
{
    static QList<PilotaModali *> piloti;
    return piloti;
}

// Watches the modal windows of the test process: one that nobody answers, or whose answer cannot
// be given, fails the running test with what it says and is closed, so that the code under test
// returns. A test that still does not end soon after is ended with its process, so that no
// unexpected window ever holds a test until the runner's time-out.
class GuardiaModali : public QObject
{
public:
    // After a window was closed by force, the test has this long to end.
    static constexpr int kFineTest = 10000;
    // Windows closed by force in one test before its process is ended (a path that loops).
    static constexpr int kMassimoChiuse = 5;

    static GuardiaModali &Istanza()
    {
        static QPointer<GuardiaModali> istanza;
        if (!istanza)
            istanza = new GuardiaModali(QCoreApplication::instance());
        return *istanza;
    }

    void Fallisci(QWidget *finestra, const QString &perche)
    {
        const QString descrizione = PilotaModali::Descrivi(finestra);
        ADD_FAILURE() << perche.toStdString() << ": " << descrizione.toStdString();
        m_modale = nullptr;
        const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
        if (!m_test || m_test != test) {
            m_test = test;
            m_chiuse = 0;
            m_scadenza.start();
        }
        if (++m_chiuse > kMassimoChiuse)
            Termina(QStringLiteral("%1 windows closed by force in one test").arg(m_chiuse));
        if (auto *dialogo = qobject_cast<QDialog *>(finestra))
            dialogo->done(QDialog::Rejected);
        else
            finestra->hide();
    }

private:
    explicit GuardiaModali(QObject *genitore) : QObject(genitore)
    {
        m_timer.setInterval(100);
        connect(&m_timer, &QTimer::timeout, this, &GuardiaModali::controlla);
        m_timer.start();
    }

    [[noreturn]] static void Termina(const QString &perche)
    {
        std::fprintf(stderr, "PilotaModali: %s: the test process ends here\n", qPrintable(perche));
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(1);
    }

    void controlla()
    {
        if (m_test) {
            if (::testing::UnitTest::GetInstance()->current_test_info() != m_test)
                m_test = nullptr;
            else if (m_scadenza.elapsed() > kFineTest)
                Termina(QStringLiteral("the test did not end %1 s after an unexpected modal window")
                            .arg(kFineTest / 1000));
        }
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return;
        QWidget *modale = QApplication::activeModalWidget();
        if (!modale || !modale->isVisible()) {
            m_modale = nullptr;
            return;
        }
        // A driver still running its answer (its action, or the button's own work) holds it.
        for (const PilotaModali *p : std::as_const(Piloti())) {
            if (p->InRisposta() == modale) {
                m_modale = nullptr;
                return;
            }
        }
        if (modale != m_modale) {
            m_modale = modale;
            m_da.start();
            return;
        }
        if (m_da.elapsed() >= PilotaModali::kAttesaRisposta)
            Fallisci(modale, QStringLiteral("a modal window nobody answered in %1 s")
                                 .arg(PilotaModali::kAttesaRisposta / 1000));
    }

    QTimer m_timer;
    QPointer<QWidget> m_modale;
    QElapsedTimer m_da;
    const ::testing::TestInfo *m_test = nullptr;
    QElapsedTimer m_scadenza;
    int m_chiuse = 0;
};

// Every test process with an application gets the watch, also when no driver is in scope.
void AvviaGuardia()
{
    QTimer::singleShot(0, QCoreApplication::instance(), [] { GuardiaModali::Istanza(); });
}
Q_COREAPP_STARTUP_FUNCTION(AvviaGuardia)

QString SenzaAcceleratore(QString testo)
{
    testo.remove(u'&');
    return testo;
}

} // namespace

PilotaModali::PilotaModali()
{
    GuardiaModali::Istanza();
    Piloti().append(this);
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &PilotaModali::controlla);
    m_timer.start();
}

PilotaModali::~PilotaModali()
{
    Piloti().removeAll(this);
}

QWidget *PilotaModali::InRisposta() const
{
    return m_inRisposta;
}

void PilotaModali::Premi(const QString &bottone, std::function<void(QWidget *)> azione)
{
    m_risposte.append({bottone, std::move(azione)});
}

QString PilotaModali::TestoDi(QWidget *finestra)
{
    if (auto *box = qobject_cast<QMessageBox *>(finestra))
        return box->text();
    if (auto *txt = finestra->findChild<QPlainTextEdit *>(QStringLiteral("txtMessaggio"));
        txt && txt->isVisible())
        return txt->toPlainText();
    if (auto *lab = finestra->findChild<QLabel *>(QStringLiteral("LabMessaggio")))
        return lab->text();
    return {};
}

QString PilotaModali::Descrivi(QWidget *finestra)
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
        if (!b->isVisibleTo(finestra) || b->window() != finestra)
            continue;
        QString nome = SenzaAcceleratore(b->text());
        if (nome.isEmpty())
            nome = b->objectName();
        if (!b->isEnabled())
            nome += QStringLiteral(" (disabled)");
        pulsanti << QStringLiteral("\"%1\"").arg(nome);
    }
    return QStringLiteral("window \"%1\" (%2) says \"%3\", buttons %4")
        .arg(finestra->windowTitle(), finestra->objectName(), testo, pulsanti.join(QStringLiteral(", ")));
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
    QWidget *modale = QApplication::activeModalWidget();
    if (!modale || !modale->isVisible()) {
        m_ultima = nullptr;
        return;
    }
    if (modale == m_ultima || m_risposte.isEmpty())
        return;
    const Risposta r = m_risposte.takeFirst();
    m_ultima = modale;
    m_testi << TestoDi(modale);
    m_titoli << modale->windowTitle();
    const QPointer<QWidget> finestra = modale;
    m_inRisposta = modale;
    if (r.azione)
        r.azione(modale);
    const QString cercato = SenzaAcceleratore(r.bottone);
    if (finestra) {
        for (QAbstractButton *b : finestra->findChildren<QAbstractButton *>()) {
            if (b->isVisible() && b->isEnabled() &&
                (SenzaAcceleratore(b->text()).compare(cercato, Qt::CaseInsensitive) == 0 ||
                 b->objectName() == r.bottone)) {
                b->click();
                m_inRisposta = nullptr;
                return;
            }
        }
    }
    m_inRisposta = nullptr;
    m_errori << r.bottone;
    if (finestra && finestra->isVisible())
        GuardiaModali::Istanza().Fallisci(
            finestra,
            QStringLiteral("the answer's button \"%1\" is not in the window, or not enabled").arg(r.bottone));
}
