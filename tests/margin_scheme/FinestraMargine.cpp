/*
 * Drives the margin-scheme window through its own fields and buttons, and makes reference prints
 * without it for comparison. A test opens the window with Apri, fills the request with Selezioni
 * and runs it with StampaTutti, while Recupera does a whole opening by itself to resume an
 * interrupted print. StampaAcquisti and LibriDopoStampaCompleta call RegIva directly. Apri sets
 * the global gsFileIni, so the latest opening decides which options file is in force.
 */
#include "FinestraMargine.h"

#include "Globali.h"
#include "RegIva.h"
#include "RegIvaMargine.h"
#include "frmReIvaAltDatMarg.h"
#include "frmStaRegIvaRecupero.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace FinestraMargine
{

QPointer<FrmRegIvaMargine> Apri(DemoMargine &az, PilotaModali &pilota, const QString &terminale,
                                const ContestoLibro *ctx, int colonne)
{
    // The terminal's print options of the window: fixed-length text to a file of the company's folder.
    gsFileIni = az.cartella.filePath(QStringLiteral("terminale.ini"));
    QFile ini(gsFileIni);
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The section bears the name given to setOsKeySec below, and the TestoFisso check after the
    // load confirms that StaVid=3 was taken.
    ini.write(
        QStringLiteral("[RegIvaMargine]\r\nStaVid=3\r\nFisFileName=%1\r\nFisColonne=%2\r\nFisRighe=66\r\n"
                       "FisMrAlt=2\r\nFisMrBas=2\r\n")
            .arg(az.cartella.filePath(QStringLiteral("finestra.txt")))
            .arg(colonne)
            .toLocal8Bit());
    // Closing flushes the text to disk before the window is built and loaded.
    ini.close();
    // No parent is given: the caller deletes the window unless it closes by itself, and then the
    // returned QPointer turns null.
    auto *f = new FrmRegIvaMargine(ctx ? *ctx : az.Contesto());
    f->osNomeTerminale = terminale;
    f->osSuffissoChiave = QStringLiteral("~1");
    f->setOsKeySec(QStringLiteral("RegIvaMargine"));
    // The answer is queued before the load, so that the start warning finds it ready.
    pilota.Premi(QStringLiteral("Ok"));
    f->Form_Load();
    EXPECT_EQ(f->oiLoadOk(), 1);
    EXPECT_EQ(f->ogOpzSta->oiStaVid, int(OpzSta::TestoFisso));
    f->show();
    EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    return f;
}

void Premi(QWidget *finestra, const QString &nome)
{
    // A missing button ends just this function; the caller goes on.
    auto *p = finestra->findChild<QPushButton *>(nome);
    ASSERT_NE(p, nullptr) << nome.toStdString();
    p->click();
}

void Selezioni(FrmRegIvaMargine *f, const QString &tipoRegistro, int tipoStampa, const QString &prefisso)
{
    f->Txt(10)->setText(QStringLiteral("01/01/2024"));
    f->Txt(20)->setText(QStringLiteral("31/12/2024"));
    f->Txt(30)->setText(QStringLiteral("2024"));
    f->Txt(50)->setText(QStringLiteral("2"));
    f->Txt(60)->setText(QStringLiteral("2"));
    f->findChild<QRadioButton *>(QStringLiteral("OptTipoRegistro(%1)").arg(tipoRegistro == u"A" ? 1 : 0))
        ->click();
    f->findChild<QRadioButton *>(QStringLiteral("OptTipoStampa(%1)").arg(tipoStampa))->click();
    f->Txt(40)->setText(prefisso);
    // setText moves no focus, so the prefix check is called by hand, after the register kind whose
    // list it uses has been chosen.
    f->txt_LostFocus(40);
}

void StampaTutti(FrmRegIvaMargine *f, const QString &pulsante)
{
    Premi(f, pulsante);
    // A refused request leaves no per-book window, and the loop does not run.
    while (f->AltDat()) {
        QPointer<frmReIvaAltDatMarg> altDat = f->AltDat();
        Premi(altDat, QStringLiteral("ComStampa"));
        Attendi([&] { return f->AltDat() != altDat; });
    }
}

bool Recupera(DemoMargine &az, const QString &terminale)
{
    PilotaModali pilota;
    QPointer<FrmRegIvaMargine> f = Apri(az, pilota, terminale);
    // With no recovery offered the register window stays open, so it is deleted here.
    if (!Attendi([&] { return !f->Recupero().isNull(); })) {
        delete f;
        return false;
    }
    QPointer<frmStaRegIvaRecupero> rec = f->Recupero();
    rec->Txt(50)->setText(QStringLiteral("1"));
    Premi(rec, QStringLiteral("ComProsegui"));
    // The recovery closes both windows itself: null pointers mark its end.
    return Attendi([&] { return f.isNull() && rec.isNull(); });
}

void StampaAcquisti(DemoMargine &az)
{
    SelRegIva sel = az.Libro(QStringLiteral("A"), QStringLiteral("BU"), 1);
    EXPECT_EQ(RegIva::StampaLibroMargine(az.Contesto(), sel, az.Lancio(sel), sel.gsPrefCorr), 0);
}

QString LibriDopoStampaCompleta(MotoreAzienda motore, bool acquistiPrima)
{
    static QHash<int, QString> libri;
    // One key per engine and flag: engine value 1 gives 3 with the purchases first and 2 without,
    // so each pair is printed once per process.
    const int chiave = int(motore) * 2 + (acquistiPrima ? 1 : 0);
    if (libri.contains(chiave))
        return libri.value(chiave);
    return libri[chiave] = [motore, acquistiPrima] {
        DemoMargine az(motore);
        if (acquistiPrima)
            StampaAcquisti(az);
        SelRegIva sel = az.Libro(QStringLiteral("V"), QStringLiteral("BU"), 1);
        // Without the purchases printed first, the sales book on the books' road without the margin's
        // own checks, which would refuse it (the interrupted prints that books are compared with ran so).
        EXPECT_EQ(acquistiPrima
                      ? RegIva::StampaLibroMargine(az.Contesto(), sel, az.Lancio(sel), sel.gsPrefCorr)
                      : RegIva::StampaLibro(az.Contesto(), sel, az.Lancio(sel), sel.gsPrefCorr, true),
                  0);
        return az.Libri();
    }();
}

} // namespace FinestraMargine
