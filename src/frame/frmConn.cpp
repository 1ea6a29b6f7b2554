#include "frmConn.h"

#include "AziendaUtilParametri.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace
{

QPointer<frmConn> &istanza()
{
    static QPointer<frmConn> f;
    return f;
}

// 15 twips make a pixel at 100 %.
constexpr int Pixel(int twip)
{
    return twip / 15;
}

constexpr int LarghezzaMassima = Pixel(6930);

QLabel *Etichetta(QWidget *parent, const QString &nome, const QString &famiglia, double punti, bool grassetto)
{
    auto *l = new QLabel(parent);
    l->setObjectName(nome);
    QFont f(famiglia);
    f.setPointSizeF(punti);
    f.setBold(grassetto);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    l->setVisible(false);
    return l;
}

} // namespace

frmConn::frmConn(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmConn"));
    setWindowTitle(QStringLiteral("Connessione al database"));
    setFixedSize(LarghezzaMassima, Pixel(3300));
    setStyleSheet(QStringLiteral("frmConn { background-color: #C0C0C0; }"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(p);

    auto *colonna = new QVBoxLayout(this);
    imgLogo = Etichetta(this, QStringLiteral("imgLogo"), QStringLiteral("Arial"), 28, true);
    imgLogo->setText(QStringLiteral("\u20AC"));
    labTitolo = Etichetta(this, QStringLiteral("labTitolo"), QStringLiteral("Arial"), 20.25, true);
    labTitolo->setText(QStringLiteral("Stampe fiscali di Contabilità"));
    labVersione = Etichetta(this, QStringLiteral("labVersione"), QStringLiteral("Arial"), 14.25, true);
    LabDataVer = Etichetta(this, QStringLiteral("LabDataVer"), QStringLiteral("Arial"), 14.25, false);
    imgOracle = Etichetta(this, QStringLiteral("imgOracle"), QStringLiteral("Arial"), 9, false);
    imgAccess = Etichetta(this, QStringLiteral("imgAccess"), QStringLiteral("Arial"), 9, true);
    imgAccess->setText(QStringLiteral("DB"));
    imgAccess->setVisible(true);
    txtNomeDb = new QLabel(this);
    txtNomeDb->setObjectName(QStringLiteral("txtNomeDb"));
    txtNomeDb->setTextFormat(Qt::PlainText);
    txtNomeDb->setWordWrap(true);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(12);
    f.setBold(true);
    txtNomeDb->setFont(f);
    txtNomeDb->setStyleSheet(QStringLiteral("background-color: #C0C0C0;"));
    for (QWidget *w : {static_cast<QWidget *>(imgLogo), static_cast<QWidget *>(labTitolo),
                       static_cast<QWidget *>(labVersione), static_cast<QWidget *>(LabDataVer),
                       static_cast<QWidget *>(imgOracle), static_cast<QWidget *>(imgAccess)})
        colonna->addWidget(w);
    colonna->addStretch();
    colonna->addWidget(txtNomeDb);

    Centra();
}

void frmConn::Centra()
{
    if (const QScreen *schermo = QGuiApplication::primaryScreen()) {
        const QRect r = schermo->geometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
}

void frmConn::Mostra()
{
    QLayout *l = layout();
    l->activate();
    const int larghezza = std::min(LarghezzaMassima, l->totalSizeHint().width());
    setFixedSize(larghezza,
                 l->hasHeightForWidth() ? l->totalHeightForWidth(larghezza) : l->totalSizeHint().height());
    Centra();
    show();
    repaint();
}

frmConn *frmConn::Istanza(bool crea)
{
    if (!istanza() && crea) {
        istanza() = new frmConn;
        istanza()->setAttribute(Qt::WA_DeleteOnClose);
    }
    return istanza();
}

void frmConn::Scarica()
{
    if (istanza())
        istanza()->close();
}

namespace AziendaUtil
{

void MostraInfoConn(bool, bool visAccess)
{
    frmConn *f = frmConn::Istanza();
    f->labTitolo->setVisible(true);
    f->labVersione->setText(QStringLiteral("Versione ") +
                            LeggiParMenu(QStringLiteral("Versione")).toString());
    f->labVersione->setVisible(true);
    // Without a date the line would read a bare "del".
    const QString data = LeggiParMenu(QStringLiteral("DataVersione")).toString().trimmed();
    f->LabDataVer->setText(data.isEmpty() ? QString() : QStringLiteral("del ") + data);
    f->LabDataVer->setVisible(!data.isEmpty());
    f->imgLogo->setVisible(true);
    f->imgAccess->setVisible(visAccess);
}

} // namespace AziendaUtil
