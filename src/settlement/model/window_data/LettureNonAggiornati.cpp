#include "LettureChiuIva.h"

#include "CollocazioneIva.h"
#include "Data.h"
#include "DbConnessioni.h"
#include "SelezioneAperta.h"
#include "StatoIva.h"
#include "UtilComuni.h"

namespace LettureChiuIva
{

namespace
{
QList<Variant> Parametri(const QVariantList &valori)
{
    QList<Variant> p;
    for (const QVariant &v : valori)
        p << (v.metaType().id() == QMetaType::QDate ? Variant(v.toDate()) : Variant(qint32(v.toInt())));
    return p;
}
} // namespace

EsitoNonAggiornati CercaNonAggiornati(DbConnessioni &db, const QString &conn, const QDate &dataFinPer,
                                      qint16 anno, int meseFin)
{
    EsitoNonAggiornati esito;
    const DbDialetto::Motore motore = db.MotoreDi(conn).value_or(DbDialetto::Motore::SQLite);
    // A registration without a state has not been through the VAT update, nor one a simulation has
    // only counted; one without the cash-basis mark is an ordinary one: a blank flag is none, as the
    // update reads it.
    const QString nonAggiornata =
        StatoIva::NonAggiornataSql(QStringLiteral("MovPnTes.StatoIva"), StatoIva::Marca::NonAggiornata,
                                   DbDialetto::FormaIndicatore::Indice);
    const QString ordinaria =
        DbDialetto::IndicatoreTra(QStringLiteral("MovPnTes.IvaPerCassa"), {QString(), QStringLiteral("N")},
                                  DbDialetto::FormaIndicatore::RigaPerRiga);
    const QString da = QStringLiteral(" FROM MovPnTes INNER JOIN MovPnIva ON MovPnTes.Anno = MovPnIva.Anno"
                                      " AND MovPnTes.NumReg = MovPnIva.NumReg WHERE ") +
                       nonAggiornata + QStringLiteral(" AND ") + ordinaria + QStringLiteral(" AND ");
    {
        // Those their date places, or names, up to the period's end. Text that is no date, below
        // or above every date, would hide the first dated one.
        const CollocazioneIva::Condizione perData =
            CollocazioneIva::PerDataNeiGiorni(motore, QDate(), dataFinPer);
        SelezioneAperta sel(db, conn,
                            QStringLiteral("SELECT MIN(%1) AS DataReg")
                                    .arg(db.DataONull(conn, QStringLiteral("MovPnTes.DataReg"))) +
                                da + perData.sql,
                            Parametri(perData.valori));
        if (!sel.Aperta()) {
            esito.errore = sel.Errore();
            return esito;
        }
        if (!sel.Rs().Vuoto(sel.Handle())) {
            const QDate data = UtilComuni::AData(sel.Rs().Campo(sel.Handle(), QStringLiteral("DataReg")));
            if (!Data::EVuota(data))
                esito.primaData = data;
        }
    }
    // Those their own VAT year or month places in the period or before it, wherever their date: from
    // the first day of that month. The annual closing's period is the year.
    const CollocazioneIva::Condizione proprio = CollocazioneIva::ProprioPeriodoNei(
        motore, CollocazioneIva::Mesi::FinoA(anno, meseFin >= 1 && meseFin <= 12 ? meseFin : 12));
    SelezioneAperta sel(db, conn,
                        QStringLiteral("SELECT MIN(") + CollocazioneIva::ChiaveProprioPeriodo(motore) +
                            QStringLiteral(") AS Periodo") + da + proprio.sql,
                        Parametri(proprio.valori));
    if (!sel.Aperta()) {
        esito.errore = sel.Errore();
        return esito;
    }
    if (!sel.Rs().Vuoto(sel.Handle())) {
        const qint32 periodo = UtilComuni::ALong(sel.Rs().Campo(sel.Handle(), QStringLiteral("Periodo")));
        if (periodo != 0) {
            const QDate mese(periodo / 100, periodo % 100, 1);
            if (!esito.primaData.isValid() || esito.primaData > mese)
                esito.primaData = mese;
        }
    }
    return esito;
}

} // namespace LettureChiuIva
