// Another terminal's definitive settlement, or summary settlement, of one month of activity "01",
// run through its window and printed to the screen, as another program would run it:
//   figlio-anteprima COMPANY TERMINAL chiusura|riepilogo MONTH [ANSWER]
// COMPANY is a file or "ODBC;" and a connect text; ANSWER, the button pressed on the summary's first
// question ("Ri&elaborare" a summary already stored). Both record the register's pages only once the
// preview is closed: when it shows their ended print it writes "anteprima" and waits, to be killed
// there; anything else ends with "errore" and the messages it was shown.
#include "FinestraChiuIvaProva.h"
#include "FrmChiRiep.h"
#include "FrmVStampa.h"
#include "Globali.h"
#include "StampaBase.h"
#include "frmChiuIvaAltDat.h"

#include <QApplication>
#include <QRadioButton>
#include <cstdio>
#include <iostream>
#include <string>

using namespace FinestraChiuIvaProva;

namespace
{

// Once the preview shows the ended print: the word, then the wait for the kill.
void AttendiUccisione()
{
    const FrmVStampa *v = FrmVStampa::IstanzaEsistente();
    if (!v || !v->isVisible() || StampaBase::oiStaAtt() != 0)
        return;
    std::puts("anteprima");
    std::fflush(stdout);
    std::string riga;
    std::getline(std::cin, riga);
    std::_Exit(4);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 5) {
        std::fputs("uso: figlio-anteprima AZIENDA TERMINALE chiusura|riepilogo MESE [RISPOSTA]\n", stderr);
        return 1;
    }
    const QString nome = QString::fromLocal8Bit(argv[1]);
    AziendaChiuIva az(nome.startsWith(QStringLiteral("ODBC;")) ? AziendaChiuIva::Motore::PostgreSQL
                                                               : AziendaChiuIva::Motore::SQLite,
                      nome, 400);
    az.terminale = QString::fromLocal8Bit(argv[2]);
    const bool chiusura = qstrcmp(argv[3], "chiusura") == 0;
    const QString mese = QString::fromLocal8Bit(argv[4]);
    PilotaModali pilota;
    QTimer anteprima;
    QObject::connect(&anteprima, &QTimer::timeout, &AttendiUccisione);
    anteprima.start(20);
    auto esci = [&] {
        std::printf("errore %s\n", qPrintable(pilota.Testi().join(u'|')));
        std::fflush(stdout);
        return 2;
    };
    if (chiusura) {
        QPointer<frmChiuIva> f = ApriFinestra(az, pilota);
        if (!f)
            return esci();
        f->findChild<QRadioButton *>(QStringLiteral("OptTipoElab(1)"))->click();
        Digita(f, f->Txt(30), mese);
        // "Si sta eseguendo a video una stampa definitiva", then the run's confirmation.
        pilota.Premi(QStringLiteral("Ok"));
        pilota.Premi(QStringLiteral("Ok"));
        Premi(f, QStringLiteral("cmdStaVid"));
        Attendi([&] { return pilota.InAttesa() == 0 && !f->InElaborazione(); });
        QPointer<frmChiuIvaAltDat> a = f->ogChiuIvaAltDat;
        if (!a)
            return esci();
        Premi(a, QStringLiteral("ComConfermi"));
    } else {
        ContestoChiRiep c;
        c.libro.db = &az.db;
        c.libro.conn = az.conn;
        c.libro.leggiParam = [&az](const QString &nomePar, const QString &predefinito) {
            return az.parametri.value(nomePar.toLower(), predefinito);
        };
        c.terminale = az.terminale;
        c.decimali = {giNumDecLira, giNumDecEuro, gsArrotIvaEuro};
        QPointer<FrmChiRiep> f = new FrmChiRiep(c);
        f->setOsKeySec(QStringLiteral("ChiRiep"));
        f->Form_Load();
        if (f->oiLoadOk() != 1)
            return esci();
        MostraAttiva(f);
        Digita(f, f->Txt(20), mese);
        if (argc > 5)
            pilota.Premi(QString::fromLocal8Bit(argv[5]));
        Premi(f, QStringLiteral("cmdStaVid"));
    }
    // Reached only when the run ended without its preview.
    return esci();
}
