#pragma once

#include "AziendaProva.h"
#include "TotaliChiuIva.h"

#include <QDate>
#include <QString>

// A shop in 2024 that sells by invoice and at retail, on a real company database (SQLite, or
// PostgreSQL through ODBC). VAT activity "01" settles monthly, deducts 80 % of its purchase VAT
// (pro rata) and keeps a plafond. Its books: sales "V"/"01" and the margin-scheme sales "V"/"M",
// purchases "A"/"01" and "A"/"02" (the latter deducts by its own 50 %), receipts "C"/"01".
// Causals: "FV" sale, "FSP" split-payment sale, "VRC" reverse-charge self-invoice, "VMN"
// margin-scheme sale, "FA" purchase, "ARC" reverse-charge purchase, "COR" receipts by rate, "CVE"
// receipts to ventilate. VAT codes: "22", "10", "4", "AG10" (10 %, agricultural compensation
// 8,8 %), "ND22" (22 %, 40 % not deductible), "E10" (exempt, among the active operations), "N8"
// (non-taxable purchase on the plafond), "M22" (margin scheme at 22 %).
class AziendaTotali
{
public:
    explicit AziendaTotali(bool postgres = false);

    AziendaProva az;

    // Registrations, amounts in euro as text; each returns its number.
    int Vendita(const QDate &data, const QString &causale, const QString &iva, const char *imponibile,
                const char *imposta, const QString &pref = QStringLiteral("01"));
    // A purchase; ventilazione is its price for resale VAT included, the base of the ventilation.
    int Acquisto(const QDate &data, const QString &causale, const QString &iva, const char *imponibile,
                 const char *imposta, const char *ventilazione = "0",
                 const QString &pref = QStringLiteral("01"));
    // A purchase whose non-deductible part (of the taxable amount and of the VAT) is given.
    int AcquistoNonDetraibile(const QDate &data, const QString &iva, const char *imponibile,
                              const char *imposta, const char *imponibileND, const char *impostaND);
    // The day's receipts: by rate ("COR") or to ventilate ("CVE", gross, without a rate).
    int Corrispettivi(const QDate &data, const QString &causale, const QString &iva, const char *imponibile,
                      const char *imposta = "0");

    // A progressive row of 2024 written directly, for the cases the registrations cannot show:
    // the amounts by column name.
    void Progressivo(int periodo, const QString &tipoReg, const QString &pref, const QString &iva,
                     const QMap<QString, const char *> &importi);
    // The receipts to ventilate of a period of 2024, written directly.
    void DaVentilare(int periodo, const char *incassi);

    // The real VAT update of the registrations of a date range ("dd/mm/yyyy").
    QString AggiornaIva(const QString &da, const QString &a);
    // The same as a simulation on the working twins, after copying the year into them.
    QString SimulaIva(const QString &da, const QString &a);

    // A request for activity "01" of 2024, euro to the cent, the year's initial VAT data as
    // stored.
    TotaliChiuIva::RichiestaTotali
    Richiesta(qint16 periodo, TotaliChiuIva::TipoChiusura tipo = TotaliChiuIva::TipoChiusura::Periodica);
    // The margin VAT of a date range, as the settlement run computes it before the totals.
    Valuta ImpostaMargine(const QDate &da, const QDate &a);

private:
    QString Aggiornamento(qint16 simula, const QString &da, const QString &a);
    void Codice(const QString &codice, int aliquota, const QString &tipoIva, const QString &descrizione,
                const QMap<QString, QString> &flag = {});
};
