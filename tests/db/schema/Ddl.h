/*
 * Turns a list of DDL statements into plain structures that tests can compare, splitting each
 * table body line by line with regular expressions. It is no general SQL parser: it expects one
 * column or constraint per line and a fixed set of types. Whatever it cannot read is reported as a
 * non-fatal GoogleTest failure and skipped, so the rest is still collected.
 */
#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The tables, columns and indexes of a DDL text, as the schema writes them.
namespace SchemaLetto
{

struct Colonna {
    QString nome;
    QString tipo;
    QString resto; // NOT NULL and DEFAULT, as written
};

struct Tabella {
    QString nome;
    QList<Colonna> colonne;
    QStringList vincoli; // PRIMARY KEY and UNIQUE clauses
};

// Reads the CREATE TABLE and CREATE INDEX statements of one DDL text.
struct Ddl {
    QList<Tabella> tabelle;
    // Whole statements, kept unparsed.
    QStringList indici;

    explicit Ddl(const QStringList &istruzioni)
    {
        // The dot must match newlines because the body spans several lines; the greedy group runs
        // to the final closing parenthesis.
        static const QRegularExpression creaTabella(QStringLiteral(R"(^CREATE TABLE (\w+) \((.*)\)$)"),
                                                    QRegularExpression::DotMatchesEverythingOption);
        // Longer types come before their prefixes, since the first alternative that matches wins.
        // "importo NUMERIC(19,4) NOT NULL" yields importo, NUMERIC(19,4) and NOT NULL; with
        // NUMERIC first, "(19,4)" would slip into the remainder.
        static const QRegularExpression colonna(
            QStringLiteral(R"(^(\w+) (SMALLINT|INTEGER|NUMERIC\(19,4\)|NUMERIC|DATE|TEXT COLLATE NOCASE|)"
                           R"(CITEXT|TEXT|REAL|DOUBLE PRECISION)(.*)$)"));
        for (const QString &istruzione : istruzioni) {
            if (istruzione.startsWith(QLatin1String("CREATE INDEX"))) {
                indici << istruzione;
                continue;
            }
            const auto m = creaTabella.match(istruzione);
            if (!m.hasMatch()) {
                ADD_FAILURE() << "istruzione inattesa: " << istruzione.toStdString();
                continue;
            }
            Tabella t{m.captured(1), {}, {}};
            for (QString riga : m.captured(2).split(QLatin1Char('\n'))) {
                riga = riga.trimmed();
                if (riga.endsWith(QLatin1Char(',')))
                    riga.chop(1);
                if (riga.isEmpty())
                    continue;
                // Tested before the column pattern, which would reject these lines as unreadable.
                if (riga.startsWith(QLatin1String("PRIMARY KEY")) ||
                    riga.startsWith(QLatin1String("UNIQUE"))) {
                    t.vincoli << riga;
                    continue;
                }
                const auto c = colonna.match(riga);
                if (!c.hasMatch()) {
                    ADD_FAILURE() << t.nome.toStdString() << ": colonna illeggibile: " << riga.toStdString();
                    continue;
                }
                t.colonne << Colonna{c.captured(1), c.captured(2), c.captured(3).trimmed()};
            }
            tabelle << t;
        }
    }

    // Case-sensitive search that returns null when no table has the name. The pointer refers into
    // tabelle, so it is valid only while this object lives and the list is unchanged.
    const Tabella *Trova(const QString &nome) const
    {
        for (const Tabella &t : tabelle)
            if (t.nome == nome)
                return &t;
        return nullptr;
    }
};

} // namespace SchemaLetto
