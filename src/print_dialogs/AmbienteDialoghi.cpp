#include "AmbienteDialoghi.h"

#include "ErroreMenu.h"
#include "MenuClient.h"
#include "ServiziStampantiDialogo.h"

AmbienteDialoghi &AmbienteDialoghi::Attuale()
{
    static AmbienteDialoghi ambiente;
    return ambiente;
}

Variant AmbienteDialoghi::LeggiParMenu(const QString &psNome) const
{
    if (!menu)
        return Variant(QString());
    try {
        return menu->LeggiParam(psNome, QString());
    } catch (const ErroreMenu &) {
        return Variant(QString());
    }
}

void AmbienteDialoghi::ScriviParMenu(const QString &psNome, const Variant &pvValore) const
{
    if (!menu)
        return;
    try {
        menu->ScriviParam(psNome, QString(), pvValore);
    } catch (const ErroreMenu &) {
        // The frame's writer gives no result either; the next read shows what the menu kept.
    }
}

QString AmbienteDialoghi::LeggiParPers(const QString &psSezione, const QString &psChiave,
                                       const QString &psDefault) const
{
    static const QString nonImpostato = QStringLiteral("§ç~$!^");
    const QString v =
        LeggiParMenu(QStringLiteral("Personal.") + psSezione + QStringLiteral(".§") + psChiave).toString();
    return (v == nonImpostato || !menu) ? psDefault : v;
}

ServiziStampantiDialogo &AmbienteDialoghi::Stampanti()
{
    if (!stampanti)
        stampanti = std::make_shared<ServiziStampantiDialogo>();
    return *stampanti;
}
