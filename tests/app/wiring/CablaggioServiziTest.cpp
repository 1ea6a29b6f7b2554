// The start-up's wiring: after Collega every library environment and hook holds the program's
// values and answers through the program's own services.
#include "CablaggioServizi.h"
#include "AmbienteDialoghi.h"
#include "AmbienteStampanti.h"
#include "Attesa.h"
#include "AvanzElab.h"
#include "AziAiuto.h"
#include "AziendaUtilAiuto.h"
#include "AziendaUtilStampeFinestre.h"
#include "AziendaUtilStampeStampanti.h"
#include "DbConnessioni.h"
#include "FinestraAiuto.h"
#include "FinestraBase.h"
#include "FrmStampaLista.h"
#include "GeneraDemo.h"
#include "Globali.h"
#include "GlobaliStampa.h"
#include "IElencoStampanti.h"
#include "MenuClient.h"
#include "MenuServerThread.h"
#include "MessaggiFinestre.h"
#include "ServiziStampantiDialogo.h"
#include "ServiziStampantiProgramma.h"
#include "Stampa.h"
#include "StampaQt.h"
#include "StatoStampa.h"
#include "frmAiuto.h"
#include "modHTMLHelp.h"
#include "scAziUtilPrg.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace
{

// QApplication keeps a reference to argc and uses argv for as long as it lives, so all three are
// static. The object is created once and never deleted here, which lets each test of the program
// share it; a second QApplication in one process is not allowed.
QApplication &Applicazione()
{
    static int argc = 1;
    static char nome[] = "test_frame_cablaggio";
    static char *argv[] = {nome, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
    return *qApp;
}

// A fixed printer list: one printer of this session, one of session 3, one without marker.
class ElencoFisso : public IElencoStampanti
{
public:
    // The first printer in the list doubles as the default one, and an empty list has no default,
    // so a test picks the default by the order of its entries.
    explicit ElencoFisso(QList<StampanteInstallata> stampanti) : m_stampanti(std::move(stampanti)) {}
    QList<StampanteInstallata> Stampanti() override { return m_stampanti; }
    QString Predefinita() override
    {
        return m_stampanti.isEmpty() ? QString() : m_stampanti.first().DeviceName;
    }

private:
    QList<StampanteInstallata> m_stampanti;
};

// Each test gets its own directory, menu server, client and database. Members are destroyed in
// reverse order, so m_dir, declared first, goes last and its files are still there while the
// connection object that uses them is destroyed.
class Cablaggio : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Applicazione();
        ASSERT_TRUE(m_dir.isValid());
        const QString demo = m_dir.filePath(QStringLiteral("demo.sqlite"));
        OpzioniDemo opzioni;
        opzioni.registrazioni = 5;
        QString errore;
        ASSERT_TRUE(GeneraDemo::CreaFileSqlite(demo, opzioni, &errore)) << errore.toStdString();
        // Twelve hex digits of a fresh UUID keep parallel runs from meeting on one instance name.
        // The server has to be started under that name before the client can connect to it.
        m_istanza = QStringLiteral("cab-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        ASSERT_TRUE(m_menu.avvia(m_istanza, &errore)) << errore.toStdString();
        ASSERT_TRUE(m_client.Connetti(m_istanza, QStringLiteral("STAMPEFISC"), QStringLiteral("REGIVA")));

        // The globals are filled before Collega runs, because the tests then look for these same
        // values in the environments. Those pointing at fixture members are valid only until
        // TearDown.
        ggMenuClient = &m_client;
        ggDbase = &m_db;
        gsConnAzie = m_db.ApriConnessione(demo);
        ASSERT_FALSE(gsConnAzie.isEmpty());
        // The menu and company databases share one connection here, which is why the test of
        // apriDbMenu can expect gsConnAzie as its answer.
        gsConnMenu = gsConnAzie;
        gsKeyPrg = QStringLiteral("STAMPEFISC");
        gsFileIni = m_dir.filePath(QStringLiteral("terminale.ini"));
        gsFileIniCom = m_dir.filePath(QStringLiteral("comune.ini"));
        gsFileHelp = qEnvironmentVariable("SF_SOURCE_DIR") + QStringLiteral("/help/aiuto.map");
        gsTastierinoVirgola = QStringLiteral("S");
        gsDecodHelpAbil = QStringLiteral("S");
        // The two factors differ on purpose for the checks: 1.25 must come back from
        // fattoreSchermo and 1.5 from gdRisVidSta, so an exchange of the two would show.
        gdRisVid = 1.25;
        gdRisVidSta = 1.5;

        MessaggiFinestre::Installa();
        CablaggioServizi::Collega();
    }

    // The globals outlive the fixture, so the pointers to its members are reset before the client
    // disconnects and the server stops. The session pattern and number go back to empty and zero,
    // otherwise the next test would start with the session of the printer test.
    void TearDown() override
    {
        AziendaUtilStampe::ImpostaElencoStampanti(nullptr);
        GlobaliStampa::Attuale().gsTermSessAggNome.clear();
        GlobaliStampa::Attuale().glIdSessione = 0;
        // The F1 test installs an opener that refers to a local list. Replacing it with an empty
        // one drops that reference, which is dangling once the test body has ended.
        modHTMLHelp::ImpostaApritore({});
        gsConnMenu.clear();
        ggDbase = nullptr;
        ggMenuClient = nullptr;
        m_client.Disconnetti();
        m_menu.ferma();
    }

    QTemporaryDir m_dir;
    MenuServerThread m_menu;
    MenuClient m_client;
    DbConnessioni m_db;
    QString m_istanza;
};

TEST_F(Cablaggio, AmbientiRiempitiDallAvvio)
{
    const AmbienteStampanti &s = Ambiente();
    EXPECT_EQ(s.menu, &m_client);
    EXPECT_EQ(s.db, &m_db);
    EXPECT_EQ(s.keyPrg, QStringLiteral("STAMPEFISC"));
    EXPECT_EQ(s.fileIni, gsFileIni);
    EXPECT_EQ(s.fileIniCom, gsFileIniCom);
    ASSERT_TRUE(s.apriDbMenu);
    // The common database already open is answered without opening it again.
    EXPECT_EQ(s.apriDbMenu(), gsConnAzie);
    EXPECT_TRUE(bool(s.messaggio));

    AmbienteDialoghi &d = AmbienteDialoghi::Attuale();
    EXPECT_EQ(d.menu, &m_client);
    EXPECT_EQ(d.gsFileIni, gsFileIni);
    EXPECT_EQ(d.gsFileIniCom, gsFileIniCom);
    EXPECT_EQ(d.gdRisVidSta, 1.5);
    ASSERT_TRUE(d.fattoreSchermo);
    QWidget dialogo;
    EXPECT_EQ(d.fattoreSchermo(&dialogo, QStringLiteral("StaVid"), QSize(724, 399)), 1.25);
    ASSERT_TRUE(d.staAtt);
    // The global changes after Collega has run, so the two expectations hold only if the hook
    // reads giStaAtt at each call instead of keeping the value it had at start-up.
    giStaAtt = 1;
    EXPECT_EQ(d.staAtt(), 1);
    giStaAtt = 0;
    EXPECT_EQ(d.staAtt(), 0);
    EXPECT_TRUE(d.grandezzaVisualizzazione && d.impostaStampantePdf && d.sceltaEmailCliente);
    EXPECT_TRUE(bool(FrmStampaLista::ApriSceltaStam));

    const AziendaUtil::ImpostazioniAiuto &imp = AziendaUtil::Impostazioni();
    ASSERT_NE(CablaggioServizi::AziUtilPrg(), nullptr);
    EXPECT_EQ(imp.ggAziAiuti, CablaggioServizi::AziUtilPrg()->ogAziAiuto());
    EXPECT_EQ(imp.ggMenuClient, &m_client);
    EXPECT_EQ(imp.gsDecodHelpAbil, QStringLiteral("S"));
    ASSERT_TRUE(imp.MessaggioVisibile && imp.NascondiForms);
    EXPECT_FALSE(imp.MessaggioVisibile());
    EXPECT_EQ(modHTMLHelp::FileHelpImpostato(), gsFileHelp);

    ASSERT_NE(ggFormAiuto, nullptr);
    EXPECT_FALSE(ggFormAiuto->Visibile());
    EXPECT_FALSE(ggFormAiuto->DaiFuoco());
    EXPECT_NE(AvanzElab::FinestraProgramma(), nullptr);
}

// The lookup window gets its screen factor and, when the personal setting "HlpSpost" is there,
// the locked focus move after a choice.
TEST_F(Cablaggio, FinestraDiAiutoConFattoreESpostamento)
{
    // SetUp has already called Collega without the personal setting, so the lock starts out false.
    // The factor and the setting are then put in place before Collega is called again, since that
    // call has to carry them to the window; the text "2" must arrive as the integer 2.
    frmAiuto *f = CablaggioServizi::AziUtilPrg()->ogAziAiuto()->FormAiuto();
    EXPECT_FALSE(f->property("obLockSpostaCurs").toBool());
    gdRisVidHelp = 1.2;
    m_menu.server().impostaParametroPersonale(QStringLiteral("Help"), QStringLiteral("HlpSpost"),
                                              Variant("2"));
    CablaggioServizi::Collega();
    EXPECT_DOUBLE_EQ(f->property("odRisVid").toDouble(), 1.2);
    EXPECT_TRUE(f->property("obLockSpostaCurs").toBool());
    EXPECT_EQ(f->property("oiSpostaCurs").toInt(), 2);
    // The factor is a global that TearDown leaves alone, so the test puts it back to zero itself.
    gdRisVidHelp = 0;
}

TEST_F(Cablaggio, UnSoloComponenteDiAiutoEChiaviDiLancioAiGlobali)
{
    // Collega may run more than once, and the component must stay the same object, because the
    // environments hold pointers obtained from it. The signals are emitted by hand after the
    // second call to show that the launch keys still reach the globals.
    scAziUtilPrg *prima = CablaggioServizi::AziUtilPrg();
    CablaggioServizi::Collega();
    EXPECT_EQ(CablaggioServizi::AziUtilPrg(), prima);

    emit prima->ogAziAiuto()->LanciaKeyPrim(QStringLiteral("CONTABIL"));
    emit prima->ogAziAiuto()->LanciaKeySec(QStringLiteral("PRIMANOTA"));
    EXPECT_EQ(gsLanciaKeyPrim, QStringLiteral("CONTABIL"));
    EXPECT_EQ(gsLanciaKeySec, QStringLiteral("PRIMANOTA"));
}

TEST_F(Cablaggio, ServiziDiStampaDallaLibreriaStampanti)
{
    IServiziStampanti &servizi = GlobaliStampa::Servizi();
    ASSERT_NE(dynamic_cast<ServiziStampantiProgramma *>(&servizi), nullptr);

    // No printer on this machine: empty lists, no current printer, the dialog falls back.
    AziendaUtilStampe::ImpostaElencoStampanti(std::make_shared<ElencoFisso>(QList<StampanteInstallata>{}));
    EXPECT_EQ(servizi.NomeStampanteCorrente(), QString());
    // An absent value is not the same as an empty list: with no printers ListaStampanti gives no
    // value at all, while StampantiSistema gives an empty list.
    EXPECT_FALSE(AmbienteDialoghi::Attuale().Stampanti().ListaStampanti().has_value());
    EXPECT_TRUE(AmbienteDialoghi::Attuale().Stampanti().StampantiSistema().isEmpty());

    // The session pattern and number of the print services reach the printer library.
    GlobaliStampa &g = GlobaliStampa::Attuale();
    // The marker %§ stands for the session number. With session 2, "Laser (da %§)" becomes "Laser
    // (da 2)", while "Laser (da 3)" belongs to another session.
    g.gsTermSessAggNome = QStringLiteral(" (da %§)");
    g.glIdSessione = 2;
    AziendaUtilStampe::ImpostaElencoStampanti(std::make_shared<ElencoFisso>(QList<StampanteInstallata>{
        {QStringLiteral("Laser (da 2)"), QStringLiteral("HP"), QStringLiteral("ipp://srv/laser")},
        {QStringLiteral("Laser (da 3)"), QStringLiteral("HP"), QStringLiteral("ipp://srv/laser")},
        {QStringLiteral("Etichette"), QStringLiteral("Zebra"), QStringLiteral("usb://zebra")},
    }));
    EXPECT_EQ(servizi.NomeStampDaIni(QStringLiteral("Laser (da %§)")), QStringLiteral("Laser (da 2)"));
    EXPECT_TRUE(servizi.StampAltraSess(QStringLiteral("Laser (da 3)"), g.glIdSessione));
    EXPECT_FALSE(servizi.StampAltraSess(QStringLiteral("Laser (da 2)"), g.glIdSessione));

    ServiziStampantiDialogo &dialogo = AmbienteDialoghi::Attuale().Stampanti();
    // Of the three printers the dialog must list two: "Laser (da 3)" drops out as another
    // session's, and "Etichette" stays because it carries no session marker.
    const auto lista = dialogo.ListaStampanti();
    ASSERT_TRUE(lista.has_value());
    QStringList nomi;
    for (const StampanteDialogo &s : *lista)
        nomi << s.nome;
    EXPECT_EQ(nomi, (QStringList{QStringLiteral("Laser (da 2)"), QStringLiteral("Etichette")}));
    EXPECT_EQ(lista->first().porta, QStringLiteral("ipp://srv/laser"));
    // This is the reverse of NomeStampDaIni: the 2 of the current session turns back into %§, so
    // the stored name does not depend on the session.
    EXPECT_EQ(dialogo.NomeStampPerIni(QStringLiteral("Laser (da 2)")), QStringLiteral("Laser (da %§)"));
    EXPECT_TRUE(dialogo.StampAltraSess(QStringLiteral("Laser (da 3)")));
    // The name is given in lower case although the list holds "Etichette", so the search has to
    // ignore case.
    EXPECT_TRUE(dialogo.Installata(QStringLiteral("etichette")));
    EXPECT_TRUE(dialogo.StampanteRete({QStringLiteral("Laser (da 2)"), QStringLiteral("ipp://srv/laser")}));
}

TEST_F(Cablaggio, IlLavoroInPreparazioneHaLInvioEmail)
{
    IServiziStampanti &servizi = GlobaliStampa::Servizi();
    Stampa lavoro;
    // ImpStaCorr makes the global ggStampaCorr point at a local object. RilasciaStaCorr has to
    // come before the end of the test, or the global would keep the address of a destroyed job.
    servizi.ImpStaCorr(&lavoro);
    EXPECT_NE(lavoro.ogServizioEmail, nullptr);
    EXPECT_EQ(AziendaUtilStampe::ggStampaCorr, &lavoro);
    servizi.RilasciaStaCorr(&lavoro);
    EXPECT_EQ(AziendaUtilStampe::ggStampaCorr, nullptr);
}

TEST_F(Cablaggio, F1SuUnaFinestraApreLaPaginaDelContesto)
{
    QStringList aperte;
    modHTMLHelp::ImpostaApritore([&aperte](const QUrl &url) {
        aperte << url.fileName();
        return true;
    });
    auto *finestra = new FinestraBase(QStringLiteral("FrmProvaTasti"));
    finestra->HelpContextID = 50350;
    auto *campo = new QLineEdit(finestra);
    finestra->show();
    // The key press goes to the field only through a window that is really on screen, so the test
    // waits for it to be exposed before activating it and setting the focus.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(finestra, kAttesaMassimaMs));
    finestra->activateWindow();
    campo->setFocus();
    QTest::keyClick(campo, Qt::Key_F1);
    EXPECT_EQ(aperte, QStringList{QStringLiteral("registri-iva.html")});
    finestra->close();
    // Events posted by the closing are handled here, while the list that the opener refers to
    // still exists.
    QCoreApplication::processEvents();
}

TEST_F(Cablaggio, F2SullIndirizzoEmailApreLAiutoClienti)
{
    QWidget finestra;
    auto *l = new QVBoxLayout(&finestra);
    auto *campo = new QLineEdit(&finestra);
    // The field and its label carry the index 1520 in their object names, the same number that is
    // passed to the hook below.
    campo->setObjectName(QStringLiteral("Txt(1520)"));
    auto *etichetta = new QLabel(&finestra);
    etichetta->setObjectName(QStringLiteral("Lab(1520)"));
    l->addWidget(campo);
    l->addWidget(etichetta);
    finestra.show();

    bool aperta = false;
    // The hook does not return until the lookup is closed, so the cancel has to be queued
    // beforehand. The zero timer fires once an event loop runs inside the call, notes whether the
    // window is visible and presses "Annulla". If no loop ran, aperta would still be false at the
    // check.
    QTimer::singleShot(0, qApp, [&aperta] {
        aperta = ggFormAiuto->Visibile();
        ggFormAiuto->ButtonComando(QStringLiteral("Annulla"));
    });
    const auto &scelta = AmbienteDialoghi::Attuale().sceltaEmailCliente;
    ASSERT_TRUE(scelta);
    // A cancelled choice must give back an empty string and not a customer's address.
    EXPECT_EQ(scelta(&finestra, 1520, 113, 0), QString());
    EXPECT_TRUE(aperta);
    // The e-mail columns were this field's only.
    AziAiuto *aiuto = CablaggioServizi::AziUtilPrg()->ogAziAiuto();
    EXPECT_TRUE(aiuto->ParamCampo().ovLeggiPar(QStringLiteral("NomeCol1")).isEmpty());
}

} // namespace
