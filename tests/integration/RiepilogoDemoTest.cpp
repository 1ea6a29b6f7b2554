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
    // kind of closing of the travel activity, trial, definitive or reprint (elab 0, 1 or 2), and what
    // the user changes in it before printing (scelte). The confirmation and the messages after the
    // print (dopo) are answered "Ok": what it said. The window goes.
    QStringList Liquida(const char *attivita, int periodo, Tipo74 tipo, int elab, int dopo = 0,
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
        opzione("OptTipoElab", elab);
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

    // The demo's year VAT-updated and settled definitively by both activities, each window as it
    // proposes itself but for what the user changes in the fourth quarter's and the year's
    // "Riepilogativa" closings of "02".
    void AnnoLiquidato(const std::function<void(frmChiuIva *)> &quarto = {},
                       const std::function<void(frmChiuIva *)> &anno = {})
    {
        Aggiorna(QDate(2024, 12, 31));
        for (int mese = 1; mese <= 12; ++mese)
            ASSERT_EQ(Liquida("01", mese, Tipo74::Nessuno, 1), QStringList{Conferma}) << mese;
        ASSERT_EQ(Liquida("01", 0, Tipo74::Nessuno, 1), QStringList{Conferma});
        for (int trimestre = 1; trimestre <= 4; ++trimestre) {
            ASSERT_EQ(Liquida("02", trimestre, Tipo74::Art74Ter, 1), QStringList{Conferma}) << trimestre;
            ASSERT_EQ(Liquida("02", trimestre, Tipo74::Riepilogativa, 1, 0,
                              trimestre == 4 ? quarto : std::function<void(frmChiuIva *)>()),
                      QStringList{Conferma})
                << trimestre;
        }
        ASSERT_EQ(Liquida("02", 0, Tipo74::Art74Ter, 1), QStringList{Conferma});
        ASSERT_EQ(Liquida("02", 0, Tipo74::Riepilogativa, 1, 0, anno), QStringList{Conferma});
    }

    // The summary settlement window opened anew on a month (0 for the year) of the demo's year, or of
    // the year given without page numbers (the demo keeps no register of another year), and its print
    // button: what it said. The window goes.
    QStringList Riepilogo(int mese, int anno = 0, const QStringList &risposte = {})
    {
        QPointer<FrmChiRiep> f = ApriRiepilogo();
        for (const QString &r : risposte)
            pilota.Premi(r);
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

    // A summary row's column of 2025's first communication, module given.
    QString Riga2025(int modulo, const char *colonna)
    {
        return Importo(QStringLiteral("SELECT %1 AS v FROM IvaDichPeriodRiep WHERE Anno = 2025 AND NumCom = 1"
                                      " AND Modulo = ?")
                           .arg(QLatin1String(colonna)),
                       {Variant(qint16(modulo))});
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
        ASSERT_EQ(Liquida("01", mese, Tipo74::Nessuno, 1), QStringList{Conferma}) << mese;
    ASSERT_EQ(Liquida("01", 0, Tipo74::Nessuno, 1), QStringList{Conferma});

    // After the first quarter's definitive "Art. 74 Ter" closing, a trial of its "Riepilogativa" is
    // kept off the row, naming the kind run definitively.
    const QString prova = QStringLiteral(": i dati della prova non vengono memorizzati");
    const QString gia = QStringLiteral("Periodo 1 già elaborato con Stampa Definitiva");
    ASSERT_EQ(Liquida("02", 1, Tipo74::Art74Ter, 1), QStringList{Conferma});
    const QString imposta74 = Liquidazione("02", 1, "Art74Imposta");
    EXPECT_EQ(Liquida("02", 1, Tipo74::Riepilogativa, 0, 1),
              (QStringList{Conferma, gia + QStringLiteral(" della chiusura \"Art. 74 Ter\"") + prova}));
    EXPECT_EQ(Marca("02", 1), QStringLiteral("S"));
    EXPECT_EQ(Liquidazione("02", 1, "OpAttive"), QStringLiteral("<Null>"));
    EXPECT_EQ(Liquidazione("02", 1, "Art74Imposta"), imposta74);
    // The firm's March meanwhile: the travel activity's quarter holds only its "Art. 74 Ter" closing, which
    // the summary names (it said that the payment choice '' of the row was unreadable).
    EXPECT_EQ(
        Riepilogo(3, 0, {QStringLiteral("Ok")}),
        QStringList{QStringLiteral("Manca la chiusura \"Riepilogativa\" per l'attività \"02\" del periodo"
                                   " 1: è memorizzata solo la sua chiusura \"Art. 74 Ter\"")});
    ASSERT_EQ(Liquida("02", 1, Tipo74::Riepilogativa, 1), QStringList{Conferma});
    EXPECT_EQ(Marca("02", 1), QStringLiteral("S"));
    for (int trimestre = 2; trimestre <= 4; ++trimestre) {
        ASSERT_EQ(Liquida("02", trimestre, Tipo74::Art74Ter, 1), QStringList{Conferma}) << trimestre;
        ASSERT_EQ(Liquida("02", trimestre, Tipo74::Riepilogativa, 1), QStringList{Conferma}) << trimestre;
    }
    ASSERT_EQ(Liquida("02", 0, Tipo74::Art74Ter, 1), QStringList{Conferma});
    ASSERT_EQ(Liquida("02", 0, Tipo74::Riepilogativa, 1), QStringList{Conferma});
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
    EXPECT_EQ(Liquida("02", 1, Tipo74::Art74Ter, 0, 1), (QStringList{Conferma, entrambe}));
    EXPECT_EQ(Liquida("02", 1, Tipo74::Riepilogativa, 0, 1), (QStringList{Conferma, entrambe}));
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
// it: January 2025, whose "01" owes nothing, summed before that annual, takes none of it and says so; the
// annual says the 86,55 go to the next period; February takes them in and keeps 86,55 of credit. January
// summed again after February takes in none of it, as its row took none: it took the 86,55 in too, and
// the firm's summary declared them twice, in January and in February.
TEST_P(RiepilogoDemo, QuartoTrimestreVersatoDaSoloLasciaIlCreditoDellAnno)
{
    ASSERT_NO_FATAL_FAILURE(AnnoLiquidato([](frmChiuIva *f) { Casella(f, "cheNoStampo1921", false); },
                                          [](frmChiuIva *f) { Casella(f, "CheTenerConto", true); }));
    EXPECT_EQ(Liquidazione("02", 4, "Interessi"), QStringLiteral("37,61"));
    EXPECT_EQ(Liquidazione("02", 4, "ImpVersato"), QStringLiteral("3.798,65"));

    for (int mese = 1; mese <= 12; ++mese)
        ASSERT_EQ(Riepilogo(mese), QStringList()) << mese;
    // January and February 2025: "01" stored with nothing to pay (the demo has no registration of 2025).
    az->Esegui(QStringLiteral(
        "INSERT INTO IvaDichPeriod (Anno, DitAttivita, Periodo, OpAttive, OpPass,"
        " IvaDebPeriodo, IvaCredPeriodo, IvaDichPerCamp2, IvaDichPerCamp3, IvaDichPerCamp6)"
        " VALUES (2025, '01', 1, 0, 0, 0, 0, 'N', 'N', 'N'), (2025, '01', 2, 0, 0, 0, 0, 'N', 'N',"
        " 'N')"));
    ASSERT_EQ(
        Riepilogo(1, 2025, {QStringLiteral("Ok")}),
        QStringList{QStringLiteral(
            "La chiusura riepilogativa annuale del 2024 non è ancora memorizzata: questa chiusura"
            " riepilogativa parte senza credito IVA di inizio anno della ditta.\r\nLa chiusura"
            " riepilogativa annuale del 2024 ne scriverà il credito: la prima chiusura riepilogativa del"
            " 2025 elaborata dopo di essa lo userà.")});
    EXPECT_EQ(Riga2025(1, "IvaCreditoPer"), QStringLiteral("0,00"));
    ASSERT_EQ(Riepilogo(0, 0, {QStringLiteral("Ok")}),
              QStringList{QStringLiteral(
                  "La chiusura riepilogativa annuale del 2024 memorizza un credito di 86,55: le chiusure"
                  " riepilogative del 2025 già memorizzate ne hanno riportato 0,00; il resto, 86,55, va alla"
                  " prossima chiusura riepilogativa del 2025.")});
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

    ASSERT_EQ(Riepilogo(2, 2025), QStringList());
    EXPECT_EQ(Riga2025(2, "CreditoAnnoPrec"), QStringLiteral("86,55"));
    EXPECT_EQ(Riga2025(2, "IvaCreditoPer"), QStringLiteral("86,55"));
    ASSERT_EQ(Riepilogo(1, 2025, {QStringLiteral("Ri&elaborare")}),
              QStringList{QStringLiteral("Chiusura riepilogativa già effettuata\r\nSi vuole ristampare o"
                                         " rielaborare")});
    EXPECT_EQ(Riga2025(1, "CreditoAnnoPrec"), QStringLiteral("<Null>"));
    EXPECT_EQ(Riga2025(1, "IvaCreditoPer"), QStringLiteral("0,00"));
    EXPECT_EQ(Riga2025(2, "IvaCreditoPer"), QStringLiteral("86,55"));
}

// The demo's year stored by both activities, then their initial VAT data of 2024 corrected: 01's opening
// credit from 1.250,00 to 1.000,00 (as a firm does when part of it is asked back), 02's opening credit
// of cost from 0 to 300,00 and its opening credit from 0 to 200,00. Every reprint prints what its period
// stored, each through its window; each says its sheet is not one of the register's.
// By hand: 01's year owed 60.220,86 of VAT less 60.307,41 paid by the months, 86,55 of credit, with the
// 1.250,00 of opening credit the year took, used by January: January's own balance, 4.321,16 of VAT due
// less the 1.250,00, was 3.071,16. 02's first quarter taxed a net margin of 6.449,41, 1.418,87 of VAT
// (22 % of the gross 7.868,28 taken out of it) from no credit of cost; its year 30.877,82 and 6.793,12.
// Its summary closing of the quarter owed 3.757,71 and its 1 %, 37,58 (art. 7 DPR 542/1999): 3.795,29;
// its year 3.761,04 and 37,61 of interest: 3.798,65. Before, the reprints printed 163,45 to pay and
// -250,00 of credit left for 01's year and 3.321,16 for its January; a net base of 6.203,51 / 30.631,92
// and VAT of 1.364,77 / 6.739,02 for 02's "Art. 74 Ter"; 35,58 of interest and 3.593,29 to pay for its
// quarter, 3.596,65 for its year.
TEST_P(RiepilogoDemo, RistampeComeMemorizzateDopoLaCorrezioneDeiDatiIniziali)
{
    ASSERT_NO_FATAL_FAILURE(AnnoLiquidato());
    az->Esegui(QStringLiteral(
        "UPDATE IvaRiep SET CreditoInizioAnno = 1000 WHERE Anno = 2024 AND DitAttivita = '01'"));
    az->Esegui(QStringLiteral(
        "UPDATE IvaRiep SET Art74TerCredCosIni = 300, CreditoInizioAnno = 200 WHERE Anno = 2024"
        " AND DitAttivita = '02'"));

    const QStringList risultato{QStringLiteral("IVA DA VERSARE"), QStringLiteral("IVA A CREDITO"),
                                QStringLiteral("Interessi dovuti"),
                                QStringLiteral("Credito iva compensabile")};
    const QStringList art74{QStringLiteral("T10"), QStringLiteral("T13"), QStringLiteral("IVA A DEBITO")};
    const QString nonDaConservare = QStringLiteral(
        "Questa ristampa della chiusura IVA non registra le sue pagine, che portano i numeri delle"
        " prossime pagine del registro \"V\": non va conservata tra le pagine del registro.");
    const struct {
        const char *attivita;
        int periodo;
        Tipo74 tipo;
        QStringList righe;
    } ristampe[] = {
        {"01",
         0,
         Tipo74::Nessuno,
         {QStringLiteral("Interessi dovuti per liquidazioni trimestrali: 0,00 (Già versati nell'anno)"),
          QStringLiteral("IVA A CREDITO 86,55"),
          QStringLiteral("Credito iva compensabile all'inizio del periodo: 1.250,00"),
          QStringLiteral("Credito iva compensabile alla fine del periodo: 0,00")}},
        {"01",
         1,
         Tipo74::Nessuno,
         {QStringLiteral("Interessi dovuti per liquidazioni trimestrali: 0,00"),
          QStringLiteral("IVA DA VERSARE: 3.071,16"),
          QStringLiteral("Credito iva compensabile all'inizio del periodo: 1.250,00"),
          QStringLiteral("Credito iva compensabile alla fine del periodo: 0,00")}},
        {"02",
         1,
         Tipo74::Art74Ter,
         {QStringLiteral("T10 Credito di costo del periodo precedente: 0,00"),
          QStringLiteral("T13 Base imponibile NETTA: 6.449,41"), QStringLiteral("IVA A DEBITO: 1.418,87")}},
        {"02",
         0,
         Tipo74::Art74Ter,
         {QStringLiteral("T10 Credito di costo dell'anno precedente: 0,00"),
          QStringLiteral("T13 Base imponibile NETTA: 30.877,82"), QStringLiteral("IVA A DEBITO: 6.793,12")}},
        {"02",
         1,
         Tipo74::Riepilogativa,
         {QStringLiteral("Interessi dovuti per liquidazioni trimestrali: 37,58"),
          QStringLiteral("IVA DA VERSARE: 3.795,29")}},
        {"02",
         0,
         Tipo74::Riepilogativa,
         {QStringLiteral("Interessi dovuti per liquidazioni trimestrali: 116,91 (Già versati nell'anno)"),
          QStringLiteral("Interessi dovuti per liquidazione annuale: 37,61"),
          QStringLiteral("IVA DA VERSARE: 3.798,65")}},
    };
    for (const auto &r : ristampe) {
        SCOPED_TRACE(testing::Message() << r.attivita << " periodo " << r.periodo << " tipo " << int(r.tipo));
        EXPECT_EQ(Liquida(r.attivita, r.periodo, r.tipo, 2, 1), (QStringList{Conferma, nonDaConservare}));
        EXPECT_EQ(RigheStampate(az->cartella.filePath(QStringLiteral("chiusura.txt")),
                                r.tipo == Tipo74::Art74Ter ? art74 : risultato),
                  r.righe);
    }
}

INSTANTIATE_TEST_SUITE_P(Backend, RiepilogoDemo, ::testing::Values(Motore::SQLite, Motore::PostgreSQL),
                         NomeDelMotore());
