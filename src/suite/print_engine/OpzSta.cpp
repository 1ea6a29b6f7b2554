#include "OpzSta.h"

OpzSta::OpzSta()
{
    ImpostaDefault(Stampante, true);
}

Variant OpzSta::LeggiValore(const QString &psNome, int piTipo) const
{
    const Variant v = m_valori.value(psNome.toLower());
    switch (piTipo) {
    case 2:
        return v.isEmpty() ? v : Variant(v.toInteger());
    case 3:
        return v.isEmpty() ? v : Variant(v.toLong());
    case 5:
        return v.isEmpty() ? v : Variant(v.toDouble());
    case 8:
        return v.isEmpty() ? v : Variant(v.toString());
    case 11:
        return v.isEmpty() ? v : Variant(v.toBool());
    default:
        return v;
    }
}

void OpzSta::ScriviValore(const QString &psNome, int piTipo, const Variant &pvValore)
{
    Variant v = pvValore;
    switch (piTipo) {
    case 2:
        v = Variant(pvValore.toInteger());
        break;
    case 3:
        v = Variant(pvValore.toLong());
        break;
    case 5:
        v = Variant(pvValore.toDouble());
        break;
    case 8:
        v = Variant(pvValore.toString());
        break;
    case 11:
        v = Variant(pvValore.toBool());
        break;
    default:
        break;
    }
    m_valori.insert(psNome.toLower(), v);
}

QString OpzSta::DescrFileForm(int piFormato)
{
    switch (piFormato) {
    case CompatibileExcel:
        return QStringLiteral("Compatibile Excel");
    case Testo:
        return QStringLiteral("Testo");
    case Excel:
        return QStringLiteral("Excel");
    default:
        return QString();
    }
}

QString OpzSta::DescrStaAttuale(const QString &psStampanteCorrente) const
{
    switch (oiStaVid) {
    case Stampante: {
        const QString nome = osNomeStampante.isEmpty() ? psStampanteCorrente : osNomeStampante;
        QString t = QStringLiteral("Stampante: ") + nome;
        if (!osNomePorta.isEmpty())
            t += QStringLiteral(" su ") + osNomePorta;
        if (LeggiValore(QStringLiteral("PdfAutomAbil")).toBool())
            t += QStringLiteral(" (Pdf automatico)");
        return t;
    }
    case Video:
        return QStringLiteral("Video");
    case File:
        return QStringLiteral("File ") + DescrFileForm(oiFileForm) + QStringLiteral(": ") + osFileName;
    case TestoFisso:
        return (obFisStampante ? QStringLiteral("Stampante a lunghezza fissa: ")
                               : QStringLiteral("File a lunghezza fissa: ")) +
               osFisFileName + (obFisUtilComp ? QStringLiteral(" (compresso)") : QString());
    default:
        return QString();
    }
}

bool OpzSta::StaSuDisab(int piDest, bool *pbDisab) const
{
    const bool disab = piDest >= 0 && piDest < 32 && (m_disab & (1u << piDest)) != 0;
    if (pbDisab)
        *pbDisab = disab;
    return disab;
}

void OpzSta::ImpostaDisab(int piDest, bool pbDisab)
{
    if (piDest < 0 || piDest >= 32)
        return;
    if (pbDisab)
        m_disab |= 1u << piDest;
    else
        m_disab &= ~(1u << piDest);
}

void OpzSta::AzzeraFileForm()
{
    osSepCampi = QStringLiteral(";");
    osDelimStr = QStringLiteral("\"");
}

void OpzSta::ImpostaDefault(int piDest, bool pbValori)
{
    oiStaVid = (piDest >= Stampante && piDest <= TestoFisso) ? piDest : Stampante;
    obForzaVert = 0;
    osNomeStampante.clear();
    osNomePorta.clear();
    osFileName.clear();
    oiFileForm = CompatibileExcel;
    osPathDefault.clear();
    AzzeraFileForm();
    obNumNoForm = false;
    obRadSepCampo = false;
    odFatt = 1.0;
    obMemVid = 1;
    osFisFileName.clear();
    obFisStampante = false;
    oiFisMrAlt = 0;
    oiFisMrBas = 0;
    oiFisColonne = 80;
    oiFisRighe = 66;
    osFisCodIniComp.clear();
    osFisCodFinComp.clear();
    obFisUtilComp = false;
    obVidParOk = false;
    oiParLavoro = 0;
    osParLavoro1.clear();
    osParLavoro2.clear();
    osParLavoro3.clear();
    m_disab = 0;
    if (pbValori)
        m_valori.clear();
}
