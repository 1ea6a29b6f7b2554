#include "AttesaCups.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <cups/cups.h>

namespace AttesaCups
{

namespace
{

struct StatoLavoro {
    int id = 0;
    ipp_jstate_t stato = IPP_JSTATE_PENDING;
    QString messaggio;
};

// The job's state and the scheduler's message for it; stato stays pending for a job the queue
// does not know (yet).
StatoLavoro Lavoro(const char *coda, int id)
{
    StatoLavoro l;
    l.id = id;
    ipp_t *richiesta = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = QByteArray("ipp://localhost/printers/") + coda;
    ippAddString(richiesta, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddInteger(richiesta, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
    ippAddString(richiesta, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    if (ipp_t *risposta = cupsDoRequest(CUPS_HTTP_DEFAULT, richiesta, "/")) {
        if (ipp_attribute_t *a = ippFindAttribute(risposta, "job-state", IPP_TAG_ENUM))
            l.stato = ipp_jstate_t(ippGetInteger(a, 0));
        if (ipp_attribute_t *a = ippFindAttribute(risposta, "job-printer-state-message", IPP_TAG_TEXT))
            l.messaggio = QString::fromUtf8(ippGetString(a, 0, nullptr));
        ippDelete(risposta);
    }
    return l;
}

// True when the queue is stopped: a job waiting on it would wait for ever.
bool CodaFerma(const char *coda, QString *messaggio)
{
    cups_dest_t *d = cupsGetNamedDest(CUPS_HTTP_DEFAULT, coda, nullptr);
    if (!d)
        return false;
    const char *stato = cupsGetOption("printer-state", d->num_options, d->options);
    const char *testo = cupsGetOption("printer-state-message", d->num_options, d->options);
    const bool ferma = stato && QByteArray(stato).toInt() == IPP_PSTATE_STOPPED;
    if (ferma && testo)
        *messaggio = QString::fromUtf8(testo);
    cupsFreeDests(1, d);
    return ferma;
}

QString NomeStato(ipp_jstate_t s)
{
    switch (s) {
    case IPP_JSTATE_PENDING:
        return QStringLiteral("pending");
    case IPP_JSTATE_HELD:
        return QStringLiteral("held");
    case IPP_JSTATE_PROCESSING:
        return QStringLiteral("processing");
    case IPP_JSTATE_STOPPED:
        return QStringLiteral("stopped");
    case IPP_JSTATE_CANCELED:
        return QStringLiteral("canceled");
    case IPP_JSTATE_ABORTED:
        return QStringLiteral("aborted");
    case IPP_JSTATE_COMPLETED:
        return QStringLiteral("completed");
    }
    return QString::number(s);
}

// The error and warning lines the scheduler logged for the job.
QString RigheLog(int id)
{
    QFile f(qEnvironmentVariable("SF_CUPS_LOG"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray marca = "[Job " + QByteArray::number(id) + "]";
    QStringList righe;
    for (const QByteArray &r : f.readAll().split('\n'))
        if (r.contains(marca) && (r.startsWith("E ") || r.startsWith("W ")))
            righe << QString::fromUtf8(r);
    return righe.join(QLatin1Char('\n'));
}

// The jobs of the queue, all of them or those of one title.
QList<int> LavoriDella(const char *coda, const QString *titolo)
{
    QList<int> id;
    cups_job_t *lavori = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &lavori, coda, 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < n; ++i)
        if (!titolo || QString::fromUtf8(lavori[i].title) == *titolo)
            id << lavori[i].id;
    cupsFreeJobs(n, lavori);
    std::sort(id.begin(), id.end());
    return id;
}

} // namespace

bool Attivo()
{
    if (qEnvironmentVariableIsEmpty("SF_CUPS_SERVER"))
        return false;
    qputenv("CUPS_SERVER", qgetenv("SF_CUPS_SERVER"));
    // Also when this process has asked CUPS before (an earlier test of a run by hand): libcups
    // keeps the server it first read.
    cupsSetServer(qgetenv("SF_CUPS_SERVER").constData());
    return true;
}

QList<int> LavoriConTitolo(const char *coda, const QString &titolo)
{
    return LavoriDella(coda, &titolo);
}

QList<int> Lavori(const char *coda)
{
    return LavoriDella(coda, nullptr);
}

Esito AttendiLavoro(const char *coda, int id, int ms)
{
    Esito e;
    e.id = id;
    e.file =
        qEnvironmentVariable("SF_CUPS_USCITA") + QStringLiteral("/%1-%2").arg(QLatin1String(coda)).arg(id);
    QElapsedTimer t;
    t.start();
    StatoLavoro l;
    for (;;) {
        l = Lavoro(coda, id);
        // The capture backend renames its file into place before it ends.
        if (l.stato == IPP_JSTATE_COMPLETED && QFile::exists(e.file)) {
            e.consegnato = true;
            return e;
        }
        QString fermo;
        const bool ceduto = l.stato == IPP_JSTATE_STOPPED || l.stato == IPP_JSTATE_CANCELED ||
                            l.stato == IPP_JSTATE_ABORTED ||
                            (l.stato == IPP_JSTATE_COMPLETED && !QFile::exists(e.file));
        if (ceduto || CodaFerma(coda, &fermo)) {
            e.motivo = QStringLiteral("lavoro %1 della coda %2: %3")
                           .arg(id)
                           .arg(QLatin1String(coda), NomeStato(l.stato));
            if (!l.messaggio.isEmpty())
                e.motivo += QStringLiteral(" (%1)").arg(l.messaggio);
            if (!fermo.isEmpty())
                e.motivo += QStringLiteral("; coda ferma: %1").arg(fermo);
            const QString log = RigheLog(id);
            if (!log.isEmpty())
                e.motivo += QLatin1Char('\n') + log;
            return e;
        }
        if (t.elapsed() >= ms)
            break;
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    e.motivo = QStringLiteral("lavoro %1 della coda %2 ancora %3 dopo %4 ms")
                   .arg(id)
                   .arg(QLatin1String(coda), NomeStato(l.stato))
                   .arg(ms);
    return e;
}

} // namespace AttesaCups
