/*
 * Turns numeric message styles into message boxes, paints date fields by the outcome of their
 * check, searches the loaded windows and lets a handler wait without freezing the interface. The
 * window searches and NascondiForms work on the copy that Forms::Elenco returns, in load order.
 * The only state kept here is the pointer shape that Clessidra saves when switched on and puts
 * back when switched off. AttendiMentre leans on Forms::Trattieni, so a caller must look at its
 * answer before touching the window again.
 */
#include "FunVarieFinestre.h"

#include "Colori.h"
#include "FinestraBase.h"
#include "Forms.h"
#include "Globali.h"
#include "UtilComuni.h"
#include "UtilComuniFinestre.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtEndian>
#include <cmath>

namespace FunVarie
{

// Splits at the first semicolon: "440;50" gives a tone of frequency 440 and duration 50, while
// "440" alone gets duration 20. A first part that ValoreVuoto finds empty as a number is taken as
// a file name, and what follows the semicolon is then dropped.
Suono SuonoDa(const QString &beepCome)
{
    Suono s;
    if (UtilComuni::ValoreVuoto(beepCome, UtilComuni::TipoTesto))
        return s;
    const int pv = beepCome.indexOf(u';');
    const QString primo = pv < 0 ? beepCome : beepCome.left(pv);
    QString secondo = pv < 0 ? QString() : beepCome.mid(pv + 1);
    if (UtilComuni::ValoreVuoto(primo, UtilComuni::TipoDouble)) {
        s.modo = Suono::Modo::File;
        s.file = primo;
        return s;
    }
    if (secondo.trimmed().isEmpty())
        secondo = QStringLiteral("20");
    if (UtilComuni::AValuta(primo) > Valuta()) {
        s.modo = Suono::Modo::Tono;
        s.frequenza = UtilComuni::ALong(primo);
    } else {
        s.modo = Suono::Modo::Onda;
        s.frequenza = UtilComuni::ASingle(primo);
    }
    s.durata = UtilComuni::ALong(secondo);
    return s;
}

void Suona()
{
    // The toolkit has no sound output of its own: every kind of signal is the desktop's beep.
    QApplication::beep();
}

// Builds a 44-byte header followed by one byte per sample. A duration of 100 gives 1102.5 samples,
// rounded to 1102, so the image is 1146 bytes long. A zero or negative duration leaves the header
// alone, with a data length of 0.
QByteArray CreaWav(float psnFrequenza, qint32 plDurata)
{
    // Samples: the duration times 11025 / 1000, halves rounded to the even neighbour.
    const double esatti = double(qint64(plDurata) * 11025) / 1000.0;
    const qint64 n64 = qint64(std::nearbyint(esatti));
    const quint32 n = n64 > 0 ? quint32(std::min<qint64>(n64, 0x7FFFFFFF - 36)) : 0;
    QByteArray w(44 + int(n), '\0');
    char *p = w.data();
    // RIFF numbers are little-endian, so the bytes are placed explicitly and do not depend on the
    // processor.
    auto scrivi32 = [&p](int pos, quint32 v) { qToLittleEndian<quint32>(v, p + pos); };
    auto scrivi16 = [&p](int pos, quint16 v) { qToLittleEndian<quint16>(v, p + pos); };
    memcpy(p, "RIFF", 4);
    // The RIFF length leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
    scrivi32(4, n + 36);
    memcpy(p + 8, "WAVEfmt ", 8);
    scrivi32(16, 16);
    scrivi16(20, 1);
    scrivi16(22, 1);
    scrivi32(24, 11025);
    scrivi32(28, 11025);
    scrivi16(32, 1);
    scrivi16(34, 8);
    memcpy(p + 36, "data", 4);
    scrivi32(40, n);
    // The angle between two samples: 8 * atan(1) is a full turn, multiplied by the frequency and
    // divided by the sample rate.
    const double passo = 8.0 * std::atan(1.0) * double(psnFrequenza) / 11025.0;
    for (quint32 i = 0; i < n; ++i) {
        // The sine is moved from -1..1 to 0..256: silence falls on 128, and the peak of 256 must
        // be clamped to 255 or it would wrap to 0 in a byte.
        const int v = int(std::floor((std::sin(passo * double(i)) + 1.0) * 128.0));
        p[44 + i] = char(quint8(std::clamp(v, 0, 255)));
    }
    return w;
}

int MsgErrore(const std::optional<QString> &pvError, const std::optional<qint32> &pverr,
              const QString &psMsgAggPri, const QString &psMsgAggDop, const DatiErrore &errore)
{
    return MsgBox(errore.Testo(pvError, pverr, psMsgAggPri, psMsgAggDop), 48);
}

// The style is a sum of an icon and a button group, taken apart with the masks 0x70 and 0x7: 36 is
// 32 + 4, a question with Yes and No. An unlisted icon value shows none, an unlisted group shows
// OK alone. The first button of the group is the default one.
int MsgBox(const QString &testo, int stile, const QString &titolo)
{
    QMessageBox box;
    box.setWindowTitle(titolo.isEmpty() ? QGuiApplication::applicationDisplayName() : titolo);
    box.setText(testo);
    switch (stile & 0x70) {
    case 16:
        box.setIcon(QMessageBox::Critical);
        break;
    case 32:
        box.setIcon(QMessageBox::Question);
        break;
    case 48:
        box.setIcon(QMessageBox::Warning);
        break;
    case 64:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    struct Pulsante {
        QMessageBox::StandardButton b;
        int risposta;
    };
    QList<Pulsante> pulsanti;
    switch (stile & 0x7) {
    case 1:
        pulsanti = {{QMessageBox::Ok, 1}, {QMessageBox::Cancel, 2}};
        break;
    case 2:
        pulsanti = {{QMessageBox::Abort, 3}, {QMessageBox::Retry, 4}, {QMessageBox::Ignore, 5}};
        break;
    case 3:
        pulsanti = {{QMessageBox::Yes, 6}, {QMessageBox::No, 7}, {QMessageBox::Cancel, 2}};
        break;
    case 4:
        pulsanti = {{QMessageBox::Yes, 6}, {QMessageBox::No, 7}};
        break;
    case 5:
        pulsanti = {{QMessageBox::Retry, 4}, {QMessageBox::Cancel, 2}};
        break;
    default:
        pulsanti = {{QMessageBox::Ok, 1}};
        break;
    }
    QMessageBox::StandardButtons tutti;
    for (const auto &pu : pulsanti)
        tutti |= pu.b;
    box.setStandardButtons(tutti);
    box.setDefaultButton(pulsanti.first().b);
    const int r = box.exec();
    for (const auto &pu : pulsanti) {
        if (pu.b == r)
            return pu.risposta;
    }
    // Reached when the result is none of the listed buttons: a box with OK alone still answers 1,
    // the others answer 2 as if cancelled.
    return pulsanti.size() == 1 ? pulsanti.first().risposta : 2;
}

// A null field answers ValoreErrato with nothing painted. Both ValoreErrato and -2 from ValoreForm
// count as wrong and skip the minimum check, and the code is returned as received.
qint32 CtrData(QLineEdit *pgCampo, int pvTipo, QString *pvMsgErr)
{
    if (!pgCampo)
        return UtilComuni::ValoreErrato;
    qint32 r = UtilComuni::ValoreForm(pgCampo, pvTipo, false, pvMsgErr);
    if (r == UtilComuni::ValoreErrato || r == -2) {
        Colori::ImpostaBackColor(pgCampo, glColErrore);
        return r;
    }
    const QString testo = pgCampo->text();
    // The minimum applies only when both the field and gsDataMinima are filled; a date equal to
    // the minimum passes.
    if (!UtilComuni::ValoreVuoto(testo, UtilComuni::TipoTesto) &&
        !UtilComuni::ValoreVuoto(gsDataMinima, UtilComuni::TipoTesto)) {
        if (UtilComuni::AData(testo) >= UtilComuni::AData(gsDataMinima)) {
            Colori::ImpostaBackColor(pgCampo, glColFinestra);
        } else {
            if (pvMsgErr)
                *pvMsgErr = QStringLiteral("Data troppo piccola");
            r = UtilComuni::ValoreErrato;
            Colori::ImpostaBackColor(pgCampo, glColErrore);
        }
    } else {
        Colori::ImpostaBackColor(pgCampo, glColFinestra);
    }
    return r;
}

void SelTesto()
{
    if (auto *t = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
        t->selectAll();
}

// Calls the key handler directly, after the focus move and the pending events have been processed.
// No key event is sent, so the field does not receive the key itself. The handler runs even when
// Txt finds no field; pgForm must not be null.
void TxtKeyUp(FinestraBase *pgForm, int piIndice, int piKeyCode)
{
    QLineEdit *campo = pgForm->Txt(piIndice);
    if (campo)
        campo->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    pgForm->txt_KeyUp(piIndice, piKeyCode, 0);
}

bool FormCaricata(const QString &psNome)
{
    return IndiceForm(psNome) >= 0;
}

// The name must match whole, the caption only in part. The index is good only until a window is
// loaded or unloaded, since later entries then shift.
int IndiceForm(const QString &psNome, const std::optional<QString> &pvCaption)
{
    const QList<QWidget *> forms = Forms::Elenco();
    for (int i = 0; i < forms.size(); ++i) {
        const QWidget *f = forms.at(i);
        if (f->objectName().compare(psNome, Qt::CaseInsensitive) == 0 &&
            (!pvCaption || f->windowTitle().contains(*pvCaption, Qt::CaseInsensitive)))
            return i;
    }
    return -1;
}

namespace
{
// The pointer shown before the hourglass; empty for the default pointer.
std::optional<Qt::CursorShape> miPuntatoreMouse;
} // namespace

void Clessidra(bool pbAccendi)
{
    const QCursor *attuale = QGuiApplication::overrideCursor();
    if (pbAccendi) {
        // A second switch-on must not save the hourglass as the pointer to bring back. Calls do
        // not nest: after two switch-ons, one switch-off is enough.
        if (attuale && attuale->shape() == Qt::WaitCursor)
            return;
        miPuntatoreMouse = attuale ? std::optional(attuale->shape()) : std::nullopt;
        if (attuale)
            QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    if (!attuale)
        return;
    // With an earlier override, the hourglass replaced it in the same stack entry, so it is
    // changed back; otherwise the entry was added here and is removed.
    if (miPuntatoreMouse)
        QGuiApplication::changeOverrideCursor(*miPuntatoreMouse);
    else
        QGuiApplication::restoreOverrideCursor();
}

void NascondiForms()
{
    const QList<QWidget *> forms = Forms::Elenco();
    for (int i = int(forms.size()) - 1; i >= 0; --i) {
        QWidget *f = forms.at(i);
        const QVariant nohelp = f->property("oiNohelp");
        if (f->isVisible() && nohelp.isValid() && nohelp.toInt() > 0) {
            // Set before hiding, so that code run by the hide already finds 2.
            f->setProperty("oiNohelp", 2);
            f->hide();
        }
    }
}

// Asks the condition at once, then every 50 ms from a local event loop. A window unloaded
// meanwhile stays an object thanks to the hold, so the wait still lasts until the condition fails,
// and only then is false returned. Without a window the wait works the same and answers true.
bool AttendiMentre(QWidget *finestra, const std::function<bool()> &condizione)
{
    const Forms::Trattieni trattieni(finestra);
    if (condizione && condizione()) {
        // The condition may belong to the window: once the window is gone it is not asked again.
        const QPointer<QWidget> viva(finestra);
        QEventLoop attesa;
        QTimer controllo;
        QObject::connect(&controllo, &QTimer::timeout, &attesa, [&] {
            if ((finestra && !viva) || !condizione())
                attesa.quit();
        });
        controllo.start(50);
        attesa.exec();
    }
    return !trattieni.Scaricata();
}

} // namespace FunVarie
