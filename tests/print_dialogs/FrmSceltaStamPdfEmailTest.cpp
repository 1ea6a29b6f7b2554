#include "AmbienteDialogoTest.h"
#include "AmbienteStampanti.h"
#include "Attendi.h"
#include "AziendaUtilStampeEmail.h"
#include "AziendaUtilStampeFinestre.h"
#include "FileIni.h"
#include "IRichiestaDatiEmail.h"
#include "MenuClient.h"
#include "MenuServerThread.h"
#include "PilotaModali.h"
#include "Scrivi.h"
#include "Stampa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>

namespace
{

const QString Istanza = QStringLiteral("ProvaDialoghi");

// A menu in a thread of its own, holding the PDF and e-mail settings.
class PdfEmail : public AmbienteDialogo
{
protected:
    void SetUp() override
    {
        AmbienteDialogo::SetUp();
        qputenv("XDG_RUNTIME_DIR", m_dir.path().toLocal8Bit());
        m_menu = std::make_unique<MenuServerThread>();
        QString errore;
        ASSERT_TRUE(m_menu->avvia(Istanza, &errore)) << errore.toStdString();
        MenuServer &s = m_menu->server();
        s.impostaParametro(QStringLiteral("UsaPdfCreator"), Variant(QStringLiteral("S")));
        s.impostaParametro(QStringLiteral("StampeEmail"), Variant(QStringLiteral("S")));
        s.impostaParametro(QStringLiteral("EmailServerSMTP"), Variant(QStringLiteral("smtp.ditta.it")));
        s.impostaParametro(QStringLiteral("EmailPwd"), Variant(QStringLiteral("segreta")));
        s.impostaParametro(QStringLiteral("EmailNumPorta"), Variant(qint16(0)));
        s.impostaParametroPersonale(QStringLiteral("Tutti"), QStringLiteral("StampantiNoCassetti"),
                                    Variant(QStringLiteral("Laser")));
        m_client = std::make_unique<MenuClient>();
        ASSERT_TRUE(m_client->Connetti(Istanza, QStringLiteral("StampeFiscali"), QStringLiteral("Reg")));
        AmbienteDialoghi::Attuale().menu = m_client.get();
    }
    void TearDown() override
    {
        AmbienteDialogo::TearDown();
        m_client.reset();
        m_menu.reset();
    }
    QString Parametro(const QString &nome)
    {
        return m_menu->server().parametro(nome).value_or(Variant()).toString();
    }

    std::unique_ptr<MenuServerThread> m_menu;
    std::unique_ptr<MenuClient> m_client;
};

} // namespace

TEST_F(PdfEmail, CaselleDellaStampanteEListaSenzaCassetti)
{
    FrmSceltaStam &d = Apri();
    EXPECT_TRUE(d.ChePdfAutom->isVisibleTo(&d));
    EXPECT_TRUE(d.CheInviaEmail->isVisibleTo(&d));
    // "Laser" is in the personal list of printers without trays.
    EXPECT_EQ(d.cboCassetti->count(), 1);
}

TEST_F(PdfEmail, SalvaConUnaConfigurazioneENessunaPassword)
{
    FrmSceltaStam &d = Apri();
    d.ComParIniPE->click();
    ASSERT_TRUE(d.PicPdfEmail->isVisible());
    EXPECT_EQ(Parametro(QStringLiteral("EmailToNum")), QStringLiteral("1"));
    EXPECT_TRUE(d.ChePdfEmailVal.value(1)->isChecked());
    EXPECT_EQ(d.txt.value(1011)->text(), QStringLiteral("smtp.ditta.it"));
    EXPECT_EQ(d.txt.value(1015)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(d.txt.value(1019)->text(), QString()); // port 0 shows empty
    EXPECT_FALSE(d.ChePdfEmailSalva.value(15)->isChecked());
    EXPECT_TRUE(d.ChePdfEmailSalva.value(14)->isChecked());
    EXPECT_TRUE(d.PicEmailAttiva.value(0)->isVisible());

    d.txt.value(1014)->setText(QStringLiteral("utente"));
    d.ComPESalva->click();
    EXPECT_FALSE(d.PicPdfEmail->isVisible());
    EXPECT_EQ(Parametro(QStringLiteral("ScriviIniComuni")),
              QStringLiteral("+pSSSSSSSSSSSSSSNSSSSSSSXXXXXSXSSSSSXSNXSSSSSXXXXXXSXSSSSSXSNXSSSSSXV"));
    EXPECT_EQ(Parametro(QStringLiteral("EmailLogin")), QStringLiteral("utente"));
    EXPECT_EQ(Parametro(QStringLiteral("EmailUsaSSL")), QString());
    EXPECT_EQ(Parametro(QStringLiteral("EmailTipoInvio")), QStringLiteral("S"));

    d.ComParIniPE->click();
    d.OptPEDove.value(1)->setChecked(true);
    d.ComPECanc->click();
    EXPECT_TRUE(Parametro(QStringLiteral("ScriviIniComuni")).startsWith(QStringLiteral("-g")));
    EXPECT_EQ(Parametro(QStringLiteral("LeggiIniComuni")), QStringLiteral("1"));
}

TEST_F(PdfEmail, SceltaDuePassaAiNomiConNumero)
{
    FrmSceltaStam &d = Apri();
    d.ComParIniPE->click();
    d.CboEmailTipoNum->setCurrentIndex(1);
    emit d.CboEmailTipoNum->activated(1);
    EXPECT_TRUE(d.PicEmailAttiva.value(1)->isVisible());
    d.txt.value(1111)->setText(QStringLiteral("smtp2.ditta.it"));
    d.ComPEOk->click();
    EXPECT_EQ(Parametro(QStringLiteral("EmailTipoNum")), QStringLiteral("2"));
    d.ComParIniPE->click();
    d.txt.value(1111)->setText(QStringLiteral("smtp2.ditta.it"));
    d.ComPEOk->click();
    EXPECT_EQ(Parametro(QStringLiteral("EmailServerSMTP2")), QStringLiteral("smtp2.ditta.it"));
}

TEST_F(PdfEmail, SslSoloConSee)
{
    FrmSceltaStam &d = Apri();
    d.ComParIniPE->click();
    d.ChePdfEmailVal.value(20)->setChecked(true);
    RispondiModali r;
    r.Premi(QStringLiteral("Ok"));
    r.Premi(QStringLiteral("Ok"));
    d.ComPEOk->click();
    d.OptPETipoInvio.value(3)->setChecked(true);
    d.ComPEOk->click();
    EXPECT_EQ(r.Testi(),
              (QStringList{QStringLiteral("L'uso di SSL è possibile solo usando tipo invio 'See'"),
                           QStringLiteral("Con l'uso di SSL è obbligatorio inserire la directory stunnel")}));
    EXPECT_TRUE(d.PicPdfEmail->isVisible());
}

// A port typed wrong in the PDF and e-mail panel of the destination dialog and "&Ok" pressed at
// once: by its shortcut straight after typing, by Enter then the shortcut, by the mouse. The port is
// checked as leaving its box checks it, so "ci sono dei dati non validi" is said, the box is marked
// and gets the focus back, the panel stays and nothing is saved; put right, the same way saves.
TEST_F(PdfEmail, OkDelPannelloControllaIlCampoInModifica)
{
    enum class Via { AltO, InvioPoiAltO, Mouse };
    for (const Via via : {Via::AltO, Via::InvioPoiAltO, Via::Mouse}) {
        SCOPED_TRACE("via " + std::to_string(int(via)));
        // Each way starts from the one sending configuration of the menu (a save stores its number,
        // which names the settings by configuration at the next opening) and types a server and a
        // port of its own, so what it saves is told from what was there.
        m_menu->server().cancellaParametro(QStringLiteral("EmailTipoNum"));
        const QString serverPrima = Parametro(QStringLiteral("EmailServerSMTP"));
        const QByteArray serverNuovo = QStringLiteral("smtp%1.ditta.it").arg(int(via)).toLatin1();
        const QByteArray portaNuova = QByteArray::number(465 + int(via));
        FrmSceltaStam *d = nullptr;
        QLineEdit *porta = nullptr;
        const auto conferma = [&] {
            if (via == Via::Mouse) {
                QTest::mouseClick(d->ComPEOk, Qt::LeftButton);
                return;
            }
            if (via == Via::InvioPoiAltO) {
                QTest::keyClick(porta, Qt::Key_Return);
                EXPECT_NE(d->focusWidget(), porta);
            }
            QTest::keyClick(d->focusWidget(), Qt::Key_O, Qt::AltModifier);
        };
        bool rimasto = false;
        PilotaModali pilota;
        pilota.Premi(QString(), [&](QWidget *w) {
            d = static_cast<FrmSceltaStam *>(w);
            d->ComParIniPE->click();
            ASSERT_TRUE(d->PicPdfEmail->isVisible());
            QLineEdit *server = d->txt.value(1011);
            porta = d->txt.value(1019);
            Scrivi(server, serverNuovo.constData());
            QTest::keyClick(server, Qt::Key_Tab);
            Scrivi(porta, "abc");
            // From the dialog's own events, so the driver is free to answer the notice.
            QTimer::singleShot(0, d, conferma);
        });
        pilota.Premi(QStringLiteral("Ok"));
        pilota.Premi(QStringLiteral("ComChiudi"), [&](QWidget *) {
            rimasto = d->PicPdfEmail->isVisible();
            EXPECT_TRUE(rimasto);
            EXPECT_EQ(d->focusWidget(), porta);
            EXPECT_EQ(porta->palette().color(QPalette::Base), QColor(255, 0, 0));
            EXPECT_EQ(Parametro(QStringLiteral("EmailServerSMTP")), serverPrima);
            Scrivi(porta, portaNuova.constData());
            conferma();
            EXPECT_TRUE(Attendi([&] { return !d->PicPdfEmail->isVisible(); }));
        });
        EXPECT_TRUE(FrmSceltaStam::Apri(m_opz));
        EXPECT_EQ(pilota.InAttesa(), 0);
        EXPECT_EQ(pilota.Testi().value(1), QStringLiteral("ci sono dei dati non validi"));
        EXPECT_TRUE(rimasto) << "the panel saved a port it never checked";
        EXPECT_TRUE(pilota.Errori().isEmpty());
        EXPECT_EQ(Parametro(QStringLiteral("EmailServerSMTP")), QString::fromLatin1(serverNuovo));
        EXPECT_EQ(Parametro(QStringLiteral("EmailNumPorta")), QString::fromLatin1(portaNuova));
    }
}

TEST_F(PdfEmail, RichiestaDatiDiUnaStampaInCorso)
{
    RispondiModali r;
    r.Premi(QStringLiteral("Ok")); // "Login o password non valida..."
    r.Premi(QStringLiteral("Ok")); // data still missing
    r.Quando(2, [] { FrmSceltaStam::Carica().ComPEOk->click(); });
    r.Quando(0, [] {
        FrmSceltaStam &d = FrmSceltaStam::Carica();
        d.txt.value(1014)->setText(QStringLiteral("utente"));
        d.txt.value(1015)->setText(QStringLiteral("nuova"));
        d.txt.value(1520)->setText(QStringLiteral("cliente@esempio.it"));
        d.ComPEOk->click();
    });
    EXPECT_TRUE(FrmSceltaStam::RichDatiEmailSta(&m_opz));
    EXPECT_EQ(r.Testi(), (QStringList{QStringLiteral("Login o password non valida per spedizione email"),
                                      QStringLiteral("mancano dati obbligatori per l'invio dell'email")}));
    EXPECT_EQ(Parametro(QStringLiteral("EmailPwd")), QStringLiteral("nuova"));
    EXPECT_EQ(m_opz.LeggiValore(QStringLiteral("EmailToTemp")).toString(),
              QStringLiteral("cliente@esempio.it"));
    // The password reached the menu's memory only: no ini file holds it.
    for (const QString &f : QDir(m_dir.path()).entryList(QDir::Files))
        EXPECT_FALSE(
            FileIni(m_dir.filePath(f)).valore(QStringLiteral("Opzioni Stampa"), QStringLiteral("EmailPwd")) ==
            QStringLiteral("nuova"));

    RispondiModali r2;
    r2.Premi(QStringLiteral("Ok"));
    r2.Premi(QStringLiteral("Sì"));
    r2.Quando(2, [] { FrmSceltaStam::Carica().ComPEAnnulla->click(); });
    EXPECT_FALSE(FrmSceltaStam::RichDatiEmailSta(&m_opz));
    EXPECT_EQ(r2.Testi().value(1), QStringLiteral("Confermi annullamento invio email"));
}

namespace
{
// The e-mail data request of the print services answered by the destination dialog, as the
// program wires it.
struct RichiestaDalDialogo : IRichiestaDatiEmail {
    bool RichDatiEmail(OpzSta *pgOpzSta) override { return FrmSceltaStam::RichDatiEmailSta(pgOpzSta); }
};
} // namespace

// With no password stored, a print that must send e-mail asks for it instead of failing; the
// menu keeps the answer, so the next print of the session does not ask again.
TEST_F(PdfEmail, PasswordMancanteChiestaUnaVoltaPerSessione)
{
    m_menu->server().cancellaParametro(QStringLiteral("EmailPwd"));
    m_menu->server().impostaParametro(QStringLiteral("EmailLogin"), Variant(QStringLiteral("studio")));
    for (const char *n : {"EmailTo", "EmailTo1"})
        m_menu->server().impostaParametro(QString::fromLatin1(n),
                                          Variant(QStringLiteral("cliente@esempio.it")));
    ::Ambiente().menu = m_client.get();
    RichiestaDalDialogo richiesta;
    AziendaUtilStampe::ImpostaRichiestaDatiEmail(&richiesta);
    Stampa lavoro;
    lavoro.ogOpzSta = &m_opz;
    m_opz.ScriviValore(QStringLiteral("EmailInvia"), 12, Variant(true));
    AziendaUtilStampe::ImpStaCorr(&lavoro);

    RispondiModali r;
    r.Premi(QStringLiteral("Ok")); // "Login o password non valida..."
    r.Quando(0, [] {
        FrmSceltaStam &d = FrmSceltaStam::Carica();
        d.txt.value(1015)->setText(QStringLiteral("segreta"));
        d.ComPEOk->click();
    });
    EXPECT_NO_THROW(AziendaUtilStampe::PreparaEmail(QString()));
    EXPECT_EQ(r.Testi(), QStringList{QStringLiteral("Login o password non valida per spedizione email")});
    EXPECT_EQ(m_opz.LeggiValore(QStringLiteral("EmailPwd")).toString(), QStringLiteral("segreta"));

    RispondiModali r2;
    m_opz.ScriviValore(QStringLiteral("EmailPwd"), 12, Variant(QString()));
    EXPECT_NO_THROW(AziendaUtilStampe::PreparaEmail(QString()));
    EXPECT_EQ(r2.Testi(), QStringList()) << "asked once per session";
    EXPECT_EQ(m_opz.LeggiValore(QStringLiteral("EmailPwd")).toString(), QStringLiteral("segreta"));

    AziendaUtilStampe::ImpStaCorr(nullptr);
    AziendaUtilStampe::ImpostaRichiestaDatiEmail(nullptr);
    ::Ambiente().menu = nullptr;
}
