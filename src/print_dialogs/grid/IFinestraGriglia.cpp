/*
 * Gives the defaults a window falls back on: text and style come back unchanged, and 0 or an empty
 * string means no preference.
 */
#include "IFinestraGriglia.h"

#include "GlobaliStampa.h"
#include "StatoStampa.h"

#include <QWidget>

QString IFinestraGriglia::CaptionGriglia() const
{
    // An implementer that is not a widget has no title to give.
    if (const auto *w = dynamic_cast<const QWidget *>(this))
        return w->windowTitle();
    return QString();
}

int IFinestraGriglia::oiStaAtt() const
{
    return giStaAtt;
}

void IFinestraGriglia::ImpostaStaAtt(int piValore)
{
    giStaAtt = piValore;
}

double IFinestraGriglia::StLarColFissa(int)
{
    return 0;
}

QString IFinestraGriglia::FormatoPers(int)
{
    return QString();
}

QString IFinestraGriglia::FontPers(int, const QString &psStile, int)
{
    return psStile;
}

QString IFinestraGriglia::ValoriPers(int, int, const QString &psTesto, int, const QString &)
{
    return psTesto;
}
