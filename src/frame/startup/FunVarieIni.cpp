/*
 * Reads and writes ini values over two files, the program's own gsFileIni and the common
 * gsFileIniCom. A read hands both to IniDueFile; a write first settles on one file, then changes
 * or deletes there. The globals are consulted at each call, so they must be set before the first.
 */
#include "FunVarieIni.h"

#include "FileIni.h"
#include "Globali.h"
#include "IniDueFile.h"
#include "Messaggi.h"

namespace FunVarie
{

QString LeggiIni(const QString &sezione, const QString &chiave, const QString &predefinito, QString &valore)
{
    const IniDueFile ini(gsFileIni, gsFileIniCom);
    return QString::number(ini.leggi(sezione, chiave, predefinito, valore));
}

bool ScriviIni(const QString &sezione, const QString &chiave, const QString &valore,
               const OpzioniScriviIni &opzioni)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString fallito = QStringLiteral("Aggiornamento del valore : ") + valore + crlf +
                            QStringLiteral("nella sezione : ") + sezione + crlf +
                            QStringLiteral("parametro : ") + chiave + crlf + QStringLiteral("NON RIUSCITO.") +
                            crlf;
    // Answers false in each case, so a failing step can return it directly; the box depends on
    // opzioni.msg.
    const auto avvisa = [&](const QString &coda) {
        if (opzioni.msg)
            Messaggi::Mostra(fallito + coda, {QStringLiteral("OK")});
        return false;
    };

    QString file;
    // A file given by the caller skips the search, so the key need not exist in it.
    if (opzioni.file) {
        file = *opzioni.file;
    } else {
        QString letto;
        // One file under two spellings of case counts as a single file and is not searched twice.
        const bool comuneDistinto =
            !gsFileIniCom.isEmpty() && gsFileIniCom.compare(gsFileIni, Qt::CaseInsensitive) != 0;
        if (FileIni(gsFileIni).leggi(sezione, chiave, QString(), letto) != 0)
            file = gsFileIni;
        else if (comuneDistinto && FileIni(gsFileIniCom).leggi(sezione, chiave, QString(), letto) > 0)
            file = gsFileIniCom;
        if (file.isEmpty()) {
            if (!opzioni.crea)
                return avvisa(QStringLiteral("durante la ricerca"));
            // The key is in neither file: fileNuovo up to 1 creates it in gsFileIni, a higher
            // value in the common file when that is a distinct one.
            file = (!comuneDistinto || opzioni.fileNuovo <= 1) ? gsFileIni : gsFileIniCom;
        }
    }
    if (file.trimmed().isEmpty())
        return avvisa(QStringLiteral("durante l' aggiornamento(2)"));

    FileIni ini(file);
    bool ok;
    // Deleting the section wins over deleting the key when both are asked; valore then serves only
    // the failure text.
    if (opzioni.cancSez)
        ok = ini.cancellaSezione(sezione);
    else if (opzioni.cancChiave)
        ok = ini.cancellaChiave(sezione, chiave);
    else
        ok = ini.scrivi(sezione, chiave, valore);
    if (!ok)
        return avvisa(QStringLiteral("durante l' aggiornamento(1)"));
    return true;
}

} // namespace FunVarie
