#include "ColonneIvaDichPeriod.h"
#include "ElencoIndicatori.h"
#include "ElencoValori.h"
#include "ErroreEsecuzione.h"
#include "LetturaDichPeriod.h"
#include "LiquidazioneIva.h"
#include "UtilComuni.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <utility>

namespace ChiuIva
{

namespace
{

const char *const AccontoVers = "AccontoVers";
const char *const MetodoAcconto = "IvaDichPerCamp7";
const char *const CreditoDiCosto = "IvaDichPerImp7";
const char *const PlafondUtil = "PlafondUtil";
const char *const PagamentoSvuotato = "IvaDichPerCamp2";

template <typename Tabella> void Nomi(const Tabella &tabella, QStringList &nomi)
{
    for (const auto &colonna : tabella)
        nomi << QString::fromLatin1(colonna.nome);
}

// Whatever a stored row cannot give the reprint stops it, named as the row holds it.
struct Illeggibile {
    QString testo;
};

class Lettura
{
public:
    Lettura(DbConnessioni &db, const QString &conn, const PeriodoLiquidazione &p)
        : m_lettura(db, conn, p.anno, p.attivita), m_periodo(p.PeriodoRiga()),
          m_intestazione(
              p.Annuale()
                  ? QStringLiteral("La chiusura annuale memorizzata del %1 non si può ristampare: ")
                        .arg(p.anno)
                  : QStringLiteral("La liquidazione memorizzata del periodo %1 non si può ristampare: ")
                        .arg(p.periodo))
    {
    }

    bool Leggi(QStringList nomi)
    {
        nomi << ColonneIvaDichPeriod::ColonneDefinitiva();
        QStringList selezione;
        for (const QString &nome : nomi)
            selezione << QStringLiteral("IvaDichPeriod.") + nome;
        m_riga = m_lettura.Riga(selezione.join(QStringLiteral(", ")), nomi, QStringLiteral("="), m_periodo);
        return m_riga.has_value();
    }

    // Stored by a definitive run, or transmitted: a trial's row is no closing to reprint.
    bool Definitiva() const
    {
        return ColonneIvaDichPeriod::MemorizzataDaDefinitiva(
            [this](const QString &nome) { return m_riga->value(nome).toString(); });
    }

    QString Testo(const char *nome) const { return Valore(nome).toString(); }

    // An amount the store of the period's figures always writes: Null, a blank or no number is named,
    // never printed as 0.
    Valuta Importo(const char *nome) const
    {
        const std::optional<Valuta> importo = ElencoValori::Importo(Valore(nome));
        if (importo)
            return *importo;
        const ElencoValori::Colonna colonna{"IvaDichPeriod",
                                            nome,
                                            nullptr,
                                            ElencoValori::Genere::Importo,
                                            ElencoValori::Nullo::Nominato,
                                            "",
                                            ""};
        throw Illeggibile{m_intestazione + ElencoValori::NonLeggibile(colonna, ComeScritto(nome), QString())};
    }

    // An "S"/"N" flag: one the flag rule cannot read is named; Null and blanks are "N".
    bool Flag(const char *nome) const
    {
        const std::optional<bool> letto = ColonneIvaDichPeriod::LeggiFlag(Testo(nome));
        if (!letto)
            throw Illeggibile{m_intestazione +
                              ColonneIvaDichPeriod::FlagNonValido(QString::fromLatin1(nome), Testo(nome))};
        return *letto;
    }

    // A column of the list of marks (the advance method, the payment block's choice), by its one
    // reading there, Null and blanks included; one it cannot place is named as stored.
    QString Indicatore(const char *nome) const
    {
        const ElencoIndicatori::Colonna &colonna = ElencoIndicatori::Di("IvaDichPeriod", nome);
        const std::optional<QString> letto = ElencoIndicatori::Leggi(colonna, Testo(nome));
        if (!letto)
            throw Illeggibile{m_intestazione + ElencoIndicatori::NonPrevisto(
                                                   colonna, ComeScritto(nome).toString(), QString())};
        return *letto;
    }

    Variant Valore(const char *nome) const { return m_riga->value(QString::fromLatin1(nome)); }

private:
    Variant ComeScritto(const char *nome) const
    {
        return m_lettura.ComeScritto(QString::fromLatin1(nome), m_periodo);
    }

    LetturaDichPeriod m_lettura;
    qint16 m_periodo;
    QString m_intestazione;
    std::optional<QHash<QString, Variant>> m_riga;
};

// The return lines a reprint takes from the row, as it read them (the operations lines aside, which the
// recalculation rewrites): the figures a definitive kept go with these, and with no others.
QString RigheLette(const scChiuIvaDati &dati, const EsitoRistampa &esito, bool annuale)
{
    using namespace ColonneIvaDichPeriod;
    QJsonObject o;
    const auto importo = [&o](const char *nome, Valuta v) { o.insert(QLatin1String(nome), v.aTesto(4)); };
    for (const auto &c : Righe)
        importo(c.nome, dati.*c.membro);
    for (const auto &c : PagamentoImporti)
        importo(c.nome, dati.*c.membro);
    for (const auto &c : PagamentoBanca)
        o.insert(QLatin1String(c.nome), dati.*c.membro);
    for (const auto &c : Flag)
        o.insert(QLatin1String(c.nome), QLatin1String(dati.*c.membro ? "S" : "N"));
    o.insert(QLatin1String(DataVersam),
             dati.ovDataVersam.isNull() ? QJsonValue() : QJsonValue(dati.ovDataVersam.toString()));
    importo(AccontoVers, annuale ? dati.ouVP20DiCuiAcconto : dati.ouVP20);
    o.insert(QLatin1String(MetodoAcconto), dati.osMetodoAcconto);
    importo(CreditoDiCosto, esito.creditoDiCosto);
    importo(PlafondUtil, dati.ouPlafUtil);
    o.insert(QLatin1String(PagamentoSvuotato), QLatin1String(esito.pagamentoSvuotato ? "S" : "N"));
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

} // namespace

// The row the period's run stored (98 for the annual closing), read back whole: every line its print
// shows, the payment block as the run left it, and what its other data derived from them.
EsitoRistampa RistampaLiquidazione(DbConnessioni &db, const QString &conn, const PeriodoLiquidazione &periodo,
                                   scChiuIvaDati &dati)
{
    using namespace ColonneIvaDichPeriod;
    QStringList nomi;
    Nomi(Operazioni, nomi);
    Nomi(Righe, nomi);
    Nomi(PagamentoImporti, nomi);
    Nomi(PagamentoBanca, nomi);
    Nomi(Flag, nomi);
    for (const char *nome :
         {DataVersam, AccontoVers, MetodoAcconto, CreditoDiCosto, PlafondUtil, PagamentoSvuotato})
        nomi << QString::fromLatin1(nome);

    EsitoRistampa esito;
    try {
        Lettura riga(db, conn, periodo);
        if (!riga.Leggi(nomi))
            return esito;
        esito.trovata = true;
        // The year's row a trial stored: the annual closing was never run definitively.
        if (periodo.Annuale() && !riga.Definitiva()) {
            esito.nonDefinitiva = true;
            return esito;
        }
        // "Non aggiornare l'iva versata" left the payment block without values; otherwise it holds
        // what was paid.
        esito.pagamentoSvuotato = riga.Indicatore(PagamentoSvuotato) == u"S";
        for (const auto &c : Operazioni)
            dati.*c.membro = riga.Importo(c.nome);
        for (const auto &c : Righe)
            dati.*c.membro = riga.Importo(c.nome);
        for (const auto &c : PagamentoImporti)
            dati.*c.membro = esito.pagamentoSvuotato ? Valuta() : riga.Importo(c.nome);
        for (const auto &c : PagamentoBanca)
            dati.*c.membro = riga.Testo(c.nome);
        for (const auto &c : Flag)
            dati.*c.membro = riga.Flag(c.nome);
        const Variant data = riga.Valore(DataVersam);
        dati.ovDataVersam = data.isNull() ? Variant::Null() : Variant(UtilComuni::AData(data));
        // At the annual closing the row keeps the advance alone: the year's payments are derived.
        (periodo.Annuale() ? dati.ouVP20DiCuiAcconto : dati.ouVP20) = riga.Importo(AccontoVers);
        dati.osMetodoAcconto = riga.Indicatore(MetodoAcconto);
        esito.creditoDiCosto = riga.Importo(CreditoDiCosto);
        dati.ouPlafUtil = riga.Importo(PlafondUtil);
    } catch (const ErroreEsecuzione &e) {
        esito.errore = e.descrizione();
        return esito;
    } catch (const Illeggibile &i) {
        esito.illeggibile = i.testo;
        return esito;
    }
    // As the other-data window derived them from these lines: VP17 with its sign (nothing when the
    // payment block was left empty), and at the annual closing the interest its balance bore.
    dati.ouVP21Neg = esito.pagamentoSvuotato ? Valuta() : dati.ouVP17Deb - dati.ouVP17Cre;
    dati.ouVP21IntVers = periodo.Annuale() && dati.ouVP17Deb > Valuta() && dati.ouVP21 > dati.ouVP17Deb
                             ? dati.ouVP21 - dati.ouVP17Deb
                             : Valuta();
    esito.righe = RigheLette(dati, esito, periodo.Annuale());
    return esito;
}

RistampaArt74Ter LeggiRistampaArt74Ter(DbConnessioni &db, const QString &conn,
                                       const PeriodoLiquidazione &periodo)
{
    RistampaArt74Ter esito;
    try {
        Lettura riga(db, conn, periodo);
        QStringList nomi;
        Nomi(ColonneIvaDichPeriod::Art74Ter, nomi);
        if (!riga.Leggi(nomi))
            return esito;
        esito.trovata = true;
        if (periodo.Annuale() && !riga.Definitiva()) {
            esito.nonDefinitiva = true;
            return esito;
        }
        esito.credito = riga.Importo("Art74CreCosto");
        esito.imponibile = riga.Importo("Art74Imponibile");
        esito.imposta = riga.Importo("Art74Imposta");
        QJsonObject o;
        for (const auto &[nome, importo] :
             {std::pair{"Art74CreCosto", esito.credito}, std::pair{"Art74Imponibile", esito.imponibile},
              std::pair{"Art74Imposta", esito.imposta}})
            o.insert(QLatin1String(nome), importo.aTesto(4));
        esito.righe = QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
    } catch (const ErroreEsecuzione &e) {
        esito.errore = e.descrizione();
    } catch (const Illeggibile &i) {
        esito.illeggibile = i.testo;
    }
    return esito;
}

QString MsgRistampaNonDefinitiva(const PeriodoLiquidazione &periodo)
{
    QString tipo;
    if (periodo.tipo74Ter == TipoChiusura74Ter::Art74Ter)
        tipo = QStringLiteral("\"Art. 74 Ter\" ");
    else if (periodo.tipo74Ter == TipoChiusura74Ter::Riepilogativa)
        tipo = QStringLiteral("\"Riepilogativa\" ");
    return QStringLiteral("La chiusura annuale %1del %2 non è ancora stata elaborata in Stampa effettiva"
                          " (esecuzione): impossibile fare la RISTAMPA")
        .arg(tipo)
        .arg(periodo.anno);
}

QString MsgRistampaMancante(const PeriodoLiquidazione &periodo)
{
    if (periodo.Annuale())
        return QStringLiteral("Non e' ancora stata elaborata la chiusura annuale del %1 impossibile fare la"
                              " RISTAMPA")
            .arg(periodo.anno);
    return QStringLiteral("Non e' ancora stato elaborato il periodo ") + QString::number(periodo.periodo) +
           QStringLiteral(" impossibile fare la RISTAMPA");
}

} // namespace ChiuIva
