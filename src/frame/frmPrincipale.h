#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QTimer;

// The hidden main window: first of the program's windows, it keeps the program alive between
// the working windows and carries the closing timer and the focus hand-off timer. Unloading it
// ends the program.
class frmPrincipale : public QWidget
{
    Q_OBJECT

public:
    // Loads the window; allaFine runs once it is unloaded (the process ends there).
    static frmPrincipale *Carica(std::function<void()> allaFine);
    ~frmPrincipale() override;

    // Unloads the window and ends the program.
    void Scarica();

    int oiChiudi = 0;
    int oiFlagVarie = 0;
    QString osNomeForm;
    bool obRiprova = false;
    int oiTmpAttesa = 0;

    QTimer *TimVarie;
    QTimer *timChiudi;
    QLabel *lblChiusura;

private:
    explicit frmPrincipale(std::function<void()> allaFine);
    void Form_Load();
    void TimChiudi_Timer();
    void timVarie_Timer();

    std::function<void()> m_allaFine;
};

inline frmPrincipale *ggFormPrinc = nullptr;
