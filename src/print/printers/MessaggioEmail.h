#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// One e-mail with a PDF attached, written as a MIME message (lines ending in CR LF, text
// and attachment in base64). Header values never carry a line break.
class MessaggioEmail
{
public:
    QString osDa;        // sender, bare or "Name" <address>
    QStringList ocA;     // recipients
    QString osRispondiA; // reply address, may be empty
    QString osOggetto;
    QString osTesto;
    bool obNotifica = false; // ask for a read receipt
    QString osNomeAllegato;  // file name shown for the attachment
    QByteArray oyAllegato;   // the PDF
    QDateTime odData = QDateTime::currentDateTime();

    QByteArray Componi() const;

    // The recipients of a list separated by ";" or ",", trimmed, empty ones dropped.
    static QStringList Destinatari(const QString &psElenco);
    // The bare address of "Name" <address> (the text itself when it has no brackets).
    static QString IndirizzoNudo(const QString &psIndirizzo);
    // True for a bare address fit for the envelope: one "@", no blanks, no brackets or
    // control characters, not beginning with "-".
    static bool IndirizzoValido(const QString &psIndirizzo);
};
