#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <utility>

class QLabel;
class QLineEdit;

// The lookup of customers on a text field, as the e-mail address choice uses it.
class IAiutoEmailCliente
{
public:
    struct Risposta {
        bool scelto = false;          // a row was chosen
        QString retField;             // "RetField": the column the user picked
        QString text;                 // "Text": the value of that column
        QHash<QString, QString> riga; // RetVal of the chosen row, by column name in lower case
    };

    virtual ~IAiutoEmailCliente() = default;
    // Opens the lookup with key "Conto" on the field; pgParametriCampo are the field
    // options ("NomeCol1", "DescCol1", ...), psColonne the columns to return.
    virtual Risposta ApriAiuto(QLineEdit *pgCampo, QLabel *pgEtichetta, int piTasto, const QString &psTipo,
                               const QString &psColonne,
                               const QList<std::pair<QString, QString>> &pgParametriCampo) = 0;
};
