#include "DbDialetto.h"
#include "TotaliChiuIva.h"
#include "TotaliInterni.h"

#include <optional>

namespace TotaliChiuIva
{

using namespace Interni;

namespace
{

const QString FrasePlafond = QStringLiteral("Errore durante il calcolo del plafond");

// The taxable purchases of the activity's registers made without VAT on the plafond (art. 8 c.1
// lett. c DPR 633/1972): all the year's, or those of the periods that condizione selects. Their
// amounts are read first as the VAT update reads them: one that is none stops the step.
Valuta Utilizzo(const RichiestaTotali &r, const QString &condizione, QList<Variant> parametri)
{
    const QString t = r.TabIvaProg();
    const QString somma = ImportoSql(r, t + QStringLiteral(".Imponibile")) + QStringLiteral(" + ") +
                          ImportoSql(r, t + QStringLiteral(".ImponibCee"));
    QList<Variant> tutti = {Variant(r.chiusura.attivita)};
    tutti << parametri << Variant(r.chiusura.anno) << Variant(QStringLiteral("A"));
    const QString da =
        DaProgressiviLibriTabIva(t) +
        QStringLiteral(" WHERE %3 AND LibriIva.Attivita = ?%2"
                       " AND %1.Anno = ? AND %1.TipoReg = ?")
            .arg(t, condizione,
                 DbDialetto::IndicatoreTra(QStringLiteral("TabIva.AggPlafond"), {QStringLiteral("S")},
                                           DbDialetto::FormaIndicatore::RigaPerRiga));
    Letture letture;
    LeggiImportiProgressivi(r, t, da, tutti, {QStringLiteral("Imponibile"), QStringLiteral("ImponibCee")},
                            letture);
    letture.Ferma();
    const auto sel = Apri(r, QStringLiteral("SELECT SUM(%1) AS Somma").arg(somma) + da, tutti);
    return sel->Rs().Vuoto(sel->Handle()) ? Valuta() : Importo(*sel, QStringLiteral("Somma"));
}

// The plafond rows of the activity's year that condizione selects, read as the VAT update reads an
// amount; the sum of their Plafond, nullopt without a row.
std::optional<Valuta> RighePlafond(const RichiestaTotali &r, const QString &condizione,
                                   const QList<Variant> &altri)
{
    QList<Variant> parametri = {Variant(r.chiusura.anno), Variant(r.chiusura.attivita)};
    parametri << altri;
    QSqlQuery q = ApriGrezza(r,
                             QStringLiteral("SELECT Plafond.Periodo, Plafond.Plafond FROM Plafond"
                                            " WHERE Plafond.Anno = ? AND Plafond.DitAttivita = ?") +
                                 condizione,
                             parametri);
    Letture letture;
    std::optional<Valuta> somma;
    while (q.next())
        somma = somma.value_or(Valuta()) +
                letture.Importo(QStringLiteral("plafond del periodo %1/%2 dell'attività \"%3\"")
                                    .arg(q.value(0).toString())
                                    .arg(r.chiusura.anno)
                                    .arg(r.chiusura.attivita),
                                QStringLiteral("Plafond"), q.value(1));
    FineGrezza(q);
    letture.Ferma();
    return somma;
}

// The Plafond row of a period (0: the year's), nullopt when there is none.
std::optional<Valuta> RigaPlafond(const RichiestaTotali &r, qint16 periodo)
{
    return RighePlafond(r, QStringLiteral(" AND Plafond.Periodo = ?"), {Variant(periodo)});
}

} // namespace

EsitoPasso CalcolaPlafond(const RichiestaTotali &r, TotaliLiquidazione &t)
{
    return Esegui(FrasePlafond, [&] {
        // The activity keeps the plafond as the VAT update reads it when it writes its use.
        if (DbDialetto::IndicatoreDi(r.plafond) != u"S") {
            t.muPlafDisp = {};
            t.muPlafUtil = {};
            return EsitoPasso{};
        }
        Valuta disponibile, utilizzato;
        if (r.Annuale()) {
            // The year's plafond is its own row, or else the sum of the period rows: never both.
            if (const auto anno = RigaPlafond(r, 0))
                disponibile = *anno;
            else
                disponibile =
                    RighePlafond(r, QStringLiteral(" AND Plafond.Periodo > 0"), {}).value_or(Valuta());
            utilizzato = Utilizzo(r, QString(), {});
        } else {
            const QString t = r.TabIvaProg();
            // The period's row, or else the year's.
            std::optional<Valuta> riga = RigaPlafond(r, r.chiusura.periodo);
            if (!riga)
                riga = RigaPlafond(r, 0);
            disponibile = riga.value_or(Valuta());
            // Less what the earlier periods of the year used. Without any plafond the use still
            // counts, so that an overrun shows.
            if (r.chiusura.periodo > 1)
                disponibile -=
                    Utilizzo(r, QStringLiteral(" AND %1.Periodo < ?").arg(t), {Variant(r.chiusura.periodo)});
            utilizzato =
                Utilizzo(r, QStringLiteral(" AND %1.Periodo = ?").arg(t), {Variant(r.chiusura.periodo)});
        }
        t.muPlafDisp = disponibile;
        t.muPlafUtil = utilizzato;
        return EsitoPasso{};
    });
}

} // namespace TotaliChiuIva
