#pragma once

#include "FinestraBase.h"

#include <QString>

// What the frame sees of every main window: the launch members it sets before the window
// loads, the load outcome and the calls it makes by name. The window is loaded by Form_Load,
// not when it is built. The members are properties too, as the common steps read them by name
// (the screen factor's key, the read-only switch).
class FinestraPrincipale : public FinestraBase
{
    Q_OBJECT
    Q_PROPERTY(QString osKeySec READ osKeySec WRITE setOsKeySec)
    Q_PROPERTY(QString osKeyLancia MEMBER osKeyLancia)
    Q_PROPERTY(QString osKeySecLancia MEMBER osKeySecLancia)
    Q_PROPERTY(QString osParamLancia MEMBER osParamLancia)
    Q_PROPERTY(QString osParam MEMBER osParam)
    Q_PROPERTY(int oiLoadOk READ oiLoadOk)
    Q_PROPERTY(int oiAbilRW MEMBER oiAbilRW)

public:
    FinestraPrincipale(const QString &nome, const QString &caption, QWidget *parent = nullptr);

    QString osKeySec() const { return m_keySec; }
    void setOsKeySec(const QString &keySec) { m_keySec = keySec; }
    QString osKeyLancia;    // key of the launching program; empty from the menu
    QString osKeySecLancia; // its secondary key
    QString osParamLancia;  // its parameter
    QString osParam;        // the launch parameter with its switches
    int oiAbilRW = 1;       // 1 the data may be changed, 0 read-only ("/RO")

    // -1 while loading or after a failed load, 1 once loaded.
    int oiLoadOk() const { return m_loadOk; }
    // Runs the window's load; false when it refused or failed.
    virtual bool Carica();
    // Loads the window: the common first step, Carica, the common last step.
    void Form_Load();
    // The caption as designed, without the company.
    QString CaptionBase() const { return m_caption; }

    // Registers the window with the menu for window switching.
    virtual void PassaA();
    // Brings the menu forward.
    virtual void MenuFrm();
    // Refreshes the window's current-printer label.
    virtual void VisStaAttuale();
    // False for the windows that offer no MenuFrm.
    virtual bool HaMenuFrm() const { return true; }

    // Held while a request of the window goes on: its run, from its start to its end, when the run
    // lets events through (a simulation's day loop, a window it opens and waits on, the books it
    // prints in turn), or a print to the screen that writes its book once its preview has closed.
    // The window refuses to close meanwhile, as while a print runs, so that neither its own close
    // nor the program's end ("fine" from the menu) unloads it under the request or leaves the
    // request half done. A run spread over several handlers keeps it in a member.
    class RichiestaInCorso
    {
    public:
        explicit RichiestaInCorso(FinestraPrincipale &finestra) : m_finestra(finestra)
        {
            ++m_finestra.m_richieste;
        }
        ~RichiestaInCorso() { --m_finestra.m_richieste; }
        RichiestaInCorso(const RichiestaInCorso &) = delete;
        RichiestaInCorso &operator=(const RichiestaInCorso &) = delete;

    private:
        FinestraPrincipale &m_finestra;
    };
    // True while a request holds the window.
    bool InRichiesta() const { return m_richieste > 0; }

protected:
    // Nothing when the load did not complete; refused while a print runs or a request of the
    // window goes on; otherwise the hand-back.
    void Form_Unload(bool &annulla) override;
    // The refusal while a print runs.
    virtual QString TestoStampaAttiva() const;
    // How the window tells that refusal, the same box in every program: the message window with
    // its "&Ok". Every refusal of the window shows it so, a request's as its print's.
    void MostraStampaAttiva();

private:
    QString m_caption;
    QString m_keySec;
    int m_loadOk = -1;
    int m_richieste = 0;
};
