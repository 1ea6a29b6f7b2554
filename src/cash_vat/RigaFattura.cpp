#include "RigaFattura.h"

#include "DbDialetto.h"
#include "DbIva.h"
#include "TestataCassa.h"

#include <QVariant>

namespace
{
// Position of the first column that RigaSelIva does not read.
int PrimaColonna()
{
    static const int n = RigaSelIva::Colonne().count(QLatin1Char(',')) + 1;
    return n;
}
} // namespace

QString RigaFattura::Tipo() const
{
    return Nota() ? QStringLiteral("Nota di variazione") : QStringLiteral("Fattura");
}

QString RigaFattura::Documento() const
{
    return preDoc + QLatin1Char(' ') + numDoc + QLatin1Char(' ') +
           dataDoc.toString(QStringLiteral("dd/MM/yyyy"));
}

QString RigaFattura::SelectFrom()
{
    return QStringLiteral("SELECT ") + RigaSelIva::Colonne() +
           QStringLiteral(", MovPnTes.PreDoc, MovPnTes.NumDoc, MovPnTes.NumProt, MovPnTes.DataProt,"
                          " MovPnTes.PreDocOrig, MovPnTes.NumDocOrig, MovPnTes.DataDocOrig, MovPnIva.RigaIva,"
                          " Causali.NotaVar, Causali.SegnoPrinc,"
                          " PianoConti.DataProcConcDa, PianoConti.DataProcConcA, MovPnTes.DataDoc,"
                          " PianoConti.Conto") +
           RigaSelIva::Da() +
           QStringLiteral(" LEFT JOIN PianoConti ON PianoConti.Gruppo = MovPnIva.GruppoPartita"
                          " AND PianoConti.Mastro = MovPnIva.MastroPartita"
                          " AND PianoConti.Conto = MovPnIva.ContoPartita");
}

RigaFattura RigaFattura::Leggi(const QSqlQuery &q)
{
    using namespace DbIva;
    RigaFattura r;
    static_cast<RigaSelIva &>(r) = RigaSelIva::Leggi(q);
    int c = PrimaColonna();
    r.preDoc = ATesto(q.value(c++));
    r.numDoc = ATesto(q.value(c++));
    r.numProt = q.value(c++).toInt();
    r.dataProt = AData(q.value(c++));
    r.preDocOrig = ATesto(q.value(c++));
    r.numDocOrig = ATesto(q.value(c++));
    r.dataDocOrig = AData(q.value(c++));
    r.rigaIva = q.value(c++).toInt();
    r.notaVarTesto = ATesto(q.value(c++));
    r.notaVar = DbDialetto::IndicatoreDi(r.notaVarTesto);
    r.segnoPrincTesto = ATesto(q.value(c++));
    r.segnoPrinc = TestataCassa::SegnoDi(r.segnoPrincTesto);
    r.procConcDa = AData(q.value(c++));
    r.procConcA = AData(q.value(c++));
    const QVariant dataDoc = q.value(c++);
    if (!r.dataDoc.isValid())
        r.dataDocTesto = ATesto(dataDoc);
    const bool conConto = !r.gruppoPartita.trimmed().isEmpty() || !r.mastroPartita.trimmed().isEmpty() ||
                          !r.contoPartita.trimmed().isEmpty();
    r.contoTrovato = !conConto || !q.value(c++).isNull();
    return r;
}
