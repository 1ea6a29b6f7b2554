#pragma once

#include "AmbienteStampanti.h"
#include "DbConnessioni.h"
#include "IElencoStampanti.h"
#include "MenuClient.h"
#include "MenuServerThread.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A fixed list of printers, as a print system would give it.
class ElencoFisso : public IElencoStampanti
{
public:
    explicit ElencoFisso(QList<StampanteInstallata> stampanti, QString predefinita = {})
        : m_stampanti(std::move(stampanti)), m_predefinita(std::move(predefinita))
    {
    }
    QList<StampanteInstallata> Stampanti() override { return m_stampanti; }
    QString Predefinita() override { return m_predefinita; }

private:
    QList<StampanteInstallata> m_stampanti;
    QString m_predefinita;
};

// Each test gets a private configuration folder (the program's win.ini), two ini files,
// a menu running in its own thread with a linked client, and an empty common database.
// Messages are collected instead of shown.
class AmbienteStampeProva : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    MenuServer &menu() { return m_menuThread->server(); }
    QString percorso(const QString &nome) const { return m_dir.filePath(nome); }
    // Runs a statement on the common database.
    void eseguiComune(const QString &sql, const QList<Variant> &parametri = {});

    QTemporaryDir m_dir;
    std::unique_ptr<MenuServerThread> m_menuThread;
    std::unique_ptr<MenuClient> m_client;
    DbConnessioni m_db;
    QStringList m_messaggi;
};
