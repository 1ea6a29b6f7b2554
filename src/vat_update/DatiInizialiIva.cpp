/*
 * Reads the stored settlement kind of an activity's yearly VAT data and words the messages for
 * data that are missing or unusable. LeggiTipoLiq turns text into the enum and Lettera turns it
 * back, giving "M", "T" or empty text. The invalid-kind message is the missing-data text followed
 * by its cause.
 */
#include "DatiInizialiIva.h"

#include "DbDialetto.h"
#include "UtilComuni.h"

namespace DatiInizialiIva
{

TipoLiq LeggiTipoLiq(const QString &valore)
{
    const QString tipo = DbDialetto::IndicatoreDi(valore);
    if (tipo == u"M")
        return TipoLiq::Mensile;
    if (tipo == u"T")
        return TipoLiq::Trimestrale;
    return TipoLiq::Nessuno;
}

QString Lettera(TipoLiq tipo)
{
    switch (tipo) {
    case TipoLiq::Mensile:
        return QStringLiteral("M");
    case TipoLiq::Trimestrale:
        return QStringLiteral("T");
    case TipoLiq::Nessuno:
        break;
    }
    return {};
}

QString CausaTipoLiq(const QString &valore)
{
    // Null and '' alike: nothing was entered.
    if (valore.isEmpty())
        return QStringLiteral("il tipo di liquidazione non è indicato ('M' mensile o 'T' trimestrale)");
    return QStringLiteral("il tipo di liquidazione '%1' non è né 'M' (mensile) né 'T' (trimestrale)")
        .arg(UtilComuni::ValoreVisibile(valore));
}

QString MsgMancanti(int anno, const QString &attivita)
{
    // A year of 0 or less is left out, so year 0 with an empty activity gives the bare sentence.
    QString testo = QStringLiteral("Mancano i dati iniziali IVA");
    if (anno > 0)
        testo += QStringLiteral(" dell'anno %1").arg(anno);
    if (!attivita.isEmpty())
        testo += QStringLiteral(" per l'attività \"%1\"").arg(attivita);
    return testo;
}

QString MsgTipoLiqNonValido(int anno, const QString &attivita, const QString &valore)
{
    return MsgMancanti(anno, attivita) + QStringLiteral(": ") + CausaTipoLiq(valore);
}

} // namespace DatiInizialiIva
