/*
 * Fills a company database with a year of invented bookkeeping: code tables, accounts and parties,
 * then journal registrations with their VAT lines. Genera runs these three stages in one
 * transaction and in that order, because the registrations draw on the party lists filled before
 * them. For each registration Scegli picks the kind, Prepara builds it in memory through helpers
 * such as Vendita and Acquisto, and Scrivi checks that it balances before handing it to the table
 * writers. Open invoices are remembered between registrations, so later notes and collections
 * refer to real earlier documents. CreaFileSqlite and CaricaOdbc supply the connection.
 */
#include "GeneraDemo.h"

#include "InserimentoMultiplo.h"
#include "ParametriDemo.h"
#include "SchemaDb.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace
{

using Conto = GeneraDemo::Conto;

// General accounts (kind "1"); customers are kind "3", suppliers kind "2".
const Conto Cassa{"1", "10", "01", "0001"};
const Conto Banca{"1", "10", "02", "0001"};
const Conto IvaVendite{"1", "25", "01", "0001"};
const Conto IvaAcquisti{"1", "25", "01", "0002"};
const Conto IvaSplit{"1", "25", "01", "0003"};
const Conto IvaCassaClienti{"1", "25", "01", "0004"};
const Conto IvaCassaFornitori{"1", "25", "01", "0005"};
const Conto MerciVendite{"1", "60", "01", "0001"};
const Conto RicaviServizi{"1", "60", "01", "0002"};
const Conto Corrispettivi{"1", "60", "01", "0003"};
const Conto VenditeUsato{"1", "60", "01", "0004"};
const Conto RicaviPacchetti{"1", "60", "01", "0005"};
const Conto RimborsiBolli{"1", "60", "01", "0006"};
const Conto MerciAcquisti{"1", "70", "01", "0001"};
const Conto Servizi{"1", "70", "01", "0002"};
const Conto SpeseAuto{"1", "70", "01", "0003"};
const Conto AcquistiUsato{"1", "70", "01", "0004"};
const Conto Lavorazioni{"1", "70", "01", "0005"};
const Conto SpeseBancarie{"1", "70", "01", "0006"};
const Conto ClientiDiversi{"3", "11", "01", "9999"};
const Conto PrivatiDiversi{"2", "30", "01", "9999"};

// Pairs an account with its description. An account that registrations post to must be listed in
// the table below, or be written separately as the two collective party accounts are, because
// ScriviAnagrafiche creates rows in PianoConti only from those sources and from the drawn parties.
struct ContoGenerale {
    Conto conto;
    const char *descrizione;
};
const ContoGenerale ContiGenerali[] = {
    {Cassa, "Cassa contanti"},
    {Banca, "Banca c/c ordinario"},
    {IvaVendite, "Erario c/IVA vendite"},
    {IvaAcquisti, "Erario c/IVA acquisti"},
    {IvaSplit, "Erario c/IVA split payment"},
    {IvaCassaClienti, "IVA vendite ad esigibilità differita (IVA per cassa)"},
    {IvaCassaFornitori, "IVA acquisti ad esigibilità differita (IVA per cassa)"},
    {{"1", "25", "01", "0006"}, "Erario c/liquidazione IVA"},
    {MerciVendite, "Merci c/vendite"},
    {RicaviServizi, "Ricavi per prestazioni di servizi"},
    {Corrispettivi, "Corrispettivi"},
    {VenditeUsato, "Vendite beni usati (regime del margine)"},
    {RicaviPacchetti, "Ricavi pacchetti turistici"},
    {RimborsiBolli, "Rimborsi spese di bollo"},
    {MerciAcquisti, "Merci c/acquisti"},
    {Servizi, "Servizi e consulenze"},
    {SpeseAuto, "Spese autovetture"},
    {AcquistiUsato, "Acquisti beni usati (regime del margine)"},
    {Lavorazioni, "Lavorazioni di terzi"},
    {SpeseBancarie, "Spese e commissioni bancarie"},
};

// A row of TabIva as literals. Rates and shares here are plain percentages (22, 60), while the
// registration helpers take rates in hundredths of a percent (2200). The rate of a code is
// therefore stated twice, here and where Prepara draws the code, and both places must be changed
// together. An empty codVentSpec is stored as NULL.
struct CodiceIva {
    const char *iva, *descrizione, *breve;
    double aliquota;
    const char *tipoIva;
    double percNonDetr, ivaMargine;
    const char *aggPlafond, *codVentSpec, *revCharge, *allegCF, *cessIntraCee, *servCee, *opAttPass,
        *a74InterCee, *a74IvaArt74Ter;
};
// TipoIva: "0" taxable, "1" taxable with a non-deductible share, "2" exempt, "3" non-taxable,
// "4" not subject (margin scheme), "5" excluded from the return.
// OpAttPass "S": the code's operations count among the active and passive operations of the
// periodic return (VP1, VP2), as its instructions ask of non-taxable, exempt, seller-side
// reverse-charge and not territorial (art. 7 to 7-septies, invoiced under art. 21 c.6-bis)
// operations; excluded ones (art. 15, art. 2 to 5) stay out. The margin scheme and the receipts to
// be spread count through their own figures, not through their codes. Only exempt-type codes read
// it.
const CodiceIva CodiciIva[] = {
    {"22", "Aliquota ordinaria 22%", "22%", 22, "0", 0, 0, "N", "", "N", "S", "N", "N", "N", "N", "N"},
    {"10", "Aliquota ridotta 10%", "10%", 10, "0", 0, 0, "N", "", "N", "S", "N", "N", "N", "N", "N"},
    {"5", "Aliquota ridotta 5%", "5%", 5, "0", 0, 0, "N", "", "N", "S", "N", "N", "N", "N", "N"},
    {"4", "Aliquota minima 4%", "4%", 4, "0", 0, 0, "N", "", "N", "S", "N", "N", "N", "N", "N"},
    {"4V", "4% acquisti ventilati al 10%", "4% vent.10", 4, "0", 0, 0, "N", "10", "N", "S", "N", "N", "N",
     "N", "N"},
    {"22I", "22% indetraibile 60% art.19-bis1 DPR 633/72", "22% ind.60", 22, "1", 60, 0, "N", "", "N", "S",
     "N", "N", "N", "N", "N"},
    {"E10", "Esente art.10 DPR 633/72", "Es.art.10", 0, "2", 0, 0, "N", "", "N", "S", "N", "N", "S", "N",
     "N"},
    {"N8C", "Non imponibile art.8 c.1 lett.c DPR 633/72 (plafond)", "N.I.art.8c", 0, "3", 0, 0, "S", "", "N",
     "S", "N", "N", "S", "N", "N"},
    {"N41", "Non imponibile art.41 DL 331/93 cessioni UE", "N.I.art.41", 0, "3", 0, 0, "N", "", "N", "N", "S",
     "N", "S", "N", "N"},
    {"N6C", "Inversione contabile art.17 c.6 DPR 633/72 (cedente)", "Inv.cont.17", 0, "3", 0, 0, "N", "", "S",
     "S", "N", "N", "S", "N", "N"},
    {"N7T", "Non soggetta art.7-ter DPR 633/72 (committente UE)", "N.S.art.7ter", 0, "4", 0, 0, "N", "", "N",
     "N", "N", "N", "S", "N", "N"},
    {"RC22", "Reverse charge art.17 c.6 DPR 633/72 22%", "Rev.ch.22", 22, "0", 0, 0, "N", "", "S", "S", "N",
     "N", "N", "N", "N"},
    {"SP22", "Split payment art.17-ter DPR 633/72 22%", "Split 22%", 22, "0", 0, 0, "N", "", "N", "S", "N",
     "N", "N", "N", "N"},
    {"UE22", "Acquisti intracomunitari art.38 DL 331/93 22%", "Intra 22%", 22, "0", 0, 0, "N", "", "N", "N",
     "N", "N", "N", "N", "N"},
    {"M22", "Regime del margine beni usati art.36 DL 41/95", "Margine", 0, "4", 0, 22, "N", "", "N", "N", "N",
     "N", "N", "N", "N"},
    {"74T", "Agenzie di viaggio art.74-ter DPR 633/72", "Art.74-ter", 0, "2", 0, 0, "N", "", "N", "N", "N",
     "N", "S", "S", "N"},
    // The VAT on the travel agencies' margin, at the ordinary rate (art. 74-ter and 16 DPR 633/72).
    {"22T", "Iva 22% sul margine agenzie di viaggio art.74-ter", "22% 74-ter", 22, "0", 0, 0, "N", "", "N",
     "N", "N", "N", "N", "N", "S"},
    {"VEN", "Corrispettivi da ventilare", "Da ventil.", 0, "5", 0, 0, "N", "", "N", "N", "N", "N", "N", "N",
     "N"},
    {"ESC", "Escluso art.15 DPR 633/72", "Escl.art.15", 0, "5", 0, 0, "N", "", "N", "N", "N", "N", "N", "N",
     "N"},
};

// A row of Causali as literals. A null tipoReg and an empty margNormExp both reach the database as
// NULL, the first through T and the second through a test in ScriviTabelle. The code is also
// written out as text in Prepara and its helpers, so a causal renamed here must be renamed there
// as well.
struct Causale {
    const char *causale, *descrizione, *tipoReg, *tipoCausale, *segnoPrinc, *notaVar;
    const char *intraCee, *revCharge, *splitPay, *regimeMargine, *acqMarg, *margNormExp;
};
// TipoCausale: "V" sales, "A" purchases, "C" receipts, "CV" receipts to be spread by ventilation,
// "VS"/"AS" deferred chargeability, "IS"/"PS" their collections and payments, "I"/"P"
// collections and payments, "G" general entries. A register-less causal has TipoReg Null.
const Causale Causali[] = {
    {"FV", "Fattura di vendita", "V", "V", "D", "N", "N", "N", "N", "N", "N", ""},
    {"NCV", "Nota di credito a cliente", "V", "V", "A", "S", "N", "N", "N", "N", "N", ""},
    {"FSP", "Fattura di vendita split payment", "V", "V", "D", "N", "N", "N", "S", "N", "N", ""},
    // An intra-EU supply is an ordinary sale (its code says so); the causals flagged intra-EU or
    // reverse charge in the sales register are the integrations of the purchases, whose VAT is due
    // and which are no active operations.
    {"VIC", "Cessione intracomunitaria", "V", "V", "D", "N", "N", "N", "N", "N", "N", ""},
    {"VIN", "Integrazione acquisto intracomunitario", "V", "V", "D", "N", "S", "N", "N", "N", "N", ""},
    {"VRC", "Integrazione acquisto in reverse charge", "V", "V", "D", "N", "N", "S", "N", "N", "N", ""},
    {"FVD", "Fattura di vendita a esigibilità differita", "V", "VS", "D", "N", "N", "N", "N", "N", "N", ""},
    {"VMU", "Vendita beni usati regime del margine", "V", "V", "D", "N", "N", "N", "N", "S", "N", "N"},
    {"FA", "Fattura di acquisto", "A", "A", "A", "N", "N", "N", "N", "N", "N", ""},
    {"NCA", "Nota di credito da fornitore", "A", "A", "D", "S", "N", "N", "N", "N", "N", ""},
    {"AIC", "Acquisto intracomunitario", "A", "A", "A", "N", "S", "N", "N", "N", "N", ""},
    {"ARC", "Acquisto in reverse charge", "A", "A", "A", "N", "N", "S", "N", "N", "N", ""},
    {"FAD", "Fattura di acquisto a esigibilità differita", "A", "AS", "A", "N", "N", "N", "N", "N", "N", ""},
    {"AMU", "Acquisto beni usati regime del margine", "A", "A", "A", "N", "N", "N", "N", "S", "A", "N"},
    {"COR", "Corrispettivi giornalieri", "C", "C", "D", "N", "N", "N", "N", "N", "N", ""},
    {"CVE", "Corrispettivi da ventilare", "C", "CV", "D", "N", "N", "N", "N", "N", "N", ""},
    {"INC", "Incasso da cliente", nullptr, "I", "A", "N", "N", "N", "N", "N", "N", ""},
    {"PAG", "Pagamento a fornitore", nullptr, "P", "D", "N", "N", "N", "N", "N", "N", ""},
    {"IND", "Incasso fattura a esigibilità differita", nullptr, "IS", "A", "N", "N", "N", "N", "N", "N", ""},
    {"PAD", "Pagamento fattura a esigibilità differita", nullptr, "PS", "D", "N", "N", "N", "N", "N", "N",
     ""},
    {"GIV", "Giroconto IVA per cassa", nullptr, "G", "D", "N", "N", "N", "N", "N", "N", ""},
    {"SPB", "Spese bancarie", nullptr, "G", "D", "N", "N", "N", "N", "N", "N", ""},
};

// A VAT book, identified by register kind and prefix. Each pair passed to Protocollo needs its row
// here: for instance kind V with prefix VI for the integrations, or kind A with prefix A2 for the
// purchases of the second activity. The row also decides which activity the registrations of that
// book belong to.
struct Libro {
    const char *tipoReg, *pref, *attivita, *intestazione, *regimeMargine;
};
const Libro Libri[] = {
    {"V", "V", "01", "Registro delle fatture emesse", "N"},
    {"V", "VI", "01", "Registro integrazioni acquisti UE e reverse charge", "N"},
    {"A", "A", "01", "Registro degli acquisti", "N"},
    {"C", "C", "01", "Registro dei corrispettivi", "N"},
    // The margin of a used-goods sales book counts the purchases registered under its own prefix:
    // the used-goods sales and purchases share one.
    {"V", "BU", "01", "Registro vendite beni usati", "S"},
    {"A", "BU", "01", "Registro acquisti beni usati", "S"},
    {"V", "V2", "02", "Registro fatture emesse servizi", "N"},
    {"A", "A2", "02", "Registro acquisti servizi", "N"},
};

// A town with the data that must agree within one address: postcode, province and the three-digit
// office code. PartitaIva builds the office code into the VAT number, so a drawn party's number
// matches its town.
struct Comune {
    const char *localita, *cap, *pr, *ufficio;
};
const Comune Comuni[] = {
    {"Bologna", "40121", "BO", "037"}, {"Modena", "41121", "MO", "036"},  {"Parma", "43121", "PR", "034"},
    {"Ferrara", "44121", "FE", "038"}, {"Ravenna", "48121", "RA", "039"}, {"Rimini", "47921", "RN", "099"},
    {"Milano", "20121", "MI", "015"},  {"Verona", "37121", "VR", "023"},  {"Padova", "35121", "PD", "028"},
    {"Firenze", "50123", "FI", "048"}, {"Prato", "59100", "PO", "100"},   {"Torino", "10121", "TO", "001"},
    {"Genova", "16121", "GE", "010"},  {"Roma", "00184", "RM", "058"},    {"Ancona", "60121", "AN", "042"},
    {"Perugia", "06121", "PG", "054"}, {"Pescara", "65121", "PE", "068"}, {"Bari", "70121", "BA", "072"},
    {"Napoli", "80133", "NA", "063"},  {"Trento", "38122", "TN", "022"},
};
const char *const Cognomi[] = {"Rossi",    "Bianchi",  "Ferrari", "Esposito", "Romano",   "Colombo",
                               "Ricci",    "Marino",   "Greco",   "Bruno",    "Gallo",    "Conti",
                               "Costa",    "Giordano", "Mancini", "Rizzo",    "Lombardi", "Moretti",
                               "Barbieri", "Fontana",  "Santoro", "Mariani",  "Rinaldi",  "Caruso",
                               "Ferrara",  "Galli",    "Martini", "Leone"};
const char *const Nomi[] = {"Marco", "Giulia", "Luca", "Francesca", "Andrea", "Chiara",  "Paolo",
                            "Elena", "Matteo", "Sara", "Davide",    "Laura",  "Stefano", "Anna"};
const char *const Settori[] = {"Arredamenti", "Legnami",    "Tessuti",     "Illuminazione", "Restauri",
                               "Trasporti",   "Consulting", "Informatica", "Vetrerie",      "Tappezzerie",
                               "Ceramiche",   "Edilizia",   "Forniture",   "Commerciale",   "Servizi"};
const char *const Forme[] = {"S.r.l.", "S.p.A.", "S.n.c.", "S.a.s.", "S.r.l.s."};
const char *const Vie[] = {"Via Roma",   "Via Garibaldi", "Via Mazzini",        "Corso Italia",
                           "Via Dante",  "Viale Europa",  "Via Verdi",          "Piazza della Repubblica",
                           "Via Cavour", "Via Matteotti", "Via dell'Industria", "Via dei Mille"};
const char *const Beni[][2] = {{"BU001", "Cassettone in noce"},  {"BU002", "Credenza in ciliegio"},
                               {"BU003", "Specchiera dorata"},   {"BU004", "Tavolo allungabile"},
                               {"BU005", "Poltrona in velluto"}, {"BU006", "Lampadario in vetro"}};

// A foreign party written out in full, since the Italian VAT number rule does not apply to it. The
// code in stato has to be one of those in Stati, whose rows fill the country table.
struct Estero {
    const char *descrizione, *indirizzo, *cap, *localita, *stato, *partIva;
};
const Estero ClientiUe[] = {
    {"Müller Möbelhaus GmbH", "Leopoldstraße 12", "80802", "München", "DE", "811234567"},
    {"Atelier Dupont SARL", "12 rue de la République", "69002", "Lyon", "FR", "FR45512345678"},
    {"Wohnraum Hofer KG", "Maria-Theresien-Straße 8", "6020", "Innsbruck", "AT", "U12345678"},
};
const Estero FornitoriUe[] = {
    {"Holzwerk Steiner GmbH", "Industriestraße 4", "5020", "Salzburg", "AT", "U87654321"},
    {"Muebles García S.L.", "Calle Colón 21", "46004", "Valencia", "ES", "B12345678"},
};
// Country code, description and ISO code, in the order of the columns filled from them.
const char *const Stati[][3] = {{"IT", "Italia", "IT"},
                                {"DE", "Germania", "DE"},
                                {"FR", "Francia", "FR"},
                                {"AT", "Austria", "AT"},
                                {"ES", "Spagna", "ES"}};
const char *const Enti[] = {"Comune di Casalecchio di Reno", "Azienda USL di Bologna",
                            "Università degli Studi di Bologna"};

// Text for a bound value. Only a null string becomes a typed SQL NULL; an empty but non-null one
// stays an empty text. Callers that want NULL for an empty field therefore replace it with
// QString() first, as Scrivi does for the description and ScriviTabelle for the ventilation code.
QVariant T(const QString &s)
{
    return s.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(s);
}
// The literals are UTF-8, as the accented descriptions need; a null pointer becomes NULL, which is
// how a causal without a register is stored.
QVariant T(const char *s)
{
    return s ? QVariant(QString::fromUtf8(s)) : QVariant(QMetaType::fromType<QString>());
}
// An invalid date, such as a default QDate, is stored as NULL. D({}) in the rows below relies on
// this for dates not yet set.
QVariant D(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
}
// The flag is separate from the number because 0 is a legitimate value in some columns and must
// not be taken for a missing one.
QVariant I(int n, bool nullo = false)
{
    return nullo ? QVariant(QMetaType::fromType<int>()) : QVariant(n);
}
// Amounts are kept and summed as Valuta and turned into a double only here, at the moment of
// storing. M({}) stores zero, not NULL.
QVariant M(Valuta v)
{
    return QVariant(v.aDouble());
}

// Italian VAT number: seven digits, the office code and the check digit of the standard rule.
QString PartitaIva(int progressivo, const char *ufficio)
{
    // Padding to seven digits plus the three of the office code gives the ten digits the check
    // digit is computed on. A progressivo beyond seven digits would lengthen the number and spoil
    // it.
    QString base =
        QStringLiteral("%1%2").arg(progressivo, 7, 10, QLatin1Char('0')).arg(QLatin1String(ufficio));
    int somma = 0;
    // Counting from zero, digits at odd positions are doubled and reduced by 9 when they exceed 9.
    // With progressivo 1500 and office 037 the base is 0001500037: the 1 counts 2, the 5 counts 5,
    // the 3 counts 3 and the 7 counts 14 - 9 = 5, which makes 15.
    for (int i = 0; i < base.size(); ++i) {
        int cifra = base.at(i).digitValue();
        if (i % 2 == 1) {
            cifra *= 2;
            if (cifra > 9)
                cifra -= 9;
        }
        somma += cifra;
    }
    // The check digit brings the sum up to a multiple of ten: 15 gives 5, so the number is
    // 00015000375. The outer remainder turns the 10 of an already round sum into 0.
    return base + QString::number((10 - somma % 10) % 10);
}

// Picks one element of a fixed table with equal chance. The length is deduced from the array, so
// rows can be added to a table without touching its callers, though this changes what a given seed
// produces.
template <typename T, size_t N> const T &Uno(CasualeDemo &caso, const T (&elenco)[N])
{
    return elenco[caso.Intero(0, static_cast<qint64>(N) - 1)];
}

} // namespace

// The seed goes to the generator once, and every later draw continues the same sequence. Adding,
// dropping or moving a draw anywhere changes all the data drawn after it, even with the same
// options.
GeneraDemo::GeneraDemo(const OpzioniDemo &opzioni) : m_opz(opzioni), m_caso(opzioni.seme)
{
}

GeneraDemo::~GeneraDemo() = default;

// The raw value of a Valuta counts ten-thousandths of a unit: 258200 is 25.82 and one cent is 100.
// The other raw amounts in this code use the same scale.
Valuta GeneraDemo::ImpMinVersIva(int anno)
{
    // 25.82 euro up to 2023; 100 euro from 2024 (D.Lgs. 1/2024).
    return anno <= 2023 ? Valuta::daGrezzo(258200) : Valuta::daUnita(100);
}

// VAT or any other share of an amount, with aliquotaCentesimi in hundredths of a percent (22% is
// 2200). Riga also uses it to work out the non-deductible share, where the percentage is 60%
// rather than a rate. Integer arithmetic keeps the result exact up to the single final rounding.
Valuta GeneraDemo::ImpostaAlCentesimo(Valuta imponibile, int aliquotaCentesimi)
{
    // Cents times hundredths of a percent: the exact VAT in ten-thousandths of a cent.
    const qint64 centesimi = imponibile.arrotonda(2).grezzo() / 100;
    // Adding half of the divisor rounds a half cent away from zero. For 10.25 at 22%, 1025 * 2200
    // is 2255000; with 5000 added and divided by 10000 it gives 226 cents, so 2.255 becomes 2.26.
    // Negative products are negated first, since integer division truncates towards zero, and so
    // round to the mirrored value.
    const qint64 prodotto = centesimi * aliquotaCentesimi;
    const qint64 meta = 5000;
    const qint64 arrotondato = prodotto >= 0 ? (prodotto + meta) / 10000 : -((-prodotto + meta) / 10000);
    return Valuta::daGrezzo(arrotondato * 100);
}

// A random amount between two bounds in cents, both included. Drawing whole cents means that no
// later rounding is needed on the amount itself.
Valuta GeneraDemo::Importo(qint64 minimoCent, qint64 massimoCent)
{
    return Valuta::daGrezzo(m_caso.Intero(minimoCent, massimoCent) * 100);
}

GeneraDemo::RigaIva GeneraDemo::Riga(const QString &iva, int aliquota, Valuta imponibile)
{
    RigaIva r;
    r.iva = iva;
    r.imponibile = imponibile;
    r.imposta = ImpostaAlCentesimo(imponibile, aliquota);
    for (const CodiceIva &c : CodiciIva) {
        if (iva == QLatin1String(c.iva) && c.percNonDetr != 0) {
            // The table holds 60 for 60%, while ImpostaAlCentesimo expects 6000.
            const int perc = static_cast<int>(c.percNonDetr * 100);
            r.imponibileND = ImpostaAlCentesimo(r.imponibile, perc);
            r.impostaND = ImpostaAlCentesimo(r.imposta, perc);
        }
    }
    return r;
}

// Like the four pickers after it, this one needs ScriviAnagrafiche to have filled its list. On an
// empty list Intero would return 0 and the index would fall outside.
GeneraDemo::Conto GeneraDemo::Cliente()
{
    return m_clienti[m_caso.Intero(0, static_cast<qint64>(m_clienti.size()) - 1)];
}
GeneraDemo::Conto GeneraDemo::Fornitore()
{
    return m_fornitori[m_caso.Intero(0, static_cast<qint64>(m_fornitori.size()) - 1)];
}
GeneraDemo::Conto GeneraDemo::ClienteUe()
{
    return m_clientiUe[m_caso.Intero(0, static_cast<qint64>(m_clientiUe.size()) - 1)];
}
GeneraDemo::Conto GeneraDemo::FornitoreUe()
{
    return m_fornitoriUe[m_caso.Intero(0, static_cast<qint64>(m_fornitoriUe.size()) - 1)];
}
GeneraDemo::Conto GeneraDemo::EntePubblico()
{
    return m_enti[m_caso.Intero(0, static_cast<qint64>(m_enti.size()) - 1)];
}

// Writes the whole company or nothing. The schema must already exist, and the caller must have no
// transaction open on the connection, because this method opens its own and ends it by commit or
// rollback.
bool GeneraDemo::Genera(QSqlDatabase &db, QString *errore)
{
    m_db = db;
    if (!db.transaction()) {
        if (errore)
            *errore = QStringLiteral("Impossibile aprire la transazione: %1").arg(db.lastError().text());
        return false;
    }
    // The chain stops at the first stage that fails, so errore keeps the reason given by that
    // stage. Registrations come last because they draw customers and suppliers from the lists
    // built by ScriviAnagrafiche.
    const bool esito = ScriviTabelle(db, errore) && ScriviAnagrafiche(errore) && ScriviRegistrazioni(errore);
    if (esito && db.commit())
        return true;
    // The commit message is written only when all stages succeeded and the commit itself failed;
    // otherwise it would cover the more precise reason already in errore.
    if (esito && errore)
        *errore = QStringLiteral("Impossibile confermare la transazione: %1").arg(db.lastError().text());
    db.rollback();
    return false;
}

// Writes the tables that the registrations refer to by code: currencies, activities, VAT codes,
// causals, books and the yearly settlement data. Values are matched to columns by position, so a
// column added to a list needs its value at the same place in each row. Once ok is false the
// remaining writes are skipped.
bool GeneraDemo::ScriviTabelle(QSqlDatabase &db, QString *errore)
{
    const int anno = m_opz.anno;
    // Scrivi stores the currency of a registration as the text Euro, which must match the key of a
    // row here.
    InserimentoMultiplo monete(db, "Monete",
                               {"Moneta", "Descrizione", "NumDec", "NumDecGest", "Operatore", "Cee"});
    // The lira row stays for the amounts of old years; its decimals are 0.
    bool ok = monete.Aggiungi({T("Euro"), T("Euro"), 2, 2, T("*"), T("S")}, errore) &&
              monete.Aggiungi({T("L."), T("Lira italiana"), 0, 0, T("/"), T("S")}, errore) &&
              monete.Svuota(errore);

    InserimentoMultiplo attivita(db, "DitAttivita", {"DitAttivita", "Descrizione"});
    ok = ok && attivita.Aggiungi({T("01"), T("Commercio al dettaglio di mobili e oggetti usati")}, errore) &&
         attivita.Aggiungi({T("02"), T("Servizi di consulenza e organizzazione viaggi")}, errore) &&
         attivita.Svuota(errore);

    // The year starts with nothing printed in the journal: zero rows, zero totals, page 0 and no
    // date of a last print.
    InserimentoMultiplo esercizi(db, "TabEseCoge",
                                 {"Anno", "TipoContabilita", "UltRigaGiornale", "ProgrDareGio",
                                  "ProgrAvereGio", "DataUltArtStamp", "UltPagGiornale"});
    ok =
        ok && esercizi.Aggiungi({anno, T("G"), 0, M({}), M({}), D({}), 0}, errore) && esercizi.Svuota(errore);

    InserimentoMultiplo stati(db, "Stati", {"Stato", "Descrizione", "Iso"});
    for (const auto &s : Stati)
        ok = ok && stati.Aggiungi({T(s[0]), T(s[1]), T(s[2])}, errore);
    ok = ok && stati.Svuota(errore);

    InserimentoMultiplo beni(db, "BeniUsati", {"BeneUsato", "Descrizione"});
    for (const auto &b : Beni)
        ok = ok && beni.Aggiungi({T(b[0]), T(b[1])}, errore);
    ok = ok && beni.Svuota(errore);

    InserimentoMultiplo iva(db, "TabIva",
                            {"Iva",           "Descrizione",        "DescrizioneBreve", "Aliquota",
                             "TipoIva",       "PercNonDetr",        "PercDetrIvaAgri",  "IvaMargine",
                             "AggPlafond",    "CodVentSpec",        "RevCharge",        "AllegCF",
                             "ImpIvaNonEsp",  "FornImpSenzaSepDic", "EsclBollato",      "CessIntraCee",
                             "ServCee",       "OpAttPass",          "A74InterCee",      "A74InterFuoriCee",
                             "A74InterMisti", "A74InterMistiNoCee", "A74IvaArt74Ter"});
    for (const CodiceIva &c : CodiciIva) {
        // Most codes have no special ventilation code, and that is stored as NULL. For 4V the
        // value 10 is kept, which makes its purchases count at 10% although they bear 4%.
        const QString vent = QString::fromUtf8(c.codVentSpec);
        ok = ok && iva.Aggiungi({T(c.iva),
                                 T(c.descrizione),
                                 T(c.breve),
                                 c.aliquota,
                                 T(c.tipoIva),
                                 c.percNonDetr,
                                 0.0,
                                 c.ivaMargine,
                                 T(c.aggPlafond),
                                 vent.isEmpty() ? T(QString()) : T(vent),
                                 T(c.revCharge),
                                 T(c.allegCF),
                                 T("N"),
                                 T("N"),
                                 T("N"),
                                 T(c.cessIntraCee),
                                 T(c.servCee),
                                 T(c.opAttPass),
                                 T(c.a74InterCee),
                                 T("N"),
                                 T("N"),
                                 T("N"),
                                 T(c.a74IvaArt74Ter)},
                                errore);
    }
    ok = ok && iva.Svuota(errore);

    InserimentoMultiplo causali(db, "Causali",
                                {"Causale", "Descrizione", "TipoReg", "TipoCausale", "SegnoPrinc", "NotaVar",
                                 "FattDett", "Trasportatori", "IntraCee", "RevCharge", "ImportNoCee",
                                 "ImportAutRsm", "SplitPay", "RegimeMargine", "AcqMarg", "MargNormExp",
                                 "RegInsoluto"});
    for (const Causale &c : Causali) {
        // Only the two used-goods causals, VMU and AMU, have a value here; for the others the
        // empty text becomes NULL.
        const QString marg = QString::fromUtf8(c.margNormExp);
        ok = ok && causali.Aggiungi({T(c.causale), T(c.descrizione), T(c.tipoReg), T(c.tipoCausale),
                                     T(c.segnoPrinc), T(c.notaVar), T("N"), T("N"), T(c.intraCee),
                                     T(c.revCharge), T("N"), T("N"), T(c.splitPay), T(c.regimeMargine),
                                     T(c.acqMarg), marg.isEmpty() ? T(QString()) : T(marg), T("N")},
                                    errore);
    }
    ok = ok && causali.Svuota(errore);

    InserimentoMultiplo libri(db, "LibriIva",
                              {"Anno", "TipoReg", "Pref", "Attivita", "Intestazione", "Trasportatori",
                               "RegimeMargine", "UltDocStam", "DataUltDocStam", "UltPagRegistro",
                               "PercDetrAcq", "PercDetrAcqAnnuale"});
    // A typed NULL, so that the books carry no deduction percentage of their own. The percentages,
    // 100 for both activities, stand in the yearly rows of IvaRiep written below.
    const QVariant nessunaPerc(QMetaType::fromType<double>());
    for (const Libro &l : Libri)
        ok = ok && libri.Aggiungi({anno, T(l.tipoReg), T(l.pref), T(l.attivita), T(l.intestazione), T("N"),
                                   T(l.regimeMargine), 0, D({}), 0, nessunaPerc, nessunaPerc},
                                  errore);
    ok = ok && libri.Svuota(errore);

    // One row for each activity and year, describing two different taxpayers. Activity 01 settles
    // monthly, uses the plafond and starts with a credit of 1250.00; activity 02 settles quarterly
    // with 1% interest and is under the travel agencies' scheme. The null dates and zero periods
    // say that no update or settlement has been run yet, so a first VAT update starts from the
    // beginning of the year.
    InserimentoMultiplo riep(db, "IvaRiep",
                             {"Anno", "DitAttivita", "TipoLiq", "Plafond", "PercDetrAcq",
                              "PercDetrAcqAnnuale", "PercRecVend", "ImpMinVersIva", "CreditoInizioAnno",
                              "DebitoInizioAnno", "IncrIvaTrim", "Art74Ter", "DataUltAgg", "DataUltChius",
                              "UltPerElab", "Art74UltPerElab", "CredIniMargine", "Art74TerCredCosIni",
                              "IvaPerCassaUltAgg"});
    // Purchase VAT is fully deductible (no pro-rata). Quarterly payers add 1 % interest to the VAT due (art.
    // 7 DPR 542/1999). The travel packages of activity 02 are taxed on their margin (art. 74-ter DPR
    // 633/72): it settles under the travel agencies' scheme.
    const Valuta minimo = ImpMinVersIva(anno);
    ok = ok &&
         riep.Aggiungi({anno, T("01"), T("M"), T("S"), 100.0, 100.0, 0.0, M(minimo), M(Valuta::daUnita(1250)),
                        M({}), 0.0, T("N"), D({}), D({}), 0, 0, M({}), 0.0, D({})},
                       errore) &&
         riep.Aggiungi({anno, T("02"), T("T"), T("N"), 100.0, 100.0, 0.0, M(minimo), M({}), M({}), 1.0,
                        T("S"), D({}), D({}), 0, 0, M({}), 0.0, D({})},
                       errore) &&
         riep.Svuota(errore);

    // The plafond belongs to activity 01, the one marked for it in IvaRiep. It starts at 150000.00
    // with nothing used; the purchases under code N8C are the ones that draw on it.
    InserimentoMultiplo plafond(db, "Plafond", {"Anno", "Periodo", "DitAttivita", "Plafond", "PlafondUtil"});
    ok = ok && plafond.Aggiungi({anno, 0, T("01"), M(Valuta::daUnita(150000)), M({})}, errore) &&
         plafond.Svuota(errore);
    return ok;
}

// Writes the chart of accounts with all parties and keeps the drawn ones in m_clienti, m_fornitori
// and the lists for EU parties and public bodies. Each group has its own mastro, so numbering can
// restart from 0001 within it: under group 11, 01 holds Italian customers, 02 EU customers and 03
// public bodies.
bool GeneraDemo::ScriviAnagrafiche(QString *errore)
{
    InserimentoMultiplo pdc(m_db, "PianoConti",
                            {"Tipo", "Gruppo", "Mastro", "Conto", "Descrizione", "Indirizzo", "CAP",
                             "Localita", "Pr", "Stato", "PartIva", "CodFisc", "CliForFittizio", "Cointest",
                             "DataProcConcDa", "DataProcConcA"});
    // The single place where an account row is composed. Fields left unset in an Anagrafica go in
    // as NULL, which is what general accounts need, as they have no address or tax data.
    auto scrivi = [&](const Conto &c, const Anagrafica &a) {
        return pdc.Aggiungi({T(c.tipo), T(c.gruppo), T(c.mastro), T(c.conto), T(a.descrizione),
                             T(a.indirizzo), T(a.cap), T(a.localita), T(a.pr), T(a.stato), T(a.partIva),
                             T(a.codFisc), T(a.fittizio ? "S" : "N"), T(QString()), D({}), D({})},
                            errore);
    };
    bool ok = true;
    for (const ContoGenerale &g : ContiGenerali) {
        Anagrafica a;
        a.descrizione = QString::fromUtf8(g.descrizione);
        ok = ok && scrivi(g.conto, a);
    }

    // Shared by all Italian parties, customers, suppliers and public bodies alike, so that no two
    // receive the same VAT number.
    int progressivo = 1000;
    // Draws an Italian party, either a company (surname, trade and legal form) or a person
    // (surname and first name). The town is drawn once and supplies postcode, place, province and
    // office code together. The country is left unset.
    auto italiana = [&](bool societa) {
        Anagrafica a;
        const Comune &c = Uno(m_caso, Comuni);
        const QString cognome = QString::fromUtf8(Uno(m_caso, Cognomi));
        if (societa)
            a.descrizione = cognome + QLatin1Char(' ') + QString::fromUtf8(Uno(m_caso, Settori)) +
                            QLatin1Char(' ') + QString::fromUtf8(Uno(m_caso, Forme));
        else
            a.descrizione = cognome + QLatin1Char(' ') + QString::fromUtf8(Uno(m_caso, Nomi));
        a.indirizzo = QString::fromUtf8(Uno(m_caso, Vie)) + QStringLiteral(", ") +
                      QString::number(m_caso.Intero(1, 180));
        a.cap = QString::fromUtf8(c.cap);
        a.localita = QString::fromUtf8(c.localita);
        a.pr = QString::fromUtf8(c.pr);
        // The step is at least 1, so the number grows with each party and stays unique whatever
        // town is drawn. With the caps of 1500 customers and 1000 suppliers and the three public
        // bodies, it cannot pass 2496491, well within the seven digits PartitaIva allows.
        progressivo += static_cast<int>(m_caso.Intero(1, 997));
        a.partIva = PartitaIva(progressivo, c.ufficio);
        a.codFisc = a.partIva;
        return a;
    };

    // The number of parties grows with the registrations but much more slowly, so each one gets
    // several movements. For 10000 registrations there are 30 + 50 = 80 customers and 20 + 33 = 53
    // suppliers. The caps also keep the four-digit account numbers clear of 9999, which is
    // reserved for the collective accounts.
    const int clienti = qMin(1500, 30 + m_opz.registrazioni / 200);
    const int fornitori = qMin(1000, 20 + m_opz.registrazioni / 300);
    for (int i = 1; ok && i <= clienti; ++i) {
        const Conto c{"3", "11", "01", QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'))};
        // About seven customers in ten are companies and the rest persons; suppliers, in the next
        // loop, are all companies.
        ok = scrivi(c, italiana(m_caso.Probabilita(70)));
        m_clienti.push_back(c);
    }
    for (int i = 1; ok && i <= fornitori; ++i) {
        const Conto c{"2", "30", "01", QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'))};
        ok = scrivi(c, italiana(true));
        m_fornitori.push_back(c);
    }
    // Copies a foreign party as it stands. Nothing is drawn here, so adding one does not by itself
    // shift the generator during this stage.
    auto estero = [&](const Estero &e) {
        Anagrafica a;
        a.descrizione = QString::fromUtf8(e.descrizione);
        a.indirizzo = QString::fromUtf8(e.indirizzo);
        a.cap = QString::fromUtf8(e.cap);
        a.localita = QString::fromUtf8(e.localita);
        a.stato = QString::fromUtf8(e.stato);
        a.partIva = QString::fromUtf8(e.partIva);
        return a;
    };
    int n = 0;
    for (const Estero &e : ClientiUe) {
        const Conto c{"3", "11", "02", QStringLiteral("%1").arg(++n, 4, 10, QLatin1Char('0'))};
        ok = ok && scrivi(c, estero(e));
        m_clientiUe.push_back(c);
    }
    n = 0;
    for (const Estero &e : FornitoriUe) {
        const Conto c{"2", "30", "02", QStringLiteral("%1").arg(++n, 4, 10, QLatin1Char('0'))};
        ok = ok && scrivi(c, estero(e));
        m_fornitoriUe.push_back(c);
    }
    n = 0;
    // A public body borrows the drawn address of an Italian party, then has its name and tax data
    // replaced. The VAT number drawn for it is discarded, but the shared counter has moved on, so
    // it is not given to anyone else.
    for (const char *ente : Enti) {
        const Conto c{"3", "11", "03", QStringLiteral("%1").arg(++n, 4, 10, QLatin1Char('0'))};
        Anagrafica a = italiana(false);
        a.descrizione = QString::fromUtf8(ente);
        // Public bodies have a tax code of their own, often without a VAT number.
        a.codFisc = QStringLiteral("8%1").arg(10000000 + n * 7919, 10, 10, QLatin1Char('0'));
        // A cleared QString is null, so the VAT number is stored as NULL rather than as an empty
        // text.
        a.partIva.clear();
        ok = ok && scrivi(c, a);
        m_enti.push_back(c);
    }
    // The two collective accounts stand for occasional private buyers and sellers and are flagged
    // as fictitious. Registrations on them carry the person's name in their own description, since
    // the account cannot. They stay out of m_clienti and m_fornitori, so the ordinary pickers do
    // not return them.
    Anagrafica diversi;
    diversi.descrizione = QStringLiteral("Clienti diversi");
    diversi.fittizio = true;
    ok = ok && scrivi(ClientiDiversi, diversi);
    diversi.descrizione = QStringLiteral("Privati cedenti beni usati");
    ok = ok && scrivi(PrivatiDiversi, diversi) && pdc.Svuota(errore);

    // The first customer moved on 30 June: registrations before that date show the old address.
    InserimentoMultiplo storico(
        m_db, "PDCStorico",
        {"Gruppo", "Mastro", "Conto", "Datavar", "Descrizione", "Indirizzo", "CAP", "Localita", "Pr"});
    const Conto &primo = m_clienti.front();
    return ok &&
           storico.Aggiungi({T(primo.gruppo), T(primo.mastro), T(primo.conto), D(QDate(m_opz.anno, 6, 30)),
                             T("Ditta Rossi Mobili di Rossi Marco"), T("Via Emilia Ponente, 112"), T("40133"),
                             T("Bologna"), T("BO")},
                            errore) &&
           storico.Svuota(errore);
}

// Tells whether a position is reserved for one of the steps of the guide invoice: its sale, a part
// collection, its credit note and the final collection. It depends only on the position and draws
// nothing, so UltimaLiberaDelMese can ask about later positions without disturbing the sequence.
bool GeneraDemo::PuntoFisso(int indice) const
{
    // A few fixed points keep the cash-basis story in every company, however small.
    const int n = m_opz.registrazioni;
    // With 100 registrations the points are 10, 50, 60 and 70; with 20 they are 2, 10, 12 and 14.
    // The minimum of 20 keeps the steps on distinct dates, which IncassoPagamento needs because it
    // collects only invoices dated before the collection. Scegli repeats the same expressions and
    // must be changed together with this one.
    return n >= 20 &&
           (indice == n / 10 || indice == n / 2 || indice == (6 * n) / 10 || indice == (7 * n) / 10);
}

// Spreads the registrations evenly over the year, leap years included, with dates that never go
// backwards as the index grows. With 100 registrations in a year of 365 days, index 50 gives 50 *
// 365 / 100 = 182 days after 1 January, which is 2 July. The division needs at least one
// registration, which holds because the callers ask only for positions within the year's count.
QDate GeneraDemo::DataRegistrazione(int indice) const
{
    const QDate inizio(m_opz.anno, 1, 1);
    const qint64 giorni = inizio.daysTo(QDate(m_opz.anno, 12, 31)) + 1;
    // The product is taken in 64 bits, as index times days could exceed 32 bits for a very large
    // company.
    return inizio.addDays(static_cast<qint64>(indice) * giorni / m_opz.registrazioni);
}

// True when no later registration of the same month is free to be changed, because the month ends
// or only fixed points follow. The loop can stop at the first different month since dates grow
// with the index.
bool GeneraDemo::UltimaLiberaDelMese(int indice) const
{
    const int mese = DataRegistrazione(indice).month();
    for (int i = indice + 1; i < m_opz.registrazioni && DataRegistrazione(i).month() == mese; ++i)
        if (!PuntoFisso(i))
            return false;
    return true;
}

// Chooses the kind of a registration and records in m_forzata whether it is a fixed point. Prepara
// reads that flag to tell the guide invoice from ordinary ones, so Scegli has to be called first
// for each position. A fixed point takes no draw.
GeneraDemo::Operazione GeneraDemo::Scegli(int indice)
{
    const int n = m_opz.registrazioni;
    m_forzata = PuntoFisso(indice);
    if (m_forzata) {
        if (indice == n / 10)
            return Operazione::VenditaA2;
        if (indice == n / 2 || indice == (7 * n) / 10)
            return Operazione::Incasso;
        if (indice == (6 * n) / 10)
            return Operazione::NotaVarCassa;
    }
    struct Peso {
        Operazione op;
        int peso;
    };
    // The weights are percentages and add up to 100, matching the draw from 0 to 99. If one is
    // raised another must be lowered: beyond 100 the last entries would lose chances, and below
    // 100 the remainder would go to bank charges.
    static const Peso Pesi[] = {
        {Operazione::VenditaA1, 16},
        {Operazione::NotaCreditoA1, 2},
        {Operazione::CessioneIntra, 2},
        {Operazione::AcquistoRivendita, 12},
        {Operazione::AcquistoIndetraibile, 3},
        {Operazione::AcquistoPlafond, 3},
        {Operazione::AcquistoIntra, 2},
        {Operazione::AcquistoReverse, 2},
        {Operazione::Corrispettivi, 8},
        {Operazione::CorrispettiviVent, 8},
        {Operazione::VenditaMargine, 3},
        {Operazione::AcquistoMargine, 3},
        {Operazione::VenditaA2, 9},
        {Operazione::SplitPayment, 2},
        {Operazione::Pacchetto74Ter, 2},
        {Operazione::AcquistoA2, 6},
        {Operazione::NotaVarCassa, 1},
        {Operazione::Incasso, 8},
        {Operazione::Pagamento, 5},
        {Operazione::SpeseBanca, 3},
    };
    int x = static_cast<int>(m_caso.Intero(0, 99));
    // Walks the table, taking each weight off the draw until what is left falls within an entry. A
    // draw of 45 loses 42 to the first eight entries, and the remaining 3 is below the 8 of the
    // daily receipts.
    for (const Peso &p : Pesi) {
        if (x < p.peso)
            return p.op;
        x -= p.peso;
    }
    return Operazione::SpeseBanca;
}

// Creates the three writers and produces the registrations in date order, so that numbers,
// protocols and dates grow together. The number of journal entries can exceed the one asked for,
// because the integrations of reverse-charge and intra-EU purchases are added to it.
bool GeneraDemo::ScriviRegistrazioni(QString *errore)
{
    m_tes = std::make_unique<InserimentoMultiplo>(m_db, "MovPnTes",
                                                  QStringList{"Anno",         "NumReg",
                                                              "DataReg",      "Causale",
                                                              "DescrAgg",     "PreDoc",
                                                              "NumDoc",       "DataDoc",
                                                              "PreProt",      "NumProt",
                                                              "DataProt",     "AnnoIva",
                                                              "PeriodoIva",   "RifAnniPrec",
                                                              "IvaPerCassa",  "StatoIva",
                                                              "StatoGio",     "DataIncasso",
                                                              "PreDocOrig",   "NumDocOrig",
                                                              "DataDocOrig",  "DatiIntraCee",
                                                              "InValuta",     "Moneta",
                                                              "FEDataRicSdi", "FEidentificativoSdi"});
    m_dett = std::make_unique<InserimentoMultiplo>(
        m_db, "MovPnDett",
        QStringList{"Anno",          "NumReg",       "RigReg",       "TipoPartita",    "GruppoPartita",
                    "MastroPartita", "ContoPartita", "TipoCPartita", "GruppoCPartita", "MastroCPartita",
                    "ContoCPartita", "DareAvere",    "Importo",      "ImportoMon",     "PreDoc",
                    "NumDoc",        "DataDoc",      "PreProt",      "NumProt",        "DataProt",
                    "StatoGio",      "IvaPerCassa",  "BeneUsato"});
    m_iva = std::make_unique<InserimentoMultiplo>(
        m_db, "MovPnIva",
        QStringList{"Anno", "NumReg", "RigaIva", "Iva", "Imponibile", "Imposta", "ImponibileND", "ImpostaND",
                    "ImpVentilazione", "TipoPartita", "GruppoPartita", "MastroPartita", "ContoPartita"});

    const int n = m_opz.registrazioni;
    for (int i = 0; i < n; ++i) {
        Registrazione r;
        // Called even when the choice is then replaced by a purchase, because it also sets
        // m_forzata, which the test below reads.
        const Operazione op = Scegli(i);
        const QDate data = DataRegistrazione(i);
        // The shop buys for resale before it sells: receipts to spread in a month with no purchase of
        // the year behind them would leave its settlement nothing of the year to spread them by. The
        // month's last registration (no fixed point) then buys goods for resale.
        if (!m_baseVentilazione && (m_senzaBase || op == Operazione::CorrispettiviVent) && !m_forzata &&
            UltimaLiberaDelMese(i)) {
            Prepara(r, Operazione::AcquistoRivendita, data);
            // Prepara marks only about 70% of these purchases for ventilation, and this one must
            // count in any case. Marking twice does no harm, since Ventilata sets the value rather
            // than adding to it.
            Ventilata(r);
        } else {
            Prepara(r, op, data);
            // Remembers that receipts are waiting for a purchase to be spread by. From then on the
            // last free registration of the month becomes that purchase, unless an ordinary one
            // has already provided the base. Once m_baseVentilazione is true it stays so for the
            // year, and the replacement no longer happens.
            if (op == Operazione::CorrispettiviVent && !m_baseVentilazione)
                m_senzaBase = true;
        }
        if (!Scrivi(r, errore))
            return false;
        // The sales-register integration follows its purchase, numbered after it.
        if (!r.causaleIntegrazione.isEmpty()) {
            // Built only after the purchase has been written, so that it takes the next
            // registration number. Its description quotes the protocol of the purchase, which
            // Acquisto has already assigned.
            Registrazione integrazione = Integrazione(r);
            if (!Scrivi(integrazione, errore))
                return false;
        }
    }
    // The last rows of each table go out here, header first and then its details. Success is
    // reported only if all three writers succeed.
    return m_tes->Svuota(errore) && m_dett->Svuota(errore) && m_iva->Svuota(errore);
}

// A supplier's document is dated from 0 to 12 days before its registration, but not before 1
// January. A purchase registered on 8 January with a draw of 12 would be dated 27 December and is
// brought to 1 January, so the data never refers to a document of the previous year.
QDate GeneraDemo::DataDocAcquisto(const QDate &data)
{
    const QDate doc = data.addDays(-m_caso.Intero(0, 12));
    return doc.year() < m_opz.anno ? QDate(m_opz.anno, 1, 1) : doc;
}

// Builds a sales registration with its VAT lines and postings. r.data and, for a cash-basis sale,
// r.ivaPerCassa must be set before the call, because the document and the customer line take them
// over. Rates are pairs of code and hundredths of a percent; the same code may appear twice and
// then gives two separate lines.
void GeneraDemo::Vendita(Registrazione &r, const QString &causale, const QString &pref, const Conto &cliente,
                         const QList<QPair<QString, int>> &aliquote, const Conto &ricavo,
                         const Conto &contoIva)
{
    r.causale = causale;
    r.preProt = pref;
    r.numProt = Protocollo(u'V', pref);
    // An invoice issued by the company is numbered by its own protocol, so document number and
    // protocol agree. A purchase has a document number of the supplier instead.
    r.doc = {pref, QString::number(r.numProt), r.data, cliente};
    r.controparte = cliente;
    r.feData = r.data;
    // Sales and purchases advance the same counter but start from different bases and use
    // different steps. Increasing the counter on each use keeps the identifiers of the sales
    // distinct from one another, and likewise those of the purchases.
    r.feId = QString::number(7000000000LL + ++m_numeroFe * 37);
    Valuta totale, imposte;
    for (const auto &[codice, aliquota] : aliquote) {
        // Each line has a taxable amount between 50.00 and 4000.00.
        const RigaIva riga = Riga(codice, aliquota, Importo(5000, 400000));
        r.iva.append(riga);
        totale += riga.imponibile + riga.imposta;
        imposte += riga.imposta;
    }
    // Exempt invoices over 77.47 carry the 2.00 stamp duty, charged to the customer.
    if (aliquote.size() == 1 && aliquote.front().first == QLatin1String("E10") &&
        r.iva.front().imponibile > Valuta::daGrezzo(774700)) {
        r.iva.append(Riga(QStringLiteral("ESC"), 0, Valuta::daUnita(2)));
        totale += Valuta::daUnita(2);
    }
    // The customer line must come first. VenditaA2 takes its amount as the open balance, Scrivi
    // uses its account as the counter-account of the other lines, and VenditaMargine expects the
    // revenue line right after it.
    r.dett.append({cliente, QLatin1Char('D'), totale, r.ivaPerCassa, {}});
    for (const RigaIva &riga : std::as_const(r.iva))
        r.dett.append({riga.iva == QLatin1String("ESC") ? RimborsiBolli : ricavo,
                       QLatin1Char('A'),
                       riga.imponibile,
                       false,
                       {}});
    // Non-taxable, exempt and margin sales have no VAT, and a posting of zero to the VAT account
    // is left out. The entry still balances, as the total then equals the taxable amounts plus any
    // stamp duty.
    if (!imposte.eZero())
        r.dett.append({contoIva, QLatin1Char('A'), imposte, false, {}});
}

// Builds a purchase registration, the mirror of Vendita: supplier in credit, cost and deductible
// VAT in debit. It has the same preconditions on r.data and r.ivaPerCassa. The integrazione flag
// only records that a sales-register entry must follow; ScriviRegistrazioni creates it.
void GeneraDemo::Acquisto(Registrazione &r, const QString &causale, const QString &pref,
                          const Conto &fornitore, const QList<QPair<QString, int>> &aliquote,
                          const Conto &costo, const Conto &contoIva, bool integrazione)
{
    static const char *const Serie[] = {"A", "B", "FE", "PA", "E"};
    r.causale = causale;
    r.preProt = pref;
    r.numProt = Protocollo(u'A', pref);
    r.doc = {QString::fromUtf8(Uno(m_caso, Serie)), QString::number(m_caso.Intero(1, 9999)),
             DataDocAcquisto(r.data), fornitore};
    r.controparte = fornitore;
    // An invoice of last month received by the 15th is deducted in last month (art. 1 DPR 100/1998).
    if (r.data.day() <= 15 && r.doc.dataDoc.month() == r.data.month() - 1 && m_caso.Probabilita(50))
        r.periodoIva = r.doc.dataDoc.month();
    // The receipt date falls between the document date and the registration date, both included. A
    // document of 3 March registered on 10 March was received from 0 to 7 days after its date, so
    // it is never received before it was issued or registered before it arrived.
    r.feData = r.doc.dataDoc.addDays(m_caso.Intero(0, r.doc.dataDoc.daysTo(r.data)));
    r.feId = QString::number(8000000000LL + ++m_numeroFe * 41);
    Valuta imponibili, imposte, detraibili;
    // Deductible VAT is summed line by line, since the non-deductible part has already been
    // rounded to the cent on each line. Taking a share of the total instead could differ by a cent
    // and leave the entry unbalanced.
    for (const auto &[codice, aliquota] : aliquote) {
        const RigaIva riga = Riga(codice, aliquota, Importo(3000, 300000));
        r.iva.append(riga);
        imponibili += riga.imponibile;
        imposte += riga.imposta;
        detraibili += riga.imposta - riga.impostaND;
    }
    // Reverse charge and intra-EU purchases: the invoice integrated with its VAT is registered in
    // the purchases register for its whole amount and in the sales register for its VAT (art. 17
    // c.5-6 DPR 633/72, art. 46-47 DL 331/93): the integration gives the VAT back to the supplier,
    // who is owed the taxable amount.
    r.dett.append({fornitore, QLatin1Char('A'), imponibili + imposte, r.ivaPerCassa, {}});
    // VAT that cannot be deducted is part of the cost. For 100.00 under 22I the supplier is
    // credited 122.00, the cost is debited 100.00 + 13.20 and the VAT account 8.80, which adds up
    // to 122.00.
    for (const RigaIva &riga : std::as_const(r.iva))
        r.dett.append({costo, QLatin1Char('D'), riga.imponibile + riga.impostaND, false, {}});
    if (!detraibili.eZero())
        r.dett.append({contoIva, QLatin1Char('D'), detraibili, false, {}});
    // The causal follows from that of the purchase: AIC leads to VIN and otherwise it is VRC. A
    // non-empty value is the signal ScriviRegistrazioni looks for.
    if (integrazione)
        r.causaleIntegrazione =
            causale == QLatin1String("AIC") ? QStringLiteral("VIN") : QStringLiteral("VRC");
}

// Registers the VAT of a reverse-charge or intra-EU purchase as due, in the VI book of the sales
// register. With 1000.00 taxable and 220.00 VAT, the purchase has credited the supplier 1220.00;
// this entry debits 220.00 and leaves the 1000.00 really owed, while the VAT due equals the VAT
// deducted.
GeneraDemo::Registrazione GeneraDemo::Integrazione(const Registrazione &acquisto)
{
    Registrazione r;
    r.data = acquisto.data;
    r.causale = acquisto.causaleIntegrazione;
    r.preProt = QStringLiteral("VI");
    r.numProt = Protocollo(u'V', r.preProt);
    // The document stays the supplier's, so both registrations can be traced to the same invoice;
    // only the protocol is new.
    r.doc = acquisto.doc;
    r.controparte = acquisto.controparte;
    r.descrAgg = QStringLiteral("Integrazione della fattura protocollo %1/%2")
                     .arg(acquisto.preProt)
                     .arg(acquisto.numProt);
    if (r.causale == QLatin1String("VIN"))
        r.datiIntra = QStringLiteral("Integrazione acquisto intracomunitario art.46 DL 331/93");
    Valuta imposte;
    for (const RigaIva &riga : acquisto.iva) {
        // Copies only code, taxable amount and VAT. Non-deductible amounts and the ventilation
        // figure concern purchases and must not appear in a sales register line.
        RigaIva v;
        v.iva = riga.iva;
        v.imponibile = riga.imponibile;
        v.imposta = riga.imposta;
        r.iva.append(v);
        imposte += riga.imposta;
    }
    r.dett.append({acquisto.doc.conto, QLatin1Char('D'), imposte, false, {}});
    r.dett.append({IvaVendite, QLatin1Char('A'), imposte, false, {}});
    return r;
}

// Builds a credit note to a customer for an invoice still remembered, at the rate stored for it.
// The invoice goes into docOrig and its customer is reused, so the note refers back to it. For a
// cash-basis note the caller sets r.ivaPerCassa first and reduces the open balance afterwards;
// this method changes nothing in the invoice.
void GeneraDemo::NotaCredito(Registrazione &r, const QString &pref, const FatturaAperta &fattura,
                             Valuta imponibile, const Conto &ricavo, const Conto &contoIva)
{
    r.causale = QStringLiteral("NCV");
    r.preProt = pref;
    r.numProt = Protocollo(u'V', pref);
    r.doc = {pref, QString::number(r.numProt), r.data, fattura.doc.conto};
    r.docOrig = fattura.doc;
    r.controparte = fattura.doc.conto;
    r.feData = r.data;
    r.feId = QString::number(7000000000LL + ++m_numeroFe * 37);
    // The amounts stay positive while the postings are built, because there the reversal lies in
    // the swapped sides: customer in credit, revenue and VAT in debit. Only the VAT line takes a
    // minus sign, at the end.
    RigaIva riga = Riga(fattura.iva, fattura.aliquota, imponibile);
    const Valuta totale = riga.imponibile + riga.imposta;
    r.dett.append({fattura.doc.conto, QLatin1Char('A'), totale, r.ivaPerCassa, {}});
    r.dett.append({ricavo, QLatin1Char('D'), riga.imponibile, false, {}});
    if (!riga.imposta.eZero())
        r.dett.append({contoIva, QLatin1Char('D'), riga.imposta, false, {}});
    // A credit note takes amounts back from the progressives: its VAT line is negative.
    riga.imponibile = -riga.imponibile;
    riga.imposta = -riga.imposta;
    r.iva.append(riga);
}

// Marks the VAT lines of a purchase as goods for resale, with their value including VAT, and
// records that the year now has a base for spreading receipts. A line of 100.00 at 22% gets
// 122.00. It has to run after Acquisto, which creates the lines.
void GeneraDemo::Ventilata(Registrazione &r)
{
    for (RigaIva &riga : r.iva)
        riga.ventilazione = riga.imponibile + riga.imposta;
    m_baseVentilazione = true;
}

// Settles a cash-basis invoice wholly or in part: a collection from a customer or a payment to a
// supplier. A negative fattura means that one is drawn among those open. It returns false without
// touching r or the invoice when nothing can be settled, so the caller can build another kind of
// registration in the same r.
bool GeneraDemo::IncassoPagamento(Registrazione &r, bool incasso, int fattura, bool parziale)
{
    auto &aperte = incasso ? m_cassaVendite : m_cassaAcquisti;
    if (fattura < 0) {
        // An invoice qualifies while something is still open and its date is strictly before the
        // movement. The guide invoice is left out of random collections, because its balance has
        // to last until its own fixed points. Payments have no such exception, as the guide is a
        // sale.
        std::vector<int> candidate;
        for (int i = 0; i < static_cast<int>(aperte.size()); ++i)
            if ((!incasso || i != m_fatturaGuida) && aperte[i].residuo > Valuta() &&
                aperte[i].doc.dataDoc < r.data)
                candidate.push_back(i);
        if (candidate.empty())
            return false;
        fattura = candidate[m_caso.Intero(0, static_cast<qint64>(candidate.size()) - 1)];
    }
    FatturaAperta &f = aperte[fattura];
    // Repeats the conditions for an invoice named by the caller, which has not passed through the
    // search above.
    if (!(f.residuo > Valuta()) || !(f.doc.dataDoc < r.data))
        return false;
    Valuta importo = f.residuo;
    // A part settlement takes from 30% to 70% of what is open, not of the original total: 244.00
    // open with a draw of 50 gives 122.00.
    if (parziale)
        importo = f.residuo.per(static_cast<double>(m_caso.Intero(30, 70)) / 100).arrotonda(2);
    // A very small balance can round to nothing: 30% of 0.01 is 0.003. The whole balance is then
    // settled, which avoids an entry of zero and closes the invoice.
    if (importo.eZero())
        importo = f.residuo;
    f.residuo -= importo;
    r.causale = incasso ? QStringLiteral("INC") : QStringLiteral("PAG");
    r.incasso = true;
    r.controparte = f.doc.conto;
    // The settlement keeps the document of the invoice. Scrivi puts it on the first line only, the
    // one of the customer or supplier, which ties the movement to the invoice it settles. That
    // line also carries the cash-basis flag, and the bank line does not.
    r.doc = f.doc;
    r.dett.append({f.doc.conto, incasso ? QLatin1Char('A') : QLatin1Char('D'), importo, true, {}});
    r.dett.append({Banca, incasso ? QLatin1Char('D') : QLatin1Char('A'), importo, false, {}});
    return true;
}

// Turns a chosen kind into a complete registration. When a kind cannot be built, for want of an
// invoice to refer to, it calls itself with a sale or with bank charges; these two always succeed,
// so the recursion goes no deeper. The fallbacks happen before the helper fills r, which therefore
// needs no reset.
void GeneraDemo::Prepara(Registrazione &r, Operazione op, const QDate &data)
{
    r.data = data;
    // Draws the rates of a sale: 70% ordinary, 20% at 10% and 10% at 4%. Each line is drawn on its
    // own, so an invoice can have several lines at one rate.
    auto aliquoteVendita = [&](int quante) {
        QList<QPair<QString, int>> aliquote;
        for (int i = 0; i < quante; ++i) {
            const int x = static_cast<int>(m_caso.Intero(0, 99));
            aliquote.append(x < 70   ? qMakePair(QStringLiteral("22"), 2200)
                            : x < 90 ? qMakePair(QStringLiteral("10"), 1000)
                                     : qMakePair(QStringLiteral("4"), 400));
        }
        return aliquote;
    };
    switch (op) {
    case Operazione::VenditaA1: {
        Vendita(r, QStringLiteral("FV"), QStringLiteral("V"), Cliente(),
                aliquoteVendita(static_cast<int>(m_caso.Intero(1, 3))), MerciVendite, IvaVendite);
        // Keeps only the first line's code for a later credit note. The balance is left at zero
        // because invoices of this activity are not followed for collection; only the cash-basis
        // lists use it.
        FatturaAperta f{r.doc, r.iva.front().iva, 0, {}, false};
        // Recovers the rate from the code, which is complete as long as aliquoteVendita draws only
        // 22, 10 and 4. A code added there needs its rate here too.
        f.aliquota = f.iva == QLatin1String("22") ? 2200 : f.iva == QLatin1String("10") ? 1000 : 400;
        m_fattureA1.push_back(f);
        return;
    }
    case Operazione::NotaCreditoA1: {
        // An invoice gets at most one credit note, so those already used are left out. Early in
        // the year there may be none, and an ordinary sale takes the place of the note.
        std::vector<int> candidate;
        for (int i = 0; i < static_cast<int>(m_fattureA1.size()); ++i)
            if (!m_fattureA1[i].notaFatta)
                candidate.push_back(i);
        if (candidate.empty())
            return Prepara(r, Operazione::VenditaA1, data);
        FatturaAperta &f =
            m_fattureA1[candidate[m_caso.Intero(0, static_cast<qint64>(candidate.size()) - 1)]];
        f.notaFatta = true;
        NotaCredito(r, QStringLiteral("V"), f, Importo(1000, 20000), MerciVendite, IvaVendite);
        return;
    }
    case Operazione::CessioneIntra:
        Vendita(r, QStringLiteral("VIC"), QStringLiteral("V"), ClienteUe(), {{QStringLiteral("N41"), 0}},
                MerciVendite, IvaVendite);
        r.datiIntra = QStringLiteral("Cessione intracomunitaria non imponibile art.41 DL 331/93");
        return;
    case Operazione::AcquistoRivendita: {
        // One or two lines, of which 60% are at 22%, 25% at 10%, 10% at 4% and 5% under 4V. The
        // last has the same rate as the 4% code but is spread as 10% in the ventilation.
        QList<QPair<QString, int>> aliquote;
        for (int i = static_cast<int>(m_caso.Intero(1, 2)); i > 0; --i) {
            const int x = static_cast<int>(m_caso.Intero(0, 99));
            aliquote.append(x < 60   ? qMakePair(QStringLiteral("22"), 2200)
                            : x < 85 ? qMakePair(QStringLiteral("10"), 1000)
                            : x < 95 ? qMakePair(QStringLiteral("4"), 400)
                                     : qMakePair(QStringLiteral("4V"), 400));
        }
        Acquisto(r, QStringLiteral("FA"), QStringLiteral("A"), Fornitore(), aliquote, MerciAcquisti,
                 IvaAcquisti, false);
        // Goods bought for resale in the shop feed the ventilation of the receipts, VAT included.
        if (m_caso.Probabilita(70))
            Ventilata(r);
        return;
    }
    case Operazione::AcquistoIndetraibile:
        Acquisto(r, QStringLiteral("FA"), QStringLiteral("A"), Fornitore(), {{QStringLiteral("22I"), 2200}},
                 SpeseAuto, IvaAcquisti, false);
        return;
    case Operazione::AcquistoPlafond:
        Acquisto(r, QStringLiteral("FA"), QStringLiteral("A"), Fornitore(), {{QStringLiteral("N8C"), 0}},
                 MerciAcquisti, IvaAcquisti, false);
        // Set after Acquisto, because the text contains the protocol number assigned there.
        r.descrAgg = QStringLiteral("Dichiarazione d'intento n. %1/%2").arg(r.numProt).arg(m_opz.anno);
        return;
    case Operazione::AcquistoIntra:
        Acquisto(r, QStringLiteral("AIC"), QStringLiteral("A"), FornitoreUe(),
                 {{QStringLiteral("UE22"), 2200}}, MerciAcquisti, IvaAcquisti, true);
        r.datiIntra = QStringLiteral("Acquisto intracomunitario art.38 DL 331/93, fattura integrata");
        return;
    case Operazione::AcquistoReverse:
        Acquisto(r, QStringLiteral("ARC"), QStringLiteral("A"), Fornitore(), {{QStringLiteral("RC22"), 2200}},
                 Lavorazioni, IvaAcquisti, true);
        return;
    // Daily takings with the VAT already separated, at 22% and in two cases out of five also at
    // 10%. There is no customer: cash is debited for the gross amount and the revenue account acts
    // as the counterpart on the VAT lines.
    case Operazione::Corrispettivi: {
        r.causale = QStringLiteral("COR");
        r.preProt = QStringLiteral("C");
        r.numProt = Protocollo(u'C', r.preProt);
        r.controparte = Corrispettivi;
        Valuta lordo, imposte;
        r.iva.append(Riga(QStringLiteral("22"), 2200, Importo(20000, 250000)));
        if (m_caso.Probabilita(40))
            r.iva.append(Riga(QStringLiteral("10"), 1000, Importo(5000, 60000)));
        for (const RigaIva &riga : std::as_const(r.iva)) {
            lordo += riga.imponibile + riga.imposta;
            imposte += riga.imposta;
        }
        r.dett.append({Cassa, QLatin1Char('D'), lordo, false, {}});
        for (const RigaIva &riga : std::as_const(r.iva))
            r.dett.append({Corrispettivi, QLatin1Char('A'), riga.imponibile, false, {}});
        r.dett.append({IvaVendite, QLatin1Char('A'), imposte, false, {}});
        return;
    }
    case Operazione::CorrispettiviVent: {
        r.causale = QStringLiteral("CVE");
        r.preProt = QStringLiteral("C");
        r.numProt = Protocollo(u'C', r.preProt);
        r.controparte = Corrispettivi;
        // Receipts to be spread: the day's takings, VAT included, split over the rates at settlement.
        const RigaIva riga = Riga(QStringLiteral("VEN"), 0, Importo(30000, 300000));
        // Code VEN has rate 0, so the taxable amount holds the gross takings and the VAT is zero.
        // Cash and revenue are therefore posted for the same amount, with no VAT line until the
        // receipts are spread.
        r.iva.append(riga);
        r.dett.append({Cassa, QLatin1Char('D'), riga.imponibile, false, {}});
        r.dett.append({Corrispettivi, QLatin1Char('A'), riga.imponibile, false, {}});
        return;
    }
    case Operazione::VenditaMargine: {
        const bool privato = m_caso.Probabilita(60);
        Vendita(r, QStringLiteral("VMU"), QStringLiteral("BU"), privato ? ClientiDiversi : Cliente(),
                {{QStringLiteral("M22"), 0}}, VenditeUsato, IvaVendite);
        if (privato)
            r.descrAgg = QString::fromUtf8(Uno(m_caso, Nomi)) + QLatin1Char(' ') +
                         QString::fromUtf8(Uno(m_caso, Cognomi));
        // Index 1 is the revenue line, since Vendita puts the customer first and a single code
        // without stamp duty gives just one line after it. The item's code is stored there and not
        // its description.
        r.dett[1].beneUsato = QString::fromUtf8(Uno(m_caso, Beni)[0]);
        return;
    }
    case Operazione::AcquistoMargine: {
        const bool privato = m_caso.Probabilita(70);
        Acquisto(r, QStringLiteral("AMU"), QStringLiteral("BU"), privato ? PrivatiDiversi : Fornitore(),
                 {{QStringLiteral("M22"), 0}}, AcquistiUsato, IvaAcquisti, false);
        if (privato)
            r.descrAgg = QStringLiteral("Acquisto da privato: ") + QString::fromUtf8(Uno(m_caso, Nomi)) +
                         QLatin1Char(' ') + QString::fromUtf8(Uno(m_caso, Cognomi));
        // As in the sale, the line after the party's is the only goods line; here it is the cost.
        r.dett[1].beneUsato = QString::fromUtf8(Uno(m_caso, Beni)[0]);
        return;
    }
    case Operazione::VenditaA2: {
        // Only the first forced sale becomes the guide. Once the index is set, it is not replaced.
        const bool forzata = m_forzata && m_fatturaGuida < 0;
        // The guide invoice must be under the cash-basis scheme, or there would be nothing to
        // follow; other sales of this activity are so in 40% of cases. The flag is set before
        // Vendita, which copies it to the customer line.
        r.ivaPerCassa = forzata || m_caso.Probabilita(40);
        const int x = static_cast<int>(m_caso.Intero(0, 99));
        QList<QPair<QString, int>> aliquote;
        // Cash-basis sales are always at 22%, so each has VAT waiting to fall due and one rate for
        // its credit note. The others split by the draw: below 75 at 22%, from 75 to 89 exempt and
        // from 90 at 10%. Until collection the VAT of a cash-basis sale rests on the deferred
        // account.
        if (r.ivaPerCassa || x < 75)
            aliquote.append({QStringLiteral("22"), 2200});
        else if (x < 90)
            aliquote.append({QStringLiteral("E10"), 0});
        else
            aliquote.append({QStringLiteral("10"), 1000});
        Vendita(r, QStringLiteral("FV"), QStringLiteral("V2"), Cliente(), aliquote, RicaviServizi,
                r.ivaPerCassa ? IvaCassaClienti : IvaVendite);
        if (r.ivaPerCassa) {
            // The opening balance is the gross total on the customer line. Invoices are only
            // appended to this list and never removed, even when settled, so the index kept for
            // the guide stays valid.
            m_cassaVendite.push_back(
                {r.doc, r.iva.front().iva, aliquote.front().second, r.dett.front().importo, false});
            if (forzata)
                m_fatturaGuida = static_cast<int>(m_cassaVendite.size()) - 1;
        }
        return;
    }
    case Operazione::SplitPayment:
        Vendita(r, QStringLiteral("FSP"), QStringLiteral("V2"), EntePubblico(),
                {{QStringLiteral("SP22"), 2200}}, RicaviServizi, IvaSplit);
        // The public body pays the VAT to the Treasury: it leaves the customer's balance at once.
        r.dett.append({IvaSplit, QLatin1Char('D'), r.iva.front().imposta, false, {}});
        // With 1000.00 taxable the customer is first debited 1220.00 and then credited 220.00,
        // leaving the 1000.00 actually due. The VAT account for split payment is credited and
        // debited for the same amount and closes at zero.
        r.dett.append({r.controparte, QLatin1Char('A'), r.iva.front().imposta, false, {}});
        return;
    case Operazione::Pacchetto74Ter:
        Vendita(r, QStringLiteral("FV"), QStringLiteral("V2"), Cliente(), {{QStringLiteral("74T"), 0}},
                RicaviPacchetti, IvaVendite);
        return;
    case Operazione::AcquistoA2: {
        // Three in ten of these purchases are under the cash-basis scheme. Their VAT goes to the
        // deferred account, and the invoice joins the list from which the payments draw.
        r.ivaPerCassa = m_caso.Probabilita(30);
        const int x = static_cast<int>(m_caso.Intero(0, 99));
        const auto aliquota = x < 70   ? qMakePair(QStringLiteral("22"), 2200)
                              : x < 85 ? qMakePair(QStringLiteral("10"), 1000)
                                       : qMakePair(QStringLiteral("5"), 500);
        Acquisto(r, QStringLiteral("FA"), QStringLiteral("A2"), Fornitore(), {aliquota}, Servizi,
                 r.ivaPerCassa ? IvaCassaFornitori : IvaAcquisti, false);
        if (r.ivaPerCassa)
            m_cassaAcquisti.push_back(
                {r.doc, aliquota.first, aliquota.second, r.dett.front().importo, false});
        return;
    }
    case Operazione::NotaVarCassa: {
        // At its fixed point the note is for the guide invoice. Otherwise the first suitable one
        // in order of registration is taken, skipping the guide, those that already have a note
        // and those with 20.00 or less open. The test after the loop applies the same limits to
        // the guide and adds that the invoice must be earlier than the note.
        int scelta = m_forzata ? m_fatturaGuida : -1;
        for (int i = 0; scelta < 0 && i < static_cast<int>(m_cassaVendite.size()); ++i)
            if (i != m_fatturaGuida && !m_cassaVendite[i].notaFatta &&
                m_cassaVendite[i].residuo > Valuta::daUnita(20))
                scelta = i;
        if (scelta < 0 || m_cassaVendite[scelta].notaFatta || !(m_cassaVendite[scelta].doc.dataDoc < data) ||
            !(m_cassaVendite[scelta].residuo > Valuta::daUnita(20)))
            return Prepara(r, Operazione::SpeseBanca, data);
        FatturaAperta &f = m_cassaVendite[scelta];
        // A discount of at most half of what is still open, so the invoice stays collectable.
        const Valuta massimo = f.residuo.diviso(2).per(10000.0 / (10000 + f.aliquota)).arrotonda(2, 'T');
        // Takes between 20% and 100% of the maximum net amount. With 610.00 open at 22%, half is
        // 305.00 gross, about 250.00 net; a note of 100.00 net then takes off 122.00 and leaves
        // 488.00.
        const Valuta imponibile =
            massimo.per(static_cast<double>(m_caso.Intero(20, 100)) / 100).arrotonda(2, 'T');
        r.ivaPerCassa = true;
        NotaCredito(r, QStringLiteral("V2"), f, imponibile, RicaviServizi, IvaCassaClienti);
        // The balance falls by the gross amount of the note, read from the customer line, which
        // NotaCredito puts first.
        f.residuo -= r.dett.front().importo;
        // Prevents a second note on the invoice. For the guide it also tells the following fixed
        // point to collect the whole balance instead of a part.
        f.notaFatta = true;
        return;
    }
    case Operazione::Incasso: {
        // The guide invoice is collected in part before its note and for the rest after it.
        if (m_forzata && m_fatturaGuida >= 0 &&
            IncassoPagamento(r, true, m_fatturaGuida, !m_cassaVendite[m_fatturaGuida].notaFatta))
            return;
        if (!IncassoPagamento(r, true, -1, m_caso.Probabilita(50)))
            Prepara(r, Operazione::SpeseBanca, data);
        return;
    }
    case Operazione::Pagamento:
        if (!IncassoPagamento(r, false, -1, m_caso.Probabilita(40)))
            Prepara(r, Operazione::SpeseBanca, data);
        return;
    // Needs no invoice or party, which is why the other kinds fall back on it. It has no VAT
    // lines, so Scrivi stores it without a protocol or document.
    case Operazione::SpeseBanca: {
        r.causale = QStringLiteral("SPB");
        r.controparte = Banca;
        const Valuta spese = Importo(200, 2500);
        r.dett.append({SpeseBancarie, QLatin1Char('D'), spese, false, {}});
        r.dett.append({Banca, QLatin1Char('A'), spese, false, {}});
        return;
    }
    }
}

// Numbers a finished registration, checks it and adds its header, account lines and VAT lines. The
// number comes from m_numReg and is shared by the three tables as their link. A registration
// without VAT lines gets neither protocol nor document in its header.
bool GeneraDemo::Scrivi(Registrazione &r, QString *errore)
{
    const int anno = m_opz.anno;
    const int numReg = ++m_numReg;
    Valuta dare, avere;
    // The conditional picks which of the two totals the amount is added to. Since amounts are
    // exact Valuta values, the comparison below needs no tolerance.
    for (const RigaDett &d : std::as_const(r.dett))
        (d.dareAvere == QLatin1Char('D') ? dare : avere) += d.importo;
    if (dare != avere) {
        if (errore)
            *errore = QStringLiteral("Registrazione %1 non quadrata: dare %2, avere %3")
                          .arg(numReg)
                          .arg(dare.aTesto(2), avere.aTesto(2));
        return false;
    }
    // The presence of VAT lines decides whether the registration belongs to a VAT book. Protocol
    // number and date, prefix and header document all follow from it, so they are either present
    // together or NULL together.
    const bool conIva = !r.iva.isEmpty();
    const QDate dataProt = conIva ? r.data : QDate();
    const QVariant numProt = I(r.numProt, !conIva);
    const Documento doc = conIva ? r.doc : Documento{};
    // VAT year and period are filled only when a purchase is deducted in an earlier month than its
    // registration: one of 8 March for a document of 27 February gets the year and period 2. In
    // the usual case both are NULL. The VAT and journal states are NULL as well, since nothing has
    // been updated or printed yet.
    bool ok = m_tes->Aggiungi({anno,
                               numReg,
                               D(r.data),
                               T(r.causale),
                               T(r.descrAgg.isEmpty() ? QString() : r.descrAgg),
                               T(doc.preDoc),
                               T(doc.numDoc),
                               D(doc.dataDoc),
                               T(conIva ? r.preProt : QString()),
                               numProt,
                               D(dataProt),
                               I(anno, r.periodoIva == 0),
                               I(r.periodoIva, r.periodoIva == 0),
                               T("N"),
                               T(r.ivaPerCassa ? "S" : "N"),
                               T(QString()),
                               T(QString()),
                               D(r.incasso ? r.data : QDate()),
                               T(r.docOrig.preDoc),
                               T(r.docOrig.numDoc),
                               D(r.docOrig.dataDoc),
                               T(r.datiIntra.isEmpty() ? QString() : r.datiIntra),
                               T("N"),
                               T("Euro"),
                               D(r.feData),
                               T(r.feId)},
                              errore);

    // Lines are numbered from 1. At least two are needed, because the first takes its
    // counter-account from the second; every kind built by Prepara has them.
    for (int i = 0; ok && i < r.dett.size(); ++i) {
        const RigaDett &d = r.dett.at(i);
        // The counter-account of the first line is the second line's, of every other the first's.
        const Conto &contro = r.dett.at(i == 0 ? 1 : 0).conto;
        const Documento &docRiga = conIva || (r.incasso && i == 0) ? r.doc : Documento{};
        // For a VAT registration each line carries the document. For a collection or payment only
        // the party's line does, and the bank line stays without.
        ok = m_dett->Aggiungi({anno,
                               numReg,
                               i + 1,
                               T(d.conto.tipo),
                               T(d.conto.gruppo),
                               T(d.conto.mastro),
                               T(d.conto.conto),
                               T(contro.tipo),
                               T(contro.gruppo),
                               T(contro.mastro),
                               T(contro.conto),
                               T(QString(d.dareAvere)),
                               M(d.importo),
                               M(d.importo),
                               T(docRiga.preDoc),
                               T(docRiga.numDoc),
                               D(docRiga.dataDoc),
                               T(conIva ? r.preProt : QString()),
                               numProt,
                               D(dataProt),
                               T(QString()),
                               T(d.ivaPerCassa ? "S" : "N"),
                               T(d.beneUsato.isEmpty() ? QString() : d.beneUsato)},
                              errore);
    }
    // The account on a VAT line is that of the party, or of the revenue account for receipts, and
    // is the same on all lines of the registration.
    for (int i = 0; ok && i < r.iva.size(); ++i) {
        const RigaIva &v = r.iva.at(i);
        ok = m_iva->Aggiungi({anno, numReg, i + 1, T(v.iva), M(v.imponibile), M(v.imposta), M(v.imponibileND),
                              M(v.impostaND), M(v.ventilazione), T(r.controparte.tipo),
                              T(r.controparte.gruppo), T(r.controparte.mastro), T(r.controparte.conto)},
                             errore);
    }
    return ok;
}

// Creates a new company file with its parameter file beside it. Either both remain at the end or,
// if filling the data or writing the parameters fails, both are deleted.
bool GeneraDemo::CreaFileSqlite(const QString &percorso, const OpzioniDemo &opzioni, QString *errore)
{
    const QString parametri = ParametriDemo::PercorsoAccanto(percorso);
    // The check comes before anything is created. Since a failure further down deletes both paths,
    // going on with a file that already existed could destroy it.
    if (QFileInfo::exists(percorso) || QFileInfo::exists(parametri)) {
        if (errore)
            *errore = QStringLiteral("Il file %1 o %2 esiste già").arg(percorso, parametri);
        return false;
    }
    if (!SchemaDb::CreaFileAzienda(percorso, errore))
        return false;
    // Qt registers connections by name for the whole process, and adding one under a name in use
    // replaces the former. The random part keeps this connection apart from others of the program.
    const QString nome = QStringLiteral("GeneraDemo-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool esito = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(percorso);
        if (!db.open()) {
            if (errore)
                *errore = QStringLiteral("Impossibile aprire %1: %2").arg(percorso, db.lastError().text());
        } else {
            // A new file that is deleted on failure: no need to sync every page while filling it.
            QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous = OFF"));
            // The synchronous setting has to be changed outside a transaction, so it stands before
            // and after Genera, which opens and ends its own.
            esito = GeneraDemo(opzioni).Genera(db, errore);
            QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous = FULL"));
        }
        // Closing and leaving the block destroy the last handle to the connection. removeDatabase
        // must come after that, as Qt warns and leaves queries unusable when a connection is
        // removed while in use.
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    // The parameters are written only once the data is complete, from the same options, so they
    // describe the company actually generated.
    esito = esito && ParametriDemo::Scrivi(parametri, opzioni, errore);
    if (!esito) {
        QFile::remove(percorso);
        QFile::remove(parametri);
    }
    return esito;
}

// Fills a database reached through ODBC, which must exist already. Unlike the SQLite variant it
// writes no parameter file and does not remove the database on failure.
bool GeneraDemo::CaricaOdbc(const QString &connessione, const OpzioniDemo &opzioni, QString *errore)
{
    const QString nome = QStringLiteral("GeneraDemo-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool esito = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), nome);
        // The ODBC driver of Qt accepts a whole connect text in place of a data source name.
        db.setDatabaseName(connessione);
        // The connect text may hold a password: errors name the driver's message only.
        if (!db.open()) {
            if (errore)
                *errore = QStringLiteral("Connessione ODBC non riuscita: %1").arg(db.lastError().text());
        } else {
            esito = Carica(db, opzioni, errore);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return esito;
}

// Creates the tables and then fills them on a connection the caller has opened. The transaction of
// Genera covers the rows only: when filling fails they are rolled back, but the tables were
// created before it began.
bool GeneraDemo::Carica(QSqlDatabase &db, const OpzioniDemo &opzioni, QString *errore)
{
    return SchemaDb::CreaAzienda(db, errore) && GeneraDemo(opzioni).Genera(db, errore);
}
