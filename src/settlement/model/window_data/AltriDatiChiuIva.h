#pragma once

#include "ChiuIva.h"
#include "LiquidazioneIva.h"
#include "Valuta.h"
#include "scChiuIvaDati.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

// What the other-data window shows of one control: its text (a box's text, a label's caption),
// whether it is shown and enabled, the state of a check box or a list, whether it shows the
// error colour, a label's fore colour and, for a box, its text when it got the focus.
struct StatoControllo {
    QString testo;
    bool visibile = true;
    bool abilitato = true;
    bool spuntato = false;   // a check box
    int scelta = -1;         // the list's chosen item, -1 none
    bool errore = false;     // background glColErrore
    qint32 coloreTesto = -1; // a label's fore colour (0x00BBGGRR); -1 keeps the designed one
    QString tag;
};

// What the model asks of the window: the frame's field routines and the bank lookup, applied to
// the window's fields.
class IServiziAltriDati
{
public:
    virtual ~IServiziAltriDati() = default;

    // An amount field left (UtilComuni.EsciCampo, kind 6): the text normalised with the mask;
    // false, with the text as it was, when it is not an amount.
    virtual bool NormalizzaImporto(QString &testo, const QString &maschera) = 0;
    // The payment date left (FunVarie.CtrData, kind -2): the fault's text, empty when it is right.
    virtual QString ControllaData(const QString &testo) = 0;

    struct Banca {
        QString codice;      // the field's code once decoded (a lookup may have replaced it)
        QString descrizione; // the bank's name, "** INESISTENTE **" for an unknown code
        QString abi;
        QString cab;
        bool errore = false; // the lookup left the field in the error colour
    };
    // Decodes a bank code through the lookup component ("Banca").
    virtual Banca DecodificaBanca(const QString &codice) = 0;
};

// The other-data window of the settlement apart from its widgets: the lines VP1 to VP30 of the
// period's return with the payment details, loaded from the period figures, kept consistent
// while the user edits them (the derived lines, the quarterly interest, the amount to pay and
// the payment block), checked when a field is left and on confirmation, and written back.
// Boxes are the elements of the array "Txt" by index; other controls go by their names.
class AltriDatiChiuIva
{
public:
    explicit AltriDatiChiuIva(IServiziAltriDati &servizi);

    // Set before Carica, as the settlement run hands them over.
    std::shared_ptr<scChiuIvaDati> ogChiuIvaDati;
    ChiuIva::TipoChiusura tipoChiusura = ChiuIva::TipoChiusura::Periodica; // the settlement window's option
    QString osTipoSta;        // "Prova", "Definitiva" or "Ristampa"
    qint16 oiAnno = 0;        // the settlement year
    double odImpostaMarg = 0; // margin-scheme VAT of the period
    bool obNoCalc1921 = false;
    bool obStampa1921Nota = false; // "Non aggiornare l'iva versata"
    bool obTenerConto = false;     // "Tener conto dell'IVA versata nel 4o trimestre"
    // A reprint whose definitive kept its figures: the payment's words are the kept ones too.
    bool obFigureConservate = false;
    QString msFormVal; // the window's own amount mask, for the VP12 pair
    ChiuIva::DecimaliValuta decimali;

    // Fills the controls from the period figures and the default means of payment, then the
    // derived lines and what each closing kind and period shows.
    void Carica(const QString &mezzoVersIva);
    void RicalcolaCampi(bool pbVP19Manuale);
    void GotFocus(int indice);
    // The checks and the recomputation of a box left; the messages to show, in order.
    QStringList LostFocus(int indice);
    // A key released on a box: true for F2 (113) or F3 (114) without Shift on the bank field,
    // which opens its lookup.
    static bool KeyUp(int indice, int keyCode, int shift);
    // The advance-method list: an item chosen (-1 none), or the Delete key.
    void Combo_Click(int scelta);
    void Combo_Canc();
    void CheAbilVP16_Click(bool spuntato);

    struct EsitoConferma {
        bool ok = false;
        QString messaggio;
        int fuoco = -1; // the box that gets the focus back
    };
    // The ordered checks of "&Confermi"; when all pass, the bank is completed and every field
    // written back into the period figures.
    EsitoConferma Conferma();
    void SalvaCampi();

    StatoControllo &Campo(int indice);
    StatoControllo &Controllo(const QString &nome);
    const QMap<QString, StatoControllo> &Controlli() const { return m_controlli; }
    static QString NomeCampo(int indice);
    // The indices of the boxes, in the array's order.
    static const QList<int> &IndiciCampi();

    // Infra-annual credit set aside in earlier periods and not yet used.
    Valuta mdCredInfraResiduo;
    // The bank code when its field got the focus.
    QString msBancaPrec;

private:
    // The controls as designed, before any load.
    void StatoIniziale();
    scChiuIvaDati &D() const { return *ogChiuIvaDati; }
    bool Annuale() const { return tipoChiusura == ChiuIva::TipoChiusura::Annuale; }
    bool Ristampa() const;
    // The stored lines of a reprint, shown as they are.
    void MostraMemorizzati();
    void NotaQuartoTrimestre();
    bool Periodica() const { return tipoChiusura == ChiuIva::TipoChiusura::Periodica; }
    bool Trimestrale() const;
    bool Mensile() const;
    Valuta Importo(int indice) const;
    Valuta ImportoLab(const QString &nome) const;
    QString F(Valuta importo) const;
    QString Fm(Valuta importo) const;
    void Imposta(int indice, Valuta importo) { Campo(indice).testo = F(importo); }
    // True when an amount to pay is paid with the period (DPR 100/1998 art. 1 c.4): above 0 and
    // not carried under the year's minimum.
    bool DaVersare(Valuta importo) const;
    void CaricaCampi(const QString &mezzoVersIva);
    void BloccoVersamento(bool visibile);
    void DecodificaBanca();
    void EtichettaF24(Valuta usato, Valuta disponibile);
    void SvuotaData();
    void SvuotaBanca();

    IServiziAltriDati &m_servizi;
    QMap<QString, StatoControllo> m_controlli;
};
