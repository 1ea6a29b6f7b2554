#pragma once

#include "DbConnessioni.h"
#include "MenuServerThread.h"
#include "scMenuComandiClie.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

class FinestraPrincipale;
class QWidget;

// The program's real windows on a small demo company, opened as the menu opens them, with the
// frame's services wired as at start-up; the help pages F1 opens are recorded in m_pagine.
// The windows load their print options, so these tests run on the private scheduler's queues
// and skip without it.
class FinestreVere : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The screen factors, set before the frame's services are wired (as start-up reads them
    // before): 1 for every window unless a test wants the screen's own.
    virtual void FattoriSchermo();

    // Opens a main window as the menu does, the launch parameter osParam in the launch object;
    // the start notices of the windows are answered with "Ok", after avviso has seen them.
    FinestraPrincipale *Apri(const QString &nome, const QString &keySec, const QString &osParam = {},
                             const std::function<void(QWidget *)> &avviso = {});
    void ScriviFattori(const QList<std::pair<const char *, const char *>> &chiavi);

    // Registrations of the demo company: few, unless a test needs the lists of the whole demo.
    int m_registrazioni = 5;
    QTemporaryDir m_dir;
    std::unique_ptr<MenuServerThread> m_menu;
    std::unique_ptr<scMenuComandiClie> m_comandi;
    DbConnessioni m_db;
    QStringList m_pagine;
};
