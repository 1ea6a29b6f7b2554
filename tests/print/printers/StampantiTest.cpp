/*
 * Checks how a print finds its printer, from the names kept in the ini files to the job that runs
 * on it. Names carrying a session number are translated both ways, printers of other sessions are
 * left out of the list, and the current printer comes from the program's win.ini, the system's
 * default queue or an earlier choice. The fixture swaps in a fixed printer list, while tests set
 * globals such as glIdSessione and giStampanteImp directly, so the steps inside a test depend on
 * their order. The last test runs whole jobs to PDF, to a text file and to a missing printer.
 */
#include "AmbienteStampeProva.h"
#include "AziendaUtilStampeStampanti.h"
#include "ElencoStampantiCups.h"
#include "FileIni.h"
#include "OpzSta.h"
#include "Stampa.h"
#include "StampaQt.h"

#include <QFile>
#include <QFileInfo>

using namespace AziendaUtilStampe;

namespace
{
// The "%§" stands for the session number: on session 3 the stored "Laser (da %§)" is read as
// "Laser (da 3)".
const QString Modello = QStringLiteral(" (da %§)");

class Stampanti : public AmbienteStampeProva
{
protected:
    // Replaces the printer list the program sees. The order given here is the order the list tests
    // expect, and predefinita plays the system's default queue.
    void installa(QList<StampanteInstallata> elenco, QString predefinita = {})
    {
        ImpostaElencoStampanti(std::make_shared<ElencoFisso>(std::move(elenco), std::move(predefinita)));
    }
    // Writes the default as "name,driver,port", creating the folder of the ini file first. A
    // failed ASSERT_TRUE leaves only this helper, so the calling test would go on with the old
    // entry.
    void scriviDefault(const QString &voce)
    {
        QDir().mkpath(QFileInfo(FileWinIni()).absolutePath());
        ASSERT_TRUE(FileIni(FileWinIni()).scrivi(QStringLiteral("windows"), QStringLiteral("device"), voce));
    }
};
} // namespace

TEST(TraduzioneNomi, CasiDellaSessione)
{
    struct Caso {
        QString modello;
        qint32 sessione;
        QString memorizzato; // session-neutral form
        QString diSessione;  // this session's form
    };
    // The second case shows that the pattern is found whatever its case and rewritten as the
    // pattern spells it: "(DA %§)" on session 12 becomes "(da 12)", and the text after it stays.
    const QList<Caso> casi = {
        {Modello, 3, QStringLiteral("Laser (da %§)"), QStringLiteral("Laser (da 3)")},
        {Modello, 12, QStringLiteral("Laser (DA %§) ufficio"), QStringLiteral("Laser (da 12) ufficio")},
        {Modello, 2, QStringLiteral("Locale"), QStringLiteral("Locale")},
        // Without pattern, and on sessions 0 (Linux) and 1, both forms are the same.
        {QString(), 3, QStringLiteral("Laser (da %§)"), QStringLiteral("Laser (da %§)")},
        {Modello, 0, QStringLiteral("Laser (da %§)"), QStringLiteral("Laser (da %§)")},
        {Modello, 1, QStringLiteral("Laser (da 1)"), QStringLiteral("Laser (da 1)")},
    };
    for (const Caso &c : casi) {
        EXPECT_EQ(NomeStampDaIni(c.memorizzato, c.modello, c.sessione), c.diSessione)
            << c.memorizzato.toStdString();
        // The way back cannot restore the case of the stored form, since "(DA %§)" was read as
        // "(da 12)", so active translation is compared in lower case. Without translation the name
        // must come back exactly as it was.
        if (TraduzioneAttiva(c.modello, c.sessione))
            EXPECT_EQ(NomeStampPerIni(c.diSessione, c.modello, c.sessione).toLower(),
                      c.memorizzato.toLower());
        else
            EXPECT_EQ(NomeStampPerIni(c.diSessione, c.modello, c.sessione), c.diSessione);
    }
    // Stored on session 3, read back on session 5: the same printer of that session.
    const QString memorizzato = NomeStampPerIni(QStringLiteral("Laser (da 3)"), Modello, 3);
    EXPECT_EQ(NomeStampDaIni(memorizzato, Modello, 5), QStringLiteral("Laser (da 5)"));
}

TEST(TraduzioneNomi, StampantiDiAltreSessioni)
{
    struct Caso {
        QString nome;
        qint32 sessione;
        QString modello;
        bool altra;
    };
    // Only a number from another known session makes a printer foreign: on session 3, 4 and 30 do,
    // its own 3 does not. A name without the pattern, an empty name or an empty pattern never
    // does.
    const QList<Caso> casi = {
        {QStringLiteral("Laser (da 3)"), 3, Modello, false},
        {QStringLiteral("Laser (da 4)"), 3, Modello, true},
        {QStringLiteral("Laser (DA 30)"), 3, Modello, true},
        {QStringLiteral("Laser (da 31)"), 3, Modello, false}, // sessions above 30 are not known
        {QStringLiteral("Laser"), 3, Modello, false},
        {QString(), 3, Modello, false},
        {QStringLiteral("Laser (da 4)"), 0, Modello, false}, // Linux: no sessions
        {QStringLiteral("Laser (da 4)"), 1, Modello, false},
        {QStringLiteral("Laser (da 4)"), 3, QString(), false},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(StampAltraSess(c.nome, c.sessione, c.modello), c.altra)
            << c.nome.toStdString() << " " << c.sessione;
}

TEST_F(Stampanti, ElencoSenzaLeStampantiDiAltreSessioni)
{
    // One entry for each rule: own session, another session, a number above 30, a blank name and a
    // plain name. On session 3 the second and the fourth drop out.
    installa({{QStringLiteral("Laser (da 3)"), QStringLiteral("HP"), QStringLiteral("usb://hp")},
              {QStringLiteral("Laser (da 4)"), QStringLiteral("HP"), QStringLiteral("usb://hp4")},
              {QStringLiteral("Laser (da 31)"), QStringLiteral("HP"), QString()},
              {QStringLiteral("   "), QString(), QString()},
              {QStringLiteral("Ufficio"), QStringLiteral("Epson"), QStringLiteral("ipp://srv/ufficio")}});
    gsTermSessAggNome = Modello;
    glIdSessione = 3;
    QStringList nomi, porte;
    ListaStampanti(nomi, porte);
    EXPECT_EQ(nomi, (QStringList{QStringLiteral("Laser (da 3)"), QStringLiteral("Laser (da 31)"),
                                 QStringLiteral("Ufficio")}));
    // The ports keep step with the names, so a printer without a port still takes its place with
    // an empty string.
    EXPECT_EQ(porte,
              (QStringList{QStringLiteral("usb://hp"), QString(), QStringLiteral("ipp://srv/ufficio")}));

    // Session 0 filters no sessions, so only the blank name goes and 4 of the 5 entries remain.
    // The count also shows that the second call replaces the three names already in the list
    // instead of adding to them.
    glIdSessione = 0;
    ListaStampanti(nomi, porte);
    EXPECT_EQ(nomi.size(), 4);
}

TEST_F(Stampanti, DefaultDelProgramma)
{
    installa({{QStringLiteral("Laser"), QStringLiteral("HP LaserJet"), QStringLiteral("usb://hp")},
              {QStringLiteral("Ufficio"), QStringLiteral("Epson"), QStringLiteral("ipp://srv/ufficio")}},
             QStringLiteral("Ufficio"));
    // The "x" values prove that the outputs are overwritten even when no default is found.
    QString nome = QStringLiteral("x"), mancante = QStringLiteral("x"), porta;
    // No entry: empty name, the port "," of the default ",,,", no printer; the current
    // printer is then the system's default queue.
    EXPECT_FALSE(LeggiStampanteDef(nome, mancante, porta));
    EXPECT_EQ(nome, QString());
    EXPECT_EQ(mancante, QString());
    EXPECT_EQ(porta, QStringLiteral(","));
    EXPECT_EQ(StampanteCorrente(), QStringLiteral("Ufficio"));

    // The entry is matched without regard to case. The returned printer has the installed spelling
    // "Laser", while nome keeps the "laser" of the file.
    scriviDefault(QStringLiteral("laser,HP LaserJet,usb://hp"));
    const auto def = LeggiStampanteDef(nome, mancante, porta);
    ASSERT_TRUE(def);
    EXPECT_EQ(def->DeviceName, QStringLiteral("Laser"));
    EXPECT_EQ(nome, QStringLiteral("laser"));
    EXPECT_EQ(porta, QStringLiteral("usb://hp"));
    EXPECT_EQ(StampanteCorrente(), QStringLiteral("Laser"));

    // Making a printer the default writes the program's own file, never the system's.
    ASSERT_TRUE(ImpostaStampanteDefWin(QStringLiteral("Ufficio")));
    // Only the name was passed: driver and port in the entry come from the installed printer.
    EXPECT_EQ(FileIni(FileWinIni()).valore(QStringLiteral("windows"), QStringLiteral("device")),
              QStringLiteral("Ufficio,Epson,ipp://srv/ufficio"));
    EXPECT_EQ(StampanteCorrente(), QStringLiteral("Ufficio"));
    EXPECT_TRUE(FileWinIni().endsWith(QStringLiteral("/stampe-fiscali/win.ini")));

    // A default that is no longer installed.
    scriviDefault(QStringLiteral("Vecchia,drv,lpt1:"));
    EXPECT_FALSE(LeggiStampanteDef(nome, mancante, porta));
    EXPECT_EQ(nome, QString());
    EXPECT_EQ(mancante, QStringLiteral("Vecchia"));
    // UsaStampanteDef acts only once the program made a printer current.
    EXPECT_TRUE(UsaStampanteDef(nome, mancante, porta));
    // With giStampanteImp at 0 the call above succeeded although "Vecchia" is missing. At 1 the
    // default is really looked up, and the same entry makes it fail.
    giStampanteImp = 1;
    EXPECT_FALSE(UsaStampanteDef(nome, mancante, porta));
    EXPECT_EQ(mancante, QStringLiteral("Vecchia"));

    // With no entry the system's default queue is the default the program goes back to: the load of
    // a print window after a print to another printer said "" was missing and emptied its printer.
    ASSERT_TRUE(FileIni(FileWinIni()).scrivi(QStringLiteral("windows"), QStringLiteral("device"), QString()));
    OpzSta o;
    o.osNomeStampante = QStringLiteral("Laser");
    ASSERT_TRUE(ImpostaStampante(o, true));
    EXPECT_EQ(StampanteCorrente(), QStringLiteral("Laser"));
    // mancante still holds "Vecchia" from the steps above, so the empty value expected below shows
    // that a successful call clears it.
    EXPECT_TRUE(UsaStampanteDef(nome, mancante, porta));
    EXPECT_EQ(nome, QStringLiteral("Ufficio"));
    EXPECT_EQ(mancante, QString());
    EXPECT_EQ(porta, QStringLiteral("ipp://srv/ufficio"));
    EXPECT_EQ(StampanteCorrente(), QStringLiteral("Ufficio"));
}

TEST_F(Stampanti, SeparaPorta)
{
    struct Caso {
        QString valore, driver, porta;
    };
    // The port counts only when another comma follows it: "winspool,Ne01:" gives the driver but an
    // empty port, and a value with no comma gives neither.
    for (const Caso &c : QList<Caso>{
             {QStringLiteral("winspool,Ne01:,15,45"), QStringLiteral("winspool"), QStringLiteral("Ne01:")},
             {QStringLiteral("winspool,Ne01:"), QStringLiteral("winspool"), QString()},
             {QStringLiteral("winspool"), QString(), QString()}}) {
        QString driver = QStringLiteral("x"), porta = QStringLiteral("x");
        SeparaPorta(c.valore, driver, porta);
        EXPECT_EQ(driver, c.driver) << c.valore.toStdString();
        EXPECT_EQ(porta, c.porta) << c.valore.toStdString();
    }
}

TEST_F(Stampanti, StampanteCorrenteDelLavoro)
{
    installa({{QStringLiteral("Laser"), QStringLiteral("HP"), QStringLiteral("usb://hp")},
              {QStringLiteral("Ufficio"), QStringLiteral("Epson"), QStringLiteral("ipp://srv/ufficio")}},
             QStringLiteral("Laser"));
    OpzSta o;
    EXPECT_TRUE(ImpostaStampante(o, true)); // no printer named: nothing to do
    EXPECT_EQ(giStampanteImp, 0);
    o.osNomeStampante = QStringLiteral("PDFCreator"); // the engine's own PDF writer
    EXPECT_TRUE(ImpostaStampante(o, true));

    // The lower case name finds "Ufficio", and the choice is recorded by giStampanteImp going to
    // 1, which ties the current printer to it.
    o.osNomeStampante = QStringLiteral("ufficio");
    EXPECT_TRUE(ImpostaStampante(o, true));
    EXPECT_EQ(giStampanteImp, 1);
    EXPECT_EQ(StampanteCorrente(), QStringLiteral("Ufficio"));
    // From now on a change of the default no longer moves the current printer.
    scriviDefault(QStringLiteral("Laser,HP,usb://hp"));
    EXPECT_EQ(StampanteCorrente(), QStringLiteral("Ufficio"));

    o.osNomeStampante = QStringLiteral("Sparita");
    // The second argument decides whether a failure is told: false leaves m_messaggi empty, true
    // adds one message. Either way the current printer stays "Ufficio", which the message names.
    EXPECT_FALSE(ImpostaStampante(o, false));
    EXPECT_TRUE(m_messaggi.isEmpty());
    EXPECT_FALSE(ImpostaStampante(o, true));
    ASSERT_EQ(m_messaggi.size(), 1);
    EXPECT_EQ(m_messaggi.at(0),
              QStringLiteral("Impossibile impostare la stampante predefinita\r\nLa stampa verrà "
                             "fatta su Ufficio\r\nper stampare su Sparita uscire dal programma e "
                             "rientrare"));
    // A failed choice must not touch the stored default.
    EXPECT_EQ(FileIni(FileWinIni()).valore(QStringLiteral("windows"), QStringLiteral("device")),
              QStringLiteral("Laser,HP,usb://hp"));

    // Looks the printer up by name, ignoring case, and puts its port into the options. An unknown
    // name returns false.
    EXPECT_TRUE(PortaStampante(o, QStringLiteral("LASER")));
    EXPECT_EQ(o.osNomePorta, QStringLiteral("usb://hp"));
    EXPECT_EQ(o.LeggiValore(QStringLiteral("NumCassetto")).toLong(), 0);
    EXPECT_FALSE(PortaStampante(o, QStringLiteral("Sparita")));
}

TEST_F(Stampanti, StampantiDiRete)
{
    // The port's scheme decides here: ipp and socket are network printers, usb is not.
    EXPECT_TRUE(
        StampanteRete({QStringLiteral("Ufficio"), QStringLiteral("Epson"), QStringLiteral("ipp://srv/u")}));
    EXPECT_TRUE(StampanteRete({QStringLiteral("Vano"), QString(), QStringLiteral("socket://10.0.0.5:9100")}));
    EXPECT_FALSE(StampanteRete({QStringLiteral("Laser"), QStringLiteral("HP"), QStringLiteral("usb://hp")}));
    const StampanteInstallata condivisa{QStringLiteral("\\\\server\\laser"), QString(), QString()};
    EXPECT_FALSE(StampanteRete(condivisa));
    // A shared name of the "\\server\printer" kind has no port to judge by, and counts as a
    // network printer only with OSPlatform at "2".
    menu().impostaParametro(QStringLiteral("OSPlatform"), QStringLiteral("2"));
    EXPECT_TRUE(StampanteRete(condivisa));
}

TEST_F(Stampanti, AvvisoDefaultMancanteCancellaLaChiave)
{
    const QString ini = Ambiente().fileIni;
    ASSERT_TRUE(FileIni(ini).scrivi(QStringLiteral("StRegIva"), QStringLiteral("NomeStampante"),
                                    QStringLiteral("Vecchia")));
    MsgStampanteDef(QStringLiteral("NomeStampante"), QStringLiteral("Vecchia"), QStringLiteral("StRegIva"));
    ASSERT_EQ(m_messaggi.size(), 1);
    EXPECT_EQ(
        m_messaggi.at(0),
        QStringLiteral("Nella lista delle stampanti non è disponibile la stampante predefinita Vecchia\r\n"
                       "Uscire dal programma e rientrare per avere impostato la stampante predefinita"));
    // The key stays in the section and only its value is emptied. The "-" fallback below tells
    // this from an absent key, which would return "-".
    EXPECT_TRUE(FileIni(ini).chiavi(QStringLiteral("StRegIva")).contains(QStringLiteral("NomeStampante")));
    EXPECT_EQ(
        FileIni(ini).valore(QStringLiteral("StRegIva"), QStringLiteral("NomeStampante"), QStringLiteral("-")),
        QString());
}

// This machine runs no CUPS server: no printers, yet the PDF and file destinations work
// and a print to the printer says why it cannot.
TEST_F(Stampanti, MacchinaSenzaCups)
{
    if (QFile::exists(QStringLiteral("/run/cups/cups.sock")))
        GTEST_SKIP() << "a CUPS server runs on this machine";
    ImpostaElencoStampanti(nullptr);
    EXPECT_TRUE(ElencoStampantiCups().Stampanti().isEmpty());
    // The name put in beforehand shows that ListaStampanti leaves its output alone when it finds
    // no printer.
    QStringList nomi{QStringLiteral("prima")}, porte;
    ListaStampanti(nomi, porte);
    EXPECT_EQ(nomi, QStringList{QStringLiteral("prima")}); // nothing qualifies: list untouched
    EXPECT_EQ(StampanteCorrente(), QString());

    // Runs a one-line job and returns its error text, empty on success. A true from AvviaLavoro
    // means the job did not start, so no page calls may follow. The job keeps a pointer to the
    // options, which the caller therefore owns and keeps alive.
    auto stampa = [this](OpzSta &o) {
        Stampa s;
        s.ogOpzSta = &o;
        s.ogPrtStam = InfoStampanteCorrente();
        s.osDirTemp = m_dir.path();
        if (s.AvviaLavoro(1))
            return s.osErrore();
        s.PrimaPagina();
        s.StampaTesto(0, QStringLiteral("Registro IVA vendite"));
        s.NuovaRiga();
        s.FineLavoro();
        return s.osErrore();
    };
    // The file name is joined to osPathDefault and gets its extension from the job: "registro"
    // ends up as registro.pdf.
    OpzSta pdf;
    pdf.ScriviValore(QStringLiteral("PdfAutomAbil"), 12, true);
    pdf.ScriviValore(QStringLiteral("PdfNomeFile"), 12, QStringLiteral("registro"));
    pdf.osPathDefault = m_dir.path();
    EXPECT_EQ(stampa(pdf), QString());
    EXPECT_TRUE(QFileInfo(m_dir.filePath(QStringLiteral("registro.pdf"))).size() > 0);

    OpzSta file;
    file.oiStaVid = OpzSta::File;
    file.oiFileForm = OpzSta::Testo;
    file.osFileName = m_dir.filePath(QStringLiteral("registro.txt"));
    EXPECT_EQ(stampa(file), QString());
    EXPECT_TRUE(QFile::exists(file.osFileName));

    // Options left at their defaults send the job to the printer, so this one must stop with a
    // message.
    OpzSta stampante;
    EXPECT_EQ(stampa(stampante), QStringLiteral("Nessuna stampante disponibile."));
}
