#include "RegIva.h"

#include "AziendaUtilDb.h"
#include "CensimentoIva.h"
#include "ChiaviSelezioni.h"
#include "Data.h"
#include "DatiInizialiIva.h"
#include "DbConnessioni.h"
#include "DbDialetto.h"
#include "DbIva.h"
#include "DbRecordset.h"
#include "DestinazioneIva.h"
#include "ElencoIndicatori.h"
#include "ElencoValori.h"
#include "ErroreIva.h"
#include "FiltroRegistro.h"
#include "PagineLibro.h"
#include "PeriodiStampati.h"
#include "ProtocolloLibro.h"
#include "RecuperoRegIva.h"
#include "RegolaRegIva.h"
#include "RigaSelIva.h"
#include "RigheMancanti.h"
#include "RipresaRegIva.h"
#include "SqlLibri.h"
#include "StatoIva.h"
#include "UtilComuni.h"

#include <QSqlQuery>
#include <algorithm>
#include <memory>
#include <vector>

namespace
{

const QString Titolo = QStringLiteral("Registri IVA");

// An entry's VAT state as the decision reads it (DestinazioneIva::Aggiornata): ' A' and 'a' are "A".
// Every step selects and moves the entries by it, so that each takes exactly the entries the
// decision reads in that state, and writes the plain letter.
QString StatoIn(const QString &stato)
{
    return DbDialetto::IndicatoreTra(QStringLiteral("MovPnTes.StatoIva"), {stato},
                                     DbDialetto::FormaIndicatore::RigaPerRiga);
}

// The ordinary books: those not kept under the margin scheme (their flag read as the decision reads
// flags: ' S' is a margin-scheme book, Null none), with their carriers flag.
RegIva::LetturaLibri Ordinari()
{
    return {QStringLiteral("LibriIva.Trasportatori, LibriIva.Intestazione, LibriIva.Attivita"),
            QStringLiteral(" AND ") + DbDialetto::IndicatoreFuori(QStringLiteral("LibriIva.RegimeMargine"),
                                                                  {QStringLiteral("S")},
                                                                  DbDialetto::FormaIndicatore::RigaPerRiga),
            QString(), true, Titolo};
}

void LeggiRiga(DbRecordset &rs, const QString &h, const RegIva::LetturaLibri &lettura, LibroRegIva &libro)
{
    if (lettura.trasportatori)
        libro.trasportatori =
            DbDialetto::IndicatoreDi(rs.Campo(h, QStringLiteral("Trasportatori")).toString());
    libro.intestazione = rs.Campo(h, QStringLiteral("Intestazione")).toString();
    libro.attivita = rs.Campo(h, QStringLiteral("Attivita")).toString();
}

// Not VAT-updated, row by row on the range's dates: a register never takes a simulation's mark.
QString NonAggiornata()
{
    return StatoIva::NonAggiornataSql(QStringLiteral("MovPnTes.StatoIva"), StatoIva::Marca::Esclusa,
                                      DbDialetto::FormaIndicatore::RigaPerRiga);
}

} // namespace

namespace RegIva
{

int ScriviFase(const ContestoLibro &ctx, SelRegIva &sel, qint16 fase)
{
    return ProtocolloLibro::ScriviFase(ctx, sel.gsTermAppReg, sel.gsIdPrgReg, fase, sel.giFaseReg);
}

int AggiornaStatoIva(const ContestoLibro &ctx, const SelRegIva &sel, const QString &stato, int modo)
{
    QList<Variant> parametri{Variant(stato)};
    const QString sql = QStringLiteral("UPDATE MovPnTes SET StatoIva = ? WHERE ") +
                        StatoIn(QString::fromLatin1(modo == 0 ? "A" : "E")) + QStringLiteral(" AND ") +
                        FiltroRegistro::MovimentiLibro(ctx.libro.Motore(), sel, parametri);
    const auto esito = ctx.Db().Esegui(ctx.Conn(), sql, parametri);
    if (!esito.ok()) {
        ctx.Errore(esito.errore);
        return 1;
    }
    return 0;
}

int AggiornaLibroIva(const ContestoLibro &ctx, SelRegIva &sel, const QString &prefPagine)
{
    auto esegui = [&](const QString &sql, const QList<Variant> &parametri) {
        const auto esito = ctx.Db().Esegui(ctx.Conn(), sql, parametri);
        if (!esito.ok())
            ctx.Errore(esito.errore);
        return esito.ok();
    };
    const auto contatori = [&] {
        // The stored last protocol moves only forward: to a higher number not dated before it. A
        // print without documents leaves it alone.
        if (sel.glUltProtSta > 0 &&
            !esegui(QStringLiteral("UPDATE LibriIva SET UltDocStam = ?, DataUltDocStam = ?"
                                   " WHERE Anno = ? AND TipoReg = ? AND Pref = ?"
                                   " AND (%1 IS NULL OR %1 < ?) AND (%2 IS NULL OR %2 <= ?)")
                        .arg(ctx.Db().NumeroONull(ctx.Conn(), QStringLiteral("UltDocStam")),
                             ctx.Db().DataONull(ctx.Conn(), QStringLiteral("DataUltDocStam"))),
                    {Variant(double(sel.glUltProtSta)), Variant(sel.gtDataUltProtSta),
                     Variant(double(sel.giAnnoReg)), Variant(sel.gsTipoRegistro), Variant(sel.gsPrefCorr),
                     Variant(double(sel.glUltProtSta)), Variant(sel.gtDataUltProtSta)}))
            return 1;
        // The last page goes to the book whose counter the pages continued, only upward (the page rule);
        // pages numbered on another book's counter are recorded as such.
        if (sel.giNumPagReg != 0) {
            const auto pagine = PagineLibro::Libro::Registro(sel.giAnnoReg, sel.gsTipoRegistro, prefPagine);
            const auto stampato =
                PagineLibro::Libro::Registro(sel.giAnnoReg, sel.gsTipoRegistro, sel.gsPrefCorr);
            QString errore;
            if (!PagineLibro::Alza(ctx.Db(), ctx.Conn(), pagine, sel.glPaginaReg - 1, &errore) ||
                (!(pagine == stampato) &&
                 !PagineLibro::RegistraContatore(ctx.Db(), ctx.Conn(), stampato, pagine, &errore))) {
                ctx.Errore(errore);
                return 1;
            }
        }
        return 0;
    };
    return ProtocolloLibro::Contatori(ctx, sel.giFaseReg, contatori, [&] { return ScriviFase(ctx, sel, 3); });
}

QString PrefissoPagine(const ContestoStampaLibro &ctx, const SelRegIva &sel)
{
    return PagineLibro::LibroRegistro(ctx, sel.giAnnoReg, sel.gsTipoRegistro, sel.gsPrefCorr).pref;
}

bool LeggiLibroIva(const ContestoLibro &ctx, const SelRegIva &sel, const QString &prefisso,
                   LibroRegIva &libro)
{
    return LeggiLibro(ctx, sel, prefisso, Ordinari(),
                      QStringLiteral("Errore durante la lettura del flag trasportatori"), libro);
}

QList<LibroRegIva> CaricaPrefissi(const ContestoLibro &ctx, const SelRegIva &sel)
{
    return CaricaLibri(ctx, sel, Ordinari());
}

bool LeggiLibro(const ContestoLibro &ctx, const SelRegIva &sel, const QString &prefisso,
                const LetturaLibri &lettura, const QString &msgErrore, LibroRegIva &libro)
{
    const QList<Variant> parametri{Variant(double(sel.giAnnoReg)), Variant(sel.gsTipoRegistro),
                                   Variant(prefisso)};
    const bool letto = ProtocolloLibro::PrimaRiga(
        ctx,
        QStringLiteral("SELECT ") + lettura.colonne +
            QStringLiteral(
                " FROM LibriIva WHERE LibriIva.Anno = ? AND LibriIva.TipoReg = ? AND LibriIva.Pref = ?") +
            lettura.condLibro,
        parametri, [&](DbRecordset &rs, const QString &h) { LeggiRiga(rs, h, lettura, libro); }, nullptr);
    if (!letto)
        ctx.Messaggio(msgErrore, lettura.titolo);
    return letto;
}

QList<LibroRegIva> CaricaLibri(const ContestoLibro &ctx, const SelRegIva &sel, const LetturaLibri &lettura)
{
    QList<Variant> parametri;
    // The books by the key rule of their prefix; the register kinds, never empty, by the columns' own.
    const QString preProt = QStringLiteral("MovPnTes.PreProt");
    QString sql = QStringLiteral("SELECT DISTINCT ") + DbDialetto::Chiave(preProt) +
                  QStringLiteral(" AS Prefisso, ") + lettura.colonne +
                  QStringLiteral(" FROM (MovPnTes LEFT JOIN Causali ON MovPnTes.Causale = Causali.Causale)"
                                 " INNER JOIN LibriIva ON ") +
                  DbDialetto::ChiaviUguali(preProt, QStringLiteral("LibriIva.Pref")) +
                  QStringLiteral(" WHERE ");
    // A final print takes only VAT-updated entries; a preliminary one those not yet updated too.
    const QString aggiornata = StatoIn(QStringLiteral("A"));
    sql += sel.giTipoStaReg == 0 ? QStringLiteral("(") + aggiornata + QStringLiteral(" OR ") +
                                       NonAggiornata() + QLatin1Char(')')
                                 : aggiornata;
    sql += QStringLiteral(" AND LibriIva.Anno = ? AND LibriIva.TipoReg = ?") + lettura.condLibro +
           QStringLiteral(" AND Causali.TipoReg = ?");
    parametri << Variant(double(sel.giAnnoReg)) << Variant(sel.gsTipoRegistro) << Variant(sel.gsTipoRegistro);
    sql += SqlLibri::DateRegistrazione(ctx.libro.Motore(), sel.gtDataRegDa, sel.gtDataRegA, parametri);
    sql += FiltroRegistro::Causali(sel.gsTipoRegistro);
    sql += lettura.condCausali;
    sql += QStringLiteral(" ORDER BY 1");

    QList<LibroRegIva> libri;
    DbRecordset rs;
    const QString h = rs.Apri(ctx.Db(), ctx.Conn(), sql, parametri);
    bool errore = h.isEmpty();
    if (!errore && !rs.Vuoto(h)) {
        for (rs.Primo(h); !rs.Fine(h);) {
            LibroRegIva libro;
            libro.prefisso = rs.Campo(h, QStringLiteral("Prefisso")).toString();
            LeggiRiga(rs, h, lettura, libro);
            libri << libro;
            if (!rs.Succ(h) && !rs.Fine(h)) {
                errore = true;
                break;
            }
        }
    }
    if (!h.isEmpty())
        rs.Chiudi(h);
    if (errore)
        ctx.Messaggio(QStringLiteral("Errore durante la lettura dei prefissi"), lettura.titolo);
    return libri;
}

QString MsgInCorso(const QString &prefisso, const QString &terminale)
{
    return QStringLiteral("La stampa definitiva del registro \"") + prefisso +
           QStringLiteral("\" è in corso ") + BloccoLibro::SulTerminale(terminale) +
           QStringLiteral(".\r\nAttenderne la fine prima di stampare o recuperare il registro.");
}

QString ChiaveLibro(const SelRegIva &sel, const QString &prefisso)
{
    return BloccoLibro::ChiaveLibroIva(sel.giAnnoReg, sel.gsTipoRegistro, prefisso);
}

bool PrendiLibri(const ContestoLibro &ctx, const SelRegIva &sel, const QString &prefPagine,
                 BlocchiLibri &blocchi)
{
    QStringList prefissi{sel.gsPrefCorr};
    if (prefPagine.compare(sel.gsPrefCorr, Qt::CaseInsensitive) != 0)
        prefissi << prefPagine;
    for (const QString &prefisso : prefissi) {
        auto blocco = std::make_unique<BloccoLibro>(ctx.Db(), ctx.Conn(), ChiaveLibro(sel, prefisso),
                                                    sel.gsTerminaleReg, PagineLibro::AttivitaStampa);
        if (blocco->Esito() == BloccoLibro::Stato::Occupato) {
            // A run that numbers the book's pages is named as what it is.
            const QString altrove = PagineLibro::MsgNumerateAltrove(
                PagineLibro::Libro::Registro(sel.giAnnoReg, sel.gsTipoRegistro, prefisso),
                blocco->Detentore(), blocco->Attivita());
            ctx.Messaggio(altrove.isEmpty()
                              ? MsgInCorso(prefisso, blocco->Detentore())
                              : altrove +
                                    QStringLiteral("\r\nAttenderne la fine prima di stampare o recuperare il"
                                                   " registro."),
                          Titolo);
            return false;
        }
        if (!blocco->Preso()) {
            ctx.Errore(blocco->Errore());
            return false;
        }
        blocchi.push_back(std::move(blocco));
    }
    return true;
}

QString MsgStampaDaRiprendere(const QString &prefisso, bool interrotta)
{
    return QStringLiteral("La stampa definitiva del registro \"") + prefisso +
           (interrotta ? QStringLiteral("\" è stata interrotta")
                       : QStringLiteral("\" non è stata completata")) +
           QStringLiteral(
               ": nessun movimento è stato dichiarato stampato e i contatori del registro non sono"
               " stati aggiornati.\r\nAlla prossima apertura della finestra la stampa potrà essere"
               " ripresa con il recupero, che stamperà di nuovo i movimenti di questa stampa e solo"
               " alla sua fine aggiornerà i contatori e li dichiarerà stampati.");
}

namespace
{

// A document as the checks name it: "Reg.Nr. 17 Anno 2024, protocollo V/5".
QString Documento(DbRecordset &rs, const QString &h)
{
    return CensimentoIva::NomeDocumento(UtilComuni::ALong(rs.Campo(h, QStringLiteral("NumReg"))),
                                        UtilComuni::AInteger(rs.Campo(h, QStringLiteral("Anno"))),
                                        rs.Campo(h, QStringLiteral("PreProt")).toString(),
                                        rs.Campo(h, QStringLiteral("NumProt")).toString());
}

// The entries of the book being printed in the state the print takes: "A" for a final print, none
// or "A" for a preliminary one.
QString StatoDaStampare(const SelRegIva &sel)
{
    const QString aggiornata = StatoIn(QStringLiteral("A"));
    return sel.giTipoStaReg == 1 ? aggiornata
                                 : QStringLiteral("(") + NonAggiornata() + QStringLiteral(" OR ") +
                                       aggiornata + QLatin1Char(')');
}

// The documents of the book being printed that the print would take (its entries' state, the
// register's causals, VAT lines) and that have no date (Null, or text that is no date) in the column given:
// "Reg.Nr. 17 Anno 2024, protocollo V/5" each, by protocol. The book's entries are those of the
// date range or, when the registration date itself is tested (annoLibro), those of the book's year
// by registration or VAT year, since a document without it falls in no range.
bool DocumentiSenzaData(const ContestoLibro &ctx, const SelRegIva &sel, const QString &data, bool annoLibro,
                        QStringList &documenti, QString *errore)
{
    documenti.clear();
    QList<Variant> parametri;
    QString sql =
        QStringLiteral("SELECT MovPnTes.Anno AS Anno, MovPnTes.NumReg AS NumReg, MovPnTes.PreProt AS"
                       " PreProt, MovPnTes.NumProt AS NumProt"
                       " FROM MovPnTes LEFT JOIN Causali ON MovPnTes.Causale = Causali.Causale"
                       " WHERE ") +
        ctx.Db().DataONull(ctx.Conn(), data) + QStringLiteral(" IS NULL AND ") + StatoDaStampare(sel);
    if (annoLibro) {
        sql += QStringLiteral(" AND ") + FiltroRegistro::Libro(sel, parametri) +
               QStringLiteral(" AND (MovPnTes.Anno = ? OR MovPnTes.AnnoIva = ?)");
        parametri << Variant(double(sel.giAnnoReg)) << Variant(double(sel.giAnnoReg));
    } else {
        sql += QStringLiteral(" AND ") + FiltroRegistro::MovimentiLibro(ctx.libro.Motore(), sel, parametri);
    }
    sql += FiltroRegistro::Causali(sel.gsTipoRegistro);
    // Only documents with VAT lines are printed.
    sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM MovPnIva WHERE MovPnIva.Anno = MovPnTes.Anno"
                          " AND MovPnIva.NumReg = MovPnTes.NumReg)"
                          " ORDER BY CASE WHEN MovPnTes.NumProt IS NULL THEN 0 ELSE 1 END, MovPnTes.NumProt,"
                          " MovPnTes.Anno, MovPnTes.NumReg");
    const auto documento = [&documenti](DbRecordset &rs, const QString &h) { documenti << Documento(rs, h); };
    return ProtocolloLibro::Righe(ctx, sql, parametri, documento, errore);
}

} // namespace

bool SenzaDataRegistrazione(const ContestoLibro &ctx, const SelRegIva &sel, QStringList &documenti,
                            QString *errore)
{
    return DocumentiSenzaData(ctx, sel, QStringLiteral("MovPnTes.DataReg"), true, documenti, errore);
}

QString MsgSenzaDataRegistrazione(const QString &prefisso, const QStringList &documenti, bool definitiva)
{
    const QString elenco = ProtocolloLibro::Elenco(documenti, QStringLiteral("altri"));
    if (definitiva)
        return QStringLiteral(
                   "Stampa definitiva del registro \"%1\" non eseguita: questi documenti sono senza data"
                   " di registrazione e resterebbero fuori dal registro:\r\n")
                   .arg(prefisso) +
               elenco + QStringLiteral("\r\nIndicarne la data di registrazione e ripetere la stampa.");
    return QStringLiteral(
               "Nel registro \"%1\" questi documenti sono senza data di registrazione e non compaiono"
               " nella stampa:\r\n")
               .arg(prefisso) +
           elenco;
}

bool DocumentiFuori(const ContestoLibro &ctx, const SelRegIva &sel, QStringList &documenti, QString *errore)
{
    documenti.clear();
    try {
        const QSqlDatabase db = ctx.Db().DatabaseDao(ctx.Conn());
        const DbDialetto::Motore motore = ctx.libro.Motore();
        // Every VAT line of the range of the book's prefix, whatever its causal, state or flag, and of
        // its kind, whatever its prefix: what places it in a register is the same decision that places
        // it in the progressives.
        const DestinazioneIva destinazione(db, {});
        DestinazioneIva::Richiesta rq;
        rq.registro = true;
        QString dove = QStringLiteral(" WHERE (") +
                       DbDialetto::ChiaveUguale(QStringLiteral("MovPnTes.PreProt")) +
                       QStringLiteral(" OR Causali.TipoReg = ?)");
        QVariantList valori{sel.gsPrefCorr, sel.gsTipoRegistro};
        const bool dal = !Data::EVuota(sel.gtDataRegDa);
        const bool al = !Data::EVuota(sel.gtDataRegA);
        if (dal || al) {
            dove += QStringLiteral(" AND ") +
                    DbDialetto::IntervalloDate(motore, QStringLiteral("MovPnTes.DataReg"), dal, al);
            if (dal)
                valori << sel.gtDataRegDa;
            if (al)
                valori << sel.gtDataRegA;
        }
        QSqlQuery q = DbIva::Esegui(
            db,
            QStringLiteral("SELECT ") + RigaSelIva::Colonne() + QStringLiteral(", MovPnTes.NumProt") +
                RigaSelIva::Da() + dove +
                QStringLiteral(
                    " ORDER BY CASE WHEN MovPnTes.NumProt IS NULL THEN 0 ELSE 1 END, MovPnTes.NumProt,"
                    " MovPnTes.Anno, MovPnTes.NumReg, MovPnIva.RigaIva"),
            valori);
        const int colonnaProt = RigaSelIva::Colonne().count(QLatin1Char(',')) + 1;
        CensimentoIva::Raccolta raccolta;
        QString protocollo;
        auto chiudi = [&] {
            if (!raccolta.Iniziata())
                return;
            CensimentoIva::Voce v = raccolta.Chiudi();
            using M = CensimentoIva::Motivo;
            // One of its kind under another prefix is that book's, unless no book of the year has it.
            if (!DbDialetto::StessaChiave(v.pref, sel.gsPrefCorr)) {
                if (v.Ha(M::SenzaLibro)) {
                    v.cause.removeIf([](const CensimentoIva::Causa &c) { return c.motivo != M::SenzaLibro; });
                    documenti << v.Testo();
                }
                return;
            }
            // A document of another kind is its register's, unless no register of its kind has the prefix.
            const bool altroTipo =
                !v.tipoReg.isEmpty() && !DbDialetto::StessaChiave(v.tipoReg, sel.gsTipoRegistro);
            QList<CensimentoIva::Causa> cause;
            for (const CensimentoIva::Causa &c : v.cause) {
                if (c.motivo == M::CausaleAssente || c.motivo == M::TipoRegistroNonValido ||
                    c.motivo == M::StatoNonValido || (altroTipo && c.motivo == M::SenzaLibro))
                    cause << c;
            }
            if (cause.isEmpty())
                return;
            documenti << CensimentoIva::NomeDocumento(v.numReg, v.anno, v.pref, protocollo) +
                             QStringLiteral(": ") + DestinazioneIva::Testi(cause);
        };
        while (q.next()) {
            const RigaSelIva r = RigaSelIva::Leggi(q);
            if (!raccolta.Stessa(r)) {
                chiudi();
                protocollo = DbIva::ATesto(q.value(colonnaProt));
            }
            raccolta.Aggiungi(r, destinazione.DecidiRegistrazione(r, rq));
        }
        if (q.lastError().isValid())
            throw ErroreIva::DaSql(q);
        chiudi();
        return true;
    } catch (const ErroreIva &e) {
        if (errore)
            *errore = e.TestoStandard();
        return false;
    }
}

QString MsgDocumentiFuori(const QString &prefisso, const QStringList &documenti, bool definitiva)
{
    const QString elenco = ProtocolloLibro::Elenco(documenti, QStringLiteral("altri"));
    if (definitiva)
        return QStringLiteral(
                   "Stampa definitiva del registro \"%1\" non eseguita: questi documenti del registro"
                   " resterebbero fuori dalla stampa:\r\n")
                   .arg(prefisso) +
               elenco + QStringLiteral("\r\nCorreggerli e ripetere la stampa.");
    return QStringLiteral("Nel registro \"%1\" questi documenti non compaiono nella stampa:\r\n")
               .arg(prefisso) +
           elenco;
}

namespace
{

// A flag or kind of a document that the register reads, with the row it belongs to.
struct LettoDalRegistro {
    const char *tabella, *colonna;
    const char *riga;          // its row, %1 the row's key
    const char *chiave;        // the column of the select list holding that key; nullptr: none
    const char *sql = nullptr; // the table as the statement names it, when not tabella
};
// The register reads these besides the cash-basis flag and the code's kind, which keep their own
// words. The margin-scheme register reads the purchase's kind and the causal's
// margin kind.
const LettoDalRegistro LettiDalRegistro[] = {
    {"MovPnIva", "TipoPartita", "della riga IVA %1", "RigaIva"},
    {"Causali", "TipoCausale", "della causale \"%1\"", "Causale"},
    {"Causali", "FattDett", "della causale \"%1\"", "Causale"},
    {"Causali", "IntraCee", "della causale \"%1\"", "Causale"},
    {"Causali", "SplitPay", "della causale \"%1\"", "Causale"},
    {"Causali", "MargNormExp", "della causale \"%1\"", "Causale"},
    {"Causali", "AcqMarg", "della causale \"%1\"", "Causale"},
    {"TabIva", "EsclBollato", "del codice IVA \"%1\"", "Iva"},
    {"PianoConti", "CliForFittizio", "del conto %1", "Conto"},
    // The print finds the line's account by its kind too: a kind no reading places finds none, and the
    // line would print without its customer or supplier. The account is read here by its key alone.
    {"PianoConti", "Tipo", "del conto %1", "Conto", "ContoPerChiave"},
};
// Off ordinary accounting the print shows the account of each VAT line's counter-entry, found by the
// line's kind and the account's: a kind no reading places would print the line without it.
const LettoDalRegistro LettiDallaContropartita[] = {
    {"MovPnDett", "TipoPartita", "della riga %1, contropartita della riga IVA", "RigRegCs", "CS"},
    {"PianoConti", "Tipo", "del conto %1", "ContoCs", "ContoCsPerChiave"},
};

// The name the statement gives the column's table.
QLatin1String Tabella(const LettoDalRegistro &l)
{
    return QLatin1String(l.sql ? l.sql : l.tabella);
}

} // namespace

bool IndicatoriIgnoti(const ContestoLibro &ctx, const SelRegIva &sel, QStringList &documenti, QString *errore)
{
    documenti.clear();
    const std::optional<QString> contabilita = TipoContabilita(ctx.Db(), ctx.Conn(), sel.giAnnoReg);
    if (!contabilita) {
        if (errore)
            *errore = QStringLiteral("Errore durante la lettura del tipo contabilità");
        return false;
    }
    const bool conScarico = *contabilita != u"G";
    std::vector<LettoDalRegistro> letti(std::begin(LettiDalRegistro), std::end(LettiDalRegistro));
    if (conScarico)
        letti.insert(letti.end(), std::begin(LettiDallaContropartita), std::end(LettiDallaContropartita));
    QStringList colonne, fuori;
    for (const LettoDalRegistro &l : letti) {
        const ElencoIndicatori::Colonna &c = ElencoIndicatori::Di(l.tabella, l.colonna);
        const QString colonna = Tabella(l) + u'.' + QLatin1String(l.colonna);
        colonne << colonna + QStringLiteral(" AS ") + Tabella(l) + QLatin1String(l.colonna);
        fuori << ElencoIndicatori::SqlNonPrevisto(c, colonna, ctx.libro.Motore());
    }
    QList<Variant> parametri;
    QString sql =
        QStringLiteral("SELECT MovPnTes.Anno AS Anno, MovPnTes.NumReg AS NumReg, MovPnTes.PreProt AS"
                       " PreProt, MovPnTes.NumProt AS NumProt, MovPnTes.IvaPerCassa AS IvaPerCassa,"
                       " MovPnIva.Iva AS Iva, MovPnIva.RigaIva AS RigaIva, TabIva.TipoIva AS TipoIva,"
                       " Causali.Causale AS Causale,"
                       " MovPnIva.GruppoPartita AS Gruppo, MovPnIva.MastroPartita AS Mastro,"
                       " MovPnIva.ContoPartita AS Conto, ") +
        (conScarico ? QStringLiteral("CS.RigReg AS RigRegCs, CS.GruppoPartita AS GruppoCs,"
                                     " CS.MastroPartita AS MastroCs, CS.ContoPartita AS ContoCs, ")
                    : QString()) +
        colonne.join(QStringLiteral(", ")) +
        QStringLiteral(" FROM MovPnTes LEFT JOIN Causali ON MovPnTes.Causale = Causali.Causale"
                       " INNER JOIN MovPnIva ON MovPnIva.Anno = MovPnTes.Anno"
                       " AND MovPnIva.NumReg = MovPnTes.NumReg"
                       " LEFT JOIN TabIva ON MovPnIva.Iva = TabIva.Iva"
                       " LEFT JOIN PianoConti ON MovPnIva.ContoPartita = PianoConti.Conto"
                       " AND MovPnIva.MastroPartita = PianoConti.Mastro"
                       " AND MovPnIva.GruppoPartita = PianoConti.Gruppo"
                       " AND ") +
        SqlLibri::StessoTipo(QStringLiteral("MovPnIva.TipoPartita"), QStringLiteral("PianoConti.Tipo")) +
        QStringLiteral(" LEFT JOIN PianoConti ContoPerChiave ON MovPnIva.ContoPartita = ContoPerChiave.Conto"
                       " AND MovPnIva.MastroPartita = ContoPerChiave.Mastro"
                       " AND MovPnIva.GruppoPartita = ContoPerChiave.Gruppo") +
        (conScarico ? SqlLibri::Contropartita(QStringLiteral("CS")) +
                          QStringLiteral(" LEFT JOIN PianoConti ContoCsPerChiave"
                                         " ON CS.GruppoPartita = ContoCsPerChiave.Gruppo"
                                         " AND CS.MastroPartita = ContoCsPerChiave.Mastro"
                                         " AND CS.ContoPartita = ContoCsPerChiave.Conto")
                    : QString()) +
        QStringLiteral(" WHERE ") + StatoDaStampare(sel);
    sql += QStringLiteral(" AND ") + FiltroRegistro::MovimentiLibro(ctx.libro.Motore(), sel, parametri);
    sql += FiltroRegistro::Causali(sel.gsTipoRegistro);
    // Null is "N" (ordinary); the kinds of the summaries, none (no row of the code, or blank) included.
    const QStringList cassa{QString(), QStringLiteral("N"), QStringLiteral("S")};
    const QStringList tipi{QString(),           QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                           QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
    // SQL takes every value the reading below does not place.
    const auto forma = DbDialetto::FormaIndicatore::RigaPerRiga;
    sql += QStringLiteral(" AND (") +
           DbDialetto::IndicatoreFuori(QStringLiteral("MovPnTes.IvaPerCassa"), cassa, forma) +
           QStringLiteral(" OR ") +
           DbDialetto::IndicatoreFuori(QStringLiteral("TabIva.TipoIva"), tipi, forma) +
           QStringLiteral(" OR ") + fuori.join(QStringLiteral(" OR "));
    sql += QStringLiteral(")"
                          " ORDER BY CASE WHEN MovPnTes.NumProt IS NULL THEN 0 ELSE 1 END, MovPnTes.NumProt,"
                          " MovPnTes.Anno, MovPnTes.NumReg, MovPnIva.RigaIva");
    QString documento;
    QStringList motivi;
    const auto chiudi = [&] {
        if (!motivi.isEmpty())
            documenti << documento + QStringLiteral(": ") + motivi.join(QStringLiteral("; "));
        motivi.clear();
    };
    const auto aggiungi = [&motivi](const QString &motivo) {
        if (!motivi.contains(motivo))
            motivi << motivo;
    };
    const auto riga = [&](DbRecordset &rs, const QString &h) {
        const QString questo = Documento(rs, h);
        if (questo != documento) {
            chiudi();
            documento = questo;
        }
        const QString ivaPerCassa = rs.Campo(h, QStringLiteral("IvaPerCassa")).toString();
        if (!cassa.contains(DbDialetto::IndicatoreDi(ivaPerCassa)))
            aggiungi(QStringLiteral("l'indicatore di IVA per cassa '%1' non è né 'S' né 'N'")
                         .arg(UtilComuni::ValoreVisibile(ivaPerCassa)));
        // The statement takes every kind that is not plainly one of them; the one reading of every
        // reader tells which are none ("02" is 2).
        const DestinazioneIva::LetturaTipoIva tipo =
            DestinazioneIva::LeggiTipoIva(rs.Campo(h, QStringLiteral("TipoIva")).toString());
        if (tipo.Ignoto())
            aggiungi(
                DestinazioneIva::CausaTipoIva(rs.Campo(h, QStringLiteral("Iva")).toString(), tipo).testo);
        for (const LettoDalRegistro &l : letti) {
            const ElencoIndicatori::Colonna &c = ElencoIndicatori::Di(l.tabella, l.colonna);
            const QString valore = rs.Campo(h, Tabella(l) + QLatin1String(l.colonna)).toString();
            if (ElencoIndicatori::Leggi(c, valore))
                continue;
            // An account by its three parts: the line's ("Conto") or the counter-entry's ("ContoCs").
            const QString chiaveDi = QLatin1String(l.chiave);
            const QString conto = chiaveDi.startsWith(u"Conto") ? chiaveDi.mid(5) : QString();
            const QString chiave = chiaveDi.startsWith(u"Conto")
                                       ? QStringLiteral("%1-%2-%3")
                                             .arg(rs.Campo(h, QStringLiteral("Gruppo") + conto).toString(),
                                                  rs.Campo(h, QStringLiteral("Mastro") + conto).toString(),
                                                  rs.Campo(h, QStringLiteral("Conto") + conto).toString())
                                       : rs.Campo(h, chiaveDi).toString();
            aggiungi(ElencoIndicatori::NonPrevisto(c, valore, QString::fromUtf8(l.riga).arg(chiave)));
        }
    };
    const bool letto = ProtocolloLibro::Righe(ctx, sql, parametri, riga, errore);
    chiudi();
    return letto;
}

QString MsgIndicatoriIgnoti(const QString &prefisso, const QStringList &documenti, bool definitiva)
{
    const QString elenco = ProtocolloLibro::Elenco(documenti, QStringLiteral("altri"));
    if (definitiva)
        return QStringLiteral(
                   "Stampa definitiva del registro \"%1\" non eseguita: in questi documenti del registro un"
                   " indicatore ha un valore che il registro non sa leggere:\r\n")
                   .arg(prefisso) +
               elenco + QStringLiteral("\r\nCorreggerli e ripetere la stampa.");
    return QStringLiteral(
               "Nel registro \"%1\" in questi documenti un indicatore ha un valore che il registro non sa"
               " leggere:\r\n")
               .arg(prefisso) +
           elenco;
}

namespace
{

// The entries of the book a print takes, by their VAT state: a preliminary print those not updated and
// "A", a final print "A" (it marks them), a reprint "S", a recovery those its phase left marked ("E",
// and "A" while the marking may not have ended); a reprint and a recovery only the documents their
// prints print after the last protocol printed, each read as the print reads it (a reprint from a date
// alone takes, as its print's query does, the documents after it).
QString StatoDellaStampa(const ContestoLibro &ctx, const SelRegIva &sel, bool regimeMargine,
                         qint16 faseRecupero, QList<Variant> &parametri)
{
    const auto forma = DbDialetto::FormaIndicatore::RigaPerRiga;
    const QString colonna = QStringLiteral("MovPnTes.StatoIva");
    QString stato;
    if (faseRecupero == 1)
        stato = DbDialetto::IndicatoreTra(colonna, {QStringLiteral("A"), QStringLiteral("E")}, forma);
    else if (faseRecupero > 1)
        stato = DbDialetto::IndicatoreTra(colonna, {QStringLiteral("E")}, forma);
    else if (sel.giTipoStaReg == 2)
        stato = DbDialetto::IndicatoreTra(colonna, {QStringLiteral("S")}, forma);
    else
        return StatoDaStampare(sel);
    if (faseRecupero == 0 && sel.glNumRistampa == 0 && !Data::EVuota(sel.gtDataRistampa)) {
        stato += QStringLiteral(" AND ") + DbDialetto::ConfrontaData(ctx.libro.Motore(),
                                                                     QStringLiteral("MovPnTes.DataProt"),
                                                                     DbDialetto::Confronto::DopoIl);
        parametri << Variant(sel.gtDataRistampa);
    }
    const QString dopo = RipresaRegIva::DopoLaRipresa(ctx.libro.Motore(), sel, regimeMargine, parametri);
    if (!dopo.isEmpty())
        stato += QStringLiteral(" AND ") + dopo;
    return stato;
}

} // namespace

bool DatiMancanti(const ContestoLibro &ctx, const SelRegIva &sel, bool regimeMargine, qint16 faseRecupero,
                  QStringList &documenti, QString *errore)
{
    documenti.clear();
    using RigheMancanti::Memorizzata;
    RigheMancanti::Selezione s;
    // The print's own joins: the code, the line's account by its kind and the account's country, off
    // ordinary accounting the counter-entry and its account, in a margin-scheme book the goods' line.
    s.da = QStringLiteral("MovPnTes INNER JOIN MovPnIva ON MovPnTes.Anno = MovPnIva.Anno"
                          " AND MovPnTes.NumReg = MovPnIva.NumReg"
                          " LEFT JOIN Causali ON MovPnTes.Causale = Causali.Causale"
                          " LEFT JOIN TabIva ON MovPnIva.Iva = TabIva.Iva") +
           SqlLibri::ContoDellaRiga(QStringLiteral("MovPnIva"), QStringLiteral("PianoConti"));
    QList<RigheMancanti::Ricerca> ricerche{
        {QStringLiteral("TabIva.Iva IS NULL AND ") + Memorizzata(QStringLiteral("MovPnIva.Iva")),
         {QStringLiteral("MovPnIva.Iva")},
         RigheMancanti::CodiceIva()},
        {QStringLiteral("PianoConti.Conto IS NULL AND ") +
             RigheMancanti::ContoMemorizzato(QStringLiteral("MovPnIva")),
         {QStringLiteral("MovPnIva.TipoPartita"), QStringLiteral("MovPnIva.GruppoPartita"),
          QStringLiteral("MovPnIva.MastroPartita"), QStringLiteral("MovPnIva.ContoPartita")},
         RigheMancanti::Conto()}};
    if (regimeMargine) {
        s.da += SqlLibri::BeneDellaRiga();
        ricerche << RigheMancanti::Ricerca{
            QStringLiteral("MovPnDett.RigReg IS NULL"),
            {QStringLiteral("MovPnIva.RigaIva + 1"), QStringLiteral("MovPnIva.RigaIva")},
            QStringLiteral("manca la riga %1 con il bene usato della riga IVA %2")};
        ricerche << RigheMancanti::Ricerca{
            QStringLiteral("MovPnDett.RigReg IS NOT NULL AND BeniUsati.BeneUsato IS NULL AND ") +
                Memorizzata(QStringLiteral("MovPnDett.BeneUsato")),
            {QStringLiteral("MovPnDett.BeneUsato"), QStringLiteral("MovPnDett.RigReg")},
            QStringLiteral("il bene usato \"%1\" della riga %2 non è nella tabella dei beni usati")};
    } else {
        // The country gives the prefix of a VAT number.
        s.da += QStringLiteral(" LEFT JOIN Stati ON PianoConti.Stato = Stati.Stato");
        ricerche << RigheMancanti::Ricerca{
            QStringLiteral("PianoConti.Conto IS NOT NULL AND Stati.Stato IS NULL AND ") +
                Memorizzata(QStringLiteral("PianoConti.Stato")) + QStringLiteral(" AND ") +
                Memorizzata(QStringLiteral("PianoConti.PartIva")),
            {QStringLiteral("PianoConti.Stato"), QStringLiteral("PianoConti.Gruppo"),
             QStringLiteral("PianoConti.Mastro"), QStringLiteral("PianoConti.Conto")},
            RigheMancanti::Stato()};
        const std::optional<QString> contabilita = TipoContabilita(ctx.Db(), ctx.Conn(), sel.giAnnoReg);
        if (!contabilita) {
            if (errore)
                *errore = QStringLiteral("Errore durante la lettura del tipo contabilità");
            return false;
        }
        // In ordinary accounting the print shows no counter-entry.
        if (*contabilita != u"G") {
            s.da += SqlLibri::Contropartita(QStringLiteral("CS")) +
                    SqlLibri::ContoDellaRiga(QStringLiteral("CS"), QStringLiteral("PCS"));
            ricerche << RigheMancanti::Ricerca{
                QStringLiteral("CS.RigReg IS NULL"),
                {QStringLiteral("MovPnIva.RigaIva + 1"), QStringLiteral("MovPnIva.RigaIva")},
                QStringLiteral("manca la riga %1, contropartita della riga IVA %2")};
            ricerche << RigheMancanti::Ricerca{
                QStringLiteral("CS.RigReg IS NOT NULL AND PCS.Conto IS NULL AND ") +
                    RigheMancanti::ContoMemorizzato(QStringLiteral("CS")),
                {QStringLiteral("CS.TipoPartita"), QStringLiteral("CS.GruppoPartita"),
                 QStringLiteral("CS.MastroPartita"), QStringLiteral("CS.ContoPartita"),
                 QStringLiteral("CS.RigReg"), QStringLiteral("MovPnIva.RigaIva")},
                RigheMancanti::Conto(QStringLiteral("della riga %5, contropartita della riga IVA %6,"))};
        }
    }
    // One statement a condition: its values go in the order of its placeholders.
    s.dove = StatoDellaStampa(ctx, sel, regimeMargine, faseRecupero, s.parametri);
    s.dove += QStringLiteral(" AND ") + FiltroRegistro::MovimentiLibro(ctx.libro.Motore(), sel, s.parametri);
    s.dove += FiltroRegistro::Causali(sel.gsTipoRegistro);
    s.documento = QStringList{QStringLiteral("MovPnTes.Anno"), QStringLiteral("MovPnTes.NumReg"),
                              QStringLiteral("MovPnTes.PreProt"), QStringLiteral("MovPnTes.NumProt")};
    s.nome = [](const QList<Variant> &v) {
        return CensimentoIva::NomeDocumento(UtilComuni::ALong(v.at(1)), UtilComuni::AInteger(v.at(0)),
                                            v.at(2).toString(), v.at(3).toString());
    };
    s.ordine = QStringLiteral("CASE WHEN MovPnTes.NumProt IS NULL THEN 0 ELSE 1 END, MovPnTes.NumProt,"
                              " MovPnTes.Anno, MovPnTes.NumReg, MovPnIva.RigaIva");
    return RigheMancanti::Cerca(ctx.Db(), ctx.Conn(), s, ricerche, documenti, errore);
}

bool LibroMancante(const ContestoLibro &ctx, const SelRegIva &sel, const QString &prefPagine,
                   QStringList &libri, QString *errore)
{
    libri.clear();
    QStringList prefissi{sel.gsPrefCorr};
    // The book whose page counter the print continues, when it numbers its pages.
    if (sel.giNumPagReg != 0 && !DbDialetto::StessaChiave(prefPagine, sel.gsPrefCorr))
        prefissi << prefPagine;
    for (const QString &prefisso : std::as_const(prefissi)) {
        const std::optional<bool> c = RigheMancanti::Esiste(
            ctx.Db(), ctx.Conn(), QStringLiteral("LibriIva"),
            QStringLiteral("Anno = ? AND TipoReg = ? AND Pref = ?"),
            {Variant(double(sel.giAnnoReg)), Variant(sel.gsTipoRegistro), Variant(prefisso)}, errore);
        if (!c)
            return false;
        if (!*c)
            libri << RigheMancanti::RegistroIva(prefisso, sel.giAnnoReg, sel.gsTipoRegistro);
    }
    return true;
}

QString MsgDatiMancanti(const QString &prefisso, const QStringList &documenti, qint16 tipoStampa,
                        bool recupero)
{
    if (recupero)
        return RigheMancanti::Messaggio(
            QStringLiteral("La stampa definitiva interrotta del registro \"%1\" non è stata ripresa")
                .arg(prefisso),
            documenti);
    switch (tipoStampa) {
    case 1:
        return RigheMancanti::Messaggio(
            QStringLiteral("Stampa definitiva del registro \"%1\" non eseguita").arg(prefisso), documenti);
    case 2:
        return RigheMancanti::Messaggio(
            QStringLiteral("Ristampa del registro \"%1\" non eseguita").arg(prefisso), documenti);
    default:
        return QStringLiteral("Nel registro \"%1\" questi documenti rimandano a dati che mancano e ne sono"
                              " stampati senza:\r\n")
                   .arg(prefisso) +
               ProtocolloLibro::Elenco(documenti, QStringLiteral("altri"));
    }
}

QString MsgLibroMancante(const QString &prefisso, const QStringList &libri, qint16 tipoStampa, bool recupero)
{
    const QString elenco = libri.join(QStringLiteral("\r\n"));
    if (recupero)
        return QStringLiteral("La stampa definitiva interrotta del registro \"%1\" non è stata ripresa: ")
                   .arg(prefisso) +
               elenco + QStringLiteral(".\r\nRipristinare il registro IVA e ripetere.");
    if (tipoStampa == 1 || tipoStampa == 2)
        return (tipoStampa == 1 ? QStringLiteral("Stampa definitiva del registro \"%1\" non eseguita: ")
                                : QStringLiteral("Ristampa del registro \"%1\" non eseguita: "))
                   .arg(prefisso) +
               elenco + QStringLiteral(".\r\nRipristinare il registro IVA e ripetere la stampa.");
    return QStringLiteral("Nel registro \"%1\": ").arg(prefisso) + elenco + u'.';
}

std::optional<QString> TipoContabilita(DbConnessioni &db, const QString &conn, int anno)
{
    QString tipo;
    const auto leggi = [&](int a, bool *trovato) {
        DbRecordset rs;
        const QString h =
            rs.Apri(db, conn, QStringLiteral("SELECT TipoContabilita FROM TabEseCoge WHERE Anno = ?"),
                    {Variant(qint16(a))}, DbRecordset::SoloLettura);
        if (h.isEmpty())
            return false;
        *trovato = !rs.Vuoto(h);
        // The kind as the flags read: ' G' is ordinary accounting, a blank one none.
        if (*trovato)
            tipo = DbDialetto::IndicatoreDi(rs.Campo(h, QStringLiteral("TipoContabilita")).toString());
        rs.Chiudi(h);
        return true;
    };
    bool trovato = false;
    if (!leggi(anno, &trovato))
        return std::nullopt;
    if (tipo.isEmpty()) {
        if (!leggi(anno - 1, &trovato))
            return std::nullopt;
        if (!trovato)
            tipo = QStringLiteral("G");
    }
    return tipo;
}

bool FuoriDalMargine(const ContestoLibro &ctx, const SelRegIva &sel, QStringList &documenti, QString *errore)
{
    documenti.clear();
    QList<Variant> parametri;
    QString sql =
        QStringLiteral("SELECT MovPnTes.Anno AS Anno, MovPnTes.NumReg AS NumReg, MovPnTes.PreProt AS"
                       " PreProt, MovPnTes.NumProt AS NumProt, Causali.Causale AS Causale,"
                       " Causali.RegimeMargine AS RegimeMargine"
                       " FROM MovPnTes LEFT JOIN Causali ON MovPnTes.Causale = Causali.Causale WHERE ") +
        StatoDaStampare(sel);
    sql += QStringLiteral(" AND ") + FiltroRegistro::MovimentiLibro(ctx.libro.Motore(), sel, parametri);
    sql += FiltroRegistro::Causali(sel.gsTipoRegistro);
    sql += QStringLiteral(" AND ") +
           DbDialetto::IndicatoreFuori(QStringLiteral("Causali.RegimeMargine"), {QStringLiteral("S")},
                                       DbDialetto::FormaIndicatore::RigaPerRiga) +
           QStringLiteral(" AND EXISTS (SELECT 1 FROM MovPnIva WHERE MovPnIva.Anno = MovPnTes.Anno"
                          " AND MovPnIva.NumReg = MovPnTes.NumReg)"
                          " ORDER BY CASE WHEN MovPnTes.NumProt IS NULL THEN 0 ELSE 1 END, MovPnTes.NumProt,"
                          " MovPnTes.Anno, MovPnTes.NumReg");
    const auto documento = [&documenti](DbRecordset &rs, const QString &h) {
        QString motivo = QStringLiteral("la causale \"%1\" non è del regime del margine")
                             .arg(rs.Campo(h, QStringLiteral("Causale")).toString());
        // The flag as stored, when it is no plain "no".
        const QString flag = rs.Campo(h, QStringLiteral("RegimeMargine")).toString();
        const QString letto = DbDialetto::IndicatoreDi(flag);
        if (!letto.isEmpty() && letto != u"N")
            motivo += QStringLiteral(" (indicatore '%1')").arg(UtilComuni::ValoreVisibile(flag));
        documenti << Documento(rs, h) + QStringLiteral(": ") + motivo;
    };
    return ProtocolloLibro::Righe(ctx, sql, parametri, documento, errore);
}

bool MargineIgnoto(const ContestoLibro &ctx, const SelRegIva &sel, QStringList &cause, QString *errore)
{
    cause.clear();
    QList<Variant> parametri{Variant(sel.gsPrefCorr)};
    QString sql =
        QStringLiteral("SELECT DISTINCT Causali.Causale AS Causale, Causali.RegimeMargine AS RegimeMargine,"
                       " Causali.MargNormExp AS MargNormExp FROM MovPnTes"
                       " INNER JOIN Causali ON MovPnTes.Causale = Causali.Causale WHERE ") +
        DbDialetto::ChiaveUguale(QStringLiteral("MovPnTes.PreProt"));
    const bool dal = !Data::EVuota(sel.gtDataRegDa);
    const bool al = !Data::EVuota(sel.gtDataRegA);
    if (dal || al)
        sql += QStringLiteral(" AND ") +
               DbDialetto::IntervalloDate(ctx.libro.Motore(), QStringLiteral("MovPnTes.DataReg"), dal, al);
    if (dal)
        parametri << Variant(sel.gtDataRegDa);
    if (al)
        parametri << Variant(sel.gtDataRegA);
    sql += QStringLiteral(" AND ") + ElencoIndicatori::SqlCausaleMargineIgnota(QStringLiteral("Causali")) +
           QStringLiteral(" ORDER BY Causali.Causale");
    const auto causale = [&cause](DbRecordset &rs, const QString &h) {
        const auto campo = [&](const char *nome) { return rs.Campo(h, QLatin1String(nome)).toString(); };
        cause << ElencoIndicatori::CausaMargineIgnota(
            campo("RegimeMargine"), campo("MargNormExp"),
            QStringLiteral("della causale \"%1\"").arg(campo("Causale")));
    };
    return ProtocolloLibro::Righe(ctx, sql, parametri, causale, errore);
}

bool TipoLiqIgnoto(const ContestoLibro &ctx, const SelRegIva &sel, QStringList &cause, QString *errore)
{
    cause.clear();
    QList<qint16> anni{sel.giAnnoReg};
    if (!Data::EVuota(sel.gtDataRegDa) && sel.gtDataRegDa.year() != sel.giAnnoReg)
        anni << qint16(sel.gtDataRegDa.year());
    for (const qint16 anno : anni) {
        Variant campi(QList<Variant>{Variant(QStringLiteral("TipoLiq"))});
        QString lettura;
        const bool trovati =
            AziendaUtil::LeggiIvaRiep(ctx.Db(), ctx.Conn(), campi, anno, sel.gsAttivitaLibro, false, &lettura)
                .toBool();
        if (!lettura.isEmpty()) {
            if (errore)
                *errore = lettura;
            return false;
        }
        const QString tipo = campi.toArray().value(0).toString();
        if (trovati && DatiInizialiIva::LeggiTipoLiq(tipo) == DatiInizialiIva::TipoLiq::Nessuno)
            cause << DatiInizialiIva::MsgTipoLiqNonValido(anno, sel.gsAttivitaLibro, tipo);
    }
    return true;
}

bool IndicatoriDelLibro(const ContestoLibro &ctx, const SelRegIva &sel, QStringList &cause, QString *errore)
{
    cause.clear();
    const auto ignoto = [&cause](const ElencoIndicatori::Colonna &c, const QString &valore,
                                 const QString &riga) {
        if (!ElencoIndicatori::Leggi(c, valore))
            cause << ElencoIndicatori::NonPrevisto(c, valore, riga);
    };
    const auto libro = [&](DbRecordset &rs, const QString &h) {
        const QString riga =
            QStringLiteral("del registro \"%1\" del %2").arg(sel.gsPrefCorr).arg(sel.giAnnoReg);
        for (const char *colonna : {"RegimeMargine", "Trasportatori"})
            ignoto(ElencoIndicatori::Di("LibriIva", colonna), rs.Campo(h, QLatin1String(colonna)).toString(),
                   riga);
    };
    if (!ProtocolloLibro::Righe(
            ctx,
            QStringLiteral("SELECT RegimeMargine, Trasportatori FROM LibriIva WHERE Anno = ? AND TipoReg = ? "
                           "AND Pref = ?"),
            {Variant(double(sel.giAnnoReg)), Variant(sel.gsTipoRegistro), Variant(sel.gsPrefCorr)}, libro,
            errore))
        return false;
    // The print reads the register year's accounting kind, or the year before's when it is none.
    const auto esercizio = [&](DbRecordset &rs, const QString &h) {
        ignoto(ElencoIndicatori::Di("TabEseCoge", "TipoContabilita"),
               rs.Campo(h, QStringLiteral("TipoContabilita")).toString(),
               QStringLiteral("dell'esercizio %1").arg(rs.Campo(h, QStringLiteral("Anno")).toString()));
    };
    return ProtocolloLibro::Righe(
        ctx,
        QStringLiteral(
            "SELECT Anno, TipoContabilita FROM TabEseCoge WHERE Anno = ? OR Anno = ? ORDER BY Anno"),
        {Variant(double(sel.giAnnoReg)), Variant(double(sel.giAnnoReg - 1))}, esercizio, errore);
}

QString MsgIndicatoriDelLibro(const QString &prefisso, const QStringList &cause, bool definitiva)
{
    const QString elenco = cause.join(QStringLiteral("\r\n"));
    if (definitiva)
        return QStringLiteral("Stampa definitiva del registro \"%1\" non eseguita:\r\n").arg(prefisso) +
               elenco + QStringLiteral("\r\nCorreggerli e ripetere la stampa.");
    return QStringLiteral(
               "Nel registro \"%1\" un indicatore ha un valore che il registro non sa leggere:\r\n")
               .arg(prefisso) +
           elenco;
}

QString MsgTipoLiqIgnoto(const QString &prefisso, const QStringList &cause, bool definitiva)
{
    const QString elenco = cause.join(QStringLiteral("\r\n"));
    if (definitiva)
        return QStringLiteral("Stampa definitiva del registro \"%1\" non eseguita:\r\n").arg(prefisso) +
               elenco + QStringLiteral("\r\nCorreggere i dati iniziali IVA e ripetere la stampa.");
    return QStringLiteral("Nel registro \"%1\" i documenti di un altro periodo IVA non ne hanno la nota:\r\n")
               .arg(prefisso) +
           elenco;
}

bool SenzaDataProtocollo(const ContestoLibro &ctx, const SelRegIva &sel, QStringList &documenti,
                         QString *errore)
{
    return DocumentiSenzaData(ctx, sel, QStringLiteral("MovPnTes.DataProt"), false, documenti, errore);
}

QString MsgSenzaDataProtocollo(const QString &prefisso, const QStringList &documenti, bool definitiva)
{
    const QString elenco = ProtocolloLibro::Elenco(documenti, QStringLiteral("altri"));
    if (definitiva)
        return QStringLiteral(
                   "Stampa definitiva del registro \"%1\" non eseguita: questi documenti sono senza data di"
                   " protocollo:\r\n")
                   .arg(prefisso) +
               elenco + QStringLiteral("\r\nIndicarne la data di protocollo e ripetere la stampa.");
    return QStringLiteral("Nel registro \"%1\" questi documenti sono senza data di protocollo:\r\n")
               .arg(prefisso) +
           elenco;
}

bool ContatoriIgnoti(const ContestoLibro &ctx, const SelRegIva &sel, QStringList &cause, QString *errore)
{
    cause.clear();
    QList<Variant> parametri;
    const QString libro = FiltroRegistro::Libro(sel, parametri);
    parametri << Variant(double(sel.giAnnoReg)) << Variant(double(sel.giAnnoReg))
              << Variant(double(sel.giAnnoReg)) << Variant(sel.gsTipoRegistro) << Variant(sel.gsPrefCorr);
    const QString sql =
        QStringLiteral("SELECT UltDocStam, DataUltDocStam, CASE WHEN EXISTS (SELECT 1 FROM MovPnTes LEFT JOIN"
                       " Causali ON MovPnTes.Causale = Causali.Causale WHERE ") +
        libro + QStringLiteral(" AND (MovPnTes.Anno = ? OR MovPnTes.AnnoIva = ?) AND ") +
        StatoIn(QStringLiteral("S")) +
        QStringLiteral(
            ") THEN 1 ELSE 0 END AS Stampato FROM LibriIva WHERE Anno = ? AND TipoReg = ? AND Pref = ?");
    const auto riga = [&](DbRecordset &rs, const QString &h) {
        const bool stampato = UtilComuni::ALong(rs.Campo(h, QStringLiteral("Stampato"))) != 0;
        const QString nome = QStringLiteral("registro \"%1\" del %2").arg(sel.gsPrefCorr).arg(sel.giAnnoReg);
        const Variant ultimo = rs.CampoComeScritto(h, QStringLiteral("UltDocStam"));
        const Variant data = rs.CampoComeScritto(h, QStringLiteral("DataUltDocStam"));
        const std::optional<qint64> numero = ElencoValori::LeggiUltimoProtocollo(ultimo, data, stampato);
        if (!numero)
            cause << ElencoValori::NonLeggibile(ElencoValori::Di("LibriIva", "UltDocStam"), ultimo, nome);
        if (!ElencoValori::LeggiDataContatore(data, stampato, numero))
            cause << ElencoValori::NonLeggibile(ElencoValori::Di("LibriIva", "DataUltDocStam"), data, nome);
    };
    return ProtocolloLibro::PrimaRiga(ctx, sql, parametri, riga, errore);
}

QString MsgContatoriIgnoti(const QString &prefisso, const QStringList &cause, bool definitiva)
{
    Q_UNUSED(definitiva);
    return QStringLiteral(
               "Stampa definitiva del registro \"%1\" non eseguita: i contatori del registro non si"
               " possono leggere:\r\n")
               .arg(prefisso) +
           cause.join(QStringLiteral("\r\n")) +
           QStringLiteral("\r\nIndicarne il valore e ripetere la stampa.");
}

bool ValoriMancanti(const ContestoLibro &ctx, const SelRegIva &sel, QStringList &documenti, QString *errore)
{
    documenti.clear();
    QList<Variant> parametri;
    // The receipts' book prints by day, with no document date: only invoices have one.
    const bool conData = DbDialetto::ChiaveDi(sel.gsTipoRegistro) != u"C";
    const QString dataDoc = conData ? ctx.Db().DataONull(ctx.Conn(), QStringLiteral("MovPnTes.DataDoc"))
                                    : QStringLiteral("MovPnTes.DataReg");
    const QString imponibile = ctx.Db().NumeroONull(ctx.Conn(), QStringLiteral("MovPnIva.Imponibile"));
    const QString imposta = ctx.Db().NumeroONull(ctx.Conn(), QStringLiteral("MovPnIva.Imposta"));
    QString sql =
        QStringLiteral("SELECT MovPnTes.Anno AS Anno, MovPnTes.NumReg AS NumReg, MovPnTes.PreProt AS"
                       " PreProt, MovPnTes.NumProt AS NumProt, MovPnTes.DataDoc AS DataDoc, %1 AS"
                       " DataDocLetta, MovPnIva.RigaIva AS RigaIva, MovPnIva.Imponibile AS"
                       " Imponibile, MovPnIva.Imposta AS Imposta"
                       " FROM (MovPnTes LEFT JOIN Causali ON MovPnTes.Causale = Causali.Causale)"
                       " INNER JOIN MovPnIva ON MovPnIva.Anno = MovPnTes.Anno AND MovPnIva.NumReg ="
                       " MovPnTes.NumReg WHERE ")
            .arg(dataDoc) +
        StatoIn(QStringLiteral("A")) + QStringLiteral(" AND ") +
        FiltroRegistro::MovimentiLibro(ctx.libro.Motore(), sel, parametri) +
        FiltroRegistro::Causali(sel.gsTipoRegistro) +
        (conData ? QStringLiteral(" AND (%1 IS NULL OR %2 IS NULL OR %3 IS NULL)")
                       .arg(dataDoc, imponibile, imposta)
                 : QStringLiteral(" AND (%1 IS NULL OR %2 IS NULL)").arg(imponibile, imposta)) +
        QStringLiteral(" ORDER BY CASE WHEN MovPnTes.NumProt IS NULL THEN 0 ELSE 1 END,"
                       " MovPnTes.NumProt, MovPnTes.Anno, MovPnTes.NumReg, MovPnIva.RigaIva");
    QString ultimo;
    const auto documento = [&](DbRecordset &rs, const QString &h) {
        const QString doc = Documento(rs, h);
        if (conData && doc != ultimo && rs.CampoNull(h, QStringLiteral("DataDocLetta")).isNull())
            documenti << ElencoValori::NonLeggibile(ElencoValori::Di("MovPnTes", "DataDoc"),
                                                    rs.CampoComeScritto(h, QStringLiteral("DataDoc")), doc);
        ultimo = doc;
        const QString riga =
            doc + QStringLiteral(", riga IVA %1").arg(rs.Campo(h, QStringLiteral("RigaIva")).toString());
        for (const char *colonna : {"Imponibile", "Imposta"}) {
            const Variant valore = rs.CampoComeScritto(h, QString::fromLatin1(colonna));
            if (!ElencoValori::Importo(valore))
                documenti << ElencoValori::NonLeggibile(ElencoValori::Di("MovPnIva", colonna), valore, riga);
        }
    };
    return ProtocolloLibro::Righe(ctx, sql, parametri, documento, errore);
}

QString MsgValoriMancanti(const QString &prefisso, const QStringList &documenti, bool definitiva)
{
    const QString elenco = ProtocolloLibro::Elenco(documenti, QStringLiteral("altri"));
    if (definitiva)
        return QStringLiteral(
                   "Stampa definitiva del registro \"%1\" non eseguita: questi documenti già aggiornati"
                   " hanno valori che mancano:\r\n")
                   .arg(prefisso) +
               elenco + QStringLiteral("\r\nIndicarli e ripetere la stampa.");
    return QStringLiteral("Nel registro \"%1\" questi documenti già aggiornati hanno valori che mancano:\r\n")
               .arg(prefisso) +
           elenco;
}

bool NonAggiornati(const ContestoLibro &ctx, const SelRegIva &sel, QStringList &documenti, QString *errore)
{
    documenti.clear();
    QList<Variant> parametri;
    // A simulation's mark counts as not updated: its run, live or dead, is no update.
    QString sql =
        QStringLiteral("SELECT MovPnTes.Anno AS Anno, MovPnTes.NumReg AS NumReg, MovPnTes.PreProt AS"
                       " PreProt, MovPnTes.NumProt AS NumProt"
                       " FROM MovPnTes LEFT JOIN Causali ON MovPnTes.Causale = Causali.Causale WHERE ") +
        StatoIva::NonAggiornataSql(QStringLiteral("MovPnTes.StatoIva"), StatoIva::Marca::NonAggiornata,
                                   DbDialetto::FormaIndicatore::RigaPerRiga) +
        QStringLiteral(" AND ") + FiltroRegistro::MovimentiLibro(ctx.libro.Motore(), sel, parametri) +
        FiltroRegistro::Causali(sel.gsTipoRegistro) +
        QStringLiteral(" AND EXISTS (SELECT 1 FROM MovPnIva WHERE MovPnIva.Anno = MovPnTes.Anno"
                       " AND MovPnIva.NumReg = MovPnTes.NumReg)"
                       " ORDER BY CASE WHEN MovPnTes.NumProt IS NULL THEN 0 ELSE 1 END, MovPnTes.NumProt,"
                       " MovPnTes.Anno, MovPnTes.NumReg");
    const auto documento = [&documenti](DbRecordset &rs, const QString &h) { documenti << Documento(rs, h); };
    return ProtocolloLibro::Righe(ctx, sql, parametri, documento, errore);
}

QString MsgNonAggiornati(const QString &prefisso, const QStringList &documenti, bool definitiva)
{
    const QString elenco = ProtocolloLibro::Elenco(documenti, QStringLiteral("altri"));
    if (definitiva)
        return QStringLiteral(
                   "Stampa definitiva del registro \"%1\" non eseguita: questi documenti del periodo non"
                   " hanno l'aggiornamento IVA e resterebbero fuori dal registro:\r\n")
                   .arg(prefisso) +
               elenco + QStringLiteral("\r\nEseguire l'aggiornamento IVA e ripetere la stampa.");
    return QStringLiteral("Nel registro \"%1\" questi documenti non hanno l'aggiornamento IVA:\r\n")
               .arg(prefisso) +
           elenco;
}

bool InPeriodoStampato(const ContestoLibro &ctx, const SelRegIva &sel, QStringList &documenti,
                       QStringList &anniPrima, QString *errore)
{
    documenti.clear();
    anniPrima.clear();
    // A print from the first day there is has nothing before it.
    if (Data::EVuota(sel.gtDataRegDa) || !sel.gtDataRegDa.isValid())
        return true;
    try {
        const QSqlDatabase db = ctx.Db().DatabaseDao(ctx.Conn());
        const QDate primoGiorno(sel.giAnnoReg, 1, 1);
        const QDate finePrima = sel.gtDataRegDa.addDays(-1);
        const auto cerca = [&](const QDate &dal, const QDate &al, QStringList &trovati) {
            for (const PeriodiStampati::Libro &l : PeriodiStampati::Cerca(
                     db, ctx.libro.Motore(), sel.giAnnoReg, dal, al, sel.gsTipoRegistro, sel.gsPrefCorr))
                trovati << l.documenti;
        };
        if (finePrima >= primoGiorno)
            cerca(primoGiorno, finePrima, documenti);
        // The register takes its documents by date, of any year: one of a year before left unprinted
        // lies before the range as well, though no period of that year may have been printed.
        cerca(QDate(), std::min(finePrima, primoGiorno.addDays(-1)), anniPrima);
        return true;
    } catch (const ErroreIva &e) {
        if (errore)
            *errore = e.TestoStandard();
        return false;
    }
}

QString MsgInPeriodoStampato(const QString &prefisso, qint16 anno, const QStringList &documenti,
                             const QStringList &anniPrima)
{
    QStringList parti;
    if (!documenti.isEmpty())
        parti << QStringLiteral(
                     "Nel registro \"%1\" questi documenti aggiornati ai fini IVA non sono in nessuna"
                     " stampa definitiva, ma la loro data di registrazione cade in un periodo già"
                     " stampato in definitivo, che le stampe dei periodi successivi non"
                     " riprendono:\r\n")
                         .arg(prefisso) +
                     ProtocolloLibro::Elenco(documenti, QStringLiteral("altri")) +
                     QStringLiteral("\r\nStamparli con una stampa definitiva del loro periodo.");
    if (!anniPrima.isEmpty())
        parti << QStringLiteral(
                     "Nel registro \"%1\" questi documenti registrati prima del %2, aggiornati ai fini"
                     " IVA, non sono ancora in nessuna stampa definitiva:\r\n")
                         .arg(prefisso)
                         .arg(anno) +
                     ProtocolloLibro::Elenco(anniPrima, QStringLiteral("altri")) +
                     QStringLiteral("\r\nStamparli con la stampa definitiva del registro del loro anno.");
    return parti.join(QStringLiteral("\r\n\r\n"));
}

namespace
{

// The final print of one book: its prefix goes with the phase, so that a recovery resumes this
// very book, and its pages continue the counter of prefPagine; the book's mark of the rule that keeps each
// document on one sheet (segno) is kept before it prints.
ProtocolloLibro::Passi PassiDefinitiva(const ContestoLibro &ctx, SelRegIva &sel, const QString &prefPagine,
                                       bool regimeMargine, const std::shared_ptr<SegnoRegola::Segno> &segno)
{
    ProtocolloLibro::Passi p;
    p.scriviFase = [&ctx, &sel](qint16 fase) { return ScriviFase(ctx, sel, fase); };
    p.salva = [&ctx, &sel, regimeMargine, segno](QString *errore) {
        if (sel.SalvaPrefCorr(ctx.Db(), ctx.Conn(), errore) != 0)
            return 1;
        return RegolaRegIva::Scrivi(ctx, sel, regimeMargine, *segno, errore) ? 0 : 1;
    };
    auto foto = std::make_shared<ChiaviSelezioni::Fotografia>();
    p.fotografa = [&ctx, &sel, foto](QString *errore) {
        return sel.FotografaPrefCorr(ctx.Db(), ctx.Conn(), *foto, errore);
    };
    // A recovery refused before its first page printed nothing by the mark it wrote.
    p.ripristina = [&ctx, &sel, regimeMargine, foto, segno](QString *errore) {
        if (ChiaviSelezioni::Ripristina(ctx.Db(), ctx.Conn(), *foto, errore) != 0)
            return 1;
        return RegolaRegIva::Togli(ctx, sel, regimeMargine, *segno, errore) ? 0 : 1;
    };
    p.marca = [&ctx, &sel] { return AggiornaStatoIva(ctx, sel, QStringLiteral("E"), 0); };
    p.smarca = [&ctx, &sel] { return AggiornaStatoIva(ctx, sel, QStringLiteral("A"), 1); };
    p.contatori = [&ctx, &sel, &prefPagine] { return AggiornaLibroIva(ctx, sel, prefPagine); };
    p.dichiara = [&ctx, &sel] { return AggiornaStatoIva(ctx, sel, QStringLiteral("S"), 1); };
    p.msgDaRiprendere = [&sel](bool interrotta) { return MsgStampaDaRiprendere(sel.gsPrefCorr, interrotta); };
    p.titolo = Titolo;
    return p;
}

// The road of a final print (no fase) or of its recovery from fase: a print that completed on a book that
// keeps no mark of the rule says so once, at its end.
int ConLaRegola(const ContestoLibro &ctx, SelRegIva &sel, const QString &prefPagine, bool regimeMargine,
                const LancioStampa &stampa, std::optional<qint16> fase)
{
    const auto segno = std::make_shared<SegnoRegola::Segno>();
    EsitoStampa esito = EsitoStampa::Fallita;
    const LancioStampa lancio = [&stampa, &esito] {
        esito = stampa();
        return esito;
    };
    const ProtocolloLibro::Passi passi = PassiDefinitiva(ctx, sel, prefPagine, regimeMargine, segno);
    const int fatto = fase ? ProtocolloLibro::Prosegui(ctx, passi, *fase, lancio)
                           : ProtocolloLibro::Avvia(ctx, passi, lancio);
    if (fatto == 0 && esito == EsitoStampa::Completata && !segno->nonConservato.isEmpty())
        ctx.Messaggio(RegolaRegIva::MsgNonConservato(sel, regimeMargine, segno->nonConservato), Titolo);
    return fatto;
}

} // namespace

namespace
{

// The book's rows and the rows its documents look up, before anything is written or printed: a final
// print, a reprint and a recovery (faseRecupero) stop on one that is missing, a preliminary print names
// it and goes on. 0 go on; 1 stopped, the user told.
int ControllaMancanti(const ContestoLibro &ctx, const SelRegIva &sel, const QString &prefPagine,
                      bool regimeMargine, qint16 faseRecupero)
{
    const bool recupero = faseRecupero != 0;
    const bool ferma = recupero || sel.giTipoStaReg != 0;
    QStringList trovati;
    QString errore;
    if (!LibroMancante(ctx, sel, prefPagine, trovati, &errore)) {
        ctx.Errore(errore);
        return 1;
    }
    if (!trovati.isEmpty()) {
        ctx.Messaggio(MsgLibroMancante(sel.gsPrefCorr, trovati, sel.giTipoStaReg, recupero), Titolo);
        if (ferma)
            return 1;
    }
    if (!DatiMancanti(ctx, sel, regimeMargine, faseRecupero, trovati, &errore)) {
        ctx.Errore(errore);
        return 1;
    }
    if (!trovati.isEmpty()) {
        ctx.Messaggio(MsgDatiMancanti(sel.gsPrefCorr, trovati, sel.giTipoStaReg, recupero), Titolo);
        if (ferma)
            return 1;
    }
    return 0;
}

// The end of a final print done, first or resumed: what lies before the range in a printed period
// is named, with the counters the print moved (a period printed ahead of an earlier one leaves that
// one's documents there). 0 done; 1 after a reading error, the user told.
int NominaInPeriodoStampato(const ContestoLibro &ctx, const SelRegIva &sel)
{
    QStringList prima, anniPrima;
    QString errore;
    if (!InPeriodoStampato(ctx, sel, prima, anniPrima, &errore)) {
        ctx.Errore(errore);
        return 1;
    }
    if (!prima.isEmpty() || !anniPrima.isEmpty())
        ctx.Messaggio(MsgInPeriodoStampato(sel.gsPrefCorr, sel.giAnnoReg, prima, anniPrima), Titolo);
    return 0;
}

// A stop of the book's first page, its final print's or its recovery's, with its reason.
QString PaginaNonPresa(const SelRegIva &sel, bool recupero, const QString &motivo)
{
    return PagineLibro::Fermata(
        (recupero ? QStringLiteral("La stampa definitiva interrotta del registro \"%1\" non è stata ripresa")
                  : QStringLiteral("Stampa definitiva del registro \"%1\" non eseguita"))
            .arg(sel.gsPrefCorr),
        motivo);
}

// The first page under the locks, from the counter of the book of the pages as it stands (the page
// rule; a recovery's from the dead print's first page as it kept it, and whether it keeps part of it,
// tiene): a counter that cannot be read stops the final print or the recovery, named; a page typed below
// the least it may take stops it too (PaginaRifiutata), and one typed above it is told as a gap. 0:
// glPaginaReg is the first page; 1 or PaginaRifiutata: stopped (the user has been told).
int PaginaDalContatore(const ContestoLibro &ctx, SelRegIva &sel, const QString &prefPagine, bool recupero,
                       bool tiene = false, PagineLibro::Ripresa ripresa = PagineLibro::Ripresa::Protocollo)
{
    const auto pagine = PagineLibro::Libro::Registro(sel.giAnnoReg, sel.gsTipoRegistro, prefPagine);
    PagineLibro::Contatore contatore;
    QString errore;
    if (!PagineLibro::Leggi(ctx.Db(), ctx.Conn(), pagine, contatore, &errore)) {
        ctx.Errore(errore);
        return 1;
    }
    if (!contatore.ultima) {
        ctx.Messaggio(PaginaNonPresa(sel, recupero, contatore.motivo), Titolo);
        return 1;
    }
    const PagineLibro::Prima prima =
        PagineLibro::PrimaPagina(pagine, *contatore.ultima, sel.glPaginaReg, sel.glPaginaProposta,
                                 recupero ? sel.glPaginaInterrotta : std::nullopt, tiene, ripresa);
    if (!prima.rifiuto.isEmpty()) {
        ctx.Messaggio(PaginaNonPresa(sel, recupero, prima.rifiuto), Titolo);
        return PaginaRifiutata;
    }
    if (!prima.avviso.isEmpty())
        ctx.Messaggio(prima.avviso, Titolo);
    sel.glPaginaReg = prima.pagina;
    return 0;
}

// Whether the restart of sel (a reprint's, a recovery's) is whole; else the user is told what it lacks.
bool RipresaCompleta(const ContestoLibro &ctx, const SelRegIva &sel, bool regimeMargine)
{
    const auto manca = RipresaRegIva::Incompleta(sel, regimeMargine);
    if (manca == RipresaRegIva::Mancante::Nulla)
        return true;
    ctx.Messaggio(RipresaRegIva::MsgIncompleta(sel, manca), Titolo);
    return false;
}

} // namespace

int Prosegui(const ContestoLibro &ctx, SelRegIva &sel, qint16 fase, const LancioStampa &stampa,
             const QString &prefPagine, bool regimeMargine)
{
    if (fase == 2 && !RipresaCompleta(ctx, sel, regimeMargine))
        return RipresaRifiutata;
    // What the recovery will print is read again: a row it looks up may have gone since it stopped.
    if ((fase == 1 || fase == 2) && ControllaMancanti(ctx, sel, prefPagine, regimeMargine, fase) != 0)
        return 1;
    // From its last protocol printed, the firm may keep the dead print's first documents on their sheet.
    bool tiene = false;
    const PagineLibro::Ripresa ripresa = RipresaRegIva::Ripresa(sel, regimeMargine);
    if (fase == 2) {
        QString errore;
        if (!RipresaRegIva::LasciaPrimoDocumento(ctx, sel, regimeMargine, RipresaRegIva::DellaInterrotta(sel),
                                                 tiene, &errore)) {
            ctx.Errore(errore);
            return 1;
        }
    }
    // With page numbers, the sheets a dead recovery kept of its chain stay in the book: nothing they hold is
    // printed again on other pages.
    if (fase == 2 && sel.giNumPagReg != 0) {
        std::optional<PagineLibro::FogliTenuti> fogli;
        bool ristampa = false;
        QString errore;
        if (!RipresaRegIva::TenutiDallaInterrotta(ctx, sel, regimeMargine, fogli, &errore) ||
            (fogli && !RipresaRegIva::RistampaITenuti(ctx, sel, regimeMargine, ristampa, &errore))) {
            ctx.Errore(errore);
            return 1;
        }
        if (fogli && ristampa) {
            const auto pagine = PagineLibro::Libro::Registro(sel.giAnnoReg, sel.gsTipoRegistro, prefPagine);
            ctx.Messaggio(PaginaNonPresa(sel, true,
                                         PagineLibro::RipresaPrimaDeiTenuti(
                                             pagine, *fogli, sel.glPaginaInterrotta.value_or(0), ripresa,
                                             RipresaRegIva::Descritta(sel, regimeMargine,
                                                                      RipresaRegIva::DellaInterrotta(sel)))),
                          Titolo);
            return RipresaRifiutata;
        }
    }
    // It prints the dead print's pages from its first (after it, when the firm keeps it): never a page
    // already printed, nor one whose number a sheet of the dead print may carry.
    if ((fase == 1 || fase == 2) && sel.giNumPagReg != 0) {
        if (const int esito = PaginaDalContatore(ctx, sel, prefPagine, true, tiene, ripresa); esito != 0)
            return esito;
    }
    // Without page numbers, the sheets the dead prints of its chain numbered are told not valid: none
    // may hold what the recovery does not print again, the first documents of the print that numbered the
    // chain's first sheet no more than the dead print's.
    if (fase == 2 && sel.giNumPagReg == 0) {
        const auto pagine = PagineLibro::Libro::Registro(sel.giAnnoReg, sel.gsTipoRegistro, prefPagine);
        bool tieneCatena = false;
        QString errore;
        if (!RipresaRegIva::LasciaPrimoDocumento(ctx, sel, regimeMargine, RipresaRegIva::DellaCatena(sel),
                                                 tieneCatena, &errore)) {
            ctx.Errore(errore);
            return 1;
        }
        const QString rifiuto = PagineLibro::SenzaNumeriFogliTenuti(
            pagine, sel.glPaginaInterrotta, sel.glPaginaCatena, tiene, tieneCatena, ripresa);
        if (!rifiuto.isEmpty()) {
            ctx.Messaggio(PaginaNonPresa(sel, true, rifiuto), Titolo);
            return PaginaRifiutata;
        }
        const QString fogli =
            PagineLibro::FogliInterrottiNonValidi(pagine, sel.glPaginaInterrotta, sel.glPaginaCatena);
        if (!fogli.isEmpty())
            ctx.Messaggio(fogli, Titolo);
    }
    // Kept with the phase before it prints, with its first page, as the final print kept them.
    sel.gsPrefPagine = prefPagine;
    if (ConLaRegola(ctx, sel, prefPagine, regimeMargine, stampa, fase) != 0)
        return 1;
    return NominaInPeriodoStampato(ctx, sel);
}

int PrimaPaginaDefinitiva(const ContestoLibro &ctx, SelRegIva &sel, const QString &prefPagine)
{
    if (sel.giNumPagReg == 0)
        return 0;
    const auto pagine = PagineLibro::Libro::Registro(sel.giAnnoReg, sel.gsTipoRegistro, prefPagine);
    const auto stampato = PagineLibro::Libro::Registro(sel.giAnnoReg, sel.gsTipoRegistro, sel.gsPrefCorr);
    QString errore;
    QString rifiuto;
    if (!PagineLibro::AltroContatore(ctx.Db(), ctx.Conn(), stampato, pagine, rifiuto, &errore)) {
        ctx.Errore(errore);
        return 1;
    }
    if (!rifiuto.isEmpty()) {
        ctx.Messaggio(PaginaNonPresa(sel, false, rifiuto), Titolo);
        return 1;
    }
    // Under the locks a final print that numbered these pages and left its phase was interrupted,
    // whatever book it printed: its pages may be on paper while the counter has not moved.
    QList<RecuperoRegIva::StampaInterrotta> interrotte;
    if (!RecuperoRegIva::DelLibro(ctx, sel.giAnnoReg, sel.gsTipoRegistro, prefPagine, false, interrotte,
                                  &errore)) {
        ctx.Errore(errore);
        return 1;
    }
    if (!interrotte.isEmpty()) {
        ctx.Messaggio(RecuperoRegIva::MsgLibroDaCompletare(
                          interrotte.first(),
                          QStringLiteral(" prima di stampare il registro \"%1\"").arg(sel.gsPrefCorr)),
                      Titolo);
        return 1;
    }
    if (PaginaDalContatore(ctx, sel, prefPagine, false) != 0)
        return 1;
    // Pages a settlement or a summary printed on the book and never recorded: their numbers go again.
    QString avviso;
    if (!PagineLibro::PagineNonValide(ctx.Db(), ctx.Conn(), pagine, avviso, &errore)) {
        ctx.Errore(errore);
        return 1;
    }
    if (!avviso.isEmpty())
        ctx.Messaggio(avviso, Titolo);
    return 0;
}

int StampaLibro(const ContestoLibro &ctx, SelRegIva &sel, const LancioStampa &stampa,
                const QString &prefPagine, bool regimeMargine, const std::vector<ControlloProprio> &propri)
{
    const bool definitiva = sel.giTipoStaReg == 1;
    if (sel.giTipoStaReg == 2 && !RipresaCompleta(ctx, sel, regimeMargine))
        return 1;
    // A document without a registration date falls in no range, one whose causal the table lacks
    // or in a state no step knows is never marked: the book would look complete without them. A
    // flag the ordinary register cannot read would put a document where the settlement does not
    // count it; a margin-scheme book's document of another causal is marked but not printed. One
    // without a protocol date has no place in the book's order and would leave the book's last
    // protocol behind. Each stops a final print before it writes anything.
    if (sel.giTipoStaReg != 2) {
        struct Controllo {
            bool (*cerca)(const ContestoLibro &, const SelRegIva &, QStringList &, QString *);
            QString (*messaggio)(const QString &, const QStringList &, bool);
        };
        std::vector<Controllo> controlli{{SenzaDataRegistrazione, MsgSenzaDataRegistrazione},
                                         {DocumentiFuori, MsgDocumentiFuori}};
        // A preliminary print takes the documents not updated too.
        if (definitiva)
            controlli.push_back({NonAggiornati, MsgNonAggiornati});
        if (regimeMargine)
            controlli.push_back({FuoriDalMargine, MsgDocumentiFuori});
        controlli.push_back({IndicatoriIgnoti, MsgIndicatoriIgnoti});
        // The book's own documents are named above; the margin's summary reads the other kind's too.
        if (regimeMargine)
            controlli.push_back({MargineIgnoto, MsgIndicatoriDelLibro});
        controlli.push_back({SenzaDataProtocollo, MsgSenzaDataProtocollo});
        controlli.push_back({ValoriMancanti, MsgValoriMancanti});
        // The book's last protocol a final print moves on from.
        if (definitiva)
            controlli.push_back({ContatoriIgnoti, MsgContatoriIgnoti});
        controlli.push_back({IndicatoriDelLibro, MsgIndicatoriDelLibro});
        for (const auto &c : controlli) {
            QStringList senzaData;
            QString errore;
            if (!c.cerca(ctx, sel, senzaData, &errore)) {
                ctx.Errore(errore);
                return 1;
            }
            if (!senzaData.isEmpty()) {
                ctx.Messaggio(c.messaggio(sel.gsPrefCorr, senzaData, definitiva), Titolo);
                if (definitiva)
                    return 1;
            }
        }
        for (const ControlloProprio &c : definitiva ? propri : std::vector<ControlloProprio>{}) {
            QStringList trovati;
            QString errore;
            if (!c.cerca(trovati, &errore)) {
                ctx.Errore(errore);
                return 1;
            }
            if (!trovati.isEmpty()) {
                ctx.Messaggio(c.messaggio(trovati), Titolo);
                return 1;
            }
        }
        // The margin's print names the kind to a preliminary print itself, with its figures.
        if (definitiva || !regimeMargine) {
            QStringList cause;
            QString errore;
            if (!TipoLiqIgnoto(ctx, sel, cause, &errore)) {
                ctx.Errore(errore);
                return 1;
            }
            if (!cause.isEmpty()) {
                ctx.Messaggio(MsgTipoLiqIgnoto(sel.gsPrefCorr, cause, definitiva), Titolo);
                if (definitiva)
                    return 1;
            }
        }
    }
    if (ControllaMancanti(ctx, sel, prefPagine, regimeMargine, 0) != 0)
        return 1;
    BlocchiLibri blocchi;
    if (definitiva &&
        (!PrendiLibri(ctx, sel, prefPagine, blocchi) || PrimaPaginaDefinitiva(ctx, sel, prefPagine) != 0))
        return 1;
    if (ScriviFase(ctx, sel, 0) != 0)
        return 1;
    if (!definitiva) {
        if (stampa() == EsitoStampa::FinestraScaricata)
            return 1;
        ctx.Passo("stampato");
        return 0;
    }
    sel.gsPrefPagine = prefPagine;
    // It starts a chain of its own: no dead print's first page goes with it.
    sel.glPaginaInterrotta.reset();
    sel.glPaginaCatena.reset();
    if (ConLaRegola(ctx, sel, prefPagine, regimeMargine, stampa, std::nullopt) != 0)
        return 1;
    return NominaInPeriodoStampato(ctx, sel);
}

} // namespace RegIva
