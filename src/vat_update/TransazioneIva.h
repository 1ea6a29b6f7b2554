#pragma once

#include <QSqlDatabase>

// Transaction scope of one batch of the VAT update: begins on construction, rolls back
// unless committed, so no path leaves a transaction open.
class TransazioneIva
{
public:
    explicit TransazioneIva(QSqlDatabase db);
    ~TransazioneIva();
    TransazioneIva(const TransazioneIva &) = delete;
    TransazioneIva &operator=(const TransazioneIva &) = delete;

    // Raises ErroreIva when the commit fails (the transaction is then rolled back).
    void Conferma();
    void Annulla();
    bool aperta() const { return m_aperta; }

private:
    QSqlDatabase m_db;
    bool m_aperta = false;
};
