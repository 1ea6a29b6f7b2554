#pragma once

#include "DbDialetto.h"

#include <QString>

// The statement of the list of cash-basis collections and payments of one settlement period:
// one UNION whose first column is the row type (headings, payment or collection lines, VAT
// fallen due by the one-year term, totals, open invoices without collections), purchases
// first, then sales, in the SQL that SQLite and the servers both run.
//
// Texts are written once with the placeholders "§MovPnCassaTes§", "§MovPnCassaIncassi§" and
// "§MovPnCassaIncDet§" and completed by SostNomiTab: the real tables, or during a simulation
// the working twins plus a copy of the same part on the real rows of the headers that have no
// working copy.
class EleIvaPerCassaSql
{
public:
    static const QString SegnapostoTes, SegnapostoIncassi, SegnapostoIncDet;
    static const QString TabTes, TabIncassi, TabIncDet;          // real tables
    static const QString TabTesApp, TabIncassiApp, TabIncDetApp; // their working twins

    qint16 oiAnno = 0;
    qint16 oiPeriodo = 0; // a month or a quarter; 0 the whole year
    QString osTipoLiq;    // "T" quarterly, anything else monthly
    QString osAttivita;   // the settlement's VAT activity: only the invoices of its books; empty all
    bool obAppo = false;  // a simulation: the working twins plus the real rows without a copy
    QString osMovPnCassaTes = TabTes;
    QString osMovPnCassaIncassi = TabIncassi;
    QString osMovPnCassaIncDet = TabIncDet;
    bool obMostraFatNoInc = false; // adds the open invoices without collections in the period
    bool obMostraIncEse = false;   // exempt split rows count when choosing the rows
    DbDialetto::Motore motore = DbDialetto::Motore::SQLite;

    // The whole statement, sorted by row type; resets the alias counter. Throws
    // std::invalid_argument when a table name is not the cash-basis table or its twin.
    QString Istruzione();

    // psSql followed by psSqlUn + psGroup with the placeholders replaced by the three table
    // members; in a simulation psSqlUn is extended with the test that leaves out the headers
    // with a working copy and a second copy on the real tables follows.
    QString SostNomiTab(const QString &psSql, QString &psSqlUn, const QString &psGroup) const;
    // One heading row (pbIntest) or the leading columns of a total row, as a UNION part.
    QString SqlRigheIntest(const QString &psTipo, const QString &psTesto, bool pbIntest) const;
    // The headers of a header table (its split rows in psIncDet) the list may show, for the check of the
    // rows it looks up (MancantiCassa): those with a split row of the year and period (a collection or
    // payment, VAT fallen due), and with obMostraFatNoInc those still open of the year or before.
    QString TestateLette(const QString &psTes, const QString &psIncDet) const;
    // " as ASub" and the next number of this build.
    QString AliasSub();

    // The six amount columns of a row type: piTot 1 a line or an expiry, 2 a block's totals;
    // piFineAnno -1 the expiry rows; psWe the FROM and WHERE of the block, read by the totals
    // of a simulation.
    QString SqlImporti(const QString &psSegno, const QString &psNum, int piTot, const QString &psTipoConto,
                       int piFineAnno, const QString &psWe);
    // One taxable or VAT sum over the split rows (psCosaSomma "Imponibile" or "Imposta"): piTot 2
    // the total form; piUnion 0 whole, 1 the working half, 2 the real half of a simulation.
    QString SommaIncDet(const QString &psCosaSomma, const QString &psAlias, int piTot,
                        const QString &psTipoConto, int piUnion);
    // The amount columns of an open invoice without collections in the period.
    QString SqlImpNoInc(const QString &psSegno, const QString &psMovPnCassaTes,
                        const QString &psMovPnCassaIncassi, const QString &psNum) const;

private:
    struct Lato; // purchases or sales

    QString Intero(int valore) const;
    QString Testo(const QString &valore) const;
    QString Concatena(const QStringList &espressioni) const;
    // Importo counted positive on the side psSegno, negative on the other.
    QString ImportoConSegno(const QString &importo, const QString &dareAvere, const QString &psSegno) const;
    // " And <campo> = P" when a period is chosen.
    QString CondPeriodo(const QString &campo) const;
    // The test that a split row counts: taxable, unless exempt rows are asked for.
    QString CondImponibile(const QString &alias, bool sempre = false) const;
    // " And" the header's VAT book belongs to the activity, when one is chosen.
    QString CondAttivita(const QString &aliasTes) const;
    QString SenzaCopiaApp(const QString &aliasTes) const;
    QString Reali(const QString &testo) const;
    QString ConMembri(const QString &testo) const;
    QString FormaSimulazione(const QString &psNum, const QString &parte, const QString &aliasTes,
                             const QString &colonna);

    QString ColonneDocumento(bool aggregate) const;
    QString SorgentePagamenti(const QString &psTipoConto, const QString &alias) const;
    QString SorgenteScaduti(const QString &psTipoConto) const;
    QString BloccoSenzaIncassi(const Lato &lato, bool app, bool reali);
    QString Blocchi(const Lato &lato);

    int miNumAlias = 0;
};
