#pragma once

#include "RigheFile.h"
#include "UscitaStampa.h"

#include <QSaveFile>
#include <QStringList>

// Text and Excel-compatible files: one row per printed line, one field per text in
// position order, fields divided by the separator. The Excel-compatible form quotes a
// field only when it must and starts with a UTF-8 mark; the text form encloses every
// field that is not an amount in the qualifier. Only the fields the print gave as amounts
// lose their format. A text field that a spreadsheet would take for a formula (it begins with
// "=", "+", "-", "@", a tab or a carriage return) starts with an apostrophe, so that it is read as
// text. The file appears only when the job ends.
class UscitaFileTesto : public UscitaStampa
{
public:
    UscitaFileTesto(const QString &psFile, const QString &psSep, const QString &psQual, bool pbNumNoForm,
                    bool pbCompatibileExcel);

    QString Apri(const ContestoUscita &pgContesto) override;
    QString Pagina(const PaginaStampa &pgPagina, bool pbUltima) override;
    QString Chiudi(bool pbCompleta) override;
    bool ScriveValori() const override { return true; }

    // One row as written, CR LF included.
    static QByteArray Riga(const QList<CellaFile> &pgCelle, const QString &psSep, const QString &psQual,
                           bool pbNumNoForm, bool pbCompatibileExcel);

private:
    QSaveFile m_file;
    QString m_sep, m_qual;
    bool m_numNoForm, m_excel;
};
