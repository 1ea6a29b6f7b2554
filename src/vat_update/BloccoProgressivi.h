#pragma once

#include <QString>
#include <memory>

class BloccoLibro;
class DbConnessioni;

namespace AggioIva
{

// A real VAT update commits the progressives batch by batch while it holds its lock
// (ChiaveBloccoAggiornamento) alone. A run that reads them to settle (a trial or definitive
// settlement from its checks to its storing, a recalculation, the cash-basis situation, a simulated
// update) holds the same lock shared for as long as it reads them: such runs go together, but never
// beside a real update, so that none reads them half written. Answers the lock held, or null with
// the user's message in messaggio (a real update runs, or the lock cannot be asked for). On a server
// take it outside a transaction (BloccoLibro).
std::unique_ptr<BloccoLibro> BloccaLetturaProgressivi(DbConnessioni &db, const QString &conn,
                                                      const QString &terminale, QString &messaggio);

// What a real update refused by such a run says: the holder's terminal, when known.
QString MsgLetturaProgressiviInCorso(const QString &detentore);

} // namespace AggioIva
