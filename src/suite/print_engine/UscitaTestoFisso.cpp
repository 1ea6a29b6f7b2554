#include "UscitaTestoFisso.h"

#include "CarteStampante.h"
#include "ErroriFile.h"
#include "Win1252.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cerrno>

namespace
{
QString &ComandoStampa()
{
    static QString comando = QStringLiteral("lp");
    return comando;
}

bool CodaValida(const QString &psCoda)
{
    if (psCoda.isEmpty() || psCoda.startsWith(u'-'))
        return false;
    for (const QChar c : psCoda)
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    return true;
}
} // namespace

void UscitaTestoFisso::ImpostaComandoStampa(const QString &psProgramma)
{
    ComandoStampa() = psProgramma;
}

UscitaTestoFisso::UscitaTestoFisso(const Impostazioni &pgImp) : m_imp(pgImp)
{
}

UscitaTestoFisso::~UscitaTestoFisso() = default;

QByteArray UscitaTestoFisso::Codici(const QString &psCodici)
{
    QByteArray b;
    const auto pezzi = psCodici.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts);
    for (const QString &p : pezzi) {
        bool ok = false;
        const int n = p.toInt(&ok);
        if (ok && n >= 0 && n <= 255)
            b.append(char(n));
        else if (p.compare(u"ESC", Qt::CaseInsensitive) == 0)
            b.append(char(27));
        else
            b.append(Win1252::codificaSostituendo(p));
    }
    return b;
}

QByteArray UscitaTestoFisso::TestoPagina(const PaginaStampa &pgPagina, int piRighe, bool pbPrima)
{
    QByteArray b;
    if (!pbPrima && piRighe <= 0)
        b.append('\f');
    qsizetype n = pgPagina.righe.size();
    for (qsizetype i = 0; i < std::max<qsizetype>(n, piRighe); ++i) {
        if (i < n) {
            QString r = pgPagina.righe.at(i);
            while (r.endsWith(u' '))
                r.chop(1);
            b.append(Win1252::codificaSostituendo(r));
        }
        b.append("\r\n");
    }
    return b;
}

QString UscitaTestoFisso::Scrivi(const QByteArray &pgDati)
{
    errno = 0;
    if (m_file->write(pgDati) != pgDati.size()) {
        const int e = errno;
        return QStringLiteral("Errore di scrittura della stampa a lunghezza fissa: %1")
            .arg(MotivoErroreFile(*m_file, e));
    }
    return QString();
}

QString UscitaTestoFisso::Apri(const ContestoUscita &pgContesto)
{
    if (m_imp.stampante) {
        // Options saved with the queue's device address name the queue that has it.
        m_imp.destinazione = CarteStampante::CodaStampante(m_imp.destinazione);
        if (!CodaValida(m_imp.destinazione))
            return QStringLiteral("Nome della stampante non valido: %1").arg(m_imp.destinazione);
        const QString dir = pgContesto.dirTemp.isEmpty() ? QDir::tempPath() : pgContesto.dirTemp;
        auto f = std::make_unique<QTemporaryFile>(
            QDir(dir).filePath(pgContesto.idTemp + QStringLiteral("XXXXXX.prn")));
        errno = 0;
        if (!f->open()) {
            const int e = errno;
            return QStringLiteral("Impossibile creare il file temporaneo di stampa in %1: %2")
                .arg(QDir::toNativeSeparators(dir), MotivoErroreFile(*f, e));
        }
        m_file = std::move(f);
    } else {
        auto f = std::make_unique<QSaveFile>(m_imp.destinazione);
        errno = 0;
        if (!f->open(QIODevice::WriteOnly)) {
            const int e = errno;
            return QStringLiteral("Impossibile creare il file %1: %2")
                .arg(QDir::toNativeSeparators(m_imp.destinazione), MotivoErroreFile(*f, e));
        }
        m_file = std::move(f);
    }
    return m_imp.codiciInizio.isEmpty() ? QString() : Scrivi(m_imp.codiciInizio);
}

QString UscitaTestoFisso::Pagina(const PaginaStampa &pgPagina, bool)
{
    const QString e = Scrivi(TestoPagina(pgPagina, m_imp.righe, m_prima));
    m_prima = false;
    return e;
}

QString UscitaTestoFisso::Chiudi(bool pbCompleta)
{
    if (!m_file)
        return QString();
    if (m_imp.stampante) {
        auto *f = static_cast<QTemporaryFile *>(m_file.get());
        if (!pbCompleta)
            return QString();
        QString e = m_imp.codiciFine.isEmpty() ? QString() : Scrivi(m_imp.codiciFine);
        if (!e.isEmpty())
            return e;
        errno = 0;
        if (!f->flush()) {
            const int e = errno;
            return QStringLiteral("Errore di scrittura della stampa a lunghezza fissa: %1")
                .arg(MotivoErroreFile(*f, e));
        }
        QProcess lp;
        // Its answer in the one form it is read in: "request id is <queue>-<job> (1 file(s))".
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        lp.setProcessEnvironment(ambiente);
        lp.start(ComandoStampa(), {QStringLiteral("-d"), m_imp.destinazione, QStringLiteral("-o"),
                                   QStringLiteral("raw"), QStringLiteral("--"), f->fileName()});
        if (!lp.waitForStarted())
            return QStringLiteral("Impossibile avviare il comando di stampa %1").arg(ComandoStampa());
        lp.waitForFinished(-1);
        if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0)
            return QStringLiteral("La stampante %1 ha rifiutato la stampa: %2")
                .arg(m_imp.destinazione, QString::fromLocal8Bit(lp.readAllStandardError()).trimmed());
        m_lavoro.coda = m_imp.destinazione;
        static const QRegularExpression richiesta(QStringLiteral("request id is (\\S+)-(\\d+)"));
        const QRegularExpressionMatch m = richiesta.match(QString::fromLocal8Bit(lp.readAllStandardOutput()));
        if (!m.hasMatch())
            return QString();
        m_lavoro.coda = m.captured(1);
        m_lavoro.numero = m.captured(2).toInt();
        const LavoroCups::Esito esito = LavoroCups::Attendi(m_lavoro.coda, m_lavoro.numero);
        if (esito.rifiutato)
            return QStringLiteral("La stampante %1 ha rifiutato il lavoro n. %2: %3")
                .arg(m_lavoro.coda)
                .arg(m_lavoro.numero)
                .arg(esito.motivo);
        m_lavoro.finito = esito.finito;
        return QString();
    }
    auto *f = static_cast<QSaveFile *>(m_file.get());
    if (!pbCompleta) {
        f->cancelWriting();
        f->commit();
        return QString();
    }
    QString e = m_imp.codiciFine.isEmpty() ? QString() : Scrivi(m_imp.codiciFine);
    if (!e.isEmpty()) {
        f->cancelWriting();
        f->commit();
        return e;
    }
    errno = 0;
    if (!f->commit()) {
        const int e = errno;
        return QStringLiteral("Errore nella chiusura del file %1: %2")
            .arg(QDir::toNativeSeparators(m_imp.destinazione), MotivoErroreFile(*f, e));
    }
    return QString();
}
