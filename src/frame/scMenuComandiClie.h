#pragma once

#include "Variant.h"

#include <QObject>
#include <QString>
#include <functional>

class MenuClient;

// Owner of the menu client: receives the menu's commands, keeps the last one and hands it to
// the command dispatcher.
class scMenuComandiClie : public QObject
{
    Q_OBJECT

public:
    using Smistatore =
        std::function<void(const QString &idMenu, const QString &keySec, const QString &comando,
                           const Variant &parametro, Variant &ritComando)>;

    explicit scMenuComandiClie(QObject *parent = nullptr);
    ~scMenuComandiClie() override;

    MenuClient *ogMenuClient() const { return m_menuClient; }
    void setOgMenuClient(MenuClient *client);

    QString UltCom() const { return m_ultCom; }
    void setUltCom(const QString &v) { m_ultCom = v; }
    QString UltParam() const { return m_ultParam; }
    void setUltParam(const QString &v) { m_ultParam = v; }
    Variant UltParamVar() const { return m_ultParamVar; }
    void setUltParamVar(const Variant &v) { m_ultParamVar = v; }

    // The dispatcher the commands go to (mainStLumbra.SmistaComando).
    void ImpostaSmistatore(Smistatore s) { m_smistatore = std::move(s); }

    void EseguiComando(const QString &idMenu, const QString &keySec, const QString &comando,
                       const Variant &parametro, Variant &ritComando);

private:
    MenuClient *m_menuClient = nullptr;
    QString m_ultCom;
    QString m_ultParam;
    Variant m_ultParamVar;
    Smistatore m_smistatore;
};
