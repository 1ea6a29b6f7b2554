// Final prints of a book left unfinished, and the programs a firm runs after them on the demo company
// (400 operations of 2024), each through its own window as a user runs it, once per backend:
// - the used-goods sales book "BU" printed for the first quarter to a printer that refuses the job:
//   its documents stay marked "E" for the recovery, and the definitive settlement of January counts
//   their margin as the trial does;
// - the sales book "V" whose final print died after its pages came out, before its counters moved
//   (another terminal, killed at that step): the definitive settlement and the summary settlement,
//   which number their pages on that book, name the print and ask for its recovery first; once it
//   is recovered the settlement goes on, its pages after the recovered ones.
#include "Attesa.h"
#include "AttesaCups.h"
#include "AziendaChiuIva.h"
#include "AziendaRegIva.h"
#include "BloccoLibro.h"
#include "DbRecordset.h"
#include "DemoSuMotore.h"
#include "FinestraChiuIvaProva.h"
#include "FrmChiRiep.h"
#include "FrmRegIvaMargine.h"
#include "OpzSta.h"
#include "RecuperoRegIva.h"
#include "frmChiuIvaAltDat.h"
#include "frmReIvaAltDatMarg.h"

#include <QCheckBox>
#include <QProcess>
#include <QRadioButton>

using namespace FinestraChiuIvaProva;

namespace
{

using Motore = AziendaChiuIva::Motore;

const QString Avviso =
    QStringLiteral("ATTENZIONE: CONTROLLARE CHE NON CI SIANO TRASFERIMENTI / REGISTRAZIONI IN CORSO");

class StampeInterrotte : public DemoSuMotore
{
protected:
    ContestoLibro Libri()
    {
        ContestoLibro c;
        c.libro = Libro();
        c.libro.avviso = [this](const QString &testo, const QString &titolo) {
            detti << titolo + QStringLiteral(": ") + testo;
        };
        c.errore = [this](const QString &testo) { detti << testo; };
        c.messaggio = [this](const QString &testo, const QString &titolo) {
            detti << titolo + QStringLiteral(": ") + testo;
        };
        return c;
    }

    QString Testo(const QString &sql, const QList<Variant> &valori = {})
    {
        const Variant v = az->Valore(sql, valori);
        return v.isNull() ? QStringLiteral("<Null>") : v.toString();
    }

    // The stored row of January of activity "01": VP1, VP10 and VP17 (due), its flag to be filed.
    QString Gennaio()
    {
        DbRecordset rs;
        const QString h =
            rs.Apri(az->db, az->conn,
                    QStringLiteral("SELECT OpAttive, IvaDebPeriodo, IvaDovutaPer, DaTrasmettere"
                                   " FROM IvaDichPeriod WHERE Anno = 2024 AND DitAttivita = '01'"
                                   " AND Periodo = 1"));
        EXPECT_FALSE(h.isEmpty()) << rs.UltimoErrore().toStdString();
        if (h.isEmpty() || rs.Vuoto(h))
            return QStringLiteral("nessuna");
        QStringList valori;
        for (const char *c : {"OpAttive", "IvaDebPeriodo", "IvaDovutaPer"})
            valori << UtilComuni::AValuta(rs.Campo(h, QString::fromLatin1(c))).aTesto(2);
        valori << rs.Campo(h, QStringLiteral("DaTrasmettere")).toString();
        rs.Chiudi(h);
        return valori.join(u' ');
    }

    // The settlement window's run of January of activity "01", trial or definitive, from a window
    // opened anew, its messages answered with "Ok" (the confirmation first): true when it reached its
    // other data and stored.
    bool Chiusura(bool definitiva, int messaggi = 1)
    {
        QPointer<frmChiuIva> f = ApriFinestra(*az, pilota);
        f->findChild<QRadioButton *>(QStringLiteral("OptTipoElab(%1)").arg(definitiva ? 1 : 0))->click();
        Digita(f, f->Txt(30), QStringLiteral("1"));
        for (int i = 0; i < messaggi; ++i)
            pilota.Premi(QStringLiteral("Ok"));
        Premi(f, QStringLiteral("ComStampa"));
        EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0 && !f->InElaborazione(); }))
            << pilota.Testi().join(u'|').toStdString();
        QPointer<frmChiuIvaAltDat> altri = f->ogChiuIvaAltDat;
        const bool completa = !altri.isNull();
        if (completa) {
            primaPagina = f->Txt(80)->text();
            Premi(altri, QStringLiteral("ComConfermi"));
            EXPECT_TRUE(Attendi([&] { return altri.isNull() && f->oiInDett == -1; }))
                << pilota.Testi().join(u'|').toStdString();
        }
        delete f;
        return completa;
    }

    // The summary settlement of January printed from its window on the register's pages (the first
    // page it proposes): what it said.
    QStringList Riepilogo()
    {
        const qsizetype prima = pilota.Testi().size();
        QPointer<FrmChiRiep> f = ApriRiepilogo(Libri().libro);
        Digita(f, f->Txt(20), QStringLiteral("1"));
        EXPECT_NE(f->Txt(40)->text(), QStringLiteral("0"));
        pilota.Premi(QStringLiteral("Ok"));
        Premi(f, QStringLiteral("ComStampa"));
        EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0 && !f->ElabInCorso(); }))
            << pilota.Testi().join(u'|').toStdString();
        delete f;
        return pilota.Testi().mid(prima);
    }

    // What a definitive settlement writes: the stored periods, the year's last period settled and the
    // registers' pages.
    QString Scritto()
    {
        return Testo(QStringLiteral("SELECT COUNT(*) AS v FROM IvaDichPeriod")) + u' ' +
               Testo(QStringLiteral("SELECT COALESCE(SUM(UltPerElab), 0) AS v FROM IvaRiep")) + u' ' +
               Testo(QStringLiteral("SELECT COALESCE(SUM(UltPagRegistro), 0) AS v FROM LibriIva"));
    }

    QStringList detti;   // what the books' notices and errors said
    QString primaPagina; // of the last settlement that reached its other data
};

} // namespace

// The used-goods sales of the first quarter (four, of January to March) VAT-updated; their book's
// final print, after the purchases book's, refused by the printer leaves them "E", its counters as they were
// and its phase for the recovery. The definitive settlement of January then counts the margin of its sales as
// the trial of the same company counts it: their VAT is to be paid.
TEST_P(StampeInterrotte, MargineDellaStampaRifiutataNellaDefinitiva)
{
    if (!AttesaCups::Attivo())
        GTEST_SKIP()
            << "the private CUPS scheduler is not running (scripts/test starts it): SF_CUPS_SERVER unset";
    Aggiorna(QDate(2024, 3, 31));
    ASSERT_TRUE(Chiusura(false));
    const QString prova = Gennaio();

    const QString contatori =
        Testo(QStringLiteral("SELECT COALESCE(UltDocStam, 0) || ' ' || COALESCE(UltPagRegistro, 0) AS v"
                             " FROM LibriIva WHERE Anno = 2024 AND TipoReg = 'V' AND Pref = 'BU'"));
    {
        pilota.Premi(QStringLiteral("Ok"));
        QPointer<FrmRegIvaMargine> f = new FrmRegIvaMargine(Libri());
        f->osNomeTerminale = az->terminale;
        f->osSuffissoChiave = QStringLiteral("~1");
        f->setOsKeySec(QStringLiteral("RegIvaMargine"));
        f->Form_Load();
        ASSERT_EQ(f->oiLoadOk(), 1);
        MostraAttiva(f);
        ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
        f->ogOpzSta->oiStaVid = OpzSta::TestoFisso;
        f->ogOpzSta->oiFisColonne = 132;
        f->ogOpzSta->oiFisRighe = 66;
        // The purchases book first, to a file: the sales book's final print asks for the purchases of
        // its period on a final register, the only costs its margin counts.
        for (const int tipoRegistro : {1, 0}) {
            f->ogOpzSta->obFisStampante = tipoRegistro == 0;
            f->ogOpzSta->osFisFileName = tipoRegistro == 0
                                             ? QStringLiteral("rifiuta")
                                             : az->cartella.filePath(QStringLiteral("acquisti.txt"));
            f->Txt(10)->setText(QStringLiteral("01/01/2024"));
            f->Txt(20)->setText(QStringLiteral("31/03/2024"));
            f->Txt(30)->setText(QStringLiteral("2024"));
            f->Txt(50)->setText(QStringLiteral("2"));
            f->Txt(60)->setText(QStringLiteral("2"));
            f->findChild<QRadioButton *>(QStringLiteral("OptTipoRegistro(%1)").arg(tipoRegistro))->click();
            f->findChild<QRadioButton *>(QStringLiteral("OptTipoStampa(1)"))->click();
            f->Txt(40)->setText(QStringLiteral("BU"));
            f->txt_LostFocus(40);
            Premi(f, QStringLiteral("ComStampa"));
            while (f && f->AltDat()) {
                QPointer<frmReIvaAltDatMarg> altri = f->AltDat();
                Premi(altri, QStringLiteral("ComStampa"));
                ASSERT_TRUE(Attendi([&] { return !f || f->AltDat() != altri; }));
            }
            ASSERT_TRUE(Attendi([&] { return f && f->oiInDett == -1; }))
                << pilota.Testi().join(u'|').toStdString();
        }
        delete f;
    }
    const QString detto = detti.join(u'\n');
    EXPECT_TRUE(detto.contains(QStringLiteral("La stampante rifiuta ha rifiutato il lavoro")))
        << detto.toStdString();
    EXPECT_TRUE(detto.contains(QStringLiteral("potrà essere ripresa con il recupero")))
        << detto.toStdString();
    EXPECT_EQ(Testo(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes JOIN Causali ON Causali.Causale ="
                                   " MovPnTes.Causale WHERE MovPnTes.PreProt = 'BU' AND Causali.TipoReg = 'V'"
                                   " AND MovPnTes.StatoIva = 'E'")),
              QStringLiteral("4"));
    EXPECT_EQ(Testo(QStringLiteral("SELECT COALESCE(UltDocStam, 0) || ' ' || COALESCE(UltPagRegistro, 0) AS v"
                                   " FROM LibriIva WHERE Anno = 2024 AND TipoReg = 'V' AND Pref = 'BU'")),
              contatori);
    EXPECT_EQ(Testo(QStringLiteral("SELECT ValoreNumero AS v FROM AppoggioTemp WHERE IdProgramma = ?"
                                   " AND IdCampo = 'Fase'"),
                    {Variant(QStringLiteral("RegIvaMargine~1"))})
                  .toDouble(),
              2);

    ASSERT_TRUE(Chiusura(true)) << pilota.Testi().join(u'|').toStdString();
    // By hand from the trial: VP1 29.507,99, VP10 5.898,30 (of which 547,88 the margin's VAT), VP17
    // 3.071,16 due; the definitive row is the one to be filed.
    EXPECT_EQ(prova, QStringLiteral("29507.99 5898.30 3071.16 N"));
    EXPECT_EQ(Gennaio(), QStringLiteral("29507.99 5898.30 3071.16 S"));
}

// Another terminal's final print of the sales book "V" died after its pages came out, before its
// counters: the definitive settlement of January, which numbers its pages on "V", and the summary
// settlement on the same pages name it and stop before they write anything. Once a terminal
// recovers it, the settlement goes on from the page after the recovered print's last.
TEST_P(StampeInterrotte, PagineDelRegistroInterrottoNominateDaChiLeNumera)
{
    // The other terminal prints the book for the year: a final print takes only a range the VAT update
    // has taken whole.
    Aggiorna(QDate(2024, 12, 31));
    QProcess figlio;
    figlio.start(QStringLiteral(SF_FIGLIO_REGIVA),
                 {az->nome, QStringLiteral("stampato"), QStringLiteral("muori"), QStringLiteral("T2")});
    ASSERT_TRUE(figlio.waitForFinished(kAttesaMassimaMs)) << figlio.errorString().toStdString();
    ASSERT_EQ(figlio.exitCode(), 3) << figlio.readAllStandardError().toStdString();
    const QString pagine = QStringLiteral("SELECT COALESCE(UltPagRegistro, 0) AS v FROM LibriIva"
                                          " WHERE Anno = 2024 AND TipoReg = 'V' AND Pref = 'V'");
    ASSERT_EQ(Testo(pagine).toInt(), 0);
    const QString firma = Scritto();

    const QString interrotta = QStringLiteral(
        "La stampa definitiva del registro \"V\" dell'anno 2024 risulta interrotta sul terminale"
        " \"T2\": le sue pagine possono essere già stampate, ma il contatore delle pagine del"
        " registro non è stato aggiornato.\r\nOccorre completarla con il recupero, che la"
        " finestra del registro propone alla sua apertura,");
    const QStringList riepilogo = Riepilogo();
    EXPECT_EQ(riepilogo.value(riepilogo.size() - 1),
              interrotta +
                  QStringLiteral(" prima di stampare la chiusura IVA riepilogativa sulle sue pagine."));
    EXPECT_EQ(Testo(QStringLiteral("SELECT COUNT(*) AS v FROM IvaDichPeriodRiep")), QStringLiteral("0"));

    EXPECT_FALSE(Chiusura(true, 2));
    EXPECT_EQ(pilota.Testi().last(), interrotta + QStringLiteral(" prima di eseguire la chiusura IVA."));
    EXPECT_EQ(Scritto(), firma);
    EXPECT_EQ(BloccoLibro::Sonda(az->db, az->conn,
                                 BloccoLibro::ChiaveLibroIva(2024, QStringLiteral("V"), QStringLiteral("V"))),
              BloccoLibro::Stato::Libero);

    // The recovery from page 1, as its window proposes it, by this terminal.
    qint32 recuperate = 0;
    {
        AziendaRegIva registri(120, az->nome);
        const ContestoLibro ctx = registri.Contesto();
        SelRegIva rec;
        rec.gsTerminaleReg = az->terminale;
        rec.gsIdPrgReg = SelRegIva::ComponiIdPrg(QStringLiteral("RegIva"), QStringLiteral("~1"));
        QList<RecuperoRegIva::StampaInterrotta> trovate;
        ASSERT_TRUE(RecuperoRegIva::CercaFase(ctx, rec.gsIdPrgReg, trovate, nullptr));
        ASSERT_EQ(trovate.size(), 1);
        ASSERT_EQ(RecuperoRegIva::Prepara(ctx, rec, trovate.first().utente, nullptr), 0);
        rec.glPaginaReg = 1;
        rec.giNumPagReg = -1;
        ASSERT_EQ(RecuperoRegIva::Recupera(ctx, rec, registri.Lancio(rec), rec.gsPrefCorr), 0)
            << registri.errori.join(u'\n').toStdString();
        recuperate = rec.glPaginaReg - 1;
    }
    ASSERT_GE(recuperate, 1);
    EXPECT_EQ(Testo(pagine).toInt(), recuperate);

    ASSERT_TRUE(Chiusura(true)) << pilota.Testi().join(u'|').toStdString();
    EXPECT_EQ(primaPagina, QString::number(recuperate + 1));
    EXPECT_GT(Testo(pagine).toInt(), recuperate);
}

INSTANTIATE_TEST_SUITE_P(Backend, StampeInterrotte, ::testing::Values(Motore::SQLite, Motore::PostgreSQL),
                         NomeDelMotore());
