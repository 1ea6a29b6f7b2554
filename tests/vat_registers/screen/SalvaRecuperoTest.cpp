// A recovery of the sales book "V" whose save fails, on a server half-way, on a company file another terminal
// holds at its first row: what the dead print kept beside its phase stays as it kept it, so that the next
// recovery is offered the dead print as it died.
#include "Attesa.h"
#include "AziendaRegIva.h"
#include "BloccoLibro.h"
#include "ImpiegatoPg.h"
#include "PrimaPaginaNelFile.h"
#include "RecuperoRegIva.h"
#include "SuDueMotori.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <gtest/gtest.h>
#include <optional>

namespace
{

const QString T1 = QStringLiteral("T1");
const QString T2 = QStringLiteral("T2");

// The final print of "V" by T2, killed after its sheets came out; once the company has let the book go.
void Morta(AziendaRegIva &az)
{
    QProcess figlio;
    figlio.start(QStringLiteral(SF_FIGLIO_REGIVA),
                 {az.file, QStringLiteral("stampato"), QStringLiteral("muori"), T2});
    ASSERT_TRUE(figlio.waitForFinished(kAttesaMassimaMs));
    ASSERT_EQ(figlio.exitCode(), 3) << figlio.readAllStandardError().toStdString();
    const auto libro = [&az] {
        return BloccoLibro::Sonda(az.db, az.conn, BloccoLibro::ChiaveLibroIva(2024, "V", "V"));
    };
    QElapsedTimer t;
    t.start();
    while (libro() != BloccoLibro::Stato::Libero && t.elapsed() < kAttesaMassimaMs)
        QThread::msleep(100);
    ASSERT_EQ(libro(), BloccoLibro::Stato::Libero);
}

// The selections of T1's recovery of T2's dead print, as the recovery window prepares them, told the last
// protocol printed, and the page it proposes.
SelRegIva Prepara(AziendaRegIva &chi, qint32 protocollo, RecuperoRegIva::Proposta &proposta)
{
    const ContestoLibro ctx = chi.Contesto();
    SelRegIva rec;
    rec.gsTerminaleReg = T1;
    rec.gsIdPrgReg = SelRegIva::ComponiIdPrg(QStringLiteral("RegIva"), QStringLiteral("~1"));
    EXPECT_EQ(RecuperoRegIva::Prepara(ctx, rec, T2, nullptr), 0);
    rec.glNumRistampa = protocollo;
    QString errore;
    EXPECT_TRUE(RecuperoRegIva::PaginaProposta(ctx, rec, rec.gsPrefCorr, false, proposta, &errore))
        << errore.toStdString();
    return rec;
}

// That recovery from the page proposed, with page numbers: the protocol's answer.
int Recupera(AziendaRegIva &chi, qint32 protocollo)
{
    RecuperoRegIva::Proposta proposta;
    SelRegIva rec = Prepara(chi, protocollo, proposta);
    rec.glPaginaProposta = proposta.pagina;
    rec.glPaginaReg = proposta.pagina.value_or(1);
    rec.giNumPagReg = -1;
    return RecuperoRegIva::Recupera(chi.Contesto(), rec, chi.Lancio(rec), rec.gsPrefCorr);
}

// What the recovery window reads of the dead print: where it started and its first page, its chain's, and
// the page proposed for the whole print again.
QString Salvati(AziendaRegIva &az)
{
    RecuperoRegIva::Proposta proposta;
    const SelRegIva rec = Prepara(az, 0, proposta);
    const auto n = [](std::optional<qint32> v) { return v ? QString::number(*v) : QStringLiteral("-"); };
    return QStringLiteral("protocollo %1, prima pagina %2, catena dalla pagina %3 dopo il protocollo %4,"
                          " proposta %5")
        .arg(n(rec.glNumInterrotta), n(rec.glPaginaInterrotta), n(rec.glPaginaCatena), n(rec.glNumCatena),
             n(proposta.pagina));
}

// The whole dead print recovered by the owner from the page proposed, 1: the whole book declared printed.
void RecuperataIntera(AziendaRegIva &az)
{
    EXPECT_EQ(Recupera(az, 0), 0) << az.errori.join(u'\n').toStdString()
                                  << az.messaggi.join(u'\n').toStdString();
    EXPECT_EQ(az.errori, QStringList());
    EXPECT_EQ(PrimaPaginaNelFile(az.cartella.filePath(QStringLiteral("registro.txt")), 2024), 1);
    EXPECT_EQ(az.Fasi(), QStringLiteral("T2 0"));
    EXPECT_EQ(az.Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE StatoIva = 'E'")), 0);
    EXPECT_EQ(
        az.Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE PreProt = 'V' AND StatoIva = 'S'")),
        21);
}

class SalvaRecupero : public ConPostgres
{
protected:
    void PreparaCaso() override { az = std::make_unique<AziendaRegIva>(MotoreAzienda::PostgreSQL); }

    std::unique_ptr<AziendaRegIva> az;
};

} // namespace

// A clerk's login granted every right but reading the book's table of the rule that keeps a document on one
// sheet. The owner's final print of "V", from page 1, killed after its sheets came out; the clerk's recovery
// after protocol 4, from the page after the dead print's first sheet, stops where it reads the book's mark,
// with the reason, and prints nothing. What the dead print kept stays its own, as the recovery window reads
// it: the owner's recovery of the whole dead print from the page proposed, 1, is taken and declares the whole
// book printed.
TEST_F(SalvaRecupero, RecuperoCheNonLeggeLaTabellaLasciaLaStampaMortaComEra)
{
    ASSERT_NO_FATAL_FAILURE(Morta(*az));
    ASSERT_EQ(az->Fasi(), QStringLiteral("T2 2"));
    const QString morta = Salvati(*az);
    EXPECT_EQ(morta,
              QStringLiteral("protocollo 0, prima pagina 1, catena dalla pagina 1 dopo il protocollo 0,"
                             " proposta 1"));
    const QString libri = az->Stati() + QStringLiteral("\n") + az->Contatori();
    const auto segno = [this] {
        return az->Valore(QStringLiteral("SELECT CAST(UltDocPrimaRegola AS TEXT) AS v FROM LibriIvaStampa"
                                         " WHERE Anno = 2024 AND TipoReg = 'V' AND Pref = 'V'"));
    };
    const QString segnoMorta = segno();

    const ImpiegatoPg::Login login = ImpiegatoPg::Nuovo();
    az->Esegui(ImpiegatoPg::Crea(login));
    az->Esegui(QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA public TO ") + login.utente);
    az->Esegui(QStringLiteral("REVOKE SELECT ON LibriIvaStampa FROM ") + login.utente);
    {
        AziendaRegIva impiegato(120, ImpiegatoPg::ConLogin(az->file, login));
        RecuperoRegIva::Proposta proposta;
        Prepara(impiegato, 4, proposta);
        EXPECT_EQ(proposta.pagina, std::optional<qint32>(2));
        EXPECT_EQ(Recupera(impiegato, 4), 1);
        EXPECT_EQ(impiegato.errori,
                  QStringList{
                      QStringLiteral("Impossibile leggere da quale documento il registro delle vendite \"V\""
                                     " dell'anno 2024 tiene ogni documento su un solo foglio: l'utente %1 del"
                                     " database non ha il permesso di leggere la tabella LibriIvaStampa")
                          .arg(login.utente)});
        EXPECT_TRUE(impiegato.stampati.isEmpty());
    }
    EXPECT_EQ(az->Fasi(), QStringLiteral("T2 2"));
    EXPECT_EQ(Salvati(*az), morta);
    EXPECT_EQ(az->Stati() + QStringLiteral("\n") + az->Contatori(), libri);
    EXPECT_EQ(segno(), segnoMorta);

    RecuperataIntera(*az);
    az.reset();
    ImpiegatoPg::Elimina({login.utente});
}

// A company file another terminal holds for writing (a transaction it keeps open longer than the wait for
// it), with the final print of "V" killed after its sheets came out. T1's recovery cannot keep its restart
// and first page in the dead print's place: it stops with the reason, told once, and wrote nothing, so it
// puts nothing back (and waits for the company once). The dead print stays as it died, and once the company
// is let go the owner's recovery of the whole print completes.
TEST(SalvaRecuperoSqlite, DittaTenutaDaUnAltroTerminaleUnSoloMessaggio)
{
    AziendaRegIva az;
    ASSERT_NO_FATAL_FAILURE(Morta(az));
    ASSERT_EQ(az.Fasi(), QStringLiteral("T2 2"));
    const QString morta = Salvati(az);
    const QString libri = az.Stati() + QStringLiteral("\n") + az.Contatori();
    const QString altro = QStringLiteral("altro-terminale");
    {
        QSqlDatabase tiene = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), altro);
        tiene.setDatabaseName(az.file);
        ASSERT_TRUE(tiene.open());
        QSqlQuery q(tiene);
        ASSERT_TRUE(q.exec(QStringLiteral("BEGIN IMMEDIATE"))) << q.lastError().text().toStdString();
        {
            AziendaRegIva chi(120, az.file);
            chi.db.ChiudiConnessione(chi.conn);
            chi.conn = chi.db.ApriConnessione(az.file, QStringLiteral("QSQLITE_BUSY_TIMEOUT=200"));
            ASSERT_FALSE(chi.conn.isEmpty());
            EXPECT_EQ(Recupera(chi, 4), 1);
            ASSERT_EQ(chi.errori.size(), 1) << chi.errori.join(u'\n').toStdString();
            EXPECT_TRUE(chi.errori.first().contains(QStringLiteral("in uso da un altro terminale")))
                << chi.errori.first().toStdString();
            EXPECT_TRUE(chi.stampati.isEmpty());
        }
        ASSERT_TRUE(q.exec(QStringLiteral("ROLLBACK")));
    }
    QSqlDatabase::removeDatabase(altro);
    EXPECT_EQ(az.Fasi(), QStringLiteral("T2 2"));
    EXPECT_EQ(Salvati(az), morta);
    EXPECT_EQ(az.Stati() + QStringLiteral("\n") + az.Contatori(), libri);
    RecuperataIntera(az);
}
