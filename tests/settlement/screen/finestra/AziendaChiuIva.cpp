/*
 * Builds a demo company in a SQLite file and sets the process-wide globals that the settlement
 * window's tests rely on. The constructor generates the file, opens it, loads the parameters and
 * points the globals at this object; Contesto() then hands the connection and parameter lookups to
 * the code under test. Because those globals are shared, only one instance should be alive at a
 * time.
 */
#include "AziendaChiuIva.h"

#include "AziendaUtilAiuto.h"
#include "DbRecordset.h"
#include "GeneraDemo.h"
#include "Globali.h"
#include "IvaPerCassa.h"
#include "ParametriDemo.h"

#include <QFile>
#include <gtest/gtest.h>

AziendaChiuIva::AziendaChiuIva(int registrazioni)
{
    OpzioniDemo opz;
    opz.registrazioni = registrazioni;
    const QString file = cartella.filePath(QStringLiteral("demo.sqlite"));
    QString errore;
    if (!GeneraDemo::CreaFileSqlite(file, opz, &errore))
        ADD_FAILURE() << errore.toStdString();
    conn = db.ApriConnessione(file);
    if (conn.isEmpty())
        ADD_FAILURE() << db.UltimoErrore().toStdString();
    // Keys are stored in lower case, and Contesto() lowers the requested name too, so lookups
    // ignore case.
    for (const auto &p : ParametriDemo::Elenco(opz))
        parametri.insert(p.first.toLower(), p.second);

    // The terminal prints to a fixed-length file: no printer is looked for.
    gsFileIni = cartella.filePath(QStringLiteral("terminale.ini"));
    QFile ini(gsFileIni);
    const QByteArray opzioni = "[Opzioni Stampa]\r\nStaVid=3\r\nFisFileName=" +
                               cartella.filePath(QStringLiteral("chiusura.txt")).toUtf8() + "\r\n";
    if (!ini.open(QIODevice::WriteOnly) || ini.write(opzioni) < 0)
        ADD_FAILURE() << gsFileIni.toStdString();
    ini.close();

    gtDataLav = QDate(2024, 3, 15);
    gsMoneta = QStringLiteral("Euro");
    gsCodEuro = QStringLiteral("Euro");
    gsCodLira = QStringLiteral("L.");
    giNumDecEuro = 2;
    giNumDecLira = 0;
    gsArrotIvaEuro = QStringLiteral("A");
    aiuto.Inizializza(nullptr, nullptr, &db, conn, qint32(0x80000005), 255);
    AziendaUtil::ImpostazioniAiuto &imp = AziendaUtil::Impostazioni();
    // Clears whatever an earlier user left in the shared settings before the helper is set.
    imp = {};
    imp.ggAziAiuti = &aiuto;
}

AziendaChiuIva::~AziendaChiuIva()
{
    // The settings point at the member aiuto, so they are emptied before it is destroyed.
    AziendaUtil::Impostazioni() = {};
    gsFileIni.clear();
}

ContestoChiuIva AziendaChiuIva::Contesto()
{
    ContestoChiuIva c;
    c.db = &db;
    c.conn = conn;
    // Captures this: the context must not outlive the company. Parameters changed later are still
    // seen, since the map is read at each call.
    c.leggiParam = [this](const QString &nome, const QString &predefinito) {
        return parametri.value(nome.toLower(), predefinito);
    };
    c.cercaPrimaDataNonAggCassa = [this, leggi = c.leggiParam](QDate &data, const QString &limite,
                                                               QString *errore) {
        return IvaPerCassa::CercaPrimaDataNonAgg(db, conn, leggi, data, limite, errore);
    };
    c.terminale = terminale;
    c.dataLav = gtDataLav;
    c.arrotIvaEuro = gsArrotIvaEuro;
    return c;
}

void AziendaChiuIva::ImpostaParPers(const QString &sezione, const QString &chiave, const QString &valore)
{
    // Replaces an existing value; "Sez" and "Chiave" give the key "personal.sez.§chiave".
    parametri.insert((QStringLiteral("Personal.") + sezione + QStringLiteral(".§") + chiave).toLower(),
                     valore);
}

void AziendaChiuIva::Esegui(const QString &sql, const QList<Variant> &valori)
{
    const auto esito = db.Esegui(conn, sql, valori);
    // A failed assertion leaves only this function, and the caller carries on.
    ASSERT_TRUE(esito.ok()) << esito.errore.toStdString() << "\n" << sql.toStdString();
}

Variant AziendaChiuIva::Valore(const QString &sql, const QList<Variant> &valori)
{
    DbRecordset rs;
    const QString h = rs.Apri(db, conn, sql, valori);
    EXPECT_FALSE(h.isEmpty()) << rs.UltimoErrore().toStdString() << "\n" << sql.toStdString();
    if (h.isEmpty() || rs.Vuoto(h))
        return {};
    // The query must name its result column "v".
    const Variant v = rs.CampoNull(h, QStringLiteral("v"));
    rs.Chiudi(h);
    return v;
}

void AziendaChiuIva::TuttoAggiornato()
{
    Esegui(QStringLiteral("UPDATE MovPnTes SET StatoIva = 'A'"));
}
