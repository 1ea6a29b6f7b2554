#pragma once

// The recording back end of a print with a copy of each page it is handed kept by the test: the job owns its
// back end and releases it when it ends.
#include "PaginaStampa.h"
#include "UscitaRegistra.h"

#include <QList>

class UscitaCopiata : public UscitaRegistra
{
public:
    explicit UscitaCopiata(QList<PaginaStampa> *pagine) : m_pagine(pagine) {}
    QString Pagina(const PaginaStampa &p, bool ultima) override
    {
        m_pagine->append(p);
        return UscitaRegistra::Pagina(p, ultima);
    }

private:
    QList<PaginaStampa> *m_pagine;
};
