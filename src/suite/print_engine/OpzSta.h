#pragma once

#include "Variant.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The print options of one print window: destination, printer, file and fixed-length
// settings, and named values. The destination dialog edits them; a job reads them.
class OpzSta
{
public:
    enum Destinazione { Stampante = 0, Video = 1, File = 2, TestoFisso = 3 };
    enum FormatoFile { CompatibileExcel = 0, Testo = 1, Excel = 2 };

    OpzSta();

    QString osChiaveSta;      // print key: the print's ini section
    int oiStaVid = Stampante; // destination
    int obForzaVert = 0;      // force portrait (0 or -1)
    QString osNomeStampante;  // empty: the default printer
    QString osNomePorta;
    QString osFileName; // file of destination 2
    int oiFileForm = CompatibileExcel;
    QString osPathDefault;
    QString osSepCampi;       // field separator of text files
    QString osDelimStr;       // text qualifier of text files
    bool obNumNoForm = false; // numbers written without their format
    bool obRadSepCampo = false;
    double odFatt = 1.0;   // preview size factor
    int obMemVid = 1;      // 1 store the preview's pages
    QString osFisFileName; // file, or printer queue when obFisStampante
    bool obFisStampante = false;
    int oiFisMrAlt = 0; // blank lines at the top of a fixed-length page
    int oiFisMrBas = 0; // and at the bottom
    int oiFisColonne = 80;
    int oiFisRighe = 66;
    QString osFisCodIniComp; // compressed-print start codes, e.g. "27,15" or "ESC,15"
    QString osFisCodFinComp;
    bool obFisUtilComp = false;
    bool obVidParOk = false;
    bool obOpzNascosta = false;
    int oiParLavoro = 0;
    QString osParLavoro1, osParLavoro2, osParLavoro3;
    // A run: the prints of one request of the window (its registers, one after the other). While
    // it lasts, the files its prints wrote (absolute paths) are kept, and no print of the run
    // overwrites one of them: the name gets " (2)", " (3)"... as the automatic PDF does.
    bool obCorsa = false;
    QStringList osFileCorsa;

    // Named values; the type code converts the value written (2 Integer, 3 Long,
    // 5 Double, 8 String, 11 Boolean, 12 as given). A name never written reads as Empty.
    Variant LeggiValore(const QString &psNome, int piTipo = 12) const;
    void ScriviValore(const QString &psNome, int piTipo, const Variant &pvValore);

    // Text of the current destination; the current printer names the printer when the
    // options name none.
    QString DescrStaAttuale(const QString &psStampanteCorrente = QString()) const;
    static QString DescrFileForm(int piFormato);
    // True when the destination is not allowed for this print (also given in pbDisab).
    bool StaSuDisab(int piDest, bool *pbDisab = nullptr) const;
    void ImpostaDisab(int piDest, bool pbDisab);
    // Separator and qualifier back to the Excel-compatible form.
    void AzzeraFileForm();
    // Every option back to its default, destination piDest (0 to 3, else printer);
    // pbValori also clears the named values.
    void ImpostaDefault(int piDest, bool pbValori);

private:
    QHash<QString, Variant> m_valori; // key: name in lower case
    unsigned m_disab = 0;             // bit per forbidden destination
};
