#include "RegIvaMargine.h"

#include "Data.h"
#include "DbConnessioni.h"
#include "DbRecordset.h"
#include "FiltroRegistro.h"

namespace
{

const QString Titolo = QStringLiteral("Registri IVA Beni Usati");

} // namespace

namespace RegIva
{

bool LeggiLibroIvaMargine(const ContestoRegIva &ctx, const SelRegIva &sel, const QString &prefisso,
                          LibroRegIva &libro)
{
    DbRecordset rs;
    const QString h =
        rs.Apri(ctx.Db(), ctx.Conn(),
                QStringLiteral("SELECT LibriIva.RegimeMargine, LibriIva.Intestazione, LibriIva.Attivita"
                               " FROM LibriIva WHERE LibriIva.Anno = ? AND LibriIva.TipoReg = ?"
                               " AND LibriIva.Pref = ?"),
                {Variant(double(sel.giAnnoReg)), Variant(sel.gsTipoRegistro), Variant(prefisso)});
    if (h.isEmpty()) {
        ctx.Messaggio(QStringLiteral("Errore durante la lettura del flag Regime del margine"),
                      QStringLiteral("Registri IVA Beni usati"));
        return false;
    }
    if (!rs.Vuoto(h)) {
        libro.intestazione = rs.Campo(h, QStringLiteral("Intestazione")).toString();
        libro.attivita = rs.Campo(h, QStringLiteral("Attivita")).toString();
    }
    rs.Chiudi(h);
    return true;
}

QList<LibroRegIva> CaricaPrefissiMargine(const ContestoRegIva &ctx, const SelRegIva &sel)
{
    QList<Variant> parametri;
    QString sql = QStringLiteral(
        "SELECT DISTINCT UPPER(COALESCE(MovPnTes.PreProt,'')) AS Prefisso, LibriIva.Intestazione, "
        "LibriIva.Attivita"
        " FROM (MovPnTes LEFT JOIN Causali ON MovPnTes.Causale = Causali.Causale)"
        " INNER JOIN LibriIva ON UPPER(COALESCE(MovPnTes.PreProt,'')) = UPPER(LibriIva.Pref) WHERE ");
    // A final print takes only VAT-updated entries; a preliminary one those not yet updated too.
    sql += sel.giTipoStaReg == 0 ? QStringLiteral("(MovPnTes.StatoIva = ? OR MovPnTes.StatoIva IS NULL)")
                                 : QStringLiteral("MovPnTes.StatoIva = ?");
    parametri << Variant(QStringLiteral("A"));
    sql += QStringLiteral(" AND LibriIva.Anno = ? AND LibriIva.TipoReg = ? AND LibriIva.RegimeMargine = ?"
                          " AND Causali.TipoReg = ?");
    parametri << Variant(double(sel.giAnnoReg)) << Variant(sel.gsTipoRegistro) << Variant(QStringLiteral("S"))
              << Variant(sel.gsTipoRegistro);
    sql += FiltroRegistro::DateRegistrazione(sel.gtDataRegDa, sel.gtDataRegA, parametri);
    sql += FiltroRegistro::Causali(sel.gsTipoRegistro, parametri);
    sql += QStringLiteral(" AND Causali.RegimeMargine = ? ORDER BY 1");
    parametri << Variant(QStringLiteral("S"));

    QList<LibroRegIva> libri;
    DbRecordset rs;
    const QString h = rs.Apri(ctx.Db(), ctx.Conn(), sql, parametri);
    bool errore = h.isEmpty();
    if (!errore && !rs.Vuoto(h)) {
        for (rs.Primo(h); !rs.Fine(h);) {
            LibroRegIva libro;
            libro.prefisso = rs.Campo(h, QStringLiteral("Prefisso")).toString();
            libro.intestazione = rs.Campo(h, QStringLiteral("Intestazione")).toString();
            libro.attivita = rs.Campo(h, QStringLiteral("Attivita")).toString();
            libri << libro;
            if (!rs.Succ(h) && !rs.Fine(h)) {
                errore = true;
                break;
            }
        }
    }
    if (!h.isEmpty())
        rs.Chiudi(h);
    if (errore)
        ctx.Messaggio(QStringLiteral("Errore durante la lettura dei prefissi"), Titolo);
    return libri;
}

} // namespace RegIva
