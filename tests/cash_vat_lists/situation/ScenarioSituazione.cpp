/*
 * Fills an accounting database with one year-end set of invoices, each meant to put a different
 * case before the situation print. Parties and VAT books go in first, then each invoice is
 * registered and the id it gets back drives the collections, due dates and variations that follow.
 * Two helpers write variation notes with direct SQL: one adds the journal entry, the other puts
 * the amounts on the cash register, and a varied invoice goes through both.
 */
#include "ScenarioSituazione.h"

#include "ScenariCassa.h"

using ScenariCassa::E;

namespace ScenarioSituazione
{

namespace
{

// A variation note of the journal on an invoice's document, its first row on the invoice's
// account; annoIva 0 leaves the VAT year empty.
void NotaVariazione(ContabilitaCassa &c, int numReg, const QDate &data, int annoIva, const QString &preDoc,
                    const QString &numDoc, const QDate &dataDoc, const QString &gruppo, const QString &conto)
{
    // Anno comes from the registration date, not from annoIva, and with NumReg it ties this header
    // to the detail row below. The same causale serves credit and debit notes: the sign is carried
    // only by the amounts given to Variazione.
    c.Esegui(QStringLiteral(
                 "INSERT INTO MovPnTes (Anno, NumReg, DataReg, Causale, AnnoIva, PreDocOrig, NumDocOrig,"
                 " DataDocOrig) VALUES (?, ?, ?, 'NCV', ?, ?, ?, ?)"),
             {Variant(qint32(data.year())), Variant(qint32(numReg)), Variant(data),
              annoIva ? Variant(qint32(annoIva)) : Variant::Null(), Variant(preDoc), Variant(numDoc),
              Variant(dataDoc)});
    c.Esegui(QStringLiteral("INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoPartita, GruppoPartita,"
                            " MastroPartita, ContoPartita) VALUES (?, ?, 1, 'C', ?, '01', ?)"),
             {Variant(qint32(data.year())), Variant(qint32(numReg)), Variant(gruppo), Variant(conto)});
}

// Amounts are signed: negative lowers the invoice, positive raises it. The match is on Identif
// alone, so every detail row the invoice has at that moment gets the same values; Fine2024 calls
// it after Registra and before Incasso.
void Variazione(ContabilitaCassa &c, int fattura, Valuta imponibile, Valuta imposta)
{
    c.Esegui(QStringLiteral("UPDATE MovPnCassaDet SET ImponibileVar = ?, ImpostaVar = ? WHERE Identif = ?"),
             {Variant(imponibile), Variant(imposta), Variant(qint32(fattura))});
}

} // namespace

// Party codes and registration numbers are fixed, so a second call on the same c would insert the
// same data again.
Fatture Fine2024(ContabilitaCassa &c)
{
    c.Fornitore(QStringLiteral("0001"), QStringLiteral("Alfa Forniture S.r.l."));
    c.Fornitore(QStringLiteral("0002"), QStringLiteral("Beta Ricambi S.p.A."));
    c.Cliente(QStringLiteral("0003"), QStringLiteral("Gamma Arredi S.r.l."));
    c.Cliente(QStringLiteral("0004"), QStringLiteral("Delta Servizi S.n.c."));
    // Book V needs 2022 and 2023 too, because V/3 and V/1 are registered in those years; book A
    // needs 2023 for invoice 123.
    for (const auto &[anno, tipo, pref, attivita] :
         {std::tuple{2023, "A", "A", "01"}, std::tuple{2024, "A", "A", "01"},
          std::tuple{2022, "V", "V", "01"}, std::tuple{2023, "V", "V", "01"},
          std::tuple{2024, "V", "V", "01"}, std::tuple{2024, "V", "V2", "02"}})
        c.Esegui(QStringLiteral("INSERT INTO LibriIva (Anno, TipoReg, Pref, Attivita) VALUES (?, ?, ?, ?)"),
                 {Variant(qint32(anno)), Variant(QString::fromLatin1(tipo)),
                  Variant(QString::fromLatin1(pref)), Variant(QString::fromLatin1(attivita))});

    Fatture f;
    f.fa15 = c.Registra({QStringLiteral("0001"), QStringLiteral("FA"), QStringLiteral("15"),
                         QDate(2024, 3, 5), 2024, 10, 2024, 3, E("1000.00"), E("220.00")});
    // Half of the 1.220,00 total, so 500,00 + 110,00 stays open.
    c.Incasso(f.fa15, {2024, 20, QDate(2024, 3, 15), QStringLiteral("PAG")}, 2, E("610.00"),
              QStringLiteral("D"), {{2024, 3, E("500.00"), E("110.00")}});

    f.b123 = c.Registra({QStringLiteral("0002"), QStringLiteral("."), QStringLiteral("123"),
                         QDate(2023, 3, 1), 2023, 15, 2023, 3, E("2000.00"), E("440.00")});
    // No payment is recorded here: the whole 2.000,00 + 440,00 falls into March 2024 by term
    // alone.
    c.Scaduta(f.b123, {2024, 3, E("2000.00"), E("440.00")}, QDate(2024, 3, 1));

    f.a77 = c.Registra({QStringLiteral("0001"), QStringLiteral("."), QStringLiteral("77"),
                        QDate(2024, 10, 10), 2024, 60, 2024, 10, E("300.00"), E("66.00")});

    f.v7 = c.Registra({QStringLiteral("0003"), QStringLiteral("V"), QStringLiteral("7"), QDate(2024, 2, 20),
                       2024, 5, 2024, 2, E("2000.00"), E("440.00"), QStringLiteral("S")});
    c.Incasso(f.v7, {2024, 21, QDate(2024, 3, 12), QStringLiteral("INC")}, 2, E("1220.00"),
              QStringLiteral("A"), {{2024, 3, E("1000.00"), E("220.00")}});
    // Seen from the end of 2024, this half is still outstanding although the invoice is settled
    // later.
    c.Incasso(f.v7, {2025, 1, QDate(2025, 1, 10), QStringLiteral("INC")}, 2, E("1220.00"),
              QStringLiteral("A"), {{2025, 1, E("1000.00"), E("220.00")}});

    // The last amount is the variation's total and must agree with the split below: -100,00 -
    // 22,00 = -122,00. It leaves 488,00 due, of which 244,00 is collected.
    f.v9 = c.Registra({QStringLiteral("0004"), QStringLiteral("V"), QStringLiteral("9"), QDate(2024, 2, 28),
                       2024, 6, 2024, 2, E("500.00"), E("110.00"), QStringLiteral("N"), E("-122.00")});
    Variazione(c, f.v9, E("-100.00"), E("-22.00"));
    // Prefix, number and date repeat those given to Registra, since they are what points the note
    // at its invoice. The note is dated after the collection of 5 March, though inserted before
    // it.
    NotaVariazione(c, 30, QDate(2024, 3, 8), 2024, QStringLiteral("V"), QStringLiteral("9"),
                   QDate(2024, 2, 28), QStringLiteral("20"), QStringLiteral("0004"));
    c.Incasso(f.v9, {2024, 22, QDate(2024, 3, 5), QStringLiteral("INC")}, 2, E("244.00"), QStringLiteral("A"),
              {{2024, 3, E("200.00"), E("44.00")}});

    // With the debit note the total is 1.220,00 + 122,00 = 1.342,00, which the two collections
    // match exactly: 610,00 + 732,00.
    f.v1 = c.Registra({QStringLiteral("0003"), QStringLiteral("V"), QStringLiteral("1"), QDate(2023, 3, 15),
                       2023, 40, 2023, 3, E("1000.00"), E("220.00"), QStringLiteral("S"), E("122.00")});
    Variazione(c, f.v1, E("100.00"), E("22.00"));
    NotaVariazione(c, 40, QDate(2024, 4, 2), 0, QStringLiteral("V"), QStringLiteral("1"), QDate(2023, 3, 15),
                   QStringLiteral("20"), QStringLiteral("0003"));
    c.Incasso(f.v1, {2023, 50, QDate(2023, 4, 20), QStringLiteral("INC")}, 2, E("610.00"),
              QStringLiteral("A"), {{2023, 4, E("500.00"), E("110.00")}});
    c.Incasso(f.v1, {2024, 41, QDate(2024, 5, 10), QStringLiteral("INC")}, 2, E("732.00"),
              QStringLiteral("A"), {{2024, 5, E("600.00"), E("132.00")}});

    f.v5 = c.Registra({QStringLiteral("0004"), QStringLiteral("."), QStringLiteral("5"), QDate(2024, 12, 1),
                       2024, 90, 2024, 12, E("100.00"), E("22.00")});
    // The copy comes before the collection, which is written to the working side only: there 61,00
    // remains open, while the permanent side still shows 122,00.
    c.CopiaInLavoro(f.v5);
    c.Incasso(f.v5, {2024, 95, QDate(2024, 12, 20), QStringLiteral("INC")}, 2, E("61.00"),
              QStringLiteral("A"), {{2024, 12, E("50.00"), E("11.00")}}, ContabilitaCassa::Lavoro);

    f.v20 = c.Registra({QStringLiteral("0003"), QStringLiteral("V"), QStringLiteral("20"), QDate(2024, 12, 5),
                        2024, 92, 2024, 12, E("400.00"), E("88.00")},
                       ContabilitaCassa::Lavoro);
    // The invoice is registered with document prefix V, so its book is moved to V2 afterwards, on
    // the working table because the invoice exists only there.
    c.Esegui(QStringLiteral("UPDATE MovPnCassaTesApp SET PreProt = 'V2' WHERE Identif = ?"),
             {Variant(qint32(f.v20))});

    f.v3 = c.Registra({QStringLiteral("0004"), QStringLiteral("V"), QStringLiteral("3"), QDate(2022, 6, 10),
                       2022, 70, 2022, 6, E("100.00"), E("22.00")});
    return f;
}

} // namespace ScenarioSituazione
