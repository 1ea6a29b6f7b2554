#include "StampaRegistroIva.h"

#include "DbDialetto.h"
#include "RipresaRegIva.h"
#include "StatoIva.h"
#include "UtilComuni.h"

StampaRegistroIva::StampaRegistroIva(const ContestoStampaLibro &pgContesto, SelRegIva &pgSel)
    : StampaLibro(pgContesto), m_sel(pgSel)
{
}

StampaLibro::DatiLibro StampaRegistroIva::DatiRegistro() const
{
    DatiLibro d;
    d.titolo = m_sel.gsIntestLibro;
    d.prestampa = m_sel.giTipoStaReg == 0;
    d.definitiva = m_sel.giTipoStaReg == 1;
    d.righeIntere = true;
    d.conIntestazione = m_sel.giIntestReg == 0;
    d.numeraPagine = m_sel.giNumPagReg != 0;
    d.anno = m_sel.giAnnoReg;
    d.pagina = &m_sel.glPaginaReg;
    d.orientamento = m_sel.giOrientReg == 1 ? 1 : 2;
    d.margAlt = m_sel.gdMargAltReg;
    d.margBas = m_sel.gdMargBasReg;
    d.titoloNoDati = QStringLiteral("Stampa Registro IVA");
    return d;
}

void StampaRegistroIva::AzzeraStatoCorsa()
{
    mbNuovoDoc = false;
    msNotaSeq.clear();
    m_sel.glUltProtSta = 0;
    m_sel.gtDataUltProtSta = Data::Vuota();
    msStaAnnoDoc = m_ctx.ParPers(QStringLiteral("Fiscali"), QStringLiteral("StaAnnoDoc"), QString());
}

void StampaRegistroIva::LeggiSegno(bool pbRegimeMargine)
{
    // Documents an earlier version printed are laid out as it laid them out.
    m_segno = RegolaRegIva::Segno();
    if (!m_ctx.db)
        return;
    ContestoLibro ctx;
    ctx.libro = m_ctx;
    QString errore;
    if (!RegolaRegIva::Leggi(ctx, m_sel, pbRegimeMargine, m_segno, &errore))
        throw ErroreStampaLibro(errore);
}

void StampaRegistroIva::AnnoDopoNumeroDoc(QString &psNumDoc, const QDate &ptDataDoc) const
{
    if (!msStaAnnoDoc.isEmpty() && DbDialetto::StessaChiave(m_sel.gsTipoRegistro, QStringLiteral("V")))
        psNumDoc += UtilComuni::Formatta(Variant(ptDataDoc), msStaAnnoDoc);
}

QStringList StampaRegistroIva::CondizioniRegistro(QList<Variant> &pgParametri)
{
    QStringList cond;
    // The state as the decision and the final print's marking read it: ' E' is "E".
    const auto forma = DbDialetto::FormaIndicatore::RigaPerRiga;
    const auto stato = [forma](const char *s) {
        return DbDialetto::IndicatoreTra(QStringLiteral("MovPnTes.StatoIva"), {QString::fromLatin1(s)},
                                         forma);
    };
    switch (m_sel.giTipoStaReg) {
    case 1:
        // Only this book's entries marked for the final print, never those of other books.
        cond << stato("E");
        break;
    case 2:
        cond << stato("S");
        break;
    default:
        // Not VAT-updated, row by row on the range's dates; a simulation's mark is never printed.
        cond << QStringLiteral("(") +
                    StatoIva::NonAggiornataSql(QStringLiteral("MovPnTes.StatoIva"), StatoIva::Marca::Esclusa,
                                               forma) +
                    QStringLiteral(" OR ") + stato("A") + QLatin1Char(')');
        m_sel.glNumRistampa = 0;
        break;
    }
    // Dates as the dialect reads them: text that is no date is left out as Null is (the final print
    // names such documents first), a date with a time is its day.
    const bool dal = !Data::EVuota(m_sel.gtDataRegDa);
    const bool al = !Data::EVuota(m_sel.gtDataRegA);
    if (dal || al)
        cond << DbDialetto::IntervalloDate(m_ctx.Motore(), QStringLiteral("MovPnTes.DataReg"), dal, al);
    if (dal)
        pgParametri << Variant(m_sel.gtDataRegDa);
    if (al)
        pgParametri << Variant(m_sel.gtDataRegA);
    // The book's prefix by the key rule, as the marking compares it, so that the print takes exactly
    // the entries marked for it; the register kind, never empty, by the column's own comparison.
    cond << DbDialetto::ChiaveUguale(QStringLiteral("MovPnTes.PreProt"));
    pgParametri << Variant(m_sel.gsPrefCorr);
    cond << QStringLiteral("Causali.TipoReg = ?");
    pgParametri << Variant(m_sel.gsTipoRegistro);
    // The causals a register leaves out, as the marking and the list of books leave them out; a
    // causal without a type or detail flag is an ordinary one, not one to leave out.
    if (DbDialetto::StessaChiave(m_sel.gsTipoRegistro, QStringLiteral("V")))
        cond << DbDialetto::IndicatoreFuori(QStringLiteral("Causali.TipoCausale"), {QStringLiteral("IS")},
                                            forma)
             << DbDialetto::IndicatoreFuori(QStringLiteral("Causali.FattDett"), {QStringLiteral("S")}, forma);
    else if (DbDialetto::StessaChiave(m_sel.gsTipoRegistro, QStringLiteral("A")))
        cond << DbDialetto::IndicatoreFuori(QStringLiteral("Causali.TipoCausale"), {QStringLiteral("PS")},
                                            forma);
    // A receipts register without its protocol goes on after the date in the print (RipresaRegIva::Stampato),
    // which sums the documents up to it: a restart leaves them out of the printing, not out of the totals.
    if (m_sel.giTipoStaReg == 2 && m_sel.glNumRistampa == 0 && !Data::EVuota(m_sel.gtDataRistampa) &&
        !RipresaRegIva::SenzaProtocollo(m_sel)) {
        cond << DbDialetto::ConfrontaData(m_ctx.Motore(), QStringLiteral("MovPnTes.DataProt"),
                                          DbDialetto::Confronto::DopoIl);
        pgParametri << Variant(m_sel.gtDataRistampa);
    }
    return cond;
}
