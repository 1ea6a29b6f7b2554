#include "AziendaUtilDb.h"
#include "AziendaUtilIva.h"
#include "ChiaveAliquota.h"
#include "ErroreEsecuzione.h"
#include "FunVarie.h"
#include "TotaliChiuIva.h"
#include "TotaliInterni.h"
#include "UtilComuni.h"

namespace TotaliChiuIva
{

using namespace Interni;

namespace
{

const QString FraseVendite = QStringLiteral("Errore durante il calcolo delle vendite");

// The columns of the compensation's taxable amount and of its VAT.
const QStringList ColonneImponibile = {
    QStringLiteral("Imponibile"),       QStringLiteral("ImponibTrasp"),
    QStringLiteral("ImponibCee"),       QStringLiteral("ImponibSospIncPag"),
    QStringLiteral("ImponibRevCharge"), QStringLiteral("ImponibAutImpNoCee"),
    QStringLiteral("ImponibAutImpRSM"), QStringLiteral("ImponibIvaCassaIncPag")};
const QStringList ColonneImposta = {
    QStringLiteral("Imposta"),          QStringLiteral("ImpostaTrasp"),
    QStringLiteral("ImpostaCee"),       QStringLiteral("ImpostaSospIncPag"),
    QStringLiteral("ImpostaRevCharge"), QStringLiteral("ImpostaAutImpNoCee"),
    QStringLiteral("ImpostaAutImpRsm"), QStringLiteral("ImpostaIvaCassaIncPag")};

// SUM of the columns of the progressives table, each read as an amount (Null counted as 0).
QString SommaColonne(const RichiestaTotali &r, const QString &tabella, const QStringList &colonne,
                     const QString &alias)
{
    QStringList termini;
    for (const QString &c : colonne)
        termini << ImportoSql(r, tabella + u'.' + c);
    return QStringLiteral("SUM(%1) AS %2").arg(termini.join(u'+'), alias);
}

// The accounting kind of the year (TabEseCoge.TipoContabilita), "" when the year has no row.
QString TipoContabilita(const RichiestaTotali &r)
{
    qint16 anno = r.chiusura.anno;
    QString errore;
    const Variant tipo = AziendaUtil::LeggiTabEseCoge(
        *r.db, r.conn, QStringLiteral("TipoContabilita"), anno,
        [](const QString &, const QString &predefinito) { return predefinito; }, &errore);
    if (!errore.isEmpty())
        throw Errore{0, errore};
    // By its one reading: one that holds a tab is no accounting kind and is named.
    static const ElencoIndicatori::Colonna &colonna = ElencoIndicatori::Di("TabEseCoge", "TipoContabilita");
    const std::optional<QString> letto = ElencoIndicatori::Leggi(colonna, tipo.toString());
    if (!letto)
        throw Fermata{EsitoPasso::Errore(
            QStringLiteral("Liquidazione non eseguita: %1: correggerlo e ripetere la liquidazione.")
                .arg(ElencoIndicatori::NonPrevisto(colonna, tipo.toString(),
                                                   QStringLiteral("dell'esercizio %1").arg(anno))))};
    return *letto;
}

} // namespace

EsitoPasso CalcolaVendite(const RichiestaTotali &r, TotaliLiquidazione &t)
{
    return Esegui(FraseVendite, [&] {
        const scChiuIve &ive = *t.ogChiuIve;
        const int d = r.Decimali();
        Valuta debito;
        if (ive.obEsisteChiuIvaTot(ChiuIva::ChiaveTotVen)) {
            const QString &v = ChiuIva::ChiaveTotVen;
            // Split payment VAT is paid by the public customer (art. 17-ter DPR 633/1972): it is
            // kept apart and never reaches the VAT due.
            debito =
                ive.ouImposta(v) + ive.ouImpostaRevCha(v) + ive.ouImpostaImpNoCee(v) + ive.ouImpostaImpRsm(v);
        }
        if (ive.obEsisteChiuIvaTot(ChiuIva::ChiaveTotCor))
            debito += ive.ouImposta(ChiuIva::ChiaveTotCor);
        for (const ChiuIva::AliquotaVentilata &riga : std::as_const(t.ventilazione))
            debito += riga.imposta;

        if (TipoContabilita(r) == u"F" && r.percRecVend != 0)
            debito = AziendaUtil::CalcIva(debito, r.percRecVend, d, r.decimali.arrotIvaEuro);

        // Compensation of the special agricultural scheme (art. 34 DPR 633/1972): the code's
        // compensation percentage of the taxable amount of the sales and receipts made with it.
        const QString tab = r.TabIvaProg();
        QList<Variant> parametri = {Variant(r.chiusura.anno)};
        QString da = DaProgressiviLibriTabIva(tab) + QStringLiteral(" WHERE %1.Anno = ?").arg(tab);
        if (!r.Annuale()) {
            da += QStringLiteral(" AND %1.Periodo = ?").arg(tab);
            parametri << Variant(r.chiusura.periodo);
        }
        const QString perc =
            FunVarie::SqlIIfNull(QStringLiteral("TabIva.PercDetrIvaAgri"), QStringLiteral("0"));
        da += QStringLiteral(" AND LibriIva.Attivita = ? AND (%1.TipoReg = ? OR %1.TipoReg = ?) AND %2 <> 0")
                  .arg(tab, perc);
        parametri << Variant(r.chiusura.attivita) << Variant(QStringLiteral("V"))
                  << Variant(QStringLiteral("C"));
        Letture letture;
        LeggiImportiProgressivi(r, tab, da, parametri, ColonneImponibile + ColonneImposta, letture);
        letture.Ferma();
        const QString sql =
            QStringLiteral("SELECT ") +
            SommaColonne(r, tab, ColonneImponibile, QStringLiteral("TotImponibile")) + QStringLiteral(", ") +
            SommaColonne(r, tab, ColonneImposta, QStringLiteral("TotImposta")) +
            QStringLiteral(", TabIva.PercDetrIvaAgri") + da +
            QStringLiteral(" GROUP BY TabIva.PercDetrIvaAgri ORDER BY TabIva.PercDetrIvaAgri");

        Valuta compensazione, impostaAgricola;
        const auto sel = Apri(r, sql, parametri);
        const std::shared_ptr<scChiuIvaTot> vendite =
            ive.obEsisteChiuIvaTot(ChiuIva::ChiaveTotVen) ? ive.ogChiuIvaTot(ChiuIva::ChiaveTotVen) : nullptr;
        for (; !sel->Rs().Fine(sel->Handle()); sel->Rs().Succ(sel->Handle())) {
            const Valuta imponibile = Importo(*sel, QStringLiteral("TotImponibile"));
            const Valuta imposta = Importo(*sel, QStringLiteral("TotImposta"));
            const double percentuale =
                UtilComuni::ADouble(sel->Rs().Campo(sel->Handle(), QStringLiteral("PercDetrIvaAgri")));
            const Valuta quota = AziendaUtil::CalcIva(imponibile, percentuale, d, r.decimali.arrotIvaEuro);
            impostaAgricola += imposta;
            compensazione += quota;
            if (!vendite)
                throw ErroreEsecuzione::ChiaveMancante(ChiuIva::ChiaveTotVen);
            const QString chiave = ChiaveAliquota(percentuale);
            if (const auto errore = vendite->AddIvaAgri(chiave, QString()))
                t.osAvvisi << *errore;
            vendite->odAliqAliquota(chiave, 3, percentuale);
            vendite->ouAliqImponibIvaAgri(chiave, vendite->ouAliqImponibIvaAgri(chiave) + imposta);
            vendite->ouAliqImpostaIvaAgri(chiave, vendite->ouAliqImpostaIvaAgri(chiave) + quota);
        }
        if (!compensazione.eZero()) {
            debito -= compensazione;
            t.muProRataAgricola = compensazione;
            t.muProRataAgriImpon = impostaAgricola;
        }
        // The margin VAT is neither reduced nor rounded with the rest: in lire it is added after
        // the rounding to the thousand.
        t.muIvaDebitoNoArrot = debito + r.impostaMarg;
        t.muIvaDebito = ChiuIva::ArrotondaLire(debito, r.lireEuro) + r.impostaMarg;
        return EsitoPasso{};
    });
}

} // namespace TotaliChiuIva
