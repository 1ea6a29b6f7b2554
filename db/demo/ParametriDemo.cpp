/*
 * Produces the settings of the demo company as key=value text, for a file that sits beside its
 * database. Elenco builds the ordered list of pairs, PercorsoAccanto derives the file path from
 * the database path, and Scrivi turns the list into UTF-8 lines and saves them. They share no
 * state, so the content depends on the options alone.
 */
#include "ParametriDemo.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

QList<QPair<QString, QString>> ParametriDemo::Elenco(const OpzioniDemo &opzioni)
{
    // The year is the only option used: 2024 gives "2024" for CoGe.AnnoCorr and "01/01/2024" for
    // CoGe.DataInizCont. Keys with an empty value stay in the list, so the file still carries them
    // as "key=". The prefix BU stands in both the sales and the purchase list, and
    // GeneraDemo::Protocollo counts the two apart by register kind.
    const QString anno = QString::number(opzioni.anno);
    return {
        {QStringLiteral("Ditta.RagSoc"), QStringLiteral("Arredi e Viaggi Emiliani S.r.l.")},
        {QStringLiteral("Ditta.IndirLegale"), QStringLiteral("Via Guglielmo Marconi, 41")},
        {QStringLiteral("Ditta.CapLegale"), QStringLiteral("40122")},
        {QStringLiteral("Ditta.LocalitaLegale"), QStringLiteral("Bologna")},
        {QStringLiteral("Ditta.PrLegale"), QStringLiteral("BO")},
        {QStringLiteral("Ditta.PartIva"), QStringLiteral("02718440379")},
        {QStringLiteral("Ditta.CodFisc"), QStringLiteral("02718440379")},
        {QStringLiteral("Ditta.CodEuro"), QStringLiteral("Euro")},
        {QStringLiteral("Ditta.CodLira"), QStringLiteral("L.")},
        {QStringLiteral("Ditta.Moneta"), QStringLiteral("Euro")},
        {QStringLiteral("Ditta.RegIvaVen"), QStringLiteral("V")},
        {QStringLiteral("Ditta.RegIvaAcq"), QStringLiteral("A")},
        {QStringLiteral("Ditta.RegIvaCorr"), QStringLiteral("C")},
        {QStringLiteral("Ditta.EleRegIvaVen"), QStringLiteral("V,VI,V2,BU")},
        {QStringLiteral("Ditta.EleRegIvaAcq"), QStringLiteral("A,A2,BU")},
        {QStringLiteral("Ditta.EleRegIvaCorr"), QStringLiteral("C")},
        {QStringLiteral("Ditta.NumNCSepar"), QStringLiteral("N")},
        {QStringLiteral("CoGe.AnnoCorr"), anno},
        {QStringLiteral("CoGe.DataInizCont"), QStringLiteral("01/01/") + anno},
        {QStringLiteral("CoGe.MultiAttivita"), QStringLiteral("S")},
        // Cash-basis VAT is kept ("N" would turn it off) and the scheme has no end date ("S" would
        // ask for the end in IvaPerCassaA).
        {QStringLiteral("CoGe.IvaCassaAttiva"), QString()},
        {QStringLiteral("CoGe.IvaPerCassaA"), QString()},
        {QStringLiteral("CoGe.AnagrInRegIva"), QStringLiteral("S")},
        {QStringLiteral("CoGe.DataProcConcDa"), QString()},
        {QStringLiteral("CoGe.DataProcConcA"), QString()},
        {QStringLiteral("CauCon.CauGirIva"), QStringLiteral("GIV")},
        {QStringLiteral("CauCon.GruppoIvaVen"), QStringLiteral("25")},
        {QStringLiteral("CauCon.MastroIvaVen"), QStringLiteral("01")},
        {QStringLiteral("CauCon.ContoIvaVen"), QStringLiteral("0001")},
        {QStringLiteral("CauCon.GruppoIvaAcq"), QStringLiteral("25")},
        {QStringLiteral("CauCon.MastroIvaAcq"), QStringLiteral("01")},
        {QStringLiteral("CauCon.ContoIvaAcq"), QStringLiteral("0002")},
        {QStringLiteral("CauCon.GruppoIvaCassaC"), QStringLiteral("25")},
        {QStringLiteral("CauCon.MastroIvaCassaC"), QStringLiteral("01")},
        {QStringLiteral("CauCon.ContoIvaCassaC"), QStringLiteral("0004")},
        {QStringLiteral("CauCon.GruppoIvaCassaF"), QStringLiteral("25")},
        {QStringLiteral("CauCon.MastroIvaCassaF"), QStringLiteral("01")},
        {QStringLiteral("CauCon.ContoIvaCassaF"), QStringLiteral("0005")},
    };
}

QString ParametriDemo::PercorsoAccanto(const QString &percorsoDb)
{
    // Only the last suffix is dropped: /dati/demo.2024.db gives /dati/demo.2024.parametri.
    const QFileInfo info(percorsoDb);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".parametri"));
}

bool ParametriDemo::Scrivi(const QString &percorso, const OpzioniDemo &opzioni, QString *errore)
{
    // QSaveFile collects the output apart and replaces the target only on commit, so a file
    // already at that path keeps its content when something fails.
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        if (errore)
            *errore = QStringLiteral("Impossibile scrivere il file dei parametri %1: %2")
                          .arg(percorso, file.errorString());
        return false;
    }
    QByteArray testo;
    // Entries go out in list order, one per line and without escaping, so a value holding a line
    // break would split into two lines.
    for (const auto &[chiave, valore] : Elenco(opzioni))
        testo += (chiave + QLatin1Char('=') + valore + QLatin1Char('\n')).toUtf8();
    file.write(testo);
    // The result of write needs no test of its own: QSaveFile remembers a write error, and commit
    // then returns false.
    if (!file.commit()) {
        if (errore)
            *errore = QStringLiteral("Impossibile scrivere il file dei parametri %1: %2")
                          .arg(percorso, file.errorString());
        return false;
    }
    return true;
}
