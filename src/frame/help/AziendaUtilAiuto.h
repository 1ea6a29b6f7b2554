#pragma once

#include "Variant.h"

#include <QString>
#include <functional>
#include <optional>

class AziAiuto;
class MenuClient;
class QWidget;

// The program's side of the lookup component: lookup windows on fields and the decoding of
// typed codes, with the options the personal settings give.
namespace AziendaUtil
{

// What the lookup glue reads; start-up fills it (the component, the menu link for the
// personal settings, the company settings "DecodHelpAbil" and "DecodHelpPersKey").
struct ImpostazioniAiuto {
    AziAiuto *ggAziAiuti = nullptr;
    MenuClient *ggMenuClient = nullptr;
    QString gsDecodHelpAbil = QStringLiteral("N");
    bool gbDecodHelpPersKey = false;
    qint32 glColGotFocus = 0xFFFF80;
    // Hides the windows that ask to be hidden under a lookup (FunVarie.NascondiForms).
    std::function<void()> NascondiForms;
    // True while the message window is on screen: then no lookup opens on a decoding.
    std::function<bool()> MessaggioVisibile;
};
ImpostazioniAiuto &Impostazioni();

// Opens the lookup psChiave on a field for the keys F2 (113) to F12 (123) and for negative
// keys (the program itself); any other key opens nothing and answers Empty. piScelto is
// non-zero when a row was chosen.
Variant ApriAiutoCampo(const QString &psChiave, QWidget *pgCampo, QWidget *pgDescr, int piTasto,
                       const std::optional<Variant> &pvMaschera, int &piScelto, const QString &psColonne = {},
                       int piOpzione = 0, const QString &psFiltro = {});

// Decodes the field's code into pgDescr; when the code does not exist and "DecodHelpAbil"
// allows it, opens the lookup instead (DecodChiave). -1 when the code exists.
Variant DecodCampo(const QString &psChiave, QWidget *pgCampo, QWidget *pgDescr,
                   const std::optional<Variant> &pvMaschera = std::nullopt, int piParDecod = 0,
                   qint32 plParDecod = 0, const QString &psParDecod = {}, Variant *pvCampiRit = nullptr,
                   const QString &psFiltro = {}, int piSoloDecod = 0, int piNoEventi = 0);

// Decodes, and opens the lookup (key piTasto, or the one the settings give) when the code does
// not exist; answers the decoding as an Integer, or False when a window opened and nothing
// was chosen.
Variant DecodChiave(const QString &psChiave, QWidget *pgCampo, QWidget *pgDescr,
                    const std::optional<Variant> &pvMaschera, int piParDecod, qint32 plParDecod,
                    const QString &psParDecod, Variant *pvCampiRit, const QString &psFiltro,
                    const QString &psColonne, int piOpzione, const std::optional<Variant> &pvFiltroAiuto,
                    int piTasto, int piAiutoAbil, const QString &psTestoCampo, int piAttendi, int piNoEventi);

// The account kind of a mask and a typed value (see AziAiuto::AnalizzaMaschConto).
void AnalizzaMaschConto(const Variant &pvMaschera, QString &pvValore, const Variant &pvChiave,
                        Variant &pvTipo, int &piEsclusivo, QString &psResto);

} // namespace AziendaUtil
