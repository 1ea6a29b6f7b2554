#include "AppoTemp.h"
#include "AziendaProva.h"
#include "AziendaUtilDb.h"
#include "StampaQt.h"
#include "SuDueMotori.h"
#include "TransAzienda.h"
#include "utilprg.h"

#include <stdexcept>

namespace
{

class Transazioni : public SuAzienda
{
protected:
    int Righe()
    {
        return static_cast<int>(
            az->Valore(QStringLiteral("SELECT COUNT(*) AS v FROM AppoggioTemp")).toLong());
    }

    void Scrivi(const QString &campo)
    {
        QString errore;
        ASSERT_EQ(AppoTemp::ScriviAppoTemp(az->db, az->conn, "T1", "Prg", campo, Variant("x"), 1, &errore), 0)
            << errore.toStdString();
    }

    // The level the server would give a transaction begun now ("" on the embedded database).
    QString Livello()
    {
        if (GetParam() != Backend::PostgreSQL)
            return {};
        return az->Valore(QStringLiteral("SELECT current_setting('transaction_isolation') AS v")).toString();
    }

    // A transaction can begin only when none is left open.
    void NessunaTransazioneAperta()
    {
        QString errore;
        ASSERT_TRUE(utilprg::IniziaTrans(az->db, az->conn, &errore)) << errore.toStdString();
        ASSERT_TRUE(utilprg::AnnullaTrans(az->db, az->conn, &errore)) << errore.toStdString();
    }

    // A parent/child pair whose deferred foreign key makes the commit itself fail.
    void TabelleCommitImpossibile()
    {
        if (GetParam() == Backend::SQLite)
            az->Esegui(QStringLiteral("PRAGMA foreign_keys = ON"));
        az->Esegui(QStringLiteral("CREATE TEMP TABLE ProvaPadre (Id INTEGER PRIMARY KEY)"));
        az->Esegui(QStringLiteral("CREATE TEMP TABLE ProvaFiglio (Id INTEGER PRIMARY KEY, Padre INTEGER "
                                  "REFERENCES ProvaPadre (Id) DEFERRABLE INITIALLY DEFERRED)"));
    }

    QString LivelloAtteso(const char *livello) const
    {
        return GetParam() == Backend::PostgreSQL ? QString::fromLatin1(livello) : QString();
    }
};

TEST_P(Transazioni, ConfermaScriveAlLivelloPredefinito)
{
    {
        TransAzienda t(az->db, az->conn);
        ASSERT_TRUE(t.Attiva()) << t.Errore().toStdString();
        EXPECT_EQ(Livello(), LivelloAtteso("read committed"));
        Scrivi("A");
        ASSERT_TRUE(t.Conferma()) << t.Errore().toStdString();
    }
    EXPECT_EQ(Righe(), 1);
    EXPECT_EQ(Livello(), LivelloAtteso("read committed"));
    NessunaTransazioneAperta();
}

TEST_P(Transazioni, EccezioneTraInizioEConfermaNonLasciaNulla)
{
    EXPECT_THROW(
        {
            TransAzienda t(az->db, az->conn);
            ASSERT_TRUE(t.Attiva());
            Scrivi("A");
            Scrivi("B");
            throw std::runtime_error("guasto simulato");
        },
        std::runtime_error);
    EXPECT_EQ(Righe(), 0);
    EXPECT_EQ(Livello(), LivelloAtteso("read committed"));
    NessunaTransazioneAperta();
}

TEST_P(Transazioni, UscitaAnticipataSenzaConfermaAnnulla)
{
    auto lavoro = [this](bool esciPrima) {
        TransAzienda t(az->db, az->conn);
        Scrivi("A");
        if (esciPrima)
            return false;
        return t.Conferma();
    };
    EXPECT_FALSE(lavoro(true));
    EXPECT_EQ(Righe(), 0);
    EXPECT_EQ(Livello(), LivelloAtteso("read committed"));
    EXPECT_TRUE(lavoro(false));
    EXPECT_EQ(Righe(), 1);
}

TEST_P(Transazioni, ConfermaFallitaAnnullaERipristinaIlLivello)
{
    TabelleCommitImpossibile();
    QString errore;
    ASSERT_TRUE(utilprg::IniziaTrans(az->db, az->conn, &errore)) << errore.toStdString();
    Scrivi("A");
    az->Esegui(QStringLiteral("INSERT INTO ProvaFiglio (Id, Padre) VALUES (1, 99)"));
    EXPECT_FALSE(utilprg::ConfermaTrans(az->db, az->conn, &errore));
    EXPECT_FALSE(errore.isEmpty());
    EXPECT_EQ(Righe(), 0);
    EXPECT_EQ(Livello(), LivelloAtteso("read committed"));
    NessunaTransazioneAperta();

    // The guard reports the same failure and leaves nothing open either.
    {
        TransAzienda t(az->db, az->conn);
        Scrivi("B");
        az->Esegui(QStringLiteral("INSERT INTO ProvaFiglio (Id, Padre) VALUES (2, 98)"));
        EXPECT_FALSE(t.Conferma());
        EXPECT_FALSE(t.Errore().isEmpty());
        EXPECT_FALSE(t.Attiva());
    }
    EXPECT_EQ(Righe(), 0);
    NessunaTransazioneAperta();
}

// The driver logs every statement the server refuses: a transaction leaves no such line.
TEST_P(Transazioni, NessunaIstruzioneRifiutataNelRegistro)
{
    static QStringList registro;
    registro.clear();
    const QtMessageHandler prima = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &testo) { registro << testo; });
    for (bool conferma : {true, false}) {
        TransAzienda t(az->db, az->conn);
        ASSERT_TRUE(t.Attiva()) << t.Errore().toStdString();
        Scrivi(conferma ? "A" : "B");
        EXPECT_TRUE(conferma ? t.Conferma() : t.Annulla()) << t.Errore().toStdString();
    }
    qInstallMessageHandler(prima);
    EXPECT_EQ(registro, QStringList());
    EXPECT_EQ(Righe(), 1);
}

// An immediate transaction holds the embedded database's write lock from its start, so another
// terminal's writer waits for it instead of failing in the middle of its own work.
TEST_P(Transazioni, InizioImmediatoPrendeSubitoLaScrittura)
{
    if (GetParam() != Backend::SQLite)
        GTEST_SKIP() << "servers begin as usual";
    DbConnessioni altro;
    const QString conn2 = altro.ApriConnessione(az->db.DatabaseDao(az->conn).databaseName());
    ASSERT_FALSE(conn2.isEmpty()) << altro.UltimoErrore().toStdString();
    ASSERT_TRUE(altro.Esegui(conn2, QStringLiteral("PRAGMA busy_timeout = 50")).ok());
    for (auto inizio : {TransAzienda::Inizio::Differito, TransAzienda::Inizio::Immediato}) {
        TransAzienda t(az->db, az->conn, inizio);
        ASSERT_TRUE(t.Attiva()) << t.Errore().toStdString();
        const auto esito = altro.Esegui(conn2, QStringLiteral("BEGIN IMMEDIATE"));
        EXPECT_EQ(esito.ok(), inizio == TransAzienda::Inizio::Differito) << esito.errore.toStdString();
        if (esito.ok())
            altro.Esegui(conn2, QStringLiteral("ROLLBACK"));
        Scrivi(inizio == TransAzienda::Inizio::Immediato ? "I" : "D");
        ASSERT_TRUE(t.Conferma()) << t.Errore().toStdString();
    }
    EXPECT_EQ(Righe(), 2);
    NessunaTransazioneAperta();
}

TEST_P(Transazioni, AnnullaEsplicitoEConfermaSenzaTransazione)
{
    TransAzienda t(az->db, az->conn);
    Scrivi("A");
    EXPECT_TRUE(t.Annulla());
    EXPECT_FALSE(t.Conferma());
    EXPECT_EQ(t.Errore(), "Nessuna transazione aperta");
    EXPECT_EQ(Righe(), 0);
    EXPECT_EQ(Livello(), LivelloAtteso("read committed"));
}

TEST_P(Transazioni, InizioSuConnessioneSconosciutaFallisce)
{
    TransAzienda t(az->db, QStringLiteral("NonEsiste"));
    EXPECT_FALSE(t.Attiva());
    EXPECT_FALSE(t.Errore().isEmpty());
}

TEST_P(Transazioni, EsisteTabellaECampoNonFallisconoMai)
{
    struct Caso {
        const char *conn;
        const char *tabella;
        const char *campo;
        bool atteso;
    };
    const Caso casi[] = {
        {nullptr, "LibriIva", "PercDetrAcq", true}, {nullptr, "libriiva", "percdetracq", true},
        {nullptr, "LibriIva", "NonEsiste", false},  {nullptr, "NonEsiste", "Anno", false},
        {"Sconosciuta", "LibriIva", "Anno", false}, {nullptr, "", "", false},
    };
    for (const Caso &c : casi) {
        const QString conn = c.conn ? QString::fromLatin1(c.conn) : az->conn;
        EXPECT_EQ(AziendaUtil::EsisteCampo(az->db, conn, c.tabella, c.campo), c.atteso)
            << c.tabella << "." << c.campo;
    }
    EXPECT_TRUE(AziendaUtil::EsisteTabella(az->db, az->conn, "AppoggioTemp"));
    EXPECT_TRUE(AziendaUtil::EsisteTabella(az->db, az->conn, "APPOGGIOTEMP"));
    EXPECT_FALSE(AziendaUtil::EsisteTabella(az->db, az->conn, "StaLasFontPers"));
    EXPECT_FALSE(AziendaUtil::EsisteTabella(az->db, "Sconosciuta", "AppoggioTemp"));
}

INSTANTIATE_TEST_SUITE_P(Backend, Transazioni, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         NomeDelMotore());

} // namespace
