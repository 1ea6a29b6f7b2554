#include "ChiRiep.h"

#include "AnnualiDaRielaborare.h"
#include "BloccoLibro.h"
#include "ColonneIvaDichPeriod.h"
#include "CreditoRiep.h"
#include "DatiInizialiIva.h"
#include "DbConnessioni.h"
#include "DbDialetto.h"
#include "DbRecordset.h"
#include "ElencoIndicatori.h"
#include "ErroreEsecuzione.h"
#include "FigureStampaRiep.h"
#include "LetturaDichPeriod.h"
#include "LettureRiep.h"
#include "RigheMancanti.h"
#include "TransAzienda.h"
#include "UtilComuni.h"
#include "mainStLumbra.h"

#include <QHash>
#include <QList>
#include <algorithm>
#include <optional>

namespace
{

using LettureRiep::PrimaRiga;
using LettureRiep::Riga;
using LettureRiep::Righe;

const QString CRLF = QStringLiteral("\r\n");
// The amounts in the words, as CreditoRiep::F writes them.
const QString FormatoImporti = QStringLiteral("#,##0.00");

Valuta Importo(const Riga &r, const QString &campo)
{
    return UtilComuni::AValuta(r.value(campo));
}

// A stored row's flag as every reader of the periodic data reads it (ColonneIvaDichPeriod::LeggiFlag):
// " S" is "S", Null and blanks are "N"; nullopt for a value the rule cannot read.
std::optional<bool> Flag(const Riga &r, const QString &colonna)
{
    return ColonneIvaDichPeriod::LeggiFlag(r.value(colonna).toString());
}

// The period's payment choice by the one list of flags: every store of a result writes "S" or "N", so a
// Null or a blank is named as any other value the list does not place.
std::optional<bool> SceltaVersamento(const Riga &r)
{
    static const ElencoIndicatori::Colonna &colonna =
        ElencoIndicatori::Di("IvaDichPeriod", "IvaDichPerCamp2");
    const std::optional<QString> letto =
        ElencoIndicatori::Leggi(colonna, r.value(QStringLiteral("IvaDichPerCamp2")).toString());
    if (!letto)
        return std::nullopt;
    return *letto == u"S";
}

void Esegui(DbConnessioni &db, const QString &conn, const QString &sql, const QList<Variant> &parametri)
{
    const auto esito = db.Esegui(conn, sql, parametri);
    if (!esito.ok())
        throw ErroreEsecuzione(0, esito.errore);
}

// One activity of the year as IvaRiep holds it.
struct AttivitaIva {
    QString codice;
    DatiInizialiIva::TipoLiq tipo = DatiInizialiIva::TipoLiq::Nessuno;
    QString tipoLiqTesto; // as stored
    bool trimestrale = false;
    double incrIvaTrim = 0;
    Valuta impMinVersIva;
    Valuta creditoInizioAnno;
    Valuta debitoInizioAnno;
    QString art74Ter; // as stored: "S" a travel activity (article 74-ter)
};

// In the order of the activity codes, so that the interest percentage and the advance method
// taken from the last activity read are the same on every database.
QList<AttivitaIva> LeggiAttivita(DbConnessioni &db, const QString &conn, qint16 anno)
{
    QList<AttivitaIva> elenco;
    const QStringList campi{QStringLiteral("DitAttivita"),       QStringLiteral("TipoLiq"),
                            QStringLiteral("IncrIvaTrim"),       QStringLiteral("ImpMinVersIva"),
                            QStringLiteral("CreditoInizioAnno"), QStringLiteral("DebitoInizioAnno"),
                            QStringLiteral("Art74Ter")};
    const QList<Riga> righe =
        Righe(db, conn,
              QStringLiteral("SELECT DitAttivita, TipoLiq, IncrIvaTrim, ImpMinVersIva, CreditoInizioAnno,"
                             " DebitoInizioAnno, Art74Ter FROM IvaRiep WHERE Anno = ? ORDER BY DitAttivita"),
              {Variant(anno)}, campi);
    for (const Riga &r : righe) {
        AttivitaIva a;
        a.codice = r.value(QStringLiteral("DitAttivita")).toString();
        a.tipoLiqTesto = r.value(QStringLiteral("TipoLiq")).toString();
        a.tipo = DatiInizialiIva::LeggiTipoLiq(a.tipoLiqTesto);
        a.trimestrale = a.tipo == DatiInizialiIva::TipoLiq::Trimestrale;
        a.incrIvaTrim = UtilComuni::ADouble(r.value(QStringLiteral("IncrIvaTrim")));
        a.impMinVersIva = Importo(r, QStringLiteral("ImpMinVersIva"));
        a.creditoInizioAnno = Importo(r, QStringLiteral("CreditoInizioAnno"));
        a.debitoInizioAnno = Importo(r, QStringLiteral("DebitoInizioAnno"));
        a.art74Ter = r.value(QStringLiteral("Art74Ter")).toString();
        elenco << a;
    }
    return elenco;
}

const QStringList ColonneOperazioni{QStringLiteral("OpAttive"), QStringLiteral("OpPass"),
                                    QStringLiteral("IvaDebPeriodo"), QStringLiteral("IvaCredPeriodo")};
const QStringList ColonneVersamenti{QStringLiteral("CredSpecDetr"),    QStringLiteral("AccontoVers"),
                                    QStringLiteral("IvaDichPerImp13"), QStringLiteral("IvaDichPerImp6"),
                                    QStringLiteral("CredF24"),         QStringLiteral("CredRimb"),
                                    QStringLiteral("CreditIvaComp")};
const QStringList ColonneMarche{QStringLiteral("IvaDichPerCamp2"), QStringLiteral("IvaDichPerCamp3"),
                                QStringLiteral("IvaDichPerCamp6"), QStringLiteral("IvaDichPerCamp7")};

// The settlement an activity stored for the period as one slot's amounts.
SlotRiep SlotDa(const Riga &r)
{
    SlotRiep s;
    s.SommaOperazioni(Importo(r, QStringLiteral("OpAttive")), Importo(r, QStringLiteral("OpPass")),
                      Importo(r, QStringLiteral("IvaDebPeriodo")),
                      Importo(r, QStringLiteral("IvaCredPeriodo")));
    s.muCredSpecDetr = Importo(r, QStringLiteral("CredSpecDetr"));
    s.muAccontoVers = Importo(r, QStringLiteral("AccontoVers"));
    s.muIvaDichPerImp13 = Importo(r, QStringLiteral("IvaDichPerImp13"));
    s.muIvaDichPerImp6 = Importo(r, QStringLiteral("IvaDichPerImp6"));
    s.muCredF24 = Importo(r, QStringLiteral("CredF24"));
    s.muCredRimb = Importo(r, QStringLiteral("CredRimb"));
    s.muCreditIvaComp = Importo(r, QStringLiteral("CreditIvaComp"));
    return s;
}

// The first period of the year, which starts from the previous year's credit: January with monthly
// activities, else the first quarter's.
bool PrimoPeriodo(qint16 mese, bool mensile, bool trimestrali)
{
    return (mensile && mese == 1) || (!mensile && trimestrali && mese == 3);
}

using CreditoRiep::F;

// Where the firm's opening credit of a year comes from: the summary annual of the year before; in its
// first year here (no summary row of the year before) its activities' opening data; not known yet
// while the year before has summary rows and not its annual.
struct AperturaDitta {
    enum class Origine { Annuale, PrimoAnno, Ignota };
    Origine origine = Origine::Annuale;
    Valuta credito;
    QStringList voci;        // the first year's opening credits and debits, as its words name them
    bool compensati = false; // the first year nets an activity's debt against another's credit
};

AperturaDitta LeggiApertura(DbConnessioni &db, const QString &conn, qint16 anno,
                            const QList<AttivitaIva> &attivita)
{
    AperturaDitta a;
    // The credit the annual stored; a year that ended in debt stored none.
    const auto annuale = PrimaRiga(
        db, conn, QStringLiteral("SELECT IvaCreditoPer FROM IvaDichPeriodRiep WHERE Anno = ? AND NumCom = ?"),
        {Variant(qint16(anno - 1)), Variant(qint16(98))}, {QStringLiteral("IvaCreditoPer")});
    if (annuale) {
        a.credito = std::max(Valuta(), Importo(*annuale, QStringLiteral("IvaCreditoPer")));
        return a;
    }
    const auto righe =
        PrimaRiga(db, conn, QStringLiteral("SELECT COUNT(*) AS Righe FROM IvaDichPeriodRiep WHERE Anno = ?"),
                  {Variant(qint16(anno - 1))}, {QStringLiteral("Righe")});
    if (righe && UtilComuni::ALong(righe->value(QStringLiteral("Righe"))) > 0) {
        a.origine = AperturaDitta::Origine::Ignota;
        return a;
    }
    // The first year: one activity's opening debt is paid with another's credit, as the firm's annual
    // of the year before would have netted them.
    a.origine = AperturaDitta::Origine::PrimoAnno;
    Valuta crediti, debiti;
    for (const AttivitaIva &v : attivita) {
        if (v.creditoInizioAnno > Valuta())
            a.voci << QStringLiteral("attività \"%1\": credito %2").arg(v.codice, F(v.creditoInizioAnno));
        if (v.debitoInizioAnno > Valuta())
            a.voci << QStringLiteral("attività \"%1\": debito %2").arg(v.codice, F(v.debitoInizioAnno));
        crediti += std::max(Valuta(), v.creditoInizioAnno);
        debiti += std::max(Valuta(), v.debitoInizioAnno);
    }
    a.compensati = crediti > Valuta() && debiti > Valuta();
    a.credito = std::max(Valuta(), crediti - debiti);
    return a;
}

// A period summed while the summary annual of the year before is not stored starts from no credit.
QString MsgSenzaAnnualePrecedente(qint16 anno)
{
    const QString precedente = QString::number(anno - 1);
    return QStringLiteral("La chiusura riepilogativa annuale del %1 non è ancora memorizzata: questa chiusura"
                          " riepilogativa parte senza credito IVA di inizio anno della ditta.\r\nLa chiusura"
                          " riepilogativa annuale del %1 ne scriverà il credito: la prima chiusura"
                          " riepilogativa del %2 elaborata dopo di essa lo userà.")
        .arg(precedente, QString::number(anno));
}

// The F24 offsets of the credit a period makes while the credit is not known: no debt of the period.
QString MsgF24SenzaCredito(qint16 anno, Valuta f24)
{
    return QStringLiteral(
               "I crediti detratti per F24 in questa chiusura riepilogativa, %1, non sono a debito del"
               " periodo: li toglie dal credito IVA di inizio anno della ditta la prima chiusura"
               " riepilogativa del %2 elaborata dopo la chiusura riepilogativa annuale del %3.")
        .arg(F(f24), QString::number(anno), QString::number(anno - 1));
}

// A period first summed without the credit, summed again once it is known, takes none of it in, as its row
// took none: its F24 offsets of it are taken off it by the period that takes it in.
QString MsgRielaborataSenzaCredito(qint16 anno, Valuta f24, const QString &chiLiToglie)
{
    return QStringLiteral(
               "Questa chiusura riepilogativa, elaborata prima che il credito IVA di inizio anno della"
               " ditta fosse noto, non ne riporta nemmeno ora: i crediti detratti per F24, %1, li"
               " toglie dal credito %2.")
        .arg(F(f24),
             chiLiToglie.isEmpty()
                 ? QStringLiteral("la prossima chiusura riepilogativa del %1").arg(anno)
                 : QStringLiteral("la chiusura riepilogativa di %1, che lo ha riportato").arg(chiLiToglie));
}

// The period that takes the credit in takes off it the F24 offsets the activities made of it while it was
// not known; beyond what it holds they are the period's debt.
QString MsgF24Tolti(Valuta credito, const CreditoRiep::Anno &anno, const CreditoRiep::Entrata &e)
{
    QStringList voci;
    Valuta compensati;
    for (int i : e.daTogliere)
        if (anno.periodi.at(i).f24 > Valuta()) {
            voci << anno.Nome(i) + u' ' + F(anno.periodi.at(i).f24);
            compensati += anno.periodi.at(i).f24;
        }
    const QString testo =
        QStringLiteral("Il credito IVA di inizio anno della ditta è di %1: le attività ne hanno"
                       " compensato con F24 %2 mentre non era noto (%3)")
            .arg(F(credito), F(compensati), voci.join(QStringLiteral(", ")));
    const Valuta riportato = e.totale - e.tolti;
    if (e.oltre.eZero())
        return testo +
               QStringLiteral(": questa chiusura riepilogativa li toglie dal credito e ne riporta %1.")
                   .arg(F(riportato));
    return testo +
           QStringLiteral(", %1 oltre il credito che ne restava: questa chiusura riepilogativa ne riporta"
                          " %2 e porta a debito i %1.")
               .arg(F(e.oltre), F(riportato));
}

// A request summed again keeps the payment its rows stored, paid then: said when the run would pay another.
QString MsgVersatoTenuto(Valuta tenuto, Valuta calcolato)
{
    return QStringLiteral(
               "Questa chiusura riepilogativa, elaborata di nuovo, tiene il versamento che aveva"
               " memorizzato, %1, dove ora risultano da versare %2: un versamento diverso va indicato"
               " in \"Iva versata\".")
        .arg(F(tenuto), F(calcolato));
}

// A request summed again whose rows hand the later requests (and the year) other amounts than those they
// carried: they are to be summed again.
QString MsgDaRielaborare(qint16 anno, const QStringList &periodi, bool annuale)
{
    const QString quello =
        QStringLiteral("quello che questa chiusura lasciava prima di essere elaborata di nuovo");
    QString testo;
    if (!periodi.isEmpty()) {
        const QString elenco = periodi.size() == 1
                                   ? periodi.first()
                                   : periodi.mid(0, periodi.size() - 1).join(QStringLiteral(", ")) +
                                         QStringLiteral(" e ") + periodi.last();
        testo =
            (periodi.size() == 1 ? QStringLiteral("La chiusura riepilogativa di %1 del %2, già memorizzata,"
                                                  " conta %3: va elaborata di nuovo.")
                                 : QStringLiteral("Le chiusure riepilogative di %1 del %2, già memorizzate,"
                                                  " contano %3: vanno elaborate di nuovo, nel loro ordine."))
                .arg(elenco, QString::number(anno), quello);
    }
    if (annuale)
        testo +=
            (testo.isEmpty() ? QString() : CRLF) +
            QStringLiteral("La chiusura riepilogativa annuale del %1, già memorizzata, conta %2: va elaborata"
                           " di nuovo.")
                .arg(QString::number(anno), quello);
    return testo;
}

// An annual summed while the summary annual of the year before is not stored counts as the year's
// opening credit what its periods took in.
QString MsgAnnualeSenzaAnnualePrecedente(qint16 anno, Valuta entrato)
{
    const QString precedente = QString::number(anno - 1);
    return QStringLiteral(
               "La chiusura riepilogativa annuale del %1 non è ancora memorizzata: questa chiusura"
               " riepilogativa annuale conta come credito IVA di inizio anno della ditta quello che"
               " le chiusure riepilogative del %2 ne hanno riportato, %3.\r\nVa elaborata di nuovo"
               " dopo la chiusura riepilogativa annuale del %1.")
        .arg(precedente, QString::number(anno), F(entrato));
}

// The first year's credit, netted from the activities' opening data.
QString MsgPrimoAnno(qint16 anno, const AperturaDitta &a)
{
    return QStringLiteral("Nel %1 non c'è alcuna chiusura riepilogativa: il credito IVA di inizio anno della"
                          " ditta per il %2 è quello dei dati iniziali IVA delle attività, i crediti meno i"
                          " debiti:")
               .arg(QString::number(anno - 1), QString::number(anno)) +
           CRLF + a.voci.join(CRLF) + CRLF + QStringLiteral("credito della ditta: %1.").arg(F(a.credito));
}

QString MsgInCorso(qint16 anno, qint16 numCom, const QString &terminale)
{
    return QStringLiteral("La chiusura riepilogativa ") +
           (numCom == 98 ? QStringLiteral("annuale") : QStringLiteral("della comunicazione %1").arg(numCom)) +
           QStringLiteral(" dell'anno %1 è in corso ").arg(anno) + BloccoLibro::SulTerminale(terminale) +
           u'.' + CRLF + QStringLiteral("Attenderne la fine prima di rielaborarla.");
}

// The activities with settlements of the year stored and no initial data of the year (IvaRiep), which the
// sum would leave out: named in the settlement's words. False after the message.
bool AttivitaSenzaDati(const ContestoRiep &ctx, qint16 anno)
{
    RigheMancanti::Selezione s;
    s.da = QStringLiteral("IvaDichPeriod LEFT JOIN IvaRiep ON IvaRiep.Anno = IvaDichPeriod.Anno"
                          " AND IvaRiep.DitAttivita = IvaDichPeriod.DitAttivita");
    s.dove = QStringLiteral("IvaDichPeriod.Anno = ?");
    s.parametri << Variant(anno);
    s.documento = QStringList{QStringLiteral("IvaDichPeriod.DitAttivita")};
    s.nome = [](const QList<Variant> &v) {
        return QStringLiteral("le liquidazioni memorizzate dell'attività \"%1\"").arg(v.at(0).toString());
    };
    s.ordine = QStringLiteral("IvaDichPeriod.DitAttivita, IvaDichPeriod.Periodo");
    const QList<RigheMancanti::Ricerca> ricerche{
        {QStringLiteral("IvaRiep.DitAttivita IS NULL"),
         {QStringLiteral("IvaDichPeriod.Anno"), QStringLiteral("IvaDichPeriod.DitAttivita")},
         QStringLiteral("mancano i dati iniziali IVA dell'anno %1 per l'attività \"%2\"")}};
    QStringList trovate;
    QString errore;
    if (!RigheMancanti::Cerca(*ctx.db, ctx.conn, s, ricerche, trovate, &errore))
        throw ErroreEsecuzione(0, errore);
    if (trovate.isEmpty())
        return true;
    ctx.Messaggio(QStringLiteral("Chiusura riepilogativa non eseguita: le liquidazioni di queste attività non"
                                 " entrerebbero nella chiusura:") +
                  CRLF + trovate.join(CRLF) + CRLF +
                  QStringLiteral("Indicare i dati iniziali IVA dell'anno delle attività e ripetere."));
    return false;
}

// A period row a "Riepilogativa" closing never stored: its operations and its payment choice, which every
// store of a result writes, are empty (a travel activity's "Art. 74 Ter" closing writes neither).
bool SoloArt74Ter(const Riga &r)
{
    for (const QString &c : ColonneOperazioni)
        if (!r.value(c).isNull())
            return false;
    return r.value(QStringLiteral("IvaDichPerCamp2")).toString().trimmed().isEmpty();
}

// Adds up the activities' settlements of the request into the slots. False, after its message,
// when one is missing or none took part.
bool SommaAttivita(const ContestoRiep &ctx, const RichiestaRiep &r, const QList<AttivitaIva> &attivita,
                   StatoRiep &s, bool &rec2, bool &rec3)
{
    const qint16 m = r.oiMese;
    for (const AttivitaIva &a : attivita) {
        if (!r.obAnnuale && a.trimestrale && m % 3 != 0)
            continue;
        const qint16 periodo = r.obAnnuale ? qint16(98) : qint16(a.trimestrale ? m / 3 : m);
        const QStringList campi =
            r.obAnnuale ? ColonneOperazioni : ColonneOperazioni + ColonneVersamenti + ColonneMarche;
        const auto riga = LetturaDichPeriod(*ctx.db, ctx.conn, r.oiAnno, a.codice)
                              .Riga(campi.join(QStringLiteral(", ")), campi, QStringLiteral("="), periodo);
        if (!riga) {
            ctx.Messaggio((r.obAnnuale ? QStringLiteral("Manca la chiusura annuale per l'attività \"%1\"")
                                       : QStringLiteral("Manca la chiusura per l'attività \"%1\""))
                              .arg(a.codice));
            return false;
        }
        // A travel activity keeps its "Art. 74 Ter" and "Riepilogativa" closings of a period on one row:
        // with only the first stored, what the summary adds up is missing, not unreadable.
        if (!r.obAnnuale && SoloArt74Ter(*riga)) {
            static const ElencoIndicatori::Colonna &colonna74 = ElencoIndicatori::Di("IvaRiep", "Art74Ter");
            const std::optional<QString> art74 = ElencoIndicatori::Leggi(colonna74, a.art74Ter);
            if (!art74) {
                ctx.Messaggio(DatiInizialiIva::MsgMancanti(r.oiAnno, a.codice) + QStringLiteral(": ") +
                              ElencoIndicatori::NonPrevisto(colonna74, a.art74Ter, QString()));
                return false;
            }
            if (*art74 == u"S") {
                ctx.Messaggio(
                    QStringLiteral("Manca la chiusura \"Riepilogativa\" per l'attività \"%1\" del"
                                   " periodo %2: è memorizzata solo la sua chiusura \"Art. 74 Ter\"")
                        .arg(a.codice)
                        .arg(periodo));
                return false;
            }
        }
        // The marks of the row, each read once: one that no rule reads stops the request before
        // anything is written, naming the activity, its period and the mark as stored.
        QHash<QString, bool> marche;
        if (!r.obAnnuale)
            for (const QString &colonna :
                 {QStringLiteral("IvaDichPerCamp2"), QStringLiteral("IvaDichPerCamp3"),
                  QStringLiteral("IvaDichPerCamp6")}) {
                const bool scelta = colonna == u"IvaDichPerCamp2";
                const std::optional<bool> letto = scelta ? SceltaVersamento(*riga) : Flag(*riga, colonna);
                if (!letto) {
                    static const ElencoIndicatori::Colonna &colonnaScelta =
                        ElencoIndicatori::Di("IvaDichPeriod", "IvaDichPerCamp2");
                    const QString scritto = riga->value(colonna).toString();
                    ctx.Messaggio(
                        QStringLiteral("La chiusura dell'attività \"%1\" del periodo %2 non è leggibile: ")
                            .arg(a.codice)
                            .arg(periodo) +
                        (scelta ? ElencoIndicatori::NonPrevisto(colonnaScelta, scritto, QString())
                                : ColonneIvaDichPeriod::FlagNonValido(colonna, scritto)));
                    return false;
                }
                marche.insert(colonna, *letto);
            }
        // The advance method by its one reading: " 1" is "1"; one no reading places is named, never
        // copied into the summary's row as it is.
        static const ElencoIndicatori::Colonna &colonnaMetodo =
            ElencoIndicatori::Di("IvaDichPeriod", "IvaDichPerCamp7");
        const QString metodoScritto = riga->value(QStringLiteral("IvaDichPerCamp7")).toString();
        const std::optional<QString> metodo = r.obAnnuale
                                                  ? std::optional<QString>(QString())
                                                  : ElencoIndicatori::Leggi(colonnaMetodo, metodoScritto);
        if (!metodo) {
            ctx.Messaggio(QStringLiteral("La chiusura dell'attività \"%1\" del periodo %2 non è leggibile: ")
                              .arg(a.codice)
                              .arg(periodo) +
                          ElencoIndicatori::NonPrevisto(colonnaMetodo, metodoScritto, QString()));
            return false;
        }
        int slot = 1;
        if (a.trimestrale) {
            const bool nonAggiornata =
                !r.obAnnuale && marche.value(QStringLiteral("IvaDichPerCamp2")) && m == 12;
            slot = nonAggiornata ? 3 : 2;
            (nonAggiornata ? rec3 : rec2) = true;
        } else {
            s.mbMensile = true;
        }
        const SlotRiep dati = SlotDa(*riga);
        s.Slot(slot).SommaOperazioni(dati);
        if (r.obAnnuale)
            continue;
        s.Slot(slot).SommaVersamenti(dati, false);
        if (marche.value(QStringLiteral("IvaDichPerCamp3")))
            s.mbIvaDichPerCamp3 = true;
        if (marche.value(QStringLiteral("IvaDichPerCamp6")))
            s.mbIvaDichPerCamp6 = true;
        if (!metodo->isEmpty())
            s.msIvaDichPerCamp7 = *metodo;
    }
    if (!s.mbMensile && !rec2 && !rec3) {
        QString testo = QStringLiteral("Non ci sono liquidazioni elaborate per il mese richiesto");
        if (m % 3 != 0)
            testo += CRLF + QStringLiteral("oppure non ci sono attività con liquidazione mensile");
        ctx.Messaggio(testo);
        return false;
    }
    return true;
}

// Whether the year's summary annual is stored.
bool AnnualeMemorizzata(DbConnessioni &db, const QString &conn, qint16 anno)
{
    return PrimaRiga(db, conn,
                     QStringLiteral("SELECT NumCom FROM IvaDichPeriodRiep WHERE Anno = ? AND NumCom = ?"),
                     {Variant(anno), Variant(qint16(98))}, {QStringLiteral("NumCom")})
        .has_value();
}

// The payments the request's stored rows hold, by module (-1 the row without one).
QHash<int, Valuta> VersatiMemorizzati(DbConnessioni &db, const QString &conn, const ChiRiep::Selezione &sel)
{
    QHash<int, Valuta> versati;
    for (const Riga &riga :
         Righe(db, conn,
               QStringLiteral("SELECT Modulo, ImpVersato FROM IvaDichPeriodRiep WHERE ") + sel.condizione,
               sel.parametri, {QStringLiteral("Modulo"), QStringLiteral("ImpVersato")})) {
        const Variant modulo = riga.value(QStringLiteral("Modulo"));
        if (!riga.value(QStringLiteral("ImpVersato")).isNull())
            versati.insert(modulo.isNull() ? -1 : UtilComuni::AInteger(modulo),
                           Importo(riga, QStringLiteral("ImpVersato")));
    }
    return versati;
}

// Writes the rows of a periodic request over the year's periods as stored before it (anno); the words they
// call for.
QStringList ScriviPeriodo(const ContestoRiep &ctx, const RichiestaRiep &r, StatoRiep &s, bool rec2, bool rec3,
                          const CreditoRiep::Anno &anno, const AperturaDitta &apertura)
{
    const qint16 m = r.oiMese;
    const int i = anno.Indice(m);
    // The firm's credit of the year: none while it is not known, nor for a request summed again whose row
    // took none; else what Calcola gives, taken in once.
    const bool senzaPrima = i >= 0 && anno.periodi.at(i).SenzaCredito();
    const CreditoRiep::Entrata entrata = CreditoRiep::Calcola(anno, m, s.muCreditoAnnoPrec);
    s.mbSenzaCredito = s.mbCreditoAnnoIgnoto || senzaPrima;
    if (!s.mbSenzaCredito) {
        s.muCreditoAnnoRiga = entrata.Cumulato();
        s.muCreditoAnnoNuovo = entrata.nuovo;
        s.muF24Oltre = entrata.oltre;
        s.muF24Tolti = entrata.tolti;
    }
    s.mbCreditoAnnoEntra = !s.mbSenzaCredito && entrata.totale > Valuta();
    Valuta f24;
    for (int slot = 1; slot <= 3; ++slot)
        f24 += s.Slot(slot).muCredF24;

    ChiRiep::CercaDatiPrec(*ctx.db, ctx.conn, r, rec2, s);
    const QString nonConservabili = FigureStampaRiep::Verifica(*ctx.db, ctx.conn).nonScrivibile;
    const bool conserva = nonConservabili.isEmpty();
    PosizioneRiga pos;
    pos.piNumCom = r.NumCom();
    pos.piMese = m;
    pos.pbMensile = s.mbMensile;
    Valuta tenuto, calcolato;
    bool cambiato = false;
    const auto scrivi = [&](int slot, bool unico) {
        pos.piEleVet = slot;
        pos.pbMeseTrimUnico = unico;
        const RigaComposta composta = ChiRiep::ComponiRiga(r, s, pos, ctx.decimali);
        QString errore;
        if (!ChiRiep::InserisciRiga(*ctx.db, ctx.conn, composta.riga, &errore))
            throw ErroreEsecuzione(0, errore);
        // The table keys the row without a module as 0.
        const qint16 modulo = composta.riga.Modulo.value_or(qint16(0));
        if (conserva)
            FigureStampaRiep::Scrivi(*ctx.db, ctx.conn, composta.riga.Anno, composta.riga.NumCom, modulo,
                                     composta.figure);
        s.mFigure.insert(modulo, composta.figure);
        s.mRiportati = composta.riportati;
        tenuto += composta.riga.ImpVersato.value_or(Valuta());
        calcolato += composta.versatoCalcolato.value_or(composta.riga.ImpVersato.value_or(Valuta()));
        cambiato = cambiato || composta.versatoCalcolato.has_value();
    };
    if (s.mbMensile) {
        if (!rec2 || !(s.Slot(2).muCredRisultPeriodo > Valuta())) {
            scrivi(1, false);
            if (rec2)
                scrivi(2, false);
        } else {
            // Quarterly activities in credit together are settled with the month: one row.
            s.Slot(1).SommaOperazioni(s.Slot(2));
            s.Slot(1).SommaVersamenti(s.Slot(2), false);
            scrivi(1, true);
        }
    } else if (rec2) {
        scrivi(2, false);
    }
    if (rec3)
        scrivi(3, false);

    QStringList parole;
    if (s.mbCreditoAnnoIgnoto) {
        if (entrata.prima.eZero())
            parole << MsgSenzaAnnualePrecedente(r.oiAnno);
        if (f24 > Valuta())
            parole << MsgF24SenzaCredito(r.oiAnno, f24);
    } else if (senzaPrima) {
        if (f24 > Valuta()) {
            const int da = anno.periodi.at(i).toglieDa;
            parole << MsgRielaborataSenzaCredito(r.oiAnno, f24, da < 0 ? QString() : anno.Nome(da));
        }
    } else if (entrata.tolti > Valuta() || entrata.oltre > Valuta()) {
        parole << MsgF24Tolti(s.muCreditoAnnoPrec, anno, entrata);
    }
    if (apertura.origine == AperturaDitta::Origine::PrimoAnno && apertura.compensati && s.mbCreditoAnnoEntra)
        parole << MsgPrimoAnno(r.oiAnno, apertura);
    if (cambiato)
        parole << MsgVersatoTenuto(tenuto, calcolato);
    if (!conserva)
        parole << FigureStampaRiep::MsgNonConservate(nonConservabili);
    // Summed again: the later periods (and the year) counted what its rows handed them before.
    if (i >= 0) {
        const CreditoRiep::Anno dopo = CreditoRiep::Leggi(*ctx.db, ctx.conn, r.oiAnno);
        const int j = dopo.Indice(m);
        if (j >= 0 && dopo.periodi.at(j).Riportato() != anno.periodi.at(i).Riportato()) {
            QStringList seguenti;
            for (int k = j + 1; k < dopo.periodi.size(); ++k)
                seguenti << dopo.Nome(k);
            const QString testo =
                MsgDaRielaborare(r.oiAnno, seguenti, AnnualeMemorizzata(*ctx.db, ctx.conn, r.oiAnno));
            if (!testo.isEmpty())
                parole << testo;
        }
    }
    return parole;
}

// The annual row; the firm's credit it stores for the next year.
Valuta ScriviAnno(const ContestoRiep &ctx, const RichiestaRiep &r, StatoRiep &s, bool rec2)
{
    SlotRiep &anno = s.Slot(1);
    const SlotRiep &trimestrali = s.Slot(2);
    anno.SommaOperazioni(trimestrali);
    if (s.mbMensile)
        ChiRiep::CalcRiepAnn(*ctx.db, ctx.conn, r.oiAnno, true, s);
    if (rec2)
        ChiRiep::CalcRiepAnn(*ctx.db, ctx.conn, r.oiAnno, false, s);
    anno.SommaVersamenti(trimestrali, true);

    // The year's interest of the quarterly activities on their balance after the previous year's
    // credit (art. 7 c.1 lett. a DPR 542/1999).
    PosizioneRiga pos;
    if (rec2) {
        ChiuIva::RigheInteressi righe;
        righe.vp10 = trimestrali.muIvaDebPeriodo;
        righe.vp11 = trimestrali.muIvaCredPeriodo;
        righe.vp16 = s.muCreditoAnnoPrec - trimestrali.muCredF24;
        righe.vp18 = trimestrali.muCredSpecDetr;
        righe.versAutoUE = trimestrali.muIvaDichPerImp13;
        righe.vp20 = trimestrali.muAccontoVers;
        pos.puInteressi =
            ChiuIva::CalcolaInteressiTrimestrali(righe, s.mdIncrIvaTrim, ChiRiep::LireEuro, ctx.decimali);
    }
    pos.piEleVet = 1;
    pos.piNumCom = 98;
    pos.piMese = r.oiMese;
    pos.pbMensile = s.mbMensile;
    pos.pbMeseTrimUnico = true;
    const RigaRiep riga = ChiRiep::ComponiRiga(r, s, pos, ctx.decimali).riga;
    QString errore;
    if (!ChiRiep::InserisciRiga(*ctx.db, ctx.conn, riga, &errore))
        throw ErroreEsecuzione(0, errore);
    return riga.IvaCreditoPer.value_or(Valuta());
}

// The stored row a periodic request follows; none in the year's first period.
std::optional<Riga> RigaPrecedente(DbConnessioni &db, const QString &conn, const RichiestaRiep &richiesta,
                                   bool mensile, bool trimestrali, const QStringList &campi)
{
    const qint16 m = richiesta.oiMese;
    if (PrimoPeriodo(m, mensile, trimestrali))
        return std::nullopt;
    // The earlier module of the same communication for a month within a quarter, else the highest
    // module of the previous communication.
    const qint16 modulo = qint16(mainStLumbra::MeseNelTrim(m));
    const bool stessaCom = mensile && modulo != 1;
    const qint16 nPrec = stessaCom ? richiesta.NumCom() : qint16(richiesta.NumCom() - 1);
    QList<Variant> parametri{Variant(richiesta.oiAnno), Variant(nPrec)};
    if (stessaCom)
        parametri << Variant(modulo);
    return PrimaRiga(db, conn,
                     QStringLiteral("SELECT ") + campi.join(QStringLiteral(", ")) +
                         QStringLiteral(" FROM IvaDichPeriodRiep WHERE Anno = ? AND NumCom = ?") +
                         (stessaCom ? QStringLiteral(" AND Modulo < ?") : QString()) +
                         QStringLiteral(" ORDER BY CASE WHEN Modulo IS NULL THEN 1 ELSE 0 END, Modulo DESC"),
                     parametri, campi);
}

bool Elabora(const ContestoRiep &ctx, const RichiestaRiep &r, StatoRiep &s)
{
    DbConnessioni &db = *ctx.db;
    // Nothing of an earlier computation of the window counts: its minimum payment, interest
    // percentage and marks included.
    s = StatoRiep();
    bool rec2 = false;
    bool rec3 = false;

    // One terminal at a time computes a communication: the activities' settlements it adds up,
    // the rows it finds and the question on them are those it replaces.
    BloccoLibro blocco(db, ctx.conn, ChiRiep::ChiaveBlocco(r.oiAnno, r.NumCom()), ctx.terminale);
    if (blocco.Esito() == BloccoLibro::Stato::Occupato) {
        ctx.Messaggio(MsgInCorso(r.oiAnno, r.NumCom(), blocco.Detentore()));
        return false;
    }
    if (!blocco.Preso())
        throw ErroreEsecuzione(0, blocco.Errore());

    const QList<AttivitaIva> attivita = LeggiAttivita(db, ctx.conn, r.oiAnno);
    // An activity whose settlements of the year are stored while its initial data are not would be
    // left out of every period and of the year with no word.
    if (!AttivitaSenzaDati(ctx, r.oiAnno))
        return false;
    const auto riferimento = std::find_if(attivita.cbegin(), attivita.cend(), [&](const AttivitaIva &a) {
        return DbDialetto::StessaChiave(a.codice, r.osAttivita);
    });
    if (riferimento == attivita.cend()) {
        ctx.Messaggio(DatiInizialiIva::MsgMancanti(r.oiAnno, r.osAttivita));
        return false;
    }
    // Every activity of the year takes part: one whose kind is neither monthly nor quarterly would
    // go into other months than its own settlements.
    for (const AttivitaIva &a : attivita)
        if (a.tipo == DatiInizialiIva::TipoLiq::Nessuno) {
            ctx.Messaggio(DatiInizialiIva::MsgTipoLiqNonValido(r.oiAnno, a.codice, a.tipoLiqTesto));
            return false;
        }
    s.muImpMinVersIva = riferimento->impMinVersIva;
    for (const AttivitaIva &a : attivita)
        if (a.trimestrale)
            s.mdIncrIvaTrim = a.incrIvaTrim;
    // The firm's credit at the start of the year is what its own summary of the year before left:
    // there one activity's credit has paid another's debt, which their own opening credits do not
    // say. It enters the periods once (CercaDatiPrec).
    const AperturaDitta apertura = LeggiApertura(db, ctx.conn, r.oiAnno, attivita);
    s.muCreditoAnnoPrec = apertura.credito;
    s.mbCreditoAnnoIgnoto = apertura.origine == AperturaDitta::Origine::Ignota;
    if (!SommaAttivita(ctx, r, attivita, s, rec2, rec3))
        return false;
    // Without that annual the year counts what its periods took in of the credit.
    if (r.obAnnuale && s.mbCreditoAnnoIgnoto)
        s.muCreditoAnnoPrec = CreditoRiep::Leggi(db, ctx.conn, r.oiAnno).Presi();

    const ChiRiep::Selezione sel = ChiRiep::SelezioneRichiesta(r, s.mbMensile);
    const bool esistenti =
        !Righe(db, ctx.conn, QStringLiteral("SELECT NumCom FROM IvaDichPeriodRiep WHERE ") + sel.condizione,
               sel.parametri, {QStringLiteral("NumCom")})
             .isEmpty();
    if (esistenti) {
        const int scelta = ctx.Domanda(QStringLiteral("Chiusura riepilogativa già effettuata") + CRLF +
                                           QStringLiteral("Si vuole ristampare o rielaborare"),
                                       {QStringLiteral("Ri&stampare"), QStringLiteral("Ri&elaborare")});
        if (scelta == 1) {
            s.mbRistampa = true;
            return true;
        }
        // No answer (another message was on screen) deletes nothing.
        if (scelta != 2)
            return false;
    }
    if (ctx.primaDiScrivere && !ctx.primaDiScrivere())
        return false;

    // The old rows go only with the new ones.
    TransAzienda trans(db, ctx.conn, TransAzienda::Inizio::Immediato);
    if (!trans.Attiva())
        throw ErroreEsecuzione(0, trans.Errore());
    // What the year's periods took in of its credit, and what the request's rows paid, as stored before
    // they go: a request summed again takes in no more than its rows took, and keeps what they paid.
    CreditoRiep::Anno periodi;
    if (!r.obAnnuale) {
        periodi = CreditoRiep::Leggi(db, ctx.conn, r.oiAnno);
        s.mVersati = VersatiMemorizzati(db, ctx.conn, sel);
    }
    // The balance of the annual it replaces, as its sheet printed it: the firm may have paid it.
    const std::optional<AnnualiDaRielaborare::Saldo> saldoDiPrima =
        r.obAnnuale ? AnnualiDaRielaborare::SaldoRiepilogoDitta(db, ctx.conn, r.oiAnno) : std::nullopt;
    Esegui(db, ctx.conn, QStringLiteral("DELETE FROM IvaDichPeriodRiep WHERE ") + sel.condizione,
           sel.parametri);
    FigureStampaRiep::Cancella(db, ctx.conn, sel.condizione, sel.parametri);
    QStringList parole;
    if (r.obAnnuale) {
        const Valuta credito = ScriviAnno(ctx, r, s, rec2);
        const std::optional<AnnualiDaRielaborare::Saldo> saldo =
            AnnualiDaRielaborare::SaldoRiepilogoDitta(db, ctx.conn, r.oiAnno);
        if (saldoDiPrima && saldo)
            parole << AnnualiDaRielaborare::MsgSostituita(
                QStringLiteral("chiusura riepilogativa annuale del %1").arg(r.oiAnno), *saldoDiPrima, *saldo,
                FormatoImporti);
        if (s.mbCreditoAnnoIgnoto)
            parole << MsgAnnualeSenzaAnnualePrecedente(r.oiAnno, s.muCreditoAnnoPrec);
        const CreditoRiep::Anno seguente = CreditoRiep::Leggi(db, ctx.conn, qint16(r.oiAnno + 1));
        if (!seguente.periodi.isEmpty())
            parole << CreditoRiep::MsgCreditoAnnoSeguente(r.oiAnno, credito, seguente);
    } else {
        parole = ScriviPeriodo(ctx, r, s, rec2, rec3, periodi, apertura);
    }
    if (!trans.Conferma())
        throw ErroreEsecuzione(0, trans.Errore());
    parole.removeAll(QString());
    if (!parole.isEmpty())
        ctx.Messaggio(parole.join(CRLF));
    return true;
}

} // namespace

namespace ChiRiep
{

QString ChiaveBlocco(qint16 anno, qint16 numCom)
{
    return BloccoLibro::Chiave(
        {QStringLiteral("IvaDichPeriodRiep"), QString::number(anno), QString::number(numCom)});
}

Selezione SelezioneRichiesta(const RichiestaRiep &r, bool mensile)
{
    Selezione s{QStringLiteral("Anno = ? AND NumCom = ?"), {Variant(r.oiAnno), Variant(r.NumCom())}};
    // With monthly activities a month's own module; a quarter's last month takes the modules
    // written after it too (the quarterly activities and the fourth quarter's further row).
    if (!r.obAnnuale && mensile) {
        if (r.oiMese % 3 == 0) {
            s.condizione += QStringLiteral(" AND Modulo >= 3");
        } else {
            s.condizione += QStringLiteral(" AND Modulo = ?");
            s.parametri << Variant(qint16(mainStLumbra::MeseNelTrim(r.oiMese)));
        }
    }
    return s;
}

bool ElaboraDati(const ContestoRiep &ctx, const RichiestaRiep &richiesta, StatoRiep &stato)
{
    try {
        return Elabora(ctx, richiesta, stato);
    } catch (const ErroreEsecuzione &e) {
        ctx.Errore(e.descrizione());
    } catch (const std::exception &e) {
        ctx.Errore(QString::fromUtf8(e.what()));
    }
    return false;
}

void CercaDatiPrec(DbConnessioni &db, const QString &conn, const RichiestaRiep &richiesta,
                   bool pbTrimestraleRec2, StatoRiep &stato)
{
    const qint16 m = richiesta.oiMese;
    const qint16 modulo = qint16(mainStLumbra::MeseNelTrim(m));
    const bool stessaCom = stato.mbMensile && modulo != 1;
    const qint16 nPrec = stessaCom ? richiesta.NumCom() : qint16(richiesta.NumCom() - 1);
    const auto prec = RigaPrecedente(db, conn, richiesta, stato.mbMensile, pbTrimestraleRec2,
                                     {QStringLiteral("Mese"), QStringLiteral("Trimestre"),
                                      QStringLiteral("IvaDichPerCamp3"), QStringLiteral("CreditoCompRimasto"),
                                      QStringLiteral("IvaDovutaPer"), QStringLiteral("IvaCreditoPer"),
                                      QStringLiteral("CredRimb"), QStringLiteral("IvaDichPerImp6")});
    // What the request takes in of the firm's credit (muCreditoAnnoNuovo, set by its caller) enters the
    // offsettable credit with its first row.
    if (!prec) {
        stato.mRiportati = RiportatiRiep();
        stato.mRiportati.muCreditoAnnoNuovo = stato.muCreditoAnnoNuovo;
        stato.mRiportati.muF24Oltre = stato.muF24Oltre;
        stato.mRiportati.muF24Tolti = stato.muF24Tolti;
        stato.mbPrimoNoForz = false;
        stato.muCreditIvaCompPrec = Valuta();
        return;
    }

    // The summary's own row, written "S" or "N": a mark no rule reads stops the request, and the
    // rows it deleted come back with the transaction.
    const std::optional<bool> forzatoPrec = Flag(*prec, QStringLiteral("IvaDichPerCamp3"));
    if (!forzatoPrec)
        throw ErroreEsecuzione(0, QStringLiteral("La chiusura riepilogativa precedente non è leggibile: ") +
                                      ColonneIvaDichPeriod::FlagNonValido(
                                          QStringLiteral("IvaDichPerCamp3"),
                                          prec->value(QStringLiteral("IvaDichPerCamp3")).toString()));
    if (*forzatoPrec && !stato.mbIvaDichPerCamp3) {
        // The mark "previous year's credit forced" has just ended: what is left of that credit is
        // what the year's earlier rows did not use.
        stato.mbPrimoNoForz = true;
        QList<Variant> somme{Variant(richiesta.oiAnno), Variant(nPrec)};
        if (stessaCom)
            somme << Variant(nPrec) << Variant(modulo);
        const auto usato = PrimaRiga(
            db, conn,
            QStringLiteral(
                "SELECT SUM(CreditIvaComp) AS Credit, SUM(CredF24) AS CredF24,"
                " SUM(IvaDichPerImp14) AS IvaDichPerImp14 FROM IvaDichPeriodRiep WHERE Anno = ? AND ") +
                (stessaCom ? QStringLiteral("(NumCom < ? OR (NumCom = ? AND Modulo < ?))")
                           : QStringLiteral("NumCom <= ?")),
            somme, {QStringLiteral("Credit"), QStringLiteral("CredF24"), QStringLiteral("IvaDichPerImp14")});
        stato.muCreditIvaCompPrec = usato ? Importo(*usato, QStringLiteral("Credit")) +
                                                Importo(*usato, QStringLiteral("CredF24")) +
                                                Importo(*usato, QStringLiteral("IvaDichPerImp14"))
                                          : Valuta();
        stato.mRiportati.muCreditoCompRimasto = stato.muCreditoAnnoPrec - stato.muCreditIvaCompPrec;
        stato.mRiportati.muCreditoAnnoNuovo = Valuta();
    } else {
        stato.mbPrimoNoForz = false;
        stato.mRiportati.muCreditoCompRimasto = Importo(*prec, QStringLiteral("CreditoCompRimasto"));
        stato.mRiportati.muCreditoAnnoNuovo = stato.muCreditoAnnoNuovo;
        stato.muCreditIvaCompPrec = Valuta();
    }
    stato.mRiportati.muF24Oltre = stato.muF24Oltre;
    stato.mRiportati.muF24Tolti = stato.muF24Tolti;

    // The previous row's debt comes in when its own period carried it under the minimum payment.
    const Valuta dovuta = Importo(*prec, QStringLiteral("IvaDovutaPer"));
    const qint16 mese = UtilComuni::AInteger(prec->value(QStringLiteral("Mese")));
    const bool mensile = mese > 0;
    const int periodo = mensile ? mese : UtilComuni::AInteger(prec->value(QStringLiteral("Trimestre")));
    stato.mRiportati.muIvaNonVersMin =
        ChiuIva::ImportoRinviato(dovuta, stato.muImpMinVersIva, richiesta.oiAnno, periodo,
                                 mensile ? u"M" : u"T", ChiRiep::LireEuro)
            ? dovuta
            : Valuta();
    stato.mRiportati.muCreditoPrec = std::max(Valuta(), Importo(*prec, QStringLiteral("IvaCreditoPer")) -
                                                            Importo(*prec, QStringLiteral("CredRimb")) -
                                                            Importo(*prec, QStringLiteral("IvaDichPerImp6")));
}

void CalcRiepAnn(DbConnessioni &db, const QString &conn, qint16 anno, bool pbMese, StatoRiep &stato)
{
    const QStringList campi{QStringLiteral("SumCredSpecDetr"),    QStringLiteral("SumAccontoVers"),
                            QStringLiteral("SumIvaDichPerImp13"), QStringLiteral("SumIvaDichPerImp6"),
                            QStringLiteral("SumCredF24"),         QStringLiteral("SumCredRimb"),
                            QStringLiteral("SumInteressi"),       QStringLiteral("SumImpVersato")};
    const auto somme = PrimaRiga(
        db, conn,
        QStringLiteral(
            "SELECT SUM(CredSpecDetr) AS SumCredSpecDetr, SUM(AccontoVers) AS SumAccontoVers,"
            " SUM(IvaDichPerImp13) AS SumIvaDichPerImp13, SUM(IvaDichPerImp6) AS SumIvaDichPerImp6,"
            " SUM(CredF24) AS SumCredF24, SUM(CredRimb) AS SumCredRimb, SUM(Interessi) AS SumInteressi,"
            " SUM(ImpVersato) AS SumImpVersato FROM IvaDichPeriodRiep WHERE Anno = ? AND NumCom < ?") +
            (pbMese ? QStringLiteral(" AND Mese IS NOT NULL") : QStringLiteral(" AND Mese IS NULL")),
        {Variant(anno), Variant(qint16(98))}, campi);
    if (!somme)
        return;
    SlotRiep somma;
    somma.muCredSpecDetr = Importo(*somme, QStringLiteral("SumCredSpecDetr"));
    somma.muAccontoVers = Importo(*somme, QStringLiteral("SumAccontoVers"));
    somma.muIvaDichPerImp13 = Importo(*somme, QStringLiteral("SumIvaDichPerImp13"));
    somma.muIvaDichPerImp6 = Importo(*somme, QStringLiteral("SumIvaDichPerImp6"));
    somma.muCredF24 = Importo(*somme, QStringLiteral("SumCredF24"));
    somma.muCredRimb = Importo(*somme, QStringLiteral("SumCredRimb"));
    somma.muInteressi = Importo(*somme, QStringLiteral("SumInteressi"));
    somma.muImpVersato = Importo(*somme, QStringLiteral("SumImpVersato"));
    stato.Slot(pbMese ? 1 : 2).SommaVersamenti(somma, true);
}

bool InserisciRec(DbConnessioni &db, const QString &conn, const RichiestaRiep &richiesta, StatoRiep &stato,
                  const PosizioneRiga &posizione, const ChiuIva::DecimaliValuta &decimali, QString *errore)
{
    const RigaComposta composta = ComponiRiga(richiesta, stato, posizione, decimali);
    if (!InserisciRiga(db, conn, composta.riga, errore))
        return false;
    stato.mRiportati = composta.riportati;
    return true;
}

} // namespace ChiRiep
