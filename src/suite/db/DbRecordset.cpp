/*
 * Opens SQL selections as cursors known by a text handle, and lets callers walk their rows, read
 * fields and edit them. Apri binds the parameters, runs the query through Rileggi and has Colonne
 * work out names, types and tables; reads then pass through Trova, Posizione and Valore. The query
 * is read forward only, so going back means running it again. An edit starts with Nuovo or
 * Modifica, gathers values with ScriviCampo and reaches the database in Aggiorna, through a
 * separate INSERT or UPDATE; changed and deleted rows are found by primary key. Failures leave
 * their text in m_errore.
 */
#include "DbRecordset.h"

#include "DbConnessioni.h"
#include "DbSupporto.h"

#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

#include <atomic>
#include <optional>

using DbSupporto::TipoColonna;

// The state of one open recordset. A field's value is looked for in three layers, in this order:
// buffer (the edit in progress), scritti (values already saved to the current row), then the row
// as the query read it.
struct DbRecordset::Cursore
{
    struct Colonna
    {
        QString nome;
        QString tabella; // table the column comes from, when known
        TipoColonna tipo = TipoColonna::Altro;
    };
    enum class Modo { Nessuno, Modifica, Nuovo };

    // Held weakly, so that an open recordset does not keep the connections' state alive;
    // Connessione locks it at each use.
    std::weak_ptr<DbSupporto::Stato> stato;
    QString chiave;
    QString nomeQt;
    DbDialetto::Motore motore = DbDialetto::Motore::SQLite;
    QString sql;
    QList<QVariant> parametri;
    int tipo = SoloLettura;

    std::unique_ptr<QSqlQuery> q;
    // Indexed as the query's own columns are, so a position here is also the one given to
    // QSqlQuery::value.
    QList<Colonna> colonne;
    QHash<QString, int> perNome;        // lower-case name -> first column of that name
    QHash<QString, int> perQualificato; // lower-case "table.column" -> column
    // Names as the callers write them -> column, so that a loop over the rows resolves each
    // name once per query instead of folding its case at every access.
    QHash<QString, int> perRichiesta;
    // Zero-based number of the current row, also handed out as the bookmark. Once past the end it
    // equals the number of rows read: 3 for a selection of three rows.
    qint64 pos = 0;
    bool fine = true;
    // Set once by Apri: it tells whether the selection had no rows when opened, while fine tells
    // whether the cursor has run past the last one.
    bool vuoto = true;
    // Empty until NumRec first counts; from then on Aggiorna and Cancella keep it in step.
    std::optional<qint64> numRec;
    QHash<int, QVariant> scritti; // values written to the current row, as bound
    Modo modo = Modo::Nessuno;
    // Ordered by column position, so the generated SQL lists the columns in the order of the
    // selection.
    QMap<int, Variant> buffer;
    std::unique_ptr<QSqlQueryModel> modello;
};

namespace {

using Cursore = DbRecordset::Cursore;

// The database's own message is preferred and the driver's used only when that is blank; passwords
// are masked before the text goes any further.
QString TestoErrore(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.driverText().trimmed();
    return DbSupporto::MascheraPassword(t);
}

// Returns null when the state is gone or the key is no longer registered. The caller must keep
// tieni alive as long as it uses the pointer, which points inside the state that tieni holds.
DbSupporto::Connessione *Connessione(const Cursore &c, std::shared_ptr<DbSupporto::Stato> &tieni)
{
    tieni = c.stato.lock();
    if (!tieni)
        return nullptr;
    auto it = tieni->connessioni.find(c.chiave);
    return it == tieni->connessioni.end() ? nullptr : &*it;
}

// Maps a declared SQLite type by the words it contains, the first match winning: "TIMESTAMP" holds
// TIME and is a date, "BIGINT" an integer, "VARCHAR(20)" a text. The search is case-sensitive, so
// the text must come in upper case.
TipoColonna DaDichiarato(const QString &d)
{
    const auto ha = [&d](const char *s) { return d.contains(QLatin1String(s)); };
    if (ha("DATE") || ha("TIME"))
        return TipoColonna::Data;
    if (ha("INT"))
        return TipoColonna::Intero;
    if (ha("CHAR") || ha("TEXT") || ha("CLOB"))
        return TipoColonna::Testo;
    if (ha("REAL") || ha("FLOA") || ha("DOUB") || ha("NUMERIC") || ha("DECIMAL") || ha("MONEY") || ha("CURRENCY"))
        return TipoColonna::Numero;
    if (ha("BOOL"))
        return TipoColonna::Booleano;
    // A declaration with none of these words, an empty one included, says nothing about the
    // values.
    return TipoColonna::Dinamico;
}

TipoColonna DaMetaTipo(QMetaType t)
{
    switch (t.id()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return TipoColonna::Data;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return TipoColonna::Intero;
    case QMetaType::Double:
    case QMetaType::Float:
        return TipoColonna::Numero;
    case QMetaType::Bool:
        return TipoColonna::Booleano;
    case QMetaType::QString:
        return TipoColonna::Testo;
    default:
        return TipoColonna::Altro;
    }
}

// How a statement ended. InUso: the SQLite file is locked by another terminal writing it, and the
// error text is the whole message for the user, which no caller frames with its own words.
enum class EsitoQuery { Ok, Errore, InUso };

// Values are bound by position, so they must come in the order of the placeholders. The error text
// is set only when the result is not Ok.
EsitoQuery EseguiQuery(QSqlQuery &q, const QString &nomeQt, const QString &sql, const QList<QVariant> &valori,
                       QString &errore)
{
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant &v : valori)
            q.addBindValue(v);
        ok = q.exec();
    }
    if (ok)
        return EsitoQuery::Ok;
    // The lock message is asked for first because it is already complete; an empty answer means
    // the failure is of another kind and takes the driver's text.
    errore = DbConnessioni::MsgInUso(QSqlDatabase::database(nomeQt, false), q.lastError());
    if (!errore.isEmpty())
        return EsitoQuery::InUso;
    errore = TestoErrore(q.lastError());
    return EsitoQuery::Errore;
}

// The error of a statement framed by the caller's words (%1 the driver's text), unless it is whole.
QString Cornice(EsitoQuery esito, const QString &cornice, const QString &errore)
{
    return esito == EsitoQuery::InUso ? errore : cornice.arg(errore);
}

// Runs the recordset's query again from its first row.
EsitoQuery Rileggi(Cursore &c, QString &errore)
{
    // The false argument looks the connection up without opening it, so a connection closed
    // meanwhile is reported instead of being silently reopened.
    QSqlDatabase db = QSqlDatabase::database(c.nomeQt, false);
    if (!db.isOpen()) {
        errore = QStringLiteral("La connessione del recordset è stata chiusa");
        return EsitoQuery::Errore;
    }
    // The old statement is released before the new one is created, so the two are never alive
    // together on the connection.
    c.q.reset();
    c.q = std::make_unique<QSqlQuery>(db);
    // Must be set before the query runs; it spares the driver from keeping rows for going back,
    // which is why this class moves only with next().
    c.q->setForwardOnly(true);
    c.pos = 0;
    c.scritti.clear();
    c.modo = Cursore::Modo::Nessuno;
    c.buffer.clear();
    const EsitoQuery esito = EseguiQuery(*c.q, c.nomeQt, c.sql, c.parametri, errore);
    if (esito != EsitoQuery::Ok) {
        // With no row to stand on, the cursor counts as ended, so Succ and the field reads stop
        // before touching the failed query.
        c.fine = true;
        return esito;
    }
    // Steps onto the first row at once: a cursor just opened is already on row 0, and an empty
    // result is already at its end.
    c.fine = !c.q->next();
    return EsitoQuery::Ok;
}

// Needs a query already run, since the columns come from its record. Apri calls it once; Rileggi
// does not repeat it, because the same text gives the same columns.
void Colonne(Cursore &c, DbSupporto::Connessione &conn)
{
    const QSqlRecord r = c.q->record();
    bool conTabella = false;
    for (int i = 0; i < r.count(); ++i) {
        const QSqlField f = r.field(i);
        // Some ODBC drivers hand the table name back with its terminating NUL.
        QString tabella = f.tableName();
        if (const qsizetype nul = tabella.indexOf(QChar(0)); nul >= 0)
            tabella.truncate(nul);
        Cursore::Colonna col{f.name(), tabella.trimmed(), TipoColonna::Altro};
        if (c.motore == DbDialetto::Motore::SQLite) {
            // SQLite can store any type in any column, so the declared type is used only when the
            // column's table is known and lists it.
            col.tipo = TipoColonna::Dinamico;
            if (!col.tabella.isEmpty()) {
                const DbSupporto::InfoTabella &info = DbSupporto::Tabella(conn, col.tabella);
                const auto d = info.tipiDichiarati.constFind(col.nome.toLower());
                if (d != info.tipiDichiarati.constEnd())
                    col.tipo = DaDichiarato(*d);
            }
        } else {
            col.tipo = DaMetaTipo(f.metaType());
        }
        conTabella = conTabella || !col.tabella.isEmpty();
        c.colonne.append(col);
    }
    if (!conTabella) {
        // The driver names no tables: take them from the select list where it names them.
        const QStringList elementi = DbSupporto::ElementiQualificati(c.sql);
        // Follows the real columns while the select list is consumed: in "SELECT a.*, b.x" with
        // three columns in a, positions 0 to 2 get a and position 3 gets b.
        int indice = 0;
        for (const QString &e : elementi) {
            if (indice >= c.colonne.size())
                break;
            const qsizetype punto = e.indexOf(u'.');
            // An unqualified item still takes up one column; it is counted and its table left
            // unknown.
            if (punto < 0) {
                ++indice;
                continue;
            }
            const QString tabella = e.left(punto);
            if (e.endsWith(u'*')) {
                const DbSupporto::InfoTabella &info = DbSupporto::Tabella(conn, tabella);
                // Without the table's columns the width of the star is unknown, and every later
                // position would be a guess, so the matching stops here.
                if (!info.trovata)
                    break;
                for (qsizetype k = 0; k < info.colonne.size() && indice < c.colonne.size(); ++k)
                    c.colonne[indice++].tabella = tabella;
            } else {
                c.colonne[indice++].tabella = tabella;
            }
        }
    }
    // The first column of a name keeps it: for "SELECT a.id, b.id" where the tables are known,
    // "id" and "a.id" give 0 and "b.id" gives 1.
    for (int i = 0; i < c.colonne.size(); ++i) {
        const Cursore::Colonna &col = c.colonne.at(i);
        const QString nome = col.nome.toLower();
        if (!c.perNome.contains(nome))
            c.perNome.insert(nome, i);
        if (!col.tabella.isEmpty()) {
            const QString q = col.tabella.toLower() + u'.' + nome;
            if (!c.perQualificato.contains(q))
                c.perQualificato.insert(q, i);
        }
    }
}

// Resolves a bare or qualified name without regard to case or outer blanks; -1 when nothing
// matches.
int Indice(const Cursore &c, const QString &nome)
{
    const QString n = nome.trimmed().toLower();
    const qsizetype punto = n.lastIndexOf(u'.');
    if (punto < 0)
        return c.perNome.value(n, -1);
    const int i = c.perQualificato.value(n, -1);
    if (i >= 0)
        return i;
    // A computed column has no table: its bare name answers for the qualified one.
    const int j = c.perNome.value(n.mid(punto + 1), -1);
    // A column known to belong to a table is refused here: asking "b.id" when only a.id is
    // selected gives -1, not the value of another table.
    return j >= 0 && c.colonne.at(j).tabella.isEmpty() ? j : -1;
}

// The value before conversion. Saved values come first because the open query still holds the row
// as it was read before the UPDATE. Key conditions rely on this too: once a key has been changed
// from 5 to 6, the next statement looks for 6.
QVariant Grezzo(const Cursore &c, int i)
{
    const auto s = c.scritti.constFind(i);
    if (s != c.scritti.constEnd())
        return *s;
    if (c.fine || !c.q)
        return QVariant();
    return c.q->value(i);
}

// During Modifica a field not yet written shows the row's value; during Nuovo it is Null, since
// the new row has no stored value behind it. The index must already be checked.
Variant Valore(const Cursore &c, int i)
{
    if (c.modo != Cursore::Modo::Nessuno) {
        const auto b = c.buffer.constFind(i);
        if (b != c.buffer.constEnd())
            return *b;
        if (c.modo == Cursore::Modo::Nuovo)
            return Variant::Null();
    }
    return DbSupporto::DaDb(Grezzo(c, i), c.colonne.at(i).tipo);
}

// The table a column is written to.
QString TabellaDi(const Cursore &c, int i)
{
    const QString t = c.colonne.at(i).tabella;
    return t.isEmpty() ? DbSupporto::TabellaUnica(c.sql) : t;
}

// The one table of the recordset's rows, for inserts and deletes.
QString TabellaRighe(const Cursore &c)
{
    // A selection on one table settles it from the SQL text. Otherwise the columns whose table is
    // known must all agree; two different tables give an empty name.
    const QString unica = DbSupporto::TabellaUnica(c.sql);
    if (!unica.isEmpty())
        return unica;
    QString t;
    for (const auto &col : c.colonne) {
        if (col.tabella.isEmpty())
            continue;
        if (!t.isEmpty() && t.compare(col.tabella, Qt::CaseInsensitive) != 0)
            return {};
        t = col.tabella;
    }
    return t;
}

// WHERE text and values that pick the current row of a table by its primary key.
bool CondizioneChiave(const Cursore &c, DbSupporto::Connessione &conn, const QString &tabella, QString &condizione,
                      QList<QVariant> &valori, QString &errore)
{
    const DbSupporto::InfoTabella &info = DbSupporto::Tabella(conn, tabella);
    if (!info.trovata) {
        errore = QStringLiteral("Tabella %1 non trovata").arg(tabella);
        return false;
    }
    if (info.chiave.isEmpty()) {
        errore = QStringLiteral("La tabella %1 non ha chiave primaria: impossibile aggiornarne la riga").arg(tabella);
        return false;
    }
    // Columns of unknown table count as this table's only when the selection reads no other table.
    const bool unica = DbSupporto::TabellaUnica(c.sql).compare(tabella, Qt::CaseInsensitive) == 0;
    QStringList parti;
    // Each key column must be in the selection, or the condition could match several rows. A key
    // on Anno and Numero gives "Anno = ? AND Numero = ?".
    for (const QString &k : info.chiave) {
        int trovata = -1;
        for (int i = 0; i < c.colonne.size() && trovata < 0; ++i) {
            const auto &col = c.colonne.at(i);
            const bool stessaTabella = col.tabella.isEmpty() ? unica : col.tabella.compare(tabella, Qt::CaseInsensitive) == 0;
            if (stessaTabella && col.nome.compare(k, Qt::CaseInsensitive) == 0)
                trovata = i;
        }
        if (trovata < 0) {
            errore = QStringLiteral("La chiave primaria della tabella %1 (%2) non è nella selezione").arg(tabella, k);
            return false;
        }
        parti << k + QStringLiteral(" = ?");
        // Taken from the row and not from the edit buffer, so a change to the key itself still
        // finds the row under its old key.
        valori << Grezzo(c, trovata);
    }
    condizione = parti.join(QStringLiteral(" AND "));
    return true;
}

// Runs a write that must touch exactly one row: a count of 0, as when the row is no longer there,
// is a failure even though the statement ran without error.
bool Scrivi(const Cursore &c, const QString &sql, const QList<QVariant> &valori, QString &errore)
{
    // A statement of its own, so that the recordset's query keeps its place.
    QSqlQuery q(QSqlDatabase::database(c.nomeQt, false));
    const EsitoQuery esito = EseguiQuery(q, c.nomeQt, sql, valori, errore);
    if (esito != EsitoQuery::Ok) {
        errore = Cornice(esito, QStringLiteral("Errore nella scrittura della riga: %1"), errore);
        return false;
    }
    if (q.numRowsAffected() != 1) {
        errore = QStringLiteral("La riga da scrivere non è stata trovata (righe interessate: %1)").arg(q.numRowsAffected());
        return false;
    }
    return true;
}

} // namespace

DbRecordset::DbRecordset() = default;

DbRecordset::~DbRecordset() = default;

// Returns false so that callers can record the error and leave in one statement. Only Apri clears
// the text, so it is meaningful just after a failure, not after a success.
bool DbRecordset::Errore(const QString &testo) const
{
    m_errore = testo;
    return false;
}

// Remembers the last cursor found, because reading a row asks for the same handle field after
// field. m_ultimo is a bare pointer into m_cursori and must be cleared before its cursor is
// removed. An unknown handle sets the error and gives null.
DbRecordset::Cursore *DbRecordset::Trova(const QString &handle) const
{
    if (m_ultimo && handle == m_ultimoHandle)
        return m_ultimo;
    auto it = m_cursori.constFind(handle);
    if (it == m_cursori.constEnd()) {
        Errore(QStringLiteral("Recordset non aperto: %1").arg(handle));
        return nullptr;
    }
    m_ultimoHandle = handle;
    m_ultimo = it->get();
    return m_ultimo;
}

// Returns the new handle, or an empty text on failure. The cursor is registered only as the last
// step, so a failed opening leaves nothing to close.
QString DbRecordset::Apri(DbConnessioni &db, const QString &chiave, const QString &sql, const QList<Variant> &parametri,
                          int tipo, int opzioni)
{
    Q_UNUSED(opzioni) // pass-through changes nothing here
    m_errore.clear();
    auto it = db.m_stato->connessioni.find(chiave);
    if (it == db.m_stato->connessioni.end()) {
        Errore(QStringLiteral("Connessione sconosciuta: %1").arg(chiave));
        return {};
    }
    auto c = std::make_shared<Cursore>();
    c->stato = db.m_stato;
    c->chiave = chiave;
    c->nomeQt = it->nomeQt;
    c->motore = it->motore;
    c->sql = sql;
    c->tipo = tipo;
    for (qsizetype i = 0; i < parametri.size(); ++i) {
        QVariant v;
        // Converted once and kept with the cursor, because the same values are bound again by
        // Rileggi, NumRec and RecordsetDao.
        if (!DbSupporto::PerBind(parametri.at(i), c->motore, v)) {
            Errore(QStringLiteral("Valore non ammesso per il parametro %1").arg(i + 1));
            return {};
        }
        c->parametri << v;
    }
    QString errore;
    if (const EsitoQuery esito = Rileggi(*c, errore); esito != EsitoQuery::Ok) {
        Errore(Cornice(esito, QStringLiteral("Errore nell'apertura della selezione: %1"), errore));
        return {};
    }
    c->vuoto = c->fine;
    Colonne(*c, *it);

    // Shared by all DbRecordset objects of the process, so a handle issued by one is never also
    // issued by another.
    static std::atomic<qint64> contatore{0};
    const QString handle = QStringLiteral("Rs%1").arg(++contatore);
    m_ultimo = nullptr;
    m_cursori.insert(handle, c);
    return handle;
}

void DbRecordset::Chiudi(const QString &handle)
{
    // Cleared first, as it may point to the cursor about to be removed.
    m_ultimo = nullptr;
    m_cursori.remove(handle);
}

bool DbRecordset::Vuoto(const QString &handle) const
{
    const Cursore *c = Trova(handle);
    return !c || c->vuoto;
}

// An unknown handle reads as ended, so a loop that runs until Fine stops instead of spinning.
bool DbRecordset::Fine(const QString &handle) const
{
    const Cursore *c = Trova(handle);
    return !c || c->fine;
}

// On row 0 with nothing saved to it, dropping the edit is enough. Otherwise the query runs again,
// which also brings in what has changed in the database. An empty selection succeeds too, so
// callers test Fine afterwards.
bool DbRecordset::Primo(const QString &handle)
{
    Cursore *c = Trova(handle);
    if (!c)
        return false;
    if (c->pos == 0 && c->scritti.isEmpty()) {
        c->modo = Cursore::Modo::Nessuno;
        c->buffer.clear();
        return true;
    }
    QString errore;
    return Rileggi(*c, errore) == EsitoQuery::Ok || Errore(errore);
}

// Stepping off the last row succeeds and sets fine; only a further call fails. The pending edit
// and the saved values belong to the row being left, so they are dropped before the move.
bool DbRecordset::Succ(const QString &handle)
{
    Cursore *c = Trova(handle);
    if (!c)
        return false;
    if (c->fine)
        return Errore(QStringLiteral("Nessuna riga corrente"));
    c->modo = Cursore::Modo::Nessuno;
    c->buffer.clear();
    c->scritti.clear();
    ++c->pos;
    c->fine = !c->q->next();
    return true;
}

// Counts with a separate query, so the cursor does not move. A failure returns 0 with the error
// set and stores nothing, so the next call tries again.
qint32 DbRecordset::NumRec(const QString &handle)
{
    Cursore *c = Trova(handle);
    if (!c)
        return 0;
    if (!c->numRec) {
        QSqlQuery q(QSqlDatabase::database(c->nomeQt, false));
        q.setForwardOnly(true);
        QString errore;
        // SQL Server rejects a plain ORDER BY inside a subquery and wants the subquery named; the
        // order does not affect the count.
        const QString conta = QStringLiteral("SELECT COUNT(*) FROM (%1) sf_conta").arg(DbSupporto::SenzaOrderBy(c->sql));
        if (EseguiQuery(q, c->nomeQt, conta, c->parametri, errore) == EsitoQuery::Ok && q.next()) {
            c->numRec = q.value(0).toLongLong();
        } else {
            // A text the count cannot wrap: count by reading it through.
            QSqlQuery tutta(QSqlDatabase::database(c->nomeQt, false));
            tutta.setForwardOnly(true);
            if (const EsitoQuery esito = EseguiQuery(tutta, c->nomeQt, c->sql, c->parametri, errore);
                esito != EsitoQuery::Ok) {
                Errore(Cornice(esito, QStringLiteral("Impossibile contare le righe: %1"), errore));
                return 0;
            }
            qint64 n = 0;
            while (tutta.next())
                ++n;
            c->numRec = n;
        }
    }
    return static_cast<qint32>(*c->numRec);
}

// Turns Null into an empty Variant, for callers that do not tell the two apart; CampoNull keeps
// the difference.
Variant DbRecordset::Campo(const QString &handle, const QString &nome) const
{
    const Variant v = CampoNull(handle, nome);
    return v.isNull() ? Variant() : v;
}

Variant DbRecordset::CampoNull(const QString &handle, const QString &nome) const
{
    const int i = Posizione(handle, nome);
    if (i < 0) {
        // Posizione returns -1 for an unknown handle as well, and then the error already says so;
        // only a missing field is reported here.
        if (Trova(handle))
            Errore(QStringLiteral("Campo non trovato nella selezione: %1").arg(nome));
        return Variant();
    }
    return CampoNull(handle, i);
}

// Gives a position that stays valid while the recordset is open. Names not found are remembered
// too, as -1, and set no error here; the key is the name as written, so "ID" and "id" take two
// entries.
int DbRecordset::Posizione(const QString &handle, const QString &nome) const
{
    Cursore *c = Trova(handle);
    if (!c)
        return -1;
    auto trovato = c->perRichiesta.constFind(nome);
    if (trovato == c->perRichiesta.constEnd())
        trovato = c->perRichiesta.insert(nome, Indice(*c, nome));
    return *trovato;
}

Variant DbRecordset::Campo(const QString &handle, int posizione) const
{
    const Variant v = CampoNull(handle, posizione);
    return v.isNull() ? Variant() : v;
}

Variant DbRecordset::CampoNull(const QString &handle, int posizione) const
{
    const Cursore *c = Trova(handle);
    if (!c)
        return Variant();
    if (posizione < 0 || posizione >= c->colonne.size()) {
        Errore(QStringLiteral("Colonna %1 non presente nella selezione").arg(posizione));
        return Variant();
    }
    // Past the end there is no row to read, except the one being built by Nuovo, which lives in
    // the buffer alone.
    if (c->fine && c->modo != Cursore::Modo::Nuovo) {
        Errore(QStringLiteral("Nessuna riga corrente"));
        return Variant();
    }
    return Valore(*c, posizione);
}

// Reads a stored SQLite value without applying the column's declared type. On the servers, during
// an edit or where there is nothing to read, it hands over to CampoNull, which also sets the
// error.
Variant DbRecordset::CampoComeScritto(const QString &handle, const QString &nome) const
{
    const Cursore *c = Trova(handle);
    const int i = Posizione(handle, nome);
    if (!c || i < 0 || c->fine || c->motore != DbDialetto::Motore::SQLite ||
        c->modo != Cursore::Modo::Nessuno)
        return CampoNull(handle, nome);
    return DbSupporto::DaDb(Grezzo(*c, i), TipoColonna::Dinamico);
}

// Needs no current row, so it works on an empty or finished selection. An edit left pending is
// discarded.
bool DbRecordset::Nuovo(const QString &handle)
{
    Cursore *c = Trova(handle);
    if (!c)
        return false;
    if (c->tipo != Aggiornabile)
        return Errore(QStringLiteral("Il recordset è di sola lettura"));
    c->modo = Cursore::Modo::Nuovo;
    c->buffer.clear();
    return true;
}

bool DbRecordset::Modifica(const QString &handle)
{
    Cursore *c = Trova(handle);
    if (!c)
        return false;
    if (c->tipo != Aggiornabile)
        return Errore(QStringLiteral("Il recordset è di sola lettura"));
    if (c->fine)
        return Errore(QStringLiteral("Nessuna riga corrente da modificare"));
    c->modo = Cursore::Modo::Modifica;
    c->buffer.clear();
    return true;
}

// Only fills the buffer: a second value for the same column replaces the first, and conversion to
// the column's type waits until Aggiorna.
bool DbRecordset::ScriviCampo(const QString &handle, const QString &nome, const Variant &valore)
{
    Cursore *c = Trova(handle);
    if (!c)
        return false;
    if (c->modo == Cursore::Modo::Nessuno)
        return Errore(QStringLiteral("Scrittura del campo %1 senza Nuovo o Modifica").arg(nome));
    const int i = Indice(*c, nome);
    if (i < 0)
        return Errore(QStringLiteral("Campo non trovato nella selezione: %1").arg(nome));
    if (valore.isArray())
        return Errore(QStringLiteral("Valore non ammesso per il campo %1").arg(nome));
    c->buffer.insert(i, valore);
    return true;
}

// Sends the pending edit to the database. On failure the mode and buffer are kept; on success both
// are cleared. A Modifica with no field written runs no statement and succeeds.
bool DbRecordset::Aggiorna(const QString &handle)
{
    Cursore *c = Trova(handle);
    if (!c)
        return false;
    if (c->modo == Cursore::Modo::Nessuno)
        return Errore(QStringLiteral("Aggiornamento senza Nuovo o Modifica"));
    std::shared_ptr<DbSupporto::Stato> tieni;
    DbSupporto::Connessione *conn = Connessione(*c, tieni);
    if (!conn)
        return Errore(QStringLiteral("La connessione del recordset è stata chiusa"));

    QString errore;
    // All values are converted before any statement runs, so one that does not fit its column
    // stops the update with nothing written. Column names go into the SQL text itself, hence the
    // check on each.
    QHash<int, QVariant> legati;
    for (auto b = c->buffer.constBegin(); b != c->buffer.constEnd(); ++b) {
        QVariant v;
        const auto &col = c->colonne.at(b.key());
        if (!DbSupporto::IdentificatoreValido(col.nome) || !DbSupporto::PerColonna(*b, col.tipo, c->motore, v))
            return Errore(QStringLiteral("Campo non scrivibile: %1").arg(col.nome));
        legati.insert(b.key(), v);
    }

    if (c->modo == Cursore::Modo::Nuovo) {
        QString tabella;
        for (auto b = c->buffer.constBegin(); b != c->buffer.constEnd(); ++b) {
            const QString t = TabellaDi(*c, b.key());
            if (!tabella.isEmpty() && t.compare(tabella, Qt::CaseInsensitive) != 0)
                return Errore(QStringLiteral("Una nuova riga va scritta in una sola tabella"));
            tabella = t;
        }
        // No field written, or none with a known table: the table is taken from the selection as a
        // whole.
        if (tabella.isEmpty())
            tabella = TabellaRighe(*c);
        if (!DbSupporto::IdentificatoreValido(tabella))
            return Errore(QStringLiteral("Impossibile stabilire la tabella in cui scrivere la riga"));
        QStringList nomi, segnaposto;
        QList<QVariant> valori;
        for (auto b = c->buffer.constBegin(); b != c->buffer.constEnd(); ++b) {
            nomi << c->colonne.at(b.key()).nome;
            segnaposto << QStringLiteral("?");
            valori << legati.value(b.key());
        }
        // An empty column list is not valid SQL, so a row without fields uses DEFAULT VALUES.
        // Fields Codice and Nome give "(Codice, Nome) VALUES (?, ?)".
        const QString sql = nomi.isEmpty()
                                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tabella)
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(tabella, nomi.join(QStringLiteral(", ")), segnaposto.join(QStringLiteral(", ")));
        if (!Scrivi(*c, sql, valori, errore))
            return Errore(errore);
        if (c->numRec)
            ++*c->numRec;
    } else {
        // A joined selection can edit several tables at once, and each gets its own UPDATE: a.x,
        // b.y and a.z written together make two statements, one for a with two columns and one for
        // b.
        QMap<QString, QList<int>> perTabella;
        for (auto b = c->buffer.constBegin(); b != c->buffer.constEnd(); ++b)
            perTabella[TabellaDi(*c, b.key())].append(b.key());
        for (auto t = perTabella.constBegin(); t != perTabella.constEnd(); ++t) {
            if (!DbSupporto::IdentificatoreValido(t.key()))
                return Errore(QStringLiteral("Impossibile stabilire la tabella da aggiornare"));
            QString condizione;
            QList<QVariant> chiave;
            if (!CondizioneChiave(*c, *conn, t.key(), condizione, chiave, errore))
                return Errore(errore);
            QStringList assegna;
            QList<QVariant> valori;
            for (int i : *t) {
                assegna << c->colonne.at(i).nome + QStringLiteral(" = ?");
                valori << legati.value(i);
            }
            const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                    .arg(t.key(), assegna.join(QStringLiteral(", ")), condizione);
            // The new values come before the key's, as the SET placeholders come before those of
            // the WHERE.
            if (!Scrivi(*c, sql, valori + chiave, errore))
                return Errore(errore);
        }
        // Recorded only after the last UPDATE: until then each table's row must still be found by
        // the key it had before the edit.
        for (auto l = legati.constBegin(); l != legati.constEnd(); ++l)
            c->scritti.insert(l.key(), *l);
    }
    c->modo = Cursore::Modo::Nessuno;
    c->buffer.clear();
    return true;
}

bool DbRecordset::Cancella(const QString &handle)
{
    Cursore *c = Trova(handle);
    if (!c)
        return false;
    if (c->tipo != Aggiornabile)
        return Errore(QStringLiteral("Il recordset è di sola lettura"));
    if (c->fine)
        return Errore(QStringLiteral("Nessuna riga corrente da cancellare"));
    std::shared_ptr<DbSupporto::Stato> tieni;
    DbSupporto::Connessione *conn = Connessione(*c, tieni);
    if (!conn)
        return Errore(QStringLiteral("La connessione del recordset è stata chiusa"));
    // A row is deleted from one table only, so a join whose columns come from different tables
    // gives no name to use.
    const QString tabella = TabellaRighe(*c);
    if (!DbSupporto::IdentificatoreValido(tabella))
        return Errore(QStringLiteral("Impossibile stabilire la tabella da cui cancellare la riga"));
    QString condizione, errore;
    QList<QVariant> chiave;
    if (!CondizioneChiave(*c, *conn, tabella, condizione, chiave, errore))
        return Errore(errore);
    if (!Scrivi(*c, QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabella, condizione), chiave, errore))
        return Errore(errore);
    // The cursor is not moved off the deleted row; the caller goes on with Succ.
    c->modo = Cursore::Modo::Nessuno;
    c->buffer.clear();
    if (c->numRec)
        --*c->numRec;
    return true;
}

// The bookmark is a row number, not a key, so it leads back to the same record only if a new run
// gives the rows in the same order. An unknown handle gives -1, which VaiSegnalibro refuses.
qint64 DbRecordset::LeggiSegnalibro(const QString &handle) const
{
    const Cursore *c = Trova(handle);
    return c ? c->pos : -1;
}

bool DbRecordset::VaiSegnalibro(const QString &handle, qint64 segnalibro)
{
    Cursore *c = Trova(handle);
    if (!c)
        return false;
    if (segnalibro < 0)
        return Errore(QStringLiteral("Segnalibro non valido"));
    QString errore;
    // Only a bookmark behind the cursor needs a new run: from row 7 to row 3 the query restarts at
    // 0 and steps three times, while from 3 to 7 it steps four times.
    if (segnalibro < c->pos && Rileggi(*c, errore) != EsitoQuery::Ok)
        return Errore(errore);
    c->modo = Cursore::Modo::Nessuno;
    c->buffer.clear();
    c->scritti.clear();
    while (c->pos < segnalibro && !c->fine) {
        ++c->pos;
        c->fine = !c->q->next();
    }
    // The selection has fewer rows than the bookmark asks for; the cursor is left at the end.
    if (c->fine)
        return Errore(QStringLiteral("Segnalibro non valido"));
    return true;
}

// The model gets a query of its own, not forward only because a model reads rows in any order, and
// the cursor keeps its place. It is built once and handed out again on later calls; the cursor
// owns it, so callers must not delete it.
QSqlQueryModel *DbRecordset::RecordsetDao(const QString &handle)
{
    Cursore *c = Trova(handle);
    if (!c)
        return nullptr;
    if (!c->modello) {
        QSqlQuery q(QSqlDatabase::database(c->nomeQt, false));
        QString errore;
        if (const EsitoQuery esito = EseguiQuery(q, c->nomeQt, c->sql, c->parametri, errore);
            esito != EsitoQuery::Ok) {
            Errore(Cornice(esito, QStringLiteral("Errore nell'apertura della selezione: %1"), errore));
            return nullptr;
        }
        c->modello = std::make_unique<QSqlQueryModel>();
        c->modello->setQuery(std::move(q));
    }
    return c->modello.get();
}

bool DbRecordset::CopiaRec(const QString &handle, DbRecordset &origine, const QString &handleOrigine)
{
    Cursore *d = Trova(handle);
    const Cursore *s = origine.Trova(handleOrigine);
    // When the destination is missing, Trova has already set the error here; when the source is,
    // its text must be brought over from the other object.
    if (!d || !s)
        return d ? Errore(origine.UltimoErrore()) : false;
    // Nuovo would turn the source itself into a new row, and its fields would then read as Null.
    if (d == s)
        return Errore(QStringLiteral("Origine e destinazione della copia coincidono"));
    if (s->fine)
        return Errore(QStringLiteral("Nessuna riga da copiare"));
    if (!Nuovo(handle))
        return false;
    for (int i = 0; i < d->colonne.size(); ++i) {
        // Columns are matched by bare name, whatever their table. Those the source lacks stay out
        // of the buffer and so out of the INSERT. The row is left pending until Aggiorna.
        const int j = s->perNome.value(d->colonne.at(i).nome.toLower(), -1);
        if (j >= 0)
            d->buffer.insert(i, Valore(*s, j));
    }
    return true;
}

// Starts from the source's first row, wherever its cursor was, and leaves it at the end. Rows are
// inserted one at a time, and the first failure stops the copy with the earlier ones already sent.
bool DbRecordset::CopiaTutti(const QString &handle, DbRecordset &origine, const QString &handleOrigine)
{
    if (!origine.Primo(handleOrigine))
        return Errore(origine.UltimoErrore());
    while (!origine.Fine(handleOrigine)) {
        if (!CopiaRec(handle, origine, handleOrigine) || !Aggiorna(handle))
            return false;
        origine.Succ(handleOrigine);
    }
    return true;
}
