#include "TotaliInterni.h"

#include "ErroreEsecuzione.h"
#include "Messaggi.h"
#include "UtilComuni.h"

#include <exception>

namespace TotaliChiuIva::Interni
{

std::unique_ptr<SelezioneAperta> Apri(const RichiestaTotali &r, const QString &sql,
                                      const QList<Variant> &parametri)
{
    Q_ASSERT(r.db);
    if (!r.db)
        throw Errore{0, QStringLiteral("Connessione al database dell'azienda mancante")};
    auto sel = std::make_unique<SelezioneAperta>(*r.db, r.conn, sql, parametri);
    if (!sel->Aperta())
        throw Errore{0, sel->Errore()};
    return sel;
}

Valuta Importo(SelezioneAperta &sel, const QString &campo)
{
    return UtilComuni::AValuta(sel.Rs().Campo(sel.Handle(), campo));
}

QString DaProgressiviLibriTabIva(const QString &tabella)
{
    const QString &t = tabella;
    return QStringLiteral(" FROM (%1 INNER JOIN LibriIva ON %1.Anno = LibriIva.Anno"
                          " AND %1.TipoReg = LibriIva.TipoReg AND %1.Pref = LibriIva.Pref)"
                          " INNER JOIN TabIva ON %1.Iva = TabIva.Iva")
        .arg(t);
}

bool Uguale(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

EsitoPasso Esegui(const QString &frase, const std::function<EsitoPasso()> &corpo)
{
    auto testo = [&frase](int numero, const QString &descrizione) {
        return EsitoPasso::Errore(Messaggi::ErroreDelPasso(frase, numero, descrizione));
    };
    try {
        return corpo();
    } catch (const Errore &e) {
        return testo(e.numero, e.descrizione);
    } catch (const ErroreEsecuzione &e) {
        return testo(e.numero(), e.descrizione());
    } catch (const UtilComuni::ErroreConversione &e) {
        return testo(e.numero(), e.descrizione());
    } catch (const std::exception &e) {
        return testo(0, QString::fromLocal8Bit(e.what()));
    }
}

} // namespace TotaliChiuIva::Interni
