// The settlement print of the figures that the settlement totals and the computation work out of a
// small company's books: the run of the settlement window from the progressives to the print.
#include "AziendaTotali.h"
#include "LiquidazioneIva.h"
#include "LiquidazioneProva.h"
#include "StampaQt.h"
#include "TotaliChiuIva.h"

#include <gtest/gtest.h>

using namespace TotaliChiuIva;

namespace
{

class StampaDaiTotali : public testing::Test
{
protected:
    // The VAT update of the first half of 2024, the totals of the period with the return lines,
    // then the print of what they hold.
    QStringList Stampa(qint16 periodo, TipoChiusura tipo = TipoChiusura::Periodica)
    {
        EXPECT_EQ(az.AggiornaIva(QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024")), QString());
        const RichiestaTotali r = az.Richiesta(periodo, tipo);
        ChiuIva::RichiestaLiquidazione liq;
        liq.periodo = r.chiusura;
        liq.tipoLiq = QStringLiteral("M");
        liq.percDetrAcq = r.percDetrAcq;
        liq.lireEuro = r.lireEuro;
        liq.decimali = r.decimali;
        liq.impMinVersIva = ChiuIva::ImportoMinimoLegale(2024, u"E");
        liq.formVal = QStringLiteral("#,##0.00");
        AzzeraTotali(t);
        const EsitoPasso esito = CalcolaTotaliTipoReg(r, t, [&](const TotaliLiquidazione &tot) {
            RiportaTotali(tot, liq);
            const ChiuIva::EsitoLiquidazione e =
                ChiuIva::CalcolaLiquidazione(az.az.dbc, az.az.conn, liq, *tot.ogChiuIve, *tot.ogChiuIvaDati);
            return EsitoPasso{e.piEsito, e.psMsgErrore};
        });
        EXPECT_TRUE(esito.Ok()) << esito.psMsgErrore.toStdString();

        p.st.ogChiuIve = t.ogChiuIve;
        p.st.ogChiuIvaDati = t.ogChiuIvaDati;
        p.st.oiUnicaDetraib = t.miUnicaDetraib;
        p.st.odPercDetrAcqUnica = t.mdPercDetrAcqUnica;
        p.Periodica(2024, periodo, QStringLiteral("M"));
        p.st.oiTipoChiusura = tipo;
        p.st.oiDetta = 1;
        const auto u = p.Testo();
        EXPECT_EQ(u.esito, EsitoStampa::Completata) << p.avvisi.join(u'\n').toStdString();
        return Righe(u);
    }

    AziendaTotali az;
    TotaliLiquidazione t;
    LiquidazioneProva p;
};

// Receipts of 12.200,00 spread by the purchases for resale of the year, 6.000,00 at 22 % and
// 4.000,00 at 10 % (DM 24/02/1973): the ventilated rows add up to the receipts and to
// "CORRISPETTIVI VENTILATI".
TEST_F(StampaDaiTotali, VentilazioneDeiCorrispettivi)
{
    az.Acquisto(QDate(2024, 3, 8), QStringLiteral("FA"), QStringLiteral("22"), "2459.02", "540.98", "3000");
    az.Acquisto(QDate(2024, 5, 13), QStringLiteral("FA"), QStringLiteral("22"), "2459.02", "540.98", "3000");
    az.Acquisto(QDate(2024, 5, 14), QStringLiteral("FA"), QStringLiteral("10"), "3636.36", "363.64", "4000");
    az.Corrispettivi(QDate(2024, 5, 31), QStringLiteral("CVE"), QString(), "12200");
    const QStringList righe = Stampa(5);

    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("Totale incassi da ventilare"))), V({"12200"}));
    const qsizetype base = righe.indexOf(RigaCon(righe, QStringLiteral("Base ventilazione")));
    ASSERT_GE(base, 0);
    EXPECT_EQ(righe.at(base + 1).simplified(), QStringLiteral("10 4.000,00 40,00000"));
    EXPECT_EQ(righe.at(base + 2).simplified(), QStringLiteral("22 6.000,00 60,00000"));
    EXPECT_EQ(Importi(righe.at(base + 3)), V({"10000"}));

    const qsizetype vent = righe.indexOf(RigaCon(righe, QStringLiteral("Incassi Ventilati")));
    ASSERT_GE(vent, 0);
    Valuta imponibile, imposta, totale;
    for (int i = 1; i <= 2; ++i) {
        const QList<Valuta> riga = Importi(righe.at(vent + i));
        ASSERT_EQ(riga.size(), 3) << righe.at(vent + i).toStdString();
        EXPECT_EQ(riga.at(0) + riga.at(1), riga.at(2));
        imponibile += riga.at(0);
        imposta += riga.at(1);
        totale += riga.at(2);
    }
    // 40 % of 12.200,00 at 10 %: 4.880,00 = 4.436,36 + 443,64; 60 % at 22 %: 7.320,00 = 6.000,00 + 1.320,00.
    EXPECT_EQ(Importi(righe.at(vent + 1)), V({"4436.36", "443.64", "4880"}));
    EXPECT_EQ(Importi(righe.at(vent + 2)), V({"6000", "1320", "7320"}));
    EXPECT_EQ(totale, E("12200"));
    EXPECT_TRUE(righe.at(vent + 3).trimmed().startsWith(QStringLiteral("CORRISPETTIVI VENTILATI")));
    EXPECT_EQ(Importi(righe.at(vent + 3)), (QList<Valuta>{imponibile, imposta, totale}));
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("Iva esigibile per il periodo:"))), V({"1763.64"}));
}

// One purchase register deducting at the activity's 80 %: 800,00 of a VAT of 1.000,00.
TEST_F(StampaDaiTotali, AcquistiDetraibiliProrata)
{
    az.Acquisto(QDate(2024, 6, 4), QStringLiteral("FA"), QStringLiteral("22"), "4545.45", "1000");
    const QStringList righe = Stampa(6);
    // A partial percentage: the heading is not the kind's total.
    EXPECT_EQ(RigaCon(righe, QStringLiteral("ACQUISTI ")).simplified(),
              QStringLiteral("ACQUISTI 4.545,45 1.000,00 22 %"));
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("ACQUISTI DETRAIBILI (prorata: 80%)"))), V({"800"}));
    EXPECT_EQ(Importi(RigaCon(righe, QStringLiteral("Iva che si detrae per il periodo:"))), V({"800"}));
}

// Sales of 10.000,00 at 10 % under the agricultural compensation of 8,8 % (art. 34 DPR 633/1972):
// 1.000,00 charged less 880,00 of compensation.
TEST_F(StampaDaiTotali, ProRataAgricolo)
{
    az.Vendita(QDate(2024, 6, 5), QStringLiteral("FV"), QStringLiteral("AG10"), "10000", "1000");
    p.st.obDettIvaAgri = true;
    const QStringList righe = Stampa(6);
    const QString agricolo = RigaCon(righe, QStringLiteral("calcolo pro rata agricolo"));
    EXPECT_TRUE(agricolo.contains(QStringLiteral("120,00 ( 1.000,00 - 880,00 )"))) << agricolo.toStdString();
    const qsizetype i = righe.indexOf(agricolo);
    EXPECT_EQ(Importi(righe.value(i + 1)), V({"1000", "880"}));
    EXPECT_TRUE(righe.value(i + 1).endsWith(QStringLiteral("8,8 %"))) << righe.value(i + 1).toStdString();
}

// The annual closing of two sales registers carries next year's road haulage on the sales total.
TEST_F(StampaDaiTotali, TrasportatoriConDueRegistriDiVendita)
{
    az.az.Libro(2024, QStringLiteral("V"), QStringLiteral("02"), QStringLiteral("01"));
    az.Vendita(QDate(2024, 5, 6), QStringLiteral("FV"), QStringLiteral("22"), "10000", "2200");
    az.Vendita(QDate(2024, 5, 7), QStringLiteral("FV"), QStringLiteral("10"), "3000", "300",
               QStringLiteral("02"));
    az.az.Libro(2025, QStringLiteral("V"), QStringLiteral("01"), QStringLiteral("01"));
    az.az.Esegui(
        QStringLiteral("INSERT INTO IvaProg (Anno, Iva, TipoReg, Pref, Periodo, ImponibTrasp, ImpostaTrasp)"
                       " VALUES (2025, '22', 'V', '01', 1, 800, 176)"));
    const QStringList righe = Stampa(0, TipoChiusura::Annuale);
    ASSERT_FALSE(RigaCon(righe, QStringLiteral("VENDITE Registro 02")).isEmpty());
    EXPECT_EQ(righe.filter(QStringLiteral("Iva trasportatori da rimandare all'anno successivo:")).size(), 1);
    const QString trasporti =
        RigaCon(righe, QStringLiteral("Iva trasportatori da rimandare all'anno successivo:"));
    EXPECT_EQ(Importi(trasporti), V({"800", "176"}));
    // In the kind total's block, before the registers'.
    EXPECT_LT(righe.indexOf(trasporti), righe.indexOf(RigaCon(righe, QStringLiteral("VENDITE Registro 01"))));
}

} // namespace
