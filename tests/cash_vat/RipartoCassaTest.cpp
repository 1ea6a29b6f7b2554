#include "ProvaCassa.h"
#include "StampaQt.h"
#include "SuDueMotori.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

#include <cmath>

using Riga = AziendaCassa::Riga;

namespace
{
// The split of collections over the VAT rates of an invoice, and the VAT giro entry.
class RipartoCassa : public ProvaCassa
{
protected:
    void SetUp() override
    {
        ProvaCassa::SetUp();
        if (!az)
            return;
        // Codes that sort in the order of the worked example.
        az->az.CodiceIva("X22", 22, "0");
        az->az.CodiceIva("Y10", 10, "0");
        az->az.CodiceIva("Z0", 0, "3");
    }

    // A collection of the customer on the header, booked on the collection side.
    MotoreCassa::Operazione Incasso(Valuta importo, qint16 annoPer = 2024, qint16 periodo = 3)
    {
        MotoreCassa::Operazione op;
        op.annoPer = annoPer;
        op.periodo = periodo;
        op.annoReg = annoPer;
        op.numReg = 40;
        op.rigReg = 1;
        op.gruppo = "20";
        op.mastro = "01";
        op.conto = "0001";
        op.dataPag = QDate(annoPer, periodo, 10);
        op.dataScad = QDate(2025, 2, 10);
        op.importo = importo;
        op.dareAvere = "A";
        op.segnoInc = "A";
        return op;
    }
    MotoreCassa::Operazione Scadenza(const QDate &data)
    {
        MotoreCassa::Operazione op;
        op.riscad = op.scaduto = true;
        op.dataPag = QDate(2999, 1, 1);
        op.dataScad = data;
        return op;
    }
    TestataCassa Tes(int identif) { return *TestataCassa::Leggi(az->az.db(), stato.tabCassaTes, identif); }
    // Allocated taxable and VAT of a code (or of every code).
    std::pair<Valuta, Valuta> Ripartito(const QString &where)
    {
        QSqlQuery q(az->az.db());
        EXPECT_TRUE(
            q.exec("SELECT SUM(Imponibile), SUM(Imposta) FROM " + stato.tabCassaIncDet + " WHERE " + where));
        q.next();
        return {Valuta::daDouble(q.value(0).toDouble()), Valuta::daDouble(q.value(1).toDouble())};
    }

    MotoreCassa::Giro giro, giroPass;
};

TEST_P(RipartoCassa, EsempioDiUnaFatturaConDueAliquoteEUnaParteSenzaIva)
{
    MotoreCassa &m = Motore(true);
    az->Testata(1, "7", QDate(2024, 2, 10), E("1220"),
                {{"X22", E("500"), E("110")}, {"Y10", E("500"), E("50")}}, "N", true);
    TestataCassa t = Tes(1);
    ASSERT_TRUE(m.RipartisciIncasso(t, Incasso(E("305")), giro, giroPass));
    EXPECT_EQ(Ripartito("Iva = 'X22'"), std::make_pair(E("125"), E("27.5")));
    EXPECT_EQ(Ripartito("Iva = 'Y10'"), std::make_pair(E("125"), E("12.5")));
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPag", 2024, 3, "X22"), E("27.5"));
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPagAnno", 2024, 3, "Y10"), E("12.5"));
    // A simulation makes no giro entry.
    EXPECT_EQ(giro.anno, -1);

    // The later expiry: the rest of each row, in the period of the expiry date, kind 2.
    ASSERT_TRUE(m.RipartisciIncasso(t, Scadenza(QDate(2025, 2, 10)), giro, giroPass));
    EXPECT_EQ(Ripartito("Iva = 'X22' AND PassatoAnno = 'S'"), std::make_pair(E("375"), E("82.5")));
    EXPECT_EQ(Ripartito("Iva = 'Y10' AND PassatoAnno = 'S'"), std::make_pair(E("375"), E("37.5")));
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnCassaIncDetApp WHERE PassatoAnno = 'S' AND RigReg = 0"
                        " AND AnnoReg = 2024 AND NumReg = 1 AND AnnoPer = 2025 AND Periodo = 2"),
              "2");
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPagScad", 2025, 2, "X22"), E("82.5"));
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPagAnno", 2025, 2, "X22"), Valuta());
    EXPECT_EQ(giro.anno, -1);
    EXPECT_EQ(giroPass.anno, -1);
}

TEST_P(RipartoCassa, IncassoDelSessantaPerCentoRendeEsigibileIlSessantaPerCentoDellIva)
{
    // Art. 32-bis D.L. 83/2012: the VAT falls due as the invoice is collected.
    MotoreCassa &m = Motore(true);
    az->Testata(1, "7", QDate(2024, 1, 10), E("2440"), {{"22", E("2000"), E("440")}}, "N", true);
    TestataCassa t = Tes(1);
    ASSERT_TRUE(m.RipartisciIncasso(t, Incasso(E("1464"), 2024, 3), giro, giroPass));
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPag", 2024, 3), E("264"));
    EXPECT_EQ(az->Prog("IvaProgApp", "ImponibIvaCassaIncPag", 2024, 3), E("1200"));
    Valuta imponibile;
    EXPECT_EQ(E("440") - m.CalcTotIvaPrec(1, "22", imponibile), E("176")); // still suspended
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM IvaProgApp WHERE Periodo <> 3"), "0");
}

TEST_P(RipartoCassa, OgniIncassoSiRipartisceAlCentesimoInProporzione)
{
    // Headers of one to four rows with a part without VAT, awkward amounts, many collections:
    // taxable + VAT + the part without VAT is the amount to the cent, and each rate's VAT is
    // within 0,02 of its VAT times the share collected (DM 11/07/2013).
    const QList<QList<Riga>> fatture = {
        {{"22", E("1234.57"), E("271.61")}},
        {{"22", E("99.99"), E("22")}, {"10", E("0.01"), E("0")}},
        {{"22", E("333.33"), E("73.33")}, {"10", E("777.77"), E("77.78")}, {"5", E("10.01"), E("0.5")}},
        {{"22", E("1.11"), E("0.24")},
         {"10", E("2.22"), E("0.22")},
         {"4", E("3.33"), E("0.13")},
         {"N1", E("400"), E("0")}},
    };
    const Valuta senzaIva[] = {E("2"), E("0"), E("15.49"), E("77.47")};
    MotoreCassa &m = Motore(true);
    quint64 seme = 20240917;
    for (int f = 0; f < fatture.size(); ++f) {
        Valuta lordo;
        for (const Riga &r : fatture[f])
            lordo += r.imponibile + r.imposta;
        const Valuta totale = lordo + senzaIva[f];
        az->Testata(f + 1, QString::number(f + 1), QDate(2024, 1, 10), totale, fatture[f], "N", true);
        TestataCassa t = Tes(f + 1);
        for (int prova = 0; prova < 40; ++prova) {
            seme = seme * 6364136223846793005ULL + 1442695040888963407ULL;
            const Valuta importo =
                Valuta::daGrezzo(static_cast<qint64>((seme >> 33) % totale.grezzo()) / 100 * 100 + 100);
            az->Esegui("DELETE FROM MovPnCassaIncDetApp");
            ASSERT_TRUE(m.RipartisciIncasso(t, Incasso(importo), giro, giroPass))
                << stato.msgErr.toStdString();
            const auto [imp, iva] = Ripartito("Identif = " + QString::number(f + 1));
            // The part without VAT, worked out here: amount x (total - gross of the rows) / total.
            const long double quota = static_cast<long double>(importo.grezzo()) * (totale - lordo).grezzo() /
                                      totale.grezzo() / Valuta::Scala;
            const Valuta parteSenzaIva = Valuta::daDouble(static_cast<double>(std::round(quota * 100) / 100));
            EXPECT_EQ(imp + iva + parteSenzaIva, importo) << f << " " << importo.aTesto().toStdString();
            for (const Riga &r : fatture[f]) {
                const double attesa = r.imposta.aDouble() * importo.aDouble() / totale.aDouble();
                const Valuta ivaRiga =
                    Ripartito("Identif = " + QString::number(f + 1) + " AND Iva = '" + r.iva + "'").second;
                EXPECT_LE(std::abs(ivaRiga.aDouble() - attesa), 0.02 + 1e-9)
                    << f << " " << r.iva.toStdString() << " " << importo.aTesto().toStdString();
            }
        }
    }
}

TEST_P(RipartoCassa, CasiParticolariDellaRipartizione)
{
    MotoreCassa &m = Motore(true);
    // Settling: each row takes exactly what it still has open, whatever the amount.
    az->Testata(1, "1", QDate(2024, 1, 10), E("1220"),
                {{"X22", E("500"), E("110")}, {"Y10", E("500"), E("50")}}, "N", true);
    TestataCassa t = Tes(1);
    ASSERT_TRUE(m.RipartisciIncasso(t, Incasso(E("305")), giro, giroPass));
    MotoreCassa::Operazione saldo = Incasso(E("1"));
    saldo.saldato = true;
    saldo.rigReg = 2;
    ASSERT_TRUE(m.RipartisciIncasso(t, saldo, giro, giroPass));
    EXPECT_EQ(Ripartito("Identif = 1 AND Iva = 'X22' AND RigReg = 2"), std::make_pair(E("375"), E("82.5")));
    EXPECT_EQ(Ripartito("Identif = 1 AND Iva = 'Y10' AND RigReg = 2"), std::make_pair(E("375"), E("37.5")));

    // An operation on the invoice's own side (a refund) takes collected amounts back.
    az->Testata(2, "2", QDate(2024, 1, 10), E("122"), {{"22", E("100"), E("22")}}, "N", true);
    t = Tes(2);
    MotoreCassa::Operazione rimborso = Incasso(E("61"));
    rimborso.dareAvere = "D";
    ASSERT_TRUE(m.RipartisciIncasso(t, rimborso, giro, giroPass));
    EXPECT_EQ(Ripartito("Identif = 2"), std::make_pair(E("-50"), E("-11")));

    // Collections beyond the total: only what brings the allocated total to the collected one.
    // Here 122,00 allocated, 150,00 collected, and a refund of 30,00: 2,00 comes back.
    ASSERT_TRUE(m.RipartisciIncasso(t, Incasso(E("183")), giro, giroPass));
    EXPECT_EQ(Ripartito("Identif = 2").first + Ripartito("Identif = 2").second, E("122"));
    MotoreCassa::Operazione oltre = Incasso(E("30"));
    oltre.dareAvere = "D";
    oltre.totIncPrec = E("150");
    ASSERT_TRUE(m.RipartisciIncasso(t, oltre, giro, giroPass));
    EXPECT_EQ(Ripartito("Identif = 2").first + Ripartito("Identif = 2").second, E("120"));

    // A year other than the invoice's VAT year: the allocation is of kind 1.
    az->Testata(3, "3", QDate(2024, 11, 10), E("122"), {{"22", E("100"), E("22")}}, "N", true);
    t = Tes(3);
    ASSERT_TRUE(m.RipartisciIncasso(t, Incasso(E("122"), 2025, 1), giro, giroPass));
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPag", 2025, 1), E("22"));
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPagAnno", 2025, 1), Valuta());

    // Rows at 0 % are written too; a header without rows writes nothing.
    az->Testata(4, "4", QDate(2024, 1, 10), E("100"), {{"Z0", E("100"), E("0")}}, "N", true);
    t = Tes(4);
    ASSERT_TRUE(m.RipartisciIncasso(t, Incasso(E("40")), giro, giroPass));
    EXPECT_EQ(Ripartito("Identif = 4"), std::make_pair(E("40"), Valuta()));
    az->Testata(5, "5", QDate(2024, 1, 10), E("100"), {}, "N", true);
    t = Tes(5);
    ASSERT_TRUE(m.RipartisciIncasso(t, Incasso(E("40")), giro, giroPass));
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnCassaIncDetApp WHERE Identif = 5"), "0");

    // An invoice brought to 0 by its notes, with two rows, cannot be split: that operation fails
    // with its line and nothing else.
    az->Testata(6, "6", QDate(2024, 1, 10), E("0"),
                {{"X22", E("100"), E("22")}, {"Y10", E("-100"), E("-22")}}, "N", true);
    t = Tes(6);
    EXPECT_EQ(stato.msgErr, "");
    EXPECT_FALSE(m.RipartisciIncasso(t, Incasso(E("10")), giro, giroPass));
    EXPECT_EQ(stato.msgErr,
              "\r\n Impossibile ripartire l'incasso registrazione (2024 40 Conto 20-01-0001) sulle"
              " aliquote: il totale della fattura con le note di variazione è zero");

    // A total of 0 is no error where nothing is split by it. With one rate there is no share
    // without VAT to take out: the collection goes to that rate.
    az->Testata(7, "7", QDate(2024, 1, 10), E("0"), {{"X22", E("100"), E("22")}}, "N", true);
    t = Tes(7);
    ASSERT_TRUE(m.RipartisciIncasso(t, Incasso(E("61")), giro, giroPass)) << stato.msgErr.toStdString();
    EXPECT_EQ(Ripartito("Identif = 7"), std::make_pair(E("50"), E("11")));
    // Settling takes what each rate still has open, whatever the total.
    az->Testata(8, "8", QDate(2024, 1, 10), E("0"),
                {{"X22", E("100"), E("22")}, {"Y10", E("-100"), E("-10")}}, "N", true);
    t = Tes(8);
    MotoreCassa::Operazione saldoZero = Incasso(E("12"));
    saldoZero.saldato = true;
    ASSERT_TRUE(m.RipartisciIncasso(t, saldoZero, giro, giroPass)) << stato.msgErr.toStdString();
    EXPECT_EQ(Ripartito("Identif = 8 AND Iva = 'X22'"), std::make_pair(E("100"), E("22")));
    EXPECT_EQ(Ripartito("Identif = 8 AND Iva = 'Y10'"), std::make_pair(E("-100"), E("-10")));
    // At the one-year term each rate falls due for what it still has open.
    az->Testata(9, "9", QDate(2024, 1, 10), E("0"),
                {{"X22", E("100"), E("22")}, {"Y10", E("-100"), E("-10")}}, "N", true);
    t = Tes(9);
    ASSERT_TRUE(m.RipartisciIncasso(t, Scadenza(QDate(2025, 1, 10)), giro, giroPass))
        << stato.msgErr.toStdString();
    EXPECT_EQ(Ripartito("Identif = 9 AND Iva = 'X22'"), std::make_pair(E("100"), E("22")));
    EXPECT_EQ(Ripartito("Identif = 9 AND Iva = 'Y10'"), std::make_pair(E("-100"), E("-10")));
}

TEST_P(RipartoCassa, GirocontoIvaInUnaCorsaReale)
{
    // A journal host that numbers, stores and posts: the giro entry's two rows.
    QList<QVariantMap> testate;
    stato = az->Stato();
    MotoreCassa &m = Motore(false);
    qint32 numero = 500;
    stato.ganci.proxNumReg = [&](qint16, bool) { return numero++; };
    stato.ganci.scriviNumReg = [&](const QVariantMap &t) { testate << t; };
    stato.ganci.registraMovimento = [](qint16, qint32 n, QString &avviso, int &, QString &) {
        avviso = QString("registrazione %1 con data fuori esercizio").arg(n);
    };
    az->parametri["Ditta.Moneta"] = "Euro";
    stato.leggiParam = az->Lettore();
    for (const QStringList &c : {QStringList{"G", "25", "01", "0004"}, QStringList{"G", "25", "01", "0001"}})
        az->az.Conto(c[0], c[1], c[2], c[3]);
    az->Testata(1, "7", QDate(2024, 2, 10), E("1220"),
                {{"X22", E("500"), E("110")}, {"Y10", E("500"), E("50")}});
    TestataCassa t = *TestataCassa::Leggi(az->az.db(), "MovPnCassaTes", 1);
    ASSERT_TRUE(m.RipartisciIncasso(t, Incasso(E("305")), giro, giroPass));
    EXPECT_EQ(giro.anno, 2024);
    EXPECT_EQ(giro.numero, 500);
    EXPECT_EQ(giroPass.anno, -1);
    EXPECT_EQ(stato.msgErr,
              "\r\n Segnalazione nella contabilizzazione registrazione 500 con data fuori esercizio");
    ASSERT_EQ(testate.size(), 1);
    EXPECT_EQ(testate[0]["DataReg"].toDate(), QDate(2024, 3, 10));
    EXPECT_EQ(testate[0]["Causale"].toString(), "GIV");
    EXPECT_EQ(testate[0]["DescrAgg"].toString(), "Rif.Doc.A/7 del 10/02/2024");
    EXPECT_EQ(testate[0]["Moneta"].toString(), "Euro");
    // The customers' cash-basis VAT account is debited, the sales VAT account credited.
    EXPECT_EQ(az->Testo("SELECT DareAvere || GruppoPartita || MastroPartita || ContoPartita || ContoCPartita "
                        "|| TipoPartita"
                        " FROM MovPnDett WHERE Anno = 2024 AND NumReg = 500 AND RigReg = 1"),
              "D25010004"
              "0001G");
    EXPECT_EQ(az->Testo("SELECT DareAvere || ContoPartita FROM MovPnDett WHERE Anno = 2024 AND NumReg = 500 "
                        "AND RigReg = 2"),
              "A0001");
    EXPECT_EQ(az->Importo("SELECT ImportoMon FROM MovPnDett WHERE NumReg = 500 AND RigReg = 2"), E("40"));

    // A negative amount on a purchase: the sides swap, the amounts stay positive.
    t.tipoReg = "a";
    MotoreCassa::Giro g;
    ASSERT_TRUE(m.RegGirocontoIva(t, E("-12.5"), g, QDate(2024, 5, 2)));
    EXPECT_EQ(az->Testo("SELECT DareAvere || ContoPartita FROM MovPnDett WHERE NumReg = 501 AND RigReg = 1"),
              "A0002");
    EXPECT_EQ(az->Testo("SELECT DareAvere || ContoPartita FROM MovPnDett WHERE NumReg = 501 AND RigReg = 2"),
              "D0005");
    EXPECT_EQ(az->Importo("SELECT ImportoMon FROM MovPnDett WHERE NumReg = 501 AND RigReg = 1"), E("12.5"));

    // The host's errors, and the program's own hooks: no number, so nothing is written.
    stato.ganci.registraMovimento = [](qint16, qint32, QString &, int &errori, QString &errore) {
        ++errori;
        errore = "causale non valida";
    };
    stato.msgErr.clear();
    EXPECT_FALSE(m.RegGirocontoIva(t, E("1"), g, QDate(2024, 5, 2)));
    EXPECT_EQ(stato.msgErr, "\r\n Errore nella contabilizzazione causale non valida");
    stato.ganci = GanciPrimaNota::Programma();
    stato.msgErr.clear();
    const QString righe = az->Testo("SELECT COUNT(*) FROM MovPnDett");
    EXPECT_FALSE(m.RegGirocontoIva(t, E("1"), g, QDate(2024, 5, 2)));
    EXPECT_TRUE(stato.msgErr.startsWith("\r\n Errore nella contabilizzazione nessun numero di registrazione"))
        << stato.msgErr.toStdString();
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnDett"), righe);
}

TEST_P(RipartoCassa, RiferimentoAlDocumentoECancellazioneDelGiroconto)
{
    const QDate d(2023, 3, 3);
    const struct {
        const char *pre, *num, *atteso;
    } riferimenti[] = {
        {".", "15", "Rif.Doc.15 del 03/03/2023"},
        {"", "15", "Rif.Doc.15 del 03/03/2023"},
        {"AB", "123456", "Rif.Doc.AB/123456 03/03/2023"},
        {"ABCD", "1234567", "Doc.ABCD/1234567 03/03/2023"},
        {"ABCDEFGH", "123456789012345", "FGH/123456789012345 03/03/2023"},
    };
    for (const auto &r : riferimenti)
        EXPECT_EQ(MotoreCassa::RiferimentoDocumento(r.pre, r.num, d), r.atteso) << r.num;

    // Deleting a giro in a real run: refused by the registration's states, journal first, read by the
    // flag rule; a journal state that is none of the journal's is named as stored.
    MotoreCassa &m = Motore(false);
    const struct {
        const char *gio, *iva, *testo;
    } stati[] = {
        {"S", "A", "del Giornale Bollato: Giornale Stampato"},
        {" s", "", "del Giornale Bollato: Giornale Stampato"},
        {"E", "", "del Giornale Bollato: Giornale In Stampa"},
        {"X", "", "del Giornale Bollato: 'X', che non è nessuno di quelli previsti (nessuno, 'E', 'S')"},
        {"S\t", "",
         "del Giornale Bollato: 'S<U+0009>', che non è nessuno di quelli previsti (nessuno, 'E', 'S')"},
        {"", "A", "del Libro Iva:  Iva Aggior."},
        {"", "T", "del Libro Iva:  Iva Aggior. in simulazione"},
        {"", "S", "del Libro Iva:  Reg.Iva Stampato"},
        {"", "e", "del Libro Iva:  Reg.Iva In Stampa"},
    };
    TestataCassa t;
    for (const auto &s : stati) {
        az->Esegui("DELETE FROM MovPnTes");
        az->az.Inserisci("MovPnTes",
                         {{"Anno", 2023},
                          {"NumReg", 15},
                          {"StatoGio", *s.gio ? QVariant(s.gio) : QVariant(QMetaType::fromType<QString>())},
                          {"StatoIva", *s.iva ? QVariant(s.iva) : QVariant(QMetaType::fromType<QString>())}});
        stato.msgErr.clear();
        EXPECT_FALSE(m.CancRegGirocontoIva(t, MotoreCassa::Giro{2023, 15})) << s.testo;
        EXPECT_EQ(stato.msgErr,
                  QString("\r\nImpossibile Cancellare registrazioni Anno: 2023 numero: 15 con stato ") +
                      s.testo);
    }
    // Free to go: this program deletes no journal registration, and says so.
    az->Esegui("UPDATE MovPnTes SET StatoGio = NULL, StatoIva = NULL");
    stato.msgErr.clear();
    EXPECT_FALSE(m.CancRegGirocontoIva(t, MotoreCassa::Giro{2023, 15}));
    EXPECT_TRUE(
        stato.msgErr.startsWith("\r\n Errore nella cancellazione della registrazione di Prima nota Anno: 2023"
                                " numero: 15 - "))
        << stato.msgErr.toStdString();
    stato.ganci.cancRegPrimaNota = [](qint16, qint32, QString &) { return true; };
    EXPECT_TRUE(m.CancRegGirocontoIva(t, MotoreCassa::Giro{2023, 15}));
    // No giro kept: nothing looked for.
    for (qint16 anno : {qint16(-1), qint16(0)})
        EXPECT_TRUE(m.CancRegGirocontoIva(t, MotoreCassa::Giro{anno, 15}));
    t.annoMovIva = 0;
    EXPECT_TRUE(m.CancRegGirocontoIva(t, std::nullopt));

    // A simulation neither reads nor writes, whatever it is asked.
    MotoreCassa &s = Motore(true);
    az->Esegui("ALTER TABLE MovPnTes RENAME TO MovPnTesAltrove");
    MotoreCassa::Giro g{7, 8};
    EXPECT_TRUE(s.RegGirocontoIva(t, E("10"), g, QDate(2024, 1, 1)));
    EXPECT_EQ(g.anno, 7);
    EXPECT_EQ(g.numero, 8);
    EXPECT_TRUE(s.CancRegGirocontoIva(t, MotoreCassa::Giro{2023, 15}));
    EXPECT_EQ(stato.msgErr, "");
    az->Esegui("ALTER TABLE MovPnTesAltrove RENAME TO MovPnTes");
}

INSTANTIATE_TEST_SUITE_P(Backend, RipartoCassa, testing::Values(false, true), NomeDelMotore());

} // namespace
