#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <memory>

// Inserts rows into one table with multi-row INSERT statements prepared once and values bound,
// so that hundreds of thousands of rows go in quickly on SQLite and through ODBC alike.
class InserimentoMultiplo
{
public:
    InserimentoMultiplo(const QSqlDatabase &db, const QString &tabella, const QStringList &colonne);

    // Queues one row (values in the order of the columns); writes a full batch when ready.
    bool Aggiungi(const QVariantList &valori, QString *errore);
    // Writes the rows still queued.
    bool Svuota(QString *errore);

    qint64 Righe() const { return m_scritte + m_coda.size() / m_colonne.size(); }
    const QString &Tabella() const { return m_tabella; }

private:
    QString Comando(int righe) const;
    bool Esegui(QSqlQuery &q, int righe, QString *errore);

    QSqlDatabase m_db;
    QString m_tabella;
    QStringList m_colonne;
    int m_righePerComando;
    QVariantList m_coda;
    std::unique_ptr<QSqlQuery> m_piena;
    qint64 m_scritte = 0;
};
