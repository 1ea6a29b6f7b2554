#pragma once

#include "UscitaStampa.h"

#include <QString>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// Excel file through libxlsxwriter, rows streamed in constant memory: one row per
// printed line, one cell per text in position order; numbers become numeric cells.
// It is written to a temporary name and renamed when the job ends.
class UscitaXlsx : public UscitaStampa
{
public:
    UscitaXlsx(const QString &psFile, bool pbNumNoForm);
    ~UscitaXlsx() override;

    QString Apri(const ContestoUscita &pgContesto) override;
    QString Pagina(const PaginaStampa &pgPagina, bool pbUltima) override;
    QString Chiudi(bool pbCompleta) override;
    bool ScriveValori() const override { return true; }

private:
    lxw_format *Formato(int piDecimali);

    QString m_file, m_temp;
    bool m_numNoForm;
    lxw_workbook *m_libro = nullptr;
    lxw_worksheet *m_foglio = nullptr;
    lxw_format *m_formati[7] = {};
    int m_riga = 0;
};
