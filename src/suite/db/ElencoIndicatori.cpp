/*
 * A constant table gives, for each indicator column, the values it accepts and what a blank stands
 * for, and the functions work from its rows. A caller gets a row through Elenco, Trova or Di and
 * passes it to Leggi with a stored value; when nothing comes back, NonPrevisto words the refusal
 * from the same row. The SQL conditions are built from the same row, so a change to its values
 * reaches both the reading in memory and the queries. Two further functions combine two columns of
 * Causali into one rule, once as SQL and once in memory.
 */
#include "ElencoIndicatori.h"

#include "ColonnaDellElenco.h"
#include "DbDialetto.h"
#include "UtilComuni.h"

#include <QtGlobal>

namespace ElencoIndicatori
{

namespace
{

using enum Regola;

// clang-format off
constexpr Colonna Colonne[] = {
    // MovPnTes
    {"MovPnTes", "StatoIva", nullptr, Chiusa, "A T E S", "",
     "the registration's VAT state: none (Null, blank) not VAT-updated, A updated, T counted by a cash-basis"
     " simulation, E on a final register print now, S printed on the final register",
     "StatoIva::NonAggiornata and NonAggiornataSql, DestinazioneIva (names it), AggioIva (selects and marks),"
     " CensimentoIva, LettureNonAggiornati, MotoreCassaFatture, MotoreCassaPagamenti, MotoreCassaRicerca,"
     " MotoreCassaGiroconto, IvaPerCassaDate, IvaPerCassaGemelle, RegIva (selection, marking, DocumentiFuori),"
     " ControlloSequenza, StampaRegistroIva, mainStLumbraMargine, IndiciDitta (index MovPnTes_StatoIvaVuoto)"},
    {"MovPnTes", "StatoGio", nullptr, Chiusa, "E S", "",
     "the registration's journal state: none (Null, blank) to print, E on a final journal print now, S printed",
     "FiltroGiornale (InStato, InStati, StatoIgnoto), GioBolla (marking; StatiIgnoti names it), RecuperoGioBolla,"
     " StGioBolla, MotoreCassaGiroconto (writes S)"},
    {"MovPnTes", "IvaPerCassa", nullptr, Chiusa, "S N", "N",
     "S a registration under the cash-basis scheme, N (Null, blank) ordinary",
     "RigaSelIva and DestinazioneIva (names it), CensimentoIva, MotoreCassaFatture, MotoreCassaPagamenti,"
     " MotoreCassaRicerca, MotoreCassaScaduti, IvaPerCassaDate, IvaPerCassaGemelle, LettureNonAggiornati,"
     " ElaborazioneChiuIva, RegIva::IndicatoriIgnoti (names it), StRegIva, MotoreSitCassa"},
    {"MovPnTes", "RifAnniPrec", nullptr, Chiusa, "S N", "N",
     "S the document refers to earlier years (the customer and supplier totals' columns of earlier years),"
     " N (Null, blank) not",
     "RigaSelIva and DestinazioneIva (names it), TotPdcProgIva"},
    {"MovPnTes", "InValuta", nullptr, Chiusa, "S N", "N",
     "S amounts in a foreign currency, N (Null, blank) not",
     "none: MotoreCassaGiroconto writes N on its giro entries"},
    // MovPnDett
    {"MovPnDett", "TipoPartita", nullptr, Chiusa, "1 2 3", "",
     "the kind of the line's account (PianoConti.Tipo): 1 general, 2 supplier, 3 customer; none (Null,"
     " blank) no kind. The readers join the account by it: any other kind would leave the line without"
     " its account, and is named",
     "FiltroGiornale (TipoContoIgnoto, StessoTipoConto) for GioBolla (RigheIgnote names it) and StGioBolla,"
     " ProgressiviIva (the account of a registration whose VAT line has none; names it), MotoreCassaGiroconto (writes"
     " the giro's lines), ValoriIgnotiCassa::TipoConto for EleIvaPerCassaSql and SqlStaIvaCassa (names it),"
     " StRegIva off ordinary accounting (the counter-entry's account; RegIva::IndicatoriIgnoti names it)"},
    {"MovPnDett", "TipoCPartita", nullptr, Chiusa, "1 2 3", "",
     "the kind of the line's counterpart account, as TipoPartita",
     "FiltroGiornale (TipoContoIgnoto) for GioBolla (RigheIgnote names it) and StGioBolla,"
     " MotoreCassaGiroconto (writes the giro's lines)"},
    {"MovPnDett", "DareAvere", nullptr, Chiusa, "D A", "",
     "the line's side: D debit, A credit; none (Null, blank) no side",
     "FiltroGiornale (Lato, LatoIgnoto) for GioBolla (balance check; RigheIgnote names it) and StGioBolla,"
     " MotoreCassa::LatoNonValido for MotoreCassaPagamenti and MotoreCassaDisagg (names it),"
     " MotoreCassaGiroconto, ValoriIgnotiCassa::Lato for EleIvaPerCassaSql and SqlStaIvaCassa (names it)"},
    {"MovPnDett", "StatoGio", nullptr, Chiusa, "S", "",
     "the line's journal state: none (Null, blank) to print, S printed",
     "GioBolla (marking), MotoreCassaGiroconto (writes S)"},
    {"MovPnDett", "IvaPerCassa", nullptr, Chiusa, "S N", "N",
     "S a collection or payment line of a cash-basis invoice, N (Null, blank) not",
     "MotoreCassaPagamenti, MotoreCassaDisagg, IvaPerCassaDate, CensimentoIva (names it)"},
    // MovPnIva
    {"MovPnIva", "TipoPartita", nullptr, Chiusa, "1 2 3", "",
     "the kind of the VAT line's account, as MovPnDett.TipoPartita; the update files the customer and"
     " supplier totals under it (PdcProgIva.PartTipo)",
     "RigaSelIva and DestinazioneIva (names it), TotPdcProgIva and ProgressiviIva (PdcProgIva.PartTipo),"
     " StRegIva, RegIva::IndicatoriIgnoti (names it), StRegIvaMargine"},
    // Causali
    {"Causali", "TipoCausale", nullptr, Chiusa, "V A C CV VS AS IS PS I P G", "",
     "the causal's kind: V, A and C sales, purchases and receipts, CV receipts to spread by ventilation, VS"
     " and AS deferred chargeability, IS and PS their collections and payments, I and P collections and"
     " payments, G general entries; none (Null, blank) ordinary. Any other kind is named: read as an"
     " ordinary one it would take receipts to spread out of the ventilation and drop the customer and"
     " supplier totals",
     "RigaSelIva and DestinazioneIva (names it) for the update, the settlement's census and the cash-basis"
     " invoice pass, RegoleIvaProg, ProgressiviIva, FiltroRegistro, StampaRegistroIva, StRegIva,"
     " RegIva::IndicatoriIgnoti (names it), StRegIvaMargine, MotoreCassaPagamenti, frmContrMancaIva"},
    {"Causali", "SegnoPrinc", nullptr, Chiusa, "D A", "",
     "the side of the invoice on the customer's or supplier's account: D debit, A credit; none (Null,"
     " blank) no side",
     "RigaFattura, MotoreCassaTestata (copies it to the cash-basis header; TestataCassa::SegnoNonLeggibile"
     " names it), MotoreCassaRicerca, ControlloSequenza (names it)"},
    {"Causali", "NotaVar", nullptr, Chiusa, "S N", "N", "S a variation note, N (Null, blank) not",
     "RigaFattura, MotoreCassaFatture, MotoreCassaRicerca"},
    {"Causali", "FattDett", nullptr, Chiusa, "S N", "N",
     "S a detailed invoice (counted in the receipts), N (Null, blank) not",
     "RigaSelIva and DestinazioneIva (names it), FiltroRegistro, StampaRegistroIva,"
     " RegIva::IndicatoriIgnoti (names it), MotoreCassaRicerca"},
    {"Causali", "Trasportatori", nullptr, Chiusa, "S N", "N", "S a road haulier's invoice, N (Null, blank) not",
     "RigaSelIva and DestinazioneIva (names it), RegoleIvaProg"},
    {"Causali", "IntraCee", nullptr, Chiusa, "S N", "N", "S an intra-EU operation, N (Null, blank) not",
     "RigaSelIva and DestinazioneIva (names it; on a sales book a purchase's integration, its VAT period read as"
     " a purchase's), RegoleIvaProg, StRegIva, RegIva::IndicatoriIgnoti (names it)"},
    {"Causali", "RevCharge", nullptr, Chiusa, "S M N", "N",
     "S reverse charge, M as the VAT code says (TabIva.RevCharge), N (Null, blank) not",
     "RigaSelIva and DestinazioneIva (names it; as IntraCee), RegoleIvaProg"},
    {"Causali", "ImportNoCee", nullptr, Chiusa, "S N", "N",
     "S a self-invoiced import from outside the EU, N (Null, blank) not",
     "RigaSelIva and DestinazioneIva (names it), RegoleIvaProg"},
    {"Causali", "ImportAutRsm", nullptr, Chiusa, "S N", "N",
     "S a self-invoiced import from San Marino, N (Null, blank) not",
     "RigaSelIva and DestinazioneIva (names it), RegoleIvaProg"},
    {"Causali", "SplitPay", nullptr, Chiusa, "S N", "N", "S split payment, N (Null, blank) not",
     "RigaSelIva and DestinazioneIva (names it), RegoleIvaProg, StRegIva, RegIva::IndicatoriIgnoti (names it)"},
    {"Causali", "RegimeMargine", nullptr, Chiusa, "S N", "N",
     "S a margin-scheme causal of used goods, N (Null, blank) not",
     "RegIvaMargine, mainStLumbraMargine (names it), StRegIvaMargine, ControlloSequenza,"
     " RegIva::FuoriDalMargine, IndicatoriIgnoti and MargineIgnoto (name it)"},
    {"Causali", "AcqMarg", nullptr, Aperta, "A S", "",
     "a margin-scheme purchase's kind: A purchase, S accessory costs; any other value, none (Null, blank)"
     " included, transport. Open: the kind only heads the purchase's line and picks its subtotal in the"
     " purchases book's summary; the line, its value and the margin's figures are the same whatever it"
     " is. Every causal of no margin scheme holds one (the suite writes N)",
     "StRegIvaMargine, RegIva::IndicatoriIgnoti (names it)"},
    {"Causali", "MargNormExp", nullptr, Chiusa, "N E", "",
     "a margin-scheme causal's kind: N normal, E export; none (Null, blank) on a causal of no margin"
     " scheme. On a margin-scheme causal (RegimeMargine S) anything but N or E, none included, would count"
     " its lines in no margin total, and is named (SqlCausaleMargineIgnota, CausaMargineIgnota)",
     "mainStLumbraMargine (names it), StRegIvaMargine, RegIva::IndicatoriIgnoti and MargineIgnoto (name it)"},
    {"Causali", "RegInsoluto", nullptr, Chiusa, "S N", "N",
     "S the causal books an unpaid (returned) collection, N (Null, blank) not", "MotoreCassaPagamenti (names it)"},
    // TabIva
    {"TabIva", "TipoIva", nullptr, Numero, "0 1 2 3 4 5", "",
     "the code's kind: 0 taxable, 1 taxable with a non-deductible share, 2 exempt, 3 non-taxable, 4 not"
     " subject, 5 excluded; none (Null, blank) is summed by its rate as 0 and is in no rate section of a"
     " register",
     "DestinazioneIva::LeggiTipoIva for every reader: DestinazioneIva (names it), TotPdcProgIva,"
     " RigaProgressivo and the settlement's totals (stop on it), Art74Ter, StRegIva, RegIva::IndicatoriIgnoti"
     " (names it), StRegIvaMargine"},
    {"TabIva", "AggPlafond", nullptr, Chiusa, "S N", "N", "S the code draws on the plafond, N (Null, blank) not",
     "RigaSelIva and DestinazioneIva (names it), ProgressiviIva, CalcolaPlafond (stops on it)"},
    {"TabIva", "RevCharge", nullptr, Chiusa, "S N", "N",
     "S reverse charge for a causal that leaves it to the code, N (Null, blank) not",
     "RigaSelIva and DestinazioneIva (names it; as Causali.IntraCee, for its line), RegoleIvaProg"},
    {"TabIva", "AllegCF", nullptr, Chiusa, "S N", "S",
     "N the code's lines stay out of the customer and supplier list totals, S (Null, blank) in",
     "RigaSelIva and DestinazioneIva (names it), TotPdcProgIva"},
    {"TabIva", "ImpIvaNonEsp", nullptr, Chiusa, "S N", "N",
     "S taxable with VAT not shown (list total CFImpNonEsposto), N (Null, blank) not",
     "RigaSelIva and DestinazioneIva (names it), TotPdcProgIva"},
    {"TabIva", "FornImpSenzaSepDic", nullptr, Chiusa, "S N", "N",
     "S supplies without a separate declaration (their list total), N (Null, blank) not",
     "RigaSelIva and DestinazioneIva (names it), TotPdcProgIva"},
    {"TabIva", "EsclBollato", nullptr, Chiusa, "S N", "N",
     "S keeps the non-deductible note off the register, N (Null, blank) not",
     "StRegIva, RegIva::IndicatoriIgnoti (names it)"},
    {"TabIva", "CessIntraCee", nullptr, Chiusa, "S N", "N", "S an intra-EU supply of goods, N (Null, blank) not",
     "SommaRigaProgressivi (stops on it)"},
    {"TabIva", "ServCee", nullptr, Chiusa, "S N", "N", "S an EU service, N (Null, blank) not",
     "SommaRigaProgressivi (stops on it)"},
    {"TabIva", "OpAttPass", nullptr, Chiusa, "S A N", "N",
     "S or A counted among the active and passive operations of the periodic return, N (Null, blank) not",
     "SommaRigaProgressivi (stops on it)"},
    {"TabIva", "A74InterCee", nullptr, Chiusa, "S N", "N", "S an article 74-ter trip within the EU, N (Null, blank) not",
     "SommaRigaProgressivi (stops on it)"},
    {"TabIva", "A74InterFuoriCee", nullptr, Chiusa, "S N", "N",
     "S an article 74-ter trip outside the EU, N (Null, blank) not", "SommaRigaProgressivi (stops on it)"},
    {"TabIva", "A74InterMisti", nullptr, Chiusa, "S N", "N",
     "S an article 74-ter mixed trip, EU part, N (Null, blank) not", "SommaRigaProgressivi (stops on it)"},
    {"TabIva", "A74InterMistiNoCee", nullptr, Chiusa, "S N", "N",
     "S an article 74-ter mixed trip, part outside the EU, N (Null, blank) not",
     "SommaRigaProgressivi (stops on it)"},
    {"TabIva", "A74IvaArt74Ter", nullptr, Chiusa, "S N", "N",
     "S the code of the travel agencies' margin VAT, N (Null, blank) not", "Art74Ter (stops on it)"},
    // PianoConti
    {"PianoConti", "Tipo", nullptr, Chiusa, "1 2 3", "",
     "the account's kind: 1 general, 2 supplier, 3 customer; none (Null, blank) no kind. The readers"
     " join the account by it: any other kind would leave the lines without their account, and is named",
     "FiltroGiornale (TipoContoIgnoto) for GioBolla (RigheIgnote names it) and StGioBolla, ProgressiviIva"
     " (members of a joint holding; names it), StRegIva (the line's account and, off ordinary accounting, its"
     " counter-entry's) and StRegIvaMargine (join; RegIva::IndicatoriIgnoti names it),"
     " ValoriIgnotiCassa::TipoConto for EleIvaPerCassaSql and SqlStaIvaCassa (names it)"},
    {"PianoConti", "CliForFittizio", nullptr, Chiusa, "S N", "N",
     "S an account standing for many counterparts, N (Null, blank) not", "StRegIva, RegIva::IndicatoriIgnoti (names it)"},
    // Monete
    {"Monete", "Operatore", nullptr, Chiusa, "* /", "",
     "how the exchange rate applies: * multiplies, / divides; none (Null, blank) not given",
     "none decides by it: AziendaUtil::LeggiMoneta reads it with the currency"},
    {"Monete", "Cee", nullptr, Chiusa, "S N", "N", "S a currency of the EU, N (Null, blank) not",
     "none decides by it: AziendaUtil::LeggiMoneta reads it with the currency"},
    // TabEseCoge
    {"TabEseCoge", "TipoContabilita", nullptr, Aperta, "G S F", "",
     "the year's accounting: G ordinary, S simplified, F flat-rate; none (Null, blank) the year before's,"
     " else ordinary. Open: the readers ask only whether it is G (a register's layout and counter-entry"
     " column, the journal's warning that its print is not the legal one) or F (the VAT due reduced by"
     " the sales' recovery percentage); any other letter is other than ordinary and not flat-rate, which"
     " moves no amount and leaves nothing off a book",
     "StRegIva (names it before a final print), FrmStaGioBol (names it), CalcolaVendite (stops on it)"},
    // LibriIva
    {"LibriIva", "Trasportatori", nullptr, Chiusa, "S N", "N", "S a road hauliers' book, N (Null, blank) not",
     "RegIva::LeggiLibroIva (names it), FrmStaRegIva, frmStaRegIvaRecupero"},
    {"LibriIva", "RegimeMargine", nullptr, Chiusa, "S N", "N", "S a margin-scheme book, N (Null, blank) not",
     "FiltroRegistro, StampaRegistroIva, FrmStaRegIva (names it), RegIvaMargine, FrmRegIvaMargine,"
     " CalcolaTotaliTipoReg (stops on it), ControlloSequenza"},
    // IvaRiep
    {"IvaRiep", "TipoLiq", nullptr, Chiusa, "M T", "",
     "the activity's settlement kind: M monthly, T quarterly; none (Null, blank) is named",
     "DatiInizialiIva::LeggiTipoLiq for every reader: DestinazioneIva, LettureDatiIniziali, IvaPerCassaDate,"
     " mainStLumbraMargine, RegIva::TipoLiqIgnoto, StRegIva, ChiRiep, FrmChiRiep (each names it)"},
    {"IvaRiep", "Plafond", nullptr, Chiusa, "S N", "N", "S the activity keeps the plafond, N (Null, blank) not",
     "DestinazioneIva (names it) and ProgressiviIva, LettureDatiIniziali (names it)"},
    {"IvaRiep", "Art74Ter", nullptr, Chiusa, "S N", "N",
     "S the activity settles under the travel agencies' scheme, N (Null, blank) not",
     "LettureDatiIniziali (names it), ChiRiep (names it where a period row holds no \"Riepilogativa\" closing)"},
    // PdcProgIva
    {"PdcProgIva", "PartTipo", nullptr, Chiusa, "1 2 3", "",
     "the kind of the row's account (part of its key), as MovPnIva.TipoPartita",
     "ProgressiviIva::AggiornaPdcProgIva writes new rows by the plain letter; TabellaProgressivi finds a"
     " row whose key the rule reads as the letter and names one it places nowhere, as"
     " ProgressiviIva::ControllaPdcProgIva does before the update writes"},
    {"PdcProgIva", "CliCoint", nullptr, Chiusa, "S N", "",
     "part of the row's key: N the account's own row, S the row of a joint holding",
     "ProgressiviIva::AggiornaPdcProgIva writes new rows by the plain letter; TabellaProgressivi finds a"
     " row whose key the rule reads as the letter and names one it places nowhere, as"
     " ProgressiviIva::ControllaPdcProgIva does before the update writes"},
    // MovPnCassaTes
    {"MovPnCassaTes", "Saldato", "MovPnCassaTesApp", Chiusa, "S N", nullptr,
     "S settled (collected or paid in full, or made due at its one-year date), N open; the program writes"
     " one on every header, so Null and blanks are named",
     "TestataCassa (SaldatoNonLeggibile names it; SqlNonChiusa, SqlNonAperta, SqlLeggibile) for"
     " MotoreCassaTestata, MotoreCassaScaduti, IvaPerCassaDate (names it), IvaPerCassaGemelle,"
     " EleIvaPerCassaSql, SqlStaIvaCassa"},
    {"MovPnCassaTes", "SegnoPrinc", "MovPnCassaTesApp", Chiusa, "D A", nullptr,
     "the invoice's side on its account, copied from its causal: D debit, A credit; the engine writes"
     " one on every header, so Null and blanks are named",
     "TestataCassa (SegnoNonLeggibile names it, SegnoDi, SqlLeggibile) for MotoreCassaTestata,"
     " MotoreCassaRicerca, IvaPerCassaDate (names it), SqlStaIvaCassa"},
    {"MovPnCassaTes", "TipoReg", "MovPnCassaTesApp", Chiusa, "V A", nullptr,
     "the invoice's register kind, copied from its causal: V sales, A purchases; the engine writes one on"
     " every header, so Null and blanks are named",
     "TestataCassa (TipoRegNonLeggibile names it, TipoRegDi, SqlLeggibile, SqlAcquisti, SqlTipoReg) for"
     " MotoreCassaIncDet and MotoreCassaRiparto (the progressives' key), MotoreCassaSaldo, MotoreCassaGiroconto,"
     " MotoreCassaScaduti, IvaPerCassaDate (names it), EleIvaPerCassaSql and SqlStaIvaCassa (the book)"},
    // MovPnCassaIncassi
    {"MovPnCassaIncassi", "DareAvere", "MovPnCassaIncassiApp", Chiusa, "D A", "",
     "the collection's or payment's side, copied from its journal line: D debit, A credit; none (Null,"
     " blank) no side",
     "MotoreCassa::TotaleIncassato (names it), MotoreCassaRicerca, EleIvaPerCassaSql (names it)"},
    {"MovPnCassaIncassi", "IncNotaVar", "MovPnCassaIncassiApp", Chiusa, "S N", "N",
     "S a collection or payment booked on a variation note, N (Null, blank) not",
     "MotoreCassaRicerca, MotoreCassaDisagg, MotoreCassaIncDet"},
    // MovPnCassaIncDet
    {"MovPnCassaIncDet", "PassatoAnno", "MovPnCassaIncDetApp", Chiusa, "S N", "N",
     "S the share made due at the invoice's one-year date, N (Null, blank) collected or paid within it",
     "MotoreCassaRicerca, MotoreCassaIncDet (CancIncDet names it)"},
    // IvaDichPeriodGen
    {"IvaDichPeriodGen", "LireEuro", nullptr, Chiusa, "L E", "",
     "the currency of the periodic return: L lire, E euro; none (Null, blank) the company's currency",
     "LettureChiuIva::LeggiDatiGenerali (names it)"},
    {"IvaDichPeriodGen", "FirmaDich", nullptr, Chiusa, "S N", "N", "a declaration mark, S or N (Null, blank)",
     "AggiornaDichPeriodica copies it, as stored, to the stored settlement"},
    {"IvaDichPeriodGen", "AnagrIncompl", nullptr, Chiusa, "S N", "N", "a declaration mark, S or N (Null, blank)",
     "AggiornaDichPeriodica copies it, as stored, to the stored settlement"},
    {"IvaDichPeriodGen", "FormErrato", nullptr, Chiusa, "S N", "N", "a declaration mark, S or N (Null, blank)",
     "AggiornaDichPeriodica copies it, as stored, to the stored settlement"},
    {"IvaDichPeriodGen", "RisNonConf", nullptr, Chiusa, "S N", "N", "a declaration mark, S or N (Null, blank)",
     "AggiornaDichPeriodica copies it, as stored, to the stored settlement"},
    {"IvaDichPeriodGen", "ProtIdenModErrato", nullptr, Chiusa, "S N", "N",
     "a declaration mark, S or N (Null, blank)", "AggiornaDichPeriodica copies it, as stored, to the stored settlement"},
    {"IvaDichPeriodGen", "DichNonCompil", nullptr, Chiusa, "S N", "N", "a declaration mark, S or N (Null, blank)",
     "AggiornaDichPeriodica copies it, as stored, to the stored settlement"},
    {"IvaDichPeriodGen", "DichNonFirm", nullptr, Chiusa, "S N", "N", "a declaration mark, S or N (Null, blank)",
     "AggiornaDichPeriodica copies it, as stored, to the stored settlement"},
    {"IvaDichPeriodGen", "DichModNonConf", nullptr, Chiusa, "S N", "N", "a declaration mark, S or N (Null, blank)",
     "AggiornaDichPeriodica copies it, as stored, to the stored settlement"},
    {"IvaDichPeriodGen", "DichSmarrita", nullptr, Chiusa, "S N", "N", "a declaration mark, S or N (Null, blank)",
     "AggiornaDichPeriodica copies it, as stored, to the stored settlement"},
    // IvaDichPeriod
    {"IvaDichPeriod", "IvaDichPerCamp2", nullptr, Chiusa, "S N", nullptr,
     "S the period's payment is left to the annual closing (its payment block stored empty: a quarterly"
     " activity's fourth quarter), N paid with the period; every store of a period's result writes one, so"
     " Null and blanks are named",
     "AggiornaDichPeriodica (writes it), SceltaVersamento (names it) for RigheRiportate (the annual closing's"
     " fourth quarter) and the settlement window's proposals, ChiRiep (names it, the"
     " quarterly activity's December), RistampaLiquidazione (names it in the row whose figures it reprints)"},
    {"IvaDichPeriod", "IvaDichPerCamp3", nullptr, Chiusa, "S N", "N",
     "S the credit of the year before was forced into the period (VP16), N (Null, blank) not",
     "ColonneIvaDichPeriod::LeggiFlag for RistampaLiquidazione, RigheRiportate and ChiRiep (FlagNonValido"
     " names it);"
     " AggiornaDichPeriodica writes it"},
    {"IvaDichPeriod", "IvaDichPerCamp6", nullptr, Chiusa, "S N", "N",
     "S extraordinary operations in the period, N (Null, blank) not",
     "ColonneIvaDichPeriod::LeggiFlag for RistampaLiquidazione and ChiRiep (FlagNonValido names it);"
     " AggiornaDichPeriodica writes it"},
    {"IvaDichPeriod", "IvaDichPerCamp7", nullptr, Chiusa, "1 2 3 4", "",
     "the method of the VAT advance, 1 to 4; none (Null, blank) no advance",
     "AggiornaDichPeriodica (writes it), RistampaLiquidazione and ChiRiep (each names it)"},
    {"IvaDichPeriod", "VersInEuro", nullptr, Chiusa, "S N", "N", "S the payment is in euro, N (Null, blank) in lire",
     "none: AggiornaDichPeriodica writes it"},
    {"IvaDichPeriod", "CreInEuro", nullptr, Chiusa, "S N", "N", "S the credit is in euro, N (Null, blank) in lire",
     "none: AggiornaDichPeriodica writes it"},
    {"IvaDichPeriod", "VersEccez", nullptr, Chiusa, "S N", "N", "a mark of the periodic return, S or N (Null, blank)",
     "none: AggiornaDichPeriodica writes N"},
    {"IvaDichPeriod", "SubFornit", nullptr, Chiusa, "S N", "N", "a mark of the periodic return, S or N (Null, blank)",
     "none: AggiornaDichPeriodica writes N"},
    {"IvaDichPeriod", "ContrLiqTrim", nullptr, Chiusa, "S N", "N", "a mark of the periodic return, S or N (Null, blank)",
     "none: AggiornaDichPeriodica writes N"},
    {"IvaDichPeriod", "AliqMedia", nullptr, Chiusa, "S N", "N", "a mark of the periodic return, S or N (Null, blank)",
     "none: AggiornaDichPeriodica writes N"},
    {"IvaDichPeriod", "OpNonImp", nullptr, Chiusa, "S N", "N", "a mark of the periodic return, S or N (Null, blank)",
     "none: AggiornaDichPeriodica writes N"},
    {"IvaDichPeriod", "VariazPeriodPrec", nullptr, Chiusa, "S N", "N", "a mark of the periodic return, S or N (Null, blank)",
     "none: AggiornaDichPeriodica writes N"},
    {"IvaDichPeriod", "DichIntegrativa", nullptr, Chiusa, "S N", "N", "a mark of the periodic return, S or N (Null, blank)",
     "none: AggiornaDichPeriodica writes N"},
    {"IvaDichPeriod", "DaTrasmettere", nullptr, Chiusa, "S N", "N",
     "S the row of a definitive run (to be filed), N (Null, blank) a trial's",
     "ColonneIvaDichPeriod::RigaDefinitiva (by LeggiFlag) for AggiornaDichPeriodica, Art74Ter and LettureChiusuraAnnuale: a"
     " value the reading places nowhere is taken as S, so that no trial writes over a row that may have"
     " been filed"},
    {"IvaDichPeriod", "ImpegnoTrasmContr", nullptr, Chiusa, "S N", "N", "a mark of the periodic return, S or N (Null, blank)",
     "none: AggiornaDichPeriodica writes N"},
    {"IvaDichPeriod", "ImpegnoTrasmTrasm", nullptr, Chiusa, "S N", "N", "a mark of the periodic return, S or N (Null, blank)",
     "none: AggiornaDichPeriodica writes N"},
    {"IvaDichPeriod", "FlagConferma", nullptr, Chiusa, "S N", "N", "a mark of the periodic return, S or N (Null, blank)",
     "none: AggiornaDichPeriodica writes N"},
    {"IvaDichPeriod", "VistoConformita", nullptr, Chiusa, "S N", "N", "a mark of the periodic return, S or N (Null, blank)",
     "none: AggiornaDichPeriodica writes N"},
    {"IvaDichPeriod", "Correttiva", nullptr, Chiusa, "S N", "N", "a mark of the periodic return, S or N (Null, blank)",
     "none: AggiornaDichPeriodica writes N"},
    {"IvaDichPeriod", "AcqBeniAmmort", nullptr, Chiusa, "S N", "N", "a mark of the periodic return, S or N (Null, blank)",
     "none: AggiornaDichPeriodica writes N"},
    {"IvaDichPeriod", "FirmaDich", nullptr, Chiusa, "S N", "N", "a declaration mark, S or N (Null, blank)",
     "none: AggiornaDichPeriodica copies it from IvaDichPeriodGen"},
    {"IvaDichPeriod", "AnagrIncompl", nullptr, Chiusa, "S N", "N", "a declaration mark, S or N (Null, blank)",
     "none: AggiornaDichPeriodica copies it from IvaDichPeriodGen"},
    {"IvaDichPeriod", "FormErrato", nullptr, Chiusa, "S N", "N", "a declaration mark, S or N (Null, blank)",
     "none: AggiornaDichPeriodica copies it from IvaDichPeriodGen"},
    {"IvaDichPeriod", "RisNonConf", nullptr, Chiusa, "S N", "N", "a declaration mark, S or N (Null, blank)",
     "none: AggiornaDichPeriodica copies it from IvaDichPeriodGen"},
    {"IvaDichPeriod", "ProtIdenModErrato", nullptr, Chiusa, "S N", "N", "a declaration mark, S or N (Null, blank)",
     "none: AggiornaDichPeriodica copies it from IvaDichPeriodGen"},
    {"IvaDichPeriod", "DichNonCompil", nullptr, Chiusa, "S N", "N", "a declaration mark, S or N (Null, blank)",
     "none: AggiornaDichPeriodica copies it from IvaDichPeriodGen"},
    {"IvaDichPeriod", "DichNonFirm", nullptr, Chiusa, "S N", "N", "a declaration mark, S or N (Null, blank)",
     "none: AggiornaDichPeriodica copies it from IvaDichPeriodGen"},
    {"IvaDichPeriod", "DichModNonConf", nullptr, Chiusa, "S N", "N", "a declaration mark, S or N (Null, blank)",
     "none: AggiornaDichPeriodica copies it from IvaDichPeriodGen"},
    {"IvaDichPeriod", "DichSmarrita", nullptr, Chiusa, "S N", "N", "a declaration mark, S or N (Null, blank)",
     "none: AggiornaDichPeriodica copies it from IvaDichPeriodGen"},
    // IvaDichPeriodRiep
    {"IvaDichPeriodRiep", "IvaDichPerCamp3", nullptr, Chiusa, "S N", "N",
     "S the credit of the year before was used in the summary's period, N (Null, blank) not",
     "ChiRiep (writes it, reads the previous row), StChiRiep (by ColonneIvaDichPeriod::LeggiFlag, names it)"},
    {"IvaDichPeriodRiep", "IvaDichPerCamp4", nullptr, Chiusa, "S N", "N",
     "S the first period after the mark, N (Null, blank) not", "ChiRiep (writes it), StChiRiep (by ColonneIvaDichPeriod::LeggiFlag, names it)"},
    {"IvaDichPeriodRiep", "IvaDichPerCamp6", nullptr, Chiusa, "S N", "N",
     "S extraordinary operations in the period, N (Null, blank) not", "none: ChiRiep writes it"},
    {"IvaDichPeriodRiep", "IvaDichPerCamp7", nullptr, Chiusa, "1 2 3 4", "",
     "the method of the VAT advance, 1 to 4; none (Null, blank) no advance", "none: ChiRiep writes it"},
};
// clang-format on

// Whether a value read by the rule is one of the blank-separated values: read for every row of a
// selection, without building a list.
bool TraIValori(const char *valori, QStringView letto)
{
    // The words are compared in place: for "S N" and N the first word is S, v steps over the
    // blank, and the second word matches. Whole words matter where one value begins another, as V
    // and VS do in Causali.TipoCausale. Case counts, so the caller brings the value in the list's
    // own spelling. The list needs single blanks: two in a row would make a word of no length,
    // which an empty value equals.
    for (const char *v = valori; *v;) {
        const char *fine = v;
        while (*fine && *fine != ' ')
            ++fine;
        if (letto == QLatin1String(v, fine - v))
            return true;
        // At a blank the next word starts one further on; at the terminator v stays on it, so the
        // outer loop ends without reading past the string.
        v = *fine ? fine + 1 : fine;
    }
    return false;
}

} // namespace

// Hands out a view of the constant array, with no copy, so pointers and references taken from it
// stay valid for the whole run. The array's order matters in one place: Di falls back on the first
// row.
std::span<const Colonna> Elenco()
{
    return Colonne;
}

// Serves names that are known only while running. A null result means that the list has no such
// column, and the caller has to test for it, since the functions below take the row by reference.
const Colonna *Trova(const QString &tabella, const QString &colonna)
{
    return TrovaColonnaDellElenco(Elenco(), tabella, colonna);
}

// The counterpart of Trova for names written in the code, where a missing row is a mistake and not
// a case to handle: the assertion stops a debug build on it. The reference points into the
// constant array, so it can be kept, as CausaMargineIgnota does.
const Colonna &Di(const char *tabella, const char *colonna)
{
    const Colonna *c = TrovaColonnaDellElenco(Elenco(), tabella, colonna);
    Q_ASSERT_X(c, "ElencoIndicatori::Di", "a column the list holds");
    // Without assertions a reference must still be returned, and it is the first row,
    // MovPnTes.StatoIva, with that column's values. The names passed must therefore match a row of
    // the list.
    return c ? *c : Colonne[0];
}

// Builds a new list in the order of the row: "1 2 3" gives three texts. That suits messages and
// SQL, which are put together once; the test made on row after row goes through TraIValori, which
// walks the same characters without allocating. A blank is not among the values: c.vuoto carries
// it, and a caller that accepts it adds it.
QStringList Valori(const Colonna &c)
{
    return QString::fromLatin1(c.valori).split(u' ', Qt::SkipEmptyParts);
}

// Callers must keep three outcomes apart. A letter or number is a value the column accepts; an
// empty text is a blank accepted as no value; nullopt is a value, or a blank, that the column has
// no place for. A blank gives N for Causali.IntraCee, the empty text for MovPnTes.StatoGio and
// nullopt for MovPnCassaTes.Saldato.
std::optional<QString> Leggi(const Colonna &c, const QString &valore)
{
    // A value written as the program writes it reads as itself: read for every row of a selection.
    if (c.regola == Regola::Chiusa && !valore.isEmpty() && TraIValori(c.valori, valore))
        return valore;
    // What arrives here is a blank, a value of a closed column not spelled as listed, or any value
    // of an open or numeric one. IndicatoreDi gives the form that the closed and numeric rules
    // compare, so those work on letto and not on the stored text.
    const QString letto = DbDialetto::IndicatoreDi(valore);
    if (letto.isEmpty()) {
        // c.vuoto says two things: a null pointer refuses the blank, and any other pointer gives
        // the value the blank stands for, which can itself be empty. TabIva.AllegCF turns a blank
        // into S where Causali.IntraCee turns it into N, so a reader must use the result and not
        // assume that a blank means no.
        if (!c.vuoto)
            return std::nullopt;
        return QString::fromLatin1(c.vuoto);
    }
    switch (c.regola) {
    case Regola::Chiusa:
        // The form read is returned, so the caller can compare it with the listed letters.
        // Anything else, such as X in an "S N" column, is refused and not taken for what a blank
        // means, which would turn an unknown mark into a plain N.
        if (TraIValori(c.valori, letto))
            return letto;
        return std::nullopt;
    case Regola::Aperta:
        // The list of an open column is not consulted: what can be read is returned, listed or
        // not, and the caller decides about the letters it knows. So a readable N is no error in
        // Causali.AcqMarg, whose list is "A S". The test looks at the value as stored, not at
        // letto, because it judges the characters that are in the row.
        if (DbDialetto::IndicatoreLeggibile(valore))
            return letto;
        return std::nullopt;
    case Regola::Numero: {
        // Digits only: a sign, a decimal point or an exponent makes no number.
        int numero = 0;
        for (const QChar ch : letto) {
            // The bound is tested before another digit is added: from at most 99 the next step
            // gives at most 999, and a digit after that is refused, so the int cannot overflow
            // however long the text is. Leading zeros use up nothing, since 0 stays 0: "0004"
            // passes and "1000" does not.
            if (ch < u'0' || ch > u'9' || numero > 99)
                return std::nullopt;
            numero = numero * 10 + (ch.unicode() - u'0');
        }
        // The number is written again in its shortest form and looked up as text: "02" becomes 2,
        // which "0 1 2 3 4 5" holds, while 6 gives nullopt. The caller gets one spelling for each
        // number, whatever zeros the row had.
        const QString cifre = QString::number(numero);
        if (TraIValori(c.valori, cifre))
            return cifre;
        return std::nullopt;
    }
    }
    // The three rules return inside the switch, so this is reached with a regola that is none of
    // them. A rule added to the enum without a case here would refuse its non-blank values.
    return std::nullopt;
}

// Words the refusal of a value that Leggi has turned down. It does not test the value again, so
// for an accepted one the message would be false. The text starts in lower case and has no full
// stop, so it can sit inside a longer sentence. riga, when given, follows the column's name and
// tells which row holds the value.
QString NonPrevisto(const Colonna &c, const QString &valore, const QString &riga)
{
    QStringList previsti;
    for (const QString &v : Valori(c))
        previsti << QLatin1Char('\'') + v + QLatin1Char('\'');
    // The wording follows c.vuoto, as Leggi does. Causali.IntraCee is listed as "'S', 'N' o
    // vuoto"; MovPnCassaTes.SegnoPrinc, which refuses a blank, as "'D' o 'A'". The quotes keep a
    // value apart from the Italian "o" that joins them.
    const QString elenco = c.vuoto ? previsti.join(QStringLiteral(", ")) + QStringLiteral(" o vuoto")
                                   : previsti.join(QStringLiteral(" o "));
    // One arg call fills the three places in a single pass, so a stored value that happens to hold
    // "%2" is not itself replaced by the table's name.
    QString testo =
        QStringLiteral("il valore '%1' di %2.%3")
            .arg(UtilComuni::ValoreVisibile(valore), QLatin1String(c.tabella), QLatin1String(c.colonna));
    if (!riga.isEmpty())
        testo += QLatin1Char(' ') + riga;
    // An open column is refused for a character that cannot be read, not for a letter outside its
    // list, so naming the listed values as the expected ones would mislead; elenco is left out.
    if (c.regola == Regola::Aperta)
        return testo + QStringLiteral(" non si legge: ha un carattere che nessun valore ha");
    // arg works on this last literal alone, before the texts are joined, so a percent sign already
    // in testo is left as it is.
    return testo + QStringLiteral(" non è uno di quelli previsti (%1)").arg(elenco);
}

// An empty result means that the side is D or A; otherwise the text is the reason. This is
// stricter than Leggi for a column such as MovPnDett.DareAvere, which accepts a blank: an amount
// with no side can be neither added nor subtracted, so here the blank is refused too. The text
// names neither column nor row, which the caller has to add where they are needed.
QString SegnoNonValido(const Colonna &c, const QString &valore)
{
    // The whole list is compared, order included, so the row passed must hold exactly "D A".
    Q_ASSERT_X(QLatin1String(c.valori) == QLatin1String("D A"), "ElencoIndicatori::SegnoNonValido",
               "not a side");
    const std::optional<QString> letto = Leggi(c, valore);
    // A successful read is not enough. For a blank in a column whose vuoto is "", letto holds an
    // empty text, and it is the comparison with the two letters that turns it down.
    if (letto && (*letto == u"D" || *letto == u"A"))
        return {};
    return QStringLiteral("il segno '%1' non è né 'D' né 'A'").arg(UtilComuni::ValoreVisibile(valore));
}

// The condition is meant for the rows where Leggi gives nullopt, so that a query can pick them out
// by itself. For a column that accepts a blank the list starts with the empty text: IntraCee gives
// '', S and N. For one that refuses it, such as MovPnCassaTes.TipoReg, the list is V and A, and
// blank rows are selected too. What counts is whether c.vuoto is null, not the value it holds.
// espressione names the column as the query knows it, alias included.
QString SqlNonPrevisto(const Colonna &c, const QString &espressione)
{
    // In an open column a readable letter outside the list is a good value, and this NOT would
    // select its row as an error.
    Q_ASSERT_X(c.regola == Regola::Chiusa, "ElencoIndicatori::SqlNonPrevisto",
               "a closed column: an open one is tested in its backend's form");
    // Null reads as '': never unknown, so NOT takes exactly the rows the test leaves.
    return QStringLiteral("NOT ") +
           DbDialetto::IndicatoreTra(espressione,
                                     (c.vuoto ? QStringList{QString()} : QStringList()) + Valori(c),
                                     DbDialetto::FormaIndicatore::RigaPerRiga);
}

// Serves callers that may hold either an open or a closed column. Only the open one's test depends
// on the backend; for a closed column motore has no effect and the text is the same as the other
// overload's.
QString SqlNonPrevisto(const Colonna &c, const QString &espressione, DbDialetto::Motore motore)
{
    // Leggi accepts spellings of a number that the list does not hold, "02" for 2, so a test
    // against the listed texts would not follow the same rule.
    Q_ASSERT_X(c.regola != Regola::Numero, "ElencoIndicatori::SqlNonPrevisto",
               "a column read by its letters");
    // As in Leggi, the list of an open column plays no part and the test is about values that
    // cannot be read. The parentheses keep it whole when the caller joins it to others with AND or
    // puts NOT before it.
    if (c.regola == Regola::Aperta)
        return QLatin1Char('(') + DbDialetto::IndicatoreIllegibile(motore, espressione) + QLatin1Char(')');
    return SqlNonPrevisto(c, espressione);
}

// Selects causals whose margin-scheme marks cannot be used: RegimeMargine is none of S, N and
// blank, or it is S and MargNormExp is neither N nor E. CausaMargineIgnota applies the same rule
// to one row and gives the reason, so a change to either has to be made in both, or the query and
// the message would disagree. causali is the table's name or alias in the query: with "c" the
// columns are c.RegimeMargine and c.MargNormExp.
QString SqlCausaleMargineIgnota(const QString &causali)
{
    const QString regime = causali + QStringLiteral(".RegimeMargine");
    // The rule is not a plain OR of two column tests. On a causal outside the margin scheme the
    // kind is not looked at, so an odd MargNormExp there selects nothing. Under S the kind's list
    // is N and E without the empty text, although the column by itself accepts a blank;
    // SqlNonPrevisto would let that blank pass, so it does not serve for the second half. The
    // outer parentheses let the caller join the whole with AND.
    return QStringLiteral("(") + SqlNonPrevisto(Di("Causali", "RegimeMargine"), regime) +
           QStringLiteral(" OR (") +
           DbDialetto::IndicatoreTra(regime, {QStringLiteral("S")},
                                     DbDialetto::FormaIndicatore::RigaPerRiga) +
           QStringLiteral(" AND ") +
           DbDialetto::IndicatoreFuori(causali + QStringLiteral(".MargNormExp"),
                                       {QStringLiteral("N"), QStringLiteral("E")},
                                       DbDialetto::FormaIndicatore::RigaPerRiga) +
           QStringLiteral("))");
}

// Returns no cause or one; an empty list means that the causal can be used. Taking RegimeMargine
// and MargNormExp as pairs, with X for an unlisted value: (blank, X) and (N, X) pass, since the
// kind counts only under the scheme; (S, E) passes; (S, blank) and (S, X) are refused for the
// kind; (X, N) is refused for the regime. riga goes into both messages to say which causal is
// meant.
QStringList CausaMargineIgnota(const QString &regimeMargine, const QString &margNormExp, const QString &riga)
{
    // Both rows are looked up on the first call and kept. The references point into the constant
    // array, so they do not go stale, and calls made for row after row repeat no search.
    static const Colonna &regime = Di("Causali", "RegimeMargine");
    static const Colonna &tipo = Di("Causali", "MargNormExp");
    const std::optional<QString> margine = Leggi(regime, regimeMargine);
    // When the regime cannot be read, there is no telling whether the kind matters, so the kind is
    // not judged and the message speaks of the regime alone.
    if (!margine)
        return {NonPrevisto(regime, regimeMargine, riga)};
    // A blank regime has already become N through the column's vuoto, so this one comparison
    // covers both ways of being outside the scheme.
    if (*margine != u"S")
        return {};
    // MargNormExp has "" as its vuoto, so for a blank Leggi returns an empty text and not nullopt:
    // right for a causal outside the scheme, wrong for one inside it. The two letters are
    // therefore compared here, and the message is written out because NonPrevisto would name a
    // blank among the expected values.
    const std::optional<QString> letto = Leggi(tipo, margNormExp);
    if (letto && (*letto == u"N" || *letto == u"E"))
        return {};
    // A margin-scheme causal's kind: none is no kind either, since the lines would count nowhere.
    return {QStringLiteral("il valore '%1' di %2.%3 %4, causale del regime del margine, non è né 'N'"
                           " (normale) né 'E' (esportazione)")
                .arg(UtilComuni::ValoreVisibile(margNormExp), QLatin1String(tipo.tabella),
                     QLatin1String(tipo.colonna), riga)};
}

} // namespace ElencoIndicatori
