/*
 * Searches a range of dates for registrations without their VAT lines and lets the user go on or
 * stop. The constructor builds the controls and then runs Form_Load; ContrIva, called next, runs
 * one query, builds the list in m_elenco and copies it to the text box. Its answer tells the
 * caller whether there is anything to show. The buttons just set obStop and hide the window, so
 * the caller reads the choice from the object after exec() and then deletes it.
 */
#include "frmContrMancaIva.h"

#include "AziendaUtilFinestre.h"
#include "CollocazioneIva.h"
#include "Data.h"
#include "DbConnessioni.h"
#include "DbRecordset.h"
#include "Twips.h"
#include "UtilComuni.h"
#include "frmMsgCom.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <stdexcept>

namespace
{

// The measures are in twips, 1440 to the inch: at 96 dots an inch, 120 twips are 8 pixels.
QRect Area(int sinistra, int alto, int larghezza, int altezza)
{
    return QRect(Twips::Px(sinistra), Twips::Px(alto), Twips::Px(larghezza), Twips::Px(altezza));
}

// A date of the range as the user typed it: a text that is no date stops the check.
QDate DataRange(const QString &testo)
{
    const QDate d = UtilComuni::AData(Variant(testo), false);
    // An empty date must not reach the query as a bound. The exception ends in ContrIva's catch,
    // which shows the text and answers false.
    if (Data::EVuota(d))
        throw UtilComuni::ErroreConversione(UtilComuni::ErrTipoNonCorrispondente,
                                            QStringLiteral("Tipo non corrispondente: \"%1\"").arg(testo));
    return d;
}

} // namespace

frmContrMancaIva::frmContrMancaIva(DbConnessioni &db, const QString &conn, QWidget *parent)
    : FinestraBase(QStringLiteral("frmContrMancaIva"), parent), m_db(db), m_conn(conn)
{
    setWindowTitle(QStringLiteral("Controllo righe Iva mancanti"));
    // ControllaRegIvaMancanti still reads obStop after the window has closed and deletes the
    // object itself, so closing must not free it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(Twips::Px(8910), Twips::Px(7230));
    CreaControlli();
    Form_Load();
}

void frmContrMancaIva::CreaControlli()
{
    QFont grande = font();
    grande.setFamily(QStringLiteral("MS Sans Serif"));
    grande.setPointSizeF(13.5);
    // Builds a centred label in the large font; the index goes into the object name, giving
    // Label1(0) and Label1(1).
    auto etichetta = [&](int indice, const QString &testo, const QRect &area) {
        auto *l = new QLabel(testo, this);
        l->setObjectName(QStringLiteral("Label1(%1)").arg(indice));
        l->setFont(grande);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->setGeometry(area);
        return l;
    };
    etichetta(
        0, QStringLiteral("Controllo di registrazioni di fatture/NC o corrispettivi a cui mancano righe IVA"),
        Area(120, 120, 8550, 840));
    txtMancano = new QPlainTextEdit(this);
    txtMancano->setObjectName(QStringLiteral("txtMancano"));
    txtMancano->setGeometry(Area(120, 1080, 8550, 3480));
    txtMancano->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMancano->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The list is read, selected and copied, never edited; Tab leaves it for the buttons.
    txtMancano->setReadOnly(true);
    txtMancano->setTabChangesFocus(true);
    etichetta(
        1,
        QStringLiteral("Si consiglia di eseguire il programma di gestione prima nota ed usare la lista per "
                       "selezionare le registrazioni non corrette"),
        Area(120, 4680, 8550, 840));

    // Builds a button and ties it to a method of the window, passed as a member pointer, so both
    // buttons share the same error handling.
    auto pulsante = [this](const QString &nome, const QString &testo, QStyle::StandardPixmap icona,
                           const QRect &area, void (frmContrMancaIva::*azione)()) {
        auto *p = new QPushButton(style()->standardIcon(icona), testo, this);
        p->setObjectName(nome);
        p->setGeometry(area);
        // Enter moves the focus on; it never presses a button.
        p->setAutoDefault(false);
        // Qt does not support exceptions that leave a slot and cross its event loop, so they are
        // caught and shown here.
        connect(p, &QPushButton::clicked, this, [this, azione] {
            try {
                (this->*azione)();
            } catch (...) {
                frmMsgCom::MsgErrfrm();
            }
        });
        return p;
    };
    ComOk = pulsante(QStringLiteral("ComOk"), QStringLiteral("&Prosegui"), QStyle::SP_DialogApplyButton,
                     Area(1200, 5760, 2700, 600), &frmContrMancaIva::comOk_Click);
    ComAnnulla = pulsante(QStringLiteral("ComAnnulla"), QStringLiteral("&Annulla operazione"),
                          QStyle::SP_DialogCancelButton, Area(5010, 5760, 2700, 600),
                          &frmContrMancaIva::ComAnnulla_Click);
}

void frmContrMancaIva::Form_Load()
{
    HelpContextID = ContestoAiuto;
    AziendaUtil::InizioLoadForm(this, false);
    // Going on is the starting answer: a window closed without pressing a button does not stop the
    // run.
    obStop = false;
    AziendaUtil::FineLoadForm(this);
}

// Runs one query made of two halves joined by UNION, which also drops a registration found by
// both. The two halves use the same condition text and so the same values.
bool frmContrMancaIva::ContrIva(const QString &psDataRegDa, const QString &psDataRegA, const QString &,
                                const QString &)
{
    try {
        const QDate da = DataRange(psDataRegDa);
        const QDate a = DataRange(psDataRegA);
        // As the VAT update selects the range: by date, or by the VAT year or month of its own
        // that places it in the range's months; and the VAT line of the join is missing.
        const CollocazioneIva::Condizione proprio =
            CollocazioneIva::ProprioPeriodoNei(m_db.MotoreDi(m_conn).value_or(DbDialetto::Motore::SQLite),
                                               CollocazioneIva::Mesi::DelleDate(da, a));
        // The outer brackets keep the missing-line test on both ways of selecting. AND binds
        // tighter than OR, so without them registrations chosen by date would be listed even when
        // they have their VAT lines.
        const QString w = QStringLiteral(" WHERE ((") +
                          m_db.IntervalloDate(m_conn, QStringLiteral("MovPnTes.DataReg"), true, true) +
                          QStringLiteral(") OR ") + proprio.sql +
                          QStringLiteral(") AND MovPnIva.RigaIva IS NULL");
        // The values are bound by position: first the two dates of the interval, then those of the
        // own-period condition, in the order in which the text names them.
        QList<Variant> valoriW = {Variant(da), Variant(a)};
        for (const QVariant &v : proprio.valori)
            valoriW << Variant(qint32(v.toInt()));
        // A detail line with a VAT code whose VAT line is missing; or a receipts registration
        // without any VAT line, its causal's kind read as the VAT update's decision reads it. An
        // empty code is no code, as Null and "0" are.
        const QString sql =
            QStringLiteral("SELECT MovPnTes.Anno, MovPnTes.NumReg"
                           " FROM (MovPnTes INNER JOIN MovPnDett"
                           " ON MovPnTes.Anno = MovPnDett.Anno"
                           " AND MovPnTes.NumReg = MovPnDett.NumReg)"
                           " LEFT JOIN MovPnIva"
                           " ON MovPnDett.Anno = MovPnIva.Anno"
                           " AND MovPnDett.NumReg = MovPnIva.NumReg"
                           " AND MovPnDett.Iva = MovPnIva.Iva") +
            w +
            QStringLiteral(" AND NOT (MovPnDett.Iva IS NULL OR MovPnDett.Iva = '0' OR MovPnDett.Iva = '')"
                           " GROUP BY MovPnTes.Anno, MovPnTes.NumReg"
                           " UNION"
                           " SELECT MovPnTes.Anno, MovPnTes.NumReg"
                           " FROM (MovPnTes INNER JOIN Causali"
                           " ON MovPnTes.Causale = Causali.Causale)"
                           " LEFT JOIN MovPnIva"
                           " ON MovPnTes.Anno = MovPnIva.Anno"
                           " AND MovPnTes.NumReg = MovPnIva.NumReg") +
            w + QStringLiteral(" AND ") +
            DbDialetto::IndicatoreTra(QStringLiteral("Causali.TipoCausale"), {QStringLiteral("CV")},
                                      DbDialetto::FormaIndicatore::RigaPerRiga) +
            QStringLiteral(" GROUP BY MovPnTes.Anno, MovPnTes.NumReg"
                           " ORDER BY 1, 2");
        // The condition appears in both halves, so its values are bound twice. With two dates and
        // two values of the own-period condition, that makes four for each half and eight in all.
        QList<Variant> valori = valoriW;
        valori << valoriW;

        DbRecordset rs;
        // Apri answers the key of the open recordset; an empty key is a failure, sent to the catch
        // below with the recordset's own text.
        const QString h = rs.Apri(m_db, m_conn, sql, valori, DbRecordset::SoloLettura);
        if (h.isEmpty())
            throw std::runtime_error(rs.UltimoErrore().toStdString());
        if (rs.Vuoto(h)) {
            rs.Chiudi(h);
            return false;
        }
        const int colAnno = rs.Posizione(h, QStringLiteral("Anno"));
        const int colNumReg = rs.Posizione(h, QStringLiteral("NumReg"));
        m_elenco.clear();
        for (; !rs.Fine(h); rs.Succ(h)) {
            // The heading goes in with the first row, while the list is still empty.
            if (UtilComuni::ValoreVuoto(Variant(m_elenco), UtilComuni::TipoTesto))
                m_elenco = QStringLiteral("Registrazioni con dati Iva mancanti\r\nAnno\tNumero");
            // The line break comes before the row, so none is left after the last one.
            // Registration 15 of 2024 adds a break, then 2024, a tab and 15.
            m_elenco += QStringLiteral("\r\n") + QString::number(UtilComuni::ALong(rs.Campo(h, colAnno))) +
                        QStringLiteral("\t") + QString::number(UtilComuni::ALong(rs.Campo(h, colNumReg)));
        }
        rs.Chiudi(h);
        txtMancano->setPlainText(m_elenco);
        return true;
    } catch (...) {
        // On this false the caller opens no window and lets the run go on, just as when nothing is
        // missing.
        frmMsgCom::MsgErrfrm();
        return false;
    }
}

// The window is hidden and not destroyed, so obStop can still be read once exec() returns.
void frmContrMancaIva::comOk_Click()
{
    obStop = false;
    hide();
}

// obStop set to true is what makes ControllaRegIvaMancanti answer false; stopping the run is left
// to whoever called that function.
void frmContrMancaIva::ComAnnulla_Click()
{
    obStop = true;
    hide();
}

void frmContrMancaIva::keyPressEvent(QKeyEvent *evento)
{
    // Escape never closes the window: the user answers with a button.
    if (evento->key() == Qt::Key_Escape)
        return;
    FinestraBase::keyPressEvent(evento);
}
