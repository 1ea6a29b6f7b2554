// The settlement window "Chiusura IVA" over the demo company under the offscreen platform: its
// load and proposals, the start-up warning, the option chains, the period and date checks, the
// initial VAT data, the dates still to be VAT-updated, the register's last page, the destination
// and the preview, and its closing.
#include "Attesa.h"
#include "AziendaChiuIva.h"
#include "FinestraChiuIvaProva.h"
#include "FrmVStampa.h"
#include "Globali.h"
#include "StatoStampa.h"
#include "frmChiuIvaAltDat.h"
#include "modHTMLHelp.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

using namespace FinestraChiuIvaProva;

namespace
{

class FinestraChiuIva : public ::testing::Test
{
protected:
    void TearDown() override { delete f; }

    void Apri(const QStringList &risposte = {}) { f = ApriFinestra(az, pilota, risposte); }
    QLineEdit *T(int indice) { return f->Txt(indice); }
    QString Lab(const char *nome) { return f->findChild<QLabel *>(QString::fromLatin1(nome))->text(); }
    bool Visibile(const char *nome)
    {
        return !f->findChild<QWidget *>(QString::fromLatin1(nome))->isHidden();
    }
    bool Abilitato(const char *nome)
    {
        return f->findChild<QWidget *>(QString::fromLatin1(nome))->isEnabled();
    }
    bool Spuntato(const char *nome)
    {
        return f->findChild<QCheckBox *>(QString::fromLatin1(nome))->isChecked();
    }
    QRadioButton *Opt(const QString &gruppo, int indice)
    {
        return f->findChild<QRadioButton *>(QStringLiteral("%1(%2)").arg(gruppo).arg(indice));
    }
    bool Rosso(int indice) { return Colori::BackColor(T(indice)) == glColErrore; }
    void Scrivi(int indice, const QString &testo) { Digita(f, T(indice), testo); }

    AziendaChiuIva az;
    PilotaModali pilota;
    QPointer<frmChiuIva> f;
};

TEST_F(FinestraChiuIva, CaricaEPropone)
{
    Apri();
    ASSERT_EQ(f->oiLoadOk(), 1);
    EXPECT_EQ(f->property("HelpContextID").toInt(), 44800);
    EXPECT_TRUE(f->windowTitle().startsWith(QStringLiteral("Chiusura IVA")));
    // The start-up warning, once, after the load.
    EXPECT_EQ(pilota.Testi(),
              QStringList{QStringLiteral(
                  "ATTENZIONE: CONTROLLARE CHE NON CI SIANO TRASFERIMENTI / REGISTRAZIONI IN CORSO")});
    EXPECT_EQ(pilota.Titoli(), QStringList{QStringLiteral("Chiusura IVA")});

    EXPECT_EQ(T(10)->text(), QStringLiteral("2024"));
    EXPECT_EQ(T(20)->text(), QStringLiteral("01"));
    EXPECT_TRUE(T(20)->isEnabled());
    EXPECT_EQ(Lab("Lab(20)"), QStringLiteral("Commercio al dettaglio di mobili e oggetti usati"));
    EXPECT_EQ(T(25)->text(), QStringLiteral("15/03/2024"));
    EXPECT_TRUE(Opt(QStringLiteral("OptTipoChiusura"), 0)->isChecked());
    EXPECT_TRUE(Opt(QStringLiteral("OptTipoElab"), 0)->isChecked());
    EXPECT_TRUE(Opt(QStringLiteral("OptIntestazione"), 0)->isChecked());
    // Nothing closed yet: January is proposed; the pages start after the sales register's last.
    EXPECT_EQ(T(30)->text(), QStringLiteral("1"));
    EXPECT_EQ(Lab("LabTipoLiq"), QStringLiteral("Mensile"));
    EXPECT_EQ(Lab("LabUltPerElab"), QStringLiteral("0"));
    EXPECT_EQ(Lab("LabDataUltAgg"), QString());
    EXPECT_EQ(T(80)->text(), QStringLiteral("1"));
    EXPECT_TRUE(Spuntato("CheStaNumPag"));
    EXPECT_TRUE(Spuntato("CheDetta"));
    EXPECT_EQ(T(60)->text(), QString());
    EXPECT_EQ(T(70)->text(), QString());
    EXPECT_FALSE(Visibile("FraChiu74Ter"));
    EXPECT_FALSE(Visibile("cheNoStampo1921"));
    EXPECT_FALSE(Visibile("CheTenerConto"));
    EXPECT_FALSE(Visibile("CheContrIva"));
    EXPECT_FALSE(Visibile("Txt(28)"));
    EXPECT_FALSE(Visibile("LabMessAgg"));
    // The company keeps cash-basis VAT: its last update is shown.
    EXPECT_TRUE(Visibile("LabDataUltAggCassa"));
    EXPECT_TRUE(Visibile("LabelDataUltAggCassa"));

    // Every registration of the demo, ordinary or cash-basis, still waits for the VAT update: a
    // trial simulates January from the first of them.
    const QDate prima = UtilComuni::AData(az.Valore(
        QStringLiteral("SELECT MIN(t.DataReg) AS v FROM MovPnTes t INNER JOIN MovPnIva i ON t.Anno = i.Anno"
                       " AND t.NumReg = i.NumReg")));
    EXPECT_TRUE(Visibile("FraSimulo"));
    EXPECT_EQ(T(40)->text(), UtilComuni::Formatta(Variant(prima), QStringLiteral("dd/mm/yyyy")));
    EXPECT_EQ(T(50)->text(), QStringLiteral("31/01/2024"));

    const StatoChiuIva &s = f->Stato();
    EXPECT_EQ(s.msTipoLiq, QStringLiteral("M"));
    EXPECT_EQ(s.msPlafond, QStringLiteral("S"));
    EXPECT_EQ(s.muCreditoInizioAnno, Valuta::daUnita(1250));
    EXPECT_EQ(s.msLireEuro, QStringLiteral("E"));
    EXPECT_EQ(s.msFormVal, QStringLiteral("#,##0.00"));
    EXPECT_EQ(s.msChiaveTotVen, ChiuIva::ChiaveTotVen);
    EXPECT_EQ(s.msTipoRegUltPag, QStringLiteral("V"));
    EXPECT_EQ(s.msPrefUltPag, QStringLiteral("V"));
    EXPECT_EQ(s.mtDataIniPer, QDate(2024, 1, 1));
    EXPECT_EQ(s.mtDataFinPer, QDate(2024, 1, 31));
    EXPECT_EQ(f->oiAltriDati, -1);
    EXPECT_EQ(f->oiInDett, -1);
    ASSERT_TRUE(f->mgOpzSta);
    EXPECT_EQ(f->mgOpzSta->osChiaveSta, gsKeyPrg + QStringLiteral("ChiuIva"));
    EXPECT_FALSE(PilotaModali::Fotografa(f, QStringLiteral("chiusura-iva")).isEmpty());
}

// The year and activity the window opens on have no initial VAT data: the load says so once,
// naming them, the closing kinds that read the data again say nothing more, and a trial stops on
// them with one message, before it asks anything.
TEST_F(FinestraChiuIva, DatiInizialiMancantiDettiUnaVolta)
{
    const QString mancano =
        QStringLiteral("Mancano i dati iniziali IVA dell'anno 2024 per l'attività \"01\"");
    az.Esegui(QStringLiteral("DELETE FROM IvaRiep WHERE Anno = 2024 AND DitAttivita = '01'"));
    Apri({QStringLiteral("Ok")});
    EXPECT_EQ(pilota.Testi().count(mancano), 1) << pilota.Testi().join(u'|').toStdString();
    Opt(QStringLiteral("OptTipoChiusura"), 1)->click();
    Opt(QStringLiteral("OptTipoChiusura"), 0)->click();
    EXPECT_EQ(pilota.Testi().count(mancano), 1) << pilota.Testi().join(u'|').toStdString();
    EXPECT_EQ(Lab("LabTipoLiq"), QString());

    const int prima = pilota.Testi().size();
    pilota.Premi(QStringLiteral("Ok"));
    Premi(f, QStringLiteral("ComStampa"));
    ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0 && !f->InElaborazione(); }));
    EXPECT_EQ(pilota.Testi().mid(prima), QStringList{mancano});
}

TEST_F(FinestraChiuIva, AnnoSenzaDatiIniziali)
{
    Apri();
    const int prima = pilota.Testi().size();
    pilota.Premi(QStringLiteral("Ok"));
    Scrivi(10, QStringLiteral("2023"));
    ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    EXPECT_EQ(
        pilota.Testi().mid(prima),
        QStringList{QStringLiteral("Mancano i dati iniziali IVA dell'anno 2023 per l'attività \"01\"")});
    EXPECT_EQ(pilota.Titoli().last(), QStringLiteral("Chiusura IVA"));
    EXPECT_EQ(Lab("LabTipoLiq"), QString());
    EXPECT_EQ(Lab("LabUltPerElab"), QString());
    EXPECT_EQ(f->Stato().msTipoLiq, QString());
    // No register of 2023 carries the pages: they start from 1 and no counter will be written.
    EXPECT_EQ(f->Stato().mlUltPagRegIva, 0);
    EXPECT_EQ(f->Stato().msTipoRegUltPag, QString());
    EXPECT_EQ(T(80)->text(), QStringLiteral("1"));
    // Back to 2024 the data are read again.
    Scrivi(10, QStringLiteral("2024"));
    EXPECT_EQ(Lab("LabTipoLiq"), QStringLiteral("Mensile"));
    EXPECT_EQ(f->Stato().msTipoRegUltPag, QStringLiteral("V"));
}

TEST_F(FinestraChiuIva, CatenaDelleOpzioni)
{
    Apri();
    Opt(QStringLiteral("OptTipoElab"), 1)->click();
    EXPECT_TRUE(Visibile("LabMessAgg"));
    EXPECT_FALSE(Visibile("LabMessAnnoDefinitiva"));

    Opt(QStringLiteral("OptTipoChiusura"), 1)->click();
    EXPECT_FALSE(T(30)->isEnabled());
    EXPECT_EQ(T(30)->text(), QString());
    EXPECT_TRUE(Visibile("LabMessAnnoDefinitiva"));
    EXPECT_EQ(f->Stato().mtDataIniPer, QDate(2024, 1, 1));
    EXPECT_EQ(f->Stato().mtDataFinPer, QDate(2024, 12, 31));
    EXPECT_EQ(T(50)->text(), QStringLiteral("31/12/2024"));
    // A monthly payer has no fourth quarter to take into account.
    EXPECT_FALSE(Visibile("CheTenerConto"));
    Opt(QStringLiteral("OptTipoElab"), 2)->click();
    EXPECT_FALSE(Visibile("LabMessAnnoDefinitiva"));
    EXPECT_FALSE(Visibile("LabMessAgg"));
    Opt(QStringLiteral("OptTipoElab"), 1)->click();

    // The recalculation is always a trial: it chooses "Prova", which runs its own handler.
    Opt(QStringLiteral("OptTipoChiusura"), 2)->click();
    EXPECT_TRUE(Opt(QStringLiteral("OptTipoElab"), 0)->isChecked());
    EXPECT_FALSE(Visibile("LabMessAgg"));
    EXPECT_FALSE(Visibile("LabMessAnnoDefinitiva"));
    EXPECT_FALSE(Abilitato("FraTipoElab"));
    EXPECT_FALSE(Abilitato("FraSimulo"));
    EXPECT_TRUE(Visibile("Lab(28)"));
    EXPECT_TRUE(Visibile("Txt(28)"));
    // The re-read of the initial data enables the period again with its proposal.
    EXPECT_TRUE(T(30)->isEnabled());
    EXPECT_EQ(T(30)->text(), QStringLiteral("1"));
    EXPECT_EQ(f->TipoElab(), ChiuIva::TipoElab::Prova);

    Opt(QStringLiteral("OptTipoChiusura"), 0)->click();
    EXPECT_TRUE(Abilitato("FraTipoElab"));
    EXPECT_TRUE(Abilitato("FraSimulo"));
    EXPECT_FALSE(Visibile("Txt(28)"));
    EXPECT_EQ(f->TipoChiusura(), ChiuIva::TipoChiusura::Periodica);
}

TEST_F(FinestraChiuIva, Attivita74TerNormaleSoloInProva)
{
    az.Esegui(QStringLiteral("UPDATE IvaRiep SET Art74Ter = 'S' WHERE DitAttivita = '01'"));
    Apri();
    EXPECT_TRUE(Visibile("FraChiu74Ter"));
    // No kind of 74-ter closing is chosen at load.
    EXPECT_EQ(f->TipoChiusura74Ter(), ChiuIva::TipoChiusura74Ter::Nessuna);
    Opt(QStringLiteral("OptTipoElab"), 1)->click();
    Opt(QStringLiteral("OptTipoChiusura74Ter"), 0)->click();
    EXPECT_TRUE(Opt(QStringLiteral("OptTipoElab"), 0)->isChecked());
    EXPECT_FALSE(Abilitato("FraTipoElab"));
    EXPECT_EQ(f->TipoChiusura74Ter(), ChiuIva::TipoChiusura74Ter::AttivitaNormale);
    Opt(QStringLiteral("OptTipoChiusura74Ter"), 1)->click();
    EXPECT_TRUE(Abilitato("FraTipoElab"));
    EXPECT_EQ(f->TipoChiusura74Ter(), ChiuIva::TipoChiusura74Ter::Art74Ter);
}

TEST_F(FinestraChiuIva, IntestazioneENumeroPagina)
{
    az.ImpostaParPers(QStringLiteral("fiscali"), QStringLiteral("StaPagFisc"), QStringLiteral("N"));
    Apri();
    EXPECT_FALSE(Spuntato("CheStaNumPag"));
    Opt(QStringLiteral("OptIntestazione"), 1)->click();
    EXPECT_FALSE(Abilitato("CheStaNumPag"));
    EXPECT_FALSE(T(80)->isEnabled());
    EXPECT_EQ(T(80)->text(), QStringLiteral("1"));
    az.ImpostaParPers(QStringLiteral("fiscali"), QStringLiteral("StaPagFisc"), QStringLiteral("S"));
    Opt(QStringLiteral("OptIntestazione"), 0)->click();
    EXPECT_TRUE(Abilitato("CheStaNumPag"));
    EXPECT_TRUE(T(80)->isEnabled());
    // The setting was read at load.
    EXPECT_FALSE(Spuntato("CheStaNumPag"));
}

TEST_F(FinestraChiuIva, PeriodoTrimestraleEControlliDeiCampi)
{
    Apri();
    // Monthly: 12 is right, 13 and 0 are wrong.
    Scrivi(30, QStringLiteral("13"));
    EXPECT_TRUE(Rosso(30));
    Scrivi(30, QStringLiteral("12"));
    EXPECT_FALSE(Rosso(30));
    EXPECT_EQ(f->Stato().mtDataFinPer, QDate(2024, 12, 31));
    Scrivi(30, QStringLiteral("0"));
    EXPECT_TRUE(Rosso(30));

    // The quarterly activity.
    Scrivi(20, QStringLiteral("02"));
    EXPECT_EQ(Lab("Lab(20)"), QStringLiteral("Servizi di consulenza e organizzazione viaggi"));
    EXPECT_EQ(Lab("LabTipoLiq"), QStringLiteral("Trimestrale"));
    EXPECT_EQ(T(30)->text(), QStringLiteral("1"));
    Scrivi(30, QStringLiteral("4"));
    EXPECT_FALSE(Rosso(30));
    EXPECT_TRUE(Visibile("cheNoStampo1921"));
    EXPECT_TRUE(Spuntato("cheNoStampo1921"));
    EXPECT_EQ(f->Stato().mtDataIniPer, QDate(2024, 10, 1));
    Scrivi(30, QStringLiteral("3"));
    EXPECT_FALSE(Visibile("cheNoStampo1921"));
    EXPECT_FALSE(Spuntato("cheNoStampo1921"));
    Scrivi(30, QStringLiteral("5"));
    EXPECT_TRUE(Rosso(30));
    Opt(QStringLiteral("OptTipoChiusura"), 1)->click();
    EXPECT_TRUE(Visibile("CheTenerConto"));

    // "Fino al periodo": empty or out of the quarters is wrong.
    Opt(QStringLiteral("OptTipoChiusura"), 2)->click();
    Scrivi(28, QString());
    EXPECT_TRUE(Rosso(28));
    Scrivi(28, QStringLiteral("4"));
    EXPECT_FALSE(Rosso(28));
    Scrivi(28, QStringLiteral("12"));
    EXPECT_TRUE(Rosso(28));

    // Dates: the closing date and the simulation dates.
    Scrivi(25, QStringLiteral("31/02/2024"));
    EXPECT_TRUE(Rosso(25));
    Scrivi(25, QStringLiteral("28/02/2024"));
    EXPECT_FALSE(Rosso(25));

    // An empty activity empties the kind of settlement: the period then accepts quarters.
    Opt(QStringLiteral("OptTipoChiusura"), 0)->click();
    Scrivi(20, QString());
    EXPECT_EQ(f->Stato().msTipoLiq, QString());
}

TEST_F(FinestraChiuIva, MovimentiNonAggiornatiDelPeriodo)
{
    az.TuttoAggiornato();
    // A purchase registered on 10 April whose VAT period is March, not yet VAT-updated.
    const qint32 aprile = UtilComuni::ALong(az.Valore(
        QStringLiteral("SELECT MIN(NumReg) AS v FROM MovPnTes WHERE DataReg >= ? AND Causale = 'FA'"),
        {Variant(QDate(2024, 4, 1))}));
    az.Esegui(
        QStringLiteral("UPDATE MovPnTes SET DataReg = ?, AnnoIva = 2024, PeriodoIva = 3, StatoIva = NULL"
                       " WHERE Anno = 2024 AND NumReg = ?"),
        {Variant(QDate(2024, 4, 10)), Variant(aprile)});
    Apri();
    EXPECT_FALSE(Visibile("FraSimulo"));
    Scrivi(30, QStringLiteral("3"));
    EXPECT_TRUE(Visibile("FraSimulo"));
    EXPECT_EQ(T(40)->text(), QStringLiteral("01/03/2024"));
    EXPECT_EQ(T(50)->text(), QStringLiteral("31/03/2024"));

    // An earlier registration of the period not yet updated comes first.
    const qint32 febbraio = UtilComuni::ALong(
        az.Valore(QStringLiteral(
                      "SELECT MIN(t.NumReg) AS v FROM MovPnTes t INNER JOIN MovPnIva i ON t.Anno = i.Anno"
                      " AND t.NumReg = i.NumReg WHERE t.DataReg >= ? AND COALESCE(t.IvaPerCassa, 'N') = 'N'"),
                  {Variant(QDate(2024, 2, 15))}));
    az.Esegui(
        QStringLiteral("UPDATE MovPnTes SET DataReg = ?, StatoIva = NULL WHERE Anno = 2024 AND NumReg = ?"),
        {Variant(QDate(2024, 2, 20)), Variant(febbraio)});
    Opt(QStringLiteral("OptTipoElab"), 0)->click();
    EXPECT_EQ(T(40)->text(), QStringLiteral("20/02/2024"));
    // Choosing "Esecuzione" does not search again; the run refuses the entries not updated.
    Scrivi(40, QStringLiteral("32/01/2024"));
    EXPECT_TRUE(Rosso(40));
}

TEST_F(FinestraChiuIva, MovimentiNonAggiornatiDellIvaPerCassa)
{
    az.TuttoAggiornato();
    Apri();
    // Nothing pending anywhere, also for the cash-basis engine.
    EXPECT_FALSE(Visibile("FraSimulo"));
    EXPECT_EQ(f->Stato().mtPrimaDataNonAggCassa, QDate(2999, 12, 31));

    // A cash-basis invoice of May not yet updated: kept for the run, nothing to simulate in January.
    const qint32 fattura = UtilComuni::ALong(az.Valore(
        QStringLiteral("SELECT MIN(t.NumReg) AS v FROM MovPnTes t INNER JOIN MovPnIva i ON t.Anno = i.Anno"
                       " AND t.NumReg = i.NumReg WHERE t.IvaPerCassa = 'S'")));
    auto data = [&](const QDate &d) {
        az.Esegui(QStringLiteral(
                      "UPDATE MovPnTes SET DataReg = ?, StatoIva = NULL WHERE Anno = 2024 AND NumReg = ?"),
                  {Variant(d), Variant(fattura)});
        Opt(QStringLiteral("OptTipoElab"), 0)->click();
    };
    data(QDate(2024, 5, 5));
    EXPECT_FALSE(Visibile("FraSimulo"));
    EXPECT_EQ(f->Stato().mtPrimaDataNonAggCassa, QDate(2024, 5, 5));
    // Within the period it starts the simulation.
    data(QDate(2024, 1, 12));
    EXPECT_TRUE(Visibile("FraSimulo"));
    EXPECT_EQ(T(40)->text(), QStringLiteral("12/01/2024"));
    EXPECT_EQ(T(50)->text(), QStringLiteral("31/01/2024"));
    EXPECT_EQ(f->Stato().mtPrimaDataNonAggCassa, QDate(2024, 1, 12));
    // An ordinary registration pending before it comes first; the cash-basis date is kept.
    const qint32 ordinaria = UtilComuni::ALong(az.Valore(
        QStringLiteral("SELECT MIN(t.NumReg) AS v FROM MovPnTes t INNER JOIN MovPnIva i ON t.Anno = i.Anno"
                       " AND t.NumReg = i.NumReg WHERE t.IvaPerCassa = 'N'")));
    az.Esegui(
        QStringLiteral("UPDATE MovPnTes SET DataReg = ?, StatoIva = NULL WHERE Anno = 2024 AND NumReg = ?"),
        {Variant(QDate(2024, 1, 3)), Variant(ordinaria)});
    Opt(QStringLiteral("OptTipoElab"), 0)->click();
    EXPECT_EQ(T(40)->text(), QStringLiteral("03/01/2024"));
    EXPECT_EQ(f->Stato().mtPrimaDataNonAggCassa, QDate(2024, 1, 12));

    // Without cash-basis VAT its date is not shown and not asked for.
    az.parametri.insert(QStringLiteral("coge.ivacassaattiva"), QStringLiteral("N"));
    delete f;
    Apri();
    EXPECT_FALSE(Visibile("LabDataUltAggCassa"));
    EXPECT_FALSE(Visibile("LabelDataUltAggCassa"));
    EXPECT_EQ(T(40)->text(), QStringLiteral("03/01/2024"));
}

TEST_F(FinestraChiuIva, UltimaPaginaDelRegistro)
{
    az.Esegui(QStringLiteral("UPDATE LibriIva SET UltPagRegistro = 14 WHERE TipoReg = 'V' AND Pref = 'V'"));
    az.Esegui(QStringLiteral("UPDATE LibriIva SET UltPagRegistro = 3 WHERE TipoReg = 'C' AND Pref = 'C'"));
    Apri();
    EXPECT_EQ(T(80)->text(), QStringLiteral("15"));
    EXPECT_EQ(f->Stato().mlUltPagRegIva, 14);
    // The kind of run proposes the page again.
    T(80)->setText(QStringLiteral("99"));
    Opt(QStringLiteral("OptTipoElab"), 2)->click();
    EXPECT_EQ(T(80)->text(), QStringLiteral("15"));
    // The receipts register when the company's sales prefix names none.
    az.parametri.insert(QStringLiteral("ditta.regivaven"), QStringLiteral("X"));
    Scrivi(20, QStringLiteral("02"));
    EXPECT_EQ(f->Stato().msTipoRegUltPag, QStringLiteral("C"));
    EXPECT_EQ(T(80)->text(), QStringLiteral("4"));
    // The personal prefix of the settlement's pages.
    az.ImpostaParPers(QStringLiteral("fiscali"), QStringLiteral("NumPagChiuIvaPref"), QStringLiteral("V2"));
    Scrivi(20, QStringLiteral("01"));
    EXPECT_EQ(f->Stato().msPrefUltPag, QStringLiteral("V2"));
    EXPECT_EQ(f->Stato().msTipoRegUltPag, QStringLiteral("V"));
    EXPECT_EQ(T(80)->text(), QStringLiteral("1"));
}

TEST_F(FinestraChiuIva, DestinazioneDiStampa)
{
    Apri();
    // Empty margins go into the options as 0; the fields then show the options' margins.
    pilota.Premi(QStringLiteral("ComChiudi"));
    Premi(f, QStringLiteral("comSceStam"));
    ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    EXPECT_EQ(pilota.Errori(), QStringList());
    EXPECT_EQ(f->mgOpzSta->oiFisMrAlt, 0);
    EXPECT_EQ(T(60)->text(), QStringLiteral("0"));
    EXPECT_EQ(T(70)->text(), QStringLiteral("0"));
    T(60)->setText(QStringLiteral("3"));
    T(70)->setText(QStringLiteral("4"));
    pilota.Premi(QStringLiteral("ComChiudi"));
    Premi(f, QStringLiteral("comSceStam"));
    ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    EXPECT_EQ(f->mgOpzSta->oiFisMrAlt, 3);
    EXPECT_EQ(f->mgOpzSta->oiFisMrBas, 4);
    EXPECT_EQ(T(70)->text(), QStringLiteral("4"));
    EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("labStaAttuale"))->text(),
              f->mgOpzSta->DescrStaAttuale());
}

TEST_F(FinestraChiuIva, StampaAVideoRestituisceLaDestinazione)
{
    Apri();
    f->mgOpzSta->oiStaVid = OpzSta::TestoFisso;
    // A definitive run to the screen asks first; "&Annulla" changes nothing.
    Opt(QStringLiteral("OptTipoElab"), 1)->click();
    const int prima = pilota.Testi().size();
    pilota.Premi(QStringLiteral("Annulla"));
    Premi(f, QStringLiteral("cmdStaVid"));
    ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    EXPECT_EQ(pilota.Testi().value(prima),
              QStringLiteral("Attenzione\r\nSi sta eseguendo a video una stampa definitiva\r\nConfermi"));
    EXPECT_EQ(f->mgOpzSta->oiStaVid, OpzSta::TestoFisso);
    EXPECT_FALSE(f->Stato().mbStaVidTemp);
    // A run that ends, here at its confirmation, gives back the destination in force before the
    // preview.
    Opt(QStringLiteral("OptTipoElab"), 0)->click();
    pilota.Premi(QStringLiteral("Annulla"));
    Premi(f, QStringLiteral("cmdStaVid"));
    ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    EXPECT_EQ(f->mgOpzSta->oiStaVid, OpzSta::TestoFisso);
    EXPECT_FALSE(f->Stato().mbStaVidTemp);
}

TEST_F(FinestraChiuIva, StampaInertaMentreGliAltriDatiSonoAperti)
{
    Apri();
    f->oiInDett = 1;
    const int prima = pilota.Testi().size();
    Premi(f, QStringLiteral("ComStampa"));
    QCoreApplication::processEvents();
    EXPECT_EQ(pilota.Testi().size(), prima);
}

TEST_F(FinestraChiuIva, ChiusuraRifiutataMentreStampaEChiudeLAnteprima)
{
    Apri();
    giStaAtt = 1;
    pilota.Premi(QStringLiteral("Ok"));
    Premi(f, QStringLiteral("ComChiudi"));
    ASSERT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
    giStaAtt = 0;
    EXPECT_EQ(pilota.Testi().last(),
              QStringLiteral("Stampa ancora attiva, non è possibbile uscire dal programma"));
    ASSERT_FALSE(f.isNull());
    EXPECT_TRUE(f->isVisible());
    // Escape does not close the window either; Enter moves on.
    QTest::keyClick(f, Qt::Key_Escape);
    EXPECT_TRUE(f->isVisible());
    T(10)->setFocus();
    QTest::keyClick(T(10), Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), T(10));
    EXPECT_TRUE(f->isVisible());

    // A settlement printed to the preview closes with the window.
    FrmVStampa &anteprima = FrmVStampa::Istanza();
    anteprima.show();
    f->Stato().mbVStampaCaricata = true;
    Premi(f, QStringLiteral("ComChiudi"));
    EXPECT_TRUE(Attendi([&] { return f.isNull() && !FrmVStampa::IstanzaEsistente(); }));
}

// F1 opens the window's page, and so it does from its other-data window.
TEST_F(FinestraChiuIva, F1ApreLaPaginaDellaChiusura)
{
    QStringList aperte;
    modHTMLHelp::ImpostaApritore([&aperte](const QUrl &url) {
        aperte << url.fileName();
        return true;
    });
    modHTMLHelp::ImpostaFileHelp(qEnvironmentVariable("SF_SOURCE_DIR") + QStringLiteral("/help/aiuto.map"));
    Apri();
    MostraAttiva(f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(f, kAttesaMassimaMs));
    T(30)->setFocus();
    QTest::keyClick(T(30), Qt::Key_F1);
    QPointer<frmChiuIvaAltDat> a = new frmChiuIvaAltDat(f);
    a->ogChiuIvaDati = f->ogChiuIvaDati();
    a->Form_Load();
    MostraAttiva(a);
    ASSERT_TRUE(QTest::qWaitForWindowActive(a, kAttesaMassimaMs));
    QTest::keyClick(a->focusWidget() ? a->focusWidget() : a.data(), Qt::Key_F1);
    EXPECT_EQ(aperte,
              (QStringList{QStringLiteral("chiusura-iva.html"), QStringLiteral("chiusura-iva.html")}));
    modHTMLHelp::ImpostaFileHelp(QString());
    delete a;
}

TEST_F(FinestraChiuIva, AiutoSulCampoAttivita)
{
    Apri();
    // The lookup button of the activity opens its lookup; the choice is decoded and read when the
    // field is left.
    SceltaAiuto scelta(az.aiuto, QStringLiteral("02"));
    T(20)->setFocus();
    Premi(f, QStringLiteral("ComHlp(20)"));
    EXPECT_EQ(T(20)->text(), QStringLiteral("02"));
    EXPECT_EQ(Lab("Lab(20)"), QStringLiteral("Servizi di consulenza e organizzazione viaggi"));
    MostraAttiva(f);
    QTest::keyClick(T(20), Qt::Key_Tab);
    EXPECT_EQ(Lab("LabTipoLiq"), QStringLiteral("Trimestrale"));
}

} // namespace
