/*
 * Checks how settings are looked up and written: personal parameters held by the menu, keys in the
 * terminal and common ini files, screen factors, Windows paths mapped to local folders, and Qt's
 * translated texts. Tests using the fixture first seed the menu or write ini files, then call the
 * routine and compare its result, the globals it sets or the files it changed. The last two tests
 * need neither menu nor ini files and use plain TEST.
 */
#include "AziendaUtilAvvio.h"
#include "AziendaUtilDitta.h"
#include "AziendaUtilParametri.h"
#include "BancoAvvio.h"
#include "FileIni.h"
#include "FunVarieIni.h"
#include "PercorsiWindows.h"
#include "StampaQt.h"
#include "TraduzioneQt.h"

#include <QCoreApplication>

namespace
{

using Impostazioni = BancoAvvio;

TEST_F(Impostazioni, LeggiParPersCasiLimite)
{
    menu.server().impostaParametroPersonale(QStringLiteral("Tutti"), QStringLiteral("Vuota"),
                                            Variant(QString()));
    menu.server().impostaParametroPersonale(QStringLiteral("Alt"), QStringLiteral("K2"),
                                            Variant(QStringLiteral("alt")));
    // The marker tells a parameter that was never set from one stored as an empty string; the two
    // must give different results.
    const QString mark = AziendaUtil::NonImpostato();
    // atteso is the value returned after defaults are applied, while letto is what the lookup
    // itself found, so letto can be the marker while atteso is the default.
    struct Caso {
        const char *nome;
        QString sezione, chiave;
        std::optional<Variant> predefinito;
        std::optional<QString> sezAlt, chiaveAlt;
        QString atteso, letto;
    };
    // With Tutti/Manca unset, giving both Alt and K2 leads to a second lookup that finds "alt".
    // Giving Alt without a key leaves the result at the default "d" and letto at the marker. The
    // stored empty string wins over its default "X".
    const QList<Caso> casi{
        {"non impostata senza default", "Tutti", "Manca", {}, {}, {}, mark, mark},
        {"non impostata con default", "Tutti", "Manca", Variant("N"), {}, {}, "N", mark},
        {"vuota resta vuota", "Tutti", "Vuota", Variant("X"), {}, {}, "", ""},
        {"alternativa letta", "Tutti", "Manca", Variant("d"), "Alt", "K2", "alt", "alt"},
        {"sola sezione alternativa: una lettura", "Tutti", "Manca", Variant("d"), "Alt", {}, "d", mark},
    };
    for (const Caso &c : casi) {
        // Declared inside the loop so that a value left by the previous case cannot satisfy the
        // check.
        Variant letto;
        const Variant r =
            AziendaUtil::LeggiParPers(c.sezione, c.chiave, c.predefinito, &letto, c.sezAlt, c.chiaveAlt);
        EXPECT_EQ(r.toString(), c.atteso) << c.nome;
        EXPECT_EQ(letto.toString(), c.letto) << c.nome;
    }
}

TEST_F(Impostazioni, LeggiEScriviIniTraTerminaleEComune)
{
    Scrivi(QStringLiteral("terminale.ini"), "[S]\nEntrambi=t\n");
    Scrivi(QStringLiteral("comune.ini"), "[S]\nEntrambi=c\nSoloComune=c\n");
    QString v;
    // The returned "1" or "0" says whether the key was found, and v receives the value. The
    // terminal's file wins: Entrambi is in both files and yields "t", SoloComune falls through to
    // the common "c", and Nessuno gives "0" with the default "d".
    EXPECT_EQ(FunVarie::LeggiIni(QStringLiteral("S"), QStringLiteral("SoloComune"), QStringLiteral("d"), v),
              QStringLiteral("1"));
    EXPECT_EQ(v, QStringLiteral("c"));
    EXPECT_EQ(FunVarie::LeggiIni(QStringLiteral("S"), QStringLiteral("Entrambi"), QString(), v).toInt(), 1);
    EXPECT_EQ(v, QStringLiteral("t"));
    EXPECT_EQ(FunVarie::LeggiIni(QStringLiteral("S"), QStringLiteral("Nessuno"), QStringLiteral("d"), v),
              QStringLiteral("0"));
    EXPECT_EQ(v, QStringLiteral("d"));

    // Both readers are created before the writes below, so the checks also depend on valore seeing
    // later changes to the files.
    const FileIni t(gsFileIni), c(gsFileIniCom);
    // An existing key is updated where it is found: SoloComune changes in the common file, while
    // Entrambi changes in the terminal's and leaves the common "c" untouched.
    EXPECT_TRUE(FunVarie::ScriviIni(QStringLiteral("S"), QStringLiteral("SoloComune"), QStringLiteral("c2")));
    EXPECT_EQ(c.valore(QStringLiteral("S"), QStringLiteral("SoloComune")), QStringLiteral("c2"));
    EXPECT_TRUE(FunVarie::ScriviIni(QStringLiteral("S"), QStringLiteral("Entrambi"), QStringLiteral("t2")));
    EXPECT_EQ(t.valore(QStringLiteral("S"), QStringLiteral("Entrambi")), QStringLiteral("t2"));
    EXPECT_EQ(c.valore(QStringLiteral("S"), QStringLiteral("Entrambi")), QStringLiteral("c"));

    FunVarie::OpzioniScriviIni nelComune;
    // With 2, a key found in neither file is created in the common one.
    nelComune.fileNuovo = 2;
    EXPECT_TRUE(
        FunVarie::ScriviIni(QStringLiteral("S"), QStringLiteral("Nuova"), QStringLiteral("n"), nelComune));
    EXPECT_EQ(c.valore(QStringLiteral("S"), QStringLiteral("Nuova")), QStringLiteral("n"));

    FunVarie::OpzioniScriviIni esplicito;
    // A named file overrides the search: SoloComune already exists in the common file, yet "t3" is
    // written to the terminal's.
    esplicito.file = gsFileIni;
    EXPECT_TRUE(FunVarie::ScriviIni(QStringLiteral("S"), QStringLiteral("SoloComune"), QStringLiteral("t3"),
                                    esplicito));
    EXPECT_EQ(t.valore(QStringLiteral("S"), QStringLiteral("SoloComune")), QStringLiteral("t3"));

    FunVarie::OpzioniScriviIni senzaCreare;
    // A missing key now makes the call return false instead of adding it, and msg makes the
    // failure show exactly one message, recorded by the fixture's handler.
    senzaCreare.crea = false;
    senzaCreare.msg = true;
    EXPECT_FALSE(
        FunVarie::ScriviIni(QStringLiteral("S"), QStringLiteral("Mai"), QStringLiteral("x"), senzaCreare));
    ASSERT_EQ(messaggi.size(), 1);
    EXPECT_TRUE(messaggi.first().testo.endsWith(QStringLiteral("NON RIUSCITO.\r\ndurante la ricerca")));

    // With both flags set the whole section goes, not just the named key: SoloComune, written to
    // the terminal's file above, must vanish along with Entrambi.
    FunVarie::OpzioniScriviIni cancella;
    cancella.cancSez = true;
    cancella.cancChiave = true;
    EXPECT_TRUE(FunVarie::ScriviIni(QStringLiteral("S"), QStringLiteral("Entrambi"), QString(), cancella));
    EXPECT_TRUE(t.chiavi(QStringLiteral("S")).isEmpty());

    // Common file equal to the terminal's apart from case: a missing key goes to the terminal.
    gsFileIniCom = gsFileIni.toUpper();
    EXPECT_TRUE(
        FunVarie::ScriviIni(QStringLiteral("T"), QStringLiteral("K"), QStringLiteral("v"), nelComune));
    EXPECT_EQ(t.valore(QStringLiteral("T"), QStringLiteral("K")), QStringLiteral("v"));
}

TEST_F(Impostazioni, FattoriSchermo)
{
    struct Caso {
        QByteArray ini;
        double sta, help, msg;
    };
    // Generale=-2 hands over to PersBase, so "1,2" gives 1.2 for all three factors; a positive
    // Generale applies directly. Decimals may use a comma or a point. With MsgCom alone, only the
    // message factor is 0.9 and the others come from the callback.
    const QList<Caso> casi{
        {"[Risoluzione Video]\nGenerale=-2\nPersBase=1,2\n", 1.2, 1.2, 1.2},
        {"[Risoluzione Video]\nGenerale=1.5\n", 1.5, 1.5, 1.5},
        {"[Risoluzione Video]\nMsgCom=0,9\n", 7, 7, 0.9},
    };
    for (const Caso &c : casi) {
        Scrivi(QStringLiteral("terminale.ini"), c.ini);
        // The callback returns 7, a value no ini text here contains, so a 7 in a result proves the
        // fallback was used.
        AziendaUtil::CaricaFattoriSchermo([] { return 7.0; });
        EXPECT_DOUBLE_EQ(gdRisVidSta, c.sta) << c.ini.constData();
        EXPECT_DOUBLE_EQ(gdRisVidHelp, c.help) << c.ini.constData();
        EXPECT_DOUBLE_EQ(gdRisVidMsg, c.msg) << c.ini.constData();
    }
}

TEST_F(Impostazioni, PercorsiWindowsRestanoNelleLoroCartelle)
{
    // Translated paths are built under this variable's folder, so pointing it at the temporary
    // directory makes the expected results predictable.
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("dati")).toUtf8());
    const QString r = dir.filePath(QStringLiteral("dati/quenby"));
    // A drive letter becomes a lower-case folder under unita, and a network path becomes server
    // and share folders under rete. A path already in local form, such as /srv/azienda.db below,
    // comes back unchanged.
    EXPECT_EQ(PercorsiWindows::Traduci(QStringLiteral("C:\\QuenbyInst.ini")),
              r + QStringLiteral("/unita/c/QuenbyInst.ini"));
    EXPECT_EQ(PercorsiWindows::Traduci(QStringLiteral("\\\\srv\\dati\\a.db")),
              r + QStringLiteral("/rete/srv/dati/a.db"));
    EXPECT_EQ(PercorsiWindows::Componi(QStringLiteral("azienda.db"), QStringLiteral("D:"),
                                       QStringLiteral("\\dati\\")),
              r + QStringLiteral("/unita/d/dati/azienda.db"));
    EXPECT_EQ(PercorsiWindows::Componi(QStringLiteral("\\menu.db"), QStringLiteral("E:"), QString()),
              r + QStringLiteral("/unita/e/menu.db"));
    EXPECT_EQ(PercorsiWindows::Traduci(QStringLiteral("/srv/azienda.db")), QStringLiteral("/srv/azienda.db"));
    // Paths that climb out of their own root yield no value. For the network case, two steps up
    // from rete/srv/dati would reach rete/x, outside the share even though still under the data
    // folder.
    for (const auto &fuori :
         {PercorsiWindows::Traduci(QStringLiteral("C:\\..\\..\\etc\\passwd")),
          PercorsiWindows::Traduci(QStringLiteral("\\\\srv\\dati\\..\\..\\x")),
          PercorsiWindows::Componi(QStringLiteral("..\\..\\x.db"), QStringLiteral("D:"),
                                   QStringLiteral("\\dati")),
          PercorsiWindows::Componi(QStringLiteral("../x.db"), QString(), QStringLiteral("/srv/dati"))})
        EXPECT_FALSE(fuori.has_value()) << fuori.value_or(QString()).toStdString();
    // The environment belongs to the whole process, so later tests would otherwise inherit a path
    // into a deleted temporary folder.
    qunsetenv("XDG_DATA_HOME");
}

TEST_F(Impostazioni, CartellaImmaginiConUnita)
{
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("dati")).toUtf8());
    const QString r = dir.filePath(QStringLiteral("dati/quenby"));
    // A folder without a drive takes DriveDB, so immagini on F: ends up under unita/f, with a
    // closing slash. The network folder written next carries its own root, so DriveDB plays no
    // part and no slash is added.
    Scrivi(QStringLiteral("terminale.ini"), "[Base]\nDirImgEmail=immagini\nDriveDB=F:\n");
    EXPECT_EQ(AziendaUtil::CartellaImmagini(), r + QStringLiteral("/unita/f/immagini/"));
    Scrivi(QStringLiteral("terminale.ini"), "[Base]\nDirImmagini=\\\\srv\\img\nDriveDB=F:\n");
    EXPECT_EQ(AziendaUtil::CartellaImmagini(), r + QStringLiteral("/rete/srv/img"));
    qunsetenv("XDG_DATA_HOME");
}

TEST(ImpostazioniDitta, MassimizzatoConfrontaNomiInteri)
{
    // Names are compared whole and without regard to case: t2 matches T2, but T1 does not match
    // XT1, nor T match T1. Tutti covers a terminal not listed by name, and an empty list matches
    // nothing.
    EXPECT_TRUE(AziendaUtil::TerminaleMassimizzato(QStringLiteral("T1,T2"), QStringLiteral("t2")));
    EXPECT_FALSE(AziendaUtil::TerminaleMassimizzato(QStringLiteral("XT1,T2"), QStringLiteral("T1")));
    EXPECT_FALSE(AziendaUtil::TerminaleMassimizzato(QStringLiteral("T1,T2"), QStringLiteral("T")));
    EXPECT_TRUE(AziendaUtil::TerminaleMassimizzato(QStringLiteral("Tutti"), QStringLiteral("T9")));
    EXPECT_FALSE(AziendaUtil::TerminaleMassimizzato(QString(), QStringLiteral("T9")));
    // Hexadecimal after &H is accepted (15 * 16 + 15 = 255), trailing text is ignored after
    // leading digits, and text with no number gives 0.
    EXPECT_DOUBLE_EQ(AziendaUtil::ValNumero(QStringLiteral("&HFF")), 255);
    EXPECT_DOUBLE_EQ(AziendaUtil::ValNumero(QStringLiteral("12abc")), 12);
    EXPECT_DOUBLE_EQ(AziendaUtil::ValNumero(QStringLiteral("x")), 0);
}

// Qt's own texts come in Italian once the start has loaded the translation.
TEST(TraduzioneQt, IPulsantiStandardInItaliano)
{
    static int argc = 1;
    static char nome[] = "traduzione";
    static char *argv[] = {nome, nullptr};
    QCoreApplication *app =
        QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
    ASSERT_TRUE(CaricaTraduzioneQt(*app));
    // translate returns the source text when it finds no entry, so a catalogue lacking these
    // contexts would show up here as the English words.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annulla"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Cerca in:"));
}

} // namespace
