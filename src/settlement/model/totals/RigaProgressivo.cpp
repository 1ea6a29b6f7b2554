/*
 * Builds the select list of a progressives query and turns the query's current row into a record
 * of amounts, VAT code data and flags. Leggi fetches by name the columns that Colonne selected, so
 * both calls need the same percLibri. The amounts follow the order of the Colonna enum and the
 * flags that of Indicatori. The code's kind is kept as text and interpreted only when Tipo or
 * TipoAdAliquota is called.
 */
#include "RigaProgressivo.h"

#include "DbDialetto.h"
#include "DestinazioneIva.h"
#include "SelezioneAperta.h"
#include "UtilComuni.h"

namespace
{

// The TabIva columns the totals read, all in the select list under their own names.
const QStringList ColonneTabIva = {
    QStringLiteral("Aliquota"),         QStringLiteral("Iva"),           QStringLiteral("Descrizione"),
    QStringLiteral("TipoIva"),          QStringLiteral("PercNonDetr"),   QStringLiteral("CessIntraCee"),
    QStringLiteral("ServCee"),          QStringLiteral("OpAttPass"),     QStringLiteral("A74InterCee"),
    QStringLiteral("A74InterFuoriCee"), QStringLiteral("A74InterMisti"), QStringLiteral("A74InterMistiNoCee"),
};

// Keeps Null apart from 0: SommaRigaProgressivi takes a stored 0 as the register's own percentage,
// and falls back to the activity's only when there is no value.
std::optional<double> Percentuale(SelezioneAperta &sel, const QString &campo)
{
    const Variant v = sel.Rs().CampoNull(sel.Handle(), campo);
    if (v.isNull())
        return std::nullopt;
    return UtilComuni::ADouble(v);
}

} // namespace

const QStringList &RigaProgressivo::NomiColonne()
{
    // The order must match the Colonna enum entry by entry, because Leggi stores the column named
    // at position c in importi[c]. A name out of place would put an amount under another column's
    // index without any error. For instance, BaseVentilaz is at 28 in both, after the fourteen
    // pairs at 0 to 27.
    static const QStringList nomi = {
        QStringLiteral("Imponibile"),
        QStringLiteral("Imposta"),
        QStringLiteral("ImponibTrasp"),
        QStringLiteral("ImpostaTrasp"),
        QStringLiteral("ImponibCee"),
        QStringLiteral("ImpostaCee"),
        QStringLiteral("ImponibileND"),
        QStringLiteral("ImpostaND"),
        QStringLiteral("ImponibRevCharge"),
        QStringLiteral("ImpostaRevCharge"),
        QStringLiteral("ImponibAutImpNoCee"),
        QStringLiteral("ImpostaAutImpNoCee"),
        QStringLiteral("ImponibAutImpRSM"),
        QStringLiteral("ImpostaAutImpRSM"),
        QStringLiteral("ImponibSosp"),
        QStringLiteral("ImpostaSosp"),
        QStringLiteral("ImponibSospIncPag"),
        QStringLiteral("ImpostaSospIncPag"),
        QStringLiteral("ImponibSospIncPagAnno"),
        QStringLiteral("ImpostaSospIncPagAnno"),
        QStringLiteral("ImponibIvaCassa"),
        QStringLiteral("ImpostaIvaCassa"),
        QStringLiteral("ImponibIvaCassaIncPag"),
        QStringLiteral("ImpostaIvaCassaIncPag"),
        QStringLiteral("ImponibIvaCassaIncPagAnno"),
        QStringLiteral("ImpostaIvaCassaIncPagAnno"),
        QStringLiteral("ImponibIvaCassaIncPagScad"),
        QStringLiteral("ImpostaIvaCassaIncPagScad"),
        QStringLiteral("BaseVentilaz"),
        QStringLiteral("ImponibSplitPay"),
        QStringLiteral("ImpostaSplitPay"),
    };
    return nomi;
}

QString RigaProgressivo::Colonne(const QString &tabella, bool percLibri)
{
    // The query joins several tables, so each column is qualified here, while Leggi asks for it by
    // its bare name.
    QStringList elenco = {tabella + QStringLiteral(".TipoReg"), tabella + QStringLiteral(".Pref")};
    for (const QString &c : NomiColonne())
        elenco << tabella + u'.' + c;
    for (const QString &c : ColonneTabIva)
        elenco << QStringLiteral("TabIva.") + c;
    if (percLibri)
        elenco << QStringLiteral("LibriIva.PercDetrAcq") << QStringLiteral("LibriIva.PercDetrAcqAnnuale");
    return elenco.join(QStringLiteral(", "));
}

const QList<const ElencoIndicatori::Colonna *> &RigaProgressivo::Indicatori()
{
    static const QList<const ElencoIndicatori::Colonna *> colonne = {
        &ElencoIndicatori::Di("TabIva", "CessIntraCee"),
        &ElencoIndicatori::Di("TabIva", "ServCee"),
        &ElencoIndicatori::Di("TabIva", "OpAttPass"),
        &ElencoIndicatori::Di("TabIva", "A74InterCee"),
        &ElencoIndicatori::Di("TabIva", "A74InterFuoriCee"),
        &ElencoIndicatori::Di("TabIva", "A74InterMisti"),
        &ElencoIndicatori::Di("TabIva", "A74InterMistiNoCee"),
    };
    return colonne;
}

QString RigaProgressivo::ColonneIndicatori()
{
    QStringList elenco;
    for (const ElencoIndicatori::Colonna *c : Indicatori())
        elenco << QStringLiteral("TabIva.") + QLatin1String(c->colonna);
    return elenco.join(QStringLiteral(", "));
}

RigaProgressivo RigaProgressivo::Leggi(SelezioneAperta &sel, bool percLibri)
{
    auto testo = [&sel](const QString &campo) {
        return UtilComuni::ConvertiTipo(sel.Rs().Campo(sel.Handle(), campo), 8).toString();
    };
    RigaProgressivo r;
    r.tipoReg = testo(QStringLiteral("TipoReg"));
    r.pref = testo(QStringLiteral("Pref"));
    for (int c = 0; c < NumColonne; ++c)
        r.importi[c] = UtilComuni::AValuta(sel.Rs().Campo(sel.Handle(), NomiColonne().at(c)));
    r.aliquota = UtilComuni::ADouble(sel.Rs().Campo(sel.Handle(), QStringLiteral("Aliquota")));
    r.iva = testo(QStringLiteral("Iva"));
    r.descrizione = testo(QStringLiteral("Descrizione"));
    r.tipoIva = testo(QStringLiteral("TipoIva"));
    r.percNonDetr = UtilComuni::ADouble(sel.Rs().Campo(sel.Handle(), QStringLiteral("PercNonDetr")));
    // These members stand in the order of Indicatori, which pairs them by position: a flag added
    // or moved there must be added or moved here too.
    QString *const flag[] = {&r.cessIntraCee,     &r.servCee,       &r.opAttPass,         &r.a74InterCee,
                             &r.a74InterFuoriCee, &r.a74InterMisti, &r.a74InterMistiNoCee};
    // A value that the column's reading does not place raises nothing here: the flag then takes
    // what the general flag rule makes of it.
    for (int i = 0; i < Indicatori().size(); ++i) {
        const QString valore = testo(QLatin1String(Indicatori().at(i)->colonna));
        *flag[i] =
            ElencoIndicatori::Leggi(*Indicatori().at(i), valore).value_or(DbDialetto::IndicatoreDi(valore));
    }
    // Without percLibri the select list lacks these two columns, so both percentages stay nullopt,
    // just as if they were Null.
    if (percLibri) {
        r.percDetrAcq = Percentuale(sel, QStringLiteral("PercDetrAcq"));
        r.percDetrAcqAnnuale = Percentuale(sel, QStringLiteral("PercDetrAcqAnnuale"));
    }
    return r;
}

bool RigaProgressivo::TipoAdAliquota(const QString &tipoIva)
{
    return DestinazioneIva::CodiceAdAliquota(tipoIva);
}

// SommaRigaProgressivi calls this before it changes the totals, so a row whose kind raises the
// error adds nothing to them.
int RigaProgressivo::Tipo() const
{
    const DestinazioneIva::LetturaTipoIva letto = DestinazioneIva::LeggiTipoIva(tipoIva);
    if (const std::optional<int> tipo = letto.Numero())
        return *tipo;
    // The steps name such a kind before they add a row (Letture): one changed meanwhile stops the step.
    throw UtilComuni::ErroreConversione(13, DestinazioneIva::CausaTipoIva(iva, letto).testo);
}

bool RigaProgressivo::ConImposta() const
{
    // VAT columns are recognised by their name's prefix, so the non-deductible, suspended and
    // split payment ones count too, while the Imponib columns and BaseVentilaz do not. Each amount
    // is tested alone, never their sum: 10 in Imposta and -10 in ImpostaCee still give true.
    for (int c = 0; c < NumColonne; ++c) {
        if (NomiColonne().at(c).startsWith(QLatin1String("Imposta")) && !importi[c].eZero())
            return true;
    }
    return false;
}
