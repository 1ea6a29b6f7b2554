#pragma once

#include "SelezioneAperta.h"
#include "TotaliChiuIva.h"
#include "Variant.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <functional>
#include <memory>

// What the steps of the totals share: reading the company database, the common joins and the
// step convention of the outcome.
namespace TotaliChiuIva::Interni
{

// A failure inside a step, with the number and description its text shows.
struct Errore {
    int numero = 0;
    QString descrizione;
};

// A read-only selection on the company connection; a failure to open throws Errore.
std::unique_ptr<SelezioneAperta> Apri(const RichiestaTotali &r, const QString &sql,
                                      const QList<Variant> &parametri);

// An amount column of the current row; Null is 0.
Valuta Importo(SelezioneAperta &sel, const QString &campo);

// " FROM (T INNER JOIN LibriIva ...) INNER JOIN TabIva ...": the progressives of a table joined
// with their register of the same year and their VAT code.
QString DaProgressiviLibriTabIva(const QString &tabella);

// Codes and letters compare without regard to case.
bool Uguale(QStringView a, QStringView b);

// Runs the body of a step. Any failure thrown by it ends the step with result 1 and the text
// frase (the step's sentence), ": errore ", the error number, a blank and the description
// (Messaggi::ErroreDelPasso: frase, ": " and the description for an error without a number).
EsitoPasso Esegui(const QString &frase, const std::function<EsitoPasso()> &corpo);

} // namespace TotaliChiuIva::Interni
