#include "RegolaIntestazione.h"

#include "DbConnessioni.h"
#include "DbRecordset.h"
#include "GioBolla.h"
#include "IndiciDitta.h"
#include "ProtocolloLibro.h"
#include "UtilComuni.h"

#include <optional>

namespace RegolaIntestazione
{

namespace
{

QString NomeTabella()
{
    return QString::fromLatin1(Tabella);
}

QString MsgIlleggibile(qint16 anno, const QString &perche)
{
    return QStringLiteral("Impossibile leggere da quale riga il giornale dell'anno %1 tiene l'intestazione di"
                          " una registrazione sul foglio della sua prima riga: %2")
        .arg(anno)
        .arg(perche);
}

// The table as this login reaches it, and the year's mark when it can read it.
struct Lettura {
    IndiciDitta::Accesso accesso;
    std::optional<qint32> segno;
};

bool Leggi(const ContestoGioBolla &ctx, qint16 anno, Lettura &l, QString *errore)
{
    l = Lettura();
    l.accesso = IndiciDitta::AccessoTabella(ctx.Db(), ctx.Conn(), NomeTabella());
    if (!l.accesso.errore.isEmpty()) {
        if (errore)
            *errore = MsgIlleggibile(anno, l.accesso.errore);
        return false;
    }
    // A company without the table keeps no mark: every line of it was printed before the rule.
    if (l.accesso.tabella.isEmpty())
        return true;
    // Another login may have kept one where this one cannot look.
    if (!l.accesso.leggibile) {
        if (errore)
            *errore = MsgIlleggibile(
                anno, QStringLiteral("l'utente %1 del database non ha il permesso di leggere la tabella %2")
                          .arg(l.accesso.utente, NomeTabella()));
        return false;
    }
    QString motivo;
    if (!ProtocolloLibro::PrimaRiga(
            ctx,
            QStringLiteral("SELECT PrimaRigaIntest FROM ") + l.accesso.tabella +
                QStringLiteral(" WHERE Anno = ?"),
            {Variant(anno)},
            [&l](DbRecordset &rs, const QString &h) {
                l.segno = UtilComuni::ALong(rs.Campo(h, QStringLiteral("PrimaRigaIntest")));
            },
            &motivo)) {
        if (errore)
            *errore = MsgIlleggibile(anno, motivo);
        return false;
    }
    return true;
}

} // namespace

bool PrimaRiga(const ContestoGioBolla &ctx, qint16 anno, qint32 &riga, QString *errore)
{
    riga = Nessuna;
    Lettura l;
    if (!Leggi(ctx, anno, l, errore))
        return false;
    if (l.segno) {
        riga = *l.segno;
        return true;
    }
    // A final print by this login would print as before the rule.
    if (!l.accesso.nonScrivibile.isEmpty())
        return true;
    GioBolla::Esercizio es;
    QString motivo;
    if (!GioBolla::LeggiEsercizio(ctx, anno, es, &motivo)) {
        if (errore)
            *errore = MsgIlleggibile(anno, motivo);
        return false;
    }
    riga = es.ultRiga + 1;
    return true;
}

bool Scrivi(const ContestoGioBolla &ctx, qint16 anno, qint32 riga, Segno &segno, QString *errore)
{
    segno = Segno();
    Lettura l;
    if (!Leggi(ctx, anno, l, errore))
        return false;
    if (l.segno)
        return true;
    if (!l.accesso.nonScrivibile.isEmpty()) {
        segno.nonConservato = l.accesso.nonScrivibile;
        return true;
    }
    // Inserted only: a mark once kept is never moved.
    const auto esito =
        ctx.Db().Esegui(ctx.Conn(),
                        QStringLiteral("INSERT INTO ") + l.accesso.tabella +
                            QStringLiteral(" (Anno, PrimaRigaIntest) SELECT ?, ? WHERE NOT EXISTS"
                                           " (SELECT 1 FROM ") +
                            l.accesso.tabella + QStringLiteral(" WHERE Anno = ?)"),
                        {Variant(anno), Variant(riga), Variant(anno)});
    if (!esito.ok()) {
        if (errore)
            *errore = esito.errore;
        return false;
    }
    segno.scritto = esito.righe == 1;
    segno.riga = riga;
    segno.tabella = l.accesso.tabella;
    return true;
}

bool Togli(const ContestoGioBolla &ctx, qint16 anno, const Segno &segno, QString *errore)
{
    if (!segno.scritto)
        return true;
    const auto esito = ctx.Db().Esegui(ctx.Conn(),
                                       QStringLiteral("DELETE FROM ") + segno.tabella +
                                           QStringLiteral(" WHERE Anno = ? AND PrimaRigaIntest = ?"),
                                       {Variant(anno), Variant(segno.riga)});
    if (!esito.ok()) {
        if (errore)
            *errore = esito.errore;
        return false;
    }
    return true;
}

QString MsgNonConservato(qint16 anno, const QString &perche)
{
    return QStringLiteral("Il giornale dell'anno %1 è stato stampato come dalle versioni precedenti del"
                          " programma, senza tenere l'intestazione di una registrazione sul foglio della sua"
                          " prima riga, perché %2. Le sue ristampe lo impagineranno allo stesso modo.")
        .arg(anno)
        .arg(perche);
}

} // namespace RegolaIntestazione
