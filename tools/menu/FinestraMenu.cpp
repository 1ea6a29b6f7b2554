#include "FinestraMenu.h"

#include "ComandoMenu.h"
#include "MenuAzienda.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

FinestraMenu::FinestraMenu(MenuAzienda &menu, QString istanza, QString programma, QWidget *parent)
    : QWidget(parent), m_menu(menu), m_istanza(std::move(istanza)), m_programma(std::move(programma))
{
    setObjectName(QStringLiteral("FinestraMenu"));
    setWindowTitle(QStringLiteral("Menu azienda - ") +
                   m_menu.parametro(QStringLiteral("DescAzie")).value_or(Variant()).toString());
    auto *colonna = new QVBoxLayout(this);
    auto *titolo = new QLabel(QStringLiteral("Stampe fiscali"), this);
    QFont f = titolo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    titolo->setFont(f);
    colonna->addWidget(titolo);
    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("LstStampe"));
    for (const Voce &v : Voci())
        m_lista->addItem(v.caption);
    m_lista->setCurrentRow(0);
    colonna->addWidget(m_lista);
    auto *avvia = new QPushButton(QStringLiteral("&Avvia"), this);
    avvia->setObjectName(QStringLiteral("ComAvvia"));
    avvia->setDefault(true);
    colonna->addWidget(avvia);
    m_stato = new QLabel(this);
    m_stato->setObjectName(QStringLiteral("LabStato"));
    m_stato->setWordWrap(true);
    colonna->addWidget(m_stato);
    connect(avvia, &QPushButton::clicked, this, [this] { Avvia(m_lista->currentRow()); });
    connect(m_lista, &QListWidget::itemActivated, this, [this] { Avvia(m_lista->currentRow()); });
    resize(420, 320);
}

const QList<FinestraMenu::Voce> &FinestraMenu::Voci()
{
    static const QList<Voce> voci{
        {QStringLiteral("FrmStaRegIva"), QStringLiteral("REGIVA"), QStringLiteral("Stampa Registri IVA")},
        {QStringLiteral("FrmStaGioBol"), QStringLiteral("GIOBOL"), QStringLiteral("Stampa Giornale Bollato")},
        {QStringLiteral("FrmRegIvaMargine"), QStringLiteral("REGMARG"),
         QStringLiteral("Stampa Registri IVA Beni usati")},
        {QStringLiteral("frmChiuIva"), QStringLiteral("CHIUIVA"), QStringLiteral("Chiusura IVA")},
        {QStringLiteral("FrmChiRiep"), QStringLiteral("CHIRIEP"),
         QStringLiteral("Stampa Chiusura Iva Riepilogativa")},
        {QStringLiteral("frmStaIvaCassa"), QStringLiteral("IVACASSA"),
         QStringLiteral("Stampa Situazione IVA per Cassa")},
    };
    return voci;
}

QStringList FinestraMenu::Argomenti(const QString &istanza, const Voce &voce)
{
    return {QStringLiteral("/M") + istanza, QStringLiteral("/P") + KeyPrg() + u' ' + voce.keySec,
            QStringLiteral("/F") + voce.finestra};
}

bool FinestraMenu::Avvia(int indice)
{
    if (indice < 0 || indice >= Voci().size())
        return false;
    const Voce &v = Voci().at(indice);
    if (!QFileInfo(m_programma).isExecutable()) {
        m_stato->setText(QStringLiteral("Programma non trovato: %1").arg(m_programma));
        return false;
    }
    ComandoMenu lancio;
    const QString help = QFileInfo(m_programma).absolutePath() + QStringLiteral("/stampe-fiscali.html");
    lancio.osParam = QStringLiteral("/H") + help + QStringLiteral(" /F") + v.finestra;
    m_menu.impostaComandoCorr(lancio, KeyPrg());
    auto *processo = new QProcess(this);
    connect(processo, &QProcess::finished, processo, &QObject::deleteLater);
    connect(processo, &QProcess::errorOccurred, this, [this, processo](QProcess::ProcessError) {
        m_stato->setText(QStringLiteral("Avvio non riuscito: %1").arg(processo->errorString()));
    });
    processo->setProcessChannelMode(QProcess::ForwardedChannels);
    processo->start(m_programma, Argomenti(m_istanza, v));
    m_stato->setText(QStringLiteral("Avviata: %1").arg(v.caption));
    return true;
}
