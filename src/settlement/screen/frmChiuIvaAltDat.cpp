/*
 * Builds the window where the user checks and completes the figures of a VAT settlement before it
 * is printed, and carries values between its widgets and a calculation model. A handler copies the
 * fields into the model with LeggiCampi, lets the model calculate, then puts the result back on
 * the widgets with Dipingi, which matches them by object name. The opener fills the public input
 * members before Form_Load copies them into the model. Confirming or cancelling records the
 * outcome in the settlement window and closes this one. The unload then calls DopoStampa on the
 * settlement window, so the run's ending takes place inside the close.
 */
#include "frmChiuIvaAltDat.h"

#include "ApriEleIvaPerCassa.h"
#include "AziendaUtilAiuto.h"
#include "AziendaUtilFinestre.h"
#include "CampiAltriDati.h"
#include "Colori.h"
#include "ControlliFinestra.h"
#include "EventiFinestra.h"
#include "FunVarieFinestre.h"
#include "Globali.h"
#include "LettureChiuIva.h"
#include "Messaggi.h"
#include "Twips.h"
#include "UtilComuni.h"
#include "UtilComuniFinestre.h"
#include "frmChiuIva.h"
#include "frmEleIvaPerCassa.h"
#include "frmMsgCom.h"
#include "mainStLumbraAvvio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

using ControlliFinestra::Area;
using ControlliFinestra::Campo;
using ControlliFinestra::Pulsante;

namespace
{

// Columns of the window, in twips: the captions, the debit and credit amounts, the right side.
constexpr int XEtichetta = 60;
constexpr int XDebito = 4440;
// A line's caption reaches a pixel short of its amount: the captions take the room their text
// needs in the fonts of Linux desktops, wider than the design's.
constexpr int LargCaption = XDebito - XEtichetta - 15;
// Each amount column begins 60 twips after the one before it ends: 4440 + 1260 + 60 = 5760, and
// 5760 + 1260 + 60 = 7080.
constexpr int XCredito = 5760;
constexpr int XDestra = 7080;
// The rightmost boxes end at 10080 + 1260 = 11340, which leaves 60 twips to the window's edge at
// 11400.
constexpr int XDestraCampo = 10080;
constexpr int LargImporto = 1260;
constexpr int AltCampo = 285;

// Top of line n, counted from 0. The pitch of 360 leaves 75 twips between boxes 285 high. The last
// line used is 18, at 480 + 18 * 360 = 6960; its caption ends at 6960 + 30 + 240 = 7230, still
// inside Frame1, which is 7320 high.
constexpr int Riga(int n)
{
    return 480 + n * 360;
}

} // namespace

// The order of the steps matters: the controls must exist before they are looked up by number or
// name, and the adapter over the bank field and its label must exist before the model that is
// built on it.
frmChiuIvaAltDat::frmChiuIvaAltDat(frmChiuIva *chiuIva)
    : FinestraBase(QStringLiteral("frmChiuIvaAltDat")), m_chiuIva(chiuIva)
{
    setWindowTitle(ChiuIva::TitoloChiusura);
    // Closing must not delete the window: Form_Unload runs as part of the close, and the
    // settlement window still holds a pointer to this one. Deleting the object is left to other
    // code.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(Twips::Px(11400), Twips::Px(8160));
    CreaControlli();
    CollegaTxt();
    m_campi = std::make_unique<CampiAltriDati>(Txt(240), findChild<QLabel *>(QStringLiteral("Lab(240)")));
    // The model works through the object m_campi points to, so m_campi must not be replaced while
    // the model is in use.
    m_modello = std::make_unique<AltriDatiChiuIva>(*m_campi);
}

frmChiuIvaAltDat::~frmChiuIvaAltDat() = default;

// ---- controls -------------------------------------------------------------------------------

void frmChiuIvaAltDat::CreaControlli()
{
    // The designed font of the window's many captions.
    QFont carattere = font();
    // Set before any child is created, because the captions aligned to the right are measured with
    // this font as they are built.
    carattere.setPointSizeF(8);
    setFont(carattere);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(Area(0, 0, 11400, 7320));
    auto *frame2 = new QGroupBox(QStringLiteral("Attualmente non visibili"), this);
    // This group covers the area from 6960 to 8160, over the last line and the buttons, which
    // works only while it stays hidden. Its fields still exist and can be found by number like the
    // visible ones.
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setGeometry(Area(60, 6960, 11280, 1200));
    frame2->hide();

    auto etichetta = [](QWidget *padre, const QString &nome, const QString &testo, const QRect &area) {
        auto *l = new QLabel(testo, padre);
        l->setObjectName(nome);
        l->setGeometry(area);
        return l;
    };
    // A caption that ends where its box begins; a longer text grows to the left, never cut.
    auto adestra = [&etichetta](QWidget *padre, const QString &nome, const QString &testo,
                                const QRect &area) {
        QLabel *l = etichetta(padre, nome, testo, area);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QRect r = area;
        // QRect::right() is the last pixel inside the rectangle, hence the + 1. With left 100 and
        // width 80, right() is 179; a text 100 pixels wide gives min(100, 180 - 100) = 80, so the
        // label grows to the left and its right edge stays put. A shorter text leaves the designed
        // area unchanged.
        r.setLeft(std::min(r.left(), r.right() + 1 - l->sizeHint().width()));
        l->setGeometry(r);
        return l;
    };
    auto importo = [](QWidget *padre, int indice, int x, int y) {
        QLineEdit *t = Campo(padre, indice, Area(x, y, LargImporto, AltCampo));
        t->setAlignment(Qt::AlignRight);
        return t;
    };
    // A line of the return: its caption on the left, its amounts in the debit and credit columns.
    auto riga = [&](int n, int lab, const QString &testo, int deb, int cre) {
        // The amounts are given by field number, and the caption sits 30 twips below the top of
        // the box so that the two texts line up. The label is returned so that the caller can
        // style it.
        QLabel *l = etichetta(Frame1, QStringLiteral("LabDate(%1)").arg(lab), testo,
                              Area(XEtichetta, Riga(n) + 30, LargCaption, 240));
        // Field number 0 means that the line has no amount in this column, so no box is created.
        if (deb)
            importo(Frame1, deb, XDebito, Riga(n));
        if (cre)
            importo(Frame1, cre, XCredito, Riga(n));
        return l;
    };
    // A caption and its box on the right side.
    auto destra = [&](int n, const QString &nomeLab, int indice) {
        // The caption starts empty and is filled by object name when the model is painted. Its
        // width is 10080 - 7080 - 60 = 2940 twips, which stops it 60 short of the box.
        adestra(Frame1, nomeLab, QString(), Area(XDestra, Riga(n) + 30, XDestraCampo - XDestra - 60, 240));
        importo(Frame1, indice, XDestraCampo, Riga(n));
    };
    // A label on the right side or spilling from the credit column.
    auto nota = [&](int n, const QString &nome, int x, int larghezza) {
        return etichetta(Frame1, nome, QString(), Area(x, Riga(n) + 30, larghezza, 240));
    };

    QLabel *tipo =
        etichetta(Frame1, QStringLiteral("LabTipoChiu"), QString(), Area(XEtichetta, 120, 3600, 285));
    tipo->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); font-weight: bold"));
    etichetta(Frame1, QStringLiteral("Lab1"), QStringLiteral("1 - Debiti"),
              Area(XDebito, 180, LargImporto, 240))
        ->setAlignment(Qt::AlignCenter);
    etichetta(Frame1, QStringLiteral("Lab2"), QStringLiteral("2 - Crediti"),
              Area(XCredito, 180, LargImporto, 240))
        ->setAlignment(Qt::AlignCenter);

    riga(0, 16, QStringLiteral("VP1 - Operazioni attive:"), 10, 0);
    adestra(Frame1, QStringLiteral("LabDate(18)"), QStringLiteral("di cui Cess. intra:"),
            Area(XCredito, Riga(0) + 30, 1680, 240));
    // This box follows a caption that begins in the credit column: 5760 + 1680 + 60 = 7500.
    importo(Frame1, 20, 7500, Riga(0));
    riga(1, 15, QStringLiteral("VP2 - Operazioni passive:"), 30, 0);
    adestra(Frame1, QStringLiteral("LabDate(17)"), QStringLiteral("DI CUI:  Acq. intra:"),
            Area(XCredito, Riga(1) + 30, 1680, 240));
    importo(Frame1, 40, 7500, Riga(1));
    adestra(Frame1, QStringLiteral("LabDate(2)"), QStringLiteral("Acq.Rev.Char:"),
            Area(8820, Riga(1) + 30, 1200, 240));
    importo(Frame1, 45, XDestraCampo, Riga(1));
    riga(2, 1, QStringLiteral("VP10 - Iva Esigibile periodo:"), 50, 0);
    nota(2, QStringLiteral("LabVP10"), XCredito, 11340 - XCredito);
    riga(3, 3, QStringLiteral("VP11 - Iva che si detrae per:"), 0, 60);
    nota(3, QStringLiteral("LabCreditoComp"), XDestra, XDestraCampo - XDestra - 60);
    nota(3, QStringLiteral("LabVP16"), XDestraCampo, LargImporto)
        ->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255)"));
    riga(4, 10, QStringLiteral("VP12 - Debito o Credito periodo:"), 70, 80);
    nota(4, QStringLiteral("LabelCredPerPrec"), XDestra, XDestraCampo - XDestra - 60);
    nota(4, QStringLiteral("LabCredPerPrec"), XDestraCampo, LargImporto);
    riga(5, 11, QStringLiteral("VP15 - Debito o Credito Preced.:"), 120, 130);
    nota(5, QStringLiteral("LabCreAccantTot"), XDestra, 11340 - XDestra)
        ->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0)"));
    riga(6, 6, QStringLiteral("VP16 - Credito compensabile (utilizz.per IVA):"), 0, 140);
    auto *abilVP16 = new QCheckBox(QStringLiteral("Abilita e blocca importo VP16"), Frame1);
    abilVP16->setObjectName(QStringLiteral("CheAbilVP16"));
    abilVP16->setGeometry(Area(XDestra, Riga(6), 11340 - XDestra, 285));
    // Connected to clicked, which Qt emits for the user's action but not for setChecked. Dipingi
    // can therefore set the box without starting this handler again.
    connect(abilVP16, &QCheckBox::clicked, this,
            [this](bool spuntato) { ControlliFinestra::Gestore([&] { CheAbilVP16_Click(spuntato); }); });
    riga(7, 19, QStringLiteral("Credito da utilizzare in compens.con mod.F24:"), 220, 0)
        ->setStyleSheet(QStringLiteral("font-weight: bold; font-style: italic"));
    nota(7, QStringLiteral("LabF24"), XCredito, XDestraCampo - XCredito);
    riga(8, 7, QStringLiteral("Versamenti auto UE:"), 0, 175);
    nota(8, QStringLiteral("LabEsp"), XDestra, 11340 - XDestra)
        ->setStyleSheet(QStringLiteral("font-weight: bold"));
    riga(9, 8, QStringLiteral("VP18 - Cred.speciali detratti:"), 0, 170);
    destra(9, QStringLiteral("Lab(164)"), 164);
    riga(10, 13, QStringLiteral("VP19 - Inter.liquidazione trim.:"), 180, 0);
    nota(10, QStringLiteral("Lab(180)"), XCredito, XDestraCampo - XCredito);

    QLabel *vp20 = etichetta(Frame1, QStringLiteral("Lab(190)"), QString(),
                             Area(XEtichetta, Riga(11) + 30, LargCaption, 240));
    vp20->setAutoFillBackground(true);
    vp20->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 0)"));
    Combo182 = new QComboBox(Frame1);
    Combo182->setObjectName(QStringLiteral("Combo(182)"));
    Combo182->setGeometry(Area(XDebito, Riga(11), LargImporto, AltCampo));
    const QStringList metodi{QStringLiteral("1 storico"), QStringLiteral("2 previsionale"),
                             QStringLiteral("3 analitico-effettivo"), QStringLiteral("4 sogg.sett.partic.")};
    // The item data is the number that opens the text, one more than the item's index: the item at
    // index 0 carries 1.
    for (int i = 0; i < metodi.size(); ++i)
        Combo182->addItem(metodi.at(i), i + 1);
    // Qt selects the first item added to an empty combo, so the selection is removed here to start
    // with no method chosen.
    Combo182->setCurrentIndex(-1);
    // The filter lets eventFilter catch the Delete key, which clears the choice; the combo is not
    // editable and has no such action of its own.
    Combo182->installEventFilter(this);
    // activated comes only from a choice by the user, so setCurrentIndex in Dipingi does not call
    // back into Combo_Click.
    connect(Combo182, &QComboBox::activated, this,
            [this](int scelta) { ControlliFinestra::Gestore([&] { Combo_Click(scelta); }); });
    // Field 182 has the same number as the combo and lies under it. It starts hidden, and the user
    // works with the combo.
    Campo(Frame1, 182, Area(XDebito, Riga(11), 300, AltCampo))->hide();
    importo(Frame1, 190, XCredito, Riga(11));
    destra(11, QStringLiteral("Lab(270)"), 270);

    etichetta(Frame1, QStringLiteral("LabDate(12)"),
              QStringLiteral("VP17 - Iva dovuta o a Credito (compr.cred.comp.):"),
              Area(XEtichetta, Riga(12) + 30, LargCaption, 240));
    // These two results are labels, not boxes, so they cannot be typed in. They take the full
    // height of a box and are centred vertically, hence no 30 twip offset.
    QLabel *vp17Deb = etichetta(Frame1, QStringLiteral("LabVP17Deb"), QString(),
                                Area(XDebito, Riga(12), LargImporto, AltCampo));
    vp17Deb->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); font-weight: bold"));
    QLabel *vp17Cre = etichetta(Frame1, QStringLiteral("LabVP17Cre"), QString(),
                                Area(XCredito, Riga(12), LargImporto, AltCampo));
    vp17Cre->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255); font-weight: bold"));
    for (QLabel *l : {vp17Deb, vp17Cre})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    destra(12, QStringLiteral("Lab(165)"), 165);
    riga(13, 14, QStringLiteral("VP21 - Importo da versare:"), 0, 200);
    Campo(Frame1, 202, Area(XDebito, Riga(13), LargImporto, AltCampo))->hide();
    destra(13, QStringLiteral("Lab(275)"), 275);
    riga(14, 20, QStringLiteral("VP22 - Importo versato:"), 205, 0);
    riga(15, 9, QStringLiteral("VP30 - Credito richiesto a rimborso:"), 210, 0);
    auto *straord = new QCheckBox(QStringLiteral("Operazioni Straordinarie"), Frame1);
    straord->setObjectName(QStringLiteral("CheOpStraord"));
    straord->setGeometry(Area(XDestra, Riga(15), 11340 - XDestra, 285));

    // The payment block.
    etichetta(Frame1, QStringLiteral("LabDataVersamento"), QString(),
              Area(XEtichetta, Riga(16) + 30, 1605, 240));
    Campo(Frame1, 230, Area(1680, Riga(16), 1155, AltCampo));
    auto *estremi = new QCheckBox(QStringLiteral("Stampo estremi del versamento:"), Frame1);
    estremi->setObjectName(QStringLiteral("CheStaEstremi"));
    estremi->setGeometry(Area(3000, Riga(16), 3600, 285));
    estremi->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0)"));
    adestra(Frame1, QStringLiteral("Lab(280)"), QString(), Area(6660, Riga(16) + 30, 900, 240));
    Campo(Frame1, 280, Area(7620, Riga(16), 3720, AltCampo))->setMaxLength(70);
    etichetta(Frame1, QStringLiteral("LabBanca"), QString(), Area(XEtichetta, Riga(17) + 30, 1605, 240));
    Campo(Frame1, 240, Area(1680, Riga(17), 800, AltCampo));
    auto *aiuto = new QPushButton(QStringLiteral("..."), Frame1);
    aiuto->setObjectName(QStringLiteral("ComHlp(240)"));
    aiuto->setGeometry(Area(2500, Riga(17), 285, AltCampo));
    // Without this, a button in a dialog can become the default one and be pressed by Enter.
    aiuto->setAutoDefault(false);
    // The button takes no focus when clicked, so the field being edited keeps it and the click
    // alone does not run that field's leaving checks.
    aiuto->setFocusPolicy(Qt::NoFocus);
    connect(aiuto, &QPushButton::clicked, this,
            [this] { ControlliFinestra::Gestore([this] { ComHlp_Click(240); }); });
    QLabel *banca =
        etichetta(Frame1, QStringLiteral("Lab(240)"), QString(), Area(2820, Riga(17), 4200, AltCampo));
    banca->setFrameShape(QFrame::Panel);
    banca->setFrameShadow(QFrame::Sunken);
    banca->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255)"));
    adestra(Frame1, QStringLiteral("LabABI"), QString(), Area(7080, Riga(17) + 30, 500, 240));
    // ABI and CAB, the Italian bank and branch codes, have five digits each.
    Campo(Frame1, 250, Area(7620, Riga(17), 800, AltCampo))->setMaxLength(5);
    adestra(Frame1, QStringLiteral("LabCAB"), QString(), Area(8520, Riga(17) + 30, 500, 240));
    Campo(Frame1, 260, Area(9060, Riga(17), 800, AltCampo))->setMaxLength(5);
    QLabel *nota4 = etichetta(Frame1, QStringLiteral("LabNota4Trim"), QString(),
                              Area(XEtichetta, Riga(18) + 30, 11280, 240));
    nota4->setAlignment(Qt::AlignCenter);
    nota4->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255); font-weight: bold"));

    // The lines kept for the return but never shown.
    const struct {
        int lab;
        const char *testo;
        // A zero in cre means no credit box, while a zero in lab is a real label number and
        // creates LabDate(0).
        int deb, cre;
    } nascoste[] = {{4, "VP13 - Variaz.di imposta prec.:", 90, 100},
                    {5, "VP14 - Iva non versata o vers. in ecc. prec.:", 110, 115},
                    {0, "Interessi per ravvedimento :", 118, 0}};
    int y = 300;
    for (const auto &n : nascoste) {
        etichetta(frame2, QStringLiteral("LabDate(%1)").arg(n.lab), QString::fromUtf8(n.testo),
                  Area(120, y + 30, 4200, 240));
        importo(frame2, n.deb, XDebito, y);
        if (n.cre)
            importo(frame2, n.cre, XCredito, y);
        y += 300;
    }

    Pulsante(this, QStringLiteral("ComConfermi"), QStringLiteral("&Confermi"), Area(1500, 7440, 2100, 495),
             &frmChiuIvaAltDat::ComConfermi_Click);
    Pulsante(this, QStringLiteral("ComAnnulla"), QStringLiteral("&Annulla"), Area(4200, 7440, 2100, 495),
             &frmChiuIvaAltDat::ComAnnulla_Click);
    Pulsante(this, QStringLiteral("ComEleIvaPerCassa"), QStringLiteral("&Mostra iva per cassa del periodo"),
             Area(6900, 7440, 3600, 495), &frmChiuIvaAltDat::ComEleIvaPerCassa_Click);
}

// ---- the model on the widgets ---------------------------------------------------------------

void frmChiuIvaAltDat::Dipingi()
{
    // Copies the whole state of the model to the widgets. Text typed since the last LeggiCampi
    // would be overwritten by the model's older value, so handlers read the fields before they
    // calculate and paint.
    const QMap<QString, StatoControllo> &controlli = m_modello->Controlli();
    for (auto it = controlli.cbegin(); it != controlli.cend(); ++it) {
        QWidget *w = findChild<QWidget *>(it.key());
        if (!w)
            continue;
        const StatoControllo &s = it.value();
        if (auto *t = qobject_cast<QLineEdit *>(w)) {
            // setText moves the cursor and drops the selection and undo history, so a field whose
            // text is already right is left alone.
            if (t->text() != s.testo)
                t->setText(s.testo);
            // The normal background is restored only where the error colour is showing. Any other
            // colour, such as the one given to the field with the focus, is kept.
            if (s.errore)
                Colori::ImpostaBackColor(t, glColErrore);
            else if (Colori::BackColor(t) == glColErrore)
                Colori::ImpostaBackColor(t, glColFinestra);
        } else if (auto *l = qobject_cast<QLabel *>(w)) {
            l->setText(s.testo);
            // A negative colour means that the model does not set one, and the label keeps the
            // colour it has.
            if (s.coloreTesto >= 0) {
                QPalette p = l->palette();
                p.setColor(QPalette::WindowText, Colori::DaLong(s.coloreTesto));
                l->setPalette(p);
            }
            if (s.errore) {
                Colori::ImpostaBackColor(l, glColErrore);
            } else if (Colori::BackColor(l) == glColErrore) {
                // Leaving the error state also turns off the background fill, so the label lets
                // its parent show through again.
                Colori::ImpostaBackColor(l, Colori::FacciaPulsante);
                l->setAutoFillBackground(false);
            }
        } else if (auto *c = qobject_cast<QCheckBox *>(w)) {
            c->setChecked(s.spuntato);
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            // An index of -1 leaves the combo with nothing selected.
            combo->setCurrentIndex(s.scelta);
        }
        // isHidden tells the widget's own setting, whereas isVisible would also be false while a
        // parent is not shown. Fields inside the hidden group, or painted before the window opens,
        // are therefore compared correctly.
        if (w->isHidden() == s.visibile)
            w->setVisible(s.visibile);
        w->setEnabled(s.abilitato);
    }
}

void frmChiuIvaAltDat::LeggiCampi()
{
    // Only the numbered fields and the two check boxes below are read back. The combo and
    // CheAbilVP16 reach the model through their own click handlers, which pass the new value as an
    // argument.
    for (int i : AltriDatiChiuIva::IndiciCampi())
        m_modello->Campo(i).testo = Txt(i)->text();
    for (const char *nome : {"CheStaEstremi", "CheOpStraord"})
        m_modello->Controllo(QString::fromLatin1(nome)).spuntato =
            findChild<QCheckBox *>(QString::fromLatin1(nome))->isChecked();
    // Taken from the settlement window at each reading, since that window's option group holds the
    // choice.
    m_modello->tipoChiusura = m_chiuIva->TipoChiusura();
}

void frmChiuIvaAltDat::Mostra(const QStringList &messaggi)
{
    for (const QString &m : messaggi)
        frmMsgCom::msgCom(m, QStringLiteral("&Ok"), std::nullopt, std::nullopt, ChiuIva::TitoloChiusura);
}

// ---- load and unload ------------------------------------------------------------------------

void frmChiuIvaAltDat::Form_Load()
{
    setProperty("oiNohelp", 0);
    HelpContextID = frmChiuIva::ContestoAiuto;
    AziendaUtil::InizioLoadForm(this, false);
    if (!ogChiuIvaDati) {
        // A run must supply the figures. Debug builds stop here; where assertions are off, an
        // empty set is created so that the model never starts on a null pointer.
        Q_ASSERT_X(false, "frmChiuIvaAltDat", "the run hands over no period figures");
        ogChiuIvaDati = std::make_shared<scChiuIvaDati>();
    }
    AltriDatiChiuIva &m = *m_modello;
    // The pointer is shared, not the data copied: what the model changes in the figures is seen by
    // every other holder of the same object.
    m.ogChiuIvaDati = ogChiuIvaDati;
    m.tipoChiusura = m_chiuIva->TipoChiusura();
    // These inputs must already be set when the window loads, and they must reach the model before
    // Carica, which works on them.
    m.osTipoSta = osTipoSta;
    m.oiAnno = oiAnno;
    m.odImpostaMarg = odImpostaMarg;
    m.obNoCalc1921 = obNoCalc1921;
    m.obStampa1921Nota = obStampa1921Nota;
    m.obTenerConto = obTenerConto;
    m.obFigureConservate = obFigureConservate;
    // The currency code is compared without regard to case and selects how many decimals the
    // amount format gets; the model receives both counts and the rounding setting in either case.
    const bool euro = gsMoneta.compare(gsCodEuro, Qt::CaseInsensitive) == 0;
    m.msFormVal = UtilComuni::MascheraNumero(euro ? giNumDecEuro : giNumDecLira, QStringLiteral("#,###"));
    m.decimali = {giNumDecLira, giNumDecEuro, gsArrotIvaEuro};

    QString mezzo;
    QString errore;
    const ContestoChiuIva &ctx = m_chiuIva->Contesto();
    // A failed read does not stop the load. The error is kept until the model has been loaded and
    // painted, so the message appears with the window already filled in.
    const bool letto = LettureChiuIva::LeggiMezzoVersIva(*ctx.db, ctx.conn, mezzo, &errore);
    m.Carica(mezzo);
    Dipingi();
    if (!letto)
        Mostra({Messaggi::ErroreDelPasso(
            QStringLiteral("Errore durante la lettura dei dati generali per iva periodica"), 0, errore)});
    AziendaUtil::FineLoadForm(this);
}

void frmChiuIvaAltDat::Form_Unload(bool &annulla)
{
    // Its unload runs the print and waits on the preview: the program's end meanwhile asks this
    // window first, and would leave it closed under the run. Refused, and said.
    if (m_inScarico) {
        // Setting annulla refuses the close, and returning at once keeps DopoStampa from being
        // called a second time within the first unload.
        annulla = true;
        m_chiuIva->RifiutaChiusuraInCorsa();
        return;
    }
    // Set before the focus moves and events are processed, because either can lead back into this
    // window. From here on a second close is refused and txt_GotFocus does nothing.
    m_inScarico = true;
    // The field being edited is left, with its checks.
    if (auto *pulsante = findChild<QPushButton *>(QStringLiteral("ComAnnulla")))
        pulsante->setFocus();
    // Delivers what the focus change left pending while the figures are still attached, so the
    // last field edited can still be checked and counted before the run goes on.
    QCoreApplication::processEvents();
    mainStLumbra::RichiestaChiusura(0);
    // Both references go before the run's ending starts. A field left after this point finds no
    // figures, and txt_LostFocus returns without calculating.
    ogChiuIvaDati.reset();
    m_modello->ogChiuIvaDati.reset();
    // Called directly, so the close does not finish until the run's ending has returned. The
    // outcome must be in oiAltriDati by now, which is why the buttons set it before they call
    // close.
    m_chiuIva->DopoStampa();
}

bool frmChiuIvaAltDat::eventFilter(QObject *oggetto, QEvent *evento)
{
    // Events that only concern a change of window skip the base window's own filter and go
    // straight to QDialog.
    if (SoloCambioFinestra(evento))
        return QDialog::eventFilter(oggetto, evento);
    // The result is kept outside the lambda because the lambda itself returns nothing; false lets
    // the event go on to its target.
    bool esito = false;
    ControlliFinestra::Gestore([&] {
        if (oggetto == Combo182 && evento->type() == QEvent::KeyPress) {
            const auto *k = static_cast<QKeyEvent *>(evento);
            // Delete alone clears the chosen method, while Shift+Delete passes to the base filter.
            // Returning true consumes the key so that the combo does not handle it as well.
            if (k->key() == Qt::Key_Delete && !(k->modifiers() & Qt::ShiftModifier)) {
                LeggiCampi();
                m_modello->Combo_Canc();
                Dipingi();
                esito = true;
                return;
            }
        }
        esito = FinestraBase::eventFilter(oggetto, evento);
    });
    return esito;
}

void frmChiuIvaAltDat::keyPressEvent(QKeyEvent *evento)
{
    // Enter and Esc are offered to the common handling first, with Enter moving in tab order; only
    // a key it does not take reaches the base class.
    if (!TastoInvioEsc(evento, PassoInvio::OrdineTab))
        FinestraBase::keyPressEvent(evento);
}

// ---- fields ---------------------------------------------------------------------------------

void frmChiuIvaAltDat::txt_GotFocus(int indice)
{
    if (m_inScarico)
        return;
    // The model gets the current texts before it reacts to the new focus, so it does not work on
    // values older than the screen.
    LeggiCampi();
    m_modello->GotFocus(indice);
    FunVarie::SelTesto();
    // Field 230 matches neither branch below and keeps its text as it is, being neither a plain
    // text nor an amount.
    QLineEdit *t = Txt(indice);
    // Codes and the means of payment are texts: only the amounts lose their grouping for editing.
    if (indice == 240 || indice == 250 || indice == 260 || indice == 280)
        UtilComuni::EntraCampo(t, UtilComuni::TipoTesto);
    else if (indice != 230)
        UtilComuni::EntraCampo(t, UtilComuni::TipoValuta);
    // Entering the field may have rewritten its text without grouping. The model takes the new
    // form, or the next Dipingi would see a difference and put the grouped text back during
    // editing.
    m_modello->Campo(indice).testo = t->text();
    AziendaUtil::ImpColGotFocus(t);
}

void frmChiuIvaAltDat::txt_LostFocus(int indice)
{
    // The colour is restored before the check for figures, so it also happens when the field is
    // left during an unload.
    AziendaUtil::ImpColLostFocus(Txt(indice));
    if (!m_modello->ogChiuIvaDati)
        return;
    LeggiCampi();
    // The messages are held until after the painting, so the user reads them with the recalculated
    // amounts and error colours already on screen.
    const QStringList messaggi = m_modello->LostFocus(indice);
    Dipingi();
    Mostra(messaggi);
}

void frmChiuIvaAltDat::txt_KeyUp(int indice, int keyCode, int shift)
{
    // The model decides whether this field and key ask for help. What opens is the bank list,
    // always on field 240 and its label.
    if (!AltriDatiChiuIva::KeyUp(indice, keyCode, shift))
        return;
    int scelto = 0;
    AziendaUtil::ApriAiutoCampo(QStringLiteral("Banca"), Txt(240),
                                findChild<QLabel *>(QStringLiteral("Lab(240)")), keyCode, std::nullopt,
                                scelto);
    // The help writes straight to the widgets. LeggiCampi does not read this label, so without the
    // copy the next Dipingi would put the previous bank name back.
    m_modello->Campo(240).testo = Txt(240)->text();
    m_modello->Controllo(QStringLiteral("Lab(240)")).testo =
        findChild<QLabel *>(QStringLiteral("Lab(240)"))->text();
}

void frmChiuIvaAltDat::Combo_Click(int scelta)
{
    // Reading first keeps an amount typed but not yet passed to the model from being lost when
    // Dipingi repaints.
    LeggiCampi();
    m_modello->Combo_Click(scelta);
    Dipingi();
}

void frmChiuIvaAltDat::CheAbilVP16_Click(bool spuntato)
{
    LeggiCampi();
    // The new state is passed as an argument because LeggiCampi does not read this check box.
    m_modello->CheAbilVP16_Click(spuntato);
    Dipingi();
}

void frmChiuIvaAltDat::ComHlp_Click(int indice)
{
    // Acts as a key press on the field, handing key code 113 to the common key handling instead of
    // opening the list itself.
    FunVarie::TxtKeyUp(this, indice, 113);
}

// ---- buttons --------------------------------------------------------------------------------

void frmChiuIvaAltDat::ComConfermi_Click()
{
    // Takes in the field still being edited, since a confirmation by keyboard shortcut may come
    // before that field has been left.
    LeggiCampi();
    const AltriDatiChiuIva::EsitoConferma esito = m_modello->Conferma();
    Dipingi();
    if (!esito.ok) {
        Mostra({esito.messaggio});
        // A negative number means that the refusal concerns no single field, so the focus is not
        // moved. In both cases the window stays open and no outcome is recorded.
        if (esito.fuoco >= 0)
            UtilComuni::RiportaFuoco(Txt(esito.fuoco), true);
        return;
    }
    // Must come before close, which runs the unload and through it DopoStampa, where the outcome
    // is needed.
    m_chiuIva->oiAltriDati = 1;
    close();
}

void frmChiuIvaAltDat::ComAnnulla_Click()
{
    // Cancelling follows the same road as confirming: the run still ends through the unload, and
    // only the outcome differs.
    m_chiuIva->oiAltriDati = 0;
    close();
}

void frmChiuIvaAltDat::ComEleIvaPerCassa_Click()
{
    const ContestoChiuIva &ctx = m_chiuIva->Contesto();
    DatiEleIvaPerCassa dati;
    dati.oiAnno = oiAnno;
    dati.oiPeriodo = oiPeriodo;
    dati.obAppo = obAppo;
    dati.osMovPnCassaTes = osMovPnCassaTes;
    dati.osMovPnCassaIncassi = osMovPnCassaIncassi;
    dati.osMovPnCassaIncDet = osMovPnCassaIncDet;
    // The figures may already have been released, so the settlement type falls back to an empty
    // string instead of reading through a null pointer.
    dati.osTipoLiq = ogChiuIvaDati ? ogChiuIvaDati->osTipoLiq : QString();
    // The list of the settlement's activity: another activity's collections are not its VAT.
    dati.osAttivita = m_chiuIva->Txt(20)->text().trimmed();
    dati.osKeySec = osKeySec;
    dati.db = ctx.db;
    dati.conn = ctx.conn;
    m_lista = ApriEleIvaPerCassa(dati, this);
    // The window is disabled while the list is open, so its figures cannot be changed or confirmed
    // meanwhile; DopoMostraEleIvaPerCassa enables it again.
    setEnabled(false);
    FunVarie::Clessidra(false);
}

void frmChiuIvaAltDat::DopoMostraEleIvaPerCassa()
{
    // Undoes the disabling done when the list was opened, and must run after the list ends or this
    // window stays unusable. The pointer to the list is then dropped so that it is not used after
    // its end.
    setEnabled(true);
    show();
    m_lista = nullptr;
}
