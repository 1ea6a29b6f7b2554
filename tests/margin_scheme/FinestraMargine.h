#pragma once

#include "Attendi.h"
#include "FrmRegIvaMargine.h"
#include "PilotaModali.h"
#include "RegistroMargine.h"

#include <QPointer>
#include <functional>

// The margin-scheme register window driven as a user drives it, over the demo company.
namespace FinestraMargine
{

// The window over the company, printing to fixed-length text of so many columns, opened as the
// frame opens it by this terminal; the start warning is answered. ctx, when given, replaces the
// company's context.
QPointer<FrmRegIvaMargine> Apri(DemoMargine &az, PilotaModali &pilota,
                                const QString &terminale = QStringLiteral("T1"),
                                const ContestoLibro *ctx = nullptr, int colonne = 132);

void Premi(QWidget *finestra, const QString &nome);

// The whole year 2024 with margins of 2 lines; the register kind "V" or "A" and the print kind.
void Selezioni(FrmRegIvaMargine *f, const QString &tipoRegistro, int tipoStampa,
               const QString &prefisso = {});

// Runs a request from the button given: each book's window is answered with "&Stampa" as it comes.
void StampaTutti(FrmRegIvaMargine *f, const QString &pulsante = QStringLiteral("ComStampa"));

// The next opening by the terminal: its recovery window resumes the interrupted print from the
// first page; true once both windows have closed.
bool Recupera(DemoMargine &az, const QString &terminale);

// The used-goods purchases book "BU" printed final for the year by T1 on the books' road: the sales
// book's final print asks for the purchases of its period on a final register first, since its margin
// counts only those as costs.
void StampaAcquisti(DemoMargine &az);

// The books after an uninterrupted final print of the used-goods sales book by T1 (entry states,
// counters and phase rows), on the database engine given; with acquistiPrima after StampaAcquisti.
QString LibriDopoStampaCompleta(MotoreAzienda motore = MotoreAzienda::SQLite, bool acquistiPrima = false);

} // namespace FinestraMargine
