/*
 * Checks how a Stampa stores styles and how font names map to installed families. AggStile stores
 * a style under a name, Stile looks it up without regard to case, and SelStile chooses the one
 * LarTesto measures with. The measuring test needs a started job, so it attaches an output and
 * options before AvviaLavoro. The last test asks MetricaFont directly and depends on the fonts of
 * the machine.
 */
#include "MetricaFont.h"
#include "OpzSta.h"
#include "Stampa.h"
#include "StampaQt.h"
#include "UscitaRegistra.h"

#include <QFontInfo>
#include <gtest/gtest.h>

TEST(Stili, UnSoloOggettoPerTutteLeRegistrazioni)
{
    Stampa s;
    StileSta stile;
    const struct {
        const char *nome, *font;
        double size;
        bool bold;
    } dieci[] = {
        {"TestaAzienda", "arial", 9, false},   {"Titolo", "arial", 9, true},
        {"TestaData", "arial", 10, false},     {"TestaTitolo", "arial", 12, true},
        {"CorpoLab", "arial", 8, true},        {"CorpoLab2", "arial", 10, false},
        {"CorpoCampo", "arial", 8, false},     {"CorpoLabComp", "arial", 7, true},
        {"CorpoCampoComp", "arial", 7, false}, {"LarghezzaFissa", "Courier New", 8, false},
    };
    // One StileSta is refilled for the ten registrations, so AggStile has to copy it; a kept
    // reference would show the last font, Courier New, under all the names.
    for (const auto &d : dieci) {
        stile.ogFont.Name = QString::fromLatin1(d.font);
        stile.ogFont.Size = d.size;
        stile.ogFont.Bold = d.bold;
        s.AggStile(stile, QString::fromLatin1(d.nome));
    }
    for (const auto &d : dieci) {
        SCOPED_TRACE(d.nome);
        const StileSta &st = s.Stile(QString::fromLatin1(d.nome).toLower());
        EXPECT_TRUE(st.obDefinito);
        EXPECT_EQ(st.ogFont.Name, QString::fromLatin1(d.font));
        EXPECT_EQ(st.ogFont.Size, d.size);
        EXPECT_EQ(st.ogFont.Bold, d.bold);
    }
    // Looking up a name that was not registered still gives a style, told apart by obDefinito.
    EXPECT_FALSE(s.Stile(QStringLiteral("FFPers-§-07")).obDefinito);
}

TEST(Stili, SelezioneEFontCambiatoSulPosto)
{
    OpzSta o;
    Stampa s;
    auto *reg = new UscitaRegistra;
    s.UsaUscita(std::unique_ptr<UscitaStampa>(reg));
    s.ogOpzSta = &o;
    StileSta stile;
    s.AggStile(stile, QStringLiteral("CorpoCampo"));
    stile.ogFont.Bold = true;
    s.AggStile(stile, QStringLiteral("CorpoLab"));
    // AvviaLavoro answers true when the job cannot start, hence ASSERT_FALSE.
    ASSERT_FALSE(s.AvviaLavoro(1));
    s.PrimaPagina();
    s.SelStile(QStringLiteral("corpolab"));
    EXPECT_EQ(s.osStileAtt(), QStringLiteral("CorpoLab"));
    s.SelStile(QStringLiteral("NonEsiste"));
    EXPECT_EQ(s.osStileAtt(), QStringLiteral("CorpoLab")) << "an unknown style leaves the selection";
    const double normale = s.LarTesto(QStringLiteral("Totale"));
    // Stile gives the stored style by reference, so the new size must count at the next measure
    // without another SelStile. A width or font cached before the change would fail the 1.8 ratio.
    s.Stile(QStringLiteral("CorpoLab")).ogFont.Size = 16;
    EXPECT_GT(s.LarTesto(QStringLiteral("Totale")), normale * 1.8);
    s.FineLavoro();
}

TEST(Stili, FontDellaMacchina)
{
    const struct {
        const char *chiesto, *installato;
    } casi[] = {
        {"arial", "Liberation Sans"},       {"Arial", "Liberation Sans"},
        {"Courier New", "Liberation Mono"}, {"times new roman", "Liberation Serif"},
        {"DejaVu Sans", "DejaVu Sans"},
    };
    for (const auto &c : casi)
        EXPECT_EQ(MetricaFont::FamigliaInstallata(QString::fromLatin1(c.chiesto)),
                  QString::fromLatin1(c.installato));
    // The mapped family is the one actually used.
    EXPECT_EQ(QFontInfo(MetricaFont::Font(FontSta{})).family(), QStringLiteral("Liberation Sans"));
}
