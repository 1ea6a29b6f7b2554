#include "PagineLibro.h"

#include "AppoTemp.h"
#include "BloccoLibro.h"
#include "ContestoStampaLibro.h"
#include "DbConnessioni.h"
#include "DbRecordset.h"
#include "UtilComuni.h"

#include <QStringList>

namespace PagineLibro
{

namespace
{

// The record of the counters books' pages were numbered on: company-wide rows of the scratch
// table, under no terminal (a terminal without a code makes no final print).
const QString UtenteContatori = QStringLiteral("*");
const QString ProgrammaContatori = QStringLiteral("NumeroPagine");
// The registers' counters that numbered pages in their year, whatever run printed them: a settlement
// leaves no document of the book printed to tell it.
const QString ProgrammaUsati = QStringLiteral("ContatoriUsati");

QString CampoContatore(const Libro &libro)
{
    return QStringLiteral("%1|%2|%3")
        .arg(libro.anno)
        .arg(DbDialetto::ChiaveDi(libro.tipoReg), DbDialetto::ChiaveDi(libro.pref));
}

// The runs that numbered a book's pages and recorded nothing yet: company-wide rows of the scratch
// table, one program a book, one name a run.
QString ProgrammaCorse(const Libro &libro)
{
    return QStringLiteral("PagineNonRegistrate|") + CampoContatore(libro);
}

// The first row's value "v" of a query (Empty without rows), or false with the reason.
bool Valore(DbConnessioni &db, const QString &conn, const QString &sql, const QList<Variant> &parametri,
            bool &trovato, Variant &valore, QString *errore)
{
    DbRecordset rs;
    const QString h = rs.Apri(db, conn, sql, parametri, DbRecordset::SoloLettura);
    if (h.isEmpty()) {
        if (errore)
            *errore = rs.UltimoErrore();
        return false;
    }
    trovato = !rs.Vuoto(h);
    valore = trovato ? rs.CampoNull(h, QStringLiteral("v")) : Variant();
    rs.Chiudi(h);
    return true;
}

// Whether a register's counter numbered pages of its year (RegistraUso).
bool Usato(DbConnessioni &db, const QString &conn, const Libro &libro, bool &usato, QString *errore)
{
    usato = false;
    if (libro.tipo == Libro::Tipo::Giornale)
        return true;
    QString motivo;
    const Variant v =
        AppoTemp::LeggiAppoTemp(db, conn, UtenteContatori, ProgrammaUsati, CampoContatore(libro), 1, &motivo);
    if (!motivo.isEmpty()) {
        if (errore)
            *errore = motivo;
        return false;
    }
    usato = v.toString() != u"~";
    return true;
}

// Whether a page of the book's year may have been printed: a document of the book in "S", or a
// registration of the journal's year printed on it.
bool Stampato(DbConnessioni &db, const QString &conn, const Libro &libro, bool &stampato, QString *errore)
{
    const DbDialetto::Motore motore = db.MotoreDi(conn).value_or(DbDialetto::Motore::SQLite);
    const auto stato = [](const char *colonna) {
        return DbDialetto::IndicatoreTra(QString::fromLatin1(colonna), {QStringLiteral("S")},
                                         DbDialetto::FormaIndicatore::RigaPerRiga);
    };
    QString sql;
    QList<Variant> parametri;
    if (libro.tipo == Libro::Tipo::Giornale) {
        sql = QStringLiteral("SELECT 1 AS v FROM MovPnTes WHERE MovPnTes.Anno = ? AND ") +
              stato("MovPnTes.StatoGio");
        parametri << Variant(libro.anno);
    } else {
        sql = QStringLiteral(
                  "SELECT 1 AS v FROM MovPnTes INNER JOIN Causali ON MovPnTes.Causale = Causali.Causale"
                  " WHERE ") +
              DbDialetto::ChiaveUguale(QStringLiteral("MovPnTes.PreProt")) + QStringLiteral(" AND ") +
              DbDialetto::ChiaveUguale(QStringLiteral("Causali.TipoReg")) + QStringLiteral(" AND ") +
              stato("MovPnTes.StatoIva") + QStringLiteral(" AND (MovPnTes.Anno = ? OR MovPnTes.AnnoIva = ?)");
        parametri << Variant(libro.pref) << Variant(libro.tipoReg) << Variant(libro.anno)
                  << Variant(libro.anno);
    }
    Variant v;
    return Valore(db, conn, DbDialetto::Limita(motore, sql, 1), parametri, stampato, v, errore);
}

// The dead print's first sheet that a recovery keeps: the firm keeps part of the dead print (tiene),
// which numbered its pages above the counter, and that sheet holds its first document or line.
std::optional<qint32> FoglioTenuto(qint32 ultima, std::optional<qint32> interrotta, bool tiene)
{
    if (tiene && interrotta && *interrotta > ultima)
        return *interrotta;
    return std::nullopt;
}

// What a recovery of the book leaves out of the dead print: its first documents or lines.
QString PrimiDellaInterrotta(const Libro &libro)
{
    return libro.tipo == Libro::Tipo::Giornale ? QStringLiteral("le prime righe")
                                               : QStringLiteral("i primi documenti");
}

// What the user typed to say so.
QString UltimoIndicato(const Libro &libro, Ripresa ripresa)
{
    if (libro.tipo == Libro::Tipo::Giornale)
        return QStringLiteral("l'ultima riga stampata bene indicata");
    return ripresa == Ripresa::Data ? QStringLiteral("l'ultima data stampata indicata")
                                    : QStringLiteral("l'ultimo protocollo stampato indicato");
}

// What a register's firm types when it keeps more sheets than the first: the last protocol or date printed
// whole on them, since the recovery prints what follows it. A journal's line is never split.
QString UltimoPerIntero(Ripresa ripresa)
{
    return ripresa == Ripresa::Data ? QStringLiteral("l'ultima data stampata per intero")
                                    : QStringLiteral("l'ultimo protocollo stampato per intero");
}

// How the firm has a recovery print everything again: its restart at the dead print's start.
QString RistampaTutto(const Libro &libro, Ripresa ripresa)
{
    if (libro.tipo == Libro::Tipo::Giornale)
        return QStringLiteral(
            "indicare come ultima riga stampata bene l'ultima riga stampata nel periodo precedente");
    return ripresa == Ripresa::Data ? QStringLiteral("lasciare vuota l'ultima data stampata")
                                    : QStringLiteral("lasciare vuoto l'ultimo protocollo stampato");
}

// The sheets a dead recovery kept, as the words name them with their book, and what they hold.
QString FogliDi(const Libro &libro, const FogliTenuti &fogli)
{
    if (fogli.dalla == fogli.alla)
        return QStringLiteral("il foglio della pagina %1 %2").arg(fogli.dalla).arg(libro.Nome());
    return QStringLiteral("i fogli dalla pagina %1 alla pagina %2 %3")
        .arg(fogli.dalla)
        .arg(fogli.alla)
        .arg(libro.Nome());
}

QString ContenutoDi(const Libro &libro, const FogliTenuti &fogli)
{
    return (libro.tipo == Libro::Tipo::Giornale ? QStringLiteral("le righe")
                                                : QStringLiteral("i documenti")) +
           (fogli.dalla == fogli.alla ? QStringLiteral(" di quel foglio") : QStringLiteral(" di quei fogli"));
}

QString Colonna(const Libro &libro)
{
    return libro.tipo == Libro::Tipo::Giornale ? QStringLiteral("TabEseCoge.UltPagGiornale")
                                               : QStringLiteral("LibriIva.UltPagRegistro");
}

} // namespace

Libro Libro::Registro(qint16 anno, const QString &tipoReg, const QString &pref)
{
    Libro l;
    l.anno = anno;
    l.tipoReg = tipoReg;
    l.pref = pref;
    return l;
}

Libro Libro::Giornale(qint16 anno)
{
    Libro l;
    l.tipo = Tipo::Giornale;
    l.anno = anno;
    return l;
}

bool Libro::operator==(const Libro &altro) const
{
    return tipo == altro.tipo && anno == altro.anno && DbDialetto::StessaChiave(tipoReg, altro.tipoReg) &&
           DbDialetto::StessaChiave(pref, altro.pref);
}

QString Libro::Chiave() const
{
    if (tipo == Tipo::Giornale)
        return BloccoLibro::Chiave({QStringLiteral("Giornale"), QString::number(anno)});
    return BloccoLibro::ChiaveLibroIva(anno, tipoReg, pref);
}

QString Libro::Nome() const
{
    if (tipo == Tipo::Giornale)
        return QStringLiteral("del giornale dell'anno %1").arg(anno);
    return QStringLiteral("del registro \"%1\" dell'anno %2").arg(pref).arg(anno);
}

Libro LibroRegistro(const ContestoStampaLibro &ctx, qint16 anno, const QString &tipoReg,
                    const QString &prefisso)
{
    const QString daReg =
        ctx.ParPers(QStringLiteral("fiscali"), QStringLiteral("numpagdareg") + tipoReg.toUpper(), QString());
    return Libro::Registro(anno, tipoReg, daReg.isEmpty() ? prefisso : daReg);
}

bool LibroChiusure(DbConnessioni &db, const QString &conn, qint16 anno, const QString &prefPersonale,
                   const QString &prefVendite, const QString &prefCorrispettivi, Chiusure &esito,
                   QString *errore)
{
    esito = Chiusure();
    for (const bool vendite : {true, false}) {
        // The personal prefix, when set, names the register of both kinds.
        const QString pref = UtilComuni::ValoreVuoto(Variant(prefPersonale), UtilComuni::TipoTesto)
                                 ? (vendite ? prefVendite : prefCorrispettivi)
                                 : prefPersonale;
        esito.libro = Libro::Registro(anno, vendite ? QStringLiteral("V") : QStringLiteral("C"), pref);
        if (vendite)
            esito.vendite = esito.libro;
        bool trovato = false;
        Variant v;
        if (!Valore(
                db, conn,
                QStringLiteral(
                    "SELECT UltPagRegistro AS v FROM LibriIva WHERE Anno = ? AND TipoReg = ? AND Pref = ?"),
                {Variant(anno), Variant(esito.libro.tipoReg), Variant(pref)}, trovato, v, errore))
            return false;
        if (trovato) {
            esito.trovato = true;
            esito.ultima = UtilComuni::ALong(v.isNull() ? Variant() : v);
            return true;
        }
    }
    return true;
}

bool Leggi(DbConnessioni &db, const QString &conn, const Libro &libro, Contatore &contatore, QString *errore)
{
    contatore = Contatore();
    bool trovato = false;
    Variant v;
    const bool letto =
        libro.tipo == Libro::Tipo::Giornale
            ? Valore(db, conn, QStringLiteral("SELECT UltPagGiornale AS v FROM TabEseCoge WHERE Anno = ?"),
                     {Variant(libro.anno)}, trovato, v, errore)
            : Valore(
                  db, conn,
                  QStringLiteral(
                      "SELECT UltPagRegistro AS v FROM LibriIva WHERE Anno = ? AND TipoReg = ? AND Pref = ?"),
                  {Variant(libro.anno), Variant(libro.tipoReg), Variant(libro.pref)}, trovato, v, errore);
    if (!letto)
        return false;
    if (!trovato) {
        contatore.motivo = NonTrovato(libro);
        return true;
    }
    // A number stands; text (SQLite keeps it in any column) is read by the rule numbers share.
    const QString testo = v.isNull() ? QString() : v.toString().trimmed();
    if (!v.isNull() && v.tipo() != Variant::Tipo::String) {
        contatore.ultima = qint32(v.toLongLong());
        return true;
    }
    if (!testo.isEmpty()) {
        const std::optional<double> numero = DbDialetto::NumeroDaTesto(testo);
        if (numero && *numero == qint32(*numero)) {
            contatore.ultima = qint32(*numero);
            return true;
        }
        contatore.motivo =
            QStringLiteral("Il contatore delle pagine %1 (%2) vale '%3', che non è un numero di "
                           "pagina: indicarvi l'ultima pagina stampata.")
                .arg(libro.Nome(), Colonna(libro), v.toString());
        return true;
    }
    // Null or blank: none printed yet, unless the year has something printed on the book or its
    // counter numbered pages of the year.
    bool stampato = false;
    bool usato = false;
    if (!Stampato(db, conn, libro, stampato, errore) || (!stampato && !Usato(db, conn, libro, usato, errore)))
        return false;
    if (!stampato && !usato) {
        contatore.ultima = 0;
        return true;
    }
    contatore.motivo =
        QStringLiteral("Il contatore delle pagine %1 (%2) è vuoto, ma %3: indicarvi l'ultima pagina stampata"
                       " prima di numerarne altre.")
            .arg(libro.Nome(), Colonna(libro),
                 !stampato ? QStringLiteral("pagine dell'anno sono già state numerate su di esso")
                 : libro.tipo == Libro::Tipo::Giornale
                     ? QStringLiteral("movimenti dell'anno sono già stati stampati in definitiva")
                     : QStringLiteral("documenti dell'anno sono già stati stampati in definitiva"));
    return true;
}

Prima PrimaPagina(const Libro &libro, qint32 ultima, qint32 campo, std::optional<qint32> proposta,
                  std::optional<qint32> interrotta, bool tiene, Ripresa ripresa)
{
    Prima p;
    // The dead print's sheets carry its numbers from its first page on: the recovery prints them again,
    // or a later print would.
    const bool dellaInterrotta = interrotta && *interrotta > ultima;
    const qint32 minima = PaginaDaProporre(ultima, interrotta, tiene);
    // The firm keeps the sheet with the dead print's first documents, which the recovery does not print
    // again: its number stays the firm's, even when the field still holds the first proposal.
    if (const std::optional<qint32> tenuto = FoglioTenuto(ultima, interrotta, tiene);
        tenuto && campo <= *tenuto) {
        // The kept sheet's own number is said to be that sheet's, not a page before it.
        const QString perche =
            campo == *tenuto
                ? QStringLiteral("La prima pagina indicata, %1, è quella del primo foglio della stampa"
                                 " interrotta sulle pagine %2, che resta nel libro: con %3 il recupero non"
                                 " ristampa %4 di quella stampa, che sono su quel foglio.")
                      .arg(QString::number(campo), libro.Nome(), UltimoIndicato(libro, ripresa),
                           PrimiDellaInterrotta(libro))
                : QStringLiteral("La prima pagina indicata, %1, non segue la pagina %2 %3, la prima della"
                                 " stampa interrotta: con %4 il recupero non ristampa %5 di quella stampa,"
                                 " che sono sul foglio della pagina %2 e restano nel libro.")
                      .arg(QString::number(campo), QString::number(*tenuto), libro.Nome(),
                           UltimoIndicato(libro, ripresa), PrimiDellaInterrotta(libro));
        // More sheets kept hold more of a register's documents: what was typed must end on the last of them.
        const QString altri = libro.tipo == Libro::Tipo::Giornale
                                  ? QStringLiteral("o una successiva se si tengono altri fogli")
                                  : QStringLiteral("o, se si tengono altri fogli, la pagina che li segue"
                                                   " indicando %1 su di essi")
                                        .arg(UltimoPerIntero(ripresa));
        p.rifiuto = perche + QStringLiteral("\r\nIl recupero riprende dalla pagina che segue l'ultimo foglio"
                                            " tenuto della stampa interrotta: indicare la %1, %2.")
                                 .arg(QString::number(*tenuto + 1), altri);
        return p;
    }
    if (proposta && campo == *proposta) {
        p.pagina = minima;
        return p;
    }
    if (campo < minima && dellaInterrotta) {
        p.rifiuto = QStringLiteral("La prima pagina indicata, %1, precede la %2, prima pagina della stampa"
                                   " interrotta sulle pagine %3: i numeri delle pagine che quella stampa può"
                                   " aver già stampato tornerebbero a una stampa successiva, su altri fogli."
                                   "\r\nIndicare la pagina %2 o una successiva.")
                        .arg(campo)
                        .arg(minima)
                        .arg(libro.Nome());
        return p;
    }
    if (campo <= ultima) {
        p.rifiuto =
            QStringLiteral("La prima pagina indicata, %1, è già stata stampata: l'ultima pagina stampata %2"
                           " è la %3.\r\nIndicare una pagina successiva (la prossima è la %4).")
                .arg(campo)
                .arg(libro.Nome())
                .arg(ultima)
                .arg(ultima + 1);
        return p;
    }
    p.pagina = campo;
    if (campo > minima) {
        // A gap is no refusal: the firm may hold the pages between, numbered elsewhere.
        const bool una = campo - 1 == minima;
        const auto accordo = [una](const char *singolare, const char *plurale) {
            return QString::fromUtf8(una ? singolare : plurale);
        };
        const QString pagine = una ? QStringLiteral("la pagina %1 %2").arg(minima).arg(libro.Nome())
                                   : QStringLiteral("le pagine dalla %1 alla %2 %3")
                                         .arg(minima)
                                         .arg(campo - 1)
                                         .arg(libro.Nome());
        const QString verbo = accordo("è", "sono");
        const QString stampate = accordo("a", "e");
        // Kept, the dead print's first sheet is no gap: the gap starts on its second.
        const QString quale = dellaInterrotta && minima > *interrotta ? accordo("la seconda", "dalla seconda")
                                                                      : accordo("la prima", "dalla prima");
        p.avviso =
            dellaInterrotta
                ? QStringLiteral("Attenzione: con la prima pagina indicata, %1, %2, %3 della stampa"
                                 " interrotta, non %4 ristampat%5: se non %4 già nel libro, stampat%5"
                                 " bene dalla stampa interrotta o numerat%5 altrove, la sua numerazione"
                                 " ha un salto.")
                      .arg(QString::number(campo), pagine, quale, verbo, stampate)
                : QStringLiteral("Attenzione: con la prima pagina indicata, %1, %2 non %3 stampat%4: se"
                                 " non %3 già nel libro, numerat%4 altrove, la sua numerazione ha un"
                                 " salto.")
                      .arg(QString::number(campo), pagine, verbo, stampate);
    }
    return p;
}

QString Fermata(const QString &fermata, const QString &motivo)
{
    return fermata + QStringLiteral(": ") + motivo.left(1).toLower() + motivo.mid(1);
}

qint32 PaginaDaProporre(qint32 ultima, std::optional<qint32> interrotta, bool tiene)
{
    if (const std::optional<qint32> tenuto = FoglioTenuto(ultima, interrotta, tiene))
        return *tenuto + 1;
    return interrotta && *interrotta > ultima ? *interrotta : ultima + 1;
}

QString NotaFogliTenuti(const Libro &libro, qint32 ultima, std::optional<qint32> interrotta, bool tiene,
                        Ripresa ripresa, std::optional<qint32> digitata, bool primaDellaRegola)
{
    const std::optional<qint32> tenuto = FoglioTenuto(ultima, interrotta, tiene);
    if (!tenuto)
        return {};
    // The page typed over the proposal, when it keeps more sheets: the note follows it.
    const qint32 riprende = digitata && *digitata > *tenuto + 1 ? *digitata : *tenuto + 1;
    const QString fogli =
        riprende == *tenuto + 1
            ? QStringLiteral("i fogli tenuti della stampa interrotta devono finire alla pagina %1, che ne"
                             " contiene l'inizio.")
                  .arg(*tenuto)
            : QStringLiteral("i fogli tenuti della stampa interrotta, dalla pagina %1, che ne contiene"
                             " l'inizio, devono finire alla pagina %2.")
                  .arg(*tenuto)
                  .arg(riprende - 1);
    QString testo =
        QStringLiteral("Con %1 il recupero non ristampa %2 della stampa interrotta e riprende dalla"
                       " pagina %3: ")
            .arg(UltimoIndicato(libro, ripresa), PrimiDellaInterrotta(libro))
            .arg(riprende) +
        fogli;
    // Where the line or document typed ends is on paper only. A register keeps each document (or date) whole
    // on the sheet it starts on, but for those printed before that rule: a firm that keeps the next sheet too
    // types what ends on it, since the same protocol or date would have the recovery print that sheet's
    // documents again.
    if (libro.tipo == Libro::Tipo::Giornale)
        return testo +
               QStringLiteral(" Il programma non può sapere se la riga indicata è su un foglio successivo:"
                              " in tal caso indicare la pagina che segue quel foglio.");
    if (!primaDellaRegola)
        return testo;
    return testo +
           QStringLiteral(
               " %1 prima che il registro tenesse ogni documento su un solo foglio, %2 finire su un"
               " foglio successivo, che il programma non può conoscere: in tal caso tenere anche quel"
               " foglio e indicare %3 sui fogli tenuti e la pagina che li segue.")
               .arg(ripresa == Ripresa::Data ? QStringLiteral("Stampati") : QStringLiteral("Stampato"),
                    ripresa == Ripresa::Data ? QStringLiteral("i documenti della data indicata possono")
                                             : QStringLiteral("il documento indicato può"),
                    UltimoPerIntero(ripresa));
}

qint32 PrimaDellaCatena(std::optional<qint32> catena, std::optional<qint32> interrotta)
{
    return CatenaDaTenere(catena, std::nullopt, interrotta.value_or(0));
}

qint32 CatenaDaTenere(std::optional<qint32> catena, std::optional<qint32> interrotta, qint32 propria)
{
    // An earlier build kept only the last print's first page: it stands for the chain's.
    qint32 minima = 0;
    for (const std::optional<qint32> &p : {catena ? catena : interrotta, std::optional<qint32>(propria)})
        if (p && *p > 0 && (minima == 0 || *p < minima))
            minima = *p;
    return minima;
}

QString FogliInterrottiNonValidi(const Libro &libro, std::optional<qint32> interrotta,
                                 std::optional<qint32> catena)
{
    const qint32 prima = PrimaDellaCatena(catena, interrotta);
    if (prima <= 0)
        return {};
    return QStringLiteral("Attenzione: i fogli che la stampa interrotta ha numerato sulle pagine %1, dalla"
                          " pagina %2 in poi, non sono validi: il recupero stampa senza numeri di pagina e il"
                          " contatore delle pagine non li conta.\r\nVanno tolti dal libro: le prossime pagine"
                          " ne riprendono i numeri.")
        .arg(libro.Nome())
        .arg(prima);
}

bool NumeraLaCatena(std::optional<qint32> catena, std::optional<qint32> interrotta, qint32 propria)
{
    const qint32 prima = PrimaDellaCatena(catena, interrotta);
    return prima == 0 || (propria > 0 && propria <= prima);
}

QString SenzaNumeriFogliTenuti(const Libro &libro, std::optional<qint32> interrotta,
                               std::optional<qint32> catena, bool tiene, bool tieneCatena, Ripresa ripresa)
{
    // The notice names the chain's numbered sheets from its lowest page, whatever the counter: the refusal
    // names the same page, whichever print's first sheet it would take out.
    const qint32 prima = PrimaDellaCatena(catena, interrotta);
    if (prima <= 0 || (!FoglioTenuto(0, interrotta, tiene) && !tieneCatena))
        return {};
    const bool giornale = libro.tipo == Libro::Tipo::Giornale;
    return QStringLiteral("Il recupero senza numeri di pagina non può tenere %1 della stampa interrotta: i"
                          " fogli che quella stampa ha numerato sulle pagine %2, dalla pagina %3 in poi,"
                          " andrebbero tolti dal libro, ma il primo contiene %4 che il recupero non"
                          " ristampa.\r\nSpuntare \"Stampa numero pagina\", o %5 per ristampare tutto.")
        .arg(PrimiDellaInterrotta(libro), libro.Nome())
        .arg(prima)
        .arg(giornale ? QStringLiteral("righe") : QStringLiteral("documenti"), RistampaTutto(libro, ripresa));
}

bool InizioCatenaDelPeriodo(std::optional<qint32> catena, std::optional<qint32> interrotta)
{
    return PrimaDellaCatena(catena, interrotta) != interrotta.value_or(0);
}

std::optional<FogliTenuti> TenutiDallaInterrotta(std::optional<qint32> catena,
                                                 std::optional<qint32> interrotta, bool lascia)
{
    const qint32 prima = PrimaDellaCatena(catena, interrotta);
    if (!lascia || prima <= 0 || !interrotta || *interrotta <= prima)
        return std::nullopt;
    return FogliTenuti{prima, *interrotta - 1};
}

QString NotaTenutiDallaInterrotta(const Libro &libro, const FogliTenuti &fogli, qint32 pagina,
                                  const QString &ripresa)
{
    return QStringLiteral(
               "La stampa interrotta è un recupero che ha tenuto nel libro %1: il recupero riprende da"
               " dove riprendeva quel recupero, dopo %2, e dalla pagina %3, e non ristampa %4.")
        .arg(FogliDi(libro, fogli), ripresa)
        .arg(pagina)
        .arg(ContenutoDi(libro, fogli));
}

QString RipresaPrimaDeiTenuti(const Libro &libro, const FogliTenuti &fogli, qint32 pagina, Ripresa tipo,
                              const QString &ripresa)
{
    const bool giornale = libro.tipo == Libro::Tipo::Giornale;
    // Keeping more sheets is the road of a recovery that keeps part of the dead print: what ends on them.
    const QString altri =
        giornale ? QStringLiteral("o una riga successiva, se si tengono altri fogli")
                 : QStringLiteral("o, se si tengono altri fogli, %1 su di essi e la pagina che li"
                                  " segue")
                       .arg(UltimoPerIntero(tipo));
    return QStringLiteral(
               "La stampa interrotta è un recupero che ha tenuto nel libro %1: con %2 il recupero"
               " ristamperebbe su altre pagine %3, che il libro avrebbe due volte.\r\nIndicare %4,"
               " da cui riprendeva quel recupero, e la pagina %5 (%6); per ristampare tutto, togliere"
               " dal libro %7 e recuperare senza \"Stampa numero pagina\", e %8.")
        .arg(FogliDi(libro, fogli), UltimoIndicato(libro, tipo), ContenutoDi(libro, fogli), ripresa)
        .arg(pagina)
        .arg(altri, fogli.dalla == fogli.alla ? QStringLiteral("quel foglio") : QStringLiteral("quei fogli"),
             RistampaTutto(libro, tipo));
}

Istruzione SqlAlza(DbDialetto::Motore motore, const Libro &libro, qint32 ultima)
{
    const bool giornale = libro.tipo == Libro::Tipo::Giornale;
    const QString colonna = giornale ? QStringLiteral("UltPagGiornale") : QStringLiteral("UltPagRegistro");
    Istruzione i;
    i.sql =
        QStringLiteral("UPDATE %1 SET %2 = CASE WHEN COALESCE(%3, 0) < ? THEN ? ELSE %2 END WHERE Anno = ?")
            .arg(giornale ? QStringLiteral("TabEseCoge") : QStringLiteral("LibriIva"), colonna,
                 DbDialetto::NumeroONull(motore, colonna));
    i.parametri = {Variant(ultima), Variant(ultima), Variant(libro.anno)};
    if (!giornale) {
        i.sql += QStringLiteral(" AND TipoReg = ? AND Pref = ?");
        i.parametri << Variant(libro.tipoReg) << Variant(libro.pref);
    }
    return i;
}

bool Alza(DbConnessioni &db, const QString &conn, const Libro &libro, qint32 ultima, QString *errore)
{
    const Istruzione i = SqlAlza(db.MotoreDi(conn).value_or(DbDialetto::Motore::SQLite), libro, ultima);
    const auto esito = db.Esegui(conn, i.sql, i.parametri);
    if (!esito.ok() || esito.righe != 1) {
        if (errore)
            *errore = esito.ok() ? NonTrovato(libro) : esito.errore;
        return false;
    }
    return RegistraUso(db, conn, libro, errore);
}

bool RegistraUso(DbConnessioni &db, const QString &conn, const Libro &libro, QString *errore)
{
    // The pages this run records take the numbers of those a run that recorded nothing printed, which
    // the run named before its first page.
    if (AppoTemp::CancAppoTemp(db, conn, UtenteContatori, ProgrammaCorse(libro), errore) != 0)
        return false;
    // The journal's printed registrations tell its year's pages.
    if (libro.tipo == Libro::Tipo::Giornale)
        return true;
    return AppoTemp::ScriviAppoTemp(db, conn, UtenteContatori, ProgrammaUsati, CampoContatore(libro),
                                    Variant(QStringLiteral("S")), 1, errore) == 0;
}

bool RegistraCorsa(DbConnessioni &db, const QString &conn, const Libro &libro, const QString &corsa,
                   const CorsaNonRegistrata &pagine, QString *errore)
{
    if (!TogliCorsa(db, conn, libro, corsa, errore))
        return false;
    const auto esito = db.Esegui(conn,
                                 QStringLiteral("INSERT INTO AppoggioTemp (Utente, IdProgramma, IdCampo,"
                                                " ValoreStringa, ValoreNumero) VALUES (?, ?, ?, ?, ?)"),
                                 {Variant(UtenteContatori), Variant(ProgrammaCorse(libro)), Variant(corsa),
                                  Variant(pagine.descrizione), Variant(double(pagine.prima))});
    if (!esito.ok() && errore)
        *errore = esito.errore;
    return esito.ok();
}

bool TogliCorsa(DbConnessioni &db, const QString &conn, const Libro &libro, const QString &corsa,
                QString *errore)
{
    const auto esito = db.Esegui(
        conn, QStringLiteral("DELETE FROM AppoggioTemp WHERE Utente = ? AND IdProgramma = ? AND IdCampo = ?"),
        {Variant(UtenteContatori), Variant(ProgrammaCorse(libro)), Variant(corsa)});
    if (!esito.ok() && errore)
        *errore = esito.errore;
    return esito.ok();
}

bool PagineNonValide(DbConnessioni &db, const QString &conn, const Libro &libro, QString &avviso,
                     QString *errore)
{
    avviso.clear();
    DbRecordset rs;
    const QString h =
        rs.Apri(db, conn,
                QStringLiteral("SELECT ValoreStringa, ValoreNumero FROM AppoggioTemp"
                               " WHERE Utente = ? AND IdProgramma = ?"
                               " ORDER BY ValoreNumero, IdCampo"),
                {Variant(UtenteContatori), Variant(ProgrammaCorse(libro))}, DbRecordset::SoloLettura);
    if (h.isEmpty()) {
        if (errore)
            *errore = rs.UltimoErrore();
        return false;
    }
    QStringList nominate;
    for (; !rs.Vuoto(h) && !rs.Fine(h); rs.Succ(h))
        // The run may have died before its first page came out: what it numbered is not known.
        nominate << QStringLiteral(
                        "Attenzione: le pagine del registro \"%1\" dalla pagina %2 in poi, stampate"
                        " o no %3, non sono valide.")
                        .arg(libro.pref)
                        .arg(UtilComuni::ALong(rs.Campo(h, QStringLiteral("ValoreNumero"))))
                        .arg(rs.Campo(h, QStringLiteral("ValoreStringa")).toString());
    rs.Chiudi(h);
    if (!nominate.isEmpty())
        avviso = nominate.join(QStringLiteral("\r\n")) +
                 QStringLiteral("\r\nQuelle uscite vanno tolte dal registro: il contatore delle pagine non le"
                                " conta e le prossime pagine ne riprendono i numeri.");
    return true;
}

QString NonTrovato(const Libro &libro)
{
    if (libro.tipo == Libro::Tipo::Giornale)
        return QStringLiteral("L'anno contabile %1 non è presente negli esercizi (TabEseCoge): le pagine del"
                              " giornale non possono essere numerate.")
            .arg(libro.anno);
    return QStringLiteral(
               "Il registro \"%1\" (tipo \"%2\") dell'anno %3 non è presente nei libri IVA (LibriIva):"
               " le sue pagine non possono essere numerate.")
        .arg(libro.pref, libro.tipoReg)
        .arg(libro.anno);
}

QString MsgNumerateAltrove(const Libro &libro, const QString &detentore, const QString &attivita)
{
    if (attivita != AttivitaChiusura && attivita != AttivitaRiepilogo)
        return {};
    return QStringLiteral("Il registro \"%1\" dell'anno %2 è in uso ").arg(libro.pref).arg(libro.anno) +
           BloccoLibro::SulTerminale(detentore) + QStringLiteral(", dove è in corso ") + attivita +
           QStringLiteral(", che ne numera le pagine.");
}

bool RegistraContatore(DbConnessioni &db, const QString &conn, const Libro &stampato, const Libro &pagine,
                       QString *errore)
{
    return AppoTemp::ScriviAppoTemp(db, conn, UtenteContatori, ProgrammaContatori, CampoContatore(stampato),
                                    Variant(pagine.pref), 1, errore) == 0;
}

bool AltroContatore(DbConnessioni &db, const QString &conn, const Libro &stampato, const Libro &pagine,
                    QString &rifiuto, QString *errore)
{
    rifiuto.clear();
    QString motivo;
    const Variant registrato = AppoTemp::LeggiAppoTemp(db, conn, UtenteContatori, ProgrammaContatori,
                                                       CampoContatore(stampato), 1, &motivo);
    if (!motivo.isEmpty()) {
        if (errore)
            *errore = motivo;
        return false;
    }
    const QString impostazione =
        QStringLiteral("l'impostazione personale \"numpagdareg%1\" della sezione \"fiscali\"")
            .arg(stampato.tipoReg.toUpper());
    const QString su = registrato.toString();
    if (su != u"~") {
        if (!DbDialetto::StessaChiave(su, pagine.pref))
            rifiuto = QStringLiteral(
                          "Le pagine %1 sono già state numerate sul contatore del registro \"%2\" (%3 di chi"
                          " le ha stampate), mentre questa stampa le numererebbe sul contatore del registro"
                          " \"%4\": gli stessi numeri di pagina andrebbero su due fogli.\r\nStampare il"
                          " registro con la stessa impostazione.")
                          .arg(stampato.Nome(), su, impostazione, pagine.pref);
        return true;
    }
    if (pagine == stampato)
        return true;
    // Numbered on its own counter before (a final print without the setting): that counter has moved.
    Contatore proprio;
    if (!Leggi(db, conn, stampato, proprio, errore))
        return false;
    if (proprio.ultima && *proprio.ultima > 0)
        rifiuto = QStringLiteral(
                      "Le pagine %1 sono già state numerate sul suo contatore (ultima pagina %2), mentre %3"
                      " di questo utente le numera sul contatore del registro \"%4\": gli stessi numeri di"
                      " pagina andrebbero su due fogli.\r\nStampare il registro senza l'impostazione.")
                      .arg(stampato.Nome())
                      .arg(*proprio.ultima)
                      .arg(impostazione, pagine.pref);
    return true;
}

} // namespace PagineLibro
