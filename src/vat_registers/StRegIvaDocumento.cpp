/*
 * Prints the documents of the book, adds them to the summaries by VAT code and lays out the
 * columns they use. StampaDocumento handles one row and leaves its last line open; the next row,
 * or the end of the book, finishes it through NoteEConto or ChiudiDocumento. Before a document's
 * first line TieniUnita has RigheUnita count the lines to come, with the same tests the printing
 * uses, so a line added to the print must be added to the count too. ImpostaColonne must have run
 * before anything is written, since the other methods address columns by the numbers it assigns.
 */
#include "StRegIva.h"

#include "AziendaUtilIva.h"
#include "DbDialetto.h"
#include "OpzSta.h"
#include "RipresaRegIva.h"
#include "Stampa.h"
#include "UtilComuni.h"

namespace
{
// S, D and C are the alignments given to CampoTaglioMotore, but S is also compared with "S" flags
// and C with the register type, so changing a value here changes those tests as well.
const QString S = QStringLiteral("S");
const QString D = QStringLiteral("D");
const QString C = QStringLiteral("C");
const QString CorpoCampo = QStringLiteral("CorpoCampo");
const QString CorpoLab = QStringLiteral("CorpoLab");

QString DataBreve(const QDate &data)
{
    return UtilComuni::Formatta(Variant(data), QStringLiteral("dd/mm/yy"));
}

// A number with its prefix: "125/B"; an empty prefix or "." gives the number alone.
QString ConPrefisso(const QString &numero, const QString &prefisso)
{
    return (prefisso.isEmpty() || prefisso == u".") ? numero : numero + QStringLiteral("/") + prefisso;
}

QString PartIvaOCodFisc(const RigaRegIva &r)
{
    // A VAT number made only of blanks counts as missing and gives way to the tax code.
    return r.PartIva.trimmed().isEmpty() ? r.CodFisc : r.PartIva;
}
} // namespace

bool StRegIva::Salto()
{
    ControllaSaltoPagina(1);
    return Interrotta();
}

// Finishes the open VAT line and then the document. The total must be written before NoteEConto,
// which ends the line, and the intra-EU data follow on a line of their own. That line can meet a
// page break, so callers check Interrotta afterwards.
void StRegIva::ChiudiDocumento(const RigaRegIva &pPrec)
{
    CampoTaglioMotore(miColTotDoc, D, Importo(mdTotDocumento));
    NoteEConto(pPrec);
    mdTotDocumento = Valuta();
    StampaIntraCee(pPrec);
}

void StRegIva::NoteEConto(const RigaRegIva &pPrec)
{
    // On the walk by day StampaDocumento receives the new group as pPrec too, so the note and
    // account of the group whose line is being ended come from the copies CorpoPerGiorno kept.
    if (mbCorrGiorno) {
        CampoTaglioMotore(miColNote, S, msNotaGiorno);
        if (!ContabilitaG())
            CampoTaglioMotore(miColConto, S, msContoGiorno);
    } else {
        CampoTaglioMotore(miColNote, S, pPrec.Note);
        // With accounting kind G there is no account column: miColConto is 0 and must not be
        // written to.
        if (!ContabilitaG())
            CampoTaglioMotore(miColConto, S, pPrec.ContoScarico);
    }
    // Ends the line that StampaDocumento left open after the tax amount.
    mgStampa->NuovaRiga();
}

void StRegIva::StampaIntraCee(const RigaRegIva &pPrec)
{
    if (!ConIntraCee(pPrec))
        return;
    if (Salto())
        return;
    mgStampa->SelStile(CorpoCampo);
    CampoTaglioMotore(miColIntra, S, pPrec.DatiIntraCee);
    mgStampa->NuovaRiga();
}

void StRegIva::StampaDocumento(const RigaRegIva &pRiga, const RigaRegIva &pPrec)
{
    // Recorded before the restart test, so rows that are only summed also move the last protocol
    // forward.
    m_sel.glUltProtSta = pRiga.NumProt;
    m_sel.gtDataUltProtSta = pRiga.DataProt;
    if (DopoRistampa(pRiga)) {
        // The first page opens with the first document printed: a restart after the period's last
        // document prints its closing alone (FineLibro).
        if (mbNuovaPagina) {
            IntestaPrimaPagina();
            if (Interrotta())
                return;
        }
        mgStampa->SelStile(CorpoCampo);
        // Set by the caller for each row: true opens a document with its heading, false adds a VAT
        // line to the open one.
        if (mbNuovoDoc) {
            // Used as a flag, not as a count: it stays 0 until a document has been printed, so
            // after a restart the first one does not close a document that was skipped.
            if (miDocStampati > 0) {
                ChiudiDocumento(pPrec);
                if (Interrotta())
                    return;
            }
            miDocStampati = 1;
            // Called after the previous document is closed and before the first line of this one:
            // later, part of the document would already be on the old sheet.
            TieniUnita(pRiga);
            if (Salto())
                return;
            // A page break inside Salto can print the column titles, which select CorpoLab, so the
            // style is chosen again after each check.
            mgStampa->SelStile(CorpoCampo);
            // Number 0 means no protocol and leaves the field empty, without printing the prefix
            // alone.
            const QString prot =
                pRiga.NumProt != 0 ? ConPrefisso(QString::number(pRiga.NumProt), pRiga.PreProt) : QString();
            const QString doc = ConPrefisso(pRiga.NumDoc, pRiga.PreDoc);
            // The three choices reuse the same columns for different dates: the second puts the
            // registration date in miColDtDoc, the third in miColDtProt. StampaTitoliColonne tests
            // them in the same order, and the two must change together.
            if (m_sel.giDatiInStampa1 == 1) {
                CampoTaglioMotore(miColNrProt, D, prot);
                CampoTaglioMotore(miColDtProt, C, DataBreve(pRiga.DataProt));
                CampoTaglioMotore(miColNrDoc, D, doc);
                CampoTaglioMotore(miColDtDoc, C, DataBreve(pRiga.DataDoc));
            } else if (m_sel.giDatiInStampa2 == 1) {
                CampoTaglioMotore(miColDtDoc, C, DataBreve(pRiga.DataReg));
                CampoTaglioMotore(miColNrProt, D, prot);
                CampoTaglioMotore(miColDtProt, C, DataBreve(pRiga.DataProt));
            } else if (m_sel.giDatiInStampa3 == 1) {
                CampoTaglioMotore(miColNrProt, D, prot);
                CampoTaglioMotore(miColDtProt, C, DataBreve(pRiga.DataReg));
                CampoTaglioMotore(miColNrDoc, D, doc);
                CampoTaglioMotore(miColDtDoc, C, DataBreve(pRiga.DataDoc));
            }
            CampoTaglioMotore(miColCliFor, S, pRiga.Descrizione);
            if (Layout1()) {
                CampoTaglioMotore(miColCodFisc, S, PartIvaOCodFisc(pRiga));
            } else {
                CampoTaglioMotore(miColDataRic, S, DataBreve(pRiga.FEDataRicSdi));
                CampoTaglioMotore(miColNumRicSdi, D, pRiga.FEidentificativoSdi);
                mgStampa->osAllin = S;
            }
            // Each optional part first ends the line before it and then checks the page, so one
            // line is always open here; the NuovaRiga after the address ends whichever came last.
            if (ConDescrAgg(pRiga)) {
                mgStampa->NuovaRiga();
                if (Salto())
                    return;
                mgStampa->SelStile(CorpoCampo);
                CampoTaglioMotore(miColDescrAgg, S, pRiga.DescrAgg);
            }
            if (ConIndirizzo(pRiga)) {
                mgStampa->NuovaRiga();
                if (Salto())
                    return;
                mgStampa->SelStile(CorpoCampo);
                CampoTaglioMotore(miColIndirizzo, S, pRiga.Indirizzo);
                CampoTaglioMotore(miColCap, S, pRiga.Cap);
                CampoTaglioMotore(miColLocalita, S, pRiga.Localita);
                CampoTaglioMotore(miColPr, S, pRiga.Pr);
            }
            mgStampa->NuovaRiga();

            if (const QString nota = NotaPeriodo(pRiga); !nota.isEmpty()) {
                msNotaPeriodo = nota;
                if (Salto())
                    return;
                mgStampa->SelStile(CorpoCampo);
                CampoTaglioMotore(miColNota, S, msNotaPeriodo);
                mgStampa->NuovaRiga();
            }
            // RigheTesta counts this line by the same trimmed test; a note of blanks prints
            // nothing.
            if (!msNotaSeq.trimmed().isEmpty()) {
                if (Salto())
                    return;
                mgStampa->SelStile(CorpoCampo);
                CampoTaglioMotore(miColNota, S, msNotaSeq);
                mgStampa->NuovaRiga();
            }
            if (Salto())
                return;
            mgStampa->SelStile(CorpoCampo);
            // Opens the first VAT line, which the code and amounts below complete; further rows of
            // the document have neither marker nor causal.
            CampoTaglioMotore(miColSegno, S, pRiga.Segno);
            if (!Layout1())
                CampoTaglioMotore(miColCodFisc, S, PartIvaOCodFisc(pRiga));
            CampoTaglioMotore(miColCausale, S, pRiga.DescrCausale);
        } else {
            NoteEConto(pPrec);
        }
        if (Salto())
            return;
        mgStampa->SelStile(CorpoCampo);

        // With taxable 300, tax 66, ventilation 244 and rate 22, v is 200: the first line shows
        // 100 and 22, the second 200 and 44. The second line's tax is the difference 244 - 200, so
        // the two lines add up exactly to the row whatever the rounding. The code is written on
        // the first line only.
        if (VentilazioneAParte(pRiga)) {
            // The part bought for ventilation on a line of its own: its taxable part is
            // taken out of the VAT-inclusive amount at the currency's decimals.
            const Valuta v = AziendaUtil::ScorporaIva(pRiga.ImpVentilazione, pRiga.Aliquota,
                                                      m_ctx.decimaliMoneta, msArrotIvaEuro);
            CampoTaglioMotore(miColIva, S, pRiga.Iva);
            CampoTaglioMotore(miColImponibile, D, Importo(pRiga.Imponibile - v));
            CampoTaglioMotore(miColImposta, D, Importo(pRiga.Imposta - (pRiga.ImpVentilazione - v)));
            mgStampa->NuovaRiga();
            if (Salto())
                return;
            mgStampa->SelStile(CorpoCampo);
            CampoTaglioMotore(miColImponibile, D, Importo(v));
            CampoTaglioMotore(miColImposta, D, Importo(pRiga.ImpVentilazione - v));
        } else {
            CampoTaglioMotore(miColIva, S, pRiga.Iva);
            CampoTaglioMotore(miColImponibile, D, Importo(pRiga.Imponibile));
            CampoTaglioMotore(miColImposta, D, Importo(pRiga.Imposta));
        }
        // Takes the whole amounts, split or not; the sum is printed and cleared by
        // ChiudiDocumento.
        mdTotDocumento += pRiga.Imponibile + pRiga.Imposta;
    }
    // Outside the restart test on purpose of the totals: rows not printed again still count in the
    // summaries and in the book's total.
    AggiungiRiepilogo(pRiga);
}

bool StRegIva::ConDescrAgg(const RigaRegIva &pRiga) const
{
    // With accounting kind G the answer must be no, because ImpostaColonne gives the additional
    // description no column there.
    return !ContabilitaG() && pRiga.CliForFittizio == S && pRiga.TipoPartita != u"1";
}

bool StRegIva::ConIndirizzo(const RigaRegIva &pRiga) const
{
    return pRiga.TipoPartita != u"1" && msAnagrInRegIva.compare(S, Qt::CaseInsensitive) == 0;
}

QString StRegIva::NotaPeriodo(const RigaRegIva &pRiga) const
{
    // Period 0 means that the entry has none, so there is nothing to compare.
    if (pRiga.PeriodoIva == 0)
        return QString();
    // PeriodoIva is compared as a month number even when settling by quarter. Registered in May,
    // month 5 falls in quarter (5 - 1) / 3 + 1 = 2: period 6 is also quarter 2 and gives no note,
    // while period 3 is quarter 1 and gives one, such as "*** Periodo/Anno Iva: 3/2024***".
    const int mese = pRiga.DataReg.month();
    // A kind that is neither tells no period: no note (the settlements name it).
    const bool altroPeriodo = (msTipoLiq == u"M" && mese != pRiga.PeriodoIva) ||
                              (msTipoLiq == u"T" && (mese - 1) / 3 + 1 != (pRiga.PeriodoIva - 1) / 3 + 1);
    if (!altroPeriodo)
        return QString();
    return QStringLiteral("*** Periodo/Anno Iva: ") + QString::number(pRiga.PeriodoIva) +
           QStringLiteral("/") + QString::number(pRiga.AnnoIva) + QStringLiteral("***");
}

bool StRegIva::VentilazioneAParte(const RigaRegIva &pRiga) const
{
    // The part bought for ventilation goes on a line of its own.
    const Valuta scarto = (pRiga.Imponibile + pRiga.Imposta - pRiga.ImpVentilazione).assoluto();
    // A separate line is needed only if something is left besides the ventilation part. With 300 +
    // 66 and ventilation 366 nothing is left and one line is enough; with 244 there are 122 left
    // and two lines are printed. The small threshold keeps rounding differences from causing a
    // split.
    return m_sel.gsTipoRegistro.compare(QStringLiteral("A"), Qt::CaseInsensitive) == 0 &&
           !pRiga.ImpVentilazione.eZero() && scarto > Valuta::daGrezzo(5);
}

bool StRegIva::ConIntraCee(const RigaRegIva &pRiga)
{
    return pRiga.IntraCee == S && !pRiga.DatiIntraCee.trimmed().isEmpty();
}

int StRegIva::RigheTesta(const RigaRegIva &pRiga, const QString &psNotaSeq) const
{
    // Counts the lines before the first VAT line: an address and a period note give 1 + 1 + 1 = 3.
    // The sequence note is a parameter because msNotaSeq belongs to the document being printed,
    // not to those read ahead.
    return 1 + (ConDescrAgg(pRiga) ? 1 : 0) + (ConIndirizzo(pRiga) ? 1 : 0) +
           (NotaPeriodo(pRiga).isEmpty() ? 0 : 1) + (psNotaSeq.trimmed().isEmpty() ? 0 : 1);
}

int StRegIva::RigheIva(const RigaRegIva &pRiga) const
{
    // The total, notes and account share the last VAT line, so closing a document adds no line
    // except the intra-EU one.
    return VentilazioneAParte(pRiga) ? 2 : 1;
}

bool StRegIva::PerData() const
{
    // In both cases documents are kept together by date: receipts are grouped by day, and without
    // protocol LeggiRiga has set the number to 0, leaving only the date to mark a place in the
    // book.
    return mbCorrGiorno || RipresaRegIva::SenzaProtocollo(m_sel);
}

// A document stays on one sheet, and so do all the documents of a date where the register goes on by date:
// every sheet then ends on a whole one, and a reprint or recovery after any sheet's last document breaks
// where the final print broke. Only after the book's mark: those before it were printed without the rule and
// reprint as they were printed.
void StRegIva::TieniUnita(const RigaRegIva &pRiga)
{
    if (PerData()) {
        // The first document of the date has already measured all of them; measuring again for a
        // later one could move part of the date to another sheet.
        if (m_dataUnita && *m_dataUnita == pRiga.DataProt)
            return;
        m_dataUnita = pRiga.DataProt;
    }
    // Decided on the first row of the unit, so a document or date is never half under the rule.
    if (!RegolaRegIva::ConLaRegola(m_segno, m_sel, false, pRiga.NumProt, pRiga.DataProt, mbCorrGiorno))
        return;
    TieniSulFoglio(RigheUnita(pRiga), CorpoCampo);
}

int StRegIva::RigheUnita(const RigaRegIva &pRiga)
{
    // By day the unit is made of groups. Two codes of one causal kind and one code of another,
    // with no optional lines, count 2 + 1 + 2 = 5.
    if (mbCorrGiorno) {
        // The day's groups: a new document for each causal kind, its other codes on lines of their own; the
        // close of a document prints the intra-EU line of the group that opens the next one.
        const auto avanti =
            m_avanti.Finche([&pRiga](const RigaRegIva &g) { return g.DataProt == pRiga.DataProt; });
        const RigaRegIva *prec = &pRiga;
        int righe = RigheTesta(pRiga, msNotaSeq) + RigheIva(pRiga);
        const RigaRegIva *successivo = nullptr;
        for (const RigaRegIva &g : avanti) {
            // The rows read ahead can end with the first one past the date. It is not counted, but
            // it is remembered because its intra-EU data print when the day's last document
            // closes.
            if (g.DataProt != pRiga.DataProt) {
                successivo = &g;
                break;
            }
            // The same test that sets mbSegueGiorno: a group that goes on adds only VAT lines, any
            // other adds a heading as well.
            if (SegueGiorno(*prec, g))
                righe += RigheIva(g);
            else
                righe += (ConIntraCee(g) ? 1 : 0) + RigheTesta(g, QString()) + RigheIva(g);
            prec = &g;
        }
        // The last day of the book has no following group; FineLibro closes it with the last group
        // itself.
        return righe + (ConIntraCee(successivo ? *successivo : *prec) ? 1 : 0);
    }
    const bool perData = PerData();
    const auto stessa = [&pRiga, perData](const RigaRegIva &r) {
        // A document is identified by year and registration number, not by protocol, which can be
        // 0.
        return perData ? r.DataProt == pRiga.DataProt : r.Anno == pRiga.Anno && r.NumReg == pRiga.NumReg;
    };
    const auto avanti = m_avanti.Finche(stessa);
    const RigaRegIva *prec = &pRiga;
    int righe = RigheTesta(pRiga, msNotaSeq) + RigheIva(pRiga);
    for (const RigaRegIva &r : avanti) {
        if (!stessa(r))
            break;
        // A change of document inside the date adds the intra-EU line of the one that ends and the
        // heading of the one that starts, with its own sequence note. Document A with two codes
        // and intra-EU data, then B with one code, give 2 + 1 + 1 + 2 = 6 lines.
        if (r.Anno != prec->Anno || r.NumReg != prec->NumReg)
            righe += (ConIntraCee(*prec) ? 1 : 0) + RigheTesta(r, NotaSequenza(r, *prec)) + RigheIva(r);
        else
            righe += RigheIva(r);
        prec = &r;
    }
    // The intra-EU line of the last document prints on closing, after all its VAT lines, and must
    // fit on the same sheet.
    return righe + (ConIntraCee(*prec) ? 1 : 0);
}

void StRegIva::AggiungiRiepilogo(const RigaRegIva &pRiga)
{
    mdTotDocumenti += pRiga.Imponibile + pRiga.Imposta;
    ScRIIva *r = nullptr;
    // Looked up by the database's key rule, so codes the database treats as equal share one
    // summary. The kind and the description are those of the first row that brought the code.
    if (EsisteIva(pRiga.Iva)) {
        r = &mcRiepIva[m_indiceRiep.value(DbDialetto::ChiaveDi(pRiga.Iva))];
    } else {
        r = &AggiungiIva(pRiga.Iva);
        r->osTipoIva = pRiga.TipoIva;
        r->osDesIva = pRiga.DesIvaLunga;
    }
    // Each row goes into one set of sums, the first that matches: deferred, cash, split payment,
    // ordinary. The non-deductible part is kept apart: taxable 100 with 40 non-deductible adds 60
    // to t and 40 to tn. The pointers refer to an element of mcRiepIva and are good only until the
    // list grows, so they must not outlive this call.
    Valuta *t, *tn, *v, *vn;
    if (pRiga.EsigDiff.compare(S, Qt::CaseInsensitive) == 0) {
        t = &r->odImponibileEsigDiff, tn = &r->odImponibileEsigDiffND;
        v = &r->odImpostaEsigDiff, vn = &r->odImpostaEsigDiffND;
    } else if (pRiga.IvaCassa.compare(S, Qt::CaseInsensitive) == 0) {
        t = &r->odImponibileIvaCassa, tn = &r->odImponibileIvaCassaND;
        v = &r->odImpostaIvaCassa, vn = &r->odImpostaIvaCassaND;
    } else if (pRiga.SplitPay == S) {
        t = &r->odImponibileIvaSplit, tn = &r->odImponibileIvaSplitND;
        v = &r->odImpostaIvaSplit, vn = &r->odImpostaIvaSplitND;
    } else {
        t = &r->odImponibile, tn = &r->odImponibileND;
        v = &r->odImposta, vn = &r->odImpostaND;
    }
    *t += pRiga.Imponibile - pRiga.ImponibileND;
    *tn += pRiga.ImponibileND;
    *v += pRiga.Imposta - pRiga.ImpostaND;
    *vn += pRiga.ImpostaND;
    // Added besides the sums above, not instead of them, and without the tax amount.
    if (pRiga.TipoCausale == u"CV")
        mdTotVentilare += pRiga.Imponibile;
}

bool StRegIva::EsisteIva(const QString &psIva) const
{
    return m_indiceRiep.contains(DbDialetto::ChiaveDi(psIva));
}

// Call it only when EsisteIva is false: a second entry for the same key would take over the index
// and the first would receive no more amounts. The reference returned is valid until the next
// append.
ScRIIva &StRegIva::AggiungiIva(const QString &psIva)
{
    ScRIIva r;
    r.osIva = psIva;
    // Inserted before the append, while size() is still the position the new element will have.
    m_indiceRiep.insert(DbDialetto::ChiaveDi(psIva), mcRiepIva.size());
    mcRiepIva.append(r);
    return mcRiepIva.last();
}

void StRegIva::SvuotaRiepiloghi()
{
    // List and index are emptied together, because the index holds positions in the list.
    mcRiepIva.clear();
    m_indiceRiep.clear();
}

// ---- columns --------------------------------------------------------------------------

void StRegIva::ImpostaColonne()
{
    Stampa &s = *mgStampa;
    const bool l1 = Layout1();
    const bool g = ContabilitaG();
    const bool verticale = m_sel.giOrientReg == 1;
    // P opens a row of columns, V continues it and U ends it. Each row needs both ends, which is
    // why several finish with an empty column marked U.
    const QString P = QStringLiteral("P"), U = QStringLiteral("U"), V;
    auto M = [](int n) { return QString(n, u'M'); };
    const QString data = QStringLiteral("24/12/99  ");
    const QString importo = QStringLiteral("999,999,999.99");
    // Codes such as "22RC" and "22RC40" must not print alike: on a page the code gets room for six
    // characters; fixed-length lines keep their four.
    const QString codiceIva = s.ModoTesto() ? QStringLiteral("MM00") : QStringLiteral("MM00MM");

    s.SelStile(CorpoCampo);
    // The numbers given out before are void from here on, and every miCol member is assigned again
    // below.
    s.AzzeraColonne();

    // Row 1: document header.
    miColNrProt = Colonna(QStringLiteral("M/999999"), 8, P);
    miColDtProt = Colonna(data, 8, V);
    miColNrDoc = Colonna(QStringLiteral("M/") + QString(18, u'9'), 20, V);
    miColDtDoc = Colonna(data, 8, V);
    if (l1) {
        miColCliFor = Colonna(M(30), 61, V);
        miColCodFisc = Colonna(M(16), 16, U);
        // Zero marks a column this layout lacks; StampaDocumento and the titles ask Layout1 before
        // writing to these two.
        miColDataRic = miColNumRicSdi = 0;
    } else {
        miColCliFor = Colonna(M(29), 40, V);
        miColDataRic = Colonna(data, 8, V);
        miColNumRicSdi = Colonna(M(14), 20, U);
    }

    // Row 2: address.
    const int spazioIndir = Colonna(QString(), 35, P);
    // The empty column is stretched so that the address starts under the document date when
    // giOrientReg is 1, and under the counterpart's name otherwise.
    s.ColFine(spazioIndir, s.ColFine(verticale ? miColNrDoc : miColDtDoc));
    miColIndirizzo = Colonna(M(20), 30, V);
    s.ColInizio(miColIndirizzo, s.ColInizio(verticale ? miColDtDoc : miColCliFor));
    miColCap = Colonna(QStringLiteral("090900"), 6, V);
    miColLocalita = Colonna(M(28), 37, V);
    miColPr = Colonna(QStringLiteral("MM"), 2, V);
    Colonna(QString(), 1, U);

    // Row 3: intra-EU data.
    const int spazioIntra = Colonna(M(10), 20, P);
    s.ColFine(spazioIntra, s.ColInizio(miColDtProt));
    miColIntra = Colonna(M(20), 30, V);
    Colonna(QString(), 1, U);

    // Row 4: notes.
    miColNota = Colonna(M(25), 33, P);
    Colonna(QString(), 1, U);

    // Row 5: additional description.
    if (!g) {
        const int spazioAgg = Colonna(QString(), 35, P);
        // Ends the blank space where the document date ends, so the description falls under the
        // counterpart's name.
        s.ColFine(spazioAgg, s.ColFine(miColDtDoc));
        miColDescrAgg = Colonna(M(25), 30, U);
    } else {
        miColDescrAgg = 0;
    }

    // Row 6: VAT line. The causal, the VAT code and the amounts are alike in both layouts.
    miColSegno = Colonna(M(7), 7, P);
    s.ColFine(miColSegno, s.ColInizio(miColDtProt));
    // Columns are placed in the order they are created, so the call's position matters: the first
    // layout calls it at once, the other after adding the tax code.
    auto causaleEImporti = [&] {
        miColCausale = Colonna(M(15), 20, V);
        miColIva = Colonna(codiceIva, 4, V);
        miColImponibile = Colonna(importo, 15, V);
        miColImposta = Colonna(QStringLiteral("99,999,999.99"), 15, V);
        miColTotDoc = Colonna(importo, 15, V);
    };
    if (l1) {
        causaleEImporti();
        miColNote = Colonna(M(8), 15, V);
        miColConto = Colonna(M(19), 33, U);
        // In this layout the tax code belongs to row 1 but is drawn above the account column. It
        // can be moved only now, since the account column did not exist when row 1 was laid out.
        s.ColInizio(miColCodFisc, s.ColInizio(miColConto));
        s.ColFine(miColCodFisc, s.ColFine(miColConto));
    } else {
        miColCodFisc = Colonna(M(13), 16, V);
        causaleEImporti();
        miColNote = Colonna(M(12), 18, V);
        if (!g) {
            miColConto = Colonna(M(19), 33, U);
        } else {
            miColConto = 0;
            // Without the account column nothing else would end the row.
            Colonna(QString(), 1, U);
        }
    }

    // Row 7: the book's total.
    miColTotDescr = Colonna(M(30), l1 ? 65 : 82, P);
    // Ending the label where the tax column ends puts the book's total under the documents'
    // totals.
    s.ColFine(miColTotDescr, s.ColFine(miColImposta));
    miColTotImporto = Colonna(QStringLiteral("999,999,999,999"), 15, V);
    Colonna(QString(), 1, U);

    // Row 8: ventilation total.
    // On fixed-length pages the label "Totale Incassi da Ventilare" needs its own length.
    miColVentDescr = Colonna(M(20), s.ModoTesto() ? 27 : 20, P);
    miColVentImporto = Colonna(QStringLiteral("999,999,999,999"), 15, V);
    Colonna(QString(), 1, U);

    // Row 9: summary title.
    Colonna(M(30), 30, P);
    miColRiepTitolo = Colonna(QStringLiteral("ESENTI - NON IMPONIBILI - ESCLUSI    "), 33, V);
    Colonna(QString(), 1, U);

    // Row 10: summary lines.
    const QString totale = QStringLiteral("000,000,000,000");
    miColRiepIva = Colonna(M(7), 7, P);
    miColRiepDescr = Colonna(M(20), 30, V);
    miColRiepImponibile = Colonna(totale, 15, V);
    miColRiepImposta = Colonna(totale, 15, V);
    miColRiepImponibileND = Colonna(totale, 15, V);
    miColRiepImpostaND = Colonna(totale, 15, V);
    Colonna(QString(), 1, U);

    // Row 11: non-deductible heading.
    const int spazioND = Colonna(M(30), 81, P);
    // The space and the heading take their edges from row 10, so that the heading spans both
    // non-deductible columns; row 10 must therefore be laid out first.
    s.ColFine(spazioND, s.ColFine(miColRiepImposta));
    miColRiepND = Colonna(QStringLiteral("Non Detraibile   "), 14, V);
    s.ColInizio(miColRiepND, s.ColInizio(miColRiepImponibileND));
    s.ColFine(miColRiepND, s.ColFine(miColRiepImpostaND));
    Colonna(QString(), 1, U);

    // The amounts: a spreadsheet takes them as numbers, every other column as text.
    for (const int c : {miColImponibile, miColImposta, miColTotDoc, miColTotImporto, miColVentImporto,
                        miColRiepImponibile, miColRiepImposta, miColRiepImponibileND, miColRiepImpostaND})
        s.ColNumerica(c, true);
}

void StRegIva::IntestazioniSezione()
{
    // FineLibro sets section 2 for the closing, which matches neither case, so its sheets carry no
    // column titles.
    if (miSezione == 0)
        StampaTitoliColonne();
    else if (miSezione == 1)
        IntestaRiepiloghi();
}

void StRegIva::StampaTitoliColonne()
{
    Stampa &s = *mgStampa;
    s.SelStile(CorpoLab);
    // On register C the protocol number's title appears in the first two choices only if
    // giConsNumProt is 1.
    const bool conProt =
        m_sel.gsTipoRegistro.compare(C, Qt::CaseInsensitive) != 0 || m_sel.giConsNumProt == 1;
    if (m_sel.giDatiInStampa1 == 1) {
        if (conProt)
            CampoTaglioMotore(miColNrProt, D, QStringLiteral("Nr.Prot."));
        CampoTaglioMotore(miColDtProt, C, QStringLiteral("Dt.Prot."));
        CampoTaglioMotore(miColNrDoc, D, QStringLiteral("Nr.Doc."));
        CampoTaglioMotore(miColDtDoc, C, QStringLiteral("Dt.Doc."));
    } else if (m_sel.giDatiInStampa2 == 1) {
        CampoTaglioMotore(miColDtDoc, C, QStringLiteral("Dt.Reg."));
        if (conProt)
            CampoTaglioMotore(miColNrProt, D, QStringLiteral("Nr.Prot."));
        CampoTaglioMotore(miColDtProt, C, QStringLiteral("Dt.Prot."));
    } else if (m_sel.giDatiInStampa3 == 1) {
        CampoTaglioMotore(miColNrProt, D, QStringLiteral("Nr.Prot."));
        CampoTaglioMotore(miColDtProt, C, QStringLiteral("Dt.Reg."));
        CampoTaglioMotore(miColNrDoc, D, QStringLiteral("Nr.Doc."));
        CampoTaglioMotore(miColDtDoc, C, QStringLiteral("Dt.Doc."));
    }
    CampoTaglioMotore(miColCliFor, S, QStringLiteral("Cliente-Fornitore o oper."));
    if (Layout1()) {
        CampoTaglioMotore(miColCodFisc, S, QStringLiteral("Cod.Fisc./P.Iva"));
    } else {
        CampoTaglioMotore(miColDataRic, S, QStringLiteral("Data Ric."));
        CampoTaglioMotore(miColNumRicSdi, D, QStringLiteral("Num. Ric. SDI"));
    }
    s.NuovaRiga();
    // These titles depend on the parameter alone, while ConIndirizzo also looks at the kind of
    // account on each row.
    if (msAnagrInRegIva.compare(S, Qt::CaseInsensitive) == 0) {
        CampoTaglioMotore(miColIndirizzo, S, QStringLiteral("Indirizzo"));
        CampoTaglioMotore(miColCap, S, QStringLiteral("C.A.P."));
        CampoTaglioMotore(miColLocalita, S, QStringLiteral("Localita'"));
        CampoTaglioMotore(miColPr, S, QStringLiteral("PR"));
        s.NuovaRiga();
    }
    // Follows the place of the tax code in the documents: on the first line in the first layout,
    // on the VAT line in the other.
    if (!Layout1())
        CampoTaglioMotore(miColCodFisc, S, QStringLiteral("Cod.Fisc./P.Iva"));
    CampoTaglioMotore(miColCausale, S, QStringLiteral("Causale"));
    CampoTaglioMotore(miColIva, S, QStringLiteral("Iva"));
    CampoTaglioMotore(miColImponibile, D, QStringLiteral("Imponibile"));
    CampoTaglioMotore(miColImposta, D, QStringLiteral("Imposta"));
    CampoTaglioMotore(miColTotDoc, D, QStringLiteral("Tot.Docum."));
    CampoTaglioMotore(miColNote, S, QStringLiteral("Note"));
    if (!ContabilitaG())
        CampoTaglioMotore(miColConto, S, QStringLiteral("Conto per scarico contabile"));
    s.NuovaRiga();
    s.RigaSeparatore(2, 1, 2);
}
