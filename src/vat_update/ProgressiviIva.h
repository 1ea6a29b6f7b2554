#pragma once

#include "DestinazioneIva.h"
#include "RigaSelIva.h"
#include "StatoRunIva.h"
#include "TabellaProgressivi.h"
#include "TotPdcProgIva.h"

#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QStringList>
#include <optional>

// The per-line steps that carry a VAT line into the progressives (the line's own row by VAT
// code, the receipts to be spread by ventilation, the special ventilation code, the plafond)
// and the per-registration write of the customer and supplier progressives. Shared by the VAT
// update and the cash-basis invoice pass: the tables and the run values come from the run
// state. Writes stay in memory until Scrivi, which the run calls before each commit; nothing
// here begins, commits or rolls back a transaction. Failures raise ErroreIva.
class ProgressiviIva
{
public:
    explicit ProgressiviIva(const StatoRunIva &stato);

    // The steps of one line, where its destination (DestinazioneIva, valid) sends it: its own
    // progressive row and its column rules, or the receipts of its activity's period, then the
    // ventilation amount of a special ventilation code and the plafond. cassa: the cash-basis
    // invoice pass.
    void Aggiorna(const RigaSelIva &r, const DestinazioneIva::Destinazione &d, bool cassa = false);
    // The finished registration's totals into PdcProgIva (own rows and joint holders); the
    // caller calls it in real runs only.
    void AggiornaPdcProgIva(const TotPdcProgIva &t);
    // What keeps the registration's totals from AggiornaPdcProgIva, each in its words: the account
    // kinds it reads that the rule places nowhere (its first row's, a joint holder's in the chart of
    // accounts), and the rows it looks up by a stored key and does not find (the account the totals are
    // filed under, a joint holder's, in the chart: RigheMancanti's words). A blank key is no lookup.
    // Both empty when it would write. A real run asks it of every registration before it writes.
    struct Ostacoli {
        QStringList tipiIgnoti;
        QStringList mancanti;
        bool Nessuno() const { return tipiIgnoti.isEmpty() && mancanti.isEmpty(); }
    };
    Ostacoli OstacoliPdcProgIva(const TotPdcProgIva &t);
    // Raises ErroreIva naming a row of PdcProgIva up to the year whose flag key (PartTipo,
    // CliCoint) the rule places nowhere: a real run checks before it writes, as it would meet it
    // half way.
    void ControllaPdcProgIva(qint16 finoAnno);

    // Writes every row changed since the last call.
    void Scrivi();
    // Forgets the rows held (after a commit or a rollback).
    void Dimentica();

private:
    void AggiornaIvaProg(const RigaSelIva &r, const DestinazioneIva::Destinazione &d, bool cassa);
    void AggiornaIncassiDaVent(const RigaSelIva &r, const DestinazioneIva::Destinazione &d);
    void AggiornaVentilazSpec(const RigaSelIva &r, const DestinazioneIva::Destinazione &d);
    // Plafond used by purchases of plafond VAT codes; real runs only.
    void AggiornaPlafond(const RigaSelIva &r, const DestinazioneIva::Destinazione &d);
    struct Membro {
        QString tipo, gruppo, mastro, conto;
        bool trovato = true; // its account is in the chart
    };
    // The account a registration's totals are filed under, its kind read, and its joint holding.
    struct Partita {
        QString tipo, gruppo, mastro, conto, cointest;
    };
    // nullopt: the registration files no totals (its causal's kind keeps none, it stores no account, its
    // account is not in the chart). A kind no reading places adds its words to o.tipiIgnoti, an account
    // missing from the chart to o.mancanti.
    std::optional<Partita> PartitaDi(const TotPdcProgIva &t, Ostacoli &o);
    // Raises ErroreIva naming what o holds.
    static void Ferma(const Ostacoli &o);
    void AggiornaPdcProgIvaDett(TabellaProgressivi::Riga &riga, const TotPdcProgIva &t,
                                const QString &cointest);
    std::optional<QString> Cointest(const QString &gruppo, const QString &mastro, const QString &conto);
    // The holding's members, their kinds read: one no reading places adds its words to o.tipiIgnoti, one
    // whose account is not in the chart to o.mancanti.
    QList<Membro> Membri(const QString &cointest, Ostacoli &o);

    const StatoRunIva &m_stato;
    TabellaProgressivi m_prog;
    TabellaProgressivi m_period;
    TabellaProgressivi m_plafond;
    TabellaProgressivi m_pdc;
    QHash<QString, std::optional<QString>> m_cointest;
    QHash<QString, QList<Membro>> m_membri; // as stored
    std::optional<QSqlQuery> m_qCointest, m_qPrimaRiga, m_qMembri;
};
