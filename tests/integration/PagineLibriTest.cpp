// The page numbers of the sales book "V" of the demo company (400 operations of 2024), as the programs
// that print on its pages number them through their windows (the definitive settlement, the summary
// settlement), while another terminal prints on the same book, once per backend: a window left open
// takes its first page from the book's counter as it stands when it prints, a first page typed at or
// below it stops the run, the summary records its pages, a final print of another book numbered on
// "V" and left unfinished is named, a trial over such a print says so, a counter that cannot be read
// or a book that is missing is named, a register's final print refused by a settlement running on
// another terminal is told what runs there, and the pages of a settlement or a summary that died after
// its print, before it recorded them, are named not valid by the next run on the book.
#include "Attesa.h"
#include "AziendaChiuIva.h"
#include "AziendaRegIva.h"
#include "DbRecordset.h"
#include "DemoSuMotore.h"
#include "FinestraChiuIvaProva.h"
#include "FrmChiRiep.h"
#include "RegIva.h"
#include "Risponditore.h"

#include <QCheckBox>
#include <QFile>
#include <QProcess>
#include <QRadioButton>

using namespace FinestraChiuIvaProva;

namespace
{

using Motore = AziendaChiuIva::Motore;

class PagineLibri : public DemoSuMotore
{
protected:
    bool Sqlite() const { return GetParam() == Motore::SQLite; }

    QString Testo(const QString &sql, const QList<Variant> &valori = {})
    {
        const Variant v = az->Valore(sql, valori);
        return v.isNull() ? QStringLiteral("<Null>") : v.toString();
    }

    // The last page printed of a sales book of 2024.
    int Pagine(const QString &pref = QStringLiteral("V"))
    {
        return Testo(QStringLiteral("SELECT COALESCE(UltPagRegistro, 0) AS v FROM LibriIva"
                                    " WHERE Anno = 2024 AND TipoReg = 'V' AND Pref = ?"),
                     {Variant(pref)})
            .toInt();
    }

    // Another terminal's final print of a sales book (figlio_regiva with its options: "al=2024-01-31",
    // "libro=V2", "pagine=V"), to its end, or killed at the step: what it wrote.
    QString AltroTerminale(const QStringList &opzioni, const char *muoreA = nullptr)
    {
        QProcess figlio;
        figlio.start(QStringLiteral(SF_FIGLIO_REGIVA),
                     QStringList{az->nome, QLatin1String(muoreA ? muoreA : "nessuno"),
                                 QLatin1String(muoreA ? "muori" : "attendi"), QStringLiteral("T2")} +
                         opzioni);
        figlio.closeWriteChannel();
        EXPECT_TRUE(figlio.waitForFinished(kAttesaMassimaMs)) << figlio.errorString().toStdString();
        const QString uscita = QString::fromUtf8(figlio.readAllStandardOutput());
        EXPECT_EQ(figlio.exitCode(), muoreA ? 3 : 0)
            << uscita.toStdString() << figlio.readAllStandardError().toStdString();
        if (!muoreA) {
            EXPECT_TRUE(uscita.contains(QStringLiteral("esito 0"))) << uscita.toStdString();
        }
        return uscita;
    }

    // Another terminal's definitive settlement ("chiusura") or summary settlement ("riepilogo") of a
    // month, printed to the screen and killed while its preview shows the ended print, before it
    // records anything more; risposta answers the summary's question.
    void MortaInAnteprima(const char *corsa, const QString &mese = QStringLiteral("1"),
                          const QString &risposta = {})
    {
        QProcess figlio;
        QStringList argomenti{az->nome, QStringLiteral("T2"), QLatin1String(corsa), mese};
        if (!risposta.isEmpty())
            argomenti << risposta;
        figlio.start(QStringLiteral(SF_FIGLIO_ANTEPRIMA), argomenti);
        ASSERT_TRUE(figlio.waitForStarted(kAttesaMassimaMs)) << figlio.errorString().toStdString();
        QByteArray uscita;
        while (!uscita.contains("anteprima") && !uscita.contains("errore") &&
               figlio.waitForReadyRead(kAttesaMassimaMs))
            uscita += figlio.readAllStandardOutput();
        figlio.kill();
        figlio.waitForFinished(kAttesaMassimaMs);
        ASSERT_TRUE(uscita.contains("anteprima")) << uscita.toStdString();
    }

    // A final print of book "V" up to the day on this terminal, through the register's print: what it
    // said, and its first page.
    QStringList StampaRegistro(const QDate &al, QString *pagina = nullptr)
    {
        AziendaRegIva registri(400, az->nome);
        SelRegIva sel = registri.Selezioni(QStringLiteral("T1"), QStringLiteral("V"), QStringLiteral("V"));
        sel.gtDataRegA = al;
        // The page the register's window proposes.
        sel.glPaginaReg = Pagine() + 1;
        sel.glPaginaProposta = sel.glPaginaReg;
        EXPECT_EQ(RegIva::StampaLibro(registri.Contesto(), sel, registri.Lancio(sel), QStringLiteral("V")), 0)
            << registri.messaggi.join(u'|').toStdString() << registri.errori.join(u'|').toStdString();
        if (pagina)
            *pagina = registri.stampati.value(0);
        return registri.messaggi;
    }

    // The settlement window opened now on a month (January unless told) of activity "01", a trial or
    // a definitive run: it proposes its first page as it loads.
    QPointer<frmChiuIva> Liquidazione(bool definitiva, const QString &mese = QStringLiteral("1"))
    {
        QPointer<frmChiuIva> f = ApriFinestra(*az, pilota);
        f->findChild<QRadioButton *>(QStringLiteral("OptTipoElab(%1)").arg(definitiva ? 1 : 0))->click();
        Digita(f, f->Txt(30), mese);
        return f;
    }

    // Whether every answer given was used; those left fail the test and are dropped, so that no later
    // window takes them: their messages did not come.
    bool RisposteUsate()
    {
        if (pilota.InAttesa() == 0)
            return true;
        ADD_FAILURE() << pilota.Scarta() << " answers left: their messages did not come; said: "
                      << pilota.Testi().join(u'|').toStdString();
        return false;
    }

    // Its run, its messages answered with "Ok" (the confirmation first), and those after its other
    // data: the first page its other data were printed from, empty when it stopped before them. A
    // message of the run that does not come fails the test once the run is past it (over, or at its
    // other data, which are then left without storing). The window goes.
    QString Esegui(QPointer<frmChiuIva> f, int messaggi = 1, int dopo = 0)
    {
        for (int i = 0; i < messaggi; ++i)
            pilota.Premi(QStringLiteral("Ok"));
        Premi(f, QStringLiteral("ComStampa"));
        EXPECT_TRUE(Attendi([&] {
            return !f->InElaborazione() && (pilota.InAttesa() == 0 || !f->ogChiuIvaAltDat.isNull());
        })) << pilota.Testi().join(u'|').toStdString();
        QPointer<frmChiuIvaAltDat> altri = f->ogChiuIvaAltDat;
        const bool usate = RisposteUsate();
        QString prima;
        if (!altri.isNull() && !usate) {
            prima = f->Txt(80)->text();
            Premi(altri, QStringLiteral("ComAnnulla"));
            EXPECT_TRUE(Attendi([&] { return altri.isNull(); }));
        } else if (!altri.isNull()) {
            prima = f->Txt(80)->text();
            for (int i = 0; i < dopo; ++i)
                pilota.Premi(QStringLiteral("Ok"));
            Premi(altri, QStringLiteral("ComConfermi"));
            EXPECT_TRUE(Attendi([&] {
                return altri.isNull() && f->oiInDett == -1 && pilota.InAttesa() == 0;
            })) << pilota.Testi().join(u'|').toStdString();
        }
        delete f;
        return prima;
    }

    // The summary settlement window opened now on January, printing to a fixed-length file: it
    // proposes its first page as it loads.
    QPointer<FrmChiRiep> Riepilogo()
    {
        QPointer<FrmChiRiep> f = ApriRiepilogo();
        Digita(f, f->Txt(20), QStringLiteral("1"));
        return f;
    }

    // Its print button, the answers given in order: what it said. Its messages come during its run: one
    // that has not come once the run is over fails the test. The window goes.
    QStringList Stampa(QPointer<FrmChiRiep> f, const QStringList &risposte = {})
    {
        const qsizetype prima = pilota.Testi().size();
        for (const QString &r : risposte)
            pilota.Premi(r);
        Premi(f, QStringLiteral("ComStampa"));
        EXPECT_TRUE(Attendi([&] { return !f->ElabInCorso(); })) << pilota.Testi().join(u'|').toStdString();
        RisposteUsate();
        delete f;
        return pilota.Testi().mid(prima);
    }

    QString Riepiloghi() { return Testo(QStringLiteral("SELECT COUNT(*) AS v FROM IvaDichPeriodRiep")); }

    // What a definitive settlement writes: the stored periods, the year's last period settled and the
    // registers' pages.
    QString Scritto()
    {
        return Testo(QStringLiteral("SELECT COUNT(*) AS v FROM IvaDichPeriod")) + u' ' +
               Testo(QStringLiteral("SELECT COALESCE(SUM(UltPerElab), 0) AS v FROM IvaRiep")) + u' ' +
               Testo(QStringLiteral("SELECT COALESCE(SUM(UltPagRegistro), 0) AS v FROM LibriIva"));
    }

    QString Riepilogato() const
    {
        QFile f(az->cartella.filePath(QStringLiteral("riepilogo.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
};

// The words a run that numbers "V"'s pages says of those a run that recorded nothing printed.
QString NonValide(int prima, const QString &corsa)
{
    return QStringLiteral(
               "Attenzione: le pagine del registro \"V\" dalla pagina %1 in poi, stampate o no %2,"
               " non sono valide.\r\nQuelle uscite vanno tolte dal registro: il contatore delle pagine"
               " non le conta e le prossime pagine ne riprendono i numeri.")
        .arg(prima)
        .arg(corsa);
}

// The words of a first page typed above the next one (prossima) of "V".
QString Salto(int digitata, int prossima)
{
    return QStringLiteral(
               "Attenzione: con la prima pagina indicata, %1, le pagine dalla %2 alla %3 del registro"
               " \"V\" dell'anno 2024 non sono stampate: se non sono già nel libro, numerate altrove,"
               " la sua numerazione ha un salto.")
        .arg(digitata)
        .arg(prossima)
        .arg(digitata - 1);
}

QString Gia(int ultima)
{
    return QStringLiteral(
               "la prima pagina indicata, 1, è già stata stampata: l'ultima pagina stampata del registro"
               " \"V\" dell'anno 2024 è la %1.\r\nIndicare una pagina successiva (la prossima è la %2).")
        .arg(ultima)
        .arg(ultima + 1);
}

} // namespace

// The settlement window, then the summary settlement window, opened while the book's counter stood at
// one page and left open while another terminal printed "V"'s final pages: each goes on after that
// terminal's last page, and the counter moves past its own.
TEST_P(PagineLibri, FinestraApertaProsegueDopoLeStampeDiUnAltroTerminale)
{
    Aggiorna(QDate(2024, 2, 29));
    QPointer<frmChiuIva> f = Liquidazione(true);
    ASSERT_EQ(f->Txt(80)->text(), QStringLiteral("1"));
    AltroTerminale({QStringLiteral("al=2024-01-31")});
    const int gennaio = Pagine();
    ASSERT_GE(gennaio, 1);
    EXPECT_EQ(Esegui(f), QString::number(gennaio + 1));
    const int liquidazione = Pagine();
    EXPECT_GT(liquidazione, gennaio);

    QPointer<FrmChiRiep> r = Riepilogo();
    ASSERT_EQ(r->Txt(40)->text(), QString::number(liquidazione + 1));
    AltroTerminale({QStringLiteral("al=2024-02-29")});
    const int febbraio = Pagine();
    ASSERT_GT(febbraio, liquidazione);
    EXPECT_EQ(Stampa(r), QStringList());
    // One stored row, on one page: the one after February's.
    EXPECT_TRUE(Riepilogato().contains(QStringLiteral("2024/%1").arg(febbraio + 1)))
        << Riepilogato().left(600).toStdString();
    EXPECT_EQ(Pagine(), febbraio + 1);
}

// The summary settlement printed on "V"'s pages records them, as the definitive settlement does: the
// definitive January that follows goes on after them. Its "Ristampare" records none, and says at its
// end that its pages, which carry the register's next numbers, are not to be kept.
TEST_P(PagineLibri, IlRiepilogoRegistraLeSuePagine)
{
    Aggiorna(QDate(2024, 1, 31));
    // A trial stores January's row, to be summed up, and records no page.
    EXPECT_EQ(Esegui(Liquidazione(false)), QStringLiteral("1"));
    ASSERT_EQ(Pagine(), 0);
    EXPECT_EQ(Stampa(Riepilogo()), QStringList());
    EXPECT_TRUE(Riepilogato().contains(QStringLiteral("2024/1"))) << Riepilogato().left(600).toStdString();
    EXPECT_EQ(Pagine(), 1);

    EXPECT_EQ(Esegui(Liquidazione(true)), QStringLiteral("2"));
    const int dopo = Pagine();
    EXPECT_GT(dopo, 1);

    QPointer<FrmChiRiep> r = Riepilogo();
    EXPECT_EQ(r->Txt(40)->text(), QString::number(dopo + 1));
    // Its messages answered as they come, with their first choice ("Ri&stampare" to the question).
    QStringList detto;
    {
        Risponditore utente(detto);
        EXPECT_EQ(Stampa(r), QStringList());
    }
    EXPECT_EQ(
        detto,
        (QStringList{
            QStringLiteral("Chiusura riepilogativa già effettuata\r\nSi vuole ristampare o rielaborare"),
            QStringLiteral("Questa ristampa della chiusura riepilogativa non registra le sue pagine, che"
                           " portano i numeri delle prossime pagine del registro \"V\": non va"
                           " conservata tra le pagine del registro.")}));
    EXPECT_EQ(Pagine(), dopo);
}

// A first page typed at or below the book's counter stops the definitive settlement and the summary
// before they write anything, naming the last page printed; one typed above the next page stands, and
// the gap it leaves in the book is told.
TEST_P(PagineLibri, PrimaPaginaDigitataGiaStampataRifiutata)
{
    Aggiorna(QDate(2024, 1, 31));
    EXPECT_EQ(Esegui(Liquidazione(false)), QStringLiteral("1"));
    AltroTerminale({QStringLiteral("al=2024-01-31")});
    const int stampate = Pagine();
    ASSERT_GE(stampate, 1);
    const QString firma = Scritto();

    QPointer<frmChiuIva> f = Liquidazione(true);
    ASSERT_EQ(f->Txt(80)->text(), QString::number(stampate + 1));
    Digita(f, f->Txt(80), QStringLiteral("1"));
    EXPECT_EQ(Esegui(f, 2), QString());
    EXPECT_EQ(pilota.Testi().last(), QStringLiteral("Chiusura IVA non eseguita: ") + Gia(stampate));
    EXPECT_EQ(Scritto(), firma);

    QPointer<FrmChiRiep> r = Riepilogo();
    Digita(r, r->Txt(40), QStringLiteral("1"));
    EXPECT_EQ(Stampa(r, {QStringLiteral("Ok")}),
              QStringList{QStringLiteral("Chiusura riepilogativa non eseguita: ") + Gia(stampate)});
    EXPECT_EQ(Riepiloghi(), QStringLiteral("0"));
    EXPECT_EQ(Pagine(), stampate);

    f = Liquidazione(true);
    Digita(f, f->Txt(80), QString::number(stampate + 5));
    EXPECT_EQ(Esegui(f, 2), QString::number(stampate + 5));
    EXPECT_TRUE(pilota.Testi().contains(Salto(stampate + 5, stampate + 1)))
        << pilota.Testi().join(u'|').toStdString();
    const int chiusura = Pagine();
    EXPECT_GT(chiusura, stampate + 5);

    r = Riepilogo();
    Digita(r, r->Txt(40), QString::number(chiusura + 3));
    EXPECT_EQ(Stampa(r, {QStringLiteral("Ok")}), QStringList{Salto(chiusura + 3, chiusura + 1)});
    EXPECT_TRUE(Riepilogato().contains(QStringLiteral("2024/%1").arg(chiusura + 3)))
        << Riepilogato().left(600).toStdString();
    EXPECT_EQ(Pagine(), chiusura + 3);
}

// Another terminal's final print of book "V2", numbered on "V"'s counter (its user's setting
// "numpagdareg"), died after its pages came out: the definitive settlement and the summary, which
// number "V"'s pages, name it and stop before they write anything; a trial says at its end that its
// pages carry the numbers of that print's paper.
TEST_P(PagineLibri, StampaInterrottaDiUnAltroLibroSullePagineNominata)
{
    Aggiorna(QDate(2024, 1, 31));
    EXPECT_EQ(Esegui(Liquidazione(false)), QStringLiteral("1"));
    AltroTerminale({QStringLiteral("libro=V2"), QStringLiteral("pagine=V"), QStringLiteral("al=2024-01-31")},
                   "stampato");
    ASSERT_EQ(Pagine(), 0);
    const QString firma = Scritto();
    const QString interrotta = QStringLiteral(
        "La stampa definitiva del registro \"V2\" dell'anno 2024 (sulle pagine del registro \"V\") risulta"
        " interrotta sul terminale \"T2\": le sue pagine possono essere già stampate, ma il contatore delle"
        " pagine del registro non è stato aggiornato.\r\nOccorre completarla con il recupero, che la finestra"
        " del registro propone alla sua apertura,");

    EXPECT_EQ(Esegui(Liquidazione(true), 2), QString());
    EXPECT_EQ(pilota.Testi().last(), interrotta + QStringLiteral(" prima di eseguire la chiusura IVA."));
    EXPECT_EQ(Scritto(), firma);

    EXPECT_EQ(
        Stampa(Riepilogo(), {QStringLiteral("Ok")}),
        QStringList{interrotta +
                    QStringLiteral(" prima di stampare la chiusura IVA riepilogativa sulle sue pagine.")});
    EXPECT_EQ(Riepiloghi(), QStringLiteral("0"));

    EXPECT_EQ(Esegui(Liquidazione(false), 1, 1), QStringLiteral("1"));
    EXPECT_EQ(pilota.Testi().last(),
              QStringLiteral("Questa chiusura di prova non registra le sue pagine, che portano i numeri delle"
                             " prossime pagine del registro \"V\": non va conservata tra le pagine del"
                             " registro.\r\n") +
                  interrotta + QStringLiteral(" prima di stamparvi altre pagine."));
    EXPECT_EQ(Pagine(), 0);
}

// A counter that cannot be read once the book has printed documents, and a setting that names a book
// that is not there: the definitive settlement stops, naming them, before it writes anything. A Null
// counter of a book with nothing printed yet reads as no page.
TEST_P(PagineLibri, ContatoreIlleggibileOLibroMancanteNominati)
{
    Aggiorna(QDate(2024, 1, 31));
    AltroTerminale({QStringLiteral("al=2024-01-31")});
    ASSERT_GE(Pagine(), 1);
    const QString vuoto = QStringLiteral(
        "Chiusura IVA non eseguita: il contatore delle pagine del registro \"V\" dell'anno 2024"
        " (LibriIva.UltPagRegistro) è vuoto, ma documenti dell'anno sono già stati stampati in definitiva:"
        " indicarvi l'ultima pagina stampata prima di numerarne altre.");
    struct Caso {
        const char *nome;
        QString sql;
        QString detto;
        bool soloSqlite = false;
    };
    const Caso casi[] = {
        {"contatore Null",
         QStringLiteral(
             "UPDATE LibriIva SET UltPagRegistro = NULL WHERE Anno = 2024 AND TipoReg = 'V' AND Pref = 'V'"),
         vuoto},
        {"contatore vuoto",
         QStringLiteral(
             "UPDATE LibriIva SET UltPagRegistro = '  ' WHERE Anno = 2024 AND TipoReg = 'V' AND Pref = 'V'"),
         vuoto, true},
        {"contatore che non è un numero",
         QStringLiteral(
             "UPDATE LibriIva SET UltPagRegistro = 'x' WHERE Anno = 2024 AND TipoReg = 'V' AND Pref = 'V'"),
         QStringLiteral(
             "Chiusura IVA non eseguita: il contatore delle pagine del registro \"V\" dell'anno 2024"
             " (LibriIva.UltPagRegistro) vale 'x', che non è un numero di pagina: indicarvi l'ultima"
             " pagina stampata."),
         true},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        if (c.soloSqlite && !Sqlite())
            continue;
        az->Esegui(c.sql);
        const QString firma = Scritto();
        EXPECT_EQ(Esegui(Liquidazione(true), 2), QString());
        EXPECT_EQ(pilota.Testi().last(), c.detto);
        EXPECT_EQ(Scritto(), firma);
    }

    az->ImpostaParPers(QStringLiteral("fiscali"), QStringLiteral("NumPagChiuIvaPref"), QStringLiteral("X"));
    EXPECT_EQ(Esegui(Liquidazione(true), 2), QString());
    EXPECT_EQ(pilota.Testi().last(),
              QStringLiteral(
                  "Chiusura IVA non eseguita: nell'anno 2024 non c'è né il registro delle vendite \"X\""
                  " né quello dei corrispettivi \"X\" (LibriIva) su cui numerarne le pagine.\r\nAggiungere"
                  " il registro, o stampare senza numero di pagina."));

    // "V2" has nothing printed: its Null counter is no page yet.
    az->ImpostaParPers(QStringLiteral("fiscali"), QStringLiteral("NumPagChiuIvaPref"), QStringLiteral("V2"));
    az->Esegui(QStringLiteral(
        "UPDATE LibriIva SET UltPagRegistro = NULL WHERE Anno = 2024 AND TipoReg = 'V' AND Pref = 'V2'"));
    EXPECT_EQ(Esegui(Liquidazione(true)), QStringLiteral("1"));
    EXPECT_GE(Pagine(QStringLiteral("V2")), 1);
}

// Book "V" with no document printed, its pages numbered only by the definitive settlements and the
// summary. A counter left blank at the year's start reads no page: January's definitive prints from
// page 1 and writes the counter (the blank was no number to the counter's update, which left it as it
// was). Found Null or blank once January's pages are numbered on it, February's definitive printed
// pages 1-2 again; now the definitive and the summary stop, naming it, before they write anything,
// and go on after the pages once it is mended.
TEST_P(PagineLibri, ContatoreVuotoDopoLePagineDelleChiusureNominato)
{
    Aggiorna(QDate(2024, 2, 29));
    const QString libroV = QStringLiteral(" WHERE Anno = 2024 AND TipoReg = 'V' AND Pref = 'V'");
    az->Esegui(QStringLiteral("UPDATE LibriIva SET UltPagRegistro = %1").arg(Sqlite() ? "''" : "NULL") +
               libroV);
    EXPECT_EQ(Esegui(Liquidazione(true)), QStringLiteral("1"));
    const int gennaio = Pagine();
    ASSERT_GE(gennaio, 1);
    ASSERT_EQ(Testo(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE StatoIva = 'S'")),
              QStringLiteral("0"));

    const QString motivo = QStringLiteral(
        "il contatore delle pagine del registro \"V\" dell'anno 2024 (LibriIva.UltPagRegistro) è vuoto, ma"
        " pagine dell'anno sono già state numerate su di esso: indicarvi l'ultima pagina stampata prima di"
        " numerarne altre.");
    for (const char *valore : {"NULL", "''", "'  '"}) {
        SCOPED_TRACE(valore);
        if (!Sqlite() && qstrcmp(valore, "NULL") != 0)
            continue;
        az->Esegui(QStringLiteral("UPDATE LibriIva SET UltPagRegistro = %1").arg(QLatin1String(valore)) +
                   libroV);
        const QString firma = Scritto();
        EXPECT_EQ(Esegui(Liquidazione(true, QStringLiteral("2")), 2), QString());
        EXPECT_EQ(pilota.Testi().last(), QStringLiteral("Chiusura IVA non eseguita: ") + motivo);
        EXPECT_EQ(Scritto(), firma);
        EXPECT_EQ(Stampa(Riepilogo(), {QStringLiteral("Ok")}),
                  QStringList{QStringLiteral("Chiusura riepilogativa non eseguita: ") + motivo});
        EXPECT_EQ(Riepiloghi(), QStringLiteral("0"));
    }

    az->Esegui(QStringLiteral("UPDATE LibriIva SET UltPagRegistro = %1").arg(gennaio) + libroV);
    EXPECT_EQ(Esegui(Liquidazione(true, QStringLiteral("2"))), QString::number(gennaio + 1));
    EXPECT_GT(Pagine(), gennaio);
}

// A definitive January on terminal "T2", printed to the screen, is killed while its preview shows its
// pages: nothing is stored and "V"'s counter stays. The final print of "V" that follows prints its
// first page with the same number, and says that the dead run's pages are not valid; so does the next
// definitive January, after another such run killed over the register's pages. Once a run records its
// pages, nothing more is said: the summary that follows goes on after them.
TEST_P(PagineLibri, LePagineDiUnaChiusuraNonMemorizzataNominate)
{
    Aggiorna(QDate(2024, 1, 31));
    const QString firma = Scritto();
    MortaInAnteprima("chiusura");
    ASSERT_EQ(Scritto(), firma);

    const QString gennaio = QStringLiteral("dalla chiusura IVA definitiva di gennaio, non memorizzata");
    QString pagina;
    // What follows relies on it: the run's further answers would wait for messages never shown.
    ASSERT_EQ(StampaRegistro(QDate(2024, 1, 31), &pagina),
              QStringList{QStringLiteral("Registri IVA: ") + NonValide(1, gennaio)});
    EXPECT_TRUE(pagina.contains(QStringLiteral("2024/1"))) << pagina.left(600).toStdString();
    const int registro = Pagine();
    ASSERT_GE(registro, 1);

    MortaInAnteprima("chiusura");
    ASSERT_EQ(Pagine(), registro);
    const qsizetype prima = pilota.Testi().size();
    EXPECT_EQ(Esegui(Liquidazione(true), 2), QString::number(registro + 1));
    EXPECT_TRUE(pilota.Testi().mid(prima).contains(NonValide(registro + 1, gennaio)))
        << pilota.Testi().mid(prima).join(u'|').toStdString();
    const int chiusura = Pagine();
    EXPECT_GT(chiusura, registro);

    EXPECT_EQ(Stampa(Riepilogo()), QStringList());
    EXPECT_EQ(Pagine(), chiusura + 1);
}

// The summary of January on terminal "T2", printed to the screen, is killed while its preview shows
// its pages: its rows are stored, "V"'s counter stays. The final print of "V" that follows says that
// its pages are not valid, and so does the summary run again after another such run killed; once it
// records its pages, the definitive January goes on after them, saying nothing of them.
TEST_P(PagineLibri, LePagineDiUnRiepilogoNonRegistrateNominate)
{
    Aggiorna(QDate(2024, 1, 31));
    EXPECT_EQ(Esegui(Liquidazione(false)), QStringLiteral("1"));
    ASSERT_EQ(Pagine(), 0);
    MortaInAnteprima("riepilogo");
    ASSERT_EQ(Pagine(), 0);
    EXPECT_NE(Riepiloghi(), QStringLiteral("0"));

    const QString gennaio = QStringLiteral("dalla chiusura IVA riepilogativa di gennaio, interrotta");
    ASSERT_EQ(StampaRegistro(QDate(2024, 1, 31)),
              QStringList{QStringLiteral("Registri IVA: ") + NonValide(1, gennaio)});
    const int registro = Pagine();
    ASSERT_GE(registro, 1);

    MortaInAnteprima("riepilogo", QStringLiteral("1"), QStringLiteral("Ri&elaborare"));
    ASSERT_EQ(Pagine(), registro);
    QPointer<FrmChiRiep> r = Riepilogo();
    EXPECT_EQ(Stampa(r, {QStringLiteral("Ok"), QStringLiteral("Ri&elaborare")}),
              (QStringList{NonValide(registro + 1, gennaio),
                           QStringLiteral("Chiusura riepilogativa già effettuata\r\nSi vuole ristampare o"
                                          " rielaborare")}));
    EXPECT_TRUE(Riepilogato().contains(QStringLiteral("2024/%1").arg(registro + 1)))
        << Riepilogato().left(600).toStdString();
    EXPECT_EQ(Pagine(), registro + 1);

    const qsizetype prima = pilota.Testi().size();
    EXPECT_EQ(Esegui(Liquidazione(true)), QString::number(registro + 2));
    EXPECT_EQ(pilota.Testi().mid(prima).filter(QStringLiteral("non sono valide")), QStringList());
    EXPECT_GT(Pagine(), registro + 1);
}

// While a definitive settlement runs on terminal "T2" (its other data open, the register's lock held),
// a final print of book "V" on this terminal is refused with what runs there, writing nothing.
TEST_P(PagineLibri, LaChiusuraInCorsoNominataDalRegistro)
{
    Aggiorna(QDate(2024, 1, 31));
    QProcess figlio;
    figlio.start(QStringLiteral(SF_FIGLIO_CHIUSURA), {az->nome, QStringLiteral("T2")});
    ASSERT_TRUE(figlio.waitForStarted(kAttesaMassimaMs));
    QByteArray uscita;
    while (!uscita.contains("pronto") && figlio.waitForReadyRead(kAttesaMassimaMs))
        uscita += figlio.readAllStandardOutput();
    ASSERT_TRUE(uscita.contains("pronto")) << uscita.toStdString();

    AziendaRegIva registri(120, az->nome);
    SelRegIva sel = registri.Selezioni(QStringLiteral("T1"), QStringLiteral("V"), QStringLiteral("V"));
    sel.gtDataRegA = QDate(2024, 1, 31);
    const QString prima = registri.Libri();
    EXPECT_EQ(RegIva::StampaLibro(registri.Contesto(), sel, registri.Lancio(sel), QStringLiteral("V")), 1);
    EXPECT_EQ(registri.messaggi, QStringList{QStringLiteral(
                                     "Registri IVA: Il registro \"V\" dell'anno 2024 è in uso sul terminale"
                                     " \"T2\", dove è in corso la chiusura IVA definitiva, che ne numera le"
                                     " pagine.\r\nAttenderne la fine prima di stampare o recuperare il"
                                     " registro.")});
    EXPECT_TRUE(registri.stampati.isEmpty());
    EXPECT_EQ(registri.Libri(), prima);

    figlio.write("\n");
    figlio.closeWriteChannel();
    ASSERT_TRUE(figlio.waitForFinished(kAttesaMassimaMs));
    uscita += figlio.readAllStandardOutput();
    EXPECT_TRUE(uscita.contains("fatto")) << uscita.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backend, PagineLibri, ::testing::Values(Motore::SQLite, Motore::PostgreSQL),
                         NomeDelMotore());
