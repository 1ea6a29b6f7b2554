#pragma once

#include "AziendaProva.h"
#include "Valuta.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

// A company built from the schema (AziendaProva: an SQLite file, or a schema of its own in the
// PostgreSQL database of SF_ODBC_CONNECT, dropped at the end) with the cash-basis VAT register written
// as the cash-basis engine leaves it: invoice headers, the payments and collections booked on
// them, and their split over the VAT rates and settlement periods. Rows go into the real tables
// or, for a simulation, into their working twins.
class ContabilitaCassa
{
public:
    enum Copia { Reale, Lavoro };

    explicit ContabilitaCassa(Backend backend);
    ContabilitaCassa(const ContabilitaCassa &) = delete;
    ContabilitaCassa &operator=(const ContabilitaCassa &) = delete;

private:
    AziendaProva m_azienda;

public:
    DbConnessioni &db;
    QString &conn;
    const QString &errore; // of the set-up; empty when the company is ready

    // Suppliers are accounts 40.01.<codice> of type "2", customers 20.01.<codice> of type "3".
    void Fornitore(const QString &codice, const QString &nome);
    void Cliente(const QString &codice, const QString &nome);

    struct Fattura {
        QString conto; // supplier or customer code
        QString pre, num;
        QDate data;
        int annoReg = 0, numReg = 0;
        int annoIva = 0, meseIva = 0;
        Valuta imponibile, imposta; // the invoice total is their sum
        QString saldata = QStringLiteral("N");
        Valuta notaVar; // total of the variation notes booked on it
        QString pref;   // its VAT book's prefix: "A" for a purchase, "V" for a sale when empty
    };
    // The invoice's cash-basis header and its VAT row; its key.
    int Registra(const Fattura &f, Copia copia = Reale);

    // The journal registration of a payment or collection (MovPnTes), written once.
    struct Registrazione {
        int anno = 0, numReg = 0;
        QDate data;
        QString causale;
        QDate dataIncasso; // left invalid: Null
    };
    // Part of a payment, a collection or an expiry falling due in one settlement period.
    struct Quota {
        int anno = 0, periodo = 0;
        Valuta imponibile, imposta;
    };
    // A payment or collection line of the registration (line rigReg) booked on the invoice,
    // and its split rows.
    void Incasso(int fattura, const Registrazione &reg, int rigReg, Valuta importo, const QString &dareAvere,
                 const QList<Quota> &quote, Copia copia = Reale);
    // The VAT of the invoice that fell due by the one-year term, posted on dataAggioFine.
    void Scaduta(int fattura, const Quota &quota, const QDate &dataAggioFine, Copia copia = Reale);
    // The invoice with all its rows copied into the working twins, as a simulation starts.
    void CopiaInLavoro(int fattura);

    // One number read from the company (0 for Null).
    Valuta Somma(const QString &sql);
    void Esegui(const QString &sql, const QList<Variant> &parametri = {});

private:
    QString Tab(const QString &tabella, Copia copia) const;

    int m_identif = 0;
    QSet<QString> m_registrazioni;
};
