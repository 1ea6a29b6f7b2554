#include "ComandoMenu.h"
#include "FinestraAiuto.h"
#include "FinestraPrincipale.h"
#include "FinestreModali.h"
#include "Forms.h"
#include "FunVarieFinestre.h"
#include "Globali.h"
#include "MenuClient.h"
#include "Messaggi.h"
#include "UtilClient.h"
#include "UtilClientFrame.h"
#include "UtilComuni.h"
#include "UtilComuniFinestre.h"
#include "frmMsgCom.h"
#include "frmPrincipale.h"
#include "mainStLumbraAvvio.h"
#include "mainStLumbraChiusura.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace
{

int g_inComando = 0;
// True while "fine" ends the program: no window that closes meanwhile hands control back.
bool g_fineInCorso = false;
const QString CRLF = QStringLiteral("\r\n");

bool eComando(const QString &comando, const char *nome)
{
    return comando.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0;
}

ComandoMenu comandoCorr()
{
    return ggMenuClient ? ggMenuClient->ComandoCorr() : ComandoMenu();
}

bool aiutoVisibile()
{
    return ggFormAiuto && ggFormAiuto->Visibile();
}

// The launch members go to the window only when a program launched it.
void passaMembri(QWidget *finestra, const QString &keySec, const QString &keyLancia,
                 const QString &keySecLancia, const QString &paramLancia)
{
    if (UtilComuni::ValoreVuoto(keyLancia, UtilComuni::TipoTesto))
        return;
    auto *f = qobject_cast<FinestraPrincipale *>(finestra);
    if (!f)
        return;
    f->setOsKeySec(keySec);
    f->osKeyLancia = keyLancia;
    f->osKeySecLancia = keySecLancia;
    f->osParamLancia = paramLancia;
    try {
        f->osParam = comandoCorr().osParam;
    } catch (...) {
        // The window keeps its parameter.
    }
}

bool richiesta(const QWidget *w, const QString &nome, const std::optional<QString> &caption)
{
    return w && w->objectName().compare(nome, Qt::CaseInsensitive) == 0 &&
           (!caption || w->windowTitle().contains(*caption, Qt::CaseInsensitive));
}

void mostraAvviso(const QString &testo)
{
    frmMsgCom::msgCom(testo, QStringLiteral("&Ok"), {}, {}, {}, 80, false, 600, {}, 1);
}

// The notices of the electronic-invoice service: element 2 the result code, 3 a text or a count,
// 6 the number sent.
void avvisoFatture(const QString &comando, const Variant &param)
{
    const QList<Variant> a = param.isArray() ? param.toArray() : QList<Variant>();
    const Variant codice = a.value(2);
    const Variant testo = a.value(3);
    if (UtilComuni::ALong(codice) != 0) {
        QString titolo;
        if (eComando(comando, "FEInvio"))
            titolo = QStringLiteral("Errore nell'invio delle fatture");
        else if (eComando(comando, "FEAttesa"))
            titolo = QStringLiteral("Errore nella richiesta di fatture in attesa");
        else
            titolo = QStringLiteral("Errore nella richiesta informazioni");
        mostraAvviso(titolo + CRLF + QStringLiteral("Err: ") + codice.toString() + QStringLiteral(" - ") +
                     testo.toString());
        return;
    }
    if (eComando(comando, "FEInvio")) {
        QString t = QStringLiteral("Inviate ") +
                    UtilComuni::Formatta(a.value(6), QStringLiteral("#,##0")).trimmed() +
                    QStringLiteral(" fatture");
        if (!UtilComuni::ValoreVuoto(testo, UtilComuni::TipoTesto))
            t += CRLF + QStringLiteral("Fatture non inviate per errori") + testo.toString();
        mostraAvviso(t);
    } else if (eComando(comando, "FEAttesa")) {
        if (UtilComuni::ADouble(testo) > 0)
            mostraAvviso(QStringLiteral("Ci sono ") + testo.toString() +
                         QStringLiteral(" fatture in attesa"));
    }
}

void ritornoA(const Variant &param)
{
    try {
        const QString nome = param.toString();
        if (UtilComuni::ValoreVuoto(nome, UtilComuni::TipoTesto) || !FunVarie::FormCaricata(nome)) {
            if (aiutoVisibile())
                ggFormAiuto->ButtonComando(QStringLiteral("Aggiorna"));
            if (QWidget *attiva = QApplication::activeWindow())
                attiva->activateWindow();
            return;
        }
        mainStLumbra::ApriFormDaNome(nome, 0, QString(), QString(), QString(), QString());
    } catch (...) {
        // The menu's return to a window never fails the command.
    }
}

} // namespace

namespace UtilClient
{

bool InComando()
{
    return g_inComando > 0;
}

void EseguiComandoMenu(const QString &, const QString &psKeySec, const QString &psCom, const Variant &pvParam,
                       Variant &pvRitComando)
{
    pvRitComando = Variant(QString());
    ++g_inComando;
    struct Uscita {
        ~Uscita() { --g_inComando; }
    } uscita;
    try {
        if (eComando(psCom, "fine")) {
            gbNoRitorno = true;
            g_fineInCorso = true;
            const bool finito = mainStLumbra::FineProgramma();
            g_fineInCorso = false;
            gbNoRitorno = false;
            if (!finito)
                pvRitComando = Variant(gsEsitoFine.isEmpty() ? QStringLiteral("No Chiudi") : gsEsitoFine);
        } else if (eComando(psCom, "esiste")) {
            pvRitComando = Variant(true);
        } else if (eComando(psCom, "ritornoa")) {
            ritornoA(pvParam);
        } else if (eComando(psCom, "attiva")) {
            ggMenuClient->Attiva(psKeySec);
            const ComandoMenu c = comandoCorr();
            mainStLumbra::ApriFormDaNome(UtilComuni::ValoreSwitch(c.osParam, QStringLiteral("F")).trimmed(),
                                         -1, psKeySec, c.osChiLancia, c.osKeySecLancia, c.osParamLancia);
        } else if (eComando(psCom, "preppassaa")) {
            for (QWidget *w : Forms::Elenco()) {
                if (auto *f = qobject_cast<FinestraPrincipale *>(w)) {
                    try {
                        f->PassaA();
                    } catch (...) {
                        // A window that cannot register is left out of the switching.
                    }
                }
            }
        } else if (eComando(psCom, "passaa")) {
            const ComandoMenu c = comandoCorr();
            mainStLumbra::ApriFormDaNome(pvParam.toString(), 0, psKeySec, c.osChiLancia, c.osKeySecLancia,
                                         c.osParamLancia);
        } else if (eComando(psCom, "keyprgprim")) {
            pvRitComando = Variant(gsLanciaKeyPrim);
        } else if (eComando(psCom, "keyprgsec")) {
            pvRitComando = Variant(gsLanciaKeySec);
        } else if (eComando(psCom, "paramprgclie")) {
            pvRitComando = Variant(QStringLiteral("$Default$"));
        } else if (eComando(psCom, "comandoprgclie")) {
            pvRitComando = Variant(QString());
        } else if (eComando(psCom, "FEInvio") || eComando(psCom, "FEAttesa")) {
            avvisoFatture(psCom, pvParam);
        } else if (eComando(psCom, "FEInfo")) {
            try {
                avvisoFatture(psCom, pvParam);
            } catch (...) {
                // Ignored, as the notice is.
            }
        }
    } catch (...) {
        gbNoRitorno = false;
        g_fineInCorso = false;
        pvRitComando = Variant(DatiErrore::Corrente().Testo({}, {}, {}, {}));
    }
}

bool ApriFormComando(FinestraPrincipale *&pgForm, const QString &psNomeForm, int pbUsaTipoForm,
                     const QString &psKeySec, const QString &psKeyLancia, const QString &psKeySecLancia,
                     const QString &psParamLancia, int pbMostra, const std::optional<QString> &pvCaption)
{
    bool aiutoNascosto = false;
    const int indice = FunVarie::IndiceForm(psNomeForm, pvCaption);
    if (indice > 0) {
        QWidget *w = Forms::Finestra(indice);
        if (auto *f = qobject_cast<FinestraPrincipale *>(w))
            pgForm = f;
        if (w->isHidden())
            w->show();
        QWidget *attiva = QApplication::activeWindow();
        const bool modale = FinestreModali::Aperta() != nullptr;
        if (richiesta(attiva, psNomeForm, pvCaption) && !modale) {
            if (aiutoVisibile() && ggFormAiuto->DaiFuoco())
                return true;
            attiva->activateWindow();
            passaMembri(attiva, psKeySec, psKeyLancia, psKeySecLancia, psParamLancia);
            return true;
        }
        if (!modale) {
            w->raise();
            w->activateWindow();
            passaMembri(w, psKeySec, psKeyLancia, psKeySecLancia, psParamLancia);
            return true;
        }
        // A modal window holds the focus.
        QWidget *perAiuto = aiutoVisibile() ? ggFormAiuto->ofrmAttiva() : nullptr;
        if (aiutoVisibile() && !(perAiuto && richiesta(perAiuto, psNomeForm, {}))) {
            ggFormAiuto->HideFrm();
            QCoreApplication::processEvents();
            aiutoNascosto = true;
        } else {
            QWidget *m = FinestreModali::Aperta();
            m->activateWindow();
            passaMembri(m, psKeySec, psKeyLancia, psKeySecLancia, psParamLancia);
            return true;
        }
    }

    if (!pgForm)
        return false;
    QPointer<FinestraPrincipale> f(pgForm);
    try {
        if (aiutoVisibile()) {
            ggFormAiuto->HideFrm();
            QCoreApplication::processEvents();
            aiutoNascosto = true;
        }
        const ComandoMenu c = comandoCorr();
        const int stato = !UtilComuni::ValoreVuoto(gsMassimizzato, UtilComuni::TipoDouble)
                              ? UtilComuni::AInteger(gsMassimizzato)
                              : UtilComuni::AInteger(c.osTipoForm);
        f->setOsKeySec(psKeySec);
        f->osKeyLancia = psKeyLancia;
        f->osKeySecLancia = psKeySecLancia;
        f->osParamLancia = psParamLancia;
        f->osParam = c.osParam;
        if (!Forms::Caricata(f))
            f->Form_Load();
        if (f->oiLoadOk() == -1) {
            // The window's failed load sets the no-return flag for its own unload; it is cleared
            // once that window is gone, so the next window to close still hands control back.
            gbNoRitorno = true;
            Forms::Scarica(f);
            gbNoRitorno = false;
            pgForm = nullptr;
            mainStLumbra::RichiestaChiusura(-1);
            return false;
        }
        if (pbMostra == -1) {
            qint32 risposta = 0;
            UtilComuni::MostraForm(f, pbUsaTipoForm != 0 ? stato : -1, 0, -1, &risposta);
            const qint32 n = UtilComuni::NumeroErrore(risposta);
            if (n < 0) {
                ErroreAlMenu(QStringLiteral("Impossibile aprire il programma richiesto"), -(n + 100));
                Forms::Scarica(f);
                pgForm = nullptr;
                return false;
            }
        }
        if (aiutoNascosto && ggFormPrinc) {
            ggFormPrinc->oiFlagVarie = 1;
            ggFormPrinc->osNomeForm = psNomeForm;
            ggFormPrinc->TimVarie->start();
        }
        return true;
    } catch (...) {
        const DatiErrore e = DatiErrore::Corrente();
        if (e.numero != UtilComuni::ErrFinestraScaricata && e.numero != UtilComuni::ErrOggettoNonImpostato) {
            ErroreAlMenu({}, {}, {}, {}, e);
            mainStLumbra::RichiestaChiusura(0);
        }
        return false;
    }
}

void UnloadForm(FinestraPrincipale *pgForm, int pbRitorno)
{
    if (pbRitorno != 0 && !gbNoRitorno) {
        if (UtilComuni::ValoreVuoto(pgForm->osKeyLancia, UtilComuni::TipoTesto))
            mainStLumbra::RitornaMenu();
        else
            RilanciaChiamante(pgForm->osKeyLancia, pgForm->osKeySecLancia, pgForm->osParamLancia);
    }
    // With several windows open, "fine" keeps the flag for the windows that close after this one.
    if (!g_fineInCorso)
        gbNoRitorno = false;
    mainStLumbra::RichiestaChiusura(0);
    try {
        const QString keySec = pgForm->osKeySec();
        if (!keySec.isEmpty() && ggMenuClient)
            ggMenuClient->FineFunzione(keySec);
    } catch (...) {
        // The menu may be gone: the window closes all the same.
    }
}

void RilanciaChiamante(const QString &psKeyLancia, const QString &psKeySecLancia,
                       const QString &psParamLancia)
{
    if (ggMenuClient)
        ggMenuClient->LanciaPrg(psKeyLancia, psKeySecLancia, psParamLancia);
}

void TornaAlMenu()
{
    try {
        if (!ggMenuClient)
            throw std::runtime_error("menu");
        ggMenuClient->MostraMenu(QStringLiteral("Tutti"));
    } catch (...) {
        Messaggi::Mostra(QStringLiteral("Il menu non è più disponibile"), {QStringLiteral("OK")});
    }
}

} // namespace UtilClient
