#pragma once

#include "ErroreIva.h"

#include <QSqlDatabase>
#include <QString>

// The lookup of a VAT book's activity, as the VAT update's book search makes it.
class ChiaveLinea
{
public:
    // The book's activity in the year and the two after, "" when none; raises ErroreIva.
    static QString CercaAttivita(const QSqlDatabase &db, qint16 anno, const QString &tipoReg,
                                 const QString &pref);
    // A failed search of a book, with the text that names the search as its detail.
    static ErroreIva ErroreRicercaLibro(const ErroreIva &e);
};
