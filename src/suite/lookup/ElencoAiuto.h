#pragma once

#include "Variant.h"

#include <QList>
#include <QString>
#include <QStringList>

// The rows a lookup window shows: column names (as "RetField" and RetVal name them), their
// headings and the rows' values in that order.
struct ElencoAiuto {
    QStringList nomi;
    QStringList intestazioni;
    QList<QList<Variant>> righe;

    int Colonna(const QString &nome) const
    {
        for (int i = 0; i < nomi.size(); ++i)
            if (nomi.at(i).compare(nome, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
};
