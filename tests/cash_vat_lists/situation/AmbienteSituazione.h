#pragma once

#include "ContestoStaIvaCassa.h"
#include "MenuClient.h"
#include "MenuServerThread.h"
#include "ServiziStampanti.h"
#include "StaIvaCassa.h"
#include "scAziUtilPrg.h"

#include <QDate>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class DbConnessioni;

// The printer services of a terminal whose system printer is "Laser".
class ServiziSituazione : public ServiziStampanti
{
public:
    QString NomeStampanteCorrente() override { return QStringLiteral("Laser"); }
};

// What the program sets up before the situation window or its print runs, over a test company:
// a real menu in a thread of its own with the company's parameters, the version and the
// company name of the page header and this terminal's name; the program-wide values of the
// start-up (company database, working date, currency, ini files, print key); plain printer
// services; the lookup component over the company. The menu names this terminal "T1" unless told. The
// destructor puts every program-wide value back.
class AmbienteSituazione
{
public:
    AmbienteSituazione(DbConnessioni &db, const QString &conn, const QDate &dataLavoro,
                       const QMap<QString, QString> &parametri = {},
                       const QString &terminale = QStringLiteral("T1"));
    ~AmbienteSituazione();
    AmbienteSituazione(const AmbienteSituazione &) = delete;
    AmbienteSituazione &operator=(const AmbienteSituazione &) = delete;

    MenuServer &Menu() { return m_menu.server(); }
    // The program's context, as the frame builds it for the window.
    ContestoStaIvaCassa Contesto() const;
    QString Cartella() const { return m_dir.path(); }
    // The lookup component the windows open their lookups with.
    AziAiuto *Aiuto() const { return m_aiuto.ogAziAiuti; }

    // Prints to fixed-length text of the given page size; the pages' lines, page after page,
    // and the outcome.
    struct Testo {
        EsitoStampa esito = EsitoStampa::Fallita;
        QStringList righe;
        QString Tutto() const { return righe.join(u'\n') + u'\n'; }
    };
    Testo StampaTesto(StaIvaCassa &stampa, int righePagina = 66, int colonne = 180);
    // Points the options at fixed-length text in this environment's folder.
    void TestoFisso(OpzSta &opz, int righePagina = 66, int colonne = 180) const;
    QString FileTesto() const;
    // Reads the fixed-length file the last print wrote.
    QStringList LeggiTesto() const;

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_runtime;
    MenuServerThread m_menu;
    std::unique_ptr<MenuClient> m_client;
    ServiziSituazione m_servizi;
    scAziUtilPrg m_aiuto;
};

// Compares a print with tests/cash_vat_lists/situation/expected/<nome>; with
// SF_RIGENERA_ATTESI set it writes the file instead (see expected/README.md).
void ConfrontaAtteso(const QString &nome, const QString &ottenuto);
