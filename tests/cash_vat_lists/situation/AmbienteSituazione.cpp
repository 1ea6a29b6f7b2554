/*
 * Stages the program-wide state that the situation window and its print expect, then runs prints
 * to text and checks them. The constructor starts a menu server, connects a client to it and fills
 * globals that point into this object and at the caller's database, so two environments must not
 * be alive together. A print goes through one file in the temporary folder: options are aimed at
 * it, the print runs, and its lines are read back for comparison with a stored text.
 */
#include "AmbienteSituazione.h"

#include "ApplicazioneTest.h"
#include "AziAiuto.h"
#include "AziendaUtilAiuto.h"
#include "Globali.h"
#include "GlobaliStampa.h"
#include "OpzSta.h"
#include "RegistraStaIvaCassa.h"
#include "StatoStampa.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <gtest/gtest.h>

AmbienteSituazione::AmbienteSituazione(DbConnessioni &db, const QString &conn, const QDate &dataLavoro,
                                       const QMap<QString, QString> &parametri, const QString &terminale)
{
    ApplicazioneTest();
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
    // Twelve hex digits of a fresh UUID name this menu; the client below must connect with the
    // same name.
    const QString istanza = QUuid::createUuid().toString(QUuid::Id128).left(12);
    QString errore;
    // GoogleTest's ASSERT macros cannot be used in a constructor, so a failure here is recorded
    // and the setup carries on.
    EXPECT_TRUE(m_menu.avvia(istanza, &errore)) << errore.toStdString();
    MenuServer &m = m_menu.server();
    m.impostaParametro(QStringLiteral("versione"), QStringLiteral("2025.1"));
    m.impostaParametro(QStringLiteral("ditta.ragsoc"), QStringLiteral("Rossi Arredamenti S.r.l."));
    for (auto it = parametri.cbegin(); it != parametri.cend(); ++it)
        m.impostaParametro(it.key(), it.value());
    m.impostaNomeTerminale(terminale);
    m_client = std::make_unique<MenuClient>();
    EXPECT_TRUE(m_client->Connetti(istanza, QStringLiteral("StampeFiscali"), QStringLiteral("IvaCassa")));
    ggMenuClient = m_client.get();

    gsFileIni = m_dir.filePath(QStringLiteral("terminale.ini"));
    gsFileIniCom = m_dir.filePath(QStringLiteral("comune.ini"));
    gsKeyPrg = QStringLiteral("StampeFiscali");
    gtDataLav = dataLavoro;
    ggDbase = &db;
    gsConnAzie = conn;
    giNumDecEuro = 2;
    giNumDecMon = 2;
    giStaAtt = 0;
    // Starts from a blank state so that nothing from an earlier print carries over; the printer
    // services must be set after this.
    GlobaliStampa::Attuale() = GlobaliStampa();
    GlobaliStampa::Attuale().ggServiziStampanti = &m_servizi;
    m_aiuto.ogAziAiuti->Inizializza(nullptr, ggMenuClient, &db, conn, glColFinestra, glColErrore);
    AziendaUtil::ImpostazioniAiuto &aiuto = AziendaUtil::Impostazioni();
    aiuto = {};
    aiuto.ggAziAiuti = m_aiuto.ogAziAiuti;
    aiuto.ggMenuClient = ggMenuClient;
}

AmbienteSituazione::~AmbienteSituazione()
{
    AziendaUtil::Impostazioni() = {};
    GlobaliStampa::Attuale() = GlobaliStampa();
    ggMenuClient = nullptr;
    ggDbase = nullptr;
    gsConnAzie.clear();
    gtDataLav = QDate();
    gsFileIni.clear();
    gsFileIniCom.clear();
    giStaAtt = 0;
    // The global pointer is already null, and the menu server, a member, still outlives its client
    // here.
    m_client.reset();
}

ContestoStaIvaCassa AmbienteSituazione::Contesto() const
{
    return RegistraStaIvaCassa::ContestoProgramma();
}

QString AmbienteSituazione::FileTesto() const
{
    return m_dir.filePath(QStringLiteral("situazione.txt"));
}

void AmbienteSituazione::TestoFisso(OpzSta &opz, int righePagina, int colonne) const
{
    opz.ImpostaDefault(OpzSta::TestoFisso, true);
    opz.osFisFileName = FileTesto();
    opz.oiFisColonne = colonne;
    opz.oiFisRighe = righePagina;
    opz.oiFisMrAlt = 1;
    opz.oiFisMrBas = 1;
}

QStringList AmbienteSituazione::LeggiTesto() const
{
    QFile f(FileTesto());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList righe = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    // The split leaves an empty piece after a final line end: "a\r\nb\r\n" gives "a", "b", "" and
    // returns two lines. Just one piece is dropped, so blank lines at the end of a page survive.
    if (!righe.isEmpty() && righe.last().isEmpty())
        righe.removeLast();
    return righe;
}

AmbienteSituazione::Testo AmbienteSituazione::StampaTesto(StaIvaCassa &stampa, int righePagina, int colonne)
{
    // Without this, a print that writes nothing would return the previous print's lines.
    QFile::remove(FileTesto());
    OpzSta opz;
    TestoFisso(opz, righePagina, colonne);
    opz.osChiaveSta = QStringLiteral("StampeFiscaliIvaCassa");
    stampa.ogOpzSta = &opz;
    Testo t;
    t.esito = stampa.AvviaStampa();
    // The options are local to this call, so the print must not keep their address.
    stampa.ogOpzSta = nullptr;
    t.righe = LeggiTesto();
    return t;
}

void ConfrontaAtteso(const QString &nome, const QString &ottenuto)
{
    const QString percorso = QDir(qEnvironmentVariable("SF_SOURCE_DIR"))
                                 .filePath(QStringLiteral("tests/cash_vat_lists/situation/expected/") + nome);
    // Being set is enough, even to "0". The skip marks the test as skipped, so rewriting never
    // counts as a passed comparison.
    if (qEnvironmentVariableIsSet("SF_RIGENERA_ATTESI")) {
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << percorso.toStdString();
        f.write(ottenuto.toUtf8());
        GTEST_SKIP() << "rigenerato " << percorso.toStdString();
    }
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << percorso.toStdString();
    EXPECT_EQ(ottenuto.toStdString(), QString::fromUtf8(f.readAll()).toStdString())
        << "file " << nome.toStdString();
}
