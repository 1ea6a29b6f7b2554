#include "AziendaRegIva.h"
#include "ControlloSequenza.h"
#include "StampaQt.h"
#include "SuDueMotori.h"

#include <gtest/gtest.h>

namespace
{

struct Mov {
    const char *causale;
    const char *pref;
    int num;
    const char *stato = "A";
};

struct Caso {
    const char *nome;
    const char *tipoReg;
    QList<Mov> movimenti;
    const char *numNCSepar;
    bool ncAcqNoSepar;
    int risultato;
    const char *msg; // "%d" stands for the date of the row
};

const Caso Casi[] = {
    {"nessun movimento", "V", {}, "N", false, 0, ""},
    {"sequenza giusta", "V", {{"FV", "Z", 5}, {"FV", "Z", 6}, {"FV", "Z", 7}}, "N", false, 0, ""},
    {"buco",
     "V",
     {{"FV", "Z", 5}, {"FV", "Z", 6}, {"FV", "Z", 8}},
     "N",
     false,
     1,
     "Numero non in sequenza per la registrazione Z/8 del %d"},
    {"il duplicato vince sul buco e conta solo il primo errore",
     "V",
     {{"FV", "Z", 5}, {"FV", "Z", 6}, {"FV", "Z", 6}, {"FV", "Z", 9}},
     "N",
     false,
     1,
     "Numero duplicato per il documento Z/6 del %d"},
    {"primo numero di ogni prefisso libero",
     "V",
     {{"FV", "Y", 10}, {"FV", "Y", 11}, {"FV", "Z", 5}, {"FV", "Z", 6}},
     "N",
     false,
     0,
     ""},
    {"prefissi senza distinzione di maiuscole",
     "V",
     {{"FV", "Z", 5}, {"FV", "z", 6}, {"FV", "Z", 7}},
     "N",
     false,
     0,
     ""},
    {"prefisso vuoto senza barra",
     "V",
     {{"FV", "", 12}, {"FV", "", 14}},
     "N",
     false,
     1,
     "Numero non in sequenza per la registrazione 14 del %d"},
    {"prefisso punto senza barra",
     "V",
     {{"FV", ".", 12}, {"FV", ".", 12}},
     "N",
     false,
     1,
     "Numero duplicato per il documento 12 del %d"},
    {"i movimenti gia' stampati non contano", "V", {{"FV", "Z", 5, "S"}, {"FV", "Z", 7}}, "N", false, 0, ""},
    {"note di credito numerate con le fatture",
     "V",
     {{"FV", "Z", 1}, {"NCV", "Z", 2}, {"FV", "Z", 3}},
     "N",
     false,
     0,
     ""},
    {"note di credito a parte: due numerazioni",
     "V",
     {{"FV", "Z", 1}, {"NCV", "Z", 1}, {"FV", "Z", 2}, {"NCV", "Z", 2}},
     "S",
     false,
     0,
     ""},
    {"buco tra le note di credito dopo le fatture",
     "V",
     {{"FV", "Z", 1}, {"NCV", "Z", 1}, {"FV", "Z", 2}, {"NCV", "Z", 3}},
     "S",
     false,
     1,
     "Numero non in sequenza per la nota di credito Z/3 del %d"},
    {"duplicato tra le note di credito",
     "V",
     {{"FV", "Z", 1}, {"NCV", "Z", 4}, {"NCV", "Z", 4}},
     "S",
     false,
     1,
     "Numero duplicato per la nota di credito Z/4 del %d"},
    {"acquisti: note numerate con le fatture per l'impostazione personale",
     "A",
     {{"FA", "Z", 1}, {"NCA", "Z", 2}, {"FA", "Z", 3}},
     "S",
     true,
     0,
     ""},
    {"acquisti: note a parte",
     "A",
     {{"FA", "Z", 1}, {"NCA", "Z", 2}, {"FA", "Z", 3}},
     "S",
     false,
     1,
     "Numero non in sequenza per la registrazione Z/3 del %d"},
    {"corrispettivi: nessun segno",
     "C",
     {{"COR", "Z", 1}, {"COR", "Z", 3}},
     "S",
     false,
     1,
     "Numero non in sequenza per la registrazione Z/3 del %d"},
};

} // namespace

TEST(ControlloSequenza, CasiDellaNumerazioneDeiProtocolli)
{
    AziendaRegIva az(20);
    for (const Caso &c : Casi) {
        SCOPED_TRACE(c.nome);
        az.Esegui(QStringLiteral("DELETE FROM MovPnTes"));
        int numReg = 0;
        for (const Mov &m : c.movimenti) {
            ++numReg;
            // Dates follow the rows, one day apart, so the faulty row's date is known.
            az.Esegui(QStringLiteral("INSERT INTO MovPnTes (Anno, NumReg, DataReg, Causale, PreProt, NumProt,"
                                     " DataProt, StatoIva) VALUES (2024, ?, ?, ?, ?, ?, ?, ?)"),
                      {Variant(double(numReg)), Variant(QDate(2024, 3, numReg)),
                       Variant(QLatin1String(m.causale)), Variant(QLatin1String(m.pref)),
                       Variant(double(m.num)), Variant(QDate(2024, 3, numReg)),
                       Variant(QLatin1String(m.stato))});
        }
        az.parametri.insert(QStringLiteral("ditta.numncsepar"), QLatin1String(c.numNCSepar));
        SelRegIva sel;
        sel.gsTipoRegistro = QLatin1String(c.tipoReg);
        const auto esito = ControlloSequenza::Controlla(az.Contesto(), sel, c.ncAcqNoSepar);
        EXPECT_EQ(esito.risultato, c.risultato);
        EXPECT_FALSE(esito.errore);
        QString atteso = QLatin1String(c.msg);
        if (atteso.contains(QStringLiteral("%d"))) {
            // The faulty row is the last one inserted with that number.
            int riga = 0;
            for (int i = 0; i < c.movimenti.size(); ++i) {
                const QString rif = QString::number(c.movimenti[i].num);
                if (atteso.contains(QStringLiteral("/") + rif + QStringLiteral(" ")) ||
                    atteso.contains(QStringLiteral(" ") + rif + QStringLiteral(" del")))
                    riga = i + 1;
            }
            atteso.replace(QStringLiteral("%d"), QDate(2024, 3, riga).toString(QStringLiteral("dd/MM/yyyy")));
        }
        EXPECT_EQ(esito.msg, atteso);
    }
}

TEST(ControlloSequenza, PrefissoDigitatoERangeDiDate)
{
    AziendaRegIva az(20);
    az.Esegui(QStringLiteral("DELETE FROM MovPnTes"));
    const int nums[] = {1, 2, 4, 9};
    for (int i = 0; i < 4; ++i)
        az.Esegui(
            QStringLiteral("INSERT INTO MovPnTes (Anno, NumReg, DataReg, Causale, PreProt, NumProt, DataProt)"
                           " VALUES (2024, ?, ?, 'FV', ?, ?, ?)"),
            {Variant(double(i + 1)), Variant(QDate(2024, 1 + i, 1)),
             Variant(QLatin1String(i < 3 ? "Z" : "Y")), Variant(double(nums[i])),
             Variant(QDate(2024, 1 + i, 1))});
    SelRegIva sel;
    sel.gsTipoRegistro = QStringLiteral("V");
    sel.gsPrefissoReg = QStringLiteral("z");
    sel.gtDataRegA = QDate(2024, 2, 28);
    EXPECT_EQ(ControlloSequenza::Controlla(az.Contesto(), sel, false).risultato, 0);
    sel.gtDataRegA = QDate(2024, 12, 31);
    EXPECT_EQ(ControlloSequenza::Controlla(az.Contesto(), sel, false).msg,
              QStringLiteral("Numero non in sequenza per la registrazione Z/4 del 01/03/2024"));
}

TEST(ControlloSequenza, UnErroreContaComeDifetto)
{
    AziendaRegIva az(20);
    az.Esegui(QStringLiteral("ALTER TABLE MovPnTes RENAME TO MovPnTesAltrove"));
    SelRegIva sel;
    sel.gsTipoRegistro = QStringLiteral("V");
    const auto esito = ControlloSequenza::Controlla(az.Contesto(), sel, false);
    EXPECT_TRUE(esito.errore);
    EXPECT_EQ(esito.risultato, 1);
    // The database's refusal has no number: its text follows, with none before it.
    EXPECT_TRUE(
        esito.msg.startsWith(QStringLiteral("Errore durante il controllo di sequenza delle registrazioni: ")))
        << esito.msg.toStdString();
    EXPECT_TRUE(esito.msg.contains(QStringLiteral("MovPnTes"))) << esito.msg.toStdString();
    EXPECT_FALSE(esito.msg.contains(QStringLiteral("(0 "))) << esito.msg.toStdString();
}

namespace
{

class SequenzaSuOgniBackend : public SuMotore<MotoreAzienda>
{
};

} // namespace

// The state of a document already on the final register, written with a blank or in lower case as
// an import may leave it, reads as the decision reads it: printed, so the numbers still to print
// start after it. It was counted as still to print, and the check reported a gap that is none. A
// state that is no known one ('S' and a tab) is not printed, and the gap stays.
TEST_P(SequenzaSuOgniBackend, StatoStampatoLettoComeLaDecisione)
{
    AziendaRegIva az(GetParam(), 20);
    const struct {
        const char *stato;
        const char *msg;
    } casi[] = {{"S", ""},   {" S", ""},
                {"S ", ""},  {"s", ""},
                {" s ", ""}, {"S\t", "Numero non in sequenza per la registrazione Z/7 del 02/03/2024"}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.stato);
        az.Esegui(QStringLiteral("DELETE FROM MovPnTes"));
        const struct {
            int num;
            QString stato;
        } movimenti[] = {{5, QString::fromLatin1(c.stato)}, {7, QStringLiteral("A")}, {8, QString()}};
        int numReg = 0;
        for (const auto &m : movimenti) {
            ++numReg;
            az.Esegui(QStringLiteral("INSERT INTO MovPnTes (Anno, NumReg, DataReg, Causale, PreProt, NumProt,"
                                     " DataProt, StatoIva) VALUES (2024, ?, ?, 'FV', 'Z', ?, ?, ?)"),
                      {Variant(double(numReg)), Variant(QDate(2024, 3, numReg)), Variant(double(m.num)),
                       Variant(QDate(2024, 3, numReg)),
                       m.stato.isNull() ? Variant::Null() : Variant(m.stato)});
        }
        SelRegIva sel;
        sel.gsTipoRegistro = QStringLiteral("V");
        const auto esito = ControlloSequenza::Controlla(az.Contesto(), sel, false);
        EXPECT_FALSE(esito.errore) << esito.msg.toStdString();
        EXPECT_EQ(esito.msg, QString::fromLatin1(c.msg));
        EXPECT_EQ(esito.risultato, *c.msg ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Backend, SequenzaSuOgniBackend,
                         ::testing::Values(MotoreAzienda::SQLite, MotoreAzienda::PostgreSQL),
                         NomeDelMotore());
