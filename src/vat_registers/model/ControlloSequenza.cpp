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

// One pass; answers the fault text, empty when the numbering is right.
QString Passo(const ContestoLibro &ctx, const SelRegIva &sel, bool separate, bool note, bool regimeMargine)
{
    QList<Variant> parametri{Variant(QStringLiteral("S")), Variant(sel.gsTipoRegistro)};
    QString sql = QStringLiteral("SELECT MovPnTes.PreProt, MovPnTes.NumProt, MovPnTes.DataProt"
                                 " FROM MovPnTes LEFT JOIN Causali ON MovPnTes.Causale = Causali.Causale"
                                 " WHERE (MovPnTes.StatoIva <> ? OR ") +
                  StatoIva::NonAggiornataSql(QStringLiteral("MovPnTes.StatoIva"), StatoIva::Marca::Esclusa,
                                             DbDialetto::FormaIndicatore::RigaPerRiga) +
                  QStringLiteral(") AND Causali.TipoReg = ?");
    if (regimeMargine) {
        sql += QStringLiteral(" AND Causali.RegimeMargine = ?");
        parametri << Variant(QStringLiteral("S"));
    }
    // One book's prefix, when given, by the column's own comparison: a prefix that is not empty.
    if (!sel.gsPrefissoReg.isEmpty()) {
        sql += QStringLiteral(" AND MovPnTes.PreProt = ?");
        parametri << Variant(sel.gsPrefissoReg);
    }
    sql += SqlLibri::DateRegistrazione(ctx.libro.Motore(), sel.gtDataRegDa, sel.gtDataRegA, parametri);
    sql += FiltroRegistro::Causali(sel.gsTipoRegistro, parametri);
    const QString tipo = DbDialetto::ChiaveDi(sel.gsTipoRegistro);
    if (separate && (tipo == u"V" || tipo == u"A")) {
        // Invoices carry the register's main sign, credit notes the opposite one.
        const bool dare = (tipo == u"V") != note;
        sql += QStringLiteral(" AND Causali.SegnoPrinc = ?");
        parametri << Variant(QString::fromLatin1(dare ? "D" : "A"));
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
