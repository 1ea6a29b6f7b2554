#pragma once

#include "Data.h"
#include "Valuta.h"

#include <QDate>
#include <QString>

// One VAT line of a register as the register print reads it: the registration, its causal,
// its VAT code, the counterpart and the notes and markers worked out for the line. The stored flags
// and kinds (IntraCee, TipoCausale, CliForFittizio, EsclBollato, SplitPay) are held as the VAT
// update's decision reads them: trimmed of blanks, in upper case (DbDialetto::IndicatoreDi); the VAT
// code's kind (TipoIva) by its one reading (DestinazioneIva::LeggiTipoIva: "" none, "0" to "5").
struct RigaRegIva {
    QString PreProt; // upper case; empty for receipts without protocol
    qint32 NumProt = 0;
    QDate DataProt = Data::Vuota();
    QString PreDoc;
    QString NumDoc;
    QDate DataDoc = Data::Vuota();
    qint16 Anno = 0;
    qint32 NumReg = 0;
    qint16 RigaIva = 0;
    QDate DataReg = Data::Vuota();
    QString DescrCausale;
    QString DescrAgg;
    QString DatiIntraCee;
    QString IntraCee;
    QString TipoCausale;
    QString TipoPartita;
    QString GruppoPartita, MastroPartita, ContoPartita;
    QString Descrizione;
    QString Indirizzo;
    QString Cap;
    QString Localita;
    QString Pr;
    QString PartIva;
    QString CodFisc;
    QString CliForFittizio;
    QString Iva;
    double Aliquota = 0; // rate in percent
    Valuta Imponibile;
    Valuta ImponibileND;
    Valuta Imposta;
    Valuta ImpostaND;
    Valuta ImpVentilazione;
    QString TipoIva;
    QString EsclBollato;
    QString DescrizioneBreve;
    QString DesIvaLunga;
    double PercNonDetr = 0;
    QString Note;
    QString EsigDiff;
    QString IvaCassa;
    QString SplitPay;
    QString Segno;
    QString ContoScarico;
    qint16 PeriodoIva = 0;
    qint16 AnnoIva = 0;
    QDate FEDataRicSdi = Data::Vuota();
    QString FEidentificativoSdi;
};
