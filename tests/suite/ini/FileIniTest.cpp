/*
 * Checks how FileIni reads, writes and deletes INI entries, using real files in a temporary
 * directory. The fixture puts raw bytes on disk and reads them back without going through FileIni,
 * so line endings, blanks and code page bytes are compared exactly. Reading comes first, then
 * writing and deleting, then the requests that must be refused and leave the file alone. The last
 * two tests keep one FileIni object alive while the file changes under it, and depend on whether
 * the change is made in place or by replacing the file.
 */
#include "FileIni.h"
#include "StampaQt.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <sys/stat.h>

namespace
{

// GoogleTest builds a new fixture for each test, so tests share no files and can run in any order.
class FileIniTest : public ::testing::Test
{
protected:
    QString percorso(const QString &nome = QStringLiteral("prova.ini")) const { return dir_.filePath(nome); }

    // Rewrites an existing file in place, keeping its inode, which the tests on outside changes
    // rely on. A failed assertion leaves only this helper, not the test that called it.
    static void scriviByte(const QString &file, const QByteArray &byte)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(byte), byte.size());
    }

    // A file that cannot be opened gives the same empty result as an empty one, so tests that care
    // about absence ask QFile::exists instead.
    static QByteArray leggiByte(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The directory and what is in it are removed when the fixture is destroyed.
    QTemporaryDir dir_;
};

// Gathers the awkward forms in one file: a key ahead of the first section, matched and unmatched
// quotes, a line without an equals sign, a key repeated in another case and a section that comes
// back later. When adding bytes as hex escapes, mind that an escape runs on through any hex digit
// after it; here the x after \xA0 ends it.
const QByteArray kFileTipico = "; impostazioni del terminale\r\n"
                               "Orfana=fuori sezione\r\n"
                               "\r\n"
                               "[Opzioni Stampa]\r\n"
                               "  StaVid = 67  \r\n"
                               "FileName=\"C:\\Stampe\\registro.pdf\"\r\n"
                               "Apice='x'\r\n"
                               "Sbilanciato=\"abc'\r\n"
                               "SoloVirgoletta=\"\r\n"
                               "Vuota=\r\n"
                               "VuotaTraVirgolette=\"\"\r\n"
                               ";Commentata=1\r\n"
                               "SenzaUguale\r\n"
                               "Spazio=\xA0x\xA0\r\n"
                               "Uguali=a=b\r\n"
                               "\r\n"
                               "[ Base ]\r\n"
                               "DirDB=/dati\r\n"
                               "dirdb=seconda\r\n"
                               "[opzioni stampa]\r\n"
                               "Aggiunta=nella seconda\r\n"
                               "StaVid=ignorata\r\n";

// One lookup in the sample file, with the value and the return code it must give.
struct CasoLettura {
    const char *sezione;
    const char *chiave;
    const char *atteso;
    // Counts characters, not UTF-8 bytes: a no-break space, x and another no-break space make 3.
    // It is 0 for an empty value and also when the default is handed back, so only the text tells
    // those two apart.
    int conteggio;
};

// Names match without regard to case or outer blanks. Quotes go only as a matching pair, so "abc'
// keeps both of its marks and counts 5. SenzaUguale exists with an empty value and so does not
// fall back to the default, while a commented key does.
TEST_F(FileIniTest, LetturaComeIProfiliWindows)
{
    scriviByte(percorso(), kFileTipico);
    const FileIni ini(percorso());
    const CasoLettura casi[] = {
        {"Opzioni Stampa", "StaVid", "67", 2},
        {"OPZIONI STAMPA", "stavid", "67", 2},
        {"  opzioni stampa ", " STAVID ", "67", 2},
        {"Opzioni Stampa", "FileName", "C:\\Stampe\\registro.pdf", 22},
        {"Opzioni Stampa", "Apice", "x", 1},
        {"Opzioni Stampa", "Sbilanciato", "\"abc'", 5},
        {"Opzioni Stampa", "SoloVirgoletta", "\"", 1},
        {"Opzioni Stampa", "Vuota", "", 0},
        {"Opzioni Stampa", "VuotaTraVirgolette", "", 0},
        {"Opzioni Stampa", "Commentata", "predef", 0},
        {"Opzioni Stampa", ";Commentata", "predef", 0},
        {"Opzioni Stampa", "SenzaUguale", "", 0},
        {"Opzioni Stampa", "Spazio", "\u00A0x\u00A0", 3},
        {"Opzioni Stampa", "Uguali", "a=b", 3},
        // Repeated sections read as one; the first occurrence of a key wins.
        {"Opzioni Stampa", "Aggiunta", "nella seconda", 13},
        {"Base", "DirDB", "/dati", 5},
        {"Orfana", "Orfana", "predef", 0},
        {"Nessuna", "StaVid", "predef", 0},
        {"", "StaVid", "predef", 0},
        {"Opzioni Stampa", "", "predef", 0},
    };
    for (const CasoLettura &c : casi) {
        SCOPED_TRACE(std::string(c.sezione) + "/" + c.chiave);
        // Starts with a text no case expects, so a read that leaves its output untouched fails.
        QString valore = QStringLiteral("da sovrascrivere");
        EXPECT_EQ(ini.leggi(QString::fromUtf8(c.sezione), QString::fromUtf8(c.chiave),
                            QStringLiteral("predef"), valore),
                  c.conteggio);
        EXPECT_EQ(valore, QString::fromUtf8(c.atteso));
    }
    // The repeated section is listed once, in its first spelling, and [ Base ] loses its inner
    // blanks.
    EXPECT_EQ(ini.sezioni(), QStringList({"Opzioni Stampa", "Base"}));
    // Keys from the later part of the section follow those of the first, and its second StaVid is
    // not listed again.
    EXPECT_EQ(ini.chiavi(QStringLiteral("OPZIONI STAMPA")),
              QStringList({"StaVid", "FileName", "Apice", "Sbilanciato", "SoloVirgoletta", "Vuota",
                           "VuotaTraVirgolette", "SenzaUguale", "Spazio", "Uguali", "Aggiunta"}));
    EXPECT_EQ(ini.chiavi(QStringLiteral("Base")), QStringList({"DirDB"}));
}

TEST_F(FileIniTest, FileMancanteLeggeComeVuoto)
{
    const FileIni ini(percorso(QStringLiteral("non-esiste.ini")));
    QString valore;
    // The default is still handed over although the return value is 0.
    EXPECT_EQ(ini.leggi(QStringLiteral("Base"), QStringLiteral("DirDB"), QStringLiteral("d"), valore), 0);
    EXPECT_EQ(valore, "d");
    EXPECT_TRUE(ini.sezioni().isEmpty());
    // An object built without a path reads as empty too.
    EXPECT_EQ(FileIni().valore(QStringLiteral("Base"), QStringLiteral("DirDB"), QStringLiteral("d")), "d");
}

// Digits are read up to the first character that does not fit, so 12abc gives 12 and abc gives 0.
// The default is for a missing key or an empty value only. Quotes are removed before the number is
// read. 4294967297 is 2^32 + 1 and wraps around 32 bits to 1.
TEST_F(FileIniTest, LetturaInteraComeGetPrivateProfileInt)
{
    scriviByte(percorso(), "[Parametri Generali]\n"
                           "NumIni=3\n"
                           "Negativo=-12\n"
                           "Coda=12abc\n"
                           "Testo=abc\n"
                           "Vuoto=\n"
                           "Virgolette=\"7\"\n"
                           "Enorme=4294967297\n");
    const FileIni ini(percorso());
    // The default passed below is -1, which keeps the 0 read from Testo distinct from a fallback.
    const std::pair<const char *, int> casi[] = {
        {"NumIni", 3}, {"Negativo", -12}, {"Coda", 12},      {"Testo", 0},
        {"Vuoto", -1}, {"Mancante", -1},  {"Virgolette", 7}, {"Enorme", 1},
    };
    for (const auto &[chiave, atteso] : casi) {
        EXPECT_EQ(ini.leggiIntero(QStringLiteral("parametri generali"), QString::fromUtf8(chiave), -1),
                  atteso)
            << chiave;
    }
}

// Bytes such as 80, 8C and 96 are the euro sign, Œ and the en dash in Windows-1252 but control
// codes in Latin-1, so a plain Latin-1 conversion would fail here.
TEST_F(FileIniTest, Windows1252InLetturaEScrittura)
{
    // "Società"/"Città=Forlì € Œ" in the code page's own bytes.
    scriviByte(percorso(), "[Societ\xE0]\r\nCitt\xE0=Forl\xEC \x80 \x8C\r\n");
    FileIni ini(percorso());
    // Case is ignored for accented letters too: À in the request finds the à stored as byte E0.
    EXPECT_EQ(ini.valore(QStringLiteral("SOCIETÀ"), QStringLiteral("CITTÀ")), QStringLiteral("Forlì € Œ"));

    ASSERT_TRUE(
        ini.scrivi(QStringLiteral("Società"), QStringLiteral("Perché"), QStringLiteral("così – «sì»")));
    // The new key is encoded in the same code page, and the bytes that were already there stay as
    // they were.
    EXPECT_EQ(leggiByte(percorso()),
              QByteArray(
                  "[Societ\xE0]\r\nCitt\xE0=Forl\xEC \x80 \x8C\r\nPerch\xE9=cos\xEC \x96 \xABs\xEC\xBB\r\n"));
    // A new object reads the file from disk, so the result does not depend on what the writing
    // object remembers.
    EXPECT_EQ(FileIni(percorso()).valore(QStringLiteral("società"), QStringLiteral("perché")),
              QStringLiteral("così – «sì»"));
}

TEST_F(FileIniTest, UnaChiaveCambiataLasciaIlRestoComEra)
{
    // Mixed on purpose: one line ends in LF alone, the last has no ending, and there are comments,
    // blank lines and padding. A writer that normalised the file would show up in the byte
    // comparison.
    const QByteArray prima = "; intestazione\r\n"
                             "[Base]\n"
                             "DirDB = /dati   \r\n"
                             "\r\n"
                             "; commento della sezione\r\n"
                             "DirImmagini=/img\r\n"
                             "\r\n"
                             "[Altro]\r\n"
                             "X=1";
    scriviByte(percorso(), prima);
    FileIni ini(percorso());
    ASSERT_TRUE(ini.scrivi(QStringLiteral("base"), QStringLiteral("dirdb"), QStringLiteral("/nuovi")));
    QByteArray atteso = prima;
    // The key's own spelling and the blanks around the equals sign stay, although the request said
    // dirdb. Only the value changes, and the blanks after it go.
    atteso.replace("DirDB = /dati   \r\n", "DirDB = /nuovi\r\n");
    EXPECT_EQ(leggiByte(percorso()), atteso);

    // A new key goes after the section's last key, ahead of the blank line before the next one,
    // with the ending of the file's first line.
    ASSERT_TRUE(ini.scrivi(QStringLiteral("Base"), QStringLiteral("DriveDB"), QStringLiteral("  Z")));
    atteso.replace("DirImmagini=/img\r\n", "DirImmagini=/img\r\nDriveDB=Z\r\n");
    EXPECT_EQ(leggiByte(percorso()), atteso);

    // The last line, left without an ending, gets one before the new key.
    ASSERT_TRUE(ini.scrivi(QStringLiteral("Altro"), QStringLiteral("Y"), QStringLiteral("2")));
    atteso += "\r\nY=2\r\n";
    EXPECT_EQ(leggiByte(percorso()), atteso);
    // The lock file used while writing must not be left beside the INI file.
    EXPECT_FALSE(QFile::exists(percorso() + QStringLiteral(".lock")));
}

TEST_F(FileIniTest, NuovaSezioneEFileNuovo)
{
    const QString nuovo = percorso(QStringLiteral("nuovo.ini"));
    FileIni ini(nuovo);
    // A null value writes an empty entry. It does not delete the key, as a null value does in the
    // Windows profile call.
    ASSERT_TRUE(ini.scrivi(QStringLiteral("Stampanti"), QStringLiteral("Predefinita"), QString()));
    ASSERT_TRUE(ini.scrivi(QStringLiteral("Base"), QStringLiteral("DirDB"), QStringLiteral("/dati")));
    // A new file gets CRLF endings, and a blank line separates a new section from the one before
    // it.
    EXPECT_EQ(leggiByte(nuovo), QByteArray("[Stampanti]\r\nPredefinita=\r\n\r\n[Base]\r\nDirDB=/dati\r\n"));

    // A file kept with LF endings gets LF lines.
    scriviByte(percorso(), "[A]\nX=1\n");
    ASSERT_TRUE(FileIni(percorso()).scrivi(QStringLiteral("B"), QStringLiteral("Y"), QStringLiteral("2")));
    EXPECT_EQ(leggiByte(percorso()), QByteArray("[A]\nX=1\n\n[B]\nY=2\n"));
}

TEST_F(FileIniTest, ScritturaUgualeNonRiscriveIlFile)
{
    scriviByte(percorso(), "[Base]\r\nDirDB = /dati \r\n");
    // The struct keyword is needed, because the function stat hides the type of the same name.
    struct stat prima {
    };
    ASSERT_EQ(::stat(QFile::encodeName(percorso()).constData(), &prima), 0);
    FileIni ini(percorso());
    // The stored value is compared without its outer blanks, so "/dati " already equals /dati and
    // there is nothing to write.
    EXPECT_TRUE(ini.scrivi(QStringLiteral("BASE"), QStringLiteral("dirdb"), QStringLiteral("/dati")));
    // Deleting something that is not there succeeds, since the wanted state already holds.
    EXPECT_TRUE(ini.cancellaChiave(QStringLiteral("Base"), QStringLiteral("Assente")));
    EXPECT_TRUE(ini.cancellaSezione(QStringLiteral("Assente")));
    struct stat dopo {
    };
    ASSERT_EQ(::stat(QFile::encodeName(percorso()).constData(), &dopo), 0);
    // A write by FileIni replaces the file and so gives it a new inode. The same inode means that
    // no write took place, which equal contents alone would not prove.
    EXPECT_EQ(prima.st_ino, dopo.st_ino);
    EXPECT_EQ(leggiByte(percorso()), QByteArray("[Base]\r\nDirDB = /dati \r\n"));
}

TEST_F(FileIniTest, CancellaChiaveESezione)
{
    scriviByte(percorso(), "[Opzioni Stampa]\r\n"
                           "StaVid=1\r\n"
                           "FileName=a.pdf\r\n"
                           "\r\n"
                           "[RegIva]\r\n"
                           "; opzioni del registro\r\n"
                           "StaVid=2\r\n"
                           "\r\n"
                           "[Base]\r\n"
                           "DirDB=/dati\r\n"
                           "[regiva]\r\n"
                           "stavid=3\r\n"
                           "MemVid=1\r\n");
    FileIni ini(percorso());
    // The key has to go from both parts of the repeated section. Removing only StaVid=2 would
    // bring stavid=3 to light, and the next check would read 3 instead of the default.
    ASSERT_TRUE(ini.cancellaChiave(QStringLiteral("REGIVA"), QStringLiteral("STAVID")));
    EXPECT_EQ(ini.valore(QStringLiteral("RegIva"), QStringLiteral("StaVid"), QStringLiteral("-")), "-");
    EXPECT_EQ(ini.valore(QStringLiteral("RegIva"), QStringLiteral("MemVid")), "1");
    // A key of the same name in another section is left alone.
    EXPECT_EQ(ini.valore(QStringLiteral("Opzioni Stampa"), QStringLiteral("StaVid")), "1");

    // Both parts of the section go, with the comment and the blank line inside the first. The
    // blank line above its heading belongs to the previous section and stays.
    ASSERT_TRUE(ini.cancellaSezione(QStringLiteral("regIVA")));
    EXPECT_EQ(leggiByte(percorso()), QByteArray("[Opzioni Stampa]\r\n"
                                                "StaVid=1\r\n"
                                                "FileName=a.pdf\r\n"
                                                "\r\n"
                                                "[Base]\r\n"
                                                "DirDB=/dati\r\n"));
    EXPECT_EQ(ini.sezioni(), QStringList({"Opzioni Stampa", "Base"}));

    // Nothing to delete in a missing file: success, and no file appears.
    FileIni assente(percorso(QStringLiteral("assente.ini")));
    EXPECT_TRUE(assente.cancellaChiave(QStringLiteral("A"), QStringLiteral("B")));
    EXPECT_TRUE(assente.cancellaSezione(QStringLiteral("A")));
    EXPECT_FALSE(QFile::exists(assente.percorso()));
}

TEST_F(FileIniTest, ScrittureRifiutateNonToccanoIlFile)
{
    const QByteArray prima = "[Base]\r\nDirDB=/dati\r\n";
    scriviByte(percorso(), prima);
    struct Caso {
        QString sezione, chiave, valore;
    };
    // Most of these would read back as something else. A line break in a value could open a new
    // section, and Chiave=Finta would come back as key Chiave with the value Finta=1. A key that
    // begins with [ or ; would turn into a heading or a comment, and ] would end a section name
    // early. The last two rows hold letters that Windows-1252 lacks.
    const Caso casi[] = {
        {"Base", "DirDB", "/dati\r\n[Altro]\r\nX=1"},
        {"Base", "DirDB", "riga\nnuova"},
        {"Base", "Chiave=Finta", "1"},
        {"Base", "[Sezione]", "1"},
        {"Base", ";Commento", "1"},
        {"Base", "  ", "1"},
        {"", "DirDB", "1"},
        {"Ba]se", "DirDB", "1"},
        {"Base", "DirDB", QStringLiteral("Łódź")},
        {"Base", QStringLiteral("Ключ"), "1"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.sezione.toStdString() + "/" + c.chiave.toStdString() + "=" + c.valore.toStdString());
        // A new object for each case, so the error text can only come from this write.
        FileIni ini(percorso());
        EXPECT_FALSE(ini.scrivi(c.sezione, c.chiave, c.valore));
        EXPECT_FALSE(ini.errore().isEmpty());
    }
    // Checked once after all the cases: a single refused write that touched the file would show
    // here.
    EXPECT_EQ(leggiByte(percorso()), prima);

    // The missing folder is not created, and the write fails with an error text.
    FileIni senzaCartella(dir_.filePath(QStringLiteral("manca/prova.ini")));
    EXPECT_FALSE(senzaCartella.scrivi(QStringLiteral("Base"), QStringLiteral("DirDB"), QStringLiteral("1")));
    EXPECT_FALSE(senzaCartella.errore().isEmpty());
    EXPECT_FALSE(FileIni().scrivi(QStringLiteral("Base"), QStringLiteral("DirDB"), QStringLiteral("1")));
    FileIni cancellazioni(percorso());
    EXPECT_FALSE(cancellazioni.cancellaSezione(QStringLiteral(" ")));
    // A null key is refused. It does not stand for the whole section, as it does in the Windows
    // profile call.
    EXPECT_FALSE(cancellazioni.cancellaChiave(QStringLiteral("Base"), QString()));
    EXPECT_FALSE(cancellazioni.errore().isEmpty());
    EXPECT_EQ(leggiByte(percorso()), prima);

    // The error text goes away with the next write that succeeds.
    FileIni ini(percorso());
    EXPECT_FALSE(ini.scrivi(QStringLiteral("Base"), QStringLiteral("A=B"), QStringLiteral("1")));
    EXPECT_TRUE(ini.scrivi(QStringLiteral("Base"), QStringLiteral("AB"), QStringLiteral("1")));
    EXPECT_TRUE(ini.errore().isEmpty());
}

TEST_F(FileIniTest, LetturaVedeSubitoLeModificheDiAltri)
{
    // The same size, rewritten at once in place: the timestamps alone cannot tell the two apart.
    scriviByte(percorso(), "[Base]\r\nDirDB=/uno\r\n");
    // This one object is kept through the whole test, so each later read has to notice by itself
    // that the file changed.
    const FileIni ini(percorso());
    EXPECT_EQ(ini.valore(QStringLiteral("Base"), QStringLiteral("DirDB")), "/uno");
    // /uno, /due and /tre are four characters each, so the file size gives no hint of the change.
    scriviByte(percorso(), "[Base]\r\nDirDB=/due\r\n");
    EXPECT_EQ(ini.valore(QStringLiteral("Base"), QStringLiteral("DirDB")), "/due");
    // This write goes through a second object, so the first is not told of it.
    FileIni(percorso()).scrivi(QStringLiteral("Base"), QStringLiteral("DirDB"), QStringLiteral("/tre"));
    EXPECT_EQ(ini.valore(QStringLiteral("Base"), QStringLiteral("DirDB")), "/tre");
    QFile::remove(percorso());
    // Once the file is gone the default comes back, not the last value read.
    EXPECT_EQ(ini.valore(QStringLiteral("Base"), QStringLiteral("DirDB"), QStringLiteral("-")), "-");
}

TEST_F(FileIniTest, FileStabileInCacheRilettoQuandoCambia)
{
    // Only a file left alone for a few seconds is trusted to its timestamps; wait that long.
    scriviByte(percorso(), "[Base]\r\nDirDB=/uno\r\n");
    // The wait comes before the first read, so that the file already counts as settled when it is
    // loaded.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    const FileIni ini(percorso());
    EXPECT_EQ(ini.valore(QStringLiteral("Base"), QStringLiteral("DirDB")), "/uno");
    // The repeated read is the one that can be answered from memory, and it must give the same
    // value.
    EXPECT_EQ(ini.valore(QStringLiteral("Base"), QStringLiteral("DirDB")), "/uno");

    // Replaced by another writer (a new inode)...
    FileIni altro(percorso());
    ASSERT_TRUE(altro.scrivi(QStringLiteral("Base"), QStringLiteral("DirDB"), QStringLiteral("/due")));
    EXPECT_EQ(ini.valore(QStringLiteral("Base"), QStringLiteral("DirDB")), "/due");

    // ...or rewritten in place with the same size.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    // Reads the replaced file again after the second wait, so the settled /due is what the object
    // holds when the next line rewrites it.
    EXPECT_EQ(ini.valore(QStringLiteral("Base"), QStringLiteral("DirDB")), "/due");
    scriviByte(percorso(), "[Base]\r\nDirDB=/tre\r\n");
    EXPECT_EQ(ini.valore(QStringLiteral("Base"), QStringLiteral("DirDB")), "/tre");
}

} // namespace
