#pragma once

#include "Variant.h"

#include <QList>
#include <QString>
#include <QStringList>

class SelRegIva;

// Pieces of SQL that the book prints share.
namespace SqlLibri
{
// The column AnagStorico: the counterpart's name, address, CAP, place and province in force on the
// registration date, those the account had until its first change after that date, joined by
// psSeparatore (a SQL literal); a part left Null reads as empty. psRighe names the entry lines
// whose account is read (MovPnIva, MovPnDett).
QString AnagStorico(const QString &psRighe, const QString &psSeparatore);

// The conditions that choose the entries of the register book in pgSel, joined by AND: its print
// state, period, prefix and register, the causals the register leaves out and, in a reprint, the
// protocol date it starts after. A preliminary print reprints nothing: glNumRistampa goes to 0.
QStringList CondizioniRegistro(SelRegIva &pgSel, QList<Variant> &pgParametri);
} // namespace SqlLibri
