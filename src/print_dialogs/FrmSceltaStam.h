#pragma once

#include "StampanteDialogo.h"

#include <QDialog>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>

class OpzSta;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// The print-destination dialog "Scelta della modalità di stampa". It edits the caller's print
// options in place: every control writes its value into them the moment it changes, and closing
// only checks that the choice can be printed.
//
// A print window opens it this way:
//     FrmSceltaStam &dlg = FrmSceltaStam::Carica();   // loads it unless loaded
//     dlg.ogOpzSta = &mieOpzioni;
//     if (dlg.VisDecodOk())
//         dlg.Mostra();                             // modal; unloads the dialog when it closes
//     VisStaAttuale();                              // the window's own label
// FrmSceltaStam::Apri does the same in one call.
class FrmSceltaStam : public QDialog
{
    Q_OBJECT

public:
    ~FrmSceltaStam() override;

    // The loaded dialog, loading it first when needed.
    static FrmSceltaStam &Carica(QWidget *pgPadre = nullptr);
    static bool Caricata();
    // Sets the options, fills and shows the dialog; false when it refused (a print is running).
    static bool Apri(OpzSta &pgOpzSta, QWidget *pgPadre = nullptr);

    OpzSta *ogOpzSta = nullptr; // the caller's options; the dialog neither owns nor replaces them
    QString osRisVidKey;
    double odRisVidVal = 1;
    qint16 oiRichDatiEmail = 0; // 1000 while a running print asks for e-mail data, 200 cancelled

    bool VisDecodOk();
    void VisStaAttuale();
    // Shows the dialog modally and unloads it when it closes.
    void Mostra();

    // Printer, tray and paper.
    void SceltaStampante(int piDefault);
    void ImpostaCboCassetti();
    void ImpostaCboTipoCarta();
    void GetPaperList(bool pbSettaCbo);

    // File and fixed-length options.
    void MostraOpzFile();
    void MostraOpzFissa();
    int VersioneExcel();

    // PDF and e-mail panel; RichDatiEmail asks a running print's missing e-mail data (the
    // caller sets ogOpzSta and oiRichDatiEmail = 1000 first).
    bool RichDatiEmail();
    void MostraIniPE();
    void AggIniPE();
    bool CtrlTxtValidi();
    QString SalvaCancIniPE();

    // Controls, by the names the tests use as well (objectName).
    QLabel *LabStaAttuale = nullptr;
    QLabel *labTotStamp = nullptr;
    QCheckBox *CheNumPag = nullptr;
    QMap<int, QRadioButton *> OptStampaSu;
    QMap<int, QGroupBox *> FraOpz;
    QMap<int, QGroupBox *> Fra;
    QMap<int, QLabel *> Lab;
    QMap<int, QLineEdit *> txt;
    QMap<int, QPushButton *> ComOpz;
    QPushButton *ComChiudi = nullptr, *ComSalOpz = nullptr, *ComCancOpz = nullptr, *ComUsaDef = nullptr;
    QLabel *labFatt = nullptr, *LabMemVid = nullptr;
    // Printer frame.
    QTableWidget *GriPri = nullptr;
    QComboBox *cboCassetti = nullptr, *cboTipoCarta = nullptr;
    QCheckBox *CheForzaVert = nullptr, *ChePdfAutom = nullptr, *CheInviaEmail = nullptr;
    QPushButton *ComParIniPE = nullptr;
    // File frame.
    QLabel *LabFileName = nullptr, *LabFileForm = nullptr;
    QMap<int, QRadioButton *> OptSepCampi, OptDelimStr;
    QCheckBox *CheNumNoForm = nullptr;
    // Fixed-length frame.
    QTableWidget *GriPorte = nullptr;
    QLabel *LabFileStampaFis = nullptr;
    QLineEdit *TxtFisColonne = nullptr, *TxtFisRighe = nullptr, *TxtFisMrAlt = nullptr,
              *TxtFisMrBas = nullptr;
    QLineEdit *TxtFisCodIniComp = nullptr, *TxtFisCodFinComp = nullptr;
    QCheckBox *CheFisUtilComp = nullptr;
    // Save panel.
    QFrame *PicSalPar = nullptr;
    QMap<int, QCheckBox *> Che;
    QMap<int, QLabel *> LabDaSalvare, LabValParam;
    QGroupBox *FraQualeIni = nullptr, *FraDoveSalva = nullptr;
    QRadioButton *OptIniPers = nullptr, *OptIniStd = nullptr, *OptSalInStamp = nullptr,
                 *OptSalInDef = nullptr;
    QPushButton *ComOk = nullptr, *ComAnnulla = nullptr, *ComSelTutto = nullptr, *ComDeSelTutto = nullptr;
    // PDF and e-mail panel.
    QFrame *PicPdfEmail = nullptr;
    QMap<int, QCheckBox *> ChePdfEmailSalva, ChePdfEmailVal;
    QMap<int, QRadioButton *> OptPETipoInvio, OptPEDove;
    QMap<int, QGroupBox *> FraTipoInvio;
    QMap<int, QFrame *> PicEmailAttiva;
    QMap<int, QPushButton *> ComCerca, ComHlp;
    QComboBox *CboEmailToNum = nullptr, *CboEmailTipoNum = nullptr;
    QPushButton *ComPEOk = nullptr, *ComPEAnnulla = nullptr, *ComPESalva = nullptr, *ComPECanc = nullptr;
    QPushButton *ComPERileggi = nullptr, *ComPeDatiCor = nullptr, *ComPESel = nullptr, *ComPEDesel = nullptr;

    // The file chosen last in the file dialogs (the save panel shows its folder).
    QString NomeFileScelto() const { return m_codFileNome; }
    // The file dialogs; tests replace them. Arguments: title, filter, folder; answers the
    // file name and the filter index (1-based), an empty name when cancelled.
    std::function<QString(const QString &, const QString &, const QString &, int &)> codFile;
    // The folder chooser of the stunnel fields: title and starting folder; empty when cancelled.
    std::function<QString(const QString &, const QString &)> codCartella;

    // A running print asks the user for its missing e-mail data: loads the dialog on the
    // options, shows the panel and answers false when the user cancelled the sending.
    static bool RichDatiEmailSta(OpzSta *pgOpzSta);

protected:
    bool eventFilter(QObject *pgOggetto, QEvent *pgEvento) override;
    void closeEvent(QCloseEvent *pgEvento) override;
    void changeEvent(QEvent *pgEvento) override;
    void reject() override;

private:
    explicit FrmSceltaStam(QWidget *pgPadre);

    // Building.
    void Costruisci();
    void CostruisciPrincipale();
    void CostruisciStampante(QGroupBox *pgFra);
    void CostruisciVideo(QGroupBox *pgFra);
    void CostruisciFile(QGroupBox *pgFra);
    void CostruisciFissa(QGroupBox *pgFra);
    void CostruisciSalPar();
    void CostruisciPdfEmail();
    void Metti(QWidget *pgControllo, int x, int y, int larghezza, int altezza);
    QLabel *Etichetta(QWidget *pgPadre, const QString &psTesto, int x, int y, int larghezza,
                      int altezza = 17);
    QLineEdit *Testo(QWidget *pgPadre, int piIndice, int x, int y, int larghezza, int altezza = 21);
    QLabel *Valore(QWidget *pgPadre, const QString &psNome, int x, int y, int larghezza);
    void Scala(double pdFattore);
    void Form_Load();
    void Form_Activate();
    bool ControlliChiusura();
    // What leaving a text box does: the array's handler, or the fixed-length fields' one.
    void Campo_LostFocus(QLineEdit *pgCampo);

    // Main page.
    void OptStampaSu_Click(int piIndice);
    void MostraVideo();
    void ComOpz1_Click();
    void txt_GotFocus(QLineEdit *pgCampo);
    void txt_LostFocus(int piIndice);
    void txt_KeyUp(int piIndice, int piTasto, Qt::KeyboardModifiers piShift);
    void RiempiGriglia(QTableWidget *pgGriglia, const QList<StampanteDialogo> &pgLista, int piLarNome,
                       int piLarPorta);
    // Printer frame.
    void GriPri_Click();
    void cboCassetti_Click();
    void cboTipoCarta_Click();
    StampanteDialogo StampanteOpzioni();
    // File and fixed-length frames.
    void ComOpz2_Click();
    void ComOpz3_Click();
    void GriPorte_Click();
    void CampoFisso_LostFocus(QLineEdit *pgCampo);
    // Save panel.
    void ApriSalPar(bool pbCancella);
    void MettiValOpz();
    void SelDeselSalOpz(bool pbSelez);
    void comOk_Click();
    void ComUsaDef_Click();
    // PDF and e-mail panel.
    void ChePdfAutom_Click();
    void CheInviaEmail_Click();
    void ImpostaPdfAutom();
    // The automatic-PDF and e-mail boxes shown as the PDF and e-mail settings now stand; a box that
    // goes is cleared first, which gives the print back its former printer.
    void MostraCasellePdf();
    void ComParIniPE_Click();
    void PESelDeselSalOpz(bool pbSelez);
    void ComPEOk_Click();
    void ComPEAnnulla_Click();
    void ComPESalva_Click();
    void ComPECanc_Click();
    void ComPERileggi_Click();
    void ComPeDatiCor_Click();
    void ComCerca_Click(int piIndice);
    void MostraEmailToCor(bool pbAggCob);
    void MostraEmailTipoCor(bool pbAggCob);
    bool IndInVet(int piCheck) const;
    QString Suffisso(int piConfig) const;
    QString LeggiParEmail(const QString &psNome) const;

    QString msStampNoCassetti;
    int miInCaricamento = 0;
    bool mbCancOpz = false;
    bool mbPiuConfig = false;
    int miEmailTipoNum = 1;
    int miEmailToNum = 1;
    bool m_chiusuraConsentita = false;
    QString m_codFileNome;
    QHash<QWidget *, QRect> m_disegno; // positions at 100 %, in pixels
    QHash<QWidget *, int> m_fontPx;
    QList<StampanteDialogo> m_stampantiSistema;

    static QPointer<FrmSceltaStam> s_caricata;
};
