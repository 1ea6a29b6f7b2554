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
#include "AggioIva.h"
#include "AggiornamentoIvaDemo.h"
#include "AziendaChiuIva.h"
#include "ChiRiep.h"
#include "ContestoLibro.h"
#include "DbDialetto.h"
#include "ElencoIndicatori.h"
#include "FinestraChiuIvaProva.h"
#include "FinestreModaliAperta.h"
#include "FrmRegIvaMargine.h"
#include "FrmStaGioBol.h"
#include "FrmStaRegIva.h"
#include "Globali.h"
#include "GuardiaModali.h"
#include "OpzSta.h"
#include "OpzioniDemo.h"
#include "StatoRiep.h"
#include "SuDueMotori.h"
#include "frmChiuIvaAltDat.h"
#include "frmReIvaAltDatMarg.h"
#include "frmStaRegIvaAltDat.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QMap>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <map>
#include <tuple>
#include <vector>

using namespace FinestraChiuIvaProva;

namespace
{

using Motore = AziendaChiuIva::Motore;

enum class Lettore {
    Aggiornamento,
    Prova,
    Cassa,
    Definitiva,
    Ristampa,
    Registro,
    AcquistiMargine,
    Margine,
    Riepilogo,
    Giornale,
    RistampaGiornale
};

const char *Nome(Lettore l)
{
    switch (l) {
    case Lettore::Aggiornamento:
        return "aggiornamento IVA";
    case Lettore::Prova:
        return "chiusura IVA di prova";
    case Lettore::Cassa:
        return "aggiornamento IVA per cassa";
    case Lettore::Definitiva:
        return "chiusura IVA definitiva";
    case Lettore::Ristampa:
        return "ristampa della chiusura IVA";
    case Lettore::Registro:
        return "stampa definitiva del registro IVA";
    case Lettore::AcquistiMargine:
        return "stampa definitiva degli acquisti del margine";
    case Lettore::Margine:
        return "stampa definitiva del registro del margine";
    case Lettore::Riepilogo:
        return "chiusura riepilogativa";
    case Lettore::Giornale:
        return "stampa definitiva del giornale";
    case Lettore::RistampaGiornale:
        return "ristampa del giornale";
    }
    return "";
}

// The readers a case runs, and over what.
struct Filiera {
    const char *attivita; // the settlement's activity
    int periodo;          // its period: a month of 01, a quarter of 02
    QDate fino;           // the VAT update from 1 January, the cash-basis update and the prints up to here
    bool viaggi;          // the travel activity: the "Art. 74 Ter" closing, then the summary closing
    int tipoRegistro;     // the register window's kind: 0 sales, 1 purchases, 2 receipts
    const char *libro;    // the book it prints
    std::vector<Lettore> lettori;
    // 01's month that the summary adds up with a quarter of 02, settled by the trial and definitive
    // readers after the filiera's own; 0: none.
    int meseDi01 = 0;
    const char *acconto = nullptr; // the advance typed in the other data of the filiera's own settlement
    // 01's earlier month, settled by the trial and definitive readers before the filiera's own with
    // the year's credit forced into it (VP16), then summed up by the summary; 0: none.
    int mesePrecedente = 0;
};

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

bool DelGiornale(const Filiera &f)
{
    return std::find(f.lettori.begin(), f.lettori.end(), L::Giornale) != f.lettori.end();
}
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
         nullptr},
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
         nullptr},
        {"MovPnDett",
         "TipoCPartita",
         &GennaioGiornale,
         {},
         {},
         nullptr,
         "Anno = 2024 AND NumReg = 7 AND RigReg = 2",
         "3",
         "Reg.Nr. 7 Anno 2024",
         nullptr},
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
         nullptr},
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
         "Contropartita"},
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
         "Contropartita"},
        {"Causali", "TipoCausale", &GennaioC, {}, {}, nullptr, "Causale = 'CVE'", "CV", "\"CVE\"", nullptr},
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
        {"Causali", "MargNormExp", &GennaioV, {}, {}, nullptr, "Causale = 'VMU'", "N", "\"VMU\"", nullptr},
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
         nullptr},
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

enum class Scrittura { SpazioPrima, SpazioDopo, Minuscolo, Tabulazione, Altro };
const char *const NomiScritture[] = {"SpazioPrima", "SpazioDopo", "Minuscolo", "Tabulazione", "Altro"};

// A value that is none of the column's: a letter, or a number beyond the values; nullopt for a column
// whose other readable values mean something of their own.
std::optional<QString> Altro(const ElencoIndicatori::Colonna &c)
{
    switch (c.regola) {
    case ElencoIndicatori::Regola::Chiusa:
        return QStringLiteral("X");
    case ElencoIndicatori::Regola::Numero:
        return QStringLiteral("9");
    case ElencoIndicatori::Regola::Aperta:
        break;
    }
    return std::nullopt;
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
    case Scrittura::Altro:
        return Altro(ElencoIndicatori::Di(c.tabella, c.colonna)).value_or(v);
    }
    return v;
}

// The ways of writing a column's sound value that are ways of their own (a digit has no lower case,
// an open column no other value).
std::vector<Scrittura> Scritture(const Campo &c)
{
    std::vector<Scrittura> s;
    for (Scrittura w : {Scrittura::SpazioPrima, Scrittura::SpazioDopo, Scrittura::Minuscolo,
                        Scrittura::Tabulazione, Scrittura::Altro})
        if ((w != Scrittura::Minuscolo || Scritto(c, w) != QString::fromLatin1(c.sano)) &&
            (w != Scrittura::Altro || Altro(ElencoIndicatori::Di(c.tabella, c.colonna))))
            s.push_back(w);
    return s;
}

// The tables a reader of the list writes: the entries and the journal (states, the cash-basis
// engine's giro entries), the books' counters, the VAT data of the year, the progressives and their
// working twins, the cash register and its twins, the stored settlements and the summary's rows, and
// the phase rows of the final prints that are under way (a window writes the idle phase as it
// opens a print, whatever comes of it).
const QStringList TabelleScritte =
    QStringLiteral(
        "MovPnTes MovPnDett MovPnIva LibriIva IvaRiep Plafond IvaProg IvaProgApp IvaProgPeriod"
        " IvaProgPeriodApp PdcProgIva MovPnCassaTes MovPnCassaTesApp MovPnCassaDet MovPnCassaDetApp"
        " MovPnCassaIncassi MovPnCassaIncassiApp MovPnCassaIncDet MovPnCassaIncDetApp"
        " IvaDichPeriodGen IvaDichPeriod IvaDichPeriodRiep AppoggioTemp TabEseCoge")
        .split(u' ');

using Foto = QMap<QString, QString>; // table: its rows, one a line

// What one reader left: what it said (message windows and notices, in order), whether it went to
// its end, what it printed, every table it may write, and the damaged row's stored value before and
// after it.
struct Esito {
    QStringList parole;
    bool completo = false;
    QString stampa;
    Foto foto;
    QString cellaPrima, cella;
};

// The first lines where two texts differ, for a failure that shows where without pages of output.
QString Differenze(const QString &a, const QString &b)
{
    if (a == b)
        return {};
    const QStringList ra = a.split(u'\n'), rb = b.split(u'\n');
    QStringList d;
    for (qsizetype i = 0; i < std::max(ra.size(), rb.size()) && d.size() < 6; ++i)
        if (ra.value(i) != rb.value(i))
            d << QStringLiteral("riga %1: «%2» invece di «%3»").arg(i + 1).arg(ra.value(i), rb.value(i));
    if (d.isEmpty())
        d << QStringLiteral("%1 righe invece di %2").arg(ra.size()).arg(rb.size());
    return d.join(u'\n');
}

QString Differenze(const Foto &a, const Foto &b, const QString &salvo = {})
{
    QStringList d;
    for (auto it = b.cbegin(); it != b.cend(); ++it) {
        if (it.key() == salvo)
            continue;
        const QString diff = Differenze(a.value(it.key()), it.value());
        if (!diff.isEmpty())
            d << it.key() + QStringLiteral(":\n") + diff;
    }
    return d.join(u'\n');
}

// Answers every message window as it comes, with its first choice ("Ok", "Sì"), as a user who reads
// it, and keeps its text.
class Risponditore : public QObject
{
public:
    explicit Risponditore(QStringList &testi) : m_testi(testi)
    {
        GuardiaModali::Istanza();
        connect(&m_timer, &QTimer::timeout, this, &Risponditore::Controlla);
        m_timer.start(5);
    }

    static bool NessunaFinestra() { return FinestreModali::Aperta() == nullptr; }

private:
    void Controlla()
    {
        QWidget *m = FinestreModali::Aperta();
        if (!m) {
            m_ultima = nullptr;
            return;
        }
        if (m == m_ultima)
            return;
        m_ultima = m;
        m_testi << PilotaModali::TestoDi(m);
        QList<QAbstractButton *> pulsanti;
        for (QAbstractButton *b : m->findChildren<QAbstractButton *>())
            if (b->isVisible() && b->isEnabled())
                pulsanti << b;
        for (const char *scelta : {"Ok", "Sì", "Si", "Yes"})
            for (QAbstractButton *b : pulsanti)
                if (GuardiaModali::SenzaAcceleratore(b->text()).compare(QString::fromUtf8(scelta),
                                                                        Qt::CaseInsensitive) == 0) {
                    b->click();
                    return;
                }
        if (!pulsanti.isEmpty())
            pulsanti.first()->click();
    }

    QStringList &m_testi;
    QTimer m_timer;
    QPointer<QWidget> m_ultima;
};

// The demo company of a backend, a column's row prepared, and the readers run on it.
class Corsa
{
public:
    Corsa(Motore motore, const Campo &c)
        : az(motore, QString(), 400), m_p(*c.filiera), m_c(c), m_risposte(m_parole)
    {
        m_fino = m_p.fino;
        // The margin register's window reads its print options from the terminal's file.
        QFile ini(gsFileIni);
        EXPECT_TRUE(ini.open(QIODevice::Append));
        ini.write(QStringLiteral("[RegIvaMargine]\r\nStaVid=3\r\nFisFileName=%1\r\nFisColonne=132\r\n"
                                 "FisRighe=66\r\nFisMrAlt=2\r\nFisMrBas=2\r\n")
                      .arg(File("margine.txt"))
                      .toLocal8Bit());
        ini.close();
        // The firm prints the accounts' addresses and the documents' years on its journal, which read
        // the lines' account kinds.
        if (DelGiornale(m_p)) {
            az.ImpostaParPers(QStringLiteral("Giornale"), QStringLiteral("StaIndir"), QStringLiteral("S"));
            az.ImpostaParPers(QStringLiteral("Fiscali"), QStringLiteral("StaAnnoDoc"), QStringLiteral("/yy"));
        }
        for (int anno = 2025; anno <= m_p.fino.year(); ++anno)
            AnnoNuovo(anno);
        if (c.preparazione)
            az.Esegui(QString::fromLatin1(c.preparazione));
        if (c.primaFino.isValid())
            m_fino = c.primaFino;
        for (Lettore l : c.prima) {
            const Esito e = Esegui(l);
            EXPECT_TRUE(e.completo) << Nome(l) << ": " << e.parole.join(u'|').toStdString();
        }
        m_fino = m_p.fino;
        for (const QString &t : TabelleScritte)
            m_copiate << t;
        if (!m_copiate.contains(QLatin1String(c.tabella), Qt::CaseInsensitive))
            m_copiate << QString::fromLatin1(c.tabella);
    }

    AziendaChiuIva az;

    // The real VAT update from 1 January: its words, empty when it went to its end.
    QString AggiornaIva()
    {
        AggioIva::RichiestaAggiornaIva rq;
        rq.dataDa = QStringLiteral("01/01/2024");
        rq.dataA = m_fino.toString(QStringLiteral("dd/MM/yyyy"));
        rq.simula = 0;
        rq.titolo = QStringLiteral("Aggiornamento IVA");
        StatoRunIva stato;
        stato.connessioni = &az.db;
        stato.conn = az.conn;
        stato.impostazioni = StatoRunIva::Impostazioni{
            2, QString(),
            DestinazioneIva::Regime::DaParametri(az.parametri.value(QStringLiteral("coge.ivacassaattiva")),
                                                 az.parametri.value(QStringLiteral("coge.ivapercassaa")))};
        return AggioIva::AggiornaIva(rq, stato);
    }

    Esito Esegui(Lettore l)
    {
        Esito e;
        e.cellaPrima = Cella();
        const qsizetype prima = m_parole.size();
        switch (l) {
        case Lettore::Aggiornamento:
            Parola(AggiornaIva());
            e.completo = m_parole.size() == prima;
            break;
        case Lettore::Cassa: {
            // Year by year, each with the menu's accounting year, from where the last run stopped.
            for (int anno = 2024; anno <= m_fino.year() && m_parole.size() == prima; ++anno) {
                OpzioniDemo opz;
                opz.registrazioni = 400;
                opz.anno = anno;
                Parola(AggiornamentoIvaDemo::AggiornaConnessione(
                    az.db, az.conn, opz, anno < m_fino.year() ? QDate(anno, 12, 31) : m_fino));
            }
            e.completo = m_parole.size() == prima;
            break;
        }
        case Lettore::Prova:
            e.completo = Chiusura(0, e.stampa);
            break;
        case Lettore::Definitiva:
            e.completo = Chiusura(1, e.stampa);
            break;
        case Lettore::Ristampa:
            e.completo = Chiusura(2, e.stampa);
            break;
        case Lettore::Registro:
            e.completo = Registro(e.stampa);
            break;
        case Lettore::AcquistiMargine:
            e.completo = Margine(1, e.stampa);
            break;
        case Lettore::Margine:
            e.completo = Margine(0, e.stampa);
            break;
        case Lettore::Riepilogo:
            e.completo = Riepilogo();
            break;
        case Lettore::Giornale:
            e.completo = Giornale(1, e.stampa);
            break;
        case Lettore::RistampaGiornale:
            e.completo = Giornale(2, e.stampa);
            break;
        }
        for (QString p : m_parole.mid(prima))
            e.parole << p.replace(az.cartella.path(), QStringLiteral("<cartella>"));
        e.foto = Fotografa();
        e.cella = Cella();
        return e;
    }

    // A registration's header as stored.
    QString Registrazione(int numReg)
    {
        return Fotografa()
            .value(QStringLiteral("MovPnTes"))
            .split(u'\n')
            .filter(QRegularExpression(QStringLiteral("^2024\\|%1\\|").arg(numReg)))
            .join(u'\n');
    }

    // The damaged row's value as stored.
    QString Cella()
    {
        const Variant v = az.Valore(
            QStringLiteral("SELECT %1 AS v FROM %2 WHERE %3")
                .arg(QLatin1String(m_c.colonna), QLatin1String(m_c.tabella), QLatin1String(m_c.dove)));
        return v.isNull() ? QStringLiteral("<Null>") : v.toString();
    }

    void Scrivi(const QString &valore)
    {
        az.Esegui(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3")
                      .arg(QLatin1String(m_c.tabella), QLatin1String(m_c.colonna), QLatin1String(m_c.dove)),
                  {Variant(valore)});
        EXPECT_EQ(Cella(), valore);
    }

    // The company as it stands, kept under number n in tables of its own: the tables the readers
    // write and the damaged one.
    void Copia(int n)
    {
        for (const QString &t : std::as_const(m_copiate)) {
            const QString copia = QStringLiteral("SfCopia%1%2").arg(n).arg(t);
            az.Esegui(QStringLiteral("DROP TABLE IF EXISTS %1").arg(copia));
            az.Esegui(QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2").arg(copia, t));
        }
    }

    // The company as it stood at copy n.
    void Ripristina(int n)
    {
        for (const QString &t : std::as_const(m_copiate)) {
            az.Esegui(QStringLiteral("DELETE FROM %1").arg(t));
            az.Esegui(QStringLiteral("INSERT INTO %1 SELECT * FROM SfCopia%2%1").arg(t).arg(n));
        }
    }

    // Every table a reader writes, its rows in the order of all their columns; the damaged cell
    // itself stands as "*" (its stored value is checked on its own).
    Foto Fotografa()
    {
        Foto foto;
        const QSqlDatabase db = az.db.DatabaseDao(az.conn);
        for (const QString &tabella : TabelleScritte) {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(tabella))) {
                ADD_FAILURE() << tabella.toStdString() << ": " << q.lastError().text().toStdString();
                continue;
            }
            const QSqlRecord r = q.record();
            q.finish();
            QStringList colonne, ordine;
            for (int i = 0; i < r.count(); ++i) {
                const QString nome = r.fieldName(i);
                if (tabella.compare(QLatin1String(m_c.tabella), Qt::CaseInsensitive) == 0 &&
                    nome.compare(QLatin1String(m_c.colonna), Qt::CaseInsensitive) == 0)
                    colonne << QStringLiteral("CASE WHEN %1 THEN '*' ELSE %2 END AS %2")
                                   .arg(QLatin1String(m_c.dove), nome);
                else
                    colonne << nome;
                ordine << QString::number(i + 1);
            }
            q.setForwardOnly(true);
            const QString filtro = tabella == u"AppoggioTemp"
                                       ? QStringLiteral(" WHERE IdCampo = 'Fase' AND ValoreNumero <> 0")
                                       : QString();
            if (!q.exec(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
                            .arg(colonne.join(QStringLiteral(", ")), tabella, filtro,
                                 ordine.join(QStringLiteral(", "))))) {
                ADD_FAILURE() << tabella.toStdString() << ": " << q.lastError().text().toStdString();
                continue;
            }
            QStringList righe;
            while (q.next()) {
                QStringList valori;
                for (int i = 0; i < r.count(); ++i)
                    valori << (q.value(i).isNull() ? QStringLiteral("<Null>") : q.value(i).toString());
                righe << valori.join(u'|');
            }
            foto.insert(tabella, righe.join(u'\n'));
        }
        return foto;
    }

private:
    QString File(const char *nome) const { return az.cartella.filePath(QString::fromLatin1(nome)); }

    // The books and the VAT data of 2024 carried into a later year, as its opening leaves them: no
    // page printed, nothing updated, settled or carried over yet.
    void AnnoNuovo(int anno)
    {
        az.Esegui(
            QStringLiteral("INSERT INTO LibriIva (Anno, TipoReg, Pref, Attivita, Intestazione, Trasportatori,"
                           " RegimeMargine, UltDocStam, UltPagRegistro, PercDetrAcq, PercDetrAcqAnnuale)"
                           " SELECT ?, TipoReg, Pref, Attivita, Intestazione, Trasportatori, RegimeMargine,"
                           " 0, 0, PercDetrAcq, PercDetrAcqAnnuale FROM LibriIva WHERE Anno = 2024"),
            {Variant(anno)});
        az.Esegui(QStringLiteral("INSERT INTO IvaRiep (Anno, DitAttivita, TipoLiq, Plafond, PercDetrAcq,"
                                 " PercDetrAcqAnnuale, PercRecVend, ImpMinVersIva, CreditoInizioAnno,"
                                 " DebitoInizioAnno, IncrIvaTrim, Art74Ter, UltPerElab, Art74UltPerElab,"
                                 " CredIniMargine, Art74TerCredCosIni)"
                                 " SELECT ?, DitAttivita, TipoLiq, Plafond, PercDetrAcq, PercDetrAcqAnnuale,"
                                 " PercRecVend, ImpMinVersIva, 0, 0, IncrIvaTrim, Art74Ter, 0, 0, 0, 0"
                                 " FROM IvaRiep WHERE Anno = 2024"),
                  {Variant(anno)});
        az.Esegui(
            QStringLiteral("INSERT INTO Plafond (Anno, Periodo, DitAttivita, Plafond, PlafondUtil)"
                           " SELECT ?, Periodo, DitAttivita, Plafond, 0 FROM Plafond WHERE Anno = 2024"),
            {Variant(anno)});
    }

    void Parola(const QString &testo)
    {
        if (!testo.isEmpty())
            m_parole << testo;
    }

    // The text printed to the file, which goes, so that a print that stops leaves none.
    QString Stampato(const QString &file)
    {
        QFile f(file);
        const QString testo = f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
        f.close();
        QFile::remove(file);
        return testo;
    }

    // A main window just opened warns of transfers in progress, once its load is over: read and
    // answered, it is no word of the run.
    void Avviso(qsizetype prima)
    {
        static const QString avviso =
            QStringLiteral("ATTENZIONE: CONTROLLARE CHE NON CI SIANO TRASFERIMENTI / REGISTRAZIONI IN CORSO");
        EXPECT_TRUE(Attendi([&] { return m_parole.indexOf(avviso, prima) >= 0; }));
        m_parole.removeAt(m_parole.indexOf(avviso, prima));
    }

    QRadioButton *Opzione(QWidget *f, const QString &gruppo, int indice)
    {
        auto *o = f->findChild<QRadioButton *>(QStringLiteral("%1(%2)").arg(gruppo).arg(indice));
        EXPECT_NE(o, nullptr) << gruppo.toStdString() << indice;
        return o;
    }

    // The settlement window's run of the period, from a window opened anew as the user opens it; for
    // the travel activity the definitive run is the "Art. 74 Ter" closing, then the summary closing,
    // and the trial the summary closing's. True when every run reached its other data and stored.
    bool Chiusura(int tipoElab, QString &stampa)
    {
        bool completa = true;
        if (m_p.mesePrecedente)
            completa = Chiude("01", m_p.mesePrecedente, false, nullptr, tipoElab, stampa, true) &&
                       RiepilogoDi(m_p.mesePrecedente);
        completa = Chiude(m_p.attivita, m_p.periodo, m_p.viaggi, m_p.acconto, tipoElab, stampa) && completa;
        if (!m_p.meseDi01)
            return completa;
        return Chiude("01", m_p.meseDi01, false, nullptr, tipoElab, stampa) && completa;
    }

    bool Chiude(const char *attivita, int periodo, bool viaggi, const char *acconto, int tipoElab,
                QString &stampa, bool forzaVP16 = false)
    {
        const bool definitiva = tipoElab == 1;
        std::vector<int> tipi74{-1};
        if (viaggi)
            tipi74 = definitiva ? std::vector<int>{1, 2} : std::vector<int>{2};
        bool completa = true;
        for (int tipo74 : tipi74) {
            const qsizetype prima = m_parole.size();
            QPointer<frmChiuIva> f = new frmChiuIva(az.Contesto());
            f->setOsKeySec(QStringLiteral("ChiuIva"));
            f->Form_Load();
            if (f->oiLoadOk() != 1) {
                delete f;
                completa = false;
                continue;
            }
            MostraAttiva(f);
            Avviso(prima);
            if (m_p.fino.year() != 2024)
                Digita(f, f->Txt(10), QString::number(m_p.fino.year()));
            if (QString::fromLatin1(attivita) != u"01")
                Digita(f, f->Txt(20), QString::fromLatin1(attivita));
            if (tipo74 >= 0)
                Opzione(f, QStringLiteral("OptTipoChiusura74Ter"), tipo74)->click();
            Opzione(f, QStringLiteral("OptTipoElab"), tipoElab)->click();
            Digita(f, f->Txt(30), QString::number(periodo));
            Premi(f, QStringLiteral("ComStampa"));
            EXPECT_TRUE(Attendi([&] {
                return Risponditore::NessunaFinestra() &&
                       (!f->ogChiuIvaAltDat.isNull() || !f->InElaborazione());
            }));
            QPointer<frmChiuIvaAltDat> altri = f->ogChiuIvaAltDat;
            if (altri) {
                if (acconto)
                    Digita(altri, altri->findChild<QLineEdit *>(QStringLiteral("Txt(190)")),
                           QString::fromLatin1(acconto));
                if (forzaVP16)
                    altri->findChild<QAbstractButton *>(QStringLiteral("CheAbilVP16"))->click();
                Premi(altri, QStringLiteral("ComConfermi"));
                EXPECT_TRUE(Attendi(
                    [&] { return altri.isNull() && f->oiInDett == -1 && Risponditore::NessunaFinestra(); }));
            } else if (tipoElab == 2) {
                // A reprint has no other data: it went to its end when it printed.
                completa = completa && QFile::exists(File("chiusura.txt"));
            } else if (tipo74 != 1 || UltimoArt74(attivita) != periodo) {
                // The "Art. 74 Ter" closing has no other data: it went to its end when it closed the
                // period.
                completa = false;
            }
            stampa += Stampato(File("chiusura.txt"));
            delete f;
        }
        return completa;
    }

    int UltimoArt74(const char *attivita)
    {
        return az
            .Valore(
                QStringLiteral("SELECT Art74UltPerElab AS v FROM IvaRiep WHERE Anno = ? AND DitAttivita = ?"),
                {Variant(m_p.fino.year()), Variant(QString::fromLatin1(attivita))})
            .toString()
            .toInt();
    }

    ContestoLibro ContestoLibri()
    {
        ContestoLibro c;
        c.libro.db = &az.db;
        c.libro.conn = az.conn;
        c.libro.leggiParam = [this](const QString &nome, const QString &predefinito) {
            return az.parametri.value(nome.toLower(), predefinito);
        };
        c.libro.avviso = [this](const QString &testo, const QString &titolo) {
            m_parole << titolo + QStringLiteral(": ") + testo;
        };
        c.errore = [this](const QString &testo) { m_parole << testo; };
        c.messaggio = [this](const QString &testo, const QString &titolo) {
            m_parole << titolo + QStringLiteral(": ") + testo;
        };
        return c;
    }

    // The dates of the final prints, from 1 January, and the margins of 2 lines.
    void Intervallo(FinestraBase *f)
    {
        f->Txt(10)->setText(QStringLiteral("01/01/2024"));
        f->Txt(20)->setText(m_fino.toString(QStringLiteral("dd/MM/yyyy")));
        f->Txt(30)->setText(QStringLiteral("2024"));
        f->Txt(50)->setText(QStringLiteral("2"));
        f->Txt(60)->setText(QStringLiteral("2"));
    }

    // A book window of the test's terminal, loaded with its print options under chiave; with a file,
    // its print goes there as fixed-length text of 132 columns by 66 lines.
    template <class Finestra> QPointer<Finestra> ApriLibro(const QString &chiave, const char *file = nullptr)
    {
        QPointer<Finestra> f = new Finestra(ContestoLibri());
        f->osNomeTerminale = az.terminale;
        f->osSuffissoChiave = QStringLiteral("~1");
        f->setOsKeySec(chiave);
        f->Form_Load();
        EXPECT_EQ(f->oiLoadOk(), 1);
        if (file) {
            f->ogOpzSta->oiStaVid = OpzSta::TestoFisso;
            f->ogOpzSta->osFisFileName = File(file);
            f->ogOpzSta->oiFisColonne = 132;
            f->ogOpzSta->oiFisRighe = 66;
        }
        f->show();
        return f;
    }

    // The final print of the filiera's book through the register window: each book's window is
    // answered with "&Stampa" as it comes. True when it printed.
    bool Registro(QString &stampa)
    {
        const qsizetype prima = m_parole.size();
        QPointer<FrmStaRegIva> f = ApriLibro<FrmStaRegIva>(QStringLiteral("RegIva"), "registro.txt");
        Avviso(prima);
        Opzione(f, QStringLiteral("OptTipoRegistro"), m_p.tipoRegistro)->click();
        Intervallo(f);
        Opzione(f, QStringLiteral("OptTipoStampa"), 1)->click();
        f->Txt(40)->setText(QString::fromLatin1(m_p.libro));
        Premi(f, QStringLiteral("ComStampa"));
        while (f && f->AltDat()) {
            QPointer<frmStaRegIvaAltDat> altri = f->AltDat();
            Premi(altri, QStringLiteral("ComStampa"));
            EXPECT_TRUE(Attendi([&] { return !f || f->AltDat() != altri; }));
        }
        EXPECT_TRUE(Attendi(&Risponditore::NessunaFinestra));
        delete f;
        stampa = Stampato(File("registro.txt"));
        return !stampa.isEmpty();
    }

    // The final print of the used-goods book BU through the margin register's window: the sales
    // (tipoRegistro 0) or the purchases (1).
    bool Margine(int tipoRegistro, QString &stampa)
    {
        const qsizetype prima = m_parole.size();
        QPointer<FrmRegIvaMargine> f = ApriLibro<FrmRegIvaMargine>(QStringLiteral("RegIvaMargine"));
        EXPECT_EQ(f->ogOpzSta->oiStaVid, int(OpzSta::TestoFisso));
        Avviso(prima);
        Intervallo(f);
        Opzione(f, QStringLiteral("OptTipoRegistro"), tipoRegistro)->click();
        Opzione(f, QStringLiteral("OptTipoStampa"), 1)->click();
        f->Txt(40)->setText(QStringLiteral("BU"));
        f->txt_LostFocus(40);
        Premi(f, QStringLiteral("ComStampa"));
        while (f && f->AltDat()) {
            QPointer<frmReIvaAltDatMarg> altri = f->AltDat();
            Premi(altri, QStringLiteral("ComStampa"));
            EXPECT_TRUE(Attendi([&] { return !f || f->AltDat() != altri; }));
        }
        EXPECT_TRUE(Attendi(&Risponditore::NessunaFinestra));
        delete f;
        stampa = Stampato(File("margine.txt"));
        return !stampa.isEmpty();
    }

    // The journal through its window, from 1 January: the final print (tipo 1), which leaves out by
    // their state the entries printed before, with the check that the entries balance; the reprint
    // (tipo 2) of the journal printed so far from its first line and page. True when the request went
    // to its end (the window back on a preliminary print) and printed.
    bool Giornale(int tipo, QString &stampa)
    {
        const qsizetype prima = m_parole.size();
        QPointer<FrmStaGioBol> f = ApriLibro<FrmStaGioBol>(QStringLiteral("GIOBOL"), "giornale.txt");
        Avviso(prima);
        Opzione(f, QStringLiteral("OptTipoStampa"), tipo)->click();
        f->Txt(20)->setText(QStringLiteral("01/01/2024"));
        if (tipo == 2) {
            for (int campo : {60, 70, 80, 90})
                f->Txt(campo)->setText(QStringLiteral("0"));
            f->Txt(100)->setText(QStringLiteral("1"));
        }
        f->Txt(30)->setText(m_fino.toString(QStringLiteral("dd/MM/yyyy")));
        f->Txt(40)->setText(QStringLiteral("2"));
        f->Txt(50)->setText(QStringLiteral("2"));
        Opzione(f, QStringLiteral("OptOrdinamento"), 0)->click();
        for (int i = 0; i < 4; ++i)
            f->findChild<QCheckBox *>(QStringLiteral("CheDati(%1)").arg(i))->setChecked(true);
        f->findChild<QCheckBox *>(QStringLiteral("CheControlloQuadratura"))->setChecked(tipo == 1);
        Premi(f, QStringLiteral("ComStampa"));
        EXPECT_TRUE(Attendi(&Risponditore::NessunaFinestra));
        const bool finita = f && Opzione(f, QStringLiteral("OptTipoStampa"), 0)->isChecked();
        delete f;
        stampa = Stampato(File("giornale.txt"));
        return finita && !stampa.isEmpty();
    }

    // The summary settlement of the settled month, with activity 01 as the reference.
    bool Riepilogo()
    {
        // 02 settles by quarters: the summary of the quarter's last month.
        return RiepilogoDi(QString::fromLatin1(m_p.attivita) == u"02" ? m_p.periodo * 3 : m_p.periodo);
    }

    bool RiepilogoDi(int mese)
    {
        ContestoRiep c;
        c.db = &az.db;
        c.conn = az.conn;
        c.terminale = az.terminale;
        c.messaggio = [this](const QString &testo) { m_parole << testo; };
        c.domanda = [this](const QString &testo, const QStringList &) {
            m_parole << testo;
            return 0;
        };
        c.errore = [this](const QString &testo) { m_parole << testo; };
        RichiestaRiep r;
        r.oiAnno = 2024;
        r.oiMese = qint16(mese);
        r.osAttivita = QStringLiteral("01");
        StatoRiep stato;
        return ChiRiep::ElaboraDati(c, r, stato);
    }

    const Filiera &m_p;
    const Campo &m_c;
    QDate m_fino; // the update's, the cash-basis update's and the prints' last day
    QStringList m_copiate;
    QStringList m_parole;
    Risponditore m_risposte;
};

// What a reader that counts the row whole leaves: the undamaged company's words, print and tables;
// the damaged cell as the undamaged run leaves it where that run writes it, else as it was.
void Intero(const Esito &e, const Esito &atteso)
{
    EXPECT_EQ(e.parole.join(QStringLiteral("\n|")), atteso.parole.join(QStringLiteral("\n|")));
    EXPECT_EQ(e.completo, atteso.completo);
    EXPECT_EQ(Differenze(e.stampa, atteso.stampa), QString());
    EXPECT_EQ(Differenze(e.foto, atteso.foto), QString());
    EXPECT_EQ(e.cella, atteso.cella != atteso.cellaPrima ? atteso.cella : e.cellaPrima);
}

// Whether a reader named the damaged value, quoted as stored.
bool Nominato(const Esito &e, const QString &valore)
{
    const QString detto = e.parole.join(u'\n');
    return detto.contains(u'\'' + valore + u'\'') || detto.contains(u'"' + valore + u'"');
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
    Corsa corsa(std::get<1>(GetParam()), c);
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
        const bool letto =
            ElencoIndicatori::Leggi(ElencoIndicatori::Di(c.tabella, c.colonna), valore) == sano;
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
            const QString detto = e.parole.join(u'\n');
            EXPECT_TRUE(detto.contains(QString::fromUtf8(c.chiave)) ||
                        (c.altraChiave && detto.contains(QString::fromUtf8(c.altraChiave))))
                << detto.toStdString();
            EXPECT_EQ(e.cella, valore);
            if (l == Lettore::Prova) {
                EXPECT_EQ(Differenze(e.foto, prima, QStringLiteral("IvaDichPeriod")), QString());
            } else if (l == Lettore::Cassa && c.registrazione) {
                // Each registration of the cash-basis pass is a transaction of its own: the one named is
                // left as it was, the others go on.
                EXPECT_FALSE(e.completo);
                EXPECT_EQ(corsa.Registrazione(c.registrazione), registrazione);
                EXPECT_EQ(e.stampa, QString());
            } else {
                EXPECT_FALSE(e.completo);
                EXPECT_EQ(Differenze(e.foto, prima), QString());
                EXPECT_EQ(e.stampa, QString());
            }
        }
    }
}

namespace
{

std::vector<std::tuple<size_t, Motore>> Casi()
{
    std::vector<std::tuple<size_t, Motore>> casi;
    for (size_t i = 0; i < Campi().size(); ++i)
        for (Motore m : {Motore::SQLite, Motore::PostgreSQL})
            casi.emplace_back(i, m);
    return casi;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Tabella, IndicatoriNeiLettori, ::testing::ValuesIn(Casi()), [](const auto &info) {
    return NomeCampo(Campi().at(std::get<0>(info.param))) +
           (std::get<1>(info.param) == Motore::PostgreSQL ? "PostgreSQL" : "");
});
