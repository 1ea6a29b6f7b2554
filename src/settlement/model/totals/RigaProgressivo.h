#pragma once

#include "ElencoIndicatori.h"
#include "Valuta.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class SelezioneAperta;

// One VAT progressive row of a register, read with its VAT code and its register's own purchase
// deduction percentages.
struct RigaProgressivo {
    // The amount columns of the progressives that the totals add.
    enum Colonna {
        Imponibile,
        Imposta,
        ImponibTrasp,
        ImpostaTrasp,
        ImponibCee,
        ImpostaCee,
        ImponibileND,
        ImpostaND,
        ImponibRevCharge,
        ImpostaRevCharge,
        ImponibAutImpNoCee,
        ImpostaAutImpNoCee,
        ImponibAutImpRSM,
        ImpostaAutImpRSM,
        ImponibSosp,
        ImpostaSosp,
        ImponibSospIncPag,
        ImpostaSospIncPag,
        ImponibSospIncPagAnno,
        ImpostaSospIncPagAnno,
        ImponibIvaCassa,
        ImpostaIvaCassa,
        ImponibIvaCassaIncPag,
        ImpostaIvaCassaIncPag,
        ImponibIvaCassaIncPagAnno,
        ImpostaIvaCassaIncPagAnno,
        ImponibIvaCassaIncPagScad,
        ImpostaIvaCassaIncPagScad,
        BaseVentilaz,
        ImponibSplitPay,
        ImpostaSplitPay,
        NumColonne
    };
    // Column names, indexed by Colonna.
    static const QStringList &NomiColonne();

    QString tipoReg; // "V", "A" or "C"
    QString pref;
    std::array<Valuta, NumColonne> importi{}; // a Null column reads as 0
    // TabIva
    double aliquota = 0;
    QString iva;
    QString descrizione;
    QString tipoIva; // "0" to "5" held as text
    double percNonDetr = 0;
    // The flags of an exempt-type code, as their one reading gives them (ElencoIndicatori: Null and
    // blanks "N"); the steps name one it places nowhere before they add a row.
    QString cessIntraCee, servCee, opAttPass;
    QString a74InterCee, a74InterFuoriCee, a74InterMisti, a74InterMistiNoCee;
    // LibriIva: nullopt when Null
    std::optional<double> percDetrAcq, percDetrAcqAnnuale;

    Valuta operator[](Colonna c) const { return importi[c]; }
    // A code of a kind below 2 (a blank kind is 0), whose amounts go to the lines by rate; a
    // kind that is none of 0 to 5 is not taken for one. As every reader reads it
    // (DestinazioneIva::LeggiTipoIva).
    static bool TipoAdAliquota(const QString &tipoIva);
    bool CodiceAdAliquota() const { return TipoAdAliquota(tipoIva); }
    // The code's kind, 0 to 5, read as every reader reads it (a blank kind 0); one that is none of
    // them raises UtilComuni's conversion error naming it.
    int Tipo() const;
    // Some VAT column of the row is not 0.
    bool ConImposta() const;

    // Those flags' columns of TabIva, in this order, and their select list.
    static const QList<const ElencoIndicatori::Colonna *> &Indicatori();
    static QString ColonneIndicatori();

    // The select list of a query on the progressives table tabella joined with LibriIva and
    // TabIva; with percLibri the register's percentage columns too.
    static QString Colonne(const QString &tabella, bool percLibri);
    // The current row of such a query.
    static RigaProgressivo Leggi(SelezioneAperta &sel, bool percLibri);
};
