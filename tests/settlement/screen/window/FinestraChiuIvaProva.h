#pragma once

// Driving the settlement windows as a user does: the window opened as the frame opens it, fields
// typed with the keyboard and left with Tab, buttons pressed.
#include "Attendi.h"
#include "AziendaChiuIva.h"
#include "Colori.h"
#include "PilotaModali.h"
#include "StampaQt.h"
#include "UtilComuni.h"
#include "frmAiuto.h"
#include "frmChiuIva.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

namespace FinestraChiuIvaProva
{

// Shows the window and makes it the active one, so that its fields take the focus.
inline void MostraAttiva(QWidget *finestra)
{
    finestra->show();
    finestra->activateWindow();
    QApplication::setActiveWindow(finestra);
    QCoreApplication::processEvents();
}

inline void Premi(QWidget *finestra, const QString &nome)
{
    auto *p = finestra->findChild<QPushButton *>(nome);
    ASSERT_NE(p, nullptr) << nome.toStdString();
    p->click();
}

// The field gets the focus, its text is replaced by typing, and Tab leaves it.
inline void Digita(QWidget *finestra, QLineEdit *campo, const QString &testo)
{
    MostraAttiva(finestra);
    campo->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    campo->selectAll();
    QTest::keyClick(campo, Qt::Key_Backspace);
    QTest::keyClicks(campo, testo);
    QTest::keyClick(campo, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

// While it lives, chooses the row of a code in the lookup window as soon as one waits for the user.
class SceltaAiuto
{
public:
    SceltaAiuto(AziAiuto &aiuto, const QString &codice)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, &aiuto, codice] {
            frmAiuto *a = aiuto.FormAiuto();
            if (!a || !a->InAttesa())
                return;
            m_timer.stop();
            QAbstractItemModel *m = a->GrdAiuto()->model();
            for (int r = 0; r < m->rowCount(); ++r)
                if (m->index(r, 0).data().toString() == codice)
                    a->GrdAiuto()->setCurrentIndex(m->index(r, 0));
            a->ButtonComando(QStringLiteral("Ok"));
        });
        m_timer.start(20);
    }

private:
    QTimer m_timer;
};

// The settlement window as the frame opens it: built, loaded and shown; the messages of the load
// are answered in order, then the start-up warning.
inline QPointer<frmChiuIva> ApriFinestra(AziendaChiuIva &az, PilotaModali &pilota,
                                         const QStringList &risposte = {})
{
    for (const QString &r : risposte)
        pilota.Premi(r);
    pilota.Premi(QStringLiteral("Ok"));
    QPointer<frmChiuIva> f = new frmChiuIva(az.Contesto());
    f->setOsKeySec(QStringLiteral("ChiuIva"));
    f->Form_Load();
    EXPECT_EQ(f->oiLoadOk(), 1);
    MostraAttiva(f);
    EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    return f;
}

// The lines of a settlement printed to its fixed-length file (Windows-1252) that begin with one of the
// texts, their blanks collapsed.
inline QStringList RigheStampate(const QString &file, const QStringList &inizi)
{
    QFile uscita(file);
    EXPECT_TRUE(uscita.open(QIODevice::ReadOnly)) << file.toStdString();
    QStringList righe;
    for (const QString &riga : QString::fromLatin1(uscita.readAll()).split(u'\n'))
        if (std::any_of(inizi.cbegin(), inizi.cend(),
                        [&](const QString &inizio) { return riga.simplified().startsWith(inizio); }))
            righe << riga.simplified();
    return righe;
}

} // namespace FinestraChiuIvaProva
