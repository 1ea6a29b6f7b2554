// Every key, date, period, counter and stored amount of the list of stored values (ElencoValori) on the
// demo company: a row of it written Null and, on the embedded database where a column keeps any text,
// '' and a blank, as an import or a repair may leave it, and the company then taken through the readers
// of that column a firm runs (the harness of IndicatoriNeiLettoriTest).
//
// A value the suite writes on every row (Nullo::Nominato, and a book's counter once a document of its
// year is printed) is named by each reader that reads it (the column and the value as stored), which then
// writes and prints nothing; a reader that does not read it counts the row as on the undamaged company,
// each reader on the company as the undamaged run left it before that reader. A value whose Null reads 0
// (Nullo::Zero, and a book's counter before anything of its year is printed) gives, reader after reader,
// the words, print and tables of the same company with 0 written in its place, each reader to its end.
#include "ElencoValori.h"
#include "LettoriDemo.h"
#include "SuDueMotori.h"

#include <tuple>
#include <vector>

using namespace LettoriDemo;

namespace
{

using L = Lettore;

// January's sale Reg.Nr. 7 (V/1 of 05/01/2024) through the VAT update, the settlement and the register.
const Filiera GennaioV{"01",
                       1,
                       QDate(2024, 1, 31),
                       false,
                       0,
                       "V",
                       {L::Aggiornamento, L::Prova, L::Cassa, L::Definitiva, L::Registro}};
// January's settlement and its summary on the progressives of the updated month.
const Filiera GennaioChiusura{
    "01", 1, QDate(2024, 1, 31), false, 0, "V", {L::Prova, L::Definitiva, L::Riepilogo}};
// February's settlement after January's definitive run, which it carries.
const Filiera FebbraioChiusura{
    "01", 2, QDate(2024, 2, 29), false, 0, "V", {L::Aggiornamento, L::Cassa, L::Prova, L::Definitiva}};
// The final print of book V, and February's after January's.
const Filiera GennaioRegistroV{"01", 1, QDate(2024, 1, 31), false, 0, "V", {L::Registro}};
const Filiera FebbraioRegistroV{"01", 2, QDate(2024, 2, 29), false, 0, "V", {L::Aggiornamento, L::Registro}};
// The journal's final print of January, and February's after January's.
const Filiera GennaioGiornale{"01", 1, QDate(2024, 1, 31), false, 0, "", {L::Giornale}};
const Filiera FebbraioGiornale{"01", 1, QDate(2024, 2, 29), false, 0, "", {L::Giornale}};

// The demo's books carried into 2025, the first three quarters of 02 settled: the cash-basis update
// reaches the one-year dates of the 2024 invoices still open.
const Filiera QuartoTrimestre2025{
    "02", 4, QDate(2025, 12, 31), true, 0, "", {L::Cassa, L::Prova, L::Definitiva}};
const char *const TreTrimestri2025 =
    "UPDATE IvaRiep SET UltPerElab = 3, Art74UltPerElab = 3 WHERE Anno = 2025 AND DitAttivita = '02'";

const char *const SoloGennaio = "Anno = 2024";
const std::vector<Lettore> Aggiornato{L::Aggiornamento, L::Cassa};
const std::vector<Lettore> GennaioDefinitivo{L::Aggiornamento, L::Cassa, L::Definitiva};

// The damaged row of a column of the list, and how the readers name it.
struct Caso {
    const char *tabella;
    const char *colonna;
    const Filiera *filiera;
    std::vector<Lettore> prima;
    QDate primaFino;
    const char *dove;
    // Words that name it, '|' between alternatives, besides the column said to be empty (its Null); nullptr:
    // the column followed by its quoted value.
    const char *detto = nullptr;
    // A book's counter read after a print of its year: named (else read as 0).
    bool stampato = false;
    const char *variante = nullptr;
    // The writings left out of the table ("Null", "''", "' '", '|' between them), or nullptr.
    const char *fuori = nullptr;
    const char *preparazione = nullptr; // SQL run on both companies first
    int registrazione = 0; // the registration the cash-basis pass leaves as it was when it names the row
    // Named by a reader whatever the list says of the column: the readers read its Null by the list, so a
    // list that read it as 0 again would have them take it for 0, and the table with them.
    bool nominato = false;
};

std::string NomeCaso(const Caso &c)
{
    return std::string(c.tabella) + c.colonna + (c.variante ? c.variante : "");
}

// One progressive of January's book V, found by what its damage leaves.
const char *const ProgressivoV =
    "rowid = (SELECT MIN(rowid) FROM IvaProg WHERE TipoReg = 'V' AND Pref = 'V')";
const char *const ProgressivoVImporti =
    "Anno = 2024 AND Periodo = 1 AND TipoReg = 'V' AND Pref = 'V' AND Iva = (SELECT MIN(Iva) FROM IvaProg"
    " WHERE Anno = 2024 AND Periodo = 1 AND TipoReg = 'V' AND Pref = 'V')";
const char *const GennaioMemorizzato = "Anno = 2024 AND DitAttivita = '01' AND Periodo = 1";
const char *const IncassiGennaio = "Anno = 2024 AND DitAttivita = '01' AND Periodo = 1";
const char *const GennaioMemorizzatoRiga =
    "rowid = (SELECT MIN(rowid) FROM IvaDichPeriod WHERE DitAttivita = '01')";
const char *const Vendita7 = "Anno = 2024 AND NumReg = 7";
const char *const Vendita7Riga1 = "Anno = 2024 AND NumReg = 7 AND RigaIva = 1";
const char *const LibroV = "Anno = 2024 AND TipoReg = 'V' AND Pref = 'V'";

const std::vector<Caso> &Casi()
{
    static const std::vector<Caso> casi = {
        // The sale Reg.Nr. 7 of January.
        {"MovPnTes", "DataReg", &GennaioV, {}, {}, Vendita7, "data di registrazione|DataReg '"},
        {"MovPnTes", "DataDoc", &GennaioV, {}, {}, Vendita7},
        {"MovPnTes", "DataProt", &GennaioV, {}, {}, Vendita7, "data di protocollo|DataProt '"},
        {"MovPnTes", "AnnoIva", &GennaioV, {}, {}, Vendita7},
        {"MovPnTes", "PeriodoIva", &GennaioV, {}, {}, Vendita7},
        {"MovPnIva", "Imponibile", &GennaioV, {}, {}, Vendita7Riga1, "nella riga IVA 1|Imponibile '"},
        {"MovPnIva", "Imposta", &GennaioV, {}, {}, Vendita7Riga1, "nella riga IVA 1|Imposta '"},
        {"MovPnIva", "ImponibileND", &GennaioV, {}, {}, Vendita7Riga1},
        {"MovPnIva", "ImpostaND", &GennaioV, {}, {}, Vendita7Riga1},
        {"MovPnIva", "ImpVentilazione", &GennaioV, {}, {}, Vendita7Riga1},
        // The journal's counters before anything of 2024 is printed, and after January's final print.
        {"TabEseCoge", "UltRigaGiornale", &GennaioGiornale, {}, {}, SoloGennaio},
        {"TabEseCoge", "ProgrDareGio", &GennaioGiornale, {}, {}, SoloGennaio},
        {"TabEseCoge", "ProgrAvereGio", &GennaioGiornale, {}, {}, SoloGennaio},
        {"TabEseCoge", "UltPagGiornale", &GennaioGiornale, {}, {}, SoloGennaio},
        {"TabEseCoge",
         "UltRigaGiornale",
         &FebbraioGiornale,
         {L::Giornale},
         QDate(2024, 1, 31),
         SoloGennaio,
         nullptr,
         true,
         "Stampato"},
        {"TabEseCoge",
         "ProgrDareGio",
         &FebbraioGiornale,
         {L::Giornale},
         QDate(2024, 1, 31),
         SoloGennaio,
         nullptr,
         true,
         "Stampato"},
        {"TabEseCoge",
         "ProgrAvereGio",
         &FebbraioGiornale,
         {L::Giornale},
         QDate(2024, 1, 31),
         SoloGennaio,
         nullptr,
         true,
         "Stampato"},
        {"TabEseCoge",
         "UltPagGiornale",
         &FebbraioGiornale,
         {L::Giornale},
         QDate(2024, 1, 31),
         SoloGennaio,
         "UltPagGiornale",
         true,
         "Stampato"},
        // Book V's counters before its first final print of 2024, and after January's.
        {"LibriIva", "UltDocStam", &GennaioRegistroV, {L::Aggiornamento}, {}, LibroV},
        {"LibriIva", "DataUltDocStam", &GennaioRegistroV, {L::Aggiornamento}, {}, LibroV},
        {"LibriIva",
         "UltDocStam",
         &FebbraioRegistroV,
         {L::Aggiornamento, L::Registro},
         QDate(2024, 1, 31),
         LibroV,
         nullptr,
         true,
         "Stampato"},
        {"LibriIva",
         "DataUltDocStam",
         &FebbraioRegistroV,
         {L::Aggiornamento, L::Registro},
         QDate(2024, 1, 31),
         LibroV,
         nullptr,
         true,
         "Stampato"},
        {"LibriIva",
         "UltPagRegistro",
         &FebbraioRegistroV,
         {L::Aggiornamento, L::Registro},
         QDate(2024, 1, 31),
         LibroV,
         "UltPagRegistro",
         true,
         "Stampato"},
        // The sale Reg.Nr. 337 of 26/10/2024, never collected, open at the end of 2024.
        {"MovPnCassaTes",
         "DataSaldo",
         &QuartoTrimestre2025,
         {L::Cassa},
         QDate(2024, 12, 31),
         "AnnoReg = 2024 AND NumReg = 337",
         nullptr,
         false,
         nullptr,
         nullptr,
         TreTrimestri2025,
         337},
        // A progressive of January: its key (a text on the embedded database only), its amounts.
        {"IvaProg", "Anno", &GennaioChiusura, Aggiornato, {}, ProgressivoV, "l'anno '"},
        {"IvaProg", "Periodo", &GennaioChiusura, Aggiornato, {}, ProgressivoV, "il periodo '"},
        {"IvaProg",
         "Imponibile",
         &GennaioChiusura,
         Aggiornato,
         {},
         ProgressivoVImporti,
         nullptr,
         false,
         nullptr,
         "''|' '"},
        // January's receipts to spread, read by the settlement's ventilation, and added to by the update
        // of the rest of January.
        {"IvaProgPeriod",
         "IncassiDaVent",
         &GennaioChiusura,
         Aggiornato,
         {},
         IncassiGennaio,
         "l'importo IncassiDaVent",
         false,
         nullptr,
         nullptr,
         nullptr,
         0,
         true},
        {"IvaProgPeriod",
         "IncassiDaVent",
         &GennaioV,
         {L::Aggiornamento},
         QDate(2024, 1, 15),
         IncassiGennaio,
         "l'importo IncassiDaVent|nella colonna IncassiDaVent",
         false,
         "DaAggiornare",
         nullptr,
         nullptr,
         0,
         true},
        // January's stored settlement, which February's carries.
        {"IvaDichPeriod", "Anno", &FebbraioChiusura, GennaioDefinitivo, QDate(2024, 1, 31),
         GennaioMemorizzatoRiga, "l'anno '"},
        {"IvaDichPeriod", "Periodo", &FebbraioChiusura, GennaioDefinitivo, QDate(2024, 1, 31),
         GennaioMemorizzatoRiga, "il periodo '"},
        {"IvaDichPeriod", "IvaCreditoPer", &FebbraioChiusura, GennaioDefinitivo, QDate(2024, 1, 31),
         GennaioMemorizzato},
        {"IvaDichPeriod", "CredRimb", &FebbraioChiusura, GennaioDefinitivo, QDate(2024, 1, 31),
         GennaioMemorizzato},
        {"IvaDichPeriod", "IvaDichPerImp6", &FebbraioChiusura, GennaioDefinitivo, QDate(2024, 1, 31),
         GennaioMemorizzato},
        {"IvaDichPeriod", "ImpDaVersare", &FebbraioChiusura, GennaioDefinitivo, QDate(2024, 1, 31),
         GennaioMemorizzato},
        {"IvaDichPeriod", "Interessi", &FebbraioChiusura, GennaioDefinitivo, QDate(2024, 1, 31),
         GennaioMemorizzato},
    };
    return casi;
}

bool Legge0(const Caso &c, const ElencoValori::Colonna &col)
{
    if (c.nominato)
        return false;
    return col.nullo == ElencoValori::Nullo::Zero ||
           (col.nullo == ElencoValori::Nullo::ZeroAInizioAnno && !c.stampato);
}

// A date read as none is compared with the company where it is Null: its blanks only.
bool DataNessuna(const Caso &c, const ElencoValori::Colonna &col)
{
    return Legge0(c, col) && col.genere == ElencoValori::Genere::Data;
}

// The ways a case's column is written: Null where the schema lets it be, and on the embedded database,
// whose columns keep any text, '' and a blank.
std::vector<Variant> Scritture(const Caso &caso, const ElencoValori::Colonna &c, Motore motore)
{
    std::vector<Variant> s;
    if (c.genere != ElencoValori::Genere::Chiave && !DataNessuna(caso, c))
        s.push_back(Variant::Null());
    if (motore == Motore::SQLite) {
        s.emplace_back(QStringLiteral(""));
        s.emplace_back(QStringLiteral(" "));
    }
    const QStringList fuori = caso.fuori ? QString::fromLatin1(caso.fuori).split(u'|') : QStringList();
    std::erase_if(s, [&](const Variant &v) {
        return fuori.contains(v.isNull() ? QStringLiteral("Null") : u'\'' + v.toString() + u'\'');
    });
    return s;
}

// Whether a reader named the case's column.
bool Detto(const Caso &c, const Esito &e, const QString &valore)
{
    const QString detto = e.parole.join(u'\n');
    QStringList modi = c.detto ? QString::fromUtf8(c.detto).split(u'|')
                               : QStringList{QString::fromLatin1(c.colonna) + QStringLiteral(" '")};
    modi << QString::fromLatin1(c.colonna) + QStringLiteral(" è vuot");
    return std::any_of(modi.cbegin(), modi.cend(), [&](const QString &m) { return detto.contains(m); }) ||
           (!valore.trimmed().isEmpty() && Nominato(e, valore));
}

class ValoriNeiLettori : public SuMotore<std::tuple<size_t, Motore>>
{
};

} // namespace

TEST_P(ValoriNeiLettori, NominatiOLettiZero)
{
    const Caso &c = Casi().at(std::get<0>(GetParam()));
    const Motore motore = std::get<1>(GetParam());
    const ElencoValori::Colonna *col =
        ElencoValori::Trova(QString::fromLatin1(c.tabella), QString::fromLatin1(c.colonna));
    ASSERT_NE(col, nullptr) << "not in the list";
    const std::vector<Variant> scritture = Scritture(c, *col, motore);
    if (scritture.empty())
        GTEST_SKIP() << "no writing of the column in the table on this backend";
    const std::vector<Lettore> &lettori = c.filiera->lettori;

    Corsa corsa(motore, *c.filiera, Riga{c.tabella, c.colonna, c.dove, c.preparazione, c.prima, c.primaFino});

    if (Legge0(c, *col)) {
        // The company with 0 written in its place, through the readers one after the other.
        corsa.az.Esegui(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4")
                            .arg(QLatin1String(c.tabella), QLatin1String(c.colonna),
                                 DataNessuna(c, *col) ? QStringLiteral("NULL") : QStringLiteral("0"),
                                 QLatin1String(c.dove)));
        corsa.Copia(0);
        std::vector<Esito> attesi;
        for (Lettore l : lettori) {
            attesi.push_back(corsa.Esegui(l));
            EXPECT_TRUE(attesi.back().completo)
                << Nome(l) << ": " << attesi.back().parole.join(u'|').toStdString();
        }
        for (const Variant &valore : scritture) {
            SCOPED_TRACE(valore.isNull() ? std::string("Null") : "'" + valore.toString().toStdString() + "'");
            corsa.Ripristina(0);
            corsa.Scrivi(valore);
            for (size_t i = 0; i < lettori.size(); ++i) {
                SCOPED_TRACE(Nome(lettori[i]));
                const Esito e = corsa.Esegui(lettori[i]);
                Intero(e, attesi[i]);
            }
        }
        return;
    }

    // The undamaged company through the readers, kept as it stood before each of them.
    ASSERT_NE(corsa.Cella(), QStringLiteral("<Null>"));
    std::vector<Esito> attesi;
    for (size_t i = 0; i < lettori.size(); ++i) {
        corsa.Copia(int(i));
        attesi.push_back(corsa.Esegui(lettori[i]));
        EXPECT_TRUE(attesi.back().completo)
            << Nome(lettori[i]) << ": " << attesi.back().parole.join(u'|').toStdString();
    }
    for (const Variant &valore : scritture) {
        SCOPED_TRACE(valore.isNull() ? std::string("Null") : "'" + valore.toString().toStdString() + "'");
        const QString testo = valore.isNull() ? QString() : valore.toString();
        int nominato = 0;
        for (size_t i = 0; i < lettori.size(); ++i) {
            const Lettore l = lettori[i];
            SCOPED_TRACE(Nome(l));
            corsa.Ripristina(int(i));
            corsa.Scrivi(valore);
            const Foto prima = corsa.Fotografa();
            const QString registrazione = c.registrazione ? corsa.Registrazione(c.registrazione) : QString();
            const Esito e = corsa.Esegui(l);
            RecordProperty(Nome(l), e.parole.join(QStringLiteral(" | ")).toStdString());
            if (!Detto(c, e, testo)) {
                Intero(e, attesi[i]);
                continue;
            }
            ++nominato;
            EXPECT_EQ(e.cella, valore.isNull() ? QStringLiteral("<Null>") : testo);
            NullaScritto(corsa, l, e, prima, c.registrazione, registrazione);
        }
        EXPECT_GT(nominato, 0) << "no reader named it";
    }
}

INSTANTIATE_TEST_SUITE_P(Tabella, ValoriNeiLettori, ::testing::ValuesIn(SuDueMotori(Casi().size())),
                         [](const auto &info) {
                             return NomeCaso(Casi().at(std::get<0>(info.param))) +
                                    (std::get<1>(info.param) == Motore::PostgreSQL ? "PostgreSQL" : "");
                         });
