// Each document of a VAT register or used-goods book whole on one sheet (on a receipts register that goes
// on by date, all the documents of a date), on the demo company printed on short pages, where documents
// break under the earlier layout: no sheet of a final print ends inside a document, a reprint after any
// sheet's last document prints the final print's later sheets and no sheet more, and the recovery of a final
// print killed after its sheets came out, keeping its first sheets, prints the same sheets and leaves the
// same counters as the final print made whole.
#include "Attesa.h"
#include "BloccoLibro.h"
#include "FinestraMargine.h"
#include "RecuperoRegIva.h"
#include "RegIva.h"
#include "RegIvaMargine.h"
#include "RegistroMargine.h"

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

struct Strada {
    const char *nome;
    const char *tipo;    // register kind
    const char *libro;   // prefix
    bool margine;        // a used-goods book
    bool perGiorno;      // receipts grouped by day (personal setting "CorriRaggGio")
    bool perData;        // the unit kept whole: a date (receipts without their protocol)
    const char *testa;   // a document's first line, capturing its protocol (or nothing) and its date
    const char *formato; // the date's form there
};

const Strada Strade[] = {
    {"vendite", "V", "V", false, false, false, R"(^ *(\d+)/V (\d\d/\d\d/\d\d) )", "dd/MM/yy"},
    {"acquisti", "A", "A", false, false, false, R"(^ *(\d+)/A (\d\d/\d\d/\d\d) )", "dd/MM/yy"},
    {"vendite beni usati", "V", "BU", true, false, false, R"(^ *(\d+)/BU (\d\d/\d\d/\d\d\d\d) )",
     "dd/MM/yyyy"},
    {"acquisti beni usati", "A", "BU", true, false, false, R"(^ *(\d+)/BU (\d\d/\d\d/\d\d\d\d) )",
     "dd/MM/yyyy"},
    {"corrispettivi senza protocollo", "C", "C", false, false, true, R"(^ {9}()(\d\d/\d\d/\d\d) *$)",
     "dd/MM/yy"},
    {"corrispettivi raggruppati per giorno", "C", "C", false, true, true, R"(^ {9}()(\d\d/\d\d/\d\d) *$)",
     "dd/MM/yy"},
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

QList<Foglio> Fogli(const Strada &s, const QString &testo)
{
    const QRegularExpression testa(QString::fromLatin1(s.testa));
    const QStringList righe = testo.split(u'\n');
    QList<Foglio> fogli;
    for (qsizetype i = 0; i + Righe <= righe.size(); i += Righe) {
        Foglio f;
        f.righe = righe.mid(i, Righe);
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

// The company of a road: the used-goods documents of the book with protocol 2, 5, 8... given a second and a
// third line of goods, the receipts two by two on one date.
void PreparaDati(DemoMargine &az, const Strada &s)
{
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
                      {Variant(altra), Variant(QString::fromLatin1(s.tipo))});
            az.Esegui(
                QStringLiteral("INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoPartita, GruppoPartita,"
                               " MastroPartita, ContoPartita, DareAvere, Importo, BeneUsato)"
                               " SELECT Anno, NumReg, RigReg + ?, TipoPartita, GruppoPartita,"
                               " MastroPartita, ContoPartita, DareAvere, Importo, BeneUsato FROM MovPnDett"
                               " WHERE RigReg = 2 AND ") +
                    condizione.arg(QStringLiteral("MovPnDett")),
                {Variant(altra), Variant(QString::fromLatin1(s.tipo))});
        }
    }
    if (QLatin1String(s.tipo) == QLatin1String("C"))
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

// The selections of the road's book for the year, of the print kind given.
SelRegIva Selezioni(DemoMargine &az, const Strada &s, int tipoStampa)
{
    const QString tipo = QString::fromLatin1(s.tipo), libro = QString::fromLatin1(s.libro);
    return s.margine ? az.Libro(tipo, libro, tipoStampa) : az.Selezioni(T1, tipo, libro, tipoStampa);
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

// The road's final print by another terminal, killed (SIGKILL) once its sheets came out; then the system
// has let its book go.
void Uccisa(DemoMargine &az, const Strada &s)
{
    QStringList opzioni{QStringLiteral("righe=%1").arg(Righe)};
    QString figlio = QStringLiteral(SF_FIGLIO_REGIVA);
    if (s.margine) {
        figlio = QStringLiteral(SF_FIGLIO_MARGINE);
        if (QLatin1String(s.tipo) == QLatin1String("A"))
            opzioni << QStringLiteral("acquisti");
    } else {
        opzioni << QStringLiteral("tipo=") + QLatin1String(s.tipo);
        if (s.perGiorno)
            opzioni << QStringLiteral("pergiorno");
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
// is ultima (the restart typed: its protocol, on a book by date its date) and printing from the page typed.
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
    if (s.perData)
        rec.gtDataRistampa = ultima.data;
    else
        rec.glNumRistampa = ultima.protocollo;
    RecuperoRegIva::Proposta proposta;
    EXPECT_TRUE(RecuperoRegIva::PaginaProposta(ctx, rec, rec.gsPrefCorr, s.margine, proposta, nullptr));
    // The window knows only that the firm keeps the dead print's first sheet; it types the page after the
    // sheets it keeps.
    EXPECT_EQ(proposta.pagina, std::optional<qint32>(2));
    rec.glPaginaProposta = proposta.pagina;
    rec.glPaginaReg = pagina;
    rec.giNumPagReg = -1;
    if (!s.margine)
        return RecuperoRegIva::Recupera(ctx, rec, az.AziendaRegIva::Lancio(rec), rec.gsPrefCorr);
    LibroRegIva libro{rec.gsPrefCorr, QString(), rec.gsIntestLibro, rec.gsAttivitaLibro};
    RegIva::LeggiLibroIvaMargine(ctx, rec, rec.gsPrefCorr, libro);
    rec.gsIntestLibro = libro.intestazione;
    rec.gsAttivitaLibro = libro.attivita;
    return RegIva::RecuperaMargine(ctx, rec, az.Lancio(rec), rec.gsPrefCorr);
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
    auto az = std::make_unique<DemoMargine>();
    PreparaDati(*az, s);
    Prepara(*az, s);
    // The used-goods sales book counts as costs only the purchases on a final register.
    if (s.margine && tipo == u"V")
        FinestraMargine::StampaAcquisti(*az);
    const QString fileGemella = az->cartella.filePath(QStringLiteral("gemella.sqlite"));
    ASSERT_TRUE(QFile::copy(az->file, fileGemella));
    DemoMargine gemella(fileGemella);
    Prepara(gemella, s);

    {
        SCOPED_TRACE("impaginazione delle versioni precedenti");
        gemella.Esegui(QStringLiteral("INSERT INTO LibriIvaStampa (Anno, TipoReg, Pref, UltDocPrimaRegola,"
                                      " DataUltDocPrimaRegola) VALUES (2024, ?, ?, 999999, '2024-12-31')"),
                       {Variant(tipo), Variant(QString::fromLatin1(s.libro))});
        SelRegIva pre = Selezioni(gemella, s, 0);
        const auto [esito, testo] = Stampa(gemella, s, pre);
        ASSERT_EQ(esito, 0) << gemella.errori.join(u'\n').toStdString();
        EXPECT_FALSE(FiniDentro(s, Fogli(s, testo)).isEmpty()) << "no sheet ends inside a document";
        gemella.Esegui(QStringLiteral("DELETE FROM LibriIvaStampa"));
    }

    SelRegIva sel = Selezioni(gemella, s, 1);
    const auto [esito, definitiva] = Stampa(gemella, s, sel);
    ASSERT_EQ(esito, 0) << gemella.errori.join(u'\n').toStdString()
                        << gemella.messaggi.join(u'\n').toStdString();
    EXPECT_EQ(gemella.messaggi, QStringList());
    const QList<Foglio> fogli = Fogli(s, definitiva);
    ASSERT_GE(fogli.size(), 4);
    EXPECT_EQ(FiniDentro(s, fogli), QList<qsizetype>());
    const QString contatori = Contatori(gemella, s);

    // The sheets that end on a document, with documents after them.
    qsizetype conDocumenti = 0;
    while (conDocumenti < fogli.size() && !fogli.at(conDocumenti).teste.isEmpty())
        ++conDocumenti;
    ASSERT_GE(conDocumenti, 3);
    for (qsizetype k = 0; k + 1 < conDocumenti; ++k) {
        SCOPED_TRACE(QStringLiteral("ristampa dopo il foglio %1").arg(k + 1).toStdString());
        const Testa ultima = fogli.at(k).teste.last();
        SelRegIva ris = Selezioni(gemella, s, 2);
        if (s.perData)
            ris.gtDataRistampa = ultima.data;
        else
            ris.glNumRistampa = ultima.protocollo;
        ris.glPaginaReg = qint32(k + 2);
        const auto [fatta, ristampa] = Stampa(gemella, s, ris);
        ASSERT_EQ(fatta, 0) << gemella.errori.join(u'\n').toStdString();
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

INSTANTIATE_TEST_SUITE_P(Strade, DocumentiInteri, ::testing::ValuesIn(Strade), [](const auto &info) {
    QString nome = QString::fromLatin1(info.param.nome);
    nome.replace(u' ', u'_');
    return nome.toStdString();
});
