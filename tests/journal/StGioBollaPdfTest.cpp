// The journal in graphic mode: a PDF whose first page holds the header, the carried-forward line
// and the totals standing under the amount headings; a picture of it for a look by eye.
#include "Attesa.h"
#include "AziendaGiornale.h"
#include "StampaQt.h"
#include "UscitaPdf.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace
{

struct Parola {
    QString testo;
    double xMin = 0, xMax = 0, yMin = 0;
};

// The words of one page of a PDF with their boxes, in reading order (pdftotext -bbox).
QList<Parola> Parole(const QString &pdf, int pagina)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(pagina), QStringLiteral("-l"),
             QString::number(pagina), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(kAttesaMassimaMs));
    static const QRegularExpression parola(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)</word>"));
    QList<Parola> parole;
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    for (auto it = parola.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        parole << Parola{m.captured(4), m.captured(1).toDouble(), m.captured(3).toDouble(),
                         m.captured(2).toDouble()};
    }
    return parole;
}

// The words on the line of the first word equal to primo and to its right, left to right.
QList<Parola> Dopo(const QList<Parola> &parole, const QString &primo)
{
    const auto it =
        std::find_if(parole.begin(), parole.end(), [&](const Parola &p) { return p.testo == primo; });
    if (it == parole.end())
        return {};
    QList<Parola> riga;
    for (const Parola &p : parole)
        if (std::abs(p.yMin - it->yMin) < 1 && p.xMin > it->xMax)
            riga << p;
    std::sort(riga.begin(), riga.end(), [](const Parola &a, const Parola &b) { return a.xMin < b.xMin; });
    return riga;
}

// The text of the line of the first word equal to primo, from it on.
QString Riga(const QList<Parola> &parole, const QString &primo)
{
    QStringList testi{primo};
    for (const Parola &p : Dopo(parole, primo))
        testi << p.testo;
    return testi.join(u' ');
}

} // namespace

TEST(StGioBollaPdf, PrimaPaginaConIntestazioneRiportoETotaliSottoGliImporti)
{
    AziendaGiornale az;
    az.Esegui(QStringLiteral("UPDATE TabEseCoge SET UltRigaGiornale = 1000, ProgrDareGio = 250000,"
                             " ProgrAvereGio = 250000"));
    SelGioBolla sel = az.Selezioni();
    sel.gtDataRegAGio = QDate(2023, 3, 31);
    const QString pdf = az.cartella.filePath(QStringLiteral("giornale.pdf"));
    const AziendaGiornale::Stampato r = az.StampaGrafica(sel, std::make_unique<UscitaPdf>(pdf));
    ASSERT_EQ(r.esito, EsitoStampa::Completata) << az.messaggi.join(u'\n').toStdString();
    ASSERT_GT(r.paginaSuccessiva, 2);

    const QList<Parola> parole = Parole(pdf, 1);
    EXPECT_EQ(Riga(parole, QStringLiteral("LIBRO")), QStringLiteral("LIBRO GIORNALE - Prestampa -"));
    EXPECT_EQ(
        Riga(parole, QStringLiteral("Arredi")),
        QStringLiteral("Arredi e Viaggi Emiliani S.r.l. Via Guglielmo Marconi, 41 40122 Bologna BO 2023/1"));
    // The page text stands on the company's line at the right, in a style of its own.
    const auto pagina =
        std::find_if(parole.begin(), parole.end(), [](const Parola &p) { return p.testo == u"2023/1"; });
    const auto ditta =
        std::find_if(parole.begin(), parole.end(), [](const Parola &p) { return p.testo == u"Arredi"; });
    ASSERT_NE(pagina, parole.end());
    ASSERT_NE(ditta, parole.end());
    EXPECT_NEAR(pagina->yMin, ditta->yMin, 4);
    EXPECT_GT(pagina->xMin, 450);
    EXPECT_EQ(Riga(parole, QStringLiteral("P.IVA:")),
              QStringLiteral("P.IVA: 02718440379 C.Fisc: 02718440379"));
    EXPECT_EQ(Riga(parole, QStringLiteral("Riporto")), QStringLiteral("Riporto 250.000,00 250.000,00"));
    EXPECT_EQ(Riga(parole, QStringLiteral("Registrazione")).left(28),
              QStringLiteral("Registrazione del 01/01/2023"));

    // The headings' right edges and the amounts of the carried and totals lines.
    const QList<Parola> intestazione = Dopo(parole, QStringLiteral("Nr.Riga"));
    double fineDare = 0, fineAvere = 0;
    for (const Parola &p : intestazione) {
        if (p.testo == u"Dare")
            fineDare = p.xMax;
        else if (p.testo == u"Avere")
            fineAvere = p.xMax;
    }
    ASSERT_GT(fineDare, 0);
    ASSERT_GT(fineAvere, fineDare);
    for (const char *etichetta : {"Riporto", "Pagina", "Progressivo"}) {
        SCOPED_TRACE(etichetta);
        const QList<Parola> importi = Dopo(parole, QLatin1String(etichetta));
        ASSERT_EQ(importi.size(), 2);
        // Within the difference between the engine's font metrics and the PDF's glyph boxes.
        EXPECT_NEAR(importi.at(0).xMax, fineDare, 2);
        EXPECT_NEAR(importi.at(1).xMax, fineAvere, 2);
    }

    const QString cartella =
        QDir(qEnvironmentVariable("SF_BUILD_DIR")).filePath(QStringLiteral("screenshots"));
    QDir().mkpath(cartella);
    const QString immagine = QDir(cartella).filePath(QStringLiteral("giornale_pdf"));
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                         QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, immagine});
    ASSERT_TRUE(p.waitForFinished(kAttesaMassimaMs));
    EXPECT_TRUE(QFile::exists(immagine + QStringLiteral(".png")));
}
