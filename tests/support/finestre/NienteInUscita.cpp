#include "NienteInUscita.h"

#include "AttesaCups.h"
#include "OpzSta.h"

#include <QFile>
#include <gtest/gtest.h>

NienteInUscita::NienteInUscita(OpzSta &opzioni, const DestinazioneStampa &destinazione,
                               const QString &fileDiTesto)
    : m_file{opzioni.osFisFileName, fileDiTesto}, m_code(destinazione.SuCoda())
{
    for (const QString &f : m_file)
        QFile::remove(f);
    destinazione.Imposta(opzioni, fileDiTesto);
    // The queues only for a request sent to one: the tests that print to them hold the
    // scheduler's lock, so no job of another executable comes meanwhile.
    if (m_code) {
        m_grafica = AttesaCups::Lavori("grafica");
        m_grezza = AttesaCups::Lavori("grezza");
    }
}

void NienteInUscita::Verifica() const
{
    EXPECT_EQ(m_anteprima.Aperture(), 0);
    for (const QString &f : m_file)
        EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
    if (m_code) {
        EXPECT_EQ(AttesaCups::Lavori("grafica"), m_grafica);
        EXPECT_EQ(AttesaCups::Lavori("grezza"), m_grezza);
    }
}
