#include "PagineGiornale.h"

#include "UtilComuni.h"
#include "Variant.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace
{

// An amount of a column that ends at fine ("" when blank).
std::optional<Valuta> Colonna(const QString &riga, int fine)
{
    const QString t = riga.mid(fine - 15, 15).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return UtilComuni::AValuta(Variant(t), false);
}

// A printed row's kind, as Pagina::tipi has it, and a numbered line's number; in fixed-length
// text and in graphic mode, where a row's texts are joined by tabs.
std::pair<QChar, int> TipoRiga(const QString &r)
{
    static const QRegularExpression numerata(QStringLiteral("^ *(\\d+)[ \\t]\\d{8}[ \\t]"));
    if (const auto m = numerata.match(r); m.hasMatch())
        return {u'N', m.captured(1).toInt()};
    if (r.startsWith(QStringLiteral("Registrazione del ")) || r.startsWith(QStringLiteral("Protocollo del ")))
        return {u'I', 0};
    return {r.startsWith(NotaLibera) ? u'L' : u' ', 0};
}

} // namespace

Pagina LeggiPagina(const QStringList &righe)
{
    Pagina p;
    p.righe = righe;
    for (const QString &r : righe) {
        const auto [tipo, numero] = TipoRiga(r);
        if (tipo == u'N') {
            p.posizioni << int(p.tipi.size());
            p.numeri << numero;
        }
        p.tipi += tipo;
    }
    return p;
}

QList<Pagina> Pagine(const QString &testo, int righe)
{
    const QStringList tutte = testo.split(u'\n');
    QList<Pagina> pagine;
    for (qsizetype i = 0; i + righe <= tutte.size(); i += righe) {
        Pagina p = LeggiPagina(tutte.mid(i, righe));
        int fineDare = 0, fineAvere = 0;
        for (qsizetype j = 0; j < p.righe.size(); ++j) {
            const QString &r = p.righe.at(j);
            if (r.startsWith(QStringLiteral("Nr.Riga"))) {
                fineDare = int(r.indexOf(QStringLiteral("Dare"))) + 4;
                fineAvere = int(r.indexOf(QStringLiteral("Avere"))) + 5;
                continue;
            }
            auto coppia = [&] {
                return std::pair{Colonna(r, fineDare).value_or(Valuta()),
                                 Colonna(r, fineAvere).value_or(Valuta())};
            };
            if (r.contains(QStringLiteral("Riporto")))
                p.riporto = coppia();
            else if (r.contains(QStringLiteral("Totale Pagina")))
                p.totPagina = coppia();
            else if (r.contains(QStringLiteral("Totale Progressivo")))
                p.totProgressivo = coppia();
            else if (p.tipi.at(j) == u'N') {
                p.dare += Colonna(r, fineDare).value_or(Valuta());
                p.avere += Colonna(r, fineAvere).value_or(Valuta());
            }
        }
        pagine << p;
    }
    return pagine;
}

QList<int> Numeri(const QList<Pagina> &pagine)
{
    QList<int> n;
    for (const Pagina &p : pagine)
        n << p.numeri;
    return n;
}

QList<FineFoglio> FiniFogli(const QList<Pagina> &pagine)
{
    auto tipi = [](const QString &t) { return QString(t).remove(u' '); };
    QList<FineFoglio> fini;
    for (qsizetype k = 0; k + 1 < pagine.size(); ++k) {
        const Pagina &p = pagine.at(k), &dopo = pagine.at(k + 1);
        if (p.numeri.isEmpty() || dopo.numeri.isEmpty()) {
            ADD_FAILURE() << "sheet " << k + 1 << " or the next without lines";
            return fini;
        }
        FineFoglio f;
        f.ultima = p.numeri.last();
        f.riga = p.posizioni.last();
        f.coda = tipi(p.tipi.mid(p.posizioni.last() + 1));
        f.testa = tipi(dopo.tipi.left(dopo.posizioni.first()));
        fini << f;
    }
    return fini;
}

QString PrimaDifferenza(const QList<Pagina> &stampate, const QList<Pagina> &attese)
{
    for (qsizetype k = 0; k < std::min(stampate.size(), attese.size()); ++k)
        for (qsizetype i = 0; i < attese.at(k).righe.size(); ++i)
            if (stampate.at(k).righe.value(i) != attese.at(k).righe.at(i))
                return QStringLiteral("sheet %1 row %2: \"%3\" instead of \"%4\"")
                    .arg(k + 1)
                    .arg(i + 1)
                    .arg(stampate.at(k).righe.value(i), attese.at(k).righe.at(i));
    if (stampate.size() != attese.size())
        return QStringLiteral("%1 sheets instead of %2").arg(stampate.size()).arg(attese.size());
    return QString();
}
