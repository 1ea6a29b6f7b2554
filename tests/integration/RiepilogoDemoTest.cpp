// The demo company's year (400 operations of 2024, VAT-updated for real to 31/12/2024) as a firm with
// two activities closes it, each run through its own window, once per backend: every period and the
// annual closing of the monthly activity "01" and of the quarterly travel activity "02", each of its
// "Art. 74 Ter" and "Riepilogativa" closings, then the summary settlement of the two, each month and
// the year. The travel activity's trial over a definitive run says which kind ran.
#include "DemoSuMotore.h"
#include "UtilComuni.h"

#include <QCheckBox>
#include <QFile>
#include <QRadioButton>
#include <functional>

using namespace FinestraChiuIvaProva;

namespace
{

using Motore = AziendaChiuIva::Motore;

enum class Tipo74 { Nessuno = -1, Art74Ter = 1, Riepilogativa = 2 };

const QString Conferma = QStringLiteral("Confermi la chiusura IVA ?");

class RiepilogoDemo : public DemoSuMotore
{
protected:
    // One run of the settlement window opened anew: the activity, its period (0 for the year), the
    // kind of closing of the travel activity, trial or definitive, and what the user changes in it
    // before printing (scelte). The confirmation and the messages after the print (dopo) are answered
    // "Ok": what it said. The window goes.
    QStringList Liquida(const char *attivita, int periodo, Tipo74 tipo, bool definitiva, int dopo = 0,
                        const std::function<void(frmChiuIva *)> &scelte = {})
    {
        QPointer<frmChiuIva> f = ApriFinestra(*az, pilota);
        const auto opzione = [&f](const char *gruppo, int indice) {
            f->findChild<QRadioButton *>(QStringLiteral("%1(%2)").arg(QLatin1String(gruppo)).arg(indice))
                ->click();
        };
        if (QString::fromLatin1(attivita) != u"01")
            Digita(f, f->Txt(20), QString::fromLatin1(attivita));
        if (tipo != Tipo74::Nessuno)
            opzione("OptTipoChiusura74Ter", int(tipo));
        if (periodo == 0)
            opzione("OptTipoChiusura", 1);
        opzione("OptTipoElab", definitiva ? 1 : 0);
        if (periodo > 0)
            Digita(f, f->Txt(30), QString::number(periodo));
        if (scelte)
            scelte(f);
        const qsizetype prima = pilota.Testi().size();
        pilota.Premi(QStringLiteral("Ok"));
        // The "Art. 74 Ter" closing has no other data: it prints and stores at once.
        const bool altriDati = tipo != Tipo74::Art74Ter;
        for (int i = 0; !altriDati && i < dopo; ++i)
            pilota.Premi(QStringLiteral("Ok"));
        EXPECT_EQ(StampaLiquidazione(f, altriDati ? dopo : 0).has_value(), altriDati)
            << pilota.Testi().join(u'|').toStdString();
        delete f;
        return pilota.Testi().mid(prima);
    }

    // The summary settlement window opened anew on a month (0 for the year) of the demo's year, or of
    // the year given without page numbers (the demo keeps no register of another year), and its print
    // button: what it said. The window goes.
    QStringList Riepilogo(int mese, int anno = 0)
    {
        QPointer<FrmChiRiep> f = ApriRiepilogo();
        if (anno != 0) {
            Digita(f, f->Txt(30), QString::number(anno));
            Digita(f, f->Txt(40), QStringLiteral("0"));
        }
        if (mese == 0)
            f->findChild<QRadioButton *>(QStringLiteral("OptTipoChiusura(1)"))->click();
        else
            Digita(f, f->Txt(20), QString::number(mese));
        const qsizetype prima = pilota.Testi().size();
        Premi(f, QStringLiteral("ComStampa"));
        EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0 && !f->ElabInCorso(); }))
            << pilota.Testi().join(u'|').toStdString();
        delete f;
        return pilota.Testi().mid(prima);
    }

    // A stored amount, as the print shows it ("1.234,56"), "<Null>" when empty, "" without the row.
    QString Importo(const QString &sql, const QList<Variant> &valori = {})
    {
        const Variant v = az->Valore(sql, valori);
        if (v.isEmpty())
            return QString();
        return v.isNull() ? QStringLiteral("<Null>") : UtilComuni::Formatta(v, QStringLiteral("#,##0.00"));
    }
    QString Liquidazione(const char *attivita, int periodo, const char *colonna)
    {
        return Importo(
            QStringLiteral("SELECT %1 AS v FROM IvaDichPeriod WHERE Anno = 2024 AND DitAttivita = ?"
                           " AND Periodo = ?")
                .arg(QLatin1String(colonna)),
            {Variant(QString::fromLatin1(attivita)), Variant(periodo)});
    }
    QString Marca(const char *attivita, int periodo)
    {
        return az
            ->Valore(QStringLiteral("SELECT DaTrasmettere AS v FROM IvaDichPeriod WHERE Anno = 2024"
                                    " AND DitAttivita = ? AND Periodo = ?"),
                     {Variant(QString::fromLatin1(attivita)), Variant(periodo)})
            .toString();
    }
    QString Annuale(const char *colonna)
    {
        return Importo(
            QStringLiteral("SELECT %1 AS v FROM IvaDichPeriodRiep WHERE Anno = 2024 AND NumCom = 98")
                .arg(QLatin1String(colonna)));
    }

    // The print of the summary's last request, its lines with their blanks closed up.
    QStringList RigheRiepilogo() const
    {
        QFile f(az->cartella.filePath(QStringLiteral("riepilogo.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList righe;
        for (const QString &l : QString::fromLatin1(f.readAll()).split(u'\n'))
            righe << l.simplified();
        return righe;
    }
};

// A box of the settlement window set as the user leaves it, whatever the window proposed.
void Casella(frmChiuIva *f, const char *nome, bool spuntata)
{
    auto *c = f->findChild<QCheckBox *>(QString::fromLatin1(nome));
    ASSERT_NE(c, nullptr) << nome;
    ASSERT_TRUE(c->isVisibleTo(f)) << nome;
    if (c->isChecked() != spuntata)
        c->click();
    ASSERT_EQ(c->isChecked(), spuntata) << nome;
}

} // namespace

TEST_P(RiepilogoDemo, AnnualeDelleDueAttivitaConQuellaArt74Ter)
{
    Aggiorna(QDate(2024, 12, 31));
    for (int mese = 1; mese <= 12; ++mese)
        ASSERT_EQ(Liquida("01", mese, Tipo74::Nessuno, true), QStringList{Conferma}) << mese;
    ASSERT_EQ(Liquida("01", 0, Tipo74::Nessuno, true), QStringList{Conferma});

    // After the first quarter's definitive "Art. 74 Ter" closing, a trial of its "Riepilogativa" is
    // kept off the row, naming the kind run definitively.
    const QString prova = QStringLiteral(": i dati della prova non vengono memorizzati");
    const QString gia = QStringLiteral("Periodo 1 già elaborato con Stampa Definitiva");
    ASSERT_EQ(Liquida("02", 1, Tipo74::Art74Ter, true), QStringList{Conferma});
    const QString imposta74 = Liquidazione("02", 1, "Art74Imposta");
    EXPECT_EQ(Liquida("02", 1, Tipo74::Riepilogativa, false, 1),
              (QStringList{Conferma, gia + QStringLiteral(" della chiusura \"Art. 74 Ter\"") + prova}));
    EXPECT_EQ(Marca("02", 1), QStringLiteral("S"));
    EXPECT_EQ(Liquidazione("02", 1, "OpAttive"), QStringLiteral("<Null>"));
    EXPECT_EQ(Liquidazione("02", 1, "Art74Imposta"), imposta74);
    ASSERT_EQ(Liquida("02", 1, Tipo74::Riepilogativa, true), QStringList{Conferma});
    EXPECT_EQ(Marca("02", 1), QStringLiteral("S"));
    for (int trimestre = 2; trimestre <= 4; ++trimestre) {
        ASSERT_EQ(Liquida("02", trimestre, Tipo74::Art74Ter, true), QStringList{Conferma}) << trimestre;
        ASSERT_EQ(Liquida("02", trimestre, Tipo74::Riepilogativa, true), QStringList{Conferma}) << trimestre;
    }
    ASSERT_EQ(Liquida("02", 0, Tipo74::Art74Ter, true), QStringList{Conferma});
    ASSERT_EQ(Liquida("02", 0, Tipo74::Riepilogativa, true), QStringList{Conferma});
    // The "Art. 74 Ter" annual keeps the year's margin VAT, its quarters' 1.418,87 + 1.747,02 +
    // 2.517,41 + 1.109,82; the "Riepilogativa" annual keeps the year's return as the ordinary annual
    // row: its quarters' operations and VAT (the margin VAT in it), VP17 15.451,71 + the interest paid
    // with the first three quarters, 116,91, - what they paid, 11.807,58 = 3.761,04, the fourth
    // quarter's, to pay with its 1 % (art. 7 DPR 542/1999): 3.798,65, next year's opening debit.
    EXPECT_EQ(Marca("02", 13), QStringLiteral("S"));
    EXPECT_EQ(Liquidazione("02", 13, "Art74Imposta"), QStringLiteral("6.793,12"));
    EXPECT_EQ(Marca("02", 98), QStringLiteral("S"));
    EXPECT_EQ(Liquidazione("02", 98, "OpAttive"), QStringLiteral("123.694,62"));
    EXPECT_EQ(Liquidazione("02", 98, "OpPass"), QStringLiteral("30.136,98"));
    EXPECT_EQ(Liquidazione("02", 98, "IvaDebPeriodo"), QStringLiteral("21.100,01"));
    EXPECT_EQ(Liquidazione("02", 98, "IvaCredPeriodo"), QStringLiteral("5.648,30"));
    EXPECT_EQ(Liquidazione("02", 98, "IvaDovutaPer"), QStringLiteral("3.761,04"));
    EXPECT_EQ(Liquidazione("02", 98, "ImpDaVersare"), QStringLiteral("3.798,65"));
    EXPECT_EQ(Importo(QStringLiteral("SELECT DebitoInizioAnno AS v FROM IvaRiep WHERE Anno = 2025"
                                     " AND DitAttivita = '02'")),
              QStringLiteral("3.798,65"));

    // With the year closed, a trial of either kind of a quarter names both.
    const QString entrambe =
        gia + QStringLiteral(" delle chiusure \"Art. 74 Ter\" e \"Riepilogativa\"") + prova;
    EXPECT_EQ(Liquida("02", 1, Tipo74::Art74Ter, false, 1), (QStringList{Conferma, entrambe}));
    EXPECT_EQ(Liquida("02", 1, Tipo74::Riepilogativa, false, 1), (QStringList{Conferma, entrambe}));
    EXPECT_EQ(Marca("02", 1), QStringLiteral("S"));

    for (int mese = 1; mese <= 12; ++mese)
        ASSERT_EQ(Riepilogo(mese), QStringList()) << mese;
    ASSERT_EQ(Riepilogo(0), QStringList());
    // The firm's year: the annual closings of "01" (304.286,75 / 164.124,72, VAT 60.220,86 /
    // 22.005,31) and of "02", less the opening credit of "01", 1.250,00; paid: the months' 37.052,10
    // and the first three quarters' 11.807,58, their interest of 116,91 in it.
    EXPECT_EQ(Annuale("OpAttive"), QStringLiteral("427.981,37"));
    EXPECT_EQ(Annuale("OpPass"), QStringLiteral("194.261,70"));
    EXPECT_EQ(Annuale("IvaDebPeriodo"), QStringLiteral("81.320,87"));
    EXPECT_EQ(Annuale("IvaCredPeriodo"), QStringLiteral("27.653,61"));
    EXPECT_EQ(Annuale("DebRisultPeriodo"), QStringLiteral("53.667,26"));
    EXPECT_EQ(Annuale("IvaDovutaPer"), QStringLiteral("52.417,26"));
    EXPECT_EQ(Annuale("ImpVersato"), QStringLiteral("48.859,68"));
    EXPECT_EQ(Annuale("Interessi"), QStringLiteral("116,91"));
    // The year's quarterly interest, 1 % of "02"'s balance less the credit of "01" (15.451,71 -
    // 1.250,00 = 14.201,71: 142,02), less the 116,91 paid; to pay: 52.417,26 + 116,91 - 48.859,68 +
    // 25,11.
    EXPECT_EQ(Annuale("IvaDichPerImp8"), QStringLiteral("25,11"));
    EXPECT_EQ(Annuale("ImpDaVersare"), QStringLiteral("3.699,60"));
}

// The same year with the fourth quarter of "02" paid on its own: its "Riepilogativa" closing with "Non
// aggiornare l'iva versata" unticked, its annual taking that payment into account. December's summary
// then pays the quarter with its 1 %, and the year has paid 52.658,33, 154,52 of it quarterly interest:
// 52.503,81 of VAT against the 52.417,26 the year owed. The summary annual stored that as 86,55 still
// to pay, negative (ImpDaVersare -86,55), with no credit: it keeps the 86,55 as the year's credit, with
// nothing to pay (the year's interest, 142,02, is below the 154,52 paid), and prints it. 2025 starts from
// it: the summary of its January, whose "01" owes nothing, keeps 86,55 of credit.
TEST_P(RiepilogoDemo, QuartoTrimestreVersatoDaSoloLasciaIlCreditoDellAnno)
{
    Aggiorna(QDate(2024, 12, 31));
    for (int mese = 1; mese <= 12; ++mese)
        ASSERT_EQ(Liquida("01", mese, Tipo74::Nessuno, true), QStringList{Conferma}) << mese;
    ASSERT_EQ(Liquida("01", 0, Tipo74::Nessuno, true), QStringList{Conferma});
    for (int trimestre = 1; trimestre <= 4; ++trimestre) {
        ASSERT_EQ(Liquida("02", trimestre, Tipo74::Art74Ter, true), QStringList{Conferma}) << trimestre;
        ASSERT_EQ(Liquida("02", trimestre, Tipo74::Riepilogativa, true, 0,
                          [trimestre](frmChiuIva *f) {
                              if (trimestre == 4)
                                  Casella(f, "cheNoStampo1921", false);
                          }),
                  QStringList{Conferma})
            << trimestre;
    }
    EXPECT_EQ(Liquidazione("02", 4, "Interessi"), QStringLiteral("37,61"));
    EXPECT_EQ(Liquidazione("02", 4, "ImpVersato"), QStringLiteral("3.798,65"));
    ASSERT_EQ(Liquida("02", 0, Tipo74::Art74Ter, true), QStringList{Conferma});
    ASSERT_EQ(Liquida("02", 0, Tipo74::Riepilogativa, true, 0,
                      [](frmChiuIva *f) { Casella(f, "CheTenerConto", true); }),
              QStringList{Conferma});

    for (int mese = 1; mese <= 12; ++mese)
        ASSERT_EQ(Riepilogo(mese), QStringList()) << mese;
    ASSERT_EQ(Riepilogo(0), QStringList());
    EXPECT_EQ(Annuale("IvaDovutaPer"), QStringLiteral("52.417,26"));
    EXPECT_EQ(Annuale("ImpVersato"), QStringLiteral("52.658,33"));
    EXPECT_EQ(Annuale("Interessi"), QStringLiteral("154,52"));
    EXPECT_EQ(Annuale("IvaDichPerImp8"), QStringLiteral("0,00"));
    EXPECT_EQ(Annuale("IvaCreditoPer"), QStringLiteral("86,55"));
    EXPECT_EQ(Annuale("ImpDaVersare"), QStringLiteral("0,00"));
    const QStringList stampa = RigheRiepilogo();
    EXPECT_TRUE(stampa.contains(QStringLiteral("IVA a credito: 86,55"))) << stampa.join(u'\n').toStdString();
    EXPECT_FALSE(stampa.join(u'\n').contains(QStringLiteral("IVA da versare")))
        << stampa.join(u'\n').toStdString();

    // January 2025: "01" stored with nothing to pay (the demo has no registration of 2025), then the
    // firm's summary.
    az->Esegui(
        QStringLiteral("INSERT INTO IvaDichPeriod (Anno, DitAttivita, Periodo, OpAttive, OpPass,"
                       " IvaDebPeriodo, IvaCredPeriodo, IvaDichPerCamp2, IvaDichPerCamp3, IvaDichPerCamp6)"
                       " VALUES (2025, '01', 1, 0, 0, 0, 0, 'N', 'N', 'N')"));
    ASSERT_EQ(Riepilogo(1, 2025), QStringList());
    const QString gennaio = QStringLiteral(" AS v FROM IvaDichPeriodRiep WHERE Anno = 2025 AND NumCom = 1"
                                           " AND Modulo = 1");
    EXPECT_EQ(Importo(QStringLiteral("SELECT CreditoAnnoPrec") + gennaio), QStringLiteral("86,55"));
    EXPECT_EQ(Importo(QStringLiteral("SELECT IvaCreditoPer") + gennaio), QStringLiteral("86,55"));
}

INSTANTIATE_TEST_SUITE_P(Backend, RiepilogoDemo, ::testing::Values(Motore::SQLite, Motore::PostgreSQL),
                         NomeDelMotore());
