#include "AziendaUtilFinestre.h"

#include "Colori.h"
#include "Forms.h"
#include "Globali.h"
#include "RisVid.h"
#include "UtilComuni.h"

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QWidget>

namespace
{

AziendaUtil::AvvisoCaricamento &avviso()
{
    static AziendaUtil::AvvisoCaricamento a;
    return a;
}

// "Txt(3)" and "txt" are elements of the text-box array.
bool eTxt(const QWidget *c)
{
    static const QRegularExpression re(QStringLiteral("^txt(\\(-?\\d+\\))?$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(c->objectName()).hasMatch();
}

// A main window has the launch members: it serves the menu, not a window of ours.
bool ePrincipale(const QWidget *w)
{
    return w->metaObject()->indexOfProperty("oiLoadOk") >= 0;
}

// The window a secondary window serves: its parent's, else the active main window, else the
// newest main window on screen.
const QWidget *Servita(const QWidget *pgForm)
{
    if (pgForm->parentWidget())
        return pgForm->parentWidget()->window();
    const QWidget *attiva = QApplication::activeWindow();
    if (attiva && attiva != pgForm && ePrincipale(attiva))
        return attiva;
    const QList<QWidget *> forms = Forms::Elenco();
    for (auto i = forms.crbegin(); i != forms.crend(); ++i)
        if (*i != pgForm && ePrincipale(*i) && (*i)->isVisible())
            return *i;
    return nullptr;
}

} // namespace

namespace AziendaUtil
{

void ImpostaAvvisoCaricamento(AvvisoCaricamento a)
{
    avviso() = std::move(a);
}

void ChiudiAvvisoCaricamento()
{
    if (avviso().chiudi)
        avviso().chiudi();
}

void InizioLoadForm(QWidget *pgForm, bool pbLeggiRO)
{
    if (glColBackForm != 0) {
        Colori::ImpostaBackColor(pgForm, glColBackForm);
        for (QWidget *c : pgForm->findChildren<QWidget *>()) {
            if (Colori::BackColor(c) == Colori::FacciaPulsante)
                Colori::ImpostaBackColor(c, glColBackForm);
        }
    }
    if (avviso().mostra) {
        const QString caption = QStringLiteral("Caricamento maschera");
        avviso().mostra(caption, caption + QStringLiteral(" ") + pgForm->windowTitle());
    }
    // Captions are shown as written: an "&" is a character, not an access key.
    for (QLabel *l : pgForm->findChildren<QLabel *>())
        l->setBuddy(nullptr);
    pgForm->setWindowTitle(TitoloConDitta(pgForm->windowTitle()));
    if (pbLeggiRO) {
        const QString ro =
            UtilComuni::ValoreSwitch(pgForm->property("osParam").toString(), QStringLiteral("RO"));
        pgForm->setProperty("oiAbilRW", ro.compare(QStringLiteral("/RO"), Qt::CaseInsensitive) == 0 ? 0 : 1);
    }
    double fattore = -2;
    RisVid::CalcolaRisVid(pgForm, -1, fattore);
}

void FineLoadForm(QWidget *pgForm)
{
    if (!UtilComuni::ValoreVuoto(gsMassimizzato, UtilComuni::TipoDouble) &&
        UtilComuni::AInteger(gsMassimizzato) == 2)
        pgForm->setWindowState(pgForm->windowState() | Qt::WindowMaximized);
    ChiudiAvvisoCaricamento();
    // A size the window was designed at is a maximum; a window that only has its layout takes
    // what it shows.
    const bool progettata = pgForm->testAttribute(Qt::WA_Resized);
    double fattore = -2;
    RisVid::CalcolaRisVid(pgForm, 0, fattore);
    if (!ePrincipale(pgForm))
        RisVid::ContieniNellaServita(pgForm, Servita(pgForm));
    RisVid::AdattaAlContenuto(pgForm, progettata ? pgForm->size() : QSize());
}

QString TitoloConDitta(const QString &psTitolo, const std::optional<QString> &pvTesto)
{
    return psTitolo + QStringLiteral(" - ") + (pvTesto ? *pvTesto : gsDescAzie);
}

void ImpColGotFocus(QWidget *pgCampo)
{
    if (!pgCampo)
        return;
    if (glColGotFocus != glColLostFocus) {
        if (QWidget *finestra = pgCampo->window()) {
            for (QWidget *c : finestra->findChildren<QWidget *>()) {
                if (c != pgCampo && eTxt(c) && Colori::BackColor(c) == glColGotFocus)
                    Colori::ImpostaBackColor(c, glColLostFocus);
            }
        }
    }
    if (Colori::BackColor(pgCampo) != glColErrore)
        Colori::ImpostaBackColor(pgCampo, glColGotFocus);
}

void ImpColLostFocus(QWidget *pgCampo)
{
    if (pgCampo && Colori::BackColor(pgCampo) != glColErrore)
        Colori::ImpostaBackColor(pgCampo, glColLostFocus);
}

} // namespace AziendaUtil
