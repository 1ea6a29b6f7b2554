#pragma once

#include "AziAiuto.h"
#include "ContestoChiuIva.h"
#include "DbConnessioni.h"
#include "SuDueMotori.h"
#include "Valuta.h"
#include "Variant.h"

#include <QHash>
#include <QTemporaryDir>
#include <ostream>

struct OpzioniDemo;

// An amount written as in the tests' tables ("1234.56").
inline Valuta E(const char *importo)
{
    return *Valuta::daTesto(QString::fromLatin1(importo));
}

// The demo company in a temporary SQLite file: activity "01" settles monthly, "02" quarterly, in
// 2024, with cash-basis invoices, every registration still to be VAT-updated. With it the menu
// parameters the menu would give, the cash-basis engine, the lookup component over the company, a terminal
// that prints to a fixed-length file, and the working date 15/03/2024 with the euro as the company's
// currency.
class AziendaChiuIva
{
public:
    using Motore = MotoreProva;

    explicit AziendaChiuIva(int registrazioni = 120);
    // The demo company on PostgreSQL through ODBC (a database of its own on the server of
    // SF_ODBC_CONNECT, dropped at the end), or an existing company (its file, or "ODBC;" and the
    // connect text) as another terminal opens it.
    AziendaChiuIva(Motore motore, const QString &esistente = {}, int registrazioni = 120);
    ~AziendaChiuIva();

    QTemporaryDir cartella;
    DbConnessioni db;
    QString conn;
    QString nome; // what the connection was opened with: the file, or "ODBC;" and the connect text
    QHash<QString, QString> parametri; // key in lower case
    AziAiuto aiuto;
    QString terminale = QStringLiteral("T1"); // named as the holder of the run's locks

    ContestoChiuIva Contesto();
    void ImpostaParPers(const QString &sezione, const QString &chiave, const QString &valore);
    void Esegui(const QString &sql, const QList<Variant> &valori = {});
    // The first column of the first row; Empty when there is no row.
    Variant Valore(const QString &sql, const QList<Variant> &valori = {});
    // Every registration through the VAT update: nothing is pending.
    void TuttoAggiornato();

private:
    void Prepara(const OpzioniDemo &opz);
    QString m_admin;
    QString m_dbPg;
};
