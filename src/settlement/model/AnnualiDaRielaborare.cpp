#include "AnnualiDaRielaborare.h"

#include "ColonneIvaDichPeriod.h"
#include "DbRecordset.h"
#include "ErroreEsecuzione.h"
#include "FigureStampa.h"
#include "UtilComuni.h"
#include "scChiuIvaDati.h"

#include <QStringList>
#include <algorithm>

namespace AnnualiDaRielaborare
{

namespace
{

using ChiuIva::TipoChiusura74Ter;

QString F(Valuta importo, const QString &formato)
{
    return UtilComuni::Formatta(Variant(importo), formato);
}

// The annual closing of the year as its reprint reads it.
ChiuIva::PeriodoLiquidazione Annuale(qint16 anno, const QString &attivita, TipoChiusura74Ter tipo)
{
    ChiuIva::PeriodoLiquidazione p;
    p.anno = anno;
    p.attivita = attivita;
    p.tipoChiusura = ChiuIva::TipoChiusura::Annuale;
    p.tipoElab = ChiuIva::TipoElab::Ristampa;
    p.tipo74Ter = tipo;
    p.art74Ter = tipo == TipoChiusura74Ter::Nessuna ? QStringLiteral("N") : QStringLiteral("S");
    return p;
}

// The firm's summary annual of the year adds up the activities' annual closings, the margin's VAT among
// their VAT: it comes after them.
QString DopoIlRiepilogoDitta(DbConnessioni &db, const QString &conn, qint16 anno, const QString &dopo,
                             const QString &formato)
{
    const std::optional<Saldo> saldo = SaldoRiepilogoDitta(db, conn, anno);
    if (!saldo)
        return QString();
    return QStringLiteral(
               " %1 va elaborata di nuovo la chiusura riepilogativa annuale del %2, %3, che somma le "
               "chiusure annuali delle attività.")
        .arg(dopo, QString::number(anno), GiaMemorizzata(*saldo, formato));
}

// A stored annual row as its reprint reads it: a failed read, or a figure the row cannot give, is named;
// true when a definitive run stored it.
template <typename Esito> bool DaDefinitiva(const Esito &riga)
{
    if (!riga.errore.isEmpty())
        throw ErroreEsecuzione(0, riga.errore);
    if (!riga.illeggibile.isEmpty())
        throw ErroreEsecuzione(0, riga.illeggibile);
    return riga.trovata && !riga.nonDefinitiva;
}

// The figures the definitive of the closing kept with its row as it stands (righe: the row as read);
// none when it kept none, or kept them with another row.
std::optional<scChiuIvaDati> Conservati(DbConnessioni &db, const QString &conn,
                                        const ChiuIva::PeriodoLiquidazione &p, const QString &righe)
{
    const FigureStampa::Conservate conservate = FigureStampa::Leggi(db, conn, p);
    if (!conservate.trovate || conservate.righe != righe)
        return std::nullopt;
    scChiuIvaDati d;
    if (!FigureStampa::Ripristina(conservate.figure, p.tipo74Ter == TipoChiusura74Ter::Art74Ter, d).isEmpty())
        return std::nullopt;
    return d;
}

// The balance as the sheet prints it: the VAT to pay, else the credit (the reprint's VP21 and VP21Neg).
Saldo DelFoglio(const scChiuIvaDati &d)
{
    if (d.ouVP21 > Valuta())
        return Saldo{d.ouVP21, Valuta()};
    return Saldo{Valuta(), std::max(Valuta(), Valuta() - d.ouVP21Neg)};
}

// The "Art. 74 Ter" annual closing of a year as a definitive run stored it.
struct Art74Ter {
    Valuta contato; // the credit of cost of the year before it counted
    Valuta lordo;   // its gross base (VAT included)
    Valuta credito; // its credit of cost, carried to the year after
    Valuta imposta; // the margin's VAT its sheet printed ("IVA A DEBITO")
};

// "già memorizzata (aveva un'IVA del margine di 220,00)": what the sheet of an "Art. 74 Ter" annual closing
// printed, which the "Riepilogativa" takes.
QString GiaMemorizzataArt74Ter(const Art74Ter &memorizzata, const QString &formato)
{
    return QStringLiteral("già memorizzata (%1)")
        .arg(memorizzata.credito > Valuta()
                 ? QStringLiteral("portava un credito di costo di %1").arg(F(memorizzata.credito, formato))
                 : QStringLiteral("aveva un'IVA del margine di %1").arg(F(memorizzata.imposta, formato)));
}

// None when no definitive run stored it.
std::optional<Art74Ter> LeggiArt74Ter(DbConnessioni &db, const QString &conn, qint16 anno,
                                      const QString &attivita, Valuta seNonConservato)
{
    const ChiuIva::PeriodoLiquidazione p = Annuale(anno, attivita, TipoChiusura74Ter::Art74Ter);
    const ChiuIva::RistampaArt74Ter riga = ChiuIva::LeggiRistampaArt74Ter(db, conn, p);
    if (!DaDefinitiva(riga))
        return std::nullopt;
    const std::optional<scChiuIvaDati> conservati = Conservati(db, conn, p, riga.righe);
    return Art74Ter{conservati ? conservati->odArt74TerCredCostoPrec : seNonConservato,
                    riga.imponibile + riga.imposta, riga.credito, riga.imposta};
}

} // namespace

QString Nome(qint16 anno, TipoChiusura74Ter tipo)
{
    const QString tipoChiusura = tipo == TipoChiusura74Ter::Art74Ter ? QStringLiteral("\"Art. 74 Ter\" ")
                                 : tipo == TipoChiusura74Ter::Riepilogativa
                                     ? QStringLiteral("\"Riepilogativa\" ")
                                     : QString();
    return QStringLiteral("chiusura annuale %1del %2").arg(tipoChiusura, QString::number(anno));
}

QString Descrivi(const Saldo &saldo, bool passato, const QString &formato)
{
    const QString chiede = passato ? QStringLiteral("chiedeva") : QStringLiteral("chiede");
    const QString porta = passato ? QStringLiteral("portava") : QStringLiteral("porta");
    QStringList voci;
    if (saldo.daVersare > Valuta())
        voci << QStringLiteral("%1 di versare %2").arg(chiede, F(saldo.daVersare, formato));
    if (saldo.credito > Valuta())
        voci << QStringLiteral("%1 un credito di %2").arg(porta, F(saldo.credito, formato));
    if (voci.isEmpty())
        return QStringLiteral("non %1 di versare nulla né %2 un credito").arg(chiede, porta);
    return voci.join(QStringLiteral(" e "));
}

QString GiaMemorizzata(const Saldo &saldo, const QString &formato)
{
    return QStringLiteral("già memorizzata (%1)").arg(Descrivi(saldo, true, formato));
}

std::optional<Saldo> SaldoMemorizzato(DbConnessioni &db, const QString &conn, qint16 anno,
                                      const QString &attivita, bool art74Ter, bool senzaIlleggibile)
{
    const ChiuIva::PeriodoLiquidazione p =
        Annuale(anno, attivita, art74Ter ? TipoChiusura74Ter::Riepilogativa : TipoChiusura74Ter::Nessuna);
    scChiuIvaDati d;
    const ChiuIva::EsitoRistampa riga = ChiuIva::RistampaLiquidazione(db, conn, p, d);
    if (senzaIlleggibile && riga.errore.isEmpty() && !riga.illeggibile.isEmpty())
        return std::nullopt;
    if (!DaDefinitiva(riga))
        return std::nullopt;
    // The credit as the definitive printed it, where it kept it with the row as it stands.
    if (const std::optional<scChiuIvaDati> conservati = Conservati(db, conn, p, riga.righe))
        d.ouVP21Neg = conservati->ouVP21Neg;
    return DelFoglio(d);
}

std::optional<Saldo> SaldoRiepilogoDitta(DbConnessioni &db, const QString &conn, qint16 anno)
{
    DbRecordset rs;
    const QString h = rs.Apri(db, conn,
                              QStringLiteral("SELECT COUNT(*) AS Righe, SUM(ImpDaVersare) AS DaVersare,"
                                             " SUM(IvaCreditoPer) AS Credito FROM IvaDichPeriodRiep"
                                             " WHERE Anno = ? AND NumCom = ?"),
                              {Variant(anno), Variant(qint16(98))}, DbRecordset::SoloLettura);
    if (h.isEmpty())
        throw ErroreEsecuzione(0, rs.UltimoErrore());
    std::optional<Saldo> saldo;
    // Its sheet prints either amount only above zero.
    if (UtilComuni::ALong(rs.Campo(h, QStringLiteral("Righe"))) > 0)
        saldo = Saldo{std::max(Valuta(), UtilComuni::AValuta(rs.Campo(h, QStringLiteral("DaVersare")))),
                      std::max(Valuta(), UtilComuni::AValuta(rs.Campo(h, QStringLiteral("Credito"))))};
    rs.Chiudi(h);
    return saldo;
}

QString MsgSostituita(const QString &chiusura, const Saldo &prima, const Saldo &dopo, const QString &formato)
{
    if (prima == dopo)
        return QString();
    QString testo = QStringLiteral("La %1 sostituisce quella memorizzata, che %2: ora %3.")
                        .arg(chiusura, Descrivi(prima, true, formato), Descrivi(dopo, false, formato));
    // The program records no payment: what was paid of the balance replaced is no figure of the new one.
    if (prima.daVersare > Valuta())
        testo += prima.daVersare > dopo.daVersare
                     ? QStringLiteral(" Un saldo già versato in eccesso non è considerato dal programma.")
                     : QStringLiteral(" Un saldo già versato non è considerato dal programma.");
    return testo;
}

bool Memorizzata(DbConnessioni &db, const QString &conn, qint16 anno, const QString &attivita, qint16 riga)
{
    const QStringList colonne = ColonneIvaDichPeriod::ColonneDefinitiva();
    DbRecordset rs;
    const QString h =
        rs.Apri(db, conn,
                QStringLiteral("SELECT ") + colonne.join(QStringLiteral(", ")) +
                    QStringLiteral(" FROM IvaDichPeriod WHERE Anno = ? AND DitAttivita = ? AND Periodo = ?"),
                {Variant(anno), Variant(attivita), Variant(riga)}, DbRecordset::SoloLettura);
    if (h.isEmpty())
        throw ErroreEsecuzione(0, rs.UltimoErrore());
    const bool memorizzata =
        !rs.Vuoto(h) && ColonneIvaDichPeriod::MemorizzataDaDefinitiva(
                            [&](const QString &colonna) { return rs.Campo(h, colonna).toString(); });
    rs.Chiudi(h);
    return memorizzata;
}

std::optional<Conservate> LeggiConservate(DbConnessioni &db, const QString &conn, qint16 anno,
                                          const QString &attivita, bool art74Ter)
{
    const ChiuIva::PeriodoLiquidazione p =
        Annuale(anno, attivita, art74Ter ? TipoChiusura74Ter::Riepilogativa : TipoChiusura74Ter::Nessuna);
    scChiuIvaDati letti;
    const ChiuIva::EsitoRistampa riga = ChiuIva::RistampaLiquidazione(db, conn, p, letti);
    if (!DaDefinitiva(riga))
        return std::nullopt;
    const std::optional<scChiuIvaDati> d = Conservati(db, conn, p, riga.righe);
    if (!d)
        return std::nullopt;
    return Conservate{d->ouCreditoInizioAnno, d->odArt74TerImposta};
}

QString MsgArt74Ter(DbConnessioni &db, const QString &conn, qint16 anno, const QString &attivita,
                    Valuta credito, Valuta seNonConservato, const QString &formato)
{
    const std::optional<Art74Ter> letta = LeggiArt74Ter(db, conn, anno, attivita, seNonConservato);
    if (!letta || letta->contato == credito)
        return QString();
    const Art74Ter &memorizzata = *letta;
    // Its receipts less its costs stay what they were: what moves is the credit of cost carried in, which
    // the gross base loses (art. 74-ter DPR 633/1972), beyond it a credit of cost for the year after.
    const Valuta prima = memorizzata.lordo - memorizzata.credito;
    const Valuta dopo = prima + memorizzata.contato - credito;
    const Valuta lordoPrima = std::max(Valuta(), prima);
    const Valuta lordoDopo = std::max(Valuta(), dopo);
    const Valuta creditoPrima = std::max(Valuta(), -prima);
    const Valuta creditoDopo = std::max(Valuta(), -dopo);
    const QString annoTesto = QString::number(anno);
    QStringList effetti;
    if (lordoDopo != lordoPrima)
        effetti << QStringLiteral("l'IVA del margine del %1 %2")
                       .arg(annoTesto,
                            lordoDopo < lordoPrima ? QStringLiteral("scende") : QStringLiteral("sale"));
    if (creditoDopo != creditoPrima)
        effetti << QStringLiteral("il credito di costo che porta al %1 %2")
                       .arg(QString::number(anno + 1),
                            creditoDopo < creditoPrima ? QStringLiteral("scende") : QStringLiteral("sale"));
    const QString art74 = Nome(anno, TipoChiusura74Ter::Art74Ter);
    const QString riepilogativa = Nome(anno, TipoChiusura74Ter::Riepilogativa);
    QString testo =
        QStringLiteral("La %1, %6, conta un credito di costo dell'anno precedente di %2, "
                       "dove i dati iniziali IVA del %4 ne hanno uno di %3, con il quale %5.")
            .arg(art74, F(memorizzata.contato, formato), F(credito, formato), annoTesto,
                 effetti.join(QStringLiteral(" e ")), GiaMemorizzataArt74Ter(memorizzata, formato));
    // The "Riepilogativa" takes the margin's VAT from it: while that VAT moves, it comes after it.
    if (lordoDopo == lordoPrima)
        return testo + QStringLiteral(" Va elaborata di nuovo in Stampa effettiva (esecuzione).");
    const std::optional<Saldo> saldo = SaldoMemorizzato(db, conn, anno, attivita, true);
    if (!saldo)
        return testo +
               QStringLiteral(" Va elaborata di nuovo in Stampa effettiva (esecuzione) prima della %1, che "
                              "ne riporta l'IVA del margine.")
                   .arg(riepilogativa);
    return testo +
           QStringLiteral(
               " Vanno elaborate di nuovo in Stampa effettiva (esecuzione), in quest'ordine: la %1 e "
               "la %2, %3, che ne riporta l'IVA del margine.")
               .arg(art74, riepilogativa, GiaMemorizzata(*saldo, formato)) +
           DopoIlRiepilogoDitta(db, conn, anno, QStringLiteral("Dopo di esse"), formato);
}

QString MsgRiepilogativa(DbConnessioni &db, const QString &conn, qint16 anno, const QString &attivita,
                         Valuta imposta, Valuta seNonConservata, const QString &formato)
{
    const std::optional<Saldo> saldo = SaldoMemorizzato(db, conn, anno, attivita, true);
    if (!saldo)
        return QString();
    const std::optional<Conservate> conservate = LeggiConservate(db, conn, anno, attivita, true);
    const Valuta contata = conservate ? conservate->impostaArt74Ter : seNonConservata;
    if (contata == imposta)
        return QString();
    return QStringLiteral("La %1, %5, riporta un'IVA del margine di %2, dove questa %4 ne ha memorizzata una "
                          "di %3: va elaborata di nuovo in Stampa effettiva (esecuzione).")
               .arg(Nome(anno, TipoChiusura74Ter::Riepilogativa), F(contata, formato), F(imposta, formato),
                    Nome(anno, TipoChiusura74Ter::Art74Ter), GiaMemorizzata(*saldo, formato)) +
           DopoIlRiepilogoDitta(db, conn, anno, QStringLiteral("Dopo di essa"), formato);
}

} // namespace AnnualiDaRielaborare
