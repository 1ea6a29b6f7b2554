#include "ColonneIvaDichPeriod.h"
#include "ElencoIndicatori.h"
#include "ErroreEsecuzione.h"
#include "LetturaDichPeriod.h"
#include "LiquidazioneIva.h"
#include "UtilComuni.h"

#include <QStringList>

namespace ChiuIva
{

namespace
{

const QString AccontoVers = QStringLiteral("AccontoVers");
const QString MetodoAcconto = QStringLiteral("IvaDichPerCamp7");
const QString CreditoDiCosto = QStringLiteral("IvaDichPerImp7");

template <typename Tabella> void Nomi(const Tabella &tabella, QStringList &nomi)
{
    for (const auto &colonna : tabella)
        nomi << QString::fromLatin1(colonna.nome);
}

} // namespace

// A stored row read back as it stands: a column without a value reads as 0 or an empty text, so
// a cleared payment block and a 74-ter row written only by its own run both reprint.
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
    nomi << QString::fromLatin1(DataVersam) << AccontoVers << MetodoAcconto << CreditoDiCosto;
    QStringList selezione;
    for (const QString &nome : nomi)
        selezione << QStringLiteral("IvaDichPeriod.") + nome;

    EsitoRistampa esito;
    std::optional<QHash<QString, Variant>> riga;
    try {
        riga = LetturaDichPeriod(db, conn, periodo.anno, periodo.attivita)
                   .Riga(selezione.join(QStringLiteral(", ")), nomi, QStringLiteral("="), periodo.periodo);
    } catch (const ErroreEsecuzione &e) {
        esito.errore = e.descrizione();
        return esito;
    }
    if (!riga)
        return esito;
    esito.trovata = true;

    const auto importo = [&](const char *nome) {
        return UtilComuni::AValuta(riga->value(QString::fromLatin1(nome)));
    };
    const auto testo = [&](const char *nome) { return riga->value(QString::fromLatin1(nome)).toString(); };
    for (const auto &c : Operazioni)
        dati.*c.membro = importo(c.nome);
    for (const auto &c : Righe)
        dati.*c.membro = importo(c.nome);
    for (const auto &c : PagamentoImporti)
        dati.*c.membro = importo(c.nome);
    for (const auto &c : PagamentoBanca)
        dati.*c.membro = testo(c.nome);
    // A flag no rule reads is named, not printed as "N".
    for (const auto &c : Flag) {
        const QString nome = QString::fromLatin1(c.nome);
        const std::optional<bool> letto = LeggiFlag(testo(c.nome));
        if (!letto) {
            esito.illeggibile =
                QStringLiteral("La liquidazione memorizzata del periodo %1 non si può ristampare: ")
                    .arg(periodo.periodo) +
                FlagNonValido(nome, testo(c.nome));
            return esito;
        }
        dati.*c.membro = *letto;
    }
    const Variant data = riga->value(QString::fromLatin1(DataVersam));
    dati.ovDataVersam = data.isNull() ? Variant::Null() : Variant(UtilComuni::AData(data));
    dati.ouVP20 = UtilComuni::AValuta(riga->value(AccontoVers));
    // So is an advance method no reading places, not reprinted as none.
    static const ElencoIndicatori::Colonna &metodo = ElencoIndicatori::Di("IvaDichPeriod", "IvaDichPerCamp7");
    const QString metodoTesto = riga->value(MetodoAcconto).toString();
    const std::optional<QString> metodoLetto = ElencoIndicatori::Leggi(metodo, metodoTesto);
    if (!metodoLetto) {
        esito.illeggibile =
            QStringLiteral("La liquidazione memorizzata del periodo %1 non si può ristampare: ")
                .arg(periodo.periodo) +
            ElencoIndicatori::NonPrevisto(metodo, metodoTesto, QString());
        return esito;
    }
    dati.osMetodoAcconto = *metodoLetto;
    esito.creditoDiCosto = UtilComuni::AValuta(riga->value(CreditoDiCosto));
    return esito;
}

} // namespace ChiuIva
