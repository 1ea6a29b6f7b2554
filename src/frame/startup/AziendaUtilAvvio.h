#pragma once

#include <QString>
#include <functional>

// The steps of the start-up that need no window.
namespace AziendaUtil
{

// Switch "P": the program key up to the first blank, the secondary key after it.
void DividiChiavePrg(const QString &valoreP, QString &keyPrg, QString &keySecPrg);

// The screen factors of ini section "Risoluzione Video" into gdRisVid, gdRisVidPers,
// gdRisVidSta, gdRisVidHelp and gdRisVidMsg; predefinito gives the factor that suits the screen.
void CaricaFattoriSchermo(const std::function<double()> &predefinito);

// The image folder of ini section "Base", with the drive of "DriveDB" when it has none.
QString CartellaImmagini();

// Registers the program with the menu ("AddSeg"): with the pair of number (or name when the
// number is -1) and identifier from menu version 1.07, when gsProcCorr takes the answer;
// with the number alone before.
void RegistraProgramma(qint32 numPrg, const QString &nomePrg);

} // namespace AziendaUtil
