// The margin-scheme register print on real company databases: the demo company's used-goods books
// compared with files checked by hand, the sums against SQL, the margin block against the rule,
// the rows of a final print against the entries marked for it, and how a run ends.
// The register files are printed as a year an earlier version printed reprints (the files as they stood
// before documents were kept whole on one sheet) and as a year printed from its start by this version.
// Regenerate only the latter (see expected/README.md):
//   SF_RIGENERA_ATTESI=1 build/tests/margin_scheme/test_margin_scheme
//   --gtest_filter='Demo/RegistroMargineAtteso*documenti_interi'
#include "StRegIvaMargine.h"
#include "Attesa.h"
#include "AziendaMargine.h"
#include "FileAtteso.h"
#include "OpzSta.h"
#include "RegIva.h"
#include "RegistroMargine.h"
#include "StampaQt.h"
#include "SuDueMotori.h"
#include "UscitaPdf.h"
#include "UtilComuni.h"
#include "frmStampaInCorso.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace
{

Valuta E(const char *euro)
{
    return AziendaProva::E(euro);
}

// The index of the first line that the expression matches, -1 when none does.
qsizetype Riga(const QStringList &righe, const QString &espressione)
{
    const QRegularExpression re(espressione);
    for (qsizetype i = 0; i < righe.size(); ++i)
        if (re.match(righe.at(i)).hasMatch())
            return i;
    return -1;
}

// The taxable part and the VAT of a gross amount worked by hand by the scorporo of art. 27 DPR
// 633/1972: taxable = gross x 100 / (100 + rate) to the cent, half away from zero; VAT = gross -
// taxable.
QList<Valuta> Scorporo(Valuta lordo, int aliquota)
{
    const qint64 centesimi = lordo.grezzo() / 100;
    const qint64 imponibile = (centesimi * 100 * 2 + (100 + aliquota)) / (2 * (100 + aliquota));
    return {Valuta::daGrezzo(imponibile * 100), Valuta::daGrezzo((centesimi - imponibile) * 100)};
}

// The amounts of the margin block's line of a rate, as printed: sales value, margin, taxable, VAT.
QList<Valuta> RigaAliquota(const QString &testo, int aliquota)
{
    static const QRegularExpression importo(
        QStringLiteral("(?<![\\d.,])(-?\\d{1,3}(?:\\.\\d{3})*,\\d\\d)(?![\\d%])"));
    QList<Valuta> importi;
    for (const QString &riga : testo.split(u'\n')) {
        if (!riga.contains(QStringLiteral("Iva %1% (").arg(aliquota)))
            continue;
        for (auto m = importo.globalMatch(riga); m.hasNext();)
            importi << *Valuta::daTesto(m.next().captured(1).remove(u'.').replace(u',', u'.'));
        break;
    }
    return importi;
}

// The entries of the used-goods sales book.
const QString VenditeBU =
    QStringLiteral("PreProt = 'BU' AND Causale IN (SELECT Causale FROM Causali WHERE TipoReg = 'V')");

struct CasoAtteso {
    const char *file;
    const char *tipo;
    const char *prefisso;
    int righe;
    // The book marked where it starts keeping each document whole on one sheet: from its first document
    // (a company that prints the year from the start), else at the period's last document (a year an
    // earlier version printed, which reprints as it printed it).
    bool documentiInteri;
};

const CasoAtteso Casi[] = {
    {"vendite_beni_usati.txt", "V", "BU", 66, false},
    {"acquisti_beni_usati.txt", "A", "BU", 66, false},
    // Short pages: breaks in the rows and inside the margin block repeat header and headings.
    {"vendite_beni_usati_pagine_corte.txt", "V", "BU", 24, false},
    // On pages of 66 lines the rows of both books fit on the first sheet: whole documents break nothing more.
    {"vendite_beni_usati.txt", "V", "BU", 66, true},
    {"acquisti_beni_usati.txt", "A", "BU", 66, true},
    {"vendite_beni_usati_pagine_corte_documenti_interi.txt", "V", "BU", 24, true},
};

class RegistroMargineAtteso : public ::testing::TestWithParam<CasoAtteso>
{
};

TEST_P(RegistroMargineAtteso, PrestampaUgualeAlFileAtteso)
{
    const CasoAtteso &c = GetParam();
    DemoMargine az;
    const QString tipo = QString::fromLatin1(c.tipo), prefisso = QString::fromLatin1(c.prefisso);
    if (!c.documentiInteri)
        az.Esegui(FileAtteso::SegnoAllUltimoDocumento(),
                  {Variant(tipo), Variant(prefisso), Variant(prefisso)});
    SelRegIva sel = az.Libro(tipo, prefisso);
    const StampaMargineTesto r = az.Stampa(sel, c.righe);
    ASSERT_EQ(r.esito, EsitoStampa::Completata) << az.messaggi.join(u'\n').toStdString();
    EXPECT_TRUE(az.messaggi.isEmpty()) << az.messaggi.join(u'\n').toStdString();

    FileAtteso::Confronta(QStringLiteral("margin_scheme"), c.file, r.testo);
}

INSTANTIATE_TEST_SUITE_P(Demo, RegistroMargineAtteso, ::testing::ValuesIn(Casi), [](const auto &info) {
    return FileAtteso::Nome(info.param.file, info.param.documentiInteri);
});

TEST(StRegIvaMargine, SommeDelRegistroUgualiAlleSommeSql)
{
    DemoMargine az;
    SelRegIva acq = az.Libro(QStringLiteral("A"), QStringLiteral("BU"));
    const StampaMargineTesto a = az.Stampa(acq);
    ASSERT_EQ(a.esito, EsitoStampa::Completata);
    // Every purchase type occurs, so that each sum means something.
    EXPECT_GT(a.totAcquisti, Valuta());
    EXPECT_GT(a.totSpeseAcc, Valuta());
    EXPECT_GT(a.totTrasporto, Valuta());
    EXPECT_EQ(a.totAcquisti, az.Valore(QStringLiteral("A"), QStringLiteral("c.AcqMarg = 'A'")));
    EXPECT_EQ(a.totSpeseAcc, az.Valore(QStringLiteral("A"), QStringLiteral("c.AcqMarg = 'S'")));
    EXPECT_EQ(a.totTrasporto,
              az.Valore(QStringLiteral("A"), QStringLiteral("COALESCE(c.AcqMarg, '') NOT IN ('A', 'S')")));
    EXPECT_EQ(a.totDocumenti, az.Valore(QStringLiteral("A")));
    EXPECT_EQ(ImportoDellaRiga(a.testo, QStringLiteral("(A) ACQUISTI")), a.totAcquisti);
    EXPECT_EQ(ImportoDellaRiga(a.testo, QStringLiteral("(S) SPESE ACCESSORIE")), a.totSpeseAcc);
    EXPECT_EQ(ImportoDellaRiga(a.testo, QStringLiteral("(T) TRASPORTO")), a.totTrasporto);
    EXPECT_EQ(ImportoDellaRiga(a.testo, QStringLiteral("TOTALE COSTI")), a.totDocumenti);
    EXPECT_EQ(ImportoDellaRiga(a.testo, QStringLiteral("Totale Documenti:")), a.totDocumenti);

    SelRegIva ven = az.Libro(QStringLiteral("V"), QStringLiteral("BU"));
    const StampaMargineTesto v = az.Stampa(ven);
    ASSERT_EQ(v.esito, EsitoStampa::Completata);
    EXPECT_EQ(v.totDocumenti, az.Valore(QStringLiteral("V")));
    EXPECT_EQ(ImportoDellaRiga(v.testo, QStringLiteral("Totale Documenti:")), v.totDocumenti);
    // The sales of the margin block are those of the period's books, here the printed rows.
    EXPECT_EQ(v.figure.odTotValCessioni, v.totDocumenti);
    EXPECT_EQ(ImportoDellaRiga(v.testo, QStringLiteral("Valore Cessioni")), v.totDocumenti);
    // The margin of the book's prefix: its sales less the costs of its purchases book, its VAT
    // extracted by the scorporo rule.
    const Valuta margine = v.totDocumenti - a.totDocumenti;
    EXPECT_EQ(ImportoDellaRiga(v.testo, QStringLiteral("Margine Lordo")), margine);
    EXPECT_EQ(RigaAliquota(v.testo, 22), (QList<Valuta>{v.totDocumenti, margine} + Scorporo(margine, 22)));
    EXPECT_EQ(ven.glUltProtSta,
              az.Conta(QStringLiteral("SELECT MAX(NumProt) AS v FROM MovPnTes WHERE ") + VenditeBU));
}

// The margin of the rule (art. 36 D.L. 41/1995): purchases of 1.000,00 and sales of 1.250,00 leave
// a margin of 250,00, whose VAT at 22 % is extracted by scorporo: 204,92 + 45,08.
class BloccoMargine : public SuMotore<bool>
{
};

TEST_P(BloccoMargine, VenditeEAcquistiDelLibroDannoIlMargineDellaRegola)
{
    AziendaMargine az(GetParam());
    az.Acquisto(QDate(2024, 1, 5), QStringLiteral("AMN"), "1000.00");
    az.Vendita(QDate(2024, 1, 20), QStringLiteral("VMN"), QStringLiteral("M22"), "1250.00");
    // Another book's sales do not count.
    az.Vendita(QDate(2024, 1, 21), QStringLiteral("VMN"), QStringLiteral("M22"), "700.00",
               QStringLiteral("A"), QStringLiteral("M2"));
    QStringList avvisi;
    ContestoStampaLibro ctx;
    ctx.db = &az.az.dbc;
    ctx.conn = az.az.conn;
    ctx.avviso = [&](const QString &testo, const QString &titolo) {
        avvisi << titolo + QStringLiteral(": ") + testo;
    };
    SelRegIva sel;
    sel.gtDataRegDa = QDate(2024, 1, 1);
    sel.gtDataRegA = QDate(2024, 1, 31);
    sel.giAnnoReg = 2024;
    sel.gsTipoRegistro = QStringLiteral("V");
    sel.gsPrefCorr = QStringLiteral("M");
    sel.gsIntestLibro = QStringLiteral("Registro vendite beni usati");
    sel.gsAttivitaLibro = QStringLiteral("01");
    sel.giDatiInStampa1 = 1;
    sel.giOrientReg = 1;
    QTemporaryDir cartella;
    const StampaMargineTesto r = StampaRegistroMargine(ctx, sel, cartella.path());
    ASSERT_EQ(r.esito, EsitoStampa::Completata) << avvisi.join(u'\n').toStdString();
    EXPECT_TRUE(avvisi.isEmpty());
    EXPECT_EQ(ImportoDellaRiga(r.testo, QStringLiteral("Totale Documenti:")), E("1250.00"));
    EXPECT_EQ(ImportoDellaRiga(r.testo, QStringLiteral("Valore Cessioni")), E("1250.00"));
    EXPECT_EQ(ImportoDellaRiga(r.testo, QStringLiteral("Costi")), E("1000.00"));
    EXPECT_EQ(ImportoDellaRiga(r.testo, QStringLiteral("Differenza")), E("250.00"));
    EXPECT_EQ(ImportoDellaRiga(r.testo, QStringLiteral("Margine Lordo")), E("250.00"));
    EXPECT_EQ(ImportoDellaRiga(r.testo, QStringLiteral("Credito di costo")), E("0"));
    const QList<Valuta> scorporo = Scorporo(E("250.00"), 22);
    ASSERT_EQ(scorporo, (QList<Valuta>{E("204.92"), E("45.08")}));
    EXPECT_EQ(RigaAliquota(r.testo, 22), (QList<Valuta>{E("1250.00"), E("250.00")} + scorporo))
        << r.testo.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backend, BloccoMargine, testing::Values(false, true), NomeDelMotore());

// A final print prints exactly the entries the protocol marked for its book, once each, even with
// entries of other books marked "E" at the same time.
TEST(StRegIvaMargine, StampaDefinitivaStampaIMarcatiDelLibroUnaVoltaSola)
{
    DemoMargine az;
    SelRegIva sel = az.Libro(QStringLiteral("V"), QStringLiteral("BU"), 1);
    sel.gtDataRegA = QDate(2024, 6, 30);
    // Another terminal's interrupted prints: the used-goods purchases (same prefix, other register)
    // and the ordinary sales.
    az.Esegui(QStringLiteral("UPDATE MovPnTes SET StatoIva = 'E' WHERE PreProt IN ('BU', 'V') AND NOT (") +
              VenditeBU + QStringLiteral(")"));
    ASSERT_EQ(RegIva::AggiornaStatoIva(az.Contesto(), sel, QStringLiteral("E"), 0), 0);
    const QStringList marcati =
        az.AziendaRegIva::Valore(
              QStringLiteral("SELECT NumProt || '/BU' AS v FROM MovPnTes WHERE StatoIva = 'E'"
                             " AND ") +
              VenditeBU + QStringLiteral(" ORDER BY NumProt"))
            .split(u'\n');
    ASSERT_GT(marcati.size(), 2);
    EXPECT_EQ(az.Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE StatoIva = 'E'"
                                      " AND DataReg > '2024-06-30' AND ") +
                       VenditeBU),
              0);

    const StampaMargineTesto r = az.Stampa(sel);
    ASSERT_EQ(r.esito, EsitoStampa::Completata);
    EXPECT_EQ(Protocolli(r.testo, QStringLiteral("BU")), marcati);
    EXPECT_TRUE(Protocolli(r.testo, QStringLiteral("V")).isEmpty());
    EXPECT_EQ(r.totDocumenti, az.Valore(QStringLiteral("V"), QStringLiteral("t.StatoIva = 'E'")));
    EXPECT_EQ(sel.glUltProtSta, marcati.last().section(u'/', 0, 0).toInt());
    EXPECT_FALSE(r.testo.contains(QStringLiteral("Prestampa")));
}

// A reprint from a date, without a protocol, reads only the documents dated after it: its totals are
// theirs.
TEST(StRegIvaMargine, RistampaDaUnaDataLeggeSoloIDocumentiSuccessivi)
{
    DemoMargine az;
    az.Esegui(QStringLiteral("UPDATE MovPnTes SET StatoIva = 'S' WHERE PreProt = 'BU'"));
    SelRegIva sel = az.Libro(QStringLiteral("V"), QStringLiteral("BU"), 2);
    sel.gtDataRistampa = QDate(2024, 6, 30);
    const StampaMargineTesto d = az.Stampa(sel);
    ASSERT_EQ(d.esito, EsitoStampa::Completata);
    EXPECT_EQ(d.totDocumenti, az.Valore(QStringLiteral("V"), QStringLiteral("t.DataProt > '2024-06-30'")));
    EXPECT_EQ(ImportoDellaRiga(d.testo, QStringLiteral("Totale Documenti:")), d.totDocumenti);
}

// A document with three VAT lines prints one document line and three lines of goods, the VAT
// number on the first only; a VAT line without its goods detail line still prints, without goods.
TEST(StRegIvaMargine, RigheIvaDelDocumentoEBeneMancante)
{
    DemoMargine az;
    az.ImpostaParPers(QStringLiteral("Fiscali"), QStringLiteral("StaAnnoDoc"), QStringLiteral("/yyyy"));
    // The first sale to a customer with a VAT number, and the sale after it.
    const QStringList doc =
        az.AziendaRegIva::Valore(
              QStringLiteral("SELECT t.NumReg || ' ' || t.NumProt || ' ' || p.PartIva AS v"
                             " FROM MovPnTes t JOIN MovPnIva i ON i.Anno = t.Anno AND i.NumReg = t.NumReg"
                             " JOIN PianoConti p ON p.Tipo = i.TipoPartita AND p.Gruppo = i.GruppoPartita"
                             " AND p.Mastro = i.MastroPartita AND p.Conto = i.ContoPartita"
                             " JOIN Causali c ON c.Causale = t.Causale WHERE c.TipoReg = 'V'"
                             " AND t.PreProt = 'BU' AND TRIM(COALESCE(p.PartIva, '')) <> ''"
                             " ORDER BY t.NumProt LIMIT 1"))
            .split(u' ');
    ASSERT_EQ(doc.size(), 3);
    const QString numReg = doc.at(0);
    const int numProt = doc.at(1).toInt();
    for (int riga : {2, 3}) {
        az.Esegui(QStringLiteral(
                      "INSERT INTO MovPnIva (Anno, NumReg, RigaIva, Iva, Imponibile, Imposta, TipoPartita,"
                      " GruppoPartita, MastroPartita, ContoPartita)"
                      " SELECT Anno, NumReg, ?, Iva, 100 * ?, 0, TipoPartita, GruppoPartita, MastroPartita,"
                      " ContoPartita FROM MovPnIva WHERE Anno = 2024 AND NumReg = ? AND RigaIva = 1"),
                  {Variant(riga), Variant(riga), Variant(numReg)});
        az.Esegui(QStringLiteral(
                      "INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoPartita, GruppoPartita,"
                      " MastroPartita, ContoPartita, BeneUsato)"
                      " SELECT Anno, NumReg, ?, TipoPartita, GruppoPartita, MastroPartita, ContoPartita, ?"
                      " FROM MovPnDett WHERE Anno = 2024 AND NumReg = ? AND RigReg = 2"),
                  {Variant(riga + 1), Variant(QStringLiteral("BU00%1").arg(riga)), Variant(numReg)});
    }
    az.Esegui(QStringLiteral("DELETE FROM MovPnDett WHERE RigReg = 2 AND NumReg ="
                             " (SELECT NumReg FROM MovPnTes WHERE NumProt = ? AND ") +
                  VenditeBU + QStringLiteral(")"),
              {Variant(numProt + 1)});

    SelRegIva sel = az.Libro(QStringLiteral("V"), QStringLiteral("BU"));
    const StampaMargineTesto r = az.Stampa(sel);
    ASSERT_EQ(r.esito, EsitoStampa::Completata);
    EXPECT_EQ(r.totDocumenti, az.Valore(QStringLiteral("V")));
    const QStringList righe = r.testo.split(u'\n');
    const qsizetype primo = Riga(righe, QStringLiteral("^ +%1/BU ").arg(numProt));
    const qsizetype secondo = Riga(righe, QStringLiteral("^ +%1/BU ").arg(numProt + 1));
    ASSERT_GT(primo, 0);
    ASSERT_EQ(secondo, primo + 4) << r.testo.toStdString();
    EXPECT_TRUE(righe.at(primo).contains(QStringLiteral("/2024"))) << righe.at(primo).toStdString();
    // The VAT number (columns 10 to 25) stands on the first goods line only.
    EXPECT_EQ(righe.at(primo + 1).mid(9, 16).trimmed(), doc.at(2));
    for (int i : {2, 3}) {
        EXPECT_TRUE(righe.at(primo + i).mid(9, 16).trimmed().isEmpty()) << righe.at(primo + i).toStdString();
        EXPECT_TRUE(righe.at(primo + i).contains(QStringLiteral("%1,00").arg(100 * i)))
            << righe.at(primo + i).toStdString();
    }
    // The goods column (26 to 65) of the line without goods is empty; rate and value follow.
    EXPECT_TRUE(righe.at(secondo + 1).mid(26, 40).trimmed().isEmpty()) << righe.at(secondo + 1).toStdString();
    EXPECT_TRUE(righe.at(secondo + 1).contains(QStringLiteral("22%"))) << righe.at(secondo + 1).toStdString();
}

TEST(StRegIvaMargine, NumeroFuoriSequenzaSegnalatoSoloInPrestampa)
{
    DemoMargine az;
    az.Esegui(QStringLiteral("UPDATE MovPnTes SET NumProt = NumProt + 1 WHERE NumProt >= 3 AND ") +
              VenditeBU);
    SelRegIva sel = az.Libro(QStringLiteral("V"), QStringLiteral("BU"));
    EXPECT_EQ(az.Stampa(sel).testo.count(QStringLiteral("*** Nr.Docum.non in sequenza ***")), 1);
    ASSERT_EQ(RegIva::AggiornaStatoIva(az.Contesto(), sel, QStringLiteral("E"), 0), 0);
    sel.giTipoStaReg = 1;
    const StampaMargineTesto r = az.Stampa(sel);
    EXPECT_FALSE(r.testo.isEmpty());
    EXPECT_EQ(r.testo.count(QStringLiteral("non in sequenza")), 0);
}

// How a run ends: a sales book without rows still prints its page and the margin block and is
// completed; a purchases book without rows prints nothing; a stop at the block is a stop.
TEST(StRegIvaMargine, EsitoDelLibroSenzaRigheEDellaStampaFermata)
{
    DemoMargine az;
    SelRegIva ven = az.Libro(QStringLiteral("V"), QStringLiteral("BU"));
    ven.gtDataRegDa = QDate(2024, 1, 1);
    ven.gtDataRegA = QDate(2024, 1, 1);
    ASSERT_EQ(az.Conta(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE PreProt = 'BU'"
                                      " AND DataReg = '2024-01-01'")),
              0);
    const StampaMargineTesto v = az.Stampa(ven);
    EXPECT_EQ(v.esito, EsitoStampa::Completata);
    EXPECT_EQ(ImportoDellaRiga(v.testo, QStringLiteral("Totale Documenti:")), Valuta());
    EXPECT_TRUE(v.testo.contains(QStringLiteral("RIEPILOGO REGIME DEL MARGINE")));
    EXPECT_FALSE(v.testo.contains(QStringLiteral("Nr.Prot.")));
    EXPECT_TRUE(az.messaggi.isEmpty());
    EXPECT_EQ(ven.glPaginaReg, 2);

    SelRegIva acq = az.Libro(QStringLiteral("A"), QStringLiteral("BU"));
    acq.gtDataRegDa = ven.gtDataRegDa;
    acq.gtDataRegA = ven.gtDataRegA;
    const StampaMargineTesto a = az.Stampa(acq);
    EXPECT_EQ(a.esito, EsitoStampa::NienteDaStampare);
    EXPECT_TRUE(a.testo.trimmed().isEmpty());
    EXPECT_EQ(az.messaggi,
              QStringList{QStringLiteral("Stampa Registro IVA: Non ci sono dati nell'intervallo richiesto")});
    EXPECT_EQ(acq.glPaginaReg, 1);

    // Without the year's initial VAT data the figures warn just before the block; the user stops
    // the print there.
    az.messaggi.clear();
    az.Esegui(QStringLiteral("DELETE FROM IvaRiep WHERE Anno = 2024 AND DitAttivita = '01'"));
    ContestoStampaLibro ctx = az.Contesto().libro;
    ctx.avviso = [&](const QString &testo, const QString &titolo) {
        az.messaggi << titolo + QStringLiteral(": ") + testo;
        frmStampaInCorso::Istanza().ComSTampa_Click();
    };
    SelRegIva tutto = az.Libro(QStringLiteral("V"), QStringLiteral("BU"));
    const StampaMargineTesto f = StampaRegistroMargine(ctx, tutto, az.cartella.path());
    EXPECT_EQ(f.esito, EsitoStampa::Interrotta);
    EXPECT_EQ(
        az.messaggi,
        (QStringList{QStringLiteral("Registri IVA Beni Usati: Mancano i dati iniziali IVA dell'anno 2024 per"
                                    " l'attività \"01\""),
                     QStringLiteral("Registro vendite beni usati: La stampa è stata interrotta: il file non è"
                                    " stato scritto.")}));
}

TEST(StRegIvaMargine, SecondoLibroSulloStessoOggettoRipartDaZero)
{
    DemoMargine az;
    SelRegIva sel = az.Libro(QStringLiteral("A"), QStringLiteral("BU"));
    OpzSta opz;
    opz.osChiaveSta = QStringLiteral("RegIvaMargine");
    opz.oiStaVid = OpzSta::TestoFisso;
    opz.osFisFileName = az.cartella.filePath(QStringLiteral("due.txt"));
    opz.oiFisColonne = 132;
    opz.oiFisRighe = 66;
    StRegIvaMargine st(az.Contesto().libro, sel);
    st.ogOpzSta = &opz;
    ASSERT_EQ(st.AvviaStampa(), EsitoStampa::Completata);
    const Valuta primo = st.TotDocumenti();
    ASSERT_EQ(st.AvviaStampa(), EsitoStampa::Completata);
    EXPECT_EQ(st.TotDocumenti(), primo);
    EXPECT_EQ(st.TotAcquisti() + st.TotSpeseAcc() + st.TotTrasporto(), primo);
}

// The same books in graphic mode: a PDF whose text holds the header, the rows' total and the
// summaries, and a picture of its first page for a look by eye.
TEST(StRegIvaMargine, RegistroInPdf)
{
    DemoMargine az;
    for (const auto &[tipo, pref, nome] :
         {std::tuple{"V", "BU", "vendite"}, std::tuple{"A", "BU", "acquisti"}}) {
        SelRegIva sel = az.Libro(QString::fromLatin1(tipo), QString::fromLatin1(pref));
        OpzSta opz;
        opz.osChiaveSta = QStringLiteral("RegIvaMargine");
        opz.oiStaVid = OpzSta::Stampante;
        const QString pdf = az.cartella.filePath(QStringLiteral("%1.pdf").arg(QString::fromLatin1(nome)));
        StRegIvaMargine st(az.Contesto().libro, sel);
        st.ogOpzSta = &opz;
        st.UsaUscita(std::make_unique<UscitaPdf>(pdf));
        ASSERT_EQ(st.AvviaStampa(), EsitoStampa::Completata) << az.messaggi.join(u'\n').toStdString();

        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(kAttesaMassimaMs));
        const QString testo = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(testo.contains(QStringLiteral("Arredi e Viaggi Emiliani S.r.l."))) << nome;
        EXPECT_TRUE(testo.contains(sel.gsIntestLibro)) << nome;
        EXPECT_TRUE(testo.contains(QStringLiteral("- Prestampa -"))) << nome;
        EXPECT_TRUE(testo.contains(QStringLiteral("Natura Qualità e Quantità dei Beni"))) << nome;
        EXPECT_TRUE(testo.contains(QStringLiteral("Totale Documenti:"))) << nome;
        EXPECT_TRUE(
            testo.contains(UtilComuni::Formatta(Variant(st.TotDocumenti()), QStringLiteral("#,##0.00"))))
            << nome;
        EXPECT_TRUE(testo.contains(
            QString::fromLatin1(*tipo == 'V' ? "RIEPILOGO REGIME DEL MARGINE" : "RIEPILOGO DEL PERIODO")))
            << nome;

        const QString cartella =
            QDir(qEnvironmentVariable("SF_BUILD_DIR")).filePath(QStringLiteral("screenshots"));
        QDir().mkpath(cartella);
        const QString immagine =
            QDir(cartella).filePath(QStringLiteral("registro_beni_usati_%1").arg(QString::fromLatin1(nome)));
        p.start(QStringLiteral("pdftoppm"),
                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-f"),
                 QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                 QStringLiteral("-singlefile"), pdf, immagine});
        ASSERT_TRUE(p.waitForFinished(kAttesaMassimaMs));
        EXPECT_TRUE(QFile::exists(immagine + QStringLiteral(".png")));
    }
}

} // namespace

// Fixed-length lines never run past the columns set: with fewer columns than the register's line
// needs the print is refused, naming the width, and writes no file; at that width every line fits.
// The widths, a blank before each column of a row but the first: the document line of the sales
// 8 + 11 + 15 + 11 + 21 + 41 = 107, of the purchases with their purchase type 107 + 17 = 124.
TEST(StRegIvaMargine, TestoFissoPiuStrettoDellaRigaRifiutatoConLaLarghezzaNecessaria)
{
    static const QRegularExpression richiesta(
        QStringLiteral("richiedono (\\d+) colonne, ne sono impostate 80"));
    DemoMargine az;
    for (const auto &[tipo, larghezza] : {std::pair{"V", 107}, std::pair{"A", 124}}) {
        SCOPED_TRACE(tipo);
        auto stampa = [&](int colonne) {
            SelRegIva sel = az.Libro(QString::fromLatin1(tipo), QStringLiteral("BU"));
            OpzSta opz;
            opz.osChiaveSta = QStringLiteral("RegIvaMargine");
            opz.oiStaVid = OpzSta::TestoFisso;
            opz.osFisFileName = az.cartella.filePath(QStringLiteral("margine.txt"));
            QFile::remove(opz.osFisFileName);
            opz.oiFisColonne = colonne;
            opz.oiFisRighe = 66;
            StRegIvaMargine st(az.Contesto().libro, sel);
            st.ogOpzSta = &opz;
            const EsitoStampa esito = st.AvviaStampa();
            QFile f(opz.osFisFileName);
            return std::pair{esito,
                             f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString()};
        };
        az.messaggi.clear();
        const auto [esito, testo] = stampa(80);
        EXPECT_EQ(esito, EsitoStampa::Rifiutata);
        EXPECT_TRUE(testo.isEmpty());
        ASSERT_EQ(az.messaggi.size(), 1);
        const auto m = richiesta.match(az.messaggi.first());
        ASSERT_TRUE(m.hasMatch()) << az.messaggi.first().toStdString();
        EXPECT_EQ(m.captured(1).toInt(), larghezza);
        az.messaggi.clear();
        const auto [esitoGiusta, testoGiusta] = stampa(larghezza);
        ASSERT_EQ(esitoGiusta, EsitoStampa::Completata) << az.messaggi.join(u'\n').toStdString();
        for (const QString &r : testoGiusta.split(QStringLiteral("\r\n")))
            EXPECT_LE(r.size(), larghezza) << r.toStdString();
        EXPECT_EQ(stampa(larghezza - 1).first, EsitoStampa::Rifiutata);
    }
}
