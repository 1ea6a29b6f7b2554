#include "AltriDatiChiuIva.h"

#include "AziendaUtilIva.h"
#include "UtilComuni.h"

#include <algorithm>

namespace
{

const char *const NoCredF24 = "NO Cred.dispon.per F24";

// The amount boxes whose change recomputes the derived lines and the payment block.
bool Ricalcola(int indice)
{
    static const int campi[] = {50,  60,  70,  80,  90,  100, 110, 115, 118,
                                120, 130, 140, 170, 175, 180, 190, 220};
    return std::find(std::begin(campi), std::end(campi), indice) != std::end(campi);
}

bool VuotoOZero(const QString &testo)
{
    return testo.trimmed().isEmpty() || UtilComuni::AInteger(Variant(testo)) == 0;
}

} // namespace

void AltriDatiChiuIva::EtichettaF24(Valuta usato, Valuta disponibile)
{
    StatoControllo &l = Controllo(QStringLiteral("LabF24"));
    l.visibile = true;
    const Valuta compensabile = D().ouCreditoCompensabile;
    l.coloreTesto = compensabile < usato ? 255 : 0;
    if (compensabile == usato) {
        l.coloreTesto = 192;
        l.testo = QString::fromLatin1(NoCredF24);
    } else {
        l.testo = QStringLiteral("(Dispon.:") + F(disponibile) + QStringLiteral(")");
    }
}

void AltriDatiChiuIva::RicalcolaCampi(bool pbVP19Manuale)
{
    const scChiuIvaDati &d = D();
    NotaQuartoTrimestre();

    // VP12: the period's VAT due less the VAT deducted, on one side only.
    const Valuta saldo = Importo(50) - Importo(60);
    Campo(70).testo = saldo < Valuta() ? QString() : Fm(saldo.assoluto());
    Campo(80).testo = saldo < Valuta() ? Fm(saldo.assoluto()) : QString();

    const Valuta d12 = Importo(70);
    const Valuta c12 = Importo(80);
    const Valuta d15 = Importo(120);
    const Valuta c15 = Importo(130);
    const Valuta v18 = Importo(170);
    const Valuta autoUE = Importo(175);
    const Valuta v20 = Importo(190);
    const Valuta f24 = Importo(220);
    const Valuta k = ImportoLab(QStringLiteral("LabVP16"));
    const bool vp16Bloccato = Controllo(QStringLiteral("CheAbilVP16")).spuntato;

    const Valuta debiti = d12 + d15;
    Valuta crediti = c12 + c15 + v20;
    // The yearly credit offset against the period: all of it at the annual closing, in the
    // first period (or when earlier months forced it) the amount unlocked or the whole credit;
    // in a later period the part that enters it, when earlier periods were settled before it was
    // known.
    Valuta compensato;
    const bool primo = Periodica() && (d.oiPeriod == 1 || d.obForzatoCredMesiPrec);
    if (Annuale())
        compensato = k;
    else if (primo)
        compensato = vp16Bloccato ? Importo(140) : k;
    else if (Periodica())
        compensato = d.ouCreditoAnnoNelPeriodo;
    // What the F24 form used of it is no longer there.
    const Valuta usatoF24 = vp16Bloccato ? Valuta() : f24;
    crediti += compensato - usatoF24;
    Valuta r = debiti - (autoUE + v18 + crediti);

    // The yearly credit the credits carried hold besides what enters now; in the first period the
    // credit entering is counted as theirs.
    const Valuta kRiportato =
        Annuale() || primo
            ? k
            : std::min(std::max(c15, Valuta()), std::max(Valuta(), k - d.ouCreditoAnnoNelPeriodo));
    Valuta w16;
    if (Annuale()) {
        Imposta(140, d.ouVP16);
    } else if (vp16Bloccato) {
        w16 = Importo(140);
    } else if (r + k > Valuta() && debiti - v18 - autoUE > Valuta()) {
        // The period's own credits pay first; the yearly credit used is never more than the period
        // holds of it.
        w16 = std::max(Valuta(), debiti - v18 - autoUE - v20);
        if (c12 + c15 > kRiportato)
            w16 = std::max(Valuta(), w16 - (c12 + c15 - kRiportato));
        const Valuta tenuto = primo ? k : compensato + kRiportato;
        if (w16 > tenuto - f24)
            w16 = std::max(Valuta(), tenuto - f24);
        Imposta(140, w16);
    } else {
        Campo(140).testo = F(Valuta());
    }

    const bool credPrec = c15 - kRiportato > Valuta();
    Controllo(QStringLiteral("LabelCredPerPrec")).visibile = credPrec;
    Controllo(QStringLiteral("LabCredPerPrec")).visibile = credPrec;
    if (credPrec)
        Controllo(QStringLiteral("LabCredPerPrec")).testo = F(c15 - kRiportato);
    EtichettaF24(w16, k - w16);

    if (!pbVP19Manuale)
        Campo(180).testo.clear();
    Campo(200).testo.clear();
    Campo(202).testo.clear();
    StatoControllo &labDeb = Controllo(QStringLiteral("LabVP17Deb"));
    StatoControllo &labCre = Controllo(QStringLiteral("LabVP17Cre"));
    // VP17 is written again: a mark of the confirmation on it goes.
    labDeb.errore = false;

    // At the annual closing the interest already paid with the quarters is part of the year's
    // outcome: it counts before the outcome is taken for a debit or a credit.
    if (Annuale()) {
        if (!pbVP19Manuale)
            Campo(180).testo = d.ouVP19.eZero() ? QString() : F(d.ouVP19);
        r += Importo(180);
    }

    if (r <= Valuta()) {
        // A credit, or nothing due: no interest of the period.
        Campo(275).testo.clear();
        if (!Annuale())
            Campo(180).testo.clear();
        if (!obNoCalc1921)
            Imposta(202, r);
        labCre.visibile = true;
        labCre.testo = F(r.assoluto());
        labDeb.visibile = false;
        labDeb.testo.clear();
        Campo(164).abilitato =
            Trimestrale() || Annuale() || (Mensile() && Periodica() && d.oiPeriod % 3 == 0);
        if (d.oiPeriod > 2)
            Campo(165).abilitato = true;
        Campo(205).testo.clear();
        SvuotaBanca();
        Campo(260).testo.clear();
        Campo(250).testo.clear();
        SvuotaData();
        return;
    }

    labDeb.visibile = true;
    labDeb.testo = F(r);
    labCre.visibile = false;
    labCre.testo.clear();
    if (Trimestrale() || d.oiPeriod > 2)
        Campo(165).abilitato = true;
    Campo(164).abilitato = false;
    if (!Annuale()) {
        if (Trimestrale() && !pbVP19Manuale && !obNoCalc1921) {
            // A quarterly payer's interest (art. 7 c.1 lett. a DPR 542/1999), from the lines as
            // they stand in the window; none on an amount carried under the minimum payment.
            const ChiuIva::RigheInteressi righe{Importo(50),           Importo(60), d15,    c15,
                                                compensato - usatoF24, v18,         autoUE, v20};
            const Valuta interessi = ChiuIva::InteressiDelTrimestre(
                righe, d.odIncrIvaTrim, d.osLireEuroGen, decimali, d.ouImpMinVersIva, oiAnno, d.oiPeriod);
            if (!interessi.eZero())
                Imposta(180, interessi);
        }
        const Valuta v19 = Importo(180);
        r += v19;
        if (v19 > Valuta())
            labDeb.testo = F(r);
    }

    if (obNoCalc1921) {
        Campo(200).testo = F(Valuta());
        Campo(202).testo = F(Valuta());
        Campo(275).testo = F(Valuta());
        Campo(205).testo.clear();
    } else {
        Imposta(202, r);
        Campo(275).testo = F(Valuta());
        if (r <= Valuta()) {
            Campo(200).testo = F(Valuta());
        } else {
            if (Annuale() && Trimestrale() && !obTenerConto && d.odIncrIvaTrim != 0) {
                // The interest of the annual balance of a quarterly payer.
                const bool lire = ChiuIva::InLire(d.osLireEuroGen);
                const Valuta interessi = ChiuIva::ArrotondaLire(
                    AziendaUtil::CalcIva(r, d.odIncrIvaTrim, lire ? decimali.numDecLira : decimali.numDecEuro,
                                         decimali.arrotIvaEuro),
                    d.osLireEuroGen);
                Imposta(275, interessi);
                r += Importo(275);
            }
            Imposta(200, r);
        }
        Campo(205).testo = DaVersare(r) ? F(r) : QString();
    }

    if (Importo(205).eZero()) {
        SvuotaBanca();
        Campo(260).testo.clear();
        Campo(250).testo.clear();
    } else if (Campo(240).testo.trimmed().isEmpty() && VuotoOZero(Campo(260).testo) &&
               VuotoOZero(Campo(250).testo)) {
        Campo(240).testo = d.osVP22Banca;
        Campo(260).testo = d.osVP22CAB;
        Campo(250).testo = d.osVP22ABI;
        if (!Campo(240).testo.trimmed().isEmpty())
            DecodificaBanca();
    }
}

// ---- field events ---------------------------------------------------------------------------

void AltriDatiChiuIva::GotFocus(int indice)
{
    StatoControllo &c = Campo(indice);
    c.tag = c.testo;
    if (indice == 240)
        msBancaPrec = c.testo;
}

QStringList AltriDatiChiuIva::LostFocus(int indice)
{
    QStringList messaggi;
    StatoControllo &c = Campo(indice);
    const bool cambiato = c.testo.compare(c.tag, Qt::CaseInsensitive) != 0;

    if (indice == 230) {
        c.errore = !m_servizi.ControllaData(c.testo).isEmpty();
    } else if (indice != 240 && indice != 250 && indice != 260 && indice != 280) {
        QString testo = c.testo;
        c.errore = !m_servizi.NormalizzaImporto(testo, D().osFormVal);
        c.testo = testo;
        if (indice == 140 && cambiato) {
            EtichettaF24(Importo(140), D().ouCreditoCompensabile - Importo(140));
        } else if (indice == 164) {
            // Only the period's own credit can be set aside, not the yearly credit still left.
            const Valuta limite =
                std::max(Valuta(), ImportoLab(QStringLiteral("LabVP17Cre")) -
                                       ImportoLab(QStringLiteral("LabVP16")) + Importo(220));
            if (Importo(164) > limite) {
                messaggi << QStringLiteral(
                                "Nel campo: Credito infrannuale da accantonare nel periodo si può mettere "
                                "un importo non superiore ") +
                                QStringLiteral(
                                    "al credito del periodo (escluso il credito compensabile di inizio anno "
                                    "rimasto): ") +
                                F(limite);
                c.errore = true;
            }
        } else if (indice == 220) {
            // The F24 form offsets no more than the yearly credit there is at the start of the period,
            // the one the print shows there.
            const Valuta limite =
                std::max(Valuta(), Periodica() ? D().ouCreditoCompensabile : D().ouCreditoInizioAnno);
            if (Importo(220) > limite) {
                messaggi
                    << QStringLiteral(
                           "Nel campo: Credito da utilizzare in compensazione per F24 si può mettere un "
                           "importo non superiore al credito IVA compensabile all'inizio del periodo: ") +
                           F(limite);
                c.errore = true;
            }
        } else if (indice == 165) {
            const Valuta limite = Importo(164) + mdCredInfraResiduo;
            if (Importo(165) > limite) {
                messaggi << QStringLiteral(
                                "Nel campo: Credito infrannuale da utilizzare per F24 si può mettere un "
                                "importo non superiore al ") +
                                QStringLiteral(
                                    "Totale del credito accantonato più il credito accantonato in questo "
                                    "periodo:") +
                                F(limite);
                c.errore = true;
            }
        }
    }

    if (Ricalcola(indice)) {
        if (Campo(indice).testo != Campo(indice).tag)
            RicalcolaCampi(indice == 180);
        const bool versa = DaVersare(Importo(200));
        BloccoVersamento(versa);
        if (versa) {
            if (Campo(240).testo.isEmpty()) {
                Campo(240).testo = D().osVP22Banca;
                Campo(250).testo = D().osVP22ABI;
                Campo(260).testo = D().osVP22CAB;
            }
            if (!Campo(240).testo.trimmed().isEmpty())
                DecodificaBanca();
        }
    }

    if (indice == 190) {
        // An advance needs its method, and no advance none.
        if (Importo(190).eZero())
            Combo_Click(-1);
        else if (Controllo(QStringLiteral("Combo(182)")).scelta == -1)
            Combo_Click(0);
    } else if (indice == 240) {
        const IServiziAltriDati::Banca b = m_servizi.DecodificaBanca(Campo(240).testo);
        Campo(240).testo = b.codice;
        Campo(240).errore = b.errore;
        Controllo(QStringLiteral("Lab(240)")).testo = b.descrizione;
        if (b.codice.compare(msBancaPrec, Qt::CaseInsensitive) != 0) {
            Campo(250).testo = b.abi;
            Campo(260).testo = b.cab;
        }
    }
    return messaggi;
}

bool AltriDatiChiuIva::KeyUp(int indice, int keyCode, int shift)
{
    return indice == 240 && (keyCode == 113 || keyCode == 114) && (shift & 1) == 0;
}

void AltriDatiChiuIva::Combo_Click(int scelta)
{
    const int s = scelta >= 0 && scelta <= 3 ? scelta : -1;
    Controllo(QStringLiteral("Combo(182)")).scelta = s;
    Campo(182).testo = s >= 0 ? QString::number(s + 1) : QString();
}

void AltriDatiChiuIva::Combo_Canc()
{
    Combo_Click(-1);
}

void AltriDatiChiuIva::CheAbilVP16_Click(bool spuntato)
{
    Controllo(QStringLiteral("CheAbilVP16")).spuntato = spuntato;
    Campo(140).abilitato = spuntato;
    RicalcolaCampi(false);
}
