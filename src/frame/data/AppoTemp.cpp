#include "AppoTemp.h"

#include "Data.h"
#include "DbConnessioni.h"
#include "SelezioneAperta.h"

#include <QStringList>

namespace AppoTemp
{

namespace
{

const QStringList &ColonneValore()
{
    static const QStringList colonne = {QStringLiteral("ValoreStringa"), QStringLiteral("ValoreNumero"),
                                        QStringLiteral("ValoreData"), QStringLiteral("Valorememo")};
    return colonne;
}

bool TipoValido(int tipo)
{
    return tipo >= 1 && tipo <= 4;
}

QString TestoTipoNonValido(int tipo)
{
    return QStringLiteral("Tipo di valore non ammesso per la tabella di appoggio: %1").arg(tipo);
}

int Fallito(const QString &motivo, QString *errore)
{
    if (errore)
        *errore = motivo;
    return 1;
}

// The value as the column of its type receives it; Null for the empty date.
bool ValorePerColonna(const Variant &valore, int tipo, Variant &out)
{
    switch (tipo) {
    case 1:
    case 4:
        out = Variant(valore.toString());
        return true;
    case 2:
        out = Variant(valore.toDouble());
        return true;
    default: {
        if (valore.isEmpty() || valore.isNull()) {
            out = Variant::Null();
            return true;
        }
        if (valore.tipo() == Variant::Tipo::String) {
            const QString testo = valore.toString().trimmed();
            if (testo.isEmpty() || testo == QLatin1String("01/01/100")) {
                out = Variant::Null();
                return true;
            }
        }
        if (valore.tipo() != Variant::Tipo::Date && valore.tipo() != Variant::Tipo::String)
            return false;
        const QDate data = valore.toDate();
        if (Data::EVuota(data)) {
            // A date the utility reads as empty: only the mark itself may mean "no date".
            if (valore.tipo() == Variant::Tipo::String)
                return false;
            out = Variant::Null();
            return true;
        }
        out = Variant(data);
        return true;
    }
    }
}

} // namespace

int CancAppoTemp(DbConnessioni &db, const QString &conn, const QString &utente, const QString &idProgramma,
                 QString *errore)
{
    const auto esito =
        db.Esegui(conn, QStringLiteral("DELETE FROM AppoggioTemp WHERE Utente = ? AND IdProgramma = ?"),
                  {utente, idProgramma});
    return esito.ok() ? 0 : Fallito(esito.errore, errore);
}

int ScriviAppoTemp(DbConnessioni &db, const QString &conn, const QString &utente, const QString &idProgramma,
                   const QString &idCampo, const Variant &valore, int tipo, QString *errore)
{
    if (!TipoValido(tipo))
        return Fallito(TestoTipoNonValido(tipo), errore);
    Variant daScrivere;
    if (!ValorePerColonna(valore, tipo, daScrivere))
        return Fallito(QStringLiteral("Data non valida per %1: %2").arg(idCampo, valore.toString()), errore);

    // One row per name (the table's unique key): update it, or add it when there is none.
    // The other value columns are cleared so that a row always holds one value. A Null goes as
    // the literal NULL, so every server knows the type of each bound value from its column.
    const QString &colonna = ColonneValore().at(tipo - 1);
    const bool nullo = daScrivere.isNull();
    QStringList assegnazioni;
    for (const QString &c : ColonneValore())
        assegnazioni << c + (c == colonna && !nullo ? QStringLiteral(" = ?") : QStringLiteral(" = NULL"));
    QList<Variant> parametri;
    if (!nullo)
        parametri << daScrivere;
    parametri << utente << idProgramma << idCampo;
    const auto aggiorna =
        db.Esegui(conn,
                  QStringLiteral("UPDATE AppoggioTemp SET %1 WHERE Utente = ? AND IdProgramma = ? "
                                 "AND IdCampo = ?")
                      .arg(assegnazioni.join(QStringLiteral(", "))),
                  parametri);
    if (!aggiorna.ok())
        return Fallito(aggiorna.errore, errore);
    if (aggiorna.righe > 0)
        return 0;

    QList<Variant> valori{utente, idProgramma, idCampo};
    if (!nullo)
        valori << daScrivere;
    const auto inserisci = db.Esegui(
        conn,
        QStringLiteral("INSERT INTO AppoggioTemp (Utente, IdProgramma, IdCampo, %1) VALUES (?, ?, ?, %2)")
            .arg(colonna, nullo ? QStringLiteral("NULL") : QStringLiteral("?")),
        valori);
    return inserisci.ok() ? 0 : Fallito(inserisci.errore, errore);
}

Variant LeggiAppoTemp(DbConnessioni &db, const QString &conn, const QString &utente,
                      const QString &idProgramma, const QString &idCampo, int tipo, QString *errore)
{
    const Variant nessuna(QStringLiteral("~"));
    if (!TipoValido(tipo)) {
        Fallito(TestoTipoNonValido(tipo), errore);
        return nessuna;
    }
    const QString &colonna = ColonneValore().at(tipo - 1);
    SelezioneAperta sel(
        db, conn,
        QStringLiteral("SELECT AppoggioTemp.%1 FROM AppoggioTemp WHERE Utente = ? AND IdProgramma = ? "
                       "AND IdCampo = ?")
            .arg(colonna),
        {utente, idProgramma, idCampo});
    if (!sel.Aperta()) {
        Fallito(sel.Errore(), errore);
        return nessuna;
    }
    // The unique key allows one row; should a database lack it, the last row read wins.
    Variant risultato = nessuna;
    while (!sel.Rs().Fine(sel.Handle())) {
        risultato = sel.Rs().Campo(sel.Handle(), colonna);
        if (!sel.Rs().Succ(sel.Handle()))
            break;
    }
    return risultato;
}

} // namespace AppoTemp
