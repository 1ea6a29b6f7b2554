#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class DbConnessioni;
class Stampa;

// Rows of the suite's common database that the prints use: personal print fonts
// (StaLasFontPers) and memo texts in numbered slots (Appoggio).
namespace AziOpenDbMenu
{

// The message window's question (answers the 1-based button pressed) and the standard error
// window; start-up hands in the frame's message window, the default uses plain message boxes.
using Domanda = std::function<int(const QString &testo, const QStringList &bottoni)>;
using Errore = std::function<void(const QString &descrizione)>;
void ImpostaMessaggi(Domanda domanda, Errore errore);

// The style name of personal font n: "FFPers-§-" and n with two digits below 100, four from 100.
QString NomeFontPers(int piProgressivo);

// Registers on the job every font of StaLasFontPers, in Progressivo order, under its style
// name. A common database that is not open or has no such table gives no fonts, silently;
// an error while reading shows the error window and keeps the fonts registered so far.
void CaricaFontPers(Stampa &pgStampa, DbConnessioni &pgDb, const QString &psConnMenu);

// Loads (pbScrivi false) or saves the memo text and description of slot piNumero (1 to 5) of
// the Appoggio row psCodice. True when a row was read or written. Saving over a memo that holds
// a text asks first; "&No" writes nothing. A slot outside 1 to 5 empties both texts.
bool MemoAppoggio(DbConnessioni &pgDb, const QString &psConnMenu, const QString &psCodice, int piNumero,
                  QString &psMemo, bool pbScrivi, bool pbMsg, QString &psDescr, bool pbDescr);

} // namespace AziOpenDbMenu
