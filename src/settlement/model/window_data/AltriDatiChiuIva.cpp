/*
 * Holds the state of the settlement's other-data window in a map of named controls and moves
 * figures between that map and the shared period data. Carica rebuilds the map, lets CaricaCampi
 * fill it from the period data, then either overlays the stored values for a reprint or recomputes
 * the derived lines. SalvaCampi goes the other way, parsing the control texts back into amounts,
 * so the texts are the working data and not just a display. The period data must be assigned
 * before Carica, because D() dereferences the pointer without a test. Amounts go out through F or
 * Fm and come back through Importo for boxes or ImportoLab for labels.
 */
#include "AltriDatiChiuIva.h"

#include "UtilComuni.h"

#include <algorithm>

namespace
{

// The boxes of the window, by index; 182 (the advance method's digit) and 202 (VP21 with its
// sign) are never shown, 140 (VP16) waits for "Abilita e blocca importo VP16".
const int Indici[] = {10,  20,  30,  40,  45,  50,  60,  70,  80,  90,  100, 110,
                      115, 118, 120, 130, 140, 164, 165, 170, 175, 180, 182, 190,
                      200, 202, 205, 210, 220, 230, 240, 250, 260, 270, 275, 280};

// Labels with their designed captions (placeholders the load replaces), and whether they start
// shown.
struct Etichetta {
    const char *nome;
    const char *caption;
    bool visibile;
};
// A label has to be listed here, or in the short list at the end of StatoIniziale, before
// Controllo may be asked for it.
const Etichetta Etichette[] = {
    {"LabTipoChiu", "Prova/Esecuzione", true},
    {"LabVP10", "(VP10)", true},
    {"LabCreditoComp", "di cui credito comp.:", false},
    {"LabVP16", "(VP16)", false},
    {"LabF24", "(DispF24)", false},
    {"LabCreAccantTot", "(Credito accanton.totale)", false},
    {"LabVP17Deb", "Debito", false},
    {"LabVP17Cre", "Credito", false},
    {"LabNota4Trim", "Nota 4 trim", false},
    {"LabelCredPerPrec", "di cui cred.per. prec.:", false},
    {"LabCredPerPrec", "Cred Prec", false},
    {"Lab(164)", "Cred.infr.da accantonare:", true},
    {"Lab(165)", "Cred.infrann. util.F24 nel periodo:", true},
    {"LabEsp", "CREDITO INFRANNUALE:", true},
    {"Lab(180)", "(Già versati nell'anno)", true},
    {"Lab(190)", "VP20 - Acconto versato (metodo calcolo + importo):", true},
    {"Lab(270)", "di cui acconto:", true},
    {"Lab(275)", "di cui int. liquid. annuale:", true},
    {"Lab(240)", "", true},
    {"LabDataVersamento", "Data versamento:", true},
    {"LabBanca", "Banca di Appoggio:", true},
    {"LabABI", "ABI:", true},
    {"LabCAB", "CAB:", true},
    {"Lab(280)", "A mezzo:", true},
};

// Shared by two cases of CaricaCampi: a compensable credit wholly taken by VP16, and a period with
// no such credit.
const char *const NoCredF24 = "NO Cred.dispon.per F24";

} // namespace

AltriDatiChiuIva::AltriDatiChiuIva(IServiziAltriDati &servizi) : m_servizi(servizi)
{
    // Builds the map without touching D(), so the object can exist before ogChiuIvaDati is
    // assigned.
    StatoIniziale();
}

void AltriDatiChiuIva::StatoIniziale()
{
    // Clearing the map invalidates every reference obtained earlier from Campo or Controllo; none
    // may be kept across a load.
    m_controlli.clear();
    // The boxes must be inserted before the Campo calls below, which expect their entries to
    // exist.
    for (int i : IndiciCampi())
        m_controlli.insert(NomeCampo(i), StatoControllo());
    Campo(182).visibile = false;
    Campo(202).visibile = false;
    Campo(140).abilitato = false;
    for (const Etichetta &e : Etichette) {
        StatoControllo s;
        // Captions are decoded as UTF-8 because some hold accented letters; the control names are
        // plain ASCII.
        s.testo = QString::fromUtf8(e.caption);
        s.visibile = e.visibile;
        m_controlli.insert(QString::fromLatin1(e.nome), s);
    }
    // These controls take the StatoControllo defaults: shown, enabled, unticked and with no list
    // item chosen.
    for (const char *nome :
         {"ComHlp(240)", "CheAbilVP16", "CheStaEstremi", "CheOpStraord", "Combo(182)", "Frame1"})
        m_controlli.insert(QString::fromLatin1(nome), StatoControllo());
}

const QList<int> &AltriDatiChiuIva::IndiciCampi()
{
    // Built once on the first call and kept for the program's life, so the returned reference
    // stays valid.
    static const QList<int> indici(std::begin(Indici), std::end(Indici));
    return indici;
}

QString AltriDatiChiuIva::NomeCampo(int indice)
{
    return QStringLiteral("Txt(%1)").arg(indice);
}

StatoControllo &AltriDatiChiuIva::Campo(int indice)
{
    return Controllo(NomeCampo(indice));
}

StatoControllo &AltriDatiChiuIva::Controllo(const QString &nome)
{
    // The assertion catches an unregistered name in debug builds. Where it is compiled out,
    // operator[] would insert a new default entry instead, so each new control has to be
    // registered in StatoIniziale.
    Q_ASSERT_X(m_controlli.contains(nome), "AltriDatiChiuIva", qPrintable(nome));
    return m_controlli[nome];
}

bool AltriDatiChiuIva::Trimestrale() const
{
    // Letter case is ignored but blanks are not: "t" matches, "T " does not.
    return D().osTipoLiq.compare(u"T", Qt::CaseInsensitive) == 0;
}

bool AltriDatiChiuIva::Mensile() const
{
    return D().osTipoLiq.compare(u"M", Qt::CaseInsensitive) == 0;
}

// Reads with value(), which leaves the map unchanged and gives an empty text for an unknown name,
// unlike Campo, which could insert an entry.
Valuta AltriDatiChiuIva::Importo(int indice) const
{
    // A field that holds no amount the window takes counts 0, as an empty one: it is marked, and
    // the confirmation refuses it.
    return UtilComuni::ImportoCampo(m_controlli.value(NomeCampo(indice)).testo).value_or(Valuta());
}

Valuta AltriDatiChiuIva::ImportoLab(const QString &nome) const
{
    // Labels read this way serve as storage for an amount, so their text must be the formatted
    // figure alone, with no words around it.
    return UtilComuni::AValuta(Variant(m_controlli.value(nome).testo));
}

QString AltriDatiChiuIva::F(Valuta importo) const
{
    return UtilComuni::Formatta(Variant(importo), D().osFormVal);
}

QString AltriDatiChiuIva::Fm(Valuta importo) const
{
    // Uses the window's own mask, where F uses the one in the period data; the two may format the
    // same amount differently.
    return UtilComuni::Formatta(Variant(importo), msFormVal);
}

bool AltriDatiChiuIva::DaVersare(Valuta importo) const
{
    // The first test settles zero and negative amounts, so the minimum-payment rule is consulted
    // for positive ones only.
    return importo > Valuta() && !ChiuIva::ImportoRinviato(importo, D().ouImpMinVersIva, oiAnno, D().oiPeriod,
                                                           D().osTipoLiq, D().osLireEuroGen);
}

// ---- load -----------------------------------------------------------------------------------

void AltriDatiChiuIva::Carica(const QString &mezzoVersIva)
{
    // Starting from the designed state drops the visibility, error marks and ticks left by a
    // previous load, which CaricaCampi does not reset one by one.
    StatoIniziale();
    mdCredInfraResiduo = Valuta();
    // Has to come before the reprint branch below: MostraMemorizzati replaces some of the texts
    // set here, such as the proposed VP22.
    CaricaCampi(mezzoVersIva);
    QString periodo;
    if (Annuale()) {
        Controllo(QStringLiteral("Combo(182)")).visibile = false;
        periodo = QStringLiteral("(Anno)");
    } else {
        // For a definitive run of period 3 the title becomes "Definitiva (Per.3)".
        periodo = QStringLiteral("(Per.%1)").arg(D().oiPeriod);
    }
    Controllo(QStringLiteral("LabTipoChiu")).testo = osTipoSta + QStringLiteral(" ") + periodo;
    if (Ristampa())
        MostraMemorizzati();
    else
        RicalcolaCampi(false);
    // Affects monthly periods 1 and 2; from period 3 the controls stay as they are. Only
    // visibility changes, so the texts of boxes 164 and 165 remain and SalvaCampi still reads
    // them.
    if (Mensile() && Periodica() && D().oiPeriod < 3) {
        // The infra-annual credit is set aside by quarters: not before the first quarter's end.
        for (const char *nome : {"Txt(165)", "Lab(165)", "Txt(164)", "Lab(164)", "LabEsp"})
            Controllo(QString::fromLatin1(nome)).visibile = false;
    }
    if (D().oiPeriod == 1 && Periodica())
        Controllo(QStringLiteral("LabCreditoComp")).testo = QStringLiteral("Cred.anno prec.:");
    // A reprint, the annual one too, shows the stored lines: nothing can be changed.
    if (Ristampa())
        Controllo(QStringLiteral("Frame1")).abilitato = false;
}

bool AltriDatiChiuIva::Ristampa() const
{
    // Any other text, "Prova" and "Definitiva" included, is handled as a fresh computation.
    return osTipoSta.compare(u"Ristampa", Qt::CaseInsensitive) == 0;
}

void AltriDatiChiuIva::NotaQuartoTrimestre()
{
    StatoControllo &nota = Controllo(QStringLiteral("LabNota4Trim"));
    nota.visibile = obStampa1921Nota;
    // The text is emptied when the note does not apply, so the designed placeholder does not
    // remain in the label.
    nota.testo = obStampa1921Nota ? QStringLiteral("*** 4' Trim: Non aggiorna iva versata *** ") : QString();
}

// The lines as the period stored them, with what its other data derived from them (VP17, VP19, VP21
// and the annual interest, the payment): nothing is computed again from today's initial VAT data, and
// "Non aggiornare l'iva versata" is the stored choice (obNoCalc1921).
void AltriDatiChiuIva::MostraMemorizzati()
{
    const scChiuIvaDati &d = D();
    NotaQuartoTrimestre();
    // Exactly one of the two VP17 labels is shown. A debit of zero falls on the credit side, so a
    // balanced period shows the credit label.
    const bool debito = d.ouVP17Deb > Valuta();
    StatoControllo &labDeb = Controllo(QStringLiteral("LabVP17Deb"));
    StatoControllo &labCre = Controllo(QStringLiteral("LabVP17Cre"));
    labDeb.visibile = debito;
    labCre.visibile = !debito;
    if (!debito)
        labDeb.testo.clear();
    else
        labCre.testo.clear();
    // Replaces the ouVP21 value that CaricaCampi put in this hidden box with the stored signed
    // amount.
    Campo(202).testo = obNoCalc1921 ? QString() : F(d.ouVP21Neg);
    Campo(275).testo = F(d.ouVP21IntVers);
    // Overrides the proposal of CaricaCampi, which sets VP22 equal to VP21, with the amount really
    // stored.
    Campo(205).testo = F(d.ouVP22);
    // Written after CaricaCampi because BloccoVersamento empties the date when nothing is to be
    // paid. The tests below rely on this text.
    Campo(230).testo = UtilComuni::ConvertiTipo(d.ovDataVersam, UtilComuni::TipoTesto).toString();
    // The payment's words as the definitive printed them, when it kept them.
    if (obFigureConservate) {
        Controllo(QStringLiteral("CheStaEstremi")).spuntato = d.oiStaEstremi == 1;
        Campo(280).testo = d.osAMezzo;
    } else if (!Campo(230).testo.isEmpty()) {
        // Without kept figures, a stored payment date is taken as the sign that the details were
        // printed. Box 280 then keeps the default means of payment given to Carica.
        Controllo(QStringLiteral("CheStaEstremi")).spuntato = true;
    }
}

void AltriDatiChiuIva::CaricaCampi(const QString &mezzoVersIva)
{
    const scChiuIvaDati &d = D();
    // Removes the designed placeholders; the VP17 labels in particular are read back as amounts.
    for (const char *nome : {"LabVP17Deb", "LabVP17Cre", "LabF24"})
        Controllo(QString::fromLatin1(nome)).testo.clear();
    Imposta(10, d.ouVP10pAtt);
    Controllo(QStringLiteral("LabVP10")).testo =
        odImpostaMarg != 0
            ? QStringLiteral("( di cui ") + UtilComuni::Formatta(Variant(odImpostaMarg), d.osFormVal) +
                  QStringLiteral(" Iva Reg.del Margine)")
            : QString();
    // Pairs each box with its period figure. SalvaCampi has a matching table, and a line added to
    // only one of them would be shown without being saved, or saved without being loaded.
    const std::pair<int, Valuta> righe[] = {
        {20, d.ouVP1CessIntra}, {30, d.ouVP2OpPass}, {40, d.ouVP2AcqIntra}, {45, d.ouVP2AcqRevCha},
        {50, d.ouVP10},         {60, d.ouVP11},      {70, d.ouVP12Deb},     {80, d.ouVP12Cre},
        {90, d.ouVP13Deb},      {100, d.ouVP13Cre},  {110, d.ouVP14Deb},    {115, d.ouVP14Cre},
        {120, d.ouVP15Deb},     {130, d.ouVP15Cre},  {140, d.ouVP16}};
    for (const auto &[indice, importo] : righe)
        Imposta(indice, importo);
    // Box 118 starts empty at each load; SalvaCampi stores what it then holds in ouRavvedimento.
    Campo(118).testo.clear();
    Controllo(QStringLiteral("LabVP17Deb")).testo = F(d.ouVP17Deb);
    Controllo(QStringLiteral("LabVP17Cre")).testo = F(d.ouVP17Cre);
    Imposta(165, d.odCredF24InfraAnn);

    // Box 164 changes meaning with the closing kind: the amount set aside in this period, or
    // otherwise the total set aside, with the caption changed to match.
    if (Periodica()) {
        Imposta(164, d.odCredF24InfraAccant);
    } else {
        Controllo(QStringLiteral("Lab(164)")).testo = QStringLiteral("Tot.Cred.infr.accantonato:");
        Imposta(164, d.odCredInfraAccantTot);
    }
    // With 1000 set aside and 300 used, the residue is 700 and the label appears. At zero or below
    // the label stays hidden, as StatoIniziale left it.
    mdCredInfraResiduo =
        d.odCredInfraAccantTot - (Periodica() ? d.odCredF24InfraAnnTot : d.odCredF24InfraAnn);
    if (mdCredInfraResiduo > Valuta()) {
        StatoControllo &l = Controllo(QStringLiteral("LabCreAccantTot"));
        l.visibile = true;
        l.testo = QStringLiteral("Cred.Infr.accantonato RESIDUO: ") + F(mdCredInfraResiduo);
    }

    Imposta(170, d.ouVP18);
    Imposta(175, d.ouVersAutoUE);
    Campo(180).testo = obNoCalc1921 ? QString() : F(d.ouVP19);
    Campo(182).testo = d.osMetodoAcconto;
    // Trimming serves only the choice of the list item; box 182 keeps the stored text, which
    // SalvaCampi writes back. A single digit from 1 to 4 gives items 0 to 3, so "3" selects item
    // 2, and anything else selects none.
    const QString metodo = d.osMetodoAcconto.trimmed();
    Controllo(QStringLiteral("Combo(182)")).scelta =
        metodo.size() == 1 && metodo.at(0) >= u'1' && metodo.at(0) <= u'4' ? metodo.at(0).unicode() - u'1'
                                                                           : -1;

    Imposta(190, d.ouVP20);
    // The annual closing shows the advance and interest details. Box 270 is for display only: it
    // is disabled here and SalvaCampi does not read it.
    if (Annuale()) {
        Controllo(QStringLiteral("Lab(190)")).testo = QStringLiteral("Totale iva versata:");
        for (const char *nome : {"Lab(270)", "Lab(180)", "Txt(270)", "Lab(275)", "Txt(275)"})
            Controllo(QString::fromLatin1(nome)).visibile = true;
        Imposta(270, d.ouVP20DiCuiAcconto);
        Campo(270).abilitato = false;
    } else {
        for (const char *nome : {"Lab(270)", "Txt(270)", "Lab(180)", "Lab(275)", "Txt(275)"})
            Controllo(QString::fromLatin1(nome)).visibile = false;
        Campo(270).testo.clear();
    }

    // VP22 is proposed equal to VP21 at every opening.
    const QString vp21 = F(d.ouVP21 > Valuta() && !obNoCalc1921 ? d.ouVP21 : Valuta());
    Campo(200).testo = vp21;
    Campo(205).testo = vp21;
    // Unlike boxes 200 and 205, this one keeps the sign: a VP21 of -50 shows as zero there and as
    // -50 here. SalvaCampi needs the negative amount for next year's credit.
    Campo(202).testo = obNoCalc1921 ? QString() : F(d.ouVP21);

    Imposta(210, d.ouVP30);
    Imposta(220, d.ouCredF24);
    Campo(240).testo = d.osVP22Banca;
    Campo(250).testo = d.osVP22ABI;
    Campo(260).testo = d.osVP22CAB;
    // A blank code skips the lookup, so an empty bank field is not marked as an error at opening.
    if (!d.osVP22Banca.trimmed().isEmpty())
        DecodificaBanca();

    StatoControllo &labComp = Controllo(QStringLiteral("LabCreditoComp"));
    StatoControllo &labVP16 = Controllo(QStringLiteral("LabVP16"));
    StatoControllo &labF24 = Controllo(QStringLiteral("LabF24"));
    labComp.visibile = false;
    labVP16.visibile = false;
    // With a credit of 500, a VP16 of 200 shows 300 available in black, a VP16 of 500 shows the
    // no-credit text in red, and a VP16 of 600 shows -100 in red. The colour 255 is red because
    // the low byte holds the red component.
    if (Periodica() && !d.ouCreditoCompensabile.eZero()) {
        labComp.visibile = true;
        labVP16.visibile = true;
        // This label is also an input: SalvaCampi reads it back with ImportoLab when it works out
        // the refund cover, so it must hold a bare amount.
        labVP16.testo = F(d.ouCreditoCompensabile);
        labF24.visibile = true;
        if (d.ouVP16 == d.ouCreditoCompensabile) {
            labF24.coloreTesto = 255;
            labF24.testo = QString::fromLatin1(NoCredF24);
        } else {
            labF24.coloreTesto = d.ouCreditoCompensabile < d.ouVP16 ? 255 : 0;
            labF24.testo =
                QStringLiteral("(Dispon.:") + F(d.ouCreditoCompensabile - d.ouVP16) + QStringLiteral(")");
        }
    } else if (Periodica()) {
        labF24.coloreTesto = 255;
        labF24.testo = QString::fromLatin1(NoCredF24);
        labF24.visibile = true;
    } else if (!d.ouCreditoInizioAnno.eZero()) {
        // Outside the periodic closing the labels show the credit at the start of the year, and
        // LabF24 stays hidden.
        labComp.visibile = true;
        labVP16.visibile = true;
        labVP16.testo = F(d.ouCreditoInizioAnno);
    }

    // Disabling only blocks editing; the VP12 pair is still read back by SalvaCampi.
    Campo(70).abilitato = false;
    Campo(80).abilitato = false;
    Campo(120).abilitato = true;
    Campo(130).abilitato = true;

    // Follows the loading of the bank details on purpose: when no payment is due, the call empties
    // them again.
    BloccoVersamento(DaVersare(d.ouVP21));
    if (DaVersare(d.ouVP21)) {
        Campo(240).testo = d.osVP22Banca;
        Campo(250).testo = d.osVP22ABI;
        Campo(260).testo = d.osVP22CAB;
    }

    StatoControllo &abilVP16 = Controllo(QStringLiteral("CheAbilVP16"));
    abilVP16.visibile = Periodica() && d.obForzatoCredMesiPrec;
    // The tick is decided afresh below and needs both the visible box and the stored mark. A fresh
    // run sets it through the click handler, as if the user had ticked it.
    abilVP16.spuntato = false;
    // A reprint shows the stored mark; ticking it recomputes the lines.
    if (abilVP16.visibile && d.obForzatoCredIniAnno && Ristampa())
        abilVP16.spuntato = true;
    else if (abilVP16.visibile && d.obForzatoCredIniAnno)
        CheAbilVP16_Click(true);
    Controllo(QStringLiteral("CheOpStraord")).spuntato = d.obOpStraordinarie;
    // The means of payment is a text (a bank transfer, a form), never an amount.
    Campo(280).testo = mezzoVersIva;
}

void AltriDatiChiuIva::BloccoVersamento(bool visibile)
{
    for (const char *nome :
         {"Txt(230)", "LabDataVersamento", "CheStaEstremi", "Txt(240)", "Txt(250)", "Txt(260)", "ComHlp(240)",
          "Lab(240)", "LabBanca", "LabABI", "LabCAB", "Txt(280)", "Lab(280)"})
        Controllo(QString::fromLatin1(nome)).visibile = visibile;
    StatoControllo &estremi = Controllo(QStringLiteral("CheStaEstremi"));
    // Showing the block leaves texts and tick untouched, so calling this again does not lose what
    // the user typed.
    if (visibile) {
        estremi.abilitato = true;
        return;
    }
    // SalvaCampi reads the fields whether shown or not, so hidden payment details must be emptied
    // here or they would be stored with nothing to pay. The text of box 280 is left as it is.
    estremi.abilitato = false;
    estremi.spuntato = false;
    SvuotaData();
    SvuotaBanca();
    Campo(250).testo.clear();
    Campo(260).testo.clear();
}

void AltriDatiChiuIva::SvuotaData()
{
    // An empty date is a right one.
    Campo(230).testo.clear();
    Campo(230).errore = false;
}

void AltriDatiChiuIva::SvuotaBanca()
{
    Campo(240).testo.clear();
    Campo(240).errore = false;
    // The decoded bank name goes with the code, otherwise it would describe a bank no longer
    // entered.
    Controllo(QStringLiteral("Lab(240)")).testo.clear();
}

void AltriDatiChiuIva::DecodificaBanca()
{
    // The lookup may return a different code, which replaces the typed one. The ABI and CAB it
    // returns are not copied here, so boxes 250 and 260 keep their texts.
    const IServiziAltriDati::Banca b = m_servizi.DecodificaBanca(Campo(240).testo);
    Campo(240).testo = b.codice;
    Campo(240).errore = b.errore;
    Controllo(QStringLiteral("Lab(240)")).testo = b.descrizione;
}

// ---- store ----------------------------------------------------------------------------------

void AltriDatiChiuIva::SalvaCampi()
{
    // Writes straight into the shared period data, with no copy to go back to. Nothing is checked
    // here, and Importo turns an unreadable amount into 0, so the checks of Conferma must come
    // first.
    scChiuIvaDati &d = D();
    // A reprint prints the stored lines: only how the payment is told is the window's, unless the
    // definitive kept it too.
    if (Ristampa() && obFigureConservate)
        return;
    if (Ristampa()) {
        d.oiStaEstremi = Controllo(QStringLiteral("CheStaEstremi")).spuntato ? 1 : 0;
        d.osAMezzo = Campo(280).testo;
        return;
    }
    const std::pair<int, Valuta *> righe[] = {
        {10, &d.ouVP10pAtt},     {20, &d.ouVP1CessIntra},  {30, &d.ouVP2OpPass}, {40, &d.ouVP2AcqIntra},
        {45, &d.ouVP2AcqRevCha}, {50, &d.ouVP10},          {60, &d.ouVP11},      {70, &d.ouVP12Deb},
        {80, &d.ouVP12Cre},      {90, &d.ouVP13Deb},       {100, &d.ouVP13Cre},  {110, &d.ouVP14Deb},
        {115, &d.ouVP14Cre},     {118, &d.ouRavvedimento}, {120, &d.ouVP15Deb},  {130, &d.ouVP15Cre},
        {140, &d.ouVP16}};
    for (const auto &[indice, membro] : righe)
        *membro = Importo(indice);
    // VP17 has no box: its two sides live in the labels, which is why they are parsed with
    // ImportoLab.
    d.ouVP17Deb = ImportoLab(QStringLiteral("LabVP17Deb"));
    d.ouVP17Cre = ImportoLab(QStringLiteral("LabVP17Cre"));
    const std::pair<int, Valuta *> righe2[] = {
        {170, &d.ouVP18}, {175, &d.ouVersAutoUE}, {180, &d.ouVP19}, {190, &d.ouVP20}};
    for (const auto &[indice, membro] : righe2)
        *membro = Importo(indice);
    d.osMetodoAcconto = Campo(182).testo;
    const std::pair<int, Valuta *> righe3[] = {
        {200, &d.ouVP21}, {202, &d.ouVP21Neg}, {275, &d.ouVP21IntVers}, {205, &d.ouVP22}, {210, &d.ouVP30}};
    // This pass must precede the two computations below, which use the freshly stored ouVP30 and
    // ouVP21Neg.
    for (const auto &[indice, membro] : righe3)
        *membro = Importo(indice);

    // The credit asked back beyond what the period's own credit, less the yearly credit still to
    // offset, covers, with the infra-annual credit set aside.
    d.ouCreditoCompRimb = Valuta();
    // Suppose VP30 is 800, box 164 holds 300, the VP17 credit is 1000 and LabVP16 is 200. The
    // cover is 800 and the excess 800 + 300 - 800 = 300. With a credit of 1500 the cover is 1300
    // and the result stops at 0. A cover below zero counts as zero, so it cannot inflate the
    // excess.
    if (d.ouVP30 > Valuta()) {
        const Valuta coperto = std::max(Valuta(), ImportoLab(QStringLiteral("LabVP17Cre")) -
                                                      ImportoLab(QStringLiteral("LabVP16")));
        d.ouCreditoCompRimb = std::max(Valuta(), d.ouVP30 + Importo(164) - coperto);
    }

    d.ouCredF24 = Importo(220);
    d.osVP22Banca = Campo(240).testo;
    d.osVP22ABI = Campo(250).testo;
    d.osVP22CAB = Campo(260).testo;
    // The date is stored as the box's text, not as a date value; MostraMemorizzati converts it to
    // text again when showing it.
    d.ovDataVersam = Variant(Campo(230).testo);
    d.oiStaEstremi = Controllo(QStringLiteral("CheStaEstremi")).spuntato ? 1 : 0;
    d.osAMezzo = Campo(280).testo;
    d.odCredF24InfraAnn = Importo(165);
    // Must be stored before next year's credit is computed from it. With ouVP21Neg at -1000 and
    // 200 in box 164, an annual closing carries 1000 - 200 = 800; a periodic closing, or a balance
    // that is not negative, carries 0.
    d.odCredF24InfraAccant = Importo(164);

    // At the annual closing box 164 holds everything set aside during the year: next year's
    // credit is the year-end credit less it.
    d.odCredNuovoAnno =
        Annuale() && d.ouVP21Neg < Valuta() ? -d.ouVP21Neg - d.odCredF24InfraAccant : Valuta();
    d.obForzatoCredIniAnno = Controllo(QStringLiteral("CheAbilVP16")).spuntato;
    d.obOpStraordinarie = Controllo(QStringLiteral("CheOpStraord")).spuntato;
}
