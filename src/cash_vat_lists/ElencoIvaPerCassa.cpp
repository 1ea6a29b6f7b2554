#include "ElencoIvaPerCassa.h"

#include "DbConnessioni.h"
#include "IvaPerCassa.h"
#include "MancantiCassa.h"
#include "RigheMancanti.h"
#include "UtilComuni.h"
#include "ValoriIgnotiCassa.h"

#include <QSqlError>
#include <QSqlQueryModel>
#include <exception>

ElencoIvaPerCassa::ElencoIvaPerCassa() = default;

void ElencoIvaPerCassa::Chiudi()
{
    m_modello.setSourceModel(nullptr);
    if (!msHndElenco.isEmpty())
        mgRsElenco.Chiudi(msHndElenco);
    msHndElenco.clear();
}

ElencoIvaPerCassa::Esito ElencoIvaPerCassa::Costruisci(DbConnessioni &db, const QString &conn,
                                                       QString *errore)
{
    auto fallita = [this, errore](const QString &testo) {
        Chiudi();
        if (errore)
            *errore = testo;
        return Esito::Errore;
    };
    const auto motore = db.MotoreDi(conn);
    if (!motore)
        return fallita(QStringLiteral("Connessione sconosciuta: %1").arg(conn));
    ogSql.motore = *motore;
    QString sql;
    try {
        sql = ogSql.Istruzione();
    } catch (const std::exception &e) {
        return fallita(QString::fromUtf8(e.what()));
    }
    // A header or a row the statement would leave out, or count on the wrong side, stops the list.
    QList<ValoriIgnotiCassa::Tabelle> tabelle{{ogSql.osMovPnCassaTes, ogSql.osMovPnCassaIncassi}};
    if (ogSql.obAppo)
        tabelle << ValoriIgnotiCassa::Tabelle{EleIvaPerCassaSql::TabTes, EleIvaPerCassaSql::TabIncassi};
    QStringList ignoti;
    QString lettura;
    if (!ValoriIgnotiCassa::Cerca(db, conn, tabelle, ignoti, &lettura))
        return fallita(lettura);
    if (!ignoti.isEmpty())
        return fallita(ValoriIgnotiCassa::Messaggio(QStringLiteral("Elenco non eseguito"), ignoti));
    // The invoices are read by their register kind, the open ones by their settled flag too: one no
    // rule reads is named, not left out.
    {
        QStringList tabelle{EleIvaPerCassaSql::TabTes};
        if (ogSql.obAppo)
            tabelle << EleIvaPerCassaSql::TabTesApp;
        if (const QString motivo =
                IvaPerCassa::TestataNonLeggibile(db, conn, tabelle, !ogSql.obMostraFatNoInc);
            !motivo.isEmpty())
            return fallita(motivo);
    }
    // A header whose customer or supplier, or whose book when the list is one activity's, is missing would
    // be left out of the list.
    QList<MancantiCassa::Testate> testate{
        {ogSql.osMovPnCassaTes,
         QString(),
         ogSql.TestateLette(ogSql.osMovPnCassaTes, ogSql.osMovPnCassaIncDet),
         {}}};
    if (ogSql.obAppo)
        testate << MancantiCassa::Testate{
            EleIvaPerCassaSql::TabTes,
            QString(),
            ogSql.TestateLette(EleIvaPerCassaSql::TabTes, EleIvaPerCassaSql::TabIncDet),
            {}};
    if (!MancantiCassa::Cerca(db, conn, testate, !ogSql.osAttivita.trimmed().isEmpty(), ignoti, &lettura))
        return fallita(lettura);
    if (!ignoti.isEmpty())
        return fallita(RigheMancanti::Messaggio(QStringLiteral("Elenco non eseguito"), ignoti));
    // A share that stands twice would count its VAT twice; one without its code, period or amounts would
    // be left out or count as 0, and an open invoice without its one-year date would never fall due.
    {
        QList<std::pair<QString, QString>> tabelle{{EleIvaPerCassaSql::TabTes, EleIvaPerCassaSql::TabIncDet}};
        if (ogSql.obAppo)
            tabelle.append({EleIvaPerCassaSql::TabTesApp, EleIvaPerCassaSql::TabIncDetApp});
        for (const auto &[tes, incDet] : tabelle) {
            if (const QString motivo = IvaPerCassa::QuoteDoppie(db, conn, tes, incDet); !motivo.isEmpty())
                return fallita(motivo);
            if (const QString motivo = IvaPerCassa::ValoriCassaNonLeggibili(db, conn, tes, incDet);
                !motivo.isEmpty())
                return fallita(motivo);
        }
    }

    const QString h = mgRsElenco.Apri(db, conn, sql, {}, DbRecordset::SoloLettura,
                                      DbDialetto::EOdbc(*motore) ? DbRecordset::PassThrough : 0);
    if (h.isEmpty())
        return fallita(mgRsElenco.UltimoErrore());

    // Read to the end, so that no statement stays open on the company database while the
    // window shows the list.
    bool movimenti = false;
    while (!mgRsElenco.Fine(h)) {
        movimenti = movimenti || ModelloEleIvaPerCassa::TipoConMovimenti(
                                     UtilComuni::AInteger(mgRsElenco.Campo(h, QStringLiteral("Col01"))));
        if (!mgRsElenco.Succ(h)) {
            const QString testo = mgRsElenco.UltimoErrore();
            mgRsElenco.Chiudi(h);
            return fallita(testo);
        }
    }
    if (!movimenti) {
        mgRsElenco.Chiudi(h);
        Chiudi();
        return Esito::Vuoto;
    }

    QSqlQueryModel *righe = mgRsElenco.RecordsetDao(h);
    while (righe && righe->canFetchMore())
        righe->fetchMore();
    if (!righe || righe->lastError().isValid()) {
        const QString testo = righe ? righe->lastError().text() : mgRsElenco.UltimoErrore();
        mgRsElenco.Chiudi(h);
        return fallita(testo);
    }
    m_modello.setSourceModel(righe);
    if (!msHndElenco.isEmpty())
        mgRsElenco.Chiudi(msHndElenco);
    msHndElenco = h;
    return Esito::ConMovimenti;
}
