/*
 * Deduces the task bar from the difference between a screen and the area it leaves free, and turns
 * the result into a usable height in twips. BarraDa and AltezzaUtileDa work on the measures they
 * are given; PosBarraApp and AltezzaUtile supply those of the primary screen. The session
 * functions give fixed answers without asking the system.
 */
#include "Windll.h"

#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>

namespace Windll
{

BarraApp BarraDa(const QRect &schermo, const QRect &libera)
{
    BarraApp b;
    if (!libera.isValid() || libera == schermo)
        return b;
    // The first edge that falls short wins, in the order bottom, top, left, right. On a 1920 x
    // 1080 screen with 1040 free rows from the top, libera.bottom() is 1039 and the bar covers
    // rows 1040 to 1079.
    if (libera.bottom() < schermo.bottom()) {
        b.lato = 3;
        b.rettangolo = QRect(QPoint(schermo.left(), libera.bottom() + 1), schermo.bottomRight());
    } else if (libera.top() > schermo.top()) {
        b.lato = 1;
        b.rettangolo = QRect(schermo.topLeft(), QPoint(schermo.right(), libera.top() - 1));
    } else if (libera.left() > schermo.left()) {
        b.lato = 0;
        b.rettangolo = QRect(schermo.topLeft(), QPoint(libera.left() - 1, schermo.bottom()));
    } else if (libera.right() < schermo.right()) {
        b.lato = 2;
        b.rettangolo = QRect(QPoint(libera.right() + 1, schermo.top()), schermo.bottomRight());
    }
    return b;
}

namespace
{
BarraApp barraPrimaria()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? BarraDa(s->geometry(), s->availableGeometry()) : BarraApp{};
}
} // namespace

bool PosBarraApp(int &lato, bool &sempreInPrimoPiano, int &alto, int &sinistra, int &destra, int &basso)
{
    const BarraApp b = barraPrimaria();
    sempreInPrimoPiano = b.sempreInPrimoPiano;
    lato = b.lato;
    // Without a bar the four edges keep the values the caller put in them.
    if (b.lato != -1) {
        alto = b.rettangolo.top();
        sinistra = b.rettangolo.left();
        // QRect's right() and bottom() are the last pixels inside, so one is added to answer the
        // edge just past the bar.
        destra = b.rettangolo.right() + 1;
        basso = b.rettangolo.bottom() + 1;
    }
    return b.nascosta;
}

qint32 AltezzaUtileDa(int altezzaSchermoPx, const BarraApp &barra)
{
    // A bottom bar starting at row 1040 gives 1040 * 15 = 15600 twips, against 16200 for the full
    // 1080 rows.
    if (!barra.nascosta && barra.lato == 3)
        return qint32(barra.rettangolo.top() * Twips::PerPixel);
    return qint32(altezzaSchermoPx * Twips::PerPixel);
}

qint32 AltezzaUtile()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? AltezzaUtileDa(s->geometry().height(), barraPrimaria()) : 0;
}

bool ElencoSessioni(QList<SessioneTerminale> &sessioni)
{
    sessioni.clear();
    return false;
}

QString IndirizzoClient(qint32 &idSessione)
{
    idSessione = 0;
    return QStringLiteral("0.0.0.0");
}

qint32 SessioneTerm(QString &indirizzo)
{
    QList<SessioneTerminale> sessioni;
    if (ElencoSessioni(sessioni)) {
        qint32 id = 0;
        indirizzo = IndirizzoClient(id);
        return id;
    }
    indirizzo.clear();
    return 0;
}

} // namespace Windll
