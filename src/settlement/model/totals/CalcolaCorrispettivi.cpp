#include "AziendaUtilIva.h"
#include "DbConnessioni.h"
#include "RigaProgressivo.h"
#include "TotaliChiuIva.h"
#include "TotaliInterni.h"
#include "UtilComuni.h"

#include <algorithm>

namespace TotaliChiuIva
{

using namespace Interni;

namespace
{

const QString FraseCorrispettivi = QStringLiteral("Errore durante il calcolo dei corrispettivi");

// The ventilation base by ascending rate, and the total of the rates above zero: a rate whose credit
// notes exceed its purchases for resale takes no share, since a share below zero would take VAT off
// the receipts of the other rates.
struct Base {
    QList<ChiuIva::AliquotaVentilata> righe;
    Valuta totale;

    // No rate above zero: nothing to spread the receipts by.
    bool Vuota() const { return totale <= Valuta(); }
};

// The activity's purchases of goods for resale, VAT included, of the table tab (the progressives or
// their working twin) in the year anno, by rate: from period 1 to fino, the whole year when fino is 0.
Base LeggiBase(const RichiestaTotali &r, const QString &tab, qint16 anno, qint16 fino)
{
    QList<Variant> parametri = {Variant(anno), Variant(r.chiusura.attivita)};
    QString dove = DaProgressiviLibriTabIva(tab) +
                   QStringLiteral(" WHERE %1.Anno = ? AND LibriIva.Attivita = ?").arg(tab);
    if (fino != 0) {
        dove += QStringLiteral(" AND %1.Periodo >= 1 AND %1.Periodo <= ?").arg(tab);
        parametri << Variant(fino);
    }
    dove += QStringLiteral(" AND %1.TipoReg = ?").arg(tab);
    parametri << Variant(QStringLiteral("A"));

    // The base read as the update reads it, and the kind and rate of each code in it as the update
    // reads them: a kind that is none of 0 to 5 is named; a taxable code's rate that is none, or
    // below 0, would spread the code's share at a rate that is not its own.
    Letture letture;
    LeggiImportiProgressivi(r, tab, dove, parametri, {QStringLiteral("BaseVentilaz")}, letture,
                            QStringLiteral("TabIva.Iva, TabIva.TipoIva, TabIva.Aliquota"),
                            [&](const QSqlQuery &q, const QList<Valuta> &base) {
                                if (base.first().eZero())
                                    return;
                                const QString tipo = q.value(7).toString();
                                letture.TipoIva(q.value(6).toString(), tipo);
                                if (RigaProgressivo::TipoAdAliquota(tipo))
                                    letture.Aliquota(q.value(6).toString(), q.value(8));
                            });
    letture.Ferma();

    const QString aliquota = r.db->NumeroONull(r.conn, QStringLiteral("TabIva.Aliquota"));
    const QString sql = QStringLiteral("SELECT SUM(%1) AS BaseVentilaz, %2 AS Aliquota")
                            .arg(ImportoSql(r, tab + QStringLiteral(".BaseVentilaz")), aliquota) +
                        dove + QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(aliquota);
    Base base;
    const auto sel = Apri(r, sql, parametri);
    for (; !sel->Rs().Fine(sel->Handle()); sel->Rs().Succ(sel->Handle())) {
        ChiuIva::AliquotaVentilata riga;
        riga.aliquota = UtilComuni::ADouble(sel->Rs().Campo(sel->Handle(), QStringLiteral("Aliquota")));
        riga.somBase = Importo(*sel, QStringLiteral("BaseVentilaz"));
        if (riga.somBase > Valuta())
            base.totale += riga.somBase;
        base.righe << riga;
    }
    return base;
}

// Receipts with nothing to spread them by cannot be ventilated: the VAT due would miss them.
QString MsgSenzaBase(const RichiestaTotali &r, const Valuta &incassi)
{
    const qint16 anno = r.chiusura.anno;
    return QStringLiteral("Errore durante il calcolo dei corrispettivi: corrispettivi da ventilare di ") +
           UtilComuni::Formatta(Variant(incassi), QStringLiteral("#,##0.00")) +
           QStringLiteral(" senza acquisti di beni destinati alla rivendita né nel %1%2 né nel %3: si"
                          " potranno ventilare quando saranno nel programma acquisti di beni destinati"
                          " alla rivendita dell'uno o dell'altro anno")
               .arg(anno)
               .arg(r.Annuale() ? QString() : QStringLiteral(" fino al periodo"))
               .arg(anno - 1);
}

} // namespace

EsitoPasso CalcolaCorrispettivi(const RichiestaTotali &r, TotaliLiquidazione &t)
{
    t.ventilazione.clear();
    t.muIncassiDaVent = {};
    t.miAnnoBaseVent = 0;
    return Esegui(FraseCorrispettivi, [&] {
        // The receipts to ventilate of the period, or of the year at the annual closing, read as the
        // VAT update reads an amount; the update writes them on every row it makes, so Null is named.
        const QString p = r.TabIvaProgPeriod();
        QList<Variant> parametri = {Variant(r.chiusura.anno), Variant(r.chiusura.attivita)};
        QString sql = QStringLiteral("SELECT %1.Anno, %1.Periodo, %1.DitAttivita, %1.IncassiDaVent FROM %1"
                                     " WHERE %1.Anno = ? AND %1.DitAttivita = ?")
                          .arg(p);
        if (!r.Annuale()) {
            sql += QStringLiteral(" AND %1.Periodo = ?").arg(p);
            parametri << Variant(r.chiusura.periodo);
        }
        Letture letture;
        Valuta incassi;
        {
            QSqlQuery q = ApriGrezza(r, sql, parametri);
            while (q.next())
                incassi += letture.Importo(
                    QStringLiteral("incassi da ventilare del periodo %1/%2 dell'attività \"%3\"")
                        .arg(q.value(1).toString(), q.value(0).toString(), q.value(2).toString()),
                    ElencoValori::Di("IvaProgPeriod", "IncassiDaVent"), q.value(3));
            FineGrezza(q);
        }
        letture.Ferma();
        if (incassi.eZero())
            return EsitoPasso{};

        // The purchases of goods for resale of the year up to the period (DM 24/02/1973 art. 1). A
        // shop that sells from last year's stock before the year has a rate above zero spreads its
        // receipts by last year's purchases, as the VAT update left them: its VAT is then due at
        // once, and the annual closing puts it right on the year's own purchases.
        Base base = LeggiBase(r, r.TabIvaProg(), r.chiusura.anno, r.Annuale() ? 0 : r.chiusura.periodo);
        if (base.Vuota()) {
            // The working twins hold the settled year only: the year before is read as its update left it.
            const qint16 annoPrima = static_cast<qint16>(r.chiusura.anno - 1);
            base = LeggiBase(r, QStringLiteral("IvaProg"), annoPrima, 0);
            if (base.Vuota())
                return EsitoPasso::Errore(MsgSenzaBase(r, incassi));
            t.miAnnoBaseVent = annoPrima;
        }
        QList<ChiuIva::AliquotaVentilata> &righe = base.righe;
        const Valuta totale = base.totale;

        // The last rate above zero takes what the rounding leaves, so that the incidences add up
        // to 100 and the shares to the receipts; a rate at or below zero keeps no share, and the
        // sheet names one below zero as left out.
        qsizetype ultima = righe.size() - 1;
        while (righe.at(ultima).somBase <= Valuta())
            --ultima;
        const int d = r.Decimali();
        Valuta sommaInci, sommaQuote;
        for (qsizetype k = 0; k < righe.size(); ++k) {
            ChiuIva::AliquotaVentilata &riga = righe[k];
            if (riga.somBase <= Valuta())
                continue;
            Valuta quota;
            if (k == ultima) {
                riga.percInci = Valuta::daUnita(100) - sommaInci;
                quota = incassi - sommaQuote;
            } else {
                riga.percInci = Valuta::proporzione(Valuta::daUnita(100), riga.somBase, totale, 4);
                quota = Valuta::proporzione(incassi, riga.somBase, totale, d);
            }
            sommaInci += riga.percInci;
            sommaQuote += quota;
            // Scorporo of the VAT-inclusive share (art. 27 DPR 633/1972).
            riga.imponib = AziendaUtil::ScorporaIva(quota, riga.aliquota, d, r.decimali.arrotIvaEuro);
            riga.imposta = quota - riga.imponib;
        }
        t.ventilazione = righe;
        t.muIncassiDaVent = incassi;
        return EsitoPasso{};
    });
}

} // namespace TotaliChiuIva
