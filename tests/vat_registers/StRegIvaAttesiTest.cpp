// Preliminary registers of the demo company compared with files checked by hand.
// Regenerate (see expected/README.md):
//   SF_RIGENERA_ATTESI=1 build/tests/vat_registers/test_vat_registers --gtest_filter='RegistriAttesi*'
#include "AziendaDemoRegistri.h"
#include "StampaQt.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace
{
struct CasoAtteso {
    const char *file;
    const char *tipo;
    const char *prefisso;
    int layout; // 1 portrait with an accounting kind other than "G"; 2 the demo's "G" in landscape
};

const CasoAtteso Casi[] = {
    {"vendite_layout1.txt", "V", "V", 1},       {"vendite_layout2.txt", "V", "V", 2},
    {"acquisti_layout1.txt", "A", "A", 1},      {"acquisti_layout2.txt", "A", "A", 2},
    {"corrispettivi_layout1.txt", "C", "C", 1}, {"corrispettivi_layout2.txt", "C", "C", 2},
};

class RegistriAttesi : public ::testing::TestWithParam<CasoAtteso>
{
};

TEST_P(RegistriAttesi, PrestampaUgualeAlFileAtteso)
{
    const CasoAtteso &c = GetParam();
    AziendaDemoRegistri az;
    if (c.layout == 1)
        az.Esegui(QStringLiteral("UPDATE TabEseCoge SET TipoContabilita = 'S'"));
    SelRegIva sel =
        az.Selezioni(QString::fromLatin1(c.tipo), QString::fromLatin1(c.prefisso), c.layout == 1 ? 1 : 0);
    const StampaTestoRegistro r = StampaRegistroTesto(az, sel);
    ASSERT_EQ(r.esito, EsitoStampa::Completata) << az.avvisi.join(u'\n').toStdString();

    const QString percorso =
        QDir(qEnvironmentVariable("SF_SOURCE_DIR"))
            .filePath(QStringLiteral("tests/vat_registers/expected/") + QString::fromLatin1(c.file));
    if (qEnvironmentVariableIsSet("SF_RIGENERA_ATTESI")) {
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(r.testo.toUtf8());
        GTEST_SKIP() << "rigenerato " << percorso.toStdString();
    }
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << percorso.toStdString();
    const std::string atteso = QString::fromUtf8(f.readAll()).toStdString();
    EXPECT_EQ(r.testo.toStdString(), atteso) << "file " << c.file;
}

INSTANTIATE_TEST_SUITE_P(Demo, RegistriAttesi, ::testing::ValuesIn(Casi), [](const auto &info) {
    return QString::fromLatin1(info.param.file).section(u'.', 0, 0).toStdString();
});
} // namespace
