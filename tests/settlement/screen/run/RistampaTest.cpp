// A reprint prints, figure for figure, what its definitive printed: the definitive runs of a year through
// the real settlement window, then, with the year's opening credit, the quarterly rate, the minimum
// payment, the plafond available and the 74-ter opening data changed and the window's boxes set the
// other way, each period and the year reprinted and its whole sheet compared with its definitive's
// (page numbers aside). On SQLite and, for the roads that the stored figures decide most, PostgreSQL.
#include "AggiornamentoIvaDemo.h"
#include "AnnoLiquidato.h"
#include "OpzioniDemo.h"

#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <tuple>
#include <vector>

namespace
{

// The lines a reprint adds when it cannot print what its definitive kept.
bool NotaDellaRistampa(const QString &riga)
{
    const QString r = riga.trimmed();
    return r.startsWith(QStringLiteral("(Ristampa")) ||
           r.startsWith(QStringLiteral("crediti, versato nell'anno e plafond disponibile")) ||
           r.startsWith(QStringLiteral("credito di costo del periodo precedente calcolato"));
}

// A sheet without its page numbers ("3/2024") and the reprint's own notes.
QString SenzaPagineNeNote(const QString &foglio)
{
    static const QRegularExpression pagina(QStringLiteral(" +\\d+/20\\d\\d(?![\\d/])"));
    QStringList righe;
    for (QString riga : foglio.split(u'\n')) {
        if (NotaDellaRistampa(riga))
            continue;
        righe << riga.replace(pagina, QStringLiteral(" #/####"));
    }
    return righe.join(u'\n');
}

// What became of the figures the definitives kept before the reprints.
enum class Conservazione {
    Intatte,
    Tolte,    // deleted: the rows look stored by an earlier build
    Cambiate, // the first period's row stored again by another program
};

class Ristampe;

// One definitive run of the road: what precedes it, and what the user does in the window and in the
// other data.
struct Passo {
    AnnoLiquidato::Richiesta richiesta;
    std::function<void(Ristampe &)> prima;
};

// A line a definitive prints, by its words and its amount, checked against the rules by hand.
struct RigaAttesa {
    std::size_t passo;
    const char *etichetta;
    const char *importo;
};

struct CasoRistampa {
    const char *nome;
    std::function<void(Ristampe &)> prepara;
    std::vector<Passo> passi;
    std::vector<RigaAttesa> attese;
    Conservazione conservazione = Conservazione::Intatte;
    bool demoIntera = false; // the whole demo, for its travel activity
    // What else the firm changes after the year's last run.
    std::function<void(Ristampe &)> cambia = {};
};

class Ristampe : public SuMotore<std::tuple<CasoRistampa, MotoreProva>, AnnoLiquidato>
{
public:
    void PreparaCaso() override
    {
        if (std::get<CasoRistampa>(GetParam()).demoIntera)
            az = std::make_unique<AziendaChiuIva>(MotoreDelCaso(), QString(), 120);
        else
            Prepara(MotoreDelCaso());
    }

    // After the year's last run: the year's opening credit, the quarterly rate, the minimum payment,
    // the plafond available and the 74-ter opening data changed.
    void CambiaIDati()
    {
        az->Esegui(QStringLiteral(
            "UPDATE IvaRiep SET CreditoInizioAnno = CreditoInizioAnno + 111,"
            " IncrIvaTrim = 0, ImpMinVersIva = 10, Art74TerCredCosIni = Art74TerCredCosIni + 77"));
        az->Esegui(QStringLiteral("UPDATE Plafond SET Plafond = Plafond - 1000"));
    }
};

// The demo's activity "01" from January with the opening credit given, selling 2.000,00 + 440,00 in
// each of January, February and March, VAT-updated.
void DaGennaio(Ristampe &t, const char *credito)
{
    t.az->Esegui(QStringLiteral("UPDATE IvaRiep SET CreditoInizioAnno = ?, UltPerElab = 0 WHERE Anno = 2024"
                                " AND DitAttivita = '01'"),
                 {Variant(E(credito))});
    for (int mese = 1; mese <= 3; ++mese)
        t.Registra(QDate(2024, mese, 15), true, "2000", "440");
    t.Aggiorna("01/01/2024", "31/03/2024");
}

// The months left empty up to December: the annual closing comes next.
void FinoADicembre(Ristampe &t, int anno = 2024)
{
    t.az->Esegui(QStringLiteral("UPDATE IvaRiep SET UltPerElab = 12 WHERE Anno = ? AND DitAttivita = '01'"),
                 {Variant(anno)});
}

AnnoLiquidato::Richiesta Mese(int periodo, int anno = 2024)
{
    AnnoLiquidato::Richiesta r;
    r.anno = anno;
    r.periodo = periodo;
    return r;
}

Passo Annuale(int anno = 2024)
{
    return {Mese(0, anno), [anno](Ristampe &t) { FinoADicembre(t, anno); }};
}

// The other data with "Abilita e blocca importo VP16" ticked and VP16 typed.
std::function<void(frmChiuIvaAltDat *)> VP16(const char *importo)
{
    return [importo](frmChiuIvaAltDat *a) {
        auto *abilita = a->findChild<QCheckBox *>(QStringLiteral("CheAbilVP16"));
        ASSERT_NE(abilita, nullptr);
        ASSERT_TRUE(abilita->isVisibleTo(a));
        if (!abilita->isChecked())
            abilita->click();
        Digita(a, a->findChild<QLineEdit *>(QStringLiteral("Txt(140)")), QString::fromLatin1(importo));
    };
}

// The other data with an amount typed in a box.
std::function<void(frmChiuIvaAltDat *)> Digitato(int casella, const char *importo)
{
    return [casella, importo](frmChiuIvaAltDat *a) {
        Digita(a, a->findChild<QLineEdit *>(QStringLiteral("Txt(%1)").arg(casella)),
               QString::fromLatin1(importo));
    };
}

AnnoLiquidato::Richiesta Con(AnnoLiquidato::Richiesta r, std::function<void(frmChiuIvaAltDat *)> altriDati)
{
    r.altriDati = std::move(altriDati);
    return r;
}

// 2024 ends with 330,00 of credit (November pays 220,00, December's purchases leave 330,00); 2025 sells
// 2.000,00 + 440,00 in January and February, 500,00 + 110,00 in March. The opening credit of 2025 typed
// before January (provisional), or none; nothing settled yet in either year but 2024 to October.
void AnnoConCreditoFinale(Ristampe &t, const char *provvisorio)
{
    t.Registra(QDate(2024, 11, 15), true, "1000", "220");
    t.Registra(QDate(2024, 12, 10), true, "1000", "220");
    t.Registra(QDate(2024, 12, 12), false, "2000", "440");
    t.Registra(QDate(2024, 12, 20), false, "500", "110");
    t.Registra(QDate(2025, 1, 15), true, "2000", "440");
    t.Registra(QDate(2025, 2, 15), true, "2000", "440");
    t.Registra(QDate(2025, 3, 14), true, "500", "110");
    t.Aggiorna("01/11/2024", "31/12/2024");
    t.Aggiorna("01/01/2025", "31/03/2025");
    t.az->Esegui(
        QStringLiteral("UPDATE IvaRiep SET CreditoInizioAnno = ? WHERE Anno = 2025 AND DitAttivita = '01'"),
        {Variant(E(provvisorio))});
}

// Activity "01" made quarterly with the 1 % interest, selling 25.000,00 + 2.500,00 at 10 % on 20/11:
// its fourth quarter owes 2.500,00.
void Trimestrale(Ristampe &t)
{
    t.az->Esegui(QStringLiteral("UPDATE IvaRiep SET TipoLiq = 'T', IncrIvaTrim = 1, UltPerElab = 0"
                                " WHERE Anno = 2024 AND DitAttivita = '01'"));
    t.Registra(QDate(2024, 11, 20), true, "25000", "2500", "10");
    t.Aggiorna("01/01/2024", "31/12/2024");
}

AnnoLiquidato::Richiesta QuartoTrimestre(bool versatoDaSolo)
{
    AnnoLiquidato::Richiesta r = Mese(4);
    r.finestra = [versatoDaSolo](frmChiuIva *f) {
        auto *nonAggiornare = f->findChild<QCheckBox *>(QStringLiteral("cheNoStampo1921"));
        if (nonAggiornare->isChecked() == versatoDaSolo)
            nonAggiornare->click();
    };
    return r;
}

// Activity "01" from January deducting its purchases at the pro-rata of 80 % (and at the year's given
// one at the annual closing), selling 2.000,00 + 440,00 and buying 1.000,00 + 220,00 in January,
// VAT-updated: January deducts 220,00 x 80 % = 176,00 (art. 19-bis DPR 633/1972).
template <class Test> void ProRata(Test &t, int annuale)
{
    t.az->Esegui(
        QStringLiteral("UPDATE IvaRiep SET PercDetrAcq = 80, PercDetrAcqAnnuale = ?, CreditoInizioAnno = 0,"
                       " UltPerElab = 0 WHERE Anno = 2024 AND DitAttivita = '01'"),
        {Variant(annuale)});
    t.Registra(QDate(2024, 1, 15), true, "2000", "440");
    t.Registra(QDate(2024, 1, 20), false, "1000", "220");
    t.Aggiorna("01/01/2024", "31/01/2024");
}

// The opening data's percentage corrected afterwards.
void CorreggiProRata(AziendaChiuIva &az, const char *colonna, int percentuale)
{
    az.Esegui(QStringLiteral("UPDATE IvaRiep SET %1 = ? WHERE Anno = 2024 AND DitAttivita = '01'")
                  .arg(QLatin1String(colonna)),
              {Variant(percentuale)});
}

std::function<void(Ristampe &)> ProRataCorretta(const char *colonna, int percentuale)
{
    return [colonna, percentuale](Ristampe &t) { CorreggiProRata(*t.az, colonna, percentuale); };
}

// Activity "01" from January buying on purchase registers that deduct at their own pro-rata
// (LibriIva.PercDetrAcq, PercDetrAcqAnnuale at the annual closing): "A" at 70 % (60 % for the year) and,
// with two registers, "A3" at 50 % (30 %). January sells 2.000,00 + 440,00 and buys 1.000,00 + 220,00 on
// "A" and 500,00 + 110,00 on "A3", VAT-updated (art. 19-bis DPR 633/1972): January deducts 220,00 x 70 %
// = 154,00 and 110,00 x 50 % = 55,00, 209,00 in all; the year 220,00 x 60 % = 132,00 and 110,00 x 30 %
// = 33,00, 165,00 in all.
void ProRataDeiRegistri(AnnoLiquidato &t, bool dueRegistri)
{
    t.az->Esegui(QStringLiteral("UPDATE IvaRiep SET CreditoInizioAnno = 0, UltPerElab = 0 WHERE Anno = 2024"
                                " AND DitAttivita = '01'"));
    t.az->Esegui(
        QStringLiteral("UPDATE LibriIva SET PercDetrAcq = 70, PercDetrAcqAnnuale = 60 WHERE Anno = 2024"
                       " AND TipoReg = 'A' AND Pref = 'A'"));
    t.Registra(QDate(2024, 1, 15), true, "2000", "440");
    t.Registra(QDate(2024, 1, 20), false, "1000", "220");
    if (dueRegistri) {
        t.az->Esegui(
            QStringLiteral("INSERT INTO LibriIva (Anno, TipoReg, Pref, Attivita, Intestazione,"
                           " RegimeMargine, UltDocStam, UltPagRegistro, PercDetrAcq, PercDetrAcqAnnuale)"
                           " VALUES (2024, 'A', 'A3', '01', 'Registro acquisti 3', 'N', 0, 0, 50, 30)"));
        t.Registrazione(QDate(2024, 1, 25), "FA", "A3", "22", "500", "110");
    }
    t.Aggiorna("01/01/2024", "31/01/2024");
}

// The registers' percentages corrected afterwards: "A" to 40 %, "A3" to 20 %, both to 10 % for the year.
void CorreggiProRataDeiRegistri(AnnoLiquidato &t)
{
    for (const auto &[pref, percentuale] : {std::pair{"A", 40}, std::pair{"A3", 20}})
        t.az->Esegui(
            QStringLiteral("UPDATE LibriIva SET PercDetrAcq = ?, PercDetrAcqAnnuale = 10 WHERE Anno = 2024"
                           " AND TipoReg = 'A' AND Pref = ?"),
            {Variant(percentuale), Variant(QString::fromLatin1(pref))});
}

// Activity "01" a dealer in used goods under the margin scheme (art. 36 D.L. 41/1995), monthly or
// quarterly, with no margin credit at the start of 2024 nor of 2025. December 2024 buys 1.000,00 and
// 500,00 and sells 700,00 on the used-goods book "BU": its period carries 800,00 of credit of cost, which
// the annual closing of 2024 writes as the opening margin credit of 2025. January 2025 sells 1.220,00 and
// May 610,00; all VAT-updated. The VAT of a margin is by scorporo at 22 % (art. 27 DPR 633/1972):
// - on 800,00 of credit January's margin is 1.220,00 - 800,00 = 420,00, taxable 420,00 x 100 / 122 =
//   344,26, VAT 75,74; May's 610,00 (no credit left) is taxable 500,00, VAT 110,00: the year's margin is
//   1.030,00, its VAT 185,74;
// - on 500,00 of credit January's margin is 720,00, taxable 590,16, VAT 129,84, the year's 1.330,00;
// - on no credit January's margin is the whole 1.220,00, taxable 1.000,00, VAT 220,00.
void BeniUsati(AnnoLiquidato &t, bool trimestrale)
{
    const QString tipo = QString::fromLatin1(trimestrale ? "T" : "M");
    t.az->Esegui(QStringLiteral("UPDATE IvaRiep SET TipoLiq = ?, CreditoInizioAnno = 0, CredIniMargine = 0,"
                                " UltPerElab = ? WHERE Anno = 2024 AND DitAttivita = '01'"),
                 {Variant(tipo), Variant(trimestrale ? 3 : 11)});
    t.az->Esegui(QStringLiteral("UPDATE IvaRiep SET TipoLiq = ? WHERE Anno = 2025 AND DitAttivita = '01'"),
                 {Variant(tipo)});
    t.Registrazione(QDate(2024, 12, 5), "AMU", "BU", "M22", "1000", "0");
    t.Registrazione(QDate(2024, 12, 6), "AMU", "BU", "M22", "500", "0");
    t.Registrazione(QDate(2024, 12, 10), "VMU", "BU", "M22", "700", "0");
    t.Registrazione(QDate(2025, 1, 15), "VMU", "BU", "M22", "1220", "0");
    t.Registrazione(QDate(2025, 5, 15), "VMU", "BU", "M22", "610", "0");
    t.Aggiorna("01/12/2024", "31/12/2024");
    t.Aggiorna("01/01/2025", "31/05/2025");
}

// The opening margin credit of 2025 as the annual closing of 2024 wrote it.
Valuta CreditoMargine2025(AnnoLiquidato &t)
{
    return UtilComuni::AValuta(t.az->Valore(
        QStringLiteral("SELECT CredIniMargine AS v FROM IvaRiep WHERE Anno = 2025 AND DitAttivita = '01'")));
}

// The opening margin credit of 2025 corrected from 800,00 to 500,00.
void CreditoMargineCorretto(AnnoLiquidato &t)
{
    EXPECT_EQ(CreditoMargine2025(t), E("800"));
    t.az->Esegui(
        QStringLiteral("UPDATE IvaRiep SET CredIniMargine = 500 WHERE Anno = 2025 AND DitAttivita = '01'"));
}

// The whole demo, VAT-updated to December, for its travel activity "02" (quarterly, art. 74-ter).
void DemoDelViaggio(Ristampe &t)
{
    OpzioniDemo opz;
    opz.registrazioni = 120;
    ASSERT_EQ(AggiornamentoIvaDemo::AggiornaConnessione(t.az->db, t.az->conn, opz, QDate(2024, 12, 31)),
              QString());
}

AnnoLiquidato::Richiesta Viaggio(int periodo, int tipo74)
{
    AnnoLiquidato::Richiesta r = Mese(periodo);
    r.attivita = QStringLiteral("02");
    r.tipo74 = tipo74;
    return r;
}

std::vector<Passo> Trimestri74Ter(int tipo74)
{
    std::vector<Passo> passi;
    for (int trimestre = 0; trimestre <= 4; ++trimestre)
        passi.push_back({Viaggio(trimestre == 4 ? 0 : trimestre + 1, tipo74), {}});
    return passi;
}

const std::vector<Passo> VP16Forzato{{Con(Mese(1), VP16("200")), {}},
                                     {Con(Mese(2), VP16("200")), {}},
                                     {Con(Mese(3), VP16("200")), {}},
                                     Annuale()};

const std::vector<Passo> PrimaGennaioPoiLAnnuale{{Mese(11), {}},     {Mese(12), {}},      {Mese(1, 2025), {}},
                                                 Passo{Mese(0), {}}, {Mese(2, 2025), {}}, {Mese(3, 2025), {}},
                                                 Annuale(2025)};

std::vector<CasoRistampa> Casi()
{
    return {
        {"CreditoDiInizioAnno",
         [](Ristampe &t) { DaGennaio(t, "1000"); },
         {{Mese(1), {}}, {Mese(2), {}}, {Mese(3), {}}, Annuale()},
         {}},
        {"CreditoInF24",
         [](Ristampe &t) { DaGennaio(t, "1000"); },
         {{Con(Mese(1), Digitato(220, "300")), {}}, {Mese(2), {}}, {Mese(3), {}}, Annuale()},
         {}},
        // The issue's road: 1.000,00 → 800,00 in January's print, the year's "Credito iva anno
        // precedente 1.000,00" and "Iva versata nell'anno 720,00".
        {"VP16ForzatoSottoIlCredito",
         [](Ristampe &t) { DaGennaio(t, "1000"); },
         VP16Forzato,
         {{0, "Credito iva compensabile all'inizio del periodo:", "1.000,00"},
          {0, "Credito iva compensabile alla fine del periodo:", "800,00"},
          {2, "Credito iva compensabile alla fine del periodo:", "400,00"},
          {3, "Credito iva anno precedente :", "1.000,00"},
          {3, "Iva versata nell'anno:", "720,00"},
          {3, "Credito iva compensabile alla fine del periodo:", "400,00"}}},
        {"VP16ForzatoAZero",
         [](Ristampe &t) { DaGennaio(t, "1000"); },
         {{Con(Mese(1), VP16("0")), {}}, {Mese(2), {}}, {Mese(3), {}}, Annuale()},
         {}},
        // January uses 440,00 of the 500,00 typed; the annual closing of 2024 writes 330,00; February and
        // March pay 440,00 and 110,00; the year owes 990,00 - 330,00 - 550,00 = 110,00, the part January
        // used beyond the credit.
        {"ProvvisorioSopraLAnnuale",
         [](Ristampe &t) { AnnoConCreditoFinale(t, "500"); },
         PrimaGennaioPoiLAnnuale,
         {{2, "Credito iva compensabile all'inizio del periodo:", "500,00"},
          {6, "Credito iva anno precedente :", "330,00"},
          {6, "Iva versata nell'anno:", "550,00"},
          {6, "IVA DA VERSARE:", "110,00"}}},
        {"ProvvisorioSottoLAnnuale",
         [](Ristampe &t) { AnnoConCreditoFinale(t, "300"); },
         PrimaGennaioPoiLAnnuale,
         {}},
        // The annual closing of 2024 first; the 330,00 it writes corrected to 250,00 after January and
        // February used it.
        // January uses 330,00 and pays 110,00, February pays 440,00, March 110,00; with 250,00 the year
        // owes 990,00 - 250,00 - 660,00 = 80,00, the part used beyond the corrected credit.
        {"CreditoCorrettoDopoLUso",
         [](Ristampe &t) { AnnoConCreditoFinale(t, "0"); },
         {{Mese(11), {}},
          {Mese(12), {}},
          {Mese(0), {}},
          {Mese(1, 2025), {}},
          {Mese(2, 2025), {}},
          {Mese(3, 2025),
           [](Ristampe &t) {
               t.az->Esegui(QStringLiteral("UPDATE IvaRiep SET CreditoInizioAnno = 250 WHERE Anno = 2025"
                                           " AND DitAttivita = '01'"));
           }},
          Annuale(2025)},
         {{6, "Credito iva anno precedente :", "250,00"},
          {6, "Iva versata nell'anno:", "660,00"},
          {6, "IVA DA VERSARE:", "80,00"}}},
        {"QuartoTrimestreVersatoDaSolo",
         Trimestrale,
         {{Mese(1), {}}, {Mese(2), {}}, {Mese(3), {}}, {QuartoTrimestre(true), {}}, {Mese(0), {}}},
         {}},
        {"QuartoTrimestreConLAnnuale",
         Trimestrale,
         {{Mese(1), {}}, {Mese(2), {}}, {Mese(3), {}}, {QuartoTrimestre(false), {}}, {Mese(0), {}}},
         {}},
        {"AccontoDiDicembre",
         [](Ristampe &t) {
             t.az->Esegui(QStringLiteral("UPDATE IvaRiep SET CreditoInizioAnno = 0, UltPerElab = 11"
                                         " WHERE Anno = 2024 AND DitAttivita = '01'"));
             t.Registra(QDate(2024, 12, 10), true, "5000", "1100");
             t.Aggiorna("01/12/2024", "31/12/2024");
         },
         {{Con(Mese(12), Digitato(190, "800")), {}}, {Mese(0), {}}},
         {}},
        {"Plafond",
         [](Ristampe &t) {
             t.az->Esegui(QStringLiteral("UPDATE IvaRiep SET Plafond = 'S', UltPerElab = 0 WHERE Anno = 2024"
                                         " AND DitAttivita = '01'"));
             t.Registra(QDate(2024, 1, 10), true, "3000", "660");
             t.Registra(QDate(2024, 1, 20), false, "1500", "0", "N8C");
             t.Registra(QDate(2024, 2, 20), false, "2500", "0", "N8C");
             t.Aggiorna("01/01/2024", "29/02/2024");
         },
         {{Mese(1), {}}, {Mese(2), {}}, Annuale()},
         {}},
        {"Art74Ter", DemoDelViaggio, Trimestri74Ter(1), {}, Conservazione::Intatte, true},
        // The year opening with 500,00 of credit of cost, the first quarter's stored again higher: each
        // quarter prints the credit carried in that it printed, which neither the opening data nor the
        // row before hold any more.
        {"Art74TerRigaCambiata",
         [](Ristampe &t) {
             DemoDelViaggio(t);
             t.az->Esegui(QStringLiteral("UPDATE IvaRiep SET Art74TerCredCosIni = 500 WHERE Anno = 2024"
                                         " AND DitAttivita = '02'"));
         },
         Trimestri74Ter(1),
         {{0, "T10 Credito di costo del periodo precedente:", "500,00"}},
         Conservazione::Cambiate,
         true},
        {"Riepilogativa",
         DemoDelViaggio,
         [] {
             std::vector<Passo> passi = Trimestri74Ter(1);
             for (const Passo &p : Trimestri74Ter(2))
                 passi.push_back(p);
             return passi;
         }(),
         {},
         Conservazione::Intatte,
         true},
        // The opening data's 80 % corrected to 50 %, then to 0: the reprint prints the 80 % and its line
        // ("ACQUISTI TOTALE" heads the purchases only at 0 or 100 %).
        {"ProRataCorrettaA50",
         [](Ristampe &t) { ProRata(t, 0); },
         {{Mese(1), {}}},
         {{0, "ACQUISTI DETRAIBILI (prorata: 80%)", "176,00"}},
         Conservazione::Intatte,
         false,
         ProRataCorretta("PercDetrAcq", 50)},
        {"ProRataCorrettaAZero",
         [](Ristampe &t) { ProRata(t, 0); },
         {{Mese(1), {}}},
         {{0, "ACQUISTI DETRAIBILI (prorata: 80%)", "176,00"}},
         Conservazione::Intatte,
         false,
         ProRataCorretta("PercDetrAcq", 0)},
        // The year's own percentage of 60 % deducts the year's 220,00 at 132,00; corrected to 0 the annual
        // closing would take the periods' 80 %.
        {"ProRataAnnualeCorretta",
         [](Ristampe &t) { ProRata(t, 60); },
         {{Mese(1), {}}, Annuale()},
         {{0, "ACQUISTI DETRAIBILI (prorata: 80%)", "176,00"},
          {1, "ACQUISTI DETRAIBILI (prorata: 60%)", "132,00"}},
         Conservazione::Intatte,
         false,
         ProRataCorretta("PercDetrAcqAnnuale", 0)},
        {"CifreNonConservate",
         [](Ristampe &t) { DaGennaio(t, "1000"); },
         VP16Forzato,
         {},
         Conservazione::Tolte},
        {"RigaCambiataDopoLaStampa",
         [](Ristampe &t) { DaGennaio(t, "1000"); },
         VP16Forzato,
         {},
         Conservazione::Cambiate},
    };
}

// ---- The receipts' ventilation ----

// January's receipts of 765,16 in activity "01", spread by 2023's purchases for resale as the VAT update of
// that year left them, 5.500,00 at 4 %, 12.500,00 at 10 % and 31.000,00 at 22 %: 656,83 + 108,33 (worked
// by hand in the ventilation's tests).
void VentilazioneSul2023(Ristampe &t)
{
    t.az->Esegui(
        QStringLiteral("UPDATE IvaRiep SET UltPerElab = 0 WHERE Anno = 2024 AND DitAttivita = '01'"));
    t.Corrispettivi(QDate(2024, 1, 20), "765.16");
    t.az->Esegui(QStringLiteral("INSERT INTO LibriIva (Anno, TipoReg, Pref, Attivita, Intestazione) VALUES"
                                " (2023, 'A', 'A', '01', 'Registro acquisti')"));
    t.az->Esegui(
        QStringLiteral("INSERT INTO IvaProg (Anno, Iva, TipoReg, Pref, Periodo, Imponibile, Imposta,"
                       " BaseVentilaz) VALUES (2023, '4', 'A', 'A', 9, 0, 0, 5500),"
                       " (2023, '10', 'A', 'A', 7, 0, 0, 12500), (2023, '22', 'A', 'A', 5, 0, 0, 31000)"));
    t.Aggiorna("01/01/2024", "31/01/2024");
}

// A late purchase for resale of 2023, 9.090,91 + 909,09 at 10 % in December, reaches that year's
// progressives after January's definitive run: the reprint prints the base and the shares January was
// spread by, not 663,39 + 101,77 on the base as it stands.
std::vector<CasoRistampa> CasiVentilazione()
{
    return {{"VentilazioneSugliAcquistiDellAnnoPrima",
             VentilazioneSul2023,
             {{Mese(1), {}}},
             {{0, "CORRISPETTIVI VENTILATI", "656,83"}},
             Conservazione::Intatte,
             false,
             [](Ristampe &t) {
                 t.az->Esegui(
                     QStringLiteral("INSERT INTO IvaProg (Anno, Iva, TipoReg, Pref, Periodo, Imponibile,"
                                    " Imposta, BaseVentilaz) VALUES (2023, '10', 'A', 'A', 12, 9090.91,"
                                    " 909.09, 10000)"));
             }}};
}

// Each purchase register's percentage and deductible VAT corrected after its definitive: the reprints
// print the 70 % and 154,00, the 50 % and 55,00 under the 209,00 of the row (and the year's 60 % and 30 %
// under its 165,00), not 40 % and 88,00, 20 % and 22,00. With "A" alone its total line prints the one
// percentage the deduction took, 70 % beside 154,00, not 40 %.
std::vector<CasoRistampa> CasiProRataDeiRegistri()
{
    return {
        {"ProRataDeiRegistriCorretta",
         [](Ristampe &t) { ProRataDeiRegistri(t, true); },
         {{Mese(1), {}}, Annuale()},
         {{0, "ACQUISTI DETRAIBILI (prorata: 70%)", "154,00"},
          {0, "ACQUISTI DETRAIBILI (prorata: 50%)", "55,00"},
          {0, "ACQUISTI DETRAIBILI", "209,00"},
          {1, "ACQUISTI DETRAIBILI (prorata: 60%)", "132,00"},
          {1, "ACQUISTI DETRAIBILI (prorata: 30%)", "33,00"},
          {1, "ACQUISTI DETRAIBILI", "165,00"}},
         Conservazione::Intatte,
         false,
         CorreggiProRataDeiRegistri},
        {"ProRataDelRegistroCorretta",
         [](Ristampe &t) { ProRataDeiRegistri(t, false); },
         {{Mese(1), {}}},
         {{0, "ACQUISTI DETRAIBILI (prorata: 70%)", "154,00"}},
         Conservazione::Intatte,
         false,
         CorreggiProRataDeiRegistri},
    };
}

// The used-goods dealer's margin block, monthly and quarterly. Its opening margin credit of 2025 corrected
// from 800,00 to 500,00 after the year's first period: the reprints print that period's 75,74 and the
// year's "Credito Precedente" 800,00 and "Margine Lordo" 1.030,00, not 129,84, 500,00 and 1.330,00. The
// annual closing of 2024 run after the first period of 2025 writes the 800,00 there: the period's reprint
// prints the 220,00 it printed and stored on no credit, not 75,74.
std::vector<CasoRistampa> CasiMargine()
{
    std::vector<CasoRistampa> casi;
    for (const bool trimestrale : {false, true}) {
        const AnnoLiquidato::Richiesta ultimo2024 = Mese(trimestrale ? 4 : 12);
        const int ultimo = trimestrale ? 4 : 12;
        const std::function<void(Ristampe &)> prepara = [trimestrale](Ristampe &t) {
            BeniUsati(t, trimestrale);
        };
        const Passo annuale2025{Mese(0, 2025), [ultimo](Ristampe &t) {
                                    t.az->Esegui(
                                        QStringLiteral("UPDATE IvaRiep SET UltPerElab = ? WHERE Anno ="
                                                       " 2025 AND DitAttivita = '01'"),
                                        {Variant(ultimo)});
                                }};
        casi.push_back({trimestrale ? "MargineCorrettoTrimestrale" : "MargineCorrettoMensile",
                        prepara,
                        {{ultimo2024, {}}, {Mese(0), {}}, {Mese(1, 2025), {}}, annuale2025},
                        {{1, "Credito di costo", "800,00"},
                         {2, "Debito iva da cessione di beni usati", "75,74"},
                         {3, "Credito Precedent", "800,00"},
                         {3, "Margine Lordo", "1.030,00"},
                         {3, "Debito iva da cessione di beni usati", "185,74"}},
                        Conservazione::Intatte,
                        false,
                        CreditoMargineCorretto});
        casi.push_back(
            {trimestrale ? "AnnualePrecedenteDopoTrimestrale" : "AnnualePrecedenteDopoMensile",
             prepara,
             {{ultimo2024, {}}, {Mese(1, 2025), {}}, {Mese(0), {}}},
             {{1, "Debito iva da cessione di beni usati", "220,00"}, {2, "Credito di costo", "800,00"}},
             Conservazione::Intatte,
             false,
             [](Ristampe &t) { EXPECT_EQ(CreditoMargine2025(t), E("800")); }});
    }
    return casi;
}

std::vector<std::tuple<CasoRistampa, MotoreProva>> CasiSuiMotori()
{
    std::vector<CasoRistampa> tutti = Casi();
    for (const std::vector<CasoRistampa> &altri : {CasiProRataDeiRegistri(), CasiMargine()})
        tutti.insert(tutti.end(), altri.begin(), altri.end());
    std::vector<std::tuple<CasoRistampa, MotoreProva>> casi;
    for (const CasoRistampa &c : tutti) {
        casi.emplace_back(c, MotoreProva::SQLite);
        const QByteArray nome(c.nome);
        if (nome == "VP16ForzatoSottoIlCredito" || nome.startsWith("Provvisorio") ||
            nome == "ProRataCorrettaA50" || nome == "ProRataDeiRegistriCorretta" ||
            nome == "MargineCorrettoTrimestrale")
            casi.emplace_back(c, MotoreProva::PostgreSQL);
    }
    for (const CasoRistampa &c : CasiVentilazione())
        for (const MotoreProva motore : {MotoreProva::SQLite, MotoreProva::PostgreSQL})
            casi.emplace_back(c, motore);
    return casi;
}

TEST_P(Ristampe, StampanoComeLaDefinitiva)
{
    const CasoRistampa &caso = std::get<CasoRistampa>(GetParam());
    if (caso.prepara)
        caso.prepara(*this);
    std::vector<QString> definitive;
    for (const Passo &p : caso.passi) {
        SCOPED_TRACE(testing::Message() << p.richiesta.anno << " periodo " << p.richiesta.periodo << " tipo "
                                        << p.richiesta.tipo74);
        if (p.prima)
            p.prima(*this);
        const QStringList messaggi = CorsaProseguendo(p.richiesta);
        ASSERT_FALSE(messaggi.isEmpty());
        EXPECT_EQ(messaggi.first(), QStringLiteral("Confermi la chiusura IVA ?"))
            << messaggi.join(u'|').toStdString();
        definitive.push_back(Foglio());
        ASSERT_FALSE(definitive.back().isEmpty());
    }
    for (const RigaAttesa &r : caso.attese) {
        const QString etichetta = QString::fromUtf8(r.etichetta);
        bool trovata = false;
        for (const QString &riga : definitive[r.passo].split(u'\n'))
            trovata = trovata || (riga.simplified().startsWith(etichetta) &&
                                  riga.simplified()
                                      .mid(etichetta.size())
                                      .trimmed()
                                      .startsWith(QString::fromLatin1(r.importo)));
        EXPECT_TRUE(trovata) << r.passo << ": " << r.etichetta << " " << r.importo << "\n"
                             << definitive[r.passo].toStdString();
    }

    CambiaIDati();
    if (caso.conservazione == Conservazione::Tolte)
        az->Esegui(QStringLiteral("DELETE FROM IvaDichPeriodStampa"));
    if (caso.conservazione == Conservazione::Cambiate)
        az->Esegui(
            caso.demoIntera
                ? QStringLiteral("UPDATE IvaDichPeriod SET Art74CreCosto = Art74CreCosto + 50"
                                 " WHERE Anno = 2024 AND DitAttivita = '02' AND Periodo = 1")
                : QStringLiteral("UPDATE IvaDichPeriod SET ImpVersato = ImpVersato + 1 WHERE Anno = 2024"
                                 " AND DitAttivita = '01' AND Periodo = 1"));
    if (caso.cambia)
        caso.cambia(*this);

    for (std::size_t i = 0; i < caso.passi.size(); ++i) {
        AnnoLiquidato::Richiesta r = caso.passi[i].richiesta;
        SCOPED_TRACE(testing::Message()
                     << "ristampa " << r.anno << " periodo " << r.periodo << " tipo " << r.tipo74);
        r.elab = 2;
        r.altriDati = {};
        // The window's boxes the other way round from what it proposes.
        r.finestra = [](frmChiuIva *f) {
            for (const char *nome : {"cheNoStampo1921", "CheTenerConto"}) {
                auto *c = f->findChild<QCheckBox *>(QLatin1String(nome));
                if (c->isVisibleTo(f))
                    c->click();
            }
        };
        CorsaProseguendo(r);
        const QString ristampa = Foglio();
        const bool derivata = caso.conservazione == Conservazione::Tolte ||
                              (caso.conservazione == Conservazione::Cambiate && r.periodo == 1);
        // A row that kept nothing, or stored again since, prints what it derives, and says so.
        bool nota = false;
        for (const QString &riga : ristampa.split(u'\n'))
            nota = nota || NotaDellaRistampa(riga);
        EXPECT_EQ(nota, derivata) << ristampa.toStdString();
        if (!derivata) {
            EXPECT_EQ(SenzaPagineNeNote(ristampa).toStdString(),
                      SenzaPagineNeNote(definitive[i]).toStdString());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Strade, Ristampe, testing::ValuesIn(CasiSuiMotori()), NomeDelCaso());

class RistampaSingola : public SuMotore<MotoreProva, AnnoLiquidato>
{
protected:
    void PreparaCaso() override { Prepara(GetParam()); }
};

// The reprint's other data show the lines the period stored, read-only, whatever the data say now: the
// first quarter of a quarterly payer that sold 23.456,70 + 2.345,67 owes 2.345,67 and its 1 % (art. 7 DPR
// 542/1999), 23,4567, 23,46 by the cent rule: 2.369,13. With the quarterly rate set to 0 afterwards, the
// reprint's window still shows VP19 23,46 and VP17 2.369,13, and "0,00" where nothing is due.
TEST_P(RistampaSingola, AltriDatiComeMemorizzati)
{
    az->Esegui(
        QStringLiteral("UPDATE IvaRiep SET TipoLiq = 'T', IncrIvaTrim = 1, UltPerElab = 0 WHERE Anno = 2024"
                       " AND DitAttivita = '01'"));
    Registra(QDate(2024, 2, 15), true, "23456.70", "2345.67", "10");
    Aggiorna("01/01/2024", "31/03/2024");
    AnnoLiquidato::Richiesta r;
    r.periodo = 1;
    ASSERT_EQ(CorsaProseguendo(r).value(0), QStringLiteral("Confermi la chiusura IVA ?"));
    EXPECT_EQ(Memorizzato(2024, 1, "ImpDaVersare"), QStringLiteral("2.369,13"));

    az->Esegui(QStringLiteral("UPDATE IvaRiep SET IncrIvaTrim = 0 WHERE Anno = 2024 AND DitAttivita = '01'"));
    r.elab = 2;
    QStringList mostrati;
    r.altriDati = [&mostrati](frmChiuIvaAltDat *a) {
        for (const char *nome : {"Txt(180)", "Txt(205)", "Txt(210)"})
            mostrati << a->findChild<QLineEdit *>(QLatin1String(nome))->text();
        mostrati << a->findChild<QLabel *>(QStringLiteral("LabVP17Deb"))->text();
    };
    CorsaProseguendo(r);
    EXPECT_EQ(mostrati, (QStringList{QStringLiteral("23,46"), QStringLiteral("2.369,13"),
                                     QStringLiteral("0,00"), QStringLiteral("2.369,13")}));
}

// A row kept by a build that kept no pro-rata percentage reprints with all its other figures and the
// percentage of today's opening data, with no note; a percentage kept that is no number refuses the
// reprint, named.
struct CasoPercentuale {
    const char *nome;
    std::function<void(QJsonObject &)> figure;
    const char *messaggio; // the refusal, or none
};

class PercentualeConservata : public SuMotore<std::tuple<CasoPercentuale, MotoreProva>, AnnoLiquidato>
{
protected:
    void PreparaCaso() override { Prepara(MotoreDelCaso()); }
};

TEST_P(PercentualeConservata, RistampaDiUnaRigaPrecedente)
{
    const CasoPercentuale &c = std::get<CasoPercentuale>(GetParam());
    ProRata(*this, 0);
    AnnoLiquidato::Richiesta r;
    r.periodo = 1;
    ASSERT_EQ(CorsaProseguendo(r).value(0), QStringLiteral("Confermi la chiusura IVA ?"));
    const QString definitiva = Foglio();
    ASSERT_TRUE(definitiva.contains(QStringLiteral("(prorata: 80%)"))) << definitiva.toStdString();

    const QString chiave = QStringLiteral(" WHERE Anno = 2024 AND DitAttivita = '01' AND Periodo = 1");
    QJsonObject figure =
        QJsonDocument::fromJson(
            az->Valore(QStringLiteral("SELECT Figure AS v FROM IvaDichPeriodStampa") + chiave)
                .toString()
                .toUtf8())
            .object();
    ASSERT_TRUE(figure.contains(QStringLiteral("PercDetrAcq")));
    c.figure(figure);
    az->Esegui(QStringLiteral("UPDATE IvaDichPeriodStampa SET Figure = ?") + chiave,
               {Variant(QString::fromUtf8(QJsonDocument(figure).toJson(QJsonDocument::Compact)))});
    CorreggiProRata(*az, "PercDetrAcq", 50);

    r.elab = 2;
    r.rifiutata = c.messaggio != nullptr;
    QFile::remove(az->cartella.filePath(QStringLiteral("chiusura.txt")));
    const QStringList messaggi = CorsaProseguendo(r);
    if (c.messaggio) {
        EXPECT_EQ(messaggi, (QStringList{QStringLiteral("Confermi la chiusura IVA ?"),
                                         QString::fromUtf8(c.messaggio)}));
        EXPECT_FALSE(QFile::exists(az->cartella.filePath(QStringLiteral("chiusura.txt"))));
        return;
    }
    const QString ristampa = Foglio();
    EXPECT_FALSE(ristampa.contains(QStringLiteral("(Ristampa"))) << ristampa.toStdString();
    EXPECT_TRUE(Riga(ristampa, QStringLiteral("ACQUISTI DETRAIBILI (prorata: 50%)"), "176,00"))
        << ristampa.toStdString();
}

const CasoPercentuale CasiPercentuale[] = {
    {"Assente", [](QJsonObject &o) { o.remove(QStringLiteral("PercDetrAcq")); }, nullptr},
    {"Illeggibile",
     [](QJsonObject &o) { o.insert(QStringLiteral("PercDetrAcq"), QStringLiteral("ottanta")); },
     "La liquidazione memorizzata del periodo 1 non si può ristampare: le cifre conservate con la sua stampa "
     "definitiva (IvaDichPeriodStampa.Figure) non si leggono: manca o non è leggibile 'PercDetrAcq'"},
};

INSTANTIATE_TEST_SUITE_P(Casi, PercentualeConservata,
                         testing::Combine(testing::ValuesIn(CasiPercentuale),
                                          testing::Values(MotoreProva::SQLite, MotoreProva::PostgreSQL)),
                         NomeDelCaso());

// A row kept by a build that kept no part of the sheet from the totals (the purchase registers' deduction,
// the margin-scheme block) reprints that part as today's data give it, with all its other figures and no
// note; a part kept that no reading places refuses the reprint, named.
struct CasoParte {
    const char *nome;
    const char *chiave; // the part's key in IvaDichPeriodStampa.Figure
    bool illeggibile;   // the part kept as no reading places it, rather than left out
    std::function<void(AnnoLiquidato &)> prepara;
    // The definitive runs, one after another: the last one's row loses the part and is reprinted.
    std::vector<AnnoLiquidato::Richiesta> definitive;
    std::function<void(AnnoLiquidato &)> cambia;
    const char *etichetta; // the line the reprint prints from today's data
    const char *importo;
};

class ParteNonConservata : public SuMotore<std::tuple<CasoParte, MotoreProva>, AnnoLiquidato>
{
protected:
    void PreparaCaso() override { Prepara(MotoreDelCaso()); }
};

TEST_P(ParteNonConservata, RistampaDiUnaRigaPrecedente)
{
    const CasoParte &c = std::get<CasoParte>(GetParam());
    c.prepara(*this);
    for (const AnnoLiquidato::Richiesta &definitiva : c.definitive)
        ASSERT_EQ(CorsaProseguendo(definitiva).value(0), QStringLiteral("Confermi la chiusura IVA ?"));
    AnnoLiquidato::Richiesta r = c.definitive.back();
    const QString chiave = QStringLiteral(" WHERE Anno = ? AND DitAttivita = '01' AND Periodo = ?");
    const QList<Variant> riga{Variant(r.anno), Variant(r.periodo == 0 ? 98 : r.periodo)};
    QJsonObject figure =
        QJsonDocument::fromJson(
            az->Valore(QStringLiteral("SELECT Figure AS v FROM IvaDichPeriodStampa") + chiave, riga)
                .toString()
                .toUtf8())
            .object();
    ASSERT_TRUE(figure.contains(QLatin1String(c.chiave)));
    if (c.illeggibile)
        figure.insert(QLatin1String(c.chiave), QStringLiteral("illeggibile"));
    else
        figure.remove(QLatin1String(c.chiave));
    az->Esegui(
        QStringLiteral("UPDATE IvaDichPeriodStampa SET Figure = ?") + chiave,
        QList<Variant>{Variant(QString::fromUtf8(QJsonDocument(figure).toJson(QJsonDocument::Compact)))} +
            riga);
    c.cambia(*this);

    r.elab = 2;
    r.rifiutata = c.illeggibile;
    QFile::remove(az->cartella.filePath(QStringLiteral("chiusura.txt")));
    const QStringList messaggi = CorsaProseguendo(r);
    if (c.illeggibile) {
        EXPECT_EQ(
            messaggi,
            (QStringList{QStringLiteral("Confermi la chiusura IVA ?"),
                         QStringLiteral("La liquidazione memorizzata del periodo %1 non si può ristampare: le"
                                        " cifre conservate con la sua stampa definitiva"
                                        " (IvaDichPeriodStampa.Figure) non si leggono: manca o non è"
                                        " leggibile '%2'")
                             .arg(r.periodo)
                             .arg(QLatin1String(c.chiave))}));
        EXPECT_FALSE(QFile::exists(az->cartella.filePath(QStringLiteral("chiusura.txt"))));
        return;
    }
    const QString ristampa = Foglio();
    EXPECT_FALSE(ristampa.contains(QStringLiteral("(Ristampa"))) << ristampa.toStdString();
    EXPECT_TRUE(Riga(ristampa, QString::fromUtf8(c.etichetta), c.importo)) << ristampa.toStdString();
}

void DueRegistri(AnnoLiquidato &t)
{
    ProRataDeiRegistri(t, true);
}

void BeniUsatiTrimestrali(AnnoLiquidato &t)
{
    BeniUsati(t, true);
}

// January settled definitively on the two registers, their percentages corrected to 40 % and 20 %: a
// reprint without the kept deduction prints 220,00 x 40 % = 88,00. The first quarter of 2025 of the
// used-goods dealer settled on 800,00 of opening margin credit, corrected to 500,00: a reprint without the
// kept margin block prints the VAT of a margin of 720,00, 129,84.
const CasoParte CasiParte[] = {
    {"DetrazioneAssente",
     "Detrazione",
     false,
     DueRegistri,
     {Mese(1)},
     CorreggiProRataDeiRegistri,
     "ACQUISTI DETRAIBILI (prorata: 40%)",
     "88,00"},
    {"DetrazioneIlleggibile",
     "Detrazione",
     true,
     DueRegistri,
     {Mese(1)},
     CorreggiProRataDeiRegistri,
     nullptr,
     nullptr},
    {"MargineAssente",
     "Margine",
     false,
     BeniUsatiTrimestrali,
     {Mese(4), Mese(0), Mese(1, 2025)},
     CreditoMargineCorretto,
     "Debito iva da cessione di beni usati",
     "129,84"},
    {"MargineIlleggibile",
     "Margine",
     true,
     BeniUsatiTrimestrali,
     {Mese(4), Mese(0), Mese(1, 2025)},
     CreditoMargineCorretto,
     nullptr,
     nullptr},
};

INSTANTIATE_TEST_SUITE_P(Casi, ParteNonConservata,
                         testing::Combine(testing::ValuesIn(CasiParte),
                                          testing::Values(MotoreProva::SQLite, MotoreProva::PostgreSQL)),
                         NomeDelCaso());

// A trial that stores the row of a period takes away the figures a definitive kept under its key: the year
// closed, January's stored row deleted by another program of the suite, a trial of January stores its own
// row with the same lines, and January's reprint prints that row as one that kept nothing, not with the
// definitive's opening credit of 1.000,00 where the trial printed 1.111,00.
TEST_P(RistampaSingola, UnaProvaToglieLeCifreDellaDefinitiva)
{
    az->Esegui(QStringLiteral("UPDATE IvaRiep SET CreditoInizioAnno = 1000, UltPerElab = 0 WHERE Anno = 2024"
                              " AND DitAttivita = '01'"));
    Registra(QDate(2024, 1, 15), true, "2000", "440");
    Aggiorna("01/01/2024", "31/01/2024");
    AnnoLiquidato::Richiesta r;
    r.periodo = 1;
    ASSERT_EQ(CorsaProseguendo(r).value(0), QStringLiteral("Confermi la chiusura IVA ?"));
    const QString chiave = QStringLiteral(" WHERE Anno = 2024 AND DitAttivita = '01' AND Periodo = 1");
    ASSERT_EQ(az->Valore(QStringLiteral("SELECT COUNT(*) AS v FROM IvaDichPeriodStampa") + chiave).toString(),
              QStringLiteral("1"));

    az->Esegui(QStringLiteral("UPDATE IvaRiep SET CreditoInizioAnno = 1111, UltPerElab = 12 WHERE Anno = 2024"
                              " AND DitAttivita = '01'"));
    az->Esegui(QStringLiteral("DELETE FROM IvaDichPeriod") + chiave);
    r.elab = 0;
    CorsaProseguendo(r);
    ASSERT_EQ(az->Valore(QStringLiteral("SELECT DaTrasmettere AS v FROM IvaDichPeriod") + chiave).toString(),
              QStringLiteral("N"));
    EXPECT_TRUE(Riga(PaginaDelRisultato(), QStringLiteral("Credito iva compensabile all'inizio del periodo:"),
                     "1.111,00"))
        << Foglio().toStdString();
    EXPECT_EQ(az->Valore(QStringLiteral("SELECT COUNT(*) AS v FROM IvaDichPeriodStampa") + chiave).toString(),
              QStringLiteral("0"));

    r.elab = 2;
    CorsaProseguendo(r);
    const QString ristampa = Foglio();
    EXPECT_TRUE(ristampa.contains(
        QStringLiteral("(Ristampa di una liquidazione memorizzata senza le cifre della sua stampa:")))
        << ristampa.toStdString();
    EXPECT_FALSE(
        Riga(ristampa, QStringLiteral("Credito iva compensabile all'inizio del periodo:"), "1.000,00"))
        << ristampa.toStdString();
}

// A reprint numbered on the register's next pages says that its sheets are not to be kept, also while the
// register's counter of the year is still 0: January 2025 settled definitively without page numbers leaves
// it there, and January's reprint, numbered, prints page 1/2025, which the next definitive prints again.
TEST_P(RistampaSingola, NumerataConIlContatoreAZero)
{
    Registra(QDate(2025, 1, 15), true, "2000", "440");
    Aggiorna("01/01/2025", "31/01/2025");
    AnnoLiquidato::Richiesta r;
    r.anno = 2025;
    r.periodo = 1;
    r.finestra = [](frmChiuIva *f) {
        auto *numera = f->findChild<QCheckBox *>(QStringLiteral("CheStaNumPag"));
        if (numera->isChecked())
            numera->click();
    };
    ASSERT_EQ(CorsaProseguendo(r).value(0), QStringLiteral("Confermi la chiusura IVA ?"));
    ASSERT_EQ(az->Valore(QStringLiteral("SELECT UltPagRegistro AS v FROM LibriIva WHERE Anno = 2025"
                                        " AND TipoReg = 'V'"))
                  .toString()
                  .toInt(),
              0);
    az->Esegui(QStringLiteral("DELETE FROM LibriIva WHERE Anno = 2025"));

    r.elab = 2;
    r.finestra = [](frmChiuIva *f) {
        auto *numera = f->findChild<QCheckBox *>(QStringLiteral("CheStaNumPag"));
        if (!numera->isChecked())
            numera->click();
        EXPECT_EQ(f->Txt(80)->text(), QStringLiteral("1"));
    };
    const QStringList messaggi = CorsaProseguendo(r);
    EXPECT_EQ(
        messaggi.value(messaggi.size() - 1),
        QStringLiteral("Questa ristampa della chiusura IVA non registra le sue pagine, che portano i numeri"
                       " delle prossime pagine del registro \"V\": non va conservata tra le pagine del"
                       " registro."))
        << messaggi.join(u'|').toStdString();
    EXPECT_TRUE(Foglio().contains(QStringLiteral("1/2025")));
}

// An annual closing that only a trial stored is no closing to reprint, as a period no definitive run
// closed: refused, named, for the ordinary annual (row 98) and the "Art. 74 Ter" one (row 13). Before, the
// reprint printed the trial's figures with no word.
struct CasoAnnualeDiProva {
    const char *nome;
    bool art74Ter;
    const char *messaggio;
};

class AnnualeDiProva : public SuMotore<std::tuple<CasoAnnualeDiProva, MotoreProva>, AnnoLiquidato>
{
protected:
    void PreparaCaso() override { Prepara(MotoreDelCaso()); }
};

TEST_P(AnnualeDiProva, RistampaRifiutata)
{
    const CasoAnnualeDiProva &c = std::get<CasoAnnualeDiProva>(GetParam());
    Registra(QDate(2024, 11, 20), true, "25000", "2500", "10");
    az->Esegui(QStringLiteral("UPDATE IvaRiep SET UltPerElab = 0 WHERE Anno = 2024 AND DitAttivita = '01'"));
    Aggiorna("01/11/2024", "31/12/2024");
    az->Esegui(QStringLiteral("UPDATE IvaRiep SET UltPerElab = 12, Art74UltPerElab = 12, Art74Ter = ?"
                              " WHERE Anno = 2024 AND DitAttivita = '01'"),
               {Variant(QString::fromLatin1(c.art74Ter ? "S" : "N"))});
    AnnoLiquidato::Richiesta r;
    r.elab = 0;
    r.tipo74 = c.art74Ter ? 1 : -1;
    CorsaProseguendo(r);
    const int periodo = c.art74Ter ? 13 : 98;
    ASSERT_EQ(az->Valore(QStringLiteral("SELECT DaTrasmettere AS v FROM IvaDichPeriod WHERE Anno = 2024"
                                        " AND DitAttivita = '01' AND Periodo = ?"),
                         {Variant(periodo)})
                  .toString(),
              QStringLiteral("N"));
    QFile::remove(az->cartella.filePath(QStringLiteral("chiusura.txt")));

    r.elab = 2;
    r.rifiutata = !c.art74Ter;
    const QStringList messaggi = CorsaProseguendo(r);
    EXPECT_EQ(messaggi,
              (QStringList{QStringLiteral("Confermi la chiusura IVA ?"), QString::fromUtf8(c.messaggio)}));
    EXPECT_FALSE(QFile::exists(az->cartella.filePath(QStringLiteral("chiusura.txt"))));
}

const CasoAnnualeDiProva CasiAnnualeDiProva[] = {
    {"Ordinaria", false,
     "La chiusura annuale del 2024 non è ancora stata elaborata in Stampa effettiva (esecuzione): "
     "impossibile "
     "fare la RISTAMPA"},
    {"Art74Ter", true,
     "La chiusura annuale \"Art. 74 Ter\" del 2024 non è ancora stata elaborata in Stampa effettiva "
     "(esecuzione): impossibile fare la RISTAMPA"},
};

INSTANTIATE_TEST_SUITE_P(Casi, AnnualeDiProva,
                         testing::Combine(testing::ValuesIn(CasiAnnualeDiProva),
                                          testing::Values(MotoreProva::SQLite, MotoreProva::PostgreSQL)),
                         NomeDelCaso());

INSTANTIATE_TEST_SUITE_P(Backend, RistampaSingola,
                         testing::Values(MotoreProva::SQLite, MotoreProva::PostgreSQL), NomeDelMotore());

} // namespace
