#pragma once

#include <QDialog>

class QLabel;

// The splash window shown while the databases open and the first window loads.
class frmConn : public QDialog
{
    Q_OBJECT

public:
    explicit frmConn(QWidget *parent = nullptr);

    // The one window of the program, created on first use; nullptr once it was closed.
    static frmConn *Istanza(bool crea = true);
    static void Scarica();

    // Sized to what it shows (the designed width at most: a longer text takes more lines),
    // centred on the screen, shown and painted at once, since its caller then blocks.
    void Mostra();

    // The text along the bottom edge: read-only, on as many lines as it takes, so that a long
    // window title shows whole.
    QLabel *txtNomeDb;
    QLabel *imgLogo;
    QLabel *labTitolo;
    QLabel *labVersione;
    QLabel *LabDataVer;
    QLabel *imgOracle;
    QLabel *imgAccess;

private:
    void Centra();
};

namespace AziendaUtil
{
// Loads the splash window when needed and fills it with the menu's version texts.
void MostraInfoConn(bool carica, bool visAccess);
} // namespace AziendaUtil
