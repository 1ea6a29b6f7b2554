#include "CreditoRiep.h"

#include "AziendaUtilIva.h"
#include "DbConnessioni.h"
#include "DbDialetto.h"
#include "LettureRiep.h"
#include "UtilComuni.h"

#include <algorithm>

namespace CreditoRiep
{

namespace
{

const QString CRLF = QStringLiteral("\r\n");

Valuta Positivo(Valuta v)
{
    return std::max(Valuta(), v);
}

// The stored value as the comparison of a request summed again reads it: Null apart from 0.
QString Scritto(const Variant &v)
{
    return v.isNull() ? QStringLiteral("-") : F(UtilComuni::AValuta(v));
}

} // namespace

QString F(Valuta importo)
{
    return UtilComuni::Formatta(Variant(importo), QStringLiteral("#,##0.00"));
}

int Anno::Indice(qint16 mese) const
{
    for (int i = 0; i < periodi.size(); ++i)
        if (periodi.at(i).mese == mese)
            return i;
    return -1;
}

QString Anno::Nome(int i) const
{
    const Periodo &p = periodi.at(i);
    return p.mensile ? AziendaUtil::DescPeriodo(u"M", p.mese).toLower()
                     : AziendaUtil::DescPeriodo(u"T", p.mese / 3);
}

QString Anno::Elenco(const QList<int> &indici) const
{
    QStringList nomi;
    for (int i : indici)
        nomi << Nome(i);
    if (nomi.size() < 2)
        return nomi.join(QString());
    return nomi.mid(0, nomi.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + nomi.last();
}

Valuta Anno::Presi() const
{
    Valuta somma;
    for (const Periodo &p : periodi)
        if (!p.SenzaCredito())
            somma += p.proprio;
    return somma;
}

QList<int> Anno::IndiciInSospeso() const
{
    QList<int> indici;
    for (int i = 0; i < periodi.size(); ++i)
        if (periodi.at(i).SenzaCredito() && periodi.at(i).toglieDa < 0 && periodi.at(i).f24 > Valuta())
            indici << i;
    return indici;
}

Valuta Anno::InSospeso() const
{
    Valuta somma;
    for (int i : IndiciInSospeso())
        somma += periodi.at(i).f24;
    return somma;
}

Anno Leggi(DbConnessioni &db, const QString &conn, qint16 anno)
{
    // In the order the computation writes and reads them: the communication, then its modules, the row
    // without a module (a quarter's further row of quarterly activities alone) last.
    const QStringList colonne{QStringLiteral("NumCom"),
                              QStringLiteral("Modulo"),
                              QStringLiteral("Mese"),
                              QStringLiteral("CreditoAnnoPrec"),
                              QStringLiteral("CredF24"),
                              QStringLiteral("CreditoCompRimasto"),
                              QStringLiteral("IvaDovutaPer"),
                              QStringLiteral("IvaCreditoPer"),
                              QStringLiteral("CredRimb"),
                              QStringLiteral("IvaDichPerImp6"),
                              QStringLiteral("IvaDichPerCamp3"),
                              QStringLiteral("ImpVersato")};
    const QList<LettureRiep::Riga> righe = LettureRiep::Righe(
        db, conn,
        QStringLiteral("SELECT ") + colonne.join(QStringLiteral(", ")) +
            QStringLiteral(" FROM IvaDichPeriodRiep WHERE Anno = ? AND NumCom < ?"
                           " ORDER BY NumCom, CASE WHEN Modulo IS NULL THEN 1 ELSE 0 END, Modulo"),
        {Variant(anno), Variant(qint16(98))}, colonne);
    Anno a;
    // The row the next request reads of each (CercaDatiPrec): its highest module, else the one without.
    bool conModulo = false;
    for (const LettureRiep::Riga &r : righe) {
        const auto campo = [&r](const char *nome) { return r.value(QString::fromLatin1(nome)); };
        const Variant mese = campo("Mese");
        const qint16 numCom = UtilComuni::AInteger(campo("NumCom"));
        const qint16 chiave = mese.isNull() ? qint16(numCom * 3) : UtilComuni::AInteger(mese);
        if (a.periodi.isEmpty() || a.periodi.last().mese != chiave) {
            Periodo p;
            p.mese = chiave;
            p.mensile = !mese.isNull();
            a.periodi << p;
            conModulo = false;
        }
        Periodo &p = a.periodi.last();
        p.f24 += UtilComuni::AValuta(campo("CredF24"));
        p.versato += UtilComuni::AValuta(campo("ImpVersato"));
        const bool modulo = !campo("Modulo").isNull();
        if (modulo || !conModulo) {
            conModulo = conModulo || modulo;
            const Variant cumulato = campo("CreditoAnnoPrec");
            p.cumulato =
                cumulato.isNull() ? std::nullopt : std::optional<Valuta>(UtilComuni::AValuta(cumulato));
            p.compensabile = UtilComuni::AValuta(campo("CreditoCompRimasto"));
            QStringList letti;
            for (const char *c :
                 {"IvaDovutaPer", "IvaCreditoPer", "CredRimb", "IvaDichPerImp6", "CreditoCompRimasto"})
                letti << Scritto(campo(c));
            // The forced-credit mark as the flag rule reads it.
            letti << DbDialetto::IndicatoreDi(campo("IvaDichPerCamp3").toString());
            p.ultima = letti.join(u'|');
        }
    }

    // What each took in, and which takes off the offsets of the periods summed without the credit: the
    // first with it after them.
    Valuta cumulato;
    int ultimoConCredito = -1;
    for (int i = 0; i < a.periodi.size(); ++i) {
        Periodo &p = a.periodi[i];
        p.prima = cumulato;
        if (p.SenzaCredito())
            continue;
        p.proprio = Positivo(*p.cumulato - cumulato);
        cumulato = *p.cumulato;
        Valuta sospesi;
        for (int j = ultimoConCredito + 1; j < i; ++j) {
            a.periodi[j].toglieDa = i;
            sospesi += a.periodi.at(j).f24;
        }
        p.tolti = std::min(sospesi, p.proprio);
        ultimoConCredito = i;
    }
    // What each used: the offsettable credit it had less what it left; a period without the credit its
    // F24 offsets of it.
    Valuta compensabile;
    for (Periodo &p : a.periodi) {
        p.usato = p.SenzaCredito() ? p.f24 : Positivo(compensabile + p.Entrato() - p.compensabile);
        compensabile = p.compensabile;
    }
    return a;
}

Entrata Calcola(const Anno &anno, qint16 mese, Valuta credito)
{
    const int i = anno.Indice(mese);
    Entrata e;
    if (i >= 0) {
        e.prima = anno.periodi.at(i).prima;
    } else {
        for (const Periodo &q : anno.periodi)
            if (q.mese < mese && !q.SenzaCredito())
                e.prima = *q.cumulato;
    }
    // The offsets it takes off: those of the periods without the credit whose offsets its own row took
    // off; a new request those before it that no period took off.
    Valuta sospesi;
    for (int j = 0; j < anno.periodi.size(); ++j) {
        const Periodo &q = anno.periodi.at(j);
        if (j == i || !q.SenzaCredito())
            continue;
        if (i >= 0 ? q.toglieDa == i : q.toglieDa < 0 && q.mese < mese) {
            e.daTogliere << j;
            sospesi += q.f24;
        }
    }
    // What the other periods took in, and the offsets none of them took off yet.
    Valuta altri;
    for (int j = 0; j < anno.periodi.size(); ++j) {
        const Periodo &q = anno.periodi.at(j);
        if (j == i)
            continue;
        if (!q.SenzaCredito())
            altri += q.proprio;
        else if (q.toglieDa < 0 && !e.daTogliere.contains(j))
            altri += q.f24;
    }
    const Valuta resto = credito - altri;
    e.totale = Positivo(resto);
    if (i >= 0 && !anno.periodi.at(i).SenzaCredito())
        e.totale = std::min(e.totale, anno.periodi.at(i).proprio);
    e.tolti = std::min(sospesi, e.totale);
    e.oltre = sospesi - e.tolti;
    e.nuovo = resto < Valuta() ? resto : e.totale - e.tolti;
    return e;
}

std::optional<Stampata> DelPeriodo(const Anno &anno, qint16 mese)
{
    const int i = anno.Indice(mese);
    if (i < 0 || anno.periodi.at(i).SenzaCredito())
        return std::nullopt;
    return Stampata{anno.periodi.at(i).Entrato(), anno.periodi.at(i).tolti};
}

QString MsgCreditoAnnoSeguente(qint16 anno, Valuta credito, const Anno &seguente)
{
    const Valuta presi = seguente.Presi();
    const Valuta sospesi = seguente.InSospeso();
    if (presi + sospesi == credito)
        return QString();
    const QString annoSeguente = QString::number(anno + 1);
    const QString prossima = QStringLiteral("prossima chiusura riepilogativa del ") + annoSeguente;
    QStringList voci;
    for (int i : seguente.IndiciInSospeso())
        voci << seguente.Nome(i) + u' ' + F(seguente.periodi.at(i).f24);
    const QString compensati =
        QStringLiteral("le attività ne hanno compensato con F24 %1 mentre non era noto (%2)")
            .arg(F(sospesi), voci.join(QStringLiteral(", ")));
    const QString testo =
        QStringLiteral("La chiusura riepilogativa annuale del %1 memorizza un credito di %2")
            .arg(QString::number(anno), F(credito));
    const QString riportato =
        QStringLiteral(": le chiusure riepilogative del %1 già memorizzate ne hanno riportato %2")
            .arg(annoSeguente, F(presi));
    if (presi <= credito) {
        const Valuta resto = credito - presi;
        if (sospesi.eZero())
            return testo + riportato + QStringLiteral("; il resto, %1, va alla ").arg(F(resto)) + prossima +
                   u'.';
        if (sospesi <= resto)
            return testo + riportato + QStringLiteral("; ") + compensati + QStringLiteral(": la ") +
                   prossima + QStringLiteral(" li toglie dal resto e ne riporta %1.").arg(F(resto - sospesi));
        return testo + riportato + QStringLiteral("; ") + compensati +
               QStringLiteral(", %1 oltre il credito che ne resta: la ").arg(F(sospesi - resto)) + prossima +
               QStringLiteral(" li porta a debito.");
    }
    // The periods took in more than the credit now stored: what they used of it, their offsets without
    // the credit that a period took off included (those none took off yet are the next period's).
    QList<int> usati;
    Valuta usato;
    for (int i = 0; i < seguente.periodi.size(); ++i) {
        const Periodo &p = seguente.periodi.at(i);
        if (p.usato > Valuta() && (!p.SenzaCredito() || p.toglieDa >= 0)) {
            usati << i;
            usato += p.usato;
        }
    }
    const QString aDebito = sospesi.eZero()
                                ? QString()
                                : CRLF + QStringLiteral("Inoltre ") + compensati + QStringLiteral(": la ") +
                                      prossima + QStringLiteral(" li porta a debito.");
    if (usato <= credito)
        return testo + riportato + QStringLiteral(" e usato %1; la ").arg(F(usato)) + prossima +
               QStringLiteral(" toglie la differenza, %1, dal credito che ne resta.")
                   .arg(F(presi - credito)) +
               aDebito;
    // Those whose use went beyond the credit, in order: their excess is owed with the next summary
    // annual's balance, which counts no more credit than the year had; no period carries it.
    QStringList voce;
    QList<int> oltre;
    Valuta finora;
    for (int i : usati) {
        voce << seguente.Nome(i) + u' ' + F(seguente.periodi.at(i).usato);
        finora += seguente.periodi.at(i).usato;
        if (finora > credito)
            oltre << i;
    }
    const QString chi = seguente.Elenco(oltre) + (oltre.size() == 1 ? QStringLiteral(" non ha versato")
                                                                    : QStringLiteral(" non hanno versato"));
    return testo +
           QStringLiteral(
               ", ma le chiusure riepilogative del %1 già memorizzate ne hanno usato %2 (%3): %4 oltre il"
               " credito, che %5: la chiusura riepilogativa annuale del %1 li chiede con il suo saldo"
               " (il programma non registra un versamento fatto a parte).")
               .arg(annoSeguente, F(usato), voce.join(QStringLiteral(", ")), F(usato - credito), chi) +
           CRLF +
           QStringLiteral(
               "Le chiusure riepilogative successive del %1 non riportano nulla del credito di inizio"
               " anno della ditta oltre i %2.")
               .arg(annoSeguente, F(credito)) +
           aDebito;
}

} // namespace CreditoRiep
