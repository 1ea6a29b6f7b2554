#include "RegIvaMargine.h"

#include "DbDialetto.h"

namespace
{

const QString Titolo = QStringLiteral("Registri IVA Beni Usati");

} // namespace

namespace RegIva
{

bool LeggiLibroIvaMargine(const ContestoLibro &ctx, const SelRegIva &sel, const QString &prefisso,
                          LibroRegIva &libro)
{
    // The book whatever its margin flag.
    return LeggiLibro(ctx, sel, prefisso,
                      {QStringLiteral("LibriIva.RegimeMargine, LibriIva.Intestazione, LibriIva.Attivita"),
                       QString(), QString(), false, QStringLiteral("Registri IVA Beni usati")},
                      QStringLiteral("Errore durante la lettura del flag Regime del margine"), libro);
}

QList<LibroRegIva> CaricaPrefissiMargine(const ContestoLibro &ctx, const SelRegIva &sel)
{
    // Margin-scheme books, and only the entries of margin-scheme causals, their flags read as the
    // decision reads flags: ' S' is "S".
    return CaricaLibri(
        ctx, sel,
        {QStringLiteral("LibriIva.Intestazione, LibriIva.Attivita"),
         QStringLiteral(" AND ") + DbDialetto::IndicatoreTra(QStringLiteral("LibriIva.RegimeMargine"),
                                                             {QStringLiteral("S")},
                                                             DbDialetto::FormaIndicatore::RigaPerRiga),
         QStringLiteral(" AND ") + DbDialetto::IndicatoreTra(QStringLiteral("Causali.RegimeMargine"),
                                                             {QStringLiteral("S")},
                                                             DbDialetto::FormaIndicatore::RigaPerRiga),
         false, Titolo});
}

} // namespace RegIva
