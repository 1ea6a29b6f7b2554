#include "ElencoIndicatori.h"
#include "BancoProva.h"
#include "Ddl.h"
#include "SchemaDb.h"
#include "StampaQt.h"
#include "SuDueMotori.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

using SchemaDb::Archivio;
using SchemaDb::Dialetto;

namespace
{

// The text columns of the company schema that hold no flag, state or kind: keys and codes, which
// compare by the key rule (DbDialetto::ChiaveDi), and free texts. With the list they are every text
// column: a text column the schema gains is one or the other, and the list cannot miss it.
const QMap<QString, QString> ChiaviECodici = {
    {"MovPnTes", "Causale PreDoc NumDoc PreProt PreDocOrig NumDocOrig Moneta"},
    {"MovPnDett", "GruppoPartita MastroPartita ContoPartita GruppoCPartita MastroCPartita ContoCPartita Iva"
                  " PreDoc NumDoc PreProt BeneUsato"},
    {"MovPnIva", "Iva GruppoPartita MastroPartita ContoPartita"},
    {"Causali", "Causale TipoReg"},
    {"TabIva", "Iva CodVentSpec"},
    {"PianoConti", "Gruppo Mastro Conto Pr Stato Cointest"},
    {"PDCStorico", "Gruppo Mastro Conto Pr"},
    {"PdcCointTest", "Cointest"},
    {"PdcCointDett", "Cointest Gruppo Mastro Conto"},
    {"Stati", "Stato Iso"},
    {"BeniUsati", "BeneUsato"},
    {"Banche", "Banca ABI CAB"},
    {"Monete", "Moneta"},
    {"DitAttivita", "DitAttivita"},
    {"LibriIva", "TipoReg Pref Attivita"},
    {"LibriIvaStampa", "TipoReg Pref"},
    {"IvaRiep", "DitAttivita"},
    {"Plafond", "DitAttivita"},
    {"IvaProg", "Iva TipoReg Pref"},
    {"IvaProgApp", "Iva TipoReg Pref"},
    {"IvaProgPeriod", "DitAttivita"},
    {"IvaProgPeriodApp", "DitAttivita"},
    {"PdcProgIva", "CoPartGruppo CoPartMastro CoPartConto"},
    {"MovPnCassaTes", "PreDoc NumDoc GruppoPartita MastroPartita ContoPartita PreProt"},
    {"MovPnCassaTesApp", "PreDoc NumDoc GruppoPartita MastroPartita ContoPartita PreProt"},
    {"MovPnCassaDet", "Iva"},
    {"MovPnCassaDetApp", "Iva"},
    {"MovPnCassaIncDet", "Iva"},
    {"MovPnCassaIncDetApp", "Iva"},
    {"IvaDichPeriodGen", "Banca AbiVersam CabVersam"},
    {"IvaDichPeriod", "DitAttivita Banca AbiVersam CabVersam"},
    {"IvaDichPeriodStampa", "DitAttivita"},
    {"AppoggioTemp", "Utente IdProgramma IdCampo"},
};
const QMap<QString, QString> TestiLiberi = {
    {"MovPnTes", "DescrCausale DescrAgg DescrLib DatiIntraCee FEidentificativoSdi"},
    {"MovPnDett", "DescrAgg"},
    {"Causali", "Descrizione"},
    {"TabIva", "Descrizione DescrizioneBreve"},
    {"PianoConti", "Descrizione Indirizzo CAP Localita PartIva CodFisc Email Email2 Email3 Email4"},
    {"PDCStorico", "Descrizione Indirizzo CAP Localita"},
    {"PdcCointTest", "Descrizione"},
    {"Stati", "Descrizione"},
    {"BeniUsati", "Descrizione"},
    {"Banche", "Descrizione"},
    {"FatTestFe", "FEidentificativoSdi"},
    {"FatXmlTest", "identificativoSdi"},
    {"Monete", "Descrizione"},
    {"DitAttivita", "Descrizione"},
    {"LibriIva", "Intestazione"},
    {"IvaDichPeriodGen", "MezzoVersIva"},
    {"IvaDichPeriod", "Protocollo IdentDichiaraz IdentifTelematico"},
    {"AppoggioTemp", "ValoreStringa Valorememo"},
    {"IvaDichPeriodStampa", "Figure Righe"},
};

QSet<QString> Nomi(const QMap<QString, QString> &perTabella)
{
    QSet<QString> nomi;
    for (auto it = perTabella.cbegin(); it != perTabella.cend(); ++it)
        for (const QString &c : it.value().split(u' '))
            nomi << it.key() + u'.' + c;
    return nomi;
}

// The columns of the list, a working twin's under its own name too.
QSet<QString> NomiElenco()
{
    QSet<QString> nomi;
    for (const ElencoIndicatori::Colonna &c : ElencoIndicatori::Elenco()) {
        nomi << QLatin1String(c.tabella) + u'.' + QLatin1String(c.colonna);
        if (c.gemella)
            nomi << QLatin1String(c.gemella) + u'.' + QLatin1String(c.colonna);
    }
    return nomi;
}

QString Elenco(QSet<QString> nomi)
{
    QStringList l(nomi.begin(), nomi.end());
    l.sort();
    return l.join(u' ');
}

// Every text column of the company schema (both dialects list the same) is in the list or is a key,
// a code or a free text; every column of the list, and of its working twin, is a text column of the
// schema.
TEST(ElencoIndicatori, OgniColonnaDiTestoDelloSchemaEInElencoOChiaveOTesto)
{
    const SchemaLetto::Ddl ddl(SchemaDb::Istruzioni(Archivio::Azienda, Dialetto::Sqlite));
    QSet<QString> testo;
    for (const SchemaLetto::Tabella &t : ddl.tabelle)
        for (const SchemaLetto::Colonna &c : t.colonne)
            if (c.tipo.startsWith(QLatin1String("TEXT")))
                testo << t.nome + u'.' + c.nome;
    const QSet<QString> elenco = NomiElenco();
    const QSet<QString> chiavi = Nomi(ChiaviECodici);
    const QSet<QString> testi = Nomi(TestiLiberi);

    EXPECT_EQ(Elenco(elenco - testo), QString()) << "nell'elenco ma non colonne di testo dello schema";
    EXPECT_EQ(Elenco(testo - elenco - chiavi - testi), QString()) << "colonne di testo non classificate";
    EXPECT_EQ(Elenco((chiavi | testi) - testo), QString()) << "chiavi o testi che lo schema non ha";
    EXPECT_EQ(Elenco(elenco & (chiavi | testi)), QString()) << "nell'elenco e tra chiavi o testi";
    EXPECT_EQ(Elenco(chiavi & testi), QString());
    // Each column once, its values written as the rule reads them.
    QSet<QString> visti;
    for (const ElencoIndicatori::Colonna &c : ElencoIndicatori::Elenco()) {
        const QString nome = QLatin1String(c.tabella) + u'.' + QLatin1String(c.colonna);
        EXPECT_FALSE(visti.contains(nome)) << nome.toStdString();
        visti << nome;
        const QStringList valori = ElencoIndicatori::Valori(c);
        EXPECT_FALSE(valori.isEmpty()) << nome.toStdString();
        for (const QString &v : valori)
            EXPECT_EQ(ElencoIndicatori::Leggi(c, v), v) << nome.toStdString();
        EXPECT_TRUE(!c.vuoto || !*c.vuoto || valori.contains(QLatin1String(c.vuoto))) << nome.toStdString();
        EXPECT_EQ(ElencoIndicatori::Trova(QLatin1String(c.tabella), QLatin1String(c.colonna)), &c);
    }
}

// How each way of writing a value reads, by the kind of reading: the blanks SQL's TRIM takes away and
// case never change the value; a tab, a letter that is none of the column's and, for a number, a sign
// or a number beyond the values are read as nothing; Null and blanks read as the column's value for
// them.
struct CasoLettura {
    const char *tabella, *colonna;
    const char *scritto; // nullptr: Null
    std::optional<const char *> letto;
};

TEST(ElencoIndicatori, LetturaDiOgniScrittura)
{
    const CasoLettura casi[] = {
        {"Causali", "IntraCee", "S", "S"},
        {"Causali", "IntraCee", " S", "S"},
        {"Causali", "IntraCee", "S ", "S"},
        {"Causali", "IntraCee", "s", "S"},
        {"Causali", "IntraCee", "S\t", std::nullopt},
        {"Causali", "IntraCee", "\tS", std::nullopt},
        {"Causali", "IntraCee", "X", std::nullopt},
        {"Causali", "IntraCee", "SS", std::nullopt},
        {"Causali", "IntraCee", nullptr, "N"},
        {"Causali", "IntraCee", "", "N"},
        {"Causali", "IntraCee", "   ", "N"},
        {"TabIva", "AllegCF", nullptr, "S"},
        {"TabIva", "AllegCF", " n", "N"},
        {"MovPnTes", "StatoIva", nullptr, ""},
        {"MovPnTes", "StatoIva", " ", ""},
        {"MovPnTes", "StatoIva", "e", "E"},
        {"MovPnTes", "StatoIva", "Q", std::nullopt},
        {"Causali", "RevCharge", "m ", "M"},
        {"TabIva", "OpAttPass", " a", "A"},
        {"Monete", "Operatore", " / ", "/"},
        {"Monete", "Operatore", "x", std::nullopt},
        {"TabIva", "TipoIva", "02", "2"},
        {"TabIva", "TipoIva", " 5 ", "5"},
        {"TabIva", "TipoIva", "6", std::nullopt},
        {"TabIva", "TipoIva", "+1", std::nullopt},
        {"TabIva", "TipoIva", "0\t", std::nullopt},
        {"TabIva", "TipoIva", nullptr, ""},
        {"Causali", "TipoCausale", " cv", "CV"},
        {"Causali", "TipoCausale", nullptr, ""},
        {"Causali", "TipoCausale", "ZZ", std::nullopt},
        {"Causali", "TipoCausale", "CV\t", std::nullopt},
        {"Causali", "TipoCausale",
         "\xa0"
         "CV",
         std::nullopt},
        {"PianoConti", "Tipo", "4", std::nullopt},
        {"PianoConti", "Tipo", " 3", "3"},
        {"Causali", "MargNormExp", "X", std::nullopt},
        {"TabEseCoge", "TipoContabilita", "X", "X"},
        // The purchase's kind stays open: another letter is transport; a character outside printable
        // ASCII, a blank inside included, is no letter of any kind.
        {"Causali", "AcqMarg", "t", "T"},
        {"Causali", "AcqMarg", "N", "N"},
        {"Causali", "AcqMarg",
         "\xa0"
         "A",
         std::nullopt},
        {"Causali", "AcqMarg", "A\xa0", std::nullopt},
        {"Causali", "AcqMarg", "\xe0", std::nullopt},
        {"Causali", "AcqMarg", "A S", std::nullopt},
        {"Causali", "AcqMarg", "A\n", std::nullopt},
        {"Causali", "IntraCee",
         "\xa0"
         "S",
         std::nullopt},
        {"MovPnCassaTesApp", "Saldato", "s ", "S"},
        // The program writes a settled flag on every header: none is named.
        {"MovPnCassaTes", "Saldato", nullptr, std::nullopt},
        {"MovPnCassaTes", "Saldato", " ", std::nullopt},
        // A header's register kind, which the engine writes: "V" or "A", anything else named.
        {"MovPnCassaTes", "TipoReg", " V", "V"},
        {"MovPnCassaTesApp", "TipoReg", "a", "A"},
        {"MovPnCassaTes", "TipoReg", "\xa0V", std::nullopt},
        {"MovPnCassaTes", "TipoReg", "X", std::nullopt},
        {"MovPnCassaTes", "TipoReg", "C", std::nullopt},
        {"MovPnCassaTes", "TipoReg", nullptr, std::nullopt},
    };
    for (const CasoLettura &caso : casi) {
        const ElencoIndicatori::Colonna &c = ElencoIndicatori::Di(caso.tabella, caso.colonna);
        // Latin-1: "\xa0" is the non-breaking space.
        const QString scritto = caso.scritto ? QString::fromLatin1(caso.scritto) : QString();
        const std::optional<QString> atteso =
            caso.letto ? std::optional<QString>(QString::fromLatin1(*caso.letto)) : std::nullopt;
        EXPECT_EQ(ElencoIndicatori::Leggi(c, scritto), atteso)
            << caso.tabella << "." << caso.colonna << " '" << (caso.scritto ? caso.scritto : "<Null>") << "'";
    }
    EXPECT_EQ(ElencoIndicatori::NonPrevisto(ElencoIndicatori::Di("Causali", "IntraCee"), QStringLiteral("X"),
                                            QStringLiteral("della causale \"FV\"")),
              QStringLiteral("il valore 'X' di Causali.IntraCee della causale \"FV\" non è uno di quelli"
                             " previsti ('S', 'N' o vuoto)"));
    // A character outside printable ASCII is quoted by its code: a non-breaking space would look like a
    // blank the rule trims, a line feed would break the message.
    EXPECT_EQ(ElencoIndicatori::NonPrevisto(ElencoIndicatori::Di("Causali", "TipoCausale"),
                                            QStringLiteral("CV\t"), QStringLiteral("della causale \"CVE\"")),
              QStringLiteral(
                  "il valore 'CV<U+0009>' di Causali.TipoCausale della causale \"CVE\" non è uno di quelli"
                  " previsti ('V', 'A', 'C', 'CV', 'VS', 'AS', 'IS', 'PS', 'I', 'P', 'G' o vuoto)"));
    EXPECT_EQ(
        ElencoIndicatori::NonPrevisto(ElencoIndicatori::Di("Causali", "AcqMarg"),
                                      QString::fromUtf8("\u00a0A\n"),
                                      QStringLiteral("della causale \"AMU\"")),
        QStringLiteral("il valore '<U+00A0>A<U+000A>' di Causali.AcqMarg della causale \"AMU\" non si legge:"
                       " ha un carattere che nessun valore ha"));
    // A margin-scheme causal counts its lines in a margin total only as normal or export.
    for (const char *tipo : {"N", " e", "e "})
        EXPECT_EQ(ElencoIndicatori::CausaMargineIgnota(QStringLiteral("s"), QString::fromLatin1(tipo),
                                                       QStringLiteral("della causale \"VMU\"")),
                  QStringList())
            << tipo;
    EXPECT_EQ(ElencoIndicatori::CausaMargineIgnota(QStringLiteral("N"), QString(), QString()), QStringList());
    EXPECT_EQ(
        ElencoIndicatori::CausaMargineIgnota(QStringLiteral("S"), QString(),
                                             QStringLiteral("della causale \"VMU\"")),
        QStringList{QStringLiteral("il valore '' di Causali.MargNormExp della causale \"VMU\", causale del"
                                   " regime del margine, non è né 'N' (normale) né 'E' (esportazione)")});
    EXPECT_EQ(ElencoIndicatori::CausaMargineIgnota(QStringLiteral("S"), QString::fromUtf8("\u00a0N"),
                                                   QStringLiteral("della causale \"VMU\""))
                  .value(0),
              QStringLiteral("il valore '<U+00A0>N' di Causali.MargNormExp della causale \"VMU\", causale del"
                             " regime del margine, non è né 'N' (normale) né 'E' (esportazione)"));
    EXPECT_EQ(ElencoIndicatori::CausaMargineIgnota(QString::fromUtf8("\u00a0S"), QStringLiteral("N"),
                                                   QStringLiteral("della causale \"VMU\"")),
              QStringList{
                  QStringLiteral("il valore '<U+00A0>S' di Causali.RegimeMargine della causale \"VMU\" non è"
                                 " uno di quelli previsti ('S', 'N' o vuoto)")});
}

// The SQL test of a value placed nowhere takes, on each backend, the rows the C++ reading places
// nowhere: every column of the list read by its letters, in its own table, each way of writing.
class ElencoIndicatoriSql : public ::testing::TestWithParam<Dialetto>
{
};

TEST_P(ElencoIndicatoriSql, SqlNonPrevistoComeLaLettura)
{
    if (GetParam() == Dialetto::Postgres && !PostgresDisponibile())
        GTEST_SKIP() << SenzaPostgres;
    BancoProva banco(GetParam());
    const DbDialetto::Motore motore =
        GetParam() == Dialetto::Sqlite ? DbDialetto::Motore::SQLite : DbDialetto::Motore::PostgreSQL;
    QSqlDatabase db = banco.Db();
    ASSERT_TRUE(db.isOpen()) << banco.Errore().toStdString();
    QString errore;
    ASSERT_TRUE(SchemaDb::CreaAzienda(db, &errore)) << errore.toStdString();

    // One row in each table, its columns that take no Null given a value of their type.
    const SchemaLetto::Ddl ddl(SchemaDb::Istruzioni(Archivio::Azienda, Dialetto::Sqlite));
    QSet<QString> nonNulle;
    for (const SchemaLetto::Tabella &t : ddl.tabelle) {
        QStringList colonne, valori;
        for (const SchemaLetto::Colonna &c : t.colonne) {
            if (!c.resto.contains(QLatin1String("NOT NULL")))
                continue;
            nonNulle << t.nome + u'.' + c.nome;
            colonne << c.nome;
            valori << (c.tipo == u"DATE"                          ? QStringLiteral("'2024-01-01'")
                       : c.tipo.startsWith(QLatin1String("TEXT")) ? QStringLiteral("'x'")
                                                                  : QStringLiteral("1"));
        }
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(colonne.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(t.nome)
                                             : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                   .arg(t.nome, colonne.join(u','), valori.join(u','))))
            << t.nome.toStdString() << ": " << q.lastError().text().toStdString();
    }

    const QVariant nullo(QMetaType::fromType<QString>());
    const QVariantList scritture = {nullo,
                                    QStringLiteral(""),
                                    QStringLiteral("  "),
                                    QStringLiteral("\t"),
                                    QStringLiteral("S"),
                                    QStringLiteral(" s "),
                                    QStringLiteral("S\t"),
                                    QStringLiteral("N"),
                                    QStringLiteral("n "),
                                    QStringLiteral("X"),
                                    QStringLiteral("D"),
                                    QStringLiteral(" a"),
                                    QStringLiteral("E"),
                                    QStringLiteral("1"),
                                    QStringLiteral("3 "),
                                    QStringLiteral("M"),
                                    QStringLiteral("/"),
                                    QStringLiteral("4"),
                                    QStringLiteral("C V"),
                                    QStringLiteral(" CV\n"),
                                    QStringLiteral("CV"),
                                    QStringLiteral("G"),
                                    QStringLiteral("T"),
                                    QString::fromUtf8("\u00a0S"),
                                    QString::fromUtf8("S\u00a0"),
                                    QString::fromUtf8("\u00a03"),
                                    QString::fromUtf8("\u00e0"),
                                    QString::fromUtf8("\u00c0"),
                                    QString::fromUtf8("A\u200b"),
                                    QString::fromUtf8("\U0001F600")};
    // One transaction: a commit per statement would make the test wait on the disk.
    ASSERT_TRUE(db.transaction()) << db.lastError().text().toStdString();
    for (const ElencoIndicatori::Colonna &c : ElencoIndicatori::Elenco()) {
        if (c.regola == ElencoIndicatori::Regola::Numero)
            continue;
        for (const char *tabella : {c.tabella, c.gemella}) {
            if (!tabella)
                continue;
            const QString colonna = QLatin1String(tabella) + u'.' + QLatin1String(c.colonna);
            for (const QVariant &scritto : scritture) {
                // A key column takes no Null.
                if (scritto.isNull() && nonNulle.contains(colonna))
                    continue;
                QSqlQuery u(db);
                ASSERT_TRUE(u.prepare(QStringLiteral("UPDATE %1 SET %2 = ?").arg(tabella, c.colonna)));
                u.addBindValue(scritto);
                ASSERT_TRUE(u.exec()) << colonna.toStdString() << ": " << u.lastError().text().toStdString();
                QSqlQuery s(db);
                ASSERT_TRUE(s.exec(QStringLiteral("SELECT CASE WHEN %1 THEN 1 ELSE 0 END FROM %2")
                                       .arg(ElencoIndicatori::SqlNonPrevisto(c, colonna, motore), tabella)))
                    << s.lastError().text().toStdString();
                ASSERT_TRUE(s.next());
                EXPECT_EQ(s.value(0).toInt() == 1, !ElencoIndicatori::Leggi(c, scritto.toString()))
                    << colonna.toStdString() << " '" << scritto.toString().toStdString() << "'";
            }
        }
    }
    db.rollback();
}

INSTANTIATE_TEST_SUITE_P(Backend, ElencoIndicatoriSql,
                         ::testing::Values(Dialetto::Sqlite, Dialetto::Postgres), [](const auto &info) {
                             return info.param == Dialetto::Sqlite ? std::string("SQLite")
                                                                   : std::string("PostgreSQL");
                         });

} // namespace
