#include "AltriDatiChiuIva.h"

#include "UtilComuni.h"

#include <algorithm>

namespace
{

QString Importo2(Valuta importo)
{
    return UtilComuni::Formatta(Variant(importo), QStringLiteral("#,##0.00"));
}

} // namespace

AltriDatiChiuIva::EsitoConferma AltriDatiChiuIva::Conferma()
{
    EsitoConferma esito;
    // A reprint's lines are the stored ones, which nobody can change here: nothing to check.
    if (Ristampa()) {
        SalvaCampi();
        esito.ok = true;
        return esito;
    }
    auto rifiuta = [&esito](const QString &messaggio, StatoControllo *segna = nullptr) {
        esito.messaggio = messaggio;
        if (segna)
            segna->errore = true;
        return esito;
    };
    // A line that can be a debit or a credit holds only one of them.
    const struct {
        int deb, cre;
        const char *riga;
    } coppie[] = {{70, 80, "VP12"}, {90, 100, "VP13"}, {120, 130, "VP15"}};
    for (const auto &c : coppie) {
        if (!Importo(c.deb).eZero() && !Importo(c.cre).eZero())
            return rifiuta(QString::fromLatin1(c.riga) +
                               QStringLiteral(" - Compilare solo il debito o solo il credito"),
                           &Campo(c.deb));
    }
    const Valuta vp17Cre = ImportoLab(QStringLiteral("LabVP17Cre"));
    if (!ImportoLab(QStringLiteral("LabVP17Deb")).eZero() && !vp17Cre.eZero())
        return rifiuta(QStringLiteral("VP17 - Compilare solo il debito o solo il credito"),
                       &Controllo(QStringLiteral("LabVP17Deb")));

    // The payment date matters only when the amount is paid with the period.
    const bool versa = DaVersare(Importo(200));
    if (versa) {
        const QString errore = m_servizi.ControllaData(Campo(230).testo);
        if (!errore.isEmpty())
            return rifiuta(errore, &Campo(230));
    }

    const Valuta vp30 = Importo(210);
    if (!Annuale() && vp30 > vp17Cre)
        return rifiuta(QStringLiteral("VP30 - Credito chiesto a Rimborso (") + Importo2(vp30) +
                           QStringLiteral(")") + QStringLiteral(" NON può essere maggiore del") +
                           QStringLiteral("\r\n\r\n") + QStringLiteral("VP17 - Credito IVA del periodo (") +
                           Importo2(vp17Cre) + QStringLiteral(")"),
                       &Campo(210));

    if (Periodica()) {
        const bool metodo = Controllo(QStringLiteral("Combo(182)")).scelta != -1;
        const bool acconto = !Importo(190).eZero();
        if (!metodo && acconto)
            return rifiuta(QStringLiteral("Il campo METODO ACCONTO è obbligatorio se ACCONTO diverso da 0"));
        if (metodo && !acconto)
            return rifiuta(
                QStringLiteral("Il campo METODO ACCONTO va impostato SOLO se ACCONTO diverso da 0"));
        // The December advance is paid with December's settlement, or with the fourth quarter's
        // (art. 6 c.2 L. 405/1990): the annual closing finds it there and nowhere else.
        if (acconto && D().oiPeriod != (Mensile() ? 12 : 4))
            return rifiuta(Mensile()
                               ? QStringLiteral("VP20 - L'acconto si indica solo nella liquidazione di "
                                                "dicembre (periodo 12)")
                               : QStringLiteral("VP20 - L'acconto si indica solo nella liquidazione del "
                                                "quarto trimestre (periodo 4)"),
                           &Campo(190));
    }

    if (Campo(240).errore)
        return rifiuta(
            QStringLiteral("Codice banca di versamento errata. Correggere in Dati generali per iva annuali"));

    // The first wrong box in the array's order.
    for (int i : IndiciCampi()) {
        if (Campo(i).errore) {
            esito.messaggio = QStringLiteral("Ci sono dei dati errati");
            esito.fuoco = i;
            return esito;
        }
    }

    // A VP16 typed ("Abilita e blocca importo VP16") and the F24 forms use the same yearly credit: together
    // they go no further than the credit at the start of the period, as the F24 box alone does.
    if (Periodica() && Controllo(QStringLiteral("CheAbilVP16")).spuntato) {
        const Valuta credito = std::max(Valuta(), D().ouCreditoCompensabile);
        const Valuta f24 = Importo(220);
        if (Importo(140) + f24 > credito) {
            esito.messaggio =
                QStringLiteral(
                    "Nel campo: VP16 - Credito compensabile si può mettere un importo non superiore al "
                    "credito IVA compensabile all'inizio del periodo") +
                (f24.eZero()
                     ? QStringLiteral(": ") + F(credito)
                     : QStringLiteral(" (%1) meno il credito da utilizzare in compensazione per F24 (%2): %3")
                           .arg(F(credito), F(f24), F(std::max(Valuta(), credito - f24))));
            esito.fuoco = 140;
            return esito;
        }
    }

    if (versa) {
        const scChiuIvaDati &d = D();
        if (Campo(240).testo.isEmpty())
            Campo(240).testo = d.osVP22Banca;
        if (Campo(250).testo.isEmpty())
            Campo(250).testo = d.osVP22ABI;
        if (Campo(260).testo.isEmpty())
            Campo(260).testo = d.osVP22CAB;
    }
    SalvaCampi();
    esito.ok = true;
    return esito;
}
