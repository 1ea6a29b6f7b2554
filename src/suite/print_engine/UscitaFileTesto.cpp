#include "UscitaFileTesto.h"

#include "RigheFile.h"

#include <QDir>

UscitaFileTesto::UscitaFileTesto(const QString &psFile, const QString &psSep, const QString &psQual,
                                 bool pbNumNoForm, bool pbCompatibileExcel)
    : m_file(psFile), m_sep(psSep.isEmpty() ? QStringLiteral(";") : psSep), m_qual(psQual),
      m_numNoForm(pbNumNoForm), m_excel(pbCompatibileExcel)
{
}

QString UscitaFileTesto::Apri(const ContestoUscita &)
{
    if (!m_file.open(QIODevice::WriteOnly))
        return QStringLiteral("Impossibile creare il file %1: %2")
            .arg(QDir::toNativeSeparators(m_file.fileName()), m_file.errorString());
    if (m_excel)
        m_file.write("\xEF\xBB\xBF");
    return QString();
}

QByteArray UscitaFileTesto::Riga(const QStringList &pgCelle, const QString &psSep, const QString &psQual,
                                 bool pbNumNoForm, bool pbCompatibileExcel)
{
    QStringList campi;
    for (const QString &cella : pgCelle) {
        QString senzaFormato;
        const bool numero = RigheFile::Numero(cella, &senzaFormato);
        QString c = (numero && pbNumNoForm) ? senzaFormato : cella;
        bool racchiudi = false;
        if (!psQual.isEmpty()) {
            if (pbCompatibileExcel)
                racchiudi = c.contains(psSep) || c.contains(psQual) || c.contains(u'\n') || c.contains(u'\r');
            else
                racchiudi = !numero;
        }
        if (racchiudi)
            c = psQual + QString(c).replace(psQual, psQual + psQual) + psQual;
        campi.append(c);
    }
    return (campi.join(psSep) + QStringLiteral("\r\n")).toUtf8();
}

QString UscitaFileTesto::Pagina(const PaginaStampa &pgPagina, bool)
{
    for (const QStringList &celle : RigheFile::Righe(pgPagina))
        if (m_file.write(Riga(celle, m_sep, m_qual, m_numNoForm, m_excel)) < 0)
            return QStringLiteral("Errore di scrittura del file %1: %2")
                .arg(QDir::toNativeSeparators(m_file.fileName()), m_file.errorString());
    return QString();
}

QString UscitaFileTesto::Chiudi(bool pbCompleta)
{
    if (!pbCompleta) {
        m_file.cancelWriting();
        m_file.commit();
        return QString();
    }
    if (!m_file.commit())
        return QStringLiteral("Errore nella chiusura del file %1: %2")
            .arg(QDir::toNativeSeparators(m_file.fileName()), m_file.errorString());
    return QString();
}
