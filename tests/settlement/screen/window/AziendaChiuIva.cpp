/*
 * Builds a demo company for the VAT settlement tests and takes it down again. The constructor
 * picks or creates the database, opens it, then Prepara fills the parameters, the terminal
 * settings and the process-wide globals that depend on the open connection. Contesto packs that
 * state into the context a settlement run receives, while the SQL helpers let a test alter or read
 * the same data. The destructor undoes the shared settings before it closes the connection and
 * drops a database created here.
 */
#include "AziendaChiuIva.h"

#include "AziendaUtilAiuto.h"
#include "DbRecordset.h"
#include "GeneraDemo.h"
#include "Globali.h"
#include "IvaPerCassa.h"
#include "ParametriDemo.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>

namespace
{

// Runs one statement on the server's own database (creating and dropping company databases).
bool EseguiAmministratore(const QString &connessione, const QString &sql, QString *errore)
{
    // A fresh name per call keeps this connection apart from others, since Qt replaces an existing
    // connection registered under the same name.
    const QString nome = QStringLiteral("chiuiva-admin-") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        // The inner block destroys the query and the database handle before removeDatabase, which
        // must not run while either still refers to the connection.
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), nome);
        admin.setDatabaseName(connessione);
        if (admin.open()) {
            QSqlQuery q(admin);
            ok = q.exec(sql);
            if (!ok && errore)
                *errore = q.lastError().text();
            admin.close();
        } else if (errore) {
            *errore = admin.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(nome);
    return ok;
}

} // namespace

AziendaChiuIva::AziendaChiuIva(int registrazioni) : AziendaChiuIva(Motore::SQLite, QString(), registrazioni)
{
}

// A non-empty esistente wins over motore: nothing is generated, and m_dbPg stays empty, so the
// destructor leaves that company in place.
AziendaChiuIva::AziendaChiuIva(Motore motore, const QString &esistente, int registrazioni)
{
    OpzioniDemo opz;
    opz.registrazioni = registrazioni;
    QString errore;
    if (!esistente.isEmpty()) {
        nome = esistente;
    } else if (motore == Motore::SQLite) {
        nome = cartella.filePath(QStringLiteral("demo.sqlite"));
        if (!GeneraDemo::CreaFileSqlite(nome, opz, &errore))
            ADD_FAILURE() << errore.toStdString();
    } else {
        m_admin = qEnvironmentVariable("SF_ODBC_CONNECT");
        // Id128 gives 32 hex digits without braces or hyphens, so the name is valid in SQL without
        // quotes.
        m_dbPg = QStringLiteral("sfchiuiva_") + QUuid::createUuid().toString(QUuid::Id128);
        if (!EseguiAmministratore(m_admin, QStringLiteral("CREATE DATABASE %1").arg(m_dbPg), &errore)) {
            ADD_FAILURE() << errore.toStdString();
            // With no database created, an empty name keeps the destructor from trying to drop
            // one.
            m_dbPg.clear();
        } else {
            // The match stops at the next semicolon: "DSN=x;DATABASE=a;UID=u" changes only its
            // middle part, and a text without the key gets it appended.
            static const QRegularExpression database(QStringLiteral("DATABASE=[^;]*"),
                                                     QRegularExpression::CaseInsensitiveOption);
            QString propria = m_admin;
            if (propria.contains(database))
                propria.replace(database, QStringLiteral("DATABASE=") + m_dbPg);
            else
                propria += QStringLiteral(";DATABASE=") + m_dbPg;
            if (!GeneraDemo::CaricaOdbc(propria, opz, &errore))
                ADD_FAILURE() << errore.toStdString();
            nome = QStringLiteral("ODBC;") + propria;
        }
    }
    conn = db.ApriConnessione(nome);
    if (conn.isEmpty())
        ADD_FAILURE() << db.UltimoErrore().toStdString();
    Prepara(opz);
}

void AziendaChiuIva::Prepara(const OpzioniDemo &opz)
{
    for (const auto &p : ParametriDemo::Elenco(opz))
        parametri.insert(p.first.toLower(), p.second);

    // The terminal prints to a fixed-length file: no printer is looked for.
    gsFileIni = cartella.filePath(QStringLiteral("terminale.ini"));
    QFile ini(gsFileIni);
    const QByteArray opzioni = "[Opzioni Stampa]\r\nStaVid=3\r\nFisFileName=" +
                               cartella.filePath(QStringLiteral("chiusura.txt")).toUtf8() + "\r\n";
    if (!ini.open(QIODevice::WriteOnly) || ini.write(opzioni) < 0)
        ADD_FAILURE() << gsFileIni.toStdString();
    ini.close();

    gtDataLav = QDate(2024, 3, 15);
    gsMoneta = QStringLiteral("Euro");
    gsCodEuro = QStringLiteral("Euro");
    gsCodLira = QStringLiteral("L.");
    giNumDecEuro = 2;
    giNumDecLira = 0;
    gsArrotIvaEuro = QStringLiteral("A");
    // The lookup component takes the connection name, so this must follow ApriConnessione.
    aiuto.Inizializza(nullptr, nullptr, &db, conn, qint32(0x80000005), 255);
    AziendaUtil::ImpostazioniAiuto &imp = AziendaUtil::Impostazioni();
    // Clears what an earlier fixture left. The settings are shared, so with two fixtures alive the
    // last one built supplies the lookup.
    imp = {};
    imp.ggAziAiuti = &aiuto;
}

AziendaChiuIva::~AziendaChiuIva()
{
    // The settings point to the aiuto member, so they are reset before it is destroyed.
    AziendaUtil::Impostazioni() = {};
    gsFileIni.clear();
    if (!conn.isEmpty())
        db.ChiudiConnessione(conn);
    if (!m_dbPg.isEmpty()) {
        QString errore;
        if (!EseguiAmministratore(
                m_admin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_dbPg), &errore))
            ADD_FAILURE() << errore.toStdString();
    }
}

ContestoChiuIva AziendaChiuIva::Contesto()
{
    ContestoChiuIva c;
    c.db = &db;
    c.conn = conn;
    // Parameters are looked up at each call, so later changes are seen; the captured this means
    // the context must not outlive the fixture.
    c.leggiParam = [this](const QString &nome, const QString &predefinito) {
        return parametri.value(nome.toLower(), predefinito);
    };
    c.cercaPrimaDataNonAggCassa = [this, leggi = c.leggiParam](QDate &data, const QString &limite,
                                                               QString *errore) {
        return IvaPerCassa::CercaPrimaDataNonAgg(db, conn, leggi, data, limite, errore);
    };
    c.terminale = terminale;
    c.dataLav = gtDataLav;
    c.arrotIvaEuro = gsArrotIvaEuro;
    return c;
}

void AziendaChiuIva::ImpostaParPers(const QString &sezione, const QString &chiave, const QString &valore)
{
    // Section "Iva" with key "Prova" becomes "personal.iva.§prova", in lower case as leggiParam
    // looks it up.
    parametri.insert((QStringLiteral("Personal.") + sezione + QStringLiteral(".§") + chiave).toLower(),
                     valore);
}

void AziendaChiuIva::Esegui(const QString &sql, const QList<Variant> &valori)
{
    const auto esito = db.Esegui(conn, sql, valori);
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(esito.ok()) << esito.errore.toStdString() << "\n" << sql.toStdString();
}

Variant AziendaChiuIva::Valore(const QString &sql, const QList<Variant> &valori)
{
    DbRecordset rs;
    const QString h = rs.Apri(db, conn, sql, valori);
    EXPECT_FALSE(h.isEmpty()) << rs.UltimoErrore().toStdString() << "\n" << sql.toStdString();
    if (h.isEmpty() || rs.Vuoto(h))
        return {};
    // The query must name its result column v, as in "SELECT COUNT(*) AS v".
    const Variant v = rs.CampoNull(h, QStringLiteral("v"));
    rs.Chiudi(h);
    return v;
}

void AziendaChiuIva::TuttoAggiornato()
{
    Esegui(QStringLiteral("UPDATE MovPnTes SET StatoIva = 'A'"));
}
