#include "mainStLumbraRiepMargine.h"

#include "Stampa.h"
#include "UtilComuni.h"

#include <vector>

namespace
{

const QString S = QStringLiteral("S");
const QString D = QStringLiteral("D");
const QString CorpoLab = QStringLiteral("CorpoLab");
const QString CorpoCampo = QStringLiteral("CorpoCampo");

// The last two characters of the rate as a number with a blank for the sign of a positive one:
// 22 gives "22", 4 gives " 4", 10.5 gives ".5".
QString AliquotaDueCifre(double pdAliquota)
{
    const QString testo =
        (pdAliquota >= 0 ? QStringLiteral(" ") : QString()) + mainStLumbra::ChiaveAliqMargine(pdAliquota);
    return testo.right(2);
}

struct Riga {
    const char *etichetta;
    const QString &allin;
    Valuta FigureMargine::*importo;
};

} // namespace

namespace mainStLumbra
{

void StampaRiepMargine(Stampa &pgSta, const ColonneRiepMargine &c, const QString &psMaschera,
                       const FigureMargine &f, IControlloRighe &pgClasseStampa)
{
    const auto importo = [&](const Variant &valore) { return UtilComuni::Formatta(valore, psMaschera); };

    bool saltato = false;
    pgClasseStampa.CtrRiga(f.obAnno ? 12 : 11, saltato, 0);
    // A block at the top of a new page needs no line to part it from what precedes it.
    if (!saltato)
        pgSta.NuovaRiga();
    if (pgSta.Interrotta())
        return;

    pgSta.SelStile(CorpoLab);
    pgSta.osAllin = S;
    pgSta.StampaCampo(c.piColTitolo, QStringLiteral("RIEPILOGO REGIME DEL MARGINE"));
    pgSta.NuovaRiga();

    // "Export" and "Import" stand right-aligned under the line they detail. A year's margin is its
    // periods' own: the excess of costs it carries into the next year was netted against none of it,
    // and its line makes the difference, the previous credit and the margin add up on the page.
    std::vector<Riga> righe{
        {"Valore Cessioni", S, &FigureMargine::odTotValCessioni},
        {"Export", D, &FigureMargine::odTotValCessioniExp},
        {"Costi", S, &FigureMargine::odTotGenAcquisti},
        {"Import", D, &FigureMargine::odTotGenAcquistiExpo},
        {"Differenza", S, &FigureMargine::odDifferenza},
        {"Credito Precedente", S, &FigureMargine::odCredPrecMargine},
    };
    if (f.obAnno)
        righe.push_back({"Credito Riportato", S, &FigureMargine::odCreditoDiCosto});
    righe.push_back({"Margine Lordo", S, &FigureMargine::odMargineLordo});
    righe.push_back({"Credito di costo", S, &FigureMargine::odCreditoDiCosto});
    for (const Riga &r : righe) {
        pgSta.osAllin = r.allin;
        pgSta.StampaCampo(c.piColDescr, QString::fromUtf8(r.etichetta));
        pgSta.osAllin = D;
        pgSta.StampaCampo(c.piColImporto, importo(f.*r.importo));
        pgSta.NuovaRiga();
    }
    if (!(f.odMargineLordo > Valuta()))
        return;

    bool scarto = false;
    pgClasseStampa.CtrRiga(7, scarto, 0);
    if (pgSta.Interrotta())
        return;
    pgSta.NuovaRiga();
    pgSta.osAllin = S;
    pgSta.StampaCampo(c.piColTitolo, QStringLiteral("Ripartizione aliquote iva"));
    pgSta.osAllin = D;
    pgSta.StampaCampo(c.piColMargine, QStringLiteral("Margine Lordo"));
    pgSta.StampaCampo(c.piColImponibile, QStringLiteral("Imponibile"));
    pgSta.StampaCampo(c.piColPercIva, QStringLiteral("%Iva"));
    pgSta.StampaCampo(c.piColImposta, QStringLiteral("Imposta"));
    pgSta.NuovaRiga();

    pgSta.SelStile(CorpoCampo);
    for (const ScIvaMargine &rec : f.ocCollIvaMarg) {
        pgClasseStampa.CtrRiga(1, scarto, 0);
        if (pgSta.Interrotta())
            return;
        const QString aliquota = AliquotaDueCifre(rec.odAliquotaMargine);
        pgSta.osAllin = D;
        pgSta.StampaCampo(c.piColValore, importo(rec.odImponibileBU));
        pgSta.StampaCampo(c.piColDescrAliq, QStringLiteral("Iva ") + aliquota + QStringLiteral("% (") +
                                                importo(rec.odPercIncid) + QStringLiteral("%)"));
        pgSta.StampaCampo(c.piColMargine, importo(rec.odMargineLordo));
        pgSta.StampaCampo(c.piColImponibile, importo(rec.odImponibileMarg));
        pgSta.StampaCampo(c.piColPercIva, aliquota + QStringLiteral("%"));
        pgSta.StampaCampo(c.piColImposta, importo(rec.odImpostaMarg));
        pgSta.NuovaRiga();
    }

    pgClasseStampa.CtrRiga(3, scarto, 0);
    if (pgSta.Interrotta())
        return;
    pgSta.RigaSeparatore(2, 1, 2);
    pgSta.osAllin = D;
    pgSta.StampaCampo(c.piColValore, importo(f.odTotValCessioni + f.odTotValCessioniExp));
    pgSta.StampaCampo(c.piColMargine, importo(f.odMargineLordo));
    pgSta.StampaCampo(c.piColImponibile, importo(f.odImponibileMarg));
    pgSta.StampaCampo(c.piColImposta, importo(f.odImpostaMarg));
    pgSta.NuovaRiga();
    pgSta.RigaSeparatore(2, 1, 2);
    pgSta.SelStile(CorpoCampo);
}

} // namespace mainStLumbra
