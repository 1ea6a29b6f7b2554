#pragma once

// A clerk's login of the PostgreSQL server of SF_ODBC_CONNECT, as a firm gives its staff one: granted the
// company's tables to read and write, owner of none, allowed to create none, no member of their owner's
// role. A test makes it beside its company, opens the company with it as the program opens it at its start
// (the lines that opening logs about the program's own tables read here), and drops it at its end.
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QtGlobal>
#include <gtest/gtest.h>
#include <mutex>
#include <utility>

namespace ImpiegatoPg
{

struct Login {
    QString utente;
    QString password;
};

// A new login, granted nothing yet, and the statement that makes it.
inline Login Nuovo()
{
    return {QStringLiteral("sf_impiegato_") + QUuid::createUuid().toString(QUuid::Id128).left(12),
            QUuid::createUuid().toString(QUuid::Id128)};
}
inline QString Crea(const Login &l)
{
    return QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(l.utente, l.password);
}

// A company's name ("ODBC;" and a connect text) with the login given in place of its own.
inline QString ConLogin(QString nome, const Login &l)
{
    static const QRegularExpression utente(QStringLiteral("UID=[^;]*;"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression parola(QStringLiteral("PWD=(\\{(?:[^}]|\\}\\})*\\}|[^;]*);?"),
                                           QRegularExpression::CaseInsensitiveOption);
    nome.replace(utente, QString()).replace(parola, QString());
    if (!nome.endsWith(u';'))
        nome += u';';
    return nome + QStringLiteral("UID=%1;PWD=%2;").arg(l.utente, l.password);
}

// Drops the roles, once the company whose tables they were granted is gone, through a connection of its
// own as the login of SF_ODBC_CONNECT; first the statements given for each (%1: the role), which take back
// what it was granted on what stays. A test grants a role nothing on what every test shares (the schema of
// the codes' type, which every login may use): two sessions that change the rights of one object at once
// make one of them fail.
inline void Elimina(const QStringList &ruoli, const QStringList &prima = {})
{
    if (ruoli.isEmpty())
        return;
    const QString nome = QStringLiteral("amm-") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase amm = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), nome);
        amm.setDatabaseName(qEnvironmentVariable("SF_ODBC_CONNECT"));
        EXPECT_TRUE(amm.open()) << amm.lastError().text().toStdString();
        for (const QString &ruolo : ruoli) {
            QSqlQuery q(amm);
            QStringList istruzioni;
            for (const QString &sql : prima)
                istruzioni << sql.arg(ruolo);
            istruzioni << QStringLiteral("DROP ROLE ") + ruolo;
            for (const QString &sql : std::as_const(istruzioni))
                EXPECT_TRUE(q.exec(sql)) << "role " << ruolo.toStdString() << ", \"" << sql.toStdString()
                                         << "\": " << q.lastError().text().toStdString();
        }
    }
    QSqlDatabase::removeDatabase(nome);
}

// The lines logged while it lives about the program's own tables ("Tabella ...").
class RegistroTabelle
{
public:
    RegistroTabelle()
    {
        Righe().clear();
        m_prima = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &testo) {
            const std::lock_guard<std::mutex> l(Mutex());
            if (testo.startsWith(QLatin1String("Tabella ")))
                Righe() << testo;
        });
    }
    ~RegistroTabelle() { qInstallMessageHandler(m_prima); }
    RegistroTabelle(const RegistroTabelle &) = delete;
    RegistroTabelle &operator=(const RegistroTabelle &) = delete;

    static QStringList Tabelle()
    {
        const std::lock_guard<std::mutex> l(Mutex());
        return Righe();
    }

private:
    static QStringList &Righe()
    {
        static QStringList righe;
        return righe;
    }
    static std::mutex &Mutex()
    {
        static std::mutex m;
        return m;
    }
    QtMessageHandler m_prima;
};

} // namespace ImpiegatoPg
