/*
 * Draws numbers by advancing one shared state, so the order of calls fixes the results; Intero
 * leaves the state untouched when massimo is not above minimo.
 */
#include "CasualeDemo.h"

quint64 CasualeDemo::Prossimo()
{
    m_stato += 0x9E3779B97F4A7C15ULL;
    quint64 z = m_stato;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

qint64 CasualeDemo::Intero(qint64 minimo, qint64 massimo)
{
    if (massimo <= minimo)
        return minimo;
    const quint64 ampiezza = static_cast<quint64>(massimo - minimo) + 1;
    return minimo + static_cast<qint64>(Prossimo() % ampiezza);
}
