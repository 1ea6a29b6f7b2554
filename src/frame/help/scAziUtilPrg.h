#pragma once

#include "Variant.h"

#include <QObject>
#include <QString>
#include <functional>

class AziAiuto;

// The program's owner of the lookup component: creates it and receives its events.
class scAziUtilPrg : public QObject
{
    Q_OBJECT

public:
    explicit scAziUtilPrg(QObject *parent = nullptr);
    ~scAziUtilPrg() override;

    AziAiuto *ogAziAiuti = nullptr;
    // The component's event source.
    AziAiuto *ogAziAiuto() const { return ogAziAiuti; }

    // The keys last sent by the component, answered to the menu's "keyprgprim" and "keyprgsec".
    QString gsLanciaKeyPrim;
    QString gsLanciaKeySec;
    // Brings the suite's menu forward (mainStLumbra.RitornaMenu); start-up sets it.
    std::function<void()> RitornaMenu;

private:
    void mgAziAiuto_ClsMainMenuFrm();
    void mgAziAiuto_ClsPrepDecod(const QString &psId, const QString &psKeyBase, const QString &psCampo,
                                 const Variant &pvValore, const Variant &pvSoloDecod, Variant &pvSqlNoFiltro,
                                 Variant &pvRitorno);
};
