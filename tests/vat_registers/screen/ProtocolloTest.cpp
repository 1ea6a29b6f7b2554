#include "AziendaRegIva.h"
#include "BloccoLibro.h"
#include "PaginaGiaStampata.h"
#include "RecuperoRegIva.h"
#include "RegIva.h"
#include "StampaQt.h"
#include "SuDueMotori.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace
{

const QString T1 = QStringLiteral("T1");
const QString T2 = QStringLiteral("T2");

// An uninterrupted final print of the sales book "V": the books it leaves.
QString LibriDopoStampaCompleta()
{
    static const QString libri = [] {
        AziendaRegIva az;
        SelRegIva sel = az.Selezioni(T1, QStringLiteral("V"), QStringLiteral("V"));
        EXPECT_EQ(RegIva::StampaLibro(az.Contesto(), sel, az.Lancio(sel), QStringLiteral("V")), 0);
        return az.Libri();
    }();
    return libri;
}

} // namespace

TEST(ProtocolloRegIva, StampaDefinitivaMarcaAvanzaContatoriETornaAFaseZero)
{
    AziendaRegIva az;
    const QString contatoriPrima = az.Contatori();
    const qint64 daStampare = az.Conta(QStringLiteral(
        "SELECT COUNT(*) AS v FROM MovPnTes JOIN Causali ON MovPnTes.Causale = Causali.Causale"
        " WHERE Causali.TipoReg = 'V' AND MovPnTes.PreProt = 'V' AND StatoIva = 'A'"
        " AND COALESCE(Causali.TipoCausale,'') <> 'IS' AND COALESCE(Causali.FattDett,'') <> 'S'"));
    ASSERT_GT(daStampare, 0);
    const QString ultimo = az.Valore(QStringLiteral(
        "SELECT NumProt || ' ' || DataProt AS v FROM MovPnTes JOIN Causali ON MovPnTes.Causale = Causali.Causale"
        " WHERE Causali.TipoReg = 'V' AND MovPnTes.PreProt = 'V' ORDER BY NumProt DESC LIMIT 1"));

    SelRegIva sel = az.Selezioni(T1, QStringLiteral("V"), QStringLiteral("V"));
    ASSERT_EQ(RegIva::StampaLibro(az.Contesto(), sel, az.Lancio(sel), QStringLiteral("V")), 0) << az.errori.join(
        u'\n').toStdString();

    EXPECT_TRUE(az.errori.isEmpty());
    EXPECT_EQ(az.Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE PreProt = 'V' AND StatoIva = 'S'")),
              daStampare);
    EXPECT_EQ(az.Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE StatoIva = 'E'")), 0);
    // Other books untouched.
    EXPECT_EQ(az.Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE PreProt <> 'V' AND StatoIva = 'S'")),
              0);
    EXPECT_EQ(az.Valore(QStringLiteral("SELECT UltDocStam || ' ' || DataUltDocStam AS v FROM LibriIva"
                                       " WHERE Anno = 2024 AND TipoReg = 'V' AND Pref = 'V'")),
              ultimo);
    EXPECT_EQ(az.Valore(QStringLiteral("SELECT UltPagRegistro AS v FROM LibriIva"
                                       " WHERE Anno = 2024 AND TipoReg = 'V' AND Pref = 'V'")),
              QString::number(sel.glPaginaReg - 1));
    EXPECT_GT(sel.glPaginaReg, 1);
    EXPECT_EQ(az.Fasi(), QStringLiteral("T1 0"));
    EXPECT_NE(az.Contatori(), contatoriPrima);
}

TEST(ProtocolloRegIva, PrestampaERistampaNonToccanoStatiNeContatori)
{
    for (int tipo : {0, 2}) {
        AziendaRegIva az;
        SelRegIva sel = az.Selezioni(T1, QStringLiteral("V"), QStringLiteral("V"), tipo);
        const QString prima = az.Libri();
        ASSERT_EQ(RegIva::StampaLibro(az.Contesto(), sel, az.Lancio(sel), QStringLiteral("V")), 0);
        EXPECT_EQ(az.Libri(), prima) << tipo;
    }
}

TEST(ProtocolloRegIva, ContatoriNonTornanoIndietroEPagineSulLibroDellaProposta)
{
    AziendaRegIva az;
    // A later protocol already recorded: it stays; the page counter goes to the book the
    // first page was proposed from ("numpagdareg"), the printed book's own stays as it was (no page
    // of it numbered on its own counter: those would stop the print).
    az.Esegui(QStringLiteral("UPDATE LibriIva SET UltDocStam = 9999, DataUltDocStam = '2023-12-31',"
                             " UltPagRegistro = NULL WHERE Anno = 2024 AND TipoReg = 'V' AND Pref = 'V'"));
    az.Esegui(QStringLiteral("INSERT INTO LibriIva (Anno, TipoReg, Pref, Intestazione, UltPagRegistro)"
                             " VALUES (2024, 'V', 'VX', 'Pagine comuni', 40)"));
    az.ImpostaParPers(QStringLiteral("fiscali"), QStringLiteral("numpagdareg") + QStringLiteral("V"),
                      QStringLiteral("VX"));
    SelRegIva sel = az.Selezioni(T1, QStringLiteral("V"), QStringLiteral("V"));
    const QString prefPagine = RegIva::PrefissoPagine(az.Contesto().libro, sel);
    EXPECT_EQ(prefPagine, QStringLiteral("VX"));
    sel.glPaginaReg = 41;
    ASSERT_EQ(RegIva::StampaLibro(az.Contesto(), sel, az.Lancio(sel), prefPagine), 0);
    EXPECT_EQ(az.Valore(QStringLiteral("SELECT UltDocStam || ' ' || DataUltDocStam || ' ' ||"
                                       " COALESCE(CAST(UltPagRegistro AS TEXT), '-') AS v"
                                       " FROM LibriIva WHERE Anno = 2024 AND TipoReg = 'V' AND Pref = 'V'")),
              QStringLiteral("9999 2023-12-31 -"));
    EXPECT_EQ(az.Valore(QStringLiteral("SELECT UltPagRegistro AS v FROM LibriIva WHERE Pref = 'VX'")),
              QString::number(sel.glPaginaReg - 1));
    EXPECT_GT(sel.glPaginaReg, 41);
}

TEST(ProtocolloRegIva, ProtocolloPiuAltoMaDatatoDopoNonAvanza)
{
    AziendaRegIva az;
    az.Esegui(QStringLiteral("UPDATE LibriIva SET UltDocStam = 1, DataUltDocStam = '2025-01-31'"
                             " WHERE Anno = 2024 AND TipoReg = 'V' AND Pref = 'V'"));
    SelRegIva sel = az.Selezioni(T1, QStringLiteral("V"), QStringLiteral("V"));
    ASSERT_EQ(RegIva::StampaLibro(az.Contesto(), sel, az.Lancio(sel), QStringLiteral("V")), 0);
    EXPECT_EQ(az.Valore(QStringLiteral("SELECT UltDocStam || ' ' || DataUltDocStam AS v FROM LibriIva"
                                       " WHERE Anno = 2024 AND TipoReg = 'V' AND Pref = 'V'")),
              QStringLiteral("1 2025-01-31"));
}

TEST(ProtocolloRegIva, RegistroSenzaDatiRestituisceLaMarcaturaENonMuoveContatori)
{
    // The print finds nothing in the range (a real run), and a print that answers "nothing to
    // print" after entries were marked: the marking is given back either way.
    for (bool veraStampa : {true, false}) {
        AziendaRegIva az;
        SelRegIva sel = az.Selezioni(T1, QStringLiteral("V"), QStringLiteral("V"));
        if (veraStampa) {
            sel.gtDataRegDa = QDate(2023, 1, 1);
            sel.gtDataRegA = QDate(2023, 12, 31);
        }
        const QString prima = az.Libri();
        RegIva::LancioStampa lancio = az.Lancio(sel);
        if (!veraStampa) {
            lancio = [&] {
                EXPECT_GT(az.Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE StatoIva = 'E'")), 0);
                return EsitoStampa(3);
            };
        }
        ASSERT_EQ(RegIva::StampaLibro(az.Contesto(), sel, lancio, QStringLiteral("V")), 0);
        EXPECT_EQ(az.Libri(), prima) << veraStampa;
    }
}

TEST(ProtocolloRegIva, LaDichiarazioneNonPrendeIMovimentiMarcatiDaAltri)
{
    AziendaRegIva az;
    // Another terminal's interrupted print of the purchases book "A" left its entries "E".
    az.Esegui(QStringLiteral("UPDATE MovPnTes SET StatoIva = 'E' WHERE PreProt = 'A'"));
    const qint64 marcatiA = az.Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE StatoIva = 'E'"));
    ASSERT_GT(marcatiA, 0);
    SelRegIva sel = az.Selezioni(T1, QStringLiteral("V"), QStringLiteral("V"));
    ASSERT_EQ(RegIva::StampaLibro(az.Contesto(), sel, az.Lancio(sel), QStringLiteral("V")), 0);
    EXPECT_EQ(az.Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE PreProt = 'A' AND StatoIva = 'E'")),
              marcatiA);
    EXPECT_EQ(az.Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE PreProt = 'A' AND StatoIva = 'S'")),
              0);
}

TEST(ProtocolloRegIva, LaMarcaturaSegueLaSelezioneDellaStampa)
{
    AziendaRegIva az;
    // A collection of deferred VAT in the range: the sales register leaves it out of the print.
    az.Esegui(QStringLiteral("INSERT INTO Causali (Causale, Descrizione, TipoReg, TipoCausale)"
                             " VALUES ('ZIS', 'Incasso IVA differita', 'V', 'IS')"));
    az.Esegui(
        QStringLiteral("UPDATE MovPnTes SET Causale = 'ZIS' WHERE NumReg = (SELECT MIN(NumReg) FROM MovPnTes"
                       " WHERE PreProt = 'V' AND StatoIva = 'A' AND DataReg <= '2024-06-30')"));
    // Half the year: only the entries of the range are printed, so only those are marked.
    SelRegIva sel = az.Selezioni(T1, QStringLiteral("V"), QStringLiteral("v"));
    sel.gtDataRegA = QDate(2024, 6, 30);
    ASSERT_EQ(RegIva::StampaLibro(az.Contesto(), sel, az.Lancio(sel), QStringLiteral("V")), 0);
    EXPECT_EQ(az.Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE StatoIva = 'S'"
                                      " AND DataReg > '2024-06-30'")),
              0);
    EXPECT_GT(az.Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE StatoIva = 'S'")), 0);
    // Every entry of the book in the range is closed, those the register leaves out included.
    EXPECT_EQ(
        az.Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes JOIN Causali"
                                " ON MovPnTes.Causale = Causali.Causale WHERE StatoIva = 'A'"
                                " AND PreProt = 'V' AND Causali.TipoReg = 'V' AND DataReg <= '2024-06-30'")),
        0);
    EXPECT_GT(az.Conta(QStringLiteral(
                  "SELECT COUNT(*) AS v FROM MovPnTes JOIN Causali"
                  " ON MovPnTes.Causale = Causali.Causale WHERE StatoIva = 'S'"
                  " AND PreProt = 'V' AND (Causali.TipoCausale = 'IS' OR Causali.FattDett = 'S')")),
              0);
}

// ---- faults at each step: what they leave, and the recovery from there ---------------------

namespace
{

struct Guasto {
    const char *nome;
    const char *tabella; // empty: the print itself ends badly
    const char *quando;
    EsitoStampa esitoStampa; // how the print ends
    int faseAttesa;
    const char *statoAtteso; // state of the book's entries left behind
    bool contatoriNuovi;
};

const Guasto Guasti[] = {
    {"fase1", "AppoggioTemp", "NEW.IdCampo = 'Fase' AND NEW.ValoreNumero = 1", EsitoStampa::Completata, 0, "A", false},
    {"marcatura", "MovPnTes", "NEW.StatoIva = 'E'", EsitoStampa::Completata, 1, "A", false},
    {"fase2", "AppoggioTemp", "NEW.IdCampo = 'Fase' AND NEW.ValoreNumero = 2", EsitoStampa::Completata, 1, "E", false},
    {"interrotta", "", "", EsitoStampa::Interrotta, 2, "E", false},
    {"fallita", "", "", EsitoStampa::Fallita, 2, "E", false},
    {"contatori", "LibriIva", "1 = 1", EsitoStampa::Completata, 2, "E", false},
    {"fase3", "AppoggioTemp", "NEW.IdCampo = 'Fase' AND NEW.ValoreNumero = 3", EsitoStampa::Completata, 2, "E", false},
    {"dichiarazione", "MovPnTes", "NEW.StatoIva = 'S'", EsitoStampa::Completata, 3, "E", true},
    {"fase0", "AppoggioTemp", "NEW.IdCampo = 'Fase' AND NEW.ValoreNumero = 0 AND OLD.ValoreNumero = 3",
     EsitoStampa::Completata, 3, "S", true},
};

} // namespace

TEST(ProtocolloRegIva, GuastoAOgniPassoLasciaUnoStatoDaCuiIlRecuperoCompleta)
{
    const QString atteso = LibriDopoStampaCompleta();
    for (const Guasto &g : Guasti) {
        for (const QString &recuperaDa : {T1, T2}) {
            SCOPED_TRACE(std::string(g.nome) + " recuperato da " + recuperaDa.toStdString());
            AziendaRegIva az;
            const QString contatoriPrima = az.Contatori();
            const QString nomeGuasto = QStringLiteral("guasto_") + QLatin1String(g.nome);
            if (*g.tabella)
                az.Guasto(nomeGuasto, QLatin1String(g.tabella), QLatin1String(g.quando));
            SelRegIva sel = az.Selezioni(T1, QStringLiteral("V"), QStringLiteral("V"));
            RegIva::LancioStampa lancio = az.Lancio(sel);
            if (g.esitoStampa != EsitoStampa::Completata)
                lancio = [&] { return g.esitoStampa; };

            EXPECT_EQ(RegIva::StampaLibro(az.Contesto(), sel, lancio, QStringLiteral("V")), 1);
            EXPECT_EQ(az.Fasi(), QStringLiteral("T1 %1").arg(g.faseAttesa));
            EXPECT_EQ(az.Valore(QStringLiteral("SELECT DISTINCT StatoIva AS v FROM MovPnTes"
                                               " JOIN Causali ON MovPnTes.Causale = Causali.Causale"
                                               " WHERE PreProt = 'V' AND COALESCE(Causali.TipoCausale,'') <> 'IS'"
                                               " AND COALESCE(Causali.FattDett,'') <> 'S'")),
                      QLatin1String(g.statoAtteso));
            EXPECT_EQ(az.Contatori() != contatoriPrima, g.contatoriNuovi);
            if (*g.tabella)
                EXPECT_EQ(az.errori.size(), 1);
            else {
                EXPECT_TRUE(az.messaggi.join(u'\n').contains(QStringLiteral("potrà essere ripresa con il recupero")));
                // The book by its prefix, in quotes.
                EXPECT_TRUE(az.messaggi.join(u'\n').contains(
                    QStringLiteral("La stampa definitiva del registro \"V\" %1: nessun movimento è stato"
                                   " dichiarato stampato")
                        .arg(g.esitoStampa == EsitoStampa::Interrotta
                                 ? QStringLiteral("è stata interrotta")
                                 : QStringLiteral("non è stata completata"))))
                    << az.messaggi.join(u'\n').toStdString();
            }
            az.Ripara(nomeGuasto);

            // The next opening, on this terminal or another.
            QList<RecuperoRegIva::StampaInterrotta> trovate;
            ASSERT_TRUE(RecuperoRegIva::CercaFase(az.Contesto(), sel.gsIdPrgReg, trovate, nullptr));
            SelRegIva rec;
            rec.gsTerminaleReg = recuperaDa;
            rec.gsTermAppReg = recuperaDa;
            rec.gsIdPrgReg = sel.gsIdPrgReg;
            if (trovate.isEmpty()) {
                // Nothing was marked: the print is simply made again.
                ASSERT_EQ(g.faseAttesa, 0);
                rec = az.Selezioni(T1, QStringLiteral("V"), QStringLiteral("V"));
                ASSERT_EQ(RegIva::StampaLibro(az.Contesto(), rec, az.Lancio(rec), QStringLiteral("V")), 0);
            } else {
                ASSERT_EQ(trovate.size(), 1);
                const RecuperoRegIva::StampaInterrotta &trovata = trovate.first();
                EXPECT_EQ(trovata.utente, T1);
                EXPECT_EQ(trovata.fase, g.faseAttesa);
                EXPECT_TRUE(trovata.StessoLibro(2024, QStringLiteral("v"), QStringLiteral("v")));
                // Nobody holds the book: the print is interrupted, not running.
                EXPECT_FALSE(trovata.inCorso);
                ASSERT_EQ(RecuperoRegIva::Prepara(az.Contesto(), rec, trovata.utente, nullptr), 0);
                EXPECT_EQ(rec.gsPrefCorr, QStringLiteral("V"));
                EXPECT_EQ(rec.gtDataRegA, QDate(2024, 12, 31));
                rec.glNumRistampa = 0;
                rec.glPaginaReg = 1;
                rec.giNumPagReg = -1;
                ASSERT_EQ(RecuperoRegIva::Recupera(az.Contesto(), rec, az.Lancio(rec), QStringLiteral("V")),
                          0);
            }
            EXPECT_EQ(az.Libri(), atteso);
        }
    }
}

// A final print holds the book whose page counter it continues as well as its own: with that book
// held by another print nothing is written.
TEST(ProtocolloRegIva, StampaFermaSeIlLibroDellePagineEInUso)
{
    AziendaRegIva az;
    const QString prima = az.Libri();
    BloccoLibro altro(az.db, az.conn, BloccoLibro::ChiaveLibroIva(2024, QStringLiteral("V"), QStringLiteral("V2")),
                      T2);
    ASSERT_TRUE(altro.Preso());
    SelRegIva sel = az.Selezioni(T1, QStringLiteral("V"), QStringLiteral("V"));
    const QString selezioni = az.Libri();
    EXPECT_EQ(RegIva::StampaLibro(az.Contesto(), sel, az.Lancio(sel), QStringLiteral("v2")), 1);
    EXPECT_TRUE(az.messaggi.join(u'\n').contains(
        QStringLiteral("La stampa definitiva del registro \"v2\" è in corso sul terminale \"T2\".")));
    EXPECT_TRUE(az.stampati.isEmpty());
    EXPECT_EQ(az.Libri(), selezioni);
    altro.Rilascia();
    EXPECT_EQ(RegIva::StampaLibro(az.Contesto(), sel, az.Lancio(sel), QStringLiteral("v2")), 0);
    EXPECT_NE(az.Libri(), prima);
}

// The window unloaded while its print waited on the preview (the program's end, its own close): the
// book's road ends where the print returned, for a preliminary and a final print alike. No step
// after the print, no message, no counter moved; a final print keeps its phase for the recovery.
TEST(ProtocolloRegIva, FinestraScaricataDuranteLAnteprimaFermaIlLibro)
{
    const struct {
        qint16 tipo;
        QString fasi;
    } casi[] = {{0, QStringLiteral("T1 0")}, {1, QStringLiteral("T1 2")}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.tipo);
        AziendaRegIva az;
        ContestoLibro contesto = az.Contesto();
        QStringList passi;
        contesto.passo = [&passi](const char *passo) { passi << QString::fromLatin1(passo); };
        SelRegIva sel = az.Selezioni(T1, QStringLiteral("V"), QStringLiteral("V"));
        sel.giTipoStaReg = c.tipo;
        const QString contatori = az.Contatori();
        const std::function<EsitoStampa()> stampa = az.Lancio(sel);
        const auto scaricata = [&] {
            stampa();
            passi << QStringLiteral("finestra scaricata");
            return EsitoStampa::FinestraScaricata;
        };
        EXPECT_EQ(RegIva::StampaLibro(contesto, sel, scaricata, QStringLiteral("V")), 1);
        EXPECT_EQ(passi.value(passi.size() - 1), QStringLiteral("finestra scaricata"))
            << passi.join(u' ').toStdString();
        EXPECT_EQ(az.stampati.size(), 1);
        EXPECT_EQ(az.messaggi, QStringList());
        EXPECT_EQ(az.errori, QStringList());
        EXPECT_EQ(az.Contatori(), contatori);
        EXPECT_EQ(az.Fasi(), c.fasi);
    }
}

// The recovery reads the phase again once it holds the book: a print completed meanwhile on
// another terminal is left as it is.
TEST(ProtocolloRegIva, RecuperoDiUnaStampaGiaCompletataNonScriveNulla)
{
    AziendaRegIva az;
    SelRegIva sel = az.Selezioni(T2, QStringLiteral("V"), QStringLiteral("V"));
    EXPECT_EQ(RegIva::StampaLibro(az.Contesto(), sel, [] { return EsitoStampa::Interrotta; }, QStringLiteral("V")), 1);
    SelRegIva rec;
    rec.gsTerminaleReg = T1;
    rec.gsIdPrgReg = sel.gsIdPrgReg;
    ASSERT_EQ(RecuperoRegIva::Prepara(az.Contesto(), rec, T2, nullptr), 0);
    // Meanwhile a third terminal completes it.
    SelRegIva terzo;
    terzo.gsTerminaleReg = QStringLiteral("T3");
    terzo.gsIdPrgReg = sel.gsIdPrgReg;
    ASSERT_EQ(RecuperoRegIva::Prepara(az.Contesto(), terzo, T2, nullptr), 0);
    terzo.glPaginaReg = 1;
    terzo.giNumPagReg = -1;
    ASSERT_EQ(RecuperoRegIva::Recupera(az.Contesto(), terzo, az.Lancio(terzo), QStringLiteral("V")), 0);
    const QString completata = az.Libri();
    const qsizetype stampe = az.stampati.size();

    rec.glPaginaReg = 1;
    rec.giNumPagReg = -1;
    EXPECT_EQ(RecuperoRegIva::Recupera(az.Contesto(), rec, az.Lancio(rec), QStringLiteral("V")), 0);
    EXPECT_TRUE(az.messaggi.last().contains(QStringLiteral("risulta già completata")));
    EXPECT_TRUE(az.messaggi.last().contains(
        QStringLiteral("La stampa interrotta del registro \"V\" risulta già completata.")))
        << az.messaggi.last().toStdString();
    EXPECT_EQ(az.stampati.size(), stampe);
    EXPECT_EQ(az.Libri(), completata);
}

TEST(ProtocolloRegIva, RecuperoInFaseDueDopoUltimoProtocolloStampato)
{
    // The first documents came out before the interruption: the recovery prints the rest and
    // leaves the same books.
    AziendaRegIva az;
    SelRegIva sel = az.Selezioni(T2, QStringLiteral("V"), QStringLiteral("V"));
    EXPECT_EQ(RegIva::StampaLibro(az.Contesto(), sel, [] { return EsitoStampa::Interrotta; }, QStringLiteral("V")), 1);
    SelRegIva rec;
    rec.gsTerminaleReg = T1;
    rec.gsIdPrgReg = sel.gsIdPrgReg;
    ASSERT_EQ(RecuperoRegIva::Prepara(az.Contesto(), rec, T2, nullptr), 0);
    rec.glNumRistampa = 5;
    rec.giNumPagReg = -1;
    // The firm keeps the dead print's first sheet, page 1, with protocols 1 to 5: the recovery is refused
    // that page and starts on the next.
    rec.glPaginaReg = 1;
    ASSERT_EQ(RecuperoRegIva::Recupera(az.Contesto(), rec, az.Lancio(rec), QStringLiteral("V")),
              RegIva::PaginaRifiutata);
    EXPECT_EQ(az.Fasi(), QStringLiteral("T2 2"));
    rec.glPaginaReg = 2;
    ASSERT_EQ(RecuperoRegIva::Recupera(az.Contesto(), rec, az.Lancio(rec), QStringLiteral("V")), 0);
    EXPECT_FALSE(az.stampati.last().contains(QStringLiteral("V/5 ")));
    QString atteso = LibriDopoStampaCompleta();
    atteso.replace(QStringLiteral("T1 0"), QStringLiteral("T2 0"));
    QString libri = az.Libri();
    // Fewer pages came out, so only the page counter differs.
    const QRegularExpression pagV(QStringLiteral("(V V \\S+ \\S+) \\d+"));
    EXPECT_EQ(libri.replace(pagV, QStringLiteral("\\1")), atteso.replace(pagV, QStringLiteral("\\1")));
}

// Codes stored in lower case select the same entries in the marking and in the print: the
// book comes out as with the same codes in upper case, and no entry is marked printed without
// being printed.
TEST(ProtocolloRegIva, CodiciInMinuscoloStampanoComeInMaiuscolo)
{
    const QString stati = QStringLiteral(
        "SELECT UPPER(COALESCE(PreProt,'')) || ' ' || COALESCE(StatoIva,'-') || ' ' || COUNT(*) AS v"
        " FROM MovPnTes WHERE NumProt IS NOT NULL"
        " GROUP BY UPPER(COALESCE(PreProt,'')), COALESCE(StatoIva,'-') ORDER BY 1");
    auto stampa = [](AziendaRegIva &az) {
        SelRegIva sel = az.Selezioni(T1, QStringLiteral("V"), QStringLiteral("V"));
        EXPECT_EQ(RegIva::StampaLibro(az.Contesto(), sel, az.Lancio(sel), QStringLiteral("V")), 0)
            << az.errori.join(u'\n').toStdString();
        return az.stampati.value(az.stampati.size() - 1);
    };
    // The causal of the first sales entry made a collection of deferred VAT ("IS"), which the
    // sales register leaves out.
    const QString causale = QStringLiteral(
        "(SELECT Causale FROM MovPnTes WHERE PreProt = 'V' AND NumProt IS NOT NULL ORDER BY NumProt LIMIT 1)");
    struct Caso {
        const char *nome;
        QString sql; // %1 is the code as written: upper or lower case
        QString maiuscolo, minuscolo;
        QString quanti; // the entries the code touches, for the case to mean something
    };
    const Caso casi[] = {
        {"prefisso", QStringLiteral("UPDATE MovPnTes SET PreProt = '%1' WHERE PreProt = 'V' AND NumReg % 2 = 0"),
         QStringLiteral("V"), QStringLiteral("v"),
         QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE PreProt = 'v' COLLATE BINARY")},
        {"causale esclusa", QStringLiteral("UPDATE Causali SET TipoCausale = '%1' WHERE Causale = ") + causale,
         QStringLiteral("IS"), QStringLiteral("is"),
         QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE PreProt = 'V' AND Causale = ") + causale},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        AziendaRegIva rif;
        rif.Esegui(c.sql.arg(c.maiuscolo));
        const QString testoRif = stampa(rif);
        ASSERT_FALSE(testoRif.isEmpty());
        AziendaRegIva az;
        az.Esegui(c.sql.arg(c.minuscolo));
        ASSERT_GT(az.Conta(c.quanti), 0);
        EXPECT_EQ(stampa(az), testoRif);
        EXPECT_EQ(az.Valore(stati), rif.Valore(stati));
        EXPECT_EQ(az.Contatori(), rif.Contatori());
    }
}

namespace
{

class PagineRegIva : public SuMotore<MotoreAzienda>
{
};

} // namespace

// January's final print of the sales book on pages from 100; then the rest of the year numbered from
// page 1: typed so, the final print, and the recovery of the rest's final print interrupted after its
// first page came out, stop before they write anything, naming the last page printed (the recovery the
// dead print's first page, for another page to be given), and the book's page counter stays on January's
// last page. The recovery from the page it proposes, the dead print's first, prints the rest after
// January's pages and moves the counter past them.
TEST_P(PagineRegIva, IlContatoreDellePagineNonTornaIndietro)
{
    for (const bool recupero : {false, true}) {
        SCOPED_TRACE(recupero ? "recupero" : "stampa definitiva");
        AziendaRegIva az(GetParam());
        const ContestoLibro ctx = az.Contesto();
        SelRegIva gennaio = az.Selezioni(T1, QStringLiteral("V"), QStringLiteral("V"));
        gennaio.gtDataRegA = QDate(2024, 1, 31);
        gennaio.glPaginaReg = 100;
        ASSERT_EQ(RegIva::StampaLibro(ctx, gennaio, az.Lancio(gennaio), QStringLiteral("V")), 0)
            << az.errori.join(u'\n').toStdString();
        const qint32 ultima = gennaio.glPaginaReg - 1;
        ASSERT_GE(ultima, 100);
        const QString pagine = QStringLiteral("SELECT UltPagRegistro AS v FROM LibriIva"
                                              " WHERE Anno = 2024 AND TipoReg = 'V' AND Pref = 'V'");

        SelRegIva resto = az.Selezioni(T1, QStringLiteral("V"), QStringLiteral("V"));
        resto.gtDataRegDa = QDate(2024, 2, 1);
        ASSERT_EQ(resto.Salva(az.db, az.conn), 0);
        if (recupero) {
            // Interrupted after its first page came out, the print started where the counter stood.
            resto.glPaginaReg = ultima + 1;
            ASSERT_EQ(RegIva::StampaLibro(
                          ctx, resto, [] { return EsitoStampa::Interrotta; }, QStringLiteral("V")),
                      1);
            SelRegIva rec;
            rec.gsTerminaleReg = T1;
            rec.gsIdPrgReg = resto.gsIdPrgReg;
            ASSERT_EQ(RecuperoRegIva::Prepara(ctx, rec, T1, nullptr), 0);
            rec.glPaginaReg = 1;
            rec.giNumPagReg = -1;
            const QString prima = az.Stati();
            ASSERT_EQ(RecuperoRegIva::Recupera(ctx, rec, az.Lancio(rec), QStringLiteral("V")),
                      RegIva::PaginaRifiutata);
            EXPECT_EQ(az.messaggi.value(az.messaggi.size() - 1),
                      PrimaDellaInterrotta(QStringLiteral("V"), 1, ultima + 1));
            EXPECT_EQ(az.Stati(), prima);
            EXPECT_EQ(az.Fasi(), QStringLiteral("T1 2"));
            EXPECT_EQ(az.Valore(pagine), QString::number(ultima));

            // As its window proposes it.
            RecuperoRegIva::Proposta proposta;
            ASSERT_TRUE(
                RecuperoRegIva::PaginaProposta(ctx, rec, QStringLiteral("V"), false, proposta, nullptr));
            rec.glPaginaProposta = proposta.pagina;
            ASSERT_EQ(rec.glPaginaProposta.value_or(0), ultima + 1);
            rec.glPaginaReg = *rec.glPaginaProposta;
            ASSERT_EQ(RecuperoRegIva::Recupera(ctx, rec, az.Lancio(rec), QStringLiteral("V")), 0);
            EXPECT_TRUE(az.errori.isEmpty()) << az.errori.join(u'\n').toStdString();
            EXPECT_TRUE(az.stampati.value(az.stampati.size() - 1)
                            .contains(QStringLiteral("2024/%1").arg(ultima + 1)));
            EXPECT_EQ(az.Valore(pagine), QString::number(rec.glPaginaReg - 1));
            EXPECT_GT(rec.glPaginaReg - 1, ultima);
        } else {
            const QString prima = az.Stati();
            ASSERT_EQ(RegIva::StampaLibro(ctx, resto, az.Lancio(resto), QStringLiteral("V")), 1);
            EXPECT_EQ(az.messaggi.value(az.messaggi.size() - 1),
                      PaginaGiaStampata(QStringLiteral("V"), false, 1, ultima));
            EXPECT_EQ(az.Stati(), prima);
            EXPECT_EQ(az.Valore(pagine), QString::number(ultima));
        }
        EXPECT_EQ(az.Conta(QStringLiteral(
                      "SELECT COUNT(*) AS v FROM MovPnTes WHERE PreProt = 'V' AND StatoIva = 'E'")),
                  0);
        EXPECT_EQ(az.Fasi(), QStringLiteral("T1 0"));
    }
}

INSTANTIATE_TEST_SUITE_P(Backend, PagineRegIva,
                         ::testing::Values(MotoreAzienda::SQLite, MotoreAzienda::PostgreSQL),
                         NomeDelMotore());
