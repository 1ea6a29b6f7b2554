/*
 * Puts together the ordinary VAT register window on the base it shares with the margin-scheme one:
 * it lays out the controls, supplies the texts and the per-book window, and leaves the load, the
 * request checks and the loop over the books to the base. A click on print enters StampaRichiesta;
 * for the books of the request the base calls back here for the per-book window, and
 * AvviaStampaRegIva runs the print class. Window, print object and recovery all work on the same
 * m_sel, so the controls must be read into it before a print uses it.
 */
#include "FrmStaRegIva.h"

#include "DbDialetto.h"
#include "FunVarieFinestre.h"
#include "Globali.h"
#include "MenuClient.h"
#include "StRegIva.h"
#include "UtilComuni.h"
#include "frmStaRegIvaAltDat.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace
{

const QString Titolo = QStringLiteral("Registri IVA");

} // namespace

FrmStaRegIva::FrmStaRegIva(const ContestoLibro &contesto, QWidget *parent)
    : FinestraRegistroIva(QStringLiteral("FrmStaRegIva"), Titolo, contesto, parent)
{
    CreaControlli();
    CollegaTxt();
}

FrmStaRegIva::~FrmStaRegIva()
{
    // The per-book window goes first, while this object is still whole, since it was built with a
    // pointer to it. If it has already been destroyed the QPointer is null and the delete does
    // nothing.
    delete m_altDat;
}

// ---- controls -------------------------------------------------------------------------------

void FrmStaRegIva::CreaControlli()
{
    auto *griglia = new QGridLayout(this);
    int r = 0;
    // The order of the kinds fixes their option index: Corrispettivi is 2, the value
    // OptTipoRegistro_Click tests. The helper takes r by reference and moves it on to the next
    // free row.
    CreaTipoEDate(griglia, r,
                  {QStringLiteral("Vendite"), QStringLiteral("Acquisti"), QStringLiteral("Corrispettivi")});
    CheStaDescConti = new QCheckBox(QStringLiteral("Stampo descrizione conti"), this);
    CheStaDescConti->setObjectName(QStringLiteral("CheStaDescConti"));
    CheNumProtocollo = new QCheckBox(QStringLiteral("Considero numero protocollo"), this);
    CheNumProtocollo->setObjectName(QStringLiteral("CheNumProtocollo"));
    CheNumProtocollo->setChecked(true);
    griglia->addWidget(CheStaDescConti, r, 0, 1, 2);
    // Both boxes share one row of the four-column grid, so r advances only with the second.
    griglia->addWidget(CheNumProtocollo, r++, 2, 1, 2);
    CreaPrefisso(griglia, r);
    griglia->addWidget(CreaIntestazione(), r++, 0, 1, 4);
    griglia->addWidget(Etichetta(QStringLiteral("Margine Alto (Righe/mm):")), r, 0);
    griglia->addWidget(Campo(50, this), r, 1);
    griglia->addWidget(Etichetta(QStringLiteral("Margine Basso (Righe/mm):")), r, 2);
    griglia->addWidget(Campo(60, this), r++, 3);
    CreaDatiOrientamento(griglia, r);
    griglia->addWidget(CreaRistampa(QStringLiteral("Dati obbligatori in caso di ristampa:")), r++, 0, 1, 4);
    CreaPulsanti(griglia, r);
}

// ---- load and unload ------------------------------------------------------------------------

bool FrmStaRegIva::Carica()
{
    return CaricaRegistro(50350);
}

void FrmStaRegIva::Form_Unload(bool &annulla)
{
    // ogStStampa stays null until a first print, hence the test before obStaAtt. While a print is
    // active the close is refused, and the return keeps ScaricaRegistro from unloading what the
    // print still uses.
    if (oiLoadOk() == 1 && ogStStampa && ogStStampa->obStaAtt) {
        MostraStampaAttiva();
        annulla = true;
        return;
    }
    ScaricaRegistro(annulla);
}

void FrmStaRegIva::PassaA()
{
    if (ggMenuClient)
        ggMenuClient->RegistraFinestra(QStringLiteral("Stampa Registri IVA"), QStringLiteral("frmStaRegIva"),
                                       osKeySec());
}

void FrmStaRegIva::ErroreCaricamento(const QString &testo)
{
    m_ctx.Errore(msCaption + QStringLiteral("\r\n") + testo);
}

QString FrmStaRegIva::TestoStampaInterrotta() const
{
    return QStringLiteral(
        "Una stampa definitiva dei registri IVA risulta interrotta: occorre completarla prima di"
        " lanciare una nuova stampa.");
}

QString FrmStaRegIva::TestoSenzaMovimenti() const
{
    QString testo = QStringLiteral("Non esistono movimenti per il registro selezionato");
    // Only with option 1 of the kind of print does the message add the hint about the IVA update
    // and periods already printed as final.
    if (Opzione(QStringLiteral("OptTipoStampa"), 1)->isChecked())
        testo +=
            QStringLiteral("\r\n\r\nAccertarsi che sia stato eseguito l'Aggiornamento IVA per il periodo da "
                           "stampare\r\n(Menu Contabilità - I.V.A.)\r\n oppure che il periodo non sia già "
                           "stato stampato in modo 'definitivo' sul registro");
    return testo;
}

// ---- buttons --------------------------------------------------------------------------------

void FrmStaRegIva::ComStampa_Click()
{
    StampaRichiesta();
}

void FrmStaRegIva::OptTipoRegistro_Click(int indice)
{
    const bool corrispettivi = indice == 2;
    // Both boxes are usable only for Corrispettivi; disabling them leaves their tick as it was.
    CheStaDescConti->setEnabled(corrispettivi);
    CheNumProtocollo->setEnabled(corrispettivi);
    TipoRegistroScelto(corrispettivi);
}

// ---- the loop over the books ----------------------------------------------------------------

FinestraAltriDatiRegistro *FrmStaRegIva::NuovaFinestraAltriDati()
{
    return new frmStaRegIvaAltDat(this);
}

// Needs the per-book window to exist, because AltDat() is used without a null test. Any flag other
// than "S", an empty one included, hides the frame.
void FrmStaRegIva::MostraLibroAltriDati(const LibroRegIva &libro)
{
    // The flag as the book's reading left it (DbDialetto::IndicatoreDi).
    AltDat()->FrmTrasportatori()->setVisible(libro.trasportatori == u"S");
}

QPointer<frmStaRegIvaAltDat> FrmStaRegIva::AltDat() const
{
    // Gives null when no per-book window is open or when it is of another class.
    return qobject_cast<frmStaRegIvaAltDat *>(m_altDat.data());
}

EsitoStampa FrmStaRegIva::AvviaStampaRegIva()
{
    // The print object is built when none is held and then kept for the following books.
    // Form_Unload looks at this same object to know whether a print is active.
    if (!ogStStampa)
        ogStStampa = std::make_unique<StRegIva>(m_ctx.libro, m_sel);
    return StampaLibroCorrente(*ogStStampa, ogLancio);
}

// ---- the recovery's reader of the book ---------------------------------------------------------

void FrmStaRegIva::LeggiLibro(const QString &prefisso, LibroRegIva &libro)
{
    RegIva::LeggiLibroIva(m_ctx, m_sel, prefisso, libro);
}

QString FrmStaRegIva::PrefissoPagine() const
{
    return RegIva::PrefissoPagine(m_ctx.libro, m_sel);
}

// ---- selections -----------------------------------------------------------------------------

void FrmStaRegIva::LeggiOpzioniProprie()
{
    // isChecked ignores whether a box is enabled, so a box ticked and then greyed out still stores
    // 1.
    m_sel.giStaDesConti = CheStaDescConti->isChecked() ? 1 : 0;
    m_sel.giConsNumProt = CheNumProtocollo->isChecked() ? 1 : 0;
}

void FrmStaRegIva::MostraOpzioniProprie()
{
    CheStaDescConti->setChecked(m_sel.giStaDesConti == 1);
    CheNumProtocollo->setChecked(m_sel.giConsNumProt == 1);
    // The first flag equal to 1 wins: with 0, 1, 1 option 1 is chosen. With none set, the current
    // choice stays.
    if (m_sel.giDatiInStampa1 == 1)
        Opzione(QStringLiteral("OptDati"), 0)->setChecked(true);
    else if (m_sel.giDatiInStampa2 == 1)
        Opzione(QStringLiteral("OptDati"), 1)->setChecked(true);
    else if (m_sel.giDatiInStampa3 == 1)
        Opzione(QStringLiteral("OptDati"), 2)->setChecked(true);
}

void FrmStaRegIva::LeggiUltProtStampato(const QString &psPref, bool pbConPref)
{
    // The flag, not an empty psPref, decides: an empty prefix passed with pbConPref true is looked
    // up as such, instead of the typed one.
    const QString prefisso = pbConPref ? psPref : Txt(40)->text();
    // MostraUltProt puts the year first, so the list holds only the values after it, in the order
    // of their placeholders: TipoReg, then Pref.
    const int letto = MostraUltProt(
        QStringLiteral("SELECT UltDocStam, DataUltDocStam FROM LibriIva WHERE Anno = ? AND ") +
            DbDialetto::IndicatoreFuori(QStringLiteral("LibriIva.RegimeMargine"), {QStringLiteral("S")},
                                        DbDialetto::FormaIndicatore::RigaPerRiga) +
            QStringLiteral(" AND TipoReg = ? AND Pref = ?"),
        {Variant(TipoRegistro()), Variant(prefisso)});
    // A result of -1 means nothing was read, and the earlier state is kept; 0 marks the book as
    // missing and 1 as found.
    if (letto >= 0)
        mbLibroMancante = letto == 0;
}
