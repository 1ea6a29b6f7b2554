// Where the sales book "V" of 2024 starts keeping each document whole on one sheet, on SQLite and on
// PostgreSQL through ODBC. A company without the program's table prints as the versions before that rule did
// and keeps no mark, as a print of those versions left it: the tests print "an earlier version's" sheets so,
// then give the table back as the next opening adds it.
#include "Attesa.h"
#include "AziendaRegIva.h"
#include "BloccoLibro.h"
#include "ImpiegatoPg.h"
#include "IndiciDitta.h"
#include "OpzSta.h"
#include "RecuperoRegIva.h"
#include "RegIva.h"
#include "StRegIva.h"
#include "SuDueMotori.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>
#include <gtest/gtest.h>

namespace
{

const QString T1 = QStringLiteral("T1");
const QString T2 = QStringLiteral("T2");

// Lines of a page: short enough that the demo's quarters end sheets inside a document.
constexpr int Righe = 28;

QDate G(int mese, int giorno)
{
    return QDate(2024, mese, giorno);
}

const QString SenzaTabella = QStringLiteral(
    "l'archivio della ditta non ha ancora la tabella in cui il programma annota da quale documento lo fa. Il"
    " programma la aggiunge quando apre la ditta mentre nessun altro terminale vi lavora (su un server, con "
    "un"
    " utente che può creare tabelle nel suo archivio): da allora la prossima stampa definitiva terrà ogni"
    " documento su un solo foglio.");

// Why a clerk's login keeps no mark, and what the firm can do.
QString SenzaPermesso(const QString &utente)
{
    return QStringLiteral(
               "l'utente %1 del database non ha il permesso di scrivere nella tabella in cui il"
               " programma annota da quale documento lo fa. Perché la prossima stampa definitiva"
               " tenga ogni documento su un solo foglio, l'amministratore del database conceda"
               " all'utente %1 di leggere e scrivere la tabella LibriIvaStampa del programma, oppure"
               " la esegua un utente che ne ha il permesso.")
        .arg(utente);
}

// The notice of a final print of "V" that completed and keeps no mark, why and what the firm can do.
QString NonConservato(const QString &perche)
{
    return QStringLiteral("Registri IVA: Il registro delle vendite \"V\" dell'anno 2024 è stato stampato come"
                          " dalle versioni precedenti del programma, senza tenere ogni documento su un solo"
                          " foglio, e le sue ristampe lo impagineranno allo stesso modo, perché %1")
        .arg(perche);
}

// The sheets of a print on pages of righe lines whose body starts inside a document: the first line under
// the column headings' rule is neither a document's first line nor a total.
int FogliDentroUnDocumento(const QString &testo, int righe = Righe)
{
    static const QRegularExpression testa(QStringLiteral("^ *\\d+/V \\d\\d/\\d\\d/\\d\\d "));
    const QStringList linee = testo.split(QStringLiteral("\r\n"));
    int n = 0;
    for (qsizetype inizio = 0; inizio < linee.size(); inizio += righe) {
        const QStringList pagina = linee.mid(inizio, righe);
        // QStringList::indexOf matches a regular expression against whole lines.
        const qsizetype colonne = pagina.indexOf(QRegularExpression(QStringLiteral("Nr\\.Prot\\. .*")));
        if (colonne < 0)
            continue;
        const qsizetype riga = pagina.indexOf(QRegularExpression(QStringLiteral("-+")), colonne) + 1;
        if (riga <= 0 || riga >= pagina.size())
            continue;
        const QString prima = pagina.at(riga);
        if (!prima.trimmed().isEmpty() && !prima.startsWith(u'-') &&
            !prima.contains(QStringLiteral("Tot.")) && !testa.match(prima).hasMatch())
            ++n;
    }
    return n;
}

// The real register print of az to fixed-length text on pages of Righe lines, of the columns given; its
// outcome in esito.
RegIva::LancioStampa Lancio(AziendaRegIva &az, SelRegIva &sel, int colonne = 132,
                            EsitoStampa *esito = nullptr)
{
    return [&az, &sel, colonne, esito] {
        OpzSta opz;
        opz.osChiaveSta = QStringLiteral("RegIva");
        opz.oiStaVid = OpzSta::TestoFisso;
        opz.osFisFileName = az.cartella.filePath(QStringLiteral("regola.txt"));
        QFile::remove(opz.osFisFileName);
        opz.oiFisColonne = colonne;
        opz.oiFisRighe = Righe;
        opz.oiFisMrAlt = 2;
        opz.oiFisMrBas = 2;
        StRegIva st(az.Contesto().libro, sel);
        st.ogOpzSta = &opz;
        const EsitoStampa fatto = st.AvviaStampa();
        if (esito)
            *esito = fatto;
        QFile f(opz.osFisFileName);
        az.stampati << (f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString());
        return fatto;
    };
}

// A final print of a range, the last protocol before it and what it printed.
struct Periodo {
    QDate da, a;
    qint32 precedente = 0;
    qint32 pagina = 0; // its first page
    QString testo;
};

class SegnoRegolaRegIva : public SuMotore<MotoreAzienda>
{
protected:
    void PreparaCaso() override
    {
        az = std::make_unique<AziendaRegIva>(GetParam());
        ctx = az->Contesto();
    }

    // The mark of "V" as kept ("2 2024-01-07"); empty when there is none.
    QString Segno()
    {
        return az->Valore(
            QStringLiteral("SELECT CAST(UltDocPrimaRegola AS TEXT) || ' ' || "
                           "COALESCE(CAST(DataUltDocPrimaRegola AS TEXT), '-')"
                           " AS v FROM LibriIvaStampa WHERE Anno = 2024 AND TipoReg = 'V' AND Pref = 'V'"));
    }

    // The last protocol printed of "V" and its date, as its counters keep them, in Segno's form.
    QString UltimoStampato()
    {
        return az->Valore(QStringLiteral(
            "SELECT CAST(UltDocStam AS TEXT) || ' ' || COALESCE(CAST(DataUltDocStam AS TEXT), '-') AS v"
            " FROM LibriIva WHERE Anno = 2024 AND TipoReg = 'V' AND Pref = 'V'"));
    }

    // The company as the versions before the rule leave it, without the program's table.
    void TogliTabella() { az->Esegui(QStringLiteral("DROP TABLE LibriIvaStampa")); }

    // The table given back as the next opening adds it: on a server beside LibriIva.
    void RimettiTabella()
    {
        EXPECT_EQ(IndiciDitta::Aggiungi(az->db, az->conn, false),
                  QStringList{QStringLiteral("Tabella LibriIvaStampa aggiunta all'archivio della ditta")});
        if (GetParam() == MotoreAzienda::PostgreSQL) {
            EXPECT_EQ(az->Valore(QStringLiteral(
                          "SELECT CAST(n.nspname AS TEXT) AS v FROM pg_catalog.pg_class c JOIN"
                          " pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE c.relname IN"
                          " ('libriiva', 'libriivastampa') GROUP BY n.nspname")),
                      QStringLiteral("public"));
        }
    }

    qint32 UltimaPagina()
    {
        return az
            ->Valore(QStringLiteral("SELECT COALESCE(UltPagRegistro, 0) AS v FROM LibriIva"
                                    " WHERE Anno = 2024 AND TipoReg = 'V' AND Pref = 'V'"))
            .toInt();
    }

    // The selections of a print of "V" for the range by T1, saved as the print button saves them.
    SelRegIva Selezioni(const QDate &da, const QDate &a, int tipoStampa)
    {
        SelRegIva sel = az->Selezioni(T1, QStringLiteral("V"), QStringLiteral("V"), tipoStampa);
        sel.gtDataRegDa = da;
        sel.gtDataRegA = a;
        EXPECT_EQ(sel.Salva(az->db, az->conn), 0);
        return sel;
    }

    // The final print of the range by T1 from the page after the book's last.
    Periodo StampaDefinitiva(const QDate &da, const QDate &a)
    {
        Periodo p;
        p.da = da;
        p.a = a;
        p.precedente = az->Valore(QStringLiteral("SELECT COALESCE(UltDocStam, 0) AS v FROM LibriIva"
                                                 " WHERE Anno = 2024 AND TipoReg = 'V' AND Pref = 'V'"))
                           .toInt();
        p.pagina = UltimaPagina() + 1;
        SelRegIva sel = Selezioni(da, a, 1);
        sel.glPaginaReg = p.pagina;
        EXPECT_EQ(RegIva::StampaLibro(ctx, sel, Lancio(*az, sel), QStringLiteral("V")), 0)
            << az->errori.join(u'\n').toStdString();
        p.testo = az->stampati.value(az->stampati.size() - 1);
        return p;
    }

    // The reprint of the period from its start, after the protocol before it, from its first page: its text.
    QString Ristampa(const Periodo &p)
    {
        SelRegIva sel = Selezioni(p.da, p.a, 2);
        sel.gsPrefRistampa = QStringLiteral("V");
        sel.glNumRistampa = p.precedente;
        sel.glPaginaReg = p.pagina;
        EXPECT_EQ(RegIva::StampaLibro(ctx, sel, Lancio(*az, sel), QStringLiteral("V")), 0)
            << az->errori.join(u'\n').toStdString() << az->messaggi.join(u'\n').toStdString();
        return az->stampati.value(az->stampati.size() - 1);
    }

    // T2's final print of "V" in a process of its own (figlio_regiva's options), dead at its step; once the
    // system has let the book go.
    void Uccisa(const char *passo, const QStringList &opzioni)
    {
        QProcess figlio;
        figlio.start(QStringLiteral(SF_FIGLIO_REGIVA),
                     QStringList{az->file, QLatin1String(passo), QStringLiteral("muori"), T2} + opzioni);
        ASSERT_TRUE(figlio.waitForFinished(kAttesaMassimaMs));
        ASSERT_EQ(figlio.exitCode(), 3)
            << figlio.readAllStandardOutput().toStdString() << figlio.readAllStandardError().toStdString();
        const auto libro = [&] {
            return BloccoLibro::Sonda(
                az->db, az->conn,
                BloccoLibro::ChiaveLibroIva(2024, QStringLiteral("V"), QStringLiteral("V")));
        };
        QElapsedTimer t;
        t.start();
        while (libro() != BloccoLibro::Stato::Libero && t.elapsed() < kAttesaMassimaMs)
            QThread::msleep(100);
        ASSERT_EQ(libro(), BloccoLibro::Stato::Libero);
    }

    // The recovery of T2's interrupted print by T1 as its window runs it, after the last protocol printed
    // typed (0: the whole print again), from the page it proposes; on fixed-length text of the columns
    // given (40: refused before its first page). The recovery's answer.
    int Recupera(qint32 protocollo, int colonne = 132)
    {
        QList<RecuperoRegIva::StampaInterrotta> trovate;
        EXPECT_TRUE(RecuperoRegIva::CercaFase(
            ctx, SelRegIva::ComponiIdPrg(QStringLiteral("RegIva"), QStringLiteral("~1")), trovate, nullptr));
        if (trovate.isEmpty()) {
            ADD_FAILURE() << "no interrupted print";
            return 1;
        }
        SelRegIva rec;
        rec.gsTerminaleReg = T1;
        rec.gsIdPrgReg = SelRegIva::ComponiIdPrg(QStringLiteral("RegIva"), QStringLiteral("~1"));
        EXPECT_EQ(RecuperoRegIva::Prepara(ctx, rec, trovate.first().utente, nullptr), 0);
        rec.glNumRistampa = protocollo;
        RecuperoRegIva::Proposta proposta;
        EXPECT_TRUE(RecuperoRegIva::PaginaProposta(ctx, rec, rec.gsPrefCorr, false, proposta, nullptr));
        rec.glPaginaProposta = proposta.pagina;
        rec.glPaginaReg = proposta.pagina.value_or(UltimaPagina() + 1);
        rec.giNumPagReg = -1;
        return RecuperoRegIva::Recupera(ctx, rec, Lancio(*az, rec, colonne), rec.gsPrefCorr);
    }

    std::unique_ptr<AziendaRegIva> az;
    ContestoLibro ctx;
};

} // namespace

// The first two quarters printed final as the versions before the rule printed them (a sheet ends inside a
// document; no mark kept, each print saying so once), the third by this one, which keeps the mark at the
// book's last protocol printed and its date, and the fourth, which leaves it there. Each quarter reprinted
// from its start prints its definitive, no sheet more. On PostgreSQL the opening makes the table beside
// LibriIva, the print writes the mark there and the reprints read it.
TEST_P(SegnoRegolaRegIva, TrimestriStampatiPrimaEDopoLaRegolaSiRistampanoComeStampati)
{
    TogliTabella();
    const Periodo primo = StampaDefinitiva(G(1, 1), G(3, 31));
    const Periodo secondo = StampaDefinitiva(G(4, 1), G(6, 30));
    EXPECT_EQ(az->messaggi, (QStringList{NonConservato(SenzaTabella), NonConservato(SenzaTabella)}));
    EXPECT_GT(FogliDentroUnDocumento(primo.testo) + FogliDentroUnDocumento(secondo.testo), 0)
        << "no sheet shows the layout before the rule";
    // Without the rule the third quarter too would end a sheet inside a document.
    {
        SelRegIva pre = Selezioni(G(7, 1), G(9, 30), 0);
        ASSERT_EQ(RegIva::StampaLibro(ctx, pre, Lancio(*az, pre), QStringLiteral("V")), 0);
        ASSERT_GT(FogliDentroUnDocumento(az->stampati.value(az->stampati.size() - 1)), 0);
    }

    RimettiTabella();
    EXPECT_EQ(Segno(), QString());
    az->messaggi.clear();
    const QString ultimo = UltimoStampato();
    const Periodo terzo = StampaDefinitiva(G(7, 1), G(9, 30));
    EXPECT_EQ(Segno(), ultimo);
    const Periodo quarto = StampaDefinitiva(G(10, 1), G(12, 31));
    EXPECT_EQ(az->messaggi, QStringList());
    EXPECT_EQ(Segno(), ultimo);
    EXPECT_EQ(FogliDentroUnDocumento(terzo.testo), 0);
    EXPECT_EQ(FogliDentroUnDocumento(quarto.testo), 0);

    for (const Periodo &p : {primo, secondo, terzo, quarto}) {
        SCOPED_TRACE(p.da.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(Ristampa(p).toStdString(), p.testo.toStdString());
    }
    EXPECT_EQ(az->messaggi, QStringList());
    EXPECT_EQ(az->errori, QStringList());
    EXPECT_EQ(Segno(), ultimo);
}

// The mark is written once, by the first print that prints with the rule, and never moved. The first quarter
// printed by an earlier version; the second's final print by T2 killed after its sheets came out keeps it at
// the book's last protocol printed, and its recovery after protocol 4 leaves it there. The second's final
// print of an earlier version, dead: its phase-3 recovery prints nothing and writes none; a recovery refused
// before its first page takes back the one it wrote, and the next recovery, whole, writes it at the book's
// last protocol printed; a recovery after protocol 4 keeps the documents up to it as that version printed
// them, and writes it at 4.
TEST_P(SegnoRegolaRegIva, IlSegnoSiScriveUnaVoltaSola)
{
    enum class Strada { UccisaERecuperata, Fase3, RecuperoRifiutato, RecuperoDopoUnProtocollo };
    const struct {
        const char *nome;
        Strada strada;
    } casi[] = {
        {"stampa uccisa con la regola, recupero dopo un protocollo", Strada::UccisaERecuperata},
        {"stampa morta prima della regola, recupero in fase 3", Strada::Fase3},
        {"stampa morta prima della regola, recupero rifiutato prima della prima pagina",
         Strada::RecuperoRifiutato},
        {"stampa morta prima della regola, recupero dopo un protocollo", Strada::RecuperoDopoUnProtocollo},
    };
    const QStringList secondoTrimestre{QStringLiteral("dal=2024-04-01"), QStringLiteral("al=2024-06-30")};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        PreparaCaso();
        TogliTabella();
        StampaDefinitiva(G(1, 1), G(3, 31));
        const QString ultimo = UltimoStampato();
        if (c.strada != Strada::UccisaERecuperata) {
            ASSERT_NO_FATAL_FAILURE(
                Uccisa(c.strada == Strada::Fase3 ? "fase3" : "stampato", secondoTrimestre));
        }
        RimettiTabella();
        if (c.strada == Strada::UccisaERecuperata) {
            ASSERT_NO_FATAL_FAILURE(Uccisa("stampato", secondoTrimestre));
            EXPECT_EQ(Segno(), ultimo);
        } else {
            EXPECT_EQ(Segno(), QString());
        }
        EXPECT_EQ(az->Fasi(), QStringLiteral("T1 0\nT2 %1").arg(c.strada == Strada::Fase3 ? 3 : 2));
        az->messaggi.clear();
        switch (c.strada) {
        case Strada::UccisaERecuperata:
            EXPECT_EQ(Recupera(4), 0) << az->errori.join(u'\n').toStdString();
            EXPECT_EQ(Segno(), ultimo);
            break;
        case Strada::Fase3:
            EXPECT_EQ(Recupera(0), 0) << az->errori.join(u'\n').toStdString();
            EXPECT_EQ(Segno(), QString());
            break;
        case Strada::RecuperoRifiutato:
            EXPECT_EQ(Recupera(0, 40), 1);
            EXPECT_EQ(Segno(), QString());
            EXPECT_EQ(az->Fasi(), QStringLiteral("T1 0\nT2 2"));
            EXPECT_EQ(Recupera(0), 0) << az->errori.join(u'\n').toStdString();
            EXPECT_EQ(Segno(), ultimo);
            break;
        case Strada::RecuperoDopoUnProtocollo:
            EXPECT_EQ(Recupera(4), 0) << az->errori.join(u'\n').toStdString();
            // A sales book resumes by its protocol alone.
            EXPECT_EQ(Segno().section(u' ', 0, 0), QStringLiteral("4"));
            break;
        }
        EXPECT_EQ(az->Fasi(), QStringLiteral("T1 0\nT2 0"));
        EXPECT_EQ(az->errori, QStringList());
        EXPECT_EQ(az->messaggi.filter(QStringLiteral("versioni precedenti")), QStringList());
    }
}

// On a server, a clerk's login granted the company's tables but not the program's table to write: its final
// print of the year completes as the versions before the rule printed (a sheet ends inside a document),
// keeps no mark and says why once; the owner's reprint prints it as it was printed. Not granted it to read, a
// mark another login kept could be missed: its final print stops before it writes anything, its preliminary
// print fails, each with the reason.
TEST_P(SegnoRegolaRegIva, LoginCheNonScriveONonLeggeLaTabella)
{
    if (GetParam() == MotoreAzienda::SQLite)
        GTEST_SKIP() << "a company file has no logins";
    const struct {
        const char *nome;
        const char *tolto;
    } casi[] = {{"non la scrive", "INSERT"}, {"non la legge", "SELECT"}};
    QStringList ruoli;
    // The logins go with the companies they were granted, however the test ends.
    const auto elimina = qScopeGuard([&] {
        az.reset();
        ImpiegatoPg::Elimina(ruoli);
    });
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        PreparaCaso();
        const ImpiegatoPg::Login login = ImpiegatoPg::Nuovo();
        az->Esegui(ImpiegatoPg::Crea(login));
        ruoli << login.utente;
        az->Esegui(QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA public TO ") + login.utente);
        az->Esegui(
            QStringLiteral("REVOKE %1 ON LibriIvaStampa FROM %2").arg(QLatin1String(c.tolto), login.utente));
        const bool legge = QLatin1String(c.tolto) == QLatin1String("INSERT");
        Periodo anno;
        anno.da = G(1, 1);
        anno.a = G(12, 31);
        anno.pagina = 1;
        {
            AziendaRegIva impiegato(120, ImpiegatoPg::ConLogin(az->file, login));
            const ContestoLibro contesto = impiegato.Contesto();
            SelRegIva sel = impiegato.Selezioni(T1, QStringLiteral("V"), QStringLiteral("V"));
            if (legge) {
                ASSERT_EQ(RegIva::StampaLibro(contesto, sel, Lancio(impiegato, sel), QStringLiteral("V")), 0)
                    << impiegato.errori.join(u'\n').toStdString();
                EXPECT_EQ(impiegato.messaggi, QStringList{NonConservato(SenzaPermesso(login.utente))});
                EXPECT_EQ(impiegato.errori, QStringList());
                anno.testo = impiegato.stampati.value(0);
                EXPECT_GT(FogliDentroUnDocumento(anno.testo), 0);
            } else {
                const QString illeggibile =
                    QStringLiteral("Impossibile leggere da quale documento il registro delle vendite \"V\""
                                   " dell'anno 2024 tiene ogni documento su un solo foglio: l'utente %1 del"
                                   " database non ha il permesso di leggere la tabella LibriIvaStampa")
                        .arg(login.utente);
                const QString prima = impiegato.Stati() + impiegato.Contatori();
                EXPECT_EQ(RegIva::StampaLibro(contesto, sel, Lancio(impiegato, sel), QStringLiteral("V")), 1);
                EXPECT_EQ(impiegato.errori, QStringList{illeggibile});
                EXPECT_EQ(impiegato.Stati() + impiegato.Contatori(), prima);
                EXPECT_EQ(impiegato.Fasi(), QStringLiteral("T1 0"));
                EXPECT_TRUE(impiegato.stampati.isEmpty());
                SelRegIva pre = impiegato.Selezioni(T1, QStringLiteral("V"), QStringLiteral("V"), 0);
                EsitoStampa esito = EsitoStampa::Completata;
                RegIva::StampaLibro(contesto, pre, Lancio(impiegato, pre, 132, &esito), QStringLiteral("V"));
                EXPECT_EQ(esito, EsitoStampa::Fallita);
                // The print's failure, shown by the print engine, ends with the reason.
                ASSERT_EQ(impiegato.messaggi.size(), 1);
                EXPECT_TRUE(impiegato.messaggi.first().endsWith(illeggibile))
                    << impiegato.messaggi.first().toStdString();
                EXPECT_EQ(impiegato.errori, QStringList{illeggibile});
                EXPECT_EQ(impiegato.stampati, QStringList{QString()});
            }
        }
        if (legge) {
            EXPECT_EQ(Segno(), QString());
            EXPECT_EQ(Ristampa(anno).toStdString(), anno.testo.toStdString());
            EXPECT_EQ(Segno(), QString());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backend, SegnoRegolaRegIva,
                         testing::Values(MotoreAzienda::SQLite, MotoreAzienda::PostgreSQL), NomeDelMotore());
