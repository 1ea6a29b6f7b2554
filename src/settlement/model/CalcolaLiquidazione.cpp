#include "ContestoCalcolo.h"
#include "CreditoAnno.h"
#include "DbDialetto.h"
#include "ErroreEsecuzione.h"
#include "FigureStampa.h"
#include "Messaggi.h"
#include "UtilComuni.h"
#include "scChiuIve.h"

namespace ChiuIva
{

bool PeriodoLiquidazione::Attivita74Ter() const
{
    return DbDialetto::IndicatoreDi(art74Ter) == u"S";
}

qint16 PeriodoLiquidazione::PeriodoRiga() const
{
    if (Annuale())
        return Attivita74Ter() && tipo74Ter == TipoChiusura74Ter::Art74Ter ? 13 : 98;
    return periodo;
}

namespace
{

const QString FraseErrore = QStringLiteral("Errore durante l'assegnazione dei dati da visualizzare");

// The period's own lines: operations, VAT due and deducted, the result and the amount to pay.
class Calcolo
{
public:
    Calcolo(ContestoCalcolo &c, const scChiuIve &totali, EsitoLiquidazione &esito)
        : c(c), d(c.d), r(c.r), tot(totali), esito(esito)
    {
    }

    void Esegui()
    {
        // A stored row of the activity that no step finds by its year and period would drop out of
        // what the period carries and the annual sums: named before anything is computed.
        c.lettura.FermaSuRigheIgnote();
        // A reprint counts the opening credit the stored periods took, whatever the initial VAT data
        // say now: the year's periods for the annual closing.
        if (c.Ristampa())
            c.creditoInizioAnno = CreditoAnno::Memorizzato(c.lettura, c.Annuale() ? qint16(12) : c.Periodo());
        CopiaDatiFinestra();
        OperazioniAttive();
        OperazioniPassive();
        Art74TerRiepilogativa();
        Risultato();
        d.obForzatoCredIniAnno = false;
        d.obOpStraordinarie = false;
        RigheRiportate::DebitoCreditoPrecedente(c);
        RigheRiportate::CreditiInfrannualiPrecedenti(c);
        RigheRiportate::CreditoCompensabile(c);
        d.ouCreditoInizioAnno = c.creditoInizioAnno;
        IvaDovutaOCredito();
        RigheRiportate::AccontoEVersato(c);
        RigheRiportate::InteressiTrimestrali(c);
        ImportoDaVersare();
        d.osVP22Banca = r.banca;
        d.osVP22CAB = r.cabVersam;
        d.osVP22ABI = r.abiVersam;
        RigheRiportate::CreditoRimborso(c);
        RigheRiportate::CreditiF24Infrannuali(c);
        RigheRiportate::CreditoF24(c);
        d.ouImponibTrasp = c.Annuale() ? r.imponibTrasp : Valuta();
        d.ouImpostaTrasp = c.Annuale() ? r.impostaTrasp : Valuta();
        if (c.Ristampa())
            Ristampa();
        esito.avvisi = c.avvisi;
    }

private:
    void CopiaDatiFinestra()
    {
        d.osFormVal = r.formVal;
        d.ouProRataAgricola = r.proRataAgricola;
        d.ouProRataAgriImpon = r.proRataAgriImpon;
        d.ouIncassiDaVent = r.incassiDaVent;
        d.oiAnnoBaseVent = r.annoBaseVent;
        // The threshold in force: a stored minimum above the legal one defers nothing more.
        d.ouImpMinVersIva = SogliaVersamento(r.impMinVersIva, r.periodo.anno, r.lireEuro);
        d.osTipoLiq = r.tipoLiq;
        d.oiPeriod = r.periodo.periodo;
        d.odIncrIvaTrim = r.incrIvaTrim;
        d.osLireEuroGen = r.lireEuro;
        // Places 1 to n; a 21st rate fails the record's index check and ends the computation.
        qint16 i = 0;
        for (const AliquotaVentilata &a : r.ventilazione) {
            ++i;
            d.odAliquotaXIncDaVent(i, a.aliquota);
            d.ouSomBaseXAliq(i, a.somBase);
            d.ouPercInciXAliq(i, a.percInci);
            d.ouImponibXAliq(i, a.imponib);
            d.ouImpostaXAliq(i, a.imposta);
        }
        d.ouPlafDisp = r.plafDisp;
        d.ouPlafUtil = r.plafUtil;
        d.odPercDetrAcq = r.percDetrAcq;
        d.odPercRecVen = r.percRecVen;
    }

    // VP1, net of VAT: the intra-EU taxable comes out; deferred-chargeability and cash-basis
    // invoices count when issued, not when collected; split-payment invoices count.
    void OperazioniAttive()
    {
        Valuta vp1;
        d.ouVP1CessIntra = Valuta();
        if (tot.obEsisteChiuIvaTot(ChiaveTotVen)) {
            const scChiuIvaTot &v = *tot.ogChiuIvaTot(ChiaveTotVen);
            vp1 = v.ouImponibile + v.ouImponibEseOpAttive - v.ouImponibCee + v.ouImponibSosp -
                  v.ouImponibSospIncPag + v.ouImponibIvaCassa - v.ouImponibIvaCassaIncPag +
                  v.ouImponibSplitPay;
            d.ouVP1CessIntra = c.Lire(v.ouImponibEseCessIntra);
        }
        // Margin-scheme sales enter with the taxable part of their gross margin: the line is net
        // of VAT, as the periodic communication asks of the total active operations, and the
        // margin's VAT is in VP10. The gross margin would count the same sales twice.
        if (r.margineLordo > Valuta())
            vp1 += r.imponibileMarg;
        if (tot.obEsisteChiuIvaTot(ChiaveTotCor)) {
            const scChiuIvaTot &cor = *tot.ogChiuIvaTot(ChiaveTotCor);
            vp1 += cor.ouImponibile;
            for (qint16 i = 1; i < scChiuIvaDati::NumPostiVent; ++i)
                vp1 += d.ouImponibXAliq(i);
            vp1 += cor.ouImponibEseOpAttive;
        }
        d.ouVP10pAtt = c.Lire(vp1);
    }

    // VP2: unlike VP1 the intra-EU purchases count.
    void OperazioniPassive()
    {
        d.ouVP2OpPass = Valuta();
        d.ouVP2AcqIntra = Valuta();
        d.ouVP2AcqRevCha = Valuta();
        if (!tot.obEsisteChiuIvaTot(ChiaveTotAcq))
            return;
        const scChiuIvaTot &a = *tot.ogChiuIvaTot(ChiaveTotAcq);
        const Valuta vp2 = a.ouImponibile + a.ouImponibEseOpAttive + a.ouImponibCee + a.ouImponibSosp -
                           a.ouImponibSospIncPag + a.ouImponibND + a.ouImponibRevCha + a.ouImponibImpNoCee +
                           a.ouImponibImpRsm + a.ouImponibIvaCassa - a.ouImponibIvaCassaIncPag +
                           a.ouImponibSplitPay + r.imponibAcqMarg;
        d.ouVP2OpPass = c.Lire(vp2);
        d.ouVP2AcqIntra = c.Lire(a.ouImponibEsenteIntraCee + a.ouImponibCee);
        d.ouVP2AcqRevCha = c.Lire(a.ouImponibEsenteRevCha + a.ouImponibRevCha);
    }

    // The summary closing of a 74-ter activity takes the figures its "Art. 74 Ter" run stored
    // for the same period, and their VAT into VP10.
    void Art74TerRiepilogativa()
    {
        if (!r.periodo.Attivita74Ter() || r.periodo.tipo74Ter != TipoChiusura74Ter::Riepilogativa)
            return;
        const auto riga =
            c.lettura.Riga(QStringLiteral("IvaDichPeriod.Art74CreCosto, IvaDichPeriod.Art74Imponibile,"
                                          " IvaDichPeriod.Art74Imposta"),
                           {"Art74CreCosto", "Art74Imponibile", "Art74Imposta"}, QStringLiteral("="),
                           c.Annuale() ? 13 : c.Periodo());
        d.odArt74TerCredCosto = Valuta();
        d.odArt74TerImponibile = Valuta();
        d.odArt74TerImposta = Valuta();
        if (!riga)
            return;
        d.odArt74TerCredCosto = UtilComuni::AValuta(riga->value("Art74CreCosto"));
        d.odArt74TerImponibile = UtilComuni::AValuta(riga->value("Art74Imponibile"));
        d.odArt74TerImposta = UtilComuni::AValuta(riga->value("Art74Imposta"));
        esito.vp10 += d.odArt74TerImposta;
        esito.vp10NoArrot += d.odArt74TerImposta;
    }

    // VP10, VP11 and VP12: only one side of VP12 is filled.
    void Risultato()
    {
        d.ouVP10 = esito.vp10;
        d.ouVP10NoArrot = esito.vp10NoArrot;
        d.ouVP11 = r.vp11;
        d.ouVP11NoArrot = r.vp11NoArrot;
        const Valuta saldo = esito.vp10 - r.vp11;
        d.ouVP12Deb = saldo > Valuta() ? saldo : Valuta();
        d.ouVP12Cre = saldo > Valuta() ? Valuta() : -saldo;
    }

    // VP17: VP13 and VP14 stay out, also at the annual closing.
    void IvaDovutaOCredito()
    {
        const Valuta debiti = d.ouVP12Deb + d.ouVP15Deb;
        const Valuta crediti = d.ouVP12Cre + d.ouVP15Cre + d.ouVP16;
        d.ouVP17Deb = c.Lire(debiti > crediti ? debiti - crediti : Valuta());
        d.ouVP17Cre = c.Lire(debiti > crediti ? Valuta() : crediti - debiti);
    }

    // VP21 is the periodic communication's VP14 when it is a debit: VP6 (VP12 with its sign)
    // + VP7 - VP8 (VP15) - VP9 (VP16) - VP10 (EU vehicles) - VP11 (VP18) + VP12 (VP19) - VP13
    // (VP20). A credit or an overpayment is never an amount to pay; the minimum payment is not
    // applied here.
    void ImportoDaVersare()
    {
        const Valuta vp14 = d.ouVP17Deb - d.ouVP17Cre - d.ouVP18 - d.ouVersAutoUE + d.ouVP19 - d.ouVP20;
        d.ouVP21 = std::max(Valuta(), vp14);
    }

    void Ristampa()
    {
        const EsitoRistampa ristampa = RistampaLiquidazione(c.lettura.Db(), c.lettura.Conn(), r.periodo, d);
        if (!ristampa.errore.isEmpty())
            throw ErroreEsecuzione(0, ristampa.errore);
        if (!ristampa.illeggibile.isEmpty())
            throw DatoIlleggibile{ristampa.illeggibile};
        if (!ristampa.trovata) {
            esito.piEsito = 1;
            esito.psMsgErrore = MsgRistampaMancante(r.periodo);
            esito.ristampaMancante = true;
            return;
        }
        if (ristampa.nonDefinitiva) {
            esito.piEsito = 1;
            esito.psMsgErrore = MsgRistampaNonDefinitiva(r.periodo);
            esito.ristampaMancante = true;
            return;
        }
        esito.creditoDiCosto = ristampa.creditoDiCosto;
        esito.pagamentoSvuotato = ristampa.pagamentoSvuotato;
        if (c.Annuale())
            d.ouVP20 = VersatoNellAnno();
        FigureConservate(ristampa.righe);
    }

    // What the definitive printed beyond the row, kept with it: printed again as kept, whatever changed
    // since. A row of an earlier build, which kept nothing, or one stored again since, keeps what this
    // computation derived, and the sheet says so.
    void FigureConservate(const QString &righe)
    {
        const FigureStampa::Conservate conservate =
            FigureStampa::Leggi(c.lettura.Db(), c.lettura.Conn(), r.periodo);
        FigureStampa::Stato stato = FigureStampa::Stato::Mancanti;
        if (conservate.trovate && conservate.righe == righe) {
            const QString illeggibili = FigureStampa::Ripristina(conservate.figure, false, d, &esito.foglio);
            if (!illeggibili.isEmpty())
                throw DatoIlleggibile{
                    (r.periodo.Annuale()
                         ? QStringLiteral("La chiusura annuale memorizzata del %1 non si può ristampare: ")
                               .arg(r.periodo.anno)
                         : QStringLiteral(
                               "La liquidazione memorizzata del periodo %1 non si può ristampare: ")
                               .arg(r.periodo.periodo)) +
                    illeggibili};
            stato = FigureStampa::Stato::Conservate;
        } else if (conservate.trovate) {
            stato = FigureStampa::Stato::Cambiate;
        }
        esito.figureConservate = stato == FigureStampa::Stato::Conservate;
        esito.notaRistampa = FigureStampa::Nota(stato, false);
    }

    // The annual closing's row keeps the advance, not the year's payments: its other data counted them
    // with the opening credit among the credits, the interest paid with the quarters among the debits,
    // and stored as VP17 what they leave. The payments are what the stored lines leave once the opening
    // credit the year's periods took is counted.
    Valuta VersatoNellAnno() const
    {
        const Valuta debiti = d.ouVP12Deb + d.ouVP15Deb + d.ouVP19 + d.ouCredF24;
        const Valuta crediti = d.ouVersAutoUE + d.ouVP18 + d.ouVP12Cre + d.ouVP15Cre + d.ouCreditoInizioAnno;
        return debiti - crediti - (d.ouVP17Deb - d.ouVP17Cre);
    }

    ContestoCalcolo &c;
    scChiuIvaDati &d;
    const RichiestaLiquidazione &r;
    const scChiuIve &tot;
    EsitoLiquidazione &esito;
};

} // namespace

EsitoLiquidazione CalcolaLiquidazione(DbConnessioni &db, const QString &conn,
                                      const RichiestaLiquidazione &richiesta, const scChiuIve &totali,
                                      scChiuIvaDati &dati)
{
    EsitoLiquidazione esito;
    esito.vp10 = richiesta.vp10;
    esito.vp10NoArrot = richiesta.vp10NoArrot;
    esito.foglio = richiesta.foglio;
    ContestoCalcolo contesto{richiesta,
                             dati,
                             LetturaDichPeriod(db, conn, richiesta.periodo.anno, richiesta.periodo.attivita),
                             {},
                             richiesta.creditoInizioAnno};
    try {
        Calcolo(contesto, totali, esito).Esegui();
    } catch (const ErroreEsecuzione &e) {
        esito.piEsito = 1;
        esito.psMsgErrore = Messaggi::ErroreDelPasso(FraseErrore, e.numero(), e.descrizione());
    } catch (const DatoIlleggibile &d) {
        // The stored row is named as it stands, alone.
        esito.piEsito = 1;
        esito.psMsgErrore = d.testo;
    } catch (const ErroreValuta &e) {
        // A figure no amount can hold: the settlement stops here, before anything is stored.
        esito.piEsito = 1;
        esito.psMsgErrore = Messaggi::ErroreDelPasso(FraseErrore, e.numero(), QString::fromUtf8(e.what()));
    }
    return esito;
}

} // namespace ChiuIva
