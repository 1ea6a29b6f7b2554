#pragma once

#include "Data.h"
#include "Valuta.h"

#include <QDate>
#include <QString>

// One row of the margin-scheme register: a VAT line of a margin-scheme entry with the goods of
// the detail line that follows it. A blank record has empty texts, zero numbers and empty dates.
// The stored flags and kinds (TipoCausale, MargNormExp, AcqMarg) are held as the VAT update's
// decision reads them: trimmed of blanks, in upper case (DbDialetto::IndicatoreDi); the VAT code's
// kind (TipoIva) by its one reading (DestinazioneIva::LeggiTipoIva).
struct RigaRegMargine {
    QString PreProt; // upper case
    qint32 NumProt = 0;
    QDate DataProt = Data::Vuota();
    QString PreDoc;
    QString NumDoc; // on a sales register followed by the document's year when so set
    QDate DataDoc = Data::Vuota();
    qint16 Anno = 0;
    qint32 NumReg = 0;
    qint16 RigaIva = 0;
    QDate DataReg = Data::Vuota();
    QString Causale;
    QString DescrBene; // the used good sold or bought; empty without a goods detail line
    QString DescrCausale;
    QString DescrAgg;
    QString TipoCausale;
    QString MargNormExp;
    QString AcqMarg; // "A" purchase, "S" accessory costs, any other value transport
    QString TipoPartita, GruppoPartita, MastroPartita, ContoPartita;
    QString Descrizione; // the counterpart's name in force on the registration date
    QString PartIva;
    QString CodFisc;
    QString Iva;
    double IvaMargine = 0; // margin VAT rate in percent
    Valuta Imponibile;
    Valuta Imposta;
    QString TipoIva;
};
