#pragma once

#include "Variant.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One message of the menu link. On the socket each message is a frame: a 32-bit big-endian
// length, then the message as a QDataStream (kind, id, name, arguments).
//   Richiesta  program -> menu: name = operation ("LeggiParam", ...), arguments its inputs
//   Comando    menu -> program: name = command ("fine", ...), arguments [id menu, secondary key, parameter]
//   Risposta   answer to either, same id: arguments [result, out value]
//   Errore     failed answer, same id: name = the reason
struct MessaggioMenu {
    enum class Tipo : quint8 { Richiesta = 1, Risposta = 2, Errore = 3, Comando = 4 };
    enum class Estrazione { Incompleto, Estratto, Malformato };

    static constexpr quint32 DimensioneMassima = 4 * 1024 * 1024;

    Tipo tipo = Tipo::Richiesta;
    quint32 id = 0;
    QString nome;
    QList<Variant> argomenti;

    Variant argomento(qsizetype i) const { return i < argomenti.size() ? argomenti.at(i) : Variant(); }

    // The frame to write on the socket; empty when the message exceeds the size bound.
    QByteArray frame() const;
    // Takes the first whole frame off the front of buffer. Malformato means the stream cannot
    // be trusted any more and the connection must be dropped.
    static Estrazione estrai(QByteArray &buffer, MessaggioMenu &messaggio);
};
