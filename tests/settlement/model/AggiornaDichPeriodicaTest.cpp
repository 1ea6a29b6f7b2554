// Storing a period's settlement row with the closing of the period, next year's initial VAT
// data and the register's last page, on SQLite and on PostgreSQL through ODBC.
#include "AziendaLiquidazione.h"
#include "ColonneIvaDichPeriod.h"
#include "LiquidazioneIva.h"
#include "SuDueMotori.h"
#include "UtilComuni.h"
#include "scChiuIvaDati.h"
#include "scChiuIve.h"

#include <gtest/gtest.h>

using namespace ChiuIva;

namespace
{

// Takes the figure as decimal text, so an expectation such as 12.34 is written exactly and not as
// a double. The lire test passes lire figures through it as well.
Valuta E(const char *euro)
{
    return AziendaProva::E(euro);
}

// Fixture shared by the tests below. The bool parameter picks the engine, false for SQLite and
// true for PostgreSQL, and a test reads it with GetParam() where the two need different SQL or
// value types. Tests change az, tot and dati freely before calling Memorizza, so what is stored
// depends on what was changed earlier in the same test.
class ArchiviazioneTest : public SuMotore<bool>
{
protected:
    // Builds the state the tests start from: a 2024 monthly activity closed up to period 4, one
    // sales register, and a settlement whose amounts agree with one another.
    void PreparaCaso() override
    {
        az = std::make_unique<AziendaLiquidazione>(GetParam());
        // With UltPerElab at 4, period 5 is the one a definitive run may close next. A test that
        // closes another period has to move this figure first, or the store refuses it as out of
        // sequence.
        az->DatiIva(2024, "M", {{"UltPerElab", 4}, {"ImpMinVersIva", AziendaLiquidazione::M("100")}});
        az->Libro(2024, "V", "01", AziendaLiquidazione::Att);
        // Starting page for the register tests: a run that prints up to page 14 has to raise this
        // 10, and a failed run has to leave it.
        az->Esegui("UPDATE LibriIva SET UltPagRegistro = 10");

        // The three totals are added before the lines below fetch them by key and write through
        // the result.
        for (const QString &k : {ChiaveTotVen, ChiaveTotAcq, ChiaveTotCor})
            tot.AddChiuIvaTot(k);
        // Sales and purchases get different suspended figures: 300 taxable on sales, 44 of tax on
        // purchases. The row must then show 44 in ImpostaSospAcq and 0 in ImpostaSosp, which would
        // fail if the store took the tax from the wrong total.
        tot.ogChiuIvaTot(ChiaveTotVen)->ouImponibSosp = E("300");
        tot.ogChiuIvaTot(ChiaveTotAcq)->ouImpostaSosp = E("44");
        tot.ogChiuIvaTot(ChiaveTotVen)->ouImpostaIvaCassaIncPagAnnoScad = E("12.34");
        tot.ogChiuIvaTot(ChiaveTotVen)->ouImponibSplitPay = E("250");

        // The lines add up as a settlement does: 2200 - 1000 = 1200 due, 1200 - 350 - 700 = 150,
        // and 150 - 10 - 5 - 30 = 105 to pay. Change one of them and the others no longer match,
        // though the assertions compare figures one by one and do not check the sums.
        dati.ClearDati();
        dati.ouVP10pAtt = E("13782");
        dati.ouVP1CessIntra = E("1000");
        dati.ouVP2OpPass = E("8000");
        dati.ouVP2AcqIntra = E("820");
        dati.ouVP2AcqRevCha = E("430");
        dati.ouVP10 = E("2200");
        dati.ouVP11 = E("1000");
        dati.ouVP12Deb = E("1200");
        dati.ouVP15Cre = E("350");
        dati.ouVP16 = E("700");
        dati.ouVP17Deb = E("150");
        dati.ouVP18 = E("10");
        dati.ouVersAutoUE = E("5");
        dati.ouVP20 = E("30");
        dati.osMetodoAcconto = "1";
        dati.ouVP21 = E("105");
        dati.ouVP22 = E("105");
        // Given as day-first text, not as a date. The store has to convert it, and the reprint
        // test expects 16 June 2024 back.
        dati.ovDataVersam = Variant(QStringLiteral("16/06/2024"));
        dati.osVP22Banca = "0306";
        dati.osVP22ABI = "03069";
        dati.osVP22CAB = "01600";
        dati.ouCredF24 = E("20");
        dati.ouPlafUtil = E("77");
        dati.odCredF24InfraAnn = E("3");
        dati.odCredF24InfraAccant = E("4");
        dati.obOpStraordinarie = true;
        dati.osLireEuroGen = "e";
    }

    // Request for a period of 2024 with the closing date fixed at 31 May whatever the period. The
    // page-number, lire and 74-ter fields keep their defaults, and the tests that need them set
    // them on the returned copy.
    RichiestaArchiviazione Richiesta(int periodo, TipoElab elab,
                                     TipoChiusura chiusura = TipoChiusura::Periodica)
    {
        RichiestaArchiviazione r;
        r.periodo.anno = 2024;
        r.periodo.attivita = AziendaLiquidazione::Att;
        r.periodo.periodo = qint16(periodo);
        r.periodo.tipoChiusura = chiusura;
        r.periodo.tipoElab = elab;
        r.dataChiusura = QDate(2024, 5, 31);
        // Turns up in two places: in IvaDichPerImp7 of the period's row, and in next year's
        // CredIniMargine after an ordinary annual closing.
        r.creditoDiCosto = E("40");
        // Derived from the closing type so that the two ways the request states a recalculation
        // cannot disagree.
        r.ricalcolo = chiusura == TipoChiusura::Ricalcolo;
        return r;
    }

    // Runs the store on the fixture's current tot and dati. To store different figures, change
    // those members before the call.
    EsitoArchiviazione Memorizza(const RichiestaArchiviazione &r)
    {
        return AggiornaDichPeriodica(az->dbc, az->conn, r, tot, dati);
    }

    // Reads an amount of the period's row. A Null comes out as 0 here, so a test that must tell an
    // empty column from a stored zero asks Nullo as well.
    Valuta Importo(int anno, int periodo, const QString &colonna)
    {
        return Valuta::daDouble(az->Colonna(anno, periodo, colonna).toDouble());
    }
    // A Null column and a missing row both read as the empty string. The tables of cases rely on
    // this to expect "" where no row was written.
    QString Testo(int anno, int periodo, const QString &colonna)
    {
        return az->Colonna(anno, periodo, colonna).toString();
    }
    bool Nullo(int anno, int periodo, const QString &colonna)
    {
        return az->Colonna(anno, periodo, colonna).isNull();
    }
    // Same reading as Importo, on the year's initial VAT data instead of a period's row, with the
    // same loss of the difference between Null and 0.
    Valuta ImportoRiep(int anno, const QString &colonna)
    {
        return Valuta::daDouble(az->ColonnaRiep(anno, colonna).toDouble());
    }

    // Joins the messages with a separator, so comparing the result with one expected text also
    // proves that no second message was added. No messages give an empty string.
    static QString Messaggi(const EsitoArchiviazione &esito)
    {
        QStringList testi;
        for (const auto &m : esito.messaggi)
            testi << m.testo;
        return testi.join(" | ");
    }

    std::unique_ptr<AziendaLiquidazione> az;
    scChiuIve tot;
    scChiuIvaDati dati;
};

// Follows one trial from the store to the row and back through the reprint: first the columns are
// read directly, then the reprinted data are compared with what was stored.
TEST_P(ArchiviazioneTest, MemorizzaPoiRistampaLeStesseRighe)
{
    const EsitoArchiviazione esito = Memorizza(Richiesta(5, TipoElab::Prova));
    ASSERT_TRUE(esito.ok) << Messaggi(esito).toStdString();
    EXPECT_TRUE(esito.memorizzato);
    EXPECT_TRUE(esito.messaggi.isEmpty());

    EXPECT_EQ(Testo(2024, 5, "DaTrasmettere"), "N");
    EXPECT_EQ(Testo(2024, 5, "VersInEuro"), "S"); // "e" is euro
    EXPECT_EQ(Testo(2024, 5, "CreInEuro"), "S");
    // "N" says that the payment block was written with the row. A request with noAggIvaVersata
    // leaves the block Null and puts "S" here instead.
    EXPECT_EQ(Testo(2024, 5, "IvaDichPerCamp2"), "N");
    // Carries obOpStraordinarie, set to true by the fixture, while IvaDichPerCamp3 below carries
    // obForzatoCredIniAnno, which the fixture leaves unset.
    EXPECT_EQ(Testo(2024, 5, "IvaDichPerCamp6"), "S");
    EXPECT_EQ(Testo(2024, 5, "IvaDichPerCamp3"), "N");
    EXPECT_EQ(Importo(2024, 5, "ImponibSosp"), E("300"));
    EXPECT_EQ(Importo(2024, 5, "ImpostaSospAcq"), E("44"));
    EXPECT_EQ(Importo(2024, 5, "ImpostaIvaCassaIncAnnoScad"), E("12.34"));
    EXPECT_EQ(Importo(2024, 5, "ImponibSplitPay"), E("250"));
    EXPECT_EQ(Importo(2024, 5, "ImpostaSosp"), Valuta());
    EXPECT_EQ(Importo(2024, 5, "PlafondUtil"), E("77"));
    EXPECT_EQ(Importo(2024, 5, "IvaDichPerImp7"), E("40"));
    EXPECT_EQ(Importo(2024, 5, "Art74Imposta"), Valuta());
    // Needed beside the previous check, which a Null would pass too: an activity outside art.
    // 74-ter stores a real zero in this column.
    EXPECT_FALSE(Nullo(2024, 5, "Art74Imposta"));
    EXPECT_TRUE(Nullo(2024, 5, "Protocollo"));
    EXPECT_EQ(az->Colonna(2024, 5, "ProgrInInvioTelem").toInt(), 0);
    EXPECT_EQ(Testo(2024, 5, "FirmaDich"), "N"); // no general data of the return
    // A trial writes its row without closing the period, so the last period closed is still 4.
    EXPECT_EQ(az->ColonnaRiep(2024, "UltPerElab").toInt(), 4);

    // Cleared first, so the values compared below can only have come from the stored row.
    scChiuIvaDati riletti;
    riletti.ClearDati();
    PeriodoLiquidazione periodo = Richiesta(5, TipoElab::Ristampa).periodo;
    const EsitoRistampa ristampa = RistampaLiquidazione(az->dbc, az->conn, periodo, riletti);
    ASSERT_TRUE(ristampa.trovata) << ristampa.errore.toStdString();
    using namespace ColonneIvaDichPeriod;
    // The loops walk the tables that pair a column with its member, so a column added to one of
    // these tables is checked here without touching the test. It does need a value in the fixture,
    // or the comparison is between two defaults.
    for (const auto &c : Operazioni)
        EXPECT_EQ(riletti.*c.membro, dati.*c.membro) << c.nome;
    for (const auto &c : Righe)
        EXPECT_EQ(riletti.*c.membro, dati.*c.membro) << c.nome;
    for (const auto &c : PagamentoImporti)
        EXPECT_EQ(riletti.*c.membro, dati.*c.membro) << c.nome;
    for (const auto &c : PagamentoBanca)
        EXPECT_EQ(riletti.*c.membro, dati.*c.membro) << c.nome;
    for (const auto &c : Flag)
        EXPECT_EQ(riletti.*c.membro, dati.*c.membro) << c.nome;
    EXPECT_EQ(riletti.ouVP20, dati.ouVP20);
    EXPECT_EQ(riletti.osMetodoAcconto, dati.osMetodoAcconto);
    // Compared as a date because the original was text: the two variants hold different types for
    // the same day.
    EXPECT_EQ(riletti.ovDataVersam.toDate(), QDate(2024, 6, 16));
    EXPECT_EQ(ristampa.creditoDiCosto, E("40"));
}

// Crosses the four states a row can be in with the three runs that may meet it: a periodic trial,
// a periodic definitive run and a recalculation. The twelve cases check whether the store agrees,
// what it writes and what it says.
TEST_P(ArchiviazioneTest, ProvaEDefinitivaSuRigheGiaMemorizzate)
{
    // Prova and Trasmessa both have "N" in DaTrasmettere. What tells them apart is the
    // transmission data, such as Protocollo, that the transmitted row also holds, and that is
    // enough to keep a trial off it.
    enum class Stato { Nessuna, Prova, Definitiva, Trasmessa };
    const QString prova = ": i dati della prova non vengono memorizzati";
    struct Caso {
        Stato stato;
        TipoChiusura chiusura;
        TipoElab elab;
        // Success and writing are separate answers. Recalculating a transmitted period succeeds
        // with a message yet writes nothing, so a caller cannot take ok as proof that the row
        // changed.
        bool ok;
        bool scritta;
        const char *daTrasmettere; // after the store; "" no row
        QString messaggio;         // the one message shown, empty for none
    };
    // The order matters, because the messages contain the period and the period follows from the
    // position. The first case uses period 5 and the seventh 11; after the eighth, at 12, the
    // count restarts at 5, so the last case uses 8. Inserting a case shifts the numbers in the
    // texts after it.
    const QList<Caso> casi = {
        {Stato::Nessuna, TipoChiusura::Periodica, TipoElab::Prova, true, true, "N", {}},
        {Stato::Nessuna, TipoChiusura::Periodica, TipoElab::Esecuzione, true, true, "S", {}},
        {Stato::Nessuna, TipoChiusura::Ricalcolo, TipoElab::Prova, false, false, "",
         "Non e' ancora stato elaborato il periodo 7 impossibile completare l'elaborazione"},
        {Stato::Prova, TipoChiusura::Periodica, TipoElab::Prova, true, true, "N", {}},
        {Stato::Prova, TipoChiusura::Periodica, TipoElab::Esecuzione, true, true, "S", {}},
        {Stato::Prova, TipoChiusura::Ricalcolo, TipoElab::Prova, true, true, "N", {}},
        {Stato::Definitiva, TipoChiusura::Periodica, TipoElab::Prova, false, false, "S",
         "Periodo 11 già elaborato con Stampa Definitiva" + prova},
        {Stato::Definitiva, TipoChiusura::Periodica, TipoElab::Esecuzione, true, true, "S", {}},
        {Stato::Definitiva, TipoChiusura::Ricalcolo, TipoElab::Prova, true, true, "S", {}},
        {Stato::Trasmessa, TipoChiusura::Periodica, TipoElab::Prova, false, false, "N",
         "Periodo 6 già elaborato con Stampa Definitiva" + prova},
        {Stato::Trasmessa, TipoChiusura::Periodica, TipoElab::Esecuzione, true, true, "S", {}},
        {Stato::Trasmessa, TipoChiusura::Ricalcolo, TipoElab::Prova, true, false, "N",
         "Periodo 8 già trasmesso: le operazioni attive e passive non vengono ricalcolate"},
    };
    int periodo = 5;
    for (const Caso &c : casi) {
        const QString nome = QString("case of period %1").arg(periodo);
        // Makes the case's period the next to close, so that a definitive run is not refused for
        // being out of sequence and only the row's state decides.
        az->Esegui(QString("UPDATE IvaRiep SET UltPerElab = %1").arg(periodo - 1));
        if (c.stato != Stato::Nessuna) {
            // Amounts of 1 and 2 cannot be mistaken for the fixture's 13782 and 2200, so a later
            // read tells whether the store replaced them.
            QMap<QString, QVariant> colonne{{"OpAttive", AziendaLiquidazione::M("1")},
                                            {"IvaDebPeriodo", AziendaLiquidazione::M("2")},
                                            {"DaTrasmettere", c.stato == Stato::Definitiva ? "S" : "N"}};
            if (c.stato == Stato::Trasmessa) {
                colonne.insert("Protocollo", "P123");
                colonne.insert("IdentifTelematico", "T1");
                colonne.insert("IdentDichiaraz", "D9");
                // The date is bound as a date on PostgreSQL and as ISO text on SQLite, which has
                // no date type of its own.
                colonne.insert("DataStampaDich",
                               GetParam() ? QVariant(QDate(2024, 7, 1)) : QVariant("2024-07-01"));
                colonne.insert("ProgrInInvioTelem", 3);
            }
            az->Riga(2024, periodo, colonne);
        }
        const EsitoArchiviazione esito = Memorizza(Richiesta(periodo, c.elab, c.chiusura));
        EXPECT_EQ(esito.ok, c.ok) << nome.toStdString() << ": " << Messaggi(esito).toStdString();
        EXPECT_EQ(esito.memorizzato, c.scritta) << nome.toStdString();
        EXPECT_EQ(Messaggi(esito), c.messaggio) << nome.toStdString();
        EXPECT_EQ(Testo(2024, periodo, "DaTrasmettere"), QString(c.daTrasmettere)) << nome.toStdString();
        // With no row before and none written there is no amount to read, as when a recalculation
        // finds no period to work on.
        if (c.stato != Stato::Nessuna || c.scritta) {
            EXPECT_EQ(Importo(2024, periodo, "OpAttive"), c.scritta ? E("13782") : E("1"))
                << nome.toStdString();
        }
        if (c.stato != Stato::Nessuna) {
            // The recalculation writes the operations lines alone.
            const bool righe = c.scritta && c.chiusura != TipoChiusura::Ricalcolo;
            // Recalculating over a definitive row therefore gives OpAttive 13782 while
            // IvaDebPeriodo keeps its seeded 2.
            EXPECT_EQ(Importo(2024, periodo, "IvaDebPeriodo"), righe ? E("2200") : E("2"))
                << nome.toStdString();
        }
        if (c.stato == Stato::Trasmessa) {
            // What is stored again over a transmitted row was never transmitted: the store clears
            // the transmission's data; a refused store leaves them.
            const bool azzerata = c.scritta && c.chiusura != TipoChiusura::Ricalcolo;
            EXPECT_EQ(Testo(2024, periodo, "Protocollo"), azzerata ? QString() : "P123")
                << nome.toStdString();
            EXPECT_EQ(Testo(2024, periodo, "IdentifTelematico"), azzerata ? QString() : "T1")
                << nome.toStdString();
            EXPECT_EQ(Testo(2024, periodo, "IdentDichiaraz"), azzerata ? QString() : "D9")
                << nome.toStdString();
            EXPECT_EQ(Nullo(2024, periodo, "DataStampaDich"), azzerata) << nome.toStdString();
            EXPECT_EQ(az->Colonna(2024, periodo, "ProgrInInvioTelem").toInt(), azzerata ? 0 : 3)
                << nome.toStdString();
        }
        ++periodo;
        // Starts again after December, since 13 is the number under which the annual 74-ter
        // closing is kept. The rows are deleted so that the reused periods begin without one.
        if (periodo > 12) {
            az->Esegui("DELETE FROM IvaDichPeriod");
            periodo = 5;
        }
    }
}

// A stored row's flags read as the decision reads flags: a definitive row written with a blank
// around its "S" keeps a trial off it, one whose flag no rule reads (a tab kept, a letter that is no
// flag) is kept as possibly filed, and the reprint reads its flags the same way.
TEST_P(ArchiviazioneTest, FlagDellaRigaLettiComeLaDecisione)
{
    struct Caso {
        const char *daTrasmettere;
        // True when the trial must be refused. The letter is read without regard to case or
        // surrounding blanks, and an unknown one counts as definitive, whereas an empty flag does
        // not.
        bool definitiva;
    };
    const Caso casi[] = {{"S", true}, {" S", true},  {"s ", true}, {"S\t", true},
                         {"X", true}, {" N", false}, {"", false},  {"n", false}};
    int periodo = 5;
    for (const Caso &c : casi) {
        const std::string nome = std::string("DaTrasmettere \"") + c.daTrasmettere + "\"";
        az->Esegui(QString("UPDATE IvaRiep SET UltPerElab = %1").arg(periodo - 1));
        // The rest of the row is filled in with what a reprint requires, so only the columns given
        // here are out of the ordinary. The two flags are the opposite of the fixture's:
        // IvaDichPerCamp3 set, IvaDichPerCamp6 not set.
        az->RigaMemorizzata(2024, periodo,
                            {{"OpAttive", AziendaLiquidazione::M("1")},
                             {"DaTrasmettere", QString::fromLatin1(c.daTrasmettere)},
                             {"IvaDichPerCamp3", " s"},
                             {"IvaDichPerCamp6", "N "}});

        // The reprint has to come before the store below. Where the trial is accepted it
        // overwrites the row with the fixture's flags, and the seeded " s" and "N " would be gone.
        scChiuIvaDati riletti;
        riletti.ClearDati();
        ASSERT_TRUE(
            RistampaLiquidazione(az->dbc, az->conn, Richiesta(periodo, TipoElab::Ristampa).periodo, riletti)
                .trovata);
        EXPECT_TRUE(riletti.obForzatoCredIniAnno) << nome;
        EXPECT_FALSE(riletti.obOpStraordinarie) << nome;

        const EsitoArchiviazione esito = Memorizza(Richiesta(periodo, TipoElab::Prova));
        EXPECT_EQ(esito.memorizzato, !c.definitiva) << nome;
        EXPECT_EQ(Messaggi(esito), c.definitiva
                                       ? QString("Periodo %1 già elaborato con Stampa Definitiva: i dati "
                                                 "della prova non vengono memorizzati")
                                             .arg(periodo)
                                       : QString())
            << nome;
        // The amount confirms the answer given by the flag: still 1 where the trial was refused,
        // 13782 where it replaced the row.
        EXPECT_EQ(Importo(2024, periodo, "OpAttive"), c.definitiva ? E("1") : E("13782")) << nome;
        ++periodo;
    }
}

// A stored row's flag or method that no reading places is named by the reprint, never read as "no";
// so is the mark of the payment block and an amount the store always writes found Null (the payment's
// only while the block was written), never printed as 0.
TEST_P(ArchiviazioneTest, RistampaNominaIFlagCheNonSiLeggono)
{
    struct Caso {
        const char *colonna;
        QVariant valore;
        const char *motivo; // nullptr: the row reprints
        // Value for IvaDichPerCamp2 where the case needs it next to its own column; nullptr leaves
        // the normal one in place.
        const char *svuotato = nullptr;
    };
    // One defect per row, so the message can be traced to a single column. A tab is spelled out as
    // <U+0009> in the expected text. The last two cases have the same Null in Interessi: it is an
    // error while the payment block counts as written, and accepted once IvaDichPerCamp2 is "S".
    const Caso casi[] = {
        {"IvaDichPerCamp3", "S\t", "l'indicatore IvaDichPerCamp3 'S<U+0009>' non è né 'S' né 'N'"},
        {"IvaDichPerCamp6", "X", "l'indicatore IvaDichPerCamp6 'X' non è né 'S' né 'N'"},
        {"IvaDichPerCamp7", "5",
         "il valore '5' di IvaDichPeriod.IvaDichPerCamp7 non è uno di quelli previsti ('1', '2', '3', '4' o"
         " vuoto)"},
        {"IvaDichPerCamp2", QVariant(),
         "il valore '' di IvaDichPeriod.IvaDichPerCamp2 non è uno di quelli previsti ('S' o 'N')"},
        {"IvaDichPerCamp2", "X",
         "il valore 'X' di IvaDichPeriod.IvaDichPerCamp2 non è uno di quelli previsti ('S' o 'N')"},
        {"OpPass", QVariant(), "l'importo OpPass è vuoto"},
        {"IvaDovutaPer", QVariant(), "l'importo IvaDovutaPer è vuoto"},
        {"PlafondUtil", QVariant(), "l'importo PlafondUtil è vuoto"},
        {"Interessi", QVariant(), "l'importo Interessi è vuoto"},
        {"Interessi", QVariant(), nullptr, "S"},
    };
    int periodo = 5;
    for (const Caso &c : casi) {
        QMap<QString, QVariant> colonne{{c.colonna, c.valore}};
        if (c.svuotato)
            colonne.insert("IvaDichPerCamp2", c.svuotato);
        az->RigaMemorizzata(2024, periodo, colonne);
        scChiuIvaDati riletti;
        riletti.ClearDati();
        const EsitoRistampa esito =
            RistampaLiquidazione(az->dbc, az->conn, Richiesta(periodo, TipoElab::Ristampa).periodo, riletti);
        // The reason follows a fixed opening that names the period. An empty illeggibile means
        // that the row can be reprinted.
        EXPECT_EQ(esito.illeggibile,
                  c.motivo
                      ? QStringLiteral("La liquidazione memorizzata del periodo %1 non si può ristampare: ")
                                .arg(periodo) +
                            QString::fromUtf8(c.motivo)
                      : QString())
            << c.colonna << ": " << esito.illeggibile.toStdString();
        // An unreadable row still counts as found, so a caller has to look at illeggibile too
        // before using the data.
        EXPECT_TRUE(esito.trovata) << c.colonna;
        ++periodo;
    }
}

// Checks which row, if there is one, each kind of closing writes for a 74-ter activity. Within a
// month the 74-ter and summary runs share row 5; for the year they are kept apart, as 13 and 98.
TEST_P(ArchiviazioneTest, QualiRigheMemorizzaLAttivitaArt74Ter)
{
    // Set in the year's data as well as in the request below, so that both describe the same kind
    // of activity.
    az->Esegui("UPDATE IvaRiep SET Art74Ter = 'S'");
    struct Caso {
        TipoChiusura74Ter tipo;
        TipoChiusura chiusura;
        int periodoRiga; // 0: no row
        // Whether the row holds the ordinary operations lines. Where it does not, they must be
        // Null, not zero.
        bool operazioni;
    };
    const QList<Caso> casi = {
        {TipoChiusura74Ter::AttivitaNormale, TipoChiusura::Periodica, 0, false},
        {TipoChiusura74Ter::AttivitaNormale, TipoChiusura::Annuale, 0, false},
        {TipoChiusura74Ter::Art74Ter, TipoChiusura::Periodica, 5, false},
        {TipoChiusura74Ter::Art74Ter, TipoChiusura::Annuale, 13, false},
        {TipoChiusura74Ter::Riepilogativa, TipoChiusura::Periodica, 5, true},
        {TipoChiusura74Ter::Riepilogativa, TipoChiusura::Annuale, 98, true},
    };
    // Present in the data for all six cases, so a summary row showing 0 proves that the summary
    // run does not store this figure.
    dati.odArt74TerImposta = E("500");
    for (const Caso &c : casi) {
        az->Esegui("DELETE FROM IvaDichPeriod");
        RichiestaArchiviazione r = Richiesta(5, TipoElab::Prova, c.chiusura);
        r.periodo.art74Ter = "S";
        r.periodo.tipo74Ter = c.tipo;
        const EsitoArchiviazione esito = Memorizza(r);
        EXPECT_TRUE(esito.ok) << Messaggi(esito).toStdString();
        // The normal-activity closing of such an activity succeeds without writing. The count
        // below also catches a row stored under an unexpected period number.
        EXPECT_EQ(esito.memorizzato, c.periodoRiga != 0);
        EXPECT_EQ(az->Valore("SELECT COUNT(*) FROM IvaDichPeriod").toInt(), c.periodoRiga ? 1 : 0);
        if (!c.periodoRiga)
            continue;
        // Read through Nullo because a 74-ter run that stored zeros in these lines would look the
        // same to Importo.
        EXPECT_EQ(Nullo(2024, c.periodoRiga, "OpAttive"), !c.operazioni);
        // A 74-ter activity keeps the 74-ter figures of its own run.
        EXPECT_EQ(Importo(2024, c.periodoRiga, "Art74Imposta"), c.operazioni ? Valuta() : E("500"));
        EXPECT_EQ(Testo(2024, c.periodoRiga, "DaTrasmettere"), "N");
    }

    // The summary and the 74-ter run of one period share the row, each with its own figures.
    az->Esegui("DELETE FROM IvaDichPeriod");
    // The 74-ter run goes first and leaves 500. The figure then becomes 999 and the summary run
    // follows: it must add OpAttive 13782 to the same row and leave the 500 alone.
    RichiestaArchiviazione r = Richiesta(5, TipoElab::Prova);
    r.periodo.art74Ter = "S";
    r.periodo.tipo74Ter = TipoChiusura74Ter::Art74Ter;
    ASSERT_TRUE(Memorizza(r).ok);
    dati.odArt74TerImposta = E("999");
    r.periodo.tipo74Ter = TipoChiusura74Ter::Riepilogativa;
    ASSERT_TRUE(Memorizza(r).ok);
    EXPECT_EQ(Importo(2024, 5, "Art74Imposta"), E("500"));
    EXPECT_EQ(Importo(2024, 5, "OpAttive"), E("13782"));
}

// A 74-ter activity's period row holds the figures of its "Art. 74 Ter" and of its "Riepilogativa"
// closing under one mark: a trial of either kind over it is refused, naming the kinds whose
// definitive run closed the period (the last period each closed), and leaves the row as it was. A
// mark no closing explains (a row brought in from elsewhere) is refused in the plain words.
TEST_P(ArchiviazioneTest, ProvaSullaDefinitivaDiUnTipoNeIndicaIlTipo)
{
    az->Esegui("UPDATE IvaRiep SET Art74Ter = 'S'");
    const QString gia = "Periodo 5 già elaborato con Stampa Definitiva";
    const QString prova = ": i dati della prova non vengono memorizzati";
    struct Caso {
        const char *nome;
        TipoChiusura74Ter tipo;
        // A kind is named when its last closed period has reached the row's. For period 5, the
        // pair 5 and 4 names the 74-ter closing alone, 6 and 5 names both, and 4 and 4 names
        // neither although the row is marked.
        int art74UltPerElab, ultPerElab; // the last period each kind closed definitively
        bool trasmessa;
        QString messaggio;
    };
    const Caso casi[] = {
        {"RiepilogativaDopoArt74Definitiva", TipoChiusura74Ter::Riepilogativa, 5, 4, false,
         gia + " della chiusura \"Art. 74 Ter\"" + prova},
        {"Art74DopoArt74Definitiva", TipoChiusura74Ter::Art74Ter, 5, 4, false,
         gia + " della chiusura \"Art. 74 Ter\"" + prova},
        {"Art74DopoRiepilogativaDefinitiva", TipoChiusura74Ter::Art74Ter, 4, 5, false,
         gia + " della chiusura \"Riepilogativa\"" + prova},
        {"DopoEntrambe", TipoChiusura74Ter::Riepilogativa, 6, 5, false,
         gia + " delle chiusure \"Art. 74 Ter\" e \"Riepilogativa\"" + prova},
        {"MarcaSenzaChiusura", TipoChiusura74Ter::Riepilogativa, 4, 4, false, gia + prova},
        {"TrasmessaDopoArt74Definitiva", TipoChiusura74Ter::Riepilogativa, 5, 4, true,
         gia + " della chiusura \"Art. 74 Ter\"" + prova},
    };
    // Differs from the 500 seeded in the row, so a trial that got through would be visible in
    // Art74Imposta.
    dati.odArt74TerImposta = E("999");
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        az->Esegui("DELETE FROM IvaDichPeriod");
        az->Esegui(QString("UPDATE IvaRiep SET Art74UltPerElab = %1, UltPerElab = %2")
                       .arg(c.art74UltPerElab)
                       .arg(c.ultPerElab));
        QMap<QString, QVariant> colonne{{"OpAttive", AziendaLiquidazione::M("1")},
                                        {"Art74Imposta", AziendaLiquidazione::M("500")},
                                        {"DaTrasmettere", "S"}};
        // Here the row has a protocol number and still says "S". The refusal uses the same words
        // as for a row not yet transmitted.
        if (c.trasmessa)
            colonne.insert("Protocollo", "P123");
        az->Riga(2024, 5, colonne);
        RichiestaArchiviazione r = Richiesta(5, TipoElab::Prova);
        r.periodo.art74Ter = "S";
        r.periodo.tipo74Ter = c.tipo;
        const EsitoArchiviazione esito = Memorizza(r);
        EXPECT_EQ(Messaggi(esito), c.messaggio);
        EXPECT_FALSE(esito.ok);
        EXPECT_FALSE(esito.memorizzato);
        // Both groups of figures are checked, since a trial of one kind would have changed only
        // its own.
        EXPECT_EQ(Importo(2024, 5, "OpAttive"), E("1"));
        EXPECT_EQ(Importo(2024, 5, "Art74Imposta"), E("500"));
        EXPECT_EQ(Testo(2024, 5, "DaTrasmettere"), "S");
    }
}

// Runs four definitive closings in a row on the same data. Each step starts from the counters and
// the page left by the one before, so the steps cannot be reordered.
TEST_P(ArchiviazioneTest, ChiusuraDelPeriodoEPaginaDelRegistro)
{
    RichiestaArchiviazione r = Richiesta(5, TipoElab::Esecuzione);
    r.staNumPag = true;
    // Type and prefix must match the register created by the fixture, which is the row whose page
    // goes from 10 to 14.
    r.tipoRegPag = "V";
    r.prefRegPag = "01";
    r.ultPagRegIva = 14;
    EsitoArchiviazione esito = Memorizza(r);
    ASSERT_TRUE(esito.ok) << Messaggi(esito).toStdString();
    // The definitive run moves the last period from 4 to 5 and records the request's closing date
    // with it.
    EXPECT_EQ(az->ColonnaRiep(2024, "UltPerElab").toInt(), 5);
    EXPECT_EQ(az->ColonnaRiep(2024, "DataUltChius").toDate(), QDate(2024, 5, 31));
    EXPECT_EQ(az->Valore("SELECT UltPagRegistro FROM LibriIva").toInt(), 14);

    // The page never goes back.
    r.periodo.periodo = 6;
    r.ultPagRegIva = 12;
    esito = Memorizza(r);
    ASSERT_TRUE(esito.ok) << Messaggi(esito).toStdString();
    EXPECT_EQ(az->Valore("SELECT UltPagRegistro FROM LibriIva").toInt(), 14);
    EXPECT_EQ(az->ColonnaRiep(2024, "UltPerElab").toInt(), 6);

    // Without "Stampa numero pagina" the register is left alone.
    r.periodo.periodo = 7;
    r.staNumPag = false;
    // Higher than the 14 on record, so it would show if the store wrote the page without being
    // asked to.
    r.ultPagRegIva = 20;
    ASSERT_TRUE(Memorizza(r).ok);
    EXPECT_EQ(az->Valore("SELECT UltPagRegistro FROM LibriIva").toInt(), 14);

    // The 74-ter run closes its own last period.
    az->Esegui("UPDATE IvaRiep SET Art74Ter = 'S', Art74UltPerElab = 2");
    // Follows the 2 just set in Art74UltPerElab. Against the ordinary counter, now at 7, period 3
    // would be out of sequence, so success shows that the two sequences are checked separately.
    r.periodo.periodo = 3;
    r.periodo.art74Ter = "S";
    r.periodo.tipo74Ter = TipoChiusura74Ter::Art74Ter;
    esito = Memorizza(r);
    ASSERT_TRUE(esito.ok) << Messaggi(esito).toStdString();
    EXPECT_EQ(az->ColonnaRiep(2024, "Art74UltPerElab").toInt(), 3);
    EXPECT_EQ(az->ColonnaRiep(2024, "UltPerElab").toInt(), 7);
}

// Provokes three failures at different points of the store and compares a snapshot of the database
// before and after each. Nothing may remain of the statements that had already succeeded.
TEST_P(ArchiviazioneTest, UnErroreNonLasciaNullaScritto)
{
    // Asks for the page as well, so the run has three things to write: the row, the closing of the
    // period and the register's page.
    RichiestaArchiviazione r = Richiesta(5, TipoElab::Esecuzione);
    r.staNumPag = true;
    r.tipoRegPag = "V";
    r.prefRegPag = "01";
    r.ultPagRegIva = 14;

    // Out of sequence: the last period closed is 4, not 6.
    RichiestaArchiviazione fuori = r;
    fuori.periodo.periodo = 7;
    auto prima = az->Fotografia();
    EsitoArchiviazione esito = Memorizza(fuori);
    EXPECT_FALSE(esito.ok);
    EXPECT_FALSE(esito.memorizzato);
    EXPECT_EQ(Messaggi(esito), "Errore durante l'aggiornamento dei dati iniziali IVA: Periodo non successivo "
                               "all'ultimo elaborato (4)");
    // An assertion that stops the test, because first() on an empty list is not valid.
    ASSERT_EQ(esito.messaggi.size(), 1);
    EXPECT_EQ(esito.messaggi.first().titolo, TitoloChiusura);
    EXPECT_EQ(az->Fotografia(), prima);

    // A failure of the last statement takes back the row and the closing of the period.
    if (GetParam()) {
        // The trigger makes the page update fail, which comes after the row and the closing have
        // been written. It fires per updated row, so the register must exist for the failure to
        // happen.
        az->Esegui(
            "CREATE FUNCTION guasto() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'guasto simulato'; END $$"
            " LANGUAGE plpgsql");
        az->Esegui("CREATE TRIGGER guasto BEFORE UPDATE ON LibriIva FOR EACH ROW EXECUTE FUNCTION guasto()");
    } else {
        // In SQLite, ABORT undoes the failing statement and leaves the transaction open. The
        // earlier writes disappear only if the store itself rolls back.
        az->Esegui("CREATE TRIGGER guasto BEFORE UPDATE ON LibriIva BEGIN SELECT RAISE(ABORT, 'guasto "
                   "simulato'); END");
    }
    // Taken again after the trigger is created, right before the run it is compared with.
    prima = az->Fotografia();
    esito = Memorizza(r);
    EXPECT_FALSE(esito.ok);
    EXPECT_FALSE(esito.memorizzato);
    // The database's refusal has no number: its text follows the step's words.
    EXPECT_TRUE(
        Messaggi(esito).startsWith("Errore durante l'aggiornamento dell'ultima pagina del registro IVA: "))
        << Messaggi(esito).toStdString();
    EXPECT_TRUE(Messaggi(esito).contains("guasto simulato")) << Messaggi(esito).toStdString();
    EXPECT_FALSE(Messaggi(esito).contains("errore 0")) << Messaggi(esito).toStdString();
    EXPECT_TRUE(Messaggi(esito).contains("guasto simulato")) << Messaggi(esito).toStdString();
    EXPECT_EQ(az->Fotografia(), prima);

    // No initial VAT data for the year.
    az->Esegui("DELETE FROM IvaRiep");
    // The trigger is still in place. Without the page request the run does not depend on it, and
    // the error can only come from the missing initial data.
    r.staNumPag = false;
    prima = az->Fotografia();
    esito = Memorizza(r);
    EXPECT_FALSE(esito.ok);
    EXPECT_EQ(Messaggi(esito),
              "Errore durante l'aggiornamento dei dati iniziali IVA: Mancano i dati iniziali IVA "
              "dell'anno 2024 per l'attività \"01\"");
    EXPECT_EQ(az->Fotografia(), prima);
}

// Closes 2023 several times and follows what reaches 2024: a new row, an existing one, then the
// 74-ter and summary runs. The steps share rows and fixture data, so the deletions and changed
// amounts between them are part of the setup.
TEST_P(ArchiviazioneTest, DatiInizialiDellAnnoSeguente)
{
    // The provisional and yearly percentages differ, 80 and 75, so the result shows which one was
    // carried over. The minimum of 25.82 lies under the 100 expected for 2024.
    az->DatiIva(2023, "M",
                {{"PercDetrAcq", 80.0},
                 {"PercDetrAcqAnnuale", 75.0},
                 {"PercRecVend", 10.0},
                 {"Art74Ter", "N"},
                 {"IncrIvaTrim", 0.0},
                 {"ImpMinVersIva", AziendaLiquidazione::M("25.82")},
                 {"Art74TerCredCosIni", 5.0},
                 {"TipoLiq", "M"},
                 {"Plafond", "S"}});
    // Removes the fixture's row for 2024, so the closing has to create it instead of updating it.
    az->Esegui("DELETE FROM IvaRiep WHERE Anno = 2024");
    dati.odCredNuovoAnno = E("1000");
    dati.ouVP21 = E("0");
    dati.ouVP20 = E("2100");
    dati.ouVP20DiCuiAcconto = E("300");
    // The period is 0, yet the row is stored as 98: for an annual closing the number comes from
    // the kind of closing, not from the request's period.
    RichiestaArchiviazione r = Richiesta(0, TipoElab::Esecuzione, TipoChiusura::Annuale);
    r.periodo.anno = 2023;
    EsitoArchiviazione esito = Memorizza(r);
    ASSERT_TRUE(esito.ok) << Messaggi(esito).toStdString();
    // The annual row keeps the advance alone.
    EXPECT_EQ(Importo(2023, 98, "AccontoVers"), E("300"));
    EXPECT_EQ(Testo(2023, 98, "DaTrasmettere"), "S");
    EXPECT_EQ(ImportoRiep(2024, "CreditoInizioAnno"), E("1000"));
    EXPECT_EQ(ImportoRiep(2024, "DebitoInizioAnno"), Valuta());
    EXPECT_EQ(ImportoRiep(2024, "CredIniMargine"), E("40"));
    // Copied from the 2023 data, because this closing is not a 74-ter run with a credit of cost of
    // its own.
    EXPECT_EQ(ImportoRiep(2024, "Art74TerCredCosIni"), E("5"));
    // This year's definitive pro-rata is next year's provisional one (art. 19-bis DPR 633/1972).
    EXPECT_EQ(az->ColonnaRiep(2024, "PercDetrAcq").toDouble(), 75.0);
    EXPECT_EQ(az->ColonnaRiep(2024, "PercRecVend").toDouble(), 10.0);
    EXPECT_EQ(az->ColonnaRiep(2024, "Plafond").toString(), "S");
    EXPECT_EQ(az->ColonnaRiep(2024, "TipoLiq").toString(), "M");
    // The minimum payment of 2024 is 100,00 (D.Lgs. 1/2024 art. 9).
    EXPECT_EQ(ImportoRiep(2024, "ImpMinVersIva"), E("100"));
    // The new year starts with no period closed, and the annual closing does not count as a period
    // in 2023 either.
    EXPECT_TRUE(az->ColonnaRiep(2024, "UltPerElab").isNull());
    EXPECT_EQ(az->ColonnaRiep(2023, "UltPerElab").toInt(), 0);

    // A trial never replaces the definitive annual closing.
    RichiestaArchiviazione provaAnnuale = r;
    provaAnnuale.periodo.tipoElab = TipoElab::Prova;
    esito = Memorizza(provaAnnuale);
    EXPECT_FALSE(esito.ok);
    EXPECT_EQ(Messaggi(esito),
              "Chiusura annuale 2023 già elaborata con Stampa Definitiva: i dati della prova "
              "non vengono memorizzati");
    EXPECT_EQ(Testo(2023, 98, "DaTrasmettere"), "S");

    // Without a yearly percentage the provisional one goes on; a minimum above the legal one stays.
    az->Esegui("DELETE FROM IvaRiep WHERE Anno = 2024");
    az->Esegui("DELETE FROM IvaDichPeriod");
    // Needs no year in its condition: with 2024 deleted, 2023 is the only row left. A yearly
    // percentage of 0 stands for none, so 80 is carried over, and 150 is above the 100 minimum.
    az->Esegui("UPDATE IvaRiep SET PercDetrAcqAnnuale = 0, ImpMinVersIva = 150");
    ASSERT_TRUE(Memorizza(r).ok);
    EXPECT_EQ(az->ColonnaRiep(2024, "PercDetrAcq").toDouble(), 80.0);
    EXPECT_EQ(ImportoRiep(2024, "ImpMinVersIva"), E("150"));

    // An existing row of next year changes only in its opening credit, debit and margin credit.
    az->Esegui("UPDATE IvaRiep SET TipoLiq = 'T', PercDetrAcq = 60 WHERE Anno = 2024");
    // The year now closes with a debit. The credit of 1000 written by the previous run has to
    // return to 0, not stay beside the new debit of 250.
    dati.odCredNuovoAnno = E("0");
    dati.ouVP21 = E("250");
    esito = Memorizza(r);
    ASSERT_TRUE(esito.ok) << Messaggi(esito).toStdString();
    EXPECT_EQ(ImportoRiep(2024, "CreditoInizioAnno"), Valuta());
    EXPECT_EQ(ImportoRiep(2024, "DebitoInizioAnno"), E("250"));
    EXPECT_EQ(az->ColonnaRiep(2024, "TipoLiq").toString(), "T");
    EXPECT_EQ(az->ColonnaRiep(2024, "PercDetrAcq").toDouble(), 60.0);

    // The annual 74-ter run keeps period 13 and hands next year its credit of cost.
    az->Esegui("DELETE FROM IvaRiep WHERE Anno = 2024");
    // Again reaches 2023 alone, and turns the activity into a 74-ter one. The 2024 row is then
    // created from it by the next run.
    az->Esegui("UPDATE IvaRiep SET Art74Ter = 'S'");
    r.periodo.art74Ter = "S";
    r.periodo.tipo74Ter = TipoChiusura74Ter::Art74Ter;
    // Takes the place of the 5 held in the 2023 data, which was passed on while the closing was an
    // ordinary one.
    dati.odArt74TerCredCosto = E("66.5");
    esito = Memorizza(r);
    ASSERT_TRUE(esito.ok) << Messaggi(esito).toStdString();
    EXPECT_EQ(Importo(2023, 13, "Art74CreCosto"), E("66.5"));
    EXPECT_TRUE(Nullo(2023, 13, "OpAttive"));
    EXPECT_EQ(ImportoRiep(2024, "Art74TerCredCosIni"), E("66.5"));
    EXPECT_EQ(ImportoRiep(2024, "CreditoInizioAnno"), Valuta());
    // The request still has its credit of 40, but the 74-ter run leaves the opening margin credit
    // to the other closing.
    EXPECT_EQ(ImportoRiep(2024, "CredIniMargine"), Valuta());

    // Its summary run stores the year's return as the ordinary annual row, with the advance alone,
    // beside the 74-ter run's, and opens next year.
    r.periodo.tipo74Ter = TipoChiusura74Ter::Riepilogativa;
    dati.odCredNuovoAnno = E("123");
    // The ordinary closings above left a row 98. With it deleted, the figures read below can only
    // come from the summary run.
    az->Esegui("DELETE FROM IvaDichPeriod WHERE Periodo = 98");
    esito = Memorizza(r);
    ASSERT_TRUE(esito.ok) << Messaggi(esito).toStdString();
    EXPECT_TRUE(esito.memorizzato);
    EXPECT_EQ(Importo(2023, 98, "OpAttive"), E("13782"));
    EXPECT_EQ(Importo(2023, 98, "IvaDebPeriodo"), E("2200"));
    EXPECT_EQ(Importo(2023, 98, "AccontoVers"), E("300"));
    EXPECT_EQ(Testo(2023, 98, "DaTrasmettere"), "S");
    // The summary run must not touch row 13, which keeps its credit of cost and its Null
    // operations lines.
    EXPECT_EQ(Importo(2023, 13, "Art74CreCosto"), E("66.5"));
    EXPECT_TRUE(Nullo(2023, 13, "OpAttive"));
    EXPECT_EQ(ImportoRiep(2024, "CreditoInizioAnno"), E("123"));

    // Each annual kind keeps a trial off its own definitive row, and says which it is.
    provaAnnuale = r;
    provaAnnuale.periodo.tipoElab = TipoElab::Prova;
    // Both annual rows are definitive by now. Since each kind has its own, the refusal names just
    // the kind being tried, whereas a shared monthly row may name both.
    for (const TipoChiusura74Ter tipo : {TipoChiusura74Ter::Art74Ter, TipoChiusura74Ter::Riepilogativa}) {
        provaAnnuale.periodo.tipo74Ter = tipo;
        esito = Memorizza(provaAnnuale);
        EXPECT_FALSE(esito.ok);
        EXPECT_EQ(Messaggi(esito),
                  QString("Chiusura annuale 2023 già elaborata con Stampa Definitiva della "
                          "chiusura \"%1\": i dati della prova non vengono memorizzati")
                      .arg(tipo == TipoChiusura74Ter::Art74Ter ? "Art. 74 Ter" : "Riepilogativa"));
    }
    EXPECT_EQ(Testo(2023, 13, "DaTrasmettere"), "S");
    EXPECT_EQ(Testo(2023, 98, "DaTrasmettere"), "S");
}

// A year kept in lire opens the next with the lire minimum payment, 50.000 (25,82 euro is its
// conversion): a stored figure under it is raised to it, one above it stays.
TEST_P(ArchiviazioneTest, MinimoDellAnnoSeguenteInLire)
{
    // Pairs of the minimum stored for 1999 and the one expected for 2000. A figure of 20000 or 0
    // is raised to 50000, 50000 is already there and 60000 passes through.
    const std::pair<const char *, const char *> casi[] = {
        {"20000", "50000"}, {"0", "50000"}, {"50000", "50000"}, {"60000", "60000"}};
    // The currency is stated twice, here in the settlement's data and below in the request, and
    // both must say lire.
    dati.osLireEuroGen = "L";
    for (const auto &[memorizzato, atteso] : casi) {
        az->Esegui("DELETE FROM IvaDichPeriod");
        // Next year's row has to go as well. An existing one keeps its minimum payment, so the
        // 50000 written by the first case would still be there when the last one expects 60000.
        az->Esegui("DELETE FROM IvaRiep WHERE Anno IN (1999, 2000)");
        az->DatiIva(1999, "M", {{"ImpMinVersIva", AziendaLiquidazione::M(memorizzato)}});
        RichiestaArchiviazione r = Richiesta(0, TipoElab::Esecuzione, TipoChiusura::Annuale);
        r.periodo.anno = 1999;
        r.dataChiusura = QDate(1999, 12, 31);
        r.lireEuro = "L";
        const EsitoArchiviazione esito = Memorizza(r);
        ASSERT_TRUE(esito.ok) << Messaggi(esito).toStdString();
        EXPECT_EQ(ImportoRiep(2000, "ImpMinVersIva"), E(atteso)) << memorizzato;
    }
}

// Stores a period without its payment block and with general data of the return present, then
// reprints it.
TEST_P(ArchiviazioneTest, PagamentoEDatiGeneraliDellaDichiarazione)
{
    // Three flags in three forms: a letter, a blank and an empty string, with DichSmarrita left
    // out altogether. The letter and the blank are copied to the row as they are, while the empty
    // and the missing one become "N".
    az->Esegui("INSERT INTO IvaDichPeriodGen (FirmaDich, AnagrIncompl, FormErrato) VALUES ('S', ' ', '')");
    // Period 4 is already the last one closed, but a trial is accepted because no stored row marks
    // it as definitive.
    RichiestaArchiviazione r = Richiesta(4, TipoElab::Prova);
    // Leaves the payment columns Null although the fixture has amounts, a date and bank codes for
    // them.
    r.noAggIvaVersata = true;
    const EsitoArchiviazione esito = Memorizza(r);
    ASSERT_TRUE(esito.ok) << Messaggi(esito).toStdString();
    // These are checked for Null because zeros and empty strings would look the same to the other
    // readers.
    for (const char *c : {"CredSpecDetr", "Interessi", "ImpDaVersare", "ImpVersato", "DataVersam", "Banca",
                          "AbiVersam", "CabVersam"})
        EXPECT_TRUE(Nullo(2024, 4, c)) << c;
    EXPECT_EQ(Testo(2024, 4, "IvaDichPerCamp2"), "S");
    EXPECT_EQ(Testo(2024, 4, "FirmaDich"), "S");
    EXPECT_EQ(Testo(2024, 4, "AnagrIncompl"), " ");
    EXPECT_EQ(Testo(2024, 4, "FormErrato"), "N");
    EXPECT_EQ(Testo(2024, 4, "DichSmarrita"), "N");

    // A cleared payment block reprints as zero and empty.
    scChiuIvaDati riletti;
    riletti.ClearDati();
    ASSERT_TRUE(RistampaLiquidazione(az->dbc, az->conn, r.periodo, riletti).trovata);
    // The fixture had 105 here, so a zero shows that the value comes from the cleared column. The
    // reprint accepts the Null because IvaDichPerCamp2 is "S".
    EXPECT_EQ(riletti.ouVP21, Valuta());
    EXPECT_TRUE(riletti.osVP22Banca.isEmpty());
    EXPECT_TRUE(riletti.ovDataVersam.isNull());
    // Leaving out the payment does not affect the operations lines, which are stored and reprinted
    // as usual.
    EXPECT_EQ(riletti.ouVP10pAtt, E("13782"));
}

// Runs each test twice, with false for SQLite and true for PostgreSQL. The last argument supplies
// the name of the engine shown in the test's name.
INSTANTIATE_TEST_SUITE_P(Backend, ArchiviazioneTest, testing::Values(false, true), NomeDelMotore());

} // namespace
