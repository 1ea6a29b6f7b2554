// Printer frame of the destination dialog: the printer grid, trays, paper sizes and portrait.
#include "FrmSceltaStam.h"

#include "AmbienteDialoghi.h"
#include "MessaggiDialoghi.h"
#include "OpzSta.h"
#include "ServiziStampantiDialogo.h"
#include "UtilComuni.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <exception>

namespace
{

// First entry of both lists. Its text contains a "-" too, which is why NumeroVoce tests the index
// as well as the text.
const QString voceDefault = QStringLiteral("Nessuna impostazione - Default");

// The column order matters: SceltaStampante reads the name from column 1 and the port from column
// 2. Selection by single rows lets a click on any cell choose the printer.
QTableWidget *NuovaGriglia(QWidget *pgPadre, const QString &psNome)
{
    auto *g = new QTableWidget(pgPadre);
    g->setObjectName(psNome);
    g->setColumnCount(3);
    g->setHorizontalHeaderLabels({QStringLiteral("N."), QStringLiteral("Nome"), QStringLiteral("Porta")});
    g->verticalHeader()->hide();
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    g->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return g;
}

// The number before the first "-" of a list entry; 0 for the default entry.
Variant NumeroVoce(const QComboBox *pgLista)
{
    const QString t = pgLista->currentText();
    // The default entry answers a 16-bit zero, so that the callers, which look at the variant's
    // type, store it with code 2 instead of 3.
    if (pgLista->currentIndex() <= 0 || !t.contains(u'-'))
        return Variant(qint16(0));
    // For example "     7 - Inferiore" is cut to "     7 ", trimmed to "7" and read as 7.
    return Variant(UtilComuni::ALong(Variant(t.left(t.indexOf(u'-')).trimmed())));
}

void MostraErrore(QWidget *pgPadre, const std::exception &e)
{
    // Override cursors are stacked, so this undoes the one set by the caller, which must return
    // without restoring it again. It comes first so that the message is not shown under the wait
    // cursor.
    QApplication::restoreOverrideCursor();
    // An error without a number: its text alone.
    MessaggiDialoghi::MsgCom(pgPadre, QString::fromUtf8(e.what()));
}

} // namespace

void FrmSceltaStam::CostruisciStampante(QGroupBox *f)
{
    GriPri = NuovaGriglia(f, QStringLiteral("GriPri"));
    Metti(GriPri, 10, 20, 484, 116);
    connect(GriPri, &QTableWidget::cellClicked, this, [this] { GriPri_Click(); });

    Etichetta(f, QStringLiteral("Cassetto:"), 12, 146, 70);
    cboCassetti = new QComboBox(f);
    cboCassetti->setObjectName(QStringLiteral("cboCassetti"));
    Metti(cboCassetti, 86, 143, 408, 22);
    // The signal also comes when code changes the index, not just the user; ImpostaCboCassetti
    // blocks it or lets it through on purpose.
    connect(cboCassetti, &QComboBox::currentIndexChanged, this, [this] { cboCassetti_Click(); });
    Etichetta(f, QStringLiteral("Tipo carta:"), 12, 173, 70);
    cboTipoCarta = new QComboBox(f);
    cboTipoCarta->setObjectName(QStringLiteral("cboTipoCarta"));
    Metti(cboTipoCarta, 86, 170, 408, 22);
    connect(cboTipoCarta, &QComboBox::currentIndexChanged, this, [this] { cboTipoCarta_Click(); });

    CheForzaVert = new QCheckBox(
        QStringLiteral(
            "Forza la stampa in verticale (Da utilizzarsi solo in caso di foglio più grande  dell' A4)"),
        f);
    CheForzaVert->setObjectName(QStringLiteral("CheForzaVert"));
    Metti(CheForzaVert, 12, 200, 484, 20);
    connect(CheForzaVert, &QCheckBox::toggled, this, [this](bool v) {
        // The box can be toggled before the options are attached; there is then nothing to update.
        if (!ogOpzSta)
            return;
        // Ticked is stored as -1, not 1.
        ogOpzSta->obForzaVert = v ? -1 : 0;
        VisStaAttuale();
    });

    ChePdfAutom = new QCheckBox(QStringLiteral("Nome file Pdf autom."), f);
    ChePdfAutom->setObjectName(QStringLiteral("ChePdfAutom"));
    Metti(ChePdfAutom, 12, 232, 200, 20);
    connect(ChePdfAutom, &QCheckBox::toggled, this, [this] { ChePdfAutom_Click(); });
    CheInviaEmail = new QCheckBox(QStringLiteral("Invia per Email"), f);
    CheInviaEmail->setObjectName(QStringLiteral("CheInviaEmail"));
    Metti(CheInviaEmail, 12, 256, 200, 20);
    connect(CheInviaEmail, &QCheckBox::toggled, this, [this] { CheInviaEmail_Click(); });
    ComParIniPE = new QPushButton(QStringLiteral("Par ini Pdf/Email"), f);
    ComParIniPE->setObjectName(QStringLiteral("ComParIniPE"));
    Metti(ComParIniPE, 334, 238, 160, 27);
    connect(ComParIniPE, &QPushButton::clicked, this, [this] { ComParIniPE_Click(); });

    Etichetta(f, QStringLiteral("Stampa Pagine da:"), 12, 326, 112);
    Testo(f, 10, 126, 324, 60);
    Etichetta(f, QStringLiteral("a:"), 198, 326, 18);
    Testo(f, 20, 218, 324, 60);
}

// An empty name in the options stands for the current printer. SceltaStampante relies on this when
// it clears the name to choose the default one.
StampanteDialogo FrmSceltaStam::StampanteOpzioni()
{
    if (ogOpzSta && !UtilComuni::ValoreVuoto(Variant(ogOpzSta->osNomeStampante), 8))
        return {ogOpzSta->osNomeStampante, ogOpzSta->osNomePorta};
    return AmbienteDialoghi::Attuale().Stampanti().StampanteCorrente();
}

void FrmSceltaStam::GriPri_Click()
{
    SceltaStampante(0);
}

// Chooses the default printer when piDefault is not 0, otherwise the selected row of the grid. It
// resets tray and paper, stores name and port, then reloads both lists for the new printer.
void FrmSceltaStam::SceltaStampante(int piDefault)
{
    ServiziStampantiDialogo &st = AmbienteDialoghi::Attuale().Stampanti();
    StampanteDialogo predefinita;
    if (piDefault != 0) {
        QString mancante;
        const auto def = st.LeggiStampanteDef(mancante);
        // When no default is found, the name that was looked for stands in, with no port, so the
        // notice below can still mention it.
        predefinita = def.value_or(StampanteDialogo{mancante, QString()});
        if (!st.StampanteImpostata() && st.StampAltraSess(predefinita.nome)) {
            MessaggiDialoghi::MsgCom(
                this, QStringLiteral("La stampante (") + predefinita.nome +
                          QStringLiteral(") predefinita appartiene ad un'altra sessione") +
                          QStringLiteral("\r\n") +
                          QStringLiteral("Scegliere una stampante o cambiare la stampante predefinita"));
            return;
        }
    }
    // Tray and paper numbers belong to one printer's driver, so those of the previous printer are
    // not carried over.
    ogOpzSta->ScriviValore(QStringLiteral("NumCassetto"), 2, Variant(qint16(0)));
    ogOpzSta->ScriviValore(QStringLiteral("NumTipoCarta"), 2, Variant(qint16(0)));
    if (piDefault != 0) {
        ogOpzSta->osNomeStampante.clear();
        ogOpzSta->osNomePorta = predefinita.porta;
    } else {
        const int riga = GriPri->currentRow();
        if (riga < 0)
            return;
        const QString nome = GriPri->item(riga, 1) ? GriPri->item(riga, 1)->text() : QString();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The name in the options changes only after the switch succeeds; until then it still
        // holds the previous printer, which is passed along. The cursor is restored before the
        // result is tested, so the early return leaves none behind.
        const bool ok = st.ImpostaStampanteNome(nome, ogOpzSta->osNomeStampante);
        QApplication::restoreOverrideCursor();
        if (!ok)
            return;
        ogOpzSta->osNomeStampante = nome;
        ogOpzSta->osNomePorta = GriPri->item(riga, 2) ? GriPri->item(riga, 2)->text() : QString();
    }
    if (ChePdfAutom->isChecked()) {
        // The "UsaPdf995" parameter decides which PDF printer to look for; if it is installed,
        // automatic PDF and e-mail are both turned off, in the boxes and in the options.
        const QString pdf = LeggiParEmail(QStringLiteral("UsaPdf995")).compare(u"S", Qt::CaseInsensitive) == 0
                                ? QStringLiteral("PDF995")
                                : QStringLiteral("PDFCreator");
        if (st.Installata(pdf)) {
            // The flag stays up while code changes the boxes, and processEvents runs before it is
            // lowered, so events already queued are also handled with it up.
            miInCaricamento = -1;
            ChePdfAutom->setChecked(false);
            ogOpzSta->ScriviValore(QStringLiteral("PdfAutomAbil"), 12, Variant(false));
            CheInviaEmail->setChecked(false);
            CheInviaEmail->setEnabled(false);
            ogOpzSta->ScriviValore(QStringLiteral("EmailInvia"), 12, Variant(false));
            QCoreApplication::processEvents();
            miInCaricamento = 0;
        }
    }
    // Both lists take their printer from StampanteOpzioni, so they must be filled after name and
    // port are stored.
    ImpostaCboCassetti();
    ImpostaCboTipoCarta();
    VisStaAttuale();
}

void FrmSceltaStam::ImpostaCboCassetti()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const StampanteDialogo s = StampanteOpzioni();
        // The list of printers without trays needs a comma at both ends: in ",Ufficio,Cassa," the
        // name "Cassa" is found, while "Cass" is not. For a listed printer, or with "tutte", the
        // driver is not asked and the default entry stands alone.
        const bool senza =
            msStampNoCassetti.compare(u"tutte", Qt::CaseInsensitive) == 0 ||
            (!s.nome.isEmpty() && msStampNoCassetti.contains(u',' + s.nome + u',', Qt::CaseInsensitive));
        const QList<VoceDriver> cassetti =
            senza ? QList<VoceDriver>() : AmbienteDialoghi::Attuale().Stampanti().Cassetti(s.nome, s.porta);
        const qint32 memorizzato = ogOpzSta->LeggiValore(QStringLiteral("NumCassetto"), 12).toLong();
        int scelto = 0;
        {
            // Without the block, clearing and filling would run cboCassetti_Click and overwrite
            // the stored tray. The index is left at -1 so that the selection after the block is a
            // change even when it is 0.
            const QSignalBlocker blocco(cboCassetti);
            cboCassetti->clear();
            cboCassetti->addItem(voceDefault);
            for (const VoceDriver &c : cassetti) {
                cboCassetti->addItem(QStringLiteral("%1").arg(c.numero, 6) + QStringLiteral(" - ") + c.nome);
                if (c.numero == memorizzato)
                    scelto = cboCassetti->count() - 1;
            }
            cboCassetti->setCurrentIndex(-1);
        }
        // Runs cboCassetti_Click once, which writes the choice back. With 7 stored and trays 1 and
        // 7, the index is 2; a number not in the list falls back to 0, the default entry.
        cboCassetti->setCurrentIndex(scelto);
    } catch (const std::exception &e) {
        MostraErrore(this, e);
        return;
    }
    QApplication::restoreOverrideCursor();
}

void FrmSceltaStam::ImpostaCboTipoCarta()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        GetPaperList(true);
    } catch (const std::exception &e) {
        MostraErrore(this, e);
        return;
    }
    QApplication::restoreOverrideCursor();
}

void FrmSceltaStam::GetPaperList(bool pbSettaCbo)
{
    ServiziStampantiDialogo &st = AmbienteDialoghi::Attuale().Stampanti();
    const StampanteDialogo s = StampanteOpzioni();
    // Stays -1 when the named printer is not installed, so normally no entry gets the "(ATTUALE)"
    // mark.
    int attuale = -1;
    if (ogOpzSta->osNomeStampante.isEmpty())
        attuale = st.CartaAttuale(QString());
    else if (st.Installata(ogOpzSta->osNomeStampante))
        attuale = st.CartaAttuale(ogOpzSta->osNomeStampante);
    const QList<VoceDriver> carte = st.Carte(s.nome, s.porta);
    // With false the driver is still queried, but the list and the stored paper are left alone.
    if (!pbSettaCbo)
        return;
    const qint32 memorizzato = ogOpzSta->LeggiValore(QStringLiteral("NumTipoCarta"), 12).toLong();
    int scelto = 0;
    {
        const QSignalBlocker blocco(cboTipoCarta);
        cboTipoCarta->clear();
        cboTipoCarta->addItem(voceDefault);
        for (const VoceDriver &c : carte) {
            // The number must come first and the mark last: NumeroVoce reads "9 - A4 (ATTUALE)" as
            // 9.
            cboTipoCarta->addItem(QString::number(c.numero) + QStringLiteral(" - ") + c.nome +
                                  (c.numero == attuale ? QStringLiteral(" (ATTUALE)") : QString()));
            if (c.numero == memorizzato)
                scelto = cboTipoCarta->count() - 1;
        }
        cboTipoCarta->setCurrentIndex(-1);
    }
    // As with the trays, this runs the handler once, and the paper chosen is written back to the
    // options.
    cboTipoCarta->setCurrentIndex(scelto);
}

void FrmSceltaStam::cboCassetti_Click()
{
    // An index of -1 means the list is empty or being refilled, and must not be stored as a
    // choice.
    if (!ogOpzSta || cboCassetti->currentIndex() < 0)
        return;
    const Variant n = NumeroVoce(cboCassetti);
    ogOpzSta->ScriviValore(QStringLiteral("NumCassetto"), n.tipo() == Variant::Tipo::Integer ? 2 : 3, n);
    VisStaAttuale();
}

void FrmSceltaStam::cboTipoCarta_Click()
{
    if (!ogOpzSta || cboTipoCarta->currentIndex() < 0)
        return;
    const Variant n = NumeroVoce(cboTipoCarta);
    // The type code follows the variant: 2 for the 16-bit zero of the default entry, 3 for a
    // number read from the text.
    ogOpzSta->ScriviValore(QStringLiteral("NumTipoCarta"), n.tipo() == Variant::Tipo::Integer ? 2 : 3, n);
    VisStaAttuale();
}
