/*
 * Builds a small company in a test database for cash-basis VAT and reads back what the runs leave
 * there. The constructor lays down the activities, registers, VAT codes, causals, accounts and
 * parameters that the later calls rely on. Invoices, payments and transfers are then inserted
 * straight into the entry tables, with numbers drawn from one counter per year that they share.
 * Stato hands the connection and a copy of the parameters to a run, so parameters have to be
 * changed before it is called. Afterwards the tables can be read as a whole snapshot or as single
 * amounts.
 */
#include "AziendaCassa.h"

#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

// The chart's kinds: "3" a customer, "2" a supplier, as the cash-basis situation and list read them.
const QStringList AziendaCassa::Cliente = {"3", "20", "01", "0001"};
// Differs from Cliente only in the last part, so tests can tell two customers of the same group
// apart. The four parts are kind, group, mastro and account, and the code reads them by position,
// so their order must not change.
const QStringList AziendaCassa::Cliente2 = {"3", "20", "01", "0002"};
const QStringList AziendaCassa::Fornitore = {"2", "30", "01", "0001"};
// The counterpart of each payment booked by Incasso; its kind "1" is neither a customer's nor a
// supplier's.
const QStringList AziendaCassa::Banca = {"1", "10", "02", "0001"};

namespace
{
// A null string becomes a typed SQL NULL, but an empty string that is not null is stored as empty
// text. Callers that want NULL for empty text as well must pass QString() themselves, as Registra
// does for StatoIva.
QVariant T(const QString &s)
{
    return s.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(s);
}
// An invalid date, which is what a default QDate is, becomes NULL, so optional dates can simply be
// left out.
QVariant D(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
}
QVariant M(Valuta v)
{
    return QVariant(v.aDouble());
}
} // namespace

AziendaCassa::AziendaCassa(bool postgres) : az(postgres)
{
    // Each of the three years gets both activities, and each activity its own sales and purchase
    // register under the same code as the activity. An entry dated outside 2023 to 2025 would find
    // neither.
    for (int anno : {2023, 2024, 2025}) {
        az.Attivita("01", anno, "M");
        az.Attivita("02", anno, "T");
        az.Libro(anno, "V", "01", "01");
        az.Libro(anno, "A", "01", "01");
        az.Libro(anno, "V", "02", "02");
        az.Libro(anno, "A", "02", "02");
    }
    az.CodiceIva("22", 22, "0");
    az.CodiceIva("10", 10, "0");
    az.CodiceIva("5", 5, "0");
    az.CodiceIva("4", 4, "0");
    az.CodiceIva("N1", 0, "3");
    // Has the same rate and third argument as "22", so only the code keeps the two apart in the
    // totals.
    az.CodiceIva("SP22", 22, "0");
    // Causal, register kind, causal kind, main side, variation note, further flags.
    const struct {
        const char *causale, *tipoReg, *tipo, *segno, *nota;
        QMap<QString, QString> flag;
    } causali[] = {
        {"FV", "V", "V", "D", "N", {}},
        {"NCV", "V", "V", "A", "S", {}},
        {"NDV", "V", "V", "D", "S", {}},
        {"FA", "A", "A", "A", "N", {}},
        {"NCA", "A", "A", "D", "S", {}},
        {"FVI", "V", "V", "D", "N", {{"IntraCee", "S"}}},
        {"FVF", "V", "V", "D", "N", {{"FattDett", "S"}}},
        {"INC", nullptr, "I", "A", "N", {}},
        {"PAG", nullptr, "P", "D", "N", {}},
        {"INS", nullptr, "I", "D", "N", {}},
        {"GIV", nullptr, "G", "D", "N", {}},
    };
    for (const auto &c : causali) {
        az.Causale(c.causale, c.tipoReg ? QString(c.tipoReg) : QString(), c.tipo, c.flag);
        // The side, the variation note and the unpaid flag are not among the arguments of Causale,
        // so they are set by a second statement on the row just created. Only "INS" gets
        // RegInsoluto = S.
        QSqlQuery q(az.db());
        q.prepare("UPDATE Causali SET SegnoPrinc = ?, NotaVar = ?, RegInsoluto = ? WHERE Causale = ?");
        q.bindValue(0, c.segno);
        q.bindValue(1, c.nota);
        q.bindValue(2, QString(c.causale) == "INS" ? "S" : "N");
        q.bindValue(3, c.causale);
        if (!q.exec())
            throw std::runtime_error(q.lastError().text().toStdString());
    }
    // Causals without a register must hold NULL and not empty text, so that a test for NULL finds
    // them whichever of the two was stored.
    Esegui("UPDATE Causali SET TipoReg = NULL WHERE TipoReg = ''");
    for (const QStringList &c : {Cliente, Cliente2, Fornitore, Banca})
        az.Conto(c[0], c[1], c[2], c[3]);
    // GIV is the causal created above and also the one Giroconto books. The two empty entries
    // matter: because the key exists, Lettore answers with empty text and not with the caller's
    // default.
    parametri = {{"CauCon.CauGirIva", "GIV"},
                 {"CauCon.GruppoIvaCassaF", "25"},
                 {"CauCon.MastroIvaCassaF", "01"},
                 {"CauCon.ContoIvaCassaF", "0005"},
                 {"CauCon.GruppoIvaCassaC", "25"},
                 {"CauCon.MastroIvaCassaC", "01"},
                 {"CauCon.ContoIvaCassaC", "0004"},
                 {"CauCon.GruppoIvaVen", "25"},
                 {"CauCon.MastroIvaVen", "01"},
                 {"CauCon.ContoIvaVen", "0001"},
                 {"CauCon.GruppoIvaAcq", "25"},
                 {"CauCon.MastroIvaAcq", "01"},
                 {"CauCon.ContoIvaAcq", "0002"},
                 {"CoGe.AnnoCorr", "2024"},
                 {"CoGe.DataInizCont", "01/01/2024"},
                 {"CoGe.IvaCassaAttiva", ""},
                 {"CoGe.IvaPerCassaA", ""}};
}

// Writes one document as a header, a line for the customer or supplier, the optional further lines
// and the VAT rows, and returns the entry number. That number and the year of d.data form the key
// that Cancella needs.
int AziendaCassa::Registra(const Documento &d)
{
    const int anno = d.data.year();
    // Numbers run separately for each year and are shared by all entry kinds: an invoice in 2024
    // gets 1, its payment in 2024 gets 2, and a payment in 2025 starts again from 1. Deleting an
    // entry does not free its number.
    const int num = ++m_numeri[anno];
    const QDate dataDoc = d.dataDoc.isValid() ? d.dataDoc : d.data;
    const QString numDoc = d.numDoc.isEmpty() ? QString::number(num) : d.numDoc;
    // A zero VAT year or period is stored as NULL, meaning not given, and so is an empty StatoIva.
    // The protocol number is the entry number itself.
    az.Inserisci(
        "MovPnTes",
        {{"Anno", anno},
         {"NumReg", num},
         {"DataReg", d.data},
         {"Causale", d.causale},
         {"PreDoc", T(d.preDoc)},
         {"NumDoc", numDoc},
         {"DataDoc", dataDoc},
         {"PreProt", d.pref},
         {"NumProt", num},
         {"DataProt", d.data},
         {"AnnoIva", d.annoIva ? QVariant(d.annoIva) : QVariant(QMetaType::fromType<int>())},
         {"PeriodoIva", d.periodoIva ? QVariant(d.periodoIva) : QVariant(QMetaType::fromType<int>())},
         {"RifAnniPrec", "N"},
         {"IvaPerCassa", d.ivaPerCassa},
         {"StatoIva", T(d.statoIva.isEmpty() ? QString() : d.statoIva)},
         {"PreDocOrig", T(d.preDocOrig)},
         {"NumDocOrig", T(d.numDocOrig)},
         {"DataDocOrig", D(d.dataDocOrig)}});
    // The line's amount is the absolute sum of the VAT rows, because the direction is carried by
    // the side. Rows of 100 + 22 and of -100 - 22 both give 122. A total set in the document
    // replaces the sum and is written as it is, sign included.
    Valuta totale;
    for (const Riga &r : d.righe)
        totale += r.imponibile + r.imposta;
    const QString segno = Testo("SELECT SegnoPrinc FROM Causali WHERE Causale = '" + d.causale + "'");
    az.Inserisci("MovPnDett", {{"Anno", anno},
                               {"NumReg", num},
                               {"RigReg", 1},
                               {"TipoPartita", d.conto.value(0)},
                               {"GruppoPartita", d.conto.value(1)},
                               {"MastroPartita", d.conto.value(2)},
                               {"ContoPartita", d.conto.value(3)},
                               {"DareAvere", segno},
                               {"ImportoMon", M(d.totale.value_or(totale.assoluto()))},
                               {"Importo", M(d.totale.value_or(totale.assoluto()))},
                               {"PreDoc", T(d.preDoc)},
                               {"NumDoc", numDoc},
                               {"DataDoc", dataDoc},
                               {"IvaPerCassa", d.ivaPerCassa}});
    // Row 1 is taken by the customer or supplier, so the further lines start from 2. Each carries
    // its own document reference, which may be NULL.
    int rig = 1;
    for (const RigaDett &r : d.altreRighe)
        az.Inserisci("MovPnDett", {{"Anno", anno},
                                   {"NumReg", num},
                                   {"RigReg", ++rig},
                                   {"TipoPartita", r.conto.value(0)},
                                   {"GruppoPartita", r.conto.value(1)},
                                   {"MastroPartita", r.conto.value(2)},
                                   {"ContoPartita", r.conto.value(3)},
                                   {"DareAvere", r.dareAvere},
                                   {"ImportoMon", M(r.importo)},
                                   {"Importo", M(r.importo)},
                                   {"PreDoc", T(r.preDoc)},
                                   {"NumDoc", T(r.numDoc)},
                                   {"DataDoc", D(r.dataDoc)},
                                   {"IvaPerCassa", r.ivaPerCassa}});
    // VAT rows have their own numbering from 1. Unlike the line above, they keep the sign of their
    // amounts.
    int riga = 0;
    for (const Riga &r : d.righe)
        az.Inserisci("MovPnIva", {{"Anno", anno},
                                  {"NumReg", num},
                                  {"RigaIva", ++riga},
                                  {"Iva", r.iva},
                                  {"Imponibile", M(r.imponibile)},
                                  {"Imposta", M(r.imposta)},
                                  {"ImponibileND", M({})},
                                  {"ImpostaND", M(r.impostaND)},
                                  {"ImpVentilazione", M({})},
                                  {"TipoPartita", d.conto.value(0)},
                                  {"GruppoPartita", d.conto.value(1)},
                                  {"MastroPartita", d.conto.value(2)},
                                  {"ContoPartita", d.conto.value(3)}});
    return num;
}

// Books the payment of document f, in full or in part, as two lines: the customer or supplier and
// the bank. The invoice is referred to by prefix, number and date. f.numDoc is used as given, so a
// document to be paid needs its number set: the fallback that Registra uses for an empty one is
// not kept in the document.
int AziendaCassa::Incasso(const QDate &data, const Documento &f, Valuta importo, const QString &causale,
                          const QDate &dataIncasso, const QString &statoIva)
{
    const int anno = data.year();
    const int num = ++m_numeri[anno];
    az.Inserisci("MovPnTes", {{"Anno", anno},
                              {"NumReg", num},
                              {"DataReg", data},
                              {"Causale", causale},
                              {"IvaPerCassa", "N"},
                              {"DataIncasso", D(dataIncasso)},
                              {"StatoIva", T(statoIva.isEmpty() ? QString() : statoIva)}});
    // A payment normally goes on the side opposite to the invoice. For FV (D) that side is A: INC
    // has A and is booked on A, while INS has D, does not match and stays on D like the invoice.
    // For FA (A) the opposite side is D, which is what PAG has.
    const QString segnoFattura = Testo("SELECT SegnoPrinc FROM Causali WHERE Causale = '" + f.causale + "'");
    const QString lato = segnoFattura == "D" ? "A" : "D";
    const QString latoCausale = Testo("SELECT SegnoPrinc FROM Causali WHERE Causale = '" + causale + "'");
    // An unpaid item is booked on the invoice's own side.
    const QString latoConto = latoCausale == lato ? lato : segnoFattura;
    // Has to follow the same fallback as Registra, or the date on the payment line would differ
    // from the one on the invoice.
    const QDate dataDoc = f.dataDoc.isValid() ? f.dataDoc : f.data;
    az.Inserisci("MovPnDett", {{"Anno", anno},
                               {"NumReg", num},
                               {"RigReg", 1},
                               {"TipoPartita", f.conto.value(0)},
                               {"GruppoPartita", f.conto.value(1)},
                               {"MastroPartita", f.conto.value(2)},
                               {"ContoPartita", f.conto.value(3)},
                               {"DareAvere", latoConto},
                               {"ImportoMon", M(importo)},
                               {"Importo", M(importo)},
                               {"PreDoc", T(f.preDoc)},
                               {"NumDoc", f.numDoc},
                               {"DataDoc", dataDoc},
                               {"IvaPerCassa", "S"}});
    // The bank takes the same amount on the other side, so the entry balances. It carries no
    // document reference and is not marked for cash-basis VAT.
    az.Inserisci("MovPnDett", {{"Anno", anno},
                               {"NumReg", num},
                               {"RigReg", 2},
                               {"TipoPartita", Banca.value(0)},
                               {"GruppoPartita", Banca.value(1)},
                               {"MastroPartita", Banca.value(2)},
                               {"ContoPartita", Banca.value(3)},
                               {"DareAvere", latoConto == "D" ? "A" : "D"},
                               {"ImportoMon", M(importo)},
                               {"Importo", M(importo)},
                               {"IvaPerCassa", "N"}});
    return num;
}

// Leaves a transfer entry with StatoIva "A" and a single line of zero on 25/01/0004. That is the
// account which the parameters name as IvaCassaC, but it is written out here, so changing the
// parameters does not move it.
int AziendaCassa::Giroconto(const QDate &data)
{
    const int anno = data.year();
    const int num = ++m_numeri[anno];
    az.Inserisci("MovPnTes", {{"Anno", anno},
                              {"NumReg", num},
                              {"DataReg", data},
                              {"Causale", "GIV"},
                              {"IvaPerCassa", "N"},
                              {"StatoIva", "A"}});
    az.Inserisci("MovPnDett", {{"Anno", anno},
                               {"NumReg", num},
                               {"RigReg", 1},
                               {"TipoPartita", "1"},
                               {"GruppoPartita", "25"},
                               {"MastroPartita", "01"},
                               {"ContoPartita", "0004"},
                               {"DareAvere", "D"},
                               {"ImportoMon", 0},
                               {"Importo", 0},
                               {"IvaPerCassa", "S"}});
    return num;
}

// Rows and lines go before the header, so no line is left without one at any step. The cash-basis
// tables are not touched, and what a run has already written there stays.
void AziendaCassa::Cancella(int anno, int numReg)
{
    for (const char *t : {"MovPnIva", "MovPnDett", "MovPnTes"})
        Esegui(QString("DELETE FROM %1 WHERE Anno = %2 AND NumReg = %3").arg(t).arg(anno).arg(numReg));
}

// Gives the contents of the cash-basis and progressive tables, keyed by name, so that two states
// can be compared as a whole. The entry headers are added under "statoiva" as texts such as
// "2024/3 A", in a fixed order so that equal states give equal lists. The key is missing when no
// header has a StatoIva.
QMap<QString, QStringList> AziendaCassa::Quadro()
{
    QMap<QString, QStringList> quadro = AziendaProva::Fotografia(
        az.db(), {"MovPnCassaTes", "MovPnCassaDet", "MovPnCassaIncassi", "MovPnCassaIncDet",
                  "MovPnCassaTesApp", "MovPnCassaDetApp", "MovPnCassaIncassiApp", "MovPnCassaIncDetApp",
                  "IvaProg", "IvaProgApp", "IvaProgPeriod", "IvaProgPeriodApp", "PdcProgIva"});
    QSqlQuery q(az.db());
    if (!q.exec(
            "SELECT Anno, NumReg, StatoIva FROM MovPnTes WHERE StatoIva IS NOT NULL ORDER BY Anno, NumReg"))
        throw std::runtime_error(q.lastError().text().toStdString());
    while (q.next())
        quadro["statoiva"]
            << QString("%1/%2 %3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    return quadro;
}

// Puts an invoice of Cliente directly into the cash-basis tables, without an entry in the ordinary
// ones; gemella chooses the twin tables ending in "App". The identifier also serves as the entry
// number. Year and period follow the document date: 15 March 2024 gives year 2024, period 3 and a
// balance date of 15 March 2025.
void AziendaCassa::Testata(int identif, const QString &numDoc, const QDate &dataDoc, Valuta totale,
                           const QList<Riga> &righe, const QString &saldato, bool gemella)
{
    const QString app = gemella ? "App" : "";
    az.Inserisci("MovPnCassaTes" + app, {{"Identif", identif},
                                         {"PreDoc", "A"},
                                         {"NumDoc", numDoc},
                                         {"DataDoc", dataDoc},
                                         {"GruppoPartita", Cliente[1]},
                                         {"MastroPartita", Cliente[2]},
                                         {"ContoPartita", Cliente[3]},
                                         {"AnnoReg", dataDoc.year()},
                                         {"NumReg", identif},
                                         {"DataSaldo", dataDoc.addYears(1)},
                                         {"ImpTotale", M(totale)},
                                         {"ImpNotaVar", 0},
                                         {"Saldato", saldato},
                                         {"SegnoPrinc", "D"},
                                         {"TipoReg", "V"},
                                         {"AnnoIva", dataDoc.year()},
                                         {"PeriodoIva", dataDoc.month()},
                                         {"PreProt", "01"}});
    int riga = 0;
    for (const Riga &r : righe)
        az.Inserisci("MovPnCassaDet" + app, {{"Identif", identif},
                                             {"Iva", r.iva},
                                             {"AnnoReg", dataDoc.year()},
                                             {"NumReg", identif},
                                             {"RigIva", ++riga},
                                             {"Imponibile", M(r.imponibile)},
                                             {"Imposta", M(r.imposta)},
                                             {"ImponibileVar", 0},
                                             {"ImpostaVar", 0}});
}

LettoreParametri AziendaCassa::Lettore() const
{
    // The reader holds its own copy, so it stays usable after this object is gone, but later
    // changes to parametri do not reach a reader already handed out.
    const QMap<QString, QString> p = parametri;
    return [p](const QString &nome, const QString &predefinito) { return p.value(nome, predefinito); };
}

StatoRunCassa AziendaCassa::Stato(QDate dataLav) const
{
    StatoRunCassa s;
    // The state wants a pointer that is not const, while this method is const. The pointer leads
    // into this object, so the state must not be used after the company has been destroyed.
    s.connessioni = const_cast<DbConnessioni *>(&az.dbc);
    s.conn = az.conn;
    s.leggiParam = Lettore();
    s.dataLav = dataLav;
    return s;
}

// Reads the first column of the first row. No row gives zero, and so does NULL, as for a SUM over
// nothing; a test that must tell these cases apart needs another query. A failing statement throws
// with its own text in the message.
Valuta AziendaCassa::Importo(const QString &sql)
{
    QSqlQuery q(az.db());
    if (!q.exec(sql))
        throw std::runtime_error((sql + ": " + q.lastError().text()).toStdString());
    return q.next() ? Valuta::daDouble(q.value(0).toDouble()) : Valuta();
}

// Reads one progressive total, selected by year, VAT code, register kind, register and period. The
// three texts are filled in by a single call, so a percent sign followed by a digit in one of them
// is not taken for the place of another.
Valuta AziendaCassa::Prog(const QString &tabella, const QString &colonna, int anno, int periodo,
                          const QString &iva, const QString &tipoReg, const QString &pref)
{
    return az.Importo(tabella, colonna,
                      QString("Anno = %1 AND Iva = '%2' AND TipoReg = '%3' AND Pref = '%4' AND Periodo = %5")
                          .arg(anno)
                          .arg(iva, tipoReg, pref)
                          .arg(periodo));
}
