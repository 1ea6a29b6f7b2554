/*
 * Drives AvanzElab against a window that only records, and checks which window calls come out and
 * in what order. The recorder turns each call into a short string in one list, so a test can
 * compare a whole run at once. A run is reported either with Avvia, Avanza and Termina or through
 * the single hook Segui, after ImpostaForm has handed over the window. The window provider is set
 * through a static function and outlives the progress objects, so the test that sets one clears it
 * again.
 */
#include "AvanzElab.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace
{

// Records what the progress object asks of its window.
class VistaRegistrata : public VistaElab
{
public:
    void MostraElab() override { eventi << QStringLiteral("mostra"); }
    void FaseElab(const QString &caption, qint32 totale) override
    {
        eventi << QStringLiteral("fase %1 %2").arg(caption).arg(totale);
    }
    void AvanzaElab(qint32 fatti) override
    {
        eventi << QStringLiteral("avanza %1").arg(fatti);
        ++avanzamenti;
    }
    void ChiudiElab() override { eventi << QStringLiteral("chiudi"); }

    QStringList eventi;
    // Counts the AvanzaElab calls alone, so that redraws can be bounded without the other events.
    int avanzamenti = 0;
};

TEST(AvanzElab, UnaFaseCompletaMostraAvanzaEChiude)
{
    VistaRegistrata vista;
    AvanzElab avanz;
    avanz.ImpostaForm(&vista);
    avanz.Prepara();
    avanz.Avvia(QStringLiteral(" Aggiornamento IVA"), 3);
    avanz.Avanza(1);
    avanz.Avanza(2);
    avanz.Avanza(3);
    avanz.Termina();
    // Prepara already shows the window, so Avvia adds no second "mostra". The caption keeps its
    // leading blank, hence two blanks after "fase".
    EXPECT_EQ(vista.eventi, (QStringList{"mostra", "fase  Aggiornamento IVA 3", "avanza 1", "avanza 2",
                                         "avanza 3", "chiudi"}));
}

TEST(AvanzElab, IlConteggioRestaTraZeroEIlTotale)
{
    VistaRegistrata vista;
    AvanzElab avanz;
    avanz.ImpostaForm(&vista);
    avanz.Avvia(QStringLiteral("x"), -5);
    EXPECT_EQ(avanz.totale(), 0);
    avanz.Avvia(QStringLiteral("x"), 10);
    // 25 of 10 is held at 10, and -1 below is raised to 0, so the count may also go back.
    avanz.Avanza(25);
    EXPECT_EQ(avanz.fatti(), 10);
    avanz.Avanza(-1);
    EXPECT_EQ(avanz.fatti(), 0);
}

// A pass over a million rows repaints about once per thousandth, not once per row, and the
// last count always reaches the window.
TEST(AvanzElab, MoltiPassiRidisegnanoPocheVolte)
{
    VistaRegistrata vista;
    AvanzElab avanz;
    avanz.ImpostaForm(&vista);
    avanz.Avvia(QStringLiteral("righe"), 1000000);
    for (qint32 i = 1; i <= 1000000; ++i)
        avanz.Avanza(i);
    // The limit works out at 1000 + 1000 = 2000 calls for a million Avanza.
    EXPECT_LE(vista.avanzamenti, 1000 + 1000000 / 1000);
    EXPECT_GE(vista.avanzamenti, 1000);
    EXPECT_EQ(vista.eventi.last(), QStringLiteral("avanza 1000000"));
}

TEST(AvanzElab, LaDistruzioneChiudeLaFinestraUnaSolaVolta)
{
    VistaRegistrata vista;
    {
        AvanzElab avanz;
        avanz.ImpostaForm(&vista);
        avanz.Avvia(QStringLiteral("x"), 2);
        avanz.Avanza(1);
    }
    // The block ended at 1 of 2 without Termina, so this "chiudi" can only come from the
    // destructor.
    EXPECT_EQ(vista.eventi.count(QStringLiteral("chiudi")), 1);
    {
        AvanzElab avanz;
        avanz.ImpostaForm(&vista);
        avanz.Avvia(QStringLiteral("y"), 2);
        avanz.Termina();
        avanz.Termina();
    }
    // The list still holds the first block's "chiudi", so two Termina calls and a destructor
    // together added just one.
    EXPECT_EQ(vista.eventi.count(QStringLiteral("chiudi")), 2);
}

TEST(AvanzElab, SenzaFinestraNonMostraNulla)
{
    AvanzElab::ImpostaFornitore(nullptr);
    EXPECT_EQ(AvanzElab::FinestraProgramma(), nullptr);
    AvanzElab avanz;
    avanz.ImpostaForm(AvanzElab::FinestraProgramma());
    avanz.Prepara();
    avanz.Avvia(QStringLiteral("x"), 5);
    avanz.Avanza(3);
    // Without a window the object never becomes active, yet it goes on counting.
    EXPECT_FALSE(avanz.attivo());
    EXPECT_EQ(avanz.fatti(), 3);

    VistaRegistrata vista;
    AvanzElab::ImpostaFornitore([&vista] { return &vista; });
    EXPECT_EQ(AvanzElab::FinestraProgramma(), &vista);
    // The provider captured vista by reference, so it must go before vista does.
    AvanzElab::ImpostaFornitore(nullptr);
}

// An engine reports every pass through one hook: each pass becomes a phase of its own, with its
// caption and total, and a pass run again (the next day of a simulation) starts afresh.
TEST(AvanzElab, SeguiUnMotoreCheRiferisceTuttiIPassaggi)
{
    VistaRegistrata vista;
    AvanzElab avanz;
    avanz.ImpostaForm(&vista);
    avanz.Prepara();
    const QString fatture = QStringLiteral(" Situazione iva per cassa - Fatture");
    const QString pagamenti = QStringLiteral(" Situazione iva per cassa - Pagamenti");
    avanz.Segui(1, 2, fatture);
    avanz.Segui(2, 2, fatture);
    avanz.Segui(1, 1, pagamenti);
    avanz.Segui(1, 2, fatture);
    // The caption is unchanged, but the total goes from 2 to 3, and that opens a new phase.
    avanz.Segui(1, 3, fatture);
    avanz.Termina();
    EXPECT_EQ(vista.eventi, (QStringList{"mostra", "fase " + fatture + " 2", "avanza 1", "avanza 2",
                                         "fase " + pagamenti + " 1", "avanza 1", "fase " + fatture + " 2",
                                         "avanza 1", "fase " + fatture + " 3", "avanza 1", "chiudi"}));
    // After the end, the next report shows the window again.
    avanz.Segui(1, 1, fatture);
    EXPECT_TRUE(avanz.attivo());
    // Skips the eleven events already compared above.
    EXPECT_EQ(vista.eventi.mid(11), (QStringList{"mostra", "fase " + fatture + " 1", "avanza 1"}));
}

} // namespace
