#include "UscitaFileTesto.h"

#include "ErroriFile.h"

#include <QDir>
#include <cerrno>

UscitaFileTesto::UscitaFileTesto(const QString &psFile, const QString &psSep, const QString &psQual,
                                 bool pbNumNoForm, bool pbCompatibileExcel)
    : m_file(psFile), m_sep(psSep.isEmpty() ? QStringLiteral(";") : psSep), m_qual(psQual),
      m_numNoForm(pbNumNoForm), m_excel(pbCompatibileExcel)
{
}

QString UscitaFileTesto::Apri(const ContestoUscita &)
{
    errno = 0;
    if (!m_file.open(QIODevice::WriteOnly))
        return QStringLiteral("Impossibile creare il file %1: %2")
            .arg(QDir::toNativeSeparators(m_file.fileName()), MotivoErroreFile(m_file, errno));
    if (m_excel)
        m_file.write("\xEF\xBB\xBF");
    return QString();
}

namespace
{

// A text a spreadsheet would take for a formula when the file is opened: one beginning with "=", "+",
// "-", "@", a tab or a carriage return (a causal's description "=1+1", an account "=HYPERLINK(...)").
// A number as the print writes it ("-244,00") is none.
bool ComeFormula(const QString &testo)
{
    static const QString inizi = QStringLiteral("=+-@\t\r");
    return !testo.isEmpty() && inizi.contains(testo.front()) && !RigheFile::Numero(testo);
}

} // namespace

QByteArray UscitaFileTesto::Riga(const QList<CellaFile> &pgCelle, const QString &psSep, const QString &psQual,
                                 bool pbNumNoForm, bool pbCompatibileExcel)
{
    QStringList campi;
    for (const CellaFile &cella : pgCelle) {
        QString senzaFormato;
        const bool numero = cella.numerica && RigheFile::Numero(cella.testo, &senzaFormato);
        QString c = (numero && pbNumNoForm) ? senzaFormato : cella.testo;
        // Written so that a spreadsheet reads it as text: the leading apostrophe of the common
        // guidance against formula injection.
        if (!numero && ComeFormula(c))
            c.prepend(u'\'');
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
    for (const QList<CellaFile> &celle : RigheFile::Righe(pgPagina)) {
        const QByteArray riga = Riga(celle, m_sep, m_qual, m_numNoForm, m_excel);
        errno = 0;
        if (m_file.write(riga) != riga.size())
            return QStringLiteral("Errore di scrittura del file %1: %2")
                .arg(QDir::toNativeSeparators(m_file.fileName()), MotivoErroreFile(m_file, errno));
    }
    return QString();
}

QString UscitaFileTesto::Chiudi(bool pbCompleta)
{
    if (!pbCompleta) {
        m_file.cancelWriting();
        m_file.commit();
        return QString();
    }
    errno = 0;
    if (!m_file.commit())
        return QStringLiteral("Errore nella chiusura del file %1: %2")
            .arg(QDir::toNativeSeparators(m_file.fileName()), MotivoErroreFile(m_file, errno));
    return QString();
}
