#include "LettureStampe.h"

#include "AmbienteStampe.h"
#include "FileIni.h"
#include "IniDueFile.h"
#include "MenuClient.h"

namespace LettureStampe
{

int LeggiIni(const QString &psSezione, const QString &psChiave, const QString &psDefault, QString &psValore)
{
    const AmbienteStampe &a = AmbienteStampe::Attuale();
    return IniDueFile(a.gsFileIni, a.gsFileIniCom).leggi(psSezione, psChiave, psDefault, psValore);
}

bool ScriviIni(const QString &psSezione, const QString &psChiave, const QString &psValore)
{
    const AmbienteStampe &a = AmbienteStampe::Attuale();
    QString v;
    if (a.gsFileIniCom.isEmpty() || FileIni(a.gsFileIni).leggi(psSezione, psChiave, QString(), v) > 0 ||
        FileIni(a.gsFileIniCom).leggi(psSezione, psChiave, QString(), v) == 0) {
        FileIni f(a.gsFileIni);
        return f.scrivi(psSezione, psChiave, psValore);
    }
    FileIni f(a.gsFileIniCom);
    return f.scrivi(psSezione, psChiave, psValore);
}

QString LeggiParMenu(const QString &psNome)
{
    MenuClient *m = AmbienteStampe::Attuale().ggMenuClient;
    return m ? m->LeggiParam(psNome, QString()).toString() : QString();
}

QString LeggiParPers(const QString &psSezione, const QString &psChiave, const QString &psDefault)
{
    static const QString nonImpostato = QStringLiteral("§ç~$!^");
    MenuClient *m = AmbienteStampe::Attuale().ggMenuClient;
    if (!m)
        return psDefault;
    const QString v =
        m->LeggiParam(QStringLiteral("Personal.") + psSezione + QStringLiteral(".§") + psChiave, QString())
            .toString();
    return v.compare(nonImpostato, Qt::CaseInsensitive) == 0 ? psDefault : v;
}

QString NomeTerminale()
{
    MenuClient *m = AmbienteStampe::Attuale().ggMenuClient;
    return m ? m->NomeTerminale() : QString();
}

} // namespace LettureStampe
