#include "ValoriIgnotiCassa.h"

#include "DbDialetto.h"
#include "DbRecordset.h"
#include "ElencoIndicatori.h"
#include "UtilComuni.h"

#include <functional>

namespace ValoriIgnotiCassa
{

// Every case of a letter listed, with no UPPER on each row of a long list.
QString TipoConto(const QString &colonna, const QString &tipo)
{
    return DbDialetto::IndicatoreTra(colonna, {tipo}, DbDialetto::FormaIndicatore::Indice);
}

QString Lato(const QString &colonna, const QString &lato)
{
    return DbDialetto::IndicatoreTra(colonna, {lato}, DbDialetto::FormaIndicatore::Indice);
}

namespace
{

bool Leggi(DbConnessioni &db, const QString &conn, const QString &sql,
           const std::function<QString(DbRecordset &, const QString &)> &voce, QStringList &trovati,
           QString *errore)
{
    DbRecordset rs;
    const QString h = rs.Apri(db, conn, sql);
    if (h.isEmpty()) {
        if (errore)
            *errore = rs.UltimoErrore();
        return false;
    }
    // A header copied into the working twins is found in both.
    for (; !rs.Fine(h); rs.Succ(h)) {
        const QString testo = voce(rs, h);
        if (!trovati.contains(testo))
            trovati << testo;
    }
    rs.Chiudi(h);
    return true;
}

QString Fattura(DbRecordset &rs, const QString &h)
{
    const auto t = [&](const char *nome) { return rs.Campo(h, QString::fromLatin1(nome)).toString(); };
    QString numero = t("NumDoc");
    if (!t("PreDoc").trimmed().isEmpty())
        numero = t("PreDoc") + u'/' + numero;
    return QStringLiteral("fattura %1 del %2 conto %3-%4-%5")
        .arg(numero,
             UtilComuni::Formatta(Variant(UtilComuni::AData(rs.Campo(h, QStringLiteral("DataDoc")))),
                                  QStringLiteral("dd/mm/yyyy")),
             t("GruppoPartita"), t("MastroPartita"), t("ContoPartita"));
}

} // namespace

bool Cerca(DbConnessioni &db, const QString &conn, const QList<Tabelle> &tabelle, QStringList &trovati,
           QString *errore)
{
    trovati.clear();
    const QString colonne =
        QStringLiteral("SELECT %1.PreDoc AS PreDoc, %1.NumDoc AS NumDoc, %1.DataDoc AS DataDoc,"
                       " %1.GruppoPartita AS GruppoPartita, %1.MastroPartita AS MastroPartita,"
                       " %1.ContoPartita AS ContoPartita");
    for (const auto &[tes, incassi] : tabelle) {
        const QString tipi =
            colonne.arg(tes) +
            QStringLiteral(", PianoConti.Tipo AS Tipo FROM %1 INNER JOIN PianoConti ON %1.GruppoPartita ="
                           " PianoConti.Gruppo AND %1.MastroPartita = PianoConti.Mastro AND %1.ContoPartita ="
                           " PianoConti.Conto WHERE NOT ")
                .arg(tes) +
            DbDialetto::IndicatoreTra(QStringLiteral("PianoConti.Tipo"),
                                      {QStringLiteral("2"), QStringLiteral("3")},
                                      DbDialetto::FormaIndicatore::Indice) +
            QStringLiteral(" ORDER BY %1.Identif").arg(tes);
        const auto tipo = [](DbRecordset &rs, const QString &h) {
            return Fattura(rs, h) +
                   QStringLiteral(": il tipo del conto '%1' non è né '2' né '3'")
                       .arg(UtilComuni::ValoreVisibile(rs.Campo(h, QStringLiteral("Tipo")).toString()));
        };
        if (!Leggi(db, conn, tipi, tipo, trovati, errore))
            return false;
        if (incassi.isEmpty())
            continue;
        const QString lati =
            colonne.arg(tes) +
            QStringLiteral(
                ", %2.AnnoReg AS AnnoReg, %2.NumReg AS NumReg, %2.RigReg AS RigReg,"
                " %2.DareAvere AS DareAvere FROM %1 INNER JOIN %2 ON %1.Identif = %2.Identif WHERE NOT ")
                .arg(tes, incassi) +
            DbDialetto::IndicatoreTra(incassi + QStringLiteral(".DareAvere"),
                                      {QStringLiteral("D"), QStringLiteral("A")},
                                      DbDialetto::FormaIndicatore::Indice) +
            QStringLiteral(" ORDER BY %1.Identif, %2.AnnoReg, %2.NumReg, %2.RigReg").arg(tes, incassi);
        const auto lato = [](DbRecordset &rs, const QString &h) {
            return Fattura(rs, h) +
                   QStringLiteral(", incasso o pagamento della registrazione %1 %2 riga %3: ")
                       .arg(rs.Campo(h, QStringLiteral("AnnoReg")).toString(),
                            rs.Campo(h, QStringLiteral("NumReg")).toString(),
                            rs.Campo(h, QStringLiteral("RigReg")).toString()) +
                   ElencoIndicatori::SegnoNonValido(ElencoIndicatori::Di("MovPnCassaIncassi", "DareAvere"),
                                                    rs.Campo(h, QStringLiteral("DareAvere")).toString());
        };
        if (!Leggi(db, conn, lati, lato, trovati, errore))
            return false;
    }
    return true;
}

QString Messaggio(const QString &fermata, const QStringList &trovati)
{
    constexpr int Mostrati = 20;
    QString elenco = trovati.mid(0, Mostrati).join(QStringLiteral("\r\n"));
    if (trovati.size() > Mostrati)
        elenco += QStringLiteral("\r\n... e altri %1").arg(trovati.size() - Mostrati);
    return fermata +
           QStringLiteral(
               ": nelle fatture con IVA per cassa un tipo di conto o un segno ha un valore che non si"
               " sa leggere:\r\n") +
           elenco + QStringLiteral("\r\nCorreggerli e ripetere.");
}

} // namespace ValoriIgnotiCassa
