#pragma once

#include "ContestoStaIvaCassa.h"
#include "DbRecordset.h"
#include "SqlStaIvaCassa.h"
#include "StampaBase.h"
#include "Valuta.h"

#include <QString>

// "Stampa situazione fatture iva per cassa": for the purchases (supplier accounts) and then the
// sales (customer accounts), one row per cash-basis invoice with its taxable, tax and total
// (with its variation notes), what is still to be paid or collected, what was collected in
// the year on invoices of earlier years and whether its VAT fell due by the one-year term,
// with a totals row per block; at the end of a year or at a date. Landscape, under the
// standard page header; the subtitle only on the first page. The window creates one object on
// its first print and keeps it, so the members carry over from one print to the next.
class StaIvaCassa : public StampaBase
{
public:
    explicit StaIvaCassa(const ContestoStaIvaCassa &contesto);
    ~StaIvaCassa() override;

    // Set by the window before each print.
    bool obFineAnno = false; // at 31/12 of oiAnno rather than at a date
    qint16 oiAnno = 0;
    QString osAttivita;
    QString osDataCorr; // the situation date as shown, printed in a current situation's subtitle
    bool obAnniPrec = false;
    bool obScaduti = false;
    bool obAcquisti = true;
    bool obVendite = true;
    QString osDataSaldo; // empty, or a date: only invoices whose one-year date is on or before it
    int oiOrdinamento = 1;

    // The statement of one set of cash-basis tables and the whole statement, as the current
    // members and the company's parameters give them.
    SqlStaIvaCassa::Istruzione SqlBase(const QString &psNomeTabTes, const QString &psNomeTabInc,
                                       const QString &psNomeTabDet, const QString &psNomeTabIncDet,
                                       bool pbAttuale);
    SqlStaIvaCassa::Istruzione ComponiSql();
    // The seven running totals back to 0.
    void AzzeraTot();

    // The running totals, as the rows printed so far add them (tests read them).
    struct Totali {
        Valuta fatImpon, fatImpos, fatTotale, resImpon, resImpos, precImpon, precImpos;
    };
    const Totali &TotaliCorrenti() const { return m_tot; }

protected:
    QString Titolo() const override { return msTitolo; }
    int Orientamento() const override { return 2; }
    void InizioCorsa() override;
    void Prepara(Stampa &pgStampa) override;
    // Opens the rows: with none the print ends before its output opens.
    bool CiSonoDati() override;
    EsitoStampa StampaPagine(Stampa &pgStampa) override;
    void Rilascia() override;
    void SegnalaNienteDaStampare() override;

private:
    SqlStaIvaCassa Impostazioni() const;
    void StaSottoTitolo();
    void DefColonne();
    int Colonna(const QString &psCampione, int piLar, const QString &psCodice = QString());
    void StaIntestColonne();
    void StaRiga();
    void SaltoPagina(int piNumRig, bool &pbSaltato);
    void StaTotali();
    bool RigaAcquisto() const;
    Variant Campo(const QString &nome) const;
    Valuta Importo(const QString &nome) const;
    QString Formatta(Valuta importo) const;

    ContestoStaIvaCassa m_ctx;
    QString msChiaveSta;
    QString msTitolo = QStringLiteral("Stampa situazione fatture iva per cassa");
    DbRecordset mgRs;
    QString msHandle;
    bool mbIntestato = false;
    bool mbNuovaPag = false;
    QString msMaschera;
    bool mbAcquisti = false;
    bool mbMultiAtt = false;
    Totali m_tot;

    int miColNumDoc = 0, miColDataDoc = 0, miColAnnoReg = 0, miColNumReg = 0, miColConto = 0;
    int miColFatImpon = 0, miColFatImpos = 0, miColFatTotale = 0, miColResImpon = 0, miColResImpos = 0;
    int miColPrecImpon = 0, miColPrecImpos = 0, miColNota = 0, miColFineAnno = 0;
};
