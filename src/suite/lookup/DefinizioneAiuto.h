#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What a lookup reads: its table, the key columns that make the code, the description and the
// columns shown after them unless the caller lists others.
struct DefinizioneAiuto {
    QString nome; // lookup name, as the callers pass it ("DitAttivita", "Banca", "Conto")
    QString tabella;
    QStringList chiavi;  // key columns; the code is their texts joined (an account: group, ledger, account)
    QString descrizione; // description column
    QStringList colonne; // further columns of "§dop§"
    QString colonnaTipo; // column of the account kind, empty when the lookup has none
    QString intestazioneCodice;

    bool ContoComposto() const { return chiavi.size() > 1; }

    // The lookup of that name (without regard to case); nullopt when the component has none.
    static std::optional<DefinizioneAiuto> Trova(const QString &nome);
};
