#include "AziendaUtilIva.h"

#include "Data.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace AziendaUtil
{

namespace
{

enum class Modo { Vicino, Eccesso, Troncamento };

// Rates are carried as integer ten-thousandths of a percent, so that the VAT arithmetic is an
// exact fraction of integers and is rounded once, at the currency's decimals.
constexpr qint64 ScalaAliquota = 10000;
constexpr qint64 Cento = 100 * ScalaAliquota;

qint64 aliquotaIntera(double aliquota)
{
    // A rate that is no number would round to an arbitrary integer and give a figure unseen.
    if (!std::isfinite(aliquota))
        throw ValutaNonNumerica();
    const double scalata = std::round(aliquota * ScalaAliquota);
    if (std::fabs(scalata) >= 9.0e18)
        throw SuperamentoValuta();
    return static_cast<qint64>(scalata);
}

qint64 passoDecimali(int numDec)
{
    qint64 passo = 1;
    for (int i = std::clamp(numDec, 0, 4); i < 4; ++i)
        passo *= 10;
    return passo;
}

// num / den (den > 0) rounded to an integer by the mode; halves and remainders go away from zero.
qint64 dividiArrotonda(__int128 num, __int128 den, Modo modo)
{
    const bool negativo = num < 0;
    const __int128 a = negativo ? -num : num;
    __int128 q = a / den;
    const __int128 resto = a % den;
    switch (modo) {
    case Modo::Vicino:
        if (resto * 2 >= den)
            ++q;
        break;
    case Modo::Eccesso:
        if (resto != 0)
            ++q;
        break;
    case Modo::Troncamento:
        break;
    }
    const __int128 r = negativo ? -q : q;
    if (r < std::numeric_limits<qint64>::min() || r > std::numeric_limits<qint64>::max())
        throw SuperamentoValuta();
    return static_cast<qint64>(r);
}

bool arrotondaAlVicino(int numDec, QStringView arrotIvaEuro)
{
    return arrotIvaEuro.compare(u"S", Qt::CaseInsensitive) != 0 && numDec >= 2;
}

Valuta calcolaImponibile(Valuta lordo, qint64 aliquota, qint64 passo, Modo modo)
{
    const __int128 num = static_cast<__int128>(lordo.grezzo()) * Cento;
    const __int128 den = static_cast<__int128>(aliquota + Cento) * passo;
    return Valuta::daGrezzo(dividiArrotonda(num, den, modo)).per(passo);
}

QDate componiData(int giorno, int mese, int anno)
{
    // Like the utility's date composition: a day past the month's end runs into the next month.
    return QDate(anno, mese, 1).addDays(giorno - 1);
}

// The start date as the utility's tolerant conversion reads it; unreadable counts as not set.
QDate leggiData(const QString &testo)
{
    const QDate d = Variant(testo).toDate();
    return Data::EVuota(d) ? QDate() : d;
}

} // namespace

Valuta CalcIva(Valuta importo, double aliquota, int numDec, QStringView arrotIvaEuro)
{
    // The cent rule (half away from zero) unless the company asks for VAT rounded up, or the
    // currency is the lira, whose VAT always rounds up in magnitude.
    const Modo modo = arrotondaAlVicino(numDec, arrotIvaEuro) ? Modo::Vicino : Modo::Eccesso;
    const qint64 passo = passoDecimali(numDec);
    const __int128 num = static_cast<__int128>(importo.grezzo()) * aliquotaIntera(aliquota);
    const __int128 den = static_cast<__int128>(Cento) * passo;
    return Valuta::daGrezzo(dividiArrotonda(num, den, modo)).per(passo);
}

Valuta ScorporaIva(Valuta importo, double aliquota, int numDec, QStringView arrotIvaEuro)
{
    const qint64 aliq = aliquotaIntera(aliquota);
    if (aliq == 0 || aliq + Cento <= 0)
        return importo;
    // Art. 27 DPR 633/1972: the taxable amount is gross x 100 / (100 + rate), to the cent by the
    // cent rule, or truncated when the company asks for VAT rounded up and for lire; the VAT is
    // what is left of the gross. Worked on the magnitude so that a credit note splits as the
    // mirror of its invoice.
    const Modo modo = arrotondaAlVicino(numDec, arrotIvaEuro) ? Modo::Vicino : Modo::Troncamento;
    const Valuta imponibile = calcolaImponibile(importo.assoluto(), aliq, passoDecimali(numDec), modo);
    return importo < Valuta() ? -imponibile : imponibile;
}

int NumDecVar(const Variant &, int numDec)
{
    return numDec;
}

QString DescPeriodo(QStringView tipoLiq, int periodo)
{
    static const QStringList mesi = {
        QStringLiteral("Gennaio"), QStringLiteral("Febbraio"), QStringLiteral("Marzo"),
        QStringLiteral("Aprile"),  QStringLiteral("Maggio"),   QStringLiteral("Giugno"),
        QStringLiteral("Luglio"),  QStringLiteral("Agosto"),   QStringLiteral("Settembre"),
        QStringLiteral("Ottobre"), QStringLiteral("Novembre"), QStringLiteral("Dicembre"),
    };
    if (tipoLiq.compare(u"M", Qt::CaseInsensitive) == 0)
        return periodo >= 1 && periodo <= 12 ? mesi.at(periodo - 1) : QString();
    return periodo >= 1 && periodo <= 4 ? QStringLiteral("%1^ trimestre").arg(periodo) : QString();
}

int AnnoContabile(const QDate &data, const LettoreParametri &leggiParam)
{
    const int anno = data.year();
    const QDate inizio = leggiData(leggiParam(QStringLiteral("CoGe.DataInizCont"), QString()));
    if (!inizio.isValid())
        return anno;
    return data < componiData(inizio.day(), inizio.month(), anno) ? anno - 1 : anno;
}

} // namespace AziendaUtil
