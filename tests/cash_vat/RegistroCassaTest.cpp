#include "IvaPerCassa.h"
#include "ProvaCassa.h"
#include "StampaQt.h"
#include "SuDueMotori.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using Doc = AziendaCassa::Documento;

namespace
{
// The cash register's store layer and its lookups: periods, collection and allocation rows,
// cash-basis progressives, header lookup and the working twins; on SQLite and on PostgreSQL.
class RegistroCassa : public ProvaCassa
{
protected:
    void SetUp() override
    {
        ProvaCassa::SetUp();
        if (az)
            Motore(true);
    }

    void Testata(int identif, const QString &numDoc, const QDate &dataDoc, Valuta totale,
                 const QList<AziendaCassa::Riga> &righe, const QString &saldato = "N",
                 const QString &tabella = "MovPnCassaTes")
    {
        az->Testata(identif, numDoc, dataDoc, totale, righe, saldato, tabella == "MovPnCassaTesApp");
    }
    void Incassato(int identif, int anno, int numReg, Valuta importo, const QString &lato = "A")
    {
        az->az.Inserisci("MovPnCassaIncassi", {{"Identif", identif},
                                               {"AnnoReg", anno},
                                               {"NumReg", numReg},
                                               {"RigReg", 1},
                                               {"Importo", importo.aDouble()},
                                               {"DareAvere", lato},
                                               {"AnnoMovIva", -1},
                                               {"NumRegMovIva", 0},
                                               {"IncNotaVar", "N"}});
    }
    void Ripartito(int identif, int annoPer, int periodo, int anno, int numReg, int rigReg, Valuta imponibile,
                   Valuta imposta, const QString &passato = "N", const QString &iva = "22")
    {
        az->az.Inserisci("MovPnCassaIncDet", {{"Identif", identif},
                                              {"Iva", iva},
                                              {"AnnoPer", annoPer},
                                              {"Periodo", periodo},
                                              {"AnnoReg", anno},
                                              {"NumReg", numReg},
                                              {"RigReg", rigReg},
                                              {"Imponibile", imponibile.aDouble()},
                                              {"Imposta", imposta.aDouble()},
                                              {"PassatoAnno", passato}});
    }
    QString Conta(const QString &tabella, const QString &where = "1 = 1")
    {
        return az->Testo("SELECT COUNT(*) FROM " + tabella + " WHERE " + where);
    }
    TestataCassa Tes(int identif, const QString &tabella = "MovPnCassaTesApp")
    {
        return *TestataCassa::Leggi(az->az.db(), tabella, identif);
    }

    struct Ricalcolo {
        int numFattura = 0, nota2023 = 0, inc2023 = 0, inc2024 = 0;
    };
    // An invoice of 2023 on the customer's account with a credit note of 2023 and one of 2024,
    // a collection of 2023 and one of 2024, all updated for real; the real register as the real
    // runs left it.
    Ricalcolo RegistroDelRicalcolo()
    {
        Doc f;
        f.data = QDate(2023, 5, 10);
        f.numDoc = "100";
        f.righe = {{"22", E("1000"), E("220")}, {"10", E("100"), E("10")}};
        f.statoIva = "A";
        const int numFattura = az->Registra(f);
        auto nota = [&](const QDate &data, const char *numDoc, Valuta imponibile, Valuta imposta) {
            Doc n;
            n.data = data;
            n.causale = "NCV";
            n.numDoc = numDoc;
            n.preDocOrig = "A";
            n.numDocOrig = "100";
            n.dataDocOrig = f.data;
            n.righe = {{"22", -imponibile, -imposta}};
            n.totale = imponibile + imposta;
            n.statoIva = "A";
            return az->Registra(n);
        };
        const int nota2023 = nota(QDate(2023, 9, 1), "NC1", E("100"), E("22"));
        nota(QDate(2024, 2, 1), "NC2", E("50"), E("11"));
        const int inc2023 = az->Incasso(QDate(2023, 11, 5), f, E("500"), "INC", {}, "A");
        const int inc2024 = az->Incasso(QDate(2024, 3, 5), f, E("300"), "INC", {}, "A");

        // The real register as the real runs left it, expired on 10/05/2024 for the rest.
        Testata(1, "100", f.data, E("1330"), {{"22", E("1000"), E("220")}, {"10", E("100"), E("10")}}, "S");
        az->Esegui(
            "UPDATE MovPnCassaTes SET NumReg = " + QString::number(numFattura) +
            ", ImpNotaVar = -183, ImportoFineAnno = 347, DataAggioFine = '2024-05-10', AnnoMovIva = 2024,"
            " NumRegMovIva = 99 WHERE Identif = 1");
        az->Esegui("UPDATE MovPnCassaDet SET ImponibileVar = -150, ImpostaVar = -33 WHERE Iva = '22'");
        Incassato(1, 2023, inc2023, E("500"));
        Incassato(1, 2024, inc2024, E("300"));
        Ripartito(1, 2023, 11, 2023, inc2023, 1, E("400"), E("80"));
        Ripartito(1, 2024, 3, 2024, inc2024, 1, E("240"), E("48"));
        Ripartito(1, 2024, 5, 2023, numFattura, 0, E("200"), E("40"), "S");
        return {numFattura, nota2023, inc2023, inc2024};
    }
};

TEST_P(RegistroCassa, PeriodoDiLiquidazioneDelLibroDellaTestata)
{
    // A header whose VAT rows' lines the company does not hold (there is no line to place): what
    // falls due at its one-year date goes where the VAT update's decision places the header's own
    // book, of its register kind and prefix, in the VAT year and month of the date; or it is named.
    // The book lookup it replaced read a book without activity and an activity without VAT data
    // for the year as the settlement kind read last in the run (quarterly before any).
    const auto periodo = [&](const QString &pref, const QDate &scadenza) {
        for (const char *t : {"MovPnCassaTesApp", "MovPnCassaDetApp", "MovPnCassaIncDetApp", "IvaProgApp"})
            az->Esegui(QString("DELETE FROM %1").arg(t));
        Testata(1, "1", scadenza.addYears(-1), E("122"), {{"22", E("100"), E("22")}}, "N",
                "MovPnCassaTesApp");
        az->Esegui("UPDATE MovPnCassaTesApp SET PreProt = '" + pref + "'");
        MotoreCassa &m = Motore(true);
        TestataCassa t = Tes(1);
        MotoreCassa::Operazione op;
        op.riscad = op.scaduto = true;
        op.dataPag = QDate(2999, 1, 1);
        op.dataScad = scadenza;
        MotoreCassa::Giro giro, giroPass;
        if (!m.RipartisciIncasso(t, op, giro, giroPass))
            return stato.msgErr;
        return az->Testo("SELECT AnnoPer FROM MovPnCassaIncDetApp") + "/" +
               az->Testo("SELECT Periodo FROM MovPnCassaIncDetApp");
    };
    for (int mese = 1; mese <= 12; ++mese) {
        EXPECT_EQ(periodo("01", QDate(2024, mese, 15)), QString("2024/%1").arg(mese));
        EXPECT_EQ(periodo("02", QDate(2024, mese, 15)), QString("2024/%1").arg((mese - 1) / 3 + 1)) << mese;
    }
    // Activity 01 settles quarterly from 2025, and in lower case monthly again in 2023.
    az->Esegui("UPDATE IvaRiep SET TipoLiq = 'T' WHERE Anno = 2025 AND DitAttivita = '01'");
    az->Esegui("UPDATE IvaRiep SET TipoLiq = 'm' WHERE Anno = 2023 AND DitAttivita = '01'");
    EXPECT_EQ(periodo("01", QDate(2024, 8, 1)), "2024/8");
    EXPECT_EQ(periodo("01", QDate(2025, 8, 1)), "2025/3");
    EXPECT_EQ(periodo("01", QDate(2023, 8, 1)), "2023/8");
    // A book the company lacks in the year, and an activity without VAT data for the year, are named.
    EXPECT_EQ(periodo("99", QDate(2024, 8, 1)),
              "\r\n Impossibile inserire riga iva di incasso oltre un anno Fattura A 1 01/08/2023 Conto"
              " 20-01-0001 perchè resterebbe fuori dalle liquidazioni IVA: Reg.Nr. 1 Anno 2023 registro \"V\""
              " prefisso \"99\": manca il registro IVA del suo tipo e prefisso nel 2024");
    az->Esegui("DELETE FROM IvaRiep WHERE Anno = 2025 AND DitAttivita = '02'");
    EXPECT_EQ(periodo("02", QDate(2025, 8, 1)),
              "\r\n Impossibile inserire riga iva di incasso oltre un anno Fattura A 1 01/08/2024 Conto"
              " 20-01-0001 perchè resterebbe fuori dalle liquidazioni IVA: Reg.Nr. 1 Anno 2024 registro \"V\""
              " prefisso \"02\": la ditta non ha i dati IVA del 2025 dell'attività \"02\": nessuna"
              " liquidazione IVA la conterebbe");

    EXPECT_EQ(MotoreCassa::SegnoOpposto("A"), "D");
    EXPECT_EQ(MotoreCassa::SegnoOpposto("a"), "D");
    EXPECT_EQ(MotoreCassa::SegnoOpposto("D"), "A");
    EXPECT_EQ(MotoreCassa::SegnoOpposto("d"), "A");
    EXPECT_EQ(MotoreCassa::SegnoOpposto(""), "A");
}

TEST_P(RegistroCassa, RigheDiIncassoEInsoluti)
{
    EXPECT_EQ(motore->InsRigaIncasso(7, 2024, 12, 2, E("100"), "A", -1, 0, false, false), 1);
    // The same collecting row twice is refused; the first stays.
    EXPECT_EQ(motore->InsRigaIncasso(7, 2024, 12, 2, E("50"), "A", -1, 0, false, false), 0);
    // An unpaid item booked on the invoice's side goes in as a negative collection.
    EXPECT_EQ(motore->InsRigaIncasso(7, 2024, 13, 1, E("100"), "D", -1, 0, true, true), 1);
    EXPECT_EQ(az->Importo("SELECT Importo FROM MovPnCassaIncassiApp WHERE NumReg = 12"), E("100"));
    EXPECT_EQ(az->Testo("SELECT DareAvere || IncNotaVar FROM MovPnCassaIncassiApp WHERE NumReg = 13"), "AS");
    EXPECT_EQ(az->Importo("SELECT Importo FROM MovPnCassaIncassiApp WHERE NumReg = 13"), E("-100"));
    // It counts as the registration row itself: the collected total drops back to zero.
    EXPECT_EQ(MotoreCassa::TotaleIncassato(az->az.db(), "MovPnCassaIncassiApp", 7, "A"), Valuta());
    EXPECT_EQ(MotoreCassa::TotaleIncassato(az->az.db(), "MovPnCassaIncassiApp", 8, "A"), Valuta());
}

TEST_P(RegistroCassa, RipartizioniEColonneDiCassaDeiProgressivi)
{
    MotoreCassa &m = *motore;
    const struct {
        MotoreCassa::TipoAgg tipo;
        std::array<const char *, 6> attesi; // IncPag, Anno, Scad: taxable and VAT each
    } casi[] = {
        {MotoreCassa::AggAnno, {"100", "22", "100", "22", "0", "0"}},
        {MotoreCassa::AggAltroAnno, {"100", "22", "0", "0", "0", "0"}},
        {MotoreCassa::AggScadenza, {"100", "22", "0", "0", "100", "22"}},
    };
    const QStringList colonne = {"ImponibIvaCassaIncPag",     "ImpostaIvaCassaIncPag",
                                 "ImponibIvaCassaIncPagAnno", "ImpostaIvaCassaIncPagAnno",
                                 "ImponibIvaCassaIncPagScad", "ImpostaIvaCassaIncPagScad"};
    int periodo = 0;
    for (const auto &c : casi) {
        ++periodo;
        m.AggIvaProgCassa(2024, "22", "V", "01", periodo, E("60"), E("13.2"), c.tipo);
        m.AggIvaProgCassa(2024, "22", "V", "01", periodo, E("40"), E("8.8"), c.tipo);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(az->Prog("IvaProgApp", colonne[i], 2024, periodo), E(c.attesi[i]))
                << periodo << " " << i;
        // The row is created with the key and these columns only: the rest keep their default.
        EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassa", 2024, periodo), Valuta());
    }
    EXPECT_EQ(Conta("IvaProg"), "0");

    // Allocation rows and what was allocated before, by code or overall.
    for (const char *iva : {"22", "10", "4"})
        ASSERT_EQ(m.InsIncDet(9, iva, 2024, 3, 2024, 40, 2, E("10"), E("1"), false), 1);
    ASSERT_EQ(m.InsIncDet(9, "22", 2025, 1, 2024, 9, 0, E("5"), E("0.5"), true), 1);
    Valuta imponibile;
    EXPECT_EQ(m.CalcTotIvaPrec(9, "22", imponibile), E("1.5"));
    EXPECT_EQ(imponibile, E("15"));
    EXPECT_EQ(m.CalcTotIvaPrec(9, "", imponibile), E("3.5"));
    EXPECT_EQ(imponibile, E("35"));
    EXPECT_EQ(m.CalcTotIvaPrec(10, "", imponibile), Valuta());
    EXPECT_EQ(imponibile, Valuta());
}

TEST_P(RegistroCassa, TogliereUnaRipartizioneSottraeECancella)
{
    // A real run, so that the giro registrations are looked for.
    MotoreCassa &m = Motore(false);
    TestataCassa t;
    t.identif = 9;
    t.tipoReg = "V";
    t.preProt = "01";
    t.annoIva = 2024;
    for (const char *iva : {"22", "10", "4"}) {
        m.InsIncDet(9, iva, 2024, 3, 2024, 40, 2, E("10"), E("1"), false);
        m.AggIvaProgCassa(2024, iva, "V", "01", 3, E("10"), E("1"), MotoreCassa::AggAnno);
    }
    m.InsIncDet(9, "22", 2025, 1, 2024, 9, 0, E("5"), E("0.5"), true);
    m.AggIvaProgCassa(2025, "22", "V", "01", 1, E("5"), E("0.5"), MotoreCassa::AggScadenza);

    // A row of another collection: nothing to take back, the giro is left alone.
    EXPECT_TRUE(m.CancIncDet(t, 2024, 41, 2, false, MotoreCassa::Giro{2024, 77}));
    EXPECT_EQ(stato.msgErr, "");

    // The giro named is looked for (here it is not there: a warning, and on).
    EXPECT_TRUE(m.CancIncDet(t, 2024, 40, 2, false, MotoreCassa::Giro{2024, 77}));
    EXPECT_EQ(stato.msgErr,
              "\r\n Warning: Non trovata registrazione Prima nota da cancellare Anno: 2024 numero: 77");
    for (const char *iva : {"22", "10", "4"}) {
        EXPECT_EQ(az->Prog("IvaProg", "ImpostaIvaCassaIncPag", 2024, 3, iva), Valuta()) << iva;
        EXPECT_EQ(az->Prog("IvaProg", "ImponibIvaCassaIncPagAnno", 2024, 3, iva), Valuta()) << iva;
    }
    EXPECT_EQ(Conta("MovPnCassaIncDet"), "1");

    // The expiry rows, with the giro kept on the header: a printed one refuses the take-back.
    Doc giro;
    giro.data = QDate(2025, 1, 31);
    giro.causale = "INC";
    giro.ivaPerCassa = "N";
    giro.statoIva = "S";
    t.annoMovIva = 2025;
    t.numRegMovIva = static_cast<qint32>(az->Registra(giro));
    stato.msgErr.clear();
    EXPECT_FALSE(m.CancIncDet(t, 0, 0, 0, true, std::nullopt));
    EXPECT_EQ(stato.msgErr,
              "\r\nImpossibile Cancellare registrazioni Anno: 2025 numero: 1 con stato del Libro Iva: "
              " Reg.Iva Stampato");
    EXPECT_EQ(az->Prog("IvaProg", "ImpostaIvaCassaIncPagScad", 2025, 1), Valuta());
    EXPECT_EQ(Conta("MovPnCassaIncDet"), "0");
}

TEST_P(RegistroCassa, RicercaDellaTestataNelleGemelleNelRealeEPerRegistrazione)
{
    // Invoice 15 has a header in the twin and in the real table; invoice 16 only in the real one.
    Testata(1, "15", QDate(2024, 1, 10), E("122"), {{"22", E("100"), E("22")}});
    Testata(1000000000, "15", QDate(2024, 1, 10), E("244"), {}, "N", "MovPnCassaTesApp");
    Testata(2, "16", QDate(2024, 1, 11), E("122"), {{"22", E("100"), E("22")}});
    Incassato(2, 2024, 30, E("50"));
    Ripartito(2, 2024, 2, 2024, 30, 1, E("40.98"), E("9.02"));
    Doc f16;
    f16.data = QDate(2024, 1, 11);
    f16.numDoc = "16";
    f16.righe = {{"22", E("100"), E("22")}};
    f16.statoIva = "A";
    Doc nota;
    nota.data = QDate(2024, 2, 1);
    nota.causale = "NCV";
    nota.numDoc = "NC1";
    nota.preDocOrig = "A";
    nota.numDocOrig = "16";
    nota.dataDocOrig = QDate(2024, 1, 11);
    nota.righe = {{"22", E("-10"), E("-2.2")}};
    nota.statoIva = "A";
    az->Registra(f16);
    az->Registra(nota);
    Doc f18 = f16;
    f18.numDoc = "18"; // updated, but its header is not there
    az->Registra(f18);

    MotoreCassa &m = *motore;
    int modo = 0;
    auto t = m.CercaTesCassa({"A", "15", QDate(2024, 1, 10), "20", "01", "0001"}, modo, 0);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->identif, 1000000000); // the twin's own, the real table unread
    EXPECT_EQ(Conta("MovPnCassaTesApp"), "1");

    // A payment on the note (mode 1): through the note's registration to the invoice, copied.
    modo = 1;
    t = m.CercaTesCassa({"A", "NC1", QDate(2024, 2, 1), "20", "01", "0001"}, modo, 0);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->identif, 2);
    EXPECT_EQ(modo, 2);
    EXPECT_EQ(Conta("MovPnCassaDetApp", "Identif = 2"), "1");
    EXPECT_EQ(Conta("MovPnCassaIncassiApp", "Identif = 2"), "1");
    EXPECT_EQ(Conta("MovPnCassaIncDetApp", "Identif = 2"), "1");
    // Found again in the twin: nothing copied a second time.
    modo = 1;
    t = m.CercaTesCassa({"A", "16", QDate(2024, 1, 11), "20", "01", "0001"}, modo, 0);
    ASSERT_TRUE(t);
    EXPECT_EQ(modo, 1);
    EXPECT_EQ(Conta("MovPnCassaTesApp", "Identif = 2"), "1");
    EXPECT_EQ(Conta("MovPnCassaIncassiApp", "Identif = 2"), "1");

    // A real run never looks at the twin, and finds nothing through an invoice's empty reference.
    MotoreCassa &reale = Motore(false);
    modo = 1;
    EXPECT_FALSE(reale.CercaTesCassa({"A", "15", QDate(2024, 1, 9), "20", "01", "0001"}, modo, 0));
    modo = 1;
    EXPECT_FALSE(reale.CercaTesCassa({"A", "18", QDate(2024, 1, 11), "20", "01", "0001"}, modo, 0));
    EXPECT_EQ(modo, 2);
    modo = 0;
    EXPECT_FALSE(reale.CercaTesCassa({"A", "17", QDate(2024, 1, 11), "20", "01", "0001"}, modo, 0));
    // A registration not VAT-updated counts in a simulation only; one outside the scheme never.
    az->Esegui("UPDATE MovPnTes SET StatoIva = NULL WHERE NumDoc = 'NC1'");
    ASSERT_EQ(IvaPerCassa::SvuotaMovPnCassaApp(az->az.dbc, az->az.conn), 0);
    modo = 1;
    EXPECT_FALSE(reale.CercaTesCassa({"A", "NC1", QDate(2024, 2, 1), "20", "01", "0001"}, modo, 0));
    MotoreCassa &simula = Motore(true);
    modo = 1;
    EXPECT_TRUE(simula.CercaTesCassa({"A", "NC1", QDate(2024, 2, 1), "20", "01", "0001"}, modo, 0));
    az->Esegui("UPDATE MovPnTes SET IvaPerCassa = 'N' WHERE NumDoc = 'NC1'");
    ASSERT_EQ(IvaPerCassa::SvuotaMovPnCassaApp(az->az.dbc, az->az.conn), 0);
    modo = 1;
    EXPECT_FALSE(Motore(true).CercaTesCassa({"A", "NC1", QDate(2024, 2, 1), "20", "01", "0001"}, modo, 0));
}

TEST_P(RegistroCassa, GemelleSvuotateCopiateEMarcheAzzerate)
{
    Testata(1, "1", QDate(2023, 3, 1), E("100"), {{"22", E("81.97"), E("18.03")}});
    Testata(2, "2", QDate(2023, 6, 1), E("100"), {{"22", E("81.97"), E("18.03")}});
    Testata(3, "3", QDate(2023, 2, 1), E("100"), {}, "S");
    Incassato(1, 2023, 50, E("10"));
    Ripartito(1, 2023, 5, 2023, 50, 1, E("8.2"), E("1.8"));
    auto copia = [&](const QString &data, bool soloAperti) {
        QString errore;
        EXPECT_EQ(IvaPerCassa::SvuotaMovPnCassaApp(az->az.dbc, az->az.conn, &errore), 0)
            << errore.toStdString();
        EXPECT_EQ(IvaPerCassa::CopiaTesApertiInApp(az->az.dbc, az->az.conn, az->Lettore(), data, soloAperti,
                                                   &errore),
                  0)
            << errore.toStdString();
        return az->Testo("SELECT COUNT(*) FROM MovPnCassaTesApp");
    };
    // Open headers due by the date, the date included, with their rows and keys.
    EXPECT_EQ(copia("01/03/2024", true), "1");
    EXPECT_EQ(Tes(1).impTotale, E("100"));
    EXPECT_EQ(Conta("MovPnCassaDetApp", "Identif = 1"), "1");
    EXPECT_EQ(Conta("MovPnCassaIncassiApp", "Identif = 1"), "1");
    EXPECT_EQ(Conta("MovPnCassaIncDetApp", "Identif = 1"), "1");
    EXPECT_EQ(copia("29/02/2024", true), "0");
    EXPECT_EQ(copia("01/03/2024", false), "2");
    // Once the scheme has ended every header is due; an end without "S", or an empty one, is none.
    az->parametri["CoGe.IvaCassaAttiva"] = "S";
    az->parametri["CoGe.IvaPerCassaA"] = "31/12/2023";
    EXPECT_EQ(copia("01/03/2024", true), "2");
    az->parametri["CoGe.IvaPerCassaA"] = "";
    EXPECT_EQ(copia("01/03/2024", true), "1");
    az->parametri["CoGe.IvaCassaAttiva"] = "";
    az->parametri["CoGe.IvaPerCassaA"] = "31/12/2023";
    EXPECT_EQ(copia("01/03/2024", true), "1");
    QString errore;
    EXPECT_EQ(IvaPerCassa::SvuotaMovPnCassaApp(az->az.dbc, az->az.conn, &errore), 0);
    for (const char *t :
         {"MovPnCassaTesApp", "MovPnCassaDetApp", "MovPnCassaIncassiApp", "MovPnCassaIncDetApp"})
        EXPECT_EQ(Conta(t), "0") << t;
    EXPECT_EQ(motore->SommaRigheIvaCassa(1), Valuta());

    // The simulation marks, whoever left them.
    Doc d;
    d.data = QDate(2024, 1, 5);
    d.righe = {{"22", E("10"), E("2.2")}};
    d.statoIva = "T";
    az->Registra(d);
    d.statoIva = "A";
    az->Registra(d);
    EXPECT_TRUE(IvaPerCassa::AzzeraStatoIvaSimul(az->az.dbc, az->az.conn, &errore));
    EXPECT_EQ(Conta("MovPnTes", "StatoIva IS NULL"), "1");
    EXPECT_EQ(Conta("MovPnTes", "StatoIva = 'A'"), "1");
    EXPECT_TRUE(IvaPerCassa::AzzeraStatoIvaSimul(az->az.dbc, az->az.conn, &errore));

    az->Esegui("ALTER TABLE MovPnCassaIncDetApp RENAME TO Altrove");
    EXPECT_EQ(IvaPerCassa::SvuotaMovPnCassaApp(az->az.dbc, az->az.conn, &errore), 1);
    EXPECT_TRUE(errore.startsWith("Errore(")) << errore.toStdString();
}

TEST_P(RegistroCassa, CopiaDelRicalcoloTieneSoloCioCheEraPrimaDellAnno)
{
    const Ricalcolo r = RegistroDelRicalcolo();
    const int inc2023 = r.inc2023;

    // A recalculation replaying 2024 meets the 2024 note: the header comes from the real table.
    IvaPerCassa::RichiestaIvaCassa rq;
    rq.dataDa = "01/01/2024";
    rq.dataA = "29/02/2024";
    rq.tuttiStati = -1;
    rq.modoNote = 2;
    rq.titolo = "Chiusura IVA";
    ASSERT_EQ(Esegui(rq), "");

    // As it stood on 1 January 2024, then the replayed 2024 note on top.
    const TestataCassa t = Tes(1);
    EXPECT_EQ(t.impNotaVar, E("-122") - E("61"));
    EXPECT_EQ(t.saldato, "N");
    EXPECT_FALSE(t.dataAggioFine.isValid());
    EXPECT_EQ(t.importoFineAnno, Valuta());
    EXPECT_EQ(t.annoMovIva, 0);
    EXPECT_EQ(az->Importo("SELECT ImponibileVar FROM MovPnCassaDetApp WHERE Identif = 1 AND Iva = '22'"),
              E("-150"));
    EXPECT_EQ(az->Importo("SELECT ImpostaVar FROM MovPnCassaDetApp WHERE Identif = 1 AND Iva = '22'"),
              E("-33"));
    EXPECT_EQ(az->Importo("SELECT ImpostaVar FROM MovPnCassaDetApp WHERE Identif = 1 AND Iva = '10'"),
              Valuta());
    EXPECT_EQ(az->Testo("SELECT NumReg FROM MovPnCassaIncassiApp"), QString::number(inc2023));
    EXPECT_EQ(az->Testo("SELECT NumReg FROM MovPnCassaIncDetApp"), QString::number(inc2023));

    // The rest of the year replayed: the 2024 collection counts once, the residual falls due.
    rq.dataDa = "01/03/2024";
    rq.dataA = "31/12/2024";
    rq.modoNote = 0;
    ASSERT_EQ(Esegui(rq), "");
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnCassaIncassiApp"), "2");
    // 300,00 of a total of 1.147,00 that is all VAT rows: on code 10 R(300 x 110 / 1147) = 28,77,
    // VAT 2,62; on code 22 the rest, 271,23, VAT 48,91.
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPag", 2024, 3, "10"), E("2.62"));
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPag", 2024, 3, "22"), E("48.91"));
    // Due on 10/05/2024 for what the collections of both years left: 187 - 80 - 48,91 and 10 - 2,62.
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPagScad", 2024, 5, "22"), E("58.09"));
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPagScad", 2024, 5, "10"), E("7.38"));
}

// The copy reads the registrations' dates by the date rule, as the replay after it reads them: a
// company whose dates carry a time or are texts that are no date gets, through the copy and the
// replay of 2024, what the same company gets with those dates sound (the day; Null).
TEST_P(RegistroCassa, CopiaDelRicalcoloLeggeLeDateComeLaRipetizione)
{
    if (GetParam())
        GTEST_SKIP() << "a server's date column holds no such text";
    const struct {
        const char *nome;
        std::function<void(AziendaCassa &, const Ricalcolo &, bool danno)> cambia;
    } casi[] = {
        // Collected in 2024 by its registration: replayed, not copied.
        {"incasso del 2024 con data d'incasso che non è una data",
         [](AziendaCassa &a, const Ricalcolo &r, bool danno) {
             a.Esegui(QString("UPDATE MovPnTes SET DataIncasso = %1 WHERE Anno = 2024 AND NumReg = %2")
                          .arg(danno ? "'2023-12-1'" : "NULL")
                          .arg(r.inc2024));
         }},
        // The 2023 note on the invoice counts in the copy.
        {"nota del 2023 con la data della fattura con l'ora",
         [](AziendaCassa &a, const Ricalcolo &r, bool danno) {
             a.Esegui(QString("UPDATE MovPnTes SET DataDocOrig = %1 WHERE Anno = 2023 AND NumReg = %2")
                          .arg(danno ? "'2023-05-10 00:00:00'" : "'2023-05-10'")
                          .arg(r.nota2023));
         }},
        // A note registered on no day is not registered before the year.
        {"nota del 2023 con data che non è una data",
         [](AziendaCassa &a, const Ricalcolo &r, bool danno) {
             a.Esegui(QString("UPDATE MovPnTes SET DataReg = %1 WHERE Anno = 2023 AND NumReg = %2")
                          .arg(danno ? "'2023-09-1'" : "NULL")
                          .arg(r.nota2023));
         }},
    };
    // Each run on a company of its own: the fixture's engine and its state keep none of them.
    motore.reset();
    stato = StatoRunCassa();
    const auto ricalcola = [this](const auto &cambia, bool danno) {
        az = std::make_unique<AziendaCassa>(false);
        cambia(*az, RegistroDelRicalcolo(), danno);
        IvaPerCassa::RichiestaIvaCassa rq;
        rq.dataDa = "01/01/2024";
        rq.dataA = "29/02/2024";
        rq.tuttiStati = -1;
        rq.modoNote = 2;
        rq.titolo = "Chiusura IVA";
        QString testo = Esegui(rq);
        rq.dataDa = "01/03/2024";
        rq.dataA = "31/12/2024";
        rq.modoNote = 0;
        testo += Esegui(rq);
        return std::make_pair(testo, az->Quadro());
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        const auto atteso = ricalcola(c.cambia, false);
        const auto esito = ricalcola(c.cambia, true);
        EXPECT_EQ(esito.first, atteso.first);
        EXPECT_EQ(esito.second, atteso.second);
    }
}

INSTANTIATE_TEST_SUITE_P(Backend, RegistroCassa, testing::Values(false, true), NomeDelMotore());

} // namespace
