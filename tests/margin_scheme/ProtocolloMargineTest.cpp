// The final print of a used-goods book through the writers of the register prints' protocol: a
// failure at each step, a process killed at each step and a second terminal at the same time,
// each followed by the recovery through the margin-scheme register window; and a book restarted
// after a protocol, by its recovery or its reprint.
#include "Attesa.h"
#include "FinestraMargine.h"
#include "PaginaGiaStampata.h"
#include "PrimaPaginaNelFile.h"
#include "RecuperoDallaFinestra.h"
#include "RegIva.h"
#include "StampaQt.h"
#include "SuDueMotori.h"

#include "BloccoLibro.h"
#include "frmReIvaAltDatMarg.h"
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

using namespace FinestraMargine;

namespace
{

const QString T1 = QStringLiteral("T1");
const QString T2 = QStringLiteral("T2");

// The state of the used-goods sales book's entries.
QString StatoVendite(DemoMargine &az)
{
    return az.AziendaRegIva::Valore(QStringLiteral(
        "SELECT DISTINCT StatoIva AS v FROM MovPnTes JOIN Causali ON MovPnTes.Causale = Causali.Causale"
        " WHERE PreProt = 'BU' AND Causali.TipoReg = 'V'"));
}

struct Guasto {
    const char *nome;
    const char *tabella;
    const char *quando;
    int faseAttesa;
    const char *statoAtteso; // state of the book's entries left behind
    bool contatoriNuovi;
};

const Guasto Guasti[] = {
    {"fase1", "AppoggioTemp", "NEW.IdCampo = 'Fase' AND NEW.ValoreNumero = 1", 0, "A", false},
    {"marcatura", "MovPnTes", "NEW.StatoIva = 'E'", 1, "A", false},
    {"fase2", "AppoggioTemp", "NEW.IdCampo = 'Fase' AND NEW.ValoreNumero = 2", 1, "E", false},
    {"contatori", "LibriIva", "1 = 1", 2, "E", false},
    {"fase3", "AppoggioTemp", "NEW.IdCampo = 'Fase' AND NEW.ValoreNumero = 3", 2, "E", false},
    {"dichiarazione", "MovPnTes", "NEW.StatoIva = 'S'", 3, "E", true},
    {"fase0", "AppoggioTemp", "NEW.IdCampo = 'Fase' AND NEW.ValoreNumero = 0 AND OLD.ValoreNumero = 3", 3,
     "S", true},
};

} // namespace

// A writer failing at each step leaves the phase and the entries where the next opening's recovery,
// on this terminal or another, completes the book as an uninterrupted print would.
TEST(ProtocolloMargine, GuastoAOgniPassoERecuperoDallaFinestra)
{
    const QString atteso = LibriDopoStampaCompleta();
    for (const Guasto &g : Guasti) {
        for (const QString &recuperaDa : {T1, T2}) {
            SCOPED_TRACE(std::string(g.nome) + " recuperato da " + recuperaDa.toStdString());
            DemoMargine az;
            const QString contatoriPrima = az.Contatori();
            const QString nomeGuasto = QStringLiteral("guasto_") + QLatin1String(g.nome);
            az.Guasto(nomeGuasto, QLatin1String(g.tabella), QLatin1String(g.quando));
            SelRegIva sel = az.Libro(QStringLiteral("V"), QStringLiteral("BU"), 1);

            EXPECT_EQ(RegIva::StampaLibro(az.Contesto(), sel, az.Lancio(sel), sel.gsPrefCorr, true), 1);
            EXPECT_EQ(az.Fasi(), QStringLiteral("T1 %1").arg(g.faseAttesa));
            EXPECT_EQ(StatoVendite(az), QLatin1String(g.statoAtteso));
            EXPECT_EQ(az.Contatori() != contatoriPrima, g.contatoriNuovi);
            EXPECT_EQ(az.errori.size(), 1);
            az.Ripara(nomeGuasto);

            if (g.faseAttesa == 0) {
                // Nothing was marked: the print is simply made again.
                SelRegIva di = az.Libro(QStringLiteral("V"), QStringLiteral("BU"), 1);
                ASSERT_EQ(RegIva::StampaLibro(az.Contesto(), di, az.Lancio(di), di.gsPrefCorr, true), 0);
            } else {
                ASSERT_TRUE(Recupera(az, recuperaDa));
            }
            EXPECT_EQ(az.Libri(), atteso);
        }
    }
}

// The final print of each used-goods book on a company without the program's table of the books' marks prints
// as the earlier versions did and says so once, at its end, naming the book as the margin-scheme window does.
TEST(ProtocolloMargine, SenzaTabellaDelSegnoNominaIlRegistroDeiBeniUsati)
{
    DemoMargine az;
    az.Esegui(QStringLiteral("DROP TABLE LibriIvaStampa"));
    for (const auto &[tipo, nome] : {std::pair{"A", "acquisti"}, std::pair{"V", "vendite"}}) {
        SCOPED_TRACE(tipo);
        az.messaggi.clear();
        SelRegIva sel = az.Libro(QLatin1String(tipo), QStringLiteral("BU"), 1);
        ASSERT_EQ(RegIva::StampaLibro(az.Contesto(), sel, az.Lancio(sel), sel.gsPrefCorr, true), 0)
            << az.errori.join(u'\n').toStdString();
        const QStringList detti = az.messaggi.filter(QStringLiteral("versioni precedenti"));
        ASSERT_EQ(detti.size(), 1) << az.messaggi.join(u'\n').toStdString();
        EXPECT_TRUE(detti.first().contains(
            QStringLiteral(
                "Il registro %1 beni usati \"BU\" dell'anno 2024 è stato stampato come dalle"
                " versioni precedenti del programma, senza tenere ogni documento su un solo foglio,"
                " e le sue ristampe lo impagineranno allo stesso modo, perché l'archivio della"
                " ditta non ha ancora la tabella")
                .arg(QLatin1String(nome))))
            << detti.first().toStdString();
    }
}

// ---- other terminals in processes of their own ----------------------------------------------

namespace
{

// Another terminal in a process of its own making the final print of the used-goods sales book; it
// stops at the named step holding what it holds, until it is told to go on or killed.
class AltroTerminale
{
public:
    // opzioni: figlio_margine's ("dal=2024-04-01", "al=2024-06-30").
    AltroTerminale(const DemoMargine &az, const char *passo, const QString &terminale = T1,
                   const QStringList &opzioni = {})
    {
        m_p.start(QStringLiteral(SF_FIGLIO_MARGINE),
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
    // SIGKILL: nothing of the process runs any more.
    void Uccidi()
    {
        m_p.kill();
        EXPECT_TRUE(m_p.waitForFinished(kAttesaMassimaMs));
        EXPECT_EQ(m_p.exitStatus(), QProcess::CrashExit);
    }

private:
    QProcess m_p;
    QByteArray m_uscita;
};

class AltriTerminali : public SuMotore<MotoreAzienda>
{
protected:
    // Waits until the system has let the book "BU" of the register kind go (a server once it has
    // dropped the session).
    static bool LibroLibero(DemoMargine &az, const char *tipoRegistro = "V")
    {
        QElapsedTimer t;
        t.start();
        auto stato = [&] {
            return BloccoLibro::Sonda(az.db, az.conn, BloccoLibro::ChiaveLibroIva(2024, tipoRegistro, "BU"));
        };
        while (stato() != BloccoLibro::Stato::Libero && t.elapsed() < kAttesaMassimaMs)
            QThread::msleep(100);
        return stato() == BloccoLibro::Stato::Libero;
    }
};

const QString InCorsoSuT1 =
    QStringLiteral("La stampa definitiva del registro \"BU\" è in corso sul terminale \"T1\".");

} // namespace

// A process killed (SIGKILL) at each step of its final print: once the book is free, the next
// opening on another terminal recovers it to the books of an uninterrupted print.
TEST_P(AltriTerminali, ProcessoUccisoAOgniPassoSiRecuperaSenzaPerditeNeDoppioni)
{
    const QString atteso = LibriDopoStampaCompleta(GetParam());
    const std::pair<const char *, int> passi[] = {{"fase1", 1},     {"marcati", 1},   {"fase2", 2},
                                                  {"stampato", 2},  {"contatori", 2}, {"fase3", 3},
                                                  {"dichiarati", 3}};
    for (const auto &[passo, fase] : passi) {
        SCOPED_TRACE(passo);
        DemoMargine az(GetParam());
        AltroTerminale t1(az, passo);
        ASSERT_TRUE(t1.Fermo());
        t1.Uccidi();
        EXPECT_EQ(az.Fasi(), QStringLiteral("T1 %1").arg(fase));
        ASSERT_TRUE(LibroLibero(az));

        ASSERT_TRUE(Recupera(az, T2));
        EXPECT_EQ(az.errori, QStringList());
        EXPECT_EQ(az.Libri(), atteso);
    }
}

// Two terminals final-print the same book at once: the one that holds the book prints it; the
// other, through the protocol or through its window, is told it is in progress and writes nothing;
// marks and counters move once.
TEST_P(AltriTerminali, UnaSolaStampaDefinitivaDelLibro)
{
    const QString atteso = LibriDopoStampaCompleta(GetParam());
    DemoMargine az(GetParam());
    AltroTerminale t1(az, "fase2");
    ASSERT_TRUE(t1.Fermo());

    SelRegIva sel = az.Libro(QStringLiteral("V"), QStringLiteral("BU"), 1, T2);
    EXPECT_EQ(RegIva::StampaLibro(az.Contesto(), sel, az.Lancio(sel), sel.gsPrefCorr, true), 1);
    EXPECT_TRUE(az.stampati.isEmpty());
    EXPECT_TRUE(az.messaggi.join(u'\n').contains(InCorsoSuT1)) << az.messaggi.join(u'\n').toStdString();
    {
        PilotaModali pilota;
        pilota.Premi(QStringLiteral("Ok"));
        QPointer<FrmRegIvaMargine> f = Apri(az, pilota, T2);
        EXPECT_TRUE(pilota.Testi().value(1).startsWith(InCorsoSuT1));
        EXPECT_TRUE(f->Recupero().isNull());
        Selezioni(f, QStringLiteral("V"), 1, QStringLiteral("BU"));
        pilota.Premi(QStringLiteral("Ok"));
        Premi(f, QStringLiteral("ComStampa"));
        EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
        EXPECT_TRUE(pilota.Testi().last().startsWith(InCorsoSuT1));
        EXPECT_TRUE(f->AltDat().isNull());
        delete f;
    }
    EXPECT_EQ(az.Fasi(), QStringLiteral("T1 2\nT2 0"));

    const QString uscita = t1.Fine();
    EXPECT_TRUE(uscita.contains(QStringLiteral("stampati 1\nesito 0"))) << uscita.toStdString();
    EXPECT_EQ(az.Libri(), QString(atteso).replace(QStringLiteral("T1 0"), QStringLiteral("T1 0\nT2 0")));
    EXPECT_TRUE(LibroLibero(az));
}

// The used-goods sales book "BU" (its purchases printed first) printed final for the first quarter by
// another terminal on pages 1 to n; its final print of the second quarter, its first page typed n + 2 (the
// firm's binder holds a page numbered elsewhere), died after its pages came out, before its counters. The
// recovery window over the margin-scheme window proposes the dead print's own first page, n + 2; pages
// below it typed instead are refused, naming it, with nothing printed or written and the window left open
// for another page; the proposal then prints the second quarter from page n + 2 and moves the counter past
// it.
TEST_P(AltriTerminali, RecuperoNonRistampaLePagineGiaStampate)
{
    DemoMargine az(GetParam());
    StampaAcquisti(az);
    const auto pagine = [&az] {
        return az
            .AziendaRegIva::Valore(QStringLiteral("SELECT COALESCE(UltPagRegistro, 0) AS v FROM LibriIva"
                                                  " WHERE Anno = 2024 AND TipoReg = 'V' AND Pref = 'BU'"))
            .toInt();
    };
    AltroTerminale primo(az, "nessuno", T2, {QStringLiteral("al=2024-03-31")});
    EXPECT_TRUE(primo.Fine().contains(QStringLiteral("esito 0")));
    const int trimestre = pagine();
    ASSERT_GE(trimestre, 1);
    const int prima = trimestre + 2;
    AltroTerminale secondo(az, "stampato", T2,
                           {QStringLiteral("dal=2024-04-01"), QStringLiteral("al=2024-06-30"),
                            QStringLiteral("prima=%1").arg(prima)});
    ASSERT_TRUE(secondo.Fermo());
    secondo.Uccidi();
    ASSERT_EQ(az.Fasi(), QStringLiteral("T1 0\nT2 2"));
    ASSERT_TRUE(LibroLibero(az));
    const QString finestra = az.cartella.filePath(QStringLiteral("finestra.txt"));

    const QString scritto = az.Libri();
    PilotaModali pilota;
    const auto rifiutata = [&](const QString &pagina) {
        EXPECT_EQ(az.messaggi.value(az.messaggi.size() - 1),
                  PrimaDellaInterrotta(QStringLiteral("BU"), pagina.toInt(), prima));
        EXPECT_EQ(az.Libri(), scritto);
        EXPECT_FALSE(QFile::exists(finestra));
    };
    EXPECT_EQ(RecuperaDallaPagina(Apri(az, pilota, T1), QString(),
                                  {QString::number(trimestre + 1), QStringLiteral("1")}, rifiutata),
              QString::number(prima));
    EXPECT_EQ(az.errori, QStringList());
    EXPECT_EQ(PrimaPaginaNelFile(finestra, 2024), prima);
    EXPECT_GE(pagine(), prima);
    EXPECT_EQ(az.Fasi(), QStringLiteral("T1 0\nT2 0"));
}

// The same second quarter, typed from page n + 2, died after its pages came out; its recovery on another
// terminal, typed from page n + 4 (the firm keeps the dead print's n + 2 and n + 3, as the gap notice
// allows), died in turn after its pages came out. The recovery window over the margin-scheme window
// proposes the first page of the recovery that died, n + 4, refuses the dead print's n + 2 and the page
// after it, naming n + 4, with nothing written, and prints the second quarter from n + 4.
TEST_P(AltriTerminali, RecuperoMortoRipresoDallaSuaPrimaPagina)
{
    DemoMargine az(GetParam());
    StampaAcquisti(az);
    AltroTerminale primo(az, "nessuno", T2, {QStringLiteral("al=2024-03-31")});
    EXPECT_TRUE(primo.Fine().contains(QStringLiteral("esito 0")));
    const int trimestre = az.AziendaRegIva::Valore(QStringLiteral("SELECT COALESCE(UltPagRegistro, 0) AS v"
                                                                  " FROM LibriIva WHERE Anno = 2024"
                                                                  " AND TipoReg = 'V' AND Pref = 'BU'"))
                              .toInt();
    ASSERT_GE(trimestre, 1);
    {
        AltroTerminale secondo(az, "stampato", T2,
                               {QStringLiteral("dal=2024-04-01"), QStringLiteral("al=2024-06-30"),
                                QStringLiteral("prima=%1").arg(trimestre + 2)});
        ASSERT_TRUE(secondo.Fermo());
        secondo.Uccidi();
    }
    ASSERT_TRUE(LibroLibero(az));
    const int prima = trimestre + 4;
    {
        AltroTerminale recupero(az, "stampato", T1,
                                {QStringLiteral("recupero"), QStringLiteral("prima=%1").arg(prima)});
        ASSERT_TRUE(recupero.Fermo());
        recupero.Uccidi();
    }
    ASSERT_EQ(az.Fasi(), QStringLiteral("T1 0\nT2 2"));
    ASSERT_TRUE(LibroLibero(az));
    const QString finestra = az.cartella.filePath(QStringLiteral("finestra.txt"));

    const QString scritto = az.Libri();
    PilotaModali pilota;
    const auto rifiutata = [&](const QString &pagina) {
        EXPECT_EQ(az.messaggi.value(az.messaggi.size() - 1),
                  PrimaDellaInterrotta(QStringLiteral("BU"), pagina.toInt(), prima));
        EXPECT_EQ(az.Libri(), scritto);
        EXPECT_FALSE(QFile::exists(finestra));
    };
    EXPECT_EQ(RecuperaDallaPagina(Apri(az, pilota, T1), QString(),
                                  {QString::number(trimestre + 2), QString::number(trimestre + 3)},
                                  rifiutata),
              QString::number(prima));
    EXPECT_EQ(az.errori, QStringList());
    EXPECT_EQ(PrimaPaginaNelFile(finestra, 2024), prima);
    EXPECT_GE(az.AziendaRegIva::Valore(QStringLiteral("SELECT UltPagRegistro AS v FROM LibriIva"
                                                      " WHERE Anno = 2024 AND TipoReg = 'V' AND Pref = 'BU'"))
                  .toInt(),
              prima);
    EXPECT_EQ(az.Fasi(), QStringLiteral("T1 0\nT2 0"));
}

namespace
{

// The last page printed of the used-goods book of the register kind, the sales' unless told.
int PagineBU(DemoMargine &az, const QString &tipoRegistro = QStringLiteral("V"))
{
    return az
        .AziendaRegIva::Valore(QStringLiteral("SELECT COALESCE(UltPagRegistro, 0) AS v FROM LibriIva"
                                              " WHERE Anno = 2024 AND TipoReg = ? AND Pref = 'BU'"),
                               {Variant(tipoRegistro)})
        .toInt();
}

// The window's final print of "BU" from July with numbered pages, from the page its per-book window
// proposes: that page, which the test checks is the first page on paper and within the counter after it.
int DaLuglio(DemoMargine &az)
{
    PilotaModali pilota;
    QPointer<FrmRegIvaMargine> f = Apri(az, pilota, T1);
    Selezioni(f, QStringLiteral("V"), 1, QStringLiteral("BU"));
    f->Txt(10)->setText(QStringLiteral("01/07/2024"));
    f->findChild<QCheckBox *>(QStringLiteral("CheStaNumPag"))->setChecked(true);
    Premi(f, QStringLiteral("ComStampa"));
    QPointer<frmReIvaAltDatMarg> altDat = f->AltDat();
    if (altDat.isNull()) {
        ADD_FAILURE() << "no per-book window";
        delete f;
        return 0;
    }
    const int proposta = altDat->Txt(20)->text().toInt();
    Premi(altDat, QStringLiteral("ComStampa"));
    EXPECT_TRUE(Attendi([&] { return f->oiInDett == -1; }));
    EXPECT_EQ(az.errori, QStringList());
    EXPECT_EQ(PrimaPaginaNelFile(az.cartella.filePath(QStringLiteral("finestra.txt")), 2024), proposta);
    EXPECT_GE(PagineBU(az), proposta);
    delete f;
    return proposta;
}

} // namespace

// The used-goods sales book's second quarter, after the first on pages 1 to n, typed from page n + 2, died
// after its pages came out; its recovery on another terminal, typed from n + 4, died in turn after its pages
// came out. The recovery through the margin-scheme window without page numbers names every sheet the dead
// prints numbered, from the dead print's n + 2 on, not only the dead recovery's; the counter stays, so the
// third quarter's final print numbers its pages from n + 1 again.
TEST_P(AltriTerminali, RecuperoSenzaNumeriNominaIFogliDiOgniStampaMorta)
{
    DemoMargine az(GetParam());
    StampaAcquisti(az);
    {
        AltroTerminale primo(az, "nessuno", T2, {QStringLiteral("al=2024-03-31")});
        EXPECT_TRUE(primo.Fine().contains(QStringLiteral("esito 0")));
    }
    const int trimestre = PagineBU(az);
    ASSERT_GE(trimestre, 1);
    {
        AltroTerminale secondo(az, "stampato", T2,
                               {QStringLiteral("dal=2024-04-01"), QStringLiteral("al=2024-06-30"),
                                QStringLiteral("prima=%1").arg(trimestre + 2)});
        ASSERT_TRUE(secondo.Fermo());
        secondo.Uccidi();
    }
    ASSERT_TRUE(LibroLibero(az));
    {
        AltroTerminale recupero(az, "stampato", T1,
                                {QStringLiteral("recupero"), QStringLiteral("prima=%1").arg(trimestre + 4)});
        ASSERT_TRUE(recupero.Fermo());
        recupero.Uccidi();
    }
    ASSERT_EQ(az.Fasi(), QStringLiteral("T1 0\nT2 2"));
    ASSERT_TRUE(LibroLibero(az));

    PilotaModali pilota;
    EXPECT_EQ(RecuperaDallaPagina(Apri(az, pilota, T1), QString(), {}, {}, true),
              QString::number(trimestre + 4));
    EXPECT_EQ(az.errori, QStringList());
    const QString fogli =
        QStringLiteral(
            "Registri IVA: Attenzione: i fogli che la stampa interrotta ha numerato sulle pagine del"
            " registro \"BU\" dell'anno 2024, dalla pagina %1 in poi, non sono validi: il recupero"
            " stampa senza numeri di pagina e il contatore delle pagine non li conta.\r\nVanno"
            " tolti dal libro: le prossime pagine ne riprendono i numeri.")
            .arg(trimestre + 2);
    EXPECT_TRUE(az.messaggi.contains(fogli)) << az.messaggi.join(u'|').toStdString();
    EXPECT_EQ(PagineBU(az), trimestre);
    EXPECT_EQ(az.Fasi(), QStringLiteral("T1 0\nT2 0"));
    EXPECT_EQ(DaLuglio(az), trimestre + 1);
}

// The same second quarter, typed from page n + 2, died after its pages came out. Its recovery through the
// margin-scheme window, typed from n + 4, on a terminal whose fixed-length text has 40 columns, is refused
// by its print before its first page: the dead print stays as it was (its phase, its marking, the book's
// counter) and the user is told it can be recovered. The next opening offers the recovery again and
// proposes the dead print's n + 2, not the refused recovery's n + 4; from it, it prints the quarter and
// the third quarter's final print goes on after it.
TEST_P(AltriTerminali, RecuperoRifiutatoDalleOpzioniLasciaLaStampaInterrotta)
{
    DemoMargine az(GetParam());
    StampaAcquisti(az);
    {
        AltroTerminale primo(az, "nessuno", T2, {QStringLiteral("al=2024-03-31")});
        EXPECT_TRUE(primo.Fine().contains(QStringLiteral("esito 0")));
    }
    const int trimestre = PagineBU(az);
    ASSERT_GE(trimestre, 1);
    {
        AltroTerminale secondo(az, "stampato", T2,
                               {QStringLiteral("dal=2024-04-01"), QStringLiteral("al=2024-06-30"),
                                QStringLiteral("prima=%1").arg(trimestre + 2)});
        ASSERT_TRUE(secondo.Fermo());
        secondo.Uccidi();
    }
    ASSERT_TRUE(LibroLibero(az));
    const QString scritto = az.Libri();
    const QString finestra = az.cartella.filePath(QStringLiteral("finestra.txt"));
    {
        PilotaModali pilota;
        EXPECT_EQ(RecuperaDallaPagina(Apri(az, pilota, T1, nullptr, 40), QString::number(trimestre + 4)),
                  QString::number(trimestre + 2));
    }
    const QString detto = az.messaggi.join(u'\n');
    EXPECT_TRUE(detto.contains(QStringLiteral("colonne, ne sono impostate 40"))) << detto.toStdString();
    EXPECT_TRUE(detto.contains(QStringLiteral("potrà essere ripresa con il recupero")))
        << detto.toStdString();
    EXPECT_EQ(az.errori, QStringList());
    EXPECT_EQ(az.Libri(), scritto);
    EXPECT_FALSE(QFile::exists(finestra));

    PilotaModali pilota;
    EXPECT_EQ(RecuperaDallaPagina(Apri(az, pilota, T1)), QString::number(trimestre + 2));
    EXPECT_EQ(az.errori, QStringList());
    EXPECT_EQ(PrimaPaginaNelFile(finestra, 2024), trimestre + 2);
    const int recuperate = PagineBU(az);
    EXPECT_GE(recuperate, trimestre + 2);
    EXPECT_EQ(az.Fasi(), QStringLiteral("T1 0\nT2 0"));
    EXPECT_EQ(DaLuglio(az), recuperate + 1);
}

namespace
{

// The text of the last print made through the window.
QString StampatoDallaFinestra(DemoMargine &az)
{
    QFile file(az.cartella.filePath(QStringLiteral("finestra.txt")));
    return file.open(QIODevice::ReadOnly)
               ? QString::fromLatin1(file.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
               : QString();
}

// The last page number of 2024 on a print's text.
int UltimaPagina(const QString &testo)
{
    static const QRegularExpression pagina(QStringLiteral("2024/(\\d+)\\s*$"),
                                           QRegularExpression::MultilineOption);
    int ultima = 0;
    for (auto m = pagina.globalMatch(testo); m.hasNext();)
        ultima = m.next().captured(1).toInt();
    return ultima;
}

// A used-goods book's amounts that a restart must leave as a whole print ends them: the printed label
// and the condition of its documents in SQL (DemoMargine::Valore).
QList<std::pair<QString, QString>> TotaliDelLibro(bool acquisti)
{
    const QString tutti = QStringLiteral("1 = 1");
    if (!acquisti)
        return {{QStringLiteral("Totale Documenti:"), tutti}};
    return {{QStringLiteral("Totale Documenti:"), tutti},
            {QStringLiteral("(A) ACQUISTI"), QStringLiteral("c.AcqMarg = 'A'")},
            {QStringLiteral("(S) SPESE ACCESSORIE"), QStringLiteral("c.AcqMarg = 'S'")},
            {QStringLiteral("(T) TRASPORTO"), QStringLiteral("COALESCE(c.AcqMarg, '') NOT IN ('A', 'S')")},
            {QStringLiteral("TOTALE COSTI"), tutti}};
}

} // namespace

// The used-goods books of 2024 restarted after a protocol through the window: a reprint ("Ristampa", the
// protocol typed in its fields) and the recovery of a final print killed after its sheets came out (the
// protocol typed in the recovery window, which then proposes the page after the dead print's first sheet).
// After protocol 3 the firm keeps that first sheet, with protocols 1 to 3 on it; after the period's last
// protocol it keeps all the dead print's sheets and types the page after them, and the recovery prints no
// document. The dead print is the book's first final print of the year, from page 1, or the one of the rest
// of the year after a final print up to September. Each prints the documents after the protocol and ends, in
// its "Totale Documenti" and, for the purchases, in its period summary, on the figures of a whole print of
// the period and of its documents' sums: the documents up to the protocol are left out of the rows, not out
// of the totals. The recovery stores the period's last document and its date as the book's last protocol
// printed, as the whole print does, also when it prints none. A document of the book without a protocol
// number (as only an import writes one) is never printed and weighs in the totals: the whole final print
// stores the period's last protocol and its date on either backend, however each orders a row without a
// number.
TEST_P(AltriTerminali, RipresaDaUnProtocolloFinisceSuiTotaliDellaStampaIntera)
{
    enum class Modo { Ristampa, Recupero, Intera };
    const struct {
        const char *nome;
        const char *tipoRegistro;
        Modo modo;
        bool dopoLUltimo; // restarted after the period's last protocol, else after protocol 3
        // The dead print's first day, the book printed final up to the day before; none: 1 January.
        const char *dal;
    } casi[] = {
        {"ristampa delle vendite", "V", Modo::Ristampa, false, nullptr},
        {"ristampa degli acquisti", "A", Modo::Ristampa, false, nullptr},
        {"recupero delle vendite", "V", Modo::Recupero, false, nullptr},
        {"recupero degli acquisti", "A", Modo::Recupero, false, nullptr},
        {"recupero delle vendite dopo l'ultimo protocollo dell'anno", "V", Modo::Recupero, true, nullptr},
        {"recupero degli acquisti dopo l'ultimo protocollo dell'anno", "A", Modo::Recupero, true, nullptr},
        {"recupero delle vendite da ottobre dopo l'ultimo protocollo", "V", Modo::Recupero, true,
         "2024-10-01"},
        {"recupero degli acquisti da ottobre dopo l'ultimo protocollo", "A", Modo::Recupero, true,
         "2024-10-01"},
        {"vendite intere con un documento senza protocollo", "V", Modo::Intera, false, nullptr},
        {"acquisti interi con un documento senza protocollo", "A", Modo::Intera, false, nullptr},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        const QString tipo = QLatin1String(c.tipoRegistro);
        const bool acquisti = tipo == u"A";
        const QDate dal = c.dal ? QDate::fromString(QLatin1String(c.dal), Qt::ISODate) : QDate(2024, 1, 1);
        // The period's documents, in the condition of DemoMargine::Valore.
        const QString periodo = QStringLiteral("t.DataReg >= '%1'").arg(dal.toString(Qt::ISODate));
        DemoMargine az(GetParam());
        if (c.modo == Modo::Intera)
            az.Esegui(QStringLiteral("UPDATE MovPnTes SET NumProt = NULL WHERE PreProt = 'BU' AND NumProt = 2"
                                     " AND Causale IN (SELECT Causale FROM Causali WHERE TipoReg = ?)"),
                      {Variant(tipo)});
        // The whole period, as its preliminary print reads it before any final print.
        SelRegIva intero = az.Libro(tipo, QStringLiteral("BU"));
        intero.gtDataRegDa = dal;
        const StampaMargineTesto intera = az.Stampa(intero);
        ASSERT_EQ(intera.esito, EsitoStampa::Completata);
        const QStringList tutti = Protocolli(intera.testo, QStringLiteral("BU"));
        ASSERT_FALSE(tutti.isEmpty());
        if (c.modo != Modo::Intera && !c.dopoLUltimo) {
            ASSERT_GT(tutti.size(), 4);
            ASSERT_EQ(tutti.mid(0, 3),
                      (QStringList{QStringLiteral("1/BU"), QStringLiteral("2/BU"), QStringLiteral("3/BU")}));
        }
        const int ultimo = tutti.last().section(u'/', 0, 0).toInt();
        const int ripresa = c.modo == Modo::Intera ? 0 : c.dopoLUltimo ? ultimo : 3;
        // The book's last protocol printed and its date, as the final prints store them, and as expected.
        const auto contatori = [&az, &tipo] {
            const auto libro = [&](const char *colonna) {
                return az.AziendaRegIva::Valore(
                    QStringLiteral("SELECT CAST(%1 AS TEXT) AS v FROM LibriIva"
                                   " WHERE Anno = 2024 AND TipoReg = ? AND Pref = 'BU'")
                        .arg(QLatin1String(colonna)),
                    {Variant(tipo)});
            };
            return libro("UltDocStam") + QLatin1Char(' ') + libro("DataUltDocStam");
        };
        const QString ultimoAtteso =
            QString::number(ultimo) + QLatin1Char(' ') +
            az.AziendaRegIva::Valore(QStringLiteral("SELECT CAST(t.DataProt AS TEXT) AS v FROM MovPnTes t"
                                                    " JOIN Causali c ON c.Causale = t.Causale WHERE"
                                                    " t.Anno = 2024 AND t.PreProt = 'BU' AND c.TipoReg = ?"
                                                    " AND t.NumProt = ?"),
                                     {Variant(tipo), Variant(double(ultimo))});

        QString testo;
        if (c.modo == Modo::Intera) {
            SelRegIva sel = az.Libro(tipo, QStringLiteral("BU"), 1);
            ASSERT_EQ(RegIva::StampaLibro(az.Contesto(), sel, az.Lancio(sel), sel.gsPrefCorr, true), 0)
                << az.messaggi.join(u'\n').toStdString();
            testo = az.stampati.value(az.stampati.size() - 1)
                        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            EXPECT_EQ(contatori(), ultimoAtteso);
        } else if (c.modo == Modo::Recupero) {
            const QStringList libro = acquisti ? QStringList{QStringLiteral("acquisti")} : QStringList{};
            QStringList periodoMorta;
            if (c.dal) {
                AltroTerminale prima(
                    az, "nessuno", T1,
                    libro + QStringList{QStringLiteral("al=") + dal.addDays(-1).toString(Qt::ISODate)});
                EXPECT_TRUE(prima.Fine().contains(QStringLiteral("esito 0")));
                periodoMorta << QStringLiteral("dal=") + dal.toString(Qt::ISODate);
            }
            // Its first page is the one after the book's counter.
            const int primaMorta = PagineBU(az, tipo) + 1;
            AltroTerminale morta(az, "stampato", T1, libro + periodoMorta);
            ASSERT_TRUE(morta.Fermo());
            morta.Uccidi();
            ASSERT_EQ(az.Fasi(), QStringLiteral("T1 2"));
            ASSERT_TRUE(LibroLibero(az, c.tipoRegistro));
            PilotaModali pilota;
            QPointer<FrmRegIvaMargine> f = Apri(az, pilota, T2);
            QPointer<frmStaRegIvaRecupero> rec = RecuperoDalProtocollo(f, QString::number(ripresa), true);
            ASSERT_FALSE(rec.isNull());
            EXPECT_EQ(rec->Txt(50)->text(), QString::number(primaMorta + 1));
            // The firm types the page after the sheets it keeps: after protocol 3 the dead print's first,
            // after the last all of them, as many as the whole print's.
            const int pagina = c.dopoLUltimo ? primaMorta + UltimaPagina(intera.testo) : primaMorta + 1;
            rec->Txt(50)->setText(QString::number(pagina));
            Premi(rec, QStringLiteral("ComProsegui"));
            EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
            EXPECT_EQ(az.Fasi(), QStringLiteral("T1 0"));
            EXPECT_EQ(PrimaPaginaNelFile(az.cartella.filePath(QStringLiteral("finestra.txt")), 2024), pagina);
            EXPECT_EQ(contatori(), ultimoAtteso);
            testo = StampatoDallaFinestra(az);
        } else {
            az.Esegui(QStringLiteral("UPDATE MovPnTes SET StatoIva = 'S' WHERE PreProt = 'BU'"));
            PilotaModali pilota;
            QPointer<FrmRegIvaMargine> f = Apri(az, pilota, T1);
            Selezioni(f, tipo, 2, QStringLiteral("BU"));
            f->Txt(80)->setText(QString::number(ripresa));
            f->findChild<QCheckBox *>(QStringLiteral("CheStaNumPag"))->setChecked(false);
            StampaTutti(f);
            EXPECT_TRUE(Attendi([&] { return f->oiInDett == -1; }));
            delete f;
            testo = StampatoDallaFinestra(az);
        }
        EXPECT_EQ(az.errori, QStringList());

        EXPECT_EQ(Protocolli(testo, QStringLiteral("BU")),
                  tutti.mid(tutti.indexOf(QStringLiteral("%1/BU").arg(ripresa)) + 1));
        for (const auto &[etichetta, condizione] : TotaliDelLibro(acquisti)) {
            SCOPED_TRACE(etichetta.toStdString());
            const std::optional<Valuta> importo = ImportoDellaRiga(testo, etichetta);
            EXPECT_EQ(importo, ImportoDellaRiga(intera.testo, etichetta));
            EXPECT_EQ(importo, az.Valore(tipo, QStringLiteral("(%1) AND %2").arg(condizione, periodo)));
        }
        // The documents left out of the rows weigh in the totals.
        EXPECT_GT(
            az.Valore(tipo, QStringLiteral("COALESCE(t.NumProt, 0) <= %1 AND %2").arg(ripresa).arg(periodo)),
            Valuta());
    }
}

INSTANTIATE_TEST_SUITE_P(Backend, AltriTerminali,
                         ::testing::Values(MotoreAzienda::SQLite, MotoreAzienda::PostgreSQL),
                         NomeDelMotore());
