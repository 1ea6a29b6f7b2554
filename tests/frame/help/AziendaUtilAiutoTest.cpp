/*
 * Drives the lookup window of AziendaUtil from a small window with one code field, on a copy of
 * the demo database. The fixture ties the lookup component, the connection and the global
 * Impostazioni together, and TearDown empties those settings again. A lookup returns to its caller
 * only after its window closes, so a test first queues what the user will do, through Aperta or
 * QuandoSiApre, and then presses the key or calls ApriAiutoCampo or DecodCampo. The queued action
 * runs inside that call, notes what the window shows and presses a button; the test then checks
 * the return value, the field and its label.
 */
#include "AziendaUtilAiuto.h"
#include "AziAiuto.h"
#include "DbConnessioni.h"
#include "DittaProva.h"
#include "MenuTasti.h"
#include "StampaQt.h"
#include "frmAiuto.h"
#include "scAziUtilPrg.h"

#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <functional>

namespace
{

// Used as a base class because bases are built before members: the application must exist before
// the fixture's m_form, a widget, is constructed.
struct ConApplicazione {
    ConApplicazione() { applicazione(); }
};

// A window with the activity field Txt(10) and its label Lab(10): F2 and F3 released in the
// field open the activity lookup, as the windows of the program do from their key-up handler.
class FinestraAttivita : public QDialog
{
public:
    FinestraAttivita()
    {
        auto *l = new QVBoxLayout(this);
        txt = new QLineEdit(this);
        txt->setObjectName(QStringLiteral("Txt(10)"));
        lab = new QLabel(this);
        lab->setObjectName(QStringLiteral("Lab(10)"));
        l->addWidget(txt);
        l->addWidget(lab);
        // Sends the field's events through eventFilter below, so the field itself needs no
        // subclass.
        txt->installEventFilter(this);
    }
    QLineEdit *txt;
    QLabel *lab;
    int scelto = 0;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Only the release counts: a key click sends a press and a release, and reacting to both
        // would open the lookup twice.
        if (o == txt && e->type() == QEvent::KeyRelease) {
            const int k = static_cast<QKeyEvent *>(e)->key();
            // Qt's key values are turned into the codes ApriAiutoCampo works with, 113 for F2 and
            // 114 for F3.
            if (k == Qt::Key_F2 || k == Qt::Key_F3)
                AziendaUtil::ApriAiutoCampo(QStringLiteral("DitAttivita"), txt, lab,
                                            k == Qt::Key_F2 ? 113 : 114, std::nullopt, scelto);
        }
        return QDialog::eventFilter(o, e);
    }
};

class GlueAiuto : public ::testing::Test, private ConApplicazione
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString copia = m_dir.filePath(QStringLiteral("ditta.sqlite"));
        // Tests work on a copy because one of them inserts a bank, which must not reach the demo
        // file.
        ASSERT_TRUE(QFile::copy(FileDemo(), copia));
        m_conn = m_db.ApriConnessione(copia);
        ASSERT_FALSE(m_conn.isEmpty());
        // The value 0x80000005 given here is the one olColBackOk must hold again after a lookup
        // has closed.
        m_prg.ogAziAiuti->Inizializza(nullptr, nullptr, &m_db, m_conn, qint32(0x80000005), 255);
        auto &imp = AziendaUtil::Impostazioni();
        // The settings are global, so they are emptied first and then filled; the other order
        // would wipe the component and the callback.
        imp = {};
        imp.ggAziAiuti = m_prg.ogAziAiuti;
        imp.NascondiForms = [this] { ++m_nascosti; };
        m_form.show();
    }
    // The settings hold a callback that captures this fixture and a pointer taken from m_prg, so
    // they must be emptied before the fixture is destroyed.
    void TearDown() override { AziendaUtil::Impostazioni() = {}; }

    frmAiuto *Aiuto() { return m_prg.ogAziAiuti->FormAiuto(); }
    // Runs azione once the lookup window waits for the user (pending events may run before it opens).
    void Aperta(std::function<void()> azione)
    {
        // While the window is not yet waiting, the same action is queued again, so no button is
        // pressed before the lookup can react to it.
        Poi([this, azione] {
            if (Aiuto()->InAttesa())
                azione();
            else
                Aperta(azione);
        });
    }
    // In the lookup window about to open: choose the row of that code, or cancel with an empty code.
    void QuandoSiApre(const QString &codice)
    {
        Aperta([this, codice] {
            frmAiuto *f = Aiuto();
            m_aperte++;
            // Row count and current code are read before the selection is changed, so they show
            // how the list stood on opening.
            m_righe = f->GrdAiuto()->model()->rowCount();
            m_corrente = f->GrdAiuto()->currentIndex().data().toString();
            if (codice.isEmpty()) {
                f->ButtonComando(QStringLiteral("Annulla"));
                return;
            }
            QAbstractItemModel *m = f->GrdAiuto()->model();
            // The code is in column 0. If no row has it, the current row stays as it was and Ok is
            // pressed on that one.
            for (int r = 0; r < m->rowCount(); ++r)
                if (m->index(r, 0).data().toString() == codice)
                    f->GrdAiuto()->setCurrentIndex(m->index(r, 0));
            f->ButtonComando(QStringLiteral("Ok"));
        });
    }

    // Members are destroyed in reverse order: the window and m_prg, which was given a pointer to
    // m_db, go before m_db, and the folder goes last.
    QTemporaryDir m_dir;
    DbConnessioni m_db;
    QString m_conn;
    scAziUtilPrg m_prg;
    FinestraAttivita m_form;
    int m_nascosti = 0;
    // This counter and the two values below are set by QuandoSiApre only; a test that calls Aperta
    // directly leaves them unchanged.
    int m_aperte = 0;
    int m_righe = -1;
    QString m_corrente;
};

TEST_F(GlueAiuto, F2SulCampoAttivitaSceglieCodiceEDescrizione)
{
    // Queued before the key click, which does not return until the lookup has closed.
    QuandoSiApre(QStringLiteral("02"));
    m_form.txt->setFocus();
    QTest::keyClick(m_form.txt, Qt::Key_F2);
    EXPECT_EQ(m_aperte, 1);
    EXPECT_EQ(m_righe, 2);
    // -1 marks a row as chosen.
    EXPECT_EQ(m_form.scelto, -1);
    EXPECT_EQ(m_form.txt->text(), QStringLiteral("02"));
    EXPECT_EQ(m_form.lab->text(), QStringLiteral("Servizi di consulenza e organizzazione viaggi"));
    EXPECT_EQ(m_nascosti, 1);
    EXPECT_EQ(Aiuto()->ofrmAttiva, &m_form);
    EXPECT_EQ(Aiuto()->windowTitle(), QStringLiteral("Aiuto"));
    // The lookup's options are put back once it closed.
    EXPECT_EQ(m_prg.ogAziAiuti->ParamCampo().olColBackOk, qint32(0x80000005));
    EXPECT_EQ(m_prg.ogAziAiuti->LeggiOpzione(QStringLiteral("MostraImg")), Variant(false));
}

TEST_F(GlueAiuto, SoloITastiDaF2AF12ONegativiApronoLaFinestra)
{
    int scelto = 0;
    // 112 (F1) and 124 (F13) lie just outside the accepted range 113 to 123. A refused key gives
    // an empty result, and the other windows are not hidden.
    for (int tasto : {0, 27, 112, 124, 200})
        EXPECT_TRUE(AziendaUtil::ApriAiutoCampo(QStringLiteral("DitAttivita"), m_form.txt, m_form.lab, tasto,
                                                std::nullopt, scelto)
                        .isEmpty())
            << tasto;
    EXPECT_EQ(m_nascosti, 0);
    // Both ends of the range and a negative code open the window; cancelling it returns 1.
    for (int tasto : {113, 123, -1}) {
        QuandoSiApre(QString());
        EXPECT_EQ(AziendaUtil::ApriAiutoCampo(QStringLiteral("DitAttivita"), m_form.txt, m_form.lab, tasto,
                                              std::nullopt, scelto)
                      .toLong(),
                  1)
            << tasto;
    }
    EXPECT_EQ(m_aperte, 3);
}

TEST_F(GlueAiuto, CodiceInesistenteApreLAiutoSeLeImpostazioniLoChiedono)
{
    AziendaUtil::Impostazioni().gsDecodHelpAbil = QStringLiteral("C");
    // Compared as text, "015" comes before "02", so the list opens on 02.
    m_form.txt->setText(QStringLiteral("015"));
    QuandoSiApre(QStringLiteral("02"));
    EXPECT_EQ(AziendaUtil::DecodCampo(QStringLiteral("DitAttivita"), m_form.txt, m_form.lab).toLong(), -1);
    EXPECT_EQ(m_aperte, 1);
    EXPECT_EQ(m_corrente, QStringLiteral("02")); // the list stood on the first code after the typed one
    EXPECT_EQ(m_form.txt->text(), QStringLiteral("02"));
    EXPECT_EQ(m_form.lab->text(), QStringLiteral("Servizi di consulenza e organizzazione viaggi"));
    EXPECT_NE(m_form.txt->palette().color(QPalette::Base), QColor(255, 0, 0));

    // Nothing chosen: False, the text the user typed stays.
    m_form.txt->setText(QStringLiteral("9"));
    QuandoSiApre(QString());
    // Cancelling empties the label but leaves the typed code in the field.
    EXPECT_EQ(AziendaUtil::DecodCampo(QStringLiteral("DitAttivita"), m_form.txt, m_form.lab), Variant(false));
    EXPECT_EQ(m_form.txt->text(), QStringLiteral("9"));
    EXPECT_EQ(m_form.lab->text(), QString());
    EXPECT_EQ(m_aperte, 2); // one window: the cancelled list does not ask again
}

TEST_F(GlueAiuto, CodiceInesistenteSenzaAiutoDiventaRosso)
{
    struct Caso {
        const char *abil;
        bool messaggio;
        int soloDecod;
    };
    // Each case has one reason not to open the window: the setting N in either case, a message
    // already on screen, or a soloDecod of -1. The last two keep C, which would otherwise open it.
    const Caso casi[] = {{"N", false, 0}, {"n", false, 0}, {"C", true, 0}, {"C", false, -1}};
    for (const auto &c : casi) {
        AziendaUtil::Impostazioni().gsDecodHelpAbil = QString::fromUtf8(c.abil);
        AziendaUtil::Impostazioni().MessaggioVisibile = [&c] { return c.messaggio; };
        m_form.txt->setText(QStringLiteral("99"));
        EXPECT_EQ(AziendaUtil::DecodCampo(QStringLiteral("DitAttivita"), m_form.txt, m_form.lab, std::nullopt,
                                          0, 0, {}, nullptr, {}, c.soloDecod)
                      .toLong(),
                  0)
            << c.abil;
        EXPECT_EQ(m_form.lab->text(), QStringLiteral("** INESISTENTE **"));
        EXPECT_EQ(m_form.txt->palette().color(QPalette::Base), QColor(255, 0, 0));
    }
    EXPECT_EQ(m_aperte, 0);
    // An empty field is decoded and never opens a window.
    AziendaUtil::Impostazioni().MessaggioVisibile = {};
    // The setting is still C and the message hook is now gone, so only the empty text keeps the
    // window closed.
    m_form.txt->clear();
    EXPECT_EQ(AziendaUtil::DecodCampo(QStringLiteral("DitAttivita"), m_form.txt, m_form.lab).toLong(), 0);
    EXPECT_EQ(m_aperte, 0);
}

TEST_F(GlueAiuto, ContoNonSceltoRimetteIlTestoDiPrima)
{
    AziendaUtil::Impostazioni().gsDecodHelpAbil = QStringLiteral("D");
    m_form.txt->setText(QStringLiteral("99.99.9999"));
    QStringList testiDurante;
    // Aperta is used directly because the field must be read while the window is open. There it
    // holds the account without dots, 99999999; cancelling brings 99.99.9999 back.
    Aperta([&] {
        testiDurante << m_form.txt->text();
        Aiuto()->ButtonComando(QStringLiteral("Annulla"));
    });
    EXPECT_EQ(AziendaUtil::DecodCampo(QStringLiteral("Conto"), m_form.txt, m_form.lab), Variant(false));
    EXPECT_EQ(testiDurante, QStringList{QStringLiteral("99999999")});
    EXPECT_EQ(m_form.txt->text(), QStringLiteral("99.99.9999"));

    // A chosen account is written in the account format and decoded.
    m_form.txt->setText(QStringLiteral("10.01.0009"));
    QuandoSiApre(QStringLiteral("10.01.0001"));
    EXPECT_EQ(AziendaUtil::DecodCampo(QStringLiteral("Conto"), m_form.txt, m_form.lab).toLong(), -1);
    EXPECT_EQ(m_form.txt->text(), QStringLiteral("10.01.0001"));
    EXPECT_EQ(m_form.lab->text(), QStringLiteral("Cassa contanti"));
}

TEST_F(GlueAiuto, ColonnePersonaliDalMenu)
{
    CollegamentoMenu link;
    // The client belongs to the local link, so the pointer is set back to null at the end, before
    // link is destroyed.
    AziendaUtil::Impostazioni().ggMenuClient = &link.client();
    m_db.Esegui(
        m_conn,
        QStringLiteral("INSERT INTO Banche (Banca, Descrizione, ABI, CAB) VALUES ('B1', 'Banca', '1', '2')"));
    // Opens the bank lookup, collects its column titles and cancels. Capturing h by reference
    // works because ApriAiutoCampo returns only after the queued action has run.
    auto intestazioni = [this] {
        QStringList h;
        Aperta([this, &h] {
            auto *m = Aiuto()->GrdAiuto()->model();
            for (int c = 0; c < m->columnCount(); ++c)
                h << m->headerData(c, Qt::Horizontal).toString();
            Aiuto()->ButtonComando(QStringLiteral("Annulla"));
        });
        int scelto = 0;
        AziendaUtil::ApriAiutoCampo(QStringLiteral("Banca"), m_form.txt, m_form.lab, 113, std::nullopt,
                                    scelto, {}, -1);
        return h;
    };
    // ",ABI" adds that column after the code and description, giving three titles.
    link.menu().impostaParametroPersonale(QStringLiteral("Help"), QStringLiteral("BancaCampi"),
                                          QStringLiteral(",ABI"));
    EXPECT_EQ(intestazioni(), (QStringList{"Banca", "Descrizione", "ABI"}));
    // With "no" in front of ABI the list shows CAB as well. The parameter is changed between two
    // lookups on the same link, so it must be read again at each opening.
    link.menu().impostaParametroPersonale(QStringLiteral("Help"), QStringLiteral("BancaCampi"),
                                          QStringLiteral(",no,ABI"));
    EXPECT_EQ(intestazioni(), (QStringList{"Banca", "Descrizione", "ABI", "CAB"}));
    AziendaUtil::Impostazioni().ggMenuClient = nullptr;
}

TEST_F(GlueAiuto, EventiDelComponente)
{
    int menu = 0;
    m_prg.RitornaMenu = [&menu] { ++menu; };
    // The signals are emitted by hand with no window open; m_prg must already be connected to them
    // and store the keys.
    emit m_prg.ogAziAiuti->LanciaKeyPrim(QStringLiteral("PRG1"));
    emit m_prg.ogAziAiuti->LanciaKeySec(QStringLiteral("SEC1"));
    EXPECT_EQ(m_prg.gsLanciaKeyPrim, QStringLiteral("PRG1"));
    EXPECT_EQ(m_prg.gsLanciaKeySec, QStringLiteral("SEC1"));
    // Annulla follows so that the call below can return. The final count of 1 shows that only
    // ComMenu reaches RitornaMenu.
    Aperta([this] {
        Aiuto()->ButtonComando(QStringLiteral("ComMenu"));
        Aiuto()->ButtonComando(QStringLiteral("Annulla"));
    });
    int scelto = 0;
    AziendaUtil::ApriAiutoCampo(QStringLiteral("DitAttivita"), m_form.txt, m_form.lab, 113, std::nullopt,
                                scelto);
    EXPECT_EQ(menu, 1);
}

} // namespace
