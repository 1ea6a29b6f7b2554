#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Every message, question and input the frame shows goes through here, so that the routines
// without windows can ask the user and the windows library decides how. The windows library
// installs its handlers at start; tests install their own to read and answer the messages.
namespace Messaggi
{

enum class Icona { Nessuna, Critica, Domanda, Esclamazione, Informazione };

struct Messaggio {
    QString testo;
    QStringList pulsanti; // captions, "&" marks the access key
    Icona icona = Icona::Nessuna;
    QString titolo;
};

// Answers the 1-based number of the button pressed; 0 when nobody answered.
using Gestore = std::function<int(const Messaggio &)>;
// Answers the text typed, nullopt for Cancel.
using GestoreInput = std::function<std::optional<QString>(const QString &prompt, const QString &titolo,
                                                          const QString &proposta)>;
// Shows (a non-empty caption) or hides (empty) the connection splash window.
using GestoreConnessione = std::function<void(const QString &caption)>;

void ImpostaGestore(Gestore gestore);
void ImpostaGestoreInput(GestoreInput gestore);
void ImpostaGestoreConnessione(GestoreConnessione gestore);

int Mostra(const QString &testo, const QStringList &pulsanti = {QStringLiteral("&Ok")},
           Icona icona = Icona::Nessuna, const QString &titolo = {});
std::optional<QString> Chiedi(const QString &prompt, const QString &titolo, const QString &proposta);
void MostraConnessione(const QString &caption);
void NascondiConnessione();

// The standard error text: "Errore(" number "): " description, " - " and the source when
// there is one, between the optional leading and trailing texts. An error without a number (0)
// shows none: its description (and source) between the texts; and when that description is the
// company file busy with another terminal's write (DbConnessioni::MsgInUso), that message alone.
QString TestoErrore(int numero, const QString &descrizione, const QString &sorgente = {},
                    const QString &prima = {}, const QString &dopo = {});
// The error line of a step: frase, ": errore ", the number, a blank and the description. Without a
// number (0) frase, ": " and the description; the busy company file's message alone, whatever its
// number, since every step of a run says it in the same words.
QString ErroreDelPasso(const QString &frase, int numero, const QString &descrizione);
// Adds an error text to those of a run, a line break between them. The busy company file's
// message, once met, is the whole text: alone, and said once.
void AggiungiErrore(QString &testo, const QString &errore);
// Shows the standard error text with one "&Ok" button.
void MsgErrfrm(int numero, const QString &descrizione, const QString &sorgente = {});

} // namespace Messaggi
