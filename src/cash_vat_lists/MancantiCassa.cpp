#include "MancantiCassa.h"

#include "DbDialetto.h"
#include "RigheMancanti.h"
#include "UtilComuni.h"

namespace MancantiCassa
{

QString ContoDellaTestata(const QString &tes, const QString &conti)
{
    return QStringLiteral("%1.ContoPartita = %2.Conto AND %1.MastroPartita = %2.Mastro"
                          " AND %1.GruppoPartita = %2.Gruppo")
        .arg(tes, conti);
}

QString LibroDellaTestata(const QString &tes, const QString &libri)
{
    return QStringLiteral("%1.AnnoIva = %2.Anno AND ").arg(tes, libri) +
           DbDialetto::ChiaviUguali(tes + QStringLiteral(".TipoReg"), libri + QStringLiteral(".TipoReg")) +
           QStringLiteral(" AND ") +
           DbDialetto::ChiaviUguali(tes + QStringLiteral(".PreProt"), libri + QStringLiteral(".Pref"));
}

bool Cerca(DbConnessioni &db, const QString &conn, const QList<Testate> &testate, bool perAttivita,
           QStringList &trovati, QString *errore)
{
    trovati.clear();
    for (const Testate &t : testate) {
        const QString &tes = t.tabella;
        RigheMancanti::Selezione s;
        s.da = tes + t.da + QStringLiteral(" LEFT JOIN PianoConti ON ") +
               ContoDellaTestata(tes, QStringLiteral("PianoConti"));
        QList<RigheMancanti::Ricerca> ricerche{
            {QStringLiteral("PianoConti.Conto IS NULL"),
             {tes + QStringLiteral(".GruppoPartita"), tes + QStringLiteral(".MastroPartita"),
              tes + QStringLiteral(".ContoPartita")},
             RigheMancanti::ContoSenzaTipo()}};
        if (perAttivita) {
            s.da += QStringLiteral(" LEFT JOIN LibriIva ON ") +
                    LibroDellaTestata(tes, QStringLiteral("LibriIva"));
            ricerche << RigheMancanti::Ricerca{QStringLiteral("LibriIva.Anno IS NULL"),
                                               {tes + QStringLiteral(".TipoReg"),
                                                tes + QStringLiteral(".PreProt"),
                                                tes + QStringLiteral(".AnnoIva")},
                                               RigheMancanti::RegistroIva()};
        }
        s.dove = t.dove;
        s.parametri = t.parametri;
        for (const char *colonna :
             {"PreDoc", "NumDoc", "DataDoc", "GruppoPartita", "MastroPartita", "ContoPartita"})
            s.documento << tes + u'.' + QLatin1String(colonna);
        s.nome = [](const QList<Variant> &v) {
            QString numero = v.at(1).toString();
            if (!v.at(0).toString().trimmed().isEmpty())
                numero = v.at(0).toString() + u'/' + numero;
            return QStringLiteral("fattura %1 del %2 conto %3-%4-%5")
                .arg(numero,
                     UtilComuni::Formatta(Variant(UtilComuni::AData(v.at(2))), QStringLiteral("dd/mm/yyyy")),
                     v.at(3).toString(), v.at(4).toString(), v.at(5).toString());
        };
        s.ordine = tes + QStringLiteral(".Identif");
        QStringList questi;
        if (!RigheMancanti::Cerca(db, conn, s, ricerche, questi, errore))
            return false;
        for (const QString &voce : std::as_const(questi))
            if (!trovati.contains(voce))
                trovati << voce;
    }
    return true;
}

} // namespace MancantiCassa
