#pragma once

// What the tests of the settlement run read of the demo company around a run: the working twins,
// the entries' states, the locks, and what a run may write.
#include "AggioIva.h"
#include "AziendaChiuIva.h"
#include "BloccoGemelle.h"
#include "BloccoLibro.h"
#include "DbRecordset.h"
#include "FinestraChiuIvaProva.h"
#include "SenzaFattureIvaPerCassa.h"

#include <QStringList>

namespace EsecuzioneProva
{

inline QString ChiaveLiquidazione(int anno, const char *attivita)
{
    return BloccoLibro::Chiave(
        {QStringLiteral("ChiusuraIva"), QString::number(anno), QString::fromLatin1(attivita)});
}

inline BloccoLibro::Stato Sonda(AziendaChiuIva &az, const QString &libro)
{
    return BloccoLibro::Sonda(az.db, az.conn, libro);
}

// The twins, the progressives (held shared by a run that reads them), the settlement of 2024 and
// activity "01" and the sales register of 2024 are free.
inline bool BlocchiLiberi(AziendaChiuIva &az)
{
    const QString vendite = az.parametri.value(QStringLiteral("ditta.regivaven"));
    for (const QString &libro :
         {AggioIva::ChiaveBloccoGemelle(), AggioIva::ChiaveBloccoAggiornamento(),
          ChiaveLiquidazione(2024, "01"), BloccoLibro::ChiaveLibroIva(2024, QStringLiteral("V"), vendite)})
        if (Sonda(az, libro) != BloccoLibro::Stato::Libero)
            return false;
    return true;
}

// Rows in every working twin of the progressives and of the cash register.
inline int RigheGemelle(AziendaChiuIva &az)
{
    int righe = 0;
    for (const char *t : {"IvaProgApp", "IvaProgPeriodApp", "MovPnCassaTesApp", "MovPnCassaDetApp",
                          "MovPnCassaIncassiApp", "MovPnCassaIncDetApp"})
        righe +=
            az.Valore(QStringLiteral("SELECT COUNT(*) AS v FROM ") + QLatin1String(t)).toString().toInt();
    return righe;
}

// Every registration with its VAT state, in order.
inline QStringList StatiIva(AziendaChiuIva &az)
{
    QStringList stati;
    DbRecordset rs;
    const QString h =
        rs.Apri(az.db, az.conn,
                QStringLiteral("SELECT Anno, NumReg, COALESCE(StatoIva, '-') AS Stato FROM MovPnTes"
                               " ORDER BY Anno, NumReg"));
    EXPECT_FALSE(h.isEmpty()) << rs.UltimoErrore().toStdString();
    if (h.isEmpty())
        return stati;
    while (!rs.Fine(h)) {
        stati << rs.Campo(h, QStringLiteral("Anno")).toString() + u'/' +
                     rs.Campo(h, QStringLiteral("NumReg")).toString() + u'=' +
                     rs.Campo(h, QStringLiteral("Stato")).toString();
        rs.Succ(h);
    }
    rs.Chiudi(h);
    return stati;
}

// What a run may write: the stored periods, the year's closing and the registers' pages ("?" for
// a table that cannot be read).
inline QString Firma(AziendaChiuIva &az)
{
    QStringList parti;
    for (const char *sql :
         {"SELECT COUNT(*) AS v FROM IvaDichPeriod", "SELECT COALESCE(SUM(UltPerElab), 0) AS v FROM IvaRiep",
          "SELECT COALESCE(SUM(UltPagRegistro), 0) AS v FROM LibriIva"}) {
        DbRecordset rs;
        const QString h = rs.Apri(az.db, az.conn, QString::fromLatin1(sql));
        parti << (h.isEmpty() ? QStringLiteral("?") : rs.Campo(h, QStringLiteral("v")).toString());
        if (!h.isEmpty())
            rs.Chiudi(h);
    }
    return parti.join(u'|');
}

// A company without cash-basis VAT.
inline void SenzaIvaPerCassa(AziendaChiuIva &az)
{
    az.parametri.insert(QStringLiteral("coge.ivacassaattiva"), QStringLiteral("N"));
    const QString errore = SenzaFattureIvaPerCassa(az.db.DatabaseDao(az.conn));
    ASSERT_TRUE(errore.isEmpty()) << errore.toStdString();
}

// The VAT update of the dates, for real (simula 0) or on the twins; its error text.
inline QString AggiornaIva(AziendaChiuIva &az, const QString &da, const QString &a, bool simula)
{
    AggioIva::RichiestaAggiornaIva rq;
    rq.dataDa = da;
    rq.dataA = a;
    rq.simula = simula ? 1 : 0;
    rq.titolo = QStringLiteral("Aggiornamento IVA");
    StatoRunIva stato;
    stato.connessioni = &az.db;
    stato.conn = az.conn;
    stato.impostazioni = StatoRunIva::Impostazioni{
        2, QString(),
        DestinazioneIva::Regime::DaParametri(az.parametri.value(QStringLiteral("coge.ivacassaattiva")),
                                             az.parametri.value(QStringLiteral("coge.ivapercassaa")))};
    return AggioIva::AggiornaIva(rq, stato);
}

inline QString AggiornaIvaReale(AziendaChiuIva &az, const QString &da, const QString &a)
{
    return AggiornaIva(az, da, a, false);
}

} // namespace EsecuzioneProva
