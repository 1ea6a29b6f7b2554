// Two terminals closing the same activity's period, on SQLite and on PostgreSQL through ODBC: while
// one definitive run holds its locks the other is refused with the holder's terminal and writes
// nothing; once the first has stored, the second, reading again under the lock, finds the period
// closed. One row, the year's last period advanced once. A settlement run and a real VAT update of
// another terminal, which commits the progressives every 50 lines, never overlap: the one started
// second is refused, naming the other's terminal, and writes nothing. Another terminal's cash-basis
// situation, running or killed inside its day loop, never makes a definitive run read what it
// counted as updated.
#include "Attesa.h"
#include "EsecuzioneProva.h"
#include "RigaDelFiglio.h"
#include "SuDueMotori.h"

#include "frmChiuIvaAltDat.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>

using namespace FinestraChiuIvaProva;
using namespace EsecuzioneProva;

namespace
{

using Motore = AziendaChiuIva::Motore;

class DueTerminali : public SuMotore<Motore>
{
protected:
    void PreparaCaso() override
    {
        az = std::make_unique<AziendaChiuIva>(GetParam());
        SenzaIvaPerCassa(*az);
        ASSERT_EQ(AggiornaIvaReale(*az, QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024")),
                  QString());
    }
    void TearDown() override { delete f; }

    static QString Risposta(QProcess &figlio) { return RigaDelFiglio(figlio); }
    // "&Stampa", each of the messages it shows answered "Ok".
    void Stampa(int messaggi = 2)
    {
        for (int i = 0; i < messaggi; ++i)
            pilota.Premi(QStringLiteral("Ok"));
        Premi(f, QStringLiteral("ComStampa"));
        EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0 && !f->InElaborazione(); }))
            << pilota.Testi().join(u'|').toStdString();
    }
    int Intero(const char *sql) { return az->Valore(QString::fromLatin1(sql)).toString().toInt(); }

    std::unique_ptr<AziendaChiuIva> az;
    PilotaModali pilota;
    QPointer<frmChiuIva> f;
};

const QString LetturaInCorsoSuT1 = QStringLiteral(
    "fatto C'è un'elaborazione che legge i progressivi IVA (chiusura IVA, simulazione o"
    " situazione IVA per cassa) in corso sul terminale \"T1\": riprovare quando sarà terminata");

// The real VAT update of another terminal ("T2"), in a process of its own: it says "pronto" once it
// holds its lock and has added its first line, and waits to be told to go on.
void AvviaAggiornamento(QProcess &t2, AziendaChiuIva &az, const char *da, const char *a)
{
    t2.start(QStringLiteral(SF_FIGLIO_AGGIORNAMENTO),
             {az.nome, QStringLiteral("T2"), QString::fromLatin1(da), QString::fromLatin1(a)});
    ASSERT_TRUE(t2.waitForStarted(kAttesaMassimaMs));
}

QString Riga(QProcess &figlio)
{
    return RigaDelFiglio(figlio);
}

// The update let go on to its end (from its start, or once it said "pronto"): "fatto" and its answer.
QString FinoAllaFine(QProcess &t2, bool pronto = false)
{
    QString riga = pronto ? QStringLiteral("pronto") : Riga(t2);
    if (riga == QStringLiteral("pronto")) {
        t2.write("vai\n");
        t2.waitForBytesWritten(kAttesaMassimaMs);
        riga = Riga(t2);
    }
    EXPECT_TRUE(t2.waitForFinished(kAttesaMassimaMs));
    return riga;
}

class ChiusuraEAggiornamento : public SuMotore<Motore>
{
protected:
    void PreparaCaso() override
    {
        az = std::make_unique<AziendaChiuIva>(GetParam());
        SenzaIvaPerCassa(*az);
    }
    void TearDown() override
    {
        delete f;
        if (az) {
            EXPECT_TRUE(BlocchiLiberi(*az));
        }
    }

    // "&Stampa" with the answers given in order, until the other data are open or the run stopped.
    void Stampa(const QStringList &risposte)
    {
        for (const QString &r : risposte)
            pilota.Premi(r);
        Premi(f, QStringLiteral("ComStampa"));
        EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0 && !f->InElaborazione(); }))
            << pilota.Testi().join(u'|').toStdString();
    }
    // The other data confirmed: the run prints and stores.
    void Conferma()
    {
        QPointer<frmChiuIvaAltDat> a = f->ogChiuIvaAltDat;
        ASSERT_FALSE(a.isNull()) << pilota.Testi().join(u'|').toStdString();
        Premi(a, QStringLiteral("ComConfermi"));
        ASSERT_TRUE(Attendi([&] { return a.isNull() && f->oiInDett == -1; }))
            << pilota.Testi().join(u'|').toStdString();
    }
    // January's VAT on sales and VAT due as stored for activity "01".
    QString Memorizzata()
    {
        QStringList importi;
        for (const char *colonna : {"IvaDebPeriodo", "IvaDovutaPer"})
            importi << UtilComuni::AValuta(
                           az->Valore(QStringLiteral("SELECT %1 AS v FROM IvaDichPeriod WHERE Anno = 2024"
                                                     " AND DitAttivita = '01' AND Periodo = 1")
                                          .arg(QLatin1String(colonna))))
                           .aTesto(2);
        return importi.join(QStringLiteral(" / "));
    }
    int Aggiornate()
    {
        return az->Valore(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE StatoIva = 'A'"))
            .toString()
            .toInt();
    }

    std::unique_ptr<AziendaChiuIva> az;
    PilotaModali pilota;
    QPointer<frmChiuIva> f;
};

// A trial of January copies the progressives into the twins, lists a registration without its VAT
// lines and, told to go on, simulates the registrations not yet updated. Another terminal's real
// update of January started while the list is shown added the whole month meanwhile: the trial then
// stored January without it (the copy made before, the registrations updated after). The update is
// refused, naming the trial's terminal, and marks nothing; the trial stores the figure of an
// undisturbed one. Once the trial has ended the update runs, and the trial then reads the month
// whole from the progressives: the same figure.
TEST_P(ChiusuraEAggiornamento, AggiornamentoRealeDuranteUnaProva)
{
    const QString numero =
        az->Valore(QStringLiteral("SELECT MAX(t.NumReg) AS v FROM MovPnTes t JOIN MovPnIva i"
                                  " ON i.Anno = t.Anno AND i.NumReg = t.NumReg"
                                  " WHERE t.Anno = 2024 AND t.DataReg <= '2024-01-31'"))
            .toString();
    ASSERT_FALSE(numero.isEmpty());
    // Its detail line names its VAT code, as the entry module writes it; the VAT lines are gone.
    az->Esegui(
        QStringLiteral("UPDATE MovPnDett SET Iva = '22' WHERE Anno = 2024 AND NumReg = ? AND RigReg = 1"),
        {Variant(numero)});
    az->Esegui(QStringLiteral("DELETE FROM MovPnIva WHERE Anno = 2024 AND NumReg = ?"), {Variant(numero)});

    f = ApriFinestra(*az, pilota);
    Stampa({QStringLiteral("Ok"), QStringLiteral("Prosegui")});
    Conferma();
    const QString indisturbata = Memorizzata();
    ASSERT_FALSE(indisturbata.startsWith(QStringLiteral("0.00 "))) << indisturbata.toStdString();
    ASSERT_EQ(Aggiornate(), 0);

    QString altro;
    pilota.Premi(QStringLiteral("Ok"));
    pilota.Premi(QStringLiteral("Prosegui"), [&](QWidget *) {
        QProcess t2;
        AvviaAggiornamento(t2, *az, "01/01/2024", "31/01/2024");
        altro = FinoAllaFine(t2);
    });
    Premi(f, QStringLiteral("ComStampa"));
    ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0 && !f->InElaborazione(); }))
        << pilota.Testi().join(u'|').toStdString();
    EXPECT_EQ(altro, LetturaInCorsoSuT1);
    Conferma();
    EXPECT_EQ(Memorizzata(), indisturbata);
    EXPECT_EQ(Aggiornate(), 0);

    QProcess t2;
    AvviaAggiornamento(t2, *az, "01/01/2024", "31/01/2024");
    ASSERT_EQ(FinoAllaFine(t2), QStringLiteral("fatto"));
    ASSERT_GT(Aggiornate(), 0);
    delete f;
    f = ApriFinestra(*az, pilota);
    Stampa({QStringLiteral("Ok")});
    Conferma();
    EXPECT_EQ(Memorizzata(), indisturbata);
}

// Another terminal's real update of February holds its lock, its first line added: a trial and a
// definitive run of January (updated before) are refused, naming its terminal, and write nothing;
// once it has ended, the definitive run closes January.
TEST_P(ChiusuraEAggiornamento, ProvaEDefinitivaDuranteUnAggiornamentoReale)
{
    ASSERT_EQ(AggiornaIvaReale(*az, QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024")), QString());
    const QString firma = Firma(*az);
    QProcess t2;
    AvviaAggiornamento(t2, *az, "01/02/2024", "29/02/2024");
    ASSERT_EQ(Riga(t2), QStringLiteral("pronto")) << t2.readAllStandardError().toStdString();

    f = ApriFinestra(*az, pilota);
    for (int elab : {0, 1}) {
        SCOPED_TRACE(elab);
        f->findChild<QRadioButton *>(QStringLiteral("OptTipoElab(%1)").arg(elab))->click();
        ASSERT_EQ(f->Txt(30)->text(), QStringLiteral("1"));
        Stampa({QStringLiteral("Ok"), QStringLiteral("Ok")});
        EXPECT_EQ(
            pilota.Testi().last(),
            QStringLiteral("C'è un aggiornamento IVA in corso sul terminale \"T2\": riprovare quando sarà"
                           " terminato"));
        EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
        EXPECT_EQ(Firma(*az), firma);
        EXPECT_EQ(RigheGemelle(*az), 0);
    }

    EXPECT_EQ(FinoAllaFine(t2, true), QStringLiteral("fatto"));
    Stampa({QStringLiteral("Ok")});
    Conferma();
    EXPECT_EQ(az->Valore(QStringLiteral("SELECT COUNT(*) AS v FROM IvaDichPeriod WHERE Anno = 2024"
                                        " AND DitAttivita = '01' AND Periodo = 1 AND DaTrasmettere = 'S'"))
                  .toString()
                  .toInt(),
              1);
}

INSTANTIATE_TEST_SUITE_P(Motori, ChiusuraEAggiornamento,
                         ::testing::Values(Motore::SQLite, Motore::PostgreSQL), NomeDelMotore());

TEST_P(DueTerminali, UnaSolaChiusuraDelPeriodo)
{
    QProcess t2;
    t2.start(QStringLiteral(SF_FIGLIO_CHIUSURA), {az->nome, QStringLiteral("T2")});
    ASSERT_TRUE(t2.waitForStarted(kAttesaMassimaMs));
    ASSERT_EQ(Risposta(t2), QStringLiteral("pronto")) << t2.readAllStandardError().toStdString();

    f = ApriFinestra(*az, pilota);
    f->findChild<QRadioButton *>(QStringLiteral("OptTipoElab(1)"))->click();
    ASSERT_EQ(f->Txt(30)->text(), QStringLiteral("1"));
    Stampa();
    EXPECT_EQ(pilota.Testi().last(),
              QStringLiteral(
                  "La chiusura IVA dell'anno 2024 dell'attività \"01\" è in corso sul terminale \"T2\""));
    EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
    EXPECT_EQ(Intero("SELECT COUNT(*) AS v FROM IvaDichPeriod"), 0);

    t2.write("vai\n");
    t2.waitForBytesWritten(kAttesaMassimaMs);
    const QString fine = Risposta(t2);
    ASSERT_TRUE(t2.waitForFinished(kAttesaMassimaMs));
    EXPECT_EQ(t2.exitCode(), 0) << fine.toStdString() << t2.readAllStandardError().toStdString();
    EXPECT_TRUE(fine.startsWith(QStringLiteral("fatto"))) << fine.toStdString();

    // The window still shows January as the next period: the run reads the last period closed
    // again and refuses January, naming it, before it asks for confirmation.
    ASSERT_EQ(f->Txt(30)->text(), QStringLiteral("1"));
    Stampa(1);
    EXPECT_EQ(pilota.Testi().last(), QStringLiteral("Periodo non successivo all'ultimo elaborato (1)"));
    EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("LabUltPerElab"))->text(), QStringLiteral("1"));
    EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
    EXPECT_EQ(Intero("SELECT COUNT(*) AS v FROM IvaDichPeriod"), 1);
    EXPECT_EQ(Intero("SELECT UltPerElab AS v FROM IvaRiep WHERE Anno = 2024 AND DitAttivita = '01'"), 1);
    EXPECT_EQ(Intero("SELECT COUNT(*) AS v FROM IvaDichPeriod WHERE Anno = 2024 AND DitAttivita = '01'"
                     " AND Periodo = 1 AND DaTrasmettere = 'S'"),
              1);
    EXPECT_TRUE(BlocchiLiberi(*az));
}

// A window opened before another terminal's definitive run of January still shows 0 as the last
// period closed once that run has stored. The user, who knew January was being closed there, has
// asked February's definitive run: it reads the last period closed when "Stampa" is pressed, finds
// February next and closes it.
TEST_P(DueTerminali, PeriodoSuccessivoAllaDefinitivaDiUnAltroTerminale)
{
    ASSERT_EQ(AggiornaIvaReale(*az, QStringLiteral("01/02/2024"), QStringLiteral("29/02/2024")), QString());
    f = ApriFinestra(*az, pilota);
    f->findChild<QRadioButton *>(QStringLiteral("OptTipoElab(1)"))->click();
    Digita(f, f->Txt(30), QStringLiteral("2"));
    auto *ultimo = f->findChild<QLabel *>(QStringLiteral("LabUltPerElab"));
    ASSERT_EQ(ultimo->text(), QStringLiteral("0"));

    QProcess t2;
    t2.start(QStringLiteral(SF_FIGLIO_CHIUSURA), {az->nome, QStringLiteral("T2")});
    ASSERT_TRUE(t2.waitForStarted(kAttesaMassimaMs));
    ASSERT_EQ(Risposta(t2), QStringLiteral("pronto")) << t2.readAllStandardError().toStdString();
    t2.write("vai\n");
    t2.waitForBytesWritten(kAttesaMassimaMs);
    const QString fine = Risposta(t2);
    ASSERT_TRUE(t2.waitForFinished(kAttesaMassimaMs));
    ASSERT_TRUE(fine.startsWith(QStringLiteral("fatto"))) << fine.toStdString();
    ASSERT_EQ(ultimo->text(), QStringLiteral("0"));
    ASSERT_EQ(f->Txt(30)->text(), QStringLiteral("2"));

    pilota.Premi(QStringLiteral("Ok"));
    Premi(f, QStringLiteral("ComStampa"));
    ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0 && !f->InElaborazione(); }));
    QPointer<frmChiuIvaAltDat> altriDati = f->ogChiuIvaAltDat;
    ASSERT_FALSE(altriDati.isNull()) << pilota.Testi().join(u'|').toStdString();
    EXPECT_EQ(ultimo->text(), QStringLiteral("1"));
    Premi(altriDati, QStringLiteral("ComConfermi"));
    ASSERT_TRUE(Attendi([&] { return altriDati.isNull() && f->oiInDett == -1; }))
        << pilota.Testi().join(u'|').toStdString();
    EXPECT_EQ(Intero("SELECT UltPerElab AS v FROM IvaRiep WHERE Anno = 2024 AND DitAttivita = '01'"), 2);
    EXPECT_EQ(Intero("SELECT COUNT(*) AS v FROM IvaDichPeriod WHERE Anno = 2024 AND DitAttivita = '01'"
                     " AND DaTrasmettere = 'S'"),
              2);
    EXPECT_TRUE(BlocchiLiberi(*az));
}

// A real VAT update of February started while another terminal's definitive run of January holds
// its locks (its other data open) is refused, naming that terminal, and writes nothing; once the
// run has stored, the update runs. Runs that only read the progressives go together: a trial of the
// other activity runs on this terminal meanwhile.
TEST_P(DueTerminali, AggiornamentoRealeDuranteUnaDefinitiva)
{
    QProcess t2;
    t2.start(QStringLiteral(SF_FIGLIO_CHIUSURA), {az->nome, QStringLiteral("T2")});
    ASSERT_TRUE(t2.waitForStarted(kAttesaMassimaMs));
    ASSERT_EQ(Risposta(t2), QStringLiteral("pronto")) << t2.readAllStandardError().toStdString();

    f = ApriFinestra(*az, pilota);
    Digita(f, f->Txt(20), QStringLiteral("02"));
    // The travel activity's summary closing of the first quarter: its trial notes the "Art. 74 Ter"
    // closing not yet run.
    f->findChild<QRadioButton *>(QStringLiteral("OptTipoChiusura74Ter(2)"))->click();
    Stampa();
    QPointer<frmChiuIvaAltDat> altriDati = f->ogChiuIvaAltDat;
    ASSERT_FALSE(altriDati.isNull()) << pilota.Testi().join(u'|').toStdString();
    Premi(altriDati, QStringLiteral("ComConfermi"));
    ASSERT_TRUE(Attendi([&] { return altriDati.isNull() && f->oiInDett == -1; }))
        << pilota.Testi().join(u'|').toStdString();
    EXPECT_EQ(
        Intero("SELECT COUNT(*) AS v FROM IvaDichPeriod WHERE DitAttivita = '02' AND DaTrasmettere = 'N'"),
        1);

    const QStringList stati = StatiIva(*az);
    EXPECT_EQ(AggiornaIvaReale(*az, QStringLiteral("01/02/2024"), QStringLiteral("29/02/2024")),
              QStringLiteral("C'è un'elaborazione che legge i progressivi IVA (chiusura IVA, simulazione o"
                             " situazione IVA per cassa) in corso sul terminale \"T2\": riprovare quando"
                             " sarà terminata"));
    EXPECT_EQ(StatiIva(*az), stati);

    t2.write("vai\n");
    t2.waitForBytesWritten(kAttesaMassimaMs);
    const QString fine = Risposta(t2);
    ASSERT_TRUE(t2.waitForFinished(kAttesaMassimaMs));
    EXPECT_TRUE(fine.startsWith(QStringLiteral("fatto"))) << fine.toStdString();
    EXPECT_EQ(Intero("SELECT COUNT(*) AS v FROM IvaDichPeriod WHERE DaTrasmettere = 'S'"), 1);
    EXPECT_EQ(AggiornaIvaReale(*az, QStringLiteral("01/02/2024"), QStringLiteral("29/02/2024")), QString());
    EXPECT_NE(StatiIva(*az), stati);
    EXPECT_TRUE(BlocchiLiberi(*az));
}

// The demo with its cash-basis invoices (activity 02's), January updated by the ordinary VAT update
// and nothing by the cash-basis update: activity 01's definitive January is refused, since the
// cash-basis invoices of January are still to update. A cash-basis situation of another terminal
// (a process of its own), running or killed inside its day loop, has marked "T" what it counted, the
// invoices of its span and the collections of its first days: a count, never an update. The
// definitive run is refused as on the untouched company, whether the situation runs beside it or
// died; it stores nothing. Once the situation has ended (or the next real run has taken the lock) no
// mark is left.
class SituazioneEDefinitiva : public SuMotore<Motore>
{
protected:
    void PreparaCaso() override
    {
        // Of 400 registrations: the first cash-basis invoice is of 10/01.
        az = std::make_unique<AziendaChiuIva>(GetParam(), QString(), 400);
        ASSERT_EQ(AggiornaIvaReale(*az, QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024")),
                  QString());
    }
    void TearDown() override { delete f; }

    // Activity 01's definitive January from a window opened now: the last message, after the
    // other data are confirmed when the run gets there.
    QString Definitiva()
    {
        delete f;
        f = ApriFinestra(*az, pilota);
        f->findChild<QRadioButton *>(QStringLiteral("OptTipoElab(1)"))->click();
        EXPECT_EQ(f->Txt(30)->text(), QStringLiteral("1"));
        pilota.Premi(QStringLiteral("Ok"));
        Premi(f, QStringLiteral("ComStampa"));
        EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0 && !f->InElaborazione(); }));
        if (QPointer<frmChiuIvaAltDat> altriDati = f->ogChiuIvaAltDat) {
            pilota.Premi(QStringLiteral("Ok"));
            Premi(altriDati, QStringLiteral("ComConfermi"));
            EXPECT_TRUE(Attendi([&] { return altriDati.isNull() && f->oiInDett == -1; }));
            return QStringLiteral("memorizzata: ") + pilota.Testi().join(u'|');
        }
        return pilota.Testi().value(pilota.Testi().size() - 1);
    }
    // Another terminal's situation of activity 02 at 31/03/2024, stopped once it has run 15/02.
    void AvviaSituazione(QProcess &t2)
    {
        QStringList argomenti = {az->nome, QStringLiteral("T2"), QStringLiteral("31/03/2024"),
                                 QStringLiteral("15/02/2024"), QStringLiteral("02")};
        for (auto it = az->parametri.cbegin(); it != az->parametri.cend(); ++it)
            argomenti << it.key() + u'=' + it.value();
        t2.start(QStringLiteral(SF_FIGLIO_SITUAZIONE), argomenti);
        ASSERT_TRUE(t2.waitForStarted(kAttesaMassimaMs));
        ASSERT_EQ(RigaDelFiglio(t2), QStringLiteral("pronto")) << t2.readAllStandardError().toStdString();
    }
    int Intero(const char *sql) { return az->Valore(QString::fromLatin1(sql)).toString().toInt(); }
    int Marcate() { return Intero("SELECT COUNT(*) AS v FROM MovPnTes WHERE StatoIva = 'T'"); }
    int Memorizzate() { return Intero("SELECT COUNT(*) AS v FROM IvaDichPeriod"); }

    std::unique_ptr<AziendaChiuIva> az;
    PilotaModali pilota;
    QPointer<frmChiuIva> f;
};

const QString NonAggiornati = QStringLiteral("Impossibile effettuare la chiusura IVA del periodo richiesto "
                                             "in quanto ci sono movimenti non aggiornati");

TEST_P(SituazioneEDefinitiva, SituazioneInCorsoSuUnAltroTerminale)
{
    // The untouched company's refusal, with the registrations it names.
    const QString intatta = Definitiva();
    ASSERT_TRUE(intatta.startsWith(NonAggiornati + QStringLiteral(":\r\n"))) << intatta.toStdString();
    QProcess t2;
    AvviaSituazione(t2);
    const int marcate = Marcate();
    EXPECT_GT(marcate, 0);

    EXPECT_EQ(Definitiva(), intatta);
    EXPECT_EQ(Memorizzate(), 0);

    t2.write("vai\n");
    t2.waitForBytesWritten(kAttesaMassimaMs);
    const QString fine = RigaDelFiglio(t2);
    ASSERT_TRUE(t2.waitForFinished(kAttesaMassimaMs));
    EXPECT_TRUE(fine.startsWith(QStringLiteral("fatto")))
        << fine.toStdString() << " / " << t2.readAllStandardError().toStdString();
    EXPECT_EQ(Marcate(), 0);
    EXPECT_EQ(Definitiva(), intatta);
    EXPECT_EQ(Memorizzate(), 0);
}

TEST_P(SituazioneEDefinitiva, SituazioneUccisaNeiGiorni)
{
    const QString intatta = Definitiva();
    ASSERT_TRUE(intatta.startsWith(NonAggiornati + QStringLiteral(":\r\n"))) << intatta.toStdString();
    QProcess t2;
    AvviaSituazione(t2);
    const int marcate = Marcate();
    EXPECT_GT(marcate, 0);
    t2.kill();
    ASSERT_TRUE(t2.waitForFinished(kAttesaMassimaMs));
    // A server drops the dead terminal's session, and its locks, a moment later.
    ASSERT_TRUE(Attendi([&] {
        return Sonda(*az, AggioIva::ChiaveBloccoGemelle()) == BloccoLibro::Stato::Libero &&
               Sonda(*az, AggioIva::ChiaveBloccoAggiornamento()) == BloccoLibro::Stato::Libero;
    }));
    EXPECT_EQ(Marcate(), marcate);

    EXPECT_EQ(Definitiva(), intatta);
    EXPECT_EQ(Memorizzate(), 0);
    // The dead run's marks are left to the next run that holds the lock no simulation lives beside:
    // the real update of February.
    EXPECT_EQ(Marcate(), marcate);
    ASSERT_EQ(AggiornaIvaReale(*az, QStringLiteral("01/02/2024"), QStringLiteral("29/02/2024")), QString());
    EXPECT_EQ(Marcate(), 0);
    // Still refused: the cash-basis invoices and collections of the period wait for their own update.
    EXPECT_TRUE(Definitiva().startsWith(NonAggiornati + QStringLiteral(":\r\n")));
    EXPECT_EQ(Memorizzate(), 0);
}

INSTANTIATE_TEST_SUITE_P(Motori, SituazioneEDefinitiva, ::testing::Values(Motore::SQLite, Motore::PostgreSQL),
                         NomeDelMotore());

INSTANTIATE_TEST_SUITE_P(Motori, DueTerminali, ::testing::Values(Motore::SQLite, Motore::PostgreSQL),
                         NomeDelMotore());

} // namespace
