/*
 * Fills an accounting database with invoices, their VAT rows, payments and expiries by plain SQL
 * inserts, and reads sums back. Accounts come first, because an invoice looks its account up to
 * learn whether it is a purchase or a sale. The key returned for the invoice then ties payments,
 * expiries and the working copy to it. A copy argument picks the real tables or the twins ending
 * in "App", and a failed statement throws with its SQL. Amounts are written as given: nothing
 * checks that the split of a payment agrees with its total.
 */
#include "ContabilitaCassa.h"

#include "DbRecordset.h"
#include "UtilComuni.h"

#include <stdexcept>

namespace
{
// An invalid QDate becomes an SQL Null, so a registration without a collection date stores none.
Variant DataONull(const QDate &d)
{
    return d.isValid() ? Variant(d) : Variant::Null();
}
} // namespace

// The references point into m_azienda, which is declared before them and is therefore built first;
// keep that order in the class.
ContabilitaCassa::ContabilitaCassa(Backend backend)
    : m_azienda(backend), db(m_azienda.db), conn(m_azienda.conn), errore(m_azienda.Errore())
{
}

QString ContabilitaCassa::Tab(const QString &tabella, Copia copia) const
{
    return copia == Lavoro ? tabella + QStringLiteral("App") : tabella;
}

void ContabilitaCassa::Esegui(const QString &sql, const QList<Variant> &parametri)
{
    const auto esito = db.Esegui(conn, sql, parametri);
    if (!esito.ok())
        throw std::runtime_error((esito.errore + QStringLiteral("\n") + sql).toStdString());
}

// The query must name its result column "v". No rows gives zero, while a query that cannot be
// opened throws.
Valuta ContabilitaCassa::Somma(const QString &sql)
{
    DbRecordset rs;
    const QString h = rs.Apri(db, conn, sql);
    if (h.isEmpty())
        throw std::runtime_error((rs.UltimoErrore() + QStringLiteral("\n") + sql).toStdString());
    const Valuta v = rs.Vuoto(h) ? Valuta() : UtilComuni::AValuta(rs.Campo(h, QStringLiteral("v")));
    rs.Chiudi(h);
    return v;
}

void ContabilitaCassa::Fornitore(const QString &codice, const QString &nome)
{
    Esegui(
        QStringLiteral("INSERT INTO PianoConti (Tipo, Gruppo, Mastro, Conto, Descrizione) VALUES ('2', '40', "
                       "'01', ?, ?)"),
        {Variant(codice), Variant(nome)});
}

void ContabilitaCassa::Cliente(const QString &codice, const QString &nome)
{
    Esegui(
        QStringLiteral("INSERT INTO PianoConti (Tipo, Gruppo, Mastro, Conto, Descrizione) VALUES ('3', '20', "
                       "'01', ?, ?)"),
        {Variant(codice), Variant(nome)});
}

// Keys come from one counter shared by both copies, so an invoice registered in the working tables
// never takes the number of a real one.
int ContabilitaCassa::Registra(const Fattura &f, Copia copia)
{
    const int identif = ++m_identif;
    // The account's group tells a supplier from a customer.
    DbRecordset rs;
    // The lookup uses the code alone, so a supplier and a customer must not share one. Tipo "2"
    // makes the invoice a purchase; Gruppo is only copied into the header.
    const QString h = rs.Apri(db, conn, QStringLiteral("SELECT Gruppo, Tipo FROM PianoConti WHERE Conto = ?"),
                              {Variant(f.conto)});
    if (h.isEmpty() || rs.Vuoto(h))
        throw std::runtime_error(("Conto sconosciuto: " + f.conto).toStdString());
    const QString gruppo = rs.Campo(h, QStringLiteral("Gruppo")).toString();
    const bool acquisto = rs.Campo(h, QStringLiteral("Tipo")).toString() == u"2";
    rs.Chiudi(h);
    // The due date is one year after the document: 10/02/2024 gives 10/02/2025. The total is
    // taxable amount plus tax, 1000 + 220 = 1220, and the variation notes stay in their own column
    // without lowering it.
    Esegui(QStringLiteral(
               "INSERT INTO %1 (Identif, PreDoc, NumDoc, DataDoc, GruppoPartita, MastroPartita, "
               "ContoPartita, AnnoReg, NumReg, DataSaldo, ImpTotale, ImpNotaVar, Saldato, SegnoPrinc, "
               "TipoReg, AnnoIva, PeriodoIva, PreProt) VALUES (?, ?, ?, ?, ?, '01', ?, ?, ?, ?, ?, ?, ?, ?, "
               "?, ?, ?, ?)")
               .arg(Tab(QStringLiteral("MovPnCassaTes"), copia)),
           {Variant(qint32(identif)), Variant(f.pre), Variant(f.num), Variant(f.data), Variant(gruppo),
            Variant(f.conto), Variant(qint32(f.annoReg)), Variant(qint32(f.numReg)),
            Variant(f.data.addYears(1)), Variant(f.imponibile + f.imposta), Variant(f.notaVar),
            Variant(f.saldata), Variant(acquisto ? QStringLiteral("D") : QStringLiteral("A")),
            Variant(acquisto ? QStringLiteral("A") : QStringLiteral("V")), Variant(qint32(f.annoIva)),
            Variant(qint32(f.meseIva)),
            Variant(!f.pref.isEmpty() ? f.pref
                    : acquisto        ? QStringLiteral("A")
                                      : QStringLiteral("V"))});
    // One VAT row per invoice, its code chosen by the tax: zero gives "E10", anything else "22".
    Esegui(
        QStringLiteral("INSERT INTO %1 (Identif, Iva, AnnoReg, NumReg, RigIva, Imponibile, Imposta) "
                       "VALUES (?, ?, ?, ?, 1, ?, ?)")
            .arg(Tab(QStringLiteral("MovPnCassaDet"), copia)),
        {Variant(qint32(identif)), Variant(f.imposta.eZero() ? QStringLiteral("E10") : QStringLiteral("22")),
         Variant(qint32(f.annoReg)), Variant(qint32(f.numReg)), Variant(f.imponibile), Variant(f.imposta)});
    return identif;
}

void ContabilitaCassa::Incasso(int fattura, const Registrazione &reg, int rigReg, Valuta importo,
                               const QString &dareAvere, const QList<Quota> &quote, Copia copia)
{
    const QString chiave = QStringLiteral("%1/%2").arg(reg.anno).arg(reg.numReg);
    // Several lines can share a registration, for instance "2024/20" paying two invoices. Only the
    // first call writes MovPnTes, so a different date or reason passed later for the same key is
    // ignored. This row goes to the real table even when the payment is a working one.
    if (!m_registrazioni.contains(chiave)) {
        m_registrazioni.insert(chiave);
        Esegui(
            QStringLiteral(
                "INSERT INTO MovPnTes (Anno, NumReg, DataReg, Causale, DataIncasso) VALUES (?, ?, ?, ?, ?)"),
            {Variant(qint32(reg.anno)), Variant(qint32(reg.numReg)), Variant(reg.data), Variant(reg.causale),
             DataONull(reg.dataIncasso)});
    }
    Esegui(QStringLiteral(
               "INSERT INTO %1 (Identif, AnnoReg, NumReg, RigReg, Importo, DareAvere) VALUES (?, ?, ?, ?, "
               "?, ?)")
               .arg(Tab(QStringLiteral("MovPnCassaIncassi"), copia)),
           {Variant(qint32(fattura)), Variant(qint32(reg.anno)), Variant(qint32(reg.numReg)),
            Variant(qint32(rigReg)), Variant(importo), Variant(dareAvere)});
    // Each split row repeats the payment's registration and line, which link the two. Its code
    // follows the same zero-tax rule as the invoice's VAT row, so both carry the same code.
    for (const Quota &q : quote)
        Esegui(QStringLiteral(
                   "INSERT INTO %1 (Identif, Iva, AnnoPer, Periodo, AnnoReg, NumReg, RigReg, Imponibile, "
                   "Imposta) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                   .arg(Tab(QStringLiteral("MovPnCassaIncDet"), copia)),
               {Variant(qint32(fattura)),
                Variant(q.imposta.eZero() ? QStringLiteral("E10") : QStringLiteral("22")),
                Variant(qint32(q.anno)), Variant(qint32(q.periodo)), Variant(qint32(reg.anno)),
                Variant(qint32(reg.numReg)), Variant(qint32(rigReg)), Variant(q.imponibile),
                Variant(q.imposta)});
}

// Closes the header and adds the expiry split, always under code "22". The invoice must already be
// in the chosen copy, since the insert reads its registration from that header and adds nothing
// when there is none.
void ContabilitaCassa::Scaduta(int fattura, const Quota &quota, const QDate &dataAggioFine, Copia copia)
{
    const QString tes = Tab(QStringLiteral("MovPnCassaTes"), copia);
    Esegui(QStringLiteral("UPDATE %1 SET DataAggioFine = ?, Saldato = 'S' WHERE Identif = ?").arg(tes),
           {Variant(dataAggioFine), Variant(qint32(fattura))});
    // The expiry rows carry the invoice's own registration and line 0.
    Esegui(QStringLiteral(
               "INSERT INTO %1 (Identif, Iva, AnnoPer, Periodo, AnnoReg, NumReg, RigReg, Imponibile, "
               "Imposta) SELECT Identif, '22', ?, ?, AnnoReg, NumReg, 0, ?, ? FROM %2 WHERE Identif = ?")
               .arg(Tab(QStringLiteral("MovPnCassaIncDet"), copia), tes),
           {Variant(qint32(quota.anno)), Variant(qint32(quota.periodo)), Variant(quota.imponibile),
            Variant(quota.imposta), Variant(qint32(fattura))});
}

void ContabilitaCassa::CopiaInLavoro(int fattura)
{
    // SELECT * needs each twin to have the same columns in the same order. The key is kept, so
    // later calls can use it with either copy; rows booked on the real invoice afterwards do not
    // reach the twins.
    for (const char *t : {"MovPnCassaTes", "MovPnCassaDet", "MovPnCassaIncassi", "MovPnCassaIncDet"})
        Esegui(QStringLiteral("INSERT INTO %1App SELECT * FROM %1 WHERE Identif = ?").arg(QLatin1String(t)),
               {Variant(qint32(fattura))});
}
