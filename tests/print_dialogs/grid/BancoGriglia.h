#pragma once

// Fixtures of the grid print tests: the application, a driver that answers message boxes, a
// window that records the call-backs it receives, a recording back end that outlives the job,
// and a grid shaped like the cash-basis collections list.
#include "GrigliaDati.h"
#include "IFinestraGriglia.h"
#include "PaginaStampa.h"
#include "ServiziStampanti.h"
#include "StampaQt.h"
#include "UscitaRegistra.h"

#include <QHash>
#include <QStandardItemModel>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// Answers the message boxes in the order they come, each by pressing the next button queued
// (its caption without "&"), and keeps its title and text. A box with no answer queued is left to
// the modal-window watch, and one without the queued button fails the test: neither is closed
// with some other button.
class RispostaModale
{
public:
    explicit RispostaModale(QStringList bottoni);
    QStringList testi, titoli;

private:
    QStringList m_bottoni;
    QTimer m_timer;
};

// What a recording back end saw, kept after the job that owned it is released.
struct Registrazione {
    QStringList chiamate;
    QList<PaginaStampa> pagine;
    QList<FontSta> font;
    bool chiusa = false, completa = false;
};

class UscitaCopiata : public UscitaRegistra
{
public:
    explicit UscitaCopiata(Registrazione *pgDest) : m_dest(pgDest) {}
    QString Chiudi(bool pbCompleta) override;

private:
    Registrazione *m_dest;
};

// A window with a grid, recording every call-back with the page it came on.
class FinestraProva : public QWidget, public IFinestraGriglia
{
public:
    FinestraProva();

    GrigliaDati *griglia;
    QStringList fasi;             // "PT@1": phase and page
    QHash<int, double> fisse;     // StLarColFissa answers
    std::function<void()> suFase; // runs at every ListaPer
    bool titoliCassa = false;     // prints the cash-basis list's title lines in "PT"
    int dopo = 0;                 // DopoStaGrid calls
    int staAttVisto = -1;

    void ListaPer() override;
    double StLarColFissa(int piNumCol) override;
    void DopoStaGrid() override;
    void ImpostaStaAtt(int piValore) override;
};

// A cash-basis-like list: 20 columns as the collections list lays them out, n rows.
void ModelloCassa(QStandardItemModel &pgModello, GrigliaDati &pgGriglia, int piRighe);

class BancoGriglia : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Prints the window's grid on the recording back end (graphic, A4), kind "T".
    void StampaRegistrata(int piOrientamento = 1, const QString &psTipo = QStringLiteral("T"));

    QTemporaryDir m_dir;
    int m_staAttPrima = 0; // the one-print flag as the test found it, given back at its end
    ServiziStampanti m_servizi;
    std::unique_ptr<FinestraProva> finestra;
    QStandardItemModel modello;
    Registrazione reg;
};
