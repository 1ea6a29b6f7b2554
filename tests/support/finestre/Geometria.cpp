#include "Geometria.h"

#include "PilotaModali.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

namespace
{

QString Nome(const QWidget *w)
{
    const QString nome =
        w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    QString testo;
    if (const auto *l = qobject_cast<const QLabel *>(w))
        testo = l->text();
    else if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        testo = b->text();
    else if (const auto *g = qobject_cast<const QGroupBox *>(w))
        testo = g->title();
    testo = testo.simplified();
    if (testo.size() > 40)
        testo = testo.left(40) + QStringLiteral("…");
    return testo.isEmpty() ? nome : QStringLiteral("%1 \"%2\"").arg(nome, testo);
}

QString Misura(const QSize &s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// Where a label draws its text, as QLabel works it out: the contents, less margin and indent.
QRect AreaEtichetta(const QLabel *l)
{
    QRect r = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    int rientro = l->indent();
    if (rientro < 0 && l->frameWidth() > 0)
        rientro = l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - l->margin();
    if (rientro > 0) {
        const Qt::Alignment a = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
        if (a & Qt::AlignLeft)
            r.setLeft(r.left() + rientro);
        if (a & Qt::AlignRight)
            r.setRight(r.right() - rientro);
        if (a & Qt::AlignTop)
            r.setTop(r.top() + rientro);
        if (a & Qt::AlignBottom)
            r.setBottom(r.bottom() - rientro);
    }
    return r;
}

// The room a label's text needs: at the label's width when it wraps, on its own lines otherwise.
QSize TestoEtichetta(const QLabel *l, const QRect &area)
{
    const bool ricco = l->textFormat() == Qt::RichText ||
                       (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
    if (ricco) {
        QTextDocument doc;
        doc.setDefaultFont(l->font());
        doc.setDocumentMargin(0);
        doc.setHtml(l->text());
        if (l->wordWrap())
            doc.setTextWidth(area.width());
        return QSize(qCeil(l->wordWrap() ? doc.size().width() : doc.idealWidth()),
                     qCeil(doc.size().height()));
    }
    // Measured from the top left: the lines break the same whatever the alignment, and a centred
    // text measured in a wide box may gain a pixel of rounding that the label does not have.
    const int flag = int(Qt::AlignLeft | Qt::AlignTop) | (l->wordWrap() ? int(Qt::TextWordWrap) : 0);
    const QRect limite(0, 0, l->wordWrap() ? area.width() : 1 << 20, 1 << 20);
    return l->fontMetrics().boundingRect(limite, flag, l->text()).size();
}

void ControllaEtichetta(const QLabel *l, QStringList &difetti)
{
    if (l->text().isEmpty() || !l->pixmap().isNull())
        return;
    const QRect area = AreaEtichetta(l);
    const QSize serve = TestoEtichetta(l, area);
    if (serve.width() > area.width() || serve.height() > area.height())
        difetti << QStringLiteral("%1: the text needs %2, the label shows %3%4")
                       .arg(Nome(l), Misura(serve), Misura(area.size()),
                            l->wordWrap() ? QStringLiteral(" (word-wrapped)") : QString());
}

void ControllaPulsante(const QAbstractButton *b, QStringList &difetti)
{
    if (b->text().isEmpty())
        return;
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    QStyle::SubElement area = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox *>(b)) {
        area = QStyle::SE_CheckBoxContents;
    } else if (qobject_cast<const QRadioButton *>(b)) {
        area = QStyle::SE_RadioButtonContents;
    } else if (const auto *p = qobject_cast<const QPushButton *>(b)) {
        if (p->autoDefault())
            opt.features |= QStyleOptionButton::AutoDefaultButton;
        if (p->isDefault())
            opt.features |= QStyleOptionButton::DefaultButton;
        if (p->isFlat())
            opt.features |= QStyleOptionButton::Flat;
    }
    QRect r = b->style()->subElementRect(area, &opt, b);
    QSize serve = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
    // A tall button whose caption wraps, as the program draws it.
    if (b->inherits("PulsanteACapo")) {
        r.adjust(2, 2, -2, -2);
        serve = b->fontMetrics()
                    .boundingRect(QRect(0, 0, r.width(), 1 << 20),
                                  Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, b->text())
                    .size();
    }
    if (!b->icon().isNull() && area == QStyle::SE_PushButtonContents)
        serve.rwidth() += b->iconSize().width() + 4;
    if (serve.width() > r.width() || serve.height() > r.height())
        difetti << QStringLiteral("%1: the caption needs %2, the button shows %3")
                       .arg(Nome(b), Misura(serve), Misura(r.size()));
}

void ControllaCornice(const QGroupBox *g, QStringList &difetti)
{
    if (g->title().isEmpty())
        return;
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.lineWidth = 1;
    opt.midLineWidth = 0;
    opt.textAlignment = g->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (g->isCheckable())
        opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (g->isFlat())
        opt.features |= QStyleOptionFrame::Flat;
    const QRect titolo = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
    if (!g->rect().contains(titolo))
        difetti << QStringLiteral("%1: the title needs %2 at %3,%4, the frame is %5")
                       .arg(Nome(g), Misura(titolo.size()))
                       .arg(titolo.x())
                       .arg(titolo.y())
                       .arg(Misura(g->size()));
}

void ControllaCampo(const QLineEdit *t, QStringList &difetti)
{
    QStyleOptionFrame opt;
    opt.initFrom(t);
    opt.rect = t->rect();
    opt.lineWidth = t->hasFrame() ? t->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, t) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    // QLineEdit keeps two pixels at each side of its text.
    const QRect r =
        t->style()->subElementRect(QStyle::SE_LineEditContents, &opt, t).marginsRemoved(t->textMargins());
    const QFontMetrics fm = t->fontMetrics();
    const int larghezza = r.width() - 4;
    // An empty box still has to show what it is for: at least four digits (a year), fewer only
    // when it takes fewer characters.
    const int cifre = std::min(4, t->maxLength());
    const int minimo = fm.horizontalAdvance(QString(cifre, QLatin1Char('0')));
    const int testo = fm.horizontalAdvance(t->displayText());
    if (r.height() < fm.height() || larghezza < std::max(minimo, testo))
        difetti << QStringLiteral("%1: the text box shows %2 for a text of %3")
                       .arg(Nome(t), Misura(QSize(larghezza, r.height())),
                            Misura(QSize(std::max(minimo, testo), fm.height())));
}

void ControllaCombo(const QComboBox *c, QStringList &difetti)
{
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = c->isEditable();
    opt.frame = c->hasFrame();
    opt.currentText = c->currentText();
    opt.subControls = QStyle::SC_All;
    const QRect r = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    const QFontMetrics fm = c->fontMetrics();
    const QSize serve(fm.horizontalAdvance(c->currentText()), fm.height());
    if (serve.width() > r.width() || serve.height() > r.height())
        difetti << QStringLiteral("%1: the choice needs %2, the box shows %3")
                       .arg(Nome(c), Misura(serve), Misura(r.size()));
}

// A grid: its columns fit its width, each heading fits its section and each cell on screen shows
// its text with a pixel of air between the text and the grid lines.
void ControllaGriglia(const QTableView *v, QStringList &difetti)
{
    const QAbstractItemModel *m = v->model();
    if (!m)
        return;
    const QHeaderView *h = v->horizontalHeader();
    if (h->length() > v->viewport()->width())
        difetti << QStringLiteral("%1: the columns need %2 pixels, the grid shows %3: a horizontal scroll")
                       .arg(Nome(v))
                       .arg(h->length())
                       .arg(v->viewport()->width());
    if (h->isVisible()) {
        for (int c = 0; c < m->columnCount(); ++c) {
            if (h->isSectionHidden(c) || h->sectionSize(c) == 0)
                continue;
            QStyleOptionHeader opt;
            opt.initFrom(h);
            opt.section = c;
            opt.orientation = Qt::Horizontal;
            opt.text = m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            QFont carattere = h->font();
            const QVariant f = m->headerData(c, Qt::Horizontal, Qt::FontRole);
            if (f.canConvert<QFont>())
                carattere = qvariant_cast<QFont>(f);
            opt.fontMetrics = QFontMetrics(carattere);
            const QSize serve = h->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), h);
            if (serve.width() > h->sectionSize(c) || serve.height() > h->height())
                difetti << QStringLiteral("%1: heading %2 \"%3\" needs %4, its section is %5")
                               .arg(Nome(v))
                               .arg(c)
                               .arg(opt.text.simplified(), Misura(serve),
                                    Misura(QSize(h->sectionSize(c), h->height())));
        }
    }
    int ultima = -1;
    for (int visiva = h->count() - 1; visiva >= 0 && ultima < 0; --visiva) {
        if (!h->isSectionHidden(h->logicalIndex(visiva)))
            ultima = h->logicalIndex(visiva);
    }
    const auto *delegato = qobject_cast<const QStyledItemDelegate *>(v->itemDelegate());
    const int margine = v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1;
    const int griglia = v->showGrid() ? 1 : 0;
    const QRect vista = v->viewport()->rect();
    // The row's height is measured on its first column on screen.
    int colonnaAltezza = -1;
    for (int visiva = 0; visiva < h->count() && colonnaAltezza < 0; ++visiva) {
        if (!h->isSectionHidden(h->logicalIndex(visiva)))
            colonnaAltezza = h->logicalIndex(visiva);
    }
    for (int r = 0; r < m->rowCount(); ++r) {
        for (int c = 0; c < m->columnCount(); ++c) {
            const QModelIndex i = m->index(r, c);
            const QRect cella = v->visualRect(i);
            if (!cella.isValid() || !vista.intersects(cella))
                continue;
            const QVariant valore = i.data(Qt::DisplayRole);
            const QString testo = delegato ? delegato->displayText(valore, v->locale()) : valore.toString();
            QFont carattere = v->font();
            const QVariant f = i.data(Qt::FontRole);
            if (f.canConvert<QFont>())
                carattere = qvariant_cast<QFont>(f);
            const QFontMetrics fm(carattere);
            // The width as the grid's own delegate works it out for the text and its margins.
            int larghezza = testo.isEmpty() ? 0 : fm.horizontalAdvance(testo) + 2 * margine;
            if (delegato && !testo.isEmpty()) {
                QStyleOptionViewItem opzione;
                opzione.initFrom(v->viewport());
                opzione.font = carattere;
                opzione.fontMetrics = fm;
                opzione.decorationSize = v->iconSize();
                opzione.textElideMode = v->textElideMode();
                larghezza = delegato->sizeHint(opzione, i).width();
            }
            // An empty cell needs the row's height all the same.
            const QSize serve(larghezza, testo.isEmpty() && c != colonnaAltezza ? 0 : fm.height() + 2);
            const QSize mostra(cella.width() - griglia, cella.height() - griglia);
            // A last column stretched over the rest of the grid has all the room there is: a value
            // longer than that (a printer's device address) shows shortened.
            const bool resto =
                (h->stretchLastSection() && c == ultima) || h->sectionResizeMode(c) == QHeaderView::Stretch;
            if ((!resto && serve.width() > mostra.width()) || serve.height() > mostra.height())
                difetti << QStringLiteral("%1: cell %2,%3 \"%4\" needs %5, the cell shows %6")
                               .arg(Nome(v))
                               .arg(r)
                               .arg(c)
                               .arg(testo, Misura(serve), Misura(mostra));
        }
    }
}

// A read-only text view whose text is a message or a list to read: each line (each word, when the
// view wraps its lines) fits the viewport's width, the viewport shows a whole line, and a text
// taller than the viewport has a vertical scroll bar to reach the rest.
void ControllaTestoInSolaLettura(const QAbstractScrollArea *v, const QString &testo, bool aCapo,
                                 const QFont &carattere, double margineDocumento, QStringList &difetti)
{
    const QFontMetrics fm(carattere);
    const QSize vista = v->viewport()->size();
    const int utile = vista.width() - qCeil(2 * margineDocumento);
    const QStringList righe = QString(testo).remove(u'\r').split(u'\n');
    int linee = 0;
    for (const QString &riga : righe) {
        const QStringList pezzi = aCapo ? riga.split(u' ', Qt::SkipEmptyParts) : QStringList{riga};
        for (const QString &pezzo : pezzi) {
            const int serve = fm.horizontalAdvance(pezzo);
            if (serve > utile) {
                difetti << QStringLiteral("%1: \"%2\" needs %3 pixels, the text view shows %4")
                               .arg(Nome(v), pezzo.left(60))
                               .arg(serve)
                               .arg(utile);
                return;
            }
        }
        linee += aCapo ? std::max(1, qCeil(fm.horizontalAdvance(riga) / double(std::max(1, utile)))) : 1;
    }
    if (vista.height() < fm.lineSpacing() + qCeil(2 * margineDocumento)) {
        difetti << QStringLiteral("%1: the text view shows %2, not one line of %3 pixels")
                       .arg(Nome(v), Misura(vista))
                       .arg(fm.lineSpacing());
        return;
    }
    const QScrollBar *barra = v->verticalScrollBar();
    const bool scorre = barra && barra->isVisibleTo(v) && barra->isEnabled() && barra->maximum() > 0;
    if (linee * fm.lineSpacing() + 2 * margineDocumento > vista.height() && !scorre)
        difetti << QStringLiteral("%1: %2 lines of text in %3 pixels, with no scroll bar to reach them")
                       .arg(Nome(v))
                       .arg(linee)
                       .arg(vista.height());
}

void ControllaVistaTesto(const QAbstractScrollArea *v, QStringList &difetti)
{
    if (const auto *p = qobject_cast<const QPlainTextEdit *>(v); p && p->isReadOnly())
        ControllaTestoInSolaLettura(p, p->toPlainText(), p->lineWrapMode() != QPlainTextEdit::NoWrap,
                                    p->font(), p->document()->documentMargin(), difetti);
    else if (const auto *t = qobject_cast<const QTextEdit *>(v); t && t->isReadOnly())
        ControllaTestoInSolaLettura(t, t->toPlainText(), t->lineWrapMode() != QTextEdit::NoWrap, t->font(),
                                    t->document()->documentMargin(), difetti);
}

// A plain container scrolled by scroll bars beside it (the preview's page area): what it holds is
// a larger content, seen in part.
bool Scorrevole(const QWidget *w)
{
    if (!w->parentWidget() || w->metaObject() != &QWidget::staticMetaObject)
        return false;
    for (const QObject *o : w->parentWidget()->children()) {
        const auto *barra = qobject_cast<const QScrollBar *>(o);
        if (barra && barra->isVisibleTo(w->window()))
            return true;
    }
    return false;
}

// Widgets drawn as one piece: their inner parts are theirs, not controls of the window.
bool Composto(const QWidget *w)
{
    return qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QLineEdit *>(w) || Scorrevole(w);
}

// A frame or panel holding controls of its own: the controls are compared among themselves.
bool Contenitore(const QWidget *w, const QWidget *finestra)
{
    if (Composto(w))
        return false;
    for (const QObject *o : w->children()) {
        const auto *figlio = qobject_cast<const QWidget *>(o);
        if (figlio && !figlio->isWindow() && figlio->isVisibleTo(finestra))
            return true;
    }
    return false;
}

// Controls side by side in one container never cover each other: two visible ones that overlap by
// 2 pixels or more each way hide part of one under the other. Hidden and zero-sized controls, and
// the frames that hold controls of their own, are left aside.
void ControllaSovrapposti(QWidget *finestra, const QWidget *contenitore, QStringList &difetti)
{
    QList<const QWidget *> controlli;
    for (const QObject *o : contenitore->children()) {
        const auto *w = qobject_cast<const QWidget *>(o);
        if (w && !w->isWindow() && w->isVisibleTo(finestra) && !w->size().isEmpty() &&
            !Contenitore(w, finestra))
            controlli << w;
    }
    for (qsizetype i = 0; i < controlli.size(); ++i) {
        for (qsizetype j = i + 1; j < controlli.size(); ++j) {
            const QRect comune = controlli.at(i)->geometry() & controlli.at(j)->geometry();
            if (comune.width() >= 2 && comune.height() >= 2)
                difetti << QStringLiteral("%1 and %2 overlap by %3 at %4,%5")
                               .arg(Nome(controlli.at(i)), Nome(controlli.at(j)), Misura(comune.size()))
                               .arg(comune.x())
                               .arg(comune.y());
        }
    }
}

void Controlla(QWidget *finestra, QWidget *w, QStringList &difetti)
{
    if (!w->isVisibleTo(finestra))
        return;
    const QRect inFinestra(w->mapTo(finestra, QPoint(0, 0)), w->size());
    if (!finestra->rect().contains(inFinestra))
        difetti << QStringLiteral("%1: at %2,%3 size %4, outside the window %5")
                       .arg(Nome(w))
                       .arg(inFinestra.x())
                       .arg(inFinestra.y())
                       .arg(Misura(w->size()), Misura(finestra->size()));
    else if (w->parentWidget() != finestra && !w->parentWidget()->rect().contains(w->geometry()))
        difetti << QStringLiteral("%1: at %2,%3 size %4, outside its container %5")
                       .arg(Nome(w))
                       .arg(w->x())
                       .arg(w->y())
                       .arg(Misura(w->size()), Nome(w->parentWidget()));

    if (const auto *l = qobject_cast<const QLabel *>(w))
        ControllaEtichetta(l, difetti);
    else if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        ControllaPulsante(b, difetti);
    else if (const auto *g = qobject_cast<const QGroupBox *>(w))
        ControllaCornice(g, difetti);
    else if (const auto *t = qobject_cast<const QLineEdit *>(w))
        ControllaCampo(t, difetti);
    else if (const auto *c = qobject_cast<const QComboBox *>(w))
        ControllaCombo(c, difetti);
    else if (const auto *v = qobject_cast<const QTableView *>(w))
        ControllaGriglia(v, difetti);
    else if (const auto *a = qobject_cast<const QAbstractScrollArea *>(w))
        ControllaVistaTesto(a, difetti);

    if (Composto(w))
        return;
    ControllaSovrapposti(finestra, w, difetti);
    for (QObject *o : w->children()) {
        auto *figlio = qobject_cast<QWidget *>(o);
        if (figlio && !figlio->isWindow())
            Controlla(finestra, figlio, difetti);
    }
}

} // namespace

// A window much larger than what it shows: a layout's window larger than the layout's preferred
// size, or empty over more than a quarter of its width or height beyond its last control.
void ControllaVuoto(QWidget *finestra, QStringList &difetti)
{
    if (finestra->isMaximized() || finestra->isFullScreen())
        return;
    if (QLayout *l = finestra->layout()) {
        // A list or a text in a layout takes the room the window has and shows more of itself.
        for (const QAbstractScrollArea *vista : finestra->findChildren<QAbstractScrollArea *>()) {
            if (vista->isVisibleTo(finestra))
                return;
        }
        const QSize minimo = l->totalMinimumSize();
        const int larghezza = std::max(l->totalSizeHint().width(), minimo.width());
        const int altezza = std::max(l->hasHeightForWidth() ? l->totalHeightForWidth(finestra->width())
                                                            : l->totalSizeHint().height(),
                                     minimo.height());
        // A few pixels of rounding between the two are no empty room.
        if (finestra->width() > larghezza * 11 / 10 + 8 || finestra->height() > altezza * 11 / 10 + 8)
            difetti << QStringLiteral("the window is %1 for a content of %2")
                           .arg(Misura(finestra->size()), Misura(QSize(larghezza, altezza)));
        return;
    }
    QRect usata;
    for (QObject *o : finestra->children()) {
        auto *figlio = qobject_cast<QWidget *>(o);
        if (figlio && !figlio->isWindow() && figlio->isVisibleTo(finestra))
            usata |= figlio->geometry();
    }
    if (usata.isEmpty())
        return;
    if (finestra->width() - usata.right() > finestra->width() / 4 ||
        finestra->height() - usata.bottom() > finestra->height() / 4)
        difetti << QStringLiteral("the window is %1, its controls reach %2,%3")
                       .arg(Misura(finestra->size()))
                       .arg(usata.right())
                       .arg(usata.bottom());
}

QStringList DifettiGeometria(QWidget *finestra)
{
    QStringList difetti;
    ControllaVuoto(finestra, difetti);
    if (const QScreen *schermo = finestra->screen()) {
        const QRect utile = schermo->availableGeometry();
        // Under a window manager the window has a title bar and borders; the tests run without
        // one (the offscreen platform draws a token frame), so the window is measured with those
        // a desktop draws.
        const QRect dentro = finestra->geometry();
        const QRect fuori = finestra->frameGeometry();
        const QMargins decorazioni(std::max(dentro.left() - fuori.left(), kDecorazioni.left()),
                                   std::max(dentro.top() - fuori.top(), kDecorazioni.top()),
                                   std::max(fuori.right() - dentro.right(), kDecorazioni.right()),
                                   std::max(fuori.bottom() - dentro.bottom(), kDecorazioni.bottom()));
        const QRect cornice = dentro.marginsAdded(decorazioni);
        if (cornice.width() > utile.width() || cornice.height() > utile.height())
            difetti << QStringLiteral("the window with its title bar and frame is %1, the screen offers %2")
                           .arg(Misura(cornice.size()), Misura(utile.size()));
        // A window the program placed itself keeps its title bar and frame on the screen.
        else if (finestra->testAttribute(Qt::WA_Moved) && !utile.contains(cornice))
            difetti << QStringLiteral("the window with its title bar and frame lies at %1,%2 size %3, the "
                                      "screen offers %4,%5 size %6")
                           .arg(cornice.x())
                           .arg(cornice.y())
                           .arg(Misura(cornice.size()))
                           .arg(utile.x())
                           .arg(utile.y())
                           .arg(Misura(utile.size()));
    }
    ControllaSovrapposti(finestra, finestra, difetti);
    for (QObject *o : finestra->children()) {
        auto *figlio = qobject_cast<QWidget *>(o);
        if (figlio && !figlio->isWindow())
            Controlla(finestra, figlio, difetti);
    }
    return difetti;
}

QStringList FotografaEControlla(QWidget *finestra, const QString &nome)
{
    QStringList difetti;
    const QSize schermo = finestra->screen() ? finestra->screen()->geometry().size() : QSize();
    if (PilotaModali::Fotografa(
            finestra, QStringLiteral("%1-%2x%3").arg(nome).arg(schermo.width()).arg(schermo.height()))
            .isEmpty())
        difetti << QStringLiteral("no screenshot could be saved");
    return difetti + DifettiGeometria(finestra);
}
