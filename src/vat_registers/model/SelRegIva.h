#pragma once

#include "Data.h"

#include <QDate>
#include <QString>
#include <optional>

class DbConnessioni;
namespace ChiaviSelezioni
{
struct Fotografia;
}

// The selections of one register window (VAT or margin-scheme registers): the keys of its
// scratch rows, the phase of a final print, the request's choices, the book being printed
// and the figures the print hands back for the book counters. Each register window owns one
// and hands it to its print class, its protocol writers and its recovery window.
class SelRegIva
{
public:
    // Keys and phase.
    QString gsTerminaleReg; // this terminal's code: Utente of the rows written
    QString gsIdPrgReg;     // IdProgramma of every scratch row (ComponiIdPrg)
    QString gsTermAppReg;   // Utente under which the phase and the reloaded rows are read
    QString gsIstanzaReg;
    qint16 giIstanzeReg = 0;
    qint16 giFaseIniReg = 0; // 0 none, 1-3 interrupted final print, 100 saved selections
    qint16 giFaseReg = 0;    // 0 none, 1 marking, 2 marked and printing, 3 counters written

    // Selections of the request.
    qint16 giTipoStaReg = 0; // 0 "Prestampa", 1 "Stampa", 2 "Ristampa"
    QDate gtDataRegDa = Data::Vuota();
    QDate gtDataRegA = Data::Vuota();
    qint16 giAnnoReg = 0;
    QString gsTipoRegistro; // "V", "A", "C"
    QString gsPrefissoReg;  // empty: every book of the register
    qint16 giControlloSeq = 0;
    qint16 giIntestReg = 0; // 0 with heading, 1 without
    double gdMargAltReg = 0;
    double gdMargBasReg = 0;
    qint16 giStaDesConti = 0;
    qint16 giConsNumProt = 0;
    qint16 giDatiInStampa1 = 0; // "Prot.+Doc."
    qint16 giDatiInStampa2 = 0; // "Reg.+Prot."
    qint16 giDatiInStampa3 = 0; // "Reg.+Doc."
    qint16 giOrientReg = 0;     // 0 landscape, 1 portrait
    QString gsPrefRistampa;
    qint32 glNumRistampa = 0;
    QDate gtDataRistampa = Data::Vuota();

    // The book being printed.
    QString gsPrefCorr; // upper case
    QString gsIntestLibro;
    QString gsAttivitaLibro;
    qint32 glPaginaReg = 0; // next page to print
    // The first page the per-book window proposed (nullopt: none): a field left as proposed is read
    // again from the counter under the book's lock (PagineLibro).
    std::optional<qint32> glPaginaProposta;
    QString gsPrefPagine;   // the book whose page counter the book printed continues (upper case as typed)
    qint16 giNumPagReg = 0; // -1 pages numbered
    QDate gtDataRegSost = Data::Vuota();
    // The first page of the interrupted print a recovery resumes, as it kept it with its phase:
    // nullopt when it kept none (an earlier build), 0 when its pages were not numbered.
    std::optional<qint32> glPaginaInterrotta;
    // The lowest first page the prints of its chain kept (PagineLibro::CampoPrimaPaginaCatena): nullopt
    // when none was kept (an earlier build), 0 when none numbered pages.
    std::optional<qint32> glPaginaCatena;
    // Where that print started: after its last protocol printed (glNumRistampa, on a receipts register
    // with gtDataRistampa, as it kept them beside its phase; nullopt and the empty date when it kept none,
    // as an earlier build, which printed from the first document).
    std::optional<qint32> glNumInterrotta;
    QDate gtDataInterrotta = Data::Vuota();
    // Where the print that numbered the chain's lowest first page started, as the dead print kept it beside
    // glPaginaCatena: nullopt and the empty date when it kept none (an earlier build).
    std::optional<qint32> glNumCatena;
    QDate gtDataCatena = Data::Vuota();

    // Figures handed back by the print.
    qint32 glUltProtSta = 0;
    QDate gtDataUltProtSta = Data::Vuota();

    // IdProgramma of the window's scratch rows: its secondary key followed by the menu's
    // key suffix.
    static QString ComponiIdPrg(const QString &osKeySec, const QString &suffissoChiave);

    // Every selection and result back to empty; the keys, the page counter, the page
    // numbering and the book's activity are kept.
    void Azzera();

    // Replaces the saved rows of gsTermAppReg with the selections written under gsTerminaleReg
    // and gsIdPrgReg, in one transaction: a failure leaves the rows as they were.
    // 0 on success; 1 with the message in errore.
    int Salva(DbConnessioni &db, const QString &conn, QString *errore = nullptr) const;
    // Reads them back under gsTermAppReg and gsIdPrgReg ("Fase" excepted), stopping at the
    // first missing row; the book of the pages, the first page, the chain's and where the print and the
    // chain's first started when they were kept (else gsPrefPagine is emptied and glPaginaInterrotta,
    // glPaginaCatena, glNumInterrotta, gtDataInterrotta, glNumCatena and gtDataCatena reset). 0 on success;
    // 1 with the message in errore.
    int Rileggi(DbConnessioni &db, const QString &conn, QString *errore = nullptr);
    // Keeps the prefix of the book now printed, of the book whose pages it numbers (gsPrefPagine),
    // its first page on it (glPaginaReg; 0 when giNumPagReg says the pages are not numbered) and its
    // chain's lowest (PagineLibro::CatenaDaTenere with glPaginaCatena and glPaginaInterrotta, which a
    // final print resets), where it starts (glNumRistampa, gtDataRistampa) and where the print that
    // numbered the chain's lowest started (its own when it numbers it, PagineLibro::NumeraLaCatena; else
    // the chain's, glNumCatena and gtDataCatena, or the dead print's when the chain kept none), in their
    // own scratch rows, so that a recovery knows which book was interrupted, from which page and
    // document, and the programs that number a book's pages find it; written
    // under gsTermAppReg like the phase, by a final print and by a recovery that prints. 0 on success;
    // 1 with the reason in errore.
    int SalvaPrefCorr(DbConnessioni &db, const QString &conn, QString *errore = nullptr) const;
    // The rows SalvaPrefCorr writes, as they stand under gsTermAppReg (a recovery refused before its
    // first page puts them back: ChiaviSelezioni::Ripristina). 0 on success; 1 with the reason in
    // errore.
    int FotografaPrefCorr(DbConnessioni &db, const QString &conn, ChiaviSelezioni::Fotografia &foto,
                          QString *errore = nullptr) const;
};
