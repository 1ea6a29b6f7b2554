#include "RecuperoRegIva.h"

#include "AppoTemp.h"
#include "DbConnessioni.h"
#include "DbRecordset.h"
#include "ProtocolloLibro.h"
#include "UtilComuni.h"

namespace RecuperoRegIva
{

namespace
{

// A saved value of a terminal's selections; empty when it has no row.
Variant Salvato(const ContestoLibro &ctx, const QString &utente, const QString &idPrg, const char *campo,
                int tipo, QString *errore)
{
    const Variant v = AppoTemp::LeggiAppoTemp(ctx.Db(), ctx.Conn(), utente, idPrg, QString::fromLatin1(campo),
                                              tipo, errore);
    return v.toString() == u"~" ? Variant() : v;
}

} // namespace

bool StampaInterrotta::StessoLibro(qint16 pAnno, const QString &pTipo, const QString &pPrefisso) const
{
    return anno == pAnno && tipoRegistro.compare(pTipo, Qt::CaseInsensitive) == 0 &&
           prefisso.compare(pPrefisso, Qt::CaseInsensitive) == 0;
}

bool CercaFase(const ContestoLibro &ctx, const QString &idPrg, QList<StampaInterrotta> &trovate,
               QString *errore)
{
    if (!ProtocolloLibro::RigheFase(ctx, idPrg, trovate, errore))
        return false;

    for (StampaInterrotta &s : trovate) {
        QString motivo;
        s.anno = UtilComuni::AInteger(Salvato(ctx, s.utente, idPrg, "Anno", 2, &motivo));
        if (motivo.isEmpty())
            s.tipoRegistro = Salvato(ctx, s.utente, idPrg, "TipoRegistro", 1, &motivo).toString();
        if (motivo.isEmpty())
            s.prefisso = Salvato(ctx, s.utente, idPrg, "PrefCorr", 1, &motivo).toString();
        if (!motivo.isEmpty()) {
            if (errore)
                *errore = motivo;
            return false;
        }
        // A running print holds its book; an interrupted one left it free.
        const auto stato = BloccoLibro::Sonda(ctx.Db(), ctx.Conn(),
                                              BloccoLibro::ChiaveLibroIva(s.anno, s.tipoRegistro, s.prefisso),
                                              &s.detentore, &motivo);
        if (stato == BloccoLibro::Stato::Errore) {
            if (errore)
                *errore = motivo;
            return false;
        }
        s.inCorso = stato == BloccoLibro::Stato::Occupato;
    }
    return true;
}

int Prepara(const ContestoLibro &ctx, SelRegIva &sel, const QString &utente, QString *errore)
{
    sel.gsTermAppReg = utente;
    return sel.Rileggi(ctx.Db(), ctx.Conn(), errore);
}

int Recupera(const ContestoLibro &ctx, SelRegIva &sel, const RegIva::LancioStampa &stampa,
             const QString &prefPagine)
{
    RegIva::BlocchiLibri blocchi;
    if (!RegIva::PrendiLibri(ctx, sel, prefPagine, blocchi))
        return 1;
    QString errore;
    const Variant letta = AppoTemp::LeggiAppoTemp(ctx.Db(), ctx.Conn(), sel.gsTermAppReg, sel.gsIdPrgReg,
                                                  QStringLiteral("Fase"), 2, &errore);
    if (!errore.isEmpty()) {
        ctx.Errore(errore);
        return 1;
    }
    const qint16 fase = letta.toString() == u"~" ? 0 : UtilComuni::AInteger(letta);
    if (fase == 0) {
        ctx.Messaggio(QStringLiteral("La stampa interrotta del registro \"") + sel.gsPrefCorr +
                          QStringLiteral("\" risulta già completata."),
                      QStringLiteral("Registri IVA"));
        return 0;
    }
    sel.giFaseReg = fase;
    return RegIva::Prosegui(ctx, sel, fase, stampa, prefPagine);
}

} // namespace RecuperoRegIva
