/*
 * Gives the dialog tests a fixed set of printers, one shared QApplication and a clean dialog
 * environment for each test. SetUp points the global environment at ini files in a temporary
 * folder and at the fake printers, Apri then shows the dialog on the fixture's own options, and
 * TearDown removes both dialog and environment.
 */
#pragma once

#include "AmbienteDialoghi.h"
#include "FrmSceltaStam.h"
#include "OpzSta.h"
#include "RispondiModali.h"
#include "ServiziStampantiDialogo.h"
#include "StampaQt.h"

#include <QDir>
#include <QFocusEvent>
#include <QTemporaryDir>
#include <QtWidgets>
#include <gtest/gtest.h>

// Printers of a machine without CUPS queues: a laser with trays and papers, a label printer
// whose driver reports no trays, and a network printer.
class StampantiProva : public ServiziStampantiDialogo
{
public:
    std::optional<QList<StampanteDialogo>> ListaStampanti() override { return StampantiSistema(); }
    // The order matters: entry 0 is the current printer and entry 1 the default, kept different so
    // that a test can tell which one the dialog took.
    QList<StampanteDialogo> StampantiSistema() override
    {
        return {{QStringLiteral("Laser"), QStringLiteral("usb://Laser/1")},
                {QStringLiteral("Etichette"), QStringLiteral("parallel:/dev/lp0")},
                {QStringLiteral("\\\\server\\Ufficio"), QStringLiteral("ipp://server/Ufficio")}};
    }
    StampanteDialogo StampanteCorrente() override { return StampantiSistema().at(0); }
    QList<VoceDriver> Cassetti(const QString &psNome, const QString &) override
    {
        if (psNome == u"Laser")
            return {{1, QStringLiteral("Superiore")}, {7, QStringLiteral("Automatico")}};
        return {};
    }
    QList<VoceDriver> Carte(const QString &, const QString &) override
    {
        return {{9, QStringLiteral("A4")}, {8, QStringLiteral("A3")}, {1, QStringLiteral("Letter")}};
    }
    int CartaAttuale(const QString &) override { return 9; }
    std::optional<StampanteDialogo> LeggiStampanteDef(QString &psNomeMancante) override
    {
        psNomeMancante.clear();
        return StampantiSistema().at(1);
    }
};

inline QApplication &ApplicazioneDialoghi()
{
    // QApplication keeps references to argc and argv for its whole life, so they must be static.
    static int argc = 1;
    static char nome[] = "test_print_dialogs";
    static char *argv[] = {nome, nullptr};
    if (!QApplication::instance()) {
        new QApplication(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Stampe fiscali"));
    }
    return *qApp;
}

class AmbienteDialogo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ApplicazioneDialoghi();
        ASSERT_TRUE(m_dir.isValid());
        AmbienteDialoghi &a = AmbienteDialoghi::Attuale();
        a = AmbienteDialoghi();
        a.gsFileIni = m_dir.filePath(QStringLiteral("T01.ini"));
        a.gsFileIniCom = m_dir.filePath(QStringLiteral("Comune.ini"));
        a.gdRisVidSta = 1;
        // Read at each call, so a test can change m_staAtt while the dialog is open.
        a.staAtt = [this] { return m_staAtt; };
        a.stampanti = std::make_shared<StampantiProva>();
        m_opz.osChiaveSta = QStringLiteral("StRegIva");
    }
    void TearDown() override
    {
        // The dialog holds a pointer to m_opz and must go before the fixture does.
        if (FrmSceltaStam::Caricata())
            delete &FrmSceltaStam::Carica();
        AmbienteDialoghi::Attuale() = AmbienteDialoghi();
    }

    // Loads and fills the dialog as a print window does, and shows it without waiting.
    FrmSceltaStam &Apri()
    {
        FrmSceltaStam &d = FrmSceltaStam::Carica();
        d.ogOpzSta = &m_opz;
        EXPECT_TRUE(d.VisDecodOk());
        d.show();
        return d;
    }

    // Sends the focus-out event directly, so the field's leaving code runs at once without the
    // real focus moving.
    static void Esci(QWidget *pgCampo)
    {
        QFocusEvent fuori(QEvent::FocusOut);
        QApplication::sendEvent(pgCampo, &fuori);
    }

    QTemporaryDir m_dir;
    OpzSta m_opz;
    int m_staAtt = 0;
};
