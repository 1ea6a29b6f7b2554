#include "Attendi.h"
#include "Attesa.h"
#include "AttesaCups.h"
#include "AziendaRegIva.h"
#include "BloccoLibro.h"
#include "Colori.h"
#include "Data.h"
#include "Forms.h"
#include "FrmStaRegIva.h"
#include "FrmVStampa.h"
#include "Geometria.h"
#include "Globali.h"
#include "GlobaliStampa.h"
#include "IServiziStampanti.h"
#include "NienteInUscita.h"
#include "OpzSta.h"
#include "PaginaGiaStampata.h"
#include "PagineLibro.h"
#include "PilotaModali.h"
#include "PrimaPaginaNelFile.h"
#include "RecuperoDallaFinestra.h"
#include "RecuperoRegIva.h"
#include "RegIva.h"
#include "Scrivi.h"
#include "StampaLibro.h"
#include "StampaQt.h"
#include "SuDueMotori.h"
#include "UtilComuni.h"
#include "frmStaRegIvaAltDat.h"
#include "frmStaRegIvaRecupero.h"
#include "mainStLumbraChiusura.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace
{

// The register window over the company, printing to fixed-length text, opened as the frame
// opens it; the start warning is answered, and as many more messages as given.
// Loading its print options, the window says so when there is no printer at all (M3).
void RispondiSenzaStampanti(PilotaModali &pilota)
{
    if (GlobaliStampa::Servizi().NomeStampanteCorrente().isEmpty())
        pilota.Premi(QStringLiteral("Ok"));
}

QPointer<FrmStaRegIva> Apri(AziendaRegIva &az, PilotaModali &pilota,
                            const QString &terminale = QStringLiteral("T1"), int altriMessaggi = 0)
{
    auto *f = new FrmStaRegIva(az.Contesto());
    f->osNomeTerminale = terminale;
    f->osSuffissoChiave = QStringLiteral("~1");
    f->setOsKeySec(QStringLiteral("RegIva"));
    RispondiSenzaStampanti(pilota);
    for (int i = 0; i <= altriMessaggi; ++i)
        pilota.Premi(QStringLiteral("Ok"));
    f->Form_Load();
    EXPECT_EQ(f->oiLoadOk(), 1);
    f->ogOpzSta->oiStaVid = OpzSta::TestoFisso;
    f->ogOpzSta->osFisFileName = az.cartella.filePath(QStringLiteral("finestra.txt"));
    f->ogOpzSta->oiFisColonne = 132;
    f->ogOpzSta->oiFisRighe = 66;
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

// Runs a request from the button given: each book's window is answered with "&Stampa" as it comes.
void StampaTutti(FrmStaRegIva *f, const QString &pulsante = QStringLiteral("ComStampa"))
{
    Premi(f, pulsante);
    while (f->AltDat()) {
        QPointer<frmStaRegIvaAltDat> altDat = f->AltDat();
        Premi(altDat, QStringLiteral("ComStampa"));
        Attendi([&] { return f->AltDat() != altDat; });
    }
}

void Intervallo(FrmStaRegIva *f)
{
    f->Txt(10)->setText(QStringLiteral("01/01/2024"));
    f->Txt(20)->setText(QStringLiteral("31/12/2024"));
    f->Txt(30)->setText(QStringLiteral("2024"));
    f->Txt(50)->setText(QStringLiteral("2"));
    f->Txt(60)->setText(QStringLiteral("2"));
}

// The books after an uninterrupted final print of the sales book "V".
QString LibriAttesi(MotoreAzienda motore = MotoreAzienda::SQLite)
{
    static QHash<int, QString> libri;
    if (!libri.contains(int(motore))) {
        AziendaRegIva az(motore);
        SelRegIva sel = az.Selezioni(QStringLiteral("T1"), QStringLiteral("V"), QStringLiteral("V"));
        EXPECT_EQ(RegIva::StampaLibro(az.Contesto(), sel, az.Lancio(sel), QStringLiteral("V")), 0);
        libri.insert(int(motore), az.Stati() + QStringLiteral("\n") + az.Contatori());
    }
    return libri.value(int(motore));
}

void Definitiva(FrmStaRegIva *f, const QString &prefisso)
{
    Intervallo(f);
    f->findChild<QRadioButton *>(QStringLiteral("OptTipoStampa(1)"))->click();
    f->Txt(40)->setText(prefisso);
}

} // namespace

TEST(FinestraRegIva, PrestampaDiTuttiIRegistriVendite)
{
    AziendaRegIva az;
    PilotaModali pilota;
    QPointer<FrmStaRegIva> f = Apri(az, pilota);
    Intervallo(f);
    const QString prima = az.Stati() + az.Contatori();
    StampaTutti(f);
    QStringList prefissi;
    for (const LibroRegIva &l : f->Libri())
        prefissi << l.prefisso;
    // The ordinary sales books, the integrations' one included; the margin-scheme book is not
    // among them.
    EXPECT_EQ(prefissi.join(u','), QStringLiteral("V,V2,VI"));
    EXPECT_EQ(f->oiInDett, -1);
    EXPECT_EQ(az.Stati() + az.Contatori(), prima);
    EXPECT_EQ(az.Fasi(), QStringLiteral("T1 0"));
    QFile stampa(f->ogOpzSta->osFisFileName);
    ASSERT_TRUE(stampa.open(QIODevice::ReadOnly));
    EXPECT_TRUE(stampa.readAll().contains("Prestampa"));
    delete f;
}

TEST(FinestraRegIva, StampaDefinitivaDiUnRegistro)
{
    AziendaRegIva az;
    PilotaModali pilota;
    QPointer<FrmStaRegIva> f = Apri(az, pilota);
    Intervallo(f);
    f->findChild<QRadioButton *>(QStringLiteral("OptTipoStampa(1)"))->click();
    f->Txt(40)->setText(QStringLiteral("v"));
    StampaTutti(f);
    EXPECT_EQ(az.errori, QStringList());
    EXPECT_EQ(az.Stati() + QStringLiteral("\n") + az.Contatori(), LibriAttesi());
    EXPECT_EQ(az.Fasi(), QStringLiteral("T1 0"));
    // The selections come back as a preliminary print.
    EXPECT_TRUE(f->findChild<QRadioButton *>(QStringLiteral("OptTipoStampa(0)"))->isChecked());
    delete f;
}

TEST(FinestraRegIva, RegistroSaltatoNonScriveFasi)
{
    AziendaRegIva az;
    PilotaModali pilota;
    QPointer<FrmStaRegIva> f = Apri(az, pilota);
    Intervallo(f);
    f->findChild<QRadioButton *>(QStringLiteral("OptTipoStampa(1)"))->click();
    const QString prima = az.Stati() + az.Contatori();
    Premi(f, QStringLiteral("ComStampa"));
    while (f->AltDat())
        Premi(f->AltDat(), QStringLiteral("ComPassa"));
    EXPECT_EQ(az.Stati() + az.Contatori(), prima);
    EXPECT_EQ(az.Fasi(), QStringLiteral("T1 0"));
    delete f;
}

TEST(FinestraRegIva, StampaDefinitivaInterrottaRestaInFaseDueEIlRecuperoLaCompleta)
{
    AziendaRegIva az;
    {
        PilotaModali pilota;
        QPointer<FrmStaRegIva> f = Apri(az, pilota, QStringLiteral("T2"));
        Intervallo(f);
        f->findChild<QRadioButton *>(QStringLiteral("OptTipoStampa(1)"))->click();
        f->Txt(40)->setText(QStringLiteral("V"));
        f->ogLancio = [] { return EsitoStampa::Interrotta; };
        StampaTutti(f);
        EXPECT_EQ(az.Fasi(), QStringLiteral("T2 2"));
        // The user hears that the print was stopped and what the recovery will do.
        EXPECT_TRUE(az.messaggi.join(u'\n').contains(QStringLiteral(
            "La stampa definitiva del registro \"V\" è stata interrotta: nessun movimento è stato"
            " dichiarato stampato e i contatori del registro non sono stati aggiornati.\r\n"
            "Alla prossima apertura della finestra la stampa potrà essere ripresa con il"
            " recupero, che stamperà di nuovo i movimenti di questa stampa e solo alla sua"
            " fine aggiornerà i contatori e li dichiarerà stampati.")))
            << az.messaggi.join(u'\n').toStdString();
        EXPECT_EQ(f->oiInDett, -1);
        // A new print does not delete the phase row: it leads to the recovery.
        pilota.Premi(QStringLiteral("Ok"));
        Premi(f, QStringLiteral("ComStampa"));
        EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
        ASSERT_TRUE(f->Recupero());
        EXPECT_EQ(az.Fasi(), QStringLiteral("T2 2"));
        Premi(f->Recupero(), QStringLiteral("ComEsci"));
        EXPECT_TRUE(Attendi([&] { return f.isNull(); }));
        EXPECT_EQ(az.Fasi(), QStringLiteral("T2 2"));
    }
    // The next opening, on another terminal, offers the recovery of T2's book.
    PilotaModali pilota;
    QPointer<FrmStaRegIva> f = Apri(az, pilota, QStringLiteral("T1"));
    ASSERT_TRUE(Attendi([&] { return !f->Recupero().isNull(); }));
    QPointer<frmStaRegIvaRecupero> rec = f->Recupero();
    EXPECT_EQ(rec->findChild<QLabel *>(QStringLiteral("Lab1"))->text(),
              QStringLiteral("L'ultima stampa del bollato eseguita dal terminale T2"));
    EXPECT_EQ(rec->Txt(10)->text(), QStringLiteral("V"));
    EXPECT_FALSE(rec->Txt(10)->isEnabled());
    rec->Txt(50)->setText(QStringLiteral("1"));
    Premi(rec, QStringLiteral("ComProsegui"));
    EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
    EXPECT_EQ(az.Stati() + QStringLiteral("\n") + az.Contatori(), LibriAttesi());
    EXPECT_EQ(az.Fasi(), QStringLiteral("T2 0"));
}

// ---- a process killed during a final print ---------------------------------------------------

namespace
{

struct Morte {
    const char *passo;
    int fase;
};

const Morte Morti[] = {{"marcati", 1}, {"stampato", 2}, {"contatori", 2}, {"fase3", 3}, {"dichiarati", 3}};

// A final print of the book by T1 whose program died at the step given (its child exits 3).
void Interrotta(AziendaRegIva &az, const char *passo)
{
    QProcess figlio;
    figlio.start(QStringLiteral(SF_FIGLIO_REGIVA), {az.file, QLatin1String(passo)});
    ASSERT_TRUE(figlio.waitForFinished(kAttesaMassimaMs));
    ASSERT_EQ(figlio.exitCode(), 3) << figlio.readAllStandardError().toStdString();
}

} // namespace

TEST(FinestraRegIva, ProcessoUccisoDuranteLaStampaDefinitivaSiRecuperaSenzaPerditeNeDoppioni)
{
    for (const Morte &m : Morti) {
        SCOPED_TRACE(m.passo);
        AziendaRegIva az;
        ASSERT_NO_FATAL_FAILURE(Interrotta(az, m.passo));
        EXPECT_EQ(az.Fasi(), QStringLiteral("T1 %1").arg(m.fase));

        PilotaModali pilota;
        QPointer<FrmStaRegIva> f = Apri(az, pilota, QStringLiteral("T1"));
        ASSERT_TRUE(Attendi([&] { return !f->Recupero().isNull(); }));
        QPointer<frmStaRegIvaRecupero> rec = f->Recupero();
        rec->Txt(50)->setText(QStringLiteral("1"));
        Premi(rec, QStringLiteral("ComProsegui"));
        EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
        EXPECT_EQ(az.Stati() + QStringLiteral("\n") + az.Contatori(), LibriAttesi());
        EXPECT_EQ(az.Fasi(), QStringLiteral("T1 0"));
    }
}

// The end asked while a recovery printed to the screen shows its last page in the preview: by the
// program's end, which unloads the windows from the last, the recovery window first, or by the
// recovery window's or the register window's own close. The book is written once the user leaves
// the preview, so the end is refused with the one refusal, said once, and the preview, the recovery
// window and the register window stay as they were. The user then leaves the preview: the print
// completes, the book is written, and the recovery window, an object until then, closes with the
// register window.
TEST(FinestraRegIva, RecuperoAVideoScaricatoDallaFineDelProgramma)
{
    enum class Chi { Programma, Recupero, Registro };
    const struct {
        const char *nome;
        Chi chi;
    } casi[] = {{"fine del programma", Chi::Programma},
                {"chiusura del recupero", Chi::Recupero},
                {"chiusura del registro", Chi::Registro}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        const Chi chi = c.chi;
        AziendaRegIva az;
        ASSERT_NO_FATAL_FAILURE(Interrotta(az, "stampato"));
        EXPECT_EQ(az.Fasi(), QStringLiteral("T1 2"));

        PilotaModali pilota;
        QPointer<FrmStaRegIva> f = Apri(az, pilota, QStringLiteral("T1"));
        ASSERT_TRUE(Attendi([&] { return !f->Recupero().isNull(); }));
        QPointer<frmStaRegIvaRecupero> rec = f->Recupero();
        f->ogOpzSta->oiStaVid = OpzSta::Video;
        rec->Txt(50)->setText(QStringLiteral("1"));
        bool inRecupero = false;
        bool distruttaNelRecupero = false;
        QObject::connect(rec, &QObject::destroyed, [&] { distruttaNelRecupero = inRecupero; });
        bool rifiutata = false;
        QStringList detto;
        bool anteprimaAperta = false;
        bool recuperoAperto = false;
        bool registroAperto = false;
        QString fasi;
        QTimer attesa;
        QObject::connect(&attesa, &QTimer::timeout, [&] {
            QPointer<FrmVStampa> v = FrmVStampa::IstanzaEsistente();
            if (!v || !v->isVisible())
                return;
            // The user pages through to the end of the print, then the end is asked.
            if (StampaLibro::oiStaAtt() == 1) {
                if (auto *avanti = v->findChild<QAbstractButton *>(QStringLiteral("imaMuovi(3)"));
                    avanti && avanti->isEnabled())
                    avanti->click();
                return;
            }
            attesa.stop();
            const qsizetype prima = pilota.Testi().size();
            pilota.Premi(QStringLiteral("Ok"));
            if (chi == Chi::Programma)
                rifiutata = !mainStLumbra::ChiudiForms(QString());
            else if (chi == Chi::Recupero)
                rifiutata = rec && !rec->close();
            else
                rifiutata = f && !f->close();
            QCoreApplication::processEvents();
            detto = pilota.Testi().mid(prima);
            anteprimaAperta = v && v->isVisible();
            recuperoAperto = rec && Forms::Caricata(rec) && rec->isVisible();
            registroAperto = f && Forms::Caricata(f) && f->isVisible();
            fasi = az.Fasi();
            // The end refused, the user leaves the preview.
            if (v && v->isVisible())
                Premi(v, QStringLiteral("ComEsci"));
        });
        attesa.start(50);
        inRecupero = true;
        Premi(rec, QStringLiteral("ComProsegui"));
        inRecupero = false;
        EXPECT_TRUE(rifiutata);
        EXPECT_EQ(detto,
                  QStringList{QStringLiteral("Stampa ancora attiva, non è possibbile uscire dal programma")});
        EXPECT_TRUE(anteprimaAperta);
        EXPECT_TRUE(recuperoAperto);
        EXPECT_TRUE(registroAperto);
        EXPECT_EQ(fasi, QStringLiteral("T1 2"));
        EXPECT_FALSE(distruttaNelRecupero);
        EXPECT_EQ(az.errori, QStringList());
        // Both windows gone before the reference print, which would refuse the register's late
        // close.
        EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
        // The entries as an uninterrupted final print leaves them; the pages aside (the preview's
        // page holds other lines than the fixed-length text's).
        const QString stati = az.Stati();
        EXPECT_TRUE(LibriAttesi().startsWith(stati + u'\n')) << stati.toStdString() << "\n--\n"
                                                             << LibriAttesi().toStdString();
        EXPECT_EQ(az.Fasi(), QStringLiteral("T1 0"));
    }
}

// A recovery refused for too few fixed-length columns prints nothing, but the sheets of the print it
// resumes are out: it leaves that print as it was (its phase, its marking, its counters), says that it can
// be recovered, and the next opening offers the recovery again, which with the columns the book needs
// leaves the books as an uninterrupted print does.
TEST(FinestraRegIva, RecuperoPiuStrettoDellaRigaLasciaLaStampaInterrotta)
{
    AziendaRegIva az;
    ASSERT_NO_FATAL_FAILURE(Interrotta(az, "stampato"));
    ASSERT_EQ(az.Fasi(), QStringLiteral("T1 2"));
    const QString interrotta = az.Stati() + QStringLiteral("\n") + az.Contatori();
    {
        PilotaModali pilota;
        QPointer<FrmStaRegIva> f = Apri(az, pilota, QStringLiteral("T1"));
        ASSERT_TRUE(Attendi([&] { return !f->Recupero().isNull(); }));
        f->ogOpzSta->oiFisColonne = 80;
        QPointer<frmStaRegIvaRecupero> rec = f->Recupero();
        rec->Txt(50)->setText(QStringLiteral("1"));
        Premi(rec, QStringLiteral("ComProsegui"));
        EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
    }
    const QString messaggi = az.messaggi.join(u'\n');
    EXPECT_TRUE(messaggi.contains(QStringLiteral("richiedono 118 colonne, ne sono impostate 80")))
        << messaggi.toStdString();
    EXPECT_TRUE(messaggi.contains(QStringLiteral("potrà essere ripresa con il recupero")))
        << messaggi.toStdString();
    EXPECT_EQ(az.errori, QStringList());
    EXPECT_EQ(az.Stati() + QStringLiteral("\n") + az.Contatori(), interrotta);
    EXPECT_EQ(az.Fasi(), QStringLiteral("T1 2"));

    PilotaModali pilota;
    QPointer<FrmStaRegIva> f = Apri(az, pilota, QStringLiteral("T1"));
    ASSERT_TRUE(Attendi([&] { return !f->Recupero().isNull(); }));
    QPointer<frmStaRegIvaRecupero> rec = f->Recupero();
    rec->Txt(50)->setText(QStringLiteral("1"));
    Premi(rec, QStringLiteral("ComProsegui"));
    EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
    EXPECT_EQ(az.errori, QStringList());
    EXPECT_EQ(az.Stati() + QStringLiteral("\n") + az.Contatori(), LibriAttesi());
    EXPECT_EQ(az.Fasi(), QStringLiteral("T1 0"));
}

// A recovery killed at each step of its road: the final print it resumes (left at phase 1, nothing
// marked) is found again at the phase the recovery reached, and the next opening recovers it to
// the books of an uninterrupted print.
TEST(FinestraRegIva, RecuperoUccisoAOgniPassoSiRiprendeAllaProssimaApertura)
{
    const Morte morti[] = {{"marcati", 1},   {"fase2", 2}, {"stampato", 2},
                           {"contatori", 2}, {"fase3", 3}, {"dichiarati", 3}};
    for (const Morte &m : morti) {
        SCOPED_TRACE(m.passo);
        AziendaRegIva az;
        QProcess stampa;
        stampa.start(QStringLiteral(SF_FIGLIO_REGIVA), {az.file, QStringLiteral("fase1")});
        ASSERT_TRUE(stampa.waitForFinished(kAttesaMassimaMs));
        ASSERT_EQ(stampa.exitCode(), 3) << stampa.readAllStandardError().toStdString();
        ASSERT_EQ(az.Fasi(), QStringLiteral("T1 1"));

        QProcess recupero;
        recupero.start(QStringLiteral(SF_FIGLIO_REGIVA),
                       {az.file, QLatin1String(m.passo), QStringLiteral("muori"), QStringLiteral("T2"),
                        QStringLiteral("recupero")});
        ASSERT_TRUE(recupero.waitForFinished(kAttesaMassimaMs));
        EXPECT_EQ(recupero.exitCode(), 3) << recupero.readAllStandardOutput().toStdString()
                                          << recupero.readAllStandardError().toStdString();
        EXPECT_EQ(az.Fasi(), QStringLiteral("T1 %1").arg(m.fase));

        PilotaModali pilota;
        QPointer<FrmStaRegIva> f = Apri(az, pilota, QStringLiteral("T1"));
        ASSERT_TRUE(Attendi([&] { return !f->Recupero().isNull(); }));
        QPointer<frmStaRegIvaRecupero> rec = f->Recupero();
        if (m.fase < 3) {
            EXPECT_EQ(rec->Txt(10)->text(), QStringLiteral("V"));
        }
        rec->Txt(50)->setText(QStringLiteral("1"));
        Premi(rec, QStringLiteral("ComProsegui"));
        EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
        EXPECT_EQ(az.errori, QStringList());
        EXPECT_EQ(az.Stati() + QStringLiteral("\n") + az.Contatori(), LibriAttesi());
        EXPECT_EQ(az.Fasi(), QStringLiteral("T1 0"));
    }
}

// The destination button opens the print services' destination dialog on the window's options.
TEST(FinestraRegIva, DestinazioneApreLaSceltaDellaStampa)
{
    AziendaRegIva az;
    PilotaModali pilota;
    QPointer<FrmStaRegIva> f = Apri(az, pilota);
    QString aperta;
    pilota.Premi(QStringLiteral("ComChiudi"), [&](QWidget *w) { aperta = w->objectName(); });
    Premi(f, QStringLiteral("comSceStam"));
    EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    EXPECT_EQ(aperta, QStringLiteral("FrmSceltaStam"));
    EXPECT_TRUE(pilota.Errori().isEmpty());
    delete f;
}

// A page range typed in the destination dialog and the dialog closed at once: by "&Chiudi"'s
// shortcut straight after typing, by Enter then the shortcut, by the mouse, by the window's own
// close button. However it closes, the range is checked as the boxes show it: a first page beyond
// the last is refused with "Selezione Pagina Da maggiore di Pagina A" and the dialog stays; put
// right, the dialog closes and the window's options hold the pages typed.
TEST(FinestraRegIva, PagineDigitateEChiusuraSubitoControllate)
{
    enum class Via { AltC, InvioPoiAltC, Mouse, ChiusuraFinestra };
    const struct {
        int destinazione; // 0: the printer frame's boxes txt(10), txt(20); 1: the preview's txt(30), txt(40)
        Via via;
    } casi[] = {
        {0, Via::AltC}, {1, Via::AltC}, {0, Via::InvioPoiAltC}, {0, Via::Mouse}, {0, Via::ChiusuraFinestra},
    };
    AziendaRegIva az;
    PilotaModali apertura;
    QPointer<FrmStaRegIva> f = Apri(az, apertura);
    for (const auto &c : casi) {
        SCOPED_TRACE("destinazione " + std::to_string(c.destinazione) + " via " + std::to_string(int(c.via)));
        QLineEdit *a = nullptr;
        bool rimasta = false;
        PilotaModali pilota;
        pilota.Premi(QString(), [&](QWidget *d) {
            d->findChild<QRadioButton *>(QStringLiteral("OptStampaSu(%1)").arg(c.destinazione))->click();
            const int primo = c.destinazione == 0 ? 10 : 30;
            QLineEdit *da = d->findChild<QLineEdit *>(QStringLiteral("txt(%1)").arg(primo));
            a = d->findChild<QLineEdit *>(QStringLiteral("txt(%1)").arg(primo + 10));
            // Whatever range the dialog shows, the user empties it first.
            for (QLineEdit *campo : {da, a}) {
                Scrivi(campo, "");
                QTest::keyClick(campo, Qt::Key_Tab);
            }
            Scrivi(da, "5");
            QTest::keyClick(da, Qt::Key_Tab);
            Scrivi(a, "2");
            // From the dialog's own events, so the driver is free to answer the notice.
            QTimer::singleShot(0, d, [d, a, via = c.via] {
                switch (via) {
                case Via::AltC:
                    QTest::keyClick(d->focusWidget(), Qt::Key_C, Qt::AltModifier);
                    break;
                case Via::InvioPoiAltC:
                    QTest::keyClick(a, Qt::Key_Return);
                    EXPECT_NE(d->focusWidget(), a);
                    QTest::keyClick(d->focusWidget(), Qt::Key_C, Qt::AltModifier);
                    break;
                case Via::Mouse:
                    QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("ComChiudi")),
                                      Qt::LeftButton);
                    break;
                case Via::ChiusuraFinestra:
                    d->windowHandle()->close();
                    break;
                }
            });
        });
        pilota.Premi(QStringLiteral("OK"));
        pilota.Premi(QStringLiteral("ComChiudi"), [&](QWidget *) {
            rimasta = true;
            EXPECT_EQ(f->ogOpzSta->LeggiValore(QStringLiteral("PaginaDa")).toInteger(), 5);
            EXPECT_EQ(f->ogOpzSta->LeggiValore(QStringLiteral("PaginaA")).toInteger(), 2);
            Scrivi(a, "9");
            QTest::keyClick(a, Qt::Key_Tab);
        });
        Premi(f, QStringLiteral("comSceStam"));
        EXPECT_EQ(pilota.InAttesa(), 0);
        EXPECT_EQ(pilota.Testi().value(1), QStringLiteral("Selezione Pagina Da maggiore di Pagina A"));
        EXPECT_TRUE(rimasta) << "the dialog closed on a reversed range";
        EXPECT_TRUE(pilota.Errori().isEmpty());
        EXPECT_EQ(f->ogOpzSta->LeggiValore(QStringLiteral("PaginaDa")).toInteger(), 5);
        EXPECT_EQ(f->ogOpzSta->LeggiValore(QStringLiteral("PaginaA")).toInteger(), 9);
    }
    delete f;
}

// ---- two terminals on one book ---------------------------------------------------------------

namespace
{

// Another terminal in a process of its own making the final print of the sales book "V"; it
// stops at the named step holding what it holds, until it is told to go on or killed.
class AltroTerminale
{
public:
    // opzioni: figlio_regiva's ("al=2024-03-31", "libro=V2", "pagine=V").
    AltroTerminale(const AziendaRegIva &az, const char *passo, const QString &terminale,
                   const QStringList &opzioni = {})
    {
        m_p.start(QStringLiteral(SF_FIGLIO_REGIVA),
                  QStringList{az.file, QLatin1String(passo), QStringLiteral("attendi"), terminale} + opzioni);
    }
    ~AltroTerminale()
    {
        if (m_p.state() != QProcess::NotRunning) {
            m_p.kill();
            m_p.waitForFinished(kAttesaMassimaMs);
        }
    }

    // True once it stands at its step.
    bool Fermo()
    {
        QElapsedTimer t;
        t.start();
        while (!m_uscita.contains("fermo ") && t.elapsed() < kAttesaMassimaMs &&
               m_p.state() != QProcess::NotRunning) {
            m_p.waitForReadyRead(200);
            m_uscita += m_p.readAllStandardOutput();
        }
        return m_uscita.contains("fermo ");
    }
    // Lets it go on to the end; what it wrote.
    QString Fine()
    {
        m_p.write("\n");
        m_p.closeWriteChannel();
        EXPECT_TRUE(m_p.waitForFinished(kAttesaMassimaMs));
        m_uscita += m_p.readAllStandardOutput();
        EXPECT_EQ(m_p.exitCode(), 0) << m_p.readAllStandardError().toStdString();
        return QString::fromUtf8(m_uscita);
    }
    void Uccidi()
    {
        m_p.kill(); // SIGKILL: nothing of the process runs any more
        EXPECT_TRUE(m_p.waitForFinished(kAttesaMassimaMs));
    }

private:
    QProcess m_p;
    QByteArray m_uscita;
};

class DueTerminali : public SuMotore<MotoreAzienda>
{
protected:
    void PreparaCaso() override { az = std::make_unique<AziendaRegIva>(GetParam()); }

    BloccoLibro::Stato LibroV()
    {
        return BloccoLibro::Sonda(az->db, az->conn, BloccoLibro::ChiaveLibroIva(2024, "V", "V"));
    }

    // Waits until the system has let the sales book go (a server once it has dropped a killed
    // terminal's session): true once it is free.
    bool LibroLasciato(const QString &prefisso = QStringLiteral("V"),
                       const QString &tipo = QStringLiteral("V"))
    {
        const auto libro = [&] {
            return BloccoLibro::Sonda(az->db, az->conn, BloccoLibro::ChiaveLibroIva(2024, tipo, prefisso));
        };
        QElapsedTimer t;
        t.start();
        while (libro() != BloccoLibro::Stato::Libero && t.elapsed() < kAttesaMassimaMs)
            QThread::msleep(100);
        return libro() == BloccoLibro::Stato::Libero;
    }

    std::unique_ptr<AziendaRegIva> az;
};

const QString InCorsoSuT1 =
    QStringLiteral("La stampa definitiva del registro \"V\" è in corso sul terminale \"T1\".");

} // namespace

// Two terminals final-print one book at once: one run comes out, the marks and the counters move
// once, and the second terminal is told the book is being printed and writes nothing.
TEST_P(DueTerminali, UnaSolaStampaDefinitivaDelLibro)
{
    AltroTerminale t1(*az, "fase2", QStringLiteral("T1"));
    ASSERT_TRUE(t1.Fermo());
    EXPECT_EQ(LibroV(), BloccoLibro::Stato::Occupato);

    AltroTerminale t2(*az, "nessuno", QStringLiteral("T2"));
    const QString uscita2 = t2.Fine();
    EXPECT_TRUE(uscita2.contains(QStringLiteral("messaggio Registri IVA: ") + InCorsoSuT1))
        << uscita2.toStdString();
    EXPECT_TRUE(uscita2.contains(QStringLiteral("stampati 0\nesito 1"))) << uscita2.toStdString();
    EXPECT_EQ(az->Fasi(), QStringLiteral("T1 2\nT2 0"));

    const QString uscita1 = t1.Fine();
    EXPECT_TRUE(uscita1.contains(QStringLiteral("stampati 1\nesito 0"))) << uscita1.toStdString();
    EXPECT_EQ(az->Stati() + QStringLiteral("\n") + az->Contatori(), LibriAttesi(GetParam()));
    EXPECT_EQ(az->Fasi(), QStringLiteral("T1 0\nT2 0"));
    EXPECT_EQ(LibroV(), BloccoLibro::Stato::Libero);
}

// While another terminal prints the book, the window reports it at the start instead of offering
// the recovery, and its print button is stopped; once the other print is over, a new final print
// of the book finds nothing left and leaves the books as one print did.
TEST_P(DueTerminali, LaFinestraRiferisceLaStampaInCorsoEFermaIlPulsante)
{
    AltroTerminale t1(*az, "fase2", QStringLiteral("T1"));
    ASSERT_TRUE(t1.Fermo());

    PilotaModali pilota;
    QPointer<FrmStaRegIva> f = Apri(*az, pilota, QStringLiteral("T2"), 1);
    EXPECT_TRUE(
        pilota.Testi().contains(InCorsoSuT1 + QStringLiteral("\r\nAttenderne la fine prima di stampare o "
                                                             "recuperare il registro.")))
        << pilota.Testi().join(u'|').toStdString();
    EXPECT_TRUE(f->Recupero().isNull());
    ASSERT_FALSE(f.isNull());

    Definitiva(f, QStringLiteral("V"));
    pilota.Premi(QStringLiteral("Ok"));
    Premi(f, QStringLiteral("ComStampa"));
    EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    EXPECT_TRUE(pilota.Testi().last().startsWith(InCorsoSuT1));
    EXPECT_TRUE(f->AltDat().isNull());
    EXPECT_EQ(az->Fasi(), QStringLiteral("T1 2"));

    EXPECT_TRUE(t1.Fine().contains(QStringLiteral("esito 0")));
    StampaTutti(f);
    EXPECT_EQ(az->errori, QStringList());
    EXPECT_EQ(az->Stati() + QStringLiteral("\n") + az->Contatori(), LibriAttesi(GetParam()));
    EXPECT_EQ(az->Fasi(), QStringLiteral("T1 0\nT2 0"));
    delete f;
}

// A terminal killed while it holds the book leaves its phase row; once the system has let the
// book go (a server when it has dropped the session), another terminal recovers the print to
// the books of an uninterrupted one.
TEST_P(DueTerminali, TerminaleUccisoSiRecuperaDaUnAltro)
{
    AltroTerminale t1(*az, "fase2", QStringLiteral("T1"));
    ASSERT_TRUE(t1.Fermo());
    t1.Uccidi();
    EXPECT_EQ(az->Fasi(), QStringLiteral("T1 2"));
    ASSERT_TRUE(LibroLasciato());

    PilotaModali pilota;
    QPointer<FrmStaRegIva> f = Apri(*az, pilota, QStringLiteral("T2"));
    ASSERT_TRUE(Attendi([&] { return !f->Recupero().isNull(); }));
    QPointer<frmStaRegIvaRecupero> rec = f->Recupero();
    EXPECT_EQ(rec->findChild<QLabel *>(QStringLiteral("Lab1"))->text(),
              QStringLiteral("L'ultima stampa del bollato eseguita dal terminale T1"));
    rec->Txt(50)->setText(QStringLiteral("1"));
    Premi(rec, QStringLiteral("ComProsegui"));
    EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
    EXPECT_EQ(az->errori, QStringList());
    EXPECT_EQ(az->Stati() + QStringLiteral("\n") + az->Contatori(), LibriAttesi(GetParam()));
    EXPECT_EQ(az->Fasi(), QStringLiteral("T1 0"));
}

// A recovery started on a print that has gone on running on its terminal (the book is held)
// writes nothing and says which terminal is printing it.
TEST_P(DueTerminali, RecuperoDiUnaStampaInCorsoRifiutato)
{
    AltroTerminale t1(*az, "fase2", QStringLiteral("T1"));
    ASSERT_TRUE(t1.Fermo());
    const QString prima = az->Libri();
    SelRegIva rec;
    rec.gsTerminaleReg = QStringLiteral("T2");
    rec.gsIdPrgReg = SelRegIva::ComponiIdPrg(QStringLiteral("RegIva"), QStringLiteral("~1"));
    ASSERT_EQ(RecuperoRegIva::Prepara(az->Contesto(), rec, QStringLiteral("T1"), nullptr), 0);
    rec.glPaginaReg = 1;
    rec.giNumPagReg = -1;
    EXPECT_EQ(RecuperoRegIva::Recupera(az->Contesto(), rec, az->Lancio(rec), QStringLiteral("V")), 1);
    EXPECT_TRUE(az->messaggi.join(u'\n').contains(InCorsoSuT1));
    EXPECT_TRUE(az->stampati.isEmpty());
    EXPECT_EQ(az->Libri(), prima);
    EXPECT_TRUE(t1.Fine().contains(QStringLiteral("esito 0")));
    EXPECT_EQ(az->Stati() + QStringLiteral("\n") + az->Contatori(), LibriAttesi(GetParam()));
}

namespace
{

// The last page printed of a sales book of 2024.
int Pagine(AziendaRegIva &az, const QString &pref = QStringLiteral("V"),
           const QString &tipo = QStringLiteral("V"))
{
    return az
        .Valore(QStringLiteral("SELECT COALESCE(UltPagRegistro, 0) AS v FROM LibriIva"
                               " WHERE Anno = 2024 AND TipoReg = ? AND Pref = ?"),
                {Variant(tipo), Variant(pref)})
        .toInt();
}

// The first page number the window's print wrote ("2024/7" gives 7); 0 when none.
int PrimaPaginaStampata(AziendaRegIva &az)
{
    return PrimaPaginaNelFile(az.cartella.filePath(QStringLiteral("finestra.txt")), 2024);
}

// The window's final request of the sales book "V" from April, with numbered pages: its per-book window
// is open, its first page proposed.
QPointer<frmStaRegIvaAltDat> DaAprile(FrmStaRegIva *f, const QString &prefisso = QStringLiteral("V"))
{
    Definitiva(f, prefisso);
    f->Txt(10)->setText(QStringLiteral("01/04/2024"));
    f->findChild<QCheckBox *>(QStringLiteral("CheStaNumPag"))->setChecked(true);
    Premi(f, QStringLiteral("ComStampa"));
    return f->AltDat();
}

} // namespace

// The per-book window proposed page 1 and was left open while another terminal made the final print of
// the same book for the first quarter: the print goes on after that terminal's last page, and the
// book's counter past its own.
TEST_P(DueTerminali, FinestraLasciataApertaProsegueDopoLAltroTerminale)
{
    PilotaModali pilota;
    QPointer<FrmStaRegIva> f = Apri(*az, pilota);
    QPointer<frmStaRegIvaAltDat> altDat = DaAprile(f);
    ASSERT_FALSE(altDat.isNull());
    ASSERT_EQ(altDat->Txt(20)->text(), QStringLiteral("1"));
    AltroTerminale t2(*az, "nessuno", QStringLiteral("T2"), {QStringLiteral("al=2024-03-31")});
    EXPECT_TRUE(t2.Fine().contains(QStringLiteral("esito 0")));
    const int trimestre = Pagine(*az);
    ASSERT_GE(trimestre, 1);

    Premi(altDat, QStringLiteral("ComStampa"));
    ASSERT_TRUE(Attendi([&] { return f->oiInDett == -1; }));
    EXPECT_EQ(az->errori, QStringList());
    EXPECT_EQ(PrimaPaginaStampata(*az), trimestre + 1);
    EXPECT_GT(Pagine(*az), trimestre);
    EXPECT_EQ(az->Fasi(), QStringLiteral("T1 0\nT2 0"));
    delete f;
}

// A first page typed at or below the book's counter stops the final print before it writes anything,
// naming the last page printed; the book and its entries stay as they were. One typed above the next page
// prints from it, saying that the pages between are a gap in the book unless they are there already.
TEST_P(DueTerminali, PaginaDigitataGiaStampataRifiutata)
{
    AltroTerminale t2(*az, "nessuno", QStringLiteral("T2"), {QStringLiteral("al=2024-03-31")});
    EXPECT_TRUE(t2.Fine().contains(QStringLiteral("esito 0")));
    const int trimestre = Pagine(*az);
    ASSERT_GE(trimestre, 1);
    const QString prima = az->Stati() + QStringLiteral("\n") + az->Contatori();

    PilotaModali pilota;
    QPointer<FrmStaRegIva> f = Apri(*az, pilota);
    QPointer<frmStaRegIvaAltDat> altDat = DaAprile(f);
    ASSERT_FALSE(altDat.isNull());
    EXPECT_EQ(altDat->Txt(20)->text(), QString::number(trimestre + 1));
    altDat->Txt(20)->setText(QString::number(trimestre));
    Premi(altDat, QStringLiteral("ComStampa"));
    ASSERT_TRUE(Attendi([&] { return f->oiInDett == -1; }));
    EXPECT_EQ(
        az->messaggi.value(az->messaggi.size() - 1),
        QStringLiteral("Registri IVA: Stampa definitiva del registro \"V\" non eseguita: la prima pagina"
                       " indicata, %1, è già stata stampata: l'ultima pagina stampata del registro \"V\""
                       " dell'anno 2024 è la %1.\r\nIndicare una pagina successiva (la prossima è la %2).")
            .arg(trimestre)
            .arg(trimestre + 1));
    EXPECT_EQ(az->Stati() + QStringLiteral("\n") + az->Contatori(), prima);
    EXPECT_FALSE(QFile::exists(az->cartella.filePath(QStringLiteral("finestra.txt"))));
    delete f;

    // A page typed above the next one stands, and the gap it leaves in the book is told.
    f = Apri(*az, pilota);
    altDat = DaAprile(f);
    ASSERT_FALSE(altDat.isNull());
    altDat->Txt(20)->setText(QString::number(trimestre + 3));
    Premi(altDat, QStringLiteral("ComStampa"));
    ASSERT_TRUE(Attendi([&] { return f->oiInDett == -1; }));
    EXPECT_EQ(az->errori, QStringList());
    EXPECT_TRUE(az->messaggi.contains(
        QStringLiteral(
            "Registri IVA: Attenzione: con la prima pagina indicata, %1, le pagine dalla %2 alla %3 del"
            " registro \"V\" dell'anno 2024 non sono stampate: se non sono già nel libro, numerate"
            " altrove, la sua numerazione ha un salto.")
            .arg(trimestre + 3)
            .arg(trimestre + 1)
            .arg(trimestre + 2)))
        << az->messaggi.join(u'|').toStdString();
    EXPECT_EQ(PrimaPaginaStampata(*az), trimestre + 3);
    EXPECT_GE(Pagine(*az), trimestre + 3);
    delete f;
}

namespace
{

// How a final print of another terminal died after its pages came out, before its counters.
struct StampaMorta {
    const char *nome;
    bool trimestre;      // the first quarter printed final before it, on pages 1 to n
    QStringList opzioni; // figlio_regiva's for the print that dies
    int digitata;        // its first page typed, after the book's last page (0: the page proposed)
    bool versionePrecedente = false; // its first page not kept, as an earlier build left it
};

} // namespace

// Another terminal's final print died after its pages came out, before its counters: of "V"'s second quarter
// after the first on pages 1 to n, its first page typed n + 3 (the firm's binder holds pages it numbered
// elsewhere); of "V2" to June numbered on "V"'s counter (its user's setting "numpagdareg", which this
// terminal's user has not), from n + 1; of "V"'s whole year typed 41 on its first final print (the binder
// holds pages 1 to 40 of the firm's old program). The recovery window proposes the dead print's own first
// page on the counter that print numbered; a page below it typed instead is refused, naming the dead print's
// first page, with nothing printed or written and the window left open for another page; the proposal then
// prints the dead print's documents from that page and moves "V"'s counter past it. Saved selections of an
// earlier build, which kept no first page, still recover: from the page after the counter, a page at or
// below it refused, naming the last page printed.
TEST_P(DueTerminali, RecuperoNonRistampaLePagineGiaStampate)
{
    const StampaMorta casi[] = {
        {"V", true, {QStringLiteral("dal=2024-04-01"), QStringLiteral("al=2024-06-30")}, 3},
        {"V2",
         true,
         {QStringLiteral("libro=V2"), QStringLiteral("pagine=V"), QStringLiteral("al=2024-06-30")},
         0},
        {"V", false, {}, 41},
        {"V", true, {QStringLiteral("dal=2024-04-01"), QStringLiteral("al=2024-06-30")}, 3, true},
    };
    for (const StampaMorta &c : casi) {
        SCOPED_TRACE(std::string(c.nome) + (c.trimestre ? " dopo il trimestre" : "") +
                     (c.digitata ? " dalla pagina digitata" : "") + (c.versionePrecedente ? " senza" : ""));
        const QString libro = QLatin1String(c.nome);
        az = std::make_unique<AziendaRegIva>(GetParam());
        if (c.trimestre) {
            AltroTerminale primo(*az, "nessuno", QStringLiteral("T2"), {QStringLiteral("al=2024-03-31")});
            EXPECT_TRUE(primo.Fine().contains(QStringLiteral("esito 0")));
        }
        const int ultima = Pagine(*az);
        ASSERT_GE(ultima, c.trimestre ? 1 : 0);
        QStringList opzioni = c.opzioni;
        if (c.digitata != 0)
            opzioni << QStringLiteral("prima=%1").arg(ultima + c.digitata);
        AltroTerminale morta(*az, "stampato", QStringLiteral("T2"), opzioni);
        ASSERT_TRUE(morta.Fermo());
        morta.Uccidi();
        ASSERT_EQ(az->Fasi(), QStringLiteral("T2 2"));
        ASSERT_TRUE(LibroLasciato(libro) && LibroLasciato());
        if (c.versionePrecedente)
            az->Esegui(QStringLiteral(
                "DELETE FROM AppoggioTemp WHERE IdCampo IN ('PrimaPagina', 'PrimaPaginaCatena')"));
        const QString finestra = az->cartella.filePath(QStringLiteral("finestra.txt"));
        const int prima = c.digitata != 0 && !c.versionePrecedente ? ultima + c.digitata : ultima + 1;
        QStringList rifiutate;
        for (const int p : {ultima + 1, prima - 1, 1})
            if (p >= 1 && p < prima && !rifiutate.contains(QString::number(p)))
                rifiutate << QString::number(p);
        ASSERT_FALSE(rifiutate.isEmpty());

        const QString scritto = az->Stati() + QStringLiteral("\n") + az->Contatori();
        const int proprie = Pagine(*az, libro);
        PilotaModali pilota;
        const auto rifiutata = [&](const QString &pagina) {
            EXPECT_EQ(az->messaggi.value(az->messaggi.size() - 1),
                      c.versionePrecedente
                          ? PaginaGiaStampata(libro, true, pagina.toInt(), ultima, QStringLiteral("V"))
                          : PrimaDellaInterrotta(libro, pagina.toInt(), prima, QStringLiteral("V")));
            EXPECT_EQ(az->Stati() + QStringLiteral("\n") + az->Contatori(), scritto);
            EXPECT_EQ(az->Fasi(), QStringLiteral("T2 2"));
            EXPECT_FALSE(QFile::exists(finestra));
        };
        EXPECT_EQ(RecuperaDallaPagina(Apri(*az, pilota), QString(), rifiutate, rifiutata),
                  QString::number(prima));
        EXPECT_EQ(az->errori, QStringList());
        EXPECT_EQ(PrimaPaginaStampata(*az), prima);
        EXPECT_GE(Pagine(*az), prima);
        if (libro != u"V") {
            EXPECT_EQ(Pagine(*az, libro), proprie);
        }
        EXPECT_EQ(az->Fasi(), QStringLiteral("T2 0"));
        EXPECT_EQ(az->Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE StatoIva = 'E'")), 0);
    }
}

// "V"'s second quarter, its first page typed n + 3 after the first quarter on pages 1 to n, died after its
// pages came out, before its counters. Its recovery from two pages further on says that the dead print's
// first pages are not printed again, a gap in the book unless they are there already; its recovery without
// page numbers says that the sheets the dead print numbered are not valid, and the counter stays.
TEST_P(DueTerminali, RecuperoOltreLaPrimaPaginaOSenzaNumeriLoDice)
{
    for (const bool senzaNumeri : {false, true}) {
        SCOPED_TRACE(senzaNumeri ? "senza numeri di pagina" : "oltre la prima pagina");
        az = std::make_unique<AziendaRegIva>(GetParam());
        {
            AltroTerminale primo(*az, "nessuno", QStringLiteral("T2"), {QStringLiteral("al=2024-03-31")});
            EXPECT_TRUE(primo.Fine().contains(QStringLiteral("esito 0")));
        }
        const int ultima = Pagine(*az);
        ASSERT_GE(ultima, 1);
        const int prima = ultima + 3;
        AltroTerminale morta(*az, "stampato", QStringLiteral("T2"),
                             {QStringLiteral("dal=2024-04-01"), QStringLiteral("al=2024-06-30"),
                              QStringLiteral("prima=%1").arg(prima)});
        ASSERT_TRUE(morta.Fermo());
        morta.Uccidi();
        ASSERT_TRUE(LibroLasciato());

        PilotaModali pilota;
        EXPECT_EQ(RecuperaDallaPagina(Apri(*az, pilota), QString::number(prima + 2), {}, {}, senzaNumeri),
                  QString::number(prima));
        EXPECT_EQ(az->errori, QStringList());
        const QString detto =
            senzaNumeri
                ? QStringLiteral(
                      "Registri IVA: Attenzione: i fogli che la stampa interrotta ha numerato sulle pagine"
                      " del registro \"V\" dell'anno 2024, dalla pagina %1 in poi, non sono validi: il"
                      " recupero stampa senza numeri di pagina e il contatore delle pagine non li conta."
                      "\r\nVanno tolti dal libro: le prossime pagine ne riprendono i numeri.")
                      .arg(prima)
                : QStringLiteral(
                      "Registri IVA: Attenzione: con la prima pagina indicata, %1, le pagine dalla %2 alla"
                      " %3 del registro \"V\" dell'anno 2024, dalla prima della stampa interrotta, non"
                      " sono ristampate: se non sono già nel libro, stampate bene dalla stampa interrotta"
                      " o numerate altrove, la sua numerazione ha un salto.")
                      .arg(prima + 2)
                      .arg(prima)
                      .arg(prima + 1);
        EXPECT_TRUE(az->messaggi.contains(detto)) << az->messaggi.join(u'|').toStdString();
        EXPECT_EQ(PrimaPaginaStampata(*az), senzaNumeri ? 0 : prima + 2);
        if (senzaNumeri) {
            EXPECT_EQ(Pagine(*az), ultima);
        } else {
            EXPECT_GE(Pagine(*az), prima + 2);
        }
        EXPECT_EQ(az->Fasi(), QStringLiteral("T2 0"));
        EXPECT_EQ(az->Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE StatoIva = 'E'")), 0);
    }
}

namespace
{

// The recovery of a dead print that dies in turn after its pages came out.
struct RecuperoMorto {
    const char *nome;
    const char *terminale; // where it runs: "T2" the dead print's own terminal
    bool numeri;           // with page numbers: from two pages after the dead print's first, typed
};

} // namespace

// "V"'s second quarter, after the first on pages 1 to n, typed from page n + 3, died after its pages came
// out, before its counters; its recovery died in turn after its pages came out, on the dead print's
// terminal or on another: typed from page n + 5 (the firm keeps the dead print's n + 3 and n + 4 in its
// book, as the gap notice allows), or without page numbers (the dead print's sheets named not valid). The
// next recovery, through the window of terminal "T1", proposes the first page of the recovery that died
// (the page after the counter when it numbered none) and refuses a page below it, naming it, with nothing
// written; from it, it prints the quarter and moves the counter past it, and the third quarter's final
// print goes on after that: no page number comes out on two sheets.
TEST_P(DueTerminali, RecuperoMortoRipresoDallaSuaPrimaPagina)
{
    const RecuperoMorto casi[] = {
        {"sullo stesso terminale", "T2", true},
        {"su un altro terminale", "T3", true},
        {"senza numeri di pagina", "T3", false},
    };
    for (const RecuperoMorto &c : casi) {
        SCOPED_TRACE(c.nome);
        az = std::make_unique<AziendaRegIva>(GetParam());
        {
            AltroTerminale primo(*az, "nessuno", QStringLiteral("T2"), {QStringLiteral("al=2024-03-31")});
            EXPECT_TRUE(primo.Fine().contains(QStringLiteral("esito 0")));
        }
        const int ultima = Pagine(*az);
        ASSERT_GE(ultima, 1);
        {
            AltroTerminale morta(*az, "stampato", QStringLiteral("T2"),
                                 {QStringLiteral("dal=2024-04-01"), QStringLiteral("al=2024-06-30"),
                                  QStringLiteral("prima=%1").arg(ultima + 3)});
            ASSERT_TRUE(morta.Fermo());
            morta.Uccidi();
        }
        ASSERT_TRUE(LibroLasciato());
        {
            AltroTerminale recupero(
                *az, "stampato", QLatin1String(c.terminale),
                {QStringLiteral("recupero"),
                 c.numeri ? QStringLiteral("prima=%1").arg(ultima + 5) : QStringLiteral("senzanumeri")});
            ASSERT_TRUE(recupero.Fermo());
            recupero.Uccidi();
        }
        ASSERT_EQ(az->Fasi(), QStringLiteral("T2 2"));
        ASSERT_TRUE(LibroLasciato());
        ASSERT_EQ(Pagine(*az), ultima);

        const int prima = c.numeri ? ultima + 5 : ultima + 1;
        QStringList rifiutate;
        if (c.numeri)
            rifiutate << QString::number(ultima + 3) << QString::number(ultima + 4);
        const QString scritto = az->Stati() + QStringLiteral("\n") + az->Contatori();
        const QString finestra = az->cartella.filePath(QStringLiteral("finestra.txt"));
        PilotaModali pilota;
        const auto rifiutata = [&](const QString &pagina) {
            EXPECT_EQ(az->messaggi.value(az->messaggi.size() - 1),
                      PrimaDellaInterrotta(QStringLiteral("V"), pagina.toInt(), prima));
            EXPECT_EQ(az->Stati() + QStringLiteral("\n") + az->Contatori(), scritto);
            EXPECT_EQ(az->Fasi(), QStringLiteral("T2 2"));
            EXPECT_FALSE(QFile::exists(finestra));
        };
        EXPECT_EQ(RecuperaDallaPagina(Apri(*az, pilota), QString(), rifiutate, rifiutata),
                  QString::number(prima));
        EXPECT_EQ(az->errori, QStringList());
        EXPECT_EQ(PrimaPaginaStampata(*az), prima);
        const int recuperate = Pagine(*az);
        EXPECT_GE(recuperate, prima);
        EXPECT_EQ(az->Fasi(), QStringLiteral("T2 0"));

        QPointer<FrmStaRegIva> f = Apri(*az, pilota);
        Definitiva(f, QStringLiteral("V"));
        f->Txt(10)->setText(QStringLiteral("01/07/2024"));
        f->findChild<QCheckBox *>(QStringLiteral("CheStaNumPag"))->setChecked(true);
        Premi(f, QStringLiteral("ComStampa"));
        QPointer<frmStaRegIvaAltDat> altDat = f->AltDat();
        ASSERT_FALSE(altDat.isNull());
        EXPECT_EQ(altDat->Txt(20)->text(), QString::number(recuperate + 1));
        Premi(altDat, QStringLiteral("ComStampa"));
        ASSERT_TRUE(Attendi([&] { return f->oiInDett == -1; }));
        EXPECT_EQ(az->errori, QStringList());
        EXPECT_EQ(PrimaPaginaStampata(*az), recuperate + 1);
        EXPECT_GT(Pagine(*az), recuperate);
        delete f;
    }
}

namespace
{

// What a recovery of a register of 2024 printed without page numbers says of the sheets its dead prints
// numbered.
QString FogliNonValidi(int prima, const QString &registro = QStringLiteral("V"))
{
    return QStringLiteral(
               "Registri IVA: Attenzione: i fogli che la stampa interrotta ha numerato sulle pagine"
               " del registro \"%2\" dell'anno 2024, dalla pagina %1 in poi, non sono validi: il"
               " recupero stampa senza numeri di pagina e il contatore delle pagine non li conta."
               "\r\nVanno tolti dal libro: le prossime pagine ne riprendono i numeri.")
        .arg(prima)
        .arg(registro);
}

// The window's final print of "V" from July with numbered pages, from the page its per-book window
// proposes: that page, which the test checks is the first page on paper and below the counter after it.
int DaLuglio(AziendaRegIva &az)
{
    PilotaModali pilota;
    QPointer<FrmStaRegIva> f = Apri(az, pilota);
    Definitiva(f, QStringLiteral("V"));
    f->Txt(10)->setText(QStringLiteral("01/07/2024"));
    f->findChild<QCheckBox *>(QStringLiteral("CheStaNumPag"))->setChecked(true);
    Premi(f, QStringLiteral("ComStampa"));
    QPointer<frmStaRegIvaAltDat> altDat = f->AltDat();
    if (altDat.isNull()) {
        ADD_FAILURE() << "no per-book window";
        delete f;
        return 0;
    }
    const int proposta = altDat->Txt(20)->text().toInt();
    Premi(altDat, QStringLiteral("ComStampa"));
    EXPECT_TRUE(Attendi([&] { return f->oiInDett == -1; }));
    EXPECT_EQ(az.errori, QStringList());
    EXPECT_EQ(PrimaPaginaStampata(az), proposta);
    EXPECT_GT(Pagine(az), proposta);
    delete f;
    return proposta;
}

// "V"'s second quarter after the first on pages 1 to n, typed from page n + 3, left by another terminal
// killed after its pages came out.
void SecondoTrimestreMorto(AziendaRegIva &az, int ultima)
{
    AltroTerminale morta(az, "stampato", QStringLiteral("T2"),
                         {QStringLiteral("dal=2024-04-01"), QStringLiteral("al=2024-06-30"),
                          QStringLiteral("prima=%1").arg(ultima + 3)});
    ASSERT_TRUE(morta.Fermo());
    morta.Uccidi();
}

} // namespace

// "V"'s second quarter, after the first on pages 1 to n, typed from page n + 3, died after its pages came
// out, before its counters; its recovery on another terminal died in turn after its pages came out: typed
// from n + 5 (the firm keeps n + 3 and n + 4, as the gap notice allows), or without page numbers. A
// recovery through the window without page numbers names every sheet the dead prints numbered, from the
// dead print's n + 3 on, not only the sheets of the recovery that died last; the counter stays, so the
// third quarter's final print numbers its pages from n + 1 again.
TEST_P(DueTerminali, RecuperoSenzaNumeriNominaIFogliDiOgniStampaMorta)
{
    for (const bool numeri : {true, false}) {
        SCOPED_TRACE(numeri ? "recupero morto dalla pagina n + 5" : "recupero morto senza numeri di pagina");
        az = std::make_unique<AziendaRegIva>(GetParam());
        {
            AltroTerminale primo(*az, "nessuno", QStringLiteral("T2"), {QStringLiteral("al=2024-03-31")});
            EXPECT_TRUE(primo.Fine().contains(QStringLiteral("esito 0")));
        }
        const int ultima = Pagine(*az);
        ASSERT_GE(ultima, 1);
        ASSERT_NO_FATAL_FAILURE(SecondoTrimestreMorto(*az, ultima));
        ASSERT_TRUE(LibroLasciato());
        {
            AltroTerminale recupero(
                *az, "stampato", QStringLiteral("T3"),
                {QStringLiteral("recupero"),
                 numeri ? QStringLiteral("prima=%1").arg(ultima + 5) : QStringLiteral("senzanumeri")});
            ASSERT_TRUE(recupero.Fermo());
            recupero.Uccidi();
        }
        ASSERT_EQ(az->Fasi(), QStringLiteral("T2 2"));
        ASSERT_TRUE(LibroLasciato());

        PilotaModali pilota;
        EXPECT_EQ(RecuperaDallaPagina(Apri(*az, pilota), QString(), {}, {}, true),
                  QString::number(numeri ? ultima + 5 : ultima + 1));
        EXPECT_EQ(az->errori, QStringList());
        EXPECT_TRUE(az->messaggi.contains(FogliNonValidi(ultima + 3)))
            << az->messaggi.join(u'|').toStdString();
        EXPECT_EQ(PrimaPaginaStampata(*az), 0);
        EXPECT_EQ(Pagine(*az), ultima);
        EXPECT_EQ(az->Fasi(), QStringLiteral("T2 0"));
        EXPECT_EQ(DaLuglio(*az), ultima + 1);
    }
}

// "V"'s second quarter, after the first on pages 1 to n, typed from page n + 3, died after its pages came
// out, before its counters. Its recovery through the window, typed from n + 5, on a terminal whose
// fixed-length text has 40 columns, is refused by its print before its first page: the dead print stays as
// it was (its phase, its marking, the book's counter) and the user is told it can be recovered. The next
// opening offers the recovery again and proposes the dead print's n + 3, not the refused recovery's n + 5;
// from it, it prints the quarter and the third quarter's final print goes on after it.
TEST_P(DueTerminali, RecuperoRifiutatoDalleOpzioniLasciaLaStampaInterrotta)
{
    {
        AltroTerminale primo(*az, "nessuno", QStringLiteral("T2"), {QStringLiteral("al=2024-03-31")});
        EXPECT_TRUE(primo.Fine().contains(QStringLiteral("esito 0")));
    }
    const int ultima = Pagine(*az);
    ASSERT_GE(ultima, 1);
    ASSERT_NO_FATAL_FAILURE(SecondoTrimestreMorto(*az, ultima));
    ASSERT_TRUE(LibroLasciato());
    const QString scritto = az->Stati() + QStringLiteral("\n") + az->Contatori();
    const QString finestra = az->cartella.filePath(QStringLiteral("finestra.txt"));
    {
        PilotaModali pilota;
        QPointer<FrmStaRegIva> f = Apri(*az, pilota);
        f->ogOpzSta->oiFisColonne = 40;
        EXPECT_EQ(RecuperaDallaPagina(f, QString::number(ultima + 5)), QString::number(ultima + 3));
    }
    const QString detto = az->messaggi.join(u'\n');
    EXPECT_TRUE(detto.contains(QStringLiteral("richiedono 118 colonne, ne sono impostate 40")))
        << detto.toStdString();
    EXPECT_TRUE(detto.contains(QStringLiteral("potrà essere ripresa con il recupero")))
        << detto.toStdString();
    EXPECT_EQ(az->errori, QStringList());
    EXPECT_EQ(az->Stati() + QStringLiteral("\n") + az->Contatori(), scritto);
    EXPECT_EQ(az->Fasi(), QStringLiteral("T2 2"));
    EXPECT_FALSE(QFile::exists(finestra));

    PilotaModali pilota;
    EXPECT_EQ(RecuperaDallaPagina(Apri(*az, pilota)), QString::number(ultima + 3));
    EXPECT_EQ(az->errori, QStringList());
    EXPECT_EQ(PrimaPaginaStampata(*az), ultima + 3);
    const int recuperate = Pagine(*az);
    EXPECT_GE(recuperate, ultima + 3);
    EXPECT_EQ(az->Fasi(), QStringLiteral("T2 0"));
    EXPECT_EQ(az->Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE StatoIva = 'E'")), 0);
    EXPECT_EQ(DaLuglio(*az), recuperate + 1);
}

// Another terminal's final print of book "V2", numbered on "V"'s counter (its user's setting
// "numpagdareg"), died after its pages came out while this terminal's window was open: the window's
// final print of "V" itself is stopped at "Stampa", the dead print's recovery offered, and "V" keeps
// its counter and its entries.
TEST_P(DueTerminali, StampaInterrottaSullePagineDelLibroFermaLaStampaDelLibro)
{
    PilotaModali pilota;
    QPointer<FrmStaRegIva> f = Apri(*az, pilota, QStringLiteral("T1"));
    ASSERT_TRUE(f->Recupero().isNull());
    {
        QProcess figlio;
        figlio.start(QStringLiteral(SF_FIGLIO_REGIVA),
                     {az->file, QStringLiteral("stampato"), QStringLiteral("muori"), QStringLiteral("T2"),
                      QStringLiteral("libro=V2"), QStringLiteral("pagine=V")});
        ASSERT_TRUE(figlio.waitForFinished(kAttesaMassimaMs));
        ASSERT_EQ(figlio.exitCode(), 3) << figlio.readAllStandardError().toStdString();
    }
    ASSERT_EQ(az->Fasi(), QStringLiteral("T2 2"));
    QElapsedTimer t;
    t.start();
    for (const char *libro : {"V", "V2"})
        while (BloccoLibro::Sonda(az->db, az->conn,
                                  BloccoLibro::ChiaveLibroIva(2024, "V", QLatin1String(libro))) !=
                   BloccoLibro::Stato::Libero &&
               t.elapsed() < kAttesaMassimaMs)
            QThread::msleep(100);

    Definitiva(f, QStringLiteral("V"));
    f->findChild<QCheckBox *>(QStringLiteral("CheStaNumPag"))->setChecked(true);
    pilota.Premi(QStringLiteral("Ok"));
    Premi(f, QStringLiteral("ComStampa"));
    ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    EXPECT_TRUE(f.isNull() || f->AltDat().isNull());
    ASSERT_FALSE(f.isNull());
    EXPECT_FALSE(f->Recupero().isNull());
    EXPECT_EQ(Pagine(*az), 0);
    EXPECT_EQ(az->Conta(QStringLiteral(
                  "SELECT COUNT(*) AS v FROM MovPnTes WHERE PreProt = 'V' AND StatoIva = 'S'")),
              0);
    EXPECT_TRUE(az->Fasi().contains(QStringLiteral("T2 2"))) << az->Fasi().toStdString();
    if (!f->Recupero().isNull()) {
        Premi(f->Recupero(), QStringLiteral("ComEsci"));
        EXPECT_TRUE(Attendi([&] { return f.isNull(); }));
    }
    delete f;
}

// The pages of book "V2" of a year go on one counter: after a user whose setting numbers them on "V"
// printed the first half of the year, a user without the setting is refused the second half, naming
// the setting; after pages numbered on "V2"'s own counter, so is a user with the setting.
TEST_P(DueTerminali, PagineDiUnLibroSuUnSoloContatore)
{
    for (const bool conImpostazione : {true, false}) {
        SCOPED_TRACE(conImpostazione ? "prima con l'impostazione" : "prima senza");
        AziendaRegIva ditta(GetParam());
        QStringList opzioni{QStringLiteral("libro=V2"), QStringLiteral("al=2024-06-30")};
        if (conImpostazione)
            opzioni << QStringLiteral("pagine=V");
        AltroTerminale t2(ditta, "nessuno", QStringLiteral("T2"), opzioni);
        EXPECT_TRUE(t2.Fine().contains(QStringLiteral("esito 0")));
        ASSERT_GE(Pagine(ditta, conImpostazione ? QStringLiteral("V") : QStringLiteral("V2")), 1);
        const QString prima = ditta.Stati() + QStringLiteral("\n") + ditta.Contatori();

        if (!conImpostazione)
            ditta.ImpostaParPers(QStringLiteral("fiscali"), QStringLiteral("numpagdaregV"),
                                 QStringLiteral("V"));
        SelRegIva sel = ditta.Selezioni(QStringLiteral("T1"), QStringLiteral("V"), QStringLiteral("V2"));
        sel.gtDataRegDa = QDate(2024, 7, 1);
        ASSERT_EQ(sel.Salva(ditta.db, ditta.conn), 0);
        const ContestoLibro ctx = ditta.Contesto();
        EXPECT_EQ(RegIva::StampaLibro(ctx, sel, ditta.Lancio(sel), RegIva::PrefissoPagine(ctx.libro, sel)),
                  1);
        const QString impostazione =
            QStringLiteral("l'impostazione personale \"numpagdaregV\" della sezione \"fiscali\"");
        const QString atteso =
            conImpostazione
                ? QStringLiteral(
                      "Registri IVA: Stampa definitiva del registro \"V2\" non eseguita: le pagine del"
                      " registro \"V2\" dell'anno 2024 sono già state numerate sul contatore del registro"
                      " \"V\" (%1 di chi le ha stampate), mentre questa stampa le numererebbe sul"
                      " contatore del registro \"V2\": gli stessi numeri di pagina andrebbero su due"
                      " fogli.\r\nStampare il registro con la stessa impostazione.")
                      .arg(impostazione)
                : QStringLiteral(
                      "Registri IVA: Stampa definitiva del registro \"V2\" non eseguita: le pagine del"
                      " registro \"V2\" dell'anno 2024 sono già state numerate sul suo contatore (ultima"
                      " pagina %1), mentre %2 di questo utente le numera sul contatore del registro \"V\":"
                      " gli stessi numeri di pagina andrebbero su due fogli.\r\nStampare il registro senza"
                      " l'impostazione.")
                      .arg(Pagine(ditta, QStringLiteral("V2")))
                      .arg(impostazione);
        EXPECT_EQ(ditta.messaggi, QStringList{atteso});
        EXPECT_TRUE(ditta.stampati.isEmpty());
        EXPECT_EQ(ditta.Stati() + QStringLiteral("\n") + ditta.Contatori(), prima);
    }
}

namespace
{

// The protocols of the sales documents the window's print wrote, in order ("5/V 29/05/24" gives 5).
QList<int> ProtocolliStampati(AziendaRegIva &az)
{
    QList<int> protocolli;
    QFile file(az.cartella.filePath(QStringLiteral("finestra.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return protocolli;
    static const QRegularExpression protocollo(QStringLiteral("^ *(\\d+)/V \\d\\d/\\d\\d/\\d\\d"),
                                               QRegularExpression::MultilineOption);
    for (auto it = protocollo.globalMatch(QString::fromLatin1(file.readAll())); it.hasNext();)
        protocolli << it.next().captured(1).toInt();
    return protocolli;
}

// "V"'s first quarter (protocols 1 and 2) printed final on pages 1 to n; its second quarter's final print
// (3 to 7), from the page proposed, n + 1, left by another terminal killed after its sheets came out: n.
int SecondoTrimestreMortoDallaProposta(AziendaRegIva &az)
{
    {
        AltroTerminale primo(az, "nessuno", QStringLiteral("T2"), {QStringLiteral("al=2024-03-31")});
        EXPECT_TRUE(primo.Fine().contains(QStringLiteral("esito 0")));
    }
    const int ultima = Pagine(az);
    AltroTerminale morta(az, "stampato", QStringLiteral("T2"),
                         {QStringLiteral("dal=2024-04-01"), QStringLiteral("al=2024-06-30")});
    EXPECT_TRUE(morta.Fermo());
    morta.Uccidi();
    EXPECT_EQ(az.Fasi(), QStringLiteral("T2 2"));
    return ultima;
}

using PagineLibro::Ripresa;

// What the recovery window of a register of 2024 says beside its proposal when the firm keeps the dead
// print's first sheet, page tenuta, told the last protocol printed or, on a receipts register printed without
// it, the date alone (ripresa), from the page after it or from the page typed (pagina). A document printed
// before the book's mark (primaDellaRegola) may end on the next sheet, and the firm that keeps that sheet
// too types what ends on it, since the recovery prints what follows what is typed; this version prints each
// document whole on one sheet.
QString NotaFogliTenuti(int tenuta, Ripresa ripresa = Ripresa::Protocollo, int pagina = 0,
                        bool primaDellaRegola = false)
{
    const bool data = ripresa == Ripresa::Data;
    const int riprende = pagina > tenuta + 1 ? pagina : tenuta + 1;
    QString nota =
        QStringLiteral("Con %1 il recupero non ristampa i primi documenti della stampa interrotta e riprende"
                       " dalla pagina %2: ")
            .arg(data ? QStringLiteral("l'ultima data stampata indicata")
                      : QStringLiteral("l'ultimo protocollo stampato indicato"))
            .arg(riprende) +
        (riprende == tenuta + 1
             ? QStringLiteral("i fogli tenuti della stampa interrotta devono finire alla pagina %1, che ne"
                              " contiene l'inizio.")
                   .arg(tenuta)
             : QStringLiteral("i fogli tenuti della stampa interrotta, dalla pagina %1, che ne contiene"
                              " l'inizio, devono finire alla pagina %2.")
                   .arg(tenuta)
                   .arg(riprende - 1));
    if (primaDellaRegola)
        nota +=
            QStringLiteral(" %1 prima che il registro tenesse ogni documento su un solo foglio, %2 finire"
                           " su un foglio successivo, che il programma non può conoscere: in tal caso tenere"
                           " anche quel foglio e indicare %3 sui fogli tenuti e la pagina che li segue.")
                .arg(data ? QStringLiteral("Stampati") : QStringLiteral("Stampato"),
                     data ? QStringLiteral("i documenti della data indicata possono")
                          : QStringLiteral("il documento indicato può"),
                     data ? QStringLiteral("l'ultima data stampata per intero")
                          : QStringLiteral("l'ultimo protocollo stampato per intero"));
    return nota;
}

// What the recovery window of a register of 2024 says beside its proposal when the dead print is a recovery
// that kept the sheet of page tenuta, its chain's first, restarting after ripresa ("l'ultimo protocollo
// stampato 4") from the next page.
QString NotaTenutiDalRecupero(int tenuta, const QString &ripresa,
                              const QString &registro = QStringLiteral("V"))
{
    return QStringLiteral(
               "La stampa interrotta è un recupero che ha tenuto nel libro il foglio della pagina %1"
               " del registro \"%2\" dell'anno 2024: il recupero riprende da dove riprendeva quel"
               " recupero, dopo %3, e dalla pagina %4, e non ristampa i documenti di quel foglio.")
        .arg(tenuta)
        .arg(registro, ripresa)
        .arg(tenuta + 1);
}

// What its recovery with page numbers says when it stops on a last protocol or date printed before that
// recovery's, told in the words of what the firm typed (tipo).
QString TenutiDalRecuperoRifiutato(int tenuta, const QString &ripresa, const QString &registro, Ripresa tipo)
{
    const bool data = tipo == Ripresa::Data;
    return QStringLiteral(
               "Registri IVA: La stampa definitiva interrotta del registro \"%2\" non è stata ripresa: la"
               " stampa interrotta è un recupero che ha tenuto nel libro il foglio della pagina %1 del "
               "registro"
               " \"%2\" dell'anno 2024: con %3 il recupero ristamperebbe su altre pagine i documenti di quel"
               " foglio, che il libro avrebbe due volte.\r\nIndicare %4, da cui riprendeva quel recupero, e "
               "la"
               " pagina %5 (o, se si tengono altri fogli, %6 su di essi e la pagina che li segue); per"
               " ristampare tutto, togliere dal libro quel foglio e recuperare senza \"Stampa numero"
               " pagina\", e %7.")
        .arg(tenuta)
        .arg(registro,
             data ? QStringLiteral("l'ultima data stampata indicata")
                  : QStringLiteral("l'ultimo protocollo stampato indicato"),
             ripresa)
        .arg(tenuta + 1)
        .arg(data ? QStringLiteral("l'ultima data stampata per intero")
                  : QStringLiteral("l'ultimo protocollo stampato per intero"),
             data ? QStringLiteral("lasciare vuota l'ultima data stampata")
                  : QStringLiteral("lasciare vuoto l'ultimo protocollo stampato"));
}

// The chain of the dead print as an earlier build kept it: without the protocol and date the print that
// numbered its first page started after.
void CatenaSenzaInizio(AziendaRegIva &az)
{
    az.Esegui(QStringLiteral("DELETE FROM AppoggioTemp WHERE IdCampo IN ('UltProtRipresaCatena',"
                             " 'DataProtRipresaCatena')"));
}

// What the recovery of a register of 2024 says when it stops on a first page at or below the dead print's
// first, tenuta, whose sheet the firm keeps: that sheet's own page is said to be it; the way out, more sheets
// kept, asks for what ends on them. Or, printed without page numbers, that it cannot keep the sheet, its way
// out emptying the field typed.
QString FoglioTenutoRifiutato(int digitata, int tenuta, const QString &registro = QStringLiteral("V"),
                              Ripresa ripresa = Ripresa::Protocollo)
{
    const bool data = ripresa == Ripresa::Data;
    const QString indicato = data ? QStringLiteral("l'ultima data stampata indicata")
                                  : QStringLiteral("l'ultimo protocollo stampato indicato");
    const QString perche =
        digitata == tenuta
            ? QStringLiteral(
                  " la prima pagina indicata, %1, è quella del primo foglio della stampa interrotta"
                  " sulle pagine del registro \"%2\" dell'anno 2024, che resta nel libro: con"
                  " %3 il recupero non ristampa i primi documenti di quella stampa, che sono su quel"
                  " foglio.")
                  .arg(digitata)
                  .arg(registro, indicato)
            : QStringLiteral(
                  " la prima pagina indicata, %1, non segue la pagina %2 del registro \"%3\" dell'anno"
                  " 2024, la prima della stampa interrotta: con %4 il recupero non ristampa i primi"
                  " documenti di quella stampa, che sono sul foglio della pagina %2 e restano nel libro.")
                  .arg(digitata)
                  .arg(tenuta)
                  .arg(registro, indicato);
    return QStringLiteral(
               "Registri IVA: La stampa definitiva interrotta del registro \"%1\" non è stata ripresa:")
               .arg(registro) +
           perche +
           QStringLiteral(
               "\r\nIl recupero riprende dalla pagina che segue l'ultimo foglio tenuto della stampa"
               " interrotta: indicare la %1, o, se si tengono altri fogli, la pagina che li segue"
               " indicando %2 su di essi.")
               .arg(tenuta + 1)
               .arg(data ? QStringLiteral("l'ultima data stampata per intero")
                         : QStringLiteral("l'ultimo protocollo stampato per intero"));
}
QString SenzaNumeriRifiutato(int tenuta, const QString &registro = QStringLiteral("V"),
                             Ripresa ripresa = Ripresa::Protocollo)
{
    return QStringLiteral(
               "Registri IVA: La stampa definitiva interrotta del registro \"%2\" non è stata ripresa:"
               " il recupero senza numeri di pagina non può tenere i primi documenti della stampa"
               " interrotta: i fogli che quella stampa ha numerato sulle pagine del registro \"%2\""
               " dell'anno 2024, dalla pagina %1 in poi, andrebbero tolti dal libro, ma il primo"
               " contiene documenti che il recupero non ristampa.\r\nSpuntare \"Stampa numero"
               " pagina\", o %3 per ristampare tutto.")
        .arg(tenuta)
        .arg(registro, ripresa == Ripresa::Data
                           ? QStringLiteral("lasciare vuota l'ultima data stampata")
                           : QStringLiteral("lasciare vuoto l'ultimo protocollo stampato"));
}

// How a recovery of a dead print whose first sheet the firm may keep is refused through its window.
enum class RifiutoFoglio { Nessuno, PaginaDigitata, PaginaSotto, PrimaProposta, SenzaNumeri };

// The recovery window of the book registro, its last protocol printed typed, or its date alone (ripresa;
// RecuperoDalProtocollo, the first proposal left as it was for PrimaProposta): it proposes prima, the page
// after the kept sheet tenuta when the firm keeps it (tiene, with the note under the page), else tenuta. When
// rifiuto asks, "&Recupero" is refused, naming the sheet kept, with nothing written and the window left open;
// then page numbers are ticked and prima typed, ready for "&Recupero".
void ControllaFoglioTenuto(AziendaRegIva &az, frmStaRegIvaRecupero *rec, RifiutoFoglio rifiuto, bool tiene,
                           int tenuta, const QString &registro, const QString &fotografia,
                           Ripresa ripresa = Ripresa::Protocollo, bool primaDellaRegola = false)
{
    const int prima = tiene ? tenuta + 1 : tenuta;
    const QString scritto = az.Stati() + QStringLiteral("\n") + az.Contatori();
    const QLabel *nota = rec->findChild<QLabel *>(QStringLiteral("LabFogliTenuti"));
    ASSERT_NE(nota, nullptr);
    const bool proposta = rifiuto != RifiutoFoglio::PrimaProposta;
    EXPECT_EQ(rec->Txt(50)->text(), QString::number(proposta ? prima : tenuta));
    EXPECT_EQ(nota->text(),
              proposta && tiene ? NotaFogliTenuti(tenuta, ripresa, 0, primaDellaRegola) : QString());
    EXPECT_EQ(nota->isHidden(), nota->text().isEmpty());
    // The note is read whole, wrapped in the window as it stands.
    if (!nota->isHidden()) {
        EXPECT_EQ(FotografaEControlla(rec, fotografia), QStringList());
    }
    if (rifiuto == RifiutoFoglio::Nessuno)
        return;
    const int digitata = rifiuto == RifiutoFoglio::PaginaSotto ? tenuta - 1 : tenuta;
    if (rifiuto == RifiutoFoglio::PaginaDigitata || rifiuto == RifiutoFoglio::PaginaSotto)
        rec->Txt(50)->setText(QString::number(digitata));
    QPointer<frmStaRegIvaRecupero> aperta = rec;
    Premi(rec, QStringLiteral("ComProsegui"));
    QCoreApplication::processEvents();
    ASSERT_FALSE(aperta.isNull()) << "the recovery window closed on a refusal";
    EXPECT_TRUE(rec->isVisible());
    EXPECT_EQ(az.messaggi.value(az.messaggi.size() - 1),
              rifiuto == RifiutoFoglio::SenzaNumeri
                  ? SenzaNumeriRifiutato(tenuta, registro, ripresa)
                  : FoglioTenutoRifiutato(digitata, tenuta, registro, ripresa));
    EXPECT_EQ(az.Stati() + QStringLiteral("\n") + az.Contatori(), scritto);
    EXPECT_EQ(az.Fasi(), QStringLiteral("T2 2"));
    EXPECT_FALSE(QFile::exists(az.cartella.filePath(QStringLiteral("finestra.txt"))));
    rec->findChild<QCheckBox *>(QStringLiteral("CheStaNumPag"))->setChecked(true);
    rec->Txt(50)->setText(QString::number(prima));
}

} // namespace

// "V"'s whole year, from page 1, died after its sheets came out, before its counters. Its recovery through
// the window, told that the documents up to protocol 5 came out well, prints the others from the first page
// the window shows once the protocol is typed, and declares the whole book printed.
TEST_P(DueTerminali, RecuperoDopoLUltimoProtocolloStampato)
{
    AltroTerminale morta(*az, "stampato", QStringLiteral("T2"));
    ASSERT_TRUE(morta.Fermo());
    morta.Uccidi();
    ASSERT_EQ(az->Fasi(), QStringLiteral("T2 2"));
    ASSERT_TRUE(LibroLasciato());

    PilotaModali pilota;
    QPointer<FrmStaRegIva> f = Apri(*az, pilota);
    QPointer<frmStaRegIvaRecupero> rec = RecuperoDalProtocollo(f, QStringLiteral("5"), true);
    ASSERT_FALSE(rec.isNull());
    const int prima = rec->Txt(50)->text().toInt();
    Premi(rec, QStringLiteral("ComProsegui"));
    EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
    EXPECT_EQ(az->errori, QStringList());
    EXPECT_EQ(PrimaPaginaStampata(*az), prima);
    const QList<int> dopo{6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
    EXPECT_EQ(ProtocolliStampati(*az), dopo);
    EXPECT_EQ(az->Fasi(), QStringLiteral("T2 0"));
    EXPECT_EQ(az->Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE StatoIva = 'E'")), 0);
    EXPECT_EQ(az->Conta(QStringLiteral(
                  "SELECT COUNT(*) AS v FROM MovPnTes WHERE PreProt = 'V' AND StatoIva = 'S'")),
              21);
}

// "V"'s second quarter (protocols 3 to 7), after the first on pages 1 to n, died from the page proposed,
// n + 1, after its sheets came out. Its recovery through the window is told the last protocol that came out
// well. 4 leaves out the dead print's first document, 3, whose sheet n + 1 the firm keeps: once it is typed
// the window proposes n + 2 and says that the sheets kept end on n + 1; n + 1 typed, or left as first
// proposed when the box was never left, and the recovery without page numbers, are refused, naming that
// sheet, with nothing written and the window left open; n + 2 then prints 5 to 7 with no gap notice, and
// n + 3 typed (the note then says that the sheets kept end on n + 2) with the notice of the gap on n + 2, the
// dead print's second page. 2 leaves out nothing of the dead print: the proposal stays n + 1, nothing is
// said, and the quarter prints from it. A document printed by this version is whole on its sheet; with the
// book marked after protocol 4, as an earlier version left it, the note adds that 4 may end on a later sheet.
TEST_P(DueTerminali, RecuperoCheTieneIlPrimoFoglioDellaStampaMorta)
{
    using Rifiuto = RifiutoFoglio;
    const struct {
        const char *nome;
        const char *protocollo;
        Rifiuto rifiuto;
        int oltre = 0;              // pages typed past the proposal
        bool primaDelSegno = false; // the book marked after protocol 4
    } casi[] = {
        {"protocollo dentro, proposta lasciata", "4", Rifiuto::Nessuno},
        {"protocollo dentro, prima pagina della stampa interrotta digitata", "4", Rifiuto::PaginaDigitata},
        {"protocollo dentro, pagina prima della stampa interrotta digitata", "4", Rifiuto::PaginaSotto},
        {"protocollo dentro, prima proposta lasciata", "4", Rifiuto::PrimaProposta},
        {"protocollo dentro, senza numeri di pagina", "4", Rifiuto::SenzaNumeri},
        {"protocollo dentro, una pagina oltre la proposta", "4", Rifiuto::Nessuno, 1},
        {"protocollo prima della stampa interrotta", "2", Rifiuto::Nessuno},
        {"protocollo dentro, stampato prima del segno", "4", Rifiuto::Nessuno, 0, true},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        az = std::make_unique<AziendaRegIva>(GetParam());
        const int ultima = SecondoTrimestreMortoDallaProposta(*az);
        ASSERT_GE(ultima, 1);
        ASSERT_TRUE(LibroLasciato());
        // The book's documents up to 4 printed before the rule that keeps each document on one sheet.
        if (c.primaDelSegno)
            az->Esegui(QStringLiteral("UPDATE LibriIvaStampa SET UltDocPrimaRegola = 4"
                                      " WHERE Anno = 2024 AND TipoReg = 'V' AND Pref = 'V'"));
        const bool tiene = QByteArray(c.protocollo) == "4";
        const int tenuta = ultima + 1;
        const int prima = tiene ? tenuta + 1 : tenuta;

        PilotaModali pilota;
        QPointer<FrmStaRegIva> f = Apri(*az, pilota);
        QPointer<frmStaRegIvaRecupero> rec =
            RecuperoDalProtocollo(f, QLatin1String(c.protocollo), c.rifiuto != Rifiuto::SenzaNumeri,
                                  c.rifiuto != Rifiuto::PrimaProposta);
        ASSERT_FALSE(rec.isNull());
        ASSERT_NO_FATAL_FAILURE(ControllaFoglioTenuto(*az, rec, c.rifiuto, tiene, tenuta, QStringLiteral("V"),
                                                      QStringLiteral("frmStaRegIvaRecupero-fogli-tenuti"),
                                                      Ripresa::Protocollo, c.primaDelSegno));
        if (c.oltre) {
            // The note follows the page typed.
            Scrivi(rec->Txt(50), QString::number(prima + c.oltre));
            QTest::keyClick(rec->Txt(50), Qt::Key_Tab);
            EXPECT_EQ(rec->findChild<QLabel *>(QStringLiteral("LabFogliTenuti"))->text(),
                      NotaFogliTenuti(tenuta, Ripresa::Protocollo, prima + c.oltre));
        }
        rec->Txt(50)->setText(QString::number(prima + c.oltre));
        az->messaggi.clear();
        Premi(rec, QStringLiteral("ComProsegui"));
        EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
        EXPECT_EQ(az->errori, QStringList());
        // No gap but the pages typed past the proposal: the firm's sheet n + 1 stands before the recovery's.
        const QString salto =
            QStringLiteral(
                "Registri IVA: Attenzione: con la prima pagina indicata, %1, la pagina %2 del registro"
                " \"V\" dell'anno 2024, la seconda della stampa interrotta, non è ristampata: se non"
                " è già nel libro, stampata bene dalla stampa interrotta o numerata altrove, la sua"
                " numerazione ha un salto.")
                .arg(prima + 1)
                .arg(prima);
        EXPECT_EQ(az->messaggi.filter(QStringLiteral("salto")), c.oltre ? QStringList{salto} : QStringList());
        EXPECT_EQ(PrimaPaginaStampata(*az), prima + c.oltre);
        EXPECT_EQ(ProtocolliStampati(*az), tiene ? QList<int>({5, 6, 7}) : QList<int>({3, 4, 5, 6, 7}));
        EXPECT_GE(Pagine(*az), prima + c.oltre);
        EXPECT_EQ(az->Fasi(), QStringLiteral("T2 0"));
        EXPECT_EQ(az->Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE StatoIva = 'E'")), 0);
    }
}

// "V"'s second quarter, after the first on pages 1 to n, died from n + 1 after its sheets came out; its
// recovery after protocol 4, from n + 2, died in turn after its sheets came out, its first document 5. The
// next recovery through the window told 4 again leaves out nothing of the recovery that died: it proposes
// that recovery's n + 2, says that the sheet n + 1 it kept stays, and prints 5 to 7 from it. Told 5, it
// leaves out that recovery's first document: it proposes n + 3 and prints 6 and 7 from it.
TEST_P(DueTerminali, RecuperoMortoDopoUnProtocolloRipresoDalSuoPrimoDocumento)
{
    for (const int protocollo : {4, 5}) {
        SCOPED_TRACE(protocollo);
        az = std::make_unique<AziendaRegIva>(GetParam());
        const int ultima = SecondoTrimestreMortoDallaProposta(*az);
        ASSERT_GE(ultima, 1);
        ASSERT_TRUE(LibroLasciato());
        {
            AltroTerminale recupero(*az, "stampato", QStringLiteral("T3"),
                                    {QStringLiteral("recupero"), QStringLiteral("protocollo=4")});
            ASSERT_TRUE(recupero.Fermo());
            recupero.Uccidi();
        }
        ASSERT_EQ(az->Fasi(), QStringLiteral("T2 2"));
        ASSERT_TRUE(LibroLasciato());

        const int tenuta = ultima + 2;
        const bool tiene = protocollo == 5;
        const int prima = tiene ? tenuta + 1 : tenuta;
        PilotaModali pilota;
        QPointer<FrmStaRegIva> f = Apri(*az, pilota);
        QPointer<frmStaRegIvaRecupero> rec = RecuperoDalProtocollo(f, QString::number(protocollo), true);
        ASSERT_FALSE(rec.isNull());
        EXPECT_EQ(rec->Txt(50)->text(), QString::number(prima));
        EXPECT_EQ(rec->findChild<QLabel *>(QStringLiteral("LabFogliTenuti"))->text(),
                  tiene
                      ? NotaFogliTenuti(tenuta)
                      : NotaTenutiDalRecupero(ultima + 1, QStringLiteral("l'ultimo protocollo stampato 4")));
        Premi(rec, QStringLiteral("ComProsegui"));
        EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
        EXPECT_EQ(az->errori, QStringList());
        EXPECT_EQ(PrimaPaginaStampata(*az), prima);
        EXPECT_EQ(ProtocolliStampati(*az), tiene ? QList<int>({6, 7}) : QList<int>({5, 6, 7}));
        EXPECT_EQ(az->Fasi(), QStringLiteral("T2 0"));
    }
}

namespace
{

// The receipts register "C" of the demo (receipts 1 to 19, one a day, protocols in date order) printed final
// for January to March on pages 1 to n, "Considero numero protocollo" ticked or not, and its final print of
// April to December (receipts 6 to 19), from the page proposed, n + 1, left by another terminal killed after
// its sheets came out: n.
int CorrispettiviMortiDallaProposta(AziendaRegIva &az, bool consNumProt)
{
    QStringList opzioni{QStringLiteral("tipo=C")};
    if (consNumProt)
        opzioni << QStringLiteral("consnumprot");
    {
        AltroTerminale primo(az, "nessuno", QStringLiteral("T2"),
                             opzioni + QStringList{QStringLiteral("al=2024-03-31")});
        EXPECT_TRUE(primo.Fine().contains(QStringLiteral("esito 0")));
    }
    const int ultima = Pagine(az, QStringLiteral("C"), QStringLiteral("C"));
    AltroTerminale morta(az, "stampato", QStringLiteral("T2"),
                         opzioni + QStringList{QStringLiteral("dal=2024-04-01")});
    EXPECT_TRUE(morta.Fermo());
    morta.Uccidi();
    EXPECT_EQ(az.Fasi(), QStringLiteral("T2 2"));
    return ultima;
}

// The receipts the window's print wrote, in order: the line that opens each, its date ("   19/06/24" gives
// 19/06/24), after its protocol when the print shows one ("10/C 19/06/24").
QStringList CorrispettiviStampati(AziendaRegIva &az)
{
    QStringList date;
    QFile file(az.cartella.filePath(QStringLiteral("finestra.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return date;
    static const QRegularExpression corrispettivo(
        QStringLiteral("^ *((?:\\d+/C )?\\d\\d/\\d\\d/\\d\\d) *\\r?$"), QRegularExpression::MultilineOption);
    for (auto it = corrispettivo.globalMatch(QString::fromLatin1(file.readAll())); it.hasNext();)
        date << it.next().captured(1);
    return date;
}

// The receipts of the demo's "C" of 2024 from protocol da on, as its print shows them: their dates, with
// their protocols when it shows one.
QStringList Corrispettivi(AziendaRegIva &az, int da, bool conProtocollo)
{
    QStringList attesi;
    const QString righe = az.Valore(QStringLiteral("SELECT DataProt AS v FROM MovPnTes WHERE PreProt = 'C'"
                                                   " AND NumProt >= ? ORDER BY NumProt"),
                                    {Variant(double(da))});
    int protocollo = da;
    for (const QString &data : righe.split(u'\n', Qt::SkipEmptyParts)) {
        const QString giorno = data.left(6) + data.mid(8, 2); // "19/06/2024" printed as "19/06/24"
        attesi << (conProtocollo ? QStringLiteral("%1/C ").arg(protocollo) : QString()) + giorno;
        ++protocollo;
    }
    return attesi;
}

// A recovery of T2's dead print refused: nothing written, nothing printed, the phase kept; then the window
// left with "Esci senza ripristinare", which closes it and the register window and leaves the dead print to
// recover.
void NulloELasciato(AziendaRegIva &az, QPointer<FrmStaRegIva> &f, QPointer<frmStaRegIvaRecupero> &rec,
                    const QString &scritto, const QString &finestra)
{
    EXPECT_EQ(az.Stati() + QStringLiteral("\n") + az.Contatori(), scritto);
    EXPECT_EQ(az.Fasi(), QStringLiteral("T2 2"));
    EXPECT_FALSE(QFile::exists(finestra));
    Premi(rec, QStringLiteral("ComEsci"));
    EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
    EXPECT_EQ(az.Fasi(), QStringLiteral("T2 2"));
}

// "V"'s second quarter or the receipts register "C" printed without "Considero numero protocollo" (April to
// December), after the first period on pages 1 to n, dead from n + 1 after its sheets came out (as
// SecondoTrimestreMortoDallaProposta and CorrispettiviMortiDallaProposta leave them), and its recovery told
// protocol 4 or the date 19/06/2024, which keeps the dead print's first sheet n + 1, dead in turn from n + 2
// after its sheets came out; senzaInizio: its chain as an earlier build kept it; ripresoEMorto: then its
// recovery at the window's proposal (the same protocol or date, from n + 2, with page numbers), dead too
// after its sheets came out. n; 0 when the test failed.
int RecuperoMortoCheTenevaIlPrimoFoglio(AziendaRegIva &az, bool corrispettivi, bool senzaInizio,
                                        bool ripresoEMorto = false)
{
    const int ultima =
        corrispettivi ? CorrispettiviMortiDallaProposta(az, false) : SecondoTrimestreMortoDallaProposta(az);
    const auto muore = [&](const QString &terminale) {
        AltroTerminale recupero(az, "stampato", terminale,
                                {QStringLiteral("recupero"), corrispettivi ? QStringLiteral("data=2024-06-19")
                                                                           : QStringLiteral("protocollo=4")});
        if (!recupero.Fermo()) {
            ADD_FAILURE() << "the recovery did not reach its step";
            return false;
        }
        recupero.Uccidi();
        EXPECT_EQ(az.Fasi(), QStringLiteral("T2 2"));
        return true;
    };
    if (!muore(QStringLiteral("T3")))
        return 0;
    if (senzaInizio)
        CatenaSenzaInizio(az);
    if (ripresoEMorto && !muore(QStringLiteral("T4")))
        return 0;
    return ultima;
}

} // namespace

// The receipts register "C", after January to March on pages 1 to n, died from n + 1 in its final print of
// the rest of the year, after its sheets came out. Printed without "Considero numero protocollo", its sheets
// show dates and no protocol: the firm tells the recovery window the date of the last receipt that came out
// well, 19/06/2024 (receipt 10; receipt 6 is the dead print's first), alone or with protocol 10. The recovery
// reads each receipt as the print does, by its date alone, so the firm keeps sheet n + 1: the window proposes
// n + 2 and says so, in the words of the date typed; n + 1 typed (or left as first proposed) and the recovery
// without page numbers are refused, naming that sheet and, for a way out, the date, with nothing written and
// the window left open; from n + 2 it prints every
// receipt after the date, 11 to 19. Printed with the box ticked, the restart is told by the protocol and the
// date of receipt 10 (a date alone is refused, RecuperoDeiCorrispettiviPerProtocolloChiedeProtocolloEData):
// the firm keeps sheet n + 1 and the window says so in the words of the protocol; from n + 2 it prints 11
// to 19.
TEST_P(DueTerminali, RecuperoDeiCorrispettiviDallaDataStampataBene)
{
    using Rifiuto = RifiutoFoglio;
    const struct {
        const char *nome;
        bool consNumProt;
        const char *protocollo;
        Rifiuto rifiuto;
    } casi[] = {
        {"senza protocollo, data sola, proposta lasciata", false, "", Rifiuto::Nessuno},
        {"senza protocollo, data sola, pagina del foglio tenuto digitata", false, "",
         Rifiuto::PaginaDigitata},
        {"senza protocollo, data sola, prima proposta lasciata", false, "", Rifiuto::PrimaProposta},
        {"senza protocollo, data sola, senza numeri di pagina", false, "", Rifiuto::SenzaNumeri},
        {"senza protocollo, protocollo e data", false, "10", Rifiuto::Nessuno},
        {"con il protocollo, protocollo e data", true, "10", Rifiuto::Nessuno},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        az = std::make_unique<AziendaRegIva>(GetParam());
        const int ultima = CorrispettiviMortiDallaProposta(*az, c.consNumProt);
        ASSERT_GE(ultima, 1);
        ASSERT_TRUE(LibroLasciato(QStringLiteral("C"), QStringLiteral("C")));
        // Every restart here leaves out receipt 6, on the dead print's first sheet, which the firm keeps.
        const int tenuta = ultima + 1;
        const int prima = tenuta + 1;

        PilotaModali pilota;
        QPointer<FrmStaRegIva> f = Apri(*az, pilota);
        QPointer<frmStaRegIvaRecupero> rec =
            RecuperoDalProtocollo(f, QLatin1String(c.protocollo), c.rifiuto != Rifiuto::SenzaNumeri,
                                  c.rifiuto != Rifiuto::PrimaProposta, QStringLiteral("19/06/2024"));
        ASSERT_FALSE(rec.isNull());
        EXPECT_TRUE(rec->findChild<QRadioButton *>(QStringLiteral("OptTipoRegistro(2)"))->isChecked());
        ASSERT_NO_FATAL_FAILURE(
            ControllaFoglioTenuto(*az, rec, c.rifiuto, true, tenuta, QStringLiteral("C"),
                                  QStringLiteral("frmStaRegIvaRecupero-corrispettivi-fogli-tenuti"),
                                  c.consNumProt ? Ripresa::Protocollo : Ripresa::Data));
        az->messaggi.clear();
        Premi(rec, QStringLiteral("ComProsegui"));
        EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
        EXPECT_EQ(az->errori, QStringList());
        EXPECT_EQ(az->messaggi.filter(QStringLiteral("salto")), QStringList());
        EXPECT_EQ(PrimaPaginaStampata(*az), prima);
        EXPECT_EQ(CorrispettiviStampati(*az), Corrispettivi(*az, 11, c.consNumProt));
        EXPECT_EQ(az->Fasi(), QStringLiteral("T2 0"));
        EXPECT_EQ(az->Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE StatoIva = 'E'")), 0);
        EXPECT_EQ(az->Conta(QStringLiteral(
                      "SELECT COUNT(*) AS v FROM MovPnTes WHERE PreProt = 'C' AND StatoIva = 'S'")),
                  19);
    }
}

namespace
{

// Half the restart of a receipts register printed with "Considero numero protocollo": receipt 10 of
// 19/06/2024 told by its protocol alone or by its date alone.
struct MezzaRipresa {
    const char *nome;
    const char *protocollo, *data;
    bool senzaData; // the date left empty, else the protocol
};
const MezzaRipresa MezzeRiprese[] = {
    {"protocollo solo", "10", "", true},
    {"data sola", "", "19/06/2024", false},
};

// The refusal of such a restart, naming what is missing.
QString MezzaRipresaRifiutata(bool senzaData)
{
    return QStringLiteral(
               "Il registro dei corrispettivi \"C\" è stampato considerando il numero di protocollo:"
               " per riprendere dopo l'ultimo corrispettivo stampato occorre indicarne sia il numero di"
               " protocollo sia la data. ") +
           (senzaData ? QStringLiteral("Manca la data dell'ultimo protocollo stampato: con il solo numero la"
                                       " stampa ripartirebbe dal primo corrispettivo del periodo.")
                      : QStringLiteral("Manca il numero dell'ultimo protocollo stampato: con la sola data la"
                                       " stampa ripartirebbe dal primo corrispettivo del periodo."));
}

} // namespace

// The receipts register "C" printed with "Considero numero protocollo", after January to March on pages 1 to
// n, died from n + 1 (receipts 6 to 19) after its sheets came out. Its receipts go on after the last protocol
// printed or after its date, so its restart needs both, of receipt 10 that came out well: one alone would
// have the recovery print from the period's first receipt. Typed alone, the page the window proposes waits
// for the other (it stays n + 1, as proposed with neither), and "&Recupero" is refused, naming what is
// missing, with the focus on the empty field, nothing written and the window left open; once the other is
// typed the window proposes n + 2 and the recovery prints 11 to 19 from it.
TEST_P(DueTerminali, RecuperoDeiCorrispettiviPerProtocolloChiedeProtocolloEData)
{
    for (const MezzaRipresa &c : MezzeRiprese) {
        SCOPED_TRACE(c.nome);
        const int vuoto = c.senzaData ? 30 : 20;
        az = std::make_unique<AziendaRegIva>(GetParam());
        const int ultima = CorrispettiviMortiDallaProposta(*az, true);
        ASSERT_GE(ultima, 1);
        const QString scritto = az->Stati() + QStringLiteral("\n") + az->Contatori();
        PilotaModali pilota;
        QPointer<FrmStaRegIva> f = Apri(*az, pilota);
        QPointer<frmStaRegIvaRecupero> rec =
            RecuperoDalProtocollo(f, QLatin1String(c.protocollo), true, true, QLatin1String(c.data));
        ASSERT_FALSE(rec.isNull());
        EXPECT_EQ(rec->Txt(50)->text(), QString::number(ultima + 1));
        az->messaggi.clear();
        Premi(rec, QStringLiteral("ComProsegui"));
        QCoreApplication::processEvents();
        ASSERT_FALSE(rec.isNull()) << "the recovery window closed on a refusal";
        EXPECT_TRUE(rec->isVisible());
        EXPECT_EQ(az->messaggi,
                  QStringList{QStringLiteral("Registri IVA: ") + MezzaRipresaRifiutata(c.senzaData)});
        EXPECT_EQ(rec->focusWidget(), rec->Txt(vuoto));
        EXPECT_EQ(az->Stati() + QStringLiteral("\n") + az->Contatori(), scritto);
        EXPECT_EQ(az->Fasi(), QStringLiteral("T2 2"));
        EXPECT_FALSE(QFile::exists(az->cartella.filePath(QStringLiteral("finestra.txt"))));

        Scrivi(rec->Txt(vuoto), c.senzaData ? QStringLiteral("19/06/2024") : QStringLiteral("10"));
        QTest::keyClick(rec->Txt(vuoto), Qt::Key_Tab);
        EXPECT_EQ(rec->Txt(50)->text(), QString::number(ultima + 2));
        Premi(rec, QStringLiteral("ComProsegui"));
        EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
        EXPECT_EQ(az->errori, QStringList());
        EXPECT_EQ(PrimaPaginaStampata(*az), ultima + 2);
        EXPECT_EQ(CorrispettiviStampati(*az), Corrispettivi(*az, 11, true));
        EXPECT_EQ(az->Fasi(), QStringLiteral("T2 0"));
    }
}

// "V"'s second quarter (protocols 3 to 7), after the first on pages 1 to n, died from n + 1 after its sheets
// came out; its recovery told protocol 4, which keeps the dead print's first sheet n + 1, died in turn from
// n + 2 after its sheets came out. So did the receipts register "C" printed without "Considero numero
// protocollo" (April to December, receipts 6 to 19) and its recovery told the date 19/06/2024 (receipt 10),
// which reads no protocol. The next recovery through the window told the same protocol or date leaves out
// nothing of the recovery that died, but it leaves out the first documents of the dead print, on sheet n + 1:
// without page numbers, whose notice would have the firm take out every sheet from n + 1 on, it is refused,
// naming n + 1 and, for a way out, the field typed (the date on "C"), with nothing written, the window left
// open and the dead print left to recover. With page numbers it proposes the dead recovery's n + 2 and
// prints what follows from it. Without page numbers and with the field emptied it prints the whole dead
// print again and names not valid the sheets from n + 1 on; the counter stays. The same when the chain was
// kept by an earlier build, without the protocol and date its first print started after: read as the
// period's start, it refuses alike, also once that chain's recovery at the window's proposal has died in
// turn, passing that start on.
TEST_P(DueTerminali, RecuperoSenzaNumeriDopoUnRecuperoMortoCheTenevaIlPrimoFoglio)
{
    enum class Esito { Rifiutato, DallaSuaPagina, Tutto };
    const struct {
        const char *nome;
        bool corrispettivi; // "C" by its date, else "V" by its protocol
        bool numeri;
        bool vuoto; // the protocol or date emptied
        Esito esito;
        bool senzaInizio;   // the chain kept as an earlier build kept it
        bool ripresoEMorto; // then recovered at the window's proposal, killed after its sheets came out
    } casi[] = {
        {"V, senza numeri", false, false, false, Esito::Rifiutato, false, false},
        {"V, con i numeri", false, true, false, Esito::DallaSuaPagina, false, false},
        {"V, senza numeri, protocollo vuoto", false, false, true, Esito::Tutto, false, false},
        {"C, senza numeri", true, false, false, Esito::Rifiutato, false, false},
        {"C, con i numeri", true, true, false, Esito::DallaSuaPagina, false, false},
        {"C, senza numeri, data vuota", true, false, true, Esito::Tutto, false, false},
        {"V, catena senza inizio, senza numeri", false, false, false, Esito::Rifiutato, true, false},
        {"V, catena senza inizio, con i numeri", false, true, false, Esito::DallaSuaPagina, true, false},
        {"V, catena senza inizio, senza numeri, protocollo vuoto", false, false, true, Esito::Tutto, true,
         false},
        {"C, catena senza inizio, senza numeri", true, false, false, Esito::Rifiutato, true, false},
        {"V, catena senza inizio ripresa e morta, senza numeri", false, false, false, Esito::Rifiutato, true,
         true},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        az = std::make_unique<AziendaRegIva>(GetParam());
        const QString registro = c.corrispettivi ? QStringLiteral("C") : QStringLiteral("V");
        const int ultima =
            RecuperoMortoCheTenevaIlPrimoFoglio(*az, c.corrispettivi, c.senzaInizio, c.ripresoEMorto);
        ASSERT_GE(ultima, 1);
        ASSERT_TRUE(LibroLasciato(registro, registro));
        ASSERT_EQ(Pagine(*az, registro, registro), ultima);

        const QString scritto = az->Stati() + QStringLiteral("\n") + az->Contatori();
        const QString finestra = az->cartella.filePath(QStringLiteral("finestra.txt"));
        PilotaModali pilota;
        QPointer<FrmStaRegIva> f = Apri(*az, pilota);
        QPointer<frmStaRegIvaRecupero> rec = RecuperoDalProtocollo(
            f, c.vuoto || c.corrispettivi ? QString() : QStringLiteral("4"), c.numeri, true,
            c.vuoto || !c.corrispettivi ? QString() : QStringLiteral("19/06/2024"));
        ASSERT_FALSE(rec.isNull());
        // The date the window proposes emptied too.
        if (c.vuoto && c.corrispettivi) {
            Scrivi(rec->Txt(30), QString());
            QTest::keyClick(rec->Txt(30), Qt::Key_Tab);
        }
        // Nothing of the recovery that died is left out: its own first page, and the sheet it kept stays.
        EXPECT_EQ(rec->Txt(50)->text(), QString::number(ultima + 2));
        EXPECT_EQ(rec->findChild<QLabel *>(QStringLiteral("LabFogliTenuti"))->text(),
                  c.vuoto ? QString()
                          : NotaTenutiDalRecupero(ultima + 1,
                                                  c.corrispettivi
                                                      ? QStringLiteral("l'ultima data stampata 19/06/2024")
                                                      : QStringLiteral("l'ultimo protocollo stampato 4"),
                                                  registro));
        az->messaggi.clear();
        Premi(rec, QStringLiteral("ComProsegui"));
        if (c.esito == Esito::Rifiutato) {
            QCoreApplication::processEvents();
            ASSERT_FALSE(rec.isNull()) << "the recovery window closed on a refusal";
            EXPECT_TRUE(rec->isVisible());
            EXPECT_EQ(az->messaggi,
                      QStringList{SenzaNumeriRifiutato(
                          ultima + 1, registro, c.corrispettivi ? Ripresa::Data : Ripresa::Protocollo)});
            ASSERT_NO_FATAL_FAILURE(NulloELasciato(*az, f, rec, scritto, finestra));
            continue;
        }
        EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
        EXPECT_EQ(az->errori, QStringList());
        const bool tutto = c.esito == Esito::Tutto;
        EXPECT_EQ(az->messaggi.filter(QStringLiteral("non sono validi")),
                  tutto ? QStringList{FogliNonValidi(ultima + 1, registro)} : QStringList());
        EXPECT_EQ(PrimaPaginaStampata(*az), tutto ? 0 : ultima + 2);
        if (c.corrispettivi) {
            EXPECT_EQ(CorrispettiviStampati(*az), Corrispettivi(*az, tutto ? 6 : 11, false));
        } else {
            EXPECT_EQ(ProtocolliStampati(*az), tutto ? QList<int>({3, 4, 5, 6, 7}) : QList<int>({5, 6, 7}));
        }
        if (tutto) {
            EXPECT_EQ(Pagine(*az, registro, registro), ultima);
        } else {
            EXPECT_GE(Pagine(*az, registro, registro), ultima + 2);
        }
        EXPECT_EQ(az->Fasi(), QStringLiteral("T2 0"));
        EXPECT_EQ(az->Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE StatoIva = 'E'")), 0);
    }
}

// "V"'s second quarter (protocols 3 to 7), after the first on pages 1 to n, died from n + 1 after its sheets
// came out; its recovery told protocol 4, which keeps the dead print's first sheet n + 1, died in turn from
// n + 2 after its sheets came out. So did the receipts register "C" printed without "Considero numero
// protocollo" and its recovery told the date 19/06/2024 (receipt 10). The next recovery window proposes where
// that recovery restarted, protocol 4 or the date, and page n + 2, and says that the sheet n + 1 it kept
// stays; as proposed it prints what follows from n + 2. With page numbers, the field emptied (everything
// again) or an earlier protocol or date would print again documents of sheet n + 1 on other pages: refused,
// naming n + 1, what to type and n + 2, with nothing written, the window left open and the cursor on the
// field. The same when the chain was kept by an earlier build, without its first print's start.
TEST_P(DueTerminali, RecuperoConINumeriNonRistampaIlFoglioTenutoDalRecuperoMorto)
{
    const struct {
        const char *nome;
        bool corrispettivi;              // "C" by its date, else "V" by its protocol
        std::optional<QString> digitato; // typed over the proposal
        bool senzaInizio;                // the chain kept as an earlier build kept it
    } casi[] = {
        {"V, proposta lasciata", false, std::nullopt, false},
        {"V, protocollo vuoto", false, QString(), false},
        {"V, protocollo precedente", false, QStringLiteral("3"), false},
        {"V, catena senza inizio, protocollo vuoto", false, QString(), true},
        {"C, proposta lasciata", true, std::nullopt, false},
        {"C, data vuota", true, QString(), false},
        {"C, data precedente", true, QStringLiteral("13/04/2024"), false},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        az = std::make_unique<AziendaRegIva>(GetParam());
        const QString registro = c.corrispettivi ? QStringLiteral("C") : QStringLiteral("V");
        const int ultima = RecuperoMortoCheTenevaIlPrimoFoglio(*az, c.corrispettivi, c.senzaInizio);
        ASSERT_GE(ultima, 1);
        ASSERT_TRUE(LibroLasciato(registro, registro));
        const QString scritto = az->Stati() + QStringLiteral("\n") + az->Contatori();
        const QString finestra = az->cartella.filePath(QStringLiteral("finestra.txt"));
        const QString ripresa = c.corrispettivi ? QStringLiteral("l'ultima data stampata 19/06/2024")
                                                : QStringLiteral("l'ultimo protocollo stampato 4");

        PilotaModali pilota;
        QPointer<FrmStaRegIva> f = Apri(*az, pilota);
        const QPointer<QTimer> controllo = f->findChild<QTimer *>(QStringLiteral("TimSel"));
        EXPECT_TRUE(Attendi([&] { return !f->Recupero().isNull() || !controllo->isActive(); }));
        QPointer<frmStaRegIvaRecupero> rec = f->Recupero();
        ASSERT_FALSE(rec.isNull());
        EXPECT_TRUE(rec->findChild<QCheckBox *>(QStringLiteral("CheStaNumPag"))->isChecked());
        EXPECT_EQ(rec->Txt(20)->text(), c.corrispettivi ? QString() : QStringLiteral("4"));
        EXPECT_EQ(rec->Txt(30)->text(), c.corrispettivi ? QStringLiteral("19/06/2024") : QString());
        EXPECT_EQ(rec->Txt(50)->text(), QString::number(ultima + 2));
        EXPECT_EQ(rec->findChild<QLabel *>(QStringLiteral("LabFogliTenuti"))->text(),
                  NotaTenutiDalRecupero(ultima + 1, ripresa, registro));
        if (!c.digitato) {
            EXPECT_EQ(FotografaEControlla(rec, QStringLiteral("frmStaRegIvaRecupero-fogli-del-recupero")),
                      QStringList());
            az->messaggi.clear();
            Premi(rec, QStringLiteral("ComProsegui"));
            EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
            EXPECT_EQ(az->errori, QStringList());
            EXPECT_EQ(az->messaggi.filter(QStringLiteral("salto")), QStringList());
            EXPECT_EQ(PrimaPaginaStampata(*az), ultima + 2);
            if (c.corrispettivi) {
                EXPECT_EQ(CorrispettiviStampati(*az), Corrispettivi(*az, 11, false));
            } else {
                EXPECT_EQ(ProtocolliStampati(*az), QList<int>({5, 6, 7}));
            }
            EXPECT_EQ(az->Fasi(), QStringLiteral("T2 0"));
            continue;
        }
        QLineEdit *campo = c.corrispettivi ? rec->Txt(30) : rec->Txt(20);
        Scrivi(campo, *c.digitato);
        QTest::keyClick(campo, Qt::Key_Tab);
        az->messaggi.clear();
        Premi(rec, QStringLiteral("ComProsegui"));
        QCoreApplication::processEvents();
        ASSERT_FALSE(rec.isNull()) << "the recovery window closed on a refusal";
        EXPECT_TRUE(rec->isVisible());
        EXPECT_EQ(az->messaggi,
                  QStringList{TenutiDalRecuperoRifiutato(
                      ultima + 1, ripresa, registro, c.corrispettivi ? Ripresa::Data : Ripresa::Protocollo)});
        EXPECT_EQ(rec->focusWidget(), campo);
        ASSERT_NO_FATAL_FAILURE(NulloELasciato(*az, f, rec, scritto, finestra));
    }
}

// The receipts register "C" printed without "Considero numero protocollo", its receipt 11 registered on
// 19/06/2024 as receipt 10: its final print of April to December (receipts 6 to 19), after January to March
// on pages 1 to n, died from n + 1 after its sheets came out. The recovery window told that date, alone or
// with protocol 10, says under its note on the sheet kept that the date is that of two receipts of the dead
// print, which the recovery takes as printed whatever protocol is typed, and what to do when they are not
// both on the sheets kept; the window shows it whole. From n + 2 the recovery prints the receipts after that
// day, 12 to 19.
TEST_P(DueTerminali, RecuperoDeiCorrispettiviDaUnaDataDiPiuDocumenti)
{
    for (const char *protocollo : {"", "10"}) {
        SCOPED_TRACE(*protocollo ? "data e protocollo" : "data sola");
        az = std::make_unique<AziendaRegIva>(GetParam());
        const QString giorno = az->Valore(
            QStringLiteral("SELECT DataProt AS v FROM MovPnTes WHERE PreProt = 'C' AND NumProt = 10"));
        ASSERT_TRUE(giorno.startsWith(QStringLiteral("19/06/2024"))) << giorno.toStdString();
        az->Esegui(QStringLiteral("UPDATE MovPnTes SET DataReg = ?, DataProt = ? WHERE PreProt = 'C'"
                                  " AND NumProt = 11 AND Anno = 2024"),
                   {Variant(QDate(2024, 6, 19)), Variant(QDate(2024, 6, 19))});
        const int ultima = CorrispettiviMortiDallaProposta(*az, false);
        ASSERT_GE(ultima, 1);
        ASSERT_TRUE(LibroLasciato(QStringLiteral("C"), QStringLiteral("C")));

        PilotaModali pilota;
        QPointer<FrmStaRegIva> f = Apri(*az, pilota);
        QPointer<frmStaRegIvaRecupero> rec =
            RecuperoDalProtocollo(f, QLatin1String(protocollo), true, true, QStringLiteral("19/06/2024"));
        ASSERT_FALSE(rec.isNull());
        EXPECT_EQ(rec->Txt(50)->text(), QString::number(ultima + 2));
        const QLabel *nota = rec->findChild<QLabel *>(QStringLiteral("LabFogliTenuti"));
        EXPECT_EQ(nota->text(),
                  NotaFogliTenuti(ultima + 1, Ripresa::Data) +
                      QStringLiteral(
                          "\nLa data indicata, 19/06/2024, è quella di 2 documenti della stampa interrotta:"
                          " il registro è stampato senza protocollo e il recupero li considera tutti"
                          " stampati, anche con un protocollo indicato. Se non sono tutti sui fogli tenuti,"
                          " tenere anche il foglio successivo e indicare l'ultima data stampata per intero"
                          " sui fogli tenuti e la pagina che li segue, o lasciare vuota la data per"
                          " ristampare tutto."));
        EXPECT_TRUE(nota->isVisible());
        EXPECT_EQ(FotografaEControlla(rec, QStringLiteral("frmStaRegIvaRecupero-corrispettivi-stessa-data")),
                  QStringList());
        Premi(rec, QStringLiteral("ComProsegui"));
        EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
        EXPECT_EQ(az->errori, QStringList());
        EXPECT_EQ(PrimaPaginaStampata(*az), ultima + 2);
        EXPECT_EQ(CorrispettiviStampati(*az), Corrispettivi(*az, 12, false));
        EXPECT_EQ(az->Fasi(), QStringLiteral("T2 0"));
        EXPECT_EQ(az->Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE StatoIva = 'E'")), 0);
    }
}

// The receipts register "C" printed without "Considero numero protocollo" died from n + 1 in its final print
// of April to December (receipts 6 to 19), after its sheets came out. Its recovery through the window told
// the date 19/06/2024 (receipt 10) prints the receipts after that day, and the check of the rows they look up
// reads the same receipts: with the VAT code of receipt 8 (of the dead print, before the day, not printed
// again) gone from the table of codes, it prints 11 to 19 from n + 2; with that of receipt 12 gone, it stops
// before it prints, naming it, with nothing written and the dead print left to recover.
TEST_P(DueTerminali, RecuperoDeiCorrispettiviDopoUnaDataControllaLeSueRighe)
{
    for (const int senzaCodice : {8, 12}) {
        SCOPED_TRACE(senzaCodice);
        az = std::make_unique<AziendaRegIva>(GetParam());
        const int ultima = CorrispettiviMortiDallaProposta(*az, false);
        ASSERT_GE(ultima, 1);
        ASSERT_TRUE(LibroLasciato(QStringLiteral("C"), QStringLiteral("C")));
        const QString numero =
            az->Valore(QStringLiteral("SELECT NumReg AS v FROM MovPnTes WHERE PreProt = 'C' AND NumProt = ?"),
                       {Variant(double(senzaCodice))});
        az->Esegui(
            QStringLiteral("UPDATE MovPnIva SET Iva = 'ZZ' WHERE Anno = 2024 AND NumReg = ? AND RigaIva = 1"),
            {Variant(numero)});
        const QString scritto = az->Stati() + QStringLiteral("\n") + az->Contatori();

        PilotaModali pilota;
        QPointer<FrmStaRegIva> f = Apri(*az, pilota);
        QPointer<frmStaRegIvaRecupero> rec =
            RecuperoDalProtocollo(f, QString(), true, true, QStringLiteral("19/06/2024"));
        ASSERT_FALSE(rec.isNull());
        EXPECT_EQ(rec->Txt(50)->text(), QString::number(ultima + 2));
        az->messaggi.clear();
        Premi(rec, QStringLiteral("ComProsegui"));
        EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
        EXPECT_EQ(az->errori, QStringList());
        if (senzaCodice < 10) {
            EXPECT_EQ(az->messaggi.filter(QStringLiteral("mancano")), QStringList());
            EXPECT_EQ(PrimaPaginaStampata(*az), ultima + 2);
            EXPECT_EQ(CorrispettiviStampati(*az), Corrispettivi(*az, 11, false));
            EXPECT_EQ(az->Fasi(), QStringLiteral("T2 0"));
        } else {
            EXPECT_EQ(
                az->messaggi.filter(QStringLiteral("mancano")),
                QStringList{
                    QStringLiteral("Registri IVA: La stampa definitiva interrotta del registro \"C\" non è"
                                   " stata ripresa: questi documenti rimandano a dati che mancano:\r\n"
                                   "Reg.Nr. %1 Anno 2024, protocollo C/12: il codice IVA \"ZZ\" non è nella"
                                   " tabella dei codici IVA\r\nRipristinare i dati che mancano e ripetere.")
                        .arg(numero)});
            EXPECT_FALSE(QFile::exists(az->cartella.filePath(QStringLiteral("finestra.txt"))));
            EXPECT_EQ(az->Stati() + QStringLiteral("\n") + az->Contatori(), scritto);
            EXPECT_EQ(az->Fasi(), QStringLiteral("T2 2"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backend, DueTerminali,
                         ::testing::Values(MotoreAzienda::SQLite, MotoreAzienda::PostgreSQL),
                         NomeDelMotore());

using DueDitte = ConPostgres;

// Two companies kept in two schemas of one server database print their sales books at once: the
// second is not told that the first's terminal prints its book, and each book comes out once.
TEST_F(DueDitte, StessoLibroInDueSchemiDelloStessoDatabase)
{
    AziendaRegIva prima(MotoreAzienda::PostgreSQL);
    const std::unique_ptr<AziendaRegIva> seconda = prima.AltraDittaNelloStessoDatabase();
    AltroTerminale t1(prima, "fase2", QStringLiteral("T1"));
    ASSERT_TRUE(t1.Fermo());

    AltroTerminale t2(*seconda, "nessuno", QStringLiteral("T2"));
    const QString uscita2 = t2.Fine();
    EXPECT_TRUE(uscita2.contains(QStringLiteral("stampati 1\nesito 0"))) << uscita2.toStdString();
    EXPECT_EQ(seconda->Stati() + QStringLiteral("\n") + seconda->Contatori(),
              LibriAttesi(MotoreAzienda::PostgreSQL));
    EXPECT_EQ(seconda->Fasi(), QStringLiteral("T2 0"));

    const QString uscita1 = t1.Fine();
    EXPECT_TRUE(uscita1.contains(QStringLiteral("stampati 1\nesito 0"))) << uscita1.toStdString();
    EXPECT_EQ(prima.Stati() + QStringLiteral("\n") + prima.Contatori(),
              LibriAttesi(MotoreAzienda::PostgreSQL));
}

// ---- one window per terminal, terminal code, per-register window ------------------------------

namespace
{

class SuOgniBackend : public SuMotore<MotoreAzienda>
{
protected:
    void PreparaCaso() override { az = std::make_unique<AziendaRegIva>(GetParam()); }

    std::unique_ptr<AziendaRegIva> az;
};

} // namespace

// Sales documents without a protocol date pass the sequence check (numbers only), but would
// print undated on the final book and leave its last protocol behind: the final print names
// them and stops before it writes anything; a preliminary print names them and prints.
TEST_P(SuOgniBackend, DocumentiSenzaDataDiProtocolloFermanoLaStampaDefinitiva)
{
    const QString senzaData = QStringLiteral(" WHERE PreProt = 'V' AND NumProt IN (5, 21)");
    const QString numeri = az->Valore(QStringLiteral("SELECT NumReg AS v FROM MovPnTes") + senzaData +
                                      QStringLiteral(" ORDER BY NumProt"));
    az->Esegui(QStringLiteral("UPDATE MovPnTes SET DataProt = NULL") + senzaData);
    az->Esegui(QStringLiteral("UPDATE MovPnDett SET DataProt = NULL") + senzaData);
    const QString elenco = QStringLiteral("Reg.Nr. %1 Anno 2024, protocollo V/5\r\nReg.Nr. %2 Anno 2024,"
                                          " protocollo V/21")
                               .arg(numeri.section(u'\n', 0, 0), numeri.section(u'\n', 1, 1));
    const QString libri = az->Stati() + az->Contatori();
    PilotaModali pilota;
    QPointer<FrmStaRegIva> f = Apri(*az, pilota);
    Definitiva(f, QStringLiteral("V"));
    f->findChild<QCheckBox *>(QStringLiteral("CheControlloSequenza"))->setChecked(true);
    StampaTutti(f);
    EXPECT_TRUE(pilota.InAttesa() == 0 && !pilota.Testi().last().contains(QStringLiteral("non permessa")));
    EXPECT_EQ(az->messaggi,
              QStringList{QStringLiteral("Registri IVA: Stampa definitiva del registro \"V\" non eseguita:"
                                         " questi documenti sono senza data di protocollo:\r\n") +
                          elenco +
                          QStringLiteral("\r\nIndicarne la data di protocollo e ripetere la stampa.")});
    EXPECT_EQ(az->Stati() + az->Contatori(), libri);
    EXPECT_FALSE(QFile::exists(f->ogOpzSta->osFisFileName));

    az->messaggi.clear();
    f->findChild<QRadioButton *>(QStringLiteral("OptTipoStampa(0)"))->click();
    f->Txt(40)->setText(QStringLiteral("V"));
    StampaTutti(f);
    // The end of the request says where the book went.
    const QString salvata =
        QStringLiteral("Registri IVA: La stampa è stata salvata nel file:\r\nRegistro \"V\""
                       " Registro delle fatture emesse: ") +
        f->ogOpzSta->osFisFileName;
    EXPECT_EQ(
        az->messaggi,
        (QStringList{QStringLiteral("Registri IVA: Nel registro \"V\" questi documenti sono senza data di"
                                    " protocollo:\r\n") +
                         elenco,
                     salvata}));
    EXPECT_TRUE(QFile::exists(f->ogOpzSta->osFisFileName));
    EXPECT_EQ(az->Stati() + az->Contatori(), libri);

    // Dated, they print: the book as an uninterrupted final print leaves it.
    az->Esegui(QStringLiteral("UPDATE MovPnTes SET DataProt = DataReg") + senzaData);
    az->messaggi.clear();
    Definitiva(f, QStringLiteral("V"));
    StampaTutti(f);
    EXPECT_EQ(az->messaggi, QStringList{salvata});
    EXPECT_EQ(az->Stati() + QStringLiteral("\n") + az->Contatori(), LibriAttesi(GetParam()));
    delete f;
}

// Sales documents without a registration date (Null, or on SQLite empty text) fall in no range:
// a final print would pass over them in silence, leave them unprinted and move the book's last
// protocol past them. The final print names them and stops before it writes anything; a
// preliminary print names them and prints; dated again, the book prints whole.
TEST_P(SuOgniBackend, DocumentiSenzaDataDiRegistrazioneFermanoLaStampaDefinitiva)
{
    QStringList vuoti{QStringLiteral("NULL")};
    if (GetParam() == MotoreAzienda::SQLite)
        vuoti << QStringLiteral("''") << QStringLiteral("' '") << QStringLiteral("'abc'")
              << QStringLiteral("'15/01/2024'") << QStringLiteral("'2024-02-30'")
              << QStringLiteral("'2024-03-1'") << QStringLiteral("'2024-02-15x'");
    const QString senzaData = QStringLiteral(" WHERE PreProt = 'V' AND NumProt IN (5, 21)");
    for (const QString &vuoto : vuoti) {
        SCOPED_TRACE(vuoto.toStdString());
        if (vuoto != vuoti.first())
            az = std::make_unique<AziendaRegIva>(GetParam());
        const QString numeri = az->Valore(QStringLiteral("SELECT NumReg AS v FROM MovPnTes") + senzaData +
                                          QStringLiteral(" ORDER BY NumProt"));
        az->Esegui(QStringLiteral("UPDATE MovPnTes SET DataReg = %1").arg(vuoto) + senzaData);
        const QString elenco = QStringLiteral("Reg.Nr. %1 Anno 2024, protocollo V/5\r\nReg.Nr. %2 Anno 2024,"
                                              " protocollo V/21")
                                   .arg(numeri.section(u'\n', 0, 0), numeri.section(u'\n', 1, 1));
        const QString libri = az->Stati() + az->Contatori();
        PilotaModali pilota;
        QPointer<FrmStaRegIva> f = Apri(*az, pilota);
        Definitiva(f, QStringLiteral("V"));
        StampaTutti(f);
        EXPECT_EQ(
            az->messaggi,
            QStringList{QStringLiteral("Registri IVA: Stampa definitiva del registro \"V\" non eseguita:"
                                       " questi documenti sono senza data di registrazione e resterebbero"
                                       " fuori dal registro:\r\n") +
                        elenco +
                        QStringLiteral("\r\nIndicarne la data di registrazione e ripetere la stampa.")});
        EXPECT_EQ(az->Stati() + az->Contatori(), libri);
        EXPECT_EQ(az->Valore(QStringLiteral("SELECT StatoIva AS v FROM MovPnTes") + senzaData),
                  QStringLiteral("A\nA"));
        EXPECT_FALSE(QFile::exists(f->ogOpzSta->osFisFileName));

        az->messaggi.clear();
        f->findChild<QRadioButton *>(QStringLiteral("OptTipoStampa(0)"))->click();
        f->Txt(40)->setText(QStringLiteral("V"));
        StampaTutti(f);
        const QString salvata =
            QStringLiteral("Registri IVA: La stampa è stata salvata nel file:\r\nRegistro \"V\""
                           " Registro delle fatture emesse: ") +
            f->ogOpzSta->osFisFileName;
        EXPECT_EQ(az->messaggi,
                  (QStringList{QStringLiteral("Registri IVA: Nel registro \"V\" questi documenti sono"
                                              " senza data di registrazione e non compaiono nella"
                                              " stampa:\r\n") +
                                   elenco,
                               salvata}));
        EXPECT_TRUE(QFile::exists(f->ogOpzSta->osFisFileName));
        EXPECT_EQ(az->Stati() + az->Contatori(), libri);

        az->Esegui(QStringLiteral("UPDATE MovPnTes SET DataReg = DataProt") + senzaData);
        az->messaggi.clear();
        Definitiva(f, QStringLiteral("V"));
        StampaTutti(f);
        EXPECT_EQ(az->messaggi, QStringList{salvata});
        EXPECT_EQ(az->Stati() + QStringLiteral("\n") + az->Contatori(), LibriAttesi(GetParam()));
        delete f;
    }
}

// Documents of the book that its selection misses though they are the book's: a causal the table
// lacks or one that names no register kind (no register takes them), a VAT state no step knows
// (never marked, never printed). The final print completed without them, with no word, and the book's
// counters moved; it names them, with the reasons the VAT update gives, and stops before it writes
// anything; mended, the book prints whole.
TEST_P(SuOgniBackend, DocumentiCheLaSelezioneNonPrendeFermanoLaStampaDefinitiva)
{
    const QString doc5 = QStringLiteral(" WHERE PreProt = 'V' AND NumProt = 5");
    const QString doc7 = QStringLiteral(" WHERE PreProt = 'V' AND NumProt = 7");
    const QString doc21 = QStringLiteral(" WHERE PreProt = 'V' AND NumProt = 21");
    const QString numero5 = az->Valore(QStringLiteral("SELECT NumReg AS v FROM MovPnTes") + doc5);
    const QString numero7 = az->Valore(QStringLiteral("SELECT NumReg AS v FROM MovPnTes") + doc7);
    const QString numero21 = az->Valore(QStringLiteral("SELECT NumReg AS v FROM MovPnTes") + doc21);
    const QString causale = az->Valore(QStringLiteral("SELECT Causale AS v FROM MovPnTes") + doc5);
    const QString causale7 = az->Valore(QStringLiteral("SELECT Causale AS v FROM MovPnTes") + doc7);
    az->Esegui(QStringLiteral("INSERT INTO Causali (Causale, Descrizione, TipoReg, TipoCausale)"
                              " VALUES ('FZ', 'Senza registro', NULL, 'V')"));
    az->Esegui(QStringLiteral("UPDATE MovPnTes SET Causale = 'FX'") + doc5);
    az->Esegui(QStringLiteral("UPDATE MovPnTes SET Causale = 'FZ'") + doc7);
    az->Esegui(QStringLiteral("UPDATE MovPnTes SET StatoIva = 'X'") + doc21);
    const QString libri = az->Stati() + az->Contatori();
    PilotaModali pilota;
    QPointer<FrmStaRegIva> f = Apri(*az, pilota);
    Definitiva(f, QStringLiteral("V"));
    StampaTutti(f);
    EXPECT_EQ(az->messaggi,
              QStringList{
                  QStringLiteral(
                      "Registri IVA: Stampa definitiva del registro \"V\" non eseguita: questi"
                      " documenti del registro resterebbero fuori dalla stampa:\r\nReg.Nr. %1"
                      " Anno 2024, protocollo V/5: la causale \"FX\" non è nella tabella delle"
                      " causali\r\nReg.Nr. %2 Anno 2024, protocollo V/7: la causale \"FZ\" non indica il tipo"
                      " di registro IVA (V, A o C)\r\nReg.Nr. %3 Anno 2024, protocollo V/21: lo stato IVA"
                      " 'X' non è uno di quelli previsti (nessuno, 'A', 'E', 'S')\r\nCorreggerli e"
                      " ripetere la stampa.")
                      .arg(numero5, numero7, numero21)});
    EXPECT_EQ(az->Stati() + az->Contatori(), libri);
    EXPECT_FALSE(QFile::exists(f->ogOpzSta->osFisFileName));

    az->Esegui(QStringLiteral("UPDATE MovPnTes SET Causale = ?") + doc5, {Variant(causale)});
    az->Esegui(QStringLiteral("UPDATE MovPnTes SET Causale = ?") + doc7, {Variant(causale7)});
    az->Esegui(QStringLiteral("UPDATE MovPnTes SET StatoIva = 'A'") + doc21);
    az->messaggi.clear();
    Definitiva(f, QStringLiteral("V"));
    StampaTutti(f);
    EXPECT_EQ(az->Stati() + QStringLiteral("\n") + az->Contatori(), LibriAttesi(GetParam()));
    delete f;
}

// A registration date held as text with a time, as imports of date-and-time columns write it, on the
// range's last day is that day's: the final print that ends on it prints the document (it completed
// without it, with no word, and the book's next range would start after it).
TEST(FinestraRegIva, DataConOraSullUltimoGiornoEStampata)
{
    for (const char *testo : {"2024-12-31 10:00:00", "2024-12-31T00:00:00"}) {
        SCOPED_TRACE(testo);
        AziendaRegIva az;
        const QString doc = QStringLiteral(" WHERE PreProt = 'V' AND NumProt = 21");
        az.Esegui(QStringLiteral("UPDATE MovPnTes SET DataReg = ?") + doc,
                  {Variant(QString::fromLatin1(testo))});
        PilotaModali pilota;
        QPointer<FrmStaRegIva> f = Apri(az, pilota);
        Definitiva(f, QStringLiteral("V"));
        StampaTutti(f);
        EXPECT_EQ(az.Valore(QStringLiteral("SELECT StatoIva AS v FROM MovPnTes") + doc), QStringLiteral("S"));
        EXPECT_EQ(az.Stati() + QStringLiteral("\n") + az.Contatori(), LibriAttesi());
        delete f;
    }
}

// A protocol date held as empty text is no date: the final print stops on it as on Null.
TEST(FinestraRegIva, DataDiProtocolloVuotaFermaLaStampaDefinitiva)
{
    AziendaRegIva az;
    const QString senzaData = QStringLiteral(" WHERE PreProt = 'V' AND NumProt = 5");
    const QString numero = az.Valore(QStringLiteral("SELECT NumReg AS v FROM MovPnTes") + senzaData);
    az.Esegui(QStringLiteral("UPDATE MovPnTes SET DataProt = ''") + senzaData);
    const QString libri = az.Stati() + az.Contatori();
    PilotaModali pilota;
    QPointer<FrmStaRegIva> f = Apri(az, pilota);
    Definitiva(f, QStringLiteral("V"));
    StampaTutti(f);
    EXPECT_EQ(
        az.messaggi,
        QStringList{QStringLiteral("Registri IVA: Stampa definitiva del registro \"V\" non eseguita: questi"
                                   " documenti sono senza data di protocollo:\r\nReg.Nr. %1 Anno 2024,"
                                   " protocollo V/5\r\nIndicarne la data di protocollo e ripetere la"
                                   " stampa.")
                        .arg(numero)});
    EXPECT_EQ(az.Stati() + az.Contatori(), libri);
    EXPECT_FALSE(QFile::exists(f->ogOpzSta->osFisFileName));
    delete f;
}

// The VAT-updated sale V/5 with a value the VAT update always writes left Null (or, on the embedded
// database, blank): its first VAT line's taxable amount or VAT, or its document date. The final print
// printed 0,00 (or an empty document date) on the legal book, where the update and the settlement name
// the amount, and completed. It now stops naming the value as the settlement names it, with nothing
// written; a preliminary print names it and prints; with the value back the book prints whole.
struct CasoValoreRegistro {
    const char *nome;
    const char *guasto; // on the document V/5 (%1) or its first VAT line (%2)
    const char *voce;   // how it is named after "Reg.Nr. N Anno 2024, protocollo V/5"
    bool postgres = true;
};

class ValoriDelRegistro : public SuMotore<std::tuple<CasoValoreRegistro, MotoreAzienda>>
{
protected:
    void PreparaCaso() override
    {
        if (std::get<1>(GetParam()) == MotoreAzienda::PostgreSQL && !std::get<0>(GetParam()).postgres)
            GTEST_SKIP() << "PostgreSQL cannot hold the value in the column";
        az = std::make_unique<AziendaRegIva>(std::get<1>(GetParam()));
    }

    std::unique_ptr<AziendaRegIva> az;
};

TEST_P(ValoriDelRegistro, NominatiPrimaDiScrivere)
{
    const CasoValoreRegistro &c = std::get<0>(GetParam());
    const QString doc5 = QStringLiteral(" WHERE PreProt = 'V' AND NumProt = 5");
    const QString numero5 = az->Valore(QStringLiteral("SELECT NumReg AS v FROM MovPnTes") + doc5);
    const QString riga =
        az->Valore(QStringLiteral("SELECT MIN(RigaIva) AS v FROM MovPnIva WHERE Anno = 2024 AND NumReg = %1")
                       .arg(numero5));
    const QString dove = QStringLiteral(" WHERE Anno = 2024 AND NumReg = %1").arg(numero5);
    const QString doveRiga = dove + QStringLiteral(" AND RigaIva = %1").arg(riga);
    const QString colonna = QString::fromLatin1(c.guasto).section(u' ', 0, 0);
    const QString tabella = colonna == u"DataDoc" ? QStringLiteral("MovPnTes") : QStringLiteral("MovPnIva");
    const QString doveGuasto = tabella == u"MovPnTes" ? dove : doveRiga;
    // Put back: the amount as it stood; the document date as the registration's, which the print's
    // counters do not read.
    const QString giusto =
        tabella == u"MovPnTes"
            ? QStringLiteral("DataReg")
            : az->Valore(QStringLiteral("SELECT %1 AS v FROM %2").arg(colonna, tabella) + doveGuasto);
    ASSERT_FALSE(giusto.isEmpty());
    az->Esegui(QStringLiteral("UPDATE %1 SET %2").arg(tabella, QString::fromLatin1(c.guasto)) + doveGuasto);
    const QString nominato = QStringLiteral("Reg.Nr. %1 Anno 2024, protocollo V/5").arg(numero5) +
                             QString::fromUtf8(c.voce).arg(riga);
    const QString libri = az->Stati() + az->Contatori();
    PilotaModali pilota;
    QPointer<FrmStaRegIva> f = Apri(*az, pilota);
    Definitiva(f, QStringLiteral("V"));
    StampaTutti(f);
    EXPECT_EQ(
        az->messaggi,
        QStringList{QStringLiteral("Registri IVA: Stampa definitiva del registro \"V\" non eseguita: questi"
                                   " documenti già aggiornati hanno valori che mancano:\r\n") +
                    nominato + QStringLiteral("\r\nIndicarli e ripetere la stampa.")});
    EXPECT_EQ(az->Stati() + az->Contatori(), libri);
    EXPECT_FALSE(QFile::exists(f->ogOpzSta->osFisFileName));

    az->messaggi.clear();
    f->findChild<QRadioButton *>(QStringLiteral("OptTipoStampa(0)"))->click();
    f->Txt(40)->setText(QStringLiteral("V"));
    StampaTutti(f);
    EXPECT_EQ(az->messaggi.value(0), QStringLiteral("Registri IVA: Nel registro \"V\" questi documenti già"
                                                    " aggiornati hanno valori che mancano:\r\n") +
                                         nominato);
    EXPECT_EQ(az->Stati() + az->Contatori(), libri);

    az->Esegui(QStringLiteral("UPDATE %1 SET %2 = %3").arg(tabella, colonna, giusto) + doveGuasto);
    az->messaggi.clear();
    Definitiva(f, QStringLiteral("V"));
    StampaTutti(f);
    EXPECT_EQ(az->Stati() + QStringLiteral("\n") + az->Contatori(), LibriAttesi(std::get<1>(GetParam())));
    delete f;
}

const CasoValoreRegistro CasiValoreRegistro[] = {
    {"ImpostaNull", "Imposta = NULL", ", riga IVA %1: l'importo Imposta è vuoto"},
    {"ImponibileNull", "Imponibile = NULL", ", riga IVA %1: l'importo Imponibile è vuoto"},
    {"ImpostaVuota", "Imposta = ''", ", riga IVA %1: l'importo Imposta '' non è un numero", false},
    {"DataDocumentoNull", "DataDoc = NULL", ": la data DataDoc è vuota"},
    {"DataDocumentoVuota", "DataDoc = ''", ": la data DataDoc '' non è una data", false},
};

INSTANTIATE_TEST_SUITE_P(Casi, ValoriDelRegistro,
                         ::testing::Combine(::testing::ValuesIn(CasiValoreRegistro),
                                            ::testing::Values(MotoreAzienda::SQLite,
                                                              MotoreAzienda::PostgreSQL)),
                         NomeDelCaso());

// The book's last protocol printed (LibriIva.UltDocStam) and its date left blank before the year's first
// final print: the print of the year answered done and recorded neither (a blank is no number to the
// conditional update), so that the next print would start again. Blank is none at the start of a year:
// the print records both. After the first quarter's final print, either of them Null or blank made the
// rest of the year's print go on as if none were printed; it is now named and nothing is written.
TEST_P(SuOgniBackend, UltimoProtocolloVuotoInizioAnnoONominato)
{
    const bool pg = GetParam() == MotoreAzienda::PostgreSQL;
    const QString libro = QStringLiteral(" WHERE Anno = 2024 AND TipoReg = 'V' AND Pref = 'V'");
    if (!pg) {
        az->Esegui(QStringLiteral("UPDATE LibriIva SET UltDocStam = '', DataUltDocStam = ''") + libro);
        SelRegIva sel = az->Selezioni(QStringLiteral("T1"), QStringLiteral("V"), QStringLiteral("V"));
        EXPECT_EQ(RegIva::StampaLibro(az->Contesto(), sel, az->Lancio(sel), QStringLiteral("V")), 0);
        EXPECT_EQ(az->Stati() + QStringLiteral("\n") + az->Contatori(), LibriAttesi(GetParam()));
        az = std::make_unique<AziendaRegIva>(GetParam());
    }
    SelRegIva primo = az->Selezioni(QStringLiteral("T1"), QStringLiteral("V"), QStringLiteral("V"));
    primo.gtDataRegA = QDate(2024, 3, 31);
    ASSERT_EQ(RegIva::StampaLibro(az->Contesto(), primo, az->Lancio(primo), QStringLiteral("V")), 0);
    const QString libri = az->Stati() + az->Contatori();
    az->Esegui(QStringLiteral("CREATE TABLE SfCopiaLibri AS SELECT * FROM LibriIva"));
    const struct {
        const char *colonna;
        const char *valore;
        const char *detto;
        bool postgres;
    } casi[] = {
        {"UltDocStam", "NULL", "il contatore UltDocStam è vuoto", true},
        {"UltDocStam", "''", "il contatore UltDocStam '' è vuoto", false},
        {"DataUltDocStam", "NULL", "la data DataUltDocStam è vuota", true},
        {"DataUltDocStam", "''", "la data DataUltDocStam '' è vuota", false},
    };
    for (const auto &c : casi) {
        if (pg && !c.postgres)
            continue;
        SCOPED_TRACE(testing::Message() << c.colonna << " = " << c.valore);
        const QString colonna = QString::fromLatin1(c.colonna);
        az->Esegui(QStringLiteral("UPDATE LibriIva SET %1 = %2").arg(colonna, QLatin1String(c.valore)) +
                   libro);
        az->messaggi.clear();
        SelRegIva sel = az->Selezioni(QStringLiteral("T1"), QStringLiteral("V"), QStringLiteral("V"));
        sel.gtDataRegDa = QDate(2024, 4, 1);
        EXPECT_EQ(RegIva::StampaLibro(az->Contesto(), sel, az->Lancio(sel), QStringLiteral("V")), 1);
        EXPECT_EQ(
            az->messaggi,
            QStringList{QStringLiteral("Registri IVA: Stampa definitiva del registro \"V\" non eseguita: i"
                                       " contatori del registro non si possono leggere:\r\nregistro \"V\""
                                       " del 2024: %1, ma documenti dell'anno sono già stati stampati in"
                                       " definitiva\r\nIndicarne il valore e ripetere la stampa.")
                            .arg(QString::fromUtf8(c.detto))});
        az->Esegui(QStringLiteral(
                       "UPDATE LibriIva SET %1 = (SELECT %1 FROM SfCopiaLibri S WHERE S.Anno = LibriIva.Anno"
                       " AND S.TipoReg = LibriIva.TipoReg AND S.Pref = LibriIva.Pref)")
                       .arg(colonna) +
                   libro);
        EXPECT_EQ(az->Stati() + az->Contatori(), libri);
    }
}

// The final print of the sales book "V" with a key of a sales document, or of the company's rows it goes
// through, written with a blank or in lower case. A key compares as the schema declares it: the print
// takes a document whose prefix is "v" as the book's and prints the book whole (its states and counters
// those of the sound company); a document whose prefix is "V " is in no book, and so are the documents
// of a book whose prefix or kind has a blank, and the integrations' book "VI" has none when its prefix
// is "VI ": the print of "V" completed without them with no word, or (a causal kind "V ", which the
// VAT update read as "V") left the document out of its own book. It now names each, as the VAT update
// names it, and stops before it writes anything; a prefix holding a character outside printable ASCII
// is quoted by its codes, as the flags' values are.
struct CasoChiaveRegistro {
    const char *nome;
    const char *guasto;   // on the document V/5 (%1)
    const char *ripara;   // back to the sound company
    const char *motivo;   // the reason each document is named with; empty: printed whole
    const char *prefisso; // the prefix of the documents named once damaged; empty: the document V/5
    const char *voce;     // how each is named between "Reg.Nr. N Anno 2024" and its reason
};

class ChiaviDelRegistro : public SuMotore<std::tuple<CasoChiaveRegistro, MotoreAzienda>>
{
protected:
    void PreparaCaso() override { az = std::make_unique<AziendaRegIva>(std::get<1>(GetParam())); }

    std::unique_ptr<AziendaRegIva> az;
};

TEST_P(ChiaviDelRegistro, NominatiOStampatiInteri)
{
    const CasoChiaveRegistro &c = std::get<0>(GetParam());
    az->Esegui(QStringLiteral(
        "INSERT INTO Causali (Causale, Descrizione, TipoReg, TipoCausale, SegnoPrinc, NotaVar, FattDett,"
        " Trasportatori, IntraCee, RevCharge, ImportNoCee, ImportAutRsm, SplitPay, RegimeMargine, AcqMarg,"
        " MargNormExp, RegInsoluto) SELECT 'FY', Descrizione, TipoReg, TipoCausale, SegnoPrinc, NotaVar,"
        " FattDett, Trasportatori, IntraCee, RevCharge, ImportNoCee, ImportAutRsm, SplitPay, RegimeMargine,"
        " AcqMarg, MargNormExp, RegInsoluto FROM Causali WHERE Causale = 'FV'"));
    const QString doc5 = QStringLiteral(" WHERE PreProt = 'V' AND NumProt = 5");
    const QString numero5 = az->Valore(QStringLiteral("SELECT NumReg AS v FROM MovPnTes") + doc5);
    ASSERT_EQ(az->Valore(QStringLiteral("SELECT Causale AS v FROM MovPnTes") + doc5), QStringLiteral("FV"));
    const auto esegui = [&](const char *sql) {
        for (const QString &i : QString::fromUtf8(sql).split(u';', Qt::SkipEmptyParts))
            az->Esegui(QString(i).replace(QStringLiteral("%1"), numero5));
    };
    esegui(c.guasto);
    // The documents named, by protocol.
    QStringList nominati;
    if (*c.motivo) {
        const QString numeri =
            *c.prefisso
                ? az->Valore(
                      QStringLiteral("SELECT NumReg AS v FROM MovPnTes WHERE PreProt = ? AND EXISTS (SELECT"
                                     " 1 FROM MovPnIva WHERE MovPnIva.Anno = MovPnTes.Anno AND"
                                     " MovPnIva.NumReg = MovPnTes.NumReg) ORDER BY NumProt, NumReg"),
                      {Variant(QString::fromUtf8(c.prefisso))})
                : numero5;
        for (const QString &n : numeri.split(u'\n', Qt::SkipEmptyParts))
            nominati << QStringLiteral("Reg.Nr. %1 Anno 2024").arg(n) + QString::fromUtf8(c.voce) +
                            QString::fromUtf8(c.motivo);
        ASSERT_FALSE(nominati.isEmpty());
    }
    const QString libri = az->Stati() + az->Contatori();
    PilotaModali pilota;
    QPointer<FrmStaRegIva> f = Apri(*az, pilota);
    Definitiva(f, QStringLiteral("V"));
    StampaTutti(f);
    if (nominati.isEmpty()) {
        // The request ends saying where the book went, and nothing else.
        EXPECT_EQ(az->messaggi,
                  QStringList{QStringLiteral("Registri IVA: La stampa è stata salvata nel file:\r\n"
                                             "Registro \"V\" Registro delle fatture emesse: ") +
                              f->ogOpzSta->osFisFileName});
        esegui(c.ripara);
        EXPECT_EQ(az->Stati() + QStringLiteral("\n") + az->Contatori(), LibriAttesi(std::get<1>(GetParam())));
    } else {
        QString elenco = nominati.mid(0, 20).join(QStringLiteral("\r\n"));
        if (nominati.size() > 20)
            elenco += QStringLiteral("\r\n... e altri %1").arg(nominati.size() - 20);
        EXPECT_EQ(az->messaggi,
                  QStringList{QStringLiteral("Registri IVA: Stampa definitiva del registro \"V\" non"
                                             " eseguita: questi documenti del registro resterebbero"
                                             " fuori dalla stampa:\r\n") +
                              elenco + QStringLiteral("\r\nCorreggerli e ripetere la stampa.")});
        EXPECT_EQ(az->Stati() + az->Contatori(), libri);
        EXPECT_FALSE(QFile::exists(f->ogOpzSta->osFisFileName));
    }
    delete f;
}

const CasoChiaveRegistro CasiChiaveRegistro[] = {
    {"PrefissoConUnoSpazioDopo",
     "UPDATE MovPnTes SET PreProt = 'V ' WHERE Anno = 2024 AND NumReg = %1;"
     "UPDATE MovPnDett SET PreProt = 'V ' WHERE Anno = 2024 AND NumReg = %1",
     "", "manca il registro IVA del suo tipo e prefisso nel 2024", "V ", " registro \"V\" prefisso \"V \": "},
    {"PrefissoConUnoSpazioPrima",
     "UPDATE MovPnTes SET PreProt = ' V' WHERE Anno = 2024 AND NumReg = %1;"
     "UPDATE MovPnDett SET PreProt = ' V' WHERE Anno = 2024 AND NumReg = %1",
     "", "manca il registro IVA del suo tipo e prefisso nel 2024", " V", " registro \"V\" prefisso \" V\": "},
    // A non-breaking space, as a word processor leaves it: the prefix is quoted by its characters' codes.
    {"PrefissoConUnoSpazioInseparabile",
     "UPDATE MovPnTes SET PreProt = 'V\u00a0' WHERE Anno = 2024 AND NumReg = %1;"
     "UPDATE MovPnDett SET PreProt = 'V\u00a0' WHERE Anno = 2024 AND NumReg = %1",
     "", "manca il registro IVA del suo tipo e prefisso nel 2024", "V\u00a0",
     " registro \"V\" prefisso \"V<U+00A0>\": "},
    {"PrefissoMinuscolo",
     "UPDATE MovPnTes SET PreProt = 'v' WHERE Anno = 2024 AND NumReg = %1;"
     "UPDATE MovPnDett SET PreProt = 'v' WHERE Anno = 2024 AND NumReg = %1",
     "UPDATE MovPnTes SET PreProt = 'V' WHERE Anno = 2024 AND NumReg = %1;"
     "UPDATE MovPnDett SET PreProt = 'V' WHERE Anno = 2024 AND NumReg = %1",
     "", "", ""},
    {"CausaleConUnoSpazioDopo", "UPDATE MovPnTes SET Causale = 'FV ' WHERE Anno = 2024 AND NumReg = %1", "",
     "la causale \"FV \" non è nella tabella delle causali", "", ", protocollo V/5: "},
    {"CausaleMinuscola", "UPDATE MovPnTes SET Causale = 'fv' WHERE Anno = 2024 AND NumReg = %1",
     "UPDATE MovPnTes SET Causale = 'FV' WHERE Anno = 2024 AND NumReg = %1", "", "", ""},
    {"TipoRegistroDellaCausaleConUnoSpazioDopo",
     "UPDATE Causali SET TipoReg = 'V ' WHERE Causale = 'FY';"
     "UPDATE MovPnTes SET Causale = 'FY' WHERE Anno = 2024 AND NumReg = %1",
     "", "il tipo di registro IVA 'V ' della causale \"FY\" non è né V, né A, né C", "",
     ", protocollo V/5: "},
    {"TipoRegistroDellaCausaleMinuscolo",
     "UPDATE Causali SET TipoReg = 'v' WHERE Causale = 'FY';"
     "UPDATE MovPnTes SET Causale = 'FY' WHERE Anno = 2024 AND NumReg = %1",
     "UPDATE MovPnTes SET Causale = 'FV' WHERE Anno = 2024 AND NumReg = %1", "", "", ""},
    {"PrefissoDelRegistroConUnoSpazioDopo", "UPDATE LibriIva SET Pref = 'VI ' WHERE Pref = 'VI'", "",
     "manca il registro IVA del suo tipo e prefisso nel 2024", "VI", " registro \"V\" prefisso \"VI\": "},
    {"PrefissoDelRegistroMinuscolo", "UPDATE LibriIva SET Pref = 'vi' WHERE Pref = 'VI'",
     "UPDATE LibriIva SET Pref = 'VI' WHERE Pref = 'vi'", "", "", ""},
    {"TipoDelRegistroConUnoSpazioDopo", "UPDATE LibriIva SET TipoReg = 'V ' WHERE Pref = 'VI'", "",
     "manca il registro IVA del suo tipo e prefisso nel 2024", "VI", " registro \"V\" prefisso \"VI\": "},
};

INSTANTIATE_TEST_SUITE_P(Casi, ChiaviDelRegistro,
                         ::testing::Combine(::testing::ValuesIn(CasiChiaveRegistro),
                                            ::testing::Values(MotoreAzienda::SQLite,
                                                              MotoreAzienda::PostgreSQL)),
                         NomeDelCaso());

// The final print of the sales book "V" with the VAT state of its document V/5 (Reg.Nr. 50) written
// with a blank or in lower case, as an import or a repair may leave it. The VAT update and the
// settlement read ' A' as updated; the print marked, printed and declared only a plain 'A', so that it
// completed with 20 of the book's 21 documents, left V/5 in ' A' and moved the book's counters past it,
// with no word: the document was settled and on no final register. A state now reads as the decision
// reads it: the book prints whole and V/5 is declared as plain 'S'; a state that is none of the known
// ones ('A' and a tab) is named and nothing is written; a document without a date is named whatever
// the blanks around its state. The recovery of an interrupted print takes a mark left as 'E ' or 'e'
// the same way.
struct CasoStatoRegistro {
    const char *nome;
    const char *stato;  // V/5's state: before the print, or over its mark 'E' after an interrupted one
    const char *altro;  // more of V/5 damaged ("SET" items), or empty
    bool recupero;      // the print was interrupted and the next opening recovers it
    const char *motivo; // what the print says after "Registri IVA: " (%1 the registration's number);
                        // empty: the book printed whole
};

void PrintTo(const CasoStatoRegistro &c, std::ostream *os)
{
    *os << c.nome;
}

namespace
{

const CasoStatoRegistro CasiStatoRegistro[] = {
    {"SpazioPrima", " A", "", false, ""},
    {"SpazioDopo", "A ", "", false, ""},
    {"Minuscolo", "a", "", false, ""},
    {"MinuscoloTraSpazi", " a ", "", false, ""},
    {"Tabulazione", "A\t", "", false,
     "Stampa definitiva del registro \"V\" non eseguita: questi documenti del registro resterebbero fuori "
     "dalla"
     " stampa:\r\nReg.Nr. %1 Anno 2024, protocollo V/5: lo stato IVA 'A<U+0009>' non è uno di quelli previsti"
     " (nessuno, 'A', 'E', 'S')\r\nCorreggerli e ripetere la stampa."},
    {"SpazioPrimaSenzaDataDiRegistrazione", " A", "DataReg = NULL", false,
     "Stampa definitiva del registro \"V\" non eseguita: questi documenti sono senza data di registrazione e"
     " resterebbero fuori dal registro:\r\nReg.Nr. %1 Anno 2024, protocollo V/5\r\nIndicarne la data di"
     " registrazione e ripetere la stampa."},
    {"SpazioDopoSenzaDataDiProtocollo", "A ", "DataProt = NULL", false,
     "Stampa definitiva del registro \"V\" non eseguita: questi documenti sono senza data di protocollo:\r\n"
     "Reg.Nr. %1 Anno 2024, protocollo V/5\r\nIndicarne la data di protocollo e ripetere la stampa."},
    {"RecuperoMarcaConSpazioDopo", "E ", "", true, ""},
    {"RecuperoMarcaConSpazioPrima", " E", "", true, ""},
    {"RecuperoMarcaMinuscola", "e", "", true, ""},
};

class StatiDelRegistro : public SuMotore<std::tuple<CasoStatoRegistro, MotoreAzienda>>
{
protected:
    void PreparaCaso() override { az = std::make_unique<AziendaRegIva>(std::get<1>(GetParam())); }

    std::unique_ptr<AziendaRegIva> az;
};

// The text of an uninterrupted final print of the sales book "V" through the window.
QString StampaAttesa(MotoreAzienda motore)
{
    static QHash<int, QString> testi;
    if (!testi.contains(int(motore))) {
        AziendaRegIva az(motore);
        PilotaModali pilota;
        QPointer<FrmStaRegIva> f = Apri(az, pilota);
        Definitiva(f, QStringLiteral("V"));
        StampaTutti(f);
        QFile file(f->ogOpzSta->osFisFileName);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        testi.insert(int(motore), QString::fromLatin1(file.readAll()));
        delete f;
    }
    return testi.value(int(motore));
}

} // namespace

TEST_P(StatiDelRegistro, NominatiOStampatiInteri)
{
    const CasoStatoRegistro &c = std::get<0>(GetParam());
    const MotoreAzienda motore = std::get<1>(GetParam());
    const QString doc5 = QStringLiteral(" WHERE PreProt = 'V' AND NumProt = 5");
    const QString numero5 = az->Valore(QStringLiteral("SELECT NumReg AS v FROM MovPnTes") + doc5);
    ASSERT_EQ(numero5, QStringLiteral("50"));
    const QString stato = QString::fromLatin1(c.stato);
    const auto guasta = [&] {
        az->Esegui(QStringLiteral("UPDATE MovPnTes SET StatoIva = ?") +
                       (*c.altro ? QStringLiteral(", ") + QLatin1String(c.altro) : QString()) + doc5,
                   {Variant(stato)});
        ASSERT_EQ(az->Valore(QStringLiteral("SELECT StatoIva AS v FROM MovPnTes") + doc5), stato);
    };
    if (c.recupero) {
        {
            PilotaModali pilota;
            QPointer<FrmStaRegIva> f = Apri(*az, pilota);
            Definitiva(f, QStringLiteral("V"));
            f->ogLancio = [] { return EsitoStampa::Interrotta; };
            StampaTutti(f);
            delete f;
        }
        ASSERT_EQ(az->Fasi(), QStringLiteral("T1 2"));
        ASSERT_EQ(az->Valore(QStringLiteral("SELECT StatoIva AS v FROM MovPnTes") + doc5),
                  QStringLiteral("E"));
        ASSERT_NO_FATAL_FAILURE(guasta());
        PilotaModali pilota;
        QPointer<FrmStaRegIva> f = Apri(*az, pilota);
        ASSERT_TRUE(Attendi([&] { return !f->Recupero().isNull(); }));
        QPointer<frmStaRegIvaRecupero> rec = f->Recupero();
        rec->Txt(50)->setText(QStringLiteral("1"));
        Premi(rec, QStringLiteral("ComProsegui"));
        EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
        EXPECT_EQ(az->errori, QStringList());
        EXPECT_EQ(az->Valore(QStringLiteral("SELECT StatoIva AS v FROM MovPnTes") + doc5),
                  QStringLiteral("S"));
        EXPECT_EQ(az->Stati() + QStringLiteral("\n") + az->Contatori(), LibriAttesi(motore));
        EXPECT_EQ(az->Fasi(), QStringLiteral("T1 0"));
        QFile file(az->cartella.filePath(QStringLiteral("finestra.txt")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromLatin1(file.readAll()), StampaAttesa(motore));
        return;
    }
    ASSERT_NO_FATAL_FAILURE(guasta());
    const QString libri = az->Stati() + az->Contatori();
    PilotaModali pilota;
    QPointer<FrmStaRegIva> f = Apri(*az, pilota);
    Definitiva(f, QStringLiteral("V"));
    StampaTutti(f);
    EXPECT_EQ(az->errori, QStringList());
    if (!*c.motivo) {
        EXPECT_EQ(az->messaggi,
                  QStringList{QStringLiteral("Registri IVA: La stampa è stata salvata nel file:\r\n"
                                             "Registro \"V\" Registro delle fatture emesse: ") +
                              f->ogOpzSta->osFisFileName});
        // Declared as the plain letter, whatever it was written as.
        EXPECT_EQ(az->Valore(QStringLiteral("SELECT StatoIva AS v FROM MovPnTes") + doc5),
                  QStringLiteral("S"));
        EXPECT_EQ(az->Stati() + QStringLiteral("\n") + az->Contatori(), LibriAttesi(motore));
        EXPECT_EQ(az->Fasi(), QStringLiteral("T1 0"));
        QFile file(f->ogOpzSta->osFisFileName);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromLatin1(file.readAll()), StampaAttesa(motore));
    } else {
        EXPECT_EQ(az->messaggi,
                  QStringList{QStringLiteral("Registri IVA: ") + QString::fromUtf8(c.motivo).arg(numero5)});
        EXPECT_EQ(az->Stati() + az->Contatori(), libri);
        EXPECT_EQ(az->Valore(QStringLiteral("SELECT StatoIva AS v FROM MovPnTes") + doc5), stato);
        EXPECT_FALSE(QFile::exists(f->ogOpzSta->osFisFileName));
    }
    delete f;
}

INSTANTIATE_TEST_SUITE_P(Casi, StatiDelRegistro,
                         ::testing::Combine(::testing::ValuesIn(CasiStatoRegistro),
                                            ::testing::Values(MotoreAzienda::SQLite,
                                                              MotoreAzienda::PostgreSQL)),
                         NomeDelCaso());

// A request for every sales book: a book whose documents all carry a state written with a blank (an
// import's) is among the books to print, as the decision reads them updated; it was left out, with
// no word, and its documents settled and on no final register.
TEST_P(SuOgniBackend, LibroConGliStatiScrittiConUnoSpazioEProposto)
{
    az->Esegui(QStringLiteral("UPDATE MovPnTes SET StatoIva = ' A' WHERE PreProt = 'V2' AND StatoIva = 'A'"));
    const qint64 documenti = az->Conta(
        QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE PreProt = 'V2' AND StatoIva = ' A'"));
    ASSERT_EQ(documenti, 22);
    PilotaModali pilota;
    QPointer<FrmStaRegIva> f = Apri(*az, pilota);
    Definitiva(f, QString());
    StampaTutti(f);
    QStringList prefissi;
    for (const LibroRegIva &l : f->Libri())
        prefissi << l.prefisso;
    EXPECT_EQ(prefissi.join(u','), QStringLiteral("V,V2,VI"));
    EXPECT_EQ(az->errori, QStringList());
    EXPECT_EQ(az->Valore(QStringLiteral("SELECT DISTINCT StatoIva AS v FROM MovPnTes WHERE PreProt = 'V2'"
                                        " AND NumProt IS NOT NULL")),
              QStringLiteral("S"));
    EXPECT_EQ(
        az->Valore(QStringLiteral("SELECT UltDocStam AS v FROM LibriIva WHERE Anno = 2024 AND TipoReg = 'V'"
                                  " AND Pref = 'V2'")),
        QStringLiteral("22"));
    delete f;
}

// A request for every sales book reads the margin flag of the books as the decision reads flags: the
// used-goods book "BU" written ' S', 'S ' or 's' is a margin-scheme book and stays out of the ordinary
// register; it was proposed, so that its documents would print on the ordinary register and be declared
// printed before the margin-scheme register saw them. A flag that is no 'S' ('S' and a tab) is an
// ordinary book's, as the margin-scheme register reads it too.
TEST_P(SuOgniBackend, RegimeMargineDelLibroLettoComeIndicatore)
{
    const struct {
        const char *valore, *libri;
    } casi[] = {
        {"S", "V,V2,VI"}, {" S", "V,V2,VI"}, {"S ", "V,V2,VI"}, {"s", "V,V2,VI"}, {"S\t", "BU,V,V2,VI"}};
    for (const auto &c : casi) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.valore)));
        az->Esegui(
            QStringLiteral("UPDATE LibriIva SET RegimeMargine = ? WHERE TipoReg = 'V' AND Pref = 'BU'"),
            {Variant(QString::fromLatin1(c.valore))});
        const QString libri = az->Stati() + az->Contatori();
        PilotaModali pilota;
        QPointer<FrmStaRegIva> f = Apri(*az, pilota);
        Intervallo(f);
        StampaTutti(f);
        QStringList prefissi;
        for (const LibroRegIva &l : f->Libri())
            prefissi << l.prefisso;
        EXPECT_EQ(prefissi.join(u','), QLatin1String(c.libri));
        EXPECT_EQ(az->errori, QStringList());
        EXPECT_EQ(az->Stati() + az->Contatori(), libri);
        delete f;
    }
}

// The sequence check of a final print with credit notes numbered apart passes over the sales invoices
// by the sign of their causal: written ' D' or 'D ', as an import may leave it, the invoices were in
// neither pass, so that a gap among them (V/21 numbered 23) let the final print go on. The sign now
// reads as the decision reads flags: the gap stops the print as the sound company's does; a sign that
// is neither 'D' nor 'A' ('D' and a tab) leaves its documents in no pass and is named itself.
TEST_P(SuOgniBackend, SegnoDellaCausaleNelControlloDiSequenza)
{
    az->parametri.insert(QStringLiteral("ditta.numncsepar"), QStringLiteral("S"));
    const QString doc21 = QStringLiteral(" WHERE PreProt = 'V' AND NumProt = 21");
    ASSERT_EQ(az->Valore(QStringLiteral("SELECT Causale AS v FROM MovPnTes") + doc21), QStringLiteral("FV"));
    az->Esegui(QStringLiteral("UPDATE MovPnTes SET NumProt = 23") + doc21);
    const QString data23 = UtilComuni::Formatta(
        Variant(UtilComuni::AData(Variant(az->Valore(QStringLiteral("SELECT DataProt AS v FROM MovPnTes WHERE"
                                                                    " PreProt = 'V' AND NumProt = 23"))))),
        QStringLiteral("dd/mm/yyyy"));
    const QString data1 = UtilComuni::Formatta(
        Variant(UtilComuni::AData(Variant(az->Valore(QStringLiteral("SELECT DataProt AS v FROM MovPnTes WHERE"
                                                                    " PreProt = 'V' AND NumProt = 1"))))),
        QStringLiteral("dd/mm/yyyy"));
    ASSERT_EQ(
        az->Valore(QStringLiteral("SELECT Causale AS v FROM MovPnTes WHERE PreProt = 'V' AND NumProt = 1")),
        QStringLiteral("FV"));
    const QString buco = QStringLiteral("Numero non in sequenza per la registrazione V/23 del ") + data23;
    const struct {
        const char *segno;
        QString msg;
    } casi[] = {
        {"D", buco},
        {" D", buco},
        {"D ", buco},
        {"d", buco},
        {"D\t", QStringLiteral("Segno della causale \"FV\" non previsto ('D<U+0009>', né 'D' né 'A') per la"
                               " registrazione V/1 del ") +
                    data1}};
    const QString libri = az->Stati() + az->Contatori();
    for (const auto &c : casi) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.segno)));
        az->Esegui(QStringLiteral("UPDATE Causali SET SegnoPrinc = ? WHERE Causale = 'FV'"),
                   {Variant(QString::fromLatin1(c.segno))});
        PilotaModali pilota;
        QPointer<FrmStaRegIva> f = Apri(*az, pilota);
        Definitiva(f, QStringLiteral("V"));
        f->findChild<QCheckBox *>(QStringLiteral("CheControlloSequenza"))->setChecked(true);
        pilota.Premi(QStringLiteral("Ok"));
        StampaTutti(f);
        EXPECT_EQ(pilota.InAttesa(), 0);
        EXPECT_EQ(pilota.Testi().value(pilota.Testi().size() - 1),
                  c.msg + QStringLiteral(" Stampa non permessa"));
        EXPECT_EQ(az->errori, QStringList());
        EXPECT_EQ(az->Stati() + az->Contatori(), libri);
        EXPECT_FALSE(QFile::exists(f->ogOpzSta->osFisFileName));
        delete f;
    }
}

// The book "V" printed final, then reprinted through the window after its protocol 10: the documents after
// it come out. With the VAT code of V/12 gone from the table of codes, the reprint after 10 stops before it
// prints, naming the code, on every backend: the values of its check go to their own placeholders.
TEST_P(SuOgniBackend, RistampaDopoUnProtocollo)
{
    SelRegIva sel = az->Selezioni(QStringLiteral("T1"), QStringLiteral("V"), QStringLiteral("V"));
    ASSERT_EQ(RegIva::StampaLibro(az->Contesto(), sel, az->Lancio(sel), QStringLiteral("V")), 0);
    const auto ristampa = [&](QPointer<FrmStaRegIva> f) {
        Intervallo(f);
        f->findChild<QRadioButton *>(QStringLiteral("OptTipoStampa(2)"))->click();
        f->findChild<QCheckBox *>(QStringLiteral("CheStaNumPag"))->setChecked(false);
        f->Txt(70)->setText(QStringLiteral("V"));
        f->Txt(80)->setText(QStringLiteral("10"));
        f->Txt(90)->clear();
        StampaTutti(f);
    };
    const QString libri = az->Stati() + az->Contatori();
    PilotaModali pilota;
    QPointer<FrmStaRegIva> f = Apri(*az, pilota);
    ristampa(f);
    EXPECT_EQ(az->errori, QStringList());
    const QList<int> dopo{11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
    EXPECT_EQ(ProtocolliStampati(*az), dopo);
    EXPECT_EQ(az->Stati() + az->Contatori(), libri);
    delete f;

    const QString doc12 = QStringLiteral(" WHERE PreProt = 'V' AND NumProt = 12");
    const QString numero12 = az->Valore(QStringLiteral("SELECT NumReg AS v FROM MovPnTes") + doc12);
    az->Esegui(
        QStringLiteral("UPDATE MovPnIva SET Iva = 'ZZ' WHERE Anno = 2024 AND NumReg = %1").arg(numero12));
    QFile::remove(az->cartella.filePath(QStringLiteral("finestra.txt")));
    az->messaggi.clear();
    f = Apri(*az, pilota);
    ristampa(f);
    EXPECT_EQ(az->errori, QStringList());
    EXPECT_EQ(
        az->messaggi,
        QStringList{QStringLiteral("Registri IVA: Ristampa del registro \"V\" non eseguita: questi documenti"
                                   " rimandano a dati che mancano:\r\nReg.Nr. %1 Anno 2024, protocollo V/12:"
                                   " il codice IVA \"ZZ\" non è nella tabella dei codici IVA\r\nRipristinare"
                                   " i dati che mancano e ripetere.")
                        .arg(numero12)});
    EXPECT_FALSE(QFile::exists(az->cartella.filePath(QStringLiteral("finestra.txt"))));
    delete f;
}

// The receipts register "C" printed final without "Considero numero protocollo", then reprinted through the
// window after protocol 5 of 19/06/2024: its print reads each receipt by its date alone, so the receipts
// after that day come out, 11 to 19, and the check of the rows they look up reads the same receipts. With
// the VAT code of receipt 8 (before the day, not reprinted) gone from the table of codes, the reprint still
// prints them; with that of receipt 12 gone, it stops before it prints, naming it.
TEST_P(SuOgniBackend, RistampaDeiCorrispettiviDopoUnaData)
{
    SelRegIva sel = az->Selezioni(QStringLiteral("T1"), QStringLiteral("C"), QStringLiteral("C"));
    ASSERT_EQ(sel.giConsNumProt, 0);
    ASSERT_EQ(RegIva::StampaLibro(az->Contesto(), sel, az->Lancio(sel), QStringLiteral("C")), 0);
    const QString libri = az->Stati() + az->Contatori();
    for (const int senzaCodice : {8, 12}) {
        SCOPED_TRACE(senzaCodice);
        const QString numero =
            az->Valore(QStringLiteral("SELECT NumReg AS v FROM MovPnTes WHERE PreProt = 'C' AND NumProt = ?"),
                       {Variant(double(senzaCodice))});
        const QString codice = az->Valore(
            QStringLiteral("SELECT Iva AS v FROM MovPnIva WHERE Anno = 2024 AND NumReg = ? AND RigaIva = 1"),
            {Variant(numero)});
        az->Esegui(
            QStringLiteral("UPDATE MovPnIva SET Iva = 'ZZ' WHERE Anno = 2024 AND NumReg = ? AND RigaIva = 1"),
            {Variant(numero)});
        QFile::remove(az->cartella.filePath(QStringLiteral("finestra.txt")));
        az->messaggi.clear();
        PilotaModali pilota;
        QPointer<FrmStaRegIva> f = Apri(*az, pilota);
        Intervallo(f);
        f->findChild<QRadioButton *>(QStringLiteral("OptTipoStampa(2)"))->click();
        f->findChild<QCheckBox *>(QStringLiteral("CheStaNumPag"))->setChecked(false);
        f->findChild<QCheckBox *>(QStringLiteral("CheNumProtocollo"))->setChecked(false);
        f->Txt(70)->setText(QStringLiteral("C"));
        f->Txt(80)->setText(QStringLiteral("5"));
        f->Txt(90)->setText(QStringLiteral("19/06/2024"));
        StampaTutti(f);
        EXPECT_EQ(az->errori, QStringList());
        if (senzaCodice < 10) {
            EXPECT_EQ(az->messaggi.filter(QStringLiteral("mancano")), QStringList());
            EXPECT_EQ(CorrispettiviStampati(*az), Corrispettivi(*az, 11, false));
        } else {
            EXPECT_EQ(
                az->messaggi,
                QStringList{QStringLiteral("Registri IVA: Ristampa del registro \"C\" non eseguita: questi"
                                           " documenti rimandano a dati che mancano:\r\nReg.Nr. %1 Anno"
                                           " 2024, protocollo C/12: il codice IVA \"ZZ\" non è nella"
                                           " tabella dei codici IVA\r\nRipristinare i dati che mancano e"
                                           " ripetere.")
                                .arg(numero)});
            EXPECT_FALSE(QFile::exists(az->cartella.filePath(QStringLiteral("finestra.txt"))));
        }
        EXPECT_EQ(az->Stati() + az->Contatori(), libri);
        delete f;
        az->Esegui(
            QStringLiteral("UPDATE MovPnIva SET Iva = ? WHERE Anno = 2024 AND NumReg = ? AND RigaIva = 1"),
            {Variant(codice), Variant(numero)});
    }
}

// The receipts register "C" printed final with "Considero numero protocollo". Its reprint after the last
// receipt printed well needs the protocol and the date of that receipt, 10 of 19/06/2024: with one of them
// alone it would print from the period's first receipt. The window refuses it before it prints, naming what
// is missing, with the focus on the empty field; the print asked for by the model alike stops, naming it,
// and prints nothing. With both it prints 11 to 19.
TEST_P(SuOgniBackend, RistampaDeiCorrispettiviPerProtocolloChiedeProtocolloEData)
{
    SelRegIva def = az->Selezioni(QStringLiteral("T1"), QStringLiteral("C"), QStringLiteral("C"));
    def.giConsNumProt = 1;
    ASSERT_EQ(RegIva::StampaLibro(az->Contesto(), def, az->Lancio(def), QStringLiteral("C")), 0);
    const QString libri = az->Stati() + az->Contatori();
    const QString finestra = az->cartella.filePath(QStringLiteral("finestra.txt"));
    // The window's reprint with the protocol and the date given: its last field's focus and the message.
    const auto ristampa = [&](const QString &protocollo, const QString &data, PilotaModali &pilota) {
        QPointer<FrmStaRegIva> f = Apri(*az, pilota);
        Intervallo(f);
        f->findChild<QRadioButton *>(QStringLiteral("OptTipoRegistro(2)"))->click();
        f->findChild<QRadioButton *>(QStringLiteral("OptTipoStampa(2)"))->click();
        f->findChild<QCheckBox *>(QStringLiteral("CheStaNumPag"))->setChecked(false);
        f->findChild<QCheckBox *>(QStringLiteral("CheNumProtocollo"))->setChecked(true);
        f->Txt(70)->setText(QStringLiteral("C"));
        f->Txt(80)->setText(protocollo);
        f->Txt(90)->setText(data);
        return f;
    };
    for (const MezzaRipresa &c : MezzeRiprese) {
        SCOPED_TRACE(c.nome);
        QFile::remove(finestra);
        az->messaggi.clear();
        PilotaModali pilota;
        QPointer<FrmStaRegIva> f = ristampa(QLatin1String(c.protocollo), QLatin1String(c.data), pilota);
        const qsizetype detti = pilota.Testi().size();
        pilota.Premi(QStringLiteral("Ok"));
        Premi(f, QStringLiteral("ComStampa"));
        EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
        EXPECT_EQ(pilota.Testi().mid(detti), QStringList{MezzaRipresaRifiutata(c.senzaData)});
        EXPECT_EQ(f->focusWidget(), f->Txt(c.senzaData ? 90 : 80));
        EXPECT_FALSE(f->AltDat());
        EXPECT_FALSE(QFile::exists(finestra));
        delete f;

        SelRegIva ris = az->Selezioni(QStringLiteral("T1"), QStringLiteral("C"), QStringLiteral("C"), 2);
        ris.giConsNumProt = 1;
        ris.glNumRistampa = QByteArray(c.protocollo).toInt();
        ris.gtDataRistampa = c.senzaData ? Data::Vuota() : QDate(2024, 6, 19);
        const qsizetype stampati = az->stampati.size();
        EXPECT_EQ(RegIva::StampaLibro(az->Contesto(), ris, az->Lancio(ris), QStringLiteral("C")), 1);
        EXPECT_EQ(az->messaggi,
                  QStringList{QStringLiteral("Registri IVA: ") + MezzaRipresaRifiutata(c.senzaData)});
        EXPECT_EQ(az->stampati.size(), stampati);
        EXPECT_EQ(az->errori, QStringList());
        EXPECT_EQ(az->Stati() + az->Contatori(), libri);
    }
    SCOPED_TRACE("protocollo e data");
    QFile::remove(finestra);
    az->messaggi.clear();
    PilotaModali pilota;
    QPointer<FrmStaRegIva> f = ristampa(QStringLiteral("10"), QStringLiteral("19/06/2024"), pilota);
    StampaTutti(f);
    EXPECT_EQ(az->messaggi.filter(QStringLiteral("Manca")), QStringList());
    EXPECT_EQ(CorrispettiviStampati(*az), Corrispettivi(*az, 11, true));
    delete f;
    EXPECT_EQ(az->errori, QStringList());
    EXPECT_EQ(az->Stati() + az->Contatori(), libri);
}

INSTANTIATE_TEST_SUITE_P(Backend, SuOgniBackend,
                         ::testing::Values(MotoreAzienda::SQLite, MotoreAzienda::PostgreSQL),
                         NomeDelMotore());

// A flag of the company's tables that decides what a register's final print puts on the book or in
// its summaries, written with a blank before or after it, in lower case or followed by a tab, as an
// import or a repair may leave it. The VAT update's decision reads a flag trimmed of blanks, in any
// case (DbDialetto::IndicatoreDi); the print compared some exactly and the others without case only,
// so that the book printed other figures than the settlement counted, with no word: the code N41
// written '3 ' lost its note and the section of the exempt codes, a deferred sale ' VS' printed as
// ordinary, a cash-basis invoice ' S' left the section "IVA PER CASSA". Each now prints the book as
// the sound company's. A value followed by a tab is no value the flags' one reading places
// (ElencoIndicatori): a cash-basis flag neither 'S' nor 'N', a causal's kind with a tab, which the
// decision read as an ordinary kind, and the register with it ('VS' and a tab printed as a plain sale,
// 'CV' and a tab as receipts not to spread), a split payment or intra-EU flag, a code's exclusion from
// the book's note (each printed as an 'N': 'S' and a tab was no split payment), the year's accounting
// kind (printed as another accounting's layout), or a VAT kind that has no place in the summaries (nor
// "0" to "5"), is named and nothing is written. A VAT kind
// with a zero before it ('03') is that kind to every reader, as the update and the settlement count it:
// the print named it as unknown and wrote nothing. A value after a non-breaking space, which looks like
// the blank the rule trims, is named, quoted by its code; so is a letter that is none of the flag's (a
// causal's kind 'X' was printed as an ordinary one), but for the year's accounting kind, where any letter
// but 'G' is an accounting other than ordinary and prints its layout.
struct IndicatoreRegistro {
    const char *nome;
    int tipo;              // the register printed: 0 sales, 1 purchases, 2 receipts
    const char *libro;     // its book
    const char *prepara;   // statements making the sound company from the demo, ';' between
    const char *documenti; // the documents the flag is on: a SELECT of "NumReg NumProt" each, by
                           // protocol, or the VAT code whose documents of the book they are
    const char *scrivi;    // the statement writing the flag: ? its value, %1 the first document's NumReg
    const char *sano;      // the sound value
    const char *letto;     // what the decision reads it followed by a tab as; empty: named
    const char *motivo;    // named: why each document is (%1 the value as stored)
    const char *altro = nullptr; // what a letter none of the flag's reads as; nullptr: named
};

void PrintTo(const IndicatoreRegistro &c, std::ostream *os)
{
    *os << c.nome;
}

namespace
{

const IndicatoreRegistro IndicatoriRegistro[] = {
    {"TipoIvaNonImponibile", 0, "V", "", "N41", "UPDATE TabIva SET TipoIva = ? WHERE Iva = 'N41'", "3", "",
     "il tipo IVA '%1' del codice IVA \"N41\" non è uno di quelli previsti (da 0 a 5)"},
    {"TipoIvaImponibile", 0, "V", "", "10", "UPDATE TabIva SET TipoIva = ? WHERE Iva = '10'", "0", "",
     "il tipo IVA '%1' del codice IVA \"10\" non è uno di quelli previsti (da 0 a 5)"},
    {"TipoCausaleDifferita", 0, "V",
     "UPDATE MovPnTes SET Causale = 'FVD' WHERE PreProt = 'V' AND NumProt = 5",
     "SELECT CAST(NumReg AS TEXT) || ' ' || CAST(NumProt AS TEXT) AS v FROM MovPnTes WHERE PreProt = 'V'"
     " AND Causale = 'FVD' ORDER BY NumProt, NumReg",
     "UPDATE Causali SET TipoCausale = ? WHERE Causale = 'FVD'", "VS", "",
     "il valore '%1' di Causali.TipoCausale della causale \"FVD\" non è uno di quelli previsti ('V', 'A', "
     "'C', 'CV', 'VS', 'AS', 'IS', 'PS', 'I', 'P', 'G' o vuoto)"},
    {"TipoCausaleVentilazione", 2, "C", "",
     "SELECT CAST(NumReg AS TEXT) || ' ' || CAST(NumProt AS TEXT) AS v FROM MovPnTes WHERE PreProt = 'C'"
     " AND Causale = 'CVE' ORDER BY NumProt, NumReg",
     "UPDATE Causali SET TipoCausale = ? WHERE Causale = 'CVE'", "CV", "",
     "il valore '%1' di Causali.TipoCausale della causale \"CVE\" non è uno di quelli previsti ('V', 'A', "
     "'C', 'CV', 'VS', 'AS', 'IS', 'PS', 'I', 'P', 'G' o vuoto)"},
    {"IvaPerCassa", 0, "V2", "",
     "SELECT CAST(NumReg AS TEXT) || ' ' || CAST(NumProt AS TEXT) AS v FROM MovPnTes WHERE PreProt = 'V2'"
     " AND NumProt = (SELECT MIN(NumProt) FROM MovPnTes WHERE PreProt = 'V2' AND IvaPerCassa = 'S')",
     "UPDATE MovPnTes SET IvaPerCassa = ? WHERE Anno = 2024 AND NumReg = %1", "S", "",
     "l'indicatore di IVA per cassa '%1' non è né 'S' né 'N'"},
    {"SplitPayment", 0, "V2", "",
     "SELECT CAST(NumReg AS TEXT) || ' ' || CAST(NumProt AS TEXT) AS v FROM MovPnTes WHERE PreProt = 'V2'"
     " AND Causale = 'FSP' ORDER BY NumProt, NumReg",
     "UPDATE Causali SET SplitPay = ? WHERE Causale = 'FSP'", "S", "",
     "il valore '%1' di Causali.SplitPay della causale \"FSP\" non è uno di quelli previsti ('S', 'N' o "
     "vuoto)"},
    {"IntraCee", 0, "VI",
     "UPDATE MovPnTes SET Causale = 'VIN', DatiIntraCee = 'Intrastat n. 7 del 31/01/2024' WHERE PreProt = "
     "'VI'",
     "SELECT CAST(NumReg AS TEXT) || ' ' || CAST(NumProt AS TEXT) AS v FROM MovPnTes WHERE PreProt = 'VI'"
     " ORDER BY NumProt, NumReg",
     "UPDATE Causali SET IntraCee = ? WHERE Causale = 'VIN'", "S", "",
     "il valore '%1' di Causali.IntraCee della causale \"VIN\" non è uno di quelli previsti ('S', 'N' o "
     "vuoto)"},
    {"EsclusoDalBollato", 1, "A", "", "22I", "UPDATE TabIva SET EsclBollato = ? WHERE Iva = '22I'", "S", "",
     "il valore '%1' di TabIva.EsclBollato del codice IVA \"22I\" non è uno di quelli previsti ('S', 'N' o"
     " vuoto)"},
    // The year's accounting kind names no document: the book is refused with it.
    {"TipoContabilita", 0, "V", "", "", "UPDATE TabEseCoge SET TipoContabilita = ? WHERE Anno = 2024", "G",
     "",
     "il valore '%1' di TabEseCoge.TipoContabilita dell'esercizio 2024 non si legge: ha un carattere che"
     " nessun valore ha",
     "S"},
};

// The documents the flag is on, "NumReg NumProt" each, by protocol: those the case selects, or those of
// the book with a VAT line of the code it names.
QStringList Documenti(AziendaRegIva &az, const IndicatoreRegistro &c)
{
    const QString documenti = QString::fromUtf8(c.documenti);
    if (documenti.isEmpty())
        return {};
    if (documenti.startsWith(QStringLiteral("SELECT")))
        return az.Valore(documenti).split(u'\n', Qt::SkipEmptyParts);
    return az
        .Valore(QStringLiteral(
                    "SELECT CAST(t.NumReg AS TEXT) || ' ' || CAST(t.NumProt AS TEXT) AS v FROM MovPnTes t"
                    " WHERE t.PreProt = ? AND EXISTS (SELECT 1 FROM MovPnIva i WHERE i.Anno = t.Anno"
                    " AND i.NumReg = t.NumReg AND i.Iva = ?) ORDER BY t.NumProt, t.NumReg"),
                {Variant(QString::fromLatin1(c.libro)), Variant(documenti)})
        .split(u'\n', Qt::SkipEmptyParts);
}

// How a value is written: the sound one, with a blank before or after it, in lower case, followed by a
// tab, after a non-breaking space, as a letter (a digit) that is none of the flag's, or (a number) with
// a zero before it.
enum class Scrittura {
    Sano,
    SpazioPrima,
    SpazioDopo,
    Minuscolo,
    Tabulazione,
    Letto,
    ZeroPrima,
    SpazioInseparabile,
    Altro,
    AltroLetto
};

QString Scritto(const IndicatoreRegistro &c, Scrittura s)
{
    const QString v = QString::fromUtf8(c.sano);
    switch (s) {
    case Scrittura::Sano:
        return v;
    case Scrittura::SpazioPrima:
        return u' ' + v;
    case Scrittura::SpazioDopo:
        return v + u' ';
    case Scrittura::Minuscolo:
        return v.toLower();
    case Scrittura::Tabulazione:
        return v + u'\t';
    case Scrittura::Letto:
        return QString::fromUtf8(c.letto);
    case Scrittura::ZeroPrima:
        return u'0' + v;
    case Scrittura::SpazioInseparabile:
        return QChar(0x00a0) + v;
    case Scrittura::Altro:
        return v.at(0).isDigit() ? QStringLiteral("9") : QStringLiteral("X");
    case Scrittura::AltroLetto:
        return QString::fromUtf8(c.altro);
    }
    return v;
}

// What a final print of the book left: its messages (the company's folder as "<cartella>"), its text,
// the books (entry states and counters) and the phase rows.
struct StampaLibroFinestra {
    QStringList messaggi;
    QString testo, libri, fasi;
};

StampaLibroFinestra StampaIndicatore(AziendaRegIva &az, const IndicatoreRegistro &c)
{
    az.messaggi.clear();
    PilotaModali pilota;
    QPointer<FrmStaRegIva> f = Apri(az, pilota);
    f->findChild<QRadioButton *>(QStringLiteral("OptTipoRegistro(%1)").arg(c.tipo))->click();
    Definitiva(f, QString::fromLatin1(c.libro));
    StampaTutti(f);
    StampaLibroFinestra s;
    for (QString m : std::as_const(az.messaggi))
        s.messaggi << m.replace(az.cartella.path(), QStringLiteral("<cartella>"));
    QFile file(f->ogOpzSta->osFisFileName);
    if (file.open(QIODevice::ReadOnly))
        s.testo = QString::fromLatin1(file.readAll());
    s.libri = az.Stati() + QStringLiteral("\n") + az.Contatori();
    s.fasi = az.Fasi();
    EXPECT_EQ(az.errori, QStringList());
    delete f;
    return s;
}

// The company of the case with the flag written so.
void ScriviIndicatore(AziendaRegIva &az, const IndicatoreRegistro &c, const QString &valore,
                      const QString &documento)
{
    az.Esegui(QString::fromUtf8(c.scrivi).replace(QStringLiteral("%1"), documento), {Variant(valore)});
}

void Prepara(AziendaRegIva &az, const IndicatoreRegistro &c)
{
    for (const QString &s : QString::fromUtf8(c.prepara).split(u';', Qt::SkipEmptyParts))
        az.Esegui(s);
}

// The final print of the book with the flag as written (the sound value, or what a damaged one reads as).
StampaLibroFinestra StampaAttesaIndicatore(const IndicatoreRegistro &c, Scrittura s, MotoreAzienda motore)
{
    static QHash<QString, StampaLibroFinestra> attese;
    const QString chiave =
        QString::fromLatin1(c.nome) + u' ' + QString::number(int(s)) + u' ' + QString::number(int(motore));
    if (!attese.contains(chiave)) {
        AziendaRegIva az(motore);
        Prepara(az, c);
        const QString documento = Documenti(az, c).value(0).section(u' ', 0, 0);
        ScriviIndicatore(az, c, Scritto(c, s), documento);
        attese.insert(chiave, StampaIndicatore(az, c));
    }
    return attese.value(chiave);
}

const char *const NomiScritture[] = {"", "SpazioPrima", "SpazioDopo",         "Minuscolo", "Tabulazione",
                                     "", "ZeroPrima",   "SpazioInseparabile", "Altro",     ""};

// Every flag written each way, on both backends; lower case only where the flag has a letter, a zero
// before it only where it is a number.
std::vector<std::tuple<IndicatoreRegistro, Scrittura, MotoreAzienda>> CasiIndicatoriRegistro()
{
    std::vector<std::tuple<IndicatoreRegistro, Scrittura, MotoreAzienda>> casi;
    for (const IndicatoreRegistro &c : IndicatoriRegistro)
        for (Scrittura s :
             {Scrittura::SpazioPrima, Scrittura::SpazioDopo, Scrittura::Minuscolo, Scrittura::Tabulazione,
              Scrittura::ZeroPrima, Scrittura::SpazioInseparabile, Scrittura::Altro})
            if ((s != Scrittura::Minuscolo || Scritto(c, s) != QString::fromUtf8(c.sano)) &&
                (s != Scrittura::ZeroPrima || QString::fromUtf8(c.sano).toInt() > 0 ||
                 QString::fromUtf8(c.sano) == u"0"))
                for (MotoreAzienda m : {MotoreAzienda::SQLite, MotoreAzienda::PostgreSQL})
                    casi.emplace_back(c, s, m);
    return casi;
}

class IndicatoriDelRegistro : public SuMotore<std::tuple<IndicatoreRegistro, Scrittura, MotoreAzienda>>
{
};

} // namespace

TEST_P(IndicatoriDelRegistro, NominatiOStampatiInteri)
{
    const auto &[c, s, motore] = GetParam();
    const QString valore = Scritto(c, s);
    const bool nominato = (s == Scrittura::Tabulazione && !*c.letto) || s == Scrittura::SpazioInseparabile ||
                          (s == Scrittura::Altro && !c.altro);
    const StampaLibroFinestra atteso =
        nominato ? StampaLibroFinestra{}
                 : StampaAttesaIndicatore(c,
                                          s == Scrittura::Tabulazione ? Scrittura::Letto
                                          : s == Scrittura::Altro     ? Scrittura::AltroLetto
                                                                      : Scrittura::Sano,
                                          motore);
    if (!nominato) {
        ASSERT_FALSE(atteso.testo.isEmpty()) << atteso.messaggi.join(u'\n').toStdString();
    }

    AziendaRegIva az(motore);
    Prepara(az, c);
    const QStringList documenti = Documenti(az, c);
    ScriviIndicatore(az, c, valore, documenti.value(0).section(u' ', 0, 0));
    const QString libri = az.Stati() + QStringLiteral("\n") + az.Contatori();
    const StampaLibroFinestra stampa = StampaIndicatore(az, c);
    EXPECT_EQ(stampa.fasi, QStringLiteral("T1 0"));
    if (!nominato) {
        EXPECT_EQ(stampa.messaggi, atteso.messaggi);
        EXPECT_EQ(stampa.testo, atteso.testo);
        EXPECT_EQ(stampa.libri, atteso.libri);
        return;
    }
    if (documenti.isEmpty()) {
        EXPECT_EQ(stampa.messaggi,
                  QStringList{
                      QStringLiteral("Registri IVA: Stampa definitiva del registro \"%1\" non eseguita:\r\n")
                          .arg(QLatin1String(c.libro)) +
                      QString::fromUtf8(c.motivo).arg(UtilComuni::ValoreVisibile(valore)) +
                      QStringLiteral("\r\nCorreggerli e ripetere la stampa.")});
        EXPECT_EQ(stampa.testo, QString());
        EXPECT_EQ(stampa.libri, libri);
        return;
    }
    QStringList nominati;
    for (const QString &d : documenti)
        nominati << QStringLiteral("Reg.Nr. %1 Anno 2024, protocollo %2/%3: ")
                            .arg(d.section(u' ', 0, 0), QLatin1String(c.libro), d.section(u' ', 1, 1)) +
                        QString::fromUtf8(c.motivo).arg(UtilComuni::ValoreVisibile(valore));
    QString elenco = nominati.mid(0, 20).join(QStringLiteral("\r\n"));
    if (nominati.size() > 20)
        elenco += QStringLiteral("\r\n... e altri %1").arg(nominati.size() - 20);
    EXPECT_EQ(stampa.messaggi,
              QStringList{
                  QStringLiteral("Registri IVA: Stampa definitiva del registro \"%1\" non eseguita: in questi"
                                 " documenti del registro un indicatore ha un valore che il registro non"
                                 " sa leggere:\r\n")
                      .arg(QLatin1String(c.libro)) +
                  elenco + QStringLiteral("\r\nCorreggerli e ripetere la stampa.")});
    EXPECT_EQ(stampa.testo, QString());
    EXPECT_EQ(stampa.libri, libri);
}

// A VAT kind that is blank text and one that is Null are none alike, to a register as to every other
// reader: the code N41 (sound "3") written '', ' ' or Null prints the same book, and none is named.
TEST_P(SuOgniBackend, TipoIvaVuotoONulloStampatoAlloStessoModo)
{
    const IndicatoreRegistro &c = IndicatoriRegistro[0];
    QList<StampaLibroFinestra> stampe;
    for (const char *valore : {"NULL", "''", "' '"}) {
        SCOPED_TRACE(valore);
        AziendaRegIva az(GetParam());
        az.Esegui(
            QStringLiteral("UPDATE TabIva SET TipoIva = %1 WHERE Iva = 'N41'").arg(QLatin1String(valore)));
        stampe << StampaIndicatore(az, c);
        EXPECT_FALSE(stampe.last().testo.isEmpty()) << stampe.last().messaggi.join(u'\n').toStdString();
        EXPECT_EQ(stampe.last().fasi, QStringLiteral("T1 0"));
    }
    for (const StampaLibroFinestra &s : std::as_const(stampe)) {
        EXPECT_EQ(s.messaggi, stampe.first().messaggi);
        EXPECT_EQ(s.testo, stampe.first().testo);
        EXPECT_EQ(s.libri, stampe.first().libri);
    }
}

INSTANTIATE_TEST_SUITE_P(Casi, IndicatoriDelRegistro, ::testing::ValuesIn(CasiIndicatoriRegistro()),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).nome) +
                                    NomiScritture[int(std::get<1>(info.param))] +
                                    (std::get<2>(info.param) == MotoreAzienda::PostgreSQL ? "PostgreSQL"
                                                                                          : "");
                         });

// The carriers flag of a book written with a blank or in lower case offers the substitute registration
// date of carriers' invoices in the book's window, as 'S' does; it was hidden, and the book printed
// with the registration dates. A flag that is no 'S' ('S' and a tab) offers none.
TEST(FinestraRegIva, TrasportatoriDelLibroLettiComeIndicatore)
{
    AziendaRegIva az;
    const struct {
        const char *valore;
        bool offerta;
    } casi[] = {{"S", true}, {" S", true}, {"S ", true}, {"s", true}, {"S\t", false}, {"N", false}};
    for (const auto &c : casi) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.valore)));
        az.Esegui(QStringLiteral("UPDATE LibriIva SET Trasportatori = ? WHERE TipoReg = 'V' AND Pref = 'V'"),
                  {Variant(QString::fromLatin1(c.valore))});
        PilotaModali pilota;
        QPointer<FrmStaRegIva> f = Apri(az, pilota);
        Definitiva(f, QStringLiteral("V"));
        Premi(f, QStringLiteral("ComStampa"));
        ASSERT_TRUE(f->AltDat());
        EXPECT_EQ(f->AltDat()->FrmTrasportatori()->isVisible(), c.offerta);
        Premi(f->AltDat(), QStringLiteral("ComPassa"));
        EXPECT_TRUE(Attendi([&] { return !f->AltDat(); }));
        delete f;
    }
}

TEST(FinestraRegIva, SecondaCopiaSulloStessoTerminaleRifiutata)
{
    AziendaRegIva az;
    PilotaModali pilota;
    QPointer<FrmStaRegIva> f = Apri(az, pilota, QStringLiteral("T1"));
    auto *copia = new FrmStaRegIva(az.Contesto());
    copia->osNomeTerminale = QStringLiteral("T1");
    copia->osSuffissoChiave = QStringLiteral("~1");
    copia->setOsKeySec(QStringLiteral("RegIva"));
    RispondiSenzaStampanti(pilota);
    pilota.Premi(QStringLiteral("Ok"));
    copia->Form_Load();
    EXPECT_EQ(copia->oiLoadOk(), -1);
    EXPECT_EQ(
        pilota.Testi().last(),
        QStringLiteral("Questa stampa è già in esecuzione su questo computer: impossibile rilanciarla"));
    delete copia;
    // Another terminal opens it; once the first window closes, this terminal may open it again.
    PilotaModali pilota2;
    QPointer<FrmStaRegIva> altro = Apri(az, pilota2, QStringLiteral("T2"));
    delete altro;
    f->close();
    EXPECT_TRUE(Attendi([&] { return f.isNull(); }));
    PilotaModali pilota3;
    QPointer<FrmStaRegIva> di_nuovo = Apri(az, pilota3, QStringLiteral("T1"));
    delete di_nuovo;
}

TEST(FinestraRegIva, StampaDefinitivaSenzaCodiceTerminaleRifiutata)
{
    AziendaRegIva az;
    PilotaModali pilota;
    QPointer<FrmStaRegIva> f = Apri(az, pilota, QString());
    Definitiva(f, QStringLiteral("V"));
    const QString prima = az.Libri();
    pilota.Premi(QStringLiteral("Ok"));
    Premi(f, QStringLiteral("ComStampa"));
    EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    EXPECT_EQ(
        pilota.Testi().last(),
        QStringLiteral("Stampa definitiva non consentita: il menu non ha indicato il codice del terminale"));
    EXPECT_TRUE(f->AltDat().isNull());
    EXPECT_EQ(az.Libri(), prima);
    delete f;
}

// The loop waits for one of the per-register window's two buttons: the title-bar box, Alt+F4
// and Esc do not close it, so the register window is never left disabled. A close refused, as
// the program's end asks it, says why, as the register window does.
TEST(FinestraRegIva, FinestraDelRegistroSiChiudeSoloConISuoiPulsanti)
{
    AziendaRegIva az;
    PilotaModali pilota;
    QPointer<FrmStaRegIva> f = Apri(az, pilota);
    Intervallo(f);
    f->Txt(40)->setText(QStringLiteral("V"));
    Premi(f, QStringLiteral("ComStampa"));
    QPointer<frmStaRegIvaAltDat> altDat = f->AltDat();
    ASSERT_FALSE(altDat.isNull());
    const qsizetype testi = pilota.Testi().size();
    pilota.Premi(QStringLiteral("Ok"));
    altDat->close();
    QTest::keyClick(altDat, Qt::Key_Escape);
    QCoreApplication::processEvents();
    ASSERT_FALSE(altDat.isNull());
    EXPECT_TRUE(altDat->isVisible());
    EXPECT_EQ(pilota.InAttesa(), 0);
    EXPECT_EQ(pilota.Testi().mid(testi),
              QStringList{QStringLiteral("Stampa ancora attiva, non è possibbile uscire dal programma")});
    EXPECT_FALSE(f->isEnabled());
    Premi(altDat, QStringLiteral("ComPassa"));
    EXPECT_TRUE(f->isEnabled());
    EXPECT_EQ(f->oiInDett, -1);
    delete f;
}

// The first page typed in the per-register window and "&Stampa" pressed at once by its shortcut,
// or after Enter: the page is checked as leaving its box checks it, so a text that is no page
// number is refused with the box marked and focused, and the loop waits on.
TEST(FinestraRegIva, PaginaDigitataEStampaSubitoControllata)
{
    AziendaRegIva az;
    PilotaModali pilota;
    QPointer<FrmStaRegIva> f = Apri(az, pilota);
    Intervallo(f);
    f->Txt(40)->setText(QStringLiteral("V"));
    f->findChild<QCheckBox *>(QStringLiteral("CheStaNumPag"))->setChecked(true);
    Premi(f, QStringLiteral("ComStampa"));
    QPointer<frmStaRegIvaAltDat> altDat = f->AltDat();
    ASSERT_FALSE(altDat.isNull());
    QLineEdit *pagina = altDat->Txt(20);
    ASSERT_TRUE(pagina->isVisibleTo(altDat));
    const struct {
        const char *testo;
        bool invio; // Enter leaves the box before the shortcut
    } casi[] = {{"abc", false}, {"3x", false}, {"abc", true}};
    for (const auto &c : casi) {
        SCOPED_TRACE(std::string(c.testo) + (c.invio ? " invio" : ""));
        altDat->activateWindow();
        QApplication::setActiveWindow(altDat);
        pagina->setFocus(Qt::TabFocusReason);
        pagina->selectAll();
        QTest::keyClick(pagina, Qt::Key_Backspace);
        QTest::keyClicks(pagina, QString::fromLatin1(c.testo));
        if (c.invio)
            QTest::keyClick(pagina, Qt::Key_Return);
        pilota.Premi(QStringLiteral("Ok"));
        QTest::keyClick(altDat->focusWidget(), Qt::Key_S, Qt::AltModifier);
        ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
        EXPECT_EQ(pilota.Testi().last(), QStringLiteral("Errore nel numero della prima pagina da stampare"));
        ASSERT_EQ(f->AltDat(), altDat);
        EXPECT_TRUE(altDat->isVisible());
        EXPECT_EQ(Colori::BackColor(pagina), glColErrore);
        EXPECT_EQ(altDat->focusWidget(), pagina);
        EXPECT_FALSE(QFile::exists(az.cartella.filePath(QStringLiteral("finestra.txt"))));
    }
    Premi(altDat, QStringLiteral("ComPassa"));
    delete f;
}

// Only the declaration is left and no prefix is known: the recovery asks for nothing.
TEST(FinestraRegIva, RecuperoInFaseTreSenzaPrefissoNonChiedeIlRegistro)
{
    AziendaRegIva az;
    az.Selezioni(QStringLiteral("T2"), QStringLiteral("V"), QString());
    az.Esegui(QStringLiteral("UPDATE AppoggioTemp SET ValoreNumero = 3 WHERE IdCampo = 'Fase'"));
    PilotaModali pilota;
    QPointer<FrmStaRegIva> f = Apri(az, pilota, QStringLiteral("T1"));
    ASSERT_TRUE(Attendi([&] { return !f->Recupero().isNull(); }));
    QPointer<frmStaRegIvaRecupero> rec = f->Recupero();
    EXPECT_TRUE(rec->findChild<QWidget *>(QStringLiteral("FrmRistampa"))->isHidden());
    rec->Txt(50)->setText(QStringLiteral("1"));
    Premi(rec, QStringLiteral("ComProsegui"));
    EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
    EXPECT_EQ(az.Fasi(), QStringLiteral("T2 0"));
}

// A print to the screen gives the destination back however its loop ends, and the preview goes
// with the window.
TEST(FinestraRegIva, DestinazioneRestituitaDopoUnCicloFallitoEAnteprimaChiusaConLaFinestra)
{
    AziendaRegIva az;
    PilotaModali pilota;
    QPointer<FrmStaRegIva> f = Apri(az, pilota);
    Definitiva(f, QStringLiteral("V"));
    f->ogLancio = [] { return EsitoStampa::Interrotta; };
    pilota.Premi(QStringLiteral("Ok")); // "Si sta eseguendo a video una stampa definitiva"
    Premi(f, QStringLiteral("cmdStaVid"));
    ASSERT_TRUE(Attendi([&] { return !f->AltDat().isNull(); }));
    EXPECT_EQ(f->ogOpzSta->oiStaVid, OpzSta::Video);
    Premi(f->AltDat(), QStringLiteral("ComStampa"));
    EXPECT_EQ(az.Fasi(), QStringLiteral("T1 2"));
    EXPECT_EQ(f->oiInDett, -1);
    EXPECT_EQ(f->ogOpzSta->oiStaVid, OpzSta::TestoFisso);

    EXPECT_TRUE(f->obFattoVis);
    FrmVStampa::Istanza().show();
    f->close();
    EXPECT_TRUE(Attendi([&] { return f.isNull(); }));
    EXPECT_EQ(FrmVStampa::IstanzaEsistente(), nullptr);
}

// The first page cannot be proposed when the book cannot be read: the failure is shown.
TEST(FinestraRegIva, PropostaDellaPrimaPaginaIlleggibileSegnalata)
{
    AziendaRegIva az;
    az.Esegui(QStringLiteral("ALTER TABLE LibriIva RENAME COLUMN UltPagRegistro TO UltimaPagina"));
    PilotaModali pilota;
    QPointer<FrmStaRegIva> f = Apri(az, pilota);
    Intervallo(f);
    f->Txt(40)->setText(QStringLiteral("V"));
    Premi(f, QStringLiteral("ComStampa"));
    ASSERT_FALSE(f->AltDat().isNull());
    ASSERT_EQ(az.errori.size(), 1);
    EXPECT_TRUE(az.errori.first().contains(QStringLiteral("UltPagRegistro"), Qt::CaseInsensitive));
    Premi(f->AltDat(), QStringLiteral("ComPassa"));
    delete f;
}

// "Stampa a Video" goes through the print helpers' screen shortcut; a request refused before
// its loop starts (no dates) gives the window its destination back at once.
TEST(FinestraRegIva, StampaAVideoRifiutataRestituisceLaDestinazione)
{
    AziendaRegIva az;
    PilotaModali pilota;
    QPointer<FrmStaRegIva> f = Apri(az, pilota);
    f->ogOpzSta->obVidParOk = false;
    pilota.Premi(QStringLiteral("Ok"));
    Premi(f, QStringLiteral("cmdStaVid"));
    EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    EXPECT_EQ(pilota.Testi().value(pilota.Testi().size() - 1),
              QStringLiteral("Si prega di inserire la data di inizio estrazione"));
    EXPECT_EQ(f->ogOpzSta->oiStaVid, int(OpzSta::TestoFisso));
    EXPECT_TRUE(f->ogOpzSta->obVidParOk);
    EXPECT_EQ(f->oiInDett, -1);
    delete f;
}

namespace
{

// The sales book "V" for 2 January 2024, a day without entries; preliminary or final.
void GiornoSenzaMovimenti(AziendaRegIva &az, FrmStaRegIva *f, int tipoStampa)
{
    Intervallo(f);
    f->Txt(10)->setText(QStringLiteral("02/01/2024"));
    f->Txt(20)->setText(QStringLiteral("02/01/2024"));
    f->findChild<QRadioButton *>(QStringLiteral("OptTipoStampa(%1)").arg(tipoStampa))->click();
    f->Txt(40)->setText(QStringLiteral("V"));
    ASSERT_EQ(az.Conta(QStringLiteral("SELECT COUNT(*) FROM MovPnTes WHERE DataReg >= ? AND DataReg < ?"),
                       {Variant(QDate(2024, 1, 2)), Variant(QDate(2024, 1, 3))}),
              0);
}

const QString NienteRegistro =
    QStringLiteral("Stampa Registro IVA: Non ci sono dati nell'intervallo richiesto");

// A request of that day to the destination given: "Non ci sono dati nell'intervallo richiesto"
// alone and nothing out; the entries and counters stay as they were, and a final print gives its
// marking back and leaves no phase to recover.
void NienteDaStampare(AziendaRegIva &az, const DestinazioneStampa &d)
{
    SCOPED_TRACE(d.nome);
    const QString libri = az.Stati() + az.Contatori();
    PilotaModali pilota;
    QPointer<FrmStaRegIva> f = Apri(az, pilota);
    GiornoSenzaMovimenti(az, f, d.definitiva ? 1 : 0);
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

// A book with nothing in the range, whatever the destination: no preview opens, no file is written.
TEST(FinestraRegIva, NienteDaStampareNonApreLAnteprimaNeScriveFile)
{
    AziendaRegIva az;
    for (const DestinazioneStampa &d : DestinazioniStampa::SenzaStampante())
        NienteDaStampare(az, d);
}

// The same on the printers of the private CUPS scheduler, graphic and raw: no job reaches either
// queue.
TEST(FinestraRegIva, NienteDaStampareNonMandaNullaAllaStampante)
{
    if (!AttesaCups::Attivo())
        GTEST_SKIP()
            << "the private CUPS scheduler is not running (scripts/test starts it): SF_CUPS_SERVER unset";
    AziendaRegIva az;
    for (const DestinazioneStampa &d : DestinazioniStampa::Stampanti())
        NienteDaStampare(az, d);
}
