#pragma once

#include <QString>
#include <QWidget>

class MenuAzienda;
class QListWidget;
class QLabel;

// The menu's window: the six prints, each launched as a run of stampe-fiscali.
class FinestraMenu : public QWidget
{
    Q_OBJECT

public:
    struct Voce {
        QString finestra; // switch "F"
        QString keySec;   // secondary key of the menu entry
        QString caption;
    };

    FinestraMenu(MenuAzienda &menu, QString istanza, QString programma, QWidget *parent = nullptr);

    static const QList<Voce> &Voci();
    static QString KeyPrg() { return QStringLiteral("STAMPEFISC"); }
    // The arguments that start the program for an entry: "/M", "/P" key and secondary key, "/F".
    static QStringList Argomenti(const QString &istanza, const Voce &voce);

    // Starts the program for the entry of that index; false with the reason shown when it fails.
    bool Avvia(int indice);

private:
    MenuAzienda &m_menu;
    QString m_istanza;
    QString m_programma;
    QListWidget *m_lista;
    QLabel *m_stato;
};
