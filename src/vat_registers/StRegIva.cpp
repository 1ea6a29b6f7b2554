/*
 * Reads the movements of one VAT register book and walks through them to print it. The accounting
 * kind and the by-day flag must be set before ComponiSql runs, because they choose its joins and
 * its row order. Corpo takes rows from m_avanti, built by LeggiRiga or summed into day groups by
 * LeggiGruppo, and hands them to StampaDocumento. A printed row leaves its line open until the
 * next one is known, so FineLibro closes the last document before it prints the totals and the
 * summaries.
 */
#include "StRegIva.h"

#include "AziendaUtilDb.h"
#include "DatiInizialiIva.h"
#include "DbConnessioni.h"
#include "DbDialetto.h"
#include "DestinazioneIva.h"
#include "OpzSta.h"
#include "RegIva.h"
#include "RipresaRegIva.h"
#include "SqlLibri.h"
#include "Stampa.h"
#include "UtilComuni.h"

#include <utility>

namespace
{
// Case is ignored but blanks are not: "g" equals "G", while "G " does not.
bool Uguale(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// The columns of the movement query that a row is read from, by position (resolved once per run).
enum ColonnaQuery {
    kPreProt,
    kNumProt,
    kDataProt,
    kPreDoc,
    kNumDoc,
    kDataDoc,
    kAnno,
    kNumReg,
    kRigaIva,
    kDataReg,
    kDescrCausale,
    kDescrAgg,
    kDatiIntraCee,
    kIntraCee,
    kTipoCausale,
    kTipoPartita,
    kGruppoPartita,
    kMastroPartita,
    kContoPartita,
    kPartIva,
    kCodFisc,
    kCliForFittizio,
    kIva,
    kAliquota,
    kImponibile,
    kImponibileND,
    kImposta,
    kImpostaND,
    kImpVentilazione,
    kTipoIva,
    kEsclBollato,
    kDescrizioneBreve,
    kDesIvaLunga,
    kPercNonDetr,
    kSplitPay,
    kPeriodoIva,
    kAnnoIva,
    kAnagStorico,
    kPdcDescrizione,
    kPdcIndirizzo,
    kPdcCap,
    kPdcLocalita,
    kPdcPr,
    kIso,
    kTesDataRicSdi,
    kTesIdSdi,
    kXmlDataRicSdi,
    kXmlIdSdi,
    kFeDataRicSdi,
    kFeIdSdi,
    kIvaPerCassa,
    // The query selects the five Cs columns only when the accounting kind is not G;
    // LeggiContoScarico returns before reading them otherwise.
    kCsGruppo,
    kCsMastro,
    kCsConto,
    kCsDescrizione,
    // Carries PCS.Conto, which is Null when no account was joined, so it tells a missing account
    // from one with an empty description.
    kCsTrovato,
    // Not a column but their count: it sizes NomiColonne and m_colonne, so it must stay last.
    kColonne
};

// Entry i is the result name of enumerator i, aliases included, so a new column goes at the same
// place in both lists and into the SELECT. A name left out would still compile: the later names
// would shift by one and the last entry would be a null pointer.
const char *const NomiColonne[kColonne] = {
    "PreProt",
    "NumProt",
    "DataProt",
    "PreDoc",
    "NumDoc",
    "DataDoc",
    "Anno",
    "NumReg",
    "RigaIva",
    "DataReg",
    "DescrCausale",
    "DescrAgg",
    "DatiIntraCee",
    "IntraCee",
    "TipoCausale",
    "TipoPartita",
    "GruppoPartita",
    "MastroPartita",
    "ContoPartita",
    "PartIva",
    "CodFisc",
    "CliForFittizio",
    "Iva",
    "Aliquota",
    "Imponibile",
    "ImponibileND",
    "Imposta",
    "ImpostaND",
    "ImpVentilazione",
    "TipoIva",
    "EsclBollato",
    "DescrizioneBreve",
    "DesIvaLunga",
    "PercNonDetr",
    "SplitPay",
    "PeriodoIva",
    "AnnoIva",
    "AnagStorico",
    "PdcDescrizione",
    "PdcIndirizzo",
    "PdcCap",
    "PdcLocalita",
    "PdcPr",
    "Iso",
    "TesDataRicSdi",
    "TesIdSdi",
    "XmlDataRicSdi",
    "XmlIdSdi",
    "FeDataRicSdi",
    "FeIdSdi",
    "IvaPerCassa",
    "CsGruppo",
    "CsMastro",
    "CsConto",
    "CsDescrizione",
    "CsTrovato",
};

// A rate or percentage in a note: shortest form, Italian decimal comma (50, 12,5).
QString Numero(double valore)
{
    // Fifteen significant digits hide the noise of binary fractions: 22.000000000000004 gives
    // "22". QString::number writes a point whatever the locale, so the replacement always finds
    // it.
    return QString::number(valore, 'g', 15).replace(u'.', u',');
}
} // namespace

StRegIva::StRegIva(const ContestoStampaLibro &pgContesto, SelRegIva &pgSel)
    : StampaRegistroIva(pgContesto, pgSel)
{
}

// An empty kind, left by a missing connection or a failed read, counts as not G: the query then
// joins the counter-entry and the account column is laid out.
bool StRegIva::ContabilitaG() const
{
    return Uguale(msTipoContabilita, "G");
}

// Tells whether the tax code stands on the document's first line (true) or on its VAT line.
// ImpostaColonne, the titles and StampaDocumento all ask it, so the accounting kind must not
// change between laying out the columns and printing.
bool StRegIva::Layout1() const
{
    return !ContabilitaG() && m_sel.giOrientReg == 1;
}

void StRegIva::AzzeraCorpo()
{
    // Section 0 makes IntestazioniSezione print the documents' column titles.
    miSezione = 0;
    mbSegueGiorno = false;
    msNotaGiorno.clear();
    msContoGiorno.clear();
    mdTotVentilare = Valuta();
}

StampaLibro::DatiLibro StRegIva::PreparaClasse()
{
    // Emptied before each book, since AggiungiRiepilogo adds to whatever summaries it finds.
    SvuotaRiepiloghi();
    LeggiTipoContabilita();
    // The list goes in with the name of the wanted field and comes back with its value, which is
    // why the result is read from campi itself.
    Variant campi(QList<Variant>{Variant(QStringLiteral("TipoLiq"))});
    if (m_ctx.db && AziendaUtil::LeggiIvaRiep(*m_ctx.db, m_ctx.conn, campi, qint16(m_sel.gtDataRegDa.year()),
                                              m_sel.gsAttivitaLibro, false)
                        .toBool())
        msTipoLiq =
            DatiInizialiIva::Lettera(DatiInizialiIva::LeggiTipoLiq(campi.toArray().value(0).toString()));

    LeggiSegno(false);
    return DatiRegistro();
}

void StRegIva::AzzeraStatoCorsa()
{
    StampaRegistroIva::AzzeraStatoCorsa();
    // Zero tells StampaDocumento that no document is open yet, so the first one printed does not
    // try to close another.
    miDocStampati = 0;
    msNotaPeriodo.clear();
    mdTotDocumento = Valuta();
    mdTotDocumenti = Valuta();
    mdTotVentilare = Valuta();
    // Only "S" puts the rate in front of a line's note (LeggiRiga), and only with accounting kind
    // G.
    msStaAliquota =
        m_ctx.ParPers(QStringLiteral("Fiscali"), QStringLiteral("StaAliquota"), QStringLiteral("N"));
    // Handed to ScorporaIva when StampaDocumento splits the ventilation part from its VAT.
    msArrotIvaEuro =
        m_ctx.ParPers(QStringLiteral("Tutti"), QStringLiteral("ArrotIvaEuro"), QStringLiteral("A"));
    msAnagrInRegIva = m_ctx.Param(QStringLiteral("CoGe.AnagrInRegIva"));
    // The order of the query and the choice of walk in Corpo both depend on this flag, so it has
    // to be settled before ComponiSql is called.
    mbCorrGiorno = RipresaRegIva::PerGiorno(m_ctx, m_sel.gsTipoRegistro);
}

// ---- query ----------------------------------------------------------------------------

void StRegIva::ComponiSql(QString &psSql, QList<Variant> &pgParametri)
{
    pgParametri.clear();
    // LeggiRiga splits AnagStorico on this same msSepStorico; the two must stay equal or the name
    // and address would come back as one text.
    const QString sep = UtilComuni::LiteraleSql(Variant(msSepStorico), UtilComuni::TipoTesto);
    // Off ordinary accounting each VAT line shows the account of its counter-entry, the detail line
    // that follows it: read with the line instead of by a query of its own.
    const bool conScarico = !ContabilitaG();
    // One row comes out per VAT line: the inner join drops entries without any, while the left
    // joins keep lines whose causal or VAT code is missing. The call to arg applies to the last
    // literal alone, so a percent sign in the text before it is left as it is. %1 takes the
    // counter-entry's columns, %2 its joins and %3 the join of the line's own account, which must
    // precede Stati because that join reads PianoConti.Stato.
    psSql =
        QStringLiteral(
            "SELECT MovPnTes.NumReg,MovPnTes.DataReg,MovPnTes.DescrAgg,MovPnTes.PreProt,MovPnTes.NumProt"
            ",MovPnTes.DataProt,MovPnTes.PreDoc,MovPnTes.NumDoc,MovPnTes.DataDoc,MovPnTes.DatiIntraCee"
            ",MovPnTes.Anno,MovPnTes.PeriodoIva,MovPnTes.AnnoIva,MovPnTes.IvaPerCassa"
            ",MovPnTes.FEDataRicSdi AS TesDataRicSdi,MovPnTes.FEidentificativoSdi AS TesIdSdi"
            ",FatTestFe.FEDataRicSdi AS FeDataRicSdi,FatTestFe.FEidentificativoSdi AS FeIdSdi"
            ",FatXmlTest.DataRicSdi AS XmlDataRicSdi,FatXmlTest.identificativoSdi AS XmlIdSdi"
            ",COALESCE(MovPnTes.DescrCausale,Causali.Descrizione) AS DescrCausale"
            ",Causali.IntraCee,Causali.TipoCausale,Causali.SplitPay"
            ",MovPnIva.RigaIva,MovPnIva.TipoPartita,MovPnIva.GruppoPartita"
            ",MovPnIva.MastroPartita,MovPnIva.ContoPartita,MovPnIva.Iva"
            ",MovPnIva.Imponibile,MovPnIva.Imposta,MovPnIva.ImpVentilazione"
            ",MovPnIva.ImponibileND,MovPnIva.ImpostaND"
            ",PianoConti.Descrizione AS PdcDescrizione,PianoConti.Indirizzo AS PdcIndirizzo"
            ",PianoConti.CAP AS PdcCap,PianoConti.Localita AS PdcLocalita,PianoConti.Pr AS PdcPr"
            ",PianoConti.PartIva,PianoConti.CodFisc,PianoConti.CliForFittizio"
            ",TabIva.TipoIva,TabIva.DescrizioneBreve,TabIva.PercNonDetr"
            ",TabIva.Aliquota,TabIva.EsclBollato,TabIva.Descrizione AS DesIvaLunga,Stati.Iso") +
        SqlLibri::AnagStorico(QStringLiteral("MovPnIva"), sep) +
        QStringLiteral(
            "%1"
            " FROM MovPnTes"
            " INNER JOIN MovPnIva ON MovPnTes.Anno = MovPnIva.Anno AND MovPnTes.NumReg = MovPnIva.NumReg"
            " LEFT JOIN Causali ON MovPnTes.Causale = Causali.Causale"
            " LEFT JOIN TabIva ON MovPnIva.Iva = TabIva.Iva"
            "%3"
            " LEFT JOIN Stati ON PianoConti.Stato = Stati.Stato"
            " LEFT JOIN FatTestFe ON MovPnTes.AnnoFat = FatTestFe.Anno AND MovPnTes.NumRifFat = "
            "FatTestFe.NumRif"
            " LEFT JOIN FatXmlTest ON MovPnTes.XmlAnno = FatXmlTest.XmlAnno"
            " AND MovPnTes.XmlNumRif = FatXmlTest.XmlNumRif"
            "%2"
            " WHERE ")
            .arg(conScarico ? QStringLiteral(",CS.GruppoPartita AS CsGruppo,CS.MastroPartita AS CsMastro"
                                             ",CS.ContoPartita AS CsConto,PCS.Descrizione AS CsDescrizione"
                                             ",PCS.Conto AS CsTrovato")
                            : QString(),
                 conScarico ? SqlLibri::Contropartita(QStringLiteral("CS")) +
                                  SqlLibri::ContoDellaRiga(QStringLiteral("CS"), QStringLiteral("PCS"))
                            : QString(),
                 SqlLibri::ContoDellaRiga(QStringLiteral("MovPnIva"), QStringLiteral("PianoConti")));
    // These conditions are the only part that fills pgParametri, cleared at the start so that a
    // second call does not add to the values of the first.
    psSql += CondizioniRegistro(pgParametri).join(QStringLiteral(" AND "));
    // LeggiGruppo joins only rows next to each other, so by day the order must keep the lines of
    // one date, causal kind and code together; otherwise the same code would print more than once
    // for a day.
    psSql += RipresaRegIva::Ordine(m_sel, false, mbCorrGiorno);
}

// ---- walk -----------------------------------------------------------------------------

void StRegIva::Corpo()
{
    m_colonne.resize(kColonne);
    for (int i = 0; i < kColonne; ++i)
        m_colonne[i] = mgRighe.Posizione(msRighe, QString::fromLatin1(NomiColonne[i]));

    // Whatever an earlier run left is dropped: a row still held in m_sospesa would enter this
    // book, and an old m_dataUnita equal to the first date would keep that date from being
    // measured by TieniUnita.
    m_riga = RigaRegIva();
    m_prec = RigaRegIva();
    m_sospesa.reset();
    m_dataUnita.reset();
    mgRighe.Primo(msRighe);
    if (mbCorrGiorno) {
        // The read-ahead works on whole groups here, so RigheUnita measures the lines that will be
        // printed and not the single movements.
        m_avanti.Inizia([this](RigaRegIva &g) { return LeggiGruppo(g); });
        CorpoPerGiorno();
        return;
    }
    m_avanti.Inizia([this](RigaRegIva &r) { return LeggiDallaQuery(r); });
    bool prima = true;
    while (!mgStampa->obFineVis && m_avanti.Altre()) {
        if (!PreparaPrimaRiga())
            return;
        // The row just printed becomes the previous one without a copy, and its old buffer is
        // filled by Prossima. The swap must come first, or the new row would be lost into m_prec.
        std::swap(m_prec, m_riga);
        m_avanti.Prossima(m_riga);
        ControllaSequenzaDoc(m_riga, m_prec, prima);
        // The swap has left m_prec empty on the first row, which therefore stands as its own
        // predecessor.
        if (prima)
            m_prec = m_riga;
        // Prints up to the tax amount and leaves the line open. For a document with codes 22 and
        // 10, the second row ends the 22 line with its note, and the next document's first row
        // puts the total and the note on the 10 line.
        StampaDocumento(m_riga, m_prec);
        if (Interrotta())
            return;
        prima = false;
    }
    // A book without rows, or a stopped print, gets no closing.
    if (!mbDatiPresenti || Interrotta())
        return;
    FineLibro(m_riga);
}

void StRegIva::CorpoPerGiorno()
{
    // Each group is printed once the next is known; the last one by the book's end.
    RigaRegIva gruppo, prec;
    bool primo = true;
    while (!mgStampa->obFineVis && m_avanti.Altre()) {
        if (!PreparaPrimaRiga())
            return;
        m_avanti.Prossima(gruppo);
        if (Interrotta())
            return;
        // Compared with the group printed before, still in prec; the first group has none and
        // always opens a document.
        mbSegueGiorno = !primo && SegueGiorno(prec, gruppo);
        primo = false;
        // The last group is left unprinted, with mbSegueGiorno already set for it: FineLibro
        // prints it.
        if (!m_avanti.Altre())
            break;
        mbNuovoDoc = !mbSegueGiorno;
        // The group is passed as its own predecessor, so on this walk the intra-EU line printed
        // when a document closes is taken from the group that opens the next one; RigheUnita
        // counts it the same way.
        StampaDocumento(gruppo, gruppo);
        if (Interrotta())
            return;
        // Stored only after the print, because StampaDocumento has just used the old values to end
        // the line of the group before.
        msNotaGiorno = gruppo.Note;
        msContoGiorno = gruppo.ContoScarico;
        prec = gruppo;
    }
    if (!mbDatiPresenti || Interrotta())
        return;
    FineLibro(gruppo);
}

bool StRegIva::LeggiDallaQuery(RigaRegIva &pRiga)
{
    return RigaDallaQuery(pRiga, [this](RigaRegIva &r) { LeggiRiga(r); });
}

bool StRegIva::LeggiGruppo(RigaRegIva &pGruppo)
{
    // Only the first call reads a row here; later ones start from the row that ended the previous
    // group. With no row held and none left in the query, the book is over.
    if (!m_sospesa) {
        RigaRegIva r;
        if (!LeggiDallaQuery(r))
            return false;
        m_sospesa = std::move(r);
    }
    // The first row gives the group its note, account and descriptions; the following rows add
    // only amounts.
    pGruppo = std::move(*m_sospesa);
    m_sospesa.reset();
    RigaRegIva r;
    while (LeggiDallaQuery(r)) {
        // A change of date, causal kind or code ends the group. Rows 100 + 22 and 50 + 11 on code
        // 22, followed by one on code 10, give a group of 150 + 33, while the third row waits in
        // m_sospesa. Codes are compared by the database's key rule, as in the summaries.
        if (r.DataProt != pGruppo.DataProt || r.TipoCausale != pGruppo.TipoCausale ||
            !DbDialetto::StessaChiave(r.Iva, pGruppo.Iva)) {
            m_sospesa = std::move(r);
            break;
        }
        SommaGiorno(r, pGruppo);
    }
    // Also true when the query ran out inside the loop: the group is complete, and it is the next
    // call that returns false.
    return true;
}

bool StRegIva::SegueGiorno(const RigaRegIva &pPrec, const RigaRegIva &pGruppo)
{
    // Both the walk and RigheUnita decide with this test whether a group opens a document, so the
    // lines measured and the lines printed follow the same rule.
    return pGruppo.DataProt == pPrec.DataProt && pGruppo.TipoCausale == pPrec.TipoCausale &&
           !DbDialetto::StessaChiave(pGruppo.Iva, pPrec.Iva);
}

bool StRegIva::DopoRistampa(const RigaRegIva &pRiga) const
{
    // A document without a protocol is printed (with an empty protocol) when the print starts from
    // the beginning of the book, not only counted in its totals.
    return RipresaRegIva::Stampato(m_sel.gsTipoRegistro, false, pRiga.NumProt, pRiga.DataProt,
                                   m_sel.glNumRistampa, m_sel.gtDataRistampa);
}

void StRegIva::FineLibro(const RigaRegIva &pUltima)
{
    // A restart after the period's last document prints the period's closing alone: that document (on
    // receipts by day, the last day) is summed, not printed again.
    const bool ultimaStampata = DopoRistampa(pUltima);
    // CorpoPerGiorno stopped before printing the last group, so it is printed here; on the other
    // walk the last row has already gone through StampaDocumento.
    if (mbCorrGiorno) {
        mbNuovoDoc = !mbSegueGiorno;
        StampaDocumento(pUltima, pUltima);
        if (Interrotta())
            return;
    }
    // A line is open only if the last row was printed; closing without one would print a total and
    // notes that belong to no document.
    if (ultimaStampata) {
        ChiudiDocumento(pUltima);
        if (Interrotta())
            return;
    }

    // The sheets of the closing repeat no documents' headings, in a final print as in a restart that starts
    // with it. From the book's mark the closing is kept whole after the last document, as a document is: a
    // reprint or recovery after the last document then prints the sheets the final print printed.
    miSezione = 2;
    // Still set when no document was printed, as in a restart after the last one: the closing then
    // opens the first page itself.
    if (mbNuovaPagina)
        IntestaPrimaPagina();
    else if (RegolaRegIva::ConLaRegola(m_segno, m_sel, false, pUltima.NumProt, pUltima.DataProt,
                                       mbCorrGiorno))
        TieniBloccoSulFoglio([this] { StampaChiusura(); });
    if (Interrotta())
        return;
    StampaChiusura();
    m_sel.glUltProtSta = pUltima.NumProt;
    m_sel.gtDataUltProtSta = pUltima.DataProt;
    if (!Interrotta())
        ChiudiPagina();
}

void StRegIva::StampaChiusura()
{
    ControllaSaltoPagina(2);
    if (Interrotta())
        return;
    mgStampa->SelStile(QStringLiteral("CorpoCampo"));
    mgStampa->RigaSeparatore(2, 1, 2);
    mgStampa->SelStile(QStringLiteral("CorpoLab"));
    CampoTaglioMotore(miColTotDescr, QStringLiteral("D"), QStringLiteral("Tot.Documenti"));
    // Includes the documents that a restart skipped, because AggiungiRiepilogo runs for every row:
    // a reprint shows the total of the whole period.
    CampoTaglioMotore(miColTotImporto, QStringLiteral("D"), Importo(mdTotDocumenti));
    mgStampa->NuovaRiga();
    StampaRiepiloghi();
}

void StRegIva::SommaGiorno(const RigaRegIva &pRiga, RigaRegIva &pGruppo)
{
    pGruppo.Imponibile += pRiga.Imponibile;
    pGruppo.Imposta += pRiga.Imposta;
    pGruppo.ImpVentilazione += pRiga.ImpVentilazione;
}

// ---- line lookups ---------------------------------------------------------------------

void StRegIva::LeggiTipoContabilita()
{
    // Cleared first, so that a failed read does not leave the kind of an earlier book in force.
    msTipoContabilita.clear();
    if (!m_ctx.db)
        return;
    // No value means that the read failed, which raises the warning; the print then goes on with
    // an empty kind.
    const std::optional<QString> tipo = RegIva::TipoContabilita(*m_ctx.db, m_ctx.conn, m_sel.giAnnoReg);
    if (tipo)
        msTipoContabilita = *tipo;
    else if (m_ctx.avviso)
        m_ctx.avviso(QStringLiteral("Errore durante la lettura del tipo contabilità"),
                     QStringLiteral("Registri IVA"));
}

void StRegIva::LeggiContoScarico(RigaRegIva &pRiga)
{
    if (ContabilitaG())
        return;
    // The counter-entry line and its account came with the row (ComponiSql); without either the
    // text stays empty.
    auto c = [this](ColonnaQuery col) { return mgRighe.CampoNull(msRighe, m_colonne.at(col)); };
    if (c(kCsTrovato).isNull())
        return;
    // The three parts are joined into one code before the "Conto" mask is applied, as the mask
    // works on the whole account.
    const QString codice = c(kCsGruppo).toString() + c(kCsMastro).toString() + c(kCsConto).toString();
    pRiga.ContoScarico = UtilComuni::Formatta(Variant(codice), QStringLiteral("Conto")) +
                         QStringLiteral(" ") + c(kCsDescrizione).toString();
}

void StRegIva::LeggiRiga(RigaRegIva &pRiga)
{
    using namespace UtilComuni;
    // The caller may pass a row already used, and Note, Segno, EsigDiff and IvaCassa are set only
    // in some cases: without this they would carry over from the earlier row.
    pRiga = RigaRegIva();
    auto c = [this](ColonnaQuery col) { return mgRighe.Campo(msRighe, m_colonne.at(col)); };
    auto t = [&](ColonnaQuery col) { return c(col).toString(); };
    // The flags, kinds and the VAT code's kind as the VAT update's decision reads them (trimmed of
    // blanks, upper case), so that the book places a line where the settlement counts it.
    auto f = [&](ColonnaQuery col) { return DbDialetto::IndicatoreDi(t(col)); };
    auto d = [&](ColonnaQuery col) { return AData(c(col)); };
    auto v = [&](ColonnaQuery col) { return AValuta(c(col)); };

    pRiga.PreProt = t(kPreProt).toUpper();
    pRiga.NumProt = ALong(c(kNumProt));
    pRiga.DataProt = d(kDataProt);
    pRiga.PreDoc = t(kPreDoc);
    pRiga.NumDoc = t(kNumDoc);
    pRiga.DataDoc = d(kDataDoc);
    pRiga.Anno = AInteger(c(kAnno));
    pRiga.NumReg = ALong(c(kNumReg));
    pRiga.RigaIva = AInteger(c(kRigaIva));
    pRiga.DataReg = d(kDataReg);
    pRiga.DescrCausale = t(kDescrCausale);
    pRiga.DescrAgg = t(kDescrAgg);
    pRiga.DatiIntraCee = t(kDatiIntraCee);
    pRiga.IntraCee = f(kIntraCee);
    pRiga.TipoCausale = f(kTipoCausale);
    pRiga.TipoPartita = DbDialetto::IndicatoreDi(t(kTipoPartita));
    pRiga.GruppoPartita = t(kGruppoPartita);
    pRiga.MastroPartita = t(kMastroPartita);
    pRiga.ContoPartita = t(kContoPartita);
    pRiga.PartIva = t(kPartIva);
    pRiga.CodFisc = t(kCodFisc);
    pRiga.CliForFittizio = f(kCliForFittizio);
    pRiga.Iva = t(kIva);
    pRiga.Aliquota = ADouble(c(kAliquota));
    pRiga.Imponibile = v(kImponibile);
    pRiga.ImponibileND = v(kImponibileND);
    pRiga.Imposta = v(kImposta);
    pRiga.ImpostaND = v(kImpostaND);
    pRiga.ImpVentilazione = v(kImpVentilazione);
    // The code's kind by the one reading of every reader: "02" is "2", a blank or Null one "".
    pRiga.TipoIva = DestinazioneIva::LeggiTipoIva(t(kTipoIva)).Testo();
    pRiga.EsclBollato = f(kEsclBollato);
    pRiga.DescrizioneBreve = t(kDescrizioneBreve);
    pRiga.DesIvaLunga = t(kDesIvaLunga);
    pRiga.PercNonDetr = ADouble(c(kPercNonDetr));
    pRiga.SplitPay = f(kSplitPay);
    pRiga.PeriodoIva = AInteger(c(kPeriodoIva));
    pRiga.AnnoIva = AInteger(c(kAnnoIva));
    AnnoDopoNumeroDoc(pRiga.NumDoc, pRiga.DataDoc);

    // Counterpart name and address: the historic data in force on the registration date.
    const QString storico = t(kAnagStorico);
    // The historic address goes into Indirizzo as one text, with Cap, Localita and Pr left empty:
    // "Via Roma 1", "20100" and "Milano" become "Via Roma 1 20100 Milano". The size checks keep
    // at() inside the list when parts are missing. Without historic data the account's present
    // fields are used, each in its own column.
    if (!storico.isEmpty()) {
        const QStringList parti = storico.split(msSepStorico);
        pRiga.Descrizione = parti.value(0);
        if (parti.size() > 1)
            pRiga.Indirizzo = parti.at(1);
        if (parti.size() > 2)
            pRiga.Indirizzo += QStringLiteral(" ") + parti.at(2);
        if (parti.size() > 3)
            pRiga.Indirizzo += QStringLiteral(" ") + parti.at(3);
    } else {
        pRiga.Descrizione = t(kPdcDescrizione);
        pRiga.Indirizzo = t(kPdcIndirizzo);
        pRiga.Cap = t(kPdcCap);
        pRiga.Localita = t(kPdcLocalita);
        pRiga.Pr = t(kPdcPr);
    }

    const QString iso = t(kIso);
    // The country code is added only if the number does not already begin with it in either case:
    // "IT" and "012" give "IT012", while "it012" stays as it is. An empty number or country adds
    // nothing.
    if (!pRiga.PartIva.isEmpty() && !iso.isEmpty() &&
        pRiga.PartIva.left(2).compare(iso, Qt::CaseInsensitive) != 0)
        pRiga.PartIva = iso + pRiga.PartIva;

    if (!ContabilitaG())
        LeggiContoScarico(pRiga);

    if (pRiga.TipoPartita == u"1" && Uguale(m_sel.gsTipoRegistro, "C") && m_sel.giStaDesConti != 1)
        pRiga.Descrizione.clear();

    // The first case that applies gives the note: ventilation on register A, then the short
    // description for code kinds 2 to 5, then the non-deductible share, where 40 gives "Indetr. 40
    // %".
    if (!pRiga.ImpVentilazione.eZero() && Uguale(m_sel.gsTipoRegistro, "A"))
        pRiga.Note = QStringLiteral("per ventilaz.");
    else if (pRiga.TipoIva == u"2" || pRiga.TipoIva == u"3" || pRiga.TipoIva == u"4" || pRiga.TipoIva == u"5")
        pRiga.Note = pRiga.DescrizioneBreve;
    else if (pRiga.PercNonDetr != 0 && pRiga.EsclBollato != u"S")
        pRiga.Note = QStringLiteral("Indetr. ") + Numero(pRiga.PercNonDetr) + QStringLiteral(" %");
    // Added in front of the note chosen above: rate 22 with a 40 percent non-deductible share
    // gives "22% Indetr. 40 %".
    if (ContabilitaG() && (pRiga.TipoIva == u"0" || pRiga.TipoIva == u"1") && Uguale(msStaAliquota, "S"))
        pRiga.Note = Numero(pRiga.Aliquota) + QStringLiteral("% ") + pRiga.Note;

    // The entry's own receipt date decides the source, and date and identifier are always taken
    // together from the same one. Without that date, register A reads the XML invoice and the
    // others the issued invoice's header.
    if (!mgRighe.CampoNull(msRighe, m_colonne.at(kTesDataRicSdi)).isNull()) {
        pRiga.FEDataRicSdi = d(kTesDataRicSdi);
        pRiga.FEidentificativoSdi = t(kTesIdSdi);
    } else if (Uguale(m_sel.gsTipoRegistro, "A")) {
        pRiga.FEDataRicSdi = d(kXmlDataRicSdi);
        pRiga.FEidentificativoSdi = t(kXmlIdSdi);
    } else {
        pRiga.FEDataRicSdi = d(kFeDataRicSdi);
        pRiga.FEidentificativoSdi = t(kFeIdSdi);
    }

    // Done after reading, so the row keeps its DataProt, on which grouping, restart and sheet
    // breaks rely; the zero number then prints as an empty protocol.
    if (RipresaRegIva::SenzaProtocollo(m_sel)) {
        pRiga.PreProt.clear();
        pRiga.NumProt = 0;
    }
    // NotaPeriodo compares the month of this replaced date, not of the stored one, with the VAT
    // period.
    if (!Data::EVuota(m_sel.gtDataRegSost))
        pRiga.DataReg = m_sel.gtDataRegSost;

    // Segno holds one marker and each later case overwrites it, so "*SPLIT" wins over "*IVA C.",
    // which wins over "*E.DIFF". EsigDiff and IvaCassa keep their values, and AggiungiRiepilogo
    // sums by them in an order of its own.
    if (pRiga.TipoCausale == u"VS" || pRiga.TipoCausale == u"AS") {
        pRiga.EsigDiff = QStringLiteral("S");
        pRiga.Segno = QStringLiteral("*E.DIFF");
    }
    // A Null flag is "N"; one that is neither stopped the final print (RegIva::IndicatoriIgnoti).
    if (f(kIvaPerCassa) == u"S") {
        pRiga.IvaCassa = QStringLiteral("S");
        pRiga.Segno = QStringLiteral("*IVA C.");
    }
    if (pRiga.SplitPay == u"S")
        pRiga.Segno = QStringLiteral("*SPLIT");
}
