// Prints a general journal of 1 000 000 lines (a demo company of about 355 000 registrations of
// one year, cut at that many lines) to PDF and to fixed-length text, and to text again on the
// protocol-date basis, and reports lines per second and the peak memory of each print; then, with the
// year printed, what the checks of a reprint or recovery of the whole year read before it prints: the lines
// it takes, and the progressives summed up to its last line.
//   bench_journal [lines]      (default 1000000)
#include "DbConnessioni.h"
#include "DbRecordset.h"
#include "GeneraDemo.h"
#include "GioBolla.h"
#include "OpzSta.h"
#include "ParametriDemo.h"
#include "StGioBolla.h"
#include "UscitaPdf.h"
#include "UtilComuni.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace
{
qint64 PiccoMemoriaKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &r : f.readAll().split('\n'))
        if (r.startsWith("VmHWM:"))
            return r.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The peak so far is forgotten, so that each print reports its own.
void AzzeraPicco()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

qint64 Conta(DbConnessioni &db, const QString &conn, const QString &sql)
{
    DbRecordset rs;
    const QString h = rs.Apri(db, conn, sql);
    const qint64 n = h.isEmpty() ? -1 : UtilComuni::ALong(rs.Campo(h, QStringLiteral("N")));
    if (!h.isEmpty())
        rs.Chiudi(h);
    return n;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const qint64 obiettivo = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    QTemporaryDir dir;
    OpzioniDemo opz;
    opz.anno = 2023;
    // The demo averages about 2.83 journal lines a registration.
    opz.registrazioni = int(obiettivo * 100 / 280) + 10;
    const QString file = dir.filePath(QStringLiteral("bench.sqlite"));
    QString errore;
    QElapsedTimer t;
    t.start();
    if (!GeneraDemo::CreaFileSqlite(file, opz, &errore)) {
        std::fprintf(stderr, "demo: %s\n", qPrintable(errore));
        return 1;
    }
    DbConnessioni db;
    const QString conn = db.ApriConnessione(file);
    // The lines past the target are taken off the end of the year, and the headers left empty.
    db.Esegui(conn,
              QStringLiteral("DELETE FROM MovPnDett WHERE rowid IN (SELECT rowid FROM MovPnDett"
                             " ORDER BY Anno DESC, NumReg DESC, RigReg DESC LIMIT ?)"),
              {Variant(qint32(std::max<qint64>(
                  0, Conta(db, conn, QStringLiteral("SELECT COUNT(*) AS N FROM MovPnDett")) - obiettivo)))});
    db.Esegui(conn, QStringLiteral(
                        "DELETE FROM MovPnTes WHERE NOT EXISTS (SELECT 1 FROM MovPnDett"
                        " WHERE MovPnDett.Anno = MovPnTes.Anno AND MovPnDett.NumReg = MovPnTes.NumReg)"));
    const qint64 righe = Conta(db, conn, QStringLiteral("SELECT COUNT(*) AS N FROM MovPnDett"));
    std::printf("journal of %lld lines (%d registrations generated in %.1f s)\n", righe, opz.registrazioni,
                t.elapsed() / 1000.0);
    std::fflush(stdout);

    QHash<QString, QString> parametri;
    for (const auto &p : ParametriDemo::Elenco(opz))
        parametri.insert(p.first.toLower(), p.second);
    ContestoStampaLibro ctx;
    ctx.db = &db;
    ctx.conn = conn;
    ctx.leggiParam = [&](const QString &n, const QString &d) { return parametri.value(n.toLower(), d); };
    ctx.avviso = [](const QString &testo, const QString &titolo) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(titolo), qPrintable(testo));
    };

    // PDF and text on the registration-date basis, then text on the protocol-date basis.
    for (const auto &[pdf, protocollo] :
         {std::pair{true, false}, std::pair{false, false}, std::pair{false, true}}) {
        SelGioBolla sel;
        if (protocollo)
            sel.gsDataOpGio = QStringLiteral("S");
        sel.gtDataRegDaGio = QDate(2023, 1, 1);
        sel.gtDataRegAGio = QDate(2023, 12, 31);
        sel.giAnnoEseGio = 2023;
        sel.giOrientGio = 1;
        sel.giNumPagGio = -1;
        sel.gdMargAltGio = sel.gdMargBasGio = 2;
        sel.giDatiInStampaGio1 = sel.giDatiInStampaGio2 = 1;
        OpzSta o;
        o.osChiaveSta = QStringLiteral("GioBol");
        const QString uscita =
            dir.filePath(pdf ? QStringLiteral("giornale.pdf") : QStringLiteral("giornale.txt"));
        StGioBolla st(ctx, sel);
        st.ogOpzSta = &o;
        st.olNumPag = 1;
        st.oiAnno = 2023;
        if (pdf) {
            o.oiStaVid = OpzSta::Stampante;
            st.UsaUscita(std::make_unique<UscitaPdf>(uscita));
        } else {
            o.oiStaVid = OpzSta::TestoFisso;
            o.osFisFileName = uscita;
            o.oiFisColonne = 132;
            o.oiFisRighe = 66;
            o.oiFisMrAlt = o.oiFisMrBas = 2;
        }
        AzzeraPicco();
        t.restart();
        const EsitoStampa esito = st.AvviaStampa();
        const double s = t.elapsed() / 1000.0;
        std::printf("%-5s %s: %lld lines in %.1f s, %.0f lines/s, %d pages, %.1f MB, peak memory %lld kB\n",
                    pdf          ? "PDF"
                    : protocollo ? "text (protocol dates)"
                                 : "text",
                    NomeEsito(esito), qint64(sel.glUltRigaGio), s, sel.glUltRigaGio / s, int(sel.glUltPagGio),
                    QFileInfo(uscita).size() / 1048576.0, PiccoMemoriaKb());
        std::fflush(stdout);
        QFile::remove(uscita);
    }

    // A reprint of the year printed final, from line 0 to the year's last line.
    db.Esegui(conn, QStringLiteral("UPDATE MovPnTes SET StatoGio = 'S'"));
    db.Esegui(conn, QStringLiteral("UPDATE MovPnDett SET StatoGio = 'S'"));
    ContestoGioBolla gio;
    gio.libro = ctx;
    SelGioBolla sel;
    sel.giTipoStaGio = 2;
    sel.gtDataRegDaGio = QDate(2023, 1, 1);
    sel.gtDataRegAGio = QDate(2023, 12, 31);
    sel.giAnnoEseGio = 2023;
    AzzeraPicco();
    t.restart();
    qint32 prese = 0;
    if (!GioBolla::RigheDellaStampa(gio, sel, prese, &errore)) {
        std::fprintf(stderr, "%s\n", qPrintable(errore));
        return 1;
    }
    const double conta = t.elapsed() / 1000.0;
    // The progressives at its last line summed over every line, as a recovery of the whole year after its
    // last line reads them.
    t.restart();
    GioBolla::Esercizio inizio;
    GioBolla::Progressivi progressivi;
    if (!GioBolla::ProgressiviAllaRiga(gio, sel, inizio, prese, progressivi, &errore)) {
        std::fprintf(stderr, "%s\n", qPrintable(errore));
        return 1;
    }
    std::printf("reprint checks: %d lines counted in %.1f s, their progressives summed in %.1f s, peak memory"
                " %lld kB\n",
                int(prese), conta, t.elapsed() / 1000.0, PiccoMemoriaKb());
    return 0;
}
