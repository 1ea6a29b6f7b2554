#pragma once

#include "CensimentoIva.h"
#include "ContestoChiuIva.h"
#include "DestinazioneIva.h"
#include "EsitoStampa.h"
#include "FinestraPrincipale.h"
#include "IFinestraStampa.h"
#include "LiquidazioneIva.h"
#include "OpzSta.h"
#include "PeriodoChiuIva.h"
#include "StatoChiuIva.h"
#include "TotaliChiuIva.h"
#include "mainStLumbraMargine.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;
class BloccoLibro;
class QWidget;
class StChiuIvaSta;
class frmChiuIvaAltDat;

// "Chiusura IVA": the periodic VAT settlement of one VAT activity for one year (a month or a
// quarter, the annual closing, or the recalculation of the operations of the stored periods), as
// a trial, a definitive run or a reprint. The window proposes the year, the activity, the period
// and the first page, shows the year's initial VAT data and the dates still to be VAT-updated,
// keeps its options consistent and holds the state the settlement run works on.
class frmChiuIva : public FinestraPrincipale, public IFinestraStampa
{
    Q_OBJECT

public:
    static constexpr int ContestoAiuto = 44800;

    explicit frmChiuIva(const ContestoChiuIva &contesto, QWidget *parent = nullptr);
    ~frmChiuIva() override;

    bool Carica() override;
    void VisStaAttuale() override;
    QWidget *Finestra() override { return this; }

    // Outcome of the other-data window: -1 idle, 1 confirmed, 0 cancelled or print stopped.
    int oiAltriDati = -1;
    // 1 while a run waits on the other-data window, -1 otherwise: the print button does nothing.
    int oiInDett = -1;
    // The other-data window of the run now open.
    QPointer<frmChiuIvaAltDat> ogChiuIvaAltDat;

    // The print options, for the window's whole life.
    std::unique_ptr<OpzSta> mgOpzSta;
    // The destination dialog (FrmSceltaStam); the window gives it its options.
    std::function<void(OpzSta &)> ogSceltaDestinazione;

    const ContestoChiuIva &Contesto() const { return m_ctx; }
    StatoChiuIva &Stato() { return m_stato; }
    // The totals of the run: by register kind, register and rate (ogChiuIve), the lines of the
    // periodic return (ogChiuIvaDati) and the accumulators.
    TotaliChiuIva::TotaliLiquidazione &Totali() { return m_totali; }
    std::shared_ptr<scChiuIve> ogChiuIve() const { return m_totali.ogChiuIve; }
    std::shared_ptr<scChiuIvaDati> ogChiuIvaDati() const { return m_totali.ogChiuIvaDati; }

    // The choices of the option groups, read at each use.
    ChiuIva::TipoChiusura TipoChiusura() const;
    ChiuIva::TipoElab TipoElab() const;
    // Nessuna when the activity is not under article 74-ter, or while no kind is chosen.
    ChiuIva::TipoChiusura74Ter TipoChiusura74Ter() const;
    int Intestazione() const;
    // Chooses an option in code; its click handler runs as for a click, unless it is running.
    void Scegli(const QString &gruppo, int indice);

    // Buttons, options and fields.
    void ComStampa_Click() override;
    void cmdStaVid_Click();
    void comSceStam_Click();
    void ComChiudi_Click();
    void ComHlp_Click(int indice);
    void OptTipoChiusura_Click(int indice);
    void OptTipoChiusura74Ter_Click(int indice);
    void OptTipoElab_Click(int indice);
    void OptIntestazione_Click(int indice);
    void TimSel_Timer();
    void txt_GotFocus(int indice) override;
    void txt_LostFocus(int indice) override;
    void txt_KeyUp(int indice, int keyCode, int shift) override;

    // The year's data.
    void LeggiDatiGenDichPeriodica();
    // proponi: the period after the last one closed, and the fourth quarter's box, as for a new
    // request; otherwise the period and the box stay as the user set them.
    void LeggiDatiInizialiIva(bool proponi = true);
    // The boxes as the stored rows chose: "Tener conto dell'IVA versata nel 4o trimestre" of a quarterly
    // payer's annual closing by its stored fourth quarter, "Non aggiornare l'iva versata" of a reprint by
    // the period's own row.
    void ProponiScelteMemorizzate();
    void CercaMovimentiNonAggiornati();
    // The last periods closed definitively, read again; false, with the message, when they cannot be.
    bool RileggiUltimoPeriodo();
    // Throws ErroreEsecuzione when the register cannot be read.
    void LeggiUltPagRegIva();
    void AvvisoRegistrazioniInCorso();
    // The days of a period by the closing kind chosen.
    PeriodoChiuIva::Date CalcolaDatePeriodo(const QString &psTipoLiq, int piPeriodo, int piAnno) const;

    // The settlement run, from the print button once the window is free.
    void ElaboraChiusura();
    // The end of a run, when the other-data window unloads: prints what was confirmed, stores it
    // when the print completed, and gives the window back to the user.
    void DopoStampa();
    // An end asked while the run goes on, refused in the window's words: the other-data window,
    // asked first by the program's end, answers so while its unload waits on the run's print.
    void RifiutaChiusuraInCorsa() { MostraStampaAttiva(); }
    // Hands every parameter of the print to the print class and runs it; after a print to the
    // screen it returns once the preview has been closed.
    EsitoStampa AvviaStampaChiusura();

    // Steps of a run, shared with the recalculation. Each shows its own failure.
    // The in-progress test of the working twins: takes and keeps the twins' lock for the run; a
    // live run elsewhere is refused; rows left by a dead run are emptied only when the user says
    // so. false: stop.
    bool GemelleLibere();
    // Empties the progressives' twins and, with cash-basis VAT, the cash twins; on success the
    // run owns them until the clean-up. false: stop.
    bool SvuotaGemelle();
    // The VAT update and the cash-basis engine simulated on the twins over the dates given, the
    // cash-basis days one by one with the given note mode; the error text, empty on success.
    // Shows nothing.
    // censisci: the update stops on the registrations of the range it would leave out of the
    // settlements (a trial names those of its period itself, after the simulation).
    QString SimulaDate(const QString &da, const QString &a, bool tuttiStati, qint16 modoNoteGiorni,
                       bool censisci);
    // Margin-scheme figures (entry-state selector 9 or 10) and totals of mtDataIniPer to
    // mtDataFinPer, with the computation of the return lines. false: a step failed.
    bool CalcolaTotaliPeriodo(int selettoreStati);
    // Takes the settlement lock of the year and activity for the run. false: held elsewhere or
    // not obtained, with its message.
    bool BloccaLiquidazione();
    // Takes the progressives' lock shared for the run (AggioIva::BloccaLetturaProgressivi). false:
    // a real VAT update runs, or the lock was not obtained, with its message.
    bool BloccaProgressivi();
    // The clean-up of every stop and of the end of a run: twins emptied and simulation marks
    // cleared when the run owns the twins, the destination given back, the locks released, the
    // window let go.
    void Pulizia();
    // The recalculation of the operations of the stored periods (its own file).
    void RicalcolaOperazioni();
    bool TuttiPeriodiElab(int piNumPeriodi);

    // The run's margin-scheme figures, handed to the print.
    const FigureMargine &FigureMarginePeriodo() const { return m_margine; }
    // True from the start of a run's preparation to its hand-over or stop.
    bool InElaborazione() const { return m_inElab; }
    // The print of the last run; null before the first print.
    StChiuIvaSta *StampaChiusura() const { return mgStChiuIvaSta.get(); }
    // Whether the preview of a print to the screen is still open; the print services' by default.
    std::function<bool()> ogAnteprimaAperta;

protected:
    void Form_Unload(bool &annulla) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void CreaControlli();
    QRadioButton *Opzione(const QString &gruppo, int indice) const;
    int Scelto(const QString &gruppo) const;
    void EseguiClick(const QString &gruppo, int indice);
    int Msg(const QString &testo, const QStringList &pulsanti = {QStringLiteral("&Ok")},
            const QString &titolo = ChiuIva::TitoloChiusura);
    void RipristinaDestinazione();
    void ProponiPrimaPagina();
    // Steps of the run.
    bool EseguiElaborazione();
    bool ControllaSequenzaPeriodo();
    // The annual closing's "Tener conto dell'IVA versata nel 4o trimestre" against the stored quarter.
    bool QuartoTrimestreComeMemorizzato();
    bool ControllaDateSimulazione();
    bool RileggiSottoBlocco();
    // Before a definitive annual closing: false when the user does not confirm it.
    bool ConfermaChiusuraAnnuale();
    // Before a definitive annual closing writes next year's opening credit: the periods of that year
    // stored already that used more than it, named.
    void AvvisoCreditoAnnoSeguente();
    // An article 74-ter closing with a margin that bears VAT and no VAT code of its rate: false,
    // with the message that names the code to mark.
    bool ControllaAliquotaArt74Ter();
    // The reprint of an "Art. 74 Ter" closing: the figures its period (or year) stored, for the print;
    // false, with the message, when there is no row or a figure cannot be read.
    bool LeggiArt74TerMemorizzato();
    // The summary closing ("Riepilogativa") of a 74-ter activity before the "Art. 74 Ter" closing of
    // its period (or year) has run definitively: a definitive run stops, false, with the message
    // that says to run that closing first; a trial shows the same and goes on.
    bool ControllaChiusuraArt74Ter();
    // The registrations of the period that the run would not count (CensimentoIva::DiLiquidazione):
    // named, and a definitive run stops (false) before it writes anything; a trial goes on with
    // the notice, which tells those its figures hold from those they leave out.
    bool ControllaRegistrazioniFuori();
    // The period's first and last month (1 and 12 for the year, or before the period's dates are set).
    std::pair<int, int> MesiPeriodo() const;
    // The company's cash-basis scheme, as the VAT update and the census read it.
    DestinazioneIva::Regime RegimeIvaCassa() const;
    bool PreparaGemelle();
    // A definitive run with numbered pages: the book whose pages it numbers (found again), its lock,
    // and under it the first page by the page rule (PagineLibro); false, named, when the book has no
    // row, an unfinished final print numbered its pages, its counter cannot be read or a first page
    // typed at or below it.
    bool BloccaRegistro();
    // A trial or a reprint with numbered pages records no page: when a final print of their book is
    // unfinished they print over its paper, which the end of the run says (the text, else empty).
    QString PagineDaNonConservare();
    void ApriAltriDati();
    bool Memorizza();
    ChiuIva::PeriodoLiquidazione PeriodoCorrente() const;
    TotaliChiuIva::RichiestaTotali RichiestaTotaliPeriodo() const;
    // What the sheet prints from the run's totals beside the return lines.
    FigureStampa::Foglio FoglioDeiTotali() const;
    // Puts what the sheet prints from the totals back into them: a reprint's kept parts.
    void RiportaFoglio(const FigureStampa::Foglio &foglio);
    bool Cassa() const;
    // "Non aggiornare l'iva versata" on a periodic closing: the quarter is paid with the annual
    // return.
    bool QuartoConLaDichiarazione() const;
    // The box "Non aggiornare l'iva versata", or on a reprint the stored row's choice.
    bool NonAggiornareIvaVersata() const;
    void MostraMessaggi(const QList<Messaggi::Messaggio> &messaggi);
    bool Uguale(const QString &valore, const char *codice) const;

    ContestoChiuIva m_ctx;
    StatoChiuIva m_stato;
    TotaliChiuIva::TotaliLiquidazione m_totali;
    QStringList m_clickInCorso;
    FigureMargine m_margine;
    std::unique_ptr<StChiuIvaSta> mgStChiuIvaSta;
    // The run's locks: the working twins (a trial), the settlement of the year and activity (a
    // store), the progressives it reads, the register whose page counter a definitive run advances.
    std::unique_ptr<BloccoLibro> m_bloccoGemelle;
    std::unique_ptr<BloccoLibro> m_bloccoLiquidazione;
    std::unique_ptr<BloccoLibro> m_bloccoProgressivi;
    // What a trial's simulated update named: registrations of the simulated range without a
    // destination, which the census of the period may not hold (another period's, closed since).
    std::vector<CensimentoIva::Voce> m_fuoriSimulazione;
    std::unique_ptr<BloccoLibro> m_bloccoRegistro;
    // The first page the window proposed in Txt(80) (nullopt: none): a definitive run reads it again
    // from the counter under the register's lock.
    std::optional<qint32> m_paginaProposta;
    // What the end of a trial or reprint says of an unfinished final print of its book.
    QString m_pagineDaNonConservare;
    bool mbGemelleInUso = false; // the run emptied the twins: the clean-up empties them again
    // The reprinted row left its payment block empty ("Non aggiornare l'iva versata" ticked then).
    bool m_ristampaSenzaVersamento = false;
    // What the "Art. 74 Ter" closing being reprinted stored.
    std::optional<ChiuIva::RistampaArt74Ter> m_art74TerMemorizzato;
    // The reprint found the figures its definitive kept (else what its sheet says of it).
    bool m_figureConservate = false;
    QStringList m_notaRistampa;
    // Why the run's store keeps no printed figures beside its row (FigureStampa::Verifica); empty when
    // it keeps them.
    QString m_figureNonConservabili;
    // Held from a run's start to its end (its clean-up), the other data and the print included.
    std::optional<RichiestaInCorso> m_corsa;
    bool m_inElab = false;
    bool mbCorsaAperta = false;     // a run was handed over and waits for its end
    QString m_datiInizialiMancanti; // year and activity whose missing initial VAT data were told

    QLabel *Lab20 = nullptr;
    QLabel *LabDataUltAgg = nullptr;
    QLabel *LabelDataUltAggCassa = nullptr;
    QLabel *LabDataUltAggCassa = nullptr;
    QLabel *LabDataUltChius = nullptr;
    QLabel *LabTipoLiq = nullptr;
    QLabel *LabUltPerElab = nullptr;
    QLabel *Lab28 = nullptr;
    QGroupBox *FraChiusura = nullptr;
    QGroupBox *FraChiu74Ter = nullptr;
    QGroupBox *FraTipoElab = nullptr;
    QGroupBox *FraSimulo = nullptr;
    QGroupBox *FrmIntestazione = nullptr;
    QCheckBox *CheTenerConto = nullptr;
    QCheckBox *cheNoStampo1921 = nullptr;
    QCheckBox *CheDetta = nullptr;
    QCheckBox *cheInDettRevCha = nullptr;
    QCheckBox *cheInDettRSM = nullptr;
    QCheckBox *cheInDettIvaAgri = nullptr;
    QCheckBox *CheContrIva = nullptr;
    QCheckBox *CheStaNumPag = nullptr;
    QLabel *LabMessAgg = nullptr;
    QLabel *LabMessAnnoDefinitiva = nullptr;
    QWidget *picElab = nullptr;
    QLineEdit *txtInElab = nullptr;
    QLabel *labStaAttuale = nullptr;
    QTimer *TimSel = nullptr;
};
