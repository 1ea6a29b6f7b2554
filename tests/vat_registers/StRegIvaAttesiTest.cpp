// Preliminary registers of the demo company compared with files checked by hand: as a year printed by an
// earlier version reprints (the files as they stood before documents were kept whole on one sheet) and as a
// year printed from its start by this version, each document whole on one sheet.
// Regenerate only the latter (see expected/README.md):
//   SF_RIGENERA_ATTESI=1 build/tests/vat_registers/test_vat_registers
//       --gtest_filter='Demo/RegistriAttesi*documenti_interi'
#include "AziendaDemoRegistri.h"
#include "FileAtteso.h"
#include "StampaQt.h"

#include <gtest/gtest.h>

namespace
{
struct CasoAtteso {
    const char *file;
    const char *tipo;
    const char *prefisso;
    int layout; // 1 portrait with an accounting kind other than "G"; 2 the demo's "G" in landscape
    // The book marked where it starts keeping each document whole on one sheet: from its first document
    // (a company that prints the year from the start), else at the period's last document (a year an
    // earlier version printed, which reprints as it printed it).
    bool documentiInteri;
};

const CasoAtteso Casi[] = {
    {"vendite_layout1.txt", "V", "V", 1, false},
    {"vendite_layout2.txt", "V", "V", 2, false},
    {"acquisti_layout1.txt", "A", "A", 1, false},
    {"acquisti_layout2.txt", "A", "A", 2, false},
    {"corrispettivi_layout1.txt", "C", "C", 1, false},
    {"corrispettivi_layout2.txt", "C", "C", 2, false},
    {"vendite_layout1_documenti_interi.txt", "V", "V", 1, true},
    {"vendite_layout2_documenti_interi.txt", "V", "V", 2, true},
    {"acquisti_layout1_documenti_interi.txt", "A", "A", 1, true},
    {"acquisti_layout2_documenti_interi.txt", "A", "A", 2, true},
    // The receipts' rows fit on the first sheet, their closing does not: it goes whole to the second.
    {"corrispettivi_layout1_documenti_interi.txt", "C", "C", 1, true},
    {"corrispettivi_layout2_documenti_interi.txt", "C", "C", 2, true},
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
    const QString tipo = QString::fromLatin1(c.tipo), prefisso = QString::fromLatin1(c.prefisso);
    if (!c.documentiInteri)
        az.Esegui(FileAtteso::SegnoAllUltimoDocumento(),
                  {Variant(tipo), Variant(prefisso), Variant(prefisso)});
    SelRegIva sel = az.Selezioni(tipo, prefisso, c.layout == 1 ? 1 : 0);
    const StampaTestoRegistro r = StampaRegistroTesto(az, sel);
    ASSERT_EQ(r.esito, EsitoStampa::Completata) << az.avvisi.join(u'\n').toStdString();

    FileAtteso::Confronta(QStringLiteral("vat_registers"), c.file, r.testo);
}

INSTANTIATE_TEST_SUITE_P(Demo, RegistriAttesi, ::testing::ValuesIn(Casi), [](const auto &info) {
    return FileAtteso::Nome(info.param.file, info.param.documentiInteri);
});
} // namespace
