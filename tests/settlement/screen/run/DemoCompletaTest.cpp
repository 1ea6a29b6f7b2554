// The runs a user makes on the demo, through the real window: on the company scripts/demo opens
// (VAT-updated for real up to 30/09/2024, cash-basis VAT on) a trial of every period and of the
// year, for the monthly activity and for the quarterly travel activity in each of its kinds of
// closing, then the definitive runs of January to September; on the demo VAT-updated up to
// 31/12/2024 the definitive runs of the whole year and the annual closings. Each run goes to its
// print and stores its row with no message but the confirmation.
#include "AggiornamentoIvaDemo.h"
#include "EsecuzioneProva.h"
#include "OpzioniDemo.h"
#include "UtilComuni.h"
#include "frmChiuIvaAltDat.h"

#include <QFile>
#include <QRadioButton>
#include <QRegularExpression>

using namespace FinestraChiuIvaProva;

namespace
{

enum Kind74 { Nessuna = -1, Normale = 0, Art74 = 1, Riepilogativa = 2 };
enum Elab { Prova = 0, Esecuzione = 1 };

class DemoCompleta : public ::testing::Test
{
protected:
    void TearDown() override { delete f; }

    void Aggiorna(const QDate &fino)
    {
        OpzioniDemo opz;
        ASSERT_EQ(AggiornamentoIvaDemo::AggiornaConnessione(az.db, az.conn, opz, fino), QString());
    }

    QRadioButton *Opt(const QString &gruppo, int indice)
    {
        return f->findChild<QRadioButton *>(QStringLiteral("%1(%2)").arg(gruppo).arg(indice));
    }

    // One run from a window opened anew, as the user opens it: its period (0 for the year), the
    // kind of 74-ter closing of the travel activity and the kind of run. True when it went to its
    // end showing nothing but the confirmation; a trial of the summary closing before the period's
    // definitive "Art. 74 Ter" closing (prima74) first says that it goes on without it.
    bool Corsa(const char *attivita, int periodo, Kind74 tipo74, Elab elab, bool prima74 = false)
    {
        const std::string nome = std::string(attivita) + " periodo " + std::to_string(periodo) + " tipo74 " +
                                 std::to_string(tipo74) + (elab == Prova ? " prova" : " esecuzione");
        delete f;
        f = ApriFinestra(az, pilota);
        if (QString::fromLatin1(attivita) != u"01")
            Digita(f, f->Txt(20), QString::fromLatin1(attivita));
        if (tipo74 != Nessuna)
            Opt(QStringLiteral("OptTipoChiusura74Ter"), tipo74)->click();
        if (periodo == 0)
            Opt(QStringLiteral("OptTipoChiusura"), 1)->click();
        if (tipo74 != Normale)
            Opt(QStringLiteral("OptTipoElab"), elab)->click();
        if (periodo > 0)
            Digita(f, f->Txt(30), QString::number(periodo));
        const qsizetype prima = pilota.Testi().size();
        if (prima74)
            pilota.Premi(QStringLiteral("Ok"));
        pilota.Premi(QStringLiteral("Ok"));
        Premi(f, QStringLiteral("ComStampa"));
        if (!Attendi([&] { return pilota.InAttesa() == 0 && !f->InElaborazione(); })) {
            ADD_FAILURE() << nome << ": " << pilota.Testi().join(u'|').toStdString();
            return false;
        }
        QPointer<frmChiuIvaAltDat> a = f->ogChiuIvaAltDat;
        if (a) {
            Premi(a, QStringLiteral("ComConfermi"));
            if (!Attendi([&] { return a.isNull() && f->oiInDett == -1; })) {
                ADD_FAILURE() << nome << ": " << pilota.Testi().join(u'|').toStdString();
                return false;
            }
        }
        QStringList mostrati = pilota.Testi().mid(prima);
        if (prima74 && !mostrati.isEmpty()) {
            EXPECT_TRUE(mostrati.first().contains(QStringLiteral("La prova prosegue"))) << nome;
            mostrati.removeFirst();
        }
        EXPECT_EQ(mostrati, QStringList{QStringLiteral("Confermi la chiusura IVA ?")}) << nome;
        EXPECT_EQ(EsecuzioneProva::RigheGemelle(az), 0) << nome;
        return mostrati.size() == 1;
    }

    // The stored row of a period ("S" for a definitive run, "N" for a trial), "" when none.
    QString Memorizzata(const char *attivita, int periodo)
    {
        return az
            .Valore(QStringLiteral("SELECT DaTrasmettere AS v FROM IvaDichPeriod WHERE Anno = 2024"
                                   " AND DitAttivita = ? AND Periodo = ?"),
                    {Variant(QString::fromLatin1(attivita)), Variant(periodo)})
            .toString();
    }
    int Intero(const QString &sql) { return az.Valore(sql).toString().toInt(); }
    Valuta Importo(const char *sql) { return UtilComuni::AValuta(az.Valore(QString::fromLatin1(sql))); }

    AziendaChiuIva az{400};
    PilotaModali pilota;
    QPointer<frmChiuIva> f;
};

TEST_F(DemoCompleta, ProveDiOgniPeriodoEDefinitiveFinoASettembre)
{
    Aggiorna(QDate(2024, 9, 30));
    for (int mese = 1; mese <= 12; ++mese) {
        ASSERT_TRUE(Corsa("01", mese, Nessuna, Prova));
        EXPECT_EQ(Memorizzata("01", mese), QStringLiteral("N")) << mese;
    }
    ASSERT_TRUE(Corsa("01", 0, Nessuna, Prova));
    EXPECT_EQ(Memorizzata("01", 98), QStringLiteral("N"));
    // No "Art. 74 Ter" closing has run yet: each summary trial says so.
    for (int trimestre = 1; trimestre <= 4; ++trimestre) {
        for (const Kind74 tipo : {Normale, Art74, Riepilogativa})
            ASSERT_TRUE(Corsa("02", trimestre, tipo, Prova, tipo == Riepilogativa));
        EXPECT_EQ(Memorizzata("02", trimestre), QStringLiteral("N")) << trimestre;
    }
    for (const Kind74 tipo : {Normale, Art74, Riepilogativa})
        ASSERT_TRUE(Corsa("02", 0, tipo, Prova, tipo == Riepilogativa));
    EXPECT_EQ(Memorizzata("02", 13), QStringLiteral("N"));

    for (int mese = 1; mese <= 9; ++mese) {
        ASSERT_TRUE(Corsa("01", mese, Nessuna, Esecuzione));
        EXPECT_EQ(Memorizzata("01", mese), QStringLiteral("S")) << mese;
    }
    for (int trimestre = 1; trimestre <= 3; ++trimestre) {
        ASSERT_TRUE(Corsa("02", trimestre, Art74, Esecuzione));
        ASSERT_TRUE(Corsa("02", trimestre, Riepilogativa, Esecuzione));
        EXPECT_EQ(Memorizzata("02", trimestre), QStringLiteral("S")) << trimestre;
    }
    EXPECT_EQ(Intero(QStringLiteral(
                  "SELECT UltPerElab AS v FROM IvaRiep WHERE Anno = 2024 AND DitAttivita = '01'")),
              9);
    EXPECT_EQ(Intero(QStringLiteral(
                  "SELECT UltPerElab AS v FROM IvaRiep WHERE Anno = 2024 AND DitAttivita = '02'")),
              3);
    EXPECT_EQ(Intero(QStringLiteral("SELECT Art74UltPerElab AS v FROM IvaRiep WHERE Anno = 2024"
                                    " AND DitAttivita = '02'")),
              3);
}

TEST_F(DemoCompleta, DefinitiveDellAnnoEChiusureAnnuali)
{
    Aggiorna(QDate(2024, 12, 31));
    for (int mese = 1; mese <= 12; ++mese)
        ASSERT_TRUE(Corsa("01", mese, Nessuna, Esecuzione));
    ASSERT_TRUE(Corsa("01", 0, Nessuna, Esecuzione));
    EXPECT_EQ(Memorizzata("01", 98), QStringLiteral("S"));
    // Each month paid what it owed (its amount paid left as the other data propose it). The months
    // owe 60.307,41: 3.179,14 of it the margin VAT of January, June, August, October and November;
    // December's excess of margin costs, 3.031,95, goes into 2025 (art. 36 c. 6 D.L. 41/1995), so
    // the year taxes the months' margins and nets none of it back (546,74 of VAT). The year's
    // receipts are spread by the year's purchases, the months' by those up to each month: that
    // adjustment leaves the year's VAT 86,55 below the months', its credit.
    EXPECT_EQ(Importo("SELECT SUM(IvaDebPeriodo) AS v FROM IvaDichPeriod WHERE Anno = 2024"
                      " AND DitAttivita = '01' AND Periodo <= 12"),
              E("60307.41"));
    EXPECT_EQ(Importo("SELECT SUM(IvaDovutaPer - ImpVersato) AS v FROM IvaDichPeriod WHERE Anno = 2024"
                      " AND DitAttivita = '01' AND Periodo <= 12"),
              Valuta());
    EXPECT_EQ(Importo("SELECT IvaDichPerImp7 AS v FROM IvaDichPeriod WHERE Anno = 2024"
                      " AND DitAttivita = '01' AND Periodo = 12"),
              E("3031.95"));
    EXPECT_EQ(Importo("SELECT IvaDebPeriodo AS v FROM IvaDichPeriod WHERE Anno = 2024"
                      " AND DitAttivita = '01' AND Periodo = 98"),
              E("60220.86"));
    EXPECT_EQ(Importo("SELECT IvaCreditoPer AS v FROM IvaDichPeriod WHERE Anno = 2024"
                      " AND DitAttivita = '01' AND Periodo = 98"),
              E("86.55"));
    EXPECT_EQ(Importo("SELECT IvaDichPerImp7 AS v FROM IvaDichPeriod WHERE Anno = 2024"
                      " AND DitAttivita = '01' AND Periodo = 98"),
              E("3031.95"));
    EXPECT_EQ(Importo("SELECT CredIniMargine AS v FROM IvaRiep WHERE Anno = 2025 AND DitAttivita = '01'"),
              E("3031.95"));
    EXPECT_EQ(Importo("SELECT CreditoInizioAnno AS v FROM IvaRiep WHERE Anno = 2025 AND DitAttivita = '01'"),
              E("86.55"));
    for (int trimestre = 1; trimestre <= 4; ++trimestre) {
        ASSERT_TRUE(Corsa("02", trimestre, Art74, Esecuzione));
        ASSERT_TRUE(Corsa("02", trimestre, Riepilogativa, Esecuzione));
        EXPECT_EQ(Memorizzata("02", trimestre), QStringLiteral("S")) << trimestre;
    }
    ASSERT_TRUE(Corsa("02", 0, Art74, Esecuzione));
    ASSERT_TRUE(Corsa("02", 0, Riepilogativa, Esecuzione));
    EXPECT_EQ(Memorizzata("02", 13), QStringLiteral("S"));
    EXPECT_EQ(Intero(QStringLiteral(
                  "SELECT UltPerElab AS v FROM IvaRiep WHERE Anno = 2024 AND DitAttivita = '01'")),
              12);
    EXPECT_EQ(Intero(QStringLiteral(
                  "SELECT UltPerElab AS v FROM IvaRiep WHERE Anno = 2024 AND DitAttivita = '02'")),
              4);
    // Next year's initial VAT data of both activities.
    EXPECT_EQ(Intero(QStringLiteral("SELECT COUNT(*) AS v FROM IvaRiep WHERE Anno = 2025")), 2);
}

// The annual closing's margin block on the demo, through the window. By hand from its used-goods
// entries, month by month (sales less costs less the credit carried in, art. 36 c. 6 D.L. 41/1995):
// January 5.365,72 - 2.327,45 = 3.038,27 taxed; February to May leave a credit (2.876,36, then
// 3.055,11 - 2.998,03 - 2.876,36 = -2.819,28, 1.431,71 - 2.819,28 = -1.387,57, -1.083,66 - 1.387,57 =
// -2.471,23); June 3.502,26 - 510,47 - 2.471,23 = 520,56; July -707,75; August 1.613,20 - 707,75 =
// 905,45; September 1.741,60 - 2.646,27 = -904,67; October 10.919,50 - 904,67 = 10.014,83; November
// 4.760,33 - 1.609,61 = 3.150,72; December 2.368,55 - 5.400,50 = -3.031,95, carried into 2025. The year
// taxes 3.038,27 + 520,56 + 905,45 + 10.014,83 + 3.150,72 = 17.629,83; its sales 34.757,98 less its
// costs 20.160,10 give 14.597,88, which less no previous credit gives the margin only with December's
// 3.031,95 added back: carried, it is netted against none of the year's margins. The block prints it
// between the previous credit and the margin, so that its lines add up.
TEST_F(DemoCompleta, ChiusuraAnnualeRiepilogoDelMargineSiSommaSullaPagina)
{
    Aggiorna(QDate(2024, 12, 31));
    ASSERT_TRUE(Corsa("01", 0, Nessuna, Prova));
    QFile file(az.cartella.filePath(QStringLiteral("chiusura.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList righe = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    const qsizetype titolo =
        righe.indexOf(QRegularExpression(QStringLiteral("^ *RIEPILOGO REGIME DEL MARGINE *$")));
    ASSERT_GE(titolo, 0);
    QStringList blocco;
    for (const QString &riga : righe.mid(titolo + 1, 9))
        blocco << riga.simplified();
    // The settlement's fixed-length label column holds 17 characters: "Credito Precedente" is cut there.
    EXPECT_EQ(
        blocco,
        (QStringList{QStringLiteral("Valore Cessioni 34.757,98"), QStringLiteral("Export 0,00"),
                     QStringLiteral("Costi 20.160,10"), QStringLiteral("Import 0,00"),
                     QStringLiteral("Differenza 14.597,88"), QStringLiteral("Credito Precedent 0,00"),
                     QStringLiteral("Credito Riportato 3.031,95"), QStringLiteral("Margine Lordo 17.629,83"),
                     QStringLiteral("Credito di costo 3.031,95")}));
}

} // namespace
