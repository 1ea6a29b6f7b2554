#pragma once

#include "DbConnessioni.h"
#include "GeneraDemo.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// One application for the process and the demo company, built once per test binary.
inline QApplication &applicazione()
{
    static int argc = 1;
    static char nome[] = "test_aiuto";
    static char *argv[] = {nome, nullptr};
    static QApplication *app =
        qobject_cast<QApplication *>(QCoreApplication::instance()) ? nullptr : new QApplication(argc, argv);
    Q_UNUSED(app);
    return *qApp;
}

inline const QString &FileDemo()
{
    static QTemporaryDir cartella;
    static const QString percorso = [] {
        const QString p = cartella.filePath(QStringLiteral("demo.sqlite"));
        OpzioniDemo opzioni;
        opzioni.registrazioni = 20;
        QString errore;
        if (!GeneraDemo::CreaFileSqlite(p, opzioni, &errore))
            ADD_FAILURE() << errore.toStdString();
        return p;
    }();
    return percorso;
}

// Runs azione once the event loop is running again (inside a lookup window's wait).
inline void Poi(std::function<void()> azione)
{
    QTimer::singleShot(0, qApp, std::move(azione));
}
