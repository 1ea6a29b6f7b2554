#pragma once

// The demo company (400 operations of 2024) taken through the readers a firm runs on it, one row of it
// damaged: the harness of the tests that write a stored column each way an import may leave it and
// compare each reader's words, print and tables with those of the same reader on the undamaged company.
#include "AggioIva.h"
#include "AggiornamentoIvaDemo.h"
#include "AziendaChiuIva.h"
#include "ChiRiep.h"
#include "ContestoLibro.h"
#include "FinestraChiuIvaProva.h"
#include "FinestreModaliAperta.h"
#include "FrmRegIvaMargine.h"
#include "FrmStaGioBol.h"
#include "FrmStaRegIva.h"
#include "Globali.h"
#include "GuardiaModali.h"
#include "OpzSta.h"
#include "OpzioniDemo.h"
#include "Risponditore.h"
#include "StatoRiep.h"
#include "UtilComuni.h"
#include "frmChiuIvaAltDat.h"
#include "frmReIvaAltDatMarg.h"
#include "frmStaRegIvaAltDat.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QMap>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <tuple>
#include <vector>

namespace LettoriDemo
{

using namespace FinestraChiuIvaProva;

using Motore = AziendaChiuIva::Motore;

enum class Lettore {
    Aggiornamento,
    Prova,
    Cassa,
    Definitiva,
    Ristampa,
    Registro,
    AcquistiMargine,
    Margine,
    Riepilogo,
    Giornale,
    RistampaGiornale
};

inline const char *Nome(Lettore l)
{
    switch (l) {
    case Lettore::Aggiornamento:
        return "aggiornamento IVA";
    case Lettore::Prova:
        return "chiusura IVA di prova";
    case Lettore::Cassa:
        return "aggiornamento IVA per cassa";
    case Lettore::Definitiva:
        return "chiusura IVA definitiva";
    case Lettore::Ristampa:
        return "ristampa della chiusura IVA";
    case Lettore::Registro:
        return "stampa definitiva del registro IVA";
    case Lettore::AcquistiMargine:
        return "stampa definitiva degli acquisti del margine";
    case Lettore::Margine:
        return "stampa definitiva del registro del margine";
    case Lettore::Riepilogo:
        return "chiusura riepilogativa";
    case Lettore::Giornale:
        return "stampa definitiva del giornale";
    case Lettore::RistampaGiornale:
        return "ristampa del giornale";
    }
    return "";
}

// The readers a case runs, and over what.
struct Filiera {
    const char *attivita; // the settlement's activity
    int periodo;          // its period: a month of 01, a quarter of 02
    QDate fino;           // the VAT update from 1 January, the cash-basis update and the prints up to here
    bool viaggi;          // the travel activity: the "Art. 74 Ter" closing, then the summary closing
    int tipoRegistro;     // the register window's kind: 0 sales, 1 purchases, 2 receipts
    const char *libro;    // the book it prints
    std::vector<Lettore> lettori;
    // 01's month that the summary adds up with a quarter of 02, settled by the trial and definitive
    // readers after the filiera's own; 0: none.
    int meseDi01 = 0;
    const char *acconto = nullptr; // the advance typed in the other data of the filiera's own settlement
    // 01's earlier month, settled by the trial and definitive readers before the filiera's own with
    // the year's credit forced into it (VP16), then summed up by the summary; 0: none.
    int mesePrecedente = 0;
};

inline bool DelGiornale(const Filiera &f)
{
    return std::find(f.lettori.begin(), f.lettori.end(), Lettore::Giornale) != f.lettori.end();
}

// The damaged row of a stored column and the readers run on both companies before the damage.
struct Riga {
    const char *tabella; // the column's table or its working twin
    const char *colonna;
    const char *dove;           // the row
    const char *preparazione;   // SQL run on both companies first, or nullptr
    std::vector<Lettore> prima; // run on both companies before the damage, up to primaFino
    QDate primaFino; // for the update, the cash-basis update and the settlement run first (its period
                     // the one of that day); invalid: the filiera's
};

// The tables a reader of the list writes: the entries and the journal (states, the cash-basis
// engine's giro entries), the books' counters, the VAT data of the year, the progressives and their
// working twins, the cash register and its twins, the stored settlements, the summary's rows and the
// figures kept with them, and the phase rows of the final prints that are under way (a window writes
// the idle phase as it opens a print, whatever comes of it).
inline const QStringList TabelleScritte =
    QStringLiteral(
        "MovPnTes MovPnDett MovPnIva LibriIva IvaRiep Plafond IvaProg IvaProgApp IvaProgPeriod"
        " IvaProgPeriodApp PdcProgIva MovPnCassaTes MovPnCassaTesApp MovPnCassaDet MovPnCassaDetApp"
        " MovPnCassaIncassi MovPnCassaIncassiApp MovPnCassaIncDet MovPnCassaIncDetApp"
        " IvaDichPeriodGen IvaDichPeriod IvaDichPeriodRiep IvaDichPeriodRiepStampa AppoggioTemp TabEseCoge")
        .split(u' ');

using Foto = QMap<QString, QString>; // table: its rows, one a line

// What one reader left: what it said (message windows and notices, in order), whether it went to
// its end, what it printed, every table it may write, and the damaged row's stored value before and
// after it.
struct Esito {
    QStringList parole;
    bool completo = false;
    QString stampa;
    Foto foto;
    QString cellaPrima, cella;
};

// The first lines where two texts differ, for a failure that shows where without pages of output.
inline QString Differenze(const QString &a, const QString &b)
{
    if (a == b)
        return {};
    const QStringList ra = a.split(u'\n'), rb = b.split(u'\n');
    QStringList d;
    for (qsizetype i = 0; i < std::max(ra.size(), rb.size()) && d.size() < 6; ++i)
        if (ra.value(i) != rb.value(i))
            d << QStringLiteral("riga %1: «%2» invece di «%3»").arg(i + 1).arg(ra.value(i), rb.value(i));
    if (d.isEmpty())
        d << QStringLiteral("%1 righe invece di %2").arg(ra.size()).arg(rb.size());
    return d.join(u'\n');
}

inline QString Differenze(const Foto &a, const Foto &b, const QString &salvo = {})
{
    QStringList d;
    for (auto it = b.cbegin(); it != b.cend(); ++it) {
        if (it.key() == salvo)
            continue;
        const QString diff = Differenze(a.value(it.key()), it.value());
        if (!diff.isEmpty())
            d << it.key() + QStringLiteral(":\n") + diff;
    }
    return d.join(u'\n');
}

// The demo company of a backend, a column's row prepared, and the readers run on it.
class Corsa
{
public:
    Corsa(Motore motore, const Filiera &p, const Riga &c)
        : az(motore, QString(), 400), m_p(p), m_c(c), m_periodo(p.periodo), m_risposte(m_parole)
    {
        m_fino = m_p.fino;
        // The margin register's window reads its print options from the terminal's file.
        QFile ini(gsFileIni);
        EXPECT_TRUE(ini.open(QIODevice::Append));
        ini.write(QStringLiteral("[RegIvaMargine]\r\nStaVid=3\r\nFisFileName=%1\r\nFisColonne=132\r\n"
                                 "FisRighe=66\r\nFisMrAlt=2\r\nFisMrBas=2\r\n")
                      .arg(File("margine.txt"))
                      .toLocal8Bit());
        ini.close();
        // The firm prints the accounts' addresses and the documents' years on its journal, which read
        // the lines' account kinds.
        if (DelGiornale(m_p)) {
            az.ImpostaParPers(QStringLiteral("Giornale"), QStringLiteral("StaIndir"), QStringLiteral("S"));
            az.ImpostaParPers(QStringLiteral("Fiscali"), QStringLiteral("StaAnnoDoc"), QStringLiteral("/yy"));
        }
        for (int anno = 2025; anno <= m_p.fino.year(); ++anno)
            AnnoNuovo(anno);
        if (c.preparazione)
            az.Esegui(QString::fromLatin1(c.preparazione));
        if (c.primaFino.isValid()) {
            m_fino = c.primaFino;
            m_periodo =
                QString::fromLatin1(m_p.attivita) == u"02" ? (m_fino.month() + 2) / 3 : m_fino.month();
        }
        for (Lettore l : c.prima) {
            const Esito e = Esegui(l);
            EXPECT_TRUE(e.completo) << Nome(l) << ": " << e.parole.join(u'|').toStdString();
        }
        m_fino = m_p.fino;
        m_periodo = m_p.periodo;
        for (const QString &t : TabelleScritte)
            m_copiate << t;
        if (!m_copiate.contains(QLatin1String(c.tabella), Qt::CaseInsensitive))
            m_copiate << QString::fromLatin1(c.tabella);
    }

    AziendaChiuIva az;

    // The real VAT update from 1 January: its words, empty when it went to its end.
    QString AggiornaIva()
    {
        AggioIva::RichiestaAggiornaIva rq;
        rq.dataDa = QStringLiteral("01/01/2024");
        rq.dataA = m_fino.toString(QStringLiteral("dd/MM/yyyy"));
        rq.simula = 0;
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

    Esito Esegui(Lettore l)
    {
        Esito e;
        e.cellaPrima = Cella();
        const qsizetype prima = m_parole.size();
        switch (l) {
        case Lettore::Aggiornamento:
            Parola(AggiornaIva());
            e.completo = m_parole.size() == prima;
            break;
        case Lettore::Cassa: {
            // Year by year, each with the menu's accounting year, from where the last run stopped.
            for (int anno = 2024; anno <= m_fino.year() && m_parole.size() == prima; ++anno) {
                OpzioniDemo opz;
                opz.registrazioni = 400;
                opz.anno = anno;
                Parola(AggiornamentoIvaDemo::AggiornaConnessione(
                    az.db, az.conn, opz, anno < m_fino.year() ? QDate(anno, 12, 31) : m_fino));
            }
            e.completo = m_parole.size() == prima;
            break;
        }
        case Lettore::Prova:
            e.completo = Chiusura(0, e.stampa);
            break;
        case Lettore::Definitiva:
            e.completo = Chiusura(1, e.stampa);
            break;
        case Lettore::Ristampa:
            e.completo = Chiusura(2, e.stampa);
            break;
        case Lettore::Registro:
            e.completo = Registro(e.stampa);
            break;
        case Lettore::AcquistiMargine:
            e.completo = Margine(1, e.stampa);
            break;
        case Lettore::Margine:
            e.completo = Margine(0, e.stampa);
            break;
        case Lettore::Riepilogo:
            e.completo = Riepilogo();
            break;
        case Lettore::Giornale:
            e.completo = Giornale(1, e.stampa);
            break;
        case Lettore::RistampaGiornale:
            e.completo = Giornale(2, e.stampa);
            break;
        }
        for (QString p : m_parole.mid(prima))
            e.parole << p.replace(az.cartella.path(), QStringLiteral("<cartella>"));
        e.foto = Fotografa();
        e.cella = Cella();
        return e;
    }

    // A registration's header as stored.
    QString Registrazione(int numReg)
    {
        return Fotografa()
            .value(QStringLiteral("MovPnTes"))
            .split(u'\n')
            .filter(QRegularExpression(QStringLiteral("^2024\\|%1\\|").arg(numReg)))
            .join(u'\n');
    }

    // The damaged row's value as stored.
    QString Cella()
    {
        const Variant v = az.Valore(
            QStringLiteral("SELECT %1 AS v FROM %2 WHERE %3")
                .arg(QLatin1String(m_c.colonna), QLatin1String(m_c.tabella), QLatin1String(m_c.dove)));
        return v.isNull() ? QStringLiteral("<Null>") : v.toString();
    }

    void Scrivi(const QString &valore) { Scrivi(Variant(valore)); }
    // Null as an invalid Variant.
    void Scrivi(const Variant &valore)
    {
        if (valore.isNull())
            az.Esegui(
                QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %3")
                    .arg(QLatin1String(m_c.tabella), QLatin1String(m_c.colonna), QLatin1String(m_c.dove)));
        else
            az.Esegui(
                QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3")
                    .arg(QLatin1String(m_c.tabella), QLatin1String(m_c.colonna), QLatin1String(m_c.dove)),
                {valore});
        EXPECT_EQ(Cella(), valore.isNull() ? QStringLiteral("<Null>") : valore.toString());
    }

    // The company as it stands, kept under number n in tables of its own: the tables the readers
    // write and the damaged one.
    void Copia(int n)
    {
        for (const QString &t : std::as_const(m_copiate)) {
            const QString copia = QStringLiteral("SfCopia%1%2").arg(n).arg(t);
            az.Esegui(QStringLiteral("DROP TABLE IF EXISTS %1").arg(copia));
            az.Esegui(QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2").arg(copia, t));
        }
    }

    // The company as it stood at copy n.
    void Ripristina(int n)
    {
        for (const QString &t : std::as_const(m_copiate)) {
            az.Esegui(QStringLiteral("DELETE FROM %1").arg(t));
            az.Esegui(QStringLiteral("INSERT INTO %1 SELECT * FROM SfCopia%2%1").arg(t).arg(n));
        }
    }

    // Every table a reader writes, its rows in the order of all their columns; the damaged cell
    // itself stands as "*" (its stored value is checked on its own).
    Foto Fotografa()
    {
        Foto foto;
        const QSqlDatabase db = az.db.DatabaseDao(az.conn);
        for (const QString &tabella : TabelleScritte) {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(tabella))) {
                ADD_FAILURE() << tabella.toStdString() << ": " << q.lastError().text().toStdString();
                continue;
            }
            const QSqlRecord r = q.record();
            q.finish();
            QStringList colonne, ordine;
            for (int i = 0; i < r.count(); ++i) {
                const QString nome = r.fieldName(i);
                if (tabella.compare(QLatin1String(m_c.tabella), Qt::CaseInsensitive) == 0 &&
                    nome.compare(QLatin1String(m_c.colonna), Qt::CaseInsensitive) == 0)
                    colonne << QStringLiteral("CASE WHEN %1 THEN '*' ELSE CAST(%2 AS TEXT) END AS %2")
                                   .arg(QLatin1String(m_c.dove), nome);
                else
                    colonne << nome;
                ordine << QString::number(i + 1);
            }
            q.setForwardOnly(true);
            const QString filtro = tabella == u"AppoggioTemp"
                                       ? QStringLiteral(" WHERE IdCampo = 'Fase' AND ValoreNumero <> 0")
                                       : QString();
            if (!q.exec(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
                            .arg(colonne.join(QStringLiteral(", ")), tabella, filtro,
                                 ordine.join(QStringLiteral(", "))))) {
                ADD_FAILURE() << tabella.toStdString() << ": " << q.lastError().text().toStdString();
                continue;
            }
            QStringList righe;
            while (q.next()) {
                QStringList valori;
                for (int i = 0; i < r.count(); ++i)
                    valori << (q.value(i).isNull() ? QStringLiteral("<Null>") : q.value(i).toString());
                righe << valori.join(u'|');
            }
            foto.insert(tabella, righe.join(u'\n'));
        }
        return foto;
    }

private:
    QString File(const char *nome) const { return az.cartella.filePath(QString::fromLatin1(nome)); }

    // The books and the VAT data of 2024 carried into a later year, as its opening leaves them: no
    // page printed, nothing updated, settled or carried over yet.
    void AnnoNuovo(int anno)
    {
        az.Esegui(
            QStringLiteral("INSERT INTO LibriIva (Anno, TipoReg, Pref, Attivita, Intestazione, Trasportatori,"
                           " RegimeMargine, UltDocStam, UltPagRegistro, PercDetrAcq, PercDetrAcqAnnuale)"
                           " SELECT ?, TipoReg, Pref, Attivita, Intestazione, Trasportatori, RegimeMargine,"
                           " 0, 0, PercDetrAcq, PercDetrAcqAnnuale FROM LibriIva WHERE Anno = 2024"),
            {Variant(anno)});
        az.Esegui(QStringLiteral("INSERT INTO IvaRiep (Anno, DitAttivita, TipoLiq, Plafond, PercDetrAcq,"
                                 " PercDetrAcqAnnuale, PercRecVend, ImpMinVersIva, CreditoInizioAnno,"
                                 " DebitoInizioAnno, IncrIvaTrim, Art74Ter, UltPerElab, Art74UltPerElab,"
                                 " CredIniMargine, Art74TerCredCosIni)"
                                 " SELECT ?, DitAttivita, TipoLiq, Plafond, PercDetrAcq, PercDetrAcqAnnuale,"
                                 " PercRecVend, ImpMinVersIva, 0, 0, IncrIvaTrim, Art74Ter, 0, 0, 0, 0"
                                 " FROM IvaRiep WHERE Anno = 2024"),
                  {Variant(anno)});
        az.Esegui(
            QStringLiteral("INSERT INTO Plafond (Anno, Periodo, DitAttivita, Plafond, PlafondUtil)"
                           " SELECT ?, Periodo, DitAttivita, Plafond, 0 FROM Plafond WHERE Anno = 2024"),
            {Variant(anno)});
    }

    void Parola(const QString &testo)
    {
        if (!testo.isEmpty())
            m_parole << testo;
    }

    // The text printed to the file, which goes, so that a print that stops leaves none.
    QString Stampato(const QString &file)
    {
        QFile f(file);
        const QString testo = f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
        f.close();
        QFile::remove(file);
        return testo;
    }

    // A main window just opened warns of transfers in progress, once its load is over: read and
    // answered, it is no word of the run.
    void Avviso(qsizetype prima)
    {
        static const QString avviso =
            QStringLiteral("ATTENZIONE: CONTROLLARE CHE NON CI SIANO TRASFERIMENTI / REGISTRAZIONI IN CORSO");
        EXPECT_TRUE(Attendi([&] { return m_parole.indexOf(avviso, prima) >= 0; }));
        m_parole.removeAt(m_parole.indexOf(avviso, prima));
    }

    QRadioButton *Opzione(QWidget *f, const QString &gruppo, int indice)
    {
        auto *o = f->findChild<QRadioButton *>(QStringLiteral("%1(%2)").arg(gruppo).arg(indice));
        EXPECT_NE(o, nullptr) << gruppo.toStdString() << indice;
        return o;
    }

    // The settlement window's run of the period, from a window opened anew as the user opens it; for
    // the travel activity the definitive run is the "Art. 74 Ter" closing, then the summary closing,
    // and the trial the summary closing's. True when every run reached its other data and stored.
    bool Chiusura(int tipoElab, QString &stampa)
    {
        bool completa = true;
        if (m_p.mesePrecedente)
            completa = Chiude("01", m_p.mesePrecedente, false, nullptr, tipoElab, stampa, true) &&
                       RiepilogoDi(m_p.mesePrecedente);
        completa = Chiude(m_p.attivita, m_periodo, m_p.viaggi, m_p.acconto, tipoElab, stampa) && completa;
        if (!m_p.meseDi01)
            return completa;
        return Chiude("01", m_p.meseDi01, false, nullptr, tipoElab, stampa) && completa;
    }

    bool Chiude(const char *attivita, int periodo, bool viaggi, const char *acconto, int tipoElab,
                QString &stampa, bool forzaVP16 = false)
    {
        const bool definitiva = tipoElab == 1;
        std::vector<int> tipi74{-1};
        if (viaggi)
            tipi74 = definitiva ? std::vector<int>{1, 2} : std::vector<int>{2};
        bool completa = true;
        for (int tipo74 : tipi74) {
            const qsizetype prima = m_parole.size();
            QPointer<frmChiuIva> f = new frmChiuIva(az.Contesto());
            f->setOsKeySec(QStringLiteral("ChiuIva"));
            f->Form_Load();
            if (f->oiLoadOk() != 1) {
                delete f;
                completa = false;
                continue;
            }
            MostraAttiva(f);
            Avviso(prima);
            if (m_p.fino.year() != 2024)
                Digita(f, f->Txt(10), QString::number(m_p.fino.year()));
            if (QString::fromLatin1(attivita) != u"01")
                Digita(f, f->Txt(20), QString::fromLatin1(attivita));
            if (tipo74 >= 0)
                Opzione(f, QStringLiteral("OptTipoChiusura74Ter"), tipo74)->click();
            Opzione(f, QStringLiteral("OptTipoElab"), tipoElab)->click();
            Digita(f, f->Txt(30), QString::number(periodo));
            Premi(f, QStringLiteral("ComStampa"));
            EXPECT_TRUE(Attendi([&] {
                return Risponditore::NessunaFinestra() &&
                       (!f->ogChiuIvaAltDat.isNull() || !f->InElaborazione());
            }));
            QPointer<frmChiuIvaAltDat> altri = f->ogChiuIvaAltDat;
            if (altri) {
                if (acconto)
                    Digita(altri, altri->findChild<QLineEdit *>(QStringLiteral("Txt(190)")),
                           QString::fromLatin1(acconto));
                if (forzaVP16)
                    altri->findChild<QAbstractButton *>(QStringLiteral("CheAbilVP16"))->click();
                Premi(altri, QStringLiteral("ComConfermi"));
                EXPECT_TRUE(Attendi(
                    [&] { return altri.isNull() && f->oiInDett == -1 && Risponditore::NessunaFinestra(); }));
            } else if (tipoElab == 2) {
                // A reprint has no other data: it went to its end when it printed.
                completa = completa && QFile::exists(File("chiusura.txt"));
            } else if (tipo74 != 1 || UltimoArt74(attivita) != periodo) {
                // The "Art. 74 Ter" closing has no other data: it went to its end when it closed the
                // period.
                completa = false;
            }
            stampa += Stampato(File("chiusura.txt"));
            delete f;
        }
        return completa;
    }

    int UltimoArt74(const char *attivita)
    {
        return az
            .Valore(
                QStringLiteral("SELECT Art74UltPerElab AS v FROM IvaRiep WHERE Anno = ? AND DitAttivita = ?"),
                {Variant(m_p.fino.year()), Variant(QString::fromLatin1(attivita))})
            .toString()
            .toInt();
    }

    ContestoLibro ContestoLibri()
    {
        ContestoLibro c;
        c.libro.db = &az.db;
        c.libro.conn = az.conn;
        c.libro.leggiParam = [this](const QString &nome, const QString &predefinito) {
            return az.parametri.value(nome.toLower(), predefinito);
        };
        c.libro.avviso = [this](const QString &testo, const QString &titolo) {
            m_parole << titolo + QStringLiteral(": ") + testo;
        };
        c.errore = [this](const QString &testo) { m_parole << testo; };
        c.messaggio = [this](const QString &testo, const QString &titolo) {
            m_parole << titolo + QStringLiteral(": ") + testo;
        };
        return c;
    }

    // The dates of the final prints, from 1 January, and the margins of 2 lines.
    void Intervallo(FinestraBase *f)
    {
        f->Txt(10)->setText(QStringLiteral("01/01/2024"));
        f->Txt(20)->setText(m_fino.toString(QStringLiteral("dd/MM/yyyy")));
        f->Txt(30)->setText(QStringLiteral("2024"));
        f->Txt(50)->setText(QStringLiteral("2"));
        f->Txt(60)->setText(QStringLiteral("2"));
    }

    // A book window of the test's terminal, loaded with its print options under chiave; with a file,
    // its print goes there as fixed-length text of 132 columns by 66 lines.
    template <class Finestra> QPointer<Finestra> ApriLibro(const QString &chiave, const char *file = nullptr)
    {
        QPointer<Finestra> f = new Finestra(ContestoLibri());
        f->osNomeTerminale = az.terminale;
        f->osSuffissoChiave = QStringLiteral("~1");
        f->setOsKeySec(chiave);
        f->Form_Load();
        EXPECT_EQ(f->oiLoadOk(), 1);
        if (file) {
            f->ogOpzSta->oiStaVid = OpzSta::TestoFisso;
            f->ogOpzSta->osFisFileName = File(file);
            f->ogOpzSta->oiFisColonne = 132;
            f->ogOpzSta->oiFisRighe = 66;
        }
        f->show();
        return f;
    }

    // The final print of the filiera's book through the register window: each book's window is
    // answered with "&Stampa" as it comes. True when it printed.
    bool Registro(QString &stampa)
    {
        const qsizetype prima = m_parole.size();
        QPointer<FrmStaRegIva> f = ApriLibro<FrmStaRegIva>(QStringLiteral("RegIva"), "registro.txt");
        Avviso(prima);
        Opzione(f, QStringLiteral("OptTipoRegistro"), m_p.tipoRegistro)->click();
        Intervallo(f);
        Opzione(f, QStringLiteral("OptTipoStampa"), 1)->click();
        f->Txt(40)->setText(QString::fromLatin1(m_p.libro));
        Premi(f, QStringLiteral("ComStampa"));
        while (f && f->AltDat()) {
            QPointer<frmStaRegIvaAltDat> altri = f->AltDat();
            Premi(altri, QStringLiteral("ComStampa"));
            EXPECT_TRUE(Attendi([&] { return !f || f->AltDat() != altri; }));
        }
        EXPECT_TRUE(Attendi(&Risponditore::NessunaFinestra));
        delete f;
        stampa = Stampato(File("registro.txt"));
        return !stampa.isEmpty();
    }

    // The final print of the used-goods book BU through the margin register's window: the sales
    // (tipoRegistro 0) or the purchases (1).
    bool Margine(int tipoRegistro, QString &stampa)
    {
        const qsizetype prima = m_parole.size();
        QPointer<FrmRegIvaMargine> f = ApriLibro<FrmRegIvaMargine>(QStringLiteral("RegIvaMargine"));
        EXPECT_EQ(f->ogOpzSta->oiStaVid, int(OpzSta::TestoFisso));
        Avviso(prima);
        Intervallo(f);
        Opzione(f, QStringLiteral("OptTipoRegistro"), tipoRegistro)->click();
        Opzione(f, QStringLiteral("OptTipoStampa"), 1)->click();
        f->Txt(40)->setText(QStringLiteral("BU"));
        f->txt_LostFocus(40);
        Premi(f, QStringLiteral("ComStampa"));
        while (f && f->AltDat()) {
            QPointer<frmReIvaAltDatMarg> altri = f->AltDat();
            Premi(altri, QStringLiteral("ComStampa"));
            EXPECT_TRUE(Attendi([&] { return !f || f->AltDat() != altri; }));
        }
        EXPECT_TRUE(Attendi(&Risponditore::NessunaFinestra));
        delete f;
        stampa = Stampato(File("margine.txt"));
        return !stampa.isEmpty();
    }

    // The journal through its window, from 1 January: the final print (tipo 1), which leaves out by
    // their state the entries printed before, with the check that the entries balance; the reprint
    // (tipo 2) of the journal printed so far from its first line and page. True when the request went
    // to its end (the window back on a preliminary print) and printed.
    bool Giornale(int tipo, QString &stampa)
    {
        const qsizetype prima = m_parole.size();
        QPointer<FrmStaGioBol> f = ApriLibro<FrmStaGioBol>(QStringLiteral("GIOBOL"), "giornale.txt");
        Avviso(prima);
        Opzione(f, QStringLiteral("OptTipoStampa"), tipo)->click();
        f->Txt(20)->setText(QStringLiteral("01/01/2024"));
        if (tipo == 2) {
            for (int campo : {60, 70, 80, 90})
                f->Txt(campo)->setText(QStringLiteral("0"));
            f->Txt(100)->setText(QStringLiteral("1"));
        }
        f->Txt(30)->setText(m_fino.toString(QStringLiteral("dd/MM/yyyy")));
        f->Txt(40)->setText(QStringLiteral("2"));
        f->Txt(50)->setText(QStringLiteral("2"));
        Opzione(f, QStringLiteral("OptOrdinamento"), 0)->click();
        for (int i = 0; i < 4; ++i)
            f->findChild<QCheckBox *>(QStringLiteral("CheDati(%1)").arg(i))->setChecked(true);
        f->findChild<QCheckBox *>(QStringLiteral("CheControlloQuadratura"))->setChecked(tipo == 1);
        Premi(f, QStringLiteral("ComStampa"));
        EXPECT_TRUE(Attendi(&Risponditore::NessunaFinestra));
        const bool finita = f && Opzione(f, QStringLiteral("OptTipoStampa"), 0)->isChecked();
        delete f;
        stampa = Stampato(File("giornale.txt"));
        return finita && !stampa.isEmpty();
    }

    // The summary settlement of the settled month, with activity 01 as the reference.
    bool Riepilogo()
    {
        // 02 settles by quarters: the summary of the quarter's last month.
        return RiepilogoDi(QString::fromLatin1(m_p.attivita) == u"02" ? m_periodo * 3 : m_periodo);
    }

    bool RiepilogoDi(int mese)
    {
        ContestoRiep c;
        c.db = &az.db;
        c.conn = az.conn;
        c.terminale = az.terminale;
        c.messaggio = [this](const QString &testo) { m_parole << testo; };
        c.domanda = [this](const QString &testo, const QStringList &) {
            m_parole << testo;
            return 0;
        };
        c.errore = [this](const QString &testo) { m_parole << testo; };
        RichiestaRiep r;
        r.oiAnno = 2024;
        r.oiMese = qint16(mese);
        r.osAttivita = QStringLiteral("01");
        StatoRiep stato;
        return ChiRiep::ElaboraDati(c, r, stato);
    }

    const Filiera &m_p;
    const Riga m_c;
    QDate m_fino;  // the update's, the cash-basis update's and the prints' last day
    int m_periodo; // the settlement's period
    QStringList m_copiate;
    QStringList m_parole;
    Risponditore m_risposte;
};

// What a reader that counts the row whole leaves: the undamaged company's words, print and tables;
// the damaged cell as the undamaged run leaves it where that run writes it, else as it was.
inline void Intero(const Esito &e, const Esito &atteso)
{
    EXPECT_EQ(e.parole.join(QStringLiteral("\n|")), atteso.parole.join(QStringLiteral("\n|")));
    EXPECT_EQ(e.completo, atteso.completo);
    EXPECT_EQ(Differenze(e.stampa, atteso.stampa), QString());
    EXPECT_EQ(Differenze(e.foto, atteso.foto), QString());
    EXPECT_EQ(e.cella, atteso.cella != atteso.cellaPrima ? atteso.cella : e.cellaPrima);
}

// Whether a reader named the damaged value, quoted as stored (a character outside printable ASCII by
// its code).
inline bool Nominato(const Esito &e, const QString &valore)
{
    const QString detto = e.parole.join(u'\n');
    const QString visibile = UtilComuni::ValoreVisibile(valore);
    return detto.contains(u'\'' + visibile + u'\'') || detto.contains(u'"' + visibile + u'"');
}

// What a reader that named the damaged value leaves: nothing written and nothing printed. A trial that
// goes on stores its row of the period; each registration of the cash-basis pass is a transaction of
// its own: the one named (registrazione, as it stood before) is left as it was, the others go on.
inline void NullaScritto(Corsa &corsa, Lettore l, const Esito &e, const Foto &prima, int registrazione = 0,
                         const QString &registrazionePrima = {})
{
    if (l == Lettore::Prova) {
        EXPECT_EQ(Differenze(e.foto, prima, QStringLiteral("IvaDichPeriod")), QString());
    } else if (l == Lettore::Cassa && registrazione) {
        EXPECT_FALSE(e.completo);
        EXPECT_EQ(corsa.Registrazione(registrazione), registrazionePrima);
        EXPECT_EQ(e.stampa, QString());
    } else {
        EXPECT_FALSE(e.completo);
        EXPECT_EQ(Differenze(e.foto, prima), QString());
        EXPECT_EQ(e.stampa, QString());
    }
}

// The cases of a table of n rows, each on both backends.
inline std::vector<std::tuple<size_t, Motore>> SuDueMotori(size_t n)
{
    std::vector<std::tuple<size_t, Motore>> casi;
    for (size_t i = 0; i < n; ++i)
        for (Motore m : {Motore::SQLite, Motore::PostgreSQL})
            casi.emplace_back(i, m);
    return casi;
}

} // namespace LettoriDemo
