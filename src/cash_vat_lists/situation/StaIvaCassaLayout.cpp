/*
 * Draws the list on the print engine and works out the figures shown on each invoice row.
 * DefColonne stores the column numbers by which the other methods print, so it has to run before
 * them. The methods share the engine's position, style and alignment, and set what they need
 * before printing. StaRiga adds the figures it printed to m_tot, which StaTotali prints and clears
 * at the end of a block. The wording of headings and totals follows mbAcquisti as it stands at the
 * call.
 */
#include "AziendaUtilStampe.h"
#include "StaIvaCassa.h"
#include "Stampa.h"
#include "UtilComuni.h"

#include <algorithm>

// The layout of the situation: fourteen columns, the headings of a block, the invoice row with
// its marks and notes, the page break and the totals row.

namespace
{
// Sample text that sizes the seven amount columns: eight integer digits and two decimals, with
// separators.
const QString CampioneImporto = QStringLiteral("99.999.999,99");
} // namespace

// Only the document number column passes "P", so in text mode it is the one without a blank before
// it. The blanks are columns too: a column's number has to be taken from the return value, not
// counted.
int StaIvaCassa::Colonna(const QString &psCampione, int piLar, const QString &psCodice)
{
    // The engine lays fixed-length columns edge to edge; one blank between the columns of a
    // row keeps a right-aligned value off the column that follows it.
    if (mgStampa->ModoTesto() && !psCodice.contains(u'P', Qt::CaseInsensitive))
        mgStampa->DefinisciColonna(QString(), 1, QString());
    return mgStampa->DefinisciColonna(psCampione, piLar, psCodice);
}

// The order of these calls is the order on paper. The group titles in StaIntestColonne span from a
// first to a last column, so moving a column out of its group also changes what its title covers.
void StaIvaCassa::DefColonne()
{
    Stampa &s = *mgStampa;
    s.SelStile(QStringLiteral("CorpoCampo"));
    s.AzzeraColonne();
    miColNumDoc = Colonna(QString(7, u'M'), 10, QStringLiteral("P"));
    miColDataDoc = Colonna(QStringLiteral("30/12/2999  "), 10);
    miColAnnoReg = Colonna(QStringLiteral("99999"), 4);
    miColNumReg = Colonna(QString(6, u'0'), 6);
    miColConto = Colonna(QString(30, u'M'), 41);
    miColFatImpon = Colonna(CampioneImporto, 12);
    miColFatImpos = Colonna(CampioneImporto, 12);
    miColFatTotale = Colonna(CampioneImporto, 12);
    miColResImpon = Colonna(CampioneImporto, 12);
    miColResImpos = Colonna(CampioneImporto, 12);
    miColPrecImpon = Colonna(CampioneImporto, 12);
    miColPrecImpos = Colonna(CampioneImporto, 12);
    miColNota = Colonna(QStringLiteral("NV Prec."), 4);
    miColFineAnno = Colonna(QStringLiteral("Anno."), 4);
}

void StaIvaCassa::StaIntestColonne()
{
    Stampa &s = *mgStampa;
    s.odPosY = s.odPosY + 2;
    s.SelStile(QStringLiteral("CorpoLab"));
    s.osAllin = QStringLiteral("C");
    s.odPosIni = 0;
    s.odPosFin = 0;
    if (mbAcquisti)
        s.StampaTesto(8, QStringLiteral("ACQUISTI"), true);
    else
        s.StampaTesto(7, QStringLiteral("VENDITE"), true);
    s.NuovaRiga();

    // Each group title is centred over the columns it spans; in fixed-length text its field
    // starts at the first column and runs to the end of the last one.
    const struct {
        int prima, ultima;
        QString titolo;
    } gruppi[] = {
        {miColNumDoc, miColDataDoc, QStringLiteral("Documento")},
        {miColAnnoReg, miColNumReg, QStringLiteral("Registrazione")},
        {miColFatImpon, miColFatTotale, QStringLiteral("Importi fattura")},
        {miColResImpon, miColResImpos,
         mbAcquisti ? QStringLiteral("Da pagare") : QStringLiteral("Da incassare")},
        {miColPrecImpon, miColPrecImpos, QStringLiteral("Inc.per anni prec")},
        {miColFineAnno, miColFineAnno, QStringLiteral("Fine")},
    };
    s.osAllin = QStringLiteral("C");
    for (const auto &g : gruppi) {
        s.odPosIni = s.ColInizio(g.prima);
        s.odPosFin = s.ColFine(g.ultima);
        s.oiColAtt = s.ColTesto(g.prima);
        // The width runs from the start of the first column to the end of the last: with the first
        // at 10 and the last at 40, 12 wide, it is 40 + 12 - 10 = 42.
        s.StampaTesto(s.ColTesto(g.ultima) + s.ColLarTesto(g.ultima) - s.ColTesto(g.prima), g.titolo, true);
    }
    // Back to 0, so that the span of the last group title does not carry over to what is printed
    // next.
    s.odPosIni = 0;
    s.odPosFin = 0;
    s.NuovaRiga();

    const struct {
        int colonna;
        const char *allin;
        QString testo;
    } etichette[] = {
        {miColNumDoc, "D", QStringLiteral("Num")},
        {miColDataDoc, "C", QStringLiteral("Data")},
        {miColAnnoReg, "C", QStringLiteral("Anno")},
        {miColNumReg, "D", QStringLiteral("Num")},
        {miColConto, "S", mbAcquisti ? QStringLiteral("Fornitore") : QStringLiteral("Cliente")},
        {miColFatImpon, "D", QStringLiteral("Imponibile")},
        {miColFatImpos, "D", QStringLiteral("Imposta")},
        {miColFatTotale, "D", QStringLiteral("Totale")},
        {miColResImpon, "D", QStringLiteral("Imponibile")},
        {miColResImpos, "D", QStringLiteral("Imposta")},
        {miColPrecImpon, "D", QStringLiteral("Imponibile")},
        {miColPrecImpos, "D", QStringLiteral("Imposta")},
        {miColNota, "C", QStringLiteral("Nota")},
        {miColFineAnno, "C", QStringLiteral("Anno")},
    };
    for (const auto &e : etichette) {
        s.osAllin = QLatin1String(e.allin);
        s.StampaCampo(e.colonna, e.testo, true);
    }
    s.NuovaRiga();
    s.RigaSeparatore(2, 1, 2);
}

void StaIvaCassa::StaRiga()
{
    Stampa &s = *mgStampa;
    // The asterisk marks an invoice with a variation amount, even where the year-end figures below
    // leave that note out.
    const QString segno = Importo(QStringLiteral("ImpNotaVar")).eZero() ? QString() : QStringLiteral("*");
    s.SelStile(QStringLiteral("CorpoCampo"));
    s.osAllin = QStringLiteral("D");
    const QString preDoc = Campo(QStringLiteral("PreDoc")).toString();
    const QString numDoc = Campo(QStringLiteral("NumDoc")).toString();
    // A prefix of a single dot stands for no prefix: "." with 15 prints 15, while "A" with 15
    // prints A/15, each followed by the asterisk if there is one.
    s.StampaCampo(miColNumDoc, (preDoc == u"." ? numDoc : preDoc + u'/' + numDoc) + segno, true);
    s.osAllin = QStringLiteral("S");
    s.StampaCampo(miColDataDoc,
                  UtilComuni::Formatta(Variant(UtilComuni::AData(Campo(QStringLiteral("DataDoc")))),
                                       QStringLiteral("dd/mm/yyyy")),
                  true);
    s.osAllin = QStringLiteral("D");
    s.StampaCampo(
        miColAnnoReg,
        UtilComuni::ConvertiTipo(Campo(QStringLiteral("AnnoReg")), UtilComuni::TipoTesto).toString(), true);
    s.StampaCampo(miColNumReg,
                  UtilComuni::ConvertiTipo(Campo(QStringLiteral("NumReg")), UtilComuni::TipoTesto).toString(),
                  true);
    s.osAllin = QStringLiteral("S");
    // A long name is shortened at the column's end, clear of the amounts.
    s.StampaCampo(miColConto,
                  Campo(SqlStaIvaCassa::ColDescrConto).toString() + u'(' +
                      Campo(QStringLiteral("GruppoPartita")).toString() + u'-' +
                      Campo(QStringLiteral("MastroPartita")).toString() + u'-' +
                      Campo(QStringLiteral("ContoPartita")).toString() + u')',
                  true, Stampa::Taglio::Puntini);

    const Valuta fatImpon = Importo(QStringLiteral("FatImpon"));
    const Valuta fatImpos = Importo(QStringLiteral("FatImpos"));
    const Valuta fatImponVar = Importo(QStringLiteral("FatImponVar"));
    const Valuta fatImposVar = Importo(QStringLiteral("FatImposVar"));
    const Valuta incImpon = Importo(QStringLiteral("IncImpon"));
    const Valuta incImpos = Importo(QStringLiteral("IncImpos"));
    const qint16 annoIva = UtilComuni::AInteger(Campo(QStringLiteral("AnnoIva")));
    const qint16 annoNV = UtilComuni::AInteger(Campo(QStringLiteral("AnnoNV")));

    // At year end a variation note of a later VAT year belongs to that year: the invoice is
    // shown without it. At a date the note is always merged.
    Valuta imponibile = fatImpon;
    Valuta imposta = fatImpos;
    Valuta totale = Importo(QStringLiteral("ImpTotale"));
    // Invoice of 1000 plus 220 tax in VAT year 2022, note of -100 and -22 in 2023: a year-end
    // print shows 1000 and 220, a print at a date 900 and 198. With 1000 already collected, the
    // second has a taxable residual of -100.
    if (annoIva >= annoNV || !obFineAnno) {
        imponibile += fatImponVar;
        imposta += fatImposVar;
        totale += Importo(QStringLiteral("ImpNotaVar"));
    }
    s.osAllin = QStringLiteral("D");
    s.StampaCampo(miColFatImpon, Formatta(imponibile), true);
    s.StampaCampo(miColFatImpos, Formatta(imposta), true);
    s.StampaCampo(miColFatTotale, Formatta(totale), true);
    // Not clamped: more collected than shown gives a negative residual.
    s.StampaCampo(miColResImpon, Formatta(imponibile - incImpon), true);
    s.StampaCampo(miColResImpos, Formatta(imposta - incImpos), true);

    // A later-year note that raised the invoice: what was collected beyond the invoice's own
    // amounts belongs to the note, not to the earlier-year collections.
    Valuta precImpon = Importo(QStringLiteral("PrecImpon"));
    Valuta precImpos = Importo(QStringLiteral("PrecImpos"));
    // Taxable 1000, a later note of +200, 1100 collected in all and 1100 in the earlier-year
    // figure: the excess is 100, so 1000 is shown. With 900 collected the inner limit makes the
    // excess 0; the outer one keeps the result from going below 0. The test does not look at
    // obFineAnno, so it holds at a date too.
    if (annoIva < annoNV && (fatImponVar > Valuta() || fatImposVar > Valuta())) {
        precImpon = std::max(Valuta(), precImpon - std::max(Valuta(), incImpon - fatImpon));
        precImpos = std::max(Valuta(), precImpos - std::max(Valuta(), incImpos - fatImpos));
    }
    s.StampaCampo(miColPrecImpon, Formatta(precImpon), true);
    s.StampaCampo(miColPrecImpos, Formatta(precImpos), true);

    QString nota;
    // The later-year note wins over the partial mark. With 1000 shown, 400 collected gives "Parz";
    // 0 or 1000 collected gives no mark, provided the tax gives none either.
    if ((!fatImponVar.eZero() || !fatImposVar.eZero()) && annoIva < annoNV && annoNV == oiAnno)
        nota = QStringLiteral("NV Prec");
    else if ((!incImpon.eZero() && imponibile != incImpon) || (!incImpos.eZero() && imposta != incImpos))
        nota = QStringLiteral("Parz");
    s.osAllin = QStringLiteral("C");
    if (!nota.isEmpty())
        s.StampaCampo(miColNota, nota, true);
    if (!mgRs.CampoNull(msHandle, QStringLiteral("DataAggioFine")).isNull())
        s.StampaCampo(miColFineAnno, QStringLiteral("S"), true);
    s.NuovaRiga();

    // The totals add the adjusted figures that were printed, so each column agrees with its totals
    // row. The residuals are worked out a second time here: a change to their formula above has to
    // be repeated.
    m_tot.fatImpon += imponibile;
    m_tot.fatImpos += imposta;
    m_tot.fatTotale += totale;
    m_tot.resImpon += imponibile - incImpon;
    m_tot.resImpos += imposta - incImpos;
    m_tot.precImpon += precImpon;
    m_tot.precImpos += precImpos;
}

void StaIvaCassa::SaltoPagina(int piNumRig, bool &pbSaltato)
{
    Stampa &s = *mgStampa;
    if (!s.NonCiStaRighe(piNumRig))
        return;
    // The flag is set here and never cleared, so the caller has to start it at false. If the run
    // is interrupted during the page change, it is already true although no heading was printed.
    pbSaltato = true;
    s.NuovaPagina();
    if (s.Interrotta())
        return;
    s.odPosY = s.odMrAlt;
    AziendaUtilStampe::StampaIntestStd(s, msTitolo, 0, Variant(), false, QString(), QString(), QString(),
                                       true, 0);
    StaIntestColonne();
}

void StaIvaCassa::StaTotali()
{
    Stampa &s = *mgStampa;
    bool saltato = false;
    // A break at this point repeats the headings of the block being closed, because StampaPagine
    // changes mbAcquisti only after this method returns.
    SaltoPagina(2, saltato);
    s.SelStile(QStringLiteral("CorpoLab"));
    s.osAllin = QStringLiteral("D");
    s.StampaCampo(miColConto,
                  mbAcquisti ? QStringLiteral("TOTALI ACQUISTI") : QStringLiteral("TOTALI VENDITE"), true);
    s.StampaCampo(miColFatImpon, Formatta(m_tot.fatImpon), true);
    s.StampaCampo(miColFatImpos, Formatta(m_tot.fatImpos), true);
    s.StampaCampo(miColFatTotale, Formatta(m_tot.fatTotale), true);
    s.StampaCampo(miColResImpon, Formatta(m_tot.resImpon), true);
    s.StampaCampo(miColResImpos, Formatta(m_tot.resImpos), true);
    s.StampaCampo(miColPrecImpon, Formatta(m_tot.precImpon), true);
    s.StampaCampo(miColPrecImpos, Formatta(m_tot.precImpos), true);
    s.NuovaRiga();
    // The next block starts from zero; after a completed print TotaliCorrenti therefore gives
    // zeros.
    AzzeraTot();
}
