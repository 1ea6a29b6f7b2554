// The list of cash-basis collections and payments built on the register that the real engine
// simulates, driven as a trial settlement drives it: for each period and side the VAT of the
// lines and expiries, the totals row and the engine's progressives of that period agree, and
// on a small company they are the figures of art. 32-bis D.L. 83/2012 worked out by hand. On
// SQLite and on PostgreSQL through ODBC.
#include "AggioIva.h"
#include "DbConnessioni.h"
#include "ElencoIvaPerCassa.h"
#include "GeneraDemo.h"
#include "IvaPerCassa.h"
#include "ParametriDemo.h"
#include "ProvaCassa.h"
#include "SchemaProvaPg.h"
#include "StampaQt.h"
#include "SuDueMotori.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>
#include <memory>

using Doc = AziendaCassa::Documento;

namespace
{

QString T(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// The company and settings a trial runs on.
struct Ditta {
    DbConnessioni *db = nullptr;
    QString conn;
    StatoRunCassa stato; // connection, parameters and working date of the cash-basis runs
};

// A trial settlement of the range da..a of one activity, on the working twins: empty them, copy
// the year's progressives and the open headers due by a, simulate the VAT update, then the
// cash-basis engine once for the invoices and day by day for notes, collections and expiries.
// The errors of the runs, empty when all went through.
QString ProvaLiquidazione(const Ditta &d, const QString &attivita, const QDate &da, const QDate &a,
                          const QString &ultAggCassa = QStringLiteral("01/01/100"))
{
    QString errore;
    const QString anno = QString::number(a.year());
    if (AggioIva::SvuotaIvaProgApp(*d.db, d.conn, &errore) ||
        AggioIva::SvuotaIvaProgPeriodApp(*d.db, d.conn, &errore) ||
        IvaPerCassa::SvuotaMovPnCassaApp(*d.db, d.conn, &errore) ||
        AggioIva::CopiaIvaProgInApp(*d.db, d.conn, anno, attivita, 1, &errore) ||
        AggioIva::CopiaIvaProgPeriodInApp(*d.db, d.conn, anno, attivita, 1, &errore) ||
        IvaPerCassa::CopiaTesApertiInApp(*d.db, d.conn, d.stato.leggiParam, T(a), true, &errore))
        return errore;

    AggioIva::RichiestaAggiornaIva rqIva;
    rqIva.dataDa = T(da);
    rqIva.dataA = T(a);
    rqIva.simula = 1;
    rqIva.titolo = QStringLiteral("Chiusura IVA");
    StatoRunIva statoIva;
    statoIva.connessioni = d.db;
    statoIva.conn = d.conn;
    statoIva.impostazioni = StatoRunIva::Impostazioni{}; // euro, plafond by registration date
    errore = AggioIva::AggiornaIva(rqIva, statoIva);
    if (!errore.isEmpty())
        return errore;
    if (!IvaPerCassa::AzzeraStatoIvaSimul(*d.db, d.conn, &errore))
        return errore;

    IvaPerCassa::RichiestaIvaCassa rq;
    rq.dataDa = T(da);
    rq.dataA = T(a);
    rq.simula = 1;
    rq.titolo = QStringLiteral("Chiusura IVA");
    rq.dataUltAgg = ultAggCassa;
    rq.modoNote = 1;
    QString errori = IvaPerCassa::AggiornaIvaCassa(rq, d.stato);
    if (errori.trimmed().isEmpty()) {
        errori.clear();
        rq.modoNote = 0;
        QString ultAgg = ultAggCassa;
        for (QDate giorno = da; giorno <= a; giorno = giorno.addDays(1)) {
            rq.dataDa = rq.dataA = T(giorno);
            rq.dataUltAgg = ultAgg;
            const QString erroriGiorno = IvaPerCassa::AggiornaIvaCassa(rq, d.stato);
            if (!erroriGiorno.trimmed().isEmpty())
                errori += QStringLiteral("\r\n") + erroriGiorno;
            ultAgg = T(giorno);
        }
    }
    if (!IvaPerCassa::AzzeraStatoIvaSimul(*d.db, d.conn, &errore))
        errori += QStringLiteral("\r\n") + errore;
    return errori;
}

// A real update of the range, as the books stood before the trial: the VAT update, then the
// cash-basis engine for the invoices and for the rest of the range.
QString AggiornamentoReale(const Ditta &d, const QDate &da, const QDate &a)
{
    AggioIva::RichiestaAggiornaIva rqIva;
    rqIva.dataDa = T(da);
    rqIva.dataA = T(a);
    rqIva.simula = 0;
    rqIva.titolo = QStringLiteral("Aggiornamento IVA");
    StatoRunIva statoIva;
    statoIva.connessioni = d.db;
    statoIva.conn = d.conn;
    statoIva.impostazioni = StatoRunIva::Impostazioni{};
    QString errori = AggioIva::AggiornaIva(rqIva, statoIva);
    IvaPerCassa::RichiestaIvaCassa rq;
    rq.dataDa = T(da);
    rq.dataA = T(a);
    rq.simula = 0;
    rq.titolo = QStringLiteral("Aggiornamento IVA");
    for (qint16 modo : {1, 0}) {
        rq.modoNote = modo;
        errori += IvaPerCassa::AggiornaIvaCassa(rq, d.stato);
    }
    return errori;
}

// Taxable and VAT of one period and side.
struct Cifre {
    Valuta imponibile, imposta;
    bool operator==(const Cifre &) const = default;
};

void PrintTo(const Cifre &c, std::ostream *os)
{
    *os << c.imponibile.aTesto().toStdString() << " + " << c.imposta.aTesto().toStdString();
}

// Purchases are the row types 1 to 12, sales the same plus 20; the engine's progressives of
// the side are those of its VAT books.
struct Lato {
    const char *nome;
    int base;
    const char *tipoReg;
};
const Lato Acquisti{"acquisti", 0, "A"};
const Lato Vendite{"vendite", 20, "V"};

// What the list of one period shows for one side.
struct DalLista {
    Cifre righe;   // payment or collection lines and expiries (types 2 and 3)
    Cifre scadute; // expiries alone (type 3)
    Cifre totali;  // the totals row (type 4)
};

// The list of one period as the settlement's other data open it after a trial: the working
// twins with the real rows of the headers without a copy, both toggles off.
class ListaPeriodo
{
public:
    ListaPeriodo(const Ditta &d, int anno, int periodo, const QString &tipoLiq)
    {
        EleIvaPerCassaSql &s = m_elenco.ogSql;
        s.oiAnno = qint16(anno);
        s.oiPeriodo = qint16(periodo);
        s.osTipoLiq = tipoLiq;
        s.obAppo = true;
        s.osMovPnCassaTes = EleIvaPerCassaSql::TabTesApp;
        s.osMovPnCassaIncassi = EleIvaPerCassaSql::TabIncassiApp;
        s.osMovPnCassaIncDet = EleIvaPerCassaSql::TabIncDetApp;
        esito = m_elenco.Costruisci(*d.db, d.conn, &errore);
        ModelloEleIvaPerCassa &m = m_elenco.Modello();
        while (m.canFetchMore(QModelIndex()))
            m.fetchMore(QModelIndex());
    }

    DalLista Lato(const ::Lato &lato)
    {
        return {Somma({lato.base + 2, lato.base + 3}), Somma({lato.base + 3}), Somma({lato.base + 4})};
    }
    int Righe(int tipo)
    {
        int n = 0;
        const ModelloEleIvaPerCassa &m = m_elenco.Modello();
        for (int r = 0; r < m.rowCount(); ++r)
            n += m.TipoRiga(r) == tipo ? 1 : 0;
        return n;
    }

    ElencoIvaPerCassa::Esito esito = ElencoIvaPerCassa::Esito::Errore;
    QString errore;

private:
    Cifre Somma(const QList<int> &tipi)
    {
        // Col15 Imponibile and Col16 Imposta.
        Cifre c;
        const ModelloEleIvaPerCassa &m = m_elenco.Modello();
        for (int r = 0; r < m.rowCount(); ++r)
            if (tipi.contains(m.TipoRiga(r))) {
                c.imponibile += m.Importo(r, 14);
                c.imposta += m.Importo(r, 15);
            }
        return c;
    }

    ElencoIvaPerCassa m_elenco;
};

Valuta Numero(const QSqlDatabase &db, const QString &sql, const QVariantList &valori)
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (int i = 0; i < valori.size(); ++i)
        q.bindValue(i, valori.at(i));
    if (!q.exec())
        throw std::runtime_error((sql + QStringLiteral(": ") + q.lastError().text()).toStdString());
    return q.next() && !q.value(0).isNull() ? Valuta::daDouble(q.value(0).toDouble()) : Valuta();
}

// The engine's cash-basis progressives of one period and side in the twin: what fell due by
// collection, payment or expiry (ImpostaIvaCassaIncPag, expiries included), or by expiry alone
// (the part ...Scad of it). The taxable of exempt codes is left out, as the list leaves out
// their rows.
struct DalMotore {
    Cifre dovute, scadute;
};
DalMotore Progressivi(const Ditta &d, int anno, int periodo, const Lato &lato, const QString &attivita)
{
    const QSqlDatabase db = d.db->DatabaseDao(d.conn);
    const QString where = QStringLiteral(
        " FROM IvaProgApp INNER JOIN TabIva ON TabIva.Iva = IvaProgApp.Iva"
        " WHERE IvaProgApp.Anno = ? AND IvaProgApp.Periodo = ? AND IvaProgApp.TipoReg = ?"
        " AND IvaProgApp.Pref IN (SELECT Pref FROM LibriIva WHERE LibriIva.Anno = ? AND LibriIva.TipoReg = ?"
        " AND LibriIva.Attivita = ?)");
    const QVariantList v = {
        anno, periodo, QString::fromLatin1(lato.tipoReg), anno, QString::fromLatin1(lato.tipoReg), attivita};
    auto somma = [&](const char *colonna, bool imponibile) {
        const QString filtro = imponibile ? QStringLiteral(" AND TabIva.Aliquota <> 0") : QString();
        return Numero(
            db, QStringLiteral("SELECT SUM(IvaProgApp.%1)").arg(QLatin1String(colonna)) + where + filtro, v);
    };
    return {{somma("ImponibIvaCassaIncPag", true), somma("ImpostaIvaCassaIncPag", false)},
            {somma("ImponibIvaCassaIncPagScad", true), somma("ImpostaIvaCassaIncPagScad", false)}};
}

std::string Dove(int periodo, const Lato &lato)
{
    return "periodo " + std::to_string(periodo) + ", " + lato.nome;
}

// ---- a small company, figures by hand -------------------------------------------------------

// The company of the engine's tests (activity 01 monthly, books V/01 and A/01) with a customer of
// kind "3" and a supplier of kind "2", the kinds the list reads.
class AziendaElenco : public AziendaCassa
{
public:
    const QStringList cliente = {"3", "20", "01", "0011"};
    const QStringList fornitore = {"2", "40", "01", "0012"};

    explicit AziendaElenco(bool postgres) : AziendaCassa(postgres)
    {
        az.Conto(cliente[0], cliente[1], cliente[2], cliente[3]);
        az.Conto(fornitore[0], fornitore[1], fornitore[2], fornitore[3]);
        // The accounts of the VAT giro entry of a real run.
        for (const char *conto : {"0001", "0002", "0004", "0005"})
            az.Conto("G", "25", "01", conto);
        parametri["Ditta.Moneta"] = "Euro";
    }
    // The run state with a journal host that numbers and stores the giro entries of a real run
    // (the program itself posts none).
    StatoRunCassa StatoConGiroconti(const QDate &dataLav)
    {
        StatoRunCassa s = Stato(dataLav);
        s.ganci.proxNumReg = [this](qint16, bool) { return ++m_giro; };
        s.ganci.scriviNumReg = [this](const QVariantMap &testata) { az.Inserisci("MovPnTes", testata); };
        s.ganci.registraMovimento = [](qint16, qint32, QString &, int &, QString &) {};
        return s;
    }
    Doc Vendita(const QDate &data, const QString &numero, const char *imponibile, const char *imposta)
    {
        Doc d;
        d.data = data;
        d.preDoc = "V";
        d.numDoc = numero;
        d.conto = cliente;
        d.righe = {{"22", E(imponibile), E(imposta)}};
        Registra(d);
        return d;
    }
    Doc Acquisto(const QDate &data, const QString &numero, const char *imponibile, const char *imposta)
    {
        Doc d;
        d.data = data;
        d.causale = "FA";
        d.preDoc = "FA";
        d.numDoc = numero;
        d.conto = fornitore;
        d.righe = {{"22", E(imponibile), E(imposta)}};
        Registra(d);
        return d;
    }

private:
    qint32 m_giro = 9000;
};

class IvaDovutaMotore : public SuMotore<bool>
{
protected:
    void PreparaCaso() override
    {
        az = std::make_unique<AziendaElenco>(GetParam());
        ditta.db = &az->az.dbc;
        ditta.conn = az->az.conn;
        ditta.stato = az->StatoConGiroconti(QDate(2024, 3, 31));
    }

    static Valuta E(const char *euro) { return AziendaCassa::E(euro); }

    std::unique_ptr<AziendaElenco> az;
    Ditta ditta;
};

// A monthly payer. The VAT of each collection or payment falls due in its month in proportion
// to it (collected / gross x VAT, the taxable likewise), the payment that settles the invoice
// bringing in what is left, and what is still open one year after the operation falls due then.
// 2023 and January 2024 are updated for real; the trial of March simulates February and March.
// - V/9 of 20/02/2023, 500,00 + 110,00: 244,00 collected on 10/05/2023 (200,00 + 44,00, May
//   2023); the rest, 300,00 + 66,00, falls due on 20/02/2024: February.
// - V/1 of 05/01/2024, 2.000,00 + 440,00: 1.000,00 collected on 26/01 (1.000/2.440: 819,67 +
//   180,33, January, real), 1.440,00 on 12/03 (the rest: 1.180,33 + 259,67, March).
// - V/2 of 08/01/2024, 100,00 + 22,00, collected in full on 30/01 (January, real): settled, it
//   has no working copy, so January lists it from the real register beside V/1's copy.
// - FA/10 of 10/01/2024, 1.000,00 + 220,00: 400,00 paid on 15/02 (400/1.220: 327,87 + 72,13,
//   February), 500,00 on 05/03 (409,84 + 90,16) and the last 320,00 on 20/03, which settles it:
//   262,29 + 57,71, so that March holds 672,13 + 147,87 and the invoice's 220,00 is all due
//   (a share of its own, 320/1.220 x 220 = 57,70, would leave a cent never due).
TEST_P(IvaDovutaMotore, PerPeriodoELatoRigheTotaliEProgressiviSonoLeCifreDellaRegola)
{
    const Doc v9 = az->Vendita(QDate(2023, 2, 20), "9", "500.00", "110.00");
    az->Incasso(QDate(2023, 5, 10), v9, E("244.00"));
    ASSERT_EQ(AggiornamentoReale(ditta, QDate(2023, 1, 1), QDate(2023, 12, 31)), "");

    const Doc v1 = az->Vendita(QDate(2024, 1, 5), "1", "2000.00", "440.00");
    const Doc fa10 = az->Acquisto(QDate(2024, 1, 10), "10", "1000.00", "220.00");
    const Doc v2 = az->Vendita(QDate(2024, 1, 8), "2", "100.00", "22.00");
    az->Incasso(QDate(2024, 1, 26), v1, E("1000.00"));
    az->Incasso(QDate(2024, 1, 30), v2, E("122.00"));
    ASSERT_EQ(AggiornamentoReale(ditta, QDate(2024, 1, 1), QDate(2024, 1, 31)), "");

    az->Incasso(QDate(2024, 2, 15), fa10, E("400.00"), "PAG");
    az->Incasso(QDate(2024, 3, 5), fa10, E("500.00"), "PAG");
    az->Incasso(QDate(2024, 3, 12), v1, E("1440.00"));
    az->Incasso(QDate(2024, 3, 20), fa10, E("320.00"), "PAG");
    ASSERT_EQ(ProvaLiquidazione(ditta, "01", QDate(2024, 2, 1), QDate(2024, 3, 31), "31/01/2024"), "");

    const struct {
        int periodo;
        const Lato &lato;
        Cifre dovute, scadute;
        int righe, scaduti; // lines and expiry rows of the side
    } casi[] = {
        {1, Acquisti, {}, {}, 0, 0},
        {1, Vendite, {E("919.67"), E("202.33")}, {}, 2, 0},
        {2, Acquisti, {E("327.87"), E("72.13")}, {}, 1, 0},
        {2, Vendite, {E("300.00"), E("66.00")}, {E("300.00"), E("66.00")}, 0, 1},
        {3, Acquisti, {E("672.13"), E("147.87")}, {}, 2, 0},
        {3, Vendite, {E("1180.33"), E("259.67")}, {}, 1, 0},
    };
    for (const auto &c : casi) {
        ListaPeriodo lista(ditta, 2024, c.periodo, QStringLiteral("M"));
        ASSERT_EQ(lista.esito, ElencoIvaPerCassa::Esito::ConMovimenti) << lista.errore.toStdString();
        const DalLista l = lista.Lato(c.lato);
        const DalMotore m = Progressivi(ditta, 2024, c.periodo, c.lato, QStringLiteral("01"));
        EXPECT_EQ(l.righe, c.dovute) << Dove(c.periodo, c.lato);
        EXPECT_EQ(l.totali, c.dovute) << Dove(c.periodo, c.lato);
        EXPECT_EQ(m.dovute, c.dovute) << Dove(c.periodo, c.lato);
        EXPECT_EQ(l.scadute, c.scadute) << Dove(c.periodo, c.lato);
        EXPECT_EQ(m.scadute, c.scadute) << Dove(c.periodo, c.lato);
        EXPECT_EQ(lista.Righe(c.lato.base + 2), c.righe) << Dove(c.periodo, c.lato);
        EXPECT_EQ(lista.Righe(c.lato.base + 3), c.scaduti) << Dove(c.periodo, c.lato);
    }
    // January's sales come from both halves of the trial: V/1 from its working copy, V/2 from the
    // real register.
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnCassaTesApp WHERE NumDoc = '1'"), "1");
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnCassaTesApp WHERE NumDoc = '2'"), "0");
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnCassaTes WHERE NumDoc = '2' AND Saldato = 'S'"), "1");
    // Each invoice's VAT is due in full, once: V/9 44,00 in 2023 and 66,00 now, V/1 440,00, V/2
    // 22,00, FA/10 220,00.
    EXPECT_EQ(Numero(az->az.db(),
                     "SELECT SUM(ImpostaIvaCassaIncPag) FROM IvaProgApp WHERE Anno = ? AND TipoReg = ?",
                     {2024, "V"}),
              E("528.00"));
    EXPECT_EQ(Numero(az->az.db(),
                     "SELECT SUM(ImpostaIvaCassaIncPag) FROM IvaProgApp WHERE Anno = ? AND TipoReg = ?",
                     {2024, "A"}),
              E("220.00"));
}

INSTANTIATE_TEST_SUITE_P(Backend, IvaDovutaMotore, testing::Values(false, true), NomeDelMotore());

// ---- the demo company -----------------------------------------------------------------------

// The demo company on SQLite or in a schema of its own in the PostgreSQL database of
// SF_ODBC_CONNECT (dropped at the end), nothing of it yet VAT-updated.
class AziendaDemo
{
public:
    explicit AziendaDemo(bool postgres)
    {
        for (const auto &[chiave, valore] : ParametriDemo::Elenco(opz))
            parametri.insert(chiave, valore);
        if (!postgres) {
            const QString percorso = m_dir.filePath(QStringLiteral("demo.sqlite"));
            if (!GeneraDemo::CreaFileSqlite(percorso, opz, &errore))
                return;
            conn = db.ApriConnessione(percorso);
        } else {
            conn = db.ApriConnessione(QStringLiteral("ODBC;") + qEnvironmentVariable("SF_ODBC_CONNECT"));
            if (conn.isEmpty()) {
                errore = db.UltimoErrore();
                return;
            }
            const QString schema = QStringLiteral("sf_elenco_") + QUuid::createUuid().toString(QUuid::Id128);
            for (const QString &sql :
                 {QStringLiteral("CREATE SCHEMA ") + schema,
                  QStringLiteral("SET search_path TO ") + SchemaProvaPg::Percorso(schema)}) {
                const auto esito = db.Esegui(conn, sql);
                if (!esito.ok()) {
                    errore = esito.errore;
                    return;
                }
            }
            m_schema = schema;
            QSqlDatabase sql = db.DatabaseDao(conn);
            if (!GeneraDemo::Carica(sql, opz, &errore))
                return;
        }
        if (conn.isEmpty())
            errore = db.UltimoErrore();
    }
    ~AziendaDemo()
    {
        if (conn.isEmpty())
            return;
        if (!m_schema.isEmpty()) {
            db.AnnullaTransazione(conn);
            db.Esegui(conn, QStringLiteral("SET search_path TO public"));
            db.Esegui(conn, QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(m_schema));
        }
        db.ChiudiConnessione(conn);
    }
    AziendaDemo(const AziendaDemo &) = delete;
    AziendaDemo &operator=(const AziendaDemo &) = delete;

    Ditta DittaDemo()
    {
        Ditta d;
        d.db = &db;
        d.conn = conn;
        d.stato.connessioni = &db;
        d.stato.conn = conn;
        const QMap<QString, QString> p = parametri;
        d.stato.leggiParam = [p](const QString &n, const QString &predefinito) {
            return p.value(n, predefinito);
        };
        d.stato.dataLav = QDate(2024, 12, 31);
        return d;
    }

    OpzioniDemo opz;
    QMap<QString, QString> parametri;
    DbConnessioni db;
    QString conn;
    QString errore;

private:
    QTemporaryDir m_dir;
    QString m_schema;
};

class IvaDovutaDemo : public SuMotore<bool>
{
};

// The demo's cash-basis invoices (activity 02, quarterly, books V2 and A2; collections,
// payments and credit notes through the year) simulated over the whole of 2024: for each
// quarter and side, the list's lines, its totals row and the engine's progressives agree.
TEST_P(IvaDovutaDemo, OgniTrimestreLaListaDaLeCifreDelMotore)
{
    AziendaDemo demo(GetParam());
    ASSERT_TRUE(demo.errore.isEmpty()) << demo.errore.toStdString();
    const Ditta ditta = demo.DittaDemo();
    ASSERT_EQ(ProvaLiquidazione(ditta, "02", QDate(2024, 1, 1), QDate(2024, 12, 31)), "");

    Cifre anno;
    int righe = 0;
    for (int trimestre = 1; trimestre <= 4; ++trimestre) {
        ListaPeriodo lista(ditta, 2024, trimestre, QStringLiteral("T"));
        ASSERT_NE(lista.esito, ElencoIvaPerCassa::Esito::Errore) << lista.errore.toStdString();
        for (const Lato *lato : {&Acquisti, &Vendite}) {
            const DalLista l = lista.Lato(*lato);
            const DalMotore m = Progressivi(ditta, 2024, trimestre, *lato, QStringLiteral("02"));
            EXPECT_EQ(l.righe, m.dovute) << Dove(trimestre, *lato);
            EXPECT_EQ(l.totali, m.dovute) << Dove(trimestre, *lato);
            EXPECT_EQ(l.scadute, m.scadute) << Dove(trimestre, *lato);
            anno.imponibile += m.dovute.imponibile;
            anno.imposta += m.dovute.imposta;
            righe += lista.Righe(lato->base + 2);
        }
    }
    // The demo collects and pays through the year: the check is not one of empty lists.
    EXPECT_GT(righe, 10);
    EXPECT_FALSE(anno.imposta.eZero());
}

INSTANTIATE_TEST_SUITE_P(Backend, IvaDovutaDemo, testing::Values(false, true), NomeDelMotore());

} // namespace
