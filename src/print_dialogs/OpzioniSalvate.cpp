#include "OpzioniSalvate.h"

#include "FileIni.h"
#include "OpzSta.h"
#include "UtilComuni.h"

namespace OpzioniSalvate
{

namespace
{

struct Definizione {
    const char *chiave;
    const char *didascalia;
};

// Indexed by box.
const Definizione definizioni[NumeroBox] = {
    {"StaVid", "Dove stampare:"},
    {"ForzaVert", "Forza verticale:"},
    {"FileName", "File di stampa per stampe su file:"},
    {"FileForm", "Formato di stampa per stampe su file:"},
    {"PathDefault", "Path di default:"},
    {"SepCampi", "Separatore campi per stampe su file:"},
    {"DelimStr", "Qualificatore testo per stampe su file:"},
    {"NumNoForm", "Tolgo il formato nei campi numerici  per stampe su file:"},
    {"Fatt", "Fattore di visualizzazione:"},
    {"MemVid", "Memorizza pagine per stampa a video:"},
    {"FisFileName", "Nome file per stampa fissa:"},
    {"FisStampante", "Stampa fissa su:"},
    {"FisMrAlt", "Righe vuote in alto per stampa fissa:"},
    {"FisMrBas", "Righe vuote in basso per stampa fissa:"},
    {"FisColonne", "Numero di colonne per stampa fissa:"},
    {"FisRighe", "Righe per pagina per stampa fissa:"},
    {"FisCodIniComp", "Sequenza inizio compresso:"},
    {"FisCodFinComp", "Sequenza fine compresso:"},
    {"FisUtilComp", "Stampa in compresso per stampa fissa:"},
    {"NomeStampante", "Nome stampante:"},
    {"NomePorta", "Porta stampante:"},
    {"Cassetto", "Cassetto:"},
    {"PdfNomeAutom", "Nome file Pdf autom."},
    {"InviaEmail", "Invia per Email"},
    {"TipoCarta", "Tipo carta:"},
};

QString Decimale(int v)
{
    return QString::number(qint16(v));
}

QString Vero(bool v)
{
    return v ? QStringLiteral("-1") : QStringLiteral("0");
}

QString SiNo(bool v)
{
    return v ? QStringLiteral("Sì") : QStringLiteral("No");
}

QString SN(const Variant &v)
{
    return (!v.isEmpty() && !v.isNull() && v.toBool()) ? QStringLiteral("S") : QStringLiteral("N");
}

qint16 Valore16(const OpzSta &o, const char *nome)
{
    return UtilComuni::AInteger(o.LeggiValore(QString::fromLatin1(nome), 12));
}

} // namespace

const QList<int> &OrdineScrittura()
{
    static const QList<int> ordine = [] {
        QList<int> l;
        for (int i = 0; i <= 21; ++i)
            l.append(i);
        l << 24 << 22 << 23;
        return l;
    }();
    return ordine;
}

QString Chiave(int piBox)
{
    return (piBox >= 0 && piBox < NumeroBox) ? QString::fromLatin1(definizioni[piBox].chiave) : QString();
}

QString Didascalia(int piBox)
{
    return (piBox >= 0 && piBox < NumeroBox) ? QString::fromUtf8(definizioni[piBox].didascalia) : QString();
}

QString TestoFattore(double pdFatt, double pdRisVidSta)
{
    if (pdRisVidSta > 0)
        return QString::number(UtilComuni::Arrotonda(pdFatt / pdRisVidSta, 'A', 1, -2));
    return QString::number(pdFatt);
}

Voce Valore(int piBox, const OpzSta &o, double pdRisVidSta,
            const std::function<QString(const QString &)> &pfNomePerIni)
{
    Voce v;
    v.box = piBox;
    v.chiave = Chiave(piBox);
    auto testo = [&v](const QString &t) {
        v.testo = t;
        v.vuota = UtilComuni::ValoreVuoto(Variant(t), 8, 1, false);
    };
    switch (piBox) {
    case 0:
        v.testo = Decimale(o.oiStaVid);
        break;
    case 1:
        v.testo = Vero(o.obForzaVert != 0);
        break;
    case 2:
        testo(o.osFileName);
        break;
    case 3:
        v.testo = Decimale(o.oiFileForm);
        break;
    case 4:
        testo(o.osPathDefault);
        break;
    case 5:
        // A separator is always one character; without one the key goes, so the default applies.
        if (o.osSepCampi.isEmpty())
            v.vuota = true;
        else
            v.testo = QString::number(o.osSepCampi.at(0).unicode());
        break;
    case 6:
        v.testo =
            o.osDelimStr.isEmpty() ? QStringLiteral("-1") : QString::number(o.osDelimStr.at(0).unicode());
        break;
    case 7:
        v.testo = Vero(o.obNumNoForm);
        break;
    case 8:
        v.testo = TestoFattore(o.odFatt, pdRisVidSta);
        break;
    case 9:
        v.testo = Decimale(o.obMemVid);
        break;
    case 10:
        testo(o.osFisFileName);
        break;
    case 11:
        v.testo = Vero(o.obFisStampante);
        break;
    case 12:
        v.testo = Decimale(o.oiFisMrAlt);
        break;
    case 13:
        v.testo = Decimale(o.oiFisMrBas);
        break;
    case 14:
        v.testo = Decimale(o.oiFisColonne);
        break;
    case 15:
        v.testo = Decimale(o.oiFisRighe);
        break;
    case 16:
        testo(o.osFisCodIniComp);
        break;
    case 17:
        testo(o.osFisCodFinComp);
        break;
    case 18:
        v.testo = Vero(o.obFisUtilComp);
        break;
    case 19:
        testo(pfNomePerIni ? pfNomePerIni(o.osNomeStampante) : o.osNomeStampante);
        v.vuota = UtilComuni::ValoreVuoto(Variant(o.osNomeStampante), 8, 1, false);
        break;
    case 20:
        testo(o.osNomePorta);
        break;
    case 21:
    case 24: {
        const qint16 n = Valore16(o, piBox == 21 ? "NumCassetto" : "NumTipoCarta");
        v.testo = Decimale(n);
        v.vuota = n == 0;
        break;
    }
    case 22:
        v.testo = SN(o.LeggiValore(QStringLiteral("PdfAutomAbil"), 12));
        break;
    case 23:
        v.testo = SN(o.LeggiValore(QStringLiteral("EmailInvia"), 12));
        break;
    default:
        break;
    }
    return v;
}

QString Mostrato(int piBox, const OpzSta &o, double pdRisVidSta)
{
    switch (piBox) {
    case 0: {
        static const QStringList dest = {QStringLiteral("Stampante"), QStringLiteral("Video"),
                                         QStringLiteral("File"), QStringLiteral("Fissa")};
        return (o.oiStaVid >= 0 && o.oiStaVid <= 3) ? dest.at(o.oiStaVid) : QString();
    }
    case 1:
        return SiNo(o.obForzaVert != 0);
    case 2:
        return o.osFileName;
    case 3:
        return OpzSta::DescrFileForm(o.oiFileForm);
    case 4:
        return o.osPathDefault;
    case 5:
        if (o.osSepCampi.startsWith(u'\t'))
            return QStringLiteral("Tab");
        if (o.osSepCampi.startsWith(u' '))
            return QStringLiteral("Spazio");
        return o.osSepCampi;
    case 6:
        return o.osDelimStr;
    case 7:
        return SiNo(o.obNumNoForm);
    case 8:
        return TestoFattore(o.odFatt, pdRisVidSta);
    case 9:
        return Decimale(o.obMemVid);
    case 10:
        return o.osFisFileName;
    case 11:
        return UtilComuni::ConvertiTipo(Variant(o.obFisStampante), 8).toString();
    case 12:
        return Decimale(o.oiFisMrAlt);
    case 13:
        return Decimale(o.oiFisMrBas);
    case 14:
        return Decimale(o.oiFisColonne);
    case 15:
        return Decimale(o.oiFisRighe);
    case 16:
        return o.osFisCodIniComp;
    case 17:
        return o.osFisCodFinComp;
    case 18:
        return SiNo(o.obFisUtilComp);
    case 19:
        return o.osNomeStampante;
    case 20:
        return o.osNomePorta;
    case 21:
    case 24: {
        const qint16 n = Valore16(o, piBox == 21 ? "NumCassetto" : "NumTipoCarta");
        return n > 0 ? Decimale(n) : QStringLiteral("Default");
    }
    default:
        return QString();
    }
}

QStringList Salva(const QString &psFile, const QString &psSezione, const QList<int> &piBox, bool pbCancella,
                  const OpzSta &pgOpzSta, double pdRisVidSta,
                  const std::function<QString(const QString &)> &pfNomePerIni, QString *psErrore)
{
    QStringList fallite;
    FileIni ini(psFile);
    for (int box : OrdineScrittura()) {
        if (!piBox.contains(box))
            continue;
        const Voce v = Valore(box, pgOpzSta, pdRisVidSta, pfNomePerIni);
        const bool ok = (pbCancella || v.vuota) ? ini.cancellaChiave(psSezione, v.chiave)
                                                : ini.scrivi(psSezione, v.chiave, v.testo);
        if (!ok) {
            fallite.append(v.chiave);
            if (psErrore && psErrore->isEmpty())
                *psErrore = ini.errore();
        }
    }
    return fallite;
}

bool CancellaSezione(const QString &psFile, const QString &psSezione, QString *psErrore)
{
    FileIni ini(psFile);
    const bool ok = ini.cancellaSezione(psSezione);
    if (!ok && psErrore)
        *psErrore = ini.errore();
    return ok;
}

} // namespace OpzioniSalvate
