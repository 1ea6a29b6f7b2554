/*
 * Checks the command text that saves or deletes the PDF and e-mail parameters, and the key names
 * used for each configuration. The text is a sign, a letter for the file, three blocks of 22 marks
 * and a final "V": 2 + 66 + 1 = 69 characters.
 */
#include "ParametriPdfEmail.h"
#include "StampaQt.h"

#include <gtest/gtest.h>

namespace
{
// The N in place 15 is the password. In the other configurations an X marks a parameter that they
// do not have of their own.
const QString config1Tutti = QStringLiteral("SSSSSSSSSSSSSSNSSSSSSS");
const QString altreTutti = QStringLiteral("XXXXXSXSSSSSXSNXSSSSSX");
} // namespace

TEST(ParametriPdfEmail, TestoScriviIniComuni)
{
    const auto tutti = [](int) { return true; };
    const auto nessuno = [](int) { return false; };
    // Box numbers carry the parameter in their last two digits, so this leaves out box 15 of each
    // configuration.
    const auto tuttiMenoPwd = [](int i) { return i % 100 != 15; };
    struct Caso {
        bool salva, comuni;
        std::function<bool(int)> box;
        QString atteso;
    };
    const Caso casi[] = {
        {true, false, tuttiMenoPwd, "+p" + config1Tutti + altreTutti + altreTutti + "V"},
        // A ticked password box still never sends the password to a file.
        {true, true, tutti, "+g" + config1Tutti + altreTutti + altreTutti + "V"},
        {false, true, nessuno,
         "-g" + QString(22, u'N') + "XXXXXNXNNNNNXNNXNNNNNX" + "XXXXXNXNNNNNXNNXNNNNNX" + "V"},
        {false, false, tutti,
         "-p" + QString(22, u'S') + "XXXXXSXSSSSSXSSXSSSSSX" + "XXXXXSXSSSSSXSSXSSSSSX" + "V"},
    };
    for (const Caso &c : casi) {
        const QString t = ParametriPdfEmail::TestoScriviIniComuni(c.salva, c.comuni, c.box);
        EXPECT_EQ(t, c.atteso);
        EXPECT_EQ(t.size(), 69);
    }
}

TEST(ParametriPdfEmail, NomiPerConfigurazione)
{
    // The configuration number is added from the second one on, if asked for and if the parameter
    // exists per configuration: 11 gets "2", while 7, an X above, keeps its plain name.
    EXPECT_EQ(ParametriPdfEmail::NomeParametro(11, 2, true), QStringLiteral("EmailServerSMTP2"));
    EXPECT_EQ(ParametriPdfEmail::NomeParametro(11, 2, false), QStringLiteral("EmailServerSMTP"));
    EXPECT_EQ(ParametriPdfEmail::NomeParametro(7, 3, true), QStringLiteral("EmailFileLog"));
    EXPECT_EQ(ParametriPdfEmail::NomeParametro(22, 1, true), QStringLiteral("EmailTipoNum"));
}
