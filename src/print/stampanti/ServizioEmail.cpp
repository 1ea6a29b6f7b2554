#include "ServizioEmail.h"

#include "MessaggioEmail.h"
#include "OpzSta.h"
#include "UtilComuni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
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

// The curl handle and the recipient list, released on every way out.
struct Curl {
    CURL *h = curl_easy_init();
    curl_slist *destinatari = nullptr;
    ~Curl()
    {
        curl_slist_free_all(destinatari);
        if (h)
            curl_easy_cleanup(h);
    }
};
} // namespace

QString ServizioEmail::InviaPdf(const QString &psFile, const OpzSta &pgOpzSta)
{
    const QString file = QDir::toNativeSeparators(psFile);
    const QString conservato = QStringLiteral("\r\nIl file %1 è rimasto su disco.").arg(file);
    QFile pdf(psFile);
    if (!pdf.open(QIODevice::ReadOnly))
        return QStringLiteral("Impossibile leggere il file %1 da inviare per email.").arg(file);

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
        return QStringLiteral("Nessun destinatario per l'email.") + conservato;
    for (const QString &a : m.ocA)
        if (!MessaggioEmail::IndirizzoValido(MessaggioEmail::IndirizzoNudo(a)))
            return QStringLiteral("Indirizzo email del destinatario non valido: %1").arg(a) + conservato;

    const QString tipo = Valore(pgOpzSta, "EmailTipoInvio");
    QString errore;
    if (Uguale(tipo, "O")) {
        errore = ApriClientePosta(m, psFile);
    } else {
        if (!MessaggioEmail::IndirizzoValido(MessaggioEmail::IndirizzoNudo(m.osDa)))
            return QStringLiteral("Indirizzo email di chi invia non valido: %1").arg(m.osDa) + conservato;
        errore = Uguale(tipo, "C") || Uguale(tipo, "E") ? InviaSmtp(m, pgOpzSta) : InviaSendmail(m);
    }
    return errore.isEmpty() ? QString() : errore + conservato;
}

QString ServizioEmail::InviaSmtp(const MessaggioEmail &pgMessaggio, const OpzSta &pgOpzSta)
{
    static std::once_flag avvio;
    std::call_once(avvio, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    const QString server = Valore(pgOpzSta, "EmailServerSMTP").trimmed();
    static const QRegularExpression nomeServer(QStringLiteral("^[A-Za-z0-9.\\-]+$|^\\[[0-9A-Fa-f:.]+\\]$"));
    if (!nomeServer.match(server).hasMatch())
        return QStringLiteral("Server SMTP non valido: %1").arg(server);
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
        return QStringLiteral("Invio dell'email non disponibile (libcurl).");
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
    curl_easy_setopt(c.h, CURLOPT_USE_SSL, long(ssl ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    curl_easy_setopt(c.h, CURLOPT_MAIL_FROM, mittente.constData());
    curl_easy_setopt(c.h, CURLOPT_MAIL_RCPT, c.destinatari);
    if (!utente.isEmpty()) {
        curl_easy_setopt(c.h, CURLOPT_USERNAME, utente.constData());
        curl_easy_setopt(c.h, CURLOPT_PASSWORD, pwd.constData());
    }
    curl_easy_setopt(c.h, CURLOPT_READFUNCTION, LeggiDati);
    curl_easy_setopt(c.h, CURLOPT_READDATA, &lettura);
    curl_easy_setopt(c.h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c.h, CURLOPT_INFILESIZE_LARGE, curl_off_t(dati.size()));
    curl_easy_setopt(c.h, CURLOPT_ERRORBUFFER, dettaglio);

    const CURLcode esito = curl_easy_perform(c.h);
    const QString dove = QStringLiteral("%1 (porta %2)").arg(server).arg(porta);
    switch (esito) {
    case CURLE_OK:
        return QString();
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("Il server di posta %1 ha rifiutato l'accesso: login o password non validi.")
            .arg(dove);
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("Server di posta %1 sconosciuto.").arg(server);
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("Impossibile collegarsi al server di posta %1.").arg(dove);
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("Il server di posta %1 non offre la connessione protetta richiesta.").arg(dove);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("Connessione protetta con il server di posta %1 non riuscita.").arg(dove);
    default: {
        // The detail is the server's or libcurl's text; it never holds the password.
        const QString testo = QString::fromUtf8(dettaglio).trimmed();
        return QStringLiteral("Invio dell'email tramite %1 non riuscito: %2")
            .arg(dove, testo.isEmpty() ? QString::fromUtf8(curl_easy_strerror(esito)) : testo);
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
    if (!p.waitForFinished(kAttesaProcessoMs)) {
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
    if (!p.waitForFinished(kAttesaProcessoMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("Il programma di posta non ha aperto l'email.");
    return QString();
}
