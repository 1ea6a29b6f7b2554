#pragma once

#include "CasualeDemo.h"
#include "OpzioniDemo.h"
#include "Valuta.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <memory>
#include <vector>

class InserimentoMultiplo;

// Builds the demo company: two VAT activities (monthly and quarterly), their VAT books, the
// chart of accounts with customers and suppliers, VAT codes, causals and a year of balanced
// registrations with their VAT lines, all left to be VAT-updated and printed.
class GeneraDemo
{
public:
    explicit GeneraDemo(const OpzioniDemo &opzioni);
    ~GeneraDemo();

    // Fills a company database whose tables exist and are empty, in one transaction:
    // either the whole company is written or nothing is.
    bool Genera(QSqlDatabase &db, QString *errore);

    // New SQLite file with schema, company and the parameters file next to it.
    // An existing file is refused; on failure no file is left behind.
    static bool CreaFileSqlite(const QString &percorso, const OpzioniDemo &opzioni, QString *errore);
    // Creates the schema and the company in the empty database reached by an ODBC connect text.
    static bool CaricaOdbc(const QString &connessione, const OpzioniDemo &opzioni, QString *errore);
    // Creates the schema and the company on an open, empty database (SQLite or PostgreSQL).
    static bool Carica(QSqlDatabase &db, const OpzioniDemo &opzioni, QString *errore);

    // The minimum periodic VAT payment of a year (below it nothing is paid, the debt moves on).
    static Valuta ImpMinVersIva(int anno);

    // VAT of a taxable amount at a rate in hundredths of a percent (2200 = 22 %), to the cent,
    // halves away from zero (the cent rule).
    static Valuta ImpostaAlCentesimo(Valuta imponibile, int aliquotaCentesimi);

    struct Conto {
        QString tipo, gruppo, mastro, conto;
    };

private:
    enum class Operazione {
        VenditaA1,
        NotaCreditoA1,
        CessioneIntra,
        AcquistoRivendita,
        AcquistoIndetraibile,
        AcquistoPlafond,
        AcquistoIntra,
        AcquistoReverse,
        Corrispettivi,
        CorrispettiviVent,
        VenditaMargine,
        AcquistoMargine,
        VenditaA2,
        SplitPayment,
        Pacchetto74Ter,
        AcquistoA2,
        NotaVarCassa,
        Incasso,
        Pagamento,
        SpeseBanca
    };
    struct RigaIva {
        QString iva;
        Valuta imponibile, imposta, imponibileND, impostaND, ventilazione;
    };
    struct RigaDett {
        Conto conto;
        QChar dareAvere;
        Valuta importo;
        bool ivaPerCassa = false;
        QString beneUsato;
    };
    struct Documento {
        QString preDoc, numDoc;
        QDate dataDoc;
        Conto conto;
    };
    struct Registrazione {
        QDate data;
        QString causale, preProt, descrAgg, datiIntra;
        int numProt = 0;
        Documento doc;
        Documento docOrig;
        int periodoIva = 0;
        bool ivaPerCassa = false;
        bool incasso = false;
        QString
            causaleIntegrazione; // the sales-register integration of a reverse-charge or intra-EU purchase
        QDate feData;
        QString feId;
        Conto controparte;
        QList<RigaIva> iva;
        QList<RigaDett> dett;
    };
    struct FatturaAperta {
        Documento doc;
        QString iva;
        int aliquota = 0;
        Valuta residuo;
        bool notaFatta = false;
    };
    struct Anagrafica {
        QString descrizione, indirizzo, cap, localita, pr, stato, partIva, codFisc;
        bool fittizio = false;
    };

    bool ScriviTabelle(QSqlDatabase &db, QString *errore);
    bool ScriviAnagrafiche(QString *errore);
    bool ScriviRegistrazioni(QString *errore);
    bool Scrivi(Registrazione &r, QString *errore);

    Operazione Scegli(int indice);
    // The registration at that index is a fixed point of the cash-basis story.
    bool PuntoFisso(int indice) const;
    QDate DataRegistrazione(int indice) const;
    // No registration after it in its month but fixed points.
    bool UltimaLiberaDelMese(int indice) const;
    void Prepara(Registrazione &r, Operazione op, const QDate &data);
    void Vendita(Registrazione &r, const QString &causale, const QString &pref, const Conto &cliente,
                 const QList<QPair<QString, int>> &aliquote, const Conto &ricavo, const Conto &contoIva);
    void Acquisto(Registrazione &r, const QString &causale, const QString &pref, const Conto &fornitore,
                  const QList<QPair<QString, int>> &aliquote, const Conto &costo, const Conto &contoIva,
                  bool integrazione);
    // The integration in the sales register of a reverse-charge or intra-EU purchase: its VAT
    // lines, the VAT from the supplier's account to the sales VAT account.
    Registrazione Integrazione(const Registrazione &acquisto);
    void NotaCredito(Registrazione &r, const QString &pref, const FatturaAperta &fattura, Valuta imponibile,
                     const Conto &ricavo, const Conto &contoIva);
    bool IncassoPagamento(Registrazione &r, bool incasso, int fattura, bool parziale);
    // A purchase for resale whose lines feed the ventilation of the receipts, VAT included.
    void Ventilata(Registrazione &r);

    Valuta Importo(qint64 minimoCent, qint64 massimoCent);
    RigaIva Riga(const QString &iva, int aliquota, Valuta imponibile);
    QDate DataDocAcquisto(const QDate &data);
    // The next protocol of a book: numbers run per register kind and prefix, so the used-goods sales
    // and purchases keep their own sequences under their one prefix.
    int Protocollo(QChar tipoReg, const QString &pref) { return ++m_protocolli[tipoReg + pref]; }
    Conto Cliente();
    Conto Fornitore();
    Conto ClienteUe();
    Conto FornitoreUe();
    Conto EntePubblico();

    OpzioniDemo m_opz;
    CasualeDemo m_caso;
    QSqlDatabase m_db;
    std::unique_ptr<InserimentoMultiplo> m_tes, m_dett, m_iva;
    QHash<QString, int> m_protocolli;
    int m_numReg = 0;
    int m_numeroFe = 0;
    std::vector<Conto> m_clienti, m_fornitori, m_clientiUe, m_fornitoriUe, m_enti;
    std::vector<FatturaAperta> m_fattureA1;
    std::vector<FatturaAperta> m_cassaVendite, m_cassaAcquisti;
    int m_fatturaGuida = -1;
    // The operation now prepared is one of the fixed points of the cash-basis story.
    bool m_forzata = false;
    // A purchase for resale has fed the ventilation base of the year.
    bool m_baseVentilazione = false;
    // Receipts to spread were registered before any such purchase.
    bool m_senzaBase = false;
};
