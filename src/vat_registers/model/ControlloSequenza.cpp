#include "ControlloSequenza.h"

#include "AvanzElab.h"
#include "Data.h"
#include "DbConnessioni.h"
#include "DbDialetto.h"
#include "DbRecordset.h"
#include "FiltroRegistro.h"
#include "SqlLibri.h"
#include "StatoIva.h"
#include "UtilComuni.h"

#include <stdexcept>

namespace
{

struct ErroreControllo : std::runtime_error {
    explicit ErroreControllo(const QString &t) : std::runtime_error(t.toStdString()) {}
};

// FROM and WHERE of the entries a pass walks, but for their sign.
QString Movimenti(const ContestoLibro &ctx, const SelRegIva &sel, bool regimeMargine,
                  QList<Variant> &parametri)
{
    parametri << Variant(sel.gsTipoRegistro);
    // The entries not yet on the final register, their state read as the decision reads it: ' S' is
    // printed, and a state that is none is not.
    const auto forma = DbDialetto::FormaIndicatore::RigaPerRiga;
    QString sql =
        QStringLiteral(" FROM MovPnTes LEFT JOIN Causali ON MovPnTes.Causale = Causali.Causale"
                       " WHERE ") +
        DbDialetto::IndicatoreFuori(QStringLiteral("MovPnTes.StatoIva"), {QStringLiteral("S")}, forma) +
        QStringLiteral(" AND Causali.TipoReg = ?");
    // The causals' flags as the decision reads flags: ' S' and 'd' are "S" and "D".
    if (regimeMargine)
        sql += QStringLiteral(" AND ") + DbDialetto::IndicatoreTra(QStringLiteral("Causali.RegimeMargine"),
                                                                   {QStringLiteral("S")}, forma);
    // One book's prefix, when given, by the column's own comparison: a prefix that is not empty.
    if (!sel.gsPrefissoReg.isEmpty()) {
        sql += QStringLiteral(" AND MovPnTes.PreProt = ?");
        parametri << Variant(sel.gsPrefissoReg);
    }
    sql += SqlLibri::DateRegistrazione(ctx.libro.Motore(), sel.gtDataRegDa, sel.gtDataRegA, parametri);
    sql += FiltroRegistro::Causali(sel.gsTipoRegistro);
    return sql;
}

// With credit notes numbered apart, the passes split the sales and purchase entries by their causal's
// sign.
bool PerSegno(const SelRegIva &sel, bool separate)
{
    const QString tipo = DbDialetto::ChiaveDi(sel.gsTipoRegistro);
    return separate && (tipo == u"V" || tipo == u"A");
}

// One pass; answers the fault text, empty when the numbering is right.
QString Passo(const ContestoLibro &ctx, const SelRegIva &sel, bool separate, bool note, bool regimeMargine)
{
    QList<Variant> parametri;
    QString sql = QStringLiteral("SELECT MovPnTes.PreProt, MovPnTes.NumProt, MovPnTes.DataProt") +
                  Movimenti(ctx, sel, regimeMargine, parametri);
    if (PerSegno(sel, separate)) {
        // Invoices carry the register's main sign, credit notes the opposite one, read as the decision
        // reads flags.
        const bool dare = DbDialetto::StessaChiave(sel.gsTipoRegistro, QStringLiteral("V")) != note;
        sql += QStringLiteral(" AND ") +
               DbDialetto::IndicatoreTra(QStringLiteral("Causali.SegnoPrinc"),
                                         {dare ? QStringLiteral("D") : QStringLiteral("A")},
                                         DbDialetto::FormaIndicatore::RigaPerRiga);
    }
    // The prefixes as their key compares them: Null and '' are one, as 'v' and 'V'.
    sql += QStringLiteral(" ORDER BY ") + DbDialetto::Chiave(QStringLiteral("MovPnTes.PreProt")) +
           QStringLiteral(",MovPnTes.NumProt,MovPnTes.DataProt");

    DbRecordset rs;
    const QString h = rs.Apri(ctx.Db(), ctx.Conn(), sql, parametri);
    if (h.isEmpty())
        throw ErroreControllo(rs.UltimoErrore());
    QString msg;
    QString prefPrec;
    qint32 numPrec = 0;
    bool prima = true;
    try {
        if (!rs.Vuoto(h)) {
            for (rs.Primo(h); !rs.Fine(h);) {
                const QString pref = rs.Campo(h, QStringLiteral("MovPnTes.PreProt")).toString();
                const Variant numero = rs.Campo(h, QStringLiteral("MovPnTes.NumProt"));
                const qint32 n = UtilComuni::ALong(numero, false);
                if (!prima && DbDialetto::StessaChiave(pref, prefPrec)) {
                    const QString rif = ControlloSequenza::Riferimento(
                        pref, numero.toString(),
                        UtilComuni::AData(rs.Campo(h, QStringLiteral("MovPnTes.DataProt"))));
                    // A repeated number is reported as a duplicate, never as a gap.
                    if (n == numPrec)
                        msg = QString::fromUtf8(note ? "Numero duplicato per la nota di credito "
                                                     : "Numero duplicato per il documento ") +
                              rif;
                    else if (n - 1 != numPrec)
                        msg = QString::fromUtf8(note ? "Numero non in sequenza per la nota di credito "
                                                     : "Numero non in sequenza per la registrazione ") +
                              rif;
                    if (!msg.isEmpty())
                        break;
                } else {
                    prefPrec = pref;
                    prima = false;
                }
                numPrec = n;
                if (!rs.Succ(h) && !rs.Fine(h))
                    throw ErroreControllo(rs.UltimoErrore());
            }
        }
    } catch (...) {
        rs.Chiudi(h);
        throw;
    }
    rs.Chiudi(h);
    return msg;
}

// The first entry, by protocol, whose causal's sign is neither "D" nor "A" as the decision reads flags:
// no pass would take it. Its fault text, empty when there is none. Without UPPER, which on the server
// folds other letters too: every sign that no pass takes is found.
QString SegnoIgnoto(const ContestoLibro &ctx, const SelRegIva &sel, bool regimeMargine)
{
    QList<Variant> parametri;
    QString sql =
        QStringLiteral("SELECT MovPnTes.PreProt, MovPnTes.NumProt, MovPnTes.DataProt, MovPnTes.Causale,"
                       " Causali.SegnoPrinc") +
        Movimenti(ctx, sel, regimeMargine, parametri) + QStringLiteral(" AND NOT ") +
        DbDialetto::IndicatoreTra(QStringLiteral("Causali.SegnoPrinc"),
                                  {QStringLiteral("D"), QStringLiteral("A")},
                                  DbDialetto::FormaIndicatore::Indice) +
        QStringLiteral(" ORDER BY ") + DbDialetto::Chiave(QStringLiteral("MovPnTes.PreProt")) +
        QStringLiteral(",MovPnTes.NumProt,MovPnTes.DataProt");
    DbRecordset rs;
    const QString h = rs.Apri(ctx.Db(), ctx.Conn(), sql, parametri);
    if (h.isEmpty())
        throw ErroreControllo(rs.UltimoErrore());
    QString msg;
    if (!rs.Vuoto(h)) {
        rs.Primo(h);
        msg = QStringLiteral(
                  "Segno della causale \"%1\" non previsto ('%2', né 'D' né 'A') per la registrazione ")
                  .arg(rs.Campo(h, QStringLiteral("MovPnTes.Causale")).toString(),
                       UtilComuni::ValoreVisibile(
                           rs.Campo(h, QStringLiteral("Causali.SegnoPrinc")).toString())) +
              ControlloSequenza::Riferimento(
                  rs.Campo(h, QStringLiteral("MovPnTes.PreProt")).toString(),
                  rs.Campo(h, QStringLiteral("MovPnTes.NumProt")).toString(),
                  UtilComuni::AData(rs.Campo(h, QStringLiteral("MovPnTes.DataProt"))));
    }
    rs.Chiudi(h);
    return msg;
}

} // namespace

namespace ControlloSequenza
{

QString Riferimento(const QString &prefisso, const QString &numero, const QDate &data)
{
    QString rif;
    if (!prefisso.isEmpty() && prefisso != u".")
        rif = prefisso + QLatin1Char('/');
    return rif + numero + QStringLiteral(" del ") +
           UtilComuni::Formatta(Variant(data), QStringLiteral("dd/mm/yyyy"));
}

Esito Controlla(const ContestoLibro &ctx, const SelRegIva &sel, bool ncAcqNoSepar, bool regimeMargine)
{
    Esito esito;
    AvanzElab avanz;
    avanz.ImpostaForm(AvanzElab::FinestraProgramma());
    avanz.Avvia(QStringLiteral("Controllo sequenza registrazioni"), 0);
    try {
        const bool separate =
            ctx.libro.Param(QStringLiteral("Ditta.NumNCSepar")).toUpper() == u"S" &&
            (!DbDialetto::StessaChiave(sel.gsTipoRegistro, QStringLiteral("A")) || !ncAcqNoSepar);
        if (PerSegno(sel, separate))
            esito.msg = SegnoIgnoto(ctx, sel, regimeMargine);
        if (esito.msg.trimmed().isEmpty())
            esito.msg = Passo(ctx, sel, separate, false, regimeMargine);
        if (esito.msg.trimmed().isEmpty() && separate)
            esito.msg = Passo(ctx, sel, separate, true, regimeMargine);
    } catch (const UtilComuni::ErroreConversione &e) {
        esito.errore = true;
        esito.msg = QStringLiteral("Errore durante il controllo di sequenza delle registrazioni: (%1 %2)")
                        .arg(e.numero())
                        .arg(e.descrizione());
    } catch (const std::exception &e) {
        // An error without a number: its text, or the busy company file's message alone.
        esito.errore = true;
        const QString testo = QString::fromUtf8(e.what());
        esito.msg =
            DbConnessioni::EMsgInUso(testo)
                ? testo
                : QStringLiteral("Errore durante il controllo di sequenza delle registrazioni: ") + testo;
    }
    avanz.Termina();
    esito.risultato = esito.msg.trimmed().isEmpty() ? 0 : 1;
    return esito;
}

} // namespace ControlloSequenza
