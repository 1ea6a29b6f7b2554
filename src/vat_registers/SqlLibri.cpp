#include "SqlLibri.h"

#include "SelRegIva.h"

namespace
{
bool Uguale(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}
} // namespace

QString SqlLibri::AnagStorico(const QString &psRighe, const QString &psSeparatore)
{
    return QStringLiteral(
               ",(SELECT COALESCE(PDCStorico.Descrizione,'')||%1||COALESCE(PDCStorico.Indirizzo,'')"
               "||%1||COALESCE(PDCStorico.CAP,'')||%1||COALESCE(PDCStorico.Localita,'')"
               "||%1||COALESCE(PDCStorico.Pr,'')"
               " FROM PDCStorico"
               " WHERE PDCStorico.Conto = %2.ContoPartita"
               " AND PDCStorico.Mastro = %2.MastroPartita"
               " AND PDCStorico.Gruppo = %2.GruppoPartita"
               " AND PDCStorico.Datavar > MovPnTes.DataReg ORDER BY PDCStorico.Datavar LIMIT 1) AS "
               "AnagStorico")
        .arg(psSeparatore, psRighe);
}

QStringList SqlLibri::CondizioniRegistro(SelRegIva &pgSel, QList<Variant> &pgParametri)
{
    QStringList cond;
    switch (pgSel.giTipoStaReg) {
    case 1:
        // Only this book's entries marked for the final print, never those of other books.
        cond << QStringLiteral("MovPnTes.StatoIva = ?");
        pgParametri << Variant(QStringLiteral("E"));
        break;
    case 2:
        cond << QStringLiteral("MovPnTes.StatoIva = ?");
        pgParametri << Variant(QStringLiteral("S"));
        break;
    default:
        cond << QStringLiteral("(MovPnTes.StatoIva IS NULL OR MovPnTes.StatoIva = ?)");
        pgParametri << Variant(QStringLiteral("A"));
        pgSel.glNumRistampa = 0;
        break;
    }
    if (!Data::EVuota(pgSel.gtDataRegDa)) {
        cond << QStringLiteral("MovPnTes.DataReg >= ?");
        pgParametri << Variant(pgSel.gtDataRegDa);
    }
    if (!Data::EVuota(pgSel.gtDataRegA)) {
        cond << QStringLiteral("MovPnTes.DataReg <= ?");
        pgParametri << Variant(pgSel.gtDataRegA);
    }
    // COALESCE drops the column's case-blind collation on SQLite: compare upper case, as the
    // marking does, so that the print takes exactly the entries marked for it.
    cond << QStringLiteral("UPPER(COALESCE(MovPnTes.PreProt,'')) = UPPER(?)");
    pgParametri << Variant(pgSel.gsPrefCorr);
    cond << QStringLiteral("Causali.TipoReg = ?");
    pgParametri << Variant(pgSel.gsTipoRegistro);
    // The causals a register leaves out, as the marking and the list of books leave them out; a
    // causal without a type or detail flag is an ordinary one, not one to leave out.
    if (Uguale(pgSel.gsTipoRegistro, "V")) {
        cond << QStringLiteral("UPPER(COALESCE(Causali.TipoCausale,'')) <> UPPER(?)")
             << QStringLiteral("UPPER(COALESCE(Causali.FattDett,'')) <> UPPER(?)");
        pgParametri << Variant(QStringLiteral("IS")) << Variant(QStringLiteral("S"));
    } else if (Uguale(pgSel.gsTipoRegistro, "A")) {
        cond << QStringLiteral("UPPER(COALESCE(Causali.TipoCausale,'')) <> UPPER(?)");
        pgParametri << Variant(QStringLiteral("PS"));
    }
    if (pgSel.giTipoStaReg == 2 && pgSel.glNumRistampa == 0 && !Data::EVuota(pgSel.gtDataRistampa)) {
        cond << QStringLiteral("MovPnTes.DataProt > ?");
        pgParametri << Variant(pgSel.gtDataRistampa);
    }
    return cond;
}
