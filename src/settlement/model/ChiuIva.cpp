#include "ChiuIva.h"

#include "AziendaUtilIva.h"
#include "UtilComuni.h"
#include "scChiuIvaDati.h"

#include <algorithm>
#include <cmath>

namespace ChiuIva
{

bool InLire(QStringView lireEuro)
{
    return lireEuro.compare(u"L", Qt::CaseInsensitive) == 0;
}

Valuta ArrotondaLire(Valuta importo, QStringView lireEuro)
{
    return InLire(lireEuro) ? UtilComuni::Arrotonda(importo, '5', 1, 3) : importo;
}

RigheInteressi RigheInteressi::Da(const scChiuIvaDati &dati)
{
    return {dati.ouVP10, dati.ouVP11, dati.ouVP15Deb,    dati.ouVP15Cre,
            dati.ouVP16, dati.ouVP18, dati.ouVersAutoUE, dati.ouVP20};
}

Valuta BaseInteressiTrimestrali(const RigheInteressi &righe)
{
    Valuta base = righe.vp10 - righe.vp11;
    // Debit and credit of the previous period are never both filled; a debit wins.
    if (!righe.vp15Deb.eZero())
        base += righe.vp15Deb;
    else
        base -= righe.vp15Cre;
    return base - righe.vp16 - righe.vp18 - righe.versAutoUE - righe.vp20;
}

Valuta CalcolaInteressiTrimestrali(const RigheInteressi &righe, double incrIvaTrim, QStringView lireEuro,
                                   const DecimaliValuta &decimali)
{
    const Valuta base = BaseInteressiTrimestrali(righe);
    if (base <= Valuta() || incrIvaTrim == 0)
        return {};
    const bool lire = InLire(lireEuro);
    const Valuta interessi = AziendaUtil::CalcIva(
        base, incrIvaTrim, lire ? decimali.numDecLira : decimali.numDecEuro, decimali.arrotIvaEuro);
    return ArrotondaLire(interessi, lireEuro);
}

Valuta InteressiDelTrimestre(const RigheInteressi &righe, double incrIvaTrim, QStringView lireEuro,
                             const DecimaliValuta &decimali, Valuta minimo, int anno, int periodo)
{
    // A quarter whose amount is carried under the minimum pays nothing, so it owes no interest:
    // the quarter that pays reckons its 1 % on the carried amount too (art. 7 c.1 lett. a DPR
    // 542/1999, art. 1 c.4 DPR 100/1998).
    if (ImportoRinviato(BaseInteressiTrimestrali(righe), minimo, anno, periodo, u"T", lireEuro))
        return {};
    return CalcolaInteressiTrimestrali(righe, incrIvaTrim, lireEuro, decimali);
}

double PercentualeDetrazione(double percentuale)
{
    // A typed 12,5 may be held as 12,4999...: the decimals are read to the millionth first.
    const double p = std::round(percentuale * 1e6) / 1e6;
    double intera = std::floor(p);
    if (p - intera > 0.5)
        intera += 1;
    return intera;
}

Valuta ImportoMinimoLegale(int anno, QStringView lireEuro)
{
    // 25,82 euro is the conversion of the 50.000 lire the law set while returns were kept in lire.
    if (InLire(lireEuro))
        return Valuta::daUnita(50000);
    return anno >= 2024 ? Valuta::daUnita(100) : Valuta::daGrezzo(258200);
}

Valuta SogliaVersamento(Valuta memorizzata, int anno, QStringView lireEuro)
{
    return std::min(memorizzata, ImportoMinimoLegale(anno, lireEuro));
}

bool ImportoRinviato(Valuta importo, Valuta minimo, int anno, int periodo, QStringView tipoLiq,
                     QStringView lireEuro)
{
    if (importo <= Valuta() || importo > SogliaVersamento(minimo, anno, lireEuro))
        return false;
    const bool mensile = tipoLiq.compare(u"M", Qt::CaseInsensitive) == 0;
    const int ultimo = mensile ? 12 : 4;
    if (periodo < 1 || periodo > ultimo)
        return false;
    // From 2024 the carried amounts are paid within the year (art. 1 c.4 DPR 100/1998, art. 7 c.1
    // lett. a DPR 542/1999, as amended by D.Lgs. 1/2024 art. 9 and D.Lgs. 108/2024): November's
    // amount is due on 16 December and the third quarter's with the third quarter, so the carry
    // stops two periods before the year's end.
    return anno < 2024 || periodo <= ultimo - 2;
}

QString MsgPlafondSuperato(const scChiuIvaDati &dati, const QString &formVal)
{
    const Valuta residuo = dati.ouPlafDisp - dati.ouPlafUtil;
    if (residuo >= Valuta() || (dati.ouPlafDisp.eZero() && dati.ouPlafUtil.eZero()))
        return {};
    const auto f = [&formVal](Valuta v) { return UtilComuni::Formatta(Variant(v), formVal); };
    // A plafond that earlier periods exceeded (nothing left available): all the period uses is its
    // own excess, and the residual is the year's excess so far, part of which they said already.
    const QString superato =
        dati.ouPlafDisp < Valuta()
            ? QStringLiteral("Plafond superato di %1 nel periodo e di %2 dall'inizio dell'anno")
                  .arg(f(dati.ouPlafUtil), f(-residuo))
            : QStringLiteral("Plafond superato di %1").arg(f(-residuo));
    return superato +
           QStringLiteral(": utilizzato %1 a fronte di %2 disponibile (residuo plafond %3).\r\nSugli acquisti"
                          " fatti senza IVA oltre il plafond l'IVA è dovuta.")
               .arg(f(dati.ouPlafUtil), f(dati.ouPlafDisp), f(residuo));
}

} // namespace ChiuIva
