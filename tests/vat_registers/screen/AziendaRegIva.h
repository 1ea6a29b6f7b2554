#pragma once

#include "ContestoLibro.h"
#include "DbConnessioni.h"
#include "OpzSta.h"
#include "RegIva.h"
#include "SelRegIva.h"
#include "SuDueMotori.h"

#include <QHash>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

using MotoreAzienda = MotoreProva;

// The demo company (120 registrations of 2024) in a temporary SQLite file, or in a PostgreSQL
// database of its own reached through ODBC (SF_ODBC_CONNECT; dropped at the end), its entries
// with a protocol VAT-updated ("A"), the menu parameters the menu would give, and the notices and
// errors the protocol showed.
class AziendaRegIva
{
public:
    // An existing company when file is given (its SQLite file or "ODBC;" connect text).
    explicit AziendaRegIva(int registrazioni = 120, const QString &file = {});
    explicit AziendaRegIva(MotoreAzienda motore, int registrazioni = 120);
    ~AziendaRegIva();

    // PostgreSQL: another company of the demo in a schema of its own of this company's database
    // (which goes with it: destroy it first), as a firm keeping its companies in one database; its
    // file names the schema, as the connect text of that company's terminals does.
    std::unique_ptr<AziendaRegIva> AltraDittaNelloStessoDatabase(int registrazioni = 120);

    QTemporaryDir cartella;
    QString file; // what another process opens the company with
    DbConnessioni db;
    QString conn;
    QHash<QString, QString> parametri; // key in lower case
    QStringList messaggi;
    QStringList errori;
    QStringList stampati; // the texts of the prints made through Lancio, in order
    int righe = 66;       // the lines of the pages Lancio prints

    ContestoLibro Contesto();
    void ImpostaParPers(const QString &sezione, const QString &chiave, const QString &valore);

    // Selections of a final print of one sales book for the whole year by this terminal,
    // with the scratch rows written as the print button writes them.
    SelRegIva Selezioni(const QString &terminale, const QString &tipoRegistro, const QString &prefisso,
                        int tipoStampa = 1);

    // The real register print to fixed-length text.
    RegIva::LancioStampa Lancio(SelRegIva &sel);

    void Esegui(const QString &sql, const QList<Variant> &parametri = {});
    qint64 Conta(const QString &sql, const QList<Variant> &parametri = {});
    QString Valore(const QString &sql, const QList<Variant> &parametri = {});

    // What a final print leaves behind, as readable text: the entry states by register
    // and prefix, the counters of every book and the phase rows.
    QString Libri();
    QString Stati();
    QString Contatori();
    QString Fasi();

    // A SQLite trigger that makes a statement fail, for the fault-injection tests.
    void Guasto(const QString &nome, const QString &tabella, const QString &quando);
    void Ripara(const QString &nome);

private:
    void Apri(int registrazioni, bool genera);

    QString m_admin; // PostgreSQL: the connection that created the database
    QString m_dbPg;  // and the database's name
};
