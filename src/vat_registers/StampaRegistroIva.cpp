#include "StampaRegistroIva.h"

#include "UtilComuni.h"

StampaRegistroIva::StampaRegistroIva(const ContestoStampaLibro &pgContesto, SelRegIva &pgSel)
    : StampaLibro(pgContesto), m_sel(pgSel)
{
}

void StampaRegistroIva::AzzeraStatoCorsa()
{
    mbNuovoDoc = false;
    msNotaSeq.clear();
    m_sel.glUltProtSta = 0;
    m_sel.gtDataUltProtSta = Data::Vuota();
    msStaAnnoDoc = m_ctx.ParPers(QStringLiteral("Fiscali"), QStringLiteral("StaAnnoDoc"), QString());
}

void StampaRegistroIva::AnnoDopoNumeroDoc(QString &psNumDoc, const QDate &ptDataDoc) const
{
    if (!msStaAnnoDoc.isEmpty() && m_sel.gsTipoRegistro.compare(QLatin1String("V"), Qt::CaseInsensitive) == 0)
        psNumDoc += UtilComuni::Formatta(Variant(ptDataDoc), msStaAnnoDoc);
}
