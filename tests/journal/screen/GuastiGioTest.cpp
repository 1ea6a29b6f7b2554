// A failure at each step of a final journal print, a stop during it and a job that does not
// start: each leaves a state from which the recovery, on this terminal or another, ends with the
// same books as an uninterrupted print.
#include "GioBolla.h"
#include "ProvaGiornale.h"
#include "RecuperoGioBolla.h"
#include "StampaQt.h"

#include <gtest/gtest.h>

namespace
{

using namespace ProvaGiornale;

struct Guasto {
    const char *nome;
    const char *tabella; // the statement that fails; empty: the print itself does not complete
    const char *quando;
    Interruzione interruzione;
    int fase;            // the phase left
    const char *testate; // journal state of the headers left ("-" none)
    const char *righe;   // of the lines
    bool contatoriNuovi; // the counters were written
};

const Guasto Guasti[] = {
    {"fase 1", "AppoggioTemp", "NEW.IdCampo = 'Fase' AND NEW.ValoreNumero = 1", {}, 0, "-", "-", false},
    {"marcatura", "MovPnTes", "NEW.StatoGio = 'E'", {}, 1, "-", "-", false},
    {"fase 2", "AppoggioTemp", "NEW.IdCampo = 'Fase' AND NEW.ValoreNumero = 2", {}, 1, "E", "-", false},
    {"stampa fermata", "", "", {2, false}, 2, "E", "-", false},
    {"fermata prima della prima riga", "", "", {0, false}, 2, "E", "-", false},
    {"lavoro rifiutato", "", "", {-1, true}, 2, "E", "-", false},
    {"contatori", "TabEseCoge", "1 = 1", {}, 2, "E", "-", false},
    {"fase 3", "AppoggioTemp", "NEW.IdCampo = 'Fase' AND NEW.ValoreNumero = 3", {}, 2, "E", "-", false},
    {"righe", "MovPnDett", "NEW.StatoGio = 'S'", {}, 3, "E", "-", true},
    {"dichiarazione", "MovPnTes", "NEW.StatoGio = 'S'", {}, 3, "E", "S", true},
    {"fase 0",
     "AppoggioTemp",
     "NEW.IdCampo = 'Fase' AND NEW.ValoreNumero = 0 AND OLD.ValoreNumero = 3",
     {},
     3,
     "S",
     "S",
     true},
};

} // namespace

TEST(GuastiGiornale, OgniGuastoLasciaUnoStatoDaCuiIlRecuperoCompleta)
{
    const QString atteso = LibriAttesi();
    for (const Guasto &g : Guasti) {
        for (const QString &recuperaDa : {QStringLiteral("T1"), QStringLiteral("T2")}) {
            SCOPED_TRACE(std::string(g.nome) + " recuperato da " + recuperaDa.toStdString());
            AziendaGiornale az;
            const ContestoGioBolla ctx = Contesto(az);
            const QString contatoriPrima = az.Contatori();
            const qint64 testate = az.Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes"));
            const qint64 righe = az.Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnDett"));
            if (*g.tabella)
                az.Esegui(QStringLiteral("CREATE TRIGGER guasto BEFORE UPDATE ON %1 WHEN %2"
                                         " BEGIN SELECT RAISE(ABORT, 'guasto simulato'); END")
                              .arg(QLatin1String(g.tabella), QLatin1String(g.quando)));
            SelGioBolla sel = Definitiva(az, QStringLiteral("T1"), QDate(2023, 1, 1), QDate(2023, 12, 31));
            EXPECT_EQ(GioBolla::StampaGiornale(ctx, sel, az.Lancio(sel, 1, g.interruzione)), 1);
            EXPECT_EQ(az.Fasi(), QStringLiteral("T1 %1").arg(g.fase));
            EXPECT_EQ(az.Stati(), QStringLiteral("testate %1 %2\nrighe %3 %4")
                                      .arg(QLatin1String(g.testate))
                                      .arg(testate)
                                      .arg(QLatin1String(g.righe))
                                      .arg(righe));
            EXPECT_EQ(az.Contatori() != contatoriPrima, g.contatoriNuovi);
            if (*g.tabella) {
                EXPECT_EQ(az.errori.size(), 1) << az.errori.join(u'\n').toStdString();
            } else {
                EXPECT_TRUE(
                    az.messaggi.join(u'\n').contains(QStringLiteral("potrà essere ripresa con il recupero")));
            }
            az.Esegui(QStringLiteral("DROP TRIGGER IF EXISTS guasto"));

            // The next opening, on this terminal or another.
            RecuperoGioBolla::StampaInterrotta trovata;
            ASSERT_TRUE(RecuperoGioBolla::CercaFase(ctx, IdPrg, 0, trovata, nullptr));
            if (g.fase == 0) {
                // Nothing was marked: the print is simply made again.
                EXPECT_EQ(trovata.fase, 0);
                SelGioBolla di = Definitiva(az, QStringLiteral("T1"), QDate(2023, 1, 1), QDate(2023, 12, 31));
                ASSERT_EQ(GioBolla::StampaGiornale(ctx, di, az.Lancio(di)), 0);
            } else {
                EXPECT_EQ(trovata.fase, g.fase);
                EXPECT_EQ(trovata.utente, QStringLiteral("T1"));
                EXPECT_FALSE(trovata.inCorso);
                SelGioBolla rec;
                GioBolla::Esercizio es;
                ASSERT_EQ(SelezioniRecupero(ctx, recuperaDa, trovata.utente, rec, es), 0);
                EXPECT_EQ(rec.gtDataRegAGio, QDate(2023, 12, 31));
                EXPECT_EQ(rec.giAnnoEseGio, 2023);
                ASSERT_EQ(GioBolla::Prosegui(ctx, rec, trovata.fase, az.Lancio(rec, rec.glUltPagGio + 1)), 0)
                    << az.errori.join(u'\n').toStdString();
            }
            EXPECT_EQ(Libri(az), atteso);
        }
    }
}

// A recovery of a print made with a registration year and on protocol dates marks again and
// declares printed exactly what that print would have: the year and the basis go with its phase.
TEST(GuastiGiornale, RecuperoDallaFaseUnoConAnnoEDateDiProtocollo)
{
    auto prepara = [](AziendaGiornale &az) {
        // A closing entry of 2022 registered in January 2023, protocolled in the range.
        az.Esegui(QStringLiteral(
            "INSERT INTO MovPnTes (Anno, NumReg, DataReg, Causale) VALUES (2022, 900, '2023-01-10', 'GIV')"));
        az.Esegui(QStringLiteral(
            "INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoPartita, GruppoPartita, MastroPartita,"
            " ContoPartita, DareAvere, Importo, DataProt) VALUES (2022, 900, 1, '1', '10', '01', '0001',"
            " 'D', 5, '2023-02-10'), (2022, 900, 2, '1', '10', '02', '0001', 'A', 5, '2023-02-10')"));
    };
    auto selezioni = [](AziendaGiornale &az) {
        SelGioBolla sel = Definitiva(az, QStringLiteral("T1"), QDate(2023, 2, 1), QDate(2023, 2, 28));
        sel.giAnnoGio = 2023;
        sel.gsDataOpGio = QStringLiteral("S");
        return sel;
    };
    AziendaGiornale rif;
    prepara(rif);
    SelGioBolla s = selezioni(rif);
    ASSERT_EQ(GioBolla::StampaGiornale(Contesto(rif), s, rif.Lancio(s)), 0);

    AziendaGiornale az;
    prepara(az);
    const ContestoGioBolla ctx = Contesto(az);
    az.Esegui(QStringLiteral("CREATE TRIGGER guasto BEFORE UPDATE ON MovPnTes WHEN NEW.StatoGio = 'E'"
                             " BEGIN SELECT RAISE(ABORT, 'guasto simulato'); END"));
    SelGioBolla sel = selezioni(az);
    EXPECT_EQ(GioBolla::StampaGiornale(ctx, sel, az.Lancio(sel)), 1);
    az.Esegui(QStringLiteral("DROP TRIGGER guasto"));
    SelGioBolla rec;
    rec.gsTerminaleGio = QStringLiteral("T2");
    rec.gsIdPrgGio = IdPrg;
    rec.giNumPagGio = -1;
    GioBolla::Esercizio es;
    ASSERT_EQ(RecuperoGioBolla::Prepara(ctx, rec, QStringLiteral("T1"), es, nullptr), 0);
    EXPECT_EQ(rec.giAnnoGio, 2023);
    EXPECT_TRUE(rec.DataProtocollo());
    ASSERT_EQ(GioBolla::Prosegui(ctx, rec, 1, az.Lancio(rec, 1)), 0);
    EXPECT_EQ(az.Valore(QStringLiteral("SELECT COALESCE(StatoGio,'-') AS v FROM MovPnTes WHERE Anno = 2022")),
              QStringLiteral("-"));
    EXPECT_EQ(Libri(az), Libri(rif));
    EXPECT_EQ(az.stampati.last(), rif.stampati.last());
}
