/*
 * Posts and deletes the two-row journal registration that moves cash-basis VAT from one account to
 * another. Posting draws a number, has the header written, looks up both accounts, inserts the
 * rows and then has the movement registered. Deleting first reads the registration's states and
 * refuses when either is set. The insertions and the state query run here, while numbering,
 * header, registration and deletion go through the hooks in m_s.ganci. Refusals are reported
 * through Aggiungi and returned as false, but a failed account lookup leaves as an ErroreIva.
 */
#include "AziendaUtilDb.h"
#include "DbDialetto.h"
#include "DbIva.h"
#include "ErroreIva.h"
#include "MotoreCassa.h"
#include "StatoIva.h"
#include "UtilComuni.h"
#include "mainStLumbra.h"

#include <QSqlQuery>

// The VAT giro entry: the VAT of a cash-basis invoice waits on a cash-basis VAT account until it
// falls due, then a two-row journal registration moves it to the ordinary sales or purchase VAT
// account. Real runs only: a simulation posts and deletes nothing.
GanciPrimaNota GanciPrimaNota::Programma()
{
    // The methods below test each hook before calling it, since calling an empty std::function
    // would throw.
    GanciPrimaNota g;
    g.proxNumReg = [](qint16 anno, bool azzera) {
        return mainStLumbra::ProxNumReg(anno, QStringLiteral("MovPnTes"), QStringLiteral("NumReg"), azzera);
    };
    g.scriviNumReg = [](const QVariantMap &testata) {
        mainStLumbra::ScriviNumReg(QString(), QStringLiteral("NumReg"),
                                   testata.value(QStringLiteral("NumReg")).toInt());
    };
    g.registraMovimento = [](qint16, qint32, QString &avviso, int &errori, QString &errore) {
        mainStLumbra::RegistraMovimento(QStringLiteral("MovPnTes"), QStringLiteral("MovPnDettApp"),
                                        QStringLiteral("MovPnIvaApp"), avviso, errori, errore);
    };
    g.cancRegPrimaNota = [](qint16 anno, qint32 numReg, QString &errore) {
        return mainStLumbra::CancRegPrimaNota(anno, numReg, errore);
    };
    return g;
}

// The result never exceeds 30 characters. "A" and "123" dated 5 March 2024 give "A/123", then 20
// characters with " del " and the date, and finally "Rif.Doc.A/123 del 05/03/2024".
QString MotoreCassa::RiferimentoDocumento(const QString &preDoc, const QString &numDoc, const QDate &dataDoc)
{
    // A prefix of "." (or none) stands for no prefix.
    const QString pre = preDoc.trimmed();
    QString testo = pre.isEmpty() || pre == u"." ? QString() : preDoc + QLatin1Char('/');
    testo += numDoc;
    // The long separator is kept for short references: 7 characters plus 5 plus a 10-character
    // date make 22, the most the longer label admits.
    testo += testo.size() < 8 ? QStringLiteral(" del ") : QStringLiteral(" ");
    testo += dataDoc.toString(QStringLiteral("dd/MM/yyyy"));
    // Each limit leaves room for its label: 8 + 22 and 4 + 26 both make 30.
    if (testo.size() <= 22)
        return QStringLiteral("Rif.Doc.") + testo;
    if (testo.size() <= 26)
        return QStringLiteral("Doc.") + testo;
    // Cut from the left, so the date and the end of the number survive. Texts of 27 to 30
    // characters stay whole, without a label.
    return testo.right(30);
}

// Fills giro with the year and number of the new registration; a simulation leaves it as it came.
// A false return after the insertions undoes nothing here: taking the rows back is left to the
// caller's transaction.
bool MotoreCassa::RegGirocontoIva(TestataCassa &t, Valuta importo, Giro &giro, const QDate &data)
{
    if (m_s.simula)
        return true;
    const GanciPrimaNota &g = m_s.ganci;
    giro.anno = static_cast<qint16>(data.year());
    // The test is inverted: "S", in either case and with blanks around it, gives false, while "N"
    // or an empty value gives true.
    const bool azzera =
        m_s.Parametro(QStringLiteral("Coge.Azzera")).trimmed().compare(u"S", Qt::CaseInsensitive) != 0;
    // An unset hook yields 0 and so ends in the refusal below.
    giro.numero = g.proxNumReg ? g.proxNumReg(giro.anno, azzera) : 0;
    if (giro.numero <= 0) {
        // Without a number nothing may be written: no half-posted registration.
        Aggiungi(QStringLiteral(" Errore nella contabilizzazione ") +
                 QStringLiteral("nessun numero di registrazione disponibile: il giroconto IVA di ") +
                 RiferimentoDocumento(t.doc.preDoc, t.doc.numDoc, t.doc.dataDoc) +
                 QStringLiteral(" non può essere registrato in prima nota"));
        return false;
    }
    const QVariantMap testata = {
        {QStringLiteral("Anno"), giro.anno},
        {QStringLiteral("NumReg"), giro.numero},
        {QStringLiteral("DataReg"), data},
        {QStringLiteral("Causale"), m_s.Parametro(QStringLiteral("CauCon.CauGirIva"))},
        {QStringLiteral("InValuta"), QStringLiteral("N")},
        {QStringLiteral("DescrAgg"), RiferimentoDocumento(t.doc.preDoc, t.doc.numDoc, t.doc.dataDoc)},
        {QStringLiteral("Moneta"), m_s.Parametro(QStringLiteral("Ditta.Moneta"))},
        {QStringLiteral("Cambio"), 1}};
    if (g.scriviNumReg)
        g.scriviNumReg(testata);

    // Sales: from the customers' cash-basis VAT account to the sales VAT account; purchases: from
    // the purchase VAT account to the suppliers' cash-basis one. A negative amount swaps the sides.
    const bool vendite = DbDialetto::StessaChiave(t.tipoReg, QStringLiteral("V"));
    // Builds three parameter names from one suffix: "IvaVen" reads CauCon.GruppoIvaVen,
    // CauCon.MastroIvaVen and CauCon.ContoIvaVen. The order matters, because the lookup and the
    // insertion take them by position.
    auto conto = [&](const char *nome) {
        const QString n = QLatin1String(nome);
        return QStringList{m_s.Parametro(QStringLiteral("CauCon.Gruppo") + n),
                           m_s.Parametro(QStringLiteral("CauCon.Mastro") + n),
                           m_s.Parametro(QStringLiteral("CauCon.Conto") + n)};
    };
    const QStringList contoA = vendite ? conto("IvaCassaC") : conto("IvaAcq");
    const QStringList contoB = vendite ? conto("IvaVen") : conto("IvaCassaF");
    // The lookup reports failure as text, turned here into an exception. Both kinds are read
    // before the first insertion, so a failed lookup leaves no detail row behind.
    auto tipo = [&](const QStringList &c) {
        QString errore;
        const QString tipoConto =
            AziendaUtil::LeggiTipoConto(*m_s.connessioni, m_s.conn, c[0], c[1], c[2], &errore);
        if (!errore.isEmpty())
            throw ErroreIva(0, errore);
        return tipoConto;
    };
    const QString tipoA = tipo(contoA);
    const QString tipoB = tipo(contoB);
    // The side of row 1; zero counts as positive. An amount of -50 gives "A" 50 on contoA and "D"
    // 50 on contoB.
    const QString lato = importo < Valuta() ? QStringLiteral("A") : QStringLiteral("D");
    // Each row names its own account and the other as counterpart, so the second call swaps the
    // pairs. The side alone carries the sign: the amount is stored absolute, and the same in both
    // amount columns because the exchange rate is 1.
    auto riga = [&](int n, const QString &tipoP, const QStringList &p, const QString &tipoC,
                    const QStringList &c, const QString &dareAvere) {
        DbIva::Esegui(
            Db(),
            QStringLiteral(
                "INSERT INTO MovPnDett (Anno, NumReg, RigReg, RigLiv, TipoPartita, GruppoPartita,"
                " MastroPartita, ContoPartita, TipoCPartita, GruppoCPartita, MastroCPartita,"
                " ContoCPartita, DareAvere, ImportoMon, Importo, ImpostaMon, Imposta,"
                " ImpostaIndetr, Cambio) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 1)"),
            {giro.anno, giro.numero, n, n, tipoP, p[0], p[1], p[2], tipoC, c[0], c[1], c[2], dareAvere,
             DbIva::Valore(importo.assoluto()), DbIva::Valore(importo.assoluto())});
    };
    riga(1, tipoA, contoA, tipoB, contoB, lato);
    riga(2, tipoB, contoB, tipoA, contoA, SegnoOpposto(lato));

    QString avviso, errore;
    int errori = 0;
    if (g.registraMovimento)
        g.registraMovimento(giro.anno, giro.numero, avviso, errori, errore);
    // The count decides failure, not the text; a warning alone still leaves the registration
    // posted.
    if (errori >= 1) {
        Aggiungi(QStringLiteral(" Errore nella contabilizzazione ") + errore);
        return false;
    }
    if (!avviso.isEmpty())
        Aggiungi(QStringLiteral(" Segnalazione nella contabilizzazione ") + avviso);
    return true;
}

// Without an explicit giro, the one recorded on the invoice header is deleted. True means that
// nothing stands in the way, which includes having no giro at all.
bool MotoreCassa::CancRegGirocontoIva(TestataCassa &t, std::optional<Giro> giro)
{
    if (m_s.simula)
        return true;
    const Giro g = giro.value_or(Giro{t.annoMovIva, t.numRegMovIva});
    // Year 0 or -1 stands for no giro registered.
    if (g.anno == -1 || g.anno == 0)
        return true;
    const QString quale = QStringLiteral(" Anno: ") + QString::number(g.anno) + QStringLiteral(" numero: ") +
                          QString::number(g.numero);
    QSqlQuery q = DbIva::Esegui(
        Db(), QStringLiteral("SELECT StatoGio, StatoIva FROM MovPnTes WHERE Anno = ? AND NumReg = ?"),
        {g.anno, g.numero});
    // A registration already gone is only a warning, so that the caller's take-back can go on.
    if (!q.next()) {
        Aggiungi(QStringLiteral(" Warning: Non trovata registrazione Prima nota da cancellare") + quale);
        return true;
    }
    // The states as every reader reads them: a blank is none, a tab is part of the value.
    const QString statoGioTesto = DbIva::ATesto(q.value(0));
    // Comparisons use the normalised flag; the stored text is kept to show an unexpected value as
    // it is.
    const QString statoGio = DbDialetto::IndicatoreDi(statoGioTesto);
    const QString statoIva = DbDialetto::IndicatoreDi(DbIva::ATesto(q.value(1)));
    // Releases the result set before the hook deletes the registration just read.
    q.finish();
    // A registration printed, being printed or VAT-updated stays as it is.
    if (!statoGio.isEmpty() || !statoIva.isEmpty()) {
        QString stato;
        // The journal's state takes precedence: when both are set, the message names only this
        // one.
        if (!statoGio.isEmpty()) {
            stato = QStringLiteral("del Giornale Bollato: ");
            if (statoGio == u"S")
                stato += QStringLiteral("Giornale Stampato");
            else if (statoGio == u"E")
                stato += QStringLiteral("Giornale In Stampa");
            else
                stato += QStringLiteral("'%1', che non è nessuno di quelli previsti (nessuno, 'E', 'S')")
                             .arg(UtilComuni::ValoreVisibile(statoGioTesto));
        } else {
            stato = QStringLiteral("del Libro Iva: ");
            if (statoIva == u"A")
                stato += QStringLiteral(" Iva Aggior.");
            else if (statoIva == StatoIva::Simulazione)
                stato += QStringLiteral(" Iva Aggior. in simulazione");
            else if (statoIva == u"S")
                stato += QStringLiteral(" Reg.Iva Stampato");
            else if (statoIva == u"E")
                stato += QStringLiteral(" Reg.Iva In Stampa");
        }
        Aggiungi(QStringLiteral("Impossibile Cancellare registrazioni") + quale +
                 QStringLiteral(" con stato ") + stato);
        return false;
    }
    QString errore;
    // Unlike the posting hooks, a missing one is a failure here: returning true would report as
    // deleted an entry that is still there.
    if (!m_s.ganci.cancRegPrimaNota || !m_s.ganci.cancRegPrimaNota(g.anno, g.numero, errore)) {
        // The deletion's failure has no number of its own: its text alone.
        Aggiungi(QStringLiteral(" Errore nella cancellazione della registrazione di Prima nota") + quale +
                 QStringLiteral(" - ") + errore);
        return false;
    }
    return true;
}
