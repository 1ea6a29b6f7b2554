/*
 * Creates the lookup component as a child object, keeps the last keys it sends and answers its
 * events, so a menu return or a decode request ends up here.
 */
#include "scAziUtilPrg.h"

#include "AziAiuto.h"

scAziUtilPrg::scAziUtilPrg(QObject *parent) : QObject(parent), ogAziAiuti(new AziAiuto(this))
{
    connect(ogAziAiuti, &AziAiuto::ClsMainMenuFrm, this, &scAziUtilPrg::mgAziAiuto_ClsMainMenuFrm);
    connect(ogAziAiuti, &AziAiuto::ClsPrepDecod, this, &scAziUtilPrg::mgAziAiuto_ClsPrepDecod);
    connect(ogAziAiuti, &AziAiuto::LanciaKeyPrim, this, [this](const QString &k) { gsLanciaKeyPrim = k; });
    connect(ogAziAiuti, &AziAiuto::LanciaKeySec, this, [this](const QString &k) { gsLanciaKeySec = k; });
}

scAziUtilPrg::~scAziUtilPrg() = default;

void scAziUtilPrg::mgAziAiuto_ClsMainMenuFrm()
{
    // RitornaMenu stays empty until it is assigned, and calling an empty std::function throws,
    // hence the test.
    if (RitornaMenu)
        RitornaMenu();
}

// This program decodes nothing of its own: the standard answer, -1, and an absent
// "no filter" key becomes 113.
void scAziUtilPrg::mgAziAiuto_ClsPrepDecod(const QString &, const QString &, const QString &, const Variant &,
                                           const Variant &, Variant &pvSqlNoFiltro, Variant &pvRitorno)
{
    if (pvSqlNoFiltro.isEmpty())
        pvSqlNoFiltro = qint32(113);
    pvRitorno = qint16(-1);
}
