#include "UtilComuni.h"

namespace UtilComuni
{

ErroreConversione::ErroreConversione(int numero, const QString &descrizione)
    : std::runtime_error(descrizione.toStdString()), m_numero(numero)
{
}

qint32 NumeroErrore(qint32 numero)
{
    if (numero >= BaseErroriOggetto && numero <= BaseErroriOggetto + 0xFFFF)
        return numero - BaseErroriOggetto;
    return numero;
}

} // namespace UtilComuni
