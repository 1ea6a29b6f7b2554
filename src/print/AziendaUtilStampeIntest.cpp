#include "AziendaUtilStampe.h"
#include "Globali.h"
#include "GlobaliStampa.h"
#include "IStampaInCorso.h"
#include "LettureStampe.h"
#include "OpzSta.h"
#include "Stampa.h"
#include "StatoStampa.h"
#include "UtilComuni.h"

#include <algorithm>

namespace AziendaUtilStampe
{

namespace
{
bool StaSuExcel(const Stampa &pgStampa)
{
    return pgStampa.ogOpzSta && pgStampa.ogOpzSta->oiStaVid == OpzSta::File &&
           pgStampa.ogOpzSta->oiFileForm == OpzSta::Excel;
}

QString Tre(int pi)
{
    return UtilComuni::Formatta(Variant(qint32(pi)), QStringLiteral("000"));
}
} // namespace

void StampaIntestStd(Stampa &pgStampa, const QString &psTitolo, int piPagina, const Variant &pvData,
                     bool pbNoVersione, const QString &psAggiunta, const QString &psExcel,
                     const QString &psDitta, bool pbRigaVuota, int piModo)
{
    QString versione = QStringLiteral("Pelmora ") + LettureStampe::LeggiParMenu(QStringLiteral("versione"));
    if (pbNoVersione || LettureStampe::LeggiParPers(QStringLiteral("Stampe"),
                                                    QStringLiteral("StampaVersione"), QStringLiteral("S"))
                                .compare(u"N", Qt::CaseInsensitive) == 0)
        versione = QString(versione.size(), u' ');
    const QString studio = LettureStampe::LeggiParMenu(QStringLiteral("studio"));
    QString azienda =
        studio.isEmpty() ? QString() : QStringLiteral("Studio: ") + studio + QStringLiteral(" ");
    azienda += QStringLiteral("Ditta: ") +
               (psDitta.isEmpty() ? LettureStampe::LeggiParMenu(QStringLiteral("ditta.ragsoc")) : psDitta);
    if (!psAggiunta.isEmpty())
        azienda += QStringLiteral(" ") + psAggiunta;
    const QString data = pvData.isEmpty()
                             ? UtilComuni::Formatta(Variant(gtDataLav), QStringLiteral("dd/mm/yyyy"))
                             : pvData.toString();
    const QString pagina = piPagina != 0 ? QStringLiteral("Pag. ") + Tre(piPagina)
                                         : QStringLiteral("Pag. ") + QString::number(pgStampa.PagCorr());
    const int colonne = pgStampa.ogOpzSta ? pgStampa.ogOpzSta->oiFisColonne : 0;

    if (pgStampa.ofrmStampaInCorso)
        pgStampa.ofrmStampaInCorso->MostraPagina(piPagina != 0 ? piPagina : pgStampa.PagCorr());
    const int dest = pgStampa.ogOpzSta ? pgStampa.ogOpzSta->oiStaVid : OpzSta::Stampante;
    if (piModo == 1 || (piModo == 2 && dest == OpzSta::File))
        return;

    if (dest == OpzSta::TestoFisso) {
        const int n = colonne;
        pgStampa.osAllin = QStringLiteral("S");
        pgStampa.StampaTesto(0, versione, true);
        pgStampa.osAllin = QStringLiteral("D");
        pgStampa.StampaTesto(n > 0 ? n - (int(versione.size()) + 1) : 0, azienda, true);
        pgStampa.StampaRigaTesto(0, QString(), QString(), true);
        pgStampa.osAllin = QStringLiteral("S");
        pgStampa.StampaTesto(0, data, true);
        int larTitolo = 0;
        if (n > 0) {
            if (data.size() > pagina.size()) {
                larTitolo = n - 2 * (int(data.size()) + 1);
            } else {
                larTitolo = n - 2 * (int(pagina.size()) + 1);
                const int diff = int(pagina.size() - data.size());
                if (diff > 1)
                    pgStampa.StampaRigaTesto(diff, QStringLiteral(" "), QStringLiteral(";"), true);
            }
        }
        pgStampa.osAllin = QStringLiteral("C");
        pgStampa.StampaTesto(larTitolo, psTitolo, true);
        pgStampa.osAllin = QStringLiteral("D");
        pgStampa.StampaTesto(n > 0 ? n - pgStampa.oiColAtt : 0, pagina, true);
        pgStampa.StampaRigaTesto(0, QString(), QString(), true);
        pgStampa.StampaRigaTesto(0, QString(), QString(), true);
        return;
    }

    pgStampa.odRientro = 0;
    pgStampa.SelStile(QStringLiteral("TestaAzienda"));
    pgStampa.odPosIni = 0;
    pgStampa.odPosFin = 0;
    pgStampa.osAllin = QStringLiteral("S");
    pgStampa.StampaTesto(0, versione, true);
    if (pgStampa.Interrotta())
        return;
    pgStampa.osAllin = QStringLiteral("D");
    if (StaSuExcel(pgStampa) && !UtilComuni::ValoreVuoto(Variant(psExcel), UtilComuni::TipoTesto))
        azienda += QStringLiteral("§ç^&£") + psExcel;
    // On a drawn page the company line is shortened with "…" two blanks after the version line.
    const double stacco = pgStampa.LarTesto(QStringLiteral("  "));
    pgStampa.odPosIni = pgStampa.odMrSin + pgStampa.LarTesto(versione) + stacco;
    pgStampa.StampaTesto(0, azienda, true, Stampa::Taglio::Puntini);
    pgStampa.odPosIni = 0;
    pgStampa.NuovaRiga();
    if (pbRigaVuota)
        pgStampa.NuovaRiga();
    pgStampa.osAllin = QStringLiteral("S");
    pgStampa.SelStile(QStringLiteral("TestaData"));
    pgStampa.StampaTesto(0, data, true);
    // The title keeps its centre, clear of the date and of the page by two blanks on either side.
    const double lato = std::max(pgStampa.LarTesto(data), pgStampa.LarTesto(pagina)) + stacco;
    pgStampa.osAllin = QStringLiteral("C");
    pgStampa.SelStile(QStringLiteral("TestaTitolo"));
    pgStampa.odPosIni = pgStampa.odMrSin + lato;
    pgStampa.odPosFin = pgStampa.odLarPag() - pgStampa.odMrDes - lato;
    pgStampa.StampaTesto(0, psTitolo, true, Stampa::Taglio::Puntini);
    pgStampa.odPosIni = 0;
    pgStampa.odPosFin = 0;
    pgStampa.osAllin = QStringLiteral("D");
    pgStampa.SelStile(QStringLiteral("TestaData"));
    pgStampa.StampaTesto(0, pagina, true);
    pgStampa.NuovaRiga();
}

void StampaRigaCampi(Stampa &pgStampa, const QString &psCampi)
{
    const int n = pgStampa.ogOpzSta ? pgStampa.ogOpzSta->oiFisColonne : 0;
    if (psCampi.size() < 3)
        return;
    const double larRiga = pgStampa.odLarPag() - pgStampa.odMrSin - pgStampa.odMrDes - 2;
    pgStampa.odPosIni = 0;
    pgStampa.odPosFin = 0;
    pgStampa.osAllin = QStringLiteral("C");
    pgStampa.SelStile(QStringLiteral("CorpoCampo"));
    const QString inizio = QStringLiteral("; ");
    QString resto = psCampi.startsWith(inizio) ? psCampi.mid(2) : psCampi;
    QString riga;
    QString pezzo = QStringLiteral(" ");
    for (;;) {
        if (pezzo.isEmpty())
            break;
        const auto pos = resto.indexOf(u';');
        if (pos >= 0) {
            pezzo = resto.left(pos + 1);
            resto = resto.mid(pos + 1);
        } else {
            pezzo = resto;
            resto.clear();
        }
        const QString prova = riga + pezzo;
        const bool nonCiSta =
            pgStampa.ModoTesto() ? (n != 0 && prova.size() > n) : pgStampa.LarTesto(prova) > larRiga;
        if (!pezzo.isEmpty() && !nonCiSta) {
            riga = prova;
            continue;
        }
        pgStampa.StampaTesto(n, riga.trimmed(), true);
        pgStampa.NuovaRiga();
        riga = pezzo;
        if (resto.startsWith(inizio))
            resto = resto.mid(2);
    }
    pgStampa.NuovaRiga();
}

} // namespace AziendaUtilStampe
