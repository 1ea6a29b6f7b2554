#pragma once

#include "FontSta.h"
#include "Variant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class GrigliaDati;
class IFinestraGriglia;
class QAbstractItemModel;
class Stampa;

// The grid print: every row of a window's data grid becomes one printed line, every grid
// column one print column, with the captions as each page's heading. StampaGriglia shows the
// grid print dialog; its print button runs AvviaStampaGriglia, which calls the window back
// (IFinestraGriglia) at fixed points. One grid print at a time uses these values.
//
// Units are the job's: millimetres on graphic destinations, characters and lines on
// fixed-length text, where the page has no side margins (the options' fixed-length margins
// frame it) and the columns are one character apart.
namespace UtStampaGrid
{
// Set by the calling window before StampaGriglia.
extern IFinestraGriglia *ggFormGrid;
extern GrigliaDati *ggGrigliaSta;
extern QString gsDirTempGrid;   // temporary folder handed to the job
extern QString gsTerminaleGrid; // terminal name handed to the job
extern bool gbListaPer;         // the window prints lines of its own through ListaPer

// Read by the window during the print.
extern std::unique_ptr<Stampa> ggStaGrid; // released at the end of AvviaStampaGriglia
extern QString gsFaseStaGrid;             // "PV", "PT", "DT", "PD", "DD", "FF" or "FS"
extern int glRigaStaGrid;                 // model row being printed (phases "PD" and "DD")

// Set by StampaGriglia from its arguments.
extern QAbstractItemModel *ggRecGrid; // rows of a bound grid
extern QString gsChiaveStaGrid;
extern int giBloccaFont;
extern int giOrientGrid;
extern QString gsTipoStaGrid; // then the kind of print: "T" all columns, "V" visible ones
extern int gbIntestStd;
extern int gbRigheStd;
extern QString gsTitoloGrid;
extern bool gbFormatoPers, gbLarColFissa, gbFontPers, gbValoriPers;

// Working state of one print; print columns are numbered by their place on screen
// (ColIndex); entry giUltColGrid + 1 of the column lists is the title column.
extern bool gbPrimaPagGrid;
extern bool gbGrigliaLegata;
extern int giPrimaColGrid, giUltColGrid;
extern QList<int> giPosColGrid; // ColIndex -> model column
extern QList<double> gdIniColGrid, gdFinColGrid;
extern QStringList gsAllColGrid, gsStileColGrid, gsStileIntGrid, gsFormatoColGrid;

// The job of the grid print, created on first use.
Stampa &StaGrid();

// Stores the arguments and shows the grid print dialog, not modal.
void StampaGriglia(QAbstractItemModel *pgRecordset, const QString &psChiaveSta, bool pvListaPer,
                   int piBloccaFont, int piOrientamento, const QString &psTipoSta, int piIntestStd,
                   int piRigheStd, const QString &psTitoloGrid, int piFormatoPers, int piLarColFissa,
                   int piFontPers, int piValoriPers);
// Runs the whole job: piOrientamento 1 portrait, 2 landscape; psTipoSta "T" or "V".
void AvviaStampaGriglia(FontSta &pgFont, int piOrientamento, const QString &psTipoSta);
void StampaRigheGriglia();
void DefColonneGriglia();
// piTipo 0 a value, 2 a caption, below 0 the current style is kept.
bool StampaCampoGriglia(const Variant &pvValore, int piCol, int piTipo);
// Page-break rule: a new page with its heading when piNumRighe lines do not fit.
void CtrRigaGriglia(int piNumRighe);
void IntestGriglia();
void ImpStaAtt(int piValore);

// Prints a text in the job's band (odPosIni, odPosFin, osAllin) on every destination, shortened
// to the band when wider; on fixed-length text the band is laid on the character grid. Windows
// printing their own lines in ListaPer use it for the same reason.
bool StampaTestoBanda(Stampa &pgSta, const QString &psTesto);
} // namespace UtStampaGrid
