/*
 * Builds the print cases that the window tests run through and writes a case's destination into a
 * window's OpzSta. Imposta changes only the fields its case names, so the others keep the values
 * they had.
 */
#include "DestinazioneStampa.h"

#include "OpzSta.h"

void DestinazioneStampa::Imposta(OpzSta &opzioni, const QString &fileDiTesto) const
{
    switch (uscita) {
    case OpzioniDellaFinestra:
        break;
    case FileDiTesto:
        opzioni.oiStaVid = OpzSta::File;
        opzioni.oiFileForm = OpzSta::Testo;
        opzioni.osFileName = fileDiTesto;
        break;
    case CodaGrafica:
        opzioni.oiStaVid = OpzSta::Stampante;
        opzioni.osNomeStampante = QStringLiteral("grafica");
        break;
    case CodaGrezza:
        // The raw queue is chosen through these two fields alone; oiStaVid stays as it was.
        opzioni.obFisStampante = true;
        opzioni.osFisFileName = QStringLiteral("grezza");
        break;
    }
}

namespace DestinazioniStampa
{

QList<DestinazioneStampa> SenzaStampante(bool conDefinitiva)
{
    QList<DestinazioneStampa> d{
        {"anteprima", "cmdStaVid", DestinazioneStampa::OpzioniDellaFinestra, false},
        {"testo a lunghezza fissa", "ComStampa", DestinazioneStampa::OpzioniDellaFinestra, false},
        {"file di testo", "ComStampa", DestinazioneStampa::FileDiTesto, false},
    };
    // Appended last, so the first three cases keep indexes 0 to 2 with or without it.
    if (conDefinitiva)
        d.append({"stampa definitiva", "ComStampa", DestinazioneStampa::OpzioniDellaFinestra, true});
    return d;
}

QList<DestinazioneStampa> Stampanti()
{
    return {
        {"coda grafica", "ComStampa", DestinazioneStampa::CodaGrafica, false},
        {"coda grezza", "ComStampa", DestinazioneStampa::CodaGrezza, false},
    };
}

} // namespace DestinazioniStampa
