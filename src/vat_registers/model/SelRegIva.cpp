#include "SelRegIva.h"

#include "AppoTemp.h"
#include "ChiaviSelezioni.h"
#include "PagineLibro.h"
#include "RipresaRegIva.h"
#include "TransAzienda.h"

#include <utility>

namespace
{
using namespace ChiaviSelezioni;

// The saved keys in their order; the first ("Fase") is not read back.
const QList<Chiave<SelRegIva>> &Chiavi()
{
    static const QList<Chiave<SelRegIva>> chiavi = {
        Num("Fase", &SelRegIva::giFaseReg),
        Num("TipoStampa", &SelRegIva::giTipoStaReg),
        Dat("DataRegDa", &SelRegIva::gtDataRegDa),
        Dat("DataRegA", &SelRegIva::gtDataRegA),
        Num("Anno", &SelRegIva::giAnnoReg),
        Txt("TipoRegistro", &SelRegIva::gsTipoRegistro),
        Txt("Prefisso", &SelRegIva::gsPrefissoReg),
        Num("ControlloSeq", &SelRegIva::giControlloSeq),
        Num("Intestazione", &SelRegIva::giIntestReg),
        Num("MargAlt", &SelRegIva::gdMargAltReg),
        Num("MargBas", &SelRegIva::gdMargBasReg),
        Num("StaDesConti", &SelRegIva::giStaDesConti),
        Num("ConsNumProt", &SelRegIva::giConsNumProt),
        Num("DatiInStampa1", &SelRegIva::giDatiInStampa1),
        Num("DatiInStampa2", &SelRegIva::giDatiInStampa2),
        Num("DatiInStampa3", &SelRegIva::giDatiInStampa3),
        Num("Orientamento", &SelRegIva::giOrientReg),
        Txt("PrefCorr", &SelRegIva::gsPrefCorr),
    };
    return chiavi;
}

// The first page a print numbers (0 without page numbers).
qint32 Propria(const SelRegIva &s)
{
    return s.giNumPagReg != 0 ? s.glPaginaReg : 0;
}

// Where the print that numbers its chain's lowest first page started: this print's own start when it numbers
// it, else the chain's as its recovery reads it (RipresaRegIva::DellaCatena).
std::pair<qint32, QDate> InizioCatena(const SelRegIva &s)
{
    if (PagineLibro::NumeraLaCatena(s.glPaginaCatena, s.glPaginaInterrotta, Propria(s)))
        return {s.glNumRistampa, s.gtDataRistampa};
    const RipresaRegIva::Inizio catena = RipresaRegIva::DellaCatena(s);
    return {catena.ultimo, catena.data};
}

// Kept beside the phase by a final print: a print of an earlier build kept none.
const QList<Chiave<SelRegIva>> &ChiaviPagine()
{
    static const QList<Chiave<SelRegIva>> chiavi = {
        {PagineLibro::CampoPrefPagine, Testo, [](const SelRegIva &s) { return Variant(s.gsPrefPagine); },
         [](SelRegIva &s, const Variant &v) { s.gsPrefPagine = v.toString(); }},
        {PagineLibro::CampoPrimaPagina, Numero,
         [](const SelRegIva &s) { return Variant(double(Propria(s))); },
         [](SelRegIva &s, const Variant &v) { s.glPaginaInterrotta = UtilComuni::ALong(v); }},
        {PagineLibro::CampoPrimaPaginaCatena, Numero,
         [](const SelRegIva &s) {
             return Variant(
                 double(PagineLibro::CatenaDaTenere(s.glPaginaCatena, s.glPaginaInterrotta, Propria(s))));
         },
         [](SelRegIva &s, const Variant &v) { s.glPaginaCatena = UtilComuni::ALong(v); }},
        // Where the print started: a recovery keeping part of it starts after its first sheet.
        {"UltProtRipresa", Numero, [](const SelRegIva &s) { return Variant(double(s.glNumRistampa)); },
         [](SelRegIva &s, const Variant &v) { s.glNumInterrotta = UtilComuni::ALong(v); }},
        {"DataProtRipresa", DataT, [](const SelRegIva &s) { return Variant(s.gtDataRistampa); },
         [](SelRegIva &s, const Variant &v) { s.gtDataInterrotta = UtilComuni::AData(v); }},
        // Where the chain's first sheet's print started: a recovery without page numbers, whose notice takes
        // that sheet out, may not leave out its first documents.
        {"UltProtRipresaCatena", Numero,
         [](const SelRegIva &s) { return Variant(double(InizioCatena(s).first)); },
         [](SelRegIva &s, const Variant &v) { s.glNumCatena = UtilComuni::ALong(v); }},
        {"DataProtRipresaCatena", DataT, [](const SelRegIva &s) { return Variant(InizioCatena(s).second); },
         [](SelRegIva &s, const Variant &v) { s.gtDataCatena = UtilComuni::AData(v); }},
    };
    return chiavi;
}

// What SalvaPrefCorr writes.
const QList<Chiave<SelRegIva>> &ChiaviPrefCorr()
{
    static const QList<Chiave<SelRegIva>> chiavi =
        QList<Chiave<SelRegIva>>{Txt("PrefCorr", &SelRegIva::gsPrefCorr)} + ChiaviPagine();
    return chiavi;
}
} // namespace

QString SelRegIva::ComponiIdPrg(const QString &osKeySec, const QString &suffissoChiave)
{
    return osKeySec + suffissoChiave;
}

void SelRegIva::Azzera()
{
    AzzeraTranne(*this, &SelRegIva::gsTerminaleReg, &SelRegIva::gsIdPrgReg, &SelRegIva::gsTermAppReg,
                 &SelRegIva::gsIstanzaReg, &SelRegIva::giIstanzeReg, &SelRegIva::glPaginaReg,
                 &SelRegIva::giNumPagReg, &SelRegIva::gsAttivitaLibro);
}

int SelRegIva::Salva(DbConnessioni &db, const QString &conn, QString *errore) const
{
    TransAzienda trans(db, conn);
    if (!trans.Attiva() || AppoTemp::CancAppoTemp(db, conn, gsTermAppReg, gsIdPrgReg) != 0 ||
        Scrivi(db, conn, gsTerminaleReg, gsIdPrgReg, *this, Chiavi()) != 0 || !trans.Conferma()) {
        if (errore)
            *errore = MsgSalva;
        return 1;
    }
    return 0;
}

int SelRegIva::Rileggi(DbConnessioni &db, const QString &conn, QString *errore)
{
    gsPrefPagine.clear();
    glPaginaInterrotta.reset();
    glPaginaCatena.reset();
    glNumInterrotta.reset();
    gtDataInterrotta = Data::Vuota();
    glNumCatena.reset();
    gtDataCatena = Data::Vuota();
    if (ChiaviSelezioni::Rileggi(db, conn, gsTermAppReg, gsIdPrgReg, *this, Chiavi(), 1, Mancante::Errore,
                                 errore) != 0)
        return 1;
    return ChiaviSelezioni::Rileggi(db, conn, gsTermAppReg, gsIdPrgReg, *this, ChiaviPagine(), 0,
                                    Mancante::Lasciata, errore);
}

int SelRegIva::SalvaPrefCorr(DbConnessioni &db, const QString &conn, QString *errore) const
{
    return Scrivi(db, conn, gsTermAppReg, gsIdPrgReg, *this, ChiaviPrefCorr(), errore);
}

int SelRegIva::FotografaPrefCorr(DbConnessioni &db, const QString &conn, ChiaviSelezioni::Fotografia &foto,
                                 QString *errore) const
{
    return Fotografa(db, conn, gsTermAppReg, gsIdPrgReg, ChiaviPrefCorr(), foto, errore);
}
