/*
 * Decides which documents a register print restarted after a given protocol and date goes on to
 * print, and what a recovery needs to know of the print that died. Stampato decides in memory and
 * DopoLaRipresa in SQL, so a change to one needs the same change in the other. An Inizio is a
 * starting point: the restart in sel, the interrupted print's or its chain's. LasciaPrimoDocumento
 * compares two of them over the marked lines in Ordine's sequence, and the functions about kept
 * sheets rest on its answer.
 */
#include "RipresaRegIva.h"

#include "DbDialetto.h"
#include "DbRecordset.h"
#include "FiltroRegistro.h"
#include "ProtocolloLibro.h"
#include "UtilComuni.h"

#include <QStringList>

namespace RipresaRegIva
{

bool Stampato(const QString &tipoRegistro, bool regimeMargine, qint32 numProt, const QDate &dataProt,
              qint32 ultimo, const QDate &dataUltimo)
{
    if (regimeMargine)
        return numProt > ultimo;
    // A receipts register goes on after the date too: an empty date is before every day.
    const bool dallInizio = ultimo == 0 && Data::EVuota(dataUltimo);
    // One test is enough. In a receipts register stopped at protocol 50 of 10/03, number 12 of
    // 11/03 passes by date and 51 of 10/03 by protocol, while 50 of 10/03 is left out. Protocol 0
    // is not above a last protocol of 0, so a print from the beginning needs the final test to
    // take it.
    return (tipoRegistro.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0 && dataProt > dataUltimo) ||
           numProt > ultimo || (numProt == 0 && dallInizio);
}

// Only a receipts register can go without its protocol, and it does so unless giConsNumProt is 1;
// other registers and margin books ignore that field.
bool SenzaProtocollo(const SelRegIva &sel, bool regimeMargine)
{
    return !regimeMargine && sel.gsTipoRegistro.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0 &&
           sel.giConsNumProt != 1;
}

PagineLibro::Ripresa Ripresa(const SelRegIva &sel, bool regimeMargine)
{
    return SenzaProtocollo(sel, regimeMargine) ? PagineLibro::Ripresa::Data
                                               : PagineLibro::Ripresa::Protocollo;
}

Mancante Incompleta(const SelRegIva &sel, bool regimeMargine)
{
    if (regimeMargine || SenzaProtocollo(sel) ||
        sel.gsTipoRegistro.compare(QLatin1String("C"), Qt::CaseInsensitive) != 0)
        return Mancante::Nulla;
    const bool protocollo = sel.glNumRistampa != 0;
    const bool data = !Data::EVuota(sel.gtDataRistampa);
    // Stampato joins its tests with OR, so half a restart would hold nothing back: with number 50
    // and no date, each dated receipt is after the empty date; with a date alone, each protocol
    // from 1 up is above 0. Both given or both missing is complete.
    if (protocollo == data)
        return Mancante::Nulla;
    return protocollo ? Mancante::Data : Mancante::Protocollo;
}

QString MsgIncompleta(const SelRegIva &sel, Mancante manca)
{
    if (manca == Mancante::Nulla)
        return QString();
    return QStringLiteral(
               "Il registro dei corrispettivi \"%1\" è stampato considerando il numero di protocollo:"
               " per riprendere dopo l'ultimo corrispettivo stampato occorre indicarne sia il numero"
               " di protocollo sia la data. %2")
        .arg(
            sel.gsPrefCorr.isEmpty() ? sel.gsPrefRistampa.toUpper() : sel.gsPrefCorr,
            manca == Mancante::Data
                ? QStringLiteral("Manca la data dell'ultimo protocollo stampato: con il solo numero la stampa"
                                 " ripartirebbe dal primo corrispettivo del periodo.")
                : QStringLiteral("Manca il numero dell'ultimo protocollo stampato: con la sola data la stampa"
                                 " ripartirebbe dal primo corrispettivo del periodo."));
}

Inizio DellaInterrotta(const SelRegIva &sel)
{
    return {sel.glNumInterrotta.value_or(0), sel.gtDataInterrotta};
}

Inizio DellaCatena(const SelRegIva &sel)
{
    // The chain's own start wins when it is present, even if it is 0. Without it the page numbers
    // tell whether the chain began with the period, and failing that the interrupted print's start
    // is used.
    if (sel.glNumCatena)
        return Inizio{*sel.glNumCatena, sel.gtDataCatena};
    if (PagineLibro::InizioCatenaDelPeriodo(sel.glPaginaCatena, sel.glPaginaInterrotta))
        return Inizio();
    return DellaInterrotta(sel);
}

QString Descritta(const SelRegIva &sel, bool regimeMargine, const Inizio &inizio)
{
    const QString data = QStringLiteral("l'ultima data stampata ") +
                         UtilComuni::Formatta(Variant(inizio.data), QStringLiteral("dd/mm/yyyy"));
    if (SenzaProtocollo(sel, regimeMargine))
        return data;
    const QString protocollo = QStringLiteral("l'ultimo protocollo stampato %1").arg(inizio.ultimo);
    if (regimeMargine || Data::EVuota(inizio.data) ||
        sel.gsTipoRegistro.compare(QLatin1String("C"), Qt::CaseInsensitive) != 0)
        return protocollo;
    return protocollo + QStringLiteral(" e ") + data;
}

// With the protocol read as 0, Stampato's number test fails for a last protocol from 0 up, and the
// date decides.
qint32 ProtocolloLetto(const SelRegIva &sel, bool regimeMargine, qint32 numProt)
{
    return SenzaProtocollo(sel, regimeMargine) ? 0 : numProt;
}

QString DopoLaRipresa(DbDialetto::Motore motore, const SelRegIva &sel, bool regimeMargine,
                      QList<Variant> &parametri)
{
    return DopoLaRipresa(motore, sel, regimeMargine, Inizio{sel.glNumRistampa, sel.gtDataRistampa},
                         parametri);
}

// Stampato as an SQL condition. An empty string means that no condition is needed, so a caller
// adds its AND only when there is text.
QString DopoLaRipresa(DbDialetto::Motore motore, const SelRegIva &sel, bool regimeMargine,
                      const Inizio &inizio, QList<Variant> &parametri)
{
    const qint32 ultimo = inizio.ultimo;
    const QDate &dataUltimo = inizio.data;
    if (ultimo == 0 && Data::EVuota(dataUltimo))
        return QString();
    // Stampato term by term: a Null protocol reads 0, a date that is no date reads empty.
    const QString protocollo = QStringLiteral("COALESCE(MovPnTes.NumProt, 0) > ?");
    if (regimeMargine) {
        parametri << Variant(double(ultimo));
        return protocollo;
    }
    QStringList termini;
    if (sel.gsTipoRegistro.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0) {
        // A real date is always after an empty one, so the test shrinks to having a date and binds
        // no value.
        if (Data::EVuota(dataUltimo)) {
            termini << DbDialetto::DataONull(motore, QStringLiteral("MovPnTes.DataProt")) +
                           QStringLiteral(" IS NOT NULL");
        } else {
            termini << DbDialetto::ConfrontaData(motore, QStringLiteral("MovPnTes.DataProt"),
                                                 DbDialetto::Confronto::DopoIl);
            parametri << Variant(dataUltimo);
        }
    }
    if (!SenzaProtocollo(sel)) {
        // The protocol's term and value go in after the date's, so that values and placeholders
        // keep the same order.
        termini << protocollo;
        parametri << Variant(double(ultimo));
    } else if (0 > ultimo) {
        // Every document reads protocol 0, above the protocol typed.
        return QString();
    }
    // The brackets hold the OR together inside the caller's AND chain; without them one term alone
    // could admit documents of other books. The list is not empty here: a book without the
    // protocol term is a receipts register, which has the date term.
    return QLatin1Char('(') + termini.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

bool PerGiorno(const ContestoStampaLibro &ctx, const QString &tipoRegistro)
{
    return ctx.ParPers(QStringLiteral("Fiscali"), QStringLiteral("CorriRaggGio"), QStringLiteral("N"))
                   .compare(QLatin1String("S"), Qt::CaseInsensitive) == 0 &&
           tipoRegistro.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0;
}

QString Ordine(const SelRegIva &sel, bool regimeMargine, bool perGiorno)
{
    // Keys ordered as they compare: a prefix Null and one '' are one book, a day's receipts of one code
    // and one causal kind (read as a flag) one group.
    const QString prefisso = DbDialetto::Chiave(QStringLiteral("MovPnTes.PreProt"));
    // Documents without a protocol first, on every backend: the last row read gives the book's last
    // protocol printed.
    const QString senzaProtocollo = QStringLiteral("CASE WHEN MovPnTes.NumProt IS NULL THEN 0 ELSE 1 END");
    if (regimeMargine)
        return QStringLiteral(
                   " ORDER BY %1,%2,MovPnTes.NumProt,MovPnTes.DataProt,MovPnTes.Anno,MovPnTes.NumReg"
                   ",MovPnIva.RigaIva")
            .arg(prefisso, senzaProtocollo);
    // Lines of one day with the same Iva code and causal flag come out next to each other whatever
    // their document, so a document with two codes can have its lines apart.
    if (perGiorno)
        return QStringLiteral(
                   " ORDER BY %1,MovPnTes.DataProt,%2,%3,MovPnTes.Anno,MovPnTes.NumReg,MovPnIva.RigaIva")
            .arg(prefisso, DbDialetto::Chiave(QStringLiteral("MovPnIva.Iva")),
                 DbDialetto::Indicatore(QStringLiteral("Causali.TipoCausale")));
    if (SenzaProtocollo(sel))
        return QStringLiteral(" ORDER BY %1,MovPnTes.DataProt,MovPnTes.Anno,MovPnTes.NumReg,MovPnIva.RigaIva")
            .arg(prefisso);
    return QStringLiteral(" ORDER BY %1,%2,MovPnTes.NumProt,MovPnTes.DataProt,MovPnTes.Anno,MovPnTes.NumReg"
                          ",MovPnIva.RigaIva")
        .arg(prefisso, senzaProtocollo);
}

namespace
{

// The FROM and WHERE of the lines the recovery's print reads: the book's documents its marking left, with
// their values appended to parametri.
QString MarcatiDelLibro(const ContestoLibro &ctx, const SelRegIva &sel, bool regimeMargine,
                        QList<Variant> &parametri)
{
    // The inner join gives one row per VAT line: a document with three lines comes three times,
    // and one with none is absent. DocumentiDellaData needs its DISTINCT for this reason.
    QString sql = QStringLiteral(" FROM MovPnTes INNER JOIN MovPnIva ON MovPnTes.Anno = MovPnIva.Anno"
                                 " AND MovPnTes.NumReg = MovPnIva.NumReg"
                                 " LEFT JOIN Causali ON MovPnTes.Causale = Causali.Causale WHERE ") +
                  DbDialetto::IndicatoreTra(QStringLiteral("MovPnTes.StatoIva"), {QStringLiteral("E")},
                                            DbDialetto::FormaIndicatore::RigaPerRiga);
    sql += QStringLiteral(" AND ") + FiltroRegistro::MovimentiLibro(ctx.libro.Motore(), sel, parametri);
    sql += FiltroRegistro::Causali(sel.gsTipoRegistro);
    if (regimeMargine)
        sql += QStringLiteral(" AND ") + DbDialetto::IndicatoreTra(QStringLiteral("Causali.RegimeMargine"),
                                                                   {QStringLiteral("S")},
                                                                   DbDialetto::FormaIndicatore::RigaPerRiga);
    // The text ends inside the WHERE clause: callers add AND terms or an ORDER BY, and append
    // their own values after those already in parametri.
    return sql;
}

} // namespace

// Tells whether a print restarting as sel says leaves out the first document that a print starting
// from inizio prints. In a purchase register with inizio at 40 and sel at 60, lines up to 40 are
// passed over and 41 is the first hit; 41 is not above 60, so lascia becomes true. With sel at 40
// it stays false, as it does when no line qualifies.
bool LasciaPrimoDocumento(const ContestoLibro &ctx, const SelRegIva &sel, bool regimeMargine,
                          const Inizio &inizio, bool &lascia, QString *errore)
{
    lascia = false;
    // From the first document it leaves out nothing.
    if (sel.glNumRistampa == 0 && Data::EVuota(sel.gtDataRistampa))
        return true;
    // The lines the recovery's print reads, in the print's order.
    QList<Variant> parametri;
    QString sql = QStringLiteral("SELECT MovPnTes.NumProt AS NumProt, MovPnTes.DataProt AS DataProt") +
                  MarcatiDelLibro(ctx, sel, regimeMargine, parametri);
    sql += Ordine(sel, regimeMargine, !regimeMargine && PerGiorno(ctx.libro, sel.gsTipoRegistro));
    // The first line the dead print printed is its first document's.
    return ProtocolloLibro::RigheFinche(
        ctx, sql, parametri,
        [&](DbRecordset &rs, const QString &h) {
            const qint32 numProt = ProtocolloLetto(sel, regimeMargine,
                                                   UtilComuni::ALong(rs.Campo(h, QStringLiteral("NumProt"))));
            const QDate dataProt = UtilComuni::AData(rs.Campo(h, QStringLiteral("DataProt")));
            if (!Stampato(sel.gsTipoRegistro, regimeMargine, numProt, dataProt, inizio.ultimo, inizio.data))
                return true;
            lascia = !Stampato(sel.gsTipoRegistro, regimeMargine, numProt, dataProt, sel.glNumRistampa,
                               sel.gtDataRistampa);
            return false;
        },
        errore);
}

namespace
{

// sel restarting where its dead print restarted.
SelRegIva DallaRipresaDellaInterrotta(const SelRegIva &sel)
{
    const Inizio morta = DellaInterrotta(sel);
    SelRegIva s = sel;
    s.glNumRistampa = morta.ultimo;
    s.gtDataRistampa = morta.data;
    return s;
}

} // namespace

bool TenutiDallaInterrotta(const ContestoLibro &ctx, const SelRegIva &sel, bool regimeMargine,
                           std::optional<PagineLibro::FogliTenuti> &fogli, QString *errore)
{
    fogli.reset();
    // Only a recovery numbered above its chain's first page can have kept sheets of it.
    if (!PagineLibro::TenutiDallaInterrotta(sel.glPaginaCatena, sel.glPaginaInterrotta, true))
        return true;
    bool lascia = false;
    // Asks whether the dead print, from its own restart, skipped the first document of its chain.
    // The check above passes true in place of this answer, which spares the reading when the page
    // numbers already rule out kept sheets.
    if (!LasciaPrimoDocumento(ctx, DallaRipresaDellaInterrotta(sel), regimeMargine, DellaCatena(sel), lascia,
                              errore))
        return false;
    fogli = PagineLibro::TenutiDallaInterrotta(sel.glPaginaCatena, sel.glPaginaInterrotta, lascia);
    return true;
}

bool RistampaITenuti(const ContestoLibro &ctx, const SelRegIva &sel, bool regimeMargine, bool &ristampa,
                     QString *errore)
{
    // The same comparison from this recovery's start: if the dead print restarted after 60 and the
    // recovery starts after 40, document 41 is one the dead print left out, so ristampa is true;
    // starting after 60 gives false.
    return LasciaPrimoDocumento(ctx, DallaRipresaDellaInterrotta(sel), regimeMargine,
                                Inizio{sel.glNumRistampa, sel.gtDataRistampa}, ristampa, errore);
}

bool DocumentiDellaData(const ContestoLibro &ctx, const SelRegIva &sel, bool regimeMargine, qint32 &quanti,
                        QString *errore)
{
    quanti = 0;
    // The count matters only where the date alone marks the restart; elsewhere, or without a date,
    // it is 0 and nothing is read.
    if (!SenzaProtocollo(sel, regimeMargine) || Data::EVuota(sel.gtDataRistampa))
        return true;
    const DbDialetto::Motore motore = ctx.libro.Motore();
    QList<Variant> parametri;
    QString sql =
        QStringLiteral("SELECT COUNT(*) AS v FROM (SELECT DISTINCT MovPnTes.Anno, MovPnTes.NumReg") +
        MarcatiDelLibro(ctx, sel, regimeMargine, parametri);
    sql += QStringLiteral(" AND ") +
           DbDialetto::IntervalloDate(motore, QStringLiteral("MovPnTes.DataProt"), true, true);
    // The same day is both ends of the interval. These values follow MarcatiDelLibro's and precede
    // DopoLaRipresa's, as their conditions do in the text.
    parametri << Variant(sel.gtDataRistampa) << Variant(sel.gtDataRistampa);
    // Those of its marking the dead print printed, each read as it reads them.
    const QString dopo = DopoLaRipresa(motore, sel, regimeMargine, DellaInterrotta(sel), parametri);
    if (!dopo.isEmpty())
        sql += QStringLiteral(" AND ") + dopo;
    sql += QStringLiteral(") d");
    return ProtocolloLibro::PrimaRiga(
        ctx, sql, parametri,
        [&quanti](DbRecordset &rs, const QString &h) {
            quanti = UtilComuni::ALong(rs.Campo(h, QStringLiteral("v")));
        },
        errore);
}

} // namespace RipresaRegIva
