// The margin-scheme summary block printed on a real job of the print engine, as a book print
// prints it at the end of a sales register: fixed-length text compared with files checked by
// hand, and graphic output on the recording back end.
// Regenerate the expected files (see expected/README.md):
//   SF_RIGENERA_ATTESI=1 build/tests/margin_scheme/test_margin_scheme --gtest_filter='RiepilogoAtteso*'
#include "ApplicazioneTest.h"
#include "AziendaMargine.h"
#include "IStampaInCorso.h"
#include "OpzSta.h"
#include "Stampa.h"
#include "StampaQt.h"
#include "UscitaRegistra.h"
#include "mainStLumbraRiepMargine.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using mainStLumbra::StampaRiepMargine;

namespace
{
Valuta E(const char *euro)
{
    return AziendaProva::E(euro);
}

// The progress window of the job: its user presses "Interrompi la stampa" when a given page starts.
struct UtenteCheFerma : IStampaInCorso {
    Stampa *job = nullptr;
    int fermaAllaPagina = 0;
    void ImpostaStampa(Stampa *pgStampa) override { job = pgStampa; }
    void MostraPagina(int piPagina) override
    {
        if (piPagina == fermaAllaPagina && job)
            job->oiInterrompi = 1;
    }
    bool ChiediEmailLogPwd() override { return false; }
    void Chiudi() override {}
};

// A print class that ends its book with the margin summary (the margin register print is not
// built yet): its own job, the summary columns of a sales register, a page header of two lines
// and the room check the block calls back.
class RegistroProva : public IControlloRighe
{
public:
    enum Uscita { TestoSuFile, TestoRegistrato, GraficaRegistrata };

    // Text mode (fixed-length text, 96 columns, one blank line at top and bottom) to a file or to
    // the recording back end, or graphic mode on the recording back end.
    RegistroProva(Uscita piUscita, int piRighe)
    {
        ApplicazioneTest();
        opz.oiStaVid = piUscita == GraficaRegistrata ? OpzSta::Stampante : OpzSta::TestoFisso;
        opz.oiFisColonne = 96;
        opz.oiFisRighe = piRighe;
        opz.oiFisMrAlt = 1;
        opz.oiFisMrBas = 1;
        opz.osFisFileName = m_dir.filePath(QStringLiteral("registro.txt"));
        if (piUscita != TestoSuFile) {
            registro = new UscitaRegistra;
            s.UsaUscita(std::unique_ptr<UscitaStampa>(registro));
        }
        s.ogOpzSta = &opz;
        s.ofrmStampaInCorso = &utente;
        s.oiInterrompi = 0;
        StileSta stile;
        stile.ogFont.Name = QStringLiteral("arial");
        stile.ogFont.Size = 9;
        for (const char *nome : {"CorpoLab", "CorpoCampo"}) {
            stile.ogFont.Bold = QByteArray(nome) == "CorpoLab";
            s.AggStile(stile, QString::fromLatin1(nome));
        }
        EXPECT_FALSE(s.AvviaLavoro(1)) << s.osErrore().toStdString();
        s.PrimaPagina();
        s.SelStile(QStringLiteral("CorpoCampo"));
        s.AzzeraColonne();
        colRiga = s.DefinisciColonna(QString(40, u'M'), 40, QStringLiteral("PU"));
        s.DefinisciColonna(QString(5, u'M'), 5, QStringLiteral("P"));
        col.piColDescr = s.DefinisciColonna(QString(12, u'M'), 20);
        col.piColImporto = s.DefinisciColonna(QStringLiteral("000,000,000,000"), 15);
        s.DefinisciColonna(QString(5, u'M'), 5, QStringLiteral("P"));
        col.piColTitolo = s.DefinisciColonna(QString(25, u'M'), 25);
        s.DefinisciColonna(QString(5, u'M'), 10);
        s.DefinisciColonna(QString(5, u'M'), 5, QStringLiteral("P"));
        col.piColValore = s.DefinisciColonna(QStringLiteral("000,000,000,00"), 14);
        col.piColDescrAliq = s.DefinisciColonna(QString(13, u'M'), 18);
        s.DefinisciColonna(QString(10, u'M'), 10);
        col.piColMargine = s.DefinisciColonna(QStringLiteral("0000,000,000,00"), 15);
        col.piColImponibile = s.DefinisciColonna(QStringLiteral("0,000,000,00"), 12);
        col.piColPercIva = s.DefinisciColonna(QStringLiteral("00,00"), 5);
        col.piColImposta = s.DefinisciColonna(QStringLiteral("0,000,000,00"), 12);
        Intestazione();
    }

    void CtrRiga(int piNumRig, bool &pbSaltato, int piQualeIntestazione) override
    {
        richieste << piNumRig;
        EXPECT_EQ(piQualeIntestazione, 0);
        if (!s.NonCiStaRighe(piNumRig))
            return;
        pbSaltato = true;
        s.NuovaPagina();
        if (s.Interrotta())
            return;
        Intestazione();
    }

    // The register's rows before the block.
    void Righe(int piNumero)
    {
        s.SelStile(QStringLiteral("CorpoCampo"));
        s.osAllin = QStringLiteral("S");
        for (int i = 1; i <= piNumero; ++i) {
            bool saltato = false;
            CtrRiga(1, saltato, 0);
            s.StampaCampo(colRiga, QStringLiteral("Riga %1 del registro").arg(i));
            s.NuovaRiga();
        }
    }

    void Riepilogo(const FigureMargine &pgFigure)
    {
        StampaRiepMargine(s, col, QStringLiteral("#,##0.00"), pgFigure, *this);
    }

    // Ends the job; in text mode, the file as lines joined by "\n".
    QString Fine()
    {
        s.FineLavoro();
        QFile f(opz.osFisFileName);
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromLatin1(f.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }

    OpzSta opz;
    Stampa s;
    UtenteCheFerma utente;
    UscitaRegistra *registro = nullptr;
    ColonneRiepMargine col;
    int colRiga = 0;
    QList<int> richieste;

private:
    void Intestazione()
    {
        if (s.ofrmStampaInCorso)
            s.ofrmStampaInCorso->MostraPagina(s.PagCorr());
        s.odPosY = s.odMrAlt;
        s.SelStile(QStringLiteral("CorpoLab"));
        s.osAllin = QStringLiteral("S");
        s.StampaCampo(colRiga,
                      QStringLiteral("REGISTRO IVA MARGINE - VENDITE    Pagina %1").arg(s.PagCorr()));
        s.NuovaRiga();
        s.NuovaRiga();
    }

    QTemporaryDir m_dir;
};

ScIvaMargine Aliquota(double aliquota, const char *valore, double perc, const char *quota,
                      const char *imponibile, const char *imposta)
{
    ScIvaMargine r;
    r.osKey = mainStLumbra::ChiaveAliqMargine(aliquota);
    r.odAliquotaMargine = aliquota;
    r.odImponibileBU = E(valore);
    r.odPercIncid = perc;
    r.odMargineLordo = E(quota);
    r.odImponibileMarg = E(imponibile);
    r.odImpostaMarg = E(imposta);
    return r;
}

// Six margin rates over sales of 6.000,00 and a margin of 1.200,00, as the settlement hands them over.
FigureMargine SeiAliquote()
{
    FigureMargine f;
    f.odTotValCessioni = E("5000.00");
    f.odTotValCessioniExp = E("1000.00");
    f.odTotGenAcquisti = E("4500.00");
    f.odTotGenAcquistiExpo = E("200.00");
    f.odDifferenza = E("1300.00");
    f.odCredPrecMargine = E("100.00");
    f.odMargineLordo = E("1200.00");
    f.ocCollIvaMarg = {
        Aliquota(4, "1000.00", 16.67, "200.04", "192.35", "7.69"),
        Aliquota(5, "1000.00", 16.67, "200.04", "190.51", "9.53"),
        Aliquota(10, "1000.00", 16.67, "200.04", "181.85", "18.19"),
        Aliquota(10.5, "1000.00", 16.67, "200.04", "181.03", "19.01"),
        Aliquota(21, "1000.00", 16.67, "200.04", "165.32", "34.72"),
        Aliquota(22, "1000.00", 16.65, "199.80", "163.77", "36.03"),
    };
    for (const ScIvaMargine &r : f.ocCollIvaMarg) {
        f.odImponibileMarg += r.odImponibileMarg;
        f.odImpostaMarg += r.odImpostaMarg;
    }
    return f;
}

FigureMargine CreditoDiCosto()
{
    FigureMargine f;
    f.odTotValCessioni = E("600.00");
    f.odTotGenAcquisti = E("1000.00");
    f.odDifferenza = E("-400.00");
    f.odMargineLordo = E("-400.00");
    f.odCreditoDiCosto = E("400.00");
    f.ocCollIvaMarg = {Aliquota(22, "600.00", 0, "0", "0", "0")};
    return f;
}

// The figures computed from the books: three rates of 100,00 each against 199,99 of costs.
FigureMargine TreAliquoteDalDatabase()
{
    AziendaMargine az;
    az.Vendita(QDate(2024, 1, 10), QStringLiteral("VMN"), QStringLiteral("M22"), "100.00");
    az.Vendita(QDate(2024, 1, 11), QStringLiteral("VME"), QStringLiteral("M4"), "100.00");
    az.Vendita(QDate(2024, 1, 12), QStringLiteral("VMN"), QStringLiteral("M10"), "100.00");
    az.Acquisto(QDate(2024, 1, 3), QStringLiteral("AMN"), "199.99");
    const FigureMargine f =
        mainStLumbra::CalcMarginePeriodo(az.Richiesta(QDate(2024, 1, 1), QDate(2024, 1, 31)));
    EXPECT_TRUE(f.osErrore.isEmpty()) << f.osErrore.toStdString();
    return f;
}

// A year computed from the books, month by month: January sells 1.000,00 against 400,00 of costs, a
// margin of 600,00 taxed; December sells 200,00 against 500,00, an excess of 300,00 carried into the
// next year and netted against none of the year's margin (art. 36 c. 6 D.L. 41/1995). The year's
// difference is 300,00: less no previous credit, plus the 300,00 carried, it gives the 600,00 taxed.
FigureMargine AnnoDalDatabase()
{
    AziendaMargine az;
    az.Acquisto(QDate(2024, 1, 5), QStringLiteral("AMN"), "400.00");
    az.Vendita(QDate(2024, 1, 20), QStringLiteral("VMN"), QStringLiteral("M22"), "1000.00");
    az.Acquisto(QDate(2024, 12, 5), QStringLiteral("AMN"), "500.00");
    az.Vendita(QDate(2024, 12, 20), QStringLiteral("VMN"), QStringLiteral("M22"), "200.00");
    const FigureMargine f =
        mainStLumbra::CalcMargineAnno(az.Richiesta(QDate(2024, 1, 1), QDate(2024, 12, 31)));
    EXPECT_TRUE(f.osErrore.isEmpty()) << f.osErrore.toStdString();
    return f;
}

struct CasoAtteso {
    const char *file;
    FigureMargine (*figure)();
    int righePagina;
    int righePrima; // register rows printed before the block
};

const CasoAtteso Casi[] = {
    // Fits on the first page: an empty line parts it from the rows.
    {"ripartito_dal_registro.txt", TreAliquoteDalDatabase, 40, 3},
    // The first room check starts a new page, with no empty line at its top; the last rate line
    // runs over to a third page.
    {"salto_pagina.txt", SeiAliquote, 20, 9},
    // The split does not fit under the amounts: it starts the next page.
    {"salto_prima_della_ripartizione.txt", SeiAliquote, 20, 0},
    // A negative margin: no split.
    {"credito_di_costo.txt", CreditoDiCosto, 40, 2},
    // A year's figures: the credit carried into the next year between the previous credit and the margin.
    {"anno_credito_riportato.txt", AnnoDalDatabase, 40, 2},
};

class RiepilogoAtteso : public testing::TestWithParam<CasoAtteso>
{
};

TEST_P(RiepilogoAtteso, TestoUgualeAlFileAtteso)
{
    const CasoAtteso &c = GetParam();
    RegistroProva r(RegistroProva::TestoSuFile, c.righePagina);
    r.Righe(c.righePrima);
    r.Riepilogo(c.figure());
    const QString testo = r.Fine();
    ASSERT_FALSE(testo.isEmpty());

    const QString percorso =
        QDir(qEnvironmentVariable("SF_SOURCE_DIR"))
            .filePath(QStringLiteral("tests/margin_scheme/expected/") + QString::fromLatin1(c.file));
    if (qEnvironmentVariableIsSet("SF_RIGENERA_ATTESI")) {
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(testo.toUtf8());
        GTEST_SKIP() << "rigenerato " << percorso.toStdString();
    }
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << percorso.toStdString();
    EXPECT_EQ(testo.toStdString(), QString::fromUtf8(f.readAll()).toStdString()) << "file " << c.file;
}

INSTANTIATE_TEST_SUITE_P(Margine, RiepilogoAtteso, testing::ValuesIn(Casi), [](const auto &info) {
    return QString::fromLatin1(info.param.file).section(u'.', 0, 0).toStdString();
});

// The room asked before each part: 11 lines for the title and amounts (12 for a year's, with the credit
// carried), 7 before the split, 1 per rate line, 3 for the totals line and its rules; a negative margin
// asks only once.
TEST(RiepilogoMargine, RigheChiesteAlControllo)
{
    RegistroProva anno(RegistroProva::TestoSuFile, 66);
    anno.Riepilogo(AnnoDalDatabase());
    anno.Fine();
    EXPECT_EQ(anno.richieste, (QList<int>{12, 7, 1, 3}));

    RegistroProva positivo(RegistroProva::TestoSuFile, 66);
    positivo.Riepilogo(SeiAliquote());
    positivo.Fine();
    EXPECT_EQ(positivo.richieste, (QList<int>{11, 7, 1, 1, 1, 1, 1, 1, 3}));

    RegistroProva negativo(RegistroProva::TestoSuFile, 66);
    negativo.Riepilogo(CreditoDiCosto());
    negativo.Fine();
    EXPECT_EQ(negativo.richieste, QList<int>{11});
}

// A positive margin with no rate (nothing to split it by) still prints the heading and the totals.
TEST(RiepilogoMargine, MarginePositivoSenzaAliquoteStampaIntestazioneETotali)
{
    FigureMargine f = SeiAliquote();
    f.ocCollIvaMarg.clear();
    f.odImponibileMarg = Valuta();
    f.odImpostaMarg = Valuta();
    RegistroProva r(RegistroProva::TestoSuFile, 66);
    r.Riepilogo(f);
    const QStringList righe = r.Fine().split(u'\n');
    EXPECT_EQ(r.richieste, (QList<int>{11, 7, 3}));
    const qsizetype intest =
        righe.indexOf(QRegularExpression(QStringLiteral("^\\s+Ripartizione aliquote iva.*")));
    ASSERT_GE(intest, 0);
    EXPECT_TRUE(righe.at(intest + 1).startsWith(QStringLiteral("---")));
    EXPECT_TRUE(righe.at(intest + 2).contains(QStringLiteral("6.000,00")))
        << righe.at(intest + 2).toStdString();
    EXPECT_TRUE(righe.at(intest + 2).contains(QStringLiteral("1.200,00")));
    EXPECT_TRUE(righe.at(intest + 3).startsWith(QStringLiteral("---")));
}

// The user stops the print at a page break the block asked for: the block returns at once, not
// even finishing the part it was printing, and asks for no more room.
TEST(RiepilogoMargine, InterruzioneAlCambioPaginaFermaIlBlocco)
{
    struct Caso {
        int righePrima, pagina;
        QList<int> richieste;
    };
    // The page breaks of the expected files: at the first check, before the split, at the last rate line.
    for (const Caso &c : {Caso{9, 2, {11}}, Caso{0, 2, {11, 7}}, Caso{9, 3, {11, 7, 1, 1, 1, 1, 1, 1}}}) {
        SCOPED_TRACE(c.richieste.size());
        RegistroProva r(RegistroProva::TestoRegistrato, 20);
        r.utente.fermaAllaPagina = c.pagina;
        r.Righe(c.righePrima);
        r.Riepilogo(SeiAliquote());
        EXPECT_TRUE(r.s.Interrotta());
        EXPECT_EQ(r.richieste.mid(c.righePrima), c.richieste);
        r.s.FineLavoro();
        EXPECT_FALSE(r.registro->completa);
    }
}

// Graphic output: the same calls, amounts right-aligned in their columns.
TEST(RiepilogoMargine, StampaGrafica)
{
    RegistroProva r(RegistroProva::GraficaRegistrata, 66);
    r.Riepilogo(TreAliquoteDalDatabase());
    r.s.FineLavoro();
    ASSERT_TRUE(r.registro->completa);
    ASSERT_EQ(r.registro->pagine.size(), 1);
    const QStringList righe = UscitaRegistra::Righe(r.registro->pagine.first());
    const QStringList attese = {
        QStringLiteral("REGISTRO IVA MARGINE - VENDITE    Pagina 1"),
        QStringLiteral("RIEPILOGO REGIME DEL MARGINE"),
        QStringLiteral("Valore Cessioni\t200,00"),
        QStringLiteral("Export\t100,00"),
        QStringLiteral("Costi\t199,99"),
        QStringLiteral("Import\t0,00"),
        QStringLiteral("Differenza\t100,01"),
        QStringLiteral("Credito Precedente\t0,00"),
        QStringLiteral("Margine Lordo\t100,01"),
        QStringLiteral("Credito di costo\t0,00"),
        QStringLiteral("Ripartizione aliquote iva\tMargine Lordo\tImponibile\t%Iva\tImposta"),
        QStringLiteral("100,00\tIva  4% (33,33%)\t33,33\t32,05\t 4%\t1,28"),
        QStringLiteral("100,00\tIva 10% (33,33%)\t33,33\t30,30\t10%\t3,03"),
        QStringLiteral("100,00\tIva 22% (33,34%)\t33,35\t27,34\t22%\t6,01"),
        QStringLiteral("300,00\t100,01\t89,69\t10,32"),
    };
    QStringList stampate = righe;
    stampate.removeAll(QString());
    EXPECT_EQ(stampate, attese);

    // Labels start, amounts and "Export" end, at the edges of their columns.
    const auto op = [&](const char *testo) {
        for (const OpDisegno &o : r.registro->pagine.first().operazioni)
            if (o.tipo == OpDisegno::Testo && o.testo == QString::fromUtf8(testo))
                return o;
        ADD_FAILURE() << "not printed: " << testo;
        return OpDisegno();
    };
    const Stampa &s = r.s;
    EXPECT_NEAR(op("Valore Cessioni").x1, s.ColInizio(r.col.piColDescr), 0.01);
    EXPECT_NEAR(op("Export").x2, s.ColFine(r.col.piColDescr), 0.01);
    EXPECT_NEAR(op("200,00").x2, s.ColFine(r.col.piColImporto), 0.01);
    EXPECT_NEAR(op("RIEPILOGO REGIME DEL MARGINE").x1, s.ColInizio(r.col.piColTitolo), 0.01);
    EXPECT_NEAR(op("Imposta").x2, s.ColFine(r.col.piColImposta), 0.01);
    EXPECT_NEAR(op("300,00").x2, s.ColFine(r.col.piColValore), 0.01);
    EXPECT_NEAR(op("33,35").x2, s.ColFine(r.col.piColMargine), 0.01);
    EXPECT_NEAR(op("89,69").x2, s.ColFine(r.col.piColImponibile), 0.01);
    EXPECT_NEAR(op("22%").x2, s.ColFine(r.col.piColPercIva), 0.01);
    EXPECT_NEAR(op("10,32").x2, s.ColFine(r.col.piColImposta), 0.01);
    EXPECT_EQ(r.registro->chiamate.count(QStringLiteral("RigaSeparatore(2,1,2)")), 2);
}
} // namespace
