/*
 * Finds the scale factor of a window from its settings and the screen, and applies it to the
 * window, its controls and their fonts. CalcolaRisVid takes the factor from Fattore, which may
 * lower it through AdattaFattore, and hands it to RidimensionaForm. The factor in force is kept in
 * the window's odRisVidVal property, which ContieniNellaServita reads and updates, so it must run
 * after the first scaling. In the settings -1 means no scaling, -2 defers to the next source and 0
 * derives the factor from the screen.
 */
#include "RisVid.h"

#include "CorniceFinestra.h"
#include "Globali.h"
#include "IniDueFile.h"
#include "Twips.h"
#include "UtilComuni.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>
#include <optional>

namespace
{

// A control's name and index as the window wrote them: "Txt(3)" is Txt, 3; "ComOk" is ComOk, -1.
std::pair<QString, int> nomeEIndice(const QObject *o)
{
    // Only a whole number in brackets at the very end counts as an index; a name such as "Txt(a)"
    // is kept whole with index -1.
    static const QRegularExpression re(QStringLiteral("^(.*)\\((-?\\d+)\\)$"));
    const auto m = re.match(o->objectName());
    if (m.hasMatch())
        return {m.captured(1), m.captured(2).toInt()};
    return {o->objectName(), -1};
}

// The first matching entry decides and flags of several entries are not joined, so an entry for
// one index must come before the entry with index -1, which matches every control of that name.
int flagDi(const QWidget *c, const QList<RisVid::Esclusione> &escludi)
{
    const auto [nome, indice] = nomeEIndice(c);
    for (const auto &e : escludi) {
        if (nome.compare(e.nome, Qt::CaseInsensitive) == 0 && (e.indice == -1 || e.indice == indice))
            return e.flag;
    }
    return 0;
}

// A picture shown at its own size would not grow with its label, so RidimensionaForm leaves the
// place and size of such a label alone.
bool eImmagineFissa(const QWidget *c)
{
    const auto *l = qobject_cast<const QLabel *>(c);
    return l && !l->pixmap().isNull() && !l->hasScaledContents();
}

bool haCarattereScalato(const QWidget *c)
{
    if (qobject_cast<const QLabel *>(c))
        return !eImmagineFissa(c);
    return qobject_cast<const QAbstractButton *>(c) || qobject_cast<const QLineEdit *>(c) ||
           qobject_cast<const QTextEdit *>(c) || qobject_cast<const QPlainTextEdit *>(c) ||
           qobject_cast<const QComboBox *>(c) || qobject_cast<const QAbstractItemView *>(c) ||
           qobject_cast<const QGroupBox *>(c) || qobject_cast<const QStatusBar *>(c);
}

// Containers whose children are controls of the window; other widgets keep their inner parts.
bool eContenitore(const QWidget *c)
{
    // The class is compared exactly for QWidget and QFrame: a cast would also accept every widget
    // derived from them and scale the inner parts of composite controls.
    const QMetaObject *m = c->metaObject();
    return m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject ||
           qobject_cast<const QGroupBox *>(c);
}

// Lists each parent before its children and skips child windows, which are scaled on their own.
// Geometries are relative to the parent, so one factor suits every depth.
void raccogli(QWidget *contenitore, QList<QWidget *> &controlli)
{
    for (QObject *o : contenitore->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isWindow())
            continue;
        controlli.append(w);
        if (eContenitore(w))
            raccogli(w, controlli);
    }
}

double scala(double valore, double fattore)
{
    return valore * fattore;
}

} // namespace

namespace RisVid
{
namespace
{

// The factor of a window (its own key chiave, else the program's key and keySec) as the settings
// and the screen give it, fitted unless piNoRidim; nullopt when scaling is off.
std::optional<double> Fattore(const QString &chiave, const QString &keySec, int piNoRidim, double pdRisVid,
                              const QRect &finestra, const Schermo &schermo)
{
    double fattore = pdRisVid;
    // The caller's -2 asks for the program's setting; any other value skips the settings
    // altogether.
    if (pdRisVid == -2) {
        if (gdRisVid == -1)
            return std::nullopt;
        if (gdRisVid == -2) {
            const QString k = chiave.isEmpty() ? gsKeyPrg + QStringLiteral("-") + keySec : chiave;
            if (k.isEmpty()) {
                fattore = gdRisVidPers;
            } else {
                const IniDueFile ini(gsFileIni, gsFileIniCom);
                // A missing key reads as -2, which falls back on gdRisVidPers.
                fattore = UtilComuni::ADouble(
                    ini.valore(QStringLiteral("Risoluzione Video"), k, QStringLiteral("-2")));
                if (fattore == -2)
                    fattore = gdRisVidPers;
            }
        } else {
            fattore = gdRisVid;
        }
    }
    // Tested after all the sources, so that -1 turns scaling off wherever it came from.
    if (fattore == -1)
        return std::nullopt;
    if (fattore == -2)
        fattore = 0;
    int livello = 0;
    // Only a factor derived from the screen starts at level 2, fitted in height and width; a
    // chosen factor starts at 0 and is fitted just in height, and only when AdattaFattore raises
    // the level for the bar.
    if (fattore == 0) {
        fattore = FunVarie::RisVidDefaultDa(schermo.larghezza, schermo.altezza);
        livello = 2;
    }
    if (fattore <= 0)
        fattore = 1;
    if (fattore != 1 && piNoRidim == 0)
        fattore = AdattaFattore(fattore, livello, finestra, schermo);
    return fattore;
}

} // namespace
} // namespace RisVid

namespace RisVid
{

Schermo SchermoPrimario()
{
    Schermo s;
    if (const QScreen *sc = QGuiApplication::primaryScreen()) {
        s.larghezza = sc->geometry().width();
        s.altezza = sc->geometry().height();
        s.barra = Windll::BarraDa(sc->geometry(), sc->availableGeometry());
    }
    return s;
}

// Lowers the factor until the scaled window fits: level 1 checks the height, level 2 the width
// too. With level 2, factor 1.8, a window 800 by 600 at the origin and a visible bar on side 3
// starting at 1040, the bottom would be 1080, so the factor becomes 1040 / 600, about 1.73.
double AdattaFattore(double fattore, int livello, const QRect &finestra, const Schermo &schermo)
{
    double utile = schermo.altezza;
    if (!schermo.barra.nascosta && schermo.barra.lato == 3) {
        utile = schermo.barra.rettangolo.top();
        ++livello;
    }
    // The far edge is scaled, not just the size, so the window's distance from the top counts as
    // well.
    const double basso = finestra.top() + finestra.height();
    if (livello > 0 && basso * fattore > utile && basso > 0)
        fattore = utile / basso;
    const double destra = finestra.left() + finestra.width();
    // Uses the factor already lowered for the height. Comparing as float keeps tiny double
    // differences from counting as an overflow.
    if (livello > 1 && float(destra * fattore) > float(schermo.larghezza) && destra > 0)
        fattore = schermo.larghezza / destra;
    return fattore;
}

Variant CalcolaRisVid(QWidget *pgForm, int piNoRidim, double &pdRisVid, const QList<Esclusione> &pvEscludi)
{
    return CalcolaRisVid(pgForm, piNoRidim, pdRisVid, pvEscludi, SchermoPrimario());
}

// With piNoRidim other than 0 the factor is computed, stored and returned, but the window is not
// resized.
Variant CalcolaRisVid(QWidget *pgForm, int piNoRidim, double &pdRisVid, const QList<Esclusione> &pvEscludi,
                      const Schermo &schermo)
{
    // Written first, so that the property holds a usable 1 even when scaling is off.
    pgForm->setProperty("odRisVidVal", 1.0);
    const std::optional<double> fattore =
        Fattore(pgForm->property("osRisVidKey").toString(), pgForm->property("osKeySec").toString(),
                piNoRidim, pdRisVid, pgForm->geometry(), schermo);
    if (!fattore) {
        // When the caller deferred and the program's setting is off, pdRisVid stays -2; in the
        // other cases it reports -1.
        if (pdRisVid != -2 || gdRisVid != -1)
            pdRisVid = -1;
        return Variant(qint16(1));
    }
    pgForm->setProperty("odRisVidVal", *fattore);
    pdRisVid = *fattore;
    if (piNoRidim == 0)
        RidimensionaForm(pgForm, *fattore, pvEscludi);
    return Variant(*fattore);
}

double FattoreFinestra(QWidget *pgForm, const QString &chiave, const QSize &disegno)
{
    return FattoreFinestra(pgForm, chiave, disegno, SchermoPrimario());
}

// Only computes a factor, from the designed size rather than the current one, and changes nothing
// in the window. Scaling turned off counts as 1.
double FattoreFinestra(QWidget *pgForm, const QString &chiave, const QSize &disegno, const Schermo &schermo)
{
    double fattore = Fattore(chiave, QString(), 0, -2, QRect(pgForm->pos(), disegno), schermo).value_or(1);
    const QWidget *servita = pgForm->parentWidget() ? pgForm->parentWidget()->window() : nullptr;
    // The parent's size can lower the factor but not below 1, or below the factor itself if that
    // is smaller. With factor 1.5, a design of 800 by 600 and a parent of 1000 by 900 the result
    // is 1.25; a parent of 600 by 450 gives 1, not 0.75.
    if (servita && servita->isVisible() && !disegno.isEmpty())
        fattore = std::max(std::min({fattore, servita->width() / double(disegno.width()),
                                     servita->height() / double(disegno.height())}),
                           std::min(fattore, 1.0));
    return fattore;
}

// Shrinks a window larger than the one it serves and never enlarges it.
void ContieniNellaServita(QWidget *pgForm, const QWidget *pgServita)
{
    if (!pgServita || pgServita == pgForm || pgForm->width() <= 0 || pgForm->height() <= 0)
        return;
    double rapporto = std::min(pgServita->width() / double(pgForm->width()),
                               pgServita->height() / double(pgForm->height()));
    if (rapporto >= 1)
        return;
    // A window sized to what it shows may be smaller than the designed size of the ones it
    // opens: those never shrink below their design, or their texts would no longer fit.
    const double fattore = pgForm->property("odRisVidVal").toDouble();
    // 1 / fattore brings the window back to its design. At factor 1.5 a window of 1200 by 900 over
    // one of 600 by 450 would need 0.5, but stops at 0.667, that is 800 by 600. A window already
    // at or below its design is not shrunk.
    if (fattore > 0)
        rapporto = std::max(rapporto, std::min(1.0, 1.0 / fattore));
    if (rapporto >= 1)
        return;
    RidimensionaForm(pgForm, rapporto);
    // The ratio is multiplied in, so that the property stays relative to the design and not to the
    // last size.
    pgForm->setProperty("odRisVidVal", (fattore > 0 ? fattore : 1) * rapporto);
}

// Scales from the current geometry, so a second call adds to the first: f is a ratio to the
// present size, not to the design. The window keeps its position; a factor of 1, 0 or less does
// nothing.
void RidimensionaForm(QWidget *pgForm, double f, const QList<Esclusione> &pvEscludi)
{
    if (f == 1 || f <= 0)
        return;
    QList<QWidget *> controlli;
    raccogli(pgForm, controlli);
    // Fonts are read before any change: a font set on the window passes to the controls that
    // have none of their own, and would be scaled twice.
    QHash<QWidget *, QFont> caratteri;
    for (QWidget *c : controlli)
        caratteri.insert(c, c->font());

    const QRect g = pgForm->geometry();
    pgForm->resize(qRound(scala(g.width(), f)), qRound(scala(g.height(), f)));
    QFont fw = pgForm->font();
    // A font sized in pixels has a point size of -1 and is left as it is.
    if (fw.pointSizeF() > 0)
        fw.setPointSizeF(scala(fw.pointSizeF(), f));
    pgForm->setFont(fw);

    for (QWidget *c : controlli) {
        QFont fc = caratteri.value(c);
        // Marked as the control's own, so that the window's new font does not reach it.
        if (fc.pointSizeF() > 0)
            fc.setPointSizeF(fc.pointSizeF());
        if (eImmagineFissa(c)) {
            c->setFont(fc);
            continue;
        }
        const int flag = flagDi(c, pvEscludi);
        QRect r = c->geometry();
        if (!(flag & TieniPosizione))
            r.moveTo(qRound(scala(r.left(), f)), qRound(scala(r.top(), f)));
        if (!(flag & TieniDimensione))
            r.setSize(QSize(qRound(scala(r.width(), f)), qRound(scala(r.height(), f))));
        c->setGeometry(r);
        if (!(flag & TieniCarattere) && haCarattereScalato(c) && fc.pointSizeF() > 0)
            fc.setPointSizeF(scala(fc.pointSizeF(), f));
        c->setFont(fc);
        if (!(flag & TieniCarattere) && qobject_cast<QListView *>(c)) {
            // A list must still show a row after shrinking.
            int h = c->height();
            // Grows the list until it is more than 60 twips high, even if its size was excluded
            // from scaling; only TieniCarattere avoids this step.
            while (h * Twips::PerPixel <= 60)
                ++h;
            c->resize(c->width(), h);
        }
    }
}

// The layout's minimum wins over both massimo and the screen: a hint of 900 by 700 with a maximum
// of 800 by 600 and a minimum of 850 by 400 gives 850 by 600. A window without a layout, maximized
// or full screen is not touched.
void AdattaAlContenuto(QWidget *pgForm, const QSize &massimo)
{
    QLayout *l = pgForm->layout();
    if (!l || pgForm->isMaximized() || pgForm->isFullScreen())
        return;
    // Brings the layout up to date, so that the sizes read next include the latest changes to its
    // contents.
    l->activate();
    const QSize minimo = l->totalMinimumSize();
    QSize voluto = l->totalSizeHint();
    if (massimo.isValid())
        voluto = voluto.boundedTo(massimo);
    int larghezza = std::max(voluto.width(), minimo.width());
    int altezza = std::max(voluto.height(), minimo.height());
    if (pgForm->screen()) {
        // The screen's free area less the title bar and frame a window manager adds.
        const QSize utile = CorniceFinestra::DimensioneMassima(pgForm);
        larghezza = std::min(larghezza, std::max(utile.width(), minimo.width()));
        altezza = std::min(altezza, std::max(utile.height(), minimo.height()));
    }
    // A word-wrapped text takes the lines it needs at the width the window gets.
    if (l->hasHeightForWidth())
        altezza = std::max(altezza, l->totalHeightForWidth(larghezza));
    pgForm->resize(larghezza, altezza);
}

} // namespace RisVid

namespace FunVarie
{

double RisVidDefaultDa(int larghezzaPx, int altezzaPx)
{
    const float rx = float(larghezzaPx) / 800.0f;
    const float ry = float(altezzaPx) / 600.0f;
    const double r = UtilComuni::Arrotonda(double(std::min(rx, ry)), 'A', 1, -2);
    return r == 0 ? 1.0 : r;
}

double RisVidDefault(int &piLargPx, int &piAltPx)
{
    const RisVid::Schermo s = RisVid::SchermoPrimario();
    piLargPx = s.larghezza;
    piAltPx = s.altezza;
    return RisVidDefaultDa(s.larghezza, s.altezza);
}

} // namespace FunVarie
