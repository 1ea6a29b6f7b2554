#include "CartellaMenu.h"
#include "AmbienteMenu.h"
#include "StampaQt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

mode_t modo(const QString &percorso)
{
    struct stat st {
    };
    if (::lstat(QFile::encodeName(percorso).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

} // namespace

class CartellaMenuTest : public AmbienteMenu
{
};

TEST_F(CartellaMenuTest, CreataPrivataNellaCartellaRuntime)
{
    QString errore;
    const QString c = CartellaMenu::Cartella(&errore);
    ASSERT_FALSE(c.isEmpty()) << errore.toStdString();
    EXPECT_EQ(QFileInfo(c).absolutePath(), QFileInfo(m_runtime.path()).absoluteFilePath());
    EXPECT_EQ(modo(c), mode_t(0700));

    // A folder of ours left open to others is tightened again.
    ASSERT_EQ(::chmod(QFile::encodeName(c).constData(), 0755), 0);
    EXPECT_EQ(CartellaMenu::Cartella(), c);
    EXPECT_EQ(modo(c), mode_t(0700));
}

TEST_F(CartellaMenuTest, CollegamentoSimbolicoRifiutato)
{
    QTemporaryDir altrove;
    ASSERT_TRUE(QFile::link(altrove.path(), QDir(m_runtime.path()).filePath(QStringLiteral("menu-azienda"))));
    QString errore;
    EXPECT_TRUE(CartellaMenu::Cartella(&errore).isEmpty());
    EXPECT_FALSE(errore.isEmpty());
    EXPECT_TRUE(CartellaMenu::PercorsoSocket(QStringLiteral("A"), &errore).isEmpty());
}

TEST_F(CartellaMenuTest, SenzaRuntimeUsaLaCartellaTemporaneaPerUtente)
{
    QTemporaryDir temp;
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    for (const QByteArray &runtime : {QByteArray(), QByteArray("relativa")}) {
        qputenv("XDG_RUNTIME_DIR", runtime);
        const QString c = CartellaMenu::Cartella();
        EXPECT_EQ(c, QDir(temp.path()).filePath(QStringLiteral("menu-azienda-%1").arg(::geteuid())));
        EXPECT_EQ(modo(c), mode_t(0700));
    }
    // A runtime folder open to everybody is not trusted either.
    QTemporaryDir aperta;
    ASSERT_EQ(::chmod(QFile::encodeName(aperta.path()).constData(), 0777), 0);
    qputenv("XDG_RUNTIME_DIR", aperta.path().toLocal8Bit());
    EXPECT_TRUE(CartellaMenu::Cartella().startsWith(temp.path()));
    qunsetenv("TMPDIR");
}

TEST_F(CartellaMenuTest, NomeDelSocketSicuroESenzaMaiuscole)
{
    const QString cartella = CartellaMenu::Cartella();
    const QString a = CartellaMenu::PercorsoSocket(QStringLiteral(" Menu1 "));
    EXPECT_EQ(a, cartella + QStringLiteral("/menu-menu1"));
    EXPECT_EQ(CartellaMenu::PercorsoSocket(QStringLiteral("MENU1")), a);
    EXPECT_EQ(CartellaMenu::PercorsoSocket(QString()), cartella + QStringLiteral("/menu"));

    // Outside input never climbs out of the folder.
    for (const QString &istanza :
         {QStringLiteral("../../etc/x"), QStringLiteral("a/b"), QString(300, QLatin1Char('z'))}) {
        const QString p = CartellaMenu::PercorsoSocket(istanza);
        EXPECT_EQ(QFileInfo(p).absolutePath(), cartella);
        EXPECT_TRUE(QFileInfo(p).fileName().startsWith(QStringLiteral("menu-h")));
    }
}
