#include "ElencoValori.h"
#include "Ddl.h"
#include "SchemaDb.h"

#include <gtest/gtest.h>

#include <QSet>

using SchemaDb::Archivio;
using SchemaDb::Dialetto;

// Every column of the list, and of its working twin, is a column of the company schema, listed once.
TEST(ElencoValori, OgniColonnaENelloSchema)
{
    for (Dialetto d : {Dialetto::Sqlite, Dialetto::Postgres}) {
        const SchemaLetto::Ddl ddl(SchemaDb::Istruzioni(Archivio::Azienda, d));
        QSet<QString> colonne;
        for (const SchemaLetto::Tabella &t : ddl.tabelle)
            for (const SchemaLetto::Colonna &c : t.colonne)
                colonne << (t.nome + u'.' + c.nome).toLower();
        QSet<QString> visti;
        for (const ElencoValori::Colonna &c : ElencoValori::Elenco()) {
            const QString nome = QLatin1String(c.tabella) + u'.' + QLatin1String(c.colonna);
            EXPECT_TRUE(colonne.contains(nome.toLower())) << nome.toStdString();
            if (c.gemella) {
                EXPECT_TRUE(
                    colonne.contains((QLatin1String(c.gemella) + u'.' + QLatin1String(c.colonna)).toLower()))
                    << c.gemella << "." << c.colonna;
            }
            EXPECT_FALSE(visti.contains(nome)) << nome.toStdString();
            visti << nome;
            EXPECT_EQ(ElencoValori::Trova(QLatin1String(c.tabella), QLatin1String(c.colonna)), &c);
        }
    }
}

// A counter reads 0 when Null or blank while nothing of its year is printed, and is named once something
// is; the last protocol's date beside a last protocol of 0 reads as none all the same (no protocol printed
// yet), beside one above 0 or one that does not read it is named; a stored amount the suite always writes
// is named when Null or blank, read when it is a number.
TEST(ElencoValori, LetturaDiNullEVuoto)
{
    for (const Variant &vuoto : {Variant(), Variant(QString()), Variant(QStringLiteral(" "))}) {
        EXPECT_EQ(ElencoValori::LeggiContatore(vuoto, false), 0);
        EXPECT_EQ(ElencoValori::LeggiContatore(vuoto, true), std::nullopt);
        EXPECT_EQ(ElencoValori::LeggiDataContatore(vuoto, false, 0), QDate());
        EXPECT_EQ(ElencoValori::LeggiDataContatore(vuoto, true, 0), QDate());
        EXPECT_EQ(ElencoValori::LeggiDataContatore(vuoto, true, 12), std::nullopt);
        EXPECT_EQ(ElencoValori::LeggiDataContatore(vuoto, true, std::nullopt), std::nullopt);
        EXPECT_EQ(ElencoValori::Importo(vuoto), std::nullopt);
        // A book's last protocol with its date empty too: none printed yet, whatever the year printed.
        EXPECT_EQ(ElencoValori::LeggiUltimoProtocollo(vuoto, Variant(), true), 0);
        EXPECT_EQ(ElencoValori::LeggiUltimoProtocollo(vuoto, Variant(QStringLiteral(" ")), true), 0);
        EXPECT_EQ(ElencoValori::LeggiUltimoProtocollo(vuoto, Variant(QStringLiteral("2024-03-31")), true),
                  std::nullopt);
        EXPECT_EQ(ElencoValori::LeggiUltimoProtocollo(vuoto, Variant(QStringLiteral("x")), true),
                  std::nullopt);
        EXPECT_EQ(ElencoValori::LeggiUltimoProtocollo(vuoto, Variant(QStringLiteral("2024-03-31")), false),
                  0);
    }
    EXPECT_EQ(ElencoValori::LeggiUltimoProtocollo(Variant(12.0), Variant(), true), 12);
    EXPECT_EQ(ElencoValori::LeggiDataContatore(Variant(QStringLiteral("2024-03-31")), true, 12),
              QDate(2024, 3, 31));
    EXPECT_EQ(ElencoValori::LeggiDataContatore(Variant(QStringLiteral("x")), true, 0), std::nullopt);
    EXPECT_EQ(ElencoValori::LeggiContatore(Variant(QStringLiteral("x")), false), std::nullopt);
    EXPECT_EQ(ElencoValori::LeggiContatore(Variant(12.0), true), 12);
    EXPECT_EQ(ElencoValori::Importo(Variant(QStringLiteral("726,81"))), Valuta::daTesto(u"726.81"));
    EXPECT_EQ(ElencoValori::NonLeggibile(ElencoValori::Di("IvaDichPeriod", "IvaCreditoPer"), Variant(),
                                         QStringLiteral("Liquidazione memorizzata del periodo 4")),
              QStringLiteral("Liquidazione memorizzata del periodo 4: l'importo IvaCreditoPer è vuoto"));
}

// Null is said to be empty, with nothing to quote; a text, blank or not, is quoted as stored; the rest of
// each message stays.
TEST(ElencoValori, NullDettoVuoto)
{
    const struct {
        const char *tabella, *colonna;
        Variant valore;
        const char *detto;
    } casi[] = {
        {"MovPnIva", "Imposta", Variant::Null(), "l'importo Imposta è vuoto"},
        {"MovPnIva", "Imposta", Variant(QString()), "l'importo Imposta '' non è un numero"},
        {"MovPnIva", "Imposta", Variant(QStringLiteral(" ")), "l'importo Imposta ' ' non è un numero"},
        {"MovPnIva", "Imposta", Variant(QStringLiteral("abc")), "l'importo Imposta 'abc' non è un numero"},
        {"MovPnCassaTes", "DataSaldo", Variant::Null(), "la data DataSaldo è vuota"},
        {"MovPnCassaTes", "DataSaldo", Variant(QString()), "la data DataSaldo '' non è una data"},
        {"MovPnCassaIncDet", "Iva", Variant::Null(), "la chiave Iva è vuota"},
        {"MovPnCassaIncDet", "Iva", Variant(QStringLiteral(" ")), "la chiave Iva ' ' è vuota"},
        {"MovPnCassaIncDet", "Periodo", Variant::Null(), "il periodo Periodo è vuoto"},
        {"LibriIva", "UltDocStam", Variant::Null(),
         "il contatore UltDocStam è vuoto, ma documenti dell'anno sono già stati stampati in definitiva"},
        {"LibriIva", "DataUltDocStam", Variant::Null(),
         "la data DataUltDocStam è vuota, ma documenti dell'anno sono già stati stampati in definitiva"},
        {"LibriIva", "DataUltDocStam", Variant(QString()),
         "la data DataUltDocStam '' è vuota, ma documenti dell'anno sono già stati stampati in definitiva"},
    };
    for (const auto &c : casi)
        EXPECT_EQ(ElencoValori::NonLeggibile(ElencoValori::Di(c.tabella, c.colonna), c.valore, QString()),
                  QString::fromUtf8(c.detto))
            << c.tabella << "." << c.colonna;
}
