#include "OpzioniAiuto.h"

Variant OpzioniAiuto::ovLeggiPar(const QString &nome) const
{
    return m_valori.value(nome.toLower());
}

void OpzioniAiuto::ImpostaPar(const QString &nome, const Variant &valore)
{
    m_valori.insert(nome.toLower(), valore);
}
