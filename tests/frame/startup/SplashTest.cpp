#include "BancoAvvio.h"
#include "frmConn.h"

#include <QDir>
#include <QLabel>

namespace
{

using Splash = BancoAvvio;

TEST_F(Splash, RiempitaDalMenuESalvataComeImmagine)
{
    menu.server().impostaParametro(QStringLiteral("Versione"), Variant(QStringLiteral("1.0")));
    menu.server().impostaParametro(QStringLiteral("DataVersione"), Variant(QStringLiteral("12/12/2026")));
    AziendaUtil::MostraInfoConn(true, true);
    frmConn *f = frmConn::Istanza(false);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->labVersione->text(), QStringLiteral("Versione 1.0"));
    EXPECT_EQ(f->LabDataVer->text(), QStringLiteral("del 12/12/2026"));
    f->setWindowTitle(QStringLiteral("Connessione primaria al database"));
    f->txtNomeDb->setText(QStringLiteral("azienda.sqlite"));
    f->Mostra();
    const QString cartella =
        qEnvironmentVariable("SF_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(cartella);
    EXPECT_TRUE(f->grab().save(cartella + QStringLiteral("/frmConn.png")));
    frmConn::Scarica();
}

} // namespace
