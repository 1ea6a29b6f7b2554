#include "GioBolla.h"

#include "AppoTemp.h"
#include "AvanzElab.h"
#include "BloccoLibro.h"
#include "ChiaviSelezioni.h"
#include "DbConnessioni.h"
#include "DbRecordset.h"
#include "ElencoIndicatori.h"
#include "ElencoValori.h"
#include "FiltroGiornale.h"
#include "PagineLibro.h"
#include "ProtocolloLibro.h"
#include "RegolaIntestazione.h"
#include "RigheMancanti.h"
#include "SqlLibri.h"
#include "UtilComuni.h"

#include <algorithm>
#include <memory>

namespace
{

Variant Stato(const QString &stato)
{
    return stato.isEmpty() ? Variant::Null() : Variant(stato);
}

DbDialetto::Motore MotoreDb(const ContestoGioBolla &ctx)
{
    return ctx.Db().MotoreDi(ctx.Conn()).value_or(DbDialetto::Motore::SQLite);
}

} // namespace

namespace GioBolla
{

bool LeggiEsercizio(const ContestoGioBolla &ctx, qint16 anno, Esercizio &esercizio, QString *errore)
{
    esercizio = Esercizio();
    return ProtocolloLibro::PrimaRiga(
        ctx,
        QStringLiteral("SELECT TipoContabilita, DataUltArtStamp, ProgrDareGio, ProgrAvereGio,"
                       " UltRigaGiornale, UltPagGiornale FROM TabEseCoge WHERE Anno = ?"),
        {Variant(anno)},
        [&esercizio](DbRecordset &rs, const QString &h) {
            esercizio.trovato = true;
            esercizio.tipoContabilita = rs.Campo(h, QStringLiteral("TipoContabilita")).toString();
            esercizio.dataUltArt = UtilComuni::AData(rs.Campo(h, QStringLiteral("DataUltArtStamp")));
            esercizio.progrDare = UtilComuni::AValuta(rs.Campo(h, QStringLiteral("ProgrDareGio")));
            esercizio.progrAvere = UtilComuni::AValuta(rs.Campo(h, QStringLiteral("ProgrAvereGio")));
            esercizio.ultRiga = UtilComuni::ALong(rs.Campo(h, QStringLiteral("UltRigaGiornale")));
            esercizio.ultPag = UtilComuni::ALong(rs.Campo(h, QStringLiteral("UltPagGiornale")));
        },
        errore);
}

QString ChiaveBlocco(qint16 anno)
{
    return BloccoLibro::Chiave({QStringLiteral("Giornale"), QString::number(anno)});
}

QString MsgInCorso(qint16 anno, const QString &detentore)
{
    return QStringLiteral("La stampa definitiva del giornale dell'anno %1 è in corso ").arg(anno) +
           BloccoLibro::SulTerminale(detentore) + QStringLiteral(": riprovare al suo termine.");
}

QString MsgSenzaTerminale()
{
    return QStringLiteral(
        "Stampa definitiva non consentita: il menu non ha indicato il codice del terminale");
}

QString MsgStampaDaRiprendere(bool interrotta)
{
    return QStringLiteral("La stampa definitiva del giornale ") +
           (interrotta ? QStringLiteral("è stata interrotta") : QStringLiteral("non è stata completata")) +
           QStringLiteral(
               ": nessun movimento è stato dichiarato stampato e i contatori del giornale non sono"
               " stati aggiornati.\r\nAlla prossima apertura della finestra la stampa potrà essere"
               " ripresa con il recupero, che stamperà di nuovo le righe di questa stampa e solo alla"
               " sua fine aggiornerà i contatori e le dichiarerà stampate.");
}

std::unique_ptr<BloccoLibro> PrendiBlocco(const ContestoGioBolla &ctx, qint16 anno, const QString &terminale,
                                          QString *messaggio)
{
    auto blocco = std::make_unique<BloccoLibro>(ctx.Db(), ctx.Conn(), ChiaveBlocco(anno), terminale);
    if (blocco->Preso())
        return blocco;
    if (messaggio)
        *messaggio = blocco->Esito() == BloccoLibro::Stato::Occupato
                         ? MsgInCorso(anno, blocco->Detentore())
                         : QStringLiteral("Impossibile riservare il giornale dell'anno %1: %2")
                               .arg(anno)
                               .arg(blocco->Errore());
    return nullptr;
}

int ScriviFase(const ContestoGioBolla &ctx, SelGioBolla &sel, qint16 fase)
{
    return ProtocolloLibro::ScriviFase(ctx, sel.gsTermAppGio, sel.gsIdPrgGio, fase, sel.giFaseGio);
}

int AggiornaStatoGio(const ContestoGioBolla &ctx, const SelGioBolla &sel, const QString &stato, int modo)
{
    QList<Variant> parametri{Stato(stato)};
    QString sql;
    switch (modo) {
    case 0:
        sql = QStringLiteral("UPDATE MovPnTes SET StatoGio = ? WHERE ") + FiltroGiornale::InStato("");
        break;
    case 1:
        // Every line of the headers this print marked: it printed them all.
        sql = QStringLiteral("UPDATE MovPnDett SET StatoGio = ? WHERE EXISTS (SELECT 1 FROM MovPnTes"
                             " WHERE MovPnTes.Anno = MovPnDett.Anno AND MovPnTes.NumReg = MovPnDett.NumReg"
                             " AND ") +
              FiltroGiornale::InStato("E");
        break;
    default:
        sql = QStringLiteral("UPDATE MovPnTes SET StatoGio = ? WHERE ") + FiltroGiornale::InStato("E");
        break;
    }
    sql += FiltroGiornale::Testate(sel, MotoreDb(ctx), parametri);
    if (modo == 1)
        sql += QStringLiteral(")");
    const auto esito = ctx.Db().Esegui(ctx.Conn(), sql, parametri);
    if (!esito.ok()) {
        ctx.Errore(esito.errore);
        return 1;
    }
    return 0;
}

bool LasciaPrimaRiga(const SelGioBolla &sel, std::optional<qint32> dopo)
{
    // Lines up to the last one printed well keep their numbers and print nothing (StGioBolla).
    return sel.glUltRigaBuona > std::max(sel.glUltRigaPerPrec, dopo.value_or(0));
}

std::optional<qint32> InizioCatena(const SelGioBolla &sel)
{
    if (sel.glRigaBuonaCatena)
        return sel.glRigaBuonaCatena;
    if (PagineLibro::InizioCatenaDelPeriodo(sel.glPaginaCatena, sel.glPaginaInterrotta))
        return std::nullopt;
    return sel.glRigaBuonaInterrotta;
}

namespace
{

// sel restarting where its dead print restarted.
SelGioBolla DallaRipresaDellaInterrotta(const SelGioBolla &sel)
{
    SelGioBolla s = sel;
    s.glUltRigaBuona = sel.glRigaBuonaInterrotta.value_or(0);
    return s;
}

} // namespace

std::optional<PagineLibro::FogliTenuti> TenutiDallaInterrotta(const SelGioBolla &sel, qint32 ultRiga)
{
    SelGioBolla morta = DallaRipresaDellaInterrotta(sel);
    morta.glUltRigaPerPrec = ultRiga;
    return PagineLibro::TenutiDallaInterrotta(sel.glPaginaCatena, sel.glPaginaInterrotta,
                                              LasciaPrimaRiga(morta, InizioCatena(sel)));
}

bool RistampaITenuti(const SelGioBolla &sel)
{
    return LasciaPrimaRiga(DallaRipresaDellaInterrotta(sel), sel.glUltRigaBuona);
}

bool ProgressiviAllaRiga(const ContestoGioBolla &ctx, const SelGioBolla &sel, const Esercizio &es,
                         qint32 riga, Progressivi &progressivi, QString *errore)
{
    progressivi = Progressivi{es.progrDare, es.progrAvere};
    if (riga <= es.ultRiga)
        return true;
    QList<Variant> parametri;
    const QString sql = FiltroGiornale::Stampa(sel, MotoreDb(ctx), parametri);
    // Numbered as the print numbers its rows, every row a line; those up to the stored last line are in
    // the stored progressives already.
    qint32 numero = sel.glUltRigaPerPrec;
    return ProtocolloLibro::RigheFinche(
        ctx, sql, parametri,
        [&](DbRecordset &rs, const QString &h) {
            if (++numero > riga)
                return false;
            if (numero > es.ultRiga) {
                const Valuta importo = UtilComuni::AValuta(rs.Campo(h, QStringLiteral("Importo")));
                if (DbDialetto::IndicatoreDi(rs.Campo(h, QStringLiteral("DareAvere")).toString()) == u"D")
                    progressivi.dare += importo;
                else
                    progressivi.avere += importo;
            }
            return true;
        },
        errore);
}

bool ProgressiviDelLibro(const SelGioBolla &sel, const Esercizio &es, bool recupero)
{
    if (recupero)
        return sel.glUltRigaPerPrec == es.ultRiga;
    return sel.glUltRigaBuona >= es.ultRiga && sel.glUltRigaPerPrec <= es.ultRiga;
}

Progressivi AiDecimaliMostrati(const ContestoGioBolla &ctx, const Progressivi &progressivi)
{
    const int decimali = ctx.libro.decimaliMoneta;
    return {UtilComuni::Arrotonda(progressivi.dare, 'A', 1, -decimali),
            UtilComuni::Arrotonda(progressivi.avere, 'A', 1, -decimali)};
}

bool RigheDellaStampa(const ContestoGioBolla &ctx, const SelGioBolla &sel, qint32 &righe, QString *errore)
{
    righe = 0;
    QList<Variant> parametri;
    const QString sql = QStringLiteral("SELECT COUNT(*) AS n FROM (") +
                        FiltroGiornale::Stampa(sel, MotoreDb(ctx), parametri) + QStringLiteral(") righe");
    return ProtocolloLibro::PrimaRiga(
        ctx, sql, parametri,
        [&righe](DbRecordset &rs, const QString &h) {
            righe = UtilComuni::ALong(rs.Campo(h, QStringLiteral("n")));
        },
        errore);
}

namespace
{

// Why a reprint of sel, which takes righe lines, would number one past the year's stored last line (es):
// empty when it would not.
QString OltreLUltimaRiga(const SelGioBolla &sel, const Esercizio &es, qint32 righe)
{
    const qint64 ultimo = qint64(sel.glUltRigaPerPrec) + righe;
    if (ultimo <= es.ultRiga)
        return {};
    const QString ultima = QStringLiteral("l'ultima riga stampata del giornale dell'anno %1, la %2")
                               .arg(sel.giAnnoEseGio)
                               .arg(es.ultRiga);
    const QString precedente = QStringLiteral("l'ultima riga stampata nel periodo precedente indicata, %1")
                                   .arg(sel.glUltRigaPerPrec);
    // Not even from the start of the year: the counters count fewer lines than those printed.
    if (righe > es.ultRiga)
        return QStringLiteral(
                   "le %1 righe che la ristampa prende sono più di quelle che i contatori del"
                   " giornale dell'anno %2 contano come stampate: i contatori sono indietro rispetto"
                   " alle righe stampate, e nessuna ultima riga del periodo precedente fa stare la"
                   " ristampa fra le righe del giornale.\r\nCorreggere i contatori del giornale"
                   " dell'anno (TabEseCoge) prima di ristampare.")
            .arg(righe)
            .arg(sel.giAnnoEseGio);
    if (righe == 0)
        return precedente + QStringLiteral(" segue ") + ultima +
               QStringLiteral(".\r\nIndicare la %1 o una riga precedente.").arg(es.ultRiga);
    const QString prese = righe == 1 ? QStringLiteral("la riga che la ristampa prende")
                                     : QStringLiteral("le %1 righe che la ristampa prende").arg(righe);
    return precedente + QStringLiteral(", e ") + prese +
           QStringLiteral(" porterebbero la numerazione alla riga %1, oltre ").arg(ultimo) + ultima +
           QStringLiteral(
               ": la ristampa darebbe alle righe numeri che non sono i loro.\r\nIndicare come ultima"
               " riga stampata nel periodo precedente quella che i fogli del giornale mostrano"
               " prima del periodo, al più la %1. Se i fogli ne mostrano una più alta, il periodo"
               " prende anche righe numerate da altre stampe definitive: ristampare il periodo di"
               " una sola stampa definitiva.")
               .arg(es.ultRiga - righe);
}

} // namespace

bool RipresaDelLibro(const ContestoGioBolla &ctx, const SelGioBolla &sel, const Esercizio &es, bool recupero,
                     QString &rifiuto, std::optional<Progressivi> &libro, QString *errore)
{
    rifiuto.clear();
    libro.reset();
    if (!recupero) {
        // Lines numbered past the stored last line would move the year's counters, or stand on the sheets
        // with other numbers than the book's.
        qint32 righe = 0;
        if (!RigheDellaStampa(ctx, sel, righe, errore))
            return false;
        rifiuto = OltreLUltimaRiga(sel, es, righe);
        if (!rifiuto.isEmpty())
            return true;
        // From before the stored last line: no progressive of the book is kept at its line.
        if (sel.glUltRigaBuona < es.ultRiga)
            return true;
    }
    // A final print's counters go on from the stored last line (AggiornaEsercizio).
    if (!ProgressiviDelLibro(sel, es, recupero)) {
        rifiuto = QStringLiteral("l'ultima riga stampata nel periodo precedente indicata, %1, non è l'ultima"
                                 " riga stampata del giornale dell'anno %2, la %3: la stampa interrotta ne"
                                 " continua la numerazione e i progressivi.\r\nIndicare la %3.")
                      .arg(sel.glUltRigaPerPrec)
                      .arg(sel.giAnnoEseGio)
                      .arg(es.ultRiga);
        return true;
    }
    Progressivi esatti;
    if (!ProgressiviAllaRiga(ctx, sel, es, sel.glUltRigaBuona, esatti, errore))
        return false;
    // The fields show the progressives at the currency's decimals: figures kept to the ten-thousandth (an
    // import's) are typed as shown, and the print carries the book's own.
    const Progressivi mostrati = AiDecimaliMostrati(ctx, esatti);
    const Progressivi indicati{sel.gdProgrDareRist, sel.gdProgrAvereRist};
    if (AiDecimaliMostrati(ctx, indicati) == mostrati) {
        libro = esatti;
        return true;
    }
    const auto importo = [&ctx](Valuta v) {
        return UtilComuni::Formatta(Variant(v), UtilComuni::MascheraNumero(ctx.libro.decimaliMoneta));
    };
    rifiuto =
        QStringLiteral("i progressivi indicati, DARE %1 e AVERE %2, non sono quelli del giornale alla riga"
                       " %3, DARE %4 e AVERE %5: i totali che il giornale riporta devono essere quelli"
                       " delle sue righe.\r\nIndicare DARE %4 e AVERE %5.")
            .arg(importo(indicati.dare), importo(indicati.avere), QString::number(sel.glUltRigaBuona),
                 importo(mostrati.dare), importo(mostrati.avere));
    return true;
}

int PrimaPagina(const ContestoGioBolla &ctx, qint16 anno, qint32 campo, std::optional<qint32> proposta,
                qint32 &pagina, bool recupero, std::optional<qint32> interrotta, bool tiene)
{
    const auto libro = PagineLibro::Libro::Giornale(anno);
    PagineLibro::Contatore contatore;
    QString errore;
    if (!PagineLibro::Leggi(ctx.Db(), ctx.Conn(), libro, contatore, &errore)) {
        ctx.Errore(errore);
        return 1;
    }
    const QString titolo = QStringLiteral("Giornale Bollato");
    if (!contatore.ultima) {
        ctx.Messaggio(PagineLibro::Fermata(Fermata(1, recupero), contatore.motivo), titolo);
        return 1;
    }
    const PagineLibro::Prima prima = PagineLibro::PrimaPagina(
        libro, *contatore.ultima, campo, proposta, recupero ? interrotta : std::nullopt, recupero && tiene);
    if (!prima.rifiuto.isEmpty()) {
        ctx.Messaggio(PagineLibro::Fermata(Fermata(1, recupero), prima.rifiuto), titolo);
        return PaginaRifiutata;
    }
    if (!prima.avviso.isEmpty())
        ctx.Messaggio(prima.avviso, titolo);
    pagina = prima.pagina;
    return 0;
}

int AggiornaEsercizio(const ContestoGioBolla &ctx, SelGioBolla &sel)
{
    // Read and written in one transaction that holds the write lock from its start.
    const auto contatori = [&] {
        qint32 ultRiga = 0;
        {
            DbRecordset rs;
            const QString h =
                rs.Apri(ctx.Db(), ctx.Conn(),
                        QStringLiteral("SELECT UltRigaGiornale FROM TabEseCoge WHERE TabEseCoge.Anno = ?"),
                        {Variant(sel.giAnnoEseGio)});
            if (h.isEmpty()) {
                ctx.Errore(rs.UltimoErrore());
                return 1;
            }
            const bool trovato = !rs.Vuoto(h);
            if (trovato)
                ultRiga = UtilComuni::ALong(rs.Campo(h, QStringLiteral("UltRigaGiornale")));
            rs.Chiudi(h);
            if (!trovato) {
                ctx.Errore(QStringLiteral("L'anno contabile %1 non è presente negli esercizi (TabEseCoge):"
                                          " i contatori del giornale non possono essere aggiornati.")
                               .arg(sel.giAnnoEseGio));
                return 1;
            }
        }
        // The numbering must go on from where this print started it, or another print has moved the
        // counters meanwhile.
        if (ultRiga != sel.glUltRigaPerPrec) {
            ctx.Errore(
                QStringLiteral(
                    "Il giornale dell'anno %1 risulta stampato fino alla riga %2, mentre questa stampa"
                    " ne continua la numerazione dalla riga %3: i contatori non sono stati aggiornati.")
                    .arg(sel.giAnnoEseGio)
                    .arg(ultRiga)
                    .arg(sel.glUltRigaPerPrec));
            return 1;
        }
        const auto esito = ctx.Db().Esegui(
            ctx.Conn(),
            QStringLiteral("UPDATE TabEseCoge SET UltRigaGiornale = ?, ProgrDareGio = ?, ProgrAvereGio = ?,"
                           " DataUltArtStamp = ? WHERE TabEseCoge.Anno = ?"),
            {Variant(sel.glUltRigaGio), Variant(sel.gdProgrDareGio), Variant(sel.gdProgrAvereGio),
             Variant(sel.gtDataUltArtStamp), Variant(sel.giAnnoEseGio)});
        if (!esito.ok()) {
            ctx.Errore(esito.errore);
            return 1;
        }
        // The last page only rises: a print numbered from below it hands out no page twice.
        QString errore;
        if (sel.giNumPagGio != 0 &&
            !PagineLibro::Alza(ctx.Db(), ctx.Conn(), PagineLibro::Libro::Giornale(sel.giAnnoEseGio),
                               sel.glUltPagGio, &errore)) {
            ctx.Errore(errore);
            return 1;
        }
        return 0;
    };
    return ProtocolloLibro::Contatori(ctx, sel.giFaseGio, contatori, [&] { return ScriviFase(ctx, sel, 3); });
}

namespace
{

// Where the year starts keeping a registration's heading with its first line, once: at the first line this
// print can print, the one after the year's stored last line or after a recovery's restart.
int SegnaLaRegola(const ContestoGioBolla &ctx, const SelGioBolla &sel, RegolaIntestazione::Segno &segno,
                  QString *errore)
{
    const auto riga = [&ctx, &sel](qint32 &r, QString *motivo) {
        Esercizio es;
        if (!LeggiEsercizio(ctx, sel.giAnnoEseGio, es, motivo))
            return false;
        r = std::max(es.ultRiga, sel.glUltRigaBuona) + 1;
        return true;
    };
    return RegolaIntestazione::Scrivi(ctx, sel.giAnnoEseGio, riga, segno, errore) ? 0 : 1;
}

// The final print of the journal: the year, the date basis and the year of the counters go with
// the phase for the recovery, and the year's mark of the heading rule (segno) is kept before it prints;
// the lines are declared printed before their entries.
ProtocolloLibro::Passi PassiDefinitiva(const ContestoGioBolla &ctx, SelGioBolla &sel,
                                       const std::shared_ptr<RegolaIntestazione::Segno> &segno)
{
    ProtocolloLibro::Passi p;
    p.scriviFase = [&ctx, &sel](qint16 fase) { return ScriviFase(ctx, sel, fase); };
    p.salva = [&ctx, &sel, segno](QString *errore) {
        if (sel.SalvaDefinitiva(ctx.Db(), ctx.Conn(), errore) != 0)
            return 1;
        return SegnaLaRegola(ctx, sel, *segno, errore);
    };
    auto foto = std::make_shared<ChiaviSelezioni::Fotografia>();
    p.fotografa = [&ctx, &sel, foto](QString *errore) {
        return sel.FotografaDefinitiva(ctx.Db(), ctx.Conn(), *foto, errore);
    };
    // A recovery refused before its first page printed nothing by the mark it wrote.
    p.ripristina = [&ctx, &sel, foto, segno](QString *errore) {
        if (ChiaviSelezioni::Ripristina(ctx.Db(), ctx.Conn(), *foto, errore) != 0)
            return 1;
        return RegolaIntestazione::Togli(ctx, sel.giAnnoEseGio, *segno, errore) ? 0 : 1;
    };
    p.marca = [&ctx, &sel] { return AggiornaStatoGio(ctx, sel, QStringLiteral("E"), 0); };
    p.smarca = [&ctx, &sel] { return AggiornaStatoGio(ctx, sel, QString(), 2); };
    p.contatori = [&ctx, &sel] { return AggiornaEsercizio(ctx, sel); };
    p.righe = [&ctx, &sel] { return AggiornaStatoGio(ctx, sel, QStringLiteral("S"), 1); };
    p.dichiara = [&ctx, &sel] { return AggiornaStatoGio(ctx, sel, QStringLiteral("S"), 2); };
    p.msgDaRiprendere = [](bool interrotta) { return MsgStampaDaRiprendere(interrotta); };
    p.titolo = QStringLiteral("Giornale Bollato");
    return p;
}

// The road of a final print (no fase) or of its recovery from fase: a print that completed in a year that
// keeps no mark of the heading rule says so once, at its end.
int ConLaRegola(const ContestoGioBolla &ctx, SelGioBolla &sel, const LancioStampa &stampa,
                std::optional<qint16> fase)
{
    const auto segno = std::make_shared<RegolaIntestazione::Segno>();
    EsitoStampa esito = EsitoStampa::Fallita;
    const LancioStampa lancio = [&stampa, &esito] {
        esito = stampa();
        return esito;
    };
    const ProtocolloLibro::Passi passi = PassiDefinitiva(ctx, sel, segno);
    const int fatto = fase ? ProtocolloLibro::Prosegui(ctx, passi, *fase, lancio)
                           : ProtocolloLibro::Avvia(ctx, passi, lancio);
    if (fatto == 0 && esito == EsitoStampa::Completata && !segno->nonConservato.isEmpty())
        ctx.Messaggio(RegolaIntestazione::MsgNonConservato(sel.giAnnoEseGio, segno->nonConservato),
                      QStringLiteral("Giornale Bollato"));
    return fatto;
}

} // namespace

namespace
{

// The states of the headers a print of the kind given takes: a final print the entries it marks and
// those marked "E" that it prints with them.
QStringList StatiDellaStampa(qint16 tipoStampa)
{
    if (tipoStampa == 1)
        return {QString(), QStringLiteral("E")};
    if (tipoStampa == 2)
        return {QStringLiteral("S")};
    return {QString()};
}

// The year's counters a final print continues (ElencoValori): Null or blank read 0 while no registration
// of the year is printed (state "S"), and are named once one is, as is a value that is no number or date.
bool ContatoriIgnoti(const ContestoGioBolla &ctx, qint16 anno, QStringList &cause, QString *errore)
{
    cause.clear();
    // The day of the last entry printed only proposes the next range's start: not among them.
    static const char *const colonne[] = {"UltRigaGiornale", "ProgrDareGio", "ProgrAvereGio",
                                          "UltPagGiornale"};
    QHash<QString, Variant> valori;
    bool stampato = false;
    const bool letto = ProtocolloLibro::PrimaRiga(
        ctx,
        QStringLiteral("SELECT UltRigaGiornale, ProgrDareGio, ProgrAvereGio, UltPagGiornale,"
                       " CASE WHEN EXISTS (SELECT 1 FROM MovPnTes WHERE MovPnTes.Anno = ? AND ") +
            FiltroGiornale::InStato("S") +
            QStringLiteral(") THEN 1 ELSE 0 END AS Stampato FROM TabEseCoge WHERE Anno = ?"),
        {Variant(anno), Variant(anno)},
        [&](DbRecordset &rs, const QString &h) {
            for (const char *c : colonne)
                valori.insert(QString::fromLatin1(c), rs.CampoComeScritto(h, QString::fromLatin1(c)));
            stampato = UtilComuni::ALong(rs.Campo(h, QStringLiteral("Stampato"))) != 0;
        },
        errore);
    if (!letto)
        return false;
    for (const char *c : colonne) {
        const QString colonna = QString::fromLatin1(c);
        const Variant &v = valori.value(colonna);
        const bool leggibile = colonna.startsWith(u"Progr")
                                   ? ElencoValori::LeggiTotale(v, stampato).has_value()
                                   : ElencoValori::LeggiContatore(v, stampato).has_value();
        if (!leggibile && !valori.isEmpty())
            cause << ElencoValori::NonLeggibile(ElencoValori::Di("TabEseCoge", c), v,
                                                QStringLiteral("anno contabile %1").arg(anno));
    }
    return true;
}

// The checks of the entries a print takes that stop it before it writes or prints anything: true when
// it may go on. A preliminary print is only told of the registrations whose state no reading places,
// which it leaves out as every print does.
bool Leggibili(const ContestoGioBolla &ctx, const SelGioBolla &sel, qint16 tipoStampa, bool recupero)
{
    const QString fermata = tipoStampa == 0 ? QString() : Fermata(tipoStampa, recupero);
    QStringList trovate;
    QString errore;
    if (!StatiIgnoti(ctx, sel, trovate, &errore)) {
        ctx.Errore(errore);
        return false;
    }
    if (!trovate.isEmpty()) {
        ctx.Messaggio(MsgStatiIgnoti(trovate, fermata), QStringLiteral("Giornale Bollato"));
        if (tipoStampa != 0)
            return false;
    }
    if (!RigheIgnote(ctx, sel, tipoStampa, trovate, &errore)) {
        ctx.Errore(errore);
        return false;
    }
    if (!trovate.isEmpty()) {
        ctx.Messaggio(MsgRigheIgnote(trovate, Fermata(tipoStampa, recupero)),
                      QStringLiteral("Giornale Bollato"));
        return false;
    }
    // A print that writes the year's counters (a final print, its recovery) or checks its lines against them
    // (a reprint) needs the year's row: without it the whole journal would be printed before the stop.
    if (tipoStampa != 0) {
        const std::optional<bool> esercizio =
            RigheMancanti::Esiste(ctx.Db(), ctx.Conn(), QStringLiteral("TabEseCoge"),
                                  QStringLiteral("Anno = ?"), {Variant(sel.giAnnoEseGio)}, &errore);
        if (!esercizio) {
            ctx.Errore(errore);
            return false;
        }
        if (!*esercizio) {
            ctx.Messaggio(MsgEsercizioMancante(sel.giAnnoEseGio, tipoStampa, recupero),
                          QStringLiteral("Giornale Bollato"));
            return false;
        }
        // A final print and its recovery number the lines and pages and carry the totals on from them; a
        // reprint checks its lines against them.
        if (!ContatoriIgnoti(ctx, sel.giAnnoEseGio, trovate, &errore)) {
            ctx.Errore(errore);
            return false;
        }
        if (!trovate.isEmpty()) {
            ctx.Messaggio(fermata + QStringLiteral(": i contatori del giornale non si possono leggere:\r\n") +
                              trovate.join(QStringLiteral("\r\n")) +
                              QStringLiteral("\r\nIndicarne il valore e ripetere la stampa."),
                          QStringLiteral("Giornale Bollato"));
            return false;
        }
    }
    if (!DatiMancanti(ctx, sel, tipoStampa, trovate, &errore)) {
        ctx.Errore(errore);
        return false;
    }
    if (!trovate.isEmpty()) {
        ctx.Messaggio(tipoStampa == 0
                          ? QStringLiteral("Queste registrazioni rimandano a dati che mancano e ne sono"
                                           " stampate senza:\r\n") +
                                ProtocolloLibro::Elenco(trovate, QStringLiteral("altre"))
                          : RigheMancanti::Messaggio(fermata, trovate),
                      QStringLiteral("Giornale Bollato"));
        if (tipoStampa != 0)
            return false;
    }
    return true;
}

} // namespace

namespace
{

// The restart data of a print that starts after a line, as the book keeps it (RipresaDelLibro): 0 they are;
// 1 a reading error; RipresaRifiutata refused, the user told.
int ControllaRipresa(const ContestoGioBolla &ctx, SelGioBolla &sel, bool recupero)
{
    Esercizio es;
    QString errore;
    QString rifiuto;
    std::optional<Progressivi> libro;
    if (!LeggiEsercizio(ctx, sel.giAnnoEseGio, es, &errore) ||
        !RipresaDelLibro(ctx, sel, es, recupero, rifiuto, libro, &errore)) {
        ctx.Errore(errore);
        return 1;
    }
    if (rifiuto.isEmpty()) {
        // The book's own figures, to the ten-thousandth, whatever the fields rounded.
        if (libro) {
            sel.gdProgrDareRist = libro->dare;
            sel.gdProgrAvereRist = libro->avere;
        }
        return 0;
    }
    ctx.Messaggio(PagineLibro::Fermata(Fermata(recupero ? 1 : sel.giTipoStaGio, recupero), rifiuto),
                  QStringLiteral("Giornale Bollato"));
    return RipresaRifiutata;
}

} // namespace

int Prosegui(const ContestoGioBolla &ctx, SelGioBolla &sel, qint16 fase, const LancioStampa &stampa)
{
    // What the print will take is read again: a registration may have changed since it stopped.
    if ((fase == 1 || fase == 2) && !Leggibili(ctx, sel, 1, true))
        return 1;
    // It carries on the book's lines and progressives: never others typed.
    if (fase == 2) {
        if (const int esito = ControllaRipresa(ctx, sel, true); esito != 0)
            return esito;
    }
    return ConLaRegola(ctx, sel, stampa, fase);
}

bool RegistrazioniSenzaData(const ContestoGioBolla &ctx, const SelGioBolla &sel, QStringList &registrazioni,
                            QString *errore)
{
    registrazioni.clear();
    return ProtocolloLibro::Righe(
        ctx,
        QStringLiteral("SELECT MovPnTes.Anno AS Anno, MovPnTes.NumReg AS NumReg FROM MovPnTes"
                       " WHERE ") +
            FiltroGiornale::InStato("") + QStringLiteral(" AND MovPnTes.Anno = ? AND ") +
            FiltroGiornale::DataRegistrazione(sel, MotoreDb(ctx)) +
            QStringLiteral(" IS NULL ORDER BY MovPnTes.Anno, MovPnTes.NumReg"),
        {Variant(sel.giAnnoGio != 0 ? sel.giAnnoGio : sel.giAnnoEseGio)},
        [&registrazioni](DbRecordset &rs, const QString &h) {
            registrazioni << QStringLiteral("Reg.Nr. %1 Anno %2")
                                 .arg(UtilComuni::ALong(rs.Campo(h, QStringLiteral("NumReg"))))
                                 .arg(UtilComuni::AInteger(rs.Campo(h, QStringLiteral("Anno"))));
        },
        errore);
}

QString MsgSenzaData(const SelGioBolla &sel, const QStringList &registrazioni, bool definitiva)
{
    const QString elenco = ProtocolloLibro::Elenco(registrazioni, QStringLiteral("altre"));
    const QString senza = sel.DataProtocollo()
                              ? QStringLiteral("senza data di registrazione né di protocollo")
                              : QStringLiteral("senza data di registrazione");
    if (definitiva)
        return QStringLiteral("Stampa definitiva non eseguita: queste registrazioni sono %1 e resterebbero"
                              " fuori dal giornale:\r\n")
                   .arg(senza) +
               elenco + QStringLiteral("\r\nIndicarne la data e ripetere la stampa.");
    return QStringLiteral("Queste registrazioni sono %1 e non compaiono nella stampa:\r\n").arg(senza) +
           elenco;
}

QString MsgEsercizioMancante(qint16 anno, qint16 tipoStampa, bool recupero)
{
    // A reprint writes no counter: it checks its lines against them.
    return Fermata(tipoStampa, recupero) + QStringLiteral(": ") + RigheMancanti::Esercizio(anno) +
           (tipoStampa == 2 && !recupero
                ? QStringLiteral(", le righe della ristampa non potrebbero essere controllate con i contatori"
                                 " del giornale.")
                : QStringLiteral(", i contatori del giornale non potrebbero essere aggiornati."));
}

QString Fermata(qint16 tipoStampa, bool recupero)
{
    if (recupero)
        return QStringLiteral("La stampa definitiva interrotta non è stata ripresa");
    switch (tipoStampa) {
    case 1:
        return QStringLiteral("Stampa definitiva non eseguita");
    case 2:
        return QStringLiteral("Ristampa non eseguita");
    default:
        return QStringLiteral("Prestampa non eseguita");
    }
}

bool StatiIgnoti(const ContestoGioBolla &ctx, const SelGioBolla &sel, QStringList &registrazioni,
                 QString *errore)
{
    registrazioni.clear();
    QList<Variant> parametri{Variant(sel.giAnnoGio != 0 ? sel.giAnnoGio : sel.giAnnoEseGio)};
    const QString sql =
        QStringLiteral(
            "SELECT MovPnTes.Anno AS Anno, MovPnTes.NumReg AS NumReg, MovPnTes.StatoGio AS StatoGio"
            " FROM MovPnTes WHERE ") +
        FiltroGiornale::StatoIgnoto() + QStringLiteral(" AND (MovPnTes.Anno = ? OR (1 = 1") +
        FiltroGiornale::Testate(sel, MotoreDb(ctx), parametri) +
        QStringLiteral(")) ORDER BY MovPnTes.Anno, MovPnTes.NumReg");
    return ProtocolloLibro::Righe(
        ctx, sql, parametri,
        [&registrazioni](DbRecordset &rs, const QString &h) {
            registrazioni << QStringLiteral("Reg.Nr. %1 Anno %2, stato '%3'")
                                 .arg(UtilComuni::ALong(rs.Campo(h, QStringLiteral("NumReg"))))
                                 .arg(UtilComuni::AInteger(rs.Campo(h, QStringLiteral("Anno"))))
                                 .arg(UtilComuni::ValoreVisibile(
                                     rs.Campo(h, QStringLiteral("StatoGio")).toString()));
        },
        errore);
}

QString MsgStatiIgnoti(const QStringList &registrazioni, const QString &fermata)
{
    const QString elenco = ProtocolloLibro::Elenco(registrazioni, QStringLiteral("altre"));
    const QString stato =
        QStringLiteral("uno stato del giornale che non è nessuno di quelli previsti (nessuno, 'E', 'S')");
    if (fermata.isEmpty())
        return QStringLiteral("Queste registrazioni hanno %1 e non compaiono nella stampa:\r\n").arg(stato) +
               elenco;
    return fermata + QStringLiteral(": queste registrazioni hanno %1:\r\n").arg(stato) + elenco +
           QStringLiteral("\r\nCorreggerle e ripetere la stampa.");
}

bool RigheIgnote(const ContestoGioBolla &ctx, const SelGioBolla &sel, qint16 tipoStampa, QStringList &righe,
                 QString *errore)
{
    righe.clear();
    const QStringList stati = StatiDellaStampa(tipoStampa);
    QList<Variant> parametri;
    const QString sql =
        QStringLiteral("SELECT MovPnTes.Anno AS Anno, MovPnTes.NumReg AS NumReg, MovPnDett.RigReg AS RigReg,"
                       " MovPnDett.DareAvere AS DareAvere, MovPnDett.TipoPartita AS TipoPartita,"
                       " MovPnDett.TipoCPartita AS TipoCPartita, PianoConti.Tipo AS TipoConto"
                       " FROM (MovPnTes INNER JOIN MovPnDett ON MovPnTes.Anno = MovPnDett.Anno"
                       " AND MovPnTes.NumReg = MovPnDett.NumReg)"
                       " LEFT JOIN PianoConti ON MovPnDett.GruppoPartita = PianoConti.Gruppo"
                       " AND MovPnDett.MastroPartita = PianoConti.Mastro"
                       " AND MovPnDett.ContoPartita = PianoConti.Conto WHERE ") +
        FiltroGiornale::InStati(stati) + FiltroGiornale::Testate(sel, MotoreDb(ctx), parametri) +
        QStringLiteral(" AND (") + FiltroGiornale::LatoIgnoto() + QStringLiteral(" OR ") +
        FiltroGiornale::TipoContoIgnoto(QStringLiteral("MovPnDett.TipoPartita")) + QStringLiteral(" OR ") +
        FiltroGiornale::TipoContoIgnoto(QStringLiteral("MovPnDett.TipoCPartita")) + QStringLiteral(" OR ") +
        FiltroGiornale::TipoContoIgnoto(QStringLiteral("PianoConti.Tipo")) +
        QStringLiteral(") ORDER BY MovPnTes.Anno, MovPnTes.NumReg, MovPnDett.RigReg");
    const auto riga = [&righe](DbRecordset &rs, const QString &h) {
        const auto valore = [&](const char *colonna) {
            return rs.Campo(h, QString::fromLatin1(colonna)).toString();
        };
        QStringList motivi;
        static const ElencoIndicatori::Colonna &dareAvere = ElencoIndicatori::Di("MovPnDett", "DareAvere");
        if (const QString lato = ElencoIndicatori::SegnoNonValido(dareAvere, valore("DareAvere"));
            !lato.isEmpty())
            motivi << lato;
        const struct {
            const char *colonna;
            const char *nome;
        } tipi[] = {{"TipoPartita", "il tipo del conto"},
                    {"TipoCPartita", "il tipo della contropartita"},
                    {"TipoConto", "il tipo del conto nel piano dei conti"}};
        for (const auto &t : tipi) {
            const QString tipo = DbDialetto::IndicatoreDi(valore(t.colonna));
            if (!tipo.isEmpty() && tipo != u"1" && tipo != u"2" && tipo != u"3")
                motivi << QStringLiteral("%1 '%2' non è nessuno di quelli previsti (nessuno, '1', '2', '3')")
                              .arg(QString::fromLatin1(t.nome),
                                   UtilComuni::ValoreVisibile(valore(t.colonna)));
        }
        righe << QStringLiteral("Reg.Nr. %1 Anno %2 riga %3: ")
                         .arg(UtilComuni::ALong(rs.Campo(h, QStringLiteral("NumReg"))))
                         .arg(UtilComuni::AInteger(rs.Campo(h, QStringLiteral("Anno"))))
                         .arg(UtilComuni::ALong(rs.Campo(h, QStringLiteral("RigReg")))) +
                     motivi.join(QStringLiteral("; "));
    };
    return ProtocolloLibro::Righe(ctx, sql, parametri, riga, errore);
}

bool DatiMancanti(const ContestoGioBolla &ctx, const SelGioBolla &sel, qint16 tipoStampa,
                  QStringList &registrazioni, QString *errore)
{
    RigheMancanti::Selezione s;
    s.da = FiltroGiornale::Righe();
    s.dove = FiltroGiornale::InStati(StatiDellaStampa(tipoStampa)) +
             FiltroGiornale::Testate(sel, MotoreDb(ctx), s.parametri);
    s.documento = QStringList{QStringLiteral("MovPnTes.Anno"), QStringLiteral("MovPnTes.NumReg")};
    s.nome = [](const QList<Variant> &v) {
        return QStringLiteral("Reg.Nr. %1 Anno %2")
            .arg(UtilComuni::ALong(v.at(1)))
            .arg(UtilComuni::AInteger(v.at(0)));
    };
    s.ordine = QStringLiteral("MovPnTes.Anno, MovPnTes.NumReg, MovPnDett.RigReg");
    const QList<RigheMancanti::Ricerca> ricerche{
        {QStringLiteral("Causali.Causale IS NULL AND ") +
             RigheMancanti::Memorizzata(QStringLiteral("MovPnTes.Causale")),
         {QStringLiteral("MovPnTes.Causale")},
         RigheMancanti::Causale()},
        {QStringLiteral("MovPnDett.RigReg IS NOT NULL AND PianoConti.Conto IS NULL AND ") +
             RigheMancanti::ContoMemorizzato(QStringLiteral("MovPnDett")),
         {QStringLiteral("MovPnDett.TipoPartita"), QStringLiteral("MovPnDett.GruppoPartita"),
          QStringLiteral("MovPnDett.MastroPartita"), QStringLiteral("MovPnDett.ContoPartita"),
          QStringLiteral("MovPnDett.RigReg")},
         RigheMancanti::Conto(QStringLiteral("della riga %5"))}};
    return RigheMancanti::Cerca(ctx.Db(), ctx.Conn(), s, ricerche, registrazioni, errore);
}

QString MsgRigheIgnote(const QStringList &righe, const QString &fermata)
{
    return fermata +
           QStringLiteral(
               ": in queste righe il segno (Dare o Avere) o il tipo di un conto ha un valore che il"
               " giornale non sa leggere:\r\n") +
           ProtocolloLibro::Elenco(righe, QStringLiteral("altre")) +
           QStringLiteral("\r\nCorreggerle e ripetere la stampa.");
}

int StampaGiornale(const ContestoGioBolla &ctx, SelGioBolla &sel, const LancioStampa &stampa)
{
    if (sel.giTipoStaGio != 0 && sel.gsTerminaleGio.trimmed().isEmpty()) {
        ctx.Messaggio(MsgSenzaTerminale(), QStringLiteral("Giornale Bollato"));
        return 1;
    }
    QString errore;
    // Every operation goes in the journal (art. 2216 c.c.): a final print that would pass over
    // some stops before it writes anything.
    if (sel.giTipoStaGio != 2) {
        QStringList senzaData;
        if (!RegistrazioniSenzaData(ctx, sel, senzaData, &errore)) {
            ctx.Errore(errore);
            return 1;
        }
        if (!senzaData.isEmpty()) {
            ctx.Messaggio(MsgSenzaData(sel, senzaData, sel.giTipoStaGio == 1),
                          QStringLiteral("Giornale Bollato"));
            if (sel.giTipoStaGio == 1)
                return 1;
        }
    }
    // Entries no reading places would be passed over, or printed on a side or under an account
    // the print cannot tell: a print that writes, or prints them, stops before it does.
    if (!Leggibili(ctx, sel, sel.giTipoStaGio, false))
        return 1;
    if (sel.giTipoStaGio == 2) {
        if (const int esito = ControllaRipresa(ctx, sel, false); esito != 0)
            return esito;
    }
    if (AppoTemp::CancAppoTemp(ctx.Db(), ctx.Conn(), sel.gsTermAppGio, sel.gsIdPrgGio, &errore) != 0) {
        ctx.Errore(errore);
        return 1;
    }
    sel.giFaseGio = 0;
    if (sel.Salva(ctx.Db(), ctx.Conn(), &errore) != 0) {
        ctx.Messaggio(errore, QString());
        return 1;
    }
    if (sel.giTipoStaGio == 1) {
        // It starts a chain of its own: no dead print's first page goes with it.
        sel.glPaginaInterrotta.reset();
        sel.glPaginaCatena.reset();
        return ConLaRegola(ctx, sel, stampa, std::nullopt);
    }

    const EsitoStampa esito = stampa();
    if (esito == EsitoStampa::FinestraScaricata)
        return 1;
    ctx.Passo("stampato");
    // A reprint writes none of the year's counters, which are the final prints': it numbers no line past
    // them (RipresaDelLibro).
    if (sel.giTipoStaGio != 2 || esito == EsitoStampa::NienteDaStampare)
        return 0;
    return esito == EsitoStampa::Completata ? 0 : 1;
}

Quadratura ControllaQuadratura(const ContestoGioBolla &ctx, const SelGioBolla &sel)
{
    Quadratura q;
    AvanzElab avanz;
    avanz.ImpostaForm(AvanzElab::FinestraProgramma());
    avanz.Avvia(QStringLiteral("Controllo quadratura registrazioni"), 0);
    QList<Variant> parametri;
    const QString da =
        QStringLiteral(" FROM MovPnDett INNER JOIN MovPnTes ON MovPnDett.Anno = MovPnTes.Anno"
                       " AND MovPnDett.NumReg = MovPnTes.NumReg WHERE NOT ") +
        FiltroGiornale::InStato("S") +
        SqlLibri::DateRegistrazione(ctx.libro.Motore(), sel.gtDataRegDaGio, sel.gtDataRegAGio, parametri) +
        (sel.giAnnoGio != 0 ? QStringLiteral(" AND MovPnTes.Anno = ?") : QString());
    if (sel.giAnnoGio != 0)
        parametri << Variant(sel.giAnnoGio);
    const auto registrazione = [](DbRecordset &rs, const QString &h) {
        return QStringLiteral("nr. ") + rs.Campo(h, QStringLiteral("NumReg")).toString() +
               QStringLiteral(" del ") +
               UtilComuni::Formatta(Variant(UtilComuni::AData(rs.Campo(h, QStringLiteral("DataReg")))),
                                    QStringLiteral("dd/mm/yyyy"));
    };
    // A line on neither side balances nothing: it is named before any sum is judged.
    const bool letto = ProtocolloLibro::PrimaRiga(
        ctx,
        QStringLiteral(
            "SELECT MovPnTes.NumReg AS NumReg, MovPnTes.DataReg AS DataReg, MovPnDett.RigReg AS RigReg,"
            " MovPnDett.DareAvere AS DareAvere") +
            da + QStringLiteral(" AND ") + FiltroGiornale::LatoIgnoto() +
            QStringLiteral(
                " ORDER BY MovPnTes.Anno, MovPnTes.DataReg, MovPnTes.NumReg, MovPnDett.RigReg LIMIT 1"),
        parametri,
        [&](DbRecordset &rs, const QString &h) {
            q.risultato = 1;
            q.msg = QStringLiteral("Esistono registrazioni con righe né in Dare né in Avere : ") +
                    registrazione(rs, h) +
                    QStringLiteral(", riga %1 con il segno '%2'")
                        .arg(UtilComuni::ALong(rs.Campo(h, QStringLiteral("RigReg"))))
                        .arg(UtilComuni::ValoreVisibile(rs.Campo(h, QStringLiteral("DareAvere")).toString()));
        },
        &q.msg);
    if (!letto) {
        q.risultato = 1;
        q.errore = true;
        return q;
    }
    if (q.risultato != 0)
        return q;
    // Unbalanced: debit and credit lines differ by more than a millionth; a missing amount is 0.
    const QString sql =
        QStringLiteral(
            "SELECT MovPnTes.Anno AS Anno, MovPnTes.NumReg AS NumReg, MovPnTes.DataReg AS DataReg") +
        da +
        QStringLiteral(" GROUP BY MovPnTes.Anno, MovPnTes.NumReg, MovPnTes.DataReg"
                       " HAVING ABS(SUM(CASE WHEN ") +
        FiltroGiornale::Lato("D") +
        QStringLiteral(" THEN COALESCE(MovPnDett.Importo,0) ELSE 0 END) - SUM(CASE WHEN ") +
        FiltroGiornale::Lato("A") +
        QStringLiteral(" THEN COALESCE(MovPnDett.Importo,0) ELSE 0 END)) > 0.000001"
                       " ORDER BY MovPnTes.Anno, MovPnTes.DataReg, MovPnTes.NumReg");
    if (!ProtocolloLibro::PrimaRiga(
            ctx, sql, parametri,
            [&](DbRecordset &rs, const QString &h) {
                q.risultato = 1;
                q.msg = QStringLiteral("Esistono registrazioni che non quadrano : ") + registrazione(rs, h);
            },
            &q.msg)) {
        q.risultato = 1;
        q.errore = true;
    }
    return q;
}

bool MovimentoPrecedente(const ContestoGioBolla &ctx, qint16 anno, const QDate &dataDa,
                         Precedente &precedente, QString *errore)
{
    precedente = Precedente();
    QList<Variant> parametri{Variant(anno)};
    QString sql =
        QStringLiteral("SELECT MovPnTes.Anno AS Anno, MovPnTes.NumReg AS NumReg, MovPnTes.DataReg AS DataReg"
                       " FROM MovPnTes WHERE ") +
        FiltroGiornale::InStato("") + QStringLiteral(" AND MovPnTes.Anno <= ?");
    if (!Data::EVuota(dataDa)) {
        // Text that is no date is none: a registration without one is named by the
        // final print's own check.
        sql += QStringLiteral(" AND ") + ctx.Db().DataONull(ctx.Conn(), QStringLiteral("MovPnTes.DataReg")) +
               QStringLiteral(" < ?");
        parametri << Variant(dataDa);
    }
    sql += QStringLiteral(" ORDER BY MovPnTes.Anno, MovPnTes.DataReg, MovPnTes.NumReg LIMIT 1");
    const auto leggi = [&precedente](DbRecordset &rs, const QString &h) {
        precedente.trovato = true;
        precedente.anno = UtilComuni::AInteger(rs.Campo(h, QStringLiteral("Anno")));
        precedente.numReg = UtilComuni::ALong(rs.Campo(h, QStringLiteral("NumReg")));
        precedente.dataReg = UtilComuni::AData(rs.Campo(h, QStringLiteral("DataReg")));
    };
    return ProtocolloLibro::PrimaRiga(ctx, sql, parametri, leggi, errore);
}

} // namespace GioBolla
