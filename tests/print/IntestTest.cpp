// The standard page header and the field row, in text mode (byte-exact against expected
// files) and in graphic mode (on the recording back end).
#include "AziendaUtilStampe.h"
#include "OpzSta.h"
#include "ProvaStampe.h"
#include "Stampa.h"
#include "UscitaRegistra.h"
#include "frmStampaInCorso.h"

#include <QFile>
#include <QLabel>

namespace
{
using namespace AziendaUtilStampe;

struct Lavoro {
    OpzSta opz;
    Stampa stampa;
    UscitaRegistra *reg = nullptr;

    QStringList Righe()
    {
        stampa.FineLavoro();
        return reg->pagine.isEmpty() ? QStringList() : UscitaRegistra::Righe(reg->pagine.first());
    }
    int NuoveRighe() const { return int(reg->chiamate.count(QStringLiteral("NuovaRiga"))); }
};

class Intestazione : public ProvaStampe
{
protected:
    void SetUp() override
    {
        ProvaStampe::SetUp();
        MenuServer &m = Menu();
        m.impostaParametro(QStringLiteral("versione"), QStringLiteral("2025.1"));
        m.impostaParametro(QStringLiteral("ditta.ragsoc"), QStringLiteral("Rossi S.r.l."));
    }
    std::unique_ptr<Lavoro> Avvia(int dest, int colonne = 80)
    {
        auto l = std::make_unique<Lavoro>();
        l->opz.oiStaVid = dest;
        l->opz.oiFisColonne = colonne;
        l->opz.oiFileForm = OpzSta::Excel;
        l->stampa.ogOpzSta = &l->opz;
        l->stampa.ofrmStampaInCorso = &frmStampaInCorso::Istanza();
        auto r = std::make_unique<UscitaRegistra>();
        l->reg = r.get();
        l->stampa.UsaUscita(std::move(r));
        EXPECT_FALSE(l->stampa.AvviaLavoro(1));
        StileSta stile;
        DefStiliIntest(l->stampa, stile);
        DefStiliCorpo(l->stampa, stile);
        l->stampa.PrimaPagina();
        return l;
    }
    static QString EtichettaPagina()
    {
        return frmStampaInCorso::Istanza().findChild<QLabel *>(QStringLiteral("LblPag"))->text();
    }
};

// The first lines of a text page, without the blank lines that fill the page.
QString Testo(QStringList righe)
{
    while (!righe.isEmpty() && righe.last().isEmpty())
        righe.removeLast();
    return righe.join(u'\n') + u'\n';
}

// Compares with tests/print/expected/<nome>. To regenerate after a deliberate change of
// layout: SF_RIGENERA=1 LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen build/tests/print/test_print
//   --gtest_filter='Intestazione.Testo*'
void ConfrontaAtteso(const QString &nome, const QString &ottenuto)
{
    const QString percorso = QStringLiteral(SF_ATTESI_DIR "/") + nome;
    if (qEnvironmentVariableIsSet("SF_RIGENERA")) {
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ottenuto.toUtf8());
        return;
    }
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << percorso.toStdString();
    const QString atteso = QString::fromUtf8(f.readAll());
    EXPECT_EQ(ottenuto, atteso) << "atteso:\n"
                                << atteso.toStdString() << "ottenuto:\n"
                                << ottenuto.toStdString();
}

TEST_F(Intestazione, TestoFissoRagioneSocialeCorta)
{
    auto l = Avvia(OpzSta::TestoFisso);
    StampaIntestStd(l->stampa, QStringLiteral("Situazione IVA per cassa"), 7);
    StampaRigaCampi(l->stampa, QStringLiteral("; situazione al 31/12/2025; Attività: 01"));
    ConfrontaAtteso(QStringLiteral("intestazione_corta.txt"), Testo(l->Righe()));
    EXPECT_EQ(EtichettaPagina(), QStringLiteral("007"));
}

TEST_F(Intestazione, TestoFissoRagioneSocialeLunga)
{
    Menu().impostaParametro(QStringLiteral("studio"), QStringLiteral("Bianchi & Associati"));
    Menu().impostaParametro(
        QStringLiteral("ditta.ragsoc"),
        QStringLiteral("Costruzioni Meccaniche Lombarde di Rossi Giuseppe & Figli S.p.A."));
    auto l = Avvia(OpzSta::TestoFisso);
    StampaIntestStd(l->stampa, QStringLiteral("Registro IVA vendite"), 123,
                    Variant(QStringLiteral("1/1/2026")), false, QStringLiteral("(att. 2)"));
    StampaRigaCampi(l->stampa, QStringLiteral("; registro: V1; dal 01/01/2025; al 31/12/2025; attività: 02 "
                                              "commercio all'ingrosso di materiali da costruzione"));
    ConfrontaAtteso(QStringLiteral("intestazione_lunga.txt"), Testo(l->Righe()));
}

TEST_F(Intestazione, TestoFissoSenzaColonneETuttoLargoZero)
{
    auto l = Avvia(OpzSta::TestoFisso, 0);
    StampaIntestStd(l->stampa, QStringLiteral("Titolo"), 1);
    StampaRigaCampi(l->stampa, QStringLiteral("uno; due; tre"));
    const QStringList righe = l->Righe();
    ASSERT_GE(righe.size(), 5);
    EXPECT_EQ(righe.at(0), QStringLiteral("Pelmora 2025.1 Ditta: Rossi S.r.l."));
    EXPECT_EQ(righe.at(1), QStringLiteral("31/12/2025 Titolo Pag. 001"));
    EXPECT_EQ(righe.at(3), QStringLiteral("uno; due; tre"));
}

TEST_F(Intestazione, GraficaDueRigheConPaginaDelLavoro)
{
    auto l = Avvia(OpzSta::Stampante);
    StampaIntestStd(l->stampa, QStringLiteral("Situazione"), 0);
    EXPECT_EQ(EtichettaPagina(), QStringLiteral("001"));
    EXPECT_EQ(l->NuoveRighe(), 2);
    const QStringList righe = l->Righe();
    EXPECT_EQ(righe, (QStringList{QStringLiteral("Pelmora 2025.1\tDitta: Rossi S.r.l."),
                                  QStringLiteral("31/12/2025\tSituazione\tPag. 1")}));
}

TEST_F(Intestazione, GraficaRigaVuotaVersioneNascostaEStudio)
{
    Menu().impostaParametroPersonale(QStringLiteral("Stampe"), QStringLiteral("StampaVersione"),
                                     QStringLiteral("n"));
    Menu().impostaParametro(QStringLiteral("studio"), QStringLiteral("Bianchi"));
    auto l = Avvia(OpzSta::Stampante);
    StampaIntestStd(l->stampa, QStringLiteral("T"), 7, Variant(), false, QString(), QString(),
                    QStringLiteral("Verdi SpA"), true);
    EXPECT_EQ(l->NuoveRighe(), 3);
    const QStringList righe = l->Righe();
    ASSERT_EQ(righe.size(), 2);
    EXPECT_EQ(righe.at(0), QStringLiteral("              \tStudio: Bianchi Ditta: Verdi SpA"));
    EXPECT_EQ(righe.at(1), QStringLiteral("31/12/2025\tT\tPag. 007"));
}

TEST_F(Intestazione, ModoUnoSoloEtichettaModoDueNienteSuFile)
{
    auto l = Avvia(OpzSta::Stampante);
    StampaIntestStd(l->stampa, QStringLiteral("T"), 42, Variant(), false, QString(), QString(), QString(),
                    false, 1);
    EXPECT_EQ(EtichettaPagina(), QStringLiteral("042"));
    EXPECT_TRUE(l->Righe().isEmpty());

    auto f = Avvia(OpzSta::File);
    StampaIntestStd(f->stampa, QStringLiteral("T"), 5, Variant(), false, QString(), QStringLiteral("X"),
                    QString(), false, 2);
    EXPECT_TRUE(f->Righe().isEmpty());
    EXPECT_EQ(EtichettaPagina(), QStringLiteral("005"));
}

TEST_F(Intestazione, MarcatoreExcelSoloSuFileExcel)
{
    auto f = Avvia(OpzSta::File);
    StampaIntestStd(f->stampa, QStringLiteral("T"), 1, Variant(), true, QString(), QStringLiteral("Foglio"));
    EXPECT_EQ(f->Righe().value(0), QStringLiteral("              \tDitta: Rossi S.r.l.§ç^&£Foglio"));
    auto s = Avvia(OpzSta::Stampante);
    StampaIntestStd(s->stampa, QStringLiteral("T"), 1, Variant(), true, QString(), QStringLiteral("Foglio"));
    EXPECT_EQ(s->Righe().value(0), QStringLiteral("              \tDitta: Rossi S.r.l."));
}

TEST_F(Intestazione, RigaCampiGrafica)
{
    auto l = Avvia(OpzSta::Stampante);
    StampaRigaCampi(l->stampa, QStringLiteral("; situazione al 31/12/2025; Attività: 01"));
    EXPECT_EQ(l->NuoveRighe(), 2);
    EXPECT_EQ(l->Righe(), QStringList{QStringLiteral("situazione al 31/12/2025; Attività: 01")});

    auto corto = Avvia(OpzSta::Stampante);
    StampaRigaCampi(corto->stampa, QStringLiteral("a;"));
    EXPECT_EQ(corto->NuoveRighe(), 0);

    auto largo = Avvia(OpzSta::Stampante);
    StampaRigaCampi(largo->stampa, QString(300, u'x') + QStringLiteral("; fine"));
    // An empty line first, then the wide item on its own line, then the rest.
    EXPECT_EQ(largo->NuoveRighe(), 4);
    const QStringList righe = largo->Righe();
    ASSERT_EQ(righe.size(), 2);
    EXPECT_EQ(righe.at(0), QString(300, u'x') + u';');
    EXPECT_EQ(righe.at(1), QStringLiteral("fine"));
}

} // namespace
