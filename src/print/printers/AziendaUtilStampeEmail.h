#pragma once

#include <QDateTime>
#include <QString>

class IAiutoEmailCliente;
class IRichiestaDatiEmail;
class OpzSta;
class QWidget;

// The PDF printers and the e-mail of a print: the options switched to the engine's PDF
// writer and back, the stored PDF and e-mail settings, the captions of the print's menu
// entry, and everything the engine needs to send the PDF (ServizioEmail sends it).
namespace AziendaUtilStampe
{
// The windows these routines use; none given: no data request, no lookup.
void ImpostaRichiestaDatiEmail(IRichiestaDatiEmail *pgRichiesta);
void ImpostaAiutoEmailCliente(IAiutoEmailCliente *pgAiuto);

// Switches the options to the PDF printer psNome ("PDFCreator", "PDF995": the engine's
// own PDF writer), or with pbIndietro back to the print's stored printer (psNome then
// receives it). True when the options' printer changed.
bool ImpostaStampantePdf(QString &psNome, OpzSta &pgOpzSta, bool pbIndietro);
// A PDF or e-mail setting: "EmailOggetto" and "EmailTesto" from the common database,
// any other from the menu; "EmailInd" and "EmailReplay" decorated with the sender's name.
QString LeggiParEmail(const QString &psNome);
// "StampaCaption" and "StampaDescPrg" of the options from the print's menu entry.
void LeggiTitoliMenu(OpzSta &pgOpzSta, const QString &psKeySec);
// Copies the e-mail data of the current job (ggStampaCorr) into its options, with the
// placeholders of subject and text filled. Throws ErroreEmail (-123) when login,
// password, server or every recipient is missing. Line breaks never reach the subject
// or the addresses.
void PreparaEmail(const QString &psIndirizzo);
// Asks the user for the missing e-mail data of the current print; with pbPrepara the
// e-mail is prepared again and a failure there answers false.
bool RichDatiEmailSta(bool pbPrepara, bool pbPrendiOpz);
// The customer address chosen with the lookup (F2 to F5) on the window's field
// "Txt(piIndice)"; empty when none. piColonna receives the address column (1 to 4, 0).
QString SceltaEmailCliente(QWidget *pgFinestra, int piIndice, int piTasto, int piShift, const QString &psTipo,
                           bool pbMantieniCampo, qint16 &piColonna);

// Pieces of the above, on their own.
// Placeholder values of one print; the date and hour come from pdOra.
struct ValoriSegnaposti {
    QString persOgg, terminale, login, gruppo, descAzie, codiceAzie, idAzienda, descPrg, titolo, codSta;
};
// The placeholders "§Name§" of the text filled, in their fixed order; the subject knows
// "Ora" (hh:mm), the text "OraRid" (hhmm).
QString RiempiSegnaposti(const QString &psTesto, const ValoriSegnaposti &pgValori, const QDateTime &pdOra,
                         bool pbOggetto);
// The sender or reply address as the sending type wants it: "Centro" <address> for the
// types that are neither "S" nor "E".
QString IndirizzoDecorato(const QString &psIndirizzo, const QString &psTipoInvio, const QString &psCentro);
// The description of error -123.
QString TestoDatiMancanti(const QString &psLogin, bool pbPwd, const QString &psServer,
                          const QString &psEmailTo, const QString &psEmailToTemp);
// The text without carriage returns and line feeds (a header value).
QString SenzaACapo(const QString &psTesto);
// The default address column of the setting "EmailPredef" (1 to 4).
int ColonnaEmailPredef(const QString &psValore);
} // namespace AziendaUtilStampe
