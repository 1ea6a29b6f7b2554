#pragma once

#include "Valuta.h"

#include <QString>
#include <QStringView>

class scChiuIvaDati;

// The rules of the periodic VAT settlement that the computation, the other-data window and the
// settlement print share: one function each, so that the three never disagree.
namespace ChiuIva
{

// Keys of the kind totals in scChiuIve: the kind letter followed by "~ç~".
inline const QString SuffissoTotale = QStringLiteral("~ç~");
inline QString ChiaveTotale(QChar tipoReg)
{
    return QString(tipoReg) + SuffissoTotale;
}
inline const QString ChiaveTotVen = ChiaveTotale(u'V');
inline const QString ChiaveTotAcq = ChiaveTotale(u'A');
inline const QString ChiaveTotCor = ChiaveTotale(u'C');

// Decimals of the two currencies a return can be kept in, and the personal VAT rounding setting
// ("S": away from zero on any remainder).
struct DecimaliValuta {
    int numDecLira = 0;
    int numDecEuro = 2;
    QString arrotIvaEuro;
};

// True for the return's currency code "L" (any case): lire.
bool InLire(QStringView lireEuro);
// An amount of a return kept in lire rounded to whole thousands; otherwise unchanged.
Valuta ArrotondaLire(Valuta importo, QStringView lireEuro);

// The lines that make up a quarter's amount due.
struct RigheInteressi {
    Valuta vp10;       // VAT due of the period
    Valuta vp11;       // deductible VAT
    Valuta vp15Deb;    // debit carried from the previous period
    Valuta vp15Cre;    // credit carried from the previous period (ignored beside a debit)
    Valuta vp16;       // compensable yearly credit used
    Valuta vp18;       // special tax credits deducted
    Valuta versAutoUE; // VAT paid on intra-EU purchases of vehicles
    Valuta vp20;       // advance paid

    static RigheInteressi Da(const scChiuIvaDati &dati);
};

// What a quarter owes before its interest: VP10 - VP11, the previous debit (or less the previous
// credit), less VP16, VP18, the EU vehicle payments and the advance.
Valuta BaseInteressiTrimestrali(const RigheInteressi &righe);

// VP19, interest of a quarterly payer (art. 7 c.1 lett. a DPR 542/1999): incrIvaTrim percent of
// the quarter's amount due after the previous credit, VP16, VP18, the EU vehicle payments and
// the advance, never below 0; rounded as the VAT of an amount, in lire then to the thousand.
Valuta CalcolaInteressiTrimestrali(const RigheInteressi &righe, double incrIvaTrim, QStringView lireEuro,
                                   const DecimaliValuta &decimali);

// VP19 of a quarter's settlement: as CalcolaInteressiTrimestrali, but none when the quarter's
// amount is carried under the minimum payment (ImportoRinviato) into the next quarter. The
// periodic settlement and the summary over several activities both take it.
Valuta InteressiDelTrimestre(const RigheInteressi &righe, double incrIvaTrim, QStringView lireEuro,
                             const DecimaliValuta &decimali, Valuta minimo, int anno, int periodo);

// The deduction percentage of purchases (pro rata, art. 19 c.5 and 19-bis c.1 DPR 633/1972) as the
// settlement applies it: a whole number, rounded up only when the decimals exceed one half (12,5
// gives 12, 12,51 gives 13). The settlement rounds the typed figure once, where it reads it.
double PercentualeDetrazione(double percentuale);

// The legal minimum periodic payment of a year in the settlement's currency (art. 1 c.4 DPR
// 100/1998, art. 7 c.1 lett. a DPR 542/1999): in a return kept in lire ("L") 50.000 lire, in euro
// 25,82 up to 2023 and 100,00 from 2024 (D.Lgs. 1/2024 art. 9).
Valuta ImportoMinimoLegale(int anno, QStringView lireEuro);

// The threshold a period's amount is carried under: the activity's stored minimum
// (IvaRiep.ImpMinVersIva), never above the year's legal one in the settlement's currency, which
// a stored figure cannot raise.
Valuta SogliaVersamento(Valuta memorizzata, int anno, QStringView lireEuro);

// True when the amount to pay of a period is not paid with it but carried into the next
// period's settlement: above 0 and not above the threshold (SogliaVersamento of the minimum given,
// in the settlement's currency; an amount equal to it is carried). From 2024 the carry ends within
// the year: a monthly payer's amounts of November and December and a quarterly payer's amounts of
// the third and fourth quarter are always paid.
bool ImportoRinviato(Valuta importo, Valuta minimo, int anno, int periodo, QStringView tipoLiq,
                     QStringView lireEuro);

// The words of a run whose plafond used (ouPlafUtil) goes beyond the plafond available (ouPlafDisp): the
// print keeps its negative residual, and the purchases made without VAT beyond it owe their VAT (art. 8
// c.1 lett. c DPR 633/1972 allows them only within it). Empty when the plafond is not exceeded; amounts
// in the settlement's mask formVal.
QString MsgPlafondSuperato(const scChiuIvaDati &dati, const QString &formVal);

} // namespace ChiuIva
