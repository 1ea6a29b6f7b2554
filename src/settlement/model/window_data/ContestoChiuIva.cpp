/*
 * Looks up menu parameters and personal settings through the one reader held in leggiParam, and
 * works without it.
 */
#include "ContestoChiuIva.h"

#include "ProtocolloMenu.h"

QString ContestoChiuIva::Param(const QString &nome) const
{
    return leggiParam ? leggiParam(nome, QString()) : QString();
}

QString ContestoChiuIva::ParPers(const QString &sezione, const QString &chiave,
                                 const QString &predefinito) const
{
    if (!leggiParam)
        return predefinito;
    const QString nonImpostato = ProtocolloMenu::NonImpostato();
    // An empty answer is returned as empty; just the sentinel, in whatever letter case, gives
    // predefinito.
    const QString v =
        leggiParam(QStringLiteral("Personal.") + sezione + QStringLiteral(".§") + chiave, nonImpostato);
    return v.compare(nonImpostato, Qt::CaseInsensitive) == 0 ? predefinito : v;
}
