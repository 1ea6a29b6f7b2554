#include "AziendaUtilStampeEmail.h"

#include "AmbienteStampanti.h"
#include "AziendaUtilStampeFinestre.h"
#include "AziendaUtilStampeStampanti.h"
#include "DbConnessioni.h"
#include "ErroreEmail.h"
#include "IAiutoEmailCliente.h"
#include "IRichiestaDatiEmail.h"
#include "IniDueFile.h"
#include "MenuClient.h"
#include "OpzSta.h"
#include "ProtocolloMenu.h"
#include "Stampa.h"
#include "UtilComuni.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSqlQuery>
#include <QWidget>

namespace AziendaUtilStampe
{
namespace
{
constexpr int kPrimoTesto = 1;
constexpr int kUltimoTesto = 5;

IRichiestaDatiEmail *gRichiesta = nullptr;
IAiutoEmailCliente *gAiuto = nullptr;

Variant ParametroMenu(const QString &psNome)
{
    MenuClient *menu = Ambiente().menu;
    return menu ? menu->LeggiParam(psNome, QString()) : Variant(QString());
}

QString ParametroPersonale(const QString &psSezione, const QString &psChiave, const QString &psPredefinito)
{
    MenuClient *menu = Ambiente().menu;
    if (!menu)
        return psPredefinito;
    const QString v =
        menu->LeggiParam(QStringLiteral("Personal.") + psSezione + QStringLiteral(".§") + psChiave,
                         psPredefinito)
            .toString();
    return v == ProtocolloMenu::NonImpostato() ? psPredefinito : v;
}

bool Uguale(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Subject and text of pair n of the "PdfEmail" memo row of the common database; both
// empty for n outside 1 to 5 or a missing row.
std::pair<QString, QString> TestiEmail(int piNumero)
{
    if (piNumero < kPrimoTesto || piNumero > kUltimoTesto)
        return {};
    AmbienteStampanti &a = Ambiente();
    if (a.connMenu.isEmpty() && a.apriDbMenu)
        a.connMenu = a.apriDbMenu();
    if (!a.db || a.connMenu.isEmpty())
        return {};
    QSqlQuery q(a.db->DatabaseDao(a.connMenu));
    q.prepare(QStringLiteral("SELECT Descr%1, Memo%1 FROM Appoggio WHERE Codice = ?").arg(piNumero));
    q.addBindValue(QStringLiteral("PdfEmail"));
    if (!q.exec() || !q.next())
        return {};
    return {q.value(0).toString(), q.value(1).toString()};
}

bool VeroEmail(const Variant &v)
{
    const QString s = v.toString().trimmed();
    return Uguale(s, QStringLiteral("S")) || v.toBool();
}

template <typename T> T *Figlio(QWidget *pgFinestra, const QString &psNome)
{
    if (!pgFinestra)
        return nullptr;
    for (T *w : pgFinestra->findChildren<T *>())
        if (Uguale(w->objectName(), psNome))
            return w;
    return nullptr;
}
} // namespace

void ImpostaRichiestaDatiEmail(IRichiestaDatiEmail *pgRichiesta)
{
    gRichiesta = pgRichiesta;
}

void ImpostaAiutoEmailCliente(IAiutoEmailCliente *pgAiuto)
{
    gAiuto = pgAiuto;
}

// ---- PDF printer ---------------------------------------------------------------------

bool ImpostaStampantePdf(QString &psNome, OpzSta &pgOpzSta, bool pbIndietro)
{
    if (pbIndietro) {
        if (!Uguale(pgOpzSta.osNomeStampante, psNome))
            return false;
        psNome = IniDueFile(Ambiente().fileIni, Ambiente().fileIniCom)
                     .valore(pgOpzSta.osChiaveSta, QStringLiteral("NomeStampante"));
        if (psNome.isEmpty()) {
            QString nome, mancante, porta;
            LeggiStampanteDef(nome, mancante, porta);
            pgOpzSta.osNomeStampante = nome.isEmpty() ? mancante : nome;
            pgOpzSta.osNomePorta = porta;
            return true;
        }
    }
    for (const StampanteInstallata &s : StampantiInstallate()) {
        if (Uguale(s.DeviceName, psNome)) {
            pgOpzSta.osNomeStampante = s.DeviceName;
            pgOpzSta.osNomePorta = s.Port;
            pgOpzSta.ScriviValore(QStringLiteral("NumCassetto"), 12, Variant(qint16(0)));
            pgOpzSta.ScriviValore(QStringLiteral("NumTipoCarta"), 12, Variant(qint16(0)));
            return true;
        }
    }
    if (StampantePdf(psNome)) {
        // The engine writes the PDF itself: no queue, no port, no tray.
        pgOpzSta.osNomeStampante = psNome.trimmed();
        pgOpzSta.osNomePorta.clear();
        pgOpzSta.ScriviValore(QStringLiteral("NumCassetto"), 12, Variant(qint16(0)));
        pgOpzSta.ScriviValore(QStringLiteral("NumTipoCarta"), 12, Variant(qint16(0)));
        return true;
    }
    QString driver;
    const QString porta = LeggiPortaStampante(psNome, driver);
    if (porta.isEmpty())
        return false;
    pgOpzSta.osNomeStampante = psNome;
    pgOpzSta.osNomePorta = porta;
    return true;
}

// ---- settings ------------------------------------------------------------------------

QString LeggiParEmail(const QString &psNome)
{
    const bool oggetto = Uguale(psNome, QStringLiteral("EmailOggetto"));
    if (oggetto || Uguale(psNome, QStringLiteral("EmailTesto"))) {
        // Not a number (or unset) means no text, as 0 does.
        const int n = UtilComuni::AInteger(ParametroMenu(QStringLiteral("EmailNumTesto")));
        const auto testi = TestiEmail(n);
        return oggetto ? testi.first : testi.second;
    }
    const QString valore = ParametroMenu(psNome).toString();
    if (Uguale(psNome, QStringLiteral("EmailInd")) || Uguale(psNome, QStringLiteral("EmailReplay")))
        return IndirizzoDecorato(valore, ParametroMenu(QStringLiteral("EmailTipoInvio")).toString(),
                                 ParametroMenu(QStringLiteral("EmailCentro")).toString());
    return valore;
}

void LeggiTitoliMenu(OpzSta &pgOpzSta, const QString &psKeySec)
{
    const QString sql = QStringLiteral("SELECT * From MenuDett") + QStringLiteral(" WHERE Chiave=") +
                        UtilComuni::LiteraleSql(Ambiente().keyPrg, UtilComuni::TipoTesto) +
                        QStringLiteral(" AND ChiaveSec=") +
                        UtilComuni::LiteraleSql(psKeySec, UtilComuni::TipoTesto);
    const Variant r = ParametroMenu(QStringLiteral("GetParamDbMenu") + QStringLiteral("§~") + sql +
                                    QStringLiteral("§~") + QStringLiteral("Caption,DescPrg"));
    // The menu answers an array whose element 1 is the caption and element 2 the description.
    if (!r.isArray() || r.toArray().size() < 2) {
        pgOpzSta.ScriviValore(QStringLiteral("StampaCaption"), 12, QString());
        pgOpzSta.ScriviValore(QStringLiteral("StampaDescPrg"), 12, QString());
        return;
    }
    const QString caption = r.toArray().at(1).toString();
    const QString desc = r.toArray().size() > 2 ? r.toArray().at(2).toString() : QString();
    pgOpzSta.ScriviValore(QStringLiteral("StampaCaption"), 12, caption);
    pgOpzSta.ScriviValore(QStringLiteral("StampaDescPrg"), 12, desc.isEmpty() ? caption : desc);
}

// ---- the e-mail of a print -----------------------------------------------------------

QString SenzaACapo(const QString &psTesto)
{
    QString t = psTesto;
    t.remove(u'\r');
    t.replace(u'\n', u' ');
    return t;
}

QString IndirizzoDecorato(const QString &psIndirizzo, const QString &psTipoInvio, const QString &psCentro)
{
    const QString tipo = psTipoInvio.trimmed();
    if (psIndirizzo.isEmpty() || Uguale(tipo, QStringLiteral("S")) || Uguale(tipo, QStringLiteral("E")))
        return psIndirizzo;
    return u'"' + psCentro + QStringLiteral("\" <") + psIndirizzo + u'>';
}

QString RiempiSegnaposti(const QString &psTesto, const ValoriSegnaposti &v, const QDateTime &pdOra,
                         bool pbOggetto)
{
    const QLocale it(QLocale::Italian, QLocale::Italy);
    const QDate oggi = pdOra.date();
    QList<std::pair<QString, QString>> coppie = {
        {QStringLiteral("PersOgg"), v.persOgg},
        {QStringLiteral("Terminale"), v.terminale},
        {QStringLiteral("Login"), v.login},
        {QStringLiteral("Gruppo"), v.gruppo},
        {QStringLiteral("DescAzie"), v.descAzie},
        {QStringLiteral("CodiceAzie"), v.codiceAzie},
        {QStringLiteral("IdAzienda"), v.idAzienda},
        {QStringLiteral("DescPrg"), v.descPrg},
        {QStringLiteral("Titolo"), v.titolo},
        {QStringLiteral("CodSta"), v.codSta},
        {QStringLiteral("Data"), it.toString(oggi, QStringLiteral("dd/MM/yyyy"))},
        {QStringLiteral("DataRov"), it.toString(oggi, QStringLiteral("yyyyMMdd"))},
        {QStringLiteral("DataLong"), it.toString(oggi, QStringLiteral("dd/MMMM/yyyy"))},
        {QStringLiteral("DataAbb"), it.toString(oggi, QStringLiteral("dd/MMM/yyyy"))},
    };
    if (pbOggetto)
        coppie.append({QStringLiteral("Ora"), pdOra.time().toString(QStringLiteral("hh:mm"))});
    else
        coppie.append({QStringLiteral("OraRid"), pdOra.time().toString(QStringLiteral("hhmm"))});
    QString t = psTesto;
    for (const auto &[nome, valore] : coppie)
        t = UtilComuni::SostituisciTutti(
            {Variant(1), t, QStringLiteral("§") + nome + QStringLiteral("§"), valore, Variant(1)});
    return t;
}

QString TestoDatiMancanti(const QString &psLogin, bool pbPwd, const QString &psServer,
                          const QString &psEmailTo, const QString &psEmailToTemp)
{
    return QStringLiteral("Mancano dati necessari per l'invio dell'email") + QStringLiteral("\r\n") +
           QStringLiteral(" - Login: ") + psLogin + QStringLiteral(" - pwd compilata: ") +
           (pbPwd ? QStringLiteral("Sì") : QStringLiteral("No")) + QStringLiteral(" - SMTP: ") + psServer +
           QStringLiteral(" - Emailto: ") + psEmailTo + QStringLiteral(" - Ind.Temp: ") + psEmailToTemp;
}

void PreparaEmail(const QString &psIndirizzo)
{
    if (!ggStampaCorr || !ggStampaCorr->ogOpzSta)
        return;
    OpzSta &o = *ggStampaCorr->ogOpzSta;
    if (!o.LeggiValore(QStringLiteral("EmailInvia")).toBool())
        return;
    QString login = LeggiParEmail(QStringLiteral("EmailLogin"));
    QString pwd = LeggiParEmail(QStringLiteral("EmailPwd"));
    QString server = LeggiParEmail(QStringLiteral("EmailServerSMTP"));
    QString emailTo = LeggiParEmail(QStringLiteral("EmailTo"));
    QString emailToTemp = o.LeggiValore(QStringLiteral("EmailToTemp")).toString();
    // The password is kept nowhere but in the menu's memory (and the desktop's secret store):
    // without it the user is asked once, and the menu keeps the answer for the session.
    static bool inRichiesta = false;
    if (pwd.isEmpty() && gRichiesta && !inRichiesta) {
        inRichiesta = true;
        const bool dati = gRichiesta->RichDatiEmail(&o);
        inRichiesta = false;
        if (dati) {
            login = LeggiParEmail(QStringLiteral("EmailLogin"));
            pwd = LeggiParEmail(QStringLiteral("EmailPwd"));
            server = LeggiParEmail(QStringLiteral("EmailServerSMTP"));
            emailTo = LeggiParEmail(QStringLiteral("EmailTo"));
            emailToTemp = o.LeggiValore(QStringLiteral("EmailToTemp")).toString();
        }
    }
    if ((psIndirizzo.isEmpty() && emailToTemp.isEmpty() && emailTo.isEmpty()) || server.isEmpty() ||
        pwd.isEmpty() || login.isEmpty())
        throw ErroreEmail(ErroreEmail::DatiMancanti,
                          TestoDatiMancanti(login, !pwd.isEmpty(), server, emailTo, emailToTemp));

    if (psIndirizzo.isEmpty())
        o.ScriviValore(QStringLiteral("EmailTo"), 12,
                       SenzaACapo(!emailToTemp.isEmpty() ? emailToTemp : emailTo));
    else
        o.ScriviValore(QStringLiteral("EmailTo"), 12,
                       SenzaACapo(o.LeggiValore(QStringLiteral("EmailTo")).toString()));
    o.ScriviValore(QStringLiteral("EmailTipoInvio"), 12, LeggiParEmail(QStringLiteral("EmailTipoInvio")));

    ValoriSegnaposti v;
    v.persOgg = LeggiParEmail(QStringLiteral("EmailPersOggetto"));
    v.terminale = Ambiente().menu ? Ambiente().menu->NomeTerminale() : QString();
    v.login = ParametroMenu(QStringLiteral("Login")).toString();
    v.gruppo = ParametroMenu(QStringLiteral("Gruppo")).toString();
    v.descAzie = ParametroMenu(QStringLiteral("descazie")).toString();
    v.codiceAzie = ParametroMenu(QStringLiteral("codiceazie")).toString();
    v.idAzienda = ParametroMenu(QStringLiteral("idazienda")).toString();
    v.descPrg = o.LeggiValore(QStringLiteral("StampaDescPrg")).toString();
    v.titolo = o.LeggiValore(QStringLiteral("StampaCaption")).toString();
    v.codSta = o.osChiaveSta;
    const QDateTime ora = QDateTime::currentDateTime();
    o.ScriviValore(QStringLiteral("EmailOggetto"), 12,
                   SenzaACapo(RiempiSegnaposti(LeggiParEmail(QStringLiteral("EmailOggetto")), v, ora, true)));
    o.ScriviValore(QStringLiteral("EmailTesto"), 12,
                   RiempiSegnaposti(LeggiParEmail(QStringLiteral("EmailTesto")), v, ora, false));

    for (const char *nome :
         {"EmailFileLog", "EmailInd", "EmailCentro", "EmailSMTPtipo", "EmailServerSMTP", "EmailReplay"}) {
        const QString n = QString::fromLatin1(nome);
        o.ScriviValore(n, 12, SenzaACapo(LeggiParEmail(n)));
    }
    o.ScriviValore(QStringLiteral("EmailFlagNotifica"), 12,
                   VeroEmail(ParametroMenu(QStringLiteral("EmailFlagNotifica"))));
    o.ScriviValore(QStringLiteral("EmailLogin"), 12, login);
    o.ScriviValore(QStringLiteral("EmailPwd"), 12, pwd);
    for (const char *nome : {"EmailUsaSSL", "EmailDirStunnel", "EmailNumPorta", "EmailLogSee"}) {
        const QString n = QString::fromLatin1(nome);
        o.ScriviValore(n, 12, ParametroMenu(n));
    }
}

bool RichDatiEmailSta(bool pbPrepara, bool pbPrendiOpz)
{
    if (!gRichiesta)
        return false;
    OpzSta *opz = pbPrendiOpz && ggStampaCorr ? ggStampaCorr->ogOpzSta : nullptr;
    bool risposta = gRichiesta->RichDatiEmail(opz);
    if (pbPrepara && risposta) {
        try {
            PreparaEmail(QString());
        } catch (const std::exception &) {
            risposta = false;
        }
    }
    return risposta;
}

// ---- customer address ----------------------------------------------------------------

int ColonnaEmailPredef(const QString &psValore)
{
    const int n = std::clamp(int(UtilComuni::AInteger(psValore)), 0, 4);
    if (n > 0)
        return n;
    const QString w = psValore.trimmed();
    if (Uguale(w, QStringLiteral("Principale")) || Uguale(w, QStringLiteral("Pri")))
        return 1;
    if (Uguale(w, QStringLiteral("Amministrativo")) || Uguale(w, QStringLiteral("Amm")))
        return 2;
    if (Uguale(w, QStringLiteral("Commerciale")) || Uguale(w, QStringLiteral("Comm")))
        return 3;
    if (Uguale(w, QStringLiteral("Spedizione")) || Uguale(w, QStringLiteral("Sped")))
        return 4;
    return 1;
}

QString SceltaEmailCliente(QWidget *pgFinestra, int piIndice, int piTasto, int piShift, const QString &psTipo,
                           bool pbMantieniCampo, qint16 &piColonna)
{
    Q_UNUSED(piShift);
    static const char *const chiaviTitoli[] = {"DescEmailPri", "DescEmailAmm", "DescEmailComm",
                                               "DescEmailSped"};
    static const char *const titoliPredefiniti[] = {"Principale", "Amministrativo", "Commerciale",
                                                    "Spedizioni"};
    static const char *const colonne[] = {"Email", "Email2", "Email3", "Email4"};
    QList<std::pair<QString, QString>> parametri;
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        parametri.append({QStringLiteral("NomeCol") + n, QString::fromLatin1(colonne[i])});
        parametri.append({QStringLiteral("DescCol") + n,
                          ParametroPersonale(QStringLiteral("Clienti"), QString::fromLatin1(chiaviTitoli[i]),
                                             QString::fromLatin1(titoliPredefiniti[i]))});
    }
    QLineEdit *campo = Figlio<QLineEdit>(pgFinestra, QStringLiteral("Txt(%1)").arg(piIndice));
    IAiutoEmailCliente::Risposta r;
    if (gAiuto && piTasto >= 113 && piTasto <= 116)
        r = gAiuto->ApriAiuto(campo, Figlio<QLabel>(pgFinestra, QStringLiteral("Lab(%1)").arg(piIndice)),
                              piTasto, psTipo, QStringLiteral("§pri§,Email,Email2,Email3,Email4,§dop§"),
                              parametri);
    if (!r.scelto && r.retField.isEmpty())
        return QString();

    const bool colonnaEmail = r.retField.startsWith(QStringLiteral("Email"), Qt::CaseInsensitive);
    QString indirizzo;
    if (!r.text.isEmpty() && colonnaEmail) {
        indirizzo = r.text;
    } else {
        const int k = ColonnaEmailPredef(ParametroPersonale(
            QStringLiteral("StAltro"), QStringLiteral("EmailPredef"), QStringLiteral("1")));
        if (k != 1)
            indirizzo = r.riga.value(QStringLiteral("email%1").arg(k));
        if (indirizzo.isEmpty())
            indirizzo = r.riga.value(QStringLiteral("email"));
    }
    indirizzo = SenzaACapo(indirizzo);
    if (!pbMantieniCampo && campo)
        campo->setText(indirizzo);
    if (Uguale(r.retField, QStringLiteral("Email")))
        piColonna = 1;
    else if (!colonnaEmail)
        piColonna = 0;
    else
        piColonna = qint16(r.retField.right(1).toInt());
    return indirizzo;
}
} // namespace AziendaUtilStampe
