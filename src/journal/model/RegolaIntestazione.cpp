/*
 * Keeps, for each accounting year, the first journal line whose heading follows the rule, by
 * handing SegnoRegola the table, key, column and wording it needs. Reading, writing and removal go
 * through the same Libro description, so they address the same mark.
 */
#include "RegolaIntestazione.h"

#include "GioBolla.h"
#include "SegnoRegola.h"
#include "UtilComuni.h"

namespace RegolaIntestazione
{

namespace
{

SegnoRegola::Libro Libro(qint16 anno)
{
    return {QString::fromLatin1(Tabella),
            {{QStringLiteral("Anno"), Variant(anno)}},
            {QStringLiteral("PrimaRigaIntest")},
            QStringLiteral("il giornale dell'anno %1").arg(anno),
            QStringLiteral("riga"),
            QStringLiteral("l'intestazione di una registrazione sul foglio della sua prima riga")};
}

} // namespace

bool PrimaRiga(const ContestoGioBolla &ctx, qint16 anno, qint32 &riga, QString *errore)
{
    // Stays at this value when the read succeeds without giving a line, so no line of the year
    // falls under the rule.
    riga = Nessuna;
    std::optional<SegnoRegola::Valore> valore;
    // Without a mark every printed line is an earlier version's, every line still to print this version's.
    const auto senzaSegno = [&ctx, anno](SegnoRegola::Valore &v, QString *motivo) {
        GioBolla::Esercizio es;
        if (!GioBolla::LeggiEsercizio(ctx, anno, es, motivo))
            return false;
        // With a stored last line of 120 the rule starts at 121; a year without its row has
        // ultRiga 0 and gives 1.
        v = {Variant(es.ultRiga + 1)};
        return true;
    };
    if (!SegnoRegola::Leggi(ctx, Libro(anno), senzaSegno, valore, errore))
        return false;
    if (valore)
        riga = UtilComuni::ALong(valore->value(0));
    return true;
}

bool Scrivi(const ContestoGioBolla &ctx, qint16 anno,
            const std::function<bool(qint32 &riga, QString *errore)> &riga, Segno &segno, QString *errore)
{
    // The lambda wraps the caller's typed line as the single value of the mark, and passes its
    // failure on with the reason. It holds riga by reference, so it may run only during this call.
    return SegnoRegola::Scrivi(
        ctx, Libro(anno),
        [&riga](SegnoRegola::Valore &v, QString *motivo) {
            qint32 r = 0;
            if (!riga(r, motivo))
                return false;
            v = {Variant(r)};
            return true;
        },
        segno, errore);
}

bool Togli(const ContestoGioBolla &ctx, qint16 anno, const Segno &segno, QString *errore)
{
    return SegnoRegola::Togli(ctx, Libro(anno), segno, errore);
}

QString MsgNonConservato(qint16 anno, const QString &perche)
{
    return SegnoRegola::MsgNonConservato(Libro(anno), perche);
}

} // namespace RegolaIntestazione
