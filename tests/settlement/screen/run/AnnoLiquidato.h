#pragma once

// A company whose periods a test settles through the real settlement window, one run after another
// from a window opened anew, as a user does over a year: the demo reduced to activity "01", or the
// whole demo for its travel activity.
#include "EsecuzioneProva.h"
#include "SuDueMotori.h"
#include "UtilComuni.h"
#include "frmChiuIvaAltDat.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <functional>
#include <memory>
#include <optional>

using namespace FinestraChiuIvaProva;
using namespace EsecuzioneProva;

// The demo reduced to activity "01", monthly, with no registrations, opening credit, plafond or
// cash-basis VAT, its 2024 settled definitively up to October; its books and initial VAT data carried
// into 2025, with no opening credit yet.
class AnnoLiquidato : public testing::Test
{
public:
    void Prepara(MotoreProva motore)
    {
        az = std::make_unique<AziendaChiuIva>(motore, QString(), 1);
        SenzaIvaPerCassa(*az);
        for (const char *tabella : {"MovPnIva", "MovPnDett", "MovPnTes"})
            az->Esegui(QStringLiteral("DELETE FROM ") + QLatin1String(tabella));
        az->Esegui(QStringLiteral("UPDATE IvaRiep SET CreditoInizioAnno = 0, Plafond = 'N', UltPerElab = 10"
                                  " WHERE Anno = 2024 AND DitAttivita = '01'"));
        az->Esegui(QStringLiteral(
            "INSERT INTO LibriIva (Anno, TipoReg, Pref, Attivita, Intestazione, Trasportatori,"
            " RegimeMargine, UltDocStam, UltPagRegistro) SELECT 2025, TipoReg, Pref, Attivita,"
            " Intestazione, Trasportatori, RegimeMargine, 0, 0 FROM LibriIva WHERE Anno = 2024"));
        DatiInizialiDel2025("01", 0);
    }

    // The initial VAT data of 2025 of the activity, carried from 2024 with no opening credit, debit or
    // credit of cost, its last period closed (both kinds of a travel activity's closings) the one given.
    void DatiInizialiDel2025(const char *attivita, int ultimo)
    {
        az->Esegui(
            QStringLiteral("INSERT INTO IvaRiep (Anno, DitAttivita, TipoLiq, Plafond, PercDetrAcq,"
                           " PercDetrAcqAnnuale, PercRecVend, ImpMinVersIva, CreditoInizioAnno,"
                           " DebitoInizioAnno, IncrIvaTrim, Art74Ter, UltPerElab, Art74UltPerElab,"
                           " CredIniMargine, Art74TerCredCosIni) SELECT 2025, DitAttivita, TipoLiq, 'N',"
                           " PercDetrAcq, PercDetrAcqAnnuale, PercRecVend, ImpMinVersIva, 0, 0,"
                           " IncrIvaTrim, Art74Ter, ?, ?, 0, 0 FROM IvaRiep WHERE Anno = 2024"
                           " AND DitAttivita = ?"),
            {Variant(qint16(ultimo)), Variant(qint16(ultimo)), Variant(QString::fromLatin1(attivita))});
    }

    // The same demo for its travel activity "02", quarterly under article 74-ter (the demo's 1 % interest
    // on the quarters, art. 7 DPR 542/1999), with no opening credit nor credit of cost: its 2024 and 2025
    // settled definitively up to the third quarter, both kinds of its closings, with nothing in them.
    void PreparaViaggi(MotoreProva motore)
    {
        Prepara(motore);
        az->Esegui(QStringLiteral("UPDATE IvaRiep SET CreditoInizioAnno = 0, Plafond = 'N', UltPerElab = 3,"
                                  " Art74UltPerElab = 3, Art74TerCredCosIni = 0 WHERE Anno = 2024"
                                  " AND DitAttivita = '02'"));
        DatiInizialiDel2025("02", 3);
    }

    void TearDown() override
    {
        delete f;
        if (az) {
            EXPECT_TRUE(BlocchiLiberi(*az));
        }
    }

    // A sale (causal FV, book V) or a purchase (FA, book A) of the date at 22 % (or the VAT code given), in
    // the books of activity "01" (or the book's prefix given).
    void Registra(const QDate &data, bool vendita, const char *imponibile, const char *imposta,
                  const char *iva = "22", const char *libro = nullptr)
    {
        Registrazione(data, vendita ? "FV" : "FA", libro ? libro : vendita ? "V" : "A", iva, imponibile,
                      imposta);
    }
    // The day's receipts to spread by ventilation (causal CVE, book C), VAT included.
    void Corrispettivi(const QDate &data, const char *lordo)
    {
        Registrazione(data, "CVE", "C", "VEN", lordo, "0");
    }
    // A registration of one VAT line under the causal and in the book given.
    void Registrazione(const QDate &data, const char *causale, const char *libro, const char *iva,
                       const char *imponibile, const char *imposta)
    {
        const qint16 anno = qint16(data.year());
        const qint32 numero = UtilComuni::ALong(az->Valore(
            QStringLiteral("SELECT COALESCE(MAX(NumReg), 0) + 1 AS v FROM MovPnTes WHERE Anno = ?"),
            {Variant(anno)}));
        az->Esegui(QStringLiteral("INSERT INTO MovPnTes (Anno, NumReg, DataReg, Causale, PreDoc, NumDoc,"
                                  " DataDoc, PreProt, NumProt, DataProt, IvaPerCassa)"
                                  " VALUES (?, ?, ?, ?, '', ?, ?, ?, ?, ?, 'N')"),
                   {Variant(anno), Variant(numero), Variant(data), Variant(QString::fromLatin1(causale)),
                    Variant(QString::number(numero)), Variant(data), Variant(QString::fromLatin1(libro)),
                    Variant(numero), Variant(data)});
        az->Esegui(QStringLiteral("INSERT INTO MovPnIva (Anno, NumReg, RigaIva, Iva, Imponibile, Imposta)"
                                  " VALUES (?, ?, 1, ?, ?, ?)"),
                   {Variant(anno), Variant(numero), Variant(QString::fromLatin1(iva)), Variant(E(imponibile)),
                    Variant(E(imposta))});
    }

    // 2024 ends with 330,00 of credit: November's sale of 1.000,00 + 220,00 is paid; December's sale of
    // 1.000,00 + 220,00 against purchases of 2.000,00 + 440,00 and 500,00 + 110,00 leaves 330,00. In 2025
    // January and February sell 2.000,00 + 440,00 each.
    void VenditeEAcquisti()
    {
        Registra(QDate(2024, 11, 15), true, "1000", "220");
        Registra(QDate(2024, 12, 10), true, "1000", "220");
        Registra(QDate(2024, 12, 12), false, "2000", "440");
        Registra(QDate(2024, 12, 20), false, "500", "110");
        Registra(QDate(2025, 1, 15), true, "2000", "440");
        Registra(QDate(2025, 2, 15), true, "2000", "440");
    }

    void Aggiorna(const char *da, const char *a)
    {
        ASSERT_EQ(AggiornaIvaReale(*az, QString::fromLatin1(da), QString::fromLatin1(a)), QString());
    }

    QRadioButton *Opt(const QString &gruppo, int indice)
    {
        return f->findChild<QRadioButton *>(QStringLiteral("%1(%2)").arg(gruppo).arg(indice));
    }

    // One run of a period (0: the annual closing), definitive (elab 1) or a reprint (2), from a window
    // opened anew, the other data confirmed as they show (with the opening credit used in F24 forms
    // typed, when given); the messages it showed, answered as given (the driver of a run goes with it,
    // answers it did not use too).
    QStringList Corsa(int anno, int periodo, int elab, const QStringList &risposte, const char *f24 = nullptr)
    {
        Richiesta r;
        r.anno = anno;
        r.periodo = periodo;
        r.elab = elab;
        if (f24)
            r.altriDati = [f24](frmChiuIvaAltDat *a) {
                Digita(a, a->findChild<QLineEdit *>(QStringLiteral("Txt(220)")), QString::fromLatin1(f24));
            };
        return Corsa(r, risposte);
    }

    // A run as a user asks it: the year, the activity, the kind of a travel activity's closing, the
    // period (0: the annual closing) and the kind of run; what the user does in the window before
    // "Stampa" and in the other data before confirming them.
    struct Richiesta {
        int anno = 2024;
        QString attivita = QStringLiteral("01");
        int periodo = 0;
        int elab = 1;
        int tipo74 = -1; // OptTipoChiusura74Ter: 1 "Art. 74 Ter", 2 "Riepilogativa"
        std::function<void(frmChiuIva *)> finestra;
        std::function<void(frmChiuIvaAltDat *)> altriDati;
        bool rifiutata = false; // the run stops before its other data
    };
    QStringList Corsa(const Richiesta &r, const QStringList &risposte)
    {
        ApriAnew();
        for (const QString &risposta : risposte)
            pilota->Premi(risposta);
        return CorsaAperta(r);
    }
    // The same, every message answered as a user going on answers it: "Si", else "Ok".
    QStringList CorsaProseguendo(const Richiesta &r)
    {
        ApriAnew();
        for (int i = 0; i < 12; ++i)
            pilota->Premi(QString(), Prosegui);
        return CorsaAperta(r);
    }
    static void Prosegui(QWidget *finestra)
    {
        for (const char *voluto : {"Si", "Ok"})
            for (QAbstractButton *b : finestra->findChildren<QAbstractButton *>())
                if (b->isVisible() && b->isEnabled() &&
                    GuardiaModali::SenzaAcceleratore(b->text()).compare(QLatin1String(voluto),
                                                                        Qt::CaseInsensitive) == 0) {
                    b->click();
                    return;
                }
    }

    // The window opened anew with a driver of its own (answers a run did not use go with the old one).
    void ApriAnew()
    {
        delete f;
        pilota.emplace();
        f = ApriFinestra(*az, *pilota);
    }
    // The request set in the open window and run: the messages it showed.
    QStringList CorsaAperta(const Richiesta &r)
    {
        const qsizetype prima = pilota->Testi().size();
        if (r.anno != 2024)
            Digita(f, f->Txt(10), QString::number(r.anno));
        if (r.attivita != u"01")
            Digita(f, f->Txt(20), r.attivita);
        if (r.tipo74 >= 0)
            Opt(QStringLiteral("OptTipoChiusura74Ter"), r.tipo74)->click();
        if (r.periodo == 0)
            Opt(QStringLiteral("OptTipoChiusura"), 1)->click();
        else
            Digita(f, f->Txt(30), QString::number(r.periodo));
        Opt(QStringLiteral("OptTipoElab"), r.elab)->click();
        if (r.finestra)
            r.finestra(f);
        // The run shows its messages before the other data open, and the rest before it ends. The
        // "Art. 74 Ter" closing has no other data.
        Premi(f, QStringLiteral("ComStampa"));
        EXPECT_TRUE(Attendi([&] { return !f->ogChiuIvaAltDat.isNull() || !f->InElaborazione(); }));
        QPointer<frmChiuIvaAltDat> a = f->ogChiuIvaAltDat;
        EXPECT_EQ(a.isNull(), r.tipo74 == 1 || r.rifiutata)
            << pilota->Testi().mid(prima).join(u'|').toStdString();
        if (a && r.altriDati)
            r.altriDati(a);
        if (a) {
            Premi(a, QStringLiteral("ComConfermi"));
            EXPECT_TRUE(Attendi([&] { return a.isNull() && f->oiInDett == -1; }));
        }
        EXPECT_TRUE(Attendi([&] { return !f->InElaborazione(); }));
        return pilota->Testi().mid(prima);
    }

    // A definitive run, its messages answered "&Ok" up to the count given.
    QStringList Definitiva(int anno, int periodo, int messaggi, const char *f24 = nullptr)
    {
        return Corsa(anno, periodo, 1, QStringList(messaggi, QStringLiteral("Ok")), f24);
    }
    // The same, the messages answered as given.
    QStringList Definitiva(int anno, int periodo, const QStringList &risposte)
    {
        return Corsa(anno, periodo, 1, risposte);
    }
    QStringList Ristampa(int anno, int periodo, int messaggi)
    {
        return Corsa(anno, periodo, 2, QStringList(messaggi, QStringLiteral("Ok")));
    }

    // The lines of the last print's result that the stored row of the period holds: the VAT to pay or
    // the credit, the opening credit used for VAT and in F24 forms, each as the row holds it (a line of
    // a zero amount not printed, but for the F24 forms' beside the credit used).
    void ComeMemorizzato(int anno, int periodo)
    {
        const QString pagina = PaginaDelRisultato();
        const struct {
            const char *etichetta, *colonna;
            bool zeroStampato;
        } righe[] = {{"IVA DA VERSARE:", "ImpDaVersare", false},
                     {"IVA A CREDITO", "IvaCreditoPer", false},
                     {"Credito iva utilizzato nel periodo per IVA:", "CreditIvaComp", false},
                     {"Credito iva utilizzato nel periodo per F24:", "CredF24", true}};
        for (const auto &r : righe) {
            SCOPED_TRACE(r.etichetta);
            const QString memorizzato = Memorizzato(anno, periodo, r.colonna);
            const QString etichetta = QString::fromUtf8(r.etichetta);
            if (memorizzato == u"0,00" && r.zeroStampato)
                continue;
            if (memorizzato == u"0,00")
                EXPECT_FALSE(pagina.contains(etichetta)) << pagina.toStdString();
            else
                EXPECT_TRUE(Riga(pagina, etichetta, memorizzato.toLatin1().constData()))
                    << pagina.toStdString();
        }
    }

    // A column of a stored period of activity "01" (or the one given), as the Italian form of its amount.
    QString Memorizzato(int anno, int periodo, const char *colonna, const char *attivita = "01")
    {
        const Variant v =
            az->Valore(QStringLiteral("SELECT %1 AS v FROM IvaDichPeriod WHERE Anno = ?"
                                      " AND DitAttivita = ? AND Periodo = ?")
                           .arg(QLatin1String(colonna)),
                       {Variant(anno), Variant(QString::fromLatin1(attivita)), Variant(periodo)});
        return UtilComuni::Formatta(Variant(UtilComuni::AValuta(v)), QStringLiteral("#,##0.00"));
    }

    // A column of the initial VAT data of the year of activity "01" (or the one given), the same way.
    QString DatoIniziale(int anno, const char *colonna, const char *attivita = "01")
    {
        const Variant v =
            az->Valore(QStringLiteral("SELECT %1 AS v FROM IvaRiep WHERE Anno = ? AND DitAttivita = ?")
                           .arg(QLatin1String(colonna)),
                       {Variant(anno), Variant(QString::fromLatin1(attivita))});
        return UtilComuni::Formatta(Variant(UtilComuni::AValuta(v)), QStringLiteral("#,##0.00"));
    }

    QString CreditoInizioAnno(int anno) { return DatoIniziale(anno, "CreditoInizioAnno"); }

    // The settlement's fixed-length file as the last run printed it.
    QString Foglio()
    {
        QFile uscita(az->cartella.filePath(QStringLiteral("chiusura.txt")));
        EXPECT_TRUE(uscita.open(QIODevice::ReadOnly));
        return QString::fromLatin1(uscita.readAll());
    }

    // The page of the last print that holds the VAT to pay (the print's result stays on one page).
    QString PaginaDelRisultato()
    {
        const QStringList pagine = Foglio().split(u'\f');
        for (const QString &pagina : pagine)
            if (pagina.contains(QStringLiteral("IVA DA VERSARE")) ||
                pagina.contains(QStringLiteral("IVA A CREDITO")))
                return pagina;
        return QString();
    }

    // A printed line: its words, then its amount after the blanks of the columns.
    static bool Riga(const QString &pagina, const QString &etichetta, const char *importo)
    {
        return pagina.contains(QRegularExpression(
            QRegularExpression::escape(etichetta) + QStringLiteral("\\s+") +
                QRegularExpression::escape(QString::fromLatin1(importo)) + QStringLiteral("\\s*$"),
            QRegularExpression::MultilineOption));
    }

    std::unique_ptr<AziendaChiuIva> az;
    std::optional<PilotaModali> pilota;
    QPointer<frmChiuIva> f;
};
