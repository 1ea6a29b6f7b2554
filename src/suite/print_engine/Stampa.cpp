#include "Stampa.h"

#include "IAnteprima.h"
#include "IProprietarioStampa.h"
#include "IServizioEmail.h"
#include "IStampaInCorso.h"
#include "OpzSta.h"
#include "UscitaAnteprima.h"
#include "UscitaFileTesto.h"
#include "UscitaPdf.h"
#include "UscitaStampa.h"
#include "UscitaStampante.h"
#include "UscitaTestoFisso.h"
#include "UscitaXlsx.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <atomic>

namespace
{
constexpr double kEps = 1e-9;
constexpr int kIntervalloEventiMs = 50;

QString Allineato(const QString &psTesto, int piLar, const QString &psAllin)
{
    const int vuoto = piLar - int(psTesto.size());
    if (vuoto <= 0)
        return psTesto;
    if (psAllin.compare(u"D", Qt::CaseInsensitive) == 0)
        return QString(vuoto, u' ') + psTesto;
    if (psAllin.compare(u"C", Qt::CaseInsensitive) == 0)
        return QString(vuoto / 2, u' ') + psTesto + QString(vuoto - vuoto / 2, u' ');
    return psTesto + QString(vuoto, u' ');
}

char LetteraAllin(const QString &psAllin)
{
    if (psAllin.compare(u"D", Qt::CaseInsensitive) == 0)
        return 'D';
    if (psAllin.compare(u"C", Qt::CaseInsensitive) == 0)
        return 'C';
    return 'S';
}

// The automatic PDF file: the name the print services built (the user's folder and pattern,
// the placeholder values already made file-name safe); a name without a folder goes to the
// default folder of the options, else to the user's documents (or home). An existing file is never
// overwritten: the name gets a counter, " (2)", " (3)" and so on.
QString FilePdfAutomatico(const QString &psNome, const QString &psCartella)
{
    QString n = QDir::fromNativeSeparators(psNome.trimmed());
    if (QFileInfo(n).suffix().compare(u"pdf", Qt::CaseInsensitive) != 0)
        n += QStringLiteral(".pdf");
    if (QFileInfo(n).isRelative()) {
        QString dir = psCartella.trimmed();
        if (dir.isEmpty()) {
            dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            if (!QFileInfo(dir).isDir())
                dir = QDir::homePath();
        }
        n = QDir(dir).filePath(n);
    }
    n = QDir::cleanPath(n);
    const QFileInfo fi(n);
    QString libero = n;
    for (int i = 2; QFileInfo::exists(libero); ++i)
        libero = fi.dir().filePath(
            QStringLiteral("%1 (%2).%3").arg(fi.completeBaseName()).arg(i).arg(fi.suffix()));
    return libero;
}

// The name of the next file of a run: the one asked for unless the run wrote it already, else the
// first of " (2)", " (3)"... that neither exists nor was written by the run.
QString FileDellaCorsa(const QString &psNome, const OpzSta &pgOpzSta)
{
    const QFileInfo fi(psNome);
    if (!pgOpzSta.obCorsa || !pgOpzSta.osFileCorsa.contains(QDir::cleanPath(fi.absoluteFilePath())))
        return psNome;
    for (int i = 2;; ++i) {
        const QString nome =
            fi.suffix().isEmpty()
                ? QStringLiteral("%1 (%2)").arg(fi.completeBaseName()).arg(i)
                : QStringLiteral("%1 (%2).%3").arg(fi.completeBaseName()).arg(i).arg(fi.suffix());
        const QString libero = QDir::cleanPath(fi.absoluteDir().filePath(nome));
        if (!QFileInfo::exists(libero) && !pgOpzSta.osFileCorsa.contains(libero))
            return libero;
    }
}

std::function<bool(const QString &)> &ApriFile()
{
    static std::function<bool(const QString &)> apri = [](const QString &psFile) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(psFile));
    };
    return apri;
}
} // namespace

void Stampa::ImpostaApriFile(std::function<bool(const QString &)> pgApri)
{
    ApriFile() = std::move(pgApri);
}

Stampa::Stampa()
{
    // The engine makes automatic PDF files itself.
    ScriviPar(QStringLiteral("AttivaPdfAutom"), 2, Variant(qint16(-1)));
}

Stampa::~Stampa()
{
    FineLavoro();
}

void Stampa::UsaUscita(std::unique_ptr<UscitaStampa> pgUscita)
{
    if (m_fase == Fase::Nuovo)
        m_uscita = std::move(pgUscita);
}

// ---- styles -------------------------------------------------------------------------

void Stampa::AggStile(const StileSta &pgStile, const QString &psNome)
{
    StileSta s = pgStile; // a copy: the caller goes on changing its own object
    s.osNome = psNome;
    s.obDefinito = true;
    m_stili.insert(psNome.toLower(), s);
    if (m_stileAtt.isEmpty())
        SelStile(psNome);
    else if (m_stileAtt.compare(psNome, Qt::CaseInsensitive) == 0)
        m_fontAtt = IndiceFont(s.ogFont);
}

void Stampa::SelStile(const QString &psNome)
{
    const auto it = m_stili.constFind(psNome.toLower());
    if (it == m_stili.constEnd())
        return;
    m_stileAtt = it->osNome;
    m_fontAtt = IndiceFont(it->ogFont);
    Registra(QStringLiteral("SelStile(%1)").arg(psNome));
}

StileSta &Stampa::Stile(const QString &psNome)
{
    const auto it = m_stili.find(psNome.toLower());
    if (it == m_stili.end()) {
        m_stileVuoto = StileSta();
        m_stileVuoto.osNome = psNome;
        return m_stileVuoto;
    }
    return *it;
}

int Stampa::IndiceFont(const FontSta &pgFont)
{
    const auto i = m_font.indexOf(pgFont);
    if (i >= 0)
        return int(i);
    m_font.append(pgFont);
    m_metriche.append(std::make_shared<MetricaFont>(pgFont));
    return int(m_font.size() - 1);
}

const MetricaFont &Stampa::Metrica()
{
    // A caller may change the selected style's font in place through Stile().
    const auto it = m_stili.constFind(m_stileAtt.toLower());
    if (it != m_stili.constEnd() && !(m_font.value(m_fontAtt) == it->ogFont))
        m_fontAtt = IndiceFont(it->ogFont);
    if (m_font.isEmpty())
        m_fontAtt = IndiceFont(FontSta());
    return *m_metriche.at(m_fontAtt);
}

const MetricaFont &Stampa::Metrica(const QString &psStile)
{
    const auto it = m_stili.constFind(psStile.toLower());
    if (it == m_stili.constEnd())
        return Metrica();
    return *m_metriche.at(IndiceFont(it->ogFont));
}

// ---- job ----------------------------------------------------------------------------

QString Stampa::CreaUscita(std::unique_ptr<UscitaStampa> &pgUscita, QString &psFilePdf, QString &psFile)
{
    const OpzSta vuote;
    const OpzSta &o = ogOpzSta ? *ogOpzSta : vuote;
    auto nomeFile = [&o](const QString &psNome) {
        const QString n = psNome.trimmed();
        if (QFileInfo(n).isRelative() && !o.osPathDefault.trimmed().isEmpty())
            return QDir(o.osPathDefault.trimmed()).filePath(n);
        return n;
    };
    switch (o.oiStaVid) {
    case OpzSta::Stampante:
        if (o.LeggiValore(QStringLiteral("PdfAutomAbil")).toBool()) {
            const QString nome = o.LeggiValore(QStringLiteral("PdfNomeFile")).toString().trimmed();
            if (nome.isEmpty())
                return QStringLiteral("Nome del file Pdf automatico non indicato.");
            psFilePdf = FileDellaCorsa(FilePdfAutomatico(nome, o.osPathDefault), o);
            psFile = psFilePdf;
            pgUscita = std::make_unique<UscitaPdf>(psFilePdf);
        } else {
            pgUscita = std::make_unique<UscitaStampante>(ogPrtStam, o, obForzaVert != 0);
        }
        return QString();
    case OpzSta::Video:
        if (!ofrmVStampa)
            return QStringLiteral("Finestra di visualizzazione non disponibile.");
        pgUscita = std::make_unique<UscitaAnteprima>(ofrmVStampa, this);
        return QString();
    case OpzSta::File: {
        if (o.osFileName.trimmed().isEmpty())
            return QStringLiteral("In caso di stampa su file è obbligatorio specificare il nome file.");
        const QString n = FileDellaCorsa(nomeFile(o.osFileName), o);
        psFile = n;
        if (o.oiFileForm == OpzSta::Excel)
            pgUscita = std::make_unique<UscitaXlsx>(n, o.obNumNoForm);
        else if (o.oiFileForm == OpzSta::Testo)
            pgUscita = std::make_unique<UscitaFileTesto>(n, o.osSepCampi, o.osDelimStr, o.obNumNoForm, false);
        else
            pgUscita = std::make_unique<UscitaFileTesto>(n, o.osSepCampi, o.osDelimStr, false, true);
        return QString();
    }
    case OpzSta::TestoFisso: {
        if (o.osFisFileName.trimmed().isEmpty())
            return QStringLiteral("In caso di stampa su file è obbligatorio specificare il nome file.");
        UscitaTestoFisso::Impostazioni imp;
        imp.destinazione =
            o.obFisStampante ? o.osFisFileName.trimmed() : FileDellaCorsa(nomeFile(o.osFisFileName), o);
        if (!o.obFisStampante)
            psFile = imp.destinazione;
        imp.stampante = o.obFisStampante;
        imp.righe = o.oiFisRighe;
        if (o.obFisUtilComp) {
            imp.codiciInizio = UscitaTestoFisso::Codici(o.osFisCodIniComp);
            imp.codiciFine = UscitaTestoFisso::Codici(o.osFisCodFinComp);
        }
        pgUscita = std::make_unique<UscitaTestoFisso>(imp);
        return QString();
    }
    default:
        return QStringLiteral("Destinazione di stampa non valida (%1).").arg(o.oiStaVid);
    }
}

bool Stampa::AvviaLavoro(int piOrientamento)
{
    if (m_fase != Fase::Nuovo)
        return m_fase != Fase::Avviato;
    static std::atomic<int> progressivo{0};
    osIdTemp = QStringLiteral("St%1_%2_").arg(QCoreApplication::applicationPid()).arg(++progressivo);
    m_orizzontale = piOrientamento == 2;
    m_modoTesto = ogOpzSta && ogOpzSta->oiStaVid == OpzSta::TestoFisso;
    if (ogOpzSta) {
        m_paginaDa = std::max(1, int(ogOpzSta->LeggiValore(QStringLiteral("PaginaDa")).toLong()));
        m_paginaA = std::max(0, int(ogOpzSta->LeggiValore(QStringLiteral("PaginaA")).toLong()));
        obMemVid = ogOpzSta->obMemVid != 0;
    }
    obFineVis = false;
    oiPagVis = 1;
    oiUltPag = 1;
    oiUltPagSalv = 0;

    QString errore;
    if (!m_uscita)
        errore = CreaUscita(m_uscita, m_filePdf, m_fileUscita);
    if (errore.isEmpty()) {
        const QSizeF formato = m_uscita->FormatoPagina(m_orizzontale);
        if (m_modoTesto) {
            m_larPag = ogOpzSta->oiFisColonne;
            m_altPag = ogOpzSta->oiFisRighe;
        } else {
            m_larPag = formato.width();
            m_altPag = formato.height();
        }
        ContestoUscita c;
        c.font = &m_font;
        c.orizzontale = m_orizzontale;
        c.pagina = formato;
        c.dirTemp = osDirTemp;
        c.idTemp = osIdTemp;
        errore = m_uscita->Apri(c);
    }
    if (!errore.isEmpty()) {
        m_errore = errore;
        m_uscita.reset();
        m_fase = Fase::NonAvviato;
        return true;
    }
    if (!m_modoTesto) {
        // Nothing prints in the border the output cannot reach.
        const QMarginsF minimi = m_uscita->MarginiMinimi();
        odMrSin = std::max(odMrSin, minimi.left());
        odMrAlt = std::max(odMrAlt, minimi.top());
        odMrDes = std::max(odMrDes, minimi.right());
        odMrBas = std::max(odMrBas, minimi.bottom());
    }
    m_fase = Fase::Avviato;
    m_eventi.start();
    if (ofrmStampaInCorso)
        ofrmStampaInCorso->ImpostaStampa(this);
    Registra(QStringLiteral("AvviaLavoro(%1)").arg(piOrientamento));
    return false;
}

bool Stampa::Scrive() const
{
    return m_fase == Fase::Avviato && m_paginaAperta && !m_interrotta && !m_fallita;
}

bool Stampa::PaginaInIntervallo(int piPagina) const
{
    return piPagina >= m_paginaDa && (m_paginaA == 0 || piPagina <= m_paginaA);
}

void Stampa::IniziaPagina()
{
    m_paginaAperta = true;
    m_corrente = PaginaStampa();
    m_corrente.numero = m_pagina;
    m_corrente.modoTesto = m_modoTesto;
    m_corrente.larghezza = m_larPag;
    m_corrente.altezza = m_altPag;
    m_rigaPagina = 0;
    m_altRiga = 0;
    m_rigaTesto.clear();
    oiColAtt = 0;
    oiRigaAtt = m_modoTesto ? std::max(0, ogOpzSta->oiFisMrAlt) : 0;
    odPosX = 0;
    odPosY = odMrAlt;
    if (ofrmStampaInCorso)
        ofrmStampaInCorso->MostraPagina(m_pagina);
}

void Stampa::PrimaPagina()
{
    if (m_fase != Fase::Avviato || m_paginaAperta || m_pagina > 0)
        return;
    m_pagina = 1;
    Registra(QStringLiteral("PrimaPagina"));
    IniziaPagina();
}

void Stampa::ConsegnaPagina(bool pbUltima)
{
    if (!m_paginaAperta)
        return;
    m_paginaAperta = false;
    if (m_interrotta || m_fallita || !PaginaInIntervallo(m_pagina))
        return;
    if (m_modoTesto) {
        if (!m_rigaTesto.isEmpty())
            ChiudiRigaTesto();
        const int righe = ogOpzSta->oiFisRighe;
        while (righe > 0 && m_corrente.righe.size() < righe)
            m_corrente.righe.append(QString());
    }
    const QString errore = m_uscita->Pagina(m_corrente, pbUltima);
    m_corrente = PaginaStampa();
    if (!errore.isEmpty())
        Fallisce(errore);
}

void Stampa::NuovaPagina()
{
    if (m_fase != Fase::Avviato || m_interrotta || m_fallita)
        return;
    if (m_pagina == 0) {
        PrimaPagina();
        return;
    }
    Registra(QStringLiteral("NuovaPagina"));
    ConsegnaPagina(false);
    if (m_interrotta || m_fallita)
        return;
    ++m_pagina;
    IniziaPagina();
}

void Stampa::Fallisce(const QString &psErrore)
{
    if (!m_fallita)
        m_errore = psErrore;
    m_fallita = true;
}

void Stampa::FineLavoro()
{
    if (m_fase == Fase::Finito)
        return;
    if (m_fase == Fase::Avviato) {
        Registra(QStringLiteral("FineLavoro"));
        Interrotta(); // a stop asked while the last page was built still counts
        ConsegnaPagina(true);
        const bool completa = !m_interrotta && !m_fallita;
        const QString errore = m_uscita->Chiudi(completa);
        if (!errore.isEmpty())
            Fallisce(errore);
        if (completa && !m_fallita)
            m_lavoro = m_uscita->Lavoro();
        if (completa && !m_fallita && !m_fileUscita.isEmpty()) {
            m_fileScritto = QDir::cleanPath(QFileInfo(m_fileUscita).absoluteFilePath());
            if (ogOpzSta && ogOpzSta->obCorsa)
                ogOpzSta->osFileCorsa.append(m_fileScritto);
        }
        if (completa && !m_fallita && !m_filePdf.isEmpty()) {
            m_fileProdotto = m_filePdf;
            // "CreatorAutosaveStart" of the PDF printer: the file opens once written.
            const QList<Variant> parPdf =
                ogOpzSta ? ogOpzSta->LeggiValore(QStringLiteral("PdfAutomImpPar")).toArray()
                         : QList<Variant>();
            if (parPdf.value(3).toString().trimmed().compare(u"S", Qt::CaseInsensitive) == 0 && ApriFile())
                ApriFile()(m_filePdf);
            if (ogOpzSta && ogOpzSta->LeggiValore(QStringLiteral("EmailInvia")).toBool())
                InviaEmail(m_filePdf);
        }
        if (ofrmStampaInCorso)
            ofrmStampaInCorso->Chiudi();
    }
    m_fase = Fase::Finito;
    m_paginaAperta = false;
    if (ogChiamante)
        ogChiamante->ImpostaStaAtt(0);
}

QString Stampa::osEsitoStampante() const
{
    if (m_lavoro.coda.isEmpty())
        return QString();
    if (m_lavoro.numero == 0)
        return QStringLiteral("La stampa è stata inviata alla stampante %1.").arg(m_lavoro.coda);
    return QStringLiteral("La stampa è stata inviata alla stampante %1 (lavoro n. %2)%3")
        .arg(m_lavoro.coda)
        .arg(m_lavoro.numero)
        .arg(m_lavoro.finito ? QStringLiteral(".") : QStringLiteral(": il lavoro è ancora in corso."));
}

void Stampa::InviaEmail(const QString &psFile)
{
    auto mancaDato = [this] {
        for (const char *n : {"EmailLogin", "EmailPwd", "EmailServerSMTP", "EmailTo"})
            if (ogOpzSta->LeggiValore(QString::fromLatin1(n)).toString().trimmed().isEmpty())
                return true;
        return false;
    };
    const QString file = QDir::toNativeSeparators(psFile);
    // Missing data, and a login the server refused, are asked of the user again until
    // the sending succeeds or the user gives up.
    bool chiedi = mancaDato();
    QString rifiuto;
    for (;;) {
        if (chiedi && !(ofrmStampaInCorso && ofrmStampaInCorso->ChiediEmailLogPwd() && !mancaDato())) {
            m_esitoEmail = !rifiuto.isEmpty()
                               ? rifiuto
                               : QStringLiteral("Mancano dati necessari per l'invio dell'email: il file %1 "
                                                "non è stato inviato.")
                                     .arg(file);
            return;
        }
        if (!ogServizioEmail) {
            m_esitoEmail =
                QStringLiteral("Servizio di invio email non disponibile: il file %1 non è stato inviato.")
                    .arg(file);
            return;
        }
        const EsitoEmail esito = ogServizioEmail->InviaPdf(psFile, *ogOpzSta);
        if (esito.stato == EsitoEmail::AccessoRifiutato && ofrmStampaInCorso) {
            rifiuto = esito.testo;
            chiedi = true;
            continue;
        }
        m_esitoEmail = esito.stato == EsitoEmail::Inviata
                           ? QStringLiteral("Email inviata a %1 con allegato il file %2.")
                                 .arg(ogOpzSta->LeggiValore(QStringLiteral("EmailTo")).toString(), file)
                           : esito.testo;
        return;
    }
}

bool Stampa::Interrotta()
{
    if (m_fase != Fase::Avviato)
        return m_interrotta || m_fallita;
    if (m_eventi.hasExpired(kIntervalloEventiMs) && QCoreApplication::instance()) {
        QCoreApplication::processEvents();
        m_eventi.restart();
    }
    if (oiInterrompi != 0 || obFineVis)
        m_interrotta = true;
    return m_interrotta || m_fallita;
}

double Stampa::odLarPag() const
{
    return m_larPag;
}

double Stampa::odAltPag() const
{
    return m_altPag;
}

void Stampa::Registra(const QString &psChiamata)
{
    if (m_uscita && m_uscita->RegistraChiamate() && !m_misura)
        m_uscita->Chiamata(psChiamata);
}

// ---- output -------------------------------------------------------------------------

void Stampa::AggiungiTesto(double x, double pdLar, const QString &psTesto, char pcAllin, bool pbNumerico)
{
    if (m_misura)
        return;
    const MetricaFont &m = Metrica();
    OpDisegno op;
    op.tipo = OpDisegno::Testo;
    op.x1 = x;
    op.x2 = x + pdLar;
    op.y1 = odPosY + m.Ascesa();
    op.font = m_fontAtt;
    op.riga = m_rigaPagina;
    op.allin = pcAllin;
    op.numerico = pbNumerico;
    op.testo = psTesto;
    m_corrente.operazioni.append(op);
}

void Stampa::ScriviInRiga(int piCol, int piLar, const QString &psTesto, const QString &psAllin,
                          bool pbVisibile)
{
    const QString campo = Allineato(psTesto, piLar, psAllin);
    if (pbVisibile) {
        if (m_rigaTesto.size() < piCol + campo.size())
            m_rigaTesto.append(QString(piCol + campo.size() - m_rigaTesto.size(), u' '));
        m_rigaTesto.replace(piCol, campo.size(), campo);
    }
}

void Stampa::ChiudiRigaTesto()
{
    if (m_misura) {
        m_rigaTesto.clear();
        return;
    }
    while (m_corrente.righe.size() <= oiRigaAtt)
        m_corrente.righe.append(QString());
    QString riga = m_rigaTesto;
    while (riga.endsWith(u' '))
        riga.chop(1);
    m_corrente.righe[oiRigaAtt] = riga;
    m_rigaTesto.clear();
}

QString Stampa::Adattato(const MetricaFont &pgMetrica, const QString &psTesto, double pdStanza,
                         Taglio peTaglio, double &pdLar) const
{
    if (peTaglio == Taglio::Netto) {
        // At least one character of a non-empty text, as the register's columns want it.
        const qsizetype n = pgMetrica.Adatta(psTesto, pdStanza, &pdLar);
        return psTesto.left(n);
    }
    pdLar = pgMetrica.Larghezza(psTesto);
    if (peTaglio == Taglio::Nessuno || pdLar <= pdStanza + kEps || m_uscita->ScriveValori())
        return psTesto;
    // Shortened to what leaves room for the ellipsis, never wider than the room: nothing at all
    // in a room narrower than the ellipsis itself.
    static const QString puntini = QStringLiteral("\u2026");
    const double larPuntini = pgMetrica.Larghezza(puntini);
    if (larPuntini > pdStanza + kEps) {
        pdLar = 0;
        return QString();
    }
    double usata = 0;
    qsizetype n = pgMetrica.Adatta(psTesto, pdStanza - larPuntini, &usata);
    if (usata > pdStanza - larPuntini + kEps)
        n = 0;
    QString testo = psTesto.left(n);
    while (testo.endsWith(u' '))
        testo.chop(1);
    testo += puntini;
    pdLar = pgMetrica.Larghezza(testo);
    return testo;
}

bool Stampa::StampaTesto(double pdPos, const QString &psTesto, bool pbVisibile, Taglio peTaglio)
{
    if (!Scrive())
        return false;
    if (m_uscita->RegistraChiamate())
        Registra(QStringLiteral("StampaTesto(%1,%2,%3)").arg(pdPos).arg(psTesto, osAllin));
    if (m_modoTesto) {
        // The width is that of the field; 0 (or less) gives the text its own length
        // when left-aligned, the rest of the line when centred or right-aligned.
        int lar = int(pdPos);
        const int resto = ogOpzSta->oiFisColonne - oiColAtt;
        if (lar <= 0)
            lar = (osAllin.compare(u"S", Qt::CaseInsensitive) != 0 && resto > 0) ? resto : 0;
        lar = std::max(lar, int(psTesto.size()));
        ScriviInRiga(oiColAtt, lar, psTesto, osAllin, pbVisibile);
        oiColAtt += lar + 1; // one blank between texts
        return true;
    }
    const MetricaFont &m = Metrica();
    const double ini = odPosIni != 0 ? odPosIni : odMrSin;
    const double fin = odPosFin != 0 ? odPosFin : m_larPag - odMrDes;
    double lar = 0;
    const QString testo = Adattato(m, psTesto, fin - ini - odRientro, peTaglio, lar);
    const char allin = LetteraAllin(osAllin);
    double x = ini + odRientro;
    if (allin == 'D')
        x = fin - lar;
    else if (allin == 'C')
        x = (ini + odRientro + fin - lar) / 2;
    if (pbVisibile && !testo.isEmpty())
        AggiungiTesto(x, lar, testo, allin, obNumerico);
    m_altRiga = std::max(m_altRiga, m.Altezza());
    odPosX = x + lar;
    return true;
}

void Stampa::StampaRigaTesto(int piLar, const QString &psTesto, const QString &psSep, bool pbFineRiga)
{
    if (!Scrive())
        return;
    if (m_modoTesto) {
        // The text fills a field of piLar characters; a separator marks a filler
        // inside a line still being built, so the line stays open.
        const int lar = std::max(piLar, int(psTesto.size()));
        ScriviInRiga(oiColAtt, lar, psTesto, QStringLiteral("S"), true);
        oiColAtt += lar;
    } else if (!psTesto.isEmpty()) {
        const QString allin = osAllin;
        osAllin = QStringLiteral("S");
        StampaTesto(0, psTesto);
        osAllin = allin;
    }
    if (pbFineRiga && psSep.isEmpty())
        NuovaRiga();
}

void Stampa::NuovaRiga()
{
    if (!Scrive())
        return;
    Registra(QStringLiteral("NuovaRiga"));
    if (m_modoTesto) {
        ChiudiRigaTesto();
        ++oiRigaAtt;
        oiColAtt = 0;
        return;
    }
    const double alt = m_altRiga > 0 ? m_altRiga : Metrica().Altezza();
    odPosY += alt + odInterl;
    odPosX = 0;
    m_altRiga = 0;
    ++m_rigaPagina;
}

void Stampa::Linea(double x1, double y1, double x2, double y2)
{
    if (!Scrive() || m_modoTesto || m_misura)
        return;
    if (m_uscita->RegistraChiamate())
        Registra(QStringLiteral("Linea(%1,%2,%3,%4)").arg(x1).arg(y1).arg(x2).arg(y2));
    OpDisegno op;
    op.tipo = OpDisegno::Linea;
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.spessore = std::max(1, oiSpessLinea) * 25.4 / 96.0;
    op.riga = m_rigaPagina;
    m_corrente.operazioni.append(op);
}

void Stampa::RigaSeparatore(int piSpessore, int piSpazioPrima, int piSpazioDopo)
{
    if (!Scrive())
        return;
    Registra(QStringLiteral("RigaSeparatore(%1,%2,%3)").arg(piSpessore).arg(piSpazioPrima).arg(piSpazioDopo));
    if (m_modoTesto) {
        if (!m_rigaTesto.isEmpty())
            NuovaRiga();
        int lar = ogOpzSta->oiFisColonne;
        if (lar <= 0)
            for (const Colonna &c : std::as_const(m_colonne))
                lar = std::max(lar, c.testo + c.larTesto);
        ScriviInRiga(0, lar, QString(lar, u'-'), QStringLiteral("S"), true);
        NuovaRiga();
        return;
    }
    if (m_altRiga > 0)
        NuovaRiga();
    // Spaces in half millimetres, thickness in pixels.
    const double y = odPosY + std::max(0, piSpazioPrima) * 0.5;
    const int spess = oiSpessLinea;
    oiSpessLinea = std::max(1, piSpessore);
    Linea(odMrSin, y, m_larPag - odMrDes, y);
    oiSpessLinea = spess;
    odPosY = y + std::max(0, piSpazioDopo) * 0.5;
}

double Stampa::LarTesto(const QString &psTesto)
{
    if (m_modoTesto)
        return psTesto.size();
    return Metrica().Larghezza(psTesto);
}

double Stampa::LarTesto(const QString &psTesto, const QString &psStile)
{
    if (m_modoTesto)
        return LarTesto(psTesto);
    return Metrica(psStile).Larghezza(psTesto);
}

double Stampa::AltTesto(const QString &)
{
    if (m_modoTesto)
        return 1;
    return Metrica().Altezza();
}

double Stampa::FondoRighe(int piRighe)
{
    if (m_modoTesto)
        return oiRigaAtt + piRighe;
    return odPosY + piRighe * (Metrica().Altezza() + odInterl);
}

bool Stampa::NonCiStaRighe(int piRighe)
{
    if (m_fase != Fase::Avviato)
        return false;
    if (m_misura) {
        m_misura->fondo = std::max(m_misura->fondo, FondoRighe(piRighe));
        return false;
    }
    if (m_modoTesto) {
        const int righe = ogOpzSta->oiFisRighe;
        return righe > 0 && oiRigaAtt + piRighe > righe - std::max(0, ogOpzSta->oiFisMrBas);
    }
    const double alt = Metrica().Altezza() + odInterl;
    return odPosY + piRighe * alt > m_altPag - odMrBas + kEps;
}

bool Stampa::NonCiStaRighe(const QList<RigheStile> &pgRighe)
{
    if (m_fase != Fase::Avviato)
        return false;
    if (m_modoTesto) {
        int righe = 0;
        for (const RigheStile &r : pgRighe)
            righe += r.righe;
        return NonCiStaRighe(righe);
    }
    // The same sums in the same order as the rows printed one by one and the test after them.
    double y = odPosY;
    for (const RigheStile &r : pgRighe)
        y += r.righe * (Metrica(r.stile).Altezza() + odInterl);
    if (m_misura) {
        m_misura->fondo = std::max(m_misura->fondo, y);
        return false;
    }
    return y > m_altPag - odMrBas + kEps;
}

void Stampa::IniziaMisura()
{
    Misura m;
    m.posX = odPosX;
    m.posY = odPosY;
    m.posIni = odPosIni;
    m.posFin = odPosFin;
    m.rientro = odRientro;
    m.allin = osAllin;
    m.numerico = obNumerico;
    m.colAtt = oiColAtt;
    m.rigaAtt = oiRigaAtt;
    m.spessLinea = oiSpessLinea;
    m.stile = m_stileAtt;
    m.font = m_fontAtt;
    m.rigaPagina = m_rigaPagina;
    m.altRiga = m_altRiga;
    m.rigaTesto = m_rigaTesto;
    m.fondo = m_modoTesto ? oiRigaAtt : odPosY;
    m_misura = m;
}

bool Stampa::FineMisura()
{
    if (!m_misura)
        return true;
    // What was printed ends under its last line, the open one included.
    double fondo = m_misura->fondo;
    if (m_modoTesto)
        fondo = std::max(fondo, double(oiRigaAtt + (m_rigaTesto.isEmpty() ? 0 : 1)));
    else
        fondo = std::max(fondo, odPosY + (m_altRiga > 0 ? m_altRiga + odInterl : 0.0));
    const Misura m = *m_misura;
    m_misura.reset();
    odPosX = m.posX;
    odPosY = m.posY;
    odPosIni = m.posIni;
    odPosFin = m.posFin;
    odRientro = m.rientro;
    osAllin = m.allin;
    obNumerico = m.numerico;
    oiColAtt = m.colAtt;
    oiRigaAtt = m.rigaAtt;
    oiSpessLinea = m.spessLinea;
    m_stileAtt = m.stile;
    m_fontAtt = m.font;
    m_rigaPagina = m.rigaPagina;
    m_altRiga = m.altRiga;
    m_rigaTesto = m.rigaTesto;
    if (m_modoTesto) {
        const int righe = ogOpzSta ? ogOpzSta->oiFisRighe : 0;
        return righe <= 0 || fondo <= righe - std::max(0, ogOpzSta->oiFisMrBas);
    }
    return fondo <= m_altPag - odMrBas + kEps;
}

// ---- columns ------------------------------------------------------------------------

void Stampa::AzzeraColonne()
{
    m_colonne.clear();
}

int Stampa::DefinisciColonna(const QString &psCampione, int piLarTesto, const QString &psCodice,
                             double pdSpazio)
{
    // "P" opens a set of columns at the left margin, "U" closes it with a right edge
    // at the right margin (0), "F" closes it keeping its own width, "PU" is a set of
    // one column; the others follow the previous column after a gap of odDx.
    const QString codice = psCodice.trimmed().toUpper();
    Colonna c;
    c.codice = codice;
    const Colonna *prec = m_colonne.isEmpty() ? nullptr : &m_colonne.constLast();
    const bool inizio =
        !prec || codice.contains(u'P') || prec->codice.contains(u'U') || prec->codice.contains(u'F');
    const double spazio = pdSpazio >= 0 ? pdSpazio : odDx;
    c.ini = inizio ? odMrSin : prec->finCalc + spazio;
    c.finCalc = c.ini + (m_modoTesto ? 0.0 : Metrica().Larghezza(psCampione));
    c.fin = codice.contains(u'U') ? 0 : c.finCalc;
    c.testo = inizio ? 0 : prec->testo + prec->larTesto;
    c.larTesto = std::max(0, piLarTesto);
    c.campione = !psCampione.isEmpty();
    m_colonne.append(c);
    return int(m_colonne.size());
}

double Stampa::ColInizio(int piCol) const
{
    return (piCol >= 1 && piCol <= m_colonne.size()) ? m_colonne.at(piCol - 1).ini : 0;
}

void Stampa::ColInizio(int piCol, double pdValore)
{
    if (piCol >= 1 && piCol <= m_colonne.size())
        m_colonne[piCol - 1].ini = pdValore;
}

double Stampa::ColFine(int piCol) const
{
    return (piCol >= 1 && piCol <= m_colonne.size()) ? m_colonne.at(piCol - 1).fin : 0;
}

void Stampa::ColFine(int piCol, double pdValore)
{
    if (piCol >= 1 && piCol <= m_colonne.size()) {
        m_colonne[piCol - 1].fin = pdValore;
        if (pdValore != 0)
            m_colonne[piCol - 1].finCalc = pdValore;
    }
}

int Stampa::ColTesto(int piCol) const
{
    return (piCol >= 1 && piCol <= m_colonne.size()) ? m_colonne.at(piCol - 1).testo : 0;
}

int Stampa::ColLarTesto(int piCol) const
{
    return (piCol >= 1 && piCol <= m_colonne.size()) ? m_colonne.at(piCol - 1).larTesto : 0;
}

int Stampa::LarghezzaColonne(const QList<int> &pgEscluse) const
{
    int lar = 0;
    for (int i = 1; i <= m_colonne.size(); ++i)
        if (m_colonne.at(i - 1).campione && !pgEscluse.contains(i))
            lar = std::max(lar, m_colonne.at(i - 1).testo + m_colonne.at(i - 1).larTesto);
    return lar;
}

void Stampa::ColNumerica(int piCol, bool pbNumerica)
{
    if (piCol >= 1 && piCol <= m_colonne.size())
        m_colonne[piCol - 1].numerica = pbNumerica;
}

bool Stampa::StampaCampo(int piCol, const QString &psValore, bool pbVisibile, Taglio peTaglio)
{
    if (!Scrive() || piCol < 1 || piCol > m_colonne.size())
        return false;
    if (m_uscita->RegistraChiamate())
        Registra(QStringLiteral("StampaCampo(%1,%2,%3)").arg(piCol).arg(psValore, osAllin));
    const Colonna &c = m_colonne.at(piCol - 1);
    if (m_modoTesto) {
        // A value wider than its column runs over, unless it is to be cut.
        const QString valore = (peTaglio == Taglio::Netto && c.larTesto > 0 && psValore.size() > c.larTesto)
                                   ? psValore.left(c.larTesto)
                                   : psValore;
        ScriviInRiga(c.testo, c.larTesto, valore, osAllin, pbVisibile);
        oiColAtt = c.testo + std::max(c.larTesto, int(valore.size()));
        return true;
    }
    const MetricaFont &m = Metrica();
    const double ini = c.ini != 0 ? c.ini : odMrSin;
    const double fin = c.fin != 0 ? c.fin : m_larPag - odMrDes;
    // One measure serves the cut and the alignment.
    double lar = 0;
    const QString valore = Adattato(m, psValore, fin - ini, peTaglio, lar);
    const char allin = LetteraAllin(osAllin);
    double x = ini;
    if (allin == 'D')
        x = fin - lar;
    else if (allin == 'C')
        x = (ini + fin - lar) / 2;
    if (pbVisibile && !valore.isEmpty())
        AggiungiTesto(x, lar, valore, allin, c.numerica || obNumerico);
    m_altRiga = std::max(m_altRiga, m.Altezza());
    odPosX = x + lar;
    return true;
}

// ---- named properties -----------------------------------------------------------------

Variant Stampa::LeggiPar(const QString &psNome, int) const
{
    return m_par.value(psNome.toLower());
}

void Stampa::ScriviPar(const QString &psNome, int piTipo, const Variant &pvValore)
{
    Variant v = pvValore;
    if (piTipo == 2)
        v = Variant(pvValore.toInteger());
    else if (piTipo == 8)
        v = Variant(pvValore.toString());
    m_par.insert(psNome.toLower(), v);
}
