#pragma once

#include "Valuta.h"
#include "Variant.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class DbConnessioni;

// What the settlement window reads from the company database. Each reader answers its values and,
// on a failure, the text of the fault; none shows anything.
namespace LettureChiuIva
{

// The year's initial VAT data of a VAT activity (IvaRiep), read tolerantly: an empty or
// invalid value gives 0 or an empty text. The settlement kind as DatiInizialiIva reads it.
struct DatiIniziali {
    QString plafond;
    double percDetrAcq = 0;
    double percRecVend = 0;
    QString tipoLiq;      // "M" monthly, "T" quarterly, "" for a kind that is neither
    QString tipoLiqTesto; // as stored
    Variant dataUltAgg;
    Variant dataUltChius;
    qint16 ultPerElab = 0;
    Valuta impMinVersIva;
    Valuta creditoInizioAnno;
    double incrIvaTrim = 0;
    QString art74Ter;
    qint16 art74UltPerElab = 0;
    double art74TerCredCosIni = 0;
    double percDetrAcqAnnuale = 0;
    Variant ivaPerCassaUltAgg;
    // The flags (Plafond, Art74Ter) that their one reading (ElencoIndicatori) places nowhere, each
    // named: no run settles by them.
    QStringList indicatoriIgnoti;
};
struct EsitoDatiIniziali {
    bool trovati = false; // the year has its row
    QString errore;
    DatiIniziali dati;
};
EsitoDatiIniziali LeggiDatiIniziali(DbConnessioni &db, const QString &conn, qint16 anno,
                                    const QString &attivita);

// The earliest registration date from which the VAT update has still to be simulated for a
// period ending on dataFinPer: of the ordinary registrations with VAT lines not yet VAT-updated,
// the first date of those their date places (or, placed in no month, names) up to the period's
// end, or the first day of the earliest VAT month of those their own VAT year or month places in
// the period's last month meseFin of the year or before it (0 at the annual closing: the year's
// last), by the rule of CollocazioneIva. Cash-basis registrations never count here.
struct EsitoNonAggiornati {
    QDate primaData; // not valid when nothing is pending
    QString errore;  // a failed search; primaData keeps what was found before it
};
EsitoNonAggiornati CercaNonAggiornati(DbConnessioni &db, const QString &conn, const QDate &dataFinPer,
                                      qint16 anno, int meseFin);

// The last page printed of the VAT register that carries the settlement: the year's sales
// register, or else its receipts register, each under the personal prefix when one is set,
// otherwise under the company's own prefix of that kind.
struct UltimaPagina {
    bool trovata = false;
    QString tipoReg; // "V" or "C"; empty when no register was found
    QString pref;    // the prefix of the register found, or of the last one tried
    QString prefVendite; // when none was found, the prefix of the sales register tried first
    qint32 pagina = 0;
    QString errore;
};
UltimaPagina LeggiUltimaPagina(DbConnessioni &db, const QString &conn, qint16 anno,
                               const QString &prefPersonale, const QString &prefVendite,
                               const QString &prefCorrispettivi);

// The firm's general data of the periodic return (IvaDichPeriodGen, its first row); the values
// given stay when the table has no row or the read fails.
struct DatiGenerali {
    QString lireEuro;       // "L" or "E"; left as given when the row holds none (Null, blanks)
    QString lireEuroIgnoto; // why the stored currency is read as nothing, empty when it is read
    QString banca;
    QString abiVersam;
    QString cabVersam;
};
bool LeggiDatiGenerali(DbConnessioni &db, const QString &conn, DatiGenerali &dati, QString *errore);
// The default means of payment of the return (IvaDichPeriodGen.MezzoVersIva), as text; mezzo
// stays as it was when the table has no row or the read fails.
bool LeggiMezzoVersIva(DbConnessioni &db, const QString &conn, QString &mezzo, QString *errore);

// What a definitive annual closing must know before it stores: the year's annual row
// (periodoRiga, 0 when the closing stores none), whether it was stored by a definitive run or
// transmitted, and the rows of the periods that hold an advance though they are not the one
// the annual closing takes it from (periodoAcconto).
struct AccontoFuoriPeriodo {
    qint16 periodo = 0;
    Valuta importo;
};
struct EsitoChiusuraAnnuale {
    bool riga = false;
    bool definitiva = false; // DaTrasmettere "S"
    bool trasmessa = false;  // a protocol or another identifier of the transmission
    QString protocollo;
    QList<AccontoFuoriPeriodo> acconti;
    QString errore;
};
EsitoChiusuraAnnuale LeggiChiusuraAnnuale(DbConnessioni &db, const QString &conn, qint16 anno,
                                          const QString &attivita, qint16 periodoRiga, qint16 periodoAcconto);

} // namespace LettureChiuIva
