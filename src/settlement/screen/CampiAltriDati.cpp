/*
 * Lets callers that hold plain text use checks written for input fields. Amounts and dates pass
 * through the scratch field m_appoggio, bank codes through the two widgets given to the
 * constructor, which are used without a null check. Each call overwrites the field it works on.
 */
#include "CampiAltriDati.h"

#include "AziendaUtilAiuto.h"
#include "FunVarieFinestre.h"
#include "UtilComuni.h"
#include "UtilComuniFinestre.h"

#include <QLabel>

CampiAltriDati::CampiAltriDati(QLineEdit *banca, QLabel *descrBanca)
    : m_banca(banca), m_descrBanca(descrBanca)
{
}

// On a wrong amount testo keeps what the caller passed.
bool CampiAltriDati::NormalizzaImporto(QString &testo, const QString &maschera)
{
    m_appoggio.setText(testo);
    if (UtilComuni::EsciCampo(&m_appoggio, UtilComuni::TipoValuta, maschera) == UtilComuni::ValoreErrato)
        return false;
    testo = m_appoggio.text();
    return true;
}

// An empty result means a valid date; the generic message steps in when CtrData fails without
// giving its own.
QString CampiAltriDati::ControllaData(const QString &testo)
{
    m_appoggio.setText(testo);
    QString errore;
    if (FunVarie::CtrData(&m_appoggio, -2, &errore) == UtilComuni::ValoreErrato && errore.isEmpty())
        errore = QStringLiteral("Data non valida");
    return errore;
}

IServiziAltriDati::Banca CampiAltriDati::DecodificaBanca(const QString &codice)
{
    m_banca->setText(codice);
    // Goes in holding the column names and is read back as their values, hence the size check
    // below.
    Variant colonne(QList<Variant>{Variant(QStringLiteral("ABI")), Variant(QStringLiteral("CAB"))});
    const bool esiste = AziendaUtil::DecodCampo(QStringLiteral("Banca"), m_banca, m_descrBanca, std::nullopt,
                                                0, 0, QString(), &colonne)
                            .toLong() == -1;
    Banca b;
    b.codice = m_banca->text();
    b.descrizione = m_descrBanca->text();
    // The lookup marks an unknown code on the field itself; the model keeps the mark.
    b.errore = !esiste && !b.codice.trimmed().isEmpty();
    if (esiste && colonne.isArray() && colonne.toArray().size() == 2) {
        b.abi = colonne.toArray().at(0).toString();
        b.cab = colonne.toArray().at(1).toString();
    }
    return b;
}
