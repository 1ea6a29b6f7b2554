#include "LettureStampe.h"

#include "AziendaUtilParametri.h"
#include "FunVarieIni.h"
#include "Globali.h"
#include "MenuClient.h"

namespace LettureStampe
{

int LeggiIni(const QString &psSezione, const QString &psChiave, const QString &psDefault, QString &psValore)
{
    return FunVarie::LeggiIni(psSezione, psChiave, psDefault, psValore).toInt();
}

bool ScriviIni(const QString &psSezione, const QString &psChiave, const QString &psValore)
{
    return FunVarie::ScriviIni(psSezione, psChiave, psValore);
}

QString LeggiParMenu(const QString &psNome)
{
    return ggMenuClient ? AziendaUtil::LeggiParMenu(psNome).toString() : QString();
}

QString LeggiParPers(const QString &psSezione, const QString &psChiave, const QString &psDefault)
{
    if (!ggMenuClient)
        return psDefault;
    return AziendaUtil::LeggiParPers(psSezione, psChiave, Variant(psDefault)).toString();
}

QString NomeTerminale()
{
    return ggMenuClient ? ggMenuClient->NomeTerminale() : QString();
}

} // namespace LettureStampe
