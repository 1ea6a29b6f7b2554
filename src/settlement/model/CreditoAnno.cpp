#include "CreditoAnno.h"

#include "AnnualiDaRielaborare.h"
#include "ColonneIvaDichPeriod.h"
#include "DatiInizialiIva.h"
#include "DbRecordset.h"
#include "ErroreEsecuzione.h"
#include "LetturaDichPeriod.h"
#include "UtilComuni.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <optional>

namespace CreditoAnno
{

namespace
{

using Riga = QHash<QString, Variant>;

const QStringList Colonne{
    QStringLiteral("Periodo"),        QStringLiteral("DebRisultPeriodo"), QStringLiteral("CredRisultPeriodo"),
    QStringLiteral("IvaNonVersMin"),  QStringLiteral("CreditoPrec"),      QStringLiteral("IvaDichPerImp13"),
    QStringLiteral("CredSpecDetr"),   QStringLiteral("AccontoVers"),      QStringLiteral("CredF24"),
    QStringLiteral("IvaDovutaPer"),   QStringLiteral("IvaCreditoPer"),    QStringLiteral("Interessi"),
    QStringLiteral("CreditIvaComp"),  QStringLiteral("IvaDichPerImp14"),  QStringLiteral("CredRimb"),
    QStringLiteral("IvaDichPerImp6"), QStringLiteral("IvaDichPerCamp3")};

Valuta Importo(const Riga &r, const char *colonna)
{
    return UtilComuni::AValuta(r.value(QString::fromLatin1(colonna)));
}

QString F(Valuta importo, const QString &formato)
{
    return UtilComuni::Formatta(Variant(importo), formato);
}

// The opening credit a stored period entered into its credits. Its window's result is
// VP12 + VP15 debit - EU vehicles - VP18 - (VP12 credit + VP15 credit + VP20 + the credit entered - F24),
// its VP17 (with the quarterly interest a debt bears): what is left is the credit entered. A period that
// forced VP16 entered the amount it typed, with the F24 forms apart.
Valuta EntratoDa(const Riga &r, bool forzato)
{
    if (forzato)
        return std::max(Valuta(), Importo(r, "CreditIvaComp"));
    const Valuta dovuta = Importo(r, "IvaDovutaPer");
    const Valuta risultato =
        dovuta > Valuta() ? dovuta - Importo(r, "Interessi") : Valuta() - Importo(r, "IvaCreditoPer");
    const Valuta entrato = Importo(r, "DebRisultPeriodo") + Importo(r, "IvaNonVersMin") -
                           Importo(r, "IvaDichPerImp13") - Importo(r, "CredSpecDetr") -
                           Importo(r, "CredRisultPeriodo") - Importo(r, "CreditoPrec") -
                           Importo(r, "AccontoVers") + Importo(r, "CredF24") - risultato;
    return std::max(Valuta(), entrato);
}

// The credit a stored period carries to the next one (VP15 credit), as the next one reads it.
Valuta Riportato(const Riga &r)
{
    const Valuta credito = Importo(r, "IvaCreditoPer");
    if (credito <= Valuta())
        return Valuta();
    return std::max(Valuta(), credito - Importo(r, "CredRimb") - Importo(r, "IvaDichPerImp6"));
}

QString Elenco(const QList<Periodo> &periodi, const QString &formato, bool conUso)
{
    QStringList voci;
    for (const Periodo &p : periodi) {
        if (!conUso)
            voci << QString::number(p.periodo);
        else if (p.usato > Valuta())
            voci << QStringLiteral("periodo %1: %2").arg(p.periodo).arg(F(p.usato, formato));
    }
    return voci.join(QStringLiteral(", "));
}

// The annual closing of a year, of the kind that writes and reads the opening credit: a travel activity's
// "Riepilogativa".
QString Chiusura(qint16 anno, const AnnoSeguente &seguente)
{
    return AnnualiDaRielaborare::Nome(anno, seguente.art74Ter ? ChiuIva::TipoChiusura74Ter::Riepilogativa
                                                              : ChiuIva::TipoChiusura74Ter::Nessuna);
}

// The opening data a stored annual closing of the next year counted that differ from those written:
// "un debito di inizio anno di 10,00 invece di 0,00", the opening credit among them when conCredito.
QStringList Differenze(const AnnoSeguente &seguente, Valuta credito, const QString &formato, bool conCredito)
{
    QStringList voci;
    const auto voce = [&](const char *cosa, Valuta prima, Valuta dopo) {
        if (prima != dopo)
            voci << QStringLiteral("%1 di %2 invece di %3")
                        .arg(QString::fromUtf8(cosa), F(prima, formato), F(dopo, formato));
    };
    if (conCredito)
        voce("un credito di inizio anno", seguente.creditoContato, credito);
    voce("un debito di inizio anno", seguente.debitoPrima, seguente.debitoScritto);
    voce("un credito del margine di inizio anno", seguente.margineDiPrima, seguente.margineScritto);
    return voci;
}

// "a", "a e b", "a, b e c".
QString Elenca(const QStringList &voci)
{
    return voci.size() < 2 ? voci.join(QString())
                           : voci.mid(0, voci.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") +
                                 voci.last();
}

// The stored annual closing of the next year, named to run again with the balance its sheet printed: the
// firm may have paid it.
QString GiaMemorizzata(const AnnoSeguente &seguente, const QString &formato)
{
    return AnnualiDaRielaborare::GiaMemorizzata(seguente.saldo, formato);
}

// A stored annual closing of the next year counts the initial VAT data it found, which the annual closing
// of the year before has just replaced: named when it counted other ones.
QString MsgAnnualeDaRielaborare(qint16 anno, const AnnoSeguente &seguente, Valuta credito,
                                const QString &formato)
{
    const QStringList differenze = Differenze(seguente, credito, formato, true);
    if (differenze.isEmpty())
        return QString();
    return QStringLiteral(
               "La %1 ha scritto i dati iniziali IVA del %2: la %3, %5, conta quelli di prima (%4) "
               "e va elaborata di nuovo in Stampa effettiva (esecuzione).")
        .arg(Chiusura(anno, seguente), QString::number(seguente.anno), Chiusura(seguente.anno, seguente),
             Elenca(differenze), GiaMemorizzata(seguente, formato));
}

} // namespace

QList<Periodo> Periodi(const LetturaDichPeriod &lettura, qint16 primaDi)
{
    QStringList selezione;
    for (const QString &c : Colonne)
        selezione << QStringLiteral("IvaDichPeriod.") + c;
    const QList<Riga> righe = lettura.Righe(selezione.join(QStringLiteral(", ")), Colonne,
                                            QStringLiteral("<"), std::min<qint16>(primaDi, 13));
    QList<Periodo> periodi;
    std::optional<std::pair<qint16, Valuta>> precedente; // a period and the credit it carries
    for (const Riga &r : righe) {
        Periodo p;
        p.periodo = UtilComuni::AInteger(r.value(QStringLiteral("Periodo")));
        const QString marca = r.value(QStringLiteral("IvaDichPerCamp3")).toString();
        const std::optional<bool> forzato = ColonneIvaDichPeriod::LeggiFlag(marca);
        if (!forzato)
            throw ErroreEsecuzione(
                0, QStringLiteral("Liquidazione memorizzata del periodo %1: ").arg(p.periodo) +
                       ColonneIvaDichPeriod::FlagNonValido(QStringLiteral("IvaDichPerCamp3"), marca));
        lettura.ImportiRiportati(r, p.periodo);
        // What the period took of the credit its previous period carried is dropped from what it entered.
        const Valuta arrivato =
            precedente && precedente->first == p.periodo - 1 ? precedente->second : Valuta();
        const Valuta lasciato = std::max(Valuta(), arrivato - Importo(r, "CreditoPrec"));
        p.entrato = EntratoDa(r, *forzato) - lasciato;
        p.usato = Importo(r, "CreditIvaComp") + Importo(r, "CredF24") + Importo(r, "IvaDichPerImp14");
        precedente.emplace(p.periodo, Riportato(r));
        periodi << p;
    }
    return periodi;
}

Valuta Entrato(const QList<Periodo> &periodi)
{
    Valuta somma;
    for (const Periodo &p : periodi)
        somma += p.entrato;
    return somma;
}

Valuta Usato(const QList<Periodo> &periodi)
{
    Valuta somma;
    for (const Periodo &p : periodi)
        somma += p.usato;
    return somma;
}

Valuta Memorizzato(const LetturaDichPeriod &lettura, qint16 fino)
{
    const QList<Periodo> periodi = Periodi(lettura, qint16(fino + 1));
    return std::max(Entrato(periodi), Usato(periodi));
}

AnnoSeguente LeggiAnnoSeguente(DbConnessioni &db, const QString &conn, qint16 anno, const QString &attivita,
                               bool art74Ter)
{
    AnnoSeguente seguente;
    seguente.anno = anno;
    seguente.art74Ter = art74Ter;
    DbRecordset rs;
    const QString h = rs.Apri(db, conn,
                              QStringLiteral("SELECT TipoLiq, UltPerElab, CreditoInizioAnno, DebitoInizioAnno,"
                                             " CredIniMargine FROM IvaRiep WHERE Anno = ? AND DitAttivita = ?"),
                              {Variant(anno), Variant(attivita)}, DbRecordset::SoloLettura);
    if (h.isEmpty())
        throw ErroreEsecuzione(0, rs.UltimoErrore());
    qint16 ultimoAnno = 0;
    qint16 ultimo = 0;
    if (!rs.Vuoto(h)) {
        const DatiInizialiIva::TipoLiq tipo =
            DatiInizialiIva::LeggiTipoLiq(rs.Campo(h, QStringLiteral("TipoLiq")).toString());
        ultimoAnno = tipo == DatiInizialiIva::TipoLiq::Mensile       ? 12
                     : tipo == DatiInizialiIva::TipoLiq::Trimestrale ? 4
                                                                     : 0;
        ultimo = UtilComuni::AInteger(rs.Campo(h, QStringLiteral("UltPerElab")));
        seguente.creditoContato = UtilComuni::AValuta(rs.Campo(h, QStringLiteral("CreditoInizioAnno")));
        seguente.debitoPrima = seguente.debitoScritto =
            UtilComuni::AValuta(rs.Campo(h, QStringLiteral("DebitoInizioAnno")));
        seguente.margineDiPrima = seguente.margineScritto =
            UtilComuni::AValuta(rs.Campo(h, QStringLiteral("CredIniMargine")));
    }
    rs.Chiudi(h);
    // A row only a trial stored is replaced by the definitive run still to come.
    if (AnnualiDaRielaborare::Memorizzata(db, conn, anno, attivita, 98)) {
        seguente.seguito = Seguito::AnnualeMemorizzata;
        if (const auto conservate = AnnualiDaRielaborare::LeggiConservate(db, conn, anno, attivita, art74Ter))
            seguente.creditoContato = conservate->creditoInizioAnno;
        if (const auto saldo = AnnualiDaRielaborare::SaldoMemorizzato(db, conn, anno, attivita, art74Ter))
            seguente.saldo = *saldo;
    } else {
        seguente.seguito = ultimoAnno > 0 && ultimo >= ultimoAnno ? Seguito::Annuale : Seguito::Periodo;
    }
    return seguente;
}

QString MsgUsatoOltre(qint16 anno, const QList<Periodo> &periodi, Valuta credito, const QString &formato,
                      const AnnoSeguente &seguente)
{
    const Valuta usato = Usato(periodi);
    if (usato <= credito)
        return QString();
    // The periods whose use went beyond the credit, in order: their excess is owed with the year's
    // annual balance, which counts no more credit than the year had; no period carries it.
    QStringList oltre;
    Valuta finora;
    for (const Periodo &p : periodi) {
        finora += p.usato;
        if (p.usato > Valuta() && finora > credito)
            oltre << QString::number(p.periodo);
    }
    const QString chi = (oltre.size() == 1 ? QStringLiteral("il periodo %1 non ha versato")
                                           : QStringLiteral("i periodi %1 non hanno versato"))
                            .arg(Elenca(oltre));
    const QString annoSeguente = QString::number(seguente.anno);
    const QString annuale = Chiusura(seguente.anno, seguente);
    // The balance that asks them is one still to come: a stored annual closing asked what the credit it
    // counted left of them, and only its next run asks them.
    QString saldo = QStringLiteral(": la %1 li chiede con il suo saldo").arg(annuale);
    if (seguente.seguito == Seguito::AnnualeMemorizzata) {
        const Valuta chiesti = std::max(Valuta(), usato - seguente.creditoContato);
        if (chiesti.eZero())
            saldo = QStringLiteral(". La %1, %2, non li conta: va elaborata di nuovo in Stampa effettiva "
                                   "(esecuzione), e li chiede con il suo saldo")
                        .arg(annuale, GiaMemorizzata(seguente, formato));
        else if (chiesti != usato - credito)
            saldo =
                QStringLiteral(". La %1, %4, ne chiede %2, da un credito di inizio anno di %3: va elaborata "
                               "di nuovo in Stampa effettiva (esecuzione), e li chiede con il suo saldo")
                    .arg(annuale, F(chiesti, formato), F(seguente.creditoContato, formato),
                         GiaMemorizzata(seguente, formato));
        else
            saldo = QStringLiteral(": la %1, già memorizzata, li chiede con il suo saldo").arg(annuale);
    }
    // With every period closed no later period is left to carry anything.
    const QString successivi =
        seguente.seguito == Seguito::Periodo
            ? QStringLiteral("\r\nI periodi successivi del %1 non riportano nulla del credito di inizio anno "
                             "oltre i %2.")
                  .arg(annoSeguente, F(credito, formato))
            : QString();
    return QStringLiteral(
               "La %1 scrive nei dati iniziali IVA del %2 un credito di %3, ma le liquidazioni del %2 "
               "già memorizzate ne hanno usato %4 (%5): %6 oltre il credito, che %7")
               .arg(Chiusura(anno, seguente), annoSeguente, F(credito, formato), F(usato, formato),
                    Elenco(periodi, formato, true), F(usato - credito, formato), chi) +
           saldo + QStringLiteral(" (il programma non registra un versamento fatto a parte).") + successivi;
}

QString MsgResto(qint16 anno, const QList<Periodo> &periodi, Valuta credito, const QString &formato,
                 const AnnoSeguente &seguente)
{
    const Valuta usato = Usato(periodi);
    if (periodi.isEmpty() || usato >= credito)
        return seguente.seguito == Seguito::AnnualeMemorizzata
                   ? MsgAnnualeDaRielaborare(anno, seguente, credito, formato)
                   : QString();
    const QString annuale = Chiusura(seguente.anno, seguente);
    const Valuta resto = credito - usato;
    QString chi = seguente.seguito == Seguito::Periodo ? QStringLiteral("al periodo successivo.")
                                                       : QStringLiteral("alla %1.").arg(annuale);
    if (seguente.seguito == Seguito::AnnualeMemorizzata) {
        // The stored annual closing counted the rest its own opening credit left.
        const Valuta contato = std::max(Valuta(), seguente.creditoContato - usato);
        const QString memorizzata = GiaMemorizzata(seguente, formato);
        if (contato.eZero())
            chi = QStringLiteral("alla %1, %2, che non lo conta: va elaborata di nuovo in Stampa effettiva "
                                 "(esecuzione).")
                      .arg(annuale, memorizzata);
        else if (contato != resto)
            chi = QStringLiteral(
                      "alla %1, %4, che ne conta un altro, %2, da un credito di inizio anno di %3: va "
                      "elaborata di nuovo in Stampa effettiva (esecuzione).")
                      .arg(annuale, F(contato, formato), F(seguente.creditoContato, formato), memorizzata);
        else if (const QStringList altri = Differenze(seguente, credito, formato, false); !altri.isEmpty())
            chi = QStringLiteral("alla %1, %3, che lo conta già ma conta %2: va elaborata di nuovo in Stampa "
                                 "effettiva (esecuzione).")
                      .arg(annuale, Elenca(altri), memorizzata);
        else
            chi = QStringLiteral("alla %1, già memorizzata, che lo conta già.").arg(annuale);
    }
    return QStringLiteral(
               "La %1 ha scritto nei dati iniziali IVA del %2 un credito di %3: le liquidazioni del %2 "
               "già memorizzate (%4 %5) ne hanno usato %6; il resto, %7, va ")
               .arg(Chiusura(anno, seguente), QString::number(seguente.anno), F(credito, formato),
                    periodi.size() == 1 ? QStringLiteral("periodo") : QStringLiteral("periodi"),
                    Elenco(periodi, formato, false), F(usato, formato), F(resto, formato)) +
           chi;
}

QString AvvisoProvvisorio(DbConnessioni &db, const QString &conn, qint16 anno, const QString &attivita,
                          Valuta credito, const QString &formato)
{
    const qint16 precedente = anno - 1;
    const QList<Riga> righe =
        LetturaDichPeriod(db, conn, precedente, attivita)
            .Righe(QStringLiteral("IvaDichPeriod.Periodo, IvaDichPeriod.IvaCreditoPer"),
                   {QStringLiteral("Periodo"), QStringLiteral("IvaCreditoPer")}, QStringLiteral("<="), 98);
    std::optional<Riga> ultimo;
    for (const Riga &r : righe) {
        const qint16 periodo = UtilComuni::AInteger(r.value(QStringLiteral("Periodo")));
        if (periodo == 98)
            return QString();
        if (periodo <= 12)
            ultimo = r;
    }
    if (!ultimo || Importo(*ultimo, "IvaCreditoPer") <= Valuta())
        return QString();
    return QStringLiteral(
               "Il %1 si è chiuso a credito (periodo %2: %3) e la sua chiusura annuale non è ancora "
               "memorizzata: questa liquidazione parte da un credito IVA di inizio anno provvisorio "
               "(%4, dai dati iniziali IVA del %5).\r\nLa chiusura annuale del %1 ne scriverà il "
               "credito definitivo: il primo periodo liquidato dopo di essa ne userà quanto resta.")
        .arg(QString::number(precedente),
             QString::number(UtilComuni::AInteger(ultimo->value(QStringLiteral("Periodo")))),
             F(Importo(*ultimo, "IvaCreditoPer"), formato), F(credito, formato), QString::number(anno));
}

} // namespace CreditoAnno
