// Prints one sales register of about 200 000 VAT lines (the demo company's sales book copied
// until it is that long) to PDF and to fixed-length text, and reports lines per second and
// the peak memory of the process.
//   bench_vat_registers [lines]      (default 200000)
#include "DbConnessioni.h"
#include "DbRecordset.h"
#include "GeneraDemo.h"
#include "OpzSta.h"
#include "ParametriDemo.h"
#include "StRegIva.h"
#include "UscitaPdf.h"
#include "UtilComuni.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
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
    QGuiApplication app(argc, argv);
    const qint64 obiettivo = argc > 1 ? QByteArray(argv[1]).toLongLong() : 200000;
    QTemporaryDir dir;
    OpzioniDemo opz;
    opz.registrazioni = 2000;
    const QString file = dir.filePath(QStringLiteral("bench.sqlite"));
    QString errore;
    if (!GeneraDemo::CreaFileSqlite(file, opz, &errore)) {
        std::fprintf(stderr, "demo: %s\n", qPrintable(errore));
        return 1;
    }
    DbConnessioni db;
    const QString conn = db.ApriConnessione(file);
    const QString righeV =
        QStringLiteral("SELECT COUNT(*) AS N FROM MovPnIva i JOIN MovPnTes t ON t.Anno = i.Anno AND "
                       "t.NumReg = i.NumReg WHERE t.PreProt = 'V'");
    // The sales book doubles (copied with new registration and protocol numbers) until it is
    // long enough; the lines beyond the target are then taken off its end.
    db.IniziaTransazione(conn);
    for (qint64 n = Conta(db, conn, righeV); n > 0 && n < obiettivo; n = Conta(db, conn, righeV)) {
        const qint64 maxReg = Conta(db, conn, QStringLiteral("SELECT MAX(NumReg) AS N FROM MovPnTes"));
        const qint64 maxProt =
            Conta(db, conn, QStringLiteral("SELECT MAX(NumProt) AS N FROM MovPnTes WHERE PreProt = 'V'"));
        db.Esegui(
            conn,
            QStringLiteral(
                "INSERT INTO MovPnIva (Anno, NumReg, RigaIva, Iva, Imponibile, Imposta, ImponibileND, "
                "ImpostaND, ImpVentilazione, TipoPartita, GruppoPartita, MastroPartita, ContoPartita) "
                "SELECT i.Anno, i.NumReg + ?, i.RigaIva, i.Iva, i.Imponibile, i.Imposta, i.ImponibileND, "
                "i.ImpostaND, i.ImpVentilazione, i.TipoPartita, i.GruppoPartita, i.MastroPartita, "
                "i.ContoPartita FROM MovPnIva i JOIN MovPnTes t ON t.Anno = i.Anno AND t.NumReg = i.NumReg "
                "WHERE t.PreProt = 'V'"),
            {Variant(qint32(maxReg))});
        db.Esegui(
            conn,
            QStringLiteral(
                "INSERT INTO MovPnTes (Anno, NumReg, DataReg, Causale, DescrAgg, PreDoc, NumDoc, DataDoc, "
                "PreProt, NumProt, DataProt, AnnoIva, PeriodoIva, IvaPerCassa, DatiIntraCee) "
                "SELECT Anno, NumReg + ?, DataReg, Causale, DescrAgg, PreDoc, NumDoc, DataDoc, PreProt, "
                "NumProt + ?, DataProt, AnnoIva, PeriodoIva, IvaPerCassa, DatiIntraCee FROM MovPnTes "
                "WHERE PreProt = 'V'"),
            {Variant(qint32(maxReg)), Variant(qint32(maxProt))});
    }
    const qint64 eccesso = Conta(db, conn, righeV) - obiettivo;
    if (eccesso > 0)
        db.Esegui(conn,
                  QStringLiteral(
                      "DELETE FROM MovPnIva WHERE rowid IN (SELECT i.rowid FROM MovPnIva i JOIN MovPnTes t "
                      "ON t.Anno = i.Anno AND t.NumReg = i.NumReg WHERE t.PreProt = 'V' "
                      "ORDER BY t.NumProt DESC, i.RigaIva DESC LIMIT ?)"),
                  {Variant(qint32(eccesso))});
    db.ConfermaTransazione(conn);
    const qint64 righe = Conta(db, conn, righeV);

    QHash<QString, QString> parametri;
    for (const auto &p : ParametriDemo::Elenco(opz))
        parametri.insert(p.first.toLower(), p.second);
    ContestoStampaLibro ctx;
    ctx.db = &db;
    ctx.conn = conn;
    ctx.leggiParam = [&](const QString &n, const QString &d) { return parametri.value(n.toLower(), d); };
    ctx.avviso = [](const QString &t, const QString &titolo) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(titolo), qPrintable(t));
    };

    auto selezioni = [] {
        SelRegIva s;
        s.gtDataRegDa = QDate(2024, 1, 1);
        s.gtDataRegA = QDate(2024, 12, 31);
        s.giAnnoReg = 2024;
        s.gsTipoRegistro = s.gsPrefCorr = QStringLiteral("V");
        s.gsIntestLibro = QStringLiteral("Registro delle fatture emesse");
        s.gsAttivitaLibro = QStringLiteral("01");
        s.giDatiInStampa1 = 1;
        s.glPaginaReg = 1;
        s.giNumPagReg = -1;
        s.gdMargAltReg = s.gdMargBasReg = 2;
        return s;
    };
    std::printf("register of %lld VAT lines\n", righe);
    std::fflush(stdout);
    for (const bool pdf : {true, false}) {
        SelRegIva sel = selezioni();
        OpzSta o;
        o.osChiaveSta = QStringLiteral("RegIva");
        const QString uscita =
            dir.filePath(pdf ? QStringLiteral("registro.pdf") : QStringLiteral("registro.txt"));
        StRegIva st(ctx, sel);
        st.ogOpzSta = &o;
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
        QElapsedTimer t;
        t.start();
        const EsitoStampa esito = st.AvviaStampa();
        const double s = t.elapsed() / 1000.0;
        std::printf("%-5s %s: %.1f s, %.0f lines/s, %d pages, %.1f MB, peak memory %lld kB\n",
                    pdf ? "PDF" : "text", esito == EsitoStampa::Completata ? "completed" : "NOT completed", s,
                    righe / s, int(sel.glPaginaReg - 1), QFileInfo(uscita).size() / 1048576.0,
                    PiccoMemoriaKb());
        std::fflush(stdout);
    }
    return 0;
}
