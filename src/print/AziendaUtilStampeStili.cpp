/*
 * Prepares a Stampa's windows, printer and text styles, then lets the ini file replace the fonts.
 * DefStiliIntest and DefStiliCorpo register the built-in heading and body styles and then call
 * LeggiFontPers, which finds how many personal fonts there are and hands them to ApplicaFontPers.
 * That order matters: a personal font is applied only to a style that is already defined.
 */
#include "AziOpenDbMenuMemo.h"
#include "AziendaUtilStampe.h"
#include "FrmVStampa.h"
#include "Globali.h"
#include "GlobaliStampa.h"
#include "IServiziStampanti.h"
#include "LettureStampe.h"
#include "Stampa.h"
#include "StatoStampa.h"
#include "UtilComuni.h"
#include "frmStampaInCorso.h"
#include "frmVStaPar.h"

#include <QPrinterInfo>
#include <exception>

namespace AziendaUtilStampe
{

void PreparaSta(Stampa &pgStampa, const Variant &, const Variant &)
{
    // The preview is one shared window that deletes itself on close, so this pointer is good only
    // while that window lives.
    pgStampa.ofrmVStampa = &FrmVStampa::Istanza();
    pgStampa.ofrmStampaInCorso = &frmStampaInCorso::Istanza();
    frmVStaPar::Istanza();
    const QString corrente = GlobaliStampa::Servizi().NomeStampanteCorrente();
    pgStampa.ogPrtStam = corrente.isEmpty() ? QPrinterInfo() : QPrinterInfo::printerInfo(corrente);
    pgStampa.osCodPrg = LettureStampe::NomeTerminale();
    pgStampa.osDirTemp = UtilComuni::TestoStampa();
    pgStampa.obMsgErr = true;
    // These two names must match the ones DefStiliCorpo registers.
    pgStampa.osStileLab = QStringLiteral("CorpoLab");
    pgStampa.osStileCampo = QStringLiteral("CorpoCampo");
    // Stays -1 until DefStiliIntest writes 0, once the heading styles are in place.
    pgStampa.ScriviPar(QStringLiteral("AttendiPdfNoStampa"), 12, Variant(qint16(-1)));
    pgStampa.ScriviPar(QStringLiteral("DirImgEmail"), 12, Variant(gsDirImmagini));
    if (ggDbase)
        AziOpenDbMenu::CaricaFontPers(pgStampa, *ggDbase, gsConnMenu);
}

namespace
{
// Sets name, weight and size only. Other properties of pgStile carry over from one style to the
// next, so the object passed in and the order of calls count.
void Registra(Stampa &pgStampa, StileSta &pgStile, const QString &psNome, const char *psFont, bool pbBold,
              double pdSize)
{
    pgStile.ogFont.Name = QString::fromLatin1(psFont);
    pgStile.ogFont.Bold = pbBold;
    pgStile.ogFont.Size = pdSize;
    pgStampa.AggStile(pgStile, psNome);
}
} // namespace

void DefStiliIntest(Stampa &pgStampa, StileSta &pgStile)
{
    Registra(pgStampa, pgStile, QStringLiteral("TestaAzienda"), "arial", false, 9);
    Registra(pgStampa, pgStile, QStringLiteral("Titolo"), "arial", true, 9);
    Registra(pgStampa, pgStile, QStringLiteral("TestaData"), "arial", false, 10);
    Registra(pgStampa, pgStile, QStringLiteral("TestaTitolo"), "arial", true, 12);
    LeggiFontPers(pgStampa, QStringLiteral("FontPersTes"));
    pgStampa.ScriviPar(QStringLiteral("AttendiPdfNoStampa"), 2, Variant(qint16(0)));
}

void DefStiliCorpo(Stampa &pgStampa, StileSta &pgStile)
{
    Registra(pgStampa, pgStile, QStringLiteral("CorpoLab"), "arial", true, 8);
    Registra(pgStampa, pgStile, QStringLiteral("CorpoLab2"), "arial", false, 10);
    // Replaces the whole font, so no font property carried over from earlier styles reaches
    // CorpoCampo; the styles after it start from this font.
    pgStile.ogFont = FontCorpoDef();
    pgStampa.AggStile(pgStile, QStringLiteral("CorpoCampo"));
    Registra(pgStampa, pgStile, QStringLiteral("CorpoLabComp"), "arial", true, 7);
    Registra(pgStampa, pgStile, QStringLiteral("CorpoCampoComp"), "arial", false, 7);
    Registra(pgStampa, pgStile, QStringLiteral("LarghezzaFissa"), "Courier New", false, 8);
    LeggiFontPers(pgStampa, QStringLiteral("FontPersCor"));
}

FontSta FontCorpoDef()
{
    FontSta f;
    f.Name = QStringLiteral("arial");
    f.Bold = false;
    f.Size = 8;
    return f;
}

// psGruppo is the key that holds the number of entries. The print's own section wins when its
// count is at least 1; otherwise the shared section is tried. The entries are then read from the
// section that gave the count, never from a mix of the two.
void LeggiFontPers(Stampa &pgStampa, const QString &psGruppo)
{
    QString sezione = pgStampa.osChiaveSta;
    QString testo;
    LettureStampe::LeggiIni(sezione, psGruppo, QStringLiteral("0"), testo);
    int numero = UtilComuni::AInteger(Variant(testo), true);
    if (numero < 1) {
        sezione = QStringLiteral("Opzioni Stampa");
        LettureStampe::LeggiIni(sezione, psGruppo, QStringLiteral("0"), testo);
        numero = UtilComuni::AInteger(Variant(testo), true);
        if (numero < 1)
            return;
    }
    ApplicaFontPers(pgStampa, psGruppo, sezione, numero);
}

// Two digits below 100, four from there on: 7 gives "FFPers-§-07", 42 gives "FFPers-§-42" and 100
// gives "FFPers-§-0100". ApplicaFontPers looks a style up by this exact text.
QString NomeFontPers(int piProgressivo)
{
    return QStringLiteral("FFPers-§-") +
           QStringLiteral("%1").arg(piProgressivo, piProgressivo >= 100 ? 4 : 2, 10, QLatin1Char('0'));
}

// Entry 2 is found through CodiceFontCor2, whose value names the style; that name is then the
// prefix of the keys with its details. With the value CorpoLab they are CorpoLab_Progr,
// CorpoLab_Name, CorpoLab_Size and CorpoLab_Bold.
void ApplicaFontPers(Stampa &pgStampa, const QString &, const QString &psSezione, int piNumFont)
{
    auto leggi = [&psSezione](const QString &psChiave) {
        QString v;
        LettureStampe::LeggiIni(psSezione, psChiave, QString(), v);
        return v;
    };
    // A personal font that cannot be applied leaves the style as it was: never a failed print.
    for (int n = 1; n <= piNumFont; ++n) {
        try {
            const QString nome = leggi(QStringLiteral("CodiceFontCor") + QString::number(n));
            if (UtilComuni::ValoreVuoto(Variant(nome), UtilComuni::TipoTesto))
                continue;
            StileSta &stile = pgStampa.Stile(nome);
            if (!stile.obDefinito)
                continue;
            const QString progr = leggi(nome + QStringLiteral("_Progr"));
            if (!UtilComuni::ValoreVuoto(Variant(progr), UtilComuni::TipoTesto)) {
                const QString pers = NomeFontPers(UtilComuni::AInteger(Variant(progr), true));
                // A numbered font that is defined replaces the whole font and ends the entry, so
                // _Name, _Size and _Bold are not read. They count only when it is missing.
                const StileSta &origine = pgStampa.Stile(pers);
                if (origine.obDefinito) {
                    stile.ogFont = origine.ogFont;
                    continue;
                }
            }
            const QString fnome = leggi(nome + QStringLiteral("_Name"));
            if (!UtilComuni::ValoreVuoto(Variant(fnome), UtilComuni::TipoTesto))
                stile.ogFont.Name = fnome;
            const QString size = leggi(nome + QStringLiteral("_Size"));
            if (!UtilComuni::ValoreVuoto(Variant(size), UtilComuni::TipoTesto)) {
                // Has its own try block, so that a bad size does not keep _Bold from being read.
                try {
                    const double d = UtilComuni::ADouble(Variant(size), false);
                    if (d > 0)
                        stile.ogFont.Size = d;
                } catch (const std::exception &) {
                    // a size the font refuses is skipped
                }
            }
            const QString bold = leggi(nome + QStringLiteral("_Bold")).trimmed();
            if (bold.isEmpty())
                continue;
            // Text other than S, true or vero, such as "N", turns bold off; only a blank entry
            // keeps the present weight.
            stile.ogFont.Bold = bold.compare(u"S", Qt::CaseInsensitive) == 0 ||
                                bold.compare(u"true", Qt::CaseInsensitive) == 0 ||
                                bold.compare(u"vero", Qt::CaseInsensitive) == 0;
        } catch (const std::exception &) {
            // an unreadable entry is skipped
        }
    }
}

} // namespace AziendaUtilStampe
