/*
 * Builds a small company's 2024 database and gives tests short calls to fill it, update it and ask
 * for its totals. The constructor writes the books, causals, VAT codes and two accounts that the
 * registration methods then refer to by code. Each registration method makes a document of one VAT
 * line and hands it to az. The VAT update, real or simulated, comes after the registrations and
 * before a settlement reads their progressives; Progressivo and DaVentilare write rows without it.
 * All methods work on the one connection held by az.
 */
#include "AziendaTotali.h"

#include "AggioIva.h"
#include "mainStLumbraMargine.h"

#include <stdexcept>

namespace
{
// The four parts go one by one to Conto in the constructor and whole into the sales and receipts,
// so the account registered on is the one created.
const QStringList Cliente = {"3", "20", "01", "0001"};
const QStringList Fornitore = {"2", "30", "01", "0001"};

// The values fill Riga by position: taxable amount, VAT, their two non-deductible parts,
// ventilation base. A change in the order of Riga's members would move amounts to the wrong
// column.
AziendaProva::Riga RigaIva(const QString &iva, const char *imponibile, const char *imposta,
                           const char *imponibileND = "0", const char *impostaND = "0",
                           const char *ventilazione = "0")
{
    return {iva,
            AziendaProva::E(imponibile),
            AziendaProva::E(imposta),
            AziendaProva::E(imponibileND),
            AziendaProva::E(impostaND),
            AziendaProva::E(ventilazione)};
}
} // namespace

// An UPDATE changes only rows already there, so each one follows the call that adds its row:
// activity, book, causal or VAT code.
AziendaTotali::AziendaTotali(bool postgres) : az(postgres)
{
    az.Attivita("01", 2024, "M", "S");
    az.Esegui("UPDATE IvaRiep SET PercDetrAcq = 80, PercRecVend = 0, Art74Ter = 'N'"
              " WHERE Anno = 2024 AND DitAttivita = '01'");
    az.Esegui("INSERT INTO TabEseCoge (Anno, TipoContabilita) VALUES (2024, 'O')");
    for (const char *tipo : {"V", "A", "C"})
        az.Libro(2024, tipo, "01", "01");
    az.Libro(2024, "V", "M", "01");
    az.Esegui("UPDATE LibriIva SET RegimeMargine = 'S' WHERE TipoReg = 'V' AND Pref = 'M'");
    az.Libro(2024, "A", "02", "01");
    // This book's own percentage takes the place of the activity's 80: VAT of 220,00 gives 110,00
    // deductible here instead of 176,00.
    az.Esegui("UPDATE LibriIva SET PercDetrAcq = 50 WHERE TipoReg = 'A' AND Pref = '02'");

    az.Causale("FV", "V", "V");
    az.Causale("FSP", "V", "V", {{"SplitPay", "S"}});
    az.Causale("VRC", "V", "V", {{"RevCharge", "S"}});
    az.Causale("VMN", "V", "V");
    az.Esegui("UPDATE Causali SET RegimeMargine = 'S', MargNormExp = 'N' WHERE Causale = 'VMN'");
    az.Causale("FA", "A", "A");
    az.Causale("ARC", "A", "A", {{"RevCharge", "S"}});
    az.Causale("COR", "C", "C");
    az.Causale("CVE", "C", "CV");

    Codice("22", 22, "0", "Aliquota 22%");
    Codice("10", 10, "0", "Aliquota 10%");
    Codice("4", 4, "0", "Aliquota 4%");
    Codice("AG10", 10, "0", "Prodotti agricoli 10%");
    az.Esegui("UPDATE TabIva SET PercDetrIvaAgri = 8.8 WHERE Iva = 'AG10'");
    Codice("ND22", 22, "1", "Aliquota 22% indetraibile 40%");
    // The percentage only describes the code. The split amounts come from the caller of
    // AcquistoNonDetraibile, for instance 400,00 and 88,00 for 1.000,00 + 220,00.
    az.Esegui("UPDATE TabIva SET PercNonDetr = 40 WHERE Iva = 'ND22'");
    Codice("E10", 0, "2", "Esente art. 10", {{"OpAttPass", "S"}});
    Codice("N8", 0, "3", "Non imponibile art. 8 c.1 lett. c", {{"AggPlafond", "S"}, {"OpAttPass", "A"}});
    Codice("M22", 22, "0", "Regime del margine 22%");
    az.Esegui("UPDATE TabIva SET IvaMargine = 22 WHERE Iva = 'M22'");

    az.Conto(Cliente[0], Cliente[1], Cliente[2], Cliente[3]);
    az.Conto(Fornitore[0], Fornitore[1], Fornitore[2], Fornitore[3]);
}

// OpAttPass is written by the UPDATE here, while the other flags go on to CodiceIva, which also
// has to run first to add the row.
void AziendaTotali::Codice(const QString &codice, int aliquota, const QString &tipoIva,
                           const QString &descrizione, const QMap<QString, QString> &flag)
{
    // take removes the entry it returns, so it works on a copy of the constant map. A missing
    // OpAttPass comes back empty and is stored as 'N'.
    QMap<QString, QString> propri = flag;
    const QString opAttPass = propri.take("OpAttPass");
    az.CodiceIva(codice, aliquota, tipoIva, propri);
    // The three texts are put in by a single arg call, so a percent sign inside a description is
    // not searched again for place markers.
    az.Esegui(
        QString("UPDATE TabIva SET Descrizione = '%1', OpAttPass = '%2', CessIntraCee = 'N', ServCee = 'N'"
                " WHERE Iva = '%3'")
            .arg(descrizione, opAttPass.isEmpty() ? "N" : opAttPass, codice));
}

int AziendaTotali::Vendita(const QDate &data, const QString &causale, const QString &iva,
                           const char *imponibile, const char *imposta, const QString &pref)
{
    AziendaProva::Reg r;
    r.data = data;
    r.causale = causale;
    r.pref = pref;
    r.conto = Cliente;
    r.righe = {RigaIva(iva, imponibile, imposta)};
    return az.Registra(r);
}

// The two "0" before ventilazione hold the place of the non-deductible parts; without them the
// resale price would land in the non-deductible taxable amount.
int AziendaTotali::Acquisto(const QDate &data, const QString &causale, const QString &iva,
                            const char *imponibile, const char *imposta, const char *ventilazione,
                            const QString &pref)
{
    AziendaProva::Reg r;
    r.data = data;
    r.causale = causale;
    r.pref = pref;
    r.conto = Fornitore;
    r.righe = {RigaIva(iva, imponibile, imposta, "0", "0", ventilazione)};
    return az.Registra(r);
}

// imponibile and imposta are the whole document, non-deductible part included: 1.000,00 with
// 400,00 not deductible leaves 600,00 in the ordinary taxable total.
int AziendaTotali::AcquistoNonDetraibile(const QDate &data, const QString &iva, const char *imponibile,
                                         const char *imposta, const char *imponibileND, const char *impostaND)
{
    AziendaProva::Reg r;
    r.data = data;
    r.causale = "FA";
    r.conto = Fornitore;
    r.righe = {RigaIva(iva, imponibile, imposta, imponibileND, impostaND)};
    return az.Registra(r);
}

int AziendaTotali::Corrispettivi(const QDate &data, const QString &causale, const QString &iva,
                                 const char *imponibile, const char *imposta)
{
    AziendaProva::Reg r;
    r.data = data;
    r.causale = causale;
    r.conto = Cliente;
    r.righe = {RigaIva(iva, imponibile, imposta)};
    return az.Registra(r);
}

// Names and values grow in the same pass, so they stay paired. Amounts enter the statement without
// quotes and must be written as SQL numbers, with a point for the decimals; columns not named in
// importi are left to the table.
void AziendaTotali::Progressivo(int periodo, const QString &tipoReg, const QString &pref, const QString &iva,
                                const QMap<QString, const char *> &importi)
{
    QStringList colonne = {"Anno", "Periodo", "TipoReg", "Pref", "Iva"};
    QStringList valori = {"2024", QString::number(periodo), "'" + tipoReg + "'", "'" + pref + "'",
                          "'" + iva + "'"};
    for (auto it = importi.cbegin(); it != importi.cend(); ++it) {
        colonne << it.key();
        valori << QString::fromLatin1(it.value());
    }
    az.Esegui(QString("INSERT INTO IvaProg (%1) VALUES (%2)").arg(colonne.join(','), valori.join(',')));
}

void AziendaTotali::DaVentilare(int periodo, const char *incassi)
{
    az.Esegui(QString("INSERT INTO IvaProgPeriod (Anno, DitAttivita, Periodo, IncassiDaVent) VALUES (2024, "
                      "'01', %1, %2)")
                  .arg(periodo)
                  .arg(QString::fromLatin1(incassi)));
}

QString AziendaTotali::AggiornaIva(const QString &da, const QString &a)
{
    return Aggiornamento(0, da, a);
}

QString AziendaTotali::SimulaIva(const QString &da, const QString &a)
{
    QString errore;
    // The twins are emptied before the copy, so rows of an earlier simulation do not mix with the
    // year's. The first step that reports a failure stops the chain and its text is returned
    // without running the update.
    if (AggioIva::SvuotaIvaProgApp(az.dbc, az.conn, &errore) ||
        AggioIva::SvuotaIvaProgPeriodApp(az.dbc, az.conn, &errore) ||
        AggioIva::CopiaIvaProgInApp(az.dbc, az.conn, "2024", "01", 1, &errore) ||
        AggioIva::CopiaIvaProgPeriodInApp(az.dbc, az.conn, "2024", "01", 1, &errore))
        return errore;
    return Aggiornamento(1, da, a);
}

// Request and run state are built afresh at each call; only the database carries anything from one
// update to the next.
QString AziendaTotali::Aggiornamento(qint16 simula, const QString &da, const QString &a)
{
    AggioIva::RichiestaAggiornaIva rq;
    rq.dataDa = da;
    rq.dataA = a;
    rq.simula = simula;
    rq.titolo = "Chiusura IVA";
    StatoRunIva st;
    st.connessioni = &az.dbc;
    st.conn = az.conn;
    st.impostazioni = StatoRunIva::Impostazioni{}; // euro, plafond by registration date
    return AggioIva::AggiornaIva(rq, st);
}

TotaliChiuIva::RichiestaTotali AziendaTotali::Richiesta(qint16 periodo, TotaliChiuIva::TipoChiusura tipo)
{
    TotaliChiuIva::RichiestaTotali r;
    r.db = &az.dbc;
    r.conn = az.conn;
    r.chiusura.anno = 2024;
    r.chiusura.attivita = "01";
    r.chiusura.periodo = periodo;
    r.chiusura.tipoChiusura = tipo;
    r.lireEuro = "E";
    r.decimali = {0, 2, "A"};
    const QString riep = " FROM IvaRiep WHERE Anno = 2024 AND DitAttivita = '01'";
    // The activity's data are read when the request is made: a test that changes IvaRiep
    // afterwards needs a new request. impostaMarg is not set here; the caller adds it from
    // ImpostaMargine when the case needs it.
    r.chiusura.art74Ter = az.Testo("SELECT Art74Ter" + riep);
    r.percDetrAcq = az.Testo("SELECT PercDetrAcq" + riep).toDouble();
    r.percRecVend = az.Testo("SELECT PercRecVend" + riep).toDouble();
    r.plafond = az.Testo("SELECT Plafond" + riep);
    return r;
}

// With a used item sold for 1.220,00 at 22 % and no cost, the result is 1.220,00 - 1.000,00 =
// 220,00.
Valuta AziendaTotali::ImpostaMargine(const QDate &da, const QDate &a)
{
    RichiestaMargine rm;
    rm.db = &az.dbc;
    rm.conn = az.conn;
    rm.numDecMon = 2;
    rm.arrotIvaEuro = "A";
    rm.dataDa = da;
    rm.dataA = a;
    rm.filtroStato = RichiestaMargine::FiltroAggiornateOStampate;
    rm.attivita = "01";
    rm.anno = 2024;
    const FigureMargine f = mainStLumbra::CalcMarginePeriodo(rm);
    // The return value has no room for an error, so a failed computation is thrown; returned as an
    // amount, it could pass for a period without margin VAT.
    if (!f.osErrore.isEmpty())
        throw std::runtime_error(f.osErrore.toStdString());
    return f.odImpostaMarg;
}
