/*
 * Gives the steps of the totals their database reading, their check of the stored values and their
 * way of failing. A step's body runs inside Esegui, which turns the exceptions it catches into an
 * EsitoPasso. Rows come through a recordset or a raw query, and the values read raw go to a
 * Letture, which notes what cannot be computed with and lets the reading go on. Ferma must
 * therefore be called after the last row and before any sum is used: it throws one Fermata with
 * the findings put together, and Esegui hands its outcome back unchanged.
 */
#include "TotaliInterni.h"

#include "DbDialetto.h"
#include "DbIva.h"
#include "DbSupporto.h"
#include "DestinazioneIva.h"
#include "ErroreEsecuzione.h"
#include "Messaggi.h"
#include "UtilComuni.h"

#include <QSqlError>
#include <algorithm>
#include <exception>

namespace TotaliChiuIva::Interni
{

std::unique_ptr<SelezioneAperta> Apri(const RichiestaTotali &r, const QString &sql,
                                      const QList<Variant> &parametri)
{
    // In a debug build the assertion stops here; where assertions are compiled out, the throw
    // below turns the missing connection into the step's error text.
    Q_ASSERT(r.db);
    if (!r.db)
        throw Errore{0, QStringLiteral("Connessione al database dell'azienda mancante")};
    auto sel = std::make_unique<SelezioneAperta>(*r.db, r.conn, sql, parametri);
    // A failed opening shows only in the object's state, so it is turned into an exception before
    // the caller can read rows.
    if (!sel->Aperta())
        throw Errore{0, sel->Errore()};
    return sel;
}

// A failed statement as a selection opened through the recordset names it: the busy company file
// whole, else the driver's text.
[[noreturn]] void ErroreSelezione(const QSqlQuery &q)
{
    QString errore = DbConnessioni::MsgInUso(q);
    if (errore.isEmpty()) {
        const QSqlError e = q.lastError();
        const QString testo = e.databaseText().trimmed();
        // The driver's own text stands in when the database text is blank, and passwords are
        // masked because this text ends up in the step's message.
        errore = QStringLiteral("Errore nell'apertura della selezione: ") +
                 DbSupporto::MascheraPassword(testo.isEmpty() ? e.driverText().trimmed() : testo);
    }
    throw Errore{0, errore};
}

QSqlQuery ApriGrezza(const RichiestaTotali &r, const QString &sql, const QList<Variant> &parametri)
{
    Q_ASSERT(r.db);
    if (!r.db)
        throw Errore{0, QStringLiteral("Connessione al database dell'azienda mancante")};
    // Binding depends on the engine; a connection with no known engine is treated as SQLite.
    const DbDialetto::Motore motore = r.db->MotoreDi(r.conn).value_or(DbDialetto::Motore::SQLite);
    QSqlQuery q(r.db->DatabaseDao(r.conn));
    // Must be set before the statement is prepared and run. The rows can then be read only once,
    // from first to last.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        ErroreSelezione(q);
    for (const Variant &p : parametri) {
        QVariant valore;
        if (!DbSupporto::PerBind(p, motore, valore))
            throw Errore{0, QStringLiteral("Parametro non valido")};
        // Binding is by position, so parametri must follow the order of the placeholders in sql.
        q.addBindValue(valore);
    }
    if (!q.exec())
        ErroreSelezione(q);
    return q;
}

void FineGrezza(const QSqlQuery &q)
{
    // next() answers false both at the end of the rows and on a read error. Without this check a
    // selection cut short would pass for a complete one.
    if (q.lastError().isValid())
        ErroreSelezione(q);
}

QString ImportoSql(const RichiestaTotali &r, const QString &colonna)
{
    // Uses r.db without the check made by the opening functions, so the caller must have a
    // connection already.
    return QStringLiteral("COALESCE(%1, 0)").arg(r.db->NumeroONull(r.conn, colonna));
}

Valuta Letture::Importo(const QString &riga, const QString &colonna, const QVariant &valore)
{
    DbIva::Lettura lettura;
    const Valuta v = DbIva::LeggiImporto(valore, lettura);
    if (lettura == DbIva::Lettura::Valore || valore.isNull() || !valore.isValid())
        return v;
    // A blank text is none to the update too; in a progressive, which the update always writes, it is
    // text where a number belongs.
    NominaImporto(
        QStringLiteral("%1: l'importo %2 '%3' %4")
            .arg(riga, colonna, DbIva::ImportoComeScritto(valore, lettura), DbIva::MotivoImporto(lettura)));
    // The zero only lets the reading continue; the amount has been counted, so Ferma will stop the
    // step.
    return {};
}

Valuta Letture::Importo(const QString &riga, const ElencoValori::Colonna &colonna, const QVariant &valore)
{
    // Only a Null in a column marked Nominato is named here; every other case follows the rule of
    // the other overload.
    if ((!valore.isNull() && valore.isValid()) || colonna.nullo != ElencoValori::Nullo::Nominato)
        return Importo(riga, QLatin1String(colonna.colonna), valore);
    NominaImporto(ElencoValori::NonLeggibile(colonna, Variant::Null(), riga));
    return {};
}

void Letture::NominaImporto(const QString &testo)
{
    constexpr qsizetype Mostrati = 20;
    // The counter grows on each call while the texts stop at 20: with 23 bad amounts, 20 are
    // listed and Ferma adds "e altri 3".
    if (m_importi++ < Mostrati)
        m_primiImporti << testo;
}

void Letture::Aliquota(const QString &codice, const QVariant &valore)
{
    const std::optional<DestinazioneIva::Causa> causa =
        DestinazioneIva::CausaAliquota(codice, DestinazioneIva::LeggiAliquota(valore));
    if (!causa)
        return;
    if (causa->motivo == DestinazioneIva::Motivo::AliquotaMancante) {
        // The same code comes back on many rows, so it is compared as a database key and listed
        // once.
        if (std::none_of(m_senzaAliquota.begin(), m_senzaAliquota.end(),
                         [&codice](const QString &c) { return DbDialetto::StessaChiave(c, codice); }))
            m_senzaAliquota << codice;
    } else if (!m_aliquoteGuaste.contains(causa->testo)) {
        m_aliquoteGuaste << causa->testo;
    }
}

void Letture::TipoIva(const QString &codice, const QString &tipoIva)
{
    const DestinazioneIva::LetturaTipoIva letto = DestinazioneIva::LeggiTipoIva(tipoIva);
    if (!letto.Ignoto())
        return;
    const QString testo = DestinazioneIva::CausaTipoIva(codice, letto).testo;
    // The text includes the code, so repeated rows of one code give one line.
    if (!m_tipiIgnoti.contains(testo))
        m_tipiIgnoti << testo;
}

void Letture::Indicatore(const ElencoIndicatori::Colonna &colonna, const QString &valore, const QString &riga)
{
    if (ElencoIndicatori::Leggi(colonna, valore))
        return;
    const QString testo = ElencoIndicatori::NonPrevisto(colonna, valore, riga);
    if (!m_indicatoriIgnoti.contains(testo))
        m_indicatoriIgnoti << testo;
}

void Letture::Ferma() const
{
    if (Vuote())
        return;
    QStringList testi;
    if (!m_senzaAliquota.isEmpty())
        testi << MsgCodiciSenzaAliquota(m_senzaAliquota);
    for (const QString &guasta : m_aliquoteGuaste)
        testi << QStringLiteral("Liquidazione non eseguita: %1: correggerla nella tabella dei codici IVA e"
                                " ripetere la liquidazione.")
                     .arg(guasta);
    for (const QString &tipo : m_tipiIgnoti)
        testi << QStringLiteral("Liquidazione non eseguita: %1: correggerlo nella tabella dei codici IVA e"
                                " ripetere la liquidazione.")
                     .arg(tipo);
    for (const QString &indicatore : m_indicatoriIgnoti)
        testi << QStringLiteral("Liquidazione non eseguita: %1: correggerlo e ripetere la liquidazione.")
                     .arg(indicatore);
    if (m_importi > 0)
        testi << QStringLiteral("Liquidazione non eseguita: questi importi non si possono sommare:\r\n") +
                     m_primiImporti.join(QStringLiteral("\r\n")) +
                     (m_importi > m_primiImporti.size()
                          ? QStringLiteral("\r\ne altri %1").arg(m_importi - m_primiImporti.size())
                          : QString()) +
                     QStringLiteral("\r\nCorreggerli e ripetere la liquidazione.");
    throw Fermata{EsitoPasso::Errore(testi.join(QStringLiteral("\r\n")))};
}

QString ColonneNomeProgressivo(const QString &tabella)
{
    // The order is a contract: NomeProgressivo reads these columns by index 0 to 4, and the
    // amounts start at 5.
    return QStringLiteral("%1.Anno, %1.Periodo, %1.TipoReg, %1.Pref, %1.Iva").arg(tabella);
}

QString NomeProgressivo(const QSqlQuery &q)
{
    // Period comes before year in the text, hence index 1 before index 0. The single arg call
    // replaces all the markers in one pass, so a percent sign inside a code is left alone.
    return QStringLiteral(
               "progressivo IVA del periodo %1/%2 registro \"%3\" prefisso \"%4\" codice IVA \"%5\"")
        .arg(q.value(1).toString(), q.value(0).toString(), q.value(2).toString(), q.value(3).toString(),
             q.value(4).toString());
}

void LeggiImportiProgressivi(const RichiestaTotali &r, const QString &tabella, const QString &da,
                             const QList<Variant> &parametri, const QStringList &colonne, Letture &letture,
                             const QString &altre,
                             const std::function<void(const QSqlQuery &, const QList<Valuta> &)> &riga)
{
    // With two amount columns, the name takes indexes 0 to 4, the amounts 5 and 6, and altre
    // starts at 7.
    QStringList elenco = {ColonneNomeProgressivo(tabella)};
    for (const QString &c : colonne)
        elenco << tabella + u'.' + c;
    if (!altre.isEmpty())
        elenco << altre;
    QSqlQuery q =
        ApriGrezza(r, QStringLiteral("SELECT ") + elenco.join(QStringLiteral(", ")) + da, parametri);
    // One list serves all the rows, so riga must copy any amounts it wants to keep.
    QList<Valuta> importi(colonne.size());
    while (q.next()) {
        const QString nome = NomeProgressivo(q);
        for (int c = 0; c < colonne.size(); ++c)
            importi[c] = letture.Importo(nome, colonne.at(c), q.value(5 + c));
        // Rows with unusable amounts are handed over too, with 0 in their place; what riga adds up
        // holds only once Ferma has passed.
        if (riga)
            riga(q, importi);
    }
    FineGrezza(q);
}

Valuta Importo(SelezioneAperta &sel, const QString &campo)
{
    return UtilComuni::AValuta(sel.Rs().Campo(sel.Handle(), campo));
}

QString DaProgressiviLibriTabIva(const QString &tabella)
{
    const QString &t = tabella;
    // Inner joins: a progressive without its register in the same year, or without its code in
    // TabIva, drops out of the selection.
    return QStringLiteral(" FROM (%1 INNER JOIN LibriIva ON %1.Anno = LibriIva.Anno"
                          " AND %1.TipoReg = LibriIva.TipoReg AND %1.Pref = LibriIva.Pref)"
                          " INNER JOIN TabIva ON %1.Iva = TabIva.Iva")
        .arg(t);
}

bool Uguale(QStringView a, QStringView b)
{
    // Blanks count: "a" equals "A", but "A " does not.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

EsitoPasso Esegui(const QString &frase, const std::function<EsitoPasso()> &corpo)
{
    auto testo = [&frase](int numero, const QString &descrizione) {
        return EsitoPasso::Errore(Messaggi::ErroreDelPasso(frase, numero, descrizione));
    };
    try {
        return corpo();
    } catch (const Fermata &f) {
        return f.esito;
    } catch (const Errore &e) {
        return testo(e.numero, e.descrizione);
    } catch (const ErroreEsecuzione &e) {
        return testo(e.numero(), e.descrizione());
    } catch (const UtilComuni::ErroreConversione &e) {
        return testo(e.numero(), e.descrizione());
    } catch (const std::exception &e) {
        // Handlers are tried in order, so this general one stays last. Number 0 gives the text
        // without an error number.
        return testo(0, QString::fromLocal8Bit(e.what()));
    }
}

} // namespace TotaliChiuIva::Interni
