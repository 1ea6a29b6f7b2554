#pragma once

#include <QString>

class OpzSta;
class Stampa;

// The printer, PDF and e-mail services the job set-up and the options loading call. The
// library gives plain services on the system printer list; the printer services of the
// program install a fuller set through GlobaliStampa::ggServiziStampanti.
class IServiziStampanti
{
public:
    virtual ~IServiziStampanti() = default;

    // True once the program has made the options' printer the current printer.
    virtual bool StampanteImpostata() = 0;
    // The job being set up, for the e-mail routines; a released job leaves them.
    virtual void ImpStaCorr(Stampa *pgStampa) = 0;
    virtual void RilasciaStaCorr(const Stampa *pgStampa) = 0;
    // Device name of the current printer; empty when there is no printer at all.
    virtual QString NomeStampanteCorrente() = 0;
    // Makes the options' printer the current one; True when it is now current.
    virtual bool ImpostaStampante(OpzSta &pgOpzSta, bool pbMsg) = 0;
    // A PDF or e-mail setting of the user (menu parameter of that name).
    virtual QString LeggiParEmail(const QString &psNome) = 0;
    // Copies the e-mail data of the job being prepared into its options; throws when data miss.
    virtual void PreparaEmail(const QString &psTesto) = 0;
    // Asks the e-mail login and password; True when given (and the e-mail prepared again).
    virtual bool RichDatiEmailSta(bool pbPreparaEmail, bool pbStampaCorrente) = 0;
    // Once a printer has been made current (StampanteImpostata), makes the system default printer current:
    // its name in psTrovata when installed, else in psNonTrovata; psPorta its port.
    virtual void UsaStampanteDef(QString &psTrovata, QString &psNonTrovata, QString &psPorta) = 0;
    // True when the name carries the marker of another terminal session.
    virtual bool StampAltraSess(const QString &psNome, qint32 plSessione) = 0;
    // Warns that the default printer is not in the list and empties the ini key.
    virtual void MsgStampanteDef(const QString &psChiave, const QString &psNome,
                                 const QString &psSezione) = 0;
    // The stored name turned into this session's printer name.
    virtual QString NomeStampDaIni(const QString &psNome) = 0;
    // Sets the options' port for an installed printer; False when not installed.
    virtual bool PortaStampante(OpzSta &pgOpzSta, const QString &psNome) = 0;
    // Caption and description of the menu entry into "StampaCaption" and "StampaDescPrg".
    virtual void LeggiTitoliMenu(OpzSta &pgOpzSta, const QString &psKeySec) = 0;
};
