#pragma once

#include "MenuServer.h"

#include <QThread>
#include <memory>

// A menu server running in a thread of its own, for a menu that lives in the same process as
// the program (the tests): the program's requests wait on the socket without running the event
// loop, so the menu must answer from another thread.
class MenuServerThread
{
public:
    explicit MenuServerThread(std::unique_ptr<MenuServer> server = nullptr);
    ~MenuServerThread();
    MenuServerThread(const MenuServerThread &) = delete;
    MenuServerThread &operator=(const MenuServerThread &) = delete;

    bool avvia(const QString &istanza, QString *errore = nullptr);
    void ferma();
    // Use from other threads only what MenuServer says is safe: the tables, clienti(),
    // inviaComando, eseguiComando and signal connections.
    MenuServer &server() const { return *m_server; }

private:
    QThread m_thread;
    MenuServer *m_server;
};
