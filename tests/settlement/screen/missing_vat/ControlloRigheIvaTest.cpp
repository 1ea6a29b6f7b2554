// The missing-VAT-lines check over a small company on SQLite and PostgreSQL: which registrations
// it lists, the list's exact text, and the answers of its window driven as a user would.
#include "AziendaProva.h"
#include "ControllaRegIvaMancanti.h"
#include "PilotaModali.h"
#include "frmContrMancaIva.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace
{

struct Riga {
    int anno;
    int numReg;
};

// The list as the window writes it: heading, column titles, one line per registration, CR LF
// between lines and none after the last.
QString Atteso(const QList<Riga> &righe)
{
    QString t = QStringLiteral("Registrazioni con dati Iva mancanti\r\nAnno\tNumero");
    for (const Riga &r : righe)
        t += QStringLiteral("\r\n%1\t%2").arg(r.anno).arg(r.numReg);
    return t;
}

// What the window showed when it came up, before the test's action answered it.
struct Visto {
    bool mostrata = false;
    QString elenco;      // as built, CR LF
    QString nelRiquadro; // as the box shows it
    QWidget *padre = nullptr;
    QString keySec;
    bool modale = false;
    qint32 aiuto = 0;
    QString titolo;
    QString foto; // the window's image, saved for a look
};

// Runs the check and answers its window, when one comes, with the action.
class Guida : public QObject
{
public:
    explicit Guida(std::function<void(frmContrMancaIva *)> azione) : m_azione(std::move(azione))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *f = qobject_cast<frmContrMancaIva *>(QApplication::activeModalWidget());
            if (!f || !f->isVisible() || visto.mostrata)
                return;
            visto.mostrata = true;
            visto.elenco = f->Elenco();
            visto.nelRiquadro = f->findChild<QPlainTextEdit *>(QStringLiteral("txtMancano"))->toPlainText();
            visto.padre = f->parentWidget();
            visto.keySec = f->osKeySec;
            visto.modale = f->isModal() || f->windowModality() != Qt::NonModal;
            visto.aiuto = f->HelpContextID;
            visto.titolo = f->windowTitle();
            visto.foto = PilotaModali::Fotografa(f, QStringLiteral("frmContrMancaIva"));
            m_azione(f);
        });
        m_timer.start(5);
    }

    Visto visto;

private:
    QTimer m_timer;
    std::function<void(frmContrMancaIva *)> m_azione;
};

void Clic(frmContrMancaIva *f, const char *nome)
{
    f->findChild<QPushButton *>(QString::fromLatin1(nome))->click();
}

// A key typed to the widget that has the focus in the window.
void Tasto(frmContrMancaIva *f, Qt::Key tasto)
{
    QWidget *fuoco = f->focusWidget() ? f->focusWidget() : f;
    QTest::keyClick(fuoco, tasto);
}

class ControlloRigheIva : public SuAzienda
{
protected:
    void SetUp() override
    {
        SuAzienda::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char *c : {"FV", "CV", "GI"})
            az->Esegui(
                QStringLiteral("INSERT INTO Causali (Causale, Descrizione, TipoCausale) VALUES (?, ?, ?)"),
                {Variant(QString::fromLatin1(c)), Variant(QStringLiteral("Causale ") + c),
                 Variant(QString::fromLatin1(c))});
        const Variant nessuno = Variant::Null();
        // An invoice at 22 % and 4 % whose 4 % VAT line is missing: listed once.
        Reg(2025, 1, "FV", {2025, 2, 10}, nessuno, nessuno, {"22", "4", nessuno}, {"22"});
        // Lines without a VAT code, with "0" or an empty code, and no VAT line: nothing missing.
        Reg(2025, 2, "FV", {2025, 2, 11}, nessuno, nessuno, {nessuno, "0", ""}, {});
        // Receipts without VAT lines: listed though no line carries a code.
        Reg(2025, 3, "CV", {2025, 2, 12}, nessuno, nessuno, {nessuno, nessuno}, {});
        // Another causal without coded lines and without VAT lines: not listed.
        Reg(2025, 4, "GI", {2025, 2, 13}, nessuno, nessuno, {nessuno, nessuno}, {});
        // Dated March, VAT month February: in February's check.
        Reg(2025, 5, "FV", {2025, 3, 5}, qint16(2025), qint16(2), {"22"}, {});
        Reg(2025, 6, "FV", {2025, 3, 6}, qint16(2025), qint16(3), {"22"}, {});
        // A VAT month without a VAT year: of its date's year, as the VAT update places it.
        Reg(2025, 7, "FV", {2025, 1, 20}, nessuno, qint16(2), {"22"}, {});
        // Complete, the codes written in another case.
        Reg(2025, 8, "FV", {2025, 2, 14}, nessuno, nessuno, {"22", "n41"}, {"22", "N41"});
        // Receipts with their VAT line.
        Reg(2025, 9, "CV", {2025, 2, 15}, nessuno, nessuno, {nessuno}, {"22"});
        // Around the year end.
        Reg(2024, 50, "FV", {2024, 12, 20}, qint16(2025), qint16(2), {"22"}, {});
        Reg(2025, 20, "FV", {2025, 12, 15}, nessuno, nessuno, {"22"}, {});
        Reg(2026, 1, "FV", {2026, 4, 10}, qint16(2026), qint16(2), {"22"}, {});
        Reg(2026, 2, "FV", {2026, 2, 3}, qint16(2026), qint16(1), {"22"}, {});
    }

    void Reg(int anno, int numReg, const char *causale, QDate data, const Variant &annoIva,
             const Variant &periodoIva, const QList<Variant> &codiciDett, const QList<Variant> &codiciIva)
    {
        az->Esegui(QStringLiteral("INSERT INTO MovPnTes (Anno, NumReg, DataReg, Causale, AnnoIva, PeriodoIva)"
                                  " VALUES (?, ?, ?, ?, ?, ?)"),
                   {Variant(qint16(anno)), Variant(qint32(numReg)), Variant(data),
                    Variant(QString::fromLatin1(causale)), annoIva, periodoIva});
        qint32 riga = 0;
        for (const Variant &iva : codiciDett)
            az->Esegui(QStringLiteral("INSERT INTO MovPnDett (Anno, NumReg, RigReg, Importo, Iva)"
                                      " VALUES (?, ?, ?, 100, ?)"),
                       {Variant(qint16(anno)), Variant(qint32(numReg)), Variant(++riga), iva});
        riga = 0;
        for (const Variant &iva : codiciIva)
            az->Esegui(QStringLiteral("INSERT INTO MovPnIva (Anno, NumReg, RigaIva, Iva, Imponibile, Imposta)"
                                      " VALUES (?, ?, ?, ?, 100, 22)"),
                       {Variant(qint16(anno)), Variant(qint32(numReg)), Variant(++riga), iva});
    }

    bool Controlla(const QString &da, const QString &a)
    {
        return ControllaRegIvaMancanti(&m_proprietario, az->db, az->conn, da, a, QStringLiteral("CHIUIVA"));
    }

    QWidget m_proprietario;
};

struct CasoElenco {
    const char *nome;
    const char *da;
    const char *a;
    QList<Riga> attese; // empty: nothing listed, no window
};

const CasoElenco Casi[] = {
    // February: the invoice missing its 4 % line once, the receipts, and the registrations of
    // other dates whose VAT month is February of 2025, with a VAT year or of the date's year.
    {"febbraio", "01/02/2025", "28/02/2025", {{2024, 50}, {2025, 1}, {2025, 3}, {2025, 5}, {2025, 7}}},
    // Across the year end the VAT months run from December 2025 to January 2026: the registration of
    // VAT month January 2026 too. They read it as the 2025 ones, and left it to no check.
    {"dicembre_gennaio", "01/12/2025", "31/01/2026", {{2025, 20}, {2026, 2}}},
    // The VAT months run from the first date's to the last's: February 2025 and February 2026 in.
    {"dalla_prima_allultima_data",
     "15/01/2025",
     "31/03/2026",
     {{2024, 50}, {2025, 1}, {2025, 3}, {2025, 5}, {2025, 6}, {2025, 7}, {2025, 20}, {2026, 1}, {2026, 2}}},
    {"nulla_manca", "01/06/2025", "30/06/2025", {}},
};

TEST_P(ControlloRigheIva, ElencaLeRegistrazioniSenzaRigheIva)
{
    for (const CasoElenco &caso : Casi) {
        SCOPED_TRACE(caso.nome);
        Guida guida([](frmContrMancaIva *f) { Clic(f, "ComOk"); });
        const bool prosegui = Controlla(QString::fromLatin1(caso.da), QString::fromLatin1(caso.a));
        EXPECT_TRUE(prosegui);
        EXPECT_EQ(guida.visto.mostrata, !caso.attese.isEmpty());
        if (caso.attese.isEmpty())
            continue;
        const QString atteso = Atteso(caso.attese);
        EXPECT_EQ(guida.visto.elenco.toStdString(), atteso.toStdString());
        EXPECT_EQ(guida.visto.nelRiquadro.toStdString(),
                  QString(atteso).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toStdString());
    }
}

// The receipts causal's kind read as the VAT update's decision reads it: a blank before or after
// it and lower case are receipts, the registration without VAT lines listed as in the sound
// company; a tab makes it no kind the decision knows, and it is listed as the decision reads it.
// Read raw, a blank left the receipts without VAT lines out of the check.
TEST_P(ControlloRigheIva, IlTipoDellaCausaleSiLeggeComeLaDecisione)
{
    const QList<Riga> sano = {{2024, 50}, {2025, 1}, {2025, 3}, {2025, 5}, {2025, 7}};
    const struct {
        const char *nome, *tipo;
        QList<Riga> attese;
    } casi[] = {
        {"spazio prima", " CV", sano},
        {"spazio dopo", "CV ", sano},
        {"minuscolo", "cv", sano},
        {"tabulazione", "CV\t", {{2024, 50}, {2025, 1}, {2025, 5}, {2025, 7}}},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        az->Esegui(QStringLiteral("UPDATE Causali SET TipoCausale = ? WHERE Causale = 'CV'"),
                   {Variant(QString::fromLatin1(caso.tipo))});
        Guida guida([](frmContrMancaIva *f) { Clic(f, "ComOk"); });
        EXPECT_TRUE(Controlla(QStringLiteral("01/02/2025"), QStringLiteral("28/02/2025")));
        ASSERT_TRUE(guida.visto.mostrata);
        EXPECT_EQ(guida.visto.elenco.toStdString(), Atteso(caso.attese).toStdString());
    }
}

TEST_P(ControlloRigheIva, LaFinestraStaSopraLaChiusuraEPortaLaChiaveDelMenu)
{
    Guida guida([](frmContrMancaIva *f) { Clic(f, "ComOk"); });
    EXPECT_TRUE(Controlla(QStringLiteral("01/02/2025"), QStringLiteral("28/02/2025")));
    ASSERT_TRUE(guida.visto.mostrata);
    EXPECT_EQ(guida.visto.padre, &m_proprietario);
    EXPECT_TRUE(guida.visto.modale);
    EXPECT_EQ(guida.visto.keySec, QStringLiteral("CHIUIVA"));
    EXPECT_EQ(guida.visto.aiuto, 44800);
    EXPECT_FALSE(guida.visto.foto.isEmpty());
    EXPECT_TRUE(guida.visto.titolo.startsWith(QStringLiteral("Controllo righe Iva mancanti")))
        << guida.visto.titolo.toStdString();
    // The instance is gone once the check answered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_proprietario.findChild<frmContrMancaIva *>(), nullptr);
}

struct CasoRisposta {
    const char *nome;
    std::function<void(frmContrMancaIva *)> azione;
    bool prosegui;
};

TEST_P(ControlloRigheIva, LaRispostaDellUtenteDecideSeLaElaborazioneProsegue)
{
    const CasoRisposta casi[] = {
        {"annulla_operazione", [](frmContrMancaIva *f) { Clic(f, "ComAnnulla"); }, false},
        {"prosegui", [](frmContrMancaIva *f) { Clic(f, "ComOk"); }, true},
        {"chiusa_dalla_barra_del_titolo", [](frmContrMancaIva *f) { f->close(); }, true},
        {"spazio_su_annulla",
         [](frmContrMancaIva *f) {
             f->findChild<QPushButton *>(QStringLiteral("ComAnnulla"))->setFocus();
             Tasto(f, Qt::Key_Space);
         },
         false},
        // Escape does not close it, and Enter moves on from a button without pressing it.
        {"esc_e_invio_non_rispondono",
         [](frmContrMancaIva *f) {
             f->findChild<QPushButton *>(QStringLiteral("ComAnnulla"))->setFocus();
             Tasto(f, Qt::Key_Escape);
             Tasto(f, Qt::Key_Return);
             EXPECT_TRUE(f->isVisible());
             EXPECT_FALSE(f->obStop);
             EXPECT_NE(f->focusWidget(), f->findChild<QPushButton *>(QStringLiteral("ComAnnulla")));
             Clic(f, "ComOk");
         },
         true},
    };
    for (const CasoRisposta &caso : casi) {
        SCOPED_TRACE(caso.nome);
        Guida guida(caso.azione);
        EXPECT_EQ(Controlla(QStringLiteral("01/02/2025"), QStringLiteral("28/02/2025")), caso.prosegui);
        EXPECT_TRUE(guida.visto.mostrata);
    }
}

// A check that cannot run shows the standard error text and lets the run go on without a list.
TEST_P(ControlloRigheIva, UnErroreMostraIlTestoStandardELaElaborazioneProsegue)
{
    struct Caso {
        const char *nome;
        const char *da;
        const char *a;
        std::function<void()> prepara;
        const char *inizioTesto;
    };
    const Caso casi[] = {
        {"data_non_valida", "31/02/2025", "28/02/2025", [] {}, "Errore(13): "},
        {"data_vuota", "01/02/2025", "", [] {}, "Errore(13): "},
        {"tabella_mancante", "01/02/2025", "28/02/2025",
         [this] { az->Esegui(QStringLiteral("DROP TABLE MovPnIva")); },
         // The database's refusal has no number: its text alone.
         "Errore nell'apertura della selezione: "},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.nome);
        caso.prepara();
        PilotaModali pilota;
        pilota.Premi(QStringLiteral("&Ok"));
        Guida guida([](frmContrMancaIva *f) { Clic(f, "ComOk"); });
        EXPECT_TRUE(Controlla(QString::fromLatin1(caso.da), QString::fromLatin1(caso.a)));
        EXPECT_FALSE(guida.visto.mostrata);
        ASSERT_EQ(pilota.Testi().size(), 1);
        EXPECT_TRUE(pilota.Testi().at(0).startsWith(QString::fromLatin1(caso.inizioTesto)))
            << pilota.Testi().at(0).toStdString();
        EXPECT_TRUE(pilota.Errori().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Backend, ControlloRigheIva, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         ::testing::PrintToStringParamName());

} // namespace
