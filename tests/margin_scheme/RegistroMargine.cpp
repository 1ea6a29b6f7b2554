/*
 * Prints the demo company's margin-scheme books to fixed-length text and gives tests the means to
 * check them. DemoMargine prepares the company, Libro builds the selections and moves the scratch
 * rows to the key of this register, and Stampa hands them to StampaRegistroMargine, which runs the
 * print and gathers outcome, totals and text. ImportoDellaRiga and Protocolli read amounts and
 * numbers back out of that text, while Valore works out the same sums in SQL, apart from the
 * print.
 */
#include "RegistroMargine.h"

#include "ApplicazioneTest.h"
#include "DbRecordset.h"
#include "OpzSta.h"
#include "StRegIvaMargine.h"
#include "UtilComuni.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

StampaMargineTesto StampaRegistroMargine(const ContestoStampaLibro &ctx, SelRegIva &sel,
                                         const QString &cartella, int righe)
{
    // The print's progress window needs the application object.
    ApplicazioneTest();
    OpzSta opz;
    opz.osChiaveSta = QStringLiteral("RegIvaMargine");
    opz.oiStaVid = OpzSta::TestoFisso;
    opz.osFisFileName = cartella + QStringLiteral("/margine.txt");
    // Prints into one folder share this file name, so without the removal a print that writes
    // nothing would hand back the text of the one before.
    QFile::remove(opz.osFisFileName);
    opz.oiFisColonne = 132;
    opz.oiFisRighe = righe;
    opz.oiFisMrAlt = 2;
    opz.oiFisMrBas = 2;
    StRegIvaMargine st(ctx, sel);
    // The print object keeps a pointer to opz, which is declared first and so outlives it.
    st.ogOpzSta = &opz;
    StampaMargineTesto r;
    r.esito = st.AvviaStampa();
    r.totDocumenti = st.TotDocumenti();
    r.totAcquisti = st.TotAcquisti();
    r.totSpeseAcc = st.TotSpeseAcc();
    r.totTrasporto = st.TotTrasporto();
    r.figure = st.Figure();
    QFile f(opz.osFisFileName);
    // A file that cannot be opened is no error here: testo stays empty and esito tells how the run
    // ended. Line ends become "\n" because the readers below split on it.
    if (f.open(QIODevice::ReadOnly))
        r.testo = QString::fromLatin1(f.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return r;
}

std::optional<Valuta> ImportoDellaRiga(const QString &testo, const QString &etichetta)
{
    static const QRegularExpression importo(QStringLiteral("(-?[\\d.]+,\\d\\d)\\s*$"));
    for (const QString &riga : testo.split(u'\n')) {
        // Only the first line with the label counts, so a label that also begins an earlier line
        // picks that one.
        if (!riga.trimmed().startsWith(etichetta))
            continue;
        const auto m = importo.match(riga);
        // A labelled line without an amount at its end gives nullopt; later lines are not tried.
        if (!m.hasMatch())
            return std::nullopt;
        // Italian format to plain decimal: "1.250,00" loses the dot, "1250,00", then the comma
        // turns into a point, "1250.00".
        return Valuta::daTesto(m.captured(1).remove(u'.').replace(u',', u'.'));
    }
    return std::nullopt;
}

QStringList Protocolli(const QString &testo, const QString &prefisso)
{
    QStringList protocolli;
    // The blank after the prefix is part of the match: with "BU", a line starting "12/BU " counts
    // and "12/BU2 " does not.
    const QRegularExpression re(QStringLiteral("^ *(\\d+/%1) ").arg(prefisso));
    for (const QString &riga : testo.split(u'\n')) {
        const auto m = re.match(riga);
        if (m.hasMatch())
            protocolli << m.captured(1);
    }
    return protocolli;
}

DemoMargine::DemoMargine(const QString &file) : AziendaRegIva(400, file)
{
    Prepara(file.isEmpty());
}

DemoMargine::DemoMargine(MotoreAzienda motore) : AziendaRegIva(motore, 400)
{
    Prepara(true);
}

// The parameters are set on each construction, while the rows below are written only for a new
// company; an existing one keeps its data as found.
void DemoMargine::Prepara(bool nuova)
{
    ApplicazioneTest();
    parametri.insert(QStringLiteral("ditta.eleregivaven"), QStringLiteral("V,V2,BU"));
    parametri.insert(QStringLiteral("ditta.eleregivaacq"), QStringLiteral("A,A2,BU"));
    if (!nuova)
        return;
    for (const auto &[causale, descrizione, tipo] : {std::tuple{"AMS", "Spese accessorie beni usati", "S"},
                                                     std::tuple{"AMT", "Trasporto beni usati", "T"}}) {
        Esegui(
            QStringLiteral("INSERT INTO Causali (Causale, Descrizione, TipoReg, TipoCausale, SegnoPrinc,"
                           " RegimeMargine, AcqMarg, MargNormExp) VALUES (?, ?, 'A', 'A', 'A', 'S', ?, 'N')"),
            {Variant(QString::fromLatin1(causale)), Variant(QString::fromLatin1(descrizione)),
             Variant(QString::fromLatin1(tipo))});
    }
    // Protocol 5 leaves 2 and becomes AMS, 6 leaves 0 and becomes AMT, 4 leaves 1 and stays AMU.
    // No number meets both conditions, so the two updates could run in either order.
    Esegui(QStringLiteral("UPDATE MovPnTes SET Causale = 'AMS' WHERE Causale = 'AMU' AND NumProt % 3 = 2"));
    Esegui(QStringLiteral("UPDATE MovPnTes SET Causale = 'AMT' WHERE Causale = 'AMU' AND NumProt % 3 = 0"));
}

QString DemoMargine::IdPrg()
{
    return SelRegIva::ComponiIdPrg(QStringLiteral("RegIvaMargine"), QStringLiteral("~1"));
}

SelRegIva DemoMargine::Libro(const QString &tipoRegistro, const QString &prefisso, int tipoStampa,
                             const QString &terminale)
{
    SelRegIva s = Selezioni(terminale, tipoRegistro, prefisso, tipoStampa);
    // Rows left by an earlier book of this terminal go first, or they would mix with those moved
    // in by the next statement.
    Esegui(QStringLiteral("DELETE FROM AppoggioTemp WHERE IdProgramma = ? AND Utente = ?"),
           {Variant(IdPrg()), Variant(terminale)});
    Esegui(QStringLiteral("UPDATE AppoggioTemp SET IdProgramma = ? WHERE IdProgramma = ? AND Utente = ?"),
           {Variant(IdPrg()), Variant(s.gsIdPrgReg), Variant(terminale)});
    // Changed only now, because the update above still finds the rows by the old key.
    s.gsIdPrgReg = IdPrg();
    // Qualified because DemoMargine::Valore, which sums amounts, hides the base class function
    // that runs a query.
    s.gsIntestLibro = AziendaRegIva::Valore(
        QStringLiteral(
            "SELECT Intestazione AS v FROM LibriIva WHERE Anno = 2024 AND TipoReg = ? AND Pref = ?"),
        {Variant(tipoRegistro), Variant(prefisso)});
    s.gsAttivitaLibro = AziendaRegIva::Valore(
        QStringLiteral("SELECT Attivita AS v FROM LibriIva WHERE Anno = 2024 AND TipoReg = ? AND Pref = ?"),
        {Variant(tipoRegistro), Variant(prefisso)});
    return s;
}

StampaMargineTesto DemoMargine::Stampa(SelRegIva &sel, int righe)
{
    return StampaRegistroMargine(Contesto().libro, sel, cartella.path(), righe);
}

// The returned function holds this object and sel by reference, so both must outlive it. Each call
// appends one text to stampati, an empty one too when the print wrote no file.
RegIva::LancioStampa DemoMargine::Lancio(SelRegIva &sel)
{
    return [this, &sel] {
        const StampaMargineTesto r = Stampa(sel, righe);
        stampati << r.testo;
        return r.esito;
    };
}

// The condition is put into the SQL text within parentheses, so an OR in it cannot loosen the
// fixed filters. The prefix is fixed to "BU", and the sum runs over VAT lines, so a document with
// three lines adds all three.
Valuta DemoMargine::Valore(const QString &tipoRegistro, const QString &condizione)
{
    DbRecordset rs;
    const QString h =
        rs.Apri(db, conn,
                QStringLiteral("SELECT SUM(i.Imponibile + i.Imposta) AS v FROM MovPnIva i"
                               " JOIN MovPnTes t ON t.Anno = i.Anno AND t.NumReg = i.NumReg"
                               " JOIN Causali c ON c.Causale = t.Causale"
                               " WHERE t.PreProt = 'BU' AND c.TipoReg = ? AND c.RegimeMargine = 'S'"
                               " AND (%1)")
                    .arg(condizione),
                {Variant(tipoRegistro)});
    // An empty handle means the query failed: the test is marked as failed and gets a zero amount,
    // but goes on.
    if (h.isEmpty()) {
        ADD_FAILURE() << rs.UltimoErrore().toStdString();
        return Valuta();
    }
    const Valuta v = UtilComuni::AValuta(rs.Campo(h, QStringLiteral("v")));
    rs.Chiudi(h);
    return v;
}
