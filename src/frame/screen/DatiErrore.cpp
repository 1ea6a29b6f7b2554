/*
 * A caught exception becomes one record by being rethrown and sorted by type, and Testo turns that
 * record into a message.
 */
#include "DatiErrore.h"

#include "ErroreMenu.h"
#include "ErroreProgramma.h"
#include "Messaggi.h"
#include "UtilComuni.h"

#include <stdexcept>

DatiErrore DatiErrore::Corrente()
{
    return Da(std::current_exception());
}

DatiErrore DatiErrore::Da(std::exception_ptr errore)
{
    DatiErrore d;
    if (!errore)
        return d;
    try {
        // Rethrowing gives access to the type behind the pointer. The first clause that matches
        // wins, so a class derived from std::exception must stand above that clause, as bad_alloc
        // does.
        std::rethrow_exception(errore);
    } catch (const ErroreMenu &e) {
        // Only texts are taken from the menu's error, so it gets a fixed number.
        d.numero = UtilComuni::ErrChiamataNonValida;
        d.descrizione = e.descrizione();
        d.sorgente = e.sorgente().isEmpty() ? QStringLiteral("MenuClient") : e.sorgente();
    } catch (const ErroreProgramma &e) {
        d.numero = e.numero();
        d.descrizione = e.descrizione();
        d.sorgente = e.sorgente();
    } catch (const UtilComuni::ErroreConversione &e) {
        d.numero = e.numero();
        d.descrizione = e.descrizione();
        d.sorgente = QStringLiteral("UtilComuni");
    } catch (const ErroreValuta &e) {
        d.numero = e.numero();
        d.descrizione = QString::fromUtf8(e.what());
    } catch (const std::bad_alloc &) {
        d.numero = UtilComuni::ErrMemoriaEsaurita;
        d.descrizione = QStringLiteral("Memoria esaurita");
    } catch (const std::exception &e) {
        // An error of the program's own carries no number, and the texts show none.
        d.descrizione = QString::fromUtf8(e.what());
    } catch (...) {
        d.descrizione = QStringLiteral("Errore sconosciuto");
    }
    d.numero = UtilComuni::NumeroErrore(d.numero);
    return d;
}

QString DatiErrore::Testo(const std::optional<QString> &pvError, const std::optional<qint32> &pverr,
                          const QString &prima, const QString &dopo) const
{
    // A number passed in is used as it is; the field, which is public and may have been set
    // directly, is normalised again.
    const qint32 n = pverr ? *pverr : UtilComuni::NumeroErrore(numero);
    QString t;
    // A text passed in, even an empty one, replaces both description and source.
    if (pvError)
        t = *pvError;
    else
        t = sorgente.isEmpty() ? descrizione : descrizione + QStringLiteral(" - ") + sorgente;
    return Messaggi::TestoErrore(n, t, {}, prima, dopo);
}
