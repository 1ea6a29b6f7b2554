/*
 * Checks and rewrites window fields according to their kind, and shows windows modeless or modal.
 * A kind number is first reduced to a Genere; ValoreForm then judges the trimmed text, and
 * EsciCampo acts on that answer, formatting the field or painting it in glColErrore. ControllaForm
 * can later find such a field by that colour, so the background itself is the record of the error.
 * EntraCampo and EsciCampo frame the editing: one takes the grouping off a number, the other puts
 * the mask back.
 */
#include "UtilComuniFinestre.h"

#include "Colori.h"
#include "FinestreModali.h"
#include "Globali.h"
#include "UtilComuni.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontDialog>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTextEdit>

namespace
{

enum class Genere { Intero, Numero, Data, Testo };

Genere genere(int tipo)
{
    switch (tipo) {
    case 2:
    case 3:
        return Genere::Intero;
    case 4:
    case 5:
    case 6:
        return Genere::Numero;
    case 7:
    case -2:
        return Genere::Data;
    default:
        return Genere::Testo;
    }
}

// No value is not the same as empty text: ValoreForm answers -2 for a widget that is neither kind
// of text field, but 0 for an empty one.
std::optional<QString> testoDi(const QWidget *campo)
{
    if (const auto *l = qobject_cast<const QLineEdit *>(campo))
        return l->text();
    if (const auto *t = qobject_cast<const QTextEdit *>(campo))
        return t->toPlainText();
    return std::nullopt;
}

// A whole number or a number in the Italian form, without regard to the machine's locale.
bool eNumero(const QString &t, bool intero)
{
    // A failed conversion arrives as an exception and becomes a plain false. With intero the value
    // must also equal its own floor, so 12 passes and 12,5 does not.
    try {
        const double v = UtilComuni::ADouble(t, false);
        return !intero || v == std::floor(v);
    } catch (const UtilComuni::ErroreConversione &) {
        return false;
    }
}

bool eData(const QString &t)
{
    return !UtilComuni::ValoreVuoto(t, UtilComuni::TipoData);
}

} // namespace

namespace UtilComuni
{

qint32 ValoreForm(const QWidget *campo, int tipo, bool, QString *pvMsgErr)
{
    const std::optional<QString> testo = campo ? testoDi(campo) : std::nullopt;
    if (!testo)
        return -2;
    const QString t = testo->trimmed();
    if (t.isEmpty())
        return 0;
    switch (genere(tipo)) {
    case Genere::Intero:
    case Genere::Numero:
        // Number fields hold amounts: one beyond the bound is refused like text that is no number.
        if (!eNumero(t, genere(tipo) == Genere::Intero) ||
            (genere(tipo) == Genere::Numero && !ImportoCampo(t))) {
            if (pvMsgErr)
                *pvMsgErr = QStringLiteral("Numero non valido");
            return ValoreErrato;
        }
        return 1;
    case Genere::Data:
        if (!eData(t)) {
            if (pvMsgErr)
                *pvMsgErr = QStringLiteral("Data non valida");
            return ValoreErrato;
        }
        return 1;
    case Genere::Testo:
        return 1;
    }
    return 1;
}

void EntraCampo(QLineEdit *campo, int tipo)
{
    if (!campo)
        return;
    const Genere g = genere(tipo);
    const QString t = campo->text().trimmed();
    // Text that is no number stays as it was typed, so that the user can correct it. Fractions are
    // let through even in a whole-number field, since only EsciCampo judges them.
    if ((g == Genere::Intero || g == Genere::Numero) && eNumero(t, false))
        campo->setText(ConvertiTipo(ADouble(t), TipoTesto).toString());
    campo->selectAll();
}

qint32 EsciCampo(QLineEdit *campo, int tipo, const QString &maschera)
{
    if (!campo)
        return -2;
    const qint32 r = ValoreForm(campo, tipo);
    // The wrong text is kept for correction; only the colour changes.
    if (r == ValoreErrato) {
        Colori::ImpostaBackColor(campo, glColErrore);
        return r;
    }
    const QString t = campo->text().trimmed();
    // Only an accepted value is converted, so the conversions below work on text ValoreForm has
    // already checked. An empty field (0) skips them and stays empty.
    if (r == 1) {
        switch (genere(tipo)) {
        case Genere::Intero:
            campo->setText(maschera.isEmpty() ? QString::number(ALong(t)) : Formatta(ALong(t), maschera));
            break;
        case Genere::Numero:
            campo->setText(maschera.isEmpty() ? ConvertiTipo(ADouble(t), TipoTesto).toString()
                                              : Formatta(ADouble(t), maschera));
            break;
        case Genere::Data:
            campo->setText(Formatta(AData(t), QStringLiteral("dd/mm/yyyy")));
            break;
        case Genere::Testo:
            break;
        }
    }
    // Reached for an empty field too, so clearing a wrong value also clears the colour. A
    // background other than glColErrore is left alone.
    if (Colori::BackColor(campo) == glColErrore)
        Colori::ImpostaBackColor(campo, glColFinestra);
    return 0;
}

int ControllaDate(const QLineEdit *da, const QLineEdit *a, int tipo)
{
    if (!da || !a)
        return 0;
    const QString t1 = da->text().trimmed();
    const QString t2 = a->text().trimmed();
    // The answer 0 covers both the right order and a pair that cannot be compared, because one
    // side is not a value of the kind. Equal values give 0 as well.
    if (genere(tipo) == Genere::Data) {
        if (!eData(t1) || !eData(t2))
            return 0;
        return AData(t1) > AData(t2) ? 1 : 0;
    }
    if (!eNumero(t1, false) || !eNumero(t2, false))
        return 0;
    return ADouble(t1) > ADouble(t2) ? 1 : 0;
}

bool ControllaForm(const QWidget *finestra, qint32 coloreErrore, QString *nomeControllo, int *indice)
{
    // Splits the name of a control array's member: "txtData(3)" gives the name txtData and the
    // index 3, while a name without a number in brackets is answered whole with -1.
    static const QRegularExpression re(QStringLiteral("^(.*)\\((-?\\d+)\\)$"));
    for (const QWidget *c : finestra->findChildren<QWidget *>()) {
        // A widget that was never given the BackColor property is passed over before its colour is
        // asked for.
        if (!c->property("BackColor").isValid() || Colori::BackColor(c) != coloreErrore)
            continue;
        const auto m = re.match(c->objectName());
        if (nomeControllo)
            *nomeControllo = m.hasMatch() ? m.captured(1) : c->objectName();
        if (indice)
            *indice = m.hasMatch() ? m.captured(2).toInt() : -1;
        return true;
    }
    return false;
}

void RiportaFuoco(QWidget *campo, bool seleziona)
{
    if (!campo)
        return;
    campo->setFocus(Qt::OtherFocusReason);
    if (auto *l = qobject_cast<QLineEdit *>(campo); l && seleziona)
        l->selectAll();
}

void MostraForm(QWidget *finestra, int stato, int stile, int, qint32 *risposta)
{
    if (risposta)
        *risposta = 0;
    if (!finestra)
        return;
    // Only a modeless window is refused while another one is modal; a modal window may open on top
    // of it. The check comes before any change to the window, so a refused one keeps its state.
    if (QWidget *modale = FinestreModali::Aperta(); stile == 0 && modale && modale != finestra) {
        if (risposta)
            *risposta = -(100 + ErrFinestraModaleAperta);
        return;
    }
    switch (stato) {
    case 0:
        finestra->setWindowState(finestra->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        break;
    case 1:
        // The maximised bit is left in place, so a maximised window that is minimised can come
        // back maximised.
        finestra->setWindowState(finestra->windowState() | Qt::WindowMinimized);
        break;
    case 2:
        finestra->setWindowState((finestra->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        break;
    default:
        break;
    }
    if (stile != 1) {
        finestra->show();
        finestra->raise();
        finestra->activateWindow();
        return;
    }
    // Modal: the window runs until it is hidden or unloaded.
    QPointer<QWidget> guardia(finestra);
    // Kept so that a later modeless showing does not find the window still application modal.
    const Qt::WindowModality prima = finestra->windowModality();
    // Qt applies a new modality only when a window is shown again, so a visible one is hidden
    // first. This happens before the filter is installed, so this hide is not taken for the end of
    // the dialog.
    const bool visibile = finestra->isVisible();
    if (visibile)
        finestra->hide();
    finestra->setWindowModality(Qt::ApplicationModal);
    finestra->show();
    QEventLoop ciclo;
    struct Osservatore : QObject {
        QEventLoop *ciclo;
        bool eventFilter(QObject *, QEvent *e) override
        {
            // The event is only observed: the false below lets the window handle it as usual.
            if (e->type() == QEvent::Hide)
                ciclo->quit();
            return false;
        }
    } osservatore;
    osservatore.ciclo = &ciclo;
    finestra->installEventFilter(&osservatore);
    // A window deleted while the loop runs must end it too, or this call would keep waiting for a
    // window that no longer exists.
    QObject::connect(finestra, &QObject::destroyed, &ciclo, &QEventLoop::quit);
    ciclo.exec(QEventLoop::DialogExec);
    // The guard is null when the window was deleted during the loop; finestra itself would then
    // dangle.
    if (guardia) {
        guardia->removeEventFilter(&osservatore);
        guardia->setWindowModality(prima);
    }
}

QFont FontDaCodice(const QFontDialog &dialogo)
{
    return dialogo.selectedFont();
}

bool FormChiudibili(const QList<QWidget *> &forms)
{
    for (int i = 1; i < forms.size(); ++i) {
        if (forms.at(i)->isVisible())
            return true;
    }
    return false;
}

} // namespace UtilComuni
