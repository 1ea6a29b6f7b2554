/*
 * Generates demo companies and reads them back with SQL, checking that the books balance, that VAT
 * is rounded to the cent and that numbers, dates and references hold together. The AziendaDemo
 * tests share one SQLite company made before the first of them, so its content must stay as
 * generated. The other tests make companies of their own in temporary folders, with different
 * years, sizes and seeds. Whole companies are compared through Impronta, which reduces the listed
 * tables to one hash; the last test uses it to set a PostgreSQL load beside the SQLite file made
 * with the same options.
 */
#include "GeneraDemo.h"
#include "ParametriDemo.h"
#include "SchemaProvaPg.h"
#include "StampaQt.h"
#include "SuDueMotori.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace
{

// The tables that count for Impronta, hashed in this order. A difference in a table that is not
// listed here leaves the fingerprint unchanged.
const QStringList TabelleDemo = {"Monete",     "DitAttivita", "TabEseCoge", "Stati",     "BeniUsati",
                                 "TabIva",     "Causali",     "LibriIva",   "IvaRiep",   "Plafond",
                                 "PianoConti", "PDCStorico",  "MovPnTes",   "MovPnDett", "MovPnIva"};

// Opens a named connection for the life of the object and removes it afterwards.
class Connessione
{
public:
    // Qt keeps connections in one global list by name, and adding a name already in use replaces
    // the earlier connection. The random part lets several objects be open at once. The result of
    // open is not reported here; a caller can ask isOpen on Db().
    Connessione(const QString &driver, const QString &nomeDb)
        : m_nome(QStringLiteral("test-demo-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_nome);
        db.setDatabaseName(nomeDb);
        db.open();
    }
    // Queries and database handles obtained through Db() must be gone by now, so the tests declare
    // them after this object and they are destroyed first.
    ~Connessione() { QSqlDatabase::removeDatabase(m_nome); }
    // A copy would share the name, and the first of the two to be destroyed would remove the
    // connection under the other.
    Connessione(const Connessione &) = delete;
    Connessione &operator=(const Connessione &) = delete;
    // The false argument keeps Qt from opening the connection again merely because it was looked
    // up.
    QSqlDatabase Db() const { return QSqlDatabase::database(m_nome, false); }
    void Chiudi() { QSqlDatabase::database(m_nome, false).close(); }

private:
    QString m_nome;
};

// Every value in one backend-independent text: numbers as money to four decimals, dates in ISO.
QString Normalizza(const QVariant &v)
{
    // The marker keeps NULL apart from an empty text, which would otherwise give the same
    // fingerprint.
    if (v.isNull())
        return QStringLiteral("<null>");
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        // Every numeric type takes the same way through Valuta, so an amount stored as the integer
        // 100 in one place and as the real 100.0 in another gives one text.
        return Valuta::daDouble(v.toDouble()).aTesto();
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    default:
        return v.toString();
    }
}

// A fingerprint of the demo tables, independent of row order and of the backend.
QByteArray Impronta(const QSqlDatabase &db)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &tabella : TabelleDemo) {
        QSqlQuery q(db);
        // The values are joined in the order of the table's columns, so two databases agree only
        // if their columns come in the same order too.
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM ") + tabella)) << q.lastError().text().toStdString();
        QStringList righe;
        while (q.next()) {
            QStringList valori;
            for (int i = 0; i < q.record().count(); ++i) {
                const QString testo = Normalizza(q.value(i));
                // SQLite keeps dates as ISO text and numbers of NUMERIC columns as integers or reals.
                const auto numero = Valuta::daTesto(testo);
                // Only a text with a decimal point is rewritten as an amount, for the drivers that
                // hand numbers over as text. A code such as "01" or "22" has no point and stays as
                // it is, even where it could be read as a number.
                valori << (numero && testo.contains(QLatin1Char('.')) ? numero->aTesto() : testo);
            }
            righe << valori.join(QLatin1Char('|'));
        }
        // The SELECT asks for no order and each engine may return its own, so the rows are sorted
        // as text before they are hashed.
        righe.sort();
        // The name and the row count go in ahead of the rows, so the same rows under another table
        // would give another hash.
        hash.addData(tabella.toUtf8());
        hash.addData(QByteArray::number(righe.size()));
        hash.addData(righe.join(QLatin1Char('\n')).toUtf8());
    }
    return hash.result().toHex();
}

// NULL becomes zero, which the cash-basis test relies on: the SUM of the credit notes of an
// invoice that has none is NULL.
Valuta Denaro(const QVariant &v)
{
    return Valuta::daDouble(v.toDouble());
}

// The rule itself, apart from the generator: amount times rate, to the cent, halves away from zero.
Valuta CentesimoDi(Valuta imponibile, double percento)
{
    // The raw value counts ten-thousandths, so dividing by 100 gives cents. With the percentage in
    // hundredths too, the product is in ten-thousandths of a cent, and adding 5000 before dividing
    // by 10000 rounds halves up. For 2.25 at 22 %: 225 * 2200 = 495000, plus 5000 is 500000, which
    // gives 50 cents. The sign is put back last, so -2.25 gives -50.
    const qint64 centesimi = imponibile.grezzo() / 100;
    // Rounded rather than cut, since a percentage held as a double can come out just below the
    // whole number of hundredths.
    const qint64 centesimiPercento = qRound64(percento * 100);
    const qint64 prodotto = centesimi * centesimiPercento;
    const qint64 q = (std::abs(prodotto) + 5000) / 10000;
    return Valuta::daGrezzo((prodotto < 0 ? -q : q) * 100);
}

// The company is generated once for the whole group, because making it for each test would repeat
// the same work. Tests may query it in any order but must not write to it.
class AziendaDemo : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<QTemporaryDir>();
        s_percorso = s_dir->filePath(QStringLiteral("demo.sqlite"));
        QString errore;
        // The outcome is only stored here; SetUp asserts it, so each test of the group fails with
        // the generator's own message instead of with puzzling query errors.
        s_creata = GeneraDemo::CreaFileSqlite(s_percorso, OpzioniDemo{}, &errore);
        s_errore = errore;
        s_conn = std::make_unique<Connessione>(QStringLiteral("QSQLITE"), s_percorso);
    }
    static void TearDownTestSuite()
    {
        // The connection goes before the folder, so the database file is no longer open when the
        // folder is deleted.
        s_conn.reset();
        s_dir.reset();
    }
    void SetUp() override { ASSERT_TRUE(s_creata) << s_errore.toStdString(); }

    // Reads the whole result into memory, one list of values for each row. A query that fails
    // returns an empty list, but its failure is already recorded, so a misspelt statement cannot
    // slip through a check that expects no rows.
    static QList<QVariantList> Righe(const QString &sql)
    {
        QSqlQuery q(s_conn->Db());
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << "\n" << sql.toStdString();
        QList<QVariantList> righe;
        while (q.next()) {
            QVariantList r;
            for (int i = 0; i < q.record().count(); ++i)
                r << q.value(i);
            righe << r;
        }
        return righe;
    }
    // The first column of the first row, or an invalid QVariant when there is no row, which toInt
    // and Denaro read as zero.
    static QVariant Valore(const QString &sql)
    {
        const auto righe = Righe(sql);
        return righe.isEmpty() ? QVariant() : righe.front().value(0);
    }

    static inline std::unique_ptr<QTemporaryDir> s_dir;
    static inline QString s_percorso;
    static inline bool s_creata = false;
    static inline QString s_errore;
    static inline std::unique_ptr<Connessione> s_conn;
};

TEST_F(AziendaDemo, HaLaDimensioneChiesta)
{
    // The operations asked for, and the sales-register integration of each reverse-charge or
    // intra-EU purchase among them, numbered from 1 without gaps.
    const int integrazioni = Valore("SELECT COUNT(*) FROM MovPnTes WHERE Causale IN ('VIN', 'VRC')").toInt();
    EXPECT_EQ(integrazioni, Valore("SELECT COUNT(*) FROM MovPnTes WHERE Causale IN ('AIC', 'ARC')").toInt());
    EXPECT_GT(integrazioni, 0);
    // Integrations come on top of the size asked for: 600 operations with 30 such purchases among
    // them would make 630 registrations.
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM MovPnTes").toInt(), OpzioniDemo{}.registrazioni + integrazioni);
    // With n registrations, a lowest number of 1 and a highest of n leave no gap as long as no
    // number is repeated.
    EXPECT_EQ(Valore("SELECT MIN(NumReg) FROM MovPnTes").toInt(), 1);
    EXPECT_EQ(Valore("SELECT MAX(NumReg) FROM MovPnTes").toInt(), OpzioniDemo{}.registrazioni + integrazioni);
    EXPECT_GT(Valore("SELECT COUNT(*) FROM MovPnIva").toInt(), OpzioniDemo{}.registrazioni / 2);
}

TEST_F(AziendaDemo, OgniRegistrazioneEQuadrata)
{
    // Amounts may come back as binary reals, whose sum can miss zero by a tiny remainder, as 0.1 +
    // 0.2 - 0.3 does. Rounding to four decimals removes it without hiding a difference of a cent.
    EXPECT_TRUE(
        Righe("SELECT Anno, NumReg FROM MovPnDett GROUP BY Anno, NumReg"
              " HAVING ROUND(SUM(CASE WHEN DareAvere = 'D' THEN ImportoMon ELSE -ImportoMon END), 4) <> 0")
            .isEmpty());
    // A registration with no rows at all never shows up in the grouping above; here it counts zero
    // rows and is reported.
    EXPECT_TRUE(Righe("SELECT t.NumReg FROM MovPnTes t WHERE"
                      " (SELECT COUNT(*) FROM MovPnDett d WHERE d.Anno = t.Anno AND d.NumReg = t.NumReg) < 2")
                    .isEmpty());
    // Amounts are stored positive and DareAvere alone tells the side, which is what the balance
    // above builds on.
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM MovPnDett WHERE Importo <> ImportoMon OR ImportoMon <= 0").toInt(),
              0);
}

TEST_F(AziendaDemo, ImpostaArrotondataAlCentesimo)
{
    // Each VAT line is read together with the rate and the non-deductible percentage of its code,
    // so the three derived amounts can be worked out again from the taxable one.
    const auto righe = Righe("SELECT i.NumReg, i.Iva, i.Imponibile, i.Imposta, i.ImponibileND, i.ImpostaND,"
                             " t.Aliquota, t.PercNonDetr FROM MovPnIva i JOIN TabIva t ON t.Iva = i.Iva");
    ASSERT_FALSE(righe.isEmpty());
    int indetraibili = 0;
    for (const QVariantList &r : righe) {
        const Valuta imponibile = Denaro(r[2]);
        EXPECT_EQ(Denaro(r[3]), CentesimoDi(imponibile, r[6].toDouble()))
            << "registrazione " << r[0].toInt() << " codice " << r[1].toString().toStdString();
        EXPECT_EQ(Denaro(r[4]), CentesimoDi(imponibile, r[7].toDouble())) << "registrazione " << r[0].toInt();
        // The non-deductible tax starts from the tax already rounded, not from the taxable amount.
        // Take 0.05 at 10 % with half non-deductible: the tax rounds to 0.01 and half of it rounds
        // to 0.01, while 5 % of 0.05 taken directly would round to zero.
        EXPECT_EQ(Denaro(r[5]), CentesimoDi(Denaro(r[3]), r[7].toDouble()))
            << "registrazione " << r[0].toInt();
        indetraibili += r[7].toDouble() != 0;
    }
    // At least one line must have a non-deductible share, or the two checks above would have
    // compared zeros only.
    EXPECT_GT(indetraibili, 0);
}

TEST(ImpostaAlCentesimo, RegolaDelCentesimo)
{
    // Amounts are in cents and the rate in hundredths of a percent, so 2200 stands for 22 %. The
    // loop multiplies the cents by 100 to reach the raw unit of Valuta.
    struct Caso {
        qint64 imponibileCent;
        int aliquota;
        qint64 attesaCent;
    };
    const Caso casi[] = {
        {10000, 2200, 2200},               // 100.00 at 22 %
        {5, 1000, 1},                      // 0.005 rounds up
        {15, 1000, 2},                     // 0.015
        {225, 2200, 50},                   // 0.495
        {1010, 500, 51},                   // 0.505
        {-5, 1000, -1},                    // credit note: halves away from zero
        {-225, 2200, -50},   {4, 1000, 0}, // 0.004 rounds down
        {123456, 0, 0},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(GeneraDemo::ImpostaAlCentesimo(Valuta::daGrezzo(c.imponibileCent * 100), c.aliquota),
                  Valuta::daGrezzo(c.attesaCent * 100))
            << c.imponibileCent << " al " << c.aliquota;
}

TEST_F(AziendaDemo, TotaleDelDocumentoESommaDelleRighe)
{
    // Row 1 holds the customer's or supplier's total, the integrated VAT of reverse charge and
    // intra-EU purchases included.
    const auto righe = Righe(
        "SELECT t.NumReg, t.Causale, d.ImportoMon,"
        " (SELECT SUM(Imponibile + Imposta) FROM MovPnIva i WHERE i.Anno = t.Anno AND i.NumReg = t.NumReg),"
        " (SELECT SUM(Imponibile) FROM MovPnIva i WHERE i.Anno = t.Anno AND i.NumReg = t.NumReg)"
        " FROM MovPnTes t JOIN MovPnDett d ON d.Anno = t.Anno AND d.NumReg = t.NumReg AND d.RigReg = 1"
        " WHERE EXISTS (SELECT 1 FROM MovPnIva i WHERE i.Anno = t.Anno AND i.NumReg = t.NumReg)");
    ASSERT_FALSE(righe.isEmpty());
    for (const QVariantList &r : righe) {
        // The integration in the sales register gives back to the supplier the VAT of the
        // purchase: its first row holds the VAT alone.
        const bool integrazione = r[1].toString() == "VIN" || r[1].toString() == "VRC";
        // With a taxable amount of 1000 and a tax of 220, the first row of a purchase holds 1220
        // and that of its integration 1220 - 1000 = 220. The absolute value is needed because
        // credit notes have negative VAT lines but positive journal rows.
        const Valuta totale = Denaro(r[3]);
        EXPECT_EQ(Denaro(r[2]), (integrazione ? totale - Denaro(r[4]) : totale).assoluto())
            << "registrazione " << r[0].toInt() << " " << r[1].toString().toStdString();
    }
    // Each integration follows its purchase: the same document, the purchase's VAT lines, the
    // sales register of its integrations.
    const auto coppie = Righe(
        "SELECT i.NumReg, i.PreProt, a.Causale, i.Causale, a.PreDoc = i.PreDoc AND a.NumDoc = i.NumDoc"
        " AND a.DataDoc = i.DataDoc AND a.DataReg = i.DataReg,"
        " (SELECT COUNT(*) FROM MovPnIva x JOIN MovPnIva y ON y.Anno = x.Anno AND y.NumReg = x.NumReg + 1"
        " AND y.RigaIva = x.RigaIva AND y.Iva = x.Iva AND y.Imponibile = x.Imponibile"
        " AND y.Imposta = x.Imposta WHERE x.Anno = a.Anno AND x.NumReg = a.NumReg),"
        " (SELECT COUNT(*) FROM MovPnIva x WHERE x.Anno = a.Anno AND x.NumReg = a.NumReg)"
        " FROM MovPnTes i JOIN MovPnTes a ON a.Anno = i.Anno AND a.NumReg = i.NumReg - 1"
        " WHERE i.Causale IN ('VIN', 'VRC')");
    ASSERT_FALSE(coppie.isEmpty());
    // The purchase is taken to be the registration numbered just before the integration. The last
    // two columns count its VAT lines repeated with the same line number, code, taxable amount and
    // tax, and its VAT lines altogether: equal counts mean that none was dropped or altered.
    for (const QVariantList &c : coppie) {
        SCOPED_TRACE(c[0].toInt());
        EXPECT_EQ(c[1].toString(), "VI");
        EXPECT_EQ(c[3].toString(), c[2].toString() == "AIC" ? "VIN" : "VRC");
        // The four comparisons of document and dates arrive as one SQL truth value. A NULL in any
        // of them gives no 1, so a missing document number fails here.
        EXPECT_EQ(c[4].toInt(), 1);
        EXPECT_EQ(c[5].toInt(), c[6].toInt());
        EXPECT_GT(c[6].toInt(), 0);
    }
}

TEST_F(AziendaDemo, ProtocolliSenzaBuchiPerLibro)
{
    // A book is a register kind and a prefix: the used-goods sales and purchases share "BU".
    const auto libri = Righe(
        "SELECT c.TipoReg || '/' || t.PreProt, t.Anno, COUNT(*), COUNT(DISTINCT t.NumProt), MIN(t.NumProt),"
        " MAX(t.NumProt) FROM MovPnTes t JOIN Causali c ON c.Causale = t.Causale WHERE t.PreProt IS NOT NULL"
        " GROUP BY c.TipoReg, t.PreProt, t.Anno");
    EXPECT_EQ(libri.size(), 8);
    for (const QVariantList &p : libri) {
        // As many distinct numbers as rows rules out repeats, and a range from 1 to the row count
        // then rules out gaps: the numbers 1, 2 and 4 would count three rows but reach 4.
        const int righe = p[2].toInt();
        EXPECT_EQ(p[3].toInt(), righe) << p[0].toString().toStdString();
        EXPECT_EQ(p[4].toInt(), 1) << p[0].toString().toStdString();
        EXPECT_EQ(p[5].toInt(), righe) << p[0].toString().toStdString();
    }
    // Protocol dates never go back as the numbers grow.
    EXPECT_TRUE(
        Righe("SELECT a.PreProt, a.NumProt FROM MovPnTes a JOIN Causali ca ON ca.Causale = a.Causale"
              " JOIN MovPnTes b ON b.PreProt = a.PreProt AND b.Anno = a.Anno AND b.NumProt = a.NumProt + 1"
              " JOIN Causali cb ON cb.Causale = b.Causale AND cb.TipoReg = ca.TipoReg"
              " WHERE b.DataProt < a.DataProt")
            .isEmpty());
    // Registrations without VAT lines carry no protocol.
    EXPECT_TRUE(Righe("SELECT NumReg FROM MovPnTes t WHERE (PreProt IS NULL) <>"
                      " NOT EXISTS (SELECT 1 FROM MovPnIva i WHERE i.Anno = t.Anno AND i.NumReg = t.NumReg)")
                    .isEmpty());
}

TEST_F(AziendaDemo, DueAttivitaMensileETrimestrale)
{
    // The parentheses around the expected list are required: the preprocessor would otherwise
    // split the macro's arguments at the commas inside the braces.
    EXPECT_EQ(Righe("SELECT DitAttivita FROM DitAttivita ORDER BY DitAttivita"),
              (QList<QVariantList>{{"01"}, {"02"}}));
    EXPECT_EQ(Righe("SELECT DitAttivita, TipoLiq FROM IvaRiep WHERE Anno = 2024 ORDER BY DitAttivita"),
              (QList<QVariantList>{{"01", "M"}, {"02", "T"}}));
    // The settlement multiplies purchase VAT by this percentage: no pro-rata means 100.
    EXPECT_EQ(
        Valore("SELECT COUNT(*) FROM IvaRiep WHERE PercDetrAcq = 100 AND PercDetrAcqAnnuale = 100").toInt(),
        2);
    // Every book belongs to an activity, and every VAT registration to a book.
    EXPECT_TRUE(Righe("SELECT Pref FROM LibriIva l WHERE NOT EXISTS"
                      " (SELECT 1 FROM DitAttivita a WHERE a.DitAttivita = l.Attivita)")
                    .isEmpty());
    // A book is looked up by year, register kind and prefix together, since the prefix alone can
    // belong to both a sales and a purchase book.
    EXPECT_TRUE(Righe("SELECT t.NumReg FROM MovPnTes t JOIN Causali c ON c.Causale = t.Causale"
                      " WHERE t.PreProt IS NOT NULL AND NOT EXISTS (SELECT 1 FROM LibriIva l"
                      " WHERE l.Anno = t.Anno AND l.TipoReg = c.TipoReg AND l.Pref = t.PreProt)")
                    .isEmpty());
    // Each activity has registrations in its books.
    for (const char *attivita : {"01", "02"})
        EXPECT_GT(Valore(QStringLiteral("SELECT COUNT(*) FROM MovPnTes t JOIN LibriIva l ON l.Anno = t.Anno"
                                        " AND l.Pref = t.PreProt WHERE l.Attivita = '%1'")
                             .arg(attivita))
                      .toInt(),
                  20)
            << attivita;
    EXPECT_EQ(Righe("SELECT TipoReg, Pref FROM LibriIva WHERE RegimeMargine = 'S' ORDER BY TipoReg, Pref"),
              (QList<QVariantList>{{"A", "BU"}, {"V", "BU"}}));
}

TEST_F(AziendaDemo, DateNellAnnoERegistrazioniDaAggiornare)
{
    // The column name is put into both places of the condition by one arg call, and the ISO text
    // of SQLite lets the year's limits be compared as text. Dates left empty are allowed.
    for (const char *colonna :
         {"DataReg", "DataDoc", "DataProt", "DataIncasso", "DataDocOrig", "FEDataRicSdi"})
        EXPECT_EQ(Valore(QStringLiteral("SELECT COUNT(*) FROM MovPnTes WHERE %1 IS NOT NULL"
                                        " AND (%1 < '2024-01-01' OR %1 > '2024-12-31')")
                             .arg(colonna))
                      .toInt(),
                  0)
            << colonna;
    // The company is delivered with no update run on it, so whoever runs one finds every
    // registration still to process.
    EXPECT_EQ(
        Valore("SELECT COUNT(*) FROM MovPnTes WHERE StatoIva IS NOT NULL OR StatoGio IS NOT NULL").toInt(),
        0);
    // NULL needs a condition of its own, since NOT IN gives no true result for it and the row
    // would go uncounted.
    EXPECT_EQ(
        Valore("SELECT COUNT(*) FROM MovPnTes WHERE IvaPerCassa NOT IN ('S', 'N') OR IvaPerCassa IS NULL")
            .toInt(),
        0);
    // A document may be registered on its own date or later, not before it exists.
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM MovPnTes WHERE DataDoc > DataReg").toInt(), 0);
    // Nothing of the cash-basis update either: no cash register, no giro entry, no last update.
    for (const char *tabella : {"MovPnCassaTes", "MovPnCassaDet", "MovPnCassaIncassi", "MovPnCassaIncDet"})
        EXPECT_EQ(Valore(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabella)).toInt(), 0) << tabella;
    EXPECT_EQ(
        Valore("SELECT COUNT(*) FROM IvaRiep WHERE IvaPerCassaUltAgg IS NOT NULL OR DataUltAgg IS NOT NULL")
            .toInt(),
        0);
    // A VAT period of its own only for a purchase of last month registered by the 15th.
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM MovPnTes WHERE PeriodoIva IS NOT NULL AND"
                     " (AnnoIva <> 2024 OR PeriodoIva <> CAST(strftime('%m', DataReg) AS INTEGER) - 1)")
                  .toInt(),
              0);
}

TEST_F(AziendaDemo, RiferimentiAlleTabelle)
{
    // The references are checked by looking for rows that point to nothing. With NOT EXISTS a row
    // whose code is NULL is reported as well, because nothing equals NULL.
    EXPECT_TRUE(
        Righe("SELECT Iva FROM MovPnIva i WHERE NOT EXISTS (SELECT 1 FROM TabIva t WHERE t.Iva = i.Iva)")
            .isEmpty());
    EXPECT_TRUE(Righe("SELECT Causale FROM MovPnTes m WHERE NOT EXISTS (SELECT 1 FROM Causali c WHERE "
                      "c.Causale = m.Causale)")
                    .isEmpty());
    // An account is identified by type, group, mastro and conto together; a match on some of them
    // is not enough.
    for (const char *tabella : {"MovPnDett", "MovPnIva"})
        EXPECT_TRUE(
            Righe(QStringLiteral("SELECT NumReg FROM %1 d WHERE NOT EXISTS (SELECT 1 FROM PianoConti p"
                                 " WHERE p.Tipo = d.TipoPartita AND p.Gruppo = d.GruppoPartita"
                                 " AND p.Mastro = d.MastroPartita AND p.Conto = d.ContoPartita)")
                      .arg(tabella))
                .isEmpty())
            << tabella;
    EXPECT_EQ(Righe("SELECT Moneta, NumDec FROM Monete ORDER BY Moneta"),
              (QList<QVariantList>{{"Euro", 2}, {"L.", 0}}));
    EXPECT_EQ(Valore("SELECT TipoContabilita FROM TabEseCoge WHERE Anno = 2024").toString(), "G");
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM PianoConti WHERE Tipo = '3'").toInt() > 30, true);
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM PianoConti WHERE Tipo = '2'").toInt() > 20, true);
}

TEST_F(AziendaDemo, CodiciIvaECausaliPerOgniCaso)
{
    // Each case pairs a description, printed on failure, with a query whose count must be above
    // zero. A new case needs only a new row in the table.
    struct Caso {
        const char *descrizione, *sql;
    };
    // Some queries look for registrations that use a code, others only for the code itself in
    // TabIva or Causali. A case of the second kind does not show that the company has any movement
    // of it.
    const Caso casi[] = {
        {"aliquote 22 10 5 4",
         "SELECT COUNT(*) FROM TabIva WHERE TipoIva = '0' AND Aliquota IN (22, 10, 5, 4)"
         " AND Iva IN ('22', '10', '5', '4')"},
        {"esente", "SELECT COUNT(*) FROM MovPnIva i JOIN TabIva t ON t.Iva = i.Iva WHERE t.TipoIva = '2'"},
        {"plafond",
         "SELECT COUNT(*) FROM MovPnIva i JOIN TabIva t ON t.Iva = i.Iva WHERE t.AggPlafond = 'S'"},
        {"indetraibile", "SELECT COUNT(*) FROM MovPnIva WHERE ImpostaND > 0"},
        {"reverse charge",
         "SELECT COUNT(*) FROM MovPnIva i JOIN TabIva t ON t.Iva = i.Iva WHERE t.RevCharge = 'S'"},
        {"split payment", "SELECT COUNT(*) FROM MovPnTes m JOIN Causali c ON c.Causale = m.Causale"
                          " WHERE c.SplitPay = 'S'"},
        {"intra UE", "SELECT COUNT(*) FROM MovPnTes m JOIN Causali c ON c.Causale = m.Causale"
                     " WHERE c.IntraCee = 'S' AND m.DatiIntraCee IS NOT NULL"},
        {"margine", "SELECT COUNT(*) FROM MovPnIva i JOIN TabIva t ON t.Iva = i.Iva WHERE t.IvaMargine > 0"},
        {"agenzie di viaggio", "SELECT COUNT(*) FROM TabIva WHERE A74InterCee = 'S'"},
        {"ventilazione acquisti", "SELECT COUNT(*) FROM MovPnIva WHERE ImpVentilazione > 0"},
        {"codice di ventilazione", "SELECT COUNT(*) FROM TabIva WHERE CodVentSpec IS NOT NULL"},
        {"corrispettivi da ventilare",
         "SELECT COUNT(*) FROM MovPnTes m JOIN Causali c ON c.Causale = m.Causale"
         " WHERE c.TipoCausale = 'CV'"},
        {"corrispettivi", "SELECT COUNT(*) FROM MovPnTes m JOIN Causali c ON c.Causale = m.Causale"
                          " WHERE c.TipoCausale = 'C'"},
        {"note di credito", "SELECT COUNT(*) FROM MovPnTes m JOIN Causali c ON c.Causale = m.Causale"
                            " WHERE c.NotaVar = 'S' AND m.NumDocOrig IS NOT NULL"},
        {"esigibilita differita",
         "SELECT COUNT(*) FROM Causali WHERE TipoCausale IN ('VS', 'AS', 'IS', 'PS')"},
        {"giroconto IVA", "SELECT COUNT(*) FROM Causali WHERE Causale = 'GIV' AND TipoCausale = 'G'"},
    };
    for (const Caso &c : casi)
        EXPECT_GT(Valore(c.sql).toInt(), 0) << c.descrizione;
    // Credit notes take amounts back: their VAT lines are negative.
    EXPECT_EQ(
        Valore("SELECT COUNT(*) FROM MovPnIva i JOIN MovPnTes m ON m.Anno = i.Anno AND m.NumReg = i.NumReg"
               " JOIN Causali c ON c.Causale = m.Causale WHERE (c.NotaVar = 'S') <> (i.Imponibile < 0)")
            .toInt(),
        0);
}

TEST_F(AziendaDemo, FattureIvaPerCassaConIncassiParzialiENota)
{
    // Row 1 of the journal entry supplies the customer's or supplier's account and the document
    // total. Credit notes are left out here and looked up invoice by invoice further down.
    const auto fatture = Righe(
        "SELECT t.NumReg, t.PreDoc, t.NumDoc, t.DataDoc, d.GruppoPartita, d.MastroPartita, d.ContoPartita,"
        " d.ImportoMon, c.TipoReg FROM MovPnTes t JOIN Causali c ON c.Causale = t.Causale"
        " JOIN MovPnDett d ON d.Anno = t.Anno AND d.NumReg = t.NumReg AND d.RigReg = 1"
        " WHERE t.IvaPerCassa = 'S' AND c.NotaVar = 'N'");
    ASSERT_FALSE(fatture.isEmpty());
    int conIncassoParzialeENota = 0;
    for (const QVariantList &f : fatture) {
        // An invoice is recognised by prefix, number and date of its document; its registration
        // number does not appear in the entries that settle it.
        const QString doc = QStringLiteral("PreDoc = '%1' AND NumDoc = '%2' AND DataDoc = '%3'")
                                .arg(f[1].toString(), f[2].toString(), f[3].toString());
        // Payments are registrations outside the VAT registers whose rows carry the same document
        // on the same account. PreDoc, NumDoc and DataDoc exist in both joined tables and need the
        // alias: "d.%1" gives it to the first, and the two replacements give it to the others.
        const auto incassi =
            Righe(QStringLiteral("SELECT d.ImportoMon, m.DataReg FROM MovPnDett d"
                                 " JOIN MovPnTes m ON m.Anno = d.Anno AND m.NumReg = d.NumReg"
                                 " JOIN Causali c ON c.Causale = m.Causale"
                                 " WHERE c.TipoReg IS NULL AND d.IvaPerCassa = 'S' AND d.%1"
                                 " AND d.GruppoPartita = '%2' AND d.MastroPartita = '%3'"
                                 " AND d.ContoPartita = '%4'")
                      .arg(doc, f[4].toString(), f[5].toString(), f[6].toString())
                      .replace(QStringLiteral(" AND NumDoc"), QStringLiteral(" AND d.NumDoc"))
                      .replace(QStringLiteral(" AND DataDoc"), QStringLiteral(" AND d.DataDoc")));
        // Credit notes refer to their invoice through the original-document columns. Without any,
        // the sum is NULL and Denaro makes it zero.
        const Valuta note = Denaro(Valore(
            QStringLiteral("SELECT SUM(d.ImportoMon) FROM MovPnTes m JOIN MovPnDett d ON d.Anno = m.Anno"
                           " AND d.NumReg = m.NumReg AND d.RigReg = 1 WHERE m.IvaPerCassa = 'S'"
                           " AND m.PreDocOrig = '%1' AND m.NumDocOrig = '%2' AND m.DataDocOrig = '%3'")
                .arg(f[1].toString(), f[2].toString(), f[3].toString())));
        Valuta incassato;
        for (const QVariantList &i : incassi) {
            incassato += Denaro(i[0]);
            // Both dates are ISO text, so the comparison follows the calendar, and a payment
            // registered on the very date of the invoice fails too.
            EXPECT_GT(i[1].toString(), f[3].toString()) << "incasso prima della fattura " << f[0].toInt();
        }
        const Valuta totale = Denaro(f[7]);
        // Payments and credit notes together may close the invoice but not go beyond it: on a
        // total of 1220, a payment of 500 and a note of 122 leave 598 open.
        EXPECT_LE(incassato + note, totale) << "fattura " << f[0].toInt();
        if (!note.eZero() && !incassi.isEmpty() && Denaro(incassi.front()[0]) < totale)
            ++conIncassoParzialeENota;
    }
    // One invoice at least must have both a credit note and a payment below its total, the case
    // where what is left to pay depends on both.
    EXPECT_GT(conIncassoParzialeENota, 0);
    // Collections of cash-basis invoices have no VAT register and carry the collection date.
    EXPECT_EQ(
        Valore("SELECT COUNT(*) FROM MovPnTes m JOIN Causali c ON c.Causale = m.Causale"
               " WHERE c.Causale IN ('INC', 'PAG') AND (c.TipoReg IS NOT NULL OR m.DataIncasso IS NULL)")
            .toInt(),
        0);
}

TEST_F(AziendaDemo, ParametriDellaDitta)
{
    QFile file(ParametriDemo::PercorsoAccanto(s_percorso));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    std::map<QString, QString> valori;
    // The parameter file holds one key=value pair on each line; the empty piece after the last
    // line break is skipped.
    for (const QByteArray &riga : file.readAll().split('\n')) {
        const QString testo = QString::fromUtf8(riga);
        // The value is everything after the first equals sign, so one that contains the sign
        // itself stays whole: "a=b=c" gives the key a and the value "b=c".
        if (!testo.isEmpty())
            valori[testo.section(QLatin1Char('='), 0, 0)] = testo.section(QLatin1Char('='), 1);
    }
    const std::pair<const char *, const char *> attesi[] = {
        {"CoGe.MultiAttivita", "S"}, {"CoGe.AnnoCorr", "2024"},   {"CoGe.DataInizCont", "01/01/2024"},
        {"Ditta.Moneta", "Euro"},    {"Ditta.CodEuro", "Euro"},   {"Ditta.CodLira", "L."},
        {"Ditta.RegIvaVen", "V"},    {"CoGe.IvaCassaAttiva", ""}, {"CauCon.CauGirIva", "GIV"},
        {"CoGe.IvaPerCassaA", ""},
    };
    // Looking up a key that is not in the map creates it with an empty text, so an absent
    // parameter compares as an empty one.
    for (const auto &[chiave, valore] : attesi)
        EXPECT_EQ(valori[chiave], valore) << chiave;
    EXPECT_FALSE(valori["Ditta.RagSoc"].isEmpty());
    // An Italian VAT number has eleven digits; here only the length is checked.
    EXPECT_EQ(valori["Ditta.PartIva"].size(), 11);
    // The giro-entry causal and the cash-basis VAT accounts exist in the company.
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM Causali WHERE Causale = 'GIV' AND TipoReg IS NULL").toInt(), 1);
    // The three parts of the account are read from the parameters instead of being written here,
    // so the two files of the company are checked against each other.
    EXPECT_EQ(Valore(QStringLiteral("SELECT COUNT(*) FROM PianoConti WHERE Gruppo = '%1' AND Mastro = '%2'"
                                    " AND Conto = '%3'")
                         .arg(valori["CauCon.GruppoIvaCassaC"], valori["CauCon.MastroIvaCassaC"],
                              valori["CauCon.ContoIvaCassaC"]))
                  .toInt(),
              1);
}

TEST_F(AziendaDemo, FileEsistenteNonVieneToccato)
{
    // The fingerprint is taken before and after the refused creation: the error message alone
    // would not show that the tables kept their rows.
    const QByteArray prima = Impronta(s_conn->Db());
    QString errore;
    EXPECT_FALSE(GeneraDemo::CreaFileSqlite(s_percorso, OpzioniDemo{}, &errore));
    EXPECT_TRUE(errore.contains("esiste già")) << errore.toStdString();
    EXPECT_EQ(Impronta(s_conn->Db()), prima);
    EXPECT_TRUE(QFile::exists(ParametriDemo::PercorsoAccanto(s_percorso)));
}

TEST_F(AziendaDemo, StessoSemeStessoContenuto)
{
    QTemporaryDir dir;
    const QString altro = dir.filePath("stessa.sqlite");
    const QString diverso = dir.filePath("diversa.sqlite");
    QString errore;
    ASSERT_TRUE(GeneraDemo::CreaFileSqlite(altro, OpzioniDemo{}, &errore)) << errore.toStdString();
    OpzioniDemo opzioni;
    // A company from another seed must differ. Without it, equal fingerprints could also come from
    // a generator that ignores the seed or a hash that misses the data.
    opzioni.seme = 7;
    ASSERT_TRUE(GeneraDemo::CreaFileSqlite(diverso, opzioni, &errore)) << errore.toStdString();
    // The connections are declared after the folder, so they are closed before it is deleted.
    const Connessione stessa(QStringLiteral("QSQLITE"), altro);
    const Connessione seme7(QStringLiteral("QSQLITE"), diverso);
    EXPECT_EQ(Impronta(stessa.Db()), Impronta(s_conn->Db()));
    EXPECT_NE(Impronta(seme7.Db()), Impronta(s_conn->Db()));
}

TEST(AziendaDemoAnni, VersamentoMinimoIvaSecondoLAnno)
{
    // The minimum periodic VAT payment: 25.82 euro up to 2023, 100 euro from 2024, for each activity.
    const std::pair<int, const char *> casi[] = {{2023, "25.82"}, {2024, "100.00"}, {2025, "100.00"}};
    QTemporaryDir dir;
    for (const auto &[anno, minimo] : casi) {
        OpzioniDemo opzioni;
        opzioni.anno = anno;
        // A small company is enough, since the minimum is read from IvaRiep, which has one row for
        // each activity whatever the number of registrations.
        opzioni.registrazioni = 20;
        const QString percorso = dir.filePath(QStringLiteral("anno%1.sqlite").arg(anno));
        QString errore;
        ASSERT_TRUE(GeneraDemo::CreaFileSqlite(percorso, opzioni, &errore)) << anno << errore.toStdString();
        const Connessione conn(QStringLiteral("QSQLITE"), percorso);
        QSqlQuery q(conn.Db());
        ASSERT_TRUE(q.exec("SELECT Anno, DitAttivita, ImpMinVersIva FROM IvaRiep ORDER BY DitAttivita"));
        int righe = 0;
        while (q.next()) {
            ++righe;
            EXPECT_EQ(q.value(0).toInt(), anno);
            // The expected amount is built from decimal text, so it never passes through a binary
            // fraction. Dereferencing the result is fine as the literals in the table above are
            // valid amounts.
            EXPECT_EQ(Denaro(q.value(2)), *Valuta::daTesto(QString::fromLatin1(minimo)))
                << anno << " " << q.value(1).toString().toStdString();
        }
        // The count shows that both activities were really compared; on an empty table the loop
        // would have checked nothing.
        EXPECT_EQ(righe, 2) << anno;
    }
}

TEST(AziendaDemoPiccola, PocheRegistrazioniRestanoCoerenti)
{
    // Below the size of the fixed cash-basis story the company is still whole and balanced.
    QTemporaryDir dir;
    for (int n : {1, 5, 19, 20}) {
        OpzioniDemo opzioni;
        opzioni.registrazioni = n;
        const QString percorso = dir.filePath(QStringLiteral("piccola%1.sqlite").arg(n));
        QString errore;
        ASSERT_TRUE(GeneraDemo::CreaFileSqlite(percorso, opzioni, &errore)) << n << errore.toStdString();
        const Connessione conn(QStringLiteral("QSQLITE"), percorso);
        QSqlQuery q(conn.Db());
        // Integrations are left out of the count because they are added beyond the number asked
        // for, and even a tiny company may contain some.
        ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM MovPnTes WHERE Causale NOT IN ('VIN', 'VRC')") && q.next());
        EXPECT_EQ(q.value(0).toInt(), n);
        ASSERT_TRUE(
            q.exec("SELECT COUNT(*) FROM (SELECT NumReg FROM MovPnDett GROUP BY Anno, NumReg HAVING"
                   " ROUND(SUM(CASE WHEN DareAvere = 'D' THEN ImportoMon ELSE -ImportoMon END), 4) <> 0)") &&
            q.next());
        EXPECT_EQ(q.value(0).toInt(), 0) << n;
    }
}

// A shop's receipts to spread by ventilation are spread by its purchases for resale of the year up to
// their VAT period: receipts before the first of them left January's settlement with nothing of the
// year to spread them by (seeds 9002 and 9012 of 120 registrations did so). Whatever the seed and
// size, each activity's first receipts to spread come in or after the VAT period of its first
// purchase whose lines feed the base.
TEST(AziendaDemoSemi, CorrispettiviDaVentilareDopoIlPrimoAcquistoPerLaRivendita)
{
    QTemporaryDir dir;
    int conCorrispettivi = 0;
    // Three sizes by eleven seeds make 33 companies, each in its own file because CreaFileSqlite
    // refuses a path that exists.
    for (const int registrazioni : {40, 120, 400})
        for (const quint64 seme : {9002, 9012, 9001, 9003, 9004, 9005, 9006, 9007, 9008, 9009, 20240917}) {
            SCOPED_TRACE(
                QStringLiteral("seme %1, %2 registrazioni").arg(seme).arg(registrazioni).toStdString());
            OpzioniDemo opzioni;
            opzioni.seme = seme;
            opzioni.registrazioni = registrazioni;
            const QString percorso =
                dir.filePath(QStringLiteral("seme%1_%2.sqlite").arg(seme).arg(registrazioni));
            QString errore;
            ASSERT_TRUE(GeneraDemo::CreaFileSqlite(percorso, opzioni, &errore)) << errore.toStdString();
            const Connessione conn(QStringLiteral("QSQLITE"), percorso);
            // The VAT month of each registration: its own VAT period, else the month it is registered in.
            const QString mese =
                QStringLiteral("COALESCE(T.PeriodoIva, CAST(strftime('%m', T.DataReg) AS INTEGER))");
            // The activity is not taken from the registration but from its book, found by year,
            // register kind and prefix.
            const QString daLibro = QStringLiteral(
                " FROM MovPnTes T JOIN Causali C ON C.Causale = T.Causale"
                " JOIN LibriIva L ON L.Anno = T.Anno AND L.TipoReg = C.TipoReg AND L.Pref = T.PreProt");
            // For each activity, the earliest VAT month with receipts to spread and the earliest
            // with purchases that feed the base.
            std::map<QString, int> primiCorrispettivi, primiAcquisti;
            QSqlQuery q(conn.Db());
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT L.Attivita, MIN(%1)").arg(mese) + daLibro +
                               QStringLiteral(" WHERE C.TipoCausale = 'CV' GROUP BY L.Attivita")))
                << q.lastError().text().toStdString();
            while (q.next())
                primiCorrispettivi[q.value(0).toString()] = q.value(1).toInt();
            // The VAT period counts, not the day of registration: a purchase registered on 10
            // February with VAT period 1 counts for January, so receipts of January are accepted,
            // 1 against 1.
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT L.Attivita, MIN(%1)").arg(mese) + daLibro +
                               QStringLiteral(" JOIN MovPnIva I ON I.Anno = T.Anno AND I.NumReg = T.NumReg"
                                              " WHERE C.TipoReg = 'A' AND I.ImpVentilazione <> 0"
                                              " GROUP BY L.Attivita")))
                << q.lastError().text().toStdString();
            while (q.next())
                primiAcquisti[q.value(0).toString()] = q.value(1).toInt();
            for (const auto &[attivita, corrispettivi] : primiCorrispettivi) {
                SCOPED_TRACE(attivita.toStdString());
                ++conCorrispettivi;
                const auto acquisti = primiAcquisti.find(attivita);
                // An activity with receipts but no such purchase fails here, and the comparison
                // below is skipped because the iterator then points to no entry.
                EXPECT_TRUE(acquisti != primiAcquisti.end())
                    << "receipts to spread without purchases for resale";
                if (acquisti != primiAcquisti.end()) {
                    EXPECT_LE(acquisti->second, corrispettivi);
                }
            }
        }
    // The companies hold receipts to spread: the check is not empty.
    EXPECT_GE(conCorrispettivi, 30);
}

using AziendaDemoPostgres = ConPostgres;

// Loads the same company through ODBC and into a SQLite file, then compares the fingerprints. Both
// loads must receive the same options, since seed and size decide the content.
TEST_F(AziendaDemoPostgres, CaricataViaOdbcUgualeASqlite)
{
    const QString connessione = qEnvironmentVariable("SF_ODBC_CONNECT");
    OpzioniDemo opzioni;
    opzioni.registrazioni = 300;

    QTemporaryDir dir;
    const QString percorso = dir.filePath("riferimento.sqlite");
    QString errore;
    ASSERT_TRUE(GeneraDemo::CreaFileSqlite(percorso, opzioni, &errore)) << errore.toStdString();
    const Connessione sqlite(QStringLiteral("QSQLITE"), percorso);

    // A schema of its own, dropped at the end, so the test leaves the server as it found it.
    Connessione odbc(QStringLiteral("QODBC"), connessione);
    QSqlDatabase db = odbc.Db();
    ASSERT_TRUE(db.isOpen()) << db.lastError().text().toStdString();
    const QString schema = QStringLiteral("demo_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("CREATE SCHEMA " + schema)) << q.lastError().text().toStdString();
    // Tables are created and read by unqualified names, so the search path must lead to the new
    // schema before the load begins.
    ASSERT_TRUE(q.exec("SET search_path TO " + SchemaProvaPg::Percorso(schema)))
        << q.lastError().text().toStdString();
    const bool caricata = GeneraDemo::Carica(db, opzioni, &errore);
    // Recorded without leaving the test, so that the schema is dropped even after a failed load.
    // The fingerprints are compared only when there is a full company to read.
    EXPECT_TRUE(caricata) << errore.toStdString();
    if (caricata) {
        EXPECT_EQ(Impronta(db), Impronta(sqlite.Db()));
    }
    EXPECT_TRUE(q.exec("SET search_path TO public"));
    EXPECT_TRUE(q.exec("DROP SCHEMA " + schema + " CASCADE")) << q.lastError().text().toStdString();
    // The statement is released before its connection is closed; db and q then go out of scope
    // ahead of odbc, whose destructor removes the connection name.
    q.finish();
    odbc.Chiudi();
}

} // namespace
