#include "AmbienteStampeProva.h"

#include "AziendaUtilStampeEmail.h"
#include "AziendaUtilStampeFinestre.h"
#include "AziendaUtilStampeStampanti.h"
#include "SchemaDb.h"

#include <QApplication>

namespace
{
class AmbienteQt : public ::testing::Environment
{
public:
    void SetUp() override
    {
        static int argc = 1;
        static char nome[] = "test_print_stampanti";
        static char *argv[] = {nome, nullptr};
        if (!QApplication::instance())
            m_app = new QApplication(argc, argv);
    }
    void TearDown() override
    {
        delete m_app;
        m_app = nullptr;
    }

private:
    QApplication *m_app = nullptr;
};

[[maybe_unused]] const auto *const gAmbiente = ::testing::AddGlobalTestEnvironment(new AmbienteQt);
} // namespace

void AmbienteStampeProva::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    qputenv("XDG_RUNTIME_DIR", percorso(QStringLiteral("run")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", percorso(QStringLiteral("config")).toLocal8Bit());
    QDir().mkpath(percorso(QStringLiteral("run")));

    m_menuThread = std::make_unique<MenuServerThread>();
    QString errore;
    ASSERT_TRUE(m_menuThread->avvia(QStringLiteral("ProvaStampe"), &errore)) << errore.toStdString();
    menu().impostaNomeTerminale(QStringLiteral("T01"));
    m_client = std::make_unique<MenuClient>();
    ASSERT_TRUE(
        m_client->Connetti(QStringLiteral("ProvaStampe"), QStringLiteral("StampeFiscali"), QString()));

    const QString comune = percorso(QStringLiteral("comune.db"));
    ASSERT_TRUE(SchemaDb::CreaFileComune(comune, &errore)) << errore.toStdString();

    AmbienteStampanti &a = Ambiente();
    a = AmbienteStampanti();
    a.menu = m_client.get();
    a.db = &m_db;
    a.apriDbMenu = [this, comune] { return m_db.ApriConnessione(comune); };
    a.keyPrg = QStringLiteral("StampeFiscali");
    a.fileIni = percorso(QStringLiteral("T01.ini"));
    a.fileIniCom = percorso(QStringLiteral("Comune.ini"));
    a.messaggio = [this](const QString &testo) { m_messaggi.append(testo); };

    AziendaUtilStampe::ImpostaElencoStampanti(std::make_shared<ElencoFisso>(QList<StampanteInstallata>{}));
    AziendaUtilStampe::giStampanteImp = 0;
    AziendaUtilStampe::glIdSessione = 0;
    AziendaUtilStampe::gsTermSessAggNome.clear();
    AziendaUtilStampe::ImpStaCorr(nullptr);
    AziendaUtilStampe::ImpostaRichiestaDatiEmail(nullptr);
    AziendaUtilStampe::ImpostaAiutoEmailCliente(nullptr);
}

void AmbienteStampeProva::TearDown()
{
    Ambiente() = AmbienteStampanti();
    m_client.reset();
    m_menuThread.reset();
}

void AmbienteStampeProva::eseguiComune(const QString &sql, const QList<Variant> &parametri)
{
    AmbienteStampanti &a = Ambiente();
    if (a.connMenu.isEmpty())
        a.connMenu = a.apriDbMenu();
    const auto esito = m_db.Esegui(a.connMenu, sql, parametri);
    ASSERT_TRUE(esito.ok()) << esito.errore.toStdString();
}
