#pragma once

#include "Variant.h"
#include "Windll.h"

#include <QList>
#include <QRect>
#include <QString>

class QWidget;

// Screen scaling: a window designed for 800 x 600 pixels is multiplied, with its controls, by a
// factor from the ini section "Risoluzione Video" or from the screen's size.
namespace RisVid
{

// Bits of Esclusione::flag: the parts of the control kept as they are.
enum : int { TieniPosizione = 1, TieniDimensione = 2, TieniCarattere = 4 };

// A control left (in part) as it is: its name, its index in a control array (-1 any), the bits.
struct Esclusione {
    QString nome;
    int indice = -1;
    int flag = 0;
};

// The screen as the fitting sees it, in pixels.
struct Schermo {
    int larghezza = 0;
    int altezza = 0;
    Windll::BarraApp barra;
};
Schermo SchermoPrimario();

// The factor fitted so that a window at `finestra` (pixels) stays on the screen: at level 1 and
// above within the usable height, at level 2 within the screen's width too. The level grows by
// one when a task bar stands on the bottom edge and does not hide itself.
double AdattaFattore(double fattore, int livello, const QRect &finestra, const Schermo &schermo);

// Works out the window's factor (pdRisVid -2: from the settings), stores it in pdRisVid and in
// the window's odRisVidVal and, with piNoRidim 0, fits it to the screen and resizes the window.
// Answers the Integer 1 when scaling is off, else the factor as a Double.
Variant CalcolaRisVid(QWidget *pgForm, int piNoRidim, double &pdRisVid,
                      const QList<Esclusione> &pvEscludi = {});
// Same, for a schermo given by the caller.
Variant CalcolaRisVid(QWidget *pgForm, int piNoRidim, double &pdRisVid, const QList<Esclusione> &pvEscludi,
                      const Schermo &schermo);

// The factor of a window that lays itself out from its designed size (disegno, pixels at the
// factor 1), worked out as CalcolaRisVid does under its own key chiave and fitted to the screen;
// a window that serves another (its parent) is kept no larger than that one, though never below
// its design. 1 when scaling is off. Nothing of the window is changed.
double FattoreFinestra(QWidget *pgForm, const QString &chiave, const QSize &disegno);
double FattoreFinestra(QWidget *pgForm, const QString &chiave, const QSize &disegno, const Schermo &schermo);

// Keeps a secondary window no larger than the window it serves: a larger one is multiplied, with
// its controls, by the ratio that makes it fit, though never below its design (the factor 1),
// and its odRisVidVal follows.
void ContieniNellaServita(QWidget *pgForm, const QWidget *pgServita);

// Multiplies the window's size and font and every control's position, size and font by the
// factor; nothing when the factor is 1 or not above 0.
void RidimensionaForm(QWidget *pgForm, double pdRisVid, const QList<Esclusione> &pvEscludi = {});

// Sizes a window laid out by a layout to what it shows: the layout's preferred size (its height
// at the window's width, for word-wrapped texts), never larger than massimo when one is given
// (the window's designed size, a maximum) unless its controls need more, never larger than the
// screen. A window without a layout, or maximised, is left as it is.
void AdattaAlContenuto(QWidget *pgForm, const QSize &massimo = {});

} // namespace RisVid

namespace FunVarie
{

// The factor that suits a screen of the given pixels: the smaller of width / 800 and
// height / 600, to two decimals; 1 when that rounds to 0.
double RisVidDefaultDa(int larghezzaPx, int altezzaPx);
// The same for the primary screen, whose pixels go back in the two out values.
double RisVidDefault(int &piLargPx, int &piAltPx);

} // namespace FunVarie
