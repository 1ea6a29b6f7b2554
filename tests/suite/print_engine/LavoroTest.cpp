#include "Falsi.h"
#include "LavoroPiccolo.h"
#include "OpzSta.h"
#include "Stampa.h"
#include "StampaQt.h"
#include "UscitaRegistra.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
// A caller's page loop: a room test before each line, a new page when full, a stop test after each line.
int StampaRighe(Stampa &s, int piRighe)
{
    int stampate = 0;
    s.PrimaPagina();
    for (int i = 0; i < piRighe; ++i) {
        if (s.NonCiStaRighe(1))
            s.NuovaPagina();
        s.StampaRigaTesto(0, QStringLiteral("riga %1").arg(i + 1));
        if (s.Interrotta())
            break;
        ++stampate;
    }
    return stampate;
}
} // namespace

TEST(Lavoro, InterruzioneChiudeIlLavoroEAzzeraStaAtt)
{
    OpzSta o;
    o.oiStaVid = OpzSta::TestoFisso;
    o.oiFisRighe = 10;
    ProprietarioFalso owner;
    StampaInCorsoFalsa progress;
    progress.fermaAllaPagina = 3;
    Stampa s;
    auto *reg = new UscitaRegistra;
    s.UsaUscita(std::unique_ptr<UscitaStampa>(reg));
    s.ogOpzSta = &o;
    s.ogChiamante = &owner;
    s.ofrmStampaInCorso = &progress;
    s.oiInterrompi = 0;
    ASSERT_FALSE(s.AvviaLavoro(1));
    EXPECT_EQ(progress.job, &s);
    EXPECT_EQ(StampaRighe(s, 100), 20);
    EXPECT_TRUE(s.Interrotta());
    s.StampaRigaTesto(0, QStringLiteral("dopo lo stop"));
    s.FineLavoro();
    EXPECT_EQ(owner.oiStaAtt, 0);
    EXPECT_EQ(owner.chiamate, 1);
    EXPECT_TRUE(progress.chiusa);
    EXPECT_EQ(progress.pagine, (QList<int>{1, 2, 3}));
    EXPECT_TRUE(reg->chiusa);
    EXPECT_FALSE(reg->completa) << "a stopped job is not complete";
    ASSERT_EQ(reg->pagine.size(), 2) << "the page being built when the stop came is not handed over";
    s.FineLavoro();
    EXPECT_EQ(owner.chiamate, 1) << "ending twice clears the flag once";
}

TEST(Lavoro, NonAvviatoAccettaLeChiamateENonStampa)
{
    OpzSta o;
    o.oiStaVid = OpzSta::File;
    o.osFileName.clear();
    ProprietarioFalso owner;
    StampaInCorsoFalsa progress;
    Stampa s;
    s.ogOpzSta = &o;
    s.ogChiamante = &owner;
    s.ofrmStampaInCorso = &progress;
    EXPECT_TRUE(s.AvviaLavoro(1));
    EXPECT_TRUE(s.AvviaLavoro(1)) << "asking again gives the same answer";
    EXPECT_EQ(s.osErrore(),
              QStringLiteral("In caso di stampa su file è obbligatorio specificare il nome file."));
    StampaLavoroPiccolo(s);
    EXPECT_FALSE(s.NonCiStaRighe(1000));
    EXPECT_FALSE(s.Interrotta());
    EXPECT_EQ(s.PagCorr(), 0);
    EXPECT_EQ(owner.oiStaAtt, 1);
    s.FineLavoro();
    EXPECT_EQ(owner.oiStaAtt, 0);
    EXPECT_TRUE(progress.pagine.isEmpty());
    EXPECT_EQ(progress.job, nullptr);
}

TEST(Lavoro, FineLavoroDimenticataAzzeraComunqueStaAtt)
{
    OpzSta o;
    ProprietarioFalso owner;
    {
        Stampa s;
        s.UsaUscita(std::make_unique<UscitaRegistra>());
        s.ogOpzSta = &o;
        s.ogChiamante = &owner;
        ASSERT_FALSE(s.AvviaLavoro(2));
        s.PrimaPagina();
    }
    EXPECT_EQ(owner.oiStaAtt, 0);
}

TEST(Lavoro, RegistraOgniChiamataEProprieta)
{
    OpzSta o;
    Stampa s;
    auto *reg = new UscitaRegistra;
    s.UsaUscita(std::unique_ptr<UscitaStampa>(reg));
    s.ogOpzSta = &o;
    EXPECT_EQ(s.LeggiPar(QStringLiteral("attivapdfautom")).toLong(), -1);
    s.ScriviPar(QStringLiteral("AttendiPdfNoStampa"), 12, Variant(qint16(-1)));
    EXPECT_EQ(s.LeggiPar(QStringLiteral("ATTENDIPDFNOSTAMPA")).toLong(), -1);
    EXPECT_TRUE(s.LeggiPar(QStringLiteral("MaiScritta")).isEmpty());
    ASSERT_FALSE(s.AvviaLavoro(2));
    EXPECT_GT(s.odLarPag(), s.odAltPag()) << "landscape";
    s.ImpStato(6);
    EXPECT_EQ(s.oiStato(), 6);
    StampaLavoroPiccolo(s);
    s.FineLavoro();
    EXPECT_TRUE(reg->completa);
    EXPECT_EQ(reg->ultimaSegnalata, 2);
    EXPECT_EQ(reg->chiamate.first(), QStringLiteral("AvviaLavoro(2)"));
    EXPECT_EQ(reg->chiamate.last(), QStringLiteral("FineLavoro"));
    EXPECT_TRUE(reg->chiamate.contains(QStringLiteral("StampaCampo(3,-244,00,D)")));
    EXPECT_EQ(reg->chiamate.count(QStringLiteral("NuovaPagina")), 1);
    const QStringList p2 = UscitaRegistra::Righe(reg->pagine.at(1));
    EXPECT_EQ(p2.at(0), QStringLiteral("REGISTRO DI PROVA"));
    EXPECT_EQ(p2.at(2), QStringLiteral("Pag. 002"));
    EXPECT_EQ(p2.at(3), QStringLiteral("31/01/2025\tFattura n. 3; Bianchi\t12.345,67"));
    EXPECT_EQ(p2.at(4), QStringLiteral("Totale\t13.321,67"));
    // The totals amount ends where the amount column ends.
    const OpDisegno &totale = reg->pagine.at(1).operazioni.constLast();
    const OpDisegno &importo = reg->pagine.at(0).operazioni.at(reg->pagine.at(0).operazioni.size() - 3);
    EXPECT_EQ(importo.testo, QStringLiteral("-244,00"));
    EXPECT_NEAR(totale.x2, importo.x2, 1e-9);
}

TEST(Anteprima, PagineContinuaEStampaTerminata)
{
    OpzSta o;
    o.oiStaVid = OpzSta::Video;
    AnteprimaFalsa vis;
    ProprietarioFalso owner;
    Stampa s;
    s.ogOpzSta = &o;
    s.ofrmVStampa = &vis;
    s.ogChiamante = &owner;
    s.odFatt = 0.5;
    ASSERT_FALSE(s.AvviaLavoro(1));
    StampaLavoroPiccolo(s);
    s.FineLavoro();
    EXPECT_EQ(vis.job, &s);
    EXPECT_EQ(vis.eventi, (QStringList{"ImpostaStampa", "Pagina 1", "Abilita", "Continua", "Pagina 2",
                                       "Stampa Terminata"}));
    ASSERT_EQ(vis.dimensioni.size(), 2);
    EXPECT_NEAR(vis.dimensioni.at(0).width(), 210 * 48 / 25.4, 1.0) << "A4 at half of 96 dpi";
    EXPECT_EQ(s.oiUltPag, 2);
    EXPECT_EQ(owner.oiStaAtt, 0);
}

TEST(Anteprima, UscitaDallAnteprimaFermaIlLavoro)
{
    OpzSta o;
    o.oiStaVid = OpzSta::Video;
    AnteprimaFalsa vis;
    Stampa s;
    s.ogOpzSta = &o;
    s.ofrmVStampa = &vis;
    vis.allaContinua = [&s] {
        s.obFineVis = true;
        s.oiInterrompi = 2;
    };
    ASSERT_FALSE(s.AvviaLavoro(1));
    const int stampate = StampaRighe(s, 500);
    EXPECT_TRUE(s.Interrotta());
    EXPECT_LT(stampate, 500);
    s.FineLavoro();
    // The preview left with its exit button stays open, saying the print was stopped.
    EXPECT_EQ(vis.eventi,
              (QStringList{"ImpostaStampa", "Pagina 1", "Abilita", "Continua", "Stampa interrotta"}));
}

TEST(Anteprima, SenzaFinestraIlLavoroNonParte)
{
    OpzSta o;
    o.oiStaVid = OpzSta::Video;
    ProprietarioFalso owner;
    Stampa s;
    s.ogOpzSta = &o;
    s.ogChiamante = &owner;
    EXPECT_TRUE(s.AvviaLavoro(1));
    s.FineLavoro();
    EXPECT_EQ(owner.oiStaAtt, 0);
}

TEST(Email, PdfInviatoODatiMancanti)
{
    const EsitoEmail inviata{EsitoEmail::Inviata, QString()};
    const EsitoEmail rifiutata{EsitoEmail::AccessoRifiutato, QStringLiteral("Accesso rifiutato")};
    const struct {
        bool dati, rispostaFinestra;
        QList<EsitoEmail> risposte;
        int inviati, richieste;
        const char *esito;
    } casi[] = {
        {true, false, {inviata}, 1, 0, "Email inviata a x con allegato il file "},
        {true,
         false,
         {{EsitoEmail::NonInviata, QStringLiteral("Server non raggiungibile")}},
         1,
         0,
         "Server non raggiungibile"},
        {false, false, {inviata}, 0, 1, "Mancano dati necessari per l'invio dell'email"},
        // A refused login asks the data again and sends once more; given up, the refusal stays.
        {true, true, {rifiutata, inviata}, 2, 1, "Email inviata a x"},
        {true, false, {rifiutata}, 1, 1, "Accesso rifiutato"},
    };
    for (const auto &c : casi) {
        QTemporaryDir dir;
        OpzSta o;
        o.ScriviValore(QStringLiteral("PdfAutomAbil"), 12, Variant(true));
        o.ScriviValore(QStringLiteral("PdfNomeFile"), 12, Variant(QStringLiteral("001_REGIVA")));
        o.osPathDefault = dir.path();
        o.ScriviValore(QStringLiteral("EmailInvia"), 12, Variant(true));
        if (c.dati)
            for (const char *n : {"EmailLogin", "EmailPwd", "EmailServerSMTP", "EmailTo"})
                o.ScriviValore(QString::fromLatin1(n), 12, Variant(QStringLiteral("x")));
        EmailFalsa email;
        email.risposte = c.risposte;
        StampaInCorsoFalsa progress;
        progress.rispostaEmail = c.rispostaFinestra;
        Stampa s;
        s.ogOpzSta = &o;
        s.ogServizioEmail = &email;
        s.ofrmStampaInCorso = &progress;
        ASSERT_FALSE(s.AvviaLavoro(1)) << s.osErrore().toStdString();
        StampaLavoroPiccolo(s);
        s.FineLavoro();
        EXPECT_EQ(email.inviati.size(), c.inviati);
        if (c.inviati) {
            EXPECT_EQ(email.inviati.at(0), dir.filePath(QStringLiteral("001_REGIVA.pdf")));
        }
        EXPECT_TRUE(s.osEsitoEmail().startsWith(QString::fromUtf8(c.esito)))
            << s.osEsitoEmail().toStdString();
        EXPECT_EQ(progress.richiesteEmail, c.richieste);
        EXPECT_EQ(s.osFileProdotto(), dir.filePath(QStringLiteral("001_REGIVA.pdf")));
    }
}
