/*
 * Adapts the shared register routines to margin-scheme books by handing them the columns to read,
 * the SQL filters, the window title and one extra check for sales books. A caller reads or lists
 * the books, then passes one book's selection to the print or the recovery, which forward it to
 * the shared road. Nothing is kept here between calls: what a check needs later travels inside its
 * own closures.
 */
#include "RegIvaMargine.h"

#include "DbDialetto.h"
#include "ProtocolloLibro.h"
#include "RecuperoRegIva.h"
#include "mainStLumbraMargine.h"

#include <vector>

namespace
{

const QString Titolo = QStringLiteral("Registri IVA Beni Usati");

// The sales book's own check of a final print: the costs as its summary reads them, but for their state.
std::vector<RegIva::ControlloProprio> ControlliMargine(const ContestoLibro &ctx, const SelRegIva &sel)
{
    // A purchase book gets an empty list, because only the sales summary subtracts costs.
    if (!DbDialetto::StessaChiave(sel.gsTipoRegistro, QStringLiteral("V")))
        return {};
    // Dates, activity, year and prefix must match those StRegIvaMargine::LeggiMargine sets, or the
    // check would look at other purchases than the summary counts. The state filter keeps its
    // default, since AcquistiNonStampati applies its own state rule.
    RichiestaMargine r;
    // Only the address is kept, so the connections must outlive the returned checks.
    r.db = &ctx.Db();
    r.conn = ctx.Conn();
    r.dataDa = sel.gtDataRegDa;
    r.dataA = sel.gtDataRegA;
    r.attivita = sel.gsAttivitaLibro;
    r.anno = sel.giAnnoReg;
    r.prefisso = sel.gsPrefCorr;
    const QString prefisso = sel.gsPrefCorr;
    // Both closures capture by value because they run after this function has returned; later
    // changes to sel do not reach them.
    return {{[r](QStringList &trovati, QString *errore) {
                 const QString e = mainStLumbra::AcquistiNonStampati(r, trovati);
                 if (errore)
                     *errore = e;
                 // True means the reading succeeded, even with purchases found: those are reported
                 // through trovati.
                 return e.isEmpty();
             },
             [prefisso](const QStringList &trovati) {
                 return RegIva::MsgAcquistiNonStampati(prefisso, trovati);
             }}};
}

} // namespace

namespace RegIva
{

// The two empty strings stand where CaricaPrefissiMargine puts its book and causal filters, so
// RegimeMargine is read here as a column and excludes no book.
bool LeggiLibroIvaMargine(const ContestoLibro &ctx, const SelRegIva &sel, const QString &prefisso,
                          LibroRegIva &libro)
{
    // The book whatever its margin flag.
    return LeggiLibro(ctx, sel, prefisso,
                      {QStringLiteral("LibriIva.RegimeMargine, LibriIva.Intestazione, LibriIva.Attivita"),
                       QString(), QString(), false, QStringLiteral("Registri IVA Beni usati")},
                      QStringLiteral("Errore durante la lettura del flag Regime del margine"), libro);
}

QList<LibroRegIva> CaricaPrefissiMargine(const ContestoLibro &ctx, const SelRegIva &sel)
{
    // Margin-scheme books, and only the entries of margin-scheme causals, their flags read as the
    // decision reads flags: ' S' is "S".
    return CaricaLibri(
        ctx, sel,
        {QStringLiteral("LibriIva.Intestazione, LibriIva.Attivita"),
         QStringLiteral(" AND ") + DbDialetto::IndicatoreTra(QStringLiteral("LibriIva.RegimeMargine"),
                                                             {QStringLiteral("S")},
                                                             DbDialetto::FormaIndicatore::RigaPerRiga),
         QStringLiteral(" AND ") + DbDialetto::IndicatoreTra(QStringLiteral("Causali.RegimeMargine"),
                                                             {QStringLiteral("S")},
                                                             DbDialetto::FormaIndicatore::RigaPerRiga),
         false, Titolo});
}

int StampaLibroMargine(const ContestoLibro &ctx, SelRegIva &sel, const LancioStampa &stampa,
                       const QString &prefPagine)
{
    // The checks are built from sel before StampaLibro, which receives it as modifiable, starts
    // running.
    return StampaLibro(ctx, sel, stampa, prefPagine, true, ControlliMargine(ctx, sel));
}

int RecuperaMargine(const ContestoLibro &ctx, SelRegIva &sel, const LancioStampa &stampa,
                    const QString &prefPagine)
{
    return RecuperoRegIva::Recupera(ctx, sel, stampa, prefPagine, true);
}

QString MsgAcquistiNonStampati(const QString &prefisso, const QStringList &documenti)
{
    // Each arg call fills only its own literal before the joining, so a percent sign in a
    // document's name is never taken for a placeholder.
    return QStringLiteral(
               "Stampa definitiva del registro \"%1\" non eseguita: il riepilogo del regime del margine conta"
               " come costi solo gli acquisti già stampati in definitivo, e questi acquisti del periodo non"
               " sono ancora in nessuna stampa definitiva:\r\n")
               .arg(prefisso) +
           ProtocolloLibro::Elenco(documenti, QStringLiteral("altri")) +
           QStringLiteral(
               "\r\nEseguire prima la stampa definitiva del registro degli acquisti \"%1\" del periodo,"
               " poi ripetere questa.")
               .arg(prefisso);
}

} // namespace RegIva
