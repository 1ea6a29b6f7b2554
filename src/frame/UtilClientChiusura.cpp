#include "AziendaUtilFinestre.h"
#include "FinestraBase.h"
#include "FinestreModali.h"
#include "Forms.h"
#include "FunVarieFinestre.h"
#include "Globali.h"
#include "Messaggi.h"
#include "UtilClient.h"
#include "UtilClientFrame.h"
#include "UtilComuniFinestre.h"
#include "frmPrincipale.h"
#include "mainStLumbraAvvio.h"
#include "mainStLumbraChiusura.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace
{

// Releases the objects and unloads the hidden main window. Inside a menu command the release
// waits for the command's answer to leave, or the menu would never receive it.
void rilasciaEScarica()
{
    auto fine = [] {
        mainStLumbra::RilasciaOggetti();
        if (ggFormPrinc)
            ggFormPrinc->Scarica();
    };
    if (UtilClient::InComando())
        QTimer::singleShot(0, qApp, fine);
    else
        fine();
}

} // namespace

namespace mainStLumbra
{

void RichiestaChiusura(int immediata)
{
    UtilClient::AvviaChiusura(immediata);
}

bool TentaChiusura(int &piChiudi)
{
    if (piChiudi == 0) {
        FineProgramma();
        return true;
    }
    bool vivi = false;
    try {
        vivi = UtilComuni::FormChiudibili(Forms::Elenco());
    } catch (...) {
        vivi = false;
    }
    if (vivi) {
        piChiudi = 0;
        return false;
    }
    FineProgramma();
    piChiudi = 0;
    return true;
}

bool FineProgramma()
{
    return UtilClient::TerminaProgramma();
}

bool ChiudiForms(const std::optional<QString> &pvCaptionEscl)
{
    const QString escl = pvCaptionEscl.value_or(QString());
    bool risposta = true;
    bool aiuto = false;
    try {
        QList<QPointer<QWidget>> passate;
        for (;;) {
            QWidget *prossima = nullptr;
            const QList<QWidget *> forms = Forms::Elenco();
            for (int i = int(forms.size()) - 1; i >= 0; --i) {
                QWidget *w = forms.at(i);
                if (passate.contains(w))
                    continue;
                if (w->windowTitle().compare(escl, Qt::CaseInsensitive) == 0) {
                    passate << w;
                    continue;
                }
                if (w->windowTitle().compare(QLatin1String("Aiuto"), Qt::CaseInsensitive) == 0) {
                    passate << w;
                    aiuto = true;
                    continue;
                }
                prossima = w;
                break;
            }
            if (!prossima)
                break;
            const int prima = Forms::Conta();
            Forms::Scarica(prossima);
            if (Forms::Conta() >= prima) {
                const QList<QWidget *> rimaste = Forms::Elenco();
                if (rimaste.size() > 1)
                    rimaste.last()->show();
                return false;
            }
        }
        if (aiuto) {
            for (QWidget *w : Forms::Elenco()) {
                if (w->windowTitle().compare(QLatin1String("Aiuto"), Qt::CaseInsensitive) != 0)
                    continue;
                const int prima = Forms::Conta();
                QMetaObject::invokeMethod(w, "ChiudiAiuto");
                if (Forms::Conta() >= prima) {
                    w->show();
                    return false;
                }
            }
        }
    } catch (...) {
        return risposta;
    }
    return risposta;
}

void RilasciaOggetti()
{
    UtilClient::FineSessione();
}

void RilasciaSicuro(bool pbRilascia)
{
    if (!pbRilascia)
        return;
    try {
        RilasciaOggetti();
    } catch (...) {
        // The objects are being abandoned anyway.
    }
}

bool ChiusuraForzata()
{
    if (ggFormPrinc) {
        ggFormPrinc->oiChiudi = 0;
        ggFormPrinc->timChiudi->start();
    }
    return true;
}

void RitornaMenu()
{
    UtilClient::TornaAlMenu();
}

} // namespace mainStLumbra

namespace UtilClient
{

void AvviaChiusura(int piSubito)
{
    try {
        if (piSubito == -1) {
            int chiudi = 1;
            mainStLumbra::TentaChiusura(chiudi);
            return;
        }
        if (!ggFormPrinc)
            throw std::runtime_error("frmPrincipale");
        ggFormPrinc->oiChiudi = 1;
        ggFormPrinc->oiTmpAttesa = 100;
        ggFormPrinc->timChiudi->stop();
        ggFormPrinc->timChiudi->setInterval(1);
        ggFormPrinc->timChiudi->start();
    } catch (...) {
        Messaggi::Mostra(QStringLiteral("Non riesco a chiudere il programma"), {QStringLiteral("OK")});
    }
}

bool TerminaProgramma()
{
    // A reason left by an earlier attempt says nothing about this one.
    gsEsitoFine.clear();
    QCoreApplication::processEvents();
    if (!ggFormPrinc)
        return false;
    const QList<QWidget *> finestre = Forms::Elenco();
    const bool attende = std::any_of(finestre.cbegin(), finestre.cend(), [](QWidget *w) {
        const auto *f = qobject_cast<FinestraBase *>(w);
        return f && f->AttendeRisposta();
    });
    if (FinestreModali::Aperta() || attende) {
        gsEsitoFine = QStringLiteral("Maschera Modal");
        return false;
    }
    ggFormPrinc->show();
    ggFormPrinc->repaint();
    if (!mainStLumbra::ChiudiForms(ggFormPrinc->windowTitle())) {
        // The end was refused (a print still open): the program goes on, and says nothing of an end.
        if (ggFormPrinc)
            ggFormPrinc->hide();
        return false;
    }
    try {
        rilasciaEScarica();
    } catch (...) {
        FunVarie::MsgErrore();
        return false;
    }
    return true;
}

void FineSessione()
{
    try {
        mainStLumbra::Rilascia();
    } catch (...) {
        // Ending: nothing left to report to.
    }
}

void MsgEChiudi(const QString &psMsg, int pvBottoni, bool pbChiudi)
{
    AziendaUtil::ChiudiAvvisoCaricamento();
    try {
        const QList<QWidget *> forms = Forms::Elenco();
        if (forms.size() > 2)
            forms.at(2)->show();
        else if (ggFormPrinc)
            ggFormPrinc->show();
        Messaggi::Icona icona = Messaggi::Icona::Nessuna;
        switch (pvBottoni & 0x70) {
        case 16:
            icona = Messaggi::Icona::Critica;
            break;
        case 32:
            icona = Messaggi::Icona::Domanda;
            break;
        case 48:
            icona = Messaggi::Icona::Esclamazione;
            break;
        case 64:
            icona = Messaggi::Icona::Informazione;
            break;
        default:
            break;
        }
        Messaggi::Mostra(psMsg, {QStringLiteral("OK")}, icona);
        if (ggFormPrinc)
            ggFormPrinc->hide();
    } catch (...) {
        try {
            ErroreAlMenu(psMsg, DatiErrore::Corrente().numero);
        } catch (...) {
            // The menu is gone as well.
        }
    }
    if (pbChiudi)
        mainStLumbra::RichiestaChiusura(0);
}

} // namespace UtilClient
