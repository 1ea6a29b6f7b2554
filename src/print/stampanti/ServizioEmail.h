#pragma once

#include "IServizioEmail.h"

class MessaggioEmail;

// Sends a finished PDF as the options' sending type says: "S" through the system's
// sendmail, "C" and "E" by SMTP (plain with STARTTLS when the server offers it; with
// "EmailUsaSSL" "S", SSL on port 465 and STARTTLS required on any other port), "O"
// through the desktop's mail client. The file always stays on disk; the password is
// never written anywhere nor put in a message.
class ServizioEmail : public IServizioEmail
{
public:
    QString InviaPdf(const QString &psFile, const OpzSta &pgOpzSta) override;

    // Seconds allowed to connect and to finish a sending.
    int oiAttesaConnessione = 20;
    int oiAttesaInvio = 120;

private:
    QString InviaSmtp(const MessaggioEmail &pgMessaggio, const OpzSta &pgOpzSta);
    QString InviaSendmail(const MessaggioEmail &pgMessaggio);
    QString ApriClientePosta(const MessaggioEmail &pgMessaggio, const QString &psFile);
};
