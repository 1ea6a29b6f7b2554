#pragma once

#include "FinestraBase.h"

#include <QString>

class DbConnessioni;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Controllo righe Iva mancanti": the invoices, credit notes and receipts of a range of dates
// whose VAT lines are missing, so invisible to the VAT update and to the settlement; the user
// goes on ("&Prosegui") or stops the run ("&Annulla operazione"). It reads and writes nothing
// else.
class frmContrMancaIva : public FinestraBase
{
    Q_OBJECT

public:
    static constexpr qint32 ContestoAiuto = 44800; // the settlement's page

    frmContrMancaIva(DbConnessioni &db, const QString &conn, QWidget *parent = nullptr);

    bool obStop = false; // the user chose "&Annulla operazione"
    QString osKeySec;

    // Fills the list with the registrations of the dates (texts) that miss VAT lines; true when
    // it listed at least one. The numbers are accepted and not used. A failure shows the
    // standard error text and answers false.
    bool ContrIva(const QString &psDataRegDa, const QString &psDataRegA, const QString &psNumRegDa,
                  const QString &psNumRegA);

    // The list as built: lines separated by CR LF, none after the last.
    const QString &Elenco() const { return m_elenco; }

    void comOk_Click();
    void ComAnnulla_Click();

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void Form_Load();
    void CreaControlli();

    DbConnessioni &m_db;
    QString m_conn;
    QString m_elenco;
    QPlainTextEdit *txtMancano = nullptr;
    QPushButton *ComOk = nullptr;
    QPushButton *ComAnnulla = nullptr;
};
