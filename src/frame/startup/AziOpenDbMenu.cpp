/*
 * Opens the common database named in the ini section "Menu" on the shared connection object
 * ggDbase, which must exist beforehand. The name is read and completed first, then kept in
 * gsNomeDBMenu with its connect text in gsConnectDBMenu, and the opening itself is left to
 * AziendaUtil::ApriDatabase. Exceptions of either kind end in one critical box and the answer -1.
 */
#include "AziOpenDbMenu.h"

#include "AziendaUtilApertura.h"
#include "AziendaUtilParametri.h"
#include "DbConnessioni.h"
#include "ErroreMenu.h"
#include "ErroreProgramma.h"
#include "FunVarieIni.h"
#include "Globali.h"
#include "Messaggi.h"
#include "PercorsiWindows.h"
#include "UtilComuni.h"
#include "utilprgDb.h"

namespace AziOpenDbMenu
{
namespace
{

int Fallito(const QString &testo)
{
    Messaggi::Mostra(testo, {QStringLiteral("OK")}, Messaggi::Icona::Critica);
    return -1;
}

} // namespace

int ApriDbMenu()
{
    const QString sezione = QStringLiteral("Menu");
    const QString lf = QStringLiteral("\n");
    QString nome;
    // LeggiIni answers a number as text; below 1 it counts as no name, and a null ggDbase ends in
    // the same message.
    if (FunVarie::LeggiIni(sezione, QStringLiteral("NomeDB"), QString(), nome).toInt() < 1 || !ggDbase)
        return Fallito(QStringLiteral("File di inizializzazioni: ") + lf + gsFileIni + lf +
                       QStringLiteral(" non trovato ") + QStringLiteral(" o con informazioni non corrette.") +
                       lf + QStringLiteral("Correggere e rieseguire il programma."));
    QString n = nome.trimmed();
    n.replace(u'\\', u'/');
    // With "C:\dati\a.mdb" the colon in second place leaves the name as written; "dati\a.mdb" has
    // neither drive nor share and is composed with DriveDB. The slashes are turned in the working
    // copy n alone.
    const bool conUnita = n.size() >= 2 && n.at(1) == u':';
    if (!n.startsWith(QLatin1String("//")) && !conUnita && utilprg::DbFileJet(nome)) {
        QString drive;
        FunVarie::LeggiIni(sezione, QStringLiteral("DriveDB"), QString(), drive);
        const auto composto = PercorsiWindows::Componi(n, drive, QString());
        if (!composto)
            return Fallito(AziendaUtil::TestoErroreApertura(
                DbConnessioni::ErrFileNonTrovato,
                QStringLiteral("Il percorso del database esce dalle cartelle consentite: %1").arg(nome)));
        nome = *composto;
    }
    gsNomeDBMenu = nome;
    FunVarie::LeggiIni(sezione, QStringLiteral("Connect"), QString(), gsConnectDBMenu);
    try {
        Messaggi::MostraConnessione(QStringLiteral("Connessione database Comune"));
        // gsConnMenu is assigned when ApriDatabase returns, so an exception leaves its former
        // value.
        gsConnMenu = AziendaUtil::ApriDatabase(*ggDbase, gsNomeDBMenu, gsAccMenuPwd, gsConnectDBMenu);
        Messaggi::NascondiConnessione();
        return 0;
    } catch (const ErroreProgramma &e) {
        return Fallito(AziendaUtil::TestoErroreApertura(e.numero(), e.descrizione()));
    } catch (const ErroreMenu &e) {
        return Fallito(AziendaUtil::TestoErroreApertura(UtilComuni::ErrChiamataNonValida, e.descrizione()));
    }
}

} // namespace AziOpenDbMenu
