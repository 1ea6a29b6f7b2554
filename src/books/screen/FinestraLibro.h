#pragma once

#include "EsitoStampa.h"
#include "FinestraPrincipale.h"
#include "IFinestraStampa.h"
#include "OpzSta.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class FinestraRecuperoLibro;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;
class QVBoxLayout;
class StampaBase;
struct ContestoLibro;

// What the windows of the fiscal books (VAT and margin-scheme registers, general journal) share:
// the members the frame sets, the destination and its label, the option frames and their
// handlers, the buttons' row and the wait for the preview of a print to the screen. Each window
// lays out its own fields and prints its own book.
class FinestraLibro : public FinestraPrincipale, public IFinestraStampa
{
    Q_OBJECT

public:
    FinestraLibro(const QString &nome, const QString &titolo, QWidget *parent = nullptr);
    ~FinestraLibro() override;

    QWidget *Finestra() override { return this; }
    // The chosen destination, shown in the window.
    void VisStaAttuale() override;

    // Public members read and set by the frame and the secondary windows.
    std::unique_ptr<OpzSta> ogOpzSta;
    bool obFattoVis = false;
    int oiRecupero = -1;
    // This terminal and the menu's key suffix (the menu link's, set before the load).
    QString osNomeTerminale;
    QString osSuffissoChiave;
    // The destination dialog (FrmSceltaStam); the window gives it its options and shows them
    // again afterwards.
    std::function<void(OpzSta &)> ogSceltaDestinazione;
    // True while the preview window (FrmVStampa) is open; a print to the screen waits while it
    // answers true.
    std::function<bool()> ogAnteprimaAperta;

    // The print to the screen and the destination dialog, each window's own.
    virtual void cmdStaVid_Click() = 0;
    virtual void comSceStam_Click() = 0;
    void ComChiudi_Click();
    void TimSel_Timer();
    // The option handlers, run also when an option is chosen in code.
    virtual void OptTipoStampa_Click(int indice) = 0;
    virtual void OptIntestazione_Click(int indice) = 0;
    // A final print left interrupted, offered for recovery once the window is shown; its
    // recovery window calls DopoRecupero once closed, and the book window closes too.
    virtual void ControllaStampaInterrotta() = 0;
    void DopoRecupero();
    // The refusal of an end asked while a print of the window goes on, in the window's words: its
    // recovery window, which the program's end asks first, refuses so while its recovery runs.
    void RifiutaChiusuraInCorsa() { MostraStampaAttiva(); }

    // The window's selections into its saved rows before a print, and back from them; an error
    // is told the user (1), else 0.
    int SalvaSelezioni();
    void LeggiSelezioniSalvate();
    // The selections into the window's controls.
    virtual void MostraSelezioni() = 0;

protected:
    void keyPressEvent(QKeyEvent *evento) override;

    // Whether the print under way writes the book (a final print or a reprint, not a preliminary
    // one): its request ends only once a preview of it has closed.
    virtual bool ScriveIlLibro() const = 0;
    // The window's own selections written to and read back from the saved rows: 0, or 1 with
    // the reason in errore.
    virtual int ScriviSelezioni(QString *errore) = 0;
    virtual int RileggiSelezioni(QString *errore) = 0;
    // The tail of the check at the opening, with no print to recover: the selections this
    // terminal saved for the program key idPrg, when there are, shown for a preliminary print
    // (faseIni 100). A reading error is told through ctx.
    void MostraSelezioniSalvate(const ContestoLibro &ctx, const QString &idPrg, const QString &terminale,
                                qint16 &faseIni);

    // Whether choosing in code an option already chosen runs its handler again.
    virtual bool RipeteSceltaFatta() const { return false; }
    // The handler of the option base(indice), clicked or chosen in code.
    virtual void OpzioneScelta(const QString &base, int indice);

    QRadioButton *Opzione(const QString &nome, int indice) const;
    int IndiceScelto(const QString &nome, int quanti) const;
    void Scegli(const QString &nome, int indice);

    // The options, the destination and the label read at the load; piAbilRW takes the
    // read-only switch ("/RO" in the menu's parameters).
    void CaricaOpzioni(int &piAbilRW);
    // The destination dialog, with the margins of the fields alto and basso.
    void SceltaConMargini(int alto, int basso);
    // The selections' margins into the print options, as a print or a recovery uses them.
    void MarginiInOpzioni(double alto, double basso);
    // A book's print on its print class (lancio in place of the class when set); dopo runs once
    // the print ended, before the wait for the preview of a print to the screen. FinestraScaricata
    // when the window was unloaded during that wait.
    EsitoStampa AvviaConAnteprima(StampaBase &stampa, const std::function<EsitoStampa()> &lancio = {},
                                  const std::function<void()> &dopo = {});

    // The controls the book windows lay out alike. A frame of options named base(0), base(1)...:
    // one line, or, given righe, that line over the others of righe.
    QGroupBox *GruppoOpzioni(const QString &nome, const QString &base, const QString &caption,
                             const QStringList &opzioni, int predef, QVBoxLayout *righe = nullptr);
    QLineEdit *Campo(int indice, QWidget *genitore);
    QLabel *Etichetta(const QString &testo, const QString &nome = {}, QWidget *genitore = nullptr);
    // The frame of the page header, with CheStaNumPag on its options' line.
    QGroupBox *CreaIntestazione(QVBoxLayout *righe = nullptr);
    // The buttons' row, the current printer's row (labStaAttuale) and the timer of the load.
    void CreaPulsanti(QGridLayout *griglia, int &riga);

    // The window that recovers an interrupted final print, shown over this one, disabled until
    // it closes (DopoRecupero).
    void MostraRecupero(FinestraRecuperoLibro *recupero);

    static bool Uguale(const QString &a, const char *b);
    static qint16 AInteroPari(double valore);
    static QString Numero(double valore);
    static bool InErrore(const QWidget *campo);

    QString msCaption;
    QString msTerminale;
    QString msStaPagFisc;

    QGroupBox *FrmRistampa = nullptr;
    QCheckBox *CheStaNumPag = nullptr;
    QLabel *LabDate = nullptr;
    QLabel *labDataUltimo = nullptr;
    QLabel *labStaAttuale = nullptr;
    QTimer *TimSel = nullptr;
    // The recovery window while it is open.
    QPointer<FinestraRecuperoLibro> m_recupero;
};
