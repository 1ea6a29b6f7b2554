#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

// The splash window shown while the databases open and the first window loads.
class frmConn : public QDialog
{
    Q_OBJECT

public:
    explicit frmConn(QWidget *parent = nullptr);

    // The one window of the program, created on first use; nullptr once it was closed.
    static frmConn *Istanza(bool crea = true);
    static void Scarica();

    QLineEdit *txtNomeDb;
    QLabel *imgLogo;
    QLabel *labTitolo;
    QLabel *labVersione;
    QLabel *LabDataVer;
    QLabel *imgOracle;
    QLabel *imgAccess;
};

namespace AziendaUtil
{
// Loads the splash window when needed and fills it with the menu's version texts.
void MostraInfoConn(bool carica, bool visAccess);
} // namespace AziendaUtil
