// Job set-up and the ten styles with the personal fonts of the ini files and of the common
// database.
#include "AziendaUtilStampe.h"
#include "DbConnessioni.h"
#include "FrmVStampa.h"
#include "Globali.h"
#include "ProvaStampe.h"
#include "SchemaDb.h"
#include "Stampa.h"
#include "frmStampaInCorso.h"

namespace
{
using namespace AziendaUtilStampe;

class Stili : public ProvaStampe
{
protected:
    void SetUp() override
    {
        ProvaStampe::SetUp();
        m_stampa.osChiaveSta = QStringLiteral("StampeFiscaliReg");
    }
    void Definisci()
    {
        StileSta stile;
        DefStiliIntest(m_stampa, stile);
        DefStiliCorpo(m_stampa, stile);
    }
    FontSta Font(const char *nome) { return m_stampa.Stile(QString::fromLatin1(nome)).ogFont; }

    Stampa m_stampa;
};

struct StileAtteso {
    const char *nome;
    const char *font;
    double size;
    bool bold;
};

TEST_F(Stili, SenzaFontPersonaliIDieciStiliHannoIFontDellaTabella)
{
    const StileAtteso attesi[] = {
        {"TestaAzienda", "arial", 9, false},   {"Titolo", "arial", 9, true},
        {"TestaData", "arial", 10, false},     {"TestaTitolo", "arial", 12, true},
        {"CorpoLab", "arial", 8, true},        {"CorpoLab2", "arial", 10, false},
        {"CorpoCampo", "arial", 8, false},     {"CorpoLabComp", "arial", 7, true},
        {"CorpoCampoComp", "arial", 7, false}, {"LarghezzaFissa", "Courier New", 8, false},
    };
    Definisci();
    for (const StileAtteso &s : attesi) {
        SCOPED_TRACE(s.nome);
        const StileSta &st = m_stampa.Stile(QString::fromLatin1(s.nome));
        EXPECT_TRUE(st.obDefinito);
        EXPECT_EQ(st.ogFont.Name, QString::fromLatin1(s.font));
        EXPECT_DOUBLE_EQ(st.ogFont.Size, s.size);
        EXPECT_EQ(st.ogFont.Bold, s.bold);
        EXPECT_FALSE(st.ogFont.Italic || st.ogFont.Underline || st.ogFont.Strikethrough);
    }
    EXPECT_EQ(m_stampa.LeggiPar(QStringLiteral("AttendiPdfNoStampa")).toLong(), 0);
}

TEST_F(Stili, UnoStileCorpoCambiaSoloNelPassaggioDelCorpo)
{
    Ini(QStringLiteral("StampeFiscaliReg"), QStringLiteral("FontPersCor"), QStringLiteral("1"));
    Ini(QStringLiteral("StampeFiscaliReg"), QStringLiteral("CodiceFontCor1"), QStringLiteral("CorpoCampo"));
    Ini(QStringLiteral("StampeFiscaliReg"), QStringLiteral("CorpoCampo_Bold"), QStringLiteral("VERO"));
    StileSta stile;
    DefStiliIntest(m_stampa, stile);
    EXPECT_FALSE(m_stampa.Stile(QStringLiteral("CorpoCampo")).obDefinito);
    DefStiliCorpo(m_stampa, stile);
    EXPECT_TRUE(Font("CorpoCampo").Bold);
    EXPECT_FALSE(Font("CorpoCampoComp").Bold);
}

TEST_F(Stili, UnoStileIntestazioneCambiaInEntrambiIPassaggi)
{
    Ini(QStringLiteral("StampeFiscaliReg"), QStringLiteral("FontPersTes"), QStringLiteral("1"));
    Ini(QStringLiteral("StampeFiscaliReg"), QStringLiteral("FontPersCor"), QStringLiteral("1"));
    Ini(QStringLiteral("StampeFiscaliReg"), QStringLiteral("CodiceFontCor1"), QStringLiteral("Titolo"));
    Ini(QStringLiteral("StampeFiscaliReg"), QStringLiteral("Titolo_Name"), QStringLiteral("Verdana"));
    Ini(QStringLiteral("StampeFiscaliReg"), QStringLiteral("Titolo_Size"), QStringLiteral("11,5"));
    StileSta stile;
    DefStiliIntest(m_stampa, stile);
    EXPECT_EQ(Font("Titolo").Name, QStringLiteral("Verdana"));
    // Put back by hand: the body pass must change it again.
    m_stampa.Stile(QStringLiteral("Titolo")).ogFont.Name = QStringLiteral("arial");
    DefStiliCorpo(m_stampa, stile);
    EXPECT_EQ(Font("Titolo").Name, QStringLiteral("Verdana"));
    EXPECT_DOUBLE_EQ(Font("Titolo").Size, 11.5);
    EXPECT_TRUE(Font("Titolo").Bold);
}

TEST_F(Stili, ZeroNellaSezioneDellaStampaPrendeOpzioniStampa)
{
    Ini(QStringLiteral("StampeFiscaliReg"), QStringLiteral("FontPersTes"), QStringLiteral("0"));
    Ini(QStringLiteral("StampeFiscaliReg"), QStringLiteral("CodiceFontCor1"), QStringLiteral("TestaData"));
    Ini(QStringLiteral("StampeFiscaliReg"), QStringLiteral("TestaData_Size"), QStringLiteral("20"));
    Ini(QStringLiteral("Opzioni Stampa"), QStringLiteral("FontPersTes"), QStringLiteral("2"), true);
    Ini(QStringLiteral("Opzioni Stampa"), QStringLiteral("CodiceFontCor1"), QStringLiteral("Inesistente"),
        true);
    Ini(QStringLiteral("Opzioni Stampa"), QStringLiteral("CodiceFontCor2"), QStringLiteral("TestaData"),
        true);
    Ini(QStringLiteral("Opzioni Stampa"), QStringLiteral("TestaData_Size"), QStringLiteral("14"), true);
    Definisci();
    EXPECT_DOUBLE_EQ(Font("TestaData").Size, 14);
}

TEST_F(Stili, VociVuoteOSconosciuteSonoSaltate)
{
    Ini(QStringLiteral("Opzioni Stampa"), QStringLiteral("FontPersCor"), QStringLiteral("3"));
    Ini(QStringLiteral("Opzioni Stampa"), QStringLiteral("CodiceFontCor1"), QStringLiteral(""));
    Ini(QStringLiteral("Opzioni Stampa"), QStringLiteral("CodiceFontCor2"), QStringLiteral("NonCe"));
    Ini(QStringLiteral("Opzioni Stampa"), QStringLiteral("NonCe_Bold"), QStringLiteral("S"));
    Ini(QStringLiteral("Opzioni Stampa"), QStringLiteral("CodiceFontCor3"), QStringLiteral("CorpoLab"));
    Ini(QStringLiteral("Opzioni Stampa"), QStringLiteral("CorpoLab_Size"), QStringLiteral("non numero"));
    Ini(QStringLiteral("Opzioni Stampa"), QStringLiteral("CorpoLab_Bold"), QStringLiteral("no"));
    Definisci();
    EXPECT_FALSE(m_stampa.Stile(QStringLiteral("NonCe")).obDefinito);
    EXPECT_DOUBLE_EQ(Font("CorpoLab").Size, 8);
    EXPECT_FALSE(Font("CorpoLab").Bold);
}

TEST_F(Stili, BoldMancanteLasciaIlGrassetto)
{
    Ini(QStringLiteral("Opzioni Stampa"), QStringLiteral("FontPersCor"), QStringLiteral("1"));
    Ini(QStringLiteral("Opzioni Stampa"), QStringLiteral("CodiceFontCor1"), QStringLiteral("CorpoLab"));
    Ini(QStringLiteral("Opzioni Stampa"), QStringLiteral("CorpoLab_Name"), QStringLiteral("Tahoma"));
    Definisci();
    EXPECT_EQ(Font("CorpoLab").Name, QStringLiteral("Tahoma"));
    EXPECT_TRUE(Font("CorpoLab").Bold);
}

// Personal fonts of the common database arrive through PreparaSta as "FFPers-§-" styles.
struct CasoProgr {
    const char *progr;
    const char *atteso; // font name CorpoLab ends with
};

TEST_F(Stili, ProgrCopiaIlFontPersonaleOppureUsaLeAltreChiavi)
{
    const QString file = m_dir.filePath(QStringLiteral("comune.sqlite"));
    QString errore;
    ASSERT_TRUE(SchemaDb::CreaFileComune(file, &errore)) << errore.toStdString();
    DbConnessioni db;
    const QString conn = db.ApriConnessione(file);
    ASSERT_FALSE(conn.isEmpty());
    const QString ins =
        QStringLiteral("INSERT INTO StaLasFontPers (Nome, Size, Bold, Italic, Strike, Underline, "
                       "Progressivo) VALUES (?,?,?,?,?,?,?)");
    ASSERT_TRUE(db.Esegui(conn, ins,
                          {QStringLiteral("Garamond"), 13.0, QStringLiteral("N"), QStringLiteral("S"),
                           QStringLiteral("N"), QStringLiteral("N"), qint32(7)})
                    .ok());
    ASSERT_TRUE(db.Esegui(conn, ins,
                          {QStringLiteral("Bodoni"), 13.0, QStringLiteral("N"), QStringLiteral("S"),
                           QStringLiteral("N"), QStringLiteral("N"), qint32(120)})
                    .ok());
    ggDbase = &db;
    gsConnMenu = conn;

    const CasoProgr casi[] = {{"7", "Garamond"}, {"120", "Bodoni"}, {"33", "Tahoma"}};
    Ini(QStringLiteral("Opzioni Stampa"), QStringLiteral("FontPersCor"), QStringLiteral("1"));
    Ini(QStringLiteral("Opzioni Stampa"), QStringLiteral("CodiceFontCor1"), QStringLiteral("CorpoLab"));
    Ini(QStringLiteral("Opzioni Stampa"), QStringLiteral("CorpoLab_Name"), QStringLiteral("Tahoma"));
    for (const CasoProgr &c : casi) {
        SCOPED_TRACE(c.progr);
        Ini(QStringLiteral("Opzioni Stampa"), QStringLiteral("CorpoLab_Progr"), QString::fromLatin1(c.progr));
        Stampa s;
        PreparaSta(s, Variant(true));
        StileSta stile;
        DefStiliIntest(s, stile);
        DefStiliCorpo(s, stile);
        const FontSta f = s.Stile(QStringLiteral("CorpoLab")).ogFont;
        EXPECT_EQ(f.Name, QString::fromLatin1(c.atteso));
        const bool copiato = f.Name != QStringLiteral("Tahoma");
        EXPECT_EQ(f.Italic, copiato);
        EXPECT_DOUBLE_EQ(f.Size, copiato ? 13 : 8);
    }
    ggDbase = nullptr;
    gsConnMenu.clear();
    EXPECT_EQ(NomeFontPers(7), QStringLiteral("FFPers-§-07"));
    EXPECT_EQ(NomeFontPers(120), QStringLiteral("FFPers-§-0120"));
}

TEST_F(Stili, PreparaStaImpostaIMembriDelLavoro)
{
    gsDirImmagini = QStringLiteral("/srv/immagini");
    Menu().impostaNomeTerminale(QStringLiteral("T07"));
    Stampa s;
    PreparaSta(s, Variant(qint32(0)), Variant(qint32(0)));
    EXPECT_EQ(s.ofrmVStampa, &FrmVStampa::Istanza());
    EXPECT_EQ(s.ofrmStampaInCorso, &frmStampaInCorso::Istanza());
    EXPECT_FALSE(FrmVStampa::Istanza().isVisible());
    EXPECT_EQ(s.osCodPrg, QStringLiteral("T07"));
    EXPECT_FALSE(s.osDirTemp.isEmpty());
    EXPECT_TRUE(s.obMsgErr);
    EXPECT_EQ(s.osStileLab, QStringLiteral("CorpoLab"));
    EXPECT_EQ(s.osStileCampo, QStringLiteral("CorpoCampo"));
    EXPECT_EQ(s.LeggiPar(QStringLiteral("AttendiPdfNoStampa")).toLong(), -1);
    EXPECT_EQ(s.LeggiPar(QStringLiteral("DirImgEmail")).toString(), QStringLiteral("/srv/immagini"));
}

} // namespace
