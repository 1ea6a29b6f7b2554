#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// The lines of one ini file exactly as they stand, with the sections and keys they hold.
// Reading follows the Windows profile calls: names compare without case, names and values are
// trimmed of blanks, ";" starts a comment line, a line without "=" is a key without value.
// Editing touches only the lines it must, so comments, blank lines, order and line endings
// of the rest of the file stay byte for byte.
class ContenutoIni
{
public:
    ContenutoIni() = default;
    explicit ContenutoIni(const QByteArray &byte);

    // The value as written (trimmed, quotes kept); nullopt when the key is not there.
    // Sections repeated in the file count as one, the first occurrence of a key winning.
    std::optional<QString> valore(QStringView sezione, QStringView chiave) const;
    QStringList sezioni() const;
    QStringList chiavi(QStringView sezione) const;

    // Edits answer true when the content changed. Names must be valid for an ini file
    // (see FileIni), the text already checked as storable in the code page.
    bool imposta(QStringView sezione, QStringView chiave, QStringView valore);
    bool cancellaChiave(QStringView sezione, QStringView chiave);
    bool cancellaSezione(QStringView sezione);

    QByteArray byte() const;

    // Blanks as the profile calls see them (no-break space is data, not a blank).
    static QStringView senzaSpazi(QStringView testo);

private:
    enum class Tipo { Vuota, Commento, Sezione, Chiave };
    struct Riga {
        QByteArray testo; // without its line ending
        QByteArray fine;  // "\r\n", "\n", or empty on a last line left open
        Tipo tipo = Tipo::Vuota;
        QString nome;                // section or key name as written
        QString piegato;             // nome folded, for comparisons
        qsizetype inizioValore = -1; // where the value starts in testo; -1 when no "="
        QString valore;              // trimmed value of a key
    };
    struct DatiSezione {
        QString nome;
        QStringList chiavi;
        QHash<QString, QString> valori; // folded key -> value
    };

    static Riga analizza(QByteArray testo, QByteArray fine);
    static QString piega(QStringView nome);
    Riga nuovaRiga(const QString &testo) const;
    // Line ranges [header, next header) of the sections named so.
    QList<std::pair<qsizetype, qsizetype>> intervalli(const QString &piegato) const;
    void inserisci(qsizetype posizione, const QString &testo);
    void indicizza();

    QList<Riga> righe_;
    QByteArray fineRiga_ = "\r\n";
    QList<DatiSezione> sezioni_;
    QHash<QString, qsizetype> perNome_; // folded section -> index in sezioni_
};
