#pragma once

#include "IServizioEmail.h"

class MessaggioEmail;

// Sends a finished PDF as the options' sending type says: "S" through the system's
// sendmail, "C" and "E" by SMTP, "O" through the desktop's mail client. By SMTP a login is
// only ever sent over an encrypted connection: STARTTLS is required whenever there is a login
// (and whenever "EmailUsaSSL" is "S"; SSL from the start on port 465); without a login,
// STARTTLS is used when the server offers it. The sending runs while the program's event loop
// goes on, so the windows stay alive. The file always stays on disk; the password is never
// written anywhere nor put in a message.
class ServizioEmail : public IServizioEmail
{
public:
    EsitoEmail InviaPdf(const QString &psFile, const OpzSta &pgOpzSta) override;

    // Seconds allowed to connect and to finish a sending.
    int oiAttesaConnessione = 20;
    int oiAttesaInvio = 120;
    // A file of certificate authorities to trust instead of the system's (a firm's own
    // authority); empty for the system's.
    QString osFileCertificati;

private:
    EsitoEmail InviaSmtp(const MessaggioEmail &pgMessaggio, const OpzSta &pgOpzSta);
    QString InviaSendmail(const MessaggioEmail &pgMessaggio);
    QString ApriClientePosta(const MessaggioEmail &pgMessaggio, const QString &psFile);
};
