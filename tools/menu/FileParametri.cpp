#include "FileParametri.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

bool FileParametri::ChiaveSegreta(const QString &chiave)
{
    static const QRegularExpression segreta(QStringLiteral("pwd|password|passw"),
                                            QRegularExpression::CaseInsensitiveOption);
    return chiave.contains(segreta);
}

bool FileParametri::Leggi(const QString &percorso, FileParametri &esito, QString *errore)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (errore)
            *errore = QStringLiteral("Impossibile leggere il file dei parametri %1: %2")
                          .arg(percorso, f.errorString());
        return false;
    }
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    int numero = 0;
    while (!in.atEnd()) {
        const QString riga = in.readLine();
        ++numero;
        const QString t = riga.trimmed();
        if (t.isEmpty() || t.startsWith(u'#') || t.startsWith(u';'))
            continue;
        const qsizetype uguale = t.indexOf(u'=');
        if (uguale <= 0) {
            esito.avvisi << QStringLiteral("Riga %1 ignorata: manca \"chiave=valore\"").arg(numero);
            continue;
        }
        const QString chiave = t.left(uguale).trimmed();
        const QString valore = t.mid(uguale + 1).trimmed();
        if (ChiaveSegreta(chiave)) {
            esito.avvisi << QStringLiteral(
                                "Riga %1 ignorata: %2 è una password, che il file non deve contenere")
                                .arg(numero)
                                .arg(chiave);
            continue;
        }
        if (chiave.compare(QLatin1String("NomeTerminale"), Qt::CaseInsensitive) == 0) {
            esito.nomeTerminale = valore;
        } else if (chiave.compare(QLatin1String("DataLavoro"), Qt::CaseInsensitive) == 0) {
            QDate d = QDate::fromString(valore, QStringLiteral("dd/MM/yyyy"));
            if (!d.isValid())
                d = QDate::fromString(valore, Qt::ISODate);
            if (!d.isValid())
                esito.avvisi << QStringLiteral("Riga %1: data di lavoro non valida").arg(numero);
            else
                esito.dataLavoro = d;
        } else if (chiave.compare(QLatin1String("PathIniTerminale"), Qt::CaseInsensitive) == 0) {
            esito.pathIniTerminale = valore;
        } else {
            esito.parametri.insert(chiave, valore);
        }
    }
    return true;
}
