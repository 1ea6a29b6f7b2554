#pragma once

#include "IServiziStampanti.h"

#include <QPrinterInfo>

// The plain printer services: the system printer list through Qt, the terminal-session
// markers of printer names, the menu entry's titles. No PDF printer set-up and no e-mail.
class ServiziStampanti : public IServiziStampanti
{
public:
    bool StampanteImpostata() override { return m_impostata; }
    void ImpStaCorr(Stampa *pgStampa) override { m_staCorr = pgStampa; }
    void RilasciaStaCorr(const Stampa *pgStampa) override;
    Stampa *StaCorr() const { return m_staCorr; }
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

private:
    static QPrinterInfo Cerca(const QString &psNome);
    QPrinterInfo m_corrente; // null: the system default
    bool m_impostata = false;
    Stampa *m_staCorr = nullptr;
};
