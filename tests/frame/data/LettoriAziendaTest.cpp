#include "AziendaProva.h"
#include "AziendaUtilDb.h"
#include "StampaQt.h"
#include "SuDueMotori.h"

#include <QMap>

namespace
{

QList<Variant> Nomi(std::initializer_list<const char *> nomi)
{
    QList<Variant> l;
    for (const char *n : nomi)
        l << Variant(n);
    return l;
}

class LettoriAzienda : public SuAzienda
{
protected:
    void SetUp() override
    {
        SuAzienda::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Year 2024 of activity "A01": monthly, plafond "S", last update on 31/03/2024, no cash-basis update
        // yet.
        az->Esegui(QStringLiteral("INSERT INTO IvaRiep (Anno, DitAttivita, TipoLiq, Plafond, CredIniMargine, "
                                  "DataUltAgg, IvaPerCassaUltAgg) VALUES (?, ?, ?, ?, ?, ?, NULL)"),
                   {Variant(qint16(2024)), "A01", "M", "S", Variant(Valuta::daGrezzo(1234500)),
                    Variant(QDate(2024, 3, 31))});
        az->Esegui(
            QStringLiteral("INSERT INTO TabEseCoge (Anno, TipoContabilita, UltPagGiornale) VALUES (?, ?, ?)"),
            {Variant(qint16(2024)), "O", Variant(qint32(57))});
        az->Esegui(QStringLiteral("INSERT INTO PianoConti (Tipo, Gruppo, Mastro, Conto, Descrizione) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   {"C", "01", "02", "0003", "Cliente Rossi"});
    }

    LettoreParametri Parametri(const QMap<QString, QString> &valori)
    {
        return [valori, this](const QString &nome, const QString &predefinito) {
            ++letture;
            return valori.value(nome, predefinito);
        };
    }

    int letture = 0;
};

TEST_P(LettoriAzienda, TabEseCoge)
{
    struct Caso {
        qint16 anno;
        const char *annoCorr;
        const char *campo;
        qint16 annoDopo;
        Variant atteso;
    };
    const Caso casi[] = {
        {2024, "", "TipoContabilita", 2024, Variant("O")},
        {2024, "", "tipocontabilita", 2024, Variant("O")},
        {2024, "", "UltPagGiornale", 2024, Variant(qint32(57))},
        {2024, "", "DataUltArtStamp", 2024, Variant()},     // Null column: empty
        {0, "2024", "TipoContabilita", 2024, Variant("O")}, // year 0: the current year, handed back
        {0, " 2024 ", "TipoContabilita", 2024, Variant("O")},
        {0, "", "TipoContabilita", 0, Variant("")}, // still 0: no query
        {0, "abc", "TipoContabilita", 0, Variant("")},
        {2024, "", "", 2024, Variant("")},                // no column name: no query
        {2023, "", "TipoContabilita", 2023, Variant("")}, // no row
    };
    for (const Caso &c : casi) {
        qint16 anno = c.anno;
        QString errore;
        const Variant v = AziendaUtil::LeggiTabEseCoge(az->db, az->conn, c.campo, anno,
                                                       Parametri({{"CoGe.AnnoCorr", c.annoCorr}}), &errore);
        EXPECT_EQ(v.toString(), c.atteso.toString()) << c.anno << " " << c.campo;
        EXPECT_EQ(v.isEmpty(), c.atteso.isEmpty()) << c.anno << " " << c.campo;
        EXPECT_EQ(anno, c.annoDopo) << c.anno << " " << c.campo;
        EXPECT_TRUE(errore.isEmpty()) << errore.toStdString();
    }
}

TEST_P(LettoriAzienda, TabEseCogeGuastoDistintoDaNessunaRiga)
{
    qint16 anno = 2024;
    QString errore;
    EXPECT_EQ(AziendaUtil::LeggiTabEseCoge(az->db, az->conn, "NonEsiste", anno, Parametri({}), &errore),
              Variant(""));
    EXPECT_FALSE(errore.isEmpty());
    errore.clear();
    EXPECT_EQ(
        AziendaUtil::LeggiTabEseCoge(az->db, "Sconosciuta", "TipoContabilita", anno, Parametri({}), &errore),
        Variant(""));
    EXPECT_FALSE(errore.isEmpty());
}

TEST_P(LettoriAzienda, IvaRiepInElenco)
{
    Variant campi(Nomi({"TipoLiq", "Plafond", "CredIniMargine", "DataUltAgg", "Null_IvaPerCassaUltAgg",
                        "IvaPerCassaUltAgg", "Null_TipoLiq"}));
    QString errore;
    EXPECT_EQ(AziendaUtil::LeggiIvaRiep(az->db, az->conn, campi, 2024, "a01", false, &errore), Variant(true));
    ASSERT_TRUE(errore.isEmpty()) << errore.toStdString();
    const QList<Variant> &v = campi.toArray();
    ASSERT_EQ(v.size(), 7);
    EXPECT_EQ(v[0], Variant("M"));
    EXPECT_EQ(v[1], Variant("S"));
    EXPECT_EQ(v[2].toValuta(), Valuta::daGrezzo(1234500));
    EXPECT_EQ(v[3].toDate(), QDate(2024, 3, 31));
    EXPECT_TRUE(v[4].isNull());  // "Null_": an unset date stays Null
    EXPECT_TRUE(v[5].isEmpty()); // without the prefix: empty
    EXPECT_EQ(v[6], Variant("M"));
}

TEST_P(LettoriAzienda, IvaRiepSenzaRigaSvuotaENienteQuerySenzaChiave)
{
    struct Caso {
        qint16 anno;
        const char *attivita;
        bool singolo;
        Variant atteso;
        bool nomiSvuotati;
    };
    const Caso casi[] = {
        {2023, "A01", false, Variant(false), true}, {2023, "A01", true, Variant(""), false},
        {0, "A01", false, Variant(false), false},   {0, "A01", true, Variant(""), false},
        {2024, "", false, Variant(false), false},   {2024, "", true, Variant(""), false},
    };
    for (const Caso &c : casi) {
        Variant campi(Nomi({"TipoLiq", "Plafond"}));
        QString errore;
        EXPECT_EQ(AziendaUtil::LeggiIvaRiep(az->db, az->conn, campi, c.anno, c.attivita, c.singolo, &errore),
                  c.atteso)
            << c.anno << " " << c.attivita << " " << c.singolo;
        EXPECT_TRUE(errore.isEmpty());
        const Variant attesi(c.nomiSvuotati ? QList<Variant>{Variant(""), Variant("")}
                                            : Nomi({"TipoLiq", "Plafond"}));
        EXPECT_EQ(campi, attesi) << c.anno << " " << c.attivita << " " << c.singolo;
    }
    Variant nessunNome("");
    EXPECT_EQ(AziendaUtil::LeggiIvaRiep(az->db, az->conn, nessunNome, 2024, "A01", false), Variant(false));
}

TEST_P(LettoriAzienda, IvaRiepValoreSingolo)
{
    Variant nome("TipoLiq");
    EXPECT_EQ(AziendaUtil::LeggiIvaRiep(az->db, az->conn, nome, 2024, "A01", true), Variant("M"));
    EXPECT_EQ(nome, Variant("TipoLiq"));
    Variant elenco(Nomi({"Plafond", "TipoLiq"}));
    EXPECT_EQ(AziendaUtil::LeggiIvaRiep(az->db, az->conn, elenco, 2024, "A01", true), Variant("S"));
    Variant nullo(Nomi({"Null_IvaPerCassaUltAgg"}));
    EXPECT_TRUE(AziendaUtil::LeggiIvaRiep(az->db, az->conn, nullo, 2024, "A01", true).isNull());
}

TEST_P(LettoriAzienda, IvaRiepGuastoNonSostituisceAMeta)
{
    Variant campi(Nomi({"TipoLiq", "NonEsiste", "Plafond"}));
    const Variant prima = campi;
    QString errore;
    EXPECT_EQ(AziendaUtil::LeggiIvaRiep(az->db, az->conn, campi, 2024, "A01", false, &errore), Variant(""));
    EXPECT_FALSE(errore.isEmpty());
    EXPECT_EQ(campi, prima);

    errore.clear();
    EXPECT_EQ(AziendaUtil::LeggiIvaRiep(az->db, "Sconosciuta", campi, 2024, "A01", false, &errore),
              Variant(""));
    EXPECT_FALSE(errore.isEmpty());
    EXPECT_EQ(campi, prima);
}

TEST_P(LettoriAzienda, CampiDaRecordsetConPrefissoEElementiMancanti)
{
    DbRecordset rs;
    const QString h = rs.Apri(az->db, az->conn, QStringLiteral("SELECT * FROM IvaRiep WHERE Anno = ?"),
                              {Variant(qint16(2024))});
    ASSERT_FALSE(h.isEmpty()) << rs.UltimoErrore().toStdString();
    Variant campi(QList<Variant>{Variant("TipoLiq"), Variant(), Variant("Null_IvaPerCassaUltAgg"),
                                 Variant("IvaRiep.Plafond")});
    QString errore;
    ASSERT_TRUE(AziendaUtil::CampiDaRecordset(campi, rs, h, QStringLiteral("IvaRiep."), &errore))
        << errore.toStdString();
    const QList<Variant> &v = campi.toArray();
    EXPECT_EQ(v[0], Variant("M"));
    EXPECT_TRUE(v[1].isEmpty()); // a missing element is skipped
    EXPECT_TRUE(v[2].isNull());
    EXPECT_EQ(v[3], Variant("S"));

    Variant singolo("Plafond");
    ASSERT_TRUE(AziendaUtil::CampiDaRecordset(singolo, rs, h));
    EXPECT_EQ(singolo, Variant("S"));
    rs.Chiudi(h);
}

TEST(SvuotaArray, ElementiEVariabile)
{
    Variant elenco(QList<Variant>{Variant("a"), Variant(12.0), Variant::Null()});
    AziendaUtil::SvuotaArray(elenco);
    EXPECT_EQ(elenco, Variant(QList<Variant>{Variant(""), Variant(""), Variant("")}));
    Variant uno(12.0);
    AziendaUtil::SvuotaArray(uno);
    EXPECT_EQ(uno, Variant(""));
}

TEST_P(LettoriAzienda, AttivitaDefault)
{
    QString errore;
    EXPECT_EQ(AziendaUtil::AttivitaDefault(az->db, az->conn, nullptr, &errore), ".");
    EXPECT_TRUE(errore.isEmpty());
    for (const char *codice : {"C03", "a02", "B01"})
        az->Esegui(QStringLiteral("INSERT INTO DitAttivita (DitAttivita, Descrizione) VALUES (?, ?)"),
                   {codice, QStringLiteral("Attività %1").arg(QString::fromLatin1(codice))});
    EXPECT_EQ(AziendaUtil::AttivitaDefault(az->db, az->conn), "a02"); // the lowest code, without case
    QList<Variant> campi = Nomi({"Descrizione"});
    EXPECT_EQ(AziendaUtil::AttivitaDefault(az->db, az->conn, &campi, &errore), "a02");
    EXPECT_EQ(campi, Nomi({"Attività a02"}));

    QList<Variant> sbagliati = Nomi({"NonEsiste"});
    EXPECT_EQ(AziendaUtil::AttivitaDefault(az->db, az->conn, &sbagliati, &errore), ".");
    EXPECT_TRUE(errore.startsWith("Errore durante la ricerca dell'attività di default: "))
        << errore.toStdString();
    EXPECT_EQ(sbagliati, Nomi({"NonEsiste"}));
}

TEST_P(LettoriAzienda, TipoConto)
{
    struct Caso {
        const char *gruppo;
        const char *mastro;
        const char *conto;
        const char *atteso;
    };
    const Caso casi[] = {
        {"01", "02", "0003", "C"},
        {"01", "02", "0004", ""},
        {"01", "02", "0003' OR '1'='1", ""},
    };
    for (const Caso &c : casi) {
        QString errore;
        EXPECT_EQ(AziendaUtil::LeggiTipoConto(az->db, az->conn, c.gruppo, c.mastro, c.conto, &errore),
                  c.atteso)
            << c.conto;
        EXPECT_TRUE(errore.isEmpty()) << errore.toStdString();
    }
    QString errore;
    EXPECT_EQ(AziendaUtil::LeggiTipoConto(az->db, "Sconosciuta", "01", "02", "0003", &errore), "");
    EXPECT_FALSE(errore.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Backend, LettoriAzienda, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         NomeDelMotore());

} // namespace
