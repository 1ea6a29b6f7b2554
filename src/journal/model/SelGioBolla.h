#pragma once

#include "Data.h"
#include "Valuta.h"

#include <QDate>
#include <QString>
#include <optional>

class DbConnessioni;
namespace ChiaviSelezioni
{
struct Fotografia;
}

// The selections of the journal window: the keys of its scratch rows, the phase of a final
// print, the request's choices, the restart data of a reprint and the figures the print hands
// back for the year's journal counters. The window owns one and hands it to the print class,
// the protocol writers and the recovery.
class SelGioBolla
{
public:
    // Keys and phase.
    QString gsTerminaleGio; // this terminal: Utente of the rows written
    QString gsIdPrgGio;     // IdProgramma of every scratch row (ComponiIdPrg)
    QString gsTermAppGio;   // Utente of the rows read back, deleted and of the phase
    QString gsIstanzaGio;
    qint16 giIstanzeGio = 0;
    qint16 giFaseIniGio = 0; // 0 none, 1-3 interrupted final print, 100 saved selections
    qint16 giFaseGio = 0;    // 0 none, 1 marking, 2 marked and printing, 3 counters written

    // Figures of the print, for the counters of TabEseCoge.
    qint32 glUltRigaGio = 0; // last journal line used
    Valuta gdProgrDareGio;   // progressive debit at the end of the print
    Valuta gdProgrAvereGio;
    QDate gtDataUltArtStamp = Data::Vuota(); // registration date of the last line numbered
    qint32 glUltPagGio = 0;                  // last page printed
    qint32 glPrimaPagGio = 0;                // first page of the print, kept with a final print's phase
    qint16 giNumPagGio = 0;                  // -1 pages numbered
    qint16 giAnnoEseGio = 0;                 // the year of the TabEseCoge row
    // The first page of the interrupted print a recovery resumes, as it kept it: nullopt when it kept
    // none (an earlier build), 0 when its pages were not numbered.
    std::optional<qint32> glPaginaInterrotta;
    // The lowest first page the prints of its chain kept (PagineLibro::CampoPrimaPaginaCatena): nullopt
    // when none was kept (an earlier build), 0 when none numbered pages.
    std::optional<qint32> glPaginaCatena;
    // The last line printed well it started after (glUltRigaBuona, as it kept it): nullopt when it kept
    // none (an earlier build, which printed from the line after the year's last).
    std::optional<qint32> glRigaBuonaInterrotta;
    // The last line printed well the print that numbered the chain's lowest first page started after, as the
    // dead print kept it beside glPaginaCatena: nullopt when it kept none (an earlier build).
    std::optional<qint32> glRigaBuonaCatena;

    // Selections of the request.
    qint16 giTipoStaGio = 0; // 0 "Prestampa", 1 "Stampa", 2 "Ristampa (Recupero)"
    qint16 giAnnoGio = 0;    // only entries of this registration year (0: any)
    QDate gtDataRegDaGio = Data::Vuota();
    QDate gtDataRegAGio = Data::Vuota();
    QString gsDataOpGio;    // "S": the range is on protocol dates
    qint16 giIntestGio = 0; // 0 with heading, 1 without
    double gdMargAltGio = 0;
    double gdMargBasGio = 0;
    qint16 giControlloQua = 0;
    qint16 giOrdinamentoGio = 0;   // 0 date and number, 1 date, protocol date and numbers
    qint16 giDatiInStampaGio1 = 0; // document date
    qint16 giDatiInStampaGio2 = 0; // document number
    qint16 giDatiInStampaGio3 = 0; // protocol date
    qint16 giDatiInStampaGio4 = 0; // protocol number
    qint16 giOrientGio = 0;        // 0 landscape, 1 portrait

    // Where the print starts: rows up to glUltRigaBuona are numbered but not printed; the
    // numbering goes on after glUltRigaPerPrec; the progressives start from these.
    qint32 glUltRigaBuona = 0;
    qint32 glUltRigaPerPrec = 0;
    Valuta gdProgrDareRist;
    Valuta gdProgrAvereRist;

    // IdProgramma of the window's scratch rows: the menu's key suffix followed by the window's
    // secondary key.
    static QString ComponiIdPrg(const QString &suffissoChiave, const QString &osKeySec);

    bool DataProtocollo() const { return gsDataOpGio.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0; }

    // The selections, the figures and the restart data back to empty; the keys, the year of
    // the counters, the last page and the page numbering are kept.
    void Azzera();

    // Writes the 14 saved selections under gsTerminaleGio, stopping at the first row that
    // cannot be written. 0 on success; 1 with the message in errore.
    int Salva(DbConnessioni &db, const QString &conn, QString *errore = nullptr) const;
    // Reads them back under gsTermAppGio ("Fase" excepted), stopping at the first missing row.
    // 0 on success; 1 with the message in errore.
    int Rileggi(DbConnessioni &db, const QString &conn, QString *errore = nullptr);

    // A final print keeps beside its phase what its recovery needs and the saved selections
    // lack: the registration year, the year of the counters, the date basis, its first page
    // (glPrimaPagGio; 0 when giNumPagGio says the pages are not numbered), its chain's lowest
    // (PagineLibro::CatenaDaTenere with glPaginaCatena and glPaginaInterrotta, which a final print
    // resets), the last line printed well it starts after (glUltRigaBuona) and the one the print that
    // numbered the chain's lowest started after (its own when it numbers it, PagineLibro::NumeraLaCatena;
    // else the chain's, glRigaBuonaCatena, or the dead print's when the chain kept none); a recovery that
    // prints keeps its own the same way. Written under gsTermAppGio like the phase. 0 on success; 1 with the
    // reason in errore.
    int SalvaDefinitiva(DbConnessioni &db, const QString &conn, QString *errore = nullptr) const;
    // The rows SalvaDefinitiva writes, as they stand (a recovery refused before its first page puts
    // them back: ChiaviSelezioni::Ripristina). 0 on success; 1 with the reason in errore.
    int FotografaDefinitiva(DbConnessioni &db, const QString &conn, ChiaviSelezioni::Fotografia &foto,
                            QString *errore = nullptr) const;
    // Reads them back, the first page into glPaginaInterrotta, the chain's into glPaginaCatena, the last
    // line printed well into glRigaBuonaInterrotta and the chain's into glRigaBuonaCatena; rows that are
    // missing leave their values as they are (those four reset). 0 on success; 1 after a reading error
    // (errore says why).
    int RileggiDefinitiva(DbConnessioni &db, const QString &conn, QString *errore = nullptr);
};
