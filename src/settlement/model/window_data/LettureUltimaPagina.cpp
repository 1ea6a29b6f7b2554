/*
 * Turns the book chosen by PagineLibro::LibroChiusure into an UltimaPagina. The prefix is passed
 * on whether or not a register was found, tipoReg and pagina only when one was, and prefVendite
 * only when none was. A failed search returns before any of them is set.
 */
#include "LettureChiuIva.h"

#include "PagineLibro.h"

namespace LettureChiuIva
{

UltimaPagina LeggiUltimaPagina(DbConnessioni &db, const QString &conn, qint16 anno,
                               const QString &prefPersonale, const QString &prefVendite,
                               const QString &prefCorrispettivi)
{
    // The book is the page rule's (PagineLibro::LibroChiusure).
    UltimaPagina esito;
    PagineLibro::Chiusure libro;
    if (!PagineLibro::LibroChiusure(db, conn, anno, prefPersonale, prefVendite, prefCorrispettivi, libro,
                                    &esito.errore))
        return esito;
    esito.pref = libro.libro.pref;
    if (libro.trovato) {
        esito.trovata = true;
        esito.tipoReg = libro.libro.tipoReg;
        esito.pagina = libro.ultima;
    } else {
        esito.prefVendite = libro.vendite.pref;
    }
    return esito;
}

} // namespace LettureChiuIva
