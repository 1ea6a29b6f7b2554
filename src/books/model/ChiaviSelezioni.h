#pragma once

#include "AppoTemp.h"
#include "UtilComuni.h"
#include "Variant.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <type_traits>
#include <utility>

class DbConnessioni;

// The selections a book window keeps in its scratch rows, one row a key (AppoTemp): the register
// windows and the journal name their keys in a table of their own and share how the rows are
// written and read back.
namespace ChiaviSelezioni
{

enum Tipo { Testo = 1, Numero = 2, DataT = 3 };

inline const QString MsgSalva =
    QStringLiteral("Errore durante la creazione del file temporaneo delle selezioni");
inline const QString MsgRileggi = QStringLiteral("Errore durante la lettura delle selezioni");

// One saved key: its name, value column and how the selection is written and read back.
template <typename S> struct Chiave {
    const char *nome;
    int tipo;
    std::function<Variant(const S &)> leggi;
    std::function<void(S &, const Variant &)> scrivi;
};

template <typename S, typename T> Chiave<S> Num(const char *nome, T S::*membro)
{
    return {nome, Numero, [membro](const S &s) { return Variant(double(s.*membro)); },
            [membro](S &s, const Variant &v) {
                if constexpr (std::is_same_v<T, double>)
                    s.*membro = UtilComuni::ADouble(v);
                else if constexpr (std::is_same_v<T, qint32>)
                    s.*membro = UtilComuni::ALong(v);
                else
                    s.*membro = UtilComuni::AInteger(v);
            }};
}

template <typename S> Chiave<S> Dat(const char *nome, QDate S::*membro)
{
    return {nome, DataT, [membro](const S &s) { return Variant(s.*membro); },
            [membro](S &s, const Variant &v) { s.*membro = UtilComuni::AData(v); }};
}

template <typename S> Chiave<S> Txt(const char *nome, QString S::*membro)
{
    return {nome, Testo, [membro](const S &s) { return Variant(s.*membro); },
            [membro](S &s, const Variant &v) { s.*membro = v.toString(); }};
}

// Writes the keys in their order under utente and idPrg, stopping at the first row that cannot
// be written. 0 on success; 1 with the reason in errore.
template <typename S>
int Scrivi(DbConnessioni &db, const QString &conn, const QString &utente, const QString &idPrg, const S &sel,
           const QList<Chiave<S>> &chiavi, QString *errore = nullptr)
{
    for (const Chiave<S> &c : chiavi) {
        if (AppoTemp::ScriviAppoTemp(db, conn, utente, idPrg, QString::fromLatin1(c.nome), c.leggi(sel),
                                     c.tipo, errore) != 0)
            return 1;
    }
    return 0;
}

// How a reading treats a key without its row.
enum class Mancante {
    Errore,  // stops with MsgRileggi, as a reading error does
    Lasciata // leaves the selection as it is; a reading error stops with its own reason
};

// Reads the keys back from the primo-th on under utente and idPrg, stopping at the first that
// cannot be read. 0 on success; 1 with the message in errore.
template <typename S>
int Rileggi(DbConnessioni &db, const QString &conn, const QString &utente, const QString &idPrg, S &sel,
            const QList<Chiave<S>> &chiavi, qsizetype primo, Mancante mancante, QString *errore)
{
    for (qsizetype i = primo; i < chiavi.size(); ++i) {
        const Chiave<S> &c = chiavi.at(i);
        QString motivo;
        const Variant v =
            AppoTemp::LeggiAppoTemp(db, conn, utente, idPrg, QString::fromLatin1(c.nome), c.tipo, &motivo);
        const bool senzaRiga = v.toString() == u"~";
        if (!motivo.isEmpty() || (senzaRiga && mancante == Mancante::Errore)) {
            if (errore)
                *errore = mancante == Mancante::Errore ? MsgRileggi : motivo;
            return 1;
        }
        if (!senzaRiga)
            c.scrivi(sel, v);
    }
    return 0;
}

// Rows of some keys as they stood under one terminal and program: each key's name, value column and
// value ("~" for a key without its row), to be put back as they were (Ripristina).
struct Fotografia {
    struct Riga {
        QString nome;
        int tipo = Testo;
        Variant valore;
    };
    QString utente;
    QString idPrg;
    QList<Riga> righe;
};

// Reads the keys' rows under utente and idPrg into foto. 0 on success; 1 with the reason in errore.
template <typename S>
int Fotografa(DbConnessioni &db, const QString &conn, const QString &utente, const QString &idPrg,
              const QList<Chiave<S>> &chiavi, Fotografia &foto, QString *errore)
{
    foto = Fotografia{utente, idPrg, {}};
    for (const Chiave<S> &c : chiavi) {
        QString motivo;
        const QString nome = QString::fromLatin1(c.nome);
        const Variant v = AppoTemp::LeggiAppoTemp(db, conn, utente, idPrg, nome, c.tipo, &motivo);
        if (!motivo.isEmpty()) {
            if (errore)
                *errore = motivo;
            return 1;
        }
        foto.righe << Fotografia::Riga{nome, c.tipo, v};
    }
    return 0;
}

// Puts the rows back as foto holds them: a key that had no row loses the one written since; a row that
// stands as foto holds it is not written. 0 on success; 1 with the reason in errore.
int Ripristina(DbConnessioni &db, const QString &conn, const Fotografia &foto, QString *errore);

// Every member of sel back to its initial value but the ones named, which the window keeps
// across requests.
template <typename S, typename... M> void AzzeraTranne(S &sel, M S::*...tenuti)
{
    S vuota;
    ((vuota.*tenuti = std::move(sel.*tenuti)), ...);
    sel = std::move(vuota);
}

} // namespace ChiaviSelezioni
