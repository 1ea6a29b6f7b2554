#pragma once

#include "BloccoLibro.h"
#include "ContestoRegIva.h"
#include "FinestraPrincipale.h"
#include "IApritoreRecupero.h"
#include "IFinestraStampa.h"
#include "OpzSta.h"
#include "RecuperoRegIva.h"
#include "RegIva.h"
#include "SelRegIva.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QTimer;
class frmStaRegIvaRecupero;

// What the VAT register window and the margin-scheme register window share: the members the
// frame sets, the selections, the one-copy-per-terminal lock and the recovery of an interrupted
// final print. Each window builds its own controls and prints its own kind of books.
class FinestraRegistroIva : public FinestraPrincipale, public IFinestraStampa, public IApritoreRecupero
{
    Q_OBJECT

public:
    FinestraRegistroIva(const QString &nome, const QString &titolo, const ContestoRegIva &contesto,
                        QWidget *parent = nullptr);
    ~FinestraRegistroIva() override;

    QWidget *Finestra() override { return this; }
    // The chosen destination, shown in the window.
    void VisStaAttuale() override = 0;

    // Public members read and set by the frame and the secondary windows.
    std::unique_ptr<OpzSta> ogOpzSta;
    bool obFattoVis = false;
    int oiErrore = 0;
    int oiRecupero = -1;
    int oiInDett = -1;
    // This terminal and the menu's key suffix (the menu link's, set before the load).
    QString osNomeTerminale;
    QString osSuffissoChiave;
    // The destination dialog (FrmSceltaStam); the window gives it its options and shows them
    // again afterwards.
    std::function<void(OpzSta &)> ogSceltaDestinazione;
    // True while the preview window (FrmVStampa) is open; a print to the screen waits while it
    // answers true.
    std::function<bool()> ogAnteprimaAperta;

    // The register-print selections of this window.
    SelRegIva &Sel() override { return m_sel; }
    const ContestoRegIva &Contesto() const override { return m_ctx; }

    // The opener of the recovery window.
    QString ChiaveRecupero() const override { return osKeySec(); }
    QString TerminaleRecupero() const override { return osNomeTerminale; }
    OpzSta &OpzioniStampa() override { return *ogOpzSta; }
    void ScegliDestinazione() override;
    bool NumeraPagine() const override;
    void RecuperoFallito() override { oiErrore = 1; }
    void DopoRecupero() override;

    void comSceStam_Click();
    void ComChiudi_Click();
    void TimSel_Timer();
    // The option handlers, run also when an option is chosen in code.
    virtual void OptTipoStampa_Click(int indice) = 0;
    virtual void OptTipoRegistro_Click(int indice) = 0;
    virtual void OptIntestazione_Click(int indice) = 0;

    void DopoStampaFine();

    // Recovery of an interrupted final print.
    void ControllaStampaInterrotta();
    void GestioneRecupero(const QString &psUtente, qint16 piFase);

    // Selections.
    void AzzeraSelezioni();
    void LeggiSelezioni();
    void MostraSelezioni();
    int SalvaSelezioni();
    void LeggiSelezioniSalvate();
    // The number and date of the last protocol printed on the book of the typed prefix (or of
    // psPref), shown in the window.
    virtual void LeggiUltProtStampato(const QString &psPref = QString(), bool pbConPref = false) = 0;

    QPointer<frmStaRegIvaRecupero> Recupero() const { return m_recupero; }
    const QList<LibroRegIva> &Libri() const { return m_libri; }

protected:
    void keyPressEvent(QKeyEvent *evento) override;

    // Whether choosing in code an option already chosen runs its handler again.
    virtual bool RipeteSceltaFatta() const { return false; }
    // A load error, told the user the window's way.
    virtual void ErroreCaricamento(const QString &testo) = 0;
    // The message of a final print left interrupted that stops a new request.
    virtual QString TestoStampaInterrotta() const = 0;
    // The chosen kind of register ("V", "A", ...; empty when none), and the saved one chosen again.
    virtual QString TipoRegistro() const = 0;
    virtual void MostraTipoRegistro(const QString &tipo) = 0;
    // The selections only one of the windows has, to and from its controls; the data-in-print
    // option is shown each window its way.
    virtual void LeggiOpzioniProprie() {}
    virtual void MostraOpzioniProprie() = 0;

    QRadioButton *Opzione(const QString &nome, int indice) const;
    int IndiceScelto(const QString &nome, int quanti) const;
    void Scegli(const QString &nome, int indice);
    int Msg(const QString &testo, const QStringList &pulsanti = {QStringLiteral("&Ok")});
    // False, after telling the user, when the window is already open on this terminal.
    bool UnaPerTerminale();
    // A print left in progress that stops a request: running, or to be recovered first.
    void FermaPer(const RecuperoRegIva::StampaInterrotta &s);
    void RestituisciDestinazione();
    // A request's run over its books: no book overwrites the file of another, and at the end the
    // user hears where each book went.
    void IniziaCorsaStampe();
    void RegistraFileLibro(const QString &file);
    void FineCorsaStampe();

    static bool Uguale(const QString &a, const char *b);
    static qint16 AInteroPari(double valore);
    static QString Numero(double valore);
    static bool InErrore(const QWidget *campo);

    ContestoRegIva m_ctx;
    SelRegIva m_sel;
    QList<LibroRegIva> m_libri;
    QStringList m_fileLibri; // "book: file" of the run's books printed to a file
    bool mbStaVideo = false;
    int miStaVidPrec = 0;
    // Held while the window is loaded: a second copy on the terminal cannot take it.
    std::unique_ptr<BloccoLibro> m_unaPerTerminale;

    QGroupBox *FrmRistampa = nullptr;
    QCheckBox *CheControlloSequenza = nullptr;
    QCheckBox *CheStaNumPag = nullptr;
    QLabel *labNumUltimo = nullptr;
    QLabel *labDataUltimo = nullptr;
    QLabel *labStaAttuale = nullptr;
    QLabel *LabDate = nullptr;
    QTimer *TimSel = nullptr;
    QPointer<frmStaRegIvaRecupero> m_recupero;

private:
    QString msNome;
    QString msTitolo;
};
