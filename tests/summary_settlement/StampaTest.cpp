// The summary settlement print to fixed-length text: the stored rows of a request printed a page
// each in page order, compared with files checked by hand, and the lines of the statement.
// Regenerate the expected prints (see expected/README.md):
//   SF_RIGENERA_ATTESI=1 build/tests/summary_settlement/test_summary_settlement_print
//   --gtest_filter='*StampeAttese*'
#include "AziendaRiep.h"
#include "ChiRiep.h"
#include "OpzSta.h"
#include "RigaRiep.h"
#include "StChiRiep.h"
#include "StampaQt.h"
#include "UtilComuni.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace
{

const int Colonne = 132;

struct Stampato {
    EsitoStampa esito = EsitoStampa::Fallita;
    QString testo; // lines joined by "\n"
};

// One print of the class to fixed-length text, as the window sends it.
Stampato StampaTesto(StChiRiep &st, const QString &file = {})
{
    static QTemporaryDir cartella;
    OpzSta opz;
    opz.osChiaveSta = QStringLiteral("STAMPEFISCCHIRIEP");
    opz.oiStaVid = OpzSta::TestoFisso;
    opz.osFisFileName = file.isEmpty() ? cartella.filePath(QStringLiteral("riepilogo.txt")) : file;
    QFile::remove(opz.osFisFileName);
    opz.oiFisColonne = Colonne;
    opz.oiFisRighe = 66;
    st.ogOpzSta = &opz;
    Stampato s;
    s.esito = st.AvviaStampa();
    QFile f(opz.osFisFileName);
    if (f.open(QIODevice::ReadOnly))
        s.testo = QString::fromLatin1(f.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

void Richiesta(StChiRiep &st, int anno, int mese, bool mensile, qint32 pagina = 0)
{
    st.oiAnno = qint16(anno);
    st.oiMese = qint16(mese);
    st.obMensile = mensile;
    st.oiTipoChiusura = mese == 0 ? 1 : 0;
    st.olNumPag = pagina;
}

// The year of the four activities computed and closed, once for all the print tests.
AziendaRiep &Anno2024()
{
    static std::unique_ptr<AziendaRiep> az = [] {
        auto a = std::make_unique<AziendaRiep>();
        a->QuattroAttivita(2024);
        StatoRiep stato;
        for (int m = 1; m <= 12; ++m)
            EXPECT_TRUE(ChiRiep::ElaboraDati(a->Contesto(), AziendaRiep::Mese(2024, m), stato));
        EXPECT_TRUE(ChiRiep::ElaboraDati(a->Contesto(), AziendaRiep::Annuale(2024), stato));
        return a;
    }();
    return *az;
}

AziendaRiep &SoloTrimestrali()
{
    static std::unique_ptr<AziendaRiep> az = [] {
        auto a = std::make_unique<AziendaRiep>();
        a->DueTrimestrali(2024);
        StatoRiep stato;
        for (int m : {3, 6})
            EXPECT_TRUE(
                ChiRiep::ElaboraDati(a->Contesto(), AziendaRiep::Mese(2024, m, QStringLiteral("03")), stato));
        return a;
    }();
    return *az;
}

struct CasoAtteso {
    const char *file;
    bool soloTrimestrali;
    int mese; // 0: the annual summary
    bool mensile;
    qint32 pagina;
};

const CasoAtteso Attesi[] = {
    {"mensile_maggio.txt", false, 5, true, 15},
    {"accorpata_marzo.txt", false, 3, true, 0},
    {"dicembre.txt", false, 12, true, 0},
    {"trimestrale_giugno.txt", true, 6, false, 7},
    // The annual's "IVA da versare" is its page's debits less its credits: 3.584,56 + 13,45 of
    // interest - 200,00 - 88,00 - 2.910,01 paid = 400,00 (the interest paid is no VAT paid).
    {"annuale.txt", false, 0, true, 0},
};

class StampeAttese : public ::testing::TestWithParam<CasoAtteso>
{
};

TEST_P(StampeAttese, UgualeAlFileAtteso)
{
    const CasoAtteso &c = GetParam();
    AziendaRiep &az = c.soloTrimestrali ? SoloTrimestrali() : Anno2024();
    StChiRiep st(az.ContestoStampa());
    Richiesta(st, 2024, c.mese, c.mensile, c.pagina);
    const Stampato s = StampaTesto(st);
    ASSERT_EQ(s.esito, EsitoStampa::Completata) << az.avvisi.join(u'\n').toStdString();

    const QString percorso =
        QDir(qEnvironmentVariable("SF_SOURCE_DIR"))
            .filePath(QStringLiteral("tests/summary_settlement/expected/") + QString::fromLatin1(c.file));
    if (qEnvironmentVariableIsSet("SF_RIGENERA_ATTESI")) {
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(s.testo.toLatin1());
        GTEST_SKIP() << "rigenerato " << percorso.toStdString();
    }
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << percorso.toStdString();
    EXPECT_EQ(s.testo.toStdString(), QString::fromLatin1(f.readAll()).toStdString()) << "file " << c.file;
}

INSTANTIATE_TEST_SUITE_P(Riepilogo, StampeAttese, ::testing::ValuesIn(Attesi), [](const auto &info) {
    return QString::fromLatin1(info.param.file).section(u'.', 0, 0).toStdString();
});

// The page header's number advances by one a page and the object keeps it for the next print;
// the rows print in the order of their modules, the empty one last.
TEST(StampaRiepilogo, PagineNumerateInOrdineDiModulo)
{
    AziendaRiep &az = Anno2024();
    StChiRiep st(az.ContestoStampa());
    Richiesta(st, 2024, 12, true, 15);
    const Stampato s = StampaTesto(st);
    ASSERT_EQ(s.esito, EsitoStampa::Completata);
    EXPECT_EQ(s.testo.count(QStringLiteral("2024/15")), 1);
    EXPECT_EQ(s.testo.count(QStringLiteral("2024/16")), 1);
    EXPECT_LT(s.testo.indexOf(QStringLiteral("Mese 12 / Trimestre 4")),
              s.testo.indexOf(QStringLiteral("Trimestre 5")));
    EXPECT_EQ(st.olNumPag, 17);
    EXPECT_TRUE(st.obStaPagRegIva);

    // Pages not numbered: no number on any page, whatever the counter does.
    Richiesta(st, 2024, 12, true, 0);
    const Stampato senza = StampaTesto(st);
    EXPECT_FALSE(senza.testo.contains(QStringLiteral("2024/")));
    EXPECT_FALSE(st.obStaPagRegIva);
}

// Nothing stored for the request: both notices and nothing printed, before the job would open its
// output (a file that cannot be made is never tried); with rows to print, a job that does not
// start is a failure with its reason.
TEST(StampaRiepilogo, NienteDaStampareELavoroNonAvviato)
{
    AziendaRiep az;
    StChiRiep st(az.ContestoStampa());
    Richiesta(st, 2024, 5, true);
    const QStringList niente{
        QStringLiteral("Chiusura iva riepilogativa: Eseguire prima le chiusure, anche solo in "
                       "prova, delle varie attività"),
        QStringLiteral("Chiusura iva riepilogativa: Non ci sono dati nell'intervallo richiesto")};
    for (const QString &file : {QString(), QStringLiteral("/nessuna-cartella/riepilogo.txt")}) {
        SCOPED_TRACE(file.toStdString());
        az.avvisi.clear();
        EXPECT_EQ(StampaTesto(st, file).esito, EsitoStampa::NienteDaStampare);
        EXPECT_EQ(az.avvisi, niente);
        EXPECT_EQ(st.osErrore(), QString());
    }

    AziendaRiep &anno = Anno2024();
    StChiRiep conRighe(anno.ContestoStampa());
    Richiesta(conRighe, 2024, 5, true);
    anno.avvisi.clear();
    const Stampato s = StampaTesto(conRighe, QStringLiteral("/nessuna-cartella/riepilogo.txt"));
    EXPECT_EQ(s.esito, EsitoStampa::Fallita);
    EXPECT_FALSE(conRighe.osErrore().isEmpty());
    ASSERT_EQ(anno.avvisi.size(), 1);
    EXPECT_TRUE(anno.avvisi.first().contains(QStringLiteral("Errore durante la stampa")))
        << anno.avvisi.first().toStdString();
}

// ---- the lines of one statement -------------------------------------------------------------

// A stored row written directly, printed alone: the lines its columns give.
class CorpoRiepilogo : public ::testing::Test
{
protected:
    void SetUp() override { az = std::make_unique<AziendaRiep>(); }

    // Writes the row (2024, communication 1, module 2 unless given), after the one it follows when
    // given, and prints the request.
    QString StampaRiga(RigaRiep riga, int mese, bool mensile, bool annuale = false,
                       std::optional<RigaRiep> precedente = std::nullopt)
    {
        az->Esegui("DELETE FROM IvaDichPeriodRiep");
        const auto scrivi = [this](RigaRiep &r, int numCom) {
            r.Anno = 2024;
            if (r.NumCom == 0)
                r.NumCom = qint16(numCom);
            QString errore;
            EXPECT_TRUE(ChiRiep::InserisciRiga(az->dbc, az->conn, r, &errore)) << errore.toStdString();
        };
        if (precedente)
            scrivi(*precedente, (precedente->Mese.value_or(qint16(1)) - 1) / 3 + 1);
        scrivi(riga, annuale ? 98 : (mese - 1) / 3 + 1);
        StChiRiep st(az->ContestoStampa());
        Richiesta(st, 2024, annuale ? 0 : mese, mensile);
        const Stampato s = StampaTesto(st);
        EXPECT_EQ(s.esito, EsitoStampa::Completata);
        return s.testo;
    }

    // The line that begins with the label, "" when none does.
    static QString Linea(const QString &testo, const QString &etichetta)
    {
        for (const QString &l : testo.split(u'\n'))
            if (l.startsWith(etichetta))
                return l;
        return {};
    }
    static QString Debiti(const QString &linea) { return linea.mid(55, 15).trimmed(); }
    static QString Crediti(const QString &linea) { return linea.mid(70, 15).trimmed(); }

    static RigaRiep Periodo(int modulo)
    {
        RigaRiep r;
        r.Modulo = qint16(modulo);
        for (std::optional<Valuta> *v : {&r.OpAttive, &r.OpPass, &r.IvaDebPeriodo, &r.IvaCredPeriodo,
                                         &r.DebRisultPeriodo, &r.CredRisultPeriodo, &r.IvaNonVersMin,
                                         &r.CreditoPrec, &r.CreditoAnnoPrec, &r.CreditIvaComp, &r.CredF24})
            *v = Valuta();
        return r;
    }

    std::unique_ptr<AziendaRiep> az;
};

TEST_F(CorpoRiepilogo, CreditoAnnoPrecedente)
{
    RigaRiep r = Periodo(2);
    r.Mese = 2;
    r.CreditoAnnoPrec = AziendaProva::E("1000");
    r.CredF24 = AziendaProva::E("500");
    // January took the credit in.
    RigaRiep gennaio = Periodo(1);
    gennaio.Mese = 1;
    gennaio.CreditoAnnoPrec = r.CreditoAnnoPrec;
    // After the first period: the F24 offset, negative; the label keeps its blank.
    QString testo = StampaRiga(r, 2, true, false, gennaio);
    EXPECT_EQ(Crediti(Linea(testo, QStringLiteral("Credito anno precedente :"))), QStringLiteral("-500,00"));
    // March of monthly activities is no first period either.
    r.Modulo = 3;
    r.Mese = 3;
    EXPECT_EQ(
        Crediti(Linea(StampaRiga(r, 3, true, false, gennaio), QStringLiteral("Credito anno precedente :"))),
        QStringLiteral("-500,00"));
    // The credit known only after January, which January's row did not take in, enters with March: what
    // entered, less the offset. So does a period summed with no row before it.
    gennaio.CreditoAnnoPrec = Valuta();
    EXPECT_EQ(
        Crediti(Linea(StampaRiga(r, 3, true, false, gennaio), QStringLiteral("Credito anno precedente :"))),
        QStringLiteral("500,00"));
    EXPECT_EQ(Crediti(Linea(StampaRiga(r, 3, true), QStringLiteral("Credito anno precedente :"))),
              QStringLiteral("500,00"));
    // A January summed while the credit was not known (its credit empty) took none of it, and its offset is
    // no debt of it: 0,00, the offset among the other data and when it is taken off (it printed -500,00).
    // February, which took the 1.000,00 in, took that offset off: 500,00 entered, and it says so.
    gennaio.CreditoAnnoPrec.reset();
    gennaio.CredF24 = AziendaProva::E("500");
    testo = StampaRiga(gennaio, 1, true);
    EXPECT_EQ(Crediti(Linea(testo, QStringLiteral("Credito anno precedente :"))), QStringLiteral("0,00"));
    EXPECT_EQ(Crediti(Linea(testo, QStringLiteral("Crediti detratti per F24:"))), QStringLiteral("500,00"));
    EXPECT_EQ(Linea(testo, QStringLiteral("I crediti detratti")).trimmed(),
              QStringLiteral("I crediti detratti per F24 si tolgono dal credito anno"));
    EXPECT_EQ(Linea(testo, QStringLiteral("precedente quando")).trimmed(),
              QStringLiteral("precedente quando l'annuale del 2023 lo memorizza."));
    r.Modulo = 2;
    r.Mese = 2;
    r.CredF24 = Valuta();
    testo = StampaRiga(r, 2, true, false, gennaio);
    EXPECT_EQ(Crediti(Linea(testo, QStringLiteral("Credito anno precedente :"))), QStringLiteral("500,00"));
    EXPECT_EQ(Crediti(Linea(testo, QStringLiteral("Crediti F24 tolti dal credito anno precedente:"))),
              QStringLiteral("500,00"));
    EXPECT_EQ(Linea(testo, QStringLiteral("I crediti detratti")), QString());
    r.CredF24 = AziendaProva::E("500");
    // The first period: the credit less the offset (January, or March of quarterly activities).
    r.Modulo = 1;
    r.Mese = 1;
    EXPECT_EQ(Crediti(Linea(StampaRiga(r, 1, true), QStringLiteral("Credito anno precedente :"))),
              QStringLiteral("500,00"));
    r.Mese.reset();
    r.Trimestre = 1;
    EXPECT_EQ(Crediti(Linea(StampaRiga(r, 3, false), QStringLiteral("Credito anno precedente :"))),
              QStringLiteral("500,00"));
    // While the forced credit is used (a mark in any case): what was used, also 0.
    r.IvaDichPerCamp4 = QStringLiteral("s");
    testo = StampaRiga(r, 6, false);
    EXPECT_EQ(Crediti(Linea(testo, QStringLiteral("Credito anno precedente Usato:"))),
              QStringLiteral("0,00"));
    // The annual statement: the credit less the offsets, its label without the blank.
    RigaRiep a = Periodo(0);
    a.Modulo.reset();
    a.CreditoAnnoPrec = AziendaProva::E("1000");
    a.CredF24 = AziendaProva::E("300");
    testo = StampaRiga(a, 0, true, true);
    EXPECT_TRUE(testo.contains(QStringLiteral("Annuale")));
    EXPECT_EQ(Crediti(Linea(testo, QStringLiteral("Credito anno precedente:"))), QStringLiteral("700,00"));
}

// The marks of a stored row read as the computation reads them: " S" or "s" print what was used of
// the forced credit, as "S" does; a mark no rule reads (a tab after the letter, a letter that is no
// mark) was printed as "N", the credit less the offsets; now the print stops, naming it.
TEST_F(CorpoRiepilogo, MarcheDellaRigaLetteComeIndicatori)
{
    for (const char *colonna : {"IvaDichPerCamp3", "IvaDichPerCamp4"})
        for (const char *scritto : {" S", "s", "S\t", "X"}) {
            const QString valore = QString::fromLatin1(scritto);
            SCOPED_TRACE(std::string(colonna) + " '" + scritto + "'");
            const bool letto = !valore.contains(u'\t') && valore != u"X";
            RigaRiep r = Periodo(2);
            r.Mese = 5;
            r.CreditoAnnoPrec = AziendaProva::E("1000");
            r.CreditIvaComp = AziendaProva::E("200");
            r.CredF24 = AziendaProva::E("500");
            (QString::fromLatin1(colonna) == u"IvaDichPerCamp3" ? r.IvaDichPerCamp3 : r.IvaDichPerCamp4) =
                valore;
            az->Esegui("DELETE FROM IvaDichPeriodRiep");
            r.Anno = 2024;
            r.NumCom = 2;
            QString errore;
            ASSERT_TRUE(ChiRiep::InserisciRiga(az->dbc, az->conn, r, &errore)) << errore.toStdString();
            StChiRiep st(az->ContestoStampa());
            Richiesta(st, 2024, 5, true);
            az->avvisi.clear();
            const Stampato s = StampaTesto(st);
            if (letto) {
                EXPECT_EQ(s.esito, EsitoStampa::Completata);
                EXPECT_EQ(Crediti(Linea(s.testo, QStringLiteral("Credito anno precedente Usato:"))),
                          QStringLiteral("200,00"));
            } else {
                EXPECT_EQ(s.esito, EsitoStampa::Fallita);
                const QString nominata =
                    QStringLiteral("Chiusura riepilogativa memorizzata non leggibile:"
                                   " l'indicatore %1 '%2' non è né 'S' né 'N'")
                        .arg(QString::fromLatin1(colonna), UtilComuni::ValoreVisibile(valore));
                EXPECT_TRUE(st.osErrore().contains(nominata)) << st.osErrore().toStdString();
                EXPECT_EQ(Linea(s.testo, QStringLiteral("Credito anno precedente")), QString());
            }
        }
}

TEST_F(CorpoRiepilogo, RisultatoEAltriDati)
{
    RigaRiep r = Periodo(2);
    r.Mese = 5;
    r.IvaCreditoPer = AziendaProva::E("1000");
    // A period in balance prints its credit line, 0 included; nothing of the other data.
    QString testo = StampaRiga(r, 5, true);
    EXPECT_EQ(Crediti(Linea(testo, QStringLiteral("Iva a credito per il periodo:"))), QStringLiteral("0,00"));
    EXPECT_EQ(Linea(testo, QStringLiteral("Iva a debito per il periodo:")), QString());
    EXPECT_EQ(Linea(testo, QStringLiteral("ALTRI DATI")), QString());
    EXPECT_EQ(Linea(testo, QStringLiteral("Mese 05")), QStringLiteral("Mese 05"));
    // The credit asked back: the rest goes to the next period, never below 0.
    r.CredRimb = AziendaProva::E("300");
    testo = StampaRiga(r, 5, true);
    EXPECT_EQ(Linea(testo, QStringLiteral("ALTRI DATI")), QStringLiteral("ALTRI DATI"));
    EXPECT_EQ(Crediti(Linea(testo, QStringLiteral("Crediti chiesto a rimborso:"))), QStringLiteral("300,00"));
    EXPECT_EQ(Crediti(Linea(testo, QStringLiteral("Crediti rimasti per periodo successivo:"))),
              QStringLiteral("700,00"));
    r.CredRimb = AziendaProva::E("1500");
    EXPECT_EQ(
        Crediti(Linea(StampaRiga(r, 5, true), QStringLiteral("Crediti rimasti per periodo successivo:"))),
        QStringLiteral("0,00"));
    r.IvaCreditoPer = Valuta();
    testo = StampaRiga(r, 5, true);
    EXPECT_NE(Linea(testo, QStringLiteral("Crediti chiesto a rimborso:")), QString());
    EXPECT_EQ(Linea(testo, QStringLiteral("Crediti rimasti per periodo successivo:")), QString());
    // A debit of the period, the interest and the amount due in the DEBITI column.
    r.DebRisultPeriodo = AziendaProva::E("1234.56");
    r.Interessi = AziendaProva::E("12.35");
    r.IvaDovutaPer = AziendaProva::E("1246.91");
    testo = StampaRiga(r, 5, true);
    EXPECT_EQ(Debiti(Linea(testo, QStringLiteral("Iva a debito per il periodo:"))),
              QStringLiteral("1.234,56"));
    EXPECT_EQ(Debiti(Linea(testo, QStringLiteral("Interessi per liquid. trimestrali:"))),
              QStringLiteral("12,35"));
    EXPECT_EQ(Debiti(Linea(testo, QStringLiteral("IVA da versare:"))), QStringLiteral("1.246,91"));
    EXPECT_EQ(Linea(testo, QStringLiteral("Iva a credito per il periodo:")), QString());
}

} // namespace
