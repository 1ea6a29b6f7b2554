// The summary computation over a real company database, on SQLite and on PostgreSQL through
// ODBC: a year of two monthly and two quarterly activities, the rows it stores, the request's
// rows replaced in one transaction under the communication's lock.
// Regenerate the expected rows (see expected/README.md):
//   SF_RIGENERA_ATTESI=1 build/tests/summary_settlement/test_summary_settlement_calculation
//   --gtest_filter='*AnnoCompleto*/SQLite'
#include "Attesa.h"
#include "AziendaRiep.h"
#include "ChiRiep.h"
#include "StampaQt.h"
#include "SuDueMotori.h"
#include "UtilComuni.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

namespace
{

const QString Gia =
    QStringLiteral("Chiusura riepilogativa già effettuata\r\nSi vuole ristampare o rielaborare");

// Each test computes a year of its own: the server's locks are seen by every test on its database.
class Riepilogo : public SuMotore<bool>
{
protected:
    void PreparaCaso() override { az = std::make_unique<AziendaRiep>(GetParam()); }

    bool Elabora(const RichiestaRiep &r) { return ChiRiep::ElaboraDati(az->Contesto(), r, stato); }

    void Anno(int anno, int finoA = 12)
    {
        for (int m = 1; m <= finoA; ++m)
            ASSERT_TRUE(Elabora(AziendaRiep::Mese(anno, m))) << "mese " << m << " " << Tutto().toStdString();
    }

    // What the computation said, for the failure messages.
    QString Tutto() const { return (az->messaggi + az->domande + az->errori).join(QStringLiteral(" | ")); }

    QString Attese(const char *file)
    {
        const QString percorso =
            QDir(qEnvironmentVariable("SF_SOURCE_DIR"))
                .filePath(QStringLiteral("tests/summary_settlement/expected/") + QString::fromLatin1(file));
        QFile f(percorso);
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("(manca ") + percorso + u')';
        return QString::fromUtf8(f.readAll());
    }

    // 2037: activity 01 monthly ends with 500,00 of credit, 02 quarterly with its fourth quarter's 300,00
    // due with the year; both annual closings stored.
    void Anno2037()
    {
        az->AttivitaIva(QStringLiteral("01"), 2037, QStringLiteral("M"), "100", 0, "0");
        az->AttivitaIva(QStringLiteral("02"), 2037, QStringLiteral("T"), "100", 1, "0");
        az->Liquidazione(QStringLiteral("01"), 2037, 12, "1000", "1500");
        az->Liquidazione(QStringLiteral("02"), 2037, 4, "300", "0",
                         {{QStringLiteral("IvaDichPerCamp2"), QStringLiteral("S")}});
        az->ChiusuraAnnuale(QStringLiteral("01"), 2037);
        az->ChiusuraAnnuale(QStringLiteral("02"), 2037);
    }
    // 2038: 01 opens with its 500,00 of credit, 02 with its 303,00 to pay; 01's January owes 220,00.
    void Apertura2038()
    {
        az->AttivitaIva(QStringLiteral("01"), 2038, QStringLiteral("M"), "100", 0, "500");
        az->AttivitaIva(QStringLiteral("02"), 2038, QStringLiteral("T"), "100", 1, "0");
        az->Esegui(QStringLiteral(
            "UPDATE IvaRiep SET DebitoInizioAnno = 303 WHERE Anno = 2038 AND DitAttivita = '02'"));
        az->Liquidazione(QStringLiteral("01"), 2038, 1, "220", "0");
    }

    std::unique_ptr<AziendaRiep> az;
    StatoRiep stato;
};

TEST_P(Riepilogo, AnnoCompletoEChiusuraAnnuale)
{
    az->QuattroAttivita(2024);
    Anno(2024);
    ASSERT_TRUE(Elabora(AziendaRiep::Annuale(2024))) << Tutto().toStdString();
    EXPECT_EQ(Tutto(), QString());

    const QString righe = az->Righe(2024);
    if (qEnvironmentVariableIsSet("SF_RIGENERA_ATTESI") && !GetParam()) {
        QFile f(QDir(qEnvironmentVariable("SF_SOURCE_DIR"))
                    .filePath(QStringLiteral("tests/summary_settlement/expected/righe_2024.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(righe.toUtf8());
    }
    // The same rows on both databases.
    EXPECT_EQ(righe.toStdString(), Attese("righe_2024.txt").toStdString());

    // March: the quarterly activities in credit are settled with the month in one row; June and
    // September: two rows; December: the merged row and the one of the quarter stored without
    // the VAT paid.
    EXPECT_EQ(az->Moduli(2024, 1), QStringLiteral("1,2,3"));
    EXPECT_EQ(az->Moduli(2024, 2), QStringLiteral("1,2,3,4"));
    EXPECT_EQ(az->Moduli(2024, 3), QStringLiteral("1,2,3,4"));
    EXPECT_EQ(az->Moduli(2024, 4), QStringLiteral("1,2,3,5"));
    EXPECT_EQ(az->Moduli(2024, 98), QStringLiteral("-"));

    // January: 80,00 due against 250,00 of previous year's credit leaves 170,00.
    EXPECT_EQ(az->Valore(2024, 1, 1, "IvaDovutaPer"), QStringLiteral("0,00"));
    EXPECT_EQ(az->Valore(2024, 1, 1, "CreditoCompRimasto"), QStringLiteral("170,00"));
    // February: 600,00 less what is left of that credit after 50,00 offset in F24.
    EXPECT_EQ(az->Valore(2024, 1, 2, "IvaDovutaPer"), QStringLiteral("480,00"));
    EXPECT_EQ(az->Valore(2024, 1, 2, "ImpVersato"), QStringLiteral("480,00"));
    // March: months 100,00 in debt, quarters 400,00 in credit.
    EXPECT_EQ(az->Valore(2024, 1, 3, "Mese"), QStringLiteral("3"));
    EXPECT_EQ(az->Valore(2024, 1, 3, "Trimestre"), QStringLiteral("1"));
    EXPECT_EQ(az->Valore(2024, 1, 3, "IvaCreditoPer"), QStringLiteral("300,00"));
    // April takes March's credit.
    EXPECT_EQ(az->Valore(2024, 2, 1, "CreditoPrec"), QStringLiteral("300,00"));
    EXPECT_EQ(az->Valore(2024, 2, 1, "IvaDovutaPer"), QStringLiteral("300,00"));
    // May: 60,00 is under the minimum: not paid, carried into June.
    EXPECT_EQ(az->Valore(2024, 2, 2, "IvaDovutaPer"), QStringLiteral("60,00"));
    EXPECT_EQ(az->Valore(2024, 2, 2, "ImpVersato"), QStringLiteral("0,00"));
    EXPECT_EQ(az->Valore(2024, 2, 3, "IvaNonVersMin"), QStringLiteral("60,00"));
    EXPECT_EQ(az->Valore(2024, 2, 3, "ImpVersato"), QStringLiteral("360,00"));
    // June's quarter: 1 % of 1.234,56.
    EXPECT_EQ(az->Valore(2024, 2, 4, "Trimestre"), QStringLiteral("2"));
    EXPECT_EQ(az->Valore(2024, 2, 4, "Interessi"), QStringLiteral("12,35"));
    EXPECT_EQ(az->Valore(2024, 2, 4, "ImpVersato"), QStringLiteral("1.246,91"));
    // September: the month's 40,00 carried into the quarter's row, interest on it too.
    EXPECT_EQ(az->Valore(2024, 3, 3, "ImpVersato"), QStringLiteral("0,00"));
    EXPECT_EQ(az->Valore(2024, 3, 4, "IvaNonVersMin"), QStringLiteral("40,00"));
    EXPECT_EQ(az->Valore(2024, 3, 4, "Interessi"), QStringLiteral("1,10"));
    EXPECT_EQ(az->Valore(2024, 3, 4, "IvaDovutaPer"), QStringLiteral("111,10"));
    // October's 20,00 carried; November's 50,00 paid whatever the minimum (from 2024).
    EXPECT_EQ(az->Valore(2024, 4, 1, "ImpVersato"), QStringLiteral("0,00"));
    EXPECT_EQ(az->Valore(2024, 4, 2, "IvaNonVersMin"), QStringLiteral("20,00"));
    EXPECT_EQ(az->Valore(2024, 4, 2, "ImpVersato"), QStringLiteral("50,00"));
    // December: 300,00 less the 88,00 advance; the further row has no balance.
    EXPECT_EQ(az->Valore(2024, 4, 3, "Trimestre"), QStringLiteral("4"));
    EXPECT_EQ(az->Valore(2024, 4, 3, "ImpVersato"), QStringLiteral("212,00"));
    EXPECT_EQ(az->Valore(2024, 4, 3, "IvaDichPerCamp7"), QStringLiteral("\"2\""));
    EXPECT_EQ(az->Valore(2024, 4, 5, "Trimestre"), QStringLiteral("5"));
    EXPECT_EQ(az->Valore(2024, 4, 5, "DebRisultPeriodo"), QStringLiteral("400,00"));
    EXPECT_EQ(az->Valore(2024, 4, 5, "IvaDovutaPer"), QStringLiteral("Null"));
    // The year: 3.584,56 of VAT less the advance and the credit net of F24, against what the
    // periods paid; the periods' interest (13,45) is above the year's (5,55 on 554,56). What the
    // periods paid (2.910,01) holds that interest: 3.296,56 - 2.896,56 of VAT paid leaves 400,00, the
    // fourth quarter of 04 stored to be paid with the year.
    EXPECT_EQ(az->Valore(2024, 98, -1, "IvaDovutaPer"), QStringLiteral("3.296,56"));
    EXPECT_EQ(az->Valore(2024, 98, -1, "Interessi"), QStringLiteral("13,45"));
    EXPECT_EQ(az->Valore(2024, 98, -1, "IvaDichPerImp8"), QStringLiteral("0,00"));
    EXPECT_EQ(az->Valore(2024, 98, -1, "ImpVersato"), QStringLiteral("2.910,01"));
    EXPECT_EQ(az->Valore(2024, 98, -1, "ImpDaVersare"), QStringLiteral("400,00"));
}

// Requests already computed, computed again, give the same rows; only their own rows are
// replaced (February its module, March the modules from 3, the year its row).
TEST_P(Riepilogo, RielaborareDaLeStesseRighe)
{
    az->QuattroAttivita(2025);
    Anno(2025);
    ASSERT_TRUE(Elabora(AziendaRiep::Annuale(2025)));
    const QString prima = az->Righe(2025);
    for (const RichiestaRiep &r : {AziendaRiep::Mese(2025, 2), AziendaRiep::Mese(2025, 3),
                                   AziendaRiep::Mese(2025, 12), AziendaRiep::Annuale(2025)}) {
        az->risposte = {2};
        EXPECT_TRUE(Elabora(r));
    }
    EXPECT_EQ(az->domande, QStringList(4, Gia));
    EXPECT_EQ(az->Righe(2025).toStdString(), prima.toStdString());
}

// "Ristampare" keeps the stored rows, even when a settlement changed since; "Rielaborare"
// computes them again.
TEST_P(Riepilogo, RistampareTieneLeRigheMemorizzate)
{
    az->QuattroAttivita(2026);
    Anno(2026, 2);
    az->Esegui("UPDATE IvaDichPeriod SET IvaDebPeriodo = 3000 WHERE Anno = 2026 AND DitAttivita = '01' AND "
               "Periodo = 2");
    const QString prima = az->Righe(2026);
    az->risposte = {1};
    EXPECT_TRUE(Elabora(AziendaRiep::Mese(2026, 2)));
    EXPECT_EQ(az->Righe(2026), prima);
    az->risposte = {2};
    EXPECT_TRUE(Elabora(AziendaRiep::Mese(2026, 2)));
    EXPECT_EQ(az->Valore(2026, 1, 2, "IvaDovutaPer"), QStringLiteral("1.480,00"));
    EXPECT_EQ(az->Valore(2026, 1, 1, "IvaCreditoPer"), QStringLiteral("170,00"));
    // No answer (another message on screen) deletes nothing.
    const QString dopo = az->Righe(2026);
    EXPECT_FALSE(Elabora(AziendaRiep::Mese(2026, 2)));
    EXPECT_EQ(az->Righe(2026), dopo);
}

// A missing settlement stops the computation before anything is deleted or written; a
// quarterly settlement is not read in a month that does not close a quarter.
TEST_P(Riepilogo, LiquidazioneMancanteNonCambiaNulla)
{
    az->QuattroAttivita(2027);
    Anno(2027, 3);
    az->Esegui("DELETE FROM IvaDichPeriod WHERE Anno = 2027 AND DitAttivita = '02' AND Periodo = 3");
    az->Esegui("DELETE FROM IvaDichPeriod WHERE Anno = 2027 AND DitAttivita = '03' AND Periodo = 1");
    az->Esegui("DELETE FROM IvaDichPeriod WHERE Anno = 2027 AND DitAttivita = '04' AND Periodo = 98");
    const QString prima = az->Righe(2027);

    EXPECT_FALSE(Elabora(AziendaRiep::Mese(2027, 3)));
    EXPECT_FALSE(Elabora(AziendaRiep::Annuale(2027)));
    EXPECT_EQ(az->messaggi, (QStringList{QStringLiteral("Manca la chiusura per l'attività \"02\""),
                                         QStringLiteral("Manca la chiusura annuale per l'attività \"04\"")}));
    EXPECT_TRUE(az->domande.isEmpty());
    EXPECT_EQ(az->Righe(2027), prima);

    az->messaggi.clear();
    az->risposte = {2};
    EXPECT_TRUE(Elabora(AziendaRiep::Mese(2027, 2)));
    EXPECT_TRUE(az->messaggi.isEmpty()) << Tutto().toStdString();
    EXPECT_EQ(az->Righe(2027), prima);
}

// Without monthly activities a month that does not close a quarter has nothing to add up; a
// reference activity without the year's VAT data refuses the run.
TEST_P(Riepilogo, NienteDaSommareEAttivitaSenzaDati)
{
    az->DueTrimestrali(2028);
    EXPECT_FALSE(Elabora(AziendaRiep::Mese(2028, 2, QStringLiteral("03"))));
    EXPECT_FALSE(Elabora(AziendaRiep::Mese(2028, 3, QStringLiteral("09"))));
    EXPECT_EQ(
        az->messaggi,
        (QStringList{QStringLiteral("Non ci sono liquidazioni elaborate per il mese richiesto\r\n"
                                    "oppure non ci sono attività con liquidazione mensile"),
                     QStringLiteral("Mancano i dati iniziali IVA dell'anno 2028 per l'attività \"09\"")}));
    EXPECT_EQ(az->Righe(2028), QStringLiteral("\n"));
    // The quarter of a firm with quarterly activities only: one row, module 1.
    EXPECT_TRUE(Elabora(AziendaRiep::Mese(2028, 6, QStringLiteral("03"))));
    EXPECT_EQ(az->Moduli(2028, 2), QStringLiteral("1"));
    EXPECT_EQ(az->Valore(2028, 2, 1, "Interessi"), QStringLiteral("12,35"));
}

// A failure after the old rows were deleted gives them back: nothing is half-written.
TEST_P(Riepilogo, GuastoDopoLaCancellazioneRipristinaLeRighe)
{
    az->QuattroAttivita(2029);
    Anno(2029, 6);
    const QString prima = az->Righe(2029);
    // The second row of June (the quarter's, module 4) cannot be written.
    if (GetParam()) {
        az->Esegui("CREATE FUNCTION guasto_riep() RETURNS trigger AS $$ BEGIN IF NEW.Modulo = 4 THEN"
                   " RAISE EXCEPTION 'guasto simulato'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
        az->Esegui("CREATE TRIGGER guasto BEFORE INSERT ON IvaDichPeriodRiep FOR EACH ROW"
                   " EXECUTE FUNCTION guasto_riep()");
    } else {
        az->Esegui("CREATE TRIGGER guasto BEFORE INSERT ON IvaDichPeriodRiep WHEN NEW.Modulo = 4"
                   " BEGIN SELECT RAISE(ABORT, 'guasto simulato'); END");
    }
    az->risposte = {2};
    EXPECT_FALSE(Elabora(AziendaRiep::Mese(2029, 6)));
    ASSERT_EQ(az->errori.size(), 1);
    EXPECT_TRUE(az->errori.first().contains(QStringLiteral("guasto simulato")))
        << az->errori.first().toStdString();
    EXPECT_EQ(az->Righe(2029).toStdString(), prima.toStdString());

    az->Esegui("DROP TRIGGER guasto" + QString(GetParam() ? " ON IvaDichPeriodRiep" : ""));
    az->risposte = {2};
    EXPECT_TRUE(Elabora(AziendaRiep::Mese(2029, 6)));
    EXPECT_EQ(az->Righe(2029).toStdString(), prima.toStdString());
}

// While another terminal writes the communication, this one is told so and writes nothing.
TEST_P(Riepilogo, AltroTerminaleInCorso)
{
    az->QuattroAttivita(2023);
    Anno(2023, 1);
    const QString prima = az->Righe(2023);
    QProcess figlio;
    figlio.start(QStringLiteral(SF_FIGLIO_BLOCCO),
                 {az->NomeAltroTerminale(), ChiRiep::ChiaveBlocco(2023, 1), QStringLiteral("T2")});
    ASSERT_TRUE(figlio.waitForStarted(kAttesaMassimaMs));
    ASSERT_TRUE(figlio.waitForReadyRead(kAttesaMassimaMs));
    ASSERT_EQ(QString::fromLocal8Bit(figlio.readLine()).trimmed(), QStringLiteral("preso"));

    EXPECT_FALSE(Elabora(AziendaRiep::Mese(2023, 2)));
    EXPECT_EQ(az->messaggi,
              QStringList{QStringLiteral("La chiusura riepilogativa della comunicazione 1 dell'anno "
                                         "2023 è in corso sul terminale \"T2\".\r\n"
                                         "Attenderne la fine prima di rielaborarla.")});
    EXPECT_EQ(az->Righe(2023), prima);
    // January's rows exist: whether to reprint or recompute them is asked only under the lock.
    az->messaggi.clear();
    EXPECT_FALSE(Elabora(AziendaRiep::Mese(2023, 1)));
    EXPECT_EQ(az->domande, QStringList());
    EXPECT_EQ(az->messaggi,
              QStringList{QStringLiteral("La chiusura riepilogativa della comunicazione 1 dell'anno "
                                         "2023 è in corso sul terminale \"T2\".\r\n"
                                         "Attenderne la fine prima di rielaborarla.")});
    EXPECT_EQ(az->Righe(2023), prima);
    // Another communication is free.
    EXPECT_TRUE(Elabora(AziendaRiep::Mese(2023, 4))) << Tutto().toStdString();

    figlio.write("fine\n");
    figlio.closeWriteChannel();
    ASSERT_TRUE(figlio.waitForFinished(kAttesaMassimaMs));
    EXPECT_TRUE(Elabora(AziendaRiep::Mese(2023, 2))) << Tutto().toStdString();
    EXPECT_EQ(az->Moduli(2023, 1), QStringLiteral("1,2"));
}

// The previous year's credit forced into January: February is the first period after the mark,
// and uses what January left of it. The annual summary computed next keeps no mark of February.
TEST_P(Riepilogo, CreditoAnnoPrecedenteForzato)
{
    az->AttivitaIva(QStringLiteral("01"), 2030, QStringLiteral("M"), "100", 0, "1000");
    az->AttivitaIva(QStringLiteral("02"), 2030, QStringLiteral("M"), "100", 0, "0");
    az->Liquidazione(QStringLiteral("01"), 2030, 1, "1000", "600",
                     {{QStringLiteral("IvaDichPerCamp3"), QStringLiteral("S")},
                      {QStringLiteral("CreditIvaComp"), QVariant(300.0)}});
    az->Liquidazione(QStringLiteral("02"), 2030, 1, "500", "500");
    az->Liquidazione(QStringLiteral("01"), 2030, 2, "800", "500");
    az->Liquidazione(QStringLiteral("02"), 2030, 2, "300", "300");
    az->ChiusuraAnnuale(QStringLiteral("01"), 2030);
    az->ChiusuraAnnuale(QStringLiteral("02"), 2030);
    Anno(2030, 2);
    // January: 400,00 due, 300,00 of the forced credit used, 100,00 left under the minimum.
    EXPECT_EQ(az->Valore(2030, 1, 1, "IvaDichPerCamp3"), QStringLiteral("\"S\""));
    EXPECT_EQ(az->Valore(2030, 1, 1, "CreditIvaComp"), QStringLiteral("300,00"));
    EXPECT_EQ(az->Valore(2030, 1, 1, "IvaDovutaPer"), QStringLiteral("100,00"));
    EXPECT_EQ(az->Valore(2030, 1, 1, "CreditoCompRimasto"), QStringLiteral("700,00"));
    // February: 300,00 and January's 100,00 taken from the 700,00 left.
    EXPECT_EQ(az->Valore(2030, 1, 2, "IvaDichPerCamp3"), QStringLiteral("\"N\""));
    EXPECT_EQ(az->Valore(2030, 1, 2, "IvaDichPerCamp4"), QStringLiteral("\"S\""));
    EXPECT_EQ(az->Valore(2030, 1, 2, "IvaNonVersMin"), QStringLiteral("100,00"));
    EXPECT_EQ(az->Valore(2030, 1, 2, "IvaDovutaPer"), QStringLiteral("0,00"));
    EXPECT_EQ(az->Valore(2030, 1, 2, "CreditoCompRimasto"), QStringLiteral("300,00"));

    ASSERT_TRUE(Elabora(AziendaRiep::Annuale(2030))) << Tutto().toStdString();
    EXPECT_EQ(az->Valore(2030, 98, -1, "IvaDichPerCamp4"), QStringLiteral("\"N\""));
}

// The firm's year starts from its own summary of the year before. 2037 left activity 01 with a credit
// of 500,00 and activity 02 with its fourth quarter, 300,00, due with the year (303,00 with the 1 %):
// the summary's year nets them, a credit of 200,00 and 3,00 of interest to pay. 2038 opens 01 with
// its own 500,00 and 02 with its debt of 303,00 (paid with the annual return): January's 220,00 due
// takes the firm's 200,00 and leaves 20,00 to pay, no credit after it.
TEST_P(Riepilogo, PrimoPeriodoDallAnnualeRiepilogativaPrecedente)
{
    Anno2037();
    ASSERT_TRUE(Elabora(AziendaRiep::Annuale(2037))) << Tutto().toStdString();
    EXPECT_EQ(az->Valore(2037, 98, -1, "IvaCreditoPer"), QStringLiteral("200,00"));
    EXPECT_EQ(az->Valore(2037, 98, -1, "ImpDaVersare"), QStringLiteral("3,00"));

    Apertura2038();
    ASSERT_TRUE(Elabora(AziendaRiep::Mese(2038, 1))) << Tutto().toStdString();
    EXPECT_EQ(Tutto(), QString());
    EXPECT_EQ(az->Valore(2038, 1, 1, "CreditoAnnoPrec"), QStringLiteral("200,00"));
    EXPECT_EQ(az->Valore(2038, 1, 1, "IvaDovutaPer"), QStringLiteral("20,00"));
    EXPECT_EQ(az->Valore(2038, 1, 1, "IvaCreditoPer"), QStringLiteral("0,00"));
    EXPECT_EQ(az->Valore(2038, 1, 1, "CreditoCompRimasto"), QStringLiteral("0,00"));
    EXPECT_EQ(az->Valore(2038, 1, 1, "ImpVersato"), QStringLiteral("0,00"));

    // A year in debt leaves no credit, whatever an activity opens with.
    az->Esegui(QStringLiteral("UPDATE IvaDichPeriodRiep SET IvaDovutaPer = 50, IvaCreditoPer = 0"
                              " WHERE Anno = 2037 AND NumCom = 98"));
    az->risposte = {2};
    ASSERT_TRUE(Elabora(AziendaRiep::Mese(2038, 1))) << Tutto().toStdString();
    EXPECT_EQ(az->Valore(2038, 1, 1, "CreditoAnnoPrec"), QStringLiteral("0,00"));
    EXPECT_EQ(az->Valore(2038, 1, 1, "IvaDovutaPer"), QStringLiteral("220,00"));
}

// The same firm with 2038's January summed before any summary of 2037: its first year here. The
// activities open 2038 with 500,00 of credit (01) and 303,00 to pay (02): the firm starts from 197,00,
// the credit less the debt, and says so; January's 220,00 leaves 23,00, under the minimum, carried.
// (It stopped, asking for the summary annual of 2037, which needs the activities' annuals of a year the
// firm may never have kept here.) The annual of 2037 stored afterwards nets them into 200,00 (the debt
// holds 02's 3,00 of interest): it says that the 3,00 over what 2038's January took in goes to the next
// period. January summed again takes in what its row took in, 197,00, and owes 23,00 again (it took the
// 200,00 whole and owed 20,00, so that February, which the annual's words promised the 3,00, found none);
// February takes the 3,00 in: its 220,00 and January's 23,00 less 3,00. A year whose activities open with
// credits only starts from their sum, with no word.
TEST_P(Riepilogo, PrimoAnnoDaiDatiInizialiDelleAttivita)
{
    Anno2037();
    Apertura2038();

    ASSERT_TRUE(Elabora(AziendaRiep::Mese(2038, 1))) << Tutto().toStdString();
    EXPECT_EQ(
        Tutto(),
        QStringLiteral("Nel 2037 non c'è alcuna chiusura riepilogativa: il credito IVA di inizio anno della"
                       " ditta per il 2038 è quello dei dati iniziali IVA delle attività, i crediti meno i"
                       " debiti:\r\nattività \"01\": credito 500,00\r\nattività \"02\": debito 303,00\r\n"
                       "credito della ditta: 197,00."));
    EXPECT_EQ(az->Valore(2038, 1, 1, "CreditoAnnoPrec"), QStringLiteral("197,00"));
    EXPECT_EQ(az->Valore(2038, 1, 1, "IvaDovutaPer"), QStringLiteral("23,00"));
    EXPECT_EQ(az->Valore(2038, 1, 1, "ImpVersato"), QStringLiteral("0,00"));

    az->messaggi.clear();
    ASSERT_TRUE(Elabora(AziendaRiep::Annuale(2037))) << Tutto().toStdString();
    EXPECT_EQ(Tutto(),
              QStringLiteral("La chiusura riepilogativa annuale del 2037 memorizza un credito di 200,00:"
                             " le chiusure riepilogative del 2038 già memorizzate ne hanno riportato"
                             " 197,00; il resto, 3,00, va alla prossima chiusura riepilogativa del"
                             " 2038."));
    az->messaggi.clear();
    az->risposte = {2};
    ASSERT_TRUE(Elabora(AziendaRiep::Mese(2038, 1))) << Tutto().toStdString();
    EXPECT_EQ(az->messaggi, QStringList());
    EXPECT_EQ(az->Valore(2038, 1, 1, "CreditoAnnoPrec"), QStringLiteral("197,00"));
    EXPECT_EQ(az->Valore(2038, 1, 1, "IvaDovutaPer"), QStringLiteral("23,00"));
    EXPECT_EQ(az->Valore(2038, 1, 1, "IvaCreditoPer"), QStringLiteral("0,00"));
    az->Liquidazione(QStringLiteral("01"), 2038, 2, "220", "0");
    ASSERT_TRUE(Elabora(AziendaRiep::Mese(2038, 2))) << Tutto().toStdString();
    EXPECT_EQ(az->Valore(2038, 1, 2, "CreditoAnnoPrec"), QStringLiteral("200,00"));
    EXPECT_EQ(az->Valore(2038, 1, 2, "IvaNonVersMin"), QStringLiteral("23,00"));
    EXPECT_EQ(az->Valore(2038, 1, 2, "IvaDovutaPer"), QStringLiteral("240,00"));

    // Credits only: January takes the 500,00 of 01, owes nothing and carries 280,00.
    az->Esegui(QStringLiteral("DELETE FROM IvaDichPeriodRiep"));
    az->Esegui(
        QStringLiteral("UPDATE IvaRiep SET DebitoInizioAnno = 0 WHERE Anno = 2038 AND DitAttivita = '02'"));
    az->domande.clear();
    ASSERT_TRUE(Elabora(AziendaRiep::Mese(2038, 1))) << Tutto().toStdString();
    EXPECT_EQ(Tutto(), QString());
    EXPECT_EQ(az->Valore(2038, 1, 1, "IvaDovutaPer"), QStringLiteral("0,00"));
    EXPECT_EQ(az->Valore(2038, 1, 1, "IvaCreditoPer"), QStringLiteral("280,00"));
}

// A quarterly activity's F24 offset of the year-before credit while that credit is not known (2037 has a
// summary period, not its annual): March's quarterly row owes its 1.000,00 and 1 % of it, 10,00 (it owed
// 1.111,00: the 100,00 offset charged as VAT due, and in the base of the 1 %). Once the annual of 2037
// stores 500,00, April takes in 400,00, the offset taken off, and ends with 180,00 of credit.
TEST_P(Riepilogo, F24SenzaCreditoFuoriDallaBaseDegliInteressi)
{
    az->AttivitaIva(QStringLiteral("01"), 2037, QStringLiteral("M"), "100", 0, "0");
    az->AttivitaIva(QStringLiteral("03"), 2037, QStringLiteral("T"), "100", 1, "0");
    az->Liquidazione(QStringLiteral("01"), 2037, 12, "1000", "1500");
    az->Liquidazione(QStringLiteral("03"), 2037, 4, "0", "0");
    az->ChiusuraAnnuale(QStringLiteral("01"), 2037);
    az->ChiusuraAnnuale(QStringLiteral("03"), 2037);
    ASSERT_TRUE(Elabora(AziendaRiep::Mese(2037, 12))) << Tutto().toStdString();
    az->AttivitaIva(QStringLiteral("01"), 2038, QStringLiteral("M"), "100", 0, "0");
    az->AttivitaIva(QStringLiteral("03"), 2038, QStringLiteral("T"), "100", 1, "0");
    for (int mese = 1; mese <= 3; ++mese)
        az->Liquidazione(QStringLiteral("01"), 2038, mese, "0", "0");
    az->Liquidazione(QStringLiteral("01"), 2038, 4, "220", "0");
    az->Liquidazione(QStringLiteral("03"), 2038, 1, "1000", "0",
                     {{QStringLiteral("CredF24"), QVariant(100.0)}});
    Anno(2038, 3);
    EXPECT_EQ(az->Valore(2038, 1, 4, "CreditoAnnoPrec"), QStringLiteral("Null"));
    EXPECT_EQ(az->Valore(2038, 1, 4, "CredF24"), QStringLiteral("100,00"));
    EXPECT_EQ(az->Valore(2038, 1, 4, "Interessi"), QStringLiteral("10,00"));
    EXPECT_EQ(az->Valore(2038, 1, 4, "IvaDovutaPer"), QStringLiteral("1.010,00"));
    EXPECT_TRUE(az->messaggi.last().endsWith(QStringLiteral(
        "I crediti detratti per F24 in questa chiusura riepilogativa, 100,00, non sono a debito del periodo:"
        " li toglie dal credito IVA di inizio anno della ditta la prima chiusura riepilogativa del 2038"
        " elaborata dopo la chiusura riepilogativa annuale del 2037.")))
        << Tutto().toStdString();

    ASSERT_TRUE(Elabora(AziendaRiep::Annuale(2037))) << Tutto().toStdString();
    az->messaggi.clear();
    ASSERT_TRUE(Elabora(AziendaRiep::Mese(2038, 4))) << Tutto().toStdString();
    EXPECT_EQ(
        az->messaggi,
        QStringList{QStringLiteral(
            "Il credito IVA di inizio anno della ditta è di 500,00: le attività ne hanno compensato con"
            " F24 100,00 mentre non era noto (marzo 100,00): questa chiusura riepilogativa li toglie dal"
            " credito e ne riporta 400,00.")});
    EXPECT_EQ(az->Valore(2038, 2, 1, "CreditoAnnoPrec"), QStringLiteral("500,00"));
    EXPECT_EQ(az->Valore(2038, 2, 1, "IvaCreditoPer"), QStringLiteral("180,00"));
}

// The activities are read by code: the last quarterly activity by code sets the interest and
// the last advance method, whatever order the rows were written in.
TEST_P(Riepilogo, AttivitaLetteInOrdineDiCodice)
{
    az->AttivitaIva(QStringLiteral("04"), 2031, QStringLiteral("T"), "100", 2, "0");
    az->AttivitaIva(QStringLiteral("03"), 2031, QStringLiteral("T"), "100", 1, "0");
    az->Liquidazione(QStringLiteral("04"), 2031, 2, "234.56", "0",
                     {{QStringLiteral("IvaDichPerCamp7"), "1"}});
    az->Liquidazione(QStringLiteral("03"), 2031, 2, "1000", "0", {{QStringLiteral("IvaDichPerCamp7"), "2"}});
    ASSERT_TRUE(Elabora(AziendaRiep::Mese(2031, 6, QStringLiteral("03")))) << Tutto().toStdString();
    // 2 % of 1.234,56.
    EXPECT_EQ(az->Valore(2031, 2, 1, "Interessi"), QStringLiteral("24,69"));
    EXPECT_EQ(az->Valore(2031, 2, 1, "IvaDichPerCamp7"), QStringLiteral("\"1\""));
}

// The quarter carried under the minimum payment by the summary as by the periodic settlement of
// its activity (art. 7 c.1 lett. a DPR 542/1999): the second quarter owes 60,00, under the 100,00
// of 2024, pays nothing and owes no interest; the third owes 500,00 and the 60,00 carried, and pays
// them with 1 % on both, 5,60: 565,60.
TEST_P(Riepilogo, TrimestreRiportatoSenzaInteressi)
{
    az->AttivitaIva(QStringLiteral("03"), 2032, QStringLiteral("T"), "100", 1, "0");
    az->Liquidazione(QStringLiteral("03"), 2032, 1, "1000", "1000");
    az->Liquidazione(QStringLiteral("03"), 2032, 2, "260", "200");
    az->Liquidazione(QStringLiteral("03"), 2032, 3, "1500", "1000");
    for (int mese : {3, 6, 9})
        ASSERT_TRUE(Elabora(AziendaRiep::Mese(2032, mese, QStringLiteral("03"))))
            << mese << " " << Tutto().toStdString();
    EXPECT_EQ(az->Valore(2032, 2, 1, "Interessi"), QStringLiteral("0,00"));
    EXPECT_EQ(az->Valore(2032, 2, 1, "IvaDovutaPer"), QStringLiteral("60,00"));
    EXPECT_EQ(az->Valore(2032, 2, 1, "ImpVersato"), QStringLiteral("0,00"));
    EXPECT_EQ(az->Valore(2032, 3, 1, "IvaNonVersMin"), QStringLiteral("60,00"));
    EXPECT_EQ(az->Valore(2032, 3, 1, "Interessi"), QStringLiteral("5,60"));
    EXPECT_EQ(az->Valore(2032, 3, 1, "IvaDovutaPer"), QStringLiteral("565,60"));
    EXPECT_EQ(az->Valore(2032, 3, 1, "ImpVersato"), QStringLiteral("565,60"));
}

// The settlement kind read as a flag. Quarterly "03" stored 'T ', ' t' or 't', monthly "01" stored
// ' m', 'm' or 'M ': the year is summed as the sound firm's, row by row (January 1.500,00 of VAT due
// against 1.420,00, 80,00 due; February 480,00 paid; March with the first quarter's module, 300,00 of
// credit; April 300,00 paid). "03" stored 'T ' was read as monthly and its quarters 1-4 added into
// January-April, stored "ok": January 2.400,00 / 2.820,00, a credit of 420,00. A kind that is neither
// (a letter no settlement knows, a tab after the letter, a blank, '' or Null) stops every month and the
// year before anything is read or written, naming the activity and the kind as stored.
TEST_P(Riepilogo, TipoDiLiquidazioneLettoComeIndicatore)
{
    const QString sano = Attese("righe_2024.txt")
                             .replace(QStringLiteral("[2024/"), QStringLiteral("[2033/"))
                             .replace(QStringLiteral("Anno = 2024"), QStringLiteral("Anno = 2033"));
    az->QuattroAttivita(2033);
    const struct {
        const char *attivita;
        const char *tipoLiq; // nullptr: Null
        const char *causa;   // empty: summed whole
    } casi[] = {
        {"03", "T ", ""},
        {"03", " t", ""},
        {"03", "t", ""},
        {"01", " m", ""},
        {"01", "m", ""},
        {"01", "M ", ""},
        {"03", "X", "il tipo di liquidazione 'X' non è né 'M' (mensile) né 'T' (trimestrale)"},
        {"03", "T\t", "il tipo di liquidazione 'T<U+0009>' non è né 'M' (mensile) né 'T' (trimestrale)"},
        {"01", "M\t", "il tipo di liquidazione 'M<U+0009>' non è né 'M' (mensile) né 'T' (trimestrale)"},
        {"03", " ", "il tipo di liquidazione ' ' non è né 'M' (mensile) né 'T' (trimestrale)"},
        {"03", "", "il tipo di liquidazione non è indicato ('M' mensile o 'T' trimestrale)"},
        {"03", nullptr, "il tipo di liquidazione non è indicato ('M' mensile o 'T' trimestrale)"},
    };
    for (const auto &c : casi) {
        const QString attivita = QString::fromLatin1(c.attivita);
        const QString tipoLiq = c.tipoLiq ? QString::fromLatin1(c.tipoLiq) : QString();
        SCOPED_TRACE(QStringLiteral("%1 '%2'").arg(attivita, tipoLiq).toStdString());
        az->Esegui(QStringLiteral("DELETE FROM IvaDichPeriodRiep"));
        az->Esegui(QStringLiteral("UPDATE IvaRiep SET TipoLiq = %1 WHERE Anno = 2033 AND DitAttivita = '%2'")
                       .arg(c.tipoLiq ? u'\'' + tipoLiq + u'\'' : QStringLiteral("NULL"), attivita));
        az->messaggi.clear();
        az->domande.clear();
        az->errori.clear();
        if (!*c.causa) {
            Anno(2033);
            ASSERT_TRUE(Elabora(AziendaRiep::Annuale(2033))) << Tutto().toStdString();
            EXPECT_EQ(Tutto(), QString());
            EXPECT_EQ(az->Valore(2033, 1, 1, "IvaDebPeriodo"), QStringLiteral("1.500,00"));
            EXPECT_EQ(az->Valore(2033, 1, 1, "IvaCredPeriodo"), QStringLiteral("1.420,00"));
            EXPECT_EQ(az->Valore(2033, 1, 1, "DebRisultPeriodo"), QStringLiteral("80,00"));
            EXPECT_EQ(az->Valore(2033, 1, 2, "ImpVersato"), QStringLiteral("480,00"));
            EXPECT_EQ(az->Valore(2033, 1, 3, "Trimestre"), QStringLiteral("1"));
            EXPECT_EQ(az->Valore(2033, 1, 3, "IvaCreditoPer"), QStringLiteral("300,00"));
            EXPECT_EQ(az->Valore(2033, 2, 1, "ImpVersato"), QStringLiteral("300,00"));
            EXPECT_EQ(az->Righe(2033).toStdString(), sano.toStdString());
        } else {
            for (int mese : {1, 3, 5, 12})
                EXPECT_FALSE(Elabora(AziendaRiep::Mese(2033, mese))) << mese;
            EXPECT_FALSE(Elabora(AziendaRiep::Annuale(2033)));
            EXPECT_EQ(
                az->messaggi,
                QStringList(5, QStringLiteral("Mancano i dati iniziali IVA dell'anno 2033 per l'attività"
                                              " \"%1\": %2")
                                   .arg(attivita, QString::fromUtf8(c.causa))));
            EXPECT_TRUE(az->domande.isEmpty());
            EXPECT_EQ(az->Righe(2033), QStringLiteral("\n"));
        }
        az->Esegui(
            QStringLiteral("UPDATE IvaRiep SET TipoLiq = '%1' WHERE Anno = 2033 AND DitAttivita = '%2'")
                .arg(attivita == u"01" ? QStringLiteral("M") : QStringLiteral("T"), attivita));
    }
}

// The marks of the activities' stored settlements read as flags. The fourth quarter of "04" stored
// without the VAT paid (IvaDichPerCamp2 "S") goes into December's further module, 212,00 paid in
// December and the quarter's 400,00 due in module 5; written " S", "S " or "s" it does the same, row
// by row. Written "S" and a tab it was read as "N": December took the quarter into its payment,
// 612,00, stored "ok", and the quarter's module was never written. A mark the rule cannot read (a tab
// after the letter, a letter that is no mark) stops the month before anything is written, and before
// the question on the rows already there, naming the activity, its period and the mark as stored; the
// forced credit (IvaDichPerCamp3) of a monthly row and the extraordinary operations (IvaDichPerCamp6)
// of a quarterly one the same. So is an advance method (IvaDichPerCamp7) that is none of "1" to "4",
// which was copied into the summary's row as it was.
TEST_P(Riepilogo, MarcheDelleChiusureLetteComeIndicatori)
{
    az->QuattroAttivita(2034);
    Anno(2034);
    const QString sano = az->Righe(2034);
    ASSERT_EQ(az->Valore(2034, 4, 3, "ImpVersato"), QStringLiteral("212,00"));
    ASSERT_EQ(az->Valore(2034, 4, 5, "DebRisultPeriodo"), QStringLiteral("400,00"));
    const struct {
        const char *colonna;
        const char *attivita;
        int periodo; // of the activity's settlement
        int mese;    // the summary that reads it
        const char *scritto;
        bool letto; // counted whole; else named
    } casi[] = {
        {"IvaDichPerCamp2", "04", 4, 12, " S", true},     {"IvaDichPerCamp2", "04", 4, 12, "S ", true},
        {"IvaDichPerCamp2", "04", 4, 12, "s", true},      {"IvaDichPerCamp2", "04", 4, 12, "S\t", false},
        {"IvaDichPerCamp2", "04", 4, 12, "X", false},     {"IvaDichPerCamp2", "04", 4, 12, "", false},
        {"IvaDichPerCamp2", "04", 4, 12, nullptr, false}, {"IvaDichPerCamp3", "02", 5, 5, " N", true},
        {"IvaDichPerCamp3", "02", 5, 5, "n", true},       {"IvaDichPerCamp3", "02", 5, 5, "N\t", false},
        {"IvaDichPerCamp3", "02", 5, 5, "X", false},      {"IvaDichPerCamp6", "03", 2, 6, "N ", true},
        {"IvaDichPerCamp6", "03", 2, 6, "n", true},       {"IvaDichPerCamp6", "03", 2, 6, "N\t", false},
        {"IvaDichPerCamp6", "03", 2, 6, "Y", false},      {"IvaDichPerCamp7", "01", 5, 5, "1\t", false},
        {"IvaDichPerCamp7", "01", 5, 5, "5", false},
    };
    for (const auto &c : casi) {
        const QString colonna = QString::fromLatin1(c.colonna);
        const QString scritto = QString::fromLatin1(c.scritto);
        SCOPED_TRACE(
            QStringLiteral("%1 '%2'%3").arg(colonna, scritto, c.scritto ? "" : " Null").toStdString());
        const auto imposta = [&](const QString &valore) {
            az->Esegui(
                QStringLiteral("UPDATE IvaDichPeriod SET %1 = %2 WHERE Anno = 2034 AND DitAttivita = '%3'"
                               " AND Periodo = %4")
                    .arg(colonna,
                         valore.isNull() ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(valore),
                         QString::fromLatin1(c.attivita), QString::number(c.periodo)));
        };
        imposta(scritto);
        az->messaggi.clear();
        az->domande.clear();
        az->errori.clear();
        az->risposte = {2};
        EXPECT_EQ(Elabora(AziendaRiep::Mese(2034, c.mese)), c.letto);
        if (c.letto) {
            EXPECT_EQ(az->domande, QStringList{Gia});
            EXPECT_EQ(az->messaggi, QStringList());
        } else {
            EXPECT_EQ(az->domande, QStringList());
            const QString motivo =
                colonna == u"IvaDichPerCamp7"
                    ? QStringLiteral("il valore '%1' di IvaDichPeriod.IvaDichPerCamp7 non è uno di quelli"
                                     " previsti ('1', '2', '3', '4' o vuoto)")
                          .arg(UtilComuni::ValoreVisibile(scritto))
                // The payment choice is written by every store of a result: a Null or a blank is named too.
                : colonna == u"IvaDichPerCamp2"
                    ? QStringLiteral("il valore '%1' di IvaDichPeriod.IvaDichPerCamp2 non è uno di quelli"
                                     " previsti ('S' o 'N')")
                          .arg(UtilComuni::ValoreVisibile(scritto))
                    : QStringLiteral("l'indicatore %1 '%2' non è né 'S' né 'N'")
                          .arg(colonna, UtilComuni::ValoreVisibile(scritto));
            EXPECT_EQ(az->messaggi,
                      QStringList{QStringLiteral("La chiusura dell'attività \"%1\" del periodo %2"
                                                 " non è leggibile: ")
                                      .arg(QString::fromLatin1(c.attivita))
                                      .arg(c.periodo) +
                                  motivo});
        }
        EXPECT_EQ(az->errori, QStringList());
        EXPECT_EQ(az->Righe(2034).toStdString(), sano.toStdString());
        imposta(colonna == u"IvaDichPerCamp2"   ? QStringLiteral("S")
                : colonna == u"IvaDichPerCamp7" ? QString()
                                                : QStringLiteral("N"));
    }
}

// The summary's own row read back as the computation wrote it: January's forced-credit mark
// (IvaDichPerCamp3) written " N" or "n" is "N" to February; written "N" and a tab, or a letter that is
// no mark, it stops February, naming it, and February's rows, deleted in the same transaction, come
// back as they were.
TEST_P(Riepilogo, MarcaDellaRigaRiepilogativaPrecedente)
{
    az->QuattroAttivita(2035);
    Anno(2035, 2);
    const QString febbraio = az->Valore(2035, 1, 2, "IvaDovutaPer");
    ASSERT_EQ(febbraio, QStringLiteral("480,00"));
    for (const char *scritto : {" N", "n", "N\t", "X"}) {
        const QString valore = QString::fromLatin1(scritto);
        SCOPED_TRACE(valore.toStdString());
        const bool letto = !valore.contains(u'\t') && valore != u"X";
        az->Esegui(QStringLiteral("UPDATE IvaDichPeriodRiep SET IvaDichPerCamp3 = '%1'"
                                  " WHERE Anno = 2035 AND NumCom = 1 AND Modulo = 1")
                       .arg(valore));
        const QString prima = az->Righe(2035);
        az->messaggi.clear();
        az->domande.clear();
        az->errori.clear();
        az->risposte = {2};
        EXPECT_EQ(Elabora(AziendaRiep::Mese(2035, 2)), letto);
        EXPECT_EQ(az->errori,
                  letto ? QStringList()
                        : QStringList{QStringLiteral("La chiusura riepilogativa precedente non è leggibile:"
                                                     " l'indicatore IvaDichPerCamp3 '%1' non è né 'S' né 'N'")
                                          .arg(UtilComuni::ValoreVisibile(valore))});
        EXPECT_EQ(az->Righe(2035).toStdString(), prima.toStdString());
        EXPECT_EQ(az->Valore(2035, 1, 2, "IvaDovutaPer"), febbraio);
    }
}

INSTANTIATE_TEST_SUITE_P(Backend, Riepilogo, ::testing::Values(false, true), NomeDelMotore());

} // namespace
