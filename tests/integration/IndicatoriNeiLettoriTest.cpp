// Every flag, state and kind column of the company schema (ElencoIndicatori) on the demo company (400
// operations of 2024): a row of it written with a blank before or after its value, in lower case,
// followed by a tab, or as a value that is none of the column's, as an import or a repair may leave it,
// and the company then taken through the readers of that column a firm runs, in the firm's order: the
// VAT update, the settlement window's trial (which simulates the cash-basis part on the working twins),
// the real cash-basis update (AggiornamentoIvaDemo, the road of genera-demo's --aggiorna-iva-al), the
// settlement window's definitive run and reprint, a VAT register's and the margin registers' final
// prints (purchases, then sales) through their windows, the summary settlement, the journal's final print and
// its reprint through the journal's window. After each reader its words, its print and every table a reader
// writes are compared with those of the same readers on the undamaged company, run the same way once
// per column and backend.
//
// The one reading (ElencoIndicatori::Leggi) trims blanks and folds case: a blank before, a blank after
// and lower case are counted whole by every reader (the undamaged company's words, print and tables),
// the readers run one after the other on the damaged company. A value followed by a tab, and one that
// is none of the column's, is no value the reading places: each reader meets it on the company as the
// undamaged run left it before that reader, and either counts it whole, as on the undamaged company
// (a reader that does not read that row), or names it (the row and the value quoted as stored) and
// writes nothing. Two readers write nothing in their own way: the trial names and goes on (it stores
// its row of the period, as every trial does) or stops; the cash-basis update leaves the registration
// it names as it was and goes on with the others, each of which is a transaction of its own.
//
// Each column's row is one whose value the readers' figures depend on: where the demo writes only the
// value that a misreading would give again (an "N" read as "not S"), the row is first given the other
// value on both companies.
#include "DbDialetto.h"
#include "ElencoIndicatori.h"
#include "LettoriDemo.h"
#include "SuDueMotori.h"
#include "UtilComuni.h"

#include <QSet>
#include <map>
#include <tuple>
#include <vector>

using namespace LettoriDemo;

namespace
{

using L = Lettore;
// The used-goods purchases book before the sales book, whose final print asks for them on a final register.
const std::vector<Lettore> TuttiILettori{L::Aggiornamento, L::Prova,           L::Cassa,   L::Definitiva,
                                         L::Registro,      L::AcquistiMargine, L::Margine, L::Riepilogo};
const std::vector<Lettore> FinoAlRegistro{L::Aggiornamento, L::Prova, L::Cassa, L::Definitiva, L::Registro};
const std::vector<Lettore> FinoAllaCassa{L::Aggiornamento, L::Prova, L::Cassa};

const Filiera GennaioV{"01", 1, QDate(2024, 1, 31), false, 0, "V", TuttiILettori};
const Filiera PrimoTrimestreA{"01", 1, QDate(2024, 3, 31), false, 1, "A", TuttiILettori};
const Filiera GennaioC{"01", 1, QDate(2024, 1, 31), false, 2, "C", TuttiILettori};
const Filiera PrimoTrimestreV2{"02", 1, QDate(2024, 3, 31), true, 0, "V2", FinoAlRegistro};
const Filiera TerzoTrimestre02{"02", 3, QDate(2024, 9, 30), true, 0, "", FinoAllaCassa};
// January settled definitively, then read again: its reprint and the summary of the month.
const Filiera GennaioMemorizzato{"01", 1, QDate(2024, 1, 31), false, 0, "V", {L::Ristampa, L::Riepilogo}};
// The fourth quarter of 02, its advance paid, and 01's December: the summary of December.
const Filiera QuartoTrimestre02{"02", 4, QDate(2024, 12, 31), true, 0, "", {L::Riepilogo}, 12, "100,00"};
// February after January's summary, which used the year's credit.
const Filiera FebbraioDopoGennaio{"01", 2, QDate(2024, 2, 29), false, 0, "V", {L::Riepilogo}, 0, nullptr, 1};
// The journal's final print and its reprint, with the VAT register of the same days where the row is a
// VAT line's account.
const Filiera GennaioGiornale{"01", 1, QDate(2024, 1, 31), false, 0, "", {L::Giornale, L::RistampaGiornale}};
const Filiera FebbraioGiornale{"01", 1, QDate(2024, 2, 29), false, 0, "", {L::Giornale, L::RistampaGiornale}};
const Filiera GennaioGiornaleV{
    "01", 1, QDate(2024, 1, 31), false, 0, "V", {L::Giornale, L::RistampaGiornale, L::Registro}};
// Off ordinary accounting (the year's kind made "S" on both companies) the register prints each
// document's counter-entry account, found by the line's kind and the account's.
const Filiera GennaioVSemplificata{"01", 1, QDate(2024, 1, 31), false, 0, "V", {L::Registro}};
const char *const ContabilitaSemplificata = "UPDATE TabEseCoge SET TipoContabilita = 'S' WHERE Anno = 2024";

// The demo's books carried into 2025: the cash-basis update reaches the one-year dates of the 2024
// invoices still open, and the fourth quarter of 2025 is settled.
const Filiera QuartoTrimestre2025{
    "02", 4, QDate(2025, 12, 31), true, 0, "", {L::Aggiornamento, L::Prova, L::Cassa, L::Definitiva}};

// The damaged row of a column of the list, and how the readers see it.
struct Campo {
    const char *tabella; // the list's table or its working twin
    const char *colonna;
    const Filiera *filiera;
    std::vector<Lettore> prima; // run on both companies before the damage, up to primaFino
    QDate primaFino;            // for the update and the cash-basis update run first; invalid: the filiera's
    const char
        *preparazione;  // SQL run on both companies first (a row given the value that counts), or nullptr
    const char *dove;   // the row
    const char *sano;   // its sound value
    const char *chiave; // how the readers name the row
    const char *altraChiave; // or else; nullptr: none
    int registrazione =
        0; // the registration the cash-basis pass leaves as it was, when another row is damaged
    const char *variante = nullptr; // told apart from another row of the same column
    // A kind the readers select, join or decide by: a value that is none of its own ("X", a digit past the
    // last) is named by a reader, whatever the list says of the column.
    bool altroNominato = false;
};

std::string NomeCampo(const Campo &c)
{
    return std::string(c.tabella) + c.colonna + (c.variante ? c.variante : "");
}

// The rows damaged: states and kinds of the registrations, the causals, codes, accounts, books and years
// they are read with, the cash-basis register's collections and the stored settlements.
const std::vector<Campo> &Campi()
{
    static const std::vector<Campo> campi = {
        // The VAT state of a sale (V/1) and of a used-goods sale (BU/1), written after a first real
        // update of the range, as an import finds the entries.
        {"MovPnTes",
         "StatoIva",
         &GennaioV,
         {L::Aggiornamento},
         {},
         nullptr,
         "Anno = 2024 AND NumReg = 7",
         "A",
         "Reg.Nr. 7 Anno 2024",
         nullptr},
        {"MovPnTes",
         "StatoIva",
         &GennaioV,
         {L::Aggiornamento},
         {},
         nullptr,
         "Anno = 2024 AND NumReg = 24",
         "A",
         "Reg.Nr. 24 Anno 2024",
         nullptr,
         0,
         "Usato"},
        {"MovPnTes",
         "IvaPerCassa",
         &PrimoTrimestreV2,
         {},
         {},
         nullptr,
         "Anno = 2024 AND NumReg = 12",
         "S",
         "Reg.Nr. 12 Anno 2024",
         nullptr},
        {"MovPnTes",
         "RifAnniPrec",
         &GennaioV,
         {},
         {},
         "UPDATE MovPnTes SET RifAnniPrec = 'S' WHERE Anno = 2024 AND NumReg = 7",
         "Anno = 2024 AND NumReg = 7",
         "S",
         "Reg.Nr. 7 Anno 2024",
         nullptr},
        {"MovPnIva",
         "TipoPartita",
         &GennaioV,
         {},
         {},
         nullptr,
         "Anno = 2024 AND NumReg = 7 AND RigaIva = 1",
         "3",
         "Reg.Nr. 7 Anno 2024",
         nullptr,
         0,
         nullptr,
         true},
        // The journal state of the sale Reg.Nr. 7, printed on the journal of January, and of the sale
        // Reg.Nr. 36 of February, still to print.
        {"MovPnTes",
         "StatoGio",
         &FebbraioGiornale,
         {L::Giornale},
         QDate(2024, 1, 31),
         nullptr,
         "Anno = 2024 AND NumReg = 7",
         "S",
         "Reg.Nr. 7 Anno 2024",
         nullptr},
        {"MovPnTes",
         "StatoGio",
         &FebbraioGiornale,
         {L::Giornale},
         QDate(2024, 1, 31),
         "UPDATE MovPnTes SET StatoGio = '' WHERE Anno = 2024 AND NumReg = 36",
         "Anno = 2024 AND NumReg = 36",
         "",
         "Reg.Nr. 36 Anno 2024",
         nullptr,
         0,
         "DaStampare"},
        {"MovPnDett",
         "StatoGio",
         &FebbraioGiornale,
         {L::Giornale},
         QDate(2024, 1, 31),
         nullptr,
         "Anno = 2024 AND NumReg = 7 AND RigReg = 1",
         "S",
         "Reg.Nr. 7 Anno 2024",
         nullptr},
        // The lines of Reg.Nr. 7: its customer's, in Dare, and a revenue's, whose counterpart is the
        // customer. The final print checks that the entries balance.
        {"MovPnDett",
         "DareAvere",
         &GennaioGiornale,
         {},
         {},
         nullptr,
         "Anno = 2024 AND NumReg = 7 AND RigReg = 1",
         "D",
         "Reg.Nr. 7 Anno 2024",
         "nr. 7 del 05/01/2024"},
        {"MovPnDett",
         "TipoPartita",
         &GennaioGiornale,
         {},
         {},
         nullptr,
         "Anno = 2024 AND NumReg = 7 AND RigReg = 1",
         "3",
         "Reg.Nr. 7 Anno 2024",
         nullptr,
         0,
         nullptr,
         true},
        {"MovPnDett",
         "TipoCPartita",
         &GennaioGiornale,
         {},
         {},
         nullptr,
         "Anno = 2024 AND NumReg = 7 AND RigReg = 2",
         "3",
         "Reg.Nr. 7 Anno 2024",
         nullptr,
         0,
         nullptr,
         true},
        // The customer of Reg.Nr. 7 (and of the note Reg.Nr. 8).
        {"PianoConti",
         "Tipo",
         &GennaioGiornaleV,
         {L::Aggiornamento},
         {},
         nullptr,
         "Gruppo = '11' AND Mastro = '01' AND Conto = '0002'",
         "3",
         "Reg.Nr. 7 Anno 2024",
         nullptr,
         0,
         nullptr,
         true},
        // The counter-entry of Reg.Nr. 7's last VAT line, the revenue account its text shows.
        {"MovPnDett",
         "TipoPartita",
         &GennaioVSemplificata,
         {L::Aggiornamento},
         {},
         ContabilitaSemplificata,
         "Anno = 2024 AND NumReg = 7 AND RigReg = 4",
         "1",
         "Reg.Nr. 7 Anno 2024",
         nullptr,
         0,
         "Contropartita",
         true},
        {"PianoConti",
         "Tipo",
         &GennaioVSemplificata,
         {L::Aggiornamento},
         {},
         ContabilitaSemplificata,
         "Gruppo = '60' AND Mastro = '01' AND Conto = '0001'",
         "1",
         "60-01-0001",
         nullptr,
         0,
         "Contropartita",
         true},
        {"Causali",
         "TipoCausale",
         &GennaioC,
         {},
         {},
         nullptr,
         "Causale = 'CVE'",
         "CV",
         "\"CVE\"",
         nullptr,
         0,
         nullptr,
         true},
        {"Causali",
         "NotaVar",
         &TerzoTrimestre02,
         {},
         {},
         nullptr,
         "Causale = 'NCV'",
         "S",
         "\"NCV\"",
         "Reg.Nr. 247 Anno 2024",
         247},
        // The split payment sales of V2 (Reg.Nr. 20 and 59) as detailed invoices, road hauliers',
        // intra-EU and imports.
        {"Causali",
         "FattDett",
         &PrimoTrimestreV2,
         {},
         {},
         "UPDATE Causali SET FattDett = 'S' WHERE Causale = 'FSP'",
         "Causale = 'FSP'",
         "S",
         "\"FSP\"",
         nullptr},
        {"Causali",
         "Trasportatori",
         &PrimoTrimestreV2,
         {},
         {},
         "UPDATE Causali SET Trasportatori = 'S' WHERE Causale = 'FSP'",
         "Causale = 'FSP'",
         "S",
         "\"FSP\"",
         nullptr},
        {"Causali",
         "IntraCee",
         &PrimoTrimestreV2,
         {},
         {},
         "UPDATE Causali SET IntraCee = 'S' WHERE Causale = 'FSP'",
         "Causale = 'FSP'",
         "S",
         "\"FSP\"",
         nullptr},
        {"Causali",
         "RevCharge",
         &PrimoTrimestreA,
         {},
         {},
         nullptr,
         "Causale = 'ARC'",
         "S",
         "\"ARC\"",
         nullptr},
        {"Causali",
         "ImportNoCee",
         &PrimoTrimestreV2,
         {},
         {},
         "UPDATE Causali SET ImportNoCee = 'S' WHERE Causale = 'FSP'",
         "Causale = 'FSP'",
         "S",
         "\"FSP\"",
         nullptr},
        {"Causali",
         "ImportAutRsm",
         &PrimoTrimestreV2,
         {},
         {},
         "UPDATE Causali SET ImportAutRsm = 'S' WHERE Causale = 'FSP'",
         "Causale = 'FSP'",
         "S",
         "\"FSP\"",
         nullptr},
        {"Causali",
         "SplitPay",
         &PrimoTrimestreV2,
         {},
         {},
         nullptr,
         "Causale = 'FSP'",
         "S",
         "\"FSP\"",
         nullptr},
        {"Causali", "RegimeMargine", &GennaioV, {}, {}, nullptr, "Causale = 'VMU'", "S", "\"VMU\"", nullptr},
        {"Causali", "AcqMarg", &GennaioV, {}, {}, nullptr, "Causale = 'AMU'", "A", "\"AMU\"", nullptr},
        {"Causali",
         "MargNormExp",
         &GennaioV,
         {},
         {},
         nullptr,
         "Causale = 'VMU'",
         "N",
         "\"VMU\"",
         nullptr,
         0,
         nullptr,
         true},
        // The collection Reg.Nr. 14 of the cash-basis invoice Reg.Nr. 12.
        {"Causali",
         "RegInsoluto",
         &PrimoTrimestreV2,
         {},
         {},
         nullptr,
         "Causale = 'INC'",
         "N",
         "RegInsoluto",
         nullptr,
         14},
        {"TabIva", "TipoIva", &PrimoTrimestreV2, {}, {}, nullptr, "Iva = 'E10'", "2", "\"E10\"", nullptr},
        {"TabIva", "AggPlafond", &PrimoTrimestreA, {}, {}, nullptr, "Iva = 'N8C'", "S", "\"N8C\"", nullptr},
        {"TabIva", "RevCharge", &PrimoTrimestreA, {}, {}, nullptr, "Iva = 'RC22'", "S", "\"RC22\"", nullptr},
        {"TabIva", "AllegCF", &GennaioV, {}, {}, nullptr, "Iva = 'M22'", "N", "\"M22\"", nullptr},
        {"TabIva",
         "ImpIvaNonEsp",
         &GennaioV,
         {},
         {},
         "UPDATE TabIva SET ImpIvaNonEsp = 'S' WHERE Iva = '10'",
         "Iva = '10'",
         "S",
         "\"10\"",
         nullptr},
        {"TabIva",
         "FornImpSenzaSepDic",
         &GennaioV,
         {},
         {},
         "UPDATE TabIva SET FornImpSenzaSepDic = 'S' WHERE Iva = '10'",
         "Iva = '10'",
         "S",
         "\"10\"",
         nullptr},
        {"TabIva",
         "EsclBollato",
         &PrimoTrimestreA,
         {},
         {},
         "UPDATE TabIva SET EsclBollato = 'S' WHERE Iva = '22I'",
         "Iva = '22I'",
         "S",
         "\"22I\"",
         nullptr},
        {"TabIva",
         "CessIntraCee",
         &PrimoTrimestreV2,
         {},
         {},
         "UPDATE TabIva SET CessIntraCee = 'S' WHERE Iva = 'E10'",
         "Iva = 'E10'",
         "S",
         "\"E10\"",
         nullptr},
        {"TabIva",
         "ServCee",
         &PrimoTrimestreV2,
         {},
         {},
         "UPDATE TabIva SET ServCee = 'S' WHERE Iva = 'E10'",
         "Iva = 'E10'",
         "S",
         "\"E10\"",
         nullptr},
        {"TabIva", "OpAttPass", &PrimoTrimestreV2, {}, {}, nullptr, "Iva = 'E10'", "S", "\"E10\"", nullptr},
        {"TabIva", "A74InterCee", &PrimoTrimestreV2, {}, {}, nullptr, "Iva = '74T'", "S", "\"74T\"", nullptr},
        {"TabIva",
         "A74InterFuoriCee",
         &PrimoTrimestreV2,
         {},
         {},
         "UPDATE TabIva SET A74InterFuoriCee = 'S' WHERE Iva = '74T'",
         "Iva = '74T'",
         "S",
         "\"74T\"",
         nullptr},
        {"TabIva",
         "A74InterMisti",
         &PrimoTrimestreV2,
         {},
         {},
         "UPDATE TabIva SET A74InterMisti = 'S' WHERE Iva = '74T'",
         "Iva = '74T'",
         "S",
         "\"74T\"",
         nullptr},
        {"TabIva",
         "A74InterMistiNoCee",
         &PrimoTrimestreV2,
         {},
         {},
         "UPDATE TabIva SET A74InterMistiNoCee = 'S' WHERE Iva = '74T'",
         "Iva = '74T'",
         "S",
         "\"74T\"",
         nullptr},
        {"TabIva",
         "A74IvaArt74Ter",
         &PrimoTrimestreV2,
         {},
         {},
         nullptr,
         "Iva = '22T'",
         "S",
         "\"22T\"",
         nullptr},
        // The customer of Reg.Nr. 7 as an account standing for many.
        {"PianoConti",
         "CliForFittizio",
         &GennaioV,
         {},
         {},
         "UPDATE PianoConti SET CliForFittizio = 'S' WHERE Gruppo = '11' AND Mastro = '01' AND Conto = "
         "'0002'",
         "Gruppo = '11' AND Mastro = '01' AND Conto = '0002'",
         "S",
         "11-01-0002",
         nullptr},
        {"TabEseCoge", "TipoContabilita", &GennaioV, {}, {}, nullptr, "Anno = 2024", "G", "2024", nullptr},
        {"LibriIva",
         "Trasportatori",
         &GennaioV,
         {},
         {},
         "UPDATE LibriIva SET Trasportatori = 'S' WHERE Anno = 2024 AND TipoReg = 'V' AND Pref = 'V'",
         "Anno = 2024 AND TipoReg = 'V' AND Pref = 'V'",
         "S",
         "\"V\"",
         nullptr},
        {"LibriIva",
         "RegimeMargine",
         &GennaioV,
         {},
         {},
         nullptr,
         "Anno = 2024 AND TipoReg = 'V' AND Pref = 'BU'",
         "S",
         "\"BU\"",
         nullptr},
        {"IvaRiep",
         "TipoLiq",
         &PrimoTrimestreA,
         {},
         {},
         nullptr,
         "Anno = 2024 AND DitAttivita = '01'",
         "M",
         "\"01\"",
         nullptr},
        {"IvaRiep",
         "Plafond",
         &PrimoTrimestreA,
         {},
         {},
         nullptr,
         "Anno = 2024 AND DitAttivita = '01'",
         "S",
         "\"01\"",
         nullptr},
        {"IvaRiep",
         "Art74Ter",
         &PrimoTrimestreV2,
         {},
         {},
         nullptr,
         "Anno = 2024 AND DitAttivita = '02'",
         "S",
         "\"02\"",
         nullptr},
        // The collection Reg.Nr. 14 of the cash-basis invoice Reg.Nr. 12, booked by the cash-basis
        // update of January, then read by the first quarter's.
        {"MovPnCassaIncassi",
         "DareAvere",
         &PrimoTrimestreV2,
         {L::Cassa},
         QDate(2024, 1, 31),
         nullptr,
         "AnnoReg = 2024 AND NumReg = 14",
         "A",
         "DareAvere",
         "registrazione 2024 14",
         12},
        // The header of the cash-basis sale Reg.Nr. 47, booked by the update of February, then
        // collected in part by Reg.Nr. 92 in March.
        {"MovPnCassaTes",
         "SegnoPrinc",
         &PrimoTrimestreV2,
         {L::Cassa},
         QDate(2024, 2, 29),
         nullptr,
         "AnnoReg = 2024 AND NumReg = 47",
         "D",
         "V2 8 11/02/2024",
         nullptr,
         92},
        // The side of every sales invoice, the cash-basis ones of V2 among them (Reg.Nr. 12 first).
        {"Causali",
         "SegnoPrinc",
         &PrimoTrimestreV2,
         {},
         {},
         nullptr,
         "Causale = 'FV'",
         "D",
         "\"FV\"",
         nullptr,
         12},
        // The collecting line of Reg.Nr. 92 on the cash-basis sale Reg.Nr. 47.
        {"MovPnDett",
         "IvaPerCassa",
         &PrimoTrimestreV2,
         {},
         {},
         nullptr,
         "Anno = 2024 AND NumReg = 92 AND RigReg = 1",
         "S",
         "registrazione 2024 92",
         nullptr,
         92},
        // The sale Reg.Nr. 337 of 26/10/2024, never collected, open at the end of 2024: the update of
        // 2025 makes its VAT due on 26/10/2025.
        {"MovPnCassaTes",
         "Saldato",
         &QuartoTrimestre2025,
         {L::Cassa},
         QDate(2024, 12, 31),
         "UPDATE IvaRiep SET UltPerElab = 3, Art74UltPerElab = 3 WHERE Anno = 2025 AND DitAttivita = '02'",
         "AnnoReg = 2024 AND NumReg = 337",
         "N",
         "Reg.Nr. 337 Anno 2024",
         "V2 52 26/10/2024",
         337},
        // The register kind of the same header, which the updates of 2025 read: the progressives of its
        // expiry go under it.
        {"MovPnCassaTes",
         "TipoReg",
         &QuartoTrimestre2025,
         {L::Cassa},
         QDate(2024, 12, 31),
         "UPDATE IvaRiep SET UltPerElab = 3, Art74UltPerElab = 3 WHERE Anno = 2025 AND DitAttivita = '02'",
         "AnnoReg = 2024 AND NumReg = 337",
         "V",
         "Reg.Nr. 337 Anno 2024",
         "V2 52 26/10/2024",
         337,
         nullptr,
         true},
        {"IvaDichPeriodGen",
         "LireEuro",
         &GennaioV,
         {},
         {},
         "INSERT INTO IvaDichPeriodGen (LireEuro) VALUES ('E')",
         "1 = 1",
         "E",
         "LireEuro",
         nullptr},
        // January's stored settlement.
        {"IvaDichPeriod",
         "IvaDichPerCamp3",
         &GennaioMemorizzato,
         {L::Aggiornamento, L::Cassa, L::Definitiva},
         {},
         nullptr,
         "Anno = 2024 AND DitAttivita = '01' AND Periodo = 1",
         "N",
         "IvaDichPerCamp3",
         nullptr},
        {"IvaDichPeriod",
         "IvaDichPerCamp6",
         &GennaioMemorizzato,
         {L::Aggiornamento, L::Cassa, L::Definitiva},
         {},
         nullptr,
         "Anno = 2024 AND DitAttivita = '01' AND Periodo = 1",
         "N",
         "IvaDichPerCamp6",
         nullptr},
        {"IvaDichPeriod",
         "DaTrasmettere",
         &GennaioMemorizzato,
         {L::Aggiornamento, L::Cassa, L::Definitiva},
         {},
         nullptr,
         "Anno = 2024 AND DitAttivita = '01' AND Periodo = 1",
         "S",
         "DaTrasmettere",
         nullptr},
        // The customer total of 11-01-0022, written by January's update, then added to by the
        // first quarter's (Reg.Nr. 97 and 98).
        {"PdcProgIva",
         "PartTipo",
         &PrimoTrimestreA,
         {L::Aggiornamento},
         QDate(2024, 1, 31),
         nullptr,
         "Anno = 2024 AND CoPartGruppo = '11' AND CoPartMastro = '01' AND CoPartConto = '0022'",
         "3",
         "CoPartConto \"0022\"",
         nullptr,
         0,
         nullptr,
         true},
        {"PdcProgIva",
         "CliCoint",
         &PrimoTrimestreA,
         {L::Aggiornamento},
         QDate(2024, 1, 31),
         nullptr,
         "Anno = 2024 AND CoPartGruppo = '11' AND CoPartMastro = '01' AND CoPartConto = '0022'",
         "N",
         "CoPartConto \"0022\"",
         nullptr},
        // The fourth quarter of 02 stored by its trial, paid with the annual return and its advance
        // by method 1, which the summary of December adds up with 01's December.
        {"IvaDichPeriod",
         "IvaDichPerCamp2",
         &QuartoTrimestre02,
         {L::Aggiornamento, L::Cassa, L::Prova},
         {},
         nullptr,
         "Anno = 2024 AND DitAttivita = '02' AND Periodo = 4",
         "S",
         "\"02\" del periodo 4",
         nullptr},
        {"IvaDichPeriod",
         "IvaDichPerCamp7",
         &QuartoTrimestre02,
         {L::Aggiornamento, L::Cassa, L::Prova},
         {},
         nullptr,
         "Anno = 2024 AND DitAttivita = '02' AND Periodo = 4",
         "1",
         "\"02\" del periodo 4",
         nullptr},
        // January's summary row, the year's credit forced into January (VP16), read by February's.
        {"IvaDichPeriodRiep",
         "IvaDichPerCamp3",
         &FebbraioDopoGennaio,
         {L::Aggiornamento, L::Cassa, L::Prova},
         {},
         nullptr,
         "Anno = 2024 AND Mese = 1",
         "S",
         "riepilogativa precedente",
         nullptr},
    };
    return campi;
}

enum class Scrittura { SpazioPrima, SpazioDopo, Minuscolo, Tabulazione, SpazioInseparabile, Altro };
const char *const NomiScritture[] = {"SpazioPrima", "SpazioDopo",         "Minuscolo",
                                     "Tabulazione", "SpazioInseparabile", "Altro"};

// A value that is none of the column's: a letter, or for a column of digits the digit after its last
// ("4" for an account's kind), or a number beyond the values.
QString Altro(const ElencoIndicatori::Colonna &c)
{
    if (c.regola == ElencoIndicatori::Regola::Numero)
        return QStringLiteral("9");
    const QStringList valori = ElencoIndicatori::Valori(c);
    const bool cifre = std::all_of(valori.cbegin(), valori.cend(), [](const QString &v) {
        return v.size() == 1 && v.at(0).isDigit() && v.at(0) < u'9';
    });
    if (cifre)
        return QString(QChar(valori.last().at(0).unicode() + 1));
    return QStringLiteral("X");
}

// A letter that is none of the open column's values reads as itself, which the readers give a meaning
// of its own (a purchase of transport): nothing to name, nothing to compare with the sound company.
bool AltroConSignificato(const Campo &c, Scrittura s)
{
    return s == Scrittura::Altro &&
           ElencoIndicatori::Di(c.tabella, c.colonna).regola == ElencoIndicatori::Regola::Aperta;
}

QString Scritto(const Campo &c, Scrittura s)
{
    const QString v = QString::fromLatin1(c.sano);
    switch (s) {
    case Scrittura::SpazioPrima:
        return u' ' + v;
    case Scrittura::SpazioDopo:
        return v + u' ';
    case Scrittura::Minuscolo:
        return v.toLower();
    case Scrittura::Tabulazione:
        return v + u'\t';
    case Scrittura::SpazioInseparabile:
        // As a word processor or a web page leaves it: it looks like the blank the rule trims.
        return QChar(0x00a0) + v;
    case Scrittura::Altro:
        return Altro(ElencoIndicatori::Di(c.tabella, c.colonna));
    }
    return v;
}

// The ways of writing a column's sound value that are ways of their own (a digit has no lower case).
std::vector<Scrittura> Scritture(const Campo &c)
{
    std::vector<Scrittura> s;
    for (Scrittura w : {Scrittura::SpazioPrima, Scrittura::SpazioDopo, Scrittura::Minuscolo,
                        Scrittura::Tabulazione, Scrittura::SpazioInseparabile, Scrittura::Altro})
        if (w != Scrittura::Minuscolo || Scritto(c, w) != QString::fromLatin1(c.sano))
            s.push_back(w);
    return s;
}

class IndicatoriNeiLettori : public SuMotore<std::tuple<size_t, Motore>>
{
};

} // namespace

TEST_P(IndicatoriNeiLettori, ContatiInteriONominati)
{
    const Campo &c = Campi().at(std::get<0>(GetParam()));
    const std::vector<Lettore> &lettori = c.filiera->lettori;
    const QString sano = QString::fromLatin1(c.sano);

    // The undamaged company through the readers, kept as it stood before each of them.
    Corsa corsa(std::get<1>(GetParam()), *c.filiera,
                Riga{c.tabella, c.colonna, c.dove, c.preparazione, c.prima, c.primaFino});
    ASSERT_EQ(corsa.Cella(), sano);
    std::vector<Esito> attesi;
    for (size_t i = 0; i < lettori.size(); ++i) {
        corsa.Copia(int(i));
        attesi.push_back(corsa.Esegui(lettori[i]));
        // Every reader of the sound company goes to its end.
        EXPECT_TRUE(attesi.back().completo)
            << Nome(lettori[i]) << ": " << attesi.back().parole.join(u'|').toStdString();
    }

    for (Scrittura s : Scritture(c)) {
        SCOPED_TRACE(NomiScritture[int(s)]);
        const QString valore = Scritto(c, s);
        // Expected of its own, not from the list the readers read by: a list that reopened the column
        // would have the readers take the value for one with a meaning, and the table with them.
        const bool altroNominato = c.altroNominato && s == Scrittura::Altro;
        const bool letto = !altroNominato && ElencoIndicatori::Leggi(
                                                 ElencoIndicatori::Di(c.tabella, c.colonna), valore) == sano;
        if (!altroNominato && AltroConSignificato(c, s)) {
            // Read as itself: the readers one after the other, each to its end, none naming it.
            corsa.Ripristina(0);
            corsa.Scrivi(valore);
            for (size_t i = 0; i < lettori.size(); ++i) {
                SCOPED_TRACE(Nome(lettori[i]));
                const Esito e = corsa.Esegui(lettori[i]);
                RecordProperty(std::string(NomiScritture[int(s)]) + " " + Nome(lettori[i]),
                               e.parole.join(QStringLiteral(" | ")).toStdString());
                EXPECT_TRUE(e.completo) << e.parole.join(u'|').toStdString();
                EXPECT_FALSE(Nominato(e, valore)) << e.parole.join(u'|').toStdString();
                EXPECT_EQ(e.parole.join(QStringLiteral("\n|")), attesi[i].parole.join(QStringLiteral("\n|")));
            }
            continue;
        }
        if (letto) {
            // Read as the sound value: the readers one after the other, each as on the undamaged company.
            corsa.Ripristina(0);
            corsa.Scrivi(valore);
            for (size_t i = 0; i < lettori.size(); ++i) {
                SCOPED_TRACE(Nome(lettori[i]));
                const Esito e = corsa.Esegui(lettori[i]);
                RecordProperty(std::string(NomiScritture[int(s)]) + " " + Nome(lettori[i]),
                               e.parole.join(QStringLiteral(" | ")).toStdString());
                Intero(e, attesi[i]);
            }
            continue;
        }
        // Read as nothing: each reader on the company as the undamaged run left it before that reader.
        int nominato = 0;
        for (size_t i = 0; i < lettori.size(); ++i) {
            const Lettore l = lettori[i];
            SCOPED_TRACE(Nome(l));
            corsa.Ripristina(int(i));
            corsa.Scrivi(valore);
            const Foto prima = corsa.Fotografa();
            const QString registrazione = c.registrazione ? corsa.Registrazione(c.registrazione) : QString();
            const Esito e = corsa.Esegui(l);
            RecordProperty(std::string(NomiScritture[int(s)]) + " " + Nome(l),
                           e.parole.join(QStringLiteral(" | ")).toStdString());
            if (!Nominato(e, valore)) {
                Intero(e, attesi[i]);
                continue;
            }
            // Named: the row and its value as stored, and nothing written; a trial that goes on stores
            // its row of the period.
            ++nominato;
            const QString detto = e.parole.join(u'\n');
            EXPECT_FALSE(detto.contains(valore) && valore.contains(QChar(0x00a0)))
                << "quoted by its code: " << detto.toStdString();
            EXPECT_TRUE(detto.contains(QString::fromUtf8(c.chiave)) ||
                        (c.altraChiave && detto.contains(QString::fromUtf8(c.altraChiave))))
                << detto.toStdString();
            EXPECT_EQ(e.cella, valore);
            NullaScritto(corsa, l, e, prima, c.registrazione, registrazione);
        }
        if (altroNominato) {
            EXPECT_GT(nominato, 0) << "no reader named it";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tabella, IndicatoriNeiLettori, ::testing::ValuesIn(SuDueMotori(Campi().size())),
                         [](const auto &info) {
                             return NomeCampo(Campi().at(std::get<0>(info.param))) +
                                    (std::get<1>(info.param) == Motore::PostgreSQL ? "PostgreSQL" : "");
                         });
