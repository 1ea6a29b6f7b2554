// The settlement run through the real window over the demo company: a trial with the cash-basis
// simulation on the working twins, a definitive run that closes the period and moves the
// register's pages, the checks of the request and of the period sequence, every way a run stops,
// and the locks that keep two runs apart.
#include "AggioIva.h"
#include "AggiornamentoIvaDemo.h"
#include "AltraScrittura.h"
#include "BloccoGemelle.h"
#include "BloccoLibro.h"
#include "DbConnessioni.h"
#include "EsecuzioneProva.h"
#include "Forms.h"
#include "FrmVStampa.h"
#include "Globali.h"
#include "IvaPerCassa.h"
#include "OpzioniDemo.h"
#include "OsservaAnteprima.h"
#include "StChiuIvaSta.h"
#include "SuDueMotori.h"
#include "UtilComuni.h"
#include "frmChiuIvaAltDat.h"
#include "mainStLumbraChiusura.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <tuple>

using namespace FinestraChiuIvaProva;
using namespace EsecuzioneProva;

namespace
{

class EsecuzioneChiuIva : public ::testing::Test
{
protected:
    EsecuzioneChiuIva() = default;
    // The demo on the given backend; PostgreSQL without a server falls back to SQLite, and the
    // test skips itself.
    explicit EsecuzioneChiuIva(AziendaChiuIva::Motore motore, int registrazioni = 120)
        : az(motore == AziendaChiuIva::Motore::PostgreSQL && PostgresDisponibile()
                 ? motore
                 : AziendaChiuIva::Motore::SQLite,
             QString(), registrazioni)
    {
    }
    void TearDown() override
    {
        delete f;
        // Nothing of a run may outlive its window.
        EXPECT_TRUE(BlocchiLiberi(az));
    }

    void Apri() { f = ApriFinestra(az, pilota); }
    QLineEdit *T(int indice) { return f->Txt(indice); }
    QRadioButton *Opt(const QString &gruppo, int indice)
    {
        return f->findChild<QRadioButton *>(QStringLiteral("%1(%2)").arg(gruppo).arg(indice));
    }
    void Elab(int indice) { Opt(QStringLiteral("OptTipoElab"), indice)->click(); }
    // January VAT-updated, the window opened on a definitive run, the company file waited for briefly
    // when another terminal writes it: what the company holds before the run.
    QString GennaioDefinitivoBreveAttesa()
    {
        SenzaIvaPerCassa(az);
        EXPECT_EQ(AggiornaIvaReale(az, QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024")),
                  QString());
        az.Esegui(QStringLiteral("PRAGMA busy_timeout = 300"));
        Apri();
        const QString righe = Firma(az);
        Elab(1);
        return righe;
    }
    // "&Stampa" pressed: the messages are answered in order, until the other-data window of the
    // run is open or the run has stopped.
    void Stampa(const QStringList &risposte)
    {
        for (const QString &r : risposte)
            pilota.Premi(r);
        Premi(f, QStringLiteral("ComStampa"));
        EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0 && !f->InElaborazione(); }))
            << pilota.Testi().join(u'|').toStdString();
    }
    // The other data confirmed (or cancelled); the run ends with the print and the storing.
    void FineAltriDati(bool conferma)
    {
        QPointer<frmChiuIvaAltDat> a = f->ogChiuIvaAltDat;
        ASSERT_FALSE(a.isNull());
        Premi(a, conferma ? QStringLiteral("ComConfermi") : QStringLiteral("ComAnnulla"));
        ASSERT_TRUE(Attendi([&] { return a.isNull() && f->oiInDett == -1; }))
            << pilota.Testi().join(u'|').toStdString();
    }
    QString UltimoTesto() const { return pilota.Testi().value(pilota.Testi().size() - 1); }
    // The open window's definitive run of February of "01", nothing held back: stored, its period
    // the last settled.
    void FebbraioDefinitivo()
    {
        ASSERT_EQ(T(30)->text(), QStringLiteral("2"));
        ASSERT_FALSE(f->findChild<QGroupBox *>(QStringLiteral("FraSimulo"))->isVisibleTo(f))
            << T(40)->text().toStdString();
        Elab(1);
        Stampa({QStringLiteral("Ok")});
        ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
        FineAltriDati(true);
        EXPECT_EQ(
            az.Valore(QStringLiteral(
                          "SELECT UltPerElab AS v FROM IvaRiep WHERE Anno = 2024 AND DitAttivita = '01'"))
                .toString()
                .toInt(),
            2);
    }

    // The habitual exporter's plafond of 2024 lowered to 1.539,23 and the trial of the period run, its
    // last message answered: the print's plafond lines.
    QStringList ProvaConPlafondRidotto(const QString &periodo)
    {
        az.Esegui(QStringLiteral("UPDATE Plafond SET Plafond = 1539.23 WHERE Anno = 2024"
                                 " AND DitAttivita = '01' AND Periodo = 0"));
        Apri();
        Digita(f, T(30), periodo);
        Stampa({QStringLiteral("Ok")});
        EXPECT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
        pilota.Premi(QStringLiteral("Ok"));
        FineAltriDati(true);
        return RigheStampate({QStringLiteral("Plafond "), QStringLiteral("Residuo plafond")});
    }
    // The lines of the settlement last printed (fixed-length output, Windows-1252) that begin with one
    // of the texts, their blanks collapsed.
    QStringList RigheStampate(const QStringList &inizi)
    {
        return FinestraChiuIvaProva::RigheStampate(az.cartella.filePath(QStringLiteral("chiusura.txt")),
                                                   inizi);
    }

public:
    AziendaChiuIva az;
    PilotaModali pilota;
    QPointer<frmChiuIva> f;
};

// The VAT due stored for March by activity "01".
Valuta IvaDebitoMarzo(AziendaChiuIva &az)
{
    return UtilComuni::AValuta(
        az.Valore(QStringLiteral("SELECT IvaDebPeriodo AS v FROM IvaDichPeriod"
                                 " WHERE Anno = 2024 AND DitAttivita = '01' AND Periodo = 3")));
}

// The sale of 15 March of 2.500,00 + 250,00 of VAT at 10 % under the protocol prefix "VX" (its book,
// of activity "01", when libro): its number.
const QString LibroVX = QStringLiteral("INSERT INTO LibriIva (Anno, TipoReg, Pref, Attivita, Intestazione)"
                                       " VALUES (2024, 'V', 'VX', '01', 'Registro vendite VX')");
qint32 VenditaVX(AziendaChiuIva &az, bool libro)
{
    if (libro)
        az.Esegui(LibroVX);
    const qint32 vendita = UtilComuni::ALong(
        az.Valore(QStringLiteral("SELECT MAX(NumReg) + 1 AS v FROM MovPnTes WHERE Anno = 2024")));
    az.Esegui(
        QStringLiteral("INSERT INTO MovPnTes (Anno, NumReg, DataReg, Causale, PreDoc, NumDoc, DataDoc,"
                       " PreProt, NumProt, DataProt, IvaPerCassa) VALUES (2024, ?, ?, 'FV', '', '900', ?,"
                       " 'VX', 1, ?, 'N')"),
        {Variant(vendita), Variant(QDate(2024, 3, 15)), Variant(QDate(2024, 3, 15)),
         Variant(QDate(2024, 3, 15))});
    az.Esegui(QStringLiteral("INSERT INTO MovPnIva (Anno, NumReg, RigaIva, Iva, Imponibile, Imposta)"
                             " VALUES (2024, ?, 1, '10', 2500, 250)"),
              {Variant(vendita)});
    return vendita;
}

// The stop of a definitive run on the registrations of its period it would not count.
QString NonEseguita(const QString &elenco)
{
    return QStringLiteral(
               "Chiusura IVA non eseguita: queste registrazioni del periodo non entrerebbero, o non"
               " per intero, nella chiusura:\r\n") +
           elenco +
           QStringLiteral("\r\nCorreggerle e ripetere la chiusura (di una registrazione già aggiornata che"
                          " cambia registro, periodo o codici IVA va prima tolto l'aggiornamento IVA).");
}

// What a summary closing of the travel activity says while the "Art. 74 Ter" closing it reads has
// not run definitively.
QString PrimaArt74Ter(int periodo)
{
    return (periodo > 0 ? QStringLiteral("La chiusura \"Art. 74 Ter\" del periodo %1").arg(periodo)
                        : QStringLiteral("La chiusura annuale \"Art. 74 Ter\" del 2024")) +
           QStringLiteral(" non è ancora stata elaborata in Stampa effettiva (esecuzione): la chiusura "
                          "\"Riepilogativa\" ne riporta l'IVA del margine.\r\n") +
           (periodo > 0
                ? QStringLiteral("Eseguire prima la chiusura \"Art. 74 Ter\" del periodo %1.").arg(periodo)
                : QStringLiteral("Eseguire prima la chiusura annuale \"Art. 74 Ter\"."));
}

const QString ProvaProsegue = QStringLiteral(
    "\r\nLa prova prosegue con l'IVA del margine dell'ultima prova \"Art. 74 Ter\", se eseguita.");

// A monthly trial of January with cash-basis VAT: the open dates are simulated on the twins, the
// other data shown, the settlement printed to its file and stored as not to be transmitted; the
// twins, the simulation marks, the entries' states and the locks are as they were.
TEST_F(EsecuzioneChiuIva, ProvaMensileDiGennaioConIvaPerCassa)
{
    const QStringList stati = StatiIva(az);
    Apri();
    ASSERT_EQ(T(30)->text(), QStringLiteral("1"));
    ASSERT_TRUE(f->findChild<QGroupBox *>(QStringLiteral("FraSimulo"))->isVisibleTo(f));
    const QString da = T(40)->text();
    Stampa({QStringLiteral("Ok")});
    EXPECT_EQ(pilota.Testi().last(), QStringLiteral("Confermi la chiusura IVA ?"));
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    // While the other data are open the run owns the twins, filled by the simulation, and its locks.
    EXPECT_GT(RigheGemelle(az), 0);
    EXPECT_EQ(Sonda(az, AggioIva::ChiaveBloccoGemelle()), BloccoLibro::Stato::Occupato);
    EXPECT_EQ(Sonda(az, AggioIva::ChiaveBloccoAggiornamento()), BloccoLibro::Stato::Occupato);
    EXPECT_EQ(Sonda(az, ChiaveLiquidazione(2024, "01")), BloccoLibro::Stato::Occupato);
    EXPECT_FALSE(f->isEnabled());
    EXPECT_EQ(f->oiInDett, 1);
    EXPECT_EQ(da, T(40)->text());
    EXPECT_FALSE(
        PilotaModali::Fotografa(f->ogChiuIvaAltDat, QStringLiteral("chiusura-iva-esecuzione")).isEmpty());

    FineAltriDati(true);
    EXPECT_TRUE(f->isEnabled());
    EXPECT_EQ(f->StampaChiusura() ? f->oiAltriDati : 99, -1);
    QFile uscita(az.cartella.filePath(QStringLiteral("chiusura.txt")));
    ASSERT_TRUE(uscita.open(QIODevice::ReadOnly));
    const QString testo = QString::fromUtf8(uscita.readAll());
    EXPECT_TRUE(testo.contains(QStringLiteral("IVA"))) << testo.left(400).toStdString();
    EXPECT_EQ(az.Valore(QStringLiteral("SELECT COUNT(*) AS v FROM IvaDichPeriod WHERE Anno = 2024"
                                       " AND DitAttivita = '01' AND Periodo = 1 AND DaTrasmettere = 'N'"))
                  .toString()
                  .toInt(),
              1);
    EXPECT_EQ(az.Valore(QStringLiteral("SELECT COUNT(*) AS v FROM IvaDichPeriod")).toString().toInt(), 1);
    EXPECT_EQ(RigheGemelle(az), 0);
    EXPECT_EQ(az.Valore(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE StatoIva = 'T'"))
                  .toString()
                  .toInt(),
              0);
    EXPECT_EQ(StatiIva(az), stati);
    EXPECT_TRUE(BlocchiLiberi(az));
    // A trial closes nothing: the same period is proposed again, on the same first page.
    EXPECT_EQ(T(30)->text(), QStringLiteral("1"));
    EXPECT_EQ(T(80)->text(), QStringLiteral("1"));
    EXPECT_EQ(az.Valore(QStringLiteral("SELECT UltPerElab AS v FROM IvaRiep WHERE Anno = 2024"
                                       " AND DitAttivita = '01'"))
                  .toString()
                  .toInt(),
              0);
}

// A trial of July with cash-basis VAT: the collections of the scheme registered in the simulated
// days are booked on the twins by the time the other data open, as the database holds them, and
// their VAT reaches the twin of the progressives; the twins are empty again after the run.
TEST_F(EsecuzioneChiuIva, ProvaDiLuglioIGiorniSimulatiSonoNelleGemelle)
{
    Apri();
    Digita(f, T(30), QStringLiteral("7"));
    ASSERT_TRUE(f->findChild<QGroupBox *>(QStringLiteral("FraSimulo"))->isVisibleTo(f));
    ASSERT_EQ(T(40)->text(), QStringLiteral("01/01/2024"));
    Stampa({QStringLiteral("Ok")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    const QString incassiDeiGiorni = QStringLiteral(
        "SELECT COUNT(*) AS v FROM MovPnDett INNER JOIN MovPnTes ON MovPnTes.Anno = MovPnDett.Anno"
        " AND MovPnTes.NumReg = MovPnDett.NumReg INNER JOIN Causali ON MovPnTes.Causale = Causali.Causale"
        " WHERE MovPnDett.IvaPerCassa = 'S' AND COALESCE(Causali.TipoReg, '') = ''"
        " AND MovPnTes.DataReg >= '2024-01-01' AND MovPnTes.DataReg <= '2024-07-31'");
    const int attesi = az.Valore(incassiDeiGiorni).toString().toInt();
    ASSERT_GT(attesi, 0);
    EXPECT_EQ(az.Valore(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnCassaIncassiApp")).toString().toInt(),
              attesi);
    EXPECT_NE(az.Valore(QStringLiteral("SELECT SUM(ImpostaIvaCassaIncPag) AS v FROM IvaProgApp")).toString(),
              QStringLiteral("0"));
    FineAltriDati(true);
    EXPECT_EQ(RigheGemelle(az), 0);
}

// The definitive run of January, the entries VAT-updated for real: IvaRiep closes the period on the
// closing date, the sales register's counter moves to the last page printed and the window
// proposes February and the next page.
TEST_F(EsecuzioneChiuIva, EsecuzioneChiudeIlPeriodoEAvanzaLePagine)
{
    SenzaIvaPerCassa(az);
    ASSERT_EQ(AggiornaIvaReale(az, QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024")), QString());
    Apri();
    ASSERT_FALSE(f->findChild<QGroupBox *>(QStringLiteral("FraSimulo"))->isVisibleTo(f));
    Elab(1);
    ASSERT_EQ(T(80)->text(), QStringLiteral("1"));
    ASSERT_TRUE(f->findChild<QCheckBox *>(QStringLiteral("CheStaNumPag"))->isChecked());
    Stampa({QStringLiteral("Ok")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    EXPECT_EQ(f->ogChiuIvaAltDat->osTipoSta, QStringLiteral("Definitiva"));
    // The register whose pages the run numbers is locked too.
    EXPECT_EQ(
        Sonda(az, BloccoLibro::ChiaveLibroIva(2024, f->Stato().msTipoRegUltPag, f->Stato().msPrefUltPag)),
        BloccoLibro::Stato::Occupato);
    FineAltriDati(true);

    const qint32 ultima = f->StampaChiusura()->olUltPagRegIva;
    EXPECT_GE(ultima, 1);
    EXPECT_EQ(az.Valore(QStringLiteral("SELECT UltPerElab AS v FROM IvaRiep WHERE Anno = 2024"
                                       " AND DitAttivita = '01'"))
                  .toString()
                  .toInt(),
              1);
    EXPECT_EQ(UtilComuni::AData(az.Valore(QStringLiteral("SELECT DataUltChius AS v FROM IvaRiep"
                                                         " WHERE Anno = 2024 AND DitAttivita = '01'"))),
              QDate(2024, 3, 15));
    EXPECT_EQ(az.Valore(QStringLiteral("SELECT UltPagRegistro AS v FROM LibriIva WHERE Anno = 2024"
                                       " AND TipoReg = ? AND Pref = ?"),
                        {Variant(f->Stato().msTipoRegUltPag), Variant(f->Stato().msPrefUltPag)})
                  .toString()
                  .toInt(),
              ultima);
    EXPECT_EQ(az.Valore(QStringLiteral("SELECT DaTrasmettere AS v FROM IvaDichPeriod WHERE Anno = 2024"
                                       " AND DitAttivita = '01' AND Periodo = 1"))
                  .toString(),
              QStringLiteral("S"));
    EXPECT_EQ(T(30)->text(), QStringLiteral("2"));
    EXPECT_EQ(T(80)->text(), QString::number(ultima + 1));
    EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("LabUltPerElab"))->text(), QStringLiteral("1"));
    EXPECT_EQ(RigheGemelle(az), 0);

    // Once the year is closed a definitive run is refused; a trial of a closed period prints but
    // does not replace the definitive row.
    az.Esegui(QStringLiteral("UPDATE IvaRiep SET UltPerElab = 12 WHERE Anno = 2024 AND DitAttivita = '01'"));
    delete f;
    Apri();
    Elab(1);
    T(30)->setText(QStringLiteral("1"));
    Stampa({QStringLiteral("Ok")});
    EXPECT_EQ(UltimoTesto(), QStringLiteral("Tutti i periodi dell'anno sono già stati elaborati in Stampa "
                                            "effettiva (esecuzione): è possibile solo la ristampa"));
    Elab(0);
    T(30)->setText(QStringLiteral("1"));
    Stampa({QStringLiteral("Ok")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    pilota.Premi(QStringLiteral("Ok"));
    FineAltriDati(true);
    EXPECT_EQ(UltimoTesto(),
              QStringLiteral("Periodo 1 già elaborato con Stampa Definitiva: i dati della prova non vengono "
                             "memorizzati"));
    EXPECT_EQ(az.Valore(QStringLiteral("SELECT DaTrasmettere AS v FROM IvaDichPeriod WHERE Anno = 2024"
                                       " AND DitAttivita = '01' AND Periodo = 1"))
                  .toString(),
              QStringLiteral("S"));
    EXPECT_EQ(RigheGemelle(az), 0);
}

// With cash-basis VAT on, once the demo's ordinary and cash-basis entries of January went through
// the real update, nothing is left to simulate and the definitive run closes January.
TEST_F(EsecuzioneChiuIva, EsecuzioneConIvaPerCassaAggiornata)
{
    OpzioniDemo opz;
    opz.registrazioni = 120;
    ASSERT_EQ(AggiornamentoIvaDemo::AggiornaConnessione(az.db, az.conn, opz, QDate(2024, 1, 31)), QString());
    Apri();
    ASSERT_FALSE(f->findChild<QGroupBox *>(QStringLiteral("FraSimulo"))->isVisibleTo(f))
        << T(40)->text().toStdString();
    Elab(1);
    Stampa({QStringLiteral("Ok")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    EXPECT_FALSE(f->ogChiuIvaAltDat->obAppo);
    FineAltriDati(true);
    EXPECT_EQ(az.Valore(QStringLiteral(
                            "SELECT UltPerElab AS v FROM IvaRiep WHERE Anno = 2024 AND DitAttivita = '01'"))
                  .toString()
                  .toInt(),
              1);
    EXPECT_EQ(az.Valore(QStringLiteral("SELECT DaTrasmettere AS v FROM IvaDichPeriod WHERE Anno = 2024"
                                       " AND DitAttivita = '01' AND Periodo = 1"))
                  .toString(),
              QStringLiteral("S"));
    EXPECT_EQ(T(30)->text(), QStringLiteral("2"));
    EXPECT_EQ(RigheGemelle(az), 0);
}

// The demo as scripts/demo opens it, VAT-updated for real (ordinary and cash basis) up to a date:
// a trial of a period or of the year with nothing left to simulate copies the open cash headers up
// to the period's end and runs to its print and its trial row.
struct CasoProvaAggiornata {
    const char *nome;
    const char *attivita;
    bool annuale;
    int aggiornataAl; // month whose last day the demo is VAT-updated to
    AziendaChiuIva::Motore motore;
};

class ProvaSuPeriodoAggiornato : public SuMotore<CasoProvaAggiornata, EsecuzioneChiuIva>
{
protected:
    ProvaSuPeriodoAggiornato() : SuMotore(MotoreDelCaso()) {}
};

TEST_P(ProvaSuPeriodoAggiornato, CopiaITestateFinoAllaFineDelPeriodo)
{
    const CasoProvaAggiornata &c = GetParam();
    const QDate fino = QDate(2024, c.aggiornataAl, 1).addMonths(1).addDays(-1);
    OpzioniDemo opz;
    opz.registrazioni = 120;
    ASSERT_EQ(AggiornamentoIvaDemo::AggiornaConnessione(az.db, az.conn, opz, fino), QString());
    Apri();
    const bool viaggi = QString::fromLatin1(c.attivita) != u"01";
    if (viaggi) {
        // The travel activity settles its ordinary and its 74-ter operations together; before its
        // "Art. 74 Ter" closing the trial says so and goes on.
        Digita(f, T(20), QString::fromLatin1(c.attivita));
        Opt(QStringLiteral("OptTipoChiusura74Ter"), 2)->click();
        pilota.Premi(QStringLiteral("Ok"));
    }
    if (c.annuale)
        Opt(QStringLiteral("OptTipoChiusura"), 1)->click();
    ASSERT_FALSE(f->findChild<QGroupBox *>(QStringLiteral("FraSimulo"))->isVisibleTo(f))
        << T(40)->text().toStdString();
    Stampa({QStringLiteral("Ok")});
    if (viaggi) {
        EXPECT_EQ(pilota.Testi().mid(pilota.Testi().size() - 2, 1),
                  QStringList{PrimaArt74Ter(1) + ProvaProsegue})
            << pilota.Testi().join(u'|').toStdString();
    }
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    EXPECT_EQ(UltimoTesto(), QStringLiteral("Confermi la chiusura IVA ?"));
    EXPECT_FALSE(f->ogChiuIvaAltDat->obAppo);
    // The open headers due by the period's end are in the twins while the other data are open.
    EXPECT_EQ(az.Valore(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnCassaTesApp")).toString().toInt(),
              az.Valore(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnCassaTes WHERE Saldato = 'N'"
                                       " AND DataSaldo <= ?"),
                        {Variant(f->Stato().mtDataFinPer)})
                  .toString()
                  .toInt());
    FineAltriDati(true);
    EXPECT_TRUE(QFile::exists(az.cartella.filePath(QStringLiteral("chiusura.txt"))));
    EXPECT_EQ(az.Valore(QStringLiteral("SELECT COUNT(*) AS v FROM IvaDichPeriod WHERE Anno = 2024"
                                       " AND DitAttivita = ? AND Periodo = ? AND DaTrasmettere = 'N'"),
                        {Variant(QString::fromLatin1(c.attivita)), Variant(c.annuale ? 98 : 1)})
                  .toString()
                  .toInt(),
              1);
    EXPECT_EQ(RigheGemelle(az), 0);
}

INSTANTIATE_TEST_SUITE_P(Casi, ProvaSuPeriodoAggiornato,
                         ::testing::Values(CasoProvaAggiornata{"MensileAggiornatoASettembre", "01", false, 9,
                                                               AziendaChiuIva::Motore::SQLite},
                                           CasoProvaAggiornata{"TrimestraleAggiornatoASettembre", "02", false,
                                                               9, AziendaChiuIva::Motore::SQLite},
                                           CasoProvaAggiornata{"AnnualeAggiornatoADicembre", "01", true, 12,
                                                               AziendaChiuIva::Motore::SQLite},
                                           CasoProvaAggiornata{"MensileAggiornatoASettembrePostgreSQL", "01",
                                                               false, 9, AziendaChiuIva::Motore::PostgreSQL},
                                           CasoProvaAggiornata{"AnnualeAggiornatoADicembrePostgreSQL", "01",
                                                               true, 12, AziendaChiuIva::Motore::PostgreSQL}),
                         [](const auto &info) { return std::string(info.param.nome); });

// The fourth quarter of a quarterly payer, "Non aggiornare l'iva versata" ticked: it is paid with
// the annual return, so neither its lines nor its print carry interest or an amount to pay.
TEST_F(EsecuzioneChiuIva, QuartoTrimestreVersatoConLaDichiarazione)
{
    // A consulting invoice of 20.000,00 + 4.400,00 VAT in November puts the quarter in debit.
    az.Esegui(QStringLiteral("INSERT INTO MovPnTes (Anno, NumReg, DataReg, Causale, PreProt, NumProt,"
                             " DataProt, IvaPerCassa) VALUES (2024, 900001, '2024-11-20', 'FV', 'V2', 900001,"
                             " '2024-11-20', 'N')"));
    az.Esegui(QStringLiteral("INSERT INTO MovPnIva (Anno, NumReg, RigaIva, Iva, Imponibile, Imposta)"
                             " VALUES (2024, 900001, 1, '22', 20000, 4400)"));
    SenzaIvaPerCassa(az);
    ASSERT_EQ(AggiornaIvaReale(az, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024")), QString());
    Apri();
    Digita(f, T(20), QStringLiteral("02"));
    Opt(QStringLiteral("OptTipoChiusura74Ter"), 2)->click();
    Digita(f, T(30), QStringLiteral("4"));
    auto *nonAggiornare = f->findChild<QCheckBox *>(QStringLiteral("cheNoStampo1921"));
    ASSERT_TRUE(nonAggiornare->isVisibleTo(f));
    ASSERT_TRUE(nonAggiornare->isChecked());
    // The trial goes on without the quarter's "Art. 74 Ter" closing, after saying so.
    Stampa({QStringLiteral("Ok"), QStringLiteral("Ok")});
    QPointer<frmChiuIvaAltDat> a = f->ogChiuIvaAltDat;
    ASSERT_FALSE(a.isNull()) << UltimoTesto().toStdString();
    // The quarter owes VAT: without the box it would pay it with its 1 %.
    ASSERT_GT(f->ogChiuIvaDati()->ouVP17Deb, Valuta());
    ASSERT_GT(f->ogChiuIvaDati()->ouVP19, Valuta());
    EXPECT_EQ(a->findChild<QLineEdit *>(QStringLiteral("Txt(180)"))->text(), QString());
    EXPECT_EQ(a->findChild<QLineEdit *>(QStringLiteral("Txt(200)"))->text(), QStringLiteral("0,00"));
    FineAltriDati(true);
    QFile uscita(az.cartella.filePath(QStringLiteral("chiusura.txt")));
    ASSERT_TRUE(uscita.open(QIODevice::ReadOnly));
    const QString testo = QString::fromUtf8(uscita.readAll());
    EXPECT_TRUE(testo.contains(QStringLiteral("Iva a debito per il periodo:"))) << testo.toStdString();
    EXPECT_FALSE(testo.contains(QStringLiteral("Interessi dovuti per liquidazioni trimestrali")))
        << testo.toStdString();
    EXPECT_FALSE(testo.contains(QStringLiteral("IVA DA VERSARE"))) << testo.toStdString();
    EXPECT_EQ(az.Valore(QStringLiteral("SELECT COUNT(*) AS v FROM IvaDichPeriod WHERE Anno = 2024"
                                       " AND DitAttivita = '02' AND Periodo = 4 AND IvaDichPerCamp2 = 'S'"
                                       " AND Interessi IS NULL AND ImpDaVersare IS NULL"))
                  .toString()
                  .toInt(),
              1);
}

// A quarterly company (activity "01" made quarterly with the 1 % interest, no opening credit, no
// plafond) whose one registration is the sale of 20/11/2024 of 25.000,00 + 2.500,00 of VAT at 10 %;
// its first three quarters closed empty. Its fourth quarter owes 2.500,00: paid on its own it bears
// 1 % = 25,00 of interest (art. 7 DPR 542/1999), 2.525,00 to pay; left to the annual closing it bears
// the same 1 % there.
class TrimestraleInDebito : public EsecuzioneChiuIva
{
protected:
    using EsecuzioneChiuIva::EsecuzioneChiuIva;

    // Activity "01" made quarterly with the 1 % interest, no opening credit, no plafond and no
    // cash-basis VAT, whose one registration is a sale of the day at 10 % (its taxable and VAT),
    // VAT-updated; the window opened.
    void TrimestraleConUnaVendita(const QDate &data, const char *imponibile, const char *imposta)
    {
        SenzaIvaPerCassa(az);
        for (const char *tabella : {"MovPnIva", "MovPnDett", "MovPnTes"})
            az.Esegui(QStringLiteral("DELETE FROM ") + QLatin1String(tabella));
        az.Esegui(QStringLiteral("UPDATE IvaRiep SET TipoLiq = 'T', IncrIvaTrim = 1, CreditoInizioAnno = 0,"
                                 " Plafond = 'N' WHERE Anno = 2024 AND DitAttivita = '01'"));
        az.Esegui(
            QStringLiteral("INSERT INTO MovPnTes (Anno, NumReg, DataReg, Causale, PreDoc, NumDoc, DataDoc,"
                           " PreProt, NumProt, DataProt, IvaPerCassa) VALUES (2024, 1, ?, 'FV', '', '1', ?,"
                           " 'V', 1, ?, 'N')"),
            {Variant(data), Variant(data), Variant(data)});
        az.Esegui(QStringLiteral("INSERT INTO MovPnIva (Anno, NumReg, RigaIva, Iva, Imponibile, Imposta)"
                                 " VALUES (2024, 1, 1, '10', ?, ?)"),
                  {Variant(E(imponibile)), Variant(E(imposta))});
        ASSERT_EQ(AggiornaIvaReale(az, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024")),
                  QString());
        Apri();
    }
    // The company with the sale of 20/11/2024, its window open with the first three quarters closed
    // definitively: the fourth is proposed.
    void TreTrimestriChiusi()
    {
        TrimestraleConUnaVendita(QDate(2024, 11, 20), "25000", "2500");
        ASSERT_EQ(f->findChild<QLabel *>(QStringLiteral("LabTipoLiq"))->text(),
                  QStringLiteral("Trimestrale"));
        for (int trimestre = 1; trimestre <= 3; ++trimestre) {
            SCOPED_TRACE(trimestre);
            ASSERT_EQ(T(30)->text(), QString::number(trimestre));
            Elab(1);
            Stampa({QStringLiteral("Ok")});
            ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
            FineAltriDati(true);
        }
        ASSERT_EQ(T(30)->text(), QStringLiteral("4"));
    }
    // The settlement's lines of the interest and of the payment, as printed.
    QStringList Versamento()
    {
        return RigheStampate({QStringLiteral("Interessi dovuti"), QStringLiteral("IVA DA VERSARE")});
    }
    QCheckBox *NonAggiornare() { return f->findChild<QCheckBox *>(QStringLiteral("cheNoStampo1921")); }
    QCheckBox *TenerConto() { return f->findChild<QCheckBox *>(QStringLiteral("CheTenerConto")); }
    // A column of a period's row (98: the annual closing's).
    Variant Memorizzato(int periodo, const char *colonna)
    {
        return az.Valore(QStringLiteral("SELECT %1 AS v FROM IvaDichPeriod WHERE Anno = 2024"
                                        " AND DitAttivita = '01' AND Periodo = ?")
                             .arg(QLatin1String(colonna)),
                         {Variant(periodo)});
    }
    bool AnnualeMemorizzata()
    {
        return az.Valore(QStringLiteral("SELECT COUNT(*) AS v FROM IvaDichPeriod WHERE Anno = 2024"
                                        " AND DitAttivita = '01' AND Periodo = 98"))
                   .toString()
                   .toInt() > 0;
    }
};

// For the fourth quarter the window ticks "Non aggiornare l'iva versata" and the user unticks it, to
// pay the quarter on its own. The trial and the definitive print the same lines, the definitive
// stores that payment, and the annual closing, which proposes to take the fourth quarter's payment
// into account, owes nothing more: 2.500,00 of VAT + 25,00 of interest - 2.525,00 paid. On both
// backends.
class EsecuzioneSuMotore : public SuMotore<AziendaChiuIva::Motore, TrimestraleInDebito>
{
protected:
    EsecuzioneSuMotore() : SuMotore(MotoreDelCaso()) {}

    // The reprint of the period (0: the year) from a window opened anew, its boxes as the window proposes
    // them but the one named (casella), clicked the other way when shown: what it says at its end.
    QString Ristampa(int periodo, const char *casella = nullptr)
    {
        delete f;
        Apri();
        if (periodo == 0)
            Opt(QStringLiteral("OptTipoChiusura"), 1)->click();
        else
            Digita(f, T(30), QString::number(periodo));
        Elab(2);
        if (casella) {
            auto *c = f->findChild<QCheckBox *>(QString::fromLatin1(casella));
            if (c->isVisibleTo(f))
                c->click();
        }
        Stampa({QStringLiteral("Ok")});
        EXPECT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
        if (f->ogChiuIvaAltDat.isNull())
            return QString();
        pilota.Premi(QStringLiteral("Ok"));
        FineAltriDati(true);
        return UltimoTesto();
    }
};

// What a reprint numbered with the register's next pages says at its end.
const QString RistampaNonDaConservare =
    QStringLiteral("Questa ristampa della chiusura IVA non registra le sue pagine, che portano i numeri delle"
                   " prossime pagine del registro \"V\": non va conservata tra le pagine del registro.");

TEST_P(EsecuzioneSuMotore, QuartoTrimestreVersatoDaSolo)
{
    TreTrimestriChiusi();
    auto *nonAggiornare = NonAggiornare();
    ASSERT_TRUE(nonAggiornare->isVisibleTo(f));
    ASSERT_TRUE(nonAggiornare->isChecked());
    nonAggiornare->click();
    Elab(0);
    Stampa({QStringLiteral("Ok")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    FineAltriDati(true);
    const QStringList prova = Versamento();
    EXPECT_EQ(prova, (QStringList{QStringLiteral("Interessi dovuti per liquidazioni trimestrali: 25,00"),
                                  QStringLiteral("IVA DA VERSARE: 2.525,00")}));

    Elab(1);
    ASSERT_FALSE(nonAggiornare->isChecked());
    Stampa({QStringLiteral("Ok")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    FineAltriDati(true);
    EXPECT_EQ(Versamento(), prova);
    EXPECT_EQ(Memorizzato(4, "IvaDichPerCamp2").toString(), QStringLiteral("N"));
    EXPECT_EQ(Memorizzato(4, "DaTrasmettere").toString(), QStringLiteral("S"));
    EXPECT_EQ(UtilComuni::AValuta(Memorizzato(4, "Interessi")), E("25"));
    EXPECT_EQ(UtilComuni::AValuta(Memorizzato(4, "ImpVersato")), E("2525"));

    // The annual closing proposes to count the quarter's payment, as the quarter was stored.
    Opt(QStringLiteral("OptTipoChiusura"), 1)->click();
    auto *tenerConto = TenerConto();
    ASSERT_TRUE(tenerConto->isVisibleTo(f));
    ASSERT_TRUE(tenerConto->isChecked());
    Elab(1);
    Stampa({QStringLiteral("Ok")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    FineAltriDati(true);
    EXPECT_EQ(Versamento(),
              (QStringList{QStringLiteral("Interessi dovuti per liquidazioni trimestrali: 25,00 (Già versati"
                                          " nell'anno)"),
                           QStringLiteral("Interessi dovuti per liquidazione annuale: 0,00")}));
    EXPECT_EQ(UtilComuni::AValuta(Memorizzato(98, "ImpVersato")), Valuta());
    EXPECT_EQ(UtilComuni::AValuta(Memorizzato(98, "ImpDaVersare")), Valuta());
    const QStringList chiusuraAnnuale = Versamento();

    // Each reprinted from a window opened anew, its box as the window proposes it and the other way
    // round: the quarter prints the interest and the payment it stored, the year nothing more to pay.
    // Before, the quarter's reprint with "Non aggiornare l'iva versata" ticked printed neither, and the
    // year's with "Tener conto dell'IVA versata nel 4o trimestre" unticked "IVA DA VERSARE: 2.525,00".
    const struct {
        int periodo;
        const char *casella;
        QStringList righe;
    } ristampe[] = {{4, "cheNoStampo1921", prova}, {0, "CheTenerConto", chiusuraAnnuale}};
    for (const auto &r : ristampe) {
        for (const bool cambia : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "periodo " << r.periodo << (cambia ? ", casella cambiata" : ""));
            EXPECT_EQ(Ristampa(r.periodo, cambia ? r.casella : nullptr), RistampaNonDaConservare);
            EXPECT_EQ(Versamento(), r.righe);
        }
    }
}

// The same company's sale of 15/02/2024, 23.456,70 + 2.345,67 of VAT: the first quarter owes 2.345,67,
// with its 1 % (art. 7 DPR 542/1999) 23,4567, 23,46 by the cent rule: 2.369,13 to pay. The quarterly
// rate changed to 0 afterwards, its reprint prints what it stored. Before, it printed no interest and
// 2.345,67 to pay.
TEST_P(EsecuzioneSuMotore, RistampaDopoIlCambioDelTassoTrimestrale)
{
    TrimestraleConUnaVendita(QDate(2024, 2, 15), "23456.70", "2345.67");
    ASSERT_EQ(T(30)->text(), QStringLiteral("1"));
    Elab(1);
    Stampa({QStringLiteral("Ok")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    FineAltriDati(true);
    const QStringList stampate{QStringLiteral("Interessi dovuti per liquidazioni trimestrali: 23,46"),
                               QStringLiteral("IVA DA VERSARE: 2.369,13")};
    ASSERT_EQ(Versamento(), stampate);
    EXPECT_EQ(UtilComuni::AValuta(Memorizzato(1, "Interessi")), E("23.46"));
    EXPECT_EQ(UtilComuni::AValuta(Memorizzato(1, "ImpDaVersare")), E("2369.13"));

    az.Esegui(QStringLiteral("UPDATE IvaRiep SET IncrIvaTrim = 0 WHERE Anno = 2024 AND DitAttivita = '01'"));
    EXPECT_EQ(Ristampa(1), RistampaNonDaConservare);
    EXPECT_EQ(Versamento(), stampate);
}

INSTANTIATE_TEST_SUITE_P(Motori, EsecuzioneSuMotore,
                         ::testing::Values(AziendaChiuIva::Motore::SQLite,
                                           AziendaChiuIva::Motore::PostgreSQL),
                         NomeDelMotore());

// The annual closing counts the fourth quarter as the quarter was stored, by either road: paid on its
// own ("Non aggiornare l'iva versata" unticked, IvaDichPerCamp2 "N"), its 2.525,00 paid with its 25,00
// of interest count and the year asks 0,00 more; left to the annual closing (the box as proposed, "S",
// nothing paid), the year asks its 2.500,00 with the 1 % of the annual balance, 25,00 (art. 7 DPR
// 542/1999): 2.525,00. The window proposes "Tener conto dell'IVA versata nel 4o trimestre" from the
// stored quarter, for the trial, the definitive and the reprint; set against it, a trial and a
// definitive stop before they ask to confirm, naming what was stored. A reprint of the quarter from a
// window opened anew proposes "Non aggiornare l'iva versata" as the quarter's row chose.
struct CasoQuarto {
    const char *nome;
    bool aParte;           // the fourth quarter paid on its own
    const char *fermo;     // the words of an annual closing whose box is set against the quarter
    const char *righe[3];  // the annual print's lines of the interest and of the payment
    const char *daVersare; // the annual row's amount to pay
};

const CasoQuarto CasiQuarto[] = {
    {"VersatoAParte",
     true,
     "Il 4o trimestre del 2024 è memorizzato come versato a parte (2.525,00, di cui interessi 25,00):"
     " spuntare \"Tener conto dell'IVA versata nel 4o trimestre\" e ripetere.",
     {"Interessi dovuti per liquidazioni trimestrali: 25,00 (Già versati nell'anno)",
      "Interessi dovuti per liquidazione annuale: 0,00", nullptr},
     "0"},
    {"ConLaChiusuraAnnuale",
     false,
     "Il 4o trimestre del 2024 è memorizzato come da versare con la chiusura annuale (IVA dovuta"
     " 2.500,00, nessun versamento): togliere la spunta a \"Tener conto dell'IVA versata nel 4o"
     " trimestre\" e ripetere.",
     {"Interessi dovuti per liquidazioni trimestrali: 0,00 (Già versati nell'anno)",
      "Interessi dovuti per liquidazione annuale: 25,00", "IVA DA VERSARE: 2.525,00"},
     "2525"},
};

class QuartoTrimestreMemorizzato : public SuMotore<std::tuple<CasoQuarto, MotoreProva>, TrimestraleInDebito>
{
protected:
    QuartoTrimestreMemorizzato() : SuMotore(MotoreDelCaso()) {}
};

TEST_P(QuartoTrimestreMemorizzato, AnnualeLoContaComeMemorizzato)
{
    const CasoQuarto &c = std::get<CasoQuarto>(GetParam());
    TreTrimestriChiusi();
    if (c.aParte)
        NonAggiornare()->click();
    Elab(1);
    Stampa({QStringLiteral("Ok")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    FineAltriDati(true);
    ASSERT_EQ(Memorizzato(4, "IvaDichPerCamp2").toString(),
              c.aParte ? QStringLiteral("N") : QStringLiteral("S"));

    // The quarter's reprint, from a window opened anew.
    delete f;
    Apri();
    Digita(f, T(30), QStringLiteral("4"));
    Elab(2);
    EXPECT_TRUE(NonAggiornare()->isVisibleTo(f));
    EXPECT_EQ(NonAggiornare()->isChecked(), !c.aParte);
    // The period typed on a reprint: the third quarter paid with itself, then the fourth again.
    Digita(f, T(30), QStringLiteral("3"));
    EXPECT_FALSE(NonAggiornare()->isChecked());
    Digita(f, T(30), QStringLiteral("4"));
    EXPECT_TRUE(NonAggiornare()->isVisibleTo(f));
    EXPECT_EQ(NonAggiornare()->isChecked(), !c.aParte);

    Opt(QStringLiteral("OptTipoChiusura"), 1)->click();
    Elab(0);
    ASSERT_TRUE(TenerConto()->isVisibleTo(f));
    EXPECT_EQ(TenerConto()->isChecked(), c.aParte);
    // Set against the stored quarter, the trial and the definitive stop before they ask to confirm.
    TenerConto()->click();
    for (int elab : {0, 1}) {
        SCOPED_TRACE(elab);
        Elab(elab);
        const qsizetype prima = pilota.Testi().size();
        Stampa({QStringLiteral("Ok")});
        ASSERT_TRUE(f->ogChiuIvaAltDat.isNull());
        EXPECT_EQ(pilota.Testi().mid(prima), QStringList{QString::fromUtf8(c.fermo)});
        EXPECT_FALSE(AnnualeMemorizzata());
    }

    // As proposed, the definitive prints and stores what the year still owes.
    TenerConto()->click();
    Elab(1);
    Stampa({QStringLiteral("Ok")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    FineAltriDati(true);
    QStringList righe;
    for (const char *riga : c.righe)
        if (riga)
            righe << QString::fromUtf8(riga);
    EXPECT_EQ(Versamento(), righe);
    EXPECT_EQ(UtilComuni::AValuta(Memorizzato(98, "ImpDaVersare")), E(c.daVersare));
    // Next year opens with that debt, once.
    EXPECT_EQ(UtilComuni::AValuta(az.Valore(QStringLiteral("SELECT DebitoInizioAnno AS v FROM IvaRiep"
                                                           " WHERE Anno = 2025 AND DitAttivita = '01'"))),
              E(c.daVersare));

    // The annual reprint, from a window opened anew, proposes the same.
    delete f;
    Apri();
    Opt(QStringLiteral("OptTipoChiusura"), 1)->click();
    Elab(2);
    EXPECT_EQ(TenerConto()->isChecked(), c.aParte);
}

INSTANTIATE_TEST_SUITE_P(Casi, QuartoTrimestreMemorizzato,
                         testing::Combine(testing::ValuesIn(CasiQuarto),
                                          testing::Values(MotoreProva::SQLite, MotoreProva::PostgreSQL)),
                         NomeDelCaso());

// A fourth quarter whose choice no reading places (Null, blanks, a letter that is none of "S" and "N",
// a tab kept after it), as an import or a repair may leave it, is named by the annual closing, box
// ticked or not, never read as either road; the window proposes the box as it opens it. " n" is "N".
class QuartoTrimestreIlleggibile : public SuMotore<AziendaChiuIva::Motore, TrimestraleInDebito>
{
protected:
    QuartoTrimestreIlleggibile() : SuMotore(MotoreDelCaso()) {}
};

TEST_P(QuartoTrimestreIlleggibile, AnnualeLoNomina)
{
    TreTrimestriChiusi();
    NonAggiornare()->click();
    Elab(1);
    Stampa({QStringLiteral("Ok")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    FineAltriDati(true);
    const struct {
        const char *scritto; // nullptr: Null
        bool letto;
    } casi[] = {{nullptr, false}, {"  ", false}, {"X", false}, {"N\t", false}, {" n", true}};
    for (const auto &v : casi) {
        const QString scritto = QString::fromLatin1(v.scritto);
        SCOPED_TRACE(v.scritto ? v.scritto : "NULL");
        az.Esegui(QStringLiteral("UPDATE IvaDichPeriod SET IvaDichPerCamp2 = ? WHERE Anno = 2024"
                                 " AND DitAttivita = '01' AND Periodo = 4"),
                  {v.scritto ? Variant(scritto) : Variant::Null()});
        delete f;
        Apri();
        Opt(QStringLiteral("OptTipoChiusura"), 1)->click();
        EXPECT_EQ(TenerConto()->isChecked(), v.letto);
        if (v.letto)
            continue;
        const QString fermo =
            QStringLiteral("Liquidazione memorizzata del periodo 4 del 2024: il valore '%1' di"
                           " IvaDichPeriod.IvaDichPerCamp2 non è uno di quelli previsti ('S' o 'N'): non dice"
                           " se il versamento del periodo è stato fatto con il periodo ('N') o lasciato alla"
                           " chiusura annuale ('S').\r\nIndicarlo e ripetere la chiusura annuale.")
                .arg(UtilComuni::ValoreVisibile(scritto));
        for (bool spuntata : {false, true}) {
            SCOPED_TRACE(spuntata);
            TenerConto()->setChecked(spuntata);
            const qsizetype prima = pilota.Testi().size();
            Stampa({QStringLiteral("Ok")});
            ASSERT_TRUE(f->ogChiuIvaAltDat.isNull());
            EXPECT_EQ(pilota.Testi().mid(prima), QStringList{fermo});
        }
    }
    EXPECT_FALSE(AnnualeMemorizzata());
}

INSTANTIATE_TEST_SUITE_P(Motori, QuartoTrimestreIlleggibile,
                         ::testing::Values(AziendaChiuIva::Motore::SQLite,
                                           AziendaChiuIva::Motore::PostgreSQL),
                         NomeDelMotore());

// A definitive annual closing writes next year's opening debit or credit: on a year not closed to
// its December it asks first, "&No" by default, and stops with nothing written unless confirmed
// (an activity that ceased during the year is closed so).
TEST_F(EsecuzioneChiuIva, AnnualeDefinitivaSuAnnoNonChiuso)
{
    SenzaIvaPerCassa(az);
    ASSERT_EQ(AggiornaIvaReale(az, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024")), QString());
    const struct {
        int ultimo;
        const char *domanda;
    } casi[] = {
        {0, "Nessun periodo del 2024 è stato elaborato in Stampa effettiva (esecuzione): la chiusura annuale "
            "definitiva scrive i dati iniziali IVA del 2025 da un anno non chiuso. Confermi la chiusura "
            "annuale (ad esempio di un'attività cessata) ?"},
        {9, "L'ultimo periodo del 2024 elaborato in Stampa effettiva (esecuzione) è il 9 di 12: la chiusura "
            "annuale definitiva scrive i dati iniziali IVA del 2025 da un anno non chiuso. Confermi la "
            "chiusura annuale (ad esempio di un'attività cessata) ?"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.ultimo);
        az.Esegui(
            QStringLiteral("UPDATE IvaRiep SET UltPerElab = ? WHERE Anno = 2024 AND DitAttivita = '01'"),
            {Variant(c.ultimo)});
        delete f;
        Apri();
        Opt(QStringLiteral("OptTipoChiusura"), 1)->click();
        Elab(1);
        const QString righe = Firma(az);
        QString predefinito;
        pilota.Premi(QStringLiteral("Ok"));
        // Enter presses the button that has the focus.
        pilota.Premi(QStringLiteral("No"), [&predefinito](QWidget *w) {
            if (auto *b = qobject_cast<QPushButton *>(w->focusWidget()))
                predefinito = b->text();
        });
        Premi(f, QStringLiteral("ComStampa"));
        ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0 && !f->InElaborazione(); }));
        EXPECT_EQ(UltimoTesto(), QString::fromUtf8(c.domanda));
        EXPECT_EQ(predefinito, QStringLiteral("&No"));
        EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
        EXPECT_EQ(Firma(az), righe);
        EXPECT_TRUE(BlocchiLiberi(az));
    }
    // Confirmed, the year is closed from September.
    Stampa({QStringLiteral("Ok"), QStringLiteral("Si")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    FineAltriDati(true);
    EXPECT_EQ(az.Valore(QStringLiteral("SELECT DaTrasmettere AS v FROM IvaDichPeriod WHERE Anno = 2024"
                                       " AND DitAttivita = '01' AND Periodo = 98"))
                  .toString(),
              QStringLiteral("S"));
    EXPECT_EQ(az.Valore(QStringLiteral("SELECT COUNT(*) AS v FROM IvaRiep WHERE Anno = 2025"
                                       " AND DitAttivita = '01'"))
                  .toString()
                  .toInt(),
              1);
}

// A definitive annual closing stored already is replaced only when the user says so, "&No" by
// default; a transmitted one, whose transmission data the new store clears, says it; an advance
// stored in a period the annual closing does not read is named.
TEST_F(EsecuzioneChiuIva, AnnualeDefinitivaGiaMemorizzata)
{
    SenzaIvaPerCassa(az);
    ASSERT_EQ(AggiornaIvaReale(az, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024")), QString());
    az.Esegui(QStringLiteral("UPDATE IvaRiep SET UltPerElab = 12 WHERE Anno = 2024 AND DitAttivita = '01'"));
    az.Esegui(
        QStringLiteral("INSERT INTO IvaDichPeriod (Anno, DitAttivita, Periodo, DaTrasmettere, Protocollo)"
                       " VALUES (2024, '01', 98, 'S', 'P77')"));
    az.Esegui(
        QStringLiteral("INSERT INTO IvaDichPeriod (Anno, DitAttivita, Periodo, DaTrasmettere, AccontoVers)"
                       " VALUES (2024, '01', 5, 'S', 300)"));
    const QString trasmessa = QStringLiteral(
        "La chiusura annuale 2024 è già stata elaborata in Stampa effettiva e trasmessa (protocollo P77): "
        "memorizzandola di nuovo si cancellano i dati della sua trasmissione. Confermi ?");
    Apri();
    Opt(QStringLiteral("OptTipoChiusura"), 1)->click();
    Elab(1);
    const QString righe = Firma(az);
    Stampa({QStringLiteral("Ok"), QStringLiteral("No")});
    EXPECT_EQ(UltimoTesto(), trasmessa);
    EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
    EXPECT_EQ(Firma(az), righe);
    EXPECT_EQ(
        az.Valore(QStringLiteral("SELECT Protocollo AS v FROM IvaDichPeriod WHERE Periodo = 98")).toString(),
        QStringLiteral("P77"));

    Stampa({QStringLiteral("Ok"), QStringLiteral("Si"), QStringLiteral("Ok")});
    EXPECT_EQ(UltimoTesto(), QStringLiteral("Il periodo 5 riporta un acconto versato di 300,00: la chiusura "
                                            "annuale considera solo l'acconto del periodo 12"));
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    FineAltriDati(true);
    EXPECT_TRUE(
        az.Valore(QStringLiteral("SELECT Protocollo AS v FROM IvaDichPeriod WHERE Periodo = 98")).isNull());

    // Stored by a definitive run, not transmitted.
    Stampa({QStringLiteral("Ok"), QStringLiteral("No")});
    EXPECT_EQ(UltimoTesto(), QStringLiteral("La chiusura annuale 2024 è già stata elaborata in Stampa "
                                            "effettiva (esecuzione): confermi di elaborarla di nuovo e di "
                                            "sostituirla ?"));
    EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
}

// The habitual exporter's plafond of 2024 lowered to 1.539,23 while May uses 2.539,23 of it (the
// purchase of 11 May without VAT, code N8C): the trial of May printed "Residuo plafond: -1.000,00" and
// said nothing. The figure stays; the run's last words now say the plafond is exceeded and that the VAT
// of the purchases beyond it is due.
TEST_F(EsecuzioneChiuIva, PlafondSuperatoDettoAllaFine)
{
    EXPECT_EQ(ProvaConPlafondRidotto(QStringLiteral("5")),
              (QStringList{QStringLiteral("Plafond disponibile: 1.539,23"),
                           QStringLiteral("Plafond utilizzato: 2.539,23"),
                           QStringLiteral("Residuo plafond: -1.000,00")}));
    EXPECT_EQ(UltimoTesto(),
              QStringLiteral("Plafond superato di 1.000,00: utilizzato 2.539,23 a fronte di 1.539,23"
                             " disponibile (residuo plafond -1.000,00).\r\nSugli acquisti fatti"
                             " senza IVA oltre il plafond l'IVA è dovuta."));
}

// The same plafond of 1.539,23, which May exceeds by 1.000,00, and the purchases without VAT (code
// N8C) of 25 and 28 June, 2.009,47 + 2.021,96 = 4.031,43: June's trial said "Plafond superato di
// 5.031,43", the year's excess, as if June had exceeded it by that much. June adds its own 4.031,43:
// the run's last words say June's excess and the year's; the print keeps its figures (the plafond
// less what May used, 1.539,23 - 2.539,23 = -1.000,00, and the residual -1.000,00 - 4.031,43).
TEST_F(EsecuzioneChiuIva, PlafondGiaSuperatoDettoPerIlPeriodoEPerLAnno)
{
    EXPECT_EQ(ProvaConPlafondRidotto(QStringLiteral("6")),
              (QStringList{QStringLiteral("Plafond disponibile: -1.000,00"),
                           QStringLiteral("Plafond utilizzato: 4.031,43"),
                           QStringLiteral("Residuo plafond: -5.031,43")}));
    EXPECT_EQ(
        UltimoTesto(),
        QStringLiteral("Plafond superato di 4.031,43 nel periodo e di 5.031,43 dall'inizio dell'anno:"
                       " utilizzato 4.031,43 a fronte di -1.000,00 disponibile (residuo plafond -5.031,43)."
                       "\r\nSugli acquisti fatti senza IVA oltre il plafond l'IVA è dovuta."));
}

// May's definitive run uses 2.539,23 of the habitual exporter's plafond of the year; the plafond lowered
// to 1.539,23 afterwards, May's reprint prints the plafond available, used and left as its definitive
// printed them, which the definitive kept beside its row. Before, it printed today's available plafond.
TEST_F(EsecuzioneChiuIva, RistampaDelPlafondDopoIlCambioDelDisponibile)
{
    SenzaIvaPerCassa(az);
    ASSERT_EQ(AggiornaIvaReale(az, QStringLiteral("01/01/2024"), QStringLiteral("31/05/2024")), QString());
    for (int mese = 1; mese <= 5; ++mese) {
        SCOPED_TRACE(mese);
        delete f;
        Apri();
        ASSERT_EQ(T(30)->text(), QString::number(mese));
        Elab(1);
        Stampa({QStringLiteral("Ok")});
        ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
        FineAltriDati(true);
    }
    EXPECT_EQ(UtilComuni::AValuta(az.Valore(QStringLiteral("SELECT PlafondUtil AS v FROM IvaDichPeriod"
                                                           " WHERE Anno = 2024 AND DitAttivita = '01'"
                                                           " AND Periodo = 5"))),
              E("2539.23"));
    az.Esegui(QStringLiteral("UPDATE Plafond SET Plafond = 1539.23 WHERE Anno = 2024 AND DitAttivita = '01'"
                             " AND Periodo = 0"));
    delete f;
    Apri();
    Digita(f, T(30), QStringLiteral("5"));
    Elab(2);
    Stampa({QStringLiteral("Ok")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    pilota.Premi(QStringLiteral("Ok"));
    FineAltriDati(true);
    EXPECT_EQ(RigheStampate({QStringLiteral("Plafond "), QStringLiteral("Residuo plafond"),
                             QStringLiteral("(Ristampa")}),
              (QStringList{QStringLiteral("Plafond disponibile: 150.000,00"),
                           QStringLiteral("Plafond utilizzato: 2.539,23"),
                           QStringLiteral("Residuo plafond: 147.460,77")}));
    EXPECT_EQ(pilota.InAttesa(), 0) << pilota.Testi().join(u'|').toStdString();
}

// An activity's pro rata typed as 12,5 deducts 12 % (art. 19-bis c.1 DPR 633/1972): the same 12
// deducts, labels the print and stays in the period figures; IvaRiep keeps what was typed.
TEST_F(EsecuzioneChiuIva, ProrataArrotondatoUnaVolta)
{
    az.Esegui(
        QStringLiteral("UPDATE IvaRiep SET PercDetrAcq = 12.5 WHERE Anno = 2024 AND DitAttivita = '01'"));
    Apri();
    Stampa({QStringLiteral("Ok")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    const scChiuIvaTot &acquisti = *f->ogChiuIve()->ogChiuIvaTot(ChiuIva::ChiaveTotAcq);
    const Valuta imposta = acquisti.ouImposta + acquisti.ouImpostaCee + acquisti.ouImpostaRevCha +
                           acquisti.ouImpostaImpNoCee + acquisti.ouImpostaImpRsm;
    ASSERT_GT(imposta, Valuta());
    EXPECT_EQ(f->ogChiuIvaDati()->odPercDetrAcq, 12);
    // 12 % of the period's purchase VAT, to the cent.
    EXPECT_EQ(f->ogChiuIvaDati()->ouVP11, imposta.per(0.12).arrotonda(2));
    FineAltriDati(true);
    QFile uscita(az.cartella.filePath(QStringLiteral("chiusura.txt")));
    ASSERT_TRUE(uscita.open(QIODevice::ReadOnly));
    const QString testo = QString::fromUtf8(uscita.readAll());
    EXPECT_TRUE(testo.contains(QStringLiteral("ACQUISTI DETRAIBILI (prorata: 12%)"))) << testo.toStdString();
    EXPECT_EQ(az.Valore(QStringLiteral("SELECT PercDetrAcq AS v FROM IvaRiep WHERE Anno = 2024"
                                       " AND DitAttivita = '01'"))
                  .toString()
                  .toDouble(),
              12.5);
}

// A travel agency's margin bears VAT at the ordinary rate (art. 74-ter DPR 633/1972): without the
// VAT code of that rate marked, the closing stops and names the code to mark; marked, a package
// of 1.220,00 with no costs leaves 1.000,00 of base and 220,00 of VAT.
// The first quarter of activity 02 under article 74-ter with one package sale of 1.220,00 and no
// costs, its "Art. 74 Ter" closing chosen in the window.
static void UnPacchettoDa1220(AziendaChiuIva &az)
{
    az.Esegui(QStringLiteral("UPDATE IvaRiep SET Art74Ter = 'S', Art74UltPerElab = 0, Art74TerCredCosIni = 0"
                             " WHERE Anno = 2024 AND DitAttivita = '02'"));
    az.Esegui(QStringLiteral("UPDATE TabIva SET A74IvaArt74Ter = 'N'"));
    az.Esegui(QStringLiteral("DELETE FROM MovPnIva WHERE Iva = '74T'"));
    az.Esegui(QStringLiteral("INSERT INTO MovPnTes (Anno, NumReg, DataReg, Causale, PreProt, NumProt,"
                             " DataProt, IvaPerCassa) VALUES (2024, 900001, '2024-02-20', 'FV', 'V2', 900001,"
                             " '2024-02-20', 'N')"));
    az.Esegui(QStringLiteral("INSERT INTO MovPnIva (Anno, NumReg, RigaIva, Iva, Imponibile, Imposta)"
                             " VALUES (2024, 900001, 1, '74T', 1220, 0)"));
}

TEST_F(EsecuzioneChiuIva, Art74TerSenzaAliquotaSiFerma)
{
    UnPacchettoDa1220(az);
    Apri();
    Digita(f, T(20), QStringLiteral("02"));
    Opt(QStringLiteral("OptTipoChiusura74Ter"), 1)->click();
    const QString righe = Firma(az);
    Stampa({QStringLiteral("Ok"), QStringLiteral("Ok")});
    EXPECT_EQ(
        UltimoTesto(),
        QStringLiteral("Art. 74 Ter: la base imponibile lorda del periodo è 1.220,00, ma nessun codice IVA è "
                       "contrassegnato come aliquota delle agenzie di viaggio (A74IvaArt74Ter = \"S\"): "
                       "senza di essa l'IVA del margine risulterebbe zero. Contrassegnare nella tabella dei "
                       "codici IVA il codice IVA \"22\" dell'aliquota ordinaria del 22%."));
    EXPECT_FALSE(QFile::exists(az.cartella.filePath(QStringLiteral("chiusura.txt"))));
    EXPECT_EQ(Firma(az), righe);
    EXPECT_EQ(RigheGemelle(az), 0);

    az.Esegui(QStringLiteral("UPDATE TabIva SET A74IvaArt74Ter = 'S' WHERE Iva = '22'"));
    Stampa({QStringLiteral("Ok")});
    EXPECT_EQ(UltimoTesto(), QStringLiteral("Confermi la chiusura IVA ?"));
    QFile uscita(az.cartella.filePath(QStringLiteral("chiusura.txt")));
    ASSERT_TRUE(uscita.open(QIODevice::ReadOnly));
    const QString testo = QString::fromUtf8(uscita.readAll());
    EXPECT_TRUE(testo.contains(QRegularExpression(QStringLiteral("Base imponibile NETTA:\\s+1\\.000,00"))))
        << testo.toStdString();
    EXPECT_TRUE(testo.contains(QRegularExpression(QStringLiteral("IVA A DEBITO:\\s+220,00"))))
        << testo.toStdString();
    EXPECT_EQ(az.Valore(QStringLiteral("SELECT Art74Imposta AS v FROM IvaDichPeriod WHERE Anno = 2024"
                                       " AND DitAttivita = '02' AND Periodo = 1"))
                  .toString()
                  .toDouble(),
              220);
}

// The marked code with its rate left Null or empty (an import, a repair) is no rate either: read
// as 0 it would store no VAT on the margin; nor is one below 0. A code kept only to give the margin its rate
// has no rows of its own, so the missing-rate checks of the registrations do not see it: the closing stops,
// names the code and writes nothing.
TEST_F(EsecuzioneChiuIva, Art74TerCodiceSenzaAliquotaSiFerma)
{
    UnPacchettoDa1220(az);
    az.Esegui(QStringLiteral("INSERT INTO TabIva (Iva, Descrizione, Aliquota, TipoIva, A74IvaArt74Ter)"
                             " VALUES ('A74', 'Margine agenzie di viaggio', NULL, '0', 'S')"));
    Apri();
    Digita(f, T(20), QStringLiteral("02"));
    Opt(QStringLiteral("OptTipoChiusura74Ter"), 1)->click();
    for (const char *vuota : {"NULL", "''", "' '", "'abc'"}) {
        SCOPED_TRACE(vuota);
        az.Esegui(
            QStringLiteral("UPDATE TabIva SET Aliquota = %1 WHERE Iva = 'A74'").arg(QLatin1String(vuota)));
        const QString righe = Firma(az);
        Stampa({QStringLiteral("Ok"), QStringLiteral("Ok")});
        EXPECT_EQ(
            UltimoTesto(),
            QStringLiteral("Art. 74 Ter: la base imponibile lorda del periodo è 1.220,00, ma il codice IVA "
                           "\"A74\", contrassegnato come aliquota delle agenzie di viaggio, non ha "
                           "l'aliquota: senza di essa l'IVA del margine risulterebbe zero. Indicare "
                           "l'aliquota del codice nella tabella dei codici IVA."));
        EXPECT_FALSE(QFile::exists(az.cartella.filePath(QStringLiteral("chiusura.txt"))));
        EXPECT_EQ(Firma(az), righe);
        EXPECT_EQ(RigheGemelle(az), 0);
    }
    // A rate below 0 would store a VAT on the margin below 0 (-344,10 at -22 %): the closing stops too.
    az.Esegui(QStringLiteral("UPDATE TabIva SET Aliquota = -22 WHERE Iva = 'A74'"));
    const QString righe = Firma(az);
    Stampa({QStringLiteral("Ok"), QStringLiteral("Ok")});
    EXPECT_EQ(
        UltimoTesto(),
        QStringLiteral("Art. 74 Ter: la base imponibile lorda del periodo è 1.220,00, ma l'aliquota -22 del"
                       " codice IVA \"A74\", contrassegnato come aliquota delle agenzie di viaggio, è"
                       " negativa: l'IVA del margine risulterebbe negativa. Correggere l'aliquota del codice"
                       " nella tabella dei codici IVA."));
    EXPECT_FALSE(QFile::exists(az.cartella.filePath(QStringLiteral("chiusura.txt"))));
    EXPECT_EQ(Firma(az), righe) << "stored: "
                                << az.Valore(QStringLiteral("SELECT Art74Imposta AS v FROM IvaDichPeriod"
                                                            " WHERE Anno = 2024 AND DitAttivita = '02'"
                                                            " AND Periodo = 1"))
                                       .toString()
                                       .toStdString();
    EXPECT_EQ(RigheGemelle(az), 0);
    // With its rate the same closing runs: 1.220,00 gross leaves 1.000,00 of base and 220,00 of VAT.
    az.Esegui(QStringLiteral("UPDATE TabIva SET Aliquota = 22 WHERE Iva = 'A74'"));
    Stampa({QStringLiteral("Ok")});
    EXPECT_EQ(UltimoTesto(), QStringLiteral("Confermi la chiusura IVA ?"));
    EXPECT_EQ(az.Valore(QStringLiteral("SELECT Art74Imposta AS v FROM IvaDichPeriod WHERE Anno = 2024"
                                       " AND DitAttivita = '02' AND Periodo = 1"))
                  .toString()
                  .toDouble(),
              220);
}

// The demo settles its operations as the periodic return counts them. Figures of the demo's own
// registrations, worked by hand: the reverse-charge purchase of 13/06 (1.694,88 + 372,87 at 22 %)
// is integrated in the sales register, so its 372,87 are due as well as deducted and stay out of
// the active operations; the intra-EU supply of 04/12 (2.064,19, non-taxable art. 41 DL 331/93)
// is an active operation and its intra-EU part; the travel packages of activity 02 bear 22 % on
// their margin, no costs against them: 134,61 in the first quarter gives 110,34 + 24,27
// (134,61 x 100 / 122 = 110,336...), 3.054,21 + 1.046,67 = 4.100,88 in the fourth 3.361,38 +
// 739,50 (art. 74-ter DPR 633/1972, scorporo of art. 27).
TEST_F(EsecuzioneChiuIva, LaDemoLiquidaComeLaComunicazione)
{
    SenzaIvaPerCassa(az);
    // A trial of the monthly activity's period with the other data cancelled: its figures, and the
    // VAT of the sales register's reverse-charge integrations.
    auto prova = [this](int periodo, const char *revCha = "0") {
        delete f;
        Apri();
        Digita(f, T(30), QString::number(periodo));
        Stampa({QStringLiteral("Ok")});
        scChiuIvaDati d;
        if (f->ogChiuIvaAltDat.isNull()) {
            ADD_FAILURE() << UltimoTesto().toStdString();
            return d;
        }
        d = *f->ogChiuIvaDati();
        const scChiuIvaTot &v = *f->ogChiuIve()->ogChiuIvaTot(ChiuIva::ChiaveTotVen);
        EXPECT_EQ(v.ouImpostaRevCha, E(revCha)) << periodo;
        FineAltriDati(false);
        return d;
    };
    const QString integrazione =
        az.Valore(QStringLiteral("SELECT NumReg AS v FROM MovPnTes WHERE Causale = 'VRC'")).toString();
    ASSERT_FALSE(integrazione.isEmpty());
    const scChiuIvaDati giugno = prova(6, "372.87");
    EXPECT_EQ(giugno.ouVP2AcqRevCha, E("1694.88"));
    az.Esegui(QStringLiteral("DELETE FROM MovPnIva WHERE Anno = 2024 AND NumReg = ?"),
              {Variant(integrazione)});
    const scChiuIvaDati senza = prova(6);
    EXPECT_EQ(giugno.ouVP10 - senza.ouVP10, E("372.87"));
    EXPECT_EQ(giugno.ouVP11, senza.ouVP11);
    EXPECT_EQ(giugno.ouVP10pAtt, senza.ouVP10pAtt);

    const QString cessione =
        az.Valore(QStringLiteral("SELECT NumReg AS v FROM MovPnTes WHERE Causale = 'VIC'")).toString();
    ASSERT_FALSE(cessione.isEmpty());
    const scChiuIvaDati dicembre = prova(12);
    EXPECT_EQ(dicembre.ouVP1CessIntra, E("2064.19"));
    az.Esegui(QStringLiteral("DELETE FROM MovPnIva WHERE Anno = 2024 AND NumReg = ?"), {Variant(cessione)});
    const scChiuIvaDati senzaCessione = prova(12);
    EXPECT_EQ(dicembre.ouVP10pAtt - senzaCessione.ouVP10pAtt, E("2064.19"));
    EXPECT_EQ(senzaCessione.ouVP1CessIntra, Valuta());

    // The travel activity's 74-ter closings of the first and the fourth quarter.
    for (const auto &[trimestre, imposta, imponibile] :
         {std::tuple{1, "24.27", "110.34"}, std::tuple{4, "739.50", "3361.38"}}) {
        delete f;
        Apri();
        Digita(f, T(20), QStringLiteral("02"));
        Opt(QStringLiteral("OptTipoChiusura74Ter"), 1)->click();
        Digita(f, T(30), QString::number(trimestre));
        Stampa({QStringLiteral("Ok")});
        EXPECT_EQ(UltimoTesto(), QStringLiteral("Confermi la chiusura IVA ?"));
        EXPECT_EQ(az.Valore(QStringLiteral("SELECT Art74Imposta AS v FROM IvaDichPeriod WHERE Anno = 2024"
                                           " AND DitAttivita = '02' AND Periodo = ?"),
                            {Variant(trimestre)})
                      .toString()
                      .toDouble(),
                  E(imposta).aDouble())
            << trimestre;
        EXPECT_EQ(az.Valore(QStringLiteral("SELECT Art74Imponibile AS v FROM IvaDichPeriod WHERE Anno = 2024"
                                           " AND DitAttivita = '02' AND Periodo = ?"),
                            {Variant(trimestre)})
                      .toString()
                      .toDouble(),
                  E(imponibile).aDouble())
            << trimestre;
    }
}

// An article 74-ter closing goes from its totals straight to the print and the storing, without
// the other data, with the year's initial cost credit; the twins of its trial are emptied.
TEST_F(EsecuzioneChiuIva, Art74TerSenzaAltriDati)
{
    az.Esegui(
        QStringLiteral("UPDATE IvaRiep SET Art74Ter = 'S', Art74UltPerElab = 0, Art74TerCredCosIni = 250"
                       " WHERE Anno = 2024 AND DitAttivita = '01'"));
    Apri();
    Opt(QStringLiteral("OptTipoChiusura74Ter"), 1)->click();
    Stampa({QStringLiteral("Ok")});
    EXPECT_EQ(UltimoTesto(), QStringLiteral("Confermi la chiusura IVA ?"));
    EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
    EXPECT_EQ(f->oiInDett, -1);
    EXPECT_EQ(f->oiAltriDati, -1);
    ASSERT_NE(f->StampaChiusura(), nullptr);
    EXPECT_EQ(f->StampaChiusura()->oiArt74TerChiu, ChiuIva::TipoChiusura74Ter::Art74Ter);
    EXPECT_TRUE(QFile::exists(az.cartella.filePath(QStringLiteral("chiusura.txt"))));
    EXPECT_EQ(az.Valore(QStringLiteral("SELECT COUNT(*) AS v FROM IvaDichPeriod WHERE Anno = 2024"
                                       " AND DitAttivita = '01' AND Periodo = 1 AND DaTrasmettere = 'N'"))
                  .toString()
                  .toInt(),
              1);
    EXPECT_EQ(RigheGemelle(az), 0);
    EXPECT_TRUE(f->isEnabled());
}

// The summary closing of the travel activity takes into VP10 the margin's VAT that its "Art. 74 Ter"
// closing stored for the quarter. Run first, a definitive summary would settle and close the quarter
// without it: it stops with nothing written; a trial says so and goes on. In the right order the
// demo's first quarter settles as worked by hand from its registrations: the consulting invoices'
// VAT 879,64 + 76,09 + 409,62 = 1.365,35 (the split-payment invoice's 25,68 is paid by the customer,
// art. 17-ter DPR 633/1972; the cash-basis invoice of 06/02 is collected only in July, art. 32-bis
// DL 83/2012), and the margin's VAT of the package of 05/03, 134,61 with no costs: 110,34 + 24,27
// (art. 74-ter DPR 633/1972); 1.389,62 due, nothing to deduct, 1 % interest 13,90 (art. 7 DPR
// 542/1999), 1.403,52 to pay.
TEST_F(EsecuzioneChiuIva, RiepilogativaDopoLaChiusuraArt74Ter)
{
    OpzioniDemo opz;
    opz.registrazioni = 120;
    ASSERT_EQ(AggiornamentoIvaDemo::AggiornaConnessione(az.db, az.conn, opz, QDate(2024, 3, 31)), QString());
    const auto apri = [this](int tipo74, int elab) {
        delete f;
        Apri();
        Digita(f, T(20), QStringLiteral("02"));
        Opt(QStringLiteral("OptTipoChiusura74Ter"), tipo74)->click();
        Elab(elab);
        EXPECT_EQ(T(30)->text(), QStringLiteral("1"));
        EXPECT_FALSE(f->findChild<QGroupBox *>(QStringLiteral("FraSimulo"))->isVisibleTo(f));
    };
    const auto intero = [this](const char *sql) {
        return az.Valore(QString::fromLatin1(sql)).toString().toInt();
    };
    const auto importo = [this](const char *colonna) {
        return Valuta::daDouble(az.Valore(QStringLiteral("SELECT %1 AS v FROM IvaDichPeriod WHERE Anno = 2024"
                                                         " AND DitAttivita = '02' AND Periodo = 1")
                                              .arg(QString::fromLatin1(colonna)))
                                    .toDouble());
    };

    // The wrong order: refused before the confirmation, nothing written.
    apri(2, 1);
    const QString righe = Firma(az);
    Stampa({QStringLiteral("Ok")});
    EXPECT_EQ(UltimoTesto(), PrimaArt74Ter(1));
    EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
    EXPECT_FALSE(QFile::exists(az.cartella.filePath(QStringLiteral("chiusura.txt"))));
    EXPECT_EQ(Firma(az), righe);
    EXPECT_EQ(intero("SELECT COUNT(*) AS v FROM IvaDichPeriod WHERE DitAttivita = '02'"), 0);
    EXPECT_EQ(intero("SELECT UltPerElab + Art74UltPerElab AS v FROM IvaRiep WHERE Anno = 2024"
                     " AND DitAttivita = '02'"),
              0);

    // A trial says the same and goes on, without the margin's VAT.
    apri(2, 0);
    Stampa({QStringLiteral("Ok"), QStringLiteral("Ok")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    EXPECT_EQ(pilota.Testi().mid(pilota.Testi().size() - 2),
              (QStringList{PrimaArt74Ter(1) + ProvaProsegue, QStringLiteral("Confermi la chiusura IVA ?")}));
    EXPECT_EQ(f->ogChiuIvaDati()->ouVP10, E("1365.35"));
    FineAltriDati(false);
    EXPECT_EQ(Firma(az), righe);

    // The "Art. 74 Ter" closing first, then the summary.
    apri(1, 1);
    Stampa({QStringLiteral("Ok")});
    EXPECT_EQ(UltimoTesto(), QStringLiteral("Confermi la chiusura IVA ?"));
    EXPECT_EQ(importo("Art74Imposta"), E("24.27"));
    EXPECT_EQ(importo("Art74Imponibile"), E("110.34"));
    EXPECT_EQ(intero("SELECT Art74UltPerElab AS v FROM IvaRiep WHERE Anno = 2024 AND DitAttivita = '02'"), 1);
    apri(2, 1);
    Stampa({QStringLiteral("Ok")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    EXPECT_EQ(UltimoTesto(), QStringLiteral("Confermi la chiusura IVA ?"));
    const scChiuIvaDati &d = *f->ogChiuIvaDati();
    EXPECT_EQ(d.ouVP10, E("1389.62"));
    EXPECT_EQ(d.ouVP11, Valuta());
    EXPECT_EQ(d.ouVP17Deb, E("1389.62"));
    EXPECT_EQ(d.ouVP19, E("13.90"));
    EXPECT_EQ(d.ouVP21, E("1403.52"));
    FineAltriDati(true);
    EXPECT_EQ(importo("IvaDebPeriodo"), E("1389.62"));
    EXPECT_EQ(importo("Interessi"), E("13.90"));
    EXPECT_EQ(importo("ImpDaVersare"), E("1403.52"));
    // The row keeps the 74-ter figures beside the return lines.
    EXPECT_EQ(importo("Art74Imposta"), E("24.27"));
    EXPECT_EQ(intero("SELECT UltPerElab AS v FROM IvaRiep WHERE Anno = 2024 AND DitAttivita = '02'"), 1);
    EXPECT_EQ(RigheGemelle(az), 0);
}

// The annual summary of the travel activity reads the annual "Art. 74 Ter" row (period 13) the same
// way: while no definitive run stored it (a trial's row is none) the definitive annual summary stops
// with nothing written; once stored it goes on to the confirmation.
TEST_F(EsecuzioneChiuIva, RiepilogativaAnnualeDopoLaChiusuraArt74Ter)
{
    az.TuttoAggiornato();
    SenzaIvaPerCassa(az);
    az.Esegui(QStringLiteral("UPDATE IvaRiep SET UltPerElab = 4, Art74UltPerElab = 4 WHERE Anno = 2024"
                             " AND DitAttivita = '02'"));
    Apri();
    Digita(f, T(20), QStringLiteral("02"));
    Opt(QStringLiteral("OptTipoChiusura74Ter"), 2)->click();
    Opt(QStringLiteral("OptTipoChiusura"), 1)->click();
    Elab(1);
    for (const char *riga : {"", "N"}) {
        SCOPED_TRACE(riga);
        if (riga[0])
            az.Esegui(QStringLiteral("INSERT INTO IvaDichPeriod (Anno, DitAttivita, Periodo, DaTrasmettere,"
                                     " Art74Imposta) VALUES (2024, '02', 13, ?, 500)"),
                      {Variant(QString::fromLatin1(riga))});
        const QString righe = Firma(az);
        Stampa({QStringLiteral("Ok")});
        EXPECT_EQ(UltimoTesto(), PrimaArt74Ter(0));
        EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
        EXPECT_EQ(Firma(az), righe);
        EXPECT_EQ(az.Valore(QStringLiteral("SELECT COUNT(*) AS v FROM IvaRiep WHERE Anno = 2025"))
                      .toString()
                      .toInt(),
                  0);
    }
    az.Esegui(QStringLiteral("UPDATE IvaDichPeriod SET DaTrasmettere = 'S' WHERE Periodo = 13"));
    Stampa({QStringLiteral("Annulla")});
    EXPECT_EQ(UltimoTesto(), QStringLiteral("Confermi la chiusura IVA ?"));
    EXPECT_TRUE(BlocchiLiberi(az));
}

// An entry of the period registered, or taken back from the VAT update, after the window read the
// year is seen by a definitive run, which reads the pending entries again under its lock.
TEST_F(EsecuzioneChiuIva, EsecuzioneRileggeIMovimentiNonAggiornati)
{
    az.TuttoAggiornato();
    SenzaIvaPerCassa(az);
    Apri();
    Elab(1);
    ASSERT_FALSE(f->findChild<QGroupBox *>(QStringLiteral("FraSimulo"))->isVisibleTo(f));
    const QString righe = Firma(az);
    const QString tolta =
        az.Valore(QStringLiteral("SELECT MIN(t.NumReg) AS v FROM MovPnTes t INNER JOIN MovPnIva i"
                                 " ON t.Anno = i.Anno AND t.NumReg = i.NumReg"
                                 " WHERE t.Anno = 2024 AND t.DataReg <= '2024-01-31'"
                                 " AND COALESCE(t.IvaPerCassa, 'N') = 'N'"))
            .toString();
    const QString pref =
        az.Valore(QStringLiteral("SELECT PreProt AS v FROM MovPnTes WHERE Anno = 2024 AND NumReg = ") + tolta)
            .toString();
    az.Esegui(QStringLiteral("UPDATE MovPnTes SET StatoIva = NULL WHERE Anno = 2024 AND NumReg = ") + tolta);
    pilota.Premi(QStringLiteral("Ok"));
    Stampa({QStringLiteral("Ok")});
    // Named: one of the period.
    EXPECT_EQ(UltimoTesto(),
              QStringLiteral("Impossibile effettuare la chiusura IVA del periodo richiesto in quanto "
                             "ci sono movimenti non aggiornati:\r\nReg.Nr. %1 Anno 2024 registro \"V\""
                             " prefisso \"%2\": non ha l'aggiornamento IVA")
                  .arg(tolta, pref));
    EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
    EXPECT_EQ(Firma(az), righe);
    EXPECT_TRUE(BlocchiLiberi(az));
}

// A definitive run whose storing fails writes nothing at all (the period's row, the year's
// closing and the register's page go together), shows why, and gives everything back.
TEST_F(EsecuzioneChiuIva, MemorizzazioneFallitaNonScriveNulla)
{
    SenzaIvaPerCassa(az);
    ASSERT_EQ(AggiornaIvaReale(az, QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024")), QString());
    Apri();
    const QString righe = Firma(az);
    Elab(1);
    Stampa({QStringLiteral("Ok")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    az.Esegui(QStringLiteral("ALTER TABLE LibriIva RENAME TO LibriIvaAltrove"));
    pilota.Premi(QStringLiteral("Ok"));
    pilota.Premi(QStringLiteral("Ok"));
    const int prima = pilota.Testi().size();
    FineAltriDati(true);
    const QStringList mostrati = pilota.Testi().mid(prima);
    EXPECT_FALSE(mostrati.isEmpty());
    qDebug() << mostrati << pilota.InAttesa();
    EXPECT_TRUE(mostrati.join(u'|').contains(QStringLiteral("LibriIva")))
        << mostrati.join(u'|').toStdString();
    // The message says that the print was made, that the period was not stored and what to do.
    const QString messaggio = mostrati.value(0);
    EXPECT_TRUE(messaggio.startsWith(QStringLiteral(
        "La chiusura IVA è stata stampata, ma il periodo 1 del 2024 non è stato memorizzato:\r\n"
        "Errore durante l'aggiornamento dell'ultima pagina del registro IVA: ")))
        << messaggio.toStdString();
    EXPECT_TRUE(messaggio.endsWith(
        QStringLiteral("\r\nIl periodo non risulta elaborato e le pagine del registro IVA non sono state"
                       " aggiornate: la stampa eseguita non vale. Rimossa la causa dell'errore, rieseguire"
                       " la chiusura IVA del periodo in Stampa effettiva (esecuzione).")))
        << messaggio.toStdString();
    az.Esegui(QStringLiteral("ALTER TABLE LibriIvaAltrove RENAME TO LibriIva"));
    EXPECT_EQ(Firma(az), righe);
    EXPECT_TRUE(BlocchiLiberi(az));
    EXPECT_TRUE(f->isEnabled());
    EXPECT_EQ(f->oiInDett, -1);
}

// Another terminal writes the company file when a definitive run would store its period, after its
// print (shown on the screen): the run stores nothing, and its message says that the company is in
// use, in the words of the opening, alone in the place of the store's error line (no empty step, no
// error number).
TEST_F(EsecuzioneChiuIva, DittaInUsoDaUnAltroTerminaleAllaMemorizzazione)
{
    const QString righe = GennaioDefinitivoBreveAttesa();
    f->mgOpzSta->oiStaVid = OpzSta::Video;
    Stampa({QStringLiteral("Ok")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    const int prima = pilota.Testi().size();
    {
        // The other terminal begins its write once the print has ended, while its preview is open.
        std::optional<AltraScrittura> altro;
        OsservaAnteprima anteprima([&](FrmVStampa *) {
            altro.emplace(az.nome);
            EXPECT_TRUE(altro->Attiva());
        });
        pilota.Premi(QStringLiteral("Ok"));
        pilota.Premi(QStringLiteral("Ok"));
        FineAltriDati(true);
        EXPECT_TRUE(anteprima.Lasciata());
    }
    const QStringList mostrati = pilota.Testi().mid(prima);
    ASSERT_FALSE(mostrati.isEmpty());
    EXPECT_EQ(mostrati.value(0),
              QStringLiteral(
                  "La chiusura IVA è stata stampata, ma il periodo 1 del 2024 non è stato memorizzato:\r\n") +
                  DbConnessioni::MsgInUso(QFileInfo(az.nome).absoluteFilePath()) +
                  QStringLiteral(
                      "\r\nIl periodo non risulta elaborato e le pagine del registro IVA non sono state"
                      " aggiornate: la stampa eseguita non vale. Rimossa la causa dell'errore, rieseguire"
                      " la chiusura IVA del periodo in Stampa effettiva (esecuzione)."))
        << mostrati.join(u'|').toStdString();
    EXPECT_EQ(Firma(az), righe);
    EXPECT_TRUE(BlocchiLiberi(az));
    EXPECT_EQ(f->oiInDett, -1);
}

// Another terminal writes the company file when the other data of a definitive run are confirmed:
// the run cannot leave the record of its pages on the register before its first page, so it prints
// and stores nothing, saying that the company is in use.
TEST_F(EsecuzioneChiuIva, DittaInUsoDaUnAltroTerminalePrimaDellaStampa)
{
    const QString righe = GennaioDefinitivoBreveAttesa();
    Stampa({QStringLiteral("Ok")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    const int prima = pilota.Testi().size();
    {
        AltraScrittura altro(az.nome);
        ASSERT_TRUE(altro.Attiva());
        pilota.Premi(QStringLiteral("Ok"));
        FineAltriDati(true);
    }
    EXPECT_EQ(
        pilota.Testi().mid(prima),
        QStringList{QStringLiteral("Chiusura IVA non eseguita: la stampa sulle pagine del registro \"V\" non"
                                   " si può registrare: ") +
                    DbConnessioni::MsgInUso(QFileInfo(az.nome).absoluteFilePath())});
    EXPECT_FALSE(QFile::exists(az.cartella.filePath(QStringLiteral("chiusura.txt"))));
    EXPECT_EQ(Firma(az), righe);
    EXPECT_TRUE(BlocchiLiberi(az));
    EXPECT_EQ(f->oiInDett, -1);
}

// The quarterly activity's first quarter as a trial, and the annual closing of the monthly one:
// each reaches its other data with the period's figures; the quarter is stored under its own
// activity and number, the annual closing cancelled leaves nothing.
TEST_F(EsecuzioneChiuIva, TrimestraleEAnnualeInProva)
{
    Apri();
    Digita(f, T(20), QStringLiteral("02"));
    ASSERT_EQ(f->findChild<QLabel *>(QStringLiteral("LabTipoLiq"))->text(), QStringLiteral("Trimestrale"));
    // The travel activity: its summary closing, a trial before the "Art. 74 Ter" closing.
    Opt(QStringLiteral("OptTipoChiusura74Ter"), 2)->click();
    ASSERT_EQ(T(30)->text(), QStringLiteral("1"));
    Stampa({QStringLiteral("Ok"), QStringLiteral("Ok")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    EXPECT_EQ(f->ogChiuIvaDati()->osTipoLiq, QStringLiteral("T"));
    FineAltriDati(true);
    EXPECT_EQ(az.Valore(QStringLiteral("SELECT COUNT(*) AS v FROM IvaDichPeriod WHERE Anno = 2024"
                                       " AND DitAttivita = '02' AND Periodo = 1 AND DaTrasmettere = 'N'"))
                  .toString()
                  .toInt(),
              1);
    EXPECT_EQ(RigheGemelle(az), 0);

    const QString righe = Firma(az);
    Digita(f, T(20), QStringLiteral("01"));
    Opt(QStringLiteral("OptTipoChiusura"), 1)->click();
    Stampa({QStringLiteral("Ok")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    EXPECT_EQ(f->Stato().mtDataIniPer, QDate(2024, 1, 1));
    EXPECT_EQ(f->Stato().mtDataFinPer, QDate(2024, 12, 31));
    FineAltriDati(false);
    EXPECT_EQ(Firma(az), righe);
    EXPECT_EQ(RigheGemelle(az), 0);
    EXPECT_TRUE(BlocchiLiberi(az));
}

// Every check of the request stops the run with its message: nothing written, the twins empty.
struct CasoRichiesta {
    const char *nome;
    std::function<void(EsecuzioneChiuIva &, frmChiuIva &)> prepara;
    QStringList risposte;
    QString messaggio;
};

class ControlliRichiesta : public EsecuzioneChiuIva, public ::testing::WithParamInterface<int>
{
};

std::vector<CasoRichiesta> CasiRichiesta()
{
    auto testo = [](int i, const char *t) {
        return [i, t](EsecuzioneChiuIva &, frmChiuIva &f) { f.Txt(i)->setText(QString::fromUtf8(t)); };
    };
    auto esecuzione = [](frmChiuIva &f) {
        f.findChild<QRadioButton *>(QStringLiteral("OptTipoElab(1)"))->click();
    };
    return {
        {"anno", testo(10, ""), {QStringLiteral("Ok")}, QStringLiteral("Si prega di inserire l'anno")},
        {"attivita",
         testo(20, ""),
         {QStringLiteral("Ok")},
         QStringLiteral("Si prega di inserire il codice attività")},
        {"periodo", testo(30, ""), {QStringLiteral("Ok")}, QStringLiteral("Si prega di inserire il periodo")},
        {"dataChiusura",
         [esecuzione](EsecuzioneChiuIva &, frmChiuIva &f) {
             esecuzione(f);
             f.Txt(25)->setText(QString());
         },
         {QStringLiteral("Ok")},
         QStringLiteral("Elaborazione in esecuzione: si prega di inserire la data di chiusura")},
        {"dateVuote",
         testo(40, ""),
         {QStringLiteral("Ok")},
         QStringLiteral("Si prega di inserire le date di registrazione")},
        {"dateDecrescenti",
         [](EsecuzioneChiuIva &, frmChiuIva &f) {
             f.Txt(50)->setText(UtilComuni::AData(Variant(f.Txt(40)->text()))
                                    .addDays(-1)
                                    .toString(QStringLiteral("dd/MM/yyyy")));
         },
         {QStringLiteral("Ok")},
         QStringLiteral("Si prega di inserire le date di registrazione in ordine crescente")},
        {"dateAnniDiversi",
         [](EsecuzioneChiuIva &, frmChiuIva &f) { f.Txt(50)->setText(QStringLiteral("02/01/2025")); },
         {QStringLiteral("Ok")},
         QStringLiteral("Le date devono appartenere allo stesso anno")},
        {"cassaDopoLaPrimaData",
         [](EsecuzioneChiuIva &, frmChiuIva &f) {
             f.Txt(40)->setText(
                 f.Stato().mtPrimaDataNonAggCassa.addDays(1).toString(QStringLiteral("dd/MM/yyyy")));
         },
         {QStringLiteral("Ok")},
         QStringLiteral("Iva per cassa: bisogna simulare dall'ultima data NON ancora aggiornata")},
        {"esecuzioneConMovimentiNonAggiornati",
         [esecuzione](EsecuzioneChiuIva &, frmChiuIva &f) { esecuzione(f); },
         {QStringLiteral("Ok")},
         QStringLiteral(
             "Impossibile effettuare la chiusura IVA del periodo richiesto in quanto ci sono movimenti non "
             "aggiornati")},
        {"margini",
         [](EsecuzioneChiuIva &, frmChiuIva &f) {
             f.findChild<QRadioButton *>(QStringLiteral("OptIntestazione(1)"))->click();
         },
         {QStringLiteral("Ok")},
         QStringLiteral(
             "Si prega di indicare il margine alto e basso espresso in righe o mm. a seconda della "
             "stampante di destinazione")},
        {"primaPagina",
         testo(80, ""),
         {QStringLiteral("Ok")},
         QStringLiteral("Numero della prima pagina obbligatorio")},
        {"annullaConferma",
         [](EsecuzioneChiuIva &, frmChiuIva &) {},
         {QStringLiteral("Annulla")},
         QStringLiteral("Confermi la chiusura IVA ?")},
        {"gemelleDiUnaCorsaMorta",
         [](EsecuzioneChiuIva &t, frmChiuIva &) {
             EXPECT_EQ(AggiornaIva(t.az, QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024"), true),
                       QString());
         },
         {QStringLiteral("Ok"), QStringLiteral("No"), QStringLiteral("Ok")},
         QStringLiteral("Elaborazione interrotta")},
        {"margineInErrore",
         [](EsecuzioneChiuIva &t, frmChiuIva &f) {
             // February reads the stored January, which the margin-scheme figures cannot find.
             Digita(&f, f.Txt(30), QStringLiteral("2"));
             t.az.Esegui(QStringLiteral("ALTER TABLE IvaDichPeriod RENAME TO IvaDichPeriodAltrove"));
         },
         {QStringLiteral("Ok"), QStringLiteral("Ok")},
         QStringLiteral("Errore durante il calcolo dei dati del regime del margine: ")},
        {"copiaGemelleInErrore",
         [](EsecuzioneChiuIva &t, frmChiuIva &) {
             t.az.Esegui(QStringLiteral("ALTER TABLE IvaProgPeriod RENAME TO IvaProgPeriodAltrove"));
         },
         {QStringLiteral("Ok"), QStringLiteral("Ok")},
         QStringLiteral("Errore(1): no such table: IvaProgPeriod")},
        {"simulazioneInErrore",
         [](EsecuzioneChiuIva &t, frmChiuIva &) {
             t.az.Esegui(QStringLiteral("ALTER TABLE TabIva RENAME TO TabIvaAltrove"));
         },
         {QStringLiteral("Ok"), QStringLiteral("Ok")},
         QStringLiteral("Errore durante la simulazione dell'aggiornamento IVA: errore ")},
        {"codiceSenzaAliquota",
         [](EsecuzioneChiuIva &t, frmChiuIva &) {
             t.az.Esegui(QStringLiteral("UPDATE TabIva SET Aliquota = NULL WHERE Iva = '22'"));
         },
         {QStringLiteral("Ok"), QStringLiteral("Ok")},
         QStringLiteral("Errore durante la simulazione dell'aggiornamento IVA: ") +
             AggioIva::MsgCodiciSenzaAliquota({QStringLiteral("22")})},
        // Empty text, which the embedded database keeps, is no rate either.
        {"codiceConAliquotaVuota",
         [](EsecuzioneChiuIva &t, frmChiuIva &) {
             t.az.Esegui(QStringLiteral("UPDATE TabIva SET Aliquota = '' WHERE Iva = '22'"));
         },
         {QStringLiteral("Ok"), QStringLiteral("Ok")},
         QStringLiteral("Errore durante la simulazione dell'aggiornamento IVA: ") +
             AggioIva::MsgCodiciSenzaAliquota({QStringLiteral("22")})},
        {"totaliInErrore",
         [](EsecuzioneChiuIva &t, frmChiuIva &) {
             t.az.Esegui(QStringLiteral("UPDATE IvaRiep SET Plafond = 'S'"));
             t.az.Esegui(QStringLiteral("ALTER TABLE Plafond RENAME TO PlafondAltrove"));
         },
         {QStringLiteral("Ok"), QStringLiteral("Ok")},
         QStringLiteral("Errore durante il calcolo del plafond: Errore nell'apertura della selezione: ")},
    };
}

TEST_P(ControlliRichiesta, FermaSenzaScrivereNulla)
{
    const CasoRichiesta caso = CasiRichiesta().at(size_t(GetParam()));
    // Cases that change tables see them restored by a fresh company for each case.
    Apri();
    caso.prepara(*this, *f);
    const QString righe = Firma(az);
    const int prima =
        int(az.Valore(QStringLiteral("SELECT COUNT(*) AS v FROM IvaProgApp")).toString().toInt());
    Stampa(caso.risposte);
    EXPECT_TRUE(UltimoTesto().startsWith(caso.messaggio)) << UltimoTesto().toStdString();
    EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
    EXPECT_TRUE(f->isEnabled());
    EXPECT_TRUE(BlocchiLiberi(az));
    EXPECT_EQ(az.Valore(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE StatoIva = 'T'"))
                  .toString()
                  .toInt(),
              0);
    if (QString::fromLatin1(caso.nome) == u"gemelleDiUnaCorsaMorta") {
        // Under the twins' lock the rows can only be a dead run's: the question says so.
        EXPECT_TRUE(pilota.Testi().contains(QStringLiteral(
            "Un'elaborazione precedente è stata interrotta e ha lasciato i suoi dati di lavoro: confermi la"
            " loro cancellazione e il proseguimento della nuova elaborazione ?")))
            << pilota.Testi().join(u'|').toStdString();
        // "&No" leaves the other run's rows where they are.
        EXPECT_EQ(az.Valore(QStringLiteral("SELECT COUNT(*) AS v FROM IvaProgApp")).toString().toInt(),
                  prima);
        EXPECT_GT(prima, 0);
    } else {
        EXPECT_EQ(RigheGemelle(az), 0);
        EXPECT_EQ(Firma(az), righe);
    }
}

INSTANTIATE_TEST_SUITE_P(Casi, ControlliRichiesta, ::testing::Range(0, int(CasiRichiesta().size())),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return std::string(CasiRichiesta().at(size_t(info.param)).nome);
                         });

// A January registration whose VAT lines were lost: the trial lists it before simulating and the
// definitive run before its totals; "Annulla operazione" stops the run with nothing written and the
// twins emptied, "Prosegui" goes on to the other data.
struct CasoRigheMancanti {
    const char *nome;
    bool definitiva;
    const char *risposta;
    bool prosegue;
};

class RigheIvaMancanti : public EsecuzioneChiuIva, public ::testing::WithParamInterface<CasoRigheMancanti>
{
};

TEST_P(RigheIvaMancanti, ElencateNellaCorsa)
{
    const CasoRigheMancanti &c = GetParam();
    if (c.definitiva) {
        SenzaIvaPerCassa(az);
        ASSERT_EQ(AggiornaIvaReale(az, QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024")),
                  QString());
    }
    const QString numero =
        az.Valore(QStringLiteral("SELECT MAX(t.NumReg) AS v FROM MovPnTes t JOIN MovPnIva i"
                                 " ON i.Anno = t.Anno AND i.NumReg = t.NumReg"
                                 " WHERE t.Anno = 2024 AND t.DataReg <= '2024-01-31'"))
            .toString();
    ASSERT_FALSE(numero.isEmpty());
    // Its detail line names its VAT code, as the entry module writes it; the VAT lines are gone.
    az.Esegui(
        QStringLiteral("UPDATE MovPnDett SET Iva = '22' WHERE Anno = 2024 AND NumReg = ? AND RigReg = 1"),
        {Variant(numero)});
    az.Esegui(QStringLiteral("DELETE FROM MovPnIva WHERE Anno = 2024 AND NumReg = ?"), {Variant(numero)});
    Apri();
    if (c.definitiva)
        Elab(1);
    const QString righe = Firma(az);
    QString elenco;
    pilota.Premi(QStringLiteral("Ok"));
    pilota.Premi(QString::fromUtf8(c.risposta), [&elenco](QWidget *w) {
        if (auto *t = w->findChild<QPlainTextEdit *>(QStringLiteral("txtMancano")))
            elenco = t->toPlainText();
    });
    Premi(f, QStringLiteral("ComStampa"));
    ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0 && !f->InElaborazione(); }))
        << pilota.Testi().join(u'|').toStdString();
    EXPECT_TRUE(elenco.startsWith(QStringLiteral("Registrazioni con dati Iva mancanti\nAnno\tNumero")))
        << elenco.toStdString();
    EXPECT_TRUE(elenco.contains(QStringLiteral("\n2024\t") + numero)) << elenco.toStdString();
    if (c.prosegue) {
        ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
        FineAltriDati(false);
    } else {
        EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
        EXPECT_EQ(Firma(az), righe);
    }
    EXPECT_EQ(RigheGemelle(az), 0);
    EXPECT_TRUE(BlocchiLiberi(az));
    EXPECT_EQ(f->oiInDett, -1);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, RigheIvaMancanti,
    ::testing::Values(CasoRigheMancanti{"ProvaAnnullata", false, "Annulla operazione", false},
                      CasoRigheMancanti{"ProvaProsegue", false, "Prosegui", true},
                      CasoRigheMancanti{"EsecuzioneAnnullata", true, "Annulla operazione", false},
                      CasoRigheMancanti{"EsecuzioneProsegue", true, "Prosegui", true}),
    [](const auto &info) { return std::string(info.param.nome); });

// January's VAT due of activity "01" on the demo, worked by hand from its entries: the sales' VAT
// 600,02 (330,76 at 10 % + 269,26 at 22 %); the receipts to ventilate, 765,16, all at 22 %, the only
// rate of January's purchases for resale: 627,18 + 137,98 (765,16 x 100 / 122 = 627,180...,
// art. 27 DPR 633/1972); the margin sale of 2.379,00 with no costs, at 22 %: 1.950,00 + 429,00.
const Valuta IvaDebitoGennaio = E("1167.00");

Valuta IvaDebitoMemorizzata(AziendaChiuIva &az)
{
    return UtilComuni::AValuta(
        az.Valore(QStringLiteral("SELECT IvaDebPeriodo AS v FROM IvaDichPeriod"
                                 " WHERE Anno = 2024 AND DitAttivita = '01' AND Periodo = 1")));
}

// January's ordinary 22 % sale and its margin sale, VAT-updated, then left without a registration
// date (Null, or on SQLite empty text) by an import or a repair: the progressives count the first,
// the date ranges of the margin miss the second, and a definitive run stored 738,00 of VAT due
// for 1.167,00. It names them and stops before it writes anything; dated again, it stores
// 1.167,00. A trial says so and goes on to the other data.
struct CasoSenzaData {
    const char *nome;
    AziendaChiuIva::Motore motore;
    const char *vuoto;
    bool definitiva;
};

class RegistrazioniSenzaData : public SuMotore<CasoSenzaData, EsecuzioneChiuIva>
{
protected:
    RegistrazioniSenzaData() : SuMotore(MotoreDelCaso()) {}
};

TEST_P(RegistrazioniSenzaData, DefinitivaFermaProvaAvvisa)
{
    const CasoSenzaData &c = GetParam();
    SenzaIvaPerCassa(az);
    ASSERT_EQ(AggiornaIvaReale(az, QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024")), QString());
    // The first sale of January of a book: the used-goods book "BU" holds purchases too.
    const QString gennaio =
        QStringLiteral("SELECT MIN(t.NumReg) AS v FROM MovPnTes t JOIN Causali c ON c.Causale = t.Causale"
                       " WHERE t.Anno = 2024 AND t.StatoIva = 'A' AND c.TipoReg = 'V'"
                       " AND t.DataReg <= '2024-01-31' AND t.PreProt = ? AND EXISTS (SELECT 1 FROM MovPnIva i"
                       " WHERE i.Anno = t.Anno AND i.NumReg = t.NumReg AND i.Iva = ?)");
    const qint32 vendita =
        UtilComuni::ALong(az.Valore(gennaio, {Variant(QStringLiteral("V")), Variant(QStringLiteral("22"))}));
    const qint32 margine = UtilComuni::ALong(
        az.Valore(gennaio, {Variant(QStringLiteral("BU")), Variant(QStringLiteral("M22"))}));
    ASSERT_GT(vendita, 0);
    ASSERT_GT(margine, 0);
    const QString senzaData =
        QStringLiteral(" WHERE Anno = 2024 AND NumReg IN (%1, %2)").arg(vendita).arg(margine);
    az.Esegui(QStringLiteral("UPDATE MovPnTes SET DataReg = %1").arg(QLatin1String(c.vuoto)) + senzaData);
    // How the run names each: NULL and blanks are no date at all, other text is named.
    const QString testo = QString::fromLatin1(c.vuoto).mid(1).chopped(1);
    const QString motivo = testo.trimmed().isEmpty() || QLatin1String(c.vuoto) == QLatin1String("NULL")
                               ? QStringLiteral("non ha data di registrazione")
                               : QStringLiteral("la data di registrazione '%1' non è una data").arg(testo);
    const auto voce = [&](qint32 n) {
        return QStringLiteral("Reg.Nr. %1 Anno 2024 registro \"V\" prefisso \"%2\": ")
                   .arg(n)
                   .arg(n == vendita ? QStringLiteral("V") : QStringLiteral("BU")) +
               motivo;
    };
    const QString elenco =
        voce(std::min(vendita, margine)) + QStringLiteral("\r\n") + voce(std::max(vendita, margine));
    Apri();
    if (c.definitiva)
        Elab(1);
    const QString righe = Firma(az);
    Stampa({QStringLiteral("Ok"), QStringLiteral("Ok")});
    if (!c.definitiva) {
        ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
        EXPECT_EQ(
            UltimoTesto(),
            QStringLiteral("Queste registrazioni del periodo sono senza data di registrazione: la chiusura"
                           " di prova non le conta per intero e le sue cifre possono non essere"
                           " esatte:\r\n") +
                elenco);
        FineAltriDati(false);
        EXPECT_EQ(Firma(az), righe);
        EXPECT_EQ(RigheGemelle(az), 0);
        return;
    }
    EXPECT_EQ(UltimoTesto(), NonEseguita(elenco));
    EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
    EXPECT_EQ(Firma(az), righe);
    EXPECT_EQ(RigheGemelle(az), 0);
    EXPECT_TRUE(BlocchiLiberi(az));
    EXPECT_EQ(f->oiInDett, -1);

    az.Esegui(QStringLiteral("UPDATE MovPnTes SET DataReg = DataProt") + senzaData);
    Stampa({QStringLiteral("Ok")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    FineAltriDati(true);
    EXPECT_EQ(IvaDebitoMemorizzata(az), IvaDebitoGennaio);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, RegistrazioniSenzaData,
    ::testing::Values(
        CasoSenzaData{"DefinitivaNull", AziendaChiuIva::Motore::SQLite, "NULL", true},
        CasoSenzaData{"DefinitivaVuota", AziendaChiuIva::Motore::SQLite, "''", true},
        CasoSenzaData{"DefinitivaNullPostgreSQL", AziendaChiuIva::Motore::PostgreSQL, "NULL", true},
        CasoSenzaData{"ProvaNull", AziendaChiuIva::Motore::SQLite, "NULL", false},
        CasoSenzaData{"ProvaVuota", AziendaChiuIva::Motore::SQLite, "''", false},
        CasoSenzaData{"ProvaNullPostgreSQL", AziendaChiuIva::Motore::PostgreSQL, "NULL", false},
        CasoSenzaData{"DefinitivaSpazio", AziendaChiuIva::Motore::SQLite, "' '", true},
        CasoSenzaData{"DefinitivaParola", AziendaChiuIva::Motore::SQLite, "'abc'", true},
        CasoSenzaData{"DefinitivaDataItaliana", AziendaChiuIva::Motore::SQLite, "'15/01/2024'", true},
        CasoSenzaData{"ProvaDataItaliana", AziendaChiuIva::Motore::SQLite, "'15/01/2024'", false}),
    [](const auto &info) { return std::string(info.param.nome); });

// A VAT rate held as text that is no number, which the embedded database keeps, is no rate: the
// definitive run of January stopped on Null but stored 1.029,02 of VAT due on '', the receipts'
// 137,98 spread at rate 0. It stops on each as on Null, a blank one as missing, a word as no number;
// with the rate back, written the Italian way, it stores 1.167,00.
TEST_F(EsecuzioneChiuIva, AliquotaVuotaFermaLaDefinitiva)
{
    SenzaIvaPerCassa(az);
    ASSERT_EQ(AggiornaIvaReale(az, QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024")), QString());
    Apri();
    Elab(1);
    const QString righe = Firma(az);
    const std::pair<const char *, QString> aliquote[] = {
        {"''", TotaliChiuIva::MsgCodiciSenzaAliquota({QStringLiteral("22")})},
        {"' '", TotaliChiuIva::MsgCodiciSenzaAliquota({QStringLiteral("22")})},
        {"'abc'",
         QStringLiteral("Liquidazione non eseguita: l'aliquota 'abc' del codice IVA \"22\" non è un"
                        " numero: correggerla nella tabella dei codici IVA e ripetere la liquidazione.")},
    };
    for (const auto &[aliquota, fermata] : aliquote) {
        SCOPED_TRACE(aliquota);
        az.Esegui(
            QStringLiteral("UPDATE TabIva SET Aliquota = %1 WHERE Iva = '22'").arg(QLatin1String(aliquota)));
        Stampa({QStringLiteral("Ok"), QStringLiteral("Ok")});
        EXPECT_EQ(UltimoTesto(), fermata);
        EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
        EXPECT_EQ(Firma(az), righe);
        EXPECT_TRUE(BlocchiLiberi(az));
    }

    az.Esegui(QStringLiteral("UPDATE TabIva SET Aliquota = '22,00' WHERE Iva = '22'"));
    Stampa({QStringLiteral("Ok")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    FineAltriDati(true);
    EXPECT_EQ(IvaDebitoMemorizzata(az), IvaDebitoGennaio);
}

// January with a purchase for resale of 20 January too, 1.000,00 + 40,00 at 4 % under code "4V", to be
// sold at 1.100,00 VAT included: "4V" ventilates by the special code "10". January's base is then
// 5.095,66 at 22 % and 1.100,00 at 10 %, and its VAT due, by hand: the sales' 600,02 and the margin's
// 429,00 as above; the receipts to ventilate, 765,16, spread by the base (DM 24/02/1973, art. 24 DPR
// 633/1972): 765,16 x 1.100,00 / 6.195,66 = 135,85 at 10 %, 123,50 + 12,35, and the rest, 629,31, at
// 22 %, 515,83 + 113,48 (scorporo, art. 27 DPR 633/1972): 600,02 + 429,00 + 12,35 + 113,48 = 1.154,85.
const Valuta IvaDebitoGennaioConAcquisto = E("1154.85");

void AcquistoDaVentilare(AziendaChiuIva &az)
{
    const qint32 acquisto = UtilComuni::ALong(
        az.Valore(QStringLiteral("SELECT MAX(NumReg) + 1 AS v FROM MovPnTes WHERE Anno = 2024")));
    az.Esegui(
        QStringLiteral("INSERT INTO MovPnTes (Anno, NumReg, DataReg, Causale, PreDoc, NumDoc, DataDoc,"
                       " PreProt, NumProt, DataProt, IvaPerCassa) VALUES (2024, ?, ?, 'FA', '', '77', ?,"
                       " 'A', 9001, ?, 'N')"),
        {Variant(acquisto), Variant(QDate(2024, 1, 20)), Variant(QDate(2024, 1, 20)),
         Variant(QDate(2024, 1, 20))});
    az.Esegui(QStringLiteral("INSERT INTO MovPnIva (Anno, NumReg, RigaIva, Iva, Imponibile, Imposta,"
                             " ImpVentilazione) VALUES (2024, ?, 1, '4V', 1000, 40, 1100)"),
              {Variant(acquisto)});
}

// A rate or an amount that January's settlement computes with, left wrong after January's VAT update
// (the table of codes edited, an import or a repair of the progressives): a rate below 0 or none,
// an amount that is no number (a word, NaN, infinity, a blank text, which only the embedded database
// keeps) or beyond an amount's limit. The definitive run closed January on a figure it made up with
// no word: the receipts spread at the wrong rate, or by a base counted 0, or a VAT counted 0. Read as
// the VAT update reads them, the trial and the definitive run both stop naming them, with nothing
// stored; mended, the definitive run stores the 1.154,85 worked by hand above. An amount written the
// Italian way is that amount to the sums as to the update: 1.154,85 at once. A rate that is no number
// is named as stored, an amount beyond the limit in the Italian form, as the update names them.
struct CasoLettura {
    const char *nome;
    const char *tabella; // "TabIva" (the code's rate), or the row of January it damages: the
                         // progressives of a kind ("IvaProgA", "IvaProgV"), the receipts to ventilate
    const char *codice;
    const char *colonna;
    const char *valore; // as written in SQL
    const char *testo;  // how the stop names it: the reason of a rate, or the amount as read; none for
                        // a value read as a number, or Null
    bool sqlite = true; // the backends whose column holds the value
    bool postgres = true;
};

class LettureDellaLiquidazione
    : public SuMotore<std::tuple<CasoLettura, AziendaChiuIva::Motore>, EsecuzioneChiuIva>
{
protected:
    LettureDellaLiquidazione() : SuMotore(MotoreDelCaso()) {}
    void PreparaCaso() override
    {
        const CasoLettura &c = std::get<0>(GetParam());
        if (MotoreDelCaso() == AziendaChiuIva::Motore::PostgreSQL) {
            if (!c.postgres)
                GTEST_SKIP() << "PostgreSQL cannot hold the value in the column";
        } else if (!c.sqlite) {
            GTEST_SKIP() << "a value only the server's column holds";
        }
    }
};

TEST_P(LettureDellaLiquidazione, ProvaEDefinitivaLeNominanoSenzaScrivere)
{
    const CasoLettura &c = std::get<0>(GetParam());
    SenzaIvaPerCassa(az);
    AcquistoDaVentilare(az);
    ASSERT_EQ(AggiornaIvaReale(az, QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024")), QString());
    const QString tabella = QString::fromLatin1(c.tabella);
    const QString codice = QString::fromLatin1(c.codice);
    const QString colonna = QString::fromLatin1(c.colonna);
    // The damaged row: the code's; the code's progressive of its kind, of the first book that has the
    // amount; the activity's receipts to ventilate of January.
    QString tab = tabella;
    QString dove;
    QString nome;
    if (tabella == u"TabIva") {
        dove = QStringLiteral(" WHERE Iva = '%1'").arg(codice);
    } else if (tabella == u"IvaProgPeriod") {
        dove = QStringLiteral(" WHERE Anno = 2024 AND Periodo = 1 AND DitAttivita = '01'");
        nome = QStringLiteral("incassi da ventilare del periodo 1/2024 dell'attività \"01\"");
    } else {
        tab = QStringLiteral("IvaProg");
        const QString tipo = tabella.right(1);
        const QString pref = az.Valore(QStringLiteral("SELECT MIN(Pref) AS v FROM IvaProg WHERE Anno = 2024"
                                                      " AND Periodo = 1 AND TipoReg = ? AND Iva = ?"
                                                      " AND %1 <> 0")
                                           .arg(colonna),
                                       {Variant(tipo), Variant(codice)})
                                 .toString();
        ASSERT_FALSE(pref.isEmpty());
        dove = QStringLiteral(" WHERE Anno = 2024 AND Periodo = 1 AND TipoReg = '%1' AND Pref = '%2'"
                              " AND Iva = '%3'")
                   .arg(tipo, pref, codice);
        nome = QStringLiteral(
                   "progressivo IVA del periodo 1/2024 registro \"%1\" prefisso \"%2\" codice IVA \"%3\"")
                   .arg(tipo, pref, codice);
    }
    const Variant giusto = az.Valore(QStringLiteral("SELECT %1 AS v FROM %2").arg(colonna, tab) + dove);
    az.Esegui(QStringLiteral("UPDATE %1 SET %2 = %3").arg(tab, colonna, QLatin1String(c.valore)) + dove);
    const QString testo = c.testo ? QString::fromUtf8(c.testo) : QString();
    const QString fermata =
        tab == u"TabIva"
            ? (testo.isEmpty() ? TotaliChiuIva::MsgCodiciSenzaAliquota({codice})
                               : QStringLiteral("Liquidazione non eseguita: %1: correggerla nella tabella dei"
                                                " codici IVA e ripetere la liquidazione.")
                                     .arg(testo))
            : QStringLiteral(
                  "Liquidazione non eseguita: questi importi non si possono sommare:\r\n%1: l'importo"
                  " %2 %3\r\nCorreggerli e ripetere la liquidazione.")
                  .arg(nome, colonna, testo);

    Apri();
    ASSERT_EQ(T(30)->text(), QStringLiteral("1"));
    if (!c.testo) {
        // A number written as text is that number to the sums as to the update; a Null amount is 0,
        // the column's default, to both: the row's VAT leaves January's figure.
        Elab(1);
        Stampa({QStringLiteral("Ok")});
        ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
        FineAltriDati(true);
        EXPECT_EQ(IvaDebitoMemorizzata(az), QByteArray(c.valore) == "NULL"
                                                ? IvaDebitoGennaioConAcquisto - UtilComuni::AValuta(giusto)
                                                : IvaDebitoGennaioConAcquisto);
        return;
    }
    const QString righe = Firma(az);
    for (const bool definitiva : {false, true}) {
        SCOPED_TRACE(definitiva ? "definitiva" : "prova");
        if (definitiva)
            Elab(1);
        Stampa({QStringLiteral("Ok"), QStringLiteral("Ok")});
        EXPECT_EQ(UltimoTesto(), fermata);
        EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
        if (!f->ogChiuIvaAltDat.isNull())
            FineAltriDati(true);
        EXPECT_EQ(Firma(az), righe) << "stored: " << IvaDebitoMemorizzata(az).aTesto().toStdString();
        EXPECT_EQ(RigheGemelle(az), 0);
        EXPECT_TRUE(BlocchiLiberi(az));
    }

    az.Esegui(QStringLiteral("UPDATE %1 SET %2 = ?").arg(tab, colonna) + dove, {giusto});
    Stampa({QStringLiteral("Ok")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    FineAltriDati(true);
    EXPECT_EQ(IvaDebitoMemorizzata(az), IvaDebitoGennaioConAcquisto);
}

const CasoLettura CasiLettura[] = {
    {"AliquotaNegativa", "TabIva", "22", "Aliquota", "-0.01",
     "l'aliquota -0,01 del codice IVA \"22\" è negativa"},
    {"AliquotaMenoCento", "TabIva", "22", "Aliquota", "-100",
     "l'aliquota -100 del codice IVA \"22\" è negativa"},
    {"AliquotaNull", "TabIva", "22", "Aliquota", "NULL", ""},
    {"AliquotaParola", "TabIva", "22", "Aliquota", "'abc'",
     "l'aliquota 'abc' del codice IVA \"22\" non è un numero", true, false},
    {"AliquotaConPercento", "TabIva", "22", "Aliquota", "'22%'",
     "l'aliquota '22%' del codice IVA \"22\" non è un numero", true, false},
    {"AliquotaNaN", "TabIva", "22", "Aliquota", "'NaN'",
     "l'aliquota 'nan' del codice IVA \"22\" non è un numero", false, true},
    {"AliquotaInfinita", "TabIva", "22", "Aliquota", "'Infinity'",
     "l'aliquota 'inf' del codice IVA \"22\" non è un numero", false, true},
    {"AliquotaDelCodiceDiVentilazioneNegativa", "TabIva", "10", "Aliquota", "-0.01",
     "l'aliquota -0,01 del codice IVA \"10\" è negativa"},
    {"BaseVentilazParola", "IvaProgA", "22", "BaseVentilaz", "'abc'", "'abc' non è un numero", true, false},
    {"BaseVentilazNan", "IvaProgA", "22", "BaseVentilaz", "'nan'", "'nan' non è un numero", true, false},
    {"BaseVentilazInf", "IvaProgA", "22", "BaseVentilaz", "'inf'", "'inf' non è un numero", true, false},
    {"BaseVentilazVuota", "IvaProgA", "22", "BaseVentilaz", "''", "'' non è un numero", true, false},
    // 1e300 by its first digits and how many it has: its 301 digits made a line of 642 characters.
    {"BaseVentilazFuoriLimite", "IvaProgA", "22", "BaseVentilaz", "1e300",
     "'1.000.000.000.000… (301 cifre)' supera il limite di un importo", true, false},
    {"BaseVentilazNaN", "IvaProgA", "22", "BaseVentilaz", "'NaN'", "'nan' non è un numero", false, true},
    {"BaseVentilazDelCodiceDiVentilazione", "IvaProgA", "10", "BaseVentilaz", "'abc'",
     "'abc' non è un numero", true, false},
    {"BaseVentilazDelCodiceDiVentilazioneNaN", "IvaProgA", "10", "BaseVentilaz", "'NaN'",
     "'nan' non è un numero", false, true},
    {"BaseVentilazScrittaAllItaliana", "IvaProgA", "22", "BaseVentilaz", "'5.095,66'", nullptr, true, false},
    {"ImpostaParola", "IvaProgV", "22", "Imposta", "'abc'", "'abc' non è un numero", true, false},
    {"ImpostaVuota", "IvaProgV", "22", "Imposta", "''", "'' non è un numero", true, false},
    {"ImpostaSpazio", "IvaProgV", "22", "Imposta", "' '", "' ' non è un numero", true, false},
    {"ImpostaFuoriLimite", "IvaProgV", "22", "Imposta", "999999999999999",
     "'999.999.999.999.999,00' supera il limite di un importo"},
    {"ImpostaNull", "IvaProgV", "22", "Imposta", "NULL", nullptr},
    {"IncassiDaVentParola", "IvaProgPeriod", "", "IncassiDaVent", "'abc'", "'abc' non è un numero", true,
     false},
    {"IncassiDaVentNaN", "IvaProgPeriod", "", "IncassiDaVent", "'NaN'", "'nan' non è un numero", false,
     true},
};

INSTANTIATE_TEST_SUITE_P(Casi, LettureDellaLiquidazione,
                         ::testing::Combine(::testing::ValuesIn(CasiLettura),
                                            ::testing::Values(AziendaChiuIva::Motore::SQLite,
                                                              AziendaChiuIva::Motore::PostgreSQL)),
                         NomeDelCaso());

// A sale of 20 January at 22 % entered after January's VAT update, when code 22 had no rate, or one
// below 0: the update refuses it for the rate, and a definitive run of January refused it as "not
// updated" only, which no update cures. It names the rate too, as the update does; with the rate back
// and the sale updated, January stores its 1.167,00 and the sale's 220,00.
struct CasoNonAggiornata {
    const char *nome;
    AziendaChiuIva::Motore motore;
    const char *aliquota;
    const char *motivo;
};

class NonAggiornataPerLAliquota : public SuMotore<CasoNonAggiornata, EsecuzioneChiuIva>
{
protected:
    NonAggiornataPerLAliquota() : SuMotore(MotoreDelCaso()) {}
};

TEST_P(NonAggiornataPerLAliquota, LaDefinitivaNominaLAliquota)
{
    const CasoNonAggiornata &c = GetParam();
    SenzaIvaPerCassa(az);
    ASSERT_EQ(AggiornaIvaReale(az, QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024")), QString());
    const qint32 vendita = UtilComuni::ALong(
        az.Valore(QStringLiteral("SELECT MAX(NumReg) + 1 AS v FROM MovPnTes WHERE Anno = 2024")));
    az.Esegui(
        QStringLiteral("INSERT INTO MovPnTes (Anno, NumReg, DataReg, Causale, PreDoc, NumDoc, DataDoc,"
                       " PreProt, NumProt, DataProt, IvaPerCassa) VALUES (2024, ?, ?, 'FV', '', '901', ?,"
                       " 'V', 9001, ?, 'N')"),
        {Variant(vendita), Variant(QDate(2024, 1, 20)), Variant(QDate(2024, 1, 20)),
         Variant(QDate(2024, 1, 20))});
    az.Esegui(QStringLiteral("INSERT INTO MovPnIva (Anno, NumReg, RigaIva, Iva, Imponibile, Imposta)"
                             " VALUES (2024, ?, 1, '22', 1000, 220)"),
              {Variant(vendita)});
    az.Esegui(
        QStringLiteral("UPDATE TabIva SET Aliquota = %1 WHERE Iva = '22'").arg(QLatin1String(c.aliquota)));
    const QStringList stati = StatiIva(az);
    EXPECT_NE(AggiornaIvaReale(az, QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024")), QString());
    EXPECT_EQ(StatiIva(az), stati);

    Apri();
    Elab(1);
    const QString righe = Firma(az);
    Stampa({QStringLiteral("Ok")});
    EXPECT_EQ(
        UltimoTesto(),
        QStringLiteral("Impossibile effettuare la chiusura IVA del periodo richiesto in quanto ci sono"
                       " movimenti non aggiornati:\r\nReg.Nr. %1 Anno 2024 registro \"V\" prefisso \"V\": non"
                       " ha l'aggiornamento IVA; %2")
            .arg(vendita)
            .arg(QString::fromUtf8(c.motivo)));
    EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
    EXPECT_EQ(Firma(az), righe);

    az.Esegui(QStringLiteral("UPDATE TabIva SET Aliquota = 22 WHERE Iva = '22'"));
    ASSERT_EQ(AggiornaIvaReale(az, QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024")), QString());
    delete f;
    Apri();
    Elab(1);
    Stampa({QStringLiteral("Ok")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    FineAltriDati(true);
    EXPECT_EQ(IvaDebitoMemorizzata(az), IvaDebitoGennaio + E("220.00"));
}

INSTANTIATE_TEST_SUITE_P(
    Casi, NonAggiornataPerLAliquota,
    ::testing::Values(CasoNonAggiornata{"SenzaAliquota", AziendaChiuIva::Motore::SQLite, "NULL",
                                        "il codice IVA \"22\" non ha aliquota"},
                      CasoNonAggiornata{"AliquotaParola", AziendaChiuIva::Motore::SQLite, "'abc'",
                                        "l'aliquota 'abc' del codice IVA \"22\" non è un numero"},
                      CasoNonAggiornata{"AliquotaNegativa", AziendaChiuIva::Motore::SQLite, "-0.01",
                                        "l'aliquota -0,01 del codice IVA \"22\" è negativa"},
                      CasoNonAggiornata{"SenzaAliquotaPostgreSQL", AziendaChiuIva::Motore::PostgreSQL, "NULL",
                                        "il codice IVA \"22\" non ha aliquota"},
                      CasoNonAggiornata{"AliquotaNegativaPostgreSQL", AziendaChiuIva::Motore::PostgreSQL,
                                        "-0.01", "l'aliquota -0,01 del codice IVA \"22\" è negativa"}),
    [](const auto &info) { return std::string(info.param.nome); });

// A registration a simulation marked "T" (its run died before its clean-up, or the invoice it counted
// lost its cash-basis flag since) is not VAT-updated to a definitive run, as one without a state. January
// of activity "01" was refused for it listing no registration, the registration of the period told only
// as a state no step knows, where a state that is none lists it: it is listed alike, one of the period and
// one of activity "02" that the company's search finds, the mark written as the flag rule reads it too.
struct CasoMarcata {
    const char *nome;
    AziendaChiuIva::Motore motore;
    const char *prefisso; // of the sales book of activity "01" or "02"
};

class MarcataDaUnaSimulazione : public SuMotore<CasoMarcata, EsecuzioneChiuIva>
{
protected:
    MarcataDaUnaSimulazione() : SuMotore(MotoreDelCaso()) {}
};

TEST_P(MarcataDaUnaSimulazione, LaDefinitivaLaElencaComeUnaSenzaStato)
{
    SenzaIvaPerCassa(az);
    ASSERT_EQ(AggiornaIvaReale(az, QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024")), QString());
    // A sale of 20 January in a book of the activity, entered after January's VAT update.
    const qint32 vendita = UtilComuni::ALong(
        az.Valore(QStringLiteral("SELECT MAX(NumReg) + 1 AS v FROM MovPnTes WHERE Anno = 2024")));
    az.Esegui(
        QStringLiteral("INSERT INTO MovPnTes (Anno, NumReg, DataReg, Causale, PreDoc, NumDoc, DataDoc,"
                       " PreProt, NumProt, DataProt, IvaPerCassa) VALUES (2024, ?, ?, 'FV', '', '901', ?,"
                       " ?, 9001, ?, 'N')"),
        {Variant(vendita), Variant(QDate(2024, 1, 20)), Variant(QDate(2024, 1, 20)),
         Variant(QString::fromLatin1(GetParam().prefisso)), Variant(QDate(2024, 1, 20))});
    az.Esegui(QStringLiteral("INSERT INTO MovPnIva (Anno, NumReg, RigaIva, Iva, Imponibile, Imposta)"
                             " VALUES (2024, ?, 1, '22', 1000, 220)"),
              {Variant(vendita)});
    const QString righe = Firma(az);
    const auto rifiuto = [&](const char *stato) {
        az.Esegui(QStringLiteral("UPDATE MovPnTes SET StatoIva = %1 WHERE Anno = 2024 AND NumReg = ?")
                      .arg(QLatin1String(stato)),
                  {Variant(vendita)});
        delete f;
        Apri();
        Elab(1);
        Stampa({QStringLiteral("Ok")});
        EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
        EXPECT_EQ(Firma(az), righe);
        return UltimoTesto();
    };
    const QString senzaStato = rifiuto("NULL");
    ASSERT_TRUE(senzaStato.startsWith(
        QStringLiteral(
            "Impossibile effettuare la chiusura IVA del periodo richiesto in quanto ci sono"
            " movimenti non aggiornati:\r\nReg.Nr. %1 Anno 2024 registro \"V\" prefisso \"%2\": non ha"
            " l'aggiornamento IVA")
            .arg(vendita)
            .arg(QString::fromLatin1(GetParam().prefisso))))
        << senzaStato.toStdString();
    for (const char *marca : {"'T'", "' t'"}) {
        SCOPED_TRACE(marca);
        EXPECT_EQ(rifiuto(marca), senzaStato);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casi, MarcataDaUnaSimulazione,
    ::testing::Values(CasoMarcata{"DelPeriodo", AziendaChiuIva::Motore::SQLite, "V"},
                      CasoMarcata{"DiUnAltraAttivita", AziendaChiuIva::Motore::SQLite, "V2"},
                      CasoMarcata{"DelPeriodoPostgreSQL", AziendaChiuIva::Motore::PostgreSQL, "V"},
                      CasoMarcata{"DiUnAltraAttivitaPostgreSQL", AziendaChiuIva::Motore::PostgreSQL, "V2"}),
    [](const auto &info) { return std::string(info.param.nome); });

// A sale of March of 2.500,00 + 250,00 of VAT at 10 % under the protocol prefix "VX", VAT-updated
// while its book was there, whose book was then deleted (an import, a book renamed: the used-goods
// books moved from "AM"/"VM" to "BU"). The totals read the progressives through the year's books:
// a definitive run of March stored 687,69 of VAT due instead of 937,69, with no word. March's VAT
// due of activity "01" on the demo, by hand: the receipts at 22 %, 110,70; the receipts to
// ventilate, 1.355,67 + 1.843,98 = 3.199,65, all at 22 %: 2.622,66 + 576,99 (art. 27 DPR
// 633/1972); the sale's 250,00. The run names the sale and stops before it writes anything; with
// the book back it stores 937,69. A trial names it and goes on, updated or not: its simulation leaves
// the registrations of the period to the trial's own census.
struct CasoSenzaLibro {
    const char *nome;
    AziendaChiuIva::Motore motore;
    bool definitiva;
    bool aggiornata; // VAT-updated before its book went
};

class RegistrazioniSenzaLibro : public SuMotore<CasoSenzaLibro, EsecuzioneChiuIva>
{
protected:
    RegistrazioniSenzaLibro() : SuMotore(MotoreDelCaso()) {}
};

TEST_P(RegistrazioniSenzaLibro, DefinitivaFermaProvaAvvisa)
{
    const CasoSenzaLibro &c = GetParam();
    SenzaIvaPerCassa(az);
    qint32 vendita = 0;
    if (c.aggiornata) {
        vendita = VenditaVX(az, true);
        ASSERT_EQ(AggiornaIvaReale(az, QStringLiteral("01/01/2024"), QStringLiteral("31/03/2024")),
                  QString());
        az.Esegui(QStringLiteral("DELETE FROM LibriIva WHERE Anno = 2024 AND Pref = 'vx'"));
    } else {
        ASSERT_EQ(AggiornaIvaReale(az, QStringLiteral("01/01/2024"), QStringLiteral("31/03/2024")),
                  QString());
        vendita = VenditaVX(az, false);
    }
    const QString voce =
        QStringLiteral("Reg.Nr. %1 Anno 2024 registro \"V\" prefisso \"VX\": manca il registro IVA"
                       " del suo tipo e prefisso nel 2024")
            .arg(vendita);
    if (!c.aggiornata) {
        const QStringList prima = StatiIva(az);
        EXPECT_EQ(AggiornaIvaReale(az, QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024")),
                  QStringLiteral("Aggiornamento IVA non eseguito: queste registrazioni dell'intervallo"
                                 " resterebbero fuori dalle liquidazioni IVA:\r\n") +
                      voce + QStringLiteral("\r\nCorreggerle e ripetere l'aggiornamento."));
        EXPECT_EQ(StatiIva(az), prima);
    }
    az.Esegui(QStringLiteral("UPDATE IvaRiep SET UltPerElab = 2 WHERE Anno = 2024 AND DitAttivita = '01'"));
    Apri();
    ASSERT_EQ(T(30)->text(), QStringLiteral("3"));
    if (c.definitiva)
        Elab(1);
    const QString righe = Firma(az);
    const QStringList stati = StatiIva(az);
    Stampa({QStringLiteral("Ok"), QStringLiteral("Ok")});
    if (!c.definitiva) {
        // The trial says what its figures make of it and goes on: not updated, its simulation writes
        // none of its lines; updated, its progressives are under a book that is no more, which the trial
        // leaves out as the definitive run would, and names. Its figure is the 687,69 without the sale.
        ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
        EXPECT_EQ(UltimoTesto(),
                  QStringLiteral("Queste registrazioni del periodo restano fuori dalla chiusura di"
                                 " prova, le cui cifre non sono esatte:\r\n") +
                      voce +
                      (c.aggiornata
                           ? QStringLiteral("\r\nQuesti progressivi IVA del periodo non entrano nelle"
                                            " cifre della chiusura di prova:\r\nregistro \"V\" prefisso"
                                            " \"VX\" codice IVA \"10\": manca il registro IVA nel 2024")
                           : QString()));
        FineAltriDati(false);
        EXPECT_EQ(Firma(az), righe);
        EXPECT_EQ(StatiIva(az), stati);
        EXPECT_EQ(RigheGemelle(az), 0);
        return;
    }
    EXPECT_EQ(UltimoTesto(), NonEseguita(voce));
    EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
    EXPECT_EQ(Firma(az), righe);
    EXPECT_EQ(IvaDebitoMarzo(az), Valuta());
    EXPECT_EQ(RigheGemelle(az), 0);
    EXPECT_TRUE(BlocchiLiberi(az));
    EXPECT_EQ(f->oiInDett, -1);

    az.Esegui(LibroVX);
    Stampa({QStringLiteral("Ok")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    FineAltriDati(true);
    EXPECT_EQ(IvaDebitoMarzo(az), E("937.69"));
}

INSTANTIATE_TEST_SUITE_P(
    Casi, RegistrazioniSenzaLibro,
    ::testing::Values(CasoSenzaLibro{"Definitiva", AziendaChiuIva::Motore::SQLite, true, true},
                      CasoSenzaLibro{"DefinitivaPostgreSQL", AziendaChiuIva::Motore::PostgreSQL, true, true},
                      CasoSenzaLibro{"Prova", AziendaChiuIva::Motore::SQLite, false, true},
                      CasoSenzaLibro{"ProvaPostgreSQL", AziendaChiuIva::Motore::PostgreSQL, false, true},
                      CasoSenzaLibro{"ProvaNonAggiornata", AziendaChiuIva::Motore::SQLite, false, false},
                      CasoSenzaLibro{"ProvaNonAggiornataPostgreSQL", AziendaChiuIva::Motore::PostgreSQL,
                                     false, false}),
    [](const auto &info) { return std::string(info.param.nome); });

// A sale of March VAT-updated under "VX", whose prefix was then changed to "VY", which has no book:
// its progressives stay under "VX", where the trial's totals read them, and the trial stores the 937,69
// of VAT due that counts it. The trial said, for it and for a sale whose book was deleted after its update
// (left out, 687,69), the same words; they now say that this one is counted as its update wrote it, and
// name the other with the progressives that no settlement reads.
TEST_F(EsecuzioneChiuIva, ProvaDiUnaVenditaCheHaCambiatoPrefissoDopoLAggiornamento)
{
    SenzaIvaPerCassa(az);
    const qint32 vendita = VenditaVX(az, true);
    ASSERT_EQ(AggiornaIvaReale(az, QStringLiteral("01/01/2024"), QStringLiteral("31/03/2024")), QString());
    az.Esegui(QStringLiteral("UPDATE MovPnTes SET PreProt = 'VY' WHERE Anno = 2024 AND NumReg = ?"),
              {Variant(vendita)});
    az.Esegui(QStringLiteral("UPDATE IvaRiep SET UltPerElab = 2 WHERE Anno = 2024 AND DitAttivita = '01'"));
    Apri();
    ASSERT_EQ(T(30)->text(), QStringLiteral("3"));
    Stampa({QStringLiteral("Ok"), QStringLiteral("Ok")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    EXPECT_EQ(UltimoTesto(),
              QStringLiteral(
                  "Queste registrazioni del periodo, già aggiornate, sono nelle cifre della chiusura di prova"
                  " come le ha scritte l'aggiornamento IVA, con il registro IVA, il periodo e i codici IVA di"
                  " allora, ma la chiusura definitiva si fermerebbe:\r\n"
                  "Reg.Nr. %1 Anno 2024 registro \"V\" prefisso \"VY\": manca il registro IVA del suo tipo e"
                  " prefisso nel 2024")
                  .arg(vendita));
    FineAltriDati(true);
    EXPECT_EQ(IvaDebitoMarzo(az), E("937.69"));
    // A definitive run stops on it: no register would print it under "VY".
    Elab(1);
    const QString righe = Firma(az);
    Stampa({QStringLiteral("Ok"), QStringLiteral("Ok")});
    EXPECT_EQ(UltimoTesto(),
              NonEseguita(QStringLiteral("Reg.Nr. %1 Anno 2024 registro \"V\" prefisso \"VY\": manca il"
                                         " registro IVA del suo tipo e prefisso nel 2024")
                              .arg(vendita)));
    EXPECT_EQ(Firma(az), righe);
}

// A sale of March VAT-updated under "VX", then moved to the book "V" and its book "VX" deleted: the
// registration is sound where it now stands, but its 250,00 of VAT are in progressives under "VX", which
// no settlement's join reads. The definitive run of March stored 687,69 of VAT due with no word; it now
// stops on those progressives, whatever registration wrote them, and with the book back stores 937,69.
TEST_F(EsecuzioneChiuIva, DefinitivaFermaSuiProgressiviCheNessunaLiquidazioneLegge)
{
    SenzaIvaPerCassa(az);
    const qint32 vendita = VenditaVX(az, true);
    ASSERT_EQ(AggiornaIvaReale(az, QStringLiteral("01/01/2024"), QStringLiteral("31/03/2024")), QString());
    az.Esegui(QStringLiteral("UPDATE IvaRiep SET UltPerElab = 2 WHERE Anno = 2024 AND DitAttivita = '01'"));
    az.Esegui(QStringLiteral("DELETE FROM LibriIva WHERE Anno = 2024 AND Pref = 'VX'"));
    az.Esegui(QStringLiteral("UPDATE MovPnTes SET PreProt = 'V' WHERE Anno = 2024 AND NumReg = ?"),
              {Variant(vendita)});
    Apri();
    ASSERT_EQ(T(30)->text(), QStringLiteral("3"));
    Elab(1);
    const QString righe = Firma(az);
    Stampa({QStringLiteral("Ok"), QStringLiteral("Ok")});
    EXPECT_EQ(
        UltimoTesto(),
        QStringLiteral("Chiusura IVA non eseguita: questi progressivi IVA del periodo non entrano in nessuna"
                       " liquidazione IVA:\r\nregistro \"V\" prefisso \"VX\" codice IVA \"10\": manca il"
                       " registro IVA nel 2024\r\nRipristinare il registro IVA o il codice IVA che manca, o"
                       " togliere l'aggiornamento IVA delle registrazioni che li hanno scritti, e ripetere la"
                       " chiusura."));
    EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
    EXPECT_EQ(Firma(az), righe);
    EXPECT_EQ(IvaDebitoMarzo(az), Valuta());
    EXPECT_TRUE(BlocchiLiberi(az));

    az.Esegui(LibroVX);
    Stampa({QStringLiteral("Ok")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    FineAltriDati(true);
    EXPECT_EQ(IvaDebitoMarzo(az), E("937.69"));
}

// January's progressive of the sales book "V" at 22 % with its year or period left as no settlement
// reads it (on the embedded database a text, '' or a word; on both a month beyond 1 to 12): every
// "Anno = ? AND Periodo = ?" passed over it and the definitive January stored its VAT due without the
// row's VAT, with no word. The definitive run now stops naming it, and the trial names it; with the row
// back, January stores its 1.167,00.
struct CasoChiaveProgressivo {
    const char *nome;
    const char *assegna; // SET of the damaged key
    const char *dove;    // the damaged row found again
    const char *perche;  // how the stop names it
    bool postgres = true;
};

class ChiaviDeiProgressivi
    : public SuMotore<std::tuple<CasoChiaveProgressivo, AziendaChiuIva::Motore>, EsecuzioneChiuIva>
{
protected:
    ChiaviDeiProgressivi() : SuMotore(MotoreDelCaso()) {}
    void PreparaCaso() override
    {
        if (MotoreDelCaso() == AziendaChiuIva::Motore::PostgreSQL && !std::get<0>(GetParam()).postgres)
            GTEST_SKIP() << "PostgreSQL cannot hold the value in the column";
    }
};

TEST_P(ChiaviDeiProgressivi, DefinitivaFermaProvaAvvisa)
{
    const CasoChiaveProgressivo &c = std::get<0>(GetParam());
    SenzaIvaPerCassa(az);
    ASSERT_EQ(AggiornaIvaReale(az, QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024")), QString());
    const QString riga =
        QStringLiteral(" WHERE Anno = 2024 AND Periodo = 1 AND TipoReg = 'V' AND Pref = 'V' AND Iva = '22'");
    ASSERT_GT(UtilComuni::AValuta(az.Valore(QStringLiteral("SELECT Imposta AS v FROM IvaProg") + riga)),
              Valuta());
    az.Esegui(QStringLiteral("UPDATE IvaProg SET %1").arg(QLatin1String(c.assegna)) + riga);
    const QString nominato = QStringLiteral("registro \"V\" prefisso \"V\" codice IVA \"22\": %1")
                                 .arg(QString::fromUtf8(c.perche));
    Apri();
    ASSERT_EQ(T(30)->text(), QStringLiteral("1"));
    const QString righe = Firma(az);
    Stampa({QStringLiteral("Ok"), QStringLiteral("Ok")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    EXPECT_EQ(UltimoTesto(), QStringLiteral("Questi progressivi IVA del periodo non entrano nelle cifre della"
                                            " chiusura di prova:\r\n") +
                                 nominato);
    FineAltriDati(false);
    Elab(1);
    Stampa({QStringLiteral("Ok"), QStringLiteral("Ok")});
    EXPECT_EQ(
        UltimoTesto(),
        QStringLiteral("Chiusura IVA non eseguita: questi progressivi IVA del periodo non entrano in"
                       " nessuna liquidazione IVA:\r\n") +
            nominato +
            QStringLiteral("\r\nRipristinare il registro IVA o il codice IVA che manca, o togliere"
                           " l'aggiornamento IVA delle registrazioni che li hanno scritti, e ripetere la"
                           " chiusura."));
    EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
    if (!f->ogChiuIvaAltDat.isNull())
        FineAltriDati(true);
    EXPECT_EQ(Firma(az), righe) << "stored: " << IvaDebitoMemorizzata(az).aTesto().toStdString();
    EXPECT_TRUE(BlocchiLiberi(az));

    az.Esegui(QStringLiteral("UPDATE IvaProg SET Anno = 2024, Periodo = 1 WHERE TipoReg = 'V' AND Pref = 'V'"
                             " AND Iva = '22' AND %1")
                  .arg(QLatin1String(c.dove)));
    Stampa({QStringLiteral("Ok")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    FineAltriDati(true);
    EXPECT_EQ(IvaDebitoMemorizzata(az), IvaDebitoGennaio);
}

const CasoChiaveProgressivo CasiChiaveProgressivo[] = {
    {"PeriodoVuoto", "Periodo = ''", "Anno = 2024 AND Periodo = ''", "il periodo '' non è un mese", false},
    {"PeriodoParola", "Periodo = 'x'", "Anno = 2024 AND Periodo = 'x'", "il periodo 'x' non è un mese",
     false},
    {"PeriodoTredici", "Periodo = 13", "Anno = 2024 AND Periodo = 13", "il periodo '13' non è un mese"},
    {"AnnoVuoto", "Anno = ''", "Anno = '' AND Periodo = 1", "l'anno '' non è un anno", false},
};

INSTANTIATE_TEST_SUITE_P(Casi, ChiaviDeiProgressivi,
                         ::testing::Combine(::testing::ValuesIn(CasiChiaveProgressivo),
                                            ::testing::Values(AziendaChiuIva::Motore::SQLite,
                                                              AziendaChiuIva::Motore::PostgreSQL)),
                         NomeDelCaso());

// Each of these left the same sale of March of 2.500,00 + 250,00 at 10 % (under "VX", a book of
// activity "01", entered once the rest of March was updated and February settled) out of the
// settlement with no word: the VAT update of March said "OK" and the definitive run of March stored
// 687,69 of VAT due instead of 937,69 (the figures of the sale without a book, above; by hand: the
// receipts at 22 %, 110,70, and those to ventilate, 3.199,65 at 22 %, 576,99, art. 27 DPR 633/1972;
// the sale's 250,00 on top). One decision per VAT line now places it or names it: the trial names it
// among those its figure leaves out and stores 687,69; the update names it and writes nothing; the
// definitive run stops naming it; mended, the same runs store 937,69. A fault that is none (a blank
// state or flag, an amount written the Italian way, a date with a time on the period's last day) is
// counted by every run alike: 937,69 at once.
struct CasoFuori {
    const char *nome;
    const char *guasto;        // the fault, on the sale %1
    const char *ripara;        // its mending
    const char *motivo;        // how the runs name it
    bool aggiornabile = false; // every run counts it
    bool nonAggiornata = true; // the update leaves it not updated: named as such by a definitive run
    bool soloSqlite = false;   // a value only the embedded database keeps in the column
    bool senzaTipo = false;    // named without its register kind (its causal gives none)
    bool ordinaria = true;     // an ordinary registration not updated, placed in the period or before it:
                               // refused before the confirmation
    bool annoPrima = false;    // placed in an earlier year, not updated: the runs of March stop on it,
                               // their first registration to update being of another year
};

class RegistrazioniFuori : public SuMotore<std::tuple<CasoFuori, AziendaChiuIva::Motore>, EsecuzioneChiuIva>
{
protected:
    RegistrazioniFuori() : SuMotore(MotoreDelCaso()) {}
    void PreparaCaso() override
    {
        if (MotoreDelCaso() == AziendaChiuIva::Motore::PostgreSQL && std::get<0>(GetParam()).soloSqlite)
            GTEST_SKIP() << "PostgreSQL cannot hold the value in the column";
    }
};

TEST_P(RegistrazioniFuori, NominateFermanoAggiornamentoEDefinitiva)
{
    const CasoFuori &c = std::get<0>(GetParam());
    SenzaIvaPerCassa(az);
    ASSERT_EQ(AggiornaIvaReale(az, QStringLiteral("01/01/2024"), QStringLiteral("31/03/2024")), QString());
    az.Esegui(QStringLiteral("UPDATE IvaRiep SET UltPerElab = 2 WHERE Anno = 2024 AND DitAttivita = '01'"));
    const qint32 vendita = VenditaVX(az, true);
    const auto esegui = [&](const char *sql) {
        for (const QString &istruzione : QString::fromUtf8(sql).split(u';', Qt::SkipEmptyParts))
            az.Esegui(QString(istruzione).replace(QStringLiteral("%1"), QString::number(vendita)));
    };
    esegui(c.guasto);
    const QString tipo = c.senzaTipo || QString::fromUtf8(c.motivo).startsWith(QLatin1String("la causale \""))
                             ? QString()
                             : QStringLiteral(" registro \"V\"");
    const QString voce = QStringLiteral("Reg.Nr. %1 Anno 2024%2 prefisso \"VX\": ").arg(vendita).arg(tipo) +
                         QString::fromUtf8(c.motivo);

    const QString dueAnni =
        QStringLiteral(
            "Le date devono appartenere allo stesso anno: queste registrazioni di anni precedenti"
            " non hanno l'aggiornamento IVA:\r\nReg.Nr. %1 Anno 2024 registro \"V\" prefisso \"VX\": non"
            " ha l'aggiornamento IVA; periodo IVA 3/2023; ")
            .arg(vendita) +
        QString::fromUtf8(c.motivo) +
        QStringLiteral("\r\nAggiornarle, o correggerne la data o il periodo IVA, e ripetere.");

    // The trial simulates the update of March: it names the sale among those its figure leaves out.
    Apri();
    ASSERT_EQ(T(30)->text(), QStringLiteral("3"));
    if (c.annoPrima) {
        Stampa({QStringLiteral("Ok")});
        EXPECT_EQ(UltimoTesto(), dueAnni);
    } else if (c.aggiornabile) {
        Stampa({QStringLiteral("Ok")});
    } else {
        Stampa({QStringLiteral("Ok"), QStringLiteral("Ok")});
        EXPECT_EQ(UltimoTesto(),
                  QStringLiteral("Queste registrazioni del periodo restano fuori dalla chiusura di"
                                 " prova, le cui cifre non sono esatte:\r\n") +
                      voce);
    }
    if (!c.annoPrima) {
        ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
        FineAltriDati(true);
    }
    const Valuta provaMarzo = c.annoPrima ? Valuta() : E(c.aggiornabile ? "937.69" : "687.69");
    EXPECT_EQ(IvaDebitoMarzo(az), provaMarzo);
    delete f;

    const QString aggiornamento =
        AggiornaIvaReale(az, QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    Apri();
    ASSERT_EQ(T(30)->text(), QStringLiteral("3"));
    Elab(1);
    if (!c.aggiornabile) {
        EXPECT_EQ(aggiornamento,
                  QStringLiteral("Aggiornamento IVA non eseguito: queste registrazioni dell'intervallo"
                                 " resterebbero fuori dalle liquidazioni IVA:\r\n") +
                      voce + QStringLiteral("\r\nCorreggerle e ripetere l'aggiornamento."));
        const QString righe = Firma(az);
        // A definitive run names it with "not updated" after what tells its engine.
        QString nominata = voce;
        if (c.nonAggiornata) {
            const qsizetype dopo = nominata.indexOf(QLatin1String("\": ")) + 3;
            const bool causale =
                QString::fromUtf8(c.motivo).startsWith(QLatin1String("la causale")) ||
                QString::fromUtf8(c.motivo).startsWith(QStringLiteral("è con IVA per cassa"));
            nominata.insert(causale ? nominata.size() : dopo,
                            causale ? QStringLiteral("; non ha l'aggiornamento IVA")
                                    : QStringLiteral("non ha l'aggiornamento IVA; "));
        }
        if (c.annoPrima) {
            Stampa({QStringLiteral("Ok")});
            EXPECT_EQ(UltimoTesto(), dueAnni);
        } else if (c.nonAggiornata && c.ordinaria) {
            // Not updated: refused before the confirmation, naming what keeps it out.
            Stampa({QStringLiteral("Ok")});
            EXPECT_EQ(
                UltimoTesto(),
                QStringLiteral("Impossibile effettuare la chiusura IVA del periodo richiesto in quanto ci"
                               " sono movimenti non aggiornati:\r\n") +
                    nominata);
        } else {
            Stampa({QStringLiteral("Ok"), QStringLiteral("Ok")});
            EXPECT_EQ(UltimoTesto(), NonEseguita(nominata));
        }
        EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
        EXPECT_EQ(Firma(az), righe);
        EXPECT_EQ(IvaDebitoMarzo(az), provaMarzo);
        EXPECT_TRUE(BlocchiLiberi(az));

        esegui(c.ripara);
        ASSERT_EQ(AggiornaIvaReale(az, QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024")),
                  QString());
        // The window reads what is pending at its opening.
        delete f;
        Apri();
        Elab(1);
    } else {
        EXPECT_EQ(aggiornamento, QString());
    }
    Stampa({QStringLiteral("Ok")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    FineAltriDati(true);
    EXPECT_EQ(IvaDebitoMarzo(az), E("937.69"));
}

const CasoFuori CasiFuori[] = {
    {"RegistroSenzaAttivita", "UPDATE LibriIva SET Attivita = NULL WHERE Pref = 'VX'",
     "UPDATE LibriIva SET Attivita = '01' WHERE Pref = 'VX'",
     "il suo registro IVA del 2024 non indica l'attività IVA"},
    {"AttivitaCheLaDittaNonHa", "UPDATE LibriIva SET Attivita = '07' WHERE Pref = 'VX'",
     "UPDATE LibriIva SET Attivita = '01' WHERE Pref = 'VX'",
     "l'attività IVA \"07\" del suo registro IVA del 2024 non è fra le attività della ditta"},
    {"CodiceIvaAssente", "UPDATE MovPnIva SET Iva = 'ZZ' WHERE Anno = 2024 AND NumReg = %1",
     "UPDATE MovPnIva SET Iva = '10' WHERE Anno = 2024 AND NumReg = %1",
     "il codice IVA \"ZZ\" non è nella tabella dei codici IVA"},
    {"CodiceIvaVuoto", "UPDATE MovPnIva SET Iva = '' WHERE Anno = 2024 AND NumReg = %1",
     "UPDATE MovPnIva SET Iva = '10' WHERE Anno = 2024 AND NumReg = %1", "la riga IVA 1 non ha codice IVA"},
    {"CodiceIvaNull", "UPDATE MovPnIva SET Iva = NULL WHERE Anno = 2024 AND NumReg = %1",
     "UPDATE MovPnIva SET Iva = '10' WHERE Anno = 2024 AND NumReg = %1", "la riga IVA 1 non ha codice IVA"},
    {"StatoIvaX", "UPDATE MovPnTes SET StatoIva = 'X' WHERE Anno = 2024 AND NumReg = %1",
     "UPDATE MovPnTes SET StatoIva = NULL WHERE Anno = 2024 AND NumReg = %1",
     "lo stato IVA 'X' non è uno di quelli previsti (nessuno, 'A', 'E', 'S')", false, false},
    {"StatoIvaComeScritto", "UPDATE MovPnTes SET StatoIva = ' x' WHERE Anno = 2024 AND NumReg = %1",
     "UPDATE MovPnTes SET StatoIva = NULL WHERE Anno = 2024 AND NumReg = %1",
     "lo stato IVA ' x' non è uno di quelli previsti (nessuno, 'A', 'E', 'S')", false, false},
    {"PeriodoIva13", "UPDATE MovPnTes SET AnnoIva = 2024, PeriodoIva = 13 WHERE Anno = 2024 AND NumReg = %1",
     "UPDATE MovPnTes SET AnnoIva = NULL, PeriodoIva = NULL WHERE Anno = 2024 AND NumReg = %1",
     "il periodo IVA 13 non è un mese"},
    // Of March 2023 by its VAT year set alone: not updated, it is the first registration to update, of
    // 2023; named for its year, not for the book 2023 lacks.
    {"AnnoIvaDiUnAltroAnno", "UPDATE MovPnTes SET AnnoIva = 2023 WHERE Anno = 2024 AND NumReg = %1",
     "UPDATE MovPnTes SET AnnoIva = NULL WHERE Anno = 2024 AND NumReg = %1",
     "l'anno IVA 2023 è indicato senza il periodo IVA e non è l'anno della registrazione del 15/03/2024",
     false, true, false, false, true, true},
    {"PeriodoGiaChiuso",
     "UPDATE MovPnTes SET AnnoIva = 2024, PeriodoIva = 2 WHERE Anno = 2024 AND NumReg = %1",
     "UPDATE MovPnTes SET AnnoIva = NULL, PeriodoIva = NULL WHERE Anno = 2024 AND NumReg = %1",
     "il periodo IVA 2/2024 è già chiuso dalla liquidazione IVA definitiva"},
    // Of March 2025 by its VAT year: not March 2024's to update; its census names it by its date.
    {"AnnoSenzaLiquidazione",
     "INSERT INTO LibriIva (Anno, TipoReg, Pref, Attivita) VALUES (2025, 'V', 'VX', '01');"
     "UPDATE MovPnTes SET AnnoIva = 2025, PeriodoIva = 3 WHERE Anno = 2024 AND NumReg = %1",
     "UPDATE MovPnTes SET AnnoIva = NULL, PeriodoIva = NULL WHERE Anno = 2024 AND NumReg = %1",
     "la ditta non ha i dati IVA del 2025 dell'attività \"01\": nessuna liquidazione IVA la conterebbe",
     false, true, false, false, false},
    {"IvaPerCassaSenzaIvaPerCassa", "UPDATE MovPnTes SET IvaPerCassa = 'S' WHERE Anno = 2024 AND NumReg = %1",
     "UPDATE MovPnTes SET IvaPerCassa = 'N' WHERE Anno = 2024 AND NumReg = %1",
     "è con IVA per cassa, che la ditta non gestisce", false, true, false, false, false},
    {"CausaleAssente", "UPDATE MovPnTes SET Causale = 'FX' WHERE Anno = 2024 AND NumReg = %1",
     "UPDATE MovPnTes SET Causale = 'FV' WHERE Anno = 2024 AND NumReg = %1",
     "la causale \"FX\" non è nella tabella delle causali"},
    {"CausaleSenzaTipoDiRegistro",
     "INSERT INTO Causali (Causale, Descrizione, TipoReg, TipoCausale) VALUES ('FZ', 'Senza registro', NULL,"
     " 'V');UPDATE MovPnTes SET Causale = 'FZ' WHERE Anno = 2024 AND NumReg = %1",
     "UPDATE MovPnTes SET Causale = 'FV' WHERE Anno = 2024 AND NumReg = %1",
     "la causale \"FZ\" non indica il tipo di registro IVA (V, A o C)", false, true, false, true},
    {"ImpostaNull", "UPDATE MovPnIva SET Imposta = NULL WHERE Anno = 2024 AND NumReg = %1",
     "UPDATE MovPnIva SET Imposta = 250 WHERE Anno = 2024 AND NumReg = %1",
     "nella riga IVA 1 manca l'imposta"},
    {"ImpostaNonNumero", "UPDATE MovPnIva SET Imposta = 'abc' WHERE Anno = 2024 AND NumReg = %1",
     "UPDATE MovPnIva SET Imposta = 250 WHERE Anno = 2024 AND NumReg = %1",
     "nella riga IVA 1 l'imposta 'abc' non è un numero", false, true, true},
    {"ImpostaInfinita", "UPDATE MovPnIva SET Imposta = 'inf' WHERE Anno = 2024 AND NumReg = %1",
     "UPDATE MovPnIva SET Imposta = 250 WHERE Anno = 2024 AND NumReg = %1",
     "nella riga IVA 1 l'imposta 'inf' non è un numero", false, true, true},
    {"ImponibileFuoriLimite", "UPDATE MovPnIva SET Imponibile = 1e12 WHERE Anno = 2024 AND NumReg = %1",
     "UPDATE MovPnIva SET Imponibile = 2500 WHERE Anno = 2024 AND NumReg = %1",
     "nella riga IVA 1 l'imponibile '1.000.000.000.000,00' supera il limite di un importo"},
    {"StatoIvaVuoto", "UPDATE MovPnTes SET StatoIva = '' WHERE Anno = 2024 AND NumReg = %1", "", "", true},
    {"IvaPerCassaVuota", "UPDATE MovPnTes SET IvaPerCassa = '' WHERE Anno = 2024 AND NumReg = %1", "", "",
     true},
    {"ImportiScrittiAllItaliana",
     "UPDATE MovPnIva SET Imponibile = '2.500,00', Imposta = '250,00' WHERE Anno = 2024 AND NumReg = %1", "",
     "", true, true, true},
    {"DataConOraSullUltimoGiorno",
     "UPDATE MovPnTes SET DataReg = '2024-03-31 10:00:00' WHERE Anno = 2024 AND NumReg = %1", "", "", true,
     true, true},
};

INSTANTIATE_TEST_SUITE_P(Casi, RegistrazioniFuori,
                         ::testing::Combine(::testing::ValuesIn(CasiFuori),
                                            ::testing::Values(AziendaChiuIva::Motore::SQLite,
                                                              AziendaChiuIva::Motore::PostgreSQL)),
                         NomeDelCaso());

// The keys of the same sale of March (under causal "FY", a copy of "FV", and code "DX", a copy of "10",
// in the book "VX") and of the company's rows it goes through, with a blank after or in lower case. A key
// compares as the schema declares it: with a blank it is no key of its table, in lower case it is the
// same key. The decision read the book, the causal's kind and the activity by trimmed keys and the
// writer wrote the raw ones, where the settlement's joins read none: a prefix "VX ", a causal kind "V "
// or a book whose activity is "01 " were updated with "OK" and the settlements of March stored 687,69
// of VAT due with no word. Now each blank is named by the trial (687,69, the figure without the sale),
// the update and the definitive run, and each lower case is counted whole by all three: 937,69, the
// figure of the sound company. The code's kind likewise: one each of them reads as "0" counts whole, one
// none of them reads as "0" to "5" is named by all three; "0" and a tab was counted by the update and
// the settlement, where a register's final print names it, and a word passed the update and stopped
// the settlement with the conversion's error.
struct CasoChiave {
    const char *nome;
    const char *guasto; // on the sale %1
    const char *voce;   // how the runs name it, after "Reg.Nr. %1 Anno 2024"; empty: counted whole
};

class ChiaviDellaVendita : public SuMotore<std::tuple<CasoChiave, AziendaChiuIva::Motore>, EsecuzioneChiuIva>
{
protected:
    ChiaviDellaVendita() : SuMotore(MotoreDelCaso()) {}
};

TEST_P(ChiaviDellaVendita, NominateOContateIntere)
{
    const CasoChiave &c = std::get<0>(GetParam());
    SenzaIvaPerCassa(az);
    ASSERT_EQ(AggiornaIvaReale(az, QStringLiteral("01/01/2024"), QStringLiteral("31/03/2024")), QString());
    az.Esegui(QStringLiteral("UPDATE IvaRiep SET UltPerElab = 2 WHERE Anno = 2024 AND DitAttivita = '01'"));
    az.Esegui(QStringLiteral(
        "INSERT INTO Causali (Causale, Descrizione, TipoReg, TipoCausale, SegnoPrinc, NotaVar, FattDett,"
        " Trasportatori, IntraCee, RevCharge, ImportNoCee, ImportAutRsm, SplitPay, RegimeMargine, AcqMarg,"
        " MargNormExp, RegInsoluto) SELECT 'FY', Descrizione, TipoReg, TipoCausale, SegnoPrinc, NotaVar,"
        " FattDett, Trasportatori, IntraCee, RevCharge, ImportNoCee, ImportAutRsm, SplitPay, RegimeMargine,"
        " AcqMarg, MargNormExp, RegInsoluto FROM Causali WHERE Causale = 'FV'"));
    const QString colonneIva = QStringLiteral(
        "Descrizione, DescrizioneBreve, Aliquota, TipoIva, PercNonDetr, PercDetrIvaAgri, IvaMargine,"
        " AggPlafond, CodVentSpec, RevCharge, AllegCF, ImpIvaNonEsp, FornImpSenzaSepDic, EsclBollato,"
        " CessIntraCee, ServCee, OpAttPass, A74InterCee, A74InterFuoriCee, A74InterMisti,"
        " A74InterMistiNoCee, A74IvaArt74Ter");
    az.Esegui(QStringLiteral("INSERT INTO TabIva (Iva, %1) SELECT 'DX', %1 FROM TabIva WHERE Iva = '10'")
                  .arg(colonneIva));
    const qint32 vendita = VenditaVX(az, true);
    az.Esegui(QStringLiteral("UPDATE MovPnTes SET Causale = 'FY' WHERE Anno = 2024 AND NumReg = ?"),
              {Variant(vendita)});
    az.Esegui(QStringLiteral("UPDATE MovPnIva SET Iva = 'DX' WHERE Anno = 2024 AND NumReg = ?"),
              {Variant(vendita)});
    for (const QString &istruzione : QString::fromUtf8(c.guasto).split(u';', Qt::SkipEmptyParts))
        az.Esegui(QString(istruzione).replace(QStringLiteral("%1"), QString::number(vendita)));
    const bool nominata = *c.voce != 0;
    const QString voce = QStringLiteral("Reg.Nr. %1 Anno 2024").arg(vendita) + QString::fromUtf8(c.voce);

    // The trial simulates the update of March.
    Apri();
    ASSERT_EQ(T(30)->text(), QStringLiteral("3"));
    if (nominata) {
        Stampa({QStringLiteral("Ok"), QStringLiteral("Ok")});
        EXPECT_EQ(UltimoTesto(),
                  QStringLiteral("Queste registrazioni del periodo restano fuori dalla chiusura di"
                                 " prova, le cui cifre non sono esatte:\r\n") +
                      voce);
    } else {
        Stampa({QStringLiteral("Ok")});
    }
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    FineAltriDati(true);
    EXPECT_EQ(IvaDebitoMarzo(az), E(nominata ? "687.69" : "937.69"));
    delete f;

    const QString aggiornamento =
        AggiornaIvaReale(az, QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    Apri();
    Elab(1);
    if (!nominata) {
        EXPECT_EQ(aggiornamento, QString());
        Stampa({QStringLiteral("Ok")});
        ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
        FineAltriDati(true);
        EXPECT_EQ(IvaDebitoMarzo(az), E("937.69"));
        return;
    }
    EXPECT_EQ(aggiornamento,
              QStringLiteral("Aggiornamento IVA non eseguito: queste registrazioni dell'intervallo"
                             " resterebbero fuori dalle liquidazioni IVA:\r\n") +
                  voce + QStringLiteral("\r\nCorreggerle e ripetere l'aggiornamento."));
    // Not updated, the definitive run refuses before its confirmation, after what tells its engine.
    QString nonAggiornata = voce;
    const qsizetype motivo = nonAggiornata.indexOf(QLatin1String("\": ")) + 3;
    if (nonAggiornata.mid(motivo).startsWith(QLatin1String("la causale")) ||
        nonAggiornata.mid(motivo).startsWith(QLatin1String("il tipo di registro")))
        nonAggiornata += QStringLiteral("; non ha l'aggiornamento IVA");
    else
        nonAggiornata.insert(motivo, QStringLiteral("non ha l'aggiornamento IVA; "));
    const QString righe = Firma(az);
    Stampa({QStringLiteral("Ok")});
    EXPECT_EQ(UltimoTesto(),
              QStringLiteral("Impossibile effettuare la chiusura IVA del periodo richiesto in quanto"
                             " ci sono movimenti non aggiornati:\r\n") +
                  nonAggiornata);
    EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
    EXPECT_EQ(Firma(az), righe);
    EXPECT_EQ(IvaDebitoMarzo(az), E("687.69"));
}

const CasoChiave CasiChiave[] = {
    {"PrefissoConUnoSpazioDopo",
     "UPDATE MovPnTes SET PreProt = 'VX ' WHERE Anno = 2024 AND NumReg = %1;"
     "UPDATE MovPnDett SET PreProt = 'VX ' WHERE Anno = 2024 AND NumReg = %1",
     " registro \"V\" prefisso \"VX \": manca il registro IVA del suo tipo e prefisso nel 2024"},
    {"PrefissoConUnoSpazioPrima",
     "UPDATE MovPnTes SET PreProt = ' VX' WHERE Anno = 2024 AND NumReg = %1;"
     "UPDATE MovPnDett SET PreProt = ' VX' WHERE Anno = 2024 AND NumReg = %1",
     " registro \"V\" prefisso \" VX\": manca il registro IVA del suo tipo e prefisso nel 2024"},
    {"PrefissoMinuscolo",
     "UPDATE MovPnTes SET PreProt = 'vx' WHERE Anno = 2024 AND NumReg = %1;"
     "UPDATE MovPnDett SET PreProt = 'vx' WHERE Anno = 2024 AND NumReg = %1",
     ""},
    {"CausaleConUnoSpazioDopo", "UPDATE MovPnTes SET Causale = 'FY ' WHERE Anno = 2024 AND NumReg = %1",
     " prefisso \"VX\": la causale \"FY \" non è nella tabella delle causali"},
    {"CausaleConUnoSpazioPrima", "UPDATE MovPnTes SET Causale = ' FY' WHERE Anno = 2024 AND NumReg = %1",
     " prefisso \"VX\": la causale \" FY\" non è nella tabella delle causali"},
    {"CausaleMinuscola", "UPDATE MovPnTes SET Causale = 'fy' WHERE Anno = 2024 AND NumReg = %1", ""},
    {"CodiceIvaConUnoSpazioDopo", "UPDATE MovPnIva SET Iva = 'DX ' WHERE Anno = 2024 AND NumReg = %1",
     " registro \"V\" prefisso \"VX\": il codice IVA \"DX \" non è nella tabella dei codici IVA"},
    {"CodiceIvaConUnoSpazioPrima", "UPDATE MovPnIva SET Iva = ' DX' WHERE Anno = 2024 AND NumReg = %1",
     " registro \"V\" prefisso \"VX\": il codice IVA \" DX\" non è nella tabella dei codici IVA"},
    {"CodiceIvaMinuscolo", "UPDATE MovPnIva SET Iva = 'dx' WHERE Anno = 2024 AND NumReg = %1", ""},
    {"CodiceDellaCausaleConUnoSpazioDopo", "UPDATE Causali SET Causale = 'FY ' WHERE Causale = 'FY'",
     " prefisso \"VX\": la causale \"FY\" non è nella tabella delle causali"},
    {"CodiceDellaCausaleConUnoSpazioPrima", "UPDATE Causali SET Causale = ' FY' WHERE Causale = 'FY'",
     " prefisso \"VX\": la causale \"FY\" non è nella tabella delle causali"},
    {"CodiceDellaCausaleMinuscolo", "UPDATE Causali SET Causale = 'fy' WHERE Causale = 'FY'", ""},
    {"TipoRegistroDellaCausaleConUnoSpazioDopo", "UPDATE Causali SET TipoReg = 'V ' WHERE Causale = 'FY'",
     " registro \"V \" prefisso \"VX\": il tipo di registro IVA 'V ' della causale \"FY\" non è né V, né A,"
     " né C"},
    {"TipoRegistroDellaCausaleConUnoSpazioPrima", "UPDATE Causali SET TipoReg = ' V' WHERE Causale = 'FY'",
     " registro \" V\" prefisso \"VX\": il tipo di registro IVA ' V' della causale \"FY\" non è né V, né A,"
     " né C"},
    {"TipoRegistroDellaCausaleMinuscolo", "UPDATE Causali SET TipoReg = 'v' WHERE Causale = 'FY'", ""},
    {"PrefissoDelRegistroConUnoSpazioDopo", "UPDATE LibriIva SET Pref = 'VX ' WHERE Pref = 'VX'",
     " registro \"V\" prefisso \"VX\": manca il registro IVA del suo tipo e prefisso nel 2024"},
    {"PrefissoDelRegistroConUnoSpazioPrima", "UPDATE LibriIva SET Pref = ' VX' WHERE Pref = 'VX'",
     " registro \"V\" prefisso \"VX\": manca il registro IVA del suo tipo e prefisso nel 2024"},
    {"PrefissoDelRegistroMinuscolo", "UPDATE LibriIva SET Pref = 'vx' WHERE Pref = 'VX'", ""},
    {"TipoDelRegistroConUnoSpazioDopo", "UPDATE LibriIva SET TipoReg = 'V ' WHERE Pref = 'VX'",
     " registro \"V\" prefisso \"VX\": manca il registro IVA del suo tipo e prefisso nel 2024"},
    {"TipoDelRegistroConUnoSpazioPrima", "UPDATE LibriIva SET TipoReg = ' V' WHERE Pref = 'VX'",
     " registro \"V\" prefisso \"VX\": manca il registro IVA del suo tipo e prefisso nel 2024"},
    {"TipoDelRegistroMinuscolo", "UPDATE LibriIva SET TipoReg = 'v' WHERE Pref = 'VX'", ""},
    {"AttivitaDelRegistroConUnoSpazioDopo", "UPDATE LibriIva SET Attivita = '01 ' WHERE Pref = 'VX'",
     " registro \"V\" prefisso \"VX\": l'attività IVA \"01 \" del suo registro IVA del 2024 non è fra le "
     "attività"
     " della ditta"},
    {"AttivitaDelRegistroConUnoSpazioPrima", "UPDATE LibriIva SET Attivita = ' 01' WHERE Pref = 'VX'",
     " registro \"V\" prefisso \"VX\": l'attività IVA \" 01\" del suo registro IVA del 2024 non è fra le "
     "attività"
     " della ditta"},
    {"CodiceDellaTabellaConUnoSpazioDopo", "UPDATE TabIva SET Iva = 'DX ' WHERE Iva = 'DX'",
     " registro \"V\" prefisso \"VX\": il codice IVA \"DX\" non è nella tabella dei codici IVA"},
    {"CodiceDellaTabellaConUnoSpazioPrima", "UPDATE TabIva SET Iva = ' DX' WHERE Iva = 'DX'",
     " registro \"V\" prefisso \"VX\": il codice IVA \"DX\" non è nella tabella dei codici IVA"},
    {"CodiceDellaTabellaMinuscolo", "UPDATE TabIva SET Iva = 'dx' WHERE Iva = 'DX'", ""},
    // The code's kind (sound "0"): read one way by the update, the trial and the definitive run.
    {"TipoDelCodiceConUnoSpazioPrima", "UPDATE TabIva SET TipoIva = ' 0' WHERE Iva = 'DX'", ""},
    {"TipoDelCodiceConUnoSpazioDopo", "UPDATE TabIva SET TipoIva = '0 ' WHERE Iva = 'DX'", ""},
    {"TipoDelCodiceConUnoZeroPrima", "UPDATE TabIva SET TipoIva = '00' WHERE Iva = 'DX'", ""},
    {"TipoDelCodiceConUnaTabulazione", "UPDATE TabIva SET TipoIva = '0\t' WHERE Iva = 'DX'",
     " registro \"V\" prefisso \"VX\": il tipo IVA '0<U+0009>' del codice IVA \"DX\" non è uno di quelli "
     "previsti "
     "(da 0"
     " a 5)"},
    {"TipoDelCodiceParola", "UPDATE TabIva SET TipoIva = 'x' WHERE Iva = 'DX'",
     " registro \"V\" prefisso \"VX\": il tipo IVA 'x' del codice IVA \"DX\" non è uno di quelli previsti "
     "(da 0"
     " a 5)"},
    {"TipoDelCodiceFuoriDaZeroACinque", "UPDATE TabIva SET TipoIva = '9' WHERE Iva = 'DX'",
     " registro \"V\" prefisso \"VX\": il tipo IVA '9' del codice IVA \"DX\" non è uno di quelli previsti "
     "(da 0"
     " a 5)"},
    {"TipoDelCodiceVuoto", "UPDATE TabIva SET TipoIva = '' WHERE Iva = 'DX'", ""},
    {"TipoDelCodiceNullo", "UPDATE TabIva SET TipoIva = NULL WHERE Iva = 'DX'", ""},
};

INSTANTIATE_TEST_SUITE_P(Casi, ChiaviDellaVendita,
                         ::testing::Combine(::testing::ValuesIn(CasiChiave),
                                            ::testing::Values(AziendaChiuIva::Motore::SQLite,
                                                              AziendaChiuIva::Motore::PostgreSQL)),
                         NomeDelCaso());

// The same sale of 2.500,00 + 250,00 at 10 % under "VX" (March 937,69 of VAT due with it, 687,69
// without it, as above), entered once March was updated and February settled, with its own VAT year
// (AnnoIva) Null, 0 or 2024 and its own VAT month (PeriodoIva) Null, 0 or 3, registered in March,
// in February or in April. The decision places it in its own VAT year, else its date's, and in its
// own VAT month, else its date's: March, or April (no run of March counts or names it), or February,
// closed (named). The VAT update's selection of March took a VAT period only when AnnoIva was set,
// and the settlement's first registration to update only when AnnoIva was above 0: dated in April
// with PeriodoIva 3 and AnnoIva Null or 0, March's trial stored 687,69 with no word, March's update
// said "OK" without it and the definitive run refused it as not updated, which no update of March
// cured. Every run of March now reads what the decision places in March. Dated in April with its VAT
// month March set alone, it falls before its document: named by every run of March (the VAT of an
// invoice is not due before the invoice exists).
enum class Dove { Marzo, Aprile, FebbraioChiuso, PrimaDelDocumento };
struct CasoPeriodo {
    const char *nome;
    const char *annoIva;
    const char *periodoIva;
    QDate data;
    Dove dove;
};

class PeriodoDellaRegistrazione
    : public SuMotore<std::tuple<CasoPeriodo, AziendaChiuIva::Motore>, EsecuzioneChiuIva>
{
protected:
    PeriodoDellaRegistrazione() : SuMotore(MotoreDelCaso()) {}
    QString Valore(const QString &sql, qint32 vendita)
    {
        return az.Valore(sql, {Variant(vendita)}).toString();
    }
};

TEST_P(PeriodoDellaRegistrazione, ContataNelSuoPeriodoONominata)
{
    const CasoPeriodo &c = std::get<0>(GetParam());
    SenzaIvaPerCassa(az);
    ASSERT_EQ(AggiornaIvaReale(az, QStringLiteral("01/01/2024"), QStringLiteral("31/03/2024")), QString());
    az.Esegui(QStringLiteral("UPDATE IvaRiep SET UltPerElab = 2 WHERE Anno = 2024 AND DitAttivita = '01'"));
    const qint32 vendita = VenditaVX(az, true);
    az.Esegui(QStringLiteral("UPDATE MovPnTes SET DataReg = ?, DataDoc = ?, DataProt = ?, AnnoIva = %1,"
                             " PeriodoIva = %2 WHERE Anno = 2024 AND NumReg = ?")
                  .arg(QString::fromUtf8(c.annoIva), QString::fromUtf8(c.periodoIva)),
              {Variant(c.data), Variant(c.data), Variant(c.data), Variant(vendita)});
    const bool marzo = c.dove == Dove::Marzo;
    const Valuta attesa = E(marzo ? "937.69" : "687.69");
    const QString chiuso =
        QStringLiteral("Reg.Nr. %1 Anno 2024 registro \"V\" prefisso \"VX\": ").arg(vendita) +
        QStringLiteral("%1") +
        QStringLiteral("il periodo IVA 2/2024 è già chiuso dalla liquidazione IVA definitiva");

    const QString primaDelDocumento =
        QStringLiteral("Reg.Nr. %1 Anno 2024 registro \"V\" prefisso \"VX\": ").arg(vendita) +
        QStringLiteral("%1") +
        QStringLiteral("il periodo IVA 3 è indicato senza l'anno IVA: con l'anno della registrazione del"
                       " 10/04/2024 cade in 3/2024, prima del documento del 10/04/2024");

    // The trial simulates what is not updated of March and before: it counts the sale in March, or
    // leaves it to April with no word, or names it, in a closed period or before its document.
    Apri();
    ASSERT_EQ(T(30)->text(), QStringLiteral("3"));
    if (c.dove == Dove::PrimaDelDocumento) {
        Stampa({QStringLiteral("Ok"), QStringLiteral("Ok")});
        EXPECT_EQ(UltimoTesto(),
                  QStringLiteral("Queste registrazioni del periodo restano fuori dalla chiusura"
                                 " di prova, le cui cifre non sono esatte:\r\n") +
                      primaDelDocumento.arg(QString()));
    } else if (c.dove == Dove::FebbraioChiuso) {
        Stampa({QStringLiteral("Ok"), QStringLiteral("Ok")});
        EXPECT_EQ(UltimoTesto(),
                  QStringLiteral("Queste registrazioni dell'aggiornamento IVA simulato, di altri periodi, non"
                                 " entrano in nessuna liquidazione IVA:\r\n") +
                      chiuso.arg(QString()));
    } else {
        Stampa({QStringLiteral("Ok")});
    }
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    FineAltriDati(true);
    EXPECT_EQ(IvaDebitoMarzo(az), attesa);
    delete f;

    // March's update takes it when the decision places it in March, says nothing of the others and
    // stops on one before its document.
    EXPECT_EQ(AggiornaIvaReale(az, QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024")),
              c.dove == Dove::PrimaDelDocumento
                  ? QStringLiteral("Aggiornamento IVA non eseguito: queste registrazioni dell'intervallo"
                                   " resterebbero fuori dalle liquidazioni IVA:\r\n") +
                        primaDelDocumento.arg(QString()) +
                        QStringLiteral("\r\nCorreggerle e ripetere l'aggiornamento.")
                  : QString());
    const QString stato = QStringLiteral("SELECT COALESCE(StatoIva, '-') AS v FROM MovPnTes"
                                         " WHERE Anno = 2024 AND NumReg = ?");
    EXPECT_EQ(Valore(stato, vendita), marzo ? QStringLiteral("A") : QStringLiteral("-"));

    Apri();
    ASSERT_EQ(T(30)->text(), QStringLiteral("3"));
    Elab(1);
    if (c.dove == Dove::PrimaDelDocumento) {
        // Not updated, of March: refused, naming what keeps it out.
        const QString righe = Firma(az);
        Stampa({QStringLiteral("Ok")});
        EXPECT_EQ(UltimoTesto(),
                  QStringLiteral("Impossibile effettuare la chiusura IVA del periodo richiesto in quanto ci"
                                 " sono movimenti non aggiornati:\r\n") +
                      primaDelDocumento.arg(QStringLiteral("non ha l'aggiornamento IVA; ")));
        EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
        EXPECT_EQ(Firma(az), righe);
        return;
    }
    if (c.dove == Dove::FebbraioChiuso) {
        // Not updated before March: refused, naming it with what places it there.
        const QString righe = Firma(az);
        Stampa({QStringLiteral("Ok")});
        const bool proprio = QByteArray(c.annoIva) == "2024";
        EXPECT_EQ(UltimoTesto(),
                  QStringLiteral("Impossibile effettuare la chiusura IVA del periodo richiesto in quanto ci"
                                 " sono movimenti non aggiornati:\r\n") +
                      chiuso.arg(QStringLiteral("non ha l'aggiornamento IVA; ") +
                                 (proprio ? QStringLiteral("periodo IVA 2/2024; ")
                                          : QStringLiteral("registrata il 10/02/2024; "))));
        EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
        EXPECT_EQ(Firma(az), righe);
        return;
    }
    Stampa({QStringLiteral("Ok")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    FineAltriDati(true);
    EXPECT_EQ(IvaDebitoMarzo(az), attesa);
    if (c.dove == Dove::Aprile) {
        // April's update writes it in April.
        EXPECT_EQ(AggiornaIvaReale(az, QStringLiteral("01/04/2024"), QStringLiteral("30/04/2024")),
                  QString());
        EXPECT_EQ(Valore(stato, vendita), QStringLiteral("A"));
        EXPECT_EQ(az.Valore(QStringLiteral(
                                "SELECT MIN(Periodo) AS v FROM IvaProg WHERE Anno = 2024 AND Pref = 'VX'"))
                      .toString(),
                  QStringLiteral("4"));
    }
}

const CasoPeriodo CasiPeriodo[] = {
    {"SenzaAnnoSenzaMeseInMarzo", "NULL", "NULL", {2024, 3, 15}, Dove::Marzo},
    {"SenzaAnnoSenzaMeseInFebbraio", "NULL", "NULL", {2024, 2, 10}, Dove::FebbraioChiuso},
    {"SenzaAnnoSenzaMeseInAprile", "NULL", "NULL", {2024, 4, 10}, Dove::Aprile},
    {"SenzaAnnoMese0InMarzo", "NULL", "0", {2024, 3, 15}, Dove::Marzo},
    {"SenzaAnnoMese0InFebbraio", "NULL", "0", {2024, 2, 10}, Dove::FebbraioChiuso},
    {"SenzaAnnoMese0InAprile", "NULL", "0", {2024, 4, 10}, Dove::Aprile},
    {"SenzaAnnoMarzoInMarzo", "NULL", "3", {2024, 3, 15}, Dove::Marzo},
    {"SenzaAnnoMarzoInFebbraio", "NULL", "3", {2024, 2, 10}, Dove::Marzo},
    {"SenzaAnnoMarzoInAprile", "NULL", "3", {2024, 4, 10}, Dove::PrimaDelDocumento},
    {"Anno0SenzaMeseInMarzo", "0", "NULL", {2024, 3, 15}, Dove::Marzo},
    {"Anno0SenzaMeseInFebbraio", "0", "NULL", {2024, 2, 10}, Dove::FebbraioChiuso},
    {"Anno0SenzaMeseInAprile", "0", "NULL", {2024, 4, 10}, Dove::Aprile},
    {"Anno0Mese0InMarzo", "0", "0", {2024, 3, 15}, Dove::Marzo},
    {"Anno0Mese0InFebbraio", "0", "0", {2024, 2, 10}, Dove::FebbraioChiuso},
    {"Anno0Mese0InAprile", "0", "0", {2024, 4, 10}, Dove::Aprile},
    {"Anno0MarzoInMarzo", "0", "3", {2024, 3, 15}, Dove::Marzo},
    {"Anno0MarzoInFebbraio", "0", "3", {2024, 2, 10}, Dove::Marzo},
    {"Anno0MarzoInAprile", "0", "3", {2024, 4, 10}, Dove::PrimaDelDocumento},
    {"AnnoSenzaMeseInMarzo", "2024", "NULL", {2024, 3, 15}, Dove::Marzo},
    {"AnnoSenzaMeseInFebbraio", "2024", "NULL", {2024, 2, 10}, Dove::FebbraioChiuso},
    {"AnnoSenzaMeseInAprile", "2024", "NULL", {2024, 4, 10}, Dove::Aprile},
    {"AnnoMese0InMarzo", "2024", "0", {2024, 3, 15}, Dove::Marzo},
    {"AnnoMese0InFebbraio", "2024", "0", {2024, 2, 10}, Dove::FebbraioChiuso},
    {"AnnoMese0InAprile", "2024", "0", {2024, 4, 10}, Dove::Aprile},
    {"AnnoMarzoInMarzo", "2024", "3", {2024, 3, 15}, Dove::Marzo},
    {"AnnoMarzoInFebbraio", "2024", "3", {2024, 2, 10}, Dove::Marzo},
    {"AnnoMarzoInAprile", "2024", "3", {2024, 4, 10}, Dove::Marzo},
};

INSTANTIATE_TEST_SUITE_P(Casi, PeriodoDellaRegistrazione,
                         ::testing::Combine(::testing::ValuesIn(CasiPeriodo),
                                            ::testing::Values(AziendaChiuIva::Motore::SQLite,
                                                              AziendaChiuIva::Motore::PostgreSQL)),
                         NomeDelCaso());

// A sale of 20/12/2024, 1.000,00 + 220,00 at 22 %, registered on 10/01/2025 in book V with its VAT
// month 12 set alone: with the year of its registration it fell in December 2025. January's update wrote
// it there with no word, the trial of December 2025 charged its 220,00 and the definitive run stored
// them, a year after the month its VAT is due in (December 2024, the invoice's: art. 6 DPR 633/1972).
// Now the update names it before it writes, the trial of December 2025 names it and leaves it out, and
// the definitive run refuses the period, naming it.
class VenditaInUnAltroAnno : public SuMotore<AziendaChiuIva::Motore, EsecuzioneChiuIva>
{
protected:
    VenditaInUnAltroAnno() : SuMotore(MotoreDelCaso()) {}
    void ApriDicembre2025()
    {
        Apri();
        Digita(f, T(10), QStringLiteral("2025"));
        ASSERT_EQ(T(30)->text(), QStringLiteral("12"));
    }
    Valuta IvaDebitoDicembre2025()
    {
        return UtilComuni::AValuta(
            az.Valore(QStringLiteral("SELECT IvaDebPeriodo AS v FROM IvaDichPeriod"
                                     " WHERE Anno = 2025 AND DitAttivita = '01' AND Periodo = 12")));
    }
};

TEST_P(VenditaInUnAltroAnno, NominataDallAggiornamentoEDallaChiusura)
{
    SenzaIvaPerCassa(az);
    ASSERT_EQ(AggiornaIvaReale(az, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024")), QString());
    // 2025 opened for activity 01, settled up to November.
    az.Esegui(QStringLiteral(
        "INSERT INTO LibriIva (Anno, TipoReg, Pref, Attivita, Intestazione)"
        " SELECT 2025, TipoReg, Pref, Attivita, Intestazione FROM LibriIva WHERE Anno = 2024"));
    az.Esegui(QStringLiteral(
        "INSERT INTO IvaRiep (Anno, DitAttivita, TipoLiq, Plafond, PercDetrAcq, PercDetrAcqAnnuale, "
        "PercRecVend,"
        " ImpMinVersIva, CreditoInizioAnno, DebitoInizioAnno, IncrIvaTrim, Art74Ter, UltPerElab, "
        "Art74UltPerElab)"
        " SELECT 2025, DitAttivita, TipoLiq, Plafond, PercDetrAcq, PercDetrAcqAnnuale, PercRecVend,"
        " ImpMinVersIva, 0, 0, IncrIvaTrim, Art74Ter, 11, 0 FROM IvaRiep WHERE Anno = 2024 AND DitAttivita = "
        "'01'"));
    az.Esegui(QStringLiteral("INSERT INTO MovPnTes (Anno, NumReg, DataReg, Causale, PreDoc, NumDoc, DataDoc,"
                             " PreProt, NumProt, DataProt, IvaPerCassa, PeriodoIva)"
                             " VALUES (2025, 1, ?, 'FV', '', '950', ?, 'V', 1, ?, 'N', 12)"),
              {Variant(QDate(2025, 1, 10)), Variant(QDate(2024, 12, 20)), Variant(QDate(2025, 1, 10))});
    az.Esegui(
        QStringLiteral("INSERT INTO MovPnIva (Anno, NumReg, RigaIva, Iva, Imponibile, Imposta, TipoPartita,"
                       " GruppoPartita, MastroPartita, ContoPartita)"
                       " VALUES (2025, 1, 1, '22', 1000, 220, '3', '11', '01', '0002')"));
    const QString voce = QStringLiteral("Reg.Nr. 1 Anno 2025 registro \"V\" prefisso \"V\": %1il periodo IVA "
                                        "12 è indicato senza l'anno IVA: con"
                                        " l'anno della registrazione del 10/01/2025 cade in 12/2025, un anno "
                                        "diverso da quello del documento del"
                                        " 20/12/2024");

    const QStringList stati = StatiIva(az);
    ASSERT_EQ(
        AggiornaIvaReale(az, QStringLiteral("01/01/2025"), QStringLiteral("31/01/2025")),
        QStringLiteral("Aggiornamento IVA non eseguito: queste registrazioni dell'intervallo resterebbero"
                       " fuori dalle liquidazioni IVA:\r\n") +
            voce.arg(QString()) + QStringLiteral("\r\nCorreggerle e ripetere l'aggiornamento."));
    EXPECT_EQ(StatiIva(az), stati);

    ApriDicembre2025();
    Stampa({QStringLiteral("Ok"), QStringLiteral("Ok")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    EXPECT_EQ(UltimoTesto(), QStringLiteral("Queste registrazioni del periodo restano fuori dalla chiusura di"
                                            " prova, le cui cifre non sono esatte:\r\n") +
                                 voce.arg(QString()));
    FineAltriDati(true);
    EXPECT_EQ(IvaDebitoDicembre2025(), Valuta());
    delete f;

    ApriDicembre2025();
    Elab(1);
    const QString righe = Firma(az);
    Stampa({QStringLiteral("Ok")});
    EXPECT_EQ(UltimoTesto(),
              QStringLiteral("Impossibile effettuare la chiusura IVA del periodo richiesto in quanto"
                             " ci sono movimenti non aggiornati:\r\n") +
                  voce.arg(QStringLiteral("non ha l'aggiornamento IVA; ")));
    EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
    EXPECT_EQ(Firma(az), righe);
}

INSTANTIATE_TEST_SUITE_P(Backend, VenditaInUnAltroAnno,
                         ::testing::Values(AziendaChiuIva::Motore::SQLite,
                                           AziendaChiuIva::Motore::PostgreSQL),
                         NomeDelMotore());

// The reverse-charge integration Reg.Nr. 6 of the demo (book "VI", 1.386,78 + 305,09 at 22 %, registered on
// 04/01/2024 beside its purchase Reg.Nr. 5), its document dated 28/12/2023 and its VAT month 1 set alone:
// the real VAT update stopped for the whole range, naming it as a sale that moves into another year, and so
// did the definitive run of January. Its VAT is charged when the purchase is received and registered (art.
// 17 DPR 633/1972, art. 47 DL 331/1993): a line of an intra-EU or reverse-charge causal, or of a causal "M"
// whose code is reverse charge, is now read as the purchase, and January's trial, update and definitive run
// count it, as with no month or with year and month. A line of the causal "M" with an ordinary code, and a
// plain sale, are still named by each of them and left out of the trial.
struct CasoIntegrazione {
    const char *nome;
    const char *causale; // of Reg.Nr. 6
    const char *codice;  // of its line
    const char *annoIva, *periodoIva;
    bool nominata;
};

class IntegrazioneDellAcquisto
    : public SuMotore<std::tuple<CasoIntegrazione, AziendaChiuIva::Motore>, EsecuzioneChiuIva>
{
protected:
    IntegrazioneDellAcquisto() : SuMotore(MotoreDelCaso(), 400) {}
    Valuta IvaDebitoGennaio()
    {
        return UtilComuni::AValuta(
            az.Valore(QStringLiteral("SELECT IvaDebPeriodo AS v FROM IvaDichPeriod"
                                     " WHERE Anno = 2024 AND DitAttivita = '01' AND Periodo = 1")));
    }
};

TEST_P(IntegrazioneDellAcquisto, LettaComeLAcquistoDaOgniCorsa)
{
    const CasoIntegrazione &c = std::get<0>(GetParam());
    SenzaIvaPerCassa(az);
    ASSERT_EQ(az.Valore(QStringLiteral("SELECT Causale || '/' || PreProt AS v FROM MovPnTes"
                                       " WHERE Anno = 2024 AND NumReg = 6"))
                  .toString(),
              QStringLiteral("VRC/VI"));
    az.Esegui(
        QStringLiteral("INSERT INTO Causali (Causale, Descrizione, TipoReg, TipoCausale, SegnoPrinc,"
                       " NotaVar, FattDett, Trasportatori, IntraCee, RevCharge, ImportNoCee, ImportAutRsm,"
                       " SplitPay, RegimeMargine, AcqMarg)"
                       " SELECT 'VRM', 'Integrazione secondo il codice IVA', TipoReg, TipoCausale,"
                       " SegnoPrinc, NotaVar, FattDett, Trasportatori, IntraCee, 'M', ImportNoCee,"
                       " ImportAutRsm, SplitPay, RegimeMargine, AcqMarg FROM Causali WHERE Causale = 'VRC'"));
    az.Esegui(QStringLiteral("UPDATE MovPnTes SET Causale = ?, DataDoc = ?, AnnoIva = %1, PeriodoIva = %2"
                             " WHERE Anno = 2024 AND NumReg = 6")
                  .arg(QString::fromLatin1(c.annoIva), QString::fromLatin1(c.periodoIva)),
              {Variant(QString::fromLatin1(c.causale)), Variant(QDate(2023, 12, 28))});
    az.Esegui(QStringLiteral("UPDATE MovPnIva SET Iva = ? WHERE Anno = 2024 AND NumReg = 6"),
              {Variant(QString::fromLatin1(c.codice))});
    const QString voce =
        QStringLiteral("Reg.Nr. 6 Anno 2024 registro \"V\" prefisso \"VI\": %1il periodo IVA 1"
                       " è indicato senza l'anno IVA: con l'anno della registrazione del"
                       " 04/01/2024 cade in 1/2024, un anno diverso da quello del documento"
                       " del 28/12/2023");
    // January's VAT due of activity "01" on the demo as generated, which counts the integration's 305,09;
    // without them when it is left out.
    const Valuta conIntegrazione = E("5898.30");
    const Valuta attesa = c.nominata ? conIntegrazione - E("305.09") : conIntegrazione;

    // The trial simulates January on the twins.
    Apri();
    ASSERT_EQ(T(30)->text(), QStringLiteral("1"));
    if (c.nominata) {
        Stampa({QStringLiteral("Ok"), QStringLiteral("Ok")});
        EXPECT_EQ(UltimoTesto(),
                  QStringLiteral("Queste registrazioni del periodo restano fuori dalla chiusura"
                                 " di prova, le cui cifre non sono esatte:\r\n") +
                      voce.arg(QString()));
    } else {
        Stampa({QStringLiteral("Ok")});
    }
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    FineAltriDati(true);
    EXPECT_EQ(IvaDebitoGennaio(), attesa);
    delete f;

    const QStringList stati = StatiIva(az);
    const QString aggiornamento =
        AggiornaIvaReale(az, QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024"));
    const QString stato = az.Valore(QStringLiteral("SELECT COALESCE(StatoIva, '-') AS v FROM MovPnTes"
                                                   " WHERE Anno = 2024 AND NumReg = 6"))
                              .toString();
    Apri();
    ASSERT_EQ(T(30)->text(), QStringLiteral("1"));
    Elab(1);
    if (c.nominata) {
        EXPECT_EQ(
            aggiornamento,
            QStringLiteral("Aggiornamento IVA non eseguito: queste registrazioni dell'intervallo resterebbero"
                           " fuori dalle liquidazioni IVA:\r\n") +
                voce.arg(QString()) + QStringLiteral("\r\nCorreggerle e ripetere l'aggiornamento."));
        EXPECT_EQ(StatiIva(az), stati);
        const QString righe = Firma(az);
        Stampa({QStringLiteral("Ok")});
        // The update stopped for the whole range: January's other registrations are named as not updated.
        const QStringList detto = UltimoTesto().split(QStringLiteral("\r\n"));
        EXPECT_EQ(detto.value(0),
                  QStringLiteral("Impossibile effettuare la chiusura IVA del periodo richiesto"
                                 " in quanto ci sono movimenti non aggiornati:"));
        EXPECT_TRUE(detto.contains(voce.arg(QStringLiteral("non ha l'aggiornamento IVA; "))))
            << UltimoTesto().toStdString();
        EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
        EXPECT_EQ(Firma(az), righe);
        return;
    }
    EXPECT_EQ(aggiornamento, QString());
    EXPECT_EQ(stato, QStringLiteral("A"));
    Stampa({QStringLiteral("Ok")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    FineAltriDati(true);
    EXPECT_EQ(IvaDebitoGennaio(), attesa);
    EXPECT_EQ(az.Valore(QStringLiteral(
                            "SELECT UltPerElab AS v FROM IvaRiep WHERE Anno = 2024 AND DitAttivita = '01'"))
                  .toString()
                  .toInt(),
              1);
}

const CasoIntegrazione CasiIntegrazione[] = {
    {"ReverseChargeMeseSolo", "VRC", "RC22", "NULL", "1", false},
    {"ReverseChargeSenzaPeriodo", "VRC", "RC22", "NULL", "NULL", false},
    {"ReverseChargeAnnoEMese", "VRC", "RC22", "2024", "1", false},
    {"IntracomunitariaMeseSolo", "VIN", "UE22", "NULL", "1", false},
    {"SecondoIlCodiceInReverseChargeMeseSolo", "VRM", "RC22", "NULL", "1", false},
    {"SecondoIlCodiceOrdinarioMeseSolo", "VRM", "22", "NULL", "1", true},
    {"VenditaMeseSolo", "FV", "22", "NULL", "1", true},
};

INSTANTIATE_TEST_SUITE_P(Casi, IntegrazioneDellAcquisto,
                         ::testing::Combine(::testing::ValuesIn(CasiIntegrazione),
                                            ::testing::Values(AziendaChiuIva::Motore::SQLite,
                                                              AziendaChiuIva::Motore::PostgreSQL)),
                         NomeDelCaso());

// A cash-basis sale of 2.500,00 + 250,00 at 10 % under a book "VY" of activity "01", entered once
// the demo was VAT-updated to 31 March, with a fault the cash-basis update refuses it for: the
// real update's invoice pass names it and leaves it not updated, without a cash header. January
// and February settled.
class FattureCassaLasciate : public SuMotore<AziendaChiuIva::Motore, EsecuzioneChiuIva>
{
protected:
    FattureCassaLasciate() : SuMotore(MotoreDelCaso()) {}
    // The sale on the customer of the demo's first cash-basis invoice, its fault set by danno; its
    // number. The update's text in aggiornamento.
    qint32 Vendita(const QDate &data, const QString &danno, QString &aggiornamento)
    {
        OpzioniDemo opz;
        opz.registrazioni = 120;
        EXPECT_EQ(AggiornamentoIvaDemo::AggiornaConnessione(az.db, az.conn, opz, QDate(2024, 3, 31)),
                  QString());
        az.Esegui(QStringLiteral("INSERT INTO LibriIva (Anno, TipoReg, Pref, Attivita, Intestazione)"
                                 " VALUES (2024, 'V', 'VY', '01', 'Registro vendite VY')"));
        const qint32 vendita = UtilComuni::ALong(
            az.Valore(QStringLiteral("SELECT MAX(NumReg) + 1 AS v FROM MovPnTes WHERE Anno = 2024")));
        const qint32 modello = UtilComuni::ALong(az.Valore(
            QStringLiteral("SELECT MIN(NumReg) AS v FROM MovPnTes WHERE Anno = 2024 AND IvaPerCassa = 'S'"
                           " AND Causale = 'FV'")));
        az.Esegui(
            QStringLiteral("INSERT INTO MovPnTes (Anno, NumReg, DataReg, Causale, PreDoc, NumDoc, DataDoc,"
                           " PreProt, NumProt, DataProt, IvaPerCassa) VALUES (2024, ?, ?, 'FV', '', '950', ?,"
                           " 'VY', 1, ?, 'S')"),
            {Variant(vendita), Variant(data), Variant(data), Variant(data)});
        const QString partita =
            QStringLiteral(" FROM MovPnDett WHERE Anno = 2024 AND NumReg = ? AND RigReg = 1");
        az.Esegui(
            QStringLiteral("INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoPartita, GruppoPartita,"
                           " MastroPartita, ContoPartita, DareAvere, Importo, ImportoMon, PreDoc, NumDoc,"
                           " DataDoc, IvaPerCassa) SELECT 2024, ?, 1, TipoPartita, GruppoPartita,"
                           " MastroPartita, ContoPartita, 'D', 2750, 2750, '', '950', ?, 'S'") +
                partita,
            {Variant(vendita), Variant(data), Variant(modello)});
        az.Esegui(QStringLiteral(
                      "INSERT INTO MovPnIva (Anno, NumReg, RigaIva, Iva, Imponibile, Imposta, TipoPartita,"
                      " GruppoPartita, MastroPartita, ContoPartita) SELECT 2024, ?, 1, '10', 2500, 250,"
                      " TipoPartita, GruppoPartita, MastroPartita, ContoPartita") +
                      partita,
                  {Variant(vendita), Variant(modello)});
        az.Esegui(QStringLiteral("UPDATE MovPnTes SET %1 WHERE Anno = 2024 AND NumReg = ?").arg(danno),
                  {Variant(vendita)});
        // The real cash-basis update of its invoices.
        StatoRunCassa stato;
        stato.connessioni = &az.db;
        stato.conn = az.conn;
        stato.leggiParam = az.Contesto().leggiParam;
        stato.dataLav = QDate(2024, 3, 31);
        IvaPerCassa::RichiestaIvaCassa rq;
        rq.dataDa = QStringLiteral("01/01/2024");
        rq.dataA = QStringLiteral("31/03/2024");
        rq.simula = 0;
        rq.titolo = QStringLiteral("Aggiornamento IVA per cassa");
        rq.modoNote = 1;
        aggiornamento = IvaPerCassa::AggiornaIvaCassa(rq, stato);
        EXPECT_EQ(
            az.Valore(QStringLiteral("SELECT COALESCE(StatoIva, '-') AS v FROM MovPnTes WHERE Anno = 2024"
                                     " AND NumReg = ?"),
                      {Variant(vendita)})
                .toString(),
            QStringLiteral("-"));
        az.Esegui(
            QStringLiteral("UPDATE IvaRiep SET UltPerElab = 2 WHERE Anno = 2024 AND DitAttivita = '01'"));
        return vendita;
    }
    static QString Voce(qint32 vendita)
    {
        return QStringLiteral("Reg.Nr. %1 Anno 2024 registro \"V\" prefisso \"VY\": ").arg(vendita);
    }
};

// The sale of March with its registration date kept as text ("15/03/2024"; Null on the server): the
// cash-basis update names it. March's trial and definitive run stored the suspended VAT without it and
// said nothing: the census left a cash-basis invoice to the other engine. Decided now as the cash-basis
// pass decides it, and without a date read by its year, the trial names it among those its figures
// leave out, the definitive run stops on it.
TEST_P(FattureCassaLasciate, FatturaSenzaDataNominataDallaChiusura)
{
    const bool pg = GetParam() == AziendaChiuIva::Motore::PostgreSQL;
    QString aggiornamento;
    const qint32 vendita = Vendita(
        QDate(2024, 3, 15), pg ? QStringLiteral("DataReg = NULL") : QStringLiteral("DataReg = '15/03/2024'"),
        aggiornamento);
    const QString motivo = pg ? QStringLiteral("non ha data di registrazione")
                              : QStringLiteral("la data di registrazione '15/03/2024' non è una data");
    EXPECT_TRUE(aggiornamento.contains(Voce(vendita) + motivo)) << aggiornamento.toStdString();
    Apri();
    ASSERT_EQ(T(30)->text(), QStringLiteral("3"));
    ASSERT_FALSE(f->findChild<QGroupBox *>(QStringLiteral("FraSimulo"))->isVisibleTo(f))
        << T(40)->text().toStdString();
    Stampa({QStringLiteral("Ok"), QStringLiteral("Ok")});
    EXPECT_EQ(UltimoTesto(),
              QStringLiteral("Queste registrazioni del periodo restano fuori dalla chiusura di prova,"
                             " le cui cifre non sono esatte:\r\n") +
                  Voce(vendita) + motivo);
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    FineAltriDati(false);
    delete f;

    Apri();
    Elab(1);
    const QString righe = Firma(az);
    Stampa({QStringLiteral("Ok"), QStringLiteral("Ok")});
    EXPECT_EQ(UltimoTesto(),
              NonEseguita(Voce(vendita) + QStringLiteral("non ha l'aggiornamento IVA; ") + motivo));
    EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
    EXPECT_EQ(Firma(az), righe);
}

// The sale dated 15 January without a document date: the cash-basis update refuses it ("manca la
// data del documento") and it stays to update. March's definitive run refused the period for
// "movimenti non aggiornati" and named no registration: it now names the sale, with what places it
// before the period.
TEST_P(FattureCassaLasciate, DefinitivaNominaLaFatturaNonAggiornata)
{
    QString aggiornamento;
    const qint32 vendita = Vendita(QDate(2024, 1, 15), QStringLiteral("DataDoc = NULL"), aggiornamento);
    EXPECT_TRUE(aggiornamento.contains(QStringLiteral("manca la data del documento")))
        << aggiornamento.toStdString();
    Apri();
    ASSERT_EQ(T(30)->text(), QStringLiteral("3"));
    ASSERT_EQ(T(40)->text(), QStringLiteral("15/01/2024"));
    Elab(1);
    const QString righe = Firma(az);
    Stampa({QStringLiteral("Ok")});
    EXPECT_EQ(
        UltimoTesto(),
        QStringLiteral("Impossibile effettuare la chiusura IVA del periodo richiesto in quanto ci sono"
                       " movimenti non aggiornati:\r\n") +
            Voce(vendita) +
            QStringLiteral("non ha l'aggiornamento IVA; registrata il 15/01/2024; il periodo IVA 1/2024 è"
                           " già chiuso dalla liquidazione IVA definitiva"));
    EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
    EXPECT_EQ(Firma(az), righe);
}

// The same sale with its date kept as text (Null on the server): May's trial simulates the cash-basis
// update from April's first day, whose invoice pass names it and stops. The stop began with an empty
// line, the engine's line break before each of its lines; it begins with its text.
TEST_P(FattureCassaLasciate, ProvaDiMaggioFermataSullaFatturaSenzaData)
{
    const bool pg = GetParam() == AziendaChiuIva::Motore::PostgreSQL;
    QString aggiornamento;
    const qint32 vendita = Vendita(
        QDate(2024, 3, 15), pg ? QStringLiteral("DataReg = NULL") : QStringLiteral("DataReg = '15/03/2024'"),
        aggiornamento);
    Apri();
    Digita(f, T(30), QStringLiteral("5"));
    ASSERT_TRUE(f->findChild<QGroupBox *>(QStringLiteral("FraSimulo"))->isVisibleTo(f));
    ASSERT_EQ(T(40)->text(), QStringLiteral("01/04/2024"));
    const QString righe = Firma(az);
    Stampa({QStringLiteral("Ok"), QStringLiteral("Ok")});
    EXPECT_EQ(
        UltimoTesto(),
        QStringLiteral("Fattura  950 15/03/2024 non elaborata, resterebbe fuori dalle liquidazioni IVA: ") +
            Voce(vendita) +
            (pg ? QStringLiteral("non ha data di registrazione")
                : QStringLiteral("la data di registrazione '15/03/2024' non è una data")));
    EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
    EXPECT_EQ(Firma(az), righe);
    EXPECT_EQ(RigheGemelle(az), 0);
}

INSTANTIATE_TEST_SUITE_P(Backend, FattureCassaLasciate,
                         ::testing::Values(AziendaChiuIva::Motore::SQLite,
                                           AziendaChiuIva::Motore::PostgreSQL),
                         NomeDelMotore());

// A sale of 15 February, entered after February was settled definitively and never VAT-updated: the
// trial of March simulates the update from its day, which writes none of it (its period is closed),
// and March's census does not hold it (it is February's). The trial stored March's 687,69 with no word
// of it; its words now name it among those of the simulated range that no settlement counts.
TEST_F(EsecuzioneChiuIva, ProvaNominaLeRegistrazioniDiUnPeriodoChiusoNellIntervalloSimulato)
{
    SenzaIvaPerCassa(az);
    ASSERT_EQ(AggiornaIvaReale(az, QStringLiteral("01/01/2024"), QStringLiteral("31/03/2024")), QString());
    az.Esegui(QStringLiteral("UPDATE IvaRiep SET UltPerElab = 2 WHERE Anno = 2024 AND DitAttivita = '01'"));
    const qint32 vendita = VenditaVX(az, true);
    az.Esegui(QStringLiteral("UPDATE MovPnTes SET DataReg = ?, DataDoc = ?, DataProt = ? WHERE Anno = 2024"
                             " AND NumReg = ?"),
              {Variant(QDate(2024, 2, 15)), Variant(QDate(2024, 2, 15)), Variant(QDate(2024, 2, 15)),
               Variant(vendita)});
    Apri();
    ASSERT_EQ(T(30)->text(), QStringLiteral("3"));
    ASSERT_EQ(T(40)->text(), QStringLiteral("15/02/2024"));
    Stampa({QStringLiteral("Ok"), QStringLiteral("Ok")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    EXPECT_EQ(
        UltimoTesto(),
        QStringLiteral("Queste registrazioni dell'aggiornamento IVA simulato, di altri periodi, non entrano"
                       " in nessuna liquidazione IVA:\r\nReg.Nr. %1 Anno 2024 registro \"V\" prefisso \"VX\":"
                       " il periodo IVA 2/2024 è già chiuso dalla liquidazione IVA definitiva")
            .arg(vendita));
    FineAltriDati(true);
    EXPECT_EQ(IvaDebitoMarzo(az), E("687.69"));
}

// A sale of December 2023 never VAT-updated puts the simulated range's start in 2023: the trial of
// March stopped with "Le date devono appartenere allo stesso anno" and no word of why. The stop names it
// with what places it in the earlier year.
TEST_F(EsecuzioneChiuIva, DateDiAnniDiversiNominanoLeRegistrazioni)
{
    SenzaIvaPerCassa(az);
    ASSERT_EQ(AggiornaIvaReale(az, QStringLiteral("01/01/2024"), QStringLiteral("31/03/2024")), QString());
    az.Esegui(
        QStringLiteral("INSERT INTO MovPnTes (Anno, NumReg, DataReg, Causale, PreDoc, NumDoc, DataDoc,"
                       " PreProt, NumProt, DataProt, IvaPerCassa) VALUES (2023, 900, ?, 'FV', '', '901', ?,"
                       " 'V', 900, ?, 'N')"),
        {Variant(QDate(2023, 12, 20)), Variant(QDate(2023, 12, 20)), Variant(QDate(2023, 12, 20))});
    az.Esegui(QStringLiteral("INSERT INTO MovPnIva (Anno, NumReg, RigaIva, Iva, Imponibile, Imposta)"
                             " VALUES (2023, 900, 1, '10', 1000, 100)"));
    az.Esegui(QStringLiteral("UPDATE IvaRiep SET UltPerElab = 2 WHERE Anno = 2024 AND DitAttivita = '01'"));
    Apri();
    ASSERT_EQ(T(40)->text(), QStringLiteral("20/12/2023"));
    const QString righe = Firma(az);
    Stampa({QStringLiteral("Ok")});
    EXPECT_EQ(UltimoTesto(),
              QStringLiteral(
                  "Le date devono appartenere allo stesso anno: queste registrazioni di anni precedenti"
                  " non hanno l'aggiornamento IVA:\r\nReg.Nr. 900 Anno 2023 registro \"V\" prefisso \"V\":"
                  " non ha l'aggiornamento IVA; registrata il 20/12/2023; manca il registro IVA del suo"
                  " tipo e prefisso nel 2023\r\nAggiornarle, o correggerne la data o il periodo IVA, e"
                  " ripetere."));
    EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
    EXPECT_EQ(Firma(az), righe);
}

// The other data cancelled: nothing printed, nothing stored, the twins emptied.
TEST_F(EsecuzioneChiuIva, AltriDatiAnnullatiNonStampanoNeMemorizzano)
{
    Apri();
    const QString righe = Firma(az);
    Stampa({QStringLiteral("Ok")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    FineAltriDati(false);
    EXPECT_FALSE(QFile::exists(az.cartella.filePath(QStringLiteral("chiusura.txt"))));
    EXPECT_EQ(RigheGemelle(az), 0);
    EXPECT_EQ(Firma(az), righe);
    EXPECT_TRUE(BlocchiLiberi(az));
    EXPECT_EQ(f->oiAltriDati, 0);
}

// "&Stampa a Video": the settlement is stored only once the user has closed the preview, and the
// destination in force before comes back.
TEST_F(EsecuzioneChiuIva, ProvaAVideoMemorizzaAllaChiusuraDellAnteprima)
{
    Apri();
    ASSERT_EQ(f->mgOpzSta->oiStaVid, int(OpzSta::TestoFisso));
    pilota.Premi(QStringLiteral("Ok"));
    Premi(f, QStringLiteral("cmdStaVid"));
    ASSERT_TRUE(Attendi([&] { return !f->ogChiuIvaAltDat.isNull() && pilota.InAttesa() == 0; }))
        << UltimoTesto().toStdString();
    int righeConAnteprima = -1;
    OsservaAnteprima anteprima([&](FrmVStampa *) {
        righeConAnteprima =
            az.Valore(QStringLiteral("SELECT COUNT(*) AS v FROM IvaDichPeriod")).toString().toInt();
    });
    FineAltriDati(true);
    EXPECT_EQ(righeConAnteprima, 0);
    EXPECT_EQ(az.Valore(QStringLiteral("SELECT COUNT(*) AS v FROM IvaDichPeriod")).toString().toInt(), 1);
    EXPECT_EQ(f->mgOpzSta->oiStaVid, int(OpzSta::TestoFisso));
    EXPECT_TRUE(f->Stato().mbVStampaCaricata);
    EXPECT_EQ(RigheGemelle(az), 0);
}

// The end asked while a run's settlement shows in its preview, by the program's end (the menu's
// "fine") or by the window's own "&Chiudi": refused before anything closes, with the refusal said
// once; the preview and the other-data window stay as they were. The user then leaves the preview
// and the run ends as it would have: the period stored, the twins empty, the locks free.
struct CasoFineInAnteprima {
    const char *nome;
    bool definitiva;
    bool dalMenu; // the program's end, else the window's own close
};

class FineInAnteprima : public EsecuzioneChiuIva, public ::testing::WithParamInterface<CasoFineInAnteprima>
{
};

TEST_P(FineInAnteprima, RifiutataSenzaChiudereNulla)
{
    const CasoFineInAnteprima c = GetParam();
    if (c.definitiva) {
        SenzaIvaPerCassa(az);
        ASSERT_EQ(AggiornaIvaReale(az, QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024")),
                  QString());
    }
    Apri();
    if (c.definitiva) {
        Elab(1);
        // "Si sta eseguendo a video una stampa definitiva": confirmed.
        pilota.Premi(QStringLiteral("Ok"));
    }
    pilota.Premi(QStringLiteral("Ok"));
    Premi(f, QStringLiteral("cmdStaVid"));
    ASSERT_TRUE(Attendi([&] { return !f->ogChiuIvaAltDat.isNull() && pilota.InAttesa() == 0; }))
        << UltimoTesto().toStdString();
    QPointer<frmChiuIvaAltDat> altri = f->ogChiuIvaAltDat;
    const int prima = int(pilota.Testi().size());
    bool rifiutata = false;
    bool anteprimaAperta = false;
    bool altriAperti = false;
    bool finestraAperta = false;
    QStringList detto;
    OsservaAnteprima anteprima([&](FrmVStampa *v) {
        const QPointer<FrmVStampa> vista(v);
        pilota.Premi(QStringLiteral("Ok"));
        if (c.dalMenu)
            rifiutata = !mainStLumbra::ChiudiForms();
        else
            rifiutata = !f->close();
        QCoreApplication::processEvents();
        anteprimaAperta = vista && vista->isVisible();
        altriAperti = altri && altri->isVisible() && Forms::Caricata(altri);
        finestraAperta = f && f->isVisible() && Forms::Caricata(f);
        detto = pilota.Testi().mid(prima);
    });
    Premi(altri, QStringLiteral("ComConfermi"));
    ASSERT_TRUE(Attendi([&] { return altri.isNull() && (f.isNull() || f->oiInDett == -1); }))
        << pilota.Testi().join(u'|').toStdString();
    EXPECT_TRUE(anteprima.Lasciata());
    EXPECT_TRUE(rifiutata);
    EXPECT_EQ(detto,
              QStringList{QStringLiteral("Stampa ancora attiva, non è possibbile uscire dal programma")});
    EXPECT_TRUE(anteprimaAperta);
    EXPECT_TRUE(altriAperti);
    EXPECT_TRUE(finestraAperta);
    ASSERT_FALSE(f.isNull());
    EXPECT_EQ(az.Valore(QStringLiteral("SELECT COUNT(*) AS v FROM IvaDichPeriod WHERE Anno = 2024"
                                       " AND DitAttivita = '01' AND Periodo = 1"))
                  .toString()
                  .toInt(),
              1);
    if (c.definitiva) {
        EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("LabUltPerElab"))->text(), QStringLiteral("1"));
    }
    EXPECT_EQ(RigheGemelle(az), 0);
    EXPECT_TRUE(BlocchiLiberi(az));
}

INSTANTIATE_TEST_SUITE_P(Corse, FineInAnteprima,
                         ::testing::Values(CasoFineInAnteprima{"ProvaFineDelProgramma", false, true},
                                           CasoFineInAnteprima{"ProvaChiusuraDellaFinestra", false, false},
                                           CasoFineInAnteprima{"DefinitivaFineDelProgramma", true, true},
                                           CasoFineInAnteprima{"DefinitivaChiusuraDellaFinestra", true,
                                                               false}),
                         [](const auto &info) { return std::string(info.param.nome); });

// The settlement kind of activity "01" read as a flag by the update, the window, the trial and the
// definitive run. Stored ' m', 'm' or 'M ' it settles January, stored 'T ', ' t' or 't' the first
// quarter, with the figures of the same company stored 'M' or 'T': January 1.167,00 of VAT due against
// 1.052,20 deductible, the first quarter 1.708,57 against 1.052,20 (its receipts spread by the quarter's
// purchases). 'T ' was shown "Trimestrale", its trial settled January's days alone and its definitive run
// refused with "Mancano i dati iniziali IVA"; ' m' was shown "Trimestrale" and settled as neither kind.
// A kind that is neither (a letter no settlement knows, a tab after the letter, a
// blank, '' or Null) is named with the activity and the kind as stored by the update, the window, the
// trial and the definitive run, and nothing is written; the update read it as quarterly and wrote.
struct CasoTipoLiq {
    const char *nome;
    const char *tipoLiq;   // nullptr: Null
    const char *etichetta; // "Mensile" or "Trimestrale"; empty: named
};

class TipoDiLiquidazione : public SuMotore<std::tuple<CasoTipoLiq, AziendaChiuIva::Motore>, EsecuzioneChiuIva>
{
protected:
    TipoDiLiquidazione() : SuMotore(MotoreDelCaso()) {}
    // A column of the period's stored settlement of "01".
    QString Memorizzato(const char *colonna)
    {
        return az
            .Valore(
                QStringLiteral("SELECT %1 AS v FROM IvaDichPeriod WHERE Anno = 2024 AND DitAttivita = '01'"
                               " AND Periodo = 1")
                    .arg(QString::fromLatin1(colonna)))
            .toString();
    }
    Valuta Importo(const char *colonna) { return UtilComuni::AValuta(Variant(Memorizzato(colonna))); }
};

TEST_P(TipoDiLiquidazione, ContatoInteroONominato)
{
    const CasoTipoLiq &c = std::get<0>(GetParam());
    const QString tipoLiq = c.tipoLiq ? QString::fromLatin1(c.tipoLiq) : QString();
    const auto danneggia = [&] {
        az.Esegui(QStringLiteral("UPDATE IvaRiep SET TipoLiq = %1 WHERE Anno = 2024 AND DitAttivita = '01'")
                      .arg(c.tipoLiq ? u'\'' + tipoLiq + u'\'' : QStringLiteral("NULL")));
    };
    SenzaIvaPerCassa(az);
    const QString etichetta = QString::fromLatin1(c.etichetta);
    if (etichetta.isEmpty()) {
        ASSERT_EQ(AggiornaIvaReale(az, QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024")),
                  QString());
        danneggia();
        const QString progressivi = az.Valore(QStringLiteral("SELECT COUNT(*) AS v FROM IvaProg")).toString();
        const QString righe = Firma(az);
        const QString causa =
            c.tipoLiq && *c.tipoLiq
                ? QStringLiteral("il tipo di liquidazione '%1' non è né 'M' (mensile) né 'T' (trimestrale)")
                      .arg(UtilComuni::ValoreVisibile(tipoLiq))
                : QStringLiteral("il tipo di liquidazione non è indicato ('M' mensile o 'T' trimestrale)");
        const QString aggiornamento =
            AggiornaIvaReale(az, QStringLiteral("01/02/2024"), QStringLiteral("29/02/2024"));
        ASSERT_TRUE(
            aggiornamento.startsWith(QStringLiteral("Aggiornamento IVA non eseguito: queste registrazioni")))
            << aggiornamento.toStdString();
        EXPECT_TRUE(aggiornamento.contains(QStringLiteral("nei dati IVA del 2024 dell'attività \"01\" ") +
                                           causa +
                                           QStringLiteral(": nessuna liquidazione IVA la conterebbe")))
            << aggiornamento.toStdString();

        const QString mancano =
            QStringLiteral("Mancano i dati iniziali IVA dell'anno 2024 per l'attività \"01\": ") + causa;
        const int prima = pilota.Testi().size();
        pilota.Premi(QStringLiteral("Ok"));
        Apri();
        EXPECT_TRUE(pilota.Testi().mid(prima).contains(mancano)) << pilota.Testi().join(u'|').toStdString();
        EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("LabTipoLiq"))->text(), QString());
        // Every run the window starts: the trial and the definitive run of a period, the annual
        // closing, the recalculation.
        for (int elab : {0, 1}) {
            Elab(elab);
            T(30)->setText(QStringLiteral("2"));
            Stampa({QStringLiteral("Ok")});
            EXPECT_EQ(UltimoTesto(), mancano) << elab;
            EXPECT_TRUE(f->ogChiuIvaAltDat.isNull()) << elab;
        }
        Opt(QStringLiteral("OptTipoChiusura"), 1)->click();
        Stampa({QStringLiteral("Ok")});
        EXPECT_EQ(UltimoTesto(), mancano);
        Opt(QStringLiteral("OptTipoChiusura"), 2)->click();
        T(28)->setText(QStringLiteral("1"));
        Stampa({QStringLiteral("Ok")});
        EXPECT_EQ(UltimoTesto(), mancano);
        EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
        EXPECT_EQ(Firma(az), righe);
        EXPECT_EQ(az.Valore(QStringLiteral("SELECT COUNT(*) AS v FROM IvaProg")).toString(), progressivi);
        EXPECT_EQ(RigheGemelle(az), 0);
        return;
    }

    const bool mensile = etichetta == u"Mensile";
    danneggia();
    ASSERT_EQ(AggiornaIvaReale(az, QStringLiteral("01/01/2024"), QStringLiteral("31/03/2024")), QString());
    const Valuta debito = E(mensile ? "1167.00" : "1708.57");
    const Valuta credito = E("1052.20");
    Apri();
    EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("LabTipoLiq"))->text(), etichetta);
    ASSERT_EQ(T(30)->text(), QStringLiteral("1"));
    EXPECT_EQ(f->Stato().mtDataFinPer, mensile ? QDate(2024, 1, 31) : QDate(2024, 3, 31));
    // The trial, then the definitive run: each stores the whole period.
    for (int elab : {0, 1}) {
        delete f;
        Apri();
        Elab(elab);
        Stampa({QStringLiteral("Ok")});
        ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << elab << " " << UltimoTesto().toStdString();
        EXPECT_EQ(f->ogChiuIvaDati()->osTipoLiq, mensile ? QStringLiteral("M") : QStringLiteral("T"));
        FineAltriDati(true);
        EXPECT_EQ(Memorizzato("DaTrasmettere"), elab ? QStringLiteral("S") : QStringLiteral("N")) << elab;
        EXPECT_EQ(Importo("IvaDebPeriodo"), debito) << elab;
        EXPECT_EQ(Importo("IvaCredPeriodo"), credito) << elab;
    }
    EXPECT_EQ(az.Valore(QStringLiteral("SELECT UltPerElab AS v FROM IvaRiep WHERE Anno = 2024"
                                       " AND DitAttivita = '01'"))
                  .toString(),
              QStringLiteral("1"));
    EXPECT_EQ(T(30)->text(), QStringLiteral("2"));
    EXPECT_EQ(RigheGemelle(az), 0);
}

const CasoTipoLiq CasiTipoLiq[] = {
    {"MensileMinuscoloConUnoSpazioPrima", " m", "Mensile"},
    {"MensileMinuscolo", "m", "Mensile"},
    {"MensileConUnoSpazioDopo", "M ", "Mensile"},
    {"TrimestraleConUnoSpazioDopo", "T ", "Trimestrale"},
    {"TrimestraleMinuscoloConUnoSpazioPrima", " t", "Trimestrale"},
    {"TrimestraleMinuscolo", "t", "Trimestrale"},
    {"LetteraSconosciuta", "X", ""},
    {"TrimestraleConUnaTabulazione", "T\t", ""},
    {"Spazio", " ", ""},
    {"Vuoto", "", ""},
    {"Null", nullptr, ""},
};

INSTANTIATE_TEST_SUITE_P(Casi, TipoDiLiquidazione,
                         ::testing::Combine(::testing::ValuesIn(CasiTipoLiq),
                                            ::testing::Values(AziendaChiuIva::Motore::SQLite,
                                                              AziendaChiuIva::Motore::PostgreSQL)),
                         NomeDelCaso());

// A print that fails stores nothing: the period stays open and the page is proposed again.
TEST_F(EsecuzioneChiuIva, StampaFallitaNonMemorizza)
{
    SenzaIvaPerCassa(az);
    ASSERT_EQ(AggiornaIvaReale(az, QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024")), QString());
    Apri();
    const QString righe = Firma(az);
    f->mgOpzSta->osFisFileName = az.cartella.filePath(QStringLiteral("manca/chiusura.txt"));
    Elab(1);
    Stampa({QStringLiteral("Ok")});
    ASSERT_FALSE(f->ogChiuIvaAltDat.isNull()) << UltimoTesto().toStdString();
    pilota.Premi(QStringLiteral("Ok"));
    FineAltriDati(true);
    EXPECT_TRUE(UltimoTesto().contains(QStringLiteral("Impossibile creare il file")))
        << UltimoTesto().toStdString();
    EXPECT_EQ(Firma(az), righe);
    EXPECT_EQ(T(30)->text(), QStringLiteral("1"));
    EXPECT_EQ(T(80)->text(), QStringLiteral("1"));
    EXPECT_TRUE(BlocchiLiberi(az));
}

// The period sequence by run kind, monthly, quarterly and 74-ter: a refused period names why; an
// accepted one reaches the confirmation.
struct CasoSequenza {
    const char *nome;
    const char *tipoLiq;
    int ultimo;
    bool art74;
    int tipoElab;
    int periodo;
    const char *messaggio; // empty: accepted
};

class SequenzaPeriodi : public EsecuzioneChiuIva, public ::testing::WithParamInterface<CasoSequenza>
{
};

TEST_P(SequenzaPeriodi, Controllo)
{
    const CasoSequenza c = GetParam();
    az.TuttoAggiornato();
    SenzaIvaPerCassa(az);
    az.Esegui(
        QStringLiteral("UPDATE IvaRiep SET TipoLiq = ?, UltPerElab = ?, Art74Ter = ?, Art74UltPerElab = ?"
                       " WHERE Anno = 2024 AND DitAttivita = '01'"),
        {Variant(QString::fromLatin1(c.tipoLiq)), Variant(c.art74 ? 0 : c.ultimo),
         Variant(c.art74 ? QStringLiteral("S") : QStringLiteral("N")), Variant(c.art74 ? c.ultimo : 0)});
    Apri();
    if (c.art74)
        Opt(QStringLiteral("OptTipoChiusura74Ter"), 1)->click();
    Elab(c.tipoElab);
    T(30)->setText(QString::number(c.periodo));
    const QString righe = Firma(az);
    Stampa({QString::fromLatin1(c.messaggio[0] ? "Ok" : "Annulla")});
    EXPECT_EQ(UltimoTesto(),
              c.messaggio[0] ? QString::fromUtf8(c.messaggio) : QStringLiteral("Confermi la chiusura IVA ?"));
    if (c.messaggio == QStringLiteral("Ci sono dei dati errati")) {
        EXPECT_EQ(Colori::BackColor(T(30)), glColErrore);
    }
    EXPECT_EQ(Firma(az), righe);
    EXPECT_EQ(RigheGemelle(az), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, SequenzaPeriodi,
    ::testing::Values(
        CasoSequenza{"ProvaGiaChiuso", "M", 5, false, 0, 5, "Periodo già elaborato con Stampa Definitiva"},
        CasoSequenza{"ProvaSuccessivo", "M", 5, false, 0, 6, ""},
        CasoSequenza{"ProvaAnnoCompleto", "M", 12, false, 0, 5, ""},
        CasoSequenza{"EsecuzioneSaltaUnPeriodo", "M", 5, false, 1, 7,
                     "Periodo non successivo all'ultimo elaborato (5)"},
        CasoSequenza{"EsecuzioneSuccessivo", "M", 5, false, 1, 6, ""},
        CasoSequenza{"EsecuzioneAnnoCompletoMensile", "M", 12, false, 1, 1,
                     "Tutti i periodi dell'anno sono già stati elaborati in Stampa effettiva (esecuzione): è "
                     "possibile solo la ristampa"},
        CasoSequenza{"EsecuzioneAnnoCompletoTrimestrale", "T", 4, false, 1, 1,
                     "Tutti i periodi dell'anno sono già stati elaborati in Stampa effettiva (esecuzione): è "
                     "possibile solo la ristampa"},
        CasoSequenza{"TrimestraleProvaGiaChiuso", "T", 2, false, 0, 2,
                     "Periodo già elaborato con Stampa Definitiva"},
        CasoSequenza{"TrimestraleEsecuzioneTerzo", "T", 2, false, 1, 3, ""},
        CasoSequenza{"RistampaNonElaborato", "M", 5, false, 2, 6,
                     "Periodo non ancora elaborato in Stampa effettiva (esecuzione)"},
        CasoSequenza{"RistampaElaborato", "M", 5, false, 2, 5, ""},
        CasoSequenza{"Art74EsecuzioneSaltaUnPeriodo", "M", 3, true, 1, 5,
                     "Periodo non successivo all'ultimo elaborato (3)"},
        CasoSequenza{
            "Art74RistampaNonElaborato", "M", 3, true, 2, 4,
            "Periodo non ancora elaborato in Stampa effettiva (Ult.periodo elaborato in Esecuzione: 3)"},
        CasoSequenza{"Art74ProvaGiaChiuso", "M", 3, true, 0, 3,
                     "Periodo già elaborato con Stampa Definitiva"},
        // A period that is no month or quarter is a wrong field, as 13 is, whatever was closed.
        CasoSequenza{"ProvaPeriodoZero", "M", 0, false, 0, 0, "Ci sono dei dati errati"},
        CasoSequenza{"ProvaPeriodoNegativo", "M", 0, false, 0, -1, "Ci sono dei dati errati"},
        CasoSequenza{"ProvaPeriodoTroppoGrande", "M", 0, false, 0, 99999, "Ci sono dei dati errati"},
        CasoSequenza{"ProvaPeriodoTredici", "M", 0, false, 0, 13, "Ci sono dei dati errati"},
        CasoSequenza{"TrimestraleProvaQuinto", "T", 0, false, 0, 5, "Ci sono dei dati errati"},
        CasoSequenza{"EsecuzionePeriodoTredici", "M", 0, false, 1, 13, "Ci sono dei dati errati"},
        CasoSequenza{"EsecuzionePeriodoZero", "M", 0, false, 1, 0, "Ci sono dei dati errati"},
        CasoSequenza{"RistampaPeriodoZero", "M", 5, false, 2, 0, "Ci sono dei dati errati"},
        CasoSequenza{"Art74ProvaPeriodoZero", "M", 0, true, 0, 0, "Ci sono dei dati errati"}),
    [](const ::testing::TestParamInfo<CasoSequenza> &info) { return std::string(info.param.nome); });

// A live run elsewhere holds the twins, the settlement or, for a definitive run, the register of its
// pages: refused with the terminal's name, never asked to empty the twins, nothing written.
TEST_F(EsecuzioneChiuIva, CorsaVivaAltroveRifiutata)
{
    // January VAT-updated, so that a definitive run reaches its locks.
    SenzaIvaPerCassa(az);
    ASSERT_EQ(AggiornaIvaReale(az, QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024")), QString());
    Apri();
    const QString righe = Firma(az);
    {
        BloccoLibro altrove(az.db, az.conn, AggioIva::ChiaveBloccoGemelle(), QStringLiteral("T9"));
        ASSERT_TRUE(altrove.Preso());
        Stampa({QStringLiteral("Ok"), QStringLiteral("Ok")});
        EXPECT_EQ(
            UltimoTesto(),
            QStringLiteral(
                "C'è un'altra elaborazione in corso sul terminale \"T9\": riprovare quando sarà terminata"));
    }
    {
        BloccoLibro altrove(az.db, az.conn, ChiaveLiquidazione(2024, "01"), QStringLiteral("T9"));
        ASSERT_TRUE(altrove.Preso());
        Stampa({QStringLiteral("Ok"), QStringLiteral("Ok")});
        EXPECT_EQ(UltimoTesto(),
                  QStringLiteral("La chiusura IVA dell'anno 2024 dell'attività \"01\" è in corso sul "
                                 "terminale \"T9\""));
    }
    {
        // A real VAT update.
        BloccoLibro altrove(az.db, az.conn, AggioIva::ChiaveBloccoAggiornamento(), QStringLiteral("T9"));
        ASSERT_TRUE(altrove.Preso());
        Stampa({QStringLiteral("Ok"), QStringLiteral("Ok")});
        EXPECT_EQ(
            UltimoTesto(),
            QStringLiteral("C'è un aggiornamento IVA in corso sul terminale \"T9\": riprovare quando sarà"
                           " terminato"));
    }
    {
        // The final print of the register whose pages a definitive run numbers.
        Elab(1);
        ASSERT_TRUE(f->findChild<QCheckBox *>(QStringLiteral("CheStaNumPag"))->isChecked());
        ASSERT_EQ(f->Stato().msTipoRegUltPag, QStringLiteral("V"));
        const QString pref = f->Stato().msPrefUltPag;
        ASSERT_FALSE(pref.isEmpty());
        BloccoLibro altrove(az.db, az.conn, BloccoLibro::ChiaveLibroIva(2024, QStringLiteral("V"), pref),
                            QStringLiteral("T9"));
        ASSERT_TRUE(altrove.Preso());
        Stampa({QStringLiteral("Ok"), QStringLiteral("Ok")});
        EXPECT_EQ(UltimoTesto(),
                  QStringLiteral("La stampa definitiva del registro \"%1\" dell'anno 2024 è in corso sul"
                                 " terminale \"T9\": attenderne la fine prima di eseguire la chiusura IVA")
                      .arg(pref));
        EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
    }
    EXPECT_FALSE(pilota.Testi().join(u'|').contains(QStringLiteral("confermi sua interruzione")));
    EXPECT_EQ(RigheGemelle(az), 0);
    EXPECT_EQ(Firma(az), righe);
}

// The demo with cash-basis VAT, its ordinary registrations VAT-updated to February, January of
// activity "01" settled; the cash-basis update not run. The first cash-basis invoice, of activity
// "02" (6 February), and a collection of it moved to 20 February are not updated: the company's
// search for what is not updated finds them and February of "01" is refused "movimenti non
// aggiornati", but the census of "01" holds neither, and the refusal named nothing. It names them
// now; once the cash-basis update has run to February's end, February of "01" closes.
class NonAggiornateDellaDitta : public SuMotore<AziendaChiuIva::Motore, EsecuzioneChiuIva>
{
protected:
    NonAggiornateDellaDitta() : SuMotore(MotoreDelCaso()) {}
    void PreparaCaso() override
    {
        ASSERT_EQ(AggiornaIvaReale(az, QStringLiteral("01/01/2024"), QStringLiteral("29/02/2024")),
                  QString());
        az.Esegui(
            QStringLiteral("UPDATE IvaRiep SET UltPerElab = 1 WHERE Anno = 2024 AND DitAttivita = '01'"));
        fattura = UtilComuni::ALong(az.Valore(
            QStringLiteral("SELECT MIN(NumReg) AS v FROM MovPnTes WHERE Anno = 2024 AND IvaPerCassa = 'S'"
                           " AND Causale = 'FV'")));
        incasso = UtilComuni::ALong(az.Valore(QStringLiteral(
            "SELECT MIN(MovPnTes.NumReg) AS v FROM MovPnTes INNER JOIN MovPnDett ON MovPnTes.Anno = "
            "MovPnDett.Anno"
            " AND MovPnTes.NumReg = MovPnDett.NumReg WHERE MovPnTes.Anno = 2024 AND MovPnTes.Causale = 'INC'"
            " AND MovPnDett.IvaPerCassa = 'S'")));
        ASSERT_GT(fattura, 0);
        ASSERT_GT(incasso, fattura);
        az.Esegui(QStringLiteral(
                      "UPDATE MovPnTes SET DataReg = ?, DataIncasso = ? WHERE Anno = 2024 AND NumReg = ?"),
                  {Variant(QDate(2024, 2, 20)), Variant(QDate(2024, 2, 20)), Variant(incasso)});
    }
    // February of "01" refused, naming the invoice of "02" and its collection; nothing written.
    void Rifiutata()
    {
        Apri();
        ASSERT_EQ(T(30)->text(), QStringLiteral("2"));
        ASSERT_TRUE(f->findChild<QGroupBox *>(QStringLiteral("FraSimulo"))->isVisibleTo(f));
        ASSERT_EQ(T(40)->text(), QStringLiteral("06/02/2024"));
        Elab(1);
        const QString righe = Firma(az);
        Stampa({QStringLiteral("Ok")});
        EXPECT_EQ(
            UltimoTesto(),
            QStringLiteral("Impossibile effettuare la chiusura IVA del periodo richiesto in quanto ci sono"
                           " movimenti non aggiornati:\r\nReg.Nr. %1 Anno 2024 registro \"V\" prefisso"
                           " \"V2\": non ha l'aggiornamento IVA; è dell'attività IVA \"02\", con IVA per"
                           " cassa\r\nReg.Nr. %2 Anno 2024 causale \"INC\": non ha l'aggiornamento IVA;"
                           " incasso o pagamento con IVA per cassa del 20/02/2024")
                .arg(fattura)
                .arg(incasso));
        EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
        EXPECT_EQ(Firma(az), righe);
        delete f;
    }

    qint32 fattura = 0, incasso = 0;
};

TEST_P(NonAggiornateDellaDitta, LaDefinitivaNominaLeFattureDiCassaDiUnAltraAttivitaEGliIncassi)
{
    Rifiutata();

    OpzioniDemo opz;
    opz.registrazioni = 120;
    ASSERT_EQ(AggiornamentoIvaDemo::AggiornaConnessione(az.db, az.conn, opz, QDate(2024, 2, 29)), QString());
    Apri();
    FebbraioDefinitivo();
}

// A collection whose cash-basis flag reads as neither "S" nor "N" stops February as one not updated
// (the cash-basis engine names its flag when it takes it): the refusal names it too.
TEST_P(NonAggiornateDellaDitta, UnIncassoConUnIndicatoreIgnotoENominato)
{
    az.Esegui(QStringLiteral("UPDATE MovPnDett SET IvaPerCassa = 'X' WHERE Anno = 2024 AND NumReg = ?"
                             " AND IvaPerCassa = 'S'"),
              {Variant(incasso)});
    Rifiutata();
}

INSTANTIATE_TEST_SUITE_P(Backend, NonAggiornateDellaDitta,
                         ::testing::Values(AziendaChiuIva::Motore::SQLite,
                                           AziendaChiuIva::Motore::PostgreSQL),
                         NomeDelMotore());

// The demo with cash-basis VAT updated, ordinary and cash-basis, to 29 February; January of activity
// "01" settled. Its one open cash-basis header (the sale "V2" 1 of 6 February, of activity "02", on
// customer 11-01-0008, due at one year on 06/02/2025) is made due by February's end: its one-year date
// brought into February, as an invoice of a year before would have it, the customer's insolvency window
// moving it, or the scheme's end. The cash-basis search finds it and February of "01" is refused
// "movimenti non aggiornati", but no census holds a header and the refusal named nothing. It names the
// header with the day it falls due; once the cash-basis update has run to that day, February closes. A
// window that moves the day past February stops nothing. A settled flag the rule cannot read ("N" and a
// tab) was no open header to the search: February closed "ok" without the header's VAT; now the refusal
// names the header and its flag, which the cash-basis update names too. So with a long s, which the
// flag rule reads as no "S" but SQL's UPPER read as one: the search took the header for settled.
struct CasoScadenza {
    const char *nome;
    const char *unAnno;                 // the header's one-year date; empty: as the engine wrote it
    const char *finestraDa, *finestraA; // the customer's insolvency window; empty: none
    const char *fineRegime;             // "CoGe.IvaPerCassaA"; empty: no end
    const char *saldato;                // the header's settled flag; empty: as the engine wrote it
    const char *primaData;              // the first day to simulate; empty: nothing pending
    const char *motivo;                 // how the refusal names the header
    bool aggiornabile;                  // the demo's cash-basis update makes it due (it knows no end)
};

const CasoScadenza CasiScadenza[] = {
    {"UnAnno", "2024-02-10", "", "", "", "", "10/02/2024",
     "fattura con IVA per cassa che scade a un anno il 10/02/2024", true},
    {"ProceduraConcorsuale", "2024-01-10", "2024-01-01", "2024-02-20", "", "", "10/01/2024",
     "fattura con IVA per cassa che scade alla fine della procedura concorsuale del cliente il 20/02/2024"
     " (a un anno il 10/01/2024)",
     true},
    {"ProceduraOltreIlPeriodo", "2024-02-10", "2024-02-01", "2024-03-31", "", "", "", "", false},
    {"FineDelRegime", "", "", "", "29/02/2024", "", "29/02/2024",
     "fattura con IVA per cassa che scade alla fine del regime di IVA per cassa il 29/02/2024 (a un anno il"
     " 06/02/2025)",
     false},
    {"FlagDiSaldoIlleggibile", "2024-02-10", "", "", "", "N\t", "10/02/2024",
     "fattura con IVA per cassa che scade a un anno il 10/02/2024, ma l'indicatore di saldo 'N<U+0009>' non "
     "è né"
     " 'S' né 'N'",
     false},
    {"FlagDiSaldoNonAscii", "2024-02-10", "", "", "", "\u017f", "10/02/2024",
     "fattura con IVA per cassa che scade a un anno il 10/02/2024, ma l'indicatore di saldo '<U+017F>' non è"
     " né 'S' né 'N'",
     false},
};

class TestateScaduteDellaDitta
    : public SuMotore<std::tuple<CasoScadenza, AziendaChiuIva::Motore>, EsecuzioneChiuIva>
{
protected:
    TestateScaduteDellaDitta() : SuMotore(MotoreDelCaso()) {}
    QString Aggiorna()
    {
        OpzioniDemo opz;
        opz.registrazioni = 120;
        return AggiornamentoIvaDemo::AggiornaConnessione(az.db, az.conn, opz, QDate(2024, 2, 29));
    }
    QString Saldato()
    {
        return az
            .Valore(
                QStringLiteral("SELECT Saldato AS v FROM MovPnCassaTes WHERE PreDoc = 'V2' AND NumDoc = '1'"))
            .toString();
    }
};

TEST_P(TestateScaduteDellaDitta, LaDefinitivaNominaLaTestataFinoAllAggiornamento)
{
    const CasoScadenza &c = std::get<0>(GetParam());
    ASSERT_EQ(Aggiorna(), QString());
    az.Esegui(QStringLiteral("UPDATE IvaRiep SET UltPerElab = 1 WHERE Anno = 2024 AND DitAttivita = '01'"));
    ASSERT_EQ(az.Valore(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnCassaTes")).toString(),
              QStringLiteral("1"));
    ASSERT_EQ(Saldato(), QStringLiteral("N"));
    if (*c.unAnno)
        az.Esegui(QStringLiteral("UPDATE MovPnCassaTes SET DataSaldo = ?"),
                  {Variant(QDate::fromString(QString::fromLatin1(c.unAnno), Qt::ISODate))});
    if (*c.finestraDa)
        az.Esegui(QStringLiteral("UPDATE PianoConti SET DataProcConcDa = ?, DataProcConcA = ?"
                                 " WHERE Gruppo = '11' AND Mastro = '01' AND Conto = '0008'"),
                  {Variant(QDate::fromString(QString::fromLatin1(c.finestraDa), Qt::ISODate)),
                   Variant(QDate::fromString(QString::fromLatin1(c.finestraA), Qt::ISODate))});
    if (*c.fineRegime) {
        az.parametri.insert(QStringLiteral("coge.ivacassaattiva"), QStringLiteral("S"));
        az.parametri.insert(QStringLiteral("coge.ivapercassaa"), QString::fromLatin1(c.fineRegime));
    }
    if (*c.saldato)
        az.Esegui(QStringLiteral("UPDATE MovPnCassaTes SET Saldato = ?"),
                  {Variant(QString::fromUtf8(c.saldato))});

    Apri();
    ASSERT_EQ(T(30)->text(), QStringLiteral("2"));
    const bool ferma = *c.primaData;
    ASSERT_EQ(f->findChild<QGroupBox *>(QStringLiteral("FraSimulo"))->isVisibleTo(f), ferma)
        << T(40)->text().toStdString();
    if (ferma) {
        ASSERT_EQ(T(40)->text(), QString::fromLatin1(c.primaData));
        Elab(1);
        const QString righe = Firma(az);
        Stampa({QStringLiteral("Ok")});
        EXPECT_EQ(
            UltimoTesto(),
            QStringLiteral("Impossibile effettuare la chiusura IVA del periodo richiesto in quanto ci sono"
                           " movimenti non aggiornati:\r\nFattura V2 1 06/02/2024 Conto 11-01-0008: non ha"
                           " l'aggiornamento IVA; ") +
                QString::fromUtf8(c.motivo));
        EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
        EXPECT_EQ(Firma(az), righe);
        if (*c.saldato) {
            EXPECT_TRUE(Aggiorna().contains(
                QStringLiteral(
                    " Impossibile aggiornare la scadenza a un anno della fattura V2 1 06/02/2024 Conto"
                    " 11-01-0008 (Reg.Nr. %1 Anno 2024) perchè l'indicatore di saldo '%2' non è né 'S'"
                    " né 'N'")
                    .arg(az.Valore(QStringLiteral("SELECT NumReg AS v FROM MovPnCassaTes")).toString(),
                         UtilComuni::ValoreVisibile(QString::fromUtf8(c.saldato)))));
        }
        if (!c.aggiornabile)
            return;
        delete f;
        // The cash-basis update carries on from the day the search gives.
        ASSERT_EQ(Aggiorna(), QString());
        EXPECT_EQ(Saldato(), QStringLiteral("S"));
        Apri();
    }
    FebbraioDefinitivo();
    if (HasFatalFailure())
        return;
    // A header the window holds back stays open.
    EXPECT_EQ(Saldato(), ferma ? QStringLiteral("S") : QStringLiteral("N"));
}

INSTANTIATE_TEST_SUITE_P(Casi, TestateScaduteDellaDitta,
                         ::testing::Combine(::testing::ValuesIn(CasiScadenza),
                                            ::testing::Values(AziendaChiuIva::Motore::SQLite,
                                                              AziendaChiuIva::Motore::PostgreSQL)),
                         NomeDelCaso());

} // namespace
