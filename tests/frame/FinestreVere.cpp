/*
 * Brings up what the real windows need before a test and takes it down afterwards: a demo
 * database, a menu server with its client, the program's globals, the wired services and the
 * window registrations. SetUp goes from the data to the globals and then to the wiring, and loads
 * the main form last. Apri leaves the launch parameter on the menu server, queues the answers to
 * the expected notices and opens the window by name. TearDown deletes the windows while the
 * database and the menu client are still there, then clears the globals that point into the
 * fixture.
 */
#include "FinestreVere.h"
#include "Attesa.h"

#include "ApplicazioneTest.h"
#include "AziendaUtilDitta.h"
#include "CablaggioServizi.h"
#include "ComandoMenu.h"
#include "FileIni.h"
#include "FinestraPrincipale.h"
#include "Forms.h"
#include "GeneraDemo.h"
#include "Globali.h"
#include "GlobaliStampa.h"
#include "IServiziStampanti.h"
#include "MenuClient.h"
#include "MessaggiFinestre.h"
#include "ParametriDemo.h"
#include "PilotaModali.h"
#include "RegistraChiRiep.h"
#include "RegistraChiuIva.h"
#include "RegistraGioBol.h"
#include "RegistraRegIva.h"
#include "RegistraRegIvaMargine.h"
#include "RegistraStaIvaCassa.h"
#include "frmPrincipale.h"
#include "mainStLumbraAvvio.h"
#include "modHTMLHelp.h"

#include <QPointer>
#include <QTest>
#include <QUrl>
#include <QUuid>

void FinestreVere::SetUp()
{
    // The windows load their print options, which stop on a notice on a terminal without
    // printers: these tests run on the private scheduler's queues.
    if (qEnvironmentVariableIsEmpty("SF_CUPS_SERVER"))
        GTEST_SKIP()
            << "the private CUPS scheduler is not running (scripts/test starts it): SF_CUPS_SERVER unset";
    // CUPS takes its server from this variable, so it is set before anything here asks for
    // printers.
    qputenv("CUPS_SERVER", qgetenv("SF_CUPS_SERVER"));
    ApplicazioneTest();
    // Qt would otherwise quit when the last window closes, while later steps still need the event
    // loop.
    QApplication::setQuitOnLastWindowClosed(false);
    ASSERT_TRUE(m_dir.isValid());
    const QString demo = m_dir.filePath(QStringLiteral("demo.sqlite"));
    OpzioniDemo opzioni;
    // Read once, here: a test that wants more registrations must set the member before this SetUp
    // runs.
    opzioni.registrazioni = m_registrazioni;
    QString errore;
    ASSERT_TRUE(GeneraDemo::CreaFileSqlite(demo, opzioni, &errore)) << errore.toStdString();

    m_menu = std::make_unique<MenuServerThread>();
    // Id128 gives 32 hexadecimal digits without dashes; the first 12 make a name of 17 characters
    // that differs from one test to the next.
    const QString istanza = QStringLiteral("vere-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    ASSERT_TRUE(m_menu->avvia(istanza, &errore)) << errore.toStdString();
    // The menu gives what scripts/demo gives: the demo company's parameters and working date.
    for (const auto &[nome, valore] : ParametriDemo::Elenco(opzioni))
        m_menu->server().impostaParametro(nome, Variant(valore));
    m_menu->server().impostaParametro(QStringLiteral("DescAzie"),
                                      Variant(QStringLiteral("Azienda dimostrativa")));
    m_menu->server().impostaDataLavoro(QDate(opzioni.anno, 12, 31));
    m_menu->server().impostaNomeTerminale(QStringLiteral("TERMINALE1"));
    m_comandi = std::make_unique<scMenuComandiClie>();
    m_comandi->ImpostaSmistatore(mainStLumbra::SmistaComando);
    ggMenuClient = m_comandi->ogMenuClient();
    ASSERT_TRUE(ggMenuClient->Connetti(istanza, QStringLiteral("STAMPEFISC"), QStringLiteral("REGIVA")));

    ggDbase = &m_db;
    gsConnAzie = m_db.ApriConnessione(demo);
    ASSERT_FALSE(gsConnAzie.isEmpty());
    gsKeyPrg = QStringLiteral("STAMPEFISC");
    AziendaUtil::CaricaParDitta();
    // Both ini files are in the fixture's temporary folder, so factors written by one test do not
    // reach the next.
    gsFileIni = m_dir.filePath(QStringLiteral("terminale.ini"));
    gsFileIniCom = m_dir.filePath(QStringLiteral("comune.ini"));
    gsFileHelp = qEnvironmentVariable("SF_SOURCE_DIR") + QStringLiteral("/help/aiuto.map");
    gsMassimizzato.clear();
    FattoriSchermo();

    MessaggiFinestre::Installa();
    CablaggioServizi::Collega();
    RegistraRegIva::Registra();
    RegistraGioBol::Registra();
    RegistraRegIvaMargine::Registra();
    RegistraChiuIva::Registra();
    RegistraChiRiep::Registra();
    RegistraStaIvaCassa::Registra();
    // Returning true counts the page as opened, with no browser started. Just the file name is
    // kept, so a path ending in /help/registri-iva.html is recorded as registri-iva.html. The
    // lambda holds this, so TearDown has to replace it before the fixture goes.
    modHTMLHelp::ImpostaApritore([this](const QUrl &url) {
        m_pagine << url.fileName();
        return true;
    });
    frmPrincipale::Carica([] {});
}

void FinestreVere::FattoriSchermo()
{
    gdRisVid = 1;
    gdRisVidPers = 1;
    gdRisVidSta = 1;
    gdRisVidMsg = 1;
    gdRisVidHelp = 1;
}

void FinestreVere::TearDown()
{
    if (!m_menu)
        return; // skipped before anything was set up
    modHTMLHelp::ImpostaApritore({});
    CablaggioServizi::Rilascia();
    // A window deleted with the one it belongs to (a recovery window with its register window)
    // is not deleted twice.
    QList<QPointer<QWidget>> finestre;
    // Copied first, because the loop below takes windows out of Forms while it runs.
    for (QWidget *w : Forms::Elenco())
        finestre << w;
    for (const QPointer<QWidget> &w : finestre) {
        if (!w)
            continue;
        // Taken out before the delete, so that Forms is not left listing a destroyed widget.
        Forms::Rimuovi(w);
        delete w.data();
    }
    // Objects given to deleteLater would otherwise wait for an event loop; this destroys them
    // while the database and the menu are still in place.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ggDbase = nullptr;
    ggMenuClient->Disconnetti();
    ggMenuClient = nullptr;
    // ggMenuClient was obtained from m_comandi, so it is disconnected and cleared before this
    // reset.
    m_comandi.reset();
    m_menu.reset();
}

// Returns null when no window of that name is open afterwards, so callers assert on the result. A
// failed opening is recorded without stopping here.
FinestraPrincipale *FinestreVere::Apri(const QString &nome, const QString &keySec, const QString &osParam,
                                       const std::function<void(QWidget *)> &avviso)
{
    ComandoMenu lancio;
    lancio.osParam = osParam;
    // Set even when osParam is empty, so a "/RO" from an earlier call does not carry over.
    m_menu->server().impostaComandoCorr(lancio);
    PilotaModali pilota;
    const auto e = [&nome](const char *n) {
        return nome.compare(QLatin1String(n), Qt::CaseInsensitive) == 0;
    };
    // The start notices of the register, journal and settlement windows.
    int avvisi = e("FrmStaRegIva") || e("FrmRegIvaMargine") || e("FrmStaGioBol") || e("frmChiuIva") ? 1 : 0;
    // The summary window loads its print options, which says so when there is no printer at all.
    if (e("FrmChiRiep") && GlobaliStampa::Servizi().NomeStampanteCorrente().isEmpty())
        avvisi = 1;
    // Queued before the opening, since a notice shown during it would wait for an answer.
    // FrmStaGioBol queues one, frmStaIvaCassa none, FrmChiRiep one when there is no current
    // printer.
    for (int i = 0; i < avvisi; ++i)
        pilota.Premi(QStringLiteral("Ok"), avviso);
    EXPECT_TRUE(mainStLumbra::ApriFormDaNome(nome, -1, keySec, {}, {}, {})) << nome.toStdString();
    FinestraPrincipale *f = mainStLumbra::FinestraAperta(nome);
    if (f) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f, kAttesaMassimaMs));
    }
    if (avvisi > 0) {
        // An expected notice that never comes fails here, and pilota stays alive until its answer
        // has been used.
        EXPECT_TRUE(QTest::qWaitFor([&pilota] { return pilota.InAttesa() == 0; }, kAttesaMassimaMs))
            << nome.toStdString();
    }
    return f;
}

void FinestreVere::ScriviFattori(const QList<std::pair<const char *, const char *>> &chiavi)
{
    // Needs the path SetUp puts in gsFileIni. A key joins the program key and the window's
    // secondary key, as in STAMPEFISC-REGIVA with the value 1.25.
    FileIni ini(gsFileIni);
    for (const auto &[chiave, valore] : chiavi)
        ini.scrivi(QStringLiteral("Risoluzione Video"), QString::fromUtf8(chiave), QString::fromUtf8(valore));
}
