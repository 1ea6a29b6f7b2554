#pragma once

#include "Variant.h"

#include <QHash>
#include <QString>

// Named values of the lookup component's options; names compare without case.
class OpzioniAiuto
{
public:
    // Empty when the name was never set.
    Variant ovLeggiPar(const QString &nome) const;
    void ImpostaPar(const QString &nome, const Variant &valore);

private:
    QHash<QString, Variant> m_valori;
};
