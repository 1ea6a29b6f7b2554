#pragma once

#include "LavoroCups.h"
#include "MetricaFont.h"
#include "PaginaStampa.h"
#include "StileSta.h"
#include "Variant.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QPrinterInfo>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class IAnteprima;
class IProprietarioStampa;
class IServizioEmail;
class IStampaInCorso;
class OpzSta;
class UscitaStampa;

// One print job. The caller drives the pages (room test, new page, its own header);
// the job records the current page as drawing operations and hands each finished page
// to the back end of the destination, so file outputs stream.
// Text mode (destination 3): positions and widths in characters, a page of
// oiFisColonne x oiFisRighe. Graphic mode: millimetres from the top-left corner.
class Stampa
{
public:
    Stampa();
    ~Stampa();
    Stampa(const Stampa &) = delete;
    Stampa &operator=(const Stampa &) = delete;

    // Set-up, before AvviaLavoro.
    IProprietarioStampa *ogChiamante = nullptr;
    OpzSta *ogOpzSta = nullptr;
    IAnteprima *ofrmVStampa = nullptr;
    IStampaInCorso *ofrmStampaInCorso = nullptr;
    IServizioEmail *ogServizioEmail = nullptr;
    QPrinterInfo ogPrtStam; // the current system printer
    QString osDirTemp;      // folder for the job's temporary files
    QString osCodPrg;       // terminal name
    QString osChiaveSta;    // print key
    QString osStileLab, osStileCampo;
    int oiInterrompi = 0;                                        // stop request: 1 stop, 2 leave the preview
    double odMrSin = 1, odMrDes = 1, odMrAlt = 10, odMrBas = 10; // margins (mm)
    double odDx = 1;                                             // default gap between columns (mm)
    double odDy = 1;
    double odFatt = 1;   // preview size factor
    double odInterl = 0; // extra line spacing (mm)
    int obForzaVert = 0; // printer: landscape pages printed on portrait paper
    bool obMsgErr = true;

    // Members the preview window reads and writes.
    int oiPagVis = 1, oiUltPag = 1, oiUltPagSalv = 0;
    bool obMemVid = true;
    bool obFineVis = false;
    QString osIdTemp; // set by AvviaLavoro

    // Use this back end instead of the destination's (tests, special outputs).
    void UsaUscita(std::unique_ptr<UscitaStampa> pgUscita);

    // Styles.
    void AggStile(const StileSta &pgStile, const QString &psNome);
    void SelStile(const QString &psNome);
    StileSta &Stile(const QString &psNome);
    QString osStileAtt() const { return m_stileAtt; }

    // Job.
    bool AvviaLavoro(int piOrientamento); // 1 portrait, 2 landscape; True: not started
    void ImpStato(int piStato) { m_stato = piStato; }
    int oiStato() const { return m_stato; }
    void PrimaPagina();
    void NuovaPagina();
    void FineLavoro();
    // The caller's run failed (its own error): the job ends as a failed one, leaving no output.
    void Fallisce(const QString &psErrore);
    bool Interrotta();
    int PagCorr() const { return m_pagina; }
    bool ModoTesto() const { return m_modoTesto; }
    bool Avviato() const { return m_fase == Fase::Avviato; }
    QString osErrore() const { return m_errore; }
    // How the e-mail of the print ended, for the user; empty when no e-mail was due.
    QString osEsitoEmail() const { return m_esitoEmail; }
    // The job a completed print handed to a printer queue (no queue for other outputs), and what
    // the user is told of it: the queue and the job number.
    const LavoroStampante &ogLavoroStampante() const { return m_lavoro; }
    QString osEsitoStampante() const;
    // The file a completed job wrote for the user (the automatic PDF), empty otherwise.
    QString osFileProdotto() const { return m_fileProdotto; }
    // The file a completed job wrote, whatever its kind (automatic PDF, file, fixed-length file),
    // as an absolute path; empty otherwise.
    QString osFileScritto() const { return m_fileScritto; }
    // How a produced file is opened for the user when the options ask it ("CreatorAutosaveStart"):
    // the desktop's viewer unless set otherwise.
    static void ImpostaApriFile(std::function<bool(const QString &)> pgApri);

    // Position and page.
    double odPosX = 0, odPosY = 0;
    double odPosIni = 0, odPosFin = 0; // band of graphic texts; 0 means the margin
    double odRientro = 0;
    double odAltIntest = 0;
    QString osAllin = QStringLiteral("S"); // "S" left, "D" right, "C" centre
    // The texts printed while it is True are amounts or quantities: spreadsheet outputs
    // write them as numbers. Any other text stays a text, however it looks.
    bool obNumerico = false;
    int oiColAtt = 0; // text mode: current column
    int &oiColTesto = oiColAtt;
    int oiRigaAtt = 0;    // text mode: current line of the page, top margin included
    int oiSpessLinea = 1; // line thickness in pixels (1/96 inch)
    double odLarPag() const;
    double odAltPag() const;

    // How a text wider than its room (a column, or the band of StampaTesto) is kept inside it:
    // Netto cuts it at the room's end (in fixed-length text at the column's characters);
    // Puntini shortens it on a drawn page (printer, PDF, preview) and ends it with "…", so that
    // the reader sees something is missing; fixed-length text and the files of values
    // (spreadsheets, delimited text) keep it whole.
    enum class Taglio { Nessuno, Netto, Puntini };

    // Output.
    bool StampaTesto(double pdPos, const QString &psTesto, bool pbVisibile = true,
                     Taglio peTaglio = Taglio::Nessuno);
    void StampaRigaTesto(int piLar, const QString &psTesto, const QString &psSep = QString(),
                         bool pbFineRiga = true);
    void NuovaRiga();
    void Linea(double x1, double y1, double x2, double y2);
    void RigaSeparatore(int piSpessore = 2, int piSpazioPrima = 1, int piSpazioDopo = 2);
    double LarTesto(const QString &psTesto);
    // The width of a text in a style's font, the selected style staying as it is (a line's texts
    // of two styles that share its room).
    double LarTesto(const QString &psTesto, const QString &psStile);
    double AltTesto(const QString &psTesto = QStringLiteral("AWfF"));
    bool NonCiStaRighe(int piRighe);
    // Rows in a named style, a part of a room test over rows of several styles.
    struct RigheStile {
        QString stile;
        int righe = 0;
    };
    // Whether the rows, part after part, each as high as its style's line, do not fit above the
    // bottom margin; the selected style stays as it is (an unknown style measures as it). A part
    // adds as NuovaRiga adds a row and NonCiStaRighe(n) adds n rows, so rows printed one by one
    // and then tested with NonCiStaRighe(n) answer as parts of one row each followed by a part of
    // n rows in the last style. Text mode counts lines.
    bool NonCiStaRighe(const QList<RigheStile> &pgRighe);

    // A block measured, not printed. From IniziaMisura to FineMisura what is printed moves the position
    // as printed lines move it, but nothing reaches the page or the back end, and every room test answers
    // that its rows fit, keeping the lowest point it asked for. FineMisura puts the position, the open
    // line, the style and the alignment back as they were and answers whether the block fits above the
    // bottom margin from where it started: the lowest point any of its room tests asked for, and the end
    // of what it printed. A measured block never starts a page.
    void IniziaMisura();
    bool FineMisura();

    // Columns, numbered from 1 in order of definition.
    void AzzeraColonne();
    int DefinisciColonna(const QString &psCampione, int piLarTesto, const QString &psCodice = QString(),
                         double pdSpazio = -1);
    double ColInizio(int piCol) const;
    void ColInizio(int piCol, double pdValore);
    double ColFine(int piCol) const;
    void ColFine(int piCol, double pdValore);
    int ColTesto(int piCol) const;
    int ColLarTesto(int piCol) const;
    // Text mode: the characters a line of the columns needs, the farthest right edge of the
    // columns defined with a sample text (blank separators and row ends hold nothing), but those
    // given (free texts that run on, columns left unused).
    int LarghezzaColonne(const QList<int> &pgEscluse = {}) const;
    // A column of amounts or quantities (see obNumerico).
    void ColNumerica(int piCol, bool pbNumerica);
    // A value wider than its column runs over unless peTaglio keeps it inside, so that it never
    // runs under the next column.
    bool StampaCampo(int piCol, const QString &psValore, bool pbVisibile = true,
                     Taglio peTaglio = Taglio::Nessuno);

    // Named job properties (names compare without case).
    Variant LeggiPar(const QString &psNome, int piTipo = 12) const;
    void ScriviPar(const QString &psNome, int piTipo, const Variant &pvValore);

private:
    enum class Fase { Nuovo, Avviato, NonAvviato, Finito };
    struct Colonna {
        QString codice;
        double ini = 0, fin = 0, finCalc = 0;
        int testo = 0, larTesto = 0;
        bool numerica = false;
        bool campione = false; // defined with a sample text
    };

    bool Scrive() const;
    bool PaginaInIntervallo(int piPagina) const;
    int IndiceFont(const FontSta &pgFont);
    const MetricaFont &Metrica();
    // The metrics of a style's font, the selected style's for an unknown style.
    const MetricaFont &Metrica(const QString &psStile);
    void AggiungiTesto(double x, double pdLar, const QString &psTesto, char pcAllin, bool pbNumerico);
    // The text as it goes into pdStanza mm of graphic output, and its width in pdLar.
    QString Adattato(const MetricaFont &pgMetrica, const QString &psTesto, double pdStanza, Taglio peTaglio,
                     double &pdLar) const;
    void ScriviInRiga(int piCol, int piLar, const QString &psTesto, const QString &psAllin, bool pbVisibile);
    void ChiudiRigaTesto();
    void IniziaPagina();
    void ConsegnaPagina(bool pbUltima);
    void Registra(const QString &psChiamata);
    void InviaEmail(const QString &psFile);
    QString CreaUscita(std::unique_ptr<UscitaStampa> &pgUscita, QString &psFilePdf, QString &psFile);

    Fase m_fase = Fase::Nuovo;
    int m_stato = 0;
    bool m_modoTesto = false;
    bool m_orizzontale = false;
    bool m_interrotta = false;
    bool m_fallita = false;
    bool m_paginaAperta = false;
    int m_pagina = 0;
    int m_paginaDa = 1, m_paginaA = 0;
    QString m_errore, m_esitoEmail, m_filePdf, m_fileProdotto;
    LavoroStampante m_lavoro;
    QString m_fileUscita, m_fileScritto; // the file the output writes, and once it is complete
    double m_larPag = 210, m_altPag = 297;

    std::unique_ptr<UscitaStampa> m_uscita;
    QList<FontSta> m_font; // font table of the recorded operations
    QList<std::shared_ptr<MetricaFont>> m_metriche;
    QHash<QString, StileSta> m_stili; // key: name in lower case
    QString m_stileAtt;
    int m_fontAtt = 0;
    StileSta m_stileVuoto;
    QHash<QString, Variant> m_par;

    QList<Colonna> m_colonne;

    PaginaStampa m_corrente;
    int m_rigaPagina = 0; // graphic mode: printed line of the page
    double m_altRiga = 0; // tallest text of the open graphic line
    QString m_rigaTesto;  // text mode: the open line

    // What a measure puts back, and the lowest point its room tests asked for.
    struct Misura {
        double posX = 0, posY = 0, posIni = 0, posFin = 0, rientro = 0;
        QString allin;
        bool numerico = false;
        int colAtt = 0, rigaAtt = 0, spessLinea = 1;
        QString stile;
        int font = 0;
        int rigaPagina = 0;
        double altRiga = 0;
        QString rigaTesto;
        double fondo = 0; // mm from the top, or lines in text mode
    };
    std::optional<Misura> m_misura;
    // The lowest point a room test for piRighe more rows asks for, in the selected style.
    double FondoRighe(int piRighe);
    QElapsedTimer m_eventi;
};
