/*
 * Opens the lookup windows on fields and decodes the codes typed there, passing the component the
 * options the personal settings give. DecodCampo either decodes at once or hands over to
 * DecodChiave, which decodes, opens the lookup through ApriAiutoCampo on a code that is not found,
 * and then decodes the row chosen. Impostazioni holds the one shared set of pointers, settings and
 * hooks, so the component pointer must be set before a decoding or an accepted lookup key; without
 * the menu pointer the personal settings just take their defaults.
 */
#include "AziendaUtilAiuto.h"

#include "AziAiuto.h"
#include "MenuClient.h"
#include "UtilComuni.h"

#include <QApplication>
#include <QWidget>

namespace AziendaUtil
{

namespace
{

// An answer equal to this text counts as a setting that is not set, so Personale gives the default
// in its place.
const QString NonImpostato = QStringLiteral("§ç~$!^");

// A personal setting of the menu ("Personal." + section + ".§" + key); the default when it is
// not set or the menu cannot be asked.
QString Personale(const QString &sezione, const QString &chiave, const QString &predefinito)
{
    MenuClient *menu = Impostazioni().ggMenuClient;
    if (!menu)
        return predefinito;
    try {
        const QString v =
            menu->LeggiParam(QStringLiteral("Personal.") + sezione + QStringLiteral(".§") + chiave,
                             predefinito)
                .toString();
        return v == NonImpostato ? predefinito : v;
    } catch (const std::exception &) {
        return predefinito;
    }
}

bool Uguale(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString Testo(const QWidget *w)
{
    return w ? w->property("text").toString() : QString();
}

void ImpostaTesto(QWidget *w, const QString &testo)
{
    if (w)
        w->setProperty("text", testo);
}

// Stops with an exception while the pointer is null, so the callers can use the reference without
// testing it.
AziAiuto &Componente()
{
    AziAiuto *a = Impostazioni().ggAziAiuti;
    if (!a)
        throw std::logic_error("lookup component not initialised");
    return *a;
}

} // namespace

ImpostazioniAiuto &Impostazioni()
{
    static ImpostazioniAiuto impostazioni;
    return impostazioni;
}

void AnalizzaMaschConto(const Variant &pvMaschera, QString &pvValore, const Variant &pvChiave,
                        Variant &pvTipo, int &piEsclusivo, QString &psResto)
{
    AziAiuto::AnalizzaMaschConto(pvMaschera, pvValore, pvChiave, pvTipo, piEsclusivo, psResto);
}

Variant ApriAiutoCampo(const QString &psChiave, QWidget *pgCampo, QWidget *pgDescr, int piTasto,
                       const std::optional<Variant> &pvMaschera, int &piScelto, const QString &psColonne,
                       int piOpzione, const QString &psFiltro)
{
    // Key 112 or 124 ends here with piScelto untouched, before the component is needed; -2 goes
    // on.
    if (piTasto >= 0 && (piTasto < 113 || piTasto > 123))
        return {};
    AziAiuto &aiuto = Componente();
    const bool conto = Uguale(psChiave, QStringLiteral("Conto"));

    QString chiaveImp = psChiave + QStringLiteral("Campi");
    if (conto) {
        QString valore = Testo(pgCampo);
        Variant tipo;
        int esclusivo = 0;
        QString resto;
        AnalizzaMaschConto(pvMaschera.value_or(QString()), valore, qint32(piTasto), tipo, esclusivo, resto);
        // A kind other than 0 has its own column setting: a kind "2" reads ContoCampi2 instead of
        // ContoCampi.
        if (tipo.toString() != QStringLiteral("0"))
            chiaveImp += tipo.toString();
        for (const QString &k : {QStringLiteral("CFHelpRic11"), QStringLiteral("CFHelpRic12")})
            aiuto.ParamCampo().ImpostaPar(k, Personale(QStringLiteral("Tutti"), k, QString()));
    }
    QString personali = Personale(QStringLiteral("Help"), chiaveImp, QString());
    // An account kind without columns of its own falls back on the columns common to the accounts.
    if (personali.isEmpty() && conto)
        personali = Personale(QStringLiteral("Help"), QStringLiteral("ContoCampi"), QString());
    // The test comes after the fallback, so a kind whose own setting begins with ",No," does not
    // pick up the common columns.
    if (personali.startsWith(QStringLiteral(",No,"), Qt::CaseInsensitive))
        personali.clear();
    const QString colonne = psColonne + personali;

    OpzioniAiuto &comlin = aiuto.ParamAiuto().ogComlin;
    // Written at each opening, true or false, so the choice made for one lookup does not stay on
    // for the next.
    comlin.ImpostaPar(
        QStringLiteral("ForzaPassThrough"),
        Uguale(Personale(QStringLiteral("Help"), psChiave + QStringLiteral("SQLPass"), QString()),
               QStringLiteral("S")));
    const qint32 coloreOk = aiuto.ParamCampo().olColBackOk;
    aiuto.ParamCampo().olColBackOk = Impostazioni().glColGotFocus;
    for (const QString &m : {QStringLiteral("MargSopra"), QStringLiteral("MargSotto"),
                             QStringLiteral("MargSin"), QStringLiteral("MargDestra")})
        comlin.ImpostaPar(m, qint32(0));
    auto senzaImmagini = [&aiuto] {
        aiuto.ImpostaOpzione(QStringLiteral("MostraImg"), 12, false);
        aiuto.ParamAiuto().ImpostaPar(QStringLiteral("MostraImg"), false);
    };
    senzaImmagini();
    if (Impostazioni().NascondiForms)
        Impostazioni().NascondiForms();

    QWidget *attiva = pgCampo ? pgCampo->window() : QApplication::activeWindow();
    const Variant risposta = aiuto.ApriAiuto(psChiave, pgCampo, pgDescr, piTasto, attiva, pvMaschera,
                                             piScelto, piOpzione, colonne, psFiltro);
    aiuto.ParamCampo().olColBackOk = coloreOk;
    senzaImmagini();
    return risposta;
}

Variant DecodCampo(const QString &psChiave, QWidget *pgCampo, QWidget *pgDescr,
                   const std::optional<Variant> &pvMaschera, int piParDecod, qint32 plParDecod,
                   const QString &psParDecod, Variant *pvCampiRit, const QString &psFiltro, int piSoloDecod,
                   int piNoEventi)
{
    Variant vuoto = QString();
    Variant &campiRit = pvCampiRit ? *pvCampiRit : vuoto;
    if (campiRit.isEmpty())
        campiRit = QString();
    // Either -1, or an empty field, asks for the plain decoding: no lookup opens whatever the
    // settings say.
    if (piSoloDecod == -1 || piParDecod == -1 ||
        UtilComuni::ValoreVuoto(Testo(pgCampo), UtilComuni::TipoTesto))
        return qint16(Componente().Decodifica(psChiave, pgCampo, pgDescr, pvMaschera, piParDecod, psParDecod,
                                              plParDecod, campiRit, psFiltro));
    const QString testoCampo =
        Uguale(psChiave, QStringLiteral("Conto")) ? UtilComuni::ChiaveConto(Testo(pgCampo)) : QString();
    return DecodChiave(psChiave, pgCampo, pgDescr, pvMaschera, piParDecod, plParDecod, psParDecod, &campiRit,
                       psFiltro, QString(), 0, std::nullopt, -1, -1, testoCampo, 0, piNoEventi);
}

Variant DecodChiave(const QString &psChiave, QWidget *pgCampo, QWidget *pgDescr,
                    const std::optional<Variant> &pvMaschera, int piParDecod, qint32 plParDecod,
                    const QString &psParDecod, Variant *pvCampiRit, const QString &psFiltro,
                    const QString &psColonne, int piOpzione, const std::optional<Variant> &pvFiltroAiuto,
                    int piTasto, int piAiutoAbil, const QString &psTestoCampo, int piAttendi, int piNoEventi)
{
    AziAiuto &aiuto = Componente();
    const ImpostazioniAiuto &imp = Impostazioni();
    Variant vuoto = QString();
    Variant &campiRit = pvCampiRit ? *pvCampiRit : vuoto;
    if (campiRit.isEmpty())
        campiRit = QString();

    // Two passes at most: the first decodes what was typed, the second what was chosen in the
    // lookup. The second returns its result even when it is not -1, so the lookup cannot open
    // again and again.
    for (int passo = 1;; ++passo) {
        // Each pass decodes into a fresh copy, so the second starts from the caller's values and
        // not from what the failed first pass left.
        Variant copia = campiRit;
        const int risposta = aiuto.Decodifica(psChiave, pgCampo, pgDescr, pvMaschera, piParDecod, psParDecod,
                                              plParDecod, copia, psFiltro);
        if (risposta == -1 || Testo(pgCampo).isEmpty() || passo == 2 ||
            Uguale(imp.gsDecodHelpAbil, QStringLiteral("N")) || piAiutoAbil == 0 ||
            (imp.MessaggioVisibile && imp.MessaggioVisibile())) {
            campiRit = copia;
            return qint16(risposta);
        }

        if (piNoEventi == 0)
            QApplication::processEvents();
        const QString filtroAiuto = pvFiltroAiuto ? pvFiltroAiuto->toString() : psFiltro;
        int tasto = piTasto;
        // The personal key number wins over piTasto: 2 becomes 113 (F2), 3 becomes 114 (F3), and 0
        // keeps the key given.
        if (imp.gbDecodHelpPersKey) {
            const int n = UtilComuni::AInteger(
                Personale(QStringLiteral("Tutti"), QStringLiteral("Hlp") + psChiave, QStringLiteral("0")));
            if (n != 0)
                tasto = n + 111;
        }
        // With no key fixed so far the company setting decides: "C" gives 113, "D" gives 114, and
        // "3" gives -4, a negative key that ApriAiutoCampo accepts. Other values leave -1, which
        // it accepts too.
        if (tasto == -1) {
            const QString abil = imp.gsDecodHelpAbil;
            const int n = UtilComuni::AInteger(abil);
            if (Uguale(abil, QStringLiteral("C")))
                tasto = 113;
            else if (Uguale(abil, QStringLiteral("D")))
                tasto = 114;
            else if (n >= 1)
                tasto = -(n + 1);
        }
        // The text is kept before the replacement so that a lookup closed without a choice can put
        // back what was typed.
        const QString testoPrima = Testo(pgCampo);
        const bool sostituito = !psTestoCampo.isEmpty();
        if (sostituito)
            ImpostaTesto(pgCampo, psTestoCampo);
        if (piAttendi != 0)
            QApplication::processEvents();
        // The option holds only for this lookup; the value found here is restored below, after the
        // possible second opening.
        const Variant retZeroRec = aiuto.ParamAiuto().ovLeggiPar(QStringLiteral("RetZeroRec"));
        aiuto.ParamAiuto().ImpostaPar(QStringLiteral("RetZeroRec"), qint32(1));

        int scelto = 0;
        Variant esito = ApriAiutoCampo(psChiave, pgCampo, pgDescr, tasto, pvMaschera, scelto, psColonne,
                                       piOpzione, filtroAiuto);
        // An answer of 1 with no row chosen and the not-found text in the description opens the
        // lookup once more with another key: 113 becomes 114, any other key becomes 113.
        if (esito.toLong() == 1 && scelto == 0 &&
            Testo(pgDescr) == QString::fromLatin1(AziAiuto::Inesistente))
            ApriAiutoCampo(psChiave, pgCampo, pgDescr, tasto == 113 ? 114 : 113, pvMaschera, scelto,
                           psColonne, piOpzione, filtroAiuto);
        aiuto.ParamAiuto().ImpostaPar(QStringLiteral("RetZeroRec"), retZeroRec);

        if (scelto == 0) {
            if (sostituito)
                ImpostaTesto(pgCampo, testoPrima);
            campiRit = copia;
            return false;
        }
        if (Uguale(psChiave, QStringLiteral("Conto")) && sostituito)
            ImpostaTesto(pgCampo, UtilComuni::Formatta(Testo(pgCampo), QStringLiteral("conto")));
    }
}

} // namespace AziendaUtil
