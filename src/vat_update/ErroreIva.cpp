/*
 * Carries a failure of the VAT update as a number and a description, and words it either as a text
 * of its own or as the line of a step.
 */
#include "ErroreIva.h"

#include "DbConnessioni.h"
#include "Messaggi.h"

#include <QSqlError>

// m_inUso is worked out from the member, since the parameter has been moved from by then;
// m_descrizione must stay declared before it.
ErroreIva::ErroreIva(int numero, QString descrizione, QString dettaglio)
    : m_numero(numero), m_descrizione(std::move(descrizione)), m_dettaglio(std::move(dettaglio)),
      m_inUso(DbConnessioni::EMsgInUso(m_descrizione))
{
}

ErroreIva ErroreIva::ConDettaglio(QString dettaglio) const
{
    ErroreIva e(*this);
    e.m_dettaglio = std::move(dettaglio);
    return e;
}

QString ErroreIva::TestoStandard() const
{
    return Messaggi::TestoErrore(m_inUso ? 0 : m_numero, m_descrizione);
}

QString ErroreIva::DelPasso(const QString &frase) const
{
    return Messaggi::ErroreDelPasso(frase, m_numero, m_descrizione);
}

ErroreIva ErroreIva::DaSql(const QSqlQuery &q, const QString &contesto)
{
    const QSqlError errore = q.lastError();
    bool ok = false;
    const int numero = errore.nativeErrorCode().toInt(&ok);
    const QString inUso = DbConnessioni::MsgInUso(q);
    // The busy message goes in without contesto, since the constructor recognises it by its text.
    if (!inUso.isEmpty())
        return ErroreIva(DbConnessioni::ErrDatabaseInUso, inUso);
    QString testo = errore.text().simplified();
    if (!contesto.isEmpty())
        testo = contesto + QStringLiteral(": ") + testo;
    return ErroreIva(ok ? numero : 0, testo);
}
