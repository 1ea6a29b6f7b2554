#include "OpzSta.h"
#include "Stampa.h"
#include "StampaQt.h"
#include "UscitaRegistra.h"

#include <gtest/gtest.h>

namespace
{
// A job on the recording back end, in text mode (destination 3) or graphic mode.
struct Lavoro {
    OpzSta opz;
    Stampa s;
    UscitaRegistra *reg = nullptr;

    explicit Lavoro(bool pbTesto, int piColonne = 40, int piRighe = 10, int piMrAlt = 0, int piMrBas = 0)
    {
        opz.oiStaVid = pbTesto ? OpzSta::TestoFisso : OpzSta::Stampante;
        opz.oiFisColonne = piColonne;
        opz.oiFisRighe = piRighe;
        opz.oiFisMrAlt = piMrAlt;
        opz.oiFisMrBas = piMrBas;
        reg = new UscitaRegistra;
        s.UsaUscita(std::unique_ptr<UscitaStampa>(reg));
        s.ogOpzSta = &opz;
        s.odMrSin = 10;
        s.odMrDes = 10;
        s.odMrAlt = 10;
        s.odMrBas = 10;
        s.odDx = 1;
        StileSta st;
        s.AggStile(st, QStringLiteral("CorpoCampo"));
    }
    void Avvia()
    {
        ASSERT_FALSE(s.AvviaLavoro(1));
        s.PrimaPagina();
    }
    const OpDisegno &UltimoTesto() const { return reg->pagine.constLast().operazioni.constLast(); }
};
} // namespace

TEST(ColonneTesto, DefinizionePosizioneEGruppiSuUnaRiga)
{
    Lavoro l(true, 40);
    l.Avvia();
    Stampa &s = l.s;
    const int c1 = s.DefinisciColonna(QStringLiteral("MMMM"), 10, QStringLiteral("P"));
    const int c2 = s.DefinisciColonna(QStringLiteral("MMMM"), 8);
    const int c3 = s.DefinisciColonna(QString(), 1, QStringLiteral("U"));
    const int c4 = s.DefinisciColonna(QStringLiteral("MMMM"), 20, QStringLiteral("P"));
    const int c5 = s.DefinisciColonna(QStringLiteral("MMMM"), 10);
    const int c6 = s.DefinisciColonna(QStringLiteral("MMMM"), 5, QStringLiteral("PU"));
    EXPECT_EQ((QList<int>{c1, c2, c3, c4, c5, c6}), (QList<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ((QList<int>{s.ColTesto(c1), s.ColTesto(c2), s.ColTesto(c3), s.ColTesto(c4), s.ColTesto(c5),
                          s.ColTesto(c6)}),
              (QList<int>{0, 10, 18, 0, 20, 0}));
    EXPECT_EQ(s.ColLarTesto(c2), 8);

    // Filled out of order and across the two sets of columns on one line.
    s.osAllin = QStringLiteral("D");
    s.StampaCampo(c5, QStringLiteral("12,50"));
    s.osAllin = QStringLiteral("S");
    s.StampaCampo(c1, QStringLiteral("Rossi"));
    s.osAllin = QStringLiteral("C");
    s.StampaCampo(c2, QStringLiteral("ab"));
    s.NuovaRiga();
    // A value wider than its column runs over instead of being cut.
    s.osAllin = QStringLiteral("D");
    s.StampaCampo(c2, QStringLiteral("1.234.567,89"));
    s.NuovaRiga();
    s.FineLavoro();
    const QStringList righe = UscitaRegistra::Righe(l.reg->pagine.at(0));
    EXPECT_EQ(righe.at(0), QStringLiteral("Rossi        ab          12,50"));
    EXPECT_EQ(righe.at(1), QStringLiteral("          1.234.567,89"));
}

TEST(ColonneGrafiche, DefinizioneEPosizione)
{
    Lavoro l(false);
    l.Avvia();
    Stampa &s = l.s;
    const int c1 = s.DefinisciColonna(QStringLiteral("24/12/99  "), 10, QStringLiteral("P"));
    const int c2 = s.DefinisciColonna(QStringLiteral("999,999,999"), 11);
    const int c3 = s.DefinisciColonna(QStringLiteral("MMM"), 5, QStringLiteral("U"));
    const int c4 = s.DefinisciColonna(QStringLiteral("MMMMMM"), 6, QStringLiteral("P"));
    const int c5 = s.DefinisciColonna(QStringLiteral("MM"), 2, QString(), 5.0);
    EXPECT_DOUBLE_EQ(s.ColInizio(c1), 10.0) << "a set starts at the left margin";
    EXPECT_NEAR(s.ColFine(c1) - s.ColInizio(c1), s.LarTesto(QStringLiteral("24/12/99  ")), 1e-9);
    EXPECT_NEAR(s.ColInizio(c2), s.ColFine(c1) + s.odDx, 1e-9);
    EXPECT_EQ(s.ColFine(c3), 0.0) << "a closing column reaches the right margin";
    EXPECT_DOUBLE_EQ(s.ColInizio(c4), 10.0);
    EXPECT_NEAR(s.ColInizio(c5), s.ColFine(c4) + 5.0, 1e-9) << "an explicit gap";

    s.osAllin = QStringLiteral("D");
    s.StampaCampo(c2, QStringLiteral("1.220,00"));
    EXPECT_NEAR(l.s.odPosX, s.ColFine(c2), 1e-9);
    s.StampaCampo(c3, QStringLiteral("x"));
    EXPECT_NEAR(s.odPosX, s.odLarPag() - s.odMrDes, 1e-9);
    s.osAllin = QStringLiteral("S");
    s.StampaCampo(c4, QStringLiteral("Totale"));
    s.StampaCampo(c1, QStringLiteral("02/01/25"));
    s.NuovaRiga();
    s.FineLavoro();
    const PaginaStampa &p = l.reg->pagine.at(0);
    ASSERT_EQ(p.operazioni.size(), 4);
    EXPECT_NEAR(p.operazioni.at(0).x2, s.ColFine(c2), 1e-9);
    EXPECT_DOUBLE_EQ(p.operazioni.at(3).x1, 10.0);
    // Out of order on the line, in position order in the grid; the two sets overlap at the margin.
    EXPECT_EQ(UscitaRegistra::Righe(p).at(0), QStringLiteral("Totale\t02/01/25\t1.220,00\tx"));
}

// A text wider than its room: left whole, cut (the register's columns) or shortened with "…" (free
// texts), by StampaCampo in a column and by StampaTesto in its band, whatever the alignment; a
// shortened text never passes the room's end, and a room narrower than "…" gets nothing. Fixed-
// length text is cut only by Netto.
TEST(Taglio, TestoPiuLargoDellaSuaStanza)
{
    using T = Stampa::Taglio;
    const QString lungo = QStringLiteral("Non imponibile art.8 c.1 lett.c DPR 633/72 (plafond)");
    const struct {
        T taglio;
        const char *allin;
        double stanza; // mm
        const char *atteso;
    } casi[] = {
        {T::Nessuno, "S", 30, "Non imponibile art.8 c.1 lett.c DPR 633/72 (plafond)"},
        {T::Nessuno, "S", 200, "Non imponibile art.8 c.1 lett.c DPR 633/72 (plafond)"},
        {T::Puntini, "S", 200, "Non imponibile art.8 c.1 lett.c DPR 633/72 (plafond)"},
        {T::Netto, "S", 30, "Non imponibile art.8 c.1"},
        // "Non imponibile art.8 c" and "…" would take 30,12 mm at Arial 8; the blank before the
        // ellipsis goes.
        {T::Puntini, "S", 30, "Non imponibile art.8\u2026"},
        {T::Puntini, "D", 30, "Non imponibile art.8\u2026"},
        {T::Puntini, "C", 30, "Non imponibile art.8\u2026"},
        // "…" is 2,82 mm wide.
        {T::Puntini, "S", 3, "\u2026"},
        {T::Puntini, "S", 2.8, ""},
    };
    for (const bool campo : {true, false}) {
        for (const auto &c : casi) {
            SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4")
                             .arg(campo ? u"campo" : u"testo")
                             .arg(int(c.taglio))
                             .arg(QString::fromLatin1(c.allin))
                             .arg(c.stanza)
                             .toStdString());
            Lavoro l(false);
            l.Avvia();
            Stampa &s = l.s;
            s.osAllin = QString::fromLatin1(c.allin);
            const double ini = 40, fin = 40 + c.stanza;
            if (campo) {
                const int col = s.DefinisciColonna(QStringLiteral("M"), 10, QStringLiteral("P"));
                s.ColInizio(col, ini);
                s.ColFine(col, fin);
                s.StampaCampo(col, lungo, true, c.taglio);
            } else {
                s.odPosIni = ini;
                s.odPosFin = fin;
                s.StampaTesto(0, lungo, true, c.taglio);
            }
            s.NuovaRiga();
            s.FineLavoro();
            const QList<OpDisegno> &ops = l.reg->pagine.at(0).operazioni;
            const QString atteso = QString::fromUtf8(c.atteso);
            if (atteso.isEmpty()) {
                EXPECT_TRUE(ops.isEmpty());
                continue;
            }
            ASSERT_EQ(ops.size(), 1);
            const OpDisegno &op = ops.first();
            EXPECT_EQ(op.testo, atteso);
            if (c.taglio == T::Nessuno || op.testo == lungo)
                continue;
            EXPECT_NEAR(op.x2 - op.x1, s.LarTesto(op.testo), 1e-9);
            EXPECT_GE(op.x1, ini - 1e-9);
            EXPECT_LE(op.x2, fin + 1e-9);
        }
    }

    // Fixed-length text: Puntini leaves the value whole, Netto cuts it at the column's characters.
    Lavoro l(true, 60);
    l.Avvia();
    Stampa &s = l.s;
    const int col = s.DefinisciColonna(QString(), 10, QStringLiteral("P"));
    s.osAllin = QStringLiteral("S");
    s.StampaCampo(col, lungo, true, T::Puntini);
    s.NuovaRiga();
    s.StampaCampo(col, lungo, true, T::Netto);
    s.NuovaRiga();
    s.StampaTesto(10, lungo, true, T::Puntini);
    s.NuovaRiga();
    s.FineLavoro();
    const QStringList righe = UscitaRegistra::Righe(l.reg->pagine.at(0));
    EXPECT_EQ(righe.at(0), lungo);
    EXPECT_EQ(righe.at(1), lungo.left(10));
    EXPECT_EQ(righe.at(2), lungo);
}

TEST(Allineamento, TestiNellaFasciaGrafica)
{
    const struct {
        const char *allin;
        double ini, fin;
    } casi[] = {
        {"S", 0, 0}, {"D", 0, 0}, {"C", 0, 0}, {"S", 50, 120}, {"D", 50, 120}, {"C", 50, 120},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(
            QStringLiteral("%1 %2-%3").arg(QString::fromLatin1(c.allin)).arg(c.ini).arg(c.fin).toStdString());
        Lavoro l(false);
        l.Avvia();
        Stampa &s = l.s;
        s.odPosIni = c.ini;
        s.odPosFin = c.fin;
        s.osAllin = QString::fromLatin1(c.allin);
        s.StampaTesto(0, QStringLiteral("Registro IVA"));
        s.NuovaPagina();
        const OpDisegno &op = l.UltimoTesto();
        const double ini = c.ini != 0 ? c.ini : 10.0, fin = c.fin != 0 ? c.fin : s.odLarPag() - 10.0;
        const double lar = op.x2 - op.x1;
        EXPECT_NEAR(lar, s.LarTesto(QStringLiteral("Registro IVA")), 1e-9);
        if (c.allin[0] == 'S')
            EXPECT_NEAR(op.x1, ini, 1e-9);
        else if (c.allin[0] == 'D')
            EXPECT_NEAR(op.x2, fin, 1e-9);
        else
            EXPECT_NEAR((op.x1 + op.x2) / 2, (ini + fin) / 2, 1e-9);
        s.FineLavoro();
    }
}

TEST(Allineamento, TestiInModoTesto)
{
    // One blank follows each text, so the widths a header computes meet the line's end.
    Lavoro l(true, 30);
    l.Avvia();
    Stampa &s = l.s;
    s.osAllin = QStringLiteral("S");
    s.StampaTesto(0, QStringLiteral("31/12/2025"));
    EXPECT_EQ(s.oiColAtt, 11);
    s.osAllin = QStringLiteral("C");
    s.StampaTesto(30 - 2 * 11, QStringLiteral("TITOLO"));
    s.osAllin = QStringLiteral("D");
    s.StampaTesto(30 - s.oiColAtt, QStringLiteral("Pag. 007"));
    s.StampaRigaTesto(0, QString());
    s.osAllin = QStringLiteral("C");
    s.StampaTesto(0, QStringLiteral("centrato"));
    s.NuovaRiga();
    s.osAllin = QStringLiteral("S");
    s.StampaTesto(0, QStringLiteral("ab"));
    s.StampaRigaTesto(3, QStringLiteral(" "), QStringLiteral(";"));
    s.StampaTesto(0, QStringLiteral("cd"));
    s.StampaRigaTesto(5, QStringLiteral("    *"));
    s.FineLavoro();
    const QStringList righe = UscitaRegistra::Righe(l.reg->pagine.at(0));
    EXPECT_EQ(righe.at(0), QStringLiteral("31/12/2025  TITOLO    Pag. 007"));
    EXPECT_EQ(righe.at(1), QStringLiteral("           centrato"));
    EXPECT_EQ(righe.at(2), QStringLiteral("ab    cd     *"))
        << "a filler with a separator keeps the line open";
}

TEST(NonCiStaRighe, ConfineEsattoInModoTesto)
{
    // 10 lines, 2 blank at the top and 1 at the bottom: lines 2 to 8 are usable.
    Lavoro l(true, 40, 10, 2, 1);
    l.Avvia();
    Stampa &s = l.s;
    EXPECT_EQ(s.oiRigaAtt, 2);
    EXPECT_FALSE(s.NonCiStaRighe(7));
    EXPECT_TRUE(s.NonCiStaRighe(8));
    for (int i = 0; i < 6; ++i)
        s.StampaRigaTesto(0, QStringLiteral("r%1").arg(i));
    EXPECT_EQ(s.oiRigaAtt, 8);
    EXPECT_FALSE(s.NonCiStaRighe(1)) << "the last usable line is still free";
    EXPECT_TRUE(s.NonCiStaRighe(2));
    s.StampaRigaTesto(0, QStringLiteral("ultima"));
    EXPECT_TRUE(s.NonCiStaRighe(1));
    s.FineLavoro();
    const QStringList righe = l.reg->pagine.at(0).righe;
    ASSERT_EQ(righe.size(), 10) << "the page is padded to its length";
    EXPECT_EQ(righe.at(0), QString());
    EXPECT_EQ(righe.at(2), QStringLiteral("r0"));
    EXPECT_EQ(righe.at(8), QStringLiteral("ultima"));
}

TEST(NonCiStaRighe, ConfineEsattoInModoGrafico)
{
    Lavoro l(false);
    l.Avvia();
    Stampa &s = l.s;
    s.odInterl = 0.5;
    const double h = s.AltTesto() + 0.5;
    s.odPosY = s.odAltPag() - s.odMrBas - 3 * h;
    EXPECT_FALSE(s.NonCiStaRighe(3)) << "lines ending exactly at the bottom margin fit";
    EXPECT_TRUE(s.NonCiStaRighe(4));
    s.NuovaRiga();
    s.NuovaRiga();
    EXPECT_FALSE(s.NonCiStaRighe(1));
    EXPECT_TRUE(s.NonCiStaRighe(2));
    s.FineLavoro();
}

TEST(Pagine, NumeriEIntervallo)
{
    const struct {
        int da, a;
        QList<int> attese;
    } casi[] = {
        {0, 0, {1, 2, 3, 4, 5}}, {2, 3, {2, 3}}, {4, 0, {4, 5}}, {5, 9, {5}}, {6, 0, {}},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(QStringLiteral("da %1 a %2").arg(c.da).arg(c.a).toStdString());
        Lavoro l(true);
        l.opz.ScriviValore(QStringLiteral("PaginaDa"), 12, Variant(qint16(c.da)));
        l.opz.ScriviValore(QStringLiteral("PaginaA"), 12, Variant(qint16(c.a)));
        l.Avvia();
        for (int p = 1; p <= 5; ++p) {
            if (p > 1)
                l.s.NuovaPagina();
            EXPECT_EQ(l.s.PagCorr(), p);
            l.s.StampaRigaTesto(0, QStringLiteral("Pag. %1").arg(l.s.PagCorr()));
        }
        l.s.FineLavoro();
        QList<int> numeri;
        for (const PaginaStampa &p : l.reg->pagine) {
            numeri.append(p.numero);
            EXPECT_EQ(p.righe.at(0), QStringLiteral("Pag. %1").arg(p.numero));
        }
        EXPECT_EQ(numeri, c.attese);
        EXPECT_TRUE(l.reg->completa);
    }
}

// Rows of several styles measured before they print answer as the test after printing them does,
// at every position up to past the bottom margin, and the selected style stays as it is. A row
// in a style the job lacks measures as the selected one; text mode counts lines.
TEST(NonCiStaRighe, RigheDiPiuStiliComeDopoAverleStampate)
{
    const struct {
        const char *nome;
        bool testo;
        QString stileRiga; // the first row's style
    } casi[] = {
        {"grafico", false, QStringLiteral("Grande")},
        {"grafico, stile sconosciuto", false, QStringLiteral("Nessuno")},
        {"testo", true, QStringLiteral("Grande")},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        Lavoro l(c.testo, 40, 30, 2, 2);
        StileSta grande;
        grande.ogFont.Size = 16;
        l.s.AggStile(grande, QStringLiteral("Grande"));
        l.s.SelStile(QStringLiteral("CorpoCampo"));
        l.Avvia();
        Stampa &s = l.s;
        s.odInterl = 0.3;
        const double passo = c.testo ? 1 : 0.05;
        const double fondo = c.testo ? 28 : s.odAltPag() - s.odMrBas;
        int entrano = 0, non = 0;
        for (double y = fondo - 15 * (c.testo ? 1 : s.AltTesto() + 1); y <= fondo + passo; y += passo) {
            if (c.testo)
                s.oiRigaAtt = int(y);
            else
                s.odPosY = y;
            s.SelStile(QStringLiteral("CorpoCampo"));
            const bool prima = s.NonCiStaRighe(
                {{c.stileRiga, 1}, {QStringLiteral("CorpoCampo"), 1}, {QStringLiteral("CorpoCampo"), 5}});
            EXPECT_EQ(s.osStileAtt(), QStringLiteral("CorpoCampo"));
            s.SelStile(c.stileRiga);
            s.StampaTesto(0, QStringLiteral("Titolo"));
            s.NuovaRiga();
            s.SelStile(QStringLiteral("CorpoCampo"));
            s.StampaTesto(0, QStringLiteral("riga"));
            s.NuovaRiga();
            const bool dopo = s.NonCiStaRighe(5);
            EXPECT_EQ(prima, dopo) << "da " << y;
            ++(prima ? non : entrano);
        }
        // Both answers were given, so the sweep crossed the limit.
        EXPECT_GT(entrano, 0);
        EXPECT_GT(non, 0);
        s.FineLavoro();
    }
}
