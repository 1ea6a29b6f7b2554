// The situation window opened as the frame opens it, on a real company under the offscreen
// platform: the dates it proposes, the engine calls of its day-by-day simulation (recorded over
// the real engine), the refusals, the working twins' lock, the real engine on a small company
// and on the demo company, help, scaling and a screenshot.
#include "AltraScrittura.h"
#include "AmbienteSituazione.h"
#include "ApplicazioneTest.h"
#include "Attendi.h"
#include "Attesa.h"
#include "AziAiuto.h"
#include "AziendaCassa.h"
#include "BloccoGemelle.h"
#include "BloccoLibro.h"
#include "DbConnessioni.h"
#include "DbRecordset.h"
#include "FrmVStampa.h"
#include "GeneraDemo.h"
#include "Globali.h"
#include "GlobaliStampa.h"
#include "MotoreSitCassa.h"
#include "OpzSta.h"
#include "OsservaAnteprima.h"
#include "ParametriDemo.h"
#include "PilotaModali.h"
#include "RegistraStaIvaCassa.h"
#include "RigaDelFiglio.h"
#include "StampaQt.h"
#include "SuDueMotori.h"
#include "frmAiuto.h"
#include "frmStaIvaCassa.h"
#include "modHTMLHelp.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

namespace
{

class AmbienteApp : public ::testing::Environment
{
public:
    void SetUp() override { ApplicazioneTest(); }
};
[[maybe_unused]] const auto *const gAmbiente = ::testing::AddGlobalTestEnvironment(new AmbienteApp);

// The engine as the window calls it, each call written down and passed on to the real engine;
// a run can be made to fail on a day, and a hook runs during each call.
class MotoreRegistrato : public MotoreSitCassa
{
public:
    using MotoreSitCassa::MotoreSitCassa;

    QStringList chiamate;
    QList<IvaPerCassa::RichiestaIvaCassa> richieste;
    // Error texts of the runs, by their first day ("dd/mm/yyyy") and note mode.
    QMap<std::pair<QString, int>, QString> errori;
    // The error of a failed "in use" test of the header twin.
    QString erroreEsiste;
    // The call number (1-based) of SvuotaIvaProgApp that fails.
    int svuotaFallisce = 0;
    std::function<void(const QString &)> durante;

    int EsisteMovPnCassaTesApp(QString *errore) override
    {
        Nota(QStringLiteral("EsisteMovPnCassaTesApp"));
        if (!erroreEsiste.isEmpty()) {
            *errore = erroreEsiste;
            return 1;
        }
        return MotoreSitCassa::EsisteMovPnCassaTesApp(errore);
    }
    int EsisteIvaProgApp(QString *errore) override
    {
        Nota(QStringLiteral("EsisteIvaProgApp"));
        return MotoreSitCassa::EsisteIvaProgApp(errore);
    }
    int SvuotaIvaProgApp(QString *errore) override
    {
        Nota(QStringLiteral("SvuotaIvaProgApp"));
        if (++m_svuota == svuotaFallisce) {
            *errore = QStringLiteral("Errore(3021): tabella bloccata");
            return 1;
        }
        return MotoreSitCassa::SvuotaIvaProgApp(errore);
    }
    int SvuotaIvaProgPeriodApp(QString *errore) override
    {
        Nota(QStringLiteral("SvuotaIvaProgPeriodApp"));
        return MotoreSitCassa::SvuotaIvaProgPeriodApp(errore);
    }
    int SvuotaMovPnCassaApp(QString *errore) override
    {
        Nota(QStringLiteral("SvuotaMovPnCassaApp"));
        return MotoreSitCassa::SvuotaMovPnCassaApp(errore);
    }
    int CopiaTesApertiInApp(const QString &data, bool soloAperti, QString *errore) override
    {
        Nota(QStringLiteral("CopiaTesApertiInApp(%1%2)").arg(data, soloAperti ? ",aperti" : ""));
        return MotoreSitCassa::CopiaTesApertiInApp(data, soloAperti, errore);
    }
    bool AzzeraStatoIvaSimul(QString *errore) override
    {
        Nota(QStringLiteral("AzzeraStatoIvaSimul"));
        return MotoreSitCassa::AzzeraStatoIvaSimul(errore);
    }
    QString AggiornaIvaCassa(const IvaPerCassa::RichiestaIvaCassa &rq) override
    {
        Nota(QStringLiteral("AggiornaIvaCassa(%1-%2,note %3,ult %4)")
                 .arg(rq.dataDa, rq.dataA)
                 .arg(rq.modoNote)
                 .arg(rq.dataUltAgg));
        richieste << rq;
        const auto errore = errori.constFind({rq.dataDa, rq.modoNote});
        if (errore != errori.constEnd())
            return *errore;
        return MotoreSitCassa::AggiornaIvaCassa(rq);
    }
    bool CercaPrimaDataNonAgg(QDate &data, const QString &dataLimite, QString *errore) override
    {
        Nota(QStringLiteral("CercaPrimaDataNonAgg(%1)").arg(dataLimite));
        return MotoreSitCassa::CercaPrimaDataNonAgg(data, dataLimite, errore);
    }

private:
    void Nota(const QString &chiamata)
    {
        chiamate << chiamata;
        if (durante)
            durante(chiamata);
    }
    int m_svuota = 0;
};

// A small company under the cash-basis scheme (activities 01 monthly and 02 quarterly, 2023 to
// 2025) with a customer of kind "3" and a supplier of kind "2".
class AziendaSituazione : public AziendaCassa
{
public:
    const QStringList cliente = {"3", "20", "01", "0011"};
    const QStringList fornitore = {"2", "40", "01", "0012"};

    explicit AziendaSituazione(bool postgres = false) : AziendaCassa(postgres)
    {
        az.Conto(cliente[0], cliente[1], cliente[2], cliente[3]);
        az.Conto(fornitore[0], fornitore[1], fornitore[2], fornitore[3]);
        Esegui("UPDATE PianoConti SET Descrizione = 'Gamma Arredi S.r.l.' WHERE Conto = '0011'");
        Esegui("UPDATE PianoConti SET Descrizione = 'Alfa Forniture S.r.l.' WHERE Conto = '0012'");
    }
    // The last real cash-basis update of a year, for every activity.
    void UltimoAggiornamento(int anno, const QDate &data)
    {
        Esegui(QStringLiteral("UPDATE IvaRiep SET IvaPerCassaUltAgg = '%1' WHERE Anno = %2")
                   .arg(data.toString(Qt::ISODate))
                   .arg(anno));
    }
    // A sale of the scheme on that date, not yet VAT-updated: 100,00 + 22 %.
    Documento Vendita(const QDate &data, const QString &numero)
    {
        Documento d;
        d.data = data;
        d.preDoc = "V";
        d.numDoc = numero;
        d.conto = cliente;
        d.righe = {{"22", E("100.00"), E("22.00")}};
        Registra(d);
        return d;
    }
    // An invoice already in the real cash register: A/9 of 01/03/2024, 100,00 + 22,00, open.
    void FatturaNelRegistro()
    {
        Testata(1, "9", QDate(2024, 3, 1), E("122.00"), {{"22", E("100.00"), E("22.00")}});
    }
    int Conta(const QString &tabella) { return Testo("SELECT COUNT(*) FROM " + tabella).toInt(); }
    // Rows left in the working twins and simulation marks left on the entries.
    QString Residui()
    {
        return QStringLiteral("%1 %2 %3 %4 %5 %6 T=%7")
            .arg(Conta("IvaProgApp"))
            .arg(Conta("IvaProgPeriodApp"))
            .arg(Conta("MovPnCassaTesApp"))
            .arg(Conta("MovPnCassaDetApp"))
            .arg(Conta("MovPnCassaIncassiApp"))
            .arg(Conta("MovPnCassaIncDetApp"))
            .arg(Conta("MovPnTes WHERE StatoIva = 'T'"));
    }
};

const QString Vuote = QStringLiteral("0 0 0 0 0 0 T=0");

Valuta E(const char *euro)
{
    return AziendaCassa::E(euro);
}

class FinestraSituazione : public ::testing::Test
{
protected:
    void SetUp() override { az = std::make_unique<AziendaSituazione>(); }
    void TearDown() override
    {
        delete f;
        ambiente.reset();
        gdRisVid = 0;
    }

    // Opens the window as the frame does, on the company, with the engine recorded.
    frmStaIvaCassa *Apri(const QDate &lavoro, const QMap<QString, QString> &altri = {})
    {
        QMap<QString, QString> parametri = az->parametri;
        for (auto it = altri.cbegin(); it != altri.cend(); ++it)
            parametri.insert(it.key(), it.value());
        ambiente = std::make_unique<AmbienteSituazione>(az->az.dbc, az->az.conn, lavoro, parametri);
        f = RegistraStaIvaCassa::Crea();
        auto registrato = std::make_unique<MotoreRegistrato>(ambiente->Contesto());
        motore = registrato.get();
        f->ImpostaMotore(std::move(registrato));
        f->setOsKeySec(QStringLiteral("IvaCassa"));
        f->Form_Load();
        if (f->mgOpzSta)
            ambiente->TestoFisso(*f->mgOpzSta);
        f->show();
        motore->chiamate.clear();
        return f;
    }
    QString Etichetta(const QString &nome) const { return f->findChild<QLabel *>(nome)->text(); }
    void Premi(const QString &nome) { f->findChild<QPushButton *>(nome)->click(); }
    void Scegli(const QString &nome) { f->findChild<QRadioButton *>(nome)->setChecked(true); }
    QCheckBox *Spunta(const QString &nome) { return f->findChild<QCheckBox *>(nome); }
    bool Stampato() const { return QFile::exists(ambiente->FileTesto()); }

    std::unique_ptr<AziendaSituazione> az;
    std::unique_ptr<AmbienteSituazione> ambiente;
    QPointer<frmStaIvaCassa> f;
    MotoreRegistrato *motore = nullptr;
    PilotaModali pilota;
};

// The calls that empty the twins and clear the marks after a run.
const QStringList Pulizia = {"SvuotaIvaProgApp", "SvuotaIvaProgPeriodApp", "SvuotaMovPnCassaApp",
                             "AzzeraStatoIvaSimul"};
// The calls that begin every run: the twins tested and emptied, the marks of a simulation that died
// cleared, and the first day not updated read again.
const QStringList Inizio = {"EsisteMovPnCassaTesApp",          "EsisteIvaProgApp",    "SvuotaIvaProgApp",
                            "SvuotaIvaProgPeriodApp",          "SvuotaMovPnCassaApp", "AzzeraStatoIvaSimul",
                            "CercaPrimaDataNonAgg(31/12/2999)"};

// ---- the dates at load ----------------------------------------------------------------------

struct CasoDate {
    const char *nome;
    QDate lavoro;
    QDate ultimo;   // last real update (of its own year), invalid: none
    QDate pendente; // a registration not yet processed, invalid: none
    bool senzaIvaRiep;
    const char *ultAgg, *priNonAgg, *corrente, *anno;
};

TEST_F(FinestraSituazione, DateProposteAlCaricamento)
{
    const CasoDate casi[] = {
        {"niente da aggiornare", QDate(2024, 6, 15), {}, {}, false, "", "", "15/06/2024", "2024"},
        {"mese in corso", QDate(2024, 6, 15), QDate(2024, 5, 31), QDate(2024, 6, 1), false, "31/05/2024",
         "01/06/2024", "15/06/2024", "2023"},
        {"nuovo anno aggiornato al 31/12", QDate(2025, 1, 10), QDate(2024, 12, 31), QDate(2025, 1, 1), false,
         "31/12/2024", "01/01/2025", "10/01/2025", "2024"},
        {"dicembre da aggiornare", QDate(2025, 1, 10), QDate(2024, 11, 30), QDate(2024, 12, 1), false,
         "30/11/2024", "01/12/2024", "30/11/2024", "2024"},
        {"senza dati iva e pendente di un anno prima",
         QDate(2025, 1, 10),
         {},
         QDate(2023, 12, 5),
         true,
         "",
         "05/12/2023",
         "04/12/2023",
         "2023"},
    };
    for (const CasoDate &c : casi) {
        az = std::make_unique<AziendaSituazione>();
        if (c.ultimo.isValid())
            az->UltimoAggiornamento(c.ultimo.year(), c.ultimo);
        if (c.pendente.isValid())
            az->Vendita(c.pendente, "1");
        if (c.senzaIvaRiep)
            az->Esegui("DELETE FROM IvaRiep");
        Apri(c.lavoro);
        EXPECT_EQ(Etichetta("LabDataUltAgg"), QString::fromLatin1(c.ultAgg)) << c.nome;
        EXPECT_EQ(Etichetta("LabDataPriNonAgg"), QString::fromLatin1(c.priNonAgg)) << c.nome;
        EXPECT_EQ(Etichetta("LabDataCorrente"), QString::fromLatin1(c.corrente)) << c.nome;
        EXPECT_EQ(f->Txt(10)->text(), QString::fromLatin1(c.anno)) << c.nome;
        EXPECT_EQ(f->Txt(20)->text(), QStringLiteral("01")) << c.nome;
        delete f;
        ambiente.reset();
    }
}

// ---- the simulation, call by call ----------------------------------------------------------

TEST_F(FinestraSituazione, AggiornatoNonSimulaNulla)
{
    // The open invoice falls due on 01/03/2025, after the current date.
    az->FatturaNelRegistro();
    Apri(QDate(2024, 6, 15));
    ASSERT_EQ(Etichetta("LabDataPriNonAgg"), QStringLiteral("01/03/2025"));
    Premi("ComStampa");
    EXPECT_EQ(motore->chiamate, Inizio + Pulizia);
    EXPECT_TRUE(Stampato());
    EXPECT_EQ(az->Residui(), Vuote);
}

TEST_F(FinestraSituazione, NienteInSospesoOgniAnnoFinoAl2999)
{
    Apri(QDate(2024, 6, 15));
    ASSERT_EQ(Etichetta("LabDataPriNonAgg"), QString());
    Scegli("OptSituazioneA(0)");
    f->Txt(10)->setText("2030");
    pilota.Premi("Ok");
    Premi("ComStampa");
    EXPECT_EQ(motore->chiamate, Inizio + Pulizia);
    EXPECT_EQ(pilota.Testi(), QStringList{"Non ci sono dati nell'intervallo richiesto"});
}

// Nothing to list, whatever the destination: "Non ci sono dati nell'intervallo richiesto" comes
// first and alone; no preview opens, no file is written, no printer's output is opened (the
// terminal's printer here is none the system knows: opening it would fail the print).
TEST_F(FinestraSituazione, NienteDaElencareNonApreLAnteprimaNeStampa)
{
    struct Caso {
        const char *nome;
        int destinazione;
        const char *pulsante;
    };
    const Caso casi[] = {
        {"anteprima", OpzSta::Video, "cmdStaVid"},
        {"testo a lunghezza fissa", OpzSta::TestoFisso, "ComStampa"},
        {"file", OpzSta::File, "ComStampa"},
        {"stampante", OpzSta::Stampante, "ComStampa"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        Apri(QDate(2024, 6, 15));
        Scegli("OptSituazioneA(0)");
        f->Txt(10)->setText("2030");
        const QString file = ambiente->Cartella() + QStringLiteral("/situazione.csv");
        if (c.destinazione == OpzSta::File) {
            f->mgOpzSta->oiStaVid = OpzSta::File;
            f->mgOpzSta->oiFileForm = OpzSta::Testo;
            f->mgOpzSta->osFileName = file;
        } else if (c.destinazione == OpzSta::Stampante) {
            f->mgOpzSta->oiStaVid = OpzSta::Stampante;
            f->mgOpzSta->osNomeStampante = QStringLiteral("Laser");
        }
        const int prima = pilota.Testi().size();
        bool anteprima = false;
        pilota.Premi("Ok", [&anteprima](QWidget *) {
            const FrmVStampa *v = FrmVStampa::IstanzaEsistente();
            anteprima = v && v->isVisible();
        });
        // A preview left open would hold the window until its user leaves it, as a user does here.
        QTimer utente;
        utente.setInterval(10);
        QObject::connect(&utente, &QTimer::timeout, [&] {
            FrmVStampa *v = FrmVStampa::IstanzaEsistente();
            if (v && v->isVisible() && pilota.InAttesa() == 0 && !pilota.InRisposta())
                v->ComEsci_Click();
        });
        utente.start();
        Premi(QString::fromLatin1(c.pulsante));
        utente.stop();
        EXPECT_EQ(pilota.Testi().mid(prima), QStringList{"Non ci sono dati nell'intervallo richiesto"});
        EXPECT_EQ(pilota.InAttesa(), 0);
        EXPECT_FALSE(anteprima);
        const FrmVStampa *v = FrmVStampa::IstanzaEsistente();
        EXPECT_FALSE(v && v->isVisible());
        EXPECT_FALSE(Stampato());
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_EQ(motore->chiamate, Inizio + Pulizia);
        delete f;
        ambiente.reset();
    }
}

// Another process's connection holds a write transaction on the company file when the cash-basis
// simulation would write the working twins: the window says that the company is in use, in the
// words of the opening and alone (no error number, no error line of the simulation), once.
TEST_F(FinestraSituazione, DittaInScritturaDaUnAltroTerminale)
{
    az->UltimoAggiornamento(2024, QDate(2024, 5, 31));
    az->Vendita(QDate(2024, 6, 1), "1");
    // A short busy time-out keeps the wait brief.
    az->Esegui("PRAGMA busy_timeout = 300");
    Apri(QDate(2024, 6, 1));
    const QString file = az->az.NomeAltroTerminale();
    std::unique_ptr<AltraScrittura> altro;
    // The other terminal begins its write as the simulation's first run begins.
    motore->durante = [&](const QString &chiamata) {
        if (chiamata.startsWith(QStringLiteral("AggiornaIvaCassa")) && !altro)
            altro = std::make_unique<AltraScrittura>(file);
    };
    pilota.Premi("Ok");
    Premi("ComStampa");
    ASSERT_TRUE(altro && altro->Attiva());
    altro.reset();
    EXPECT_EQ(pilota.Testi(), QStringList{DbConnessioni::MsgInUso(QFileInfo(file).absoluteFilePath())});
    EXPECT_FALSE(Stampato());
    EXPECT_EQ(az->Residui(), Vuote);
}

TEST_F(FinestraSituazione, PrimoGiornoDaAggiornareUnaCorsaFattureEUnGiorno)
{
    az->UltimoAggiornamento(2024, QDate(2024, 5, 31));
    az->Vendita(QDate(2024, 6, 1), "1");
    Apri(QDate(2024, 6, 1));
    ASSERT_EQ(Etichetta("LabDataCorrente"), QStringLiteral("01/06/2024"));
    Premi("ComStampa");
    EXPECT_EQ(motore->chiamate,
              Inizio +
                  QStringList({"CopiaTesApertiInApp(01/06/2024,aperti)",
                               "AggiornaIvaCassa(01/06/2024-01/06/2024,note 1,ult 31/05/2024)",
                               "AggiornaIvaCassa(01/06/2024-01/06/2024,note 0,ult 31/05/2024)",
                               "AzzeraStatoIvaSimul"}) +
                  Pulizia);
    // Every run is a simulation that adds, over every state of the day's entries.
    for (const IvaPerCassa::RichiestaIvaCassa &rq : motore->richieste) {
        EXPECT_EQ(rq.simula, 1);
        EXPECT_EQ(rq.titolo, QStringLiteral("Situazione iva per cassa"));
        EXPECT_EQ(rq.segno, QStringLiteral("+"));
        EXPECT_EQ(rq.tuttiStati, 0);
        EXPECT_TRUE(rq.numRegDa.isEmpty() && rq.numRegA.isEmpty());
    }
    EXPECT_TRUE(Stampato());
    EXPECT_EQ(az->Residui(), Vuote);
}

TEST_F(FinestraSituazione, QuindiciGiorniUnaCorsaFattureEQuindiciGiorni)
{
    az->UltimoAggiornamento(2024, QDate(2024, 5, 31));
    az->Vendita(QDate(2024, 6, 1), "1");
    Apri(QDate(2024, 6, 15));
    ASSERT_EQ(Etichetta("LabDataCorrente"), QStringLiteral("15/06/2024"));
    Premi("ComStampa");
    QStringList attese = Inizio;
    attese << "CopiaTesApertiInApp(15/06/2024,aperti)"
           << "AggiornaIvaCassa(01/06/2024-15/06/2024,note 1,ult 31/05/2024)";
    // Each day's run takes the day before as its last update.
    QString ultimo = QStringLiteral("31/05/2024");
    for (int g = 1; g <= 15; ++g) {
        const QString giorno = QDate(2024, 6, g).toString("dd/MM/yyyy");
        attese << QStringLiteral("AggiornaIvaCassa(%1-%1,note 0,ult %2)").arg(giorno, ultimo);
        ultimo = giorno;
    }
    attese << "AzzeraStatoIvaSimul";
    EXPECT_EQ(motore->chiamate, attese + Pulizia);
    EXPECT_TRUE(Stampato());
    EXPECT_EQ(az->Residui(), Vuote);
    EXPECT_FALSE(f->findChild<QWidget *>("picElab")->isVisible());
}

// The errors of every day in one message, each line once: an invoice that every later day meets again
// (each day's expiry pass on a header it cannot read) was named once a day, six times in six days.
TEST_F(FinestraSituazione, ErroriInDueGiorniUnSoloMessaggioNienteStampaTabelleVuote)
{
    az->UltimoAggiornamento(2024, QDate(2024, 5, 31));
    az->Vendita(QDate(2024, 6, 1), "1");
    Apri(QDate(2024, 6, 15));
    motore->errori[{QStringLiteral("03/06/2024"), 0}] = QStringLiteral("\r\nIncasso 2024/7 senza fattura");
    motore->errori[{QStringLiteral("07/06/2024"), 0}] = QStringLiteral("\r\nPagamento 2024/9 senza fattura");
    const QString scaduta = QStringLiteral(" Impossibile aggiornare la scadenza a un anno della fattura V 1");
    for (int giorno = 10; giorno <= 15; ++giorno)
        motore->errori[{QStringLiteral("%1/06/2024").arg(giorno), 0}] =
            QStringLiteral("\r\n") + scaduta +
            (giorno == 12 ? QStringLiteral("\r\nIncasso 2024/7 senza fattura") : QString());
    // A day that answers only blanks went well.
    motore->errori[{QStringLiteral("05/06/2024"), 0}] = QStringLiteral("  ");
    pilota.Premi("Ok");
    Premi("ComStampa");
    ASSERT_EQ(pilota.Testi().size(), 1);
    EXPECT_EQ(pilota.Testi().first(),
              QStringLiteral("\r\nIncasso 2024/7 senza fattura\r\nPagamento 2024/9 senza fattura\r\n") +
                  scaduta);
    EXPECT_EQ(pilota.Titoli().first(), QStringLiteral("Stampa situazione fatture iva per cassa"));
    // Every day of the span was still simulated.
    EXPECT_EQ(motore->chiamate.filter("note 0").size(), 15);
    EXPECT_FALSE(Stampato());
    EXPECT_EQ(az->Residui(), Vuote);
    EXPECT_FALSE(f->InLavoro());
}

TEST_F(FinestraSituazione, ErroreDellaCorsaFattureNessunGiornoNienteStampa)
{
    az->UltimoAggiornamento(2024, QDate(2024, 5, 31));
    az->Vendita(QDate(2024, 6, 1), "1");
    Apri(QDate(2024, 6, 15));
    motore->errori[{QStringLiteral("01/06/2024"), 1}] =
        QStringLiteral("Manca la causale per giroconto IVA nelle causali comuni");
    pilota.Premi("Ok");
    Premi("ComStampa");
    EXPECT_EQ(pilota.Testi(), QStringList{"Manca la causale per giroconto IVA nelle causali comuni"});
    EXPECT_TRUE(motore->chiamate.filter("note 0").isEmpty());
    EXPECT_FALSE(Stampato());
    EXPECT_EQ(az->Residui(), Vuote);
}

TEST_F(FinestraSituazione, BloccataDuranteLaSimulazione)
{
    az->UltimoAggiornamento(2024, QDate(2024, 5, 31));
    az->Vendita(QDate(2024, 6, 1), "1");
    Apri(QDate(2024, 6, 5));
    bool provato = false;
    BloccoLibro::Stato bloccoDurante = BloccoLibro::Stato::Libero;
    motore->durante = [&](const QString &chiamata) {
        if (provato || !chiamata.startsWith("AggiornaIvaCassa(03/06/2024"))
            return;
        provato = true;
        bloccoDurante = BloccoLibro::Sonda(az->az.dbc, az->az.conn, AggioIva::ChiaveBloccoGemelle());
        const int prima = motore->chiamate.size();
        f->ComStampa_Click();
        EXPECT_EQ(motore->chiamate.size(), prima);
        pilota.Premi("Ok");
        EXPECT_FALSE(f->close());
        EXPECT_FALSE(f->findChild<QPushButton *>("ComChiudi")->isEnabled());
    };
    Premi("ComStampa");
    EXPECT_TRUE(provato);
    // Another simulation of this terminal or another would have found the twins locked.
    EXPECT_EQ(bloccoDurante, BloccoLibro::Stato::Occupato);
    EXPECT_EQ(pilota.Testi(), QStringList{"Stampa ancora attiva, non è possibbile uscire dal programma"});
    EXPECT_TRUE(Stampato());
    EXPECT_TRUE(f->findChild<QPushButton *>("ComChiudi")->isEnabled());
    EXPECT_EQ(BloccoLibro::Sonda(az->az.dbc, az->az.conn, AggioIva::ChiaveBloccoGemelle()),
              BloccoLibro::Stato::Libero);
}

TEST_F(FinestraSituazione, LaPuliziaCorreUnaVoltaAncheSeFallisce)
{
    az->FatturaNelRegistro();
    Apri(QDate(2024, 6, 15));
    motore->svuotaFallisce = 2;
    Premi("ComStampa");
    EXPECT_EQ(motore->chiamate, Inizio + Pulizia);
    EXPECT_TRUE(pilota.Testi().isEmpty());
    EXPECT_TRUE(Stampato());
}

// ---- another simulation ---------------------------------------------------------------------

const QString DomandaCorsaMorta = QStringLiteral(
    "Un'elaborazione precedente è stata interrotta e ha lasciato i suoi dati di lavoro: confermi la loro "
    "cancellazione e il proseguimento della nuova elaborazione ?");

// A simulation that died left a header in the twins: with their lock free, the window knows that no
// run is in progress and says that an earlier one was interrupted, before it empties them.
TEST_F(FinestraSituazione, TabelleDiLavoroPieneConBloccoLibero)
{
    az->FatturaNelRegistro();
    az->Testata(1000000001, "9", QDate(2024, 3, 1), E("122.00"), {{"22", E("100.00"), E("22.00")}}, "N",
                true);
    Apri(QDate(2024, 6, 15));
    pilota.Premi("No");
    pilota.Premi("Ok");
    Premi("ComStampa");
    EXPECT_EQ(pilota.Testi(), QStringList({DomandaCorsaMorta, "Elaborazione interrotta"}));
    EXPECT_EQ(pilota.Titoli().last(), QStringLiteral("Stampa situazione fatture iva per cassa"));
    EXPECT_EQ(motore->chiamate, QStringList({"EsisteMovPnCassaTesApp", "EsisteIvaProgApp"}));
    EXPECT_EQ(az->Conta("MovPnCassaTesApp"), 1);

    pilota.Premi("Si");
    Premi("ComStampa");
    EXPECT_TRUE(Stampato());
    EXPECT_EQ(az->Residui(), Vuote);
}

// A count of the twins that failed may hide a live run: the question is the one of a run in progress.
TEST_F(FinestraSituazione, UnaProvaDiOccupazioneFallitaValeComeOccupata)
{
    az->FatturaNelRegistro();
    Apri(QDate(2024, 6, 15));
    motore->erroreEsiste = QStringLiteral(
        "Errore durante la ricerca dei dati nel file di appoggio: errore 3008 tabella bloccata");
    pilota.Premi("Ok");
    pilota.Premi("No");
    pilota.Premi("Ok");
    Premi("ComStampa");
    EXPECT_EQ(
        pilota.Testi(),
        QStringList({"Errore durante la ricerca dei dati nel file di appoggio: errore 3008 tabella bloccata",
                     "C'è un'altra elaborazione in corso: confermi sua interruzione e proseguimento nuova "
                     "elaborazione ?",
                     "Elaborazione interrotta"}));
    EXPECT_EQ(motore->chiamate, QStringList({"EsisteMovPnCassaTesApp", "EsisteIvaProgApp"}));
    EXPECT_FALSE(Stampato());
}

TEST_F(FinestraSituazione, ConLeGemelleBloccateRifiuta)
{
    az->Testata(1000000001, "9", QDate(2024, 3, 1), E("122.00"), {{"22", E("100.00"), E("22.00")}}, "N",
                true);
    Apri(QDate(2024, 6, 15));
    // A trial settlement running on terminal T9 holds the twins.
    BloccoLibro liquidazione(az->az.dbc, az->az.conn, AggioIva::ChiaveBloccoGemelle(), QStringLiteral("T9"));
    ASSERT_TRUE(liquidazione.Preso());
    pilota.Premi("Ok");
    Premi("ComStampa");
    EXPECT_EQ(
        pilota.Testi(),
        QStringList{
            "C'è un'altra elaborazione in corso sul terminale \"T9\": riprovare quando sarà terminata"});
    EXPECT_TRUE(motore->chiamate.isEmpty());
    EXPECT_EQ(az->Conta("MovPnCassaTesApp"), 1);
    EXPECT_FALSE(Stampato());
}

// The situation's simulation reads the progressives: while another terminal's real VAT update (a
// process of its own) holds its lock, its first line added, the window refuses, naming that
// terminal, and touches nothing; once the update has ended, the situation runs. On SQLite and on
// PostgreSQL.
class SituazioneEAggiornamento : public SuMotore<bool, FinestraSituazione>
{
protected:
    void PreparaCaso() override { az = std::make_unique<AziendaSituazione>(GetParam()); }
};

TEST_P(SituazioneEAggiornamento, RifiutataDuranteUnAggiornamentoReale)
{
    az->UltimoAggiornamento(2024, QDate(2024, 5, 31));
    az->Vendita(QDate(2024, 6, 3), "1");
    // An ordinary sale of July: the other terminal's update adds it.
    AziendaCassa::Documento ordinaria;
    ordinaria.data = QDate(2024, 7, 10);
    ordinaria.numDoc = "2";
    ordinaria.conto = az->cliente;
    ordinaria.ivaPerCassa = "N";
    ordinaria.righe = {{"22", E("100.00"), E("22.00")}};
    az->Registra(ordinaria);
    Apri(QDate(2024, 6, 15));

    QProcess t2;
    t2.start(QStringLiteral(SF_FIGLIO_AGGIORNAMENTO),
             {az->az.NomeAltroTerminale(), QStringLiteral("T2"), QStringLiteral("01/07/2024"),
              QStringLiteral("31/07/2024")});
    ASSERT_TRUE(t2.waitForStarted(kAttesaMassimaMs));
    ASSERT_EQ(RigaDelFiglio(t2), QStringLiteral("pronto")) << t2.readAllStandardError().toStdString();

    const auto prima = az->az.Fotografia();
    pilota.Premi("Ok");
    Premi("ComStampa");
    EXPECT_EQ(pilota.Testi(),
              QStringList{
                  "C'è un aggiornamento IVA in corso sul terminale \"T2\": riprovare quando sarà terminato"});
    EXPECT_TRUE(motore->chiamate.isEmpty());
    EXPECT_FALSE(Stampato());
    EXPECT_EQ(az->az.Fotografia(), prima);

    t2.write("vai\n");
    t2.waitForBytesWritten(kAttesaMassimaMs);
    EXPECT_EQ(RigaDelFiglio(t2), QStringLiteral("fatto"));
    ASSERT_TRUE(t2.waitForFinished(kAttesaMassimaMs));
    Premi("ComStampa");
    EXPECT_TRUE(Stampato());
    EXPECT_EQ(az->Residui(), Vuote);
}

INSTANTIATE_TEST_SUITE_P(Backend, SituazioneEAggiornamento, ::testing::Bool(), NomeDelMotore());

// Another terminal's situation (a process of its own) killed inside its day loop leaves its twins
// and the marks "T" of what it counted: the invoices of its span, the collections of its first days.
// The next situation proposes the first day still to update, 10/01, not the first one the dead run
// had not counted; told that an earlier run was interrupted and asked to remove its rows, it goes on,
// clears the marks
// under its lock, simulates from 10/01 and prints what the undisturbed company prints, leaving
// nothing behind. On SQLite and on PostgreSQL.
TEST_P(SituazioneEAggiornamento, SituazioneUccisaNeiGiorniNonSpostaIlPrimoGiorno)
{
    const AziendaCassa::Documento v1 = az->Vendita(QDate(2024, 1, 10), "1");
    const AziendaCassa::Documento v2 = az->Vendita(QDate(2024, 1, 15), "2");
    // Both still partly open at the end of March.
    az->Incasso(QDate(2024, 1, 20), v1, E("40.00"));
    az->Incasso(QDate(2024, 2, 26), v2, E("61.00"));
    az->Incasso(QDate(2024, 3, 5), v1, E("40.00"));
    const QDate lavoro(2024, 3, 31);

    // The undisturbed company.
    Apri(lavoro);
    ASSERT_EQ(Etichetta("LabDataPriNonAgg"), QStringLiteral("10/01/2024"));
    Premi("ComStampa");
    ASSERT_TRUE(pilota.Testi().isEmpty()) << pilota.Testi().join(u'|').toStdString();
    ASSERT_TRUE(Stampato());
    const QStringList indisturbata = ambiente->LeggiTesto();
    ASSERT_EQ(az->Residui(), Vuote);
    delete f;
    ambiente.reset();

    QProcess t2;
    QStringList argomenti = {az->az.NomeAltroTerminale(), QStringLiteral("T2"), QStringLiteral("31/03/2024"),
                             QStringLiteral("01/02/2024"), QStringLiteral("01")};
    for (auto it = az->parametri.cbegin(); it != az->parametri.cend(); ++it)
        argomenti << it.key() + u'=' + it.value();
    t2.start(QStringLiteral(SF_FIGLIO_SITUAZIONE), argomenti);
    ASSERT_TRUE(t2.waitForStarted(kAttesaMassimaMs));
    ASSERT_EQ(RigaDelFiglio(t2), QStringLiteral("pronto")) << t2.readAllStandardError().toStdString();
    // Both invoices and the collection of 20/01 counted.
    const int marcate = az->Conta("MovPnTes WHERE StatoIva = 'T'");
    EXPECT_EQ(marcate, 3);
    t2.kill();
    ASSERT_TRUE(t2.waitForFinished(kAttesaMassimaMs));
    // A server drops the dead terminal's session, and its locks, a moment later.
    ASSERT_TRUE(Attendi([&] {
        return BloccoLibro::Sonda(az->az.dbc, az->az.conn, AggioIva::ChiaveBloccoGemelle()) ==
               BloccoLibro::Stato::Libero;
    }));
    EXPECT_EQ(az->Conta("MovPnTes WHERE StatoIva = 'T'"), marcate);
    EXPECT_NE(az->Conta("MovPnCassaTesApp"), 0);

    Apri(lavoro);
    EXPECT_EQ(Etichetta("LabDataPriNonAgg"), QStringLiteral("10/01/2024"));
    pilota.Premi("Si");
    Premi("ComStampa");
    EXPECT_EQ(pilota.Testi(), QStringList{DomandaCorsaMorta});
    EXPECT_EQ(motore->chiamate.filter("note 0").first(),
              QStringLiteral("AggiornaIvaCassa(10/01/2024-10/01/2024,note 0,ult )"));
    ASSERT_TRUE(Stampato());
    EXPECT_EQ(ambiente->LeggiTesto(), indisturbata);
    EXPECT_EQ(az->Residui(), Vuote);
}

// ---- refusals -------------------------------------------------------------------------------

TEST_F(FinestraSituazione, RifiutiPrimaDiToccareLeTabelle)
{
    az->UltimoAggiornamento(2024, QDate(2024, 5, 31));
    az->Vendita(QDate(2024, 6, 1), "1");
    Apri(QDate(2024, 6, 15));

    Spunta("CheAcquisti")->setChecked(false);
    Spunta("CheVendite")->setChecked(false);
    pilota.Premi("Ok");
    Premi("ComStampa");
    Spunta("CheVendite")->setChecked(true);

    Scegli("OptSituazioneA(0)");
    f->Txt(10)->setText("2025");
    pilota.Premi("Ok");
    Premi("ComStampa");
    f->Txt(10)->clear();
    pilota.Premi("Ok");
    Premi("ComStampa");

    f->Txt(30)->setText("31/02/2025");
    f->txt_LostFocus(30);
    pilota.Premi("Ok");
    Premi("ComStampa");
    EXPECT_EQ(pilota.Testi(),
              QStringList({"Selezionare Acquisti e/o Vendite",
                           "L'anno non può essere successivo all'anno della prima registrazione "
                           "non aggiornata",
                           "Inserire un anno valido", "Ci sono dati non validi"}));
    EXPECT_TRUE(motore->chiamate.isEmpty());
    EXPECT_FALSE(Stampato());
}

TEST_F(FinestraSituazione, IvaPerCassaNonAttivaChiudeLaFinestra)
{
    pilota.Premi("Ok");
    Apri(QDate(2024, 6, 15), {{"CoGe.IvaCassaAttiva", "n"}});
    EXPECT_EQ(f->oiLoadOk(), 1);
    EXPECT_EQ(pilota.Testi(), QStringList{"Iva per cassa NON attiva: funzione non utilizzabile"});
    EXPECT_TRUE(Attendi([this] { return f.isNull(); }));
}

// ---- the real engine ------------------------------------------------------------------------

// The customer of an invoice deleted from the chart (or given another code): the invoice would be left
// out of the sales with no word. The print names it (its simulation of the invoice, which looks the
// customer up), prints nothing, and the run leaves everything as it was.
TEST_F(FinestraSituazione, ClienteMancanteNominatoNienteStampa)
{
    for (const char *danno : {"DELETE FROM PianoConti WHERE Conto = '0011'",
                              "UPDATE PianoConti SET Conto = '9011' WHERE Conto = '0011'"}) {
        SCOPED_TRACE(danno);
        az = std::make_unique<AziendaSituazione>();
        az->UltimoAggiornamento(2024, QDate(2024, 5, 31));
        const AziendaCassa::Documento v1 = az->Vendita(QDate(2024, 6, 3), "1");
        az->Incasso(QDate(2024, 6, 10), v1, E("61.00"));
        az->Esegui(QString::fromLatin1(danno));
        const auto prima = az->az.Fotografia();
        Apri(QDate(2024, 6, 15));
        pilota.Premi("Ok");
        Premi("ComStampa");
        EXPECT_TRUE(Attendi([this] { return pilota.InAttesa() == 0; }));
        const QString detto = pilota.Testi().join(u'\n');
        EXPECT_TRUE(detto.contains("Documento V 1 03/06/2024 non elaborato: Reg.Nr. 1 Anno 2024: il conto"
                                   " 20-01-0011 di tipo '3' non è nel piano dei conti"))
            << detto.toStdString();
        EXPECT_FALSE(Stampato());
        EXPECT_EQ(az->Residui(), Vuote);
        EXPECT_EQ(az->az.Fotografia(), prima);
        delete f;
        ambiente.reset();
    }
}

TEST_F(FinestraSituazione, MotoreVeroSimulaStampaELasciaTuttoComEra)
{
    az->UltimoAggiornamento(2024, QDate(2024, 5, 31));
    const AziendaCassa::Documento v1 = az->Vendita(QDate(2024, 6, 3), "1");
    az->Incasso(QDate(2024, 6, 10), v1, E("61.00"));
    const auto prima = az->az.Fotografia();
    Apri(QDate(2024, 6, 15));
    Premi("ComStampa");
    const QString stampa = ambiente->LeggiTesto().join(u'\n');
    // The invoice the simulation registered, half collected on 10/06 (50,00 + 11,00).
    EXPECT_TRUE(
        stampa.contains(QRegularExpression("V/1 03/06/2024 2024 +1 Gamma Arredi S.r.l.\\(20-01-0011\\) "
                                           "+100,00 +22,00 +122,00 +50,00 +11,00 +0,00 "
                                           "+0,00 Parz")))
        << stampa.toStdString();
    EXPECT_TRUE(stampa.contains("situazione al 15/06/2024"));
    EXPECT_EQ(az->Residui(), Vuote);
    EXPECT_EQ(az->az.Fotografia(), prima);
}

TEST_F(FinestraSituazione, FineAnnoSimulaDicembre)
{
    az->UltimoAggiornamento(2024, QDate(2024, 11, 30));
    const AziendaCassa::Documento v1 = az->Vendita(QDate(2024, 12, 2), "1");
    az->Incasso(QDate(2025, 1, 8), v1, E("122.00"));
    Apri(QDate(2025, 1, 10));
    ASSERT_EQ(Etichetta("LabDataCorrente"), QStringLiteral("30/11/2024"));
    // The current situation stops before the first pending day: nothing to simulate.
    pilota.Premi("Ok");
    Premi("ComStampa");
    EXPECT_EQ(motore->chiamate, Inizio + Pulizia);
    EXPECT_EQ(pilota.Testi(), QStringList{"Non ci sono dati nell'intervallo richiesto"});

    motore->chiamate.clear();
    Scegli("OptSituazioneA(0)");
    ASSERT_EQ(f->Txt(10)->text(), QStringLiteral("2024"));
    Premi("ComStampa");
    // From the first pending day, the invoice's, to the end of the year.
    EXPECT_EQ(motore->chiamate.filter("note 0").size(), 30);
    EXPECT_TRUE(motore->chiamate.contains("AggiornaIvaCassa(02/12/2024-31/12/2024,note 1,ult 30/11/2024)"))
        << motore->chiamate.join(u'\n').toStdString();
    const QString stampa = ambiente->LeggiTesto().join(u'\n');
    // Collected only in 2025: at the end of 2024 all of its VAT is still to be collected.
    EXPECT_TRUE(stampa.contains(QRegularExpression(
        "V/1 02/12/2024 2024 +1 Gamma Arredi S.r.l.\\(20-01-0011\\) +100,00 +22,00 +122,00 +100,00 +22,00")))
        << stampa.toStdString();
    EXPECT_EQ(az->Residui(), Vuote);
}

TEST(FinestraSituazioneDemo, MotoreVeroSullAziendaDemoStampaELasciaLeGemelleVuote)
{
    QTemporaryDir dir;
    OpzioniDemo opz;
    opz.registrazioni = 400;
    QString errore;
    ASSERT_TRUE(GeneraDemo::CreaFileSqlite(dir.filePath("demo.sqlite"), opz, &errore))
        << errore.toStdString();
    DbConnessioni db;
    const QString conn = db.ApriConnessione(dir.filePath("demo.sqlite"));
    ASSERT_FALSE(conn.isEmpty());
    QMap<QString, QString> parametri;
    for (const auto &[chiave, valore] : ParametriDemo::Elenco(opz))
        parametri.insert(chiave, valore);
    auto conta = [&](const QString &sql) {
        DbRecordset rs;
        const QString h = rs.Apri(db, conn, sql);
        const int n = h.isEmpty() ? -1 : rs.Campo(h, QStringLiteral("n")).toLong();
        rs.Chiudi(h);
        return n;
    };
    const QString reali =
        QStringLiteral("SELECT (SELECT COUNT(*) FROM MovPnCassaTes) + (SELECT COUNT(*) FROM IvaProg) +"
                       " (SELECT COUNT(*) FROM MovPnTes WHERE StatoIva IS NOT NULL) AS n");
    const QString gemelle = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM IvaProgApp) + (SELECT COUNT(*) FROM IvaProgPeriodApp) +"
        " (SELECT COUNT(*) FROM MovPnCassaTesApp) + (SELECT COUNT(*) FROM MovPnCassaDetApp) +"
        " (SELECT COUNT(*) FROM MovPnCassaIncassiApp) + (SELECT COUNT(*) FROM MovPnCassaIncDetApp) AS n");
    ASSERT_EQ(conta(reali), 0);

    AmbienteSituazione ambiente(db, conn, QDate(2024, 12, 31), parametri);
    PilotaModali pilota;
    QPointer<frmStaIvaCassa> f = RegistraStaIvaCassa::Crea();
    auto registrato = std::make_unique<MotoreRegistrato>(ambiente.Contesto());
    MotoreRegistrato *motore = registrato.get();
    f->ImpostaMotore(std::move(registrato));
    f->setOsKeySec(QStringLiteral("IvaCassa"));
    f->Form_Load();
    ASSERT_EQ(f->oiLoadOk(), 1);
    ambiente.TestoFisso(*f->mgOpzSta);
    f->show();
    // Nothing of the demo is updated: the situation at 31/12/2024 simulates the whole year.
    EXPECT_EQ(f->findChild<QLabel *>("LabDataCorrente")->text(), QStringLiteral("31/12/2024"));
    const QString primo = f->findChild<QLabel *>("LabDataPriNonAgg")->text();
    ASSERT_FALSE(primo.isEmpty());
    // The demo's cash-basis invoices belong to activity 02, consulting and travel services.
    EXPECT_EQ(f->Txt(20)->text(), QStringLiteral("01"));
    f->Txt(20)->setText(QStringLiteral("02"));
    f->findChild<QPushButton *>("ComStampa")->click();
    EXPECT_TRUE(pilota.Testi().isEmpty()) << pilota.Testi().join(u'\n').toStdString();
    EXPECT_EQ(motore->chiamate.filter("note 0").size(),
              QDate::fromString(primo, "dd/MM/yyyy").daysTo(QDate(2024, 12, 31)) + 1);
    const QString stampa = ambiente.LeggiTesto().join(u'\n');
    EXPECT_TRUE(stampa.contains("situazione al 31/12/2024; Attività: 02")) << stampa.left(2000).toStdString();
    EXPECT_TRUE(stampa.contains("TOTALI ACQUISTI")) << stampa.left(2000).toStdString();
    EXPECT_TRUE(stampa.contains("TOTALI VENDITE"));
    EXPECT_EQ(conta(gemelle), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) AS n FROM MovPnTes WHERE StatoIva = 'T'"), 0);
    EXPECT_EQ(conta(reali), 0);
    delete f;
}

// ---- the window -----------------------------------------------------------------------------

TEST_F(FinestraSituazione, AiutoOpzioniScalaEFotografia)
{
    QStringList aperte;
    modHTMLHelp::ImpostaApritore([&aperte](const QUrl &url) {
        aperte << url.fileName();
        return true;
    });
    modHTMLHelp::ImpostaFileHelp(qEnvironmentVariable("SF_SOURCE_DIR") + QStringLiteral("/help/aiuto.map"));
    gdRisVid = 1.25;
    az->UltimoAggiornamento(2024, QDate(2024, 5, 31));
    az->Vendita(QDate(2024, 6, 1), "1");
    Apri(QDate(2024, 6, 15), {{"CoGe.MultiAttivita", "S"}});
    EXPECT_EQ(f->property("HelpContextID").toInt(), 44028);
    EXPECT_DOUBLE_EQ(f->property("odRisVidVal").toDouble(), 1.25);
    EXPECT_EQ(f->mgOpzSta->osChiaveSta, QStringLiteral("StampeFiscaliIvaCassa"));
    EXPECT_TRUE(f->windowTitle().startsWith(QStringLiteral("Stampa situazione fatture iva per cassa")));
    EXPECT_TRUE(f->Txt(20)->isEnabled());
    EXPECT_TRUE(f->findChild<QRadioButton *>("OptSituazioneA(1)")->isChecked());
    EXPECT_TRUE(f->findChild<QRadioButton *>("OptOrdinamento(1)")->isChecked());
    EXPECT_FALSE(f->findChild<QRadioButton *>("OptOrdinamento(2)")->isVisible());
    EXPECT_FALSE(PilotaModali::Fotografa(f, QStringLiteral("frmStaIvaCassa")).isEmpty());

    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f, kAttesaMassimaMs));
    QTest::keyClick(f->focusWidget() ? f->focusWidget() : f.data(), Qt::Key_F1);
    EXPECT_EQ(aperte, QStringList{QStringLiteral("situazione-iva-cassa.html")});
    modHTMLHelp::ImpostaFileHelp(QString());
}

TEST_F(FinestraSituazione, AttivitaDallaRicercaEDecodificata)
{
    Apri(QDate(2024, 6, 15), {{"CoGe.MultiAttivita", "S"}});
    bool scelta = false;
    QTimer utente;
    utente.setInterval(10);
    QObject::connect(&utente, &QTimer::timeout, [&] {
        frmAiuto *ricerca = ambiente->Aiuto()->FormAiuto();
        if (scelta || !ricerca->InAttesa())
            return;
        scelta = true;
        QAbstractItemModel *righe = ricerca->GrdAiuto()->model();
        for (int r = 0; r < righe->rowCount(); ++r)
            if (righe->index(r, 0).data().toString() == u"02")
                ricerca->GrdAiuto()->setCurrentIndex(righe->index(r, 0));
        ricerca->ButtonComando(QStringLiteral("Ok"));
    });
    utente.start();
    Premi("ComHlp(20)");
    EXPECT_TRUE(scelta);
    EXPECT_EQ(f->Txt(20)->text(), QStringLiteral("02"));
    EXPECT_EQ(Etichetta("Lab(20)"), QStringLiteral("Attività 02"));
    f->Txt(20)->setText(QStringLiteral("01"));
    f->txt_LostFocus(20);
    EXPECT_EQ(Etichetta("Lab(20)"), QStringLiteral("Attività 01"));
}

TEST_F(FinestraSituazione, ChiusuraRifiutataFinchéLAnteprimaÈAperta)
{
    az->FatturaNelRegistro();
    Apri(QDate(2024, 6, 15));
    // The print over, its preview open: the window, still waiting on the preview, refuses to close.
    bool inLavoro = false;
    OsservaAnteprima utente([&](FrmVStampa *) {
        inLavoro = f->InLavoro();
        pilota.Premi("Ok");
        EXPECT_FALSE(f->close());
    });
    Premi("cmdStaVid");
    EXPECT_TRUE(utente.Lasciata());
    EXPECT_TRUE(inLavoro);
    EXPECT_TRUE(f->mbFattoVis);
    EXPECT_EQ(pilota.Testi(), QStringList{"Stampa ancora attiva, non è possibbile uscire dal programma"});
    // The destination is back to the fixed-length text once the preview is closed.
    EXPECT_EQ(f->mgOpzSta->oiStaVid, OpzSta::TestoFisso);
    EXPECT_TRUE(f->close());
    EXPECT_TRUE(Attendi([this] { return f.isNull() && !FrmVStampa::IstanzaEsistente(); }));
}

} // namespace
