// A final print of the whole journal of 2023 by one terminal, under the lock of the year's
// journal, as another program on another terminal would run it:
//   figlio-giornale COMPANY TERMINAL STEP MODE [yyyy-mm-dd] [FIRST PAGE]
//   figlio-giornale COMPANY TERMINAL STEP MODE recupero [FIRST PAGE [LAST LINE PRINTED WELL]]
// COMPANY is a file or "ODBC;" and a connect text; a date ends the print's range there; a first page is
// typed (else the page after the year's counter, as the window proposes it). With "recupero" it recovers
// the final print it finds interrupted instead, as the recovery window does: from the first page it
// proposes, or the one typed ("0": without page numbers), the whole interrupted print again, or what follows
// the last line printed well typed, with the progressives at that line. At STEP, MODE
// "muori" ends the process at once (as a program killed there); "attendi" writes "pronto" and waits until it
// is killed; "pausa" writes "pronto" and goes on once it reads a line; "completa" goes on to the end. Writes
// "occupato" and exits 4 when another terminal holds the journal; before "fine" and the result,
// "messaggio" and each notice the print showed.
#include "BloccoLibro.h"
#include "GioBolla.h"
#include "PagineLibro.h"
#include "ProvaGiornale.h"
#include "RecuperoGioBolla.h"

#include <QApplication>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 5) {
        std::fputs("uso: figlio-giornale AZIENDA TERMINALE PASSO MODO\n", stderr);
        return 1;
    }
    const QString nome = QString::fromLocal8Bit(argv[1]);
    const QString terminale = QString::fromLocal8Bit(argv[2]);
    const QByteArray passo = argv[3];
    const QByteArray modo = argv[4];
    AziendaGiornale az(nome.startsWith(QStringLiteral("ODBC;")) ? AziendaGiornale::Motore::PostgreSQL
                                                                : AziendaGiornale::Motore::SQLite,
                       120, nome);
    ContestoGioBolla ctx = ProvaGiornale::Contesto(az);
    QString messaggio;
    std::unique_ptr<BloccoLibro> blocco =
        GioBolla::PrendiBlocco(ctx, AziendaGiornale::Anno, terminale, &messaggio);
    if (!blocco) {
        std::printf("occupato %s\n", qPrintable(messaggio));
        std::fflush(stdout);
        return 4;
    }
    ctx.passo = [&](const char *nomePasso) {
        if (passo != nomePasso)
            return;
        if (modo == "muori")
            std::_Exit(3);
        if (modo == "attendi" || modo == "pausa") {
            std::puts("pronto");
            std::fflush(stdout);
            char riga[16];
            while (modo == "attendi" || !std::fgets(riga, sizeof riga, stdin))
                QThread::sleep(1);
        }
    };
    int esito = 1;
    if (argc > 5 && QByteArray(argv[5]) == "recupero") {
        SelGioBolla sel;
        sel.gsTerminaleGio = terminale;
        sel.gsIdPrgGio = ProvaGiornale::IdPrg;
        RecuperoGioBolla::StampaInterrotta trovata;
        GioBolla::Esercizio es;
        if (!RecuperoGioBolla::CercaFase(ctx, sel.gsIdPrgGio, AziendaGiornale::Anno, trovata, nullptr) ||
            trovata.fase == 0 || RecuperoGioBolla::Prepara(ctx, sel, trovata.utente, es, nullptr) != 0) {
            std::puts("nessuna stampa da recuperare");
            return 1;
        }
        sel.giFaseIniGio = trovata.fase;
        if (argc > 7) {
            sel.glUltRigaBuona = QByteArray(argv[7]).toInt();
            // The progressives at that line, as the window proposes them.
            GioBolla::Progressivi progressivi;
            if (!GioBolla::ProgressiviAllaRiga(ctx, sel, es, sel.glUltRigaBuona, progressivi, nullptr))
                return 1;
            sel.gdProgrDareRist = progressivi.dare;
            sel.gdProgrAvereRist = progressivi.avere;
        }
        const bool tiene = GioBolla::LasciaPrimaRiga(sel, sel.glRigaBuonaInterrotta);
        // The window's proposal, or the page typed over it; the recovery reads the counter again under
        // the lock, and keeps the page it prints from with the phase.
        const std::optional<qint32> proposta =
            PagineLibro::PaginaDaProporre(sel.glUltPagGio, sel.glPaginaInterrotta, tiene);
        const qint32 digitata = argc > 6 ? QByteArray(argv[6]).toInt() : *proposta;
        sel.giNumPagGio = argc > 6 && digitata == 0 ? 0 : -1;
        qint32 pagina = digitata != 0 ? digitata : *proposta;
        if (sel.giNumPagGio != 0 && GioBolla::PrimaPagina(ctx, AziendaGiornale::Anno, digitata, proposta,
                                                          pagina, true, sel.glPaginaInterrotta, tiene) != 0) {
            for (const QString &m : std::as_const(az.messaggi))
                std::printf("messaggio %s\n", qPrintable(m));
            std::puts("pagina rifiutata");
            return 1;
        }
        sel.glPrimaPagGio = pagina;
        esito = GioBolla::Prosegui(ctx, sel, trovata.fase, az.Lancio(sel, pagina));
    } else {
        const QDate fine = argc > 5 ? QDate::fromString(QString::fromLatin1(argv[5]), Qt::ISODate)
                                    : QDate(AziendaGiornale::Anno, 12, 31);
        SelGioBolla sel = ProvaGiornale::Definitiva(az, terminale, QDate(AziendaGiornale::Anno, 1, 1), fine);
        // The first page as the window hands it to the print and keeps it with the phase.
        sel.glPrimaPagGio = argc > 6 ? QByteArray(argv[6]).toInt() : sel.glUltPagGio + 1;
        esito = GioBolla::StampaGiornale(ctx, sel, az.Lancio(sel, sel.glPrimaPagGio));
    }
    for (const QString &m : std::as_const(az.messaggi))
        std::printf("messaggio %s\n", qPrintable(m));
    std::printf("fine %d\n", esito);
    std::fflush(stdout);
    return modo == "completa" || modo == "pausa" ? esito : 2;
}
