#pragma once

#include "ContestoGioBolla.h"
#include "FinestraLibro.h"
#include "GioBolla.h"
#include "SelGioBolla.h"

#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class BloccoLibro;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;
class StGioBolla;
class frmStaGioBolAltriDati;

// "Giornale Bollato": prints the general journal on numbered pages as a preliminary print, a
// final print or a reprint, after an optional balance check of the entries; a final print follows
// the crash-safe protocol, under the lock of the year's journal, and an interrupted one is
// recovered at the next opening.
class FrmStaGioBol : public FinestraLibro
{
    Q_OBJECT

public:
    explicit FrmStaGioBol(const ContestoGioBolla &contesto, QWidget *parent = nullptr);
    ~FrmStaGioBol() override;

    bool Carica() override;
    void PassaA() override;

    // Public members read and set by the frame, the print services and the recovery window.
    std::unique_ptr<StGioBolla> ogStStampa;
    QString osDataOp; // "S": the range is on protocol dates

    SelGioBolla &Sel() { return m_sel; }
    const ContestoGioBolla &Contesto() const { return m_ctx; }
    const GioBolla::Esercizio &EsercizioLetto() const { return m_es; }
    QPointer<frmStaGioBolAltriDati> Recupero() const;

    void ComStampa_Click() override;
    void cmdStaVid_Click() override;
    void comSceStam_Click() override;
    void OptTipoStampa_Click(int indice) override;
    void OptIntestazione_Click(int indice) override;
    void txt_GotFocus(int indice) override;
    void txt_LostFocus(int indice) override;

    void AssegnaDefault();
    // The year's journal counters: of the accounting year of a date (piDaData not 0; the year in
    // Txt(35) wins when it holds one), or of the year itself. False when the year has no row.
    bool LeggiEsercizio(const Variant &pvAnnoData, int piDaData);
    void ControllaStampaInterrotta() override;
    void GestioneRecupero(const QString &psUtente, qint16 piFase);

    // Selections.
    void AzzeraSelezioni();
    void LeggiSelezioni();
    // The selections as the fields give them, into sel (LeggiSelezioni into the window's own).
    void LeggiSelezioni(SelGioBolla &sel);
    void MostraSelezioni() override;

    // The print: margins into the options, the print class, the wait for the preview.
    EsitoStampa AvviaStampaGiornale();

    // Where a reprint, or the recovery of a print stopped while printing, starts again: the last
    // line printed correctly, the last line of the previous period, the debit and credit
    // progressives. All four are needed (the message mancante otherwise), none marked wrong, and
    // the first line cannot come before the second; false once the user was told and the field
    // has the focus.
    static bool ControllaRipresa(const std::array<QLineEdit *, 4> &campi, const QString &mancante);
    // The progressives a restart carries at its last line printed well, in the debit and credit fields
    // (dare, avere) while each holds what was proposed before (proposti) or nothing: typed over, a field
    // stays, and the print checks it (GioBolla::RipresaDelLibro). Nothing when the book keeps none at
    // that line (nullopt).
    static void ProponiProgressivi(QLineEdit *dare, QLineEdit *avere,
                                   const std::optional<GioBolla::Progressivi> &progressivi,
                                   std::optional<std::pair<QString, QString>> &proposti);
    // An amount as the progressive fields show it, and the mask they are filled and left with: the
    // company's decimals with a digit before them, so that a zero shows as one.
    static QString TestoImporto(Valuta importo);
    static QString MascheraProgressivi();

protected:
    // Refused while a print of this window runs, and while a final print or a recovery to the
    // screen waits on its preview to write the journal; otherwise the preview closes with the
    // window.
    void Form_Unload(bool &annulla) override;
    bool ScriveIlLibro() const override { return m_sel.giTipoStaGio != 0; }
    int ScriviSelezioni(QString *errore) override { return m_sel.Salva(m_ctx.Db(), m_ctx.Conn(), errore); }
    int RileggiSelezioni(QString *errore) override { return m_sel.Rileggi(m_ctx.Db(), m_ctx.Conn(), errore); }

private:
    void CreaControlli();
    int Msg(const QString &testo, const QString &titolo = QStringLiteral("Giornale Bollato"),
            const QStringList &pulsanti = {QStringLiteral("&Ok")});
    int Domanda(const QString &testo);
    void MostraEsercizio(const GioBolla::Esercizio &esercizio);
    void PaginaProposta();
    // The accounting year a request of the range starting da prints: the year typed, else da's.
    qint16 AnnoRichiesto(const QDate &da) const;
    // A reprint from a line at or after the year's last line printed: the progressives at that line.
    void ProgressiviRistampa();

    ContestoGioBolla m_ctx;
    SelGioBolla m_sel;
    GioBolla::Esercizio m_es; // the year's counters last read
    qint16 miAnnoPagine = 0;  // the year of the page numbers
    // The first page the window proposed in Txt(100) (nullopt: none): only a proposal, which a final
    // print reads again under the journal's lock.
    std::optional<qint32> miPaginaProposta;
    // The reprint's progressives last proposed in Txt(80) and Txt(90).
    std::optional<std::pair<QString, QString>> m_progressiviProposti;

    QGroupBox *FrmOrdinamento = nullptr;
    QCheckBox *CheControlloQuadratura = nullptr;

    friend class frmStaGioBolAltriDati;
};
