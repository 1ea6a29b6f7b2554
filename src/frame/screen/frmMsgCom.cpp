/*
 * Asks the user a question with one to three buttons and answers the number of the one pressed,
 * counted from 1. Each msgCom call builds its own window, measures the text, picks a label or a
 * scrolling text box, places the buttons and runs the dialog. The answer travels through the
 * hidden m_txtComRit: ComEsegui_Click writes it there and ends the dialog, then msgCom reads it
 * back. Enter and Esc work by clicking a button, so they take the same path. g_inMostra admits one
 * question at a time.
 */
#include "frmMsgCom.h"

#include "CorniceFinestra.h"
#include "Forms.h"
#include "FunVarieFinestre.h"
#include "Globali.h"
#include "RisVid.h"
#include "TastiFinestra.h"
#include "Twips.h"
#include "UtilComuni.h"
#include "modHTMLHelp.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <cmath>
#include <memory>

namespace
{

// Above 0 from the moment msgCom accepts a question until it returns.
int g_inMostra = 0;

// A measure of the layout in twips, as pixels (the layout's own gaps are not scaled).
double tw(double twips)
{
    return twips / Twips::PerPixel;
}

int arrotonda(double px)
{
    return int(std::floor(px + 0.5));
}

} // namespace

frmMsgCom::frmMsgCom() : FinestraBase(QStringLiteral("frmMsgCom"), nullptr, false)
{
    Forms::Registra(this);
    setWindowTitle(QStringLiteral("Richiesta Comando"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(Twips::Px(5445), Twips::Px(1350));

    m_lab = new QLabel(QStringLiteral("Label"), this);
    m_lab->setObjectName(QStringLiteral("LabMessaggio"));
    m_lab->setGeometry(Twips::Px(2505), Twips::Px(180), Twips::Px(390), Twips::Px(255));
    m_lab->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_lab->setWordWrap(true);
    m_lab->setTextFormat(Qt::PlainText);

    m_txt = new QPlainTextEdit(this);
    m_txt->setObjectName(QStringLiteral("txtMessaggio"));
    m_txt->setGeometry(Twips::Px(2460), Twips::Px(120), Twips::Px(495), Twips::Px(195));
    m_txt->setReadOnly(true);
    m_txt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_txt->hide();

    m_txtComRit = new QLineEdit(QStringLiteral("Text1"), this);
    m_txtComRit->setObjectName(QStringLiteral("txtComRit"));
    m_txtComRit->setGeometry(Twips::Px(1380), Twips::Px(720), Twips::Px(435), Twips::Px(315));
    m_txtComRit->hide();

    QPushButton *b = nuovoBottone(0, QStringLiteral("OK"));
    b->setGeometry(Twips::Px(1920), Twips::Px(660), Twips::Px(1515), Twips::Px(435));
    // Runs once the first button exists, so that it is scaled with the window. The factor goes
    // into the shared gdRisVidMsg.
    Form_Load();
}

void frmMsgCom::Form_Load()
{
    RisVid::CalcolaRisVid(this, 0, gdRisVidMsg);
}

QPushButton *frmMsgCom::nuovoBottone(int indice, const QString &caption)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(QStringLiteral("ComEsegui(%1)").arg(indice));
    // Enter is the window's own business (keyPressEvent): a focused button must not become the
    // default one, or Enter from the text box would press a button that was never made default.
    b->setAutoDefault(false);
    // Buttons added after the scaling take size and font from the first, which already has the
    // factor applied; msgCom therefore resizes the first one before adding the others.
    if (!m_com.isEmpty()) {
        b->setGeometry(m_com.first()->geometry());
        b->setFont(m_com.first()->font());
    }
    connect(b, &QPushButton::clicked, this, [this, indice] { ComEsegui_Click(indice); });
    m_com.append(b);
    return b;
}

void frmMsgCom::ComEsegui_Click(int indice)
{
    // Counting from 1 leaves 0 free for a call that msgCom turned away.
    m_txtComRit->setText(QString::number(indice + 1));
    done(QDialog::Accepted);
}

void frmMsgCom::keyPressEvent(QKeyEvent *evento)
{
    int codice = TastiFinestra::CodiceTasto(evento);
    // The help key is tried first, and a key it takes goes no further.
    if (modHTMLHelp::TastoAiuto(codice, TastiFinestra::StatoShift(evento), this, -1))
        return;
    if (codice == 13) {
        // The focused button, else the default one; with no default (three buttons) nothing.
        auto *fuoco = qobject_cast<QPushButton *>(focusWidget());
        // When the focus is on the text box the cast gives null, which is not in the list, and the
        // search for a default button begins.
        if (!m_com.contains(fuoco)) {
            fuoco = nullptr;
            for (QPushButton *b : std::as_const(m_com))
                if (b->isDefault())
                    fuoco = b;
        }
        if (fuoco)
            fuoco->click();
        return;
    }
    // Esc calls reject.
    FinestraBase::keyPressEvent(evento);
}

void frmMsgCom::reject()
{
    // Esc presses the cancel button when there is one; the window has no other way to close.
    if (m_annulla >= 0 && m_annulla < m_com.size())
        m_com.at(m_annulla)->click();
}

void frmMsgCom::Form_Unload(bool &annulla)
{
    // An unload asked for while the question is on the screen is refused, since msgCom is still
    // waiting for its answer.
    annulla = isVisible();
}

bool frmMsgCom::InMostra()
{
    return g_inMostra > 0;
}

int frmMsgCom::msgCom(const QString &psLabel, const QString &psCom1, const std::optional<QString> &pvCom2,
                      const std::optional<QString> &pvCom3, const std::optional<QString> &pvTitolo,
                      int piLargForm, bool pbSuona, int piLatiForm, std::optional<double> pvFontSize,
                      int piComDefault, std::optional<int> pvWidthCom, bool pbSempreTxt)
{
    // A question asked while another is open is not queued: the caller gets 0 at once.
    if (InMostra())
        return 0;
    ++g_inMostra;
    // Lowers the count on every way out, exceptions included. Being declared before the window, it
    // is destroyed after it, so InMostra stays true until the window is gone.
    struct Uscita {
        ~Uscita() { --g_inMostra; }
    } uscita;

    std::unique_ptr<frmMsgCom> f(new frmMsgCom);
    f->setWindowTitle(pvTitolo ? *pvTitolo : QGuiApplication::applicationDisplayName());
    QPushButton *b0 = f->m_com.first();
    if (pvWidthCom)
        b0->resize(Twips::Px(*pvWidthCom), b0->height());

    const QScreen *schermo = QGuiApplication::primaryScreen();
    const QRect area = schermo ? schermo->geometry() : QRect(0, 0, 800, 600);
    // The room the window has on the screen, with the title bar and frame a window manager adds.
    const QSize massima = CorniceFinestra::DimensioneMassima(f.get());
    // piLargForm is a percentage of the screen's width: 80 on 1920 pixels gives 1536, cut to the
    // room that the frame leaves. It acts as a limit, as a short text makes the window narrower.
    int larghezza = std::min(arrotonda(area.width() * double(piLargForm) / 100.0), massima.width());

    b0->setText(psCom1);
    const int bw = b0->width();
    // The width the button row needs, each button with a gap of 400 twips. Two buttons of 101
    // pixels need 2 * (101 + 26.67), about 255.
    double r = bw + tw(400);
    int n = 1;
    if (pvCom2) {
        f->nuovoBottone(1, *pvCom2);
        r += bw + tw(400);
        n = 2;
        if (pvCom3) {
            f->nuovoBottone(2, *pvCom3);
            r += bw + tw(400);
            n = 3;
        }
    }
    // A single button is the default. With two, Enter can press the first and Esc the second. When
    // a third text is given neither role is set, so Esc does nothing and Enter needs a focused
    // button.
    if (!pvCom3) {
        b0->setDefault(true);
        if (pvCom2)
            f->m_annulla = 1;
    }
    if (pvFontSize) {
        QFont c = f->m_lab->font();
        c.setPointSizeF(*pvFontSize);
        f->m_lab->setFont(c);
        f->m_txt->setFont(c);
    }

    QLabel *lab = f->m_lab;
    // Wrapping is off while measuring, so that sizeHint gives the text's natural width, broken
    // only at its own line ends.
    lab->setWordWrap(false);
    lab->setText(psLabel);
    lab->resize(lab->sizeHint());
    const double l = lab->width() + tw(piLatiForm);
    bool spaziati = true;
    // Three cases: the button row is wider than the text and sets the width; the text fits within
    // the limit and sets it; or the text is too wide and is wrapped at the limit, its height
    // following from that width. Only the first case keeps the buttons at the fixed gap.
    if (r > l) {
        larghezza = arrotonda(r);
        spaziati = false;
    } else if (l <= larghezza) {
        larghezza = arrotonda(l);
    } else {
        lab->clear();
        lab->setWordWrap(true);
        lab->setText(psLabel);
        lab->resize(larghezza, lab->heightForWidth(larghezza));
    }

    const int bh = b0->height();
    // The height under the label's top: the text, 290 twips of space, the buttons and 150 twips of
    // margin.
    const double altezza = lab->y() + lab->height() + tw(290) + bh + tw(150);
    int altezzaFinale;
    // A text too tall for the screen, or pbSempreTxt, moves to the read-only box, which scrolls.
    // The window then takes the full height allowed and the buttons are placed up from its bottom
    // edge.
    if (altezza > massima.height() || pbSempreTxt) {
        altezzaFinale = massima.height();
        lab->hide();
        const int top = arrotonda(altezzaFinale - bh - tw(290));
        for (QPushButton *b : f->m_com) {
            b->move(b->x(), top);
            b->show();
        }
        QPlainTextEdit *t = f->m_txt;
        t->setGeometry(0, t->y(), larghezza, std::max(0, arrotonda(top - t->y() - tw(290))));
        t->setPlainText(psLabel);
        t->show();
    } else {
        const int top = arrotonda(lab->height() + lab->y() + tw(290));
        for (QPushButton *b : f->m_com) {
            b->move(b->x(), top);
            b->show();
        }
        altezzaFinale = top + bh + arrotonda(tw(150));
        lab->move((larghezza - lab->width()) / 2, lab->y());
    }

    // The free width is shared out with half a gap at the left edge. For a window of 340 pixels
    // and two buttons of 101, the gap is floor(138 / 2) = 69, so the buttons start at 34 and 204.
    const double gap = spaziati ? std::floor((larghezza - double(n) * bw) / n) : tw(400);
    double sinistra = std::floor(gap / 2);
    for (QPushButton *b : f->m_com) {
        b->move(arrotonda(sinistra), b->y());
        sinistra += bw + gap;
    }
    f->setFixedSize(larghezza, altezzaFinale);
    CorniceFinestra::Centra(f.get());

    if (pbSuona)
        FunVarie::Suona();
    // A wait cursor set by the running work would hide that an answer is expected, so an arrow is
    // pushed over it and taken off again after exec. The flag keeps push and pop paired.
    const bool puntatore = QGuiApplication::overrideCursor() != nullptr &&
                           QGuiApplication::overrideCursor()->shape() != Qt::ArrowCursor;
    if (puntatore)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    // piComDefault counts from 1 and moves the focus only, not the default button. The tab order
    // then starts there: 2 of 3 gives 2, 1, 3. A number outside the buttons falls to the search
    // below.
    if (piComDefault >= 1 && piComDefault <= n) {
        QPushButton *primo = f->m_com.at(piComDefault - 1);
        QWidget *precedente = primo;
        for (QPushButton *b : f->m_com) {
            if (b != primo) {
                setTabOrder(precedente, b);
                precedente = b;
            }
        }
        primo->setFocus();
    } else {
        // The first control of the designed tab order that can take the focus.
        for (QWidget *w = f->nextInFocusChain(); w && w != f.get(); w = w->nextInFocusChain()) {
            // The window is not shown yet, so isVisible would be false for every control;
            // isVisibleTo tells whether it will appear with the window.
            if (w->isVisibleTo(f.get()) && w->focusPolicy() & Qt::TabFocus) {
                w->setFocus();
                break;
            }
        }
    }
    f->setModal(true);
    f->exec();
    if (puntatore)
        QGuiApplication::restoreOverrideCursor();
    // exec has returned but the window still exists, as f owns it until the function ends, so the
    // field can be read here.
    return UtilComuni::AInteger(f->m_txtComRit->text());
}

int frmMsgCom::MsgErrfrm(const std::optional<QString> &pvError, const std::optional<qint32> &pverr,
                         const QString &psMsgAggPri, const QString &psMsgAggDop,
                         const std::optional<QString> &pvTitolo, const DatiErrore &errore)
{
    // One button that also gets the focus, at most 80 % of the screen's width and 600 twips of
    // room beside the text. The answer is 1 once it is pressed, or 0 when another question was
    // already open.
    return msgCom(errore.Testo(pvError, pverr, psMsgAggPri, psMsgAggDop), QStringLiteral("&Ok"), {}, {},
                  pvTitolo, 80, false, 600, {}, 1, {}, false);
}
