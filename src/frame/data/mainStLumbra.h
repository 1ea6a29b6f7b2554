#pragma once

#include <QString>

namespace mainStLumbra
{

// Position of a month in its quarter: 1, 2 or 3 (the remainder keeps the sign of the dividend).
int MeseNelTrim(int mese);

// Journal-registration hooks of the cash-basis VAT engine. This program posts and deletes no
// journal entries (its engine runs only as a simulation), so the hooks do no work and the two
// that would change the journal say so instead of pretending to have done it.

// Next registration number: always 0, meaning none.
qint32 ProxNumReg(qint16 anno, const QString &tabella, const QString &campo, bool azzera);

// Would store the number in the header record: nothing to do here.
void ScriviNumReg(const QString &handleTes, const QString &campo, qint32 numReg);

// Would post the VAT giro entry: adds one error to numErrori and fills errore; avviso is untouched.
void RegistraMovimento(const QString &tabellaTes, const QString &tabellaDett, const QString &tabellaIva,
                       QString &avviso, int &numErrori, QString &errore);

// Would delete a registration: returns false with the reason in errore.
bool CancRegPrimaNota(qint16 anno, qint32 numReg, QString &errore);

} // namespace mainStLumbra
