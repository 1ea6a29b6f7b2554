#include "UscitaAnteprima.h"

#include "IAnteprima.h"
#include "PittorePagina.h"
#include "Stampa.h"

#include <QImage>
#include <QPainter>

UscitaAnteprima::UscitaAnteprima(IAnteprima *pgFinestra, Stampa *pgStampa)
    : m_finestra(pgFinestra), m_stampa(pgStampa)
{
}

QString UscitaAnteprima::Apri(const ContestoUscita &pgContesto)
{
    m_font = pgContesto.font;
    m_finestra->ImpostaStampa(m_stampa);
    return QString();
}

QImage UscitaAnteprima::Immagine(const PaginaStampa &pgPagina, const QList<FontSta> *pgFont, double pdFatt)
{
    const double dpi = 96.0 * (pdFatt > 0 ? pdFatt : 1.0);
    const QSize px(qMax(1, qRound(pgPagina.larghezza * dpi / 25.4)),
                   qMax(1, qRound(pgPagina.altezza * dpi / 25.4)));
    QImage img(px, QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    PittorePagina(pgFont, dpi).Disegna(p, pgPagina);
    return img;
}

QString UscitaAnteprima::Pagina(const PaginaStampa &pgPagina, bool pbUltima)
{
    m_stampa->oiUltPag = pgPagina.numero;
    m_stampa->oiPagVis = pgPagina.numero;
    m_finestra->MostraPagina(Immagine(pgPagina, m_font, m_stampa->odFatt), pgPagina.numero);
    if (m_prima) {
        m_finestra->AbilitaComandi();
        m_prima = false;
    }
    if (!pbUltima && !m_stampa->obFineVis)
        m_finestra->Continua();
    return QString();
}

QString UscitaAnteprima::Chiudi(bool pbCompleta)
{
    // A window being closed is gone; one the user left with its exit button (2) still shows.
    if (!pbCompleta && m_stampa->obFineVis && m_stampa->oiInterrompi != 2)
        return QString();
    if (m_prima)
        m_finestra->AbilitaComandi();
    m_finestra->ScriviMessaggio(pbCompleta ? QStringLiteral("Stampa Terminata")
                                           : QStringLiteral("Stampa interrotta"));
    return QString();
}
