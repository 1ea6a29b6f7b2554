/*
 * Works out the VAT base of the travel agency margin scheme and reads the stored data around it:
 * the rate, the credit of cost and whether a period is closed for good. The calculation touches no
 * database: it takes the period's totals and the earlier credit of cost as arguments, and returns
 * either a gross base or a new credit. The three readers each open their own recordset and report
 * a failed query in the errore field of their result instead of throwing, so a caller has to look
 * at errore before it trusts the other fields.
 */
#include "Art74Ter.h"

#include "ChiuIva.h"
#include "ColonneIvaDichPeriod.h"
#include "DbDialetto.h"
#include "DbRecordset.h"
#include "DestinazioneIva.h"
#include "UtilComuni.h"
#include "scChiuIve.h"

#include <QStringList>
#include <algorithm>

namespace ChiuIva
{

namespace
{

bool Uguale(const QString &a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// Receipts (V and C) less costs (A), for the EU part alone: non-EU amounts end in t8bis and c2,
// which never reach lordo. With r1 500, r3 1000, c1 600, m1 300, m2 100 and k 100: p is 75, rm
// 750, t8 1250, t9 900 and lordo 250. Without totals every sum stays zero and a positive k comes
// back whole as credito.
FigureArt74Ter CalcolaArt74Ter(const scChiuIve &totali, Valuta k, int decimali, bool perEccesso)
{
    FigureArt74Ter f;
    if (totali.ocCollIvaTot) {
        for (const auto &v : *totali.ocCollIvaTot) {
            if (Uguale(v->osAcqVenCor, u"V") || Uguale(v->osAcqVenCor, u"C")) {
                f.r1 += v->oda74InterCee;
                f.r2 += v->oda74InterFuoriCee;
                f.r3 += v->oda74InterMistiCee + v->oda74InterMistiNoCee;
            } else if (Uguale(v->osAcqVenCor, u"A")) {
                f.c1 += v->oda74InterCee;
                f.c2 += v->oda74InterFuoriCee;
                f.c3 += v->oda74InterMistiCee + v->oda74InterMistiNoCee;
                f.m1 += v->oda74InterMistiCee;
                f.m2 += v->oda74InterMistiNoCee;
            }
        }
    }
    // The receipts of mixed trips go to the EU in the share of their EU costs, a whole percentage.
    f.p = f.c3.eZero() ? 0.0 : UtilComuni::Arrotonda(f.m1.aDouble() / f.c3.aDouble() * 100, 'A', 1);
    // The number of decimals is held between 0 and 4 whatever the caller passes.
    f.rm = f.r3.per(f.p / 100).arrotonda(std::clamp(decimali, 0, 4), perEccesso ? 'S' : 'A');
    f.t8 = f.rm + f.r1;
    // The non-EU share is what remains of r3, not a second rounding, so the two shares always add
    // up to r3.
    f.t8bis = f.r3 + f.r2 - f.rm;
    f.t9 = f.c1 + f.m1;
    f.k = k;
    // Costs above receipts leave no base: the difference is a credit of cost for the next period.
    f.lordo = f.t8 - f.t9 - f.k;
    if (f.lordo < Valuta()) {
        // The credit must be taken before lordo is cleared. In the example above, a k of 400 gives
        // lordo -50, hence credito 50 and lordo 0.
        f.credito = -f.lordo;
        f.lordo = Valuta();
    }
    return f;
}

// The flagged code with the lowest Iva wins. Without one, trovata stays false and the second query
// only fills codiceOrdinario, setting no rate.
AliquotaArt74Ter LeggiAliquotaArt74Ter(DbConnessioni &db, const QString &conn)
{
    AliquotaArt74Ter a;
    DbRecordset rs;
    const QString h =
        rs.Apri(db, conn,
                QStringLiteral("SELECT TabIva.Iva, TabIva.Aliquota FROM TabIva WHERE ") +
                    DbDialetto::IndicatoreTra(QStringLiteral("TabIva.A74IvaArt74Ter"), {QStringLiteral("S")},
                                              DbDialetto::FormaIndicatore::RigaPerRiga) +
                    QStringLiteral(" ORDER BY TabIva.Iva"));
    if (h.isEmpty()) {
        a.errore = rs.UltimoErrore();
        return a;
    }
    if (!rs.Vuoto(h)) {
        a.trovata = true;
        a.codice = rs.Campo(h, QStringLiteral("Iva")).toString();
        // A rate left empty is no rate: read as 0 it would take the margin's VAT away unseen.
        const Variant aliquota = rs.Campo(h, QStringLiteral("Aliquota"));
        a.senzaAliquota = aliquota.isNull() || aliquota.toString().trimmed().isEmpty();
        a.aliquota = a.senzaAliquota ? 0 : UtilComuni::ADouble(aliquota);
        // A negative rate is flagged, not refused: the decision is left to the caller.
        a.negativa = a.aliquota < 0;
    }
    rs.Chiudi(h);
    if (a.trovata)
        return a;
    // The margin bears the ordinary rate (art. 16 DPR 633/1972): the first code at 22 % of kind 0 (or
    // none), its kind read as every reader reads it: one that is no kind is not 0.
    const QString o = rs.Apri(
        db, conn,
        QStringLiteral(
            "SELECT TabIva.Iva, TabIva.TipoIva FROM TabIva WHERE TabIva.Aliquota = 22 ORDER BY TabIva.Iva"));
    if (o.isEmpty()) {
        a.errore = rs.UltimoErrore();
        return a;
    }
    for (; !rs.Fine(o); rs.Succ(o))
        if (DestinazioneIva::LeggiTipoIva(rs.Campo(o, QStringLiteral("TipoIva")).toString()).Numero() == 0) {
            a.codiceOrdinario = rs.Campo(o, QStringLiteral("Iva")).toString();
            break;
        }
    rs.Chiudi(o);
    return a;
}

// periodo is matched as the row stores it, with no special case for the annual closing. A missing
// row is no error: credito keeps its initial value.
CreditoCostoArt74Ter LeggiCreditoCostoArt74Ter(DbConnessioni &db, const QString &conn, qint16 anno,
                                               const QString &attivita, qint16 periodo)
{
    CreditoCostoArt74Ter c;
    DbRecordset rs;
    const QString h = rs.Apri(db, conn,
                              QStringLiteral("SELECT IvaDichPeriod.Art74CreCosto FROM IvaDichPeriod"
                                             " WHERE IvaDichPeriod.Anno = ? AND IvaDichPeriod.DitAttivita = ?"
                                             " AND IvaDichPeriod.Periodo = ?"),
                              {Variant(anno), Variant(attivita), Variant(periodo)});
    if (h.isEmpty()) {
        c.errore = rs.UltimoErrore();
        return c;
    }
    if (!rs.Vuoto(h))
        c.credito = UtilComuni::AValuta(rs.Campo(h, QStringLiteral("Art74CreCosto")));
    rs.Chiudi(h);
    return c;
}

ChiusuraArt74Ter LeggiChiusuraArt74Ter(DbConnessioni &db, const QString &conn, qint16 anno,
                                       const QString &attivita, qint16 periodo)
{
    ChiusuraArt74Ter c;
    DbRecordset rs;
    if (periodo > 0) {
        const QString h = rs.Apri(db, conn,
                                  QStringLiteral("SELECT IvaRiep.Art74UltPerElab FROM IvaRiep"
                                                 " WHERE IvaRiep.Anno = ? AND IvaRiep.DitAttivita = ?"),
                                  {Variant(anno), Variant(attivita)});
        if (h.isEmpty()) {
            c.errore = rs.UltimoErrore();
            return c;
        }
        // The counter holds the last period run, so it covers the earlier ones too: at 5, period 3
        // is definitive and period 6 is not. No row means none is.
        c.definitiva =
            !rs.Vuoto(h) && UtilComuni::AInteger(rs.Campo(h, QStringLiteral("Art74UltPerElab"))) >= periodo;
        rs.Chiudi(h);
        return c;
    }
    // The annual closing moves no counter: its row says how it was stored.
    QStringList colonne{QString::fromLatin1(ColonneIvaDichPeriod::DaTrasmettere)};
    for (const auto &r : ColonneIvaDichPeriod::Dichiarazione)
        if (r.trasmissione && !r.valore)
            colonne << QString::fromLatin1(r.nome);
    const QString h = rs.Apri(db, conn,
                              QStringLiteral("SELECT ") + colonne.join(QStringLiteral(", ")) +
                                  QStringLiteral(" FROM IvaDichPeriod WHERE Anno = ? AND DitAttivita = ?"
                                                 " AND Periodo = 13"),
                              {Variant(anno), Variant(attivita)});
    if (h.isEmpty()) {
        c.errore = rs.UltimoErrore();
        return c;
    }
    if (!rs.Vuoto(h)) {
        // The first column has its own test, so it must stay at the head of the list; for the
        // others, one non-blank value is enough.
        c.definitiva = ColonneIvaDichPeriod::RigaDefinitiva(rs.Campo(h, colonne.first()).toString());
        for (qsizetype i = 1; i < colonne.size() && !c.definitiva; ++i)
            c.definitiva = !rs.Campo(h, colonne.at(i)).toString().trimmed().isEmpty();
    }
    rs.Chiudi(h);
    return c;
}

} // namespace ChiuIva
