#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class OpzSta;

// The print options that the save panel stores in the ini files: one box per option, its key,
// the text written and when the key is deleted instead.
namespace OpzioniSalvate
{
constexpr int NumeroBox = 25;

// One stored option as it stands in the options object now.
struct Voce {
    int box = 0;
    QString chiave;
    QString testo;      // the text written
    bool vuota = false; // deleted instead of written
};

// The boxes in the order they are written: 0 to 21, then 24, 22, 23.
const QList<int> &OrdineScrittura();
QString Chiave(int piBox);
QString Didascalia(int piBox);
// The value of a box; pfNomePerIni gives a printer name its stored form, piRisVidSta is the
// screen factor of the print windows.
Voce Valore(int piBox, const OpzSta &pgOpzSta, double pdRisVidSta,
            const std::function<QString(const QString &)> &pfNomePerIni);
// The text the value label shows (not for boxes 4, 22 and 23).
QString Mostrato(int piBox, const OpzSta &pgOpzSta, double pdRisVidSta);
// The zoom factor as stored: relative to the screen factor, two decimals.
QString TestoFattore(double pdFatt, double pdRisVidSta);

// Writes (or with pbCancella deletes) the boxes given, in the order of OrdineScrittura, into
// the section of the ini file; answers the keys that could not be written.
QStringList Salva(const QString &psFile, const QString &psSezione, const QList<int> &piBox, bool pbCancella,
                  const OpzSta &pgOpzSta, double pdRisVidSta,
                  const std::function<QString(const QString &)> &pfNomePerIni, QString *psErrore = nullptr);
// Removes the whole section; false (with the reason) when the file could not be written.
bool CancellaSezione(const QString &psFile, const QString &psSezione, QString *psErrore = nullptr);
} // namespace OpzioniSalvate
