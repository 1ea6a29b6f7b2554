#include "DbDialetto.h"

#include "Data.h"
#include "UtilComuni.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <limits>

namespace DbDialetto
{

QString LiteraleData(Motore m, const QDate &data)
{
    if (Data::EVuota(data))
        return QStringLiteral("NULL");
    const QString iso = data.toString(Qt::ISODate);
    switch (m) {
    case Motore::SQLite:
        return QLatin1Char('\'') + iso + QLatin1Char('\'');
    case Motore::PostgreSQL:
        return QStringLiteral("DATE '") + iso + QLatin1Char('\'');
    default:
        // The ODBC escape is understood by every ODBC driver.
        return QStringLiteral("{d '") + iso + QStringLiteral("'}");
    }
}

QString Concatena(Motore m, const QStringList &espressioni)
{
    return espressioni.join(m == Motore::SqlServer ? QStringLiteral(" + ") : QStringLiteral(" || "));
}

QString Limita(Motore m, const QString &select, int righe)
{
    const QString n = QString::number(qMax(0, righe));
    if (m == Motore::SqlServer) {
        static const QRegularExpression inizio(QStringLiteral("^\\s*SELECT(\\s+DISTINCT)?\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
        QString s = select;
        const auto trovato = inizio.match(s);
        if (trovato.hasMatch())
            s.insert(trovato.capturedEnd(), QStringLiteral(" TOP ") + n);
        return s;
    }
    return select.trimmed() + QStringLiteral(" LIMIT ") + n;
}

QString Vuoto(Motore m, TipoVuoto tipo)
{
    if (m == Motore::SQLite)
        return tipo == TipoVuoto::Testo ? QStringLiteral("''") : QStringLiteral("NULL");
    const bool sqlServer = m == Motore::SqlServer;
    switch (tipo) {
    case TipoVuoto::Testo:
        return QStringLiteral("CAST(NULL AS VARCHAR(255))");
    case TipoVuoto::Data:
        return sqlServer ? QStringLiteral("CAST(NULL AS DATETIME)") : QStringLiteral("CAST(NULL AS DATE)");
    case TipoVuoto::Intero:
        return QStringLiteral("CAST(NULL AS INTEGER)");
    case TipoVuoto::Numero:
        return QStringLiteral("CAST(NULL AS NUMERIC(19,4))");
    }
    return QStringLiteral("NULL");
}

QString NulliPrimi(Motore m, const QString &espressione)
{
    // SQL Server orders Null first and knows no NULLS FIRST.
    if (m == Motore::SqlServer)
        return espressione;
    return espressione + QStringLiteral(" NULLS FIRST");
}

QString DataONull(Motore m, const QString &colonna)
{
    if (m != Motore::SQLite)
        return colonna;
    return QStringLiteral("data_o_null(%1)").arg(colonna);
}

QString AnnoMese(Motore m, const QString &colonna)
{
    switch (m) {
    case Motore::SQLite:
        return QStringLiteral("CAST(strftime('%Y%m', %1) AS INTEGER)").arg(DataONull(m, colonna));
    case Motore::PostgreSQL:
        return QStringLiteral("CAST(EXTRACT(YEAR FROM %1) * 100 + EXTRACT(MONTH FROM %1) AS INTEGER)")
            .arg(colonna);
    case Motore::SqlServer:
        return QStringLiteral("(YEAR(%1) * 100 + MONTH(%1))").arg(colonna);
    case Motore::AltroOdbc:
        break;
    }
    return QStringLiteral("({fn YEAR(%1)} * 100 + {fn MONTH(%1)})").arg(colonna);
}

QString Indicatore(const QString &colonna)
{
    return QStringLiteral("UPPER(TRIM(COALESCE(%1, '')))").arg(colonna);
}

namespace
{
// A value as a flag or a kind is written: '' or ASCII letters in upper case and digits. The SQL
// literals below are made of such values only.
bool ValoreIndicatore(const QString &valore)
{
    return std::all_of(valore.cbegin(), valore.cend(),
                       [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'); });
}

// Every way a value may be stored with its letters in either case: "IS", "iS", "Is", "is".
QStringList Scritture(const QString &valore)
{
    QStringList scritture{QString()};
    for (const QChar c : valore) {
        QStringList prossime;
        for (const QString &inizio : std::as_const(scritture)) {
            prossime << inizio + c;
            if (c >= u'A' && c <= u'Z')
                prossime << inizio + QChar(c.unicode() + (u'a' - u'A'));
        }
        scritture = prossime;
    }
    return scritture;
}

QString Letterale(const QString &valore)
{
    return QLatin1Char('\'') + valore + QLatin1Char('\'');
}

QString UgualeA(const QString &espressione, const QStringList &valori)
{
    QStringList letterali;
    for (const QString &v : valori)
        letterali << Letterale(v);
    if (letterali.size() == 1)
        return espressione + QStringLiteral(" = ") + letterali.first();
    return espressione + QStringLiteral(" IN (") + letterali.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The row-by-row test. The value as stored is compared first, by the column's own collation, which
// for a flag is case-blind as for a key (NOCASE, citext): a letter in either case is the letter, as
// a plain comparison reads it. One equality per value, the value asked first: on the embedded
// database an IN list reads the column twice and tests it for Null on every row, and a longer one
// builds a table on every run of the statement. Only a value longer than the shortest one asked can
// hold blanks to trim, so that no function runs on a flag stored as asked; TRIM drops the collation,
// hence both cases there. Null is none, tested last: a flag is seldom Null.
QString RigaPerRiga(const QString &colonna, const QStringList &valori)
{
    QStringList confronti, trimmati;
    qsizetype lunghezza = std::numeric_limits<qsizetype>::max();
    for (const QString &valore : valori) {
        if (valore.isEmpty())
            continue;
        lunghezza = std::min(lunghezza, valore.size());
        confronti << colonna + QStringLiteral(" = ") + Letterale(valore);
        trimmati += Scritture(valore);
    }
    const bool vuoto = valori.contains(QString());
    if (vuoto) {
        // None is also a lone blank, as stored; more blanks are trimmed.
        confronti << colonna + QStringLiteral(" = ''") << colonna + QStringLiteral(" = ' '");
        trimmati << QString();
        lunghezza = 1;
    }
    confronti << QStringLiteral("(LENGTH(%1) > %2 AND %3)")
                     .arg(colonna, QString::number(lunghezza),
                          UgualeA(QStringLiteral("TRIM(%1)").arg(colonna), trimmati));
    // Null is none: taken with it, or read as false rather than unknown, so that NOT turns it over.
    if (vuoto)
        return QStringLiteral("(%1 OR %2 IS NULL)").arg(confronti.join(QStringLiteral(" OR ")), colonna);
    return QStringLiteral("((%1) IS TRUE)").arg(confronti.join(QStringLiteral(" OR ")));
}
} // namespace

namespace
{
QString CostruisciIndicatoreTra(const QString &colonna, const QStringList &valori, FormaIndicatore forma)
{
    if (forma == FormaIndicatore::RigaPerRiga)
        return RigaPerRiga(colonna, valori);
    // The index holds the text as stored: a letter is there in either case.
    QStringList scritti;
    for (const QString &valore : valori)
        scritti += Scritture(valore);
    return UgualeA(QStringLiteral("TRIM(COALESCE(%1, ''))").arg(colonna), scritti);
}
} // namespace

QString IndicatoreTra(const QString &colonna, const QStringList &valori, FormaIndicatore forma)
{
    Q_ASSERT_X(!valori.isEmpty() && std::all_of(valori.cbegin(), valori.cend(), ValoreIndicatore),
               "IndicatoreTra", "'' or letters in upper case and digits");
    // The engines build the same few tests again at every statement of every day they simulate:
    // each is built once per thread. The key cannot be taken for another: a column name and a
    // value hold no control character.
    thread_local QHash<QString, QString> fatti;
    QString chiave = colonna;
    chiave += QChar(forma == FormaIndicatore::RigaPerRiga ? u'\x1' : u'\x2');
    for (const QString &valore : valori) {
        chiave += valore;
        chiave += QChar(u'\x3');
    }
    const auto it = fatti.constFind(chiave);
    if (it != fatti.constEnd())
        return *it;
    QString sql = CostruisciIndicatoreTra(colonna, valori, forma);
    // A bound in case a caller ever builds columns without end.
    if (fatti.size() >= 4096)
        fatti.clear();
    fatti.insert(chiave, sql);
    return sql;
}

QString IndicatoreFuori(const QString &colonna, const QStringList &valori, FormaIndicatore forma)
{
    return QStringLiteral("NOT (") + IndicatoreTra(colonna, valori, forma) + QLatin1Char(')');
}

QString IndicatoreDi(const QString &valore)
{
    qsizetype inizio = 0, fine = valore.size();
    while (inizio < fine && valore.at(inizio) == u' ')
        ++inizio;
    while (fine > inizio && valore.at(fine - 1) == u' ')
        --fine;
    return ChiaveDi(valore.mid(inizio, fine - inizio));
}

bool IndicatoreLeggibile(const QString &valore)
{
    const QString letto = IndicatoreDi(valore);
    return std::all_of(letto.cbegin(), letto.cend(), [](QChar c) { return c > u' ' && c <= u'~'; });
}

QString IndicatoreIllegibile(Motore m, const QString &colonna)
{
    // '!' to '~' is printable ASCII but the blank: TRIM has taken the blanks around the value.
    const QString letto = QStringLiteral("TRIM(COALESCE(%1, ''))").arg(colonna);
    switch (m) {
    case Motore::SQLite:
        return letto + QStringLiteral(" GLOB '*[^!-~]*'");
    case Motore::PostgreSQL:
        // As text: the case-blind match of citext is not asked for.
        return QStringLiteral("CAST(%1 AS TEXT) ~ '[^!-~]'").arg(letto);
    case Motore::SqlServer:
        return letto + QStringLiteral(" COLLATE Latin1_General_BIN LIKE '%[^!-~]%'");
    case Motore::AltroOdbc:
        break;
    }
    return QStringLiteral("1 = 1");
}

QString Chiave(const QString &colonna)
{
    return QStringLiteral("UPPER(COALESCE(%1, ''))").arg(colonna);
}

QString ChiaveUguale(const QString &colonna)
{
    return Chiave(colonna) + QStringLiteral(" = UPPER(?)");
}

QString ChiaviUguali(const QString &a, const QString &b)
{
    return Chiave(a) + QStringLiteral(" = ") + Chiave(b);
}

QString ChiaveDi(const QString &chiave)
{
    QString forma = chiave;
    for (QChar &c : forma)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return forma;
}

bool StessaChiave(const QString &a, const QString &b)
{
    return a.size() == b.size() && ChiaveDi(a) == ChiaveDi(b);
}

QString NumeroONull(Motore m, const QString &colonna)
{
    if (m != Motore::SQLite)
        return colonna;
    return QStringLiteral("numero_o_null(%1)").arg(colonna);
}

QString ConfrontaData(Motore m, const QString &colonna, Confronto confronto)
{
    switch (confronto) {
    case Confronto::DalGiorno:
        return IntervalloDate(m, colonna, true, false);
    case Confronto::FinoAlGiorno:
        return IntervalloDate(m, colonna, false, true);
    case Confronto::PrimaDel:
    case Confronto::DopoIl:
        break;
    }
    const bool prima = confronto == Confronto::PrimaDel;
    if (m != Motore::SQLite)
        return colonna + (prima ? QStringLiteral(" < ?") : QStringLiteral(" > ?"));
    // "after a day" is "from the next day on": see IntervalloDate.
    return QStringLiteral("(") + colonna +
           (prima ? QStringLiteral(" < ?") : QStringLiteral(" >= date(?, '+1 day')")) +
           QStringLiteral(" AND ") + DataONull(m, colonna) + QStringLiteral(" IS NOT NULL)");
}

QString IntervalloDate(Motore m, const QString &colonna, bool dal, bool al)
{
    QStringList estremi;
    if (m != Motore::SQLite) {
        if (dal)
            estremi << colonna + QStringLiteral(" >= ?");
        if (al)
            estremi << colonna + QStringLiteral(" <= ?");
        return estremi.join(QStringLiteral(" AND "));
    }
    // A date's text begins with its day, so the day's order is the text's: "on or before a day" is
    // "below the next day", whatever time follows the day. The bare column stays on the left, on
    // its index; the rule then leaves out the texts of that stretch that are no date.
    if (dal)
        estremi << colonna + QStringLiteral(" >= ?");
    if (al)
        estremi << colonna + QStringLiteral(" < date(?, '+1 day')");
    if (estremi.isEmpty())
        return {};
    return QStringLiteral("(") + estremi.join(QStringLiteral(" AND ")) + QStringLiteral(" AND ") +
           DataONull(m, colonna) + QStringLiteral(" IS NOT NULL)");
}

namespace
{
// The number of the n digits from i, or -1 when one of them is no digit.
template <typename Car> int Cifre(const Car *t, qsizetype i, int n)
{
    int valore = 0;
    for (qsizetype k = i; k < i + n; ++k) {
        const auto c = static_cast<char16_t>(t[k]);
        if (c < u'0' || c > u'9')
            return -1;
        valore = valore * 10 + (c - u'0');
    }
    return valore;
}

// The rule of DataDaTesto on a text of either width (the values read in C++, the bytes the embedded
// database hands its function): true when the text is a date, its first ten characters the day.
template <typename Car> bool EData(const Car *t, qsizetype n)
{
    const auto a = [t](qsizetype i) { return static_cast<char16_t>(t[i]); };
    if (n < 10 || a(4) != u'-' || a(7) != u'-')
        return false;
    const int anno = Cifre(t, 0, 4);
    const int mese = Cifre(t, 5, 2);
    const int giorno = Cifre(t, 8, 2);
    if (anno < 0 || mese < 0 || giorno < 0)
        return false;
    qsizetype i = 10;
    // A time of day: hh:mm, then :ss and a fraction.
    if (i < n && (a(i) == u'T' || a(i) == u' ') && i + 6 <= n && a(i + 3) == u':') {
        const int ore = Cifre(t, i + 1, 2);
        const int minuti = Cifre(t, i + 4, 2);
        if (ore >= 0 && ore <= 23 && minuti >= 0 && minuti <= 59) {
            i += 6;
            if (i + 3 <= n && a(i) == u':') {
                const int secondi = Cifre(t, i + 1, 2);
                if (secondi < 0 || secondi > 59)
                    return false;
                i += 3;
                if (i < n && a(i) == u'.') {
                    ++i;
                    const qsizetype inizio = i;
                    while (i < n && Cifre(t, i, 1) >= 0)
                        ++i;
                    if (i == inizio)
                        return false;
                }
            }
        } else if (a(i) == u'T') {
            return false;
        }
    }
    // Blanks may follow; anything else (a zone, a letter, a time that is none) makes it no date.
    for (; i < n; ++i)
        if (a(i) != u' ')
            return false;
    // QDate knows no year 0 and no 30 February: both stay invalid.
    return QDate::isValid(anno, mese, giorno);
}
} // namespace

QDate DataDaTesto(const QString &testo)
{
    // Read by hand: the embedded database asks it of every row a check or a range reads.
    if (!EData(testo.utf16(), testo.size()))
        return QDate();
    return QDate(Cifre(testo.utf16(), 0, 4), Cifre(testo.utf16(), 5, 2), Cifre(testo.utf16(), 8, 2));
}

bool GiornoDaTesto(const char *testo, qsizetype byte)
{
    return EData(reinterpret_cast<const unsigned char *>(testo), byte);
}

std::optional<double> NumeroDaTesto(const QString &testo)
{
    return UtilComuni::NumeroTesto(testo);
}

} // namespace DbDialetto
