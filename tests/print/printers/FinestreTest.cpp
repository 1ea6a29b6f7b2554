/*
 * Exercises the helpers that act on a print window: printing to video with the destination put
 * back, enabling the print buttons, recognising an Excel destination and setting the current
 * print. Two test windows implement IFinestraStampa and record what is called on them. Both refer
 * to the test's own OpzSta, so the destination seen during a call can be compared with the one
 * left in the options afterwards.
 */
#include "AziendaUtilStampeFinestre.h"
#include "Forms.h"
#include "IFinestraStampa.h"
#include "OpzSta.h"
#include "Stampa.h"
#include "StampaQt.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace AziendaUtilStampe;

namespace
{
// The options are held by reference, so a test must declare them before the window that uses them.
class FinestraProva : public IFinestraStampa
{
public:
    explicit FinestraProva(OpzSta &o) : m_opz(o)
    {
        // AbilTastiSta refuses a window that lacks one of these four, so the object names must
        // stay exactly as written.
        for (const char *nome : {"ComStampa", "comSceStam", "cmdStaVid", "ComChiudi"}) {
            auto *b = new QPushButton(&m_finestra);
            b->setObjectName(QString::fromLatin1(nome));
        }
    }
    // One entry is added per refresh, so visti shows both how many refreshes there were and in
    // which order.
    void VisStaAttuale() override { visti.append(m_opz.oiStaVid); }
    void ComStampa_Click() override
    {
        // Recorded before the throw, so a failing print also leaves the destination it was given.
        stampatoSu = m_opz.oiStaVid;
        if (fallisce)
            throw std::runtime_error("stampa fallita");
    }
    QWidget *Finestra() override { return &m_finestra; }

    QWidget m_finestra;
    OpzSta &m_opz;
    QList<int> visti;
    int stampatoSu = -1;
    bool fallisce = false;
};
} // namespace

TEST(AiutiFinestra, StampaAVideo)
{
    // With -1 the destination is put back, so visti holds Video, then File. With 0 the options
    // stay on Video and there is one refresh.
    for (const qint16 ripristina : {qint16(-1), qint16(0)}) {
        OpzSta o;
        o.oiStaVid = OpzSta::File;
        FinestraProva f(o);
        EXPECT_EQ(StampaAVideo(f, o, ripristina), OpzSta::File);
        EXPECT_EQ(f.stampatoSu, OpzSta::Video);
        EXPECT_TRUE(o.obVidParOk);
        EXPECT_EQ(o.oiStaVid, ripristina ? OpzSta::File : OpzSta::Video);
        EXPECT_EQ(f.visti,
                  ripristina ? (QList<int>{OpzSta::Video, OpzSta::File}) : QList<int>{OpzSta::Video});
    }
    // A print that fails still gets its destination back.
    OpzSta o;
    o.oiStaVid = OpzSta::TestoFisso;
    FinestraProva f(o);
    f.fallisce = true;
    EXPECT_THROW(StampaAVideo(f, o, -1), std::runtime_error);
    EXPECT_EQ(o.oiStaVid, OpzSta::TestoFisso);
}

namespace
{
// A loaded print window that the program's end unloads while its print waits on the preview; the
// deferred deletions run as the wait's event loop runs them.
class FinestraScaricata : public IFinestraStampa
{
public:
    explicit FinestraScaricata(OpzSta &o) : m_opz(o), m_finestra(new QWidget) { Forms::Registra(m_finestra); }
    // The QPointer is null if the deferred deletion has already run, and deleting null does
    // nothing, so the widget is freed once either way.
    ~FinestraScaricata() override { delete m_finestra; }
    void VisStaAttuale() override { visti.append(m_opz.oiStaVid); }
    void ComStampa_Click() override
    {
        Forms::Scarica(m_finestra);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The QPointer clears itself when the widget is destroyed, so true means the deletion was
        // held back while the print was running.
        vivaDopoLaStampa = !m_finestra.isNull();
    }
    QWidget *Finestra() override { return m_finestra; }

    OpzSta &m_opz;
    QPointer<QWidget> m_finestra;
    QList<int> visti;
    bool vivaDopoLaStampa = false;
};
} // namespace

// The window stays an object until the print has returned, and its destination is not put back:
// nothing runs on it or its options once it is unloaded. Then it goes.
TEST(AiutiFinestra, StampaAVideoSuUnaFinestraScaricataDuranteLAnteprima)
{
    OpzSta o;
    o.oiStaVid = OpzSta::File;
    FinestraScaricata f(o);
    // The last argument asks for the old destination back, but ComStampa_Click has unloaded the
    // window by then, so visti keeps a single entry.
    EXPECT_EQ(StampaAVideo(f, o, 1), OpzSta::File);
    EXPECT_TRUE(f.vivaDopoLaStampa);
    EXPECT_EQ(f.visti, QList<int>{OpzSta::Video});
    EXPECT_EQ(o.oiStaVid, OpzSta::Video);
    EXPECT_FALSE(Forms::Caricata(f.m_finestra));
    // The same delivery that spared the widget during the print must destroy it now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.m_finestra.isNull());
}

TEST(AiutiFinestra, AbilTastiSta)
{
    OpzSta o;
    FinestraProva f(o);
    // Comparing whole lists checks the count as well: a missing or extra button would differ from
    // four equal values.
    auto stati = [&f] {
        QList<bool> s;
        for (QPushButton *b : f.m_finestra.findChildren<QPushButton *>())
            s.append(b->isEnabled());
        return s;
    };
    EXPECT_TRUE(AbilTastiSta(f.Finestra(), false));
    EXPECT_EQ(stati(), QList<bool>(4, false));
    EXPECT_TRUE(AbilTastiSta(f.Finestra(), true));
    EXPECT_EQ(stati(), QList<bool>(4, true));
    // The file button, when the window has one, follows the others.
    auto *file = new QPushButton(&f.m_finestra);
    file->setObjectName(QStringLiteral("CmdStaFile"));
    EXPECT_TRUE(AbilTastiSta(f.Finestra(), false));
    EXPECT_FALSE(file->isEnabled());
    // A window without one of the four buttons is refused untouched.
    delete f.m_finestra.findChild<QPushButton *>(QStringLiteral("ComChiudi"));
    // The earlier call left file disabled, so it would be enabled here if the refused call had
    // acted before noticing the missing button.
    EXPECT_FALSE(AbilTastiSta(f.Finestra(), true));
    EXPECT_FALSE(file->isEnabled());
}

TEST(AiutiFinestra, StaSuExcelEStampaCorrente)
{
    struct Caso {
        int dest, formato;
        bool excel;
    };
    // Both fields count: only File with Excel gives true. CompatibileExcel is a separate format
    // and gives false, as does Excel on Video or Stampante.
    for (const Caso &c : QList<Caso>{{OpzSta::File, OpzSta::Excel, true},
                                     {OpzSta::File, OpzSta::CompatibileExcel, false},
                                     {OpzSta::File, OpzSta::Testo, false},
                                     {OpzSta::Video, OpzSta::Excel, false},
                                     {OpzSta::Stampante, OpzSta::Excel, false}}) {
        OpzSta o;
        o.oiStaVid = c.dest;
        o.oiFileForm = c.formato;
        Stampa s;
        s.ogOpzSta = &o;
        EXPECT_EQ(StaSuExcel(s), c.excel) << c.dest << "/" << c.formato;
    }
    {
        // The print is released while it still exists, so the global pointer is not left on a
        // destroyed object when the scope ends.
        Stampa s;
        ImpStaCorr(&s);
        EXPECT_EQ(ggStampaCorr, &s);
        RilasciaStaCorr(&s);
    }
    EXPECT_EQ(ggStampaCorr, nullptr);
}
