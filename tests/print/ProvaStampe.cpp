#include "ProvaStampe.h"

#include "OpzSta.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QUuid>

namespace
{
class AmbienteQt : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (!QApplication::instance()) {
            static int argc = 1;
            static char nome[] = "test_print";
            static char *argv[] = {nome, nullptr};
            m_app = new QApplication(argc, argv);
        }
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

RispostaModale::RispostaModale()
{
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        messaggi.append({box->windowTitle(), box->text()});
        const auto pulsanti = box->buttons();
        if (!pulsanti.isEmpty())
            pulsanti.first()->click();
        else
            box->done(0);
    });
    m_timer.start();
}

RispostaModale::~RispostaModale() = default;

QStringList RispostaModale::Testi() const
{
    QStringList t;
    for (const MessaggioVisto &m : messaggi)
        t.append(m.testo);
    return t;
}

bool ServiziProva::ImpostaStampante(OpzSta &o, bool)
{
    if (registro)
        registro->append(QStringLiteral("ImpostaStampante(%1)").arg(o.osNomeStampante));
    return false;
}

void ServiziProva::PreparaEmail(const QString &)
{
    ++preparaEmail;
    if (registro)
        registro->append(QStringLiteral("PreparaEmail"));
}

void ProvaStampe::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    AmbienteStampe::Attuale() = AmbienteStampe();
    AmbienteStampe &a = AmbienteStampe::Attuale();
    a.gsFileIni = m_dir.filePath(QStringLiteral("terminale.ini"));
    a.gsFileIniCom = m_dir.filePath(QStringLiteral("comune.ini"));
    a.gsKeyPrg = QStringLiteral("StampeFiscali");
    a.gtDataLav = QDate(2025, 12, 31);
    m_servizi.registro = &m_registro;
    a.ggServiziStampanti = &m_servizi;
}

void ProvaStampe::TearDown()
{
    AmbienteStampe::Attuale() = AmbienteStampe();
    m_client.reset();
    m_menu.reset();
}

void ProvaStampe::Ini(const QString &sezione, const QString &chiave, const QString &valore, bool comune)
{
    const AmbienteStampe &a = AmbienteStampe::Attuale();
    FileIni f(comune ? a.gsFileIniCom : a.gsFileIni);
    ASSERT_TRUE(f.scrivi(sezione, chiave, valore)) << f.errore().toStdString();
}

MenuServer &ProvaStampe::Menu()
{
    if (!m_menu) {
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        const QString istanza = QUuid::createUuid().toString(QUuid::Id128).left(12);
        m_menu = std::make_unique<MenuServerThread>();
        QString errore;
        EXPECT_TRUE(m_menu->avvia(istanza, &errore)) << errore.toStdString();
        m_client = std::make_unique<MenuClient>();
        EXPECT_TRUE(m_client->Connetti(istanza, QStringLiteral("StampeFiscali"), QStringLiteral("Reg")));
        AmbienteStampe::Attuale().ggMenuClient = m_client.get();
    }
    return m_menu->server();
}

QString CartellaSchermate()
{
    const QString dir = qEnvironmentVariable("SF_BUILD_DIR") + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    return dir;
}
