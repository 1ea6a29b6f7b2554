/*
 * Finds the main ini file, takes from it the common one, reads the company database's name and
 * connect text, and opens the database. The steps hand their results on through globals
 * (gsFileIni, gsFileIniCom, gsNomeDBAzie, gsConnectDBAzie), so their order matters. ApriDbAzienda
 * drives them and may repeat the choice of the common file when the user rejects the settings
 * shown. Where a step cannot go on, Rinuncia shows the message, releases the program's objects and
 * gives the -1 to return.
 */
#include "utilprgDb.h"

#include "AziendaUtilApertura.h"
#include "AziendaUtilParametri.h"
#include "DbConnessioni.h"
#include "ErroreMenu.h"
#include "ErroreProgramma.h"
#include "FileIni.h"
#include "FunVarieIni.h"
#include "Globali.h"
#include "IndiciDitta.h"
#include "Messaggi.h"
#include "PercorsiWindows.h"
#include "UtilComuni.h"
#include "mainStLumbraRilascio.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

namespace utilprg
{
namespace
{

const QString CRLF = QStringLiteral("\r\n");
const QString LF = QStringLiteral("\n");

// A complete connect text may contain dots, as in "ODBC;DSN=a.b", so it has to be told from a file
// name by its beginning.
bool ConnectCompleto(const QString &nome)
{
    return nome.trimmed().startsWith(QLatin1String("ODBC;"), Qt::CaseInsensitive);
}

// A number as the number-to-text form writes it: a leading blank when it is not negative.
QString ConSegno(qint64 n)
{
    return n < 0 ? QString::number(n) : u' ' + QString::number(n);
}

// The message comes before the release. An empty text gives up silently, as when the user has just
// cancelled.
int Rinuncia(const QString &testo)
{
    if (!testo.isEmpty())
        Messaggi::Mostra(testo, {QStringLiteral("OK")}, Messaggi::Icona::Critica);
    mainStLumbra::AbbandonaAvvio(true);
    return -1;
}

std::optional<QString> EsistenteTradotto(const QString &percorso)
{
    // Traduci answers an empty path, not nullopt, for a blank setting, so blanks are stopped
    // before the file test.
    if (percorso.trimmed().isEmpty())
        return std::nullopt;
    const auto p = PercorsiWindows::Traduci(percorso);
    if (p && UtilComuni::EsisteFile(*p))
        return p;
    return std::nullopt;
}

std::optional<QString> TrovaIniPrincipale(const ArgApriDbAzienda &arg)
{
    if (auto p = EsistenteTradotto(UtilComuni::ValoreSwitch(gsRigaComando, QStringLiteral("I")).trimmed()))
        return p;
    if (const auto setup = PercorsiWindows::Traduci(arg.fileSetup)) {
        const QString principale =
            FileIni(*setup).valore(QStringLiteral("Setup"), QStringLiteral("IniPrincipale"));
        if (auto p = EsistenteTradotto(principale))
            return p;
    }
    for (const QString &cartella : {arg.cartella1, arg.cartella2}) {
        // An empty folder would leave the bare file name, which would be looked for in the current
        // directory ahead of its turn below.
        if (cartella.isEmpty())
            continue;
        // No separator is added here, so the caller's folder must end with its own.
        if (auto p = EsistenteTradotto(cartella + arg.fileIni))
            return p;
    }
    const QString programma = QCoreApplication::applicationDirPath();
    for (const QString &candidato :
         {UtilComuni::Cartella() + u'/' + arg.fileIni, programma + QStringLiteral("/main/") + arg.fileIni,
          QDir::currentPath() + u'/' + arg.fileIni, programma + u'/' + arg.fileIni}) {
        if (auto p = EsistenteTradotto(candidato))
            return p;
    }
    return std::nullopt;
}

// The common ini file: chosen by number when the main file lists several, else its default.
std::optional<QString> ScegliIniComune()
{
    const FileIni principale(gsFileIni);
    const QString generali = QStringLiteral("Parametri Generali");
    const QString lista = QStringLiteral("Lista File Ini");
    const int numIni = principale.leggiIntero(generali, QStringLiteral("NumIni"), 0);
    QString scelto;
    if (numIni >= 1) {
        // The user is asked only when the main file lists at least one. ConSegno puts a blank
        // before each number, so with two files the range reads "(da 0 a  2)" and the lines begin
        // " 1 -> ".
        QString prompt = QStringLiteral("Numero di ini scelto") + CRLF + QStringLiteral("(da 0 a ") +
                         ConSegno(numIni) + u')';
        for (int i = 1; i <= numIni; ++i)
            prompt += CRLF + ConSegno(i) + QStringLiteral(" -> ") +
                      principale.valore(lista, QStringLiteral("OrdIniDBase") + QString::number(i));
        const auto risposta =
            Messaggi::Chiedi(prompt, QStringLiteral("Scelta dell'INI"), QStringLiteral("0"));
        // Cancel is treated as an empty answer. A number above the list is not refused: if its key
        // holds nothing, the default below is used.
        const int numero = UtilComuni::AInteger(Variant(risposta.value_or(QString())));
        if (numero >= 1)
            scelto = principale.valore(lista, QStringLiteral("OrdIniDBase") + QString::number(numero));
    }
    // The default key has the same name without a number; it serves when no list exists, when 0 is
    // chosen and when the chosen entry is blank.
    if (scelto.trimmed().isEmpty())
        scelto = principale.valore(generali, QStringLiteral("OrdIniDBase"));
    if (scelto.trimmed().isEmpty())
        return std::nullopt;
    return PercorsiWindows::Traduci(scelto);
}

QString TestoIniNonTrovato()
{
    return QStringLiteral("File di inizializzazioni: ") + LF + gsFileIni + LF +
           QStringLiteral(" non trovato ") + QStringLiteral(" o con informazioni non corrette.") + LF +
           QStringLiteral("Correggere e rieseguire il programma.");
}

// The company database's name and connect text from the connection section.
bool LeggiChiaviConnessione(const QString &sezione, bool componiPath)
{
    QString nome;
    // A result below 1 means that no name was read, and the caller then gives up.
    if (FunVarie::LeggiIni(sezione, QStringLiteral("NomeDB"), QString(), nome).toInt() < 1)
        return false;
    if (componiPath) {
        QString drive, cartella;
        FunVarie::LeggiIni(sezione, QStringLiteral("DriveDB"), QString(), drive);
        // DirDB belongs to the standard section; with another section the folder stays empty and
        // the name is composed from DriveDB alone.
        if (sezione.compare(QLatin1String("Connessioni"), Qt::CaseInsensitive) == 0)
            FunVarie::LeggiIni(QStringLiteral("Base"), QStringLiteral("DirDB"), QString(), cartella);
        // ODBC names without a dot and complete connect texts are not paths and stay as written.
        if (DbFileJet(nome)) {
            const auto composto = PercorsiWindows::Componi(nome, drive, cartella);
            if (!composto)
                return false;
            nome = *composto;
        }
    }
    // The global is written after the checks, so a refused path leaves the previous name in place.
    gsNomeDBAzie = nome;
    FunVarie::LeggiIni(sezione, QStringLiteral("Connect"), QString(), gsConnectDBAzie);
    return true;
}

} // namespace

bool DbOdbc(const QString &nomeDb)
{
    return DbConnessioni::NomeOdbc(nomeDb);
}

bool DbFileJet(const QString &nomeDb)
{
    // A "*.dsn" name has a dot and is no connect text, so it answers true here too and its path is
    // translated like a database file's.
    return nomeDb.contains(u'.') && !ConnectCompleto(nomeDb);
}

QString SenzaCredenziali(const QString &testo)
{
    // The braced form is tried first because its value may contain ";" and a doubled "}}".
    // "UID=a;PWD={x;y}};z};DB=b" becomes "UID=a;PWD=****;DB=b"; the plain form would stop at the
    // first ";" and leave the rest readable.
    static const QRegularExpression pwd(
        QStringLiteral("\\b(PWD|PASSWORD)\\s*=\\s*(\\{(?:[^}]|\\}\\})*\\}|[^;]*)"),
        QRegularExpression::CaseInsensitiveOption);
    QString r = testo;
    r.replace(pwd, QStringLiteral("\\1=****"));
    return r;
}

std::optional<QString> FileDatabase(const QString &nomeDb)
{
    if (!DbFileJet(nomeDb))
        return nomeDb;
    return PercorsiWindows::Traduci(nomeDb);
}

// The few statements assembled as text write their literals in the company database's form
// (dates, backslashes on PostgreSQL).
static void ImpostaDialettoLiterali(DbConnessioni &db, const QString &conn)
{
    // A connection whose engine is not known, as after a failed opening, gets the SQLite form.
    switch (db.MotoreDi(conn).value_or(DbDialetto::Motore::SQLite)) {
    case DbDialetto::Motore::SQLite:
        UtilComuni::ImpostaDialettoSql(UtilComuni::Dialetto::SQLite);
        break;
    case DbDialetto::Motore::PostgreSQL:
        UtilComuni::ImpostaDialettoSql(UtilComuni::Dialetto::PostgreSQL);
        break;
    case DbDialetto::Motore::SqlServer:
    case DbDialetto::Motore::AltroOdbc:
        UtilComuni::ImpostaDialettoSql(UtilComuni::Dialetto::Odbc);
        break;
    }
}

int ApriDbAzienda(DbConnessioni &db, QString &conn, const ArgApriDbAzienda &arg)
{
    gsPwdDbAzie = AziendaUtil::LeggiParMenu(QStringLiteral("PwdDbAzie")).toString();
    // A main file already set by the caller is kept without a search.
    if (gsFileIni.isEmpty()) {
        const auto trovato = TrovaIniPrincipale(arg);
        if (!trovato)
            return Rinuncia(QStringLiteral("File ini non trovato") + CRLF +
                            QStringLiteral("Sistemare e rieseguire"));
        gsFileIni = *trovato;
    }

    bool apertoAccMenu = false;
    // Just the "No" answer goes round again, back to the choice of the common file; the other
    // paths return or reach the break. The main file is not searched for again.
    for (;;) {
        const auto comune = ScegliIniComune();
        if (!comune)
            return Rinuncia(QStringLiteral("File di inizializzazione non trovato") + LF +
                            QStringLiteral("o con informazioni non corrette.") + LF +
                            QStringLiteral("Correggere e rieseguire il programma."));
        gsFileIniCom = *comune;
        const QString visParam = FileIni(gsFileIni)
                                     .valore(QStringLiteral("Parametri Generali"), QStringLiteral("VisParam"))
                                     .toUpper();
        const QString sezione = arg.sezione.value_or(QStringLiteral("Connessioni"));
        if (!arg.noChiaviIni && !LeggiChiaviConnessione(sezione, arg.componiPath))
            return Rinuncia(TestoIniNonTrovato());
        // The settings are shown for confirmation when VisParam asks for it, in upper or lower
        // case. Both texts pass through SenzaCredenziali, since either may carry a password.
        if (visParam == QLatin1String("TUTTO") || visParam == QLatin1String("DB1")) {
            const QString domanda =
                QStringLiteral("Parametri letti:") + CRLF + QStringLiteral("File dei parametri: ") +
                gsFileIniCom + CRLF + QStringLiteral("Database: ") + SenzaCredenziali(gsNomeDBAzie) + CRLF +
                QStringLiteral("Tipo Connessione: ") + SenzaCredenziali(gsConnectDBAzie) + CRLF;
            const int scelta = Messaggi::Mostra(
                domanda, {QStringLiteral("&Sì"), QStringLiteral("&No"), QStringLiteral("&Annulla")},
                Messaggi::Icona::Domanda);
            if (scelta == 2)
                continue;
            // Button 3 is Annulla, and 0 means that nobody answered: without windows a VisParam
            // that asks for confirmation therefore ends the start here.
            if (scelta != 1)
                return Rinuncia(QString());
        }
        if (arg.apri) {
            try {
                Messaggi::MostraConnessione(QStringLiteral("Connessione primaria al database"));
                conn = AziendaUtil::ApriDatabase(db, gsNomeDBAzie, gsPwdDbAzie, gsConnectDBAzie, true);
                ImpostaDialettoLiterali(db, conn);
                // A failed opening can come back as a connection that is not open instead of an
                // exception. The indexes are then skipped and the function still answers 0,
                // leaving the caller to test conn.
                if (db.Aperta(conn))
                    IndiciDitta::Aggiungi(db, conn, arg.soloLettura);
                if (arg.scarica)
                    Messaggi::NascondiConnessione();
                gsAccMenuPwd = AziendaUtil::LeggiParMenu(QStringLiteral("AccMenuPwd")).toString();
                apertoAccMenu = true;
            } catch (const ErroreProgramma &e) {
                return Rinuncia(AziendaUtil::TestoErroreApertura(e.numero(), e.descrizione()));
            } catch (const ErroreMenu &e) {
                return Rinuncia(
                    AziendaUtil::TestoErroreApertura(UtilComuni::ErrChiamataNonValida, e.descrizione()));
            }
        }
        break;
    }
    // Reads the value when the opening was skipped; the flag avoids a second reading after an
    // opening.
    if (!apertoAccMenu)
        gsAccMenuPwd = AziendaUtil::LeggiParMenu(QStringLiteral("AccMenuPwd")).toString();
    return 0;
}

} // namespace utilprg
