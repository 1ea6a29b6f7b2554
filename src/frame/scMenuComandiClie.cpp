/*
 * Each command from the menu client is recorded first, then handed to the installed dispatcher,
 * which answers through the caller's ritComando.
 */
#include "scMenuComandiClie.h"

#include "MenuClient.h"

scMenuComandiClie::scMenuComandiClie(QObject *parent) : QObject(parent)
{
    setOgMenuClient(new MenuClient(this));
}

scMenuComandiClie::~scMenuComandiClie() = default;

void scMenuComandiClie::setOgMenuClient(MenuClient *client)
{
    // Without this return, setting the client already held could delete it and then connect to a
    // dangling pointer.
    if (m_menuClient == client)
        return;
    if (m_menuClient && m_menuClient->parent() == this)
        delete m_menuClient;
    m_menuClient = client;
    if (m_menuClient)
        connect(m_menuClient, &MenuClient::EseguiComando, this, &scMenuComandiClie::EseguiComando);
}

void scMenuComandiClie::EseguiComando(const QString &idMenu, const QString &keySec, const QString &comando,
                                      const Variant &parametro, Variant &ritComando)
{
    m_ultCom = comando;
    // An array leaves only its first element as text: ("A", "B") gives "A", an empty one an empty
    // string.
    m_ultParam = parametro.isArray()
                     ? (parametro.toArray().isEmpty() ? QString() : parametro.toArray().first().toString())
                     : parametro.toString();
    m_ultParamVar = parametro;
    if (m_smistatore)
        m_smistatore(idMenu, keySec, comando, parametro, ritComando);
}
