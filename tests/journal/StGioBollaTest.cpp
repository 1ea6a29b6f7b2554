#include "StGioBolla.h"
#include "AziendaGiornale.h"
#include "OpzSta.h"
#include "PagineGiornale.h"
#include "StampaQt.h"
#include "UscitaRegistra.h"
#include "UtilComuni.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <optional>

namespace
{

const QString LineeAnno = QStringLiteral(" FROM MovPnDett WHERE Anno = 2023");

// The year's stored counters as another print left them.
void ContatoriPrecedenti(AziendaGiornale &az, int ultRiga, int progressivo, int ultPag)
{
    az.Esegui(QStringLiteral("UPDATE TabEseCoge SET UltRigaGiornale = ?, ProgrDareGio = ?, ProgrAvereGio = ?,"
                             " UltPagGiornale = ? WHERE Anno = 2023"),
              {Variant(qint32(ultRiga)), Variant(double(progressivo)), Variant(double(progressivo)),
               Variant(qint32(ultPag))});
}

// Every third registration with a free description, and the first quarter marked by a final
// print.
void PrimoTrimestreDaStampare(AziendaGiornale &az)
{
    az.Esegui(
        QStringLiteral("UPDATE MovPnTes SET DescrLib = '%1' || NumReg WHERE NumReg % 3 = 0").arg(NotaLibera));
    az.Esegui(QStringLiteral("UPDATE MovPnTes SET StatoGio = 'E' WHERE DataReg <= '2023-03-31'"));
}

using PagineLette = QList<Pagina>;

// The recording back end that reads each page it is handed into pagine: the job releases its back
// end when it ends.
class UscitaLetta : public UscitaRegistra
{
public:
    explicit UscitaLetta(PagineLette &pagine) : m_pagine(pagine) {}
    QString Pagina(const PaginaStampa &p, bool ultima) override
    {
        m_pagine << LeggiPagina(Righe(p));
        return UscitaRegistra::Pagina(p, ultima);
    }

private:
    PagineLette &m_pagine;
};

} // namespace

TEST(StGioBolla, ContinuaDallUltimaRigaEDaiProgressiviDellAnno)
{
    AziendaGiornale az;
    ContatoriPrecedenti(az, 1000, 250000, 12);
    SelGioBolla sel = az.Selezioni();
    sel.gtDataRegAGio = QDate(2023, 3, 31);
    const AziendaGiornale::Stampato r = az.StampaTesto(sel, 13);
    ASSERT_EQ(r.esito, EsitoStampa::Completata) << az.messaggi.join(u'\n').toStdString();

    const QString periodo = QStringLiteral(" AND NumReg IN (SELECT NumReg FROM MovPnTes WHERE Anno = 2023"
                                           " AND DataReg <= '2023-03-31')");
    const qint64 linee = az.Conta(QStringLiteral("SELECT COUNT(*) AS v") + LineeAnno + periodo);
    const QList<Pagina> pagine = Pagine(r.testo);
    ASSERT_GE(pagine.size(), 2);
    const QList<int> numeri = Numeri(pagine);
    ASSERT_EQ(numeri.size(), linee);
    EXPECT_EQ(numeri.first(), 1001);
    EXPECT_EQ(numeri.last(), 1000 + linee);
    EXPECT_TRUE(pagine.first().righe.join(u'\n').contains(QStringLiteral("2023/13")));
    EXPECT_TRUE(pagine.last().righe.join(u'\n').contains(QStringLiteral("2023/%1").arg(12 + pagine.size())));
    ASSERT_TRUE(pagine.first().riporto);
    EXPECT_EQ(pagine.first().riporto->first, Valuta::daUnita(250000));

    EXPECT_EQ(sel.glUltRigaGio, 1000 + linee);
    EXPECT_EQ(sel.gdProgrDareGio,
              Valuta::daUnita(250000) + az.Somma(QStringLiteral("SELECT SUM(Importo) AS v") + LineeAnno +
                                                 periodo + QStringLiteral(" AND DareAvere = 'D'")));
    EXPECT_EQ(sel.gdProgrAvereGio, sel.gdProgrDareGio);
    EXPECT_EQ(sel.gtDataUltArtStamp,
              UtilComuni::AData(Variant(az.Valore(
                  QStringLiteral("SELECT MAX(DataReg) AS v FROM MovPnTes WHERE DataReg <= '2023-03-31'")))));
    EXPECT_EQ(sel.glUltPagGio, 12 + pagine.size());
    EXPECT_EQ(r.paginaSuccessiva, 13 + pagine.size());
}

// Every page: "Totale Pagina" the sum of its lines, "Totale Progressivo" what it carried in
// plus that, to the cent, and the next page opens with the same progressive.
TEST(StGioBolla, TotaliDiPaginaEProgressiviTornanoAlCentesimo)
{
    AziendaGiornale az;
    ContatoriPrecedenti(az, 300, 1234, 5);
    az.Esegui(QStringLiteral("UPDATE TabEseCoge SET ProgrDareGio = 1234.56, ProgrAvereGio = 1234.56"));
    SelGioBolla sel = az.Selezioni();
    const AziendaGiornale::Stampato r = az.StampaTesto(sel, 6);
    ASSERT_EQ(r.esito, EsitoStampa::Completata);
    const QList<Pagina> pagine = Pagine(r.testo);
    ASSERT_GT(pagine.size(), 5);
    std::pair<Valuta, Valuta> progressivo{Valuta::daGrezzo(12345600), Valuta::daGrezzo(12345600)};
    for (qsizetype i = 0; i < pagine.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const Pagina &p = pagine.at(i);
        ASSERT_TRUE(p.riporto && p.totPagina && p.totProgressivo);
        EXPECT_EQ(*p.riporto, progressivo);
        EXPECT_EQ(p.totPagina->first, p.dare);
        EXPECT_EQ(p.totPagina->second, p.avere);
        EXPECT_EQ(p.totProgressivo->first, progressivo.first + p.dare);
        EXPECT_EQ(p.totProgressivo->second, progressivo.second + p.avere);
        progressivo = *p.totProgressivo;
    }
    EXPECT_EQ(progressivo.first, sel.gdProgrDareGio);
    EXPECT_EQ(progressivo.second, sel.gdProgrAvereGio);
    // Every entry balances, so the two progressives end equal.
    EXPECT_EQ(sel.gdProgrDareGio, sel.gdProgrAvereGio);
    EXPECT_EQ(sel.gdProgrDareGio,
              Valuta::daGrezzo(12345600) + az.Somma(QStringLiteral("SELECT SUM(Importo) AS v") + LineeAnno +
                                                    QStringLiteral(" AND DareAvere = 'D'")));
}

TEST(StGioBolla, RistampaNumeraMaNonStampaFinoAllUltimaRigaBuona)
{
    AziendaGiornale az;
    az.Esegui(QStringLiteral("UPDATE MovPnTes SET StatoGio = 'S'"));
    az.Esegui(QStringLiteral("UPDATE MovPnDett SET StatoGio = 'S'"));
    SelGioBolla sel = az.Selezioni(2);
    sel.glUltRigaPerPrec = 100;
    sel.glUltRigaBuona = 120;
    sel.gdProgrDareRist = Valuta::daGrezzo(98765400);
    sel.gdProgrAvereRist = Valuta::daGrezzo(98700000);
    const AziendaGiornale::Stampato r = az.StampaTesto(sel);
    ASSERT_EQ(r.esito, EsitoStampa::Completata);
    const qint64 linee = az.Conta(QStringLiteral("SELECT COUNT(*) AS v") + LineeAnno);
    const QList<Pagina> pagine = Pagine(r.testo);
    const QList<int> numeri = Numeri(pagine);
    EXPECT_EQ(numeri.first(), 121);
    EXPECT_EQ(numeri.size(), linee - 20);
    ASSERT_TRUE(pagine.first().riporto);
    EXPECT_EQ(*pagine.first().riporto, std::pair(sel.gdProgrDareRist, sel.gdProgrAvereRist));
    EXPECT_EQ(sel.glUltRigaGio, 100 + linee);
    Valuta dare, avere;
    for (const Pagina &p : pagine) {
        dare += p.dare;
        avere += p.avere;
    }
    EXPECT_EQ(sel.gdProgrDareGio, sel.gdProgrDareRist + dare);
    EXPECT_EQ(sel.gdProgrAvereGio, sel.gdProgrAvereRist + avere);
}

// A registration's heading stays on the sheet of its first line, also where the sheet has room
// for the heading but not for the rows the test after it asks. Each case asserts that such a sheet
// end arises: the rows free after a sheet's last line are the case's, and the next line opens a
// registration (with its free description on a line of its own, where the case says so). A
// reprint after any sheet's last line, carrying that sheet's "Totale Progressivo", prints the
// final print's later sheets line for line, with no sheet more, and ends on the same counters.
TEST(StGioBolla, IntestazioneSulFoglioDellaSuaPrimaRiga)
{
    const struct {
        const char *nome;
        bool verticale;
        int righe;       // lines of a page
        int libere;      // rows free on a sheet before a heading the case must meet
        const char *tra; // that heading alone ("I") or with its free description on its own line ("IL")
    } casi[] = {
        {"orizzontale, 5 righe libere", false, 51, 5, "I"},
        {"verticale, 5 righe libere", true, 55, 5, "I"},
        {"verticale con descrizione, 5 righe libere", true, 62, 5, "IL"},
        {"verticale con descrizione, 6 righe libere", true, 52, 6, "IL"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        AziendaGiornale az;
        PrimoTrimestreDaStampare(az);
        auto selezioni = [&](int tipo) {
            SelGioBolla sel = az.Selezioni(tipo);
            sel.gtDataRegAGio = QDate(2023, 3, 31);
            sel.giOrientGio = c.verticale ? 1 : 0;
            if (!c.verticale)
                sel.giDatiInStampaGio1 = sel.giDatiInStampaGio2 = sel.giDatiInStampaGio3 = 0;
            return sel;
        };
        SelGioBolla def = selezioni(1);
        const AziendaGiornale::Stampato definitiva = az.StampaTesto(def, 1, Interruzione(), c.righe);
        ASSERT_EQ(definitiva.esito, EsitoStampa::Completata) << az.messaggi.join(u'\n').toStdString();
        const QList<Pagina> pagine = Pagine(definitiva.testo, c.righe);
        const QList<FineFoglio> fini = FiniFogli(pagine);
        // The rows free after a sheet's last line, two blank lines at the bottom (OpzioniTesto).
        EXPECT_TRUE(std::any_of(fini.begin(), fini.end(), [&](const FineFoglio &f) {
            return c.righe - 2 - (f.riga + 1) == c.libere && f.coda + f.testa == QLatin1String(c.tra);
        })) << "no sheet ends where the case needs it";
        for (const FineFoglio &f : fini)
            EXPECT_EQ(f.coda, QString()) << "the sheet ending on line " << f.ultima;

        az.Esegui(QStringLiteral("UPDATE MovPnTes SET StatoGio = 'S' WHERE StatoGio = 'E'"));
        for (qsizetype k = 0; k < fini.size(); ++k) {
            SCOPED_TRACE(QStringLiteral("ristampa dopo la riga %1").arg(fini.at(k).ultima).toStdString());
            SelGioBolla rist = selezioni(2);
            rist.glUltRigaPerPrec = def.glUltRigaPerPrec;
            rist.glUltRigaBuona = fini.at(k).ultima;
            ASSERT_TRUE(pagine.at(k).totProgressivo);
            std::tie(rist.gdProgrDareRist, rist.gdProgrAvereRist) = *pagine.at(k).totProgressivo;
            const AziendaGiornale::Stampato r = az.StampaTesto(rist, int(k) + 2, Interruzione(), c.righe);
            ASSERT_EQ(r.esito, EsitoStampa::Completata) << az.messaggi.join(u'\n').toStdString();
            EXPECT_EQ(PrimaDifferenza(Pagine(r.testo, c.righe), pagine.mid(k + 1)), QString());
            EXPECT_EQ(rist.glUltRigaGio, def.glUltRigaGio);
            EXPECT_EQ(rist.gdProgrDareGio, def.gdProgrDareGio);
            EXPECT_EQ(rist.gdProgrAvereGio, def.gdProgrAvereGio);
            EXPECT_EQ(rist.gtDataUltArtStamp, def.gtDataUltArtStamp);
            EXPECT_EQ(rist.glUltPagGio, def.glUltPagGio);
        }
    }
}

// In graphic mode too no sheet ends with a heading or its free description, over bottom margins
// that move the sheets' ends across several rows in steps smaller than a row, so that a heading
// meets every room left; some sheets then end just before a heading.
TEST(StGioBolla, IntestazioneSulFoglioDellaSuaPrimaRigaInGrafica)
{
    AziendaGiornale az;
    PrimoTrimestreDaStampare(az);
    int primaDiIntestazione = 0;
    for (double margine = 10; margine <= 30; margine += 0.5) {
        SCOPED_TRACE(margine);
        SelGioBolla sel = az.Selezioni(1);
        sel.gtDataRegAGio = QDate(2023, 3, 31);
        sel.gdMargBasGio = margine;
        PagineLette pagine;
        ASSERT_EQ(az.StampaGrafica(sel, std::make_unique<UscitaLetta>(pagine)).esito, EsitoStampa::Completata)
            << az.messaggi.join(u'\n').toStdString();
        ASSERT_GE(pagine.size(), 2);
        for (const FineFoglio &f : FiniFogli(pagine)) {
            EXPECT_EQ(f.coda, QString()) << "the sheet ending on line " << f.ultima;
            primaDiIntestazione += f.testa.startsWith(u'I') ? 1 : 0;
        }
    }
    EXPECT_GT(primaDiIntestazione, 0);
}

// Lines that a final print of the version before the heading rule printed (the year keeps no mark of
// the rule, its stored last line is past them) reprint as that version printed them: the sheets of its
// own preliminary print of the same lines, a heading ending a sheet, title lines aside ("- Prestampa -").
// A reprint after any sheet's last line prints that reprint's later sheets, with no sheet more; one right
// after a sheet that version ended on a heading repeats the heading at its top.
TEST(StGioBolla, RigheStampatePrimaDellaRegolaSiRistampanoComeStampate)
{
    const struct {
        const char *file;
        int precedente; // the last line before the period, with its progressives and last page
        int progressivo;
        int ultPag;
        bool descrizioni; // free descriptions and addresses, document date and number only
    } casi[] = {
        {"continua_verticale.txt", 1000, 250000, 12, false},
        {"staindir_verticale.txt", 0, 0, 0, true},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.file);
        AziendaGiornale az;
        if (c.descrizioni) {
            az.Descrizioni();
            az.ImpostaParPers(QStringLiteral("Giornale"), QStringLiteral("StaIndir"), QStringLiteral("S"));
        }
        const QString periodo = QStringLiteral("NumReg IN (SELECT NumReg FROM MovPnTes WHERE Anno = 2023"
                                               " AND DataReg <= '2023-02-28')");
        const qint64 linee =
            az.Conta(QStringLiteral("SELECT COUNT(*) AS v") + LineeAnno + QStringLiteral(" AND ") + periodo);
        // What that version's final print of January and February left.
        ContatoriPrecedenti(az, c.precedente + int(linee), c.progressivo, c.ultPag);
        az.Esegui(QStringLiteral("UPDATE MovPnTes SET StatoGio = 'S' WHERE Anno = 2023 AND ") + periodo);
        az.Esegui(QStringLiteral("UPDATE MovPnDett SET StatoGio = 'S' WHERE Anno = 2023 AND ") + periodo);
        auto ristampa = [&](int ultimaBuona, std::pair<Valuta, Valuta> progressivi, int pagina) {
            SelGioBolla sel = az.Selezioni(2);
            sel.gtDataRegAGio = QDate(2023, 2, 28);
            if (c.descrizioni)
                sel.giDatiInStampaGio3 = sel.giDatiInStampaGio4 = 0;
            sel.glUltRigaPerPrec = c.precedente;
            sel.glUltRigaBuona = ultimaBuona;
            std::tie(sel.gdProgrDareRist, sel.gdProgrAvereRist) = progressivi;
            const AziendaGiornale::Stampato r = az.StampaTesto(sel, pagina);
            EXPECT_EQ(r.esito, EsitoStampa::Completata) << az.messaggi.join(u'\n').toStdString();
            return r.testo;
        };
        const Valuta riporto = Valuta::daUnita(c.progressivo);
        const QString testo = ristampa(c.precedente, {riporto, riporto}, c.ultPag + 1);

        QFile atteso(QDir(qEnvironmentVariable("SF_SOURCE_DIR"))
                         .filePath(QStringLiteral("tests/journal/expected/versione_precedente/") +
                                   QString::fromLatin1(c.file)));
        ASSERT_TRUE(atteso.open(QIODevice::ReadOnly)) << atteso.fileName().toStdString();
        const auto senzaTitoli = [](const QString &t) {
            QStringList righe = t.split(u'\n');
            for (QString &r : righe)
                if (r.contains(QStringLiteral("LIBRO GIORNALE")))
                    r = QStringLiteral("<titolo>");
            return righe.join(u'\n');
        };
        EXPECT_EQ(senzaTitoli(testo).toStdString(),
                  senzaTitoli(QString::fromUtf8(atteso.readAll())).toStdString());

        const QList<Pagina> pagine = Pagine(testo);
        const QList<FineFoglio> fini = FiniFogli(pagine);
        EXPECT_TRUE(std::any_of(fini.begin(), fini.end(), [](const FineFoglio &fine) {
            return !fine.coda.isEmpty();
        })) << "no sheet ends on a heading";
        for (qsizetype k = 0; k < fini.size(); ++k) {
            SCOPED_TRACE(QStringLiteral("ristampa dopo la riga %1").arg(fini.at(k).ultima).toStdString());
            ASSERT_TRUE(pagine.at(k).totProgressivo);
            const QList<Pagina> dopo =
                Pagine(ristampa(fini.at(k).ultima, *pagine.at(k).totProgressivo, c.ultPag + int(k) + 2));
            ASSERT_FALSE(dopo.isEmpty());
            if (fini.at(k).coda.isEmpty()) {
                EXPECT_EQ(PrimaDifferenza(dopo, pagine.mid(k + 1)), QString());
            } else {
                const Pagina &prima = dopo.first();
                ASSERT_FALSE(prima.posizioni.isEmpty());
                EXPECT_EQ(QString(prima.tipi.left(prima.posizioni.first())).remove(u' '), fini.at(k).coda);
            }
        }
    }
}

TEST(StGioBolla, SenzaRiportiIProgressiviSiPortanoComunque)
{
    AziendaGiornale az;
    ContatoriPrecedenti(az, 10, 500, 0);
    az.ImpostaParPers(QStringLiteral("Giornale"), QStringLiteral("NoRiporti"), QStringLiteral("s"));
    SelGioBolla sel = az.Selezioni();
    sel.gtDataRegAGio = QDate(2023, 4, 30);
    const AziendaGiornale::Stampato r = az.StampaTesto(sel);
    ASSERT_EQ(r.esito, EsitoStampa::Completata);
    EXPECT_FALSE(r.testo.contains(QStringLiteral("Riporto")));
    const QList<Pagina> pagine = Pagine(r.testo);
    ASSERT_GE(pagine.size(), 2);
    EXPECT_EQ(pagine.at(1).totProgressivo->first,
              Valuta::daUnita(500) + pagine.at(0).totPagina->first + pagine.at(1).totPagina->first);
}

TEST(StGioBolla, SenzaProgressiviNessunRiportoInPrimaPagina)
{
    AziendaGiornale az;
    SelGioBolla sel = az.Selezioni();
    sel.gtDataRegAGio = QDate(2023, 4, 30);
    const QList<Pagina> pagine = Pagine(az.StampaTesto(sel).testo);
    ASSERT_GE(pagine.size(), 2);
    EXPECT_FALSE(pagine.at(0).riporto);
    EXPECT_EQ(pagine.at(0).numeri.first(), 1);
    EXPECT_TRUE(pagine.at(1).riporto);
}

// Numbers start again every year: an entry of 2022 registered in the first days of 2023 (a
// closing entry) is a registration of its own, also next to the entry of 2023 with its number,
// shows its year and comes before the entries of 2023 of its day.
TEST(StGioBolla, RegistrazioneEAnnoENumeroOrdinatiPerAnno)
{
    AziendaGiornale az;
    for (const auto &[num, data] :
         {std::pair{1, "2023-01-01"}, std::pair{5, "2023-01-01"}, std::pair{2, "2023-01-04"}}) {
        az.Esegui(QStringLiteral("INSERT INTO MovPnTes (Anno, NumReg, DataReg, Causale, DescrAgg)"
                                 " VALUES (2022, ?, ?, 'GIV', 'Chiusura %1')")
                      .arg(num),
                  {Variant(qint32(num)), Variant(QDate::fromString(QLatin1String(data), Qt::ISODate))});
        az.Esegui(QStringLiteral("INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoPartita, GruppoPartita,"
                                 " MastroPartita, ContoPartita, DareAvere, Importo)"
                                 " VALUES (2022, ?, 1, '1', '10', '01', '0001', 'D', 10),"
                                 " (2022, ?, 2, '1', '10', '02', '0001', 'A', 10)"),
                  {Variant(qint32(num)), Variant(qint32(num))});
    }
    SelGioBolla sel = az.Selezioni();
    sel.gtDataRegAGio = QDate(2023, 1, 4);
    const AziendaGiornale::Stampato r = az.StampaTesto(sel);
    ASSERT_EQ(r.esito, EsitoStampa::Completata);
    QStringList intestazioni;
    for (const QString &riga : r.testo.split(u'\n'))
        if (riga.startsWith(QStringLiteral("Registrazione del")))
            intestazioni << riga.left(36).trimmed() + QStringLiteral("|") + riga.mid(69).trimmed();
    EXPECT_EQ(intestazioni, (QStringList{QStringLiteral("Registrazione del 01/01/2023(2022)|Chiusura 1"),
                                         QStringLiteral("Registrazione del 01/01/2023(2022)|Chiusura 5"),
                                         QStringLiteral("Registrazione del 01/01/2023|"),
                                         QStringLiteral("Registrazione del 04/01/2023(2022)|Chiusura 2"),
                                         QStringLiteral("Registrazione del 04/01/2023|Stefano Mariani")}));
}

// A final print takes the headers marked for it in its own range, and every line of theirs;
// headers another print marked are left alone.
TEST(StGioBolla, StampaDefinitivaPrendeSoloLeTestateMarcateDellaSelezione)
{
    AziendaGiornale az;
    az.Esegui(QStringLiteral("UPDATE MovPnTes SET StatoGio = 'E'"));
    SelGioBolla sel = az.Selezioni(1);
    sel.gtDataRegDaGio = QDate(2023, 2, 1);
    sel.gtDataRegAGio = QDate(2023, 2, 28);
    const AziendaGiornale::Stampato r = az.StampaTesto(sel);
    ASSERT_EQ(r.esito, EsitoStampa::Completata);
    EXPECT_EQ(
        Numeri(Pagine(r.testo)).size(),
        az.Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnDett JOIN MovPnTes"
                                " ON MovPnTes.Anno = MovPnDett.Anno AND MovPnTes.NumReg = MovPnDett.NumReg"
                                " WHERE MovPnTes.DataReg BETWEEN '2023-02-01' AND '2023-02-28'")));
    EXPECT_FALSE(r.testo.contains(QStringLiteral("/01/2023")));
    EXPECT_FALSE(r.testo.contains(QStringLiteral("/03/2023")));
}

// The account's name and address on the registration date: those before its first change after
// that date; a part left empty in the history does not hide the others.
TEST(StGioBolla, AnagraficaAllaDataDellaRegistrazione)
{
    struct Caso {
        const char *nome;
        const char *sql;
        const char *primaDiGiugno;
        const char *dopoGiugno;
    };
    const Caso casi[] = {
        {"una variazione", "", "Ditta Rossi Mobili di Rossi Marco|Via Emilia Ponente, 112 40133 Bologna-BO",
         "Leone Anna|Via Cavour, 135 70121 Bari-BA"},
        {"due variazioni",
         "INSERT INTO PDCStorico (Gruppo, Mastro, Conto, Datavar, Descrizione, Indirizzo, CAP, Localita, Pr)"
         " SELECT Gruppo, Mastro, Conto, '2023-12-31', 'Rossi Mobili S.r.l.', 'Via Indipendenza, 3', '40121',"
         " 'Bologna', 'BO' FROM PDCStorico",
         "Ditta Rossi Mobili di Rossi Marco|Via Emilia Ponente, 112 40133 Bologna-BO",
         "Rossi Mobili S.r.l.|Via Indipendenza, 3 40121 Bologna-BO"},
        {"indirizzo mancante", "UPDATE PDCStorico SET Indirizzo = NULL",
         "Ditta Rossi Mobili di Rossi Marco| 40133 Bologna-BO", "Leone Anna|Via Cavour, 135 70121 Bari-BA"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        AziendaGiornale az;
        // The customer that changed on 30 June also bought on the first day of the year.
        az.Esegui(QStringLiteral("UPDATE MovPnDett SET ContoPartita = '0001' WHERE Anno = 2023 AND NumReg = 1"
                                 " AND GruppoPartita = '11' AND MastroPartita = '01'"));
        if (*c.sql)
            az.Esegui(QLatin1String(c.sql));
        az.ImpostaParPers(QStringLiteral("Giornale"), QStringLiteral("StaIndir"), QStringLiteral("S"));
        SelGioBolla sel = az.Selezioni();
        const QStringList righe = az.StampaTesto(sel).testo.split(u'\n');
        QStringList prima, dopo;
        QString data;
        for (qsizetype i = 0; i + 1 < righe.size(); ++i) {
            const QString &r = righe.at(i);
            if (r.startsWith(QStringLiteral("Registrazione del ")))
                data = r.mid(18, 10);
            if (r.contains(QStringLiteral(" 11010001 "))) {
                const QString anag =
                    r.mid(17, 25).trimmed() + QStringLiteral("|") + righe.at(i + 1).mid(17).trimmed();
                (QDate::fromString(data, QStringLiteral("dd/MM/yyyy")) < QDate(2023, 6, 30) ? prima : dopo)
                    << anag;
            }
        }
        ASSERT_FALSE(prima.isEmpty());
        ASSERT_FALSE(dopo.isEmpty());
        // The name column is 25 wide with the four data columns: longer names are cut there.
        auto attesa = [](const char *anag) {
            const QStringList p = QString::fromUtf8(anag).split(u'|');
            return p.at(0).left(25).trimmed() + QStringLiteral("|") + p.at(1).trimmed();
        };
        EXPECT_EQ(prima.first(), attesa(c.primaDiGiugno));
        EXPECT_EQ(dopo.last(), attesa(c.dopoGiugno));
    }
}

// How a run ends: only a run that printed everything is "completed"; nothing matched is told;
// a stop, before the first row too, is a stop; a job that does not start has failed.
TEST(StGioBolla, EsitiDellaStampa)
{
    struct Caso {
        const char *nome;
        int fermaAPagina; // -1 never
        bool senzaFile;   // the job cannot start
        bool vuota;       // nothing in the range
        EsitoStampa esito;
        const char *avviso;
    };
    const Caso casi[] = {
        {"completata", -1, false, false, EsitoStampa::Completata, ""},
        {"niente da stampare", -1, false, true, EsitoStampa::NienteDaStampare,
         "Stampa Libro Giornale: Non ci sono dati nell'intervallo richiesto"},
        {"rifiutata", -1, true, false, EsitoStampa::Fallita, ") Errore durante la stampa  "},
        {"fermata prima della prima riga", 0, false, false, EsitoStampa::Interrotta,
         "La stampa è stata interrotta: il file non è stato scritto."},
        {"fermata a pagina 2", 2, false, false, EsitoStampa::Interrotta,
         "La stampa è stata interrotta: il file non è stato scritto."},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        AziendaGiornale az;
        SelGioBolla sel = az.Selezioni();
        if (c.vuota)
            sel.gtDataRegDaGio = sel.gtDataRegAGio = QDate(2023, 12, 31).addDays(-400);
        std::unique_ptr<OpzSta> opz = az.OpzioniTesto();
        if (c.senzaFile)
            opz->osFisFileName.clear();
        StGioBolla st(az.Contesto(), sel);
        st.ogOpzSta = opz.get();
        st.olNumPag = 1;
        st.oiAnno = 2023;
        if (c.fermaAPagina >= 0)
            st.UsaUscita(std::make_unique<UscitaFermata>(c.fermaAPagina));
        EXPECT_EQ(st.AvviaStampa(), c.esito);
        EXPECT_FALSE(st.obStaAtt);
        if (*c.avviso) {
            ASSERT_EQ(az.messaggi.size(), 1) << az.messaggi.join(u'\n').toStdString();
            EXPECT_TRUE(az.messaggi.first().contains(QString::fromUtf8(c.avviso)))
                << az.messaggi.first().toStdString();
        } else {
            EXPECT_EQ(az.messaggi, QStringList());
        }
    }
}

TEST(StGioBolla, UnaSecondaCorsaRifiutataFallisceSenzaRiportareLaPrima)
{
    AziendaGiornale az;
    SelGioBolla sel = az.Selezioni();
    sel.gtDataRegAGio = QDate(2023, 1, 31);
    std::unique_ptr<OpzSta> opz = az.OpzioniTesto();
    StGioBolla st(az.Contesto(), sel);
    st.ogOpzSta = opz.get();
    st.olNumPag = 1;
    st.oiAnno = 2023;
    ASSERT_EQ(st.AvviaStampa(), EsitoStampa::Completata);
    opz->osFisFileName.clear();
    EXPECT_EQ(st.AvviaStampa(), EsitoStampa::Fallita);
    EXPECT_FALSE(az.messaggi.join(u'\n').contains(QStringLiteral("Non ci sono dati")));
}

TEST(StGioBolla, SenzaIntestazioneIlNumeroDiPaginaNonAvanza)
{
    AziendaGiornale az;
    SelGioBolla sel = az.Selezioni();
    sel.giIntestGio = 1;
    const AziendaGiornale::Stampato r = az.StampaTesto(sel, 9);
    ASSERT_EQ(r.esito, EsitoStampa::Completata);
    EXPECT_FALSE(r.testo.contains(QStringLiteral("Arredi e Viaggi")));
    EXPECT_FALSE(r.testo.contains(QStringLiteral("2023/")));
    EXPECT_EQ(r.paginaSuccessiva, 9);
    EXPECT_EQ(sel.glUltPagGio, 8);
}

TEST(StGioBolla, SenzaNumerazioneSoloTitoloERagioneSociale)
{
    AziendaGiornale az;
    SelGioBolla sel = az.Selezioni();
    sel.giNumPagGio = 0;
    sel.gtDataRegAGio = QDate(2023, 1, 31);
    const AziendaGiornale::Stampato r = az.StampaTesto(sel, 4);
    ASSERT_EQ(r.esito, EsitoStampa::Completata);
    const QStringList righe = r.testo.split(u'\n');
    EXPECT_TRUE(righe.at(2).startsWith(QStringLiteral("Arredi e Viaggi Emiliani S.r.l.")));
    EXPECT_TRUE(righe.at(2).contains(QStringLiteral("LIBRO GIORNALE   - Prestampa -")));
    EXPECT_FALSE(righe.at(2).contains(QStringLiteral("2023/")));
    EXPECT_EQ(righe.at(3), QString());
    EXPECT_TRUE(righe.at(4).startsWith(QStringLiteral("Nr.Riga")));
    EXPECT_FALSE(r.testo.contains(QStringLiteral("P.IVA")));
    // The pages are still counted.
    EXPECT_EQ(sel.glUltPagGio, 4);
}

TEST(StGioBolla, TitoloPersonaleSenzaPrestampaInDefinitiva)
{
    AziendaGiornale az;
    az.Esegui(QStringLiteral("UPDATE MovPnTes SET StatoGio = 'E' WHERE DataReg <= '2023-01-31'"));
    az.ImpostaParPers(QStringLiteral("Giornale"), QStringLiteral("Intest"),
                      QStringLiteral("Libro giornale 2023"));
    SelGioBolla sel = az.Selezioni(1);
    sel.gtDataRegAGio = QDate(2023, 1, 31);
    const AziendaGiornale::Stampato r = az.StampaTesto(sel);
    ASSERT_EQ(r.esito, EsitoStampa::Completata);
    EXPECT_TRUE(r.testo.contains(QStringLiteral("Libro giornale 2023")));
    EXPECT_FALSE(r.testo.contains(QStringLiteral("Prestampa")));
}

TEST(StGioBolla, DareInMinuscoloEAnnoDelDocumento)
{
    AziendaGiornale az;
    az.Esegui(QStringLiteral("UPDATE MovPnDett SET DareAvere = 'd' WHERE DareAvere = 'D'"));
    az.ImpostaParPers(QStringLiteral("Fiscali"), QStringLiteral("StaAnnoDoc"), QStringLiteral("/yy"));
    SelGioBolla sel = az.Selezioni();
    sel.gtDataRegAGio = QDate(2023, 1, 31);
    const AziendaGiornale::Stampato r = az.StampaTesto(sel);
    ASSERT_EQ(r.esito, EsitoStampa::Completata);
    EXPECT_EQ(sel.gdProgrDareGio, sel.gdProgrAvereGio);
    EXPECT_FALSE(sel.gdProgrDareGio.eZero());
    // A customer's document (account kind "3") carries its year on every line of its
    // registration; a supplier's does not.
    EXPECT_TRUE(r.testo.contains(QStringLiteral("         1/23/V "))) << r.testo.toStdString();
    EXPECT_TRUE(r.testo.contains(QStringLiteral("         6595/E ")));
}

// A line's side and the kinds of its accounts read by the flag rule: with a blank before or after the
// value, or in lower case, January prints as on the undamaged company (the document's year after a
// customer's document number, an address only under an account that is not an ordinary one, the
// account's name found in the chart); a side that is neither fails the print, naming the line, and no
// file is left. Read raw, " 3" lost the year and the customer's name, "1 " printed an address, " d"
// was Avere and "x" was printed as Avere too.
TEST(StGioBolla, SegnoETipiDelContoLettiComeLaRegola)
{
    const auto stampa = [](AziendaGiornale &az) {
        az.ImpostaParPers(QStringLiteral("Fiscali"), QStringLiteral("StaAnnoDoc"), QStringLiteral("/yy"));
        az.ImpostaParPers(QStringLiteral("Giornale"), QStringLiteral("StaIndir"), QStringLiteral("S"));
        SelGioBolla sel = az.Selezioni();
        sel.gtDataRegAGio = QDate(2023, 1, 31);
        return az.StampaTesto(sel);
    };
    AziendaGiornale intatta;
    const AziendaGiornale::Stampato atteso = stampa(intatta);
    ASSERT_EQ(atteso.esito, EsitoStampa::Completata);
    ASSERT_TRUE(atteso.testo.contains(QStringLiteral("         1/23/V "))) << atteso.testo.toStdString();
    const struct {
        const char *colonna, *valore;
        int riga;
        bool letto;
    } casi[] = {
        {"TipoPartita", " 3", 1, true}, {"TipoPartita", "1 ", 2, true}, {"TipoCPartita", "3 ", 2, true},
        {"DareAvere", " d", 1, true},   {"DareAvere", "x", 1, false},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(std::string(c.colonna) + " '" + c.valore + "'");
        AziendaGiornale az;
        az.Esegui(
            QStringLiteral("UPDATE MovPnDett SET %1 = ? WHERE Anno = 2023 AND NumReg = 1 AND RigReg = ?")
                .arg(QLatin1String(c.colonna)),
            {Variant(QString::fromLatin1(c.valore)), Variant(c.riga)});
        const AziendaGiornale::Stampato r = stampa(az);
        if (c.letto) {
            EXPECT_EQ(r.esito, EsitoStampa::Completata);
            EXPECT_EQ(r.testo, atteso.testo);
            EXPECT_EQ(az.messaggi, QStringList());
        } else {
            EXPECT_EQ(r.esito, EsitoStampa::Fallita);
            EXPECT_TRUE(r.testo.isEmpty());
            ASSERT_EQ(az.messaggi.size(), 1);
            EXPECT_TRUE(az.messaggi.first().endsWith(
                QStringLiteral(") Errore durante la stampa  Reg.Nr. 1 Anno 2023 riga 1: il segno 'x' non è né"
                               " 'D' né 'A'")))
                << az.messaggi.first().toStdString();
        }
    }
}

// Fixed-length lines never run past the columns set: with fewer columns than the journal's line
// needs the print is refused, naming the width, and writes no file; at that width every line fits.
// The widths, a blank before each column of a row but the first: with the four data columns the
// detail line 7 + 9 + 26 + 9 + 15 + 9 + 9 + 16 + 16 = 116; with none the registration heading
// 36 + 11 + 21 + 31 = 99, or the account's address 7 + 9 + 95 = 111 when addresses are printed.
// The free description of the portrait page is a text of its own and does not count.
TEST(StGioBolla, TestoFissoPiuStrettoDellaRigaRifiutatoConLaLarghezzaNecessaria)
{
    static const QRegularExpression richiesta(
        QStringLiteral("richiedono (\\d+) colonne, ne sono impostate 80"));
    const struct {
        bool datiInStampa;
        const char *indirizzi;
        int larghezza;
    } casi[] = {{true, "N", 116}, {false, "N", 99}, {false, "S", 111}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.larghezza);
        AziendaGiornale az;
        az.ImpostaParPers(QStringLiteral("Giornale"), QStringLiteral("StaIndir"),
                          QString::fromLatin1(c.indirizzi));
        auto stampa = [&](int colonne) {
            SelGioBolla sel = az.Selezioni();
            const int dato = c.datiInStampa ? 1 : 0;
            sel.giDatiInStampaGio1 = sel.giDatiInStampaGio2 = sel.giDatiInStampaGio3 =
                sel.giDatiInStampaGio4 = dato;
            std::unique_ptr<OpzSta> opz = az.OpzioniTesto(colonne);
            QFile::remove(opz->osFisFileName);
            StGioBolla st(az.Contesto(), sel);
            st.ogOpzSta = opz.get();
            st.olNumPag = 1;
            st.oiAnno = sel.giAnnoEseGio;
            const EsitoStampa esito = st.AvviaStampa();
            QFile f(opz->osFisFileName);
            return std::pair{esito,
                             f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString()};
        };
        const auto [esito, testo] = stampa(80);
        EXPECT_EQ(esito, EsitoStampa::Rifiutata);
        EXPECT_TRUE(testo.isEmpty());
        ASSERT_EQ(az.messaggi.size(), 1);
        const auto m = richiesta.match(az.messaggi.first());
        ASSERT_TRUE(m.hasMatch()) << az.messaggi.first().toStdString();
        EXPECT_EQ(m.captured(1).toInt(), c.larghezza);
        az.messaggi.clear();
        const auto [esitoGiusta, testoGiusta] = stampa(c.larghezza);
        ASSERT_EQ(esitoGiusta, EsitoStampa::Completata) << az.messaggi.join(u'\n').toStdString();
        for (const QString &r : testoGiusta.split(QStringLiteral("\r\n")))
            EXPECT_LE(r.size(), c.larghezza) << r.toStdString();
        EXPECT_EQ(stampa(c.larghezza - 1).first, EsitoStampa::Rifiutata);
    }
}
