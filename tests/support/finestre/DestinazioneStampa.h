#pragma once

#include <QList>
#include <QString>

class OpzSta;

// Where a print window's request sends its print, as its user picks it: the window's button
// ("cmdStaVid" shows the preview, "ComStampa" prints to the destination of its options) and what
// the options say. The window tests run one request for each.
struct DestinazioneStampa {
    enum Uscita {
        OpzioniDellaFinestra, // as the test opened the window: its fixed-length text file
        FileDiTesto,
        CodaGrafica, // "grafica" of the private CUPS scheduler (scripts/cups-test)
        CodaGrezza,  // "grezza", which takes the fixed-length text raw
    };

    const char *nome; // the case, as a failure names it
    const char *pulsante;
    Uscita uscita;
    bool definitiva; // a final print, for a book that has one

    // Sets the window's options for this destination; a text file goes to fileDiTesto.
    void Imposta(OpzSta &opzioni, const QString &fileDiTesto) const;
    bool SuCoda() const { return uscita == CodaGrafica || uscita == CodaGrezza; }
};

namespace DestinazioniStampa
{

// The preview, the window's fixed-length text, a text file and, for a book that has one, its
// final print.
QList<DestinazioneStampa> SenzaStampante(bool conDefinitiva = true);
// The private CUPS scheduler's graphic and raw queues: the tests that use them take its lock.
QList<DestinazioneStampa> Stampanti();

} // namespace DestinazioniStampa
