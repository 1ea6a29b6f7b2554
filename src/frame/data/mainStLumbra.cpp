/*
 * Computes a month's place in its quarter and answers the journal calls without writing anything;
 * the two refusals reach the caller through the return value or the error arguments.
 */
#include "mainStLumbra.h"

namespace mainStLumbra
{

int MeseNelTrim(int mese)
{
    // May gives (4 % 3) + 1 = 2; a month of 0 gives 0, since -1 % 3 is -1.
    return ((mese - 1) % 3) + 1;
}

qint32 ProxNumReg(qint16, const QString &, const QString &, bool)
{
    return 0;
}

void ScriviNumReg(const QString &, const QString &, qint32)
{
}

void RegistraMovimento(const QString &, const QString &, const QString &, QString &, int &numErrori,
                       QString &errore)
{
    // Added to, not set, so errors the caller has already counted are kept.
    ++numErrori;
    errore = QStringLiteral("Questo programma non registra movimenti di prima nota: "
                            "il giroconto IVA non è stato registrato");
}

bool CancRegPrimaNota(qint16 anno, qint32 numReg, QString &errore)
{
    errore = QStringLiteral("Questo programma non cancella registrazioni di prima nota: "
                            "la registrazione %1 dell'anno %2 non è stata cancellata")
                 .arg(numReg)
                 .arg(anno);
    return false;
}

} // namespace mainStLumbra
