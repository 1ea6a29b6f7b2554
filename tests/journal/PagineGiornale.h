#pragma once

#include "Valuta.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// The journal's printed pages read back, as the tests compare them: numbered lines, headings, totals and
// where each sheet ends.

// The free description the tests give a registration, on a line of its own on a portrait page.
inline const QString NotaLibera = QStringLiteral("Nota libera della registrazione ");

// One printed page read back: its numbered lines with their amounts, and its totals lines.
struct Pagina {
    QStringList righe;
    QList<int> numeri;
    QList<int> posizioni; // the row of each numbered line
    // Each row's kind: 'N' a numbered line, 'I' a registration's heading, 'L' its free description
    // on a line of its own, ' ' anything else.
    QString tipi;
    Valuta dare, avere; // sums of the amounts of the numbered lines
    std::optional<std::pair<Valuta, Valuta>> riporto, totPagina, totProgressivo;
};

// A page of these rows with their kinds and numbered lines.
Pagina LeggiPagina(const QStringList &righe);
// The pages of a fixed-length print on pages of righe lines, with their amounts.
QList<Pagina> Pagine(const QString &testo, int righe = 66);
QList<int> Numeri(const QList<Pagina> &pagine);

// How a sheet but the last ends: its last line and that line's row, and the kinds of the rows
// between that line and the next one, on this sheet (coda) and on the next (testa).
struct FineFoglio {
    int ultima = 0;
    int riga = 0;
    QString coda, testa;
};
QList<FineFoglio> FiniFogli(const QList<Pagina> &pagine);

// Where a print differs from the one expected, sheet by sheet: empty when it is the same.
QString PrimaDifferenza(const QList<Pagina> &stampate, const QList<Pagina> &attese);
