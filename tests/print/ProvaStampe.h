#pragma once

// Fixtures of the print-services tests: a private pair of ini files, a real menu in a thread
// of its own, plain printer services that log their calls, and a driver that answers the
// message boxes the code under test opens.
#include "AmbienteStampe.h"
#include "FileIni.h"
#include "MenuClient.h"
#include "MenuServerThread.h"
#include "ServiziStampanti.h"
#include "StampaQt.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

// A message box shown while the driver is armed: title and text, answered with its first button.
struct MessaggioVisto {
    QString titolo;
    QString testo;
};

class RispostaModale
{
public:
    RispostaModale();
    ~RispostaModale();
    QList<MessaggioVisto> messaggi;
    QStringList Testi() const;

private:
    QTimer m_timer;
};

// Printer services that log the calls the print services make and answer as a system
// without printers would, unless told a current printer name.
class ServiziProva : public ServiziStampanti
{
public:
    QStringList *registro = nullptr;
    QString corrente;
    int preparaEmail = 0;

    QString NomeStampanteCorrente() override { return corrente; }
    bool ImpostaStampante(OpzSta &o, bool pbMsg) override;
    void PreparaEmail(const QString &) override;
};

class ProvaStampe : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a key in the terminal (or common) ini file.
    void Ini(const QString &sezione, const QString &chiave, const QString &valore, bool comune = false);
    // Starts a menu with these parameters and links the print services to it.
    MenuServer &Menu();

    QTemporaryDir m_dir;
    QTemporaryDir m_runtime;
    ServiziProva m_servizi;
    QStringList m_registro;
    std::unique_ptr<MenuServerThread> m_menu;
    std::unique_ptr<MenuClient> m_client;
};

// Folder for the screenshots of the windows.
QString CartellaSchermate();
