/*
 * Passes reads and writes of settings to the menu client and interprets its not-set mark. Personal
 * settings get a prefixed name, a possible second try and a default; plain parameters go through
 * as they are. Each access passes through menu(), which throws ErroreMenu when ggMenuClient is
 * null.
 */
#include "AziendaUtilParametri.h"

#include "ErroreMenu.h"
#include "Globali.h"
#include "MenuClient.h"
#include "ProtocolloMenu.h"

namespace AziendaUtil
{
namespace
{

MenuClient &menu()
{
    if (!ggMenuClient)
        throw ErroreMenu(ErroreMenu::Codice::NonConnesso, QStringLiteral("Menu non collegato"));
    return *ggMenuClient;
}

bool NonImpostata(const Variant &v)
{
    // Only a string can be the mark, so an empty or numeric answer counts as a set value.
    return v.tipo() == Variant::Tipo::String &&
           v.toString().compare(NonImpostato(), Qt::CaseInsensitive) == 0;
}

} // namespace

QString NonImpostato()
{
    return ProtocolloMenu::NonImpostato();
}

Variant LeggiParPers(const QString &sezione, const QString &chiave, const std::optional<Variant> &predefinito,
                     Variant *letto, const std::optional<QString> &sezioneAlt,
                     const std::optional<QString> &chiaveAlt)
{
    const QString prefisso = ProtocolloMenu::PrefissoPersonale();
    Variant risposta = menu().LeggiParam(prefisso + sezione + QStringLiteral(".§") + chiave, QString());
    if (NonImpostata(risposta) && sezioneAlt && chiaveAlt)
        risposta = menu().LeggiParam(prefisso + *sezioneAlt + QStringLiteral(".§") + *chiaveAlt, QString());
    // Stored before the default is applied, so the caller can tell a setting that is not set from
    // one equal to the default.
    if (letto)
        *letto = risposta;
    if (NonImpostata(risposta) && predefinito)
        return *predefinito;
    return risposta;
}

Variant LeggiParMenu(const QString &nome)
{
    return menu().LeggiParam(nome, QString());
}

void ScriviParMenu(const QString &nome, const Variant &valore)
{
    menu().ScriviParam(nome, QString(), valore);
}

} // namespace AziendaUtil
