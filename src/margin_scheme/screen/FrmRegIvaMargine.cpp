/*
 * Window for printing the margin-scheme VAT registers: it builds its controls, answers the hooks
 * of FinestraRegistroIva and hands the current book to a StRegIvaMargine. The window and the print
 * object work on the same m_sel, which is passed to the print's constructor by reference. Reading
 * the last printed protocol also records whether the typed prefix belongs to a margin-scheme book,
 * and PrefissoNonValido later draws on that record for its message. The print object is created at
 * the first print and then kept, so the unload check can ask it whether a print is still active.
 */
#include "FrmRegIvaMargine.h"

#include "DbDialetto.h"
#include "DbRecordset.h"
#include "ElencoIndicatori.h"
#include "FunVarieFinestre.h"
#include "Globali.h"
#include "MenuClient.h"
#include "StRegIvaMargine.h"
#include "Twips.h"
#include "UtilClient.h"
#include "UtilComuni.h"
#include "frmReIvaAltDatMarg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{

const QString Titolo = QStringLiteral("Registri IVA Beni Usati");
const qint32 ContestoAiuto = 50355;

} // namespace

FrmRegIvaMargine::FrmRegIvaMargine(const ContestoLibro &contesto, QWidget *parent)
    : FinestraRegistroIva(QStringLiteral("FrmRegIvaMargine"), Titolo, contesto, parent)
{
    resize(Twips::Px(11850), Twips::Px(8070));
    // The controls have to exist before CollegaTxt is called.
    CreaControlli();
    CollegaTxt();
}

FrmRegIvaMargine::~FrmRegIvaMargine()
{
    // The pointer may still be null when the other-data window was never opened; deleting null
    // does nothing.
    delete m_altDat;
}

// ---- controls -------------------------------------------------------------------------------

void FrmRegIvaMargine::CreaControlli()
{
    auto *griglia = new QGridLayout(this);
    // Builds a centred red warning that starts hidden. Both warnings stay out of sight until
    // OptTipoStampa_Click shows them.
    auto avviso = [this](const QString &nome, const QString &testo) {
        QLabel *l = Etichetta(testo, nome);
        l->setStyleSheet(QStringLiteral("color: red"));
        l->setAlignment(Qt::AlignCenter);
        l->setVisible(false);
        return l;
    };

    int r = 0;
    CreaTipoEDate(griglia, r, {QStringLiteral("Vendite"), QStringLiteral("Acquisti")});
    CreaPrefisso(griglia, r);
    for (QLabel *l : {labNumUltimo, labDataUltimo})
        l->setFrameShape(QFrame::Box);

    // The margins on a second line of the frame: on the options' line they made the window wider
    // than the screen.
    auto *righe = new QVBoxLayout;
    // The layout is handed to CreaIntestazione and kept here, so that the margins can be added
    // below as a further line of the same frame.
    QGroupBox *intest = CreaIntestazione(righe);
    auto *margini = new QHBoxLayout;
    margini->addWidget(new QLabel(QStringLiteral("Margine Alto (Righe/mm):"), intest));
    margini->addWidget(Campo(50, intest));
    margini->addWidget(new QLabel(QStringLiteral("Margine Basso (Righe/mm):"), intest));
    margini->addWidget(Campo(60, intest));
    righe->addLayout(margini);
    griglia->addWidget(intest, r++, 0, 1, 4);
    CreaDatiOrientamento(griglia, r);
    griglia->addWidget(CreaRistampa(QString()), r++, 0, 1, 4);

    LabMessSta = avviso(
        QStringLiteral("LabMessSta"),
        QStringLiteral("ATT. E' Obbligatorio stampare, nella stampa definitiva, PRIMA il Registro ACQUISTI"));
    griglia->addWidget(LabMessSta, r++, 0, 1, 4);
    LabMessAgg =
        avviso(QStringLiteral("LabMessAgg"),
               QStringLiteral("ATT. Occorre aver eseguito l'Aggiornamento IVA del periodo da stampare"));
    griglia->addWidget(LabMessAgg, r++, 0, 1, 4);

    CreaPulsanti(griglia, r);
    labStaAttuale->setStyleSheet(QStringLiteral("color: gray"));
    labStaAttuale->setFrameShape(QFrame::Box);
    labStaAttuale->setAlignment(Qt::AlignCenter);
}

// ---- load and unload ------------------------------------------------------------------------

bool FrmRegIvaMargine::Carica()
{
    LabDate->setText(QStringLiteral("Registrazione:  data dal:"));
    return CaricaRegistro(ContestoAiuto);
}

// Closing is refused while a print is active: annulla becomes true and ScaricaRegistro is not
// reached, so nothing is released under a running print. The check applies only once loading has
// succeeded and a print object exists; in the other cases ScaricaRegistro receives annulla and can
// decide itself.
void FrmRegIvaMargine::Form_Unload(bool &annulla)
{
    if (oiLoadOk() == 1 && ogStStampa && ogStStampa->obStaAtt) {
        MostraStampaAttiva();
        annulla = true;
        return;
    }
    ScaricaRegistro(annulla);
}

void FrmRegIvaMargine::PassaA()
{
    if (ggMenuClient)
        ggMenuClient->RegistraFinestra(QStringLiteral("Stampa Registri IVA Beni usati"),
                                       QStringLiteral("frmRegIvaMargine"), osKeySec());
}

void FrmRegIvaMargine::ErroreCaricamento(const QString &testo)
{
    UtilClient::ErroreAlMenu(testo, std::nullopt, msCaption + QStringLiteral("\r\n"));
}

QString FrmRegIvaMargine::TestoStampaInterrotta() const
{
    return QStringLiteral(
        "Una stampa definitiva dei registri IVA beni usati risulta interrotta: occorre completarla "
        "prima di lanciare una nuova stampa.");
}

// The text points to the sales book because StRegIvaMargine prints that book's margin figures even
// when it has no rows, while a purchases book without rows gives nothing to print.
QString FrmRegIvaMargine::TestoSenzaMovimenti() const
{
    return QStringLiteral(
        "Non esistono movimenti per il registro selezionato.\r\n\r\nPer stampare il prospetto di "
        "riepilogo sul Registro Vendite, ripetere la stampa digitando in 'Prefisso'\r\nquello del "
        "Registro Vendite Beni Usati");
}

// ---- buttons --------------------------------------------------------------------------------

void FrmRegIvaMargine::ComStampa_Click()
{
    StampaRichiesta();
}

void FrmRegIvaMargine::LeggiLibro(const QString &prefisso, LibroRegIva &libro)
{
    RegIva::LeggiLibroIvaMargine(m_ctx, m_sel, prefisso, libro);
}

// ---- options and fields ---------------------------------------------------------------------

void FrmRegIvaMargine::OptTipoRegistro_Click(int)
{
    // No kind of margin-scheme register has a substitute date.
    TipoRegistroScelto(false);
}

// The base class handles the choice first. The warning about the VAT update then follows index 1
// alone, so moving to another option hides it again, whereas the one about printing purchases
// first appears at any choice and stays.
void FrmRegIvaMargine::OptTipoStampa_Click(int indice)
{
    FinestraRegistroIva::OptTipoStampa_Click(indice);
    LabMessAgg->setVisible(indice == 1);
    LabMessSta->setVisible(true);
}

void FrmRegIvaMargine::txt_GotFocus(int indice)
{
    FunVarie::SelTesto();
    FinestraRegistroIva::txt_GotFocus(indice);
}

// ---- the loop over the books ----------------------------------------------------------------

FinestraAltriDatiRegistro *FrmRegIvaMargine::NuovaFinestraAltriDati()
{
    return new frmReIvaAltDatMarg(this);
}

QPointer<frmReIvaAltDatMarg> FrmRegIvaMargine::AltDat() const
{
    // Gives null when no other-data window exists or when it is of another type, so callers must
    // test the result.
    return qobject_cast<frmReIvaAltDatMarg *>(m_altDat.data());
}

EsitoStampa FrmRegIvaMargine::AvviaStampaRegIvaMargine()
{
    // One print object serves all the books and later runs. It is built once, so a changed
    // selection must go through m_sel, not through a new object.
    if (!ogStStampa)
        ogStStampa = std::make_unique<StRegIvaMargine>(m_ctx.libro, m_sel);
    return StampaLibroCorrente(*ogStStampa);
}

// ---- selections -----------------------------------------------------------------------------

void FrmRegIvaMargine::MostraOpzioniProprie()
{
    // Each box is ticked only by the value 1; any other number leaves it clear.
    Opzione(QStringLiteral("OptDati"), 0)->setChecked(m_sel.giDatiInStampa1 == 1);
    Opzione(QStringLiteral("OptDati"), 1)->setChecked(m_sel.giDatiInStampa2 == 1);
    Opzione(QStringLiteral("OptDati"), 2)->setChecked(m_sel.giDatiInStampa3 == 1);
}

// With pbConPref the prefix passed in is looked up, otherwise the one typed in field 40. The
// lambda receives the row found and turns its RegimeMargine into the two members that describe the
// book.
void FrmRegIvaMargine::LeggiUltProtStampato(const QString &psPref, bool pbConPref)
{
    const QString prefisso = pbConPref ? psPref : Txt(40)->text();
    // Both members are reset before the query, so a prefix without a row counts as no
    // margin-scheme book and does not inherit the previous lookup's result.
    mbLibroMargine = false;
    msRegimeIgnoto = {};
    // The list holds values for TipoReg and Pref only; the one for Anno, the first placeholder,
    // has to come from MostraUltProt. The order of the conditions therefore matters.
    MostraUltProt(QStringLiteral("SELECT UltDocStam, DataUltDocStam, RegimeMargine FROM LibriIva"
                                 " WHERE Anno = ? AND TipoReg = ? AND Pref = ?"),
                  {Variant(TipoRegistro()), Variant(prefisso)}, [&](DbRecordset &rs, const QString &h) {
                      // The flag as the decision reads flags: ' S' is a margin-scheme book.
                      const QString regime = rs.Campo(h, QStringLiteral("RegimeMargine")).toString();
                      mbLibroMargine = DbDialetto::IndicatoreDi(regime) == u"S";
                      // A flag the indicator table does not accept is kept with its prefix, raw as
                      // read, so the message can quote it.
                      if (!ElencoIndicatori::Leggi(ElencoIndicatori::Di("LibriIva", "RegimeMargine"), regime))
                          msRegimeIgnoto = {prefisso, regime};
                  });
}

QString FrmRegIvaMargine::PrefissoNonValido() const
{
    // A book whose flag no reading places is named with it, rather than taken for a book of another kind.
    const auto &[prefisso, regime] = msRegimeIgnoto;
    // The stored flag counts only while field 40 still holds the prefix it was read for. If it was
    // stored for "BU" and the field now says "V1", the base class's message is used, as it is when
    // nothing was stored.
    if (prefisso.isEmpty() || !DbDialetto::StessaChiave(prefisso, Txt(40)->text()))
        return FinestraRegistroIva::PrefissoNonValido();
    return QStringLiteral("Il registro \"%1\" non si può stampare come registro dei beni usati: ")
               .arg(prefisso) +
           ElencoIndicatori::NonPrevisto(ElencoIndicatori::Di("LibriIva", "RegimeMargine"), regime,
                                         QStringLiteral("del registro \"%1\"").arg(prefisso));
}
