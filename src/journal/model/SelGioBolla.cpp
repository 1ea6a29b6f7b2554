#include "SelGioBolla.h"

#include "ChiaviSelezioni.h"
#include "GioBolla.h"
#include "PagineLibro.h"

namespace
{
using namespace ChiaviSelezioni;

// The saved selections in their order; the first ("Fase") is not read back.
const QList<Chiave<SelGioBolla>> &Chiavi()
{
    static const QList<Chiave<SelGioBolla>> chiavi = {
        Num("Fase", &SelGioBolla::giFaseGio),
        Num("TipoStampa", &SelGioBolla::giTipoStaGio),
        Dat("DataRegDa", &SelGioBolla::gtDataRegDaGio),
        Dat("DataRegA", &SelGioBolla::gtDataRegAGio),
        Num("Intestazione", &SelGioBolla::giIntestGio),
        Num("MargAlt", &SelGioBolla::gdMargAltGio),
        Num("MargBas", &SelGioBolla::gdMargBasGio),
        Num("ControlloQua", &SelGioBolla::giControlloQua),
        Num("Ordinamento", &SelGioBolla::giOrdinamentoGio),
        Num("DatiInStampa1", &SelGioBolla::giDatiInStampaGio1),
        Num("DatiInStampa2", &SelGioBolla::giDatiInStampaGio2),
        Num("DatiInStampa3", &SelGioBolla::giDatiInStampaGio3),
        Num("DatiInStampa4", &SelGioBolla::giDatiInStampaGio4),
        Num("Orientamento", &SelGioBolla::giOrientGio),
    };
    return chiavi;
}

// The first page a print numbers (0 without page numbers).
qint32 Propria(const SelGioBolla &s)
{
    return s.giNumPagGio != 0 ? s.glPrimaPagGio : 0;
}

// The last line printed well the print that numbers its chain's lowest first page started after: this
// print's own when it numbers it, else the chain's as the dead print kept it, or, kept by an earlier build,
// the period's start where that page is another print's than the dead one, else the dead print's.
qint32 RigaBuonaCatena(const SelGioBolla &s)
{
    if (PagineLibro::NumeraLaCatena(s.glPaginaCatena, s.glPaginaInterrotta, Propria(s)))
        return s.glUltRigaBuona;
    return GioBolla::InizioCatena(s).value_or(s.glUltRigaPerPrec);
}

// What a final print keeps for its recovery.
const QList<Chiave<SelGioBolla>> &ChiaviDefinitiva()
{
    static const QList<Chiave<SelGioBolla>> chiavi = {
        Num("AnnoGio", &SelGioBolla::giAnnoGio),
        Num("AnnoEse", &SelGioBolla::giAnnoEseGio),
        Txt("DataOp", &SelGioBolla::gsDataOpGio),
        {PagineLibro::CampoPrimaPagina, Numero,
         [](const SelGioBolla &s) { return Variant(double(Propria(s))); },
         [](SelGioBolla &s, const Variant &v) { s.glPaginaInterrotta = UtilComuni::ALong(v); }},
        {PagineLibro::CampoPrimaPaginaCatena, Numero,
         [](const SelGioBolla &s) {
             return Variant(
                 double(PagineLibro::CatenaDaTenere(s.glPaginaCatena, s.glPaginaInterrotta, Propria(s))));
         },
         [](SelGioBolla &s, const Variant &v) { s.glPaginaCatena = UtilComuni::ALong(v); }},
        // Where the print started: a recovery keeping part of it starts after its first sheet.
        {"UltRigaBuona", Numero, [](const SelGioBolla &s) { return Variant(double(s.glUltRigaBuona)); },
         [](SelGioBolla &s, const Variant &v) { s.glRigaBuonaInterrotta = UtilComuni::ALong(v); }},
        // Where the chain's first sheet's print started: a recovery without page numbers, whose notice takes
        // that sheet out, may not leave out its first lines.
        {"UltRigaBuonaCatena", Numero,
         [](const SelGioBolla &s) { return Variant(double(RigaBuonaCatena(s))); },
         [](SelGioBolla &s, const Variant &v) { s.glRigaBuonaCatena = UtilComuni::ALong(v); }},
    };
    return chiavi;
}
} // namespace

QString SelGioBolla::ComponiIdPrg(const QString &suffissoChiave, const QString &osKeySec)
{
    return suffissoChiave + osKeySec;
}

void SelGioBolla::Azzera()
{
    AzzeraTranne(*this, &SelGioBolla::gsTerminaleGio, &SelGioBolla::gsIdPrgGio, &SelGioBolla::gsTermAppGio,
                 &SelGioBolla::gsIstanzaGio, &SelGioBolla::giIstanzeGio, &SelGioBolla::glUltPagGio,
                 &SelGioBolla::giNumPagGio, &SelGioBolla::giAnnoEseGio, &SelGioBolla::giAnnoGio,
                 &SelGioBolla::gsDataOpGio);
}

int SelGioBolla::Salva(DbConnessioni &db, const QString &conn, QString *errore) const
{
    if (Scrivi(db, conn, gsTerminaleGio, gsIdPrgGio, *this, Chiavi()) != 0) {
        if (errore)
            *errore = MsgSalva;
        return 1;
    }
    return 0;
}

int SelGioBolla::Rileggi(DbConnessioni &db, const QString &conn, QString *errore)
{
    return ChiaviSelezioni::Rileggi(db, conn, gsTermAppGio, gsIdPrgGio, *this, Chiavi(), 1, Mancante::Errore,
                                    errore);
}

int SelGioBolla::SalvaDefinitiva(DbConnessioni &db, const QString &conn, QString *errore) const
{
    return Scrivi(db, conn, gsTermAppGio, gsIdPrgGio, *this, ChiaviDefinitiva(), errore);
}

int SelGioBolla::FotografaDefinitiva(DbConnessioni &db, const QString &conn,
                                     ChiaviSelezioni::Fotografia &foto, QString *errore) const
{
    return Fotografa(db, conn, gsTermAppGio, gsIdPrgGio, ChiaviDefinitiva(), foto, errore);
}

int SelGioBolla::RileggiDefinitiva(DbConnessioni &db, const QString &conn, QString *errore)
{
    glPaginaInterrotta.reset();
    glPaginaCatena.reset();
    glRigaBuonaInterrotta.reset();
    glRigaBuonaCatena.reset();
    return ChiaviSelezioni::Rileggi(db, conn, gsTermAppGio, gsIdPrgGio, *this, ChiaviDefinitiva(), 0,
                                    Mancante::Lasciata, errore);
}
