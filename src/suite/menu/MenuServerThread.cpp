#include "MenuServerThread.h"

MenuServerThread::MenuServerThread(std::unique_ptr<MenuServer> server)
    : m_server(server ? server.release() : new MenuServer)
{
    m_server->setParent(nullptr);
    m_server->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_server, &QObject::deleteLater);
    m_thread.setObjectName(QStringLiteral("menu"));
    m_thread.start();
}

MenuServerThread::~MenuServerThread()
{
    ferma();
    m_thread.quit();
    m_thread.wait();
}

bool MenuServerThread::avvia(const QString &istanza, QString *errore)
{
    bool ok = false;
    QString motivo;
    QMetaObject::invokeMethod(
        m_server, [&] { ok = m_server->avvia(istanza, &motivo); }, Qt::BlockingQueuedConnection);
    if (!ok && errore)
        *errore = motivo;
    return ok;
}

void MenuServerThread::ferma()
{
    QMetaObject::invokeMethod(
        m_server, [this] { m_server->ferma(); }, Qt::BlockingQueuedConnection);
}
