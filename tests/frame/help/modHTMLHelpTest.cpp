/*
 * Drives F1 on a live window whose controls carry help contexts, with the page opener replaced by
 * one that records the file name, and checks which page is asked for. It also checks how a context
 * is found by climbing from a control to its containers, and what happens when no usable map is
 * set. The help file and the opener are shared by the whole process, so the fixture sets them
 * before each test and empties them afterwards. The map comes from the folder named by the
 * SF_SOURCE_DIR environment variable, and the last test opens the pages it points to.
 */
#include "modHTMLHelp.h"
#include "Attesa.h"
#include "DittaProva.h"
#include "StampaQt.h"
#include "TastiFinestra.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest/QTest>

namespace
{

// Being a base class, it is built before the members of FinestraAiuto. The order matters because
// m_form is a QDialog, and Qt needs the application object to exist before any widget.
struct ConApplicazione {
    ConApplicazione() { applicazione(); }
};

QString MappaInstallata()
{
    return qEnvironmentVariable("SF_SOURCE_DIR") + QStringLiteral("/help/aiuto.map");
}

// A window with help context 50350, a frame with 44810 holding a field without a context,
// a field with its own context 88 and a field straight on the window.
class FinestraAiuto : public ::testing::Test, private ConApplicazione
{
protected:
    void SetUp() override
    {
        modHTMLHelp::ImpostaFileHelp(MappaInstallata());
        // The lambda holds the fixture's own pointer, so it must not stay installed after the
        // test: TearDown puts an empty opener in its place.
        modHTMLHelp::ImpostaApritore([this](const QUrl &url) {
            m_aperti << url.fileName();
            return true;
        });
        m_form.setProperty("HelpContextID", 50350);
        auto *l = new QVBoxLayout(&m_form);
        m_fra = new QGroupBox(&m_form);
        m_fra->setProperty("HelpContextID", 44810);
        auto *lf = new QVBoxLayout(m_fra);
        m_nelFrame = new QLineEdit(m_fra);
        // An explicit 0 counts as no context, so F1 in this field is expected to fall back to the
        // frame's 44810.
        m_nelFrame->setProperty("HelpContextID", 0);
        lf->addWidget(m_nelFrame);
        m_proprio = new QLineEdit(&m_form);
        m_proprio->setProperty("HelpContextID", 88);
        m_semplice = new QLineEdit(&m_form);
        l->addWidget(m_fra);
        l->addWidget(m_proprio);
        l->addWidget(m_semplice);
        TastiFinestra::Installa(&m_form);
        m_form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_form, kAttesaMassimaMs));
    }
    void TearDown() override
    {
        modHTMLHelp::ImpostaFileHelp(QString());
        modHTMLHelp::ImpostaApritore({});
    }

    QDialog m_form;
    QGroupBox *m_fra = nullptr;
    QLineEdit *m_nelFrame = nullptr;
    QLineEdit *m_proprio = nullptr;
    QLineEdit *m_semplice = nullptr;
    QStringList m_aperti;
};

TEST_F(FinestraAiuto, F1ApreLaPaginaDelCampoDelFrameODellaFinestra)
{
    struct Caso {
        QLineEdit *campo;
        Qt::KeyboardModifiers mod;
        const char *pagina;
    };
    // With no modifier the nearest context wins: m_proprio uses its own 88, m_nelFrame climbs to
    // the frame's 44810 and m_semplice to the window's 50350. Shift changes nothing, even together
    // with Ctrl, while Ctrl alone opens the contents and Alt the index, whatever the field.
    const Caso casi[] = {
        {m_proprio, Qt::NoModifier, "scelta-stampa.html"},
        {m_nelFrame, Qt::NoModifier, "chiusura-riepilogativa.html"},
        {m_semplice, Qt::NoModifier, "registri-iva.html"},
        {m_proprio, Qt::ShiftModifier, "scelta-stampa.html"},
        {m_proprio, Qt::ControlModifier | Qt::ShiftModifier, "scelta-stampa.html"},
        {m_proprio, Qt::ControlModifier, "sommario.html"},
        {m_proprio, Qt::AltModifier, "indice.html"},
    };
    for (const auto &c : casi) {
        // Emptied for each case, so that comparing the whole list also proves that one key press
        // opens exactly one page.
        m_aperti.clear();
        c.campo->setFocus();
        QTest::keyClick(c.campo, Qt::Key_F1, c.mod);
        EXPECT_EQ(m_aperti, QStringList{QString::fromUtf8(c.pagina)}) << c.pagina;
    }
}

TEST_F(FinestraAiuto, ContestiDellaCatena)
{
    // The search starts above the widget it is given. The window has 50350 itself but nothing
    // above it, hence the 0 two lines below.
    EXPECT_EQ(modHTMLHelp::HelpContextContenitore(m_nelFrame), 44810);
    EXPECT_EQ(modHTMLHelp::HelpContextContenitore(m_semplice), 50350);
    EXPECT_EQ(modHTMLHelp::HelpContextContenitore(&m_form), 0);
    // Without a context anywhere but the window, and with no active control: the window's.
    m_fra->setProperty("HelpContextID", 0);
    m_nelFrame->setFocus();
    EXPECT_EQ(modHTMLHelp::HelpContextAttivo(&m_form), 50350);
    QDialog vuota;
    vuota.setProperty("HelpContextID", 44028);
    EXPECT_EQ(modHTMLHelp::HelpContextAttivo(&vuota), 44028);
    // A context with no page of its own opens the contents.
    EXPECT_EQ(modHTMLHelp::PaginaContesto(MappaInstallata(), 12345).fileName(),
              QStringLiteral("sommario.html"));
}

TEST_F(FinestraAiuto, SenzaFileDiAiutoIlTastoNonEConsumato)
{
    for (const QString &file :
         {QString(), QStringLiteral("/nessuna/cartella/aiuto.map"), QStringLiteral("ab")}) {
        modHTMLHelp::ImpostaFileHelp(file);
        // 112 is the key code of F1. It is checked again after the call because a code left
        // unchanged is how the form shows that the key is still free for others.
        int tasto = 112;
        EXPECT_EQ(TastiFinestra::KeyDownForm(tasto, 0, &m_form), 0) << file.toStdString();
        EXPECT_EQ(tasto, 112);
    }
    EXPECT_TRUE(m_aperti.isEmpty());

    // A help file of another kind opens its ".map" twin when there is one, whatever the length
    // of its extension; a point in a folder's name is no extension.
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("aiuto.it")));
    const QString twin = dir.filePath(QStringLiteral("guida.map"));
    const QString twinCartella = dir.filePath(QStringLiteral("aiuto.it/guida.map"));
    ASSERT_TRUE(QFile::copy(MappaInstallata(), twin));
    ASSERT_TRUE(QFile::copy(MappaInstallata(), twinCartella));
    // In "aiuto.it/guida" the only point belongs to the folder: cutting the path there would look
    // for "aiuto.map" instead of "aiuto.it/guida.map". "altra.chm" has no twin on disk, so the
    // result is empty.
    const QList<std::pair<QString, QString>> casi{
        {QStringLiteral("guida.HLP"), twin},      {QStringLiteral("guida.html"), twin},
        {QStringLiteral("guida"), twin},          {QStringLiteral("aiuto.it/guida"), twinCartella},
        {QStringLiteral("altra.chm"), QString()},
    };
    for (const auto &[file, atteso] : casi) {
        modHTMLHelp::ImpostaFileHelp(dir.filePath(file));
        EXPECT_EQ(modHTMLHelp::FileHelpChm(), atteso) << file.toStdString();
    }
}

TEST(PagineAiuto, OgniContestoHaLaSuaPagina)
{
    for (int contesto : {88, 62, 44800, 44810, 44820, 44028, 50000, 50300, 50350, 50355}) {
        const QUrl url = modHTMLHelp::PaginaContesto(MappaInstallata(), contesto);
        // The contents page is the fallback for an unknown context, so getting it here would mean
        // that the map has no entry for this one.
        EXPECT_NE(url.fileName(), QStringLiteral("sommario.html")) << contesto;
        QFile pagina(url.toLocalFile());
        ASSERT_TRUE(pagina.open(QIODevice::ReadOnly)) << contesto;
        EXPECT_TRUE(pagina.readAll().contains("lang=\"it\"")) << contesto;
    }
}

} // namespace
