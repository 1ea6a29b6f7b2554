/*
 * Decides which VAT year and month a registration belongs to, once on values in C++ and once as
 * SQL text with bound values. Rows split into those placed by their own VAT year or month and
 * those left to their registration date, and Nei joins both with OR. Each SQL builder appends
 * values in the order of its placeholders, so text and values must change together. Months compare
 * as year * 100 + month, which puts 202312 before 202401.
 */
#include "CollocazioneIva.h"

namespace CollocazioneIva
{

namespace
{
const QString DataReg = QStringLiteral("MovPnTes.DataReg");

// PerProprioPeriodo in SQL: never Null, so that its negation holds on every row.
const QString ProprioPeriodo = QStringLiteral(
    "(COALESCE(MovPnTes.AnnoIva, 0) >= 1 AND COALESCE(MovPnTes.PeriodoIva, 0) BETWEEN 0 AND 12"
    " OR COALESCE(MovPnTes.AnnoIva, 0) = 0 AND COALESCE(MovPnTes.PeriodoIva, 0) BETWEEN 1 AND 12)");
} // namespace

Mese Di(int annoIva, int periodoIva, const QDate &dataReg)
{
    const bool data = dataReg.isValid();
    // Each half falls back by itself: VAT year 0, VAT month 5 and a date in March 2024 give
    // 2024/5. A period such as 13 passes through, and Valido rejects it.
    return {annoIva != 0 ? annoIva : (data ? dataReg.year() : 0),
            periodoIva != 0 ? periodoIva : (data ? dataReg.month() : 0)};
}

bool PerProprioPeriodo(int annoIva, int periodoIva)
{
    return (annoIva >= 1 && periodoIva >= 0 && periodoIva <= 12) ||
           (annoIva == 0 && periodoIva >= 1 && periodoIva <= 12);
}

int AnnoSenzaData(int annoIva, int anno)
{
    return annoIva >= 1 ? annoIva : anno;
}

Mesi Mesi::DelleDate(const QDate &da, const QDate &a)
{
    // The days are dropped: 20 March to 5 April covers both months whole.
    return {da.year(), da.month(), a.year(), a.month()};
}

Mesi Mesi::DellAnno(int anno, int meseDa, int meseA)
{
    return {anno, meseDa, anno, meseA};
}

Mesi Mesi::FinoA(int anno, int mese)
{
    return {1, 1, anno, mese};
}

Condizione ProprioPeriodoNei(DbDialetto::Motore motore, const Mesi &mesi)
{
    const bool unAnno = mesi.annoDa == mesi.annoA;
    const int chiaveDa = mesi.annoDa * 100 + mesi.meseDa;
    const int chiaveA = mesi.annoA * 100 + mesi.meseA;
    // Within one year the VAT month's own bounds serve the index's second column.
    const int periodoDa = unAnno ? mesi.meseDa : 1;
    // Across years the month cannot be bounded alone: November 2023 to February 2024 would ask for
    // 11 to 2 and match nothing. So 1 to 12 is used, and the combined key cuts the ends.
    const int periodoA = unAnno ? mesi.meseA : 12;
    const QString anni =
        unAnno ? QStringLiteral("MovPnTes.AnnoIva = ?") : QStringLiteral("MovPnTes.AnnoIva BETWEEN ? AND ?");
    const QVariantList valoriAnni =
        unAnno ? QVariantList{mesi.annoDa} : QVariantList{mesi.annoDa, mesi.annoA};
    const QString meseData = DbDialetto::AnnoMese(motore, DataReg);
    Condizione c;
    // Its VAT year and month.
    c.sql = QStringLiteral("(") + anni + QStringLiteral(" AND MovPnTes.PeriodoIva BETWEEN ? AND ?");
    c.valori << valoriAnni << periodoDa << periodoA;
    if (!unAnno) {
        c.sql += QStringLiteral(" AND MovPnTes.AnnoIva * 100 + MovPnTes.PeriodoIva BETWEEN ? AND ?");
        c.valori << chiaveDa << chiaveA;
    }
    c.sql += u')';
    // Its VAT year and the month of its date: a VAT month Null or 0, each on the index.
    for (const QString &nessuno : {QStringLiteral("IS NULL"), QStringLiteral("= 0")}) {
        // The % binds before the +, so AnnoIva 2024 with a date in March 2023 gives 202400 + 3 =
        // 202403.
        c.sql += QStringLiteral(" OR (") + anni + QStringLiteral(" AND MovPnTes.PeriodoIva ") + nessuno +
                 QStringLiteral(" AND MovPnTes.AnnoIva * 100 + ") + meseData +
                 QStringLiteral(" % 100 BETWEEN ? AND ?)");
        c.valori << valoriAnni << chiaveDa << chiaveA;
    }
    // The year of its date and its VAT month: a VAT year Null or 0.
    for (const QString &nessuno : {QStringLiteral("IS NULL"), QStringLiteral("= 0")}) {
        // Dividing by 100 has to drop the month: 202303 becomes 2023, then 202300, and VAT month 5
        // makes 202305.
        c.sql += QStringLiteral(" OR (MovPnTes.AnnoIva ") + nessuno +
                 QStringLiteral(" AND MovPnTes.PeriodoIva BETWEEN ? AND ? AND (") + meseData +
                 QStringLiteral(" / 100) * 100 + MovPnTes.PeriodoIva BETWEEN ? AND ?)");
        c.valori << periodoDa << periodoA << chiaveDa << chiaveA;
    }
    c.sql = QStringLiteral("(") + c.sql + QStringLiteral(")");
    return c;
}

Condizione PerDataNeiGiorni(DbDialetto::Motore motore, const QDate &da, const QDate &a)
{
    Condizione c;
    QString giorni = DbDialetto::IntervalloDate(motore, DataReg, da.isValid(), a.isValid());
    // An empty interval text is replaced by a test that the date exists, since the AND below needs
    // a left operand.
    if (giorni.isEmpty())
        giorni = DbDialetto::DataONull(motore, DataReg) + QStringLiteral(" IS NOT NULL");
    if (da.isValid())
        c.valori << da;
    if (a.isValid())
        c.valori << a;
    c.sql = QStringLiteral("(") + giorni + QStringLiteral(" AND NOT ") + ProprioPeriodo + QStringLiteral(")");
    return c;
}

Condizione Nei(DbDialetto::Motore motore, const Mesi &mesi)
{
    Condizione c = ProprioPeriodoNei(motore, mesi);
    const Condizione perData = PerDataNeiGiorni(motore, mesi.PrimoGiorno(), mesi.UltimoGiorno());
    c.sql = QStringLiteral("(") + c.sql + QStringLiteral(" OR ") + perData.sql + QStringLiteral(")");
    c.valori << perData.valori;
    return c;
}

Condizione SenzaDataNegliAnni(DbDialetto::Motore motore, int annoDa, int annoA)
{
    // A full VAT year and month place a row without any date, so such rows are excluded. AnnoIva
    // 2023 with month 0 is named under 2023, while AnnoIva 0 falls back to MovPnTes.Anno.
    return {QStringLiteral("(") + DbDialetto::DataONull(motore, DataReg) +
                QStringLiteral(" IS NULL AND NOT (COALESCE(MovPnTes.AnnoIva, 0) >= 1"
                               " AND COALESCE(MovPnTes.PeriodoIva, 0) BETWEEN 1 AND 12)"
                               " AND CASE WHEN COALESCE(MovPnTes.AnnoIva, 0) >= 1 THEN MovPnTes.AnnoIva"
                               " ELSE MovPnTes.Anno END BETWEEN ? AND ?)"),
            {annoDa, annoA}};
}

QString ChiaveProprioPeriodo(DbDialetto::Motore motore)
{
    const QString meseData = DbDialetto::AnnoMese(motore, DataReg);
    // NULLIF turns 0 into Null so that COALESCE moves on to the date, matching how Di treats 0.
    return QStringLiteral("COALESCE(NULLIF(MovPnTes.AnnoIva, 0), ") + meseData +
           QStringLiteral(" / 100) * 100 + COALESCE(NULLIF(MovPnTes.PeriodoIva, 0), ") + meseData +
           QStringLiteral(" % 100)");
}

} // namespace CollocazioneIva
