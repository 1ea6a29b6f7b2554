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

    // Held while a print request of the window goes on after its job: a print to the screen
    // completes (a final print writes its counters) once its preview has closed. The window
    // refuses to close meanwhile, as while a print runs, so that the program's end ("fine" from
    // the menu) never leaves the request half done.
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

protected:
    // Nothing when the load did not complete; refused while a print runs or a print request is
    // still going on; otherwise the hand-back.
    void Form_Unload(bool &annulla) override;
    // The refusal while a print runs.
    virtual QString TestoStampaAttiva() const;

private:
    QString m_caption;
    QString m_keySec;
    int m_loadOk = -1;
    int m_richieste = 0;
};
