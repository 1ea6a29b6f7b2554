// The frame of the print classes: the order of the set-up calls, the styles, and how a job
// ends: completed, stopped, failed to start, failed while printing, nothing to print.
#include "AziendaUtilStampe.h"
#include "OpzSta.h"
#include "PilotaModali.h"
#include "ProvaStampe.h"
#include "Stampa.h"
#include "StampaBase.h"
#include "UscitaRegistra.h"
#include "frmStampaInCorso.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>
#include <stdexcept>

namespace
{

// The recording back end writing into the test's log as well.
class UscitaLog : public UscitaRegistra
{
public:
    // Stores the caller's list without owning it, so the list has to outlive the print job.
    // StProva appends to the same list, and that puts back end calls and class hooks in one
    // sequence.
    explicit UscitaLog(QStringList *log) : m_log(log) {}
    QString Apri(const ContestoUscita &c) override
    {
        // Logged before the base class acts, so the attempt is on record even if opening fails.
        m_log->append(QStringLiteral("Apri"));
        return UscitaRegistra::Apri(c);
    }
    // Entries such as AvviaLavoro(1), FineLavoro and NuovaPagina, which the tests look for but
    // StProva never logs itself, arrive through here.
    void Chiamata(const QString &c) override
    {
        m_log->append(c);
        UscitaRegistra::Chiamata(c);
    }
    QString Chiudi(bool completa) override
    {
        // The flag becomes part of the text, so a plain contains() can tell a whole output from an
        // abandoned one.
        m_log->append(completa ? QStringLiteral("Chiudi(completa)") : QStringLiteral("Chiudi(incompleta)"));
        return UscitaRegistra::Chiudi(completa);
    }

private:
    QStringList *m_log;
};

// A print class of three pages; its behaviour is chosen by the test.
class StProva : public StampaBase
{
public:
    // NonParte and Pdf act in Prepara, where they leave the job without the recording back end;
    // the others after Normale change the course of StampaPagine.
    enum class Modo { Normale, Vuota, Eccezione, FermaDaFinestra, FermaPrimaDellaPrimaRiga, NonParte, Pdf };
    Modo modo = Modo::Normale;
    // Has to be set before AvviaStampa, since the hooks below use it without a null check; the
    // fixture does so in SetUp.
    QStringList *log = nullptr;
    // This flag and the next start with the opposite of what the order test expects, so a hook
    // that never ran makes that test fail instead of passing by default.
    bool avanzVisibileInPrepara = true;
    bool avanzVisibileInStampa = false;
    int staAttInStampa = 0;
    QString titoloAvanz, paginaAvanz;
    // Appended to and never cleared, so its size means something only after a single run of the
    // object.
    QStringList stiliDefiniti;

protected:
    QString Titolo() const override { return QStringLiteral("Stampa di prova"); }
    AziendaUtilStampe::ValoriPagina DefaultPagina() const override
    {
        AziendaUtilStampe::ValoriPagina v;
        v.MrAlt = Variant(qint32(15));
        v.MrBas = Variant(qint32(12));
        return v;
    }
    // Only leaves a mark in the log, so the test of the empty job needs no PilotaModali.
    void SegnalaNienteDaStampare() override { log->append(QStringLiteral("NienteDaStampare")); }
    // The logged argument is 1 only when the job has its progress window and its label style is
    // named CorpoLab; if either is missing the entry reads Prepara(0) and the order test fails.
    void Prepara(Stampa &s) override
    {
        // PreparaSta has run: the job holds its windows and style names.
        log->append(QStringLiteral("Prepara(%1)").arg(s.ofrmStampaInCorso && s.osStileLab == u"CorpoLab"));
        EXPECT_EQ(s.ogChiamante, this);
        EXPECT_EQ(s.ogOpzSta, ogOpzSta);
        avanzVisibileInPrepara = frmStampaInCorso::Istanza().isVisible();
        // NonParte has to meet the engine's own refusal of a missing file name, and Pdf has to
        // leave a real file on disk, so neither may have its output replaced by the recorder.
        if (modo != Modo::NonParte && modo != Modo::Pdf)
            s.UsaUscita(std::make_unique<UscitaLog>(log));
    }
    EsitoStampa StampaPagine(Stampa &s) override
    {
        log->append(QStringLiteral("StampaPagine"));
        frmStampaInCorso &f = frmStampaInCorso::Istanza();
        avanzVisibileInStampa = f.isVisible();
        staAttInStampa = oiStaAtt();
        // The labels are copied before IniziaPagine, while no page has been started, which is why
        // the page label is expected to read 000.
        titoloAvanz = f.findChild<QLabel *>(QStringLiteral("lblStamp"))->text();
        paginaAvanz = f.findChild<QLabel *>(QStringLiteral("LblPag"))->text();
        if (modo == Modo::Vuota)
            return EsitoStampa::NienteDaStampare;
        // QTest delivers the click synchronously, so the stop request is already set when
        // IniziaPagine is called below.
        if (modo == Modo::FermaPrimaDellaPrimaRiga)
            QTest::mouseClick(f.findChild<QPushButton *>(QStringLiteral("ComSTampa")), Qt::LeftButton);
        // A class that could not start its pages has printed nothing.
        if (!IniziaPagine(s))
            return EsitoStampa::NienteDaStampare;
        // Keeps the names whose style is marked as defined; a missing one makes the final count
        // fall short of 10.
        for (const char *n : {"TestaAzienda", "Titolo", "TestaData", "TestaTitolo", "CorpoLab", "CorpoLab2",
                              "CorpoCampo", "CorpoLabComp", "CorpoCampoComp", "LarghezzaFissa"})
            if (s.Stile(QString::fromLatin1(n)).obDefinito)
                stiliDefiniti.append(QString::fromLatin1(n));
        for (int p = 1; p <= 3; ++p) {
            // NuovaPagina is called from the second page on, so three pages give two such entries
            // in the log.
            if (p > 1)
                s.NuovaPagina();
            AziendaUtilStampe::StampaIntestStd(s, Titolo(), 0);
            s.StampaTesto(0, QStringLiteral("riga della pagina %1").arg(p));
            s.NuovaRiga();
            // Thrown after a row of page 2 is out, so the failure hits a job that already has
            // output to discard.
            if (modo == Modo::Eccezione && p == 2)
                throw std::runtime_error("Disco pieno");
            if (modo == Modo::FermaDaFinestra && p == 2)
                QTest::mouseClick(
                    frmStampaInCorso::Istanza().findChild<QPushButton *>(QStringLiteral("ComSTampa")),
                    Qt::LeftButton);
            // The stop is polled once per page, after its row: a click on page 2 lets that page
            // finish and leaves before page 3.
            if (s.Interrotta())
                break;
        }
        // Also returned after a stop. The class doesn't report the interruption itself:
        // AvviaStampa is expected to turn this result into Interrotta.
        return EsitoStampa::Completata;
    }
};

// Joins one print object, its options and the shared log. The default job goes to the printer in
// Normale mode, and each test changes what it needs before calling AvviaStampa.
class AvvioStampa : public ProvaStampe
{
protected:
    void SetUp() override
    {
        ProvaStampe::SetUp();
        m_opz.osChiaveSta = QStringLiteral("StampeFiscaliPROVA");
        m_opz.oiStaVid = OpzSta::Stampante;
        m_st.ogOpzSta = &m_opz;
        m_st.log = &m_registro;
    }
    // Declared before m_st, which holds a pointer to it, so it is destroyed after m_st.
    OpzSta m_opz;
    StProva m_st;
};

TEST_F(AvvioStampa, OrdineDelleChiamateEDieciStili)
{
    Ini(QStringLiteral("Opzioni Stampa"), QStringLiteral("MrSin"), QStringLiteral("4"));
    const EsitoStampa esito = m_st.AvviaStampa();
    EXPECT_EQ(esito, EsitoStampa::Completata) << NomeEsito(esito);
    const QStringList attese = {
        QStringLiteral("Prepara(1)"),         // the class's own preparation, after PreparaSta
        QStringLiteral("ImpostaStampante()"), // IniParamStampa, destination step
        QStringLiteral("Apri"),               // AvviaLavoro
        QStringLiteral("AvviaLavoro(1)"),
        QStringLiteral("StampaPagine"),
        QStringLiteral("SelStile(TestaAzienda)"), // the styles are defined before the first page
        QStringLiteral("PrimaPagina"),
    };
    // Fatal on purpose: with a shorter log the slices taken below would not hold the entries they
    // are meant to compare.
    ASSERT_GE(m_registro.size(), attese.size());
    EXPECT_EQ(m_registro.mid(0, attese.size()), attese);
    EXPECT_EQ(m_registro.count(QStringLiteral("NuovaPagina")), 2);
    // The job has to end before its output is closed, and nothing may be logged after that.
    EXPECT_EQ(m_registro.mid(m_registro.size() - 2),
              (QStringList{QStringLiteral("FineLavoro"), QStringLiteral("Chiudi(completa)")}));
    EXPECT_EQ(m_st.stiliDefiniti.size(), 10);
    EXPECT_FALSE(m_st.avanzVisibileInPrepara);
    EXPECT_TRUE(m_st.avanzVisibileInStampa);
    EXPECT_EQ(m_st.staAttInStampa, 1);
    EXPECT_EQ(m_st.titoloAvanz, QStringLiteral("Stampa di prova"));
    EXPECT_EQ(m_st.paginaAvanz, QStringLiteral("000"));
    // From here on the checks cover the return to idle: active print count at 0, window hidden and
    // no longer pointing to the job, which was local to the finished call.
    EXPECT_EQ(m_st.oiStaAtt(), 0);
    EXPECT_FALSE(m_st.obStaAtt);
    EXPECT_FALSE(frmStampaInCorso::Istanza().isVisible());
    EXPECT_EQ(frmStampaInCorso::Istanza().ogStampa, nullptr);
    EXPECT_EQ(m_servizi.StaCorr(), nullptr);
}

TEST_F(AvvioStampa, LavoroCheNonParteNonMostraAvanzamentoEChiudePulito)
{
    // Destination file without a file name: the engine refuses to start the job.
    m_opz.oiStaVid = OpzSta::File;
    m_st.modo = StProva::Modo::NonParte;
    // The answer is prepared before AvviaStampa because the error box is modal, and the call would
    // not return until someone pressed its button.
    PilotaModali pilota;
    pilota.Premi(QStringLiteral("OK"));
    const EsitoStampa esito = m_st.AvviaStampa();
    EXPECT_EQ(esito, EsitoStampa::Fallita) << NomeEsito(esito);
    EXPECT_FALSE(m_registro.contains(QStringLiteral("StampaPagine")));
    EXPECT_FALSE(m_st.avanzVisibileInStampa);
    EXPECT_FALSE(frmStampaInCorso::Istanza().isVisible());
    EXPECT_EQ(m_st.oiStaAtt(), 0);
    EXPECT_FALSE(m_st.obStaAtt);
    // Fatal, because at(0) on an empty list is out of range.
    ASSERT_EQ(pilota.Testi().size(), 1);
    EXPECT_EQ(pilota.Testi().at(0),
              QStringLiteral("(Stampa di prova) Errore durante la stampa  In caso di stampa su file è "
                             "obbligatorio specificare il nome file."));
    // osErrore keeps the bare message; the title and the "Errore durante la stampa" prefix belong
    // to the box alone.
    EXPECT_EQ(m_st.osErrore(),
              QStringLiteral("In caso di stampa su file è obbligatorio specificare il nome file."));
}

TEST_F(AvvioStampa, ErroreDuranteLaStampaChiudeIlLavoroEFallisce)
{
    m_st.modo = StProva::Modo::Eccezione;
    PilotaModali pilota;
    pilota.Premi(QStringLiteral("OK"));
    const EsitoStampa esito = m_st.AvviaStampa();
    EXPECT_EQ(esito, EsitoStampa::Fallita) << NomeEsito(esito);
    EXPECT_EQ(pilota.Testi(),
              QStringList{QStringLiteral("(Stampa di prova) Errore durante la stampa  Disco pieno")});
    // The exception must not skip the end of the job: FineLavoro is still expected, followed by a
    // close that marks the output as incomplete.
    EXPECT_TRUE(m_registro.contains(QStringLiteral("FineLavoro")));
    // Nothing half-written: the output is closed as incomplete.
    EXPECT_TRUE(m_registro.contains(QStringLiteral("Chiudi(incompleta)")));
    EXPECT_FALSE(m_registro.contains(QStringLiteral("Chiudi(completa)")));
    EXPECT_EQ(m_st.oiStaAtt(), 0);
}

// The stop ends the job, and the user is told what became of the print, by its destination.
TEST_F(AvvioStampa, InterrottaDalPulsanteDellaFinestraDiAvanzamento)
{
    // The destination alone doesn't decide the notice: the printer with automatic PDF speaks of
    // the pdf file, and TestoFisso speaks of the printer when obFisStampante is set, otherwise of
    // the file.
    const struct {
        int destinazione;
        bool pdf, fisStampante;
        const char *avviso;
    } casi[] = {
        {OpzSta::Stampante, false, false,
         "La stampa è stata interrotta: alla stampante non è stato inviato nulla."},
        {OpzSta::Stampante, true, false, "La stampa è stata interrotta: il file pdf non è stato creato."},
        {OpzSta::File, false, false, "La stampa è stata interrotta: il file non è stato scritto."},
        {OpzSta::TestoFisso, false, false, "La stampa è stata interrotta: il file non è stato scritto."},
        {OpzSta::TestoFisso, false, true,
         "La stampa è stata interrotta: alla stampante non è stato inviato nulla."},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.avviso);
        // The log is shared by all the cases; without clearing it the second one would count two
        // NuovaPagina entries instead of one.
        m_registro.clear();
        m_opz.oiStaVid = c.destinazione;
        // Written in every case, false included, so that the PDF setting of the second row doesn't
        // carry over to the third.
        m_opz.ScriviValore(QStringLiteral("PdfAutomAbil"), 12, Variant(c.pdf));
        m_opz.obFisStampante = c.fisStampante;
        m_st.modo = StProva::Modo::FermaDaFinestra;
        // A new pilot for each case, so Testi() holds just the notice of this job.
        PilotaModali pilota;
        pilota.Premi(QStringLiteral("Ok"));
        const EsitoStampa esito = m_st.AvviaStampa();
        EXPECT_EQ(esito, EsitoStampa::Interrotta) << NomeEsito(esito);
        EXPECT_EQ(m_registro.count(QStringLiteral("NuovaPagina")), 1);
        EXPECT_TRUE(m_registro.contains(QStringLiteral("Chiudi(incompleta)")));
        EXPECT_EQ(m_st.oiStaAtt(), 0);
        // The table holds narrow strings with accented letters, hence the explicit decoding from
        // UTF-8.
        EXPECT_EQ(pilota.Testi(), QStringList{QString::fromUtf8(c.avviso)});
    }
}

TEST_F(AvvioStampa, NienteDaStampare)
{
    m_st.modo = StProva::Modo::Vuota;
    EXPECT_EQ(m_st.AvviaStampa(), EsitoStampa::NienteDaStampare);
    EXPECT_TRUE(m_registro.contains(QStringLiteral("NienteDaStampare")));
    EXPECT_EQ(m_st.oiStaAtt(), 0);
}

// The user stopped the job before its first row: the print was stopped, it did not find
// nothing, so the caller keeps its phase for the recovery and no notice says "no data".
TEST_F(AvvioStampa, FermataPrimaDellaPrimaRigaEInterrotta)
{
    m_st.modo = StProva::Modo::FermaPrimaDellaPrimaRiga;
    PilotaModali pilota;
    pilota.Premi(QStringLiteral("Ok"));
    EXPECT_EQ(m_st.AvviaStampa(), EsitoStampa::Interrotta);
    EXPECT_EQ(pilota.Testi(),
              QStringList{
                  QStringLiteral("La stampa è stata interrotta: alla stampante non è stato inviato nulla.")});
    EXPECT_FALSE(m_registro.contains(QStringLiteral("NienteDaStampare")));
    EXPECT_TRUE(m_registro.contains(QStringLiteral("Chiudi(incompleta)")));
    EXPECT_EQ(m_st.oiStaAtt(), 0);
}

// A completed print to an automatic PDF tells the user, once it is over, where the file went.
TEST_F(AvvioStampa, PdfAutomaticoDiceDoveHaSalvatoIlFile)
{
    m_st.modo = StProva::Modo::Pdf;
    m_opz.ScriviValore(QStringLiteral("PdfAutomAbil"), 12, Variant(true));
    // The placeholder is replaced by osChiaveSta and the extension is added by the engine:
    // StampeFiscaliPROVA in the options gives StampeFiscaliPROVA.pdf in the test directory.
    Menu().impostaParametro(QStringLiteral("PdfNomeFile"), m_dir.filePath(QStringLiteral("§CodSta§")));
    PilotaModali pilota;
    pilota.Premi(QStringLiteral("Ok"));
    EXPECT_EQ(m_st.AvviaStampa(), EsitoStampa::Completata);
    const QString file = m_dir.filePath(QStringLiteral("StampeFiscaliPROVA.pdf"));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(pilota.Testi(), QStringList{QStringLiteral("La stampa è stata salvata nel file:\r\n") + file});
    EXPECT_EQ(pilota.Titoli(), QStringList{QStringLiteral("Stampa di prova")});
}

TEST_F(AvvioStampa, PulsanteStopImpostaLaRichiestaAncheDueVolte)
{
    Stampa s;
    frmStampaInCorso &f = frmStampaInCorso::Istanza();
    f.PreparaPerStampa(QStringLiteral("T"), &s);
    auto *stop = f.findChild<QPushButton *>(QStringLiteral("ComSTampa"));
    QTest::mouseClick(stop, Qt::LeftButton);
    QTest::mouseClick(stop, Qt::LeftButton);
    // The button sets the request and doesn't count clicks. The difference matters because 2 is a
    // separate value, the one left by the preview's exit button.
    EXPECT_EQ(s.oiInterrompi, 1);
    // The window is a shared instance that outlives this test, so it has to let go of the local
    // job before that goes out of scope.
    f.LasciaStampa(&s);
    QTest::mouseClick(stop, Qt::LeftButton); // without a job: nothing happens
    EXPECT_EQ(f.ogStampa, nullptr);
}

} // namespace
