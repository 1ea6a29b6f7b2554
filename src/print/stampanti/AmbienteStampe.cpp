#include "AmbienteStampe.h"

AmbienteStampe &Ambiente()
{
    static AmbienteStampe ambiente;
    return ambiente;
}
