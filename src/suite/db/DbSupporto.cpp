/*
 * These helpers stand between the recordsets and Qt's SQL and ODBC layers. Values go out through
 * PerBind and PerColonna, which hand cases to each other and end in a QVariant, and come back
 * through DaDb, guided by the same TipoColonna. The SQL scans first make a masked copy of equal
 * length and search that for keywords and commas, so a position found there also holds in the
 * statement itself. Catalogue entries are kept in the Connessione the caller passes; what else
 * persists is compiled patterns and constants.
 */
#include "DbSupporto.h"

#include "Data.h"

#include <odbcinst.h>

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace DbSupporto
{

namespace
{

// The SQL text with quoted text and everything inside parentheses blanked, same length:
// keywords and commas found in it are the top-level ones of the original.
QString Maschera(const QString &sql)
{
    // The mask changes characters one for one, so an index in it is the same index in sql. The
    // outermost parentheses themselves stay, which is how TabellaUnica notices a derived table:
    // "SELECT a, f(b, c) FROM t" keeps f( and ) but loses what is between them, leaving one comma.
    QString m = sql;
    int profondita = 0;
    QChar chiusura;
    for (qsizetype i = 0; i < m.size(); ++i) {
        const QChar c = sql.at(i);
        // Quoted text is dealt with before parentheses, so a parenthesis or comma inside a literal
        // changes neither the depth nor the count of items.
        if (!chiusura.isNull()) {
            m[i] = u' ';
            if (c == chiusura) {
                // A doubled quote is one quote inside the text: in 'it''s' both middle marks are
                // blanked together and the scan stays inside. A bracketed name closes at its first
                // "]".
                if (i + 1 < sql.size() && sql.at(i + 1) == chiusura && chiusura != u']') {
                    m[++i] = u' ';
                    continue;
                }
                chiusura = QChar();
            }
            continue;
        }
        if (c == u'\'' || c == u'"') {
            chiusura = c;
            m[i] = u' ';
        } else if (c == u'[') {
            chiusura = u']';
            m[i] = u' ';
        } else if (c == u'(') {
            if (profondita++ > 0)
                m[i] = u' ';
        } else if (c == u')') {
            if (--profondita > 0)
                m[i] = u' ';
        } else if (profondita > 0) {
            m[i] = u' ';
        }
    }
    return m;
}

// The few words looked for in a statement, each compiled once: a statement is read this way every
// time a recordset opens on it.
const QRegularExpression &Parole(const char *modello)
{
    // The key is the address of the pattern, not its letters, so callers pass string literals,
    // whose addresses last as long as the program. One cache per thread needs no lock. A later
    // insert may move the entry returned, so the reference is for immediate use.
    thread_local QHash<const char *, QRegularExpression> compilate;
    auto it = compilate.find(modello);
    if (it == compilate.end())
        it = compilate.insert(modello, QRegularExpression(QString::fromLatin1(modello),
                                                          QRegularExpression::CaseInsensitiveOption));
    return *it;
}

qsizetype Cerca(const QString &maschera, const char *modello, qsizetype da = 0)
{
    // The position counts from the start of the mask even when da is above 0, so a caller can use
    // it directly or search on from it.
    const auto t = Parole(modello).match(maschera, da);
    return t.hasMatch() ? t.capturedStart() : -1;
}

} // namespace

const InfoTabella &Tabella(Connessione &c, const QString &nome)
{
    static const InfoTabella assente;
    if (!IdentificatoreValido(nome))
        return assente;
    const QString chiave = nome.toLower();
    auto it = c.tabelle.constFind(chiave);
    if (it != c.tabelle.constEnd())
        return *it;

    QSqlDatabase db = QSqlDatabase::database(c.nomeQt, false);
    // Absence is not cached: a closed connection, a failed query or an unknown table gives the
    // shared empty entry, and the next call asks the catalogue again.
    if (!db.isOpen())
        return assente;
    InfoTabella info;
    if (c.motore == DbDialetto::Motore::SQLite) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(nome)))
            return assente;
        QList<QPair<int, QString>> chiave;
        while (q.next()) {
            const QString col = q.value(1).toString();
            info.colonne << col;
            info.tipiDichiarati.insert(col.toLower(), q.value(2).toString().toUpper());
            // Field 5 of table_info is the column's place in the primary key counted from 1, or 0
            // outside it. Rows come in table order, so with columns a, b and PRIMARY KEY (b, a)
            // the pairs (2, a), (1, b) are sorted to give b, a.
            if (q.value(5).toInt() > 0)
                chiave.append({q.value(5).toInt(), col});
        }
        std::sort(chiave.begin(), chiave.end());
        for (const auto &k : chiave)
            info.chiave << k.second;
        info.nome = nome;
    } else {
        const QStringList tabelle = db.tables(QSql::Tables) + db.tables(QSql::Views);
        for (const QString &t : tabelle) {
            if (t.compare(nome, Qt::CaseInsensitive) == 0) {
                info.nome = t;
                break;
            }
        }
        if (info.nome.isEmpty())
            return assente;
        const QSqlRecord r = db.record(info.nome);
        for (int i = 0; i < r.count(); ++i)
            info.colonne << r.fieldName(i);
        const QSqlIndex pk = db.primaryIndex(info.nome);
        for (int i = 0; i < pk.count(); ++i)
            info.chiave << pk.fieldName(i);
    }
    if (info.colonne.isEmpty())
        return assente;
    info.trovata = true;
    // The lower-case key lets other spellings of the name find the entry. The reference points
    // into the hash and must not be held across a call that may insert another table.
    return *c.tabelle.insert(chiave, info);
}

bool PerBind(const Variant &v, DbDialetto::Motore m, QVariant &out)
{
    switch (v.tipo()) {
    case Variant::Tipo::Empty:
    case Variant::Tipo::Null:
        out = QVariant();
        return true;
    case Variant::Tipo::Integer:
    case Variant::Tipo::Long:
        out = QVariant(static_cast<qlonglong>(v.toLongLong()));
        return true;
    case Variant::Tipo::Double:
    case Variant::Tipo::Valuta:
        out = QVariant(v.toDouble());
        return true;
    case Variant::Tipo::Boolean:
        out = QVariant(v.toBool());
        return true;
    case Variant::Tipo::String: {
        // A null QString would bind as NULL: the empty text stays a text.
        const QString s = v.toString();
        out = QVariant(s.isNull() ? QStringLiteral("") : s);
        return true;
    }
    case Variant::Tipo::Date:
        // Dates have one conversion, kept in PerColonna, which handles a date value without coming
        // back here, so the mutual calls end.
        return PerColonna(v, TipoColonna::Data, m, out);
    case Variant::Tipo::Array:
        break;
    }
    // An array leaves out null instead of an earlier value; the false result is what tells it from
    // a real NULL.
    out = QVariant();
    return false;
}

bool PerColonna(const Variant &v, TipoColonna t, DbDialetto::Motore m, QVariant &out)
{
    // Missing values are settled before the column's kind is looked at: Empty sent to a text
    // column is NULL, not "", and sent to a number column is NULL, not 0. Arrays go the same way,
    // to be refused.
    if (v.isNull() || v.isEmpty() || v.isArray())
        return PerBind(v, m, out);
    switch (t) {
    case TipoColonna::Data: {
        const QDate d = v.toDate();
        if (Data::EVuota(d))
            out = QVariant();
        else if (m == DbDialetto::Motore::SQLite)
            out = QVariant(d.toString(Qt::ISODate));
        else
            out = QVariant(d);
        return true;
    }
    case TipoColonna::Numero:
        out = QVariant(v.toDouble());
        return true;
    case TipoColonna::Intero:
        out = QVariant(static_cast<qlonglong>(v.toLongLong()));
        return true;
    case TipoColonna::Booleano:
        out = QVariant(v.toBool());
        return true;
    case TipoColonna::Testo: {
        const QString s = v.toString();
        out = QVariant(s.isNull() ? QStringLiteral("") : s);
        return true;
    }
    default:
        // Dinamico and Altro do not say what the column holds, so the value's own type picks the
        // binding.
        return PerBind(v, m, out);
    }
}

namespace
{

Variant Intero(const QVariant &v)
{
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    // 2147483647 stays a 32-bit integer; 2147483648 no longer fits and comes back as a double
    // instead of wrapping to a negative number.
    if (ok && n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max())
        return Variant(static_cast<qint32>(n));
    return Variant(v.toDouble());
}

bool DataIso(const QString &s)
{
    // The length is tested first, so at(4) and at(7) are in range. The parse then rejects
    // impossible days: "2024-02-30" has the right shape but is no date.
    return s.size() == 10 && s.at(4) == u'-' && s.at(7) == u'-' &&
           QDate::fromString(s, Qt::ISODate).isValid();
}

} // namespace

Variant DaDb(const QVariant &v, TipoColonna t)
{
    if (v.isNull())
        return Variant::Null();
    // Empty or blank text in a whole-number column (the embedded database keeps it, an import or a
    // repair can leave it) is no value: it reads as Null, as DbDialetto::NumeroONull has the SQL read
    // it, never as 0 (a counter would start again).
    if (t == TipoColonna::Intero && v.metaType().id() == QMetaType::QString &&
        v.toString().trimmed().isEmpty())
        return Variant::Null();
    switch (t) {
    case TipoColonna::Data: {
        const int id = v.metaType().id();
        // Drivers with a real date type deliver QDate or QDateTime, taken without a detour through
        // text; the time of day is dropped.
        if (id == QMetaType::QDate)
            return Variant(v.toDate());
        if (id == QMetaType::QDateTime)
            return Variant(v.toDateTime().date());
        // Text that is no date is a missing date, as DbDialetto::DataONull has the SQL read it.
        const QDate d = DbDialetto::DataDaTesto(v.toString());
        return d.isValid() ? Variant(d) : Variant::Null();
    }
    case TipoColonna::Intero:
        return Intero(v);
    case TipoColonna::Numero:
        if (v.metaType().id() == QMetaType::QString) {
            // A number the embedded database keeps as text (" 22", "22,00") reads as that number;
            // any other text ("1e3", "inf", "+-22") is none, as DbDialetto::NumeroONull has the
            // SQL read it.
            const std::optional<double> n = DbDialetto::NumeroDaTesto(v.toString());
            return n ? Variant(*n) : Variant::Null();
        }
        // Infinity and NaN read as Null, so they cannot spread through later sums.
        if (const double d = v.toDouble(); std::isfinite(d))
            return Variant(d);
        return Variant::Null();
    case TipoColonna::Booleano:
        return Variant(v.toBool());
    case TipoColonna::Dinamico:
        // SQLite expression columns: the storage class of each value decides; ISO dates are dates.
        switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
            return Intero(v);
        case QMetaType::Double:
            return Variant(v.toDouble());
        default: {
            const QString s = v.toString();
            return DataIso(s) ? Variant(QDate::fromString(s, Qt::ISODate)) : Variant(s);
        }
        }
    default:
        return Variant(v.toString());
    }
}

QString AttributoOdbc(const QString &valore)
{
    static const QRegularExpression speciali(QStringLiteral("[;{}=\\[\\]()*,?!@]|^\\s|\\s$"));
    if (!valore.contains(speciali))
        return valore;
    // "a;b}" becomes "{a;b}}}": the inner brace is doubled and the outer pair added, which
    // AttributiOdbc undoes.
    QString v = valore;
    v.replace(u'}', QStringLiteral("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

QList<std::pair<QString, QString>> AttributiOdbc(const QString &testo)
{
    QList<std::pair<QString, QString>> attributi;
    qsizetype i = 0;
    while (i < testo.size()) {
        // Empty attributes (";;") are nothing.
        while (i < testo.size() && (testo[i] == u';' || testo[i].isSpace()))
            ++i;
        const qsizetype uguale = testo.indexOf(u'=', i);
        if (uguale < 0)
            break;
        const QString chiave = testo.mid(i, uguale - i).trimmed();
        QString valore;
        i = uguale + 1;
        while (i < testo.size() && testo[i] == u' ')
            ++i;
        // A semicolon separates attributes only outside braces: "PWD={a;b}}c};UID=x" gives PWD the
        // value a;b}c and UID the value x. A braced value keeps its outer blanks, where a plain
        // one is trimmed.
        if (i < testo.size() && testo[i] == u'{') {
            // A braced value ends at a "}" that is not doubled.
            for (++i; i < testo.size(); ++i) {
                if (testo[i] == u'}') {
                    if (i + 1 < testo.size() && testo[i + 1] == u'}') {
                        valore += u'}';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                valore += testo[i];
            }
            // Whatever stands between the closing brace and the next semicolon is passed over, so
            // the next round starts on a fresh attribute or at the end.
            const qsizetype fine = testo.indexOf(u';', i);
            i = fine < 0 ? testo.size() : fine + 1;
        } else {
            const qsizetype fine = testo.indexOf(u';', i);
            valore = testo.mid(i, (fine < 0 ? testo.size() : fine) - i).trimmed();
            i = fine < 0 ? testo.size() : fine + 1;
        }
        if (!chiave.isEmpty())
            attributi.append({chiave, valore});
    }
    return attributi;
}

namespace
{

// A value of an ini file unixODBC reads ("odbc.ini": the user's and the system's DSNs;
// "odbcinst.ini": the drivers), empty when the section or the key is not there.
QString ValoreIniOdbc(const QString &sezione, const QString &chiave, const char *file)
{
    char valore[1024] = {};
    const int n = SQLGetPrivateProfileString(sezione.toUtf8().constData(), chiave.toUtf8().constData(), "",
                                             valore, sizeof valore, file);
    // The length is capped at the buffer's 1023 usable bytes, so a larger count cannot make the
    // read run past it.
    return n > 0 ? QString::fromUtf8(valore, qMin<int>(n, sizeof valore - 1)).trimmed() : QString();
}

QString ValoreFileDsn(const QString &file, const QString &chiave)
{
    char valore[1024] = {};
    WORD n = 0;
    if (!SQLReadFileDSN(file.toUtf8().constData(), "ODBC", chiave.toUtf8().constData(), valore, sizeof valore,
                        &n))
        return {};
    return QString::fromUtf8(valore, qMin<int>(n, sizeof valore - 1)).trimmed();
}

// The keys psqlODBC reads for cursor fetching, with the short names of its own connect texts.
const QStringList &ChiaviCursore()
{
    static const QStringList chiavi{QStringLiteral("UseDeclareFetch"), QStringLiteral("B6"),
                                    QStringLiteral("Fetch"), QStringLiteral("A7")};
    return chiavi;
}

} // namespace

std::optional<QString> ChiaviLetturaACursore(const QString &testo)
{
    QStringList driver;
    bool impostate = false;
    auto leggi = [&impostate](const std::function<QString(const QString &)> &valore) {
        // Once a key has been found the || skips further lookups, and impostate does not go back
        // to false: one key in one place is enough.
        for (const QString &chiave : ChiaviCursore())
            impostate = impostate || !valore(chiave).isEmpty();
    };
    for (const auto &[chiave, valore] : AttributiOdbc(testo)) {
        if (ChiaviCursore().contains(chiave, Qt::CaseInsensitive))
            impostate = true;
        // A text can name several drivers, as with DRIVER= beside DSN=. They are all collected,
        // and each must pass the test below.
        if (chiave.compare(QLatin1String("DRIVER"), Qt::CaseInsensitive) == 0) {
            driver << valore;
        } else if (chiave.compare(QLatin1String("DSN"), Qt::CaseInsensitive) == 0) {
            driver << ValoreIniOdbc(valore, QStringLiteral("Driver"), "odbc.ini");
            leggi([&](const QString &k) { return ValoreIniOdbc(valore, k, "odbc.ini"); });
        } else if (chiave.compare(QLatin1String("FILEDSN"), Qt::CaseInsensitive) == 0) {
            driver << ValoreFileDsn(valore, QStringLiteral("DRIVER"));
            leggi([&](const QString &k) { return ValoreFileDsn(valore, k); });
        }
    }
    if (driver.isEmpty())
        return std::nullopt;
    for (const QString &nome : std::as_const(driver)) {
        // A driver is named by its entry in odbcinst.ini or by its library's path; a DSN that is
        // not there names none.
        if (nome.isEmpty())
            return std::nullopt;
        QString libreria = nome;
        if (!nome.contains(u'/') && !nome.endsWith(QLatin1String(".so"), Qt::CaseInsensitive)) {
            libreria = ValoreIniOdbc(nome, QStringLiteral("Driver"), "odbcinst.ini");
            leggi([&](const QString &k) { return ValoreIniOdbc(nome, k, "odbcinst.ini"); });
        }
        // The library's file name decides: "/usr/lib/psqlodbcw.so" passes. An entry missing from
        // odbcinst.ini leaves an empty path, which fails here.
        if (!QFileInfo(libreria).fileName().startsWith(QLatin1String("psqlodbc"), Qt::CaseInsensitive))
            return std::nullopt;
    }
    // Either key holds back both: "DRIVER=psqlodbcw.so;Fetch=500" gets the empty text, and the
    // same without Fetch, with no key set elsewhere, gets the pair.
    return impostate ? QString() : QStringLiteral("UseDeclareFetch=1;Fetch=2000;");
}

QString MascheraPassword(QString testo, const QStringList &segreti)
{
    // A braced value is taken up to its closing brace, so "PWD={a;b};UID=x" becomes
    // "PWD=***;UID=x" with no "b}" left behind. Group 1 puts the key and its spacing back.
    static const QRegularExpression pwd(
        QStringLiteral("(\\b(?:PWD|PASSWORD)\\s*=\\s*)(\\{(?:[^}]|\\}\\})*\\}?|[^;\\s]*)"),
        QRegularExpression::CaseInsensitiveOption);
    testo.replace(pwd, QStringLiteral("\\1***"));
    for (const QString &s : segreti) {
        // Shorter entries are skipped: replacing one such as "a" would star ordinary letters all
        // through the message.
        if (s.size() >= 4)
            testo.replace(s, QStringLiteral("***"));
    }
    return testo;
}

bool IdentificatoreValido(const QString &nome)
{
    // "_t1" passes; the empty text, "1a" and "Tab.Col" do not.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(nome).hasMatch();
}

QString SenzaOrderBy(const QString &sql)
{
    const QString m = Maschera(sql);
    qsizetype ultima = -1;
    for (qsizetype da = 0;;) {
        const qsizetype p = Cerca(m, "\\bORDER\\s+BY\\b", da);
        if (p < 0)
            break;
        // The search goes on to the last top-level match. An ORDER BY within parentheses, as in
        // OVER (ORDER BY d), is blank in the mask and does not count. The cut is made at the
        // keyword, so whatever follows the sort goes with it.
        ultima = p;
        da = p + 1;
    }
    return ultima < 0 ? sql : sql.left(ultima);
}

QStringList ElementiQualificati(const QString &sql)
{
    QStringList risultato;
    const QString m = Maschera(sql);
    static const QRegularExpression inizio(
        QStringLiteral("^\\s*SELECT\\s+(?:(?:DISTINCT|ALL)\\s+)?(?:TOP\\s+\\d+\\s+)?"),
        QRegularExpression::CaseInsensitiveOption);
    const auto t = inizio.match(m);
    if (!t.hasMatch())
        return risultato;
    const qsizetype da = t.capturedEnd();
    qsizetype a = Cerca(m, "\\bFROM\\b", da);
    if (a < 0)
        a = m.size();
    static const QRegularExpression qualificato(
        QStringLiteral("^([A-Za-z_]\\w*)\\.([A-Za-z_]\\w*|\\*)(?:\\s+(?:AS\\s+)?([A-Za-z_]\\w*))?$"),
        QRegularExpression::CaseInsensitiveOption);
    qsizetype inizioElemento = da;
    // The loop includes a, so that the end of the list closes the last item as a comma would. i ==
    // a is tested first because a may be one past the mask's end.
    for (qsizetype i = da; i <= a; ++i) {
        if (i == a || m.at(i) == u',') {
            // "SELECT t.a AS b, COUNT(*), t.* FROM t" gives "t.b", "" and "t.*": an alias takes
            // the column's place, and the empty entry keeps later items at their own position in
            // the list.
            const QString elemento = sql.mid(inizioElemento, i - inizioElemento).trimmed();
            const auto q = qualificato.match(elemento);
            if (q.hasMatch())
                risultato << q.captured(1) + u'.' + (q.captured(3).isEmpty() ? q.captured(2) : q.captured(3));
            else
                risultato << QString();
            inizioElemento = i + 1;
        }
    }
    return risultato;
}

QString TabellaUnica(const QString &sql)
{
    const QString m = Maschera(sql);
    const qsizetype da = Cerca(m, "\\bFROM\\b");
    if (da < 0)
        return {};
    qsizetype a = Cerca(m, "\\b(WHERE|GROUP|ORDER|HAVING|UNION|LIMIT)\\b", da);
    if (a < 0)
        a = m.size();
    // The 4 skips the word FROM. "FROM Clienti c WHERE" leaves " Clienti c ", whose first word is
    // the table. A comma, a parenthesis or a JOIN shows a second or derived source, and the result
    // is empty.
    const QString clausola = m.mid(da + 4, a - da - 4);
    if (clausola.contains(u',') || clausola.contains(u'(') || clausola.contains(Parole("\\bJOIN\\b")))
        return {};
    static const QRegularExpression nome(QStringLiteral("^\\s*([A-Za-z_]\\w*)"));
    const auto t = nome.match(clausola);
    return t.hasMatch() ? t.captured(1) : QString();
}

} // namespace DbSupporto
