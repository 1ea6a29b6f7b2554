#pragma once

#include "ContestoStampaLibro.h"
#include "DbConnessioni.h"
#include "EsitoStampa.h"
#include "ScRIIva.h"
#include "SelRegIva.h"
#include "Valuta.h"

#include <QHash>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// The demo company of a small year (120 registrations of 2024) in a temporary SQLite file,
// with the menu parameters the menu would give and the notices the prints showed.
class AziendaDemoRegistri
{
public:
    explicit AziendaDemoRegistri(int registrazioni = 120);

    DbConnessioni db;
    QString conn;
    QHash<QString, QString> parametri; // key in lower case
    QStringList avvisi;
    QTemporaryDir cartella;

    ContestoStampaLibro Contesto();
    // Selections of a preliminary print of the whole year for one book of the demo.
    SelRegIva Selezioni(const QString &tipoRegistro, const QString &prefisso, int orientamento = 0);
    // Runs one statement and fails the test when it fails.
    void Esegui(const QString &sql, const QList<Variant> &parametri = {});
    // Sum of one SQL expression.
    Valuta Somma(const QString &sql, const QList<Variant> &parametri = {});
    qint64 Conta(const QString &sql, const QList<Variant> &parametri = {});
    // A personal setting as the menu keeps it.
    void ImpostaParPers(const QString &sezione, const QString &chiave, const QString &valore);
};

// A register printed to fixed-length text (132 columns, 66 lines, 2 blank lines top and bottom).
struct StampaTestoRegistro {
    EsitoStampa esito = EsitoStampa::Fallita;
    QString testo; // pages as lines joined by "\n", form of the file (CR LF) normalised
    Valuta totDocumenti, totVentilare;
    QString tipoContabilita;
    QList<ScRIIva> riepiloghi;
};
StampaTestoRegistro StampaRegistroTesto(AziendaDemoRegistri &az, SelRegIva &sel, int colonne = 132,
                                        int righe = 66);
// Amount as printed ("1.234,56", "-12,00") to Valuta; nullopt for any other text.
std::optional<Valuta> ImportoStampato(const QString &testo);
