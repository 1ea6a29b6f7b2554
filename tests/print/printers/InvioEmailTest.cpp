/*
 * Prints a three-line job to PDF and has it e-mailed to an SMTP server run by the test, then
 * checks both the outcome text and what the server received. SetUp starts the server and fills in
 * the parameters, the message template and the print options; stampa() runs the job and returns
 * the outcome. Tests change a parameter, an option or the server before calling stampa(), because
 * the job reads them while it runs. The failure cases also check what must not have reached the
 * server.
 */
#include "AmbienteStampeProva.h"
#include "AziendaUtilStampeEmail.h"
#include "AziendaUtilStampeFinestre.h"
#include "OpzSta.h"
#include "ServerSmtpProva.h"
#include "ServizioEmail.h"
#include "Stampa.h"
#include "StampaQt.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>

using namespace AziendaUtilStampe;

namespace
{
// The parts of a received multipart message: headers of the message, then each part's
// headers and decoded body.
struct Parte {
    QByteArray intestazioni;
    QByteArray corpo;
};

// Gives the value of the first line that starts with the name and a colon, or an empty array when
// there is none. The match is case-sensitive and a folded header yields its first line only.
QByteArray Intestazione(const QByteArray &intestazioni, const QByteArray &nome)
{
    for (const QByteArray &riga : intestazioni.split('\n'))
        if (riga.startsWith(nome + ":"))
            return riga.mid(nome.size() + 1).trimmed();
    return {};
}

// Splits a multipart message at its boundary lines and decodes each body from base64. The message
// headers go to the output argument, because the boundary is declared there.
QList<Parte> Parti(const QByteArray &messaggio, QByteArray *intestazioni)
{
    // The first empty line ends the headers; the 4 added below skips its two CRLF pairs.
    const qsizetype fine = messaggio.indexOf("\r\n\r\n");
    *intestazioni = messaggio.left(fine);
    const QRegularExpression re(QStringLiteral("boundary=\"([^\"]+)\""));
    const QByteArray confine = "--" + re.match(QString::fromLatin1(*intestazioni)).captured(1).toLatin1();
    QList<Parte> parti;
    // Splitting on LF leaves the CR at the end of each piece, so adding LF back further down
    // restores the original CRLF.
    const QList<QByteArray> pezzi = messaggio.mid(fine + 4).split('\n');
    QByteArray corrente;
    bool dentro = false;
    // Stores the part collected so far. Before the first boundary there is none, so any preamble
    // text is dropped.
    auto chiudi = [&] {
        if (!dentro)
            return;
        const qsizetype f = corrente.indexOf("\r\n\r\n");
        // The base64 decoder skips the line breaks inside the body, so the wrapped lines need no
        // joining first.
        parti.append({corrente.left(f), QByteArray::fromBase64(corrente.mid(f + 4))});
    };
    for (const QByteArray &r : pezzi) {
        // The closing line, the boundary followed by two dashes, also starts with confine. It
        // therefore stores the last part, and whatever follows it is never added to the list.
        if (r.trimmed().startsWith(confine)) {
            chiudi();
            corrente.clear();
            dentro = true;
            continue;
        }
        corrente += r + "\n";
    }
    return parti;
}

class InvioEmail : public AmbienteStampeProva
{
protected:
    void SetUp() override
    {
        AmbienteStampeProva::SetUp();
        // Skipping inside SetUp also skips the test body, so a machine without openssl or TLS
        // reports skipped tests, not failures.
        if (!ServerSmtpProva::CreaCertificato(m_dir.path(), m_tls.certificato, m_tls.chiave))
            GTEST_SKIP() << "openssl cannot make the test certificate, or Qt has no TLS backend";
        // The certificate is self-signed and made for this run, so the client is handed the same
        // file that the server presents.
        m_servizio.osFileCertificati = m_tls.certificato;
        m_server =
            std::make_unique<ServerSmtpProva>(QStringLiteral("studio"), QStringLiteral("segreta"), m_tls);
        ASSERT_NE(m_server->porta(), 0) << "the test SMTP server could not listen";
        // The port is chosen by the system when the server starts, so these parameters can be
        // written only after that.
        for (const auto &[nome, valore] : QList<std::pair<QString, QString>>{
                 {QStringLiteral("EmailLogin"), QStringLiteral("studio")},
                 {QStringLiteral("EmailPwd"), QStringLiteral("segreta")},
                 {QStringLiteral("EmailServerSMTP"), QStringLiteral("127.0.0.1")},
                 {QStringLiteral("EmailNumPorta"), QString::number(m_server->porta())},
                 {QStringLiteral("EmailTo"), QStringLiteral("cliente@example.it")},
                 {QStringLiteral("EmailTipoInvio"), QStringLiteral("C")},
                 {QStringLiteral("EmailInd"), QStringLiteral("studio@example.it")},
                 {QStringLiteral("EmailCentro"), QStringLiteral("Studio Rossi")},
                 {QStringLiteral("EmailNumTesto"), QStringLiteral("1")}})
            menu().impostaParametro(nome, valore);
        // The text between § signs is replaced when the e-mail is prepared: §Titolo§ becomes the
        // caption Registri IVA and §Data§ the current day, as the first test checks.
        eseguiComune(QStringLiteral("INSERT INTO Appoggio (Codice, Descr1, Memo1) VALUES (?, ?, ?)"),
                     {QStringLiteral("PdfEmail"), QStringLiteral("§Titolo§ – §Data§"),
                      QStringLiteral("In allegato la stampa §Titolo§.\r\nCordiali saluti")});
        m_opz.osChiaveSta = QStringLiteral("StRegIva");
        m_opz.osPathDefault = m_dir.path();
        m_opz.ScriviValore(QStringLiteral("PdfAutomAbil"), 12, true);
        m_opz.ScriviValore(QStringLiteral("PdfNomeFile"), 12, QStringLiteral("registro"));
        m_opz.ScriviValore(QStringLiteral("EmailInvia"), 12, true);
        m_opz.ScriviValore(QStringLiteral("StampaCaption"), 12, QStringLiteral("Registri IVA"));
    }

    // A small job through the engine's PDF writer, prepared and sent as a print is.
    QString stampa()
    {
        // The job writes registro.pdf into the test's directory, and the e-mail goes out before
        // this method returns.
        Stampa s;
        s.ogOpzSta = &m_opz;
        s.ogServizioEmail = &m_servizio;
        s.osDirTemp = m_dir.path();
        // The print becomes the current one before PreparaEmail, which is not passed a Stampa, and
        // is released before s is destroyed.
        ImpStaCorr(&s);
        PreparaEmail(QString());
        // AvviaLavoro returns false on success, hence the inverted check.
        EXPECT_FALSE(s.AvviaLavoro(1)) << s.osErrore().toStdString();
        s.PrimaPagina();
        for (int i = 1; i <= 3; ++i) {
            s.StampaTesto(0, QStringLiteral("Riga %1 del registro").arg(i));
            s.NuovaRiga();
        }
        s.FineLavoro();
        RilasciaStaCorr(&s);
        // A failed e-mail is not a print error: osErrore stays empty in the failure tests too, and
        // the reason is found in osEsitoEmail alone.
        EXPECT_EQ(s.osErrore(), QString());
        return s.osEsitoEmail();
    }

    QString filePdf() const { return m_dir.filePath(QStringLiteral("registro.pdf")); }

    // A server on another port, as the test wants it.
    void usaServer(ServerSmtpProva::Opzioni opzioni)
    {
        // The new server is built before the old one is destroyed, so both listen for a moment and
        // the ports differ. The port parameter must be updated afterwards.
        m_server = std::make_unique<ServerSmtpProva>(QStringLiteral("studio"), QStringLiteral("segreta"),
                                                     std::move(opzioni));
        // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop the test as well.
        ASSERT_NE(m_server->porta(), 0) << "the test SMTP server could not listen";
        menu().impostaParametro(QStringLiteral("EmailNumPorta"), QString::number(m_server->porta()));
    }

    ServerSmtpProva::Opzioni m_tls;
    std::unique_ptr<ServerSmtpProva> m_server;
    ServizioEmail m_servizio;
    OpzSta m_opz;
};
} // namespace

TEST_F(InvioEmail, IlPdfArrivaConOggettoTestoEAllegato)
{
    EXPECT_EQ(stampa(), QStringLiteral("Email inviata a cliente@example.it con allegato il file %1.")
                            .arg(QDir::toNativeSeparators(filePdf())));
    const auto r = m_server->ricevuto();
    EXPECT_EQ(r.autenticazioni, QStringList{QStringLiteral("ok cifrata")}) << "the login goes over STARTTLS";
    EXPECT_EQ(r.mittente, QStringLiteral("<studio@example.it>"));
    EXPECT_EQ(r.destinatari, QStringList{QStringLiteral("<cliente@example.it>")});

    QByteArray intestazioni;
    const QList<Parte> parti = Parti(r.messaggio, &intestazioni);
    const QString oggi = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QByteArray oggetto = Intestazione(intestazioni, "Subject");
    ASSERT_TRUE(oggetto.startsWith("=?UTF-8?B?"));
    // The encoded word is the 10-character prefix checked above, the base64 text and a closing ?=
    // of 2 characters. Starting at 10 and taking size - 12 leaves the base64 alone.
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(oggetto.mid(10, oggetto.size() - 12))),
              QStringLiteral("Registri IVA – ") + oggi);
    EXPECT_EQ(Intestazione(intestazioni, "From"), QByteArray("\"Studio Rossi\" <studio@example.it>"));
    // The text comes first and the attachment second; the indexes below depend on that order.
    ASSERT_EQ(parti.size(), 2);
    EXPECT_EQ(QString::fromUtf8(parti.at(0).corpo),
              QStringLiteral("In allegato la stampa Registri IVA.\r\nCordiali saluti"));
    EXPECT_TRUE(parti.at(1).intestazioni.contains("filename=\"registro.pdf\""));
    QFile pdf(filePdf());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // Byte equality with the file on disk shows that encoding and transfer changed nothing.
    EXPECT_EQ(parti.at(1).corpo, pdf.readAll());
    EXPECT_TRUE(parti.at(1).corpo.startsWith("%PDF"));
}

TEST_F(InvioEmail, LoginRifiutatoLasciaIlPdf)
{
    // This overrides the value from SetUp, while the server still expects the old password.
    menu().impostaParametro(QStringLiteral("EmailPwd"), QStringLiteral("sbagliata"));
    const QString esito = stampa();
    EXPECT_TRUE(
        esito.startsWith(QStringLiteral("Il server di posta 127.0.0.1 (porta %1) ha rifiutato l'accesso: "
                                        "login o password non validi.")
                             .arg(m_server->porta())))
        << esito.toStdString();
    EXPECT_TRUE(esito.contains(QStringLiteral("è rimasto su disco")));
    // The outcome is shown to the user, so it must not repeat the password.
    EXPECT_FALSE(esito.contains(QStringLiteral("sbagliata")));
    EXPECT_TRUE(QFile::exists(filePdf()));
    EXPECT_TRUE(m_server->ricevuto().messaggio.isEmpty());
}

TEST_F(InvioEmail, ServerIrraggiungibileLasciaIlPdf)
{
    // A port bound for the whole test and never listened on: connecting to it is refused, and
    // no other process can take it meanwhile (no address sharing).
    QTcpSocket tenuta;
    ASSERT_TRUE(tenuta.bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress))
        << tenuta.errorString().toStdString();
    // Port 0 in the bind lets the system pick a free port, which is read back here.
    const quint16 chiusa = tenuta.localPort();
    {
        // Refused, as a closed port on a running machine is, not left unanswered.
        QTcpSocket prova;
        prova.connectToHost(QHostAddress::LocalHost, chiusa);
        EXPECT_FALSE(prova.waitForConnected(30000));
        // waitForConnected also returns false on a timeout, so the error code is needed to tell a
        // refusal from silence.
        EXPECT_EQ(prova.error(), QAbstractSocket::ConnectionRefusedError)
            << prova.errorString().toStdString();
    }
    menu().impostaParametro(QStringLiteral("EmailNumPorta"), QString::number(chiusa));
    const QString esito = stampa();
    EXPECT_TRUE(esito.startsWith(
        QStringLiteral("Impossibile collegarsi al server di posta 127.0.0.1 (porta %1).").arg(chiusa)))
        << esito.toStdString();
    EXPECT_TRUE(QFile::exists(filePdf()));
}

// A server that offers no STARTTLS would take the login in the clear: nothing is sent.
TEST_F(InvioEmail, SenzaStartTlsIlLoginNonVaInChiaro)
{
    // Empty options carry no certificate, so the server leaves STARTTLS out of its EHLO reply.
    ASSERT_NO_FATAL_FAILURE(usaServer({}));
    const QString esito = stampa();
    EXPECT_TRUE(
        esito.startsWith(QStringLiteral("Il server di posta 127.0.0.1 (porta %1) non offre la connessione "
                                        "protetta (STARTTLS): login e password non vengono inviati in "
                                        "chiaro")
                             .arg(m_server->porta())))
        << esito.toStdString();
    // Refused logins are recorded too, so an empty list proves that no credentials were sent at
    // all.
    EXPECT_TRUE(m_server->ricevuto().autenticazioni.isEmpty());
    EXPECT_TRUE(m_server->ricevuto().messaggio.isEmpty());
    EXPECT_TRUE(QFile::exists(filePdf()));
}

// A slow server does not freeze the program: the event loop goes on while the e-mail is sent. The
// server greets only once the program's loop has turned ten times meanwhile, however busy the
// machine: a send that held the loop would never be greeted and would fail.
TEST_F(InvioEmail, LInvioLasciaViveLeFinestre)
{
    ServerSmtpProva::Opzioni lento = m_tls;
    // The options are copied into the server, but the copies share this flag, so setting it here
    // is seen in the server's thread.
    lento.saluto = std::make_shared<std::atomic<bool>>(false);
    ASSERT_NO_FATAL_FAILURE(usaServer(lento));
    int battiti = 0;
    QTimer orologio;
    QObject::connect(&orologio, &QTimer::timeout, [&] {
        if (++battiti == 10)
            lento.saluto->store(true);
    });
    // The timer fires only while this thread's event loop runs. At 20 ms a tick, the greeting is
    // released after about 200 ms at the earliest.
    orologio.start(20);
    EXPECT_TRUE(stampa().startsWith(QStringLiteral("Email inviata a cliente@example.it")));
    EXPECT_GE(battiti, 10);
}

TEST_F(InvioEmail, DestinatarioNonValidoNonParte)
{
    // The EmailTo set in SetUp is valid, so a refusal can come only from this value, which has an
    // @ and a domain but begins with a dash.
    m_opz.ScriviValore(QStringLiteral("EmailToTemp"), 12, QStringLiteral("-oQ/tmp/x@example.it"));
    const QString esito = stampa();
    EXPECT_TRUE(esito.startsWith(QStringLiteral("Indirizzo email del destinatario non valido")))
        << esito.toStdString();
    // The address is refused before any RCPT command reaches the server.
    EXPECT_TRUE(m_server->ricevuto().destinatari.isEmpty());
}
