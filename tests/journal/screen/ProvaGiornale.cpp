#include "ProvaGiornale.h"

#include <gtest/gtest.h>

namespace ProvaGiornale
{

ContestoGioBolla Contesto(AziendaGiornale &az)
{
    ContestoGioBolla c;
    c.libro = az.Contesto();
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

QString Libri(AziendaGiornale &az)
{
    return QStringLiteral("stati:\n") + az.Stati() + QStringLiteral("\ncontatori: ") + az.Contatori() +
           QStringLiteral("\nfasi:\n") + az.Fasi();
}

QString LibriAttesi()
{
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

} // namespace ProvaGiornale
