#include "ProtocolloLibro.h"

#include "AppoTemp.h"
#include "DbConnessioni.h"
#include "DbRecordset.h"
#include "TransAzienda.h"
#include "UtilComuni.h"

namespace ProtocolloLibro
{

namespace
{

bool Leggi(const ContestoLibro &ctx, const QString &sql, const QList<Variant> &parametri,
           const LettoreRiga &riga, bool tutte, QString *errore)
{
    DbRecordset rs;
    const QString h = rs.Apri(ctx.Db(), ctx.Conn(), sql, parametri);
    if (h.isEmpty()) {
        if (errore)
            *errore = rs.UltimoErrore();
        return false;
    }
    if (!rs.Vuoto(h)) {
        if (!tutte)
            riga(rs, h);
        else
            for (rs.Primo(h); !rs.Fine(h); rs.Succ(h))
                riga(rs, h);
    }
    rs.Chiudi(h);
    return true;
}

// A writer's answer: true when it is done, after naming the step to the test seam.
bool Fatto(const ContestoLibro &ctx, int esito, const char *passo)
{
    if (esito != 0)
        return false;
    ctx.Passo(passo);
    return true;
}

// A step that reports its reason: false once the user has been told why it failed.
bool Riuscito(const ContestoLibro &ctx, const std::function<int(QString *errore)> &passo)
{
    QString errore;
    if (passo(&errore) == 0)
        return true;
    ctx.Errore(errore);
    return false;
}

// The road from a phase on, once what the recovery needs is kept; recupero: a recovery resumes it
// from the phase found.
int DallaFase(const ContestoLibro &ctx, const Passi &passi, qint16 fase, const LancioStampa &stampa,
              bool recupero)
{
    if (fase == 1 && (!Fatto(ctx, passi.marca(), "marcati") || !Fatto(ctx, passi.scriviFase(2), "fase2")))
        return 1;
    if (fase == 1 || fase == 2) {
        const EsitoStampa esito = stampa();
        // Its window went while the preview was open: the end may have released the database.
        if (esito == EsitoStampa::FinestraScaricata)
            return 1;
        ctx.Passo("stampato");
        if (esito == EsitoStampa::Rifiutata && recupero) {
            // The dead print's sheets are still out, its recovery printed none: the dead print stays as
            // it was, its first page and its marking with its phase, to be recovered with other options.
            if (!Riuscito(ctx, passi.ripristina) || passi.scriviFase(fase) != 0)
                return 1;
            ctx.Messaggio(passi.msgDaRiprendere(false), passi.titolo);
            return 1;
        }
        if (esito == EsitoStampa::NienteDaStampare || esito == EsitoStampa::Rifiutata) {
            // Nothing of the selection went out (nothing was left to print, or a final print was
            // refused before its first page): its marking is given back, so that no recovery is
            // offered for it. A refusal stops the request: the next book would be refused too.
            if (passi.smarca() != 0 || passi.scriviFase(0) != 0)
                return 1;
            return esito == EsitoStampa::Rifiutata ? 1 : 0;
        }
        if (esito != EsitoStampa::Completata) {
            ctx.Messaggio(passi.msgDaRiprendere(esito == EsitoStampa::Interrotta), passi.titolo);
            return 1;
        }
        if (!Fatto(ctx, passi.contatori(), "fase3"))
            return 1;
    }
    if (passi.righe && !Fatto(ctx, passi.righe(), "righe"))
        return 1;
    if (!Fatto(ctx, passi.dichiara(), "dichiarati") || !Fatto(ctx, passi.scriviFase(0), "fase0"))
        return 1;
    return 0;
}

} // namespace

int ScriviFase(const ContestoLibro &ctx, const QString &utente, const QString &idPrg, qint16 fase,
               qint16 &faseSel)
{
    QString errore;
    if (AppoTemp::ScriviAppoTemp(ctx.Db(), ctx.Conn(), utente, idPrg, QStringLiteral("Fase"),
                                 Variant(double(fase)), 2, &errore) != 0) {
        ctx.Errore(errore);
        return 1;
    }
    faseSel = fase;
    return 0;
}

int Avvia(const ContestoLibro &ctx, const Passi &passi, const LancioStampa &stampa)
{
    if (!Riuscito(ctx, passi.salva) || passi.scriviFase(1) != 0)
        return 1;
    ctx.Passo("fase1");
    return DallaFase(ctx, passi, 1, stampa, false);
}

int Prosegui(const ContestoLibro &ctx, const Passi &passi, qint16 fase, const LancioStampa &stampa)
{
    // A recovery that prints numbers its own pages: killed in turn, the next one resumes from its
    // first page, not from the dead print's, as after a final print. Refused before its first page,
    // it puts the dead print's back.
    if (fase == 1 || fase == 2) {
        if (!Riuscito(ctx, passi.fotografa))
            return 1;
        // A save that failed half-way leaves the dead print's values as it found them: the next
        // recovery proposes the dead print's restart and first page, not this one's.
        if (!Riuscito(ctx, passi.salva)) {
            Riuscito(ctx, passi.ripristina);
            return 1;
        }
    }
    return DallaFase(ctx, passi, fase, stampa, true);
}

int Contatori(const ContestoLibro &ctx, qint16 &faseSel, const std::function<int()> &scrivi,
              const std::function<int()> &fase3)
{
    const qint16 fasePrima = faseSel;
    TransAzienda trans(ctx.Db(), ctx.Conn(), TransAzienda::Inizio::Immediato);
    if (!trans.Attiva()) {
        ctx.Errore(trans.Errore());
        return 1;
    }
    if (scrivi() != 0)
        return 1;
    ctx.Passo("contatori");
    if (fase3 && fase3() != 0) {
        faseSel = fasePrima;
        return 1;
    }
    if (!trans.Conferma()) {
        faseSel = fasePrima;
        ctx.Errore(trans.Errore());
        return 1;
    }
    return 0;
}

bool Righe(const ContestoLibro &ctx, const QString &sql, const QList<Variant> &parametri,
           const LettoreRiga &riga, QString *errore)
{
    return Leggi(ctx, sql, parametri, riga, true, errore);
}

bool PrimaRiga(const ContestoLibro &ctx, const QString &sql, const QList<Variant> &parametri,
               const LettoreRiga &riga, QString *errore)
{
    return Leggi(ctx, sql, parametri, riga, false, errore);
}

bool RigheFinche(const ContestoLibro &ctx, const QString &sql, const QList<Variant> &parametri,
                 const LettoreFinche &riga, QString *errore)
{
    DbRecordset rs;
    const QString h = rs.Apri(ctx.Db(), ctx.Conn(), sql, parametri);
    if (h.isEmpty()) {
        if (errore)
            *errore = rs.UltimoErrore();
        return false;
    }
    QString motivo;
    if (!rs.Vuoto(h)) {
        for (rs.Primo(h); !rs.Fine(h) && riga(rs, h);) {
            if (!rs.Succ(h) && !rs.Fine(h)) {
                motivo = rs.UltimoErrore();
                break;
            }
        }
    }
    rs.Chiudi(h);
    if (!motivo.isEmpty()) {
        if (errore)
            *errore = motivo;
        return false;
    }
    return true;
}

QString Elenco(const QStringList &voci, const QString &altri)
{
    constexpr int Mostrate = 20;
    QString elenco = voci.mid(0, Mostrate).join(QStringLiteral("\r\n"));
    if (voci.size() > Mostrate)
        elenco += QStringLiteral("\r\n... e %1 %2").arg(altri).arg(voci.size() - Mostrate);
    return elenco;
}

bool LeggiFasi(const ContestoLibro &ctx, const QString &idPrg, QList<RigaFase> &righe, QString *errore)
{
    righe.clear();
    return Righe(
        ctx,
        QStringLiteral("SELECT ValoreNumero, Utente FROM AppoggioTemp WHERE IdProgramma = ? AND IdCampo = ?"
                       " AND ValoreNumero IS NOT NULL AND ValoreNumero <> 0 ORDER BY Utente"),
        {Variant(idPrg), Variant(QStringLiteral("Fase"))},
        [&righe](DbRecordset &rs, const QString &h) {
            righe << RigaFase{UtilComuni::AInteger(rs.Campo(h, QStringLiteral("ValoreNumero"))),
                              rs.Campo(h, QStringLiteral("Utente")).toString()};
        },
        errore);
}

std::optional<bool> SelezioniSalvate(const ContestoLibro &ctx, const QString &idPrg, const QString &terminale,
                                     QString *errore)
{
    DbRecordset rs;
    const QString h =
        rs.Apri(ctx.Db(), ctx.Conn(),
                QStringLiteral("SELECT Utente FROM AppoggioTemp WHERE IdProgramma = ? AND Utente = ?"),
                {Variant(idPrg), Variant(terminale)});
    if (h.isEmpty()) {
        if (errore)
            *errore = rs.UltimoErrore();
        return std::nullopt;
    }
    const bool esiste = !rs.Vuoto(h);
    rs.Chiudi(h);
    return esiste;
}

} // namespace ProtocolloLibro
