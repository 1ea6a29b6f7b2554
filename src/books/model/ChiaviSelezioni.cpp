#include "ChiaviSelezioni.h"

#include "DbConnessioni.h"

namespace ChiaviSelezioni
{

int Ripristina(DbConnessioni &db, const QString &conn, const Fotografia &foto, QString *errore)
{
    for (const Fotografia::Riga &r : foto.righe) {
        // Only what changed is written back: where nothing was written (a company that cannot be written
        // refused the first row) nothing is written again, nor waited for again.
        QString lettura;
        const Variant attuale =
            AppoTemp::LeggiAppoTemp(db, conn, foto.utente, foto.idPrg, r.nome, r.tipo, &lettura);
        if (lettura.isEmpty() && attuale.toString() == r.valore.toString())
            continue;
        if (r.valore.toString() != u"~") {
            if (AppoTemp::ScriviAppoTemp(db, conn, foto.utente, foto.idPrg, r.nome, r.valore, r.tipo,
                                         errore) != 0)
                return 1;
            continue;
        }
        const auto esito = db.Esegui(
            conn,
            QStringLiteral("DELETE FROM AppoggioTemp WHERE Utente = ? AND IdProgramma = ? AND IdCampo = ?"),
            {Variant(foto.utente), Variant(foto.idPrg), Variant(r.nome)});
        if (!esito.ok()) {
            if (errore)
                *errore = esito.errore;
            return 1;
        }
    }
    return 0;
}

} // namespace ChiaviSelezioni
