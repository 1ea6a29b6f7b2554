// Where the journal of a year starts keeping a registration's heading on the sheet of its first line, on
// SQLite and on PostgreSQL through ODBC. A company without the program's table prints as the versions before
// that rule did and keeps no mark, as a print of those versions left it: the tests print "an earlier
// version's" sheets so, then give the table back as the next opening adds it.
#include "Attesa.h"
#include "BloccoLibro.h"
#include "GioBolla.h"
#include "ImpiegatoPg.h"
#include "IndiciDitta.h"
#include "OpzSta.h"
#include "PagineGiornale.h"
#include "PagineLibro.h"
#include "ProvaGiornale.h"
#include "RecuperoGioBolla.h"
#include "StGioBolla.h"
#include "StampaQt.h"
#include "SuDueMotori.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

namespace
{

using Motore = AziendaGiornale::Motore;
using namespace ProvaGiornale;

const QString T1 = QStringLiteral("T1");

// Lines of a page: short enough that the demo's quarters end sheets on a heading where nothing keeps it
// with its first line.
constexpr int Righe = 40;

QDate G(int mese, int giorno)
{
    return QDate(AziendaGiornale::Anno, mese, giorno);
}

const QString SenzaTabella = QStringLiteral(
    "l'archivio della ditta non ha ancora la tabella in cui il programma annota da quale riga lo fa. Il"
    " programma la aggiunge quando apre la ditta mentre nessun altro terminale vi lavora (su un server, con "
    "un"
    " utente che può creare tabelle nel suo archivio): da allora la prossima stampa definitiva terrà"
    " l'intestazione di una registrazione sul foglio della sua prima riga.");

// Why a clerk's login keeps no mark, and what the firm can do.
QString SenzaPermesso(const QString &utente)
{
    return QStringLiteral("l'utente %1 del database non ha il permesso di scrivere nella tabella in cui il"
                          " programma annota da quale riga lo fa. Perché la prossima stampa definitiva tenga"
                          " l'intestazione di una registrazione sul foglio della sua prima riga,"
                          " l'amministratore del database conceda all'utente %1 di leggere e scrivere la"
                          " tabella TabEseCogeStampa del programma, oppure la esegua un utente che ne ha il"
                          " permesso.")
        .arg(utente);
}

// The notice of a final print of 2023 that completed and keeps no mark, why and what the firm can do.
QString NonConservato(const QString &perche)
{
    return QStringLiteral("Giornale Bollato: Il giornale dell'anno 2023 è stato stampato come dalle versioni"
                          " precedenti del programma, senza tenere l'intestazione di una registrazione sul"
                          " foglio della sua prima riga, e le sue ristampe lo impagineranno allo stesso modo,"
                          " perché %1")
        .arg(perche);
}

// The sheets of a print on pages of righe lines but the last that end on a heading, or on its free
// description.
int FogliSullIntestazione(const QString &testo, int righe = Righe)
{
    int n = 0;
    for (const FineFoglio &f : FiniFogli(Pagine(testo, righe)))
        n += f.coda.isEmpty() ? 0 : 1;
    return n;
}

// A final print of a range, what it went on from and what it printed.
struct Periodo {
    QDate da, a;
    qint32 precedente = 0; // the year's last line before it
    GioBolla::Progressivi progressivi;
    qint32 pagina = 0; // its first page
    QString testo;
};

class Regola : public SuMotore<Motore>
{
protected:
    void PreparaCaso() override
    {
        az = std::make_unique<AziendaGiornale>(GetParam());
        ctx = Contesto(*az);
    }

    // The mark of 2023 as kept; empty when there is none.
    QString Segno()
    {
        return az->Valore(
            QStringLiteral("SELECT PrimaRigaIntest AS v FROM TabEseCogeStampa WHERE Anno = 2023"));
    }

    // The company as the versions before the rule leave it, without the program's table.
    void TogliTabella() { az->Esegui(QStringLiteral("DROP TABLE TabEseCogeStampa")); }

    // The table given back as the next opening adds it: on a server beside TabEseCoge.
    void RimettiTabella()
    {
        EXPECT_EQ(IndiciDitta::Aggiungi(az->db, az->conn, false),
                  QStringList{QStringLiteral("Tabella TabEseCogeStampa aggiunta all'archivio della ditta")});
        if (GetParam() == Motore::PostgreSQL) {
            EXPECT_EQ(az->Valore(QStringLiteral(
                          "SELECT CAST(n.nspname AS TEXT) AS v FROM pg_catalog.pg_class c JOIN"
                          " pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE c.relname IN"
                          " ('tabesecoge', 'tabesecogestampa') GROUP BY n.nspname")),
                      QStringLiteral("public"));
        }
    }

    GioBolla::Esercizio Esercizio()
    {
        GioBolla::Esercizio es;
        EXPECT_TRUE(GioBolla::LeggiEsercizio(ctx, AziendaGiornale::Anno, es, nullptr));
        return es;
    }

    // The final print of the range by T1 from the page after the year's last, to its end.
    Periodo StampaDefinitiva(const QDate &da, const QDate &a)
    {
        Periodo p;
        p.da = da;
        p.a = a;
        const GioBolla::Esercizio es = Esercizio();
        p.precedente = es.ultRiga;
        p.progressivi = {es.progrDare, es.progrAvere};
        p.pagina = es.ultPag + 1;
        SelGioBolla sel = Definitiva(*az, T1, da, a);
        EXPECT_EQ(GioBolla::StampaGiornale(ctx, sel, az->Lancio(sel, p.pagina, {}, righe)), 0)
            << az->errori.join(u'\n').toStdString();
        p.testo = az->stampati.value(az->stampati.size() - 1);
        return p;
    }

    // The reprint of the period's lines after its line dopo, carrying the progressives given, from the
    // page given: its text.
    QString Ristampa(const Periodo &p, qint32 dopo, const GioBolla::Progressivi &progressivi, qint32 pagina)
    {
        SelGioBolla sel = Definitiva(*az, T1, p.da, p.a);
        sel.giTipoStaGio = 2;
        sel.glUltRigaPerPrec = p.precedente;
        sel.glUltRigaBuona = dopo;
        sel.gdProgrDareRist = progressivi.dare;
        sel.gdProgrAvereRist = progressivi.avere;
        EXPECT_EQ(GioBolla::StampaGiornale(ctx, sel, az->Lancio(sel, pagina, {}, righe)), 0)
            << az->errori.join(u'\n').toStdString() << az->messaggi.join(u'\n').toStdString();
        return az->stampati.value(az->stampati.size() - 1);
    }

    // Another terminal's final print from the year's first unprinted line to the day given, killed at its
    // step; once the system has let the year's journal go.
    void Uccisa(const char *passo, const QString &fino)
    {
        QProcess figlio;
        figlio.start(QStringLiteral(SF_FIGLIO_GIORNALE),
                     {az->Nome(), QStringLiteral("T2"), QLatin1String(passo), QStringLiteral("muori"), fino});
        ASSERT_TRUE(figlio.waitForFinished(kAttesaMassimaMs));
        ASSERT_EQ(figlio.exitCode(), 3)
            << figlio.readAllStandardOutput().toStdString() << figlio.readAllStandardError().toStdString();
        QElapsedTimer t;
        t.start();
        while (BloccoLibro::Sonda(az->db, az->conn, GioBolla::ChiaveBlocco(AziendaGiornale::Anno)) !=
                   BloccoLibro::Stato::Libero &&
               t.elapsed() < kAttesaMassimaMs)
            QThread::msleep(100);
    }

    // The recovery of the interrupted final print by T1, as the recovery window runs it: after the last
    // line printed well given (none: the whole print again), with the book's progressives at it, from the
    // page typed or else the one it proposes; rifiutato: on fixed-length text of 40 columns, which its
    // print refuses before its first page. The protocol's answer.
    int Recupera(std::optional<qint32> dopo, bool rifiutato = false, std::optional<qint32> digitata = {})
    {
        RecuperoGioBolla::StampaInterrotta trovata;
        EXPECT_TRUE(RecuperoGioBolla::CercaFase(ctx, IdPrg, 0, trovata, nullptr));
        if (trovata.fase == 0) {
            ADD_FAILURE() << "no interrupted print";
            return 1;
        }
        SelGioBolla rec;
        GioBolla::Esercizio es;
        EXPECT_EQ(SelezioniRecupero(ctx, T1, trovata.utente, rec, es), 0);
        rec.giFaseIniGio = trovata.fase;
        if (dopo) {
            rec.glUltRigaBuona = *dopo;
            GioBolla::Progressivi progressivi;
            EXPECT_TRUE(GioBolla::ProgressiviAllaRiga(ctx, rec, es, *dopo, progressivi, nullptr));
            rec.gdProgrDareRist = progressivi.dare;
            rec.gdProgrAvereRist = progressivi.avere;
        }
        const bool tiene = GioBolla::LasciaPrimaRiga(rec, rec.glRigaBuonaInterrotta);
        const std::optional<qint32> proposta =
            PagineLibro::PaginaDaProporre(rec.glUltPagGio, rec.glPaginaInterrotta, tiene);
        qint32 pagina = digitata.value_or(proposta.value_or(rec.glUltPagGio + 1));
        EXPECT_EQ(GioBolla::PrimaPagina(ctx, AziendaGiornale::Anno, pagina, proposta, pagina, true,
                                        rec.glPaginaInterrotta, tiene),
                  0);
        rec.glPrimaPagGio = pagina;
        if (!rifiutato)
            return GioBolla::Prosegui(ctx, rec, trovata.fase, az->Lancio(rec, pagina, {}, righe));
        return GioBolla::Prosegui(ctx, rec, trovata.fase, [&] {
            const std::unique_ptr<OpzSta> opzioni = az->OpzioniTesto(40, righe);
            StGioBolla st(az->Contesto(), rec);
            st.ogOpzSta = opzioni.get();
            st.olNumPag = pagina;
            st.oiAnno = AziendaGiornale::Anno;
            return st.AvviaStampa();
        });
    }

    std::unique_ptr<AziendaGiornale> az;
    ContestoGioBolla ctx;
    int righe = Righe; // lines of the pages this process prints
};

} // namespace

// The first two quarters printed final as the versions before the rule printed them (a sheet may end on a
// heading; no mark kept, each print saying so once), the third by this one, which keeps the mark at its
// first line. Each quarter reprinted from its start prints its definitive, no sheet more. On PostgreSQL the
// opening makes the table beside TabEseCoge, the print writes the mark there and the reprints read it.
TEST_P(Regola, TrimestriStampatiPrimaEDopoLaRegolaSiRistampanoComeStampati)
{
    TogliTabella();
    const Periodo primo = StampaDefinitiva(G(1, 1), G(3, 31));
    const Periodo secondo = StampaDefinitiva(G(4, 1), G(6, 30));
    EXPECT_EQ(az->messaggi, (QStringList{NonConservato(SenzaTabella), NonConservato(SenzaTabella)}));
    EXPECT_GT(FogliSullIntestazione(primo.testo) + FogliSullIntestazione(secondo.testo), 0)
        << "no sheet shows the layout before the rule";

    RimettiTabella();
    EXPECT_EQ(Segno(), QString());
    az->messaggi.clear();
    const Periodo terzo = StampaDefinitiva(G(7, 1), G(9, 30));
    EXPECT_EQ(az->messaggi, QStringList());
    EXPECT_EQ(Segno(), QString::number(terzo.precedente + 1));
    EXPECT_EQ(FogliSullIntestazione(terzo.testo), 0);

    for (const Periodo &p : {primo, secondo, terzo}) {
        SCOPED_TRACE(p.da.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(Ristampa(p, p.precedente, p.progressivi, p.pagina).toStdString(), p.testo.toStdString());
    }
    EXPECT_EQ(az->messaggi, QStringList());
    EXPECT_EQ(Segno(), QString::number(terzo.precedente + 1));
}

// The mark is written once, by the first print that prints with the rule, and never moved: the first quarter
// printed by an earlier version, the second's final print killed after its sheets came out keeps it at the
// quarter's first line, and its recovery after the quarter's third line leaves it there. A phase-3 recovery
// of an earlier version's dead print prints nothing and writes none; a recovery refused before its first page
// takes back the one it wrote, and the next recovery, whole, writes it at the quarter's first line.
TEST_P(Regola, IlSegnoSiScriveUnaVoltaSola)
{
    enum class Strada { UccisaERecuperata, Fase3, RecuperoRifiutato };
    const struct {
        const char *nome;
        Strada strada;
    } casi[] = {
        {"stampa uccisa e recupero dopo una riga", Strada::UccisaERecuperata},
        {"recupero in fase 3", Strada::Fase3},
        {"recupero rifiutato prima della prima pagina", Strada::RecuperoRifiutato},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        PreparaCaso();
        TogliTabella();
        StampaDefinitiva(G(1, 1), G(3, 31));
        const qint32 primaRiga = Esercizio().ultRiga + 1;
        if (c.strada != Strada::UccisaERecuperata) {
            ASSERT_NO_FATAL_FAILURE(
                Uccisa(c.strada == Strada::Fase3 ? "fase3" : "stampato", QStringLiteral("2023-06-30")));
        }
        RimettiTabella();
        if (c.strada == Strada::UccisaERecuperata) {
            ASSERT_NO_FATAL_FAILURE(Uccisa("stampato", QStringLiteral("2023-06-30")));
            EXPECT_EQ(Segno(), QString::number(primaRiga));
        }
        EXPECT_EQ(az->Fasi(), QStringLiteral("T1 0\nT2 %1").arg(c.strada == Strada::Fase3 ? 3 : 2));
        az->messaggi.clear();
        switch (c.strada) {
        case Strada::UccisaERecuperata:
            EXPECT_EQ(Recupera(primaRiga + 2), 0) << az->errori.join(u'\n').toStdString();
            EXPECT_EQ(Segno(), QString::number(primaRiga));
            break;
        case Strada::Fase3:
            EXPECT_EQ(Recupera(std::nullopt), 0) << az->errori.join(u'\n').toStdString();
            EXPECT_EQ(Segno(), QString());
            break;
        case Strada::RecuperoRifiutato:
            EXPECT_EQ(Recupera(std::nullopt, true), 1);
            EXPECT_EQ(Segno(), QString());
            EXPECT_EQ(az->Fasi(), QStringLiteral("T1 0\nT2 2"));
            EXPECT_EQ(Recupera(std::nullopt), 0) << az->errori.join(u'\n').toStdString();
            EXPECT_EQ(Segno(), QString::number(primaRiga));
            break;
        }
        EXPECT_EQ(az->Fasi(), QStringLiteral("T1 0\nT2 0"));
        EXPECT_EQ(az->errori, QStringList());
    }
}

// The first quarter printed final by an earlier version, and its final print of the rest of the year, from
// page n + 1, killed after its sheets came out, on the pages of 66 lines that the other terminal prints
// (its sheets as its preliminary print shows them). The firm keeps its sheets up to the second that ends on
// a heading, n + k, and the recovery goes on after that sheet's last line R from n + k + 1: it keeps the
// mark at R + 1. A later reprint of the whole rest of the year gives back the lines and totals of the kept
// sheets, the first heading ending its sheet as that version printed it, and then the recovery's sheets as
// it printed them.
TEST_P(Regola, RecuperoDiUnaStampaMortaPrimaDellaRegolaCheTenevaIFogli)
{
    righe = 66;
    TogliTabella();
    StampaDefinitiva(G(1, 1), G(3, 31));
    const GioBolla::Esercizio es = Esercizio();
    SelGioBolla pre = Definitiva(*az, T1, G(1, 1), G(12, 31));
    pre.giTipoStaGio = 0;
    ASSERT_EQ(GioBolla::StampaGiornale(ctx, pre, az->Lancio(pre, es.ultPag + 1, {}, righe)), 0);
    const QList<Pagina> morta = Pagine(az->stampati.value(az->stampati.size() - 1), righe);
    const QList<FineFoglio> fini = FiniFogli(morta);
    const auto sullIntestazione = [](const FineFoglio &f) { return !f.coda.isEmpty(); };
    const auto primo = std::find_if(fini.begin(), fini.end(), sullIntestazione);
    ASSERT_NE(primo, fini.end()) << "no sheet of the dead print ends on a heading";
    const auto tenuto = std::find_if(primo + 1, fini.end(), sullIntestazione);
    ASSERT_NE(tenuto, fini.end()) << "one sheet of the dead print only ends on a heading";
    const qsizetype k = tenuto - fini.begin();
    const qint32 ripresa = tenuto->ultima;

    ASSERT_NO_FATAL_FAILURE(Uccisa("stampato", QStringLiteral("2023-12-31")));
    RimettiTabella();
    az->messaggi.clear();
    ASSERT_EQ(Recupera(ripresa, false, es.ultPag + 2 + qint32(k)), 0) << az->errori.join(u'\n').toStdString();
    EXPECT_EQ(Segno(), QString::number(ripresa + 1));
    const QList<Pagina> recupero = Pagine(az->stampati.value(az->stampati.size() - 1), righe);
    ASSERT_FALSE(recupero.isEmpty());
    ASSERT_FALSE(recupero.first().numeri.isEmpty());
    EXPECT_EQ(recupero.first().numeri.first(), ripresa + 1);

    Periodo resto;
    resto.da = G(4, 1);
    resto.a = G(12, 31);
    resto.precedente = es.ultRiga;
    const QList<Pagina> ristampa =
        Pagine(Ristampa(resto, es.ultRiga, {es.progrDare, es.progrAvere}, es.ultPag + 1), righe);
    ASSERT_GT(ristampa.size(), k + 1);
    for (qsizetype i = 0; i <= k; ++i) {
        SCOPED_TRACE(QStringLiteral("foglio tenuto %1").arg(es.ultPag + 1 + i).toStdString());
        EXPECT_EQ(ristampa.at(i).numeri, morta.at(i).numeri);
        EXPECT_EQ(ristampa.at(i).riporto, morta.at(i).riporto);
        EXPECT_EQ(ristampa.at(i).totPagina, morta.at(i).totPagina);
        EXPECT_EQ(ristampa.at(i).totProgressivo, morta.at(i).totProgressivo);
    }
    EXPECT_EQ(PrimaDifferenza(ristampa.mid(k + 1), recupero), QString());
}

// On a server, a clerk's login granted the company's tables but not the program's table to write: its
// final print completes as the versions before the rule printed, keeps no mark and says why once; the
// owner's reprint prints it as it was printed. Not granted it to read, a mark another login kept could be
// missed: its final print stops before it writes anything, its preliminary print fails, each with the reason.
TEST_P(Regola, LoginCheNonScriveONonLeggeLaTabella)
{
    if (GetParam() == Motore::SQLite)
        GTEST_SKIP() << "a company file has no logins";
    const struct {
        const char *nome;
        const char *tolto;
    } casi[] = {{"non la scrive", "INSERT"}, {"non la legge", "SELECT"}};
    QStringList ruoli;
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        PreparaCaso();
        const ImpiegatoPg::Login login = ImpiegatoPg::Nuovo();
        az->Esegui(ImpiegatoPg::Crea(login));
        ruoli << login.utente;
        az->Esegui(QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA public TO ") + login.utente);
        az->Esegui(QStringLiteral("REVOKE %1 ON TabEseCogeStampa FROM %2")
                       .arg(QLatin1String(c.tolto), login.utente));
        const bool legge = QLatin1String(c.tolto) == QLatin1String("INSERT");
        QString definitiva;
        {
            AziendaGiornale impiegato(Motore::PostgreSQL, 120, ImpiegatoPg::ConLogin(az->Nome(), login));
            const ContestoGioBolla contesto = Contesto(impiegato);
            SelGioBolla sel = Definitiva(impiegato, T1, G(1, 1), G(3, 31));
            if (legge) {
                ASSERT_EQ(GioBolla::StampaGiornale(contesto, sel, impiegato.Lancio(sel, 1, {}, Righe)), 0)
                    << impiegato.errori.join(u'\n').toStdString();
                EXPECT_EQ(impiegato.messaggi, QStringList{NonConservato(SenzaPermesso(login.utente))});
                EXPECT_EQ(impiegato.errori, QStringList());
                definitiva = impiegato.stampati.value(0);
            } else {
                const QString illeggibile =
                    QStringLiteral(
                        "Impossibile leggere da quale riga il giornale dell'anno 2023 tiene l'intestazione"
                        " di una registrazione sul foglio della sua prima riga: l'utente %1 del database"
                        " non ha il permesso di leggere la tabella TabEseCogeStampa")
                        .arg(login.utente);
                const QString prima = impiegato.Stati() + impiegato.Contatori();
                EXPECT_EQ(GioBolla::StampaGiornale(contesto, sel, impiegato.Lancio(sel, 1, {}, Righe)), 1);
                EXPECT_EQ(impiegato.errori, QStringList{illeggibile});
                EXPECT_EQ(impiegato.Stati() + impiegato.Contatori(), prima);
                EXPECT_EQ(impiegato.Fasi(), QStringLiteral("T1 0"));
                EXPECT_TRUE(impiegato.stampati.isEmpty());
                sel.giTipoStaGio = 0;
                GioBolla::StampaGiornale(contesto, sel, impiegato.Lancio(sel, 1, {}, Righe));
                EXPECT_TRUE(impiegato.messaggi.join(u'\n').contains(illeggibile))
                    << impiegato.messaggi.join(u'\n').toStdString();
                EXPECT_EQ(impiegato.stampati, QStringList{QString()});
            }
        }
        if (legge) {
            EXPECT_EQ(Segno(), QString());
            Periodo p;
            p.da = G(1, 1);
            p.a = G(3, 31);
            p.pagina = 1;
            EXPECT_EQ(Ristampa(p, 0, {}, 1).toStdString(), definitiva.toStdString());
        }
    }
    az.reset();
    ImpiegatoPg::Elimina(ruoli);
}

// On a server, a clerk's login granted every right but reading the program's table. The owner's final print
// of the year, killed after its sheets came out; the firm keeps its sheets up to the second, and the clerk's
// recovery after that sheet's last line, from the page after it, stops where it reads the mark, with the
// reason, and prints nothing. What the dead print kept beside its phase stays as it kept it, as the recovery
// window reads it (its restart and first page, its chain's, the page proposed): the owner's recovery of the
// whole dead print from the page proposed is taken and leaves the books as one final print does.
TEST_P(Regola, RecuperoCheNonLeggeLaTabellaLasciaLaStampaMortaComEra)
{
    if (GetParam() == Motore::SQLite)
        GTEST_SKIP() << "a company file has no logins";
    // The other terminal's pages: where its sheets end, as its preliminary print shows them.
    righe = 66;
    SelGioBolla pre = Definitiva(*az, T1, G(1, 1), G(12, 31));
    pre.giTipoStaGio = 0;
    ASSERT_EQ(GioBolla::StampaGiornale(ctx, pre, az->Lancio(pre, 1, {}, righe)), 0);
    const QList<FineFoglio> fini = FiniFogli(Pagine(az->stampati.value(az->stampati.size() - 1), righe));
    ASSERT_GE(fini.size(), 2) << "the dead print ends before its third sheet";
    const qint32 ripresa = fini.at(1).ultima;
    ASSERT_NO_FATAL_FAILURE(Uccisa("stampato", QStringLiteral("2023-12-31")));
    ASSERT_EQ(az->Fasi(), QStringLiteral("T1 0\nT2 2"));

    // What the recovery window reads of the dead print: its restart, first page, its chain's, and the page it
    // proposes for the whole print again.
    const auto salvati = [this] {
        SelGioBolla rec;
        GioBolla::Esercizio es;
        EXPECT_EQ(SelezioniRecupero(ctx, T1, QStringLiteral("T2"), rec, es), 0);
        const auto n = [](std::optional<qint32> v) { return v ? QString::number(*v) : QStringLiteral("-"); };
        return QStringLiteral(
                   "ripresa %1, prima pagina %2, catena dalla pagina %3 dopo la riga %4, proposta %5")
            .arg(n(rec.glRigaBuonaInterrotta), n(rec.glPaginaInterrotta), n(rec.glPaginaCatena),
                 n(rec.glRigaBuonaCatena),
                 QString::number(PagineLibro::PaginaDaProporre(
                     rec.glUltPagGio, rec.glPaginaInterrotta,
                     GioBolla::LasciaPrimaRiga(rec, rec.glRigaBuonaInterrotta))));
    };
    const QString morta = salvati();
    EXPECT_EQ(morta,
              QStringLiteral("ripresa 0, prima pagina 1, catena dalla pagina 1 dopo la riga 0, proposta 1"));
    const QString libri = az->Stati() + az->Contatori();
    const QString segno = Segno();

    const ImpiegatoPg::Login login = ImpiegatoPg::Nuovo();
    az->Esegui(ImpiegatoPg::Crea(login));
    az->Esegui(QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA public TO ") + login.utente);
    az->Esegui(QStringLiteral("REVOKE SELECT ON TabEseCogeStampa FROM ") + login.utente);
    {
        // The clerk's terminal recovers as the owner's does: the fixture's company is its login's meanwhile.
        const QString conLogin = ImpiegatoPg::ConLogin(az->Nome(), login);
        std::unique_ptr<AziendaGiornale> proprietario =
            std::exchange(az, std::make_unique<AziendaGiornale>(Motore::PostgreSQL, 120, conLogin));
        ctx = Contesto(*az);
        EXPECT_EQ(Recupera(ripresa, false, 3), 1);
        EXPECT_EQ(
            az->errori,
            QStringList{QStringLiteral("Impossibile leggere da quale riga il giornale dell'anno 2023 tiene"
                                       " l'intestazione di una registrazione sul foglio della sua prima riga:"
                                       " l'utente %1 del database non ha il permesso di leggere la tabella"
                                       " TabEseCogeStampa")
                            .arg(login.utente)});
        EXPECT_TRUE(az->stampati.isEmpty());
        az = std::move(proprietario);
        ctx = Contesto(*az);
    }
    EXPECT_EQ(az->Fasi(), QStringLiteral("T1 0\nT2 2"));
    EXPECT_EQ(salvati(), morta);
    EXPECT_EQ(az->Stati() + az->Contatori(), libri);
    EXPECT_EQ(Segno(), segno);

    az->messaggi.clear();
    EXPECT_EQ(Recupera(std::nullopt), 0)
        << az->errori.join(u'\n').toStdString() << az->messaggi.join(u'\n').toStdString();
    EXPECT_EQ(az->errori, QStringList());
    EXPECT_EQ(Libri(*az), LibriAttesi() + QStringLiteral("\nT2 0"));
    az.reset();
    ImpiegatoPg::Elimina({login.utente});
}

INSTANTIATE_TEST_SUITE_P(Backend, Regola, testing::Values(Motore::SQLite, Motore::PostgreSQL),
                         [](const auto &info) { return std::string(NomeMotore(MotoreDi(info.param))); });
