// The frame's behaviour on the program's real windows, opened as the menu opens them: the launch
// values they receive, their help pages, their keys and the scaling of the windows they open.
#include "FinestreVere.h"
#include "Attesa.h"
#include "FinestraPrincipale.h"
#include "Forms.h"
#include "FrmStaRegIva.h"
#include "Globali.h"
#include "GlobaliStampa.h"
#include "IServiziStampanti.h"
#include "PilotaModali.h"
#include "StampaQt.h"
#include "frmStaRegIvaAltDat.h"
#include "modHTMLHelp.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <gtest/gtest.h>
#include <optional>
#include <signal.h>

namespace
{

// The launch values reach the window itself: its secondary key names its own screen factor
// ("Generale" -2: one factor per window) and "/RO" makes it read-only.
TEST_F(FinestreVere, ValoriDiLancioEFattoreDellaFinestra)
{
    gdRisVid = -2;
    gdRisVidPers = 1;
    ScriviFattori({{"STAMPEFISC-REGIVA", "1.25"}});
    FinestraPrincipale *registro =
        Apri(QStringLiteral("FrmStaRegIva"), QStringLiteral("REGIVA"), QStringLiteral("/FFrmStaRegIva /RO"));
    ASSERT_NE(registro, nullptr);
    EXPECT_EQ(registro->property("osKeySec").toString(), QStringLiteral("REGIVA"));
    EXPECT_EQ(registro->property("osParam").toString(), QStringLiteral("/FFrmStaRegIva /RO"));
    EXPECT_EQ(registro->property("oiAbilRW").toInt(), 0);
    EXPECT_DOUBLE_EQ(registro->property("odRisVidVal").toDouble(), 1.25);
    EXPECT_FALSE(PilotaModali::Fotografa(registro, QStringLiteral("FrmStaRegIva-125")).isEmpty());

    // A window without a key of its own takes "PersBase"; without "/RO" it may write.
    FinestraPrincipale *giornale = Apri(QStringLiteral("FrmStaGioBol"), QStringLiteral("GIOBOL"));
    ASSERT_NE(giornale, nullptr);
    EXPECT_DOUBLE_EQ(giornale->property("odRisVidVal").toDouble(), 1.0);
    EXPECT_EQ(giornale->property("oiAbilRW").toInt(), 1);

    // The margin-scheme registers read "/RO" into the same member the frame reads.
    FinestraPrincipale *margine = Apri(QStringLiteral("FrmRegIvaMargine"), QStringLiteral("REGMARG"),
                                       QStringLiteral("/FFrmRegIvaMargine /RO"));
    ASSERT_NE(margine, nullptr);
    EXPECT_EQ(margine->property("oiAbilRW").toInt(), 0);
}

// The journal reads "/RO" into the member the frame reads, as the registers do: the window has
// no read-only switch of its own.
TEST_F(FinestreVere, IlGiornaleInSolaLetturaDalMenu)
{
    FinestraPrincipale *giornale =
        Apri(QStringLiteral("FrmStaGioBol"), QStringLiteral("GIOBOL"), QStringLiteral("/FFrmStaGioBol /RO"));
    ASSERT_NE(giornale, nullptr);
    EXPECT_EQ(giornale->property("oiAbilRW").toInt(), 0);
    EXPECT_EQ(giornale->oiAbilRW, 0);
}

// F1 in every main window opens the page of its help context.
TEST_F(FinestreVere, F1ApreLaPaginaDiOgniFinestra)
{
    const std::pair<const char *, const char *> casi[] = {
        {"FrmStaRegIva", "registri-iva.html"},
        {"FrmStaGioBol", "giornale-bollato.html"},
        {"FrmRegIvaMargine", "registri-beni-usati.html"},
        {"frmChiuIva", "chiusura-iva.html"},
        {"FrmChiRiep", "chiusura-riepilogativa.html"},
        {"frmStaIvaCassa", "situazione-iva-cassa.html"},
    };
    for (const auto &[nome, pagina] : casi) {
        FinestraPrincipale *f = Apri(QString::fromUtf8(nome), QStringLiteral("K"));
        ASSERT_NE(f, nullptr) << nome;
        m_pagine.clear();
        f->activateWindow();
        QWidget *fuoco = f->focusWidget() ? f->focusWidget() : f;
        QTest::keyClick(fuoco, Qt::Key_F1);
        EXPECT_EQ(m_pagine, QStringList{QString::fromUtf8(pagina)}) << nome;
    }
}

// The environment the help's opener starts in, for the length of a test, given back at its end:
// PATH led by a folder of the test's own programs (or that folder alone: a desktop without
// xdg-open), no browser named and no desktop's choice of applications, so that the system's
// xdg-open finds nothing to open a page with, as on a desktop without a browser.
class DesktopDiProva
{
public:
    enum class Percorso { ConIlSistema, SoloProva };

    explicit DesktopDiProva(Percorso percorso)
    {
        const QByteArray cartella = QFile::encodeName(m_dir.path());
        Imposta("PATH", percorso == Percorso::SoloProva ? cartella : cartella + ':' + qgetenv("PATH"));
        Imposta("BROWSER", cartella + "/nessun-browser");
        for (const char *nome : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"})
            Imposta(nome, cartella);
        for (const char *nome : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                 "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID"})
            Imposta(nome, std::nullopt);
    }
    ~DesktopDiProva()
    {
        for (const auto &[nome, valore] : m_salvate) {
            if (valore)
                qputenv(nome, *valore);
            else
                qunsetenv(nome);
        }
    }

    // An xdg-open of the test's own: it writes its pid and the page it was given, waits (as an
    // opener waits for the browser it started) until Rilascia, and ends with the status given.
    void XdgOpen(int uscita)
    {
        const QString testo = QStringLiteral("#!/bin/sh\n"
                                             "PATH=/usr/bin:/bin\n"
                                             "printf '%s\\n%s\\n' \"$$\" \"$1\" > '%1/aperta.tmp'\n"
                                             "mv '%1/aperta.tmp' '%1/aperta'\n"
                                             "while [ ! -e '%1/rilascia' ]; do sleep 0.02; done\n"
                                             "exit %2\n")
                                  .arg(m_dir.path())
                                  .arg(uscita);
        QFile f(m_dir.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testo.toLocal8Bit());
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // What the test's xdg-open wrote once it started: its pid and the page; empty before.
    QStringList Aperta() const
    {
        QFile f(m_dir.filePath(QStringLiteral("aperta")));
        return f.open(QIODevice::ReadOnly)
                   ? QString::fromLocal8Bit(f.readAll()).split(u'\n', Qt::SkipEmptyParts)
                   : QStringList();
    }
    void Rilascia() const { QFile(m_dir.filePath(QStringLiteral("rilascia"))).open(QIODevice::WriteOnly); }

private:
    void Imposta(const char *nome, const std::optional<QByteArray> &valore)
    {
        m_salvate.append(
            {nome, qEnvironmentVariableIsSet(nome) ? std::optional(qgetenv(nome)) : std::nullopt});
        if (valore)
            qputenv(nome, *valore);
        else
            qunsetenv(nome);
    }

    QTemporaryDir m_dir;
    QList<std::pair<const char *, std::optional<QByteArray>>> m_salvate;
};

// A process that has ended and been reaped by the program that started it.
bool Finito(qint64 pid)
{
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// Where the desktop cannot open the pages (its xdg-open finds no browser and ends with status 3,
// or there is no xdg-open at all), F1, Ctrl+F1 and Alt+F1 say which page they could not open, so
// that the user can open it by hand. The opener runs without holding the window, so the message
// comes once it has ended.
TEST_F(FinestreVere, AiutoSenzaApritoreNominaLaPagina)
{
    FinestraPrincipale *f = Apri(QStringLiteral("FrmStaRegIva"), QStringLiteral("REGIVA"));
    ASSERT_NE(f, nullptr);
    modHTMLHelp::ImpostaApritore(nullptr);
    const QString cartella = QFileInfo(gsFileHelp).absolutePath();
    const std::pair<Qt::KeyboardModifiers, const char *> tasti[] = {
        {Qt::NoModifier, "registri-iva.html"},
        {Qt::ControlModifier, "sommario.html"},
        {Qt::AltModifier, "indice.html"},
    };
    for (const auto percorso :
         {DesktopDiProva::Percorso::ConIlSistema, DesktopDiProva::Percorso::SoloProva}) {
        SCOPED_TRACE(percorso == DesktopDiProva::Percorso::SoloProva ? "no xdg-open"
                                                                     : "the system's xdg-open");
        DesktopDiProva desktop(percorso);
        for (const auto &[modificatori, pagina] : tasti) {
            PilotaModali pilota;
            pilota.Premi(QStringLiteral("Ok"));
            f->activateWindow();
            QWidget *fuoco = f->focusWidget() ? f->focusWidget() : f;
            QTest::keyClick(fuoco, Qt::Key_F1, modificatori);
            // The opener is a shell script: on a busy machine it may take long to end.
            EXPECT_TRUE(QTest::qWaitFor([&pilota] { return pilota.InAttesa() == 0; }, kAttesaMassimaMs))
                << pagina;
            EXPECT_EQ(
                pilota.Testi(),
                QStringList{
                    QStringLiteral("Impossibile aprire la pagina della guida: nessun programma del desktop "
                                   "apre il file\n%1\nAprirlo con il browser.")
                        .arg(QDir::toNativeSeparators(cartella + u'/' + QLatin1String(pagina)))})
                << pagina;
        }
    }
}

// Where the desktop opens the page, F1 says nothing. The opener may run as long as the browser it
// started: the window goes on meanwhile, and its end without a fault says nothing either.
TEST_F(FinestreVere, AiutoApertoDalDesktopNonDiceNulla)
{
    FinestraPrincipale *f = Apri(QStringLiteral("FrmStaRegIva"), QStringLiteral("REGIVA"));
    ASSERT_NE(f, nullptr);
    modHTMLHelp::ImpostaApritore(nullptr);
    DesktopDiProva desktop(DesktopDiProva::Percorso::SoloProva);
    desktop.XdgOpen(0);
    PilotaModali pilota;
    f->activateWindow();
    QWidget *fuoco = f->focusWidget() ? f->focusWidget() : f;
    QTest::keyClick(fuoco, Qt::Key_F1);
    ASSERT_TRUE(QTest::qWaitFor([&desktop] { return desktop.Aperta().size() == 2; }, kAttesaMassimaMs));
    const QStringList aperta = desktop.Aperta();
    EXPECT_EQ(aperta.at(1), QFileInfo(gsFileHelp).absolutePath() + QStringLiteral("/registri-iva.html"));
    const qint64 pid = aperta.at(0).toLongLong();
    // The opener still runs, and the window answers.
    EXPECT_FALSE(Finito(pid));
    QLineEdit *dal = f->Txt(10);
    dal->setFocus();
    QTest::keyClick(dal, Qt::Key_Return);
    EXPECT_EQ(f->focusWidget(), f->Txt(20));

    desktop.Rilascia();
    EXPECT_TRUE(QTest::qWaitFor([pid] { return Finito(pid); }, kAttesaMassimaMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(pilota.Testi(), QStringList());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Enter moves on from a field and from a button without pressing it; Esc closes nothing.
TEST_F(FinestreVere, InvioEdEscNellaFinestraDeiRegistri)
{
    FinestraPrincipale *f = Apri(QStringLiteral("FrmStaRegIva"), QStringLiteral("REGIVA"));
    ASSERT_NE(f, nullptr);
    auto *stampa = f->findChild<QPushButton *>(QStringLiteral("ComStampa"));
    ASSERT_NE(stampa, nullptr);
    bool premuto = false;
    QObject::connect(stampa, &QPushButton::clicked, [&premuto] { premuto = true; });
    stampa->setFocus();
    QTest::keyClick(stampa, Qt::Key_Return);
    EXPECT_FALSE(premuto);
    EXPECT_NE(f->focusWidget(), stampa);

    QLineEdit *dal = f->Txt(10);
    dal->setFocus();
    QTest::keyClick(dal, Qt::Key_Return);
    EXPECT_EQ(f->focusWidget(), f->Txt(20));
    QTest::keyClick(f->focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(Forms::Caricata(f));
}

// Enter and Esc in every main window with the rule, typed at the focused control as a user types
// them: Enter moves on from a field and from a button without pressing it; Esc closes nothing.
TEST_F(FinestreVere, InvioEdEscInOgniFinestra)
{
    const std::pair<const char *, int> casi[] = {
        // The window and one of its fields.
        {"FrmStaRegIva", 10},   {"FrmStaGioBol", 20}, {"FrmRegIvaMargine", 10},
        {"frmStaIvaCassa", 10}, {"frmChiuIva", 10},
    };
    for (const auto &[nome, campo] : casi) {
        SCOPED_TRACE(nome);
        FinestraPrincipale *f = Apri(QString::fromUtf8(nome), QStringLiteral("K"));
        ASSERT_NE(f, nullptr);
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f, kAttesaMassimaMs));

        auto *stampa = f->findChild<QPushButton *>(QStringLiteral("ComStampa"));
        ASSERT_NE(stampa, nullptr);
        bool premuto = false;
        const QMetaObject::Connection c =
            QObject::connect(stampa, &QPushButton::clicked, [&premuto] { premuto = true; });
        stampa->setFocus();
        QTest::keyClick(stampa, Qt::Key_Return);
        QObject::disconnect(c);
        EXPECT_FALSE(premuto);
        EXPECT_NE(f->focusWidget(), stampa);

        QLineEdit *testo = f->Txt(campo);
        ASSERT_NE(testo, nullptr);
        testo->setFocus();
        ASSERT_EQ(f->focusWidget(), testo);
        QTest::keyClick(testo, Qt::Key_Return);
        EXPECT_NE(f->focusWidget(), testo);
        QTest::keyClick(f->focusWidget() ? f->focusWidget() : f, Qt::Key_Escape);
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(Forms::Caricata(f));
    }
}

// Enter moves the focus as Tab does, its frame included: a button, a radio button or a check box
// that Enter reaches is drawn with the focus frame, which a focus not given by the keyboard lacks.
TEST_F(FinestreVere, InvioMostraIlFuocoComeTab)
{
    FinestraPrincipale *f = Apri(QStringLiteral("FrmStaRegIva"), QStringLiteral("REGIVA"));
    ASSERT_NE(f, nullptr);
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f, kAttesaMassimaMs));
    f->Txt(10)->setFocus(Qt::MouseFocusReason);
    QStringList visti;
    for (int i = 0; i < 80 && visti.size() < 3; ++i) {
        QTest::keyClick(f->focusWidget(), Qt::Key_Return);
        QWidget *w = f->focusWidget();
        const QString tipo = qobject_cast<QPushButton *>(w)    ? QStringLiteral("pulsante")
                             : qobject_cast<QRadioButton *>(w) ? QStringLiteral("opzione")
                             : qobject_cast<QCheckBox *>(w)    ? QStringLiteral("casella")
                                                               : QString();
        if (tipo.isEmpty() || visti.contains(tipo))
            continue;
        visti << tipo;
        const QImage conInvio = w->grab().toImage();
        f->setAttribute(Qt::WA_KeyboardFocusChange, false);
        EXPECT_NE(conInvio, w->grab().toImage())
            << tipo.toStdString() << " " << w->objectName().toStdString();
        // The same control reached by Tab from the one before it, where Tab goes there too.
        QTest::keyClick(w, Qt::Key_Tab, Qt::ShiftModifier);
        f->setAttribute(Qt::WA_KeyboardFocusChange, false);
        QTest::keyClick(f->focusWidget(), Qt::Key_Tab);
        if (f->focusWidget() == w) {
            EXPECT_EQ(conInvio, w->grab().toImage()) << tipo.toStdString();
        }
        // Back where Enter left, with no mark of the keyboard: each kind is seen on its own.
        w->setFocus(Qt::OtherFocusReason);
        f->setAttribute(Qt::WA_KeyboardFocusChange, false);
    }
    EXPECT_EQ(visti.size(), 3) << visti.join(u',').toStdString();
}

// The destination dialog opened from the window: its help page on F1, Enter moving the focus,
// Esc closing nothing, and the window's scale, kept no larger than the window it serves.
TEST_F(FinestreVere, DialogoDiDestinazioneDallaFinestra)
{
    gdRisVid = 1.25;
    FinestraPrincipale *f = Apri(QStringLiteral("FrmStaRegIva"), QStringLiteral("REGIVA"));
    ASSERT_NE(f, nullptr);
    const QSize finestra = f->size();

    PilotaModali pilota;
    QSize dialogo;
    QString primo, secondo;
    bool apertoDopoEsc = false;
    QStringList pagine;
    pilota.Premi(QStringLiteral("ComChiudi"), [&](QWidget *w) {
        dialogo = w->size();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([w] { return w->focusWidget() != nullptr; }, kAttesaMassimaMs));
        QWidget *fuoco = w->focusWidget();
        ASSERT_NE(fuoco, nullptr);
        primo = fuoco->objectName() + fuoco->metaObject()->className();
        QTest::keyClick(fuoco, Qt::Key_F1);
        pagine = m_pagine;
        QTest::keyClick(w->focusWidget(), Qt::Key_Return);
        secondo = w->focusWidget()->objectName() + w->focusWidget()->metaObject()->className();
        QTest::keyClick(w->focusWidget(), Qt::Key_Escape);
        apertoDopoEsc = w->isVisible();
        PilotaModali::Fotografa(w, QStringLiteral("FrmSceltaStam-dalla-finestra"));
    });
    m_pagine.clear();
    f->findChild<QPushButton *>(QStringLiteral("comSceStam"))->click();
    EXPECT_EQ(pilota.InAttesa(), 0);
    EXPECT_EQ(pagine, QStringList{QStringLiteral("scelta-stampa.html")});
    EXPECT_NE(primo, secondo);
    EXPECT_TRUE(apertoDopoEsc);
    // As the window, unless that would make it larger than the window.
    const double atteso = std::min({1.25, finestra.width() / 724.0, finestra.height() / 399.0});
    EXPECT_EQ(dialogo, QSize(int(724 * atteso + 0.5), int(399 * atteso + 0.5)));
    EXPECT_LE(dialogo.width(), finestra.width());
    EXPECT_LE(dialogo.height(), finestra.height());
}

// A secondary window scaled as every window is, but kept no larger than the window it serves.
TEST_F(FinestreVere, LaFinestraPerRegistroNonSuperaLaFinestraDeiRegistri)
{
    gdRisVid = 1.6;
    auto *registro =
        qobject_cast<FrmStaRegIva *>(Apri(QStringLiteral("FrmStaRegIva"), QStringLiteral("REGIVA")));
    ASSERT_NE(registro, nullptr);
    registro->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(registro, kAttesaMassimaMs));
    auto *perRegistro = new frmStaRegIvaAltDat(registro);
    perRegistro->Carica();
    EXPECT_LE(perRegistro->width(), registro->width());
    EXPECT_LE(perRegistro->height(), registro->height());
    const double fattore = perRegistro->property("odRisVidVal").toDouble();
    EXPECT_GT(fattore, 1.0);
    EXPECT_LE(fattore, 1.6);
    perRegistro->show();
    EXPECT_FALSE(PilotaModali::Fotografa(perRegistro, QStringLiteral("frmStaRegIvaAltDat-160")).isEmpty());
    delete perRegistro;
}

// The texts a user reads on the line of a label of a window, left to right.
QString RigaDi(const QLabel *etichetta)
{
    const QWidget *finestra = etichetta->window();
    const QRect riga(etichetta->mapTo(finestra, QPoint()), etichetta->size());
    QList<const QLabel *> accanto;
    for (const QLabel *l : finestra->findChildren<QLabel *>()) {
        const QRect r(l->mapTo(finestra, QPoint()), l->size());
        if (l->isVisibleTo(finestra) && !l->text().isEmpty() && r.top() < riga.bottom() &&
            r.bottom() > riga.top())
            accanto << l;
    }
    std::sort(accanto.begin(), accanto.end(), [finestra](const QLabel *a, const QLabel *b) {
        return a->mapTo(finestra, QPoint()).x() < b->mapTo(finestra, QPoint()).x();
    });
    QStringList testi;
    for (const QLabel *l : accanto)
        testi << l->text();
    return testi.join(u' ');
}

// Every main window shows the current printer by name in its "Stampante attuale" box, as the
// destination of its print options: none leaves "Stampante:" with nothing after it. The line reads
// "Stampante" once: a caption "Stampante attuale:" beside the box made it "Stampante attuale:
// Stampante: ...".
TEST_F(FinestreVere, OgniFinestraMostraLaStampanteAttuale)
{
    const QString stampante = GlobaliStampa::Servizi().NomeStampanteCorrente();
    ASSERT_FALSE(stampante.isEmpty());
    const std::pair<const char *, const char *> finestre[] = {
        {"FrmStaRegIva", "REGIVA"}, {"FrmStaGioBol", "GIOBOL"}, {"FrmRegIvaMargine", "REGMARG"},
        {"frmChiuIva", "CHIUIVA"},  {"FrmChiRiep", "CHIRIEP"},  {"frmStaIvaCassa", "IVACASSA"},
    };
    for (const auto &[nome, keySec] : finestre) {
        FinestraPrincipale *f = Apri(QString::fromUtf8(nome), QString::fromUtf8(keySec));
        ASSERT_NE(f, nullptr) << nome;
        auto *etichetta = f->findChild<QLabel *>(QStringLiteral("labStaAttuale"));
        ASSERT_NE(etichetta, nullptr) << nome;
        EXPECT_EQ(etichetta->text(), QStringLiteral("Stampante: ") + stampante) << nome;
        EXPECT_EQ(RigaDi(etichetta).count(QStringLiteral("Stampante")), 1) << nome;
    }
}

// The box a window shows: its kind, title, buttons and icon.
QString Scatola(QWidget *finestra)
{
    QStringList pulsanti;
    for (const QAbstractButton *b : finestra->findChildren<QAbstractButton *>())
        if (b->isVisible())
            pulsanti << b->text();
    QString icona = QStringLiteral("nessuna icona");
    if (const auto *m = qobject_cast<QMessageBox *>(finestra); m && m->icon() != QMessageBox::NoIcon)
        icona = QStringLiteral("icona %1").arg(int(m->icon()));
    return QStringList{QString::fromLatin1(finestra->metaObject()->className()), finestra->windowTitle(),
                       pulsanti.join(u','), icona}
        .join(u'|');
}

// A main window asked to close while a request of it goes on (as while it prints) refuses in one
// box in every program: the message window with its "&Ok" and no icon, under the program's title.
// The text is the window's: the summary settlement words it its own way.
TEST_F(FinestreVere, LaChiusuraRifiutataHaUnaSolaScatola)
{
    const QString rifiuto = QStringLiteral("Stampa ancora attiva, non è possibbile uscire dal programma");
    const struct {
        const char *nome;
        const char *keySec;
        QString testo;
    } finestre[] = {
        {"FrmStaRegIva", "REGIVA", rifiuto},
        {"FrmStaGioBol", "GIOBOL", rifiuto},
        {"FrmRegIvaMargine", "REGMARG", rifiuto},
        {"frmChiuIva", "CHIUIVA", rifiuto},
        {"FrmChiRiep", "CHIRIEP",
         QStringLiteral("Stampa ancora attiva, non è possibile uscire dal programma")},
        {"frmStaIvaCassa", "IVACASSA", rifiuto},
    };
    const QString scatola =
        QStringLiteral("frmMsgCom|%1|&Ok|nessuna icona").arg(QGuiApplication::applicationDisplayName());
    for (const auto &c : finestre) {
        SCOPED_TRACE(c.nome);
        QPointer<FinestraPrincipale> f = Apri(QString::fromUtf8(c.nome), QString::fromUtf8(c.keySec));
        ASSERT_FALSE(f.isNull());
        PilotaModali pilota;
        QString vista;
        // Answered as its user answers it: its first button.
        pilota.Premi(QString(), [&vista](QWidget *w) {
            vista = Scatola(w);
            if (auto *b = w->findChild<QAbstractButton *>())
                b->click();
        });
        {
            const FinestraPrincipale::RichiestaInCorso corsa(*f);
            EXPECT_FALSE(f->close());
        }
        EXPECT_EQ(pilota.InAttesa(), 0);
        EXPECT_EQ(pilota.Testi(), QStringList{c.testo});
        EXPECT_EQ(vista, scatola);
        ASSERT_FALSE(f.isNull());
        EXPECT_TRUE(Forms::Caricata(f));
    }
}

} // namespace
