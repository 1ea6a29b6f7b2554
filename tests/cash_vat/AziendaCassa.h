#pragma once

#include "AziendaProva.h"
#include "IvaPerCassa.h"
#include "LettoreParametri.h"
#include "StatoRunCassa.h"
#include "Valuta.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// A company under the cash-basis scheme, built from the schema on SQLite or on PostgreSQL
// through ODBC, with builders that read like the bookkeeping they create. Activity "01" settles
// monthly (books V/01 and A/01), activity "02" quarterly (books V/02 and A/02), in 2023 to 2025.
class AziendaCassa
{
public:
    explicit AziendaCassa(bool postgres = false);

    AziendaProva az;
    // The menu's company parameters: the giro causal and accounts are set, no scheme end.
    QMap<QString, QString> parametri;

    static const QStringList Cliente;   // 3 20 01 0001, debited by a sale
    static const QStringList Cliente2;  // 3 20 01 0002
    static const QStringList Fornitore; // 2 30 01 0001, credited by a purchase
    static const QStringList Banca;     // 1 10 02 0001

    struct Riga {
        QString iva;
        Valuta imponibile, imposta;
        Valuta impostaND;
    };
    // A row from row 2 on of a registration; ivaPerCassa marks a collection or payment of the scheme.
    struct RigaDett {
        QStringList conto;
        QString dareAvere;
        Valuta importo;
        QString ivaPerCassa = "N";
        QString preDoc, numDoc;
        QDate dataDoc;
    };
    // An invoice or variation note of the scheme (or, with ivaPerCassa "N", an ordinary one).
    struct Documento {
        QDate data;
        QString causale = "FV";
        QString pref = "01";
        QString preDoc = "A";
        QString numDoc;
        QDate dataDoc; // the registration date when not given
        QStringList conto = Cliente;
        QList<Riga> righe;
        std::optional<Valuta> totale; // row 1; the lines' gross when not given
        QString preDocOrig, numDocOrig;
        QDate dataDocOrig;
        int annoIva = 0, periodoIva = 0;
        QString statoIva;
        QString ivaPerCassa = "S";
        QList<RigaDett> altreRighe;
    };
    // Writes the registration and returns its number (numbered per year from 1).
    int Registra(const Documento &d);
    // A collection (or payment) registration of one row on the document's account and one on
    // the bank; the side is the one that settles (credit for a customer, debit for a supplier).
    int Incasso(const QDate &data, const Documento &fattura, Valuta importo, const QString &causale = "INC",
                const QDate &dataIncasso = {}, const QString &statoIva = {});

    // A giro registration of the VAT that fell due, as a real run leaves it: VAT-updated, with a
    // row of the scheme; the latest one's date is the payments pass's reference for the order check.
    int Giroconto(const QDate &data);
    // Takes a registration out, with its rows and VAT lines.
    void Cancella(int anno, int numReg);
    // What the engine writes, as text to compare with another company's: the cash register and
    // the progressives, real and twin, row by row, and the state of every marked registration.
    QMap<QString, QStringList> Quadro();

    // A cash header as a run leaves it, in the real table or in the twin: a sale of the customer
    // in book V/01, with its VAT rows; the amounts are stored as given.
    void Testata(int identif, const QString &numDoc, const QDate &dataDoc, Valuta totale,
                 const QList<Riga> &righe, const QString &saldato = "N", bool gemella = false);

    LettoreParametri Lettore() const;
    StatoRunCassa Stato(QDate dataLav = QDate(2024, 12, 31)) const;

    Valuta Importo(const QString &sql);
    QString Testo(const QString &sql) { return az.Testo(sql); }
    void Esegui(const QString &sql) { az.Esegui(sql); }
    // A progressive column of IvaProg or its twin.
    Valuta Prog(const QString &tabella, const QString &colonna, int anno, int periodo,
                const QString &iva = "22", const QString &tipoReg = "V", const QString &pref = "01");

    static Valuta E(const char *euro) { return AziendaProva::E(euro); }

private:
    QMap<int, int> m_numeri;
};
