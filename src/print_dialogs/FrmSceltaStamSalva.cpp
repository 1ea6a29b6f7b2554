// Save panel of the destination dialog and its "Stampante predefinita" button.
#include "FrmSceltaStam.h"

#include "AmbienteDialoghi.h"
#include "MessaggiDialoghi.h"
#include "OpzSta.h"
#include "OpzioniSalvate.h"
#include "ServiziStampantiDialogo.h"
#include "UtilComuni.h"

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace
{
// Boxes in the panel's two columns, top to bottom.
const QList<int> colonnaSinistra = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
// Position in the list, not the box number, sets the row: box 24 is the tenth entry, so it lands
// at y = 8 + 9 * 22 = 206, above 22 and 23.
const QList<int> colonnaDestra = {13, 14, 15, 16, 17, 18, 19, 20, 21, 24, 22, 23};
} // namespace

// Builds the panel over the dialog and leaves it hidden until ApriSalPar fills and shows it. Its
// widgets are children of PicSalPar, itself a child of the dialog, so Qt deletes them together
// with the dialog.
void FrmSceltaStam::CostruisciSalPar()
{
    PicSalPar = new QFrame(this);
    PicSalPar->setObjectName(QStringLiteral("PicSalPar"));
    PicSalPar->setFrameShape(QFrame::Panel);
    PicSalPar->setFrameShadow(QFrame::Raised);
    // A plain child widget paints no background of its own, so without this the dialog's controls
    // underneath would show through.
    PicSalPar->setAutoFillBackground(true);
    Metti(PicSalPar, 0, 0, 724, 399);

    // Builds one row: tick box, caption and, for the boxes that have one, a value label. Che is
    // keyed by box number, and comOk_Click passes those keys on as the list of what to save.
    auto riga = [this](int box, int x, int y) {
        auto *c = new QCheckBox(PicSalPar);
        c->setObjectName(QStringLiteral("Che(%1)").arg(box));
        Che.insert(box, c);
        Metti(c, x, y, 18, 20);
        // The caption reaches its value's box: the longest ones need it at the larger scales.
        QLabel *d = Etichetta(PicSalPar, OpzioniSalvate::Didascalia(box), x + 20, y + 2, 268);
        d->setObjectName(QStringLiteral("LabDaSalvare(%1)").arg(box));
        LabDaSalvare.insert(box, d);
        // The value label of box 24 is filed under 22, a key left free because boxes 22 and 23 get
        // no value label. MettiValOpz repeats this mapping, so the two must change together.
        const int etichetta = box == 24 ? 22 : box;
        if (box <= 21 || box == 24) {
            QLabel *v = Valore(PicSalPar, QStringLiteral("LabValParam(%1)").arg(etichetta), x + 288, y, 66);
            LabValParam.insert(etichetta, v);
        }
    };
    // The thirteenth row on the left starts at 8 + 12 * 22 = 272 and ends at 292, just above the
    // separator at 296; one more row would run over it.
    for (int i = 0; i < colonnaSinistra.size(); ++i)
        riga(colonnaSinistra.at(i), 8, 8 + i * 22);
    for (int i = 0; i < colonnaDestra.size(); ++i)
        riga(colonnaDestra.at(i), 366, 8 + i * 22);

    auto *sep = new QFrame(PicSalPar);
    sep->setFrameShape(QFrame::HLine);
    sep->setFrameShadow(QFrame::Sunken);
    Metti(sep, 8, 296, 708, 4);

    FraQualeIni = new QGroupBox(QStringLiteral("Dove salvare"), PicSalPar);
    FraQualeIni->setObjectName(QStringLiteral("FraQualeIni"));
    Metti(FraQualeIni, 8, 304, 248, 86);
    OptIniPers = new QRadioButton(QStringLiteral("Parametri di questo terminale"), FraQualeIni);
    OptIniPers->setObjectName(QStringLiteral("OptIniPers"));
    Metti(OptIniPers, 12, 26, 228, 20);
    OptIniStd = new QRadioButton(QStringLiteral("Parametri comuni a tutti i terminali"), FraQualeIni);
    OptIniStd->setObjectName(QStringLiteral("OptIniStd"));
    Metti(OptIniStd, 12, 54, 228, 20);
    // One button of each pair is on from the start, because comOk_Click tests a single button per
    // pair and takes the other as its opposite. ApriSalPar does not reset them, so the last choice
    // is kept at the next opening.
    OptIniPers->setChecked(true);

    FraDoveSalva = new QGroupBox(QStringLiteral("In quale zona parametri"), PicSalPar);
    FraDoveSalva->setObjectName(QStringLiteral("FraDoveSalva"));
    Metti(FraDoveSalva, 264, 304, 196, 86);
    OptSalInStamp = new QRadioButton(QStringLiteral("Solo per questa stampa"), FraDoveSalva);
    OptSalInStamp->setObjectName(QStringLiteral("OptSalInStamp"));
    Metti(OptSalInStamp, 12, 26, 176, 20);
    OptSalInDef = new QRadioButton(QStringLiteral("Nei valori di default"), FraDoveSalva);
    OptSalInDef->setObjectName(QStringLiteral("OptSalInDef"));
    Metti(OptSalInDef, 12, 54, 176, 20);
    OptSalInStamp->setChecked(true);

    // The pointer is taken by reference so that the member itself is filled before the connect
    // calls below use it.
    auto bottone = [this](QPushButton *&b, const char *nome, const QString &testo, int x, int y) {
        b = new QPushButton(testo, PicSalPar);
        b->setObjectName(QString::fromLatin1(nome));
        Metti(b, x, y, 122, 27);
    };
    bottone(ComOk, "ComOk", QStringLiteral("&Salvare"), 468, 312);
    bottone(ComAnnulla, "ComAnnulla", QStringLiteral("Annu&lla"), 594, 312);
    bottone(ComSelTutto, "ComSelTutto", QStringLiteral("Seleziona &tutto"), 468, 352);
    bottone(ComDeSelTutto, "ComDeSelTutto", QStringLiteral("Deseleziona t&utto"), 594, 352);
    connect(ComOk, &QPushButton::clicked, this, [this] { comOk_Click(); });
    // Hiding is enough to cancel: nothing is written before comOk_Click, and the ticks are set
    // again at the next opening.
    connect(ComAnnulla, &QPushButton::clicked, PicSalPar, &QWidget::hide);
    connect(ComSelTutto, &QPushButton::clicked, this, [this] { SelDeselSalOpz(true); });
    connect(ComDeSelTutto, &QPushButton::clicked, this, [this] { SelDeselSalOpz(false); });
    PicSalPar->hide();
}

// The same panel saves options or deletes saved ones; mbCancOpz remembers which for comOk_Click.
// Both texts are set at each opening, since the previous one may have been for the other use.
// ogOpzSta must already point to the options, because MettiValOpz reads them directly.
void FrmSceltaStam::ApriSalPar(bool pbCancella)
{
    MettiValOpz();
    SelDeselSalOpz(true);
    PicSalPar->show();
    PicSalPar->raise();
    mbCancOpz = pbCancella;
    FraQualeIni->setTitle(pbCancella ? QStringLiteral("Dove cancellare") : QStringLiteral("Dove salvare"));
    ComOk->setText(pbCancella ? QStringLiteral("&Cancellare") : QStringLiteral("&Salvare"));
}

void FrmSceltaStam::MettiValOpz()
{
    const double risVidSta = AmbienteDialoghi::Attuale().gdRisVidSta;
    for (int box = 0; box < OpzioniSalvate::NumeroBox; ++box) {
        const int etichetta = box == 24 ? 22 : box;
        // The test on the number is needed besides the lookup: box 22 would find key 22, which is
        // the label of box 24, and write its own text there.
        if ((box > 21 && box != 24) || !LabValParam.contains(etichetta))
            continue;
        // With oiStaVid outside 0 to 3 the label is left untouched.
        if (box == 0 && (ogOpzSta->oiStaVid < 0 || ogOpzSta->oiStaVid > 3))
            continue;
        QString testo = OpzioniSalvate::Mostrato(box, *ogOpzSta, risVidSta);
        // A file name held in m_codFileNome takes the place of the text that comes from the
        // options.
        if (box == 4 && !UtilComuni::ValoreVuoto(Variant(m_codFileNome), 8))
            testo = QDir::toNativeSeparators(m_codFileNome);
        // A value longer than its box (a file's path) shows its start and its end, and whole in
        // its tooltip.
        QLabel *valore = LabValParam.value(etichetta);
        // Width left for the text. With a frame and no indent set, QLabel also shifts the text by
        // half the width of an "x"; if that were not taken off, the shortened text would still be
        // cut at the edge.
        int spazio = valore->contentsRect().width() - 2 * valore->margin();
        if (valore->indent() < 0 && valore->frameWidth() > 0)
            spazio -= valore->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
        valore->setToolTip(testo);
        valore->setText(valore->fontMetrics().elidedText(testo, Qt::ElideMiddle, spazio));
    }
}

void FrmSceltaStam::SelDeselSalOpz(bool pbSelez)
{
    for (QCheckBox *c : std::as_const(Che))
        c->setChecked(pbSelez);
}

// Works out file, section and ticked boxes, then hands them to OpzioniSalvate. The panel is hidden
// only when no failure comes back.
void FrmSceltaStam::comOk_Click()
{
    AmbienteDialoghi &amb = AmbienteDialoghi::Attuale();
    const bool terminale = OptIniPers->isChecked();
    const QString file = terminale ? amb.gsFileIni : amb.gsFileIniCom;
    const QString sezione =
        OptSalInDef->isChecked() ? QStringLiteral("Opzioni Stampa") : ogOpzSta->osChiaveSta;
    // Tested before anything is written; the panel stays open, so the other file can be chosen.
    if (file.trimmed().isEmpty()) {
        MessaggiDialoghi::MsgCom(
            this, terminale ? QStringLiteral("Manca il file ini di questo terminale.")
                            : QStringLiteral("Non esiste un file ini comune a tutti i terminali."));
        return;
    }
    QList<int> scelti;
    for (auto it = Che.cbegin(); it != Che.cend(); ++it) {
        if (it.value()->isChecked())
            scelti.append(it.key());
    }
    QString errore;
    QStringList fallite;
    // The section is removed in one go only when deleting from this terminal's file with every box
    // ticked. For the common file the same ticks go to Salva as a list. The count works because
    // the two columns put 13 + 12 = 25 boxes in Che, which must match NumeroBox.
    if (terminale && mbCancOpz && scelti.size() == OpzioniSalvate::NumeroBox) {
        if (!OpzioniSalvate::CancellaSezione(file, sezione, &errore))
            fallite.append(QStringLiteral("[") + sezione + QStringLiteral("]"));
    } else {
        fallite = OpzioniSalvate::Salva(
            file, sezione, scelti, mbCancOpz, *ogOpzSta, amb.gdRisVidSta,
            [&amb](const QString &n) { return amb.Stampanti().NomeStampPerIni(n); }, &errore);
    }
    // A write that failed is told, and the panel stays open so the user can try again.
    if (!fallite.isEmpty()) {
        MessaggiDialoghi::MsgCom(
            this, (mbCancOpz ? QStringLiteral("Cancellazione") : QStringLiteral("Salvataggio")) +
                      QStringLiteral(" NON RIUSCITO nel file : ") + file + QStringLiteral("\r\nsezione : ") +
                      sezione + QStringLiteral("\r\nparametri : ") + fallite.join(QStringLiteral(", ")) +
                      (errore.isEmpty() ? QString() : QStringLiteral("\r\n") + errore));
        return;
    }
    PicSalPar->hide();
}

// Destination 0 takes the default printer for the print, destination 3 stores its name in
// osFisFileName; with another destination the click does nothing.
void FrmSceltaStam::ComUsaDef_Click()
{
    ServiziStampantiDialogo &st = AmbienteDialoghi::Attuale().Stampanti();
    const QString altraSessione =
        QStringLiteral("La stampante (%1) predefinita appartiene ad un'altra sessione") +
        QStringLiteral("\r\n") +
        QStringLiteral("Scegliere una stampante o cambiare la stampante predefinita");
    if (OptStampaSu.value(0)->isChecked()) {
        // While the automatic PDF name is on, the click just turns it off; a second click is
        // needed to take the default printer.
        if (ChePdfAutom->isChecked()) {
            ChePdfAutom->setChecked(false);
            return;
        }
        QString mancante;
        bool agito = false;
        std::optional<StampanteDialogo> def;
        try {
            def = st.UsaStampanteDef(mancante, agito);
        } catch (const std::exception &) {
            // An exception counts as having no default printer; mancante and agito keep what they
            // held at that moment, and the tests below still use them.
            def.reset();
        }
        // The notice about another session comes before the general one. When neither applies,
        // control goes on to SceltaStampante(1) even without a printer here.
        if (!def) {
            if (st.StampAltraSess(mancante)) {
                MessaggiDialoghi::MsgCom(this, altraSessione.arg(mancante));
                return;
            }
            if (agito) {
                st.MsgStampanteDef(QStringLiteral("NomeStampante"), mancante, ogOpzSta->osChiaveSta);
                return;
            }
        } else if (st.StampAltraSess(def->nome)) {
            MessaggiDialoghi::MsgCom(this, altraSessione.arg(def->nome));
            return;
        }
        SceltaStampante(1);
    } else if (OptStampaSu.value(3)->isChecked()) {
        QString mancante;
        // This branch reads the default printer without going through SceltaStampante, so it
        // leaves osNomeStampante, tray and paper as they are.
        const auto def = st.LeggiStampanteDef(mancante);
        if (!def) {
            st.MsgStampanteDef(QStringLiteral("FisFileName"), mancante, ogOpzSta->osChiaveSta);
            return;
        }
        // The print system reaches a printer by its queue, whatever its port: the queue is stored.
        ogOpzSta->osFisFileName = def->nome;
        LabFileStampaFis->setText(ogOpzSta->osFisFileName);
        ogOpzSta->obFisStampante = true;
        VisStaAttuale();
    }
}
