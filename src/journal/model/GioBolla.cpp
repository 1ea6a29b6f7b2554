#include "GioBolla.h"

#include "AppoTemp.h"
#include "AvanzElab.h"
#include "BloccoLibro.h"
#include "DbConnessioni.h"
#include "DbRecordset.h"
#include "FiltroGiornale.h"
#include "ProtocolloLibro.h"
#include "SqlLibri.h"
#include "UtilComuni.h"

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

int AggiornaEsercizio(const ContestoGioBolla &ctx, SelGioBolla &sel, bool ristampa)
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
        if (!ristampa && ultRiga != sel.glUltRigaPerPrec) {
            ctx.Errore(
                QStringLiteral(
                    "Il giornale dell'anno %1 risulta stampato fino alla riga %2, mentre questa stampa"
                    " ne continua la numerazione dalla riga %3: i contatori non sono stati aggiornati.")
                    .arg(sel.giAnnoEseGio)
                    .arg(ultRiga)
                    .arg(sel.glUltRigaPerPrec));
            return 1;
        }
        if (!ristampa || ultRiga < sel.glUltRigaGio) {
            QString sql = QStringLiteral(
                "UPDATE TabEseCoge SET UltRigaGiornale = ?, ProgrDareGio = ?, ProgrAvereGio = ?,"
                " DataUltArtStamp = ?");
            QList<Variant> parametri{Variant(sel.glUltRigaGio), Variant(sel.gdProgrDareGio),
                                     Variant(sel.gdProgrAvereGio), Variant(sel.gtDataUltArtStamp)};
            if (sel.giNumPagGio != 0) {
                sql += QStringLiteral(", UltPagGiornale = ?");
                parametri << Variant(sel.glUltPagGio);
            }
            sql += QStringLiteral(" WHERE TabEseCoge.Anno = ?");
            parametri << Variant(sel.giAnnoEseGio);
            const auto esito = ctx.Db().Esegui(ctx.Conn(), sql, parametri);
            if (!esito.ok()) {
                ctx.Errore(esito.errore);
                return 1;
            }
        }
        return 0;
    };
    std::function<int()> fase3;
    if (!ristampa)
        fase3 = [&] { return ScriviFase(ctx, sel, 3); };
    return ProtocolloLibro::Contatori(ctx, sel.giFaseGio, contatori, fase3);
}

namespace
{

// The final print of the journal: the year, the date basis and the year of the counters go with
// the phase for the recovery; the lines are declared printed before their entries.
ProtocolloLibro::Passi PassiDefinitiva(const ContestoGioBolla &ctx, SelGioBolla &sel)
{
    ProtocolloLibro::Passi p;
    p.scriviFase = [&ctx, &sel](qint16 fase) { return ScriviFase(ctx, sel, fase); };
    p.salva = [&ctx, &sel](QString *errore) { return sel.SalvaDefinitiva(ctx.Db(), ctx.Conn(), errore); };
    p.marca = [&ctx, &sel] { return AggiornaStatoGio(ctx, sel, QStringLiteral("E"), 0); };
    p.smarca = [&ctx, &sel] { return AggiornaStatoGio(ctx, sel, QString(), 2); };
    p.contatori = [&ctx, &sel] { return AggiornaEsercizio(ctx, sel, false); };
    p.righe = [&ctx, &sel] { return AggiornaStatoGio(ctx, sel, QStringLiteral("S"), 1); };
    p.dichiara = [&ctx, &sel] { return AggiornaStatoGio(ctx, sel, QStringLiteral("S"), 2); };
    p.msgDaRiprendere = [](bool interrotta) { return MsgStampaDaRiprendere(interrotta); };
    p.titolo = QStringLiteral("Giornale Bollato");
    return p;
}

} // namespace

int Prosegui(const ContestoGioBolla &ctx, SelGioBolla &sel, qint16 fase, const LancioStampa &stampa)
{
    return ProtocolloLibro::Prosegui(ctx, PassiDefinitiva(ctx, sel), fase, stampa);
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
    if (AppoTemp::CancAppoTemp(ctx.Db(), ctx.Conn(), sel.gsTermAppGio, sel.gsIdPrgGio, &errore) != 0) {
        ctx.Errore(errore);
        return 1;
    }
    sel.giFaseGio = 0;
    if (sel.Salva(ctx.Db(), ctx.Conn(), &errore) != 0) {
        ctx.Messaggio(errore, QString());
        return 1;
    }
    if (sel.giTipoStaGio == 1)
        return ProtocolloLibro::Avvia(ctx, PassiDefinitiva(ctx, sel), stampa);

    const EsitoStampa esito = stampa();
    if (esito == EsitoStampa::FinestraScaricata)
        return 1;
    ctx.Passo("stampato");
    if (sel.giTipoStaGio != 2 || esito == EsitoStampa::NienteDaStampare)
        return 0;
    // A reprint that did not complete leaves the counters alone.
    if (esito != EsitoStampa::Completata)
        return 1;
    return AggiornaEsercizio(ctx, sel, true);
}

Quadratura ControllaQuadratura(const ContestoGioBolla &ctx, const SelGioBolla &sel)
{
    Quadratura q;
    AvanzElab avanz;
    avanz.ImpostaForm(AvanzElab::FinestraProgramma());
    avanz.Avvia(QStringLiteral("Controllo quadratura registrazioni"), 0);
    QList<Variant> parametri;
    QString sql =
        QStringLiteral("SELECT MovPnTes.Anno AS Anno, MovPnTes.NumReg AS NumReg, MovPnTes.DataReg AS DataReg"
                       " FROM MovPnDett INNER JOIN MovPnTes ON MovPnDett.Anno = MovPnTes.Anno"
                       " AND MovPnDett.NumReg = MovPnTes.NumReg WHERE NOT ") +
        FiltroGiornale::InStato("S");
    sql += SqlLibri::DateRegistrazione(ctx.libro.Motore(), sel.gtDataRegDaGio, sel.gtDataRegAGio, parametri);
    if (sel.giAnnoGio != 0) {
        sql += QStringLiteral(" AND MovPnTes.Anno = ?");
        parametri << Variant(sel.giAnnoGio);
    }
    // Unbalanced: debit and credit lines differ by more than a millionth; a missing amount is 0.
    sql += QStringLiteral(
        " GROUP BY MovPnTes.Anno, MovPnTes.NumReg, MovPnTes.DataReg"
        " HAVING ABS(SUM(CASE WHEN MovPnDett.DareAvere = ? THEN COALESCE(MovPnDett.Importo,0)"
        " ELSE 0 END) - SUM(CASE WHEN MovPnDett.DareAvere = ? THEN COALESCE(MovPnDett.Importo,0)"
        " ELSE 0 END)) > 0.000001"
        " ORDER BY MovPnTes.Anno, MovPnTes.DataReg, MovPnTes.NumReg");
    parametri << Variant(QStringLiteral("D")) << Variant(QStringLiteral("A"));
    DbRecordset rs;
    const QString h = rs.Apri(ctx.Db(), ctx.Conn(), sql, parametri);
    if (h.isEmpty()) {
        q.risultato = 1;
        q.errore = true;
        q.msg = rs.UltimoErrore();
        return q;
    }
    if (!rs.Vuoto(h)) {
        q.risultato = 1;
        q.msg = QStringLiteral("Esistono registrazioni che non quadrano : nr. ") +
                rs.Campo(h, QStringLiteral("NumReg")).toString() + QStringLiteral(" del ") +
                UtilComuni::Formatta(Variant(UtilComuni::AData(rs.Campo(h, QStringLiteral("DataReg")))),
                                     QStringLiteral("dd/mm/yyyy"));
    }
    rs.Chiudi(h);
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
