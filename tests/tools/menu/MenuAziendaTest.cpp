#include "MenuAzienda.h"
#include "FileParametri.h"
#include "FinestraMenu.h"
#include "StampaQt.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

TEST(MenuAzienda, SoloUnaSelectSuMenuDett)
{
    const QList<std::pair<const char *, bool>> casi{
        {"SELECT * From MenuDett WHERE Chiave='A' AND ChiaveSec='B'", true},
        {"select Caption, DescPrg from menudett", true},
        {"SELECT * FROM MenuDett WHERE Chiave='x; DROP TABLE MenuDett'", true},
        {"SELECT * FROM MenuDett; DELETE FROM MenuDett", false},
        {"DELETE FROM MenuDett", false},
        {"SELECT * FROM Appoggio", false},
        {"SELECT * FROM MenuDett, Appoggio", false},
        {"SELECT * FROM MenuDett UNION SELECT * FROM StaLasFontPers", false},
        {"SELECT * FROM MenuDett WHERE Chiave IN (SELECT Chiave FROM Appoggio)", false},
        {"SELECT * FROM MenuDett -- commento", false},
        {"SELECT * FROM MenuDett WHERE Chiave='aperta", false},
    };
    for (const auto &[sql, atteso] : casi)
        EXPECT_EQ(MenuAzienda::SelectMenuDett(QString::fromUtf8(sql)), atteso) << sql;
}

TEST(MenuAzienda, FileParametriSenzaPassword)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("# azienda\nCoGe.MultiAttivita=S\nNomeTerminale=T1\nDataLavoro=31/12/2024\nSqlPwd=x\n"
            "PwdDbAzie=y\nPersonal.Tutti.\xc2\xa7"
            "ArrotIvaEuro=S\nriga senza uguale\n");
    f.close();
    FileParametri p;
    ASSERT_TRUE(FileParametri::Leggi(file, p, nullptr));
    EXPECT_EQ(p.parametri.value(QStringLiteral("CoGe.MultiAttivita")), QStringLiteral("S"));
    EXPECT_EQ(p.parametri.value(QStringLiteral("Personal.Tutti.§ArrotIvaEuro")), QStringLiteral("S"));
    EXPECT_FALSE(p.parametri.contains(QStringLiteral("SqlPwd")));
    EXPECT_FALSE(p.parametri.contains(QStringLiteral("PwdDbAzie")));
    EXPECT_EQ(p.nomeTerminale, QStringLiteral("T1"));
    EXPECT_EQ(p.dataLavoro, QDate(2024, 12, 31));
    EXPECT_EQ(p.avvisi.size(), 3);
}

TEST(MenuAzienda, ArgomentiEFinestra)
{
    static int argc = 1;
    static char nome[] = "MenuAziendaTest";
    static char *argv[] = {nome, nullptr};
    static QApplication app(argc, argv);
    const FinestraMenu::Voce &v = FinestraMenu::Voci().first();
    EXPECT_EQ(FinestraMenu::Argomenti(QStringLiteral("az"), v),
              (QStringList{QStringLiteral("/Maz"), QStringLiteral("/PSTAMPEFISC REGIVA"),
                           QStringLiteral("/FFrmStaRegIva")}));
    MenuAzienda menu;
    menu.impostaParametro(QStringLiteral("DescAzie"), Variant(QStringLiteral("Azienda dimostrativa")));
    FinestraMenu finestra(menu, QStringLiteral("az"), QStringLiteral("/non/esiste"));
    finestra.show();
    EXPECT_FALSE(finestra.Avvia(0));
    const QString cartella =
        qEnvironmentVariable("SF_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(cartella);
    EXPECT_TRUE(finestra.grab().save(cartella + QStringLiteral("/menu-azienda.png")));
}

} // namespace
