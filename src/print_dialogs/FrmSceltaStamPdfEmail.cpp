// Automatic PDF, e-mail sending and the panel of the PDF and e-mail settings.
#include "FrmSceltaStam.h"

#include "AmbienteDialoghi.h"
#include "MessaggiDialoghi.h"
#include "OpzSta.h"
#include "ParametriPdfEmail.h"
#include "UtilComuni.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace
{

const QColor coloreErrore(255, 0, 0);

bool Si(const QString &psValore)
{
    return psValore.trimmed().compare(u"S", Qt::CaseInsensitive) == 0;
}

struct RigaConfig {
    int n;
    const char *didascalia;
};

// The rows of one sending configuration, top to bottom, this far apart.
constexpr int kPassoRiga = 20;
const RigaConfig righeConfig[] = {
    {8, "Indirizzo email di chi invia"},
    {9, "Descriz. email di invio(centro)"},
    {12, "Indirizzo di replay"},
    {11, "Server SMTP"},
    {19, "Numero porta SMTP"},
    {10, "Tipo server (Solo per CDO)"},
    {14, "Login Email"},
    {15, "Pwd Email"},
    {17, "Numero testo da usare"},
    {18, "Descriz. per l'oggetto email"},
    {20, "Usa SSL per l'invio dell'email"},
    {21, "Directory stunnel"},
};

} // namespace

void FrmSceltaStam::CostruisciPdfEmail()
{
    PicPdfEmail = new QFrame(this);
    PicPdfEmail->setObjectName(QStringLiteral("PicPdfEmail"));
    PicPdfEmail->setFrameShape(QFrame::Panel);
    PicPdfEmail->setFrameShadow(QFrame::Raised);
    PicPdfEmail->setAutoFillBackground(true);
    Metti(PicPdfEmail, 0, 0, 724, 399);
    QWidget *p = PicPdfEmail;

    QLabel *titolo = Etichetta(p, QStringLiteral("Parametri per stampe pdf ed email"), 8, 4, 708, 18);
    QFont grassetto = titolo->font();
    grassetto.setBold(true);
    titolo->setFont(grassetto);

    auto salva = [this](QWidget *padre, int indice, int x, int y) {
        auto *c = new QCheckBox(padre);
        c->setObjectName(QStringLiteral("ChePdfEmailSalva(%1)").arg(indice));
        c->setToolTip(QStringLiteral("Da salvare"));
        ChePdfEmailSalva.insert(indice, c);
        Metti(c, x, y, 18, 20);
        // The password never goes to a file: its box stays clear.
        if (ParametriPdfEmail::Password(indice))
            c->setEnabled(false);
    };
    auto valore = [this](QWidget *padre, int indice, const QString &testo, int x, int y, int larg) {
        auto *c = new QCheckBox(testo, padre);
        c->setObjectName(QStringLiteral("ChePdfEmailVal(%1)").arg(indice));
        ChePdfEmailVal.insert(indice, c);
        Metti(c, x, y, larg, 20);
    };
    auto cerca = [this](QWidget *padre, int indice, int x, int y, int larg) {
        auto *b = new QPushButton(QStringLiteral("Cerca"), padre);
        b->setObjectName(QStringLiteral("ComCerca(%1)").arg(indice));
        ComCerca.insert(indice, b);
        Metti(b, x, y, larg, 21);
        connect(b, &QPushButton::clicked, this, [this, indice] { ComCerca_Click(indice); });
    };

    // Settings shared by every configuration.
    salva(p, 1, 8, 26);
    valore(p, 1, QStringLiteral("Usa PdfCreator"), 28, 26, 140);
    salva(p, 2, 176, 26);
    valore(p, 2, QStringLiteral("Usa Pdf995"), 196, 26, 140);
    salva(p, 3, 8, 50);
    Etichetta(p, QStringLiteral("Percorso file per pdf"), 28, 52, 200);
    Testo(p, 1003, 28, 72, 262);
    cerca(p, 1003, 294, 72, 58);
    salva(p, 4, 8, 98);
    valore(p, 4, QStringLiteral("Apertura automatica file pdf dopo la stampa"), 28, 98, 324);
    salva(p, 5, 8, 122);
    Etichetta(p, QStringLiteral("Indir. Email a cui si invia"), 28, 124, 160);
    CboEmailToNum = new QComboBox(p);
    CboEmailToNum->setObjectName(QStringLiteral("CboEmailToNum"));
    CboEmailToNum->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    Metti(CboEmailToNum, 190, 121, 50, 21);
    connect(CboEmailToNum, &QComboBox::activated, this, [this](int i) {
        miEmailToNum = i + 1;
        MostraEmailToCor(false);
    });
    for (int i : {1005, 1505, 1515})
        Testo(p, i, 28, 144, 324);
    salva(p, 7, 8, 170);
    Etichetta(p, QStringLiteral("File di log email"), 28, 172, 200);
    Testo(p, 1007, 28, 192, 262);
    cerca(p, 1007, 294, 192, 58);
    salva(p, 13, 8, 218);
    valore(p, 13, QStringLiteral("Richiedere notifica email ricevuta "), 28, 218, 324);
    salva(p, 16, 8, 242);
    valore(p, 16, QStringLiteral("Abilitare opzione richiesta invio email"), 28, 242, 324);
    salva(p, 22, 8, 268);
    Etichetta(p, QStringLiteral("Configurazione di invio email Attiva"), 28, 270, 200);
    CboEmailTipoNum = new QComboBox(p);
    CboEmailTipoNum->setObjectName(QStringLiteral("CboEmailTipoNum"));
    CboEmailTipoNum->addItems(
        {QStringLiteral("Scelta 1"), QStringLiteral("Scelta 2"), QStringLiteral("Scelta 3")});
    Metti(CboEmailTipoNum, 232, 267, 120, 21);
    connect(CboEmailTipoNum, &QComboBox::activated, this, [this](int i) {
        miEmailTipoNum = i + 1;
        MostraEmailTipoCor(false);
    });
    Etichetta(p, QStringLiteral("Indir. temporaneo"), 8, 296, 100);
    Testo(p, 1520, 110, 294, 214);
    auto *hlp = new QPushButton(QStringLiteral("..."), p);
    hlp->setObjectName(QStringLiteral("ComHlp(1520)"));
    ComHlp.insert(1520, hlp);
    Metti(hlp, 328, 294, 24, 21);
    connect(hlp, &QPushButton::clicked, this, [this] {
        txt.value(1520)->setFocus();
        txt_KeyUp(1520, Qt::Key_F2, Qt::NoModifier);
    });

    // The three sending configurations, one above the other.
    for (int c = 1; c <= 3; ++c) {
        const int o = 100 * (c - 1);
        auto *pic = new QFrame(p);
        pic->setObjectName(QStringLiteral("PicEmailAttiva(%1)").arg(c - 1));
        pic->setFrameShape(QFrame::StyledPanel);
        pic->setAutoFillBackground(true);
        PicEmailAttiva.insert(c - 1, pic);
        Metti(pic, 362, 24, 354, 294);
        auto *fra = new QGroupBox(QStringLiteral("Tipo invio (configurazione %1)").arg(c), pic);
        fra->setObjectName(QStringLiteral("FraTipoInvio(%1)").arg(c - 1));
        FraTipoInvio.insert(c - 1, fra);
        Metti(fra, 2, 0, 350, 44);
        salva(fra, 6 + o, 6, 18);
        const QStringList tipi = {QStringLiteral("Sendmail"), QStringLiteral("CDO"),
                                  QStringLiteral("Outlook"), QStringLiteral("See"),
                                  QStringLiteral("Non usato")};
        const int xs[] = {26, 104, 154, 226, 274};
        const int ls[] = {76, 48, 70, 46, 74};
        for (int k = 0; k < (c == 1 ? 4 : 5); ++k) {
            auto *opt = new QRadioButton(tipi.at(k), fra);
            opt->setObjectName(QStringLiteral("OptPETipoInvio(%1)").arg(5 * (c - 1) + k));
            OptPETipoInvio.insert(5 * (c - 1) + k, opt);
            Metti(opt, xs[k], 18, ls[k], 20);
        }
        OptPETipoInvio.value(5 * (c - 1))->setChecked(true);
        int y = 50;
        for (const RigaConfig &r : righeConfig) {
            salva(pic, r.n + o, 4, y);
            if (r.n == 20) {
                valore(pic, 20 + o, QString::fromUtf8(r.didascalia), 24, y, 300);
            } else {
                Etichetta(pic, QString::fromUtf8(r.didascalia), 24, y + 2, 160);
                // As high as the row, so that a box does not cover the one below.
                QLineEdit *t = Testo(pic, 1000 + r.n + o, 186, y, r.n == 21 ? 104 : 164, kPassoRiga);
                if (r.n == 15)
                    t->setEchoMode(QLineEdit::Password);
                if (r.n == 17 || r.n == 19)
                    t->setAlignment(Qt::AlignRight);
                if (r.n == 21)
                    cerca(pic, 1021 + o, 294, y, 58);
            }
            y += kPassoRiga;
        }
    }

    auto *dove = new QGroupBox(QStringLiteral("Dove salvare"), p);
    dove->setObjectName(QStringLiteral("FraPEDove"));
    Metti(dove, 8, 322, 222, 70);
    const QStringList dovi = {QStringLiteral("Parametri di questo terminale"),
                              QStringLiteral("Parametri comuni a tutti i terminali")};
    for (int i = 0; i < 2; ++i) {
        auto *opt = new QRadioButton(dovi.at(i), dove);
        opt->setObjectName(QStringLiteral("OptPEDove(%1)").arg(i));
        OptPEDove.insert(i, opt);
        Metti(opt, 10, 20 + i * 24, 206, 20);
    }
    OptPEDove.value(0)->setChecked(true);

    auto bottone = [this, p](QPushButton *&b, const char *nome, const QString &testo, int colonna, int riga) {
        b = new QPushButton(testo, p);
        b->setObjectName(QString::fromLatin1(nome));
        Metti(b, 238 + colonna * 120, 328 + riga * 32, 116, 27);
    };
    bottone(ComPEOk, "ComPEOk", QStringLiteral("&Ok"), 0, 0);
    bottone(ComPEAnnulla, "ComPEAnnulla", QStringLiteral("&Annulla"), 1, 0);
    bottone(ComPESalva, "ComPESalva", QStringLiteral("&Salva su file Ini"), 2, 0);
    bottone(ComPECanc, "ComPECanc", QStringLiteral("&Cancella su file Ini"), 3, 0);
    bottone(ComPERileggi, "ComPERileggi", QStringLiteral("&Rileggi da file Ini"), 0, 1);
    bottone(ComPeDatiCor, "ComPeDatiCor", QStringLiteral("Ri&leggi dati correnti"), 1, 1);
    bottone(ComPESel, "ComPESel", QStringLiteral("S&eleziona tutto"), 2, 1);
    bottone(ComPEDesel, "ComPEDesel", QStringLiteral("&Deseleziona tutto"), 3, 1);
    connect(ComPEOk, &QPushButton::clicked, this, [this] { ComPEOk_Click(); });
    connect(ComPEAnnulla, &QPushButton::clicked, this, [this] { ComPEAnnulla_Click(); });
    connect(ComPESalva, &QPushButton::clicked, this, [this] { ComPESalva_Click(); });
    connect(ComPECanc, &QPushButton::clicked, this, [this] { ComPECanc_Click(); });
    connect(ComPERileggi, &QPushButton::clicked, this, [this] { ComPERileggi_Click(); });
    connect(ComPeDatiCor, &QPushButton::clicked, this, [this] { ComPeDatiCor_Click(); });
    connect(ComPESel, &QPushButton::clicked, this, [this] { PESelDeselSalOpz(true); });
    connect(ComPEDesel, &QPushButton::clicked, this, [this] { PESelDeselSalOpz(false); });

    codCartella = [this](const QString &titolo, const QString &cartella) {
        return QFileDialog::getExistingDirectory(this, titolo, cartella);
    };
    PicPdfEmail->hide();
}

// ---- the two boxes of the printer page --------------------------------------------------------

void FrmSceltaStam::CheInviaEmail_Click()
{
    if (miInCaricamento != 0 || !ogOpzSta)
        return;
    ogOpzSta->ScriviValore(QStringLiteral("EmailInvia"), 12, Variant(CheInviaEmail->isChecked()));
}

void FrmSceltaStam::ChePdfAutom_Click()
{
    if (miInCaricamento != 0 || !ogOpzSta)
        return;
    if (!ChePdfAutom->isChecked()) {
        CheInviaEmail->setChecked(false);
        CheInviaEmail->setEnabled(false);
        ogOpzSta->ScriviValore(QStringLiteral("EmailInvia"), 12, Variant(false));
        ogOpzSta->ScriviValore(QStringLiteral("PdfAutomAbil"), 12, Variant(false));
    } else {
        ogOpzSta->ScriviValore(QStringLiteral("PdfAutomAbil"), 12, Variant(true));
    }
    ImpostaPdfAutom();
}

void FrmSceltaStam::ImpostaPdfAutom()
{
    AmbienteDialoghi &amb = AmbienteDialoghi::Attuale();
    QString stampante;
    if (Si(LeggiParEmail(QStringLiteral("UsaPdfCreator"))))
        stampante = QStringLiteral("PDFCreator");
    else if (Si(LeggiParEmail(QStringLiteral("UsaPdf995"))))
        stampante = QStringLiteral("PDF995");
    else if (!ChePdfAutom->isChecked() &&
             (ogOpzSta->osNomeStampante.compare(u"PDFCreator", Qt::CaseInsensitive) == 0 ||
              ogOpzSta->osNomeStampante.compare(u"PDF995", Qt::CaseInsensitive) == 0))
        // The PDF writer was just given up in the panel: the print still goes back to its printer.
        stampante = ogOpzSta->osNomeStampante;
    if (!stampante.isEmpty() && amb.impostaStampantePdf &&
        amb.impostaStampantePdf(stampante, *ogOpzSta, !ChePdfAutom->isChecked()))
        VisStaAttuale();
    if (ChePdfAutom->isChecked()) {
        CheInviaEmail->setEnabled(true);
        ogOpzSta->ScriviValore(QStringLiteral("PdfNomeFile"), 12,
                               Variant(LeggiParEmail(QStringLiteral("PdfNomeFile"))));
        const QList<Variant> par = {Variant(amb.gsFileIni), Variant(amb.gsFileIniCom),
                                    Variant(LeggiParEmail(QStringLiteral("UsaPdfCreator"))),
                                    Variant(LeggiParEmail(QStringLiteral("CreatorAutosaveStart"))),
                                    Variant(LeggiParEmail(QStringLiteral("UsaPdf995")))};
        ogOpzSta->ScriviValore(QStringLiteral("PdfAutomImpPar"), 12, Variant(par));
    }
}

void FrmSceltaStam::MostraCasellePdf()
{
    const bool pdf =
        Si(LeggiParEmail(QStringLiteral("UsaPdfCreator"))) || Si(LeggiParEmail(QStringLiteral("UsaPdf995")));
    if (!pdf && ogOpzSta &&
        (ChePdfAutom->isChecked() || ogOpzSta->LeggiValore(QStringLiteral("PdfAutomAbil")).toBool())) {
        const QSignalBlocker blocco(ChePdfAutom);
        ChePdfAutom->setChecked(false);
        ChePdfAutom_Click();
    }
    ChePdfAutom->setVisible(pdf);
    CheInviaEmail->setVisible(pdf && Si(LeggiParEmail(QStringLiteral("StampeEmail"))));
}

// ---- the panel --------------------------------------------------------------------------------

bool FrmSceltaStam::IndInVet(int piCheck) const
{
    return ParametriPdfEmail::PerConfigurazione(piCheck);
}

QString FrmSceltaStam::Suffisso(int piConfig) const
{
    return mbPiuConfig ? QString::number(piConfig) : QString();
}

void FrmSceltaStam::ComParIniPE_Click()
{
    PicPdfEmail->show();
    PicPdfEmail->raise();
    PESelDeselSalOpz(true);
    MostraIniPE();
}

void FrmSceltaStam::PESelDeselSalOpz(bool pbSelez)
{
    for (auto it = ChePdfEmailSalva.cbegin(); it != ChePdfEmailSalva.cend(); ++it)
        it.value()->setChecked(pbSelez && !ParametriPdfEmail::Password(it.key()));
}

void FrmSceltaStam::MostraIniPE()
{
    AmbienteDialoghi &amb = AmbienteDialoghi::Attuale();
    auto par = [&amb](const QString &n) { return amb.LeggiParMenu(n).toString(); };
    ChePdfEmailVal.value(1)->setChecked(Si(par(QStringLiteral("UsaPdfCreator"))));
    ChePdfEmailVal.value(2)->setChecked(Si(par(QStringLiteral("UsaPdf995"))));
    ChePdfEmailVal.value(4)->setChecked(Si(par(QStringLiteral("CreatorAutosaveStart"))));
    txt.value(1003)->setText(par(QStringLiteral("PdfNomeFile")));
    txt.value(1005)->setText(par(QStringLiteral("EmailTo1")));
    txt.value(1505)->setText(par(QStringLiteral("EmailTo2")));
    txt.value(1515)->setText(par(QStringLiteral("EmailTo3")));

    miEmailToNum = qMax(1, int(UtilComuni::AInteger(amb.LeggiParMenu(QStringLiteral("EmailToNum")))));
    MostraEmailToCor(true);

    miEmailTipoNum = qMax(0, int(UtilComuni::AInteger(amb.LeggiParMenu(QStringLiteral("EmailTipoNum")))));
    if (miEmailTipoNum != 0) {
        mbPiuConfig = true;
    } else {
        amb.ScriviParMenu(QStringLiteral("EmailToNum"), Variant(qint16(1)));
        miEmailTipoNum = qMax(0, int(UtilComuni::AInteger(amb.LeggiParMenu(QStringLiteral("EmailTipoNum")))));
        mbPiuConfig = miEmailTipoNum != 0;
        if (!mbPiuConfig)
            miEmailTipoNum = 1;
    }
    MostraEmailTipoCor(true);

    for (int c = 1; c <= (mbPiuConfig ? 3 : 1); ++c) {
        const int o = 100 * (c - 1);
        auto nome = [this, c](int n) { return ParametriPdfEmail::NomeParametro(n, c, mbPiuConfig); };
        const QString tipo = par(nome(6)).trimmed().toUpper();
        int k = 0;
        if (tipo == u"C")
            k = 1;
        else if (tipo == u"O")
            k = 2;
        else if (tipo == u"E")
            k = 3;
        else if (tipo.isEmpty() && c > 1)
            k = 4;
        OptPETipoInvio.value(5 * (c - 1) + k)->setChecked(true);
        for (int n : {8, 9, 10, 11, 12, 14, 15, 18, 21})
            txt.value(1000 + n + o)->setText(par(nome(n)));
        for (int n : {17, 19})
            txt.value(1000 + n + o)
                ->setText(UtilComuni::Formatta(amb.LeggiParMenu(nome(n)), QStringLiteral("#")));
        ChePdfEmailVal.value(20 + o)->setChecked(Si(par(nome(20))));
    }
    txt.value(1007)->setText(par(QStringLiteral("EmailFileLog")));
    ChePdfEmailVal.value(13)->setChecked(amb.LeggiParMenu(QStringLiteral("EmailFlagNotifica")).toBool());
    ChePdfEmailVal.value(16)->setChecked(Si(par(QStringLiteral("StampeEmail"))));
    QPalette normale = txt.value(1017)->palette();
    normale.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
    txt.value(1017)->setPalette(normale);
    txt.value(1520)->setText(ogOpzSta ? ogOpzSta->LeggiValore(QStringLiteral("EmailToTemp"), 12).toString()
                                      : QString());
}

void FrmSceltaStam::AggIniPE()
{
    AmbienteDialoghi &amb = AmbienteDialoghi::Attuale();
    auto sn = [](const QCheckBox *c) {
        return Variant(c->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    };
    amb.ScriviParMenu(QStringLiteral("UsaPdfCreator"), sn(ChePdfEmailVal.value(1)));
    amb.ScriviParMenu(QStringLiteral("UsaPdf995"), sn(ChePdfEmailVal.value(2)));
    amb.ScriviParMenu(QStringLiteral("PdfNomeFile"), Variant(txt.value(1003)->text()));
    amb.ScriviParMenu(QStringLiteral("CreatorAutosaveStart"), sn(ChePdfEmailVal.value(4)));
    amb.ScriviParMenu(QStringLiteral("EmailTo1"), Variant(txt.value(1005)->text()));
    amb.ScriviParMenu(QStringLiteral("EmailTo2"), Variant(txt.value(1505)->text()));
    amb.ScriviParMenu(QStringLiteral("EmailTo3"), Variant(txt.value(1515)->text()));
    amb.ScriviParMenu(QStringLiteral("EmailToNum"), Variant(qint16(miEmailToNum)));
    const int campiTo[] = {1005, 1505, 1515};
    if (miEmailToNum >= 1 && miEmailToNum <= 3)
        amb.ScriviParMenu(QStringLiteral("EmailTo"), Variant(txt.value(campiTo[miEmailToNum - 1])->text()));

    for (int c = 1; c <= (mbPiuConfig ? 3 : 1); ++c) {
        const int o = 100 * (c - 1);
        auto nome = [this, c](int n) { return ParametriPdfEmail::NomeParametro(n, c, mbPiuConfig); };
        QString tipo = QStringLiteral("S");
        if (OptPETipoInvio.value(5 * (c - 1) + 1)->isChecked())
            tipo = QStringLiteral("C");
        else if (OptPETipoInvio.value(5 * (c - 1) + 2)->isChecked())
            tipo = QStringLiteral("O");
        else if (OptPETipoInvio.value(5 * (c - 1) + 3)->isChecked())
            tipo = QStringLiteral("E");
        else if (c > 1 && OptPETipoInvio.value(5 * (c - 1) + 4)->isChecked())
            tipo = QString();
        amb.ScriviParMenu(nome(6), Variant(tipo));
        for (int n : {8, 9, 10, 11, 12, 14, 15})
            amb.ScriviParMenu(nome(n), Variant(txt.value(1000 + n + o)->text()));
        amb.ScriviParMenu(nome(17), Variant(UtilComuni::AInteger(Variant(txt.value(1017 + o)->text()))));
        amb.ScriviParMenu(nome(18), Variant(txt.value(1018 + o)->text()));
        amb.ScriviParMenu(nome(19), Variant(UtilComuni::AInteger(Variant(txt.value(1019 + o)->text()))));
        amb.ScriviParMenu(
            nome(20), Variant(ChePdfEmailVal.value(20 + o)->isChecked() ? QStringLiteral("S") : QString()));
        amb.ScriviParMenu(nome(21), Variant(txt.value(1021 + o)->text()));
    }
    amb.ScriviParMenu(QStringLiteral("EmailFileLog"), Variant(txt.value(1007)->text()));
    amb.ScriviParMenu(QStringLiteral("EmailFlagNotifica"), Variant(ChePdfEmailVal.value(13)->isChecked()));
    amb.ScriviParMenu(QStringLiteral("StampeEmail"), sn(ChePdfEmailVal.value(16)));
    if (ogOpzSta)
        ogOpzSta->ScriviValore(QStringLiteral("EmailToTemp"), 12, Variant(txt.value(1520)->text()));
    amb.ScriviParMenu(QStringLiteral("EmailTipoNum"), Variant(qint16(miEmailTipoNum)));
    // The printer page follows the settings at once, not at the next opening.
    MostraCasellePdf();
}

bool FrmSceltaStam::CtrlTxtValidi()
{
    for (auto it = txt.cbegin(); it != txt.cend(); ++it) {
        if (it.value()->palette().color(QPalette::Base) == coloreErrore) {
            MessaggiDialoghi::MsgCom(this, QStringLiteral("ci sono dei dati non validi"));
            it.value()->setFocus();
            return false;
        }
    }
    for (int c = 1; c <= 3; ++c) {
        const int o = 100 * (c - 1);
        if (!ChePdfEmailVal.value(20 + o)->isChecked())
            continue;
        if (!OptPETipoInvio.value(5 * (c - 1) + 3)->isChecked()) {
            MessaggiDialoghi::MsgCom(this,
                                     QStringLiteral("L'uso di SSL è possibile solo usando tipo invio 'See'"));
            return false;
        }
        const QString cartella = txt.value(1021 + o)->text().trimmed();
        if (cartella.isEmpty()) {
            MessaggiDialoghi::MsgCom(
                this, QStringLiteral("Con l'uso di SSL è obbligatorio inserire la directory stunnel"));
            return false;
        }
        if (!QFileInfo::exists(cartella)) {
            MessaggiDialoghi::MsgCom(this, QStringLiteral("La directory stunnel è inesistente"));
            return false;
        }
    }
    return true;
}

QString FrmSceltaStam::SalvaCancIniPE()
{
    return ParametriPdfEmail::ListaSalvaCanc(OptPEDove.value(1)->isChecked(), [this](int i) {
        return ChePdfEmailSalva.contains(i) && ChePdfEmailSalva.value(i)->isChecked();
    });
}

void FrmSceltaStam::ComPEOk_Click()
{
    if (!CtrlTxtValidi())
        return;
    AggIniPE();
    if (oiRichDatiEmail != 1000) {
        PicPdfEmail->hide();
        return;
    }
    const int o = mbPiuConfig ? 100 * (miEmailTipoNum - 1) : 0;
    auto vuoto = [this](int i) { return UtilComuni::ValoreVuoto(Variant(txt.value(i)->text()), 8); };
    const bool mancaDest =
        UtilComuni::ValoreVuoto(AmbienteDialoghi::Attuale().LeggiParMenu(QStringLiteral("EmailTo")), 8) &&
        vuoto(1520);
    if (vuoto(1014 + o) || vuoto(1015 + o) || vuoto(1011 + o) || mancaDest) {
        MessaggiDialoghi::MsgCom(this, QStringLiteral("mancano dati obbligatori per l'invio dell'email"));
        return;
    }
    QDialog::done(QDialog::Accepted);
}

void FrmSceltaStam::ComPESalva_Click()
{
    if (!CtrlTxtValidi())
        return;
    AggIniPE();
    const bool comuni = OptPEDove.value(1)->isChecked();
    AmbienteDialoghi::Attuale().ScriviParMenu(
        QStringLiteral("ScriviIniComuni"),
        Variant(ParametriPdfEmail::TestoScriviIniComuni(true, comuni, [this](int i) {
            return ChePdfEmailSalva.contains(i) && ChePdfEmailSalva.value(i)->isChecked();
        })));
    if (oiRichDatiEmail != 1000)
        PicPdfEmail->hide();
}

void FrmSceltaStam::ComPECanc_Click()
{
    AmbienteDialoghi &amb = AmbienteDialoghi::Attuale();
    const bool comuni = OptPEDove.value(1)->isChecked();
    amb.ScriviParMenu(QStringLiteral("ScriviIniComuni"),
                      Variant(ParametriPdfEmail::TestoScriviIniComuni(false, comuni, [this](int i) {
                          return ChePdfEmailSalva.contains(i) && ChePdfEmailSalva.value(i)->isChecked();
                      })));
    amb.ScriviParMenu(QStringLiteral("LeggiIniComuni"), Variant(qint16(1)));
    MostraCasellePdf();
    if (oiRichDatiEmail != 1000)
        PicPdfEmail->hide();
}

void FrmSceltaStam::ComPERileggi_Click()
{
    AmbienteDialoghi::Attuale().ScriviParMenu(QStringLiteral("LeggiIniComuni"), Variant(qint16(1)));
    MostraCasellePdf();
    MostraIniPE();
}

void FrmSceltaStam::ComPeDatiCor_Click()
{
    MostraIniPE();
}

void FrmSceltaStam::ComPEAnnulla_Click()
{
    const QStringList siNo = {QStringLiteral("&Sì"), QStringLiteral("&No")};
    if (oiRichDatiEmail == 1000) {
        if (MessaggiDialoghi::MsgCom(this, QStringLiteral("Confermi annullamento invio email"), siNo) == 1) {
            oiRichDatiEmail = 200;
            QDialog::done(QDialog::Rejected);
        }
        return;
    }
    if (MessaggiDialoghi::MsgCom(this, QStringLiteral("Confermi uscita senza salvataggio"), siNo) == 1)
        PicPdfEmail->hide();
}

void FrmSceltaStam::ComCerca_Click(int piIndice)
{
    QLineEdit *campo = txt.value(piIndice);
    if (piIndice == 1003 || piIndice == 1007) {
        int filtro = 1;
        const QString nome = codFile(piIndice == 1003 ? QStringLiteral("Nome del file per pdf")
                                                      : QStringLiteral("Nome del file per log"),
                                     piIndice == 1007 ? QStringLiteral("Testo|*.txt") : QString(),
                                     QFileInfo(campo->text()).path(), filtro);
        if (!nome.isEmpty())
            campo->setText(QDir::toNativeSeparators(nome));
        return;
    }
    const QString cartella = codCartella(QStringLiteral("Directory per stunnel"), campo->text());
    if (!cartella.isEmpty())
        campo->setText(QDir::toNativeSeparators(cartella));
}

void FrmSceltaStam::MostraEmailToCor(bool pbAggCob)
{
    const int campi[] = {1005, 1505, 1515};
    for (int i = 0; i < 3; ++i) {
        QLineEdit *t = txt.value(campi[i]);
        t->setGeometry(txt.value(1005)->geometry());
        if (miEmailToNum >= 1 && miEmailToNum <= 3)
            t->setVisible(i == miEmailToNum - 1);
    }
    if (pbAggCob && miEmailToNum >= 1 && miEmailToNum <= 3)
        CboEmailToNum->setCurrentIndex(miEmailToNum - 1);
}

void FrmSceltaStam::MostraEmailTipoCor(bool pbAggCob)
{
    for (int i = 0; i < 3; ++i) {
        PicEmailAttiva.value(i)->setGeometry(PicEmailAttiva.value(0)->geometry());
        if (miEmailTipoNum >= 1 && miEmailTipoNum <= 3)
            PicEmailAttiva.value(i)->setVisible(i == miEmailTipoNum - 1);
    }
    if (pbAggCob && miEmailTipoNum >= 1 && miEmailTipoNum <= 3)
        CboEmailTipoNum->setCurrentIndex(miEmailTipoNum - 1);
}

bool FrmSceltaStam::RichDatiEmail()
{
    ComParIniPE_Click();
    MessaggiDialoghi::MsgCom(this, QStringLiteral("Login o password non valida per spedizione email"));
    setModal(true);
    exec();
    const bool esito = oiRichDatiEmail != 200;
    oiRichDatiEmail = 0;
    return esito;
}

bool FrmSceltaStam::RichDatiEmailSta(OpzSta *pgOpzSta)
{
    FrmSceltaStam &dlg = Carica();
    dlg.ogOpzSta = pgOpzSta;
    dlg.oiRichDatiEmail = 1000;
    const bool esito = dlg.RichDatiEmail();
    if (s_caricata == &dlg)
        s_caricata = nullptr;
    dlg.deleteLater();
    if (const auto &chiusura = AmbienteDialoghi::Attuale().richiestaChiusura)
        chiusura(0);
    return esito;
}
