#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <utility>
#include <vector>

// The rows of a register print read ahead of the one it prints, so that a document (or a date) is measured
// before its first line is printed. The rows stream forward: only those of the unit measured are held, in
// storage used again from unit to unit.
template <typename R> class RigheAvanti
{
public:
    // leggi: the next row of the source into its argument; false past the last.
    using Lettore = std::function<bool(R &)>;

    void Inizia(Lettore leggi)
    {
        m_leggi = std::move(leggi);
        m_righe.clear();
        m_prima = 0;
        m_fine = false;
    }
    // Whether a row is left.
    bool Altre()
    {
        if (m_prima == m_righe.size())
            LeggiUna();
        return m_prima < m_righe.size();
    }
    // The next row; false past the last.
    bool Prossima(R &r)
    {
        if (!Altre())
            return false;
        r = std::move(m_righe[m_prima++]);
        return true;
    }
    // The rows ahead of the last one taken while stessa holds of them, followed by the first one it does not
    // hold of, when there is one.
    template <typename F> std::span<const R> Finche(const F &stessa)
    {
        while (!m_fine && (m_prima == m_righe.size() || stessa(m_righe.back())))
            LeggiUna();
        return std::span<const R>(m_righe.data() + m_prima, m_righe.size() - m_prima);
    }

private:
    void LeggiUna()
    {
        if (m_fine)
            return;
        if (m_prima == m_righe.size()) {
            m_righe.clear();
            m_prima = 0;
        }
        m_righe.emplace_back();
        if (!m_leggi || !m_leggi(m_righe.back())) {
            m_righe.pop_back();
            m_fine = true;
        }
    }

    Lettore m_leggi;
    std::vector<R> m_righe;
    std::size_t m_prima = 0; // the first row not taken yet
    bool m_fine = false;
};
