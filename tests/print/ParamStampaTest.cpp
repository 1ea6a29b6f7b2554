// Page parameters of a job: precedence of the nine values, the reset after a bad value, the
// printer corrections, the destination step and the automatic PDF name.
#include "AziendaUtilStampe.h"
#include "Globali.h"
#include "OpzSta.h"
#include "ProvaStampe.h"
#include "Stampa.h"

namespace
{
using namespace AziendaUtilStampe;

const QString kSez = QStringLiteral("StampeFiscaliReg");
const QString kOpz = QStringLiteral("Opzioni Stampa");

class ParamStampa : public ProvaStampe
{
protected:
    void SetUp() override
    {
        ProvaStampe::SetUp();
        m_opz.oiStaVid = OpzSta::File;
        m_stampa.ogOpzSta = &m_opz;
    }
    struct Nove {
        double mrSin, mrDes, mrAlt, mrBas, fatt, dx, dy, interl;
        int forzaVert;
    };
    Nove Letti() const
    {
        return {m_stampa.odMrSin, m_stampa.odMrDes, m_stampa.odMrAlt,  m_stampa.odMrBas,    m_stampa.odFatt,
                m_stampa.odDx,    m_stampa.odDy,    m_stampa.odInterl, m_stampa.obForzaVert};
    }
    OpzSta m_opz;
    Stampa m_stampa;
};

// Where each of the nine keys stands and what the job gets.
struct CasoValore {
    const char *chiave;
    const char *propria; // value in the print's section, nullptr when missing
    const char *comune;  // value in "Opzioni Stampa" (common ini file)
    double atteso;
};

TEST_F(ParamStampa, OgniValoreDallaSezioneDellaStampaPoiOpzioniStampaPoiDefault)
{
    const CasoValore casi[] = {
        {"MrSin", "5", "8", 5},
        {"MrSin", nullptr, "8", 8},
        {"MrSin", nullptr, nullptr, 1},
        {"MrDes", "2,5", nullptr, 2.5},
        {"MrDes", nullptr, nullptr, 1},
        {"MrAlt", nullptr, "12", 12},
        {"MrAlt", nullptr, nullptr, 10},
        {"MrBas", "7", "9", 7},
        {"MrBas", nullptr, nullptr, 10},
        {"Fatt", nullptr, "0.8", 0.8},
        {"Fatt", nullptr, nullptr, 1},
        {"Dx", "3", nullptr, 3},
        {"Dx", nullptr, nullptr, 1},
        {"Dy", nullptr, "4", 4},
        {"Dy", nullptr, nullptr, 1},
        {"Interl", "0,5", "2", 0.5},
        {"Interl", nullptr, nullptr, 0},
        {"ForzaVert", nullptr, "-1", -1},
        {"ForzaVert", nullptr, nullptr, 0},
    };
    for (const CasoValore &c : casi) {
        SCOPED_TRACE(std::string(c.chiave) + " " + (c.propria ? c.propria : "-") + " " +
                     (c.comune ? c.comune : "-"));
        QFile::remove(gsFileIni);
        QFile::remove(gsFileIniCom);
        const QString chiave = QString::fromLatin1(c.chiave);
        if (c.propria)
            Ini(kSez, chiave, QString::fromLatin1(c.propria));
        if (c.comune)
            Ini(kOpz, chiave, QString::fromLatin1(c.comune), true);
        Stampa s;
        s.ogOpzSta = &m_opz;
        IniParamStampa(kSez, s);
        const QMap<QString, double> valori = {
            {"MrSin", s.odMrSin}, {"MrDes", s.odMrDes},   {"MrAlt", s.odMrAlt},
            {"MrBas", s.odMrBas}, {"Fatt", s.odFatt},     {"Dx", s.odDx},
            {"Dy", s.odDy},       {"Interl", s.odInterl}, {"ForzaVert", double(s.obForzaVert)},
        };
        EXPECT_NEAR(valori.value(chiave), c.atteso, 1e-6);
    }
}

TEST_F(ParamStampa, IlDefaultDelChiamanteValeSeNessunaSezioneHaLaChiave)
{
    ValoriPagina v;
    v.MrSin = Variant(15.0);
    v.MrAlt = Variant(qint32(20));
    IniParamStampa(kSez, m_stampa, v);
    EXPECT_DOUBLE_EQ(m_stampa.odMrSin, 15);
    EXPECT_DOUBLE_EQ(m_stampa.odMrAlt, 20);
    EXPECT_DOUBLE_EQ(m_stampa.odMrBas, 10);
    EXPECT_EQ(m_stampa.osChiaveSta, kSez);
    EXPECT_EQ(m_servizi.StaCorr(), &m_stampa);
}

TEST_F(ParamStampa, UnValoreErratoRiportaTuttiINoveAiDefaultDopoUnSoloAvviso)
{
    Ini(kSez, QStringLiteral("MrSin"), QStringLiteral("5"));
    Ini(kSez, QStringLiteral("Dx"), QStringLiteral("3"));
    Ini(kOpz, QStringLiteral("MrBas"), QStringLiteral("dieci"), true);
    ValoriPagina v;
    v.MrAlt = Variant(qint32(25));
    PilotaModali pilota;
    pilota.Premi(QStringLiteral("OK"));
    IniParamStampa(kSez, m_stampa, v);
    EXPECT_EQ(pilota.InAttesa(), 0);
    EXPECT_EQ(pilota.Titoli(), QStringList{QStringLiteral("Errore file ini")});
    EXPECT_EQ(pilota.Testi().value(0),
              QStringLiteral("(IniParamStampa) Problemi nei parametri dei margini\r\n"
                             "nel file di inizializzazione. \r\n"
                             "Uso i valori di default"));
    const Nove n = Letti();
    EXPECT_DOUBLE_EQ(n.mrSin, 1);
    EXPECT_DOUBLE_EQ(n.mrAlt, 25);
    EXPECT_DOUBLE_EQ(n.mrBas, 10);
    EXPECT_DOUBLE_EQ(n.dx, 1);
    EXPECT_EQ(n.forzaVert, 0);
}

TEST_F(ParamStampa, SenzaObMsgErrNessunAvviso)
{
    Ini(kSez, QStringLiteral("Fatt"), QStringLiteral("x"));
    m_stampa.obMsgErr = false;
    PilotaModali pilota;
    IniParamStampa(kSez, m_stampa);
    EXPECT_TRUE(pilota.Testi().isEmpty());
    EXPECT_DOUBLE_EQ(m_stampa.odFatt, 1);
}

TEST_F(ParamStampa, FattoreScalatoDalFattoreVideoDelleStampe)
{
    Ini(kSez, QStringLiteral("Fatt"), QStringLiteral("0,8"));
    gdRisVidSta = 1.25;
    IniParamStampa(kSez, m_stampa);
    EXPECT_NEAR(m_stampa.odFatt, 1.0, 1e-6);
}

TEST_F(ParamStampa, CorrezioniDellaStampanteSommateAOgniLavoro)
{
    m_opz.osNomeStampante = QStringLiteral("Laser Ufficio");
    Ini(QStringLiteral("Laser Ufficio"), QStringLiteral("MrSin"), QStringLiteral("5"));
    Ini(QStringLiteral("Laser Ufficio"), QStringLiteral("MrBas"), QStringLiteral("-2,5"), true);
    Ini(kSez, QStringLiteral("MrSin"), QStringLiteral("3"));
    for (int lavoro = 1; lavoro <= 2; ++lavoro) {
        SCOPED_TRACE(lavoro);
        Stampa s;
        s.ogOpzSta = &m_opz;
        IniParamStampa(kSez, s);
        EXPECT_DOUBLE_EQ(s.odMrSin, 8);
        EXPECT_DOUBLE_EQ(s.odMrDes, 1);
        EXPECT_DOUBLE_EQ(s.odMrBas, 7.5);
    }
}

TEST_F(ParamStampa, SenzaStampanteNelleOpzioniUsaQuellaCorrente)
{
    m_servizi.corrente = QStringLiteral("Corrente");
    Ini(QStringLiteral("Corrente"), QStringLiteral("MrAlt"), QStringLiteral("4"));
    IniParamStampa(kSez, m_stampa);
    EXPECT_DOUBLE_EQ(m_stampa.odMrAlt, 14);
}

struct CasoDestinazione {
    int dest;
    int modo;
    bool impostaStampante;
    bool valoriLetti;
};

TEST_F(ParamStampa, PassoDestinazioneSecondoDestinazioneEModo)
{
    const CasoDestinazione casi[] = {
        {OpzSta::Stampante, 0, true, true},  {OpzSta::Stampante, 1, true, false},
        {OpzSta::Stampante, 2, false, true}, {OpzSta::Video, 0, true, true},
        {OpzSta::File, 0, false, true},      {OpzSta::TestoFisso, 0, false, true},
    };
    Ini(kSez, QStringLiteral("MrSin"), QStringLiteral("6"));
    for (const CasoDestinazione &c : casi) {
        SCOPED_TRACE(QStringLiteral("dest %1 modo %2").arg(c.dest).arg(c.modo).toStdString());
        m_registro.clear();
        m_opz.oiStaVid = c.dest;
        Stampa s;
        s.ogOpzSta = &m_opz;
        IniParamStampa(kSez, s, {}, c.modo);
        EXPECT_EQ(m_registro.contains(QStringLiteral("ImpostaStampante()")), c.impostaStampante);
        EXPECT_DOUBLE_EQ(s.odMrSin, c.valoriLetti ? 6 : 1);
    }
}

TEST_F(ParamStampa, PdfAutomaticoPreparaNomeParametriEdEmail)
{
    MenuServer &menu = Menu();
    menu.impostaParametro(QStringLiteral("PdfNomeFile"), QStringLiteral("§CodiceAzie§_§CodSta§"));
    menu.impostaParametro(QStringLiteral("codiceazie"), QStringLiteral("001"));
    menu.impostaParametro(QStringLiteral("UsaPdfCreator"), QStringLiteral("S"));
    m_opz.oiStaVid = OpzSta::Stampante;
    m_opz.osChiaveSta = QStringLiteral("REGIVA");
    m_opz.ScriviValore(QStringLiteral("PdfAutomAbil"), 12, Variant(true));
    m_opz.ScriviValore(QStringLiteral("EmailInvia"), 12, Variant(true));
    IniParamStampa(kSez, m_stampa);
    EXPECT_EQ(m_opz.LeggiValore(QStringLiteral("PdfNomeFile")).toString(), QStringLiteral("001_REGIVA"));
    const QList<Variant> par = m_opz.LeggiValore(QStringLiteral("PdfAutomImpPar")).toArray();
    ASSERT_EQ(par.size(), 5);
    EXPECT_EQ(par.at(0).toString(), gsFileIni);
    EXPECT_EQ(par.at(1).toString(), gsFileIniCom);
    EXPECT_EQ(par.at(2).toString(), QStringLiteral("S"));
    EXPECT_EQ(m_servizi.preparaEmail, 1);

    // A job whose engine does not make the PDF itself prepares no e-mail.
    Stampa altro;
    altro.ogOpzSta = &m_opz;
    altro.ScriviPar(QStringLiteral("AttivaPdfAutom"), 2, Variant(qint16(0)));
    IniParamStampa(kSez, altro);
    EXPECT_EQ(m_servizi.preparaEmail, 1);
}

TEST_F(ParamStampa, NomePdfDellEsempio)
{
    Menu().impostaParametro(QStringLiteral("codiceazie"), QStringLiteral("001"));
    OpzSta o;
    o.osChiaveSta = QStringLiteral("REGIVA");
    const QDateTime momento(QDate(2025, 12, 31), QTime(9, 5, 59));
    EXPECT_EQ(NomePdfAutomatico(QStringLiteral("§CodiceAzie§_§CodSta§_§DataRov§§Ora§"), o, momento),
              QStringLiteral("001_REGIVA_202512310905"));
    EXPECT_EQ(NomePdfAutomatico(QStringLiteral("registro iva"), o, momento), QStringLiteral("registro iva"));
    EXPECT_EQ(NomePdfAutomatico(QStringLiteral("§Altro§_§codsta§"), o, momento),
              QStringLiteral("§Altro§_REGIVA"));
}

TEST_F(ParamStampa, NomePdfTuttiISegnapostoConUnSoloMomento)
{
    MenuServer &menu = Menu();
    menu.impostaNomeTerminale(QStringLiteral("T01"));
    menu.impostaParametro(QStringLiteral("Login"), QStringLiteral("mario"));
    menu.impostaParametro(QStringLiteral("Gruppo"), QStringLiteral("G1"));
    menu.impostaParametro(QStringLiteral("descazie"), QStringLiteral("Rossi S.r.l."));
    menu.impostaParametro(QStringLiteral("idazienda"), QStringLiteral("42"));
    OpzSta o;
    o.osChiaveSta = QStringLiteral("K");
    o.ScriviValore(QStringLiteral("StampaCaption"), 12, Variant(QStringLiteral("Registri IVA")));
    o.ScriviValore(QStringLiteral("StampaDescPrg"), 12, Variant(QStringLiteral("Stampa registri")));
    // One second before midnight: every date placeholder must still show the same day.
    const QDateTime momento(QDate(2025, 3, 1), QTime(23, 59, 59));
    EXPECT_EQ(
        NomePdfAutomatico(QStringLiteral("§Terminale§ §Login§ §Gruppo§ §DescAzie§ §IdAzienda§ §DescPrg§ "
                                         "§Titolo§ §Data§ §DataLong§ §DataAbb§ §Ora§"),
                          o, momento),
        QStringLiteral("T01 mario G1 Rossi S.r.l. 42 Stampa registri Registri IVA 01032025 01 marzo 2025 "
                       "01 mar 2025 2359"));
}

TEST_F(ParamStampa, ValoriNelNomePdfNonEsconoDallaCartella)
{
    Menu().impostaParametro(QStringLiteral("descazie"), QStringLiteral("../../home/altri/.ssh/x"));
    OpzSta o;
    o.ScriviValore(QStringLiteral("StampaCaption"), 12, Variant(QStringLiteral("A\\B:C")));
    const QString nome =
        NomePdfAutomatico(QStringLiteral("§DescAzie§-§Titolo§"), o, QDateTime::currentDateTime());
    EXPECT_FALSE(nome.contains(u'/')) << nome.toStdString();
    EXPECT_FALSE(nome.contains(u'\\'));
    EXPECT_FALSE(nome.contains(QStringLiteral("..")));
    EXPECT_EQ(nome, QStringLiteral("._._home_altri_.ssh_x-A_B_C"));
}

} // namespace
