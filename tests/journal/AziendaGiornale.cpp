/*
 * Builds a demo company for the journal-printing tests, on an SQLite file or a PostgreSQL database
 * of its own, runs the journal print over it and reads back what the print left. The constructor
 * fills the parameters and opens the connection that the print methods and the query helpers
 * share, and the destructor closes it and drops the database it created. A test usually takes its
 * choices from Selezioni, which starts from the stored counters, passes them to a print method and
 * compares the text of Contatori, Stati or Fasi. Database errors are mostly raised as test
 * failures on the spot, with an empty or default value handed back so that the test can go on.
 */
#include "AziendaGiornale.h"

#include "DbRecordset.h"
#include "GeneraDemo.h"
#include "OpzSta.h"
#include "ParametriDemo.h"
#include "StGioBolla.h"
#include "UtilComuni.h"
#include "frmStampaInCorso.h"

#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>

namespace
{
OpzioniDemo Opzioni(int registrazioni)
{
    OpzioniDemo opz;
    // The same year that Selezioni and Contatori look up, so the generated registrations fall
    // inside the dates printed.
    opz.anno = AziendaGiornale::Anno;
    opz.registrazioni = registrazioni;
    return opz;
}

// Runs one statement on the server's own database (creating and dropping company databases).
bool EseguiAmministratore(const QString &connessione, const QString &sql, QString *errore)
{
    // Qt keeps connections in a process-wide register by name, so a fresh UUID stops this one from
    // replacing another that is open.
    const QString nome = QStringLiteral("giornale-admin-") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        // The inner block destroys the database handle and the query before removeDatabase, which
        // needs every object using the connection to be gone.
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), nome);
        admin.setDatabaseName(connessione);
        if (admin.open()) {
            QSqlQuery q(admin);
            ok = q.exec(sql);
            if (!ok && errore)
                *errore = q.lastError().text();
            admin.close();
        } else if (errore) {
            *errore = admin.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(nome);
    return ok;
}

// A Null shows as "-" and a stored zero as an amount with two decimals, so a comparison of texts
// tells them apart.
QString Importo(const Variant &v)
{
    return v.isNull() ? QStringLiteral("-") : UtilComuni::AValuta(v).aTesto(2);
}
} // namespace

UscitaFermata::UscitaFermata(int pagina) : m_pagina(pagina)
{
}

// Page 0 means a stop before the output is opened: the click comes first, then the base class
// opens as usual.
QString UscitaFermata::Apri(const ContestoUscita &c)
{
    if (m_pagina == 0)
        Ferma();
    return UscitaRegistra::Apri(c);
}

// The page about to be added is pagine.size() + 1, so with m_pagina 3 the click comes when two
// pages are held and before the third is passed on. The page is still handed to the base class
// after the click.
QString UscitaFermata::Pagina(const PaginaStampa &p, bool ultima)
{
    if (m_pagina != 0 && pagine.size() + 1 == m_pagina)
        Ferma();
    return UscitaRegistra::Pagina(p, ultima);
}

// Stops the print through the form's own button, as a user would. click() runs the directly
// connected slots before it returns, so the request is already made when the output call goes on.
void UscitaFermata::Ferma()
{
    frmStampaInCorso::Istanza().findChild<QPushButton *>(QStringLiteral("ComSTampa"))->click();
}

// With a name in esistente that company is opened as it is and nothing is generated; otherwise a
// new one is made for the chosen engine. If the PostgreSQL database can't be created the
// constructor returns early with conn still empty, and the destructor then has nothing to close or
// drop.
AziendaGiornale::AziendaGiornale(Motore m, int registrazioni, const QString &esistente) : motore(m)
{
    const OpzioniDemo opz = Opzioni(registrazioni);
    // Keys are stored in lower case because the lookup in Contesto lowers the name it is asked
    // for; a key kept in mixed case would not be found.
    for (const auto &p : ParametriDemo::Elenco(opz))
        parametri.insert(p.first.toLower(), p.second);
    QString errore;
    if (!esistente.isEmpty()) {
        m_nome = esistente;
    } else if (motore == Motore::SQLite) {
        m_nome = cartella.filePath(QStringLiteral("demo.sqlite"));
        if (!GeneraDemo::CreaFileSqlite(m_nome, opz, &errore))
            ADD_FAILURE() << errore.toStdString();
    } else {
        m_admin = qEnvironmentVariable("SF_ODBC_CONNECT");
        // Id128 gives 32 hexadecimal digits without braces or hyphens, so the name can stand
        // unquoted in CREATE and DROP DATABASE, and runs sharing a server don't collide.
        m_dbPg = QStringLiteral("sfgio_") + QUuid::createUuid().toString(QUuid::Id128);
        if (!EseguiAmministratore(m_admin, QStringLiteral("CREATE DATABASE %1").arg(m_dbPg), &errore)) {
            ADD_FAILURE() << errore.toStdString();
            // An empty m_dbPg tells the destructor that there is no database to drop.
            m_dbPg.clear();
            return;
        }
        static const QRegularExpression database(QStringLiteral("DATABASE=[^;]*"),
                                                 QRegularExpression::CaseInsensitiveOption);
        // The administrative connection string is reused with the new database in it:
        // "DATABASE=a;UID=b" keeps its UID part, as the pattern ends before the semicolon, and a
        // string without DATABASE gets one appended.
        QString propria = m_admin;
        if (propria.contains(database))
            propria.replace(database, QStringLiteral("DATABASE=") + m_dbPg);
        else
            propria += QStringLiteral(";DATABASE=") + m_dbPg;
        if (!GeneraDemo::CaricaOdbc(propria, opz, &errore))
            ADD_FAILURE() << errore.toStdString();
        // The generator takes the bare ODBC string, while the name opened below carries the
        // "ODBC;" prefix.
        m_nome = QStringLiteral("ODBC;") + propria;
    }
    conn = db.ApriConnessione(m_nome);
    if (conn.isEmpty())
        ADD_FAILURE() << db.UltimoErrore().toStdString();
}

AziendaGiornale::~AziendaGiornale()
{
    // The company connection is closed before the drop, since PostgreSQL refuses to drop a
    // database with sessions on it; FORCE ends those that remain.
    if (!conn.isEmpty())
        db.ChiudiConnessione(conn);
    if (!m_dbPg.isEmpty()) {
        QString errore;
        if (!EseguiAmministratore(
                m_admin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_dbPg), &errore))
            ADD_FAILURE() << errore.toStdString();
    }
}

// The context points at this object's db and its callbacks capture this, so it must not outlive
// the object. Parameters are looked up at each call, so one set after the context was made is
// still seen; warnings are collected in messaggi as "title: text".
ContestoStampaLibro AziendaGiornale::Contesto()
{
    ContestoStampaLibro c;
    c.db = &db;
    c.conn = conn;
    c.leggiParam = [this](const QString &nome, const QString &predefinito) {
        return parametri.value(nome.toLower(), predefinito);
    };
    c.avviso = [this](const QString &testo, const QString &titolo) {
        messaggi << titolo + QStringLiteral(": ") + testo;
    };
    return c;
}

// Section "Gio" and key "Righe" become "personal.gio.§righe", lowered whole to match the lookup in
// Contesto. An earlier value is overwritten.
void AziendaGiornale::ImpostaParPers(const QString &sezione, const QString &chiave, const QString &valore)
{
    parametri.insert((QStringLiteral("Personal.") + sezione + QStringLiteral(".§") + chiave).toLower(),
                     valore);
}

// Gives free descriptions to part of the rows, so a print meets both kinds: registrations 7, 14,
// 21 on the header, and row 1 of 5, 10, 15. Registration 35 gets both.
void AziendaGiornale::Descrizioni()
{
    Esegui(QStringLiteral("UPDATE MovPnTes SET DescrLib = 'Nota libera della registrazione ' || NumReg"
                          " WHERE NumReg % 7 = 0"));
    Esegui(QStringLiteral("UPDATE MovPnDett SET DescrAgg = 'Descrizione della riga ' || RigReg"
                          " WHERE NumReg % 5 = 0 AND RigReg = 1"));
}

// Covers the whole demo year and picks up line, totals and page from the year's stored counters,
// so selections made after a final print continue from it. Call it again after each such print;
// without a row for the year the counters keep their initial values.
SelGioBolla AziendaGiornale::Selezioni(int tipoStampa)
{
    SelGioBolla s;
    s.gsTerminaleGio = s.gsTermAppGio = QStringLiteral("T1");
    s.gsIdPrgGio = SelGioBolla::ComponiIdPrg(QStringLiteral("~1"), QStringLiteral("GIOBOL"));
    s.giTipoStaGio = qint16(tipoStampa);
    s.gtDataRegDaGio = QDate(Anno, 1, 1);
    s.gtDataRegAGio = QDate(Anno, 12, 31);
    s.giAnnoEseGio = Anno;
    s.gdMargAltGio = 2;
    s.gdMargBasGio = 2;
    s.giOrientGio = 1;
    s.giNumPagGio = -1;
    s.giDatiInStampaGio1 = s.giDatiInStampaGio2 = s.giDatiInStampaGio3 = s.giDatiInStampaGio4 = 1;
    DbRecordset rs;
    const QString h = rs.Apri(
        db, conn,
        QStringLiteral("SELECT UltRigaGiornale, ProgrDareGio, ProgrAvereGio, UltPagGiornale FROM TabEseCoge"
                       " WHERE Anno = ?"),
        {Variant(qint16(Anno))});
    if (h.isEmpty()) {
        ADD_FAILURE() << rs.UltimoErrore().toStdString();
        return s;
    }
    if (!rs.Vuoto(h)) {
        s.glUltRigaBuona = s.glUltRigaPerPrec =
            UtilComuni::ALong(rs.Campo(h, QStringLiteral("UltRigaGiornale")));
        s.gdProgrDareRist = UtilComuni::AValuta(rs.Campo(h, QStringLiteral("ProgrDareGio")));
        s.gdProgrAvereRist = UtilComuni::AValuta(rs.Campo(h, QStringLiteral("ProgrAvereGio")));
        s.glUltPagGio = UtilComuni::ALong(rs.Campo(h, QStringLiteral("UltPagGiornale")));
    }
    rs.Chiudi(h);
    return s;
}

std::unique_ptr<OpzSta> AziendaGiornale::OpzioniTesto(int colonne, int righe)
{
    auto opz = std::make_unique<OpzSta>();
    opz->osChiaveSta = QStringLiteral("GioBol");
    opz->oiStaVid = OpzSta::TestoFisso;
    opz->osFisFileName = cartella.filePath(QStringLiteral("giornale.txt"));
    opz->oiFisColonne = colonne;
    opz->oiFisRighe = righe;
    opz->oiFisMrAlt = 2;
    opz->oiFisMrBas = 2;
    return opz;
}

AziendaGiornale::Stampato AziendaGiornale::StampaTesto(SelGioBolla &sel, int primaPagina,
                                                       Interruzione interruzione, int righe)
{
    std::unique_ptr<OpzSta> opz = OpzioniTesto(132, righe);
    // The file name is the same for every text print, so the old file goes first; otherwise a
    // print that writes nothing would return the text of the one before. This comes before the
    // name is emptied for a refused output.
    QFile::remove(opz->osFisFileName);
    if (interruzione.rifiutata)
        opz->osFisFileName.clear();
    StGioBolla st(Contesto(), sel);
    // The print holds a bare pointer to the options, which are declared before it and so are
    // destroyed after it.
    st.ogOpzSta = opz.get();
    st.olNumPag = primaPagina;
    st.oiAnno = sel.giAnnoEseGio;
    // A negative page means no interruption, since 0 already stands for a stop before opening.
    if (interruzione.fermaAPagina >= 0)
        st.UsaUscita(std::make_unique<UscitaFermata>(interruzione.fermaAPagina));
    Stampato r;
    r.esito = st.AvviaStampa();
    r.paginaSuccessiva = st.olNumPag;
    QFile f(opz->osFisFileName);
    // Line ends are reduced to a plain newline so expected texts need one form; if the file can't
    // be opened testo stays empty.
    if (f.open(QIODevice::ReadOnly))
        r.testo = QString::fromLatin1(f.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return r;
}

// Prints from page 1 to the output given, whose ownership passes to the print. testo stays empty:
// the pages are to be looked for in that output.
AziendaGiornale::Stampato AziendaGiornale::StampaGrafica(SelGioBolla &sel,
                                                         std::unique_ptr<UscitaStampa> uscita)
{
    OpzSta opz;
    opz.osChiaveSta = QStringLiteral("GioBol");
    opz.oiStaVid = OpzSta::Stampante;
    StGioBolla st(Contesto(), sel);
    st.ogOpzSta = &opz;
    st.olNumPag = 1;
    st.oiAnno = sel.giAnnoEseGio;
    st.UsaUscita(std::move(uscita));
    Stampato r;
    r.esito = st.AvviaStampa();
    r.paginaSuccessiva = st.olNumPag;
    return r;
}

// Nothing is printed until the returned function is called, and each call prints again and adds
// its text to stampati. sel is held by reference, so it must live until then and its later changes
// count; the other arguments are copied.
std::function<EsitoStampa()> AziendaGiornale::Lancio(SelGioBolla &sel, int primaPagina,
                                                     Interruzione interruzione, int righe)
{
    return [this, &sel, primaPagina, interruzione, righe] {
        const Stampato r = StampaTesto(sel, primaPagina, interruzione, righe);
        stampati << r.testo;
        return r.esito;
    };
}

void AziendaGiornale::Esegui(const QString &sql, const QList<Variant> &par)
{
    const auto esito = db.Esegui(conn, sql, par);
    // ASSERT_TRUE leaves just this method: the calling test goes on unless it checks for a fatal
    // failure itself.
    ASSERT_TRUE(esito.ok()) << esito.errore.toStdString() << " " << sql.toStdString();
}

// The query must name its column v. Rows are joined by newlines in the order the query gives, so
// one that returns several needs an ORDER BY to be comparable.
QString AziendaGiornale::Valore(const QString &sql, const QList<Variant> &par)
{
    DbRecordset rs;
    const QString h = rs.Apri(db, conn, sql, par);
    if (h.isEmpty()) {
        ADD_FAILURE() << rs.UltimoErrore().toStdString() << " " << sql.toStdString();
        return QString();
    }
    QStringList righe;
    if (!rs.Vuoto(h)) {
        for (rs.Primo(h); !rs.Fine(h); rs.Succ(h))
            righe << rs.CampoNull(h, QStringLiteral("v")).toString();
    }
    rs.Chiudi(h);
    return righe.join(QLatin1Char('\n'));
}

// Meant for a query giving one number: no rows, or several joined by newlines, don't convert and
// read as 0.
qint64 AziendaGiornale::Conta(const QString &sql, const QList<Variant> &par)
{
    return Valore(sql, par).toLongLong();
}

// Reads v from the record current at opening, without looping, so the query should be an aggregate
// that gives one row.
Valuta AziendaGiornale::Somma(const QString &sql, const QList<Variant> &par)
{
    DbRecordset rs;
    const QString h = rs.Apri(db, conn, sql, par);
    if (h.isEmpty()) {
        ADD_FAILURE() << rs.UltimoErrore().toStdString();
        return Valuta();
    }
    const Valuta v = UtilComuni::AValuta(rs.Campo(h, QStringLiteral("v")));
    rs.Chiudi(h);
    return v;
}

QString AziendaGiornale::Contatori()
{
    DbRecordset rs;
    const QString h =
        rs.Apri(db, conn,
                QStringLiteral("SELECT UltRigaGiornale, ProgrDareGio, ProgrAvereGio, DataUltArtStamp,"
                               " UltPagGiornale FROM TabEseCoge WHERE Anno = ?"),
                {Variant(qint16(Anno))});
    if (h.isEmpty() || rs.Vuoto(h)) {
        // An empty handle was never opened, so it is closed only when the query ran and found no
        // row.
        if (!h.isEmpty())
            rs.Chiudi(h);
        return QStringLiteral("nessun esercizio");
    }
    auto campo = [&](const char *n) { return rs.CampoNull(h, QString::fromLatin1(n)); };
    const QDate data = UtilComuni::AData(campo("DataUltArtStamp"));
    const QString testo = QStringLiteral("%1 %2 %3 %4 %5")
                              .arg(campo("UltRigaGiornale").toString(), Importo(campo("ProgrDareGio")),
                                   Importo(campo("ProgrAvereGio")),
                                   Data::EVuota(data) ? QStringLiteral("-") : data.toString(Qt::ISODate),
                                   campo("UltPagGiornale").toString());
    rs.Chiudi(h);
    return testo;
}

// One line per table and state, such as "testate - 12" for twelve headers whose StatoGio is Null.
// ORDER BY 1 fixes the order within a table, so the text before and after a print can be compared
// directly.
QString AziendaGiornale::Stati()
{
    QStringList righe;
    for (const auto &[nome, tabella] : {std::pair{"testate", "MovPnTes"}, std::pair{"righe", "MovPnDett"}}) {
        DbRecordset rs;
        const QString h = rs.Apri(db, conn,
                                  QStringLiteral("SELECT COALESCE(StatoGio,'-') AS s, COUNT(*) AS n FROM %1"
                                                 " GROUP BY COALESCE(StatoGio,'-') ORDER BY 1")
                                      .arg(QLatin1String(tabella)));
        if (h.isEmpty()) {
            ADD_FAILURE() << rs.UltimoErrore().toStdString();
            continue;
        }
        if (!rs.Vuoto(h)) {
            for (rs.Primo(h); !rs.Fine(h); rs.Succ(h))
                righe << QStringLiteral("%1 %2 %3")
                             .arg(QLatin1String(nome), rs.Campo(h, QStringLiteral("s")).toString(),
                                  rs.Campo(h, QStringLiteral("n")).toString());
        }
        rs.Chiudi(h);
    }
    return righe.join(QLatin1Char('\n'));
}

// Gives each user's row stored under 'Fase' as "user number", sorted by user; with no such rows
// the text is empty.
QString AziendaGiornale::Fasi()
{
    DbRecordset rs;
    const QString h = rs.Apri(db, conn,
                              QStringLiteral("SELECT Utente, ValoreNumero FROM AppoggioTemp WHERE IdCampo = ?"
                                             " ORDER BY Utente"),
                              {Variant(QStringLiteral("Fase"))});
    if (h.isEmpty()) {
        ADD_FAILURE() << rs.UltimoErrore().toStdString();
        return QString();
    }
    QStringList righe;
    if (!rs.Vuoto(h)) {
        for (rs.Primo(h); !rs.Fine(h); rs.Succ(h))
            righe << rs.Campo(h, QStringLiteral("Utente")).toString() + QStringLiteral(" ") +
                         QString::number(UtilComuni::AInteger(rs.Campo(h, QStringLiteral("ValoreNumero"))));
    }
    rs.Chiudi(h);
    return righe.join(QLatin1Char('\n'));
}
