/*
 * Prints a window's grid as a paged list. StampaGriglia stores the request in the namespace
 * variables and shows the options dialog; AvviaStampaGriglia later opens the job, prints and
 * closes it. In between, StampaRigheGriglia lays out the columns once, then walks the rows, with
 * CtrRigaGriglia changing page and IntestGriglia printing the headings. The window's call-backs
 * run in the middle of this and read the same variables, so these must be set before each call.
 * One set of variables serves one print at a time.
 */
#include "UtStampaGrid.h"

#include "GlobaliStampa.h"
#include "IServiziStampanti.h"
#include "StatoStampa.h"
#include "FrmStampaGrid.h"
#include "GrigliaDati.h"
#include "IFinestraGriglia.h"
#include "IStampaInCorso.h"
#include "MessaggiStampe.h"
#include "OpzSta.h"
#include "Stampa.h"
#include "StileSta.h"
#include "UtilComuni.h"
#include "frmStampaInCorso.h"

#include <QApplication>
#include <QDateTime>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQueryModel>
#include <cmath>
#include <exception>
#include <stdexcept>

namespace UtStampaGrid
{
// The window and the grid to print. StampaGriglia and the print itself read both, so they are set
// before the request and must stay valid until the job ends.
IFinestraGriglia *ggFormGrid = nullptr;
GrigliaDati *ggGrigliaSta = nullptr;
QString gsDirTempGrid;
QString gsTerminaleGrid;
bool gbListaPer = false;

std::unique_ptr<Stampa> ggStaGrid;
QString gsFaseStaGrid;
int glRigaStaGrid = 0;

QAbstractItemModel *ggRecGrid = nullptr;
QString gsChiaveStaGrid;
int giBloccaFont = 0;
// Positive fixes the orientation when gbListaPer is set; negative is a default the user can
// change, so -2 proposes landscape.
int giOrientGrid = 0;
QString gsTipoStaGrid;
// For a window that prints its own lines, -1 here and in gbRigheStd keeps the standard headings
// and rows as well. Without gbListaPer both are printed whatever these hold.
int gbIntestStd = 0;
int gbRigheStd = 0;
QString gsTitoloGrid;
bool gbFormatoPers = false, gbLarColFissa = false, gbFontPers = false, gbValoriPers = false;

bool gbPrimaPagGrid = false;
bool gbGrigliaLegata = false;
// Print columns are screen positions, not model columns. The range is inclusive, so 0 and -1 mean
// no columns.
int giPrimaColGrid = 0, giUltColGrid = -1;
// Model column shown at each screen position: the way from a print column back to the grid and the
// recordset.
QList<int> giPosColGrid;
// Offsets from the left margin, indexed by print column. The lists of this group have one more
// entry, at giUltColGrid + 1, for the title.
QList<double> gdIniColGrid, gdFinColGrid;
QStringList gsAllColGrid, gsStileColGrid, gsStileIntGrid, gsFormatoColGrid;

namespace
{
// Absorbs floating-point rounding, so a line that exactly fills the page does not move to the next
// one.
constexpr double kEps = 1e-9;
const QString kStileGriglia = QStringLiteral("a");

// The visible print columns in print order (the grid has one split).
QList<int> mColStampa;

// A window that leaves the call-backs to their defaults still frees the one-print flag.
IFinestraGriglia &Finestra()
{
    static IFinestraGriglia nessuna;
    return ggFormGrid ? *ggFormGrid : nessuna;
}

// Source of the rows. The cells of a given recordset are read with the grid's model column
// numbers, so its fields must be in the same order as the grid's columns.
QAbstractItemModel *ModelloRighe()
{
    if (!ggGrigliaSta)
        return nullptr;
    if (gbGrigliaLegata && ggRecGrid)
        return ggRecGrid;
    return ggGrigliaSta->model();
}

// The phase is stored before the call because ListaPer has no argument and reads it from
// gsFaseStaGrid. PV comes once before the first headings, PT and DT around the headings, PD and DD
// around a row, FF before a page change and FS at the end.
void Fase(const QString &psFase)
{
    gsFaseStaGrid = psFase;
    Finestra().ListaPer();
}

// Runs pending events so the progress window stays alive. Outside code can run here, which is why
// the row loop tests Interrotta() afterwards.
void Cedi()
{
    QCoreApplication::processEvents();
}

// A read error of the rows' source, for the error box.
class ErroreLettura : public std::runtime_error
{
public:
    ErroreLettura(int piNumero, const QString &psTesto)
        : std::runtime_error(psTesto.toStdString()), m_numero(piNumero)
    {
    }
    int numero() const { return m_numero; }

private:
    int m_numero;
};

void ControllaModello(const QAbstractItemModel *pgModello)
{
    // Other kinds of model have no error to ask for and pass. A native code that is not a number
    // becomes 0.
    if (const auto *q = qobject_cast<const QSqlQueryModel *>(pgModello)) {
        const QSqlError e = q->lastError();
        if (e.isValid())
            throw ErroreLettura(e.nativeErrorCode().toInt(), e.text());
    }
}

// True when row plRiga exists, fetching the rows of a model that delivers them in batches.
bool RigaPresente(QAbstractItemModel *pgModello, int plRiga)
{
    // A batch model counts just the rows loaded so far, so rowCount() alone would end the print
    // early. The error check comes before the answer, or a failed read would look like the end of
    // the rows.
    while (plRiga >= pgModello->rowCount() && pgModello->canFetchMore(QModelIndex()))
        pgModello->fetchMore(QModelIndex());
    ControllaModello(pgModello);
    return plRiga < pgModello->rowCount();
}

Variant DaQVariant(const QVariant &pvValore)
{
    if (!pvValore.isValid() || pvValore.isNull())
        return Variant::Null();
    switch (pvValore.typeId()) {
    case QMetaType::QDate:
        return Variant(pvValore.toDate());
    case QMetaType::QDateTime:
        // The time of day is dropped: a date-time column prints as a date.
        return Variant(pvValore.toDateTime().date());
    case QMetaType::Bool:
        return Variant(pvValore.toBool());
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::UShort:
        return Variant(qint32(pvValore.toInt()));
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        // Integers that may not fit in 32 bits travel as double, which is exact up to 2^53.
        return Variant(double(pvValore.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return Variant(pvValore.toDouble());
    default:
        return Variant(pvValore.toString());
    }
}

bool EData(const QVariant &pvValore)
{
    return pvValore.typeId() == QMetaType::QDate || pvValore.typeId() == QMetaType::QDateTime;
}

// An amount or quantity: a number in the recordset of a bound grid, a column with a number
// mask in an unbound one. Spreadsheet outputs write only these as numbers.
bool ENumero(const QVariant &pvValore, const QString &psFormato, bool pbLegata)
{
    // The caller passes an empty value for an unbound grid, so the mask is the sole evidence:
    // "#,##0.00" counts as a number, "dd/mm/yyyy" and "&" do not.
    if (!pbLegata)
        return psFormato.contains(u'#') || psFormato.contains(u'0');
    switch (pvValore.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QString Formattato(const Variant &pvValore, const QString &psFormato)
{
    // "&" is the plain-text format: the value as the user reads it.
    if (psFormato == u"&")
        return UtilComuni::ConvertiTipo(pvValore, UtilComuni::TipoTesto).toString();
    return UtilComuni::Formatta(pvValore, psFormato);
}

// Prints one row, column by column. The format is the window's personal one, else the grid's mask,
// else a default by type. A window that gives ValoriPers receives the text already formatted and
// has the last word on it.
void StampaCelle(int plRiga)
{
    QAbstractItemModel *m = ModelloRighe();
    for (const int c : std::as_const(mColStampa)) {
        const int p = giPosColGrid.value(c);
        QVariant v;
        if (gbGrigliaLegata)
            v = m->data(m->index(plRiga, p), Qt::EditRole);
        QString f = gsFormatoColGrid.value(c);
        if (UtilComuni::ValoreVuoto(Variant(f), UtilComuni::TipoTesto, 1, false))
            f = ggGrigliaSta->ColNumberFormat(p);
        if (f.isEmpty())
            f = gbGrigliaLegata && EData(v) ? QStringLiteral("dd/mm/yyyy") : QStringLiteral("&");
        QString t;
        QString campo;
        if (gbGrigliaLegata) {
            t = Formattato(DaQVariant(v), f);
            campo = ggGrigliaSta->ColDataField(p);
        } else {
            // The shown text is already formatted; for an unbound grid f just decides whether the
            // cell is a number.
            t = ggGrigliaSta->TestoCella(plRiga, p);
        }
        if (gbValoriPers)
            t = Finestra().ValoriPers(2, c, t, plRiga, campo);
        Stampa &s = StaGrid();
        // Set for this one cell and cleared right after, so captions and the window's own lines
        // are not taken for numbers.
        s.obNumerico = ENumero(v, f, gbGrigliaLegata);
        StampaCampoGriglia(Variant(t), c, 0);
        s.obNumerico = false;
    }
}

// Where the user left the grid: current cell, scroll, focus.
struct PosizioneGriglia {
    QModelIndex corrente;
    int scorriV = 0, scorriH = 0;
    bool fuoco = false;
};

PosizioneGriglia Ricorda()
{
    PosizioneGriglia p;
    p.corrente = ggGrigliaSta->currentIndex();
    p.scorriV = ggGrigliaSta->verticalScrollBar()->value();
    p.scorriH = ggGrigliaSta->horizontalScrollBar()->value();
    p.fuoco = ggGrigliaSta->hasFocus();
    return p;
}

void Ripristina(const PosizioneGriglia &pgPos)
{
    // Tested again because call-backs and events have run since Ricorda().
    if (!ggGrigliaSta)
        return;
    // Changing the current cell can scroll the view, so the scroll bars are put back after it.
    if (pgPos.corrente.isValid() && ggGrigliaSta->currentIndex() != pgPos.corrente)
        ggGrigliaSta->setCurrentIndex(pgPos.corrente);
    ggGrigliaSta->verticalScrollBar()->setValue(pgPos.scorriV);
    ggGrigliaSta->horizontalScrollBar()->setValue(pgPos.scorriH);
    if (!gbGrigliaLegata) {
        ggGrigliaSta->setVisible(true);
        ggGrigliaSta->setFocus();
    } else if (pgPos.fuoco) {
        ggGrigliaSta->setFocus();
    }
}

void MostraErroreLettura(int piNumero, const QString &psDescrizione)
{
    MessaggiStampe::MsgSistema(QStringLiteral("Errore accesso ai dati"),
                               QStringLiteral("(F_stali_stPag) Problemi nella lettura da disco:") +
                                   QStringLiteral("\r\n(") + QString::number(piNumero) +
                                   QStringLiteral(") ") + psDescrizione,
                               QMessageBox::Critical);
}

void MostraErroreStampa(int piNumero, const QString &psDescrizione)
{
    const QString titolo = QStringLiteral("Stampa Lista");
    MessaggiStampe::MsgSistema(titolo,
                               MessaggiStampe::TestoErrore(QStringLiteral("(") + titolo +
                                                               QStringLiteral(") Errore durante la stampa  "),
                                                           piNumero, psDescrizione),
                               QMessageBox::Warning);
}
} // namespace

Stampa &StaGrid()
{
    // Created on first use. AvviaStampaGriglia destroys the job at the end, so the next call
    // starts a new one with fresh settings.
    if (!ggStaGrid)
        ggStaGrid = std::make_unique<Stampa>();
    return *ggStaGrid;
}

void ImpStaAtt(int piValore)
{
    giStaAtt = piValore;
}

// Returns as soon as the dialog is shown; nothing is printed yet. The flags arrive as integers,
// where any value other than 0 means the window offers that call-back.
void StampaGriglia(QAbstractItemModel *pgRecordset, const QString &psChiaveSta, bool pvListaPer,
                   int piBloccaFont, int piOrientamento, const QString &psTipoSta, int piIntestStd,
                   int piRigheStd, const QString &psTitoloGrid, int piFormatoPers, int piLarColFissa,
                   int piFontPers, int piValoriPers)
{
    gbListaPer = pvListaPer;
    giBloccaFont = piBloccaFont;
    giOrientGrid = piOrientamento;
    gsTipoStaGrid = psTipoSta;
    gbIntestStd = piIntestStd;
    gbRigheStd = piRigheStd;
    gbFormatoPers = piFormatoPers != 0;
    gbLarColFissa = piLarColFissa != 0;
    gbFontPers = piFontPers != 0;
    gbValoriPers = piValoriPers != 0;
    gsTitoloGrid = UtilComuni::ValoreVuoto(Variant(psTitoloGrid), UtilComuni::TipoTesto, 1, false)
                       ? Finestra().CaptionGriglia()
                       : psTitoloGrid;
    // An unbound grid ignores the recordset, and ModelloRighe then falls back on the grid's own
    // model.
    ggRecGrid = (ggGrigliaSta && ggGrigliaSta->obLegata) ? pgRecordset : nullptr;

    // Another print starts from a freshly loaded dialog.
    if (psChiaveSta != gsChiaveStaGrid)
        FrmStampaGrid::Scarica();
    gsChiaveStaGrid = psChiaveSta;

    if (giOrientGrid < 0)
        FrmStampaGrid::oiOrientDefault = -giOrientGrid;
    FrmStampaGrid &f = FrmStampaGrid::Carica();
    f.OpzStaGrid().osChiaveSta = gsChiaveStaGrid;
    // With an unchanged key the dialog may be the one used before, so what an earlier request hid
    // is shown again first.
    f.CmdSceFont->setEnabled(true);
    f.CmdSceFont->setVisible(true);
    f.fraOrientamento->setEnabled(true);
    f.fraOrientamento->setVisible(true);
    // Choices the window has already made are taken away from the user, but only for a window that
    // prints lines of its own.
    if (gbListaPer) {
        if (giBloccaFont > 0) {
            f.CmdSceFont->setEnabled(false);
            f.CmdSceFont->setVisible(false);
        }
        if (giOrientGrid > 0) {
            f.fraOrientamento->setEnabled(false);
            f.fraOrientamento->setVisible(false);
        }
        if (!gsTipoStaGrid.isEmpty()) {
            f.FraTipSta->setEnabled(false);
            f.FraTipSta->setVisible(false);
        }
    }
    f.show();
    f.raise();
}

// Runs the whole print with the choices made. The order matters: settings and style go on the job
// before it starts, and the job is closed before messages are shown and the window is told.
void AvviaStampaGriglia(FontSta &pgFont, int piOrientamento, const QString &psTipoSta)
{
    gsTipoStaGrid = psTipoSta;
    Stampa &s = StaGrid();
    s.osDirTemp = gsDirTempGrid;
    s.osCodPrg = gsTerminaleGrid;
    ImpStaAtt(1);
    s.oiInterrompi = 0;
    gbPrimaPagGrid = true;

    s.odMrSin = 10;
    s.odMrDes = 10;
    s.odMrAlt = 20;
    s.odMrBas = 20;
    s.odDx = 2;
    s.odDy = 1;
    s.obMsgErr = true;
    s.ogChiamante = &Finestra();

    frmStampaInCorso &avanz = frmStampaInCorso::Istanza();
    s.ofrmStampaInCorso = &avanz;
    avanz.PreparaPerStampa(QStringLiteral("Stampa Lista"), &s);

    StileSta stile;
    stile.ogFont = pgFont;
    // Registered before the first page because headings and rows select this style by name.
    s.AggStile(stile, kStileGriglia);
    s.odFatt = 1;

    s.AvviaLavoro(piOrientamento);
    if (s.ModoTesto()) {
        // The fixed-length page is framed by its own margins; columns one character apart.
        s.odMrSin = 0;
        s.odMrDes = 0;
        s.odMrAlt = 0;
        s.odMrBas = 0;
        s.odDx = 1;
    }
    avanz.show();
    Cedi();

    int numErrore = 0;
    QString errore;
    try {
        s.PrimaPagina();
        s.ImpStato(6);
        s.SelStile(kStileGriglia);
        if (!s.Interrotta())
            StampaRigheGriglia();
        // Reached after an interrupted or empty print too, so the window's closing lines must not
        // count on rows having been printed.
        if (gbListaPer)
            Fase(QStringLiteral("FS"));
    } catch (const UtilComuni::ErroreConversione &e) {
        numErrore = e.numero();
        errore = e.descrizione();
    } catch (const std::exception &e) {
        errore = QString::fromUtf8(e.what());
    }
    // Outside the try, so the job is closed after a failure as well.
    s.FineLavoro();
    // An exception's own text comes first; the job's error is used when nothing was thrown. The
    // printer's outcome is shown only if there is no error at all.
    if (errore.isEmpty())
        errore = s.osErrore();
    if (!errore.isEmpty() && s.obMsgErr)
        MostraErroreStampa(numErrore, errore);
    else if (errore.isEmpty() && !s.osEsitoStampante().isEmpty())
        MessaggiStampe::MsgCom(s.osEsitoStampante(), QStringLiteral("Stampa Lista"));

    if (FrmStampaGrid *f = FrmStampaGrid::IstanzaEsistente())
        f->hide();
    // The progress window was given this job's pointer and must let it go before the job is
    // destroyed.
    avanz.LasciaStampa(&s);
    ggStaGrid.reset();
    GlobaliStampa::Servizi().RilasciaStaCorr(&s);

    try {
        Finestra().DopoStaGrid();
    } catch (const std::exception &) {
        // A window that fails after its print leaves the print as it was.
    }
}

// Prints the rows from the first to the last, or until interrupted. Read and conversion errors are
// shown here and go no further, so the caller still runs the closing phase and ends the job
// normally.
void StampaRigheGriglia()
{
    Stampa &s = StaGrid();
    gbPrimaPagGrid = true;
    Cedi();
    if (!ggGrigliaSta)
        return;
    gbGrigliaLegata = ggGrigliaSta->obLegata;
    QAbstractItemModel *m = ModelloRighe();
    if (!m)
        return;
    const PosizioneGriglia pos = Ricorda();
    try {
        // An empty list prints no headings, and the window gets no phase before FS.
        if (!RigaPresente(m, 0))
            return;
        DefColonneGriglia();
        if (gbListaPer)
            Fase(QStringLiteral("PV"));
        int r = 0;
        Cedi();
        for (;;) {
            // Covers the first page only; headings of later pages come from CtrRigaGriglia.
            if (gbPrimaPagGrid) {
                IntestGriglia();
                Cedi();
                if (s.Interrotta())
                    break;
                gbPrimaPagGrid = false;
            }
            // Room is checked before the row is started, so the page changes between rows and the
            // PD lines stay with their row.
            CtrRigaGriglia(1);
            if (s.Interrotta())
                break;
            // Lets ListaPer know which model row it is called for.
            glRigaStaGrid = r;
            if (gbListaPer)
                Fase(QStringLiteral("PD"));
            if (!gbListaPer || gbRigheStd == -1) {
                StampaCelle(r);
                s.NuovaRiga();
            }
            if (gbListaPer)
                Fase(QStringLiteral("DD"));
            Cedi();
            if (s.Interrotta())
                break;
            ++r;
            if (!RigaPresente(m, r))
                break;
        }
    } catch (const ErroreLettura &e) {
        MostraErroreLettura(e.numero(), QString::fromUtf8(e.what()));
    } catch (const UtilComuni::ErroreConversione &e) {
        MostraErroreLettura(e.numero(), e.descrizione());
    } catch (const std::exception &e) {
        MostraErroreLettura(0, QString::fromUtf8(e.what()));
    }
    Ripristina(pos);
}

// Fixes range, position, alignment, style and format of the print columns, once per print. Fixed
// widths are taken first and the rest is shared in proportion to the grid's widths. With 190
// usable, a gap of 2, one fixed column of 38 and two grid columns of 100 and 200, 150 is left: the
// shares are 150 * 100 / 300 - 2 = 48 and 98, and the columns run 0-38, 40-88 and 90-188.
void DefColonneGriglia()
{
    Stampa &s = StaGrid();
    GrigliaDati &g = *ggGrigliaSta;
    auto lettera = [](int piAllin) {
        switch (piAllin) {
        case GrigliaDati::Destra:
            return QStringLiteral("D");
        case GrigliaDati::Centro:
            return QStringLiteral("C");
        // General alignment prints on the left, like left itself.
        default:
            return QStringLiteral("S");
        }
    };
    const double u = s.odLarPag() - s.odMrSin - s.odMrDes;
    const int n = g.NumColonne();

    giPosColGrid = QList<int>(n + 1, 0);
    // Inverts ColIndex: if model column 0 was moved to position 2, entry 2 holds 0.
    for (int p = 0; p < n; ++p)
        giPosColGrid[g.ColIndex(p)] = p;

    if (gsTipoStaGrid == u"T") {
        giPrimaColGrid = 0;
        giUltColGrid = n - 1;
    } else {
        // Any kind other than "T" prints what is scrolled into view: leftmost position 2 with 4 in
        // view gives 2 to 5.
        giPrimaColGrid = std::max(0, g.ColIndex(g.ColSinistraVisibile()));
        giUltColGrid = std::min(n - 1, giPrimaColGrid + g.NumColVisibili() - 1);
    }

    // Visibility comes from the same column as caption and width, so a column the user
    // moved keeps its own.
    mColStampa.clear();
    // Hidden columns are left out even when all columns are asked for, and take no part in the
    // widths.
    for (int c = giPrimaColGrid; c <= giUltColGrid; ++c)
        if (g.ColVisibile(giPosColGrid[c]))
            mColStampa.append(c);

    // Room for indexes 0 to giUltColGrid plus the title: with 5 as the last column there are 7
    // entries and the title is entry 6. Its start and end stay 0, which centres it between the
    // margins.
    const int dim = std::max(0, giUltColGrid + 2);
    QList<double> fissa(dim, 0);
    double totFisso = 0, totGriglia = 0;
    for (const int c : std::as_const(mColStampa)) {
        if (gbLarColFissa)
            fissa[c] = Finestra().StLarColFissa(c);
        // The gap is counted with the fixed width here and subtracted from the shared width below,
        // so the columns and their gaps add up to the usable width.
        if (fissa[c] != 0)
            totFisso += fissa[c] + s.odDx;
        else
            totGriglia += g.ColWidth(giPosColGrid[c]);
    }

    gdIniColGrid = QList<double>(dim, 0);
    gdFinColGrid = QList<double>(dim, 0);
    gsAllColGrid = QStringList(dim, QStringLiteral("S"));
    gsStileColGrid = QStringList(dim, kStileGriglia);
    gsStileIntGrid = QStringList(dim, QString());
    const int titolo = giUltColGrid + 1;
    gsAllColGrid[titolo] = QStringLiteral("C");

    double x = 0;
    for (const int c : std::as_const(mColStampa)) {
        const int p = giPosColGrid[c];
        double w = fissa[c];
        if (w == 0)
            w = totGriglia > 0 ? (u - totFisso) * g.ColWidth(p) / totGriglia - s.odDx : 0;
        if (gbFontPers) {
            // Values start from the grid's style, captions from an empty name. A caption style
            // left empty makes StampaCampoGriglia use the column's style in bold.
            gsStileColGrid[c] = Finestra().FontPers(c, kStileGriglia, 2);
            gsStileIntGrid[c] = Finestra().FontPers(c, QString(), 1);
        }
        gdIniColGrid[c] = x;
        gdFinColGrid[c] = std::min(x + w, u);
        x = x + w + s.odDx;
        // A column that starts beyond the usable width keeps a sliver at its start.
        if (gdFinColGrid[c] < gdIniColGrid[c]) {
            gdFinColGrid[c] = gdIniColGrid[c] + 0.1;
            // Back to this column's start, so the columns after it do not run further off the
            // sheet.
            x = gdIniColGrid[c];
        }
        gsAllColGrid[c] = lettera(g.ColAlignment(p));
    }

    gsFormatoColGrid = QStringList(dim, QString());
    // Asked once here rather than for each row; hidden columns in the range are asked for too.
    if (gbFormatoPers)
        for (int c = giPrimaColGrid; c <= giUltColGrid; ++c)
            gsFormatoColGrid[c] = Finestra().FormatoPers(c);
}

bool StampaTestoBanda(Stampa &pgSta, const QString &psTesto)
{
    // A caption or value wider than its column is shortened to it, so the next column (or the
    // sheet's edge) does not get it.
    if (!pgSta.ModoTesto())
        return pgSta.StampaTesto(0, psTesto, true, Stampa::Taglio::Puntini);
    // 0 means not set and stands for the margin, as the title relies on.
    const double ini = pgSta.odPosIni != 0 ? pgSta.odPosIni : pgSta.odMrSin;
    const double fin = pgSta.odPosFin != 0 ? pgSta.odPosFin : pgSta.odLarPag() - pgSta.odMrDes;
    // In text mode one unit is one character. From 10 to 22 there are 12: a longer text is cut to
    // 12, and one of 5 starts at 17 when right-aligned, or at 13.5, rounded to 14, when centred.
    const int colonna = std::max(1, int(std::floor(fin - ini + 0.5)));
    const QString testo = psTesto.size() > colonna ? psTesto.left(colonna) : psTesto;
    const double lar = testo.size();
    double x = ini;
    if (pgSta.osAllin.compare(u"D", Qt::CaseInsensitive) == 0)
        x = fin - lar;
    else if (pgSta.osAllin.compare(u"C", Qt::CaseInsensitive) == 0)
        x = (ini + fin - lar) / 2;
    const QString allin = pgSta.osAllin;
    // The alignment is already in the computed column, so the text goes out as left-aligned and
    // the job's letter is put back afterwards.
    pgSta.osAllin = QStringLiteral("S");
    pgSta.oiColAtt = std::max(0, int(std::floor(x + 0.5)));
    const bool ok = pgSta.StampaTesto(lar, testo, true);
    pgSta.osAllin = allin;
    return ok;
}

// Prints one text in the band of column piCol. piTipo 0 is a value, 2 a caption, and a negative
// one, used for the title, keeps the style in force.
bool StampaCampoGriglia(const Variant &pvValore, int piCol, int piTipo)
{
    Stampa &s = StaGrid();
    const QString t = UtilComuni::ConvertiTipo(pvValore, UtilComuni::TipoTesto).toString();
    const double ini = gdIniColGrid.value(piCol);
    const double fin = gdFinColGrid.value(piCol);
    // An offset of 0 is passed on as 0, not as the margin; for the first column both lead to the
    // left margin.
    s.odPosIni = ini != 0 ? ini + s.odMrSin : 0;
    s.odPosFin = fin != 0 ? fin + s.odMrSin : 0;
    s.osAllin = gsAllColGrid.value(piCol, QStringLiteral("S"));

    if (piTipo >= 0) {
        const QString stileInt = gsStileIntGrid.value(piCol);
        const bool conStileInt =
            piTipo == 2 && !UtilComuni::ValoreVuoto(Variant(stileInt), UtilComuni::TipoTesto, 1, false);
        const QString stile = conStileInt ? stileInt : gsStileColGrid.value(piCol, kStileGriglia);
        if (stile.compare(s.osStileAtt(), Qt::CaseInsensitive) != 0)
            s.SelStile(stile);
    }
    // The bold kept is that of the style the text prints in, so a personal bold style
    // stays bold after a caption.
    const QString stileUsato = s.osStileAtt();
    const bool grassetto = s.Stile(stileUsato).ogFont.Bold;
    // A caption without a style of its own borrows the column's style in bold. The style is shared
    // with the values, so its Bold must be restored after printing or the following rows would be
    // bold too.
    if (piTipo == 2 &&
        UtilComuni::ValoreVuoto(Variant(gsStileIntGrid.value(piCol)), UtilComuni::TipoTesto, 1, false))
        s.Stile(stileUsato).ogFont.Bold = true;
    const bool ok = StampaTestoBanda(s, t);
    s.Stile(stileUsato).ogFont.Bold = grassetto;
    s.osAllin = QString();
    return ok;
}

// Changes page when piNumRighe more lines do not fit; 0 counts as one line. The window can call it
// for its own lines, but not while handling FF: the position is still past the limit and the call
// would come back here.
void CtrRigaGriglia(int piNumRighe)
{
    Stampa &s = StaGrid();
    const int n = piNumRighe == 0 ? 1 : piNumRighe;
    bool oltre;
    if (s.ModoTesto()) {
        // Lines of the fixed-length page: the line being written is oiRigaAtt.
        const OpzSta *o = s.ogOpzSta;
        const int righe = o ? o->oiFisRighe : 0;
        oltre = righe > 0 && s.oiRigaAtt + n > righe - std::max(0, o->oiFisMrBas);
    } else {
        const double h = s.AltTesto(QStringLiteral("AWfF"));
        oltre = n * h + s.odPosY > s.odAltPag() - s.odMrBas + kEps;
    }
    if (!oltre)
        return;
    // Called before the page changes, so the window's footer lands on the page being closed.
    if (gbListaPer)
        Fase(QStringLiteral("FF"));
    s.NuovaPagina();
    if (!s.Interrotta())
        IntestGriglia();
}

// Starts at the top margin and leaves the position where the first row goes. The style in force is
// saved and selected again at the end, because captions may change it and the next height check
// measures with it.
void IntestGriglia()
{
    Stampa &s = StaGrid();
    const QString stileAtt = s.osStileAtt();
    s.odPosY = s.odMrAlt;
    if (s.ofrmStampaInCorso)
        s.ofrmStampaInCorso->MostraPagina(s.PagCorr());
    Cedi();
    if (gbListaPer)
        Fase(QStringLiteral("PT"));
    if (!gbListaPer || gbIntestStd == -1) {
        if (gsTitoloGrid != u"NoTitolo") {
            // The entry after the last column spans the full width, and -1 keeps the current
            // style.
            StampaCampoGriglia(Variant(QStringLiteral("STAMPA ") + gsTitoloGrid), giUltColGrid + 1, -1);
            s.NuovaRiga();
            s.NuovaRiga();
        }
        for (const int c : std::as_const(mColStampa)) {
            QString caption = ggGrigliaSta->ColCaption(giPosColGrid[c]);
            if (gbValoriPers)
                caption = Finestra().ValoriPers(1, c, caption, 0, QString());
            StampaCampoGriglia(Variant(caption), c, 2);
        }
        s.NuovaRiga();
    }
    if (gbListaPer)
        Fase(QStringLiteral("DT"));
    // Measured after DT, so the window's own heading lines are included. The extra unit below is
    // not: with a top margin of 20 and headings ending at 35, the height is 15 and rows start at
    // 36.
    s.odAltIntest = s.odPosY - s.odMrAlt;
    s.odPosX = s.odMrSin;
    s.odPosY = s.odPosY + 1;
    s.SelStile(stileAtt);
}
} // namespace UtStampaGrid
