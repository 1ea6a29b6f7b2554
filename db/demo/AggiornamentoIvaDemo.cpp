#include "AggiornamentoIvaDemo.h"

#include "AggioIva.h"
#include "Data.h"
#include "DbConnessioni.h"
#include "DbIva.h"
#include "IvaPerCassa.h"
#include "ParametriDemo.h"
#include "Valuta.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace AggiornamentoIvaDemo
{
namespace
{

QString Testo(const QDate &data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

// The company parameters of the demo as the menu gives them: names without regard to case.
LettoreParametri Lettore(const OpzioniDemo &opzioni)
{
    const auto elenco = ParametriDemo::Elenco(opzioni);
    return [elenco](const QString &nome, const QString &predefinito) {
        for (const auto &[chiave, valore] : elenco)
            if (chiave.compare(nome, Qt::CaseInsensitive) == 0)
                return valore;
        return predefinito;
    };
}

// The journal of the demo in place of the entry module, for the VAT giro entries of the
// cash-basis engine: numbers after the year's last registration, the header stored as the entry
// module stores it, the posting checked for balance, the deletion of a taken-back entry. Every
// statement runs in the engine's transaction of the invoice, so a refused entry goes with it.
class PrimaNotaDemo
{
public:
    PrimaNotaDemo(DbConnessioni &db, const QString &conn) : m_db(db.DatabaseDao(conn)) {}

    GanciPrimaNota Ganci()
    {
        GanciPrimaNota g;
        g.proxNumReg = [this](qint16 anno, bool azzera) { return ProxNumReg(anno, azzera); };
        g.scriviNumReg = [this](const QVariantMap &testata) { ScriviTestata(testata); };
        g.registraMovimento = [this](qint16 anno, qint32 numReg, QString &avviso, int &errori,
                                     QString &errore) { Registra(anno, numReg, avviso, errori, errore); };
        g.cancRegPrimaNota = [this](qint16 anno, qint32 numReg, QString &errore) {
            return Cancella(anno, numReg, errore);
        };
        return g;
    }

    // The last database failure of a hook the engine has no text for (the numbering).
    const QString &UltimoErrore() const { return m_ultimoErrore; }

private:
    bool Esegui(QSqlQuery &q, const QString &sql, const QVariantList &valori, QString &errore)
    {
        q.setForwardOnly(true);
        bool ok = q.prepare(sql);
        for (int i = 0; ok && i < valori.size(); ++i)
            q.bindValue(i, valori.at(i));
        ok = ok && q.exec();
        if (!ok)
            errore = q.lastError().text();
        return ok;
    }

    qint32 ProxNumReg(qint16 anno, bool azzera)
    {
        // Numbering that restarts each year counts within the year, otherwise across all years.
        QSqlQuery q(m_db);
        const QString sql = QStringLiteral("SELECT MAX(NumReg) FROM MovPnTes") +
                            (azzera ? QStringLiteral(" WHERE Anno = ?") : QString());
        if (!Esegui(q, sql, azzera ? QVariantList{anno} : QVariantList{}, m_ultimoErrore))
            return 0;
        const qint32 numero = q.next() ? q.value(0).toInt() + 1 : 1;
        q.finish();
        return numero;
    }

    void ScriviTestata(const QVariantMap &t)
    {
        m_erroreTestata.clear();
        const QString causale = t.value(QStringLiteral("Causale")).toString();
        QSqlQuery q(m_db);
        if (!Esegui(q, QStringLiteral("SELECT COUNT(*) FROM Causali WHERE Causale = ?"), {causale},
                    m_erroreTestata))
            return;
        const bool esiste = q.next() && q.value(0).toInt() > 0;
        q.finish();
        if (!esiste) {
            m_erroreTestata =
                QStringLiteral("la causale del giroconto IVA \"%1\" non è nella tabella delle causali")
                    .arg(causale);
            return;
        }
        Esegui(q,
               QStringLiteral("INSERT INTO MovPnTes (Anno, NumReg, DataReg, Causale, DescrAgg, IvaPerCassa,"
                              " InValuta, Moneta, Cambio) VALUES (?, ?, ?, ?, ?, 'N', ?, ?, ?)"),
               {t.value(QStringLiteral("Anno")), t.value(QStringLiteral("NumReg")),
                t.value(QStringLiteral("DataReg")), causale, t.value(QStringLiteral("DescrAgg")),
                t.value(QStringLiteral("InValuta")), t.value(QStringLiteral("Moneta")),
                t.value(QStringLiteral("Cambio"))},
               m_erroreTestata);
    }

    void Registra(qint16 anno, qint32 numReg, QString &, int &errori, QString &errore)
    {
        const QString quale = QStringLiteral("%1/%2").arg(anno).arg(numReg);
        if (!m_erroreTestata.isEmpty()) {
            ++errori;
            errore =
                QStringLiteral("testata della registrazione %1 non scritta: %2").arg(quale, m_erroreTestata);
            return;
        }
        QSqlQuery q(m_db);
        QString erroreDb;
        if (!Esegui(
                q,
                QStringLiteral("SELECT DareAvere, ImportoMon FROM MovPnDett WHERE Anno = ? AND NumReg = ?"),
                {anno, numReg}, erroreDb)) {
            ++errori;
            errore = erroreDb;
            return;
        }
        Valuta dare, avere;
        int righe = 0;
        while (q.next()) {
            ++righe;
            const Valuta importo = DbIva::AValuta(q.value(1));
            if (DbIva::ATesto(q.value(0)).trimmed().compare(u"D", Qt::CaseInsensitive) == 0)
                dare += importo;
            else
                avere += importo;
        }
        q.finish();
        if (righe < 2 || dare != avere || dare.eZero()) {
            ++errori;
            errore = QStringLiteral("registrazione %1 non quadrata: dare %2, avere %3")
                         .arg(quale, dare.aTesto(2), avere.aTesto(2));
        }
    }

    bool Cancella(qint16 anno, qint32 numReg, QString &errore)
    {
        QSqlQuery q(m_db);
        for (const char *tabella : {"MovPnIva", "MovPnDett", "MovPnTes"}) {
            if (!Esegui(q,
                        QStringLiteral("DELETE FROM %1 WHERE Anno = ? AND NumReg = ?")
                            .arg(QLatin1String(tabella)),
                        {anno, numReg}, errore))
                return false;
        }
        return true;
    }

    QSqlDatabase m_db;
    QString m_erroreTestata;
    QString m_ultimoErrore;
};

// The decimals of a currency of Monete; -1 when it is not there.
int Decimali(const QSqlDatabase &db, const QString &moneta)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT NumDec FROM Monete WHERE UPPER(Moneta) = UPPER(?)"));
    q.addBindValue(moneta);
    const int decimali = q.exec() && q.next() ? q.value(0).toInt() : -1;
    q.finish();
    return decimali;
}

// The real cash-basis update from 1 January to fino, as the situation window drives its trial:
// the invoices of the range first (notes left out), then one run a day with notes, collections,
// payments and expiries.
QString AggiornaCassa(DbConnessioni &db, const QString &conn, const OpzioniDemo &opzioni, const QDate &fino,
                      int numDecMon, int numDecEuro, QString *avviso)
{
    const LettoreParametri lettore = Lettore(opzioni);
    PrimaNotaDemo primaNota(db, conn);
    StatoRunCassa stato;
    stato.connessioni = &db;
    stato.conn = conn;
    stato.numDecMon = numDecMon;
    stato.numDecEuro = numDecEuro;
    stato.plafPeriodoDa = lettore(QStringLiteral("Personal.PN.§PlafPeriodoDa"), QString());
    stato.leggiParam = lettore;
    stato.dataLav = fino;
    stato.ganci = primaNota.Ganci();
    // The runs below are one update: what their invoice pass takes by the VAT period is read once.
    stato.simulazione = IvaPerCassa::NuovaSimulazione();
    auto errore = [&](const QDate &giorno, const QString &testo) {
        QString motivo =
            QStringLiteral("Aggiornamento IVA per cassa del %1 non riuscito:").arg(Testo(giorno));
        if (!testo.startsWith(QLatin1String("\r\n")))
            motivo += QLatin1Char(' ');
        motivo += testo;
        if (!primaNota.UltimoErrore().isEmpty())
            motivo += QStringLiteral("\r\n") + primaNota.UltimoErrore();
        return motivo;
    };

    // Where a former run stopped: the day after its last update, or an earlier day it left behind.
    const QDate inizioAnno(opzioni.anno, 1, 1);
    QString testoErrore;
    const QDate ultimo =
        IvaPerCassa::LeggiUltAggIvaCassa(db, conn, lettore, fino, Data::Vuota(), nullptr, &testoErrore);
    if (!testoErrore.isEmpty())
        return testoErrore;
    QDate primo = !Data::EVuota(ultimo) && ultimo >= inizioAnno ? ultimo.addDays(1) : inizioAnno;
    QDate lasciato;
    if (IvaPerCassa::CercaPrimaDataNonAgg(db, conn, lettore, lasciato, Testo(primo), &testoErrore))
        primo = std::max(lasciato, inizioAnno);
    if (!testoErrore.isEmpty())
        return testoErrore;

    IvaPerCassa::RichiestaIvaCassa rq;
    rq.dataDa = Testo(inizioAnno);
    rq.dataA = Testo(fino);
    rq.simula = 0;
    rq.titolo = QStringLiteral("Aggiornamento IVA per cassa della ditta dimostrativa");
    // The last update moves with the days below, so that each day's expiry pass sees its own date.
    rq.dataUltAgg = Testo(fino);
    rq.segno = QStringLiteral("+");
    rq.modoNote = 1;
    // The run over the whole range names what lies in a printed period after its invoices are marked:
    // the ordinary update's documents with its own.
    if (avviso)
        stato.avviso = [avviso](const QString &testo) { *avviso = testo; };
    QString errori = IvaPerCassa::AggiornaIvaCassa(rq, stato);
    if (!errori.trimmed().isEmpty())
        return errore(fino, errori);
    stato.avviso = nullptr;
    rq.modoNote = 0;
    for (QDate giorno = primo; giorno <= fino; giorno = giorno.addDays(1)) {
        rq.dataDa = Testo(giorno);
        rq.dataA = Testo(giorno);
        rq.dataUltAgg = Testo(giorno.addDays(-1));
        errori = IvaPerCassa::AggiornaIvaCassa(rq, stato);
        // A later day would build on what this one left undone.
        if (!errori.trimmed().isEmpty())
            return errore(giorno, errori);
    }

    // Nothing of the scheme may be left behind up to the date.
    QDate resta;
    if (IvaPerCassa::CercaPrimaDataNonAgg(db, conn, lettore, resta, Testo(fino.addDays(1)), &testoErrore))
        return QStringLiteral("Restano operazioni IVA per cassa da aggiornare dal %1").arg(Testo(resta));
    return testoErrore;
}

} // namespace

QString AggiornaConnessione(DbConnessioni &db, const QString &conn, const OpzioniDemo &opzioni,
                            const QDate &fino, QString *avviso)
{
    if (avviso)
        avviso->clear();
    if (!fino.isValid() || fino.year() != opzioni.anno)
        return QStringLiteral("La data dell'aggiornamento IVA deve cadere nell'anno %1").arg(opzioni.anno);
    const LettoreParametri lettore = Lettore(opzioni);
    const QSqlDatabase database = db.DatabaseDao(conn);
    if (!database.isOpen())
        return QStringLiteral("Connessione al database della ditta non aperta");

    // The decimals of the company's currency and of the euro and the plafond setting, as the
    // menu gives them.
    const int numDecMon = Decimali(database, lettore(QStringLiteral("Ditta.Moneta"), QString()));
    if (numDecMon < 0)
        return QStringLiteral("La moneta della ditta non è nella tabella Monete");
    const int numDecEuro = Decimali(database, lettore(QStringLiteral("Ditta.CodEuro"), QString()));
    StatoRunIva stato;
    stato.connessioni = &db;
    stato.conn = conn;
    stato.impostazioni = StatoRunIva::Impostazioni{
        numDecMon, lettore(QStringLiteral("Personal.PN.§PlafPeriodoDa"), QString()),
        DestinazioneIva::Regime::DaParametri(lettore(QStringLiteral("CoGe.IvaCassaAttiva"), QString()),
                                             lettore(QStringLiteral("CoGe.IvaPerCassaA"), QString()))};

    AggioIva::RichiestaAggiornaIva richiesta;
    richiesta.dataDa = Testo(QDate(opzioni.anno, 1, 1));
    richiesta.dataA = Testo(fino);
    richiesta.simula = 0;
    richiesta.titolo = QStringLiteral("Aggiornamento IVA della ditta dimostrativa");
    if (avviso)
        stato.avviso = [avviso](const QString &testo) { *avviso = testo; };
    const QString errore = AggioIva::AggiornaIva(richiesta, stato);
    if (!errore.isEmpty())
        return errore;

    // "N" turns the cash-basis scheme off; empty or "S" keep it.
    if (lettore(QStringLiteral("CoGe.IvaCassaAttiva"), QString())
            .trimmed()
            .compare(u"N", Qt::CaseInsensitive) == 0)
        return {};
    return AggiornaCassa(db, conn, opzioni, fino, numDecMon, numDecEuro < 0 ? 2 : numDecEuro, avviso);
}

QString Aggiorna(const QString &database, const OpzioniDemo &opzioni, const QDate &fino, QString *avviso)
{
    if (!fino.isValid() || fino.year() != opzioni.anno)
        return QStringLiteral("La data dell'aggiornamento IVA deve cadere nell'anno %1").arg(opzioni.anno);
    DbConnessioni db;
    const QString conn = db.ApriConnessione(database);
    if (conn.isEmpty())
        return db.UltimoErrore();
    // A demo just created is made again rather than recovered after a crash: the daily runs of
    // the cash-basis update need not wait for the disk at each commit.
    if (db.MotoreDi(conn) == DbConnessioni::Motore::SQLite) {
        const auto esito = db.Esegui(conn, QStringLiteral("PRAGMA synchronous = OFF"));
        if (!esito.ok()) {
            db.ChiudiConnessione(conn);
            return esito.errore;
        }
    }
    QString errore = AggiornaConnessione(db, conn, opzioni, fino, avviso);
    db.ChiudiConnessione(conn);
    return errore;
}

} // namespace AggiornamentoIvaDemo
