#include "DbDialetto.h"
#include "FunVarie.h"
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
// lett. c DPR 633/1972): all the year's, or those of the periods that condizione selects.
Valuta Utilizzo(const RichiestaTotali &r, const QString &condizione, QList<Variant> parametri)
{
    const QString t = r.TabIvaProg();
    const QString somma = FunVarie::SqlIIfNull(t + QStringLiteral(".Imponibile"), QStringLiteral("0")) +
                          QStringLiteral(" + ") +
                          FunVarie::SqlIIfNull(t + QStringLiteral(".ImponibCee"), QStringLiteral("0"));
    QList<Variant> tutti = {Variant(QStringLiteral("S")), Variant(r.chiusura.attivita)};
    tutti << parametri << Variant(r.chiusura.anno) << Variant(QStringLiteral("A"));
    const QString sql = QStringLiteral("SELECT SUM(%1) AS Somma").arg(somma) + DaProgressiviLibriTabIva(t) +
                        QStringLiteral(" WHERE %3 = ? AND LibriIva.Attivita = ?%2"
                                       " AND %1.Anno = ? AND %1.TipoReg = ?")
                            .arg(t, condizione, DbDialetto::Indicatore(QStringLiteral("TabIva.AggPlafond")));
    const auto sel = Apri(r, sql, tutti);
    return sel->Rs().Vuoto(sel->Handle()) ? Valuta() : Importo(*sel, QStringLiteral("Somma"));
}

// The Plafond row of a period (0: the year's), nullopt when there is none.
std::optional<Valuta> RigaPlafond(const RichiestaTotali &r, qint16 periodo)
{
    const auto sel =
        Apri(r,
             QStringLiteral("SELECT Plafond.Plafond AS Plafond FROM Plafond"
                            " WHERE Plafond.Anno = ? AND Plafond.DitAttivita = ? AND Plafond.Periodo = ?"),
             {Variant(r.chiusura.anno), Variant(r.chiusura.attivita), Variant(periodo)});
    if (sel->Rs().Vuoto(sel->Handle()))
        return std::nullopt;
    return Importo(*sel, QStringLiteral("Plafond"));
}

} // namespace

EsitoPasso CalcolaPlafond(const RichiestaTotali &r, TotaliLiquidazione &t)
{
    return Esegui(FrasePlafond, [&] {
        if (!Uguale(r.plafond, u"S")) {
            t.muPlafDisp = {};
            t.muPlafUtil = {};
            return EsitoPasso{};
        }
        Valuta disponibile, utilizzato;
        if (r.Annuale()) {
            // The year's plafond is its own row, or else the sum of the period rows: never both.
            if (const auto anno = RigaPlafond(r, 0)) {
                disponibile = *anno;
            } else {
                const auto sel = Apri(r,
                                      QStringLiteral("SELECT SUM(Plafond.Plafond) AS Plafond FROM Plafond"
                                                     " WHERE Plafond.Anno = ? AND Plafond.DitAttivita = ?"
                                                     " AND Plafond.Periodo > 0"),
                                      {Variant(r.chiusura.anno), Variant(r.chiusura.attivita)});
                disponibile = Importo(*sel, QStringLiteral("Plafond"));
            }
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
