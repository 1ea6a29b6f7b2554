/*
 * Turns a database name into an open connection on the DbConnessioni it is given, and builds the
 * texts for openings that fail. The password or server login is written as a property of that
 * object before the connection is tried, so it stays there for later calls. The outcome travels in
 * the returned string: a key, an "Err: " text or nothing. Server logins come from the menu
 * parameters, so that path needs the menu client.
 */
#include "AziendaUtilApertura.h"

#include "AziendaUtilParametri.h"
#include "DbConnessioni.h"
#include "Messaggi.h"
#include "UtilComuni.h"
#include "utilprgDb.h"

namespace AziendaUtil
{
namespace
{

QString Testo(const Variant &v)
{
    return v.isEmpty() || v.isNull() ? QString() : v.toString();
}

// The tables the start reads at once and every print works on: their absence, or a table that
// cannot be read, means another file or database than the company's.
bool ArchivioDitta(DbConnessioni &db, const QString &chiave)
{
    // The first missing table settles the answer, before the query is tried.
    for (const char *tabella : {"Monete", "MovPnTes", "LibriIva"})
        if (!db.EsisteTabella(chiave, QLatin1String(tabella)))
            return false;
    // A table can be present and still not be readable, so one query is run on it.
    return db.Esegui(chiave, QStringLiteral("SELECT COUNT(*) FROM Monete")).ok();
}

QString NonArchivioDitta(const QString &nomeDb)
{
    const QString cosa =
        utilprg::DbFileJet(nomeDb) ? QStringLiteral("Il file ") : QStringLiteral("Il database ");
    return cosa + utilprg::SenzaCredenziali(nomeDb) + QStringLiteral(" non è un archivio della ditta");
}

// The server login from the menu; reading "ChiediPwdSql" makes the menu ask the user for it.
void ImpostaLogin(DbConnessioni &db, bool chiedi)
{
    // The value read is dropped: the read is made for its effect on the menu, and has to come
    // before SqlLogin and SqlPwd are read.
    if (chiedi)
        LeggiParMenu(QStringLiteral("ChiediPwdSql"));
    db.ScriviProp(QStringLiteral("DbSqlPubUID"), Variant(Testo(LeggiParMenu(QStringLiteral("SqlLogin")))));
    db.ScriviProp(QStringLiteral("DbSqlPubPWD"), Variant(Testo(LeggiParMenu(QStringLiteral("SqlPwd")))));
}

} // namespace

QString ApriDatabase(DbConnessioni &db, const QString &nomeDb, const QString &pwd, const QString &connect,
                     bool archivioDitta)
{
    // A name that starts with "ODBC;" is not counted as a server here: it takes the DbAccPWD
    // branch and gets no login retry.
    const bool server =
        utilprg::DbOdbc(nomeDb) && !nomeDb.trimmed().startsWith(QLatin1String("ODBC;"), Qt::CaseInsensitive);
    if (server) {
        // A server password already set on db is kept. Without one the login comes from the menu,
        // and the user is asked when SqlLogin is empty.
        const QString dato = Testo(db.LeggiProp(QStringLiteral("DbSqlPubPWD")).value_or(Variant()));
        if (dato.isEmpty())
            ImpostaLogin(db, Testo(LeggiParMenu(QStringLiteral("SqlLogin"))).isEmpty());
    } else {
        db.ScriviProp(QStringLiteral("DbAccPWD"), Variant(pwd));
    }

    const auto nome = utilprg::FileDatabase(nomeDb);
    if (!nome) {
        const int n = DbConnessioni::ErrFileNonTrovato;
        Messaggi::MsgErrfrm(
            n, QStringLiteral("Il percorso del database esce dalle cartelle consentite: %1").arg(nomeDb));
        return QStringLiteral("Err: ") + QString::number(n);
    }
    // The loop goes round again in one case, a refused server login that the user wants to retry;
    // the other paths return.
    for (;;) {
        const QString chiave = db.ApriConnessione(*nome, connect.trimmed());
        if (!chiave.isEmpty() && archivioDitta && !ArchivioDitta(db, chiave)) {
            // The connection did open, so it is closed before the refusal is reported; the caller
            // gets no key to close it with.
            db.ChiudiConnessione(chiave);
            const int n = DbConnessioni::ErrDatabaseNonValido;
            Messaggi::MsgErrfrm(n, NonArchivioDitta(nomeDb));
            return QStringLiteral("Err: ") + QString::number(n);
        }
        if (!chiave.isEmpty())
            return chiave;
        const int numero = UtilComuni::NumeroErrore(db.UltimoNumeroErrore());
        if (numero == UtilComuni::ErrAccessoNegato && server) {
            const int scelta = Messaggi::Mostra(QStringLiteral("Utente o password non validi per SQL"),
                                                {QStringLiteral("&Riprovare"), QStringLiteral("&Annulla")});
            // Buttons count from 1, so anything but "&Riprovare" gives up, with an empty string
            // and no "Err: ".
            if (scelta != 1)
                return QString();
            // The login in use was just refused, so the user is asked for a new one instead of
            // reading the same again.
            ImpostaLogin(db, true);
            continue;
        }
        if (numero == UtilComuni::ErrPasswordNonValida) {
            Messaggi::Mostra(QStringLiteral("Password non valida per questo database"),
                             {QStringLiteral("&Ok")});
        } else if (archivioDitta && numero == DbConnessioni::ErrDatabaseNonValido) {
            Messaggi::MsgErrfrm(numero, NonArchivioDitta(nomeDb));
        } else {
            // The component's texts never carry a password; the name is masked all the same.
            Messaggi::MsgErrfrm(numero, utilprg::SenzaCredenziali(db.UltimoErrore()));
        }
        return QStringLiteral("Err: ") + QString::number(numero);
    }
}

QString TestoErroreApertura(int numero, const QString &descrizione)
{
    // A number that is not negative keeps a blank before it; an error without a number shows none.
    QString n;
    // So 3078 gives "Errore  3078 nell'apertura", -5 gives "Errore -5 nell'apertura" and 0 gives
    // "Errore nell'apertura".
    if (numero != 0)
        n = u' ' + (numero < 0 ? QString::number(numero) : u' ' + QString::number(numero));
    return QStringLiteral("Errore") + n + QStringLiteral(" nell'apertura del database.") + u'\n' +
           QStringLiteral("Correggere e riprovare. (") + utilprg::SenzaCredenziali(descrizione) +
           QStringLiteral(") ");
}

} // namespace AziendaUtil
