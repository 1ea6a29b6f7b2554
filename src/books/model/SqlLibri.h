#pragma once

#include "DbDialetto.h"
#include "Variant.h"

#include <QDate>
#include <QList>
#include <QString>

// Pieces of SQL that the books (their prints and their final-print protocols) share.
namespace SqlLibri
{
// The column AnagStorico: the counterpart's name, address, CAP, place and province in force on the
// registration date, those the account had until its first change after that date, joined by
// psSeparatore (a SQL literal); a part left Null reads as empty. psRighe names the entry lines
// whose account is read (MovPnIva, MovPnDett).
QString AnagStorico(const QString &psRighe, const QString &psSeparatore);

// An entry line's account kind and the chart's equal by the flag rule (' 3' is '3'), so that a padded
// kind still finds its account: a condition beside the key's columns, which keep their index.
QString StessoTipo(const QString &psTipoRiga, const QString &psTipoConto);

// " LEFT JOIN PianoConti <psAlias> ...": the account of an entry line (psRighe: MovPnIva, or a MovPnDett
// alias), found by its three parts and its kind (StessoTipo), as the books print it.
QString ContoDellaRiga(const QString &psRighe, const QString &psAlias);

// " LEFT JOIN MovPnDett ... LEFT JOIN BeniUsati ...": the used goods of each MovPnIva line of a
// margin-scheme book, on the detail line that follows it (MovPnDett.BeneUsato), which the margin-scheme
// register prints.
QString BeneDellaRiga();

// " LEFT JOIN MovPnDett <psAlias> ...": the counter-entry of each MovPnIva line, the detail line after
// it, which off ordinary accounting the VAT register shows the account of.
QString Contropartita(const QString &psAlias);

// " AND ..." for a range of registration dates, read as DbDialetto::ConfrontaData reads them; an
// empty date leaves its end open.
QString DateRegistrazione(DbDialetto::Motore motore, const QDate &da, const QDate &a,
                          QList<Variant> &parametri);
} // namespace SqlLibri
