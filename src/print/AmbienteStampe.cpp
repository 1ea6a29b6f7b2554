#include "AmbienteStampe.h"

#include "ServiziStampanti.h"

AmbienteStampe &AmbienteStampe::Attuale()
{
    static AmbienteStampe ambiente;
    return ambiente;
}

IServiziStampanti &AmbienteStampe::Servizi()
{
    static ServiziStampanti base;
    IServiziStampanti *s = Attuale().ggServiziStampanti;
    return s ? *s : base;
}
