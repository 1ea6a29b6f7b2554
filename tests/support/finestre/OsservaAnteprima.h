#pragma once

#include <QObject>
#include <QTimer>

// Watches the print preview ("Visualizzazione Stampa") while it lives: counts every time it is
// shown, and leaves it with "Esci", as its user would, once the print in it has ended, so that a
// request waiting on its preview returns and the test can say whether one was opened at all.
class OsservaAnteprima : public QObject
{
public:
    OsservaAnteprima();
    ~OsservaAnteprima() override;

    // How many times the preview has been shown since the watch began.
    int Aperture() const { return m_aperture; }

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    QTimer m_utente;
    int m_aperture = 0;
};
