#pragma once

#include "BloccoLibro.h"
#include "ContestoLibro.h"
#include "FinestraLibro.h"
#include "IApritoreRecupero.h"
#include "RecuperoRegIva.h"
#include "RegIva.h"
#include "SelRegIva.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class DbRecordset;
class FinestraAltriDatiRegistro;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QVBoxLayout;
class StampaBase;
class frmStaRegIvaRecupero;

// What the VAT register window and the margin-scheme register window share: the members the
// frame sets, the selections, the checks of a print request, the loop over its books, the
// one-copy-per-terminal lock and the recovery of an interrupted final print. Each window lays out
// its own controls, reads its own books and prints them with its own print class.
class FinestraRegistroIva : public FinestraLibro, public IApritoreRecupero
{
    Q_OBJECT

public:
    FinestraRegistroIva(const QString &nome, const QString &titolo, const ContestoLibro &contesto,
                        QWidget *parent = nullptr);
    ~FinestraRegistroIva() override;

    // Both the print helpers' and the recovery's.
    QWidget *Finestra() override { return this; }

    // Public members read and set by the frame and the secondary windows.
    int oiErrore = 0;
    int oiInDett = -1;

    // The register-print selections of this window.
    SelRegIva &Sel() override { return m_sel; }
    const ContestoLibro &Contesto() const override { return m_ctx; }

    // The opener of the recovery window.
    QString ChiaveRecupero() const override { return osKeySec(); }
    QString TerminaleRecupero() const override { return osNomeTerminale; }
    OpzSta &OpzioniStampa() override { return *ogOpzSta; }
    void ScegliDestinazione() override;
    bool NumeraPagine() const override;
    void RecuperoFallito() override { oiErrore = 1; }
    int RecuperaLibro(SelRegIva &sel, const RegIva::LancioStampa &stampa, const QString &prefPagine) override
    {
        return RecuperoRegIva::Recupera(m_ctx, sel, stampa, prefPagine);
    }

    void cmdStaVid_Click() override;
    void comSceStam_Click() override;
    void OptTipoStampa_Click(int indice) override;
    virtual void OptTipoRegistro_Click(int indice) = 0;
    void OptIntestazione_Click(int indice) override;
    void txt_GotFocus(int indice) override;
    void txt_LostFocus(int indice) override;

    // The request's books, one after another: StampaCiclo shows the per-book window of the
    // current book, which hands back to DopoStampa.
    // The books of every prefix with entries of the chosen register.
    void CaricaPrefissi();
    void StampaCiclo();
    void DopoStampa();
    void DopoStampaFine();
    // The window's refusal to close, told when the per-book window the loop waits on refuses.
    void RifiutaChiusuraNelCiclo() { MostraStampaAttiva(); }

    // The protocol-sequence check of the entries still to print: 1 with the first fault (or the
    // error that stopped it) in psMsg, else 0.
    void ControllaSequenza(QString &psMsg, int &piRisultato);

    // Recovery of an interrupted final print.
    void ControllaStampaInterrotta() override;
    void GestioneRecupero(const QString &psUtente, qint16 piFase);

    // Selections.
    void AzzeraSelezioni();
    void LeggiSelezioni();
    void MostraSelezioni() override;
    // The number and date of the last protocol printed on the book of the typed prefix (or of
    // psPref), shown in the window.
    virtual void LeggiUltProtStampato(const QString &psPref = QString(), bool pbConPref = false) = 0;
    // The last protocol printed of the reprint, proposed from the company's parameters.
    void AggUltProt();

    QPointer<frmStaRegIvaRecupero> Recupero() const;
    const QList<LibroRegIva> &Libri() const { return m_libri; }

protected:
    void OpzioneScelta(const QString &base, int indice) override;
    bool ScriveIlLibro() const override { return m_sel.giTipoStaReg != 0; }
    int ScriviSelezioni(QString *errore) override { return m_sel.Salva(m_ctx.Db(), m_ctx.Conn(), errore); }
    int RileggiSelezioni(QString *errore) override { return m_sel.Rileggi(m_ctx.Db(), m_ctx.Conn(), errore); }
    // Whether the loop over a request's books runs (its per-book window is open).
    bool CicloInCorso() const { return oiInDett == 1; }
    // The kinds of register the window offers, in the order "V", "A", "C".
    virtual int TipiRegistro() const = 0;
    // The road of the current book (RegIva::StampaLibro) with the checks of the window's kind of books.
    virtual int StampaLibroRegistro(const RegIva::LancioStampa &stampa, const QString &prefPagine)
    {
        return RegIva::StampaLibro(m_ctx, m_sel, stampa, prefPagine);
    }
    // The books with entries of the request, each window's kind of books.
    virtual QList<LibroRegIva> LibriConMovimenti() = 0;
    // The message of a request without books.
    virtual QString TestoSenzaMovimenti() const = 0;
    // Whether the book of the typed prefix, just read, may be printed by this window.
    virtual bool LibroPrefissoValido() const = 0;
    // Why the prefix typed cannot be printed.
    virtual QString PrefissoNonValido() const
    {
        return QStringLiteral("Si prega di inserire un prefisso valido");
    }
    // The per-book window of the current book, before its load.
    virtual FinestraAltriDatiRegistro *NuovaFinestraAltriDati() = 0;
    // What the per-book window shows of the book once loaded, beyond its caption.
    virtual void MostraLibroAltriDati(const LibroRegIva &) {}
    // A load error, told the user the window's way.
    virtual void ErroreCaricamento(const QString &testo) = 0;
    // The message of a final print left interrupted that stops a new request.
    virtual QString TestoStampaInterrotta() const = 0;
    // The chosen kind of register ("V", "A", ...; empty when none), and the saved one chosen again.
    QString TipoRegistro() const;
    void MostraTipoRegistro(const QString &tipo);
    // The prefixes of the books of the chosen kind, from the company's parameters.
    QString ElencoPrefissi() const;
    // The selections only one of the windows has, to and from its controls; the data-in-print
    // option is shown each window its way.
    virtual void LeggiOpzioniProprie() {}
    virtual void MostraOpzioniProprie() = 0;

    // The print phases left by this window's prints (the error told the user); false on an error.
    bool LeggiInSospeso(QList<RecuperoRegIva::StampaInterrotta> &inSospeso);
    // The load both windows share, after the window's own fields; false when it failed.
    bool CaricaRegistro(qint32 contestoAiuto);
    // The unload once the window accepted it.
    void ScaricaRegistro(bool &annulla);
    // A print request: its checks, its books (m_libri) and the selections saved, then the loop
    // over the books; it stops, after telling the user, at the first check that fails.
    void StampaRichiesta();
    // The part of the choice of a kind of register both windows share; corrispettivi: the kind
    // has a substitute date in a reprint.
    void TipoRegistroScelto(bool corrispettivi);
    // The number and date of the last protocol printed, from the statement reading UltDocStam and
    // DataUltDocStam of the typed year's book (valori: its values after the year); riga reads the
    // row's other fields. -1 when nothing was read (no year, an error), 0 without a book, 1 with it.
    int MostraUltProt(const QString &sql, const QList<Variant> &valori,
                      const std::function<void(DbRecordset &, const QString &)> &riga = {});
    // The run of the current book on the window's print class: margins into the options, the
    // print (lancio in place of the class when set), the wait for the preview.
    EsitoStampa StampaLibroCorrente(StampaBase &stampa, const std::function<EsitoStampa()> &lancio = {});

    // The rows of the kind of print, the dates, the year and the kind of register (tipi: its
    // options); the rows of the prefix, its last protocol printed and the sequence check; the row
    // of the data in print and the orientation.
    void CreaTipoEDate(QGridLayout *griglia, int &riga, const QStringList &tipi);
    void CreaPrefisso(QGridLayout *griglia, int &riga);
    void CreaDatiOrientamento(QGridLayout *griglia, int &riga);
    // The reprint's frame (FrmRistampa), red when titled.
    QGroupBox *CreaRistampa(const QString &titolo);
    int Msg(const QString &testo, const QStringList &pulsanti = {QStringLiteral("&Ok")});
    // False, after telling the user, when the window is already open on this terminal.
    bool UnaPerTerminale();
    // A print left in progress that stops a request: running, or to be recovered first.
    void FermaPer(const RecuperoRegIva::StampaInterrotta &s);
    void RestituisciDestinazione();
    // A request's run over its books: the window stays until it ends, no book overwrites the file
    // of another, and at the end the user hears where each book went.
    void IniziaCorsaStampe();
    void RegistraFileLibro(const QString &file);
    void FineCorsaStampe();

    ContestoLibro m_ctx;
    SelRegIva m_sel;
    QList<LibroRegIva> m_libri;
    QStringList m_fileLibri; // "book: file" of the run's books printed to a file
    int miLibroCorr = 0;     // the book of m_libri in print
    QString msPrefPagine;    // the book whose page counter the current book continues
    bool mbNcAcqNoSepar = false;
    bool mbStaVideo = false;
    int miStaVidPrec = 0;
    // Held over the loop, from its first book to its end: the per-book window, the prints and the
    // steps between them let events through.
    std::optional<RichiestaInCorso> m_ciclo;
    // Held while the window is loaded: a second copy on the terminal cannot take it.
    std::unique_ptr<BloccoLibro> m_unaPerTerminale;

    QCheckBox *CheControlloSequenza = nullptr;
    QLabel *labNumUltimo = nullptr;
    QPointer<FinestraAltriDatiRegistro> m_altDat;

private:
    QString msNome;
    QString msTitolo;
};
