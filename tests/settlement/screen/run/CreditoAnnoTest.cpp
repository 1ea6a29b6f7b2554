// The year's opening credit (IvaRiep.CreditoInizioAnno) used once, whole, whatever the order of the
// periods and of the annual closing of the year before: a monthly company settled through the real
// settlement window and its other-data window, on SQLite and PostgreSQL.
#include "AnnoLiquidato.h"
#include "ChiRiep.h"
#include "ContestoRiep.h"
#include "RichiestaRiep.h"
#include "StatoRiep.h"

#include <QCheckBox>
#include <tuple>

namespace
{

const QString Confermi = QStringLiteral("Confermi la chiusura IVA ?");
// What a definitive run of the annual closing of 2025 asks when one is stored.
const QString Sostituire2025 = QStringLiteral(
    "La chiusura annuale 2025 è già stata elaborata in Stampa effettiva (esecuzione): confermi di "
    "elaborarla di nuovo e di sostituirla ?");
// What a reprint numbered with the register's next pages says at its end.
const QString NonDaConservare =
    QStringLiteral("Questa ristampa della chiusura IVA non registra le sue pagine, che portano i numeri delle"
                   " prossime pagine del registro \"V\": non va conservata tra le pagine del registro.");

// The words of a first period settled while the year before ended in credit and its annual closing is
// not stored.
QString Provvisorio(const char *credito)
{
    return QStringLiteral(
               "Il 2024 si è chiuso a credito (periodo 12: 330,00) e la sua chiusura annuale non è "
               "ancora memorizzata: questa liquidazione parte da un credito IVA di inizio anno "
               "provvisorio (%1, dai dati iniziali IVA del 2025).\r\nLa chiusura annuale del 2024 ne "
               "scriverà il credito definitivo: il primo periodo liquidato dopo di essa ne userà "
               "quanto resta.")
        .arg(QString::fromLatin1(credito));
}

// 2024 ends with 330,00 of credit: November's sale of 1.000,00 + 220,00 is paid; December's sale of
// 1.000,00 + 220,00 against purchases of 2.000,00 + 440,00 and 500,00 + 110,00 leaves 330,00. In 2025
// January and February sell 2.000,00 + 440,00 each, March 1.000,00 + 220,00. January is settled before
// the annual closing of 2024 (it is due on 16 February, the annual balance on 16 March), from the
// opening credit typed then (none, or a provisional figure); the annual closing then writes 330,00.
// By hand the year's 330,00 is used once: January and February owe 880,00 between them, 550,00 net.
struct CasoCredito {
    const char *nome;
    const char *provvisorio; // the opening credit of 2025 typed before January, and as January says it
    const char *provvisorioDetto;
    // January: the credit it used (VP16), its VAT to pay, its credit carried.
    const char *gennaioVP16, *gennaioDovuta, *gennaioCredito;
    // What the annual closing says before it prints (the periods that used more than 330,00) and after
    // it stores (the rest that goes to February).
    const char *primaDiScrivere, *dopo;
    // A purchase of February at 22 % (its taxable and VAT), or none.
    const char *acquistoFebbraio, *ivaAcquistoFebbraio;
    // February: the credit carried in, the opening credit it used, its VAT to pay or its credit.
    const char *febbraioCreditoPrec, *febbraioVP16, *febbraioDovuta, *febbraioCredito;
    // March: the credit carried in, its VAT to pay.
    const char *marzoCreditoPrec, *marzoDovuta;
    // The annual closing of 2025 (the quarter's periods as stored): what it asks to pay, once.
    const char *annualeDaVersare;
};

// What the annual closing says of January's 440,00 used from a provisional 500,00: the 110,00 beyond the
// 330,00 January did not pay are owed with the annual balance of 2025, which counts 330,00 of credit.
const char *const UsatoOltre =
    "La chiusura annuale del 2024 scrive nei dati iniziali IVA del 2025 un credito di 330,00, ma le "
    "liquidazioni del 2025 già memorizzate ne hanno usato 440,00 (periodo 1: 440,00): 110,00 oltre il "
    "credito, che il periodo 1 non ha versato: la chiusura annuale del 2025 li chiede con il suo saldo (il "
    "programma non registra un versamento fatto a parte).\r\nI periodi successivi del 2025 non riportano "
    "nulla del credito di inizio anno oltre i 330,00.";

const CasoCredito CasiCredito[] = {
    // No opening credit yet: January pays its 440,00; the 330,00 goes whole to February, which pays
    // 110,00. Before, February showed and stored 330,00 as used and paid 440,00: the credit was lost.
    {"SenzaCredito", "0", "0,00", "0,00", "440,00", "0,00", nullptr,
     "La chiusura annuale del 2024 ha scritto nei dati iniziali IVA del 2025 un credito di 330,00: le "
     "liquidazioni del 2025 già memorizzate (periodo 1) ne hanno usato 0,00; il resto, 330,00, va al "
     "periodo successivo.",
     nullptr, nullptr, "0,00", "330,00", "110,00", "0,00", "0,00", "220,00", "0,00"},
    // 300,00 typed: January uses it and pays 140,00; the 30,00 the annual closing adds goes to
    // February, which pays 410,00. Before, February showed 30,00 as used and paid 440,00.
    {"ProvvisorioMinore", "300", "300,00", "300,00", "140,00", "0,00", nullptr,
     "La chiusura annuale del 2024 ha scritto nei dati iniziali IVA del 2025 un credito di 330,00: le "
     "liquidazioni del 2025 già memorizzate (periodo 1) ne hanno usato 300,00; il resto, 30,00, va al "
     "periodo successivo.",
     nullptr, nullptr, "0,00", "30,00", "410,00", "0,00", "0,00", "220,00", "0,00"},
    // 500,00 typed: January uses 440,00 of it and carries 60,00. The annual closing names January and
    // the 110,00 it used beyond the 330,00 (owed with January); February carries none of the 60,00
    // and pays its 440,00. Before, the 500,00 was replaced with no word and February paid 380,00.
    {"ProvvisorioMaggiore", "500", "500,00", "440,00", "0,00", "60,00", UsatoOltre, nullptr, nullptr, nullptr,
     "0,00", "0,00", "440,00", "0,00", "0,00", "220,00", "110,00"},
    // The same, February buying 3.000,00 + 660,00: it ends with 220,00 of its own credit and none of
    // the 60,00, and March's 220,00 takes that credit whole. Before, February carried the 60,00 and
    // ended with 280,00.
    {"ProvvisorioMaggioreFebbraioACredito", "500", "500,00", "440,00", "0,00", "60,00", UsatoOltre, nullptr,
     "3000", "660", "0,00", "0,00", "0,00", "220,00", "220,00", "0,00", "110,00"},
};

class CreditoDellAnno : public AnnoLiquidato,
                        public testing::WithParamInterface<std::tuple<CasoCredito, MotoreProva>>
{
protected:
    void SetUp() override
    {
        if (std::get<MotoreProva>(GetParam()) == MotoreProva::PostgreSQL && !PostgresDisponibile())
            GTEST_SKIP() << SenzaPostgres;
        Prepara(std::get<MotoreProva>(GetParam()));
    }
};

TEST_P(CreditoDellAnno, UsatoUnaVoltaQualunqueSiaLOrdineDellaChiusuraAnnuale)
{
    const CasoCredito &c = std::get<CasoCredito>(GetParam());
    VenditeEAcquisti();
    if (c.acquistoFebbraio)
        Registra(QDate(2025, 2, 20), false, c.acquistoFebbraio, c.ivaAcquistoFebbraio);
    Registra(QDate(2025, 3, 14), true, "1000", "220");
    Aggiorna("01/11/2024", "31/12/2024");
    Aggiorna("01/01/2025", "31/03/2025");
    az->Esegui(
        QStringLiteral("UPDATE IvaRiep SET CreditoInizioAnno = ? WHERE Anno = 2025 AND DitAttivita = '01'"),
        {Variant(E(c.provvisorio))});

    ASSERT_EQ(Definitiva(2024, 11, 1), QStringList{Confermi});
    EXPECT_EQ(Memorizzato(2024, 11, "IvaDovutaPer"), QStringLiteral("220,00"));
    ASSERT_EQ(Definitiva(2024, 12, 1), QStringList{Confermi});
    EXPECT_EQ(Memorizzato(2024, 12, "IvaCreditoPer"), QStringLiteral("330,00"));

    // January, before the annual closing: it says its opening credit is provisional.
    EXPECT_EQ(Definitiva(2025, 1, 2), (QStringList{Confermi, Provvisorio(c.provvisorioDetto)}));
    EXPECT_EQ(Memorizzato(2025, 1, "CreditIvaComp"), QString::fromLatin1(c.gennaioVP16));
    EXPECT_EQ(Memorizzato(2025, 1, "IvaDovutaPer"), QString::fromLatin1(c.gennaioDovuta));
    EXPECT_EQ(Memorizzato(2025, 1, "IvaCreditoPer"), QString::fromLatin1(c.gennaioCredito));

    // The annual closing of 2024 writes 330,00 and says what January left of it.
    QStringList annuale{Confermi};
    for (const char *t : {c.primaDiScrivere, c.dopo})
        if (t)
            annuale << QString::fromUtf8(t);
    EXPECT_EQ(Definitiva(2024, 0, int(annuale.size())), annuale);
    EXPECT_EQ(Memorizzato(2024, 98, "IvaCreditoPer"), QStringLiteral("330,00"));
    EXPECT_EQ(CreditoInizioAnno(2025), QStringLiteral("330,00"));

    // February takes what is left, once; its print shows what it used and what it pays.
    EXPECT_EQ(Definitiva(2025, 2, 1), QStringList{Confermi});
    EXPECT_EQ(Memorizzato(2025, 2, "CreditoPrec"), QString::fromLatin1(c.febbraioCreditoPrec));
    EXPECT_EQ(Memorizzato(2025, 2, "CreditIvaComp"), QString::fromLatin1(c.febbraioVP16));
    EXPECT_EQ(Memorizzato(2025, 2, "IvaDovutaPer"), QString::fromLatin1(c.febbraioDovuta));
    EXPECT_EQ(Memorizzato(2025, 2, "ImpDaVersare"), QString::fromLatin1(c.febbraioDovuta));
    EXPECT_EQ(Memorizzato(2025, 2, "IvaCreditoPer"), QString::fromLatin1(c.febbraioCredito));
    const QString pagina = PaginaDelRisultato();
    if (QByteArrayView(c.febbraioDovuta) != "0,00") {
        EXPECT_TRUE(Riga(pagina, QStringLiteral("IVA DA VERSARE:"), c.febbraioDovuta))
            << pagina.toStdString();
    } else {
        EXPECT_TRUE(Riga(pagina, QStringLiteral("IVA A CREDITO"), c.febbraioCredito)) << pagina.toStdString();
    }
    if (QByteArrayView(c.febbraioVP16) != "0,00") {
        EXPECT_TRUE(
            Riga(pagina, QStringLiteral("Credito iva utilizzato nel periodo per IVA:"), c.febbraioVP16))
            << pagina.toStdString();
    }

    // March finds none of the opening credit left: its 220,00 take only February's own credit.
    EXPECT_EQ(Definitiva(2025, 3, 1), QStringList{Confermi});
    EXPECT_EQ(Memorizzato(2025, 3, "CreditoPrec"), QString::fromLatin1(c.marzoCreditoPrec));
    EXPECT_EQ(Memorizzato(2025, 3, "CreditIvaComp"), QStringLiteral("0,00"));
    EXPECT_EQ(Memorizzato(2025, 3, "IvaDovutaPer"), QString::fromLatin1(c.marzoDovuta));

    // The annual closing of 2025, the year closed to March, counts the 330,00 once: what the periods
    // used beyond it and did not pay it asks with its balance, once, and 2026 opens with that debt.
    const QStringList annuale2025 = Definitiva(2025, 0, {QStringLiteral("Ok"), QStringLiteral("Si")});
    EXPECT_EQ(annuale2025.size(), 2) << annuale2025.join(u'|').toStdString();
    EXPECT_EQ(Memorizzato(2025, 98, "ImpDaVersare"), QString::fromLatin1(c.annualeDaVersare));
    EXPECT_EQ(UtilComuni::Formatta(Variant(UtilComuni::AValuta(az->Valore(
                                       QStringLiteral("SELECT DebitoInizioAnno AS v FROM IvaRiep"
                                                      " WHERE Anno = 2026 AND DitAttivita = '01'")))),
                                   QStringLiteral("#,##0.00")),
              QString::fromLatin1(c.annualeDaVersare));

    // Every period reprinted now prints what it stored, though the opening credit of 2025 is 330,00
    // since the annual closing wrote it: January its own use of the credit typed then (none, 300,00 or
    // 440,00 of 500,00) and its payment, never 330,00 used a second time. Before, January's reprint
    // printed 330,00 used and 110,00 to pay.
    for (int periodo = 1; periodo <= 3; ++periodo) {
        SCOPED_TRACE(periodo);
        EXPECT_EQ(Ristampa(2025, periodo, 2), (QStringList{Confermi, NonDaConservare}));
        ComeMemorizzato(2025, periodo);
    }
}

INSTANTIATE_TEST_SUITE_P(Casi, CreditoDellAnno,
                         testing::Combine(testing::ValuesIn(CasiCredito),
                                          testing::Values(MotoreProva::SQLite, MotoreProva::PostgreSQL)),
                         NomeDelCaso());

// A later period settled before the annual closing of the year before starts from the provisional credit
// as January does, and says so: with 500,00 typed, January (2.000,00 + 440,00 sold) uses 440,00 of it
// and carries 60,00; February (the same sale) uses that 60,00 and pays 380,00. The annual closing of
// 2024 then writes 330,00: the 170,00 January and February used beyond it are owed with the annual
// balance of 2025, which asks them once: 880,00 of VAT less 330,00 of credit less 380,00 paid.
class CreditoProvvisorio : public SuMotore<MotoreProva, AnnoLiquidato>
{
protected:
    void PreparaCaso() override { Prepara(GetParam()); }
};

TEST_P(CreditoProvvisorio, UnPeriodoSuccessivoLoDice)
{
    VenditeEAcquisti();
    Aggiorna("01/11/2024", "31/12/2024");
    Aggiorna("01/01/2025", "28/02/2025");
    az->Esegui(QStringLiteral(
        "UPDATE IvaRiep SET CreditoInizioAnno = 500 WHERE Anno = 2025 AND DitAttivita = '01'"));
    ASSERT_EQ(Definitiva(2024, 11, 1), QStringList{Confermi});
    ASSERT_EQ(Definitiva(2024, 12, 1), QStringList{Confermi});

    EXPECT_EQ(Definitiva(2025, 1, 2), (QStringList{Confermi, Provvisorio("500,00")}));
    EXPECT_EQ(Memorizzato(2025, 1, "CreditIvaComp"), QStringLiteral("440,00"));
    EXPECT_EQ(Memorizzato(2025, 1, "IvaCreditoPer"), QStringLiteral("60,00"));
    EXPECT_EQ(Definitiva(2025, 2, 2), (QStringList{Confermi, Provvisorio("500,00")}));
    EXPECT_EQ(Memorizzato(2025, 2, "CreditoPrec"), QStringLiteral("60,00"));
    EXPECT_EQ(Memorizzato(2025, 2, "IvaDovutaPer"), QStringLiteral("380,00"));
    EXPECT_EQ(Memorizzato(2025, 2, "ImpDaVersare"), QStringLiteral("380,00"));

    EXPECT_EQ(
        Definitiva(2024, 0, 2),
        (QStringList{Confermi,
                     QStringLiteral("La chiusura annuale del 2024 scrive nei dati iniziali IVA del 2025 un"
                                    " credito di 330,00, ma le liquidazioni del 2025 già memorizzate ne"
                                    " hanno usato 500,00 (periodo 1: 440,00, periodo 2: 60,00): 170,00"
                                    " oltre il credito, che i periodi 1 e 2 non hanno versato: la"
                                    " chiusura annuale del 2025 li chiede con il suo saldo (il programma"
                                    " non registra un versamento fatto a parte).\r\nI periodi"
                                    " successivi del 2025 non riportano nulla del credito di inizio anno"
                                    " oltre i 330,00.")}));
    EXPECT_EQ(CreditoInizioAnno(2025), QStringLiteral("330,00"));
    EXPECT_EQ(Definitiva(2025, 0, {QStringLiteral("Ok"), QStringLiteral("Si")}).size(), 2);
    EXPECT_EQ(Memorizzato(2025, 98, "ImpDaVersare"), QStringLiteral("170,00"));
}

INSTANTIATE_TEST_SUITE_P(Backend, CreditoProvvisorio,
                         testing::Values(MotoreProva::SQLite, MotoreProva::PostgreSQL), NomeDelMotore());

// The annual closing of 2024 run late, after the twelve months of 2025 were settled on a provisional
// opening credit, and after the annual closing of 2025 too or before it. 2024 ends with 330,00 of credit;
// 2025 owes 880,00 (January and February, 440,00 each).
// - 500,00 typed: January uses 440,00 and carries 60,00, February uses them and pays 380,00. The periods
//   used 170,00 beyond the 330,00, which the annual closing of 2025 asks: 880,00 - 330,00 - 380,00.
// - 300,00 typed: January uses them and pays 140,00, February pays 440,00. The 30,00 left go to the
//   annual closing of 2025, the only run still to come: 880,00 - 330,00 - 580,00 is 30,00 of credit.
// An annual closing of 2025 stored before counted the credit typed (0,00 to pay in both): the annual
// closing of 2024 names it as to be run again, with the credit it counted when it is not the 330,00 and the
// balance its sheet printed, and run again it asks the 170,00 or gives the 30,00, naming the balance it
// replaces. Before, the words sent the 170,00 to a balance already stored and the 30,00 to a period already
// stored, and nothing named the annual closing of 2025: both were lost.
struct CasoAnnualeTardiva {
    const char *nome;
    const char *provvisorio, *provvisorioDetto; // the opening credit of 2025 typed, and as the periods say it
    bool annuale2025Prima;                      // the annual closing of 2025 stored before that of 2024
    // What the annual closing of 2024 says before it prints (after the words of the 170,00 beyond the
    // credit), and after it stores.
    const char *primaDiScrivere, *dopo;
    const char *daVersare, *credito; // the annual closing of 2025 run (again) after it
    // What it says, run again, of the balance of the one it replaces (nullptr: the same balance, or none).
    const char *sostituita = nullptr;
    // A purchase of January at 22 % (its taxable and VAT), or none.
    const char *acquistoGennaio = nullptr, *ivaAcquistoGennaio = nullptr;
    // The opening credit typed before the annual closing of 2025 stored before that of 2024 (nullptr: the
    // one the periods took), and what that closing asks or leaves.
    const char *creditoAnnuale = nullptr, *daVersarePrima = "0,00", *creditoPrima = "0,00";
    // The opening margin credit typed with it, which the annual closing of 2024 writes back as 0,00.
    const char *margineAnnuale = nullptr;
};

const char *const Oltre170 =
    "La chiusura annuale del 2024 scrive nei dati iniziali IVA del 2025 un credito di 330,00, ma le "
    "liquidazioni del 2025 già memorizzate ne hanno usato 500,00 (periodo 1: 440,00, periodo 2: 60,00): "
    "170,00 oltre il credito, che i periodi 1 e 2 non hanno versato";

const CasoAnnualeTardiva CasiAnnualeTardiva[] = {
    {"OltreIlCreditoAnnualeMemorizzata", "500", "500,00", true,
     ". La chiusura annuale del 2025, già memorizzata (non chiedeva di versare nulla né portava un credito), "
     "non li conta: va elaborata di nuovo in Stampa effettiva (esecuzione), e li chiede con il suo saldo (il "
     "programma non registra un versamento fatto a parte).",
     "La chiusura annuale del 2024 ha scritto i dati iniziali IVA del 2025: la chiusura annuale del 2025, "
     "già memorizzata (non chiedeva di versare nulla né portava un credito), conta quelli di prima (un "
     "credito di inizio anno di 500,00 invece di 330,00) e va elaborata di nuovo in Stampa effettiva "
     "(esecuzione).",
     "170,00", "0,00",
     "La chiusura annuale del 2025 sostituisce quella memorizzata, che non chiedeva di versare nulla né "
     "portava un credito: ora chiede di versare 170,00."},
    {"OltreIlCreditoAnnualeDaFare", "500", "500,00", false,
     ": la chiusura annuale del 2025 li chiede con il suo saldo (il programma non registra un versamento "
     "fatto"
     " a parte).",
     nullptr, "170,00", "0,00"},
    {"RestoAnnualeMemorizzata", "300", "300,00", true, nullptr,
     "La chiusura annuale del 2024 ha scritto nei dati iniziali IVA del 2025 un credito di 330,00: le "
     "liquidazioni del 2025 già memorizzate (periodi 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12) ne hanno usato "
     "300,00; il resto, 30,00, va alla chiusura annuale del 2025, già memorizzata (non chiedeva di versare "
     "nulla né portava un credito), che non lo conta: va elaborata di nuovo in Stampa effettiva "
     "(esecuzione).",
     "0,00", "30,00",
     "La chiusura annuale del 2025 sostituisce quella memorizzata, che non chiedeva di versare nulla né "
     "portava un credito: ora porta un credito di 30,00."},
    {"RestoAnnualeDaFare", "300", "300,00", false, nullptr,
     "La chiusura annuale del 2024 ha scritto nei dati iniziali IVA del 2025 un credito di 330,00: le "
     "liquidazioni del 2025 già memorizzate (periodi 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12) ne hanno usato "
     "300,00; il resto, 30,00, va alla chiusura annuale del 2025.",
     "0,00", "30,00"},
    // 500,00 typed, January buying 3.000,00 + 660,00: it ends with 220,00 of its own credit, which February
    // takes against its 440,00, using 220,00 of the opening credit. The annual closing of 2025 stored
    // before counted the 500,00: 880,00 - 660,00 - 500,00 leaves 280,00 of credit. The rest of the 330,00
    // is 110,00: the stored annual closing counted another, 280,00, from 500,00, and run again it leaves
    // 110,00. Before, the words said that it did not count it, though it counted more.
    {"RestoMinoreAnnualeMemorizzata", "500", "500,00", true, nullptr,
     "La chiusura annuale del 2024 ha scritto nei dati iniziali IVA del 2025 un credito di 330,00: le "
     "liquidazioni del 2025 già memorizzate (periodi 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12) ne hanno usato "
     "220,00; il resto, 110,00, va alla chiusura annuale del 2025, già memorizzata (portava un credito di "
     "280,00), che ne conta un altro, 280,00, da un credito di inizio anno di 500,00: va elaborata di nuovo "
     "in Stampa effettiva (esecuzione).",
     "0,00", "110,00",
     "La chiusura annuale del 2025 sostituisce quella memorizzata, che portava un credito di 280,00: ora "
     "porta un credito di 110,00.",
     "3000", "660", nullptr, "0,00", "280,00"},
    // The final 330,00 typed before the annual closing of 2025, stored before that of 2024: it counts the
    // 330,00 already, and asks the 170,00 the periods used beyond it, or leaves the rest of 30,00. It is not
    // named to run again, and run again it gives the same. Before, it was named as counting none of them.
    {"OltreGiaChiesto", "500", "500,00", true,
     ": la chiusura annuale del 2025, già memorizzata, li chiede con il suo saldo (il programma non registra "
     "un versamento fatto a parte).",
     nullptr, "170,00", "0,00", nullptr, nullptr, nullptr, "330", "170,00", "0,00"},
    // 400,00 typed before the annual closing of 2025, stored before that of 2024: it asks 100,00 of the
    // 170,00 (880,00 - 400,00 - 380,00 paid), and is named to run again with what it asked; run again it
    // asks 170,00, and says that it replaces the 100,00, which the firm may have paid.
    {"OltreChiestoInParte", "500", "500,00", true,
     ". La chiusura annuale del 2025, già memorizzata (chiedeva di versare 100,00), ne chiede 100,00, da un "
     "credito di inizio anno di 400,00: va elaborata di nuovo in Stampa effettiva (esecuzione), e li chiede "
     "con il suo saldo (il programma non registra un versamento fatto a parte).",
     "La chiusura annuale del 2024 ha scritto i dati iniziali IVA del 2025: la chiusura annuale del 2025, "
     "già memorizzata (chiedeva di versare 100,00), conta quelli di prima (un credito di inizio anno di "
     "400,00 invece di 330,00) e va elaborata di nuovo in Stampa effettiva (esecuzione).",
     "170,00", "0,00",
     "La chiusura annuale del 2025 sostituisce quella memorizzata, che chiedeva di versare 100,00: ora "
     "chiede di versare 170,00. Un saldo già versato non è considerato dal programma.",
     nullptr, nullptr, "400", "100,00", "0,00"},
    {"RestoGiaContato", "300", "300,00", true, nullptr,
     "La chiusura annuale del 2024 ha scritto nei dati iniziali IVA del 2025 un credito di 330,00: le "
     "liquidazioni del 2025 già memorizzate (periodi 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12) ne hanno usato "
     "300,00; il resto, 30,00, va alla chiusura annuale del 2025, già memorizzata, che lo conta già.",
     "0,00", "30,00", nullptr, nullptr, nullptr, "330", "0,00", "30,00"},
    // The same, the stored annual closing of 2025 having counted 100,00 of opening margin credit: it
    // counts the credit, but the 0,00 of margin credit written is not what it counted, so it is named.
    {"RestoGiaContatoNonIlMargine", "300", "300,00", true, nullptr,
     "La chiusura annuale del 2024 ha scritto nei dati iniziali IVA del 2025 un credito di 330,00: le "
     "liquidazioni del 2025 già memorizzate (periodi 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12) ne hanno usato "
     "300,00; il resto, 30,00, va alla chiusura annuale del 2025, già memorizzata (portava un credito di "
     "30,00), che lo conta già ma conta un credito del margine di inizio anno di 100,00 invece di 0,00: va "
     "elaborata di nuovo in Stampa effettiva (esecuzione).",
     "0,00", "30,00", nullptr, nullptr, nullptr, "330", "0,00", "30,00", "100"},
};

class AnnualeTardiva : public AnnoLiquidato,
                       public testing::WithParamInterface<std::tuple<CasoAnnualeTardiva, MotoreProva>>
{
protected:
    void SetUp() override
    {
        if (std::get<MotoreProva>(GetParam()) == MotoreProva::PostgreSQL && !PostgresDisponibile())
            GTEST_SKIP() << SenzaPostgres;
        Prepara(std::get<MotoreProva>(GetParam()));
    }

    QString Importo(const char *sql)
    {
        return UtilComuni::Formatta(Variant(UtilComuni::AValuta(az->Valore(QString::fromLatin1(sql)))),
                                    QStringLiteral("#,##0.00"));
    }
};

TEST_P(AnnualeTardiva, NominaLaChiusuraAnnualeDaRielaborare)
{
    const CasoAnnualeTardiva &c = std::get<CasoAnnualeTardiva>(GetParam());
    VenditeEAcquisti();
    if (c.acquistoGennaio)
        Registra(QDate(2025, 1, 20), false, c.acquistoGennaio, c.ivaAcquistoGennaio);
    Aggiorna("01/11/2024", "31/12/2024");
    Aggiorna("01/01/2025", "31/12/2025");
    az->Esegui(
        QStringLiteral("UPDATE IvaRiep SET CreditoInizioAnno = ? WHERE Anno = 2025 AND DitAttivita = '01'"),
        {Variant(E(c.provvisorio))});
    ASSERT_EQ(Definitiva(2024, 11, 1), QStringList{Confermi});
    ASSERT_EQ(Definitiva(2024, 12, 1), QStringList{Confermi});
    for (int mese = 1; mese <= 12; ++mese) {
        SCOPED_TRACE(mese);
        ASSERT_EQ(Definitiva(2025, mese, 2), (QStringList{Confermi, Provvisorio(c.provvisorioDetto)}));
    }
    if (c.annuale2025Prima) {
        if (c.creditoAnnuale)
            az->Esegui(QStringLiteral("UPDATE IvaRiep SET CreditoInizioAnno = ? WHERE Anno = 2025"
                                      " AND DitAttivita = '01'"),
                       {Variant(E(c.creditoAnnuale))});
        if (c.margineAnnuale)
            az->Esegui(QStringLiteral("UPDATE IvaRiep SET CredIniMargine = ? WHERE Anno = 2025"
                                      " AND DitAttivita = '01'"),
                       {Variant(E(c.margineAnnuale))});
        ASSERT_EQ(Definitiva(2025, 0, 1), QStringList{Confermi});
        EXPECT_EQ(Memorizzato(2025, 98, "ImpDaVersare"), QString::fromLatin1(c.daVersarePrima));
        EXPECT_EQ(Memorizzato(2025, 98, "IvaCreditoPer"), QString::fromLatin1(c.creditoPrima));
    }

    QStringList annuale{Confermi};
    if (c.primaDiScrivere)
        annuale << QString::fromUtf8(Oltre170) + QString::fromUtf8(c.primaDiScrivere);
    if (c.dopo)
        annuale << QString::fromUtf8(c.dopo);
    EXPECT_EQ(Definitiva(2024, 0, int(annuale.size())), annuale);
    EXPECT_EQ(CreditoInizioAnno(2025), QStringLiteral("330,00"));

    // The annual closing of 2025, run again when it was stored (the user confirms it), counts the 330,00.
    Richiesta r;
    r.anno = 2025;
    QStringList attesi2025{Confermi};
    if (c.annuale2025Prima)
        attesi2025 << Sostituire2025;
    if (c.sostituita)
        attesi2025 << QString::fromUtf8(c.sostituita);
    EXPECT_EQ(CorsaProseguendo(r), attesi2025);
    EXPECT_EQ(Memorizzato(2025, 98, "ImpDaVersare"), QString::fromLatin1(c.daVersare));
    EXPECT_EQ(Memorizzato(2025, 98, "IvaCreditoPer"), QString::fromLatin1(c.credito));
    ComeMemorizzato(2025, 98);
    EXPECT_EQ(Importo("SELECT DebitoInizioAnno AS v FROM IvaRiep WHERE Anno = 2026 AND DitAttivita = '01'"),
              QString::fromLatin1(c.daVersare));
    EXPECT_EQ(Importo("SELECT CreditoInizioAnno AS v FROM IvaRiep WHERE Anno = 2026 AND DitAttivita = '01'"),
              QString::fromLatin1(c.credito));
}

INSTANTIATE_TEST_SUITE_P(Casi, AnnualeTardiva,
                         testing::Combine(testing::ValuesIn(CasiAnnualeTardiva),
                                          testing::Values(MotoreProva::SQLite, MotoreProva::PostgreSQL)),
                         NomeDelCaso());

// A quarterly firm (activity "01" made quarterly, 1 % interest on the quarters, art. 7 DPR 542/1999) whose
// annual closing of 2024 runs after that of 2025 was stored and paid. 2024: the fourth quarter sells
// 1.000,00 + 220,00 and buys 2.500,00 + 550,00, 330,00 of credit. 2025: the fourth quarter sells
// 2.000,00 + 440,00, left to the annual return: its annual closing, stored first with no opening credit,
// asks 440,00 + 1 % = 444,40, which the firm pays by 16 March. The annual closing of 2024 then writes
// 330,00 of opening credit into 2025: its words name the annual closing of 2025 to run again with the
// 444,40 its sheet asked; run again it asks (440,00 - 330,00) + 1 % = 111,10 and says that it replaces the
// 444,40, a balance already paid beyond it being no figure of the program. Before, nothing named the
// 444,40, which was then in no row.
// Every later definitive of the annual closing of 2025 that replaces another balance says so too: the
// opening credit corrected by hand, each balance with its 1 % rounded to the cent (a third decimal of 5 or
// more up).
struct CorrezioneAnnuale {
    const char *credito; // the opening credit of 2025 typed before the run
    // What its sheet prints and its row stores: the VAT to pay, with the interest its sheet prints, or the
    // credit.
    const char *daVersare, *interessi, *aCredito;
    const char *parole; // what the run says of the balance it replaces, or nullptr
};

const CorrezioneAnnuale CorrezioniAnnuale[] = {
    // 440,00 - 400,00 = 40,00, + 0,40.
    {"400", "40,40", "0,40", "0,00",
     "La chiusura annuale del 2025 sostituisce quella memorizzata, che chiedeva di versare 111,10: ora "
     "chiede di versare 40,40. Un saldo già versato in eccesso non è considerato dal programma."},
    // 109,55 + 1,0955 rounded up to 1,10.
    {"330.45", "110,65", "1,10", "0,00",
     "La chiusura annuale del 2025 sostituisce quella memorizzata, che chiedeva di versare 40,40: ora "
     "chiede di versare 110,65. Un saldo già versato non è considerato dal programma."},
    // 109,45 + 1,0945 rounded down to 1,09.
    {"330.55", "110,54", "1,09", "0,00",
     "La chiusura annuale del 2025 sostituisce quella memorizzata, che chiedeva di versare 110,65: ora "
     "chiede di versare 110,54. Un saldo già versato in eccesso non è considerato dal programma."},
    // 60,00 of credit, which bears no interest.
    {"500", "0,00", nullptr, "60,00",
     "La chiusura annuale del 2025 sostituisce quella memorizzata, che chiedeva di versare 110,54: ora "
     "porta un credito di 60,00. Un saldo già versato in eccesso non è considerato dal programma."},
    // The same balance: nothing to say.
    {"500", "0,00", nullptr, "60,00", nullptr},
    // A sheet that asked nothing: no payment to speak of.
    {"330", "111,10", "1,10", "0,00",
     "La chiusura annuale del 2025 sostituisce quella memorizzata, che portava un credito di 60,00: ora "
     "chiede di versare 111,10."},
};

class AnnualeTardivaTrimestrale : public SuMotore<MotoreProva, AnnoLiquidato>
{
protected:
    void PreparaCaso() override
    {
        Prepara(GetParam());
        az->Esegui(QStringLiteral("UPDATE IvaRiep SET TipoLiq = 'T', IncrIvaTrim = 1, UltPerElab = 3"
                                  " WHERE DitAttivita = '01'"));
    }

    // A definitive run of activity "01", its messages answered as a user going on answers them.
    QStringList Esecuzione(int anno, int periodo)
    {
        Richiesta r;
        r.anno = anno;
        r.periodo = periodo;
        return CorsaProseguendo(r);
    }

    // The annual closing of 2025 as stored, as its sheet printed it (the interest with the VAT to pay), and
    // as 2026 opens.
    void Annuale2025(const char *daVersare, const char *interessi, const char *aCredito)
    {
        EXPECT_EQ(Memorizzato(2025, 98, "ImpDaVersare"), QString::fromLatin1(daVersare));
        EXPECT_EQ(Memorizzato(2025, 98, "IvaCreditoPer"), QString::fromLatin1(aCredito));
        const QString pagina = PaginaDelRisultato();
        if (interessi) {
            EXPECT_TRUE(Riga(pagina, QStringLiteral("Interessi dovuti per liquidazione annuale:"), interessi))
                << pagina.toStdString();
            EXPECT_TRUE(Riga(pagina, QStringLiteral("IVA DA VERSARE:"), daVersare)) << pagina.toStdString();
        } else {
            EXPECT_TRUE(Riga(pagina, QStringLiteral("IVA A CREDITO"), aCredito)) << pagina.toStdString();
        }
        EXPECT_EQ(DatoIniziale(2026, "DebitoInizioAnno"), QString::fromLatin1(daVersare));
        EXPECT_EQ(DatoIniziale(2026, "CreditoInizioAnno"), QString::fromLatin1(aCredito));
    }
};

TEST_P(AnnualeTardivaTrimestrale, NominaIlSaldoDellaChiusuraDaRielaborare)
{
    Registra(QDate(2024, 11, 15), true, "1000", "220");
    Registra(QDate(2024, 12, 12), false, "2500", "550");
    Registra(QDate(2025, 11, 15), true, "2000", "440");
    Aggiorna("01/10/2024", "31/12/2024");
    Aggiorna("01/10/2025", "31/12/2025");
    const QStringList quarto2024 = Esecuzione(2024, 4);
    EXPECT_EQ(Memorizzato(2024, 4, "IvaCreditoPer"), QStringLiteral("330,00"))
        << quarto2024.join(u'|').toStdString();
    const QStringList quarto2025 = Esecuzione(2025, 4);
    EXPECT_EQ(Memorizzato(2025, 4, "IvaDovutaPer"), QStringLiteral("440,00"))
        << quarto2025.join(u'|').toStdString();
    const QStringList primo2025 = Esecuzione(2025, 0);
    EXPECT_EQ(primo2025, QStringList{Confermi});
    Annuale2025("444,40", "4,40", "0,00");

    // The annual closing of 2024, run late, names the 444,40 the stored annual closing of 2025 asked.
    EXPECT_EQ(
        Esecuzione(2024, 0),
        (QStringList{Confermi,
                     QStringLiteral(
                         "La chiusura annuale del 2024 ha scritto nei dati iniziali IVA del 2025 un credito "
                         "di 330,00: le liquidazioni del 2025 già memorizzate (periodo 4) ne hanno usato "
                         "0,00; il resto, 330,00, va alla chiusura annuale del 2025, già memorizzata "
                         "(chiedeva di versare 444,40), che non lo conta: va elaborata di nuovo in Stampa "
                         "effettiva (esecuzione).")}));
    EXPECT_EQ(CreditoInizioAnno(2025), QStringLiteral("330,00"));

    // Run again, it asks 111,10 and says what it replaces.
    EXPECT_EQ(
        Esecuzione(2025, 0),
        (QStringList{Confermi, Sostituire2025,
                     QStringLiteral("La chiusura annuale del 2025 sostituisce quella memorizzata, che "
                                    "chiedeva di versare 444,40: ora chiede di versare 111,10. Un saldo "
                                    "già versato in eccesso non è considerato dal programma.")}));
    Annuale2025("111,10", "1,10", "0,00");

    for (const CorrezioneAnnuale &c : CorrezioniAnnuale) {
        SCOPED_TRACE(c.credito);
        az->Esegui(QStringLiteral(
                       "UPDATE IvaRiep SET CreditoInizioAnno = ? WHERE Anno = 2025 AND DitAttivita = '01'"),
                   {Variant(E(c.credito))});
        QStringList attesi{Confermi, Sostituire2025};
        if (c.parole)
            attesi << QString::fromUtf8(c.parole);
        EXPECT_EQ(Esecuzione(2025, 0), attesi);
        Annuale2025(c.daVersare, c.interessi, c.aCredito);
    }
}

INSTANTIATE_TEST_SUITE_P(Backend, AnnualeTardivaTrimestrale,
                         testing::Values(MotoreProva::SQLite, MotoreProva::PostgreSQL), NomeDelMotore());

// A travel agency (activity "02", quarterly under article 74-ter) whose annual closings of 2024 run after
// those of 2025. 2024: the fourth quarter buys 3.000,00 + 660,00 and a trip within the EU at a cost of
// 610,00 (code 74T), with no receipts: it ends with 660,00 of VAT credit and 610,00 of credit of cost,
// which goes into the margin of the next period (art. 74-ter DPR 633/1972). 2025: the fourth quarter sells
// 2.000,00 + 440,00 and a package within the EU of 1.220,00, with no costs; it is paid with the annual
// return (art. 7 DPR 542/1999).
// Stored first, the annual closings of 2025 count none of 2024's figures: the "Art. 74 Ter" a gross margin
// of 1.220,00, 1.000,00 + 220,00 of VAT (scorporo at 22 %); the "Riepilogativa" 440,00 + 220,00 = 660,00
// due, with 1 % interest 6,60: 666,60 to pay.
// The annual closings of 2024 then write 610,00 of credit of cost and 660,00 of opening credit into 2025:
// each names the stored closings of 2025 to run again, the "Art. 74 Ter" first, and what they counted.
// Run again in that order: the "Art. 74 Ter" 1.220,00 - 610,00 = 610,00 gross, 500,00 + 110,00 of VAT;
// the "Riepilogativa" 440,00 + 110,00 - 660,00 = 110,00 of credit, which 2026 opens with (no interest on a
// credit). The "Riepilogativa" alone would read the margin's VAT of 220,00 and leave 0,00; the "Art. 74 Ter"
// alone would leave the 666,60 to pay. Before, the "Art. 74 Ter" of 2024 said nothing, and the
// "Riepilogativa" named "la chiusura annuale del 2025" alone.
// With the firm's summary annual of 2025 ("Chiusura riepilogativa") stored after the closings of 2025 too,
// which adds up their VAT, the margin's among it (660,00), and asks 666,60 with the 1 %: it is named last,
// and run again it adds 550,00 against the 660,00 of opening credit, 110,00 of credit.
// Each closing named to run again is named with what its sheet printed: the "Art. 74 Ter" its margin's
// VAT, the others the balance they asked (666,60), which the firm may have paid; run again, the
// "Riepilogativa" and the firm's summary annual say that they replace the 666,60 with 110,00 of credit.
// Before, no word named the 666,60.
struct CasoViaggi {
    const char *nome;
    bool riepilogoDitta;
};

const CasoViaggi CasiViaggi[] = {{"SenzaRiepilogoDitta", false}, {"ConRiepilogoDitta", true}};

class AnnualeTardivaViaggi : public AnnoLiquidato,
                             public testing::WithParamInterface<std::tuple<CasoViaggi, MotoreProva>>
{
protected:
    void SetUp() override
    {
        if (std::get<MotoreProva>(GetParam()) == MotoreProva::PostgreSQL && !PostgresDisponibile())
            GTEST_SKIP() << SenzaPostgres;
        PreparaViaggi(std::get<MotoreProva>(GetParam()));
    }

    // The firm's summary annual of the year, as its window computes and stores it ("Rielaborare" when it
    // is stored): what it says.
    QStringList RiepilogoAnnuale(int anno)
    {
        QStringList parole;
        ContestoRiep ctx;
        ctx.db = &az->db;
        ctx.conn = az->conn;
        ctx.terminale = az->terminale;
        ctx.messaggio = [&parole](const QString &testo) { parole << testo; };
        ctx.errore = [&parole](const QString &testo) { parole << testo; };
        ctx.domanda = [](const QString &, const QStringList &pulsanti) {
            return int(pulsanti.indexOf(QStringLiteral("Ri&elaborare"))) + 1;
        };
        RichiestaRiep r;
        r.oiAnno = qint16(anno);
        r.obAnnuale = true;
        r.osAttivita = QStringLiteral("02");
        StatoRiep stato;
        EXPECT_TRUE(ChiRiep::ElaboraDati(ctx, r, stato)) << parole.join(u'|').toStdString();
        return parole;
    }

    QString Riepilogo(int anno, const char *colonna)
    {
        return UtilComuni::Formatta(
            Variant(UtilComuni::AValuta(az->Valore(
                QStringLiteral("SELECT %1 AS v FROM IvaDichPeriodRiep WHERE Anno = ? AND NumCom = 98")
                    .arg(QLatin1String(colonna)),
                {Variant(anno)}))),
            QStringLiteral("#,##0.00"));
    }

    // A definitive run of the travel activity, its messages answered as a user going on answers them.
    QStringList Esecuzione(int anno, int periodo, int tipo74)
    {
        Richiesta r;
        r.anno = anno;
        r.attivita = QStringLiteral("02");
        r.periodo = periodo;
        r.tipo74 = tipo74;
        return CorsaProseguendo(r);
    }
};

TEST_P(AnnualeTardivaViaggi, NominaLeChiusureDaRielaborareInOrdine)
{
    Registra(QDate(2024, 10, 15), false, "3000", "660", "22", "A2");
    Registra(QDate(2024, 11, 20), false, "610", "0", "74T", "A2");
    Registra(QDate(2025, 10, 15), true, "2000", "440", "22", "V2");
    Registra(QDate(2025, 11, 20), true, "1220", "0", "74T", "V2");
    Aggiorna("01/10/2024", "31/12/2024");
    Aggiorna("01/10/2025", "31/12/2025");
    for (int anno : {2024, 2025})
        for (int tipo74 : {1, 2}) {
            SCOPED_TRACE(anno * 10 + tipo74);
            ASSERT_EQ(Esecuzione(anno, 4, tipo74), QStringList{Confermi});
        }
    for (int tipo74 : {1, 2}) {
        SCOPED_TRACE(tipo74);
        ASSERT_EQ(Esecuzione(2025, 0, tipo74), QStringList{Confermi});
    }
    EXPECT_EQ(Memorizzato(2025, 13, "Art74Imposta", "02"), QStringLiteral("220,00"));
    EXPECT_EQ(Memorizzato(2025, 98, "ImpDaVersare", "02"), QStringLiteral("666,60"));
    const bool ditta = std::get<CasoViaggi>(GetParam()).riepilogoDitta;
    if (ditta) {
        // The firm's other activity, with nothing in 2025, closes its year too.
        az->Esegui(
            QStringLiteral("UPDATE IvaRiep SET UltPerElab = 12 WHERE Anno = 2025 AND DitAttivita = '01'"));
        ASSERT_EQ(Definitiva(2025, 0, 1), QStringList{Confermi});
        EXPECT_EQ(RiepilogoAnnuale(2025), QStringList());
        EXPECT_EQ(Riepilogo(2025, "IvaDebPeriodo"), QStringLiteral("660,00"));
        EXPECT_EQ(Riepilogo(2025, "ImpDaVersare"), QStringLiteral("666,60"));
    }
    // Each stored closing named to run again is named with the balance its sheet printed (the "Art. 74
    // Ter" one with the margin's VAT it hands on).
    const QString riepilogoDitta = QStringLiteral(
        "la chiusura riepilogativa annuale del 2025, già memorizzata (chiedeva di versare 666,60), che somma "
        "le chiusure annuali delle attività.");
    const QString dopoDiEsse =
        ditta ? QStringLiteral(" Dopo di esse va elaborata di nuovo ") + riepilogoDitta : QString();

    // The "Art. 74 Ter" closing of 2024 names both closings of 2025, in order; the "Riepilogativa" names
    // its own of 2025, and the "Art. 74 Ter" one to run before it.
    const QString art74Di2025 =
        QStringLiteral(
            "La chiusura annuale \"Art. 74 Ter\" del 2025, già memorizzata (aveva un'IVA del "
            "margine di 220,00), conta un credito di costo dell'anno precedente di 0,00, dove i dati "
            "iniziali IVA del 2025 ne hanno uno di 610,00, con il quale l'IVA del margine del 2025 "
            "scende. Vanno elaborate di nuovo in Stampa effettiva (esecuzione), in quest'ordine: la "
            "chiusura annuale \"Art. 74 Ter\" del 2025 e la chiusura annuale \"Riepilogativa\" del "
            "2025, già memorizzata (chiedeva di versare 666,60), che ne riporta l'IVA del margine.") +
        dopoDiEsse;
    EXPECT_EQ(Esecuzione(2024, 0, 1),
              (QStringList{Confermi,
                           QStringLiteral("La chiusura annuale \"Art. 74 Ter\" del 2024 ha scritto nei "
                                          "dati iniziali IVA del 2025 un credito di costo di 610,00.\r\n") +
                               art74Di2025}));
    EXPECT_EQ(DatoIniziale(2025, "Art74TerCredCosIni", "02"), QStringLiteral("610,00"));
    EXPECT_EQ(Esecuzione(2024, 0, 2),
              (QStringList{
                  Confermi,
                  QStringLiteral(
                      "La chiusura annuale \"Riepilogativa\" del 2024 ha scritto nei dati iniziali IVA del "
                      "2025 un credito di 660,00: le liquidazioni del 2025 già memorizzate (periodo 4) ne "
                      "hanno usato 0,00; il resto, 660,00, va alla chiusura annuale \"Riepilogativa\" del "
                      "2025, già memorizzata (chiedeva di versare 666,60), che non lo conta: va elaborata di "
                      "nuovo in Stampa effettiva (esecuzione).\r\n") +
                      art74Di2025}));
    EXPECT_EQ(DatoIniziale(2025, "CreditoInizioAnno", "02"), QStringLiteral("660,00"));

    // Run again, the "Art. 74 Ter" closing of 2025 names the "Riepilogativa" that took its margin's VAT.
    EXPECT_EQ(Esecuzione(2025, 0, 1),
              (QStringList{
                  Confermi, Sostituire2025,
                  QStringLiteral("La chiusura annuale \"Riepilogativa\" del 2025, già memorizzata (chiedeva "
                                 "di versare 666,60), riporta un'IVA del margine di 220,00, dove questa "
                                 "chiusura annuale \"Art. 74 Ter\" del 2025 ne ha memorizzata una di 110,00: "
                                 "va elaborata di nuovo in Stampa effettiva (esecuzione).") +
                      (ditta ? QStringLiteral(" Dopo di essa va elaborata di nuovo ") + riepilogoDitta
                             : QString())}));
    EXPECT_EQ(Memorizzato(2025, 13, "Art74Imposta", "02"), QStringLiteral("110,00"));
    // Run again, the "Riepilogativa" says that it replaces the 666,60 with a credit.
    EXPECT_EQ(Esecuzione(2025, 0, 2),
              (QStringList{Confermi, Sostituire2025,
                           QStringLiteral("La chiusura annuale \"Riepilogativa\" del 2025 sostituisce quella "
                                          "memorizzata, che chiedeva di versare 666,60: ora porta un credito "
                                          "di 110,00. Un saldo già versato in eccesso non è considerato dal "
                                          "programma.")}));
    EXPECT_EQ(Memorizzato(2025, 98, "ImpDaVersare", "02"), QStringLiteral("0,00"));
    EXPECT_EQ(Memorizzato(2025, 98, "IvaCreditoPer", "02"), QStringLiteral("110,00"));
    EXPECT_EQ(DatoIniziale(2026, "CreditoInizioAnno", "02"), QStringLiteral("110,00"));
    EXPECT_EQ(DatoIniziale(2026, "DebitoInizioAnno", "02"), QStringLiteral("0,00"));
    if (ditta) {
        EXPECT_EQ(
            RiepilogoAnnuale(2025),
            QStringList{QStringLiteral(
                "La chiusura riepilogativa annuale del 2025 sostituisce quella memorizzata, che chiedeva "
                "di versare 666,60: ora porta un credito di 110,00. Un saldo già versato in eccesso non è "
                "considerato dal programma.")});
        EXPECT_EQ(Riepilogo(2025, "IvaDebPeriodo"), QStringLiteral("550,00"));
        EXPECT_EQ(Riepilogo(2025, "IvaCreditoPer"), QStringLiteral("110,00"));
    }
}

INSTANTIATE_TEST_SUITE_P(Casi, AnnualeTardivaViaggi,
                         testing::Combine(testing::ValuesIn(CasiViaggi),
                                          testing::Values(MotoreProva::SQLite, MotoreProva::PostgreSQL)),
                         NomeDelCaso());

// The ordinary year: an opening credit of 1.000,00 known before January, which owes 300,00 and carries
// 700,00 of it; February owes 1.000,00 and pays 300,00, using the 700,00 left.
class CreditoOrdinario : public AnnoLiquidato, public testing::WithParamInterface<MotoreProva>
{
protected:
    void SetUp() override
    {
        if (GetParam() == MotoreProva::PostgreSQL && !PostgresDisponibile())
            GTEST_SKIP() << SenzaPostgres;
        Prepara(GetParam());
    }

    // 2024 from its start with the opening credit given, a sale of 15 January and one of 15 February
    // at 22 % (each its taxable and VAT), VAT-updated.
    void CreditoEVendite(const char *credito, const char *gennaio, const char *ivaGennaio,
                         const char *febbraio, const char *ivaFebbraio)
    {
        az->Esegui(QStringLiteral("UPDATE IvaRiep SET CreditoInizioAnno = ?, UltPerElab = 0 WHERE Anno = 2024"
                                  " AND DitAttivita = '01'"),
                   {Variant(E(credito))});
        Registra(QDate(2024, 1, 15), true, gennaio, ivaGennaio);
        Registra(QDate(2024, 2, 15), true, febbraio, ivaFebbraio);
        Aggiorna("01/01/2024", "29/02/2024");
    }
};

TEST_P(CreditoOrdinario, GennaioNeUsaUnaParteFebbraioIlResto)
{
    CreditoEVendite("1000", "1363.64", "300", "4545.45", "1000");
    ASSERT_EQ(Definitiva(2024, 1, 1), QStringList{Confermi});
    EXPECT_EQ(Memorizzato(2024, 1, "CreditIvaComp"), QStringLiteral("300,00"));
    EXPECT_EQ(Memorizzato(2024, 1, "IvaCreditoPer"), QStringLiteral("700,00"));
    ASSERT_EQ(Definitiva(2024, 2, 1), QStringList{Confermi});
    EXPECT_EQ(Memorizzato(2024, 2, "CreditoPrec"), QStringLiteral("700,00"));
    EXPECT_EQ(Memorizzato(2024, 2, "CreditIvaComp"), QStringLiteral("700,00"));
    EXPECT_EQ(Memorizzato(2024, 2, "IvaDovutaPer"), QStringLiteral("300,00"));
    const QString pagina = PaginaDelRisultato();
    EXPECT_TRUE(Riga(pagina, QStringLiteral("IVA DA VERSARE:"), "300,00")) << pagina.toStdString();
}

// An opening credit of 380,00: January owes 440,00, offsets 100,00 of the credit in F24 forms and 280,00
// against its VAT, and pays 160,00; February owes 440,00 with no credit left and pays it. The credit
// corrected to 500,00 afterwards, both reprints print what they stored. Before, January's printed
// 400,00 used, February's 120,00 used and 320,00 to pay.
TEST_P(CreditoOrdinario, RistampeDopoLaCorrezioneDelCreditoDiInizioAnno)
{
    CreditoEVendite("380", "2000", "440", "2000", "440");
    ASSERT_EQ(Definitiva(2024, 1, 1, "100"), QStringList{Confermi});
    EXPECT_EQ(Memorizzato(2024, 1, "CreditIvaComp"), QStringLiteral("280,00"));
    EXPECT_EQ(Memorizzato(2024, 1, "CredF24"), QStringLiteral("100,00"));
    EXPECT_EQ(Memorizzato(2024, 1, "ImpDaVersare"), QStringLiteral("160,00"));
    ASSERT_EQ(Definitiva(2024, 2, 1), QStringList{Confermi});
    EXPECT_EQ(Memorizzato(2024, 2, "CreditIvaComp"), QStringLiteral("0,00"));
    EXPECT_EQ(Memorizzato(2024, 2, "ImpDaVersare"), QStringLiteral("440,00"));

    az->Esegui(QStringLiteral(
        "UPDATE IvaRiep SET CreditoInizioAnno = 500 WHERE Anno = 2024 AND DitAttivita = '01'"));
    for (int periodo = 1; periodo <= 2; ++periodo) {
        SCOPED_TRACE(periodo);
        EXPECT_EQ(Ristampa(2024, periodo, 2), (QStringList{Confermi, NonDaConservare}));
        ComeMemorizzato(2024, periodo);
    }
}

INSTANTIATE_TEST_SUITE_P(Backend, CreditoOrdinario,
                         testing::Values(MotoreProva::SQLite, MotoreProva::PostgreSQL), NomeDelMotore());

// January of 2024 with an opening credit of 1.000,00 and 440,00 of VAT due (2.000,00 + 440,00 sold):
// "Abilita e blocca importo VP16" ticked, the F24 forms typed, VP16 typed in its box while it keeps the
// focus and the other data confirmed with the mouse. VP16 and the F24 forms use the same credit: together
// they go no further than the 1.000,00 there is, which the refusal names, and VP16 corrected in its box
// is taken. Before, 1.200,00 was stored with no word and January carried 760,00, 200,00 of which never
// existed (and 200,00 + 900,00 passed too, since the F24 box was limited alone).
struct CasoVP16 {
    const char *nome;
    const char *vp16, *f24; // typed (f24 nullptr: the box left as it shows)
    const char *rifiuto;    // the refusal's words, or nullptr when it is taken
    const char *corretto;   // VP16 typed again after the refusal
    // January as stored: the credit used for VAT and in F24 forms, the VAT to pay, the credit carried.
    const char *vp16Memorizzato, *f24Memorizzato, *daVersare, *credito;
};

const CasoVP16 CasiVP16[] = {
    {"VP16OltreIlCredito", "1200", nullptr,
     "Nel campo: VP16 - Credito compensabile si può mettere un importo non superiore al credito IVA "
     "compensabile all'inizio del periodo: 1.000,00",
     "1000", "1.000,00", "0,00", "0,00", "560,00"},
    {"VP16PiuF24OltreIlCredito", "200", "900",
     "Nel campo: VP16 - Credito compensabile si può mettere un importo non superiore al credito IVA "
     "compensabile all'inizio del periodo (1.000,00) meno il credito da utilizzare in compensazione per F24 "
     "(900,00): 100,00",
     "100", "100,00", "900,00", "340,00", "0,00"},
    {"VP16PiuF24UgualeAlCredito", "100", "900", nullptr, nullptr, "100,00", "900,00", "340,00", "0,00"},
    {"VP16UgualeAlCredito", "1000", nullptr, nullptr, nullptr, "1.000,00", "0,00", "0,00", "560,00"},
    {"SottoIlCredito", "600", "300", nullptr, nullptr, "600,00", "300,00", "0,00", "160,00"},
};

class VP16Digitato : public AnnoLiquidato,
                     public testing::WithParamInterface<std::tuple<CasoVP16, MotoreProva>>
{
protected:
    void SetUp() override
    {
        if (std::get<MotoreProva>(GetParam()) == MotoreProva::PostgreSQL && !PostgresDisponibile())
            GTEST_SKIP() << SenzaPostgres;
        Prepara(std::get<MotoreProva>(GetParam()));
    }
};

TEST_P(VP16Digitato, NonOltreIlCreditoCompensabile)
{
    const CasoVP16 &c = std::get<CasoVP16>(GetParam());
    az->Esegui(QStringLiteral("UPDATE IvaRiep SET CreditoInizioAnno = 1000, UltPerElab = 0 WHERE Anno = 2024"
                              " AND DitAttivita = '01'"));
    Registra(QDate(2024, 1, 15), true, "2000", "440");
    Aggiorna("01/01/2024", "31/01/2024");

    Richiesta r;
    r.periodo = 1;
    r.altriDati = [&c](frmChiuIvaAltDat *a) {
        auto *abilita = a->findChild<QCheckBox *>(QStringLiteral("CheAbilVP16"));
        ASSERT_NE(abilita, nullptr);
        ASSERT_TRUE(abilita->isVisibleTo(a));
        abilita->click();
        if (c.f24)
            Digita(a, a->Txt(220), QString::fromLatin1(c.f24));
        QLineEdit *vp16 = a->Txt(140);
        MostraAttiva(a);
        vp16->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        vp16->selectAll();
        QTest::keyClick(vp16, Qt::Key_Backspace);
        QTest::keyClicks(vp16, QString::fromLatin1(c.vp16));
        QPointer<frmChiuIvaAltDat> finestra(a);
        const auto conferma = [&] {
            QTest::mouseClick(a->findChild<QPushButton *>(QStringLiteral("ComConfermi")), Qt::LeftButton);
            QCoreApplication::processEvents();
        };
        conferma();
        if (c.rifiuto) {
            ASSERT_TRUE(finestra && finestra->isVisible()) << "VP16 taken";
            EXPECT_EQ(a->focusWidget(), vp16);
            Digita(a, vp16, QString::fromLatin1(c.corretto));
            conferma();
        }
        // The run goes on from the window's unload: it is gone once the run has printed and stored.
        EXPECT_TRUE(Attendi([&] { return finestra.isNull(); }));
    };
    QStringList attesi{Confermi};
    if (c.rifiuto)
        attesi << QString::fromUtf8(c.rifiuto);
    EXPECT_EQ(Corsa(r, QStringList(attesi.size(), QStringLiteral("Ok"))), attesi);
    EXPECT_EQ(Memorizzato(2024, 1, "CreditIvaComp"), QString::fromLatin1(c.vp16Memorizzato));
    EXPECT_EQ(Memorizzato(2024, 1, "CredF24"), QString::fromLatin1(c.f24Memorizzato));
    EXPECT_EQ(Memorizzato(2024, 1, "ImpDaVersare"), QString::fromLatin1(c.daVersare));
    EXPECT_EQ(Memorizzato(2024, 1, "IvaCreditoPer"), QString::fromLatin1(c.credito));
}

INSTANTIATE_TEST_SUITE_P(Casi, VP16Digitato,
                         testing::Combine(testing::ValuesIn(CasiVP16),
                                          testing::Values(MotoreProva::SQLite, MotoreProva::PostgreSQL)),
                         NomeDelCaso());

} // namespace
