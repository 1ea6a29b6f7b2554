#pragma once

#include "IAiutoEmailCliente.h"

#include <QPointer>

class AziAiuto;

// The customer lookup of the e-mail address fields, on the program's lookup component.
class AiutoEmailClienteLookup : public IAiutoEmailCliente
{
public:
    explicit AiutoEmailClienteLookup(AziAiuto *pgAziAiuto);

    // The field options given hold only for this lookup; a lookup that fails shows the
    // standard error text and answers nothing chosen.
    Risposta ApriAiuto(QLineEdit *pgCampo, QLabel *pgEtichetta, int piTasto, const QString &psTipo,
                       const QString &psColonne,
                       const QList<std::pair<QString, QString>> &pgParametriCampo) override;

private:
    QPointer<AziAiuto> m_aiuto;
};
