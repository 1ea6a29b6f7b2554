#include "ServizioEmail.h"

#include "MessaggioEmail.h"
#include "OpzSta.h"
#include "UtilComuni.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <curl/curl.h>
#include <mutex>

namespace
{
constexpr int kPortaSmtp = 25;
constexpr int kPortaSmtps = 465;
constexpr int kAttesaProcessoMs = 60000;

QString Valore(const OpzSta &o, const char *psNome)
{
    return o.LeggiValore(QString::fromLatin1(psNome)).toString();
}

bool Uguale(const QString &a, const char *b)
{
    return a.trimmed().compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

struct Lettura {
    const QByteArray *dati;
    qsizetype pos = 0;
};

size_t LeggiDati(char *buffer, size_t dimensione, size_t quanti, void *utente)
{
    auto *l = static_cast<Lettura *>(utente);
    const size_t n = std::min(dimensione * quanti, size_t(l->dati->size() - l->pos));
    memcpy(buffer, l->dati->constData() + l->pos, n);
    l->pos += qsizetype(n);
    return n;
}

// The curl handles and the recipient list, released on every way out.
struct Curl {
    CURL *h = curl_easy_init();
    CURLM *multi = nullptr;
    curl_slist *destinatari = nullptr;
    ~Curl()
    {
        if (multi) {
            curl_multi_remove_handle(multi, h);
            curl_multi_cleanup(multi);
        }
        curl_slist_free_all(destinatari);
        if (h)
            curl_easy_cleanup(h);
    }
};

// Runs the transfer while the event loop goes on (the progress window stays alive); without
// an application object it simply runs.
CURLcode Esegui(Curl &c)
{
    if (!QCoreApplication::instance())
        return curl_easy_perform(c.h);
    c.multi = curl_multi_init();
    if (!c.multi || curl_multi_add_handle(c.multi, c.h) != CURLM_OK)
        return CURLE_FAILED_INIT;
    CURLcode esito = CURLE_OK;
    bool finito = false;
    QEventLoop attesa;
    QTimer passo;
    auto avanza = [&] {
        int attivi = 0;
        if (curl_multi_perform(c.multi, &attivi) != CURLM_OK) {
            esito = CURLE_FAILED_INIT;
            finito = true;
        }
        int restanti = 0;
        while (CURLMsg *m = curl_multi_info_read(c.multi, &restanti)) {
            if (m->msg == CURLMSG_DONE) {
                esito = m->data.result;
                finito = true;
            }
        }
        if (finito)
            attesa.quit();
    };
    QObject::connect(&passo, &QTimer::timeout, &attesa, avanza);
    avanza();
    if (!finito) {
        passo.start(10);
        attesa.exec();
    }
    return esito;
}

// Waits for a process to end while the event loop goes on; false when it did not end in time.
bool AttendiProcesso(QProcess &p, int piMs)
{
    if (p.state() == QProcess::NotRunning)
        return true;
    if (!QCoreApplication::instance())
        return p.waitForFinished(piMs);
    QEventLoop attesa;
    QTimer scadenza;
    scadenza.setSingleShot(true);
    QObject::connect(&p, &QProcess::finished, &attesa, &QEventLoop::quit);
    QObject::connect(&scadenza, &QTimer::timeout, &attesa, &QEventLoop::quit);
    scadenza.start(piMs);
    attesa.exec();
    return p.state() == QProcess::NotRunning;
}

EsitoEmail NonInviata(const QString &psTesto)
{
    return {EsitoEmail::NonInviata, psTesto};
}
} // namespace

EsitoEmail ServizioEmail::InviaPdf(const QString &psFile, const OpzSta &pgOpzSta)
{
    const QString file = QDir::toNativeSeparators(psFile);
    const QString conservato = QStringLiteral("\r\nIl file %1 è rimasto su disco.").arg(file);
    QFile pdf(psFile);
    if (!pdf.open(QIODevice::ReadOnly))
        return NonInviata(QStringLiteral("Impossibile leggere il file %1 da inviare per email.").arg(file));

    MessaggioEmail m;
    m.osDa = Valore(pgOpzSta, "EmailInd");
    m.ocA = MessaggioEmail::Destinatari(Valore(pgOpzSta, "EmailTo"));
    m.osRispondiA = Valore(pgOpzSta, "EmailReplay");
    m.osOggetto = Valore(pgOpzSta, "EmailOggetto");
    m.osTesto = Valore(pgOpzSta, "EmailTesto");
    m.obNotifica = pgOpzSta.LeggiValore(QStringLiteral("EmailFlagNotifica")).toBool();
    m.osNomeAllegato = QFileInfo(psFile).fileName();
    m.oyAllegato = pdf.readAll();

    if (m.ocA.isEmpty())
        return NonInviata(QStringLiteral("Nessun destinatario per l'email.") + conservato);
    for (const QString &a : m.ocA)
        if (!MessaggioEmail::IndirizzoValido(MessaggioEmail::IndirizzoNudo(a)))
            return NonInviata(QStringLiteral("Indirizzo email del destinatario non valido: %1").arg(a) +
                              conservato);

    const QString tipo = Valore(pgOpzSta, "EmailTipoInvio");
    EsitoEmail esito{EsitoEmail::Inviata, QString()};
    if (Uguale(tipo, "O")) {
        esito.testo = ApriClientePosta(m, psFile);
    } else {
        if (!MessaggioEmail::IndirizzoValido(MessaggioEmail::IndirizzoNudo(m.osDa)))
            return NonInviata(QStringLiteral("Indirizzo email di chi invia non valido: %1").arg(m.osDa) +
                              conservato);
        if (Uguale(tipo, "C") || Uguale(tipo, "E"))
            esito = InviaSmtp(m, pgOpzSta);
        else
            esito.testo = InviaSendmail(m);
    }
    if (esito.stato == EsitoEmail::Inviata && !esito.testo.isEmpty())
        esito.stato = EsitoEmail::NonInviata;
    if (esito.stato != EsitoEmail::Inviata)
        esito.testo += conservato;
    return esito;
}

EsitoEmail ServizioEmail::InviaSmtp(const MessaggioEmail &pgMessaggio, const OpzSta &pgOpzSta)
{
    static std::once_flag avvio;
    std::call_once(avvio, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    const QString server = Valore(pgOpzSta, "EmailServerSMTP").trimmed();
    static const QRegularExpression nomeServer(QStringLiteral("^[A-Za-z0-9.\\-]+$|^\\[[0-9A-Fa-f:.]+\\]$"));
    if (!nomeServer.match(server).hasMatch())
        return NonInviata(QStringLiteral("Server SMTP non valido: %1").arg(server));
    const bool ssl = Uguale(Valore(pgOpzSta, "EmailUsaSSL"), "S");
    int porta = UtilComuni::ALong(pgOpzSta.LeggiValore(QStringLiteral("EmailNumPorta")));
    if (porta <= 0 || porta > 65535)
        porta = ssl ? kPortaSmtps : kPortaSmtp;
    const bool sslDiretto = ssl && porta == kPortaSmtps;
    const QByteArray url = QStringLiteral("%1://%2:%3/")
                               .arg(sslDiretto ? QStringLiteral("smtps") : QStringLiteral("smtp"), server)
                               .arg(porta)
                               .toLatin1();

    Curl c;
    if (!c.h)
        return NonInviata(QStringLiteral("Invio dell'email non disponibile (libcurl)."));
    const QByteArray mittente = "<" + MessaggioEmail::IndirizzoNudo(pgMessaggio.osDa).toLatin1() + ">";
    for (const QString &d : pgMessaggio.ocA)
        c.destinatari = curl_slist_append(
            c.destinatari, ("<" + MessaggioEmail::IndirizzoNudo(d).toLatin1() + ">").constData());
    const QByteArray utente = Valore(pgOpzSta, "EmailLogin").toUtf8();
    const QByteArray pwd = Valore(pgOpzSta, "EmailPwd").toUtf8();
    const QByteArray dati = pgMessaggio.Componi();
    Lettura lettura{&dati};
    char dettaglio[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(c.h, CURLOPT_URL, url.constData());
    curl_easy_setopt(c.h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c.h, CURLOPT_CONNECTTIMEOUT, long(oiAttesaConnessione));
    curl_easy_setopt(c.h, CURLOPT_TIMEOUT, long(oiAttesaInvio));
    // A login never travels in the clear: with one, the encrypted connection is required.
    const bool conLogin = !utente.isEmpty();
    curl_easy_setopt(c.h, CURLOPT_USE_SSL, long(ssl || conLogin ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    const QByteArray certificati = QFile::encodeName(osFileCertificati);
    if (!certificati.isEmpty())
        curl_easy_setopt(c.h, CURLOPT_CAINFO, certificati.constData());
    curl_easy_setopt(c.h, CURLOPT_MAIL_FROM, mittente.constData());
    curl_easy_setopt(c.h, CURLOPT_MAIL_RCPT, c.destinatari);
    if (conLogin) {
        curl_easy_setopt(c.h, CURLOPT_USERNAME, utente.constData());
        curl_easy_setopt(c.h, CURLOPT_PASSWORD, pwd.constData());
    }
    curl_easy_setopt(c.h, CURLOPT_READFUNCTION, LeggiDati);
    curl_easy_setopt(c.h, CURLOPT_READDATA, &lettura);
    curl_easy_setopt(c.h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c.h, CURLOPT_INFILESIZE_LARGE, curl_off_t(dati.size()));
    curl_easy_setopt(c.h, CURLOPT_ERRORBUFFER, dettaglio);

    const CURLcode esito = Esegui(c);
    const QString dove = QStringLiteral("%1 (porta %2)").arg(server).arg(porta);
    switch (esito) {
    case CURLE_OK:
        return {EsitoEmail::Inviata, QString()};
    case CURLE_LOGIN_DENIED:
        return {EsitoEmail::AccessoRifiutato,
                QStringLiteral("Il server di posta %1 ha rifiutato l'accesso: login o password non validi.")
                    .arg(dove)};
    case CURLE_COULDNT_RESOLVE_HOST:
        return NonInviata(QStringLiteral("Server di posta %1 sconosciuto.").arg(server));
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
        return NonInviata(QStringLiteral("Impossibile collegarsi al server di posta %1.").arg(dove));
    case CURLE_USE_SSL_FAILED:
        if (conLogin && !ssl)
            return NonInviata(
                QStringLiteral("Il server di posta %1 non offre la connessione protetta (STARTTLS): "
                               "login e password non vengono inviati in chiaro, l'email non è "
                               "stata inviata.")
                    .arg(dove));
        return NonInviata(
            QStringLiteral("Il server di posta %1 non offre la connessione protetta richiesta.").arg(dove));
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return NonInviata(
            QStringLiteral("Connessione protetta con il server di posta %1 non riuscita.").arg(dove));
    default: {
        // The detail is the server's or libcurl's text; it never holds the password.
        const QString testo = QString::fromUtf8(dettaglio).trimmed();
        return NonInviata(
            QStringLiteral("Invio dell'email tramite %1 non riuscito: %2")
                .arg(dove, testo.isEmpty() ? QString::fromUtf8(curl_easy_strerror(esito)) : testo));
    }
    }
}

QString ServizioEmail::InviaSendmail(const MessaggioEmail &pgMessaggio)
{
    const QStringList cartelle = {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/lib"),
                                  QStringLiteral("/usr/bin")};
    QString sendmail = QStandardPaths::findExecutable(QStringLiteral("sendmail"), cartelle);
    if (sendmail.isEmpty())
        sendmail = QStandardPaths::findExecutable(QStringLiteral("sendmail"));
    if (sendmail.isEmpty())
        return QStringLiteral("Invio tramite Sendmail non possibile: il comando sendmail non è installato.");
    QStringList argomenti = {QStringLiteral("-i"), QStringLiteral("-f"),
                             MessaggioEmail::IndirizzoNudo(pgMessaggio.osDa), QStringLiteral("--")};
    for (const QString &d : pgMessaggio.ocA)
        argomenti.append(MessaggioEmail::IndirizzoNudo(d));
    QProcess p;
    p.start(sendmail, argomenti);
    if (!p.waitForStarted())
        return QStringLiteral("Impossibile avviare sendmail: %1").arg(p.errorString());
    p.write(pgMessaggio.Componi());
    p.closeWriteChannel();
    if (!AttendiProcesso(p, kAttesaProcessoMs)) {
        p.kill();
        p.waitForFinished();
        return QStringLiteral("Sendmail non ha terminato l'invio in tempo.");
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("Sendmail ha rifiutato l'email: %1")
            .arg(QString::fromLocal8Bit(p.readAllStandardError()).trimmed());
    return QString();
}

QString ServizioEmail::ApriClientePosta(const MessaggioEmail &pgMessaggio, const QString &psFile)
{
    const QString comando = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (comando.isEmpty())
        return QStringLiteral("Programma di posta non disponibile: il comando xdg-email non è installato.");
    QStringList argomenti = {QStringLiteral("--utf8"),
                             QStringLiteral("--subject"),
                             pgMessaggio.osOggetto,
                             QStringLiteral("--body"),
                             pgMessaggio.osTesto,
                             QStringLiteral("--attach"),
                             QFileInfo(psFile).absoluteFilePath()};
    for (const QString &d : pgMessaggio.ocA)
        argomenti.append(MessaggioEmail::IndirizzoNudo(d));
    QProcess p;
    p.start(comando, argomenti);
    if (!p.waitForStarted())
        return QStringLiteral("Impossibile aprire il programma di posta: %1").arg(p.errorString());
    if (!AttendiProcesso(p, kAttesaProcessoMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("Il programma di posta non ha aperto l'email.");
    return QString();
}
