/*
 * Sets up a demo company for the register tests, in a temporary SQLite file or in a PostgreSQL
 * database created for it, and records what a print says and writes. Each constructor settles the
 * connect text in file, then Apri opens the connection that the SQL helpers use. Contesto and
 * Lancio return callbacks that write into this object's lists, so the object must outlive them.
 * Stati, Contatori and Fasi turn the tables into text that a test can compare before and after a
 * print.
 */
#include "AziendaRegIva.h"

#include "DbRecordset.h"
#include "GeneraDemo.h"
#include "ParametriDemo.h"
#include "StRegIva.h"
#include "UtilComuni.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>

AziendaRegIva::AziendaRegIva(int registrazioni, const QString &fileDato)
{
    // A file given by the caller is opened as it stands: nothing is generated and no entry state
    // is changed.
    file = fileDato.isEmpty() ? cartella.filePath(QStringLiteral("demo.sqlite")) : fileDato;
    Apri(registrazioni, fileDato.isEmpty());
}

AziendaRegIva::AziendaRegIva(MotoreAzienda motore, int registrazioni)
{
    if (motore == MotoreAzienda::SQLite) {
        file = cartella.filePath(QStringLiteral("demo.sqlite"));
        Apri(registrazioni, true);
        return;
    }
    // A database of its own: the locks of a server are per database, so parallel tests never meet.
    const QString base = qEnvironmentVariable("SF_ODBC_CONNECT");
    // Qt connection names are shared by the whole process, so a fixed name would let a second
    // company replace the first one's connection.
    m_admin = QStringLiteral("regiva-admin-") + QUuid::createUuid().toString(QUuid::Id128);
    QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_admin);
    admin.setDatabaseName(base);
    if (!admin.open()) {
        ADD_FAILURE() << admin.lastError().text().toStdString();
        return;
    }
    // The name goes into the SQL unquoted, which PostgreSQL folds to lower case; prefix and hex
    // digits are lower case already, so the connect text below names the same database.
    const QString nome = QStringLiteral("sfregiva_") + QUuid::createUuid().toString(QUuid::Id128);
    QSqlQuery crea(admin);
    if (!crea.exec(QStringLiteral("CREATE DATABASE %1").arg(nome))) {
        ADD_FAILURE() << crea.lastError().text().toStdString();
        return;
    }
    // Set only once the database exists: the destructor drops whatever is named here.
    m_dbPg = nome;
    static const QRegularExpression database(QStringLiteral("DATABASE=[^;]*"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString propria = base;
    // Only an existing DATABASE= item is rewritten, so SF_ODBC_CONNECT must hold one:
    // "DATABASE=base;UID=u" becomes "DATABASE=sfregiva_...;UID=u".
    propria.replace(database, QStringLiteral("DATABASE=") + nome);
    OpzioniDemo opz;
    opz.registrazioni = registrazioni;
    QString errore;
    if (!GeneraDemo::CaricaOdbc(propria, opz, &errore)) {
        ADD_FAILURE() << errore.toStdString();
        return;
    }
    file = QStringLiteral("ODBC;") + propria;
    // CaricaOdbc has already loaded the data, so Apri must not generate; it then skips the state
    // update too, which follows here.
    Apri(registrazioni, false);
    Esegui(QStringLiteral("UPDATE MovPnTes SET StatoIva = 'A' WHERE NumProt IS NOT NULL"));
}

std::unique_ptr<AziendaRegIva> AziendaRegIva::AltraDittaNelloStessoDatabase(int registrazioni)
{
    // The schema name is fixed, so a company can make only one other: a second CREATE SCHEMA would
    // fail.
    const QString schema = QStringLiteral("ditta2");
    Esegui(QStringLiteral("CREATE SCHEMA ") + schema);
    QString connect = file.mid(QStringLiteral("ODBC;").size());
    if (!connect.endsWith(u';'))
        connect += u';';
    // The ODBC driver sets the search path as it connects.
    connect += QStringLiteral("ConnSettings={SET search_path TO %1, public};").arg(schema);
    OpzioniDemo opz;
    opz.registrazioni = registrazioni;
    QString errore;
    if (!GeneraDemo::CaricaOdbc(connect, opz, &errore))
        ADD_FAILURE() << errore.toStdString();
    // Built from a connect text, the new object has no admin connection and its destructor drops
    // nothing; the schema goes with this company's database.
    auto altra = std::make_unique<AziendaRegIva>(registrazioni, QStringLiteral("ODBC;") + connect);
    altra->Esegui(QStringLiteral("UPDATE MovPnTes SET StatoIva = 'A' WHERE NumProt IS NOT NULL"));
    return altra;
}

AziendaRegIva::~AziendaRegIva()
{
    if (m_admin.isEmpty())
        return;
    // The company's own session is closed before its database is dropped.
    if (!conn.isEmpty())
        db.ChiudiConnessione(conn);
    {
        // The inner scope destroys this handle before removeDatabase, which Qt requires to be
        // called with no copy of the connection left.
        QSqlDatabase admin = QSqlDatabase::database(m_admin, false);
        if (!m_dbPg.isEmpty())
            QSqlQuery(admin).exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_dbPg));
        admin.close();
    }
    QSqlDatabase::removeDatabase(m_admin);
}

void AziendaRegIva::Apri(int registrazioni, bool genera)
{
    OpzioniDemo opz;
    opz.registrazioni = registrazioni;
    QString errore;
    if (genera && !GeneraDemo::CreaFileSqlite(file, opz, &errore))
        ADD_FAILURE() << errore.toStdString();
    conn = db.ApriConnessione(file);
    if (conn.isEmpty())
        ADD_FAILURE() << db.UltimoErrore().toStdString();
    // Keys are stored in lower case because the lookup in Contesto lowers the name asked for.
    for (const auto &p : ParametriDemo::Elenco(opz))
        parametri.insert(p.first.toLower(), p.second);
    // The VAT update has run: every entry with a protocol is ready for a final print.
    if (genera)
        Esegui(QStringLiteral("UPDATE MovPnTes SET StatoIva = 'A' WHERE NumProt IS NOT NULL"));
}

ContestoLibro AziendaRegIva::Contesto()
{
    ContestoLibro c;
    c.libro.db = &db;
    c.libro.conn = conn;
    // The value is looked up at each call, so a parameter changed after Contesto still reaches a
    // context already handed out.
    c.libro.leggiParam = [this](const QString &nome, const QString &predefinito) {
        return parametri.value(nome.toLower(), predefinito);
    };
    c.libro.avviso = [this](const QString &testo, const QString &titolo) {
        messaggi << titolo + QStringLiteral(": ") + testo;
    };
    c.errore = [this](const QString &testo) { errori << testo; };
    c.messaggio = [this](const QString &testo, const QString &titolo) {
        messaggi << titolo + QStringLiteral(": ") + testo;
    };
    return c;
}

void AziendaRegIva::ImpostaParPers(const QString &sezione, const QString &chiave, const QString &valore)
{
    // Section "Fiscali" and key "CorriRaggGio" are stored as "personal.fiscali.§corriragggio".
    parametri.insert((QStringLiteral("Personal.") + sezione + QStringLiteral(".§") + chiave).toLower(), valore);
}

SelRegIva AziendaRegIva::Selezioni(const QString &terminale, const QString &tipoRegistro, const QString &prefisso,
                                   int tipoStampa)
{
    SelRegIva s;
    s.gsTerminaleReg = terminale;
    s.gsTermAppReg = terminale;
    s.gsIdPrgReg = SelRegIva::ComponiIdPrg(QStringLiteral("RegIva"), QStringLiteral("~1"));
    s.giTipoStaReg = qint16(tipoStampa);
    s.gtDataRegDa = QDate(2024, 1, 1);
    s.gtDataRegA = QDate(2024, 12, 31);
    s.giAnnoReg = 2024;
    s.gsTipoRegistro = tipoRegistro;
    s.gsPrefissoReg = prefisso;
    s.gsPrefCorr = prefisso.toUpper();
    s.giDatiInStampa1 = 1;
    s.giOrientReg = 1;
    s.gdMargAltReg = 2;
    s.gdMargBasReg = 2;
    s.glPaginaReg = 1;
    s.giNumPagReg = -1;
    QString errore;
    // The scratch rows hold the selections as they are now; a test that changes the range
    // afterwards calls Salva again.
    EXPECT_EQ(s.Salva(db, conn, &errore), 0) << errore.toStdString();
    return s;
}

RegIva::LancioStampa AziendaRegIva::Lancio(SelRegIva &sel)
{
    // sel is held by reference: it must live until the print runs, and changes made to it in the
    // meantime are printed.
    return [this, &sel] {
        OpzSta opz;
        opz.osChiaveSta = QStringLiteral("RegIva");
        opz.oiStaVid = OpzSta::TestoFisso;
        opz.osFisFileName = cartella.filePath(QStringLiteral("registro.txt"));
        // Without this, a print that writes no file would be credited with the text of the one
        // before.
        QFile::remove(opz.osFisFileName);
        opz.oiFisColonne = 132;
        opz.oiFisRighe = righe;
        opz.oiFisMrAlt = 2;
        opz.oiFisMrBas = 2;
        StRegIva st(Contesto().libro, sel);
        st.ogOpzSta = &opz;
        const EsitoStampa esito = st.AvviaStampa();
        QFile f(opz.osFisFileName);
        // One item is added per launch, empty when no file came out, so the list's size counts
        // launches.
        stampati << (f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString());
        return esito;
    };
}

void AziendaRegIva::Esegui(const QString &sql, const QList<Variant> &par)
{
    const auto esito = db.Esegui(conn, sql, par);
    // ASSERT leaves only this method; the caller goes on unless it checks for fatal failures.
    ASSERT_TRUE(esito.ok()) << esito.errore.toStdString() << " " << sql.toStdString();
}

qint64 AziendaRegIva::Conta(const QString &sql, const QList<Variant> &par)
{
    // No rows, or several joined by line breaks, convert to 0.
    return Valore(sql, par).toLongLong();
}

// Reads the column named v of each row and joins the rows with line breaks: 50 and 51 give
// "50\n51". A failed query returns the same empty text as no rows, but also fails the test.
QString AziendaRegIva::Valore(const QString &sql, const QList<Variant> &par)
{
    DbRecordset rs;
    const QString h = rs.Apri(db, conn, sql, par);
    if (h.isEmpty()) {
        ADD_FAILURE() << rs.UltimoErrore().toStdString();
        return QString();
    }
    QStringList righe;
    if (!rs.Vuoto(h)) {
        for (rs.Primo(h); !rs.Fine(h); rs.Succ(h))
            righe << rs.CampoNull(h, QStringLiteral("v")).toString();
    }
    rs.Chiudi(h);
    return righe.join(QLatin1Char('\n'));
}

QString AziendaRegIva::Stati()
{
    // Twenty-one updated entries of book V read "V V A 21", and "V V S 21" once printed. COALESCE
    // is needed because one Null operand would make the whole concatenation Null.
    return Valore(QStringLiteral(
        "SELECT Causali.TipoReg || ' ' || COALESCE(MovPnTes.PreProt,'') || ' ' || "
        "COALESCE(MovPnTes.StatoIva,'-')"
        " || ' ' || CAST(COUNT(*) AS TEXT) AS v FROM MovPnTes LEFT JOIN Causali ON MovPnTes.Causale = "
        "Causali.Causale"
        " WHERE MovPnTes.NumProt IS NOT NULL"
        " GROUP BY Causali.TipoReg, MovPnTes.PreProt, MovPnTes.StatoIva"
        " ORDER BY Causali.TipoReg, COALESCE(MovPnTes.PreProt,''), COALESCE(MovPnTes.StatoIva,'-')"));
}

QString AziendaRegIva::Contatori()
{
    // A dash keeps a counter never set apart from one that is 0.
    return Valore(
        QStringLiteral("SELECT TipoReg || ' ' || Pref || ' ' || COALESCE(CAST(UltDocStam AS TEXT),'-') || ' '"
                       " || COALESCE(CAST(DataUltDocStam AS TEXT),'-') || ' ' || "
                       "COALESCE(CAST(UltPagRegistro AS TEXT),'-') AS v"
                       " FROM LibriIva ORDER BY TipoReg, Pref"));
}

QString AziendaRegIva::Fasi()
{
    // The inner cast to INTEGER gives "T1 2" whatever numeric type the column has, never "T1 2.0".
    return Valore(QStringLiteral("SELECT Utente || ' ' || CAST(CAST(ValoreNumero AS INTEGER) AS TEXT) AS v"
                                 " FROM AppoggioTemp WHERE IdCampo = 'Fase' ORDER BY Utente"));
}

QString AziendaRegIva::Libri()
{
    return QStringLiteral("stati:\n") + Stati() + QStringLiteral("\ncontatori:\n") + Contatori() +
           QStringLiteral("\nfasi:\n") + Fasi();
}

void AziendaRegIva::Guasto(const QString &nome, const QString &tabella, const QString &quando)
{
    // quando is an SQL condition that may use OLD and NEW. ABORT undoes the failing statement but
    // leaves an open transaction, and its earlier changes, to the caller. The syntax is SQLite's
    // alone.
    Esegui(QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE ON %2 WHEN %3"
                          " BEGIN SELECT RAISE(ABORT, 'guasto simulato'); END")
               .arg(nome, tabella, quando));
}

void AziendaRegIva::Ripara(const QString &nome)
{
    Esegui(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(nome));
}
