/*
 * Handles a window's keys ahead of its controls: help, menu commands on Ctrl, find and replace on
 * Ctrl+Alt, and Enter as a move to the next field. Installa gives each window one filter on the
 * application; its eventFilter turns the Qt key into a number and a shift state, passes them to
 * KeyDownForm, and gives the typed character to KeyPressForm if the key is still free.
 * KeyPressForm depends on that order, since it reads the last key and the Enter flag that
 * KeyDownForm leaves in StatoTasti. That state, the menu pointer and the question and notice
 * functions are shared by all windows.
 */
#include "TastiFinestra.h"

#include "MenuClient.h"
#include "UtilComuni.h"
#include "modHTMLHelp.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>
#include <QWidget>

namespace
{

MenuClient *&Menu()
{
    static MenuClient *menu = nullptr;
    return menu;
}

QString &TastierinoVirgola()
{
    static QString valore;
    return valore;
}

TastiFinestra::Domanda &DomandaAttuale()
{
    static TastiFinestra::Domanda domanda = [](const QString &prompt, const QString &proposta) {
        bool ok = false;
        const QString r =
            QInputDialog::getText(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                                  prompt, QLineEdit::Normal, proposta, &ok);
        return ok ? std::optional<QString>(r) : std::nullopt;
    };
    return domanda;
}

TastiFinestra::Avviso &AvvisoAttuale()
{
    static TastiFinestra::Avviso avviso = [](const QString &testo) {
        QMessageBox::information(QApplication::activeWindow(), QApplication::applicationDisplayName(), testo);
    };
    return avviso;
}

// The application's focus counts only inside the form; otherwise the control the form itself
// remembers is taken, so the answer holds even while another window is active.
QWidget *ControlloAttivo(QWidget *form)
{
    if (!form)
        return nullptr;
    QWidget *f = QApplication::focusWidget();
    if (f && (f == form || form->isAncestorOf(f)))
        return f;
    return form->focusWidget();
}

// A text box, single- or multi-line, as the find and replace sees it.
class Casella
{
public:
    // At most one of the three pointers is set, since the classes do not derive from one another.
    // With none set only valida and multiLinea may be called: the others would use a null pointer.
    explicit Casella(QWidget *w)
        : m_riga(qobject_cast<QLineEdit *>(w)), m_piano(qobject_cast<QPlainTextEdit *>(w)),
          m_ricco(qobject_cast<QTextEdit *>(w))
    {
    }
    bool valida() const { return m_riga || m_piano || m_ricco; }
    bool multiLinea() const { return m_piano || m_ricco; }

    QString testo() const
    {
        if (m_riga)
            return m_riga->text();
        return m_piano ? m_piano->toPlainText() : m_ricco->toPlainText();
    }
    int inizio() const
    {
        if (m_riga)
            return m_riga->hasSelectedText() ? m_riga->selectionStart() : m_riga->cursorPosition();
        return cursore().selectionStart();
    }
    int lunghezza() const
    {
        if (m_riga)
            return int(m_riga->selectedText().size());
        const QTextCursor c = cursore();
        return c.selectionEnd() - c.selectionStart();
    }
    QString selezione() const { return testo().mid(inizio(), lunghezza()); }
    void seleziona(int da, int quanti)
    {
        if (m_riga) {
            m_riga->setSelection(da, quanti);
            return;
        }
        QTextCursor c = cursore();
        c.setPosition(da);
        c.setPosition(da + quanti, QTextCursor::KeepAnchor);
        impostaCursore(c);
    }
    // Replaces the selection, or inserts at the cursor when nothing is selected. The line edit
    // ends with the cursor before the new text, the others after it, so callers that want a fixed
    // state select again.
    void sostituisci(const QString &nuovo)
    {
        if (m_riga) {
            const int da = inizio();
            QString t = m_riga->text();
            t.replace(da, lunghezza(), nuovo);
            m_riga->setText(t);
            m_riga->setCursorPosition(da);
            return;
        }
        QTextCursor c = cursore();
        c.insertText(nuovo);
        impostaCursore(c);
    }

private:
    QTextCursor cursore() const { return m_piano ? m_piano->textCursor() : m_ricco->textCursor(); }
    void impostaCursore(const QTextCursor &c)
    {
        if (m_piano)
            m_piano->setTextCursor(c);
        else
            m_ricco->setTextCursor(c);
    }

    QLineEdit *m_riga;
    QPlainTextEdit *m_piano;
    QTextEdit *m_ricco;
};

// The window's controls that take the tab stop, in tab order: their positions are the tab indexes.
QList<QWidget *> OrdineTab(QWidget *form)
{
    QList<QWidget *> ordine;
    for (QWidget *w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain()) {
        if (w->window() != form || ordine.contains(w))
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            ordine.append(w);
    }
    return ordine;
}

bool PrendeFuoco(QWidget *w, QWidget *form)
{
    return w->isEnabled() && w->isVisibleTo(form) && (w->focusPolicy() & Qt::TabFocus);
}

} // namespace

TastiFinestra::Stato &TastiFinestra::StatoTasti()
{
    static Stato stato;
    return stato;
}

void TastiFinestra::ImpostaMenu(MenuClient *pgMenu)
{
    Menu() = pgMenu;
}

void TastiFinestra::ImpostaTastierinoVirgola(const QString &psValore)
{
    TastierinoVirgola() = psValore;
}

void TastiFinestra::ImpostaDomanda(Domanda domanda)
{
    DomandaAttuale() = std::move(domanda);
}

void TastiFinestra::ImpostaAvviso(Avviso avviso)
{
    AvvisoAttuale() = std::move(avviso);
}

TastiFinestra::TastiFinestra(QWidget *pgForm) : QObject(pgForm), m_form(pgForm)
{
    qApp->installEventFilter(this);
}

TastiFinestra *TastiFinestra::Installa(QWidget *pgForm)
{
    if (auto *esistente = pgForm->findChild<TastiFinestra *>(QString(), Qt::FindDirectChildrenOnly))
        return esistente;
    return new TastiFinestra(pgForm);
}

// Gives the Windows virtual-key number of a Qt key, 0 for one not listed. The keypad comes first
// because Qt reports its digits with the same key as the top row: keypad 5 gives 96 + 5 = 101, the
// other 5 gives 53.
int TastiFinestra::CodiceTasto(const QKeyEvent *evento)
{
    const int k = evento->key();
    if (evento->modifiers() & Qt::KeypadModifier) {
        if (k == Qt::Key_Period || k == Qt::Key_Comma || k == Qt::Key_Delete)
            return 110;
        if (k >= Qt::Key_0 && k <= Qt::Key_9)
            return 96 + (k - Qt::Key_0);
    }
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return 112 + (k - Qt::Key_F1);
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
        return k;
    switch (k) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Super_L:
    case Qt::Key_Meta:
        return 91;
    case Qt::Key_Super_R:
        return 92;
    case Qt::Key_Menu:
        return 93;
    case Qt::Key_Comma:
        return 188;
    case Qt::Key_Minus:
        return 189;
    case Qt::Key_Period:
        return 190;
    default:
        return 0;
    }
}

// Shift is 1, Ctrl 2 and Alt 4, added up: Ctrl+Shift is 3, Ctrl+Alt 6, all three 7.
int TastiFinestra::StatoShift(const QKeyEvent *evento)
{
    const auto m = evento->modifiers();
    return (m & Qt::ShiftModifier ? 1 : 0) + (m & Qt::ControlModifier ? 2 : 0) +
           (m & Qt::AltModifier ? 4 : 0);
}

// Answers 1 when the key is used up and 0 when it may go on. Help is asked first, so a key it
// takes is not recorded as the last one.
int TastiFinestra::KeyDownForm(int &piKeyCode, int piShift, QWidget *pgForm)
{
    if (modHTMLHelp::TastoAiuto(piKeyCode, piShift, pgForm, -1))
        return 1;
    Stato &s = StatoTasti();
    s.giUltKeyCode = piKeyCode;
    s.giUltShift = piShift;

    if (piShift == 2 || piShift == 3) {
        if (!Menu())
            return 0;
        // The sign carries Shift: Ctrl+F is asked as 70, Ctrl+Shift+F as -70.
        const qint32 codice = piShift == 3 ? -piKeyCode : piKeyCode;
        QString risposta;
        try {
            risposta =
                Menu()->Richiesta(QStringLiteral("TastiCtrl"), QStringLiteral("Tutti"), codice).toString();
        } catch (const std::exception &) {
            // A menu that no longer answers leaves the key to the window.
            return 0;
        }
        if (UtilComuni::AInteger(risposta) == 1) {
            piKeyCode = 0;
            return 1;
        }
        // An answer that starts with N or D, in either case, carries a text for the field: "N 123"
        // gives "123". Any other leaves the key to the window.
        const QChar primo = risposta.isEmpty() ? QChar() : risposta.at(0).toUpper();
        if (primo != u'N' && primo != u'D')
            return 0;
        const QString testo = risposta.mid(1).trimmed();
        QWidget *attivo = ControlloAttivo(pgForm);
        const QString nome = attivo ? attivo->objectName() : QString();
        // Only a control named txt or txt(... takes the text; with another one the key is used up
        // and nothing is written. A multi-line box gets it at the cursor, a line edit has its
        // whole text replaced.
        if (nome.compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0 ||
            nome.startsWith(QStringLiteral("txt("), Qt::CaseInsensitive)) {
            if (auto *piano = qobject_cast<QPlainTextEdit *>(attivo))
                piano->insertPlainText(testo);
            else if (auto *ricco = qobject_cast<QTextEdit *>(attivo))
                ricco->insertPlainText(testo);
            else if (auto *riga = qobject_cast<QLineEdit *>(attivo))
                riga->setText(testo);
        }
        if (pgForm)
            pgForm->activateWindow();
        piKeyCode = 0;
        return 1;
    }

    if (piShift == 6 || piShift == 7)
        return CercaSostituisci(piKeyCode, piShift, pgForm);

    if (piKeyCode == 13 && (piShift == 0 || piShift == 1)) {
        QWidget *attivo = ControlloAttivo(pgForm);
        const Casella casella(attivo);
        // Enter stays in a multi-line box unless its text is wholly selected. An empty box counts
        // as wholly selected (0 = 0), so Enter leaves it.
        const bool alCampo = casella.multiLinea() && casella.testo().size() != casella.lunghezza();
        s.gbInvioMultiLinea = alCampo;
        if (alCampo || qobject_cast<QAbstractItemView *>(attivo))
            return 0;
        SpostaFuoco(1, piShift, pgForm);
        s.gbInvioMultiLinea = false;
        piKeyCode = 0;
        return 1;
    }
    return 0;
}

int TastiFinestra::CercaSostituisci(int &piKeyCode, int piShift, QWidget *pgForm)
{
    Stato &s = StatoTasti();
    const bool indietro = piShift == 7;
    // This key only sets the comparison for later searches, 1 ignoring case and 0 exact, and is
    // not used up.
    if (piKeyCode == 92) {
        s.gvModoConfronto = qint32(indietro ? 0 : 1);
        return 0;
    }
    if (s.gvModoConfronto.isEmpty())
        s.gvModoConfronto = qint32(1);
    Casella casella(ControlloAttivo(pgForm));
    const int codice = piKeyCode;
    if (!casella.valida() || (codice != 70 && codice != 83 && codice != 33 && codice != 34))
        return 0;
    piKeyCode = 0;

    enum class Verso { Richiesta, Precedente, Successivo } verso = Verso::Successivo;
    if (codice == 70 || codice == 83) {
        const auto r = DomandaAttuale()(QStringLiteral("Stringa da cercare"), s.gsTestoCerca);
        if (!r || r->isEmpty())
            return 1;
        s.gsTestoCerca = *r;
        verso = Verso::Richiesta;
    }
    if (s.gsTestoCerca.isEmpty())
        return 1;
    if (codice == 83) {
        const auto r = DomandaAttuale()(QStringLiteral("Sostituire con"), s.gsTestoSost);
        if (!r || r->isEmpty())
            return 1;
        s.gsTestoSost = *r;
    }
    if (codice == 33)
        verso = Verso::Precedente;
    else if (codice == 34)
        verso = Verso::Successivo;

    bool sostituisciTrovato = false;
    // A replacement runs with S (83), or with Shift on codes 33 and 34. If the selection already
    // is the search text, in upper or lower case, it is replaced now and the search only selects
    // the next match; otherwise the match still to be found is the one replaced.
    if (codice == 83 || (indietro && codice != 70)) {
        if (casella.selezione().compare(s.gsTestoCerca, Qt::CaseInsensitive) == 0) {
            const int da = casella.inizio();
            casella.sostituisci(s.gsTestoSost);
            casella.seleziona(da, int(s.gsTestoSost.size()));
            if (codice == 83)
                verso = indietro ? Verso::Precedente : Verso::Successivo;
        } else {
            sostituisciTrovato = true;
        }
    }

    const QString tutto = casella.testo();
    QString cercaIn = tutto;
    int scarto = 0;
    if (verso == Verso::Precedente) {
        cercaIn = tutto.left(casella.inizio());
    } else if (verso == Verso::Successivo) {
        // Starting one character after the selection's start keeps the current match from being
        // found again: in "abcabc" with the first "abc" selected, scarto is 1, "bcabc" has the
        // match at index 2, p is 3 and the new selection starts at 3 - 1 + 1 = 3.
        scarto = casella.inizio() + 1;
        cercaIn = tutto.mid(scarto);
    }
    const int modo = s.gvModoConfronto.toLong();
    int p = 0;
    if (verso == Verso::Precedente || (verso == Verso::Richiesta && indietro))
        p = UtilComuni::PosizioneCursore(int(cercaIn.size()), cercaIn, s.gsTestoCerca, modo);
    else
        p = int(cercaIn.indexOf(s.gsTestoCerca, 0, modo == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive)) + 1;
    if (p <= 0) {
        AvvisoAttuale()(QStringLiteral("Testo non trovato"));
        return 1;
    }
    casella.seleziona(p - 1 + scarto, int(s.gsTestoCerca.size()));
    if (sostituisciTrovato) {
        casella.sostituisci(s.gsTestoSost);
        casella.seleziona(p - 1 + scarto, int(s.gsTestoSost.size()));
    }
    return 1;
}

// Answers the character to pass on: 0 drops it and a different one takes its place. A keypad point
// becomes a comma only when the setting is "S" and the last key recorded was 110 without
// modifiers.
int TastiFinestra::KeyPressForm(int piKeyAscii)
{
    const Stato &s = StatoTasti();
    if (TastierinoVirgola().compare(QStringLiteral("S"), Qt::CaseInsensitive) == 0 && s.giUltKeyCode == 110 &&
        s.giUltShift == 0 && piKeyAscii == '.')
        return ',';
    if (piKeyAscii == 13 && !s.gbInvioMultiLinea)
        return 0;
    if (piKeyAscii == 27)
        return 0;
    return piKeyAscii;
}

void TastiFinestra::FuocoDaTastiera(QWidget *pgControllo)
{
    if (pgControllo)
        pgControllo->window()->setAttribute(Qt::WA_KeyboardFocusChange);
}

bool TastiFinestra::SpostaFuoco(int piPassi, std::optional<int> pvShift, QWidget *pgForm)
{
    QWidget *form = pgForm ? pgForm : QApplication::activeWindow();
    if (!form)
        return false;
    int passi = piPassi;
    // When given, the shift state alone decides the direction: 1 goes back, any other goes
    // forward, whatever the sign of piPassi.
    if (pvShift)
        passi = *pvShift == 1 ? -std::abs(piPassi) : std::abs(piPassi);
    const QList<QWidget *> ordine = OrdineTab(form);
    if (ordine.isEmpty())
        return false;
    const int massimo = int(ordine.size()) - 1;
    int partenza = -1;
    // The focus may stand in an inner part of a control, so the parents are tried until one is in
    // the tab order.
    for (QWidget *w = ControlloAttivo(form); w && partenza < 0 && w != form; w = w->parentWidget())
        partenza = int(ordine.indexOf(w));
    // With no starting point the start lies just outside the list: one step forward reaches 0, one
    // step back reaches the last.
    if (partenza < 0)
        partenza = passi > 0 ? -1 : massimo + 1;

    int bersaglio = partenza + passi;
    // One wrap: with five controls, 4 + 1 = 5 becomes 5 - 4 - 1 = 0, and 0 - 1 = -1 becomes 4 - 1
    // + 1 = 4. A step longer than the list can still fall outside, and the loop then answers
    // false.
    if (bersaglio > massimo)
        bersaglio = bersaglio - massimo - 1;
    else if (bersaglio < 0)
        bersaglio = massimo + bersaglio + 1;
    for (int giri = 0; giri <= massimo; ++giri) {
        if (bersaglio < 0 || bersaglio > massimo)
            return false;
        QWidget *w = ordine.at(bersaglio);
        if (PrendeFuoco(w, form)) {
            FuocoDaTastiera(w);
            w->setFocus(passi > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
        // Controls that cannot take the focus are passed one at a time in the same direction,
        // until the starting position comes round again.
        bersaglio = passi > 0 ? (bersaglio >= massimo ? 0 : bersaglio + 1)
                              : (bersaglio <= 0 ? massimo : bersaglio - 1);
        if (bersaglio == partenza)
            return false;
    }
    return false;
}

bool TastiFinestra::eventFilter(QObject *oggetto, QEvent *evento)
{
    // While m_reinvio is set the key is the substitute sent below, which must reach the control
    // without being converted again.
    if (evento->type() != QEvent::KeyPress || m_reinvio || !m_form)
        return false;
    auto *w = qobject_cast<QWidget *>(oggetto);
    if (!w || w->window() != m_form)
        return false;
    // The key is seen once, at the widget that receives it first.
    QWidget *primo = m_form->focusWidget() ? m_form->focusWidget() : m_form.data();
    if (w != primo)
        return false;

    auto *k = static_cast<QKeyEvent *>(evento);
    int codice = CodiceTasto(k);
    if (KeyDownForm(codice, StatoShift(k), m_form) > 0)
        return true;
    const QString testo = k->text();
    if (testo.size() != 1)
        return false;
    const int carattere = testo.at(0).unicode();
    const int tenuto = KeyPressForm(carattere);
    if (tenuto == 0)
        return true;
    if (tenuto != carattere) {
        // The substitute goes to the control here and the true below stops the original, so a
        // keypad point arrives as one comma and not as both characters.
        QKeyEvent altro(QEvent::KeyPress, tenuto == ',' ? Qt::Key_Comma : k->key(), k->modifiers(),
                        QString(QChar(tenuto)), k->isAutoRepeat(), k->count());
        m_reinvio = true;
        QApplication::sendEvent(w, &altro);
        m_reinvio = false;
        return true;
    }
    return false;
}
