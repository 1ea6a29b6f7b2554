#include "AmbienteStampeProva.h"
#include "AziendaUtilStampeEmail.h"
#include "AziendaUtilStampeFinestre.h"
#include "ErroreEmail.h"
#include "IAiutoEmailCliente.h"
#include "IRichiestaDatiEmail.h"
#include "MessaggioEmail.h"
#include "OpzSta.h"
#include "Stampa.h"
#include "StampaQt.h"

#include <QLabel>
#include <QLineEdit>

using namespace AziendaUtilStampe;

namespace
{
class Email : public AmbienteStampeProva
{
protected:
    void SetUp() override
    {
        AmbienteStampeProva::SetUp();
        m_stampa.ogOpzSta = &m_opz;
        m_opz.osChiaveSta = QStringLiteral("StRegIva");
        m_opz.ScriviValore(QStringLiteral("EmailInvia"), 12, true);
        ImpStaCorr(&m_stampa);
    }
    void TearDown() override
    {
        RilasciaStaCorr(&m_stampa);
        AmbienteStampeProva::TearDown();
    }
    void impostazioniComplete()
    {
        for (const auto &[nome, valore] : QList<std::pair<QString, QString>>{
                 {QStringLiteral("EmailLogin"), QStringLiteral("studio")},
                 {QStringLiteral("EmailPwd"), QStringLiteral("segreta")},
                 {QStringLiteral("EmailServerSMTP"), QStringLiteral("posta.example.it")},
                 {QStringLiteral("EmailTo"), QStringLiteral("cliente@example.it")},
                 {QStringLiteral("EmailTipoInvio"), QStringLiteral("C")},
                 {QStringLiteral("EmailInd"), QStringLiteral("studio@example.it")},
                 {QStringLiteral("EmailCentro"), QStringLiteral("Studio Rossi")},
                 {QStringLiteral("EmailNumTesto"), QStringLiteral("2")},
                 {QStringLiteral("EmailFlagNotifica"), QStringLiteral("S")},
                 {QStringLiteral("EmailNumPorta"), QStringLiteral("587")}})
            menu().impostaParametro(nome, valore);
        eseguiComune(QStringLiteral("INSERT INTO Appoggio (Codice, Descr2, Memo2) VALUES (?, ?, ?)"),
                     {QStringLiteral("PdfEmail"),
                      QStringLiteral("§Titolo§ §CodSta§ del §Data§\r\nBcc: x@y.it"),
                      QStringLiteral("Terminale §Terminale§, ore §OraRid§ (§Ora§)")});
    }

    Stampa m_stampa;
    OpzSta m_opz;
};

class RichiestaProva : public IRichiestaDatiEmail
{
public:
    std::function<bool(OpzSta *)> risposta;
    bool RichDatiEmail(OpzSta *pgOpzSta) override { return risposta(pgOpzSta); }
};

class AiutoProva : public IAiutoEmailCliente
{
public:
    Risposta risposta;
    QString colonne;
    QList<std::pair<QString, QString>> parametri;
    QLineEdit *campo = nullptr;
    Risposta ApriAiuto(QLineEdit *pgCampo, QLabel *, int, const QString &, const QString &psColonne,
                       const QList<std::pair<QString, QString>> &pgParametri) override
    {
        campo = pgCampo;
        colonne = psColonne;
        parametri = pgParametri;
        return risposta;
    }
};
} // namespace

TEST(Segnaposti, OggettoETesto)
{
    ValoriSegnaposti v;
    v.persOgg = QStringLiteral("Invio del §Data§");
    v.titolo = QStringLiteral("Registri IVA");
    v.descPrg = QStringLiteral("Stampa registri");
    v.terminale = QStringLiteral("T01");
    v.codSta = QStringLiteral("StRegIva");
    const QDateTime ora(QDate(2024, 3, 5), QTime(14, 7));
    struct Caso {
        QString testo;
        bool oggetto;
        QString atteso;
    };
    const QList<Caso> casi = {
        {QStringLiteral("§Titolo§ del §Data§"), true, QStringLiteral("Registri IVA del 05/03/2024")},
        {QStringLiteral("§PersOgg§"), true, QStringLiteral("Invio del 05/03/2024")},
        // The subject knows "Ora" and not "OraRid"; the text the other way round.
        {QStringLiteral("ore §Ora§ §OraRid§"), true, QStringLiteral("ore 14:07 §OraRid§")},
        {QStringLiteral("ore §Ora§ §OraRid§"), false, QStringLiteral("ore §Ora§ 1407")},
        {QStringLiteral("§DataRov§ §DataLong§ §DataAbb§"), false,
         QStringLiteral("20240305 05/marzo/2024 05/mar/2024")},
        {QStringLiteral("§descprg§ su §TERMINALE§ (§CodSta§)"), false,
         QStringLiteral("Stampa registri su T01 (StRegIva)")},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(RiempiSegnaposti(c.testo, v, ora, c.oggetto), c.atteso) << c.testo.toStdString();
}

TEST(MittenteEmail, DecoratoSecondoIlTipoDiInvio)
{
    const QString centro = QStringLiteral("Studio Rossi");
    const QString ind = QStringLiteral("studio@example.it");
    const QString decorato = QStringLiteral("\"Studio Rossi\" <studio@example.it>");
    struct Caso {
        QString tipo, indirizzo, atteso;
    };
    for (const Caso &c : QList<Caso>{{QStringLiteral("C"), ind, decorato},
                                     {QStringLiteral("o"), ind, decorato},
                                     {QStringLiteral("S"), ind, ind},
                                     {QStringLiteral("e"), ind, ind},
                                     {QStringLiteral("C"), QString(), QString()}})
        EXPECT_EQ(IndirizzoDecorato(c.indirizzo, c.tipo, centro), c.atteso) << c.tipo.toStdString();
}

TEST(MittenteEmail, ColonnaPredefinita)
{
    for (const auto &[valore, colonna] : QList<std::pair<QString, int>>{{QStringLiteral("Amm"), 2},
                                                                        {QStringLiteral("amministrativo"), 2},
                                                                        {QStringLiteral("7"), 4},
                                                                        {QStringLiteral("3"), 3},
                                                                        {QStringLiteral("Sped"), 4},
                                                                        {QStringLiteral("0"), 1},
                                                                        {QStringLiteral("altro"), 1}})
        EXPECT_EQ(ColonnaEmailPredef(valore), colonna) << valore.toStdString();
}

TEST_F(Email, DatiMancantiErrore123)
{
    menu().impostaParametro(QStringLiteral("EmailLogin"), QStringLiteral("studio"));
    menu().impostaParametro(QStringLiteral("EmailServerSMTP"), QStringLiteral("posta.example.it"));
    m_opz.ScriviValore(QStringLiteral("EmailToTemp"), 12, QStringLiteral("temp@example.it"));
    try {
        PreparaEmail(QString());
        FAIL() << "no error";
    } catch (const ErroreEmail &e) {
        EXPECT_EQ(e.numero(), -123);
        EXPECT_EQ(e.descrizione(),
                  QStringLiteral("Mancano dati necessari per l'invio dell'email\r\n - Login: studio - "
                                 "pwd compilata: No - SMTP: posta.example.it - Emailto:  - "
                                 "Ind.Temp: temp@example.it"));
    }
    // No recipient anywhere.
    menu().impostaParametro(QStringLiteral("EmailPwd"), QStringLiteral("segreta"));
    m_opz.ScriviValore(QStringLiteral("EmailToTemp"), 12, QString());
    EXPECT_THROW(PreparaEmail(QString()), ErroreEmail);
    // A print not to be sent asks for nothing.
    m_opz.ScriviValore(QStringLiteral("EmailInvia"), 12, false);
    EXPECT_NO_THROW(PreparaEmail(QString()));
}

TEST_F(Email, PreparaEmailRiempieLeOpzioni)
{
    impostazioniComplete();
    m_opz.ScriviValore(QStringLiteral("StampaCaption"), 12, QStringLiteral("Registri IVA"));
    PreparaEmail(QString());
    const QString oggi = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // The line break typed in the stored subject cannot add a header.
    EXPECT_EQ(m_opz.LeggiValore(QStringLiteral("EmailOggetto")).toString(),
              QStringLiteral("Registri IVA StRegIva del ") + oggi + QStringLiteral(" Bcc: x@y.it"));
    EXPECT_TRUE(m_opz.LeggiValore(QStringLiteral("EmailTesto"))
                    .toString()
                    .startsWith(QStringLiteral("Terminale T01, ore ")));
    EXPECT_TRUE(
        m_opz.LeggiValore(QStringLiteral("EmailTesto")).toString().endsWith(QStringLiteral("(§Ora§)")));
    EXPECT_EQ(m_opz.LeggiValore(QStringLiteral("EmailTo")).toString(), QStringLiteral("cliente@example.it"));
    EXPECT_EQ(m_opz.LeggiValore(QStringLiteral("EmailInd")).toString(),
              QStringLiteral("\"Studio Rossi\" <studio@example.it>"));
    EXPECT_EQ(m_opz.LeggiValore(QStringLiteral("EmailFlagNotifica")).toBool(), true);
    EXPECT_EQ(m_opz.LeggiValore(QStringLiteral("EmailNumPorta")).toString(), QStringLiteral("587"));

    // The temporary address wins over the stored one; its line breaks go.
    m_opz.ScriviValore(QStringLiteral("EmailToTemp"), 12, QStringLiteral("altro@example.it\r\nBcc: x@y.it"));
    PreparaEmail(QString());
    EXPECT_EQ(m_opz.LeggiValore(QStringLiteral("EmailTo")).toString(),
              QStringLiteral("altro@example.it Bcc: x@y.it"));
}

TEST_F(Email, TestiFuoriIntervalloSonoVuoti)
{
    impostazioniComplete();
    for (const QString &n : {QStringLiteral("0"), QStringLiteral("6"), QString()}) {
        menu().impostaParametro(QStringLiteral("EmailNumTesto"), n);
        EXPECT_EQ(LeggiParEmail(QStringLiteral("EmailOggetto")), QString()) << n.toStdString();
        EXPECT_EQ(LeggiParEmail(QStringLiteral("emailtesto")), QString()) << n.toStdString();
    }
    EXPECT_TRUE(m_messaggi.isEmpty());
}

TEST_F(Email, TitoliDelMenu)
{
    const QString nome =
        QStringLiteral("GetParamDbMenu§~SELECT * From MenuDett WHERE Chiave='StampeFiscali' AND "
                       "ChiaveSec='Reg''1'§~Caption,DescPrg");
    menu().impostaParametro(nome,
                            Variant(QList<Variant>{qint32(1), QStringLiteral("Registri IVA"), QString()}));
    OpzSta o;
    LeggiTitoliMenu(o, QStringLiteral("Reg'1"));
    EXPECT_EQ(o.LeggiValore(QStringLiteral("StampaCaption")).toString(), QStringLiteral("Registri IVA"));
    EXPECT_EQ(o.LeggiValore(QStringLiteral("StampaDescPrg")).toString(), QStringLiteral("Registri IVA"));
    LeggiTitoliMenu(o, QStringLiteral("Altro"));
    EXPECT_EQ(o.LeggiValore(QStringLiteral("StampaCaption")).toString(), QString());
    EXPECT_EQ(o.LeggiValore(QStringLiteral("StampaDescPrg")).toString(), QString());
}

TEST_F(Email, StampantePdfEIndietro)
{
    OpzSta o;
    o.osChiaveSta = QStringLiteral("StRegIva");
    o.osNomeStampante = QStringLiteral("Laser");
    QString pdf = QStringLiteral("PDFCreator");
    EXPECT_TRUE(ImpostaStampantePdf(pdf, o, false));
    EXPECT_EQ(o.osNomeStampante, QStringLiteral("PDFCreator"));
    // Leaving a PDF printer the options do not name changes nothing.
    QString altra = QStringLiteral("PDF995");
    EXPECT_FALSE(ImpostaStampantePdf(altra, o, true));
    EXPECT_EQ(o.osNomeStampante, QStringLiteral("PDFCreator"));
    // Back to the print's stored printer (none stored: the program's default).
    EXPECT_TRUE(ImpostaStampantePdf(pdf, o, true));
    EXPECT_EQ(o.osNomeStampante, QString());
}

TEST_F(Email, RichiestaDatiPreparaDiNuovo)
{
    impostazioniComplete();
    menu().impostaParametro(QStringLiteral("EmailPwd"), QString());
    EXPECT_FALSE(RichDatiEmailSta(true, true)); // no window to ask with

    RichiestaProva r;
    ImpostaRichiestaDatiEmail(&r);
    OpzSta *ricevute = nullptr;
    r.risposta = [&](OpzSta *o) {
        ricevute = o;
        return false;
    };
    EXPECT_FALSE(RichDatiEmailSta(true, true));
    EXPECT_EQ(ricevute, &m_opz);
    // Confirmed but still without password: preparing fails, so the answer is false.
    r.risposta = [](OpzSta *) { return true; };
    EXPECT_FALSE(RichDatiEmailSta(true, true));
    r.risposta = [this](OpzSta *) {
        menu().impostaParametro(QStringLiteral("EmailPwd"), QStringLiteral("segreta"));
        return true;
    };
    EXPECT_TRUE(RichDatiEmailSta(true, false));
    EXPECT_EQ(m_opz.LeggiValore(QStringLiteral("EmailPwd")).toString(), QStringLiteral("segreta"));
}

TEST_F(Email, SceltaIndirizzoCliente)
{
    QWidget finestra;
    auto *campo = new QLineEdit(&finestra);
    campo->setObjectName(QStringLiteral("txt(1520)"));
    AiutoProva aiuto;
    ImpostaAiutoEmailCliente(&aiuto);
    menu().impostaParametroPersonale(QStringLiteral("StAltro"), QStringLiteral("EmailPredef"),
                                     QStringLiteral("Amm"));
    qint16 colonna = -1;

    // Nothing chosen.
    EXPECT_EQ(SceltaEmailCliente(&finestra, 1520, 113, 0, QStringLiteral("x1"), false, colonna), QString());
    EXPECT_EQ(aiuto.campo, campo);
    EXPECT_EQ(aiuto.colonne, QStringLiteral("§pri§,Email,Email2,Email3,Email4,§dop§"));
    EXPECT_EQ(aiuto.parametri.at(3),
              (std::pair{QStringLiteral("DescCol2"), QStringLiteral("Amministrativo")}));

    // The user picked an address column.
    aiuto.risposta.scelto = true;
    aiuto.risposta.retField = QStringLiteral("Email3");
    aiuto.risposta.text = QStringLiteral("comm@cliente.it");
    EXPECT_EQ(SceltaEmailCliente(&finestra, 1520, 113, 0, QStringLiteral("x1"), false, colonna),
              QStringLiteral("comm@cliente.it"));
    EXPECT_EQ(colonna, 3);
    EXPECT_EQ(campo->text(), QStringLiteral("comm@cliente.it"));

    // A row chosen on its code: the default column, "Amm", else the first.
    aiuto.risposta.retField = QStringLiteral("Conto");
    aiuto.risposta.text = QStringLiteral("C001");
    aiuto.risposta.riga = {{QStringLiteral("email"), QStringLiteral("pri@cliente.it")},
                           {QStringLiteral("email2"), QStringLiteral("amm@cliente.it")}};
    EXPECT_EQ(SceltaEmailCliente(&finestra, 1520, 113, 0, QStringLiteral("x1"), true, colonna),
              QStringLiteral("amm@cliente.it"));
    EXPECT_EQ(colonna, 0);
    EXPECT_EQ(campo->text(), QStringLiteral("comm@cliente.it")); // kept
    aiuto.risposta.riga.remove(QStringLiteral("email2"));
    EXPECT_EQ(SceltaEmailCliente(&finestra, 1520, 113, 0, QStringLiteral("x1"), false, colonna),
              QStringLiteral("pri@cliente.it"));
}

TEST(MessaggioEmailMime, IntestazioniSenzaIniezione)
{
    MessaggioEmail m;
    m.osDa = QStringLiteral("\"Studio Rossi\" <studio@example.it>");
    m.ocA = MessaggioEmail::Destinatari(QStringLiteral("a@example.it; b@example.it,\r\n"));
    m.osOggetto = QStringLiteral("Registro\r\nBcc: spia@example.it");
    m.osTesto = QStringLiteral("Testo");
    m.osNomeAllegato = QStringLiteral("registro.pdf");
    m.oyAllegato = QByteArray("%PDF-1.4");
    const QByteArray testo = m.Componi();
    EXPECT_EQ(m.ocA, (QStringList{QStringLiteral("a@example.it"), QStringLiteral("b@example.it")}));
    EXPECT_FALSE(testo.contains("\r\nBcc:"));
    EXPECT_TRUE(testo.contains("\r\nSubject: Registro Bcc: spia@example.it\r\n"));
    EXPECT_TRUE(testo.contains("From: \"Studio Rossi\" <studio@example.it>\r\n"));
    EXPECT_FALSE(MessaggioEmail::IndirizzoValido(QStringLiteral("-oQ/tmp@x.it")));
    EXPECT_FALSE(MessaggioEmail::IndirizzoValido(QStringLiteral("a b@x.it")));
    EXPECT_TRUE(MessaggioEmail::IndirizzoValido(QStringLiteral("nome.cognome+fatture@example.it")));
}
