/*
 * Runs the account lookup for an e-mail address field and copies the chosen row into the answer.
 * The field's options are set on the shared lookup component just for the call and then put back,
 * so they do not leak into the next lookup.
 */
#include "AiutoEmailClienteLookup.h"

#include "AziAiuto.h"
#include "ErroreAiuto.h"
#include "frmMsgCom.h"

#include <QLabel>
#include <QLineEdit>

AiutoEmailClienteLookup::AiutoEmailClienteLookup(AziAiuto *pgAziAiuto) : m_aiuto(pgAziAiuto)
{
}

IAiutoEmailCliente::Risposta
AiutoEmailClienteLookup::ApriAiuto(QLineEdit *pgCampo, QLabel *pgEtichetta, int piTasto,
                                   const QString &psTipo, const QString &psColonne,
                                   const QList<std::pair<QString, QString>> &pgParametriCampo)
{
    Risposta r;
    // The pointer is a QPointer, so it also reads null after the component has been deleted
    // elsewhere.
    if (!m_aiuto)
        return r;
    ::ParamCampo &opzioni = m_aiuto->ParamCampo();
    QList<std::pair<QString, Variant>> prima;
    for (const auto &[nome, valore] : pgParametriCampo) {
        // The old value must be read before the next line overwrites it.
        prima.append({nome, opzioni.ovLeggiPar(nome)});
        opzioni.ImpostaPar(nome, Variant(valore));
    }
    // Filled by the lookup; 0 means that nothing was chosen.
    int scelto = 0;
    try {
        m_aiuto->ApriAiuto(QStringLiteral("Conto"), pgCampo, pgEtichetta, piTasto,
                           pgCampo ? pgCampo->window() : nullptr, Variant(psTipo), scelto, 0, psColonne,
                           QString());
    } catch (const ErroreAiuto &e) {
        // Handling the error here lets the restore below run after a failed lookup too.
        frmMsgCom::MsgErrfrm(e.descrizione());
    }
    // The column names and captions belong to this field only.
    for (const auto &[nome, valore] : prima)
        opzioni.ImpostaPar(nome, valore);
    if (scelto == 0)
        return r;
    r.scelto = true;
    r.retField = m_aiuto->ParamAiuto().ovLeggiPar(QStringLiteral("RetField")).toString();
    r.text = m_aiuto->ParamAiuto().ovLeggiPar(QStringLiteral("Text")).toString();
    for (const QString &colonna : {QStringLiteral("email"), QStringLiteral("email2"),
                                   QStringLiteral("email3"), QStringLiteral("email4")})
        r.riga.insert(colonna, m_aiuto->RetVal(colonna).toString());
    return r;
}
