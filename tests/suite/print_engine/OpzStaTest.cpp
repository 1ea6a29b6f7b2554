/*
 * Checks the option object of a print job, which holds two kinds of state: named values, written
 * by ScriviValore and read back by LeggiValore, and public fields such as the destination, from
 * which DescrStaAttuale builds its text. The last test fills both kinds and shows which of them
 * AzzeraFileForm and ImpostaDefault put back. Each test builds its own OpzSta, so no order is
 * needed between them.
 */
#include "OpzSta.h"
#include "StampaQt.h"

#include <gtest/gtest.h>

TEST(OpzSta, ValoriMaiScrittiSonoVuotiZeroEFalso)
{
    const OpzSta o;
    const Variant v = o.LeggiValore(QStringLiteral("PaginaDa"), 12);
    EXPECT_TRUE(v.isEmpty());
    EXPECT_EQ(v.toLong(), 0);
    EXPECT_FALSE(v.toBool());
    EXPECT_EQ(v.toString(), QString());
}

TEST(OpzSta, NomiSenzaMaiuscoleETipoDelValore)
{
    OpzSta o;
    o.ScriviValore(QStringLiteral("PaginaDa"), 12, Variant(qint16(5)));
    o.ScriviValore(QStringLiteral("NumCassetto"), 2, Variant(QStringLiteral("7")));
    o.ScriviValore(QStringLiteral("EmailInvia"), 12, Variant(true));
    EXPECT_EQ(o.LeggiValore(QStringLiteral("paginada")).toLong(), 5);
    // Written as the text "7", the value comes back typed Integer: the store does not keep the
    // type of the Variant it was given.
    EXPECT_EQ(o.LeggiValore(QStringLiteral("NUMCASSETTO")).tipo(), Variant::Tipo::Integer);
    EXPECT_EQ(o.LeggiValore(QStringLiteral("numcassetto")).toLong(), 7);
    EXPECT_TRUE(o.LeggiValore(QStringLiteral("emailINVIA")).toBool());
    // Another spelling of the same name replaces the entry instead of adding one: 5 becomes 0.
    o.ScriviValore(QStringLiteral("PAGINADA"), 12, Variant(qint16(0)));
    EXPECT_EQ(o.LeggiValore(QStringLiteral("PaginaDa")).toLong(), 0);
}

TEST(OpzSta, DescrizioniDestinazioneEFormato)
{
    OpzSta o;
    EXPECT_EQ(o.DescrStaAttuale(QStringLiteral("Laser1")), QStringLiteral("Stampante: Laser1"));
    // The option's own printer name wins over the argument, which is a fallback.
    o.osNomeStampante = QStringLiteral("Ufficio");
    EXPECT_EQ(o.DescrStaAttuale(QStringLiteral("Laser1")), QStringLiteral("Stampante: Ufficio"));
    o.oiStaVid = OpzSta::Video;
    EXPECT_EQ(o.DescrStaAttuale(), QStringLiteral("Video"));
    o.oiStaVid = OpzSta::File;
    o.oiFileForm = OpzSta::Excel;
    o.osFileName = QStringLiteral("/tmp/reg.xlsx");
    EXPECT_EQ(o.DescrStaAttuale(), QStringLiteral("File Excel: /tmp/reg.xlsx"));
    o.oiStaVid = OpzSta::TestoFisso;
    o.osFisFileName = QStringLiteral("aghi");
    o.obFisStampante = true;
    EXPECT_EQ(o.DescrStaAttuale(), QStringLiteral("Stampante a lunghezza fissa: aghi"));
    EXPECT_EQ(OpzSta::DescrFileForm(0), QStringLiteral("Compatibile Excel"));
    EXPECT_EQ(OpzSta::DescrFileForm(1), QStringLiteral("Testo"));
    EXPECT_EQ(OpzSta::DescrFileForm(9), QString());
}

TEST(OpzSta, AzzeraFileFormEImpostaDefault)
{
    OpzSta o;
    o.osSepCampi = QStringLiteral("\t");
    o.osDelimStr = QStringLiteral("'");
    o.obNumNoForm = true;
    o.AzzeraFileForm();
    EXPECT_EQ(o.osSepCampi, QStringLiteral(";"));
    EXPECT_EQ(o.osDelimStr, QStringLiteral("\""));
    EXPECT_TRUE(o.obNumNoForm) << "the user's choice on numbers survives";

    o.oiStaVid = 3;
    o.oiFisColonne = 132;
    o.ImpostaDisab(2, true);
    o.ScriviValore(QStringLiteral("PaginaA"), 12, Variant(qint16(4)));
    bool disab = false;
    EXPECT_TRUE(o.StaSuDisab(2, &disab));
    EXPECT_TRUE(disab);
    EXPECT_FALSE(o.StaSuDisab(1));
    // With false the named values survive: PaginaA stays 4, while the columns go from 132 to 80
    // and destination 2 is enabled again.
    o.ImpostaDefault(1, false);
    EXPECT_EQ(o.oiStaVid, 1);
    EXPECT_EQ(o.oiFisColonne, 80);
    EXPECT_FALSE(o.StaSuDisab(2));
    EXPECT_EQ(o.LeggiValore(QStringLiteral("PaginaA")).toLong(), 4);
    // With true the named values go too, and 7, which is no destination, becomes 0.
    o.ImpostaDefault(7, true);
    EXPECT_EQ(o.oiStaVid, 0);
    EXPECT_TRUE(o.LeggiValore(QStringLiteral("PaginaA")).isEmpty());
}
