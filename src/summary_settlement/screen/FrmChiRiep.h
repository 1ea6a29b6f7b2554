#pragma once

#include "ChiuIva.h"
#include "ContestoRiep.h"
#include "ContestoStampaLibro.h"
#include "EsitoStampa.h"
#include "FinestraPrincipale.h"
#include "IFinestraStampa.h"
#include "OpzSta.h"
#include "PagineLibro.h"
#include "RichiestaRiep.h"
#include "StatoRiep.h"

#include <functional>
#include <memory>
#include <optional>

class BloccoLibro;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;
class StChiRiep;

// What the summary window works with: the company database, the menu's parameters and the
// currency decimals (through the book print's context), this terminal and the decimals and
// rounding of the quarterly interest.
struct ContestoChiRiep {
    ContestoStampaLibro libro;
    QString terminale;
    ChiuIva::DecimaliValuta decimali;
};

// "Chiusura iva riepilogativa di più attività": for a month or the year, adds up the
// settlements each VAT activity stored into the firm's summary, stores it and prints it.
class FrmChiRiep : public FinestraPrincipale, public IFinestraStampa
{
    Q_OBJECT

public:
    explicit FrmChiRiep(const ContestoChiRiep &contesto, QWidget *parent = nullptr);
    ~FrmChiRiep() override;

    bool Carica() override;
    void VisStaAttuale() override;
    void PassaA() override;
    QWidget *Finestra() override { return this; }

    std::unique_ptr<OpzSta> mgOpzSta;
    // Created at the first print and kept with its page number until the window goes.
    std::unique_ptr<StChiRiep> mgSta;
    bool mbFattoVis = false;
    // True while the preview window (FrmVStampa) is open; a print to the screen waits on it.
    std::function<bool()> ogAnteprimaAperta;

    void ComStampa_Click() override;
    void cmdStaVid_Click();
    void comSceStam_Click();
    void ComChiudi_Click();
    void OptTipoChiusura_Click(int indice);
    void TimSel_Timer();
    void txt_GotFocus(int indice) override;
    void txt_LostFocus(int indice) override;
    void txt_KeyUp(int indice, int keyCode, int shift) override;

    void LeggiUltPagRegIva();
    void PeriodDiverse();

    // The summary state of the window's last computation, and how its last print ended.
    const StatoRiep &Stato() const { return m_stato; }
    std::optional<EsitoStampa> UltimoEsito() const { return m_esito; }
    bool ElabInCorso() const { return InRichiesta(); }

protected:
    // Refused while the window computes or prints.
    void Form_Unload(bool &annulla) override;
    // The refusal in this window's own wording, in the frame's one box.
    QString TestoStampaAttiva() const override;

private:
    void CreaControlli();
    QRadioButton *OptTipoChiusura(int indice) const;
    QLabel *Label1(int indice) const;
    int Msg(const QString &testo);
    // The paid-VAT field as an amount: nullopt when empty; false when it holds no amount.
    bool Versata(QLineEdit *campo, std::optional<Valuta> &importo) const;
    void Decodifica();
    void EseguiRichiesta(const RichiestaRiep &richiesta);
    // The register whose pages the summary numbers, for the year (PagineLibro::LibroChiusure): the
    // sales register, else the receipts register, with its last page; false when neither has a book.
    // Raises on a reading error.
    bool LibroPagine(qint16 anno, PagineLibro::Chiusure &libro) const;
    // The first page proposed in Txt(40): the page after the register's last one.
    void ProponiPrimaPagina();
    // A run with numbered pages, by the page rule: the register's lock, taken for the run; under it no
    // final print of its pages unfinished and its counter read. False, after the message, when the
    // register has no book, is held elsewhere, has such a print or a counter that cannot be read.
    // Raises on a reading error.
    struct PagineRiep {
        PagineLibro::Libro libro;
        std::unique_ptr<BloccoLibro> blocco;
        qint32 ultima = 0;
    };
    bool PrendiPagine(qint16 anno, PagineRiep &pagine);
    // The pages a run that stored its rows printed, up to ultima, raise the register's counter.
    void RegistraPagine(const PagineRiep &pagine, qint32 ultima);

    ContestoChiRiep m_ctx;
    ContestoRiep m_riep;
    StatoRiep m_stato;
    std::optional<EsitoStampa> m_esito;
    QString msTitoloForm;
    qint16 miAnnoPrec = 0;
    QString msAttivitaPrec;
    qint16 miMesePrec = 0;
    qint32 mlUltPagReg = 0;
    // The first page the window proposed (nullopt: none); a run reads the counter again under the lock.
    std::optional<qint32> m_paginaProposta;

    QLabel *Lab5 = nullptr;
    QLabel *labStaAttuale = nullptr;
    QTimer *TimSel = nullptr;
};
