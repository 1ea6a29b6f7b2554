// A trial settlement of December with cash-basis VAT, end to end as the settlement window runs
// it (twins, VAT update simulation, cash-basis invoices and days, totals, print to a file and the
// stored trial row), on demo companies of the given sizes, on SQLite and, with --odbc-env, on
// PostgreSQL through ODBC (SF_ODBC_CONNECT). Two cases each: nothing VAT-updated (the year is
// simulated from January) and the company VAT-updated for real through November; with
// --senza-indici each also on a company file made before the indexes MovPnTes_StatoIvaVuoto and
// MovPnTes_AnnoIva (the same data, the two dropped). Built with the project, run by hand:
//   bench_chiusura_cassa [--registrazioni 20000,200000] [--cartella DIR] [--odbc-env] [--solo-novembre]
//                        [--senza-indici] [--profilo-sql]
// --cartella keeps the generated companies there for the next runs (SQLite files, and the names
// of the PostgreSQL databases made on the server, kept too). Each trial runs in a process of its
// own on a fresh copy, so that its peak memory is its own; it prints each step's time, the cost
// of a simulated day, the CPU time, the peak memory and the stored trial row. The company is
// opened as the program opens it: the indexes a file made before them lacks are added first, and
// their time is given apart.
#include "AggiornamentoIvaDemo.h"
#include "ApplicazioneTest.h"
#include "FinestraChiuIvaProva.h"
#include "GeneraDemo.h"
#include "Globali.h"
#include "IndiciDitta.h"
#include "OpzioniDemo.h"
#include "frmChiuIvaAltDat.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUuid>
#include <map>
#include <sqlite3.h>
#include <sys/resource.h>

using namespace FinestraChiuIvaProva;

namespace
{

QTextStream &Out()
{
    static QTextStream out(stdout);
    return out;
}

// The server's connect text with another database.
QString ConDatabase(const QString &connessione, const QString &database)
{
    static const QRegularExpression re(QStringLiteral("DATABASE=[^;]*"),
                                       QRegularExpression::CaseInsensitiveOption);
    QString r = connessione;
    if (r.contains(re))
        r.replace(re, QStringLiteral("DATABASE=") + database);
    else
        r += QStringLiteral(";DATABASE=") + database;
    return r;
}

bool EseguiServer(const QString &connessione, const QString &sql, QString *errore)
{
    const QString nome = QStringLiteral("bench-admin-") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), nome);
        admin.setDatabaseName(connessione);
        if (admin.open()) {
            QSqlQuery q(admin);
            ok = q.exec(sql);
            if (!ok)
                *errore = q.lastError().text();
            admin.close();
        } else {
            *errore = admin.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(nome);
    return ok;
}

// The company file of a size kept in the folder: updated through November or not, made before the
// newer indexes or not.
QString FileAzienda(const QString &cartella, int registrazioni, bool aggiornata, bool vecchio)
{
    return QStringLiteral("%1/demo-%2%3%4.sqlite")
        .arg(cartella)
        .arg(registrazioni)
        .arg(aggiornata ? QStringLiteral("-novembre") : QString(),
             vecchio ? QStringLiteral("-senza-indici") : QString());
}

// The indexes a company file made before them lacks.
const char *const kIndiciNuovi[] = {"MovPnTes_StatoIvaVuoto", "MovPnTes_AnnoIva"};

// A company file of the same data made before the indexes: a copy without them, compacted as a
// file that never had them.
bool CopiaSenzaIndici(const QString &origine, const QString &copia, QString *errore)
{
    const QString parziale = copia + QStringLiteral(".parziale");
    QFile::remove(parziale);
    if (!QFile::copy(origine, parziale)) {
        *errore = QStringLiteral("cannot copy ") + origine;
        return false;
    }
    const QString nome = QStringLiteral("bench-senza-indici");
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(parziale);
        QSqlQuery q(db);
        ok = db.open();
        for (const char *indice : kIndiciNuovi)
            ok = ok && q.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(QLatin1String(indice)));
        ok = ok && q.exec(QStringLiteral("VACUUM"));
        if (!ok)
            *errore = q.lastError().text() + db.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return ok && QFile::rename(parziale, copia);
}

// The companies of a size: nothing updated, and updated through November, each also without the
// newer indexes when asked. SQLite files in the folder; PostgreSQL databases on the server, made
// once (their names are kept in the folder).
bool PreparaAziende(const QString &cartella, int registrazioni, bool odbc, bool senzaIndici, QString *errore)
{
    OpzioniDemo opz;
    opz.registrazioni = registrazioni;
    const QString base = FileAzienda(cartella, registrazioni, false, false);
    const QString novembre = FileAzienda(cartella, registrazioni, true, false);
    QElapsedTimer t;
    if (!QFile::exists(base)) {
        t.start();
        if (!GeneraDemo::CreaFileSqlite(base, opz, errore))
            return false;
        Out() << "  demo of " << registrazioni << " registrations made in " << t.elapsed() / 1000.0 << " s\n";
    }
    if (!QFile::exists(novembre)) {
        t.start();
        const QString parziale = novembre + QStringLiteral(".parziale");
        // A journal left by an interrupted update would be played on the new copy.
        QFile::remove(parziale);
        QFile::remove(parziale + QStringLiteral("-journal"));
        if (!QFile::copy(base, parziale))
            return false;
        *errore = AggiornamentoIvaDemo::Aggiorna(parziale, opz, QDate(opz.anno, 11, 30));
        if (!errore->isEmpty() || !QFile::rename(parziale, novembre))
            return false;
        Out() << "  real VAT update through November in " << t.elapsed() / 1000.0 << " s\n";
    }
    for (const bool aggiornata : {false, true}) {
        const QString vecchio = FileAzienda(cartella, registrazioni, aggiornata, true);
        if (senzaIndici && !QFile::exists(vecchio) &&
            !CopiaSenzaIndici(aggiornata ? novembre : base, vecchio, errore))
            return false;
    }
    if (!odbc)
        return true;
    const QString server = qEnvironmentVariable("SF_ODBC_CONNECT");
    for (const bool aggiornata : {false, true}) {
        const QString nome =
            QStringLiteral("bench_chiusura_%1%2").arg(registrazioni).arg(aggiornata ? "_nov" : "");
        const QString segno = QStringLiteral("%1/%2.pronto").arg(cartella, nome);
        if (QFile::exists(segno))
            continue;
        t.start();
        EseguiServer(server, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nome), errore);
        if (!EseguiServer(server, QStringLiteral("CREATE DATABASE %1").arg(nome), errore))
            return false;
        const QString propria = ConDatabase(server, nome);
        if (!GeneraDemo::CaricaOdbc(propria, opz, errore))
            return false;
        if (aggiornata) {
            *errore = AggiornamentoIvaDemo::Aggiorna(QStringLiteral("ODBC;") + propria, opz,
                                                     QDate(opz.anno, 11, 30));
            if (!errore->isEmpty())
                return false;
        }
        QFile f(segno);
        f.open(QIODevice::WriteOnly);
        Out() << "  PostgreSQL database " << nome << " made in " << t.elapsed() / 1000.0 << " s\n";
    }
    if (!senzaIndici)
        return true;
    // The same data without the two indexes: a copy of each database, made once.
    for (const bool aggiornata : {false, true}) {
        const QString origine =
            QStringLiteral("bench_chiusura_%1%2").arg(registrazioni).arg(aggiornata ? "_nov" : "");
        const QString nome = origine + QStringLiteral("_senza");
        const QString segno = QStringLiteral("%1/%2.pronto").arg(cartella, nome);
        if (QFile::exists(segno))
            continue;
        EseguiServer(server, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nome), errore);
        if (!EseguiServer(server, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(nome, origine),
                          errore))
            return false;
        QFile f(segno);
        f.open(QIODevice::WriteOnly);
    }
    return true;
}

// A PostgreSQL company of the same data before the indexes: dropped before each run, since a
// run may add them.
bool TogliIndiciServer(const QString &database, QString *errore)
{
    for (const char *indice : kIndiciNuovi)
        if (!EseguiServer(database, QStringLiteral("DROP INDEX IF EXISTS %1").arg(QLatin1String(indice)),
                          errore))
            return false;
    return true;
}

// The stored trial row of the period, column by column.
QString RigaProva(AziendaChiuIva &az)
{
    QSqlQuery q(az.db.DatabaseDao(az.conn));
    if (!q.exec(QStringLiteral("SELECT * FROM IvaDichPeriod WHERE Anno = 2024 AND DitAttivita = '01'"
                               " AND Periodo = 12 AND DaTrasmettere = 'N'")))
        return q.lastError().text();
    QStringList righe;
    while (q.next()) {
        QStringList campi;
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i) {
            QVariant v = r.value(i);
            // Amounts come back as doubles: to four decimals, as they are stored.
            if (v.typeId() == QMetaType::Double)
                v = QString::number(v.toDouble(), 'f', 4);
            campi << r.fieldName(i).toLower() + u'=' + (v.isNull() ? QStringLiteral("NULL") : v.toString());
        }
        righe << campi.join(u' ');
    }
    return righe.isEmpty() ? QStringLiteral("(nessuna riga)") : righe.join(u'\n');
}

// With --profilo-sql, the time of each SQLite statement, summed by its text, for each step.
struct ProfiloSql {
    struct Voce {
        qint64 volte = 0, ns = 0;
    };
    std::map<QByteArray, Voce> passi[4];
    int passo = 0;

    static int Traccia(unsigned tipo, void *ctx, void *p, void *x)
    {
        if (tipo == SQLITE_TRACE_PROFILE) {
            auto *profilo = static_cast<ProfiloSql *>(ctx);
            Voce &v = profilo->passi[profilo->passo][QByteArray(sqlite3_sql(static_cast<sqlite3_stmt *>(p)))];
            ++v.volte;
            v.ns += *static_cast<qint64 *>(x);
        }
        return 0;
    }
    void Stampa() const
    {
        const char *nomi[] = {"opening the window", "up to the days", "the days", "after the days"};
        for (int i = 0; i < 4; ++i) {
            std::vector<std::pair<qint64, const std::pair<const QByteArray, Voce> *>> ordine;
            qint64 totale = 0;
            for (const auto &v : passi[i]) {
                ordine.push_back({v.second.ns, &v});
                totale += v.second.ns;
            }
            std::sort(ordine.begin(), ordine.end(), [](auto &a, auto &b) { return a.first > b.first; });
            Out() << "    SQL " << nomi[i] << ": " << QString::number(totale / 1e9, 'f', 2) << " s\n";
            for (size_t j = 0; j < ordine.size() && j < 25; ++j)
                Out() << "      " << QString::number(ordine[j].first / 1e6, 'f', 1) << " ms "
                      << ordine[j].second->second.volte << "x "
                      << QString::fromUtf8(ordine[j].second->first.left(400)).simplified() << "\n";
        }
    }
};

// One trial, in this process: the window opened on the company, December chosen, "&Stampa"
// pressed, the other data confirmed.
int Corsa(const QString &motore, const QString &database, int registrazioni, bool profila)
{
    ApplicazioneTest();
    QElapsedTimer totale;
    totale.start();
    AziendaChiuIva az(motore == u"sqlite" ? AziendaChiuIva::Motore::SQLite
                                          : AziendaChiuIva::Motore::PostgreSQL,
                      database, registrazioni);
    // The program's opening adds the indexes a file made before them lacks: once, the first time
    // that file is opened. Timed on its own, and left out of the opening of the window below.
    QElapsedTimer tempoIndici;
    tempoIndici.start();
    rusage primaIndici{}, dopoIndici{};
    getrusage(RUSAGE_SELF, &primaIndici);
    const QStringList indici = IndiciDitta::Aggiungi(az.db, az.conn, false);
    getrusage(RUSAGE_SELF, &dopoIndici);
    const qint64 msIndici = tempoIndici.elapsed();
    gtDataLav = QDate(2024, 12, 31);
    ProfiloSql profilo;
    if (profila && motore == u"sqlite") {
        const QVariant h = az.db.DatabaseDao(az.conn).driver()->handle();
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
            sqlite3_trace_v2(*static_cast<sqlite3 *const *>(h.data()), SQLITE_TRACE_PROFILE,
                             &ProfiloSql::Traccia, &profilo);
    }
    PilotaModali pilota;
    QPointer<frmChiuIva> f = ApriFinestra(az, pilota);
    Digita(f, f->Txt(30), QStringLiteral("12"));
    const QString da = f->Txt(40)->text(), a = f->Txt(50)->text();
    const QDate inizio = UtilComuni::AData(Variant(da)), fine = UtilComuni::AData(Variant(a));

    // The days: the field of the day in progress, and the frame hidden after the last one.
    QElapsedTimer t;
    qint64 primoGiorno = -1, fineGiorni = -1;
    int giorni = 0;
    auto *giorno = f->findChild<QLineEdit *>(QStringLiteral("txtInElab"));
    QObject::connect(giorno, &QLineEdit::textChanged, [&] {
        if (primoGiorno < 0) {
            primoGiorno = t.nsecsElapsed();
            profilo.passo = 2;
        }
        ++giorni;
    });
    struct Nascosto : QObject {
        std::function<void()> allora;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Hide && allora)
                allora();
            return false;
        }
    } nascosto;
    nascosto.allora = [&] {
        if (primoGiorno >= 0 && fineGiorni < 0) {
            fineGiorni = t.nsecsElapsed();
            profilo.passo = 3;
        }
    };
    f->findChild<QWidget *>(QStringLiteral("picElab"))->installEventFilter(&nascosto);

    pilota.Premi(QStringLiteral("Ok"));
    profilo.passo = 1;
    t.start();
    Premi(f, QStringLiteral("ComStampa"));
    QElapsedTimer attesa;
    attesa.start();
    while ((pilota.InAttesa() > 0 || f->InElaborazione()) && attesa.elapsed() < 3600000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const qint64 altriDati = t.nsecsElapsed();
    QPointer<frmChiuIvaAltDat> ad = f->ogChiuIvaAltDat;
    if (ad.isNull()) {
        Out() << "    the run stopped: " << pilota.Testi().join(QStringLiteral(" | ")) << "\n";
        return 1;
    }
    // The generated company uses its export ceiling beyond what is left: the run ends saying so.
    pilota.Premi(QStringLiteral("Ok"));
    Premi(ad, QStringLiteral("ComConfermi"));
    while (!(ad.isNull() && f->oiInDett == -1) && attesa.elapsed() < 3600000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const qint64 fineCorsa = t.nsecsElapsed();

    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    auto secondi = [](const timeval &t) { return t.tv_sec + t.tv_usec / 1e6; };
    auto cpu = [&](const timeval &t) { return QString::number(secondi(t), 'f', 2); };
    // What the days work on: the registrations of the range with rows of the scheme and no VAT
    // register (collections and payments), and the variation notes of the scheme (the invoices
    // go in the first run).
    const int operazioni =
        az.Valore(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes INNER JOIN Causali"
                                 " ON MovPnTes.Causale = Causali.Causale WHERE MovPnTes.DataReg >= ?"
                                 " AND MovPnTes.DataReg <= ? AND ((COALESCE(Causali.TipoReg, '') = ''"
                                 " AND EXISTS (SELECT MovPnDett.Anno FROM MovPnDett WHERE MovPnDett.Anno ="
                                 " MovPnTes.Anno AND MovPnDett.NumReg = MovPnTes.NumReg"
                                 " AND MovPnDett.IvaPerCassa = 'S')) OR (MovPnTes.IvaPerCassa = 'S'"
                                 " AND Causali.NotaVar = 'S'))"),
                  {Variant(inizio), Variant(fine)})
            .toString()
            .toInt();
    auto s = [](qint64 ns) { return QString::number(ns / 1e9, 'f', 2) + QStringLiteral(" s"); };
    const qint64 durataGiorni = fineGiorni - primoGiorno;
    Out() << "    simulated " << da << " - " << a << " (" << inizio.daysTo(fine) + 1 << " days, " << giorni
          << " day runs)\n"
          << "    twins, VAT update simulation, cash-basis invoices: " << s(primoGiorno) << "\n"
          << "    cash-basis days: " << s(durataGiorni) << ", "
          << QString::number(giorni ? durataGiorni / 1e6 / giorni : 0.0, 'f', 2) << " ms a day, "
          << QString::number(operazioni ? durataGiorni / 1e6 / operazioni : 0.0, 'f', 3)
          << " ms a collection, payment or note (" << operazioni << " in the days)\n"
          << "    totals up to the other data: " << s(altriDati - fineGiorni) << "\n"
          << "    print and storing: " << s(fineCorsa - altriDati) << "\n"
          << "    trial end to end: " << s(fineCorsa) << " (with opening the window "
          << QString::number((totale.elapsed() - msIndici) / 1000.0, 'f', 2) << " s)\n"
          << "    the opening's indexes: "
          << (indici.isEmpty()
                  ? QStringLiteral("none missing")
                  : indici.join(QStringLiteral("; ")) +
                        QStringLiteral(", in %1 s, %2 s CPU user")
                            .arg(msIndici / 1000.0, 0, 'f', 2)
                            .arg(secondi(dopoIndici.ru_utime) - secondi(primaIndici.ru_utime), 0, 'f', 2))
          << "\n"
          << "    CPU of the process: " << cpu(uso.ru_utime) << " s user ("
          << QString::number(
                 secondi(uso.ru_utime) - secondi(dopoIndici.ru_utime) + secondi(primaIndici.ru_utime), 'f', 2)
          << " s without the opening's indexes), " << cpu(uso.ru_stime) << " s system\n"
          << "    peak memory: " << uso.ru_maxrss / 1024 << " MiB\n"
          << "    stored trial row: " << RigaProva(az) << "\n";
    if (profila)
        profilo.Stampa();
    if (!pilota.Testi().isEmpty())
        Out() << "    windows answered: " << pilota.Testi().join(QStringLiteral(" | ")) << "\n";
    if (!pilota.Errori().isEmpty())
        Out() << "    unanswered: " << pilota.Errori().join(QStringLiteral(" | ")) << "\n";
    Out().flush();
    // The companies are reused: the trial row goes, so the next trial stores it anew.
    az.Esegui(QStringLiteral(
        "DELETE FROM IvaDichPeriod WHERE Anno = 2024 AND Periodo = 12 AND DaTrasmettere = 'N'"));
    delete f;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if ((argc == 5 || argc == 6) && QByteArray(argv[1]) == "--corsa") {
        QCoreApplication *app = &ApplicazioneTest();
        Q_UNUSED(app);
        return Corsa(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), atoi(argv[4]),
                     argc == 6);
    }
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption optReg(QStringLiteral("registrazioni"),
                                    QStringLiteral("Sizes of the demo companies."), QStringLiteral("n,n"),
                                    QStringLiteral("20000,200000"));
    const QCommandLineOption optCartella(
        QStringLiteral("cartella"), QStringLiteral("Folder kept for the companies."), QStringLiteral("dir"));
    const QCommandLineOption optOdbc(QStringLiteral("odbc-env"),
                                     QStringLiteral("Also on PostgreSQL through ODBC (SF_ODBC_CONNECT)."));
    const QCommandLineOption optSoloNov(QStringLiteral("solo-novembre"),
                                        QStringLiteral("Only the companies updated through November."));
    const QCommandLineOption optProfilo(QStringLiteral("profilo-sql"),
                                        QStringLiteral("The time of each SQLite statement, by step."));
    const QCommandLineOption optSenzaIndici(
        QStringLiteral("senza-indici"),
        QStringLiteral("Each company also as a file made before the indexes MovPnTes_StatoIvaVuoto and "
                       "MovPnTes_AnnoIva (the same data, the two dropped)."));
    parser.addOptions({optReg, optCartella, optOdbc, optSoloNov, optProfilo, optSenzaIndici});
    parser.process(app);

    QTemporaryDir temporanea;
    const QString cartella = parser.isSet(optCartella) ? parser.value(optCartella) : temporanea.path();
    QDir().mkpath(cartella);
    const bool odbc = parser.isSet(optOdbc);
    if (odbc && qEnvironmentVariableIsEmpty("SF_ODBC_CONNECT")) {
        Out() << "SF_ODBC_CONNECT is not set\n";
        return 1;
    }
    int esito = 0;
    for (const QString &n : parser.value(optReg).split(u',', Qt::SkipEmptyParts)) {
        const int registrazioni = n.toInt();
        Out() << "== " << registrazioni << " registrations\n";
        Out().flush();
        QString errore;
        const bool senzaIndici = parser.isSet(optSenzaIndici);
        if (!PreparaAziende(cartella, registrazioni, odbc, senzaIndici, &errore)) {
            Out() << "  " << errore << "\n";
            return 1;
        }
        QStringList motori{QStringLiteral("sqlite")};
        if (odbc)
            motori << QStringLiteral("postgresql");
        for (const QString &motore : motori) {
            for (const bool aggiornata : {false, true}) {
                if (!aggiornata && parser.isSet(optSoloNov))
                    continue;
                for (const bool vecchio : {false, true}) {
                    if (vecchio && !senzaIndici)
                        continue;
                    QString database;
                    if (motore == u"sqlite") {
                        // A fresh copy: the trial leaves nothing in the kept company.
                        const QString origine = FileAzienda(cartella, registrazioni, aggiornata, vecchio);
                        database = QStringLiteral("%1/prova.sqlite").arg(cartella);
                        QFile::remove(database);
                        QFile::copy(origine, database);
                    } else {
                        const QString connessione =
                            ConDatabase(qEnvironmentVariable("SF_ODBC_CONNECT"),
                                        QStringLiteral("bench_chiusura_%1%2%3")
                                            .arg(registrazioni)
                                            .arg(aggiornata ? "_nov" : "", vecchio ? "_senza" : ""));
                        if (vecchio && !TogliIndiciServer(connessione, &errore)) {
                            Out() << "  " << errore << "\n";
                            return 1;
                        }
                        database = QStringLiteral("ODBC;") + connessione;
                    }
                    Out() << "  " << motore << ", "
                          << (aggiornata ? "VAT-updated through November" : "simulated from January")
                          << (vecchio ? ", a file made before the two indexes" : "") << ":\n";
                    Out().flush();
                    QProcess p;
                    p.setProcessChannelMode(QProcess::ForwardedChannels);
                    QStringList argomenti{QStringLiteral("--corsa"), motore, database,
                                          QString::number(registrazioni)};
                    if (parser.isSet(optProfilo))
                        argomenti << QStringLiteral("--profilo-sql");
                    p.start(QCoreApplication::applicationFilePath(), argomenti);
                    p.waitForFinished(-1);
                    if (p.exitCode() != 0)
                        esito = 1;
                    if (motore == u"sqlite")
                        QFile::remove(database);
                }
            }
        }
    }
    return esito;
}
