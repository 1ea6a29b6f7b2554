#include "FinestraMenu.h"

#include "ComandoMenu.h"
#include "MenuAzienda.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>
#include <signal.h>

namespace
{

constexpr int RuoloCliente = Qt::UserRole;
constexpr int RuoloFinestra = Qt::UserRole + 1;
constexpr int RuoloKeySec = Qt::UserRole + 2;

bool Uguali(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// A program that has ended is gone, also while nobody has reaped it yet (a zombie).
bool InVita(qint64 pid)
{
    if (pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno != EPERM))
        return false;
    QFile stato(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stato.open(QIODevice::ReadOnly))
        return true;
    const QByteArray riga = stato.readAll();
    const qsizetype dopoNome = riga.lastIndexOf(')');
    return dopoNome < 0 || riga.mid(dopoNome + 2, 1) != "Z";
}

// How long the end of the menu waits for programs it started that are not linked (any more).
constexpr int AttesaNonCollegati = 30000;
// How long the end of the menu waits before it names the programs that have not ended (stopped,
// hung), so that the user may close it again and leave them running.
constexpr int AttesaRisposta = 5000;
// How long a program is then given to answer "esiste": one that runs its event loop (a message of
// its own on screen) answers at once.
constexpr int AttesaSonda = 1000;

QPushButton *Pulsante(QWidget *padre, const QString &nome, const QString &caption)
{
    auto *p = new QPushButton(caption, padre);
    p->setObjectName(nome);
    return p;
}

} // namespace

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
    QPushButton *avvia = Pulsante(this, QStringLiteral("ComAvvia"), QStringLiteral("&Avvia"));
    avvia->setDefault(true);
    colonna->addWidget(avvia);

    colonna->addWidget(new QLabel(QStringLiteral("Finestre aperte dei programmi:"), this));
    m_finestre = new QListWidget(this);
    m_finestre->setObjectName(QStringLiteral("LstFinestre"));
    colonna->addWidget(m_finestre);
    auto *azioni = new QHBoxLayout;
    QPushButton *passa = Pulsante(this, QStringLiteral("ComPassaA"), QStringLiteral("&Passa alla finestra"));
    QPushButton *aggiorna = Pulsante(this, QStringLiteral("ComAggiorna"), QStringLiteral("A&ggiorna elenco"));
    QPushButton *fine = Pulsante(this, QStringLiteral("ComFine"), QStringLiteral("&Chiudi programma"));
    azioni->addWidget(passa);
    azioni->addWidget(aggiorna);
    azioni->addWidget(fine);
    colonna->addLayout(azioni);

    auto *riga = new QHBoxLayout;
    riga->addWidget(new QLabel(QStringLiteral("Comando:"), this));
    m_comando = new QComboBox(this);
    m_comando->setObjectName(QStringLiteral("CboComando"));
    m_comando->setEditable(true);
    m_comando->addItems(Comandi());
    riga->addWidget(m_comando);
    m_parametro = new QLineEdit(this);
    m_parametro->setObjectName(QStringLiteral("TxtParametro"));
    m_parametro->setPlaceholderText(QStringLiteral("parametro (a|b|c per un elenco)"));
    riga->addWidget(m_parametro, 1);
    QPushButton *invia = Pulsante(this, QStringLiteral("ComInvia"), QStringLiteral("&Invia"));
    riga->addWidget(invia);
    colonna->addLayout(riga);

    m_stato = new QLabel(this);
    m_stato->setObjectName(QStringLiteral("LabStato"));
    m_stato->setWordWrap(true);
    colonna->addWidget(m_stato);

    connect(avvia, &QPushButton::clicked, this, [this] { Avvia(m_lista->currentRow()); });
    connect(m_lista, &QListWidget::itemActivated, this, [this] { Avvia(m_lista->currentRow()); });
    const auto passaA = [this] {
        if (QListWidgetItem *i = m_finestre->currentItem())
            InviaComando(QStringLiteral("passaa"), i->data(RuoloFinestra).toString());
    };
    connect(passa, &QPushButton::clicked, this, passaA);
    connect(m_finestre, &QListWidget::itemActivated, this, passaA);
    connect(aggiorna, &QPushButton::clicked, this, &FinestraMenu::AggiornaFinestre);
    connect(fine, &QPushButton::clicked, this, [this] { InviaComando(QStringLiteral("fine"), Variant()); });
    connect(invia, &QPushButton::clicked, this,
            [this] { InviaComando(m_comando->currentText().trimmed(), Parametro(m_parametro->text())); });
    connect(&m_menu, &MenuServer::richiestaEseguita, this, &FinestraMenu::RichiestaEseguita);
    connect(&m_menu, &MenuServer::rispostaComando, this, &FinestraMenu::RispostaComando);
    connect(&m_menu, &MenuServer::clienteDisconnesso, this, &FinestraMenu::TogliFinestre);
    connect(&m_menu, &MenuServer::clienteDisconnesso, this, &FinestraMenu::ProgrammaScollegato);
    connect(&m_menu, &MenuServer::clienteConnesso, this, [this](quint32 idCliente) {
        // A program that links while the menu is ending is asked to end too.
        if (!m_inChiusura)
            return;
        for (const ClienteMenu &c : m_menu.clienti())
            if (c.id == idCliente)
                m_fine.insert(m_menu.inviaComando(QStringLiteral("fine"), c.keySec, Variant(), c.id), c.id);
    });
    m_attesaRisposta.setSingleShot(true);
    m_attesaRisposta.setInterval(AttesaRisposta);
    connect(&m_attesaRisposta, &QTimer::timeout, this, &FinestraMenu::Sonda);
    m_attesaSonda.setSingleShot(true);
    m_attesaSonda.setInterval(AttesaSonda);
    connect(&m_attesaSonda, &QTimer::timeout, this, &FinestraMenu::NominaSenzaRisposta);
    resize(560, 560);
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

const QStringList &FinestraMenu::Comandi()
{
    static const QStringList comandi{
        QStringLiteral("passaa"),         QStringLiteral("ritornoa"),  QStringLiteral("attiva"),
        QStringLiteral("preppassaa"),     QStringLiteral("fine"),      QStringLiteral("esiste"),
        QStringLiteral("keyprgprim"),     QStringLiteral("keyprgsec"), QStringLiteral("paramprgclie"),
        QStringLiteral("comandoprgclie"), QStringLiteral("FEInvio"),   QStringLiteral("FEAttesa"),
        QStringLiteral("FEInfo"),
    };
    return comandi;
}

QStringList FinestraMenu::Argomenti(const QString &istanza, const Voce &voce)
{
    return {QStringLiteral("/M") + istanza, QStringLiteral("/P") + KeyPrg() + u' ' + voce.keySec,
            QStringLiteral("/F") + voce.finestra};
}

QString FinestraMenu::FileAiuto(const QString &programma)
{
    return QDir::cleanPath(QFileInfo(programma).absolutePath() +
                           QStringLiteral("/../share/stampe-fiscali/help/aiuto.map"));
}

Variant FinestraMenu::Parametro(const QString &testo)
{
    if (!testo.contains(u'|'))
        return Variant(testo);
    static const QRegularExpression intero(QStringLiteral("^-?\\d{1,9}$"));
    QList<Variant> elenco;
    for (const QString &parte : testo.split(u'|'))
        elenco << (intero.match(parte.trimmed()).hasMatch() ? Variant(qint32(parte.trimmed().toInt()))
                                                            : Variant(parte));
    return Variant(elenco);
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
    lancio.osParam = QStringLiteral("/H\"") + FileAiuto(m_programma) + QStringLiteral("\" /F") + v.finestra;
    m_menu.impostaComandoCorr(lancio, KeyPrg());
    // Detached: the program is not the menu's child, so the menu's end never kills it (a final
    // print running goes on) and nothing of the menu is called back once it is gone.
    QProcess processo;
    processo.setProgram(m_programma);
    processo.setArguments(Argomenti(m_istanza, v));
    qint64 pid = 0;
    if (!processo.startDetached(&pid)) {
        m_stato->setText(QStringLiteral("Avvio non riuscito: %1").arg(processo.errorString()));
        return false;
    }
    m_avviati << pid;
    m_stato->setText(QStringLiteral("Avviata: %1").arg(v.caption));
    return true;
}

QList<qint64> FinestraMenu::Avviati()
{
    m_avviati.removeIf([](qint64 pid) { return !InVita(pid); });
    return m_avviati;
}

void FinestraMenu::closeEvent(QCloseEvent *evento)
{
    // The end may be decided here (nothing to wait for, or a second close once the programs that
    // do not answer were named): a close() called from within this event would be lost.
    if (!m_chiudibile)
        AvviaChiusura();
    if (m_chiudibile)
        evento->accept();
    else
        evento->ignore();
}

void FinestraMenu::AvviaChiusura()
{
    if (m_inChiusura) {
        if (m_senzaRisposta) {
            // Named to the user, who closed again: the menu ends, they run on (never killed).
            m_attesaRisposta.stop();
            m_attesaSonda.stop();
            m_chiudibile = true;
            return;
        }
        // Once the programs are named their notice stays: a program asking its user is waited for.
        if (!m_nominati)
            m_stato->setText(QStringLiteral("Chiusura del menu: si attende la fine dei programmi aperti"));
        return;
    }
    m_inChiusura = true;
    m_senzaRisposta = false;
    m_nominati = false;
    m_sonde.clear();
    m_rispondono.clear();
    m_fine.clear();
    for (const ClienteMenu &c : m_menu.clienti())
        m_fine.insert(m_menu.inviaComando(QStringLiteral("fine"), c.keySec, Variant(), c.id), c.id);
    m_stato->setText(QStringLiteral("Chiusura del menu: si attende la fine dei programmi aperti"));
    m_inizioChiusura.start();
    m_attesaRisposta.start();
    ControllaChiusura();
}

QString FinestraMenu::NomeProgramma(const ClienteMenu &c) const
{
    const QStringList finestre = FinestreDi(c.id);
    const QString nome =
        finestre.isEmpty() ? (c.keyPrg + u' ' + c.keySec).trimmed() : finestre.join(QStringLiteral(", "));
    return QStringLiteral("%1, pid %2").arg(nome).arg(c.pid);
}

QStringList FinestraMenu::ProgrammiInAttesa(const QSet<quint32> &esclusi)
{
    QStringList programmi;
    QList<qint64> collegati;
    for (const ClienteMenu &c : m_menu.clienti()) {
        if (!esclusi.contains(c.id))
            programmi << NomeProgramma(c);
        collegati << c.pid;
    }
    for (qint64 pid : Avviati())
        if (!collegati.contains(pid))
            programmi << QStringLiteral("programma avviato e non collegato, pid %1").arg(pid);
    return programmi;
}

void FinestraMenu::Sonda()
{
    if (!m_inChiusura || m_chiudibile)
        return;
    // A program whose "fine" is unanswered may be showing a message of its own: the commands reach
    // it inside that message's event loop, so it answers "esiste" while a stopped or hung one does not.
    m_sonde.clear();
    m_rispondono.clear();
    for (const ClienteMenu &c : m_menu.clienti())
        if (FineSenzaRisposta(c.id))
            m_sonde.insert(m_menu.inviaComando(QStringLiteral("esiste"), c.keySec, Variant(), c.id), c.id);
    if (m_sonde.isEmpty())
        NominaSenzaRisposta();
    else
        m_attesaSonda.start();
}

void FinestraMenu::NominaSenzaRisposta()
{
    if (!m_inChiusura || m_chiudibile)
        return;
    m_nominati = true;
    QStringList chiedono;
    QSet<quint32> idChiedono;
    for (const ClienteMenu &c : m_menu.clienti()) {
        if (m_rispondono.contains(c.id) && FineSenzaRisposta(c.id)) {
            chiedono << NomeProgramma(c);
            idChiedono << c.id;
        }
    }
    const QStringList altri = ProgrammiInAttesa(idChiedono);
    if (chiedono.isEmpty() && altri.isEmpty())
        return;
    // Closing again leaves running only programs that do not answer; one asking its user would
    // stay behind with its question and whatever it shows.
    m_senzaRisposta = chiedono.isEmpty();
    QString testo;
    if (chiedono.isEmpty()) {
        testo = QStringLiteral("Chiusura del menu: non hanno finito entro %1 secondi: %2. Chiudere di nuovo "
                               "il menu per chiuderlo lasciando in esecuzione questi programmi.")
                    .arg(AttesaRisposta / 1000)
                    .arg(altri.join(QStringLiteral("; ")));
    } else {
        testo =
            chiedono.size() == 1
                ? QStringLiteral(
                      "Chiusura del menu: il programma %1, aspetta una risposta dell'utente in una "
                      "sua finestra: rispondere nel programma; il menu attende la sua risposta.")
                : QStringLiteral("Chiusura del menu: i programmi %1, aspettano una risposta dell'utente in "
                                 "una loro finestra: rispondere nei programmi; il menu attende la loro "
                                 "risposta.");
        testo = testo.arg(chiedono.join(QStringLiteral("; ")));
        if (!altri.isEmpty())
            testo += QStringLiteral(" Non hanno finito entro %1 secondi: %2.")
                         .arg(AttesaRisposta / 1000)
                         .arg(altri.join(QStringLiteral("; ")));
    }
    m_stato->setText(testo);
    // A program asking its user keeps its question in front, with the keyboard: the notice does
    // not come over it. Programs that do not answer show nothing to answer: the menu comes forward.
    if (chiedono.isEmpty()) {
        showNormal();
        raise();
    }
}

void FinestraMenu::NominaDiNuovo()
{
    if (m_nominati && !m_attesaSonda.isActive())
        NominaSenzaRisposta();
}

void FinestraMenu::ProgrammaScollegato(quint32 idCliente)
{
    ControllaChiusura();
    NominaDiNuovo();
    const auto fine = m_fineAMano.constFind(idCliente);
    if (fine == m_fineAMano.constEnd())
        return;
    if (!m_inChiusura)
        m_stato->setText(QStringLiteral("Chiudi programma: il programma %1, si è chiuso.").arg(*fine));
    m_fineAMano.erase(fine);
}

void FinestraMenu::ControllaChiusura()
{
    if (!m_inChiusura || !m_fine.isEmpty() || !m_menu.clienti().isEmpty())
        return;
    // A program started a moment ago links soon and is then asked to end, and one that has just
    // unlinked is ending: their processes are waited for, not for long.
    if (!Avviati().isEmpty() && m_inizioChiusura.elapsed() < AttesaNonCollegati) {
        QTimer::singleShot(200, this, &FinestraMenu::ControllaChiusura);
        return;
    }
    m_attesaRisposta.stop();
    m_attesaSonda.stop();
    m_chiudibile = true;
    close();
}

void FinestraMenu::RispostaFine(quint32 idCliente, bool ok, const QString &risposta)
{
    // An empty answer: the program is ending (it unlinks as it goes); an error: it is gone.
    if (!ok || risposta.isEmpty()) {
        ControllaChiusura();
        NominaDiNuovo();
        return;
    }
    const QStringList finestre = FinestreDi(idCliente);
    QString motivo = risposta;
    const bool dialogo = Uguali(risposta, "Maschera Modal");
    if (Uguali(risposta, "No Chiudi"))
        motivo +=
            QStringLiteral(": una sua finestra non si chiude, per esempio perché una stampa è in corso");
    else if (dialogo)
        motivo += QStringLiteral(": ha una finestra di dialogo aperta");
    m_inChiusura = false;
    m_senzaRisposta = false;
    m_nominati = false;
    m_attesaRisposta.stop();
    m_attesaSonda.stop();
    m_stato->setText(
        QStringLiteral("Il menu resta aperto: il programma %1 non si è chiuso (%2). "
                       "Chiudere il menu quando avrà finito.")
            .arg(finestre.isEmpty() ? QStringLiteral("collegato") : finestre.join(QStringLiteral(", ")),
                 motivo));
    // A program with a dialog up keeps it in front, with the keyboard: its user answers there.
    if (dialogo)
        return;
    showNormal();
    raise();
}

QStringList FinestraMenu::FinestreDi(quint32 idCliente) const
{
    QStringList finestre;
    for (int r = 0; r < m_finestre->count(); ++r)
        if (m_finestre->item(r)->data(RuoloCliente).toUInt() == idCliente)
            finestre << m_finestre->item(r)->text();
    return finestre;
}

void FinestraMenu::AggiornaFinestre()
{
    m_finestre->clear();
    for (const ClienteMenu &c : m_menu.clienti())
        m_menu.inviaComando(QStringLiteral("preppassaa"), c.keySec, Variant(), c.id);
}

quint32 FinestraMenu::ClienteScelto() const
{
    const QListWidgetItem *i = m_finestre->currentItem();
    return i ? i->data(RuoloCliente).toUInt() : 0;
}

quint32 FinestraMenu::Destinatario() const
{
    if (const quint32 scelto = ClienteScelto())
        return scelto;
    // As the server sends a command for no program in particular: to the last one linked.
    quint32 ultimo = 0;
    for (const ClienteMenu &c : m_menu.clienti())
        ultimo = std::max(ultimo, c.id);
    return ultimo;
}

bool FinestraMenu::FineSenzaRisposta(quint32 idCliente) const
{
    return std::find(m_fine.cbegin(), m_fine.cend(), idCliente) != m_fine.cend();
}

bool FinestraMenu::Collegato(quint32 idCliente) const
{
    const QList<ClienteMenu> clienti = m_menu.clienti();
    return std::any_of(clienti.cbegin(), clienti.cend(),
                       [idCliente](const ClienteMenu &c) { return c.id == idCliente; });
}

void FinestraMenu::InviaComando(const QString &comando, const Variant &parametro)
{
    if (comando.isEmpty())
        return;
    const QListWidgetItem *scelta = m_finestre->currentItem();
    const QString keySec = scelta ? scelta->data(RuoloKeySec).toString() : QString();
    const quint32 cliente = Destinatario();
    const quint32 id = m_menu.inviaComando(comando, keySec, parametro, ClienteScelto());
    m_inAttesa.insert(id, {comando, cliente});
    // The program is named as it is now: its windows go as it ends.
    if (Uguali(comando, "fine"))
        for (const ClienteMenu &c : m_menu.clienti())
            if (c.id == cliente)
                m_fineAMano.insert(cliente, NomeProgramma(c));
    m_stato->setText(QStringLiteral("Inviato: %1").arg(comando));
}

void FinestraMenu::RispostaComando(quint32 idComando, bool ok, const Variant &risposta, const QString &errore)
{
    if (const auto fine = m_fine.constFind(idComando); fine != m_fine.constEnd()) {
        const quint32 cliente = *fine;
        m_fine.erase(fine);
        RispostaFine(cliente, ok, ok ? risposta.toString() : errore);
        return;
    }
    if (const auto sonda = m_sonde.constFind(idComando); sonda != m_sonde.constEnd()) {
        if (ok)
            m_rispondono.insert(*sonda);
        m_sonde.erase(sonda);
        // Named once every program has answered, or again for an answer that came late.
        if (m_sonde.isEmpty() || !m_attesaSonda.isActive()) {
            m_attesaSonda.stop();
            NominaSenzaRisposta();
        }
        return;
    }
    const auto trovato = m_inAttesa.constFind(idComando);
    if (trovato == m_inAttesa.constEnd())
        return;
    const Inviato inviato = *trovato;
    m_inAttesa.erase(trovato);
    const QString testo = risposta.toString();
    if (const auto fine = m_fineAMano.constFind(inviato.cliente);
        Uguali(inviato.comando, "fine") && fine != m_fineAMano.constEnd()) {
        // An empty answer: the program is ending and unlinks as it goes; once unlinked it is gone.
        if ((ok && testo.isEmpty()) || (!ok && !Collegato(inviato.cliente))) {
            if (Collegato(inviato.cliente)) {
                m_stato->setText(
                    QStringLiteral("Chiudi programma: il programma %1, si sta chiudendo.").arg(*fine));
            } else {
                m_stato->setText(
                    QStringLiteral("Chiudi programma: il programma %1, si è chiuso.").arg(*fine));
                m_fineAMano.erase(fine);
            }
            return;
        }
        m_fineAMano.erase(fine);
    }
    if (!ok)
        m_stato->setText(QStringLiteral("Il comando %1 non è riuscito: %2").arg(inviato.comando, errore));
    else if (testo.isEmpty())
        m_stato->setText(QStringLiteral("Il programma ha eseguito il comando %1.").arg(inviato.comando));
    else
        m_stato->setText(QStringLiteral("Risposta a %1: %2").arg(inviato.comando, testo));
}

void FinestraMenu::Messaggio(const QString &titolo, const QString &testo)
{
    auto *box = new QMessageBox(QMessageBox::Information, titolo,
                                QString(testo).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("MsgProgramma"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Not modal: the menu goes on answering while the message is up.
    box->setModal(false);
    box->show();
}

void FinestraMenu::TogliFinestre(quint32 idCliente)
{
    for (int r = m_finestre->count() - 1; r >= 0; --r)
        if (m_finestre->item(r)->data(RuoloCliente).toUInt() == idCliente)
            delete m_finestre->takeItem(r);
}

void FinestraMenu::RichiestaEseguita(quint32 idCliente, const QString &operazione,
                                     const QList<Variant> &argomenti)
{
    const auto arg = [&argomenti](int i) { return argomenti.value(i).toString(); };
    if (Uguali(operazione, "Richiesta")) {
        if (Uguali(arg(0), "MsgBox")) {
            Messaggio(QStringLiteral("Messaggio del programma"), arg(2));
        } else if (Uguali(arg(0), "AddSeg")) {
            // Linked: its windows are listed once it opened them.
            for (const ClienteMenu &c : m_menu.clienti())
                if (c.id == idCliente)
                    m_menu.inviaComando(QStringLiteral("preppassaa"), c.keySec, Variant(), idCliente);
        }
    } else if (Uguali(operazione, "RegistraFinestra")) {
        for (int r = 0; r < m_finestre->count(); ++r) {
            const QListWidgetItem *i = m_finestre->item(r);
            if (i->data(RuoloCliente).toUInt() == idCliente &&
                i->data(RuoloFinestra).toString().compare(arg(1), Qt::CaseInsensitive) == 0)
                return;
        }
        auto *i = new QListWidgetItem(QStringLiteral("%1 (%2)").arg(arg(0), arg(1)), m_finestre);
        i->setData(RuoloCliente, idCliente);
        i->setData(RuoloFinestra, arg(1));
        i->setData(RuoloKeySec, arg(2));
    } else if (Uguali(operazione, "FineFunzione")) {
        TogliFinestre(idCliente);
        m_menu.inviaComando(QStringLiteral("preppassaa"), arg(0), Variant(), idCliente);
    } else if (Uguali(operazione, "MostraMenu")) {
        showNormal();
        raise();
        activateWindow();
        m_stato->setText(QStringLiteral("Il programma ha riportato al menu"));
    } else if (Uguali(operazione, "LanciaPrg")) {
        Messaggio(QStringLiteral("Avvio di un programma"),
                  QStringLiteral("Il programma chiede di avviare %1 (voce %2, parametro %3): non fa parte di "
                                 "questo pacchetto, va avviato dal menu della suite.")
                      .arg(arg(0), arg(1), arg(2)));
    }
}
