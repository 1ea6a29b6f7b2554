#include "DefinizioneAiuto.h"

#include <array>

std::optional<DefinizioneAiuto> DefinizioneAiuto::Trova(const QString &nome)
{
    static const std::array<DefinizioneAiuto, 3> elenco = {{
        {QStringLiteral("DitAttivita"),
         QStringLiteral("DitAttivita"),
         {QStringLiteral("DitAttivita")},
         QStringLiteral("Descrizione"),
         {},
         {},
         QStringLiteral("Attività")},
        {QStringLiteral("Banca"),
         QStringLiteral("Banche"),
         {QStringLiteral("Banca")},
         QStringLiteral("Descrizione"),
         {QStringLiteral("ABI"), QStringLiteral("CAB")},
         {},
         QStringLiteral("Banca")},
        {QStringLiteral("Conto"),
         QStringLiteral("PianoConti"),
         {QStringLiteral("Gruppo"), QStringLiteral("Mastro"), QStringLiteral("Conto")},
         QStringLiteral("Descrizione"),
         {QStringLiteral("Localita"), QStringLiteral("Pr"), QStringLiteral("PartIva")},
         QStringLiteral("Tipo"),
         QStringLiteral("Conto")},
    }};
    for (const auto &d : elenco)
        if (d.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return d;
    return std::nullopt;
}
