#pragma once

#include "ContestoLibro.h"
#include "EsitoStampa.h"
#include "RegIva.h"
#include "SelRegIva.h"

#include <QString>

class OpzSta;
class QWidget;

// The register window that opens the recovery of an interrupted final print: the VAT register
// window or the margin-scheme register window. The recovery works on its selections, shows and
// edits its print options, reads the book with its reader and prints with its print; on closing
// it hands back to the window as to any book window (FinestraLibro::DopoRecupero).
class IApritoreRecupero
{
public:
    virtual ~IApritoreRecupero() = default;

    virtual QWidget *Finestra() = 0;
    virtual SelRegIva &Sel() = 0;
    virtual const ContestoLibro &Contesto() const = 0;
    // The key of the launching menu entry (osKeySec) and this terminal's code.
    virtual QString ChiaveRecupero() const = 0;
    virtual QString TerminaleRecupero() const = 0;
    virtual OpzSta &OpzioniStampa() = 0;
    // The destination dialog on the print options.
    virtual void ScegliDestinazione() = 0;
    // Whether the window's "Stampa numero pagina" is ticked.
    virtual bool NumeraPagine() const = 0;
    // Heading, activity and carriers flag of the book of the prefix, of the window's kind of
    // books; a missing book leaves libro as it was.
    virtual void LeggiLibro(const QString &prefisso, LibroRegIva &libro) = 0;
    // The print of the book of the selections with the window's print options.
    virtual EsitoStampa StampaLibroRecupero() = 0;
    // The recovery of the book of sel (RecuperoRegIva::Recupera) with the checks of the window's kind
    // of books, its pages continuing the counter of prefPagine.
    virtual int RecuperaLibro(SelRegIva &sel, const RegIva::LancioStampa &stampa,
                              const QString &prefPagine) = 0;
    // The book whose page counter the print continues.
    virtual QString PrefissoPagine() const = 0;
    // Whether the window prints the margin-scheme registers: their sequence check reads only the
    // entries of margin-scheme causals, and their print only documents with a protocol.
    virtual bool RegistriMargine() const = 0;
    // Called when a step of the recovery failed (it has told the user).
    virtual void RecuperoFallito() = 0;
};
