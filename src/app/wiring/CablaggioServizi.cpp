/*
 * Hands the start-up's global values and a set of callbacks to the printing, dialog and lookup
 * libraries. Collega fills the three areas in turn, and Rilascia undoes the lookup part, clearing
 * each registered pointer before its object is destroyed. Plain values are taken when Collega
 * runs, so a later change needs another call, while callbacks that read a global see it as it is
 * when they are called. The lookup's owner, window and e-mail adapter sit in function statics that
 * both share.
 */
#include "CablaggioServizi.h"

#include "AiutoEmailClienteLookup.h"
#include "AmbienteDialoghi.h"
#include "AmbienteStampanti.h"
#include "AziAiuto.h"
#include "AziOpenDbMenu.h"
#include "AziOpenDbMenuMemo.h"
#include "AziendaUtilAiuto.h"
#include "AziendaUtilParametri.h"
#include "AziendaUtilStampeEmail.h"
#include "FinestraAiutoLookup.h"
#include "FrmSceltaStam.h"
#include "FrmStampaLista.h"
#include "FunVarieFinestre.h"
#include "Globali.h"
#include "GlobaliStampa.h"
#include "IRichiestaDatiEmail.h"
#include "RisVid.h"
#include "ServiziStampantiProgramma.h"
#include "StampantiDialogoProgramma.h"
#include "StatoStampa.h"
#include "TastiFinestra.h"
#include "UtilComuni.h"
#include "frmAiuto.h"
#include "frmMsgCom.h"
#include "frmPrincipale.h"
#include "frmVStaPar.h"
#include "mainStLumbraAvvio.h"
#include "mainStLumbraChiusura.h"
#include "modHTMLHelp.h"
#include "scAziUtilPrg.h"

#include <QApplication>
#include <QPointer>
#include <memory>
#include <optional>

namespace CablaggioServizi
{
namespace
{

// The destination dialog asks the e-mail data of a running print.
class RichiestaDatiEmailDialogo : public IRichiestaDatiEmail
{
public:
    bool RichDatiEmail(OpzSta *pgOpzSta) override { return FrmSceltaStam::RichDatiEmailSta(pgOpzSta); }
};

// The QPointer turns null when the object is deleted, so a later Collega builds a new one instead
// of using a dead pointer.
QPointer<scAziUtilPrg> &AziUtil()
{
    static QPointer<scAziUtilPrg> aziUtil;
    return aziUtil;
}

// Owns the lookup window. Rilascia empties it, because a static left filled would be destroyed
// only after main's QApplication.
std::unique_ptr<FinestraAiutoLookup> &VistaAiuto()
{
    static std::unique_ptr<FinestraAiutoLookup> vista;
    return vista;
}

std::unique_ptr<AiutoEmailClienteLookup> &EmailCliente()
{
    static std::unique_ptr<AiutoEmailClienteLookup> emailCliente;
    return emailCliente;
}

// A missing button must reach msgCom as nullopt, not as an empty caption: with two captions, index
// 1 gives the second and index 2 gives nullopt.
std::optional<QString> Pulsante(const QStringList &pulsanti, int i)
{
    return i < pulsanti.size() ? std::optional<QString>(pulsanti.at(i)) : std::nullopt;
}

// Searches all top-level widgets, hidden ones included, so it also finds a main window that is not
// shown. Gives null while none exists.
QWidget *FinestraPrincipale()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<frmPrincipale *>(w))
            return w;
    return nullptr;
}

void CollegaStampanti()
{
    AmbienteStampanti &a = Ambiente();
    a.menu = ggMenuClient;
    a.db = ggDbase;
    // The common database opens when the e-mail texts first need it.
    a.connMenu.clear();
    // Opens the database only while gsConnMenu is empty. A text starting with "Err:" is answered
    // as an empty string and, not being empty itself, prevents another attempt for as long as it
    // stands.
    a.apriDbMenu = [] {
        if (gsConnMenu.isEmpty())
            AziOpenDbMenu::ApriDbMenu();
        return gsConnMenu.startsWith(QLatin1String("Err:"), Qt::CaseInsensitive) ? QString() : gsConnMenu;
    };
    a.keyPrg = gsKeyPrg;
    a.fileIni = gsFileIni;
    a.fileIniCom = gsFileIniCom;
    a.messaggio = [](const QString &testo) { frmMsgCom::msgCom(testo); };

    // Static because GlobaliStampa keeps its address after this function returns; a second call
    // registers the same object.
    static ServiziStampantiProgramma servizi;
    GlobaliStampa::Attuale().ggServiziStampanti = &servizi;
    GlobaliStampa::Attuale().RichiestaChiusura = mainStLumbra::RichiestaChiusura;
    ServiziStampantiProgramma::AllineaSessione();
}

void CollegaDialoghi()
{
    AmbienteDialoghi &d = AmbienteDialoghi::Attuale();
    d.menu = ggMenuClient;
    d.gsFileIni = gsFileIni;
    d.gsFileIniCom = gsFileIniCom;
    d.gdRisVidSta = gdRisVidSta;
    d.fattoreSchermo = [](QWidget *pgDialogo, const QString &psChiave, const QSize &pgDisegno) {
        return RisVid::FattoreFinestra(pgDialogo, psChiave, pgDisegno);
    };
    // Read at each call, unlike the values assigned above, which keep what they held when Collega
    // ran.
    d.staAtt = [] { return giStaAtt; };
    d.stampanti = std::make_shared<StampantiDialogoProgramma>();
    // Both numbers go in and out: they are loaded into the shared window and written back only on
    // acceptance, so a cancel leaves the caller's values alone. Only 1 counts as on, and the
    // answer is always 0 or 1.
    d.grandezzaVisualizzazione = [](QWidget *, int &piScala, int &piMemVid) {
        frmVStaPar &f = frmVStaPar::Istanza();
        f.ImpostaValore(piScala);
        f.ImpostaMemorizzaPagine(piMemVid == 1);
        if (f.exec() != QDialog::Accepted)
            return false;
        piScala = f.Valore();
        piMemVid = f.MemorizzaPagine() ? 1 : 0;
        return true;
    };
    d.impostaStampantePdf = AziendaUtilStampe::ImpostaStampantePdf;
    d.sceltaEmailCliente = [](QWidget *pgFinestra, int piIndice, int piTasto, int piShift) {
        // The call needs somewhere to put the column; this hook has no use for it and drops it.
        qint16 colonna = 0;
        return AziendaUtilStampe::SceltaEmailCliente(pgFinestra, piIndice, piTasto, piShift,
                                                     QStringLiteral("c"), false, colonna);
    };
    // The engine writes xlsx itself: the dialog's own answer stands.
    d.versioneExcel = nullptr;
    d.richiestaChiusura = mainStLumbra::RichiestaChiusura;

    // Static for the same reason as the print services: the library holds on to the pointer.
    static RichiestaDatiEmailDialogo richiesta;
    AziendaUtilStampe::ImpostaRichiestaDatiEmail(&richiesta);
    FrmStampaLista::ApriSceltaStam = [](OpzSta &pgOpzSta, QWidget *pgPadre) {
        FrmSceltaStam::Apri(pgOpzSta, pgPadre);
    };
}

// Can run again: the component and its signal connections are made only when there is none, so a
// key is not stored twice, while the settings below are refreshed each time.
void CollegaAiuto()
{
    QPointer<scAziUtilPrg> &prg = AziUtil();
    if (!prg) {
        // Created without a parent; Rilascia deletes it.
        prg = new scAziUtilPrg;
        prg->RitornaMenu = mainStLumbra::RitornaMenu;
        // Using prg as context ends the connection together with it.
        QObject::connect(prg->ogAziAiuto(), &AziAiuto::LanciaKeyPrim, prg,
                         [](const QString &k) { gsLanciaKeyPrim = k; });
        QObject::connect(prg->ogAziAiuto(), &AziAiuto::LanciaKeySec, prg,
                         [](const QString &k) { gsLanciaKeySec = k; });
    }
    AziAiuto *aiuto = prg->ogAziAiuto();
    // An empty date format falls back to dd/mm/yyyy.
    aiuto->Inizializza(FinestraPrincipale(), ggMenuClient, ggDbase, gsConnAzie, glColFinestra, glColErrore,
                       gsCodAiuto, gsFormatData.isEmpty() ? QStringLiteral("dd/mm/yyyy") : gsFormatData);

    AziendaUtil::ImpostazioniAiuto &imp = AziendaUtil::Impostazioni();
    imp.ggAziAiuti = aiuto;
    imp.ggMenuClient = ggMenuClient;
    imp.gsDecodHelpAbil = gsDecodHelpAbil.isEmpty() ? QStringLiteral("N") : gsDecodHelpAbil;
    imp.gbDecodHelpPersKey = gbDecodHelpPersKey;
    imp.glColGotFocus = glColGotFocus;
    imp.NascondiForms = FunVarie::NascondiForms;
    imp.MessaggioVisibile = frmMsgCom::InMostra;

    // Each call replaces the window and destroys the previous one. ggFormAiuto is a bare pointer
    // to it, so it has to be set again at once.
    VistaAiuto() = std::make_unique<FinestraAiutoLookup>(aiuto);
    ggFormAiuto = VistaAiuto().get();
    // The lookup window's members are set by name: a component without them is left as it is.
    frmAiuto *formAiuto = aiuto->FormAiuto();
    formAiuto->setProperty("odRisVid", gdRisVidHelp);
    const Variant spostamento =
        AziendaUtil::LeggiParPers(QStringLiteral("Help"), QStringLiteral("HlpSpost"), Variant(QString()));
    // Only a filled setting touches the two properties; an empty one leaves them as they are.
    if (!UtilComuni::ValoreVuoto(spostamento, UtilComuni::TipoTesto)) {
        formAiuto->setProperty("obLockSpostaCurs", true);
        formAiuto->setProperty("oiSpostaCurs", UtilComuni::AInteger(spostamento));
    }
    // The new adapter must be registered straight away, since the one registered before is
    // destroyed by this assignment.
    EmailCliente() = std::make_unique<AiutoEmailClienteLookup>(aiuto);
    AziendaUtilStampe::ImpostaAiutoEmailCliente(EmailCliente().get());

    TastiFinestra::ImpostaMenu(ggMenuClient);
    TastiFinestra::ImpostaTastierinoVirgola(gsTastierinoVirgola);
    modHTMLHelp::ImpostaFileHelp(gsFileHelp);
    // The first button defaults to "&Ok", so an empty list still shows one; the second and third
    // appear only if given.
    AziOpenDbMenu::ImpostaMessaggi(
        [](const QString &testo, const QStringList &pulsanti) {
            return frmMsgCom::msgCom(testo, pulsanti.value(0, QStringLiteral("&Ok")), Pulsante(pulsanti, 1),
                                     Pulsante(pulsanti, 2));
        },
        [](const QString &descrizione) { frmMsgCom::MsgErrfrm(descrizione); });
}

} // namespace

void Collega()
{
    CollegaStampanti();
    CollegaDialoghi();
    CollegaAiuto();
}

scAziUtilPrg *AziUtilPrg()
{
    return AziUtil().data();
}

// The order matters: each user loses its pointer before the object goes, and the adapter and the
// window, both built on the component, go before its owner. Deleting through the QPointer leaves
// it null, so a second call does no harm and AziUtilPrg then returns null.
void Rilascia()
{
    AziendaUtilStampe::ImpostaAiutoEmailCliente(nullptr);
    EmailCliente().reset();
    ggFormAiuto = nullptr;
    VistaAiuto().reset();
    AziendaUtil::Impostazioni().ggAziAiuti = nullptr;
    delete AziUtil().data();
}

} // namespace CablaggioServizi
