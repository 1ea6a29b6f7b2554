#include "SceltaVersamento.h"

#include "ElencoIndicatori.h"
#include "ElencoValori.h"
#include "LetturaDichPeriod.h"
#include "LiquidazioneIva.h"
#include "UtilComuni.h"

namespace SceltaVersamento
{

namespace
{

const QString Casella = QStringLiteral("\"Tener conto dell'IVA versata nel 4o trimestre\"");

} // namespace

Memorizzata Leggi(const LetturaDichPeriod &lettura, qint16 anno, qint16 periodo)
{
    Memorizzata m;
    const auto riga = lettura.Riga(
        QStringLiteral("IvaDichPeriod.IvaDichPerCamp2, IvaDichPeriod.IvaDovutaPer, IvaDichPeriod.ImpVersato,"
                       " IvaDichPeriod.Interessi, IvaDichPeriod.DebRisultPeriodo,"
                       " IvaDichPeriod.CredRisultPeriodo"),
        {"IvaDichPerCamp2", "IvaDovutaPer", "ImpVersato", "Interessi", "DebRisultPeriodo",
         "CredRisultPeriodo"},
        QStringLiteral("="), periodo);
    // A row that holds no result (the 74-ter closing's own run stores none) stored no choice.
    if (!riga || (!ElencoValori::Importo(riga->value(QStringLiteral("DebRisultPeriodo"))) &&
                  !ElencoValori::Importo(riga->value(QStringLiteral("CredRisultPeriodo")))))
        return m;
    m.riga = true;
    m.ivaDovuta = UtilComuni::AValuta(riga->value(QStringLiteral("IvaDovutaPer")));
    m.versato = UtilComuni::AValuta(riga->value(QStringLiteral("ImpVersato")));
    m.interessi = UtilComuni::AValuta(riga->value(QStringLiteral("Interessi")));
    static const ElencoIndicatori::Colonna &colonna =
        ElencoIndicatori::Di("IvaDichPeriod", "IvaDichPerCamp2");
    const QString scritto = riga->value(QStringLiteral("IvaDichPerCamp2")).toString();
    if (const std::optional<QString> letto = ElencoIndicatori::Leggi(colonna, scritto)) {
        m.conLAnnuale = *letto == u"S";
        return m;
    }
    // Quoted as it stands: a blank is no Null.
    const QString comeScritto = lettura.ComeScritto(QStringLiteral("IvaDichPerCamp2"), periodo).toString();
    m.illeggibile =
        QStringLiteral("Liquidazione memorizzata del periodo %1 del %2: ").arg(periodo).arg(anno) +
        ElencoIndicatori::NonPrevisto(colonna, comeScritto, QString()) +
        QStringLiteral(": non dice se il versamento del periodo è stato fatto con il periodo ('N')"
                       " o lasciato alla chiusura annuale ('S').");
    return m;
}

QString ControllaTenerConto(const Memorizzata &quarto, qint16 anno, bool tenerConto, const QString &formato)
{
    if (!quarto.riga)
        return QString();
    if (!quarto.conLAnnuale)
        return quarto.illeggibile + QStringLiteral("\r\nIndicarlo e ripetere la chiusura annuale.");
    const auto f = [&formato](Valuta importo) { return UtilComuni::Formatta(Variant(importo), formato); };
    // Paid on its own, its payment and interest count as paid; left to the annual closing, its VAT bears
    // the 1 % there (art. 7 DPR 542/1999).
    if (!*quarto.conLAnnuale && !tenerConto)
        return QStringLiteral(
                   "Il 4o trimestre del %1 è memorizzato come versato a parte (%2, di cui interessi"
                   " %3): spuntare %4 e ripetere.")
            .arg(QString::number(anno), f(quarto.versato), f(quarto.interessi), Casella);
    if (*quarto.conLAnnuale && tenerConto)
        return QStringLiteral("Il 4o trimestre del %1 è memorizzato come da versare con la chiusura annuale"
                              " (IVA dovuta %2, nessun versamento): togliere la spunta a %3 e ripetere.")
            .arg(QString::number(anno), f(quarto.ivaDovuta), Casella);
    return QString();
}

QString ControllaAnnuale(const LetturaDichPeriod &lettura, const ChiuIva::PeriodoLiquidazione &periodo,
                         const QString &tipoLiq, bool tenerConto, const QString &formato)
{
    if (!periodo.Annuale() || tipoLiq.compare(u"T", Qt::CaseInsensitive) != 0 ||
        periodo.tipoElab == ChiuIva::TipoElab::Ristampa ||
        periodo.tipo74Ter == ChiuIva::TipoChiusura74Ter::Art74Ter)
        return QString();
    return ControllaTenerConto(Leggi(lettura, periodo.anno, 4), periodo.anno, tenerConto, formato);
}

} // namespace SceltaVersamento
