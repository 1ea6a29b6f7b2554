/*
 * Fills a Stampa with its page settings, taken from the ini sections, the print options and the
 * caller's defaults. IniParamStampa drives the work: it makes the print current, has the printer
 * set up, builds the automatic PDF name when that option is on, then reads nine page values. Each
 * is read as text and converted, and the print changes only once all nine have passed. CorrMargini
 * runs after that because it adds the printer's corrections to margins already stored.
 */
#include "AziendaUtilStampe.h"
#include "Globali.h"
#include "GlobaliStampa.h"
#include "IServiziStampanti.h"
#include "LettureStampe.h"
#include "MessaggiStampe.h"
#include "OpzSta.h"
#include "Stampa.h"
#include "StatoStampa.h"
#include "UtilComuni.h"

#include <QLocale>
#include <QRegularExpression>
#include <array>
#include <exception>

namespace AziendaUtilStampe
{

namespace
{
const QString kOpzioniStampa = QStringLiteral("Opzioni Stampa");

// A value that goes into a file name: no folder separators, no characters a file system
// refuses, no "..", so that a company name or a title never points outside the PDF folder.
QString PerNomeFile(const QString &psValore)
{
    static const QRegularExpression vietati(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    QString v = psValore;
    v.replace(vietati, QStringLiteral("_"));
    // One pass is not enough: "a...b" becomes "a..b" after the first replacement and "a.b" only
    // after the second.
    while (v.contains(QStringLiteral("..")))
        v.replace(QStringLiteral(".."), QStringLiteral("."));
    return v;
}

// Fifteen significant digits drop the rounding noise of a double, so 0.1 + 0.2 goes out as "0.3".
// A type other than Double keeps its own toString form.
QString Testo(const Variant &pvValore)
{
    // Numbers go to the ini reads as plain text, whatever the machine's locale.
    if (pvValore.tipo() == Variant::Tipo::Double)
        return QString::number(pvValore.toDouble(), 'g', 15);
    return pvValore.toString();
}

// Print key's section first, then "Opzioni Stampa"; the caller's value is the default of both.
QString LeggiValorePagina(const QString &psSezione, const QString &psChiave, const QString &psDefault)
{
    QString v;
    // A result above zero counts as found. Otherwise the shared section is tried, and whatever
    // that second read leaves in v is returned, found or not.
    if (LettureStampe::LeggiIni(psSezione, psChiave, psDefault, v) > 0)
        return v;
    LettureStampe::LeggiIni(kOpzioniStampa, psChiave, psDefault, v);
    return v;
}
} // namespace

// Fills the § placeholders of a file name template. Each value passes through PerNomeFile before
// it goes in; the template's own text does not.
QString NomePdfAutomatico(const QString &psModello, const OpzSta &pgOpzSta, const QDateTime &ptMomento)
{
    // Month names come out in Italian whatever the machine's locale, so a template gives the same
    // name everywhere.
    const QLocale it(QLocale::Italian, QLocale::Italy);
    const QDate d = ptMomento.date();
    // The closing § is part of each key, so §Data§ cannot match inside §DataRov§ or §DataLong§.
    // DataRov puts the year first, which makes names sort by day; Ora at 9:07 gives "0907".
    const QList<std::pair<const char *, QString>> valori = {
        {"§Terminale§", LettureStampe::NomeTerminale()},
        {"§Login§", LettureStampe::LeggiParMenu(QStringLiteral("Login"))},
        {"§Gruppo§", LettureStampe::LeggiParMenu(QStringLiteral("Gruppo"))},
        {"§DescAzie§", LettureStampe::LeggiParMenu(QStringLiteral("descazie"))},
        {"§CodiceAzie§", LettureStampe::LeggiParMenu(QStringLiteral("codiceazie"))},
        {"§IdAzienda§", LettureStampe::LeggiParMenu(QStringLiteral("idazienda"))},
        {"§DescPrg§", pgOpzSta.LeggiValore(QStringLiteral("StampaDescPrg")).toString()},
        {"§Titolo§", pgOpzSta.LeggiValore(QStringLiteral("StampaCaption")).toString()},
        {"§CodSta§", pgOpzSta.osChiaveSta},
        {"§Data§", d.toString(QStringLiteral("ddMMyyyy"))},
        {"§DataRov§", d.toString(QStringLiteral("yyyyMMdd"))},
        {"§DataLong§", it.toString(d, QStringLiteral("dd MMMM yyyy"))},
        {"§DataAbb§", it.toString(d, QStringLiteral("dd MMM yyyy"))},
        {"§Ora§", ptMomento.time().toString(QStringLiteral("HHmm"))},
    };
    UtilComuni::CoppieSostituzione coppie;
    for (const auto &[segnaposto, valore] : valori)
        coppie.append({QString::fromUtf8(segnaposto), PerNomeFile(valore)});
    return UtilComuni::SostituisciTutti(psModello, coppie, Qt::CaseInsensitive);
}

// Adds the printer's own corrections to the four margins, from the ini section named after the
// printer. The sum goes onto the current values: with odMrSin at 1 and a stored 0.5 the result is
// 1.5, and a second call would make it 2. Call it once, after the margins have been set.
void CorrMargini(Stampa &pgStampa)
{
    QString stampante = pgStampa.ogOpzSta ? pgStampa.ogOpzSta->osNomeStampante.trimmed() : QString();
    if (stampante.isEmpty())
        stampante = GlobaliStampa::Servizi().NomeStampanteCorrente();
    if (stampante.isEmpty())
        return;
    const std::array<std::pair<const char *, double *>, 4> margini = {{
        {"MrSin", &pgStampa.odMrSin},
        {"MrDes", &pgStampa.odMrDes},
        {"MrAlt", &pgStampa.odMrAlt},
        {"MrBas", &pgStampa.odMrBas},
    }};
    for (const auto &[chiave, margine] : margini) {
        QString v;
        if (LettureStampe::LeggiIni(stampante, QString::fromLatin1(chiave), QStringLiteral("0"), v) < 1)
            continue;
        *margine += UtilComuni::ASingle(Variant(v), true);
    }
}

// piModo selects the stages: 1 stops after the printer setup and leaves the page values alone, 2
// skips the setup for a print that goes to the printer, and other values run both. A preview gets
// its setup in either mode.
void IniParamStampa(const QString &psChiaveSta, Stampa &pgStampa, const ValoriPagina &pgValori, int piModo)
{
    IServiziStampanti &servizi = GlobaliStampa::Servizi();
    pgStampa.osChiaveSta = psChiaveSta;
    servizi.ImpStaCorr(&pgStampa);
    OpzSta vuote;
    // A print without options works on an empty local set, so the code below needs no null tests;
    // what it writes there is gone at return.
    OpzSta &opz = pgStampa.ogOpzSta ? *pgStampa.ogOpzSta : vuote;

    if (opz.oiStaVid == OpzSta::Stampante && piModo != 2) {
        servizi.ImpostaStampante(opz, false);
        if (opz.LeggiValore(QStringLiteral("PdfAutomAbil")).toBool()) {
            // The five values are told apart only by their position in the list, so their order
            // must stay.
            opz.ScriviValore(
                QStringLiteral("PdfAutomImpPar"), 12,
                Variant(QList<Variant>{Variant(gsFileIni), Variant(gsFileIniCom),
                                       Variant(servizi.LeggiParEmail(QStringLiteral("UsaPdfCreator"))),
                                       Variant(servizi.LeggiParEmail(QStringLiteral("CreatorAutosaveStart"))),
                                       Variant(servizi.LeggiParEmail(QStringLiteral("UsaPdf995")))}));
            const QString modello = servizi.LeggiParEmail(QStringLiteral("PdfNomeFile"));
            opz.ScriviValore(QStringLiteral("PdfNomeFile"), 12, Variant(NomePdfAutomatico(modello, opz)));
            if (pgStampa.LeggiPar(QStringLiteral("AttivaPdfAutom")).toLong() == -1 &&
                opz.LeggiValore(QStringLiteral("EmailInvia")).toBool())
                servizi.PreparaEmail(QString());
        }
    } else if (opz.oiStaVid == OpzSta::Video) {
        servizi.ImpostaStampante(opz, false);
    }
    if (piModo == 1)
        return;

    auto def = [](const std::optional<Variant> &pv, const char *psFisso) {
        return pv ? Testo(*pv) : QString::fromLatin1(psFisso);
    };
    const QString dMrSin = def(pgValori.MrSin, "1"), dMrDes = def(pgValori.MrDes, "1");
    const QString dMrAlt = def(pgValori.MrAlt, "10"), dMrBas = def(pgValori.MrBas, "10");
    const QString dFatt = def(pgValori.Fatt, "1"), dDx = def(pgValori.Dx, "1"), dDy = def(pgValori.Dy, "1");
    const QString dInterl = def(pgValori.Interl, "0"), dForzaVert = def(pgValori.ForzaVert, "0");

    auto singolo = [](const QString &ps) { return double(UtilComuni::ASingle(Variant(ps), false)); };
    try {
        const QString &sez = psChiaveSta;
        const double mrSin = singolo(LeggiValorePagina(sez, QStringLiteral("MrSin"), dMrSin));
        const double mrDes = singolo(LeggiValorePagina(sez, QStringLiteral("MrDes"), dMrDes));
        const double mrAlt = singolo(LeggiValorePagina(sez, QStringLiteral("MrAlt"), dMrAlt));
        const double mrBas = singolo(LeggiValorePagina(sez, QStringLiteral("MrBas"), dMrBas));
        const double fatt = singolo(LeggiValorePagina(sez, QStringLiteral("Fatt"), dFatt));
        const double dx = singolo(LeggiValorePagina(sez, QStringLiteral("Dx"), dDx));
        const double dy = singolo(LeggiValorePagina(sez, QStringLiteral("Dy"), dDy));
        const double interl = singolo(LeggiValorePagina(sez, QStringLiteral("Interl"), dInterl));
        const int forzaVert = int(singolo(LeggiValorePagina(sez, QStringLiteral("ForzaVert"), dForzaVert)));
        // All nine or none: a bad value must not leave a mix of ini and default values.
        pgStampa.odMrSin = mrSin;
        pgStampa.odMrDes = mrDes;
        pgStampa.odMrAlt = mrAlt;
        pgStampa.odMrBas = mrBas;
        pgStampa.odFatt = fatt;
        pgStampa.odDx = dx;
        pgStampa.odDy = dy;
        pgStampa.odInterl = interl;
        pgStampa.obForzaVert = forzaVert;
        // Inside the try, so a correction that throws also sends all margins back to the defaults,
        // with no part of the printer's sum left in them.
        CorrMargini(pgStampa);
    } catch (const std::exception &) {
        if (pgStampa.obMsgErr)
            MessaggiStampe::MsgSistema(
                QStringLiteral("Errore file ini"),
                QStringLiteral("(IniParamStampa) Problemi nei parametri dei margini\r\n"
                               "nel file di inizializzazione. \r\n"
                               "Uso i valori di default"),
                QMessageBox::Critical);
        pgStampa.odMrSin = singolo(dMrSin);
        pgStampa.odMrDes = singolo(dMrDes);
        pgStampa.odMrAlt = singolo(dMrAlt);
        pgStampa.odMrBas = singolo(dMrBas);
        pgStampa.odFatt = singolo(dFatt);
        pgStampa.odDx = singolo(dDx);
        pgStampa.odDy = singolo(dDy);
        pgStampa.odInterl = singolo(dInterl);
        pgStampa.obForzaVert = UtilComuni::AInteger(Variant(dForzaVert), false);
    }
    // Applies to ini and default factors alike, and cannot pile up over repeated calls because
    // odFatt was just assigned above. With Fatt 1 and gdRisVidSta 1.5 the factor is 1.5; zero or
    // less leaves it as read.
    if (gdRisVidSta > 0)
        pgStampa.odFatt *= gdRisVidSta;
}

} // namespace AziendaUtilStampe
