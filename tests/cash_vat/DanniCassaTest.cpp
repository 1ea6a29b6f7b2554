// Damaged registrations before the cash-basis engine: a date kept as text that is no date or that
// carries a time, a VAT code gone from its table, a VAT book missing. Each case runs a damaged
// company and the same company undamaged as the program runs them: the January invoices updated
// for real, then February and March simulated as the cash-basis situation does (the range, then
// day by day). The engine writes for the damaged company what it writes for the sound one (a
// date with a time is its day, a text that is no date is Null), or names the registration it
// cannot place and writes what it writes for the sound company without that registration.
#include "ProvaCassa.h"
#include "StampaQt.h"
#include "SuDueMotori.h"
#include "UtilComuni.h"

#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>

#include <functional>
#include <memory>

using Doc = AziendaCassa::Documento;
using IvaPerCassa::RichiestaIvaCassa;

namespace
{
// The company every case starts from: a sale of 10/01 on the customer (book V/01, monthly) with a
// debit note of the same day; a sale of 15/01 on another customer (book V/02, quarterly); their
// collections of 20/02 (the sale), 10/03 (the note's document) and 20/03 (the second sale); the
// latest giro registration, of 31/03, so that every collection has its order checked.
struct Scenario {
    Doc vendita, nota, vendita2;
    int numVendita = 0, numNota = 0, numVendita2 = 0;
    int incasso = 0, incassoNota = 0, incasso2 = 0;
};

// The company's registrations, the January update's text, the simulation's text and what both wrote.
struct Esito {
    Scenario s;
    QString gennaio, simulazione;
    QMap<QString, QStringList> quadro;
};

struct Caso {
    QString nome;
    bool postgres; // the damage is one a server's date column can hold (Null)
    // The change to the damaged company (danno) or to the sound one, before the January update.
    std::function<void(AziendaCassa &, const Scenario &, bool danno, bool pg)> prima;
    // The same after it: what changed once the invoices had their headers.
    std::function<void(AziendaCassa &, const Scenario &, bool danno)> dopo;
    // The lines naming what the engine cannot place, beyond the sound company's, in each run.
    std::function<QString(const Scenario &, bool pg)> gennaio, simulazione;
};

QString Nulla(const Scenario &, bool)
{
    return {};
}

// A registration's column set to a text as an import can leave it (NULL on a server).
void Imposta(AziendaCassa &a, const char *tabella, const char *colonna, int numReg, const QString &valore,
             const QString &altro = {})
{
    a.Esegui(QString("UPDATE %1 SET %2 = %3 WHERE Anno = 2024 AND NumReg = %4%5")
                 .arg(tabella, colonna, valore)
                 .arg(numReg)
                 .arg(altro));
}

class DanniCassa : public ProvaCassa
{
protected:
    Scenario Costruisci(AziendaCassa &a)
    {
        Scenario s;
        s.vendita.data = QDate(2024, 1, 10);
        s.vendita.numDoc = "1";
        s.vendita.righe = {{"22", E("1000"), E("220")}};
        s.numVendita = a.Registra(s.vendita);
        // 100,00 + 22,00 more on the same sale: the header's total is 1.342,00.
        s.nota.data = QDate(2024, 1, 10);
        s.nota.causale = "NDV";
        s.nota.numDoc = "ND1";
        s.nota.preDocOrig = "A";
        s.nota.numDocOrig = "1";
        s.nota.dataDocOrig = s.vendita.data;
        s.nota.righe = {{"22", E("100"), E("22")}};
        s.numNota = a.Registra(s.nota);
        s.vendita2.data = QDate(2024, 1, 15);
        s.vendita2.numDoc = "2";
        s.vendita2.pref = "02";
        s.vendita2.conto = AziendaCassa::Cliente2;
        s.vendita2.righe = {{"10", E("500"), E("50")}};
        s.numVendita2 = a.Registra(s.vendita2);
        s.incasso = a.Incasso(QDate(2024, 2, 20), s.vendita, E("671"));
        s.incassoNota = a.Incasso(QDate(2024, 3, 10), s.nota, E("61"));
        s.incasso2 = a.Incasso(QDate(2024, 3, 20), s.vendita2, E("275"));
        a.Giroconto(QDate(2024, 3, 31));
        return s;
    }

    static QString Corri(AziendaCassa &a, const RichiestaIvaCassa &rq,
                         std::shared_ptr<IvaPerCassa::SimulazioneCassa> simulazione = {})
    {
        StatoRunCassa s = a.Stato();
        s.simulazione = std::move(simulazione);
        return IvaPerCassa::AggiornaIvaCassa(rq, s);
    }

    // The sale of 26/10/2024, 2.472,28 + 543,90 at 22 %, registered and its header written by the
    // update of October 2024.
    static Doc VenditaDiOttobre(AziendaCassa &a)
    {
        Doc vendita;
        vendita.data = QDate(2024, 10, 26);
        vendita.numDoc = "337";
        vendita.righe = {{"22", E("2472.28"), E("543.90")}};
        a.Registra(vendita);
        EXPECT_EQ(Corri(a, Rq("01/10/2024", "31/10/2024", 0, "+", 0)), "");
        return vendita;
    }

    // A real run that posts its giro entries: a journal host that numbers them after the company's
    // registrations of their year, writes their header and deletes them when they are taken back.
    static QString CorriReale(AziendaCassa &a, const RichiestaIvaCassa &rq)
    {
        StatoRunCassa s = a.Stato();
        s.ganci.proxNumReg = [&a](qint16 anno, bool) {
            return a
                .Testo(QString("SELECT COALESCE(MAX(NumReg), 0) + 1 FROM MovPnTes WHERE Anno = %1").arg(anno))
                .toInt();
        };
        s.ganci.scriviNumReg = [&a](const QVariantMap &t) {
            a.az.Inserisci("MovPnTes", {{"Anno", t["Anno"]},
                                        {"NumReg", t["NumReg"]},
                                        {"DataReg", t["DataReg"]},
                                        {"Causale", t["Causale"]}});
        };
        s.ganci.registraMovimento = [](qint16, qint32, QString &, int &, QString &) {};
        s.ganci.cancRegPrimaNota = [&a](qint16 anno, qint32 numReg, QString &) {
            a.Cancella(anno, numReg);
            return true;
        };
        return IvaPerCassa::AggiornaIvaCassa(rq, s);
    }

    Esito Corsa(AziendaCassa &a, const Caso &c, bool danno)
    {
        Esito e;
        e.s = Costruisci(a);
        const Scenario &s = e.s;
        if (c.prima)
            c.prima(a, s, danno, GetParam());
        e.gennaio = Corri(a, Rq("01/01/2024", "31/01/2024", 0, "+", 0));
        if (c.dopo)
            c.dopo(a, s, danno);
        // As the situation print simulates: the range's invoices, then every day.
        auto simulazione = IvaPerCassa::NuovaSimulazione();
        e.simulazione = Corri(a, Rq("01/02/2024", "31/03/2024", 1, "+", 1), simulazione);
        for (QDate giorno(2024, 2, 1); giorno <= QDate(2024, 3, 31); giorno = giorno.addDays(1)) {
            RichiestaIvaCassa rq = Rq(T(giorno), T(giorno), 1, "+", 0);
            rq.dataUltAgg = T(giorno.addDays(-1));
            e.simulazione += Corri(a, rq, simulazione);
        }
        QString errore;
        EXPECT_TRUE(IvaPerCassa::ConcludiSimulazione(*simulazione, &errore)) << errore.toStdString();
        e.quadro = a.Quadro();
        return e;
    }

    // The damaged company against the sound one of the case: what it names beyond the sound one's
    // texts, and the same figures.
    void Confronta(const Caso &c)
    {
        if (GetParam() && !c.postgres)
            return;
        SCOPED_TRACE(c.nome.toStdString());
        AziendaCassa sana(GetParam());
        const Esito atteso = Corsa(sana, c, false);
        az = std::make_unique<AziendaCassa>(GetParam());
        const Esito esito = Corsa(*az, c, true);
        EXPECT_EQ(esito.gennaio, c.gennaio(esito.s, GetParam()) + atteso.gennaio);
        EXPECT_EQ(esito.simulazione, c.simulazione(esito.s, GetParam()) + atteso.simulazione);
        EXPECT_EQ(esito.quadro, atteso.quadro);
    }
};

// The company of the cases, sound: every collection falls due in its month, by the share of VAT
// it collects.
TEST_P(DanniCassa, LaDittaSanaIncassaInFebbraioEMarzo)
{
    const Esito e = Corsa(*az, Caso{"sana", true, {}, {}, Nulla, Nulla}, false);
    EXPECT_EQ(e.gennaio, "");
    EXPECT_EQ(e.simulazione, "");
    // 671,00 of 1.342,00: half of 220,00 + 22,00 in February; 61,00 on the note's document, VAT
    // 11,00 in March; 275,00 of 550,00 on the quarterly book: 25,00 in the first quarter.
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPag", 2024, 2), E("121"));
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPag", 2024, 3), E("11"));
    EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPag", 2024, 1, "10", "V", "02"), E("25"));
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnCassaIncassiApp"), "3");
}

TEST_P(DanniCassa, RegistrazioniDanneggiate)
{
    const auto venditaNominata = [](const Scenario &s, const QString &motivo) {
        return QString("\r\nFattura A 2 15/01/2024 non elaborata, resterebbe fuori dalle liquidazioni"
                       " IVA: Reg.Nr. %1 Anno 2024 registro \"V\" prefisso \"02\": %2")
            .arg(s.numVendita2)
            .arg(motivo);
    };
    const auto incassoNominato = [](const Scenario &s, const QString &motivo) {
        return QString("\r\n Impossibile inserire Pagamento per documento A 2 15/01/2024 nella"
                       " registrazione 2024 %1 perchè resterebbe fuori dalle liquidazioni IVA: Reg.Nr. %2"
                       " Anno 2024 registro \"V\" prefisso \"02\": %3")
            .arg(s.incasso2)
            .arg(s.numVendita2)
            .arg(motivo);
    };
    const Caso casi[] = {
        // Ordered by its day, the sale comes before the note of the same day, and the note is no
        // operation after it.
        {"vendita registrata con l'ora del giorno della sua nota",
         false,
         [](AziendaCassa &a, const Scenario &s, bool danno, bool) {
             if (danno)
                 Imposta(a, "MovPnTes", "DataReg", s.numVendita, "'2024-01-10 09:30:00'");
         },
         {},
         Nulla,
         Nulla},
        // No range takes it: the invoice pass of its year names it, once a simulation; its
        // collection finds no header, as in the company without it.
        {"vendita con data di registrazione che non è una data",
         true,
         [](AziendaCassa &a, const Scenario &s, bool danno, bool pg) {
             if (danno)
                 Imposta(a, "MovPnTes", "DataReg", s.numVendita2, pg ? "NULL" : "'2024-01-1'");
             else
                 a.Cancella(2024, s.numVendita2);
         },
         {},
         [venditaNominata](const Scenario &s, bool pg) {
             return venditaNominata(s, pg ? "non ha data di registrazione"
                                          : "la data di registrazione '2024-01-1' non è una data");
         },
         [venditaNominata](const Scenario &s, bool pg) {
             return venditaNominata(s, pg ? "non ha data di registrazione"
                                          : "la data di registrazione '2024-01-1' non è una data");
         }},
        // Its header would have no one-year date: its VAT would never fall due by expiry.
        {"vendita con data del documento che non è una data",
         true,
         [](AziendaCassa &a, const Scenario &s, bool danno, bool pg) {
             if (danno)
                 Imposta(a, "MovPnTes", "DataDoc", s.numVendita2, pg ? "NULL" : "'2024-01-1'");
             else
                 a.Cancella(2024, s.numVendita2);
         },
         {},
         [](const Scenario &, bool pg) {
             return QString("\r\n Impossibile inserire Fattura A 2  perchè ") +
                    (pg ? "manca la data del documento" : "la data del documento '2024-01-1' non è una data");
         },
         Nulla},
        // A collection date that is none: collected on the registration's date.
        {"incasso con data d'incasso che non è una data",
         false,
         [](AziendaCassa &a, const Scenario &s, bool danno, bool) {
             Imposta(a, "MovPnTes", "DataIncasso", s.incasso, danno ? "'2024-02-3'" : "NULL");
         },
         {},
         Nulla,
         Nulla},
        // The latest giro registration is the latest day among the dated ones: a collection of the
        // second sale dated before an updated one is still refused.
        {"giroconto con data che non è una data",
         false,
         [](AziendaCassa &a, const Scenario &s, bool danno, bool) {
             const int giro = a.Giroconto(QDate(2024, 3, 30));
             Imposta(a, "MovPnTes", "DataReg", giro, danno ? "'2024-03-4'" : "NULL");
             a.Incasso(QDate(2024, 3, 25), s.vendita2, E("100"), "INC", {}, "A");
         },
         {},
         Nulla,
         Nulla},
        // An updated collection of the same day with a lower number comes before, with or without
        // a time: the later one is not refused (nor, then, the second sale's collection of 20/03).
        {"incasso aggiornato dello stesso giorno con l'ora",
         false,
         [](AziendaCassa &a, const Scenario &s, bool danno, bool) {
             const int aggiornato = a.Incasso(QDate(2024, 2, 5), s.vendita2, E("100"), "INC", {}, "A");
             a.Incasso(QDate(2024, 2, 5), s.vendita2, E("100"));
             if (danno)
                 Imposta(a, "MovPnTes", "DataReg", aggiornato, "'2024-02-05 10:00:00'");
         },
         {},
         Nulla,
         Nulla},
        // Two updated collections of one day after the note: the real update refuses the note and
        // names the first of them by its number, whichever carries a time.
        {"incassi aggiornati dopo la nota, nello stesso giorno, uno con l'ora",
         false,
         [](AziendaCassa &a, const Scenario &s, bool danno, bool) {
             const int primo = a.Incasso(QDate(2024, 1, 25), s.vendita, E("10"), "INC", {}, "A");
             a.Incasso(QDate(2024, 1, 25), s.vendita, E("10"), "INC", {}, "A");
             if (danno)
                 Imposta(a, "MovPnTes", "DataReg", primo, "'2024-01-25 10:00:00'");
         },
         {},
         Nulla,
         Nulla},
        // A later updated collection whose document date has a time is an operation on the
        // document all the same: the earlier collection is refused.
        {"incasso aggiornato con la data del documento con l'ora",
         false,
         [](AziendaCassa &a, const Scenario &s, bool danno, bool) {
             const int aggiornato = a.Incasso(QDate(2024, 3, 25), s.vendita2, E("100"), "INC", {}, "A");
             if (danno)
                 Imposta(a, "MovPnDett", "DataDoc", aggiornato, "'2024-01-15 00:00:00'", " AND RigReg = 1");
         },
         {},
         Nulla,
         Nulla},
        // The same for a later updated credit note whose invoice's date has a time.
        {"nota aggiornata con la data della fattura con l'ora",
         false,
         [](AziendaCassa &a, const Scenario &s, bool danno, bool) {
             Doc n;
             n.data = QDate(2024, 3, 25);
             n.causale = "NCV";
             n.numDoc = "NC2";
             n.pref = "02";
             n.conto = AziendaCassa::Cliente2;
             n.preDocOrig = "A";
             n.numDocOrig = "2";
             n.dataDocOrig = s.vendita2.data;
             n.righe = {{"10", E("-10"), E("-1")}};
             n.totale = E("11");
             n.statoIva = "A";
             const int nota = a.Registra(n);
             if (danno)
                 Imposta(a, "MovPnTes", "DataDocOrig", nota, "'2024-01-15 00:00:00'");
         },
         {},
         Nulla,
         Nulla},
        // A collection of the debit note's document reaches the sale's header through the note's
        // registration, whose document date has a time.
        {"nota di debito con la data del documento con l'ora",
         false,
         [](AziendaCassa &a, const Scenario &s, bool danno, bool) {
             if (danno)
                 Imposta(a, "MovPnTes", "DataDoc", s.numNota, "'2024-01-10 00:00:00'");
         },
         {},
         Nulla,
         Nulla},
        // Once the sale has its header, its code leaves the table of VAT codes: the collection
        // cannot be split by a rate, and is named.
        {"codice IVA della vendita tolto dalla tabella",
         true,
         {},
         [](AziendaCassa &a, const Scenario &s, bool danno) {
             if (danno)
                 a.Esegui("DELETE FROM TabIva WHERE Iva = '10'");
             else
                 a.Cancella(2024, s.incasso2);
         },
         Nulla,
         [incassoNominato](const Scenario &s, bool) {
             return incassoNominato(s, "il codice IVA \"10\" non è nella tabella dei codici IVA");
         }},
        // The book of the sale's kind and prefix is missing in the collection's year: no
        // settlement of that year would count its VAT.
        {"registro IVA mancante nell'anno dell'incasso",
         true,
         {},
         [](AziendaCassa &a, const Scenario &s, bool danno) {
             if (danno)
                 a.Esegui("DELETE FROM LibriIva WHERE Anno = 2024 AND TipoReg = 'V' AND Pref = '02'");
             else
                 a.Cancella(2024, s.incasso2);
         },
         Nulla,
         [incassoNominato](const Scenario &s, bool) {
             return incassoNominato(s, "manca il registro IVA del suo tipo e prefisso nel 2024");
         }},
    };
    for (const Caso &c : casi)
        Confronta(c);
}

// A stored flag is read by the rule of the VAT update's decision (DbDialetto::IndicatoreDi): a
// blank before or after it, and lower case, are the flag, as sound; any other character (a tab)
// makes a cash-basis or variation-note flag a value that is neither "S" nor "N", which the engine
// names, as the decision names it, instead of reading it as either; a causal kind with a tab is no
// kind the engine knows. Read raw, a cash-basis flag with a blank sent the sale or its collection
// to no engine, the January update or the day saying "ok"; a blank on the giro causal's kind spared
// the order check of a collection before an updated one; a blank on the variation notes' flag put a
// credit note of March among the invoices of the situation's range, applied before the collection
// of February.
TEST_P(DanniCassa, IndicatoriLettiComeLaDecisione)
{
    const struct {
        const char *nome, *valore;
        bool nominato; // the tab: the engine names it
    } varianti[] = {
        {"spazio prima", " %1", false},
        {"spazio dopo", "%1 ", false},
        {"minuscolo", "lower", false},
        {"tabulazione", "%1\t", true},
    };
    const auto valore = [](const char *forma, const QString &flag) {
        return QLatin1Char('\'') + (QString(forma) == "lower" ? flag.toLower() : QString(forma).arg(flag)) +
               QLatin1Char('\'');
    };
    // A credit note of 05/03 on the sale, 100,00 + 22,00 less.
    const auto notaDiMarzo = [](AziendaCassa &a, const Scenario &s) {
        Doc n;
        n.data = QDate(2024, 3, 5);
        n.causale = "NCV";
        n.numDoc = "NC5";
        n.preDocOrig = "A";
        n.numDocOrig = "1";
        n.dataDocOrig = s.vendita.data;
        n.righe = {{"22", E("-100"), E("-22")}};
        n.totale = E("122");
        return a.Registra(n);
    };
    std::vector<Caso> casi;
    for (const auto &v : varianti) {
        const QString nome = QString::fromUtf8(v.nome);
        const QString s1 = valore(v.valore, "S");
        const bool nominato = v.nominato;
        // The sale on the quarterly book: named, as in the company without it; its collection finds no
        // header in both.
        casi.push_back(
            {"IVA per cassa della vendita, " + nome,
             true,
             [=](AziendaCassa &a, const Scenario &s, bool danno, bool) {
                 if (danno)
                     Imposta(a, "MovPnTes", "IvaPerCassa", s.numVendita2, s1);
                 else if (nominato)
                     a.Cancella(2024, s.numVendita2);
             },
             {},
             [=](const Scenario &s, bool) {
                 return nominato
                            ? QString(
                                  "\r\nFattura A 2 15/01/2024 non elaborata, resterebbe fuori dalle"
                                  " liquidazioni IVA: Reg.Nr. %1 Anno 2024 registro \"V\" prefisso \"02\":"
                                  " l'indicatore di IVA per cassa 'S<U+0009>' non è né 'S' né 'N'")
                                  .arg(s.numVendita2)
                            : QString();
             },
             Nulla});
        // The collection of the second sale: named, as in the company without it.
        casi.push_back({"IVA per cassa dell'incasso, " + nome,
                        true,
                        [=](AziendaCassa &a, const Scenario &s, bool danno, bool) {
                            if (danno)
                                Imposta(a, "MovPnDett", "IvaPerCassa", s.incasso2, s1, " AND RigReg = 1");
                            else if (nominato)
                                a.Cancella(2024, s.incasso2);
                        },
                        {},
                        Nulla,
                        [=](const Scenario &s, bool) {
                            return nominato
                                       ? QString("\r\n Impossibile inserire Pagamento per documento A 2"
                                                 " 15/01/2024 nella registrazione 2024 %1 perchè nella"
                                                 " riga 1 l'indicatore di IVA per cassa 'S<U+0009>' non è né"
                                                 " 'S' né 'N'")
                                             .arg(s.incasso2)
                                       : QString();
                        }});
        // The credit note of March, in the simulation: on its day; or named, by the range's run and again
        // by its day's, and then an earlier operation on the invoice not updated, which refuses the
        // collection of the debit note's document, as in the company without either.
        casi.push_back(
            {"nota di variazione della causale, " + nome,
             true,
             [=](AziendaCassa &a, const Scenario &s, bool danno, bool) {
                 const int nota = notaDiMarzo(a, s);
                 if (danno) {
                     a.Esegui("UPDATE Causali SET NotaVar = " + s1 + " WHERE Causale = 'NCV'");
                 } else if (nominato) {
                     a.Cancella(2024, nota);
                     a.Cancella(2024, s.incassoNota);
                 }
             },
             {},
             Nulla,
             [=](const Scenario &s, bool) {
                 if (!nominato)
                     return QString();
                 // Registered after the giro of 31/03.
                 const int nota = s.incasso2 + 2;
                 const QString riga =
                     QString("\r\nDocumento A NC5 05/03/2024 non elaborato: Reg.Nr. %1 Anno 2024:"
                             " l'indicatore di nota di variazione 'S<U+0009>' della causale \"NCV\" non è"
                             " né 'S' né 'N'")
                         .arg(nota);
                 return riga + riga +
                        QString("\r\n Impossibile inserire Pagamento per documento A ND1 10/01/2024"
                                " nella registrazione 2024 %1 perchè esiste una operazione"
                                " (registrazione: 2024 / %2) precedente non aggiornata")
                            .arg(s.incassoNota)
                            .arg(nota);
             }});
        // The giro causal: the collection of 20/03 comes before one of 25/03 already updated, and before
        // the latest giro; a causal kind with a tab is no giro's, as in the company whose giro causal
        // has another kind.
        const QString g1 = valore(v.valore, "G");
        casi.push_back({"tipo della causale di giroconto, " + nome,
                        true,
                        [=](AziendaCassa &a, const Scenario &s, bool danno, bool) {
                            a.Incasso(QDate(2024, 3, 25), s.vendita2, E("100"), "INC", {}, "A");
                            if (danno)
                                a.Esegui("UPDATE Causali SET TipoCausale = " + g1 + " WHERE Causale = 'GIV'");
                            else if (nominato)
                                a.Esegui("UPDATE Causali SET TipoCausale = 'X' WHERE Causale = 'GIV'");
                        },
                        {},
                        Nulla,
                        Nulla});
    }
    for (const Caso &c : casi)
        Confronta(c);
}

// The side of a collection's row (MovPnDett.DareAvere) read by the flag rule: a blank before or after
// it and lower case are the side, as sound; a tab after it, or a letter that is no side, is named with
// its row, and the company is left as the one without that collection. Trimmed, a side with a tab was
// read as the side; one that is none was booked as a take-back of what the invoice had collected.
TEST_P(DanniCassa, SegnoDellIncassoLettoComeLaRegola)
{
    const struct {
        const char *nome, *lato;
        bool nominato;
    } varianti[] = {
        {"spazio prima", " A", false},
        {"spazio dopo", "A ", false},
        {"minuscolo", "a", false},
        {"tabulazione", "A\t", true},
        {"segno che non è un segno", "x", true},
    };
    for (const auto &v : varianti) {
        const QString lato = QString::fromUtf8(v.lato);
        const bool nominato = v.nominato;
        Confronta(
            {QString("segno dell'incasso, ") + v.nome,
             true,
             [=](AziendaCassa &a, const Scenario &s, bool danno, bool) {
                 if (danno)
                     Imposta(a, "MovPnDett", "DareAvere", s.incasso2, "'" + lato + "'", " AND RigReg = 1");
                 else if (nominato)
                     a.Cancella(2024, s.incasso2);
             },
             {},
             Nulla,
             [=](const Scenario &s, bool) {
                 return nominato ? QString("\r\n Impossibile inserire Pagamento per documento A 2 15/01/2024"
                                           " nella registrazione 2024 %1 perchè nella riga 1 il segno '%2'"
                                           " non è né 'D' né 'A'")
                                       .arg(s.incasso2)
                                       .arg(UtilComuni::ValoreVisibile(lato))
                                 : QString();
             }});
    }
}

// A sale of 20/02/2023 of 1.000,00 + 220,00 at 22 % under book V/03 of the monthly activity "01",
// updated for real in 2023 and never collected: its VAT falls due on 20/02/2024 (art. 32-bis c.1
// D.L. 83/2012), which the update of January and February 2024 books. The expiry pass found
// the period through the book of 2024 or of the two years after: with the book of 2023 alone it
// found no activity, read the monthly activity as quarterly and wrote the 220,00 in period 1, under
// a key of 2024 that no settlement reads; with the book of 2025 too, in February under that key. It
// now asks the VAT update's decision, as a collection does: the sound company (a book in every year)
// has it in February of 2024; a damaged one names the invoice, keeps its header open and writes
// nothing of it.
TEST_P(DanniCassa, ScadenzaNelPeriodoDellaDecisioneONominata)
{
    const struct {
        const char *nome;
        QList<int> anni; // the years of book V/03
    } casi[] = {
        {"registro in ogni anno", {2023, 2024, 2025}},
        {"registro solo nel 2023", {2023}},
        {"registro nel 2023 e nel 2025", {2023, 2025}},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        az = std::make_unique<AziendaCassa>(GetParam());
        for (int anno : c.anni)
            az->az.Libro(anno, "V", "03", "01");
        Doc fattura;
        fattura.data = QDate(2023, 2, 20);
        fattura.numDoc = "S1";
        fattura.pref = "03";
        fattura.righe = {{"22", E("1000"), E("220")}};
        const int numero = az->Registra(fattura);
        ASSERT_EQ(Corri(*az, Rq("01/02/2023", "28/02/2023", 0, "+", 0)), "");
        // As the settlement's trial of February simulates it, from its open headers (the giro entry
        // of a real expiry is the journal's, which this program does not post).
        QString errore;
        ASSERT_EQ(IvaPerCassa::CopiaTesApertiInApp(az->az.dbc, az->az.conn, az->Lettore(), "29/02/2024", true,
                                                   &errore),
                  0)
            << errore.toStdString();
        const QString testo = Corri(*az, Rq("01/01/2024", "29/02/2024", 1, "+", 0));
        const Valuta scaduta =
            az->Importo("SELECT SUM(ImpostaIvaCassaIncPagScad) FROM IvaProgApp WHERE Anno = 2024");
        if (c.anni.contains(2024)) {
            EXPECT_EQ(testo, "");
            EXPECT_EQ(az->Prog("IvaProgApp", "ImpostaIvaCassaIncPagScad", 2024, 2, "22", "V", "03"),
                      E("220"));
            EXPECT_EQ(scaduta, E("220"));
            EXPECT_EQ(az->Testo("SELECT Saldato FROM MovPnCassaTesApp"), "S");
        } else {
            EXPECT_EQ(
                testo,
                QString(
                    "\r\n Impossibile inserire riga iva di incasso oltre un anno Fattura A S1 20/02/2023"
                    " Conto 20-01-0001 perchè resterebbe fuori dalle liquidazioni IVA: Reg.Nr. %1 Anno"
                    " 2023 registro \"V\" prefisso \"03\": manca il registro IVA del suo tipo e prefisso nel"
                    " 2024")
                    .arg(numero));
            EXPECT_EQ(scaduta, Valuta());
            EXPECT_EQ(az->Testo("SELECT Saldato FROM MovPnCassaTesApp"), "N");
        }
    }
}

// A sale of 20/02/2023 of 1.000,00 + 220,00 under book V/03 of the monthly activity "01", updated for
// real in 2023, whose VAT line is numbered again afterwards (taken out and entered anew): no line
// opens its header's VAT row any more for the VAT update's decision to place. Its collection of
// 10/02/2024, half the total, was then placed by the book lookup: with the book of 2023 alone it
// found no activity, read the monthly activity as quarterly and wrote the 110,00 in period 1 under a
// key of 2024 that no settlement reads. It now asks the decision for the header's own book in the
// collection's VAT year and month: in February of 2024 when the company has that book, named and
// nothing written when it has not.
TEST_P(DanniCassa, IncassoSuUnaTestataSenzaRigheDaCollocare)
{
    const struct {
        const char *nome;
        QList<int> anni; // the years of book V/03
    } casi[] = {
        {"registro in ogni anno", {2023, 2024, 2025}},
        {"registro solo nel 2023", {2023}},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        az = std::make_unique<AziendaCassa>(GetParam());
        for (int anno : c.anni)
            az->az.Libro(anno, "V", "03", "01");
        Doc fattura;
        fattura.data = QDate(2023, 2, 20);
        fattura.numDoc = "S1";
        fattura.pref = "03";
        fattura.righe = {{"22", E("1000"), E("220")}};
        const int numero = az->Registra(fattura);
        ASSERT_EQ(Corri(*az, Rq("01/02/2023", "28/02/2023", 0, "+", 0)), "");
        az->Esegui(QString("UPDATE MovPnIva SET RigaIva = 2 WHERE Anno = 2023 AND NumReg = %1").arg(numero));
        const int incasso = az->Incasso(QDate(2024, 2, 10), fattura, E("610"));
        const QString testo = CorriReale(*az, Rq("01/02/2024", "15/02/2024", 0, "+", 0));
        const Valuta incassata =
            az->Importo("SELECT SUM(ImpostaIvaCassaIncPag) FROM IvaProg WHERE Anno = 2024");
        if (c.anni.contains(2024)) {
            EXPECT_EQ(testo, "");
            EXPECT_EQ(az->Prog("IvaProg", "ImpostaIvaCassaIncPag", 2024, 2, "22", "V", "03"), E("110"));
            EXPECT_EQ(incassata, E("110"));
            EXPECT_EQ(
                az->Testo(
                    QString("SELECT StatoIva FROM MovPnTes WHERE Anno = 2024 AND NumReg = %1").arg(incasso)),
                "A");
        } else {
            EXPECT_EQ(
                testo,
                QString("\r\n Impossibile inserire Pagamento per documento A S1 20/02/2023 nella"
                        " registrazione 2024 %1 perchè resterebbe fuori dalle liquidazioni IVA: Reg.Nr. %2"
                        " Anno 2023 registro \"V\" prefisso \"03\": manca il registro IVA del suo tipo e"
                        " prefisso nel 2024")
                    .arg(incasso)
                    .arg(numero));
            EXPECT_EQ(incassata, Valuta());
            EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnCassaIncassi"), "0");
            EXPECT_EQ(
                az->Testo(
                    QString("SELECT StatoIva FROM MovPnTes WHERE Anno = 2024 AND NumReg = %1").arg(incasso)),
                "");
        }
    }
}

// A sale of 10/12/2024 of 1.000,00 + 220,00 collected whole on 05/01/2025, both updated for real: the
// collection's 220,00 falls due in January 2025, among every collection's VAT and not among that
// collected in the invoice's VAT year. The collection date is then corrected to 28/12/2024 and the
// collection taken back. The take-back placed the removal again by the date as it now reads, in the
// invoice's year, and took the 220,00 from the VAT collected in that year too, leaving -220,00 there
// in January 2025. A removal leaves the rows and columns it was added to, as they were written.
TEST_P(DanniCassa, StornoDiUnIncassoDalleColonneACuiFuAggiunto)
{
    Doc fattura;
    fattura.data = QDate(2024, 12, 10);
    fattura.numDoc = "D1";
    fattura.righe = {{"22", E("1000"), E("220")}};
    az->Registra(fattura);
    ASSERT_EQ(Corri(*az, Rq("01/12/2024", "31/12/2024", 0, "+", 0)), "");
    const int incasso = az->Incasso(QDate(2025, 1, 5), fattura, E("1220"));
    ASSERT_EQ(CorriReale(*az, Rq("01/01/2025", "31/01/2025", 0, "+", 0)), "");
    EXPECT_EQ(az->Prog("IvaProg", "ImpostaIvaCassaIncPag", 2025, 1), E("220"));
    EXPECT_EQ(az->Prog("IvaProg", "ImpostaIvaCassaIncPagAnno", 2025, 1), Valuta());

    az->Esegui(QString("UPDATE MovPnTes SET DataIncasso = '2024-12-28' WHERE Anno = 2025 AND NumReg = %1")
                   .arg(incasso));
    ASSERT_EQ(CorriReale(*az, Rq("01/01/2025", "31/01/2025", 0, "-", 0)), "");
    for (const char *colonna : {"ImponibIvaCassaIncPag", "ImpostaIvaCassaIncPag", "ImponibIvaCassaIncPagAnno",
                                "ImpostaIvaCassaIncPagAnno"}) {
        EXPECT_EQ(az->Prog("IvaProg", colonna, 2025, 1), Valuta()) << colonna;
        EXPECT_EQ(az->Importo(QString("SELECT SUM(%1) FROM IvaProg").arg(colonna)), Valuta()) << colonna;
    }
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnCassaIncDet"), "0");
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnCassaIncassi"), "0");
}

// A sale of 26/10/2024, 2.472,28 + 543,90 at 22 % (3.016,18), never collected, its header written by
// the real update of October 2024: on 26/10/2025, one year on, the real update of 2025 makes its
// 543,90 due (art. 32-bis D.L. 83/2012). Its settled flag as an import or a repair may leave it:
// " N", "N " or "n" is "N", and the search of the first day not updated, the list of the invoices due
// and the update of 2025 do as on the sound company, every table alike. Null, a blank, "N" and a tab or
// a letter that is neither was no "N" to them: the update said ok, the header stayed open for ever and
// the 543,90 never fell due, and neither the search nor the list named it. Now the search stops at its
// one-year date, the list names the invoice with its flag as stored, and the update names it and
// writes nothing for it.
TEST_P(DanniCassa, FlagDiSaldoDellaScadenzaNelSecondoAnno)
{
    struct Esito {
        QDate prima;
        QStringList scadute;
        QString testo;
        QMap<QString, QStringList> quadro;
    };
    // The company, its header's flag written as given (an SQL literal; empty: as the engine wrote it),
    // and what each reader of 2025 makes of it.
    const auto corsa = [](AziendaCassa &a, const QString &saldato) {
        Esito e;
        VenditaDiOttobre(a);
        if (!saldato.isEmpty())
            a.Esegui("UPDATE MovPnCassaTes SET Saldato = " + saldato);
        QDate data;
        QString errore;
        if (IvaPerCassa::CercaPrimaDataNonAgg(a.az.dbc, a.az.conn, a.Lettore(), data, "01/11/2025", &errore))
            e.prima = data;
        EXPECT_EQ(errore, "");
        EXPECT_EQ(IvaPerCassa::TestateScadute(a.az.dbc, a.az.conn, a.Lettore(), QDate(2025, 10, 31),
                                              [&e](CensimentoIva::Voce &&v) { e.scadute << v.Testo(); }),
                  "");
        e.testo = CorriReale(a, Rq("01/01/2025", "31/10/2025", 0, "+", 0));
        e.quadro = a.Quadro();
        return e;
    };
    const Esito sano = corsa(*az, {});
    const QString scaduta = "Fattura A 337 26/10/2024 Conto 20-01-0001: non ha l'aggiornamento IVA; fattura"
                            " con IVA per cassa che scade a un anno il 26/10/2025";
    EXPECT_EQ(sano.prima, QDate(2025, 10, 26));
    EXPECT_EQ(sano.scadute, QStringList{scaduta});
    EXPECT_EQ(sano.testo, "");
    EXPECT_EQ(az->Prog("IvaProg", "ImpostaIvaCassaIncPagScad", 2025, 10), E("543.90"));
    EXPECT_EQ(az->Testo("SELECT Saldato FROM MovPnCassaTes"), "S");

    const struct {
        const char *scritto;
        const char *motivo; // nullptr: read whole
    } casi[] = {
        {"' N'", nullptr},
        {"'N '", nullptr},
        {"'n'", nullptr},
        {"'N\t'", "l'indicatore di saldo 'N<U+0009>' non è né 'S' né 'N'"},
        {"'X'", "l'indicatore di saldo 'X' non è né 'S' né 'N'"},
        {"' '", "l'indicatore di saldo ' ' non è né 'S' né 'N'"},
        {"NULL", "l'indicatore di saldo non è indicato ('S' o 'N')"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.scritto);
        AziendaCassa a(GetParam());
        const Esito e = corsa(a, QString::fromLatin1(c.scritto));
        EXPECT_EQ(e.prima, sano.prima);
        if (!c.motivo) {
            EXPECT_EQ(e.scadute, sano.scadute);
            EXPECT_EQ(e.testo, "");
            EXPECT_EQ(e.quadro, sano.quadro);
            continue;
        }
        const QString motivo = QString::fromUtf8(c.motivo);
        EXPECT_EQ(e.scadute, QStringList{scaduta + ", ma " + motivo});
        EXPECT_EQ(e.testo, "\r\n Impossibile aggiornare la scadenza a un anno della fattura A 337 26/10/2024"
                           " Conto 20-01-0001 (Reg.Nr. 1 Anno 2024) perchè " +
                               motivo);
        EXPECT_EQ(a.Prog("IvaProg", "ImpostaIvaCassaIncPagScad", 2025, 10), Valuta());
        EXPECT_EQ(a.Testo("SELECT COUNT(*) FROM MovPnCassaIncDet"), "0");
        EXPECT_EQ(a.Testo("SELECT COUNT(*) FROM MovPnCassaTes WHERE DataAggioFine IS NULL"), "1");
        // Still to be processed: the next search stops at it again.
        QDate dopo;
        EXPECT_TRUE(IvaPerCassa::CercaPrimaDataNonAgg(a.az.dbc, a.az.conn, a.Lettore(), dopo, "01/11/2025"));
        EXPECT_EQ(dopo, QDate(2025, 10, 26));
    }
}

// The same sale of 26/10/2024, its header's one-year date (DataSaldo), which the engine writes on every
// header, left Null or (on the embedded database) blank: the real update of 2025 never made its 543,90 due
// (October 2025's progressive 0,00) and said nothing. The expiry pass now names the invoice and writes
// nothing for it; the header stays to be processed.
TEST_P(DanniCassa, DataDiScadenzaVuotaNominata)
{
    for (const char *scritto : {"NULL", "''"}) {
        if (GetParam() && QByteArray(scritto) == "''")
            continue;
        SCOPED_TRACE(scritto);
        AziendaCassa a(GetParam());
        VenditaDiOttobre(a);
        a.Esegui(QStringLiteral("UPDATE MovPnCassaTes SET DataSaldo = %1").arg(QLatin1String(scritto)));
        const QString testo = CorriReale(a, Rq("01/01/2025", "31/10/2025", 0, "+", 0));
        EXPECT_EQ(
            testo,
            QStringLiteral("\r\n Impossibile aggiornare la scadenza a un anno della fattura A 337 26/10/2024"
                           " Conto 20-01-0001 (Reg.Nr. 1 Anno 2024) perchè la data DataSaldo ") +
                (QByteArray(scritto) == "NULL" ? QStringLiteral("è vuota")
                                               : QStringLiteral("'' non è una data")));
        EXPECT_EQ(a.Prog("IvaProg", "ImpostaIvaCassaIncPagScad", 2025, 10), Valuta());
        EXPECT_EQ(a.Testo("SELECT COUNT(*) FROM MovPnCassaIncDet"), "0");
        EXPECT_EQ(a.Testo("SELECT COUNT(*) FROM MovPnCassaTes WHERE DataAggioFine IS NULL"), "1");
    }
}

// The same sale of 26/10/2024 made due on 26/10/2025 by the real update of 2025, then collected for
// half its total, 1.508,09, paid on 20/10/2025 but registered on 10/11/2025: the collection reopens the
// header, and the 543,90 made due goes back, 271,95 of it being collected. The flag of the share made
// due as an import or a repair may leave it: " S", "S " or "s" is "S", and the update of November does
// as on the sound company, every table alike. "S" followed by a tab, or "X", was no share of the expiry
// to the take-back: the 543,90 stayed due beside the 271,95 collected, 815,85 of VAT due on an invoice
// of 543,90. Now the update names the share and writes nothing for the collection.
TEST_P(DanniCassa, QuotaScadutaIllegibileInUnaFatturaRiaperta)
{
    struct Esito {
        QString testo;
        Valuta scaduta;
        QMap<QString, QStringList> prima, quadro;
    };
    // The company up to the collection, the flag of the share made due written as given (an SQL
    // literal; empty: as the engine wrote it), and the update of November.
    const auto corsa = [](AziendaCassa &a, const QString &passatoAnno) {
        Esito e;
        const Doc vendita = VenditaDiOttobre(a);
        a.Incasso(QDate(2025, 11, 10), vendita, E("1508.09"), "INC", QDate(2025, 10, 20));
        EXPECT_EQ(CorriReale(a, Rq("01/01/2025", "31/10/2025", 0, "+", 0)), "");
        EXPECT_EQ(a.Prog("IvaProg", "ImpostaIvaCassaIncPagScad", 2025, 10), E("543.90"));
        if (!passatoAnno.isEmpty())
            a.Esegui("UPDATE MovPnCassaIncDet SET PassatoAnno = " + passatoAnno);
        e.prima = a.Quadro();
        e.testo = CorriReale(a, Rq("01/11/2025", "30/11/2025", 0, "+", 0));
        e.scaduta = a.Importo("SELECT SUM(ImpostaIvaCassaIncPagScad) FROM IvaProg");
        e.quadro = a.Quadro();
        return e;
    };
    const Esito sano = corsa(*az, {});
    EXPECT_EQ(sano.testo, "");
    // The share made due taken back, half the VAT collected.
    EXPECT_EQ(sano.scaduta, Valuta());
    EXPECT_EQ(az->Importo("SELECT SUM(ImpostaIvaCassaIncPag) FROM IvaProg WHERE Anno = 2025"), E("271.95"));
    EXPECT_EQ(az->Testo("SELECT COUNT(*) FROM MovPnCassaIncDet WHERE RigReg = 0"), "0");

    const struct {
        const char *scritto;
        const char *valore; // nullptr: read whole
    } casi[] = {
        {"' S'", nullptr}, {"'S '", nullptr}, {"'s'", nullptr}, {"'S\t'", "S\t"}, {"'X'", "X"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.scritto);
        AziendaCassa a(GetParam());
        const Esito e = corsa(a, QString::fromLatin1(c.scritto));
        if (!c.valore) {
            EXPECT_EQ(e.testo, "");
            EXPECT_EQ(e.quadro, sano.quadro);
            continue;
        }
        EXPECT_TRUE(
            e.testo.contains("Fattura A 337 26/10/2024 Conto 20-01-0001 (Reg.Nr. 1 Anno 2024): il valore '" +
                             UtilComuni::ValoreVisibile(QString::fromLatin1(c.valore)) +
                             "' di MovPnCassaIncDet.PassatoAnno della sua ripartizione non è uno di"
                             " quelli previsti ('S', 'N' o vuoto)"))
            << e.testo.toStdString();
        EXPECT_EQ(e.scaduta, E("543.90"));
        EXPECT_EQ(e.quadro, e.prima);
    }
}

// The same sale of 26/10/2024 and its 543,90 made due by the real update of 2025, its header's register
// kind as an import or a repair may leave it. " V", "V " or "v" is "V": the update of 2025 writes the
// progressives of the expiry under "V", as on the sound company, every table alike but the header,
// which keeps its kind as stored. Those were written under the kind as stored (" V"), a row no
// settlement reads, and the update said ok. U+00A0 and "V", a letter that is neither, a tab, Null: the
// list of the invoices due and the update now name the invoice and its kind, and the update writes
// nothing for it.
TEST_P(DanniCassa, TipoRegistroDellaTestataNelSecondoAnno)
{
    struct Esito {
        QStringList scadute;
        QString testo;
        QMap<QString, QStringList> quadro;
    };
    const auto corsa = [](AziendaCassa &a, const std::optional<QString> &tipoReg) {
        Esito e;
        VenditaDiOttobre(a);
        if (tipoReg) {
            QSqlQuery q(a.az.db());
            q.prepare("UPDATE MovPnCassaTes SET TipoReg = ?");
            q.addBindValue(tipoReg->isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(*tipoReg));
            EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
        EXPECT_EQ(IvaPerCassa::TestateScadute(a.az.dbc, a.az.conn, a.Lettore(), QDate(2025, 10, 31),
                                              [&e](CensimentoIva::Voce &&v) { e.scadute << v.Testo(); }),
                  "");
        e.testo = CorriReale(a, Rq("01/01/2025", "31/10/2025", 0, "+", 0));
        e.quadro = a.Quadro();
        return e;
    };
    const Esito sano = corsa(*az, std::nullopt);
    const QString scaduta = "Fattura A 337 26/10/2024 Conto 20-01-0001: non ha l'aggiornamento IVA; fattura"
                            " con IVA per cassa che scade a un anno il 26/10/2025";
    EXPECT_EQ(sano.scadute, QStringList{scaduta});
    EXPECT_EQ(sano.testo, "");
    EXPECT_EQ(az->Prog("IvaProg", "ImpostaIvaCassaIncPagScad", 2025, 10), E("543.90"));

    const struct {
        QString scritto;    // a null text: Null
        const char *motivo; // nullptr: read whole
    } casi[] = {
        {" V", nullptr},
        {"V ", nullptr},
        {"v", nullptr},
        {QString(QChar(0xA0)) + u'V', "il tipo di registro '<U+00A0>V' non è né 'V' né 'A'"},
        {"X", "il tipo di registro 'X' non è né 'V' né 'A'"},
        {"V\t", "il tipo di registro 'V<U+0009>' non è né 'V' né 'A'"},
        {QString(), "il tipo di registro non è indicato ('V' o 'A')"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.scritto.isNull() ? std::string("Null") : c.scritto.toStdString());
        AziendaCassa a(GetParam());
        Esito e = corsa(a, c.scritto);
        if (!c.motivo) {
            EXPECT_EQ(e.scadute, sano.scadute);
            EXPECT_EQ(e.testo, "");
            EXPECT_EQ(a.Testo("SELECT TipoReg FROM MovPnCassaTes"), c.scritto);
            e.quadro.remove("movpncassates");
            QMap<QString, QStringList> atteso = sano.quadro;
            atteso.remove("movpncassates");
            EXPECT_EQ(e.quadro, atteso);
            continue;
        }
        EXPECT_EQ(e.scadute, QStringList{scaduta + ", ma " + QString::fromUtf8(c.motivo)});
        EXPECT_EQ(e.testo, "\r\n Impossibile aggiornare la scadenza a un anno della fattura A 337 26/10/2024"
                           " Conto 20-01-0001 (Reg.Nr. 1 Anno 2024) perchè " +
                               QString::fromUtf8(c.motivo));
        EXPECT_EQ(a.Importo("SELECT SUM(ImpostaIvaCassaIncPagScad) FROM IvaProg"), Valuta());
        EXPECT_EQ(a.Testo("SELECT COUNT(*) FROM MovPnCassaIncDet"), "0");
        EXPECT_EQ(a.Testo("SELECT COUNT(*) FROM MovPnCassaTes WHERE DataAggioFine IS NULL"), "1");
    }
}

// A sale of 15/03/2024, 1.000,00 + 220,00 (1.220,00), half collected on 20/05/2024: 110,00 falls due in
// May, the other 110,00 on 15/03/2025, one year on (art. 32-bis D.L. 83/2012), or when the rest is
// collected, on 10/02/2025; each by the real updates. The share of May written twice left nothing to
// fall due: the update of 2025 said ok and March (or February) 2025 got 0,00 instead of 110,00. It now
// names the invoice and the share, and writes nothing for it.
TEST_P(DanniCassa, QuotaRegistrataDueVolte)
{
    const auto corsa = [](AziendaCassa &a, bool doppia, bool incassoDelResto) {
        Doc vendita;
        vendita.data = QDate(2024, 3, 15);
        vendita.numDoc = "1";
        vendita.righe = {{"22", E("1000"), E("220")}};
        a.Registra(vendita);
        a.Incasso(QDate(2024, 5, 20), vendita, E("610"));
        EXPECT_EQ(CorriReale(a, Rq("01/01/2024", "31/12/2024", 0, "+", 0)), "");
        EXPECT_EQ(a.Prog("IvaProg", "ImpostaIvaCassaIncPag", 2024, 5), E("110"));
        if (incassoDelResto)
            a.Incasso(QDate(2025, 2, 10), vendita, E("610"));
        if (doppia)
            a.Esegui("INSERT INTO MovPnCassaIncDet SELECT * FROM MovPnCassaIncDet");
        const QMap<QString, QStringList> prima = a.Quadro();
        const QString testo = CorriReale(a, Rq("01/01/2025", "31/03/2025", 0, "+", 0));
        return std::pair{testo, prima};
    };
    const QString quota =
        "la quota del codice IVA \"22\" della registrazione 2024 2 riga 1 nel periodo 5/2024 è"
        " registrata 2 volte";
    const QString scadenza = "\r\n Impossibile aggiornare la scadenza a un anno della fattura A 1 15/03/2024"
                             " Conto 20-01-0001 (Reg.Nr. 1 Anno 2024) perchè " +
                             quota;
    const struct {
        bool incassoDelResto;
        int mese;            // the month of 2025 the other 110,00 falls due in
        const char *colonna; // of the progressives
        QString detto;       // by the update of the damaged company
    } casi[] = {
        {false, 3, "ImpostaIvaCassaIncPagScad", scadenza},
        // The collection left as it was, the invoice stays open to its one-year date, named again.
        {true, 2, "ImpostaIvaCassaIncPag",
         "\r\n Impossibile inserire Pagamento per documento A 1 15/03/2024 nella registrazione 2025 1 perchè"
         " nella fattura " +
             quota + scadenza},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.incassoDelResto ? "incasso del resto" : "scadenza a un anno");
        AziendaCassa sana(GetParam());
        EXPECT_EQ(corsa(sana, false, c.incassoDelResto).first, "");
        EXPECT_EQ(sana.Prog("IvaProg", c.colonna, 2025, c.mese), E("110"));

        AziendaCassa a(GetParam());
        const auto doppia = corsa(a, true, c.incassoDelResto);
        EXPECT_EQ(doppia.first, c.detto);
        EXPECT_EQ(a.Quadro(), doppia.second);
    }
}

// The customer totals of the second sale's customer, held jointly with an account whose kind in the chart
// of accounts no reading places (a non-breaking space before it, a kind none of the suite's): the
// invoice is named and left as it was, as the company without it, before its unit writes its cash rows.
// Named by the totals' writer, the pass stopped after the sale's header was written and took it back.
TEST_P(DanniCassa, TipoDiContoDeiTotaliNominatoPrimaDellaFattura)
{
    for (const QString &tipo : {QString(QChar(0x00a0)) + u'3', QStringLiteral("4")}) {
        Confronta({"tipo di conto del cointestatario '" + tipo + u'\'',
                   true,
                   [tipo](AziendaCassa &a, const Scenario &s, bool danno, bool) {
                       if (!danno) {
                           a.Cancella(2024, s.numVendita2);
                           return;
                       }
                       a.Esegui("UPDATE PianoConti SET Cointest = 'K1' WHERE Gruppo = '20' AND Mastro = '01'"
                                " AND Conto = '0002'");
                       a.az.Conto(tipo, "20", "01", "0009");
                       a.az.Cointestazione("K1", {{"20", "01", "0002"}, {"20", "01", "0009"}});
                   },
                   {},
                   [tipo](const Scenario &, bool) {
                       return QString("\r\nDocumento A 2 15/01/2024 non elaborato: il valore '%1' di"
                                      " PianoConti.Tipo del conto 20-01-0009 non è uno di quelli previsti"
                                      " ('1', '2', '3' o vuoto): correggerlo e ripetere l'aggiornamento")
                           .arg(UtilComuni::ValoreVisibile(tipo));
                   },
                   Nulla});
    }
}

// Rows the engine looks up by a key that its registrations or its register store, not there: the second
// sale's customer in the chart of accounts (its insolvency window, its customer totals), deleted before
// the January update or after it; the account of a line of that sale; a joint holder of its customer;
// the VAT code of the first sale's header row, whose rate splits its collections. The sale was updated
// with "OK" and its totals filed nowhere, a collection on the customer was left out of the run with no
// word (the demo's update then stopped on "Restano operazioni IVA per cassa da aggiornare"), a
// collection on a code the table lacks was split at rate 0. Now each run names the document and the row
// it cannot find in the readers' words, and leaves that registration as it was: the company then holds
// what the sound company without it holds.
TEST_P(DanniCassa, RigheCercateENonTrovateNominate)
{
    const auto senzaCliente2 = [](AziendaCassa &a) {
        a.Esegui("DELETE FROM PianoConti WHERE Gruppo = '20' AND Mastro = '01' AND Conto = '0002'");
    };
    // A damage done before the January update that the second sale meets; the sound company is without the
    // sale (and without its collection, when the damage names that too).
    const auto vendita2 = [](std::function<void(AziendaCassa &, const Scenario &)> danno, bool conIncasso) {
        return [danno, conIncasso](AziendaCassa &a, const Scenario &s, bool danneggiata, bool) {
            if (danneggiata) {
                danno(a, s);
                return;
            }
            a.Cancella(2024, s.numVendita2);
            if (conIncasso)
                a.Cancella(2024, s.incasso2);
        };
    };
    const auto fattura = [](const Scenario &s, const QString &conto) {
        return QString(
                   "\r\nDocumento A 2 15/01/2024 non elaborato: Reg.Nr. %1 Anno 2024: %2 non è nel piano dei"
                   " conti")
            .arg(s.numVendita2)
            .arg(conto);
    };
    const auto incasso = [](const Scenario &s) {
        return QString(
                   "\r\n Impossibile inserire Pagamento per documento A 2 15/01/2024 nella registrazione"
                   " 2024 %1 perchè il conto 20-01-0002 di tipo '3' della riga 1 non è nel piano dei conti")
            .arg(s.incasso2);
    };
    const Caso casi[] = {
        {"cliente della fattura",
         true,
         vendita2([senzaCliente2](AziendaCassa &a, const Scenario &) { senzaCliente2(a); }, true),
         {},
         [fattura](const Scenario &s, bool) { return fattura(s, "il conto 20-01-0002 di tipo '3'"); },
         [incasso](const Scenario &s, bool) { return incasso(s); }},
        {"cliente dell'incasso",
         true,
         {},
         [senzaCliente2](AziendaCassa &a, const Scenario &s, bool danno) {
             if (danno)
                 senzaCliente2(a);
             else
                 a.Cancella(2024, s.incasso2);
         },
         Nulla,
         [incasso](const Scenario &s, bool) { return incasso(s); }},
        {"conto di una riga della fattura",
         true,
         vendita2(
             [](AziendaCassa &a, const Scenario &s) {
                 a.az.Inserisci("MovPnIva", {{"Anno", 2024},
                                             {"NumReg", s.numVendita2},
                                             {"RigaIva", 2},
                                             {"Iva", "10"},
                                             {"Imponibile", 100},
                                             {"Imposta", 10},
                                             {"TipoPartita", "3"},
                                             {"GruppoPartita", "20"},
                                             {"MastroPartita", "01"},
                                             {"ContoPartita", "0777"}});
             },
             false),
         {},
         [fattura](const Scenario &s, bool) { return fattura(s, "il conto 20-01-0777 di tipo '3'"); },
         Nulla},
        {"cointestatario del cliente",
         true,
         vendita2(
             [](AziendaCassa &a, const Scenario &) {
                 a.Esegui("UPDATE PianoConti SET Cointest = 'K1' WHERE Gruppo = '20' AND Mastro = '01'"
                          " AND Conto = '0002'");
                 a.az.Cointestazione("K1", {{"20", "01", "0002"}, {"20", "01", "0009"}});
             },
             false),
         {},
         [fattura](const Scenario &s, bool) {
             return fattura(s, "il conto 20-01-0009 della cointestazione \"K1\"");
         },
         Nulla},
        {"codice IVA della riga della testata",
         true,
         {},
         [](AziendaCassa &a, const Scenario &s, bool danno) {
             a.Esegui("UPDATE MovPnCassaDet SET Iva = 'Z22' WHERE Iva = '22'");
             if (!danno) {
                 a.Cancella(2024, s.incasso);
                 a.Cancella(2024, s.incassoNota);
             }
         },
         Nulla,
         // The collection on the note's document then waits for the one before it.
         [](const Scenario &s, bool) {
             return QString(
                        "\r\n Impossibile ripartire sulle aliquote l'IVA della fattura A 1 10/01/2024 Conto"
                        " 20-01-0001 (Reg.Nr. %1 Anno 2024) per la registrazione 2024 %2 Conto 20-01-0001"
                        " perchè il codice IVA \"Z22\" non è nella tabella dei codici IVA"
                        "\r\n Impossibile inserire Pagamento per documento A ND1 10/01/2024 nella "
                        "registrazione"
                        " 2024 %3 perchè esiste una operazione (registrazione: 2024 / %2) precedente non"
                        " aggiornata")
                 .arg(s.numVendita)
                 .arg(s.incasso)
                 .arg(s.incassoNota);
         }},
    };
    for (const Caso &c : casi)
        Confronta(c);
}

// The same sale of 15/03/2024, 1.220,00, half collected on 20/05/2024: 110,00 of VAT falls due in May
// and the other 110,00 on 15/03/2025. The May share's VAT (Imposta), which the engine writes on every
// share, found Null (or blank on the embedded database): the update of the first quarter of 2025 read
// the share as 0 and made the invoice's whole 220,00 due in March, saying nothing. Its taxable, code and
// period alike. The expiry pass now names the invoice and the share, and writes nothing for it.
TEST_P(DanniCassa, QuotaConValoriNonLeggibili)
{
    const auto corsa = [](AziendaCassa &a, const QString &danno) {
        Doc vendita;
        vendita.data = QDate(2024, 3, 15);
        vendita.numDoc = "1";
        vendita.righe = {{"22", E("1000"), E("220")}};
        a.Registra(vendita);
        a.Incasso(QDate(2024, 5, 20), vendita, E("610"));
        EXPECT_EQ(CorriReale(a, Rq("01/01/2024", "31/12/2024", 0, "+", 0)), "");
        EXPECT_EQ(a.Prog("IvaProg", "ImpostaIvaCassaIncPag", 2024, 5), E("110"));
        if (!danno.isEmpty())
            a.Esegui("UPDATE MovPnCassaIncDet SET " + danno);
        const QMap<QString, QStringList> prima = a.Quadro();
        const QString testo = CorriReale(a, Rq("01/01/2025", "31/03/2025", 0, "+", 0));
        return std::pair{testo, prima};
    };
    {
        AziendaCassa sana(GetParam());
        EXPECT_EQ(corsa(sana, {}).first, "");
        EXPECT_EQ(sana.Prog("IvaProg", "ImpostaIvaCassaIncPagScad", 2025, 3), E("110"));
    }
    const struct {
        const char *danno;
        bool soloSQLite; // a text a server's number column cannot hold
        const char *quota, *motivo;
    } casi[] = {
        {"Imposta = NULL", false, "\"22\" della registrazione 2024 2 riga 1 nel periodo 5/2024",
         "l'importo Imposta è vuoto"},
        {"Imposta = ''", true, "\"22\" della registrazione 2024 2 riga 1 nel periodo 5/2024",
         "l'importo Imposta '' non è un numero"},
        {"Imponibile = NULL", false, "\"22\" della registrazione 2024 2 riga 1 nel periodo 5/2024",
         "l'importo Imponibile è vuoto"},
        {"Iva = NULL", false, "\"\" della registrazione 2024 2 riga 1 nel periodo 5/2024",
         "la chiave Iva è vuota"},
        {"Iva = ' '", false, "\" \" della registrazione 2024 2 riga 1 nel periodo 5/2024",
         "la chiave Iva ' ' è vuota"},
        {"AnnoPer = NULL", false, "\"22\" della registrazione 2024 2 riga 1 nel periodo 5/",
         "il periodo AnnoPer è vuoto"},
        {"Periodo = ''", true, "\"22\" della registrazione 2024 2 riga 1 nel periodo /2024",
         "il periodo Periodo '' non è un numero"},
        {"Periodo = 'x', Imposta = NULL", true, "\"22\" della registrazione 2024 2 riga 1 nel periodo x/2024",
         "il periodo Periodo 'x' non è un numero, l'importo Imposta è vuoto"},
    };
    for (const auto &c : casi) {
        if (GetParam() && c.soloSQLite)
            continue;
        SCOPED_TRACE(c.danno);
        AziendaCassa a(GetParam());
        const auto [testo, prima] = corsa(a, QString::fromUtf8(c.danno));
        EXPECT_EQ(testo, "\r\n Impossibile aggiornare la scadenza a un anno della fattura A 1 15/03/2024"
                         " Conto 20-01-0001 (Reg.Nr. 1 Anno 2024) perchè la quota del codice IVA " +
                             QString::fromUtf8(c.quota) + ": " + QString::fromUtf8(c.motivo));
        EXPECT_EQ(a.Prog("IvaProg", "ImpostaIvaCassaIncPagScad", 2025, 3), Valuta());
        EXPECT_EQ(a.Quadro(), prima);
    }
}

INSTANTIATE_TEST_SUITE_P(Backend, DanniCassa, testing::Values(false, true), NomeDelMotore());

} // namespace
