#pragma once

#include "IndiciDitta.h"
#include "Valuta.h"
#include "Variant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class DbConnessioni;

// What a periodic sheet of the summary prints beyond the columns of its row, as the computation that
// stored the row worked it out. With them the sheet adds up: the period's result and the debt carried in,
// less the credit carried in, plus creditoNonUtilizzabile, less creditoAnno, plus f24Oltre, less the
// other credits, is what the row owes less the credit it leaves.
struct FigureRiep {
    // "Credito anno precedente": the firm's credit that entered with the row less the row's F24 offsets
    // of it; the forced credit used while the mark holds, in the first period after it the credit the
    // mark left less the row's offsets; none for a row summed without the credit.
    Valuta creditoAnno;
    Valuta f24Tolti;               // F24 offsets of periods summed without the credit, taken off it
    Valuta f24Oltre;               // those beyond the credit left: charged to the row
    Valuta creditoNonUtilizzabile; // credit carried in that the row cannot use
};

// The figures kept with the summary's periodic rows (IvaDichPeriodRiepStampa), written with the rows in
// their transaction, so that a print and a reprint print what the computation worked out, whatever was
// summed again since. A company file without the table still sums and prints: the computation hands the
// figures to its own print and says that it could not keep them; a reprint there derives them.
namespace FigureStampaRiep
{

// A row's module as the table keys it: 0 for the row without one.
qint16 Modulo(const Variant &modulo);

// Whether this login keeps the figures: the company file may lack the table (the opening adds it when it
// can), or a server login may not be granted it.
IndiciDitta::Accesso Verifica(DbConnessioni &db, const QString &conn);

// The figures kept with the row; nullopt where this login cannot read them or the row has none (stored by
// an earlier build). A failed read throws ErroreEsecuzione.
std::optional<FigureRiep> Leggi(DbConnessioni &db, const QString &conn, qint16 anno, qint16 numCom,
                                qint16 modulo);
// Whether figures belong to the row as it stands, campo giving its amounts (Null as 0): with them its sheet
// adds up. A row summed again by a login that could not replace its figures stands beside those of the row
// it replaced, whoever reads them later.
bool DellaRiga(const FigureRiep &figure, const std::function<Valuta(const char *)> &campo);
// Removes the figures of the rows a condition on IvaDichPeriodRiep's keys selects (the same text and
// values); nothing where this login cannot keep them. A failed write throws ErroreEsecuzione.
void Cancella(DbConnessioni &db, const QString &conn, const QString &condizione,
              const QList<Variant> &parametri);
// Writes the figures of a row whose earlier figures are gone. A failed write throws ErroreEsecuzione.
void Scrivi(DbConnessioni &db, const QString &conn, qint16 anno, qint16 numCom, qint16 modulo,
            const FigureRiep &figure);

// The computation's words where it could not keep them, as Verifica said why.
QString MsgNonConservate(const QString &perche);
// The lines of a reprint's sheet whose figures were derived, none being kept.
QStringList NotaRicavate();

} // namespace FigureStampaRiep
