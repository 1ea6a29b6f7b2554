#include "ServiziStampaLibro.h"

#include "Stampa.h"
#include "StileSta.h"
#include "UtilComuni.h"

namespace
{
void Definisci(Stampa &pgStampa, StileSta &pgStile, const QString &psNome, const QString &psFont,
               double pdSize, bool pbBold)
{
    pgStile.ogFont = FontSta();
    pgStile.ogFont.Name = psFont;
    pgStile.ogFont.Size = pdSize;
    pgStile.ogFont.Bold = pbBold;
    pgStampa.AggStile(pgStile, psNome);
}
} // namespace

void ServiziStampaLibro::PreparaSta(Stampa &pgStampa)
{
    pgStampa.osDirTemp = UtilComuni::TestoStampa();
    pgStampa.osStileLab = QStringLiteral("CorpoLab");
    pgStampa.osStileCampo = QStringLiteral("CorpoCampo");
}

void ServiziStampaLibro::IniParamStampa(const QString &psChiaveSta, Stampa &pgStampa, double pdMrAlt,
                                        double pdMrBas)
{
    pgStampa.osChiaveSta = psChiaveSta;
    pgStampa.odMrSin = odMrSin;
    pgStampa.odMrDes = odMrDes;
    pgStampa.odMrAlt = pdMrAlt > 0 ? pdMrAlt : 10;
    pgStampa.odMrBas = pdMrBas > 0 ? pdMrBas : 10;
}

void ServiziStampaLibro::DefStiliIntest(Stampa &pgStampa, StileSta &pgStile)
{
    const QString arial = QStringLiteral("arial");
    Definisci(pgStampa, pgStile, QStringLiteral("TestaAzienda"), arial, 10, true);
    Definisci(pgStampa, pgStile, QStringLiteral("Titolo"), arial, 12, true);
    Definisci(pgStampa, pgStile, QStringLiteral("TestaData"), arial, 8, false);
    Definisci(pgStampa, pgStile, QStringLiteral("TestaTitolo"), arial, 12, true);
}

void ServiziStampaLibro::DefStiliCorpo(Stampa &pgStampa, StileSta &pgStile)
{
    const QString arial = QStringLiteral("arial");
    Definisci(pgStampa, pgStile, QStringLiteral("CorpoLab"), arial, 7, true);
    Definisci(pgStampa, pgStile, QStringLiteral("CorpoLab2"), arial, 8, true);
    Definisci(pgStampa, pgStile, QStringLiteral("CorpoCampo"), arial, 7, false);
    Definisci(pgStampa, pgStile, QStringLiteral("CorpoLabComp"), arial, 6, true);
    Definisci(pgStampa, pgStile, QStringLiteral("CorpoCampoComp"), arial, 6, false);
    Definisci(pgStampa, pgStile, QStringLiteral("LarghezzaFissa"), QStringLiteral("courier"), 8, false);
}
