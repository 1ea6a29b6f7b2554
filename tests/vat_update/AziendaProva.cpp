#include "AziendaProva.h"

#include "SchemaDb.h"
#include "SchemaProvaPg.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <stdexcept>

namespace
{
QVariant T(const QString &s)
{
    return s.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(s);
}
QVariant M(Valuta v)
{
    return QVariant(v.aDouble());
}
} // namespace

AziendaProva::AziendaProva(bool postgres)
{
    QString errore;
    if (!postgres) {
        const QString percorso = m_dir.filePath("azienda.sqlite");
        if (!SchemaDb::CreaFileAzienda(percorso, &errore))
            throw std::runtime_error(errore.toStdString());
        conn = dbc.ApriConnessione(percorso);
        if (conn.isEmpty())
            throw std::runtime_error(dbc.UltimoErrore().toStdString());
        m_db = db();
        // A throwaway file: no need to wait for the disk at every fixture row.
        Esegui("PRAGMA synchronous = OFF");
        return;
    }
    conn = dbc.ApriConnessione("ODBC;" + qEnvironmentVariable("SF_ODBC_CONNECT"));
    if (conn.isEmpty())
        throw std::runtime_error(dbc.UltimoErrore().toStdString());
    m_db = db();
    const QString schema = "sf_vatupd_" + QUuid::createUuid().toString(QUuid::Id128);
    Esegui("CREATE SCHEMA " + schema);
    m_schemaPg = schema;
    Esegui("SET search_path TO " + SchemaProvaPg::Percorso(schema));
    if (!SchemaDb::CreaAzienda(m_db, &errore))
        throw std::runtime_error(errore.toStdString());
}

AziendaProva::~AziendaProva()
{
    if (conn.isEmpty())
        return;
    if (!m_schemaPg.isEmpty()) {
        dbc.AnnullaTransazione(conn);
        dbc.Esegui(conn, "SET search_path TO public");
        dbc.Esegui(conn, "DROP SCHEMA IF EXISTS " + m_schemaPg + " CASCADE");
    }
    m_db = QSqlDatabase();
    dbc.ChiudiConnessione(conn);
}

QString AziendaProva::NomeAltroTerminale() const
{
    if (m_schemaPg.isEmpty())
        return db().databaseName();
    return SchemaProvaPg::Connessione(m_schemaPg);
}

void AziendaProva::Inserisci(const QString &tabella, const QMap<QString, QVariant> &valori)
{
    QStringList segni;
    for (int i = 0; i < valori.size(); ++i)
        segni << "?";
    QSqlQuery q(m_db);
    q.prepare(
        QString("INSERT INTO %1 (%2) VALUES (%3)").arg(tabella, valori.keys().join(","), segni.join(",")));
    int i = 0;
    for (const QVariant &v : valori)
        q.bindValue(i++, v);
    if (!q.exec())
        throw std::runtime_error((tabella + ": " + q.lastError().text()).toStdString());
}

void AziendaProva::Esegui(const QString &sql)
{
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        throw std::runtime_error((sql + ": " + q.lastError().text()).toStdString());
}

void AziendaProva::Attivita(const QString &codice, int anno, const QString &tipoLiq, const QString &plafond)
{
    QSqlQuery q(m_db);
    q.prepare("SELECT COUNT(*) FROM DitAttivita WHERE DitAttivita = ?");
    q.bindValue(0, codice);
    q.exec();
    q.next();
    if (q.value(0).toInt() == 0)
        Inserisci("DitAttivita", {{"DitAttivita", codice}, {"Descrizione", "Attività " + codice}});
    Inserisci("IvaRiep",
              {{"Anno", anno}, {"DitAttivita", codice}, {"TipoLiq", tipoLiq}, {"Plafond", plafond}});
}

void AziendaProva::Libro(int anno, const QString &tipoReg, const QString &pref, const QString &attivita)
{
    Inserisci("LibriIva", {{"Anno", anno}, {"TipoReg", tipoReg}, {"Pref", pref}, {"Attivita", attivita}});
}

void AziendaProva::Causale(const QString &codice, const QString &tipoReg, const QString &tipoCausale,
                           const QMap<QString, QString> &flag)
{
    QMap<QString, QVariant> v = {{"Causale", codice}, {"TipoReg", tipoReg}, {"TipoCausale", tipoCausale}};
    for (const char *f :
         {"FattDett", "Trasportatori", "IntraCee", "RevCharge", "ImportNoCee", "ImportAutRsm", "SplitPay"})
        v.insert(f, flag.value(f, "N"));
    Inserisci("Causali", v);
}

void AziendaProva::CodiceIva(const QString &codice, int aliquota, const QString &tipoIva,
                             const QMap<QString, QString> &flag)
{
    QMap<QString, QVariant> v = {{"Iva", codice}, {"Aliquota", aliquota}, {"TipoIva", tipoIva}};
    for (const char *f : {"AggPlafond", "RevCharge", "AllegCF", "ImpIvaNonEsp", "FornImpSenzaSepDic"})
        v.insert(f, flag.value(f, QString(f) == "AllegCF" ? "S" : "N"));
    v.insert("CodVentSpec", T(flag.value("CodVentSpec")));
    Inserisci("TabIva", v);
}

void AziendaProva::Conto(const QString &tipo, const QString &gruppo, const QString &mastro,
                         const QString &conto, const QString &cointest)
{
    Inserisci("PianoConti", {{"Tipo", tipo},
                             {"Gruppo", gruppo},
                             {"Mastro", mastro},
                             {"Conto", conto},
                             {"Descrizione", "Conto " + gruppo + mastro + conto},
                             {"Cointest", T(cointest)}});
}

void AziendaProva::Cointestazione(const QString &codice, const QList<QStringList> &membri)
{
    Inserisci("PdcCointTest", {{"Cointest", codice}, {"Descrizione", "Cointestazione " + codice}});
    for (const QStringList &m : membri)
        Inserisci("PdcCointDett",
                  {{"Cointest", codice}, {"Gruppo", m[0]}, {"Mastro", m[1]}, {"Conto", m[2]}});
}

void AziendaProva::Plafond(int anno, int periodo, const QString &attivita, Valuta disponibile)
{
    Inserisci("Plafond",
              {{"Anno", anno}, {"Periodo", periodo}, {"DitAttivita", attivita}, {"Plafond", M(disponibile)}});
}

int AziendaProva::Registra(const Reg &r)
{
    const int anno = r.data.year();
    const int num = ++m_numeri[anno];
    Inserisci(
        "MovPnTes",
        {{"Anno", anno},
         {"NumReg", num},
         {"DataReg", r.data},
         {"Causale", r.causale},
         {"PreProt", r.pref},
         {"NumProt", num},
         {"DataDoc", r.dataDoc.isValid() ? QVariant(r.dataDoc) : QVariant(QMetaType::fromType<QDate>())},
         {"AnnoIva", r.annoIva ? QVariant(r.annoIva) : QVariant(QMetaType::fromType<int>())},
         {"PeriodoIva", r.periodoIva ? QVariant(r.periodoIva) : QVariant(QMetaType::fromType<int>())},
         {"RifAnniPrec", r.rifAnniPrec},
         {"IvaPerCassa", r.ivaPerCassa},
         {"StatoIva", T(r.statoIva.isEmpty() ? QString() : r.statoIva)}});
    Inserisci("MovPnDett", {{"Anno", anno},
                            {"NumReg", num},
                            {"RigReg", 1},
                            {"TipoPartita", r.conto.value(0)},
                            {"GruppoPartita", r.conto.value(1)},
                            {"MastroPartita", r.conto.value(2)},
                            {"ContoPartita", r.conto.value(3)}});
    int riga = 0;
    const QStringList partita = r.partitaSulleRigheIva ? r.conto : QStringList();
    for (const Riga &l : r.righe)
        Inserisci("MovPnIva", {{"Anno", anno},
                               {"NumReg", num},
                               {"RigaIva", ++riga},
                               {"Iva", T(l.iva)},
                               {"Imponibile", M(l.imponibile)},
                               {"Imposta", M(l.imposta)},
                               {"ImponibileND", M(l.imponibileND)},
                               {"ImpostaND", M(l.impostaND)},
                               {"ImpVentilazione", M(l.ventilazione)},
                               {"TipoPartita", T(partita.value(0))},
                               {"GruppoPartita", T(partita.value(1))},
                               {"MastroPartita", T(partita.value(2))},
                               {"ContoPartita", T(partita.value(3))}});
    return num;
}

Valuta AziendaProva::Importo(const QString &tabella, const QString &colonna, const QString &where)
{
    QSqlQuery q(m_db);
    if (!q.exec(QString("SELECT SUM(%1) FROM %2 WHERE %3").arg(colonna, tabella, where)))
        throw std::runtime_error(q.lastError().text().toStdString());
    q.next();
    return Valuta::daDouble(q.value(0).toDouble());
}

bool AziendaProva::Esiste(const QString &tabella, const QString &where)
{
    return Testo(QString("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabella, where)).toInt() > 0;
}

QString AziendaProva::Testo(const QString &sql)
{
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        throw std::runtime_error((sql + ": " + q.lastError().text()).toStdString());
    return q.next() ? q.value(0).toString() : QString();
}

QMap<QString, QStringList> AziendaProva::Fotografia()
{
    // On PostgreSQL only this company's own schema: other tests keep theirs in the same database.
    QStringList tabelle;
    if (m_schemaPg.isEmpty()) {
        tabelle = m_db.tables();
    } else {
        QSqlQuery q(m_db);
        if (!q.exec("SELECT table_name FROM information_schema.tables WHERE table_schema = '" + m_schemaPg +
                    "'"))
            throw std::runtime_error(q.lastError().text().toStdString());
        while (q.next())
            tabelle << q.value(0).toString();
    }
    return Fotografia(m_db, tabelle);
}

QMap<QString, QStringList> AziendaProva::Fotografia(const QSqlDatabase &db, const QStringList &tabelle)
{
    QMap<QString, QStringList> foto;
    for (const QString &t : tabelle) {
        QSqlQuery q(db);
        if (!q.exec("SELECT * FROM " + t))
            throw std::runtime_error(q.lastError().text().toStdString());
        QStringList righe;
        while (q.next()) {
            QStringList campi;
            for (int i = 0; i < q.record().count(); ++i)
                campi << (q.value(i).isNull() ? "<null>" : q.value(i).toString());
            righe << campi.join('|');
        }
        righe.sort();
        foto.insert(t.toLower(), righe);
    }
    return foto;
}
