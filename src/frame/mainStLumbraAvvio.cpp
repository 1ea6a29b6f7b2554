/*
 * Starts the program in three stages, each with its own error handling: the link to the menu, the
 * launch command, then the database, the settings and the first window. The globals ggMenuClient
 * and ggDbase are plain pointers to objects reached through the two unique pointers kept here, so
 * Rilascia has to clear both sides together. A window name passes through ApriFormDaNome, which
 * looks it up in a fixed table and prefers a creator registered under that name. Wiring and
 * registrations therefore have to be in place before the start runs.
 */
#include "mainStLumbraAvvio.h"

#include "AziendaUtilAvvio.h"
#include "AziendaUtilDitta.h"
#include "AziendaUtilParametri.h"
#include "ComandoMenu.h"
#include "DbConnessioni.h"
#include "ErroreMenu.h"
#include "ErroreProgramma.h"
#include "FinestraPrincipale.h"
#include "FinestreModali.h"
#include "Forms.h"
#include "FunVarieFinestre.h"
#include "FunVarieIni.h"
#include "Globali.h"
#include "MenuClient.h"
#include "Messaggi.h"
#include "MessaggiFinestre.h"
#include "PercorsiWindows.h"
#include "RisVid.h"
#include "UtilClientFrame.h"
#include "UtilComuni.h"
#include "frmConn.h"
#include "frmPrincipale.h"
#include "mainStLumbraChiusura.h"
#include "mainStLumbraRilascio.h"
#include "scMenuComandiClie.h"
#include "utilprgDb.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <new>

namespace
{

const QString CRLF = QStringLiteral("\r\n");

std::unique_ptr<scMenuComandiClie> ggMenuComandi;
std::unique_ptr<DbConnessioni> dbase;

struct Voce {
    const char *nome;
    std::function<FinestraPrincipale *()> crea;
};

// The names in the order they are compared. A subsystem registers its real window under the
// name; until then (a frame without that subsystem, as in the frame's own tests) the name opens
// an empty main window with the real one's name, caption and help page.
const QList<Voce> &Voci()
{
    // Built once, at the first call, and never changed afterwards, so ApriFormDaNome may keep a
    // pointer to an entry.
    static const QList<Voce> voci = [] {
        struct Vuota {
            const char *nome, *classe, *caption;
            int aiuto;
        };
        static const Vuota vuote[] = {
            {"FrmStaGioBol", "FrmStaGioBol", "Stampa Giornale Bollato", 50300},
            {"FrmStaRegIva", "FrmStaRegIva", "Stampa Registri IVA", 50350},
            {"FrmChiuIva", "frmChiuIva", "Chiusura IVA", 44800},
            {"FrmChiRiep", "FrmChiRiep", "Stampa Chiusura Iva Riepilogativa", 44810},
            {"FrmRegIvaMargine", "FrmRegIvaMargine", "Stampa Registri IVA Beni usati", 50355},
            {"frmStaIvaCassa", "frmStaIvaCassa", "Stampa situazione fatture iva per cassa", 44028},
        };
        QList<Voce> l;
        // Each creator captures its own copy of the row. The entry "FrmChiuIva", for instance,
        // makes a window with class name "frmChiuIva" and help context 44800.
        for (const Vuota &v : vuote)
            l.append({v.nome, [v] {
                          auto *f = new FinestraPrincipale(QString::fromLatin1(v.classe),
                                                           QString::fromLatin1(v.caption));
                          f->HelpContextID = v.aiuto;
                          return f;
                      }});
        return l;
    }();
    return voci;
}

// The program's wiring of the services above the frame.
struct Cablaggi {
    std::function<void()> collega;
    std::function<void()> rilascia;
};

// A static inside a function is built at its first use, so the wiring can be set from any point of
// the program without depending on the order in which globals are initialised.
Cablaggi &Cablaggio()
{
    static Cablaggi c;
    return c;
}

// Windows registered by the subsystems, by name in lower case.
QHash<QString, std::function<FinestraPrincipale *()>> &Registrate()
{
    static QHash<QString, std::function<FinestraPrincipale *()>> registrate;
    return registrate;
}

void MsgEChiudi(const QString &testo)
{
    UtilClient::MsgEChiudi(testo, 0, true);
}

// Gives a menu error the number MessaggioStadio3 works with: a refused call or a protocol error
// becomes 440, every other code the invalid-call error.
int NumeroDi(const ErroreMenu &e)
{
    switch (e.codice()) {
    case ErroreMenu::Codice::Rifiutato:
    case ErroreMenu::Codice::Protocollo:
        return 440; // the automation error of a call the menu refused
    default:
        return UtilComuni::ErrChiamataNonValida;
    }
}

// Chooses the message of a failed third stage; the first test that fits wins. The two known
// numbers have fixed texts that ignore the description. Otherwise the description is shown,
// preceded by the number unless NumeroErrore reduces it to 0.
void MessaggioStadio3(int numero, const QString &descrizione)
{
    if (numero == UtilComuni::NumeroErrore(UtilComuni::ErrChiamataNonValida))
        Messaggi::Mostra(QStringLiteral("Il menu principale non è in esecuzione") + CRLF +
                             QStringLiteral("Questo programma non può essere eseguito autonomamente"),
                         {QStringLiteral("OK")}, Messaggi::Icona::Critica);
    else if (numero == UtilComuni::NumeroErrore(UtilComuni::ErrMemoriaEsaurita))
        Messaggi::Mostra(QStringLiteral("Memoria esaurita") + CRLF +
                             QStringLiteral("Chiudere qualche programma e riprovare"),
                         {QStringLiteral("OK")}, Messaggi::Icona::Critica);
    else if (const int n = UtilComuni::NumeroErrore(numero); n != 0)
        Messaggi::Mostra(QStringLiteral("Errore (") + QString::number(n) + QStringLiteral("): ") +
                             descrizione + CRLF +
                             QStringLiteral("Probabilmente il menù non è stato avviato correttamente"),
                         {QStringLiteral("OK")});
    else
        Messaggi::Mostra(descrizione + CRLF +
                             QStringLiteral("Probabilmente il menù non è stato avviato correttamente"),
                         {QStringLiteral("OK")});
}

// A start that failed: the objects are released and the hidden main window goes, since the
// program ends without running its event loop.
bool AvvioFallito()
{
    // The release comes before the delete, so whatever Rilascia calls still finds the main window.
    // The result is always false, which lets a caller return it directly.
    mainStLumbra::Rilascia();
    delete ggFormPrinc;
    return false;
}

// Steps 6 to 20 of the start, under the third error stage.
bool AvvioStadio3(qint32 numPrg, const QString &nomePrg, const ComandoMenu &lancio)
{
    // A path that Traduci cannot convert leaves gsFileIni empty instead of stopping the start.
    gsFileIni = PercorsiWindows::Traduci(ggMenuClient->PathIniTerminale()).value_or(QString());
    AziendaUtil::MostraInfoConn(true, true);
    gsNomeDBAzie = AziendaUtil::LeggiParMenu(QStringLiteral("NomeDBAzie")).toString();
    gsConnectDBAzie = AziendaUtil::LeggiParMenu(QStringLiteral("ConnectDBAzie")).toString();

    utilprg::ArgApriDbAzienda arg;
    arg.noChiaviIni = true;
    // Read-only is requested just when the RO switch of the launch parameters yields "/RO", in
    // capitals or not; any other result leaves soloLettura false.
    arg.soloLettura = UtilComuni::ValoreSwitch(lancio.osParam, QStringLiteral("RO"))
                          .compare(QStringLiteral("/RO"), Qt::CaseInsensitive) == 0;
    if (utilprg::ApriDbAzienda(*ggDbase, gsConnAzie, arg) != 0)
        return false;
    // A zero return code is not enough: a blank connection string, or one that begins with "Err:",
    // also counts as a failed opening. With "err: xyz" the first four characters are "err:", which
    // matches without regard to case. No message is shown here; the false result makes
    // AvvioProgramma release everything.
    if (gsConnAzie.trimmed().isEmpty() ||
        gsConnAzie.left(4).compare(QLatin1String("Err:"), Qt::CaseInsensitive) == 0)
        return false;

    AziendaUtil::CaricaParDitta();
    // The two sizes are needed only as output arguments and are dropped; just the return value of
    // RisVidDefault is passed on.
    AziendaUtil::CaricaFattoriSchermo([] {
        int larghezza = 0;
        int altezza = 0;
        return FunVarie::RisVidDefault(larghezza, altezza);
    });
    gsDirImmagini = AziendaUtil::CartellaImmagini();
    // Runs after the company settings are loaded and before the first window is opened below, so
    // that window finds the services connected. The function is empty when ImpostaCablaggio was
    // not called.
    if (Cablaggio().collega)
        Cablaggio().collega();

    // The window name comes from the program's own command line, while the launch parameters come
    // from the menu's command. Without an F switch the name is empty and ApriFormDaNome refuses it
    // with its message.
    const QString nomeForm = UtilComuni::ValoreSwitch(gsRigaComando, QStringLiteral("F")).trimmed();
    AziendaUtil::RegistraProgramma(numPrg, nomePrg);
    FunVarie::LeggiIni(QStringLiteral("Parametri Generali"), QStringLiteral("BeepCome"), QString(),
                       gsBeepCome);
    gsDataMinima = AziendaUtil::LeggiParPers(QStringLiteral("Tutti"), QStringLiteral("DataMinima"),
                                             Variant("01/01/1900"))
                       .toString();
    // The outcome of the first window is the outcome of the whole stage: if it does not open, the
    // start counts as failed.
    return mainStLumbra::ApriFormDaNome(nomeForm, -1, gsKeySecPrg, lancio.osChiLancia, lancio.osKeySecLancia,
                                        lancio.osParamLancia);
}

} // namespace

namespace AziendaUtil
{

bool AvvioProgramma(qint32 numPrg, const QString &nomePrg)
{
    gsCodAiuto = QStringLiteral("p");
    giSuona = 0;
    gsEsitoFine.clear();
    // The first argument, the program itself, is dropped and the others are joined by single
    // spaces: prog, A, B gives "A B". The switches M, P and F are all read from this string.
    gsRigaComando = QCoreApplication::arguments().mid(1).join(u' ');
    gsIstanzaMenu = UtilComuni::ValoreSwitch(gsRigaComando, QStringLiteral("M")).trimmed();
    DividiChiavePrg(UtilComuni::ValoreSwitch(gsRigaComando, QStringLiteral("P")), gsKeyPrg, gsKeySecPrg);
    MessaggiFinestre::Installa();
    FinestreModali::Installa();
    mainStLumbra::ImpostaRilascio(mainStLumbra::Rilascia);
    // The end may come before the event loop runs (a first window that fails to load): the exit
    // waits for the loop, which would ignore it otherwise.
    frmPrincipale::Carica([] {
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    });

    // Stage 1: the menu link.
    try {
        ggMenuComandi = std::make_unique<scMenuComandiClie>();
        // The dispatcher is set before the connection is made, so that a command arriving as soon
        // as the link is up already has a receiver.
        ggMenuComandi->ImpostaSmistatore(mainStLumbra::SmistaComando);
        ggMenuClient = ggMenuComandi->ogMenuClient();
        // A connection refused through the return value is thrown, so it ends in the same handler
        // as an error thrown by the calls around it.
        if (!ggMenuClient->Connetti(gsIstanzaMenu, gsKeyPrg, gsKeySecPrg))
            throw ggMenuClient->ultimoErrore();
        gsProcCorr =
            ggMenuClient->Richiesta(QStringLiteral("PrepProcCorr"), QStringLiteral("Tutti")).toString();
    } catch (const std::exception &) {
        Messaggi::Mostra(QStringLiteral("Il menu principale non è in esecuzione") + CRLF +
                         QStringLiteral("Questo programma non può essere eseguito autonomamente"));
        return AvvioFallito();
    }

    // Stage 2: the launch object.
    ComandoMenu lancio;
    try {
        lancio = ggMenuClient->ComandoCorr();
        gsFileHelp = UtilComuni::ValoreSwitch(lancio.osParam, QStringLiteral("H")).trimmed();
    } catch (const std::exception &) {
        Messaggi::Mostra(QStringLiteral("Problemi col collegamento col menù") + CRLF +
                         QStringLiteral("Forse questo programma non è stato lanciato correttamente"));
        return AvvioFallito();
    }

    // Stage 3: everything else.
    bool ok = false;
    // The handlers go from the specific types to the general one, because the first that fits is
    // taken. std::bad_alloc derives from std::exception and, if placed after it, would be reported
    // as error 440 instead of as exhausted memory.
    try {
        dbase = std::make_unique<DbConnessioni>();
        ggDbase = dbase.get();
        ok = AvvioStadio3(numPrg, nomePrg, lancio);
    } catch (const ErroreProgramma &e) {
        MessaggioStadio3(e.numero(), e.descrizione());
    } catch (const ErroreMenu &e) {
        MessaggioStadio3(NumeroDi(e), e.descrizione());
    } catch (const UtilComuni::ErroreConversione &e) {
        MessaggioStadio3(e.numero(), e.descrizione());
    } catch (const std::bad_alloc &) {
        MessaggioStadio3(UtilComuni::ErrMemoriaEsaurita, QString());
    } catch (const std::exception &e) {
        MessaggioStadio3(440, QString::fromUtf8(e.what()));
    }
    // AvvioFallito runs only when ok is false, which covers both a caught exception and a stage
    // that returned false without throwing.
    return ok || AvvioFallito();
}

} // namespace AziendaUtil

namespace mainStLumbra
{

bool Main()
{
    return AziendaUtil::AvvioProgramma(35, QString());
}

void ImpostaCablaggio(std::function<void()> collega, std::function<void()> rilascia)
{
    // Either function may be empty, as both are tested before they are called. A second call
    // replaces the pair.
    Cablaggio() = Cablaggi{std::move(collega), std::move(rilascia)};
}

void RegistraFinestra(const QString &nomeForm, std::function<FinestraPrincipale *()> crea)
{
    // The key is put in lower case to match the lookup in ApriFormDaNome, and a later registration
    // under the same name replaces the earlier one. A name that is not in Voci is stored but never
    // reached, since the table is searched first.
    Registrate().insert(nomeForm.toLower(), std::move(crea));
}

FinestraPrincipale *FinestraAperta(const QString &nome)
{
    for (QWidget *w : Forms::Elenco()) {
        // The cast gives null for a form that is not a main window, and such a form is passed
        // over.
        auto *f = qobject_cast<FinestraPrincipale *>(w);
        if (f && f->objectName().compare(nome, Qt::CaseInsensitive) == 0)
            return f;
    }
    return nullptr;
}

bool ApriFormDaNome(const QString &nomeForm, int usaTipoForm, const QString &keySec, const QString &keyLancia,
                    const QString &keySecLancia, const QString &paramLancia)
{
    const QString nome = nomeForm.trimmed();
    const Voce *scelta = nullptr;
    for (const Voce &v : Voci()) {
        // The whole name has to match, apart from case; an empty one never does.
        if (!nome.isEmpty() && nome.compare(QLatin1String(v.nome), Qt::CaseInsensitive) == 0) {
            scelta = &v;
            break;
        }
    }
    if (!scelta) {
        MsgEChiudi(QStringLiteral("La form richiesta e' inesistente"));
        return false;
    }
    // The summary settlement is refused before any window is created unless the menu's parameter
    // is "S" or "s"; an empty value or "N" stops here.
    if (qstrcmp(scelta->nome, "FrmChiRiep") == 0 &&
        AziendaUtil::LeggiParMenu(QStringLiteral("CoGe.MultiAttivita"))
                .toString()
                .compare(QLatin1String("S"), Qt::CaseInsensitive) != 0) {
        MsgEChiudi(QStringLiteral("Programma abilitato solo in presenza di più attività iva"));
        return false;
    }

    // A window already open is reused. Otherwise the registered creator is preferred, found under
    // the lower-case name ("FrmChiuIva" is looked up as "frmchiuiva"), and the table's own creator
    // is the fallback.
    FinestraPrincipale *f = FinestraAperta(QLatin1String(scelta->nome));
    if (!f) {
        const auto registrata = Registrate().constFind(QString::fromLatin1(scelta->nome).toLower());
        f = registrata != Registrate().constEnd() ? (*registrata)() : scelta->crea();
    }
    // The guarded pointer turns null if the window is destroyed during ApriFormComando, so the
    // check after the call does not touch a deleted object.
    QPointer<FinestraPrincipale> creata(f);
    const bool aperta = UtilClient::ApriFormComando(f, nomeForm, usaTipoForm, keySec, keyLancia, keySecLancia,
                                                    paramLancia, -1);
    // A new window that was not loaded goes with it.
    if (creata && !Forms::Caricata(creata))
        creata->deleteLater();
    return aperta;
}

void SmistaComando(const QString &idMenu, const QString &keySec, const QString &comando,
                   const Variant &parametro, Variant &ritComando)
{
    UtilClient::EseguiComandoMenu(idMenu, keySec, comando, parametro, ritComando);
}

void Rilascia()
{
    // The wired services are released first, while the database and the menu link still exist.
    // This also happens after a start that failed before collega ran, and again at each further
    // call, so rilascia has to cope with both.
    if (Cablaggio().rilascia)
        Cablaggio().rilascia();
    frmConn::Scarica();
    // The global is cleared before its owner destroys the connections, so no code running
    // meanwhile finds a pointer to a dying object.
    ggDbase = nullptr;
    dbase.reset();
    // After a failure early in the first stage there may be no menu object yet. When there is one,
    // the link is closed before the object that holds it is destroyed.
    if (ggMenuComandi && ggMenuComandi->ogMenuClient())
        ggMenuComandi->ogMenuClient()->Disconnetti();
    ggMenuClient = nullptr;
    ggMenuComandi.reset();
}

} // namespace mainStLumbra
