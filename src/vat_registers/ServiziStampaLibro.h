#pragma once

#include <QString>

class Stampa;
class StileSta;

// What a book print needs of the print services to set a job up: the windows and settings
// attached to a new job, its page parameters and its header and body styles.
// The default implementation stands alone (no windows, no ini files); the program's print
// services supply the full one.
class ServiziStampaLibro
{
public:
    virtual ~ServiziStampaLibro() = default;

    // Attaches preview, progress window, printer and temporary folder to a new job.
    virtual void PreparaSta(Stampa &pgStampa);
    // Page parameters of the print key; the top and bottom margins given are used when the
    // print's settings hold none.
    virtual void IniParamStampa(const QString &psChiaveSta, Stampa &pgStampa, double pdMrAlt, double pdMrBas);
    // Header styles "TestaAzienda", "Titolo", "TestaData", "TestaTitolo".
    virtual void DefStiliIntest(Stampa &pgStampa, StileSta &pgStile);
    // Body styles "CorpoLab", "CorpoLab2", "CorpoCampo", "CorpoLabComp", "CorpoCampoComp",
    // "LarghezzaFissa".
    virtual void DefStiliCorpo(Stampa &pgStampa, StileSta &pgStile);

    // Side margins (mm) of the stand-alone page set-up.
    double odMrSin = 10;
    double odMrDes = 10;
};
