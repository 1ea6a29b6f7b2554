// Journals of the demo company compared with files checked by hand.
// Regenerate (see expected/README.md):
//   SF_RIGENERA_ATTESI=1 build/tests/journal/test_journal --gtest_filter='Demo/GiornaliAttesi*'
#include "AziendaGiornale.h"
#include "StampaQt.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace
{

struct CasoAtteso {
    const char *file;
    std::function<void(AziendaGiornale &, SelGioBolla &)> prepara;
    int primaPagina = 1;
};

void Contatori(AziendaGiornale &az, SelGioBolla &sel)
{
    az.Esegui(QStringLiteral("UPDATE TabEseCoge SET UltRigaGiornale = 1000, ProgrDareGio = 250000,"
                             " ProgrAvereGio = 250000, UltPagGiornale = 12"));
    sel = az.Selezioni(sel.giTipoStaGio);
    sel.gtDataRegAGio = QDate(2023, 2, 28);
}

void DatiInStampa(SelGioBolla &sel, int d1, int d2, int d3, int d4)
{
    sel.giDatiInStampaGio1 = qint16(d1);
    sel.giDatiInStampaGio2 = qint16(d2);
    sel.giDatiInStampaGio3 = qint16(d3);
    sel.giDatiInStampaGio4 = qint16(d4);
}

const CasoAtteso Casi[] = {
    {"continua_verticale.txt", [](AziendaGiornale &az, SelGioBolla &sel) { Contatori(az, sel); }, 13},
    {"ristampa.txt",
     [](AziendaGiornale &az, SelGioBolla &sel) {
         az.Esegui(QStringLiteral("UPDATE MovPnTes SET StatoGio = 'S'"));
         sel.giTipoStaGio = 2;
         sel.glUltRigaPerPrec = 0;
         sel.glUltRigaBuona = 30;
         sel.gdProgrDareRist = Valuta::daGrezzo(500001234);
         sel.gdProgrAvereRist = Valuta::daGrezzo(500001234);
     },
     2},
    {"noriporti.txt",
     [](AziendaGiornale &az, SelGioBolla &sel) {
         Contatori(az, sel);
         az.ImpostaParPers(QStringLiteral("Giornale"), QStringLiteral("NoRiporti"), QStringLiteral("S"));
     },
     13},
    {"staindir_verticale.txt",
     [](AziendaGiornale &az, SelGioBolla &sel) {
         az.Descrizioni();
         az.ImpostaParPers(QStringLiteral("Giornale"), QStringLiteral("StaIndir"), QStringLiteral("S"));
         DatiInStampa(sel, 1, 1, 0, 0);
     }},
    {"orizzontale.txt",
     [](AziendaGiornale &az, SelGioBolla &sel) {
         az.Descrizioni();
         az.ImpostaParPers(QStringLiteral("Giornale"), QStringLiteral("StaIndir"), QStringLiteral("S"));
         sel.giOrientGio = 0;
         DatiInStampa(sel, 0, 0, 0, 1);
     }},
    {"protocollo.txt",
     [](AziendaGiornale &, SelGioBolla &sel) {
         sel.gsDataOpGio = QStringLiteral("S");
         sel.gtDataRegDaGio = QDate(2023, 2, 1);
         DatiInStampa(sel, 0, 0, 1, 1);
     }},
};

class GiornaliAttesi : public ::testing::TestWithParam<CasoAtteso>
{
};

TEST_P(GiornaliAttesi, UgualeAlFileAtteso)
{
    const CasoAtteso &c = GetParam();
    AziendaGiornale az;
    SelGioBolla sel = az.Selezioni();
    sel.gtDataRegAGio = QDate(2023, 2, 28);
    c.prepara(az, sel);
    const AziendaGiornale::Stampato r = az.StampaTesto(sel, c.primaPagina);
    ASSERT_EQ(r.esito, EsitoStampa::Completata) << az.messaggi.join(u'\n').toStdString();

    const QString percorso =
        QDir(qEnvironmentVariable("SF_SOURCE_DIR"))
            .filePath(QStringLiteral("tests/journal/expected/") + QString::fromLatin1(c.file));
    if (qEnvironmentVariableIsSet("SF_RIGENERA_ATTESI")) {
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(r.testo.toUtf8());
        GTEST_SKIP() << "rigenerato " << percorso.toStdString();
    }
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << percorso.toStdString();
    EXPECT_EQ(r.testo.toStdString(), QString::fromUtf8(f.readAll()).toStdString()) << "file " << c.file;
}

INSTANTIATE_TEST_SUITE_P(Demo, GiornaliAttesi, ::testing::ValuesIn(Casi), [](const auto &info) {
    return QString::fromLatin1(info.param.file).section(u'.', 0, 0).toStdString();
});

} // namespace
