// Another terminal making a final print of the used-goods sales book "BU" on a company file. At
// the named step it dies, as a program killed in the middle of it would ("muori", exit code 3),
// or stops there holding what it holds until a line comes on its standard input ("attendi").
// Then it writes what the print told the user, how many prints came out and how the road ended.
// Options after them: "acquisti" prints the purchases book "BU" instead; "dal=2024-04-01" starts its
// range there, "al=2024-06-30" ends it there; its first page is then the one after the book's counter,
// as the per-book window proposes it, unless "prima=4" types it. With "recupero" it recovers the final
// print it finds interrupted instead, as the recovery window does from the first page it proposes (or
// from the one "prima=" types). "righe=24" prints pages of that many lines.
#include "RecuperoRegIva.h"
#include "RegIva.h"
#include "RegIvaMargine.h"
#include "RegistroMargine.h"

#include <QApplication>
#include <QDate>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fputs(
            "uso: figlio-margine FILE PASSO [muori|attendi] [TERMINALE] [recupero] [acquisti] [dal=...]"
            " [al=...] [prima=...]\n",
            stderr);
        return 1;
    }
    const QByteArray passo = argv[2];
    const bool attendi = argc > 3 && QByteArray(argv[3]) == "attendi";
    const QString terminale = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QStringLiteral("T1");
    DemoMargine az(QString::fromLocal8Bit(argv[1]));
    QDate dal, al;
    int prima = 0;
    bool recupero = false;
    bool acquisti = false;
    for (int i = 5; i < argc; ++i) {
        const QString opzione = QString::fromLocal8Bit(argv[i]);
        const QDate data = QDate::fromString(opzione.section(u'=', 1), Qt::ISODate);
        if (opzione == u"recupero")
            recupero = true;
        else if (opzione == u"acquisti")
            acquisti = true;
        else if (opzione.startsWith(QStringLiteral("dal=")))
            dal = data;
        else if (opzione.startsWith(QStringLiteral("al=")))
            al = data;
        else if (opzione.startsWith(QStringLiteral("prima=")))
            prima = opzione.section(u'=', 1).toInt();
        else if (opzione.startsWith(QStringLiteral("righe=")))
            az.righe = opzione.section(u'=', 1).toInt();
    }
    SelRegIva sel;
    if (recupero) {
        // The interrupted print's own selections, as its recovery window reads them.
        sel.gsTerminaleReg = terminale;
        sel.gsIdPrgReg = DemoMargine::IdPrg();
        QList<RecuperoRegIva::StampaInterrotta> trovate;
        RecuperoRegIva::Proposta proposta;
        if (!RecuperoRegIva::CercaFase(az.Contesto(), sel.gsIdPrgReg, trovate, nullptr) ||
            trovate.isEmpty() ||
            RecuperoRegIva::Prepara(az.Contesto(), sel, trovate.first().utente, nullptr) != 0 ||
            !RecuperoRegIva::PaginaProposta(az.Contesto(), sel, sel.gsPrefCorr, true, proposta, nullptr)) {
            std::fputs("nessuna stampa da recuperare\n", stderr);
            return 1;
        }
        sel.glPaginaProposta = proposta.pagina;
        LibroRegIva libro{sel.gsPrefCorr, QString(), sel.gsIntestLibro, sel.gsAttivitaLibro};
        RegIva::LeggiLibroIvaMargine(az.Contesto(), sel, sel.gsPrefCorr, libro);
        sel.gsIntestLibro = libro.intestazione;
        sel.gsAttivitaLibro = libro.attivita;
        sel.glPaginaReg = prima != 0 ? prima : sel.glPaginaProposta.value_or(1);
        sel.giNumPagReg = -1;
    } else {
        sel = az.Libro(acquisti ? QStringLiteral("A") : QStringLiteral("V"), QStringLiteral("BU"), 1,
                       terminale);
        if (argc > 5) {
            if (dal.isValid())
                sel.gtDataRegDa = dal;
            if (al.isValid())
                sel.gtDataRegA = al;
            sel.Salva(az.db, az.conn);
            sel.glPaginaReg =
                az.AziendaRegIva::Valore(QStringLiteral("SELECT COALESCE(UltPagRegistro, 0) AS v"
                                                        " FROM LibriIva WHERE Anno = 2024"
                                                        " AND TipoReg = ? AND Pref = 'BU'"),
                                         {Variant(sel.gsTipoRegistro)})
                    .toInt() +
                1;
            if (prima != 0)
                sel.glPaginaReg = prima;
        }
    }
    ContestoLibro ctx = az.Contesto();
    ctx.passo = [&](const char *nome) {
        if (passo != nome)
            return;
        if (!attendi)
            std::_Exit(3);
        std::printf("fermo %s\n", nome);
        std::fflush(stdout);
        std::string riga;
        std::getline(std::cin, riga);
    };
    const int esito = recupero ? RegIva::RecuperaMargine(ctx, sel, az.Lancio(sel), sel.gsPrefCorr)
                               : RegIva::StampaLibro(ctx, sel, az.Lancio(sel), sel.gsPrefCorr, true);
    for (const QString &m : az.messaggi + az.errori)
        std::printf("messaggio %s\n", m.simplified().toUtf8().constData());
    std::printf("stampati %d\nesito %d\n", int(az.stampati.size()), esito);
    std::fflush(stdout);
    if (attendi)
        return 0;
    std::fputs("passo non raggiunto\n", stderr);
    return 2;
}
