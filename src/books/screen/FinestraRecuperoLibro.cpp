/*
 * Builds the controls of a recovery window and ties its closing to the book window that opened it.
 * Print options and destination dialog are borrowed from that window through m_libro. A derived
 * window calls CreaTitolo first, since the other builders append to the layout it returns, and
 * supplies labStaAttuale itself before VisStaAttuale runs. Form_Unload decides each close: refused
 * while a recovery runs, otherwise AllaChiusura and then a queued DopoRecupero.
 */
#include "FinestraRecuperoLibro.h"

#include "CorniceFinestra.h"
#include "FinestraLibro.h"
#include "GlobaliStampa.h"
#include "IServiziStampanti.h"
#include "OpzSta.h"
#include "frmMsgCom.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// libro is not passed on as a parent, so Qt's ownership does not tie the two windows;
// ~FinestraLibro deletes this one explicitly.
FinestraRecuperoLibro::FinestraRecuperoLibro(const QString &nome, const QString &titoloMsg,
                                             FinestraLibro *libro)
    : FinestraBase(nome), m_libro(libro), m_titoloMsg(titoloMsg)
{
    setWindowTitle(QStringLiteral("Recupero Eaborazione Interrotta"));
    setWindowFlag(Qt::Window);
}

QVBoxLayout *FinestraRecuperoLibro::CreaTitolo()
{
    // Constructed on the window, this becomes the layout that MostraNotaFogliTenuti measures
    // later.
    auto *l = new QVBoxLayout(this);
    QFont grande = font();
    grande.setPointSizeF(grande.pointSizeF() * 1.5);
    Lab1 = new QLabel(this);
    Lab1->setObjectName(QStringLiteral("Lab1"));
    Lab2 = new QLabel(this);
    Lab2->setObjectName(QStringLiteral("Lab2"));
    Lab1->setFont(grande);
    Lab2->setFont(grande);
    l->addWidget(Lab1);
    l->addWidget(Lab2);
    return l;
}

void FinestraRecuperoLibro::CreaNotaFogliTenuti(QVBoxLayout *l)
{
    LabFogliTenuti = new QLabel(this);
    LabFogliTenuti->setObjectName(QStringLiteral("LabFogliTenuti"));
    LabFogliTenuti->setWordWrap(true);
    LabFogliTenuti->setVisible(false);
    l->addWidget(LabFogliTenuti);
}

void FinestraRecuperoLibro::MostraNotaFogliTenuti(const QString &testo)
{
    LabFogliTenuti->setText(testo);
    LabFogliTenuti->setVisible(!testo.isEmpty());
    QLayout *l = layout();
    if (!l)
        return;
    // Text and visibility have just changed; activating the layout brings its sizes up to date
    // before they are measured.
    l->activate();
    const int serve = l->hasHeightForWidth() ? l->totalHeightForWidth(width()) : l->totalSizeHint().height();
    // The window only grows: at height 300, a need of 320 resizes it to 320, while a need of 280
    // leaves it alone.
    if (serve > height()) {
        resize(width(), serve);
        if (isVisible())
            CorniceFinestra::Contieni(this);
    }
}

QLineEdit *FinestraRecuperoLibro::Campo(int indice, QWidget *genitore)
{
    auto *t = new QLineEdit(genitore);
    t->setObjectName(QStringLiteral("Txt(%1)").arg(indice));
    return t;
}

void FinestraRecuperoLibro::CreaPulsanti(QVBoxLayout *l)
{
    auto *lb = new QHBoxLayout;
    // ComProsegui_Click is pure virtual: the member pointer still reaches the derived window's
    // override when clicked.
    auto pulsante = [&](const QString &nome, const QString &caption,
                        void (FinestraRecuperoLibro::*azione)()) {
        auto *p = new QPushButton(caption, this);
        p->setObjectName(nome);
        p->setAutoDefault(false);
        connect(p, &QPushButton::clicked, this, azione);
        lb->addWidget(p);
    };
    pulsante(QStringLiteral("ComProsegui"), QStringLiteral("&Recupero"),
             &FinestraRecuperoLibro::ComProsegui_Click);
    pulsante(QStringLiteral("comSceStam"), QStringLiteral("Seleziona Destinazione Stampa"),
             &FinestraRecuperoLibro::comSceStam_Click);
    pulsante(QStringLiteral("ComEsci"), QStringLiteral("&Esci senza ripristinare"),
             &FinestraRecuperoLibro::ComEsci_Click);
    l->addLayout(lb);
}

int FinestraRecuperoLibro::Msg(const QString &testo)
{
    return Msg(testo, m_titoloMsg);
}

int FinestraRecuperoLibro::Msg(const QString &testo, const QString &titolo)
{
    // An empty title is passed as no title at all, not as an empty string.
    return frmMsgCom::msgCom(testo, QStringLiteral("&Ok"), std::nullopt, std::nullopt,
                             titolo.isEmpty() ? std::nullopt : std::optional<QString>(titolo));
}

void FinestraRecuperoLibro::VisStaAttuale()
{
    // The book window may be gone, or may not have loaded its options yet; the label then keeps
    // its text.
    if (m_libro && m_libro->ogOpzSta)
        labStaAttuale->setText(
            m_libro->ogOpzSta->DescrStaAttuale(GlobaliStampa::Servizi().NomeStampanteCorrente()));
}

void FinestraRecuperoLibro::comSceStam_Click()
{
    // The dialog changes the book window's own options, not a copy, so the choice holds there as
    // well.
    if (m_libro && m_libro->ogSceltaDestinazione)
        m_libro->ogSceltaDestinazione(*m_libro->ogOpzSta);
    VisStaAttuale();
}

void FinestraRecuperoLibro::ComEsci_Click()
{
    close();
}

void FinestraRecuperoLibro::Form_Unload(bool &annulla)
{
    // A count, not a flag, so nested RecuperoInCorso guards keep the refusal until the last one
    // ends.
    if (m_recuperi > 0) {
        annulla = true;
        if (m_libro)
            m_libro->RifiutaChiusuraInCorsa();
        return;
    }
    if (m_chiuso)
        return;
    // Set before AllaChiusura, so an unload arriving during it returns at once and DopoRecupero is
    // queued only once.
    m_chiuso = true;
    AllaChiusura();
    // The book window closes after the recovery window, whatever the outcome.
    if (m_libro) {
        // The zero delay lets this unload finish before the book window closes. With libro as the
        // timer's context, the call is dropped if that window is destroyed first.
        FinestraLibro *libro = m_libro;
        QTimer::singleShot(0, libro, [libro] { libro->DopoRecupero(); });
    }
}
