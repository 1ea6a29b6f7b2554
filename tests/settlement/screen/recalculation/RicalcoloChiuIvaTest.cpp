// "Ricalcolo Op.Att/Pass" through the settlement window over the demo company, on SQLite and on
// PostgreSQL: the operations lines of the stored periods rebuilt from the entries, every other
// column and every registration's VAT state left as they were, the twins empty at the end, and the
// requests refused before anything is written.
#include "AggioIva.h"
#include "AziendaProva.h"
#include "AziendaUtilAiuto.h"
#include "BloccoLibro.h"
#include "FinestraChiuIvaProva.h"
#include "GeneraDemo.h"
#include "Globali.h"
#include "IvaPerCassa.h"
#include "ParametriDemo.h"
#include "SenzaFattureIvaPerCassa.h"

#include <QCheckBox>
#include <QFile>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace FinestraChiuIvaProva;

namespace
{

constexpr qint16 Anno = 2024;
const QString Attivita = QStringLiteral("01");

// The columns that the recalculation rewrites.
const QStringList ColonneOperazioni = {QStringLiteral("opattive"), QStringLiteral("cessintra"),
                                       QStringLiteral("oppass"), QStringLiteral("acqintra")};

// Every stored row, column by column: "period:column" -> value as the driver gives it.
using Righe = QMap<QString, QString>;

class Ricalcolo : public SuAzienda
{
protected:
    void SetUp() override
    {
        SuAzienda::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        OpzioniDemo opz;
        opz.registrazioni = 200; // February then holds ordinary sales of activity 01
        QSqlDatabase qdb = az->db.DatabaseDao(az->conn);
        QString errore;
        ASSERT_TRUE(GeneraDemo(opz).Genera(qdb, &errore)) << errore.toStdString();
        for (const auto &p : ParametriDemo::Elenco(opz))
            m_parametri.insert(p.first.toLower(), p.second);
        // Without the cash-basis scheme the periods' figures come from the VAT update alone.
        m_parametri.insert(QStringLiteral("coge.ivacassaattiva"), QStringLiteral("N"));
        ASSERT_EQ(SenzaFattureIvaPerCassa(qdb), QString());

        // The terminal prints to a fixed-length file: no printer is looked for.
        gsFileIni = m_cartella.filePath(QStringLiteral("terminale.ini"));
        QFile ini(gsFileIni);
        const QByteArray opzioni = "[Opzioni Stampa]\r\nStaVid=3\r\nFisFileName=" +
                                   m_cartella.filePath(QStringLiteral("chiusura.txt")).toUtf8() + "\r\n";
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly) && ini.write(opzioni) > 0);
        ini.close();
        gtDataLav = QDate(2024, 3, 15);
        gsMoneta = QStringLiteral("Euro");
        gsCodEuro = QStringLiteral("Euro");
        gsCodLira = QStringLiteral("L.");
        giNumDecEuro = 2;
        giNumDecLira = 0;
        gsArrotIvaEuro = QStringLiteral("A");
        m_aiuto.Inizializza(nullptr, nullptr, &az->db, az->conn, qint32(0x80000005), 255);
        AziendaUtil::Impostazioni() = {};
        AziendaUtil::Impostazioni().ggAziAiuti = &m_aiuto;

        // Periods 1 to 3 stored, with figures of their own in every line the recalculation must
        // leave alone.
        for (qint16 p = 1; p <= 3; ++p)
            az->Esegui(
                QStringLiteral("INSERT INTO IvaDichPeriod (Anno, DitAttivita, Periodo, OpAttive, CessIntra,"
                               " OpPass, AcqIntra, IvaDebPeriodo, IvaCredPeriodo, CreditoPrec, DaTrasmettere)"
                               " VALUES (?, ?, ?, 1, 2, 3, 4, ?, ?, 7.5, 'N')"),
                {Variant(Anno), Variant(Attivita), Variant(p), Variant(qint32(100 * p)),
                 Variant(qint32(10 * p))});
        // Half the registrations already through the VAT update.
        az->Esegui(QStringLiteral("UPDATE MovPnTes SET StatoIva = 'A' WHERE NumReg % 2 = 0"));
    }

    void TearDown() override
    {
        delete f;
        AziendaUtil::Impostazioni() = {};
        gsFileIni.clear();
    }

    ContestoChiuIva Contesto()
    {
        ContestoChiuIva c;
        c.db = &az->db;
        c.conn = az->conn;
        c.leggiParam = [this](const QString &nome, const QString &predefinito) {
            return m_parametri.value(nome.toLower(), predefinito);
        };
        c.cercaPrimaDataNonAggCassa = [this, leggi = c.leggiParam](QDate &data, const QString &limite,
                                                                   QString *errore) {
            return IvaPerCassa::CercaPrimaDataNonAgg(az->db, az->conn, leggi, data, limite, errore);
        };
        c.terminale = QStringLiteral("T1");
        c.dataLav = gtDataLav;
        c.arrotIvaEuro = gsArrotIvaEuro;
        return c;
    }

    // The window as the frame opens it, on "Ricalcolo Op.Att/Pass" up to the period given.
    void Apri(const QString &finoAl)
    {
        pilota.Premi(QStringLiteral("Ok"));
        f = new frmChiuIva(Contesto());
        f->setOsKeySec(QStringLiteral("ChiuIva"));
        f->Form_Load();
        ASSERT_EQ(f->oiLoadOk(), 1);
        MostraAttiva(f);
        ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
        Opt(QStringLiteral("OptTipoChiusura"), 2)->click();
        // A null text leaves the field as the load left it, never entered.
        if (!finoAl.isNull())
            Digita(f, f->Txt(28), finoAl);
    }

    // "&Stampa", the messages of the run answered with "Ok"; the texts shown.
    QStringList Stampa(int messaggi = 0)
    {
        const int prima = int(pilota.Testi().size());
        for (int i = 0; i < messaggi; ++i)
            pilota.Premi(QStringLiteral("Ok"));
        Premi(f, QStringLiteral("ComStampa"));
        EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0 && !f->InElaborazione(); }));
        return pilota.Testi().mid(prima);
    }

    QRadioButton *Opt(const QString &gruppo, int indice)
    {
        return f->findChild<QRadioButton *>(QStringLiteral("%1(%2)").arg(gruppo).arg(indice));
    }

    Righe RigheMemorizzate()
    {
        Righe r;
        QSqlQuery q(az->db.DatabaseDao(az->conn));
        EXPECT_TRUE(
            q.exec(QStringLiteral("SELECT * FROM IvaDichPeriod ORDER BY Anno, DitAttivita, Periodo")));
        while (q.next()) {
            const QSqlRecord rec = q.record();
            const QString periodo = q.value(QStringLiteral("Periodo")).toString();
            for (int i = 0; i < rec.count(); ++i)
                r.insert(periodo + u':' + rec.fieldName(i).toLower(), q.value(i).toString());
        }
        return r;
    }

    // The cells that differ between two readings.
    static QStringList Differenze(const Righe &prima, const Righe &dopo)
    {
        QStringList d;
        for (auto it = dopo.cbegin(); it != dopo.cend(); ++it)
            if (prima.value(it.key()) != it.value())
                d << it.key();
        for (auto it = prima.cbegin(); it != prima.cend(); ++it)
            if (!dopo.contains(it.key()))
                d << it.key();
        return d;
    }

    Valuta Importo(const QString &colonna, int periodo)
    {
        return UtilComuni::AValuta(
            az->Valore(QStringLiteral("SELECT %1 AS v FROM IvaDichPeriod"
                                      " WHERE Anno = ? AND DitAttivita = ? AND Periodo = ?")
                           .arg(colonna),
                       {Variant(Anno), Variant(Attivita), Variant(qint16(periodo))}));
    }

    QString StatiIva()
    {
        QSqlQuery q(az->db.DatabaseDao(az->conn));
        EXPECT_TRUE(
            q.exec(QStringLiteral("SELECT Anno, NumReg, StatoIva FROM MovPnTes ORDER BY Anno, NumReg")));
        QString s;
        while (q.next())
            s += QStringLiteral("%1/%2=%3;")
                     .arg(q.value(0).toString(), q.value(1).toString(),
                          q.value(2).isNull() ? QStringLiteral("null") : q.value(2).toString());
        return s;
    }

    // The rows left in the working twins.
    qint32 RigheGemelle()
    {
        qint32 n = 0;
        for (const char *t : {"IvaProgApp", "IvaProgPeriodApp", "MovPnCassaTesApp", "MovPnCassaDetApp",
                              "MovPnCassaIncassiApp", "MovPnCassaIncDetApp"})
            n += UtilComuni::ALong(
                az->Valore(QStringLiteral("SELECT COUNT(*) AS v FROM %1").arg(QString::fromLatin1(t))));
        return n;
    }

    BloccoLibro::Stato BloccoLiquidazione()
    {
        return BloccoLibro::Sonda(
            az->db, az->conn,
            BloccoLibro::Chiave({QStringLiteral("ChiusuraIva"), QString::number(Anno), Attivita}));
    }

    QTemporaryDir m_cartella;
    QHash<QString, QString> m_parametri;
    AziAiuto m_aiuto;
    PilotaModali pilota;
    QPointer<frmChiuIva> f;
};

// An ordinary February sale at 22 %, not under the cash-basis scheme, with its VAT line.
struct Vendita {
    qint16 anno = 0;
    qint32 numReg = 0;
    qint32 rigaIva = 0;
};

TEST_P(Ricalcolo, RicalcolaLeOperazioniDelPeriodoModificatoESoloQuelle)
{
    const Righe iniziali = RigheMemorizzate();
    const QString statiIniziali = StatiIva();
    Apri(QStringLiteral("3"));
    // Chosen on "Esecuzione", the recalculation runs as a trial.
    Opt(QStringLiteral("OptTipoElab"), 1)->click();
    const QStringList primi = Stampa();
    EXPECT_TRUE(primi.isEmpty()) << primi.join(u'|').toStdString();
    EXPECT_TRUE(Opt(QStringLiteral("OptTipoElab"), 0)->isChecked());

    // Only the operations columns were written, in every period.
    const Righe dopoPrimo = RigheMemorizzate();
    for (const QString &cella : Differenze(iniziali, dopoPrimo))
        EXPECT_TRUE(ColonneOperazioni.contains(cella.section(u':', 1))) << cella.toStdString();
    EXPECT_EQ(StatiIva(), statiIniziali);
    EXPECT_EQ(RigheGemelle(), 0);
    EXPECT_EQ(BloccoLiquidazione(), BloccoLibro::Stato::Libero);
    // Sales were made in every period: the lines hold the period's figures, not the stored ones.
    for (int p = 1; p <= 3; ++p)
        EXPECT_NE(Importo(QStringLiteral("OpAttive"), p), Valuta::daDouble(1)) << p;

    // A February sale grows by 1.000,00 of taxable: VP1 of February grows by as much, nothing else.
    Vendita v;
    {
        QSqlQuery q(az->db.DatabaseDao(az->conn));
        q.prepare(QStringLiteral(
            "SELECT T.Anno, T.NumReg, MIN(I.RigaIva) FROM MovPnTes T"
            " INNER JOIN MovPnIva I ON T.Anno = I.Anno AND T.NumReg = I.NumReg"
            " WHERE T.Causale = 'FV' AND T.PreProt = 'V' AND COALESCE(T.IvaPerCassa, 'N') = 'N'"
            " AND T.DataReg >= ? AND T.DataReg <= ? AND I.Iva = '22'"
            " GROUP BY T.Anno, T.NumReg ORDER BY T.Anno, T.NumReg"));
        q.addBindValue(QDate(2024, 2, 1));
        q.addBindValue(QDate(2024, 2, 29));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        ASSERT_TRUE(q.next());
        v = {qint16(q.value(0).toInt()), q.value(1).toInt(), q.value(2).toInt()};
    }
    const Valuta febbraio = Importo(QStringLiteral("OpAttive"), 2);
    az->Esegui(QStringLiteral("UPDATE MovPnIva SET Imponibile = Imponibile + 1000"
                              " WHERE Anno = ? AND NumReg = ? AND RigaIva = ?"),
               {Variant(v.anno), Variant(v.numReg), Variant(v.rigaIva)});
    const QString statiPrima = StatiIva();
    const QStringList secondi = Stampa();
    EXPECT_TRUE(secondi.isEmpty()) << secondi.join(u'|').toStdString();
    const Righe dopoSecondo = RigheMemorizzate();
    EXPECT_EQ(Differenze(dopoPrimo, dopoSecondo), QStringList{QStringLiteral("2:opattive")});
    EXPECT_EQ(Importo(QStringLiteral("OpAttive"), 2), febbraio + Valuta::daDouble(1000));
    EXPECT_EQ(StatiIva(), statiPrima);
    EXPECT_EQ(RigheGemelle(), 0);
}

// A period already transmitted keeps what was transmitted; the others are recalculated, and the
// settlement of the year and activity stays locked while the periods run.
TEST_P(Ricalcolo, UnPeriodoTrasmessoRestaComeFuTrasmesso)
{
    az->Esegui(QStringLiteral("UPDATE IvaDichPeriod SET Protocollo = 'P-2024-2' WHERE Periodo = 2"));
    const Righe iniziali = RigheMemorizzate();
    Apri(QStringLiteral("3"));
    BloccoLibro::Stato bloccoDurante = BloccoLibro::Stato::Errore;
    pilota.Premi(QStringLiteral("Ok"), [&](QWidget *) { bloccoDurante = BloccoLiquidazione(); });
    Premi(f, QStringLiteral("ComStampa"));
    ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0 && !f->InElaborazione(); }));
    // After the start-up warning of the load.
    EXPECT_EQ(pilota.Testi().mid(1),
              QStringList{QStringLiteral(
                  "Periodo 2 già trasmesso: le operazioni attive e passive non vengono ricalcolate")});
    EXPECT_EQ(bloccoDurante, BloccoLibro::Stato::Occupato);
    QStringList cambiate;
    for (const QString &cella : Differenze(iniziali, RigheMemorizzate()))
        cambiate << cella.section(u':', 0, 0);
    cambiate.removeDuplicates();
    cambiate.sort();
    EXPECT_EQ(cambiate, (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    EXPECT_EQ(RigheGemelle(), 0);
    EXPECT_EQ(BloccoLiquidazione(), BloccoLibro::Stato::Libero);
}

// An article 74-ter activity is recalculated on "Riepilogativa".
TEST_P(Ricalcolo, Attivita74TerRiepilogativa)
{
    az->Esegui(QStringLiteral("UPDATE IvaRiep SET Art74Ter = 'S' WHERE Anno = 2024 AND DitAttivita = '01'"));
    const Righe iniziali = RigheMemorizzate();
    Apri(QStringLiteral("2"));
    Opt(QStringLiteral("OptTipoChiusura74Ter"), 2)->click();
    const QStringList testi = Stampa();
    EXPECT_TRUE(testi.isEmpty()) << testi.join(u'|').toStdString();
    QStringList cambiate;
    for (const QString &cella : Differenze(iniziali, RigheMemorizzate())) {
        EXPECT_TRUE(ColonneOperazioni.contains(cella.section(u':', 1))) << cella.toStdString();
        cambiate << cella.section(u':', 0, 0);
    }
    cambiate.removeDuplicates();
    cambiate.sort();
    EXPECT_EQ(cambiate, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(RigheGemelle(), 0);
}

TEST_P(Ricalcolo, RichiesteRifiutatePrimaDiScrivere)
{
    struct Caso {
        const char *nome;
        const char *finoAl;
        std::function<void()> prepara;
        QString messaggio;
        int campoFuoco; // the field that gets the focus back, 0 for none
    };
    std::unique_ptr<BloccoLibro> altrui;
    const Caso casi[] = {
        {"periodo_non_memorizzato", "3",
         [this] { az->Esegui(QStringLiteral("DELETE FROM IvaDichPeriod WHERE Periodo = 2")); },
         QStringLiteral("Non e' ancora stato elaborato il periodo 2 impossibile completare l'elaborazione"),
         0},
        {"periodo_finale_mai_inserito", nullptr, [] {},
         QStringLiteral("Inserire il periodo finale per il ricalcolo"), 28},
        // Left empty, zero or beyond the year, the field is wrong: refused as any wrong field.
        {"periodo_finale_vuoto", "", [] {}, QStringLiteral("Ci sono dei dati errati"), 28},
        {"periodo_finale_zero", "0", [] {}, QStringLiteral("Ci sono dei dati errati"), 28},
        {"periodo_oltre_l_anno", "13", [] {}, QStringLiteral("Ci sono dei dati errati"), 28},
        {"liquidazione_in_corso_altrove", "3",
         [this, &altrui] {
             altrui = std::make_unique<BloccoLibro>(
                 az->db, az->conn,
                 BloccoLibro::Chiave({QStringLiteral("ChiusuraIva"), QString::number(Anno), Attivita}),
                 QStringLiteral("T9"));
             ASSERT_TRUE(altrui->Preso());
         },
         QStringLiteral(
             "La chiusura IVA dell'anno 2024 dell'attività \"01\" è in corso sul terminale \"T9\""),
         0},
        {"aggiornamento_iva_in_corso_altrove", "3",
         [this, &altrui] {
             altrui = std::make_unique<BloccoLibro>(az->db, az->conn, AggioIva::ChiaveBloccoAggiornamento(),
                                                    QStringLiteral("T9"));
             ASSERT_TRUE(altrui->Preso());
         },
         QStringLiteral(
             "C'è un aggiornamento IVA in corso sul terminale \"T9\": riprovare quando sarà terminato"),
         0},
        {"attivita_74ter_non_riepilogativa", "3",
         [this] {
             az->Esegui(QStringLiteral(
                 "UPDATE IvaRiep SET Art74Ter = 'S' WHERE Anno = 2024 AND DitAttivita = '01'"));
             f->LeggiDatiInizialiIva();
             Opt(QStringLiteral("OptTipoChiusura74Ter"), 1)->click();
         },
         QStringLiteral("Per 74Ter selezionare 'Riepilogativa'"), 0},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.nome);
        const Righe prima = RigheMemorizzate();
        Apri(caso.finoAl ? QString::fromLatin1(caso.finoAl) : QString());
        caso.prepara();
        const Righe preparate = RigheMemorizzate();
        const QStringList testi = Stampa(1);
        EXPECT_EQ(testi, QStringList{caso.messaggio});
        EXPECT_TRUE(Differenze(preparate, RigheMemorizzate()).isEmpty());
        EXPECT_EQ(RigheGemelle(), 0);
        if (caso.campoFuoco) {
            EXPECT_EQ(f->focusWidget(), f->Txt(caso.campoFuoco));
        }
        altrui.reset();
        EXPECT_EQ(BloccoLiquidazione(), BloccoLibro::Stato::Libero);
        delete f;
        // Each case starts from the fixture's rows.
        az->Esegui(QStringLiteral("DELETE FROM IvaDichPeriod"));
        for (auto it = prima.cbegin(); it != prima.cend(); ++it)
            if (it.key().endsWith(QStringLiteral(":periodo")))
                az->Esegui(QStringLiteral(
                               "INSERT INTO IvaDichPeriod (Anno, DitAttivita, Periodo, OpAttive, CessIntra,"
                               " OpPass, AcqIntra) VALUES (?, ?, ?, 1, 2, 3, 4)"),
                           {Variant(Anno), Variant(Attivita), Variant(qint16(it.value().toInt()))});
        az->Esegui(
            QStringLiteral("UPDATE IvaRiep SET Art74Ter = 'N' WHERE Anno = 2024 AND DitAttivita = '01'"));
    }
}

INSTANTIATE_TEST_SUITE_P(Backend, Ricalcolo, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         ::testing::PrintToStringParamName());

} // namespace
