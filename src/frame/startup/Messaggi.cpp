/*
 * Keeps the installed handlers and passes each message, question and splash caption on to them,
 * with a fallback for a run that has none. The Imposta functions replace a handler and the showing
 * functions look it up at each call, so a handler installed later takes effect at once. The text
 * functions only build strings, except MsgErrfrm, which builds one and shows it.
 */
#include "Messaggi.h"

#include "DbConnessioni.h"

#include <QTextStream>

namespace Messaggi
{
namespace
{

// A static inside the function is built at its first use, so a handler can be installed while
// other files' globals are still being initialised. Until then it is empty, which the callers
// test.
Gestore &gestore()
{
    static Gestore g;
    return g;
}

GestoreInput &gestoreInput()
{
    static GestoreInput g;
    return g;
}

GestoreConnessione &gestoreConnessione()
{
    static GestoreConnessione g;
    return g;
}

} // namespace

void ImpostaGestore(Gestore g)
{
    gestore() = std::move(g);
}

void ImpostaGestoreInput(GestoreInput g)
{
    gestoreInput() = std::move(g);
}

void ImpostaGestoreConnessione(GestoreConnessione g)
{
    gestoreConnessione() = std::move(g);
}

int Mostra(const QString &testo, const QStringList &pulsanti, Icona icona, const QString &titolo)
{
    if (gestore())
        return gestore()(Messaggio{testo, pulsanti, icona, titolo});
    // Without windows nobody can answer: the text goes to the standard error output.
    QTextStream(stderr) << testo << '\n';
    return 0;
}

std::optional<QString> Chiedi(const QString &prompt, const QString &titolo, const QString &proposta)
{
    if (gestoreInput())
        return gestoreInput()(prompt, titolo, proposta);
    return std::nullopt;
}

void MostraConnessione(const QString &caption)
{
    if (gestoreConnessione())
        gestoreConnessione()(caption);
}

void NascondiConnessione()
{
    MostraConnessione(QString());
}

QString TestoErrore(int numero, const QString &descrizione, const QString &sorgente, const QString &prima,
                    const QString &dopo)
{
    // The short form needs both no number and no source. Otherwise the parts are joined in order:
    // 53, "File assente" and "Apri" give "Errore(53): File assente - Apri".
    if (numero == 0 && sorgente.isEmpty() && DbConnessioni::EMsgInUso(descrizione))
        return descrizione;
    QString t = prima;
    if (numero != 0)
        t += QStringLiteral("Errore(") + QString::number(numero) + QStringLiteral("): ");
    t += descrizione;
    if (!sorgente.isEmpty())
        t += QStringLiteral(" - ") + sorgente;
    return t + dopo;
}

void AggiungiErrore(QString &testo, const QString &errore)
{
    // Once the text is the busy message, later errors are dropped; a busy message that arrives
    // later replaces what was gathered.
    if (errore.isEmpty() || DbConnessioni::EMsgInUso(testo))
        return;
    if (DbConnessioni::EMsgInUso(errore))
        testo = errore;
    else
        testo += (testo.isEmpty() ? QString() : QStringLiteral("\r\n")) + errore;
}

QString ErroreDelPasso(const QString &frase, int numero, const QString &descrizione)
{
    if (DbConnessioni::EMsgInUso(descrizione))
        return descrizione;
    if (numero == 0)
        return frase + QStringLiteral(": ") + descrizione;
    return frase + QStringLiteral(": errore ") + QString::number(numero) + u' ' + descrizione;
}

void MsgErrfrm(int numero, const QString &descrizione, const QString &sorgente)
{
    Mostra(TestoErrore(numero, descrizione, sorgente));
}

} // namespace Messaggi
