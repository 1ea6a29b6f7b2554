#pragma once

#include <QtGlobal>

class IFinestraStampa;
class OpzSta;
class QWidget;
class Stampa;

// Helpers shared by the print windows and the job set-up.
namespace AziendaUtilStampe
{
// The job being set up or run; the e-mail routines work on its options. It keeps its
// last job until the next one replaces it, or until that job is released.
extern Stampa *ggStampaCorr;

// The "&Stampa a Video" shortcut: prints to the preview as the print button does and
// answers the destination set before. With piRipristina not 0 the destination is put
// back afterwards, also when the print failed, unless the window was unloaded while its
// preview was open: then nothing more runs on the window or its options.
qint16 StampaAVideo(IFinestraStampa &pgFinestra, OpzSta &pgOpzSta, qint16 piRipristina);
// Enables or disables the window's print buttons ("CmdStaFile" when it has one). False,
// with nothing changed, when one of the four required buttons is missing.
bool AbilTastiSta(QWidget *pgFinestra, bool pbAbilita);
// True when the job writes an Excel file.
bool StaSuExcel(const Stampa &pgStampa);
void ImpStaCorr(Stampa *pgStampa);
// A job being destroyed leaves ggStampaCorr, so that nothing reaches it afterwards.
void RilasciaStaCorr(const Stampa *pgStampa);
} // namespace AziendaUtilStampe
