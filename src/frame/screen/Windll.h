#pragma once

#include <QList>
#include <QRect>
#include <QString>

// What the program asks the desktop: the task bar, the usable height, the terminal session.
namespace Windll
{

// Where a task bar stands, from the free area the desktop leaves to windows.
struct BarraApp {
    int lato = -1; // 0 left, 1 top, 2 right, 3 bottom; -1 when there is none to read
    bool nascosta = false;
    bool sempreInPrimoPiano = false;
    QRect rettangolo; // in pixels, valid only when lato is not -1
};

// The bar deduced from the screen and its free area: the edge where the free area stops short.
BarraApp BarraDa(const QRect &schermo, const QRect &libera);
// The primary screen's task bar. Answers whether it hides itself; the out values as the bar says.
bool PosBarraApp(int &lato, bool &sempreInPrimoPiano, int &alto, int &sinistra, int &destra, int &basso);

// The height in twips a window may use: the screen height, or the top of a task bar that stands
// on the bottom edge and does not hide itself.
qint32 AltezzaUtileDa(int altezzaSchermoPx, const BarraApp &barra);
qint32 AltezzaUtile();

// Terminal sessions: this platform has no terminal-server sessions, so the list cannot be read,
// the session is 0 and the client address empty.
struct SessioneTerminale {
    qint32 id = 0;
    QString stazione;
    qint32 stato = 0;
};
bool ElencoSessioni(QList<SessioneTerminale> &sessioni);
QString IndirizzoClient(qint32 &idSessione);
qint32 SessioneTerm(QString &indirizzo);

} // namespace Windll
