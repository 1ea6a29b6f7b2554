// The protocol-sequence check of the margin-scheme registers on a small company (SQLite, and
// PostgreSQL through ODBC when SF_ODBC_CONNECT names one): the margin-scheme entries still to print,
// prefix by prefix, with credit notes numbered apart when the company says so.
#include "AziendaMargine.h"
#include "ControlloSequenza.h"
#include "StampaQt.h"
#include "SuDueMotori.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{

// One entry to register. Its place in the case's list sets its date, the first falling on 2
// January 2024.
struct Documento {
    const char *causale; // "VMN" sale, "NCM" sale credit note, "AMN" purchase, "NCA" purchase credit note,
                         // "FV" ordinary sale
    const char *prefisso;
    // Protocol number, written over the entry after it is registered; gaps and duplicates are made
    // here.
    int numero;
    // VAT print state handed to Vendita. Besides the default, one case uses "S" and "E".
    const char *stato = "A";
};

// Cases are filled by position, so one that sets a later field must also spell out the defaults
// before it, as the last case does to reach the window's prefix.
struct Caso {
    const char *nome;
    const char *tipoRegistro;
    QList<Documento> documenti;
    // The whole message, date included. Only one fault is reported even when the documents hold
    // more.
    const char *atteso; // the fault, empty when the numbering is right
    // Value given for the parameter Ditta.NumNCSepar: "S" numbers credit notes in a series of
    // their own.
    const char *numNCSepar = "N";
    // Keeps purchase credit notes in the invoices' series even with "S". Documents 1, note 2, 3
    // are then in order; when false, the invoices alone run 1, 3 and the 3 is a fault.
    bool ncAcqNoSepar = false;
    // Empty checks all prefixes. With "M", the gap between M2/1 and M2/3 goes unseen.
    const char *prefisso = ""; // the window's prefix
};

// Dates in the expected messages follow from position: M/4 as third document is dated 04/01/2024,
// so adding a document to a case shifts the dates of those after it. A series may start at any
// number, as with M/7, and "M" and "m" form one series. When notes share the invoices' numbers,
// the note M/1 of 05/01 is the duplicate, not the invoice of 02/01. Prefixes "." and "" show the
// bare number.
const QList<Caso> &Casi()
{
    static const QList<Caso> casi = {
        {"nessun movimento", "V", {}, ""},
        {"in sequenza", "V", {{"VMN", "M", 1}, {"VMN", "M", 2}, {"VMN", "M", 3}}, ""},
        {"buco",
         "V",
         {{"VMN", "M", 1}, {"VMN", "M", 2}, {"VMN", "M", 4}},
         "Numero non in sequenza per la registrazione M/4 del 04/01/2024"},
        {"doppione",
         "V",
         {{"VMN", "M", 1}, {"VMN", "M", 2}, {"VMN", "M", 2}},
         "Numero duplicato per il documento M/2 del 04/01/2024"},
        {"un prefisso parte da 7", "V", {{"VMN", "M", 7}, {"VMN", "M", 8}, {"VMN", "M2", 1}}, ""},
        {"prefissi uguali ma per le maiuscole", "V", {{"VMN", "M", 1}, {"VMN", "m", 2}, {"VMN", "M", 3}}, ""},
        {"guasto nel secondo prefisso, il successivo non si cerca",
         "V",
         {{"VMN", "M", 1}, {"VMN", "M2", 1}, {"VMN", "M2", 3}, {"VMN", "M3", 1}, {"VMN", "M3", 5}},
         "Numero non in sequenza per la registrazione M2/3 del 04/01/2024"},
        {"note di credito numerate a parte",
         "V",
         {{"VMN", "M", 1}, {"VMN", "M", 2}, {"VMN", "M", 3}, {"NCM", "M", 1}, {"NCM", "M", 2}},
         "",
         "S"},
        {"note di credito numerate a parte, buco nelle note",
         "V",
         {{"VMN", "M", 1}, {"VMN", "M", 2}, {"NCM", "M", 1}, {"NCM", "M", 3}},
         "Numero non in sequenza per la nota di credito M/3 del 05/01/2024",
         "S"},
        {"note di credito nella numerazione delle fatture",
         "V",
         {{"VMN", "M", 1}, {"VMN", "M", 2}, {"VMN", "M", 3}, {"NCM", "M", 1}, {"NCM", "M", 2}},
         "Numero duplicato per il documento M/1 del 05/01/2024"},
        {"acquisti con note nella stessa numerazione per il terminale",
         "A",
         {{"AMN", "M", 1}, {"NCA", "M", 2}, {"AMN", "M", 3}},
         "",
         "S",
         true},
        {"acquisti con note numerate a parte",
         "A",
         {{"AMN", "M", 1}, {"NCA", "M", 2}, {"AMN", "M", 3}},
         "Numero non in sequenza per la registrazione M/3 del 04/01/2024",
         "S"},
        {"prefisso punto",
         "V",
         {{"VMN", ".", 1}, {"VMN", ".", 3}},
         "Numero non in sequenza per la registrazione 3 del 03/01/2024"},
        {"prefisso vuoto",
         "V",
         {{"VMN", "", 1}, {"VMN", "", 1}},
         "Numero duplicato per il documento 1 del 03/01/2024"},
        {"causale ordinaria fuori dal registro",
         "V",
         {{"VMN", "M", 1}, {"FV", "M", 2}, {"VMN", "M", 3}},
         "Numero non in sequenza per la registrazione M/3 del 04/01/2024"},
        {"stampati esclusi, in stampa compresi",
         "V",
         {{"VMN", "M", 1, "S"}, {"VMN", "M", 2, "E"}, {"VMN", "M", 3}},
         ""},
        {"solo il prefisso della finestra",
         "V",
         {{"VMN", "M", 1}, {"VMN", "M2", 1}, {"VMN", "M2", 3}},
         "",
         "N",
         false,
         "M"},
    };
    return casi;
}

// The bool parameter selects the database engine and goes straight to AziendaMargine.
class SequenzaMargine : public SuMotore<bool>
{
};

TEST_P(SequenzaMargine, TabellaDeiCasi)
{
    for (const Caso &c : Casi()) {
        // The whole table runs as one test, so the case name in the trace is what tells a
        // failure's origin.
        SCOPED_TRACE(c.nome);
        // A new company for each case, so that no case sees the numbers of another.
        AziendaMargine az(GetParam());
        az.az.Causale(QStringLiteral("NCM"), QStringLiteral("V"), QStringLiteral("V"));
        az.az.Causale(QStringLiteral("NCA"), QStringLiteral("A"), QStringLiteral("A"));
        // The new credit note types must join the margin scheme to be checked at all; FV is not
        // added, which is why its number 2 leaves a gap between M/1 and M/3.
        az.az.Esegui(
            QStringLiteral("UPDATE Causali SET RegimeMargine = 'S', MargNormExp = 'N' WHERE Causale IN"
                           " ('NCM', 'NCA')"));
        // Sales and purchase documents carry the register's main sign, credit notes the other.
        az.az.Esegui(
            QStringLiteral("UPDATE Causali SET SegnoPrinc = CASE WHEN Causale IN ('VMN', 'NCA', 'FV')"
                           " THEN 'D' ELSE 'A' END"));
        int giorno = 0;
        for (const Documento &d : c.documenti) {
            // Used for purchases and credit notes as well; the causale decides the register. The
            // day is raised before use, so no two documents of a case share a date.
            const int num = az.Vendita(QDate(2024, 1, 1).addDays(++giorno), QLatin1String(d.causale),
                                       QStringLiteral("M22"), "100.00", QLatin1String(d.stato),
                                       QLatin1String(d.prefisso));
            // Vendita takes no protocol number, so it is set afterwards through the registration
            // number it returned. DataProt is made equal to DataReg, leaving one date per
            // document.
            az.az.Esegui(
                QStringLiteral("UPDATE MovPnTes SET NumProt = %1, DataProt = DataReg WHERE NumReg = %2")
                    .arg(d.numero)
                    .arg(num));
        }
        ContestoLibro ctx;
        ctx.libro.db = &az.az.dbc;
        ctx.libro.conn = az.az.conn;
        const QString separate = QLatin1String(c.numNCSepar);
        // Only the numbering parameter is answered, whatever its letter case; for other names the
        // caller's default comes back.
        ctx.libro.leggiParam = [separate](const QString &nome, const QString &predefinito) {
            return nome.compare(QStringLiteral("Ditta.NumNCSepar"), Qt::CaseInsensitive) == 0 ? separate
                                                                                              : predefinito;
        };
        SelRegIva sel;
        sel.gsTipoRegistro = QLatin1String(c.tipoRegistro);
        sel.gsPrefissoReg = QLatin1String(c.prefisso);
        sel.gtDataRegDa = QDate(2024, 1, 1);
        sel.gtDataRegA = QDate(2024, 12, 31);
        const ControlloSequenza::Esito e = ControlloSequenza::Controlla(ctx, sel, c.ncAcqNoSepar, true);
        // errore is apart from a numbering fault: cases that expect a fault message still require
        // it to be false.
        EXPECT_FALSE(e.errore) << e.msg.toStdString();
        EXPECT_EQ(e.msg, QLatin1String(c.atteso));
        // The first character of atteso is the terminator when no fault is expected, giving 0; a
        // message gives 1.
        EXPECT_EQ(e.risultato, *c.atteso ? 1 : 0);
    }
}

// Runs the full table once per engine.
INSTANTIATE_TEST_SUITE_P(Backend, SequenzaMargine, testing::Values(false, true), NomeDelMotore());

} // namespace
