#include "frmStaGioBolAltriDati.h"

#include "AziendaUtilFinestre.h"
#include "BloccoLibro.h"
#include "Colori.h"
#include "Forms.h"
#include "FrmStaGioBol.h"
#include "FunVarieFinestre.h"
#include "GioBolla.h"
#include "Globali.h"
#include "GlobaliStampa.h"
#include "IServiziStampanti.h"
#include "PagineLibro.h"
#include "StGioBolla.h"
#include "UtilComuni.h"
#include "UtilComuniFinestre.h"
#include "frmMsgCom.h"
#include "mainStLumbraAvvio.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace
{

// A dead recovery's restart, as the words name it.
QString RipresaDescritta(qint32 riga)
{
    return QStringLiteral("l'ultima riga stampata bene %1").arg(riga);
}

} // namespace

frmStaGioBolAltriDati::frmStaGioBolAltriDati(FrmStaGioBol *giornale, const QString &utente)
    : FinestraRecuperoLibro(QStringLiteral("frmStaGioBolAltriDati"), QStringLiteral("Giornale Bollato"),
                            giornale),
      m_giornale(giornale)
{
    HelpContextID = 50000;
    QVBoxLayout *l = CreaTitolo();

    FrmRistampa = new QGroupBox(this);
    FrmRistampa->setObjectName(QStringLiteral("FrmRistampa"));
    auto *lr = new QGridLayout(FrmRistampa);
    lr->addWidget(new QLabel(QStringLiteral("Nr. ultima riga stampata bene:"), FrmRistampa), 0, 0);
    lr->addWidget(Campo(10, FrmRistampa), 0, 1);
    lr->addWidget(new QLabel(QStringLiteral("Nr. ultima riga stampata nel periodo precedente:"), FrmRistampa),
                  1, 0);
    lr->addWidget(Campo(20, FrmRistampa), 1, 1);
    lr->addWidget(new QLabel(QStringLiteral("Progressivo DARE:"), FrmRistampa), 2, 0);
    lr->addWidget(Campo(30, FrmRistampa), 2, 1);
    lr->addWidget(new QLabel(QStringLiteral("Progressivo AVERE:"), FrmRistampa), 3, 0);
    lr->addWidget(Campo(40, FrmRistampa), 3, 1);
    l->addWidget(FrmRistampa);

    auto *lp = new QHBoxLayout;
    CheStaNumPag = new QCheckBox(QStringLiteral("Stampa numero pagina"), this);
    CheStaNumPag->setObjectName(QStringLiteral("CheStaNumPag"));
    lp->addWidget(CheStaNumPag);
    auto *labPagina = new QLabel(this);
    labPagina->setObjectName(QStringLiteral("Label1(50)"));
    lp->addWidget(labPagina);
    lp->addWidget(Campo(50, this));
    l->addLayout(lp);
    CreaNotaFogliTenuti(l);

    CreaPulsanti(l);
    // The destination it shows names the printer itself ("Stampante: ..."): no caption beside it.
    labStaAttuale = new QLabel(QStringLiteral("Stampante attuale:"), this);
    labStaAttuale->setObjectName(QStringLiteral("labStaAttuale"));
    l->addWidget(labStaAttuale);
    CollegaTxt();

    // The preparation, from the interrupted print's own selections and the year's counters (read
    // by the journal window): what its phase asks of the user.
    const SelGioBolla &sel = giornale->Sel();
    const GioBolla::Esercizio &es = giornale->EsercizioLetto();
    osKeySec = giornale->osKeySec();
    if (utente.compare(giornale->osNomeTerminale, Qt::CaseSensitive) != 0) {
        Lab1->setText(QStringLiteral("L'ultima stampa del bollato eseguita dal terminale ") + utente);
        Lab2->setText(QStringLiteral(" risulta interrotta."));
    } else {
        Lab1->setText(QStringLiteral("L'ultima stampa del bollato eseguita risulta interrotta."));
        Lab2->clear();
    }
    labPagina->setText(sel.giFaseIniGio == 3 ? QStringLiteral("Ultima pagina stampata")
                                             : QStringLiteral("Numero prossima pagina da stampare"));
    FrmRistampa->setVisible(sel.giFaseIniGio == 2);
    if (sel.giFaseIniGio == 2) {
        // The restart proposed is the whole interrupted print again, or, after a recovery that kept sheets of
        // its chain, where that recovery restarted: nothing those sheets hold is printed again.
        Txt(10)->setText(QString::number(GioBolla::TenutiDallaInterrotta(sel, es.ultRiga)
                                             ? sel.glRigaBuonaInterrotta.value_or(es.ultRiga)
                                             : es.ultRiga));
        Txt(20)->setText(QString::number(es.ultRiga));
        FrmStaGioBol::ProponiProgressivi(Txt(30), Txt(40), GioBolla::Progressivi{es.progrDare, es.progrAvere},
                                         m_progressiviProposti);
    }
    // The dead print's first page, as it kept it: only a proposal, the recovery reads the counter again
    // under the journal's lock.
    if (sel.giFaseIniGio == 1 || sel.giFaseIniGio == 2)
        Proponi();
    else
        Txt(50)->setText(QString::number(sel.giFaseIniGio == 3 ? sel.glUltPagGio : sel.glUltPagGio + 1));
    CheStaNumPag->setChecked(giornale->findChild<QCheckBox *>(QStringLiteral("CheStaNumPag"))->isChecked());

    oiNohelp = 0;
    AziendaUtil::InizioLoadForm(this, false);
    VisStaAttuale();
    AziendaUtil::FineLoadForm(this);
}

void frmStaGioBolAltriDati::Proponi()
{
    if (!m_giornale)
        return;
    // The lines as typed; the selections take them at "Recupero".
    SelGioBolla sel = m_giornale->Sel();
    if (sel.giFaseIniGio == 2) {
        sel.glUltRigaBuona = UtilComuni::ALong(Variant(Txt(10)->text()));
        sel.glUltRigaPerPrec = UtilComuni::ALong(Variant(Txt(20)->text()));
    }
    // The progressives at the line typed, as the print carries them from the year's last line printed.
    const GioBolla::Esercizio &es = m_giornale->EsercizioLetto();
    if (sel.giFaseIniGio == 2 && es.trovato && GioBolla::ProgressiviDelLibro(sel, es, true)) {
        GioBolla::Progressivi progressivi;
        QString errore;
        if (GioBolla::ProgressiviAllaRiga(m_giornale->Contesto(), sel, es, sel.glUltRigaBuona, progressivi,
                                          &errore))
            FrmStaGioBol::ProponiProgressivi(Txt(30), Txt(40), progressivi, m_progressiviProposti);
        else
            m_giornale->Contesto().Errore(errore);
    }
    const bool tiene = sel.giFaseIniGio == 2 && GioBolla::LasciaPrimaRiga(sel, sel.glRigaBuonaInterrotta);
    const qint32 proposta = PagineLibro::PaginaDaProporre(sel.glUltPagGio, sel.glPaginaInterrotta, tiene);
    // A page the user typed over the proposal stays: the recovery checks it under the lock.
    const QString campo = Txt(50)->text().trimmed();
    if (campo.isEmpty() || (m_paginaProposta && campo == QString::number(*m_paginaProposta)))
        Txt(50)->setText(QString::number(proposta));
    m_paginaProposta = proposta;
    const auto libro = PagineLibro::Libro::Giornale(sel.giAnnoEseGio);
    QString nota = PagineLibro::NotaFogliTenuti(libro, sel.glUltPagGio, sel.glPaginaInterrotta, tiene);
    // From where the dead recovery restarted, the sheets it kept stay as they are.
    if (const auto fogli =
            sel.giFaseIniGio == 2 ? GioBolla::TenutiDallaInterrotta(sel, es.ultRiga) : std::nullopt;
        fogli && sel.glRigaBuonaInterrotta == sel.glUltRigaBuona)
        nota = PagineLibro::NotaTenutiDallaInterrotta(libro, *fogli, proposta,
                                                      RipresaDescritta(*sel.glRigaBuonaInterrotta));
    MostraNotaFogliTenuti(nota);
}

void frmStaGioBolAltriDati::ComProsegui_Click()
{
    FrmStaGioBol *giornale = m_giornale;
    SelGioBolla &sel = giornale->Sel();
    const qint16 fase = sel.giFaseIniGio;
    if (CheStaNumPag->isChecked()) {
        if (Txt(50)->text().trimmed().isEmpty()) {
            Msg(QStringLiteral("Pagina di stampa obbligatorio"), QString());
            UtilComuni::RiportaFuoco(Txt(50));
            return;
        }
        if (Colori::BackColor(Txt(50)) == glColErrore) {
            Msg(QStringLiteral("Errore nel numero pagina di stampa"), QString());
            UtilComuni::RiportaFuoco(Txt(50));
            return;
        }
    }
    if (fase == 2 &&
        !FrmStaGioBol::ControllaRipresa({Txt(10), Txt(20), Txt(30), Txt(40)},
                                        QStringLiteral("Indicare l'ultima riga stampata bene, l'ultima"
                                                       " riga del periodo precedente e i progressivi"
                                                       " DARE e AVERE")))
        return;
    if (StampaBase::oiStaAtt() == 1) {
        FunVarie::MsgBox(QStringLiteral("Non è possibile lanciare più di una stampa alla volta"));
        close();
        return;
    }
    // The year's journal is written by one terminal at a time.
    QString messaggio;
    std::unique_ptr<BloccoLibro> blocco =
        GioBolla::PrendiBlocco(giornale->Contesto(), sel.giAnnoEseGio, giornale->osNomeTerminale, &messaggio);
    if (!blocco) {
        Msg(messaggio);
        close();
        return;
    }
    if (fase == 2) {
        sel.glUltRigaPerPrec = UtilComuni::ALong(Variant(Txt(20)->text()));
        sel.glUltRigaBuona = UtilComuni::ALong(Variant(Txt(10)->text()));
        sel.gdProgrDareRist = UtilComuni::AValuta(Variant(Txt(30)->text()));
        sel.gdProgrAvereRist = UtilComuni::AValuta(Variant(Txt(40)->text()));
    }
    sel.giNumPagGio = CheStaNumPag->isChecked() ? -1 : 0;
    if (!giornale->ogStStampa)
        giornale->ogStStampa = std::make_unique<StGioBolla>(giornale->Contesto().libro, sel);
    giornale->ogStStampa->olNumPag = Txt(50)->text().trimmed().isEmpty()
                                         ? sel.glUltPagGio + 1
                                         : UtilComuni::ALong(Variant(Txt(50)->text()));
    giornale->ogStStampa->oiAnno = sel.giAnnoEseGio;
    // From its last line printed well, the firm may keep the dead print's first lines on their sheet.
    const bool tiene = fase == 2 && GioBolla::LasciaPrimaRiga(sel, sel.glRigaBuonaInterrotta);
    // With page numbers, the sheets a dead recovery kept of its chain stay in the book: nothing they hold is
    // printed again on other pages.
    if (fase == 2 && sel.giNumPagGio != 0) {
        if (const auto fogli = GioBolla::TenutiDallaInterrotta(sel, giornale->EsercizioLetto().ultRiga);
            fogli && GioBolla::RistampaITenuti(sel)) {
            const auto libro = PagineLibro::Libro::Giornale(sel.giAnnoEseGio);
            giornale->Contesto().Messaggio(
                PagineLibro::Fermata(GioBolla::Fermata(1, true),
                                     PagineLibro::RipresaPrimaDeiTenuti(
                                         libro, *fogli, sel.glPaginaInterrotta.value_or(0),
                                         PagineLibro::Ripresa::Protocollo,
                                         RipresaDescritta(sel.glRigaBuonaInterrotta.value_or(0)))),
                QStringLiteral("Giornale Bollato"));
            blocco.reset();
            UtilComuni::RiportaFuoco(Txt(10));
            return;
        }
    }
    // It prints the dead print's pages from its first (after it, when the firm keeps it): never a page
    // already printed, nor one whose number a sheet of the dead print may carry.
    if ((fase == 1 || fase == 2) && sel.giNumPagGio != 0) {
        qint32 prima = 0;
        const int esito =
            GioBolla::PrimaPagina(giornale->Contesto(), sel.giAnnoEseGio, giornale->ogStStampa->olNumPag,
                                  m_paginaProposta, prima, true, sel.glPaginaInterrotta, tiene);
        if (esito != 0) {
            blocco.reset();
            // A page refused wrote nothing: the window stays for the user to give another.
            if (esito == GioBolla::PaginaRifiutata)
                UtilComuni::RiportaFuoco(Txt(50));
            else
                close();
            return;
        }
        giornale->ogStStampa->olNumPag = prima;
    }
    // Without page numbers, the sheets the dead prints of its chain numbered are told not valid: none
    // may hold what the recovery does not print again, the first lines of the print that numbered the
    // chain's first sheet no more than the dead print's.
    if (fase == 2 && sel.giNumPagGio == 0) {
        const auto libro = PagineLibro::Libro::Giornale(sel.giAnnoEseGio);
        const bool tieneCatena = GioBolla::LasciaPrimaRiga(sel, GioBolla::InizioCatena(sel));
        const QString rifiuto = PagineLibro::SenzaNumeriFogliTenuti(libro, sel.glPaginaInterrotta,
                                                                    sel.glPaginaCatena, tiene, tieneCatena);
        if (!rifiuto.isEmpty()) {
            giornale->Contesto().Messaggio(PagineLibro::Fermata(GioBolla::Fermata(1, true), rifiuto),
                                           QStringLiteral("Giornale Bollato"));
            blocco.reset();
            UtilComuni::RiportaFuoco(Txt(10));
            return;
        }
        const QString fogli =
            PagineLibro::FogliInterrottiNonValidi(libro, sel.glPaginaInterrotta, sel.glPaginaCatena);
        if (!fogli.isEmpty())
            giornale->Contesto().Messaggio(fogli, QStringLiteral("Giornale Bollato"));
    }
    // Kept with the phase, as a final print keeps its own: a recovery killed in turn is resumed from it.
    sel.glPrimaPagGio = giornale->ogStStampa->olNumPag;
    FunVarie::Clessidra(true);
    int esito = 0;
    {
        // A print to the screen waits on its preview: the window refuses the program's end and its
        // own close meanwhile, and stays an object until the print has returned, and runs nothing
        // more, should it be unloaded all the same.
        const Forms::Trattieni trattieni(this);
        const RecuperoInCorso inCorso(*this);
        esito = GioBolla::Prosegui(giornale->Contesto(), sel, fase,
                                   [giornale] { return giornale->AvviaStampaGiornale(); });
        FunVarie::Clessidra(false);
        if (trattieni.Scaricata())
            return;
    }
    blocco.reset();
    // Restart data refused wrote nothing: the window stays for the user to give others.
    if (esito == GioBolla::RipresaRifiutata) {
        UtilComuni::RiportaFuoco(Txt(30));
        return;
    }
    close();
}

void frmStaGioBolAltriDati::AllaChiusura()
{
    mainStLumbra::RichiestaChiusura(0);
}

void frmStaGioBolAltriDati::txt_GotFocus(int indice)
{
    if (indice == 10 || indice == 20)
        UtilComuni::EntraCampo(Txt(indice), 4);
    else if (indice == 30 || indice == 40)
        UtilComuni::EntraCampo(Txt(indice), 7);
    AziendaUtil::ImpColGotFocus(Txt(indice));
}

void frmStaGioBolAltriDati::txt_LostFocus(int indice)
{
    QLineEdit *t = Txt(indice);
    AziendaUtil::ImpColLostFocus(t);
    if (indice == 10 || indice == 20 || indice == 50)
        UtilComuni::EsciCampo(t, 3);
    else if (indice == 30 || indice == 40)
        UtilComuni::EsciCampo(t, 5, FrmStaGioBol::MascheraProgressivi());
    // The lines typed move the first page proposed.
    if (indice == 10 || indice == 20)
        Proponi();
}
