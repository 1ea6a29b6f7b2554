// Receipts to spread by ventilation in periods before the year's first purchase for resale, through
// the settlement window over the demo company, on SQLite and on PostgreSQL: a shop selling in January
// and February from last year's stock spreads those months' receipts by last year's purchases for
// resale, as the VAT update of that year left them, and its sheet says so; March has purchases of its
// own and goes back to the rule; the annual closing spreads the year's receipts by the year's
// purchases, or by last year's when the year has none; with neither year's purchases the run stops
// naming both years. A rate whose supplier's credit notes bring its purchases below zero takes no share.
#include "EsecuzioneProva.h"
#include "SuDueMotori.h"
#include "UtilComuni.h"
#include "frmChiuIvaAltDat.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRadioButton>
#include <functional>

using namespace FinestraChiuIvaProva;
using namespace EsecuzioneProva;

namespace
{

class VentilazioneAnnoPrima : public SuMotore<AziendaChiuIva::Motore, ::testing::Test>
{
protected:
    void PreparaCaso() override
    {
        m_az = std::make_unique<AziendaChiuIva>(MotoreDelCaso());
        SenzaIvaPerCassa(az());
    }
    void TearDown() override
    {
        delete f;
        if (m_az) {
            // Nothing of a run may outlive its window.
            EXPECT_TRUE(BlocchiLiberi(az()));
            EXPECT_EQ(RigheGemelle(az()), 0);
        }
    }
    AziendaChiuIva &az() { return *m_az; }

    // The demo's purchases registered before the date bought for the shop's own use, not for
    // resale: their lines feed no ventilation base (in January the demo's only ones, 5.095,66 at 22 %).
    void NessunAcquistoPerLaRivenditaPrimaDel(const QDate &data)
    {
        az().Esegui(QStringLiteral("UPDATE MovPnIva SET ImpVentilazione = 0 WHERE Anno = 2024 AND NumReg IN"
                                   " (SELECT NumReg FROM MovPnTes WHERE Anno = 2024 AND DataReg < ?)"),
                    {Variant(data)});
    }
    // One line of goods bought for resale: its code, taxable and VAT; its ventilation base is the two.
    struct RigaRivendita {
        const char *iva, *imponibile, *imposta;
    };
    // A registration of 2024 in the purchases book "A" of goods for resale: a supplier's invoice (FA) or
    // credit note (NCA, its amounts below zero as the VAT update takes them back).
    void Rivendita(const QDate &data, const char *causale, std::initializer_list<RigaRivendita> righe)
    {
        const qint32 numero = UtilComuni::ALong(
            az().Valore(QStringLiteral("SELECT MAX(NumReg) + 1 AS v FROM MovPnTes WHERE Anno = 2024")));
        az().Esegui(
            QStringLiteral("INSERT INTO MovPnTes (Anno, NumReg, DataReg, Causale, PreDoc, NumDoc, DataDoc,"
                           " PreProt, NumProt, DataProt, IvaPerCassa) VALUES (2024, ?, ?, ?, '', ?, ?,"
                           " 'A', ?, ?, 'N')"),
            {Variant(numero), Variant(data), Variant(QString::fromLatin1(causale)),
             Variant(QString::number(numero)), Variant(data), Variant(9000 + ++m_protocolli), Variant(data)});
        int riga = 0;
        for (const RigaRivendita &r : righe) {
            const Valuta imponibile = E(r.imponibile), imposta = E(r.imposta);
            az().Esegui(
                QStringLiteral("INSERT INTO MovPnIva (Anno, NumReg, RigaIva, Iva, Imponibile, Imposta,"
                               " ImpVentilazione) VALUES (2024, ?, ?, ?, ?, ?, ?)"),
                {Variant(numero), Variant(++riga), Variant(QString::fromLatin1(r.iva)), Variant(imponibile),
                 Variant(imposta), Variant(imponibile + imposta)});
        }
    }
    // The shop's first purchase for resale of the year, 12 March: 1.500,00 + 330,00 at 22 % and
    // 800,00 + 80,00 at 10 %, its ventilation base 1.830,00 and 880,00.
    void AcquistoDiMarzo()
    {
        Rivendita(QDate(2024, 3, 12), "FA", {{"22", "1500", "330"}, {"10", "800", "80"}});
    }
    // What the VAT update of 2023 left of the shop's purchases for resale: 18.000,00 in May and
    // 13.000,00 in November at 22 %, 12.500,00 in July at 10 %, 5.500,00 in September at 4 %, by
    // rate 31.000,00, 12.500,00 and 5.500,00 of 49.000,00; and 100.000,00 of the travel activity
    // "02", which spreads no receipts of "01".
    void AcquistiDel2023()
    {
        az().Esegui(QStringLiteral("INSERT INTO LibriIva (Anno, TipoReg, Pref, Attivita, Intestazione) VALUES"
                                   " (2023, 'A', 'A', '01', 'Registro acquisti'),"
                                   " (2023, 'A', 'A2', '02', 'Registro acquisti servizi')"));
        const struct {
            const char *pref, *iva;
            int periodo;
            const char *base;
        } righe[] = {{"A", "22", 5, "18000"},
                     {"A", "22", 11, "13000"},
                     {"A", "10", 7, "12500"},
                     {"A", "4", 9, "5500"},
                     {"A2", "22", 6, "100000"}};
        for (const auto &r : righe)
            az().Esegui(QStringLiteral("INSERT INTO IvaProg (Anno, Iva, TipoReg, Pref, Periodo, Imponibile,"
                                       " Imposta, BaseVentilaz) VALUES (2023, ?, 'A', ?, ?, 0, 0, ?)"),
                        {Variant(QString::fromLatin1(r.iva)), Variant(QString::fromLatin1(r.pref)),
                         Variant(r.periodo), Variant(E(r.base))});
    }
    // 2023's books, and the purchases of its year that are not for resale, and the travel activity's.
    void AcquistiNonPerLaRivenditaDel2023()
    {
        az().Esegui(QStringLiteral("INSERT INTO LibriIva (Anno, TipoReg, Pref, Attivita, Intestazione) VALUES"
                                   " (2023, 'A', 'A', '01', 'Registro acquisti'),"
                                   " (2023, 'A', 'A2', '02', 'Registro acquisti servizi')"));
        az().Esegui(QStringLiteral("INSERT INTO IvaProg (Anno, Iva, TipoReg, Pref, Periodo, Imponibile,"
                                   " Imposta, BaseVentilaz) VALUES (2023, '22', 'A', 'A', 5, 1000, 220, 0),"
                                   " (2023, '22', 'A', 'A2', 6, 0, 0, 100000)"));
    }
    // January's trial and definitive run and the annual closing stop naming both years, and nothing is
    // stored.
    void SiFermaSenzaBase()
    {
        const QString firma = Firma(az());
        const QString fermata = QStringLiteral(
            "Errore durante il calcolo dei corrispettivi: corrispettivi da ventilare di %1 senza acquisti di"
            " beni destinati alla rivendita né nel 2024%2 né nel 2023: si potranno ventilare quando saranno"
            " nel programma acquisti di beni destinati alla rivendita dell'uno o dell'altro anno");
        for (const int elab : {0, 1}) {
            SCOPED_TRACE(elab);
            const QStringList testi = Corsa(1, elab, 2);
            EXPECT_EQ(testi.value(testi.size() - 1),
                      fermata.arg(QStringLiteral("765,16"), QStringLiteral(" fino al periodo")));
            EXPECT_TRUE(f->ogChiuIvaAltDat.isNull());
            EXPECT_EQ(Firma(az()), firma);
        }
        const QStringList testi = Corsa(0, 0, 2);
        EXPECT_EQ(testi.value(testi.size() - 1), fermata.arg(QStringLiteral("20.252,69"), QString()));
        EXPECT_EQ(Firma(az()), firma);
    }
    void Aggiorna(const char *fino)
    {
        ASSERT_EQ(AggiornaIvaReale(az(), QStringLiteral("01/01/2024"), QString::fromLatin1(fino)), QString());
    }

    QRadioButton *Opt(const QString &gruppo, int indice)
    {
        return f->findChild<QRadioButton *>(QStringLiteral("%1(%2)").arg(gruppo).arg(indice));
    }
    // A run from a window opened anew: the period (0 the year), the kind of run (0 trial, 1 definitive,
    // 2 reprint), its messages (messaggi of them) answered "Ok", the other data confirmed. The texts
    // it showed.
    QStringList Corsa(int periodo, int elab, int messaggi = 1)
    {
        delete f;
        f = ApriFinestra(az(), pilota);
        if (periodo == 0)
            Opt(QStringLiteral("OptTipoChiusura"), 1)->click();
        else
            Digita(f, f->Txt(30), QString::number(periodo));
        Opt(QStringLiteral("OptTipoElab"), elab)->click();
        const qsizetype prima = pilota.Testi().size();
        for (int i = 0; i < messaggi; ++i)
            pilota.Premi(QStringLiteral("Ok"));
        Premi(f, QStringLiteral("ComStampa"));
        EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0 && !f->InElaborazione(); }))
            << pilota.Testi().join(u'|').toStdString();
        QPointer<frmChiuIvaAltDat> a = f->ogChiuIvaAltDat;
        if (a) {
            // A reprint says at its end that its pages are not to be kept.
            if (elab == 2)
                pilota.Premi(QStringLiteral("Ok"));
            Premi(a, QStringLiteral("ComConfermi"));
            EXPECT_TRUE(Attendi([&] { return a.isNull() && f->oiInDett == -1; }))
                << pilota.Testi().join(u'|').toStdString();
        }
        return pilota.Testi().mid(prima);
    }
    // The ventilation block of the sheet last printed, from its receipts to its ventilated total, each
    // line's blanks collapsed; empty when the sheet ventilates nothing.
    QStringList Ventilazione()
    {
        QFile file(az().cartella.filePath(QStringLiteral("chiusura.txt")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList blocco;
        for (const QString &riga : QString::fromLatin1(file.readAll()).split(u'\n')) {
            const QString r = riga.simplified();
            if (blocco.isEmpty() && !r.startsWith(QStringLiteral("Totale incassi da ventilare")))
                continue;
            blocco << r;
            if (r.startsWith(QStringLiteral("CORRISPETTIVI VENTILATI")))
                break;
        }
        return blocco;
    }
    // The trial, the definitive run and the reprint of the period (0 the year): each asks to confirm and
    // prints the ventilation block given.
    void ProvaDefinitivaERistampa(int periodo, const QStringList &ventilazione)
    {
        for (const int elab : {0, 1, 2}) {
            SCOPED_TRACE(elab);
            EXPECT_EQ(Corsa(periodo, elab).value(0), QStringLiteral("Confermi la chiusura IVA ?"));
            EXPECT_EQ(Ventilazione(), ventilazione);
        }
    }
    // "Ricalcolo Op.Att/Pass" of the stored periods up to the one given, their operations lines wiped
    // first; the texts it showed.
    QStringList RicalcoloFinoA(int periodo)
    {
        az().Esegui(
            QStringLiteral("UPDATE IvaDichPeriod SET OpAttive = 0 WHERE Anno = 2024 AND DitAttivita = '01'"));
        delete f;
        f = ApriFinestra(az(), pilota);
        Opt(QStringLiteral("OptTipoChiusura"), 2)->click();
        Digita(f, f->Txt(28), QString::number(periodo));
        const qsizetype prima = pilota.Testi().size();
        Premi(f, QStringLiteral("ComStampa"));
        EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0 && !f->InElaborazione(); }));
        return pilota.Testi().mid(prima);
    }
    // A column of the stored row of January to March (98 the year's) of "01".
    Valuta Memorizzato(int periodo, const char *colonna)
    {
        return UtilComuni::AValuta(
            az().Valore(QStringLiteral("SELECT %1 AS v FROM IvaDichPeriod WHERE Anno = 2024"
                                       " AND DitAttivita = '01' AND Periodo = ?")
                            .arg(QLatin1String(colonna)),
                        {Variant(periodo)}));
    }

    std::unique_ptr<AziendaChiuIva> m_az;
    int m_protocolli = 0;
    PilotaModali pilota;
    QPointer<frmChiuIva> f;
};

const QString RigaAnnoPrima = QStringLiteral(
    "Corrispettivi ventilati sugli acquisti per la rivendita dell'anno 2023: l'anno 2024 non ne ha"
    " fino al periodo");
const QStringList Base2023 = {QStringLiteral("Base ventilazione Iva Base vent. %"),
                              QStringLiteral("4 5.500,00 11,22450"), QStringLiteral("10 12.500,00 25,51020"),
                              QStringLiteral("22 31.000,00 63,26530"),
                              QStringLiteral("Totale Base ventilazione 49.000,00")};
const QString TitoloVentilati = QStringLiteral("Incassi Ventilati Iva Imponibile Imposta Totale");

// January's receipts to spread, 765,16, by 2023's base (DM 24/02/1973 art. 1): 765,16 x 5.500 / 49.000
// = 85,885... 85,89 at 4 %, 765,16 x 12.500 / 49.000 = 195,193... 195,19 at 10 %, and the rest,
// 484,08, at 22 %; each share's taxable by the scorporo (art. 27 DPR 633/1972), to the cent: 85,89 x
// 100 / 104 = 82,586... 82,59 and 3,30 of VAT, 195,19 x 100 / 110 = 177,445... 177,45 and 17,74,
// 484,08 x 100 / 122 = 396,786... 396,79 and 87,29: 108,33 of VAT. January's VAT due: the sales'
// 600,02 and the margin's 429,00 (worked by hand in the settlement run's tests) and 108,33, 1.137,35.
const QStringList Gennaio =
    QStringList{QStringLiteral("Totale incassi da ventilare 765,16"), RigaAnnoPrima} + Base2023 +
    QStringList{TitoloVentilati, QStringLiteral("4 82,59 3,30 85,89"),
                QStringLiteral("10 177,45 17,74 195,19"), QStringLiteral("22 396,79 87,29 484,08"),
                QStringLiteral("CORRISPETTIVI VENTILATI 656,83 108,33 765,16")};

// February's, 1.517,16: 1.517,16 x 5.500 / 49.000 = 170,293... 170,29 at 4 %, 163,74 + 6,55 (170,29 x
// 100 / 104 = 163,740...); 1.517,16 x 12.500 / 49.000 = 387,030... 387,03 at 10 %, 351,85 + 35,18
// (387,03 x 100 / 110 = 351,845...); the rest, 959,84, at 22 %, 786,75 + 173,09 (959,84 x 100 / 122 =
// 786,754...). February has no other VAT due in "01" (its one margin entry is a purchase): 214,82.
const QStringList Febbraio =
    QStringList{QStringLiteral("Totale incassi da ventilare 1.517,16"), RigaAnnoPrima} + Base2023 +
    QStringList{TitoloVentilati, QStringLiteral("4 163,74 6,55 170,29"),
                QStringLiteral("10 351,85 35,18 387,03"), QStringLiteral("22 786,75 173,09 959,84"),
                QStringLiteral("CORRISPETTIVI VENTILATI 1.302,34 214,82 1.517,16")};

// March's, 1.355,67 + 1.843,98 = 3.199,65, by the year's own base from January to March, March's
// purchase: 3.199,65 x 880 / 2.710 = 1.039,000... 1.039,00 at 10 %, 944,55 + 94,45 (1.039,00 x 100 /
// 110 = 944,545...); the rest, 2.160,65, at 22 %, 1.771,02 + 389,63 (2.160,65 x 100 / 122 =
// 1.771,024...). March's VAT due: the receipts at 22 %, 110,70, and 484,08, 594,78.
const QStringList Marzo = {QStringLiteral("Totale incassi da ventilare 3.199,65"),
                           QStringLiteral("Base ventilazione Iva Base vent. %"),
                           QStringLiteral("10 880,00 32,47230"),
                           QStringLiteral("22 1.830,00 67,52770"),
                           QStringLiteral("Totale Base ventilazione 2.710,00"),
                           TitoloVentilati,
                           QStringLiteral("10 944,55 94,45 1.039,00"),
                           QStringLiteral("22 1.771,02 389,63 2.160,65"),
                           QStringLiteral("CORRISPETTIVI VENTILATI 2.715,57 484,08 3.199,65")};

// The trial, the definitive run and the reprint of January and February spread their receipts by
// 2023's purchases and say so; March by its own. Before, January's trial and definitive run stopped
// ("corrispettivi da ventilare di 765,16 con acquisti di beni destinati alla rivendita che sommano a
// zero") and every later month was refused as out of sequence.
TEST_P(VentilazioneAnnoPrima, GennaioEFebbraioSugliAcquistiDel2023MarzoSuiSuoi)
{
    NessunAcquistoPerLaRivenditaPrimaDel(QDate(2024, 3, 1));
    AcquistoDiMarzo();
    AcquistiDel2023();
    Aggiorna("31/03/2024");

    const QStringList conferma{QStringLiteral("Confermi la chiusura IVA ?")};
    EXPECT_EQ(Corsa(1, 0), conferma);
    EXPECT_EQ(Ventilazione(), Gennaio);
    const struct {
        int periodo;
        const QStringList &ventilazione;
        const char *ivaDovuta;
    } mesi[] = {{1, Gennaio, "1137.35"}, {2, Febbraio, "214.82"}, {3, Marzo, "594.78"}};
    for (const auto &m : mesi) {
        SCOPED_TRACE(m.periodo);
        EXPECT_EQ(Corsa(m.periodo, 1), conferma);
        EXPECT_EQ(Ventilazione(), m.ventilazione);
        EXPECT_EQ(Memorizzato(m.periodo, "IvaDebPeriodo"), E(m.ivaDovuta));
    }
    // The reprints print what the definitive runs printed.
    for (const auto &m : mesi) {
        SCOPED_TRACE(m.periodo);
        Corsa(m.periodo, 2);
        EXPECT_EQ(Ventilazione(), m.ventilazione);
    }
}

// A late purchase for resale of 2023, 9.090,91 + 909,09 at 10 % in December, as the VAT update of that
// year's still-open period leaves it: 2023's base becomes 5.500,00, 22.500,00 and 31.000,00, of 59.000,00.
// January, settled before on the base it had, reprints the table its definitive printed, with the 108,33
// it stored. Spread anew, 765,16 would give 765,16 x 5.500 / 59.000 = 71,328... 71,33 at 4 % (68,59 +
// 2,74), 765,16 x 22.500 / 59.000 = 291,798... 291,80 at 10 % (265,27 + 26,53) and the rest, 402,03, at
// 22 % (329,53 + 72,50): 101,77 of VAT, which a row kept by the last build, which kept no ventilation,
// still prints; a kept ventilation that does not read refuses the reprint, named.
TEST_P(VentilazioneAnnoPrima, RistampaConLaBaseDellaDefinitiva)
{
    NessunAcquistoPerLaRivenditaPrimaDel(QDate(2024, 3, 1));
    AcquistiDel2023();
    Aggiorna("31/01/2024");
    ASSERT_EQ(Corsa(1, 1), QStringList{QStringLiteral("Confermi la chiusura IVA ?")});
    ASSERT_EQ(Ventilazione(), Gennaio);
    az().Esegui(QStringLiteral("INSERT INTO IvaProg (Anno, Iva, TipoReg, Pref, Periodo, Imponibile, Imposta,"
                               " BaseVentilaz) VALUES (2023, '10', 'A', 'A', 12, 9090.91, 909.09, 10000)"));

    Corsa(1, 2);
    EXPECT_EQ(Ventilazione(), Gennaio);
    EXPECT_EQ(Memorizzato(1, "IvaDebPeriodo"), E("1137.35"));

    const QString chiave = QStringLiteral(" WHERE Anno = 2024 AND DitAttivita = '01' AND Periodo = 1");
    const QJsonObject conservate =
        QJsonDocument::fromJson(
            az().Valore(QStringLiteral("SELECT Figure AS v FROM IvaDichPeriodStampa") + chiave)
                .toString()
                .toUtf8())
            .object();
    ASSERT_TRUE(conservate.contains(QStringLiteral("Ventilazione")));
    const auto conserva = [&](const std::function<void(QJsonObject &)> &cambia) {
        QJsonObject figure = conservate;
        cambia(figure);
        az().Esegui(QStringLiteral("UPDATE IvaDichPeriodStampa SET Figure = ?") + chiave,
                    {Variant(QString::fromUtf8(QJsonDocument(figure).toJson(QJsonDocument::Compact)))});
    };

    conserva([](QJsonObject &o) { o.remove(QStringLiteral("Ventilazione")); });
    Corsa(1, 2);
    EXPECT_EQ(Ventilazione(),
              (QStringList{QStringLiteral("Totale incassi da ventilare 765,16"), RigaAnnoPrima,
                           QStringLiteral("Base ventilazione Iva Base vent. %"),
                           QStringLiteral("4 5.500,00 9,32200"), QStringLiteral("10 22.500,00 38,13560"),
                           QStringLiteral("22 31.000,00 52,54240"),
                           QStringLiteral("Totale Base ventilazione 59.000,00"), TitoloVentilati,
                           QStringLiteral("4 68,59 2,74 71,33"), QStringLiteral("10 265,27 26,53 291,80"),
                           QStringLiteral("22 329,53 72,50 402,03"),
                           QStringLiteral("CORRISPETTIVI VENTILATI 663,39 101,77 765,16")}));

    conserva([](QJsonObject &o) { o.insert(QStringLiteral("Ventilazione"), QStringLiteral("765,16")); });
    const QStringList testi = Corsa(1, 2, 2);
    EXPECT_EQ(
        testi.value(testi.size() - 1),
        QStringLiteral("La liquidazione memorizzata del periodo 1 non si può ristampare: le cifre conservate"
                       " con la sua stampa definitiva (IvaDichPeriodStampa.Figure) non si leggono: manca o"
                       " non è leggibile 'Ventilazione'"));
}

// "Ricalcolo Op.Att/Pass" rebuilds January and February on the twins: their operations lines count the
// receipts' taxable spread by 2023's purchases, as their definitive runs stored it (January's 656,83
// among them). Before, it stopped at January.
TEST_P(VentilazioneAnnoPrima, RicalcoloDelleOperazioni)
{
    NessunAcquistoPerLaRivenditaPrimaDel(QDate(2024, 3, 1));
    AcquistoDiMarzo();
    AcquistiDel2023();
    Aggiorna("31/03/2024");
    for (int periodo = 1; periodo <= 2; ++periodo)
        ASSERT_EQ(Corsa(periodo, 1), QStringList{QStringLiteral("Confermi la chiusura IVA ?")});
    const Valuta gennaio = Memorizzato(1, "OpAttive"), febbraio = Memorizzato(2, "OpAttive");
    EXPECT_EQ(RicalcoloFinoA(2), QStringList());
    // January's sales 1.223,89 + 3.307,64, its margin's taxable 1.950,00 and its receipts' 656,83;
    // February's receipts' 1.302,34 alone.
    EXPECT_EQ(gennaio, E("7138.36"));
    EXPECT_EQ(febbraio, E("1302.34"));
    EXPECT_EQ(Memorizzato(1, "OpAttive"), gennaio);
    EXPECT_EQ(Memorizzato(2, "OpAttive"), febbraio);
}

// The annual closing spreads the year's receipts, 20.252,69, by the year's purchases for resale, as it
// did: by hand from the entries, at 22 % March's 1.830,00 and the demo's 2.896,19 + 3.225,51 + 2.407,24
// + 364,85 + 2.918,67 + 3.016,24 + 699,98 + 1.939,36 = 19.298,04, at 10 % 880,00 + 2.445,28 = 3.325,28,
// at 4 % 1.649,92, of 24.273,24: 20.252,69 x 1.649,92 / 24.273,24 = 1.376,630... 1.376,63 at 4 %, 1.323,68
// + 52,95; 20.252,69 x 3.325,28 / 24.273,24 = 2.774,491... 2.774,49 at 10 %, 2.522,26 + 252,23; the rest,
// 16.101,57, at 22 %, 13.198,01 + 2.903,56 (scorporo, art. 27 DPR 633/1972). No word of 2023.
TEST_P(VentilazioneAnnoPrima, AnnualeSugliAcquistiDellAnno)
{
    NessunAcquistoPerLaRivenditaPrimaDel(QDate(2024, 3, 1));
    AcquistoDiMarzo();
    AcquistiDel2023();
    Aggiorna("31/12/2024");
    EXPECT_EQ(Corsa(0, 0), QStringList{QStringLiteral("Confermi la chiusura IVA ?")});
    EXPECT_EQ(Ventilazione(),
              (QStringList{
                  QStringLiteral("Totale incassi da ventilare 20.252,69"),
                  QStringLiteral("Base ventilazione Iva Base vent. %"), QStringLiteral("4 1.649,92 6,79730"),
                  QStringLiteral("10 3.325,28 13,69940"), QStringLiteral("22 19.298,04 79,50330"),
                  QStringLiteral("Totale Base ventilazione 24.273,24"), TitoloVentilati,
                  QStringLiteral("4 1.323,68 52,95 1.376,63"), QStringLiteral("10 2.522,26 252,23 2.774,49"),
                  QStringLiteral("22 13.198,01 2.903,56 16.101,57"),
                  QStringLiteral("CORRISPETTIVI VENTILATI 17.043,95 3.208,74 20.252,69")}));
}

// A year with no purchase for resale at all: the annual closing spreads its receipts by 2023's, and says
// so. 20.252,69 x 5.500 / 49.000 = 2.273,260... 2.273,26 at 4 %, 2.185,83 + 87,43; 20.252,69 x 12.500 /
// 49.000 = 5.166,502... 5.166,50 at 10 %, 4.696,82 + 469,68; the rest, 12.812,93, at 22 %, 10.502,40 +
// 2.310,53. Before, it stopped.
TEST_P(VentilazioneAnnoPrima, AnnualeSenzaAcquistiDellAnno)
{
    NessunAcquistoPerLaRivenditaPrimaDel(QDate(2025, 1, 1));
    AcquistiDel2023();
    Aggiorna("31/12/2024");
    EXPECT_EQ(Corsa(0, 0), QStringList{QStringLiteral("Confermi la chiusura IVA ?")});
    const QStringList ventilati{TitoloVentilati, QStringLiteral("4 2.185,83 87,43 2.273,26"),
                                QStringLiteral("10 4.696,82 469,68 5.166,50"),
                                QStringLiteral("22 10.502,40 2.310,53 12.812,93"),
                                QStringLiteral("CORRISPETTIVI VENTILATI 17.385,05 2.867,64 20.252,69")};
    const QStringList ventilazione =
        QStringList{QStringLiteral("Totale incassi da ventilare 20.252,69"),
                    QStringLiteral("Corrispettivi ventilati sugli acquisti per la rivendita dell'anno 2023:"
                                   " l'anno 2024 non ne ha")} +
        Base2023 + ventilati;
    EXPECT_EQ(Ventilazione(), ventilazione);
}

// A supplier's credit note for goods for resale whose rate's purchases of the year up to the period add up
// below zero: that rate takes no share, the receipts are spread over the rates above zero, and the sheet
// names the rate left out under the base's table. In January, 1.000,00 + 100,00 bought at 10 % and a
// credit note of -500,00 - 110,00 at 22 %: the base at 10 % is 1.100,00 and at 22 % -610,00, so all of
// January's 765,16 goes to 10 %, 765,16 x 100 / 110 = 695,60 of taxable and 69,56 of VAT (scorporo, art. 27
// DPR 633/1972), between the 29,43 that 4 % and the 137,98 that 22 % would give. January's VAT due:
// 600,02 + 429,00 (the sales and the margin) + 69,56 = 1.098,58. February's 1.517,16 on the same base:
// 1.517,16 x 100 / 110 = 1.379,236... 1.379,24 and 137,92, its VAT due. Before, the base was spread as it
// stood, "10 1.100,00 224,48980" and "22 -610,00 -124,48980": 1.717,71 at 10 % and -952,55 at 22 %, -15,62
// of VAT on the receipts.
const QString Esclusa22 =
    QStringLiteral("Aliquota 22 esclusa dalla ventilazione: acquisti per la rivendita sotto zero (-610,00)");
const QStringList BaseDelMese = {QStringLiteral("Base ventilazione Iva Base vent. %"),
                                 QStringLiteral("10 1.100,00 100,00000"),
                                 QStringLiteral("Totale Base ventilazione 1.100,00"), Esclusa22};

TEST_P(VentilazioneAnnoPrima, NotaDiCreditoNelMeseNonTogliePartiDegliIncassi)
{
    NessunAcquistoPerLaRivenditaPrimaDel(QDate(2025, 1, 1));
    Rivendita(QDate(2024, 1, 10), "FA", {{"10", "1000", "100"}});
    Rivendita(QDate(2024, 1, 25), "NCA", {{"22", "-500", "-110"}});
    Aggiorna("29/02/2024");

    const QStringList gennaio = QStringList{QStringLiteral("Totale incassi da ventilare 765,16")} +
                                BaseDelMese +
                                QStringList{TitoloVentilati, QStringLiteral("10 695,60 69,56 765,16"),
                                            QStringLiteral("CORRISPETTIVI VENTILATI 695,60 69,56 765,16")};
    const QStringList febbraio =
        QStringList{QStringLiteral("Totale incassi da ventilare 1.517,16")} + BaseDelMese +
        QStringList{TitoloVentilati, QStringLiteral("10 1.379,24 137,92 1.517,16"),
                    QStringLiteral("CORRISPETTIVI VENTILATI 1.379,24 137,92 1.517,16")};
    const QStringList conferma{QStringLiteral("Confermi la chiusura IVA ?")};
    EXPECT_EQ(Corsa(1, 0), conferma);
    EXPECT_EQ(Ventilazione(), gennaio);
    const struct {
        int periodo;
        const QStringList &ventilazione;
        const char *ivaDovuta;
    } mesi[] = {{1, gennaio, "1098.58"}, {2, febbraio, "137.92"}};
    for (const auto &m : mesi) {
        SCOPED_TRACE(m.periodo);
        EXPECT_EQ(Corsa(m.periodo, 1), conferma);
        EXPECT_EQ(Ventilazione(), m.ventilazione);
        EXPECT_EQ(Memorizzato(m.periodo, "IvaDebPeriodo"), E(m.ivaDovuta));
        Corsa(m.periodo, 2);
        EXPECT_EQ(Ventilazione(), m.ventilazione);
    }
    // The recalculation counts the same taxable among the operations: January's sales 1.223,89 +
    // 3.307,64, its margin's taxable 1.950,00 and its receipts' 695,60; February's receipts' alone.
    EXPECT_EQ(RicalcoloFinoA(2), QStringList());
    EXPECT_EQ(Memorizzato(1, "OpAttive"), E("7177.13"));
    EXPECT_EQ(Memorizzato(2, "OpAttive"), E("1379.24"));
}

// Over the year: 500,00 + 20,00 at 4 % and 1.000,00 + 100,00 at 10 % bought in January, the credit note of
// -500,00 - 110,00 at 22 % in February, the year's only purchase at that rate. The annual closing spreads
// the year's 20.252,69 over 4 % and 10 %, of 1.620,00: 20.252,69 x 520 / 1.620 = 6.500,863... 6.500,86 at
// 4 % (incidence 100 x 520 / 1.620 = 32,0988), 6.500,86 x 100 / 104 = 6.250,826... 6.250,83 and 250,03;
// the rest, 13.751,83, at 10 %, the last rate above zero (67,9012), 13.751,83 x 100 / 110 = 12.501,663...
// 12.501,66 and 1.250,17: 1.500,20 of VAT, between 778,95 (all at 4 %) and 3.652,13 (all at 22 %). The
// trial, the definitive run and the reprint alike. Before, the 22 % took a share below zero and the year's
// receipts carried less VAT than at the lowest rate.
TEST_P(VentilazioneAnnoPrima, NotaDiCreditoNellAnnoNonTogliePartiDegliIncassi)
{
    NessunAcquistoPerLaRivenditaPrimaDel(QDate(2025, 1, 1));
    Rivendita(QDate(2024, 1, 10), "FA", {{"4", "500", "20"}, {"10", "1000", "100"}});
    Rivendita(QDate(2024, 2, 12), "NCA", {{"22", "-500", "-110"}});
    Aggiorna("31/12/2024");
    az().Esegui(
        QStringLiteral("UPDATE IvaRiep SET UltPerElab = 12 WHERE Anno = 2024 AND DitAttivita = '01'"));

    const QStringList anno = {QStringLiteral("Totale incassi da ventilare 20.252,69"),
                              QStringLiteral("Base ventilazione Iva Base vent. %"),
                              QStringLiteral("4 520,00 32,09880"),
                              QStringLiteral("10 1.100,00 67,90120"),
                              QStringLiteral("Totale Base ventilazione 1.620,00"),
                              Esclusa22,
                              TitoloVentilati,
                              QStringLiteral("4 6.250,83 250,03 6.500,86"),
                              QStringLiteral("10 12.501,66 1.250,17 13.751,83"),
                              QStringLiteral("CORRISPETTIVI VENTILATI 18.752,49 1.500,20 20.252,69")};
    ProvaDefinitivaERistampa(0, anno);
}

// The year before's base follows the same rule: 2024's only purchase for resale up to January is the
// credit note at 22 % (-610,00), no rate above zero, so January is spread by 2023's, where a credit note
// of -6.000,00 at 4 % in October leaves that rate at -500,00: 765,16 goes over 10 % and 22 %, of 43.500,00.
// 765,16 x 12.500 / 43.500 = 219,873... 219,87 at 10 % (28,7356), 219,87 x 100 / 110 = 199,881... 199,88
// and 19,99; the rest, 545,29, at 22 % (71,2644), 545,29 x 100 / 122 = 446,959... 446,96 and 98,33:
// 118,32 of VAT. Before, January's 765,16 went all to 22 %, by the credit note alone.
TEST_P(VentilazioneAnnoPrima, NotaDiCreditoSugliAcquistiDellAnnoPrima)
{
    NessunAcquistoPerLaRivenditaPrimaDel(QDate(2025, 1, 1));
    Rivendita(QDate(2024, 1, 25), "NCA", {{"22", "-500", "-110"}});
    AcquistiDel2023();
    az().Esegui(QStringLiteral("INSERT INTO IvaProg (Anno, Iva, TipoReg, Pref, Periodo, Imponibile, Imposta,"
                               " BaseVentilaz) VALUES (2023, '4', 'A', 'A', 10, 0, 0, -6000)"));
    Aggiorna("31/01/2024");

    const QStringList gennaio = {
        QStringLiteral("Totale incassi da ventilare 765,16"),
        RigaAnnoPrima,
        QStringLiteral("Base ventilazione Iva Base vent. %"),
        QStringLiteral("10 12.500,00 28,73560"),
        QStringLiteral("22 31.000,00 71,26440"),
        QStringLiteral("Totale Base ventilazione 43.500,00"),
        QStringLiteral(
            "Aliquota 4 esclusa dalla ventilazione: acquisti per la rivendita sotto zero (-500,00)"),
        TitoloVentilati,
        QStringLiteral("10 199,88 19,99 219,87"),
        QStringLiteral("22 446,96 98,33 545,29"),
        QStringLiteral("CORRISPETTIVI VENTILATI 646,84 118,32 765,16")};
    ProvaDefinitivaERistampa(1, gennaio);
}

// A firm in its first year in the program: no purchase for resale in 2024, and 2023 holds only purchases
// that are not for resale and the travel activity's.
TEST_P(VentilazioneAnnoPrima, SenzaAcquistiNeiDueAnniSiFerma)
{
    NessunAcquistoPerLaRivenditaPrimaDel(QDate(2025, 1, 1));
    AcquistiNonPerLaRivenditaDel2023();
    Aggiorna("31/12/2024");
    SiFermaSenzaBase();
}

// The same where each year's only purchases for resale are credit notes: 2024's at 22 % in January, 2023's
// at 10 % in July. No rate of either year is above zero. Before, January was spread by 2024's -610,00.
TEST_P(VentilazioneAnnoPrima, SoloNoteDiCreditoNeiDueAnniSiFerma)
{
    NessunAcquistoPerLaRivenditaPrimaDel(QDate(2025, 1, 1));
    Rivendita(QDate(2024, 1, 25), "NCA", {{"22", "-500", "-110"}});
    AcquistiNonPerLaRivenditaDel2023();
    az().Esegui(QStringLiteral("INSERT INTO IvaProg (Anno, Iva, TipoReg, Pref, Periodo, Imponibile, Imposta,"
                               " BaseVentilaz) VALUES (2023, '10', 'A', 'A', 7, -1000, -100, -1100)"));
    Aggiorna("31/12/2024");
    SiFermaSenzaBase();
}

INSTANTIATE_TEST_SUITE_P(Motori, VentilazioneAnnoPrima,
                         ::testing::Values(AziendaChiuIva::Motore::SQLite,
                                           AziendaChiuIva::Motore::PostgreSQL),
                         NomeDelMotore());

} // namespace
