#include "mainStLumbra.h"
#include "StampaQt.h"

#include <gtest/gtest.h>

TEST(MeseNelTrim, PosizioneNelTrimestre)
{
    const int attesi[] = {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3};
    for (int mese = 1; mese <= 12; ++mese)
        EXPECT_EQ(mainStLumbra::MeseNelTrim(mese), attesi[mese - 1]) << mese;
}

TEST(RegistrazioniPrimaNota, NessunLavoroEMaiUnSuccessoFinto)
{
    EXPECT_EQ(mainStLumbra::ProxNumReg(2024, "MovPnTes", "NumReg", true), 0);

    QString avviso;
    int numErrori = 0;
    QString errore;
    mainStLumbra::RegistraMovimento("MovPnTes", "MovPnDettApp", "MovPnIvaApp", avviso, numErrori, errore);
    EXPECT_EQ(numErrori, 1);
    EXPECT_TRUE(avviso.isEmpty());
    EXPECT_TRUE(errore.contains(QStringLiteral("non registra movimenti di prima nota")))
        << errore.toStdString();

    QString motivo;
    EXPECT_FALSE(mainStLumbra::CancRegPrimaNota(2024, 15, motivo));
    EXPECT_TRUE(motivo.contains(QStringLiteral("registrazione 15 dell'anno 2024"))) << motivo.toStdString();
}
