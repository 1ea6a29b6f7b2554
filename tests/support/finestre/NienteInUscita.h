#pragma once

#include "DestinazioneStampa.h"
#include "OsservaAnteprima.h"

#include <QList>
#include <QString>
#include <QStringList>

// A request that must print nothing, watched from the setting of its destination until Verifica:
// no preview is shown, no file is written (neither the window's fixed-length file nor the text
// file) and, for a queue, no job reaches either queue of the private CUPS scheduler.
class NienteInUscita
{
public:
    // Removes the fixed-length file of the window's options and fileDiTesto, then sets the
    // destination.
    NienteInUscita(OpzSta &opzioni, const DestinazioneStampa &destinazione, const QString &fileDiTesto);

    // Fails the test on whatever came out.
    void Verifica() const;

private:
    OsservaAnteprima m_anteprima;
    QStringList m_file;
    bool m_code = false;
    QList<int> m_grafica;
    QList<int> m_grezza;
};
