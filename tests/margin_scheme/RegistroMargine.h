#pragma once

#include "AziendaRegIva.h"
#include "ContestoStampaLibro.h"
#include "EsitoStampa.h"
#include "RegIva.h"
#include "SelRegIva.h"
#include "Valuta.h"
#include "mainStLumbraMargine.h"

#include <QString>
#include <QStringList>
#include <optional>

// A margin-scheme register printed to fixed-length text (132 columns, 2 blank lines at the top and
// bottom of each page), with the figures the print class kept.
struct StampaMargineTesto {
    EsitoStampa esito = EsitoStampa::Fallita;
    QString testo; // pages as lines joined by "\n"
    Valuta totDocumenti, totAcquisti, totSpeseAcc, totTrasporto;
    FigureMargine figure;
};

// Prints the book of sel into a file of the folder.
StampaMargineTesto StampaRegistroMargine(const ContestoStampaLibro &ctx, SelRegIva &sel,
                                         const QString &cartella, int righe = 66);

// The amount printed at the end of the first line of the text that starts with the label (after
// blanks).
std::optional<Valuta> ImportoDellaRiga(const QString &testo, const QString &etichetta);
// The protocols printed on the document lines ("12/BU"), in the order printed.
QStringList Protocolli(const QString &testo, const QString &prefisso);

// The demo company (400 registrations of 2024, entries VAT-updated), whose used-goods books of
// sales and purchases share the prefix "BU", with the purchases spread over the three purchase
// types: protocols 2, 5, 8... are accessory costs ("AMS"), 3, 6, 9... transport ("AMT"), the
// others purchases ("AMU").
class DemoMargine : public AziendaRegIva
{
public:
    // A new company, or the one of an existing file or connect text (another process's).
    explicit DemoMargine(const QString &file = {});
    // A new company on SQLite or on a PostgreSQL database of its own.
    explicit DemoMargine(MotoreAzienda motore);

    // The scratch rows' program key of the margin-scheme register window in these tests.
    static QString IdPrg();

    // Selections of one used-goods book of 2024 (heading and activity from its LibriIva row) for
    // the whole year, with the scratch rows written as the print button writes them.
    SelRegIva Libro(const QString &tipoRegistro, const QString &prefisso, int tipoStampa = 0,
                    const QString &terminale = QStringLiteral("T1"));
    StampaMargineTesto Stampa(SelRegIva &sel, int righe = 66);
    // The real margin-scheme print of the book of sel to fixed-length text on pages of righe lines; its
    // text goes to stampati.
    RegIva::LancioStampa Lancio(SelRegIva &sel);
    // Sum of the value (taxable plus VAT) of the margin-scheme lines of the sales ("V") or purchases
    // ("A") book, with a further condition on MovPnTes (t), Causali (c) or MovPnIva (i).
    Valuta Valore(const QString &tipoRegistro, const QString &condizione = QStringLiteral("1 = 1"));

private:
    void Prepara(bool nuova);
};
