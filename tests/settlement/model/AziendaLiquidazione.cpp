/*
 * Fills and reads back the IvaRiep and IvaDichPeriod rows that settlement tests start from. Writes
 * go through one helper that binds values by position, so column names and values must be gathered
 * in the same order. Reads build their SQL as text and return the first column of the first row. A
 * refused statement throws with its SQL and the database's message, so a bad fixture cannot pass
 * for a computed result.
 */
#include "AziendaLiquidazione.h"

#include "ColonneIvaDichPeriod.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <stdexcept>

namespace
{

void Scrivi(const QSqlDatabase &db, const QString &sql, const QList<QVariant> &valori)
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &v : valori)
        q.addBindValue(v);
    if (!q.exec())
        throw std::runtime_error((sql + ": " + q.lastError().text()).toStdString());
}

} // namespace

void AziendaLiquidazione::DatiIva(int anno, const QString &tipoLiq, const QMap<QString, QVariant> &colonne)
{
    Attivita(Att, anno, tipoLiq);
    QStringList assegna;
    QList<QVariant> valori;
    for (auto it = colonne.begin(); it != colonne.end(); ++it) {
        assegna << it.key() + " = ?";
        valori << it.value();
    }
    // With no columns the SET list would be empty and the statement invalid.
    if (assegna.isEmpty())
        return;
    // Binding order follows the text: the SET values first, then the two keys. An UPDATE that
    // matches no row raises no error.
    Scrivi(db(), "UPDATE IvaRiep SET " + assegna.join(", ") + " WHERE Anno = ? AND DitAttivita = ?",
           valori + QList<QVariant>{anno, Att});
}

void AziendaLiquidazione::Riga(int anno, int periodo, const QMap<QString, QVariant> &colonne)
{
    // The keys come first, so the map must not name them again: a repeated column makes the INSERT
    // fail.
    QStringList nomi{"Anno", "DitAttivita", "Periodo"};
    QList<QVariant> valori{anno, Att, periodo};
    for (auto it = colonne.begin(); it != colonne.end(); ++it) {
        nomi << it.key();
        valori << it.value();
    }
    QStringList segni;
    for (int i = 0; i < nomi.size(); ++i)
        segni << "?";
    Scrivi(db(), "INSERT INTO IvaDichPeriod (" + nomi.join(", ") + ") VALUES (" + segni.join(", ") + ")",
           valori);
}

void AziendaLiquidazione::RigaMemorizzata(int anno, int periodo, const QMap<QString, QVariant> &colonne)
{
    using namespace ColonneIvaDichPeriod;
    QMap<QString, QVariant> riga{{"IvaDichPerCamp2", "N"}};
    const auto zero = [&riga](const char *nome) { riga.insert(QString::fromLatin1(nome), M("0")); };
    for (const auto &c : Operazioni)
        zero(c.nome);
    for (const auto &c : Righe)
        zero(c.nome);
    for (const auto &c : PagamentoImporti)
        zero(c.nome);
    for (const char *nome : {"AccontoVers", "IvaDichPerImp7", "PlafondUtil"})
        zero(nome);
    // Must follow the zeros, since inserting a map overwrites equal keys: a given IvaDichPerImp7
    // of 321.5 replaces its 0.
    riga.insert(colonne);
    Riga(anno, periodo, riga);
}

QVariant AziendaLiquidazione::Valore(const QString &sql)
{
    QSqlQuery q(db());
    if (!q.exec(sql))
        throw std::runtime_error((sql + ": " + q.lastError().text()).toStdString());
    return q.next() ? q.value(0) : QVariant();
}

QVariant AziendaLiquidazione::Colonna(int anno, int periodo, const QString &colonna)
{
    return Valore(
        QString("SELECT %1 FROM IvaDichPeriod WHERE Anno = %2 AND DitAttivita = '%3' AND Periodo = %4")
            .arg(colonna)
            .arg(anno)
            .arg(Att)
            .arg(periodo));
}

QVariant AziendaLiquidazione::ColonnaRiep(int anno, const QString &colonna)
{
    return Valore(QString("SELECT %1 FROM IvaRiep WHERE Anno = %2 AND DitAttivita = '%3'")
                      .arg(colonna)
                      .arg(anno)
                      .arg(Att));
}
