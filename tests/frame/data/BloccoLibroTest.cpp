#include "BloccoLibro.h"
#include "Attesa.h"
#include "AziendaProva.h"
#include "SchemaDb.h"
#include "SolaLettura.h"
#include "StampaQt.h"
#include "SuDueMotori.h"
#include "TransAzienda.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QUuid>
#include <functional>
#include <memory>

namespace
{

// The holder as every refusal names it: its name quoted as it is held, or another terminal when
// no name is known.
TEST(BloccoLibro, SulTerminale)
{
    const std::pair<const char *, const char *> casi[] = {
        {"T2", "sul terminale \"T2\""},
        {"T2 ", "sul terminale \"T2 \""},
        {"", "su un altro terminale"},
        {"  ", "su un altro terminale"},
    };
    for (const auto &[detentore, atteso] : casi)
        EXPECT_EQ(BloccoLibro::SulTerminale(QString::fromUtf8(detentore)), QString::fromUtf8(atteso))
            << detentore;
}

class Blocchi : public SuAzienda
{
protected:
    // A book of its own for each test: tests of one database run in parallel.
    QString Libro(const char *nome = "V")
    {
        return BloccoLibro::ChiaveLibroIva(2024, QString::fromLatin1(nome),
                                           QUuid::createUuid().toString(QUuid::Id128).left(12));
    }

    // Another terminal taking the book (of this company unless another is named; shared with the
    // option "condiviso"); returns its first answer ("preso", "occupato T1"...).
    QString AltroTerminale(QProcess &figlio, const QString &libro, const QString &terminale,
                           const QString &database = {}, const QStringList &opzioni = {})
    {
        figlio.start(QStringLiteral(SF_FIGLIO_BLOCCO),
                     QStringList{database.isEmpty() ? az->NomeAltroTerminale() : database, libro, terminale} +
                         opzioni);
        if (!figlio.waitForStarted(kAttesaMassimaMs) || !figlio.waitForReadyRead(kAttesaMassimaMs))
            return QStringLiteral("nessuna risposta: ") +
                   QString::fromLocal8Bit(figlio.readAllStandardError());
        return QString::fromLocal8Bit(figlio.readLine()).trimmed();
    }

    static void Termina(QProcess &figlio)
    {
        figlio.write("fine\n");
        figlio.closeWriteChannel();
        EXPECT_TRUE(figlio.waitForFinished(kAttesaMassimaMs));
    }

    // A schema of the company's PostgreSQL database, dropped at the end of the test; with the
    // company's tables in it (another company) or empty.
    QString NuovoSchema(bool conDitta)
    {
        const QString schema = QStringLiteral("sf_frame_") + QUuid::createUuid().toString(QUuid::Id128);
        az->Esegui(QStringLiteral("CREATE SCHEMA ") + schema);
        m_schemi << schema;
        if (conDitta) {
            DbConnessioni db;
            const QString conn = db.ApriConnessione(AziendaProva::NomeSchema(schema));
            EXPECT_FALSE(conn.isEmpty()) << db.UltimoErrore().toStdString();
            QSqlDatabase qdb = db.DatabaseDao(conn);
            QString errore;
            EXPECT_TRUE(SchemaDb::CreaAzienda(qdb, &errore)) << errore.toStdString();
        }
        return schema;
    }

    // What a terminal connects with when its search path is the one given.
    static QString ConPercorso(const QString &percorso)
    {
        QString connect = qEnvironmentVariable("SF_ODBC_CONNECT");
        if (!connect.endsWith(u';'))
            connect += u';';
        return QStringLiteral("ODBC;") + connect +
               QStringLiteral("ConnSettings={SET search_path TO %1};").arg(percorso);
    }

    void TearDown() override
    {
        for (const QString &schema : std::as_const(m_schemi))
            az->Esegui(QStringLiteral("DROP SCHEMA ") + schema + QStringLiteral(" CASCADE"));
    }

    QStringList m_schemi;

    // The race of IlTerminaleRifiutatoSaSempreChiTieneIlLibro, the other terminal taking the book
    // as usoAltro says ("condiviso" or exclusive).
    void Rifiuti(const QString &usoAltro);

    // Tries until the lock is taken (a server notices a dead session a moment later).
    std::unique_ptr<BloccoLibro> PrendiEntro(const QString &libro, int ms)
    {
        QElapsedTimer t;
        t.start();
        for (;;) {
            auto b = std::make_unique<BloccoLibro>(az->db, az->conn, libro, QStringLiteral("T1"));
            if (b->Preso() || t.elapsed() > ms)
                return b;
            QThread::msleep(100);
        }
    }
};

TEST_P(Blocchi, UnSoloDetentorePerLibroNelloStessoProcesso)
{
    const QString libro = Libro();
    BloccoLibro primo(az->db, az->conn, libro, QStringLiteral("T1"));
    ASSERT_TRUE(primo.Preso()) << primo.Errore().toStdString();

    // The same book written in another case is the same book; another book is free.
    BloccoLibro secondo(az->db, az->conn, libro.toLower(), QStringLiteral("T2"));
    EXPECT_EQ(secondo.Esito(), BloccoLibro::Stato::Occupato);
    EXPECT_EQ(secondo.Detentore(), QStringLiteral("T1"));
    BloccoLibro altro(az->db, az->conn, Libro("A"), QStringLiteral("T2"));
    EXPECT_TRUE(altro.Preso()) << altro.Errore().toStdString();

    QString detentore;
    EXPECT_EQ(BloccoLibro::Sonda(az->db, az->conn, libro, &detentore), BloccoLibro::Stato::Occupato);
    EXPECT_EQ(detentore, QStringLiteral("T1"));

    primo.Rilascia();
    EXPECT_EQ(BloccoLibro::Sonda(az->db, az->conn, libro), BloccoLibro::Stato::Libero);
    // The probe gave it back at once.
    BloccoLibro terzo(az->db, az->conn, libro, QStringLiteral("T3"));
    EXPECT_TRUE(terzo.Preso()) << terzo.Errore().toStdString();
}

TEST_P(Blocchi, AltroProcessoVedeIlBloccoEIlSuoTerminale)
{
    const QString libro = Libro();
    {
        BloccoLibro mio(az->db, az->conn, libro, QStringLiteral("T1"));
        ASSERT_TRUE(mio.Preso()) << mio.Errore().toStdString();
        QProcess figlio;
        EXPECT_EQ(AltroTerminale(figlio, libro, QStringLiteral("T2")), QStringLiteral("occupato T1"));
        Termina(figlio);
    }

    QProcess figlio;
    ASSERT_EQ(AltroTerminale(figlio, libro, QStringLiteral("T2")), QStringLiteral("preso"));
    BloccoLibro mio(az->db, az->conn, libro, QStringLiteral("T1"));
    EXPECT_EQ(mio.Esito(), BloccoLibro::Stato::Occupato);
    EXPECT_EQ(mio.Detentore(), QStringLiteral("T2"));
    QString detentore;
    EXPECT_EQ(BloccoLibro::Sonda(az->db, az->conn, libro, &detentore), BloccoLibro::Stato::Occupato);
    EXPECT_EQ(detentore, QStringLiteral("T2"));

    // A holder that ends normally gives the book back.
    Termina(figlio);
    EXPECT_TRUE(PrendiEntro(libro, kAttesaMassimaMs)->Preso());
}

TEST_P(Blocchi, ProcessoUccisoLiberaIlLibro)
{
    const QString libro = Libro();
    QProcess figlio;
    ASSERT_EQ(AltroTerminale(figlio, libro, QStringLiteral("T2")), QStringLiteral("preso"));
    EXPECT_EQ(BloccoLibro::Sonda(az->db, az->conn, libro), BloccoLibro::Stato::Occupato);
    figlio.kill();
    ASSERT_TRUE(figlio.waitForFinished(kAttesaMassimaMs));
    // SQLite at once (the holder's process is gone); a server when it has dropped the session.
    auto b = PrendiEntro(libro, kAttesaMassimaMs);
    EXPECT_TRUE(b->Preso()) << b->Errore().toStdString() << " " << b->Detentore().toStdString();
}

TEST_P(Blocchi, IlBloccoSopravviveAllAnnullamentoDellaTransazione)
{
    const QString libro = Libro();
    {
        TransAzienda t(az->db, az->conn);
        ASSERT_TRUE(t.Attiva());
        BloccoLibro mio(az->db, az->conn, libro, QStringLiteral("T1"));
        ASSERT_TRUE(mio.Preso()) << mio.Errore().toStdString();
        ASSERT_TRUE(t.Annulla());
        QProcess figlio;
        // The holder's name went with the rollback on a server; the lock did not.
        EXPECT_TRUE(
            AltroTerminale(figlio, libro, QStringLiteral("T2")).startsWith(QStringLiteral("occupato")));
        Termina(figlio);
    }
    EXPECT_EQ(BloccoLibro::Sonda(az->db, az->conn, libro), BloccoLibro::Stato::Libero);
}

// Two terminals take and give back one book over and over: whenever one is refused it learns the
// other's terminal, also in the instant the other has just taken the book or is giving it back,
// and a probe of the book never refuses the other. The same when the other takes it shared.
TEST_P(Blocchi, IlTerminaleRifiutatoSaSempreChiTieneIlLibro)
{
    for (const QString &uso : {QString(), QStringLiteral("condiviso")})
        Rifiuti(uso);
}

void Blocchi::Rifiuti(const QString &usoAltro)
{
    SCOPED_TRACE(usoAltro.toStdString());
    const QString libro = Libro();
    QProcess figlio;
    figlio.start(
        QStringLiteral(SF_FIGLIO_BLOCCO),
        QStringList{az->NomeAltroTerminale(), libro, QStringLiteral("T2"), QStringLiteral("ripeti")} +
            (usoAltro.isEmpty() ? QStringList() : QStringList{usoAltro}));
    ASSERT_TRUE(figlio.waitForStarted(kAttesaMassimaMs));
    ASSERT_TRUE(figlio.waitForReadyRead(kAttesaMassimaMs)) << figlio.readAllStandardError().toStdString();
    ASSERT_EQ(QString::fromLocal8Bit(figlio.readLine()).trimmed(), QStringLiteral("pronto"));

    int prese = 0, rifiuti = 0;
    QStringList ignoti;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 3000 || prese == 0 || rifiuti == 0) {
        ASSERT_LT(t.elapsed(), kAttesaMassimaMs) << "prese " << prese << " rifiuti " << rifiuti;
        {
            BloccoLibro mio(az->db, az->conn, libro, QStringLiteral("T1"));
            // Held a moment, so that the other terminal is refused too.
            if (mio.Preso() && ++prese)
                QThread::usleep(500);
            else if (mio.Esito() == BloccoLibro::Stato::Occupato && ++rifiuti &&
                     mio.Detentore() != QStringLiteral("T2"))
                ignoti << QStringLiteral("presa: ") + mio.Detentore();
            else if (mio.Esito() == BloccoLibro::Stato::Errore)
                FAIL() << mio.Errore().toStdString();
        }
        QString detentore;
        if (BloccoLibro::Sonda(az->db, az->conn, libro, &detentore) == BloccoLibro::Stato::Occupato &&
            detentore != QStringLiteral("T2"))
            ignoti << QStringLiteral("sonda: ") + detentore;
    }
    figlio.write("fine\n");
    figlio.closeWriteChannel();
    ASSERT_TRUE(figlio.waitForFinished(kAttesaMassimaMs));
    EXPECT_EQ(figlio.exitCode(), 0) << figlio.readAllStandardError().toStdString();
    const QString altro = QString::fromLocal8Bit(figlio.readAllStandardOutput()).trimmed();
    EXPECT_EQ(ignoti, QStringList()) << ignoti.size() << " of " << rifiuti << " refusals";
    EXPECT_TRUE(altro.endsWith(QStringLiteral(" ignoti 0"))) << altro.toStdString();
    EXPECT_FALSE(altro.contains(QStringLiteral("rifiuti 0 "))) << altro.toStdString();
}

// Advisory locks are per database: two companies in two schemas of one database print the same
// book at once without waiting for each other, while two terminals of one company still exclude
// each other.
TEST_P(Blocchi, DueDitteInDueSchemiDelloStessoDatabase)
{
    if (GetParam() == Backend::SQLite)
        GTEST_SKIP() << "an SQLite company is a file of its own";
    const QString libro = Libro();
    const QString altraDitta = NuovoSchema(true);
    {
        BloccoLibro mio(az->db, az->conn, libro, QStringLiteral("T1"));
        ASSERT_TRUE(mio.Preso()) << mio.Errore().toStdString();
        QProcess altra, stessa;
        EXPECT_EQ(AltroTerminale(altra, libro, QStringLiteral("T2"), AziendaProva::NomeSchema(altraDitta)),
                  QStringLiteral("preso"));
        EXPECT_EQ(AltroTerminale(stessa, libro, QStringLiteral("T3")), QStringLiteral("occupato T1"));
        Termina(stessa);
        // The other company's terminal holds its book: this company's is still this terminal's.
        EXPECT_EQ(BloccoLibro::Sonda(az->db, az->conn, libro), BloccoLibro::Stato::Occupato);
        Termina(altra);
    }
}

// The key names the schema where the session finds the company's tables, not the first schema of
// its search path: a terminal whose path starts with a schema of its own (a login's "$user"
// schema, empty) is still refused the book another terminal of the company holds, and its probe
// sees the holder. A session that reaches no company table is refused the lock with a message.
TEST_P(Blocchi, LaChiaveSegueLeTabelleDellaDitta)
{
    if (GetParam() == Backend::SQLite)
        GTEST_SKIP() << "an SQLite company is a file of its own";
    const QString libro = Libro();
    const QString vuoto = NuovoSchema(false);
    const QString schemaDitta =
        az->Valore(QStringLiteral("SELECT CAST(current_schema() AS TEXT) AS v")).toString();
    const QString davanti = ConPercorso(vuoto + QStringLiteral(", ") + SchemaProvaPg::Percorso(schemaDitta));
    {
        BloccoLibro mio(az->db, az->conn, libro, QStringLiteral("T1"));
        ASSERT_TRUE(mio.Preso()) << mio.Errore().toStdString();
        QProcess altro;
        EXPECT_EQ(AltroTerminale(altro, libro, QStringLiteral("T2"), davanti), QStringLiteral("occupato T1"));
        Termina(altro);
    }
    QProcess altro;
    ASSERT_EQ(AltroTerminale(altro, libro, QStringLiteral("T2"), davanti), QStringLiteral("preso"));
    BloccoLibro mio(az->db, az->conn, libro, QStringLiteral("T1"));
    EXPECT_EQ(mio.Esito(), BloccoLibro::Stato::Occupato);
    EXPECT_EQ(mio.Detentore(), QStringLiteral("T2"));
    Termina(altro);

    const QString senzaDitta = ConPercorso(vuoto);
    const QString attesa =
        QStringLiteral("Le tabelle della ditta (LibriIva) non si trovano nel percorso di ricerca "
                       "(search_path) della connessione: il registro non può essere bloccato");
    QProcess fuori;
    EXPECT_EQ(AltroTerminale(fuori, libro, QStringLiteral("T3"), senzaDitta),
              QStringLiteral("errore ") + attesa);
    Termina(fuori);
    DbConnessioni db;
    const QString conn = db.ApriConnessione(senzaDitta);
    ASSERT_FALSE(conn.isEmpty()) << db.UltimoErrore().toStdString();
    QString errore;
    EXPECT_EQ(BloccoLibro::Sonda(db, conn, libro, nullptr, &errore), BloccoLibro::Stato::Errore);
    EXPECT_EQ(errore, attesa);
}

// A company folder the user may only read: the lock says so, instead of a folder it cannot make.
TEST_P(Blocchi, CartellaDellaDittaInSolaLettura)
{
    if (GetParam() == Backend::PostgreSQL)
        GTEST_SKIP() << "the server keeps its locks itself";
    const QString cartella = QFileInfo(az->NomeAltroTerminale()).absolutePath();
    const QString libro = Libro();
    {
        SolaLettura sola(cartella);
        BloccoLibro b(az->db, az->conn, libro, QStringLiteral("T1"));
        EXPECT_EQ(b.Esito(), BloccoLibro::Stato::Errore);
        EXPECT_EQ(b.Errore(), QStringLiteral("La cartella della ditta %1 è di sola lettura: le elaborazioni"
                                             " che scrivono i registri richiedono di poterla scrivere")
                                  .arg(cartella));
    }
    // Made writable again, the lock folder is made and the book taken.
    BloccoLibro b(az->db, az->conn, libro, QStringLiteral("T1"));
    ASSERT_TRUE(b.Preso()) << b.Errore().toStdString();
    b.Rilascia();
    // The lock folder read-only.
    const QString blocchi = az->NomeAltroTerminale() + QStringLiteral(".blocchi");
    SolaLettura sola(blocchi);
    BloccoLibro c(az->db, az->conn, libro, QStringLiteral("T1"));
    EXPECT_EQ(c.Esito(), BloccoLibro::Stato::Errore);
    EXPECT_EQ(c.Errore(), QStringLiteral("La cartella dei blocchi %1 è di sola lettura: le elaborazioni"
                                         " che scrivono i registri richiedono di poterla scrivere")
                              .arg(blocchi));
}

// Runs that only read what an exclusive holder writes take the lock shared: they go together, in
// this process and on other terminals, and every exclusive take is refused meanwhile, told the
// terminal of a shared holder; a shared take is refused while an exclusive holder has it, told its
// terminal.
TEST_P(Blocchi, CondivisiInsiemeEsclusivoDaSolo)
{
    using Uso = BloccoLibro::Uso;
    const QString libro = Libro();
    const QStringList condiviso = {QStringLiteral("condiviso")};
    {
        BloccoLibro primo(az->db, az->conn, libro, QStringLiteral("T1"), Uso::Condiviso);
        ASSERT_TRUE(primo.Preso()) << primo.Errore().toStdString();
        QProcess scrittore;
        EXPECT_EQ(AltroTerminale(scrittore, libro, QStringLiteral("T3")), QStringLiteral("occupato T1"));
        Termina(scrittore);
        QProcess lettore;
        EXPECT_EQ(AltroTerminale(lettore, libro, QStringLiteral("T2"), {}, condiviso),
                  QStringLiteral("preso"));
        BloccoLibro secondo(az->db, az->conn, libro, QStringLiteral("T1"), Uso::Condiviso);
        EXPECT_TRUE(secondo.Preso()) << secondo.Errore().toStdString();

        BloccoLibro esclusivo(az->db, az->conn, libro, QStringLiteral("T1"));
        EXPECT_EQ(esclusivo.Esito(), BloccoLibro::Stato::Occupato);
        EXPECT_TRUE(esclusivo.DetentoreCondiviso());
        EXPECT_EQ(BloccoLibro::Sonda(az->db, az->conn, libro), BloccoLibro::Stato::Occupato);
        primo.Rilascia();
        secondo.Rilascia();
        // Only the other terminal reads now.
        BloccoLibro ancora(az->db, az->conn, libro, QStringLiteral("T1"));
        EXPECT_EQ(ancora.Esito(), BloccoLibro::Stato::Occupato);
        EXPECT_EQ(ancora.Detentore(), QStringLiteral("T2"));
        EXPECT_TRUE(ancora.DetentoreCondiviso());
        QString detentore;
        EXPECT_EQ(BloccoLibro::Sonda(az->db, az->conn, libro, &detentore), BloccoLibro::Stato::Occupato);
        EXPECT_EQ(detentore, QStringLiteral("T2"));
        Termina(lettore);
    }

    auto esclusivo = PrendiEntro(libro, 30000);
    ASSERT_TRUE(esclusivo->Preso()) << esclusivo->Errore().toStdString();
    BloccoLibro lettore(az->db, az->conn, libro, QStringLiteral("T2"), Uso::Condiviso);
    EXPECT_EQ(lettore.Esito(), BloccoLibro::Stato::Occupato);
    EXPECT_EQ(lettore.Detentore(), QStringLiteral("T1"));
    EXPECT_FALSE(lettore.DetentoreCondiviso());
    QProcess altro;
    EXPECT_EQ(AltroTerminale(altro, libro, QStringLiteral("T2"), {}, condiviso),
              QStringLiteral("occupato T1"));
    Termina(altro);
    esclusivo.reset();
    EXPECT_EQ(BloccoLibro::Sonda(az->db, az->conn, libro), BloccoLibro::Stato::Libero);
}

// A shared holder killed at any point, holding the lock or taking and giving it back, frees it as
// an exclusive holder does: on SQLite at once, the files it left removed by the next exclusive
// take; on a server once the session is dropped. On SQLite the points that leave a file empty are
// reached for sure too: killed as it writes its process into the book's file, which it takes to
// test the book, or into its own file, it left that file empty, which Qt takes for a live holder's
// until it is 30 s old.
TEST_P(Blocchi, CondivisoUccisoLiberaIlLibro)
{
    const QString libro = Libro();
    const QString blocchi = az->NomeAltroTerminale() + QStringLiteral(".blocchi");
    for (int volta = 0; volta < 6; ++volta) {
        SCOPED_TRACE(volta);
        QProcess figlio;
        if (volta == 0) {
            ASSERT_EQ(AltroTerminale(figlio, libro, QStringLiteral("T2"), {}, {QStringLiteral("condiviso")}),
                      QStringLiteral("preso"));
            EXPECT_EQ(BloccoLibro::Sonda(az->db, az->conn, libro), BloccoLibro::Stato::Occupato);
        } else {
            ASSERT_EQ(AltroTerminale(figlio, libro, QStringLiteral("T2"), {},
                                     {QStringLiteral("ripeti"), QStringLiteral("condiviso")}),
                      QStringLiteral("pronto"));
            // At a different point of its takes each time.
            QThread::msleep(7 * volta);
        }
        figlio.kill();
        ASSERT_TRUE(figlio.waitForFinished(kAttesaMassimaMs));
        // On SQLite at the first take, even when the holder died before its process reached its file;
        // a server drops the session a moment later.
        auto b = GetParam() == Backend::SQLite
                     ? std::make_unique<BloccoLibro>(az->db, az->conn, libro, QStringLiteral("T1"))
                     : PrendiEntro(libro, kAttesaMassimaMs);
        EXPECT_TRUE(b->Preso()) << b->Errore().toStdString() << " " << b->Detentore().toStdString();
        if (GetParam() == Backend::SQLite) {
            EXPECT_EQ(QDir(blocchi).entryList({QStringLiteral("*.condiviso*")}, QDir::Files), QStringList());
        }
    }
    if (GetParam() != Backend::SQLite)
        return;
    const auto vuoti = [&blocchi] {
        QStringList nomi;
        for (const QFileInfo &f : QDir(blocchi).entryInfoList(
                 {QStringLiteral("*.lock"), QStringLiteral("*.condiviso")}, QDir::Files))
            if (f.size() == 0)
                nomi << f.fileName();
        return nomi;
    };
    for (const char *file : {".lock", ".condiviso"}) {
        SCOPED_TRACE(file);
        QProcess figlio;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(SF_MUORI_SCRIVENDO));
        ambiente.insert(QStringLiteral("SF_MUORI_SCRIVENDO"), QString::fromLatin1(file));
        figlio.setProcessEnvironment(ambiente);
        EXPECT_TRUE(AltroTerminale(figlio, libro, QStringLiteral("T2"), {}, {QStringLiteral("condiviso")})
                        .startsWith(QStringLiteral("nessuna risposta")));
        ASSERT_TRUE(figlio.state() == QProcess::NotRunning || figlio.waitForFinished(kAttesaMassimaMs));
        ASSERT_EQ(figlio.exitStatus(), QProcess::CrashExit);
        ASSERT_EQ(vuoti().size(), 1) << vuoti().join(u' ').toStdString();
        ASSERT_TRUE(vuoti().first().endsWith(QLatin1String(file)));

        BloccoLibro b(az->db, az->conn, libro, QStringLiteral("T1"));
        ASSERT_TRUE(b.Preso()) << b.Errore().toStdString() << " " << b.Detentore().toStdString();
        EXPECT_EQ(vuoti(), QStringList());
    }
}

// A holder killed between creating its lock file and writing its process into it leaves the file
// empty: the book's own file (an exclusive holder, or a shared one testing the book), or a shared
// holder's. Every holder writes its process while it holds the company's turn, so a file found empty
// in the turn belongs to a holder that died: the next take, exclusive or shared, and the probe find
// the book free at once (Qt would call the file stale only at 30 s), and the file is gone.
TEST_P(Blocchi, FileVuotoDiUnDetentoreMortoNonTieneIlLibro)
{
    if (GetParam() != Backend::SQLite)
        GTEST_SKIP() << "lock files are the embedded database's";
    const QString libro = Libro();
    const QDir blocchi(az->NomeAltroTerminale() + QStringLiteral(".blocchi"));
    QString fileLibro;
    {
        BloccoLibro b(az->db, az->conn, libro, QStringLiteral("T1"));
        ASSERT_TRUE(b.Preso()) << b.Errore().toStdString();
        const QStringList file = blocchi.entryList({QStringLiteral("*.lock")}, QDir::Files, QDir::Time);
        ASSERT_FALSE(file.isEmpty());
        fileLibro = blocchi.filePath(file.first());
    }
    ASSERT_FALSE(QFileInfo::exists(fileLibro));
    const QString base = QFileInfo(fileLibro).completeBaseName();
    const QString condiviso = blocchi.filePath(base + QStringLiteral(".5eed1e55.condiviso"));
    const auto vuoto = [](const QString &percorso) {
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };

    const struct {
        const char *nome;
        QString file;
        BloccoLibro::Uso uso;
    } casi[] = {
        {"a shared holder's file, an exclusive take", condiviso, BloccoLibro::Uso::Esclusivo},
        {"the book's file, an exclusive take", fileLibro, BloccoLibro::Uso::Esclusivo},
        {"the book's file, a shared take", fileLibro, BloccoLibro::Uso::Condiviso},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        vuoto(caso.file);
        BloccoLibro b(az->db, az->conn, libro, QStringLiteral("T1"), caso.uso);
        EXPECT_TRUE(b.Preso()) << b.Errore().toStdString() << " detentore \"" << b.Detentore().toStdString()
                               << "\"";
        EXPECT_FALSE(QFileInfo::exists(caso.file) && QFileInfo(caso.file).size() == 0);
    }
    vuoto(condiviso);
    EXPECT_EQ(BloccoLibro::Sonda(az->db, az->conn, libro), BloccoLibro::Stato::Libero);
    EXPECT_FALSE(QFileInfo::exists(condiviso));
}

// The company is free only while nobody holds a book of it: this process or another, exclusive or
// shared; a holder that died holds nothing, and its files go. Only then does the action run.
TEST_P(Blocchi, DittaLiberaSoloSenzaDetentori)
{
    if (GetParam() != Backend::SQLite)
        GTEST_SKIP() << "on a server it looks at the whole database, which the tests share";
    const QDir blocchi(az->NomeAltroTerminale() + QStringLiteral(".blocchi"));
    struct Caso {
        const char *nome;
        // Holds a book of the company while the returned object lives.
        std::function<std::shared_ptr<void>()> prepara;
        BloccoLibro::Stato atteso;
        QString detentore;
    };
    const auto altroProcesso = [this](const QStringList &opzioni, bool ucciso) {
        return [this, opzioni, ucciso]() -> std::shared_ptr<void> {
            auto figlio = std::make_shared<QProcess>();
            EXPECT_EQ(AltroTerminale(*figlio, Libro(), QStringLiteral("T2"), {}, opzioni),
                      QStringLiteral("preso"));
            if (!ucciso)
                return std::shared_ptr<void>(figlio.get(), [figlio](void *) { Termina(*figlio); });
            figlio->kill();
            EXPECT_TRUE(figlio->waitForFinished(kAttesaMassimaMs));
            return nullptr;
        };
    };
    const Caso casi[] = {
        {"nobody", [] { return nullptr; }, BloccoLibro::Stato::Libero, {}},
        {"this process",
         [this] { return std::make_shared<BloccoLibro>(az->db, az->conn, Libro("A"), QStringLiteral("T1")); },
         BloccoLibro::Stato::Occupato, QStringLiteral("T1")},
        {"another process, exclusive", altroProcesso({}, false), BloccoLibro::Stato::Occupato,
         QStringLiteral("T2")},
        {"another process, shared", altroProcesso({QStringLiteral("condiviso")}, false),
         BloccoLibro::Stato::Occupato, QStringLiteral("T2")},
        {"another process killed holding it exclusive",
         altroProcesso({}, true),
         BloccoLibro::Stato::Libero,
         {}},
        {"another process killed holding it shared",
         altroProcesso({QStringLiteral("condiviso")}, true),
         BloccoLibro::Stato::Libero,
         {}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const std::shared_ptr<void> detenuto = c.prepara();
        bool eseguita = false;
        QString detentore;
        QString errore;
        EXPECT_EQ(BloccoLibro::DittaLibera(
                      az->db, az->conn, [&eseguita] { eseguita = true; }, 2000, &detentore, &errore),
                  c.atteso)
            << errore.toStdString();
        EXPECT_EQ(eseguita, c.atteso == BloccoLibro::Stato::Libero);
        EXPECT_EQ(detentore, c.detentore);
        if (c.atteso == BloccoLibro::Stato::Libero) {
            EXPECT_EQ(
                blocchi.entryList({QStringLiteral("*.lock*"), QStringLiteral("*.condiviso*")}, QDir::Files),
                QStringList());
        }
    }
}

TEST(BloccoLibro, ChiaviDeiLibri)
{
    EXPECT_EQ(BloccoLibro::ChiaveLibroIva(2024, QStringLiteral(" v "), QStringLiteral("V2")),
              QStringLiteral("LibriIva|2024|v|V2"));
    EXPECT_EQ(BloccoLibro::Chiave({QStringLiteral("Giornale"), QStringLiteral("2024")}),
              QStringLiteral("Giornale|2024"));
}

TEST(BloccoLibro, ConnessioneSconosciutaEErrore)
{
    DbConnessioni db;
    BloccoLibro b(db, QStringLiteral("Nessuna"), QStringLiteral("LibriIva|2024|V|V"), QStringLiteral("T1"));
    EXPECT_EQ(b.Esito(), BloccoLibro::Stato::Errore);
    EXPECT_FALSE(b.Errore().isEmpty());
    EXPECT_EQ(BloccoLibro::Sonda(db, QStringLiteral("Nessuna"), QStringLiteral("x")),
              BloccoLibro::Stato::Errore);
}

INSTANTIATE_TEST_SUITE_P(Backend, Blocchi, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         NomeDelMotore());

} // namespace
