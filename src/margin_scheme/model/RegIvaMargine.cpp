#include "RegIvaMargine.h"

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
    // Margin-scheme books, and only the entries of margin-scheme causals.
    return CaricaLibri(ctx, sel,
                       {QStringLiteral("LibriIva.Intestazione, LibriIva.Attivita"),
                        QStringLiteral(" AND LibriIva.RegimeMargine = ?"),
                        QStringLiteral(" AND Causali.RegimeMargine = ?"), false, Titolo});
}

} // namespace RegIva
