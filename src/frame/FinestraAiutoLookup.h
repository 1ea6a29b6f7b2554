#pragma once

#include "FinestraAiuto.h"

#include <QPointer>

class AziAiuto;

// The frame's view of the lookup component's window.
class FinestraAiutoLookup : public FinestraAiuto
{
public:
    explicit FinestraAiutoLookup(AziAiuto *pgAziAiuto);

    bool Visibile() const override;
    bool DaiFuoco() override;
    void ButtonComando(const QString &bottone) override;
    void HideFrm() override;
    QWidget *ofrmAttiva() const override;
    void ChiudiAiuto() override;

private:
    QPointer<AziAiuto> m_aiuto;
};
