#include "LavoroCups.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>
#include <cups/cups.h>

namespace LavoroCups
{

namespace
{

struct Stato {
    ipp_jstate_t stato = IPP_JSTATE_PENDING;
    QString messaggio;
    bool letto = false;
};

// The job's state and the scheduler's message for it (the backend's error for a refused job).
Stato Leggi(const QString &coda, int numero)
{
    Stato s;
    ipp_t *richiesta = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = QByteArrayLiteral("ipp://localhost/printers/") + coda.toUtf8();
    ippAddString(richiesta, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddInteger(richiesta, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", numero);
    ippAddString(richiesta, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ipp_t *risposta = cupsDoRequest(CUPS_HTTP_DEFAULT, richiesta, "/");
    if (!risposta)
        return s;
    if (ipp_attribute_t *a = ippFindAttribute(risposta, "job-state", IPP_TAG_ENUM)) {
        s.stato = ipp_jstate_t(ippGetInteger(a, 0));
        s.letto = true;
    }
    for (const char *nome : {"job-printer-state-message", "job-state-message"}) {
        if (ipp_attribute_t *a = ippFindAttribute(risposta, nome, IPP_TAG_TEXT); a && s.messaggio.isEmpty())
            s.messaggio = QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed();
    }
    if (s.messaggio.isEmpty()) {
        if (ipp_attribute_t *a = ippFindAttribute(risposta, "job-state-reasons", IPP_TAG_KEYWORD)) {
            QStringList motivi;
            for (int i = 0; i < ippGetCount(a); ++i)
                motivi << QString::fromUtf8(ippGetString(a, i, nullptr));
            s.messaggio = motivi.join(QStringLiteral(", "));
        }
    }
    ippDelete(risposta);
    return s;
}

} // namespace

Esito Attendi(const QString &coda, int numero, int ms)
{
    Esito e;
    QElapsedTimer t;
    t.start();
    for (;;) {
        const Stato s = Leggi(coda, numero);
        if (s.letto && s.stato == IPP_JSTATE_COMPLETED) {
            e.finito = true;
            return e;
        }
        if (s.letto && (s.stato == IPP_JSTATE_ABORTED || s.stato == IPP_JSTATE_CANCELED ||
                        s.stato == IPP_JSTATE_STOPPED)) {
            e.rifiutato = true;
            e.motivo = s.messaggio.isEmpty()
                           ? QStringLiteral("il lavoro è stato annullato dal gestore di stampa")
                           : s.messaggio;
            return e;
        }
        if (t.elapsed() >= ms)
            return e;
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(50);
    }
}

} // namespace LavoroCups
