#include "BancoAvvio.h"
#include "frmConn.h"

#include <QDir>
#include <QLabel>

#include <optional>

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

// The lines the notice shows under its title, as the menu's parameters give them: the date of the
// version only when there is one, with nothing left of it ("del") otherwise; the same notice
// filled again follows the parameters of the time.
TEST_F(Splash, DataDellaVersioneSoloQuandoCE)
{
    menu.server().impostaParametro(QStringLiteral("Versione"), Variant(QStringLiteral("1.0")));
    const QString titolo = QStringLiteral("Stampe fiscali di Contabilità");
    const struct {
        const char *caso;
        std::optional<QString> data; // none: the menu has no such parameter
        QStringList righe;
    } casi[] = {
        {"senza parametro", std::nullopt, {titolo, QStringLiteral("Versione 1.0")}},
        {"con la data",
         QStringLiteral("12/12/2026"),
         {titolo, QStringLiteral("Versione 1.0"), QStringLiteral("del 12/12/2026")}},
        {"vuoto", QString(), {titolo, QStringLiteral("Versione 1.0")}},
        {"spazi", QStringLiteral("  "), {titolo, QStringLiteral("Versione 1.0")}},
    };
    for (const auto &c : casi) {
        if (c.data)
            menu.server().impostaParametro(QStringLiteral("DataVersione"), Variant(*c.data));
        AziendaUtil::MostraInfoConn(true, true);
        frmConn *f = frmConn::Istanza(false);
        ASSERT_NE(f, nullptr) << c.caso;
        QStringList righe;
        for (const QLabel *l : {f->labTitolo, f->labVersione, f->LabDataVer})
            if (l->isVisibleTo(f))
                righe << l->text();
        EXPECT_EQ(righe, c.righe) << c.caso;
    }
    frmConn::Scarica();
}

} // namespace
