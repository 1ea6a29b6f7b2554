#pragma once

#include "IServiziStampanti.h"
#include "ServizioEmail.h"

// The print services' printer, PDF and e-mail calls answered by the printer library: the
// program's own default printer, the session form of printer names and the e-mail sending.
// The session pattern and number are GlobaliStampa's, so the print services and the printer
// library never disagree on them.
class ServiziStampantiProgramma : public IServiziStampanti
{
public:
    bool StampanteImpostata() override;
    // A job being set up also gets the e-mail sender, unless it has one already.
    void ImpStaCorr(Stampa *pgStampa) override;
    void RilasciaStaCorr(const Stampa *pgStampa) override;
    QString NomeStampanteCorrente() override;
    bool ImpostaStampante(OpzSta &pgOpzSta, bool pbMsg) override;
    QString LeggiParEmail(const QString &psNome) override;
    void PreparaEmail(const QString &psTesto) override;
    bool RichDatiEmailSta(bool pbPreparaEmail, bool pbStampaCorrente) override;
    void UsaStampanteDef(QString &psTrovata, QString &psNonTrovata, QString &psPorta) override;
    bool StampAltraSess(const QString &psNome, qint32 plSessione) override;
    void MsgStampanteDef(const QString &psChiave, const QString &psNome, const QString &psSezione) override;
    QString NomeStampDaIni(const QString &psNome) override;
    bool PortaStampante(OpzSta &pgOpzSta, const QString &psNome) override;
    void LeggiTitoliMenu(OpzSta &pgOpzSta, const QString &psKeySec) override;

    // Copies GlobaliStampa's session pattern and number into the printer library, whose list
    // of this session's printers reads its own copy.
    static void AllineaSessione();

private:
    ServizioEmail m_email;
};
