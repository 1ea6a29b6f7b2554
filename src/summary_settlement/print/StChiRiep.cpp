#include "StChiRiep.h"

#include "ChiRiep.h"
#include "ColonneIvaDichPeriod.h"
#include "CreditoRiep.h"
#include "ErroreEsecuzione.h"
#include "OpzSta.h"
#include "Stampa.h"
#include "UtilComuni.h"

#include <QStringList>
#include <algorithm>

namespace
{
const QString TitoloMessaggi = QStringLiteral("Chiusura iva riepilogativa");
} // namespace

StChiRiep::StChiRiep(const ContestoStampaLibro &pgContesto) : StampaLibro(pgContesto)
{
}

QString StChiRiep::SqlRigheChiRiep(QList<Variant> &parametri) const
{
    RichiestaRiep r;
    r.oiAnno = oiAnno;
    r.oiMese = oiMese;
    r.obAnnuale = oiTipoChiusura == 1;
    const ChiRiep::Selezione sel = ChiRiep::SelezioneRichiesta(r, obMensile);
    parametri = sel.parametri;
    return QStringLiteral("SELECT * FROM IvaDichPeriodRiep WHERE ") + sel.condizione +
           QStringLiteral(" ORDER BY NumCom, CASE WHEN Modulo IS NULL THEN 1 ELSE 0 END, Modulo");
}

StampaLibro::DatiLibro StChiRiep::PreparaClasse()
{
    const QString anno = QStringLiteral("%1").arg(oiAnno, 4, 10, QLatin1Char('0'));
    QString titolo = QStringLiteral(" Chiusura I.V.A. riepilogativa  ");
    if (oiTipoChiusura == 1)
        titolo += QStringLiteral("Annuale: ") + anno;
    else if (obMensile)
        titolo += QStringLiteral("Mese ") + QString::number(oiMese) + u' ' + anno;
    else
        titolo += QString::number(oiMese / 3) + QStringLiteral("^ Trimestre ") + QStringLiteral(" ") + anno;

    obStaPagRegIva = olNumPag != 0;
    DatiLibro d;
    d.titolo = titolo;
    d.numeraPagine = obStaPagRegIva;
    d.anno = oiAnno;
    d.pagina = &olNumPag;
    d.titoloNoDati = TitoloMessaggi;
    return d;
}

void StChiRiep::PreparaMaschere()
{
    msMaschera = UtilComuni::MascheraNumero(m_ctx.decimaliMoneta);
}

void StChiRiep::ComponiRighe(QString &psSql, QList<Variant> &pgParametri)
{
    psSql = SqlRigheChiRiep(pgParametri);
}

void StChiRiep::SegnalaNienteDaStampare()
{
    // Nothing stored for the request: the activities' closings come first.
    if (m_ctx.avviso)
        m_ctx.avviso(QStringLiteral("Eseguire prima le chiusure, anche solo in prova, delle varie attività"),
                     TitoloMessaggi);
    StampaLibro::SegnalaNienteDaStampare();
}

void StChiRiep::Corpo()
{
    // One page per stored row, the header at its top.
    mbPrimaRiga = true;
    while (!mgRighe.Fine(msRighe)) {
        if (Interrotta())
            return;
        if (mbDatiPresenti) {
            mgStampa->NuovaPagina();
            if (Interrotta())
                return;
        } else if (!PreparaPrimaRiga()) {
            return;
        }
        mgStampa->odPosY = mgStampa->odMrAlt;
        IntestazionePagina();
        SaltaDueRighe();
        if (Interrotta())
            return;
        StampaCorpoChiRiep();
        mbPrimaRiga = false;
        if (!mgRighe.Succ(msRighe))
            throw ErroreStampa(mgRighe.UltimoErrore());
    }
}

void StChiRiep::SaltaDueRighe()
{
    mgStampa->odPosY = mgStampa->odPosY + 2;
}

void StChiRiep::ImpostaColonne()
{
    Stampa &s = *mgStampa;
    s.SelStile(QStringLiteral("CorpoCampo"));
    s.AzzeraColonne();
    const QString cifre = QStringLiteral("999,999,999,999");
    const int colonneTesto = ogOpzSta ? ogOpzSta->oiFisColonne : 0;
    miColEtichetta = s.DefinisciColonna(QString(35, u'M'), 55, QStringLiteral("P"));
    miColDebiti = s.DefinisciColonna(cifre, 15);
    miColCrediti = s.DefinisciColonna(cifre, 15);
    s.DefinisciColonna(QString(3, u'M'), 5);
    s.DefinisciColonna(QString(15, u'M'), 35);
    s.DefinisciColonna(QString(), 1, QStringLiteral("U"));
    s.DefinisciColonna(QString(std::max(0, colonneTesto), u'*'), colonneTesto, QStringLiteral("P"));
    s.DefinisciColonna(QString(), 0, QStringLiteral("U"));
}

Valuta StChiRiep::Campo(const char *nome) const
{
    return UtilComuni::AValuta(mgRighe.Campo(msRighe, QString::fromLatin1(nome)));
}

void StChiRiep::Intestazione(const QString &psDidascalia)
{
    Stampa &s = *mgStampa;
    s.SelStile(QStringLiteral("CorpoLab"));
    s.osAllin = QStringLiteral("D");
    s.StampaCampo(miColDebiti, QStringLiteral("DEBITI"));
    s.StampaCampo(miColCrediti, QStringLiteral("CREDITI"));
    s.NuovaRiga();
    s.SelStile(QStringLiteral("CorpoCampo"));
    s.osAllin = QStringLiteral("S");
    s.StampaCampo(miColEtichetta, psDidascalia);
    s.NuovaRiga();
    RigaImporto(QStringLiteral("Totale operazioni attive:"), Campo("OpAttive"), miColDebiti);
    RigaImporto(QStringLiteral("Totale operazioni passive:"), Campo("OpPass"), miColCrediti);
    RigaImporto(QStringLiteral("IVA esigibile:"), Campo("IvaDebPeriodo"), miColDebiti);
    RigaImporto(QStringLiteral("IVA detratta:"), Campo("IvaCredPeriodo"), miColCrediti);
    if (Campo("DebRisultPeriodo") > Valuta())
        RigaImporto(QStringLiteral("Iva a debito per il periodo:"), Campo("DebRisultPeriodo"), miColDebiti);
    else
        RigaImporto(QStringLiteral("Iva a credito per il periodo:"), Campo("CredRisultPeriodo"),
                    miColCrediti);
}

void StChiRiep::RigaImporto(const QString &psEtichetta, Valuta puImporto, int piColonna)
{
    Stampa &s = *mgStampa;
    s.SelStile(QStringLiteral("CorpoCampo"));
    s.osAllin = QStringLiteral("S");
    s.StampaCampo(miColEtichetta, psEtichetta);
    s.osAllin = QStringLiteral("D");
    s.StampaCampo(piColonna, UtilComuni::Formatta(Variant(puImporto), msMaschera));
    s.NuovaRiga();
}

void StChiRiep::RigaSePositivo(const QString &psEtichetta, Valuta puImporto, int piColonna)
{
    if (puImporto > Valuta())
        RigaImporto(psEtichetta, puImporto, piColonna);
}

void StChiRiep::AltriDati(const QStringList &etichette, Valuta tolti, const QStringList &note)
{
    static const char *const campi[] = {"CredF24", "CreditoCompRimasto", "CredRimb", "IvaDichPerImp6"};
    bool presenti = tolti > Valuta();
    for (const char *campo : campi)
        presenti = presenti || Campo(campo) > Valuta();
    if (!presenti)
        return;
    Stampa &s = *mgStampa;
    s.SelStile(QStringLiteral("CorpoLab"));
    s.osAllin = QStringLiteral("S");
    s.StampaCampo(miColEtichetta, QStringLiteral("ALTRI DATI"));
    s.NuovaRiga();
    for (int i = 0; i < 4; ++i)
        RigaSePositivo(etichette.at(i), Campo(campi[i]), miColCrediti);
    RigaSePositivo(QStringLiteral("Crediti F24 tolti dal credito anno precedente:"), tolti, miColCrediti);
    Nota(note);
}

void StChiRiep::StampaCorpoChiRiep()
{
    if (Interrotta())
        return;
    if (oiTipoChiusura == 1)
        CorpoAnnuale();
    else
        CorpoPeriodico();
}

void StChiRiep::CorpoAnnuale()
{
    Intestazione(QStringLiteral("Annuale"));
    RigaImporto(QStringLiteral("Credito anno precedente:"), Campo("CreditoAnnoPrec") - Campo("CredF24"),
                miColCrediti);
    RigaSePositivo(QStringLiteral("Versamenti auto UE:"), Campo("IvaDichPerImp13"), miColCrediti);
    RigaSePositivo(QStringLiteral("Crediti d'imposta:"), Campo("CredSpecDetr"), miColCrediti);
    RigaSePositivo(QStringLiteral("Interessi per liquid. trimestrali versati:"), Campo("Interessi"),
                   miColDebiti);
    RigaSePositivo(QStringLiteral("Interessi per liquid. trimestrali da versare:"), Campo("IvaDichPerImp8"),
                   miColDebiti);
    RigaSePositivo(QStringLiteral("Acconto dovuto:"), Campo("AccontoVers"), miColCrediti);
    RigaSePositivo(QStringLiteral("IVA a debito:"), Campo("IvaDovutaPer"), miColDebiti);
    RigaSePositivo(QStringLiteral("IVA a credito:"), Campo("IvaCreditoPer"), miColCrediti);
    RigaSePositivo(QStringLiteral("IVA versata:"), Campo("ImpVersato"), miColCrediti);
    RigaSePositivo(QStringLiteral("IVA da versare:"), Campo("ImpDaVersare"), miColDebiti);
    AltriDati({QStringLiteral("Crediti detratti per F24:"), QStringLiteral("Credito compensabile rimasto:"),
               QStringLiteral("Credito chiesto a rimborso:"),
               QStringLiteral("Crediti infrannuali accantonati:")});
}

std::optional<FigureRiep> StChiRiep::FigureDellaRiga() const
{
    const qint16 numCom = UtilComuni::AInteger(mgRighe.Campo(msRighe, QStringLiteral("NumCom")));
    const qint16 modulo = FigureStampaRiep::Modulo(mgRighe.CampoNull(msRighe, QStringLiteral("Modulo")));
    // The run's own print: what it has just worked out, whether or not it could keep it.
    const auto date = ogFigure.constFind(modulo);
    if (date != ogFigure.cend())
        return *date;
    try {
        const auto conservate = FigureStampaRiep::Leggi(*m_ctx.db, m_ctx.conn, oiAnno, numCom, modulo);
        if (conservate && FigureStampaRiep::DellaRiga(*conservate, [this](const char *c) { return Campo(c); }))
            return conservate;
    } catch (const ErroreEsecuzione &e) {
        throw ErroreStampa(e.descrizione());
    }
    return std::nullopt;
}

void StChiRiep::CorpoPeriodico()
{
    Intestazione(DidascaliaPeriodo());
    RigaImporto(QStringLiteral("Debito periodo precedente:"), Campo("IvaNonVersMin"), miColDebiti);
    RigaImporto(QStringLiteral("Credito periodo precedente:"), Campo("CreditoPrec"), miColCrediti);

    // The marks as the computation reads them; one no rule reads stops the print, named.
    const auto si = [this](const char *nome) {
        const QString valore = mgRighe.Campo(msRighe, QString::fromLatin1(nome)).toString();
        const std::optional<bool> letto = ColonneIvaDichPeriod::LeggiFlag(valore);
        if (!letto)
            throw ErroreStampa(QStringLiteral("Chiusura riepilogativa memorizzata non leggibile: ") +
                               ColonneIvaDichPeriod::FlagNonValido(QString::fromLatin1(nome), valore));
        return *letto;
    };
    const bool usato = si("IvaDichPerCamp3") || si("IvaDichPerCamp4");
    const bool senzaCredito = mgRighe.CampoNull(msRighe, QStringLiteral("CreditoAnnoPrec")).isNull();
    // The previous year's credit and what the row dropped or charged, as the computation that stored the
    // row worked them out (kept with it), whatever was summed again since.
    std::optional<FigureRiep> figure = FigureDellaRiga();
    QStringList nota;
    if (!figure) {
        // A row stored without them: derived. What was used while the mark holds; otherwise what of the
        // firm's credit entered the request's rows (with its first row), less the F24 offsets: in the
        // year's first period the whole credit, after it the offsets (negative) or the part of the credit
        // that entered when it became known after the first period. A request summed while the credit was
        // not known took none in, and its offsets are no debt of it.
        figure = FigureRiep();
        const bool primoPeriodo = obMensile ? oiMese == 1 : oiMese == 3;
        Valuta entrato;
        if (!usato && !senzaCredito && (primoPeriodo || mbPrimaRiga)) {
            try {
                const auto periodo =
                    CreditoRiep::DelPeriodo(CreditoRiep::Leggi(*m_ctx.db, m_ctx.conn, oiAnno), oiMese);
                entrato = periodo ? periodo->entrato : Campo("CreditoAnnoPrec");
                figure->f24Tolti = mbPrimaRiga && periodo ? periodo->tolti : Valuta();
            } catch (const ErroreEsecuzione &e) {
                throw ErroreStampa(e.descrizione());
            }
            nota = FigureStampaRiep::NotaRicavate();
        }
        figure->creditoAnno = usato          ? Campo("CreditIvaComp")
                              : senzaCredito ? Valuta()
                                             : entrato - Campo("CredF24");
    }
    RigaSePositivo(QStringLiteral("Credito periodo precedente non utilizzabile:"),
                   figure->creditoNonUtilizzabile, miColDebiti);
    RigaImporto(QStringLiteral("Credito anno precedente ") + (usato ? QStringLiteral("Usato") : QString()) +
                    u':',
                figure->creditoAnno, miColCrediti);
    RigaSePositivo(QStringLiteral("Crediti F24 oltre il credito anno precedente:"), figure->f24Oltre,
                   miColDebiti);
    QStringList note;
    if (senzaCredito && Campo("CredF24") > Valuta())
        note << QStringLiteral("I crediti detratti per F24 si tolgono dal credito anno")
             << QStringLiteral("precedente quando l'annuale del %1 lo memorizza.").arg(oiAnno - 1);

    RigaSePositivo(QStringLiteral("Versamenti auto UE:"), Campo("IvaDichPerImp13"), miColCrediti);
    RigaSePositivo(QStringLiteral("Crediti d'imposta:"), Campo("CredSpecDetr"), miColCrediti);
    RigaSePositivo(QStringLiteral("Interessi per liquid. trimestrali:"), Campo("Interessi"), miColDebiti);
    RigaSePositivo(QStringLiteral("Acconto dovuto:"), Campo("AccontoVers"), miColCrediti);
    RigaSePositivo(QStringLiteral("IVA da versare:"), Campo("IvaDovutaPer"), miColDebiti);
    RigaSePositivo(QStringLiteral("IVA a credito:"), Campo("IvaCreditoPer"), miColCrediti);
    AltriDati({QStringLiteral("Crediti detratti per F24:"), QStringLiteral("Crediti compensabile rimasto:"),
               QStringLiteral("Crediti chiesto a rimborso:"),
               QStringLiteral("Crediti infrannuali da accantonare:")},
              figure->f24Tolti, note);
    // The credit the next period's row takes as its previous credit.
    const Valuta credito = Campo("IvaCreditoPer");
    const Valuta rimborso = Campo("CredRimb");
    const Valuta accantonato = Campo("IvaDichPerImp6");
    if (credito > Valuta() && (rimborso > Valuta() || accantonato > Valuta()))
        RigaImporto(QStringLiteral("Crediti rimasti per periodo successivo:"),
                    std::max(Valuta(), credito - rimborso - accantonato), miColCrediti);
    Nota(nota);
}

void StChiRiep::Nota(const QStringList &righe)
{
    Stampa &s = *mgStampa;
    for (const QString &riga : righe) {
        s.SelStile(QStringLiteral("CorpoCampo"));
        s.osAllin = QStringLiteral("S");
        s.StampaCampo(miColEtichetta, riga);
        s.NuovaRiga();
    }
}

QString StChiRiep::DidascaliaPeriodo() const
{
    const qint16 mese = UtilComuni::AInteger(mgRighe.Campo(msRighe, QStringLiteral("Mese")));
    const qint16 trimestre = UtilComuni::AInteger(mgRighe.Campo(msRighe, QStringLiteral("Trimestre")));
    QString testo;
    if (mese > 0) {
        testo = QStringLiteral("Mese %1").arg(mese, 2, 10, QLatin1Char('0'));
        if (trimestre > 0)
            testo += QStringLiteral(" / ");
    }
    if (trimestre > 0)
        testo += QStringLiteral("Trimestre ") + QString::number(trimestre);
    return testo;
}
