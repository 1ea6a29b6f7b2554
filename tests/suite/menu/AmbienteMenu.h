#pragma once

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// One application object for the process, and a private runtime folder per test so that
// tests never meet each other's menus.
inline QCoreApplication &applicazione()
{
    static int argc = 1;
    static char nome[] = "test_suite_menu";
    static char *argv[] = {nome, nullptr};
    static QCoreApplication *app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    Q_UNUSED(app);
    return *QCoreApplication::instance();
}

class AmbienteMenu : public ::testing::Test
{
protected:
    void SetUp() override
    {
        applicazione();
        ASSERT_TRUE(m_runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
    }

    QTemporaryDir m_runtime;
};
