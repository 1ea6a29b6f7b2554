#pragma once

#include <QDialog>
#include <QString>

// What the frame sees of every main window: the launch members it sets before the window
// loads, the load outcome and the calls it makes by name.
class FinestraPrincipale : public QDialog
{
    Q_OBJECT

public:
    FinestraPrincipale(const QString &nome, const QString &caption, QWidget *parent = nullptr);

    QString osKeySec() const { return m_keySec; }
    void setOsKeySec(const QString &keySec) { m_keySec = keySec; }
    QString osKeyLancia;    // key of the launching program; empty from the menu
    QString osKeySecLancia; // its secondary key
    QString osParamLancia;  // its parameter
    QString osParam;        // the launch parameter with its switches

    // -1 while loading or after a failed load, 1 once loaded.
    int oiLoadOk() const { return m_loadOk; }
    // Runs the window's load; false when it refused or failed.
    virtual bool Carica();

    // Registers the window with the menu for window switching.
    virtual void PassaA();
    // Brings the menu forward.
    virtual void MenuFrm();
    // Refreshes the window's current-printer label.
    virtual void VisStaAttuale();
    // False for the windows that offer no MenuFrm.
    virtual bool HaMenuFrm() const { return true; }

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    QString m_keySec;
    int m_loadOk = -1;
};
