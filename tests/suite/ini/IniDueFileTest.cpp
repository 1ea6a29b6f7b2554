#include "IniDueFile.h"
#include "StampaQt.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

void scriviByte(const QString &file, const QByteArray &byte)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(byte), byte.size());
}

struct CasoDueFile {
    const char *chiave;
    const char *atteso;
    int conteggio;
};

TEST(IniDueFile, TerminalePrimaPoiComuneConLaChiaveVuotaCheCade)
{
    QTemporaryDir dir;
    const QString terminale = dir.filePath(QStringLiteral("terminale.ini"));
    const QString comune = dir.filePath(QStringLiteral("comune.ini"));
    scriviByte(terminale, "[Opzioni Stampa]\r\n"
                          "InEntrambi=terminale\r\n"
                          "VuotaNelTerminale=\r\n"
                          "VuotaInEntrambi=\r\n"
                          "VirgoletteVuote=\"\"\r\n"
                          "SoloTerminale=t\r\n");
    scriviByte(comune, "[opzioni stampa]\r\n"
                       "inentrambi=comune\r\n"
                       "vuotanelterminale=dal comune\r\n"
                       "VuotaInEntrambi=\r\n"
                       "VirgoletteVuote=c\r\n"
                       "SoloComune=comune\r\n");
    const IniDueFile ini(terminale, comune);
    const CasoDueFile casi[] = {
        {"InEntrambi", "terminale", 9},   {"VuotaNelTerminale", "dal comune", 10},
        {"VuotaInEntrambi", "predef", 0}, {"VirgoletteVuote", "c", 1},
        {"SoloTerminale", "t", 1},        {"SoloComune", "comune", 6},
        {"InNessuno", "predef", 0},
    };
    for (const CasoDueFile &c : casi) {
        SCOPED_TRACE(c.chiave);
        QString valore;
        EXPECT_EQ(ini.leggi(QStringLiteral("OPZIONI STAMPA"), QString::fromUtf8(c.chiave),
                            QStringLiteral("predef"), valore),
                  c.conteggio);
        EXPECT_EQ(valore, QString::fromUtf8(c.atteso));
    }

    // Without a common file only the terminal's counts.
    const IniDueFile soloTerminale(terminale, QString());
    EXPECT_EQ(soloTerminale.valore(QStringLiteral("Opzioni Stampa"), QStringLiteral("VuotaNelTerminale"),
                                   QStringLiteral("predef")),
              "predef");
    EXPECT_EQ(soloTerminale.valore(QStringLiteral("Opzioni Stampa"), QStringLiteral("InEntrambi")),
              "terminale");
    EXPECT_EQ(soloTerminale.comune().percorso(), QString());
    EXPECT_EQ(ini.terminale().percorso(), terminale);

    // A missing terminal file leaves the common one.
    const IniDueFile senzaTerminale(dir.filePath(QStringLiteral("manca.ini")), comune);
    EXPECT_EQ(senzaTerminale.valore(QStringLiteral("Opzioni Stampa"), QStringLiteral("InEntrambi")),
              "comune");
}

} // namespace
