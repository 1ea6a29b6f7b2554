// One stored flag, state or kind of the demo company (400 operations of 2024) written with a blank
// before or after it, in lower case or followed by a tab, as an import or a repair may leave it, and
// the company then taken through the readers a firm runs, in the firm's order: the VAT update, the
// settlement window's trial (which simulates the cash-basis part on the working twins), the real
// cash-basis update (AggiornamentoIvaDemo, the road of genera-demo's --aggiorna-iva-al), the
// settlement window's definitive run, a VAT register's and the margin register's final print through
// their windows, the summary settlement. After each reader its words, its print and every table a
// reader writes are compared with those of the same readers on the undamaged company, run the same
// way once per backend.
//
// The flag rule (DbDialetto::Indicatore, IndicatoreDi) trims blanks and folds case: a blank before, a
// blank after and lower case are counted whole by every reader (the undamaged company's words, print
// and tables). It trims no tab: a value followed by a tab is no value the rule places, and every
// reader that reads the row names it (the registration, causal, code or activity, and the value
// quoted as stored) and writes nothing. Two readers write nothing in their own way: the trial names
// and goes on (it stores its row of the period, as every trial does) or stops; the cash-basis update
// leaves the registration it names as it was and goes on with the others, each of which is a
// transaction of its own. After a reader named the row, the firm mends it and runs the reader again
// (counted whole), and the import leaves the tab again for the next reader: each reader meets the
// damage on a company otherwise where the undamaged firm's is.
//
// The table: L reads the row (whole, or named with a tab), - passes it by (whole whatever the value),
// x left out.
//                          update  trial  cash   definitive  register  margin  summary
//   StatoIva V/1 (Nr. 7)     L      L      L       L         L  V        -       -
//   StatoIva BU/1 (Nr. 24)   L      L      L       L         -  V        L       -
//   TipoLiq of 01            L      L      -       L         L  A        L       L
//   TipoCausale of CVE       L      L      -       L         L  C        -       -
//   IvaPerCassa V2/1 (12)    L      L      L       L         L  V2       x       x
//   TipoIva of E10           L      L      -       L         L  V2       x       x
//   NotaVar of NCV           -      L      L       x         x           x       x
// StatoIva is written after a first real update of the range, as an import finds the entries: the
// update reads it again, and so does the cash-basis road, whose first step is the ordinary update;
// the ordinary register prints no used-goods book, the margin register no other book, the summary
// reads no registration. The kind of 01 is read by every reader (the register for the note of a
// document of another VAT period, such as the purchase A/15 of March); the cash-basis invoices are all
// 02's. The receipts-to-spread causal is no concern of the cash-basis engine (it reads the kinds of its
// collections and payments), of the used goods or of the summary. The cash-basis invoice and the exempt
// code are activity 02's (quarterly, with the "Art. 74 Ter" closing before the summary closing): it has
// no used-goods book, and its quarter is summed with 01's March, which these cases do not settle. The
// only cash-basis note (Nr. 247, 7 August, on V2/6) is read by the cash-basis engine alone: the trial of
// 02's third quarter simulates it, the cash-basis update takes it; the definitive run of that quarter
// comes after the first two and reads the progressives the cash-basis update wrote, compared there; no
// register or summary reads a causal's note flag. A digit has no lower case: TipoIva has three variants.
#include "AggioIva.h"
#include "AggiornamentoIvaDemo.h"
#include "AziendaChiuIva.h"
#include "ChiRiep.h"
#include "ContestoLibro.h"
#include "DbDialetto.h"
#include "FinestraChiuIvaProva.h"
#include "FinestreModaliAperta.h"
#include "FrmRegIvaMargine.h"
#include "FrmStaRegIva.h"
#include "Globali.h"
#include "GuardiaModali.h"
#include "OpzSta.h"
#include "OpzioniDemo.h"
#include "StatoRiep.h"
#include "SuDueMotori.h"
#include "frmChiuIvaAltDat.h"
#include "frmReIvaAltDatMarg.h"
#include "frmStaRegIvaAltDat.h"

#include <QAbstractButton>
#include <QFile>
#include <QMap>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <map>
#include <tuple>
#include <vector>

using namespace FinestraChiuIvaProva;

namespace
{

using Motore = AziendaChiuIva::Motore;

enum class Lettore { Aggiornamento, Prova, Cassa, Definitiva, Registro, Margine, Riepilogo };

const char *Nome(Lettore l)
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
    case Lettore::Registro:
        return "stampa definitiva del registro IVA";
    case Lettore::Margine:
        return "stampa definitiva del registro del margine";
    case Lettore::Riepilogo:
        return "chiusura riepilogativa";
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
};

using L = Lettore;
const std::vector<Lettore> TuttiILettori{L::Aggiornamento, L::Prova,   L::Cassa,    L::Definitiva,
                                         L::Registro,      L::Margine, L::Riepilogo};
const std::vector<Lettore> FinoAlRegistro{L::Aggiornamento, L::Prova, L::Cassa, L::Definitiva, L::Registro};
const std::vector<Lettore> FinoAllaCassa{L::Aggiornamento, L::Prova, L::Cassa};

const Filiera GennaioV{"01", 1, QDate(2024, 1, 31), false, 0, "V", TuttiILettori};
const Filiera PrimoTrimestreA{"01", 1, QDate(2024, 3, 31), false, 1, "A", TuttiILettori};
const Filiera GennaioC{"01", 1, QDate(2024, 1, 31), false, 2, "C", TuttiILettori};
const Filiera PrimoTrimestreV2{"02", 1, QDate(2024, 3, 31), true, 0, "V2", FinoAlRegistro};
const Filiera TerzoTrimestre02{"02", 3, QDate(2024, 9, 30), true, 0, "", FinoAllaCassa};

// The stored row damaged, and how the readers see it.
struct Campo {
    const char *nome;
    const Filiera *filiera;
    bool dopoAggiornamento; // damaged after a first real VAT update of the range
    const char *tabella;
    const char *colonna;
    const char *dove;        // the row
    const char *sano;        // its sound value
    const char *chiave;      // how the readers name the row
    const char *altraChiave; // or else; nullptr: none
    const char *letti;       // per reader of the filiera: 'L' reads the row, '-' passes it by
    int registrazione = 0;   // the registration the cash-basis pass names, when another row is damaged
};

void PrintTo(const Campo &c, std::ostream *os)
{
    *os << c.nome;
}

const Campo Campi[] = {
    {"StatoIvaVendita", &GennaioV, true, "MovPnTes", "StatoIva", "Anno = 2024 AND NumReg = 7", "A",
     "Reg.Nr. 7 Anno 2024", nullptr, "LLLLL--"},
    {"StatoIvaVenditaUsato", &GennaioV, true, "MovPnTes", "StatoIva", "Anno = 2024 AND NumReg = 24", "A",
     "Reg.Nr. 24 Anno 2024", nullptr, "LLLL-L-"},
    {"TipoLiq", &PrimoTrimestreA, false, "IvaRiep", "TipoLiq", "Anno = 2024 AND DitAttivita = '01'", "M",
     "\"01\"", nullptr, "LL-LLLL"},
    {"TipoCausale", &GennaioC, false, "Causali", "TipoCausale", "Causale = 'CVE'", "CV", "\"CVE\"", nullptr,
     "LL-LL--"},
    {"IvaPerCassa", &PrimoTrimestreV2, false, "MovPnTes", "IvaPerCassa", "Anno = 2024 AND NumReg = 12", "S",
     "Reg.Nr. 12 Anno 2024", nullptr, "LLLLL"},
    {"TipoIva", &PrimoTrimestreV2, false, "TabIva", "TipoIva", "Iva = 'E10'", "2", "\"E10\"", nullptr,
     "LL-LL"},
    {"NotaVar", &TerzoTrimestre02, false, "Causali", "NotaVar", "Causale = 'NCV'", "S", "\"NCV\"",
     "Reg.Nr. 247 Anno 2024", "-LL", 247},
};

enum class Scrittura { SpazioPrima, SpazioDopo, Minuscolo, Tabulazione };
const char *const NomiScritture[] = {"SpazioPrima", "SpazioDopo", "Minuscolo", "Tabulazione"};

void PrintTo(Scrittura s, std::ostream *os)
{
    *os << NomiScritture[int(s)];
}

QString Scritto(const Campo &c, Scrittura s)
{
    const QString v = QString::fromLatin1(c.sano);
    switch (s) {
    case Scrittura::SpazioPrima:
        return u' ' + v;
    case Scrittura::SpazioDopo:
        return v + u' ';
    case Scrittura::Minuscolo:
        return v.toLower();
    case Scrittura::Tabulazione:
        return v + u'\t';
    }
    return v;
}

// The tables a reader of the list writes: the entries and the journal (states, the cash-basis
// engine's giro entries), the books' counters, the VAT data of the year, the progressives and their
// working twins, the cash register and its twins, the stored settlements and the summary's rows, and
// the phase rows of the final prints that are under way (a window writes the idle phase as it
// opens a print, whatever comes of it).
const QStringList TabelleScritte =
    QStringLiteral(
        "MovPnTes MovPnDett MovPnIva LibriIva IvaRiep Plafond IvaProg IvaProgApp IvaProgPeriod"
        " IvaProgPeriodApp PdcProgIva MovPnCassaTes MovPnCassaTesApp MovPnCassaDet MovPnCassaDetApp"
        " MovPnCassaIncassi MovPnCassaIncassiApp MovPnCassaIncDet MovPnCassaIncDetApp"
        " IvaDichPeriodGen IvaDichPeriod IvaDichPeriodRiep AppoggioTemp")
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
QString Differenze(const QString &a, const QString &b)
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

QString Differenze(const Foto &a, const Foto &b, const QString &salvo = {})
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

// Answers every message window as it comes, with its first choice ("Ok", "Sì"), as a user who reads
// it, and keeps its text.
class Risponditore : public QObject
{
public:
    explicit Risponditore(QStringList &testi) : m_testi(testi)
    {
        GuardiaModali::Istanza();
        connect(&m_timer, &QTimer::timeout, this, &Risponditore::Controlla);
        m_timer.start(5);
    }

    static bool NessunaFinestra() { return FinestreModali::Aperta() == nullptr; }

private:
    void Controlla()
    {
        QWidget *m = FinestreModali::Aperta();
        if (!m) {
            m_ultima = nullptr;
            return;
        }
        if (m == m_ultima)
            return;
        m_ultima = m;
        m_testi << PilotaModali::TestoDi(m);
        QList<QAbstractButton *> pulsanti;
        for (QAbstractButton *b : m->findChildren<QAbstractButton *>())
            if (b->isVisible() && b->isEnabled())
                pulsanti << b;
        for (const char *scelta : {"Ok", "Sì", "Si", "Yes"})
            for (QAbstractButton *b : pulsanti)
                if (GuardiaModali::SenzaAcceleratore(b->text()).compare(QString::fromUtf8(scelta),
                                                                        Qt::CaseInsensitive) == 0) {
                    b->click();
                    return;
                }
        if (!pulsanti.isEmpty())
            pulsanti.first()->click();
    }

    QStringList &m_testi;
    QTimer m_timer;
    QPointer<QWidget> m_ultima;
};

// The demo company of a backend and the readers of a filiera run on it.
class Corsa
{
public:
    Corsa(Motore motore, const Filiera &p, const Campo &c)
        : az(motore, QString(), 400), m_p(p), m_c(c), m_risposte(m_parole)
    {
        // The margin register's window reads its print options from the terminal's file.
        QFile ini(gsFileIni);
        EXPECT_TRUE(ini.open(QIODevice::Append));
        ini.write(QStringLiteral("[RegIvaMargine]\r\nStaVid=3\r\nFisFileName=%1\r\nFisColonne=132\r\n"
                                 "FisRighe=66\r\nFisMrAlt=2\r\nFisMrBas=2\r\n")
                      .arg(File("margine.txt"))
                      .toLocal8Bit());
    }

    AziendaChiuIva az;

    // The real VAT update from 1 January: its words, empty when it went to its end.
    QString AggiornaIva()
    {
        AggioIva::RichiestaAggiornaIva rq;
        rq.dataDa = QStringLiteral("01/01/2024");
        rq.dataA = m_p.fino.toString(QStringLiteral("dd/MM/yyyy"));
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
            OpzioniDemo opz;
            opz.registrazioni = 400;
            Parola(AggiornamentoIvaDemo::AggiornaConnessione(az.db, az.conn, opz, m_p.fino));
            e.completo = m_parole.size() == prima;
            break;
        }
        case Lettore::Prova:
        case Lettore::Definitiva:
            e.completo = Chiusura(l == Lettore::Definitiva, e.stampa);
            break;
        case Lettore::Registro:
            e.completo = Registro(e.stampa);
            break;
        case Lettore::Margine:
            e.completo = Margine(e.stampa);
            break;
        case Lettore::Riepilogo:
            e.completo = Riepilogo();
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

    void Scrivi(const QString &valore)
    {
        az.Esegui(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3")
                      .arg(QLatin1String(m_c.tabella), QLatin1String(m_c.colonna), QLatin1String(m_c.dove)),
                  {Variant(valore)});
        EXPECT_EQ(Cella(), valore);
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
                    colonne << QStringLiteral("CASE WHEN %1 THEN '*' ELSE %2 END AS %2")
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
    bool Chiusura(bool definitiva, QString &stampa)
    {
        std::vector<int> tipi74{-1};
        if (m_p.viaggi)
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
            if (QString::fromLatin1(m_p.attivita) != u"01")
                Digita(f, f->Txt(20), QString::fromLatin1(m_p.attivita));
            if (tipo74 >= 0)
                Opzione(f, QStringLiteral("OptTipoChiusura74Ter"), tipo74)->click();
            Opzione(f, QStringLiteral("OptTipoElab"), definitiva ? 1 : 0)->click();
            Digita(f, f->Txt(30), QString::number(m_p.periodo));
            Premi(f, QStringLiteral("ComStampa"));
            EXPECT_TRUE(Attendi([&] {
                return Risponditore::NessunaFinestra() &&
                       (!f->ogChiuIvaAltDat.isNull() || !f->InElaborazione());
            }));
            QPointer<frmChiuIvaAltDat> altri = f->ogChiuIvaAltDat;
            if (altri) {
                Premi(altri, QStringLiteral("ComConfermi"));
                EXPECT_TRUE(Attendi(
                    [&] { return altri.isNull() && f->oiInDett == -1 && Risponditore::NessunaFinestra(); }));
            } else if (tipo74 != 1 || UltimoArt74() != m_p.periodo) {
                // The "Art. 74 Ter" closing has no other data: it went to its end when it closed the
                // period.
                completa = false;
            }
            stampa += Stampato(File("chiusura.txt"));
            delete f;
        }
        return completa;
    }

    int UltimoArt74()
    {
        return az
            .Valore(QStringLiteral(
                        "SELECT Art74UltPerElab AS v FROM IvaRiep WHERE Anno = 2024 AND DitAttivita = ?"),
                    {Variant(QString::fromLatin1(m_p.attivita))})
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
        f->Txt(20)->setText(m_p.fino.toString(QStringLiteral("dd/MM/yyyy")));
        f->Txt(30)->setText(QStringLiteral("2024"));
        f->Txt(50)->setText(QStringLiteral("2"));
        f->Txt(60)->setText(QStringLiteral("2"));
    }

    // The final print of the filiera's book through the register window: each book's window is
    // answered with "&Stampa" as it comes. True when it printed.
    bool Registro(QString &stampa)
    {
        const qsizetype prima = m_parole.size();
        QPointer<FrmStaRegIva> f = new FrmStaRegIva(ContestoLibri());
        f->osNomeTerminale = az.terminale;
        f->osSuffissoChiave = QStringLiteral("~1");
        f->setOsKeySec(QStringLiteral("RegIva"));
        f->Form_Load();
        EXPECT_EQ(f->oiLoadOk(), 1);
        f->ogOpzSta->oiStaVid = OpzSta::TestoFisso;
        f->ogOpzSta->osFisFileName = File("registro.txt");
        f->ogOpzSta->oiFisColonne = 132;
        f->ogOpzSta->oiFisRighe = 66;
        f->show();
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

    // The final print of the used-goods sales book BU through the margin register's window.
    bool Margine(QString &stampa)
    {
        const qsizetype prima = m_parole.size();
        QPointer<FrmRegIvaMargine> f = new FrmRegIvaMargine(ContestoLibri());
        f->osNomeTerminale = az.terminale;
        f->osSuffissoChiave = QStringLiteral("~1");
        f->setOsKeySec(QStringLiteral("RegIvaMargine"));
        f->Form_Load();
        EXPECT_EQ(f->oiLoadOk(), 1);
        EXPECT_EQ(f->ogOpzSta->oiStaVid, int(OpzSta::TestoFisso));
        f->show();
        Avviso(prima);
        Intervallo(f);
        Opzione(f, QStringLiteral("OptTipoRegistro"), 0)->click();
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

    // The summary settlement of the settled month, with activity 01 as the reference.
    bool Riepilogo()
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
        r.oiMese = qint16(m_p.periodo);
        r.osAttivita = QStringLiteral("01");
        StatoRiep stato;
        return ChiRiep::ElaboraDati(c, r, stato);
    }

    const Filiera &m_p;
    const Campo &m_c;
    QStringList m_parole;
    Risponditore m_risposte;
};

// The readers of the case on the undamaged company, once per backend.
const std::vector<Esito> &Attesi(const Campo &c, Motore motore)
{
    static std::map<std::pair<QString, int>, std::vector<Esito>> attesi;
    const auto chiave = std::pair(QString::fromLatin1(c.nome), int(motore));
    auto it = attesi.find(chiave);
    if (it != attesi.end())
        return it->second;
    std::vector<Esito> esiti;
    Corsa corsa(motore, *c.filiera, c);
    if (c.dopoAggiornamento) {
        EXPECT_EQ(corsa.AggiornaIva(), QString());
    }
    for (Lettore l : c.filiera->lettori) {
        esiti.push_back(corsa.Esegui(l));
        const Esito &e = esiti.back();
        // Every reader of the sound company goes to its end.
        EXPECT_TRUE(e.completo) << Nome(l) << ": " << e.parole.join(u'|').toStdString();
    }
    return attesi.emplace(chiave, std::move(esiti)).first->second;
}

class IndicatoriNeiLettori : public SuMotore<std::tuple<Campo, Scrittura, Motore>>
{
};

// What a reader that counts the row whole leaves: the undamaged company's words, print and tables;
// the damaged cell as the undamaged run leaves it where that run writes it, else as it was.
void Intero(const Esito &e, const Esito &atteso)
{
    EXPECT_EQ(e.parole.join(QStringLiteral("\n|")), atteso.parole.join(QStringLiteral("\n|")));
    EXPECT_EQ(e.completo, atteso.completo);
    EXPECT_EQ(Differenze(e.stampa, atteso.stampa), QString());
    EXPECT_EQ(Differenze(e.foto, atteso.foto), QString());
    EXPECT_EQ(e.cella, atteso.cella != atteso.cellaPrima ? atteso.cella : e.cellaPrima);
}

} // namespace

TEST_P(IndicatoriNeiLettori, ContatiInteriONominati)
{
    const auto &[c, s, motore] = GetParam();
    const std::vector<Esito> &attesi = Attesi(c, motore);
    ASSERT_EQ(attesi.size(), c.filiera->lettori.size());
    const QString valore = Scritto(c, s);
    const QString sano = QString::fromLatin1(c.sano);
    const bool tabulazione = s == Scrittura::Tabulazione;

    Corsa corsa(motore, *c.filiera, c);
    if (c.dopoAggiornamento) {
        ASSERT_EQ(corsa.AggiornaIva(), QString());
    }
    corsa.Scrivi(valore);
    for (size_t i = 0; i < c.filiera->lettori.size(); ++i) {
        const Lettore l = c.filiera->lettori[i];
        SCOPED_TRACE(Nome(l));
        const Foto prima = corsa.Fotografa();
        const QString registrazione = c.registrazione ? corsa.Registrazione(c.registrazione) : QString();
        const Esito e = corsa.Esegui(l);
        // What each reader said, for the test's report (--gtest_output=xml).
        RecordProperty(Nome(l), e.parole.join(QStringLiteral(" | ")).toStdString());
        if (!tabulazione || c.letti[i] != 'L') {
            Intero(e, attesi[i]);
            continue;
        }
        // Named: the row and its value as stored, and nothing written; a trial that goes on stores
        // its row of the period.
        const QString detto = e.parole.join(u'\n');
        EXPECT_TRUE(detto.contains(QString::fromUtf8(c.chiave)) ||
                    (c.altraChiave && detto.contains(QString::fromUtf8(c.altraChiave))))
            << detto.toStdString();
        EXPECT_TRUE(detto.contains(u'\'' + valore + u'\'') || detto.contains(u'"' + valore + u'"'))
            << detto.toStdString();
        EXPECT_EQ(e.cella, valore);
        if (l == Lettore::Prova) {
            EXPECT_EQ(Differenze(e.foto, prima, QStringLiteral("IvaDichPeriod")), QString());
        } else if (l == Lettore::Cassa && c.registrazione) {
            // Each registration of the cash-basis pass is a transaction of its own: the one named is
            // left as it was, the others go on.
            EXPECT_FALSE(e.completo);
            EXPECT_EQ(corsa.Registrazione(c.registrazione), registrazione);
            EXPECT_EQ(e.stampa, QString());
        } else {
            EXPECT_FALSE(e.completo);
            EXPECT_EQ(Differenze(e.foto, prima), QString());
            EXPECT_EQ(e.stampa, QString());
        }
        // The firm mends the row and runs the reader again; the import leaves the tab again.
        corsa.Scrivi(sano);
        Intero(corsa.Esegui(l), attesi[i]);
        corsa.Scrivi(valore);
    }
}

namespace
{

std::vector<std::tuple<Campo, Scrittura, Motore>> Casi()
{
    std::vector<std::tuple<Campo, Scrittura, Motore>> casi;
    for (const Campo &c : Campi)
        for (Scrittura s :
             {Scrittura::SpazioPrima, Scrittura::SpazioDopo, Scrittura::Minuscolo, Scrittura::Tabulazione})
            if (s != Scrittura::Minuscolo || Scritto(c, s) != QString::fromLatin1(c.sano))
                for (Motore m : {Motore::SQLite, Motore::PostgreSQL})
                    casi.emplace_back(c, s, m);
    return casi;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Tabella, IndicatoriNeiLettori, ::testing::ValuesIn(Casi()), [](const auto &info) {
    return std::string(std::get<0>(info.param).nome) + NomiScritture[int(std::get<1>(info.param))] +
           (std::get<2>(info.param) == Motore::PostgreSQL ? "PostgreSQL" : "");
});
