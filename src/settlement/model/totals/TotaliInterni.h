#pragma once

#include "ElencoIndicatori.h"
#include "ElencoValori.h"
#include "SelezioneAperta.h"
#include "TotaliChiuIva.h"
#include "Variant.h"

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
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

// The stop of a step for what its data hold, thrown from inside it: Esegui answers it as it is.
struct Fermata {
    EsitoPasso esito;
};

// A read-only selection on the company connection; a failure to open throws Errore.
std::unique_ptr<SelezioneAperta> Apri(const RichiestaTotali &r, const QString &sql,
                                      const QList<Variant> &parametri);

// An amount column of the current row; Null is 0.
Valuta Importo(SelezioneAperta &sel, const QString &campo);

// The same selection with the values as the driver gives them, for the readings that tell a number
// from text that is none; a failure to open throws Errore.
QSqlQuery ApriGrezza(const RichiestaTotali &r, const QString &sql, const QList<Variant> &parametri);
// After the last row of such a selection: a failure while reading throws Errore.
void FineGrezza(const QSqlQuery &q);

// "COALESCE(numero, 0)" of an amount column: summed in SQL as the amounts are read (Null adds nothing).
QString ImportoSql(const RichiestaTotali &r, const QString &colonna);

// What a step's rows hold that it cannot compute with, read as the VAT update reads them: an amount
// through DbIva::LeggiImporto, a rate through DestinazioneIva. Gathered over the rows, then the step
// stops naming all of it before it sums anything.
class Letture
{
public:
    // An amount of the row riga ("progressivo IVA del periodo 1/2024 ..."); Null adds nothing, as
    // ever; text that is no number, a blank one too, a value that is none (NaN, infinite) and one
    // beyond an amount's limit are named. Its value, 0 when it is none.
    Valuta Importo(const QString &riga, const QString &colonna, const QVariant &valore);
    // The same for an amount the list of stored values holds (ElencoValori): Null too is named where
    // the suite writes it on every row.
    Valuta Importo(const QString &riga, const ElencoValori::Colonna &colonna, const QVariant &valore);
    // The rate of a code the step computes by: none, no number or below 0, is named.
    void Aliquota(const QString &codice, const QVariant &valore);
    // The kind of a code whose rows the step adds: one that is none of 0 to 5 (nor blank) is named,
    // as the VAT update's decision names it.
    void TipoIva(const QString &codice, const QString &tipoIva);
    // A flag the step reads of a code or a book, by its one reading (ElencoIndicatori): one placed
    // nowhere is named with its row (riga: "del codice IVA \"E10\"").
    void Indicatore(const ElencoIndicatori::Colonna &colonna, const QString &valore, const QString &riga);
    bool Vuote() const
    {
        return m_senzaAliquota.isEmpty() && m_aliquoteGuaste.isEmpty() && m_tipiIgnoti.isEmpty() &&
               m_indicatoriIgnoti.isEmpty() && m_importi == 0;
    }
    // Something found: the step stops (Fermata), every code and the first amounts named.
    void Ferma() const;

private:
    // One amount more that cannot be summed: the first ones are named by their words.
    void NominaImporto(const QString &testo);

    QStringList m_senzaAliquota;
    QStringList m_aliquoteGuaste;   // the reasons' texts of a rate that is no number or below 0
    QStringList m_tipiIgnoti;       // the reasons' texts of a kind that is none of 0 to 5
    QStringList m_indicatoriIgnoti; // the reasons' texts of a flag placed nowhere
    QStringList m_primiImporti;
    qsizetype m_importi = 0;
};

// The columns of a progressives table that name its row in Letture, and the name they give
// ("progressivo IVA del periodo 1/2024 registro "A" prefisso "A" codice IVA "22"") when they are the
// first five of a row read raw.
QString ColonneNomeProgressivo(const QString &tabella);
QString NomeProgressivo(const QSqlQuery &q);

// Reads into letture the amount columns colonne (of tabella) of the progressive rows of a step's
// selection da (" FROM ... WHERE ...", bound parametri); then hands each row to riga with its amounts
// as read, the further columns altre following them in the row (from 5 + colonne.size()).
void LeggiImportiProgressivi(const RichiestaTotali &r, const QString &tabella, const QString &da,
                             const QList<Variant> &parametri, const QStringList &colonne, Letture &letture,
                             const QString &altre = {},
                             const std::function<void(const QSqlQuery &, const QList<Valuta> &)> &riga = {});

// " FROM (T INNER JOIN LibriIva ...) INNER JOIN TabIva ...": the progressives of a table joined
// with their register of the same year and their VAT code.
QString DaProgressiviLibriTabIva(const QString &tabella);

// Codes and letters compare without regard to case.
bool Uguale(QStringView a, QStringView b);

// Runs the body of a step. A Fermata thrown by it is its outcome. Any failure thrown by it ends the
// step with result 1 and the text
// frase (the step's sentence), ": errore ", the error number, a blank and the description
// (Messaggi::ErroreDelPasso: frase, ": " and the description for an error without a number).
EsitoPasso Esegui(const QString &frase, const std::function<EsitoPasso()> &corpo);

} // namespace TotaliChiuIva::Interni
