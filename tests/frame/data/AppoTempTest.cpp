#include "AppoTemp.h"
#include "AziendaProva.h"
#include "Data.h"
#include "StampaQt.h"
#include "SuDueMotori.h"

namespace
{

class AppoggioTemp : public SuAzienda
{
protected:
    int Scrivi(const QString &utente, const QString &prg, const QString &campo, const Variant &valore,
               int tipo)
    {
        QString errore;
        const int esito =
            AppoTemp::ScriviAppoTemp(az->db, az->conn, utente, prg, campo, valore, tipo, &errore);
        EXPECT_EQ(esito == 0, errore.isEmpty()) << errore.toStdString();
        return esito;
    }

    Variant Leggi(const QString &utente, const QString &prg, const QString &campo, int tipo)
    {
        QString errore;
        const Variant v = AppoTemp::LeggiAppoTemp(az->db, az->conn, utente, prg, campo, tipo, &errore);
        EXPECT_TRUE(errore.isEmpty()) << errore.toStdString();
        return v;
    }

    int RigheDi(const QString &utente, const QString &prg)
    {
        return static_cast<int>(
            az->Valore(QStringLiteral("SELECT COUNT(*) AS v FROM AppoggioTemp WHERE Utente = ? "
                                      "AND IdProgramma = ?"),
                       {utente, prg})
                .toLong());
    }
};

TEST_P(AppoggioTemp, OgniTipoSiRileggeComeScritto)
{
    const QString memo = QString(3000, u'm') + QStringLiteral(" fine");
    struct Caso {
        const char *campo;
        Variant valore;
        int tipo;
        Variant atteso;
    };
    const Caso casi[] = {
        {"TipoStampa", Variant("D"), 1, Variant("D")},
        {"DataIso", Variant("2024-01-31"), 1,
         Variant("2024-01-31")}, // text that looks like a date stays text
        {"Vuoto", Variant(""), 1, Variant("")},
        {"Anno", Variant(qint32(2024)), 2, Variant(2024.0)},
        {"MargAlt", Variant(12.75), 2, Variant(12.75)},
        {"Negativo", Variant(Valuta::daGrezzo(-15000)), 2, Variant(-1.5)},
        {"DataRegDa", Variant(QDate(2024, 3, 31)), 3, Variant(QDate(2024, 3, 31))},
        {"DataTesto", Variant("31/12/2023"), 3, Variant(QDate(2023, 12, 31))},
        {"Intestazione", Variant(memo), 4, Variant(memo)},
    };
    for (const Caso &c : casi)
        ASSERT_EQ(Scrivi("T1", "FrmStaRegIva", c.campo, c.valore, c.tipo), 0) << c.campo;
    for (const Caso &c : casi)
        EXPECT_EQ(Leggi("T1", "FrmStaRegIva", c.campo, c.tipo), c.atteso) << c.campo;
}

TEST_P(AppoggioTemp, DataVuotaSiScriveComeNessunaData)
{
    struct Caso {
        const char *campo;
        Variant valore;
    };
    const Caso casi[] = {
        {"Segno", Variant("01/01/100")},
        {"Costante", Variant(Data::Vuota())},
        {"Empty", Variant()},
        {"TestoVuoto", Variant("")},
    };
    for (const Caso &c : casi) {
        ASSERT_EQ(Scrivi("T1", "Prg", c.campo, c.valore, 3), 0) << c.campo;
        EXPECT_TRUE(az->Valore(QStringLiteral("SELECT ValoreData AS v FROM AppoggioTemp WHERE IdCampo = ?"),
                               {c.campo})
                        .isNull())
            << c.campo;
        const Variant letto = Leggi("T1", "Prg", c.campo, 3);
        EXPECT_TRUE(letto.isEmpty()) << c.campo; // an unset column reads empty, not "~"
        EXPECT_TRUE(Data::EVuota(letto.toDate())) << c.campo;
    }
}

TEST_P(AppoggioTemp, SenzaRigaTildeEColonnaNullVuota)
{
    EXPECT_EQ(Leggi("T1", "Prg", "Mai", 1), Variant("~"));
    ASSERT_EQ(Scrivi("T1", "Prg", "Fase", Variant(2.0), 2), 0);
    EXPECT_TRUE(Leggi("T1", "Prg", "Fase", 1).isEmpty());
    EXPECT_TRUE(Leggi("T1", "Prg", "Fase", 3).isEmpty());
    EXPECT_EQ(Leggi("T2", "Prg", "Fase", 2), Variant("~"));
}

TEST_P(AppoggioTemp, SecondaScritturaSostituisceLaPrima)
{
    ASSERT_EQ(Scrivi("T1", "Prg", "Fase", Variant(1.0), 2), 0);
    ASSERT_EQ(Scrivi("T1", "Prg", "Fase", Variant(3.0), 2), 0);
    EXPECT_EQ(Leggi("T1", "Prg", "Fase", 2), Variant(3.0));
    // Another type on the same name clears the value of the old one.
    ASSERT_EQ(Scrivi("t1", "PRG", "fase", Variant("testo"), 1), 0);
    EXPECT_EQ(Leggi("T1", "Prg", "Fase", 1), Variant("testo"));
    EXPECT_TRUE(Leggi("T1", "Prg", "Fase", 2).isEmpty());
    EXPECT_EQ(RigheDi("T1", "Prg"), 1);
}

TEST_P(AppoggioTemp, CancellaSoloTerminaleEProgramma)
{
    for (const char *utente : {"T1", "T2"})
        for (const char *prg : {"Prg", "Altro"})
            for (const char *campo : {"A", "B"})
                ASSERT_EQ(Scrivi(utente, prg, campo, Variant("x"), 1), 0);
    QString errore;
    EXPECT_EQ(AppoTemp::CancAppoTemp(az->db, az->conn, "T1", "Prg", &errore), 0) << errore.toStdString();
    EXPECT_EQ(RigheDi("T1", "Prg"), 0);
    EXPECT_EQ(RigheDi("T1", "Altro"), 2);
    EXPECT_EQ(RigheDi("T2", "Prg"), 2);
    EXPECT_EQ(RigheDi("T2", "Altro"), 2);
}

TEST_P(AppoggioTemp, ValoriCheSembranoSqlRestanoValori)
{
    const QString ostile = QStringLiteral("x'); DELETE FROM AppoggioTemp; --");
    ASSERT_EQ(Scrivi("T1", "Prg", "Altro", Variant("resta"), 1), 0);
    ASSERT_EQ(Scrivi(ostile, ostile, ostile, Variant(ostile), 1), 0);
    EXPECT_EQ(Leggi(ostile, ostile, ostile, 1), Variant(ostile));
    EXPECT_EQ(Leggi("T1", "Prg", "Altro", 1), Variant("resta"));
}

TEST_P(AppoggioTemp, ErroriSonoRiportatiENonScrivonoNulla)
{
    QString errore;
    EXPECT_EQ(AppoTemp::ScriviAppoTemp(az->db, az->conn, "T1", "Prg", "X", Variant("x"), 5, &errore), 1);
    EXPECT_FALSE(errore.isEmpty());
    errore.clear();
    EXPECT_EQ(
        AppoTemp::ScriviAppoTemp(az->db, az->conn, "T1", "Prg", "X", Variant("non una data"), 3, &errore), 1);
    EXPECT_FALSE(errore.isEmpty());
    EXPECT_EQ(RigheDi("T1", "Prg"), 0);

    errore.clear();
    EXPECT_EQ(AppoTemp::LeggiAppoTemp(az->db, az->conn, "T1", "Prg", "X", 0, &errore), Variant("~"));
    EXPECT_FALSE(errore.isEmpty());

    errore.clear();
    EXPECT_EQ(AppoTemp::CancAppoTemp(az->db, QStringLiteral("Sconosciuta"), "T1", "Prg", &errore), 1);
    EXPECT_FALSE(errore.isEmpty());
    errore.clear();
    EXPECT_EQ(AppoTemp::ScriviAppoTemp(az->db, QStringLiteral("Sconosciuta"), "T1", "Prg", "X", Variant("x"),
                                       1, &errore),
              1);
    EXPECT_FALSE(errore.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Backend, AppoggioTemp, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         NomeDelMotore());

} // namespace
