#include "IvaPerCassa.h"
#include "ProvaCassa.h"
#include "StampaQt.h"
#include "SuDueMotori.h"
#include "UtilComuni.h"

#include <gtest/gtest.h>

using Doc = AziendaCassa::Documento;

namespace
{
// Collections booked in an invoice's own registration, and the take-back of an invoice or a
// variation note, on SQLite and on PostgreSQL.
class DisaggCassa : public ProvaCassa
{
protected:
    QString Esegui(const QString &da, const QString &a, const QString &segno, qint16 modoNote = 0)
    {
        IvaPerCassa::RichiestaIvaCassa rq;
        rq.dataDa = da;
        rq.dataA = a;
        rq.titolo = "Chiusura IVA";
        rq.segno = segno;
        rq.modoNote = modoNote;
        // A take-back of the simulation's own update: every state.
        rq.tuttiStati = segno == "+" ? 0 : -1;
        return ProvaCassa::Esegui(rq);
    }
    Doc Vendita(const QDate &data, const QString &numDoc, QList<AziendaCassa::RigaDett> altre = {})
    {
        Doc d;
        d.data = data;
        d.numDoc = numDoc;
        d.righe = {{"22", E("1000"), E("220")}};
        d.altreRighe = altre;
        az->Registra(d);
        return d;
    }
    Doc Nota(const Doc &f, const QDate &data, const QString &numDoc, const char *causale = "NCV")
    {
        Doc n;
        n.data = data;
        n.causale = causale;
        n.preDoc = "NC";
        n.numDoc = numDoc;
        n.preDocOrig = f.preDoc;
        n.numDocOrig = f.numDoc;
        n.dataDocOrig = f.data;
        // A credit note takes amounts back; a debit note adds them.
        const bool credito = QString(causale) == "NCV";
        n.righe = {{"22", credito ? E("-100") : E("100"), credito ? E("-22") : E("22")}};
        n.totale = E("122");
        az->Registra(n);
        return n;
    }
    QString Conta(const QString &tabella, const QString &where = "1 = 1")
    {
        return az->Testo("SELECT COUNT(*) FROM " + tabella + " WHERE " + where);
    }
};

TEST_P(DisaggCassa, IncassiNellaRegistrazioneDellaFatturaInOrdineDiRigaFinoAlPrimoRifiuto)
{
    MotoreCassa &m = Motore(true);
    // Row 1 is never a collection; rows from 2 on count when marked, in either case.
    Doc f;
    f.data = QDate(2024, 3, 10);
    f.numDoc = "9";
    f.righe = {{"22", E("1000"), E("220")}};
    f.altreRighe = {{AziendaCassa::Cliente, "A", E("100"), "s"},
                    {AziendaCassa::Cliente, "A", E("50"), "S"},
                    {AziendaCassa::Banca, "D", E("100"), "N"},
                    {AziendaCassa::Cliente, "A", E("25"), "S"}};
    const int num = az->Registra(f);
    az->Esegui("UPDATE MovPnDett SET IvaPerCassa = 'S' WHERE RigReg = 1");
    az->Testata(7, "9", f.data, E("1220"), {{"22", E("1000"), E("220")}}, "N", true);
    // The row of RigReg 3 is there already: it is refused, and row 5 is not reached.
    az->Esegui("INSERT INTO MovPnCassaIncassiApp (Identif, AnnoReg, NumReg, RigReg, Importo, DareAvere)"
               " VALUES (7, 2024, 1, 3, 1, 'A')");
    EXPECT_FALSE(m.PagamentiDaFattura(true, 7, 2024, num, 2024, 3));
    EXPECT_EQ(stato.msgErr, "\r\n Impossibile inserire Pagamento registrazione (2024 1 Conto 20-01-0001");
    EXPECT_EQ(Conta("MovPnCassaIncassiApp", "RigReg = 2"), "1");
    EXPECT_EQ(Conta("MovPnCassaIncassiApp", "RigReg IN (1, 4, 5)"), "0");
    // Collected with the invoice, in its own period: rows 2 and 3 allocated (the refused one's
    // allocation goes with the caller's rollback), row 5 not.
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPagAnno", 2024, 3), E("18.03") + E("9.02"));

    // A header that is not there: nothing read, the lines say so.
    stato.msgErr.clear();
    EXPECT_FALSE(m.PagamentiDaFattura(true, 99, 2024, num, 2024, 3));
    EXPECT_FALSE(m.PagamentiDaFattura(false, 99, 2024, num, 2024, 3));
    EXPECT_EQ(
        stato.msgErr,
        "\r\n Impossibile inserire Pagamenti da reg. fattura per registrazione \r\nAnno: 2024 Numero: 1"
        "\r\nProblemi nell'identificazione riga di testata inserita"
        "\r\n Impossibile cancellare Pagamenti da reg. fattura per registrazione \r\nAnno: 2024 Numero: 1"
        "\r\nProblemi nell'identificazione riga di testata inserita");
}

TEST_P(DisaggCassa, FatturaIncassataInParteNellaSuaRegistrazioneEPoiTolta)
{
    // 610,00 of 1.220,00 collected in the invoice's own registration, on a progressive key that
    // has no row yet: the invoice's cash-basis columns and the collected ones go in together.
    Vendita(QDate(2024, 3, 10), "9",
            {{AziendaCassa::Cliente, "A", E("610"), "S"}, {AziendaCassa::Banca, "D", E("610")}});
    ASSERT_EQ(Esegui("01/03/2024", "31/03/2024", "+", 1), "");
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassa", 2024, 3), E("220"));
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPag", 2024, 3), E("110"));
    EXPECT_EQ(az->Prog("IvaProgApp", "ImponibIvaCassaIncPagAnno", 2024, 3), E("500"));
    EXPECT_EQ(az->Testo("SELECT Saldato FROM MovPnCassaTesApp"), "N");
    EXPECT_EQ(Conta("MovPnCassaIncassiApp"), "1");

    ASSERT_EQ(Esegui("01/03/2024", "31/03/2024", "-", 1), "");
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassa", 2024, 3), Valuta());
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPag", 2024, 3), Valuta());
    EXPECT_EQ(az->Prog("IvaProgApp", "ImponibIvaCassaIncPagAnno", 2024, 3), Valuta());
    for (const char *t :
         {"MovPnCassaTesApp", "MovPnCassaDetApp", "MovPnCassaIncassiApp", "MovPnCassaIncDetApp"})
        EXPECT_EQ(Conta(t), "0") << t;

    // Settled in full in its own registration: the header is settled.
    az->Esegui("DELETE FROM MovPnDett WHERE RigReg > 1");
    Vendita(QDate(2024, 3, 12), "10", {{AziendaCassa::Cliente, "A", E("1220"), "S"}});
    ASSERT_EQ(Esegui("01/03/2024", "31/03/2024", "+", 1), "");
    EXPECT_EQ(az->Testo("SELECT Saldato FROM MovPnCassaTesApp WHERE NumDoc = '10'"), "S");
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPag", 2024, 3), E("220"));
}

// The side of a collection booked in the invoice's own registration, read by the flag rule: a blank
// before or after it and lower case are the side, as sound; a tab after it, or a letter that is no
// side, is named with its row and nothing of the registration is booked. Trimmed and compared without
// case, a side with a tab was read as the side, one that is none as a take-back of the collection.
TEST_P(DisaggCassa, SegnoDellIncassoNellaRegistrazioneDellaFattura)
{
    const struct {
        const char *lato;
        bool nominato;
    } varianti[] = {{" A", false}, {"A ", false}, {"a", false}, {"A\t", true}, {"x", true}};
    for (const auto &v : varianti) {
        SCOPED_TRACE(v.lato);
        az = std::make_unique<AziendaCassa>(GetParam());
        Vendita(QDate(2024, 3, 10), "9",
                {{AziendaCassa::Cliente, v.lato, E("610"), "S"}, {AziendaCassa::Banca, "D", E("610")}});
        const QString testo = Esegui("01/03/2024", "31/03/2024", "+", 1);
        if (!v.nominato) {
            EXPECT_EQ(testo, "");
            EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPag", 2024, 3), E("110"));
            EXPECT_EQ(az->Testo("SELECT DareAvere FROM MovPnCassaIncassiApp"), "A");
            continue;
        }
        EXPECT_EQ(testo,
                  QString("\r\n Impossibile inserire Pagamenti da reg. fattura per registrazione \r\nAnno:"
                          " 2024 Numero: 1\r\nnella riga 2 il segno '%1' non è né 'D' né 'A'")
                      .arg(UtilComuni::ValoreVisibile(QString::fromLatin1(v.lato))));
        EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPag", 2024, 3), Valuta());
        EXPECT_EQ(Conta("MovPnCassaIncassiApp"), "0");
    }
}

TEST_P(DisaggCassa, RifiutiDelDisaggiornamento)
{
    const Doc f = Vendita(QDate(2024, 3, 10), "9");
    ASSERT_EQ(Esegui("01/03/2024", "31/03/2024", "+", 1), "");
    const QString identif = az->Testo("SELECT Identif FROM MovPnCassaTesApp");

    // A collection booked by a later registration.
    az->Esegui(
        "INSERT INTO MovPnCassaIncassiApp (Identif, AnnoReg, NumReg, RigReg, Importo, DareAvere, IncNotaVar)"
        " VALUES (" +
        identif + ", 2024, 45, 1, 100, 'A', 'N')");
    EXPECT_EQ(
        Esegui("01/03/2024", "31/03/2024", "-", 1),
        "\r\n Impossibile decontabilizzare Fattura A 9 10/03/2024 perchè esistono Pagamenti 'aggiornati'"
        "\r\nanno: 2024 Numero: 45");
    az->Esegui("DELETE FROM MovPnCassaIncassiApp");

    // An updated variation note, however small its trace.
    az->Esegui("UPDATE MovPnCassaTesApp SET ImpNotaVar = 0.0001");
    EXPECT_EQ(Esegui("01/03/2024", "31/03/2024", "-", 1),
              "\r\n Impossibile decontabilizzare Fattura A 9 10/03/2024 perchè c'è una nota di variazione "
              "aggiornata");
    az->Esegui("UPDATE MovPnCassaTesApp SET ImpNotaVar = 0");

    // A note: collections of others on the invoice do not stop it unless booked on notes.
    Nota(f, QDate(2024, 4, 5), "3");
    ASSERT_EQ(Esegui("01/04/2024", "30/04/2024", "+", 2), "");
    EXPECT_EQ(az->Importo("SELECT ImpNotaVar FROM MovPnCassaTesApp"), E("-122"));
    az->Esegui(
        "INSERT INTO MovPnCassaIncassiApp (Identif, AnnoReg, NumReg, RigReg, Importo, DareAvere, IncNotaVar)"
        " VALUES (" +
        identif + ", 2024, 45, 1, 100, 'A', 'S')");
    EXPECT_EQ(
        Esegui("01/04/2024", "30/04/2024", "-", 2),
        "\r\n Impossibile decontabilizzare Nota di variazione NC 3 05/04/2024 perchè esistono Pagamenti "
        "'aggiornati'\r\nanno: 2024 Numero: 45");
    az->Esegui("UPDATE MovPnCassaIncassiApp SET IncNotaVar = 'N', Importo = 0");
    // Its de-update raises the invoice's total again by the note's and recomputes its balance.
    ASSERT_EQ(Esegui("01/04/2024", "30/04/2024", "-", 2), "");
    EXPECT_EQ(az->Importo("SELECT ImpNotaVar FROM MovPnCassaTesApp"), Valuta());
    EXPECT_EQ(az->Importo("SELECT ImponibileVar FROM MovPnCassaDetApp"), Valuta());
    EXPECT_EQ(az->Testo("SELECT Saldato FROM MovPnCassaTesApp"), "N");
    // A debit note on the invoice's side: up on update, down on de-update.
    Nota(f, QDate(2024, 4, 6), "4", "NDV");
    ASSERT_EQ(Esegui("01/04/2024", "30/04/2024", "+", 2), "");
    EXPECT_EQ(az->Importo("SELECT ImpNotaVar FROM MovPnCassaTesApp"), E("122"));
    ASSERT_EQ(Esegui("06/04/2024", "06/04/2024", "-", 2), "");
    EXPECT_EQ(az->Importo("SELECT ImpNotaVar FROM MovPnCassaTesApp"), Valuta());

    // A note without its first row, and a note whose invoice has no header.
    az->Esegui("DELETE FROM MovPnDett WHERE NumReg = 2 AND RigReg = 1");
    EXPECT_EQ(Esegui("05/04/2024", "05/04/2024", "-", 2),
              "\r\n Impossibile decontabilizzare Nota di variazione NC 3 05/04/2024: manca la riga 1 della"
              " registrazione 2024 / 2");
    az->Esegui("DELETE FROM MovPnCassaIncassiApp");
    ASSERT_EQ(Esegui("01/03/2024", "31/03/2024", "-", 1), "");
    EXPECT_EQ(Conta("MovPnCassaTesApp"), "0");
    EXPECT_EQ(
        Esegui("01/03/2024", "31/03/2024", "-", 1),
        "\r\n Impossibile decontabilizzare Fattura A 9 10/03/2024 perchè la registrazione della fattura a cui"
        " si riferisce non è aggiornata");
    // (the note checks that precede a note's de-update speak as the update's)
    EXPECT_EQ(Esegui("06/04/2024", "06/04/2024", "-", 2),
              "\r\n Impossibile inserire Nota di variazione NC 4 06/04/2024 perchè la registrazione della"
              " fattura a cui si riferisce non è aggiornata");
}

TEST_P(DisaggCassa, DisaggiornamentoDellaFatturaScadutaTogliePureLaScadenza)
{
    Vendita(QDate(2024, 3, 10), "9");
    ASSERT_EQ(Esegui("01/03/2024", "31/03/2024", "+", 1), "");
    // Expired in the run of its one-year date.
    MotoreCassa &m = Motore(true);
    stato.dataUltAggCassa = QDate(2025, 3, 10);
    TestataCassa t = *TestataCassa::Leggi(az->az.db(), stato.tabCassaTes, 1000000000);
    ASSERT_TRUE(m.AggSaldoTesCassa(t, {}, {}, "V"));
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPagScad", 2025, 3), E("220"));
    ASSERT_EQ(Esegui("01/03/2024", "31/03/2024", "-", 1), "");
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPagScad", 2025, 3), Valuta());
    for (const char *t : {"MovPnCassaTesApp", "MovPnCassaDetApp", "MovPnCassaIncDetApp"})
        EXPECT_EQ(Conta(t), "0") << t;

    // A header the take-back cannot find, named in its line.
    Motore(true);
    RigaFattura r;
    r.anno = 2024;
    r.numReg = 1;
    EXPECT_FALSE(motore->CancTesCassa(1000000000, r, {}));
    EXPECT_EQ(stato.msgErr,
              "\r\n Cancellazione testata: Impossibile disaggiornare registrazione \r\nAnno: 2024 Numero: 1"
              "\r\nTestata 1000000000 non trovata");
}

INSTANTIATE_TEST_SUITE_P(Backend, DisaggCassa, testing::Values(false, true), NomeDelMotore());

} // namespace
