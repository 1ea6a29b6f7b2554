// Prints one sales register of about 200 000 VAT lines (the demo company's sales book copied
// until it is that long) to PDF and to fixed-length text, for a company on ordinary accounting
// ("G") and for one that is not (its lines show the counter-entry account), and reports lines
// per second and the peak memory of the process. The PDF has a floor: a bare QPdfWriter drawing
// the same texts at the same positions (recorded from the same print, then replayed and timed
// alone); the ratio is the print's speed over the floor's.
//   bench_vat_registers [lines]      (default 200000)
#include "DbConnessioni.h"
#include "DbRecordset.h"
#include "GeneraDemo.h"
#include "OpzSta.h"
#include "ParametriDemo.h"
#include "StRegIva.h"
#include "UscitaPdf.h"
#include "UscitaStampa.h"
#include "UtilComuni.h"

#include <QApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace
{
// Reads the process's peak resident memory from the Linux status file: a line such as "VmHWM:
// 51200 kB" gives 51200. Returns -1 where the file or the line is absent.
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

// Runs a query whose single value must be named N and returns it, or -1 when the query does not
// open. The loop in main relies on that negative value to stop.
qint64 Conta(DbConnessioni &db, const QString &conn, const QString &sql)
{
    DbRecordset rs;
    const QString h = rs.Apri(db, conn, sql);
    const qint64 n = h.isEmpty() ? -1 : UtilComuni::ALong(rs.Campo(h, QStringLiteral("N")));
    if (!h.isEmpty())
        rs.Chiudi(h);
    return n;
}

// A back end that writes the drawing operations of every page to a file, page by page, so that the
// floor can draw the same texts without the print engine (memory stays flat however long the book).
class UscitaRegistraFile : public UscitaStampa
{
public:
    explicit UscitaRegistraFile(const QString &file) : m_file(file) {}
    // Starts the recording with the orientation and page size, which Pavimento reads first. An
    // empty string means success here and in the other two methods.
    QString Apri(const ContestoUscita &c) override
    {
        if (!m_file.open(QIODevice::WriteOnly))
            return m_file.errorString();
        // Keeps a pointer, not a copy: the font list belongs to the caller and must stay alive
        // until Chiudi, which writes it.
        m_font = c.font;
        m_out.setDevice(&m_file);
        m_out << c.orizzontale << c.pagina;
        return {};
    }
    QString Pagina(const PaginaStampa &p, bool) override
    {
        // Each page is preceded by true and its number of operations; Chiudi writes the false that
        // ends the sequence. The stream carries no field names, so the order and the integer sizes
        // here must match the reads in Pavimento exactly, and a change on one side needs the same
        // change on the other.
        m_out << true << qint32(p.operazioni.size());
        for (const OpDisegno &op : p.operazioni)
            m_out << qint8(op.tipo) << op.x1 << op.y1 << op.x2 << op.y2 << op.spessore << qint32(op.font)
                  << op.testo;
        return {};
    }
    QString Chiudi(bool) override
    {
        m_out << false;
        m_file.close();
        // The font table, complete only now that the job is over.
        QFile font(m_file.fileName() + QStringLiteral(".font"));
        if (!font.open(QIODevice::WriteOnly))
            return font.errorString();
        QDataStream f(&font);
        // The count comes first so that the reader knows how many fonts follow. Their order
        // matters, because the operations refer to a font by its position in this table.
        f << qint32(m_font->size());
        for (const FontSta &x : *m_font)
            f << x.Name << x.Size << x.Bold << x.Italic << x.Underline << x.Strikethrough;
        return {};
    }

private:
    QFile m_file;
    QDataStream m_out;
    const QList<FontSta> *m_font = nullptr;
};

// The floor: the recorded pages drawn by QPainter on a QPdfWriter, nothing else. Seconds taken.
double Pavimento(const QString &registrate, const QString &pdf)
{
    // Returns -1 when the recording or its font file cannot be opened. The fonts are loaded whole
    // before the clock starts; the pages are read one operation at a time while it runs, so the
    // floor's time includes that reading.
    QFile in(registrate);
    if (!in.open(QIODevice::ReadOnly))
        return -1;
    QDataStream d(&in);
    bool orizzontale = false;
    QSizeF pagina;
    d >> orizzontale >> pagina;
    QList<QFont> font;
    {
        QFile f(registrate + QStringLiteral(".font"));
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        QDataStream c(&f);
        qint32 n;
        c >> n;
        for (qint32 i = 0; i < n; ++i) {
            FontSta x;
            c >> x.Name >> x.Size >> x.Bold >> x.Italic >> x.Underline >> x.Strikethrough;
            QFont q(x.Name);
            q.setPointSizeF(x.Size);
            q.setBold(x.Bold);
            q.setItalic(x.Italic);
            q.setUnderline(x.Underline);
            q.setStrikeOut(x.Strikethrough);
            font << q;
        }
    }

    QElapsedTimer t;
    t.start();
    QPdfWriter w(pdf);
    // QPageSize wants the portrait form, and the layout then turns it. A 297 x 210 landscape page
    // is passed as 210 x 297 with Landscape and comes out 297 wide.
    const QSizeF verticale(std::min(pagina.width(), pagina.height()),
                           std::max(pagina.width(), pagina.height()));
    // With zero margins the painter's origin is the corner of the sheet, as the recorded positions
    // are applied without any offset.
    w.setPageLayout(QPageLayout(QPageSize(verticale, QPageSize::Millimeter),
                                orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    const double dpi = w.resolution();
    // The painter is scaled by dpi / 25.4, which would enlarge the fonts too, so their size is
    // divided by the same factor. At 1200 dpi, 8 points becomes about 0.169, and the scale of
    // about 47.2 brings it back to 8.
    for (QFont &f : font)
        f.setPointSizeF(f.pointSizeF() * 25.4 / dpi); // the painter works in millimetres
    QPainter p;
    bool prima = true;
    for (bool altra = true;;) {
        d >> altra;
        if (!altra)
            break;
        // The writer already has its first page when painting begins, so newPage is called from
        // the second page on; calling it for the first would leave a blank sheet in front.
        if (prima) {
            p.begin(&w);
            p.scale(dpi / 25.4, dpi / 25.4);
            prima = false;
        } else {
            w.newPage();
        }
        qint32 n;
        d >> n;
        // Reset on every page, so the first text of a page sets its font. After that setFont is
        // skipped while the font stays the same.
        int fontAtt = -1;
        for (qint32 i = 0; i < n; ++i) {
            qint8 tipo;
            double x1, y1, x2, y2, spessore;
            qint32 f;
            QString testo;
            d >> tipo >> x1 >> y1 >> x2 >> y2 >> spessore >> f >> testo;
            if (tipo == OpDisegno::Linea) {
                QPen penna(Qt::black);
                penna.setWidthF(spessore);
                p.setPen(penna);
                p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
                continue;
            }
            if (f != fontAtt) {
                p.setFont(font.value(f));
                fontAtt = f;
            }
            // Text takes its colour from the pen, and a line drawn before may have left a pen of
            // its own width.
            p.setPen(Qt::black);
            p.drawText(QPointF(x1, y1), testo);
        }
    }
    // Ending the painter completes the PDF, so it has to come before the clock is read.
    p.end();
    return t.elapsed() / 1000.0;
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // the print shows its progress window
    QApplication app(argc, argv);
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
    // Each pass copies the whole sales book, so the count doubles. From 1500 lines with a target
    // of 200000 it would reach 192000, then 384000, and 184000 would be taken off below. The test
    // n > 0 ends the loop when there are no sales lines or the count fails; doubling zero would go
    // on forever.
    for (qint64 n = Conta(db, conn, righeV); n > 0 && n < obiettivo; n = Conta(db, conn, righeV)) {
        // The highest number over the whole table, not just the sales, so that copied
        // registrations do not collide with those of other registers. It is read before both
        // inserts, which must shift by the same amount for the copied lines to join their copied
        // headers.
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
        // The dates are copied unchanged, so the copies fall in the same period as their originals
        // and are selected with them.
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
    // Lines go from the highest protocol number down, and within a registration from its last
    // line, so the start of the register stays whole. The headers are left in place. The statement
    // relies on SQLite's rowid.
    if (eccesso > 0)
        db.Esegui(conn,
                  QStringLiteral(
                      "DELETE FROM MovPnIva WHERE rowid IN (SELECT i.rowid FROM MovPnIva i JOIN MovPnTes t "
                      "ON t.Anno = i.Anno AND t.NumReg = i.NumReg WHERE t.PreProt = 'V' "
                      "ORDER BY t.NumProt DESC, i.RigaIva DESC LIMIT ?)"),
                  {Variant(qint32(eccesso))});
    db.ConfermaTransazione(conn);
    // Counted again after the trimming, because this is the number the speeds are worked out from.
    const qint64 righe = Conta(db, conn, righeV);

    QHash<QString, QString> parametri;
    for (const auto &p : ParametriDemo::Elenco(opz))
        parametri.insert(p.first.toLower(), p.second);
    ContestoStampaLibro ctx;
    ctx.db = &db;
    ctx.conn = conn;
    // Names are lowered both here and when the table is filled, so lookups ignore case; a name
    // that is absent gives the caller's default. The lambda holds parametri by reference, so the
    // table must outlive ctx.
    ctx.leggiParam = [&](const QString &n, const QString &d) { return parametri.value(n.toLower(), d); };
    ctx.avviso = [](const QString &t, const QString &titolo) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(titolo), qPrintable(t));
    };

    // Builds a fresh selection for each print. The print receives it by reference and moves
    // glPaginaReg on, so reusing one would start the next register at the wrong page.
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
    // Runs one print and returns its seconds, or -1 if it was not completed. With a null uscita no
    // back end is handed over and the output follows the settings in o. The clock covers
    // AvviaStampa alone, not the construction of StRegIva.
    auto stampa = [&](SelRegIva &sel, OpzSta &o, std::unique_ptr<UscitaStampa> uscita) {
        StRegIva st(ctx, sel);
        st.ogOpzSta = &o;
        if (uscita)
            st.UsaUscita(std::move(uscita));
        QElapsedTimer t;
        t.start();
        const EsitoStampa esito = st.AvviaStampa();
        const double s = t.elapsed() / 1000.0;
        if (esito != EsitoStampa::Completata) {
            // A refused or broken print has no speed worth reporting.
            std::printf("  print NOT completed: %s\n", qPrintable(st.osErrore()));
            return -1.0;
        }
        return s;
    };
    for (const char *contabilita : {"G", "S"}) {
        // Changes the company's accounting kind in the database before the prints of this pass;
        // each of them builds a new StRegIva afterwards.
        db.Esegui(conn, QStringLiteral("UPDATE TabEseCoge SET TipoContabilita = ?"),
                  {Variant(QString::fromLatin1(contabilita))});
        std::printf("accounting kind \"%s\"%s\n", contabilita,
                    *contabilita == 'G' ? " (ordinary)" : " (counter-entry accounts on every line)");

        OpzSta pdf;
        pdf.osChiaveSta = QStringLiteral("RegIva");
        pdf.oiStaVid = OpzSta::Stampante;
        SelRegIva sel = selezioni();
        const QString filePdf = dir.filePath(QStringLiteral("registro.pdf"));
        const double sPdf = stampa(sel, pdf, std::make_unique<UscitaPdf>(filePdf));
        if (sPdf < 0)
            return 1;
        // glPaginaReg starts at 1 and is left at the next page to print, so 4201 means 4200 pages.
        const int pagine = int(sel.glPaginaReg - 1);
        // Read before the recording and the floor run, which could raise the peak. It is a peak
        // since the process started, so in the second pass it also reflects the first.
        const qint64 piccoPdf = PiccoMemoriaKb();
        const qint64 dimPdf = QFileInfo(filePdf).size();

        SelRegIva registra = selezioni();
        const QString fileOp = dir.filePath(QStringLiteral("operazioni.bin"));
        // Prints the register again with the same settings to record its operations. The time is
        // dropped, since writing the recording is not what is being measured; only a failure
        // counts.
        if (stampa(registra, pdf, std::make_unique<UscitaRegistraFile>(fileOp)) < 0)
            return 1;
        const double sPav = Pavimento(fileOp, dir.filePath(QStringLiteral("pavimento.pdf")));
        QFile::remove(fileOp);
        QFile::remove(fileOp + QStringLiteral(".font"));
        std::printf("  PDF   %.1f s, %.0f lines/s, %d pages, %.1f MB, peak memory %lld kB\n", sPdf,
                    righe / sPdf, pagine, dimPdf / 1048576.0, piccoPdf);
        std::printf("  floor %.1f s, %.0f lines/s (bare QPdfWriter, same texts and positions)\n", sPav,
                    righe / sPav);
        // Dividing the times this way round gives the ratio of the speeds, as both handle the same
        // lines: a floor of 3 s against a print of 4 s is 0.75.
        std::printf("  ratio %.2f of the floor (target at least 0.60)\n", sPav / sPdf);

        OpzSta testo;
        testo.osChiaveSta = QStringLiteral("RegIva");
        testo.oiStaVid = OpzSta::TestoFisso;
        testo.osFisFileName = dir.filePath(QStringLiteral("registro.txt"));
        // The counter-entry account widens every line of a company not on ordinary accounting.
        testo.oiFisColonne = *contabilita == 'G' ? 132 : 151;
        testo.oiFisRighe = 66;
        testo.oiFisMrAlt = testo.oiFisMrBas = 2;
        SelRegIva selTesto = selezioni();
        // No back end is passed, so the text goes to osFisFileName as set above.
        const double sTesto = stampa(selTesto, testo, nullptr);
        if (sTesto < 0)
            return 1;
        std::printf("  text  %.1f s, %.0f lines/s (target at least 40000), %.1f MB, peak memory %lld kB\n",
                    sTesto, righe / sTesto, QFileInfo(testo.osFisFileName).size() / 1048576.0,
                    PiccoMemoriaKb());
        // Shows the figures of this pass before the next long one when standard output is
        // buffered, as it is in a pipe.
        std::fflush(stdout);
    }
    return 0;
}
