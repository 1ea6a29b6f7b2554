#include "AmbienteStampanti.h"

AmbienteStampanti &Ambiente()
{
    static AmbienteStampanti ambiente;
    return ambiente;
}
