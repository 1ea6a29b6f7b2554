// The journal's final-print protocol, its counters and the balance check, on SQLite and on
// PostgreSQL through ODBC.
#include "GioBolla.h"
#include "ProvaGiornale.h"
#include "RecuperoGioBolla.h"
#include "StampaQt.h"
#include "SuDueMotori.h"
#include "UtilComuni.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <utility>

namespace
{

using Motore = AziendaGiornale::Motore;
using namespace ProvaGiornale;

const QString T1 = QStringLiteral("T1");

QDate G(int mese, int giorno)
{
    return QDate(AziendaGiornale::Anno, mese, giorno);
}

// A reprint of the range from the start of the year's journal: line 0, no progressives.
SelGioBolla Ristampa(AziendaGiornale &az, const QDate &da, const QDate &a)
{
    SelGioBolla s = Definitiva(az, T1, da, a);
    s.giTipoStaGio = 2;
    s.glUltRigaPerPrec = s.glUltRigaBuona = 0;
    s.gdProgrDareRist = s.gdProgrAvereRist = Valuta();
    return s;
}

class Protocollo : public SuMotore<Motore>
{
protected:
    void PreparaCaso() override
    {
        az = std::make_unique<AziendaGiornale>(GetParam());
        ctx = Contesto(*az);
    }

    // The lines of the headers dated in the range, and the sum of their debit or credit lines.
    QString Periodo(const QDate &da, const QDate &a)
    {
        return QStringLiteral(" FROM MovPnDett JOIN MovPnTes ON MovPnTes.Anno = MovPnDett.Anno"
                              " AND MovPnTes.NumReg = MovPnDett.NumReg WHERE MovPnTes.DataReg >= '%1'"
                              " AND MovPnTes.DataReg <= '%2'")
            .arg(da.toString(Qt::ISODate), a.toString(Qt::ISODate));
    }

    std::unique_ptr<AziendaGiornale> az;
    ContestoGioBolla ctx;
};

} // namespace

TEST_P(Protocollo, StampaDefinitivaMarcaAvanzaIContatoriETornaAFaseZero)
{
    SelGioBolla sel = Definitiva(*az, T1, G(1, 1), G(1, 31));
    ASSERT_EQ(GioBolla::StampaGiornale(ctx, sel, az->Lancio(sel, 1)), 0)
        << az->errori.join(u'\n').toStdString();
    EXPECT_EQ(az->errori, QStringList());
    const qint64 linee = az->Conta(QStringLiteral("SELECT COUNT(*) AS v") + Periodo(G(1, 1), G(1, 31)));
    const qint64 testate =
        az->Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE DataReg <= '2023-01-31'"));
    const qint64 tutte = az->Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes"));
    const qint64 tutteLinee = az->Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnDett"));
    EXPECT_EQ(az->Stati(), QStringLiteral("testate - %1\ntestate S %2\nrighe - %3\nrighe S %4")
                               .arg(tutte - testate)
                               .arg(testate)
                               .arg(tutteLinee - linee)
                               .arg(linee));
    const Valuta dare = az->Somma(QStringLiteral("SELECT SUM(Importo) AS v") + Periodo(G(1, 1), G(1, 31)) +
                                  QStringLiteral(" AND DareAvere = 'D'"));
    const QString ultima =
        az->Valore(QStringLiteral("SELECT MAX(DataReg) AS v FROM MovPnTes WHERE DataReg <= '2023-01-31'"));
    EXPECT_EQ(az->Contatori(), QStringLiteral("%1 %2 %2 %3 %4")
                                   .arg(linee)
                                   .arg(dare.aTesto(2))
                                   .arg(UtilComuni::AData(Variant(ultima)).toString(Qt::ISODate))
                                   .arg(sel.glUltPagGio));
    EXPECT_GE(sel.glUltPagGio, 1);
    EXPECT_EQ(az->Fasi(), QStringLiteral("T1 0"));
    // The date of the last line is stored as a date.
    if (GetParam() == Motore::SQLite) {
        EXPECT_EQ(az->Valore(QStringLiteral("SELECT DataUltArtStamp AS v FROM TabEseCoge")), ultima);
    }
}

// A year of monthly final prints, each going on from the counters the one before left: the
// counters then agree with the SQL sums of the lines printed, and the next print goes on from them.
TEST_P(Protocollo, UnAnnoDiStampeDefinitiveConcordaConLeSommeSql)
{
    for (int mese = 1; mese <= 12; ++mese) {
        SCOPED_TRACE(mese);
        SelGioBolla sel = Definitiva(*az, T1, G(mese, 1), G(mese, 1).addMonths(1).addDays(-1));
        ASSERT_EQ(GioBolla::StampaGiornale(ctx, sel, az->Lancio(sel, sel.glUltPagGio + 1)), 0)
            << az->errori.join(u'\n').toStdString();
    }
    const QString stampate = QStringLiteral(" FROM MovPnDett WHERE Anno = 2023 AND StatoGio = 'S'");
    const Valuta dare = az->Somma(QStringLiteral("SELECT SUM(Importo) AS v") + stampate +
                                  QStringLiteral(" AND DareAvere = 'D'"));
    const Valuta avere = az->Somma(QStringLiteral("SELECT SUM(Importo) AS v") + stampate +
                                   QStringLiteral(" AND DareAvere = 'A'"));
    const qint64 linee = az->Conta(QStringLiteral("SELECT COUNT(*) AS v") + stampate);
    EXPECT_EQ(linee, az->Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnDett")));
    EXPECT_EQ(dare, avere);
    GioBolla::Esercizio es;
    ASSERT_TRUE(GioBolla::LeggiEsercizio(ctx, AziendaGiornale::Anno, es, nullptr));
    EXPECT_EQ(es.ultRiga, linee);
    EXPECT_EQ(es.progrDare, dare);
    EXPECT_EQ(es.progrAvere, avere);
    EXPECT_EQ(es.dataUltArt, UtilComuni::AData(Variant(
                                 az->Valore(QStringLiteral("SELECT MAX(DataReg) AS v FROM MovPnTes")))));
    EXPECT_GE(es.ultPag, 12);
    EXPECT_EQ(az->Fasi(), QStringLiteral("T1 0"));

    // A new entry of December, printed by the next final print: numbered on, opening with the
    // stored progressives, on the page after the last one.
    az->Esegui(QStringLiteral(
        "INSERT INTO MovPnTes (Anno, NumReg, DataReg, Causale) VALUES (2023, 9001, '2023-12-31', 'SPB')"));
    az->Esegui(QStringLiteral(
        "INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoPartita, GruppoPartita, MastroPartita,"
        " ContoPartita, DareAvere, Importo) VALUES (2023, 9001, 1, '1', '70', '01', '0006', 'D', 3.5),"
        " (2023, 9001, 2, '1', '10', '02', '0001', 'A', 3.5)"));
    SelGioBolla sel = Definitiva(*az, T1, G(12, 31), G(12, 31));
    ASSERT_EQ(GioBolla::StampaGiornale(ctx, sel, az->Lancio(sel, sel.glUltPagGio + 1)), 0);
    const QString testo = az->stampati.last();
    EXPECT_TRUE(testo.contains(QStringLiteral("2023/%1").arg(es.ultPag + 1)));
    EXPECT_TRUE(testo.contains(QRegularExpression(QStringLiteral("Riporto +%1 +%1")
                                                      .arg(QRegularExpression::escape(UtilComuni::Formatta(
                                                          Variant(dare), QStringLiteral("#,##0.00")))))));
    EXPECT_TRUE(testo.contains(QStringLiteral("   %1 70010006 ").arg(es.ultRiga + 1)));
    GioBolla::Esercizio dopo;
    ASSERT_TRUE(GioBolla::LeggiEsercizio(ctx, AziendaGiornale::Anno, dopo, nullptr));
    EXPECT_EQ(dopo.ultRiga, es.ultRiga + 2);
    EXPECT_EQ(dopo.progrDare, es.progrDare + Valuta::daGrezzo(35000));
    EXPECT_EQ(dopo.ultPag, es.ultPag + 1);
}

TEST_P(Protocollo, PrestampaERistampaNonToccanoStatiEFasi)
{
    SelGioBolla sel = Definitiva(*az, T1, G(1, 1), G(3, 31));
    sel.giTipoStaGio = 0;
    const QString prima = az->Stati() + az->Contatori();
    ASSERT_EQ(GioBolla::StampaGiornale(ctx, sel, az->Lancio(sel)), 0);
    EXPECT_EQ(az->Stati() + az->Contatori(), prima);
    EXPECT_EQ(az->Fasi(), QStringLiteral("T1 0"));
    // The rows hold the selections, for the next opening.
    EXPECT_EQ(az->Conta(QStringLiteral("SELECT COUNT(*) AS v FROM AppoggioTemp WHERE Utente = 'T1'")), 14);
}

// The window unloaded while its print waited on the preview (the program's end, its own close): the
// request ends where the print returned, whatever the print kind. No step after the print, no
// message, no counter moved; a final print keeps its phase for the recovery.
TEST_P(Protocollo, FinestraScaricataDuranteLAnteprimaFermaLaRichiesta)
{
    const struct {
        qint16 tipo;
        QString fasi;
    } casi[] = {{0, QStringLiteral("T1 0")}, {1, QStringLiteral("T1 2")}, {2, QStringLiteral("T1 0")}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.tipo);
        AziendaGiornale prova(GetParam());
        ContestoGioBolla contesto = Contesto(prova);
        QStringList passi;
        contesto.passo = [&passi](const char *passo) { passi << QString::fromLatin1(passo); };
        // A reprint prints lines already on the journal, from the year's first.
        if (c.tipo == 2) {
            SelGioBolla def = Definitiva(prova, T1, G(1, 1), G(1, 31));
            ASSERT_EQ(GioBolla::StampaGiornale(Contesto(prova), def, prova.Lancio(def)), 0);
            prova.stampati.clear();
        }
        SelGioBolla sel =
            c.tipo == 2 ? Ristampa(prova, G(1, 1), G(1, 31)) : Definitiva(prova, T1, G(1, 1), G(1, 31));
        sel.giTipoStaGio = c.tipo;
        const QString contatori = prova.Contatori();
        const std::function<EsitoStampa()> stampa = prova.Lancio(sel);
        const auto scaricata = [&] {
            stampa();
            passi << QStringLiteral("finestra scaricata");
            return EsitoStampa::FinestraScaricata;
        };
        EXPECT_EQ(GioBolla::StampaGiornale(contesto, sel, scaricata), 1);
        EXPECT_EQ(passi.value(passi.size() - 1), QStringLiteral("finestra scaricata"))
            << passi.join(u' ').toStdString();
        EXPECT_EQ(prova.stampati.size(), 1);
        EXPECT_EQ(prova.messaggi, QStringList());
        EXPECT_EQ(prova.errori, QStringList());
        EXPECT_EQ(prova.Contatori(), contatori);
        EXPECT_EQ(prova.Fasi(), c.fasi);
    }
}

// January and February printed final (lines 1 to L). A reprint never numbers a line past L, nor moves the
// year's counters: from line 0 it prints and writes nothing, its last line L; every other road stops it
// before it prints or writes anything, naming why: a previous period's line typed too high (the highest that
// fits named), March's lines marked printed by hand after L, counters behind the printed lines, and a
// counter that cannot be read.
TEST_P(Protocollo, RistampaNonPassaLUltimaRigaNeMuoveIContatori)
{
    SelGioBolla def = Definitiva(*az, T1, G(1, 1), G(2, 28));
    ASSERT_EQ(GioBolla::StampaGiornale(ctx, def, az->Lancio(def)), 0);
    const qint32 ultima = def.glUltRigaGio;
    const qint64 marzo = az->Conta(QStringLiteral("SELECT COUNT(*) AS v") + Periodo(G(3, 1), G(3, 31)));
    ASSERT_GT(marzo, 0);
    ASSERT_GT(ultima, marzo);
    const QString fermata = QStringLiteral("Giornale Bollato: Ristampa non eseguita: ");
    const struct {
        const char *nome;
        const char *danno; // run before the reprint
        QDate da, a;
        qint32 precedente;
        QString messaggio; // empty: it prints
    } casi[] = {
        {"gennaio e febbraio dalla riga 0", nullptr, G(1, 1), G(2, 28), 0, {}},
        {"gennaio e febbraio dalla riga 5", nullptr, G(1, 1), G(2, 28), 5,
         RistampaOltreLUltimaRiga(5, ultima, ultima)},
        {"marzo segnato stampato a mano, dopo l'ultima riga",
         "UPDATE MovPnTes SET StatoGio = 'S' WHERE DataReg BETWEEN '2023-03-01' AND '2023-03-31'", G(3, 1),
         G(3, 31), ultima, RistampaOltreLUltimaRiga(ultima, qint32(marzo), ultima)},
        {"contatori indietro", "UPDATE TabEseCoge SET UltRigaGiornale = 10", G(1, 1), G(2, 28), 0,
         QStringLiteral("le %1 righe che la ristampa prende sono più di quelle che i contatori del giornale"
                        " dell'anno 2023 contano come stampate: i contatori sono indietro rispetto alle righe"
                        " stampate, e nessuna ultima riga del periodo precedente fa stare la ristampa fra le"
                        " righe del giornale.\r\nCorreggere i contatori del giornale dell'anno (TabEseCoge)"
                        " prima di ristampare.")
             .arg(ultima)},
        {"ultima riga vuota", "UPDATE TabEseCoge SET UltRigaGiornale = NULL", G(1, 1), G(2, 28), 0,
         QStringLiteral(
             "i contatori del giornale non si possono leggere:\r\nanno contabile 2023: il contatore"
             " UltRigaGiornale è vuoto, ma documenti dell'anno sono già stati stampati in"
             " definitiva\r\nIndicarne il valore e ripetere la stampa.")},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        AziendaGiornale prova(GetParam());
        const ContestoGioBolla cp = Contesto(prova);
        SelGioBolla prima = Definitiva(prova, T1, G(1, 1), G(2, 28));
        ASSERT_EQ(GioBolla::StampaGiornale(cp, prima, prova.Lancio(prima)), 0);
        if (c.danno)
            prova.Esegui(QString::fromLatin1(c.danno));
        prova.stampati.clear();
        const QString libri = Libri(prova);
        SelGioBolla rist = Ristampa(prova, c.da, c.a);
        rist.glUltRigaPerPrec = rist.glUltRigaBuona = c.precedente;
        const int esito = GioBolla::StampaGiornale(cp, rist, prova.Lancio(rist));
        EXPECT_EQ(Libri(prova), libri);
        EXPECT_EQ(prova.errori, QStringList());
        if (c.messaggio.isEmpty()) {
            EXPECT_EQ(esito, 0);
            EXPECT_EQ(prova.messaggi, QStringList());
            EXPECT_EQ(prova.stampati.size(), 1);
            EXPECT_EQ(rist.glUltRigaGio, ultima);
        } else {
            EXPECT_NE(esito, 0);
            EXPECT_EQ(prova.messaggi, QStringList{fermata + c.messaggio});
            EXPECT_TRUE(prova.stampati.isEmpty());
        }
    }
}

TEST_P(Protocollo, NienteDaStampareRestituisceLaMarcaturaETornaAFaseZero)
{
    // Every line of the range is already on the journal; and a run that answers "nothing" after
    // the marking.
    for (bool veraStampa : {true, false}) {
        SCOPED_TRACE(veraStampa);
        AziendaGiornale prova(GetParam());
        const ContestoGioBolla c = Contesto(prova);
        SelGioBolla sel = Definitiva(prova, T1, G(6, 1), G(6, 30));
        if (veraStampa)
            prova.Esegui(QStringLiteral(
                "UPDATE MovPnTes SET StatoGio = 'S' WHERE DataReg BETWEEN '2023-06-01' AND '2023-06-30'"));
        const QString prima = prova.Stati() + prova.Contatori();
        std::function<EsitoStampa()> lancio = prova.Lancio(sel);
        if (!veraStampa) {
            lancio = [&] {
                EXPECT_GT(
                    prova.Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE StatoGio = 'E'")),
                    0);
                return EsitoStampa::NienteDaStampare;
            };
        }
        ASSERT_EQ(GioBolla::StampaGiornale(c, sel, lancio), 0);
        EXPECT_EQ(prova.Stati() + prova.Contatori(), prima);
        EXPECT_EQ(prova.Fasi(), QStringLiteral("T1 0"));
    }
}

// The marking and the declaration take the entries of this print only: its year, range and date
// basis, headers and lines matched on year and number; entries another print marked stay as
// they are.
TEST_P(Protocollo, LaMarcaturaPrendeSoloLaSelezioneDellaStampa)
{
    // An entry of 2022 numbered as an entry of March 2023, its line dated outside the range.
    az->Esegui(
        QStringLiteral("INSERT INTO MovPnTes (Anno, NumReg, DataReg, Causale) SELECT 2022, NumReg,"
                       " '2023-01-02', 'GIV' FROM MovPnTes WHERE Anno = 2023 AND DataReg = '2023-03-02'"));
    const QString numero = az->Valore(QStringLiteral("SELECT NumReg AS v FROM MovPnTes WHERE Anno = 2022"));
    ASSERT_FALSE(numero.isEmpty());
    az->Esegui(
        QStringLiteral(
            "INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoPartita, GruppoPartita, MastroPartita,"
            " ContoPartita, DareAvere, Importo, DataProt) VALUES (2022, %1, 1, '1', '10', '01', '0001',"
            " 'D', 0, '2023-01-02')")
            .arg(numero));
    // Another print's marks, of January.
    az->Esegui(
        QStringLiteral("UPDATE MovPnTes SET StatoGio = 'E' WHERE Anno = 2023 AND DataReg <= '2023-01-31'"));
    const qint64 altrui =
        az->Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE StatoGio = 'E'"));

    SelGioBolla sel = Definitiva(*az, T1, G(3, 1), G(3, 31));
    sel.gsDataOpGio = QStringLiteral("S");
    ASSERT_EQ(GioBolla::StampaGiornale(ctx, sel, az->Lancio(sel)), 0) << az->errori.join(u'\n').toStdString();
    EXPECT_EQ(
        az->Valore(QStringLiteral("SELECT COALESCE(StatoGio,'-') AS v FROM MovPnTes WHERE Anno = 2022")),
        QStringLiteral("-"));
    EXPECT_EQ(az->Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE StatoGio = 'E'")), altrui);
    // The headers with a line protocolled in March, those without a protocol registered in March,
    // and all their lines.
    const qint64 senzaProtocollo = az->Conta(QStringLiteral(
        "SELECT COUNT(*) AS v FROM MovPnTes WHERE Anno = 2023 AND DataReg BETWEEN '2023-03-01' AND"
        " '2023-03-31' AND NOT EXISTS (SELECT 1 FROM MovPnDett WHERE MovPnDett.Anno = MovPnTes.Anno"
        " AND MovPnDett.NumReg = MovPnTes.NumReg AND MovPnDett.DataProt IS NOT NULL)"));
    EXPECT_GT(senzaProtocollo, 0);
    EXPECT_EQ(az->Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE StatoGio = 'S'")),
              senzaProtocollo +
                  az->Conta(QStringLiteral(
                      "SELECT COUNT(DISTINCT MovPnTes.NumReg) AS v FROM MovPnTes JOIN MovPnDett"
                      " ON MovPnDett.Anno = MovPnTes.Anno AND MovPnDett.NumReg = MovPnTes.NumReg"
                      " WHERE MovPnTes.Anno = 2023 AND MovPnDett.DataProt BETWEEN '2023-03-01'"
                      " AND '2023-03-31'")));
    EXPECT_EQ(az->Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnDett WHERE StatoGio = 'S'")),
              az->Conta(QStringLiteral(
                  "SELECT COUNT(*) AS v FROM MovPnDett JOIN MovPnTes ON MovPnDett.Anno ="
                  " MovPnTes.Anno AND MovPnDett.NumReg = MovPnTes.NumReg WHERE MovPnTes.StatoGio = 'S'")));
}

namespace
{

// A registration of 2 April whose two lines were protocolled on 31 March and 1 April.
void DueDateDiProtocollo(AziendaGiornale &az)
{
    az.Esegui(QStringLiteral(
        "INSERT INTO MovPnTes (Anno, NumReg, DataReg, Causale) VALUES (2023, 9001, '2023-04-02', 'FA')"));
    az.Esegui(QStringLiteral(
        "INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoPartita, GruppoPartita, MastroPartita,"
        " ContoPartita, DareAvere, Importo, DataProt) VALUES (2023, 9001, 1, '1', '70', '01', '0006', 'D',"
        " 12.34, '2023-03-31'), (2023, 9001, 2, '1', '10', '02', '0001', 'A', 12.34, '2023-04-01')"));
}

// The journal's figures of a print as the SQL sums over every line of every registration.
struct SommeSql {
    qint64 testate = 0, righe = 0;
    Valuta dare, avere;
};

SommeSql Somme(AziendaGiornale &az)
{
    SommeSql s;
    s.testate = az.Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes"));
    s.righe = az.Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnDett"));
    s.dare = az.Somma(QStringLiteral("SELECT SUM(Importo) AS v FROM MovPnDett WHERE DareAvere = 'D'"));
    s.avere = az.Somma(QStringLiteral("SELECT SUM(Importo) AS v FROM MovPnDett WHERE DareAvere = 'A'"));
    return s;
}

QString Importo(Valuta v)
{
    return UtilComuni::Formatta(Variant(v), QStringLiteral("#,##0.00"));
}

} // namespace

// A final print of the whole year on either date basis puts every registration of the year in
// the journal, each in one piece, those without a protocol date too (art. 2216 c.c.): every header
// and line printed, the counters and the last "Totale Progressivo" equal to the SQL sums.
TEST_P(Protocollo, UnAnnoDefinitivoSuOgniBaseStampaOgniRegistrazione)
{
    for (const QString &base : {QString(), QStringLiteral("S")}) {
        SCOPED_TRACE(base.toStdString());
        AziendaGiornale prova(GetParam());
        DueDateDiProtocollo(prova);
        ASSERT_GT(
            prova.Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE NOT EXISTS (SELECT 1"
                                       " FROM MovPnDett WHERE MovPnDett.Anno = MovPnTes.Anno AND"
                                       " MovPnDett.NumReg = MovPnTes.NumReg AND DataProt IS NOT NULL)")),
            0);
        const SommeSql somme = Somme(prova);
        SelGioBolla sel = Definitiva(prova, T1, G(1, 1), G(12, 31));
        sel.gsDataOpGio = base;
        ASSERT_EQ(GioBolla::StampaGiornale(Contesto(prova), sel, prova.Lancio(sel)), 0)
            << prova.errori.join(u'\n').toStdString();
        EXPECT_EQ(prova.Stati(),
                  QStringLiteral("testate S %1\nrighe S %2").arg(somme.testate).arg(somme.righe));
        GioBolla::Esercizio es;
        ASSERT_TRUE(GioBolla::LeggiEsercizio(Contesto(prova), AziendaGiornale::Anno, es, nullptr));
        EXPECT_EQ(es.ultRiga, somme.righe);
        EXPECT_EQ(es.progrDare, somme.dare);
        EXPECT_EQ(es.progrAvere, somme.avere);
        const QString testo = prova.stampati.last();
        // One heading a registration: its lines are never split.
        EXPECT_EQ(testo.count(QRegularExpression(QStringLiteral("^(Registrazione|Protocollo) del "),
                                                 QRegularExpression::MultilineOption)),
                  somme.testate);
        const auto totali = testo.lastIndexOf(QStringLiteral("Totale Progressivo"));
        ASSERT_GE(totali, 0);
        EXPECT_EQ(testo.mid(totali).section(u'\n', 0, 0).simplified(),
                  QStringLiteral("Totale Progressivo %1 %2").arg(Importo(somme.dare), Importo(somme.avere)));
    }
}

// Month by month on the protocol date basis: a registration goes with the earliest protocol date
// of its lines, and at the year's end every registration is printed, the counters equal to the
// SQL sums.
TEST_P(Protocollo, UnAnnoDiStampeMensiliSullaDataDiProtocollo)
{
    DueDateDiProtocollo(*az);
    const SommeSql somme = Somme(*az);
    for (int mese = 1; mese <= 12; ++mese) {
        SCOPED_TRACE(mese);
        SelGioBolla sel = Definitiva(*az, T1, G(mese, 1), G(mese, 1).addMonths(1).addDays(-1));
        sel.gsDataOpGio = QStringLiteral("S");
        ASSERT_EQ(GioBolla::StampaGiornale(ctx, sel, az->Lancio(sel, sel.glUltPagGio + 1)), 0)
            << az->errori.join(u'\n').toStdString();
        if (mese == 3) {
            EXPECT_EQ(az->Valore(QStringLiteral("SELECT StatoGio AS v FROM MovPnTes WHERE NumReg = 9001")),
                      QStringLiteral("S"));
            EXPECT_EQ(az->Conta(QStringLiteral(
                          "SELECT COUNT(*) AS v FROM MovPnDett WHERE NumReg = 9001 AND StatoGio = 'S'")),
                      2);
            EXPECT_TRUE(az->stampati.last().contains(QStringLiteral("Protocollo del 31/03/2023")));
        }
    }
    EXPECT_EQ(az->Stati(), QStringLiteral("testate S %1\nrighe S %2").arg(somme.testate).arg(somme.righe));
    GioBolla::Esercizio es;
    ASSERT_TRUE(GioBolla::LeggiEsercizio(ctx, AziendaGiornale::Anno, es, nullptr));
    EXPECT_EQ(es.ultRiga, somme.righe);
    EXPECT_EQ(es.progrDare, somme.dare);
    EXPECT_EQ(es.progrAvere, somme.avere);
}

// Registrations no range can take (no registration date; on the protocol date basis no protocol
// date either): a final print names them and stops before it writes anything; a preliminary
// print warns of them and prints.
TEST_P(Protocollo, RegistrazioniSenzaDataFermanoLaDefinitivaEAvvisanoLaPrestampa)
{
    // Registration 12 (bank charges) has no protocol, 13 (an invoice) has one.
    az->Esegui(QStringLiteral("UPDATE MovPnTes SET DataReg = NULL WHERE Anno = 2023 AND NumReg IN (12, 13)"));
    const struct {
        QString base;
        QString senza;
        QString elenco;
    } casi[] = {
        {QString(), QStringLiteral("senza data di registrazione"),
         QStringLiteral("Reg.Nr. 12 Anno 2023\r\nReg.Nr. 13 Anno 2023")},
        {QStringLiteral("S"), QStringLiteral("senza data di registrazione né di protocollo"),
         QStringLiteral("Reg.Nr. 12 Anno 2023")},
    };
    const QString prima = az->Stati() + az->Contatori();
    for (const auto &c : casi) {
        SCOPED_TRACE(c.base.toStdString());
        az->messaggi.clear();
        const QString fasi = az->Fasi();
        SelGioBolla sel = Definitiva(*az, T1, G(1, 1), G(12, 31));
        sel.gsDataOpGio = c.base;
        EXPECT_EQ(GioBolla::StampaGiornale(ctx, sel, az->Lancio(sel)), 1);
        EXPECT_EQ(az->messaggi,
                  QStringList{QStringLiteral("Giornale Bollato: Stampa definitiva non eseguita: queste"
                                             " registrazioni sono %1 e resterebbero fuori dal giornale:\r\n%2"
                                             "\r\nIndicarne la data e ripetere la stampa.")
                                  .arg(c.senza, c.elenco)});
        EXPECT_EQ(az->Stati() + az->Contatori(), prima);
        EXPECT_EQ(az->Fasi(), fasi);
        EXPECT_TRUE(az->stampati.isEmpty());

        az->messaggi.clear();
        sel.giTipoStaGio = 0;
        EXPECT_EQ(GioBolla::StampaGiornale(ctx, sel, az->Lancio(sel)), 0);
        EXPECT_EQ(az->messaggi, QStringList{QStringLiteral("Giornale Bollato: Queste registrazioni sono %1 e"
                                                           " non compaiono nella stampa:\r\n%2")
                                                .arg(c.senza, c.elenco)});
        EXPECT_EQ(az->stampati.size(), 1);
        az->stampati.clear();
        EXPECT_EQ(az->Stati() + az->Contatori(), prima);
    }

    // Dated by its protocol, registration 13 goes in a final print on that basis.
    az->Esegui(
        QStringLiteral("UPDATE MovPnTes SET DataReg = '2023-02-03' WHERE Anno = 2023 AND NumReg = 12"));
    az->messaggi.clear();
    SelGioBolla sel = Definitiva(*az, T1, G(1, 1), G(12, 31));
    sel.gsDataOpGio = QStringLiteral("S");
    ASSERT_EQ(GioBolla::StampaGiornale(ctx, sel, az->Lancio(sel)), 0)
        << az->messaggi.join(u'\n').toStdString();
    EXPECT_EQ(az->messaggi, QStringList());
    EXPECT_EQ(
        az->Valore(QStringLiteral("SELECT StatoGio AS v FROM MovPnTes WHERE Anno = 2023 AND NumReg = 13")),
        QStringLiteral("S"));
}

// The embedded database keeps any text in a date column, and an import can leave there '', blanks,
// words or "15/01/2023": none is a date. On the protocol date basis registration 13, whose lines'
// protocol dates and registration date hold such text, is named and stops the final print; with its
// registration date back it is placed by it, as with Null protocol dates, and printed.
TEST_P(Protocollo, TestiCheNonSonoDateSonoDateMancanti)
{
    if (GetParam() == Motore::PostgreSQL)
        GTEST_SKIP() << "PostgreSQL cannot hold text in a date column";
    bool primo = true;
    for (const char *testo : {"''", "' '", "'abc'", "'15/01/2023'", "'2023-02-30'", "'2023-03-1'",
                              "'2023-02-15x'", "'2023-01-15 25:00'"}) {
        SCOPED_TRACE(testo);
        if (!std::exchange(primo, false))
            SetUp();
        const QDate dataReg = UtilComuni::AData(Variant(az->Valore(
            QStringLiteral("SELECT DataReg AS v FROM MovPnTes WHERE Anno = 2023 AND NumReg = 13"))));
        ASSERT_TRUE(dataReg.isValid() && !Data::EVuota(dataReg));
        ASSERT_GT(
            az->Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnDett WHERE Anno = 2023 AND NumReg = 13"
                                     " AND DataProt IS NOT NULL")),
            0);
        az->Esegui(QStringLiteral("UPDATE MovPnDett SET DataProt = %1 WHERE Anno = 2023 AND NumReg = 13"
                                  " AND DataProt IS NOT NULL")
                       .arg(QLatin1String(testo)));
        az->Esegui(QStringLiteral("UPDATE MovPnTes SET DataReg = %1 WHERE Anno = 2023 AND NumReg = 13")
                       .arg(QLatin1String(testo)));
        const QString prima = az->Stati() + az->Contatori();
        SelGioBolla sel = Definitiva(*az, T1, G(1, 1), G(12, 31));
        sel.gsDataOpGio = QStringLiteral("S");
        EXPECT_EQ(GioBolla::StampaGiornale(ctx, sel, az->Lancio(sel)), 1);
        EXPECT_EQ(az->messaggi, QStringList{QStringLiteral(
                                    "Giornale Bollato: Stampa definitiva non eseguita: queste registrazioni"
                                    " sono senza data di registrazione né di protocollo e resterebbero"
                                    " fuori dal giornale:\r\nReg.Nr. 13 Anno 2023\r\nIndicarne la data"
                                    " e ripetere la stampa.")});
        EXPECT_EQ(az->Stati() + az->Contatori(), prima);
        EXPECT_TRUE(az->stampati.isEmpty());

        az->Esegui(QStringLiteral("UPDATE MovPnTes SET DataReg = ? WHERE Anno = 2023 AND NumReg = 13"),
                   {Variant(dataReg)});
        az->messaggi.clear();
        sel = Definitiva(*az, T1, G(1, 1), G(12, 31));
        sel.gsDataOpGio = QStringLiteral("S");
        ASSERT_EQ(GioBolla::StampaGiornale(ctx, sel, az->Lancio(sel)), 0)
            << az->messaggi.join(u'\n').toStdString();
        EXPECT_EQ(az->messaggi, QStringList());
        EXPECT_EQ(az->Valore(
                      QStringLiteral("SELECT StatoGio AS v FROM MovPnTes WHERE Anno = 2023 AND NumReg = 13")),
                  QStringLiteral("S"));
        EXPECT_EQ(az->Conta(QStringLiteral(
                      "SELECT COUNT(*) AS v FROM MovPnTes WHERE Anno = 2023 AND StatoGio IS NULL")),
                  0);
    }
}

// A registration date held as text with a time, as imports of date-and-time columns write it, is its
// day on every side of a range: the final print that ends on that day prints it, the next one starts
// after it. Both completed without it, with no word.
TEST_P(Protocollo, DataConOraSulConfineDelleStampe)
{
    if (GetParam() == Motore::PostgreSQL)
        GTEST_SKIP() << "PostgreSQL holds only dates in a date column";
    bool primo = true;
    for (const char *ora : {" 10:00:00", "T00:00:00", " 00:00:00.000"}) {
        SCOPED_TRACE(ora);
        if (!std::exchange(primo, false))
            SetUp();
        const QDate giorno = UtilComuni::AData(Variant(az->Valore(
            QStringLiteral("SELECT DataReg AS v FROM MovPnTes WHERE Anno = 2023 AND NumReg = 13"))));
        ASSERT_TRUE(giorno.isValid() && giorno > G(1, 1) && giorno < G(12, 31));
        az->Esegui(QStringLiteral("UPDATE MovPnTes SET DataReg = ? WHERE Anno = 2023 AND NumReg = 13"),
                   {Variant(giorno.toString(Qt::ISODate) + QLatin1String(ora))});
        SelGioBolla sel = Definitiva(*az, T1, G(1, 1), giorno);
        ASSERT_EQ(GioBolla::StampaGiornale(ctx, sel, az->Lancio(sel)), 0)
            << az->messaggi.join(u'\n').toStdString();
        EXPECT_EQ(az->Valore(
                      QStringLiteral("SELECT StatoGio AS v FROM MovPnTes WHERE Anno = 2023 AND NumReg = 13")),
                  QStringLiteral("S"));
        sel = Definitiva(*az, T1, giorno.addDays(1), G(12, 31));
        ASSERT_EQ(GioBolla::StampaGiornale(ctx, sel, az->Lancio(sel, sel.glUltPagGio + 1)), 0)
            << az->messaggi.join(u'\n').toStdString();
        EXPECT_EQ(az->messaggi, QStringList());
        EXPECT_EQ(az->Conta(QStringLiteral(
                      "SELECT COUNT(*) AS v FROM MovPnTes WHERE Anno = 2023 AND StatoGio IS NULL")),
                  0);
    }
}

TEST_P(Protocollo, ContatoriMossiDaAltraStampaNonSonoSovrascritti)
{
    SelGioBolla sel = Definitiva(*az, T1, G(1, 1), G(1, 31));
    std::function<EsitoStampa()> lancio = az->Lancio(sel);
    // Another print moves the counters while this one prints.
    auto conAltra = [&] {
        const EsitoStampa e = lancio();
        az->Esegui(QStringLiteral("UPDATE TabEseCoge SET UltRigaGiornale = 77"));
        return e;
    };
    EXPECT_EQ(GioBolla::StampaGiornale(ctx, sel, conAltra), 1);
    ASSERT_EQ(az->errori.size(), 1);
    EXPECT_TRUE(az->errori.first().contains(QStringLiteral("fino alla riga 77")))
        << az->errori.first().toStdString();
    EXPECT_TRUE(az->Contatori().startsWith(QStringLiteral("77 0.00 0.00 - 0")));
    EXPECT_EQ(az->Fasi(), QStringLiteral("T1 2"));
}

// January printed on pages from 100, then the rest of the year numbered from page 1 (as a recovery
// prints the pages of the print it completes, or as a program set the first page lower): the year's
// page counter stays on January's last page, so that no later print numbers again pages on paper.
TEST_P(Protocollo, IlContatoreDellePagineNonTornaIndietro)
{
    SelGioBolla gennaio = Definitiva(*az, T1, G(1, 1), G(1, 31));
    ASSERT_EQ(GioBolla::StampaGiornale(ctx, gennaio, az->Lancio(gennaio, 100)), 0);
    GioBolla::Esercizio es;
    ASSERT_TRUE(GioBolla::LeggiEsercizio(ctx, AziendaGiornale::Anno, es, nullptr));
    const qint32 ultima = es.ultPag;
    ASSERT_GE(ultima, 100);

    SelGioBolla resto = Definitiva(*az, T1, G(2, 1), G(12, 31));
    ASSERT_EQ(GioBolla::StampaGiornale(ctx, resto, az->Lancio(resto, 1)), 0);
    ASSERT_GT(resto.glUltPagGio, 1);
    ASSERT_LT(resto.glUltPagGio, ultima);
    ASSERT_TRUE(GioBolla::LeggiEsercizio(ctx, AziendaGiornale::Anno, es, nullptr));
    EXPECT_EQ(es.ultPag, ultima);
    EXPECT_EQ(es.ultRiga, resto.glUltRigaGio);
    EXPECT_EQ(az->Fasi(), QStringLiteral("T1 0"));
}

// A year without its row would have its whole journal printed before the counters could not be
// written: the print is named and stopped before it marks or prints anything.
TEST_P(Protocollo, AnnoSenzaEsercizioNonScriveContatori)
{
    az->Esegui(QStringLiteral("DELETE FROM TabEseCoge"));
    SelGioBolla sel = Definitiva(*az, T1, G(1, 1), G(1, 31));
    EXPECT_EQ(GioBolla::StampaGiornale(ctx, sel, az->Lancio(sel)), 1);
    EXPECT_TRUE(az->errori.isEmpty()) << az->errori.join(u'|').toStdString();
    ASSERT_EQ(az->messaggi.size(), 1);
    EXPECT_TRUE(az->messaggi.first().contains(QStringLiteral("l'anno contabile 2023 non è negli esercizi")))
        << az->messaggi.first().toStdString();
    EXPECT_TRUE(az->stampati.isEmpty());
    EXPECT_EQ(az->Fasi(), QString());
    EXPECT_EQ(az->Conta(QStringLiteral("SELECT COUNT(*) FROM MovPnTes WHERE StatoGio = 'E'")), 0);
}

// After the January-June final print, a counter of the year left Null or blank (an import, a repair): the
// July-December print numbered its lines and pages from 1 and its totals from 0, and completed. Once the
// year has lines printed, such a counter is now named and the print stops before it marks or prints
// anything; with the counters back it goes on from them. Before any print of the year, Null counters are
// the journal's start: the first print goes from line 1.
TEST_P(Protocollo, ContatoriVuotiDopoUnaStampaDefinitivaFermanoLaSeguente)
{
    const struct {
        const char *colonna;
        const char *valore;
        bool postgres;
    } casi[] = {{"UltRigaGiornale", "NULL", true},
                {"UltRigaGiornale", "''", false},
                {"ProgrDareGio", "NULL", true},
                {"ProgrAvereGio", "''", false},
                {"UltPagGiornale", "NULL", true}};
    SelGioBolla primo = Definitiva(*az, T1, G(1, 1), G(6, 30));
    ASSERT_EQ(GioBolla::StampaGiornale(ctx, primo, az->Lancio(primo, 1)), 0)
        << az->errori.join(u'\n').toStdString();
    const QString contatori = az->Contatori();
    const QString stati = az->Stati();
    az->Esegui(QStringLiteral("CREATE TABLE SfCopiaEse AS SELECT * FROM TabEseCoge"));
    for (const auto &c : casi) {
        if (GetParam() == Motore::PostgreSQL && !c.postgres)
            continue;
        SCOPED_TRACE(testing::Message() << c.colonna << " = " << c.valore);
        const QString colonna = QString::fromLatin1(c.colonna);
        az->Esegui(QStringLiteral("UPDATE TabEseCoge SET %1 = %2").arg(colonna, QLatin1String(c.valore)));
        az->messaggi.clear();
        az->stampati.clear();
        SelGioBolla sel = Definitiva(*az, T1, G(7, 1), G(12, 31));
        EXPECT_EQ(GioBolla::StampaGiornale(ctx, sel, az->Lancio(sel, sel.glUltPagGio + 1)), 1)
            << az->Contatori().toStdString();
        ASSERT_EQ(az->messaggi.size(), 1) << az->messaggi.join(u'|').toStdString();
        EXPECT_EQ(az->messaggi.first(),
                  QStringLiteral(
                      "Giornale Bollato: Stampa definitiva non eseguita: i contatori del giornale non si"
                      " possono leggere:\r\nanno contabile 2023: il contatore %1 %2è vuoto, ma documenti"
                      " dell'anno sono già stati stampati in definitiva\r\nIndicarne il valore e ripetere"
                      " la stampa.")
                      .arg(colonna, QLatin1String(c.valore) == u"NULL" ? QString() : QStringLiteral("'' ")));
        EXPECT_TRUE(az->stampati.isEmpty());
        EXPECT_EQ(az->Stati(), stati);
        az->Esegui(
            QStringLiteral("UPDATE TabEseCoge SET %1 = (SELECT %1 FROM SfCopiaEse WHERE SfCopiaEse.Anno ="
                           " TabEseCoge.Anno)")
                .arg(colonna));
        EXPECT_EQ(az->Contatori(), contatori);
    }
    SelGioBolla secondo = Definitiva(*az, T1, G(7, 1), G(12, 31));
    ASSERT_EQ(GioBolla::StampaGiornale(ctx, secondo, az->Lancio(secondo, secondo.glUltPagGio + 1)), 0)
        << az->errori.join(u'\n').toStdString();
    GioBolla::Esercizio es;
    ASSERT_TRUE(GioBolla::LeggiEsercizio(ctx, AziendaGiornale::Anno, es, nullptr));
    EXPECT_EQ(es.ultRiga, az->Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnDett")));
}

TEST_P(Protocollo, ContatoriVuotiAllInizioDellAnnoSonoZero)
{
    az->Esegui(
        QStringLiteral("UPDATE TabEseCoge SET UltRigaGiornale = NULL, ProgrDareGio = NULL, ProgrAvereGio ="
                       " NULL, DataUltArtStamp = NULL, UltPagGiornale = NULL"));
    SelGioBolla sel = Definitiva(*az, T1, G(1, 1), G(12, 31));
    ASSERT_EQ(GioBolla::StampaGiornale(ctx, sel, az->Lancio(sel, 1)), 0)
        << az->messaggi.join(u'|').toStdString();
    EXPECT_EQ(Libri(*az), LibriAttesi());
}

TEST_P(Protocollo, FaseMancanteVieneCreata)
{
    SelGioBolla sel = Definitiva(*az, QStringLiteral("T7"), G(1, 1), G(1, 31));
    ASSERT_EQ(GioBolla::ScriviFase(ctx, sel, 2), 0);
    EXPECT_EQ(az->Fasi(), QStringLiteral("T7 2"));
    EXPECT_EQ(sel.giFaseGio, 2);
}

// The balance check: an entry balances when its debit and credit lines agree; a difference of a
// ten-thousandth is enough to stop. Entries already on the journal, and those outside the range
// or the year, are not looked at.
TEST_P(Protocollo, ControlloQuadratura)
{
    struct Caso {
        const char *nome;
        const char *sql;
        bool quadra;
    };
    const Caso casi[] = {
        {"demo", "", true},
        {"un decimillesimo",
         "UPDATE MovPnDett SET Importo = Importo + 0.0001 WHERE Anno = 2023 AND NumReg = 3 AND RigReg = 1",
         false},
        {"un centesimo",
         "UPDATE MovPnDett SET Importo = Importo - 0.01 WHERE Anno = 2023 AND NumReg = 3 AND RigReg = 2",
         false},
        {"dare minuscolo", "UPDATE MovPnDett SET DareAvere = 'd' WHERE DareAvere = 'D'", true},
        {"importo mancante",
         "UPDATE MovPnDett SET Importo = NULL WHERE Anno = 2023 AND NumReg = 3 AND RigReg = 1", false},
        {"già stampata",
         "UPDATE MovPnDett SET Importo = Importo + 1 WHERE Anno = 2023 AND NumReg = 3 AND RigReg = 1;"
         "UPDATE MovPnTes SET StatoGio = 'S' WHERE Anno = 2023 AND NumReg = 3",
         true},
        {"fuori intervallo",
         "UPDATE MovPnDett SET Importo = Importo + 1 WHERE Anno = 2023 AND NumReg = 100 AND RigReg = 1",
         true},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        AziendaGiornale prova(GetParam());
        for (const QString &sql : QString::fromUtf8(c.sql).split(u';', Qt::SkipEmptyParts))
            prova.Esegui(sql);
        SelGioBolla sel = Definitiva(prova, T1, G(1, 1), G(1, 31));
        const GioBolla::Quadratura q = GioBolla::ControllaQuadratura(Contesto(prova), sel);
        EXPECT_FALSE(q.errore) << q.msg.toStdString();
        EXPECT_EQ(q.risultato, c.quadra ? 0 : 1);
        if (!c.quadra) {
            EXPECT_EQ(q.msg,
                      QStringLiteral("Esistono registrazioni che non quadrano : nr. 3 del 07/01/2023"));
        }
    }
}

// A check that cannot run has not shown the entries to balance.
TEST_P(Protocollo, ControlloQuadraturaNonRiuscito)
{
    az->Esegui(QStringLiteral("ALTER TABLE MovPnDett RENAME TO MovPnDettAltrove"));
    SelGioBolla sel = Definitiva(*az, T1, G(1, 1), G(1, 31));
    const GioBolla::Quadratura q = GioBolla::ControllaQuadratura(ctx, sel);
    EXPECT_EQ(q.risultato, 1);
    EXPECT_TRUE(q.errore);
    EXPECT_FALSE(q.msg.isEmpty());
}

TEST_P(Protocollo, MovimentoPrecedenteNonStampato)
{
    GioBolla::Precedente p;
    ASSERT_TRUE(GioBolla::MovimentoPrecedente(ctx, 2023, G(3, 1), p, nullptr));
    EXPECT_TRUE(p.trovato);
    EXPECT_EQ(p.numReg, 1);
    EXPECT_EQ(p.dataReg, G(1, 1));
    az->Esegui(QStringLiteral("UPDATE MovPnTes SET StatoGio = 'S' WHERE DataReg < '2023-03-01'"));
    ASSERT_TRUE(GioBolla::MovimentoPrecedente(ctx, 2023, G(3, 1), p, nullptr));
    EXPECT_FALSE(p.trovato);
    // An unprinted entry of an earlier year dated after the start date does not count.
    az->Esegui(
        QStringLiteral("INSERT INTO MovPnTes (Anno, NumReg, DataReg) VALUES (2022, 500, '2023-03-05')"));
    ASSERT_TRUE(GioBolla::MovimentoPrecedente(ctx, 2023, G(3, 1), p, nullptr));
    EXPECT_FALSE(p.trovato);
    az->Esegui(
        QStringLiteral("INSERT INTO MovPnTes (Anno, NumReg, DataReg) VALUES (2022, 501, '2023-02-05')"));
    ASSERT_TRUE(GioBolla::MovimentoPrecedente(ctx, 2023, G(3, 1), p, nullptr));
    EXPECT_TRUE(p.trovato);
    EXPECT_EQ(p.anno, 2022);
    EXPECT_EQ(p.numReg, 501);
}

// A journal state written with blanks is read as the flag rule reads it: a blank one is unprinted,
// as Null, and the final print takes it with the rest; a printed one with a blank around its letter
// is printed, and the reprint takes it. The same books, pages and counters as on the untouched
// company.
TEST_P(Protocollo, StatiConSpaziLettiComeLaRegola)
{
    AziendaGiornale intatta(GetParam());
    ContestoGioBolla contestoIntatta = Contesto(intatta);
    SelGioBolla def = Definitiva(intatta, T1, G(1, 1), G(1, 31));
    ASSERT_EQ(GioBolla::StampaGiornale(contestoIntatta, def, intatta.Lancio(def)), 0);
    const QString stati = intatta.Stati(), contatori = intatta.Contatori();
    SelGioBolla rist = Ristampa(intatta, G(1, 1), G(1, 31));
    ASSERT_EQ(GioBolla::StampaGiornale(contestoIntatta, rist, intatta.Lancio(rist)), 0);
    ASSERT_EQ(intatta.stampati.size(), 2);

    const QString gennaio = QStringLiteral("SELECT NumReg AS v FROM MovPnTes WHERE DataReg <= '2023-01-31'"
                                           " ORDER BY NumReg");
    const QStringList numeri = az->Valore(gennaio).split(u'\n');
    ASSERT_GE(numeri.size(), 3);
    const auto scrivi = [this](const QString &stato, const QString &numero) {
        az->Esegui(QStringLiteral("UPDATE MovPnTes SET StatoGio = ? WHERE NumReg = ?"),
                   {Variant(stato), Variant(numero.toInt())});
    };
    for (const auto &[stato, numero] : {std::pair{"", 0}, std::pair{" ", 1}, std::pair{"  ", 2}})
        scrivi(QString::fromLatin1(stato), numeri.at(numero));
    def = Definitiva(*az, T1, G(1, 1), G(1, 31));
    ASSERT_EQ(GioBolla::StampaGiornale(ctx, def, az->Lancio(def)), 0) << az->errori.join(u'\n').toStdString();
    EXPECT_EQ(az->stampati.value(0), intatta.stampati.at(0));
    EXPECT_EQ(az->Stati(), stati);
    EXPECT_EQ(az->Contatori(), contatori);

    for (const auto &[stato, numero] : {std::pair{" s", 0}, std::pair{"S ", 1}})
        scrivi(QString::fromLatin1(stato), numeri.at(numero));
    rist = Ristampa(*az, G(1, 1), G(1, 31));
    ASSERT_EQ(GioBolla::StampaGiornale(ctx, rist, az->Lancio(rist)), 0);
    EXPECT_EQ(az->stampati.value(1), intatta.stampati.at(1));
    EXPECT_EQ(az->Contatori(), intatta.Contatori());
}

// The first registration of the year (Reg.Nr. 1 of 01/01, three lines, 1.493,15 in Dare) with a journal
// state the flag rule places nowhere: "S" followed by a tab, or a letter that is no journal state. No
// print takes it, so a final print of the year would pass over it and move the counters on without its
// lines (338 lines, 257.961,02, where the year has 341, 259.454,17). A final print and a reprint stop
// before they write anything, naming it with its state as stored; a preliminary print names it and
// leaves it out, as it leaves out every entry it does not take. Mended, the year prints whole.
TEST_P(Protocollo, StatoIllegibileFermaLaStampaPrimaDiScrivere)
{
    AziendaGiornale intatta(GetParam());
    SelGioBolla rif = Definitiva(intatta, T1, G(1, 1), G(12, 31));
    ASSERT_EQ(GioBolla::StampaGiornale(Contesto(intatta), rif, intatta.Lancio(rif)), 0);
    const QString libri = Libri(intatta);
    ASSERT_TRUE(libri.contains(QStringLiteral("contatori: 341 259454.17 259454.17 "))) << libri.toStdString();

    for (const char *stato : {"S\t", "x", "E\t",
                              "\xa0"
                              "S"}) {
        SCOPED_TRACE(QString::fromLatin1(stato).toStdString());
        AziendaGiornale prova(GetParam());
        const ContestoGioBolla c = Contesto(prova);
        prova.Esegui(QStringLiteral("UPDATE MovPnTes SET StatoGio = ? WHERE Anno = 2023 AND NumReg = 1"),
                     {Variant(QString::fromLatin1(stato))});
        const QString statoIgnoto = QStringLiteral(
            "hanno uno stato del giornale che non è nessuno di quelli previsti (nessuno, 'E', 'S')");
        const QString elenco = QStringLiteral("Reg.Nr. 1 Anno 2023, stato '%1'")
                                   .arg(UtilComuni::ValoreVisibile(QString::fromLatin1(stato)));
        const QString nominata =
            QStringLiteral("queste registrazioni ") + statoIgnoto + QStringLiteral(":\r\n") + elenco;
        const QString prima = Libri(prova);

        SelGioBolla sel = Definitiva(prova, T1, G(1, 1), G(12, 31));
        EXPECT_EQ(GioBolla::StampaGiornale(c, sel, prova.Lancio(sel)), 1);
        EXPECT_EQ(prova.messaggi,
                  QStringList{QStringLiteral("Giornale Bollato: Stampa definitiva non eseguita: ") +
                              nominata + QStringLiteral("\r\nCorreggerle e ripetere la stampa.")});
        EXPECT_EQ(Libri(prova), prima);
        EXPECT_TRUE(prova.stampati.isEmpty());

        // The preliminary print says it is not there.
        prova.messaggi.clear();
        sel.giTipoStaGio = 0;
        EXPECT_EQ(GioBolla::StampaGiornale(c, sel, prova.Lancio(sel)), 0);
        EXPECT_EQ(prova.messaggi,
                  QStringList{QStringLiteral("Giornale Bollato: Queste registrazioni ") + statoIgnoto +
                              QStringLiteral(" e non compaiono nella stampa:\r\n") + elenco});
        EXPECT_EQ(prova.stampati.size(), 1);
        EXPECT_FALSE(prova.stampati.value(0).contains(QStringLiteral("Registrazione del 01/01/2023")));

        // The reprint of January, once the others are on the journal.
        prova.Esegui(QStringLiteral("UPDATE MovPnTes SET StatoGio = 'S' WHERE NumReg <> 1"));
        prova.messaggi.clear();
        prova.stampati.clear();
        const QString stampato = Libri(prova);
        SelGioBolla rist = Ristampa(prova, G(1, 1), G(1, 31));
        EXPECT_EQ(GioBolla::StampaGiornale(c, rist, prova.Lancio(rist)), 1);
        EXPECT_EQ(prova.messaggi,
                  QStringList{QStringLiteral("Giornale Bollato: Ristampa non eseguita: ") + nominata +
                              QStringLiteral("\r\nCorreggerle e ripetere la stampa.")});
        EXPECT_EQ(Libri(prova), stampato);
        EXPECT_TRUE(prova.stampati.isEmpty());

        // Mended, the year's final print is the undamaged company's.
        prova.Esegui(QStringLiteral("UPDATE MovPnTes SET StatoGio = NULL"));
        prova.messaggi.clear();
        sel = Definitiva(prova, T1, G(1, 1), G(12, 31));
        ASSERT_EQ(GioBolla::StampaGiornale(c, sel, prova.Lancio(sel)), 0)
            << prova.messaggi.join(u'\n').toStdString();
        EXPECT_EQ(Libri(prova), libri);
        EXPECT_EQ(prova.stampati.value(0), intatta.stampati.value(0));
    }
}

namespace
{

// One stored value of a journal line, or of the chart, as an import may leave it, and whether the flag
// rule reads it as the sound value (a blank before or after it, lower case) or as none.
struct ValoreRiga {
    const char *nome;
    const char *sql;    // the damage, with %1 for the value
    const char *valore; // as stored
    const char *motivo; // how the journal names it; nullptr: read as the sound value
    bool lato;          // a side, which the balance check reads too
};

// Registration 1 of 01/01 (a sale to the customer 11-01-0002): line 1 in Dare on the customer, kind "3"
// with a counter-account of kind "1"; line 2 in Avere on the revenue account, kind "1" with a
// counter-account of kind "3".
const char *const Dare1 =
    "UPDATE MovPnDett SET DareAvere = '%1' WHERE Anno = 2023 AND NumReg = 1 AND RigReg = 1";
const char *const Tipo1 =
    "UPDATE MovPnDett SET TipoPartita = '%1' WHERE Anno = 2023 AND NumReg = 1 AND RigReg = 1";
const char *const TipoC2 =
    "UPDATE MovPnDett SET TipoCPartita = '%1' WHERE Anno = 2023 AND NumReg = 1 AND RigReg = 2";
const char *const Conto =
    "UPDATE PianoConti SET Tipo = '%1' WHERE Gruppo = '11' AND Mastro = '01' AND Conto = '0002'";

const ValoreRiga ValoriRiga[] = {
    {"segno, spazio prima", Dare1, " D", nullptr, true},
    {"segno, spazio dopo", Dare1, "D ", nullptr, true},
    {"segno minuscolo", Dare1, "d", nullptr, true},
    {"segno e tabulazione", Dare1, "D\t", "il segno 'D<U+0009>' non è né 'D' né 'A'", true},
    {"segno che non è un segno", Dare1, "x", "il segno 'x' non è né 'D' né 'A'", true},
    {"tipo del conto, spazio prima", Tipo1, " 3", nullptr, false},
    {"tipo del conto, spazio dopo", Tipo1, "3 ", nullptr, false},
    {"tipo del conto e tabulazione", Tipo1, "3\t",
     "il tipo del conto '3<U+0009>' non è nessuno di quelli previsti (nessuno, '1', '2', '3')", false},
    {"tipo del conto che non è un tipo", Tipo1, "x",
     "il tipo del conto 'x' non è nessuno di quelli previsti (nessuno, '1', '2', '3')", false},
    {"tipo del conto dopo uno spazio inseparabile", Tipo1,
     "\xa0"
     "3",
     "il tipo del conto '<U+00A0>3' non è nessuno di quelli previsti (nessuno, '1', '2', '3')", false},
    {"tipo del conto che non è del piano dei conti", Tipo1, "4",
     "il tipo del conto '4' non è nessuno di quelli previsti (nessuno, '1', '2', '3')", false},
    {"tipo della contropartita, spazio prima", TipoC2, " 3", nullptr, false},
    {"tipo della contropartita e tabulazione", TipoC2, "3\t",
     "il tipo della contropartita '3<U+0009>' non è nessuno di quelli previsti (nessuno, '1', '2', '3')",
     false},
    {"tipo nel piano dei conti, spazio dopo", Conto, "3 ", nullptr, false},
    {"tipo nel piano dei conti che non è un tipo", Conto, "x",
     "il tipo del conto nel piano dei conti 'x' non è nessuno di quelli previsti (nessuno, '1', '2', '3')",
     false},
};

} // namespace

// A line's side and the kinds of its accounts read by the flag rule in every reader of the journal: the
// balance check, the preliminary, final and reprinted journal. Read as the sound value, each prints
// what the undamaged company prints, its counters the same; read as none, each names the line with the
// value as stored before it prints or writes anything. Read raw, a side with a blank was counted on no
// side by the check and as Avere by the print, one with a tab as Avere; a kind with a blank lost the
// account's name in the print.
TEST_P(Protocollo, SegnoETipiDelContoLettiComeLaRegolaONominati)
{
    // The undamaged company's prints: preliminary of January, the year's final print, January reprinted.
    AziendaGiornale intatta(GetParam());
    const ContestoGioBolla ci = Contesto(intatta);
    SelGioBolla pre = Definitiva(intatta, T1, G(1, 1), G(1, 31));
    pre.giTipoStaGio = 0;
    ASSERT_EQ(GioBolla::StampaGiornale(ci, pre, intatta.Lancio(pre)), 0);
    SelGioBolla def = Definitiva(intatta, T1, G(1, 1), G(12, 31));
    ASSERT_EQ(GioBolla::StampaGiornale(ci, def, intatta.Lancio(def)), 0);
    const QString libri = Libri(intatta);
    SelGioBolla rist = Ristampa(intatta, G(1, 1), G(1, 31));
    ASSERT_EQ(GioBolla::StampaGiornale(ci, rist, intatta.Lancio(rist)), 0);
    ASSERT_EQ(intatta.stampati.size(), 3);
    ASSERT_TRUE(intatta.stampati.at(0).contains(QStringLiteral("Registrazione del 01/01/2023")));

    for (const ValoreRiga &v : ValoriRiga) {
        SCOPED_TRACE(v.nome);
        AziendaGiornale prova(GetParam());
        const ContestoGioBolla c = Contesto(prova);
        const auto danneggia = [&] {
            prova.Esegui(QString::fromLatin1(v.sql).arg(QString::fromLatin1(v.valore)));
        };
        danneggia();
        // Every line the damage reaches, by year, number and line.
        QStringList righe;
        if (v.motivo) {
            const QString dove = QString::fromLatin1(v.sql) == QLatin1String(Conto)
                                     ? QStringLiteral("GruppoPartita = '11' AND MastroPartita = '01' AND"
                                                      " ContoPartita = '0002'")
                                     : QString::fromLatin1(v.sql).section(QStringLiteral(" WHERE "), 1);
            const QString elenco = prova.Valore(
                QStringLiteral("SELECT %1 AS v FROM MovPnDett WHERE %2 ORDER BY Anno, NumReg, RigReg")
                    .arg(GetParam() == Motore::SQLite ? QStringLiteral("NumReg || ' ' || RigReg")
                                                      : QStringLiteral("CONCAT(NumReg, ' ', RigReg)"),
                         dove));
            for (const QString &r : elenco.split(u'\n'))
                righe << QStringLiteral("Reg.Nr. %1 Anno 2023 riga %2: ")
                                 .arg(r.section(u' ', 0, 0), r.section(u' ', 1)) +
                             QString::fromUtf8(v.motivo);
        }
        const auto nominate = [&](const char *fermata, const QStringList &quali) {
            return QStringList{
                QStringLiteral("Giornale Bollato: %1: in queste righe il segno (Dare o Avere) o il"
                               " tipo di un conto ha un valore che il giornale non sa leggere:\r\n")
                    .arg(QString::fromLatin1(fermata)) +
                quali.join(QStringLiteral("\r\n")) + QStringLiteral("\r\nCorreggerle e ripetere la stampa.")};
        };

        // The balance check reads the sides.
        SelGioBolla sel = Definitiva(prova, T1, G(1, 1), G(1, 31));
        const GioBolla::Quadratura q = GioBolla::ControllaQuadratura(c, sel);
        EXPECT_FALSE(q.errore) << q.msg.toStdString();
        EXPECT_EQ(q.msg, v.motivo && v.lato
                             ? QStringLiteral("Esistono registrazioni con righe né in Dare né in"
                                              " Avere : nr. 1 del 01/01/2023, riga 1 con il"
                                              " segno '%1'")
                                   .arg(UtilComuni::ValoreVisibile(QString::fromLatin1(v.valore)))
                             : QString());

        const QString prima = Libri(prova);
        sel.giTipoStaGio = 0;
        const int prestampa = GioBolla::StampaGiornale(c, sel, prova.Lancio(sel));
        sel = Definitiva(prova, T1, G(1, 1), G(12, 31));
        const int definitiva = GioBolla::StampaGiornale(c, sel, prova.Lancio(sel));
        if (!v.motivo) {
            EXPECT_EQ(prestampa, 0);
            EXPECT_EQ(definitiva, 0);
            EXPECT_EQ(prova.messaggi, QStringList());
            EXPECT_EQ(prova.stampati, intatta.stampati.mid(0, 2));
            EXPECT_EQ(Libri(prova), libri);
        } else {
            EXPECT_EQ(prestampa, 1);
            EXPECT_EQ(definitiva, 1);
            QStringList attesi = nominate("Prestampa non eseguita", righe.mid(0, 1));
            attesi += nominate("Stampa definitiva non eseguita", righe);
            EXPECT_EQ(prova.messaggi, attesi);
            EXPECT_TRUE(prova.stampati.isEmpty());
            EXPECT_EQ(Libri(prova), prima);
            // Mended, the year goes on the journal; then the import leaves the value again.
            prova.Esegui(
                QStringLiteral("UPDATE MovPnDett SET DareAvere = 'D', TipoPartita = '3' WHERE Anno = 2023"
                               " AND NumReg = 1 AND RigReg = 1"));
            prova.Esegui(
                QStringLiteral("UPDATE MovPnDett SET TipoCPartita = '3' WHERE Anno = 2023 AND NumReg = 1"
                               " AND RigReg = 2"));
            prova.Esegui(QString::fromLatin1(Conto).arg(QStringLiteral("3")));
            prova.messaggi.clear();
            sel = Definitiva(prova, T1, G(1, 1), G(12, 31));
            ASSERT_EQ(GioBolla::StampaGiornale(c, sel, prova.Lancio(sel)), 0);
            EXPECT_EQ(Libri(prova), libri);
            prova.stampati.clear();
            danneggia();
        }

        // The reprint of January.
        prova.messaggi.clear();
        const QString stampato = Libri(prova);
        rist = Ristampa(prova, G(1, 1), G(1, 31));
        const int ristampa = GioBolla::StampaGiornale(c, rist, prova.Lancio(rist));
        if (!v.motivo) {
            EXPECT_EQ(ristampa, 0);
            EXPECT_EQ(prova.stampati.value(2), intatta.stampati.at(2));
            EXPECT_EQ(Libri(prova), Libri(intatta));
        } else {
            EXPECT_EQ(ristampa, 1);
            EXPECT_EQ(prova.messaggi, nominate("Ristampa non eseguita", righe.mid(0, 1)));
            EXPECT_TRUE(prova.stampati.isEmpty());
            EXPECT_EQ(Libri(prova), stampato);
        }
    }
}

// A final print stopped by the user leaves its entries marked for the recovery. What the recovery would
// print is read again before it resumes: an entry whose state or line no reading places stops it with
// nothing written and the phase kept, naming what it found; mended, the recovery ends with the books of
// an uninterrupted print. Read raw, a marked entry whose state got a tab was printed by no one and left
// "E", and a line with a side that is none printed as Avere.
TEST_P(Protocollo, IlRecuperoNominaCioCheNonSaLeggere)
{
    AziendaGiornale intatta(GetParam());
    SelGioBolla rif = Definitiva(intatta, T1, G(1, 1), G(12, 31));
    ASSERT_EQ(GioBolla::StampaGiornale(Contesto(intatta), rif, intatta.Lancio(rif)), 0);
    const QString libri = Libri(intatta);

    const struct {
        const char *nome;
        const char *danno, *rimedio;
        QString messaggio;
    } casi[] = {
        {"stato con tabulazione", "UPDATE MovPnTes SET StatoGio = 'E\t' WHERE Anno = 2023 AND NumReg = 1",
         "UPDATE MovPnTes SET StatoGio = 'E' WHERE Anno = 2023 AND NumReg = 1",
         QStringLiteral(
             "queste registrazioni hanno uno stato del giornale che non è nessuno di quelli previsti"
             " (nessuno, 'E', 'S'):\r\nReg.Nr. 1 Anno 2023, stato 'E<U+0009>'")},
        {"segno che non è un segno",
         "UPDATE MovPnDett SET DareAvere = 'x' WHERE Anno = 2023 AND NumReg = 1 AND RigReg = 1",
         "UPDATE MovPnDett SET DareAvere = 'D' WHERE Anno = 2023 AND NumReg = 1 AND RigReg = 1",
         QStringLiteral(
             "in queste righe il segno (Dare o Avere) o il tipo di un conto ha un valore che il giornale"
             " non sa leggere:\r\nReg.Nr. 1 Anno 2023 riga 1: il segno 'x' non è né 'D' né 'A'")},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        AziendaGiornale prova(GetParam());
        const ContestoGioBolla c = Contesto(prova);
        SelGioBolla sel = Definitiva(prova, T1, G(1, 1), G(12, 31));
        ASSERT_EQ(GioBolla::StampaGiornale(c, sel, prova.Lancio(sel, 1, Interruzione{2, false})), 1);
        ASSERT_EQ(prova.Fasi(), QStringLiteral("T1 2"));
        prova.Esegui(QString::fromLatin1(caso.danno));
        const QString prima = Libri(prova);
        prova.messaggi.clear();
        prova.stampati.clear();

        const auto riprendi = [&] {
            SelGioBolla rec;
            rec.gsTerminaleGio = T1;
            rec.gsIdPrgGio = IdPrg;
            rec.giNumPagGio = -1;
            GioBolla::Esercizio es;
            EXPECT_EQ(RecuperoGioBolla::Prepara(c, rec, T1, es, nullptr), 0);
            return GioBolla::Prosegui(c, rec, 2, prova.Lancio(rec, rec.glUltPagGio + 1));
        };
        EXPECT_EQ(riprendi(), 1);
        EXPECT_EQ(prova.messaggi,
                  QStringList{QStringLiteral(
                                  "Giornale Bollato: La stampa definitiva interrotta non è stata ripresa: ") +
                              caso.messaggio + QStringLiteral("\r\nCorreggerle e ripetere la stampa.")});
        EXPECT_TRUE(prova.stampati.isEmpty());
        EXPECT_EQ(Libri(prova), prima);

        prova.Esegui(QString::fromLatin1(caso.rimedio));
        prova.messaggi.clear();
        ASSERT_EQ(riprendi(), 0) << prova.messaggi.join(u'\n').toStdString();
        EXPECT_EQ(Libri(prova), libri);
    }
}

INSTANTIATE_TEST_SUITE_P(Motori, Protocollo, ::testing::Values(Motore::SQLite, Motore::PostgreSQL),
                         NomeDelMotore());
