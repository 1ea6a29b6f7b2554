#include "TastiFinestra.h"
#include "Attesa.h"
#include "DittaProva.h"
#include "MenuTasti.h"
#include "StampaQt.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <deque>

namespace
{

struct ConApplicazione {
    ConApplicazione() { applicazione(); }
};

// A window with the text boxes Txt(10) to Txt(40) in tab order, a multi-line box, a grid
// and a check box, its keys previewed.
class FinestraTasti : public ::testing::Test, private ConApplicazione
{
protected:
    void SetUp() override
    {
        TastiFinestra::StatoTasti() = {};
        TastiFinestra::ImpostaMenu(nullptr);
        TastiFinestra::ImpostaTastierinoVirgola(QString());
        TastiFinestra::ImpostaDomanda(
            [this](const QString &prompt, const QString &) -> std::optional<QString> {
                m_prompt << prompt;
                if (m_risposte.empty())
                    return std::nullopt;
                const QString r = m_risposte.front();
                m_risposte.pop_front();
                return r;
            });
        TastiFinestra::ImpostaAvviso([this](const QString &testo) { m_avvisi << testo; });

        auto *l = new QVBoxLayout(&m_form);
        for (int i : {10, 20, 30, 40}) {
            auto *t = new QLineEdit(&m_form);
            t->setObjectName(QStringLiteral("Txt(%1)").arg(i));
            l->addWidget(t);
            m_txt[i] = t;
        }
        m_note = new QPlainTextEdit(&m_form);
        m_note->setObjectName(QStringLiteral("txt(50)"));
        m_griglia = new QTableWidget(2, 2, &m_form);
        m_check = new QCheckBox(QStringLiteral("Opzione"), &m_form);
        m_altro = new QLineEdit(&m_form);
        m_altro->setObjectName(QStringLiteral("Altro"));
        for (QWidget *w : {static_cast<QWidget *>(m_note), static_cast<QWidget *>(m_griglia),
                           static_cast<QWidget *>(m_check), static_cast<QWidget *>(m_altro)}) {
            w->setVisible(false); // shown by the tests that use them
            l->addWidget(w);
        }
        TastiFinestra::Installa(&m_form);
        m_form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_form, kAttesaMassimaMs));
    }

    void TearDown() override { TastiFinestra::ImpostaMenu(nullptr); }

    QWidget *Fuoco() const { return m_form.focusWidget(); }
    void Premi(QWidget *w, Qt::Key tasto, Qt::KeyboardModifiers mod = Qt::NoModifier)
    {
        w->setFocus();
        QTest::keyClick(w, tasto, mod);
    }

    QDialog m_form;
    QMap<int, QLineEdit *> m_txt;
    QPlainTextEdit *m_note = nullptr;
    QTableWidget *m_griglia = nullptr;
    QCheckBox *m_check = nullptr;
    QLineEdit *m_altro = nullptr;
    std::deque<QString> m_risposte;
    QStringList m_prompt;
    QStringList m_avvisi;
};

TEST_F(FinestraTasti, InvioEMaiuscInvioPercorronoLOrdineConGiro)
{
    struct Caso {
        int da;
        Qt::KeyboardModifiers mod;
        int a;
    };
    const Caso casi[] = {
        {10, Qt::NoModifier, 20},    {30, Qt::NoModifier, 40},
        {40, Qt::NoModifier, 10}, // from the last tab stop back to the first
        {20, Qt::ShiftModifier, 10}, {10, Qt::ShiftModifier, 40},
    };
    for (const auto &c : casi) {
        Premi(m_txt[c.da], Qt::Key_Return, c.mod);
        EXPECT_EQ(Fuoco(), m_txt[c.a]) << c.da << " -> " << c.a;
    }
    Premi(m_txt[10], Qt::Key_Enter, Qt::KeypadModifier); // the keypad's Enter too
    EXPECT_EQ(Fuoco(), m_txt[20]);
}

TEST_F(FinestraTasti, InvioSaltaICampiDisabilitatiENascosti)
{
    m_txt[20]->setEnabled(false);
    m_txt[30]->hide();
    Premi(m_txt[10], Qt::Key_Return);
    EXPECT_EQ(Fuoco(), m_txt[40]);
    Premi(m_txt[40], Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Fuoco(), m_txt[10]);

    // No other field can take the focus: it stays, and the Enter goes nowhere.
    m_txt[40]->setEnabled(false);
    Premi(m_txt[10], Qt::Key_Return);
    EXPECT_EQ(Fuoco(), m_txt[10]);
    EXPECT_TRUE(m_form.isVisible());
}

TEST_F(FinestraTasti, InvioNelCampoMultiLineaENellaGriglia)
{
    m_note->show();
    m_note->setPlainText(QStringLiteral("riga"));
    m_note->moveCursor(QTextCursor::End);
    Premi(m_note, Qt::Key_Return);
    EXPECT_EQ(Fuoco(), m_note);
    EXPECT_EQ(m_note->toPlainText(), QStringLiteral("riga\n"));

    // Its whole text selected, as after entering it: Enter moves on.
    m_note->selectAll();
    QTest::keyClick(m_note, Qt::Key_Return);
    EXPECT_NE(Fuoco(), m_note);
    EXPECT_EQ(m_note->toPlainText(), QStringLiteral("riga\n"));

    m_griglia->show();
    Premi(m_griglia, Qt::Key_Return);
    EXPECT_EQ(Fuoco(), m_griglia);
}

TEST_F(FinestraTasti, TastierinoVirgolaEdEsc)
{
    Premi(m_txt[10], Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClick(m_txt[10], Qt::Key_Period);
    EXPECT_EQ(m_txt[10]->text(), QStringLiteral(".."));

    TastiFinestra::ImpostaTastierinoVirgola(QStringLiteral("s"));
    m_txt[10]->clear();
    QTest::keyClick(m_txt[10], Qt::Key_1);
    QTest::keyClick(m_txt[10], Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClick(m_txt[10], Qt::Key_5);
    QTest::keyClick(m_txt[10], Qt::Key_Period); // the main keyboard's point stays a point
    EXPECT_EQ(m_txt[10]->text(), QStringLiteral("1,5."));

    QTest::keyClick(m_txt[10], Qt::Key_Escape);
    EXPECT_TRUE(m_form.isVisible());
    EXPECT_EQ(m_txt[10]->text(), QStringLiteral("1,5."));
}

TEST_F(FinestraTasti, CtrlOffertoAlMenu)
{
    CollegamentoMenu link;
    TastiFinestra::ImpostaMenu(&link.client());
    m_txt[10]->setText(QStringLiteral("abc"));

    // "1": the menu took Ctrl+A, the text box never sees it.
    link.menu().impostaRisposta(65, QStringLiteral("1"));
    Premi(m_txt[10], Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(m_txt[10]->hasSelectedText());
    EXPECT_EQ(link.menu().codici().value(link.menu().codici().size() - 1), 65);

    // "": Ctrl+A is left to the text box, which selects all.
    link.menu().impostaRisposta(65, QString());
    QTest::keyClick(m_txt[10], Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(m_txt[10]->selectedText(), QStringLiteral("abc"));

    // "D" and a date: the date replaces the whole text of a Txt box.
    link.menu().impostaRisposta(68, QStringLiteral("D 01/01/2025"));
    QTest::keyClick(m_txt[10], Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(m_txt[10]->text(), QStringLiteral("01/01/2025"));

    // A multi-line box of the array gets it in place of its selection; another control nothing.
    m_note->show();
    m_note->setPlainText(QStringLiteral("oggi: X."));
    QTextCursor c = m_note->textCursor();
    c.setPosition(6);
    c.setPosition(7, QTextCursor::KeepAnchor);
    m_note->setTextCursor(c);
    Premi(m_note, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(m_note->toPlainText(), QStringLiteral("oggi: 01/01/2025."));
    m_altro->show();
    m_altro->setText(QStringLiteral("resta"));
    Premi(m_altro, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(m_altro->text(), QStringLiteral("resta"));

    // Ctrl+Shift sends the negated code.
    Premi(m_txt[20], Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(link.menu().codici().value(link.menu().codici().size() - 1), -67);
    EXPECT_TRUE(link.menu().codici().contains(17)); // the Ctrl key itself is offered too
}

TEST_F(FinestraTasti, CercaAvantiEIndietroConModoConfronto)
{
    QLineEdit *t = m_txt[10];
    t->setText(QStringLiteral("Alfa beta ALFA gamma alfa"));
    const auto CtrlAlt = Qt::ControlModifier | Qt::AltModifier;

    m_risposte = {QStringLiteral("alfa")};
    Premi(t, Qt::Key_F, CtrlAlt);
    EXPECT_EQ(m_prompt.value(0), QStringLiteral("Stringa da cercare"));
    EXPECT_EQ(t->selectionStart(), 0);
    EXPECT_EQ(t->selectedText(), QStringLiteral("Alfa"));

    QTest::keyClick(t, Qt::Key_PageDown, CtrlAlt);
    EXPECT_EQ(t->selectionStart(), 10);
    QTest::keyClick(t, Qt::Key_PageDown, CtrlAlt);
    EXPECT_EQ(t->selectionStart(), 21);
    QTest::keyClick(t, Qt::Key_PageDown, CtrlAlt); // the last one: not found, selection kept
    EXPECT_EQ(m_avvisi, QStringList{QStringLiteral("Testo non trovato")});
    EXPECT_EQ(t->selectionStart(), 21);
    QTest::keyClick(t, Qt::Key_PageUp, CtrlAlt);
    EXPECT_EQ(t->selectionStart(), 10);

    // Backwards from a fresh prompt: the last occurrence.
    m_risposte = {QStringLiteral("alfa")};
    QTest::keyClick(t, Qt::Key_F, CtrlAlt | Qt::ShiftModifier);
    EXPECT_EQ(t->selectionStart(), 21);

    // Ctrl+Alt+Shift with the right-hand Windows key: exact case from now on.
    QTest::keyClick(t, Qt::Key_Super_R, CtrlAlt | Qt::ShiftModifier);
    EXPECT_EQ(TastiFinestra::StatoTasti().gvModoConfronto.toLong(), 0);
    m_risposte = {QStringLiteral("ALFA")};
    QTest::keyClick(t, Qt::Key_F, CtrlAlt);
    EXPECT_EQ(t->selectionStart(), 10);
    m_risposte = {QStringLiteral("aLFA")};
    QTest::keyClick(t, Qt::Key_F, CtrlAlt);
    EXPECT_EQ(m_avvisi.size(), 2);
    EXPECT_EQ(t->text(), QStringLiteral("Alfa beta ALFA gamma alfa"));
}

TEST_F(FinestraTasti, SostituisciSelezionaEProsegue)
{
    QLineEdit *t = m_txt[10];
    t->setText(QStringLiteral("uno due uno tre"));
    const auto CtrlAlt = Qt::ControlModifier | Qt::AltModifier;
    m_risposte = {QStringLiteral("uno")};
    Premi(t, Qt::Key_F, CtrlAlt);
    ASSERT_EQ(t->selectedText(), QStringLiteral("uno"));

    // The found occurrence is replaced and selected, then the next one is found.
    m_risposte = {QStringLiteral("uno"), QStringLiteral("UNO")};
    QTest::keyClick(t, Qt::Key_S, CtrlAlt);
    EXPECT_EQ(m_prompt.mid(1), (QStringList{"Stringa da cercare", "Sostituire con"}));
    EXPECT_EQ(t->text(), QStringLiteral("UNO due uno tre"));
    EXPECT_EQ(t->selectionStart(), 8);
    EXPECT_EQ(t->selectedText(), QStringLiteral("uno"));

    // Again: the last one replaced; no further occurrence, the message and nothing else.
    m_risposte = {QStringLiteral("uno"), QStringLiteral("UNO")};
    QTest::keyClick(t, Qt::Key_S, CtrlAlt);
    EXPECT_EQ(t->text(), QStringLiteral("UNO due UNO tre"));
    EXPECT_EQ(t->selectedText(), QStringLiteral("UNO"));
    EXPECT_EQ(m_avvisi, QStringList{QStringLiteral("Testo non trovato")});

    // Replacing with Ctrl+Alt+Shift+Page Down replaces the occurrence it finds.
    t->setText(QStringLiteral("a-b a-b"));
    t->setCursorPosition(0);
    TastiFinestra::StatoTasti().gsTestoCerca = QStringLiteral("a-b");
    TastiFinestra::StatoTasti().gsTestoSost = QStringLiteral("X");
    QTest::keyClick(t, Qt::Key_PageDown, CtrlAlt | Qt::ShiftModifier);
    EXPECT_EQ(t->text(), QStringLiteral("a-b X"));
    EXPECT_EQ(t->selectedText(), QStringLiteral("X"));
}

TEST_F(FinestraTasti, CercaFuoriDaUnaCasellaDiTestoNonFaNulla)
{
    m_check->show();
    Premi(m_check, Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(m_prompt.isEmpty());
    m_risposte = {QString()}; // an empty answer ends the search
    Premi(m_txt[10], Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(m_prompt.size(), 1);
    EXPECT_TRUE(TastiFinestra::StatoTasti().gsTestoCerca.isEmpty());
}

TEST(KeyPressForm, CaratteriSwallowati)
{
    TastiFinestra::StatoTasti() = {};
    EXPECT_EQ(TastiFinestra::KeyPressForm(13), 0);
    EXPECT_EQ(TastiFinestra::KeyPressForm(27), 0);
    EXPECT_EQ(TastiFinestra::KeyPressForm('a'), 'a');
    TastiFinestra::StatoTasti().gbInvioMultiLinea = true;
    EXPECT_EQ(TastiFinestra::KeyPressForm(13), 13);
    TastiFinestra::StatoTasti() = {};
}

} // namespace
