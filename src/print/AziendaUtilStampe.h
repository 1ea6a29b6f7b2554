#pragma once

#include "FontSta.h"
#include "StileSta.h"
#include "Variant.h"

#include <QDateTime>
#include <QString>
#include <optional>

class OpzSta;
class Stampa;

// The print services' side of a print job: set-up, styles, page parameters, the loading of a
// print window's options and the standard page header.
namespace AziendaUtilStampe
{

// ---- job set-up and styles ------------------------------------------------------------------
// Attaches the program's windows and the current printer to a new job, gives it the terminal
// name, the temporary folder, the label and field styles and its named properties, and
// registers the personal fonts of the common database. The extra arguments some callers
// pass are accepted and not read.
void PreparaSta(Stampa &pgStampa, const Variant &pvAgg1 = Variant(), const Variant &pvAgg2 = Variant());
// The four header styles, then the personal header fonts of the ini files.
void DefStiliIntest(Stampa &pgStampa, StileSta &pgStile);
// The six body styles, then the personal body fonts of the ini files.
void DefStiliCorpo(Stampa &pgStampa, StileSta &pgStile);
FontSta FontCorpoDef();
// psGruppo "FontPersTes" or "FontPersCor".
void LeggiFontPers(Stampa &pgStampa, const QString &psGruppo);
void ApplicaFontPers(Stampa &pgStampa, const QString &psGruppo, const QString &psSezione, int piNumFont);
// Name of a personal font of the common database as a style of the job.
QString NomeFontPers(int piProgressivo);

// ---- page parameters ------------------------------------------------------------------------
// The caller's defaults of the nine page values; a value left out takes the fixed default.
struct ValoriPagina {
    std::optional<Variant> MrSin, MrDes, MrAlt, MrBas, Fatt, Dx, Dy, ForzaVert, Interl;
};
// piModo: 0 everything, 1 the destination step only, 2 the page values only.
void IniParamStampa(const QString &psChiaveSta, Stampa &pgStampa, const ValoriPagina &pgValori = {},
                    int piModo = 0);
// The automatic PDF name: the placeholders of the pattern filled for the print of the options.
// Every date placeholder uses the one moment given.
QString NomePdfAutomatico(const QString &psModello, const OpzSta &pgOpzSta,
                          const QDateTime &ptMomento = QDateTime::currentDateTime());
// Adds the corrections of the printer's ini section ("MrSin", "MrDes", "MrAlt", "MrBas") to
// the job's margins.
void CorrMargini(Stampa &pgStampa);

// ---- print options --------------------------------------------------------------------------
// Fills a print window's options from its own ini section and "Opzioni Stampa". psKeySec is
// the window's menu entry key; an empty psChiaveSta builds the print key from it.
// psEscludi lists keys (each after a comma) not to take from "Opzioni Stampa".
void IniOpzSta(OpzSta &pgOpzSta, const QString &psKeySec, const QString &psChiaveSta = QString(),
               const QString &psChiaveAgg = QString(), const QString &psEscludi = QString(),
               const QString &psPdfAutom = QString());

// ---- standard page header -------------------------------------------------------------------
// piModo: 0 print; 1 only the progress window's page number; 2 as 0 but nothing printed to a file.
void StampaIntestStd(Stampa &pgStampa, const QString &psTitolo, int piPagina,
                     const Variant &pvData = Variant(), bool pbNoVersione = false,
                     const QString &psAggiunta = QString(), const QString &psExcel = QString(),
                     const QString &psDitta = QString(), bool pbRigaVuota = false, int piModo = 0);
// The items of psCampi (each ended by ";") centred, wrapped between items.
void StampaRigaCampi(Stampa &pgStampa, const QString &psCampi);

} // namespace AziendaUtilStampe
