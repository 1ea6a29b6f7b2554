/*
 * Builds what the journal tests share: a protocol context wired to a demo company, the selections
 * for a final print or a recovery, and the texts they compare results with. Contesto routes errors
 * and notices into the company's own lists, where a test reads them back after the print.
 * LibriAttesi runs a whole print through these same helpers, so its snapshot and a test's Libri
 * have the same layout and compare as plain strings.
 */
#include "ProvaGiornale.h"

#include "RecuperoGioBolla.h"

#include <gtest/gtest.h>

namespace ProvaGiornale
{

ContestoGioBolla Contesto(AziendaGiornale &az)
{
    ContestoGioBolla c;
    c.libro = az.Contesto();
    // Both callbacks hold the company by reference, so it must outlive the context and its copies.
    c.errore = [&az](const QString &testo) { az.errori << testo; };
    c.messaggio = [&az](const QString &testo, const QString &titolo) {
        az.messaggi << titolo + QStringLiteral(": ") + testo;
    };
    return c;
}

SelGioBolla Definitiva(AziendaGiornale &az, const QString &terminale, const QDate &da, const QDate &a)
{
    SelGioBolla s = az.Selezioni(1);
    s.gsTerminaleGio = s.gsTermAppGio = terminale;
    s.gsIdPrgGio = IdPrg;
    s.gtDataRegDaGio = da;
    s.gtDataRegAGio = a;
    return s;
}

int SelezioniRecupero(const ContestoGioBolla &ctx, const QString &terminale, const QString &utente,
                      SelGioBolla &rec, GioBolla::Esercizio &es)
{
    // Drops whatever the caller had put in rec, so a phase or last good line must be set after
    // this call.
    rec = SelGioBolla();
    rec.gsTerminaleGio = terminale;
    rec.gsIdPrgGio = IdPrg;
    rec.giNumPagGio = -1;
    return RecuperoGioBolla::Prepara(ctx, rec, utente, es, nullptr);
}

QString Libri(AziendaGiornale &az)
{
    return QStringLiteral("stati:\n") + az.Stati() + QStringLiteral("\ncontatori: ") + az.Contatori() +
           QStringLiteral("\nfasi:\n") + az.Fasi();
}

QString LibriAttesi()
{
    // Printed once per process, on the first call; later calls return the same text, and a failed
    // print is reported only in the test that made that call.
    static const QString libri = [] {
        AziendaGiornale az;
        SelGioBolla sel = Definitiva(az, QStringLiteral("T1"), QDate(AziendaGiornale::Anno, 1, 1),
                                     QDate(AziendaGiornale::Anno, 12, 31));
        EXPECT_EQ(GioBolla::StampaGiornale(Contesto(az), sel, az.Lancio(sel)), 0)
            << az.errori.join(u'\n').toStdString();
        return Libri(az);
    }();
    return libri;
}

QString RistampaOltreLUltimaRiga(qint32 precedente, qint32 righe, qint32 ultima)
{
    return QStringLiteral(
               "l'ultima riga stampata nel periodo precedente indicata, %1, e le %2 righe che la"
               " ristampa prende porterebbero la numerazione alla riga %3, oltre l'ultima riga"
               " stampata del giornale dell'anno 2023, la %4: la ristampa darebbe alle righe numeri"
               " che non sono i loro.\r\nIndicare come ultima riga stampata nel periodo precedente"
               " quella che i fogli del giornale mostrano prima del periodo, al più la %5. Se i fogli"
               " ne mostrano una più alta, il periodo prende anche righe numerate da altre stampe"
               " definitive: ristampare il periodo di una sola stampa definitiva.")
        .arg(precedente)
        .arg(righe)
        .arg(precedente + righe)
        .arg(ultima)
        .arg(ultima - righe);
}

} // namespace ProvaGiornale
