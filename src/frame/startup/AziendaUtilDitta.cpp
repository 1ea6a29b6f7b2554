/*
 * Loads the company settings into the globals from three sources: menu parameters, personal
 * settings and the table Monete, plus the date format from the ini files. CaricaParDitta leads the
 * work and calls CaricaMoneta, which reads the decimals through LeggiMoneta on the connection
 * gsConnAzie. Menu client and company database must therefore be ready first. An error stops the
 * loading midway, and the globals already assigned keep their new values.
 */
#include "AziendaUtilDitta.h"

#include "AziendaUtilParametri.h"
#include "DbConnessioni.h"
#include "ErroreProgramma.h"
#include "FunVarieIni.h"
#include "Globali.h"
#include "MenuClient.h"
#include "UtilComuni.h"
#include "utilprgDb.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace AziendaUtil
{
namespace
{

QString Testo(const Variant &v)
{
    return v.isEmpty() || v.isNull() ? QString() : v.toString();
}

// Has the signature CaricaMoneta expects of its parametro, so CaricaParDitta passes it as it is.
QString ParametroODefault(const QString &nome, const QString &predefinito)
{
    const Variant v = LeggiParMenu(nome);
    return UtilComuni::ValoreVuoto(v, UtilComuni::TipoTesto) ? predefinito : v.toString();
}

// A colour parameter: its default when empty, else a whole number; a text that is no number
// raises the conversion error, as any wrong value of the company settings does.
qint32 Colore(const QString &nome, qint32 predefinito)
{
    const Variant v = LeggiParMenu(nome);
    if (UtilComuni::ValoreVuoto(v, UtilComuni::TipoTesto))
        return predefinito;
    try {
        return UtilComuni::ALong(v, false);
    } catch (const UtilComuni::ErroreConversione &e) {
        // The parameter's name travels as the error's source, so the caller can tell which setting
        // is wrong.
        throw ErroreProgramma(e.numero(), e.descrizione(), nome);
    }
}

} // namespace

Moneta LeggiMoneta(const QString &moneta)
{
    Moneta m;
    if (!ggDbase)
        throw ErroreProgramma(UtilComuni::ErrOggettoNonImpostato, QStringLiteral("Database non aperto"));
    QSqlDatabase db = ggDbase->DatabaseDao(gsConnAzie);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT NumDec, NumDecGest, Operatore, Cee FROM Monete WHERE Moneta = ?"));
    // The code is bound, not joined to the text, so a quote in it cannot break the statement.
    q.addBindValue(moneta);
    if (!q.exec())
        throw ErroreProgramma(3078, QStringLiteral("Lettura della tabella Monete non riuscita: %1")
                                        .arg(utilprg::SenzaCredenziali(q.lastError().text())));
    // Without a row the defaults of Moneta stay, 2 decimals among them; a row whose NumDec is null
    // gives 0 instead, as toInt reads it.
    if (q.next()) {
        m.numDec = q.value(0).toInt();
        m.numDecGest = q.value(1).toInt();
        m.operatore = q.value(2).toString();
        m.cee = q.value(3).toString();
    }
    return m;
}

bool TerminaleMassimizzato(const QString &lista, const QString &terminale)
{
    const QString l = lista.trimmed();
    // Only the whole list may say "tutti", with or without a final comma; "Tutti,PC1" is searched
    // name by name like any other list.
    if (l.compare(QLatin1String("tutti"), Qt::CaseInsensitive) == 0 ||
        l.compare(QLatin1String("tutti,"), Qt::CaseInsensitive) == 0)
        return true;
    const QString t = terminale.trimmed();
    // An empty name must stop here: a list such as "PC1,,PC2" splits into an empty entry that
    // would match it.
    if (t.isEmpty())
        return false;
    const QStringList nomi = l.split(u',');
    for (const QString &nome : nomi) {
        if (nome.trimmed().compare(t, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

double ValNumero(const QString &testo)
{
    const QString t = testo.trimmed();
    static const QRegularExpression esadecimale(QStringLiteral("^&[Hh]([0-9A-Fa-f]+)"));
    const auto h = esadecimale.match(t);
    if (h.hasMatch()) {
        bool ok = false;
        // "&H80000005" is 2147483653, which the two casts turn into -2147483643. Digits past the
        // eighth are cut off before the conversion.
        const qint64 v = h.captured(1).left(8).toLongLong(&ok, 16);
        // Up to eight digits make a 32-bit value, negative past 7FFFFFFF as the original read it.
        return ok ? double(qint32(quint32(v))) : 0;
    }
    // Anchored at the start only, so what follows the number is ignored: "-3.2e2x" gives -320. The
    // decimal sign is the point, so "1,5" gives 1.
    static const QRegularExpression numero(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?"));
    const auto m = numero.match(t);
    return m.hasMatch() ? m.captured(0).toDouble() : 0;
}

// The order matters: the codes are needed to read the decimals, and the decimals to build the
// masks.
void CaricaMoneta(const std::function<QString(const QString &, const QString &)> &parametro)
{
    gsMoneta = parametro(QStringLiteral("Ditta.Moneta"), QStringLiteral("Euro"));
    gsCodLira = parametro(QStringLiteral("Ditta.CodLira"), QStringLiteral("L."));
    gsCodEuro = parametro(QStringLiteral("Ditta.CodEuro"), QStringLiteral("Euro"));
    giNumDecLira = LeggiMoneta(gsCodLira).numDec;
    giNumDecEuro = LeggiMoneta(gsCodEuro).numDec;
    // A company currency other than gsCodLira takes the decimals of gsCodEuro, even when its own
    // code is a third one.
    giNumDecMon = gsMoneta.compare(gsCodLira, Qt::CaseInsensitive) == 0 ? giNumDecLira : giNumDecEuro;
    gsFmtImp = UtilComuni::MascheraNumero(giNumDecMon, QStringLiteral("#,###"), u'#');
    gsFmtImpZero = UtilComuni::MascheraNumero(giNumDecMon, QStringLiteral("#,##0"), u'0');
}

void CaricaParDitta()
{
    // Checked here because the client is used directly below, not only through LeggiParMenu.
    if (!ggMenuClient)
        throw ErroreProgramma(UtilComuni::ErrChiamataNonValida, QStringLiteral("Menu non collegato"));
    gtDataLav = ggMenuClient->DataLavoro();
    gsDescAzie = Testo(LeggiParMenu(QStringLiteral("DescAzie")));

    CaricaMoneta(ParametroODefault);

    glColErrore = 255;
    // The constant is past the positive range of qint32, so the cast makes it negative, as
    // ValNumero does with the same digits.
    glColFinestra = qint32(0x80000005);
    glColGotFocus = Colore(QStringLiteral("ColBackGotFocus"), 0xFFFF80);
    glColLostFocus = Colore(QStringLiteral("ColBacklostFocus"), qint32(0x80000005));
    // Read with ValNumero, unlike the two colours above: "&H" texts are accepted, and a text that
    // is no number gives 0 instead of an error.
    glColBackForm = qint32(std::lround(ValNumero(
        Testo(LeggiParPers(QStringLiteral("Tutti"), QStringLiteral("ColBackForm"), Variant("0"))))));

    const QString massimizzato =
        Testo(LeggiParPers(QStringLiteral("Tutti"), QStringLiteral("Massimizzato"), Variant("")));
    gsMassimizzato =
        TerminaleMassimizzato(massimizzato, ggMenuClient->NomeTerminale()) ? QStringLiteral("2") : QString();

    const QString tutti = QStringLiteral("Tutti");
    gsArrotIvaEuro = Testo(LeggiParPers(tutti, QStringLiteral("ArrotIvaEuro"), Variant("A")));
    gsTastierinoVirgola = Testo(LeggiParPers(tutti, QStringLiteral("TastierinoVirgola"), Variant("")));
    gsDecodHelpAbil = Testo(LeggiParPers(tutti, QStringLiteral("DecodHelpAbil"), Variant("N")));
    // Only "S", in either case, turns the flag on; any other text leaves it false.
    gbDecodHelpPersKey = Testo(LeggiParPers(tutti, QStringLiteral("DecodHelpPersKey"), Variant("N")))
                             .compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;

    QString formato;
    FunVarie::LeggiIni(QStringLiteral("Configurazioni"), QStringLiteral("FormatData"),
                       QStringLiteral("dd/mm/yyyy"), formato);
    gsFormatData = formato;
    gbNoRitorno = false;
}

} // namespace AziendaUtil
