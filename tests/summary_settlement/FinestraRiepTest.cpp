// The summary settlement window opened from the frame as the menu opens it, on the offscreen
// platform: its load, its fields, its checks, the computation and print run from its buttons,
// another terminal, a clerk's login on the server, and the window's refusal to close while it works.
#include "AltraScrittura.h"
#include "ApplicazioneTest.h"
#include "Attesa.h"
#include "AttesaCups.h"
#include "AziendaRiep.h"
#include "CablaggioServizi.h"
#include "ChiRiep.h"
#include "Colori.h"
#include "ComandoMenu.h"
#include "CreditoRiep.h"
#include "DbConnessioni.h"
#include "FileIni.h"
#include "Forms.h"
#include "FrmChiRiep.h"
#include "FrmVStampa.h"
#include "Geometria.h"
#include "Globali.h"
#include "GlobaliStampa.h"
#include "IServiziStampanti.h"
#include "ImpiegatoPg.h"
#include "IndiciDitta.h"
#include "MenuClient.h"
#include "MenuServerThread.h"
#include "MessaggiFinestre.h"
#include "NienteInUscita.h"
#include "PilotaModali.h"
#include "RegistraChiRiep.h"
#include "SchemaProvaPg.h"
#include "StChiRiep.h"
#include "StampaQt.h"
#include "StatoStampa.h"
#include "SuDueMotori.h"
#include "frmPrincipale.h"
#include "mainStLumbraAvvio.h"
#include "modHTMLHelp.h"
#include "scMenuComandiClie.h"
#include "utilprgDb.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>

namespace
{

const QString Gia =
    QStringLiteral("Chiusura riepilogativa già effettuata\r\nSi vuole ristampare o rielaborare");

class FinestraRiep : public ::testing::Test
{
protected:
    void SetUp() override { Prepara(false); }

    // The firm of the tests, on SQLite or PostgreSQL, and the frame the menu opens the window in.
    void Prepara(bool postgres)
    {
        ApplicazioneTest();
        QApplication::setQuitOnLastWindowClosed(false);
        ASSERT_TRUE(m_dir.isValid());
        az = std::make_unique<AziendaRiep>(postgres);
        az->QuattroAttivita(2024);
        az->Libro(2024, QStringLiteral("V"), QStringLiteral("V"), QStringLiteral("01"));
        az->Esegui("UPDATE LibriIva SET UltPagRegistro = 41 WHERE Anno = 2024 AND TipoReg = 'V'");

        QString errore;
        m_menu = std::make_unique<MenuServerThread>();
        const QString istanza = QStringLiteral("riep-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        ASSERT_TRUE(m_menu->avvia(istanza, &errore)) << errore.toStdString();
        m_menu->server().impostaParametro(QStringLiteral("CoGe.MultiAttivita"), Variant(QStringLiteral("S")));
        for (auto it = az->parametri.cbegin(); it != az->parametri.cend(); ++it)
            m_menu->server().impostaParametro(it.key(), Variant(it.value()));
        m_menu->server().impostaNomeTerminale(QStringLiteral("T1"));
        m_comandi = std::make_unique<scMenuComandiClie>();
        m_comandi->ImpostaSmistatore(mainStLumbra::SmistaComando);
        ggMenuClient = m_comandi->ogMenuClient();
        ASSERT_TRUE(ggMenuClient->Connetti(istanza, QStringLiteral("STAMPEFISC"), QStringLiteral("CHIRIEP")));

        ggDbase = &az->dbc;
        gsConnAzie = az->conn;
        gsKeyPrg = QStringLiteral("STAMPEFISC");
        gsFileIni = m_dir.filePath(QStringLiteral("terminale.ini"));
        gsFileIniCom = m_dir.filePath(QStringLiteral("comune.ini"));
        gsFileHelp = qEnvironmentVariable("SF_SOURCE_DIR") + QStringLiteral("/help/aiuto.map");
        gtDataLav = QDate(2024, 7, 15);
        gsMassimizzato.clear();
        gdRisVid = 1;
        gdRisVidPers = 1;
        gdRisVidSta = 1;
        gdRisVidMsg = 1;
        gdRisVidHelp = 1;

        MessaggiFinestre::Installa();
        CablaggioServizi::Collega();
        RegistraChiRiep::Registra();
        modHTMLHelp::ImpostaApritore([this](const QUrl &url) {
            m_pagine << url.fileName();
            return true;
        });
        frmPrincipale::Carica([] {});
    }

    void TearDown() override
    {
        modHTMLHelp::ImpostaApritore({});
        CablaggioServizi::Rilascia();
        for (QWidget *w : Forms::Elenco()) {
            Forms::Rimuovi(w);
            delete w;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ggDbase = nullptr;
        if (ggMenuClient)
            ggMenuClient->Disconnetti();
        ggMenuClient = nullptr;
        m_comandi.reset();
        m_menu.reset();
    }

    // Opens the window as the menu does; it prints to fixed-length text.
    FrmChiRiep *Apri()
    {
        ComandoMenu lancio;
        m_menu->server().impostaComandoCorr(lancio);
        PilotaModali pilota;
        // Loading its print options, the window says so when there is no printer at all.
        if (GlobaliStampa::Servizi().NomeStampanteCorrente().isEmpty())
            pilota.Premi(QStringLiteral("OK"));
        EXPECT_TRUE(mainStLumbra::ApriFormDaNome(QStringLiteral("FrmChiRiep"), -1, QStringLiteral("CHIRIEP"),
                                                 {}, {}, {}));
        EXPECT_EQ(pilota.InAttesa(), 0);
        auto *f = qobject_cast<FrmChiRiep *>(mainStLumbra::FinestraAperta(QStringLiteral("FrmChiRiep")));
        if (!f)
            return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f, kAttesaMassimaMs));
        f->mgOpzSta->oiStaVid = OpzSta::TestoFisso;
        f->mgOpzSta->osFisFileName = m_dir.filePath(QStringLiteral("riepilogo.txt"));
        f->mgOpzSta->oiFisColonne = 132;
        f->mgOpzSta->oiFisRighe = 66;
        return f;
    }

    static void Premi(QWidget *finestra, const char *nome)
    {
        auto *p = finestra->findChild<QPushButton *>(QString::fromLatin1(nome));
        ASSERT_NE(p, nullptr) << nome;
        p->click();
    }

    // A request typed in the window and its print button pressed; the answers given to the
    // messages it shows go in order.
    void Richiedi(FrmChiRiep *f, int mese, const QStringList &risposte = {}, const QString &versata = {})
    {
        PilotaModali pilota;
        for (const QString &r : risposte)
            pilota.Premi(r);
        if (mese == 0) {
            f->findChild<QRadioButton *>(QStringLiteral("OptTipoChiusura(1)"))->click();
        } else {
            f->findChild<QRadioButton *>(QStringLiteral("OptTipoChiusura(0)"))->click();
            f->Txt(20)->setText(QString::number(mese));
        }
        f->Txt(50)->setText(versata);
        Premi(f, "ComStampa");
        EXPECT_EQ(pilota.InAttesa(), 0) << "mese " << mese;
        m_testi << pilota.Testi();
    }

    QString Stampato() const
    {
        QFile f(m_dir.filePath(QStringLiteral("riepilogo.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    // The print's line that begins with the label, its blanks closed up ("" when none does).
    QString Linea(const QString &etichetta) const
    {
        for (const QString &l : Stampato().split(u'\n'))
            if (l.startsWith(etichetta))
                return l.simplified();
        return {};
    }

    // One request in the window that finds nothing to print, sent to the destination given.
    void NienteDaStampare(FrmChiRiep *f, const DestinazioneStampa &d);

    QTemporaryDir m_dir;
    std::unique_ptr<AziendaRiep> az;
    std::unique_ptr<MenuServerThread> m_menu;
    std::unique_ptr<scMenuComandiClie> m_comandi;
    QStringList m_pagine;
    QStringList m_testi;
};

// Opened from the frame: its help page on F1, the year of the working date, the default
// activity as the reference, the first page after the sales register's last one.
TEST_F(FinestraRiep, ApertaDalMenu)
{
    FrmChiRiep *f = Apri();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->HelpContextID, 44810);
    EXPECT_EQ(f->oiLoadOk(), 1);
    EXPECT_EQ(f->Txt(30)->text(), QStringLiteral("2024"));
    EXPECT_EQ(f->Txt(5)->text(), QStringLiteral("01"));
    EXPECT_TRUE(f->Txt(5)->isHidden());
    EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("Lab(5)"))->text(), QStringLiteral("Attività 01"));
    EXPECT_EQ(f->Txt(40)->text(), QStringLiteral("42"));
    EXPECT_TRUE(f->findChild<QRadioButton *>(QStringLiteral("OptTipoChiusura(0)"))->isChecked());
    EXPECT_TRUE(f->Txt(60)->isHidden());
    EXPECT_FALSE(f->findChild<QLabel *>(QStringLiteral("labStaAttuale"))->text().isEmpty());
    // The print key is the program's followed by the window's.
    EXPECT_EQ(f->mgOpzSta->osChiaveSta, QStringLiteral("STAMPEFISCCHIRIEP"));

    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f, kAttesaMassimaMs));
    f->Txt(20)->setFocus();
    QTest::keyClick(f->Txt(20), Qt::Key_F1);
    EXPECT_EQ(m_pagine, QStringList{QStringLiteral("chiusura-riepilogativa.html")});
    EXPECT_FALSE(PilotaModali::Fotografa(f, QStringLiteral("FrmChiRiep")).isEmpty());
}

// The current destination as the user reads it under the buttons: "Stampante" once, the printer
// by name, as the other windows' destination boxes show it; no caption before it says it again.
TEST_F(FinestraRiep, StampanteAttualeDettaUnaVolta)
{
    FrmChiRiep *f = Apri();
    ASSERT_NE(f, nullptr);
    QStringList testi;
    for (const QLabel *l : f->findChildren<QLabel *>())
        if (l->isVisibleTo(f) && l->text().contains(QStringLiteral("Stampante"), Qt::CaseInsensitive))
            testi << l->text();
    EXPECT_EQ(testi,
              QStringList{QStringLiteral("Stampante: ") + GlobaliStampa::Servizi().NomeStampanteCorrente()});
}

// The paid-VAT fields follow the closing kind and the month: at a quarter's end with monthly
// and quarterly activities each kind has its own field.
TEST_F(FinestraRiep, CampiDelVersato)
{
    FrmChiRiep *f = Apri();
    ASSERT_NE(f, nullptr);
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f, kAttesaMassimaMs));
    const auto mese = [f](const char *testo) {
        f->Txt(20)->setFocus();
        f->Txt(20)->setText(QString::fromLatin1(testo));
        f->Txt(40)->setFocus();
    };
    auto *versata = f->findChild<QLabel *>(QStringLiteral("Label1(50)"));
    mese("6");
    EXPECT_EQ(versata->text(), QStringLiteral("Iva versata per mese:"));
    EXPECT_FALSE(f->Txt(60)->isHidden());
    EXPECT_FALSE(f->findChild<QLabel *>(QStringLiteral("Label1(65)"))->isHidden());
    mese("5");
    EXPECT_EQ(versata->text(), QStringLiteral("Iva versata:"));
    EXPECT_TRUE(f->Txt(60)->isHidden());
    // 13 is accepted, 14 is not.
    mese("13");
    EXPECT_NE(Colori::BackColor(f->Txt(20)), glColErrore);
    mese("14");
    EXPECT_EQ(Colori::BackColor(f->Txt(20)), glColErrore);

    f->findChild<QRadioButton *>(QStringLiteral("OptTipoChiusura(1)"))->click();
    EXPECT_EQ(f->Txt(20)->text(), QStringLiteral("0"));
    EXPECT_FALSE(f->Txt(20)->isEnabled());
    EXPECT_EQ(versata->text(), QStringLiteral("Iva versata totale per l'anno:"));
    f->findChild<QRadioButton *>(QStringLiteral("OptTipoChiusura(0)"))->click();
    EXPECT_TRUE(f->Txt(20)->isEnabled());
    EXPECT_EQ(f->Txt(20)->text(), QStringLiteral("0"));
}

// The buttons stay where the user saw them whatever the paid-VAT fields show: at a quarter's end, with
// the quarterly field shown, and for the year, whose label is the longest. A click where "Stampa" stood
// in January runs March: it moved lower, and the click hit the quarterly field's label (nothing ran).
// The window shows each text whole in every state (screenshots under build/screenshots).
TEST_F(FinestraRiep, PulsantiFermiQualunqueVersatoMostri)
{
    FrmChiRiep *f = Apri();
    ASSERT_NE(f, nullptr);
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f, kAttesaMassimaMs));
    const QStringList pulsanti{QStringLiteral("ComStampa"), QStringLiteral("cmdStaVid"),
                               QStringLiteral("comSceStam"), QStringLiteral("ComChiudi"),
                               QStringLiteral("labStaAttuale")};
    const auto posizioni = [&] {
        QCoreApplication::processEvents();
        QStringList p;
        for (const QString &nome : pulsanti) {
            const QWidget *w = f->findChild<QWidget *>(nome);
            p << QStringLiteral("%1 %2,%3 %4x%5")
                     .arg(nome)
                     .arg(w->mapTo(f, QPoint()).x())
                     .arg(w->mapTo(f, QPoint()).y())
                     .arg(w->width())
                     .arg(w->height());
        }
        return p;
    };
    const auto mese = [f](int m) {
        f->Txt(20)->setFocus();
        f->Txt(20)->setText(QString::number(m));
        f->Txt(40)->setFocus();
    };
    mese(1);
    ASSERT_TRUE(f->Txt(60)->isHidden());
    const QStringList gennaio = posizioni();
    auto *stampa = f->findChild<QPushButton *>(QStringLiteral("ComStampa"));
    const QPoint dove = stampa->mapTo(f, stampa->rect().center());
    for (const int m : {3, 6, 9, 12}) {
        SCOPED_TRACE(m);
        mese(m);
        ASSERT_FALSE(f->Txt(60)->isHidden());
        EXPECT_EQ(posizioni(), gennaio);
        const QStringList difetti =
            FotografaEControlla(f, QStringLiteral("FrmChiRiep-mese-%1").arg(m, 2, 10, QLatin1Char('0')));
        EXPECT_TRUE(difetti.isEmpty()) << difetti.join(u'\n').toStdString();
    }
    f->findChild<QRadioButton *>(QStringLiteral("OptTipoChiusura(1)"))->click();
    EXPECT_EQ(posizioni(), gennaio);
    const QStringList difetti = FotografaEControlla(f, QStringLiteral("FrmChiRiep-annuale"));
    EXPECT_TRUE(difetti.isEmpty()) << difetti.join(u'\n').toStdString();

    f->findChild<QRadioButton *>(QStringLiteral("OptTipoChiusura(0)"))->click();
    mese(3);
    QWidget *colpito = f->childAt(dove);
    ASSERT_NE(colpito, nullptr);
    EXPECT_EQ(colpito->objectName(), QStringLiteral("ComStampa"));
    QTest::mouseClick(colpito, Qt::LeftButton, {}, colpito->mapFrom(f, dove));
    EXPECT_EQ(az->Moduli(2024, 1), QStringLiteral("3"));
}

// The kinds that decide the paid-VAT fields read as flags: quarterly "03" and "04" stored 'T ' or
// ' t', monthly "01" and "02" ' m', are both kinds at June (they read as monthly: one field); a kind
// that is neither counts as no kind (the computation names it).
TEST_F(FinestraRiep, CampiDelVersatoDalTipoDiLiquidazione)
{
    const struct {
        const char *mensili, *trimestrali;
        const char *versata;
    } casi[] = {
        {"M", "T ", "Iva versata per mese:"}, {" m", " t", "Iva versata per mese:"},
        {"m ", "t", "Iva versata per mese:"}, {"M", "X", "Iva versata:"},
        {"M\t", "T", "Iva versata:"},
    };
    FrmChiRiep *f = Apri();
    ASSERT_NE(f, nullptr);
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f, kAttesaMassimaMs));
    auto *versata = f->findChild<QLabel *>(QStringLiteral("Label1(50)"));
    for (const auto &c : casi) {
        SCOPED_TRACE(std::string("'") + c.mensili + "' '" + c.trimestrali + "'");
        az->Esegui(QStringLiteral("UPDATE IvaRiep SET TipoLiq = '%1' WHERE DitAttivita IN ('01', '02')")
                       .arg(QString::fromLatin1(c.mensili)));
        az->Esegui(QStringLiteral("UPDATE IvaRiep SET TipoLiq = '%1' WHERE DitAttivita IN ('03', '04')")
                       .arg(QString::fromLatin1(c.trimestrali)));
        f->Txt(20)->setFocus();
        f->Txt(20)->setText(QStringLiteral("5"));
        f->Txt(40)->setFocus();
        f->Txt(20)->setFocus();
        f->Txt(20)->setText(QStringLiteral("6"));
        f->Txt(40)->setFocus();
        EXPECT_EQ(versata->text(), QString::fromUtf8(c.versata));
        EXPECT_EQ(f->Txt(60)->isHidden(), QString::fromUtf8(c.versata) == u"Iva versata:");
    }
}

// The print button's checks end the request before anything is computed; a typed paid amount
// is stored as typed.
TEST_F(FinestraRiep, ControlliDelPulsanteStampa)
{
    FrmChiRiep *f = Apri();
    ASSERT_NE(f, nullptr);
    f->Txt(20)->clear();
    PilotaModali pilota;
    pilota.Premi(QStringLiteral("Ok"));
    Premi(f, "ComStampa");
    f->Txt(20)->setText(QStringLiteral("1"));
    f->Txt(50)->setText(QStringLiteral("dieci euro"));
    pilota.Premi(QStringLiteral("Ok"));
    Premi(f, "ComStampa");
    EXPECT_EQ(pilota.InAttesa(), 0);
    EXPECT_EQ(pilota.Testi(),
              (QStringList{QStringLiteral("Si prega di inserire il periodo"),
                           QStringLiteral("Si prega di inserire un importo valido per l'iva versata")}));
    EXPECT_EQ(pilota.Titoli().value(0), QStringLiteral("Chiusura  Iva riepilogativa di più attività"));
    EXPECT_EQ(az->Righe(2024), QStringLiteral("\n"));

    Richiedi(f, 1, {}, QStringLiteral("75,50"));
    EXPECT_EQ(az->Valore(2024, 1, 1, "ImpVersato"), QStringLiteral("75,50"));
    EXPECT_TRUE(Stampato().contains("2024/42"));
    EXPECT_FALSE(f->ElabInCorso());
}

// A first page that is no page number, typed and left by Tab or Enter, is marked, and the print
// button refuses it with the box focused: the pages are never printed unnumbered by mistake and
// nothing is computed.
TEST_F(FinestraRiep, PrimaPaginaErrataRifiutata)
{
    FrmChiRiep *f = Apri();
    ASSERT_NE(f, nullptr);
    QLineEdit *pagina = f->Txt(40);
    const auto digita = [f, pagina](const QString &testo, Qt::Key uscita) {
        f->activateWindow();
        QApplication::setActiveWindow(f);
        pagina->setFocus(Qt::TabFocusReason);
        pagina->selectAll();
        QTest::keyClick(pagina, Qt::Key_Backspace);
        QTest::keyClicks(pagina, testo);
        QTest::keyClick(pagina, uscita);
    };
    f->Txt(20)->setText(QStringLiteral("1"));
    const struct {
        const char *testo;
        Qt::Key uscita;
    } casi[] = {{"abc", Qt::Key_Tab}, {"4x", Qt::Key_Return}, {"-", Qt::Key_Tab}};
    PilotaModali pilota;
    for (const auto &c : casi) {
        SCOPED_TRACE(c.testo);
        digita(QString::fromLatin1(c.testo), c.uscita);
        EXPECT_EQ(Colori::BackColor(pagina), glColErrore);
        pilota.Premi(QStringLiteral("Ok"));
        QTest::mouseClick(f->findChild<QPushButton *>(QStringLiteral("ComStampa")), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return pilota.InAttesa() == 0; }, kAttesaMassimaMs));
        EXPECT_EQ(pilota.Testi().last(), QStringLiteral("Errore nel numero della prima pagina da stampare"));
        EXPECT_EQ(f->focusWidget(), pagina);
        EXPECT_EQ(az->Righe(2024), QStringLiteral("\n"));
        EXPECT_FALSE(f->ElabInCorso());
    }
    // Typed right again, the page is taken.
    digita(QStringLiteral("42"), Qt::Key_Tab);
    EXPECT_NE(Colori::BackColor(pagina), glColErrore);
    Richiedi(f, 1);
    EXPECT_TRUE(Stampato().contains("2024/42"));
}

// A paid VAT beyond what an amount box takes, typed and left with Tab, is marked on leaving and
// refused by the print button: nothing is computed or stored (it used to be stored as 0,00).
TEST_F(FinestraRiep, VersatoOltreIlLimite)
{
    FrmChiRiep *f = Apri();
    ASSERT_NE(f, nullptr);
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f, kAttesaMassimaMs));
    const auto digita = [](QLineEdit *campo, const QString &testo) {
        QApplication::setActiveWindow(campo->window());
        campo->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QWidget *fuoco = QApplication::focusWidget();
        ASSERT_EQ(fuoco, campo) << testo.toStdString();
        QTest::keyClick(fuoco, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(fuoco, Qt::Key_Backspace);
        QTest::keyClicks(fuoco, testo);
        QTest::keyClick(fuoco, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_NE(QApplication::focusWidget(), campo) << testo.toStdString();
    };
    digita(f->Txt(20), QStringLiteral("1"));
    const QString enorme = QStringLiteral("922337203685477");
    digita(f->Txt(50), enorme);
    EXPECT_EQ(f->Txt(50)->text(), enorme);
    EXPECT_EQ(Colori::BackColor(f->Txt(50)), glColErrore);

    PilotaModali pilota;
    pilota.Premi(QStringLiteral("Ok"));
    Premi(f, "ComStampa");
    EXPECT_EQ(pilota.InAttesa(), 0);
    EXPECT_EQ(pilota.Testi(),
              QStringList{QStringLiteral("Si prega di inserire un importo valido per l'iva versata")});
    EXPECT_EQ(az->Righe(2024), QStringLiteral("\n"));
    EXPECT_TRUE(Stampato().isEmpty());

    // The largest amount a box takes passes, shown in the box's mask.
    digita(f->Txt(50), QStringLiteral("999999999999,99"));
    EXPECT_EQ(f->Txt(50)->text(), QStringLiteral("999.999.999.999,99"));
    EXPECT_NE(Colori::BackColor(f->Txt(50)), glColErrore);
}

// A whole year from the window, then June and the year once more: the rows are those of one
// computation of each request (the expected rows of the computation's test).
TEST_F(FinestraRiep, DueElaborazioniInUnaFinestraComeUna)
{
    FrmChiRiep *f = Apri();
    ASSERT_NE(f, nullptr);
    for (int m = 1; m <= 12; ++m)
        Richiedi(f, m);
    Richiedi(f, 0);
    EXPECT_EQ(m_testi, QStringList());
    Richiedi(f, 6, {QStringLiteral("Ri&elaborare")});
    Richiedi(f, 0, {QStringLiteral("Ri&elaborare")});
    EXPECT_EQ(m_testi, (QStringList{Gia, Gia}));

    QFile attese(QDir(qEnvironmentVariable("SF_SOURCE_DIR"))
                     .filePath(QStringLiteral("tests/summary_settlement/expected/righe_2024.txt")));
    ASSERT_TRUE(attese.open(QIODevice::ReadOnly));
    EXPECT_EQ(az->Righe(2024).toStdString(), QString::fromUtf8(attese.readAll()).toStdString());
    // The print of the last request: the annual statement.
    EXPECT_TRUE(Stampato().contains("Annuale: 2024"));
    ASSERT_TRUE(f->UltimoEsito().has_value());
    EXPECT_EQ(*f->UltimoEsito(), EsitoStampa::Completata);
}

// While another terminal writes the communication this window is told so and writes nothing;
// its buttons come back.
TEST_F(FinestraRiep, AltroTerminale)
{
    FrmChiRiep *f = Apri();
    ASSERT_NE(f, nullptr);
    Richiedi(f, 1);
    QProcess figlio;
    figlio.start(QStringLiteral(SF_FIGLIO_BLOCCO),
                 {az->File(), ChiRiep::ChiaveBlocco(2024, 1), QStringLiteral("T2")});
    ASSERT_TRUE(figlio.waitForStarted(kAttesaMassimaMs));
    ASSERT_TRUE(figlio.waitForReadyRead(kAttesaMassimaMs));
    ASSERT_EQ(QString::fromLocal8Bit(figlio.readLine()).trimmed(), QStringLiteral("preso"));

    Richiedi(f, 2, {QStringLiteral("Ok")});
    EXPECT_EQ(m_testi,
              QStringList{QStringLiteral("La chiusura riepilogativa della comunicazione 1 dell'anno 2024 "
                                         "è in corso sul terminale \"T2\".\r\n"
                                         "Attenderne la fine prima di rielaborarla.")});
    EXPECT_EQ(az->Moduli(2024, 1), QStringLiteral("1"));
    EXPECT_FALSE(f->ElabInCorso());
    EXPECT_TRUE(f->findChild<QPushButton *>(QStringLiteral("ComStampa"))->isEnabled());
    EXPECT_FALSE(f->UltimoEsito().has_value());

    figlio.write("fine\n");
    figlio.closeWriteChannel();
    ASSERT_TRUE(figlio.waitForFinished(kAttesaMassimaMs));
    Richiedi(f, 2);
    EXPECT_EQ(az->Moduli(2024, 1), QStringLiteral("1,2"));
}

// Another process's connection holds a write transaction on the company file longer than the
// window waits for it: its first write, the record of the pages it is to number on the register, is
// refused. The window says what it could not do, then that the company is in use in the words of the
// opening, and writes nothing; once the other has ended, the same request is stored.
TEST_F(FinestraRiep, DittaInScritturaDaUnAltroTerminale)
{
    FrmChiRiep *f = Apri();
    ASSERT_NE(f, nullptr);
    // A short busy time-out keeps the wait brief.
    az->Esegui(QStringLiteral("PRAGMA busy_timeout = 300"));
    {
        AltraScrittura altro(az->File());
        ASSERT_TRUE(altro.Attiva());
        Richiedi(f, 1, {QStringLiteral("Ok")});
    }
    EXPECT_EQ(m_testi,
              QStringList{QStringLiteral("Chiusura riepilogativa non eseguita: la stampa sulle pagine"
                                         " del registro \"V\" non si può registrare: ") +
                          DbConnessioni::MsgInUso(QFileInfo(az->File()).absoluteFilePath())});
    EXPECT_EQ(az->Moduli(2024, 1), QString());
    EXPECT_FALSE(f->ElabInCorso());
    m_testi.clear();
    Richiedi(f, 1);
    EXPECT_EQ(m_testi, QStringList());
    EXPECT_EQ(az->Moduli(2024, 1), QStringLiteral("1"));
}

// While the window computes (here: its question is on screen) it refuses to close and its
// buttons are off; afterwards they are back and it closes. The refusal goes to the message window,
// which shows one message at a time: the question on screen stays the one the user answers. (The
// refusal in the preview, where nothing else is asked, is said: StampaAVideo.)
TEST_F(FinestraRiep, NonSiChiudeMentreLavora)
{
    QPointer<FrmChiRiep> f = Apri();
    ASSERT_NE(f, nullptr);
    Richiedi(f, 1);
    bool inCorso = false;
    bool pulsanteAttivo = true;
    bool apertaDopoChiusura = false;
    PilotaModali pilota;
    pilota.Premi(QStringLiteral("Ri&stampare"), [&](QWidget *) {
        inCorso = f->ElabInCorso();
        pulsanteAttivo = f->findChild<QPushButton *>(QStringLiteral("ComStampa"))->isEnabled();
        f->close();
        apertaDopoChiusura = f && Forms::Caricata(f);
    });
    // The reprint's pages carry the register's next numbers: its end says they are not to be kept.
    pilota.Premi(QStringLiteral("Ok"));
    Premi(f, "ComStampa");
    EXPECT_EQ(pilota.InAttesa(), 0);
    EXPECT_EQ(pilota.Testi().size(), 2) << pilota.Testi().join(u'|').toStdString();
    EXPECT_EQ(pilota.Testi().value(1),
              QStringLiteral(
                  "Questa ristampa della chiusura riepilogativa non registra le sue pagine, che portano i"
                  " numeri delle prossime pagine del registro \"V\": non va conservata tra le pagine del"
                  " registro."));
    EXPECT_TRUE(inCorso);
    EXPECT_FALSE(pulsanteAttivo);
    EXPECT_TRUE(apertaDopoChiusura);
    EXPECT_FALSE(f->ElabInCorso());
    EXPECT_TRUE(f->findChild<QPushButton *>(QStringLiteral("ComStampa"))->isEnabled());

    Premi(f, "ComChiudi");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
}

// The first page: "0" at load when the personal setting says so; a change of year proposes
// the page after that year's register, looked up afresh (1 for a year without registers).
TEST_F(FinestraRiep, PrimaPaginaPerAnno)
{
    m_menu->server().impostaParametroPersonale(QStringLiteral("fiscali"), QStringLiteral("StaPagFisc"),
                                               Variant(QStringLiteral("N")));
    FrmChiRiep *f = Apri();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Txt(40)->text(), QStringLiteral("0"));
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f, kAttesaMassimaMs));
    const auto anno = [f](const char *testo) {
        f->Txt(30)->setFocus();
        f->Txt(30)->setText(QString::fromLatin1(testo));
        f->Txt(20)->setFocus();
        return f->Txt(40)->text();
    };
    EXPECT_EQ(anno("2025"), QStringLiteral("1"));
    EXPECT_EQ(anno("2024"), QStringLiteral("42"));
    EXPECT_EQ(anno("2023"), QStringLiteral("1"));
}

// "Stampa a Video": the print goes to the preview and the window waits for it; meanwhile the
// window refuses to close. The destination comes back afterwards, and the preview goes with the
// window.
TEST_F(FinestraRiep, StampaAVideo)
{
    QPointer<FrmChiRiep> f = Apri();
    ASSERT_NE(f, nullptr);
    f->Txt(20)->setText(QStringLiteral("1"));
    PilotaModali pilota;
    pilota.Premi(QStringLiteral("Ok"));
    int fase = 0;
    bool apertaMentreStampa = false;
    QTimer passo;
    QObject::connect(&passo, &QTimer::timeout, [&] {
        FrmVStampa *anteprima = FrmVStampa::IstanzaEsistente();
        if (!anteprima || fase == 2)
            return;
        if (fase == 0 && (anteprima->InAttesa() || giStaAtt == 0)) {
            // The preview is on screen: the print (or the wait for its preview) is running.
            fase = 1;
            f->close();
            apertaMentreStampa = f && Forms::Caricata(f);
        }
        if (fase == 1 && anteprima->InAttesa()) {
            anteprima->ComEsci_Click();
        } else if (fase == 1 && giStaAtt == 0) {
            fase = 2;
            anteprima->close();
        }
    });
    passo.start(20);
    Premi(f, "cmdStaVid");
    passo.stop();
    EXPECT_EQ(fase, 2);
    EXPECT_TRUE(apertaMentreStampa);
    EXPECT_EQ(pilota.Testi(),
              QStringList{QStringLiteral("Stampa ancora attiva, non è possibile uscire dal programma")});
    EXPECT_EQ(az->Moduli(2024, 1), QStringLiteral("1"));
    EXPECT_TRUE(f->mbFattoVis);
    EXPECT_EQ(f->mgOpzSta->oiStaVid, int(OpzSta::TestoFisso));
    ASSERT_TRUE(f->UltimoEsito().has_value());
    EXPECT_NE(*f->UltimoEsito(), EsitoStampa::Fallita);
    EXPECT_FALSE(f->ElabInCorso());
    EXPECT_EQ(FrmVStampa::IstanzaEsistente(), nullptr);
}

// January stored, then asked again from the button given; its rows go (a clean-up of the year by
// another program) while the window asks whether to reprint them, so the print finds nothing. The
// answers: "Ri&stampare" and the notices of an empty print.
QStringList RistampaSenzaRighe(FrmChiRiep *f, AziendaRiep &az, const char *pulsante)
{
    f->findChild<QRadioButton *>(QStringLiteral("OptTipoChiusura(0)"))->click();
    f->Txt(20)->setText(QStringLiteral("1"));
    PilotaModali pilota;
    pilota.Premi(QStringLiteral("Ri&stampare"),
                 [&az](QWidget *) { az.Esegui("DELETE FROM IvaDichPeriodRiep WHERE Anno = 2024"); });
    pilota.Premi(QStringLiteral("Ok"));
    pilota.Premi(QStringLiteral("Ok"));
    auto *p = f->findChild<QPushButton *>(QString::fromLatin1(pulsante));
    EXPECT_NE(p, nullptr) << pulsante;
    if (p)
        p->click();
    EXPECT_EQ(pilota.InAttesa(), 0);
    return pilota.Testi();
}

const QStringList NienteRiepilogo{
    Gia, QStringLiteral("Eseguire prima le chiusure, anche solo in prova, delle varie attività"),
    QStringLiteral("Non ci sono dati nell'intervallo richiesto")};

// January stored, then asked again in the window to the destination given after its rows went:
// "Eseguire prima le chiusure..." and "Non ci sono dati nell'intervallo richiesto" and nothing out;
// nothing is stored, and the window is told that there was nothing to print.
void FinestraRiep::NienteDaStampare(FrmChiRiep *f, const DestinazioneStampa &d)
{
    SCOPED_TRACE(d.nome);
    Richiedi(f, 1);
    ASSERT_FALSE(Stampato().isEmpty());
    const NienteInUscita uscita(*f->mgOpzSta, d, m_dir.filePath(QStringLiteral("riepilogo.csv")));
    EXPECT_EQ(RistampaSenzaRighe(f, *az, d.pulsante), NienteRiepilogo);
    uscita.Verifica();
    EXPECT_EQ(az->Righe(2024), QStringLiteral("\n"));
    ASSERT_TRUE(f->UltimoEsito().has_value());
    EXPECT_EQ(*f->UltimoEsito(), EsitoStampa::NienteDaStampare);
}

// Nothing stored for the request, whatever the destination: no preview opens, no file is written.
TEST_F(FinestraRiep, NienteDaStampareNonApreLAnteprimaNeScriveFile)
{
    for (const DestinazioneStampa &d : DestinazioniStampa::SenzaStampante(false)) {
        QPointer<FrmChiRiep> f = Apri();
        ASSERT_NE(f, nullptr);
        NienteDaStampare(f, d);
        // Not closed: closing the program's only window starts its end, which lets the menu go
        // while the next window opens.
        delete f;
    }
}

// ---- the firm's credit of a year -------------------------------------------------------------

// A step of a case: what the activities' own runs wrote before it, the summary asked in the window
// (month 0: the annual), what the window said and lines of its print (label, then amount).
struct Passo {
    const char *scritto; // nullptr: nothing
    int anno;
    int mese;
    QStringList detto;
    QStringList stampato;
    bool ristampa = false; // rows stored: printed again ("Ri&stampare"), else summed again
};
// A stored summary column after the last step (module -1: the annual row).
struct Atteso {
    int anno, numCom, modulo;
    const char *colonna, *valore;
};
struct CasoCredito {
    const char *nome;
    // December 2037 of "01" and "02", VAT due and deductible; nullptr: the firm's first year is 2038.
    const char *dicembre[4];
    // The opening data of 2038: the credits of "01" and "02", the debt of "02".
    const char *credito01, *credito02, *debito02;
    QList<Passo> passi;
    QList<Atteso> attesi;
};

void PrintTo(const CasoCredito &c, std::ostream *os)
{
    *os << c.nome;
}

// The periodic sheets of a print that do not add up line by line, by their caption: from the period's
// result down to its amount to pay or its credit, DEBITI less CREDITI make that amount, or less that
// credit (0 when it prints neither). A sheet that says its figures were derived, none being kept, is
// not held to it.
QStringList NonQuadrano(const QString &testo)
{
    const auto importo = [](const QString &linea, int colonna) {
        QString cifra = linea.mid(colonna, 15).trimmed();
        return cifra.isEmpty() ? Valuta() : Valuta::daTesto(cifra.remove(u'.')).value_or(Valuta());
    };
    QStringList errate;
    QString didascalia;
    bool dentro = false; // within a statement
    Valuta somma;
    QStringList righe;
    const QStringList linee = testo.split(u'\n');
    for (const QString &linea : linee) {
        const QString etichetta = linea.left(55).trimmed();
        if (etichetta.startsWith(QStringLiteral("Mese ")) ||
            etichetta.startsWith(QStringLiteral("Trimestre ")))
            didascalia = etichetta;
        if (etichetta == u"Iva a debito per il periodo:" || etichetta == u"Iva a credito per il periodo:") {
            dentro = true;
            somma = Valuta();
            righe.clear();
        }
        if (!dentro)
            continue;
        const Valuta riga = importo(linea, 55) - importo(linea, 70);
        const bool risultato = etichetta == u"IVA da versare:" || etichetta == u"IVA a credito:";
        if (risultato || linea.mid(55).trimmed().isEmpty()) {
            const bool ricavate =
                testo.contains(QStringLiteral("Credito anno precedente ricavato dalle chiusure"));
            if (!ricavate && somma != (risultato ? riga : Valuta()))
                errate << didascalia + QStringLiteral(": ") + righe.join(QStringLiteral(" ")) +
                              QStringLiteral(" = ") + CreditoRiep::F(somma) + QStringLiteral(", non ") +
                              CreditoRiep::F(risultato ? riga : Valuta());
            dentro = false;
            continue;
        }
        somma += riga;
        righe << CreditoRiep::F(riga);
    }
    return errate;
}

const QString SenzaAnnuale2037 =
    QStringLiteral("La chiusura riepilogativa annuale del 2037 non è ancora memorizzata: questa chiusura"
                   " riepilogativa parte senza credito IVA di inizio anno della ditta.\r\nLa chiusura"
                   " riepilogativa annuale del 2037 ne scriverà il credito: la prima chiusura riepilogativa"
                   " del 2038 elaborata dopo di essa lo userà.");

// What the annual of 2037 says of its 500,00 when no period of 2038 took any in yet.
const QString Resto500 = QStringLiteral(
    "La chiusura riepilogativa annuale del 2037 memorizza un credito di 500,00: le chiusure riepilogative del"
    " 2038 già memorizzate ne hanno riportato 0,00; il resto, 500,00, va alla prossima chiusura riepilogativa"
    " del 2038.");

// What the summary annual of 2037 says, summed again with 100,00 of credit where it stored 500,00.
const QString Sostituita500 =
    QStringLiteral("La chiusura riepilogativa annuale del 2037 sostituisce quella memorizzata, che portava un"
                   " credito di 500,00: ora porta un credito di 100,00.\r\n");

// What a periodic summary says where it could not keep the figures of its sheet, and why.
QString NonConservatePerche(const QString &perche)
{
    return QStringLiteral(
               "La chiusura riepilogativa non ha conservato le cifre che la sua stampa riporta oltre le sue"
               " righe (il credito anno precedente, i crediti F24 tolti dal credito od oltre il credito, il"
               " credito non utilizzabile): questa stampa le riporta, una sua ristampa le ricaverà dalle"
               " chiusure riepilogative memorizzate in quel momento, perché ") +
           perche + u'.';
}
const QString SenzaTabellaRiep =
    QStringLiteral("l'archivio della ditta non ha la tabella IvaDichPeriodRiepStampa, che il programma vi"
                   " aggiunge aprendo la ditta quando può");
// On a company file without the table.
const QString NonConservate = NonConservatePerche(SenzaTabellaRiep);

// The activities' annual closings of 2038, from their stored periods.
const char *const Annuali2038 =
    "INSERT INTO IvaDichPeriod (Anno, DitAttivita, Periodo, OpAttive, OpPass, IvaDebPeriodo, IvaCredPeriodo,"
    " IvaDichPerCamp2, IvaDichPerCamp3, IvaDichPerCamp6) SELECT Anno, DitAttivita, 98, SUM(OpAttive), "
    "SUM(OpPass),"
    " SUM(IvaDebPeriodo), SUM(IvaCredPeriodo), 'N', 'N', 'N' FROM IvaDichPeriod WHERE Anno = 2038 AND "
    "Periodo < 98"
    " GROUP BY Anno, DitAttivita";

// What January 2038 says of a firm without summaries of 2037 whose "01" opens with 500,00 of credit and
// "02" with 303,00 to pay.
const QString PrimoAnno2038 = QStringLiteral(
    "Nel 2037 non c'è alcuna chiusura riepilogativa: il credito IVA di inizio anno della ditta per il 2038 è"
    " quello dei dati iniziali IVA delle attività, i crediti meno i debiti:\r\nattività \"01\": credito"
    " 500,00\r\nattività \"02\": debito 303,00\r\ncredito della ditta: 197,00.");

// What the summary says of a January summed before the annual of 2037 whose "01" offset 100,00 of the
// year-before credit in F24.
const QString F24SenzaCredito =
    SenzaAnnuale2037 +
    QStringLiteral(
        "\r\nI crediti detratti per F24 in questa chiusura riepilogativa, 100,00, non sono a debito del"
        " periodo: li toglie dal credito IVA di inizio anno della ditta la prima chiusura riepilogativa"
        " del 2038 elaborata dopo la chiusura riepilogativa annuale del 2037.");

// The project's summary test firm: "01" and "02" monthly, minimum payment 100,00; "01" owes 220,00 in
// each month of 2038's first quarter, "02" nothing. Its credit of 2037 is used once, whole, in any order:
//  - calendar: January, summed before the annuals of 2037 (the one of "01" writes its 500,00 of credit
//    into 2038 afterwards), pays its 220,00 and says that it starts from no credit (it said nothing);
//    the summary annual of 2037 then stores 500,00 and says it goes to the next period; February takes
//    it whole: pays 0,00 and carries 280,00 (it paid 220,00 and carried nothing), its sheet showing the
//    credit that entered; March takes no more of it.
//  - netted: December 2037 nets "01"'s debt against "02"'s credit, and 2038 opens "02" with its own
//    500,00: January, before the summary annual, starts from no credit and pays its 220,00 (it started
//    from that 500,00, paid nothing and carried 280,00); so does the summary annual of 2038, summed
//    then, and it says so; the annual of 2037, with no credit, says nothing.
//  - summed again: the calendar's order, then January summed again ("Rielaborare"): it takes in what its
//    row took in, none, and keeps its 220,00 paid; February keeps the 500,00; the summary annual of 2038
//    leaves the firm 60,00 of credit. January took the 500,00 in too, owed and paid 0,00, and the annual
//    asked 160,00 (660,00 less 500,00, with no payment), the 220,00 paid in January asked again.
//  - corrected: the same, then "01"'s January corrected to 320,00 deductible before January is summed
//    again: it ends in credit (100,00), keeps the 220,00 it paid and says so, and names February and March
//    to be summed again (they counted its debt); February, summed again, names March. The annual: 500,00
//    of credit and 220,00 paid against 340,00 owed, 380,00 of credit, what March carries and January paid.
//  - F24: "01"'s January offsets 100,00 of the year-before credit in F24 while it is not known: January
//    owes its 220,00 (it owed 320,00: the offset charged as VAT due), the sheet saying that the offset is
//    taken off the credit once the annual stores it; February takes in 400,00 (the 500,00 less the offset,
//    it took the whole 500,00) and carries 180,00 (280,00); March owes 40,00, carried under the minimum (it
//    carried 60,00); the summary annual of 2038 asks those 40,00.
//  - F24 beyond the credit: the same with 50,00 of credit: February takes off it the 50,00 it holds and
//    owes the other 50,00 with its 220,00, on a line of its own (it was on none); the annual of 2038 asks
//    nothing more.
//  - F24 beyond the credit in a month in credit: 100,00 of credit, January's "01" 20,00 in credit and
//    offsetting 150,00 of it: the 30,00 beyond are owed, carried under the minimum into February (January
//    stored a credit of -30,00, printed neither a credit nor an amount to pay, and no period asked them).
//  - forced credit: January's "01" uses 220,00 of the year-before credit under the mark "credito anno
//    precedente forzato"; February, the first period after the mark, takes the 280,00 the mark left and
//    prints them on the credit's line (it printed its activities' 0,00 used and did not add up); March
//    takes no more.
//  - without the table of the sheets' figures (a company file made before it): the same; each run says
//    that it cannot keep them, February prints them all as the run worked them out, and its reprint
//    derives them and says so.
//  - corrected annual: the calendar's order to March, then the summary annual of 2037 summed again with
//    100,00 of credit where February and March used 440,00 of the 500,00: it says that it replaces the
//    500,00 of credit with 100,00, and names them and the 340,00 beyond the credit, which the annual of 2038
//    asks (it said that the next period takes 400,00 off the 60,00 left); April takes in none of it, nor
//    keeps the 60,00 left, and prints 0,00 (-400,00), the 60,00 it drops on a line of its own (it was on
//    none).
//  - reprint after a corrected annual: the annual of 2037 first, January takes its 500,00 in, February
//    carries January's 280,00 and takes none; the annual summed again with 100,00 and January summed
//    again, which takes 100,00 and names February. February printed again before it is summed again
//    prints what it printed, from its own rows: 0,00 of the credit (it printed 400,00, its credit less
//    what January now holds, beside its 60,00, and the sheet did not add up).
//  - corrected balance: the summary annual of 2037, with no period summed, asks "01"'s 500,00 of December;
//    "01"'s 2037 corrected to 1.200,00 deductible, summed again it asks 300,00 and says that it replaces
//    the 500,00, a balance already paid beyond it being no figure of the program; summed again as it is,
//    it says nothing; corrected to 1.100,00, it asks 400,00 and says that it replaces the 300,00 (it said
//    nothing: the 500,00, perhaps paid, were in no row).
//  - first year: no summary row of 2037, "01" opens with 500,00 of credit and "02" with 303,00 to pay:
//    January starts from 197,00 and says so, owes 23,00 and carries it (it stopped, asking for a summary
//    annual of 2037 the firm cannot have); February runs at once.
const std::vector<CasoCredito> CasiCredito{
    {"Calendario",
     {"1000", "1500", "0", "0"},
     "0",
     "0",
     "0",
     {{nullptr, 2037, 12, {}, {}},
      {nullptr, 2038, 1, {SenzaAnnuale2037}, {QStringLiteral("IVA da versare: 220,00")}},
      {"UPDATE IvaRiep SET CreditoInizioAnno = 500 WHERE Anno = 2038 AND DitAttivita = '01'",
       2037,
       0,
       {Resto500},
       {QStringLiteral("IVA a credito: 500,00")}},
      {nullptr,
       2038,
       2,
       {},
       {QStringLiteral("Credito anno precedente : 500,00"), QStringLiteral("IVA a credito: 280,00")}},
      {nullptr, 2038, 3, {}, {QStringLiteral("IVA a credito: 60,00")}}},
     {{2038, 1, 1, "IvaDovutaPer", "220,00"},
      {2038, 1, 1, "ImpVersato", "220,00"},
      {2038, 1, 1, "CreditoAnnoPrec", "Null"},
      {2037, 98, -1, "IvaCreditoPer", "500,00"},
      {2038, 1, 2, "CreditoAnnoPrec", "500,00"},
      {2038, 1, 2, "IvaDovutaPer", "0,00"},
      {2038, 1, 2, "ImpVersato", "0,00"},
      {2038, 1, 2, "IvaCreditoPer", "280,00"},
      {2038, 1, 2, "CreditoCompRimasto", "280,00"},
      {2038, 1, 3, "IvaCreditoPer", "60,00"},
      {2038, 1, 3, "CreditoCompRimasto", "60,00"}}},
    {"Compensato",
     {"1000", "500", "0", "500"},
     "0",
     "500",
     "0",
     {{nullptr, 2037, 12, {}, {}},
      {nullptr, 2038, 1, {SenzaAnnuale2037}, {}},
      {"INSERT INTO IvaDichPeriod (Anno, DitAttivita, Periodo, OpAttive, OpPass, IvaDebPeriodo, "
       "IvaCredPeriodo,"
       " IvaDichPerCamp2, IvaDichPerCamp3, IvaDichPerCamp6) SELECT Anno, DitAttivita, 98, SUM(OpAttive),"
       " SUM(OpPass), SUM(IvaDebPeriodo), SUM(IvaCredPeriodo), 'N', 'N', 'N' FROM IvaDichPeriod"
       " WHERE Anno = 2038 GROUP BY Anno, DitAttivita",
       2038,
       0,
       {QStringLiteral(
           "La chiusura riepilogativa annuale del 2037 non è ancora memorizzata: questa chiusura"
           " riepilogativa annuale conta come credito IVA di inizio anno della ditta quello che le"
           " chiusure riepilogative del 2038 ne hanno riportato, 0,00.\r\nVa elaborata di nuovo"
           " dopo la chiusura riepilogativa annuale del 2037.")},
       {}},
      {nullptr, 2037, 0, {}, {}},
      {nullptr, 2038, 2, {}, {}}},
     {{2037, 4, 3, "IvaDovutaPer", "0,00"},
      {2037, 4, 3, "IvaCreditoPer", "0,00"},
      {2038, 1, 1, "CreditoAnnoPrec", "Null"},
      {2038, 1, 1, "IvaDovutaPer", "220,00"},
      {2038, 1, 1, "ImpVersato", "220,00"},
      {2038, 1, 1, "IvaCreditoPer", "0,00"},
      {2037, 98, -1, "IvaCreditoPer", "0,00"},
      {2038, 1, 2, "IvaDovutaPer", "220,00"}}},
    {"Rielaborato",
     {"1000", "1500", "0", "0"},
     "0",
     "0",
     "0",
     {{nullptr, 2037, 12, {}, {}},
      {nullptr, 2038, 1, {SenzaAnnuale2037}, {QStringLiteral("IVA da versare: 220,00")}},
      {"UPDATE IvaRiep SET CreditoInizioAnno = 500 WHERE Anno = 2038 AND DitAttivita = '01'",
       2037,
       0,
       {Resto500},
       {}},
      {nullptr, 2038, 2, {}, {QStringLiteral("IVA a credito: 280,00")}},
      {nullptr,
       2038,
       1,
       {Gia},
       {QStringLiteral("Credito anno precedente : 0,00"), QStringLiteral("IVA da versare: 220,00")}},
      {nullptr, 2038, 3, {}, {QStringLiteral("IVA a credito: 60,00")}},
      {Annuali2038,
       2038,
       0,
       {},
       {QStringLiteral("IVA versata: 220,00"), QStringLiteral("IVA a credito: 60,00")}}},
     {{2038, 1, 1, "CreditoAnnoPrec", "Null"},
      {2038, 1, 1, "IvaDovutaPer", "220,00"},
      {2038, 1, 1, "ImpVersato", "220,00"},
      {2038, 1, 2, "CreditoAnnoPrec", "500,00"},
      {2038, 1, 2, "IvaCreditoPer", "280,00"},
      {2038, 1, 3, "IvaCreditoPer", "60,00"},
      {2038, 98, -1, "IvaDovutaPer", "160,00"},
      {2038, 98, -1, "ImpVersato", "220,00"},
      {2038, 98, -1, "IvaCreditoPer", "60,00"},
      {2038, 98, -1, "ImpDaVersare", "0,00"}}},
    {"RielaboratoDopoUnaCorrezione",
     {"1000", "1500", "0", "0"},
     "0",
     "0",
     "0",
     {{nullptr, 2037, 12, {}, {}},
      {nullptr, 2038, 1, {SenzaAnnuale2037}, {}},
      {nullptr, 2037, 0, {Resto500}, {}},
      {nullptr, 2038, 2, {}, {}},
      {nullptr, 2038, 3, {}, {}},
      {"UPDATE IvaDichPeriod SET IvaCredPeriodo = 320 WHERE Anno = 2038 AND DitAttivita = '01' AND Periodo = "
       "1",
       2038,
       1,
       {Gia,
        QStringLiteral("Questa chiusura riepilogativa, elaborata di nuovo, tiene il versamento che aveva"
                       " memorizzato, 220,00, dove ora risultano da versare 0,00: un versamento diverso va"
                       " indicato in \"Iva versata\".\r\nLe chiusure riepilogative di febbraio e marzo del"
                       " 2038, già memorizzate, contano quello che questa chiusura lasciava prima di essere"
                       " elaborata di nuovo: vanno elaborate di nuovo, nel loro ordine.")},
       {QStringLiteral("IVA a credito: 100,00")}},
      {nullptr,
       2038,
       2,
       {Gia,
        QStringLiteral("La chiusura riepilogativa di marzo del 2038, già memorizzata, conta quello che questa"
                       " chiusura lasciava prima di essere elaborata di nuovo: va elaborata di nuovo.")},
       {QStringLiteral("Credito periodo precedente: 100,00"), QStringLiteral("IVA a credito: 380,00")}},
      {nullptr, 2038, 3, {Gia}, {QStringLiteral("IVA a credito: 160,00")}},
      {Annuali2038, 2038, 0, {}, {QStringLiteral("IVA a credito: 380,00")}}},
     {{2038, 1, 1, "IvaDovutaPer", "0,00"},
      {2038, 1, 1, "IvaCreditoPer", "100,00"},
      {2038, 1, 1, "ImpVersato", "220,00"},
      {2038, 1, 2, "CreditoAnnoPrec", "500,00"},
      {2038, 1, 3, "IvaCreditoPer", "160,00"},
      {2038, 98, -1, "IvaCreditoPer", "380,00"},
      {2038, 98, -1, "ImpDaVersare", "0,00"}}},
    {"F24PrimaDellAnnuale",
     {"1000", "1500", "0", "0"},
     "0",
     "0",
     "0",
     {{"UPDATE IvaDichPeriod SET CredF24 = 100 WHERE Anno = 2038 AND DitAttivita = '01' AND Periodo = 1",
       2037,
       12,
       {},
       {}},
      {nullptr,
       2038,
       1,
       {F24SenzaCredito},
       {QStringLiteral("Credito anno precedente : 0,00"), QStringLiteral("IVA da versare: 220,00"),
        QStringLiteral("Crediti detratti per F24: 100,00"),
        QStringLiteral("I crediti detratti per F24 si tolgono dal credito anno"),
        QStringLiteral("precedente quando l'annuale del 2037 lo memorizza.")}},
      {nullptr,
       2037,
       0,
       {QStringLiteral(
           "La chiusura riepilogativa annuale del 2037 memorizza un credito di 500,00: le chiusure"
           " riepilogative del 2038 già memorizzate ne hanno riportato 0,00; le attività ne hanno compensato"
           " con F24 100,00 mentre non era noto (gennaio 100,00): la prossima chiusura riepilogativa del 2038"
           " li toglie dal resto e ne riporta 400,00.")},
       {}},
      {nullptr,
       2038,
       2,
       {QStringLiteral(
           "Il credito IVA di inizio anno della ditta è di 500,00: le attività ne hanno compensato"
           " con F24 100,00 mentre non era noto (gennaio 100,00): questa chiusura riepilogativa li"
           " toglie dal credito e ne riporta 400,00.")},
       {QStringLiteral("Credito anno precedente : 400,00"),
        QStringLiteral("Crediti F24 tolti dal credito anno precedente: 100,00"),
        QStringLiteral("IVA a credito: 180,00")}},
      {nullptr, 2038, 3, {}, {QStringLiteral("IVA da versare: 40,00")}},
      {Annuali2038, 2038, 0, {}, {QStringLiteral("IVA da versare: 40,00")}}},
     {{2038, 1, 1, "CreditoAnnoPrec", "Null"},
      {2038, 1, 1, "IvaDovutaPer", "220,00"},
      {2038, 1, 1, "ImpVersato", "220,00"},
      {2038, 1, 2, "CreditoAnnoPrec", "500,00"},
      {2038, 1, 2, "IvaCreditoPer", "180,00"},
      {2038, 1, 2, "CreditoCompRimasto", "180,00"},
      {2038, 1, 3, "IvaDovutaPer", "40,00"},
      {2038, 1, 3, "ImpVersato", "0,00"},
      {2038, 1, 3, "CreditoCompRimasto", "0,00"},
      {2038, 98, -1, "ImpDaVersare", "40,00"}}},
    {"F24OltreIlCredito",
     {"1000", "1050", "0", "0"},
     "0",
     "0",
     "0",
     {{"UPDATE IvaDichPeriod SET CredF24 = 100 WHERE Anno = 2038 AND DitAttivita = '01' AND Periodo = 1",
       2037,
       12,
       {},
       {}},
      {nullptr, 2038, 1, {F24SenzaCredito}, {QStringLiteral("IVA da versare: 220,00")}},
      {nullptr,
       2037,
       0,
       {QStringLiteral(
           "La chiusura riepilogativa annuale del 2037 memorizza un credito di 50,00: le chiusure"
           " riepilogative del 2038 già memorizzate ne hanno riportato 0,00; le attività ne hanno compensato"
           " con F24 100,00 mentre non era noto (gennaio 100,00), 50,00 oltre il credito che ne resta: la"
           " prossima chiusura riepilogativa del 2038 li porta a debito.")},
       {}},
      {nullptr,
       2038,
       2,
       {QStringLiteral("Il credito IVA di inizio anno della ditta è di 50,00: le attività ne hanno compensato"
                       " con F24 100,00 mentre non era noto (gennaio 100,00), 50,00 oltre il credito che ne"
                       " restava: questa chiusura riepilogativa ne riporta 0,00 e porta a debito i 50,00.")},
       {QStringLiteral("Credito anno precedente : 0,00"),
        QStringLiteral("Crediti F24 oltre il credito anno precedente: 50,00"),
        QStringLiteral("Crediti F24 tolti dal credito anno precedente: 50,00"),
        QStringLiteral("IVA da versare: 270,00")}},
      {nullptr, 2038, 3, {}, {QStringLiteral("IVA da versare: 220,00")}},
      {Annuali2038, 2038, 0, {}, {}}},
     {{2038, 1, 1, "IvaDovutaPer", "220,00"},
      {2038, 1, 2, "CreditoAnnoPrec", "50,00"},
      {2038, 1, 2, "IvaDovutaPer", "270,00"},
      {2038, 1, 2, "ImpVersato", "270,00"},
      {2038, 98, -1, "ImpVersato", "710,00"},
      {2038, 98, -1, "ImpDaVersare", "0,00"}}},
    {"F24OltreIlCreditoInUnMeseACredito",
     {"1000", "1100", "0", "0"},
     "0",
     "0",
     "0",
     {{nullptr, 2037, 12, {}, {}},
      {nullptr, 2037, 0, {}, {QStringLiteral("IVA a credito: 100,00")}},
      {"UPDATE IvaDichPeriod SET IvaCredPeriodo = 240, CredF24 = 150 WHERE Anno = 2038 AND DitAttivita = '01'"
       " AND Periodo = 1",
       2038,
       1,
       {},
       {QStringLiteral("Iva a credito per il periodo: 20,00"),
        QStringLiteral("Credito anno precedente : -50,00"), QStringLiteral("IVA da versare: 30,00")}},
      {nullptr,
       2038,
       2,
       {},
       {QStringLiteral("Debito periodo precedente: 30,00"), QStringLiteral("IVA da versare: 250,00")}}},
     {{2038, 1, 1, "IvaDovutaPer", "30,00"},
      {2038, 1, 1, "IvaCreditoPer", "0,00"},
      {2038, 1, 1, "ImpVersato", "0,00"},
      {2038, 1, 2, "IvaNonVersMin", "30,00"},
      {2038, 1, 2, "IvaDovutaPer", "250,00"}}},
    {"CreditoForzato",
     {"1000", "1500", "0", "0"},
     "0",
     "0",
     "0",
     {{nullptr, 2037, 12, {}, {}},
      {nullptr, 2037, 0, {}, {QStringLiteral("IVA a credito: 500,00")}},
      {"UPDATE IvaDichPeriod SET IvaDichPerCamp3 = 'S', CreditIvaComp = 220 WHERE Anno = 2038"
       " AND DitAttivita = '01' AND Periodo = 1",
       2038,
       1,
       {},
       {QStringLiteral("Credito anno precedente Usato: 220,00")}},
      {nullptr,
       2038,
       2,
       {},
       {QStringLiteral("Credito anno precedente Usato: 280,00"), QStringLiteral("IVA a credito: 60,00")}},
      {nullptr,
       2038,
       3,
       {},
       {QStringLiteral("Credito periodo precedente: 60,00"), QStringLiteral("Credito anno precedente : 0,00"),
        QStringLiteral("IVA da versare: 160,00")}}},
     {{2038, 1, 1, "IvaDovutaPer", "0,00"},
      {2038, 1, 1, "CreditoCompRimasto", "280,00"},
      {2038, 1, 2, "IvaCreditoPer", "60,00"},
      {2038, 1, 3, "IvaDovutaPer", "160,00"}}},
    {"SenzaTabellaDelleStampe",
     {"1000", "1050", "0", "0"},
     "0",
     "0",
     "0",
     {{"DROP TABLE IvaDichPeriodRiepStampa", 2037, 12, {NonConservate}, {}},
      {"UPDATE IvaDichPeriod SET CredF24 = 100 WHERE Anno = 2038 AND DitAttivita = '01' AND Periodo = 1",
       2038,
       1,
       {F24SenzaCredito + QStringLiteral("\r\n") + NonConservate},
       {}},
      {nullptr,
       2037,
       0,
       {QStringLiteral(
           "La chiusura riepilogativa annuale del 2037 memorizza un credito di 50,00: le chiusure"
           " riepilogative del 2038 già memorizzate ne hanno riportato 0,00; le attività ne hanno compensato"
           " con F24 100,00 mentre non era noto (gennaio 100,00), 50,00 oltre il credito che ne resta: la"
           " prossima chiusura riepilogativa del 2038 li porta a debito.")},
       {}},
      {nullptr,
       2038,
       2,
       {QStringLiteral(
            "Il credito IVA di inizio anno della ditta è di 50,00: le attività ne hanno compensato"
            " con F24 100,00 mentre non era noto (gennaio 100,00), 50,00 oltre il credito che ne"
            " restava: questa chiusura riepilogativa ne riporta 0,00 e porta a debito i 50,00.\r\n") +
        NonConservate},
       {QStringLiteral("Credito anno precedente : 0,00"),
        QStringLiteral("Crediti F24 oltre il credito anno precedente: 50,00"),
        QStringLiteral("Crediti F24 tolti dal credito anno precedente: 50,00"),
        QStringLiteral("IVA da versare: 270,00")}},
      {nullptr,
       2038,
       2,
       {Gia},
       {QStringLiteral("Credito anno precedente : 0,00"),
        QStringLiteral("Crediti F24 tolti dal credito anno precedente: 50,00"),
        QStringLiteral("IVA da versare: 270,00"),
        QStringLiteral("Credito anno precedente ricavato dalle chiusure")},
       true}},
     {{2038, 1, 2, "CreditoAnnoPrec", "50,00"}, {2038, 1, 2, "IvaDovutaPer", "270,00"}}},
    {"AnnualeCorretto",
     {"1000", "1500", "0", "0"},
     "0",
     "0",
     "0",
     {{nullptr, 2037, 12, {}, {}},
      {nullptr, 2038, 1, {SenzaAnnuale2037}, {}},
      {nullptr, 2037, 0, {Resto500}, {}},
      {nullptr, 2038, 2, {}, {}},
      {nullptr, 2038, 3, {}, {QStringLiteral("IVA a credito: 60,00")}},
      {"UPDATE IvaDichPeriod SET IvaCredPeriodo = 1100 WHERE Anno = 2037 AND DitAttivita = '01'",
       2037,
       0,
       {Gia, Sostituita500 +
                 QStringLiteral(
                     "La chiusura riepilogativa annuale del 2037 memorizza un credito di 100,00, ma"
                     " le chiusure riepilogative del 2038 già memorizzate ne hanno usato 440,00"
                     " (febbraio 220,00, marzo 220,00): 340,00 oltre il credito, che febbraio e marzo non"
                     " hanno versato: la chiusura riepilogativa annuale del 2038 li chiede con il suo"
                     " saldo (il programma non registra un versamento fatto a parte).\r\nLe chiusure"
                     " riepilogative successive del 2038 non riportano nulla del credito di inizio"
                     " anno della ditta oltre i 100,00.")},
       {QStringLiteral("IVA a credito: 100,00")}},
      {"INSERT INTO IvaDichPeriod (Anno, DitAttivita, Periodo, OpAttive, OpPass, IvaDebPeriodo, "
       "IvaCredPeriodo,"
       " IvaDichPerCamp2, IvaDichPerCamp3, IvaDichPerCamp6) VALUES (2038, '01', 4, 1100, 0, 220, 0, 'N', 'N',"
       " 'N'), (2038, '02', 4, 0, 0, 0, 0, 'N', 'N', 'N')",
       2038,
       4,
       {},
       {QStringLiteral("Credito periodo precedente: 60,00"),
        QStringLiteral("Credito periodo precedente non utilizzabile: 60,00"),
        QStringLiteral("Credito anno precedente : 0,00"), QStringLiteral("IVA da versare: 220,00")}},
      {Annuali2038, 2038, 0, {}, {QStringLiteral("IVA da versare: 340,00")}}},
     {{2038, 2, 1, "CreditoAnnoPrec", "500,00"},
      {2038, 2, 1, "CreditoCompRimasto", "0,00"},
      {2038, 2, 1, "IvaDovutaPer", "220,00"},
      {2038, 2, 1, "ImpVersato", "220,00"},
      {2038, 98, -1, "CreditoAnnoPrec", "100,00"},
      {2038, 98, -1, "ImpVersato", "440,00"},
      {2038, 98, -1, "ImpDaVersare", "340,00"}}},
    {"RistampaDopoUnAnnualeCorretto",
     {"1000", "1500", "0", "0"},
     "0",
     "0",
     "0",
     {{nullptr, 2037, 12, {}, {}},
      {"UPDATE IvaRiep SET CreditoInizioAnno = 500 WHERE Anno = 2038 AND DitAttivita = '01'",
       2037,
       0,
       {},
       {QStringLiteral("IVA a credito: 500,00")}},
      {nullptr,
       2038,
       1,
       {},
       {QStringLiteral("Credito anno precedente : 500,00"), QStringLiteral("IVA a credito: 280,00")}},
      {nullptr,
       2038,
       2,
       {},
       {QStringLiteral("Credito periodo precedente: 280,00"),
        QStringLiteral("Credito anno precedente : 0,00"), QStringLiteral("IVA a credito: 60,00")}},
      {"UPDATE IvaDichPeriod SET IvaCredPeriodo = 1100 WHERE Anno = 2037 AND DitAttivita = '01'",
       2037,
       0,
       {Gia, Sostituita500 +
                 QStringLiteral(
                     "La chiusura riepilogativa annuale del 2037 memorizza un credito di 100,00, ma"
                     " le chiusure riepilogative del 2038 già memorizzate ne hanno usato 440,00"
                     " (gennaio 220,00, febbraio 220,00): 340,00 oltre il credito, che gennaio e febbraio non"
                     " hanno versato: la chiusura riepilogativa annuale del 2038 li chiede con il suo"
                     " saldo (il programma non registra un versamento fatto a parte).\r\nLe chiusure"
                     " riepilogative successive del 2038 non riportano nulla del credito di inizio"
                     " anno della ditta oltre i 100,00.")},
       {QStringLiteral("IVA a credito: 100,00")}},
      {nullptr,
       2038,
       1,
       {Gia,
        QStringLiteral("Questa chiusura riepilogativa, elaborata di nuovo, tiene il versamento che aveva"
                       " memorizzato, 0,00, dove ora risultano da versare 120,00: un versamento diverso va"
                       " indicato in \"Iva versata\".\r\nLa chiusura riepilogativa di febbraio del 2038, già"
                       " memorizzata, conta quello che questa chiusura lasciava prima di essere elaborata di"
                       " nuovo: va elaborata di nuovo.")},
       {QStringLiteral("Credito anno precedente : 100,00"), QStringLiteral("IVA da versare: 120,00")}},
      {nullptr,
       2038,
       2,
       {Gia},
       {QStringLiteral("Credito periodo precedente: 280,00"),
        QStringLiteral("Credito anno precedente : 0,00"), QStringLiteral("IVA a credito: 60,00")},
       true}},
     {{2038, 1, 1, "CreditoAnnoPrec", "100,00"},
      {2038, 1, 2, "CreditoAnnoPrec", "500,00"},
      {2038, 1, 2, "IvaCreditoPer", "60,00"}}},
    {"SaldoAnnualeCorretto",
     {"1500", "1000", "0", "0"},
     "0",
     "0",
     "0",
     {{nullptr, 2037, 0, {}, {QStringLiteral("IVA da versare: 500,00")}},
      {"UPDATE IvaDichPeriod SET IvaCredPeriodo = 1200 WHERE Anno = 2037 AND DitAttivita = '01'",
       2037,
       0,
       {Gia,
        QStringLiteral("La chiusura riepilogativa annuale del 2037 sostituisce quella memorizzata, che"
                       " chiedeva di versare 500,00: ora chiede di versare 300,00. Un saldo già versato in"
                       " eccesso non è considerato dal programma.")},
       {QStringLiteral("IVA da versare: 300,00")}},
      {nullptr, 2037, 0, {Gia}, {QStringLiteral("IVA da versare: 300,00")}},
      {"UPDATE IvaDichPeriod SET IvaCredPeriodo = 1100 WHERE Anno = 2037 AND DitAttivita = '01'",
       2037,
       0,
       {Gia, QStringLiteral("La chiusura riepilogativa annuale del 2037 sostituisce quella memorizzata, che"
                            " chiedeva di versare 300,00: ora chiede di versare 400,00. Un saldo già versato"
                            " non è considerato dal programma.")},
       {QStringLiteral("IVA da versare: 400,00")}}},
     {{2037, 98, -1, "ImpDaVersare", "400,00"}, {2037, 98, -1, "IvaCreditoPer", "0,00"}}},
    {"PrimoAnno",
     {nullptr, nullptr, nullptr, nullptr},
     "500",
     "0",
     "303",
     {{nullptr,
       2038,
       1,
       {PrimoAnno2038},
       {QStringLiteral("Credito anno precedente : 197,00"), QStringLiteral("IVA da versare: 23,00")}},
      {nullptr, 2038, 2, {}, {}}},
     {{2038, 1, 1, "CreditoAnnoPrec", "197,00"},
      {2038, 1, 1, "IvaDovutaPer", "23,00"},
      {2038, 1, 1, "ImpVersato", "0,00"},
      {2038, 1, 2, "IvaNonVersMin", "23,00"},
      {2038, 1, 2, "IvaDovutaPer", "243,00"}}},
    // January's kept figures are those of a row it replaced, as a login that may write the rows but not
    // their figures leaves them when it sums again: whoever reprints derives them, they no longer add up.
    {"CifreDiUnaRigaSostituita",
     {nullptr, nullptr, nullptr, nullptr},
     "500",
     "0",
     "303",
     {{nullptr,
       2038,
       1,
       {PrimoAnno2038},
       {QStringLiteral("Credito anno precedente : 197,00"), QStringLiteral("IVA da versare: 23,00")}},
      {"UPDATE IvaDichPeriodRiepStampa SET CreditoAnno = 97 WHERE Anno = 2038",
       2038,
       1,
       {Gia},
       {QStringLiteral("Credito anno precedente : 197,00"), QStringLiteral("IVA da versare: 23,00"),
        QStringLiteral("Credito anno precedente ricavato dalle chiusure")},
       true}},
     {{2038, 1, 1, "CreditoAnnoPrec", "197,00"}, {2038, 1, 1, "IvaDovutaPer", "23,00"}}},
};

class CreditoDellaDitta : public SuMotore<std::tuple<CasoCredito, MotoreProva>, FinestraRiep>
{
protected:
    void PreparaCaso() override { Prepara(MotoreDelCaso() == MotoreProva::PostgreSQL); }

    static const CasoCredito &Caso() { return std::get<0>(GetParam()); }

    void Ditta()
    {
        const CasoCredito &c = Caso();
        if (c.dicembre[0]) {
            for (const char *attivita : {"01", "02"})
                az->AttivitaIva(QString::fromLatin1(attivita), 2037, QStringLiteral("M"), "100", 0, "0");
            az->Liquidazione(QStringLiteral("01"), 2037, 12, c.dicembre[0], c.dicembre[1]);
            az->Liquidazione(QStringLiteral("02"), 2037, 12, c.dicembre[2], c.dicembre[3]);
            az->ChiusuraAnnuale(QStringLiteral("01"), 2037);
            az->ChiusuraAnnuale(QStringLiteral("02"), 2037);
        }
        az->AttivitaIva(QStringLiteral("01"), 2038, QStringLiteral("M"), "100", 0, c.credito01);
        az->AttivitaIva(QStringLiteral("02"), 2038, QStringLiteral("M"), "100", 0, c.credito02);
        az->Esegui(QStringLiteral(
                       "UPDATE IvaRiep SET DebitoInizioAnno = %1 WHERE Anno = 2038 AND DitAttivita = '02'")
                       .arg(QString::fromLatin1(c.debito02)));
        for (int mese = 1; mese <= 3; ++mese) {
            az->Liquidazione(QStringLiteral("01"), 2038, mese, "220", "0");
            az->Liquidazione(QStringLiteral("02"), 2038, mese, "0", "0");
        }
    }
};

TEST_P(CreditoDellaDitta, UsatoUnaVoltaInOgniOrdine)
{
    Ditta();
    FrmChiRiep *f = Apri();
    ASSERT_NE(f, nullptr);
    for (const Passo &p : Caso().passi) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(p.mese).arg(p.anno).toStdString());
        if (p.scritto)
            az->Esegui(QString::fromLatin1(p.scritto));
        f->Txt(30)->setText(QString::number(p.anno));
        // Pages not numbered: the register of the years is not the matter here.
        f->Txt(40)->setText(QStringLiteral("0"));
        m_testi.clear();
        // The rows stored: summed again ("Ri&elaborare").
        QStringList risposte;
        for (const QString &detto : p.detto)
            risposte << (detto != Gia ? QStringLiteral("Ok")
                         : p.ristampa ? QStringLiteral("Ri&stampare")
                                      : QStringLiteral("Ri&elaborare"));
        Richiedi(f, p.mese, risposte);
        EXPECT_EQ(m_testi, p.detto);
        ASSERT_TRUE(f->UltimoEsito().has_value());
        EXPECT_EQ(*f->UltimoEsito(), EsitoStampa::Completata);
        for (const QString &riga : p.stampato)
            EXPECT_EQ(Linea(riga.left(riga.lastIndexOf(u' '))), riga) << Stampato().toStdString();
        if (p.mese != 0) {
            EXPECT_EQ(NonQuadrano(Stampato()), QStringList()) << Stampato().toStdString();
        }
    }
    for (const Atteso &a : Caso().attesi)
        EXPECT_EQ(az->Valore(a.anno, a.numCom, a.modulo, QString::fromLatin1(a.colonna)),
                  QString::fromLatin1(a.valore))
            << a.anno << "/" << a.numCom << "/" << a.modulo << " " << a.colonna;
}

INSTANTIATE_TEST_SUITE_P(Casi, CreditoDellaDitta,
                         ::testing::Combine(::testing::ValuesIn(CasiCredito),
                                            ::testing::Values(MotoreProva::SQLite, MotoreProva::PostgreSQL)),
                         NomeDelCaso());

// ---- a clerk's login on the server ----------------------------------------------------------

// What the owner of the company's tables does to the table of the sheets' figures once a clerk's login
// is granted them (%1: the clerk).
struct CasoImpiegato {
    const char *nome;
    QStringList tabella;
    bool senzaTabella; // the company is left without it: the clerk's opening tries to add it
    MotoreProva motore = MotoreProva::PostgreSQL;
};

// The table as the program adds it, made by hand by the owner: granted to nobody else.
QString TabellaRiepAMano()
{
    for (const IndiciDitta::Tabella &t : IndiciDitta::Tabelle())
        if (t.nome == u"IvaDichPeriodRiepStampa")
            return t.postgres;
    return {};
}

void PrintTo(const CasoImpiegato &c, std::ostream *os)
{
    *os << c.nome;
}

// The firm of the first year with summaries (2038), on PostgreSQL, its credit from the activities' opening
// data: "01" opens with 500,00 of credit and owes 220,00 in January and February, "02" opens with 303,00 to
// pay. The program opens the company as at its start, by a clerk's login or launched read-only, and the
// window works on that connection; the owner's reads what is stored.
class RiepSulServer : public FinestraRiep
{
protected:
    void Ditta2038()
    {
        Prepara(true);
        for (const char *attivita : {"01", "02"})
            az->AttivitaIva(QString::fromLatin1(attivita), 2038, QStringLiteral("M"), "100", 0,
                            attivita[1] == '1' ? "500" : "0");
        az->Esegui(QStringLiteral(
            "UPDATE IvaRiep SET DebitoInizioAnno = 303 WHERE Anno = 2038 AND DitAttivita = '02'"));
        for (int mese = 1; mese <= 2; ++mese) {
            az->Liquidazione(QStringLiteral("01"), 2038, mese, "220", "0");
            az->Liquidazione(QStringLiteral("02"), 2038, mese, "0", "0");
        }
    }

    // A clerk's login (m_impiegato), granted the tables of the schemas given to read and write: it may
    // create nothing in the company's schema and holds no right of the owner. The schema of the codes' type
    // every login may use already (scripts/pg-test): its rights are the server's one row that every test
    // would change at once.
    void Impiegato(const QStringList &schemi)
    {
        m_impiegato = ImpiegatoPg::Nuovo();
        az->Esegui(ImpiegatoPg::Crea(m_impiegato));
        az->Esegui(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2")
                       .arg(schemi.join(QStringLiteral(", ")), m_impiegato.utente));
        az->Esegui(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %1 TO %2")
                       .arg(schemi.join(QStringLiteral(", ")), m_impiegato.utente));
        ASSERT_EQ(az->Testo(QStringLiteral("SELECT CASE WHEN has_schema_privilege('%1', current_schema(),"
                                           " 'CREATE') OR pg_has_role('%1', current_user, 'MEMBER')"
                                           " THEN 'si' ELSE 'no' END")
                                .arg(m_impiegato.utente)),
                  QStringLiteral("no"));
    }

    void TearDown() override
    {
        FinestraRiep::TearDown();
        if (!m_connProgramma.isEmpty())
            az->dbc.ChiudiConnessione(m_connProgramma);
        // The clerk's grants go with the companies' schemas.
        az.reset();
        m_altraDitta.reset();
        if (!m_impiegato.utente.isEmpty())
            ImpiegatoPg::Elimina({m_impiegato.utente});
    }

    // The company opened by the name given as the program opens it at its start (utilprg::ApriDbAzienda,
    // with the fixture's menu), read-only when launched with "/RO": the window opened after it works on
    // that connection. The lines the opening logged about the program's tables.
    QStringList ApriComeIlProgramma(const QString &nome, bool soloLettura = false)
    {
        QFile ini(gsFileIni);
        EXPECT_TRUE(ini.open(QIODevice::Append));
        ini.write(QStringLiteral("[Parametri Generali]\r\nOrdIniDBase=%1\r\n").arg(gsFileIniCom).toUtf8());
        ini.close();
        gsNomeDBAzie = nome;
        gsConnectDBAzie.clear();
        utilprg::ArgApriDbAzienda arg;
        arg.soloLettura = soloLettura;
        ImpiegatoPg::RegistroTabelle registro;
        EXPECT_EQ(utilprg::ApriDbAzienda(az->dbc, m_connProgramma, arg), 0);
        EXPECT_TRUE(az->dbc.Aperta(m_connProgramma)) << m_connProgramma.toStdString();
        gsConnAzie = m_connProgramma;
        return ImpiegatoPg::RegistroTabelle::Tabelle();
    }

    // A summary asked in the window, every message answered: its messages; the print completed.
    QStringList Riepilogo(FrmChiRiep *f, int mese, const QString &risposta = QStringLiteral("Ok"))
    {
        m_testi.clear();
        Richiedi(f, mese, {risposta});
        EXPECT_TRUE(f->UltimoEsito().has_value() && *f->UltimoEsito() == EsitoStampa::Completata);
        return m_testi;
    }

    // The window opened on the program's connection, for 2038, pages not numbered.
    FrmChiRiep *Apri2038()
    {
        FrmChiRiep *f = Apri();
        if (f) {
            f->Txt(30)->setText(QStringLiteral("2038"));
            f->Txt(40)->setText(QStringLiteral("0"));
        }
        return f;
    }

    ImpiegatoPg::Login m_impiegato;
    QString m_connProgramma;
    std::unique_ptr<AziendaRiep> m_altraDitta; // another company of the same database, where a test has one
};

class ImpiegatoRiep : public SuMotore<CasoImpiegato, RiepSulServer>
{
protected:
    void PreparaCaso() override
    {
        Ditta2038();
        Impiegato({az->Testo(QStringLiteral("SELECT current_schema()"))});
        for (const QString &sql : GetParam().tabella)
            az->Esegui(QString(sql).replace(QStringLiteral("%1"), m_impiegato.utente));
    }
};

// A clerk's login on a company whose table of the sheets' figures it cannot write: missing (its opening
// cannot add it: it may not give it the rights of IvaDichPeriodRiep), made by the owner and granted to
// nobody, or granted to read only. January and February are summed and stored, say at their end that
// they kept no figures and why, and print in full, adding up; January's reprint derives the credit and
// says so.
TEST_P(ImpiegatoRiep, NonConservaLeCifreEDicePerche)
{
    const CasoImpiegato &c = GetParam();
    EXPECT_EQ(
        ApriComeIlProgramma(ImpiegatoPg::ConLogin(az->NomeAltroTerminale(), m_impiegato)),
        c.senzaTabella
            ? QStringList{QStringLiteral(
                              "Tabella IvaDichPeriodRiepStampa non aggiunta all'archivio della ditta"
                              " (l'utente del database non può darle i permessi della tabella"
                              " IvaDichPeriodRiep, che è dell'utente %1): le chiusure riepilogative non"
                              " conserveranno le cifre che la loro stampa riporta oltre le righe, che le"
                              " ristampe ricaveranno dalle chiusure memorizzate in quel momento")
                              .arg(qEnvironmentVariable("SF_PG_USER"))}
            : QStringList());
    const QString perche = c.senzaTabella ? SenzaTabellaRiep
                                          : QStringLiteral("l'utente %1 del database non ha il permesso di "
                                                           "scrivere la tabella IvaDichPeriodRiepStampa")
                                                .arg(m_impiegato.utente);
    // Pages not numbered: the reprint says nothing of the register's pages.
    FrmChiRiep *f = Apri2038();
    ASSERT_NE(f, nullptr);

    EXPECT_EQ(Riepilogo(f, 1),
              QStringList{PrimoAnno2038 + QStringLiteral("\r\n") + NonConservatePerche(perche)});
    // Its figures as it worked them out, not derived: the sheet is held to add up.
    EXPECT_FALSE(Stampato().contains(QStringLiteral("ricavato dalle chiusure"))) << Stampato().toStdString();
    EXPECT_EQ(NonQuadrano(Stampato()), QStringList()) << Stampato().toStdString();
    EXPECT_EQ(Linea(QStringLiteral("Credito anno precedente :")),
              QStringLiteral("Credito anno precedente : 197,00"))
        << Stampato().toStdString();
    EXPECT_EQ(Linea(QStringLiteral("IVA da versare")), QStringLiteral("IVA da versare: 23,00"));

    EXPECT_EQ(Riepilogo(f, 2), QStringList{NonConservatePerche(perche)});
    EXPECT_EQ(NonQuadrano(Stampato()), QStringList()) << Stampato().toStdString();
    EXPECT_EQ(Linea(QStringLiteral("Debito periodo precedente")),
              QStringLiteral("Debito periodo precedente: 23,00"));
    EXPECT_EQ(Linea(QStringLiteral("IVA da versare")), QStringLiteral("IVA da versare: 243,00"));

    // Stored, read by the owner's login.
    for (const auto &[modulo, colonna, valore] :
         {std::tuple{1, "CreditoAnnoPrec", "197,00"}, std::tuple{1, "IvaDovutaPer", "23,00"},
          std::tuple{1, "ImpVersato", "0,00"}, std::tuple{2, "IvaNonVersMin", "23,00"},
          std::tuple{2, "IvaDovutaPer", "243,00"}})
        EXPECT_EQ(az->Valore(2038, 1, modulo, QString::fromLatin1(colonna)), QString::fromLatin1(valore))
            << modulo << " " << colonna;
    EXPECT_EQ(az->Testo(QStringLiteral("SELECT COUNT(*) FROM pg_class"
                                       " WHERE oid = to_regclass('IvaDichPeriodRiepStampa')")),
              c.senzaTabella ? QStringLiteral("0") : QStringLiteral("1"));
    if (!c.senzaTabella) {
        EXPECT_EQ(az->Testo(QStringLiteral("SELECT COUNT(*) FROM IvaDichPeriodRiepStampa")),
                  QStringLiteral("0"));
    }

    EXPECT_EQ(Riepilogo(f, 1, QStringLiteral("Ri&stampare")), QStringList{Gia});
    const QString ristampa = Stampato();
    for (const char *nota : {"Credito anno precedente ricavato dalle chiusure",
                             "riepilogative memorizzate ora: la chiusura che ha",
                             "memorizzato la riga non ne ha conservato le cifre."})
        EXPECT_TRUE(ristampa.contains(QString::fromUtf8(nota))) << nota << "\n" << ristampa.toStdString();
    EXPECT_EQ(Linea(QStringLiteral("Credito anno precedente :")),
              QStringLiteral("Credito anno precedente : 197,00"));
    EXPECT_EQ(Linea(QStringLiteral("IVA da versare")), QStringLiteral("IVA da versare: 23,00"));
}

INSTANTIATE_TEST_SUITE_P(
    Casi, ImpiegatoRiep,
    testing::Values(
        CasoImpiegato{"SenzaTabella", {QStringLiteral("DROP TABLE IvaDichPeriodRiepStampa")}, true},
        CasoImpiegato{"TabellaNonConcessa",
                      {QStringLiteral("DROP TABLE IvaDichPeriodRiepStampa"), TabellaRiepAMano()},
                      false},
        CasoImpiegato{"TabellaInSolaLettura",
                      {QStringLiteral("REVOKE INSERT, UPDATE, DELETE ON IvaDichPeriodRiepStampa FROM %1")},
                      false}),
    [](const testing::TestParamInfo<CasoImpiegato> &info) { return std::string(info.param.nome); });

// Two companies in one PostgreSQL database, each in a schema of its own, as a firm lays them out: the
// company of the tests, made without the program's tables, whose terminals' search path names its schema
// and then the other company's (as "SET search_path TO ditta01, public" does); the other with its tables
// and the figures its own summaries of January and February 2038 kept, under the keys of the company's.
// Where the company's own table cannot be added (a read-only launch, a clerk's login granted both
// companies' tables), its summaries sum, store and print as on a company alone, saying that they kept no
// figures: the other company's table, which the search path names, is neither read nor written.
struct CasoDueDitte {
    const char *nome;
    bool impiegato; // opened by a clerk's login, else launched read-only by the owner's
    MotoreProva motore = MotoreProva::PostgreSQL;
};

void PrintTo(const CasoDueDitte &c, std::ostream *os)
{
    *os << c.nome;
}

class DueDitteRiep : public SuMotore<CasoDueDitte, RiepSulServer>
{
protected:
    void PreparaCaso() override
    {
        Ditta2038();
        for (const char *tabella : {"IvaDichPeriodStampa", "IvaDichPeriodRiepStampa"})
            az->Esegui(QStringLiteral("DROP TABLE ") + QLatin1String(tabella));
        m_altraDitta = std::make_unique<AziendaRiep>(true);
        for (const int modulo : {1, 2})
            m_altraDitta->Esegui(QStringLiteral("INSERT INTO IvaDichPeriodRiepStampa (Anno, NumCom, Modulo,"
                                                " CreditoAnno, F24Tolti, F24Oltre, CreditoNonUtilizzabile)"
                                                " VALUES (2038, 1, %1, 750, 0, 0, 0)")
                                     .arg(modulo));
        m_figureAltra = FigureAltraDitta();
        ASSERT_EQ(m_figureAltra.size(), 2);
        m_schemi = QStringList{az->Testo(QStringLiteral("SELECT current_schema()")),
                               m_altraDitta->Testo(QStringLiteral("SELECT current_schema()"))};
        if (GetParam().impiegato)
            Impiegato(m_schemi);
    }

    // The company's name as its terminals give it: its schema first, then the other company's.
    QString Nome() const
    {
        const QString nome = SchemaProvaPg::Connessione(m_schemi.join(QStringLiteral(", ")));
        return GetParam().impiegato ? ImpiegatoPg::ConLogin(nome, m_impiegato) : nome;
    }

    QStringList FigureAltraDitta()
    {
        return AziendaProva::Fotografia(m_altraDitta->db(), {QStringLiteral("IvaDichPeriodRiepStampa")})
            .value(QStringLiteral("ivadichperiodriepstampa"));
    }

    QStringList m_schemi;
    QStringList m_figureAltra;
};

// January and February summed, stored and printed in full, saying that they kept no figures; January's
// reprint derives them and says so. The other company's rows stay as they were.
TEST_P(DueDitteRiep, NonScriveNeLeggeLaTabellaDellAltraDitta)
{
    const CasoDueDitte &c = GetParam();
    const QString rifiuto = c.impiegato
                                ? QStringLiteral("l'utente del database non può darle i permessi della"
                                                 " tabella IvaDichPeriodRiep, che è dell'utente ") +
                                      qEnvironmentVariable("SF_PG_USER")
                                : QStringLiteral("programma avviato in sola lettura");
    const QStringList registro = ApriComeIlProgramma(Nome(), !c.impiegato);
    EXPECT_TRUE(registro.contains(
        QStringLiteral(
            "Tabella IvaDichPeriodRiepStampa non aggiunta all'archivio della ditta (%1): le chiusure"
            " riepilogative non conserveranno le cifre che la loro stampa riporta oltre le righe,"
            " che le ristampe ricaveranno dalle chiusure memorizzate in quel momento")
            .arg(rifiuto)))
        << registro.join(u'\n').toStdString();
    FrmChiRiep *f = Apri2038();
    ASSERT_NE(f, nullptr);

    EXPECT_EQ(Riepilogo(f, 1), QStringList{PrimoAnno2038 + QStringLiteral("\r\n") + NonConservate});
    EXPECT_EQ(NonQuadrano(Stampato()), QStringList()) << Stampato().toStdString();
    EXPECT_EQ(Linea(QStringLiteral("Credito anno precedente :")),
              QStringLiteral("Credito anno precedente : 197,00"));
    EXPECT_EQ(Riepilogo(f, 2), QStringList{NonConservate});
    EXPECT_EQ(Linea(QStringLiteral("IVA da versare")), QStringLiteral("IVA da versare: 243,00"));
    EXPECT_EQ(FigureAltraDitta(), m_figureAltra);
    EXPECT_EQ(az->Valore(2038, 1, 1, QStringLiteral("IvaDovutaPer")), QStringLiteral("23,00"));

    EXPECT_EQ(Riepilogo(f, 1, QStringLiteral("Ri&stampare")), QStringList{Gia});
    EXPECT_TRUE(Stampato().contains(QStringLiteral("Credito anno precedente ricavato dalle chiusure")))
        << Stampato().toStdString();
    EXPECT_EQ(Linea(QStringLiteral("Credito anno precedente :")),
              QStringLiteral("Credito anno precedente : 197,00"));
    EXPECT_EQ(FigureAltraDitta(), m_figureAltra);
}

INSTANTIATE_TEST_SUITE_P(Casi, DueDitteRiep,
                         testing::Values(CasoDueDitte{"AvvioInSolaLettura", false},
                                         CasoDueDitte{"LoginImpiegato", true}),
                         [](const testing::TestParamInfo<CasoDueDitte> &info) {
                             return std::string(info.param.nome);
                         });

// The program on the private CUPS scheduler's printers, reached before the frame reads their list.
class FinestraRiepStampanti : public FinestraRiep
{
protected:
    void SetUp() override
    {
        if (!AttesaCups::Attivo())
            GTEST_SKIP()
                << "the private CUPS scheduler is not running (scripts/test starts it): SF_CUPS_SERVER unset";
        FinestraRiep::SetUp();
    }
};

// The same on the printers of the private CUPS scheduler, graphic and raw, each in a window of its own
// as a user opens it again: no job reaches either queue. The window opened after the print to a named
// printer said that the default printer "" was missing and emptied its saved printer.
TEST_F(FinestraRiepStampanti, NienteDaStampareNonMandaNullaAllaStampante)
{
    for (const DestinazioneStampa &d : DestinazioniStampa::Stampanti()) {
        QPointer<FrmChiRiep> f = Apri();
        ASSERT_NE(f, nullptr);
        NienteDaStampare(f, d);
        delete f;
    }
}

} // namespace
