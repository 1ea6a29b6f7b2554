/*
 * Turns a VAT book and a date into a settlement period: the book gives the activity, the activity
 * gives the settlement kind, and the kind decides between month and quarter. Both lookups go
 * through hash caches that also remember a miss, while errors are thrown and leave no entry. The
 * public fields keep what the latest call read. A year without data leaves the earlier kind and
 * plafond in place, so a result can depend on the calls before it.
 */
#include "ChiaveLinea.h"

#include "AziendaUtilDb.h"
#include "DatiInizialiIva.h"
#include "DbDialetto.h"
#include "DbIva.h"
#include "DestinazioneIva.h"
#include "ErroreIva.h"

#include <QSqlQuery>

namespace
{
const QString TestoErroreAttivita =
    QStringLiteral("Errore durante la ricerca del codice attivita abbinato al libro iva");

} // namespace

ChiaveLinea::ChiaveLinea(DbConnessioni &dbc, const QString &conn, const QSqlDatabase &db)
    : m_dbc(dbc), m_conn(conn), m_db(db)
{
}

QString ChiaveLinea::CercaAttivita(const QSqlDatabase &db, qint16 anno, const QString &tipoReg,
                                   const QString &pref)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    DbIva::Prepara(
        q, QStringLiteral("SELECT Attivita FROM LibriIva WHERE Anno = ? AND TipoReg = ? AND Pref = ?"));
    // For 2023 this tries 2023, 2024 and 2025, and the first row found ends the search. A Null
    // activity in that row returns empty text without trying later years.
    for (int a = anno; a <= anno + 2; ++a) {
        q.bindValue(0, a);
        q.bindValue(1, tipoReg);
        q.bindValue(2, pref);
        DbIva::Esegui(q);
        if (q.next())
            return DbIva::ATesto(q.value(0));
        q.finish();
    }
    return {};
}

ErroreIva ChiaveLinea::ErroreRicercaLibro(const ErroreIva &e)
{
    // The line names the error's number, when it has one.
    return e.ConDettaglio(e.numero() != 0 ? TestoErroreAttivita + QStringLiteral(": errore ") +
                                                QString::number(e.numero())
                                          : TestoErroreAttivita);
}

qint16 ChiaveLinea::PeriodoLiq(qint16 annoIva, const QString &tipoReg, const QString &pref, const QDate &data)
{
    attivita = Attivita(annoIva, tipoReg, pref);
    // The kind is read for annoIva even when the activity came from a later year's book.
    LeggiIvaRiep(annoIva, attivita);
    // A date in May gives 5 under "M" and 2, its quarter, otherwise.
    return DestinazioneIva::Periodo(data.month(), tipoLiq == u"M");
}

QString ChiaveLinea::Attivita(qint16 anno, const QString &tipoReg, const QString &pref)
{
    // The 0x1f separator keeps adjoining parts distinct, so "A" with "B1" cannot match "AB" with
    // "1".
    const QString chiave =
        QString::number(anno) + QChar(0x1f) + tipoReg.toUpper() + QChar(0x1f) + pref.toUpper();
    auto it = m_libri.constFind(chiave);
    if (it != m_libri.constEnd())
        return *it;
    QString trovata;
    try {
        trovata = CercaAttivita(m_db, anno, tipoReg, pref);
    } catch (const ErroreIva &e) {
        // A failed lookup must not pass for a book without activity: the run stops.
        throw ErroreRicercaLibro(e);
    }
    m_libri.insert(chiave, trovata);
    return trovata;
}

void ChiaveLinea::LeggiIvaRiep(qint16 anno, const QString &attivita)
{
    // Returning here leaves tipoLiq and plafond as an earlier call set them.
    if (anno == 0 || attivita.isEmpty())
        return;
    const QString chiave = QString::number(anno) + QChar(0x1f) + attivita.toUpper();
    auto it = m_riep.constFind(chiave);
    if (it == m_riep.constEnd()) {
        Variant campi(QList<Variant>{QStringLiteral("TipoLiq"), QStringLiteral("Plafond")});
        QString errore;
        const Variant trovata =
            AziendaUtil::LeggiIvaRiep(m_dbc, m_conn, campi, anno, attivita, false, &errore);
        if (!errore.isEmpty())
            throw ErroreIva(0, errore);
        // An empty optional is cached when no data exist, so the query is not repeated.
        std::optional<std::pair<QString, QString>> valori;
        if (trovata.toBool()) {
            // A kind that is neither "M" nor "T" places no period: the run stops on it.
            const QString testo = campi.toArray().value(0).toString();
            const DatiInizialiIva::TipoLiq tipo = DatiInizialiIva::LeggiTipoLiq(testo);
            if (tipo == DatiInizialiIva::TipoLiq::Nessuno)
                throw ErroreIva(0, DatiInizialiIva::MsgTipoLiqNonValido(anno, attivita, testo));
            valori.emplace(DatiInizialiIva::Lettera(tipo),
                           DbDialetto::IndicatoreDi(campi.toArray().value(1).toString()));
        }
        it = m_riep.insert(chiave, valori);
    }
    if (*it) {
        tipoLiq = (*it)->first;
        plafond = (*it)->second;
    }
}
