#include "GlobaliStampa.h"

#include "ServiziStampanti.h"

GlobaliStampa &GlobaliStampa::Attuale()
{
    static GlobaliStampa ambiente;
    return ambiente;
}

IServiziStampanti &GlobaliStampa::Servizi()
{
    static ServiziStampanti base;
    IServiziStampanti *s = Attuale().ggServiziStampanti;
    return s ? *s : base;
}
