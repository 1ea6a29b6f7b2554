// The journal window over the demo company, as the frame opens it: its proposals, the checks of
// the print request with their messages, a final print and the next one, and the recovery of an
// interrupted final print at the next opening, also after the program was killed.
#include "AltraScrittura.h"
#include "Attendi.h"
#include "Attesa.h"
#include "AttesaCups.h"
#include "AziendaUtilDitta.h"
#include "BloccoLibro.h"
#include "Colori.h"
#include "Forms.h"
#include "FrmStaGioBol.h"
#include "FrmVStampa.h"
#include "Geometria.h"
#include "GioBolla.h"
#include "Globali.h"
#include "MenuClient.h"
#include "MenuServerThread.h"
#include "NienteInUscita.h"
#include "OpzSta.h"
#include "OsservaAnteprima.h"
#include "PilotaModali.h"
#include "PrimaPaginaNelFile.h"
#include "ProvaGiornale.h"
#include "Scrivi.h"
#include "StampaBase.h"
#include "StampaQt.h"
#include "StatoStampa.h"
#include "SuDueMotori.h"
#include "UtilClientFrame.h"
#include "UtilComuni.h"
#include "frmPrincipale.h"
#include "frmStaGioBolAltriDati.h"
#include "mainStLumbraChiusura.h"
#include "modHTMLHelp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <functional>
#include <gtest/gtest.h>

namespace
{

using namespace ProvaGiornale;

const QString Titolo = QStringLiteral("Giornale Bollato");

// The company's currency and amount masks, loaded as the program loads them at its start (the menu's
// parameters, the currency's decimals in Monete): the windows' amount fields use them.
void MaschereDellaDitta(AziendaGiornale &az)
{
    DbConnessioni *const db = ggDbase;
    const QString conn = gsConnAzie;
    ggDbase = &az.db;
    gsConnAzie = az.conn;
    AziendaUtil::CaricaMoneta([&az](const QString &nome, const QString &predefinito) {
        const QString valore = az.parametri.value(nome.toLower());
        return valore.trimmed().isEmpty() ? predefinito : valore;
    });
    ggDbase = db;
    gsConnAzie = conn;
}

// The journal window over the company, opened as the frame opens it, its print options saved in
// the terminal's ini file as fixed-length text to a file of so many columns (or another
// destination); the start notice is answered.
QPointer<FrmStaGioBol> Apri(AziendaGiornale &az, PilotaModali &pilota,
                            const QString &terminale = QStringLiteral("T1"), int colonne = 132,
                            int destinazione = OpzSta::TestoFisso)
{
    gsFileIni = az.cartella.filePath(QStringLiteral("terminale.ini"));
    gsFileIniCom.clear();
    QFile ini(gsFileIni);
    if (ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        ini.write(QStringLiteral(
                      "[Opzioni Stampa]\r\nStaVid=%3\r\nFisFileName=%1\r\nFisColonne=%2\r\nFisRighe=66\r\n"
                      "FisMrAlt=2\r\nFisMrBas=2\r\n")
                      .arg(az.cartella.filePath(QStringLiteral("finestra.txt")))
                      .arg(colonne)
                      .arg(destinazione)
                      .toLocal8Bit());
    ini.close();
    MaschereDellaDitta(az);
    auto *f = new FrmStaGioBol(Contesto(az));
    f->osNomeTerminale = terminale;
    f->osSuffissoChiave = QStringLiteral("~1");
    f->setOsKeySec(QStringLiteral("GIOBOL"));
    pilota.Premi(QStringLiteral("Ok"));
    f->Form_Load();
    EXPECT_EQ(f->oiLoadOk(), 1);
    f->show();
    EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    return f;
}

void Premi(QWidget *finestra, const QString &nome)
{
    auto *p = finestra->findChild<QPushButton *>(nome);
    ASSERT_NE(p, nullptr) << nome.toStdString();
    p->click();
}

void Clic(QWidget *finestra, const QString &nome)
{
    auto *o = finestra->findChild<QRadioButton *>(nome);
    ASSERT_NE(o, nullptr) << nome.toStdString();
    o->click();
}

QCheckBox *Casella(QWidget *finestra, const QString &nome)
{
    return finestra->findChild<QCheckBox *>(nome);
}

// A request of the window for the range, by registration date and number.
void Richiesta(FrmStaGioBol *f, const QString &da, const QString &a, int tipo = 0)
{
    Clic(f, QStringLiteral("OptTipoStampa(%1)").arg(tipo));
    f->Txt(20)->setText(da);
    f->Txt(30)->setText(a);
    Clic(f, QStringLiteral("OptOrdinamento(0)"));
}

QString Stampato(FrmStaGioBol *f)
{
    QFile file(f->ogOpzSta->osFisFileName);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

} // namespace

// The year's accounting kind by its one reading (ElencoIndicatori): ' g' is ordinary and warns of no
// other; one holding a tab is named as stored, where it was taken for a simplified or flat-rate firm.
TEST(FinestraGiornale, TipoContabilitaLettoComeUnIndicatore)
{
    const QString controllare =
        QStringLiteral("ATTENZIONE: CONTROLLARE CHE NON CI SIANO TRASFERIMENTI / REGISTRAZIONI IN CORSO");
    struct Caso {
        const char *valore;
        QString avviso; // the second notice; empty: none
    };
    const Caso casi[] = {
        {" g", {}},
        {"S", QStringLiteral(
                  "ATTENZIONE: AZIENDA IN REGIME DI SEMPLIFICATA O FORFETTARIA. QUESTA STAMPA NON HA VALORE "
                  "FISCALE")},
        {"G\t", QStringLiteral(
                    "ATTENZIONE: il valore 'G<U+0009>' di TabEseCoge.TipoContabilita dell'esercizio non si"
                    " legge: ha un carattere che nessun valore ha")},
        // A non-breaking space looks like the blank the rule trims: named by its code.
        {"\xa0G", QStringLiteral(
                      "ATTENZIONE: il valore '<U+00A0>G' di TabEseCoge.TipoContabilita dell'esercizio non si"
                      " legge: ha un carattere che nessun valore ha")},
        // Another letter is other than ordinary, as the register's layout reads it.
        {"X", QStringLiteral(
                  "ATTENZIONE: AZIENDA IN REGIME DI SEMPLIFICATA O FORFETTARIA. QUESTA STAMPA NON HA VALORE "
                  "FISCALE")},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.valore);
        AziendaGiornale az;
        az.Esegui(QStringLiteral("UPDATE TabEseCoge SET TipoContabilita = ?"),
                  {Variant(QString::fromLatin1(c.valore))});
        PilotaModali pilota;
        if (!c.avviso.isEmpty())
            pilota.Premi(QStringLiteral("Ok"));
        QPointer<FrmStaGioBol> f = Apri(az, pilota);
        const QStringList attesi =
            c.avviso.isEmpty() ? QStringList{controllare} : QStringList{controllare, c.avviso};
        EXPECT_EQ(pilota.Testi(), attesi);
        delete f;
    }
}

TEST(FinestraGiornale, ProposteAllApertura)
{
    AziendaGiornale az;
    PilotaModali pilota;
    QPointer<FrmStaGioBol> f = Apri(az, pilota);
    // Nothing printed yet: from the start of the accounting year, first page 1.
    EXPECT_EQ(f->Txt(20)->text(), QStringLiteral("01/01/2023"));
    EXPECT_EQ(f->Txt(30)->text(), QString());
    EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("labDataUltimo"))->text(), QString());
    EXPECT_EQ(f->Txt(100)->text(), QStringLiteral("1"));
    EXPECT_TRUE(Casella(f, QStringLiteral("CheStaNumPag"))->isChecked());
    EXPECT_TRUE(f->findChild<QRadioButton *>(QStringLiteral("OptTipoStampa(0)"))->isChecked());
    EXPECT_TRUE(f->findChild<QRadioButton *>(QStringLiteral("OptOrientamento(1)"))->isChecked());
    EXPECT_FALSE(f->findChild<QRadioButton *>(QStringLiteral("OptOrdinamento(0)"))->isChecked());
    EXPECT_FALSE(f->findChild<QRadioButton *>(QStringLiteral("OptOrdinamento(1)"))->isChecked());
    EXPECT_FALSE(f->findChild<QGroupBox *>(QStringLiteral("FrmRistampa"))->isEnabled());
    EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("LabDate"))->text(),
              QStringLiteral("Registrazione:  data dal:"));
    EXPECT_EQ(modHTMLHelp::HelpContextAttivo(f), 50300);
    // The print options come from the ini files, under the print's own key.
    EXPECT_EQ(f->ogOpzSta->osChiaveSta, gsKeyPrg + QStringLiteral("GIOBOL"));
    EXPECT_EQ(f->ogOpzSta->oiStaVid, int(OpzSta::TestoFisso));
    EXPECT_EQ(f->ogOpzSta->oiFisRighe, 66);
    EXPECT_EQ(f->Txt(40)->text(), QStringLiteral("2"));
    EXPECT_FALSE(PilotaModali::Fotografa(f, QStringLiteral("giornale_bollato")).isEmpty());
    delete f;

    // A year already printed up to 31 March on 7 pages, and the protocol date basis.
    az.Esegui(QStringLiteral("UPDATE TabEseCoge SET DataUltArtStamp = '2023-03-31', UltPagGiornale = 7"));
    az.ImpostaParPers(QStringLiteral("PartVis"), QStringLiteral("DATAOP"), QStringLiteral("S"));
    f = Apri(az, pilota);
    EXPECT_EQ(f->Txt(20)->text(), QStringLiteral("01/04/2023"));
    EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("labDataUltimo"))->text(), QStringLiteral("31/03/2023"));
    EXPECT_EQ(f->Txt(100)->text(), QStringLiteral("8"));
    EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("LabDate"))->text(),
              QStringLiteral("Protocollo:  data dal:"));
    EXPECT_FALSE(f->findChild<QGroupBox *>(QStringLiteral("FrmOrdinamento"))->isEnabled());

    // The kind and the heading options.
    Clic(f, QStringLiteral("OptTipoStampa(2)"));
    EXPECT_TRUE(f->findChild<QGroupBox *>(QStringLiteral("FrmRistampa"))->isEnabled());
    EXPECT_EQ(f->Txt(100)->text(), QString());
    Clic(f, QStringLiteral("OptTipoStampa(1)"));
    EXPECT_FALSE(f->findChild<QGroupBox *>(QStringLiteral("FrmRistampa"))->isEnabled());
    EXPECT_EQ(f->Txt(100)->text(), QStringLiteral("8"));
    Clic(f, QStringLiteral("OptIntestazione(1)"));
    EXPECT_FALSE(Casella(f, QStringLiteral("CheStaNumPag"))->isChecked());
    EXPECT_FALSE(Casella(f, QStringLiteral("CheStaNumPag"))->isEnabled());
    EXPECT_FALSE(f->Txt(100)->isEnabled());
    delete f;
}

// The checks of a print request, in their order: only the first that fails speaks, and the window
// writes nothing.
TEST(FinestraGiornale, ControlliDellaRichiesta)
{
    struct Caso {
        const char *nome;
        std::function<void(AziendaGiornale &, FrmStaGioBol *)> prepara;
        QStringList risposte; // the answers to the windows that come
        QString testo;        // the last message
        QString titolo;       // its title; empty: the message window's own
    };
    const auto ristampa = [](AziendaGiornale &, FrmStaGioBol *f) {
        Richiesta(f, QStringLiteral("01/01/2023"), QStringLiteral("31/01/2023"), 2);
        f->Txt(100)->setText(QStringLiteral("1"));
        f->Txt(60)->setText(QStringLiteral("10"));
        f->Txt(70)->setText(QStringLiteral("20"));
        f->Txt(80)->setText(QStringLiteral("0"));
    };
    const Caso casi[] = {
        {"stampa in corso",
         [](AziendaGiornale &, FrmStaGioBol *f) {
             Richiesta(f, QStringLiteral("01/01/2023"), QStringLiteral("31/01/2023"));
             giStaAtt = 1;
         },
         {QStringLiteral("OK")},
         QStringLiteral("Non è possibile lanciare più di una stampa alla volta"),
         QString()},
        {"anno errato",
         [](AziendaGiornale &, FrmStaGioBol *f) {
             Richiesta(f, QStringLiteral("01/01/2023"), QStringLiteral("31/01/2023"));
             f->Txt(35)->setText(QStringLiteral("20x3"));
             f->txt_LostFocus(35);
         },
         {QStringLiteral("Ok")},
         QStringLiteral("Si prega di inserire un anno valido"),
         Titolo},
        {"senza data iniziale",
         [](AziendaGiornale &, FrmStaGioBol *f) { Richiesta(f, QString(), QStringLiteral("31/01/2023")); },
         {QStringLiteral("Ok")},
         QStringLiteral("Si prega di inserire la data di inizio estrazione"),
         Titolo},
        {"senza data finale",
         [](AziendaGiornale &, FrmStaGioBol *f) {
             Richiesta(f, QStringLiteral("01/01/2023"), QStringLiteral("3x/01"));
         },
         {QStringLiteral("Ok")},
         QStringLiteral("Si prega di inserire la data di fine estrazione"),
         Titolo},
        {"senza prima pagina",
         [](AziendaGiornale &, FrmStaGioBol *f) {
             Richiesta(f, QStringLiteral("01/01/2023"), QStringLiteral("31/01/2023"));
             f->Txt(100)->clear();
         },
         {QStringLiteral("Ok")},
         QStringLiteral("Numero della prima pagina obbligatorio"),
         QString()},
        {"prima pagina errata",
         [](AziendaGiornale &, FrmStaGioBol *f) {
             Richiesta(f, QStringLiteral("01/01/2023"), QStringLiteral("31/01/2023"));
             f->Txt(100)->setText(QStringLiteral("x"));
             f->txt_LostFocus(100);
         },
         {QStringLiteral("Ok")},
         QStringLiteral("Errore nel numero della prima pagina da stampare"),
         QString()},
        {"date invertite",
         [](AziendaGiornale &, FrmStaGioBol *f) {
             Richiesta(f, QStringLiteral("31/01/2023"), QStringLiteral("01/01/2023"));
         },
         {QStringLiteral("Ok")},
         QStringLiteral("Si prega di inserire le date di registrazione in ordine crescente"),
         Titolo},
        {"due anni contabili",
         [](AziendaGiornale &, FrmStaGioBol *f) {
             Richiesta(f, QStringLiteral("01/12/2023"), QStringLiteral("31/01/2024"));
         },
         {QStringLiteral("Ok")},
         QStringLiteral("Le date devono appartenere allo stesso anno contabile"),
         Titolo},
        {"senza intestazione e margini",
         [](AziendaGiornale &, FrmStaGioBol *f) {
             Richiesta(f, QStringLiteral("01/01/2023"), QStringLiteral("31/01/2023"));
             Clic(f, QStringLiteral("OptIntestazione(1)"));
             f->Txt(40)->setText(QStringLiteral("0"));
         },
         {QStringLiteral("Ok")},
         QStringLiteral(
             "Si prega di indicare il margine alto e basso espresso in righe o mm. a seconda della "
             "stampante di destinazione"),
         Titolo},
        {"senza ordinamento",
         [](AziendaGiornale &, FrmStaGioBol *f) {
             f->Txt(20)->setText(QStringLiteral("01/01/2023"));
             f->Txt(30)->setText(QStringLiteral("31/01/2023"));
         },
         {QStringLiteral("Ok")},
         QStringLiteral("Si prega di indicare il tipo di ordinamento"),
         Titolo},
        {"ristampa senza progressivo avere",
         ristampa,
         {QStringLiteral("Ok")},
         QStringLiteral(
             "In caso di ristampa indicare l'ultima riga stampata bene, l'ultima riga del periodo precedente"
             " e i progressivi DARE e AVERE"),
         Titolo},
        {"ristampa da una riga prima del periodo",
         [&](AziendaGiornale &az, FrmStaGioBol *f) {
             ristampa(az, f);
             f->Txt(90)->setText(QStringLiteral("0"));
         },
         {QStringLiteral("Ok")},
         QStringLiteral(
             "L'ultima riga stampata bene non può precedere l'ultima riga stampata nel periodo precedente"),
         Titolo},
        {"movimenti precedenti non stampati",
         [](AziendaGiornale &, FrmStaGioBol *f) {
             Richiesta(f, QStringLiteral("01/02/2023"), QStringLiteral("28/02/2023"), 1);
         },
         {QStringLiteral("Annulla")},
         QStringLiteral(
             "Ci sono movimenti in data (o anno) precedente, non stampati.\r\n (Reg.Nr.1 del 01/01/2023 Anno "
             "2023)\r\n   Confermi ugualmente la stampa?"),
         QString()},
        {"salto dopo l'ultima data stampata",
         [](AziendaGiornale &az, FrmStaGioBol *f) {
             az.Esegui(QStringLiteral("UPDATE MovPnTes SET StatoGio = 'S' WHERE DataReg <= '2023-02-10'"));
             az.Esegui(QStringLiteral("UPDATE TabEseCoge SET DataUltArtStamp = '2023-01-31'"));
             f->LeggiEsercizio(Variant(qint16(2023)), 0);
             Richiesta(f, QStringLiteral("11/02/2023"), QStringLiteral("28/02/2023"), 1);
         },
         {QStringLiteral("Annulla")},
         QStringLiteral(
             "Data inizio stampa maggiore della prima data successiva all'ultima stampata. Confermi?"),
         QString()},
        {"anno senza esercizio",
         [](AziendaGiornale &az, FrmStaGioBol *f) {
             az.Esegui(QStringLiteral("DELETE FROM TabEseCoge"));
             Richiesta(f, QStringLiteral("01/01/2023"), QStringLiteral("31/01/2023"), 1);
         },
         {QStringLiteral("Ok")},
         QStringLiteral(
             "Stampa definitiva non eseguita: l'anno contabile 2023 non è negli esercizi (TabEseCoge), i"
             " contatori del giornale non potrebbero essere aggiornati."),
         Titolo},
        {"registrazione che non quadra",
         [](AziendaGiornale &az, FrmStaGioBol *f) {
             az.Esegui(QStringLiteral(
                 "UPDATE MovPnDett SET Importo = Importo + 0.01 WHERE NumReg = 3 AND RigReg = 1"));
             Richiesta(f, QStringLiteral("01/01/2023"), QStringLiteral("31/01/2023"), 1);
             Casella(f, QStringLiteral("CheControlloQuadratura"))->setChecked(true);
         },
         {QStringLiteral("Ok")},
         QStringLiteral("Esistono registrazioni che non quadrano : nr. 3 del 07/01/2023"),
         Titolo},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        AziendaGiornale az;
        PilotaModali pilota;
        QPointer<FrmStaGioBol> f = Apri(az, pilota);
        c.prepara(az, f);
        for (const QString &r : c.risposte)
            pilota.Premi(r);
        Premi(f, QStringLiteral("ComStampa"));
        EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
        giStaAtt = 0;
        ASSERT_FALSE(pilota.Testi().isEmpty());
        EXPECT_EQ(pilota.Testi().last(), c.testo);
        if (!c.titolo.isEmpty()) {
            EXPECT_EQ(pilota.Titoli().last(), c.titolo);
        }
        EXPECT_TRUE(pilota.Errori().isEmpty());
        EXPECT_EQ(az.Fasi(), QString());
        EXPECT_EQ(az.Valore(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE StatoGio = 'E'")),
                  QStringLiteral("0"));
        delete f;
    }
}

// A registration of the year without a date (Null, or text that is no date, which the embedded
// database keeps): the final print names it and writes nothing; the preliminary print warns of it
// and prints.
TEST(FinestraGiornale, RegistrazioneSenzaDataFermaLaStampaDefinitiva)
{
    for (const char *vuoto : {"NULL", "''", "' '", "'abc'", "'15/01/2023'"}) {
        SCOPED_TRACE(vuoto);
        AziendaGiornale az;
        az.Esegui(QStringLiteral("UPDATE MovPnTes SET DataReg = %1 WHERE Anno = 2023 AND NumReg = 12")
                      .arg(QLatin1String(vuoto)));
        PilotaModali pilota;
        QPointer<FrmStaGioBol> f = Apri(az, pilota);
        // No question comes before the stop: an empty date is not an earlier one.
        const QStringList domande = pilota.Testi();
        const QString stati = az.Stati() + az.Contatori();
        Richiesta(f, QStringLiteral("01/01/2023"), QStringLiteral("31/01/2023"), 1);
        Premi(f, QStringLiteral("ComStampa"));
        EXPECT_EQ(az.messaggi,
                  QStringList{QStringLiteral(
                      "Giornale Bollato: Stampa definitiva non eseguita: queste registrazioni sono senza"
                      " data di registrazione e resterebbero fuori dal giornale:\r\nReg.Nr. 12 Anno 2023"
                      "\r\nIndicarne la data e ripetere la stampa.")});
        EXPECT_EQ(pilota.Testi(), domande);
        EXPECT_EQ(az.Stati() + az.Contatori(), stati);
        EXPECT_EQ(az.Fasi(), QString());
        EXPECT_FALSE(QFile::exists(f->ogOpzSta->osFisFileName));

        az.messaggi.clear();
        Clic(f, QStringLiteral("OptTipoStampa(0)"));
        Premi(f, QStringLiteral("ComStampa"));
        EXPECT_EQ(az.messaggi,
                  QStringList{QStringLiteral("Giornale Bollato: Queste registrazioni sono senza data di"
                                             " registrazione e non compaiono nella stampa:\r\nReg.Nr. 12"
                                             " Anno 2023")});
        EXPECT_TRUE(Stampato(f).contains(QStringLiteral("Registrazione del 01/01/2023")));
        EXPECT_EQ(az.Stati() + az.Contatori(), stati);
        delete f;
    }
}

// The year's journal locked by another terminal: the final print is refused and writes nothing.
TEST(FinestraGiornale, GiornaleInUsoSuAltroTerminale)
{
    AziendaGiornale az;
    PilotaModali pilota;
    QPointer<FrmStaGioBol> f = Apri(az, pilota);
    BloccoLibro altro(az.db, az.conn, GioBolla::ChiaveBlocco(2023), QStringLiteral("T9"));
    ASSERT_TRUE(altro.Preso());
    Richiesta(f, QStringLiteral("01/01/2023"), QStringLiteral("31/01/2023"), 1);
    pilota.Premi(QStringLiteral("Ok"));
    Premi(f, QStringLiteral("ComStampa"));
    EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    EXPECT_EQ(pilota.Testi().last(),
              QStringLiteral("La stampa definitiva del giornale dell'anno 2023 è in corso "
                             "sul terminale \"T9\": riprovare al suo termine."));
    EXPECT_EQ(az.Fasi(), QString());
    delete f;
}

// Another process's connection holds a write transaction on the company file (BEGIN IMMEDIATE)
// longer than the program waits for it: the final print says that the company is being updated
// by another terminal, as the opening does, and writes nothing (no marks, counters, phase rows
// nor selections); once the other commits, the same print completes.
TEST(FinestraGiornale, DittaInScritturaDaUnAltroTerminale)
{
    AziendaGiornale az;
    // A short busy time-out keeps the wait brief.
    az.db.ChiudiConnessione(az.conn);
    az.conn = az.db.ApriConnessione(az.Nome(), QStringLiteral("QSQLITE_BUSY_TIMEOUT=300"));
    ASSERT_FALSE(az.conn.isEmpty()) << az.db.UltimoErrore().toStdString();
    const QString libri = az.Stati() + az.Contatori();
    const QString appoggio = az.Valore(QStringLiteral("SELECT COUNT(*) AS v FROM AppoggioTemp"));
    PilotaModali pilota;
    QPointer<FrmStaGioBol> f = Apri(az, pilota);
    {
        AltraScrittura altro(az.Nome());
        ASSERT_TRUE(altro.Attiva());
        Richiesta(f, QStringLiteral("01/01/2023"), QStringLiteral("31/01/2023"), 1);
        Premi(f, QStringLiteral("ComStampa"));
        EXPECT_EQ(az.errori,
                  QStringList{QStringLiteral("La ditta è in uso da un altro terminale, che sta "
                                             "aggiornando il file %1: riprovare tra qualche istante")
                                  .arg(QFileInfo(az.Nome()).absoluteFilePath())});
        EXPECT_EQ(az.Stati() + az.Contatori(), libri);
        EXPECT_EQ(az.Fasi(), QString());
        EXPECT_EQ(az.Valore(QStringLiteral("SELECT COUNT(*) AS v FROM AppoggioTemp")), appoggio);
        EXPECT_FALSE(QFile::exists(f->ogOpzSta->osFisFileName));
        ASSERT_TRUE(altro.Conferma());
    }
    az.errori.clear();
    Clic(f, QStringLiteral("OptTipoStampa(1)"));
    Premi(f, QStringLiteral("ComStampa"));
    EXPECT_EQ(az.errori, QStringList());
    EXPECT_EQ(az.Fasi(), QStringLiteral("T1 0"));
    EXPECT_NE(az.Stati() + az.Contatori(), libri);
    EXPECT_TRUE(Stampato(f).contains(QStringLiteral("Registrazione del 01/01/2023")));
    delete f;
}

// A final print of January, then one of February: the window proposes each time the period and the
// page after the last printed; the second print goes on with the numbering and the progressives.
TEST(FinestraGiornale, StampeDefinitiveSuccessive)
{
    AziendaGiornale az;
    PilotaModali pilota;
    QPointer<FrmStaGioBol> f = Apri(az, pilota);
    Richiesta(f, QStringLiteral("01/01/2023"), QStringLiteral("31/01/2023"), 1);
    Premi(f, QStringLiteral("ComStampa"));
    EXPECT_EQ(az.errori, QStringList());
    EXPECT_EQ(az.Fasi(), QStringLiteral("T1 0"));
    EXPECT_EQ(az.Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE StatoGio = 'S'")),
              az.Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE DataReg <= '2023-01-31'")));
    EXPECT_EQ(az.Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnDett WHERE StatoGio = 'S'")),
              az.Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnDett JOIN MovPnTes ON MovPnTes.Anno ="
                                      " MovPnDett.Anno AND MovPnTes.NumReg = MovPnDett.NumReg"
                                      " WHERE MovPnTes.DataReg <= '2023-01-31'")));
    GioBolla::Esercizio es;
    ASSERT_TRUE(GioBolla::LeggiEsercizio(f->Contesto(), 2023, es, nullptr));
    EXPECT_GT(es.ultRiga, 0);
    EXPECT_EQ(es.ultPag, 1);
    // Back on a preliminary print of the next period.
    EXPECT_TRUE(f->findChild<QRadioButton *>(QStringLiteral("OptTipoStampa(0)"))->isChecked());
    EXPECT_EQ(f->Txt(20)->text(), QStringLiteral("01/02/2023"));
    EXPECT_EQ(f->Txt(30)->text(), QString());
    EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("labDataUltimo"))->text(), QStringLiteral("31/01/2023"));
    EXPECT_EQ(f->Txt(100)->text(), QStringLiteral("2"));

    Clic(f, QStringLiteral("OptTipoStampa(1)"));
    f->Txt(30)->setText(QStringLiteral("28/02/2023"));
    Premi(f, QStringLiteral("ComStampa"));
    EXPECT_EQ(az.errori, QStringList());
    const QString testo = Stampato(f);
    EXPECT_TRUE(testo.contains(QStringLiteral("2023/2")));
    EXPECT_TRUE(testo.contains(QStringLiteral("Riporto")));
    EXPECT_TRUE(testo.contains(UtilComuni::Formatta(Variant(es.progrDare), QStringLiteral("#,##0.00"))));
    EXPECT_TRUE(testo.contains(QStringLiteral("   %1 ").arg(es.ultRiga + 1)));
    EXPECT_FALSE(testo.contains(QStringLiteral("   %1 ").arg(es.ultRiga)));
    EXPECT_EQ(f->Txt(20)->text(), QStringLiteral("01/03/2023"));
    delete f;
}

// "Colonne:" fewer than the journal's line: the final print is refused before any page and leaves
// the journal as it was (headers and lines unprinted, counters, this terminal's phase 0); the
// window keeps the request, and the next opening offers no recovery.
TEST(FinestraGiornale, StampaDefinitivaPiuStrettaDellaRigaNonLasciaNulla)
{
    AziendaGiornale az;
    const QString prima = az.Stati() + az.Contatori();
    {
        PilotaModali pilota;
        QPointer<FrmStaGioBol> f = Apri(az, pilota, QStringLiteral("T1"), 80);
        Richiesta(f, QStringLiteral("01/01/2023"), QStringLiteral("31/01/2023"), 1);
        Premi(f, QStringLiteral("ComStampa"));
        const QString messaggi = az.messaggi.join(u'\n');
        EXPECT_TRUE(messaggi.contains(QStringLiteral("colonne, ne sono impostate 80")))
            << messaggi.toStdString();
        EXPECT_FALSE(messaggi.contains(QStringLiteral("recupero"))) << messaggi.toStdString();
        EXPECT_EQ(az.errori, QStringList());
        EXPECT_EQ(az.Stati() + az.Contatori(), prima);
        EXPECT_EQ(az.Fasi(), QStringLiteral("T1 0"));
        EXPECT_FALSE(QFile::exists(f->ogOpzSta->osFisFileName));
        EXPECT_TRUE(f->findChild<QRadioButton *>(QStringLiteral("OptTipoStampa(1)"))->isChecked());
        EXPECT_EQ(f->Txt(30)->text(), QStringLiteral("31/01/2023"));
        delete f;
    }
    PilotaModali pilota;
    QPointer<FrmStaGioBol> f = Apri(az, pilota);
    ASSERT_TRUE(Attendi([&] { return f->Sel().giFaseIniGio != 0 || !f->Recupero().isNull(); }));
    EXPECT_TRUE(f->Recupero().isNull());
    EXPECT_EQ(f->Sel().giFaseIniGio, 100);
    delete f;
}

// At the next opening: this terminal's last selections come back as a preliminary print.
TEST(FinestraGiornale, SelezioniSalvateRitornanoInPrestampa)
{
    AziendaGiornale az;
    {
        PilotaModali pilota;
        QPointer<FrmStaGioBol> f = Apri(az, pilota);
        Richiesta(f, QStringLiteral("01/03/2023"), QStringLiteral("31/03/2023"));
        Clic(f, QStringLiteral("OptOrdinamento(1)"));
        Clic(f, QStringLiteral("OptOrientamento(0)"));
        Casella(f, QStringLiteral("CheDati(2)"))->setChecked(true);
        Premi(f, QStringLiteral("ComStampa"));
        delete f;
    }
    PilotaModali pilota;
    QPointer<FrmStaGioBol> f = Apri(az, pilota);
    EXPECT_TRUE(Attendi([&] { return f->Sel().giFaseIniGio == 100; }));
    EXPECT_EQ(f->Txt(20)->text(), QStringLiteral("01/03/2023"));
    EXPECT_EQ(f->Txt(30)->text(), QStringLiteral("31/03/2023"));
    EXPECT_TRUE(f->findChild<QRadioButton *>(QStringLiteral("OptOrdinamento(1)"))->isChecked());
    EXPECT_TRUE(f->findChild<QRadioButton *>(QStringLiteral("OptOrientamento(0)"))->isChecked());
    EXPECT_TRUE(Casella(f, QStringLiteral("CheDati(2)"))->isChecked());
    EXPECT_FALSE(Casella(f, QStringLiteral("CheDati(0)"))->isChecked());
    EXPECT_TRUE(f->findChild<QRadioButton *>(QStringLiteral("OptTipoStampa(0)"))->isChecked());
    delete f;
}

namespace
{

// A final print of the whole year by T2 left at the phase (a program that died there).
void Interrotta(AziendaGiornale &az, const char *passo)
{
    QProcess figlio;
    figlio.start(QStringLiteral(SF_FIGLIO_GIORNALE),
                 {az.Nome(), QStringLiteral("T2"), QLatin1String(passo), QStringLiteral("muori")});
    ASSERT_TRUE(figlio.waitForFinished(kAttesaMassimaMs));
    EXPECT_EQ(figlio.exitCode(), 3) << figlio.readAllStandardError().toStdString();
}

} // namespace

// The recovery window of another terminal's print: what it shows by phase, and that leaving it
// without recovering closes the journal window too and keeps the phase.
TEST(FinestraGiornale, RecuperoProposto)
{
    AziendaGiornale az;
    Interrotta(az, "stampato");
    ASSERT_EQ(az.Fasi(), QStringLiteral("T2 2"));
    PilotaModali pilota;
    QPointer<FrmStaGioBol> f = Apri(az, pilota, QStringLiteral("T1"));
    ASSERT_TRUE(Attendi([&] { return !f->Recupero().isNull(); }));
    QPointer<frmStaGioBolAltriDati> rec = f->Recupero();
    EXPECT_FALSE(f->isEnabled());
    EXPECT_EQ(f->oiRecupero, 1);
    EXPECT_EQ(rec->findChild<QLabel *>(QStringLiteral("Lab1"))->text(),
              QStringLiteral("L'ultima stampa del bollato eseguita dal terminale T2"));
    EXPECT_EQ(rec->findChild<QLabel *>(QStringLiteral("Lab2"))->text(),
              QStringLiteral(" risulta interrotta."));
    EXPECT_FALSE(rec->findChild<QGroupBox *>(QStringLiteral("FrmRistampa"))->isHidden());
    EXPECT_EQ(rec->Txt(10)->text(), QStringLiteral("0"));
    EXPECT_EQ(rec->Txt(20)->text(), QStringLiteral("0"));
    EXPECT_EQ(rec->Txt(30)->text(), QStringLiteral("0,00"));
    EXPECT_EQ(rec->Txt(40)->text(), QStringLiteral("0,00"));
    EXPECT_EQ(rec->findChild<QLabel *>(QStringLiteral("Label1(50)"))->text(),
              QStringLiteral("Numero prossima pagina da stampare"));
    EXPECT_EQ(rec->Txt(50)->text(), QStringLiteral("1"));
    EXPECT_EQ(modHTMLHelp::HelpContextAttivo(rec), 50000);
    // The destination in its one label, which names the printer itself: no caption beside it says
    // "Stampante" again ("Stampante attuale: Stampante: ...").
    const QLabel *destinazione = rec->findChild<QLabel *>(QStringLiteral("labStaAttuale"));
    ASSERT_NE(destinazione, nullptr);
    for (const QLabel *l : rec->findChildren<QLabel *>()) {
        if (l != destinazione && l->isVisibleTo(rec)) {
            EXPECT_FALSE(l->text().contains(QStringLiteral("Stampante"))) << l->text().toStdString();
        }
    }
    EXPECT_FALSE(PilotaModali::Fotografa(rec, QStringLiteral("giornale_recupero")).isEmpty());

    // The restart data are all needed.
    rec->Txt(40)->clear();
    pilota.Premi(QStringLiteral("Ok"));
    Premi(rec, QStringLiteral("ComProsegui"));
    EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    EXPECT_FALSE(rec.isNull());
    EXPECT_EQ(az.Fasi(), QStringLiteral("T2 2"));

    Premi(rec, QStringLiteral("ComEsci"));
    EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
    EXPECT_EQ(az.Fasi(), QStringLiteral("T2 2"));
}

// A book's recovery window asks how to resume another terminal's interrupted print: the program's end
// (the menu's "fine") is refused as while a dialog is open, "Maschera Modal", and the recovery window,
// the journal window and the print's phase stay as they were.
TEST(FinestraGiornale, FineRifiutataMentreIlRecuperoChiede)
{
    AziendaGiornale az;
    Interrotta(az, "stampato");
    PilotaModali pilota;
    QPointer<FrmStaGioBol> f = Apri(az, pilota, QStringLiteral("T1"));
    ASSERT_TRUE(Attendi([&] { return !f->Recupero().isNull(); }));
    QPointer<frmStaGioBolAltriDati> rec = f->Recupero();
    QPointer<frmPrincipale> principale = frmPrincipale::Carica([] {});
    gsEsitoFine.clear();
    EXPECT_FALSE(UtilClient::TerminaProgramma());
    EXPECT_EQ(gsEsitoFine, QStringLiteral("Maschera Modal"));
    ASSERT_FALSE(rec.isNull());
    EXPECT_TRUE(rec->isVisible());
    ASSERT_FALSE(f.isNull());
    EXPECT_TRUE(Forms::Caricata(f));
    EXPECT_EQ(az.Fasi(), QStringLiteral("T2 2"));

    Premi(rec, QStringLiteral("ComEsci"));
    EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
    if (principale) {
        Forms::Rimuovi(principale);
        delete principale;
    }
    ggFormPrinc = nullptr;
}

// The restart data of a print stopped while printing, in the recovery window: checked by the same
// rules as the reprint's fields of the journal window, each failure named with the field to mend
// focused and nothing recovered.
TEST(FinestraGiornale, RecuperoControllaIDatiDiRipresa)
{
    AziendaGiornale az;
    Interrotta(az, "stampato");
    PilotaModali pilota;
    QPointer<FrmStaGioBol> f = Apri(az, pilota, QStringLiteral("T1"));
    ASSERT_TRUE(Attendi([&] { return !f->Recupero().isNull(); }));
    QPointer<frmStaGioBolAltriDati> rec = f->Recupero();
    const QString mancanti = QStringLiteral(
        "Indicare l'ultima riga stampata bene, l'ultima riga del periodo precedente e i progressivi DARE e"
        " AVERE");
    const QString ordine = QStringLiteral(
        "L'ultima riga stampata bene non può precedere l'ultima riga stampata nel periodo precedente");
    struct Caso {
        const char *nome;
        QStringList valori; // Txt(10), Txt(20), Txt(30), Txt(40)
        QString testo;
        int campo; // the field given the focus
    };
    const Caso casi[] = {
        {"riga buona mancante", {"", "0", "0,00", "0,00"}, mancanti, 10},
        {"riga del periodo precedente mancante", {"0", " ", "0,00", "0,00"}, mancanti, 20},
        {"progressivo dare mancante", {"0", "0", "", "0,00"}, mancanti, 30},
        {"progressivo avere mancante", {"0", "0", "0,00", ""}, mancanti, 40},
        {"riga buona prima del periodo precedente", {"4", "5", "0,00", "0,00"}, ordine, 10},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        for (int i = 0; i < 4; ++i)
            rec->Txt(10 * (i + 1))->setText(c.valori.at(i));
        const qsizetype prima = pilota.Testi().size();
        pilota.Premi(QStringLiteral("Ok"));
        Premi(rec, QStringLiteral("ComProsegui"));
        EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
        ASSERT_EQ(pilota.Testi().size(), prima + 1);
        EXPECT_EQ(pilota.Testi().last(), c.testo);
        EXPECT_EQ(pilota.Titoli().last(), Titolo);
        EXPECT_EQ(rec->focusWidget(), rec->Txt(c.campo));
        ASSERT_FALSE(rec.isNull());
        EXPECT_EQ(az.Fasi(), QStringLiteral("T2 2"));
    }
    Premi(rec, QStringLiteral("ComEsci"));
    EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
}

// A restart value or the page typed and "&Recupero" pressed at once by its shortcut, or after
// Enter: the box is checked as leaving it checks it, so a text that is no number is refused with
// the box marked and focused, and nothing is recovered (a progressive never restarts from 0).
TEST(FinestraGiornale, RecuperoControllaIlCampoInModifica)
{
    AziendaGiornale az;
    Interrotta(az, "stampato");
    PilotaModali pilota;
    QPointer<FrmStaGioBol> f = Apri(az, pilota, QStringLiteral("T1"));
    ASSERT_TRUE(Attendi([&] { return !f->Recupero().isNull(); }));
    QPointer<frmStaGioBolAltriDati> rec = f->Recupero();
    Casella(rec, QStringLiteral("CheStaNumPag"))->setChecked(true);
    const auto digita = [&rec](QLineEdit *campo, const QString &testo) {
        rec->activateWindow();
        QApplication::setActiveWindow(rec);
        campo->setFocus(Qt::TabFocusReason);
        campo->selectAll();
        QTest::keyClick(campo, Qt::Key_Backspace);
        QTest::keyClicks(campo, testo);
    };
    const struct {
        int campo;
        const char *testo;
        bool invio; // Enter leaves the box before the shortcut
        const char *messaggio;
    } casi[] = {
        {30, "abc", false, "Ci sono dei dati errati"},
        {40, "12,3x", false, "Ci sono dei dati errati"},
        {10, "1x", false, "Ci sono dei dati errati"},
        {30, "abc", true, "Ci sono dei dati errati"},
        {50, "abc", false, "Errore nel numero pagina di stampa"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(std::to_string(c.campo) + " " + c.testo + (c.invio ? " invio" : ""));
        QLineEdit *campo = rec->Txt(c.campo);
        const QString prima = campo->text();
        digita(campo, QString::fromLatin1(c.testo));
        if (c.invio)
            QTest::keyClick(campo, Qt::Key_Return);
        pilota.Premi(QStringLiteral("Ok"));
        QTest::keyClick(rec->focusWidget(), Qt::Key_R, Qt::AltModifier);
        ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
        EXPECT_EQ(pilota.Testi().last(), QString::fromUtf8(c.messaggio));
        ASSERT_FALSE(rec.isNull());
        EXPECT_EQ(Colori::BackColor(campo), glColErrore);
        EXPECT_EQ(rec->focusWidget(), campo);
        EXPECT_EQ(az.Fasi(), QStringLiteral("T2 2"));
        // Typed right again, the box is right again.
        digita(campo, prima);
        QTest::keyClick(campo, Qt::Key_Tab);
        EXPECT_NE(Colori::BackColor(campo), glColErrore);
    }
    Premi(rec, QStringLiteral("ComEsci"));
    EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
}

TEST(FinestraGiornale, RecuperoDellaFaseTreDiQuestoTerminale)
{
    AziendaGiornale az;
    Interrotta(az, "fase3");
    PilotaModali pilota;
    QPointer<FrmStaGioBol> f = Apri(az, pilota, QStringLiteral("T2"));
    ASSERT_TRUE(Attendi([&] { return !f->Recupero().isNull(); }));
    QPointer<frmStaGioBolAltriDati> rec = f->Recupero();
    EXPECT_EQ(rec->findChild<QLabel *>(QStringLiteral("Lab1"))->text(),
              QStringLiteral("L'ultima stampa del bollato eseguita risulta interrotta."));
    EXPECT_EQ(rec->findChild<QLabel *>(QStringLiteral("Lab2"))->text(), QString());
    EXPECT_TRUE(rec->findChild<QGroupBox *>(QStringLiteral("FrmRistampa"))->isHidden());
    EXPECT_EQ(rec->findChild<QLabel *>(QStringLiteral("Label1(50)"))->text(),
              QStringLiteral("Ultima pagina stampata"));
    const QString contatori = az.Contatori();
    Premi(rec, QStringLiteral("ComProsegui"));
    EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
    // Nothing printed again, the counters as the print left them.
    EXPECT_FALSE(QFile::exists(az.cartella.filePath(QStringLiteral("finestra.txt"))));
    EXPECT_EQ(az.Contatori(), contatori);
    QString attesi = LibriAttesi();
    EXPECT_EQ(Libri(az), attesi.replace(QStringLiteral("T1 0"), QStringLiteral("T2 0")));
}

// A final print running on another terminal is not interrupted: the window says so and offers no
// recovery.
TEST(FinestraGiornale, StampaInCorsoSuAltroTerminale)
{
    AziendaGiornale az;
    QProcess figlio;
    figlio.start(QStringLiteral(SF_FIGLIO_GIORNALE),
                 {az.Nome(), QStringLiteral("T2"), QStringLiteral("fase2"), QStringLiteral("attendi")});
    ASSERT_TRUE(figlio.waitForStarted(kAttesaMassimaMs));
    ASSERT_TRUE(figlio.waitForReadyRead(kAttesaMassimaMs));
    PilotaModali pilota;
    pilota.Premi(QStringLiteral("Ok"));
    QPointer<FrmStaGioBol> f = Apri(az, pilota, QStringLiteral("T1"));
    EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    EXPECT_EQ(pilota.Testi().last(), GioBolla::MsgInCorso(2023, QStringLiteral("T2")));
    EXPECT_TRUE(f->Recupero().isNull());
    EXPECT_EQ(f->oiRecupero, -1);
    figlio.kill();
    figlio.waitForFinished(kAttesaMassimaMs);
    delete f;
}

// A terminal whose code the menu did not give: its final print and reprint are refused and write
// nothing, and its preliminary print leaves the phase and the marks of a final print that another
// terminal, in a process of its own, is running.
TEST(FinestraGiornale, SenzaCodiceTerminaleNienteStampaDefinitivaNeRistampa)
{
    AziendaGiornale az;
    PilotaModali pilota;
    QPointer<FrmStaGioBol> f = Apri(az, pilota, QString());
    const QString libri = az.Stati() + az.Contatori();
    for (int tipo : {1, 2}) {
        SCOPED_TRACE(tipo);
        Richiesta(f, QStringLiteral("01/01/2023"), QStringLiteral("31/01/2023"), tipo);
        f->Txt(100)->setText(QStringLiteral("1"));
        if (tipo == 2) {
            for (int i : {60, 70, 80, 90})
                f->Txt(i)->setText(QStringLiteral("0"));
        }
        pilota.Premi(QStringLiteral("Ok"));
        Premi(f, QStringLiteral("ComStampa"));
        EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
        EXPECT_EQ(pilota.Testi().last(), GioBolla::MsgSenzaTerminale());
        EXPECT_EQ(pilota.Titoli().last(), Titolo);
        EXPECT_EQ(az.Stati() + az.Contatori(), libri);
        EXPECT_EQ(az.Fasi(), QString());
    }

    QProcess figlio;
    figlio.start(QStringLiteral(SF_FIGLIO_GIORNALE),
                 {az.Nome(), QStringLiteral("T2"), QStringLiteral("fase2"), QStringLiteral("attendi")});
    ASSERT_TRUE(figlio.waitForStarted(kAttesaMassimaMs));
    ASSERT_TRUE(figlio.waitForReadyRead(kAttesaMassimaMs));
    Richiesta(f, QStringLiteral("01/01/2023"), QStringLiteral("31/01/2023"), 0);
    f->Txt(100)->setText(QStringLiteral("1"));
    Premi(f, QStringLiteral("ComStampa"));
    EXPECT_EQ(az.Fasi(), QStringLiteral(" 0\nT2 2"));
    EXPECT_EQ(az.Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE StatoGio = 'E'")),
              az.Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes")));
    figlio.kill();
    figlio.waitForFinished(kAttesaMassimaMs);
    delete f;
}

// A program killed during a final print, at each phase: the next opening recovers it, with
// nothing lost or doubled.
TEST(FinestraGiornale, ProgrammaUccisoDuranteLaStampaDefinitivaSiRecupera)
{
    const struct {
        const char *passo;
        int fase;
    } morti[] = {{"fase1", 1}, {"marcati", 1}, {"stampato", 2},  {"contatori", 2},
                 {"fase3", 3}, {"righe", 3},   {"dichiarati", 3}};
    for (const auto &m : morti) {
        SCOPED_TRACE(m.passo);
        AziendaGiornale az;
        Interrotta(az, m.passo);
        EXPECT_EQ(az.Fasi(), QStringLiteral("T2 %1").arg(m.fase));
        PilotaModali pilota;
        QPointer<FrmStaGioBol> f = Apri(az, pilota, QStringLiteral("T1"));
        ASSERT_TRUE(Attendi([&] { return !f->Recupero().isNull(); }));
        QPointer<frmStaGioBolAltriDati> rec = f->Recupero();
        Premi(rec, QStringLiteral("ComProsegui"));
        EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
        EXPECT_EQ(az.errori, QStringList());
        QString attesi = LibriAttesi();
        EXPECT_EQ(Libri(az), attesi.replace(QStringLiteral("T1 0"), QStringLiteral("T2 0")));
    }
}

namespace
{

const QString Rifiuto = QStringLiteral("Stampa ancora attiva, non è possibbile uscire dal programma");

// Who asks for the end while a print shows in the preview: the program's end ("fine" from the
// menu), the journal window's own close, or the recovery window's own close.
enum class Chi { Programma, Giornale, Recupero };

// What the windows were just after an end refused.
struct DopoIlRifiuto {
    bool rifiutata = false;
    QStringList detto; // the messages said by the refusal
    bool anteprima = false;
    bool giornale = false;
    bool recupero = false;
    QString fasi;
};

// Pages the preview forward while the print runs in it; once the print has put its last page
// there (and, with primaAncheInCorsa, once also on its first page, the print still running) asks
// for the end through chi, and records what the refusal left; then leaves the preview, as its user
// does.
class FineInAnteprima : public QObject
{
public:
    FineInAnteprima(AziendaGiornale &az, PilotaModali &pilota, QPointer<FrmStaGioBol> f, Chi chi,
                    bool primaAncheInCorsa = false)
        : m_az(az), m_pilota(pilota), m_f(std::move(f)), m_chi(chi), m_inCorsa(primaAncheInCorsa)
    {
        QObject::connect(&m_utente, &QTimer::timeout, this, [this] { Guarda(); });
        m_utente.start(50);
    }

    QPointer<frmStaGioBolAltriDati> recupero;
    QList<DopoIlRifiuto> rifiuti; // one per end asked: during the print, then at its end
    int pagine = 0;               // the preview's pages when the end was asked at the print's end
    bool lasciata = false;

private:
    void Guarda()
    {
        QPointer<FrmVStampa> v = FrmVStampa::IstanzaEsistente();
        if (!v || !v->isVisible())
            return;
        if (StampaBase::oiStaAtt() == 1) {
            if (m_inCorsa && v->InAttesa()) {
                m_inCorsa = false;
                Chiedi(v);
            }
            if (auto *avanti = v->findChild<QAbstractButton *>(QStringLiteral("imaMuovi(3)"));
                v && avanti && avanti->isEnabled())
                avanti->click();
            return;
        }
        m_utente.stop();
        pagine = v->UltimaPagina();
        Chiedi(v);
        if (v && v->isVisible()) {
            lasciata = true;
            v->ComEsci_Click();
        }
    }

    void Chiedi(const QPointer<FrmVStampa> &v)
    {
        DopoIlRifiuto d;
        const qsizetype prima = m_pilota.Testi().size();
        m_pilota.Premi(QStringLiteral("Ok"));
        switch (m_chi) {
        case Chi::Programma:
            d.rifiutata = !mainStLumbra::ChiudiForms(QString());
            break;
        case Chi::Giornale:
            d.rifiutata = m_f && !m_f->close();
            break;
        case Chi::Recupero:
            d.rifiutata = recupero && !recupero->close();
            break;
        }
        QCoreApplication::processEvents();
        d.detto = m_pilota.Testi().mid(prima);
        d.anteprima = v && v->isVisible();
        d.giornale = m_f && Forms::Caricata(m_f) && m_f->isVisible();
        d.recupero = recupero && Forms::Caricata(recupero) && recupero->isVisible();
        d.fasi = m_az.Fasi();
        rifiuti << d;
    }

    AziendaGiornale &m_az;
    PilotaModali &m_pilota;
    QPointer<FrmStaGioBol> m_f;
    Chi m_chi;
    bool m_inCorsa;
    QTimer m_utente;
};

// The counters without the last page, which the preview's pages give (its page holds other lines
// than the fixed-length text's).
QString SenzaPagina(const QString &contatori)
{
    return contatori.section(u' ', 0, -2);
}

// The journal as an uninterrupted final print of the year by terminale leaves it, the last page
// being the preview's last.
void GiornaleScritto(AziendaGiornale &az, const QString &terminale, int pagine)
{
    EXPECT_EQ(az.errori, QStringList());
    QString attesi = LibriAttesi();
    attesi.replace(QStringLiteral("T1 0"), terminale + QStringLiteral(" 0"));
    const QRegularExpression contatori(QStringLiteral("contatori: ([^\n]*)\n"));
    const QString contatoriAttesi = contatori.match(attesi).captured(1);
    EXPECT_EQ(Libri(az).remove(contatori), QString(attesi).remove(contatori));
    EXPECT_EQ(az.Contatori(), SenzaPagina(contatoriAttesi) + u' ' + QString::number(pagine));
    EXPECT_GT(pagine, 1);
    // The year's journal is free for the next final print.
    BloccoLibro altro(az.db, az.conn, GioBolla::ChiaveBlocco(AziendaGiornale::Anno), QStringLiteral("T9"));
    EXPECT_TRUE(altro.Preso());
}

} // namespace

// The end asked once a final print of the year or the recovery of an interrupted one has put its
// last page in the preview: by the program's end ("fine" from the menu) or by a window's own close
// (the journal's; in a recovery, the recovery window's too). The book is written only once the
// user leaves the preview, so the end is refused before anything closes, with the refusal said
// once: the preview, the recovery window and the journal window stay as they were, the print at
// its phase 2. The user then leaves the preview and the print ends as it would have: the journal
// written once, its counters right, its lock free; a recovery then closes both its windows.
TEST(FinestraGiornale, FineInAnteprimaRifiutataSenzaChiudereNulla)
{
    const struct {
        const char *nome;
        bool recupero;
        Chi chi;
    } casi[] = {
        {"stampa, fine del programma", false, Chi::Programma},
        {"stampa, chiusura del giornale", false, Chi::Giornale},
        {"recupero, fine del programma", true, Chi::Programma},
        {"recupero, chiusura del recupero", true, Chi::Recupero},
        {"recupero, chiusura del giornale", true, Chi::Giornale},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        AziendaGiornale az;
        if (c.recupero)
            Interrotta(az, "stampato");
        PilotaModali pilota;
        QPointer<FrmStaGioBol> f = Apri(az, pilota, QStringLiteral("T1"), 132, OpzSta::Video);
        FineInAnteprima fine(az, pilota, f, c.chi);
        const QString terminale = c.recupero ? QStringLiteral("T2") : QStringLiteral("T1");
        if (c.recupero) {
            ASSERT_TRUE(Attendi([&] { return !f->Recupero().isNull(); }));
            fine.recupero = f->Recupero();
            Premi(fine.recupero, QStringLiteral("ComProsegui"));
        } else {
            Richiesta(f, QStringLiteral("01/01/2023"), QStringLiteral("31/12/2023"), 1);
            Premi(f, QStringLiteral("ComStampa"));
        }
        EXPECT_TRUE(fine.lasciata);
        ASSERT_EQ(fine.rifiuti.size(), 1);
        const DopoIlRifiuto &d = fine.rifiuti.first();
        EXPECT_TRUE(d.rifiutata);
        EXPECT_EQ(d.detto, QStringList{Rifiuto});
        EXPECT_TRUE(d.anteprima);
        EXPECT_TRUE(d.giornale);
        EXPECT_EQ(d.recupero, c.recupero);
        EXPECT_EQ(d.fasi, terminale + QStringLiteral(" 2"));
        if (c.recupero) {
            // Both windows gone before the reference print: the journal window closes a moment
            // after the recovery window, and a print running then would refuse its close.
            EXPECT_TRUE(Attendi([&] { return f.isNull() && fine.recupero.isNull(); }));
            GiornaleScritto(az, terminale, fine.pagine);
        } else {
            GiornaleScritto(az, terminale, fine.pagine);
            ASSERT_FALSE(f.isNull());
            EXPECT_TRUE(Forms::Caricata(f));
            // Back on a preliminary print of the next period.
            EXPECT_EQ(f->Txt(20)->text(), QStringLiteral("01/01/2024"));
            delete f;
        }
    }
}

// The program's end asked twice while a recovery prints to the screen: on the print's first page,
// the print still running, and once its last page is in the preview. The recovery window is the
// first the end unloads, and it refuses while its recovery runs, each time once, so the journal
// window is not asked and nothing closes. Left, the preview lets the recovery end: the journal is
// written, and the recovery window, an object until then, closes with the journal window.
TEST(FinestraGiornale, RecuperoAVideoScaricatoDallaFineDelProgramma)
{
    AziendaGiornale az;
    Interrotta(az, "stampato");
    PilotaModali pilota;
    QPointer<FrmStaGioBol> f = Apri(az, pilota, QStringLiteral("T1"), 132, OpzSta::Video);
    ASSERT_TRUE(Attendi([&] { return !f->Recupero().isNull(); }));
    QPointer<frmStaGioBolAltriDati> rec = f->Recupero();
    bool inRecupero = false;
    bool distruttaNelRecupero = false;
    QObject::connect(rec, &QObject::destroyed, [&] { distruttaNelRecupero = inRecupero; });
    FineInAnteprima fine(az, pilota, f, Chi::Programma, true);
    fine.recupero = rec;
    inRecupero = true;
    Premi(rec, QStringLiteral("ComProsegui"));
    inRecupero = false;
    EXPECT_TRUE(fine.lasciata);
    ASSERT_EQ(fine.rifiuti.size(), 2);
    for (const DopoIlRifiuto &d : fine.rifiuti) {
        EXPECT_TRUE(d.rifiutata);
        EXPECT_EQ(d.detto, QStringList{Rifiuto});
        EXPECT_TRUE(d.anteprima);
        EXPECT_TRUE(d.giornale);
        EXPECT_TRUE(d.recupero);
        EXPECT_EQ(d.fasi, QStringLiteral("T2 2"));
    }
    EXPECT_FALSE(distruttaNelRecupero);
    // Both windows gone before the reference print, which would refuse the journal's late close.
    EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
    GiornaleScritto(az, QStringLiteral("T2"), fine.pagine);
}

// The destination button opens the print services' destination dialog on the window's options.
TEST(FinestraGiornale, DestinazioneApreLaSceltaDellaStampa)
{
    AziendaGiornale az;
    PilotaModali pilota;
    QPointer<FrmStaGioBol> f = Apri(az, pilota);
    QString aperta;
    pilota.Premi(QStringLiteral("ComChiudi"), [&](QWidget *w) { aperta = w->objectName(); });
    Premi(f, QStringLiteral("comSceStam"));
    EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    EXPECT_EQ(aperta, QStringLiteral("FrmSceltaStam"));
    EXPECT_TRUE(pilota.Errori().isEmpty());
    delete f;
}

// "Stampa a Video": a final print asks first, and "Annulla" leaves everything as it was; a
// preliminary print asks nothing and, refused by its checks, gives the destination back.
TEST(FinestraGiornale, StampaAVideo)
{
    AziendaGiornale az;
    PilotaModali pilota;
    QPointer<FrmStaGioBol> f = Apri(az, pilota);
    Richiesta(f, QStringLiteral("01/01/2023"), QStringLiteral("31/01/2023"), 1);
    pilota.Premi(QStringLiteral("Annulla"));
    Premi(f, QStringLiteral("cmdStaVid"));
    EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    EXPECT_EQ(pilota.Testi().last(),
              QStringLiteral("Attenzione\r\nSi sta eseguendo a video una stampa definitiva\r\nConfermi"));
    EXPECT_EQ(f->ogOpzSta->oiStaVid, int(OpzSta::TestoFisso));
    EXPECT_EQ(az.Fasi(), QString());

    Richiesta(f, QString(), QStringLiteral("31/01/2023"), 0);
    pilota.Premi(QStringLiteral("Ok"));
    Premi(f, QStringLiteral("cmdStaVid"));
    EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    EXPECT_EQ(pilota.Testi().last(), QStringLiteral("Si prega di inserire la data di inizio estrazione"));
    EXPECT_EQ(f->ogOpzSta->oiStaVid, int(OpzSta::TestoFisso));
    delete f;
}

// "Anno" is optional: a wrong year typed, then cleared, leaves no error behind, and "Stampa a
// Video" prints. The user's way: clicks on the field and the button, keys to the focused field.
TEST(FinestraGiornale, AnnoErratoPoiSvuotatoNonFermaLaStampa)
{
    AziendaGiornale az;
    PilotaModali pilota;
    QPointer<FrmStaGioBol> f = Apri(az, pilota);
    Richiesta(f, QStringLiteral("01/01/2023"), QStringLiteral("31/01/2023"));
    f->activateWindow();
    QApplication::setActiveWindow(f);
    QLineEdit *anno = f->Txt(35);
    QTest::mouseClick(anno, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), anno);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), anno);
    EXPECT_EQ(Colori::BackColor(anno), glColErrore);

    QTest::mouseClick(anno, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), anno);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(anno->text(), QString());

    // The preview is left once the print has put its pages there.
    OsservaAnteprima anteprima;
    const qsizetype messaggi = pilota.Testi().size();
    pilota.Premi(QStringLiteral("Ok"));
    QTest::mouseClick(f->findChild<QPushButton *>(QStringLiteral("cmdStaVid")), Qt::LeftButton);
    EXPECT_TRUE(Attendi([&] { return anteprima.Lasciata() || pilota.InAttesa() == 0; }));
    EXPECT_EQ(pilota.Testi().mid(messaggi), QStringList());
    EXPECT_NE(Colori::BackColor(anno), glColErrore);
    EXPECT_TRUE(anteprima.Lasciata());
    EXPECT_EQ(f->ogOpzSta->oiStaVid, int(OpzSta::TestoFisso));
    delete f;
}

// A print without heading has no first page: the page counter the window keeps stays the year's.
TEST(FinestraGiornale, SenzaPrimaPaginaIlContatorePagineResta)
{
    AziendaGiornale az;
    az.Esegui(QStringLiteral("UPDATE TabEseCoge SET UltPagGiornale = 7"));
    PilotaModali pilota;
    QPointer<FrmStaGioBol> f = Apri(az, pilota);
    Richiesta(f, QStringLiteral("01/01/2023"), QStringLiteral("31/01/2023"));
    Clic(f, QStringLiteral("OptIntestazione(1)"));
    EXPECT_EQ(f->Txt(100)->text(), QString());
    Premi(f, QStringLiteral("ComStampa"));
    EXPECT_EQ(f->Sel().glUltPagGio, 7);
    EXPECT_FALSE(Stampato(f).isEmpty());
    Clic(f, QStringLiteral("OptIntestazione(0)"));
    EXPECT_EQ(f->Txt(100)->text(), QStringLiteral("8"));
    delete f;
}

namespace
{

// Another terminal's final print of January to the day given, to its end.
void AltroTerminale(AziendaGiornale &az, const QString &fino)
{
    QProcess figlio;
    figlio.start(
        QStringLiteral(SF_FIGLIO_GIORNALE),
        {az.Nome(), QStringLiteral("T2"), QStringLiteral("nessuno"), QStringLiteral("completa"), fino});
    ASSERT_TRUE(figlio.waitForFinished(kAttesaMassimaMs));
    ASSERT_EQ(figlio.exitCode(), 0) << figlio.readAllStandardOutput().toStdString()
                                    << figlio.readAllStandardError().toStdString();
}

// Another terminal's final print or recovery (figlio_giornale's arguments after the company) killed at
// its step; once the system has let the year's journal go (a server once it has dropped the session).
void Uccisa(AziendaGiornale &az, const QStringList &argomenti)
{
    QProcess figlio;
    figlio.start(QStringLiteral(SF_FIGLIO_GIORNALE), QStringList{az.Nome()} + argomenti);
    ASSERT_TRUE(figlio.waitForFinished(kAttesaMassimaMs));
    ASSERT_EQ(figlio.exitCode(), 3) << figlio.readAllStandardOutput().toStdString()
                                    << figlio.readAllStandardError().toStdString();
    QElapsedTimer t;
    t.start();
    while (BloccoLibro::Sonda(az.db, az.conn, GioBolla::ChiaveBlocco(AziendaGiornale::Anno)) !=
               BloccoLibro::Stato::Libero &&
           t.elapsed() < kAttesaMassimaMs)
        QThread::msleep(100);
}

// The year's last page printed.
qint32 Pagine(AziendaGiornale &az)
{
    GioBolla::Esercizio es;
    EXPECT_TRUE(GioBolla::LeggiEsercizio(Contesto(az), AziendaGiornale::Anno, es, nullptr));
    return es.ultPag;
}

// What the recovery says when it stops on a first page typed below the first page of the print it
// resumes, prima.
QString PrimaDellaInterrotta(int digitata, int prima)
{
    return QStringLiteral("Giornale Bollato: La stampa definitiva interrotta non è stata ripresa: la prima"
                          " pagina indicata, %1, precede la %2, prima pagina della stampa interrotta sulle"
                          " pagine del giornale dell'anno 2023: i numeri delle pagine che quella stampa"
                          " può aver già stampato tornerebbero a una stampa successiva, su altri fogli."
                          "\r\nIndicare la pagina %2 o una successiva.")
        .arg(digitata)
        .arg(prima);
}

// The recovery window that the next opening of the journal window by T1 shows, once its start check
// is over, run as its user runs it: "Stampa numero pagina" ticked (unless senzaNumeri), each page of
// rifiutate typed in turn and "&Recupero" pressed, each refused with the window left open (rifiutata
// then checks what it left), then the page given typed (none: the page it proposed), until both windows
// have closed. destinazione, when given, sets the journal window's print options first. The page it
// proposed; empty, the test failed, when no recovery window came.
QString RecuperaDallaPagina(AziendaGiornale &az, PilotaModali &pilota, bool senzaNumeri,
                            const QStringList &rifiutate,
                            const std::function<void(const QString &)> &rifiutata, const QString &pagina = {},
                            const std::function<void(OpzSta &)> &destinazione = {})
{
    QPointer<FrmStaGioBol> f = Apri(az, pilota, QStringLiteral("T1"));
    if (destinazione)
        destinazione(*f->ogOpzSta);
    const QPointer<QTimer> controllo = f->findChild<QTimer *>(QStringLiteral("TimSel"));
    EXPECT_TRUE(Attendi([&] { return !f->Recupero().isNull() || !controllo->isActive(); }));
    QPointer<frmStaGioBolAltriDati> rec = f->Recupero();
    if (rec.isNull()) {
        ADD_FAILURE() << "no recovery window";
        delete f;
        return QString();
    }
    EXPECT_EQ(rec->findChild<QLabel *>(QStringLiteral("Label1(50)"))->text(),
              QStringLiteral("Numero prossima pagina da stampare"));
    const QString proposta = rec->Txt(50)->text();
    Casella(rec, QStringLiteral("CheStaNumPag"))->setChecked(!senzaNumeri);
    for (const QString &p : rifiutate) {
        SCOPED_TRACE("pagina " + p.toStdString());
        rec->Txt(50)->setText(p);
        Premi(rec, QStringLiteral("ComProsegui"));
        QCoreApplication::processEvents();
        if (rec.isNull()) {
            ADD_FAILURE() << "the recovery window closed on a page refused";
            EXPECT_TRUE(Attendi([&] { return f.isNull(); }));
            return proposta;
        }
        EXPECT_TRUE(rec->isVisible());
        rifiutata(p);
    }
    rec->Txt(50)->setText(pagina.isEmpty() ? proposta : pagina);
    Premi(rec, QStringLiteral("ComProsegui"));
    EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
    return proposta;
}

// The final print of the rest of the year through the journal window of T1, from the day after the last
// line printed, from the page the window proposes: that page, which the test checks is the first page on
// paper and below the counter after it.
qint32 RestoDellAnno(AziendaGiornale &az, PilotaModali &pilota)
{
    GioBolla::Esercizio es;
    EXPECT_TRUE(GioBolla::LeggiEsercizio(Contesto(az), AziendaGiornale::Anno, es, nullptr));
    if (Data::EVuota(es.dataUltArt)) {
        ADD_FAILURE() << "no line printed";
        return 0;
    }
    QPointer<FrmStaGioBol> f = Apri(az, pilota, QStringLiteral("T1"));
    Richiesta(f, es.dataUltArt.addDays(1).toString(QStringLiteral("dd/MM/yyyy")),
              QStringLiteral("31/12/2023"), 1);
    const qint32 proposta = f->Txt(100)->text().toInt();
    Premi(f, QStringLiteral("ComStampa"));
    EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    EXPECT_EQ(az.errori, QStringList());
    static const QRegularExpression pagina(QStringLiteral("2023/(\\d+)"));
    EXPECT_EQ(pagina.match(Stampato(f)).captured(1).toInt(), proposta);
    EXPECT_GT(Pagine(az), proposta);
    delete f;
    return proposta;
}

class GiornaleDueTerminali : public SuMotore<AziendaGiornale::Motore>
{
protected:
    static qint32 UltimaPagina(FrmStaGioBol *f)
    {
        GioBolla::Esercizio es;
        EXPECT_TRUE(GioBolla::LeggiEsercizio(f->Contesto(), AziendaGiornale::Anno, es, nullptr));
        return es.ultPag;
    }

    // What a final print (fermata "Stampa definitiva non eseguita") or its recovery says when it stops on a
    // first page typed at or below the year's page counter.
    static QString PaginaGiaStampata(const QString &fermata, int digitata, int ultima)
    {
        return QStringLiteral(
                   "Giornale Bollato: %1: la prima pagina indicata, %2, è già stata stampata: l'ultima"
                   " pagina stampata del giornale dell'anno 2023 è la %3.\r\nIndicare una pagina"
                   " successiva (la prossima è la %4).")
            .arg(fermata)
            .arg(digitata)
            .arg(ultima)
            .arg(ultima + 1);
    }

    // The first page number the window's print wrote ("2023/6" gives 6); 0 when none.
    static int PrimaPaginaStampata(FrmStaGioBol *f)
    {
        static const QRegularExpression pagina(QStringLiteral("2023/(\\d+)"));
        const QRegularExpressionMatch m = pagina.match(Stampato(f));
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    }
};

} // namespace

// The journal window proposed page 1 and was left open while another terminal made the final print of
// January to June: its final print of the rest numbers its lines after that terminal's, and its pages
// after that terminal's last page; the year's page counter moves past it.
TEST_P(GiornaleDueTerminali, FinestraLasciataApertaProsegueDopoLAltroTerminale)
{
    AziendaGiornale az(GetParam());
    PilotaModali pilota;
    QPointer<FrmStaGioBol> f = Apri(az, pilota);
    ASSERT_EQ(f->Txt(100)->text(), QStringLiteral("1"));
    AltroTerminale(az, QStringLiteral("2023-06-30"));
    const qint32 semestre = UltimaPagina(f);
    ASSERT_GE(semestre, 1);

    Richiesta(f, QStringLiteral("01/07/2023"), QStringLiteral("31/12/2023"), 1);
    Premi(f, QStringLiteral("ComStampa"));
    EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    EXPECT_EQ(az.errori, QStringList());
    EXPECT_EQ(PrimaPaginaStampata(f), semestre + 1);
    EXPECT_GT(UltimaPagina(f), semestre);
    delete f;
}

// A first page typed at or below the year's page counter stops the final print before it writes
// anything, naming the last page printed: the counter stays, no registration is marked. One typed above
// the next page prints from it, saying that the page between is a gap in the book unless it is there
// already.
TEST_P(GiornaleDueTerminali, PaginaDigitataGiaStampataRifiutata)
{
    AziendaGiornale az(GetParam());
    AltroTerminale(az, QStringLiteral("2023-11-30"));
    PilotaModali pilota;
    QPointer<FrmStaGioBol> f = Apri(az, pilota);
    const qint32 stampate = UltimaPagina(f);
    ASSERT_GE(stampate, 2);
    EXPECT_EQ(f->Txt(100)->text(), QString::number(stampate + 1));
    const QString prima = az.Stati() + az.Contatori();

    Richiesta(f, QStringLiteral("01/12/2023"), QStringLiteral("31/12/2023"), 1);
    f->Txt(100)->setText(QStringLiteral("1"));
    // The last line printed is of a day before 30 November: the print from December is confirmed.
    pilota.Premi(QStringLiteral("Ok"));
    Premi(f, QStringLiteral("ComStampa"));
    EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    EXPECT_EQ(az.messaggi.value(az.messaggi.size() - 1),
              PaginaGiaStampata(QStringLiteral("Stampa definitiva non eseguita"), 1, stampate));
    EXPECT_EQ(az.Stati() + az.Contatori(), prima);
    EXPECT_TRUE(Stampato(f).isEmpty());
    delete f;

    // A page typed above the next one stands, and the gap it leaves in the book is told.
    f = Apri(az, pilota);
    Richiesta(f, QStringLiteral("01/12/2023"), QStringLiteral("31/12/2023"), 1);
    f->Txt(100)->setText(QString::number(stampate + 2));
    pilota.Premi(QStringLiteral("Ok"));
    Premi(f, QStringLiteral("ComStampa"));
    EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    EXPECT_EQ(az.errori, QStringList());
    EXPECT_TRUE(
        az.messaggi.contains(QStringLiteral("Giornale Bollato: Attenzione: con la prima pagina indicata, %1,"
                                            " la pagina %2 del giornale dell'anno 2023 non è stampata: se"
                                            " non è già nel libro, numerata altrove, la sua numerazione ha"
                                            " un salto.")
                                 .arg(stampate + 2)
                                 .arg(stampate + 1)))
        << az.messaggi.join(u'|').toStdString();
    EXPECT_EQ(PrimaPaginaStampata(f), stampate + 2);
    EXPECT_GE(UltimaPagina(f), stampate + 2);
    delete f;
}

// Another terminal printed the journal final up to June on pages 1 to n; its final print of the rest of
// the year died after its pages came out, before its counters: from page 10, typed (the firm's binder holds
// pages numbered elsewhere), or from n + 1, proposed. The recovery window proposes the dead print's own
// first page; a page below it typed instead is refused, naming that page, with nothing printed or written
// and the window left open for another page; the proposal then prints the rest of the year from that page
// and moves the counter past it. Recovered without page numbers, the sheets the dead print numbered are
// named not valid and the counter stays. Saved selections of an earlier build, which kept no first page,
// still recover: from the page after the counter, a page at or below it refused, naming the last page
// printed.
TEST_P(GiornaleDueTerminali, RecuperoNonRistampaLePagineGiaStampate)
{
    const struct {
        const char *nome;
        int digitata; // the dead print's first page typed (0: the one after the counter)
        bool senzaNumeri;
        bool versionePrecedente;
    } casi[] = {
        {"dalla pagina 10", 10, false, false},
        {"dalla pagina proposta", 0, false, false},
        {"recupero senza numeri di pagina", 10, true, false},
        {"selezioni senza la prima pagina", 10, false, true},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        AziendaGiornale az(GetParam());
        AltroTerminale(az, QStringLiteral("2023-06-30"));
        const auto pagine = [&az] {
            GioBolla::Esercizio es;
            EXPECT_TRUE(GioBolla::LeggiEsercizio(Contesto(az), AziendaGiornale::Anno, es, nullptr));
            return es.ultPag;
        };
        const qint32 semestre = pagine();
        ASSERT_GE(semestre, 1);
        ASSERT_LT(semestre + 1, 10);
        {
            QStringList argomenti{az.Nome(), QStringLiteral("T2"), QStringLiteral("stampato"),
                                  QStringLiteral("muori")};
            if (c.digitata != 0)
                argomenti << QStringLiteral("2023-12-31") << QString::number(c.digitata);
            QProcess figlio;
            figlio.start(QStringLiteral(SF_FIGLIO_GIORNALE), argomenti);
            ASSERT_TRUE(figlio.waitForFinished(kAttesaMassimaMs));
            ASSERT_EQ(figlio.exitCode(), 3) << figlio.readAllStandardError().toStdString();
        }
        ASSERT_EQ(az.Fasi(), QStringLiteral("T2 2"));
        QElapsedTimer t;
        t.start();
        while (BloccoLibro::Sonda(az.db, az.conn, GioBolla::ChiaveBlocco(AziendaGiornale::Anno)) !=
                   BloccoLibro::Stato::Libero &&
               t.elapsed() < kAttesaMassimaMs)
            QThread::msleep(100);
        if (c.versionePrecedente)
            az.Esegui(QStringLiteral(
                "DELETE FROM AppoggioTemp WHERE IdCampo IN ('PrimaPagina', 'PrimaPaginaCatena')"));
        const QString finestra = az.cartella.filePath(QStringLiteral("finestra.txt"));
        const qint32 prima = c.digitata != 0 && !c.versionePrecedente ? c.digitata : semestre + 1;
        QStringList rifiutate;
        if (!c.senzaNumeri)
            for (const qint32 p : {semestre + 1, prima - 1, 1})
                if (p < prima && !rifiutate.contains(QString::number(p)))
                    rifiutate << QString::number(p);
        const QString scritto = az.Stati() + az.Contatori();

        // The recovery window as the next opening by this terminal shows it, once its start check is over.
        PilotaModali pilota;
        const auto rifiutata = [&](const QString &p) {
            EXPECT_EQ(
                az.messaggi.value(az.messaggi.size() - 1),
                c.versionePrecedente
                    ? PaginaGiaStampata(QStringLiteral("La stampa definitiva interrotta non è stata ripresa"),
                                        p.toInt(), semestre)
                    : PrimaDellaInterrotta(p.toInt(), prima));
            EXPECT_EQ(az.Stati() + az.Contatori(), scritto);
            EXPECT_EQ(az.Fasi(), QStringLiteral("T2 2"));
            EXPECT_FALSE(QFile::exists(finestra));
        };
        EXPECT_EQ(RecuperaDallaPagina(az, pilota, c.senzaNumeri, rifiutate, rifiutata),
                  QString::number(prima));
        EXPECT_EQ(az.errori, QStringList());
        const QString fogli =
            QStringLiteral("Giornale Bollato: Attenzione: i fogli che la stampa interrotta ha numerato sulle"
                           " pagine del giornale dell'anno 2023, dalla pagina %1 in poi, non sono validi: il"
                           " recupero stampa senza numeri di pagina e il contatore delle pagine non li conta."
                           "\r\nVanno tolti dal libro: le prossime pagine ne riprendono i numeri.")
                .arg(prima);
        EXPECT_EQ(az.messaggi.contains(fogli), c.senzaNumeri) << az.messaggi.join(u'|').toStdString();
        if (c.senzaNumeri) {
            EXPECT_EQ(pagine(), semestre);
        } else {
            EXPECT_EQ(PrimaPaginaNelFile(finestra, AziendaGiornale::Anno), prima);
            EXPECT_GE(pagine(), prima);
        }
        EXPECT_EQ(az.Fasi(), QStringLiteral("T2 0"));
    }
}

// Another terminal printed the journal final up to June on pages 1 to n; its final print of July to
// September, typed from page 10, died after its pages came out, before its counters; its recovery died in
// turn after its pages came out, on the dead print's terminal or on another: typed from page 12 (the firm
// keeps the dead print's pages 10 and 11 in its book, as the gap notice allows), or without page numbers
// (the dead print's sheets named not valid). The next recovery, through the window of terminal "T1",
// proposes the first page of the recovery that died (the page after the counter when it numbered none)
// and refuses a page below it, naming it, with nothing written; from it, it prints the quarter and moves
// the counter past it, and the final print of the rest of the year goes on after that: no page number
// comes out on two sheets.
TEST_P(GiornaleDueTerminali, RecuperoMortoRipresoDallaSuaPrimaPagina)
{
    const struct {
        const char *nome;
        const char *terminale; // where the recovery that dies runs: "T2" the dead print's own
        int pagina;            // its first page typed; 0: without page numbers
    } casi[] = {
        {"sullo stesso terminale", "T2", 12},
        {"su un altro terminale", "T3", 12},
        {"senza numeri di pagina", "T3", 0},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        AziendaGiornale az(GetParam());
        AltroTerminale(az, QStringLiteral("2023-06-30"));
        const qint32 semestre = Pagine(az);
        ASSERT_GE(semestre, 1);
        ASSERT_LT(semestre + 1, 10);
        ASSERT_NO_FATAL_FAILURE(
            Uccisa(az, {QStringLiteral("T2"), QStringLiteral("stampato"), QStringLiteral("muori"),
                        QStringLiteral("2023-09-30"), QStringLiteral("10")}));
        ASSERT_NO_FATAL_FAILURE(
            Uccisa(az, {QLatin1String(c.terminale), QStringLiteral("stampato"), QStringLiteral("muori"),
                        QStringLiteral("recupero"), QString::number(c.pagina)}));
        ASSERT_EQ(az.Fasi(), QStringLiteral("T2 2"));
        ASSERT_EQ(Pagine(az), semestre);

        const qint32 prima = c.pagina != 0 ? c.pagina : semestre + 1;
        const QStringList rifiutate =
            c.pagina != 0 ? QStringList{QStringLiteral("10"), QStringLiteral("11")} : QStringList();
        const QString scritto = az.Stati() + az.Contatori();
        const QString finestra = az.cartella.filePath(QStringLiteral("finestra.txt"));
        PilotaModali pilota;
        const auto rifiutata = [&](const QString &p) {
            EXPECT_EQ(az.messaggi.value(az.messaggi.size() - 1), PrimaDellaInterrotta(p.toInt(), prima));
            EXPECT_EQ(az.Stati() + az.Contatori(), scritto);
            EXPECT_EQ(az.Fasi(), QStringLiteral("T2 2"));
            EXPECT_FALSE(QFile::exists(finestra));
        };
        EXPECT_EQ(RecuperaDallaPagina(az, pilota, false, rifiutate, rifiutata), QString::number(prima));
        EXPECT_EQ(az.errori, QStringList());
        EXPECT_EQ(PrimaPaginaNelFile(finestra, AziendaGiornale::Anno), prima);
        const qint32 recuperate = Pagine(az);
        EXPECT_GE(recuperate, prima);
        EXPECT_EQ(az.Fasi(), QStringLiteral("T2 0"));

        // The rest of the year, from the day after the last one printed.
        GioBolla::Esercizio es;
        ASSERT_TRUE(GioBolla::LeggiEsercizio(Contesto(az), AziendaGiornale::Anno, es, nullptr));
        const QDate ultimo = es.dataUltArt;
        ASSERT_FALSE(Data::EVuota(ultimo));
        QPointer<FrmStaGioBol> f = Apri(az, pilota, QStringLiteral("T1"));
        Richiesta(f, ultimo.addDays(1).toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("31/12/2023"),
                  1);
        EXPECT_EQ(f->Txt(100)->text(), QString::number(recuperate + 1));
        Premi(f, QStringLiteral("ComStampa"));
        EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
        EXPECT_EQ(az.errori, QStringList());
        EXPECT_EQ(PrimaPaginaStampata(f), recuperate + 1);
        EXPECT_GT(Pagine(az), recuperate);
        delete f;
    }
}

namespace
{

// What a recovery of the journal of 2023 printed without page numbers says of the sheets its dead prints
// numbered.
QString FogliNonValidi(int prima)
{
    return QStringLiteral("Giornale Bollato: Attenzione: i fogli che la stampa interrotta ha numerato sulle"
                          " pagine del giornale dell'anno 2023, dalla pagina %1 in poi, non sono validi: il"
                          " recupero stampa senza numeri di pagina e il contatore delle pagine non li conta."
                          "\r\nVanno tolti dal libro: le prossime pagine ne riprendono i numeri.")
        .arg(prima);
}

// What the recovery window of the journal of 2023 says beside its proposal when the dead print is a recovery
// that kept the sheet of page tenuta, its chain's first, and restarted after line riga from page prima.
QString NotaTenutiDalRecupero(int tenuta, qint32 riga, int prima)
{
    return QStringLiteral(
               "La stampa interrotta è un recupero che ha tenuto nel libro il foglio della pagina %1"
               " del giornale dell'anno 2023: il recupero riprende da dove riprendeva quel"
               " recupero, dopo l'ultima riga stampata bene %2, e dalla pagina %3, e non ristampa"
               " le righe di quel foglio.")
        .arg(tenuta)
        .arg(riga)
        .arg(prima);
}

// What its recovery with page numbers says when it stops on a last line printed well before the dead
// recovery's.
QString TenutiDalRecuperoRifiutato(int tenuta, qint32 riga, int prima)
{
    return QStringLiteral("Giornale Bollato: La stampa definitiva interrotta non è stata ripresa: la stampa"
                          " interrotta è un recupero che ha tenuto nel libro il foglio della pagina %1 del"
                          " giornale dell'anno 2023: con l'ultima riga stampata bene indicata il recupero"
                          " ristamperebbe su altre pagine le righe di quel foglio, che il libro avrebbe due"
                          " volte.\r\nIndicare l'ultima riga stampata bene %2, da cui riprendeva quel"
                          " recupero, e la pagina %3 (o una riga successiva, se si tengono altri fogli); per"
                          " ristampare tutto, togliere dal libro quel foglio e recuperare senza \"Stampa"
                          " numero pagina\", e indicare come ultima riga stampata bene l'ultima riga"
                          " stampata nel periodo precedente.")
        .arg(tenuta)
        .arg(riga)
        .arg(prima);
}

// The print options of a recovery whose fixed-length file cannot be written (its folder does not exist):
// its print fails before its first page, and the recovery is left to be run again.
std::function<void(OpzSta &)> FileImpossibile(AziendaGiornale &az)
{
    const QString file = az.cartella.filePath(QStringLiteral("manca/finestra.txt"));
    return [file](OpzSta &opzioni) { opzioni.osFisFileName = file; };
}

} // namespace

// Another terminal printed the journal final up to June on pages 1 to n; its final print of July to
// September, typed from page 10, died after its pages came out, before its counters. Its recovery typed
// from page 12 (the firm keeps pages 10 and 11, as the gap notice allows) did not complete either: killed
// after its pages came out on another terminal, or, through this terminal's window, its file not written
// before its first page. The next recovery through the window proposes page 12, the first page that recovery
// kept; run without page numbers, it names every sheet the dead prints numbered, from the dead print's page
// 10 on, not only from 12; the counter stays, so the final print of the rest of the year numbers its pages
// from n + 1 again.
TEST_P(GiornaleDueTerminali, RecuperoSenzaNumeriNominaIFogliDiOgniStampaMorta)
{
    for (const bool finestra : {false, true}) {
        SCOPED_TRACE(finestra ? "recupero dalla finestra non completato" : "recupero ucciso");
        AziendaGiornale az(GetParam());
        AltroTerminale(az, QStringLiteral("2023-06-30"));
        const qint32 semestre = Pagine(az);
        ASSERT_GE(semestre, 1);
        ASSERT_LT(semestre + 1, 10);
        ASSERT_NO_FATAL_FAILURE(
            Uccisa(az, {QStringLiteral("T2"), QStringLiteral("stampato"), QStringLiteral("muori"),
                        QStringLiteral("2023-09-30"), QStringLiteral("10")}));
        PilotaModali pilota;
        if (finestra) {
            EXPECT_EQ(
                RecuperaDallaPagina(az, pilota, false, {}, {}, QStringLiteral("12"), FileImpossibile(az)),
                QStringLiteral("10"));
            const QString detto = (az.messaggi + az.errori).join(u'\n');
            EXPECT_TRUE(detto.contains(QStringLiteral("potrà essere ripresa con il recupero")))
                << detto.toStdString();
            az.errori.clear();
        } else {
            ASSERT_NO_FATAL_FAILURE(
                Uccisa(az, {QStringLiteral("T3"), QStringLiteral("stampato"), QStringLiteral("muori"),
                            QStringLiteral("recupero"), QStringLiteral("12")}));
        }
        ASSERT_EQ(az.Fasi(), QStringLiteral("T2 2"));
        ASSERT_EQ(Pagine(az), semestre);

        EXPECT_EQ(RecuperaDallaPagina(az, pilota, true, {}, {}), QStringLiteral("12"));
        EXPECT_EQ(az.errori, QStringList());
        EXPECT_TRUE(az.messaggi.contains(FogliNonValidi(10))) << az.messaggi.join(u'|').toStdString();
        EXPECT_EQ(Pagine(az), semestre);
        EXPECT_EQ(az.Fasi(), QStringLiteral("T2 0"));
        EXPECT_EQ(RestoDellAnno(az, pilota), semestre + 1);
    }
}

// Another terminal printed the journal final up to June on pages 1 to n; its final print of July to
// September, typed from page 10, died after its pages came out, before its counters. Its recovery through
// the window, typed from page 12, on a terminal whose fixed-length text has 40 columns, is refused by its
// print before its first page: the dead print stays as it was (its phase, its marking, the counters) and the
// user is told it can be recovered. The next opening offers the recovery again and proposes the dead print's
// page 10, not the refused recovery's 12; from it, it prints the quarter, and the final print of the rest of
// the year goes on after it.
TEST_P(GiornaleDueTerminali, RecuperoRifiutatoDalleOpzioniLasciaLaStampaInterrotta)
{
    AziendaGiornale az(GetParam());
    AltroTerminale(az, QStringLiteral("2023-06-30"));
    const qint32 semestre = Pagine(az);
    ASSERT_GE(semestre, 1);
    ASSERT_LT(semestre + 1, 10);
    ASSERT_NO_FATAL_FAILURE(
        Uccisa(az, {QStringLiteral("T2"), QStringLiteral("stampato"), QStringLiteral("muori"),
                    QStringLiteral("2023-09-30"), QStringLiteral("10")}));
    ASSERT_EQ(az.Fasi(), QStringLiteral("T2 2"));
    const QString scritto = az.Stati() + az.Contatori();
    const QString finestra = az.cartella.filePath(QStringLiteral("finestra.txt"));

    PilotaModali pilota;
    EXPECT_EQ(RecuperaDallaPagina(az, pilota, false, {}, {}, QStringLiteral("12"),
                                  [](OpzSta &opzioni) { opzioni.oiFisColonne = 40; }),
              QStringLiteral("10"));
    const QString detto = az.messaggi.join(u'\n');
    EXPECT_TRUE(detto.contains(QStringLiteral("colonne, ne sono impostate 40"))) << detto.toStdString();
    EXPECT_TRUE(detto.contains(QStringLiteral("potrà essere ripresa con il recupero")))
        << detto.toStdString();
    EXPECT_EQ(az.errori, QStringList());
    EXPECT_EQ(az.Stati() + az.Contatori(), scritto);
    EXPECT_EQ(az.Fasi(), QStringLiteral("T2 2"));
    EXPECT_FALSE(QFile::exists(finestra));

    EXPECT_EQ(RecuperaDallaPagina(az, pilota, false, {}, {}), QStringLiteral("10"));
    EXPECT_EQ(az.errori, QStringList());
    EXPECT_EQ(PrimaPaginaNelFile(finestra, AziendaGiornale::Anno), 10);
    const qint32 recuperate = Pagine(az);
    EXPECT_GE(recuperate, 10);
    EXPECT_EQ(az.Fasi(), QStringLiteral("T2 0"));
    EXPECT_EQ(RestoDellAnno(az, pilota), recuperate + 1);
}

namespace
{

// The number of the first line the print wrote to the file ("   1004 11019999 ..." gives 1004); 0 when none.
qint32 PrimaRigaStampata(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression riga(QStringLiteral("^ *(\\d+) \\d{8} "),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = riga.match(QString::fromLatin1(f.readAll()));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The journal printed final up to June on pages 1 to n by another terminal, and its final print of the rest
// of the year, from n + 1, killed after its sheets came out: n, and the last line printed in June.
struct RestoMorto {
    qint32 ultima = 0;
    qint32 precedente = 0;
};
RestoMorto RestoDellAnnoMorto(AziendaGiornale &az)
{
    AltroTerminale(az, QStringLiteral("2023-06-30"));
    RestoMorto r;
    r.ultima = Pagine(az);
    GioBolla::Esercizio es;
    EXPECT_TRUE(GioBolla::LeggiEsercizio(Contesto(az), AziendaGiornale::Anno, es, nullptr));
    r.precedente = es.ultRiga;
    Uccisa(az, {QStringLiteral("T2"), QStringLiteral("stampato"), QStringLiteral("muori")});
    return r;
}

// A recovery of T2's dead print refused: nothing written, nothing printed, the phase kept; then the window
// left with "Esci senza ripristinare", which closes both windows and leaves the dead print to recover.
void NulloELasciato(AziendaGiornale &az, QPointer<FrmStaGioBol> &f, QPointer<frmStaGioBolAltriDati> &rec,
                    const QString &scritto, const QString &finestra)
{
    EXPECT_EQ(az.Stati() + az.Contatori(), scritto);
    EXPECT_EQ(az.Fasi(), QStringLiteral("T2 2"));
    EXPECT_FALSE(QFile::exists(finestra));
    Premi(rec, QStringLiteral("ComEsci"));
    EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
    EXPECT_EQ(az.Fasi(), QStringLiteral("T2 2"));
}

// The same, and its recovery after the third line of the rest from n + 2, which keeps the dead print's first
// sheet n + 1, killed in turn after its sheets came out; senzaInizio: its chain as an earlier build kept it,
// without the line the print that numbered its first page started after; ripresoEMorto: then its recovery at
// the window's proposal (that line, from n + 2, with page numbers), killed too after its sheets came out.
RestoMorto RecuperoMortoCheTenevaIlPrimoFoglio(AziendaGiornale &az, bool senzaInizio,
                                               bool ripresoEMorto = false)
{
    const RestoMorto r = RestoDellAnnoMorto(az);
    const QStringList recupero{QStringLiteral("stampato"), QStringLiteral("muori"),
                               QStringLiteral("recupero"), QString::number(r.ultima + 2),
                               QString::number(r.precedente + 3)};
    Uccisa(az, QStringList{QStringLiteral("T3")} + recupero);
    if (senzaInizio)
        az.Esegui(QStringLiteral(
                      "DELETE FROM AppoggioTemp WHERE IdProgramma = ? AND IdCampo = 'UltRigaBuonaCatena'"),
                  {Variant(IdPrg)});
    if (ripresoEMorto)
        Uccisa(az, QStringList{QStringLiteral("T4")} + recupero);
    return r;
}

// The recovery window that the next opening of the journal window by T1 shows (f), once its start check is
// over, "Stampa numero pagina" ticked or not, the last line printed well typed as its user types it, then the
// box left.
QPointer<frmStaGioBolAltriDati> RecuperoDallaRiga(AziendaGiornale &az, PilotaModali &pilota,
                                                  QPointer<FrmStaGioBol> &f, qint32 riga, bool numeri)
{
    f = Apri(az, pilota, QStringLiteral("T1"));
    const QPointer<QTimer> controllo = f->findChild<QTimer *>(QStringLiteral("TimSel"));
    EXPECT_TRUE(Attendi([&] { return !f->Recupero().isNull() || !controllo->isActive(); }));
    QPointer<frmStaGioBolAltriDati> rec = f->Recupero();
    if (rec.isNull()) {
        ADD_FAILURE() << "no recovery window";
        return rec;
    }
    Casella(rec, QStringLiteral("CheStaNumPag"))->setChecked(numeri);
    Scrivi(rec->Txt(10), QString::number(riga));
    QTest::keyClick(rec->Txt(10), Qt::Key_Tab);
    return rec;
}

} // namespace

// The journal printed final up to June on pages 1 to n; the final print of the rest of the year died from the
// page proposed, n + 1, after its sheets came out. Its recovery through the window is told the last line
// printed well. Three lines after the previous period's last leaves out the dead print's first lines, whose
// sheet n + 1 the firm keeps: once typed, the window proposes n + 2 and says that the sheets kept end on
// n + 1; n + 1 typed, and the recovery without page numbers, are refused, naming that sheet, with nothing
// written and the window left open; n + 2 then prints from the fourth line with no gap notice. The previous
// period's last line leaves out nothing: the proposal stays n + 1, nothing is said, and the rest prints from
// it.
TEST_P(GiornaleDueTerminali, RecuperoCheTieneIlPrimoFoglioDellaStampaMorta)
{
    enum class Rifiuto { Nessuno, PaginaDigitata, SenzaNumeri };
    const struct {
        const char *nome;
        qint32 oltre; // the last line printed well, after the previous period's last
        Rifiuto rifiuto;
    } casi[] = {
        {"riga dentro, proposta lasciata", 3, Rifiuto::Nessuno},
        {"riga dentro, prima pagina della stampa interrotta digitata", 3, Rifiuto::PaginaDigitata},
        {"riga dentro, senza numeri di pagina", 3, Rifiuto::SenzaNumeri},
        {"ultima riga del periodo precedente", 0, Rifiuto::Nessuno},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        AziendaGiornale az(GetParam());
        const auto [ultima, precedente] = RestoDellAnnoMorto(az);
        ASSERT_GE(ultima, 1);
        ASSERT_EQ(az.Fasi(), QStringLiteral("T2 2"));
        const bool tiene = c.oltre > 0;
        const qint32 tenuta = ultima + 1;
        const qint32 prima = tiene ? tenuta + 1 : tenuta;
        const QString scritto = az.Stati() + az.Contatori();
        const QString finestra = az.cartella.filePath(QStringLiteral("finestra.txt"));

        PilotaModali pilota;
        QPointer<FrmStaGioBol> f;
        QPointer<frmStaGioBolAltriDati> rec =
            RecuperoDallaRiga(az, pilota, f, precedente + c.oltre, c.rifiuto != Rifiuto::SenzaNumeri);
        ASSERT_FALSE(rec.isNull());
        EXPECT_EQ(rec->Txt(20)->text(), QString::number(precedente));
        EXPECT_EQ(rec->Txt(50)->text(), QString::number(prima));
        const QLabel *nota = rec->findChild<QLabel *>(QStringLiteral("LabFogliTenuti"));
        ASSERT_NE(nota, nullptr);
        EXPECT_EQ(
            nota->text(),
            tiene ? QStringLiteral("Con l'ultima riga stampata bene indicata il recupero non ristampa le"
                                   " prime righe della stampa interrotta e riprende dalla pagina %1: i fogli"
                                   " tenuti della stampa interrotta devono finire alla pagina %2, che ne"
                                   " contiene l'inizio. Il programma non può sapere se la riga indicata è su"
                                   " un foglio successivo: in tal caso indicare la pagina che segue quel"
                                   " foglio.")
                        .arg(prima)
                        .arg(tenuta)
                  : QString());
        EXPECT_EQ(nota->isHidden(), !tiene);
        // The note is read whole, wrapped in the window as it stands.
        if (tiene) {
            EXPECT_EQ(FotografaEControlla(rec, QStringLiteral("frmStaGioBolAltriDati-fogli-tenuti")),
                      QStringList());
        }
        if (c.rifiuto != Rifiuto::Nessuno) {
            if (c.rifiuto == Rifiuto::PaginaDigitata)
                rec->Txt(50)->setText(QString::number(tenuta));
            Premi(rec, QStringLiteral("ComProsegui"));
            QCoreApplication::processEvents();
            ASSERT_FALSE(rec.isNull()) << "the recovery window closed on a refusal";
            EXPECT_TRUE(rec->isVisible());
            const QString fermata =
                QStringLiteral("Giornale Bollato: La stampa definitiva interrotta non è stata ripresa: ");
            EXPECT_EQ(
                az.messaggi.value(az.messaggi.size() - 1),
                fermata +
                    (c.rifiuto == Rifiuto::SenzaNumeri
                         ? QStringLiteral(
                               "il recupero senza numeri di pagina non può tenere le prime righe della"
                               " stampa interrotta: i fogli che quella stampa ha numerato sulle pagine"
                               " del giornale dell'anno 2023, dalla pagina %1 in poi, andrebbero tolti"
                               " dal libro, ma il primo contiene righe che il recupero non ristampa.\r\n"
                               "Spuntare \"Stampa numero pagina\", o indicare come ultima riga stampata"
                               " bene l'ultima riga stampata nel periodo precedente per ristampare"
                               " tutto.")
                               .arg(tenuta)
                         : QStringLiteral(
                               "la prima pagina indicata, %1, è quella del primo foglio della stampa"
                               " interrotta sulle pagine del giornale dell'anno 2023, che resta nel"
                               " libro: con l'ultima riga stampata bene indicata il recupero non"
                               " ristampa le prime righe di quella stampa, che sono su quel foglio."
                               "\r\nIl recupero riprende dalla pagina che segue l'ultimo foglio"
                               " tenuto della stampa interrotta: indicare la %2, o una successiva se si"
                               " tengono altri fogli.")
                               .arg(tenuta)
                               .arg(tenuta + 1)));
            EXPECT_EQ(az.Stati() + az.Contatori(), scritto);
            EXPECT_EQ(az.Fasi(), QStringLiteral("T2 2"));
            EXPECT_FALSE(QFile::exists(finestra));
            Casella(rec, QStringLiteral("CheStaNumPag"))->setChecked(true);
            rec->Txt(50)->setText(QString::number(prima));
        }
        az.messaggi.clear();
        Premi(rec, QStringLiteral("ComProsegui"));
        EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
        EXPECT_EQ(az.errori, QStringList());
        // No gap: the firm's sheet n + 1 stands before the recovery's.
        EXPECT_FALSE(az.messaggi.join(u'|').contains(QStringLiteral("salto")))
            << az.messaggi.join(u'|').toStdString();
        EXPECT_EQ(PrimaPaginaNelFile(finestra, AziendaGiornale::Anno), prima);
        EXPECT_EQ(PrimaRigaStampata(finestra), precedente + c.oltre + 1);
        EXPECT_GE(Pagine(az), prima);
        EXPECT_EQ(az.Fasi(), QStringLiteral("T2 0"));
    }
}

// The journal printed final up to June on pages 1 to n; the final print of the rest of the year died from
// n + 1 after its sheets came out; its recovery after the third line of the rest, from n + 2, died in turn
// after its sheets came out, its first line the fourth. The next recovery through the window told the third
// line again leaves out nothing of the recovery that died: it proposes that recovery's n + 2, says that the
// sheet n + 1 that recovery kept stays, and prints from the fourth line. Told the fourth, it leaves out that
// recovery's first line: it proposes n + 3, says the sheets kept end on n + 2, and prints from the fifth.
TEST_P(GiornaleDueTerminali, RecuperoMortoDopoUnaRigaRipresoDallaSuaPrimaRiga)
{
    for (const qint32 oltre : {3, 4}) {
        SCOPED_TRACE(oltre);
        AziendaGiornale az(GetParam());
        const auto [ultima, precedente] = RestoDellAnnoMorto(az);
        ASSERT_GE(ultima, 1);
        ASSERT_NO_FATAL_FAILURE(Uccisa(az, {QStringLiteral("T3"), QStringLiteral("stampato"),
                                            QStringLiteral("muori"), QStringLiteral("recupero"),
                                            QString::number(ultima + 2), QString::number(precedente + 3)}));
        ASSERT_EQ(az.Fasi(), QStringLiteral("T2 2"));
        const qint32 tenuta = ultima + 2;
        const bool tiene = oltre == 4;
        const qint32 prima = tiene ? tenuta + 1 : tenuta;
        const QString finestra = az.cartella.filePath(QStringLiteral("finestra.txt"));

        PilotaModali pilota;
        QPointer<FrmStaGioBol> f;
        QPointer<frmStaGioBolAltriDati> rec = RecuperoDallaRiga(az, pilota, f, precedente + oltre, true);
        ASSERT_FALSE(rec.isNull());
        EXPECT_EQ(rec->Txt(50)->text(), QString::number(prima));
        const QString nota = rec->findChild<QLabel *>(QStringLiteral("LabFogliTenuti"))->text();
        if (tiene)
            EXPECT_TRUE(nota.startsWith(QStringLiteral("Con l'ultima riga stampata bene indicata")))
                << nota.toStdString();
        else
            EXPECT_EQ(nota, NotaTenutiDalRecupero(ultima + 1, precedente + 3, tenuta));
        Premi(rec, QStringLiteral("ComProsegui"));
        EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
        EXPECT_EQ(az.errori, QStringList());
        EXPECT_EQ(PrimaPaginaNelFile(finestra, AziendaGiornale::Anno), prima);
        EXPECT_EQ(PrimaRigaStampata(finestra), precedente + oltre + 1);
        EXPECT_EQ(az.Fasi(), QStringLiteral("T2 0"));
    }
}

// The journal printed final up to June on pages 1 to n; the final print of the rest of the year died from
// n + 1 after its sheets came out; its recovery after the third line of the rest, which keeps the dead
// print's first sheet n + 1, died in turn from n + 2 after its sheets came out. The next recovery through the
// window told the third line again leaves out nothing of the recovery that died, but it leaves out the dead
// print's first lines, on sheet n + 1: without page numbers, whose notice would have the firm take out every
// sheet from n + 1 on, it is refused, naming n + 1, with nothing written, the window left open and the dead
// print left to recover. With page numbers it proposes the dead recovery's n + 2 and prints from the fourth
// line. Without page numbers and told the previous period's last line it prints the whole rest again and
// names not valid the sheets from n + 1 on; the counter stays. The same when the chain was kept by an earlier
// build, without the line its first print started after: read as the period's start, it refuses alike, also
// once that chain's recovery at the window's proposal has died in turn, passing that start on.
TEST_P(GiornaleDueTerminali, RecuperoSenzaNumeriDopoUnRecuperoMortoCheTenevaIlPrimoFoglio)
{
    enum class Esito { Rifiutato, DallaSuaPagina, Tutto };
    const struct {
        const char *nome;
        qint32 oltre; // the last line printed well, after the previous period's last
        bool numeri;
        Esito esito;
        bool senzaInizio;   // the chain kept as an earlier build kept it
        bool ripresoEMorto; // then recovered at the window's proposal, killed after its sheets came out
    } casi[] = {
        {"senza numeri, la riga del recupero morto", 3, false, Esito::Rifiutato, false, false},
        {"con i numeri, la riga del recupero morto", 3, true, Esito::DallaSuaPagina, false, false},
        {"senza numeri, l'ultima riga del periodo precedente", 0, false, Esito::Tutto, false, false},
        {"catena senza inizio, senza numeri, la riga del recupero morto", 3, false, Esito::Rifiutato, true,
         false},
        {"catena senza inizio, con i numeri, la riga del recupero morto", 3, true, Esito::DallaSuaPagina,
         true, false},
        {"catena senza inizio, senza numeri, l'ultima riga del periodo precedente", 0, false, Esito::Tutto,
         true, false},
        {"catena senza inizio ripresa e morta, senza numeri, la riga del primo recupero morto", 3, false,
         Esito::Rifiutato, true, true},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        AziendaGiornale az(GetParam());
        const auto [ultima, precedente] =
            RecuperoMortoCheTenevaIlPrimoFoglio(az, c.senzaInizio, c.ripresoEMorto);
        ASSERT_GE(ultima, 1);
        ASSERT_EQ(az.Fasi(), QStringLiteral("T2 2"));
        ASSERT_EQ(Pagine(az), ultima);
        const QString scritto = az.Stati() + az.Contatori();
        const QString finestra = az.cartella.filePath(QStringLiteral("finestra.txt"));

        PilotaModali pilota;
        QPointer<FrmStaGioBol> f;
        QPointer<frmStaGioBolAltriDati> rec =
            RecuperoDallaRiga(az, pilota, f, precedente + c.oltre, c.numeri);
        ASSERT_FALSE(rec.isNull());
        // Nothing of the recovery that died is left out: its own first page, and the sheet it kept stays.
        EXPECT_EQ(rec->Txt(50)->text(), QString::number(ultima + 2));
        EXPECT_EQ(rec->findChild<QLabel *>(QStringLiteral("LabFogliTenuti"))->text(),
                  c.oltre == 3 ? NotaTenutiDalRecupero(ultima + 1, precedente + 3, ultima + 2) : QString());
        az.messaggi.clear();
        Premi(rec, QStringLiteral("ComProsegui"));
        if (c.esito == Esito::Rifiutato) {
            QCoreApplication::processEvents();
            ASSERT_FALSE(rec.isNull()) << "the recovery window closed on a refusal";
            EXPECT_TRUE(rec->isVisible());
            EXPECT_EQ(
                az.messaggi,
                QStringList{
                    QStringLiteral("Giornale Bollato: La stampa definitiva interrotta non è stata ripresa: il"
                                   " recupero senza numeri di pagina non può tenere le prime righe della"
                                   " stampa interrotta: i fogli che quella stampa ha numerato sulle pagine"
                                   " del giornale dell'anno 2023, dalla pagina %1 in poi, andrebbero tolti"
                                   " dal libro, ma il primo contiene righe che il recupero non ristampa.\r\n"
                                   "Spuntare \"Stampa numero pagina\", o indicare come ultima riga stampata"
                                   " bene l'ultima riga stampata nel periodo precedente per ristampare"
                                   " tutto.")
                        .arg(ultima + 1)});
            ASSERT_NO_FATAL_FAILURE(NulloELasciato(az, f, rec, scritto, finestra));
            continue;
        }
        EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
        EXPECT_EQ(az.errori, QStringList());
        const bool tutto = c.esito == Esito::Tutto;
        EXPECT_EQ(az.messaggi.filter(QStringLiteral("non sono validi")),
                  tutto ? QStringList{FogliNonValidi(ultima + 1)} : QStringList());
        EXPECT_EQ(PrimaPaginaNelFile(finestra, AziendaGiornale::Anno), tutto ? 0 : ultima + 2);
        EXPECT_EQ(PrimaRigaStampata(finestra), precedente + c.oltre + 1);
        if (tutto) {
            EXPECT_EQ(Pagine(az), ultima);
        } else {
            EXPECT_GE(Pagine(az), ultima + 2);
        }
        EXPECT_EQ(az.Fasi(), QStringLiteral("T2 0"));
    }
}

namespace
{

// The year's journal counters once the rest of the year after June came out whole from one final print, on
// a company of its own: what a recovery of that print must leave.
GioBolla::Esercizio RestoIntero(AziendaGiornale::Motore motore)
{
    static QHash<int, GioBolla::Esercizio> letti;
    if (!letti.contains(int(motore))) {
        AziendaGiornale az(motore);
        AltroTerminale(az, QStringLiteral("2023-06-30"));
        AltroTerminale(az, QStringLiteral("2023-12-31"));
        GioBolla::Esercizio es;
        EXPECT_TRUE(GioBolla::LeggiEsercizio(Contesto(az), AziendaGiornale::Anno, es, nullptr));
        letti.insert(int(motore), es);
    }
    return letti.value(int(motore));
}

// The year's last line and progressives, of the company or as read (es), to compare them to the
// ten-thousandth.
QString ContatoriDelLibro(const GioBolla::Esercizio &es)
{
    return QStringLiteral("%1 %2 %3")
        .arg(es.ultRiga)
        .arg(UtilComuni::Formatta(Variant(es.progrDare), QStringLiteral("0.0000")),
             UtilComuni::Formatta(Variant(es.progrAvere), QStringLiteral("0.0000")));
}
QString ContatoriDelLibro(AziendaGiornale &az)
{
    GioBolla::Esercizio es;
    EXPECT_TRUE(GioBolla::LeggiEsercizio(Contesto(az), AziendaGiornale::Anno, es, nullptr));
    return ContatoriDelLibro(es);
}

// The progressive debit and credit the first "Riporto" of a print's file carries; empty when it has none.
QStringList PrimoRiporto(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression riporto(QStringLiteral("Riporto +([-\\d.,]+) +([-\\d.,]+)"));
    const QRegularExpressionMatch m = riporto.match(QString::fromLatin1(f.readAll()));
    return m.hasMatch() ? QStringList{m.captured(1), m.captured(2)} : QStringList();
}

QString Importo(Valuta v)
{
    return UtilComuni::Formatta(Variant(v), UtilComuni::MascheraNumero(2));
}

} // namespace

// The journal printed final up to June on pages 1 to n; the final print of the rest of the year died from
// n + 1 after its sheets came out; its recovery after the third line of the rest, which keeps the dead
// print's first sheet n + 1, died in turn from n + 2 after its sheets came out. The next recovery window
// proposes where that recovery restarted: the third line, the progressives at it, page n + 2, and says that
// the sheet n + 1 it kept stays. As proposed it prints from the fourth line on n + 2 and ends with the year's
// counters of the rest printed whole. With page numbers, the previous period's last line (everything again)
// or the second line typed would print again lines of sheet n + 1 on other pages: refused, naming n + 1, the
// third line and n + 2, with nothing written, the window left open and the cursor on the line. The same when
// the chain was kept by an earlier build, without the line its first print started after.
TEST_P(GiornaleDueTerminali, RecuperoConINumeriNonRistampaIlFoglioTenutoDalRecuperoMorto)
{
    const struct {
        const char *nome;
        std::optional<qint32> oltre; // the last line printed well typed, after the previous period's last
        bool senzaInizio;            // the chain kept as an earlier build kept it
    } casi[] = {
        {"proposta lasciata", std::nullopt, false},
        {"l'ultima riga del periodo precedente", 0, false},
        {"una riga prima di quella del recupero morto", 2, false},
        {"catena senza inizio, proposta lasciata", std::nullopt, true},
        {"catena senza inizio, l'ultima riga del periodo precedente", 0, true},
    };
    const GioBolla::Esercizio intero = RestoIntero(GetParam());
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        AziendaGiornale az(GetParam());
        const auto [ultima, precedente] = RecuperoMortoCheTenevaIlPrimoFoglio(az, c.senzaInizio);
        ASSERT_GE(ultima, 1);
        ASSERT_EQ(az.Fasi(), QStringLiteral("T2 2"));
        const QString scritto = az.Stati() + az.Contatori();
        const QString finestra = az.cartella.filePath(QStringLiteral("finestra.txt"));

        PilotaModali pilota;
        QPointer<FrmStaGioBol> f = Apri(az, pilota, QStringLiteral("T1"));
        ASSERT_TRUE(Attendi([&] { return !f->Recupero().isNull(); }));
        QPointer<frmStaGioBolAltriDati> rec = f->Recupero();
        EXPECT_TRUE(Casella(rec, QStringLiteral("CheStaNumPag"))->isChecked());
        EXPECT_EQ(rec->Txt(10)->text(), QString::number(precedente + 3));
        EXPECT_EQ(rec->Txt(20)->text(), QString::number(precedente));
        const QString dare = rec->Txt(30)->text();
        const QString avere = rec->Txt(40)->text();
        EXPECT_EQ(rec->Txt(50)->text(), QString::number(ultima + 2));
        EXPECT_EQ(rec->findChild<QLabel *>(QStringLiteral("LabFogliTenuti"))->text(),
                  NotaTenutiDalRecupero(ultima + 1, precedente + 3, ultima + 2));
        if (!c.oltre && !c.senzaInizio) {
            EXPECT_EQ(FotografaEControlla(rec, QStringLiteral("frmStaGioBolAltriDati-fogli-del-recupero")),
                      QStringList());
        }
        if (c.oltre) {
            Scrivi(rec->Txt(10), QString::number(precedente + *c.oltre));
            QTest::keyClick(rec->Txt(10), Qt::Key_Tab);
            az.messaggi.clear();
            Premi(rec, QStringLiteral("ComProsegui"));
            QCoreApplication::processEvents();
            ASSERT_FALSE(rec.isNull()) << "the recovery window closed on a refusal";
            EXPECT_TRUE(rec->isVisible());
            EXPECT_EQ(az.messaggi,
                      QStringList{TenutiDalRecuperoRifiutato(ultima + 1, precedente + 3, ultima + 2)});
            EXPECT_EQ(rec->focusWidget(), rec->Txt(10));
            ASSERT_NO_FATAL_FAILURE(NulloELasciato(az, f, rec, scritto, finestra));
            continue;
        }
        Premi(rec, QStringLiteral("ComProsegui"));
        EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
        EXPECT_EQ(az.errori, QStringList());
        EXPECT_EQ(PrimaPaginaNelFile(finestra, AziendaGiornale::Anno), ultima + 2);
        EXPECT_EQ(PrimaRigaStampata(finestra), precedente + 4);
        EXPECT_EQ(PrimoRiporto(finestra), (QStringList{dare, avere}));
        EXPECT_EQ(ContatoriDelLibro(az), ContatoriDelLibro(intero));
        EXPECT_EQ(az.Fasi(), QStringLiteral("T2 0"));
    }
}

// The journal printed final up to June; the final print of the rest of the year died after its sheets came
// out. Its recovery through the window is told the third line of the rest as the last printed well, every
// other field left: the window fills the progressives at that line, June's and the three lines', which the
// recovery's first sheet carries as its "Riporto", and the year's counters end as those of the rest printed
// whole. Progressives typed over them (June's, which the window showed before the line was typed) are
// refused under the lock, naming both and the line, as is a previous period's last line other than the
// year's, with nothing written and the window left open. After a recovery of the print that died in turn
// after the fifth line, from the page after the dead print's first, which it kept: the third line typed
// would print again lines of that sheet, and is refused, naming it and the fifth line, with nothing written;
// from the fifth typed the progressives follow the line, and the recovery prints from the sixth.
TEST_P(GiornaleDueTerminali, RecuperoDopoUnaRigaPortaIProgressiviDelleSueRighe)
{
    enum class Rifiuto { Nessuno, Progressivi, PeriodoPrecedente, FoglioTenuto };
    const struct {
        const char *nome;
        Rifiuto rifiuto;
        bool recuperoMorto;
    } casi[] = {
        {"riga dentro, ogni altro campo lasciato", Rifiuto::Nessuno, false},
        {"riga dentro, progressivi di giugno digitati", Rifiuto::Progressivi, false},
        {"riga dentro, altra riga del periodo precedente digitata", Rifiuto::PeriodoPrecedente, false},
        {"recupero morto dopo la quinta riga, riga prima della sua", Rifiuto::FoglioTenuto, true},
    };
    const GioBolla::Esercizio intero = RestoIntero(GetParam());
    ASSERT_GT(intero.ultRiga, 0);
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        AziendaGiornale az(GetParam());
        const auto [ultima, precedente] = RestoDellAnnoMorto(az);
        ASSERT_GE(ultima, 1);
        GioBolla::Esercizio giugno;
        ASSERT_TRUE(GioBolla::LeggiEsercizio(Contesto(az), AziendaGiornale::Anno, giugno, nullptr));
        if (c.recuperoMorto) {
            ASSERT_NO_FATAL_FAILURE(
                Uccisa(az, {QStringLiteral("T3"), QStringLiteral("stampato"), QStringLiteral("muori"),
                            QStringLiteral("recupero"), QString::number(ultima + 2),
                            QString::number(precedente + 5)}));
        }
        ASSERT_EQ(az.Fasi(), QStringLiteral("T2 2"));
        const QString scritto = az.Stati() + az.Contatori();
        const QString finestra = az.cartella.filePath(QStringLiteral("finestra.txt"));

        PilotaModali pilota;
        QPointer<FrmStaGioBol> f;
        QPointer<frmStaGioBolAltriDati> rec = RecuperoDallaRiga(az, pilota, f, precedente + 3, true);
        ASSERT_FALSE(rec.isNull());
        QString dare = rec->Txt(30)->text();
        QString avere = rec->Txt(40)->text();
        EXPECT_NE(dare, Importo(giugno.progrDare));
        EXPECT_NE(avere, Importo(giugno.progrAvere));
        qint32 buona = precedente + 3;
        if (c.rifiuto == Rifiuto::FoglioTenuto) {
            Premi(rec, QStringLiteral("ComProsegui"));
            QCoreApplication::processEvents();
            ASSERT_FALSE(rec.isNull()) << "the recovery window closed on a refusal";
            EXPECT_TRUE(rec->isVisible());
            EXPECT_EQ(az.messaggi.value(az.messaggi.size() - 1),
                      TenutiDalRecuperoRifiutato(ultima + 1, precedente + 5, ultima + 2));
            EXPECT_EQ(rec->focusWidget(), rec->Txt(10));
            EXPECT_EQ(az.Stati() + az.Contatori(), scritto);
            EXPECT_EQ(az.Fasi(), QStringLiteral("T2 2"));
            EXPECT_FALSE(QFile::exists(finestra));
            buona = precedente + 5;
            Scrivi(rec->Txt(10), QString::number(buona));
            QTest::keyClick(rec->Txt(10), Qt::Key_Tab);
            EXPECT_NE(rec->Txt(30)->text(), dare);
            dare = rec->Txt(30)->text();
            avere = rec->Txt(40)->text();
        } else if (c.rifiuto != Rifiuto::Nessuno) {
            QString motivo;
            if (c.rifiuto == Rifiuto::Progressivi) {
                rec->Txt(30)->setText(Importo(giugno.progrDare));
                rec->Txt(40)->setText(Importo(giugno.progrAvere));
                motivo =
                    QStringLiteral("i progressivi indicati, DARE %1 e AVERE %2, non sono quelli del giornale"
                                   " alla riga %3, DARE %4 e AVERE %5: i totali che il giornale riporta"
                                   " devono essere quelli delle sue righe.\r\nIndicare DARE %4 e AVERE %5.")
                        .arg(Importo(giugno.progrDare), Importo(giugno.progrAvere),
                             QString::number(precedente + 3), dare, avere);
            } else {
                rec->Txt(20)->setText(QString::number(precedente - 1));
                motivo =
                    QStringLiteral("l'ultima riga stampata nel periodo precedente indicata, %1, non è"
                                   " l'ultima riga stampata del giornale dell'anno 2023, la %2: la stampa"
                                   " interrotta ne continua la numerazione e i progressivi.\r\nIndicare la"
                                   " %2.")
                        .arg(precedente - 1)
                        .arg(precedente);
            }
            Premi(rec, QStringLiteral("ComProsegui"));
            QCoreApplication::processEvents();
            ASSERT_FALSE(rec.isNull()) << "the recovery window closed on a refusal";
            EXPECT_TRUE(rec->isVisible());
            EXPECT_EQ(
                az.messaggi.value(az.messaggi.size() - 1),
                QStringLiteral("Giornale Bollato: La stampa definitiva interrotta non è stata ripresa: ") +
                    motivo);
            EXPECT_EQ(az.Stati() + az.Contatori(), scritto);
            EXPECT_EQ(az.Fasi(), QStringLiteral("T2 2"));
            EXPECT_FALSE(QFile::exists(finestra));
            rec->Txt(20)->setText(QString::number(precedente));
            rec->Txt(30)->setText(dare);
            rec->Txt(40)->setText(avere);
        }
        Premi(rec, QStringLiteral("ComProsegui"));
        EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
        EXPECT_EQ(az.errori, QStringList());
        EXPECT_EQ(PrimaRigaStampata(finestra), buona + 1);
        EXPECT_EQ(PrimoRiporto(finestra), (QStringList{dare, avere}));
        GioBolla::Esercizio es;
        ASSERT_TRUE(GioBolla::LeggiEsercizio(Contesto(az), AziendaGiornale::Anno, es, nullptr));
        EXPECT_EQ(es.ultRiga, intero.ultRiga);
        EXPECT_EQ(Importo(es.progrDare), Importo(intero.progrDare));
        EXPECT_EQ(Importo(es.progrAvere), Importo(intero.progrAvere));
        EXPECT_EQ(az.Fasi(), QStringLiteral("T2 0"));
    }
}

// The year's journal printed final whole, then reprinted through the window's "Ristampa (Recupero)" of July
// to December after June's last line. Told that every line came out well up to the year's last, the window
// fills the year's progressives, and progressives typed over them are refused, naming both: no line's
// figure is on the sheet to start from but the book's. Told a line before the year's last, the reprint
// carries the progressives typed, as nothing is kept at that line to check them by.
TEST_P(GiornaleDueTerminali, RistampaDaUnaRigaPortaIProgressiviDelLibro)
{
    AziendaGiornale az(GetParam());
    AltroTerminale(az, QStringLiteral("2023-06-30"));
    GioBolla::Esercizio giugno;
    ASSERT_TRUE(GioBolla::LeggiEsercizio(Contesto(az), AziendaGiornale::Anno, giugno, nullptr));
    AltroTerminale(az, QStringLiteral("2023-12-31"));
    GioBolla::Esercizio anno;
    ASSERT_TRUE(GioBolla::LeggiEsercizio(Contesto(az), AziendaGiornale::Anno, anno, nullptr));
    const QString scritto = az.Stati() + az.Contatori();
    const struct {
        const char *nome;
        qint32 riga;
        bool rifiutata;
    } casi[] = {
        {"ultima riga dell'anno, progressivi di giugno digitati", anno.ultRiga, true},
        {"riga prima dell'ultima, progressivi di giugno digitati", giugno.ultRiga + 3, false},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        az.messaggi.clear();
        PilotaModali pilota;
        QPointer<FrmStaGioBol> f = Apri(az, pilota, QStringLiteral("T1"));
        const QPointer<QTimer> controllo = f->findChild<QTimer *>(QStringLiteral("TimSel"));
        EXPECT_TRUE(Attendi([&] { return !controllo->isActive(); }));
        Richiesta(f, QStringLiteral("01/07/2023"), QStringLiteral("31/12/2023"), 2);
        Casella(f, QStringLiteral("CheStaNumPag"))->setChecked(false);
        Scrivi(f->Txt(70), QString::number(giugno.ultRiga));
        QTest::keyClick(f->Txt(70), Qt::Key_Tab);
        Scrivi(f->Txt(60), QString::number(c.riga));
        QTest::keyClick(f->Txt(60), Qt::Key_Tab);
        if (c.rifiutata) {
            EXPECT_EQ(f->Txt(80)->text(), Importo(anno.progrDare));
            EXPECT_EQ(f->Txt(90)->text(), Importo(anno.progrAvere));
        }
        f->Txt(80)->setText(Importo(giugno.progrDare));
        f->Txt(90)->setText(Importo(giugno.progrAvere));
        Premi(f, QStringLiteral("ComStampa"));
        EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
        EXPECT_EQ(az.errori, QStringList());
        if (c.rifiutata) {
            EXPECT_EQ(
                az.messaggi.value(az.messaggi.size() - 1),
                QStringLiteral("Giornale Bollato: Ristampa non eseguita: i progressivi indicati, DARE %1 e"
                               " AVERE %2, non sono quelli del giornale alla riga %3, DARE %4 e AVERE %5:"
                               " i totali che il giornale riporta devono essere quelli delle sue righe."
                               "\r\nIndicare DARE %4 e AVERE %5.")
                    .arg(Importo(giugno.progrDare), Importo(giugno.progrAvere), QString::number(anno.ultRiga),
                         Importo(anno.progrDare), Importo(anno.progrAvere)));
            EXPECT_TRUE(Stampato(f).isEmpty());
        } else {
            EXPECT_EQ(PrimoRiporto(f->ogOpzSta->osFisFileName),
                      (QStringList{Importo(giugno.progrDare), Importo(giugno.progrAvere)}));
        }
        EXPECT_EQ(az.Stati() + az.Contatori(), scritto);
        delete f;
    }
}

namespace
{

// The first registration of January with two lines raised by 0,004 on both, as an import or a conversion may
// leave amounts kept to the ten-thousandth: still balanced.
void FrazioneDiCentesimo(AziendaGiornale &az)
{
    const QString numero = az.Valore(QStringLiteral(
        "SELECT MIN(t.NumReg) AS v FROM MovPnTes t WHERE t.Anno = 2023 AND t.DataReg <= '2023-01-31' AND"
        " (SELECT COUNT(*) FROM MovPnDett d WHERE d.Anno = t.Anno AND d.NumReg = t.NumReg) = 2"));
    ASSERT_FALSE(numero.isEmpty());
    az.Esegui(
        QStringLiteral("UPDATE MovPnDett SET Importo = Importo + 0.004 WHERE Anno = 2023 AND NumReg = ?"),
        {Variant(numero.toInt())});
}

// The year's journal counters of that company once printed whole, by June and the rest, on a company of its
// own.
GioBolla::Esercizio InteroConFrazione(AziendaGiornale::Motore motore)
{
    AziendaGiornale az(motore);
    FrazioneDiCentesimo(az);
    AltroTerminale(az, QStringLiteral("2023-06-30"));
    AltroTerminale(az, QStringLiteral("2023-12-31"));
    GioBolla::Esercizio es;
    EXPECT_TRUE(GioBolla::LeggiEsercizio(Contesto(az), AziendaGiornale::Anno, es, nullptr));
    return es;
}

// The journal window's "Ristampa (Recupero)" of the range, without page numbers, the previous period's last
// line and the last line printed well typed as its user types them, each box left.
void RistampaDallaRiga(FrmStaGioBol *f, const QString &da, const QString &a, qint32 precedente, qint32 riga)
{
    Richiesta(f, da, a, 2);
    Casella(f, QStringLiteral("CheStaNumPag"))->setChecked(false);
    Scrivi(f->Txt(70), QString::number(precedente));
    QTest::keyClick(f->Txt(70), Qt::Key_Tab);
    Scrivi(f->Txt(60), QString::number(riga));
    QTest::keyClick(f->Txt(60), Qt::Key_Tab);
}

} // namespace

// The journal of a company whose January registration carries 0,004 more on both its lines, printed final
// up to June (104.409,164 on each side); the final print of the rest of the year died after its sheets came
// out. The recovery window fills the progressives at the cents it shows: left as filled, at the third line of
// the rest or at June's last, the recovery ends with the year's counters of the whole print to the
// ten-thousandth, 0,004 above those of the company without it on each side. A cent typed over the figure
// filled is refused under the lock, naming the figures as the window shows them, with nothing written and
// the window left open. Once the year is whole, the window's reprint of July to December at the year's last
// line, with the figures it fills, prints and writes nothing.
TEST_P(GiornaleDueTerminali, FrazioniDiCentesimoRiportateEsatte)
{
    const struct {
        const char *nome;
        qint32 oltre; // the last line printed well, after the previous period's last
        bool centesimo;
    } casi[] = {
        {"riga dentro, campi lasciati", 3, false},
        {"ultima riga del periodo precedente, campi lasciati", 0, false},
        {"ultima riga del periodo precedente, un centesimo in più", 0, true},
    };
    const GioBolla::Esercizio intero = InteroConFrazione(GetParam());
    const GioBolla::Esercizio senza = RestoIntero(GetParam());
    ASSERT_GT(intero.ultRiga, 0);
    EXPECT_EQ(intero.ultRiga, senza.ultRiga);
    // Both sides carry the 0,004 whole: the journal's sums round nothing.
    EXPECT_EQ(intero.progrDare, senza.progrDare + Valuta::daGrezzo(40));
    EXPECT_EQ(intero.progrAvere, senza.progrAvere + Valuta::daGrezzo(40));
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        AziendaGiornale az(GetParam());
        ASSERT_NO_FATAL_FAILURE(FrazioneDiCentesimo(az));
        const auto [ultima, precedente] = RestoDellAnnoMorto(az);
        ASSERT_GE(ultima, 1);
        ASSERT_EQ(az.Fasi(), QStringLiteral("T2 2"));
        GioBolla::Esercizio giugno;
        ASSERT_TRUE(GioBolla::LeggiEsercizio(Contesto(az), AziendaGiornale::Anno, giugno, nullptr));
        ASSERT_NE(UtilComuni::Arrotonda(giugno.progrDare, 'A', 1, -2), giugno.progrDare)
            << "no fraction of a cent in June";
        const QString scritto = az.Stati() + az.Contatori();
        const QString finestra = az.cartella.filePath(QStringLiteral("finestra.txt"));

        PilotaModali pilota;
        QPointer<FrmStaGioBol> f;
        QPointer<frmStaGioBolAltriDati> rec = RecuperoDallaRiga(az, pilota, f, precedente + c.oltre, true);
        ASSERT_FALSE(rec.isNull());
        const QString dare = rec->Txt(30)->text();
        const QString avere = rec->Txt(40)->text();
        if (c.oltre == 0) {
            EXPECT_EQ(dare, Importo(giugno.progrDare));
            EXPECT_EQ(avere, Importo(giugno.progrAvere));
        }
        if (c.centesimo) {
            const QString sopra = Importo(giugno.progrDare + Valuta::daGrezzo(100));
            rec->Txt(30)->setText(sopra);
            Premi(rec, QStringLiteral("ComProsegui"));
            QCoreApplication::processEvents();
            ASSERT_FALSE(rec.isNull()) << "the recovery window closed on a refusal";
            EXPECT_TRUE(rec->isVisible());
            EXPECT_EQ(
                az.messaggi.value(az.messaggi.size() - 1),
                QStringLiteral("Giornale Bollato: La stampa definitiva interrotta non è stata ripresa: i"
                               " progressivi indicati, DARE %1 e AVERE %2, non sono quelli del giornale"
                               " alla riga %3, DARE %4 e AVERE %2: i totali che il giornale riporta"
                               " devono essere quelli delle sue righe.\r\nIndicare DARE %4 e AVERE %2.")
                    .arg(sopra, avere, QString::number(precedente), dare));
            EXPECT_EQ(az.Stati() + az.Contatori(), scritto);
            EXPECT_EQ(az.Fasi(), QStringLiteral("T2 2"));
            EXPECT_FALSE(QFile::exists(finestra));
            rec->Txt(30)->setText(dare);
        }
        Premi(rec, QStringLiteral("ComProsegui"));
        EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
        EXPECT_EQ(az.errori, QStringList());
        EXPECT_EQ(PrimaRigaStampata(finestra), precedente + c.oltre + 1);
        EXPECT_EQ(PrimoRiporto(finestra), (QStringList{dare, avere}));
        GioBolla::Esercizio es;
        ASSERT_TRUE(GioBolla::LeggiEsercizio(Contesto(az), AziendaGiornale::Anno, es, nullptr));
        EXPECT_EQ(es.ultRiga, intero.ultRiga);
        EXPECT_EQ(es.progrDare, intero.progrDare);
        EXPECT_EQ(es.progrAvere, intero.progrAvere);
        EXPECT_EQ(az.Fasi(), QStringLiteral("T2 0"));
        if (c.oltre != 0 || c.centesimo)
            continue;

        // The reprint of the rest at the year's last line, with what the window fills.
        az.messaggi.clear();
        const QString stampato = az.Stati() + az.Contatori();
        f = Apri(az, pilota, QStringLiteral("T1"));
        const QPointer<QTimer> controllo = f->findChild<QTimer *>(QStringLiteral("TimSel"));
        EXPECT_TRUE(Attendi([&] { return !controllo->isActive(); }));
        RistampaDallaRiga(f, QStringLiteral("01/07/2023"), QStringLiteral("31/12/2023"), precedente,
                          es.ultRiga);
        EXPECT_EQ(f->Txt(80)->text(), Importo(es.progrDare));
        EXPECT_EQ(f->Txt(90)->text(), Importo(es.progrAvere));
        Premi(f, QStringLiteral("ComStampa"));
        EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
        EXPECT_EQ(az.errori, QStringList());
        EXPECT_EQ(az.messaggi, QStringList());
        EXPECT_FALSE(Stampato(f).isEmpty());
        EXPECT_EQ(az.Stati() + az.Contatori(), stampato);
        delete f;
    }
}

// The journal printed final by quarters up to June, or whole. A reprint through the window whose previous
// period's last line is typed too high would number its lines past the year's stored last line and move the
// year's counters: April to June after 86 for March's 76, January to June after 100 for 0, July to December
// after 200 for June's 158 with the year's last line and the figures the window fills. Each is refused before
// it prints, naming the stored last line, the lines it takes and the highest previous line that fits, with
// the counters as they were, nothing printed and the window open. July to December after June's last, its
// last line the year's, prints and writes nothing.
TEST_P(GiornaleDueTerminali, RistampaOltreLUltimaRigaRifiutata)
{
    enum class Periodo { SecondoTrimestre, Semestre, Resto };
    const struct {
        const char *nome;
        bool anno;       // the year printed whole, else by quarters to June
        Periodo periodo; // the range reprinted
        qint32 scarto;   // added to the true previous period's last line
        qint32 buona;    // the last line printed well after the previous typed; 0: the year's last line
    } casi[] = {
        {"aprile-giugno dopo 86 per 76, riga 100", false, Periodo::SecondoTrimestre, 10, 14},
        {"gennaio-giugno dopo 100 per 0, riga 120", false, Periodo::Semestre, 100, 20},
        {"luglio-dicembre dopo 200 per 158, ultima riga dell'anno", true, Periodo::Resto, 42, 0},
        {"luglio-dicembre dopo 158, ultima riga dell'anno", true, Periodo::Resto, 0, 0},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        AziendaGiornale az(GetParam());
        GioBolla::Esercizio primo, giugno;
        AltroTerminale(az, QStringLiteral("2023-03-31"));
        ASSERT_TRUE(GioBolla::LeggiEsercizio(Contesto(az), AziendaGiornale::Anno, primo, nullptr));
        AltroTerminale(az, QStringLiteral("2023-06-30"));
        ASSERT_TRUE(GioBolla::LeggiEsercizio(Contesto(az), AziendaGiornale::Anno, giugno, nullptr));
        if (c.anno)
            AltroTerminale(az, QStringLiteral("2023-12-31"));
        GioBolla::Esercizio es;
        ASSERT_TRUE(GioBolla::LeggiEsercizio(Contesto(az), AziendaGiornale::Anno, es, nullptr));
        const qint32 vera = c.periodo == Periodo::SecondoTrimestre ? primo.ultRiga
                            : c.periodo == Periodo::Resto          ? giugno.ultRiga
                                                                   : 0;
        const qint32 fine = c.periodo == Periodo::Resto ? es.ultRiga : giugno.ultRiga;
        const qint32 precedente = vera + c.scarto;
        const QString scritto = az.Stati() + az.Contatori();

        az.messaggi.clear();
        PilotaModali pilota;
        QPointer<FrmStaGioBol> f = Apri(az, pilota, QStringLiteral("T1"));
        const QPointer<QTimer> controllo = f->findChild<QTimer *>(QStringLiteral("TimSel"));
        EXPECT_TRUE(Attendi([&] { return !controllo->isActive(); }));
        RistampaDallaRiga(f,
                          c.periodo == Periodo::Resto              ? QStringLiteral("01/07/2023")
                          : c.periodo == Periodo::SecondoTrimestre ? QStringLiteral("01/04/2023")
                                                                   : QStringLiteral("01/01/2023"),
                          c.periodo == Periodo::Resto ? QStringLiteral("31/12/2023")
                                                      : QStringLiteral("30/06/2023"),
                          precedente, c.buona == 0 ? es.ultRiga : precedente + c.buona);
        if (c.buona == 0) {
            EXPECT_EQ(f->Txt(80)->text(), Importo(es.progrDare));
            EXPECT_EQ(f->Txt(90)->text(), Importo(es.progrAvere));
        } else {
            f->Txt(80)->setText(QStringLiteral("0"));
            f->Txt(90)->setText(QStringLiteral("0"));
        }
        Premi(f, QStringLiteral("ComStampa"));
        EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
        EXPECT_EQ(az.errori, QStringList());
        EXPECT_EQ(az.Stati() + az.Contatori(), scritto);
        if (c.scarto == 0) {
            EXPECT_EQ(az.messaggi, QStringList());
            EXPECT_FALSE(Stampato(f).isEmpty());
        } else {
            EXPECT_EQ(az.messaggi,
                      QStringList{QStringLiteral("Giornale Bollato: Ristampa non eseguita: ") +
                                  RistampaOltreLUltimaRiga(precedente, fine - vera, es.ultRiga)});
            EXPECT_TRUE(Stampato(f).isEmpty());
            EXPECT_TRUE(f->isVisible());
        }
        delete f;
    }
}

namespace
{

// The journal of the first quarter as one final print by T2 leaves it, on a company of its own: the entries'
// states and the year's counters.
QString PrimoTrimestreIntero(AziendaGiornale::Motore motore)
{
    static QHash<int, QString> letti;
    if (!letti.contains(int(motore))) {
        AziendaGiornale az(motore);
        AltroTerminale(az, QStringLiteral("2023-03-31"));
        letti.insert(int(motore), az.Stati() + az.Contatori());
    }
    return letti.value(int(motore));
}

// The box typed as its user types it, then left.
QString Lasciato(QLineEdit *campo, const QString &testo)
{
    Scrivi(campo, testo);
    QTest::keyClick(campo, Qt::Key_Tab);
    return campo->text();
}

} // namespace

// The year's first final print of the journal, January to March: killed on another terminal after its sheets
// came out, or stopped on this terminal's preview ("Esci" while it prints). The recovery window fills line 0
// and the progressives at the start of the year, a zero shown as one (the company's masks loaded as the
// program loads them), and a zero typed stays one once the box is left. Recovered as filled, it prints every
// line again, from line 1 on page 1, and ends with the journal of the quarter printed whole. The reprint of
// the quarter from line 0, its progressives typed as 0, prints its lines from 1 on page 1 and writes nothing.
TEST_P(GiornaleDueTerminali, PrimaStampaDellAnnoRecuperataComeProposta)
{
    const struct {
        const char *nome;
        bool anteprima; // stopped on the preview by T1, else killed on T2
    } casi[] = {{"uccisa dopo i fogli", false}, {"fermata sull'anteprima", true}};
    const QString intero = PrimoTrimestreIntero(GetParam());
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        AziendaGiornale az(GetParam());
        const QString contatori = az.Contatori();
        const QString terminale = c.anteprima ? QStringLiteral("T1") : QStringLiteral("T2");
        PilotaModali pilota;
        if (c.anteprima) {
            QPointer<FrmStaGioBol> f = Apri(az, pilota, QStringLiteral("T1"), 132, OpzSta::Video);
            const QPointer<QTimer> controllo = f->findChild<QTimer *>(QStringLiteral("TimSel"));
            EXPECT_TRUE(Attendi([&] { return !controllo->isActive(); }));
            // The user leaves the preview while the print waits on its first page, then once it stopped.
            QTimer utente;
            bool fermata = false;
            QObject::connect(&utente, &QTimer::timeout, [&] {
                QPointer<FrmVStampa> v = FrmVStampa::IstanzaEsistente();
                if (v && v->isVisible() && v->InAttesa() && StampaBase::oiStaAtt() == 1) {
                    fermata = true;
                    utente.stop();
                    v->ComEsci_Click();
                }
            });
            utente.start(20);
            OsservaAnteprima anteprima;
            Richiesta(f, QStringLiteral("01/01/2023"), QStringLiteral("31/03/2023"), 1);
            Premi(f, QStringLiteral("ComStampa"));
            EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0 && StampaBase::oiStaAtt() == 0; }));
            EXPECT_TRUE(fermata);
            EXPECT_EQ(az.messaggi, QStringList{QStringLiteral("Giornale Bollato: ") +
                                               GioBolla::MsgStampaDaRiprendere(true)});
            delete f;
        } else {
            ASSERT_NO_FATAL_FAILURE(Uccisa(az, {QStringLiteral("T2"), QStringLiteral("stampato"),
                                                QStringLiteral("muori"), QStringLiteral("2023-03-31")}));
        }
        ASSERT_EQ(az.Fasi(), terminale + QStringLiteral(" 2"));
        ASSERT_EQ(az.Contatori(), contatori);
        az.messaggi.clear();

        QPointer<FrmStaGioBol> f = Apri(az, pilota, QStringLiteral("T1"));
        ASSERT_TRUE(Attendi([&] { return !f->Recupero().isNull(); }));
        QPointer<frmStaGioBolAltriDati> rec = f->Recupero();
        EXPECT_EQ(rec->Txt(10)->text(), QStringLiteral("0"));
        EXPECT_EQ(rec->Txt(20)->text(), QStringLiteral("0"));
        EXPECT_EQ(rec->Txt(30)->text(), QStringLiteral("0,00"));
        EXPECT_EQ(rec->Txt(40)->text(), QStringLiteral("0,00"));
        EXPECT_EQ(rec->Txt(50)->text(), QStringLiteral("1"));
        EXPECT_TRUE(Casella(rec, QStringLiteral("CheStaNumPag"))->isChecked());
        EXPECT_EQ(Lasciato(rec->Txt(30), QStringLiteral("0")), QStringLiteral("0,00"));
        EXPECT_EQ(Lasciato(rec->Txt(40), QStringLiteral("0,00")), QStringLiteral("0,00"));
        Premi(rec, QStringLiteral("ComProsegui"));
        EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
        EXPECT_EQ(az.errori, QStringList());
        EXPECT_EQ(az.messaggi, QStringList());
        const QString finestra = az.cartella.filePath(QStringLiteral("finestra.txt"));
        EXPECT_EQ(PrimaRigaStampata(finestra), 1);
        EXPECT_EQ(PrimaPaginaNelFile(finestra, AziendaGiornale::Anno), 1);
        EXPECT_EQ(az.Stati() + az.Contatori(), intero);
        EXPECT_EQ(az.Fasi(), terminale + QStringLiteral(" 0"));
        if (c.anteprima)
            continue;

        // The quarter reprinted from its first sheet, every box typed.
        QFile::remove(finestra);
        f = Apri(az, pilota, QStringLiteral("T1"));
        const QPointer<QTimer> controllo = f->findChild<QTimer *>(QStringLiteral("TimSel"));
        EXPECT_TRUE(Attendi([&] { return !controllo->isActive(); }));
        Richiesta(f, QStringLiteral("01/01/2023"), QStringLiteral("31/03/2023"), 2);
        EXPECT_EQ(Lasciato(f->Txt(70), QStringLiteral("0")), QStringLiteral("0"));
        EXPECT_EQ(Lasciato(f->Txt(60), QStringLiteral("0")), QStringLiteral("0"));
        EXPECT_EQ(Lasciato(f->Txt(80), QStringLiteral("0")), QStringLiteral("0,00"));
        EXPECT_EQ(Lasciato(f->Txt(90), QStringLiteral("0")), QStringLiteral("0,00"));
        Lasciato(f->Txt(100), QStringLiteral("1"));
        Premi(f, QStringLiteral("ComStampa"));
        EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
        EXPECT_EQ(az.errori, QStringList());
        EXPECT_EQ(az.messaggi, QStringList());
        EXPECT_EQ(PrimaRigaStampata(finestra), 1);
        EXPECT_EQ(PrimaPaginaNelFile(finestra, AziendaGiornale::Anno), 1);
        EXPECT_EQ(az.Stati() + az.Contatori(), intero);
        delete f;
    }
}

INSTANTIATE_TEST_SUITE_P(Backend, GiornaleDueTerminali,
                         ::testing::Values(AziendaGiornale::Motore::SQLite,
                                           AziendaGiornale::Motore::PostgreSQL),
                         NomeDelMotore());

// Another terminal printed the journal final up to June on pages 1 to n; its final print of July to
// September, typed from page 10, died after its pages came out, before its counters. Its recovery through
// the window, typed from page 12 (the firm keeps the dead print's pages 10 and 11 in its book, as the gap
// notice allows), went to a printer that refused the job: it is left to be recovered again. The next
// recovery proposes page 12, the first page of the recovery that did not complete, and refuses the dead
// print's 10 and 11, naming it, with nothing written; from it, it prints the quarter.
TEST(FinestraGiornale, RecuperoRifiutatoDallaStampanteRipresoDallaSuaPrimaPagina)
{
    if (!AttesaCups::Attivo())
        GTEST_SKIP()
            << "the private CUPS scheduler is not running (scripts/test starts it): SF_CUPS_SERVER unset";
    AziendaGiornale az;
    AltroTerminale(az, QStringLiteral("2023-06-30"));
    const qint32 semestre = Pagine(az);
    ASSERT_GE(semestre, 1);
    ASSERT_LT(semestre + 1, 10);
    ASSERT_NO_FATAL_FAILURE(
        Uccisa(az, {QStringLiteral("T2"), QStringLiteral("stampato"), QStringLiteral("muori"),
                    QStringLiteral("2023-09-30"), QStringLiteral("10")}));
    ASSERT_EQ(az.Fasi(), QStringLiteral("T2 2"));

    PilotaModali pilota;
    EXPECT_EQ(RecuperaDallaPagina(az, pilota, false, {}, {}, QStringLiteral("12"),
                                  [](OpzSta &opzioni) {
                                      opzioni.obFisStampante = true;
                                      opzioni.osFisFileName = QStringLiteral("rifiuta");
                                  }),
              QStringLiteral("10"));
    const QString detto = (az.messaggi + az.errori).join(u'\n');
    EXPECT_TRUE(detto.contains(QStringLiteral("potrà essere ripresa con il recupero")))
        << detto.toStdString();
    ASSERT_EQ(az.Fasi(), QStringLiteral("T2 2"));
    ASSERT_EQ(Pagine(az), semestre);

    az.errori.clear();
    const QString scritto = az.Stati() + az.Contatori();
    const QString finestra = az.cartella.filePath(QStringLiteral("finestra.txt"));
    const auto rifiutata = [&](const QString &p) {
        EXPECT_EQ(az.messaggi.value(az.messaggi.size() - 1), PrimaDellaInterrotta(p.toInt(), 12));
        EXPECT_EQ(az.Stati() + az.Contatori(), scritto);
        EXPECT_EQ(az.Fasi(), QStringLiteral("T2 2"));
        EXPECT_FALSE(QFile::exists(finestra));
    };
    EXPECT_EQ(RecuperaDallaPagina(az, pilota, false, {QStringLiteral("10"), QStringLiteral("11")}, rifiutata),
              QStringLiteral("12"));
    EXPECT_EQ(az.errori, QStringList());
    EXPECT_EQ(PrimaPaginaNelFile(finestra, AziendaGiornale::Anno), 12);
    EXPECT_GE(Pagine(az), 12);
    EXPECT_EQ(az.Fasi(), QStringLiteral("T2 0"));
}

// The menu counts this print running twice on this computer: the second window refuses to open.
TEST(FinestraGiornale, SecondaIstanzaSulloStessoComputerRifiutata)
{
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    MenuServerThread menu;
    const QString istanza = QStringLiteral("giornale-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    QString errore;
    ASSERT_TRUE(menu.avvia(istanza, &errore)) << errore.toStdString();
    MenuClient primo, secondo;
    ASSERT_TRUE(primo.Connetti(istanza, QStringLiteral("STAMPEFISC"), QStringLiteral("GIOBOL")));
    ggMenuClient = &primo;
    AziendaGiornale az;
    {
        // Alone on this computer, the window opens.
        PilotaModali pilota;
        QPointer<FrmStaGioBol> f = Apri(az, pilota);
        EXPECT_EQ(f->oiLoadOk(), 1);
        EXPECT_EQ(f->Sel().giIstanzeGio, 1);
        delete f;
    }
    ASSERT_TRUE(secondo.Connetti(istanza, QStringLiteral("STAMPEFISC"), QStringLiteral("GIOBOL")));
    auto *f = new FrmStaGioBol(Contesto(az));
    f->osSuffissoChiave = QStringLiteral("~1");
    f->setOsKeySec(QStringLiteral("GIOBOL"));
    PilotaModali pilota;
    pilota.Premi(QStringLiteral("Ok"));
    gbNoRitorno = false;
    f->Form_Load();
    EXPECT_EQ(f->oiLoadOk(), -1);
    EXPECT_TRUE(gbNoRitorno);
    EXPECT_EQ(
        pilota.Testi().value(0),
        QStringLiteral("Questa stampa è già in esecuzione su questo computer: impossibile rilanciarla"));
    EXPECT_EQ(pilota.Titoli().value(0), Titolo);
    delete f;
    gbNoRitorno = false;
    ggMenuClient = nullptr;
    secondo.Disconnetti();
    primo.Disconnetti();
}

namespace
{

// A request for 2 January 2023, a day without entries.
void GiornoSenzaMovimenti(AziendaGiornale &az, FrmStaGioBol *f, int tipo)
{
    Richiesta(f, QStringLiteral("02/01/2023"), QStringLiteral("02/01/2023"), tipo);
    ASSERT_EQ(
        az.Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE DataReg >= ? AND DataReg < ?"),
                 {Variant(QDate(2023, 1, 2)), Variant(QDate(2023, 1, 3))}),
        0);
}

const QString NienteGiornale =
    QStringLiteral("Stampa Libro Giornale: Non ci sono dati nell'intervallo richiesto");

// A request of that day to the destination given: "Non ci sono dati nell'intervallo richiesto"
// alone and nothing out; the entries and the year's counters stay as they were, and a final print
// leaves no phase to recover.
void NienteDaStampare(AziendaGiornale &az, const DestinazioneStampa &d)
{
    SCOPED_TRACE(d.nome);
    const QString libri = az.Stati() + az.Contatori();
    PilotaModali pilota;
    QPointer<FrmStaGioBol> f = Apri(az, pilota);
    GiornoSenzaMovimenti(az, f, d.definitiva ? 1 : 0);
    // The final print leaves 1 January unprinted before it: the user confirms.
    if (d.definitiva)
        pilota.Premi(QStringLiteral("Ok"));
    az.messaggi.clear();
    const NienteInUscita uscita(*f->ogOpzSta, d, az.cartella.filePath(QStringLiteral("giornale.txt")));
    Premi(f, QString::fromLatin1(d.pulsante));
    uscita.Verifica();
    EXPECT_EQ(az.messaggi, QStringList{NienteGiornale});
    EXPECT_EQ(az.errori, QStringList());
    EXPECT_EQ(pilota.InAttesa(), 0);
    EXPECT_EQ(az.Stati() + az.Contatori(), libri);
    EXPECT_EQ(az.Fasi(), QStringLiteral("T1 0"));
    delete f;
}

} // namespace

// A period with nothing to print, whatever the destination: no preview opens, no file is written.
TEST(FinestraGiornale, NienteDaStampareNonApreLAnteprimaNeScriveFile)
{
    AziendaGiornale az;
    for (const DestinazioneStampa &d : DestinazioniStampa::SenzaStampante())
        NienteDaStampare(az, d);
}

// The same on the printers of the private CUPS scheduler, graphic and raw: no job reaches either
// queue.
TEST(FinestraGiornale, NienteDaStampareNonMandaNullaAllaStampante)
{
    if (!AttesaCups::Attivo())
        GTEST_SKIP()
            << "the private CUPS scheduler is not running (scripts/test starts it): SF_CUPS_SERVER unset";
    AziendaGiornale az;
    for (const DestinazioneStampa &d : DestinazioniStampa::Stampanti())
        NienteDaStampare(az, d);
}
