#pragma once

// A book's print compared with its expected file, checked by hand, of tests/<folder>/expected/; the register
// prints' files as a year printed by an earlier version reprints and as one printed by this version.
#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace FileAtteso
{

// The statement that marks a book of 2024 (kind, prefix, prefix) at its last document, as a year an earlier
// version printed: documents up to it reprint as they were printed, free to run over two sheets.
inline QString SegnoAllUltimoDocumento()
{
    return QStringLiteral(
        "INSERT INTO LibriIvaStampa (Anno, TipoReg, Pref, UltDocPrimaRegola, DataUltDocPrimaRegola)"
        " SELECT 2024, ?, ?, MAX(NumProt), MAX(DataProt) FROM MovPnTes WHERE PreProt = ?");
}

// The text against tests/<cartella>/expected/<file>; with SF_RIGENERA_ATTESI the test writes the file
// instead, only a file of a book's whole documents ("_documenti_interi"): the files of the prints before
// that rule are never rewritten.
inline void Confronta(const QString &cartella, const char *file, const QString &testo)
{
    const QString nome = QString::fromLatin1(file);
    const QString percorso =
        QDir(qEnvironmentVariable("SF_SOURCE_DIR"))
            .filePath(QStringLiteral("tests/") + cartella + QStringLiteral("/expected/") + nome);
    if (qEnvironmentVariableIsSet("SF_RIGENERA_ATTESI") &&
        nome.contains(QLatin1String("_documenti_interi"))) {
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(testo.toUtf8());
        GTEST_SKIP() << "rigenerato " << percorso.toStdString();
    }
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << percorso.toStdString();
    EXPECT_EQ(testo.toStdString(), QString::fromUtf8(f.readAll()).toStdString()) << "file " << file;
}

// A test's name: the file's, and whether the book keeps whole documents.
inline std::string Nome(const char *file, bool documentiInteri)
{
    QString nome = QString::fromLatin1(file).section(u'.', 0, 0);
    if (documentiInteri && !nome.endsWith(QLatin1String("_documenti_interi")))
        nome += QStringLiteral("_documenti_interi");
    return nome.toStdString();
}

} // namespace FileAtteso
