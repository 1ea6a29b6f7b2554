#pragma once

#include "DbDialetto.h"
#include "SelGioBolla.h"
#include "Variant.h"

#include <QList>
#include <QString>

// The entries of one journal print, shared by the print, the marking of a final print and its
// declaration, so that what is marked and declared printed is exactly what the print takes.
namespace FiltroGiornale
{

// Text that is no date (the embedded database keeps any) counts as a missing date throughout, as
// DbDialetto::DataONull reads it on the backend given.

// The test that a header (MovPnTes) is in the journal state given, as the flag rule reads states
// (blanks around a letter, or alone, go): "" not printed, "E" being printed, "S" printed.
QString InStato(const char *stato);
// The same for a header in any of the states given, with every case of a letter listed.
QString InStati(const QStringList &stati);
// The test that a header's journal state is none of those ("S" followed by a tab, "x"): no print,
// marking or declaration takes it, and the checks name it.
QString StatoIgnoto();

// The test that a line (MovPnDett) is on the side given by the flag rule: "D" debit, "A" credit.
QString Lato(const char *lato);
// The test that a line's side is neither (Null and blank too): no reading places its amount.
QString LatoIgnoto();
// The test that an account kind column (MovPnDett.TipoPartita, PianoConti.Tipo) holds, by the flag
// rule, none of the chart's kinds: none, "1" an ordinary account, "2" a supplier, "3" a customer.
QString TipoContoIgnoto(const QString &colonna);
// Two account kind columns equal by the flag rule.
QString StessoTipoConto(const QString &a, const QString &b);

// "MovPnTes LEFT JOIN MovPnDett ... LEFT JOIN PianoConti ... LEFT JOIN Causali ...": the headers, their
// lines, each line's account (by its three parts and its kind, StessoTipoConto) and the header's causal,
// as the journal prints them.
QString Righe();

// The registration's protocol date: the earliest of its lines' (an SQL expression on MovPnTes).
QString ProtocolloRegistrazione(DbDialetto::Motore motore);

// The date that places a registration (MovPnTes) in the journal: its registration date, or on
// the protocol date basis the earliest protocol date of its lines, and its registration date
// when none of them has one. An SQL expression on MovPnTes; Null when there is no date at all.
QString DataRegistrazione(const SelGioBolla &sel, DbDialetto::Motore motore);

// " AND ..." conditions on MovPnTes (empty when there are none): the registration year when
// one was given, then the range on DataRegistrazione. Every line of a registration goes with it.
QString Testate(const SelGioBolla &sel, DbDialetto::Motore motore, QList<Variant> &parametri);

// " ORDER BY ..." of the journal's rows: by DataRegistrazione (registrations without a date
// first on every backend), year, number and line; or, when asked, by registration date, then
// protocol date and numbers.
QString Ordine(const SelGioBolla &sel, DbDialetto::Motore motore);

// The print's own query of the journal's rows (every line of the headers it takes, in its order), with its
// values: the print, the recovery's progressives at a line and the windows that propose them read the lines
// alike. A final print takes the headers it marked ("E"), a reprint the printed ones, a preliminary print
// the unprinted ones. The parts of a line's historic name and address come joined by SeparatoreStorico.
QString Stampa(const SelGioBolla &sel, DbDialetto::Motore motore, QList<Variant> &parametri);
inline const QString SeparatoreStorico = QStringLiteral("ç§^#");

} // namespace FiltroGiornale
