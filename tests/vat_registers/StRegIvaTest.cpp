#include "StRegIva.h"
#include "Attesa.h"
#include "AziendaDemoRegistri.h"
#include "OpzSta.h"
#include "ParolePdf.h"
#include "StampaQt.h"
#include "UscitaPdf.h"

#include "UtilComuni.h"
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>

namespace
{
// Layout 2 on 132 fixed-length columns: where the VAT lines and the summary lines put their values.
constexpr int ColIva = 46, ColImponibile = 51, ColImposta = 67;
constexpr int ColRiepImponibile = 39, ColRiepImposta = 55, ColRiepImponibileND = 71, ColRiepImpostaND = 87;

struct Importi {
    Valuta imponibile, imposta;
    bool operator==(const Importi &) const = default;
};

void PrintTo(const Importi &i, std::ostream *os)
{
    *os << i.imponibile.aTesto(2).toStdString() << " / " << i.imposta.aTesto(2).toStdString();
}

QStringList Corpo(const QString &testo)
{
    const QStringList righe = testo.split(u'\n');
    QStringList corpo;
    for (const QString &r : righe) {
        if (r.contains(QStringLiteral("Tot.Documenti")))
            break;
        corpo << r;
    }
    return corpo;
}

// The VAT lines printed in the body, summed by VAT code; a line without a code (the ventilation
// part of a purchase line) belongs to the code above it.
QMap<QString, Importi> LineePerCodice(const QString &testo, int *righe = nullptr)
{
    QMap<QString, Importi> somme;
    QString codice;
    int n = 0;
    for (const QString &r : Corpo(testo)) {
        const auto imp = ImportoStampato(r.mid(ColImponibile, 15));
        const auto iva = ImportoStampato(r.mid(ColImposta, 15));
        if (!imp || !iva)
            continue;
        if (!r.mid(ColIva, 4).trimmed().isEmpty()) {
            codice = r.mid(ColIva, 4).trimmed();
            ++n;
        }
        somme[codice].imponibile += *imp;
        somme[codice].imposta += *iva;
    }
    if (righe)
        *righe = n;
    return somme;
}

const QString FiltroLibro = QStringLiteral(
    " FROM MovPnTes JOIN MovPnIva ON MovPnTes.Anno = MovPnIva.Anno AND MovPnTes.NumReg = MovPnIva.NumReg"
    " JOIN Causali ON MovPnTes.Causale = Causali.Causale"
    " WHERE Causali.TipoReg = ? AND MovPnTes.PreProt = ? AND MovPnTes.DataReg BETWEEN '2024-01-01' AND "
    "'2024-12-31'"
    " AND Causali.TipoCausale NOT IN ('IS','PS')");

// The totals lines of the summary sections (the line after each rule below "Tot.Documenti"), all
// four amounts of each added up.
Valuta SommaSezioni(const QString &testo)
{
    const QStringList righe = testo.section(QStringLiteral("Tot.Documenti"), 1).split(u'\n');
    Valuta somma;
    for (qsizetype i = 1; i + 1 < righe.size(); ++i) {
        if (!righe.at(i).startsWith(QStringLiteral("-----")))
            continue;
        const QString &tot = righe.at(i + 1);
        for (int col : {ColRiepImponibile, ColRiepImposta, ColRiepImponibileND, ColRiepImpostaND})
            somma += ImportoStampato(tot.mid(col, 15)).value_or(Valuta());
    }
    return somma;
}

QMap<QString, Importi> SqlPerCodice(AziendaDemoRegistri &az, const QString &tipo, const QString &pref)
{
    QMap<QString, Importi> somme;
    DbRecordset rs;
    const QString h = rs.Apri(
        az.db, az.conn,
        QStringLiteral("SELECT MovPnIva.Iva, SUM(MovPnIva.Imponibile) AS T, SUM(MovPnIva.Imposta) AS V") +
            FiltroLibro + QStringLiteral(" GROUP BY MovPnIva.Iva"),
        {Variant(tipo), Variant(pref)});
    EXPECT_FALSE(h.isEmpty()) << rs.UltimoErrore().toStdString();
    for (bool ok = !h.isEmpty() && !rs.Vuoto(h); ok && !rs.Fine(h); rs.Succ(h))
        somme[rs.Campo(h, QStringLiteral("Iva")).toString()] = {
            UtilComuni::AValuta(rs.Campo(h, QStringLiteral("T"))),
            UtilComuni::AValuta(rs.Campo(h, QStringLiteral("V")))};
    if (!h.isEmpty())
        rs.Chiudi(h);
    return somme;
}

Importi SommaRecord(const ScRIIva &r)
{
    return {r.odImponibile + r.odImponibileND + r.odImponibileEsigDiff + r.odImponibileEsigDiffND +
                r.odImponibileIvaCassa + r.odImponibileIvaCassaND + r.odImponibileIvaSplit +
                r.odImponibileIvaSplitND,
            r.odImposta + r.odImpostaND + r.odImpostaEsigDiff + r.odImpostaEsigDiffND + r.odImpostaIvaCassa +
                r.odImpostaIvaCassaND + r.odImpostaIvaSplit + r.odImpostaIvaSplitND};
}

struct CasoRegistro {
    const char *tipo, *pref;
};

class TotaliRegistro : public ::testing::TestWithParam<CasoRegistro>
{
};

// The book's total, each VAT code's printed lines, its summary record and the database agree to
// the cent; every summary section's totals line is the sum of the lines printed above it.
TEST_P(TotaliRegistro, RiepiloghiQuadranoConRigheStampateESql)
{
    AziendaDemoRegistri az;
    const QString tipo = QString::fromLatin1(GetParam().tipo), pref = QString::fromLatin1(GetParam().pref);
    SelRegIva sel = az.Selezioni(tipo, pref);
    const StampaTestoRegistro r = StampaRegistroTesto(az, sel);
    ASSERT_EQ(r.esito, EsitoStampa::Completata);

    const QMap<QString, Importi> sql = SqlPerCodice(az, tipo, pref);
    ASSERT_FALSE(sql.isEmpty());
    EXPECT_EQ(LineePerCodice(r.testo), sql);
    QMap<QString, Importi> record;
    for (const ScRIIva &s : r.riepiloghi)
        record[s.osIva] = SommaRecord(s);
    EXPECT_EQ(record, sql);

    const Valuta totSql =
        az.Somma(QStringLiteral("SELECT SUM(MovPnIva.Imponibile + MovPnIva.Imposta) AS Somma") + FiltroLibro,
                 {Variant(tipo), Variant(pref)});
    EXPECT_EQ(r.totDocumenti, totSql);
    const QStringList righe = r.testo.split(u'\n');
    const auto totale = std::find_if(righe.begin(), righe.end(),
                                     [](const QString &x) { return x.contains(u"Tot.Documenti"); });
    ASSERT_NE(totale, righe.end());
    EXPECT_EQ(ImportoStampato(totale->section(QStringLiteral("Tot.Documenti"), 1)), totSql);

    // Summary sections: the lines under a heading "Cod.Iva" add up to the line after the rule.
    int sezioni = 0;
    Valuta t, v;
    bool inSezione = false;
    for (qsizetype i = totale - righe.begin(); i < righe.size(); ++i) {
        const QString &x = righe.at(i);
        if (x.startsWith(QStringLiteral("Cod.Iva"))) {
            inSezione = true;
            t = v = Valuta();
        } else if (inSezione && x.startsWith(QStringLiteral("-----"))) {
            const QString tot = righe.value(i + 1);
            EXPECT_EQ(ImportoStampato(tot.mid(ColRiepImponibile, 15)).value_or(Valuta()), t)
                << tot.toStdString();
            EXPECT_EQ(ImportoStampato(tot.mid(ColRiepImposta, 15)).value_or(Valuta()), v)
                << tot.toStdString();
            inSezione = false;
            ++sezioni;
        } else if (inSezione) {
            if (const auto imp = ImportoStampato(x.mid(ColRiepImponibile, 15)))
                t += *imp;
            if (const auto iva = ImportoStampato(x.mid(ColRiepImposta, 15)))
                v += *iva;
        }
    }
    EXPECT_GE(sezioni, 1);
    // Every line of the book is in exactly one section.
    EXPECT_EQ(SommaSezioni(r.testo), totSql);
}

INSTANTIATE_TEST_SUITE_P(Demo, TotaliRegistro,
                         ::testing::Values(CasoRegistro{"V", "V"}, CasoRegistro{"A", "A"},
                                           CasoRegistro{"C", "C"}, CasoRegistro{"V", "V2"},
                                           CasoRegistro{"A", "A2"}),
                         [](const auto &info) {
                             return std::string(info.param.tipo) + "_" + std::string(info.param.pref);
                         });

TEST(StRegIva, RistampaDaProtocolloStampaSoloIDocumentiSuccessiviMaRiepilogaTutto)
{
    AziendaDemoRegistri az;
    SelRegIva pre = az.Selezioni(QStringLiteral("V"), QStringLiteral("V"));
    const StampaTestoRegistro prima = StampaRegistroTesto(az, pre);
    az.Esegui(QStringLiteral("UPDATE MovPnTes SET StatoIva = 'S' WHERE PreProt = 'V'"));

    SelRegIva sel = az.Selezioni(QStringLiteral("V"), QStringLiteral("V"));
    sel.giTipoStaReg = 2;
    sel.gsPrefRistampa = QStringLiteral("V");
    sel.glNumRistampa = 10;
    const StampaTestoRegistro r = StampaRegistroTesto(az, sel);
    ASSERT_EQ(r.esito, EsitoStampa::Completata);
    const QStringList corpo = Corpo(r.testo);
    for (int p = 1; p <= 10; ++p)
        EXPECT_FALSE(corpo.filter(QRegularExpression(QStringLiteral("^ +%1/V ").arg(p))).size() > 0) << p;
    EXPECT_EQ(corpo.filter(QRegularExpression(QStringLiteral("^ +11/V "))).size(), 1);
    EXPECT_FALSE(r.testo.contains(QStringLiteral("Prestampa")));
    EXPECT_EQ(r.totDocumenti, prima.totDocumenti);
    ASSERT_EQ(r.riepiloghi.size(), prima.riepiloghi.size());
    for (qsizetype i = 0; i < r.riepiloghi.size(); ++i)
        EXPECT_EQ(SommaRecord(r.riepiloghi.at(i)), SommaRecord(prima.riepiloghi.at(i)));
    const int ultimo =
        int(az.Conta(QStringLiteral("SELECT MAX(NumProt) AS Quanti FROM MovPnTes WHERE PreProt = 'V'")));
    EXPECT_EQ(sel.glUltProtSta, ultimo);
}

TEST(StRegIva, CorrispettiviRaggruppatiPerGiornoUnaRigaPerGiornoCausaleECodice)
{
    AziendaDemoRegistri az;
    // Two more receipts on the day of the first one, same causal and VAT code.
    DbRecordset rs;
    const QString h =
        rs.Apri(az.db, az.conn,
                QStringLiteral("SELECT MovPnTes.Anno, MovPnTes.NumReg FROM MovPnTes WHERE PreProt = 'C' "
                               "ORDER BY NumProt LIMIT 1"));
    ASSERT_FALSE(h.isEmpty());
    const qint32 numReg = rs.Campo(h, QStringLiteral("NumReg")).toLong();
    rs.Chiudi(h);
    for (int i = 1; i <= 2; ++i) {
        az.Esegui(QStringLiteral(
                      "INSERT INTO MovPnTes (Anno, NumReg, DataReg, Causale, PreProt, NumProt, DataProt, "
                      "IvaPerCassa) "
                      "SELECT Anno, NumReg + ?, DataReg, Causale, PreProt, NumProt, DataProt, IvaPerCassa "
                      "FROM MovPnTes WHERE Anno = 2024 AND NumReg = ?"),
                  {Variant(qint32(100000 * i)), Variant(numReg)});
        az.Esegui(QStringLiteral(
                      "INSERT INTO MovPnIva (Anno, NumReg, RigaIva, Iva, Imponibile, Imposta, ImponibileND, "
                      "ImpostaND, ImpVentilazione, TipoPartita, GruppoPartita, MastroPartita, ContoPartita) "
                      "SELECT Anno, NumReg + ?, RigaIva, Iva, Imponibile, Imposta, ImponibileND, ImpostaND, "
                      "ImpVentilazione, TipoPartita, GruppoPartita, MastroPartita, ContoPartita "
                      "FROM MovPnIva WHERE Anno = 2024 AND NumReg = ?"),
                  {Variant(qint32(100000 * i)), Variant(numReg)});
    }
    az.ImpostaParPers(QStringLiteral("Fiscali"), QStringLiteral("CorriRaggGio"), QStringLiteral("S"));
    SelRegIva sel = az.Selezioni(QStringLiteral("C"), QStringLiteral("C"));
    const StampaTestoRegistro r = StampaRegistroTesto(az, sel);
    ASSERT_EQ(r.esito, EsitoStampa::Completata);

    int righe = 0;
    const QMap<QString, Importi> stampate = LineePerCodice(r.testo, &righe);
    const qint64 gruppi =
        az.Conta(QStringLiteral("SELECT COUNT(*) AS Quanti FROM (SELECT DISTINCT MovPnTes.DataProt, "
                                "Causali.TipoCausale, MovPnIva.Iva") +
                     FiltroLibro + QStringLiteral(")"),
                 {Variant(QStringLiteral("C")), Variant(QStringLiteral("C"))});
    EXPECT_EQ(righe, gruppi);
    EXPECT_EQ(stampate, SqlPerCodice(az, QStringLiteral("C"), QStringLiteral("C")));
}

// An invoice of deferred VAT with an exempt line: the line is listed among the exempt codes, so
// the sections still add up to the documents.
TEST(StRegIva, RigaEsenteDiFatturaAdEsigibilitaDifferitaTraGliEsenti)
{
    AziendaDemoRegistri az;
    az.Esegui(QStringLiteral("INSERT INTO Causali (Causale, Descrizione, TipoReg, TipoCausale)"
                             " VALUES ('ZVS', 'Fattura a esigibilita differita', 'V', 'VS')"));
    const QString fattura = QStringLiteral("(SELECT MIN(NumReg) FROM MovPnTes WHERE PreProt = 'V')");
    az.Esegui(QStringLiteral("UPDATE MovPnTes SET Causale = 'ZVS' WHERE NumReg = %1").arg(fattura));
    az.Esegui(QStringLiteral(
                  "INSERT INTO MovPnIva (Anno, NumReg, RigaIva, Iva, Imponibile, Imposta, TipoPartita,"
                  " GruppoPartita, MastroPartita, ContoPartita)"
                  " SELECT Anno, NumReg, 99, 'E10', 123.45, 0, TipoPartita, GruppoPartita, MastroPartita,"
                  " ContoPartita FROM MovPnIva WHERE NumReg = %1 AND RigaIva = 1")
                  .arg(fattura));
    SelRegIva sel = az.Selezioni(QStringLiteral("V"), QStringLiteral("V"));
    const StampaTestoRegistro r = StampaRegistroTesto(az, sel);
    ASSERT_EQ(r.esito, EsitoStampa::Completata);
    const QString esenti = r.testo.section(QStringLiteral("ESENTI - NON IMPONIBILI - ESCLUSI"), 1);
    const QString riga = esenti.split(u'\n').filter(QRegularExpression(QStringLiteral("^E10 "))).value(0);
    const Valuta e10 = az.Somma(QStringLiteral("SELECT SUM(MovPnIva.Imponibile) AS Somma") + FiltroLibro +
                                    QStringLiteral(" AND MovPnIva.Iva = 'E10'"),
                                {Variant(QStringLiteral("V")), Variant(QStringLiteral("V"))});
    EXPECT_EQ(ImportoStampato(riga.mid(ColRiepImponibile, 15)), e10) << riga.toStdString();
    EXPECT_EQ(SommaSezioni(r.testo), r.totDocumenti);
}

// A registration whose cash-basis flag was never set prints as an ordinary one.
TEST(StRegIva, FlagIvaPerCassaNonImpostatoStampaComeN)
{
    AziendaDemoRegistri az;
    SelRegIva sel = az.Selezioni(QStringLiteral("V"), QStringLiteral("V"));
    const StampaTestoRegistro conN = StampaRegistroTesto(az, sel);
    az.Esegui(QStringLiteral("UPDATE MovPnTes SET IvaPerCassa = NULL WHERE IvaPerCassa = 'N'"));
    SelRegIva ancora = az.Selezioni(QStringLiteral("V"), QStringLiteral("V"));
    const StampaTestoRegistro senza = StampaRegistroTesto(az, ancora);
    ASSERT_EQ(conN.esito, EsitoStampa::Completata);
    EXPECT_EQ(senza.testo, conN.testo);
}

// The note of a registration put in another VAT period follows the book's settlement kind read as a
// flag: with blanks around it or in lower case the kind it names (a kind neither monthly nor quarterly
// tells no period, and no note). ' m' and 'T ' printed no note at all.
TEST(StRegIva, NotaDelPeriodoIvaDalTipoDiLiquidazione)
{
    const QString nota = QStringLiteral("*** Periodo/Anno Iva: ");
    const auto stampa = [](const char *tipoLiq) {
        AziendaDemoRegistri az;
        az.Esegui(QStringLiteral("UPDATE IvaRiep SET TipoLiq = '%1' WHERE Anno = 2024")
                      .arg(QString::fromLatin1(tipoLiq)));
        SelRegIva sel = az.Selezioni(QStringLiteral("A"), QStringLiteral("A"));
        const StampaTestoRegistro r = StampaRegistroTesto(az, sel);
        EXPECT_EQ(r.esito, EsitoStampa::Completata) << tipoLiq;
        return r.testo;
    };
    const QString mensile = stampa("M");
    const QString trimestrale = stampa("T");
    ASSERT_EQ(mensile.count(nota), 2);
    ASSERT_EQ(trimestrale.count(nota), 2);
    for (const auto &[tipoLiq, atteso] :
         {std::pair{" m", &mensile}, std::pair{"m", &mensile}, std::pair{"M ", &mensile},
          std::pair{"T ", &trimestrale}, std::pair{" t", &trimestrale}, std::pair{"t", &trimestrale}}) {
        const QString testo = stampa(tipoLiq);
        EXPECT_EQ(testo.count(nota), 2) << tipoLiq;
        EXPECT_TRUE(testo == *atteso) << tipoLiq;
    }
    for (const char *tipoLiq : {"X", "M\t", ""})
        EXPECT_EQ(stampa(tipoLiq).count(nota), 0) << tipoLiq;
}

// A document that has no protocol number is printed, at the top of its book, with an empty
// protocol; a reprint from a protocol leaves it out with the documents before that protocol.
TEST(StRegIva, DocumentoSenzaProtocolloStampatoInTesta)
{
    AziendaDemoRegistri az;
    const QString primo =
        QStringLiteral("(SELECT MIN(NumReg) FROM MovPnTes WHERE PreProt = 'V' AND NumProt > 5)");
    const QString numDoc = QStringLiteral("SENZAPROT");
    az.Esegui(QStringLiteral("UPDATE MovPnTes SET NumProt = NULL, NumDoc = 'SENZAPROT' WHERE NumReg = ") +
              primo);
    SelRegIva sel = az.Selezioni(QStringLiteral("V"), QStringLiteral("V"));
    const StampaTestoRegistro r = StampaRegistroTesto(az, sel);
    ASSERT_EQ(r.esito, EsitoStampa::Completata);
    const QStringList corpo = Corpo(r.testo);
    const auto intestazione = std::find_if(
        corpo.begin(), corpo.end(), [](const QString &x) { return x.startsWith(QStringLiteral("----")); });
    ASSERT_NE(intestazione, corpo.end());
    // The first document after the headings: no protocol, its own document number.
    const QString riga = *(intestazione + 1);
    EXPECT_TRUE(riga.left(8).trimmed().isEmpty()) << riga.toStdString();
    EXPECT_TRUE(riga.contains(numDoc)) << riga.toStdString();
    EXPECT_EQ(LineePerCodice(r.testo), SqlPerCodice(az, QStringLiteral("V"), QStringLiteral("V")));

    SelRegIva ristampa = az.Selezioni(QStringLiteral("V"), QStringLiteral("V"));
    ristampa.giTipoStaReg = 2;
    ristampa.glNumRistampa = 3;
    az.Esegui(QStringLiteral("UPDATE MovPnTes SET StatoIva = 'S'"));
    const StampaTestoRegistro dal3 = StampaRegistroTesto(az, ristampa);
    EXPECT_FALSE(dal3.testo.contains(numDoc));
}

TEST(StRegIva, StampaDefinitivaSoloLeRegistrazioniMarcateDiQuestoLibro)
{
    AziendaDemoRegistri az;
    az.Esegui(QStringLiteral("UPDATE MovPnTes SET StatoIva = 'E' WHERE NumProt IS NOT NULL"));
    SelRegIva sel = az.Selezioni(QStringLiteral("V"), QStringLiteral("V2"));
    sel.giTipoStaReg = 1;
    const StampaTestoRegistro r = StampaRegistroTesto(az, sel);
    ASSERT_EQ(r.esito, EsitoStampa::Completata);
    EXPECT_EQ(LineePerCodice(r.testo), SqlPerCodice(az, QStringLiteral("V"), QStringLiteral("V2")));
    EXPECT_FALSE(r.testo.contains(QRegularExpression(QStringLiteral("\\d+/V "))));
}

TEST(StRegIva, StessoNumeroDiRegistrazioneInAltroAnnoEAltroDocumento)
{
    AziendaDemoRegistri az;
    const int ultimo =
        int(az.Conta(QStringLiteral("SELECT MAX(NumProt) AS Quanti FROM MovPnTes WHERE PreProt = 'V'")));
    // The registration of the next protocol carries the same number as the last one, in the
    // accounting year before.
    az.Esegui(
        QStringLiteral(
            "INSERT INTO MovPnTes (Anno, NumReg, DataReg, Causale, PreProt, NumProt, DataProt, NumDoc, "
            "DataDoc) "
            "SELECT 2023, NumReg, DataReg, Causale, PreProt, NumProt + 1, DataProt, NumDoc || 'B', DataDoc "
            "FROM MovPnTes WHERE PreProt = 'V' AND NumProt = ?"),
        {Variant(qint32(ultimo))});
    az.Esegui(
        QStringLiteral("INSERT INTO MovPnIva (Anno, NumReg, RigaIva, Iva, Imponibile, Imposta, TipoPartita, "
                       "GruppoPartita, MastroPartita, ContoPartita) "
                       "SELECT 2023, i.NumReg, i.RigaIva, i.Iva, i.Imponibile, i.Imposta, i.TipoPartita, "
                       "i.GruppoPartita, i.MastroPartita, i.ContoPartita FROM MovPnIva i JOIN MovPnTes t "
                       "ON t.Anno = i.Anno AND t.NumReg = i.NumReg WHERE t.PreProt = 'V' AND t.NumProt = ?"),
        {Variant(qint32(ultimo))});
    SelRegIva sel = az.Selezioni(QStringLiteral("V"), QStringLiteral("V"));
    const StampaTestoRegistro r = StampaRegistroTesto(az, sel);
    ASSERT_EQ(r.esito, EsitoStampa::Completata);
    EXPECT_EQ(Corpo(r.testo).filter(QRegularExpression(QStringLiteral("^ +%1/V ").arg(ultimo + 1))).size(),
              1);
    EXPECT_EQ(sel.glUltProtSta, ultimo + 1);
}

TEST(StRegIva, NumeriNonInSequenzaSegnalatiInPrestampa)
{
    AziendaDemoRegistri az;
    az.Esegui(
        QStringLiteral("UPDATE MovPnTes SET NumProt = NumProt + 1 WHERE PreProt = 'V' AND NumProt >= 3"));
    SelRegIva sel = az.Selezioni(QStringLiteral("V"), QStringLiteral("V"));
    const StampaTestoRegistro r = StampaRegistroTesto(az, sel);
    EXPECT_EQ(r.testo.count(QStringLiteral("*** Nr.Docum.non in sequenza ***")), 1);
}

// The text of a sales register printed to PDF, in either orientation.
QString RegistroPdfTesto(AziendaDemoRegistri &az, int orientamento)
{
    SelRegIva sel = az.Selezioni(QStringLiteral("V"), QStringLiteral("V"), orientamento);
    OpzSta opz;
    opz.osChiaveSta = QStringLiteral("RegIva");
    opz.oiStaVid = OpzSta::Stampante;
    const QString pdf = az.cartella.filePath(QStringLiteral("codici%1.pdf").arg(orientamento));
    StRegIva st(az.Contesto(), sel);
    st.ogOpzSta = &opz;
    st.UsaUscita(std::make_unique<UscitaPdf>(pdf));
    EXPECT_EQ(st.AvviaStampa(), EsitoStampa::Completata) << az.avvisi.join(u'\n').toStdString();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(kAttesaMassimaMs));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Two VAT codes that differ after their fourth character print as themselves on a page.
TEST(StRegIva, CodiciIvaLunghiInteriSullaPagina)
{
    AziendaDemoRegistri az;
    az.Esegui(QStringLiteral("INSERT INTO TabIva (Iva, Descrizione, DescrizioneBreve, Aliquota, TipoIva)"
                             " VALUES ('22RC40', 'Reverse charge 22% quota 40', 'RC 40', 22, '0')"));
    az.Esegui(QStringLiteral("UPDATE MovPnIva SET Iva = '22RC40' WHERE Iva = '22' AND NumReg ="
                             " (SELECT MIN(NumReg) FROM MovPnTes WHERE PreProt = 'V')"));
    for (int orientamento : {0, 1}) {
        // The body, before the summaries, whose code column is wider anyway.
        const QString corpo =
            RegistroPdfTesto(az, orientamento).section(QStringLiteral("Tot.Documenti"), 0, 0);
        EXPECT_TRUE(corpo.contains(QRegularExpression(QStringLiteral("\\b22RC40\\b")))) << orientamento;
    }
}

// Nothing prints closer than 5 mm to any edge of the sheet, measured on every page of the PDF the
// writer really makes (A4 is 595 x 842 points there, not 595,28 x 841,89), in portrait and in
// landscape; the page text at the right of the header ends at the 5 mm margin itself.
TEST(StRegIva, MarginiDiCinqueMillimetriSuOgniPaginaDelPdf)
{
    AziendaDemoRegistri az;
    const QString cartella =
        QDir(qEnvironmentVariable("SF_BUILD_DIR")).filePath(QStringLiteral("screenshots"));
    QDir().mkpath(cartella);
    for (const auto &[orientamento, nome] : {std::pair{1, "verticale"}, std::pair{0, "orizzontale"}}) {
        SCOPED_TRACE(nome);
        SelRegIva sel = az.Selezioni(QStringLiteral("V"), QStringLiteral("V"), orientamento);
        OpzSta opz;
        opz.osChiaveSta = QStringLiteral("RegIva");
        opz.oiStaVid = OpzSta::Stampante;
        const QString pdf =
            QDir(cartella).filePath(QStringLiteral("margini_registro_%1.pdf").arg(QLatin1String(nome)));
        QFile::remove(pdf);
        StRegIva st(az.Contesto(), sel);
        st.ogOpzSta = &opz;
        st.UsaUscita(std::make_unique<UscitaPdf>(pdf));
        ASSERT_EQ(st.AvviaStampa(), EsitoStampa::Completata) << az.avvisi.join(u'\n').toStdString();

        const QList<PaginaPdf> pagine = PaginePdf(pdf);
        ASSERT_GT(pagine.size(), 1);
        for (qsizetype n = 0; n < pagine.size(); ++n) {
            SCOPED_TRACE(QStringLiteral("pagina %1").arg(n + 1).toStdString());
            const PaginaPdf &p = pagine.at(n);
            EXPECT_EQ(p.larghezza > p.altezza, orientamento == 0);
            const MarginiPdf m = MarginiMisurati(p);
            EXPECT_GE(m.sinistro, 4.99);
            EXPECT_GE(m.destro, 4.99);
            EXPECT_GE(m.alto, 4.99);
            EXPECT_GE(m.basso, 4.99);
            // "2024/<page>", right-aligned on the company's line.
            const QString testoPagina = QStringLiteral("2024/%1").arg(n + 1);
            const auto pagina = std::find_if(p.parole.begin(), p.parole.end(),
                                             [&](const ParolaPdf &w) { return w.testo == testoPagina; });
            ASSERT_NE(pagina, p.parole.end());
            EXPECT_NEAR((p.larghezza - pagina->xMax) * kMillimetriPerPunto, 5.0, 0.03);
        }
    }
}

namespace
{
// The words of each line, separator rules left out: what a line says, wherever it stands.
QList<QStringList> ParoleDelleRighe(const QString &testo)
{
    QList<QStringList> righe;
    for (const QString &r : testo.split(u'\n')) {
        if (!r.trimmed().isEmpty() && r.trimmed().count(u'-') == r.trimmed().size())
            continue;
        righe << r.split(u' ', Qt::SkipEmptyParts);
    }
    return righe;
}
} // namespace

// Fixed-length lines never run past the columns set: with "Colonne: 80" the register, whose line
// needs more, is refused with a message that names the width it needs and writes no file; at that
// width it prints, every line within it, saying all it says at 160 columns. The widths, a blank
// before each column of a row but the first:
// - layout 2 with ordinary accounting ("G", either orientation): the document header,
//   8 + 9 + 21 + 9 + 41 + 9 + 21 = 118;
// - layout 1 (portrait, other accounting): the VAT line with the account column,
//   7 + 21 + 5 + 16 + 16 + 16 + 16 + 34 = 131;
// - layout 2 in landscape with other accounting: the VAT line with the tax code and the account
//   column, 7 + 17 + 21 + 5 + 16 + 16 + 16 + 19 + 34 = 151.
TEST(StRegIva, TestoFissoPiuStrettoDellaRigaRifiutatoConLaLarghezzaNecessaria)
{
    AziendaDemoRegistri az;
    static const QRegularExpression richiesta(
        QStringLiteral("richiedono (\\d+) colonne, ne sono impostate 80: andrebbero a capo"));
    const struct {
        int orientamento;
        const char *contabilita;
        int larghezza;
    } casi[] = {{1, "G", 118}, {0, "G", 118}, {1, "S", 131}, {0, "S", 151}};
    for (const auto &c : casi) {
        SCOPED_TRACE(
            QStringLiteral("%1 %2").arg(c.orientamento).arg(QLatin1String(c.contabilita)).toStdString());
        az.Esegui(QStringLiteral("UPDATE TabEseCoge SET TipoContabilita = ?"),
                  {Variant(QString::fromLatin1(c.contabilita))});
        az.avvisi.clear();
        SelRegIva sel = az.Selezioni(QStringLiteral("V"), QStringLiteral("V"), c.orientamento);
        const StampaTestoRegistro stretta = StampaRegistroTesto(az, sel, 80);
        EXPECT_EQ(stretta.esito, EsitoStampa::Rifiutata);
        EXPECT_TRUE(stretta.testo.isEmpty());
        ASSERT_EQ(az.avvisi.size(), 1);
        const auto m = richiesta.match(az.avvisi.first());
        ASSERT_TRUE(m.hasMatch()) << az.avvisi.first().toStdString();
        EXPECT_EQ(m.captured(1).toInt(), c.larghezza);

        sel = az.Selezioni(QStringLiteral("V"), QStringLiteral("V"), c.orientamento);
        const StampaTestoRegistro giusta = StampaRegistroTesto(az, sel, c.larghezza);
        ASSERT_EQ(giusta.esito, EsitoStampa::Completata) << az.avvisi.join(u'\n').toStdString();
        for (const QString &r : giusta.testo.split(u'\n'))
            EXPECT_LE(r.size(), c.larghezza) << r.toStdString();
        sel = az.Selezioni(QStringLiteral("V"), QStringLiteral("V"), c.orientamento);
        const StampaTestoRegistro larga = StampaRegistroTesto(az, sel, 160);
        EXPECT_EQ(ParoleDelleRighe(giusta.testo), ParoleDelleRighe(larga.testo));
        // One column less is refused again.
        sel = az.Selezioni(QStringLiteral("V"), QStringLiteral("V"), c.orientamento);
        EXPECT_EQ(StampaRegistroTesto(az, sel, c.larghezza - 1).esito, EsitoStampa::Rifiutata);
    }
}

// The same register in graphic mode: a PDF whose text holds the header and the totals, and a
// picture of its first page for a look by eye.
TEST(StRegIva, RegistroInPdf)
{
    AziendaDemoRegistri az;
    for (const auto &[tipo, nome] :
         {std::pair{"V", "vendite"}, std::pair{"A", "acquisti"}, std::pair{"C", "corrispettivi"}}) {
        SelRegIva sel = az.Selezioni(QString::fromLatin1(tipo), QString::fromLatin1(tipo), 0);
        OpzSta opz;
        opz.osChiaveSta = QStringLiteral("RegIva");
        opz.oiStaVid = OpzSta::Stampante;
        const QString pdf = az.cartella.filePath(QStringLiteral("%1.pdf").arg(QString::fromLatin1(nome)));
        StRegIva st(az.Contesto(), sel);
        st.ogOpzSta = &opz;
        st.UsaUscita(std::make_unique<UscitaPdf>(pdf));
        ASSERT_EQ(st.AvviaStampa(), EsitoStampa::Completata) << az.avvisi.join(u'\n').toStdString();

        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(kAttesaMassimaMs));
        const QString testo = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(testo.contains(QStringLiteral("Arredi e Viaggi Emiliani S.r.l."))) << nome;
        EXPECT_TRUE(testo.contains(QStringLiteral("- Prestampa -"))) << nome;
        EXPECT_TRUE(testo.contains(sel.gsIntestLibro)) << nome;
        EXPECT_TRUE(testo.contains(QStringLiteral("2024/1"))) << nome;
        EXPECT_TRUE(testo.contains(QStringLiteral("Tot.Documenti"))) << nome;
        EXPECT_TRUE(
            testo.contains(UtilComuni::Formatta(Variant(st.TotDocumenti()), QStringLiteral("#,##0.00"))))
            << nome;
        EXPECT_TRUE(testo.contains(QStringLiteral("RIEPILOGO DEL PERIODO"))) << nome;

        const QString cartella =
            QDir(qEnvironmentVariable("SF_BUILD_DIR")).filePath(QStringLiteral("screenshots"));
        QDir().mkpath(cartella);
        const QString immagine =
            QDir(cartella).filePath(QStringLiteral("registro_iva_%1").arg(QString::fromLatin1(nome)));
        p.start(QStringLiteral("pdftoppm"),
                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-f"),
                 QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                 QStringLiteral("-singlefile"), pdf, immagine});
        ASSERT_TRUE(p.waitForFinished(kAttesaMassimaMs));
        EXPECT_TRUE(QFile::exists(immagine + QStringLiteral(".png")));
        QFile::remove(immagine + QStringLiteral(".pdf"));
        QFile::copy(pdf, immagine + QStringLiteral(".pdf"));
    }
}
} // namespace
