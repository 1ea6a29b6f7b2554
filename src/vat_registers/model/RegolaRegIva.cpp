/*
 * Finds, keeps and applies the mark that splits a book's year into documents laid out before the
 * one-sheet rule and documents laid out by it. Libro describes the book and its mark columns to
 * SegnoRegola, and Valore works out a mark from the restart, LibriIva and the documents in state
 * S. Leggi and Scrivi hand SegnoRegola both of these. ConLaRegola then tests a document against
 * the Segno that Leggi filled.
 */
#include "RegolaRegIva.h"

#include "DbConnessioni.h"
#include "DbDialetto.h"
#include "DbRecordset.h"
#include "FiltroRegistro.h"
#include "PeriodiStampati.h"
#include "ProtocolloLibro.h"
#include "RipresaRegIva.h"
#include "UtilComuni.h"

#include <algorithm>

namespace RegolaRegIva
{

namespace
{

// The book as the windows name it: a used-goods book as the margin-scheme window does.
QString NomeLibro(const SelRegIva &sel, bool regimeMargine)
{
    if (!regimeMargine)
        return PeriodiStampati::NomeRegistro(sel.gsTipoRegistro, sel.gsPrefCorr);
    return (DbDialetto::StessaChiave(sel.gsTipoRegistro, QStringLiteral("A"))
                ? QStringLiteral("registro acquisti beni usati \"")
                : QStringLiteral("registro vendite beni usati \"")) +
           sel.gsPrefCorr + u'"';
}

SegnoRegola::Libro Libro(const SelRegIva &sel, bool regimeMargine)
{
    // The three keys identify the book and year. The two value columns stand in the order
    // protocol, date, which ValoreDelSegno fills and Leggi reads by position.
    return {QString::fromLatin1(Tabella),
            {{QStringLiteral("Anno"), Variant(sel.giAnnoReg)},
             {QStringLiteral("TipoReg"), Variant(sel.gsTipoRegistro)},
             {QStringLiteral("Pref"), Variant(sel.gsPrefCorr)}},
            {QStringLiteral("UltDocPrimaRegola"), QStringLiteral("DataUltDocPrimaRegola")},
            QStringLiteral("il ") + NomeLibro(sel, regimeMargine) +
                QStringLiteral(" dell'anno %1").arg(sel.giAnnoReg),
            QStringLiteral("documento"),
            QStringLiteral("ogni documento su un solo foglio")};
}

// Valore in the shared mechanism's form: the mark's protocol and date.
SegnoRegola::SenzaSegno ValoreDelSegno(const ContestoLibro &ctx, const SelRegIva &sel, bool regimeMargine)
{
    return [&ctx, &sel, regimeMargine](SegnoRegola::Valore &v, QString *errore) {
        qint32 ultimo = 0;
        QDate data;
        if (!Valore(ctx, sel, regimeMargine, ultimo, data, errore))
            return false;
        v = {Variant(ultimo), Variant(data)};
        return true;
    };
}

// The later of two dates, where an empty one gives way to the other: empty and 10/03 give 10/03.
QDate Dopo(const QDate &a, const QDate &b)
{
    if (Data::EVuota(a))
        return b;
    if (Data::EVuota(b))
        return a;
    return std::max(a, b);
}

} // namespace

bool Valore(const ContestoLibro &ctx, const SelRegIva &sel, bool regimeMargine, qint32 &ultimo, QDate &data,
            QString *errore)
{
    // The restart is the floor, a negative number counting as 0, and prendi can only raise either
    // value. Protocol and date rise separately, so they may come from different sources: a restart
    // at 40 of 05/03, counters at 55 of 10/03 and documents up to 52 of 12/03 give 55 and 12/03.
    ultimo = std::max(0, sel.glNumRistampa);
    data = sel.gtDataRistampa;
    const auto prendi = [&ultimo, &data](DbRecordset &rs, const QString &h) {
        ultimo = std::max(ultimo, UtilComuni::ALong(rs.Campo(h, QStringLiteral("u"))));
        data = Dopo(data, UtilComuni::AData(rs.Campo(h, QStringLiteral("d"))));
    };
    // The counters as the final print moves them; a value that is no number or date reads as none.
    if (!ProtocolloLibro::PrimaRiga(
            ctx,
            QStringLiteral(
                "SELECT %1 AS u, %2 AS d FROM LibriIva WHERE Anno = ? AND TipoReg = ? AND Pref = ?")
                .arg(ctx.Db().NumeroONull(ctx.Conn(), QStringLiteral("UltDocStam")),
                     ctx.Db().DataONull(ctx.Conn(), QStringLiteral("DataUltDocStam"))),
            {Variant(sel.giAnnoReg), Variant(sel.gsTipoRegistro), Variant(sel.gsPrefCorr)}, prendi, errore))
        return false;
    // The book's documents of the year already on its final register.
    SelRegIva anno = sel;
    // The filter gets a copy of sel widened to the whole year, because the mark belongs to the
    // year and final documents outside sel's own period count too.
    anno.gtDataRegDa = QDate(sel.giAnnoReg, 1, 1);
    anno.gtDataRegA = QDate(sel.giAnnoReg, 12, 31);
    QList<Variant> parametri;
    QString sql = QStringLiteral("SELECT MAX(COALESCE(MovPnTes.NumProt, 0)) AS u, MAX(%1) AS d FROM MovPnTes"
                                 " LEFT JOIN Causali ON MovPnTes.Causale = Causali.Causale WHERE ")
                      .arg(ctx.Db().DataONull(ctx.Conn(), QStringLiteral("MovPnTes.DataProt"))) +
                  DbDialetto::IndicatoreTra(QStringLiteral("MovPnTes.StatoIva"), {QStringLiteral("S")},
                                            DbDialetto::FormaIndicatore::RigaPerRiga) +
                  QStringLiteral(" AND ") +
                  FiltroRegistro::MovimentiLibro(ctx.libro.Motore(), anno, parametri) +
                  FiltroRegistro::Causali(sel.gsTipoRegistro);
    if (regimeMargine)
        sql += QStringLiteral(" AND ") + DbDialetto::IndicatoreTra(QStringLiteral("Causali.RegimeMargine"),
                                                                   {QStringLiteral("S")},
                                                                   DbDialetto::FormaIndicatore::RigaPerRiga);
    return ProtocolloLibro::PrimaRiga(ctx, sql, parametri, prendi, errore);
}

bool Leggi(const ContestoLibro &ctx, const SelRegIva &sel, bool regimeMargine, Segno &segno, QString *errore)
{
    segno = Segno();
    std::optional<SegnoRegola::Valore> valore;
    if (!SegnoRegola::Leggi(ctx, Libro(sel, regimeMargine), ValoreDelSegno(ctx, sel, regimeMargine), valore,
                            errore))
        return false;
    // No value and a value of 0 with an empty date are opposites: the first leaves nessuno true,
    // so no document follows the rule, while the second starts the rule at the beginning of the
    // book.
    if (valore) {
        segno.nessuno = false;
        segno.ultimo = UtilComuni::ALong(valore->value(0));
        segno.data = UtilComuni::AData(valore->value(1));
        if (!segno.data.isValid())
            segno.data = Data::Vuota();
    }
    return true;
}

bool ConLaRegola(const Segno &segno, const SelRegIva &sel, bool regimeMargine, qint32 numProt,
                 const QDate &dataProt, bool perData)
{
    if (segno.nessuno)
        return false;
    // By date, the mark's protocol serves only to recognise a mark at the very beginning, which
    // takes even a document with no date. Otherwise the mark's own day keeps the old layout: with
    // a mark at 31/03, 31/03 gives false and 01/04 true.
    if (perData)
        return (segno.ultimo == 0 && Data::EVuota(segno.data)) || dataProt > segno.data;
    return RipresaRegIva::Stampato(sel.gsTipoRegistro, regimeMargine, numProt, dataProt, segno.ultimo,
                                   segno.data);
}

bool Scrivi(const ContestoLibro &ctx, const SelRegIva &sel, bool regimeMargine, SegnoRegola::Segno &segno,
            QString *errore)
{
    // The caller has to hold on to segno: Togli needs it to take the mark back, and works from it
    // without computing Valore again.
    return SegnoRegola::Scrivi(ctx, Libro(sel, regimeMargine), ValoreDelSegno(ctx, sel, regimeMargine), segno,
                               errore);
}

bool Togli(const ContestoLibro &ctx, const SelRegIva &sel, bool regimeMargine,
           const SegnoRegola::Segno &segno, QString *errore)
{
    return SegnoRegola::Togli(ctx, Libro(sel, regimeMargine), segno, errore);
}

QString MsgNonConservato(const SelRegIva &sel, bool regimeMargine, const QString &perche)
{
    return SegnoRegola::MsgNonConservato(Libro(sel, regimeMargine), perche);
}

} // namespace RegolaRegIva
