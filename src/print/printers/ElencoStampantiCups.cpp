/*
 * Joins two views of the print system: Qt gives the queues with their models, CUPS gives the
 * device addresses, and the lower-case queue name links them.
 */
#include "ElencoStampantiCups.h"

#include <QHash>
#include <QPrinterInfo>
#include <cups/cups.h>

namespace
{
// Device address of every queue CUPS knows, by queue name in lower case.
QHash<QString, QString> IndirizziDispositivi()
{
    QHash<QString, QString> indirizzi;
    cups_dest_t *dest = nullptr;
    const int n = cupsGetDests(&dest);
    for (int i = 0; i < n; ++i) {
        // An instance shares its queue's name and would overwrite the queue's entry in the table.
        if (dest[i].instance)
            continue;
        const char *uri = cupsGetOption("device-uri", dest[i].num_options, dest[i].options);
        if (uri)
            indirizzi.insert(QString::fromUtf8(dest[i].name).toLower(), QString::fromUtf8(uri));
    }
    // The list belongs to the caller and is freed with its count; the addresses were copied into
    // QStrings before this.
    cupsFreeDests(n, dest);
    return indirizzi;
}
} // namespace

QList<StampanteInstallata> ElencoStampantiCups::Stampanti()
{
    QList<StampanteInstallata> elenco;
    const QList<QPrinterInfo> code = QPrinterInfo::availablePrinters();
    if (code.isEmpty())
        return elenco;
    const QHash<QString, QString> indirizzi = IndirizziDispositivi();
    for (const QPrinterInfo &info : code) {
        StampanteInstallata s;
        s.DeviceName = info.printerName();
        s.Driver = info.makeAndModel();
        // A queue without a known address keeps an empty port, and ImpostaStampanteDefWin then
        // refuses it as default.
        s.Port = indirizzi.value(s.DeviceName.toLower());
        elenco.append(s);
    }
    return elenco;
}

QString ElencoStampantiCups::Predefinita()
{
    return QPrinterInfo::defaultPrinterName();
}
