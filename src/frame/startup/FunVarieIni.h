#pragma once

#include <QString>
#include <optional>

// Ini keys of the terminal's file (gsFileIni) and of the common file (gsFileIniCom).
namespace FunVarie
{

// Reads a key from the terminal file, else the common file; valore receives the value found
// or the default. Answers the decimal text of the count: above 0 when found with a value, "0"
// when neither file holds it.
QString LeggiIni(const QString &sezione, const QString &chiave, const QString &predefinito, QString &valore);

struct OpzioniScriviIni {
    bool msg = false;            // show a message box when the write fails
    bool crea = true;            // create a key that stands in neither file
    int fileNuovo = 1;           // where a missing key is created: 1 or less terminal, 2 or more common
    bool cancSez = false;        // delete the whole section
    bool cancChiave = false;     // delete the key
    std::optional<QString> file; // write this file, no look-up
};

// Writes (or deletes) a key in the file that holds it; True when the write succeeded.
bool ScriviIni(const QString &sezione, const QString &chiave, const QString &valore,
               const OpzioniScriviIni &opzioni = {});

} // namespace FunVarie
