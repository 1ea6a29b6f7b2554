// A company file without the program's own table (IvaDichPeriodStampa), as the suite's other programs
// make it, settles as any other: opened as the program opens it at its start, it gets the table and its
// definitive runs keep their figures; where the table cannot be added or written (a read-only launch, a
// PostgreSQL clerk's login that may create no table or is not granted it), a definitive run prints, stores
// its row without the figures and says why at its end, and its reprint prints as a row of an earlier
// build, with its note. Through the real settlement window, on SQLite and PostgreSQL.
#include "AnnoLiquidato.h"
#include "Globali.h"
#include "ImpiegatoPg.h"
#include "IndiciDitta.h"
#include "MenuClient.h"
#include "MenuServerThread.h"
#include "SchemaDb.h"
#include "utilprgDb.h"

#include <QCheckBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace
{

const QString Confermi = QStringLiteral("Confermi la chiusura IVA ?");
const QString Aggiunta = QStringLiteral("Tabella IvaDichPeriodStampa aggiunta all'archivio della ditta");

QString NonAggiunta(const QString &perche)
{
    return QStringLiteral(
               "Tabella IvaDichPeriodStampa non aggiunta all'archivio della ditta (%1): le chiusure "
               "IVA definitive non conserveranno le cifre della loro stampa, che le ristampe "
               "ricaveranno dai dati del momento")
        .arg(perche);
}

// The last words of a definitive run that kept no figures.
QString NonConservate(const QString &perche)
{
    return QStringLiteral(
               "La chiusura è stata memorizzata senza le cifre della sua stampa, che la sua ristampa "
               "ricaverà dai dati del momento, perché ") +
           perche + u'.';
}

const QString SenzaTabella = QStringLiteral(
    "l'archivio della ditta non ha la tabella IvaDichPeriodStampa, che il programma vi aggiunge aprendo la "
    "ditta quando può");

// The note over the result of a reprint whose definitive kept nothing.
bool ConNota(const QString &foglio)
{
    return foglio.contains(
        QStringLiteral("(Ristampa di una liquidazione memorizzata senza le cifre della sua stampa:"));
}

// A sheet without its page numbers ("3/2024").
QString SenzaPagine(const QString &foglio)
{
    static const QRegularExpression pagina(QStringLiteral(" +\\d+/20\\d\\d(?![\\d/])"));
    return QString(foglio).replace(pagina, QStringLiteral(" #/####"));
}

using ImpiegatoPg::RegistroTabelle;

// Activity "01" settled from January of 2024, selling 2.000,00 + 440,00 in January and 1.000,00 + 220,00
// in February, VAT-updated, on a company file made without the program's table.
template <class Caso> class SenzaTabellaPropria : public SuMotore<Caso, AnnoLiquidato>
{
protected:
    using AnnoLiquidato::az;

    void PreparaCaso() override
    {
        this->Prepara(this->MotoreDelCaso());
        az->Esegui(
            QStringLiteral("UPDATE IvaRiep SET UltPerElab = 0 WHERE Anno = 2024 AND DitAttivita = '01'"));
        this->Registra(QDate(2024, 1, 15), true, "2000", "440");
        this->Registra(QDate(2024, 2, 15), true, "1000", "220");
        this->Aggiorna("01/01/2024", "29/02/2024");
        az->Esegui(QStringLiteral("DROP TABLE IvaDichPeriodStampa"));
    }

    void TearDown() override
    {
        AnnoLiquidato::TearDown();
        // The roles go once the company's database (which the fixture drops) no longer names them.
        az.reset();
        ImpiegatoPg::Elimina(m_ruoli);
    }

    // The company opened again as the program opens it at its start (utilprg::ApriDbAzienda, with the
    // menu in this process), by the name given (the fixture's by default: on PostgreSQL "ODBC;" and its
    // connect text), read-only when launched with "/RO": the window then works on that connection. The
    // lines the opening logged about the program's tables.
    QStringList ApriComeIlProgramma(bool soloLettura = false, const QString &nome = {})
    {
        MenuServerThread menu;
        MenuClient client;
        const QString istanza = QStringLiteral("t-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        QString errore;
        EXPECT_TRUE(menu.avvia(istanza, &errore)) << errore.toStdString();
        EXPECT_TRUE(client.Connetti(istanza, QStringLiteral("K"), QString()));
        ggMenuClient = &client;
        QFile ini(gsFileIni);
        EXPECT_TRUE(ini.open(QIODevice::Append));
        ini.write("[Parametri Generali]\r\nOrdIniDBase=/c.ini\r\n");
        ini.close();
        gsNomeDBAzie = nome.isEmpty() ? az->nome : nome;
        gsConnectDBAzie.clear();
        utilprg::ArgApriDbAzienda arg;
        arg.soloLettura = soloLettura;
        QString conn;
        QStringList registrate;
        {
            RegistroTabelle registro;
            EXPECT_EQ(utilprg::ApriDbAzienda(az->db, conn, arg), 0);
            registrate = RegistroTabelle::Tabelle();
        }
        ggMenuClient = nullptr;
        client.Disconnetti();
        menu.ferma();
        EXPECT_TRUE(az->db.Aperta(conn)) << conn.toStdString();
        az->db.ChiudiConnessione(az->conn);
        az->conn = conn;
        // The look-ups of the window read the same connection.
        az->aiuto.Inizializza(nullptr, nullptr, &az->db, az->conn, qint32(0x80000005), 255);
        return registrate;
    }

    // A clerk's login of the server: it reads and writes the tables of the schemas given, owns none, may
    // create none. The name given (the company's by default) with that login.
    QString Impiegato(const QString &schemi = QStringLiteral("public"), const QString &nome = {})
    {
        const ImpiegatoPg::Login login = ImpiegatoPg::Nuovo();
        m_impiegato = login.utente;
        az->Esegui(ImpiegatoPg::Crea(login));
        m_ruoli << m_impiegato;
        az->Esegui(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(schemi, m_impiegato));
        az->Esegui(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %1 TO %2")
                       .arg(schemi, m_impiegato));
        return ImpiegatoPg::ConLogin(nome.isEmpty() ? az->nome : nome, login);
    }

    bool TabellaPresente()
    {
        return UtilComuni::AInteger(az->Valore(
                   this->MotoreDelCaso() == MotoreProva::SQLite
                       ? QStringLiteral(
                             "SELECT COUNT(*) AS v FROM sqlite_master WHERE name = 'IvaDichPeriodStampa'")
                       : QStringLiteral(
                             "SELECT COUNT(*) AS v FROM pg_class WHERE relname = 'ivadichperiodstampa'"))) >
               0;
    }
    int Conservate()
    {
        return UtilComuni::AInteger(
            az->Valore(QStringLiteral("SELECT COUNT(*) AS v FROM IvaDichPeriodStampa")));
    }
    int UltimaPagina()
    {
        return UtilComuni::AInteger(az->Valore(
            QStringLiteral("SELECT COALESCE(SUM(UltPagRegistro), 0) AS v FROM LibriIva WHERE Anno = 2024")));
    }
    QString DaTrasmettere(int periodo)
    {
        return az
            ->Valore(QStringLiteral("SELECT DaTrasmettere AS v FROM IvaDichPeriod WHERE Anno = 2024"
                                    " AND DitAttivita = '01' AND Periodo = ?"),
                     {Variant(periodo)})
            .toString();
    }

    // A definitive run that keeps no figures: it prints its pages, stores its row and the register's
    // pages, and says why at its end. Its sheet.
    QString DefinitivaSenzaCifre(int periodo, const QString &perche)
    {
        const int pagina = UltimaPagina();
        AnnoLiquidato::Richiesta r;
        r.periodo = periodo;
        // Printed on the register's numbered pages.
        r.finestra = [](frmChiuIva *f) {
            auto *numera = f->findChild<QCheckBox *>(QStringLiteral("CheStaNumPag"));
            if (!numera->isChecked())
                numera->click();
        };
        const QStringList messaggi = this->CorsaProseguendo(r);
        EXPECT_EQ(messaggi.value(0), Confermi) << messaggi.join(u'|').toStdString();
        EXPECT_EQ(messaggi.value(messaggi.size() - 1), NonConservate(perche))
            << messaggi.join(u'|').toStdString();
        const QString foglio = this->Foglio();
        EXPECT_FALSE(foglio.isEmpty());
        EXPECT_EQ(DaTrasmettere(periodo == 0 ? 98 : periodo), QStringLiteral("S"));
        EXPECT_GT(UltimaPagina(), pagina);
        return foglio;
    }

    // A reprint of a stored period: its sheet.
    QString Ristampa(int periodo)
    {
        QFile::remove(az->cartella.filePath(QStringLiteral("chiusura.txt")));
        AnnoLiquidato::Richiesta r;
        r.periodo = periodo;
        r.elab = 2;
        const QStringList messaggi = this->CorsaProseguendo(r);
        EXPECT_EQ(messaggi.value(0), Confermi) << messaggi.join(u'|').toStdString();
        return this->Foglio();
    }

    QStringList m_ruoli;
    QString m_impiegato;
};

class TabellaPropria : public SenzaTabellaPropria<MotoreProva>
{
};

// Opened as the program opens it, the file gets the table; January's definitive run keeps its figures
// and its reprint, after the year's opening credit and minimum payment changed, prints what it printed.
TEST_P(TabellaPropria, LAperturaLAggiungeELaDefinitivaConservaLeCifre)
{
    az->Esegui(QStringLiteral(
        "UPDATE IvaRiep SET CreditoInizioAnno = 1000 WHERE Anno = 2024 AND DitAttivita = '01'"));
    EXPECT_EQ(ApriComeIlProgramma(), QStringList{Aggiunta});
    AnnoLiquidato::Richiesta r;
    r.periodo = 1;
    const QStringList messaggi = CorsaProseguendo(r);
    EXPECT_EQ(messaggi.value(0), Confermi);
    for (const QString &m : messaggi)
        EXPECT_FALSE(m.contains(QStringLiteral("senza le cifre"))) << m.toStdString();
    const QString definitiva = Foglio();
    EXPECT_EQ(Conservate(), 1);

    az->Esegui(QStringLiteral("UPDATE IvaRiep SET CreditoInizioAnno = 1111, ImpMinVersIva = 10"
                              " WHERE Anno = 2024 AND DitAttivita = '01'"));
    const QString ristampa = Ristampa(1);
    EXPECT_EQ(SenzaPagine(ristampa).toStdString(), SenzaPagine(definitiva).toStdString());
}

// A read-only launch adds nothing: the definitive run stores its row without the figures and says so,
// the trial runs as on any file, the reprint prints with its note.
TEST_P(TabellaPropria, UnAvvioInSolaLettura)
{
    EXPECT_EQ(ApriComeIlProgramma(true),
              QStringList{NonAggiunta(QStringLiteral("programma avviato in sola lettura"))});
    DefinitivaSenzaCifre(1, SenzaTabella);
    AnnoLiquidato::Richiesta r;
    r.periodo = 2;
    r.elab = 0;
    const QStringList prova = CorsaProseguendo(r);
    EXPECT_EQ(prova.value(0), Confermi);
    EXPECT_TRUE(Riga(PaginaDelRisultato(), QStringLiteral("IVA DA VERSARE:"), "220,00"))
        << Foglio().toStdString();
    EXPECT_EQ(DaTrasmettere(2), QStringLiteral("N"));
    const QString ristampa = Ristampa(1);
    EXPECT_TRUE(ConNota(ristampa)) << ristampa.toStdString();
    EXPECT_TRUE(Riga(ristampa, QStringLiteral("IVA DA VERSARE:"), "440,00")) << ristampa.toStdString();
    EXPECT_FALSE(TabellaPresente());
}

// A PostgreSQL clerk's login, allowed to read and write the company's tables and to create none: on a
// company without the table, or with the table made by its owner and not granted to it, the periodic and
// annual definitive runs print, store their rows and the register's pages, and say that they kept no
// figures and why; their reprints print with the note.
struct CasoImpiegato {
    const char *nome;
    bool tabella; // made by its owner, with no right for the clerk
    MotoreProva motore = MotoreProva::PostgreSQL;
};

class LoginImpiegato : public SenzaTabellaPropria<CasoImpiegato>
{
};

TEST_P(LoginImpiegato, NonConservaLeCifreEDicePerche)
{
    const CasoImpiegato &c = GetParam();
    const QString impiegato = Impiegato();
    if (c.tabella)
        az->Esegui(IndiciDitta::Tabelle().first().postgres);
    const QStringList registro = ApriComeIlProgramma(false, impiegato);
    EXPECT_EQ(registro, c.tabella
                            ? QStringList()
                            : QStringList{NonAggiunta(QStringLiteral("l'utente del database non può darle i "
                                                                     "permessi della tabella IvaDichPeriod, "
                                                                     "che è dell'utente ") +
                                                      qEnvironmentVariable("SF_PG_USER"))});
    const QString perche =
        c.tabella
            ? QStringLiteral(
                  "l'utente %1 del database non ha il permesso di scrivere la tabella IvaDichPeriodStampa")
                  .arg(m_impiegato)
            : SenzaTabella;
    DefinitivaSenzaCifre(1, perche);
    az->Esegui(QStringLiteral("UPDATE IvaRiep SET UltPerElab = 12 WHERE Anno = 2024 AND DitAttivita = '01'"));
    DefinitivaSenzaCifre(0, perche);
    for (const int periodo : {1, 0}) {
        const QString ristampa = Ristampa(periodo);
        EXPECT_TRUE(ConNota(ristampa)) << periodo << "\n" << ristampa.toStdString();
    }
    EXPECT_EQ(TabellaPresente(), c.tabella);
}

INSTANTIATE_TEST_SUITE_P(Casi, LoginImpiegato,
                         testing::Values(CasoImpiegato{"SenzaTabella", false},
                                         CasoImpiegato{"TabellaNonConcessa", true}),
                         [](const testing::TestParamInfo<CasoImpiegato> &info) {
                             return std::string(info.param.nome);
                         });

// Two companies in one PostgreSQL database, as a firm lays them out: the company of the tests in the
// schema ditta01, whose terminals connect with "SET search_path TO ditta01, public", made without the
// program's tables; another company in public, with its tables and the figures its own definitive runs of
// January and February kept, under the keys of the company's. Where the company's own table cannot be
// added (a read-only launch, a clerk's login granted both companies' tables), its runs store their rows
// without figures and say so, as on a company alone: the other company's table, which its search path
// names, is neither read nor written.
struct CasoDueDitte {
    const char *nome;
    bool impiegato; // opened by a clerk's login, else launched read-only by the owner's
    MotoreProva motore = MotoreProva::PostgreSQL;
};

void PrintTo(const CasoDueDitte &c, std::ostream *os)
{
    *os << c.nome;
}

class DueDitte : public SenzaTabellaPropria<CasoDueDitte>
{
protected:
    void PreparaCaso() override
    {
        SenzaTabellaPropria::PreparaCaso();
        az->Esegui(QStringLiteral("DROP TABLE IvaDichPeriodRiepStampa"));
        // The company's tables to ditta01; public keeps the codes' type, which both companies use.
        az->Esegui(QStringLiteral("CREATE SCHEMA ditta01"));
        QSqlDatabase db = az->db.DatabaseDao(az->conn);
        QStringList tabelle;
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT CAST(tablename AS TEXT) FROM pg_catalog.pg_tables"
                                          " WHERE schemaname = 'public'")))
            << q.lastError().text().toStdString();
        while (q.next())
            tabelle << q.value(0).toString();
        ASSERT_TRUE(tabelle.contains(QStringLiteral("ivadichperiod"))) << tabelle.join(u' ').toStdString();
        for (const QString &t : std::as_const(tabelle))
            az->Esegui(QStringLiteral("ALTER TABLE public.%1 SET SCHEMA ditta01").arg(t));
        QString errore;
        ASSERT_TRUE(SchemaDb::CreaAzienda(db, &errore)) << errore.toStdString();
        for (const int periodo : {1, 2})
            az->Esegui(QStringLiteral("INSERT INTO public.IvaDichPeriodStampa (Anno, DitAttivita, Periodo,"
                                      " Chiusura74Ter, Figure, Righe) VALUES (2024, '01', ?, 0, ?, ?)"),
                       {Variant(periodo), Variant(QStringLiteral("{\"CreditoInizioAnno\":\"750.0000\"}")),
                        Variant(QStringLiteral("righe dell'altra ditta, periodo %1").arg(periodo))});
        m_altra = FigureAltraDitta();
        ASSERT_EQ(m_altra.size(), 2);
    }

    // The company's name as its terminals give it: the search path names ditta01, then public.
    QString Ditta01(QString nome) const
    {
        if (!nome.endsWith(u';'))
            nome += u';';
        return nome + QStringLiteral("ConnSettings={SET search_path TO ditta01, public};");
    }

    // The rows the other company kept, read by their schema.
    QStringList FigureAltraDitta()
    {
        QStringList righe;
        for (const int periodo : {1, 2}) {
            const Variant v = az->Valore(
                QStringLiteral(
                    "SELECT Figure || ' | ' || Righe AS v FROM public.IvaDichPeriodStampa"
                    " WHERE Anno = 2024 AND DitAttivita = '01' AND Periodo = ? AND Chiusura74Ter = 0"),
                {Variant(periodo)});
            if (!v.isEmpty())
                righe << v.toString();
        }
        return righe;
    }

    QStringList m_altra;
};

// January's definitive run and February's trial store their rows, the definitive without figures, saying
// why; January's reprint prints with the note. The other company's rows stay as they were.
TEST_P(DueDitte, NonScriveNeLeggeLaTabellaDellAltraDitta)
{
    const CasoDueDitte &c = GetParam();
    const QString nome =
        c.impiegato ? Impiegato(QStringLiteral("ditta01, public"), Ditta01(az->nome)) : Ditta01(az->nome);
    const QStringList registro = ApriComeIlProgramma(!c.impiegato, nome);
    const QString rifiuto = c.impiegato
                                ? QStringLiteral("l'utente del database non può darle i permessi della "
                                                 "tabella IvaDichPeriod, che è dell'utente ") +
                                      qEnvironmentVariable("SF_PG_USER")
                                : QStringLiteral("programma avviato in sola lettura");
    EXPECT_TRUE(registro.contains(NonAggiunta(rifiuto))) << registro.join(u'\n').toStdString();
    ASSERT_EQ(az->Valore(QStringLiteral("SELECT CAST(current_schema() AS TEXT) AS v")).toString(),
              QStringLiteral("ditta01"));

    DefinitivaSenzaCifre(1, SenzaTabella);
    EXPECT_EQ(FigureAltraDitta(), m_altra);
    AnnoLiquidato::Richiesta r;
    r.periodo = 2;
    r.elab = 0;
    EXPECT_EQ(CorsaProseguendo(r).value(0), Confermi);
    EXPECT_EQ(DaTrasmettere(2), QStringLiteral("N"));
    EXPECT_EQ(FigureAltraDitta(), m_altra);

    const QString ristampa = Ristampa(1);
    EXPECT_TRUE(ConNota(ristampa)) << ristampa.toStdString();
    EXPECT_TRUE(Riga(ristampa, QStringLiteral("IVA DA VERSARE:"), "440,00")) << ristampa.toStdString();
    EXPECT_EQ(az->Valore(QStringLiteral("SELECT COUNT(*) AS v FROM pg_catalog.pg_class"
                                        " WHERE relname = 'ivadichperiodstampa'"
                                        " AND relnamespace = CAST('ditta01' AS regnamespace)"))
                  .toString(),
              QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(Casi, DueDitte,
                         testing::Values(CasoDueDitte{"AvvioInSolaLettura", false},
                                         CasoDueDitte{"LoginImpiegato", true}),
                         [](const testing::TestParamInfo<CasoDueDitte> &info) {
                             return std::string(info.param.nome);
                         });

INSTANTIATE_TEST_SUITE_P(Backend, TabellaPropria,
                         testing::Values(MotoreProva::SQLite, MotoreProva::PostgreSQL), NomeDelMotore());

} // namespace
