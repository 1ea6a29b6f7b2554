#pragma once

#include "Valuta.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

// Small database helpers of the VAT update: reads that treat Null as the utility library
// does, and statements that raise ErroreIva instead of failing quietly.
namespace DbIva
{

// How an amount was read: a number within the amounts' limits, none (Null or a blank text), a text
// or value that is no number (NaN, infinity), a number beyond the limits.
enum class Lettura : quint8 { Valore, Nulla, NonNumero, FuoriLimite };
// An amount read from the database, rounded to 4 decimals: a number kept as text by the one reading
// of the program (UtilComuni::NumeroTesto, as numero_o_null in SQL); 0 when it is no amount.
Valuta LeggiImporto(const QVariant &valore, Lettura &lettura);
// The same, none read as 0.
Valuta AValuta(const QVariant &valore);
// How a stored amount that is no amount is named: as stored (a text, "" or " " when blank, "nan"; a
// character outside printable ASCII by its code, UtilComuni::ValoreVisibile), one
// beyond the limits in the Italian form of the program's amounts ("999.999.999.999.999,00"), or, past
// the 15 integer digits a double holds, by its first groups of thousands and its number of integer
// digits ("1.000.000.000.000… (301 cifre)").
QString ImportoComeScritto(const QVariant &valore, Lettura lettura);
// Why it is none: "supera il limite di un importo" beyond the limits, else "non è un numero" (a blank
// text too, where a number belongs).
QString MotivoImporto(Lettura lettura);
// A date read from the database (ISO text on SQLite, DATE elsewhere); Null, or text that is no
// date (DbDialetto::DataDaTesto), gives an invalid date.
QDate AData(const QVariant &valore);
// Text of a field; Null gives empty text.
inline QString ATesto(const QVariant &valore)
{
    return valore.isNull() ? QString() : valore.toString();
}
// An amount as bound into a statement.
inline QVariant Valore(Valuta v)
{
    return QVariant(v.aDouble());
}

// Prepares a statement or raises ErroreIva.
void Prepara(QSqlQuery &q, const QString &sql);
// Executes a prepared statement or raises ErroreIva.
void Esegui(QSqlQuery &q);
// Executes a statement text with no parameters or raises ErroreIva.
void Esegui(const QSqlDatabase &db, const QString &sql);
// Prepares a statement, binds the values in order and executes it, forward only; raises ErroreIva.
QSqlQuery Esegui(const QSqlDatabase &db, const QString &sql, const QVariantList &valori);

// "dd/mm/yyyy" (one-digit day and month accepted) to a date; invalid text gives an invalid date.
QDate DaTestoData(const QString &testo);

// A registration-number bound of a run: nullopt for an empty text; raises ErroreIva naming the
// bound (nome) when the text is not a number.
std::optional<qint32> NumeroReg(const QString &testo, const QString &nome);

// The statements of one connection kept prepared by their text for the length of a run, so that
// a statement run for every registration is compiled once. A statement is lent to one caller at a
// time and reset when given back; a nested routine that asks for a text still lent gets a
// statement of its own.
class Istruzioni
{
    struct Voce {
        explicit Voce(const QSqlDatabase &db) : q(db) {}
        QSqlQuery q;
        bool prestata = false;
    };

public:
    class Prestito
    {
    public:
        explicit Prestito(Voce *voce) : m_voce(voce) {}
        Prestito(Prestito &&altro) noexcept : m_voce(std::exchange(altro.m_voce, nullptr)) {}
        Prestito &operator=(Prestito &&altro) noexcept;
        Prestito(const Prestito &) = delete;
        Prestito &operator=(const Prestito &) = delete;
        ~Prestito() { Restituisci(); }

        QSqlQuery *operator->() const { return &m_voce->q; }
        QSqlQuery &operator*() const { return m_voce->q; }

    private:
        void Restituisci();
        Voce *m_voce;
    };

    Istruzioni() = default;
    explicit Istruzioni(QSqlDatabase db) : m_db(std::move(db)) {}
    Istruzioni(const Istruzioni &) = delete;
    Istruzioni &operator=(const Istruzioni &) = delete;

    // The connection, when the cache was made without one.
    void Imposta(const QSqlDatabase &db);
    const QSqlDatabase &Db() const { return m_db; }
    // The statement prepared, forward only, for the caller to bind and run; raises ErroreIva.
    Prestito Prepara(const QString &sql);
    // The statement prepared, the values bound in order, executed; raises ErroreIva.
    Prestito Esegui(const QString &sql, const QVariantList &valori);

private:
    QSqlDatabase m_db;
    std::unordered_map<QString, std::vector<std::unique_ptr<Voce>>> m_voci;
};

} // namespace DbIva
