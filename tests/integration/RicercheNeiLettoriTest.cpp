// Every row a reader looks up by a key it stores (a VAT code, a customer's or a counter-entry's account, a
// country, used goods and the detail line that holds them, a causal, a book, a year, an activity's initial
// data, a joint holder's account) deleted, or given another key, and the reader then run as a firm runs it:
// the real VAT update, the final print of a VAT register and of the margin-scheme register through their
// windows and the recovery of a final print, the journal's final print and reprint through its window and the
// recovery of a final print, the summary settlement, the cash-basis situation and the list of collections and
// payments. On the damaged company the reader names the document and the row it cannot find, prints nothing
// and writes nothing; on the sound company every reader goes to its end. Each case on SQLite and on
// PostgreSQL.
#include "AggioIva.h"
#include "AggiornamentoIvaDemo.h"
#include "AmbienteSituazione.h"
#include "Attendi.h"
#include "AziendaChiuIva.h"
#include "AziendaGiornale.h"
#include "AziendaRegIva.h"
#include "AziendaRiep.h"
#include "ChiRiep.h"
#include "ContestoLibro.h"
#include "ElencoIvaPerCassa.h"
#include "FinestreModaliAperta.h"
#include "FrmRegIvaMargine.h"
#include "FrmStaGioBol.h"
#include "FrmStaRegIva.h"
#include "GioBolla.h"
#include "Globali.h"
#include "GuardiaModali.h"
#include "OpzSta.h"
#include "OpzioniDemo.h"
#include "PilotaModali.h"
#include "RecuperoRegIva.h"
#include "RegistroMargine.h"
#include "Risponditore.h"
#include "StaIvaCassa.h"
#include "StatoRiep.h"
#include "SuDueMotori.h"
#include "frmReIvaAltDatMarg.h"
#include "frmStaRegIvaAltDat.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

namespace
{

enum class Lettore {
    Aggiornamento,    // the real VAT update of the demo's January 2024, which files the customer totals
    Registro,         // the final print of the sales book "V" of 2024, through the register window
    RecuperoRegistro, // the recovery of that final print, left at phase 2 by a print that failed
    Margine,          // the final print of the used-goods sales book "BU" of 2024, through its window
    Giornale,         // the journal's final print of 2023, through its window
    RistampaGiornale, // its reprint after a final print of the year, through its window
    RecuperoGiornale, // the recovery of a final print of 2023 left at phase 2 by a print that failed
    Riepilogo,        // the summary settlement of January 2024 of the four-activity firm
    RiepilogoAnnuale, // its annual summary settlement
    Situazione,       // the cash-basis situation of activity 02, current at 30/09/2024
    Elenco,           // the list of collections and payments of activity 02, third quarter of 2024
};

const char *Nome(Lettore l)
{
    switch (l) {
    case Lettore::Aggiornamento:
        return "aggiornamento IVA";
    case Lettore::Registro:
        return "stampa definitiva del registro IVA";
    case Lettore::RecuperoRegistro:
        return "recupero della stampa definitiva del registro IVA";
    case Lettore::Margine:
        return "stampa definitiva del registro del margine";
    case Lettore::Giornale:
        return "stampa definitiva del giornale";
    case Lettore::RistampaGiornale:
        return "ristampa del giornale";
    case Lettore::RecuperoGiornale:
        return "recupero della stampa definitiva del giornale";
    case Lettore::Riepilogo:
        return "chiusura riepilogativa di gennaio";
    case Lettore::RiepilogoAnnuale:
        return "chiusura riepilogativa annuale";
    case Lettore::Situazione:
        return "situazione delle fatture con IVA per cassa";
    case Lettore::Elenco:
        return "elenco degli incassi e dei pagamenti";
    }
    return "";
}

// A looked-up row, and how the reader names it.
struct Ricerca {
    const char *nome;
    Lettore lettore;
    const char *tabella;
    const char *dove;         // the row, or rows
    const char *altraChiave;  // SET of the re-keyed row: the same row under a key no document stores
    const char *detto;        // what the reader says of it (alternatives parted by "|")
    const char *preparazione; // SQL run on the company first, or nullptr
};

const std::vector<Ricerca> &Ricerche()
{
    static const std::vector<Ricerca> ricerche = {
        // The register test company's sales book: 21 documents, one of them (20) the intra-EU sale exempt
        // under N41 to the Austrian customer 11-02-0003.
        {"CodiceIva", Lettore::Registro, "TabIva", "Iva = '22'", "Iva = 'Z22'",
         "Reg.Nr. 1 Anno 2024, protocollo V/1: il codice IVA \"22\" non è nella tabella dei codici IVA",
         nullptr},
        {"CodiceEsente", Lettore::Registro, "TabIva", "Iva = 'N41'", "Iva = 'N42'",
         "protocollo V/20: il codice IVA \"N41\" non è nella tabella dei codici IVA", nullptr},
        {"Cliente", Lettore::Registro, "PianoConti", "Gruppo = '11' AND Mastro = '01' AND Conto = '0004'",
         "Conto = '9004'", "protocollo V/2: il conto 11-01-0004 di tipo '3' non è nel piano dei conti",
         nullptr},
        {"Stato", Lettore::Registro, "Stati", "Stato = 'AT'", "Stato = 'OS'",
         "protocollo V/20: lo stato \"AT\" del conto 11-02-0003 non è nella tabella degli stati", nullptr},
        // Off ordinary accounting the register prints each line's counter-entry.
        {"Contropartita", Lettore::Registro, "PianoConti",
         "Gruppo = '60' AND Mastro = '01' AND Conto = '0001'", "Conto = '9001'",
         "protocollo V/1: il conto 60-01-0001 di tipo '1' della riga 2, contropartita della riga IVA 1, non "
         "è nel"
         " piano dei conti",
         "UPDATE TabEseCoge SET TipoContabilita = 'S' WHERE Anno = 2024"},
        {"RigaDellaContropartita", Lettore::Registro, "MovPnDett",
         "Anno = 2024 AND NumReg = 1 AND RigReg = 2", "RigReg = 20",
         "protocollo V/1: manca la riga 2, contropartita della riga IVA 1",
         "UPDATE TabEseCoge SET TipoContabilita = 'S' WHERE Anno = 2024"},
        {"Libro", Lettore::Registro, "LibriIva", "Anno = 2024 AND TipoReg = 'V' AND Pref = 'V'",
         "Pref = 'VX'",
         "il registro IVA di tipo \"V\" e prefisso \"V\" del 2024 non è nella tabella dei registri IVA|"
         "Si prega di inserire un prefisso valido",
         nullptr},
        {"Causale", Lettore::Registro, "Causali", "Causale = 'FV'", "Causale = 'FX'",
         "la causale \"FV\" non è nella tabella delle causali", nullptr},
        {"CodiceIvaRecupero", Lettore::RecuperoRegistro, "TabIva", "Iva = '22'", "Iva = 'Z22'",
         "protocollo V/1: il codice IVA \"22\" non è nella tabella dei codici IVA", nullptr},
        {"LibroRecupero", Lettore::RecuperoRegistro, "LibriIva",
         "Anno = 2024 AND TipoReg = 'V' AND Pref = 'V'", "Pref = 'VX'",
         "il registro IVA di tipo \"V\" e prefisso \"V\" del 2024 non è nella tabella", nullptr},
        // The demo's used-goods sales: BU/1 is Reg.Nr. 24, its goods on its line 2.
        {"CodiceMargine", Lettore::Margine, "TabIva", "Iva = 'M22'", "Iva = 'MX22'",
         "protocollo BU/1: il codice IVA \"M22\" non è nella tabella dei codici IVA", nullptr},
        {"BeniUsati", Lettore::Margine, "BeniUsati", "1 = 1", "BeneUsato = 'X' || BeneUsato",
         "non è nella tabella dei beni usati", nullptr},
        {"RigaDelBene", Lettore::Margine, "MovPnDett", "Anno = 2024 AND NumReg = 24 AND RigReg = 2",
         "RigReg = 20",
         "Reg.Nr. 24 Anno 2024, protocollo BU/1: manca la riga 2 con il bene usato della riga IVA 1",
         nullptr},
        {"LibroMargine", Lettore::Margine, "LibriIva", "Anno = 2024 AND TipoReg = 'V' AND Pref = 'BU'",
         "Pref = 'BX'",
         "il registro IVA di tipo \"V\" e prefisso \"BU\" del 2024 non è nella tabella|"
         "Si prega di inserire un prefisso valido",
         nullptr},
        {"ClienteMargine", Lettore::Margine, "PianoConti",
         "Gruppo = '11' AND Mastro = '01' AND Conto = '0026'", "Conto = '9026'",
         "il conto 11-01-0026 di tipo '3' non è nel piano dei conti", nullptr},
        // The journal of the demo of 2023.
        {"ContoGiornale", Lettore::Giornale, "PianoConti",
         "Gruppo = '60' AND Mastro = '01' AND Conto = '0001'", "Conto = '9001'",
         "il conto 60-01-0001 di tipo '1' della riga", nullptr},
        {"ClienteGiornale", Lettore::Giornale, "PianoConti",
         "Gruppo = '11' AND Mastro = '01' AND Conto = '0002'", "Conto = '9002'",
         "il conto 11-01-0002 di tipo '3' della riga", nullptr},
        {"CausaleGiornale", Lettore::Giornale, "Causali", "Causale = 'FV'", "Causale = 'FX'",
         "la causale \"FV\" non è nella tabella delle causali", nullptr},
        {"Esercizio", Lettore::Giornale, "TabEseCoge", "Anno = 2023", "Anno = 2099",
         "Stampa definitiva non eseguita: l'anno contabile 2023 non è negli esercizi"
         " (TabEseCoge), i contatori del giornale non potrebbero essere aggiornati.",
         nullptr},
        {"CausaleRistampa", Lettore::RistampaGiornale, "Causali", "Causale = 'FV'", "Causale = 'FX'",
         "Ristampa non eseguita: questi documenti rimandano a dati che mancano", nullptr},
        {"EsercizioRistampa", Lettore::RistampaGiornale, "TabEseCoge", "Anno = 2023", "Anno = 2099",
         "Ristampa non eseguita: l'anno contabile 2023 non è negli esercizi (TabEseCoge), le righe"
         " della ristampa non potrebbero essere controllate con i contatori del giornale.",
         nullptr},
        {"ContoRecupero", Lettore::RecuperoGiornale, "PianoConti",
         "Gruppo = '60' AND Mastro = '01' AND Conto = '0001'", "Conto = '9001'",
         "La stampa definitiva interrotta non è stata ripresa: questi documenti rimandano a dati che mancano",
         nullptr},
        {"EsercizioRecupero", Lettore::RecuperoGiornale, "TabEseCoge", "Anno = 2023", "Anno = 2099",
         "La stampa definitiva interrotta non è stata ripresa: l'anno contabile 2023 non è negli esercizi",
         nullptr},
        // The four-activity firm: 02 settles monthly, 04 by quarters.
        {"DatiIniziali02", Lettore::Riepilogo, "IvaRiep", "Anno = 2024 AND DitAttivita = '02'",
         "DitAttivita = '09'", "mancano i dati iniziali IVA dell'anno 2024 per l'attività \"02\"", nullptr},
        {"DatiIniziali04", Lettore::RiepilogoAnnuale, "IvaRiep", "Anno = 2024 AND DitAttivita = '04'",
         "DitAttivita = '09'", "mancano i dati iniziali IVA dell'anno 2024 per l'attività \"04\"", nullptr},
        // The demo's cash-basis invoices of activity 02, book V2 and A2.
        // 11-01-0007 has one invoice still open at 30/09 (its settled ones the situation does not list).
        {"ClienteSituazione", Lettore::Situazione, "PianoConti",
         "Gruppo = '11' AND Mastro = '01' AND Conto = '0007'", "Conto = '9007'",
         "conto 11-01-0007: il conto 11-01-0007 non è nel piano dei conti", nullptr},
        {"FornitoreSituazione", Lettore::Situazione, "PianoConti",
         "Gruppo = '30' AND Mastro = '01' AND Conto = '0020'", "Conto = '9020'",
         "conto 30-01-0020: il conto 30-01-0020 non è nel piano dei conti", nullptr},
        {"LibroSituazione", Lettore::Situazione, "LibriIva", "Anno = 2024 AND TipoReg = 'V' AND Pref = 'V2'",
         "Pref = 'VX'", "il registro IVA di tipo \"V\" e prefisso \"V2\" del 2024 non è nella tabella",
         nullptr},
        {"ClienteElenco", Lettore::Elenco, "PianoConti", "Gruppo = '11' AND Mastro = '01' AND Conto = '0007'",
         "Conto = '9007'", "conto 11-01-0007: il conto 11-01-0007 non è nel piano dei conti", nullptr},
        {"LibroElenco", Lettore::Elenco, "LibriIva", "Anno = 2024 AND TipoReg = 'V' AND Pref = 'V2'",
         "Pref = 'VX'", "il registro IVA di tipo \"V\" e prefisso \"V2\" del 2024 non è nella tabella",
         nullptr},
        // The demo's January: the sales Reg.Nr. 7 and 8 on 11-01-0002, the purchases Reg.Nr. 9 and 16 on
        // 30-01-0012, the sale Reg.Nr. 33 on 11-01-0015, each on its lines; the sale Reg.Nr. 15 on
        // 11-01-0022.
        {"ClienteAggiornamento", Lettore::Aggiornamento, "PianoConti",
         "Gruppo = '11' AND Mastro = '01' AND Conto = '0002'", "Conto = '9002'",
         "Reg.Nr. 7 Anno 2024: il conto 11-01-0002 di tipo '3' non è nel piano dei conti", nullptr},
        {"FornitoreAggiornamento", Lettore::Aggiornamento, "PianoConti",
         "Gruppo = '30' AND Mastro = '01' AND Conto = '0012'", "Conto = '9012'",
         "Reg.Nr. 16 Anno 2024: il conto 30-01-0012 di tipo '2' non è nel piano dei conti", nullptr},
        // Lines that name no account: the totals go to the registration's first row's.
        {"PrimaRigaAggiornamento", Lettore::Aggiornamento, "PianoConti",
         "Gruppo = '11' AND Mastro = '01' AND Conto = '0015'", "Conto = '9015'",
         "Reg.Nr. 33 Anno 2024: il conto 11-01-0015 di tipo '3' della riga 1 non è nel piano dei conti",
         "UPDATE MovPnIva SET TipoPartita = NULL, GruppoPartita = NULL, MastroPartita = NULL,"
         " ContoPartita = NULL WHERE Anno = 2024 AND NumReg = 33"},
        // 11-01-0022 held jointly with an account of its own.
        {"CointestatarioAggiornamento", Lettore::Aggiornamento, "PianoConti",
         "Gruppo = '11' AND Mastro = '01' AND Conto = '0998'", "Conto = '9998'",
         "Reg.Nr. 15 Anno 2024: il conto 11-01-0998 della cointestazione \"K1\" non è nel piano dei conti",
         "UPDATE PianoConti SET Cointest = 'K1' WHERE Gruppo = '11' AND Mastro = '01' AND Conto = '0022';"
         "INSERT INTO PianoConti (Tipo, Gruppo, Mastro, Conto, Descrizione)"
         " VALUES ('3', '11', '01', '0998', 'Cointestatario');"
         "INSERT INTO PdcCointTest (Cointest, Descrizione) VALUES ('K1', 'Cointestazione');"
         "INSERT INTO PdcCointDett (Cointest, Gruppo, Mastro, Conto) VALUES ('K1', '11', '01', '0022');"
         "INSERT INTO PdcCointDett (Cointest, Gruppo, Mastro, Conto) VALUES ('K1', '11', '01', '0998')"},
    };
    return ricerche;
}

// The tables a reader may write: the entries' states, the books' and the year's counters, the progressives,
// the customer and supplier totals, the stored summary rows and their kept figures, the working twins and
// the phase rows of the final prints under way.
const QStringList TabelleScritte =
    QStringLiteral(
        "MovPnTes MovPnDett LibriIva TabEseCoge IvaRiep IvaProg IvaProgPeriod Plafond PdcProgIva"
        " IvaDichPeriod IvaDichPeriodRiep IvaDichPeriodRiepStampa IvaProgApp MovPnCassaTes MovPnCassaTesApp"
        " MovPnCassaIncassiApp"
        " AppoggioTemp")
        .split(u' ');

// The company of a reader, whatever fixture holds it.
struct Ditta {
    std::shared_ptr<void> proprietario;
    DbConnessioni *db = nullptr;
    QString conn;
    const QHash<QString, QString> *parametri = nullptr;
    QString cartella;
    std::function<QString(const QString &)> valore; // the first column of the first row
};

// What a reader left: what it said, whether it went to its end, what it printed.
struct Esito {
    QStringList parole;
    bool completo = false;
    QString stampa;
};

class Corsa
{
public:
    Corsa(MotoreProva motore, Lettore lettore) : m_lettore(lettore), m_risposte(m_parole)
    {
        const bool pg = motore == MotoreProva::PostgreSQL;
        switch (lettore) {
        case Lettore::Aggiornamento: {
            auto az = std::make_shared<AziendaChiuIva>(motore, QString(), 400);
            Adotta(az, az->db, az->conn, az->parametri, az->cartella.path());
            break;
        }
        case Lettore::Registro:
        case Lettore::RecuperoRegistro: {
            auto az = std::make_shared<AziendaRegIva>(motore);
            Adotta(az, az->db, az->conn, az->parametri, az->cartella.path());
            break;
        }
        case Lettore::Margine: {
            auto az = std::make_shared<DemoMargine>(motore);
            Adotta(az, az->db, az->conn, az->parametri, az->cartella.path());
            break;
        }
        case Lettore::Giornale:
        case Lettore::RistampaGiornale:
        case Lettore::RecuperoGiornale: {
            auto az = std::make_shared<AziendaGiornale>(pg ? AziendaGiornale::Motore::PostgreSQL
                                                           : AziendaGiornale::Motore::SQLite);
            Adotta(az, az->db, az->conn, az->parametri, az->cartella.path());
            break;
        }
        case Lettore::Riepilogo:
        case Lettore::RiepilogoAnnuale: {
            auto az = std::make_shared<AziendaRiep>(pg);
            az->QuattroAttivita(2024);
            Adotta(az, az->dbc, az->conn, az->parametri, m_cartella.path());
            break;
        }
        case Lettore::Situazione:
        case Lettore::Elenco: {
            auto az = std::make_shared<AziendaChiuIva>(motore, QString(), 400);
            Adotta(az, az->db, az->conn, az->parametri, az->cartella.path());
            OpzioniDemo opz;
            opz.registrazioni = 400;
            const QString errore =
                AggiornamentoIvaDemo::AggiornaConnessione(az->db, az->conn, opz, QDate(2024, 9, 30));
            EXPECT_EQ(errore, QString());
            break;
        }
        }
        gsFileIni = QDir(m_ditta.cartella).filePath(QStringLiteral("terminale.ini"));
        QFile ini(gsFileIni);
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(QStringLiteral("[RegIvaMargine]\r\nStaVid=3\r\nFisFileName=%1\r\nFisColonne=132\r\n"
                                 "FisRighe=66\r\nFisMrAlt=2\r\nFisMrBas=2\r\n")
                      .arg(File("stampa.txt"))
                      .toLocal8Bit());
        ini.close();
    }
    ~Corsa() { gsFileIni.clear(); }

    void Esegui(const QString &sql)
    {
        for (const QString &istruzione : sql.split(u';', Qt::SkipEmptyParts)) {
            const auto esito = m_ditta.db->Esegui(m_ditta.conn, istruzione);
            EXPECT_TRUE(esito.ok()) << istruzione.toStdString() << ": " << esito.errore.toStdString();
        }
    }
    QString Valore(const QString &sql)
    {
        QSqlQuery q(m_ditta.db->DatabaseDao(m_ditta.conn));
        if (!q.exec(sql) || !q.next())
            return QString();
        return q.value(0).toString();
    }

    // What the readers that resume or reprint a book need before it: a final print left at phase 2 by a
    // print that failed, or a final print of the year.
    void Prepara()
    {
        switch (m_lettore) {
        case Lettore::RecuperoRegistro: {
            SelRegIva sel = Selezioni();
            EXPECT_EQ(RegIva::StampaLibro(
                          ContestoLibri(), sel, [] { return EsitoStampa::Fallita; }, QStringLiteral("V")),
                      1);
            break;
        }
        case Lettore::RistampaGiornale: {
            QString stampa;
            EXPECT_TRUE(Giornale(1, stampa)) << m_parole.join(u'|').toStdString();
            break;
        }
        case Lettore::RecuperoGiornale: {
            SelGioBolla sel = SelezioniGiornale();
            EXPECT_EQ(GioBolla::StampaGiornale(ContestoLibri(), sel, [] { return EsitoStampa::Fallita; }), 1);
            break;
        }
        case Lettore::Margine: {
            // The sales book's final print asks for the period's purchases on a final register first.
            QString stampa;
            EXPECT_TRUE(Margine(1, stampa)) << m_parole.join(u'|').toStdString();
            break;
        }
        default:
            break;
        }
        m_parole.clear();
    }

    Esito Leggi()
    {
        Esito e;
        const qsizetype prima = m_parole.size();
        switch (m_lettore) {
        case Lettore::Aggiornamento:
            e.completo = Aggiornamento(e.stampa);
            break;
        case Lettore::Registro:
            e.completo = Registro(e.stampa);
            break;
        case Lettore::RecuperoRegistro:
            e.completo = RecuperoRegistro(e.stampa);
            break;
        case Lettore::Margine:
            e.completo = Margine(0, e.stampa);
            break;
        case Lettore::Giornale:
            e.completo = Giornale(1, e.stampa);
            break;
        case Lettore::RistampaGiornale:
            e.completo = Giornale(2, e.stampa);
            break;
        case Lettore::RecuperoGiornale:
            e.completo = RecuperoGiornale(e.stampa);
            break;
        case Lettore::Riepilogo:
        case Lettore::RiepilogoAnnuale:
            e.completo = Riepilogo(m_lettore == Lettore::RiepilogoAnnuale);
            e.stampa = Valore(QStringLiteral("SELECT COUNT(*) FROM IvaDichPeriodRiep"));
            if (e.stampa == u"0")
                e.stampa.clear();
            break;
        case Lettore::Situazione:
            e.completo = Situazione(e.stampa);
            break;
        case Lettore::Elenco:
            e.completo = Elenco(e.stampa);
            break;
        }
        e.parole = m_parole.mid(prima);
        return e;
    }

    // Every table a reader writes, its rows in the order of all their columns.
    QMap<QString, QString> Fotografa()
    {
        QMap<QString, QString> foto;
        const QSqlDatabase db = m_ditta.db->DatabaseDao(m_ditta.conn);
        for (const QString &tabella : TabelleScritte) {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(tabella))) {
                ADD_FAILURE() << tabella.toStdString() << ": " << q.lastError().text().toStdString();
                continue;
            }
            const QSqlRecord r = q.record();
            q.finish();
            QStringList ordine;
            for (int i = 0; i < r.count(); ++i)
                ordine << QString::number(i + 1);
            const QString filtro = tabella == u"AppoggioTemp"
                                       ? QStringLiteral(" WHERE IdCampo = 'Fase' AND ValoreNumero <> 0")
                                       : QString();
            q.setForwardOnly(true);
            if (!q.exec(QStringLiteral("SELECT * FROM %1%2 ORDER BY %3")
                            .arg(tabella, filtro, ordine.join(QStringLiteral(", "))))) {
                ADD_FAILURE() << tabella.toStdString() << ": " << q.lastError().text().toStdString();
                continue;
            }
            QStringList righe;
            while (q.next()) {
                QStringList valori;
                for (int i = 0; i < r.count(); ++i)
                    valori << (q.value(i).isNull() ? QStringLiteral("<Null>") : q.value(i).toString());
                righe << valori.join(u'|');
            }
            foto.insert(tabella, righe.join(u'\n'));
        }
        return foto;
    }

    // The looked-up table as it stands, kept to be put back.
    void Conserva(const QString &tabella)
    {
        Esegui(QStringLiteral("DROP TABLE IF EXISTS SfCopia%1").arg(tabella));
        Esegui(QStringLiteral("CREATE TABLE SfCopia%1 AS SELECT * FROM %1").arg(tabella));
    }
    void Ripristina(const QString &tabella)
    {
        Esegui(QStringLiteral("DELETE FROM %1").arg(tabella));
        Esegui(QStringLiteral("INSERT INTO %1 SELECT * FROM SfCopia%1").arg(tabella));
    }

private:
    template <class Fixture>
    void Adotta(const std::shared_ptr<Fixture> &az, DbConnessioni &db, const QString &conn,
                const QHash<QString, QString> &parametri, const QString &cartella)
    {
        m_ditta.proprietario = az;
        m_ditta.db = &db;
        m_ditta.conn = conn;
        m_ditta.parametri = &parametri;
        m_ditta.cartella = cartella;
    }

    QString File(const char *nome) const
    {
        return QDir(m_ditta.cartella).filePath(QString::fromLatin1(nome));
    }

    // The text printed to the file, which goes, so that a print that stops leaves none.
    QString Stampato()
    {
        QFile f(File("stampa.txt"));
        const QString testo = f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
        f.close();
        QFile::remove(File("stampa.txt"));
        return testo;
    }

    ContestoLibro ContestoLibri()
    {
        ContestoLibro c;
        c.libro.db = m_ditta.db;
        c.libro.conn = m_ditta.conn;
        const QHash<QString, QString> *parametri = m_ditta.parametri;
        c.libro.leggiParam = [parametri](const QString &nome, const QString &predefinito) {
            return parametri->value(nome.toLower(), predefinito);
        };
        c.libro.avviso = [this](const QString &testo, const QString &titolo) {
            m_parole << titolo + QStringLiteral(": ") + testo;
        };
        c.errore = [this](const QString &testo) { m_parole << testo; };
        c.messaggio = [this](const QString &testo, const QString &titolo) {
            m_parole << titolo + QStringLiteral(": ") + testo;
        };
        return c;
    }

    // A main window just opened warns of transfers in progress, once its load is over: read and answered,
    // it is no word of the run.
    void Avviso(qsizetype prima)
    {
        static const QString avviso =
            QStringLiteral("ATTENZIONE: CONTROLLARE CHE NON CI SIANO TRASFERIMENTI / REGISTRAZIONI IN CORSO");
        EXPECT_TRUE(Attendi([&] { return m_parole.indexOf(avviso, prima) >= 0; }));
        m_parole.removeAt(m_parole.indexOf(avviso, prima));
    }

    static QRadioButton *Opzione(QWidget *f, const QString &gruppo, int indice)
    {
        auto *o = f->findChild<QRadioButton *>(QStringLiteral("%1(%2)").arg(gruppo).arg(indice));
        EXPECT_NE(o, nullptr) << gruppo.toStdString() << indice;
        return o;
    }

    static void Premi(QWidget *f, const QString &nome)
    {
        auto *p = f->findChild<QAbstractButton *>(nome);
        ASSERT_NE(p, nullptr) << nome.toStdString();
        p->click();
    }

    // A book window of terminal T1, loaded with its print options under chiave, printing to fixed-length
    // text of 132 columns by 66 lines.
    template <class Finestra> QPointer<Finestra> ApriLibro(const QString &chiave)
    {
        const qsizetype prima = m_parole.size();
        QPointer<Finestra> f = new Finestra(ContestoLibri());
        f->osNomeTerminale = QStringLiteral("T1");
        f->osSuffissoChiave = QStringLiteral("~1");
        f->setOsKeySec(chiave);
        f->Form_Load();
        EXPECT_EQ(f->oiLoadOk(), 1);
        f->ogOpzSta->oiStaVid = OpzSta::TestoFisso;
        f->ogOpzSta->osFisFileName = File("stampa.txt");
        f->ogOpzSta->oiFisColonne = 132;
        f->ogOpzSta->oiFisRighe = 66;
        f->show();
        Avviso(prima);
        return f;
    }

    static void Intervallo(FinestraBase *f, int anno)
    {
        f->Txt(10)->setText(QStringLiteral("01/01/%1").arg(anno));
        f->Txt(20)->setText(QStringLiteral("31/12/%1").arg(anno));
        f->Txt(30)->setText(QString::number(anno));
        f->Txt(50)->setText(QStringLiteral("2"));
        f->Txt(60)->setText(QStringLiteral("2"));
    }

    // The real VAT update of January 2024; what it wrote is the customer and supplier totals.
    bool Aggiornamento(QString &stampa)
    {
        auto *az = static_cast<AziendaChiuIva *>(m_ditta.proprietario.get());
        AggioIva::RichiestaAggiornaIva rq;
        rq.dataDa = QStringLiteral("01/01/2024");
        rq.dataA = QStringLiteral("31/01/2024");
        rq.simula = 0;
        rq.titolo = QStringLiteral("Aggiornamento IVA");
        StatoRunIva stato;
        stato.connessioni = &az->db;
        stato.conn = az->conn;
        stato.impostazioni = StatoRunIva::Impostazioni{
            2, QString(),
            DestinazioneIva::Regime::DaParametri(az->parametri.value(QStringLiteral("coge.ivacassaattiva")),
                                                 az->parametri.value(QStringLiteral("coge.ivapercassaa")))};
        const QString esito = AggioIva::AggiornaIva(rq, stato);
        if (!esito.isEmpty()) {
            m_parole << esito;
            return false;
        }
        stampa = Valore(QStringLiteral("SELECT COUNT(*) FROM PdcProgIva"));
        return stampa != u"0";
    }

    // The final print of the sales book "V" of 2024: each book's window answered with "&Stampa".
    bool Registro(QString &stampa)
    {
        QPointer<FrmStaRegIva> f = ApriLibro<FrmStaRegIva>(QStringLiteral("RegIva"));
        Opzione(f, QStringLiteral("OptTipoRegistro"), 0)->click();
        Intervallo(f, 2024);
        Opzione(f, QStringLiteral("OptTipoStampa"), 1)->click();
        f->Txt(40)->setText(QStringLiteral("V"));
        Premi(f, QStringLiteral("ComStampa"));
        while (f && f->AltDat()) {
            QPointer<frmStaRegIvaAltDat> altri = f->AltDat();
            Premi(altri, QStringLiteral("ComStampa"));
            EXPECT_TRUE(Attendi([&] { return !f || f->AltDat() != altri; }));
        }
        EXPECT_TRUE(Attendi(&Risponditore::NessunaFinestra));
        delete f;
        stampa = Stampato();
        return !stampa.isEmpty() &&
               Valore(QStringLiteral("SELECT COUNT(*) FROM MovPnTes WHERE StatoIva = 'S'")) != u"0";
    }

    // A final print of the sales book "V" of 2024 by T1, its scratch rows written as the window writes them.
    SelRegIva Selezioni()
    {
        auto *az = static_cast<AziendaRegIva *>(m_ditta.proprietario.get());
        return az->Selezioni(QStringLiteral("T1"), QStringLiteral("V"), QStringLiteral("V"), 1);
    }

    // The recovery of the interrupted final print, from page 1, as its window proposes it.
    bool RecuperoRegistro(QString &stampa)
    {
        auto *az = static_cast<AziendaRegIva *>(m_ditta.proprietario.get());
        const ContestoLibro ctx = ContestoLibri();
        SelRegIva rec;
        rec.gsTerminaleReg = QStringLiteral("T1");
        rec.gsIdPrgReg = SelRegIva::ComponiIdPrg(QStringLiteral("RegIva"), QStringLiteral("~1"));
        EXPECT_EQ(RecuperoRegIva::Prepara(ctx, rec, QStringLiteral("T1"), nullptr), 0);
        rec.glPaginaReg = 1;
        rec.giNumPagReg = -1;
        az->stampati.clear();
        const int esito = RecuperoRegIva::Recupera(ctx, rec, az->Lancio(rec), rec.gsPrefCorr);
        stampa = az->stampati.join(u'\n');
        return esito == 0;
    }

    // The used-goods book "BU" of 2024 through the margin register's window: sales (0) or purchases (1).
    bool Margine(int tipoRegistro, QString &stampa)
    {
        const QString stampati = QStringLiteral("SELECT COUNT(*) FROM MovPnTes WHERE StatoIva = 'S'");
        const QString primaDellaStampa = Valore(stampati);
        QPointer<FrmRegIvaMargine> f = ApriLibro<FrmRegIvaMargine>(QStringLiteral("RegIvaMargine"));
        Intervallo(f, 2024);
        Opzione(f, QStringLiteral("OptTipoRegistro"), tipoRegistro)->click();
        Opzione(f, QStringLiteral("OptTipoStampa"), 1)->click();
        f->Txt(40)->setText(QStringLiteral("BU"));
        f->txt_LostFocus(40);
        Premi(f, QStringLiteral("ComStampa"));
        while (f && f->AltDat()) {
            QPointer<frmReIvaAltDatMarg> altri = f->AltDat();
            Premi(altri, QStringLiteral("ComStampa"));
            EXPECT_TRUE(Attendi([&] { return !f || f->AltDat() != altri; }));
        }
        EXPECT_TRUE(Attendi(&Risponditore::NessunaFinestra));
        delete f;
        stampa = Stampato();
        return !stampa.isEmpty() && Valore(stampati) != primaDellaStampa;
    }

    // The journal of 2023 through its window: the final print (tipo 1) with the balance check, or the
    // reprint (tipo 2) of the journal printed so far from its first line and page. True when the request
    // went to its end (the window back on a preliminary print) and printed.
    bool Giornale(int tipo, QString &stampa)
    {
        QPointer<FrmStaGioBol> f = ApriLibro<FrmStaGioBol>(QStringLiteral("GIOBOL"));
        Opzione(f, QStringLiteral("OptTipoStampa"), tipo)->click();
        f->Txt(20)->setText(QStringLiteral("01/01/2023"));
        if (tipo == 2) {
            for (int campo : {60, 70, 80, 90})
                f->Txt(campo)->setText(QStringLiteral("0"));
            f->Txt(100)->setText(QStringLiteral("1"));
        }
        f->Txt(30)->setText(QStringLiteral("31/12/2023"));
        f->Txt(40)->setText(QStringLiteral("2"));
        f->Txt(50)->setText(QStringLiteral("2"));
        Opzione(f, QStringLiteral("OptOrdinamento"), 0)->click();
        for (int i = 0; i < 4; ++i)
            f->findChild<QCheckBox *>(QStringLiteral("CheDati(%1)").arg(i))->setChecked(true);
        f->findChild<QCheckBox *>(QStringLiteral("CheControlloQuadratura"))->setChecked(tipo == 1);
        Premi(f, QStringLiteral("ComStampa"));
        EXPECT_TRUE(Attendi(&Risponditore::NessunaFinestra));
        const bool finita = f && Opzione(f, QStringLiteral("OptTipoStampa"), 0)->isChecked();
        delete f;
        stampa = Stampato();
        return finita && !stampa.isEmpty();
    }

    SelGioBolla SelezioniGiornale()
    {
        auto *az = static_cast<AziendaGiornale *>(m_ditta.proprietario.get());
        SelGioBolla s = az->Selezioni(1);
        s.gsTerminaleGio = s.gsTermAppGio = QStringLiteral("T1");
        s.gsIdPrgGio = QStringLiteral("~1GIOBOL");
        return s;
    }

    // The recovery of the journal's final print from its phase, by the terminal that left it.
    bool RecuperoGiornale(QString &stampa)
    {
        auto *az = static_cast<AziendaGiornale *>(m_ditta.proprietario.get());
        SelGioBolla sel = SelezioniGiornale();
        const QString fase = Valore(QStringLiteral("SELECT ValoreNumero FROM AppoggioTemp WHERE IdCampo = "
                                                   "'Fase' AND Utente = 'T1' AND IdProgramma = '~1GIOBOL'"));
        EXPECT_EQ(fase.toDouble(), 2.0);
        az->stampati.clear();
        const int esito = GioBolla::Prosegui(ContestoLibri(), sel, qint16(fase.toDouble()), az->Lancio(sel));
        stampa = az->stampati.join(u'\n');
        return esito == 0;
    }

    // The summary settlement with activity 01 as the reference.
    bool Riepilogo(bool annuale)
    {
        auto *az = static_cast<AziendaRiep *>(m_ditta.proprietario.get());
        ContestoRiep c = az->Contesto();
        c.messaggio = [this](const QString &testo) { m_parole << testo; };
        c.domanda = [this](const QString &testo, const QStringList &) {
            m_parole << testo;
            return 0;
        };
        c.errore = [this](const QString &testo) { m_parole << testo; };
        StatoRiep stato;
        return ChiRiep::ElaboraDati(c, annuale ? AziendaRiep::Annuale(2024) : AziendaRiep::Mese(2024, 1),
                                    stato);
    }

    // The situation of activity 02 at 30/09/2024, current, every invoice, printed to fixed-length text.
    bool Situazione(QString &stampa)
    {
        QMap<QString, QString> parametri;
        for (auto it = m_ditta.parametri->cbegin(); it != m_ditta.parametri->cend(); ++it)
            parametri.insert(it.key(), it.value());
        AmbienteSituazione ambiente(*m_ditta.db, m_ditta.conn, QDate(2024, 9, 30), parametri);
        StaIvaCassa s(ambiente.Contesto());
        s.oiAnno = 2024;
        s.osAttivita = QStringLiteral("02");
        s.osDataCorr = QStringLiteral("30/09/2024");
        s.obAnniPrec = true;
        const AmbienteSituazione::Testo t = ambiente.StampaTesto(s);
        EXPECT_TRUE(Attendi(&Risponditore::NessunaFinestra));
        stampa = t.esito == EsitoStampa::Completata ? t.Tutto() : QString();
        return t.esito == EsitoStampa::Completata;
    }

    // The list of the third quarter of activity 02, as the settlement window builds it.
    bool Elenco(QString &stampa)
    {
        ElencoIvaPerCassa elenco;
        elenco.ogSql.oiAnno = 2024;
        elenco.ogSql.oiPeriodo = 3;
        elenco.ogSql.osTipoLiq = QStringLiteral("T");
        elenco.ogSql.osAttivita = QStringLiteral("02");
        elenco.ogSql.obMostraFatNoInc = true;
        QString errore;
        const ElencoIvaPerCassa::Esito esito = elenco.Costruisci(*m_ditta.db, m_ditta.conn, &errore);
        if (!errore.isEmpty())
            m_parole << errore;
        if (esito == ElencoIvaPerCassa::Esito::ConMovimenti)
            stampa = QString::number(elenco.Modello().rowCount());
        elenco.Chiudi();
        return esito == ElencoIvaPerCassa::Esito::ConMovimenti;
    }

    Lettore m_lettore;
    QTemporaryDir m_cartella;
    Ditta m_ditta;
    QStringList m_parole;
    Risponditore m_risposte;
};

// The first rows where a table differs, for a failure that shows where without pages of output.
QString Differenze(const QMap<QString, QString> &a, const QMap<QString, QString> &b)
{
    QStringList d;
    for (auto it = b.cbegin(); it != b.cend(); ++it) {
        const QStringList ra = a.value(it.key()).split(u'\n'), rb = it.value().split(u'\n');
        int n = 0;
        for (qsizetype i = 0; i < std::max(ra.size(), rb.size()) && n < 3; ++i)
            if (ra.value(i) != rb.value(i)) {
                d << QStringLiteral("%1 riga %2: «%3» invece di «%4»")
                         .arg(it.key())
                         .arg(i + 1)
                         .arg(ra.value(i), rb.value(i));
                ++n;
            }
    }
    return d.join(u'\n');
}

class RicercheNeiLettori : public SuMotore<std::tuple<size_t, MotoreProva>>
{
};

} // namespace

TEST_P(RicercheNeiLettori, NominateEFerme)
{
    const Ricerca &r = Ricerche().at(std::get<0>(GetParam()));
    Corsa corsa(std::get<1>(GetParam()), r.lettore);
    if (r.preparazione)
        corsa.Esegui(QString::fromUtf8(r.preparazione));
    corsa.Prepara();
    const QString tabella = QString::fromLatin1(r.tabella);
    corsa.Conserva(tabella);
    for (const bool richiavata : {false, true}) {
        SCOPED_TRACE(richiavata ? "richiavata" : "cancellata");
        if (richiavata)
            corsa.Esegui(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                             .arg(tabella, QString::fromUtf8(r.altraChiave), QString::fromUtf8(r.dove)));
        else
            corsa.Esegui(QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabella, QString::fromUtf8(r.dove)));
        const auto prima = corsa.Fotografa();
        const Esito e = corsa.Leggi();
        const QString detto = e.parole.join(u'\n');
        RecordProperty(richiavata ? "richiavata" : "cancellata", detto.toStdString());
        const QStringList attesi = QString::fromUtf8(r.detto).split(u'|');
        EXPECT_TRUE(
            std::any_of(attesi.cbegin(), attesi.cend(), [&](const QString &a) { return detto.contains(a); }))
            << Nome(r.lettore) << ": " << detto.toStdString();
        EXPECT_FALSE(e.completo) << Nome(r.lettore);
        EXPECT_EQ(e.stampa, QString()) << Nome(r.lettore);
        EXPECT_EQ(Differenze(corsa.Fotografa(), prima), QString()) << Nome(r.lettore);
        corsa.Ripristina(tabella);
    }
}

namespace
{

std::vector<std::tuple<size_t, MotoreProva>> Casi()
{
    std::vector<std::tuple<size_t, MotoreProva>> casi;
    for (size_t i = 0; i < Ricerche().size(); ++i)
        for (MotoreProva m : {MotoreProva::SQLite, MotoreProva::PostgreSQL})
            casi.emplace_back(i, m);
    return casi;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Tabella, RicercheNeiLettori, ::testing::ValuesIn(Casi()), [](const auto &info) {
    return std::string(Ricerche().at(std::get<0>(info.param)).nome) +
           (std::get<1>(info.param) == MotoreProva::PostgreSQL ? "PostgreSQL" : "");
});

namespace
{

// What a reader does not look up: a key not stored, a row the reader does not use, a document it does not
// take. The reader goes to its end with nothing named.
struct NonCercata {
    const char *nome;
    Lettore lettore;
    const char *sql;
};

const std::vector<NonCercata> &NonCercate()
{
    static const std::vector<NonCercata> casi = {
        // In ordinary accounting the register prints no counter-entry.
        {"ContropartitaInOrdinaria", Lettore::Registro,
         "DELETE FROM PianoConti WHERE Gruppo = '60' AND Mastro = '01' AND Conto = '0001'"},
        // A blank country: the VAT number is printed as it is.
        {"StatoVuoto", Lettore::Registro,
         "UPDATE PianoConti SET Stato = '' WHERE Gruppo = '11' AND Mastro = '02' AND Conto = '0003'"},
        // A VAT line with no account, as a receipt's with no customer.
        {"RigaSenzaConto", Lettore::Registro,
         "UPDATE MovPnIva SET TipoPartita = NULL, GruppoPartita = NULL, MastroPartita = NULL, ContoPartita = "
         "NULL"
         " WHERE Anno = 2024 AND NumReg = 1"},
        // 11-01-0002's cash-basis invoices are all settled at 30/09: the current situation lists none.
        {"ClienteSaldato", Lettore::Situazione,
         "DELETE FROM PianoConti WHERE Gruppo = '11' AND Mastro = '01' AND Conto = '0002'"},
        // A settlement stored for a year with no initial data is no summary's of 2024.
        {"AltroAnno", Lettore::Riepilogo,
         "INSERT INTO IvaDichPeriod (Anno, DitAttivita, Periodo) VALUES (2023, '05', 1)"},
        // The receipts Reg.Nr. 4 with no customer: no account on its lines nor on its first row.
        {"RicevutaSenzaCliente", Lettore::Aggiornamento,
         "UPDATE MovPnIva SET TipoPartita = NULL, GruppoPartita = NULL, MastroPartita = NULL, ContoPartita = "
         "NULL"
         " WHERE Anno = 2024 AND NumReg = 4;"
         "UPDATE MovPnDett SET TipoPartita = NULL, GruppoPartita = NULL, MastroPartita = NULL, ContoPartita ="
         " NULL WHERE Anno = 2024 AND NumReg = 4 AND RigReg = 1"},
    };
    return casi;
}

class NonCercateNeiLettori : public SuMotore<std::tuple<size_t, MotoreProva>>
{
};

} // namespace

TEST_P(NonCercateNeiLettori, FinoInFondo)
{
    const NonCercata &c = NonCercate().at(std::get<0>(GetParam()));
    Corsa corsa(std::get<1>(GetParam()), c.lettore);
    corsa.Esegui(QString::fromUtf8(c.sql));
    corsa.Prepara();
    const Esito e = corsa.Leggi();
    EXPECT_TRUE(e.completo) << Nome(c.lettore) << ": " << e.parole.join(u'|').toStdString();
    EXPECT_NE(e.stampa, QString()) << Nome(c.lettore);
    EXPECT_FALSE(e.parole.join(u'\n').contains(QStringLiteral("mancano")))
        << e.parole.join(u'|').toStdString();
}

namespace
{

std::vector<std::tuple<size_t, MotoreProva>> CasiNonCercati()
{
    std::vector<std::tuple<size_t, MotoreProva>> casi;
    for (size_t i = 0; i < NonCercate().size(); ++i)
        for (MotoreProva m : {MotoreProva::SQLite, MotoreProva::PostgreSQL})
            casi.emplace_back(i, m);
    return casi;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Tabella, NonCercateNeiLettori, ::testing::ValuesIn(CasiNonCercati()),
                         [](const auto &info) {
                             return std::string(NonCercate().at(std::get<0>(info.param)).nome) +
                                    (std::get<1>(info.param) == MotoreProva::PostgreSQL ? "PostgreSQL" : "");
                         });

namespace
{

class LettoriSani : public SuMotore<std::tuple<Lettore, MotoreProva>>
{
};

} // namespace

// The sound company goes through every reader to its end, with nothing named.
TEST_P(LettoriSani, FinoInFondo)
{
    const Lettore l = std::get<0>(GetParam());
    Corsa corsa(std::get<1>(GetParam()), l);
    corsa.Prepara();
    const Esito e = corsa.Leggi();
    EXPECT_TRUE(e.completo) << Nome(l) << ": " << e.parole.join(u'|').toStdString();
    EXPECT_NE(e.stampa, QString()) << Nome(l);
    EXPECT_FALSE(e.parole.join(u'\n').contains(QStringLiteral("mancano")))
        << e.parole.join(u'|').toStdString();
}

namespace
{

std::vector<std::tuple<Lettore, MotoreProva>> Lettori()
{
    std::vector<std::tuple<Lettore, MotoreProva>> casi;
    for (Lettore l : {Lettore::Aggiornamento, Lettore::Registro, Lettore::RecuperoRegistro, Lettore::Margine,
                      Lettore::Giornale, Lettore::RistampaGiornale, Lettore::RecuperoGiornale,
                      Lettore::Riepilogo, Lettore::RiepilogoAnnuale, Lettore::Situazione, Lettore::Elenco})
        for (MotoreProva m : {MotoreProva::SQLite, MotoreProva::PostgreSQL})
            casi.emplace_back(l, m);
    return casi;
}

const char *NomeBreve(Lettore l)
{
    switch (l) {
    case Lettore::Aggiornamento:
        return "Aggiornamento";
    case Lettore::Registro:
        return "Registro";
    case Lettore::RecuperoRegistro:
        return "RecuperoRegistro";
    case Lettore::Margine:
        return "Margine";
    case Lettore::Giornale:
        return "Giornale";
    case Lettore::RistampaGiornale:
        return "RistampaGiornale";
    case Lettore::RecuperoGiornale:
        return "RecuperoGiornale";
    case Lettore::Riepilogo:
        return "Riepilogo";
    case Lettore::RiepilogoAnnuale:
        return "RiepilogoAnnuale";
    case Lettore::Situazione:
        return "Situazione";
    case Lettore::Elenco:
        return "Elenco";
    }
    return "";
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Tabella, LettoriSani, ::testing::ValuesIn(Lettori()), [](const auto &info) {
    return std::string(NomeBreve(std::get<0>(info.param))) +
           (std::get<1>(info.param) == MotoreProva::PostgreSQL ? "PostgreSQL" : "");
});
