// The settlement window's readers on a real company database, SQLite and PostgreSQL: the entries
// still to be VAT-updated, the register that carries the settlement's pages, the year's initial
// VAT data and the general data of the periodic return.
#include "LettureChiuIva.h"
#include "AziendaProva.h"
#include "Data.h"
#include "StampaQt.h"
#include "UtilComuni.h"

namespace
{

class LettureChiuIva_ : public SuAzienda
{
protected:
    // A registration; with righeIva it has a VAT line. stato and ivaPerCassa may be Null.
    void Registrazione(int numReg, const QDate &data, const Variant &stato, bool righeIva = true,
                       const Variant &ivaPerCassa = Variant(QStringLiteral("N")), int annoIva = 0,
                       int periodoIva = 0)
    {
        Registrazione(numReg, 2024, Variant(data), stato, righeIva, ivaPerCassa, Variant(qint16(annoIva)),
                      Variant(qint16(periodoIva)));
    }
    // The same with every value as stored: Null too.
    void Registrazione(int numReg, int anno, const Variant &data, const Variant &stato, bool righeIva,
                       const Variant &ivaPerCassa, const Variant &annoIva, const Variant &periodoIva)
    {
        if (data.tipo() == Variant::Tipo::Date)
            anno = data.toDate().year();
        az->Esegui(
            QStringLiteral("INSERT INTO MovPnTes (Anno, NumReg, DataReg, StatoIva, IvaPerCassa, AnnoIva,"
                           " PeriodoIva) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {Variant(qint16(anno)), Variant(qint32(numReg)), data, stato, ivaPerCassa, annoIva, periodoIva});
        if (righeIva)
            az->Esegui(
                QStringLiteral("INSERT INTO MovPnIva (Anno, NumReg, RigaIva, Iva) VALUES (?, ?, 1, '22')"),
                {Variant(qint16(anno)), Variant(qint32(numReg))});
    }
    static Variant NonAggiornata() { return Variant::Null(); }

    // The search of the March 2024 settlement of a monthly payer.
    QDate Marzo()
    {
        const auto esito = LettureChiuIva::CercaNonAggiornati(az->db, az->conn, QDate(2024, 3, 31), 2024, 3);
        EXPECT_TRUE(esito.errore.isEmpty()) << esito.errore.toStdString();
        return esito.primaData;
    }

    void Libro(const char *tipo, const char *pref, int pagina, int anno = 2024)
    {
        az->Esegui(
            QStringLiteral("INSERT INTO LibriIva (Anno, TipoReg, Pref, UltPagRegistro) VALUES (?, ?, ?, ?)"),
            {Variant(qint16(anno)), Variant(QString::fromLatin1(tipo)), Variant(QString::fromLatin1(pref)),
             Variant(qint32(pagina))});
    }
    LettureChiuIva::UltimaPagina Pagina(const QString &personale, int anno = 2024)
    {
        return LettureChiuIva::LeggiUltimaPagina(az->db, az->conn, qint16(anno), personale,
                                                 QStringLiteral("V"), QStringLiteral("C"));
    }
};

TEST_P(LettureChiuIva_, NienteDaAggiornare)
{
    Registrazione(1, {2024, 2, 10}, Variant(QStringLiteral("A")));
    Registrazione(2, {2024, 3, 5}, Variant(QStringLiteral("S")));
    EXPECT_FALSE(Marzo().isValid());
}

// A purchase registered on 10 April whose VAT period is March belongs to March's settlement:
// the simulation starts on 1 March.
TEST_P(LettureChiuIva_, AcquistoDiAprileConPeriodoIvaDiMarzo)
{
    Registrazione(1, {2024, 3, 1}, Variant(QStringLiteral("A")));
    Registrazione(2, {2024, 4, 10}, NonAggiornata(), true, Variant(QStringLiteral("N")), 2024, 3);
    EXPECT_EQ(Marzo(), QDate(2024, 3, 1));
    // An earlier registration not yet updated, dated within the period, comes first.
    Registrazione(3, {2024, 2, 20}, NonAggiornata());
    EXPECT_EQ(Marzo(), QDate(2024, 2, 20));
}

// Without VAT lines a registration is invisible to the VAT update, whatever places it: one dated
// after the period with a VAT month inside it was counted, and a definitive run refused the period
// for it with nothing to update.
TEST_P(LettureChiuIva_, SenzaRigheIvaNonConta)
{
    Registrazione(1, {2024, 3, 5}, NonAggiornata(), false);
    EXPECT_FALSE(Marzo().isValid());
    Registrazione(2, {2024, 4, 2}, NonAggiornata(), false, Variant(QStringLiteral("N")), 2024, 2);
    EXPECT_FALSE(Marzo().isValid());
}

// The first registration to update for March is the first that the decision places in March or
// before (CollocazioneIva): its own VAT year when set and not 0, else its date's; its own VAT month
// when set and not 0, else its date's. On its date when the date places it; on the first day of the
// month when its own VAT year or month does. A VAT year Null or 0 with a VAT month was not read, nor
// a VAT year without a month; a registration of March whose own VAT month is April was.
TEST_P(LettureChiuIva_, PrimaDaAggiornareNelPeriodoDellaDecisione)
{
    const Variant nulla = Variant::Null();
    const auto n = [](int v) { return Variant(qint16(v)); };
    struct Caso {
        const char *nome;
        Variant data, annoIva, periodoIva;
        QDate attesa; // invalid: not March's nor earlier
    };
    const Caso casi[] = {
        {"registrata in marzo", Variant(QDate(2024, 3, 15)), nulla, nulla, {2024, 3, 15}},
        {"registrata in marzo, anno e mese 0", Variant(QDate(2024, 3, 15)), n(0), n(0), {2024, 3, 15}},
        {"registrata in aprile", Variant(QDate(2024, 4, 10)), nulla, nulla, {}},
        {"di aprile, mese IVA 3, anno Null", Variant(QDate(2024, 4, 10)), nulla, n(3), {2024, 3, 1}},
        {"di aprile, mese IVA 3, anno 0", Variant(QDate(2024, 4, 10)), n(0), n(3), {2024, 3, 1}},
        {"di aprile, mese IVA 3, anno 2024", Variant(QDate(2024, 4, 10)), n(2024), n(3), {2024, 3, 1}},
        {"di aprile, anno IVA 2024 senza mese", Variant(QDate(2024, 4, 10)), n(2024), nulla, {}},
        {"di aprile, anno IVA 2023 senza mese", Variant(QDate(2024, 4, 10)), n(2023), nulla, {2023, 4, 1}},
        {"di aprile del 2023, mese IVA 5, anno Null", Variant(QDate(2023, 4, 10)), nulla, n(5), {2023, 5, 1}},
        {"di marzo, mese IVA 4", Variant(QDate(2024, 3, 15)), n(2024), n(4), {}},
        {"di marzo, mese IVA 4, anno Null", Variant(QDate(2024, 3, 15)), nulla, n(4), {}},
        {"di febbraio, mese IVA 1", Variant(QDate(2024, 2, 15)), nulla, n(1), {2024, 1, 1}},
        {"del 2025, mese IVA 2, anno Null", Variant(QDate(2025, 1, 10)), nulla, n(2), {}},
        // In no month: on its date, when it has one.
        {"di marzo, mese IVA 13", Variant(QDate(2024, 3, 15)), n(2024), n(13), {2024, 3, 15}},
        {"di aprile, mese IVA 13", Variant(QDate(2024, 4, 10)), n(2024), n(13), {}},
        {"di marzo, anno IVA negativo", Variant(QDate(2024, 3, 15)), n(-1), n(3), {2024, 3, 15}},
        {"senza data, mese IVA 3 senza anno", nulla, nulla, n(3), {}},
        {"senza data, anno e mese IVA di marzo", nulla, n(2024), n(3), {2024, 3, 1}},
    };
    int numero = 0;
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        ++numero;
        Registrazione(numero, 2024, c.data, NonAggiornata(), true, Variant(QStringLiteral("N")), c.annoIva,
                      c.periodoIva);
        EXPECT_EQ(Marzo(), c.attesa);
        az->Esegui(QStringLiteral("UPDATE MovPnTes SET StatoIva = 'A'"));
    }
}

TEST_P(LettureChiuIva_, NessunLimiteVersoIlPassato)
{
    Registrazione(1, {2023, 12, 20}, NonAggiornata());
    EXPECT_EQ(Marzo(), QDate(2023, 12, 20));
}

TEST_P(LettureChiuIva_, SoloLeRegistrazioniOrdinarieEInAttesa)
{
    // Cash-basis registrations are the cash-basis engine's; a registration updated or on a register
    // is not pending.
    Registrazione(1, {2024, 1, 5}, NonAggiornata(), true, Variant(QStringLiteral("s")));
    Registrazione(2, {2024, 1, 6}, Variant(QStringLiteral("A")));
    Registrazione(3, {2024, 1, 7}, Variant(QStringLiteral("E")));
    // A VAT period of month 0 is no VAT month.
    Registrazione(4, {2024, 4, 8}, NonAggiornata(), true, Variant(QStringLiteral("N")), 2024, 0);
    EXPECT_FALSE(Marzo().isValid());
    // A registration without the cash-basis mark is an ordinary one.
    Registrazione(5, {2024, 3, 9}, NonAggiornata(), true, Variant::Null());
    EXPECT_EQ(Marzo(), QDate(2024, 3, 9));
    // A simulation's mark, of a run live on another terminal or of one that died, is a count, not
    // the update: it was read as updated, and a definitive run closed the period without it.
    Registrazione(6, {2024, 2, 1}, Variant(QStringLiteral(" t")));
    EXPECT_EQ(Marzo(), QDate(2024, 2, 1));
}

// The annual closing's period is the year: a registration of January 2025 whose VAT month is
// December 2024 is the year's, as its census reads it; it was left out, so that an annual trial
// counted the year without it and said nothing.
TEST_P(LettureChiuIva_, ChiusuraAnnualeContaLAnno)
{
    Registrazione(1, {2025, 1, 10}, NonAggiornata(), true, Variant(QStringLiteral("N")), 2025, 1);
    auto annuale = [this] {
        return LettureChiuIva::CercaNonAggiornati(az->db, az->conn, QDate(2024, 12, 31), 2024, 0).primaData;
    };
    EXPECT_FALSE(annuale().isValid());
    Registrazione(2, {2025, 1, 11}, NonAggiornata(), true, Variant(QStringLiteral("N")), 2024, 12);
    EXPECT_EQ(annuale(), QDate(2024, 12, 1));
    Registrazione(3, {2025, 1, 12}, NonAggiornata(), true, Variant(QStringLiteral("N")), 2023, 12);
    EXPECT_EQ(annuale(), QDate(2023, 12, 1));
}

TEST_P(LettureChiuIva_, RegistroDellePagine)
{
    // Neither register: nothing found, the receipts prefix was the last one tried.
    LettureChiuIva::UltimaPagina p = Pagina(QString());
    EXPECT_FALSE(p.trovata);
    EXPECT_EQ(p.tipoReg, QString());
    EXPECT_EQ(p.pref, QStringLiteral("C"));
    EXPECT_EQ(p.pagina, 0);

    // The receipts register when there is no sales register of the company's prefix.
    Libro("V", "V9", 40);
    Libro("C", "C", 3);
    p = Pagina(QString());
    EXPECT_TRUE(p.trovata);
    EXPECT_EQ(p.tipoReg, QStringLiteral("C"));
    EXPECT_EQ(p.pagina, 3);

    // The sales register wins, even when a receipts register exists.
    Libro("V", "V", 7);
    p = Pagina(QString());
    EXPECT_EQ(p.tipoReg, QStringLiteral("V"));
    EXPECT_EQ(p.pref, QStringLiteral("V"));
    EXPECT_EQ(p.pagina, 7);

    // The personal prefix serves both kinds.
    Libro("C", "P", 4);
    p = Pagina(QStringLiteral("P"));
    EXPECT_EQ(p.tipoReg, QStringLiteral("C"));
    EXPECT_EQ(p.pref, QStringLiteral("P"));
    EXPECT_EQ(p.pagina, 4);
    Libro("V", "P", 11);
    EXPECT_EQ(Pagina(QStringLiteral("p")).pagina, 11);

    // Another year reads its own counters.
    Libro("V", "V", 2, 2025);
    EXPECT_EQ(Pagina(QString(), 2025).pagina, 2);
    EXPECT_FALSE(Pagina(QString(), 2023).trovata);
}

TEST_P(LettureChiuIva_, DatiIniziali)
{
    EXPECT_FALSE(LettureChiuIva::LeggiDatiIniziali(az->db, az->conn, 2024, QStringLiteral("01")).trovati);
    az->Esegui(
        QStringLiteral("INSERT INTO IvaRiep (Anno, DitAttivita, TipoLiq, Plafond, PercDetrAcq, PercRecVend,"
                       " DataUltAgg, UltPerElab, ImpMinVersIva, CreditoInizioAnno, IncrIvaTrim, Art74Ter,"
                       " Art74UltPerElab, Art74TerCredCosIni, PercDetrAcqAnnuale)"
                       " VALUES (2024, '01', 'T', 'S', 80, 10, ?, 2, 100, 1250.5, 1, 'N', 0, 12.5, 75)"),
        {Variant(QDate(2024, 7, 31))});
    const auto esito = LettureChiuIva::LeggiDatiIniziali(az->db, az->conn, 2024, QStringLiteral("01"));
    ASSERT_TRUE(esito.trovati) << esito.errore.toStdString();
    const LettureChiuIva::DatiIniziali &d = esito.dati;
    EXPECT_EQ(d.tipoLiq, QStringLiteral("T"));
    EXPECT_EQ(d.plafond, QStringLiteral("S"));
    EXPECT_EQ(d.percDetrAcq, 80);
    EXPECT_EQ(d.percDetrAcqAnnuale, 75);
    EXPECT_EQ(d.percRecVend, 10);
    EXPECT_EQ(UtilComuni::AData(d.dataUltAgg), QDate(2024, 7, 31));
    EXPECT_TRUE(Data::EVuota(UtilComuni::AData(d.dataUltChius)));
    EXPECT_EQ(d.ultPerElab, 2);
    EXPECT_EQ(d.impMinVersIva, Valuta::daUnita(100));
    EXPECT_EQ(d.creditoInizioAnno, Valuta::daGrezzo(12505000));
    EXPECT_EQ(d.incrIvaTrim, 1);
    EXPECT_EQ(d.art74TerCredCosIni, 12.5);
    // Another activity, another year: no row.
    EXPECT_FALSE(LettureChiuIva::LeggiDatiIniziali(az->db, az->conn, 2024, QStringLiteral("02")).trovati);
    EXPECT_FALSE(LettureChiuIva::LeggiDatiIniziali(az->db, az->conn, 2023, QStringLiteral("01")).trovati);
}

TEST_P(LettureChiuIva_, DatiGeneraliDellaDichiarazione)
{
    LettureChiuIva::DatiGenerali dati;
    dati.lireEuro = QStringLiteral("E");
    QString mezzo;
    QString errore;
    // Without a row the defaults stay.
    ASSERT_TRUE(LettureChiuIva::LeggiDatiGenerali(az->db, az->conn, dati, &errore)) << errore.toStdString();
    ASSERT_TRUE(LettureChiuIva::LeggiMezzoVersIva(az->db, az->conn, mezzo, &errore));
    EXPECT_EQ(dati.lireEuro, QStringLiteral("E"));
    EXPECT_EQ(mezzo, QString());
    az->Esegui(
        QStringLiteral("INSERT INTO IvaDichPeriodGen (LireEuro, Banca, AbiVersam, CabVersam, MezzoVersIva)"
                       " VALUES ('L', 'B1', '01005', '02400', 'Modello F24 telematico')"));
    ASSERT_TRUE(LettureChiuIva::LeggiDatiGenerali(az->db, az->conn, dati, &errore));
    ASSERT_TRUE(LettureChiuIva::LeggiMezzoVersIva(az->db, az->conn, mezzo, &errore));
    EXPECT_EQ(dati.lireEuro, QStringLiteral("L"));
    EXPECT_EQ(dati.banca, QStringLiteral("B1"));
    EXPECT_EQ(dati.abiVersam, QStringLiteral("01005"));
    EXPECT_EQ(dati.cabVersam, QStringLiteral("02400"));
    // The means of payment is a text, not an amount.
    EXPECT_EQ(mezzo, QStringLiteral("Modello F24 telematico"));
}

// What a definitive annual closing reads before it stores: its annual row, stored by a definitive
// run or transmitted, and the advances stored in a period other than the year's last.
TEST_P(LettureChiuIva_, ChiusuraAnnualeGiaMemorizzata)
{
    auto leggi = [this](qint16 riga) {
        const auto esito =
            LettureChiuIva::LeggiChiusuraAnnuale(az->db, az->conn, 2024, QStringLiteral("01"), riga, 12);
        EXPECT_TRUE(esito.errore.isEmpty()) << esito.errore.toStdString();
        return esito;
    };
    auto esito = leggi(98);
    EXPECT_FALSE(esito.riga);
    EXPECT_TRUE(esito.acconti.isEmpty());

    az->Esegui(QStringLiteral(
        "INSERT INTO IvaDichPeriod (Anno, DitAttivita, Periodo, DaTrasmettere, AccontoVers) VALUES"
        " (2024, '01', 98, 's', 500), (2024, '01', 12, 'S', 400), (2024, '01', 7, 'S', 250.5),"
        " (2024, '01', 3, 'S', 0), (2024, '02', 5, 'S', 90), (2023, '01', 6, 'S', 80)"));
    esito = leggi(98);
    EXPECT_TRUE(esito.riga);
    EXPECT_TRUE(esito.definitiva);
    EXPECT_FALSE(esito.trasmessa);
    // Only period 7 of the year and activity: the annual row, December and zero advances do not count.
    ASSERT_EQ(esito.acconti.size(), 1);
    EXPECT_EQ(esito.acconti.front().periodo, 7);
    EXPECT_EQ(esito.acconti.front().importo, *Valuta::daTesto(u"250.5"));

    az->Esegui(QStringLiteral("UPDATE IvaDichPeriod SET DaTrasmettere = 'N', Protocollo = 'P77'"
                              " WHERE Periodo = 98"));
    esito = leggi(98);
    EXPECT_FALSE(esito.definitiva);
    EXPECT_TRUE(esito.trasmessa);
    EXPECT_EQ(esito.protocollo, QStringLiteral("P77"));
    // A closing that stores no annual row reads none.
    EXPECT_FALSE(leggi(0).riga);
}

INSTANTIATE_TEST_SUITE_P(Backend, LettureChiuIva_, ::testing::Values(Backend::SQLite, Backend::PostgreSQL));

} // namespace
