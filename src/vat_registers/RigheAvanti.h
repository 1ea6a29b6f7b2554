#pragma once

#include <deque>
#include <functional>
#include <utility>

// The rows of a register print read ahead of the one it prints, so that a document (or a date) is measured
// before its first line is printed. The rows stream forward: only those of the unit measured are held.
template <typename R> class RigheAvanti
{
public:
    // leggi: the next row of the source into its argument; false past the last.
    using Lettore = std::function<bool(R &)>;

    void Inizia(Lettore leggi)
    {
        m_leggi = std::move(leggi);
        m_avanti.clear();
        m_fine = false;
    }
    // Whether a row is left.
    bool Altre()
    {
        if (m_avanti.empty())
            LeggiUna();
        return !m_avanti.empty();
    }
    // The next row; false past the last.
    bool Prossima(R &r)
    {
        if (!Altre())
            return false;
        r = std::move(m_avanti.front());
        m_avanti.pop_front();
        return true;
    }
    // The rows ahead of the last one taken while stessa holds of them, followed by the first one it does not
    // hold of, when there is one.
    const std::deque<R> &Finche(const std::function<bool(const R &)> &stessa)
    {
        while (!m_fine && (m_avanti.empty() || stessa(m_avanti.back())))
            LeggiUna();
        return m_avanti;
    }

private:
    void LeggiUna()
    {
        if (m_fine)
            return;
        R r;
        if (m_leggi && m_leggi(r))
            m_avanti.push_back(std::move(r));
        else
            m_fine = true;
    }

    Lettore m_leggi;
    std::deque<R> m_avanti;
    bool m_fine = false;
};
