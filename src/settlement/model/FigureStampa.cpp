/*
 * Turns the figures a definitive settlement print showed into JSON text, keeps that text in a
 * table row of its own and puts it back for a reprint. Figure writes the text and Ripristina reads
 * it, both driven by the same tables of key and member, so the two directions cannot drift apart.
 * Scrivi replaces the stored row and Leggi fetches it by the same four-part key. Text that does
 * not read comes back as a message with the caller's data untouched, while a failed database call
 * throws ErroreEsecuzione. An "Art. 74 Ter" closing takes a short path with its own table and no
 * sheet parts.
 */
#include "FigureStampa.h"
#include "FigureJson.h"
#include "FigureStampaVentilazione.h"

#include "DbConnessioni.h"
#include "DbDialetto.h"
#include "DbRecordset.h"
#include "ErroreEsecuzione.h"
#include "IndiciDitta.h"
#include "LiquidazioneIva.h"
#include "UtilComuni.h"
#include "scChiuIvaDati.h"
#include "scChiuIve.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <array>
#include <cmath>
#include <optional>

namespace FigureStampa
{

namespace
{

// The name given to the access check. The SQL below uses the name that check returns, while
// Ripristina's messages show this one.
const QString Tabella = QStringLiteral("IvaDichPeriodStampa");

// Ties a JSON key to the scChiuIvaDati member it stands for. The keys are part of the stored
// format: renaming one makes the texts already kept fail, or for an optional key lets the kept
// figure go unnoticed.
template <typename T> struct Membro {
    const char *nome;
    T scChiuIvaDati::*membro;
};

// What the result, the plafond and the 74-ter lines of a periodic or annual closing print and its row
// has no column for (or holds only as the run left it for the next one).
constexpr std::array<Membro<Valuta>, 16> Importi{{
    {"CreditoInizioAnno", &scChiuIvaDati::ouCreditoInizioAnno},
    {"CreditoCompensabile", &scChiuIvaDati::ouCreditoCompensabile},
    {"CreditoAnnoNelPeriodo", &scChiuIvaDati::ouCreditoAnnoNelPeriodo},
    {"ImpMinVersIva", &scChiuIvaDati::ouImpMinVersIva},
    {"VP20", &scChiuIvaDati::ouVP20},
    {"VP20DiCuiAcconto", &scChiuIvaDati::ouVP20DiCuiAcconto},
    {"VP21Neg", &scChiuIvaDati::ouVP21Neg},
    {"VP21IntVers", &scChiuIvaDati::ouVP21IntVers},
    {"CredInfraAccantTot", &scChiuIvaDati::odCredInfraAccantTot},
    {"CredF24InfraAnnTot", &scChiuIvaDati::odCredF24InfraAnnTot},
    {"CredNuovoAnno", &scChiuIvaDati::odCredNuovoAnno},
    {"PlafDisp", &scChiuIvaDati::ouPlafDisp},
    {"PlafUtil", &scChiuIvaDati::ouPlafUtil},
    {"Art74TerCredCosto", &scChiuIvaDati::odArt74TerCredCosto},
    {"Art74TerImponibile", &scChiuIvaDati::odArt74TerImponibile},
    {"Art74TerImposta", &scChiuIvaDati::odArt74TerImposta},
}};
// Written as "S" or "N" and read through Flag, which takes no other spelling, a JSON true
// included.
constexpr std::array<Membro<bool>, 1> Indicatori{{
    {"ForzatoCredMesiPrec", &scChiuIvaDati::obForzatoCredMesiPrec},
}};
// An empty string is a valid value here: Ripristina asks only that the key holds a JSON string.
constexpr std::array<Membro<QString>, 3> Testi{{
    {"AMezzo", &scChiuIvaDati::osAMezzo},
    {"LireEuro", &scChiuIvaDati::osLireEuroGen},
    {"TipoLiq", &scChiuIvaDati::osTipoLiq},
}};
// Read through Intero, which refuses what does not fit a qint16 exactly: 40000 would wrap to
// -25536 and 1.5 has no whole value, so neither equals its converted self.
constexpr std::array<Membro<qint16>, 1> Interi{{
    {"StaEstremi", &scChiuIvaDati::oiStaEstremi},
}};
// The purchases' deduction percentage (pro-rata, art. 19-bis DPR 633/1972), which the sheet prints and
// by which it prints its line: a row kept before it was kept has none, and its reprint derives it.
constexpr std::array<Membro<double>, 1> Percentuali{{
    {"PercDetrAcq", &scChiuIvaDati::odPercDetrAcq},
}};
// The "Art. 74 Ter" closing's section: its base and credit of cost are in its row, the credit carried
// in is not.
constexpr std::array<Membro<Valuta>, 1> ImportiArt74Ter{{
    {"Art74TerCredCostoPrec", &scChiuIvaDati::odArt74TerCredCostoPrec},
}};

// Keys of the table's row: the row's period (13 and 98 the annual closings) and the closing's kind.
QList<Variant> Chiave(const ChiuIva::PeriodoLiquidazione &p)
{
    // The order must follow the placeholders of DoveChiave and the first four columns of the
    // INSERT in Scrivi. The last value is 1 for an "Art. 74 Ter" closing and 0 for any other, so
    // both kinds can be kept for one period.
    return {Variant(p.anno), Variant(p.attivita), Variant(p.PeriodoRiga()),
            Variant(qint16(p.tipo74Ter == ChiuIva::TipoChiusura74Ter::Art74Ter ? 1 : 0))};
}

// Shared by the SELECT and the DELETE, so that what Scrivi replaces is what Leggi finds. The
// leading space matters, as the text is joined straight after the table name.
const QString DoveChiave =
    QStringLiteral(" WHERE Anno = ? AND DitAttivita = ? AND Periodo = ? AND Chiusura74Ter = ?");

// The parts of the sheet taken from the totals, each under a key of its own: a row kept before a part
// was kept has no key for it, and its reprint prints that part as derived.
const QLatin1String ChiaveDetrazione("Detrazione");
const QLatin1String ChiaveMargine("Margine");

using Json::Flag;
using Json::Importo;
using Json::Intero;
using Json::Numero;

// Amounts go out as text and percentages as JSON numbers, matching the readers DetrazioneDaJson
// uses for each.
QJsonObject DetrazioneJson(const Detrazione &d)
{
    QJsonArray voci;
    for (const Detrazione::Voce &v : d.voci)
        voci.append(QJsonObject{{QStringLiteral("Chiave"), v.chiave},
                                {QStringLiteral("Propria"), QLatin1String(v.propria ? "S" : "N")},
                                {QStringLiteral("Perc"), v.percentuale},
                                {QStringLiteral("Detraibile"), v.detraibile.aTesto(4)}});
    return {{QStringLiteral("Unica"), int(d.unica)},
            {QStringLiteral("PercUnica"), d.percUnica},
            {QStringLiteral("Voci"), voci}};
}

// Reads the whole deduction or none of it: one bad entry discards the others too. An empty "Voci"
// array is valid and gives a deduction with no entries.
std::optional<Detrazione> DetrazioneDaJson(const QJsonValue &valore)
{
    // On a value that is not an object this gives an empty one, so the lookups below can run
    // before the type is tested.
    const QJsonObject o = valore.toObject();
    const std::optional<qint16> unica = Intero(o.value(QStringLiteral("Unica")));
    const std::optional<double> percUnica = Numero(o.value(QStringLiteral("PercUnica")));
    const QJsonValue voci = o.value(QStringLiteral("Voci"));
    if (!valore.isObject() || !unica || !percUnica || !voci.isArray())
        return std::nullopt;
    Detrazione d;
    d.unica = *unica;
    d.percUnica = *percUnica;
    for (const QJsonValue &elemento : voci.toArray()) {
        const QJsonObject v = elemento.toObject();
        const QJsonValue chiave = v.value(QStringLiteral("Chiave"));
        const std::optional<bool> propria = Flag(v.value(QStringLiteral("Propria")));
        const std::optional<double> perc = Numero(v.value(QStringLiteral("Perc")));
        const std::optional<Valuta> detraibile = Importo(v.value(QStringLiteral("Detraibile")));
        if (!chiave.isString() || !propria || !perc || !detraibile)
            return std::nullopt;
        // The values are matched by position, so they must follow the order in which Voce declares
        // its fields.
        d.voci.append({chiave.toString(), *propria, *perc, *detraibile});
    }
    return d;
}

// The same pairing as Membro with the class left open, since the margin block needs it both for
// its totals and for each rate.
template <typename Classe, typename T> struct Campo {
    const char *nome;
    T Classe::*membro;
};

// The margin-scheme block as the sheet prints it: the totals, the credits and the margin, and each
// rate's share.
constexpr std::array<Campo<FigureMargine, Valuta>, 12> ImportiMargine{{
    {"TotValCessioni", &FigureMargine::odTotValCessioni},
    {"TotValCessioniExp", &FigureMargine::odTotValCessioniExp},
    {"TotGenAcquisti", &FigureMargine::odTotGenAcquisti},
    {"TotGenAcquistiExpo", &FigureMargine::odTotGenAcquistiExpo},
    {"TotImponAcquisti", &FigureMargine::odTotImponAcquisti},
    {"CredIniMargine", &FigureMargine::odCredIniMargine},
    {"CredPrecMargine", &FigureMargine::odCredPrecMargine},
    {"Differenza", &FigureMargine::odDifferenza},
    {"MargineLordo", &FigureMargine::odMargineLordo},
    {"CreditoDiCosto", &FigureMargine::odCreditoDiCosto},
    {"ImponibileMarg", &FigureMargine::odImponibileMarg},
    {"ImpostaMarg", &FigureMargine::odImpostaMarg},
}};
// Some keys repeat those of the block's totals. They do not clash, because each rate is written as
// an object of its own inside "Aliquote".
constexpr std::array<Campo<ScIvaMargine, Valuta>, 4> ImportiAliquotaMargine{{
    {"ImponibileBU", &ScIvaMargine::odImponibileBU},
    {"MargineLordo", &ScIvaMargine::odMargineLordo},
    {"ImponibileMarg", &ScIvaMargine::odImponibileMarg},
    {"ImpostaMarg", &ScIvaMargine::odImpostaMarg},
}};
constexpr std::array<Campo<ScIvaMargine, double>, 2> NumeriAliquotaMargine{{
    {"Aliquota", &ScIvaMargine::odAliquotaMargine},
    {"PercIncid", &ScIvaMargine::odPercIncid},
}};

// Only the members named in the tables, the rates' keys and their order are written. A member
// added to FigureMargine is not kept until it has an entry in a table here.
QJsonObject MargineJson(const FigureMargine &m)
{
    QJsonObject o;
    for (const auto &c : ImportiMargine)
        o.insert(QLatin1String(c.nome), (m.*c.membro).aTesto(4));
    QJsonArray aliquote;
    for (const ScIvaMargine &a : m.ocCollIvaMarg) {
        QJsonObject r{{QStringLiteral("Chiave"), a.osKey}};
        for (const auto &c : ImportiAliquotaMargine)
            r.insert(QLatin1String(c.nome), (a.*c.membro).aTesto(4));
        for (const auto &c : NumeriAliquotaMargine)
            r.insert(QLatin1String(c.nome), a.*c.membro);
        aliquote.append(r);
    }
    o.insert(QStringLiteral("Aliquote"), aliquote);
    return o;
}

// The kept block over the derived one, whose flags and notices stay.
bool MargineDaJson(const QJsonValue &valore, FigureMargine &m)
{
    const QJsonObject o = valore.toObject();
    const QJsonValue aliquote = o.value(QStringLiteral("Aliquote"));
    if (!valore.isObject() || !aliquote.isArray())
        return false;
    // Work on a copy of the derived block: members outside the tables keep their derived values,
    // and a failure halfway leaves m as it was.
    FigureMargine letto = m;
    for (const auto &c : ImportiMargine) {
        const std::optional<Valuta> importo = Importo(o.value(QLatin1String(c.nome)));
        if (!importo)
            return false;
        letto.*c.membro = *importo;
    }
    // The kept rates replace the derived ones. Without this the block would list both sets.
    letto.ocCollIvaMarg.clear();
    for (const QJsonValue &elemento : aliquote.toArray()) {
        const QJsonObject r = elemento.toObject();
        // Each rate starts from a new object, so unlike the block's own members, those of a rate
        // outside the tables take their defaults and not the derived values.
        ScIvaMargine a;
        const QJsonValue chiave = r.value(QStringLiteral("Chiave"));
        if (!chiave.isString())
            return false;
        a.osKey = chiave.toString();
        for (const auto &c : ImportiAliquotaMargine) {
            const std::optional<Valuta> importo = Importo(r.value(QLatin1String(c.nome)));
            if (!importo)
                return false;
            a.*c.membro = *importo;
        }
        for (const auto &c : NumeriAliquotaMargine) {
            const std::optional<double> numero = Numero(r.value(QLatin1String(c.nome)));
            if (!numero)
                return false;
            a.*c.membro = *numero;
        }
        letto.ocCollIvaMarg.append(a);
    }
    // The only write to m, reached once every total and every rate has been read.
    m = letto;
    return true;
}

} // namespace

// Picks the entries whose osAcqVenCor is "A", the purchases, and copies their percentage, its flag
// and their VAT. The count and first percentage are not worked out here but stored as the caller
// gives them. The osTipoReg saved as the entry's key is what Riporta later looks it up by.
Detrazione DetrazioneDi(const scChiuIve &totali, qint16 unica, double percUnica)
{
    Detrazione d;
    d.unica = unica;
    d.percUnica = percUnica;
    for (const auto &t : *totali.ocCollIvaTot)
        if (DbDialetto::StessaChiave(t->osAcqVenCor, QStringLiteral("A")))
            d.voci.append({t->osTipoReg, t->obPercDetrAcqLibri, t->odPercDetrAcqLibri, t->ouAcquisti});
    return d;
}

// The reverse of DetrazioneDi for the entries. It does not use unica and percUnica, which the
// caller has to take from the deduction itself.
void Riporta(const Detrazione &detrazione, scChiuIve &totali)
{
    for (const Detrazione::Voce &v : detrazione.voci) {
        // A kept entry the totals no longer hold is passed over, not added. In the same way, an
        // entry of the totals with no kept counterpart keeps its derived values.
        if (!totali.obEsisteChiuIvaTot(v.chiave))
            continue;
        scChiuIvaTot &t = *totali.ogChiuIvaTot(v.chiave);
        // The same test as in DetrazioneDi, so a key that now belongs to another kind of entry is
        // not overwritten with purchase figures.
        if (!DbDialetto::StessaChiave(t.osAcqVenCor, QStringLiteral("A")))
            continue;
        t.obPercDetrAcqLibri = v.propria;
        t.odPercDetrAcqLibri = v.percentuale;
        t.ouAcquisti = v.detraibile;
    }
}

// Builds one flat object with the ventilation, deduction and margin nested under their own keys.
// The order of the inserts does not matter, because QJsonObject is looked up by key.
QString Figure(const scChiuIvaDati &d, bool art74Ter, const Foglio *foglio)
{
    QJsonObject o;
    if (art74Ter) {
        for (const auto &m : ImportiArt74Ter)
            o.insert(QLatin1String(m.nome), (d.*m.membro).aTesto(4));
    } else {
        for (const auto &m : Importi)
            o.insert(QLatin1String(m.nome), (d.*m.membro).aTesto(4));
        for (const auto &m : Indicatori)
            o.insert(QLatin1String(m.nome), QLatin1String(d.*m.membro ? "S" : "N"));
        for (const auto &m : Testi)
            o.insert(QLatin1String(m.nome), d.*m.membro);
        for (const auto &m : Interi)
            o.insert(QLatin1String(m.nome), int(d.*m.membro));
        // Written as a JSON number, so it has to be finite: Qt writes NaN or infinity as null,
        // which Numero refuses when the text is read.
        for (const auto &m : Percentuali)
            o.insert(QLatin1String(m.nome), d.*m.membro);
        o.insert(QLatin1String(ChiaveVentilazione), Ventilazione(d));
    }
    // With no foglio both keys are left out, which Ripristina takes as parts not kept and leaves
    // as derived. It does not take them as an error.
    if (!art74Ter && foglio) {
        o.insert(ChiaveDetrazione, DetrazioneJson(foglio->detrazione));
        o.insert(ChiaveMargine, MargineJson(foglio->margine));
    }
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Works in two phases: everything is read into local copies, then all of it is assigned at the
// end. Each early return with a message therefore leaves d and foglio unchanged, and the caller
// can still print the derived figures. Keys the text has beyond the known ones are ignored.
QString Ripristina(const QString &figure, bool art74Ter, scChiuIvaDati &d, Foglio *foglio)
{
    const QJsonDocument documento = QJsonDocument::fromJson(figure.toUtf8());
    const QString testata = QStringLiteral("le cifre conservate con la sua stampa definitiva (") + Tabella +
                            QStringLiteral(".Figure) non si leggono: ");
    // Covers an empty text and a JSON array as well as broken JSON. Only the first 60 characters
    // are quoted, to keep the message short.
    if (!documento.isObject())
        return testata + QStringLiteral("il testo '%1' non è quello che il programma vi scrive")
                             .arg(UtilComuni::ValoreVisibile(figure.left(60)));
    const QJsonObject o = documento.object();
    // Every figure is read before any goes back: a reprint prints all of them or none.
    scChiuIvaDati letti = d;
    const auto manca = [&](const char *nome) {
        return testata + QStringLiteral("manca o non è leggibile '%1'").arg(QLatin1String(nome));
    };
    // Takes either amount table, hence the generic parameter. An empty string means that every
    // amount was read into letti.
    const auto importi = [&](const auto &tabella) -> QString {
        for (const auto &m : tabella) {
            const QJsonValue v = o.value(QLatin1String(m.nome));
            const std::optional<Valuta> importo = Importo(v);
            if (!importo)
                return manca(m.nome);
            letti.*m.membro = *importo;
        }
        return QString();
    };
    // This kind of text holds a single amount, so the checks below would fail on it. art74Ter must
    // be the same as when Figure wrote the text. foglio is not touched.
    if (art74Ter) {
        if (const QString errore = importi(ImportiArt74Ter); !errore.isEmpty())
            return errore;
        d = letti;
        return QString();
    }
    if (const QString errore = importi(Importi); !errore.isEmpty())
        return errore;
    for (const auto &m : Indicatori) {
        const std::optional<bool> v = Flag(o.value(QLatin1String(m.nome)));
        if (!v)
            return manca(m.nome);
        letti.*m.membro = *v;
    }
    for (const auto &m : Testi) {
        const QJsonValue v = o.value(QLatin1String(m.nome));
        if (!v.isString())
            return manca(m.nome);
        letti.*m.membro = v.toString();
    }
    for (const auto &m : Interi) {
        const std::optional<qint16> v = Intero(o.value(QLatin1String(m.nome)));
        if (!v)
            return manca(m.nome);
        letti.*m.membro = *v;
    }
    for (const auto &m : Percentuali) {
        const QJsonValue v = o.value(QLatin1String(m.nome));
        // Only an absent key is Undefined. A key that is there with null or text goes on to Numero
        // and fails, so damage is not mistaken for an older row.
        if (v.isUndefined())
            continue;
        const std::optional<double> percentuale = Numero(v);
        if (!percentuale)
            return manca(m.nome);
        letti.*m.membro = *percentuale;
    }
    // A row kept before the ventilation was kept has none: its reprint derives it, as it did.
    if (const QJsonValue v = o.value(QLatin1String(ChiaveVentilazione));
        !v.isUndefined() && !RipristinaVentilazione(v, letti))
        return manca(ChiaveVentilazione);
    // Stays empty when the key is absent, which later tells the assignment to leave the derived
    // deduction alone. The part is checked even when foglio is null, so an unreadable one still
    // fails the whole text.
    std::optional<Detrazione> detrazione;
    if (const QJsonValue v = o.value(ChiaveDetrazione); !v.isUndefined()) {
        detrazione = DetrazioneDaJson(v);
        // manca needs a null-terminated name. data() gives one because the constant is built from
        // a string literal.
        if (!detrazione)
            return manca(ChiaveDetrazione.data());
    }
    // Starts from the derived block, so that an absent key makes the assignment at the end change
    // nothing.
    FigureMargine margine = foglio ? foglio->margine : FigureMargine();
    if (const QJsonValue v = o.value(ChiaveMargine); !v.isUndefined() && !MargineDaJson(v, margine))
        return manca(ChiaveMargine.data());
    // From here on nothing can be refused: all parts have been read, and d and foglio change
    // together.
    d = letti;
    if (foglio && detrazione)
        foglio->detrazione = *detrazione;
    if (foglio)
        foglio->margine = margine;
    return QString();
}

Accesso Verifica(DbConnessioni &db, const QString &conn)
{
    return IndiciDitta::AccessoTabella(db, conn, Tabella);
}

// The reason is placed after "perché" and before a full stop added here, so it should be a clause
// without its own closing stop.
QString MsgNonConservate(const QString &perche)
{
    return QStringLiteral("La chiusura è stata memorizzata senza le cifre della sua stampa, che la sua "
                          "ristampa ricaverà dai dati del momento, perché ") +
           perche + u'.';
}

// A table that cannot be read and a period with no row both return trovate as false, and the
// caller cannot tell them apart from the result. Only a failed check or a failed query throws.
Conservate Leggi(DbConnessioni &db, const QString &conn, const ChiuIva::PeriodoLiquidazione &periodo)
{
    Conservate c;
    const Accesso accesso = Verifica(db, conn);
    if (!accesso.errore.isEmpty())
        throw ErroreEsecuzione(0, accesso.errore);
    // Not being able to read the table is an expected state, not a failure: the reprint then
    // derives its figures.
    if (!accesso.leggibile)
        return c;
    DbRecordset rs;
    const QString h =
        rs.Apri(db, conn, QStringLiteral("SELECT Figure, Righe FROM ") + accesso.tabella + DoveChiave,
                Chiave(periodo), DbRecordset::SoloLettura);
    // An empty handle is how Apri reports failure, so there is no recordset to close before
    // throwing.
    if (h.isEmpty())
        throw ErroreEsecuzione(0, rs.UltimoErrore());
    if (!rs.Vuoto(h)) {
        c.trovate = true;
        c.figure = rs.CampoNull(h, QStringLiteral("Figure")).toString();
        c.righe = rs.CampoNull(h, QStringLiteral("Righe")).toString();
    }
    rs.Chiudi(h);
    return c;
}

// Deletes the period's row first and then inserts, so the same call serves a first print and a
// later one without a duplicate key. It opens no transaction: the caller's has to cover both
// statements, or a failed INSERT would leave the old figures already gone.
void Scrivi(DbConnessioni &db, const QString &conn, const ChiuIva::PeriodoLiquidazione &periodo,
            const QString &figure, const QString &righe)
{
    // The company's own table, never another one its search path names.
    const Accesso accesso = Verifica(db, conn);
    if (accesso.tabella.isEmpty())
        throw ErroreEsecuzione(0, accesso.nonScrivibile);
    const QList<Variant> chiave = Chiave(periodo);
    auto esito = db.Esegui(conn, QStringLiteral("DELETE FROM ") + accesso.tabella + DoveChiave, chiave);
    if (!esito.ok())
        throw ErroreEsecuzione(0, esito.errore);
    // The DELETE has already run, so an empty figure ends as a removal and righe is not used.
    if (figure.isEmpty())
        return;
    // Six placeholders for six values: the four of the key, in Chiave's order, then the two texts.
    esito = db.Esegui(conn,
                      QStringLiteral("INSERT INTO ") + accesso.tabella +
                          QStringLiteral(" (Anno, DitAttivita, Periodo, Chiusura74Ter, Figure, Righe)"
                                         " VALUES (?, ?, ?, ?, ?, ?)"),
                      chiave + QList<Variant>{Variant(figure), Variant(righe)});
    if (!esito.ok())
        throw ErroreEsecuzione(0, esito.errore);
}

// The two strings form one sentence in brackets, opened in the first and closed in the second, so
// they must be printed together and in this order. A state other than Conservate and Mancanti gets
// the words for a changed settlement.
QStringList Nota(Stato stato, bool art74Ter)
{
    if (stato == Stato::Conservate)
        return {};
    const QString perche =
        stato == Stato::Mancanti
            ? QStringLiteral("(Ristampa di una liquidazione memorizzata senza le cifre della sua stampa:")
            : QStringLiteral("(Ristampa di una liquidazione modificata dopo la sua stampa definitiva:");
    return {perche, art74Ter ? QStringLiteral(" credito di costo del periodo precedente calcolato con i dati"
                                              " di oggi)")
                             : QStringLiteral(" crediti, versato nell'anno e plafond disponibile calcolati"
                                              " con i dati di oggi)")};
}

} // namespace FigureStampa
