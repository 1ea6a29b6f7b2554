#pragma once

#include "DbConnessioni.h"
#include "SuDueMotori.h"
#include "Valuta.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A small company database built from the schema, with builders that read like the
// bookkeeping they create: a real SQLite file, or a schema of its own in the PostgreSQL
// database of SF_ODBC_CONNECT (dropped at the end), reached through ODBC.
class AziendaProva
{
public:
    explicit AziendaProva(bool postgres = false);
    ~AziendaProva();
    AziendaProva(const AziendaProva &) = delete;
    AziendaProva &operator=(const AziendaProva &) = delete;

    QSqlDatabase db() const { return dbc.DatabaseDao(conn); }
    // What another terminal opens this company with: its SQLite file, or the server's connect text
    // naming the company's schema (the ODBC driver sets the search path as it connects).
    QString NomeAltroTerminale() const;
    DbConnessioni dbc;
    QString conn;

    // IvaRiep and DitAttivita: tipoLiq "M" monthly, "T" quarterly; plafond "S" or "N".
    void Attivita(const QString &codice, int anno, const QString &tipoLiq, const QString &plafond = "N");
    void Libro(int anno, const QString &tipoReg, const QString &pref, const QString &attivita);
    // Flags: "FattDett", "Trasportatori", "IntraCee", "RevCharge", "ImportNoCee", "ImportAutRsm", "SplitPay".
    void Causale(const QString &codice, const QString &tipoReg, const QString &tipoCausale,
                 const QMap<QString, QString> &flag = {});
    // Flags: "AggPlafond", "CodVentSpec", "RevCharge", "AllegCF", "ImpIvaNonEsp", "FornImpSenzaSepDic".
    void CodiceIva(const QString &codice, int aliquota, const QString &tipoIva,
                   const QMap<QString, QString> &flag = {});
    void Conto(const QString &tipo, const QString &gruppo, const QString &mastro, const QString &conto,
               const QString &cointest = {});
    void Cointestazione(const QString &codice, const QList<QStringList> &membri);
    void Plafond(int anno, int periodo, const QString &attivita, Valuta disponibile);

    struct Riga {
        QString iva;
        Valuta imponibile, imposta, imponibileND, impostaND, ventilazione;
    };
    struct Reg {
        QDate data;
        QString causale;
        QString pref = "01";
        QList<Riga> righe;
        QStringList conto = {"3", "20", "01", "0001"}; // party of the first row (tipo, g, m, c)
        bool partitaSulleRigheIva = true;              // the VAT lines repeat it
        int annoIva = 0, periodoIva = 0;
        QDate dataDoc;
        QString rifAnniPrec = "N";
        QString ivaPerCassa = "N";
        QString statoIva;
    };
    // Writes the registration and returns its number (numbered per year from 1).
    int Registra(const Reg &r);

    // One amount column of a row of a progressive table (0 for a missing row or Null).
    Valuta Importo(const QString &tabella, const QString &colonna, const QString &where);
    bool Esiste(const QString &tabella, const QString &where);
    QString Testo(const QString &sql);
    void Esegui(const QString &sql);

    // Every row of every table as text, for before/after comparisons.
    QMap<QString, QStringList> Fotografia();
    // The same for the given tables of any database.
    static QMap<QString, QStringList> Fotografia(const QSqlDatabase &db, const QStringList &tabelle);
    // One row of a table, the columns by name.
    void Inserisci(const QString &tabella, const QMap<QString, QVariant> &valori);

    static Valuta E(const char *euro) { return *Valuta::daTesto(QString::fromLatin1(euro)); }

private:
    QTemporaryDir m_dir;
    QString m_schemaPg;
    QSqlDatabase m_db;
    QMap<int, int> m_numeri;
};
