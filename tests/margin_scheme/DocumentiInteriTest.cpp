// Each document of a VAT register or used-goods book whole on one sheet (on a receipts register that goes
// on by date, all the documents of a date), and the period's closing whole after the last document, on the
// demo company printed on short pages, where documents and closings break under the earlier layout: no sheet
// of a final print ends inside a document or a closing, a reprint after any sheet's last document prints the
// final print's later sheets and no sheet more, and the recovery of a final print killed after its sheets
// came out, keeping its first sheets, prints the same sheets and leaves the same counters as the final print
// made whole.
#include "Attesa.h"
#include "BloccoLibro.h"
#include "FinestraMargine.h"
#include "RecuperoRegIva.h"
#include "RegIva.h"
#include "RegIvaMargine.h"
#include "RegistroMargine.h"
#include "UtilComuni.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace
{

const QString T1 = QStringLiteral("T1");

// Lines of a page: 20 between the margins, 12 of them under the page's header and headings.
constexpr int Righe = 24;
// The blank lines at the top and at the bottom of each page.
constexpr int Margine = 2;

struct Strada {
    const char *nome;
    const char *tipo;    // register kind
    const char *libro;   // prefix
    bool margine;        // a used-goods book
    bool perGiorno;      // receipts grouped by day (personal setting "CorriRaggGio")
    bool perData;        // the unit kept whole: a date (receipts without their protocol); a restart types it
    bool perProtocollo;  // receipts by their protocol ("Considero numero protocollo"): a restart types both
    bool corre;          // the closing also printed on pages shorter than it, where it runs on
    const char *testa;   // a document's first line, capturing its protocol (or nothing) and its date
    const char *formato; // the date's form there
};

const Strada Strade[] = {
    {"vendite", "V", "V", false, false, false, false, false, R"(^ *(\d+)/V (\d\d/\d\d/\d\d) )", "dd/MM/yy"},
    {"acquisti", "A", "A", false, false, false, false, true, R"(^ *(\d+)/A (\d\d/\d\d/\d\d) )", "dd/MM/yy"},
    {"vendite beni usati", "V", "BU", true, false, false, false, false,
     R"(^ *(\d+)/BU (\d\d/\d\d/\d\d\d\d) )", "dd/MM/yyyy"},
    {"acquisti beni usati", "A", "BU", true, false, false, false, false,
     R"(^ *(\d+)/BU (\d\d/\d\d/\d\d\d\d) )", "dd/MM/yyyy"},
    {"corrispettivi per protocollo", "C", "C", false, false, false, true, false,
     R"(^ *(\d+)/C (\d\d/\d\d/\d\d)(?: |$))", "dd/MM/yy"},
    {"corrispettivi senza protocollo", "C", "C", false, false, true, false, false,
     R"(^ {9}()(\d\d/\d\d/\d\d) *$)", "dd/MM/yy"},
    {"corrispettivi raggruppati per giorno", "C", "C", false, true, true, false, false,
     R"(^ {9}()(\d\d/\d\d/\d\d) *$)", "dd/MM/yy"},
};

// The first line where two prints differ, with the two lines; empty when they are the same.
QString PrimaDifferenza(const QString &atteso, const QString &stampato)
{
    const QStringList a = atteso.split(u'\n'), b = stampato.split(u'\n');
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i))
            return QStringLiteral("riga %1 di %2 (di %3):\n  attesa   \"%4\"\n  stampata \"%5\"")
                .arg(i + 1)
                .arg(a.size())
                .arg(b.size())
                .arg(a.value(i), b.value(i));
    return QString();
}

// A document's first line on a sheet.
struct Testa {
    qint32 protocollo = 0;
    QDate data;
};

// A sheet of a print: its lines, the documents it opens, the headings over them and its first line under
// the headings.
struct Foglio {
    QStringList righe;
    QList<Testa> teste;
    QString intestazione;
    QString primaDelCorpo;
};

QList<Foglio> Fogli(const Strada &s, const QString &testo, int righePagina = Righe)
{
    const QRegularExpression testa(QString::fromLatin1(s.testa));
    const QStringList righe = testo.split(u'\n');
    QList<Foglio> fogli;
    for (qsizetype i = 0; i + righePagina <= righe.size(); i += righePagina) {
        Foglio f;
        f.righe = righe.mid(i, righePagina);
        bool corpo = false;
        QString prima;
        for (const QString &r : std::as_const(f.righe)) {
            if (!corpo) {
                // The body starts under the headings' rule.
                corpo = r.startsWith(QStringLiteral("-----"));
                if (corpo) {
                    f.intestazione = prima;
                    f.primaDelCorpo = QString();
                }
                prima = r;
                continue;
            }
            if (f.primaDelCorpo.isNull())
                f.primaDelCorpo = r;
            const auto m = testa.match(r);
            if (m.hasMatch()) {
                QDate data = QDate::fromString(m.captured(2), QString::fromLatin1(s.formato));
                if (data.year() < 2000)
                    data = data.addYears(100);
                f.teste << Testa{m.captured(1).toInt(), data};
            }
        }
        fogli << f;
    }
    return fogli;
}

bool ETesta(const Strada &s, const QString &riga)
{
    return QRegularExpression(QString::fromLatin1(s.testa)).match(riga).hasMatch();
}

// The sheets (by their position, from 0) that end inside a document, or inside a date where the unit is a
// date: the next sheet, under the documents' headings, opens on a line of it.
QList<qsizetype> FiniDentro(const Strada &s, const QList<Foglio> &fogli)
{
    QList<qsizetype> dentro;
    const Foglio *ultimo = nullptr;
    for (qsizetype i = 0; i < fogli.size(); ++i) {
        if (fogli.at(i).teste.isEmpty())
            continue;
        ultimo = &fogli.at(i);
        if (i + 1 >= fogli.size() || fogli.at(i + 1).intestazione != fogli.at(i).intestazione)
            continue;
        const QString prima = fogli.at(i + 1).primaDelCorpo;
        // After the last document the totals follow it, on its sheet or opening the next.
        const bool totale = std::any_of(fogli.at(i).righe.cbegin(), fogli.at(i).righe.cend(),
                                        [](const QString &r) { return r.trimmed().startsWith(u"Tot"); });
        const bool continua =
            !totale && !prima.trimmed().isEmpty() && !prima.startsWith(u'-') && !ETesta(s, prima);
        const bool stessaData = s.perData && ETesta(s, prima) && !fogli.at(i + 1).teste.isEmpty() &&
                                fogli.at(i + 1).teste.first().data == fogli.at(i).teste.last().data;
        if (continua || stessaData)
            dentro << i;
    }
    EXPECT_NE(ultimo, nullptr) << "no document printed";
    return dentro;
}

QString Uniti(const QList<Foglio> &fogli)
{
    QStringList righe;
    for (const Foglio &f : fogli)
        righe << f.righe;
    return righe.join(u'\n');
}

// A sheet's part of the period's closing: from the rule over the documents' total to its last line, the
// crossing out of the page's rest left out; none (inizio -1) on a sheet without the documents' total.
struct Chiusura {
    qsizetype inizio = -1; // its first line on the sheet
    QStringList righe;
};

Chiusura ChiusuraDi(const QStringList &righe)
{
    Chiusura c;
    for (qsizetype i = 1; i < righe.size() && c.inizio < 0; ++i)
        if (righe.at(i).contains(u"Tot.Documenti") || righe.at(i).contains(u"Totale Documenti:"))
            c.inizio = i - 1;
    if (c.inizio < 0)
        return c;
    qsizetype fine = c.inizio + 1;
    for (qsizetype i = c.inizio; i < righe.size(); ++i) {
        const QString t = righe.at(i).trimmed();
        if (!t.isEmpty() && t != u"*")
            fine = i + 1;
    }
    c.righe = righe.mid(c.inizio, fine - c.inizio);
    return c;
}

// The room a closing needs from its first line: its lines, or more where one of its room tests asks for more
// than what follows it prints. The margin summary asks for 11 lines (12 with the credit a year carries into
// the next) from the blank line that parts it from the total, and prints one fewer; the rate split asks for 7
// from the blank line before it. Every other test of a closing asks for no more than it prints.
int Bisogno(const QStringList &chiusura)
{
    int bisogno = int(chiusura.size());
    const bool riportato = chiusura.join(u'\n').contains(QStringLiteral("Credito Riportato"));
    for (qsizetype i = 1; i < chiusura.size(); ++i) {
        if (chiusura.at(i).contains(QStringLiteral("RIEPILOGO REGIME DEL MARGINE")))
            bisogno = std::max(bisogno, int(i - 1) + (riportato ? 12 : 11));
        if (chiusura.at(i).contains(QStringLiteral("Ripartizione aliquote iva")))
            bisogno = std::max(bisogno, int(i - 1) + 7);
    }
    return bisogno;
}

// The company of a road. The used-goods documents of the book with protocol 2, 5, 8... given a second and a
// third line of goods; the receipts two by two on one date. The three kinds of line a document may add to
// its own: off ordinary accounting, a sales document of an occasional customer's account ("Clienti diversi")
// prints its additional description (protocols 1, 4, 7...); a purchase registered in another month than the
// VAT period it is settled in prints the period's note; a purchase for resale in part (protocols 2, 4, 6...
// of those with a part for ventilation) prints that part on a line of its own.
void PreparaDati(DemoMargine &az, const Strada &s)
{
    const QString tipo = QString::fromLatin1(s.tipo);
    if (s.margine) {
        const QString condizione =
            QStringLiteral("EXISTS (SELECT 1 FROM MovPnTes t JOIN Causali c ON c.Causale = t.Causale"
                           " WHERE t.Anno = %1.Anno AND t.NumReg = %1.NumReg AND t.PreProt = 'BU'"
                           " AND c.TipoReg = ? AND t.NumProt % 3 = 2)");
        for (int altra : {2, 4}) {
            az.Esegui(QStringLiteral("INSERT INTO MovPnIva (Anno, NumReg, RigaIva, Iva, Imponibile, Imposta,"
                                     " ImponibileND, ImpostaND, ImpVentilazione, TipoPartita, GruppoPartita,"
                                     " MastroPartita, ContoPartita) SELECT Anno, NumReg, RigaIva + ?, Iva,"
                                     " Imponibile, Imposta, ImponibileND, ImpostaND, ImpVentilazione,"
                                     " TipoPartita, GruppoPartita, MastroPartita, ContoPartita FROM MovPnIva"
                                     " WHERE RigaIva = 1 AND ") +
                          condizione.arg(QStringLiteral("MovPnIva")),
                      {Variant(altra), Variant(tipo)});
            az.Esegui(
                QStringLiteral("INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoPartita, GruppoPartita,"
                               " MastroPartita, ContoPartita, DareAvere, Importo, BeneUsato)"
                               " SELECT Anno, NumReg, RigReg + ?, TipoPartita, GruppoPartita,"
                               " MastroPartita, ContoPartita, DareAvere, Importo, BeneUsato FROM MovPnDett"
                               " WHERE RigReg = 2 AND ") +
                    condizione.arg(QStringLiteral("MovPnDett")),
                {Variant(altra), Variant(tipo)});
        }
        return;
    }
    if (tipo == u"V") {
        az.Esegui(QStringLiteral("UPDATE TabEseCoge SET TipoContabilita = 'S'"));
        const QString documento =
            QStringLiteral("EXISTS (SELECT 1 FROM MovPnTes t WHERE t.Anno = MovPnIva.Anno AND t.NumReg ="
                           " MovPnIva.NumReg AND t.PreProt = 'V' AND t.NumProt % 3 = 1)");
        az.Esegui(QStringLiteral("UPDATE MovPnIva SET GruppoPartita = '11', MastroPartita = '01',"
                                 " ContoPartita = '9999' WHERE ") +
                  documento);
        az.Esegui(QStringLiteral("UPDATE MovPnTes SET DescrAgg = 'Cliente occasionale del protocollo ' ||"
                                 " NumProt WHERE PreProt = 'V' AND NumProt % 3 = 1"));
    }
    if (tipo == u"A") {
        az.Esegui(QStringLiteral(
            "UPDATE MovPnIva SET ImpVentilazione = ROUND(ImpVentilazione / 2, 2) WHERE ImpVentilazione <> 0"
            " AND EXISTS (SELECT 1 FROM MovPnTes t WHERE t.Anno = MovPnIva.Anno AND t.NumReg = "
            "MovPnIva.NumReg"
            " AND t.PreProt = 'A' AND t.NumProt % 2 = 0)"));
        // Settled in the month before the one it is registered in (the book's activity settles monthly).
        az.Esegui(
            QStringLiteral("UPDATE MovPnTes SET PeriodoIva = CAST(strftime('%m', DataReg) AS INTEGER) - 1"
                           " WHERE PreProt = 'A' AND NumProt % 3 = 0 AND DataReg >= '2024-02-01'"));
    }
    if (tipo == u"C")
        az.Esegui(QStringLiteral(
            "UPDATE MovPnTes SET DataProt = (SELECT p.DataProt FROM MovPnTes p WHERE p.PreProt = 'C'"
            " AND p.NumProt = MovPnTes.NumProt - 1), DataReg = (SELECT p.DataReg FROM MovPnTes p"
            " WHERE p.PreProt = 'C' AND p.NumProt = MovPnTes.NumProt - 1)"
            " WHERE PreProt = 'C' AND NumProt % 2 = 0"));
}

// A terminal's settings of the road: the receipts grouped by day, the pages' lines.
void Prepara(DemoMargine &az, const Strada &s)
{
    if (s.perGiorno)
        az.ImpostaParPers(QStringLiteral("Fiscali"), QStringLiteral("CorriRaggGio"), QStringLiteral("S"));
    az.righe = Righe;
}

// The road's company: its data and its terminal's settings. The used-goods sales book counts as costs only
// the purchases on a final register: those are printed first.
std::unique_ptr<DemoMargine> Azienda(const Strada &s)
{
    auto az = std::make_unique<DemoMargine>();
    PreparaDati(*az, s);
    Prepara(*az, s);
    if (s.margine && QLatin1String(s.tipo) == QLatin1String("V"))
        FinestraMargine::StampaAcquisti(*az);
    return az;
}

// The selections of the road's book for the year (up to al, when given), of the print kind given, with the
// book's heading and activity as the register window reads them, and saved as its print button saves them.
SelRegIva Selezioni(DemoMargine &az, const Strada &s, int tipoStampa, const std::optional<QDate> &al = {})
{
    const QString tipo = QString::fromLatin1(s.tipo), libro = QString::fromLatin1(s.libro);
    SelRegIva sel = s.margine ? az.Libro(tipo, libro, tipoStampa) : az.Selezioni(T1, tipo, libro, tipoStampa);
    if (!s.margine) {
        LibroRegIva letto{sel.gsPrefCorr, QString(), sel.gsIntestLibro, sel.gsAttivitaLibro};
        EXPECT_TRUE(RegIva::LeggiLibroIva(az.Contesto(), sel, sel.gsPrefCorr, letto));
        sel.gsIntestLibro = letto.intestazione;
        sel.gsAttivitaLibro = letto.attivita;
        sel.giConsNumProt = s.perProtocollo ? 1 : 0;
    }
    if (al)
        sel.gtDataRegA = *al;
    QString errore;
    EXPECT_EQ(sel.Salva(az.db, az.conn, &errore), 0) << errore.toStdString();
    return sel;
}

// Where a restart of the road after the document ultima goes on: its protocol, its date, or both.
void DopoIl(const Strada &s, const Testa &ultima, SelRegIva &sel)
{
    if (!s.perData)
        sel.glNumRistampa = ultima.protocollo;
    if (s.perData || s.perProtocollo)
        sel.gtDataRistampa = ultima.data;
}

// The road's print of sel: its outcome and its text.
std::pair<int, QString> Stampa(DemoMargine &az, const Strada &s, SelRegIva &sel)
{
    const ContestoLibro ctx = az.Contesto();
    const int esito = s.margine ? RegIva::StampaLibro(ctx, sel, az.Lancio(sel), sel.gsPrefCorr, true)
                                : RegIva::StampaLibro(ctx, sel, az.AziendaRegIva::Lancio(sel),
                                                      RegIva::PrefissoPagine(ctx.libro, sel));
    return {esito,
            az.stampati.value(az.stampati.size() - 1).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))};
}

// The book's counters as the final prints leave them.
QString Contatori(DemoMargine &az, const Strada &s)
{
    return az.AziendaRegIva::Valore(
        QStringLiteral("SELECT CAST(COALESCE(UltDocStam, 0) AS TEXT) || ' ' || COALESCE(DataUltDocStam, '')"
                       " || ' ' || CAST(COALESCE(UltPagRegistro, 0) AS TEXT) AS v FROM LibriIva"
                       " WHERE Anno = 2024 AND TipoReg = ? AND Pref = ?"),
        {Variant(QString::fromLatin1(s.tipo)), Variant(QString::fromLatin1(s.libro))});
}

// A twin of the company, in a file of its own of the company's folder, with the road's settings.
std::unique_ptr<DemoMargine> Gemella(DemoMargine &az, const Strada &s, const QString &nome)
{
    const QString file = az.cartella.filePath(nome + QStringLiteral(".sqlite"));
    EXPECT_TRUE(QFile::copy(az.file, file));
    auto gemella = std::make_unique<DemoMargine>(file);
    Prepara(*gemella, s);
    return gemella;
}

// The road's final print on pages of righe lines (of the year up to al, when given) by another terminal,
// killed (SIGKILL) once its sheets came out; then the system has let its book go.
void Uccisa(DemoMargine &az, const Strada &s, int righe = Righe, const std::optional<QDate> &al = {})
{
    QStringList opzioni{QStringLiteral("righe=%1").arg(righe)};
    if (al)
        opzioni << QStringLiteral("al=") + al->toString(Qt::ISODate);
    QString figlio = QStringLiteral(SF_FIGLIO_REGIVA);
    if (s.margine) {
        figlio = QStringLiteral(SF_FIGLIO_MARGINE);
        if (QLatin1String(s.tipo) == QLatin1String("A"))
            opzioni << QStringLiteral("acquisti");
    } else {
        opzioni << QStringLiteral("tipo=") + QLatin1String(s.tipo) << QStringLiteral("attivita");
        if (s.perGiorno)
            opzioni << QStringLiteral("pergiorno");
        if (s.perProtocollo)
            opzioni << QStringLiteral("consnumprot");
    }
    QProcess p;
    p.start(figlio,
            QStringList{az.file, QStringLiteral("stampato"), QStringLiteral("attendi"), T1} + opzioni);
    QByteArray uscita;
    QElapsedTimer t;
    t.start();
    while (!uscita.contains("fermo ") && t.elapsed() < kAttesaMassimaMs &&
           p.state() != QProcess::NotRunning) {
        p.waitForReadyRead(200);
        uscita += p.readAllStandardOutput();
    }
    ASSERT_TRUE(uscita.contains("fermo stampato"))
        << uscita.toStdString() << p.readAllStandardError().toStdString();
    p.kill();
    ASSERT_TRUE(p.waitForFinished(kAttesaMassimaMs));
    const auto chiave = BloccoLibro::ChiaveLibroIva(2024, s.tipo, s.libro);
    t.restart();
    while (BloccoLibro::Sonda(az.db, az.conn, chiave) != BloccoLibro::Stato::Libero &&
           t.elapsed() < kAttesaMassimaMs)
        QThread::msleep(100);
    ASSERT_EQ(BloccoLibro::Sonda(az.db, az.conn, chiave), BloccoLibro::Stato::Libero);
}

// The recovery of the dead print, as its window runs it, keeping the sheets up to the one whose last document
// is ultima (the restart typed: its protocol, on a book by date its date, on receipts by protocol both) and
// printing from the page typed.
int Recupera(DemoMargine &az, const Strada &s, const Testa &ultima, qint32 pagina)
{
    const ContestoLibro ctx = az.Contesto();
    SelRegIva rec;
    rec.gsTerminaleReg = T1;
    rec.gsIdPrgReg = s.margine ? DemoMargine::IdPrg()
                               : SelRegIva::ComponiIdPrg(QStringLiteral("RegIva"), QStringLiteral("~1"));
    QList<RecuperoRegIva::StampaInterrotta> trovate;
    EXPECT_TRUE(RecuperoRegIva::CercaFase(ctx, rec.gsIdPrgReg, trovate, nullptr));
    if (trovate.isEmpty()) {
        ADD_FAILURE() << "no interrupted print";
        return 1;
    }
    EXPECT_EQ(RecuperoRegIva::Prepara(ctx, rec, trovate.first().utente, nullptr), 0);
    DopoIl(s, ultima, rec);
    RecuperoRegIva::Proposta proposta;
    EXPECT_TRUE(RecuperoRegIva::PaginaProposta(ctx, rec, rec.gsPrefCorr, s.margine, proposta, nullptr));
    // The window knows only that the firm keeps the dead print's first sheet; it types the page after the
    // sheets it keeps.
    EXPECT_EQ(proposta.pagina, std::optional<qint32>(2));
    rec.glPaginaProposta = proposta.pagina;
    rec.glPaginaReg = pagina;
    rec.giNumPagReg = -1;
    // The book's heading and activity, as the window reads them before it resumes.
    LibroRegIva libro{rec.gsPrefCorr, QString(), rec.gsIntestLibro, rec.gsAttivitaLibro};
    if (s.margine)
        RegIva::LeggiLibroIvaMargine(ctx, rec, rec.gsPrefCorr, libro);
    else
        RegIva::LeggiLibroIva(ctx, rec, rec.gsPrefCorr, libro);
    rec.gsIntestLibro = libro.intestazione;
    rec.gsAttivitaLibro = libro.attivita;
    if (!s.margine)
        return RecuperoRegIva::Recupera(ctx, rec, az.AziendaRegIva::Lancio(rec), rec.gsPrefCorr);
    return RegIva::RecuperaMargine(ctx, rec, az.Lancio(rec), rec.gsPrefCorr);
}

// The protocol date of the book's fifth document (on a register by date, its fifth date): a range up to it
// holds a few documents, on one sheet.
QDate QuintoDocumento(DemoMargine &az, const Strada &s)
{
    const QString data = az.AziendaRegIva::Valore(
        QStringLiteral(
            "SELECT MIN(d) AS v FROM (SELECT t.DataReg AS d FROM MovPnTes t JOIN Causali c"
            " ON c.Causale = t.Causale WHERE t.PreProt = ? AND c.TipoReg = ? AND (? = 'N'"
            " OR c.RegimeMargine = 'S') GROUP BY t.DataReg ORDER BY t.DataReg LIMIT 5 OFFSET 4) x"),
        {Variant(QString::fromLatin1(s.libro)), Variant(QString::fromLatin1(s.tipo)),
         Variant(s.margine ? QStringLiteral("S") : QStringLiteral("N"))});
    return UtilComuni::AData(Variant(data));
}

class DocumentiInteri : public ::testing::TestWithParam<Strada>
{
};

} // namespace

// Each road on a company that prints the year from its start (its book has no mark: every document laid out
// whole on one sheet). A twin of the company shows the earlier layout (the book marked at its last document)
// ending a sheet inside a document, then prints the year final: no sheet of it ends inside one; each reprint
// after a sheet's last document, from the next page, equals the final print's later sheets. On the company
// itself another terminal's final print is killed after its sheets came out, and the recovery keeping its
// first half prints the same later sheets and leaves the twin's counters.
TEST_P(DocumentiInteri, OgniFoglioFinisceSuUnDocumentoIntero)
{
    const Strada &s = GetParam();
    const QString tipo = QString::fromLatin1(s.tipo);
    const auto az = Azienda(s);
    const auto gemella = Gemella(*az, s, QStringLiteral("gemella"));

    {
        SCOPED_TRACE("impaginazione delle versioni precedenti");
        gemella->Esegui(QStringLiteral("INSERT INTO LibriIvaStampa (Anno, TipoReg, Pref, UltDocPrimaRegola,"
                                       " DataUltDocPrimaRegola) VALUES (2024, ?, ?, 999999, '2024-12-31')"),
                        {Variant(tipo), Variant(QString::fromLatin1(s.libro))});
        SelRegIva pre = Selezioni(*gemella, s, 0);
        const auto [esito, testo] = Stampa(*gemella, s, pre);
        ASSERT_EQ(esito, 0) << gemella->errori.join(u'\n').toStdString();
        EXPECT_FALSE(FiniDentro(s, Fogli(s, testo)).isEmpty()) << "no sheet ends inside a document";
        gemella->Esegui(QStringLiteral("DELETE FROM LibriIvaStampa"));
    }

    SelRegIva sel = Selezioni(*gemella, s, 1);
    const auto [esito, definitiva] = Stampa(*gemella, s, sel);
    ASSERT_EQ(esito, 0) << gemella->errori.join(u'\n').toStdString()
                        << gemella->messaggi.join(u'\n').toStdString();
    EXPECT_EQ(gemella->messaggi, QStringList());
    const QList<Foglio> fogli = Fogli(s, definitiva);
    ASSERT_GE(fogli.size(), 4);
    EXPECT_EQ(FiniDentro(s, fogli), QList<qsizetype>());
    const QString contatori = Contatori(*gemella, s);

    // The sheets that end on a document, with documents after them.
    qsizetype conDocumenti = 0;
    while (conDocumenti < fogli.size() && !fogli.at(conDocumenti).teste.isEmpty())
        ++conDocumenti;
    ASSERT_GE(conDocumenti, 3);
    for (qsizetype k = 0; k + 1 < conDocumenti; ++k) {
        SCOPED_TRACE(QStringLiteral("ristampa dopo il foglio %1").arg(k + 1).toStdString());
        SelRegIva ris = Selezioni(*gemella, s, 2);
        DopoIl(s, fogli.at(k).teste.last(), ris);
        ris.glPaginaReg = qint32(k + 2);
        const auto [fatta, ristampa] = Stampa(*gemella, s, ris);
        ASSERT_EQ(fatta, 0) << gemella->errori.join(u'\n').toStdString();
        EXPECT_EQ(PrimaDifferenza(Uniti(fogli.mid(k + 1)), ristampa), QString());
    }

    ASSERT_NO_FATAL_FAILURE(Uccisa(*az, s));
    EXPECT_EQ(az->Fasi(), QStringLiteral("T1 2"));
    const qsizetype tenuti = conDocumenti / 2;
    ASSERT_EQ(Recupera(*az, s, fogli.at(tenuti - 1).teste.last(), qint32(tenuti + 1)), 0)
        << az->errori.join(u'\n').toStdString() << az->messaggi.join(u'\n').toStdString();
    EXPECT_EQ(az->errori, QStringList());
    EXPECT_EQ(
        PrimaDifferenza(Uniti(fogli.mid(tenuti)), az->stampati.value(az->stampati.size() - 1)
                                                      .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))),
        QString());
    EXPECT_EQ(Contatori(*az, s), contatori);
    EXPECT_EQ(az->Fasi(), QStringLiteral("T1 0"));
}

// The period's closing kept whole after the last document, on each road over the book's first documents,
// which one sheet holds. A first print on one long sheet shows where the documents end and what the closing
// needs (Bisogno); with just that room left after the last document the closing stays on its sheet, with a
// line less it goes whole to the next, under the page's header (and only on a used-goods book the documents'
// headings), as the earlier layout never kept it: a reprint after the last document from the next page, and
// the recovery of a final print killed after its sheets came out that keeps the first sheet, print that
// sheet, the recovery storing the whole print's counters. On pages shorter than the closing it starts a sheet
// and runs on, and a reprint after the last document prints it all again. A period printed before the book's
// mark reprints its closing after its last document whole, from the page typed.
TEST_P(DocumentiInteri, LaChiusuraDelPeriodoSegueIntera)
{
    const Strada &s = GetParam();
    const QString tipo = QString::fromLatin1(s.tipo);
    const auto az = Azienda(s);
    const QDate al = QuintoDocumento(*az, s);
    ASSERT_TRUE(al.isValid());
    const auto gemella = Gemella(*az, s, QStringLiteral("gemella"));
    const auto corta = Gemella(*az, s, QStringLiteral("corta"));
    const auto vecchia = Gemella(*az, s, QStringLiteral("vecchia"));

    // One long sheet: the closing's first line and what it needs.
    constexpr int Lunga = 200;
    gemella->righe = Lunga;
    SelRegIva pre = Selezioni(*gemella, s, 0, al);
    const auto [fatta, lunga] = Stampa(*gemella, s, pre);
    ASSERT_EQ(fatta, 0) << gemella->errori.join(u'\n').toStdString();
    const Chiusura chiusura = ChiusuraDi(lunga.split(u'\n').mid(0, Lunga));
    ASSERT_GT(chiusura.inizio, 0);
    const int bisogno = Bisogno(chiusura.righe);
    // The room of a page runs to the bottom margin.
    const int ciSta = int(chiusura.inizio) + bisogno + Margine;

    {
        SCOPED_TRACE("lo spazio della chiusura dopo l'ultimo documento");
        gemella->righe = ciSta;
        pre = Selezioni(*gemella, s, 0, al);
        const auto [esito, testo] = Stampa(*gemella, s, pre);
        ASSERT_EQ(esito, 0);
        const QList<Foglio> fogli = Fogli(s, testo, ciSta);
        ASSERT_EQ(fogli.size(), 1);
        EXPECT_EQ(ChiusuraDi(fogli.first().righe).righe, chiusura.righe);
    }

    SCOPED_TRACE("una riga in meno");
    const int righe = ciSta - 1;
    gemella->righe = righe;
    SelRegIva sel = Selezioni(*gemella, s, 1, al);
    const auto [esito, definitiva] = Stampa(*gemella, s, sel);
    ASSERT_EQ(esito, 0) << gemella->errori.join(u'\n').toStdString()
                        << gemella->messaggi.join(u'\n').toStdString();
    const QList<Foglio> fogli = Fogli(s, definitiva, righe);
    ASSERT_EQ(fogli.size(), 2);
    ASSERT_FALSE(fogli.first().teste.isEmpty());
    EXPECT_EQ(ChiusuraDi(fogli.first().righe).inizio, -1);
    const Chiusura seconda = ChiusuraDi(fogli.at(1).righe);
    EXPECT_EQ(seconda.righe, chiusura.righe);
    EXPECT_EQ(fogli.at(1).righe.mid(0, seconda.inizio).join(u'\n').contains(QStringLiteral("Dt.Prot.")),
              s.margine);
    const QString contatori = Contatori(*gemella, s);
    const Testa ultima = fogli.first().teste.last();
    {
        SCOPED_TRACE("ristampa dopo l'ultimo documento");
        SelRegIva ris = Selezioni(*gemella, s, 2, al);
        DopoIl(s, ultima, ris);
        ris.glPaginaReg = 2;
        const auto [ristampata, ristampa] = Stampa(*gemella, s, ris);
        ASSERT_EQ(ristampata, 0) << gemella->messaggi.join(u'\n').toStdString();
        EXPECT_EQ(PrimaDifferenza(Uniti(fogli.mid(1)), ristampa), QString());
        EXPECT_EQ(Contatori(*gemella, s), contatori);
    }
    {
        SCOPED_TRACE("recupero dopo l'ultimo documento");
        az->righe = righe;
        ASSERT_NO_FATAL_FAILURE(Uccisa(*az, s, righe, al));
        ASSERT_EQ(Recupera(*az, s, ultima, 2), 0)
            << az->errori.join(u'\n').toStdString() << az->messaggi.join(u'\n').toStdString();
        EXPECT_EQ(
            PrimaDifferenza(Uniti(fogli.mid(1)), az->stampati.value(az->stampati.size() - 1)
                                                     .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))),
            QString());
        EXPECT_EQ(Contatori(*az, s), contatori);
        EXPECT_EQ(az->Fasi(), QStringLiteral("T1 0"));
    }

    if (s.corre) {
        SCOPED_TRACE("una chiusura piu' lunga di un foglio");
        // A sheet holds its header (4 lines) and half the closing.
        const int breve = 2 * Margine + 4 + bisogno / 2;
        corta->righe = breve;
        SelRegIva def = Selezioni(*corta, s, 1, al);
        const auto [fine, testo] = Stampa(*corta, s, def);
        ASSERT_EQ(fine, 0) << corta->messaggi.join(u'\n').toStdString();
        const QList<Foglio> brevi = Fogli(s, testo, breve);
        qsizetype primo = 0;
        while (primo < brevi.size() && ChiusuraDi(brevi.at(primo).righe).inizio < 0)
            ++primo;
        ASSERT_LT(primo + 1, brevi.size()) << "the closing does not run on";
        EXPECT_TRUE(std::all_of(brevi.cbegin() + primo, brevi.cend(),
                                [](const Foglio &f) { return f.teste.isEmpty(); }));
        EXPECT_FALSE(brevi.at(primo - 1).teste.isEmpty());
        SelRegIva ris = Selezioni(*corta, s, 2, al);
        DopoIl(s, brevi.at(primo - 1).teste.last(), ris);
        ris.glPaginaReg = qint32(primo + 1);
        const auto [ristampata, ristampa] = Stampa(*corta, s, ris);
        ASSERT_EQ(ristampata, 0);
        EXPECT_EQ(PrimaDifferenza(Uniti(brevi.mid(primo)), ristampa), QString());
    }

    {
        SCOPED_TRACE("periodo stampato prima del segno");
        vecchia->Esegui(QStringLiteral("INSERT INTO LibriIvaStampa (Anno, TipoReg, Pref, UltDocPrimaRegola,"
                                       " DataUltDocPrimaRegola) VALUES (2024, ?, ?, 999999, '2024-12-31')"),
                        {Variant(tipo), Variant(QString::fromLatin1(s.libro))});
        vecchia->righe = righe;
        SelRegIva def = Selezioni(*vecchia, s, 1, al);
        ASSERT_EQ(Stampa(*vecchia, s, def).first, 0) << vecchia->messaggi.join(u'\n').toStdString();
        SelRegIva ris = Selezioni(*vecchia, s, 2, al);
        DopoIl(s, ultima, ris);
        ris.glPaginaReg = 2;
        const auto [ristampata, ristampa] = Stampa(*vecchia, s, ris);
        ASSERT_EQ(ristampata, 0);
        const QList<Foglio> ristampati = Fogli(s, ristampa, righe);
        ASSERT_EQ(ristampati.size(), 1);
        EXPECT_EQ(ChiusuraDi(ristampati.first().righe).righe, chiusura.righe);
    }
}

INSTANTIATE_TEST_SUITE_P(Strade, DocumentiInteri, ::testing::ValuesIn(Strade), [](const auto &info) {
    QString nome = QString::fromLatin1(info.param.nome);
    nome.replace(u' ', u'_');
    return nome.toStdString();
});
