#include "RigheMancanti.h"

#include "DbRecordset.h"

#include <QHash>

namespace RigheMancanti
{

// In one pass: a value holding "%1" stays as it is.
QString Compila(const QString &testo, const QStringList &valori)
{
    QString fatto;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo.at(i);
        if (c == u'%' && i + 1 < testo.size() && testo.at(i + 1).isDigit()) {
            const int n = testo.at(i + 1).digitValue();
            if (n >= 1 && n <= valori.size()) {
                fatto += valori.at(n - 1);
                ++i;
                continue;
            }
        }
        fatto += c;
    }
    return fatto;
}

bool Cerca(DbConnessioni &db, const QString &conn, const Selezione &sel, const QList<Ricerca> &ricerche,
           QStringList &trovati, QString *errore)
{
    trovati.clear();
    if (ricerche.isEmpty())
        return true;
    QStringList colonne, manca;
    for (qsizetype i = 0; i < sel.documento.size(); ++i)
        colonne << QStringLiteral("%1 AS SfDoc%2").arg(sel.documento.at(i)).arg(i);
    for (qsizetype r = 0; r < ricerche.size(); ++r) {
        const Ricerca &ric = ricerche.at(r);
        colonne << QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END AS SfManca%2").arg(ric.manca).arg(r);
        for (qsizetype v = 0; v < ric.valori.size(); ++v)
            colonne << QStringLiteral("%1 AS SfValore%2x%3").arg(ric.valori.at(v)).arg(r).arg(v);
        manca << QLatin1Char('(') + ric.manca + QLatin1Char(')');
    }
    QString sql = QStringLiteral("SELECT ") + colonne.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                  sel.da + QStringLiteral(" WHERE ");
    if (!sel.dove.isEmpty())
        sql += QLatin1Char('(') + sel.dove + QStringLiteral(") AND ");
    sql += QLatin1Char('(') + manca.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    if (!sel.ordine.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + sel.ordine;

    DbRecordset rs;
    const QString h = rs.Apri(db, conn, sql, sel.parametri, DbRecordset::SoloLettura);
    if (h.isEmpty()) {
        if (errore)
            *errore = rs.UltimoErrore();
        return false;
    }
    // A document of several rows (lines, a header copied into working twins) is named once, with every
    // text of its rows once.
    QHash<QString, qsizetype> posizione;
    QList<QStringList> motivi;
    QStringList documenti;
    bool letto = true;
    for (; !rs.Vuoto(h) && !rs.Fine(h);) {
        QList<Variant> chiave;
        for (qsizetype i = 0; i < sel.documento.size(); ++i)
            chiave << rs.CampoNull(h, QStringLiteral("SfDoc%1").arg(i));
        const QString documento = sel.nome(chiave);
        auto it = posizione.constFind(documento);
        if (it == posizione.constEnd()) {
            it = posizione.insert(documento, documenti.size());
            documenti << documento;
            motivi << QStringList();
        }
        QStringList &suoi = motivi[*it];
        for (qsizetype r = 0; r < ricerche.size(); ++r) {
            if (rs.Campo(h, QStringLiteral("SfManca%1").arg(r)).toString() != u"1")
                continue;
            QStringList valori;
            for (qsizetype v = 0; v < ricerche.at(r).valori.size(); ++v)
                valori << rs.Campo(h, QStringLiteral("SfValore%1x%2").arg(r).arg(v)).toString();
            const QString testo = Compila(ricerche.at(r).testo, valori);
            if (!suoi.contains(testo))
                suoi << testo;
        }
        if (!rs.Succ(h) && !rs.Fine(h)) {
            letto = false;
            break;
        }
    }
    if (!letto && errore)
        *errore = rs.UltimoErrore();
    rs.Chiudi(h);
    for (qsizetype i = 0; i < documenti.size(); ++i)
        trovati << documenti.at(i) + QStringLiteral(": ") + motivi.at(i).join(QStringLiteral("; "));
    return letto;
}

QString Memorizzata(const QString &colonna)
{
    return QStringLiteral("TRIM(COALESCE(%1, '')) <> ''").arg(colonna);
}

QString ContoMemorizzato(const QString &tabella)
{
    return QStringLiteral("(%1 OR %2 OR %3)")
        .arg(Memorizzata(tabella + QStringLiteral(".GruppoPartita")),
             Memorizzata(tabella + QStringLiteral(".MastroPartita")),
             Memorizzata(tabella + QStringLiteral(".ContoPartita")));
}

std::optional<bool> Esiste(DbConnessioni &db, const QString &conn, const QString &tabella,
                           const QString &condizione, const QList<Variant> &parametri, QString *errore)
{
    DbRecordset rs;
    const QString h =
        rs.Apri(db, conn, QStringLiteral("SELECT 1 AS Trovata FROM %1 WHERE %2").arg(tabella, condizione),
                parametri, DbRecordset::SoloLettura);
    if (h.isEmpty()) {
        if (errore)
            *errore = rs.UltimoErrore();
        return std::nullopt;
    }
    const bool esiste = !rs.Vuoto(h);
    rs.Chiudi(h);
    return esiste;
}

QString CodiceIva()
{
    return QStringLiteral("il codice IVA \"%1\" non è nella tabella dei codici IVA");
}

QString Causale()
{
    return QStringLiteral("la causale \"%1\" non è nella tabella delle causali");
}

QString Conto(const QString &riga)
{
    return QStringLiteral("il conto %2-%3-%4 di tipo '%1'") +
           (riga.isEmpty() ? QString() : QStringLiteral(" ") + riga) +
           QStringLiteral(" non è nel piano dei conti");
}

QString Stato()
{
    return QStringLiteral("lo stato \"%1\" del conto %2-%3-%4 non è nella tabella degli stati");
}

QString ContoSenzaTipo(const QString &riga)
{
    return QStringLiteral("il conto %1-%2-%3") + (riga.isEmpty() ? QString() : QStringLiteral(" ") + riga) +
           QStringLiteral(" non è nel piano dei conti");
}

QString RegistroIva()
{
    return QStringLiteral("il registro IVA di tipo \"%1\" e prefisso \"%2\" del %3 non è nella tabella dei"
                          " registri IVA");
}

QString RegistroIva(const QString &prefisso, int anno, const QString &tipoRegistro)
{
    return Compila(RegistroIva(), {tipoRegistro, prefisso, QString::number(anno)});
}

QString Esercizio(int anno)
{
    return QStringLiteral("l'anno contabile %1 non è negli esercizi (TabEseCoge)").arg(anno);
}

QString Messaggio(const QString &fermata, const QStringList &trovati)
{
    constexpr int Mostrati = 20;
    QString elenco = trovati.mid(0, Mostrati).join(QStringLiteral("\r\n"));
    if (trovati.size() > Mostrati)
        elenco += QStringLiteral("\r\n... e altri %1").arg(trovati.size() - Mostrati);
    return fermata + QStringLiteral(": questi documenti rimandano a dati che mancano:\r\n") + elenco +
           QStringLiteral("\r\nRipristinare i dati che mancano e ripetere.");
}

} // namespace RigheMancanti
