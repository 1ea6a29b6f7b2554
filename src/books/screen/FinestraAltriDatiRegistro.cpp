/*
 * Asks for a register's first page number and any further data, and lets the user print the
 * register or pass to the next. A button's choice goes back to the waiting loop through
 * TornaAlRegistro, which stores it in oiSalta, hides the window and calls m_torna. While the
 * window is visible it refuses to unload, so the loop is not left without an answer.
 */
#include "FinestraAltriDatiRegistro.h"

#include "AziendaUtilFinestre.h"
#include "UtilComuni.h"
#include "UtilComuniFinestre.h"
#include "frmMsgCom.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

// No control is made here: CreaControlli must run before anything reads Txt(20).
FinestraAltriDatiRegistro::FinestraAltriDatiRegistro(const QString &nome, const QString &titolo,
                                                     std::function<void()> torna,
                                                     std::function<void()> rifiuta)
    : FinestraBase(nome), m_torna(std::move(torna)), m_rifiuta(std::move(rifiuta))
{
    setWindowTitle(titolo);
    // No close box: the two buttons are the only ways back into the loop.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

void FinestraAltriDatiRegistro::CreaControlli(const QString &didascalia,
                                              const std::function<void(QVBoxLayout *)> &aggiunte)
{
    auto *l = new QVBoxLayout(this);
    // As large as what it shows: the loop sets the book's caption and hides parts of the window
    // after its load.
    l->setSizeConstraint(QLayout::SetFixedSize);
    m_labPrefisso = new QLabel(didascalia, this);
    m_labPrefisso->setObjectName(QStringLiteral("LabPrefisso"));
    QFont f = m_labPrefisso->font();
    f.setPointSizeF(13.5);
    m_labPrefisso->setFont(f);
    l->addWidget(m_labPrefisso);

    m_picNumPag = new QWidget(this);
    m_picNumPag->setObjectName(QStringLiteral("PicNumPag"));
    auto *lp = new QHBoxLayout(m_picNumPag);
    lp->addWidget(new QLabel(QStringLiteral("Numero prima pagina:"), m_picNumPag));
    auto *t20 = new QLineEdit(m_picNumPag);
    t20->setObjectName(QStringLiteral("Txt(20)"));
    lp->addWidget(t20);
    l->addWidget(m_picNumPag);

    // The caller's extra controls land between the page number and the buttons; an empty function
    // adds none.
    if (aggiunte)
        aggiunte(l);

    auto *lb = new QHBoxLayout;
    auto *stampa = new QPushButton(QStringLiteral("&Stampa"), this);
    stampa->setObjectName(QStringLiteral("ComStampa"));
    auto *passa = new QPushButton(QStringLiteral("&Passa a registro successivo"), this);
    passa->setObjectName(QStringLiteral("ComPassa"));
    // Without this, Enter in a text field of a dialog could press one of the buttons.
    stampa->setAutoDefault(false);
    passa->setAutoDefault(false);
    connect(stampa, &QPushButton::clicked, this, &FinestraAltriDatiRegistro::ComStampa_Click);
    connect(passa, &QPushButton::clicked, this, &FinestraAltriDatiRegistro::ComPassa_Click);
    lb->addWidget(stampa);
    lb->addWidget(passa);
    l->addLayout(lb);
    // Called last, when the text fields exist, those added by aggiunte included.
    CollegaTxt();
}

// Tests only that something other than blanks was typed, not that it is a number: the caller still
// has to read the value.
bool FinestraAltriDatiRegistro::PaginaIndicata()
{
    if (!Txt(20)->text().trimmed().isEmpty())
        return true;
    frmMsgCom::msgCom(QStringLiteral("Numero della prima pagina obbligatorio"));
    UtilComuni::RiportaFuoco(Txt(20));
    return false;
}

// oiSalta is set before the callback, so the loop finds the choice when it resumes, and the window
// is already hidden, so Form_Unload no longer refuses. m_torna is called unchecked and must not be
// empty, unlike m_rifiuta.
void FinestraAltriDatiRegistro::TornaAlRegistro(int salta)
{
    oiSalta = salta;
    hide();
    m_torna();
}

void FinestraAltriDatiRegistro::ComPassa_Click()
{
    TornaAlRegistro(1);
}

void FinestraAltriDatiRegistro::Form_Unload(bool &annulla)
{
    annulla = isVisible();
    // The program's end asks this window before the register window: a silent refusal would
    // stop the end with no word to the user.
    if (annulla && m_rifiuta)
        m_rifiuta();
}

// Left empty on purpose: Escape reaches a dialog as reject(), whose default would hide the window
// without calling m_torna and leave the loop waiting.
void FinestraAltriDatiRegistro::reject()
{
}

void FinestraAltriDatiRegistro::txt_GotFocus(int indice)
{
    UtilComuni::EntraCampo(Txt(indice), 7);
    AziendaUtil::ImpColGotFocus(Txt(indice));
}
