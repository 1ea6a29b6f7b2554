/*
 * Tests whether tables and columns exist and reads single rows of company data by column name. The
 * four readers that query follow one path: open a parameterised selection, check that it opened,
 * check that it has a row, then take columns through LeggiColonna, directly or by way of
 * CampiDaRecordset. The order matters, because a selection that failed to open gives its reason in
 * errore, while one without rows is an ordinary answer that leaves errore alone. No state is kept
 * between calls.
 */
#include "AziendaUtilDb.h"

#include "DbConnessioni.h"
#include "DbRecordset.h"
#include "SelezioneAperta.h"

namespace AziendaUtil
{

namespace
{

const QString PrefissoNull = QStringLiteral("Null_");

// Written only on a failure and not cleared on entry by the functions here, so a caller that tests
// errore must pass it in empty.
void Segnala(QString *errore, const QString &motivo)
{
    if (errore)
        *errore = motivo;
}

// A column of the current row; a Null becomes Empty unless tieniNull. False when the row has no
// such column (the recordset answers Empty only then: a real value is never Empty).
bool LeggiColonna(DbRecordset &rs, const QString &handle, const QString &nome, bool tieniNull, Variant &out,
                  QString *errore)
{
    const Variant v = rs.CampoNull(handle, nome);
    if (v.isEmpty()) {
        const QString motivo = rs.UltimoErrore();
        Segnala(errore, motivo.isEmpty() ? QStringLiteral("Campo non trovato nella selezione: %1").arg(nome)
                                         : motivo);
        return false;
    }
    // A Null leaves here as a default Variant, not as the "" text that the readers give for a
    // missing row.
    out = v.isNull() && !tieniNull ? Variant() : v;
    return true;
}

// A list is never an empty name, not even a list without elements: LeggiIvaRiep then still runs
// its query and, when not singolo, tells whether the row exists.
bool NomeVuoto(const Variant &campi)
{
    return !campi.isArray() && campi.toString().isEmpty();
}

} // namespace

bool EsisteTabella(DbConnessioni &db, const QString &conn, const QString &tabella)
{
    return db.EsisteTabella(conn, tabella);
}

bool EsisteCampo(DbConnessioni &db, const QString &conn, const QString &tabella, const QString &campo)
{
    return db.EsisteCampo(conn, tabella, campo);
}

Variant LeggiTabEseCoge(DbConnessioni &db, const QString &conn, const QString &campo, qint16 &anno,
                        const LettoreParametri &leggiParam, QString *errore)
{
    const Variant nessuno{QString()};
    if (anno == 0) {
        bool ok = false;
        const int corrente = leggiParam(QStringLiteral("CoGe.AnnoCorr"), QString()).trimmed().toInt(&ok);
        // A parameter that is not a number becomes year 0, which the next test answers without a
        // query; the caller sees that 0 through anno.
        anno = ok ? static_cast<qint16>(corrente) : 0;
    }
    if (anno == 0 || campo.isEmpty())
        return nessuno;
    // The column name stays out of the SQL: it is looked up in the row read, so an unknown column
    // is reported by LeggiColonna and not by the query.
    SelezioneAperta sel(db, conn, QStringLiteral("SELECT * FROM TabEseCoge WHERE Anno = ?"), {Variant(anno)});
    if (!sel.Aperta()) {
        Segnala(errore, sel.Errore());
        return nessuno;
    }
    if (sel.Rs().Vuoto(sel.Handle()))
        return nessuno;
    Variant valore;
    if (!LeggiColonna(sel.Rs(), sel.Handle(), campo, false, valore, errore))
        return nessuno;
    return valore;
}

Variant LeggiIvaRiep(DbConnessioni &db, const QString &conn, Variant &campi, qint16 anno,
                     const QString &attivita, bool singolo, QString *errore)
{
    const Variant testoVuoto{QString()};
    if (anno == 0 || attivita.isEmpty() || NomeVuoto(campi))
        return singolo ? testoVuoto : Variant(false);
    SelezioneAperta sel(db, conn, QStringLiteral("SELECT * FROM IvaRiep WHERE Anno = ? AND DitAttivita = ?"),
                        {Variant(anno), attivita});
    if (!sel.Aperta()) {
        Segnala(errore, sel.Errore());
        return testoVuoto;
    }
    if (sel.Rs().Vuoto(sel.Handle())) {
        if (singolo)
            return testoVuoto;
        SvuotaArray(campi);
        return Variant(false);
    }
    // A single name is read into a local value, so campi still holds the name afterwards; a list
    // goes on below and has its names replaced even when singolo.
    if (singolo && !campi.isArray()) {
        Variant valore;
        if (!LeggiColonna(sel.Rs(), sel.Handle(), campi.toString(), false, valore, errore))
            return testoVuoto;
        return valore;
    }
    // With singolo and a list, all the columns are read although only the first is answered, so
    // one missing column further on fails the call.
    if (!CampiDaRecordset(campi, sel.Rs(), sel.Handle(), std::nullopt, errore))
        return testoVuoto;
    if (!singolo)
        return Variant(true);
    return campi.toArray().isEmpty() ? testoVuoto : campi.toArray().first();
}

bool CampiDaRecordset(Variant &campi, DbRecordset &rs, const QString &handle,
                      const std::optional<QString> &prefisso, QString *errore)
{
    if (!campi.isArray()) {
        if (NomeVuoto(campi))
            return true;
        Variant valore;
        if (!LeggiColonna(rs, handle, campi.toString(), false, valore, errore))
            return false;
        campi = valore;
        return true;
    }
    // Filled on a copy, so that a failure half way leaves the caller's names as they were.
    QList<Variant> valori = campi.toArray();
    for (Variant &elemento : valori) {
        // The element keeps its place, so values stay at the positions of their names.
        if (elemento.isEmpty())
            continue;
        QString nome = elemento.toString();
        // The marker must come off before the prefix goes on. With prefisso "T.", "Null_Importo"
        // becomes "Importo" and then "T.Importo", and its Null is kept; "Null_A.Importo" becomes
        // "A.Importo" and takes no prefix. The prefix is joined as given, so it must bring its own
        // dot.
        const bool tieniNull = nome.startsWith(PrefissoNull, Qt::CaseInsensitive);
        if (tieniNull)
            nome = nome.mid(PrefissoNull.size());
        if (prefisso && !nome.contains(u'.'))
            nome.prepend(*prefisso);
        if (!LeggiColonna(rs, handle, nome, tieniNull, elemento, errore))
            return false;
    }
    // Reached only when every name has been resolved; this is the single point where the caller's
    // list changes.
    campi = Variant(valori);
    return true;
}

void SvuotaArray(Variant &campi)
{
    if (!campi.isArray()) {
        campi = Variant(QString());
        return;
    }
    // Elements that were Empty become "" too, whereas CampiDaRecordset leaves them Empty.
    for (Variant &elemento : campi.array())
        elemento = Variant(QString());
}

QString AttivitaDefault(DbConnessioni &db, const QString &conn, QList<Variant> *campi, QString *errore)
{
    const QString nessuna = QStringLiteral(".");
    const QString testo = QStringLiteral("Errore durante la ricerca dell'attività di default: %1");
    // The ordering makes the first row the lowest code; the code and the caller's columns are both
    // taken from that row.
    SelezioneAperta sel(db, conn, QStringLiteral("SELECT * FROM DitAttivita ORDER BY DitAttivita"), {});
    if (!sel.Aperta()) {
        // The busy company file's message is whole: it reads alone.
        Segnala(errore, DbConnessioni::EMsgInUso(sel.Errore()) ? sel.Errore() : testo.arg(sel.Errore()));
        return nessuna;
    }
    if (sel.Rs().Vuoto(sel.Handle()))
        return nessuna;
    // Collects the bare reason, so that the caller receives it once, wrapped in the message above.
    QString motivo;
    if (campi) {
        Variant valori{*campi};
        if (!CampiDaRecordset(valori, sel.Rs(), sel.Handle(), std::nullopt, &motivo)) {
            Segnala(errore, testo.arg(motivo));
            return nessuna;
        }
        *campi = valori.toArray();
    }
    Variant codice;
    if (!LeggiColonna(sel.Rs(), sel.Handle(), QStringLiteral("DitAttivita"), false, codice, &motivo)) {
        Segnala(errore, testo.arg(motivo));
        return nessuna;
    }
    return codice.toString();
}

QString LeggiTipoConto(DbConnessioni &db, const QString &conn, const QString &gruppo, const QString &mastro,
                       const QString &conto, QString *errore)
{
    SelezioneAperta sel(
        db, conn, QStringLiteral("SELECT Tipo FROM PianoConti WHERE Gruppo = ? AND Mastro = ? AND Conto = ?"),
        {gruppo, mastro, conto});
    if (!sel.Aperta()) {
        Segnala(errore, sel.Errore());
        return {};
    }
    // An unknown account is no error: the answer is empty, as on a failure, and only errore tells
    // the two apart.
    if (sel.Rs().Vuoto(sel.Handle()))
        return {};
    Variant tipo;
    if (!LeggiColonna(sel.Rs(), sel.Handle(), QStringLiteral("Tipo"), false, tipo, errore))
        return {};
    return tipo.toString();
}

} // namespace AziendaUtil
