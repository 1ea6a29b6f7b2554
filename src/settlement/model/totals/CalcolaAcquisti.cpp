#include "AziendaUtilIva.h"
#include "DbDialetto.h"
#include "TotaliChiuIva.h"
#include "TotaliInterni.h"

#include <limits>

namespace TotaliChiuIva
{

using namespace Interni;

namespace
{

const QString FraseAcquisti = QStringLiteral("Errore durante il calcolo degli acquisti");

Valuta ImpostaDetraibile(const scChiuIvaTot &tot)
{
    return tot.ouImposta + tot.ouImpostaCee + tot.ouImpostaRevCha + tot.ouImpostaImpNoCee +
           tot.ouImpostaImpRsm;
}

void ContaPercentuale(TotaliLiquidazione &t, double percentuale)
{
    if (t.miUnicaDetraib == 0)
        t.mdPercDetrAcqUnica = percentuale;
    if (t.miUnicaDetraib == std::numeric_limits<qint16>::max())
        throw Errore{6, QStringLiteral("Overflow")};
    ++t.miUnicaDetraib;
}

} // namespace

EsitoPasso CalcolaAcquisti(const RichiestaTotali &r, TotaliLiquidazione &t)
{
    t.miUnicaDetraib = 0;
    t.mdPercDetrAcqUnica = 0;
    return Esegui(FraseAcquisti, [&] {
        const int d = r.Decimali();
        const QString &arrot = r.decimali.arrotIvaEuro;
        // Deduction by the pro-rata percentage (art. 19 and 19-bis DPR 633/1972): each purchase
        // register by its own percentage, or by the activity's when it has none.
        Valuta credito;
        bool percentualiProprie = false;
        for (const auto &tot : *t.ogChiuIve->ocCollIvaTot) {
            const bool registro =
                DbDialetto::StessaChiave(tot->osAcqVenCor, QStringLiteral("A")) &&
                !DbDialetto::StessaChiave(tot->osTipoReg, tot->osAcqVenCor + ChiuIva::SuffissoTotale);
            if (!registro)
                continue;
            percentualiProprie = percentualiProprie || tot->obPercDetrAcqLibri;
            const Valuta detraibile =
                AziendaUtil::CalcIva(ImpostaDetraibile(*tot), tot->odPercDetrAcqLibri, d, arrot);
            ContaPercentuale(t, tot->odPercDetrAcqLibri);
            tot->ouAcquistiNoArrot = detraibile;
            tot->ouAcquisti = ChiuIva::ArrotondaLire(detraibile, r.lireEuro);
            credito += detraibile;
        }
        // No register has a percentage of its own: one deduction on the whole period.
        if (!percentualiProprie) {
            const scChiuIvaTot &acquisti = *t.ogChiuIve->ogChiuIvaTot(ChiuIva::ChiaveTotAcq);
            credito = AziendaUtil::CalcIva(ImpostaDetraibile(acquisti), r.percDetrAcq, d, arrot);
            ContaPercentuale(t, r.percDetrAcq);
        }
        t.muIvaCreditoNoArrot = credito;
        t.muIvaCredito = ChiuIva::ArrotondaLire(credito, r.lireEuro);
        return EsitoPasso{};
    });
}

} // namespace TotaliChiuIva
