#pragma once

#include "UscitaStampa.h"

#include <QStringList>

// Back end for tests: keeps every call of the job and every page it was given.
class UscitaRegistra : public UscitaStampa
{
public:
    QString Apri(const ContestoUscita &pgContesto) override;
    QString Pagina(const PaginaStampa &pgPagina, bool pbUltima) override;
    QString Chiudi(bool pbCompleta) override;
    bool RegistraChiamate() const override { return true; }
    void Chiamata(const QString &psChiamata) override { chiamate.append(psChiamata); }

    // The lines of a page: the text grid in text mode; in graphic mode each printed
    // line's texts in position order, joined by a tab.
    static QStringList Righe(const PaginaStampa &pgPagina);

    QStringList chiamate;
    QList<PaginaStampa> pagine;
    bool aperta = false, chiusa = false, completa = false;
    int ultimaSegnalata = 0; // number of the page handed over as the last one
    ContestoUscita contesto;
};
