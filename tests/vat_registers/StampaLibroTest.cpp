// The book print frame, seen through the VAT register print.
#include "AziendaDemoRegistri.h"
#include "OpzSta.h"
#include "StRegIva.h"
#include "StampaQt.h"

#include <gtest/gtest.h>

namespace
{
TEST(StampaLibro, LibroSenzaMovimentiAvvisaENonStampa)
{
    AziendaDemoRegistri az(20);
    SelRegIva sel = az.Selezioni(QStringLiteral("V"), QStringLiteral("V"));
    sel.gtDataRegDa = sel.gtDataRegA = QDate(2024, 2, 29);
    az.Esegui(QStringLiteral("DELETE FROM MovPnTes WHERE DataReg = '2024-02-29'"));
    const StampaTestoRegistro r = StampaRegistroTesto(az, sel);
    EXPECT_EQ(r.esito, EsitoStampa::NienteDaStampare);
    EXPECT_EQ(az.avvisi,
              QStringList{QStringLiteral("Stampa Registro IVA: Non ci sono dati nell'intervallo richiesto")});
    EXPECT_EQ(sel.glPaginaReg, 1);
    EXPECT_EQ(sel.glUltProtSta, 0);
}

TEST(StampaLibro, LavoroRifiutatoEFallimentoNonMancanzaDiDati)
{
    AziendaDemoRegistri az(20);
    SelRegIva sel = az.Selezioni(QStringLiteral("V"), QStringLiteral("V"));
    OpzSta opz;
    opz.oiStaVid = OpzSta::TestoFisso; // no file named: the engine refuses the job
    StRegIva st(az.Contesto(), sel);
    st.ogOpzSta = &opz;
    EXPECT_EQ(st.AvviaStampa(), EsitoStampa::Fallita);
    ASSERT_EQ(az.avvisi.size(), 1);
    EXPECT_TRUE(az.avvisi.first().contains(QStringLiteral(") Errore durante la stampa  ")))
        << az.avvisi.first().toStdString();
    EXPECT_FALSE(st.obStaAtt);
}

TEST(StampaLibro, SenzaIntestazioneIlContatorePagineNonAvanza)
{
    AziendaDemoRegistri az(40);
    SelRegIva sel = az.Selezioni(QStringLiteral("A"), QStringLiteral("A"));
    sel.giIntestReg = 1;
    sel.glPaginaReg = 5;
    const StampaTestoRegistro r = StampaRegistroTesto(az, sel);
    ASSERT_EQ(r.esito, EsitoStampa::Completata);
    EXPECT_EQ(sel.glPaginaReg, 5);
    EXPECT_FALSE(r.testo.contains(QStringLiteral("Arredi e Viaggi")));
}

TEST(StampaLibro, NumerazioneAnnoPaginaEContatoreAllaPaginaSuccessiva)
{
    AziendaDemoRegistri az;
    SelRegIva sel = az.Selezioni(QStringLiteral("V"), QStringLiteral("V"));
    sel.glPaginaReg = 17;
    const StampaTestoRegistro r = StampaRegistroTesto(az, sel);
    ASSERT_EQ(r.esito, EsitoStampa::Completata);
    EXPECT_TRUE(r.testo.contains(QStringLiteral("2024/17")));
    EXPECT_TRUE(r.testo.contains(QStringLiteral("2024/18")));
    EXPECT_EQ(sel.glPaginaReg, 19);
}

// More empty rows left on the last page than there are columns: the diagonal of asterisks
// stays inside the page and never needs a negative count of blanks.
TEST(StampaLibro, ChiusuraPaginaConPiuRigheCheColonne)
{
    AziendaDemoRegistri az(20);
    SelRegIva sel = az.Selezioni(QStringLiteral("C"), QStringLiteral("C"));
    const StampaTestoRegistro r = StampaRegistroTesto(az, sel, 132, 400);
    ASSERT_EQ(r.esito, EsitoStampa::Completata);
    const QStringList righe = r.testo.split(u'\n');
    int asterischi = 0;
    for (const QString &x : righe)
        if (x.trimmed() == u"*") {
            ++asterischi;
            EXPECT_LE(x.size(), 132);
        }
    EXPECT_GT(asterischi, 100);
}
} // namespace
