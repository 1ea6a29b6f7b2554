#pragma once

#include "IControlloRighe.h"
#include "LiquidazioneIva.h"
#include "StampaLibro.h"
#include "Valuta.h"
#include "mainStLumbraMargine.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class scChiuIvaDati;
class scChiuIve;
class scChiuIvaTot;
struct scChiuIvaDett;

// The print of a periodic VAT settlement: a section per register kind (sales, purchases,
// receipts), each with its kind total and, when the kind has two or more registers, each register,
// by VAT rate, with the kind's special lines and the non-deductible and exempt summaries; the
// plafond; the ventilation of receipts; the settlement result with credits and payment details;
// on an annual closing the margin-scheme block. An article 74-ter closing prints the article
// 74-ter section alone and hands its three results back in ogChiuIvaDati.
//
// The settlement window keeps one instance, sets the public members and calls AvviaStampa, which
// answers how the job ended; olUltPagRegIva then holds the last page printed. The window stores
// the run's results only when the print is Completata.
class StChiuIvaSta : public StampaLibro, public IControlloRighe
{
public:
    explicit StChiuIvaSta(const ContestoStampaLibro &pgContesto);

    std::shared_ptr<scChiuIve> ogChiuIve;         // the period's totals by register and kind
    std::shared_ptr<scChiuIvaDati> ogChiuIvaDati; // the period's figures; the 74-ter section writes three
    qint16 oiAnno = 0;
    qint16 oiPeriodo = 0; // a month when osTipoLiq is "M", else a quarter
    QString osAttivita;   // the VAT activity, read by the 74-ter section
    ChiuIva::TipoElab oiTipoElab = ChiuIva::TipoElab::Prova;
    // Annuale is the annual closing; the other kinds print as a periodic closing.
    ChiuIva::TipoChiusura oiTipoChiusura = ChiuIva::TipoChiusura::Periodica;
    QString osTipoLiq;         // "M" monthly, "T" quarterly
    QString osFormVal;         // the window's amount mask, for the result section
    qint16 oiDetta = 0;        // 1: lines by VAT rate ("Dettaglio codici iva:")
    qint16 oiIntestazione = 0; // 0 full page header, 1 the title line alone
    double odMargAlt = 0;      // default top and bottom margins of the job
    double odMargBas = 0;
    bool obNoStampa1921 = false;   // leave out special credits, quarterly interest and the outcome
    bool obStampa1921Nota = false; // "Non aggiornare l'iva versata:": the result lines carry "(*) "
    QString osArt74Ter;            // "S" for an activity under article 74-ter
    ChiuIva::TipoChiusura74Ter oiArt74TerChiu = ChiuIva::TipoChiusura74Ter::Nessuna;
    qint16 oiUnicaDetraib = 0;     // purchase registers the deductible-VAT step went through
    double odPercDetrAcqUnica = 0; // the deduction percentage of the first of them
    FigureMargine ogFigureMargine; // the period's margin-scheme figures
    bool obDettIvaAgri = false;    // "Iva Agricola in dettaglio"
    qint32 olUltPagRegIva = 0;     // in: the first page number; out: the last page printed
    bool obStaPagRegIva = false;   // "Stampa numero pagina": "page/year" in the header
    // The reprint of an article 74-ter closing: the figures its period stored, which it prints.
    std::optional<ChiuIva::RistampaArt74Ter> ogArt74TerMemorizzato;
    // A reprint that prints the figures its definitive kept; otherwise the lines that say it could not.
    bool obFigureConservate = false;
    QStringList osNotaRistampa;

    // Starts a new page with its header (and the column headings for piQualeIntestazione 1) when
    // piNumRig more lines do not fit; the margin-scheme block calls it back.
    void CtrRiga(int piNumRig, bool &pbSaltato, int piQualeIntestazione) override;

protected:
    void AzzeraCorpo() override;
    DatiLibro PreparaClasse() override;
    void PreparaMaschere() override;
    void Corpo() override;
    void ImpostaColonne() override;
    void IntestazioniSezione() override;
    void PrimaDelSalto() override;
    void IntestazionePagina() override;
    QString TestoPagina() const override;
    void ChiudiPagina() override;

private:
    // Taxable amount and VAT of one line.
    struct Coppia {
        Valuta imponibile, imposta;
        bool Zero() const { return imponibile.eZero() && imposta.eZero(); }
        Coppia &operator+=(const Coppia &o)
        {
            imponibile += o.imponibile;
            imposta += o.imposta;
            return *this;
        }
        bool operator==(const Coppia &) const = default;
    };
    // The "of which" lines, by the amounts they show (the same members for sales and purchases).
    enum class DiCui {
        Trasporti,
        SospesaIncPag,
        SospesaFatture,
        SplitPayment,
        CassaIncPag,
        CassaAnno,
        CassaScaduta,
        CassaFatture,
    };
    template <typename R> static Coppia ImportiDiCui(const R &r, DiCui peDiCui);
    // The special lines of sales and purchases, by the amounts they show.
    enum class Speciale { ReverseCharge, IntraCee, Autofatture, ImportNoCee, ImportRsm };
    static bool Condizione(const scChiuIvaTot &v, Speciale s);
    template <typename R> static Coppia ImportiSpeciale(const R &r, Speciale s);
    static Coppia ImportiAutofatture(const scChiuIvaTot &v);
    static Coppia ImportiAutofatture(const scChiuIvaDett &d);
    struct BloccoSpeciale;
    // What a register section keeps for one call.
    struct Sezione {
        QChar tipo;
        int conta = 0;          // entries of the kind, one register and its total counted as one
        bool beniUsati = false; // the used-goods debit line was printed
    };
    // What the blocks of one entry share.
    struct Voce {
        const scChiuIvaTot &v;
        QString chiave;
        bool totale = false; // the kind total, not a register
        double percDetr = 0; // purchases: the deduction percentage of the entry
        bool marca = false;  // a register printed the label of a special block
    };
    // The working values of the result section.
    struct StatoRisultato {
        QString nota;   // "(*) " before the marked labels
        Valuta credito; // the period's credit, set by the credit outcome
        bool separatore = false;
    };
    struct Conteggio {
        int righe = 0;
        bool aperta = false;
    };

    QString TitoloChiusura() const;
    bool TestoFisso() const;
    bool Annuale() const { return oiTipoChiusura == ChiuIva::TipoChiusura::Annuale; }
    bool Attivita74Ter() const;
    static bool EsTotale(const scChiuIvaTot &v);

    // Output. Every line goes through these: the first field of a line makes sure the line fits
    // on the page, so no line prints past the page foot whatever a block asked for.
    void Stile(const QString &psStile);
    void Campo(int piCol, QChar pcAllin, const QString &psTesto);
    void TestoRiga(double pdLar, const QString &psTesto);
    void ACapo();
    void ApriRiga();
    // CtrRiga for the current section followed by the stop test; false when the user stopped.
    bool Spazio(int piNumRig);
    QString Imp(Valuta puImporto) const;
    QString ImpVal(Valuta puImporto) const;
    void InvertiCorsivo();
    void StampaTitoliColonne();
    void RigaTitolo();
    void RigaAsterischi(bool pbFineRiga);
    // Lines the given part of the result section prints, counted without printing them.
    int ContaRighe(void (StChiuIvaSta::*pgParte)(StatoRisultato &), StatoRisultato pgStato);

    // Register sections.
    bool StampaSezioneRegistri(QChar pcTipo);
    bool StampaVoce(Sezione &pgSez, Voce &pgVoce);
    bool FineVoce(const Sezione &pgSez, Voce &pgVoce);
    bool RigheAliquota(const Voce &pgVoce, QChar pcTipo);
    // One line of amounts by rate: taxable, VAT and the rate (or a VAT code's description).
    bool RigaAliquota(const Coppia &pgRiga, const QString &psAliquota);
    bool DebitoBeniUsati(Sezione &pgSez);
    bool StampaBloccoSpeciale(Voce &pgVoce, const BloccoSpeciale &pgBlocco);
    bool TotaleVendite(const Voce &pgVoce);
    bool DiCuiSemplice(const Voce &pgVoce, DiCui peDiCui, const QString &psEtichetta);
    bool DiCuiDettagliato(const Voce &pgVoce, DiCui peDiCui, const QString &psEtichetta, bool pbCorsivo);
    bool ProRataAgricolo(const Voce &pgVoce);
    bool AcquistiTotale(const Voce &pgVoce);
    bool AcquistiDetraibili(const Voce &pgVoce);
    bool Ventilazione(const Voce &pgVoce);
    bool TrasportatoriAnnoSuccessivo(const Voce &pgVoce, QChar pcTipo);

    // Summaries.
    bool StampaPlafond();
    bool StampaRiepilogoNonDetraibili(const scChiuIvaTot &pgVoce, const QString &psChiave);
    bool StampaRiepilogoEsenti(const scChiuIvaTot &pgVoce, const QString &psChiave, const QString &psTipo);

    // Settlement result.
    bool StampaLiquidazione();
    void RisultatoLiquidazione(StatoRisultato &pgStato);
    void DebitiECrediti(StatoRisultato &pgStato);
    void RigaImporti(const QString &psEtichetta, const Valuta *puDebito, const Valuta *puCredito);
    void RigaImporto(const QString &psEtichetta, Valuta puImporto);
    void RegolaChiusura();
    void Riconciliazione(StatoRisultato &pgStato);
    void EstremiVersamento();

    // Article 74-ter.
    bool StampaArt74Ter();
    void PrepDescrRigaArt74(const QString &psTitTot, const QString &psdescTot, Valuta puTot, bool pbStampaTot,
                            bool pbStampaTitolo);
    void RigaArt74(const QString &psCodice, const QString &psDescr, Valuta puCorrispettivi, Valuta puCosti);
    void StaRigaPreTotali(int piColSta);
    void PostStaRigaPreTotali();
    Valuta CreditoCostoPrecedente();
    Valuta ImponibileNetto(Valuta puLordo);
    QString ArrotIvaEuro() const;

    QString msTitoloPag;
    QString msFormImp;
    qint32 mlPagina = 0; // the page the next full header numbers
    bool mbPercDetrLibri = false;
    bool mbRigaAperta = false;
    int miIntestSezione = 1;     // the column headings after a page break in the current section
    int miQualeIntestazione = 1; // those of the page break being made
    Conteggio *mpConteggio = nullptr;

    int miColDescr = 0, miColImponibile = 0, miColImposta = 0, miColAliquota = 0;
    int miColImponibile2 = 0, miColImposta2 = 0;
    int miColDescrAgri = 0, miColCalcAgri = 0;
    int miColVentDescr = 0, miColVentAliq = 0, miColVentImp1 = 0, miColVentImp2 = 0, miColVentTot = 0;
    int miColTesto = 0;
    int miColArt74Cod = 0, miColArt74Descr = 0, miColArt74Imp1 = 0, miColArt74Imp2 = 0;
    int miColAsterischi = 0;
    int miColMarg1 = 0, miColMarg2 = 0, miColMarg3 = 0, miColMarg4 = 0, miColMarg5 = 0, miColMarg6 = 0;
    int miColMarg7 = 0, miColMarg8 = 0, miColMarg9 = 0;
};
