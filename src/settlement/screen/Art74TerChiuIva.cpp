// The article 74-ter closings checked before they print: a margin that bears VAT needs the VAT
// code of its rate, and the summary closing needs the "Art. 74 Ter" closing of its period first.
#include "frmChiuIva.h"

#include "Art74Ter.h"
#include "ErroreEsecuzione.h"
#include "FigureStampa.h"
#include "Messaggi.h"
#include "UtilComuni.h"
#include "scChiuIvaDati.h"

#include <QLineEdit>

// True lets the elaboration go on, false stops it after a message. The check concerns only the
// summary closing with msArt74Ter at "S"; other closings and reprints pass without a read of the
// database.
bool frmChiuIva::ControllaChiusuraArt74Ter()
{
    if (!Uguale(m_stato.msArt74Ter, "S") || TipoChiusura74Ter() != ChiuIva::TipoChiusura74Ter::Riepilogativa)
        return true;
    const ChiuIva::PeriodoLiquidazione p = PeriodoCorrente();
    if (p.tipoElab == ChiuIva::TipoElab::Ristampa)
        return true;
    // The summary's VP10 takes the margin's VAT from the row its "Art. 74 Ter" closing stored; run
    // before that closing, a definitive summary would settle and close the period without it. The
    // "Art. 74 Ter" closing reads only its own previous credit of cost, so it can always run first.
    const ChiuIva::ChiusuraArt74Ter c = ChiuIva::LeggiChiusuraArt74Ter(
        *m_ctx.db, m_ctx.conn, p.anno, p.attivita, p.Annuale() ? 0 : p.periodo);
    // Tested before definitiva, so that a failed read stops with its own message instead of
    // passing for a closing not yet made. The annual closing is looked up as period 0.
    if (!c.errore.isEmpty()) {
        Msg(Messaggi::ErroreDelPasso(QStringLiteral("Errore durante la lettura della chiusura Art. 74 Ter"),
                                     0, c.errore));
        return false;
    }
    if (c.definitiva)
        return true;
    const QString crlf = QStringLiteral("\r\n");
    const QString chiusura =
        p.Annuale() ? QStringLiteral("La chiusura annuale \"Art. 74 Ter\" del %1").arg(p.anno)
                    : QStringLiteral("La chiusura \"Art. 74 Ter\" del periodo %1").arg(p.periodo);
    // Both outcomes below share this text: a trial shows it with one more sentence, the other
    // elaborations show it alone and stop.
    QString testo =
        chiusura +
        QStringLiteral(" non è ancora stata elaborata in Stampa effettiva (esecuzione): la chiusura "
                       "\"Riepilogativa\" ne riporta l'IVA del margine.") +
        crlf +
        (p.Annuale()
             ? QStringLiteral("Eseguire prima la chiusura annuale \"Art. 74 Ter\".")
             : QStringLiteral("Eseguire prima la chiusura \"Art. 74 Ter\" del periodo %1.").arg(p.periodo));
    // Only a trial may go on without the definitive "Art. 74 Ter" closing.
    if (p.tipoElab != ChiuIva::TipoElab::Prova) {
        Msg(testo);
        return false;
    }
    Msg(testo + crlf +
        QStringLiteral("La prova prosegue con l'IVA del margine dell'ultima prova \"Art. 74 Ter\", se "
                       "eseguita."));
    return true;
}

// Loads the stored closing for a reprint into m_art74TerMemorizzato. The checks run from the read
// error to the row that isn't definitive, and the first that fails shows its message and returns
// false.
bool frmChiuIva::LeggiArt74TerMemorizzato()
{
    const ChiuIva::PeriodoLiquidazione p = PeriodoCorrente();
    const ChiuIva::RistampaArt74Ter r = ChiuIva::LeggiRistampaArt74Ter(*m_ctx.db, m_ctx.conn, p);
    if (!r.errore.isEmpty()) {
        Msg(Messaggi::ErroreDelPasso(QStringLiteral("Errore durante la lettura della chiusura Art. 74 Ter"),
                                     0, r.errore));
        return false;
    }
    if (!r.illeggibile.isEmpty()) {
        Msg(r.illeggibile);
        return false;
    }
    if (!r.trovata) {
        Msg(ChiuIva::MsgRistampaMancante(p));
        return false;
    }
    if (r.nonDefinitiva) {
        Msg(ChiuIva::MsgRistampaNonDefinitiva(p));
        return false;
    }
    // Assigned before the credit and the note are filled in, which both write through it. A
    // failure further down returns false with the member already set, so the return value, not the
    // member, tells whether the reprint can go on.
    m_art74TerMemorizzato = r;
    // The credit of cost carried in as the definitive printed it, when it kept it with this row.
    FigureStampa::Stato stato = FigureStampa::Stato::Mancanti;
    // Unlike the read above, which reports its error in a field, a failure in here arrives as an
    // ErroreEsecuzione and is turned into the same kind of message.
    try {
        const FigureStampa::Conservate c = FigureStampa::Leggi(*m_ctx.db, m_ctx.conn, p);
        // Kept figures are used only if their righe equals that of the closing just read. When it
        // differs, the credit stays as that read gave it and the state becomes Cambiate; when no
        // figures are found, it stays Mancanti.
        if (c.trovate && c.righe == r.righe) {
            scChiuIvaDati letti;
            // Restored into a local object, from which only the previous credit of cost is taken,
            // so the data the form works on isn't overwritten.
            const QString illeggibili = FigureStampa::Ripristina(c.figure, true, letti);
            if (!illeggibili.isEmpty()) {
                Msg(QStringLiteral("La chiusura \"Art. 74 Ter\" memorizzata non si può ristampare: ") +
                    illeggibili);
                return false;
            }
            m_art74TerMemorizzato->creditoPrecedente = letti.odArt74TerCredCostoPrec;
            stato = FigureStampa::Stato::Conservate;
        } else if (c.trovate) {
            stato = FigureStampa::Stato::Cambiate;
        }
    } catch (const ErroreEsecuzione &e) {
        Msg(Messaggi::ErroreDelPasso(QStringLiteral("Errore durante la lettura della chiusura Art. 74 Ter"),
                                     e.numero(), e.descrizione()));
        return false;
    }
    // Comes last because the note depends on which of the three states the block above settled on.
    m_art74TerMemorizzato->nota = FigureStampa::Nota(stato, true);
    return true;
}

// A missing, empty or negative rate stops the elaboration only if the period has a positive gross
// margin. A usable rate returns at once; otherwise the margin is worked out first, then the
// message is chosen by what is wrong with the rate.
bool frmChiuIva::ControllaAliquotaArt74Ter()
{
    const ChiuIva::AliquotaArt74Ter a = ChiuIva::LeggiAliquotaArt74Ter(*m_ctx.db, m_ctx.conn);
    if (!a.errore.isEmpty()) {
        Msg(Messaggi::ErroreDelPasso(
            QStringLiteral("Errore durante la lettura dell'aliquota dell'art. 74 Ter"), 0, a.errore));
        return false;
    }
    if (a.trovata && !a.senzaAliquota && !a.negativa)
        return true;
    // Without the rate the VAT of a positive margin would come out as 0: the credit of cost carried
    // in is the year's opening one for the first period and the annual closing, else the previous
    // period's.
    const ChiuIva::PeriodoLiquidazione p = PeriodoCorrente();
    Valuta k = Valuta::daDouble(m_stato.mdArt74TerCredCosIni);
    // Period 1 and the annual closing keep the opening credit read above; period 4 replaces it
    // with the credit of period 3.
    if (!p.Annuale() && p.periodo != 1) {
        const ChiuIva::CreditoCostoArt74Ter c = ChiuIva::LeggiCreditoCostoArt74Ter(
            *m_ctx.db, m_ctx.conn, p.anno, p.attivita, qint16(p.periodo - 1));
        if (!c.errore.isEmpty()) {
            Msg(Messaggi::ErroreDelPasso(
                QStringLiteral("Errore durante la lettura del credito di costo dell'art. 74 Ter"), 0,
                c.errore));
            return false;
        }
        k = c.credito;
    }
    const int decimali = m_ctx.numDecMon;
    // With two or more decimals the setting decides; with fewer, the flag is on whatever the
    // setting says.
    const bool perEccesso = Uguale(m_ctx.arrotIvaEuro, "S") || decimali < 2;
    // Works on the totals held in m_totali, which must be filled before this check is called.
    const ChiuIva::FigureArt74Ter f = ChiuIva::CalcolaArt74Ter(*m_totali.ogChiuIve, k, decimali, perEccesso);
    // A margin of zero or less bears no VAT, so the lack of a rate does no harm and the
    // elaboration goes on.
    if (f.lordo <= Valuta())
        return true;
    if (a.senzaAliquota) {
        Msg(QStringLiteral(
                "Art. 74 Ter: la base imponibile lorda del periodo è %1, ma il codice IVA \"%2\", "
                "contrassegnato come aliquota delle agenzie di viaggio, non ha l'aliquota: senza "
                "di essa l'IVA del margine risulterebbe zero. Indicare l'aliquota del codice nella "
                "tabella dei codici IVA.")
                .arg(UtilComuni::Formatta(Variant(f.lordo), m_stato.msFormVal), a.codice));
        return false;
    }
    if (a.negativa) {
        // The rate is shown with a decimal comma: -22.5 appears as -22,5.
        Msg(QStringLiteral(
                "Art. 74 Ter: la base imponibile lorda del periodo è %1, ma l'aliquota %2 del codice IVA "
                "\"%3\", contrassegnato come aliquota delle agenzie di viaggio, è negativa: l'IVA del "
                "margine "
                "risulterebbe negativa. Correggere l'aliquota del codice nella tabella dei codici IVA.")
                .arg(UtilComuni::Formatta(Variant(f.lordo), m_stato.msFormVal),
                     QString::number(a.aliquota).replace(QLatin1Char('.'), QLatin1Char(',')), a.codice));
        return false;
    }
    // Only the case of no marked code is left: a code found with a usable rate returned earlier,
    // and the two faulty rates were dealt with just above. The message names the ordinary rate
    // code when the read supplied one, else describes it.
    const QString codice =
        a.codiceOrdinario.isEmpty()
            ? QStringLiteral("il codice IVA dell'aliquota ordinaria del 22%")
            : QStringLiteral("il codice IVA \"%1\" dell'aliquota ordinaria del 22%").arg(a.codiceOrdinario);
    Msg(QStringLiteral("Art. 74 Ter: la base imponibile lorda del periodo è %1, ma nessun codice IVA è "
                       "contrassegnato come aliquota delle agenzie di viaggio (A74IvaArt74Ter = \"S\"): "
                       "senza di essa l'IVA del margine risulterebbe zero. Contrassegnare nella tabella "
                       "dei codici IVA %2.")
            .arg(UtilComuni::Formatta(Variant(f.lordo), m_stato.msFormVal), codice));
    return false;
}
