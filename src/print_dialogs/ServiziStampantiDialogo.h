#pragma once

#include "StampanteDialogo.h"

#include <QList>
#include <QString>
#include <optional>

// What the destination dialog asks of the machine's printers and of the printer rules of
// the print services. The plain implementation reads the CUPS queues; tests give their own.
class ServiziStampantiDialogo
{
public:
    virtual ~ServiziStampantiDialogo() = default;

    // The printers this terminal session may use; nullopt when the list cannot be had (the
    // dialog then lists the system's printers).
    virtual std::optional<QList<StampanteDialogo>> ListaStampanti();
    // Every printer of the system.
    virtual QList<StampanteDialogo> StampantiSistema();
    // The printer the next job prints on (the default one until the program picks another).
    virtual StampanteDialogo StampanteCorrente();
    // Trays of a printer's driver; empty when it reports none.
    virtual QList<VoceDriver> Cassetti(const QString &psNome, const QString &psPorta);
    // Paper sizes of a printer's driver.
    virtual QList<VoceDriver> Carte(const QString &psNome, const QString &psPorta);
    // The paper size the printer uses now; -1 when unknown.
    virtual int CartaAttuale(const QString &psNome);
    // True when an installed printer has this device name (without regard to case).
    virtual bool Installata(const QString &psNome);

    // Printer rules of the print services.
    // The default printer: installed (with its port), or only the name that is not installed.
    virtual std::optional<StampanteDialogo> LeggiStampanteDef(QString &psNomeMancante);
    // Once the program has made a printer current: makes the default printer current again.
    virtual std::optional<StampanteDialogo> UsaStampanteDef(QString &psNomeMancante, bool &pbAgito);
    virtual bool StampanteImpostata(); // giStampanteImp is 1
    virtual bool StampAltraSess(const QString &psNome);
    // True when the printer can be printed on; a refusal shows its own message.
    virtual bool ImpostaStampanteNome(const QString &psNome, const QString &psNomeAttuale);
    // Tells that the default printer is missing and clears the key in the print's section.
    virtual void MsgStampanteDef(const QString &psChiave, const QString &psNome, const QString &psSezione);
    // The session-neutral form of a printer name for the ini files.
    virtual QString NomeStampPerIni(const QString &psNome);
    // A printer reached over the network.
    virtual bool StampanteRete(const StampanteDialogo &pgStampante);
};
