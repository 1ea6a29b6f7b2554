// Another terminal making a final print of the sales book "V" on a company database, or with
// "recupero" recovering the final print it finds interrupted, as the recovery window does from the
// first page it proposes (or from "prima=7", typed; "senzanumeri" without page numbers; "protocollo=4" after
// the last protocol printed typed, leaving out the documents up to it; "data=2024-06-19" its date, typed on a
// receipts register). At the named
// step it dies, as a program killed in the middle of it would ("muori", exit code 3), or stops there
// holding what it holds until a line comes on its standard input ("attendi"). Then it writes what the print
// told the user, how many prints came out and how the road ended. Options after them: "libro=V2" prints
// another sales book, "pagine=V" numbers its pages on that book's counter (the personal setting
// "numpagdareg"), "dal=2024-04-01" starts its range there, "al=2024-03-31" ends it there, "prima=5" types its
// first page (else the one after the counter, as its per-book window proposes it), "tipo=C" prints a book of
// another register kind (the book of that letter unless "libro=" names one), "consnumprot" ticks
// "Considero numero protocollo", "pergiorno" groups a receipts register by day (the personal setting
// "CorriRaggGio"), "righe=24" prints pages of that many lines and "attivita" reads the book's heading and
// activity, as the register window does.
#include "AziendaRegIva.h"
#include "RecuperoRegIva.h"
#include "RegIva.h"

#include <QApplication>
#include <QDate>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace
{

// The recovery of the first interrupted print found, after the last protocol printed typed (0 for none) and
// its date (invalid for none), from the page its window proposes or the page typed (prima, 0 for none), with
// page numbers or without; 1 when there is none.
int Recupera(AziendaRegIva &az, const ContestoLibro &ctx, const QString &terminale, int protocollo,
             const QDate &data, int prima, bool numeri)
{
    SelRegIva rec;
    rec.gsTerminaleReg = terminale;
    rec.gsIdPrgReg = SelRegIva::ComponiIdPrg(QStringLiteral("RegIva"), QStringLiteral("~1"));
    QList<RecuperoRegIva::StampaInterrotta> trovate;
    if (!RecuperoRegIva::CercaFase(ctx, rec.gsIdPrgReg, trovate, nullptr) || trovate.isEmpty() ||
        RecuperoRegIva::Prepara(ctx, rec, trovate.first().utente, nullptr) != 0)
        return 1;
    rec.glNumRistampa = protocollo;
    if (data.isValid())
        rec.gtDataRistampa = data;
    RecuperoRegIva::Proposta proposta;
    if (!RecuperoRegIva::PaginaProposta(ctx, rec, rec.gsPrefCorr, false, proposta, nullptr))
        return 1;
    rec.glPaginaProposta = proposta.pagina;
    rec.glPaginaReg = prima != 0 ? prima : rec.glPaginaProposta.value_or(1);
    rec.giNumPagReg = numeri ? -1 : 0;
    return RecuperoRegIva::Recupera(ctx, rec, az.Lancio(rec), rec.gsPrefCorr);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fputs("uso: figlio-regiva DATABASE PASSO [muori|attendi] [TERMINALE] [recupero]\n", stderr);
        return 1;
    }
    const QByteArray passo = argv[2];
    const bool attendi = argc > 3 && QByteArray(argv[3]) == "attendi";
    const QString terminale = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QStringLiteral("T1");
    const bool recupero = argc > 5 && QByteArray(argv[5]) == "recupero";
    QString tipo = QStringLiteral("V");
    QString libro;
    bool consNumProt = false;
    bool perGiorno = false;
    bool attivita = false;
    int righe = 66;
    QString pagine;
    QDate dal;
    QDate al;
    int prima = 0;
    int protocollo = 0;
    QDate data;
    bool numeri = true;
    for (int i = 5; i < argc; ++i) {
        const QString opzione = QString::fromLocal8Bit(argv[i]);
        if (opzione == u"senzanumeri")
            numeri = false;
        else if (opzione.startsWith(QStringLiteral("prima=")))
            prima = opzione.section(u'=', 1).toInt();
        else if (opzione.startsWith(QStringLiteral("protocollo=")))
            protocollo = opzione.section(u'=', 1).toInt();
        else if (opzione.startsWith(QStringLiteral("data=")))
            data = QDate::fromString(opzione.section(u'=', 1), Qt::ISODate);
        else if (opzione == u"consnumprot")
            consNumProt = true;
        else if (opzione == u"pergiorno")
            perGiorno = true;
        else if (opzione == u"attivita")
            attivita = true;
        else if (opzione.startsWith(QStringLiteral("righe=")))
            righe = opzione.section(u'=', 1).toInt();
        else if (opzione.startsWith(QStringLiteral("tipo=")))
            tipo = opzione.section(u'=', 1);
        else if (opzione.startsWith(QStringLiteral("libro=")))
            libro = opzione.section(u'=', 1);
        else if (opzione.startsWith(QStringLiteral("pagine=")))
            pagine = opzione.section(u'=', 1);
        else if (opzione.startsWith(QStringLiteral("dal=")))
            dal = QDate::fromString(opzione.section(u'=', 1), Qt::ISODate);
        else if (opzione.startsWith(QStringLiteral("al=")))
            al = QDate::fromString(opzione.section(u'=', 1), Qt::ISODate);
    }
    if (libro.isEmpty())
        libro = tipo;
    AziendaRegIva az(120, QString::fromLocal8Bit(argv[1]));
    az.righe = righe;
    if (perGiorno)
        az.ImpostaParPers(QStringLiteral("Fiscali"), QStringLiteral("CorriRaggGio"), QStringLiteral("S"));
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
    int esito = 1;
    if (recupero) {
        esito = Recupera(az, ctx, terminale, protocollo, data, prima, numeri);
    } else {
        if (!pagine.isEmpty())
            az.ImpostaParPers(QStringLiteral("fiscali"), QStringLiteral("numpagdareg") + tipo, pagine);
        SelRegIva sel = az.Selezioni(terminale, tipo, libro);
        sel.giConsNumProt = consNumProt ? 1 : 0;
        if (attivita) {
            LibroRegIva letto{sel.gsPrefCorr, QString(), sel.gsIntestLibro, sel.gsAttivitaLibro};
            RegIva::LeggiLibroIva(ctx, sel, sel.gsPrefCorr, letto);
            sel.gsIntestLibro = letto.intestazione;
            sel.gsAttivitaLibro = letto.attivita;
        }
        if (dal.isValid() || al.isValid() || consNumProt) {
            if (dal.isValid())
                sel.gtDataRegDa = dal;
            if (al.isValid())
                sel.gtDataRegA = al;
            sel.Salva(az.db, az.conn);
        }
        const QString prefPagine = RegIva::PrefissoPagine(ctx.libro, sel);
        // The first page as the per-book window proposes it: the one after the counter.
        sel.glPaginaReg = az.Valore(QStringLiteral("SELECT COALESCE(UltPagRegistro, 0) AS v FROM LibriIva"
                                                   " WHERE Anno = 2024 AND TipoReg = ? AND Pref = ?"),
                                    {Variant(tipo), Variant(prefPagine)})
                              .toInt() +
                          1;
        // Typed: no proposal left as it was.
        if (prima != 0)
            sel.glPaginaReg = prima;
        esito = RegIva::StampaLibro(ctx, sel, az.Lancio(sel), prefPagine);
    }
    for (const QString &m : az.messaggi + az.errori)
        std::printf("messaggio %s\n", m.simplified().toUtf8().constData());
    std::printf("stampati %d\nesito %d\n", int(az.stampati.size()), esito);
    std::fflush(stdout);
    if (attendi)
        return 0;
    std::fputs("passo non raggiunto\n", stderr);
    return 2;
}
