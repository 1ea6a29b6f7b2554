#include "AziendaUtilStampeFinestre.h"

#include "Forms.h"
#include "IFinestraStampa.h"
#include "OpzSta.h"
#include "Stampa.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

namespace AziendaUtilStampe
{
Stampa *ggStampaCorr = nullptr;

namespace
{
QAbstractButton *Tasto(QWidget *pgFinestra, const QString &psNome)
{
    for (QAbstractButton *b : pgFinestra->findChildren<QAbstractButton *>())
        if (b->objectName().compare(psNome, Qt::CaseInsensitive) == 0)
            return b;
    return nullptr;
}
} // namespace

qint16 StampaAVideo(IFinestraStampa &pgFinestra, OpzSta &pgOpzSta, qint16 piRipristina)
{
    // The print returns once its preview has closed; the window stays an object until then.
    const Forms::Trattieni trattieni(pgFinestra.Finestra());
    const qint16 prima = qint16(pgOpzSta.oiStaVid);
    pgOpzSta.obVidParOk = true;
    pgOpzSta.oiStaVid = OpzSta::Video;
    // The destination goes back however the print ends, unless the window was unloaded while its
    // preview was open (the program's end, its own close): its options went with it.
    struct Ripristino {
        IFinestraStampa &finestra;
        OpzSta &opz;
        qint16 dest;
        bool attivo;
        const Forms::Trattieni &trattieni;
        ~Ripristino()
        {
            if (!attivo || trattieni.Scaricata())
                return;
            opz.oiStaVid = dest;
            finestra.VisStaAttuale();
        }
    } ripristino{pgFinestra, pgOpzSta, prima, piRipristina != 0, trattieni};
    pgFinestra.VisStaAttuale();
    pgFinestra.ComStampa_Click();
    return prima;
}

bool AbilTastiSta(QWidget *pgFinestra, bool pbAbilita)
{
    if (!pgFinestra)
        return false;
    QList<QAbstractButton *> tasti;
    for (const char *nome : {"ComStampa", "comSceStam", "cmdStaVid", "ComChiudi"}) {
        QAbstractButton *b = Tasto(pgFinestra, QString::fromLatin1(nome));
        if (!b)
            return false;
        tasti.append(b);
    }
    if (QAbstractButton *file = Tasto(pgFinestra, QStringLiteral("CmdStaFile")))
        tasti.append(file);
    for (QAbstractButton *b : tasti)
        b->setEnabled(pbAbilita);
    return true;
}

bool StaSuExcel(const Stampa &pgStampa)
{
    return pgStampa.ogOpzSta && pgStampa.ogOpzSta->oiStaVid == OpzSta::File &&
           pgStampa.ogOpzSta->oiFileForm == OpzSta::Excel;
}

void ImpStaCorr(Stampa *pgStampa)
{
    ggStampaCorr = pgStampa;
}

void RilasciaStaCorr(const Stampa *pgStampa)
{
    if (ggStampaCorr == pgStampa)
        ggStampaCorr = nullptr;
}
} // namespace AziendaUtilStampe
