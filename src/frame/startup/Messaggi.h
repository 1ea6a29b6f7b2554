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
// there is one, between the optional leading and trailing texts.
QString TestoErrore(int numero, const QString &descrizione, const QString &sorgente = {},
                    const QString &prima = {}, const QString &dopo = {});
// Shows the standard error text with one "&Ok" button.
void MsgErrfrm(int numero, const QString &descrizione, const QString &sorgente = {});

} // namespace Messaggi
