// The margin-scheme register window under Qt's offscreen platform, over the demo company: the
// requests a user makes, the per-book window, the final print and its recovery.
#include "FinestraMargine.h"
#include "AggiornamentoIvaDemo.h"
#include "AttesaCups.h"
#include "BloccoLibro.h"
#include "Colori.h"
#include "ElencoIndicatori.h"
#include "FrmVStampa.h"
#include "GeneraDemo.h"
#include "Globali.h"
#include "NienteInUscita.h"
#include "OsservaAnteprima.h"
#include "RegIva.h"
#include "RegIvaMargine.h"
#include "StampaQt.h"
#include "SuDueMotori.h"
#include "UtilComuni.h"
#include "frmReIvaAltDatMarg.h"
#include "frmStaRegIvaRecupero.h"
#include "frmStampaInCorso.h"
#include "mainStLumbraMargine.h"
#include "modHTMLHelp.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace FinestraMargine;

namespace
{

const QString T1 = QStringLiteral("T1");

QString Stampato(FrmRegIvaMargine *f)
{
    QFile file(f->ogOpzSta->osFisFileName);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

QRadioButton *Opzione(QWidget *f, const QString &nome)
{
    return f->findChild<QRadioButton *>(nome);
}

// The books after uninterrupted final prints of the used-goods purchases, then sales, by T1.
QString LibriDopoAcquistiEVendite()
{
    DemoMargine az;
    for (const char *tipo : {"A", "V"}) {
        SelRegIva sel = az.Libro(QString::fromLatin1(tipo), QStringLiteral("BU"), 1);
        EXPECT_EQ(RegIva::StampaLibroMargine(az.Contesto(), sel, az.Lancio(sel), sel.gsPrefCorr), 0);
    }
    return az.Stati() + QStringLiteral("\n") + az.Contatori();
}

} // namespace

TEST(FinestraMargine, PrestampaDeiRegistriVenditeBeniUsati)
{
    DemoMargine az;
    PilotaModali pilota;
    QPointer<FrmRegIvaMargine> f = Apri(az, pilota);
    EXPECT_EQ(f->property("HelpContextID").toInt(), 50355);
    EXPECT_TRUE(modHTMLHelp::PaginaContesto(
                    QDir(qEnvironmentVariable("SF_SOURCE_DIR")).filePath("help/aiuto.map"), 50355)
                    .toString()
                    .endsWith(QStringLiteral("registri-beni-usati.html")));
    Selezioni(f, QStringLiteral("V"), 0);
    EXPECT_FALSE(PilotaModali::Fotografa(f, QStringLiteral("FrmRegIvaMargine")).isEmpty());
    const QString prima = az.Stati() + az.Contatori();
    StampaTutti(f);
    QStringList prefissi;
    for (const LibroRegIva &l : f->Libri())
        prefissi << l.prefisso;
    // Only the margin-scheme books with entries to print; the ordinary sales books are not among them.
    EXPECT_EQ(prefissi.join(u','), QStringLiteral("BU"));
    EXPECT_EQ(f->oiInDett, -1);
    EXPECT_EQ(az.Stati() + az.Contatori(), prima);
    EXPECT_EQ(az.Fasi(), QStringLiteral("T1 0"));
    const QString testo = Stampato(f);
    EXPECT_TRUE(testo.contains(QStringLiteral("Registro vendite beni usati  - Prestampa -")));
    EXPECT_TRUE(testo.contains(QStringLiteral("RIEPILOGO REGIME DEL MARGINE")));
    EXPECT_TRUE(az.errori.isEmpty()) << az.errori.join(u'\n').toStdString();
    delete f;
}

// Purchases first, then sales, as the window warns: the books and counters those final prints
// leave, the margin of the sales counting the purchases printed just before.
TEST(FinestraMargine, StampeDefinitiveDegliAcquistiEDelleVendite)
{
    DemoMargine az;
    PilotaModali pilota;
    QPointer<FrmRegIvaMargine> f = Apri(az, pilota);
    for (const char *tipo : {"A", "V"}) {
        Selezioni(f, QString::fromLatin1(tipo), 1, QStringLiteral("bu"));
        EXPECT_TRUE(f->findChild<QLabel *>(QStringLiteral("LabMessSta"))->isVisible());
        EXPECT_TRUE(f->findChild<QLabel *>(QStringLiteral("LabMessAgg"))->isVisible());
        StampaTutti(f);
        EXPECT_EQ(f->oiInDett, -1);
        // The selections come back as a preliminary print.
        EXPECT_TRUE(Opzione(f, QStringLiteral("OptTipoStampa(0)"))->isChecked());
    }
    EXPECT_EQ(az.errori, QStringList());
    EXPECT_EQ(az.Stati() + QStringLiteral("\n") + az.Contatori(), LibriDopoAcquistiEVendite());
    EXPECT_EQ(az.Fasi(), QStringLiteral("T1 0"));
    EXPECT_EQ(az.Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE PreProt = 'BU'"
                                      " AND COALESCE(StatoIva, '') <> 'S'")),
              0);
    EXPECT_TRUE(Stampato(f).contains(QRegularExpression(QStringLiteral("Costi +20\\.160,10"))));
    delete f;
}

// The demo as scripts/demo opens it (VAT-updated for real up to 30/09/2024) registers its used-goods
// sales and purchases under one prefix, so its margin register of 01/01-30/09 counts the period's
// eight purchases. By hand from the demo's entries (all at the margin code M22, no VAT of their
// own): sales 2.903,15 + 2.462,57 + 432,08 + 2.623,03 + 1.118,16 + 313,55 + 3.502,26 + 1.613,20 +
// 1.741,60 = 16.709,60; costs 2.327,45 + 2.598,78 + 277,58 + 2.998,03 + 1.083,66 + 510,47 + 707,75
// + 2.646,27 = 13.149,99; no credit before January, so the gross margin is 3.559,61, whose VAT at
// 22 % (art. 36 D.L. 41/1995, extracted as art. 27 DPR 633/1972 says) is 3.559,61 - 3.559,61 x 100
// / 122 = 3.559,61 - 2.917,71 = 641,90. The settlement's computation of the same period, which
// counts every used-goods book of the activity, gives the same figures.
TEST(FinestraMargine, DemoRegistroVenditeContaGliAcquistiDelPeriodo)
{
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("demo.sqlite"));
    const OpzioniDemo opz;
    QString errore;
    ASSERT_TRUE(GeneraDemo::CreaFileSqlite(file, opz, &errore)) << errore.toStdString();
    ASSERT_EQ(AggiornamentoIvaDemo::Aggiorna(file, opz, QDate(2024, 9, 30)), QString());
    DemoMargine az(file);

    PilotaModali pilota;
    QPointer<FrmRegIvaMargine> f = Apri(az, pilota);
    // Every used-goods sales book of the demo: it has one.
    Selezioni(f, QStringLiteral("V"), 0);
    f->Txt(20)->setText(QStringLiteral("30/09/2024"));
    StampaTutti(f);
    EXPECT_EQ(az.errori, QStringList());
    const QString testo = Stampato(f);
    for (const char *riga : {"Valore Cessioni +16\\.709,60\\r\\n", "Costi +13\\.149,99\\r\\n",
                             "Credito Precedente +0,00\\r\\n", "Margine Lordo +3\\.559,61\\r\\n",
                             "16\\.709,60 Iva 22% \\(100,00%\\) +3\\.559,61 +2\\.917,71 +22% +641,90\\r\\n"})
        EXPECT_TRUE(testo.contains(QRegularExpression(QString::fromLatin1(riga)))) << riga << "\n"
                                                                                   << testo.toStdString();
    delete f;

    RichiestaMargine liquidazione;
    liquidazione.db = &az.db;
    liquidazione.conn = az.conn;
    liquidazione.dataDa = QDate(2024, 1, 1);
    liquidazione.dataA = QDate(2024, 9, 30);
    liquidazione.filtroStato = RichiestaMargine::FiltroAggiornateOStampate;
    liquidazione.attivita = QStringLiteral("01");
    liquidazione.anno = 2024;
    const FigureMargine figure = mainStLumbra::CalcMarginePeriodo(liquidazione);
    EXPECT_EQ(figure.osErrore, QString());
    EXPECT_EQ(figure.odTotValCessioni, Valuta::daGrezzo(167096000));
    EXPECT_EQ(figure.odTotGenAcquisti, Valuta::daGrezzo(131499900));
    EXPECT_EQ(figure.odMargineLordo, Valuta::daGrezzo(35596100));
    EXPECT_EQ(figure.odImponibileMarg, Valuta::daGrezzo(29177100));
    EXPECT_EQ(figure.odImpostaMarg, Valuta::daGrezzo(6419000));
}

TEST(FinestraMargine, RegistroSaltatoNonScriveNulla)
{
    DemoMargine az;
    PilotaModali pilota;
    QPointer<FrmRegIvaMargine> f = Apri(az, pilota);
    Selezioni(f, QStringLiteral("V"), 1);
    const QString prima = az.Stati() + az.Contatori();
    Premi(f, QStringLiteral("ComStampa"));
    while (f->AltDat())
        Premi(f->AltDat(), QStringLiteral("ComPassa"));
    EXPECT_EQ(az.Stati() + az.Contatori(), prima);
    EXPECT_EQ(az.Fasi(), QStringLiteral("T1 0"));
    delete f;
}

// A final print that fails (its output cannot be written) or that the user stops keeps phase 2
// and its marks, moves no counter; the next opening recovers it to the books of an uninterrupted
// print.
TEST(FinestraMargine, StampaDefinitivaFallitaOFermataSiRecuperaAllaProssimaApertura)
{
    for (const bool fermata : {false, true}) {
        SCOPED_TRACE(fermata ? "fermata" : "fallita");
        DemoMargine az;
        StampaAcquisti(az);
        const QString contatoriPrima = az.Contatori();
        ContestoLibro ctx = az.Contesto();
        if (fermata) {
            // Without the year's initial VAT data the margin figures warn before their block: the
            // user stops the print there.
            az.Esegui(QStringLiteral("DELETE FROM IvaRiep WHERE Anno = 2024 AND DitAttivita = '01'"));
            ctx.libro.avviso = [&](const QString &testo, const QString &titolo) {
                az.messaggi << titolo + QStringLiteral(": ") + testo;
                frmStampaInCorso::Istanza().ComSTampa_Click();
            };
        }
        {
            PilotaModali pilota;
            QPointer<FrmRegIvaMargine> f = Apri(az, pilota, T1, &ctx);
            Selezioni(f, QStringLiteral("V"), 1, QStringLiteral("BU"));
            if (!fermata)
                f->ogOpzSta->osFisFileName = az.cartella.filePath(QStringLiteral("manca/finestra.txt"));
            StampaTutti(f);
            EXPECT_EQ(f->oiInDett, -1);
            delete f;
        }
        EXPECT_EQ(az.Fasi(), QStringLiteral("T1 2"));
        EXPECT_EQ(az.AziendaRegIva::Valore(QStringLiteral("SELECT DISTINCT StatoIva AS v FROM MovPnTes JOIN "
                                                          "Causali ON Causali.Causale = MovPnTes.Causale"
                                                          " WHERE PreProt = 'BU' AND Causali.TipoReg = 'V'")),
                  QStringLiteral("E"));
        EXPECT_EQ(az.Contatori(), contatoriPrima);
        EXPECT_TRUE(az.messaggi.join(u'\n').contains(QStringLiteral("potrà essere ripresa con il recupero")))
            << az.messaggi.join(u'\n').toStdString();

        ASSERT_TRUE(Recupera(az, T1));
        EXPECT_EQ(az.Libri(), LibriDopoStampaCompleta(MotoreAzienda::SQLite, true));
    }
}

// A used-goods sale without a registration date (Null, or on SQLite empty text) falls in no range:
// the final print of its book would leave it unprinted and the book's last protocol past it. The
// print names it and writes nothing; dated again, the book prints whole.
struct CasoSenzaData {
    const char *nome;
    MotoreAzienda motore;
    const char *vuoto;
};

class SenzaDataMargine : public SuMotore<CasoSenzaData>
{
};

TEST_P(SenzaDataMargine, VenditaSenzaDataDiRegistrazioneFermaLaStampaDefinitiva)
{
    const CasoSenzaData &c = GetParam();
    DemoMargine az(c.motore);
    const QString vendita = QStringLiteral(
        " WHERE Anno = 2024 AND NumReg = (SELECT MIN(t.NumReg) FROM MovPnTes t JOIN Causali c"
        " ON c.Causale = t.Causale WHERE t.PreProt = 'BU' AND c.TipoReg = 'V' AND t.NumProt = 2)");
    const QString numero =
        az.AziendaRegIva::Valore(QStringLiteral("SELECT NumReg AS v FROM MovPnTes") + vendita);
    ASSERT_FALSE(numero.isEmpty());
    StampaAcquisti(az);
    az.Esegui(QStringLiteral("UPDATE MovPnTes SET DataReg = %1").arg(QLatin1String(c.vuoto)) + vendita);
    const QString libri = az.Stati() + az.Contatori();
    PilotaModali pilota;
    QPointer<FrmRegIvaMargine> f = Apri(az, pilota);
    Selezioni(f, QStringLiteral("V"), 1, QStringLiteral("BU"));
    StampaTutti(f);
    EXPECT_EQ(
        az.messaggi,
        QStringList{QStringLiteral("Registri IVA: Stampa definitiva del registro \"BU\" non eseguita: questi"
                                   " documenti sono senza data di registrazione e resterebbero fuori"
                                   " dal registro:\r\nReg.Nr. %1 Anno 2024, protocollo BU/2\r\n"
                                   "Indicarne la data di registrazione e ripetere la stampa.")
                        .arg(numero)});
    EXPECT_EQ(az.Stati() + az.Contatori(), libri);
    EXPECT_FALSE(QFile::exists(f->ogOpzSta->osFisFileName));

    az.Esegui(QStringLiteral("UPDATE MovPnTes SET DataReg = DataProt") + vendita);
    az.messaggi.clear();
    Selezioni(f, QStringLiteral("V"), 1, QStringLiteral("BU"));
    StampaTutti(f);
    EXPECT_EQ(az.Libri(), LibriDopoStampaCompleta(c.motore, true));
    delete f;
}

INSTANTIATE_TEST_SUITE_P(
    Casi, SenzaDataMargine,
    ::testing::Values(CasoSenzaData{"NullSQLite", MotoreAzienda::SQLite, "NULL"},
                      CasoSenzaData{"VuotaSQLite", MotoreAzienda::SQLite, "''"},
                      CasoSenzaData{"ParolaSQLite", MotoreAzienda::SQLite, "'abc'"},
                      CasoSenzaData{"DataItalianaSQLite", MotoreAzienda::SQLite, "'15/01/2024'"},
                      CasoSenzaData{"NullPostgreSQL", MotoreAzienda::PostgreSQL, "NULL"}),
    [](const auto &info) { return std::string(info.param.nome); });

// The final print of the used-goods sales book "BU" with the VAT state of its sale BU/2 written with a
// blank or in lower case, as an import may leave it: the print marked, printed and declared only a
// plain 'A', so that it completed without the sale, its margin figures without its value, and moved the
// book's counters past it, with no word, while the settlement counted it. A state now reads as the
// decision reads it: the book prints whole, the sale declared as plain 'S'; one that is no known
// state ('A' and a tab) is named and nothing is written. The register's margin counts the purchases
// already on the final register ('S ' from an import included), so the purchases book is printed first,
// as the sales book's final print asks; the recovery of an interrupted print takes a mark left as 'E '
// as the decision reads it.
struct CasoStatoMargine {
    const char *nome;
    MotoreAzienda motore;
    const char *tipoReg; // the book of the document damaged: its protocol 2
    const char *stato;   // its state: before the sales print, or over its mark after an interrupted one
    bool recupero;       // the sales print was interrupted and the next opening recovers it
    bool nominata;       // the sales print names the document and writes nothing
};

void PrintTo(const CasoStatoMargine &c, std::ostream *os)
{
    *os << c.nome;
}

class StatiDelMargine : public SuMotore<CasoStatoMargine>
{
};

namespace
{

// The books and the text of uninterrupted final prints through the window: of the purchases book,
// then of the sales book "BU".
struct Attesi {
    QString libri, testo;
};

Attesi StampeAttese(MotoreAzienda motore)
{
    static QHash<int, Attesi> attesi;
    const int chiave = int(motore);
    if (!attesi.contains(chiave)) {
        DemoMargine az(motore);
        PilotaModali pilota;
        QPointer<FrmRegIvaMargine> f = Apri(az, pilota);
        for (const char *tipo : {"A", "V"}) {
            Selezioni(f, QString::fromLatin1(tipo), 1, QStringLiteral("BU"));
            StampaTutti(f);
        }
        EXPECT_EQ(az.errori, QStringList());
        attesi.insert(chiave, {az.Libri(), Stampato(f)});
        delete f;
    }
    return attesi.value(chiave);
}

} // namespace

TEST_P(StatiDelMargine, NominatiOStampatiInteri)
{
    const CasoStatoMargine &c = GetParam();
    const Attesi attesi = StampeAttese(c.motore);
    DemoMargine az(c.motore);
    const QString documento = QStringLiteral(
        " WHERE Anno = 2024 AND NumReg = (SELECT MIN(t.NumReg) FROM MovPnTes t JOIN Causali c"
        " ON c.Causale = t.Causale WHERE t.PreProt = 'BU' AND c.TipoReg = ? AND t.NumProt = 2)");
    const QList<Variant> tipo{Variant(QString::fromLatin1(c.tipoReg))};
    const QString numero =
        az.AziendaRegIva::Valore(QStringLiteral("SELECT NumReg AS v FROM MovPnTes") + documento, tipo);
    ASSERT_FALSE(numero.isEmpty());
    const QString stato = QString::fromLatin1(c.stato);
    const auto statoDocumento = [&] {
        return az.AziendaRegIva::Valore(QStringLiteral("SELECT StatoIva AS v FROM MovPnTes") + documento,
                                        tipo);
    };
    const auto guasta = [&] {
        az.Esegui(QStringLiteral("UPDATE MovPnTes SET StatoIva = ?") + documento,
                  QList<Variant>{Variant(stato)} + tipo);
        ASSERT_EQ(statoDocumento(), stato);
    };
    {
        PilotaModali pilota;
        QPointer<FrmRegIvaMargine> f = Apri(az, pilota);
        Selezioni(f, QStringLiteral("A"), 1, QStringLiteral("BU"));
        StampaTutti(f);
        if (c.recupero) {
            Selezioni(f, QStringLiteral("V"), 1, QStringLiteral("BU"));
            // Its output cannot be written: the print fails, its marks stay for the recovery.
            f->ogOpzSta->osFisFileName = az.cartella.filePath(QStringLiteral("manca/finestra.txt"));
            StampaTutti(f);
            ASSERT_EQ(az.Fasi(), QStringLiteral("T1 2"));
            ASSERT_EQ(statoDocumento(), QStringLiteral("E"));
        }
        delete f;
    }
    // The purchases' print is not the one looked at.
    QFile::remove(az.cartella.filePath(QStringLiteral("finestra.txt")));
    ASSERT_NO_FATAL_FAILURE(guasta());
    if (c.recupero) {
        ASSERT_TRUE(Recupera(az, T1));
        EXPECT_EQ(az.errori, QStringList());
        EXPECT_EQ(statoDocumento(), QStringLiteral("S"));
        EXPECT_EQ(az.Libri(), attesi.libri);
        QFile file(az.cartella.filePath(QStringLiteral("finestra.txt")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromLatin1(file.readAll()), attesi.testo);
        return;
    }
    const QString libri = az.Stati() + az.Contatori();
    az.messaggi.clear();
    PilotaModali pilota;
    QPointer<FrmRegIvaMargine> f = Apri(az, pilota);
    Selezioni(f, QStringLiteral("V"), 1, QStringLiteral("BU"));
    StampaTutti(f);
    EXPECT_EQ(az.errori, QStringList());
    if (c.nominata) {
        EXPECT_EQ(az.messaggi,
                  QStringList{QStringLiteral(
                                  "Registri IVA: Stampa definitiva del registro \"BU\" non eseguita: questi"
                                  " documenti del registro resterebbero fuori dalla stampa:\r\nReg.Nr. %1"
                                  " Anno 2024, protocollo BU/2: lo stato IVA '%2' non è uno di quelli"
                                  " previsti (nessuno, 'A', 'E', 'S')\r\nCorreggerli e ripetere la"
                                  " stampa.")
                                  .arg(numero, UtilComuni::ValoreVisibile(stato))});
        EXPECT_EQ(az.Stati() + az.Contatori(), libri);
        EXPECT_EQ(statoDocumento(), stato);
        EXPECT_FALSE(QFile::exists(f->ogOpzSta->osFisFileName));
    } else {
        if (*c.tipoReg == 'V') {
            EXPECT_EQ(statoDocumento(), QStringLiteral("S"));
        } else {
            // A purchase is not the sales print's to write: its state stays as stored.
            EXPECT_EQ(statoDocumento(), stato);
            az.Esegui(QStringLiteral("UPDATE MovPnTes SET StatoIva = 'S'") + documento, tipo);
        }
        EXPECT_EQ(az.Libri(), attesi.libri);
        EXPECT_EQ(Stampato(f), attesi.testo);
    }
    delete f;
}

INSTANTIATE_TEST_SUITE_P(
    Casi, StatiDelMargine,
    ::testing::Values(
        CasoStatoMargine{"VenditaSpazioPrima", MotoreAzienda::SQLite, "V", " A", false, false},
        CasoStatoMargine{"VenditaSpazioDopo", MotoreAzienda::SQLite, "V", "A ", false, false},
        CasoStatoMargine{"VenditaMinuscola", MotoreAzienda::SQLite, "V", "a", false, false},
        CasoStatoMargine{"VenditaTabulazione", MotoreAzienda::SQLite, "V", "A\t", false, true},
        CasoStatoMargine{"AcquistoStampatoConSpazio", MotoreAzienda::SQLite, "A", "S ", false, false},
        CasoStatoMargine{"RecuperoMarcaConSpazio", MotoreAzienda::SQLite, "V", "E ", true, false},
        CasoStatoMargine{"VenditaSpazioPrimaPostgreSQL", MotoreAzienda::PostgreSQL, "V", " A", false, false},
        CasoStatoMargine{"VenditaSpazioDopoPostgreSQL", MotoreAzienda::PostgreSQL, "V", "A ", false, false},
        CasoStatoMargine{"VenditaMinuscolaPostgreSQL", MotoreAzienda::PostgreSQL, "V", "a", false, false},
        CasoStatoMargine{"VenditaTabulazionePostgreSQL", MotoreAzienda::PostgreSQL, "V", "A\t", false, true},
        CasoStatoMargine{"AcquistoStampatoConSpazioPostgreSQL", MotoreAzienda::PostgreSQL, "A", "S ", false,
                         false},
        CasoStatoMargine{"RecuperoMarcaConSpazioPostgreSQL", MotoreAzienda::PostgreSQL, "V", "E ", true,
                         false}),
    [](const auto &info) { return std::string(info.param.nome); });

// A flag of a used-goods causal that decides what the margin-scheme register prints, written with a
// blank before or after it, in lower case or followed by a tab, as an import or a repair may leave it.
// The register compared them exactly ('RegimeMargine', 'MargNormExp') or without case only ('AcqMarg'):
// a sales causal written ' S' took its sales out of the print of their own book, which then marked them
// printed with no line of them; one written 'N ' took them out of the margin; a purchase 'A ' printed
// as transport. Each now reads as the VAT update's decision reads flags (DbDialetto::Indicatore): the
// book prints as the sound company's. A value followed by a tab is none the flags' one reading places
// (ElencoIndicatori), never read as another value: a causal of the book that is no margin-scheme causal
// ('S' and a tab) would leave its documents out of the print; a kind ('N' and a tab, which counted in no
// total as an 'X') or a purchase's kind ('A' and a tab, printed as transport as a 'T') would put them
// where the sound company's are not. Each is named, and nothing is written. So is a value after a
// non-breaking space, which looks like the blank the rule trims (the purchase's kind, open to other
// letters, named too), and a letter that is none of the column's: a causal that is no margin-scheme
// causal, a margin kind that would count the lines in no margin total; a purchase's kind of another
// letter is transport, printed as a 'T' is.
struct IndicatoreMargine {
    const char *nome;
    const char *tipo;    // the book printed: "V" the used-goods sales, "A" the purchases
    bool acquistiPrima;  // the flag is a purchase's, met by the sales book's margin on printed purchases
    const char *causale; // the causal whose flag is written
    const char *colonna; // the flag
    const char *sano;    // its sound value
    const char *letto;   // what it reads followed by a tab as; empty: named
    bool margine = true; // named as no margin-scheme causal; else as a flag the register cannot read
    const char *altro = nullptr; // what a letter none of the column's reads as; nullptr: named
};

void PrintTo(const IndicatoreMargine &c, std::ostream *os)
{
    *os << c.nome;
}

namespace
{

const IndicatoreMargine IndicatoriMargine[] = {
    {"RegimeMargineVendite", "V", false, "VMU", "RegimeMargine", "S", ""},
    {"RegimeMargineAcquisti", "A", false, "AMU", "RegimeMargine", "S", ""},
    {"MargNormExpVendite", "V", false, "VMU", "MargNormExp", "N", "", false},
    {"MargNormExpAcquisti", "V", true, "AMU", "MargNormExp", "N", "", false},
    {"AcqMargAcquisti", "A", false, "AMU", "AcqMarg", "A", "", false, "T"},
    {"AcqMargSpese", "A", false, "AMS", "AcqMarg", "S", "", false, "T"},
};

enum class ScritturaMargine {
    Sano,
    SpazioPrima,
    SpazioDopo,
    Minuscolo,
    Tabulazione,
    SpazioInseparabile,
    Altro,
    Letto,
    AltroLetto
};
const char *const NomiScritture[] = {
    "", "SpazioPrima", "SpazioDopo", "Minuscolo", "Tabulazione", "SpazioInseparabile", "Altro", "", ""};

QString Scritto(const IndicatoreMargine &c, ScritturaMargine s)
{
    const QString v = QString::fromLatin1(c.sano);
    switch (s) {
    case ScritturaMargine::Sano:
        return v;
    case ScritturaMargine::SpazioPrima:
        return u' ' + v;
    case ScritturaMargine::SpazioDopo:
        return v + u' ';
    case ScritturaMargine::Minuscolo:
        return v.toLower();
    case ScritturaMargine::Tabulazione:
        return v + u'\t';
    case ScritturaMargine::SpazioInseparabile:
        return QChar(0x00a0) + v;
    case ScritturaMargine::Altro:
        return QStringLiteral("X");
    case ScritturaMargine::Letto:
        return QString::fromLatin1(c.letto);
    case ScritturaMargine::AltroLetto:
        return QString::fromLatin1(c.altro);
    }
    return v;
}

void ScriviIndicatore(DemoMargine &az, const IndicatoreMargine &c, const QString &valore)
{
    az.Esegui(QStringLiteral("UPDATE Causali SET %1 = ? WHERE Causale = ?").arg(QLatin1String(c.colonna)),
              {Variant(valore), Variant(QString::fromLatin1(c.causale))});
}

// What the final prints through the window left: the messages, the text of the book printed last, the
// books (entry states and counters) and the phase rows.
struct StampaMargineFinestra {
    QStringList messaggi;
    QString testo, libri, fasi;
    QString libriPrima; // the states and counters before the book's print
};

// The flag written, then the book printed. A sales book's final print asks for the purchases of its
// period on a final register: they are printed first, before the flag is written, so that the sales
// book's print is the one that meets it (and, for a purchases causal, its margin summary on printed
// purchases).
StampaMargineFinestra StampaIndicatore(DemoMargine &az, const IndicatoreMargine &c, const QString &valore)
{
    const bool acquistiPrima = c.acquistiPrima || *c.tipo == 'V';
    if (!acquistiPrima)
        ScriviIndicatore(az, c, valore);
    PilotaModali pilota;
    QPointer<FrmRegIvaMargine> f = Apri(az, pilota);
    if (acquistiPrima) {
        Selezioni(f, QStringLiteral("A"), 1, QStringLiteral("BU"));
        StampaTutti(f);
        ScriviIndicatore(az, c, valore);
    }
    az.messaggi.clear();
    QFile::remove(f->ogOpzSta->osFisFileName);
    StampaMargineFinestra s;
    s.libriPrima = az.Stati() + QStringLiteral("\n") + az.Contatori();
    Selezioni(f, QString::fromLatin1(c.tipo), 1, QStringLiteral("BU"));
    StampaTutti(f);
    for (QString m : std::as_const(az.messaggi))
        s.messaggi << m.replace(az.cartella.path(), QStringLiteral("<cartella>"));
    s.testo = Stampato(f);
    s.libri = az.Stati() + QStringLiteral("\n") + az.Contatori();
    s.fasi = az.Fasi();
    EXPECT_EQ(az.errori, QStringList());
    delete f;
    return s;
}

StampaMargineFinestra StampaAttesaIndicatore(const IndicatoreMargine &c, ScritturaMargine s,
                                             MotoreAzienda motore)
{
    static QHash<QString, StampaMargineFinestra> attese;
    const QString chiave =
        QString::fromLatin1(c.nome) + u' ' + QString::number(int(s)) + u' ' + QString::number(int(motore));
    if (!attese.contains(chiave)) {
        DemoMargine az(motore);
        attese.insert(chiave, StampaIndicatore(az, c, Scritto(c, s)));
    }
    return attese.value(chiave);
}

class IndicatoriDelMargine : public SuMotore<std::tuple<IndicatoreMargine, ScritturaMargine, MotoreAzienda>>
{
};

} // namespace

TEST_P(IndicatoriDelMargine, NominatiOStampatiInteri)
{
    const auto &[c, s, motore] = GetParam();
    const QString valore = Scritto(c, s);
    const bool nominato = (s == ScritturaMargine::Tabulazione && !*c.letto) ||
                          s == ScritturaMargine::SpazioInseparabile ||
                          (s == ScritturaMargine::Altro && !c.altro);
    const StampaMargineFinestra atteso =
        nominato ? StampaMargineFinestra{}
                 : StampaAttesaIndicatore(c,
                                          s == ScritturaMargine::Tabulazione ? ScritturaMargine::Letto
                                          : s == ScritturaMargine::Altro     ? ScritturaMargine::AltroLetto
                                                                             : ScritturaMargine::Sano,
                                          motore);
    if (!nominato) {
        ASSERT_FALSE(atteso.testo.isEmpty()) << atteso.messaggi.join(u'\n').toStdString();
    }

    DemoMargine az(motore);
    const StampaMargineFinestra stampa = StampaIndicatore(az, c, valore);
    const QString &libri = stampa.libriPrima;
    EXPECT_EQ(stampa.fasi, QStringLiteral("T1 0"));
    if (!nominato) {
        EXPECT_EQ(stampa.messaggi, atteso.messaggi);
        EXPECT_EQ(stampa.testo, atteso.testo);
        EXPECT_EQ(stampa.libri, atteso.libri);
        return;
    }
    const QStringList documenti =
        az.AziendaRegIva::Valore(
              QStringLiteral("SELECT CAST(NumReg AS TEXT) || ' ' || CAST(NumProt AS TEXT) AS v FROM MovPnTes"
                             " WHERE PreProt = 'BU' AND Causale = ? ORDER BY NumProt, NumReg"),
              {Variant(QString::fromLatin1(c.causale))})
            .split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(documenti.isEmpty());
    ASSERT_LE(documenti.size(), 20);
    // The value by its code where it holds a character outside printable ASCII.
    const QString visibile = UtilComuni::ValoreVisibile(valore);
    const QString causa =
        ElencoIndicatori::NonPrevisto(ElencoIndicatori::Di("Causali", c.colonna), valore,
                                      QStringLiteral("della causale \"%1\"").arg(QLatin1String(c.causale)));
    EXPECT_FALSE(causa.contains(QChar(0x00a0)) || causa.contains(u'\t')) << causa.toStdString();
    QStringList nominati;
    for (const QString &d : documenti)
        nominati << (c.margine
                         ? QStringLiteral("Reg.Nr. %1 Anno 2024, protocollo BU/%2: la causale \"%3\" non è"
                                          " del regime del margine (indicatore '%4')")
                               .arg(d.section(u' ', 0, 0), d.section(u' ', 1, 1), QLatin1String(c.causale),
                                    visibile)
                         : QStringLiteral("Reg.Nr. %1 Anno 2024, protocollo BU/%2: ")
                                   .arg(d.section(u' ', 0, 0), d.section(u' ', 1, 1)) +
                               causa);
    if (c.acquistiPrima) {
        // The purchases, printed before, are named by the sales book's margin summary with their causal.
        EXPECT_EQ(stampa.messaggi,
                  QStringList{QStringLiteral(
                                  "Registri IVA: Stampa definitiva del registro \"BU\" non eseguita:\r\n") +
                              ElencoIndicatori::CausaMargineIgnota(
                                  QStringLiteral("S"), valore,
                                  QStringLiteral("della causale \"%1\"").arg(QLatin1String(c.causale)))
                                  .join(QString()) +
                              QStringLiteral("\r\nCorreggerli e ripetere la stampa.")});
        EXPECT_EQ(stampa.testo, QString());
        EXPECT_EQ(stampa.libri, libri);
        return;
    }
    EXPECT_EQ(
        stampa.messaggi,
        QStringList{QStringLiteral("Registri IVA: Stampa definitiva del registro \"BU\" non eseguita: ") +
                    (c.margine ? QStringLiteral("questi documenti del registro resterebbero fuori dalla"
                                                " stampa:\r\n")
                               : QStringLiteral("in questi documenti del registro un indicatore ha un"
                                                " valore che il registro non sa leggere:\r\n")) +
                    nominati.join(QStringLiteral("\r\n")) +
                    QStringLiteral("\r\nCorreggerli e ripetere la stampa.")});
    EXPECT_EQ(stampa.testo, QString());
    EXPECT_EQ(stampa.libri, libri);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, IndicatoriDelMargine,
    ::testing::Combine(::testing::ValuesIn(IndicatoriMargine),
                       ::testing::Values(ScritturaMargine::SpazioPrima, ScritturaMargine::SpazioDopo,
                                         ScritturaMargine::Minuscolo, ScritturaMargine::Tabulazione,
                                         ScritturaMargine::SpazioInseparabile, ScritturaMargine::Altro),
                       ::testing::Values(MotoreAzienda::SQLite, MotoreAzienda::PostgreSQL)),
    [](const auto &info) {
        return std::string(std::get<0>(info.param).nome) + NomiScritture[int(std::get<1>(info.param))] +
               (std::get<2>(info.param) == MotoreAzienda::PostgreSQL ? "PostgreSQL" : "");
    });

// A request for every used-goods sales book reads the margin flag of the books as the decision reads
// flags: the book "BU" written ' S', 'S ' or 's' is proposed; it was not, and the request said there was
// nothing to print while the ordinary register left the book out too. A flag that is no 'S' ('S' and a
// tab) is an ordinary book's: the request proposes none, as the ordinary register reads it as its own.
class LibriDelMargine : public SuMotore<MotoreAzienda>
{
};

TEST_P(LibriDelMargine, RegimeMargineDelLibroLettoComeIndicatore)
{
    DemoMargine az(GetParam());
    for (const char *valore : {"S", " S", "S ", "s", "S\t"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(valore)));
        const bool margine = valore[1] != '\t';
        az.Esegui(QStringLiteral("UPDATE LibriIva SET RegimeMargine = ? WHERE TipoReg = 'V' AND Pref = 'BU'"),
                  {Variant(QString::fromLatin1(valore))});
        const QString libri = az.Stati() + az.Contatori();
        PilotaModali pilota;
        QPointer<FrmRegIvaMargine> f = Apri(az, pilota);
        Selezioni(f, QStringLiteral("V"), 0);
        if (!margine)
            pilota.Premi(QStringLiteral("Ok"));
        StampaTutti(f);
        ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
        QStringList prefissi;
        for (const LibroRegIva &l : f->Libri())
            prefissi << l.prefisso;
        EXPECT_EQ(prefissi.join(u','), margine ? QStringLiteral("BU") : QString());
        if (!margine) {
            EXPECT_TRUE(
                pilota.Testi()
                    .value(pilota.Testi().size() - 1)
                    .startsWith(QStringLiteral("Non esistono movimenti per il registro selezionato.")));
        }
        EXPECT_EQ(az.errori, QStringList());
        EXPECT_EQ(az.Stati() + az.Contatori(), libri);
        delete f;
    }
}

INSTANTIATE_TEST_SUITE_P(Backend, LibriDelMargine,
                         ::testing::Values(MotoreAzienda::SQLite, MotoreAzienda::PostgreSQL),
                         NomeDelMotore());

// The used-goods sales book "BU" of January-March 2024 through the window, as a user prints it: a
// preliminary print, the final print of the purchases book, a preliminary print again, the final print.
// By hand from the demo's entries (all at the margin code M22, rate 22 %, no VAT of their own): sales
// BU/1-4 2.903,15 + 2.462,57 + 432,08 + 2.623,03 = 8.420,83; purchases BU/1-4 2.327,45 + 2.598,78 +
// 277,58 + 2.998,03 = 8.201,84; no credit before January, so the gross margin is 218,99, whose VAT at
// 22 % (art. 36 D.L. 41/1995, extracted as art. 27 DPR 633/1972 says) is 218,99 - 218,99 x 100 / 122 =
// 218,99 - 179,50 = 39,49. The preliminary print after the purchases' final print counted none of them:
// "Costi 0,00" and the VAT of the whole sales, 8.420,83 - 6.902,32 = 1.518,51, where the final print a
// moment later printed 39,49. Every print now shows the final print's figures.
class PrestampaDelMargine : public SuMotore<MotoreAzienda>
{
};

TEST_P(PrestampaDelMargine, MostraLeCifreDellaStampaDefinitiva)
{
    DemoMargine az(GetParam());
    PilotaModali pilota;
    QPointer<FrmRegIvaMargine> f = Apri(az, pilota);
    const auto trimestre = [&](const char *tipoRegistro, int tipoStampa) {
        Selezioni(f, QString::fromLatin1(tipoRegistro), tipoStampa, QStringLiteral("BU"));
        f->Txt(20)->setText(QStringLiteral("31/03/2024"));
        StampaTutti(f);
        EXPECT_EQ(f->oiInDett, -1);
        return Stampato(f);
    };
    const char *const righe[] = {"Valore Cessioni +8\\.420,83\\r\\n",
                                 "Costi +8\\.201,84\\r\\n",
                                 "Differenza +218,99\\r\\n",
                                 "Credito Precedente +0,00\\r\\n",
                                 "Margine Lordo +218,99\\r\\n",
                                 "Credito di costo +0,00\\r\\n",
                                 "8\\.420,83 +Iva 22% \\(100,00%\\) +218,99 +179,50 +22% +39,49\\r\\n"};
    const struct {
        const char *passo, *tipoRegistro;
        int tipoStampa;
        bool vendite;
    } passi[] = {{"prestampa", "V", 0, true},
                 {"acquisti in definitiva", "A", 1, false},
                 {"prestampa dopo gli acquisti", "V", 0, true},
                 {"definitiva", "V", 1, true}};
    for (const auto &p : passi) {
        SCOPED_TRACE(p.passo);
        az.messaggi.clear();
        const QString testo = trimestre(p.tipoRegistro, p.tipoStampa);
        EXPECT_EQ(az.errori, QStringList());
        // Nothing stopped the print: it only says where it went.
        ASSERT_EQ(az.messaggi.size(), 1) << az.messaggi.join(u'\n').toStdString();
        EXPECT_TRUE(az.messaggi.first().contains(QStringLiteral("La stampa è stata salvata nel file")))
            << az.messaggi.first().toStdString();
        if (!p.vendite)
            continue;
        EXPECT_TRUE(testo.contains(QStringLiteral("Registro vendite beni usati"))) << testo.toStdString();
        for (const char *riga : righe)
            EXPECT_TRUE(testo.contains(QRegularExpression(QString::fromLatin1(riga)))) << riga << "\n"
                                                                                       << testo.toStdString();
    }
    // Both books of the quarter went on the final register, and nothing else.
    EXPECT_EQ(az.Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE PreProt = 'BU'"
                                      " AND StatoIva = 'S'")),
              8);
    delete f;
}

INSTANTIATE_TEST_SUITE_P(Backend, PrestampaDelMargine,
                         ::testing::Values(MotoreAzienda::SQLite, MotoreAzienda::PostgreSQL),
                         NomeDelMotore());

// "Colonne:" fewer than the register's line: the final print of the sales book is refused before
// any page and leaves the books as they were (entries, counters, this terminal's phase 0); the next
// opening offers no recovery.
TEST(FinestraMargine, StampaDefinitivaPiuStrettaDellaRigaNonLasciaNulla)
{
    DemoMargine az;
    StampaAcquisti(az);
    const QString prima = az.Stati() + QStringLiteral("\n") + az.Contatori();
    {
        PilotaModali pilota;
        QPointer<FrmRegIvaMargine> f = Apri(az, pilota, T1, nullptr, 80);
        Selezioni(f, QStringLiteral("V"), 1, QStringLiteral("BU"));
        StampaTutti(f);
        EXPECT_EQ(f->oiInDett, -1);
        const QString messaggi = az.messaggi.join(u'\n');
        EXPECT_TRUE(messaggi.contains(QStringLiteral("richiedono 107 colonne, ne sono impostate 80")))
            << messaggi.toStdString();
        EXPECT_FALSE(messaggi.contains(QStringLiteral("recupero"))) << messaggi.toStdString();
        EXPECT_FALSE(QFile::exists(f->ogOpzSta->osFisFileName));
        delete f;
    }
    EXPECT_EQ(az.errori, QStringList());
    EXPECT_EQ(az.Stati() + QStringLiteral("\n") + az.Contatori(), prima);
    EXPECT_EQ(az.Fasi(), QStringLiteral("T1 0"));

    PilotaModali pilota;
    QPointer<FrmRegIvaMargine> f = Apri(az, pilota);
    ASSERT_TRUE(Attendi([&] { return f->Sel().giFaseIniReg != 0 || !f->Recupero().isNull(); }));
    EXPECT_TRUE(f->Recupero().isNull());
    EXPECT_EQ(f->Sel().giFaseIniReg, 100);
    delete f;
}

// The protocol-sequence check of the request: a fault refuses a final print and is asked about on
// a preliminary one; an error of the check counts as a fault.
TEST(FinestraMargine, ControlloSequenzaDellaRichiesta)
{
    struct Caso {
        const char *nome;
        bool errore; // the check cannot read the entries
        int tipoStampa;
        const char *risposta; // the answer to the question, for a preliminary print
        const char *testo;    // the start of the message
        bool stampa;
    };
    const Caso casi[] = {
        {"buco in definitiva", false, 1, nullptr, "Numero non in sequenza per la registrazione BU/4 del ",
         false},
        {"buco in prestampa, no", false, 0, "No", "Numero non in sequenza per la registrazione BU/4 del ",
         false},
        {"buco in prestampa, ok", false, 0, "OK", "Numero non in sequenza per la registrazione BU/4 del ",
         true},
        {"errore in definitiva", true, 1, nullptr,
         "Errore durante il controllo di sequenza delle registrazioni: ", false},
        {"errore in prestampa", true, 0, "No",
         "Errore durante il controllo di sequenza delle registrazioni: ", false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        DemoMargine az;
        az.Esegui(
            QStringLiteral("UPDATE MovPnTes SET NumProt = NumProt + 1 WHERE PreProt = 'BU' AND NumProt >= 3"
                           " AND Causale = 'VMU'"));
        PilotaModali pilota;
        QPointer<FrmRegIvaMargine> f = Apri(az, pilota);
        Selezioni(f, QStringLiteral("V"), c.tipoStampa, QStringLiteral("BU"));
        f->findChild<QCheckBox *>(QStringLiteral("CheControlloSequenza"))->setChecked(true);
        if (c.errore)
            az.Esegui(QStringLiteral("ALTER TABLE Causali RENAME COLUMN RegimeMargine TO Margine"));
        pilota.Premi(QLatin1String(c.risposta ? c.risposta : "Ok"));
        Premi(f, QStringLiteral("ComStampa"));
        ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
        const QString testo = pilota.Testi().value(1);
        EXPECT_TRUE(testo.startsWith(QLatin1String(c.testo))) << testo.toStdString();
        EXPECT_TRUE(testo.endsWith(c.tipoStampa == 1 ? QStringLiteral(" Stampa non permessa")
                                                     : QStringLiteral(" Confermi la stampa dei dati ?")))
            << testo.toStdString();
        EXPECT_EQ(!f->AltDat().isNull(), c.stampa);
        if (f->AltDat())
            Premi(f->AltDat(), QStringLiteral("ComStampa"));
        EXPECT_EQ(az.Fasi(), QLatin1String(c.stampa ? "T1 0" : ""));
        delete f;
    }
}

// A final print running on another terminal holds its book: the start check only reports it, a
// request for the book writes nothing; once it is free the interrupted print is offered for
// recovery.
TEST(FinestraMargine, StampaInCorsoSuUnAltroTerminale)
{
    DemoMargine az;
    SelRegIva altro = az.Libro(QStringLiteral("V"), QStringLiteral("BU"), 1, QStringLiteral("T9"));
    auto blocco = std::make_unique<BloccoLibro>(az.db, az.conn, BloccoLibro::ChiaveLibroIva(2024, "V", "BU"),
                                                QStringLiteral("T9"));
    ASSERT_TRUE(blocco->Preso());
    ASSERT_EQ(altro.SalvaPrefCorr(az.db, az.conn), 0);
    ASSERT_EQ(RegIva::ScriviFase(az.Contesto(), altro, 2), 0);
    const QString prima = az.Libri();
    {
        PilotaModali pilota;
        pilota.Premi(QStringLiteral("Ok"));
        QPointer<FrmRegIvaMargine> f = Apri(az, pilota);
        EXPECT_EQ(
            pilota.Testi().value(1),
            QStringLiteral(
                "La stampa definitiva del registro \"BU\" è in corso sul terminale \"T9\".\r\nAttenderne la "
                "fine prima di stampare o recuperare il registro."));
        EXPECT_TRUE(f->Recupero().isNull());
        Selezioni(f, QStringLiteral("V"), 1, QStringLiteral("BU"));
        pilota.Premi(QStringLiteral("Ok"));
        Premi(f, QStringLiteral("ComStampa"));
        ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
        EXPECT_TRUE(pilota.Testi().last().contains(QStringLiteral("è in corso sul terminale \"T9\"")));
        EXPECT_TRUE(f->AltDat().isNull());
        delete f;
    }
    EXPECT_EQ(az.Libri(), prima);

    // Its terminal died: the book is free and the print interrupted.
    blocco.reset();
    PilotaModali pilota;
    QPointer<FrmRegIvaMargine> f = Apri(az, pilota);
    ASSERT_TRUE(Attendi([&] { return !f->Recupero().isNull(); }));
    QPointer<frmStaRegIvaRecupero> rec = f->Recupero();
    EXPECT_EQ(rec->findChild<QLabel *>(QStringLiteral("Lab1"))->text(),
              QStringLiteral("L'ultima stampa del bollato eseguita dal terminale T9"));
    EXPECT_EQ(rec->Txt(10)->text(), QStringLiteral("BU"));
    EXPECT_FALSE(rec->Txt(10)->isEnabled());
    EXPECT_TRUE(rec->Txt(20)->isEnabled());
    EXPECT_TRUE(rec->Txt(30)->isHidden());
    EXPECT_TRUE(rec->findChild<QRadioButton *>(QStringLiteral("OptTipoRegistro(0)"))->isChecked());
    EXPECT_FALSE(PilotaModali::Fotografa(rec, QStringLiteral("frmStaRegIvaRecupero-margine")).isEmpty());

    Premi(rec, QStringLiteral("ComEsci"));
    EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
    EXPECT_EQ(az.Libri(), prima);
}

// The per-book window: the first page proposed after the book's last page, checked before the
// book prints; the window and the register window stay open while the loop waits for it.
TEST(FinestraMargine, PrimaPaginaDelLibroEFinestraCheAttende)
{
    DemoMargine az;
    StampaAcquisti(az);
    az.Esegui(QStringLiteral("UPDATE LibriIva SET UltPagRegistro = 12 WHERE Anno = 2024 AND TipoReg = 'V'"
                             " AND Pref = 'BU'"));
    PilotaModali pilota;
    QPointer<FrmRegIvaMargine> f = Apri(az, pilota);
    Selezioni(f, QStringLiteral("V"), 1, QStringLiteral("BU"));
    Premi(f, QStringLiteral("ComStampa"));
    QPointer<frmReIvaAltDatMarg> altDat = f->AltDat();
    ASSERT_TRUE(altDat);
    EXPECT_EQ(altDat->LabPrefisso()->text(),
              QStringLiteral("Stampa prefisso BU Registro vendite beni usati"));
    EXPECT_FALSE(altDat->PicNumPag()->isHidden());
    EXPECT_EQ(altDat->Txt(20)->text(), QStringLiteral("13"));
    EXPECT_FALSE(f->isEnabled());

    // Neither window goes away while the loop waits, and each says why.
    const qsizetype testi = pilota.Testi().size();
    pilota.Premi(QStringLiteral("Ok"));
    altDat->close();
    pilota.Premi(QStringLiteral("Ok"));
    f->close();
    ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    const QString rifiuto = QStringLiteral("Stampa ancora attiva, non è possibbile uscire dal programma");
    EXPECT_EQ(pilota.Testi().mid(testi), (QStringList{rifiuto, rifiuto}));
    EXPECT_TRUE(altDat->isVisible());
    EXPECT_FALSE(f.isNull());

    for (const auto &[pagina, messaggio] :
         {std::pair{"", "Numero della prima pagina obbligatorio"},
          std::pair{"x", "Errore nel numero della prima pagina da stampare"},
          std::pair{"0", "Errore nel numero della prima pagina da stampare"},
          std::pair{
              "12",
              "La prima pagina indicata, 12, è già stata stampata: l'ultima pagina stampata del"
              " registro \"BU\" dell'anno 2024 è la 12.\r\nIndicare una pagina successiva (la prossima è"
              " la 13)."}}) {
        altDat->Txt(20)->setText(QString::fromUtf8(pagina));
        pilota.Premi(QStringLiteral("Ok"));
        Premi(altDat, QStringLiteral("ComStampa"));
        ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
        EXPECT_EQ(pilota.Testi().last(), QString::fromUtf8(messaggio));
        EXPECT_TRUE(altDat->isVisible());
    }
    EXPECT_EQ(az.Fasi(), QStringLiteral("T1 0"));
    altDat->Txt(20)->setText(QStringLiteral("13"));
    Premi(altDat, QStringLiteral("ComStampa"));
    EXPECT_TRUE(Attendi([&] { return f->oiInDett == -1; }));
    EXPECT_GT(
        az.Conta(QStringLiteral("SELECT UltPagRegistro AS v FROM LibriIva WHERE Anno = 2024 AND TipoReg = 'V'"
                                " AND Pref = 'BU'")),
        12);
    EXPECT_TRUE(Stampato(f).contains(QStringLiteral("2024/13")));

    // A reprint proposes no page; without page numbering there is no page to give.
    Selezioni(f, QStringLiteral("V"), 2, QStringLiteral("BU"));
    Premi(f, QStringLiteral("ComStampa"));
    ASSERT_TRUE(f->AltDat());
    EXPECT_TRUE(f->AltDat()->Txt(20)->text().isEmpty());
    Premi(f->AltDat(), QStringLiteral("ComPassa"));
    Selezioni(f, QStringLiteral("V"), 0, QStringLiteral("BU"));
    f->findChild<QCheckBox *>(QStringLiteral("CheStaNumPag"))->setChecked(false);
    Premi(f, QStringLiteral("ComStampa"));
    ASSERT_TRUE(f->AltDat());
    EXPECT_TRUE(f->AltDat()->PicNumPag()->isHidden());
    EXPECT_EQ(f->Sel().giNumPagReg, 0);
    Premi(f->AltDat(), QStringLiteral("ComPassa"));
    delete f;
}

// The per-book window proposed page 13 and was left open while the book's counter moved on to page 20
// (another terminal's final print of "BU"): its final print, the proposal left as it was, numbers its
// pages from 21, and the counter moves past them.
TEST(FinestraMargine, FinestraLasciataApertaProsegueDopoIlContatore)
{
    DemoMargine az;
    StampaAcquisti(az);
    const QString libro = QStringLiteral(" WHERE Anno = 2024 AND TipoReg = 'V' AND Pref = 'BU'");
    az.Esegui(QStringLiteral("UPDATE LibriIva SET UltPagRegistro = 12") + libro);
    PilotaModali pilota;
    QPointer<FrmRegIvaMargine> f = Apri(az, pilota);
    Selezioni(f, QStringLiteral("V"), 1, QStringLiteral("BU"));
    Premi(f, QStringLiteral("ComStampa"));
    QPointer<frmReIvaAltDatMarg> altDat = f->AltDat();
    ASSERT_TRUE(altDat);
    ASSERT_EQ(altDat->Txt(20)->text(), QStringLiteral("13"));

    az.Esegui(QStringLiteral("UPDATE LibriIva SET UltPagRegistro = 20") + libro);
    Premi(altDat, QStringLiteral("ComStampa"));
    EXPECT_TRUE(Attendi([&] { return f->oiInDett == -1; }));
    EXPECT_TRUE(Stampato(f).contains(QStringLiteral("2024/21"))) << Stampato(f).left(400).toStdString();
    EXPECT_FALSE(Stampato(f).contains(QStringLiteral("2024/13")));
    EXPECT_GE(az.Conta(QStringLiteral("SELECT UltPagRegistro AS v FROM LibriIva") + libro), 21);
    delete f;
}

// The fields: the prefix checked against the company's list of the register kind and the book's
// margin flag, the year following the start date, the reprint fields and the warnings.
TEST(FinestraMargine, CampiEOpzioniDellaFinestra)
{
    DemoMargine az;
    az.Esegui(QStringLiteral("UPDATE LibriIva SET UltDocStam = 9, DataUltDocStam = '2024-03-31'"
                             " WHERE Anno = 2024 AND TipoReg = 'V' AND Pref = 'BU'"));
    PilotaModali pilota;
    QPointer<FrmRegIvaMargine> f = Apri(az, pilota);
    auto inErrore = [&] { return Colori::BackColor(f->Txt(40)) == glColErrore; };
    f->Txt(30)->setText(QStringLiteral("2024"));
    struct Caso {
        int tipo;
        const char *prefisso;
        bool errore;
    };
    // "V" is an ordinary sales book, "ZZ" no book of the list; "A" is not in the sales list.
    for (const Caso &c : {Caso{0, "BU", false}, Caso{0, "V", true}, Caso{0, "ZZ", true}, Caso{1, "BU", false},
                          Caso{0, "A", true}, Caso{0, "", false}}) {
        Opzione(f, QStringLiteral("OptTipoRegistro(%1)").arg(c.tipo))->click();
        f->Txt(40)->setText(QString::fromLatin1(c.prefisso));
        f->txt_LostFocus(40);
        EXPECT_EQ(inErrore(), c.errore) << c.tipo << " " << c.prefisso;
    }
    Opzione(f, QStringLiteral("OptTipoRegistro(0)"))->click();
    f->Txt(40)->setText(QStringLiteral("bu"));
    f->txt_LostFocus(40);
    EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("labNumUltimo"))->text(), QStringLiteral("9"));
    EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("labDataUltimo"))->text(), QStringLiteral("31/03/2024"));
    // Changing the register kind checks the prefix again against the other list.
    Opzione(f, QStringLiteral("OptTipoRegistro(1)"))->click();
    EXPECT_FALSE(inErrore());
    f->Txt(40)->setText(QStringLiteral("V"));
    f->txt_LostFocus(40);
    EXPECT_TRUE(inErrore());
    f->Txt(10)->setText(QStringLiteral("01/01/2024"));
    f->Txt(20)->setText(QStringLiteral("31/12/2024"));
    pilota.Premi(QStringLiteral("Ok"));
    Premi(f, QStringLiteral("ComStampa"));
    ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    EXPECT_EQ(pilota.Testi().last(), QStringLiteral("Si prega di inserire un prefisso valido"));

    f->Txt(10)->setText(QStringLiteral("15/03/2023"));
    f->txt_LostFocus(10);
    EXPECT_EQ(f->Txt(30)->text(), QStringLiteral("2023"));

    auto *ristampa = f->findChild<QGroupBox *>(QStringLiteral("FrmRistampa"));
    Opzione(f, QStringLiteral("OptTipoRegistro(0)"))->click();
    Opzione(f, QStringLiteral("OptTipoStampa(2)"))->click();
    EXPECT_TRUE(ristampa->isEnabled());
    EXPECT_EQ(f->Txt(70)->text(), az.parametri.value(QStringLiteral("ditta.regivaven")));
    EXPECT_FALSE(f->findChild<QLabel *>(QStringLiteral("LabMessAgg"))->isVisible());
    EXPECT_TRUE(f->findChild<QLabel *>(QStringLiteral("LabMessSta"))->isVisible());
    Opzione(f, QStringLiteral("OptTipoRegistro(1)"))->click();
    EXPECT_EQ(f->Txt(70)->text(), az.parametri.value(QStringLiteral("ditta.regivaacq")));
    Opzione(f, QStringLiteral("OptTipoStampa(1)"))->click();
    EXPECT_FALSE(ristampa->isEnabled());
    EXPECT_TRUE(f->Txt(70)->text().isEmpty());
    EXPECT_TRUE(f->findChild<QLabel *>(QStringLiteral("LabMessAgg"))->isVisible());

    // Without a heading both margins are needed.
    Selezioni(f, QStringLiteral("A"), 0, QStringLiteral("BU"));
    Opzione(f, QStringLiteral("OptIntestazione(1)"))->click();
    EXPECT_FALSE(f->findChild<QCheckBox *>(QStringLiteral("CheStaNumPag"))->isEnabled());
    f->Txt(60)->setText(QStringLiteral("0"));
    pilota.Premi(QStringLiteral("Ok"));
    Premi(f, QStringLiteral("ComStampa"));
    ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    EXPECT_TRUE(
        pilota.Testi().last().startsWith(QStringLiteral("Si prega di indicare il margine alto e basso")));
    delete f;
}

// A request that finds no book says so, and still keeps the selections: the next opening shows
// them again as a preliminary print.
TEST(FinestraMargine, NessunLibroESelezioniRiproposteAllaRiapertura)
{
    DemoMargine az;
    {
        PilotaModali pilota;
        QPointer<FrmRegIvaMargine> f = Apri(az, pilota);
        Selezioni(f, QStringLiteral("A"), 1);
        f->Txt(10)->setText(QStringLiteral("01/01/2023"));
        f->Txt(20)->setText(QStringLiteral("31/12/2023"));
        Opzione(f, QStringLiteral("OptOrientamento(0)"))->click();
        pilota.Premi(QStringLiteral("Ok"));
        Premi(f, QStringLiteral("ComStampa"));
        ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
        EXPECT_TRUE(pilota.Testi().last().startsWith(
            QStringLiteral("Non esistono movimenti per il registro selezionato.")));
        EXPECT_EQ(az.Fasi(), QStringLiteral("T1 0"));
        delete f;
    }
    PilotaModali pilota;
    QPointer<FrmRegIvaMargine> f = Apri(az, pilota);
    ASSERT_TRUE(Attendi([&] { return f->Txt(10)->text() == u"01/01/2023"; }));
    EXPECT_EQ(f->Txt(20)->text(), QStringLiteral("31/12/2023"));
    EXPECT_TRUE(Opzione(f, QStringLiteral("OptTipoRegistro(1)"))->isChecked());
    EXPECT_TRUE(Opzione(f, QStringLiteral("OptTipoStampa(0)"))->isChecked());
    EXPECT_TRUE(Opzione(f, QStringLiteral("OptOrientamento(0)"))->isChecked());
    EXPECT_FALSE(f->findChild<QGroupBox *>(QStringLiteral("FrmRistampa"))->isEnabled());
    delete f;
}

// The destination button opens the print services' destination dialog on the window's options.
TEST(FinestraMargine, DestinazioneApreLaSceltaDellaStampa)
{
    DemoMargine az;
    PilotaModali pilota;
    QPointer<FrmRegIvaMargine> f = Apri(az, pilota);
    QString aperta;
    pilota.Premi(QStringLiteral("ComChiudi"), [&](QWidget *w) { aperta = w->objectName(); });
    Premi(f, QStringLiteral("comSceStam"));
    EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    EXPECT_EQ(aperta, QStringLiteral("FrmSceltaStam"));
    EXPECT_TRUE(pilota.Errori().isEmpty());
    delete f;
}

// "Stampa a Video" of a final print asks first, and "Annulla" leaves everything as it was; a print
// to the screen whose request is refused (no dates) gives the window its destination back at once.
TEST(FinestraMargine, StampaAVideoChiedeConfermaERestituisceLaDestinazione)
{
    DemoMargine az;
    PilotaModali pilota;
    QPointer<FrmRegIvaMargine> f = Apri(az, pilota);
    Opzione(f, QStringLiteral("OptTipoStampa(1)"))->click();
    pilota.Premi(QStringLiteral("Annulla"));
    Premi(f, QStringLiteral("cmdStaVid"));
    ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    EXPECT_EQ(pilota.Testi().last(),
              QStringLiteral("Attenzione\r\nSi sta eseguendo a video una stampa definitiva\r\nConfermi"));
    EXPECT_EQ(f->ogOpzSta->oiStaVid, int(OpzSta::TestoFisso));

    Opzione(f, QStringLiteral("OptTipoStampa(0)"))->click();
    f->ogOpzSta->obVidParOk = false;
    pilota.Premi(QStringLiteral("Ok"));
    Premi(f, QStringLiteral("cmdStaVid"));
    ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    EXPECT_EQ(pilota.Testi().last(), QStringLiteral("Si prega di inserire la data di inizio estrazione"));
    EXPECT_EQ(f->ogOpzSta->oiStaVid, int(OpzSta::TestoFisso));
    EXPECT_TRUE(f->ogOpzSta->obVidParOk);
    EXPECT_EQ(f->oiInDett, -1);
    EXPECT_EQ(az.Fasi(), QString());
    delete f;
}

// A final print to the screen: the book's entries stay marked while the preview is open, and are
// declared printed, with the counters written, once the user closes it.
TEST(FinestraMargine, StampaDefinitivaAVideoSiChiudeConLAnteprima)
{
    DemoMargine az;
    StampaAcquisti(az);
    PilotaModali pilota;
    QPointer<FrmRegIvaMargine> f = Apri(az, pilota);
    Selezioni(f, QStringLiteral("V"), 1, QStringLiteral("BU"));
    pilota.Premi(QStringLiteral("Ok"));
    Premi(f, QStringLiteral("cmdStaVid"));
    ASSERT_TRUE(Attendi([&] { return !f->AltDat().isNull(); }));
    EXPECT_EQ(f->ogOpzSta->oiStaVid, int(OpzSta::Video));

    QString fasiConAnteprima, statoConAnteprima;
    OsservaAnteprima utente([&](FrmVStampa *anteprima) {
        fasiConAnteprima = az.Fasi();
        statoConAnteprima = az.AziendaRegIva::Valore(QStringLiteral(
            "SELECT DISTINCT StatoIva AS v FROM MovPnTes JOIN Causali ON Causali.Causale = MovPnTes.Causale"
            " WHERE PreProt = 'BU' AND Causali.TipoReg = 'V'"));
        EXPECT_FALSE(PilotaModali::Fotografa(anteprima, QStringLiteral("FrmVStampa-beni-usati")).isEmpty());
    });
    Premi(f->AltDat(), QStringLiteral("ComStampa"));
    ASSERT_TRUE(Attendi([&] { return f->oiInDett == -1; }));
    EXPECT_EQ(fasiConAnteprima, QStringLiteral("T1 2"));
    EXPECT_EQ(statoConAnteprima, QStringLiteral("E"));
    EXPECT_EQ(az.errori, QStringList());
    EXPECT_EQ(az.Libri(), LibriDopoStampaCompleta(MotoreAzienda::SQLite, true));
    // The destination before the screen comes back.
    EXPECT_EQ(f->ogOpzSta->oiStaVid, int(OpzSta::TestoFisso));
    delete f;
}

// One copy of the window per terminal: the second one is refused at its load; and a final print
// needs the terminal's code, since the phase rows are the terminal's.
TEST(FinestraMargine, UnaFinestraPerTerminaleEStampaDefinitivaConIlCodiceDelTerminale)
{
    DemoMargine az;
    PilotaModali pilota;
    QPointer<FrmRegIvaMargine> f = Apri(az, pilota);
    auto *seconda = new FrmRegIvaMargine(az.Contesto());
    seconda->osNomeTerminale = T1;
    seconda->osSuffissoChiave = QStringLiteral("~1");
    seconda->setOsKeySec(QStringLiteral("RegIvaMargine"));
    pilota.Premi(QStringLiteral("Ok"));
    seconda->Form_Load();
    ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    EXPECT_EQ(seconda->oiLoadOk(), -1);
    EXPECT_EQ(
        pilota.Testi().last(),
        QStringLiteral("Questa stampa è già in esecuzione su questo computer: impossibile rilanciarla"));
    EXPECT_TRUE(gbNoRitorno);
    gbNoRitorno = false;
    delete seconda;
    delete f;

    QPointer<FrmRegIvaMargine> senzaCodice = Apri(az, pilota, QString());
    Selezioni(senzaCodice, QStringLiteral("V"), 1, QStringLiteral("BU"));
    pilota.Premi(QStringLiteral("Ok"));
    Premi(senzaCodice, QStringLiteral("ComStampa"));
    ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    EXPECT_EQ(
        pilota.Testi().last(),
        QStringLiteral("Stampa definitiva non consentita: il menu non ha indicato il codice del terminale"));
    EXPECT_TRUE(senzaCodice->AltDat().isNull());
    EXPECT_EQ(az.Fasi(), QString());
    delete senzaCodice;
}

namespace
{

// The used-goods purchases book "BU" for 1 January 2024, a day without its entries.
void GiornoSenzaAcquisti(DemoMargine &az, FrmRegIvaMargine *f, int tipoStampa)
{
    Selezioni(f, QStringLiteral("A"), tipoStampa, QStringLiteral("BU"));
    f->Txt(20)->setText(QStringLiteral("01/01/2024"));
    ASSERT_EQ(az.Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE PreProt = 'BU'"
                                      " AND DataReg = '2024-01-01'")),
              0);
}

const QString NienteRegistro =
    QStringLiteral("Stampa Registro IVA: Non ci sono dati nell'intervallo richiesto");

// A request of that day to the destination given: "Non ci sono dati nell'intervallo richiesto"
// alone and nothing out; the entries and counters stay as they were, and a final print gives its
// marking back and leaves no phase to recover.
void NienteDaStampare(DemoMargine &az, const DestinazioneStampa &d)
{
    SCOPED_TRACE(d.nome);
    const QString libri = az.Stati() + az.Contatori();
    PilotaModali pilota;
    QPointer<FrmRegIvaMargine> f = Apri(az, pilota);
    GiornoSenzaAcquisti(az, f, d.definitiva ? 1 : 0);
    az.messaggi.clear();
    const NienteInUscita uscita(*f->ogOpzSta, d, az.cartella.filePath(QStringLiteral("registro.txt")));
    StampaTutti(f, QString::fromLatin1(d.pulsante));
    uscita.Verifica();
    EXPECT_EQ(az.messaggi, QStringList{NienteRegistro});
    EXPECT_EQ(az.errori, QStringList());
    EXPECT_EQ(az.Stati() + az.Contatori(), libri);
    EXPECT_EQ(az.Fasi(), QStringLiteral("T1 0"));
    delete f;
}

} // namespace

// A purchases book with nothing in the range, whatever the destination: no preview opens, no file
// is written. (A sales book without rows still prints its margin figures.)
TEST(FinestraMargine, NienteDaStampareNonApreLAnteprimaNeScriveFile)
{
    DemoMargine az;
    for (const DestinazioneStampa &d : DestinazioniStampa::SenzaStampante())
        NienteDaStampare(az, d);
}

// The same on the printers of the private CUPS scheduler, graphic and raw: no job reaches either
// queue.
TEST(FinestraMargine, NienteDaStampareNonMandaNullaAllaStampante)
{
    if (!AttesaCups::Attivo())
        GTEST_SKIP()
            << "the private CUPS scheduler is not running (scripts/test starts it): SF_CUPS_SERVER unset";
    DemoMargine az;
    for (const DestinazioneStampa &d : DestinazioniStampa::Stampanti())
        NienteDaStampare(az, d);
}
