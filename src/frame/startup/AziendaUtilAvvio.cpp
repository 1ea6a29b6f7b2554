/*
 * Splits the program switch, loads the screen factors, finds the image folder and registers the
 * program with the menu. Factors and folder come from the ini files through FunVarie::LeggiIni,
 * and results that are not returned go to globals. Only the registration needs the menu client.
 */
#include "AziendaUtilAvvio.h"

#include "AziendaUtilParametri.h"
#include "FunVarieIni.h"
#include "Globali.h"
#include "MenuClient.h"
#include "PercorsiWindows.h"
#include "UtilComuni.h"

#include <cmath>

namespace AziendaUtil
{
namespace
{

// The mark for a factor left to a more general one. It is exact as a double, so comparing with ==
// is sound.
constexpr double NonDato = -2;

double Fattore(const QString &chiave, const QString &predefinito)
{
    QString valore;
    FunVarie::LeggiIni(QStringLiteral("Risoluzione Video"), chiave, predefinito, valore);
    return UtilComuni::ADouble(Variant(valore));
}

} // namespace

// The text is trimmed at its ends only: "ABC  X" gives "ABC" and " X", the second blank staying
// with the secondary key.
void DividiChiavePrg(const QString &valoreP, QString &keyPrg, QString &keySecPrg)
{
    const QString p = valoreP.trimmed();
    const qsizetype blank = p.indexOf(u' ');
    if (blank < 0) {
        keyPrg = p;
        keySecPrg.clear();
    } else {
        keyPrg = p.left(blank);
        keySecPrg = p.mid(blank + 1);
    }
}

void CaricaFattoriSchermo(const std::function<double()> &predefinito)
{
    gdRisVid = Fattore(QStringLiteral("Generale"), QStringLiteral("0"));
    gdRisVidPers = gdRisVid == NonDato ? Fattore(QStringLiteral("PersBase"), QStringLiteral("0")) : gdRisVid;
    // Needs gdRisVid and gdRisVidPers already set. With Generale 1.2 and no StaVid, -2 becomes
    // 1.2; with Generale -2 and PersBase 1.5 it becomes 1.5; with Generale 0 it ends in
    // predefinito(). A StaVid of 0 goes straight to predefinito(), whatever Generale says.
    const auto completa = [&](double f) {
        if (f == NonDato)
            f = gdRisVid == NonDato ? gdRisVidPers : gdRisVid;
        if (f == NonDato || f == 0)
            f = predefinito();
        return f;
    };
    gdRisVidSta = completa(Fattore(QStringLiteral("StaVid"), QStringLiteral("-2")));
    gdRisVidHelp = completa(Fattore(QStringLiteral("Help"), QStringLiteral("-2")));
    gdRisVidMsg = completa(Fattore(QStringLiteral("MsgCom"), QStringLiteral("-2")));
}

QString CartellaImmagini()
{
    QString cartella;
    // DirImgEmail comes first; DirImmagini is read when the answer for it is 0.
    if (FunVarie::LeggiIni(QStringLiteral("Base"), QStringLiteral("DirImgEmail"), QString(), cartella)
            .toInt() == 0)
        FunVarie::LeggiIni(QStringLiteral("Base"), QStringLiteral("DirImmagini"), QString(), cartella);
    const bool conUnita = cartella.size() >= 2 && cartella.at(1) == u':';
    const bool diRete =
        cartella.startsWith(QLatin1String("\\\\")) || cartella.startsWith(QLatin1String("//"));
    // A path with its own drive or share does not use DriveDB; one that cannot be translated gives
    // an empty folder.
    if (conUnita || diRete)
        return PercorsiWindows::Traduci(cartella).value_or(QString());
    QString drive;
    FunVarie::LeggiIni(QStringLiteral("Base"), QStringLiteral("DriveDB"), QString(), drive);
    QString c = cartella;
    // With a drive in DriveDB "img" becomes "/img"; without one it stays "img".
    c.replace(u'\\', u'/');
    // A folder rooted with one backslash belongs to the drive; a bare name goes below its root.
    if (!c.startsWith(u'/') && !drive.trimmed().isEmpty())
        c.prepend(u'/');
    return PercorsiWindows::Componi(QString(), drive, c).value_or(QString());
}

void RegistraProgramma(qint32 numPrg, const QString &nomePrg)
{
    const Variant numero = numPrg == -1 ? Variant(nomePrg) : Variant(numPrg);
    // LeggiParMenu throws when there is no menu client, so the requests below are reached only
    // with one.
    const double versione = UtilComuni::ADouble(LeggiParMenu(QStringLiteral("VersMenu")));
    // Compared on thousandths so that "1.07" read as a double is not taken for 1.0699...
    if (std::llround(versione * 1000) >= 1070) {
        // gsProcCorr goes out with its present value and is then replaced by the answer, so a
        // second call would send the answered one.
        const QList<Variant> coppia{numero, Variant(gsProcCorr)};
        gsProcCorr =
            ggMenuClient->Richiesta(QStringLiteral("AddSeg"), QStringLiteral("Tutti"), Variant(coppia))
                .toString();
    } else {
        ggMenuClient->Richiesta(QStringLiteral("AddSeg"), QStringLiteral("Tutti"), numero);
    }
}

} // namespace AziendaUtil
