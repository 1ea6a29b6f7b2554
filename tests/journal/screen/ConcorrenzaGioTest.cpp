// Two terminals and the journal of one year, on SQLite and on PostgreSQL through ODBC: one final
// print at a time, a running print is told apart from an interrupted one, and a print whose
// program died is recovered.
#include "Attesa.h"
#include "BloccoLibro.h"
#include "GeneraDemo.h"
#include "GioBolla.h"
#include "ProvaGiornale.h"
#include "RecuperoGioBolla.h"
#include "RigaDelFiglio.h"
#include "StampaQt.h"
#include "SuDueMotori.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QUuid>
#include <gtest/gtest.h>

namespace
{

using Motore = AziendaGiornale::Motore;
using namespace ProvaGiornale;

// Logins of the company's PostgreSQL server made for one test, each allowed to work on the
// company's tables (schema public of the company's database); dropped at the end with what they
// own there.
class Accessi
{
public:
    explicit Accessi(AziendaGiornale &az) : m_az(az) {}
    ~Accessi()
    {
        for (const QString &ruolo : std::as_const(m_ruoli)) {
            m_az.Esegui(QStringLiteral("DROP OWNED BY ") + ruolo);
            m_az.Esegui(QStringLiteral("DROP ROLE ") + ruolo);
        }
    }
    Accessi(const Accessi &) = delete;
    Accessi &operator=(const Accessi &) = delete;

    // The company's connect text under a new login. With schemaProprio the login owns an empty
    // schema of its own name, as where public is closed to object creation: its default search
    // path ("$user", public) then starts with that schema, and the company's tables are found in
    // public after it.
    QString Nuovo(bool schemaProprio)
    {
        const QString ruolo =
            QStringLiteral("sf_ruolo_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        const QString password = QUuid::createUuid().toString(QUuid::Id128);
        m_az.Esegui(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(ruolo, password));
        m_ruoli << ruolo;
        m_az.Esegui(QStringLiteral("GRANT %1 TO CURRENT_USER").arg(ruolo));
        m_az.Esegui(QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA public TO ") + ruolo);
        m_az.Esegui(QStringLiteral("GRANT ALL ON ALL SEQUENCES IN SCHEMA public TO ") + ruolo);
        if (schemaProprio)
            m_az.Esegui(QStringLiteral("CREATE SCHEMA %1 AUTHORIZATION %1").arg(ruolo));
        static const QRegularExpression utente(QStringLiteral("UID=[^;]*"),
                                               QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression parola(QStringLiteral("PWD=(\\{(?:[^}]|\\}\\})*\\}|[^;]*)"),
                                               QRegularExpression::CaseInsensitiveOption);
        return QString(m_az.Nome())
            .replace(utente, QStringLiteral("UID=") + ruolo)
            .replace(parola, QStringLiteral("PWD={") + password + u'}');
    }

private:
    AziendaGiornale &m_az;
    QStringList m_ruoli;
};

class Concorrenza : public SuMotore<Motore>
{
protected:
    void PreparaCaso() override { az = std::make_unique<AziendaGiornale>(GetParam()); }

    // Another terminal's final print of the year, started in a process of its own (on this
    // company unless another connect text is given).
    void Avvia(QProcess &figlio, const QString &terminale, const char *passo, const char *modo,
               const QString &azienda = {})
    {
        figlio.start(QStringLiteral(SF_FIGLIO_GIORNALE), {azienda.isEmpty() ? az->Nome() : azienda, terminale,
                                                          QLatin1String(passo), QLatin1String(modo)});
        ASSERT_TRUE(figlio.waitForStarted(kAttesaMassimaMs));
    }

    static QString Risposta(QProcess &figlio) { return RigaDelFiglio(figlio); }

    // T1 stops inside its final print; T2, starting its own, is refused and told that T1 is
    // printing; T1 then completes. Each logs in as given (the company's own login when empty).
    void SecondoTerminaleRifiutato(const QString &accessoT1 = {}, const QString &accessoT2 = {})
    {
        QProcess t1, t2;
        Avvia(t1, QStringLiteral("T1"), "fase2", "pausa", accessoT1);
        ASSERT_EQ(Risposta(t1), QStringLiteral("pronto")) << t1.readAllStandardError().toStdString();
        Avvia(t2, QStringLiteral("T2"), "fase2", "completa", accessoT2);
        ASSERT_TRUE(t2.waitForFinished(kAttesaMassimaMs));
        EXPECT_EQ(t2.exitCode(), 4) << t2.readAllStandardError().toStdString();
        EXPECT_EQ(QString::fromLocal8Bit(t2.readAllStandardOutput()).trimmed(),
                  QStringLiteral("occupato ") + GioBolla::MsgInCorso(2023, QStringLiteral("T1")));
        t1.write("via\n");
        t1.closeWriteChannel();
        ASSERT_TRUE(t1.waitForFinished(kAttesaMassimaMs));
        EXPECT_EQ(t1.exitCode(), 0) << t1.readAllStandardError().toStdString();
    }

    // The libri of the company: its entries' states, the counters and the phase rows.
    std::unique_ptr<AziendaGiornale> az;
};

} // namespace

// While T1 prints, T2 is told it is running and gets no recovery nor the journal; once T1's
// program is killed, T2 finds the print interrupted and completes it.
TEST_P(Concorrenza, MentreUnTerminaleStampaLAltroSenteInCorsoEPoiRecupera)
{
    QProcess t1;
    Avvia(t1, QStringLiteral("T1"), "fase2", "attendi");
    ASSERT_EQ(Risposta(t1), QStringLiteral("pronto")) << t1.readAllStandardError().toStdString();

    const ContestoGioBolla ctx = Contesto(*az);
    QString messaggio;
    EXPECT_FALSE(GioBolla::PrendiBlocco(ctx, 2023, QStringLiteral("T2"), &messaggio));
    EXPECT_EQ(messaggio, GioBolla::MsgInCorso(2023, QStringLiteral("T1")));
    RecuperoGioBolla::StampaInterrotta trovata;
    ASSERT_TRUE(RecuperoGioBolla::CercaFase(ctx, IdPrg, 0, trovata, nullptr));
    EXPECT_EQ(trovata.fase, 2);
    EXPECT_TRUE(trovata.inCorso);
    EXPECT_EQ(trovata.detentore, QStringLiteral("T1"));

    t1.kill();
    ASSERT_TRUE(t1.waitForFinished(kAttesaMassimaMs));
    // A server notices the dead session a moment later.
    QElapsedTimer t;
    t.start();
    do {
        ASSERT_TRUE(RecuperoGioBolla::CercaFase(ctx, IdPrg, 0, trovata, nullptr));
        if (trovata.inCorso)
            QThread::msleep(100);
    } while (trovata.inCorso && t.elapsed() < kAttesaMassimaMs);
    EXPECT_FALSE(trovata.inCorso);
    ASSERT_EQ(trovata.fase, 2);
    ASSERT_EQ(trovata.utente, QStringLiteral("T1"));

    std::unique_ptr<BloccoLibro> blocco = GioBolla::PrendiBlocco(ctx, 2023, QStringLiteral("T2"), &messaggio);
    ASSERT_TRUE(blocco) << messaggio.toStdString();
    SelGioBolla rec;
    rec.gsTerminaleGio = QStringLiteral("T2");
    rec.gsIdPrgGio = IdPrg;
    rec.giNumPagGio = -1;
    GioBolla::Esercizio es;
    ASSERT_EQ(RecuperoGioBolla::Prepara(ctx, rec, trovata.utente, es, nullptr), 0);
    ASSERT_EQ(GioBolla::Prosegui(ctx, rec, trovata.fase, az->Lancio(rec, rec.glUltPagGio + 1)), 0)
        << az->errori.join(u'\n').toStdString();
    EXPECT_EQ(Libri(*az), LibriAttesi());
}

// Two terminals start the final print of the same year together: the second is refused while the
// first runs, and the books show one print, the counters advanced once.
TEST_P(Concorrenza, DueStampeDefinitiveInsiemeUnaSolaVolta)
{
    SecondoTerminaleRifiutato();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Libri(*az), LibriAttesi());

    // A second print of the same year after it finds nothing left and moves nothing.
    QProcess t2;
    Avvia(t2, QStringLiteral("T2"), "", "completa");
    ASSERT_TRUE(t2.waitForFinished(kAttesaMassimaMs));
    EXPECT_EQ(t2.exitCode(), 0) << t2.readAllStandardError().toStdString();
    EXPECT_EQ(az->Stati() + az->Contatori(), [] {
        QString l = LibriAttesi();
        return l.mid(7, l.indexOf(QStringLiteral("\nfasi:")) - 7)
            .replace(QStringLiteral("\ncontatori: "), QString());
    }());
}

// A terminal without a code cannot start a final print: its phase row would be every code-less
// terminal's.
TEST_P(Concorrenza, SenzaCodiceTerminaleLaStampaDefinitivaRifiutata)
{
    const QString libri = Libri(*az);
    QProcess senzaCodice;
    Avvia(senzaCodice, QString(), "fase2", "attendi");
    EXPECT_EQ(Risposta(senzaCodice),
              QStringLiteral("messaggio Giornale Bollato: ") + GioBolla::MsgSenzaTerminale());
    EXPECT_EQ(Risposta(senzaCodice), QStringLiteral("fine 1"));
    ASSERT_TRUE(senzaCodice.waitForFinished(kAttesaMassimaMs));
    EXPECT_EQ(Libri(*az), libri);
}

// A company in the schema public, a terminal whose login owns an empty schema of its name (its
// search path starts there) and one whose login does not: both lock the journal of the company's
// schema, so the second is refused and told the first terminal's name while it prints.
TEST_P(Concorrenza, UnLoginConUnoSchemaProprioBloccaIlGiornaleDellaDitta)
{
    if (GetParam() != Motore::PostgreSQL)
        GTEST_SKIP() << "logins and schemas are the server's";
    Accessi accessi(*az);
    const QString conSchema = accessi.Nuovo(true);
    const QString senzaSchema = accessi.Nuovo(false);
    SecondoTerminaleRifiutato(conSchema, senzaSchema);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Libri(*az), LibriAttesi());
}

// Two companies in two schemas of one database (one in public, one in a schema of its own that
// its terminals name in their connect text) print the journal of the same year at once.
TEST_P(Concorrenza, DueDitteInDueSchemiStampanoInsieme)
{
    if (GetParam() != Motore::PostgreSQL)
        GTEST_SKIP() << "schemas are the server's";
    const QString schema = QStringLiteral("ditta_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    az->Esegui(QStringLiteral("CREATE SCHEMA ") + schema);
    QString altra = az->Nome();
    if (!altra.endsWith(u';'))
        altra += u';';
    altra += QStringLiteral("ConnSettings={SET search_path TO %1, public};").arg(schema);
    OpzioniDemo opzioni;
    opzioni.anno = AziendaGiornale::Anno;
    opzioni.registrazioni = 120;
    QString errore;
    ASSERT_TRUE(GeneraDemo::CaricaOdbc(altra.mid(5), opzioni, &errore)) << errore.toStdString();
    {
        QProcess t1, t2;
        Avvia(t1, QStringLiteral("T1"), "fase2", "pausa");
        ASSERT_EQ(Risposta(t1), QStringLiteral("pronto")) << t1.readAllStandardError().toStdString();
        Avvia(t2, QStringLiteral("T1"), "", "completa", altra);
        ASSERT_TRUE(t2.waitForFinished(kAttesaMassimaMs));
        EXPECT_EQ(t2.exitCode(), 0) << t2.readAllStandardOutput().toStdString()
                                    << t2.readAllStandardError().toStdString();
        t1.write("via\n");
        t1.closeWriteChannel();
        ASSERT_TRUE(t1.waitForFinished(kAttesaMassimaMs));
        EXPECT_EQ(t1.exitCode(), 0) << t1.readAllStandardError().toStdString();
    }
    EXPECT_EQ(Libri(*az), LibriAttesi());
    AziendaGiornale seconda(Motore::PostgreSQL, 120, altra);
    EXPECT_EQ(Libri(seconda), LibriAttesi());
}

INSTANTIATE_TEST_SUITE_P(Motori, Concorrenza, ::testing::Values(Motore::SQLite, Motore::PostgreSQL),
                         NomeDelMotore());
