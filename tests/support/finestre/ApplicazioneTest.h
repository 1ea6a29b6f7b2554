#pragma once

#include <QApplication>

// One application object for the whole test process (widgets need it before they exist).
inline QApplication &ApplicazioneTest()
{
    static int argc = 1;
    static char nome[] = "test";
    static char *argv[] = {nome, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
    return *qApp;
}
