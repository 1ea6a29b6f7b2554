#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class FrmVStampa;

// Watches the print preview ("Visualizzazione Stampa") while it lives: counts every time it is
// shown, and leaves it with "Esci", as its user would, once the print in it has ended (on a print
// still running "Esci" stops it and the preview stays open), again for as long as the preview
// stays; so that a request waiting on its preview returns and the test can say whether one was
// opened at all. An action given runs once on the first preview of an ended print, before "Esci".
class OsservaAnteprima : public QObject
{
public:
    explicit OsservaAnteprima(std::function<void(FrmVStampa *)> prima = {});
    ~OsservaAnteprima() override;

    // How many times the preview has been shown since the watch began.
    int Aperture() const { return m_aperture; }
    // The preview of an ended print was met: the action ran and "Esci" was pressed.
    bool Lasciata() const { return m_lasciata; }

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void Guarda();

    std::function<void(FrmVStampa *)> m_prima;
    QTimer m_utente;
    int m_aperture = 0;
    bool m_lasciata = false;
};
