/*
 * Converts the ventilation figures of a settlement to a JSON object and back. Ventilazione writes
 * the receipts, the base year and the rates in use; RipristinaVentilazione checks such an object
 * and loads it over the derived figures. The rates sit in numbered places starting from 1, and the
 * writer drops the empty ones, so a restore keeps their order but not their place numbers.
 */
#include "FigureStampaVentilazione.h"

#include "FigureJson.h"
#include "scChiuIvaDati.h"

#include <QJsonArray>

namespace FigureStampa
{

using Json::Importo;

QJsonObject Ventilazione(const scChiuIvaDati &d)
{
    // The places a line of either table printed: a rate whose base added up to zero printed none.
    QJsonArray aliquote;
    // Place 0 is not used, here or in the restore.
    for (qint16 i = 1; i < scChiuIvaDati::NumPostiVent; ++i) {
        // A place is dropped only when all four amounts are zero; its rate alone does not keep it.
        // If places 1 and 3 are filled, the array has two elements and they come back as places 1
        // and 2.
        if (d.ouSomBaseXAliq(i).eZero() && d.ouPercInciXAliq(i).eZero() && d.ouImponibXAliq(i).eZero() &&
            d.ouImpostaXAliq(i).eZero())
            continue;
        aliquote.append(QJsonObject{{QStringLiteral("Aliquota"), d.odAliquotaXIncDaVent(i)},
                                    {QStringLiteral("Base"), d.ouSomBaseXAliq(i).aTesto(4)},
                                    {QStringLiteral("Incidenza"), d.ouPercInciXAliq(i).aTesto(4)},
                                    {QStringLiteral("Imponibile"), d.ouImponibXAliq(i).aTesto(4)},
                                    {QStringLiteral("Imposta"), d.ouImpostaXAliq(i).aTesto(4)}});
    }
    return QJsonObject{{QStringLiteral("Incassi"), d.ouIncassiDaVent.aTesto(4)},
                       {QStringLiteral("AnnoBase"), int(d.oiAnnoBaseVent)},
                       {QStringLiteral("Aliquote"), aliquote}};
}

bool RipristinaVentilazione(const QJsonValue &v, scChiuIvaDati &d)
{
    if (!v.isObject())
        return false;
    const QJsonObject o = v.toObject();
    const std::optional<Valuta> incassi = Importo(o.value(QStringLiteral("Incassi")));
    const std::optional<qint16> anno = Json::Intero(o.value(QStringLiteral("AnnoBase")));
    const QJsonValue aliquote = o.value(QStringLiteral("Aliquote"));
    // There are NumPostiVent - 1 usable places. If the constant were 5, four rates would fit in
    // places 1 to 4 and a fifth would be refused here, which keeps the index below within range.
    if (!incassi || !anno || !aliquote.isArray() || aliquote.toArray().size() >= scChiuIvaDati::NumPostiVent)
        return false;

    scChiuIvaDati letti = d;
    // Empties every place first. Otherwise, with three rates derived and two kept, the third
    // derived one would remain beside the kept ones.
    for (qint16 i = 1; i < scChiuIvaDati::NumPostiVent; ++i) {
        letti.odAliquotaXIncDaVent(i, 0);
        letti.ouSomBaseXAliq(i, Valuta());
        letti.ouPercInciXAliq(i, Valuta());
        letti.ouImponibXAliq(i, Valuta());
        letti.ouImpostaXAliq(i, Valuta());
    }
    qint16 i = 0;
    for (const QJsonValue &a : aliquote.toArray()) {
        const QJsonObject riga = a.toObject();
        const std::optional<double> aliquota = Json::Numero(riga.value(QStringLiteral("Aliquota")));
        const std::optional<Valuta> base = Importo(riga.value(QStringLiteral("Base")));
        const std::optional<Valuta> incidenza = Importo(riga.value(QStringLiteral("Incidenza")));
        const std::optional<Valuta> imponibile = Importo(riga.value(QStringLiteral("Imponibile")));
        const std::optional<Valuta> imposta = Importo(riga.value(QStringLiteral("Imposta")));
        if (!aliquota || !base || !incidenza || !imponibile || !imposta)
            return false;
        // Moves on only after the element has been read, so the first rate lands in place 1.
        ++i;
        letti.odAliquotaXIncDaVent(i, *aliquota);
        letti.ouSomBaseXAliq(i, *base);
        letti.ouPercInciXAliq(i, *incidenza);
        letti.ouImponibXAliq(i, *imponibile);
        letti.ouImpostaXAliq(i, *imposta);
    }
    letti.ouIncassiDaVent = *incassi;
    letti.oiAnnoBaseVent = *anno;
    // The one write to d: each false above returns before it.
    d = letti;
    return true;
}

} // namespace FigureStampa
