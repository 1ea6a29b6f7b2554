#pragma once

#include <QtGlobal>

// Deterministic pseudo-random numbers (splitmix64). The standard distributions differ between
// library versions, so the demo company draws everything through these integer helpers.
class CasualeDemo
{
public:
    explicit CasualeDemo(quint64 seme) : m_stato(seme) {}

    quint64 Prossimo();
    // Uniform in [minimo, massimo], both included.
    qint64 Intero(qint64 minimo, qint64 massimo);
    // True with the given chance in percent.
    bool Probabilita(int percento) { return Intero(0, 99) < percento; }

private:
    quint64 m_stato;
};
