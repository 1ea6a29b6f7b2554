#pragma once

#include "UscitaStampa.h"

#include <QByteArray>
#include <QFileDevice>
#include <memory>

// Fixed-length text: each page as its lines (Windows-1252, the code page of the printers these
// books go to, "?" for a character it lacks; CR LF, trailing blanks dropped), padded to the
// page length; with no page length pages are divided by a form feed. The compressed-print
// codes open and close the output. To a file, or raw to a printer queue (by its name) through
// "lp" once the job has ended; a stopped or failed job leaves nothing. The print waits a little on
// the job lp gave back: a job the queue refuses fails the print with the scheduler's reason.
class UscitaTestoFisso : public UscitaStampa
{
public:
    struct Impostazioni {
        QString destinazione; // file, or printer queue name when stampante
        bool stampante = false;
        int righe = 66; // lines per page; 0 or less: no page length
        QByteArray codiciInizio, codiciFine;
    };

    explicit UscitaTestoFisso(const Impostazioni &pgImp);
    ~UscitaTestoFisso() override;

    QString Apri(const ContestoUscita &pgContesto) override;
    QString Pagina(const PaginaStampa &pgPagina, bool pbUltima) override;
    QString Chiudi(bool pbCompleta) override;
    LavoroStampante Lavoro() const override { return m_lavoro; }

    // Printer codes as typed: decimal codes or "ESC", divided by commas or blanks, e.g.
    // "27,15" or "ESC 15"; any other piece is taken as text.
    static QByteArray Codici(const QString &psCodici);
    // One page as written.
    static QByteArray TestoPagina(const PaginaStampa &pgPagina, int piRighe, bool pbPrima);
    // The program that sends a file raw to a queue (tests point it elsewhere).
    static void ImpostaComandoStampa(const QString &psProgramma);

private:
    QString Scrivi(const QByteArray &pgDati);

    Impostazioni m_imp;
    LavoroStampante m_lavoro;
    std::unique_ptr<QFileDevice> m_file;
    bool m_prima = true;
};
