#include "FunzioniSqlite.h"

#include "DbDialetto.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{

// One character for one character (the simple mapping): "ß" stays "ß", as on the server.
QString Maiuscolo(const QString &testo)
{
    QList<uint> caratteri = testo.toUcs4();
    for (uint &c : caratteri)
        c = QChar::toUpper(c);
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(caratteri.constData()), caratteri.size());
}

void Upper(sqlite3_context *contesto, int, sqlite3_value **argomenti)
{
    if (sqlite3_value_type(argomenti[0]) == SQLITE_NULL) {
        sqlite3_result_null(contesto);
        return;
    }
    const auto *testo = reinterpret_cast<const char *>(sqlite3_value_text(argomenti[0]));
    const int byte = sqlite3_value_bytes(argomenti[0]);
    if (!testo) {
        sqlite3_result_error_nomem(contesto);
        return;
    }
    // Flags and codes are plain ASCII, and every row of a selection may ask: folded byte by byte,
    // as the mapping below folds those letters, without the round trip through UTF-16.
    if (std::all_of(testo, testo + byte, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        auto *risultato = static_cast<char *>(sqlite3_malloc(byte + 1));
        if (!risultato) {
            sqlite3_result_error_nomem(contesto);
            return;
        }
        std::transform(testo, testo + byte, risultato,
                       [](char c) { return c >= 'a' && c <= 'z' ? char(c - ('a' - 'A')) : c; });
        sqlite3_result_text(contesto, risultato, byte, sqlite3_free);
        return;
    }
    const QByteArray risultato = Maiuscolo(QString::fromUtf8(testo, byte)).toUtf8();
    sqlite3_result_text(contesto, risultato.constData(), int(risultato.size()), SQLITE_TRANSIENT);
}

QString Testo(sqlite3_value *valore)
{
    const auto *testo = reinterpret_cast<const char *>(sqlite3_value_text(valore));
    return QString::fromUtf8(testo, sqlite3_value_bytes(valore));
}

// DbDialetto::DataONull: the day of a text DataDaTesto reads as a date; Null for anything else,
// numbers included (a date is text on this database). Run for every row a range or a check reads:
// the rule works on the bytes and the day is the text's own first ten.
void DataONull(sqlite3_context *contesto, int, sqlite3_value **argomenti)
{
    if (sqlite3_value_type(argomenti[0]) == SQLITE_TEXT) {
        const auto *testo = reinterpret_cast<const char *>(sqlite3_value_text(argomenti[0]));
        if (DbDialetto::GiornoDaTesto(testo, sqlite3_value_bytes(argomenti[0]))) {
            sqlite3_result_text(contesto, testo, 10, SQLITE_TRANSIENT);
            return;
        }
    }
    sqlite3_result_null(contesto);
}

// DbDialetto::NumeroONull: a stored number as it is, the number a text holds by
// DbDialetto::NumeroDaTesto; Null for any other text, a blob and an infinite value.
void NumeroONull(sqlite3_context *contesto, int, sqlite3_value **argomenti)
{
    switch (sqlite3_value_type(argomenti[0])) {
    case SQLITE_INTEGER:
        sqlite3_result_int64(contesto, sqlite3_value_int64(argomenti[0]));
        return;
    case SQLITE_FLOAT:
        if (const double d = sqlite3_value_double(argomenti[0]); std::isfinite(d)) {
            sqlite3_result_double(contesto, d);
            return;
        }
        break;
    case SQLITE_TEXT:
        if (const std::optional<double> n = DbDialetto::NumeroDaTesto(Testo(argomenti[0]))) {
            sqlite3_result_double(contesto, *n);
            return;
        }
        break;
    default:
        break;
    }
    sqlite3_result_null(contesto);
}

} // namespace

namespace FunzioniSqlite
{

bool Registra(const QSqlDatabase &db, QString *errore)
{
    const QVariant maniglia = db.driver() ? db.driver()->handle() : QVariant();
    if (!maniglia.isValid() || qstrcmp(maniglia.typeName(), "sqlite3*") != 0) {
        if (errore)
            *errore = QStringLiteral("Il driver del database non è SQLite");
        return false;
    }
    auto *sqlite = *static_cast<sqlite3 *const *>(maniglia.data());
    using Funzione = void (*)(sqlite3_context *, int, sqlite3_value **);
    const std::pair<const char *, Funzione> funzioni[] = {
        {"upper", Upper}, {"data_o_null", DataONull}, {"numero_o_null", NumeroONull}};
    for (const auto &[nome, funzione] : funzioni) {
        const int esito =
            sqlite3_create_function_v2(sqlite, nome, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                       nullptr, funzione, nullptr, nullptr, nullptr);
        if (esito != SQLITE_OK) {
            if (errore)
                *errore = QString::fromUtf8(sqlite3_errstr(esito));
            return false;
        }
    }
    return true;
}

} // namespace FunzioniSqlite
