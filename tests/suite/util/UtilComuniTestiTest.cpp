/*
 * Checks the helpers for text, error numbers and files, ending with the private folder for print
 * output. The text and path helpers are plain functions and run from tables of input and expected
 * result. The folder tests share a fixture that points XDG_RUNTIME_DIR at a temporary folder,
 * prepare what TestoStampa finds there, and then look at the path it returns and the rights on it.
 */
#include "StampaQt.h"
#include "UtilComuni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace UtilComuni;

TEST(Testi, ValoreSwitch)
{
    struct Caso {
        const char *riga;
        const char *nome;
        const char *atteso;
    };
    // The name matches in either case, and the first match wins: "/PA /PB" gives "A". A slash
    // inside a value starts no new switch, so "/Pa/b c" gives "a/b c". A switch with nothing after
    // it returns itself as it was typed, which tells it from a missing one, which gives empty
    // text.
    const Caso casi[] = {
        {"/M1 /PCHIAVE SEZIONE /Ffrm", "P", "CHIAVE SEZIONE"},
        {"/M1 /PCHIAVE SEZIONE /Ffrm", "p", "CHIAVE SEZIONE"},
        {"/M1 /PCHIAVE SEZIONE /Ffrm", "M", "1"},
        {"/M1 /PCHIAVE SEZIONE /Ffrm", "F", "frm"},
        {"/M 1  /P  KEY SEC  ", "P", "KEY SEC"},
        {"/I \"/home/u/a b.ini\" /M2", "I", "/home/u/a b.ini"},
        {"/I \"a \"\"q\"\"\" /M2", "I", "a \"q\""},
        {"/RO", "RO", "/RO"},
        {"/ro /P x", "RO", "/ro"},
        {"/P x", "M", ""},
        {"stampe-fiscali /Pa/b c", "P", "a/b c"},
        {"/PA /PB", "P", "A"},
        {"", "P", ""},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(ValoreSwitch(QString::fromUtf8(c.riga), QString::fromUtf8(c.nome)),
                  QString::fromUtf8(c.atteso))
            << c.riga << " " << c.nome;
}

TEST(Testi, SostituisciTutti)
{
    EXPECT_EQ(SostituisciTutti("Ciao §Nome§, §Nome§", {{"§Nome§", "Anna"}}), "Ciao Anna, Anna");
    EXPECT_EQ(SostituisciTutti("a", {{"a", "aa"}}), "aa");             // replacements are not searched again
    EXPECT_EQ(SostituisciTutti("ab", {{"a", "b"}, {"b", "c"}}), "cc"); // pairs in order
    // An empty search text would match everywhere, so the pair is skipped.
    EXPECT_EQ(SostituisciTutti("abc", {{"", "x"}}), "abc");
    // The array form with the leading and trailing options.
    EXPECT_EQ(SostituisciTutti({qint16(1), "x §nome§ y", "§Nome§", "Z", qint16(1)}), "x Z y");
    // The leading number sets how case is treated: with 0 "§nome§" does not match "§Nome§", with 1
    // it does.
    EXPECT_EQ(SostituisciTutti({qint16(0), "x §nome§ y", "§Nome§", "Z", qint16(1)}), "x §nome§ y");
    EXPECT_EQ(SostituisciTutti({"§A§-§B§", "§A§", "1", "§B§", "2"}), "1-2");
    // The trailing number is the position, counted from 1, where replacing begins: with 3 the
    // first "a" stays, and the ones at 3 and 5 change.
    EXPECT_EQ(SostituisciTutti({"aXaXa", "a", "b", qint16(3)}), "aXbXb");
    // Here the last number completes the pair, so it is the replacement and not a start position.
    EXPECT_EQ(SostituisciTutti({"anno §A§", "§A§", Variant(qint32(2024))}), "anno 2024");
}

// A stored value as a message quotes it: what would look like another value (a non-breaking space
// before a letter looks like the blank the flags' rule trims) or break the message (a line feed) is
// written by its code; printable ASCII, the blank included, stands as it is.
TEST(Testi, ValoreVisibile)
{
    // The values are UTF-16, so U+1F600 takes two units, yet it must be written as one code.
    const struct {
        const char16_t *valore;
        const char *atteso;
    } casi[] = {
        {u"S", "S"},
        {u" S ", " S "},
        {u"", ""},
        {u"\u00a0S", "<U+00A0>S"},
        {u"N\t", "N<U+0009>"},
        {u"A\nB", "A<U+000A>B"},
        {u"\u00e0", "<U+00E0>"},
        {u"~\u007f", "~<U+007F>"},
        {u"\U0001F600", "<U+1F600>"},
    };
    for (const auto &c : casi)
        EXPECT_EQ(ValoreVisibile(QString::fromUtf16(c.valore)), QString::fromLatin1(c.atteso)) << c.atteso;
}

TEST(Testi, PosizioneCursore)
{
    // Searches backwards and counts from 1, and the match must end at or before the given
    // position. From 4 in "abcabc" the "bc" at 5 is out of reach, so the one at 2 is found.
    EXPECT_EQ(PosizioneCursore(6, "abcabc", "bc"), 5);
    EXPECT_EQ(PosizioneCursore(4, "abcabc", "bc"), 2);
    // Mode 0 respects case and passes over "bc" at 5; mode 1 ignores it.
    EXPECT_EQ(PosizioneCursore(6, "ABCabc", "BC", 0), 2);
    EXPECT_EQ(PosizioneCursore(6, "ABCabc", "BC", 1), 5);
    EXPECT_EQ(PosizioneCursore(6, "abcabc", "x"), 0);
    EXPECT_EQ(PosizioneCursore(0, "abcabc", "a"), 0);
    // A start beyond the end counts as the end, while a start of 0 finds nothing.
    EXPECT_EQ(PosizioneCursore(99, "abc", "c"), 3);
}

TEST(Errori, NumeroErroreNormalizzato)
{
    // The base is taken off first, and the remaining number is then mapped: 3059 becomes
    // ErrAccessoNegato. A number without the base, like 3031, is mapped as well, and -105 comes
    // back unchanged.
    EXPECT_EQ(NumeroErrore(BaseErroriOggetto + 5), ErrChiamataNonValida);
    EXPECT_EQ(NumeroErrore(BaseErroriOggetto + 3059), ErrAccessoNegato);
    EXPECT_EQ(NumeroErrore(3031), ErrPasswordNonValida);
    EXPECT_EQ(NumeroErrore(-105), -105);
}

TEST(File, ComponiPath)
{
    struct Caso {
        const char *nome;
        const char *drive;
        const char *cartella;
        const char *atteso;
    };
    // Backslashes become slashes, and the parts are joined by a single one. A name that is already
    // a full path ignores both drive and folder: "C:\x.ini" stays on C: although D: is given.
    const Caso casi[] = {
        {"db.sqlite", "C:", "\\dati\\", "C:/dati/db.sqlite"},
        {"db", "", "dati", "dati/db"},
        {"", "/srv", "img", "/srv/img"},
        {"", "/srv", "", "/srv"},
        {"x", "/srv/", "/d/", "/srv/d/x"},
        {"/assoluto/x", "C:", "d", "/assoluto/x"},
        {"C:\\x.ini", "D:", "d", "C:/x.ini"},
        {"", "", "", ""},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(ComponiPath(c.nome, c.drive, c.cartella), QString::fromUtf8(c.atteso)) << c.nome;
}

TEST(File, EsisteFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile f(dir.filePath("a.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(EsisteFile(dir.filePath("a.ini")));
    EXPECT_FALSE(EsisteFile(dir.filePath("b.ini")));
    // A folder exists but is not a file.
    EXPECT_FALSE(EsisteFile(dir.path()));
    EXPECT_FALSE(EsisteFile(""));
    EXPECT_FALSE(Cartella().isEmpty());
}

namespace
{

// Runs with XDG_RUNTIME_DIR pointing at a folder of the test, restored afterwards.
class CartellaStampe : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_runtime.isValid());
        m_precedente = qgetenv("XDG_RUNTIME_DIR");
        // Kept apart from the value because qgetenv gives an empty result both for an unset
        // variable and for an empty one, and TearDown must restore the right one of the two.
        m_aveva = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }
    void TearDown() override
    {
        if (m_aveva)
            qputenv("XDG_RUNTIME_DIR", m_precedente);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    static bool privata(const QString &percorso)
    {
        // isDir() follows links, so a link to a folder would pass without the isSymLink() test. No
        // right at all may be left to group or others.
        const QFileInfo i(percorso);
        return i.isDir() && !i.isSymLink() &&
               (i.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                   QFile::WriteOther | QFile::ExeOther)) == 0;
    }
    QTemporaryDir m_runtime;
    QByteArray m_precedente;
    bool m_aveva = false;
};

} // namespace

TEST_F(CartellaStampe, PrivataDellUtente)
{
    const QString c = TestoStampa();
    EXPECT_EQ(c, m_runtime.path() + "/stampe-fiscali/");
    EXPECT_TRUE(privata(c));
    // The second call finds the folder already there and must accept it.
    EXPECT_EQ(TestoStampa(), c);
}

TEST_F(CartellaStampe, ApertaAgliAltriVieneChiusa)
{
    const QString solita = m_runtime.path() + "/stampe-fiscali";
    ASSERT_TRUE(QDir().mkdir(solita));
    // Qt keeps these rights as hexadecimal digits, one each for owner, user, group and others, so
    // 0x7777 opens the folder to everybody.
    QFile::setPermissions(solita, QFile::Permissions(0x7777));
    EXPECT_EQ(TestoStampa(), solita + '/');
    EXPECT_TRUE(privata(solita));
}

TEST_F(CartellaStampe, UnCollegamentoNonVieneSeguito)
{
    QTemporaryDir altrove;
    ASSERT_TRUE(altrove.isValid());
    // The usual name now leads to another folder, so TestoStampa has to choose a different place.
    ASSERT_TRUE(QFile::link(altrove.path(), m_runtime.path() + "/stampe-fiscali"));
    const QString c = TestoStampa();
    // Must stop the test here: QDir on an empty path means the working directory, which the last
    // line would then delete.
    ASSERT_FALSE(c.isEmpty());
    EXPECT_FALSE(c.startsWith(m_runtime.path() + "/stampe-fiscali/"));
    EXPECT_FALSE(c.startsWith(altrove.path()));
    EXPECT_TRUE(privata(c));
    // The folder may lie outside the fixture's temporary one, so the test removes it itself.
    QDir(c).removeRecursively();
}
