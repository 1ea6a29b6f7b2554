#pragma once

#include <QString>
#include <functional>

// The company settings loaded once at start, after the company database is open.
namespace AziendaUtil
{

struct Moneta {
    int numDec = 2;
    int numDecGest = 2;
    QString operatore = QStringLiteral("/");
    QString cee = QStringLiteral("N");
};

// The row of Monete for a currency code (compared without case); the defaults when missing.
// Throws ErroreProgramma when the table cannot be read.
Moneta LeggiMoneta(const QString &moneta);

// True when the list of terminals (names separated by commas) names the terminal, compared
// as whole names without case, or is "Tutti".
bool TerminaleMassimizzato(const QString &lista, const QString &terminale);

// The leading number of a text as the platform's Val reads it ("12abc" 12, "&HFF" 255), 0 when none.
double ValNumero(const QString &testo);

// The company's currency and its amount masks (Globali.h: gsMoneta to gsFmtImpZero), from the currency
// parameters as parametro gives them (name, default when empty) and their decimals in Monete (LeggiMoneta).
void CaricaMoneta(const std::function<QString(const QString &nome, const QString &predefinito)> &parametro);

// Fills the company settings (Globali.h). Errors of the menu link or of the database reach the caller.
void CaricaParDitta();

} // namespace AziendaUtil
