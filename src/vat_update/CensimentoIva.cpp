#include "CensimentoIva.h"

#include "ChiaveLinea.h"
#include "DbConnessioni.h"
#include "DbIva.h"
#include "ErroreIva.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>
#include <map>

namespace CensimentoIva
{

namespace
{

// The registration as the census reads it: the header's own columns and whether its causal is there.
struct Riga {
    qint16 anno = 0;
    qint32 numReg = 0;
    QDate giorno; // the registration date by DbDialetto::DataONull; invalid when it is none
    QString dataReg;
    int annoIva = 0;
    int periodoIva = 0;
    QString pref;
    QString stato; // upper case; empty when Null
    QString causale;
    QString ivaPerCassa; // upper case; empty when Null
    bool causaleTrovata = false;
    QString tipoReg;
    QStringList codiciAssenti;

    bool PeriodoValido() const { return annoIva != 0 && periodoIva >= 1 && periodoIva <= 12; }
};

QString Maiuscolo(const QVariant &v)
{
    return DbIva::ATesto(v).toUpper();
}

bool Aggiornata(const QString &stato)
{
    return stato == u"A" || stato == u"E" || stato == u"S";
}

// The VAT books, by year, kind and prefix (case-blind, as the codes compare), with their
// activity; and the company's activities. Both are short tables, read once.
class Libri
{
public:
    explicit Libri(const QSqlDatabase &db)
    {
        // A failed reading of the books is the book lookup's failure, as the run's key reports it.
        QSqlQuery q = [&db] {
            try {
                return DbIva::Esegui(db, QStringLiteral("SELECT Anno, TipoReg, Pref, Attivita FROM LibriIva"),
                                     {});
            } catch (const ErroreIva &e) {
                throw ChiaveLinea::ErroreRicercaLibro(e);
            }
        }();
        while (q.next())
            m_libri.insert(Chiave(static_cast<qint16>(q.value(0).toInt()), DbIva::ATesto(q.value(1)),
                                  DbIva::ATesto(q.value(2))),
                           DbIva::ATesto(q.value(3)).trimmed());
        QSqlQuery a = DbIva::Esegui(db, QStringLiteral("SELECT DitAttivita FROM DitAttivita"), {});
        while (a.next())
            m_attivita.insert(Maiuscolo(a.value(0)));
    }

    // The book of the year, if any: its activity (empty when it names none).
    std::optional<QString> Libro(int anno, const QString &tipoReg, const QString &pref) const
    {
        const auto it = m_libri.constFind(Chiave(anno, tipoReg, pref));
        if (it == m_libri.constEnd())
            return std::nullopt;
        return *it;
    }
    bool AttivitaDellaDitta(const QString &attivita) const { return m_attivita.contains(attivita.toUpper()); }

private:
    static QString Chiave(int anno, const QString &tipoReg, const QString &pref)
    {
        return QString::number(anno) + QChar(0x1f) + tipoReg.toUpper() + QChar(0x1f) + pref.toUpper();
    }
    QHash<QString, QString> m_libri;
    QSet<QString> m_attivita;
};

// What the census reads, in two statements: the registrations dated in the range, on the date
// index, and those placed by their VAT year and month, or without a date, which no index serves.
struct Parte {
    QString dove;
    QVariantList valori;
};

struct Ambito {
    QDate da;
    QDate a;
    int annoIva = 0; // VAT year and months of the VAT-period alternative
    int meseDa = 0;
    int meseA = 0;
    int annoDa = 0; // years of the registrations with neither a date nor a VAT period
    int annoA = 0;
    std::optional<qint32> numRegDa;
    std::optional<qint32> numRegA;
};

std::vector<Parte> Parti(DbDialetto::Motore motore, const Ambito &am)
{
    QString comune = QStringLiteral(" AND UPPER(COALESCE(MovPnTes.IvaPerCassa, 'N')) <> 'S'");
    QVariantList valoriComuni;
    if (am.numRegDa) {
        comune += QStringLiteral(" AND MovPnTes.NumReg >= ?");
        valoriComuni << *am.numRegDa;
    }
    if (am.numRegA) {
        comune += QStringLiteral(" AND MovPnTes.NumReg <= ?");
        valoriComuni << *am.numRegA;
    }
    const QString data = QStringLiteral("MovPnTes.DataReg");
    const QString periodo = QStringLiteral("(COALESCE(MovPnTes.AnnoIva, 0) <> 0 AND MovPnTes.PeriodoIva >= 1"
                                           " AND MovPnTes.PeriodoIva <= 12)");
    return {{QStringLiteral(" WHERE ") + DbDialetto::IntervalloDate(motore, data, true, true) + comune,
             QVariantList{am.da, am.a} + valoriComuni},
            {QStringLiteral(
                 " WHERE ((MovPnTes.AnnoIva = ? AND MovPnTes.PeriodoIva >= ? AND MovPnTes.PeriodoIva <= ?)"
                 " OR (") +
                 DbDialetto::DataONull(motore, data) + QStringLiteral(" IS NULL AND NOT ") + periodo +
                 QStringLiteral(" AND COALESCE(NULLIF(MovPnTes.AnnoIva, 0), MovPnTes.Anno) >= ?"
                                " AND COALESCE(NULLIF(MovPnTes.AnnoIva, 0), MovPnTes.Anno) <= ?))") +
                 comune,
             QVariantList{am.annoIva, am.meseDa, am.meseA, am.annoDa, am.annoA} + valoriComuni}};
}

// The registrations of the range with VAT lines, by year and number, with the codes of their
// lines that the VAT code table lacks.
std::map<std::pair<qint16, qint32>, Riga> Leggi(const QSqlDatabase &db, DbDialetto::Motore motore,
                                                const Ambito &am)
{
    std::map<std::pair<qint16, qint32>, Riga> righe;
    const QString righeIva =
        QStringLiteral(" AND EXISTS (SELECT 1 FROM MovPnIva WHERE MovPnIva.Anno = MovPnTes.Anno"
                       " AND MovPnIva.NumReg = MovPnTes.NumReg)");
    for (const Parte &p : Parti(motore, am)) {
        QSqlQuery q = DbIva::Esegui(
            db,
            QStringLiteral("SELECT MovPnTes.Anno, MovPnTes.NumReg, ") +
                DbDialetto::DataONull(motore, QStringLiteral("MovPnTes.DataReg")) +
                QStringLiteral(", MovPnTes.DataReg, MovPnTes.AnnoIva, MovPnTes.PeriodoIva, MovPnTes.PreProt,"
                               " MovPnTes.StatoIva, MovPnTes.Causale, MovPnTes.IvaPerCassa, Causali.Causale,"
                               " Causali.TipoReg"
                               " FROM MovPnTes LEFT JOIN Causali ON MovPnTes.Causale = Causali.Causale") +
                p.dove + righeIva,
            p.valori);
        while (q.next()) {
            Riga r;
            r.anno = static_cast<qint16>(q.value(0).toInt());
            r.numReg = q.value(1).toInt();
            r.giorno = DbIva::AData(q.value(2));
            r.dataReg = DbIva::ATesto(q.value(3));
            r.annoIva = q.value(4).isNull() ? 0 : q.value(4).toInt();
            r.periodoIva = q.value(5).isNull() ? 0 : q.value(5).toInt();
            r.pref = DbIva::ATesto(q.value(6));
            r.stato = Maiuscolo(q.value(7));
            r.causale = DbIva::ATesto(q.value(8));
            r.ivaPerCassa = Maiuscolo(q.value(9));
            r.causaleTrovata = !q.value(10).isNull();
            r.tipoReg = DbIva::ATesto(q.value(11));
            righe.try_emplace({r.anno, r.numReg}, std::move(r));
        }
        QSqlQuery c = DbIva::Esegui(
            db,
            QStringLiteral("SELECT DISTINCT MovPnTes.Anno, MovPnTes.NumReg, MovPnIva.Iva FROM MovPnTes"
                           " INNER JOIN MovPnIva ON MovPnIva.Anno = MovPnTes.Anno"
                           " AND MovPnIva.NumReg = MovPnTes.NumReg") +
                p.dove +
                QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM TabIva WHERE TabIva.Iva = MovPnIva.Iva)"),
            p.valori);
        while (c.next()) {
            const auto it = righe.find({static_cast<qint16>(c.value(0).toInt()), c.value(1).toInt()});
            if (it == righe.end())
                continue;
            // A line without a code is the receipts' to spread by ventilation: counted by its activity.
            const QString codice = DbIva::ATesto(c.value(2));
            if (!codice.trimmed().isEmpty() &&
                !it->second.codiciAssenti.contains(codice, Qt::CaseInsensitive))
                it->second.codiciAssenti << codice;
        }
    }
    return righe;
}

Voce NuovaVoce(const Riga &r)
{
    Voce v;
    v.anno = r.anno;
    v.numReg = r.numReg;
    v.tipoReg = r.causaleTrovata ? r.tipoReg : QString();
    v.pref = r.pref;
    v.aggiornata = Aggiornata(r.stato);
    v.periodoIva = r.PeriodoValido();
    return v;
}

void Aggiungi(Voce &v, Motivo m, const QString &testo)
{
    v.cause.append({m, testo});
}

// The reasons every run gives alike: the causal and the cash-basis flag, which decide whether the
// update takes the registration up; its VAT period, which places it.
void CauseDellaCausale(const Riga &r, Voce &v)
{
    if (!r.causaleTrovata)
        Aggiungi(v, Motivo::CausaleAssente,
                 r.causale.trimmed().isEmpty()
                     ? QStringLiteral("non ha causale")
                     : QStringLiteral("la causale \"%1\" non è nella tabella delle causali").arg(r.causale));
    if (!r.ivaPerCassa.isEmpty() && r.ivaPerCassa != u"N")
        Aggiungi(v, Motivo::IvaPerCassa,
                 QStringLiteral("l'indicatore di IVA per cassa \"%1\" non è né \"S\" né \"N\"")
                     .arg(r.ivaPerCassa));
}

void CausaDelPeriodo(const Riga &r, Voce &v)
{
    if (r.periodoIva != 0 && (r.periodoIva < 1 || r.periodoIva > 12))
        Aggiungi(v, Motivo::PeriodoNonValido,
                 QStringLiteral("il periodo IVA %1 non è un mese").arg(r.periodoIva));
}

void CauseDeiCodici(const Riga &r, Voce &v)
{
    QStringList codici;
    for (const QString &c : r.codiciAssenti)
        codici << QLatin1Char('"') + c + QLatin1Char('"');
    if (codici.size() == 1)
        Aggiungi(v, Motivo::CodiceIvaAssente,
                 QStringLiteral("il codice IVA %1 non è nella tabella dei codici IVA").arg(codici.first()));
    else if (codici.size() > 1)
        Aggiungi(v, Motivo::CodiceIvaAssente,
                 QStringLiteral("i codici IVA %1 non sono nella tabella dei codici IVA")
                     .arg(codici.join(QStringLiteral(", "))));
}

void CausaDellaData(const Riga &r, Voce &v)
{
    Aggiungi(v, Motivo::DataNonValida,
             r.dataReg.trimmed().isEmpty()
                 ? QStringLiteral("non ha data di registrazione")
                 : QStringLiteral("la data di registrazione \"%1\" non è una data").arg(r.dataReg));
}

void CausaDelloStato(const Riga &r, Voce &v)
{
    Aggiungi(v, Motivo::StatoNonValido,
             QStringLiteral("lo stato IVA \"%1\" non è uno di quelli previsti (nessuno, \"A\", \"E\", \"S\")")
                 .arg(r.stato));
}

// The book's reasons, for the book of the year given (or of the first of the years with one);
// the activity it names, when it names one of the company's.
std::optional<QString> CauseDelLibro(const Libri &libri, const Riga &r, int annoDa, int annoA, Voce &v)
{
    for (int anno = annoDa; anno <= annoA; ++anno) {
        const std::optional<QString> attivita = libri.Libro(anno, r.tipoReg, r.pref);
        if (!attivita)
            continue;
        if (attivita->isEmpty()) {
            Aggiungi(v, Motivo::LibroSenzaAttivita,
                     QStringLiteral("il suo registro IVA del %1 non indica l'attività IVA").arg(anno));
            return std::nullopt;
        }
        if (!libri.AttivitaDellaDitta(*attivita)) {
            Aggiungi(v, Motivo::AttivitaAssente,
                     QStringLiteral("l'attività IVA \"%1\" del suo registro IVA del %2 non è fra le attività"
                                    " della ditta")
                         .arg(*attivita)
                         .arg(anno));
            return std::nullopt;
        }
        return attivita;
    }
    Aggiungi(v, Motivo::SenzaLibro,
             annoDa == annoA
                 ? QStringLiteral("manca il registro IVA del suo tipo e prefisso nel %1").arg(annoDa)
                 : QStringLiteral("manca il registro IVA del suo tipo e prefisso dal %1 al %2")
                       .arg(annoDa)
                       .arg(annoA));
    return std::nullopt;
}

} // namespace

bool Voce::Ha(Motivo m) const
{
    for (const Causa &c : cause)
        if (c.motivo == m)
            return true;
    return false;
}

QString Voce::Testo() const
{
    QString testo = QStringLiteral("Reg.Nr. %1 Anno %2").arg(numReg).arg(anno);
    if (!tipoReg.isEmpty())
        testo += QStringLiteral(" registro %1").arg(tipoReg);
    testo += QStringLiteral(" prefisso \"%1\": ").arg(pref);
    QStringList testi;
    for (const Causa &c : cause)
        testi << c.testo;
    return testo + testi.join(QStringLiteral("; "));
}

std::vector<Voce> DiAggiornamento(const QSqlDatabase &db, DbDialetto::Motore motore, const QDate &da,
                                  const QDate &a, bool tuttiStati, std::optional<qint32> numRegDa,
                                  std::optional<qint32> numRegA)
{
    Ambito am;
    am.da = da;
    am.a = a;
    am.annoIva = da.year();
    am.meseDa = da.month();
    am.meseA = a.month();
    am.annoDa = da.year();
    am.annoA = a.year();
    am.numRegDa = numRegDa;
    am.numRegA = numRegA;
    const auto righe = Leggi(db, motore, am);
    const Libri libri(db);
    std::vector<Voce> voci;
    for (const auto &[chiave, r] : righe) {
        // An update of every state counts them all; otherwise one already updated was counted by
        // an earlier run, and one in a state the run does not know is passed over.
        if (!tuttiStati && Aggiornata(r.stato))
            continue;
        Voce v = NuovaVoce(r);
        CauseDellaCausale(r, v);
        if (!tuttiStati && !r.stato.isEmpty())
            CausaDelloStato(r, v);
        // Without a date, only its VAT year and month place it.
        if (!r.giorno.isValid() && !r.PeriodoValido())
            CausaDellaData(r, v);
        CausaDelPeriodo(r, v);
        // The run looks for the book in the registration's year and in the two after.
        if (r.causaleTrovata)
            CauseDelLibro(libri, r, r.anno, r.anno + 2, v);
        CauseDeiCodici(r, v);
        if (!v.cause.isEmpty())
            voci.push_back(std::move(v));
    }
    return voci;
}

Esito DiLiquidazione(DbConnessioni &dbc, const QString &conn, qint16 anno, int meseDa, int meseA,
                     const QString &attivita, bool definitiva)
{
    Esito esito;
    try {
        const QSqlDatabase db = dbc.DatabaseDao(conn);
        const DbDialetto::Motore motore = dbc.MotoreDi(conn).value_or(DbDialetto::Motore::SQLite);
        Ambito am;
        am.annoIva = anno;
        am.meseDa = meseDa;
        am.meseA = meseA;
        am.da = QDate(anno, meseDa, 1);
        am.a = QDate(anno, meseA, 1).addMonths(1).addDays(-1);
        am.annoDa = anno;
        am.annoA = anno;
        const auto righe = Leggi(db, motore, am);
        const Libri libri(db);
        for (const auto &[chiave, r] : righe) {
            // A registration placed in another period, by its VAT year and month or by its date (as
            // the update keys it), is that period's.
            const int annoIva = r.annoIva != 0 ? r.annoIva : (r.giorno.isValid() ? r.giorno.year() : 0);
            const int mese = r.periodoIva != 0 ? r.periodoIva : (r.giorno.isValid() ? r.giorno.month() : 0);
            if (annoIva != 0 && mese >= 1 && mese <= 12 && (annoIva != anno || mese < meseDa || mese > meseA))
                continue;
            // The totals read the progressives through the books of the settlement's year: one of
            // another of the company's activities is that activity's settlement's.
            Voce libro;
            if (r.causaleTrovata) {
                const std::optional<QString> suaAttivita = CauseDelLibro(libri, r, anno, anno, libro);
                if (suaAttivita && suaAttivita->compare(attivita, Qt::CaseInsensitive) != 0)
                    continue;
            }
            Voce v = NuovaVoce(r);
            CauseDellaCausale(r, v);
            if (r.stato.isEmpty()) {
                if (definitiva)
                    Aggiungi(v, Motivo::NonAggiornata, QStringLiteral("non ha l'aggiornamento IVA"));
            } else if (!Aggiornata(r.stato)) {
                CausaDelloStato(r, v);
            }
            // The progressives count it, the date ranges do not.
            if (!r.giorno.isValid())
                CausaDellaData(r, v);
            CausaDelPeriodo(r, v);
            v.cause += libro.cause;
            CauseDeiCodici(r, v);
            if (!v.cause.isEmpty())
                esito.voci.push_back(std::move(v));
        }
    } catch (const ErroreIva &e) {
        esito.voci.clear();
        esito.errore =
            e.DelPasso(QStringLiteral("Errore durante la ricerca delle registrazioni del periodo"));
    }
    return esito;
}

QString Elenco(const std::vector<Voce> &voci)
{
    // A whole year under a renamed prefix would make the text endless: the first ones say where to
    // look.
    constexpr std::size_t Mostrate = 20;
    QStringList righe;
    for (std::size_t i = 0; i < voci.size() && i < Mostrate; ++i)
        righe << voci[i].Testo();
    if (voci.size() > Mostrate)
        righe << QStringLiteral("e altre %1").arg(voci.size() - Mostrate);
    return righe.join(QStringLiteral("\r\n"));
}

} // namespace CensimentoIva
