#include "StChiuIvaSta.h"

#include "AziendaUtilIva.h"
#include "DbDialetto.h"
#include "IStampaInCorso.h"
#include "OpzSta.h"
#include "StChiuIvaStaInterno.h"
#include "Stampa.h"
#include "UtilComuni.h"
#include "mainStLumbraRiepMargine.h"
#include "scChiuIvaDati.h"
#include "scChiuIve.h"

#include <algorithm>

using namespace StChiuIvaStaInterno;

StChiuIvaSta::StChiuIvaSta(const ContestoStampaLibro &pgContesto) : StampaLibro(pgContesto)
{
}

bool StChiuIvaSta::EsTotale(const scChiuIvaTot &v)
{
    return DbDialetto::StessaChiave(v.osTipoReg, v.osAcqVenCor + ChiuIva::SuffissoTotale);
}

bool StChiuIvaSta::Attivita74Ter() const
{
    return Uguale(osArt74Ter, u"S");
}

bool StChiuIvaSta::TestoFisso() const
{
    return mgStampa && mgStampa->ModoTesto();
}

// ---- driver -------------------------------------------------------------------------------

void StChiuIvaSta::AzzeraCorpo()
{
    // Every full header numbers its page and counts it; olUltPagRegIva always names the last
    // page printed, the first page less one while none is.
    mlPagina = olUltPagRegIva;
    olUltPagRegIva = mlPagina - 1;
    mbPercDetrLibri = false;
    mbRigaAperta = false;
    mpConteggio = nullptr;
    miIntestSezione = 1;
    miQualeIntestazione = 1;
    msTitoloPag.clear();
}

QString StChiuIvaSta::TitoloChiusura() const
{
    QString titolo = QStringLiteral(" Chiusura I.V.A. ");
    switch (oiArt74TerChiu) {
    case ChiuIva::TipoChiusura74Ter::AttivitaNormale:
        titolo += QStringLiteral("(Normale) ");
        break;
    case ChiuIva::TipoChiusura74Ter::Art74Ter:
        titolo += QStringLiteral("(Art.74ter) ");
        break;
    case ChiuIva::TipoChiusura74Ter::Riepilogativa:
        titolo += QStringLiteral("(Riepilogativa) ");
        break;
    default:
        break;
    }
    // A firm that keeps the books of third parties names a month's settlement after the month
    // in which it is made.
    int periodo = oiPeriodo;
    int anno = oiAnno;
    if (Uguale(osTipoLiq, u"M") &&
        Uguale(m_ctx.ParPers(QStringLiteral("ChiuIva"), QStringLiteral("CogeTerzi"), QString()), u"S")) {
        if (periodo == 12) {
            periodo = 1;
            ++anno;
        } else {
            ++periodo;
        }
    }
    titolo += AziendaUtil::DescPeriodo(osTipoLiq, periodo) + QStringLiteral(" ") +
              UtilComuni::Formatta(Variant(qint32(anno)), QStringLiteral("0000"));
    if (oiTipoElab == ChiuIva::TipoElab::Prova)
        titolo += QStringLiteral(" - Prova");
    return titolo;
}

StampaLibro::DatiLibro StChiuIvaSta::PreparaClasse()
{
    if (!ogChiuIve || !ogChiuIvaDati)
        throw ErroreStampa(QStringLiteral("Dati della liquidazione non impostati."));
    msTitoloPag = TitoloChiusura();
    DatiLibro d;
    d.titolo = msTitoloPag;
    d.numeraPagine = obStaPagRegIva;
    d.anno = oiAnno;
    d.pagina = &mlPagina;
    d.margAlt = odMargAlt;
    d.margBas = odMargBas;
    d.margSin = 15;
    d.titoloNoDati = QStringLiteral("Stampa Registro IVA");
    return d;
}

void StChiuIvaSta::PreparaMaschere()
{
    msFormImp = UtilComuni::MascheraNumero(m_ctx.decimaliMoneta);
}

void StChiuIvaSta::Corpo()
{
    if (!PreparaPrimaRiga())
        return;
    miIntestSezione = 1;
    miQualeIntestazione = 1;
    IntestaPrimaPagina();
    if (Interrotta())
        return;

    if (oiArt74TerChiu == ChiuIva::TipoChiusura74Ter::Art74Ter) {
        if (StampaArt74Ter() && !Interrotta())
            ChiudiPagina();
        return;
    }
    if (!StampaSezioneRegistri(u'V') || Interrotta())
        return;
    if (!StampaSezioneRegistri(u'A') || Interrotta())
        return;
    if (!StampaPlafond() || Interrotta())
        return;
    if (!StampaSezioneRegistri(u'C') || Interrotta())
        return;
    if (!StampaLiquidazione() || Interrotta())
        return;

    const FigureMargine &m = ogFigureMargine;
    // The margin scheme closes its year with the settlement's annual closing (art. 36 D.L.
    // 41/1995); the ordinary side of a travel agency keeps no margin of its own.
    const bool margine = (!m.odImpostaMarg.eZero() || !m.odCreditoDiCosto.eZero()) && Annuale() &&
                         !(Attivita74Ter() && static_cast<int>(oiArt74TerChiu) <= 0);
    if (margine) {
        ColonneRiepMargine c;
        c.piColDescr = miColMarg1;
        c.piColImporto = miColMarg2;
        c.piColTitolo = miColMarg3;
        c.piColValore = miColMarg4;
        c.piColDescrAliq = miColMarg5;
        c.piColMargine = miColMarg6;
        c.piColImponibile = miColMarg7;
        c.piColPercIva = miColMarg8;
        c.piColImposta = miColMarg9;
        mbRigaAperta = false;
        mainStLumbra::StampaRiepMargine(*mgStampa, c, msFormImp, m, *this);
        mbRigaAperta = false;
        if (Interrotta())
            return;
    }
    ChiudiPagina();
}

// ---- page frame ---------------------------------------------------------------------------

void StChiuIvaSta::ImpostaColonne()
{
    Stampa &s = *mgStampa;
    const QString importo = QStringLiteral("999,999,999,999");
    const auto m = [](int n) { return QString(n, u'M'); };
    const QString p = QStringLiteral("P");
    const QString u = QStringLiteral("U");
    s.SelStile(CorpoCampo);
    s.AzzeraColonne();
    miColDescr = s.DefinisciColonna(m(35), 55, p);
    miColImponibile = s.DefinisciColonna(importo, 15);
    miColImposta = s.DefinisciColonna(importo, 15);
    s.DefinisciColonna(m(3), 5);
    miColAliquota = s.DefinisciColonna(m(15), 35);
    s.DefinisciColonna(QString(), 1, u);
    // In fixed-length text the totals stand under the rate amounts, so that a register's label of
    // up to 55 characters is not cut by its amounts.
    s.DefinisciColonna(m(37), 55, p);
    miColImponibile2 = s.DefinisciColonna(importo, 15);
    miColImposta2 = s.DefinisciColonna(importo, 15);
    s.DefinisciColonna(QString(), 1, u);
    miColDescrAgri = s.DefinisciColonna(m(25), 55, p);
    miColCalcAgri = s.DefinisciColonna(m(60), 60, u);
    miColVentDescr = s.DefinisciColonna(m(15), 30, p);
    miColVentAliq = s.DefinisciColonna(QStringLiteral("MM000"), 5);
    miColVentImp1 = s.DefinisciColonna(importo, 15);
    miColVentImp2 = s.DefinisciColonna(importo, 15);
    // The ventilated rows' totals have a column of their own: in fixed-length text the second
    // amount column of the registers would fall over the VAT of the row.
    miColVentTot = s.DefinisciColonna(importo, 15);
    s.DefinisciColonna(QString(), 1, u);
    miColTesto = s.DefinisciColonna(m(60), 80, p);
    s.DefinisciColonna(QString(), 1, u);
    miColArt74Cod = s.DefinisciColonna(m(8), 5, p);
    miColArt74Descr = s.DefinisciColonna(m(25), 45);
    miColArt74Imp1 = s.DefinisciColonna(importo, 15);
    miColArt74Imp2 = s.DefinisciColonna(importo, 15);
    s.DefinisciColonna(QString(), 1, u);
    const int asterischi = std::max(0, ogOpzSta->oiFisColonne);
    miColAsterischi = s.DefinisciColonna(QString(asterischi, u'*'), asterischi, p);
    s.DefinisciColonna(QString(), 0, u);
    s.DefinisciColonna(m(5), 5, p);
    miColMarg1 = s.DefinisciColonna(m(12), 17);
    miColMarg2 = s.DefinisciColonna(QStringLiteral("000,000,000,000"), 15);
    s.DefinisciColonna(m(5), 5, p);
    miColMarg3 = s.DefinisciColonna(m(25), 25);
    s.DefinisciColonna(m(5), 10);
    s.DefinisciColonna(m(5), 5, p);
    miColMarg4 = s.DefinisciColonna(QStringLiteral("000,000,000,00"), 14);
    miColMarg5 = s.DefinisciColonna(m(13), 15);
    s.DefinisciColonna(m(10), 10);
    miColMarg6 = s.DefinisciColonna(QStringLiteral("0000,000,000,00"), 15);
    miColMarg7 = s.DefinisciColonna(QStringLiteral("0,000,000,00"), 12);
    miColMarg8 = s.DefinisciColonna(QStringLiteral("00,00"), 5);
    miColMarg9 = s.DefinisciColonna(QStringLiteral("0,000,000,00"), 12);
    // On the page the rate texts have the rest of their line: their set holds nothing after them.
    s.ColFine(miColAliquota, 0);
}

void StChiuIvaSta::IntestazionePagina()
{
    if (oiIntestazione != 0)
        RigaTitolo();
    else
        MiaStampaIntestStd(*mgStampa, msTitoloPag, 0);
    olUltPagRegIva = mlPagina - 1;
    mbRigaAperta = false;
}

// The header without the company's data: the title alone, which numbers no page.
void StChiuIvaSta::RigaTitolo()
{
    Stampa &s = *mgStampa;
    if (s.ofrmStampaInCorso)
        s.ofrmStampaInCorso->MostraPagina(s.PagCorr());
    s.odPosY = s.odMrAlt;
    s.osAllin = QStringLiteral("C");
    if (TestoFisso()) {
        s.StampaTesto(0, msTitoloPag);
        s.StampaRigaTesto(0, QString());
        return;
    }
    s.odRientro = 0;
    s.odPosIni = 0;
    s.odPosFin = 0;
    s.SelStile(QStringLiteral("TestaTitolo"));
    s.StampaTesto(0, msTitoloPag);
    s.NuovaRiga();
}

QString StChiuIvaSta::TestoPagina() const
{
    // "#" leaves a page 0 blank: "/2023".
    return obStaPagRegIva ? UtilComuni::Formatta(Variant(mlPagina), QStringLiteral("#")) +
                                QStringLiteral("/") + QString::number(oiAnno)
                          : QString();
}

void StChiuIvaSta::IntestazioniSezione()
{
    if (miQualeIntestazione == 1 && oiArt74TerChiu != ChiuIva::TipoChiusura74Ter::Art74Ter)
        StampaTitoliColonne();
}

void StChiuIvaSta::StampaTitoliColonne()
{
    Stile(CorpoLab);
    Campo(miColImponibile, u'D', QStringLiteral("Imponibile"));
    Campo(miColImposta, u'D', QStringLiteral("Imposta"));
    ACapo();
}

void StChiuIvaSta::PrimaDelSalto()
{
    ChiudiPagina();
}

void StChiuIvaSta::CtrRiga(int piNumRig, bool &pbSaltato, int piQualeIntestazione)
{
    if (mpConteggio)
        return;
    miQualeIntestazione = piQualeIntestazione;
    bool saltato = false;
    ControllaSaltoPagina(piNumRig, &saltato);
    if (saltato) {
        pbSaltato = true;
        mbRigaAperta = false;
    }
}

void StChiuIvaSta::RigaAsterischi(bool pbFineRiga)
{
    mgStampa->osAllin = QStringLiteral("S");
    mgStampa->StampaCampo(miColAsterischi, QString(std::max(0, ogOpzSta->oiFisColonne), u'*'));
    if (pbFineRiga)
        mgStampa->NuovaRiga();
}

void StChiuIvaSta::ChiudiPagina()
{
    Stampa &s = *mgStampa;
    // The crossing out starts under the last line, also one left open by its block.
    if (mbRigaAperta)
        s.NuovaRiga();
    mbRigaAperta = false;
    if (!TestoFisso()) {
        ChiudiPaginaGrafica();
        return;
    }
    if (!s.NonCiStaRighe(1))
        RigaAsterischi(true);
    ChiudiPaginaTesto();
    // The last row of asterisks ends with the page.
    if (!s.NonCiStaRighe(1))
        RigaAsterischi(false);
}

// ---- output -------------------------------------------------------------------------------

void StChiuIvaSta::Stile(const QString &psStile)
{
    if (!mpConteggio)
        mgStampa->SelStile(psStile);
}

void StChiuIvaSta::ApriRiga()
{
    if (mbRigaAperta)
        return;
    if (mgStampa->NonCiStaRighe(1)) {
        // A page break here prints the header in its own styles: the line keeps its own.
        const QString stile = mgStampa->osStileAtt();
        const QString allin = mgStampa->osAllin;
        bool saltato = false;
        CtrRiga(1, saltato, miIntestSezione);
        mgStampa->SelStile(stile);
        mgStampa->osAllin = allin;
    }
    mbRigaAperta = true;
}

void StChiuIvaSta::Campo(int piCol, QChar pcAllin, const QString &psTesto)
{
    if (mpConteggio) {
        mpConteggio->aperta = true;
        return;
    }
    ApriRiga();
    mgStampa->osAllin = QString(pcAllin);
    // A VAT code's description is shortened at the end of its column, the right margin, so it
    // never runs off the sheet.
    mgStampa->StampaCampo(piCol, psTesto, true,
                          piCol == miColAliquota ? Stampa::Taglio::Puntini : Stampa::Taglio::Nessuno);
}

void StChiuIvaSta::TestoRiga(double pdLar, const QString &psTesto)
{
    ApriRiga();
    mgStampa->osAllin = QStringLiteral("S");
    mgStampa->odPosIni = 0;
    mgStampa->odPosFin = 0;
    mgStampa->StampaTesto(pdLar, psTesto);
}

void StChiuIvaSta::ACapo()
{
    if (mpConteggio) {
        ++mpConteggio->righe;
        mpConteggio->aperta = false;
        return;
    }
    // An empty line that no longer fits would only push the page past its foot.
    if (!mbRigaAperta && mgStampa->NonCiStaRighe(1))
        return;
    mgStampa->NuovaRiga();
    mbRigaAperta = false;
}

bool StChiuIvaSta::Spazio(int piNumRig)
{
    if (mpConteggio)
        return true;
    bool scarto = false;
    CtrRiga(piNumRig, scarto, miIntestSezione);
    return !Interrotta();
}

QString StChiuIvaSta::Imp(Valuta puImporto) const
{
    return UtilComuni::Formatta(Variant(puImporto), msFormImp);
}

QString StChiuIvaSta::ImpVal(Valuta puImporto) const
{
    return UtilComuni::Formatta(Variant(puImporto), osFormVal.isEmpty() ? msFormImp : osFormVal);
}

void StChiuIvaSta::InvertiCorsivo()
{
    FontSta &font = mgStampa->Stile(CorpoCampo).ogFont;
    font.Italic = !font.Italic;
}

int StChiuIvaSta::ContaRighe(void (StChiuIvaSta::*pgParte)(StatoRisultato &), StatoRisultato pgStato)
{
    Conteggio conta;
    struct Ripristino {
        Conteggio *&p;
        ~Ripristino() { p = nullptr; }
    } ripristino{mpConteggio};
    mpConteggio = &conta;
    (this->*pgParte)(pgStato);
    return conta.righe + (conta.aperta ? 1 : 0);
}
