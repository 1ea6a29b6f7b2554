#include "AppoTemp.h"
#include "AziendaProva.h"
#include "AziendaUtilDb.h"
#include "StampaQt.h"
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

TEST_P(Transazioni, ConfermaScriveELivelloSiAbbassaSoloDentro)
{
    {
        TransAzienda t(az->db, az->conn);
        ASSERT_TRUE(t.Attiva()) << t.Errore().toStdString();
        EXPECT_EQ(Livello(), LivelloAtteso("read uncommitted"));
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

TEST_P(Transazioni, FineTransazioneRiportaLaSessioneAReadCommitted)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "the embedded database has no isolation levels";
    // Whatever lowered the session's default, the end of a transaction sets it back.
    for (bool conferma : {true, false}) {
        az->Esegui(
            QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"));
        ASSERT_EQ(Livello(), "read uncommitted");
        QString errore;
        ASSERT_TRUE(utilprg::IniziaTrans(az->db, az->conn, &errore)) << errore.toStdString();
        EXPECT_TRUE(conferma ? utilprg::ConfermaTrans(az->db, az->conn, &errore)
                             : utilprg::AnnullaTrans(az->db, az->conn, &errore))
            << errore.toStdString();
        EXPECT_EQ(Livello(), "read committed") << (conferma ? "conferma" : "annulla");
    }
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
                         [](const auto &info) {
                             return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
                         });

} // namespace
