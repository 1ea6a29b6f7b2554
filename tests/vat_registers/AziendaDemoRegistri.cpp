#include "AziendaDemoRegistri.h"

#include "DbRecordset.h"
#include "GeneraDemo.h"
#include "OpzSta.h"
#include "ParametriDemo.h"
#include "StRegIva.h"
#include "UtilComuni.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

AziendaDemoRegistri::AziendaDemoRegistri(int registrazioni)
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
    for (const auto &p : ParametriDemo::Elenco(opz))
        parametri.insert(p.first.toLower(), p.second);
}

ContestoStampaLibro AziendaDemoRegistri::Contesto()
{
    ContestoStampaLibro c;
    c.db = &db;
    c.conn = conn;
    c.leggiParam = [this](const QString &nome, const QString &predefinito) {
        return parametri.value(nome.toLower(), predefinito);
    };
    c.avviso = [this](const QString &testo, const QString &titolo) {
        avvisi << titolo + QStringLiteral(": ") + testo;
    };
    return c;
}

SelRegIva AziendaDemoRegistri::Selezioni(const QString &tipoRegistro, const QString &prefisso,
                                         int orientamento)
{
    SelRegIva s;
    s.giTipoStaReg = 0;
    s.gtDataRegDa = QDate(2024, 1, 1);
    s.gtDataRegA = QDate(2024, 12, 31);
    s.giAnnoReg = 2024;
    s.gsTipoRegistro = tipoRegistro;
    s.gsPrefissoReg = prefisso;
    s.gsPrefCorr = prefisso.toUpper();
    s.giDatiInStampa1 = 1;
    s.giOrientReg = qint16(orientamento);
    s.gdMargAltReg = 2;
    s.gdMargBasReg = 2;
    s.glPaginaReg = 1;
    s.giNumPagReg = -1;
    DbRecordset rs;
    const QString h =
        rs.Apri(db, conn,
                QStringLiteral("SELECT Intestazione, Attivita FROM LibriIva WHERE Anno = ? AND TipoReg = ? "
                               "AND Pref = ?"),
                {Variant(qint16(2024)), Variant(tipoRegistro), Variant(prefisso)});
    if (!h.isEmpty() && !rs.Vuoto(h)) {
        s.gsIntestLibro = rs.Campo(h, QStringLiteral("Intestazione")).toString();
        s.gsAttivitaLibro = rs.Campo(h, QStringLiteral("Attivita")).toString();
    }
    if (!h.isEmpty())
        rs.Chiudi(h);
    return s;
}

void AziendaDemoRegistri::Esegui(const QString &sql, const QList<Variant> &par)
{
    const auto esito = db.Esegui(conn, sql, par);
    ASSERT_TRUE(esito.ok()) << esito.errore.toStdString();
}

Valuta AziendaDemoRegistri::Somma(const QString &sql, const QList<Variant> &par)
{
    DbRecordset rs;
    const QString h = rs.Apri(db, conn, sql, par);
    if (h.isEmpty()) {
        ADD_FAILURE() << rs.UltimoErrore().toStdString();
        return Valuta();
    }
    const Valuta v = UtilComuni::AValuta(rs.Campo(h, QStringLiteral("Somma")));
    rs.Chiudi(h);
    return v;
}

qint64 AziendaDemoRegistri::Conta(const QString &sql, const QList<Variant> &par)
{
    DbRecordset rs;
    const QString h = rs.Apri(db, conn, sql, par);
    if (h.isEmpty()) {
        ADD_FAILURE() << rs.UltimoErrore().toStdString();
        return -1;
    }
    const qint64 n = UtilComuni::ALong(rs.Campo(h, QStringLiteral("Quanti")));
    rs.Chiudi(h);
    return n;
}

void AziendaDemoRegistri::ImpostaParPers(const QString &sezione, const QString &chiave, const QString &valore)
{
    parametri.insert((QStringLiteral("Personal.") + sezione + QStringLiteral(".§") + chiave).toLower(),
                     valore);
}

StampaTestoRegistro StampaRegistroTesto(AziendaDemoRegistri &az, SelRegIva &sel, int colonne, int righe)
{
    OpzSta opz;
    opz.osChiaveSta = QStringLiteral("RegIva");
    opz.oiStaVid = OpzSta::TestoFisso;
    opz.osFisFileName = az.cartella.filePath(QStringLiteral("registro.txt"));
    QFile::remove(opz.osFisFileName);
    opz.oiFisColonne = colonne;
    opz.oiFisRighe = righe;
    opz.oiFisMrAlt = qRound(sel.gdMargAltReg);
    opz.oiFisMrBas = qRound(sel.gdMargBasReg);
    StRegIva st(az.Contesto(), sel);
    st.ogOpzSta = &opz;
    StampaTestoRegistro r;
    r.esito = st.AvviaStampa();
    r.totDocumenti = st.TotDocumenti();
    r.totVentilare = st.TotVentilare();
    r.tipoContabilita = st.TipoContabilita();
    r.riepiloghi = st.Riepiloghi();
    QFile f(opz.osFisFileName);
    if (f.open(QIODevice::ReadOnly))
        r.testo = QString::fromLatin1(f.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return r;
}

std::optional<Valuta> ImportoStampato(const QString &testo)
{
    static const QRegularExpression importo(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d{2}$"));
    const QString t = testo.trimmed();
    if (!importo.match(t).hasMatch())
        return std::nullopt;
    QString n = t;
    n.remove(u'.');
    n.replace(u',', u'.');
    return Valuta::daTesto(n);
}
