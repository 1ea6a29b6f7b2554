// No document falls off its final register: on the demo company (400 operations of 2024), brought up
// to date by the real VAT update (AggiornamentoIvaDemo, the road of genera-demo's --aggiorna-iva-al)
// and printed through the registers' windows as a user prints them, once per backend:
// - a document of the range not VAT-updated stops the final print of its book, named, before anything
//   is written; updated, it goes on the register with the others;
// - a VAT-updated document registered late with a date in a period already printed: the VAT update that
//   marks it, and the final print of the next period, name it at their end without stopping; the final
//   print of its own period then takes it; so do the cash-basis update that marks a cash-basis document
//   registered late, and the recovery of an interrupted final print of a later period; a document of the
//   year before left unprinted lies before the range of the book's final prints too;
// - the used-goods sales book printed before its purchases book: its margin would count no cost, so the
//   sales print stops, naming the purchases of its period not yet on a final register.
#include "AggiornamentoIvaDemo.h"
#include "Attendi.h"
#include "AziendaChiuIva.h"
#include "FrmRegIvaMargine.h"
#include "FrmStaRegIva.h"
#include "OpzSta.h"
#include "OpzioniDemo.h"
#include "PilotaModali.h"
#include "RecuperoRegIva.h"
#include "RegIva.h"
#include "SelRegIva.h"
#include "StRegIva.h"
#include "StampaQt.h"
#include "SuDueMotori.h"
#include "frmReIvaAltDatMarg.h"
#include "frmStaRegIvaAltDat.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace
{

void Premi(QWidget *finestra, const QString &nome)
{
    auto *p = finestra->findChild<QPushButton *>(nome);
    ASSERT_NE(p, nullptr) << nome.toStdString();
    p->click();
}

using Motore = AziendaChiuIva::Motore;

const QString Avviso =
    QStringLiteral("ATTENZIONE: CONTROLLARE CHE NON CI SIANO TRASFERIMENTI / REGISTRAZIONI IN CORSO");

// What a final print through a register window left: the books' words, the text printed (empty when
// nothing was).
struct Uscita {
    QStringList detti;
    QString testo;
};

class DocumentiDeiRegistri : public SuMotore<Motore>
{
protected:
    void PreparaCaso() override { az = std::make_unique<AziendaChiuIva>(GetParam(), QString(), 400); }

    // The real VAT update, cash-basis part included, from 1 January to the day: its end message.
    QString Aggiorna(const QDate &fino)
    {
        OpzioniDemo opz;
        opz.registrazioni = 400;
        QString avviso;
        EXPECT_EQ(AggiornamentoIvaDemo::AggiornaConnessione(az->db, az->conn, opz, fino, &avviso), QString());
        return avviso;
    }

    ContestoLibro Libri()
    {
        ContestoLibro c;
        c.libro.db = &az->db;
        c.libro.conn = az->conn;
        c.libro.leggiParam = [this](const QString &nome, const QString &predefinito) {
            return az->parametri.value(nome.toLower(), predefinito);
        };
        c.libro.avviso = [this](const QString &testo, const QString &titolo) {
            detti << titolo + QStringLiteral(": ") + testo;
        };
        c.errore = [this](const QString &testo) { detti << testo; };
        c.messaggio = [this](const QString &testo, const QString &titolo) {
            detti << titolo + QStringLiteral(": ") + testo;
        };
        return c;
    }

    // The final print of a book of the year (2024 unless told) through its window (tipoRegistro: 0 sales,
    // 1 purchases, 2 receipts; protocollo: "Considero numero protocollo" for receipts), each book's window
    // answered with "&Stampa", to fixed-length text in a file of the company's folder.
    template <class Finestra, class AltriDati>
    Uscita Definitiva(const QString &chiave, int tipoRegistro, const QString &libro, const QString &dal,
                      const QString &al, bool protocollo = true, int anno = 2024)
    {
        detti.clear();
        const QString file = az->cartella.filePath(QStringLiteral("registro.txt"));
        QFile::remove(file);
        pilota.Premi(QStringLiteral("Ok"));
        QPointer<Finestra> f = new Finestra(Libri());
        f->osNomeTerminale = az->terminale;
        f->osSuffissoChiave = QStringLiteral("~1");
        f->setOsKeySec(chiave);
        f->Form_Load();
        EXPECT_EQ(f->oiLoadOk(), 1);
        f->show();
        f->activateWindow();
        QApplication::setActiveWindow(f);
        EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0; }));
        EXPECT_EQ(pilota.Testi().value(pilota.Testi().size() - 1), Avviso);
        f->ogOpzSta->oiStaVid = OpzSta::TestoFisso;
        f->ogOpzSta->obFisStampante = false;
        f->ogOpzSta->osFisFileName = file;
        f->ogOpzSta->oiFisColonne = 132;
        f->ogOpzSta->oiFisRighe = 66;
        f->Txt(10)->setText(dal);
        f->Txt(20)->setText(al);
        f->Txt(30)->setText(QString::number(anno));
        f->Txt(50)->setText(QStringLiteral("2"));
        f->Txt(60)->setText(QStringLiteral("2"));
        f->template findChild<QRadioButton *>(QStringLiteral("OptTipoRegistro(%1)").arg(tipoRegistro))
            ->click();
        f->template findChild<QRadioButton *>(QStringLiteral("OptTipoStampa(1)"))->click();
        if (auto *numero = f->template findChild<QCheckBox *>(QStringLiteral("CheNumProtocollo"))) {
            EXPECT_EQ(numero->isEnabled(), tipoRegistro == 2);
            numero->setChecked(protocollo);
        }
        f->Txt(40)->setText(libro);
        f->txt_LostFocus(40);
        Premi(f, QStringLiteral("ComStampa"));
        while (f && f->AltDat()) {
            QPointer<AltriDati> altri = f->AltDat();
            Premi(altri, QStringLiteral("ComStampa"));
            EXPECT_TRUE(Attendi([&] { return !f || f->AltDat() != altri; }));
        }
        EXPECT_TRUE(Attendi([&] { return f && f->oiInDett == -1 && pilota.InAttesa() == 0; }))
            << pilota.Testi().join(u'|').toStdString();
        delete f;
        Uscita s;
        // The run's end names the file it wrote: that is no word about the books.
        for (const QString &d : std::as_const(detti))
            if (!d.contains(QStringLiteral("La stampa è stata salvata nel file")))
                s.detti << d;
        QFile uscita(file);
        if (uscita.open(QIODevice::ReadOnly))
            s.testo = QString::fromLatin1(uscita.readAll());
        return s;
    }
    Uscita Registro(int tipoRegistro, const QString &libro, const QString &dal, const QString &al,
                    bool protocollo = true, int anno = 2024)
    {
        return Definitiva<FrmStaRegIva, frmStaRegIvaAltDat>(QStringLiteral("RegIva"), tipoRegistro, libro,
                                                            dal, al, protocollo, anno);
    }
    Uscita Margine(int tipoRegistro, const QString &dal, const QString &al)
    {
        return Definitiva<FrmRegIvaMargine, frmReIvaAltDatMarg>(QStringLiteral("RegIvaMargine"), tipoRegistro,
                                                                QStringLiteral("BU"), dal, al);
    }

    // The selections of a final print of a book of 2024 by this terminal (pages not numbered), with the
    // scratch rows the print button writes.
    SelRegIva Selezioni(const QString &tipoReg, const QString &libro, const QDate &dal, const QDate &al)
    {
        SelRegIva s;
        s.gsTerminaleReg = az->terminale;
        s.gsTermAppReg = az->terminale;
        s.gsIdPrgReg = SelRegIva::ComponiIdPrg(QStringLiteral("RegIva"), QStringLiteral("~1"));
        s.giTipoStaReg = 1;
        s.gtDataRegDa = dal;
        s.gtDataRegA = al;
        s.giAnnoReg = 2024;
        s.gsTipoRegistro = tipoReg;
        s.gsPrefissoReg = libro;
        s.gsPrefCorr = libro;
        s.giDatiInStampa1 = 1;
        s.gdMargAltReg = 2;
        s.gdMargBasReg = 2;
        s.glPaginaReg = 1;
        s.giNumPagReg = 0;
        QString errore;
        EXPECT_EQ(s.Salva(az->db, az->conn, &errore), 0) << errore.toStdString();
        return s;
    }
    // The real register print to fixed-length text: what it printed goes to testo.
    RegIva::LancioStampa Lancio(const ContestoLibro &ctx, SelRegIva &sel, QString &testo)
    {
        return [this, &ctx, &sel, &testo] {
            OpzSta opz;
            opz.osChiaveSta = QStringLiteral("RegIva");
            opz.oiStaVid = OpzSta::TestoFisso;
            opz.osFisFileName = az->cartella.filePath(QStringLiteral("ripresa.txt"));
            QFile::remove(opz.osFisFileName);
            opz.oiFisColonne = 132;
            opz.oiFisRighe = 66;
            StRegIva st(ctx.libro, sel);
            st.ogOpzSta = &opz;
            const EsitoStampa esito = st.AvviaStampa();
            QFile f(opz.osFisFileName);
            testo = f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
            return esito;
        };
    }

    QString Testo(const QString &sql, const QList<Variant> &valori = {})
    {
        const Variant v = az->Valore(sql, valori);
        return v.isNull() ? QStringLiteral("<Null>") : v.toString();
    }
    // The words of the VAT update that marks documents of a printed period, the book as they name it
    // ("registro dei corrispettivi \"C\" (stampato in definitivo fino al 26/06/2024)").
    static QString AvvisoAggiornamento(const QString &libro, const QString &documento)
    {
        return QStringLiteral(
                   "Aggiornamento IVA eseguito. Queste registrazioni aggiornate hanno la data di"
                   " registrazione in un periodo già stampato in definitivo sul loro registro e non"
                   " sono in nessuna stampa definitiva:\r\n") +
               libro + QStringLiteral(":\r\n") + documento +
               QStringLiteral("\r\nStamparle con una stampa definitiva del registro del loro periodo.");
    }
    // The words at the end of a final print of the book of prefix pref that leaves them out.
    static QString AvvisoStampa(const QString &pref, const QString &documento)
    {
        return QStringLiteral(
                   "Registri IVA: Nel registro \"%1\" questi documenti aggiornati ai fini IVA non"
                   " sono in nessuna stampa definitiva, ma la loro data di registrazione cade in un"
                   " periodo già stampato in definitivo, che le stampe dei periodi successivi non"
                   " riprendono:\r\n")
                   .arg(pref) +
               documento + QStringLiteral("\r\nStamparli con una stampa definitiva del loro periodo.");
    }
    // The words at the end of a final print of the book of prefix pref of the year that leaves out documents
    // of a year before.
    static QString AvvisoAnniPrima(const QString &pref, int anno, const QString &documenti)
    {
        return QStringLiteral("Registri IVA: Nel registro \"%1\" questi documenti registrati prima del %2,"
                              " aggiornati ai fini IVA, non sono ancora in nessuna stampa definitiva:\r\n")
                   .arg(pref)
                   .arg(anno) +
               documenti +
               QStringLiteral("\r\nStamparli con la stampa definitiva del registro del loro anno.");
    }
    // A document of a book by its protocol, as the statements below select it.
    static QString Documento()
    {
        return QStringLiteral(" WHERE Anno = 2024 AND PreProt = ? AND NumProt = ? AND Causale IN"
                              " (SELECT Causale FROM Causali WHERE TipoReg = ?)");
    }
    // The book's last protocol printed, its date and its entry states: "22 20/03/2024 A:0 E:0 S:22".
    QString Libro(const QString &tipoReg, const QString &pref)
    {
        const QList<Variant> libro{Variant(tipoReg), Variant(pref)};
        QString testo =
            Testo(QStringLiteral("SELECT COALESCE(UltDocStam, 0) AS v FROM LibriIva WHERE Anno = 2024"
                                 " AND TipoReg = ? AND Pref = ?"),
                  libro) +
            u' ' +
            Testo(QStringLiteral("SELECT DataUltDocStam AS v FROM LibriIva WHERE Anno = 2024 AND TipoReg = ?"
                                 " AND Pref = ?"),
                  libro)
                .left(10);
        for (const char *stato : {"A", "E", "S"})
            testo += QStringLiteral(" %1:%2").arg(
                QLatin1String(stato),
                Testo(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes"
                                     " WHERE PreProt = ? AND StatoIva = ? AND"
                                     " Causale IN (SELECT Causale FROM Causali"
                                     " WHERE TipoReg = ?)"),
                      {Variant(pref), Variant(QLatin1String(stato)), Variant(tipoReg)}));
        return testo;
    }

    std::unique_ptr<AziendaChiuIva> az;
    PilotaModali pilota;
    QStringList detti; // what the books' notices and errors said
};

} // namespace

// A document of the first quarter not VAT-updated (entered after the last update) when the quarter's
// final print is made: the print left it out without a word, marked the others printed and moved the
// book's counters to the quarter's last protocol, so that no later final print took it. Now the print
// stops, naming it, and writes nothing; once the update has taken it, the quarter prints whole.
TEST_P(DocumentiDeiRegistri, NonAggiornatoFermaLaStampaDefinitiva)
{
    ASSERT_EQ(Aggiorna(QDate(2024, 3, 31)), QString());
    const struct {
        int tipoRegistro;
        const char *tipoReg, *libro;
        int protocollo;
        const char *ultimo; // the book's last protocol of the quarter and its date, once printed
    } casi[] = {
        {1, "A", "A", 2, "22 20/03/2024"},
        {0, "V", "V", 2, "17 28/03/2024"},
        {0, "V", "V2", 3, "18 30/03/2024"},
    };
    for (const auto &c : casi) {
        const QString tipoReg = QLatin1String(c.tipoReg), libro = QLatin1String(c.libro);
        SCOPED_TRACE(libro.toStdString());
        const QList<Variant> documento{Variant(libro), Variant(c.protocollo), Variant(tipoReg)};
        const QString numReg =
            Testo(QStringLiteral("SELECT NumReg AS v FROM MovPnTes") + Documento(), documento);
        az->Esegui(QStringLiteral("UPDATE MovPnTes SET StatoIva = NULL") + Documento(), documento);
        const QString prima = Libro(tipoReg, libro);

        const Uscita fermata =
            Registro(c.tipoRegistro, libro, QStringLiteral("01/01/2024"), QStringLiteral("31/03/2024"));
        EXPECT_EQ(
            fermata.detti,
            QStringList{QStringLiteral("Registri IVA: Stampa definitiva del registro \"%1\" non eseguita:"
                                       " questi documenti del periodo non hanno l'aggiornamento IVA e"
                                       " resterebbero fuori dal registro:\r\nReg.Nr. %2 Anno 2024,"
                                       " protocollo %1/%3\r\nEseguire l'aggiornamento IVA e ripetere la"
                                       " stampa.")
                            .arg(libro, numReg)
                            .arg(c.protocollo)});
        EXPECT_EQ(fermata.testo, QString());
        EXPECT_EQ(Libro(tipoReg, libro), prima);

        // The update takes it (it is in no printed period: nothing to name), and the quarter prints whole.
        EXPECT_EQ(Aggiorna(QDate(2024, 3, 31)), QString());
        const Uscita completa =
            Registro(c.tipoRegistro, libro, QStringLiteral("01/01/2024"), QStringLiteral("31/03/2024"));
        EXPECT_EQ(completa.detti, QStringList());
        // The register writes a protocol as its number, "/" and the prefix: " 2/A 04/01/24".
        EXPECT_TRUE(completa.testo.contains(QStringLiteral(" %1/%2 ").arg(c.protocollo).arg(libro)))
            << completa.testo.toStdString();
        EXPECT_EQ(Testo(QStringLiteral("SELECT StatoIva AS v FROM MovPnTes") + Documento(), documento),
                  QStringLiteral("S"));
        // Left "A" only what a later month's date keeps out of the quarter (A/29 of 12/04, VAT period 3).
        EXPECT_TRUE(Libro(tipoReg, libro).startsWith(QLatin1String(c.ultimo) + QStringLiteral(" A:")))
            << Libro(tipoReg, libro).toStdString();
        EXPECT_TRUE(Libro(tipoReg, libro).contains(QStringLiteral(" E:0 ")))
            << Libro(tipoReg, libro).toStdString();
    }
}

// The purchase A/23, registered on 01/04/2024 and not yet VAT-updated, moved to 20/03/2024 after the
// first quarter's final print, whose last protocol is A/22 of 20/03/2024: the update marks it "A" and
// the final prints of the second quarter take their own dates, so it stayed on no register while the
// book's counters went past it, with no word. The update and the second quarter's print now name it;
// the final print of its own quarter then takes it alone, the book's counters staying where they are.
TEST_P(DocumentiDeiRegistri, RegistratoInUnPeriodoStampatoNominatoFinoAllaStampa)
{
    ASSERT_EQ(Aggiorna(QDate(2024, 3, 31)), QString());
    const Uscita primo =
        Registro(1, QStringLiteral("A"), QStringLiteral("01/01/2024"), QStringLiteral("31/03/2024"));
    EXPECT_EQ(primo.detti, QStringList());
    ASSERT_EQ(Libro(QStringLiteral("A"), QStringLiteral("A")), QStringLiteral("22 20/03/2024 A:1 E:0 S:22"));

    const QList<Variant> a23{Variant(QStringLiteral("A")), Variant(23), Variant(QStringLiteral("A"))};
    const QString numReg = Testo(QStringLiteral("SELECT NumReg AS v FROM MovPnTes") + Documento(), a23);
    ASSERT_EQ(Testo(QStringLiteral("SELECT StatoIva AS v FROM MovPnTes") + Documento(), a23),
              QStringLiteral("<Null>"));
    az->Esegui(QStringLiteral("UPDATE MovPnTes SET DataReg = ?") + Documento(),
               QList<Variant>{Variant(QDate(2024, 3, 20))} + a23);
    const QString documento =
        QStringLiteral("Reg.Nr. %1 Anno 2024, protocollo A/23, registrata il 20/03/2024").arg(numReg);

    EXPECT_EQ(Aggiorna(QDate(2024, 6, 30)),
              QStringLiteral("Aggiornamento IVA eseguito. Queste registrazioni aggiornate hanno la data di"
                             " registrazione in un periodo già stampato in definitivo sul loro registro e non"
                             " sono in nessuna stampa definitiva:\r\nregistro degli acquisti \"A\" (ultimo"
                             " protocollo stampato del 20/03/2024):\r\n") +
                  documento +
                  QStringLiteral("\r\nStamparle con una stampa definitiva del registro del loro periodo."));

    // The second quarter prints, and names it at its end.
    const Uscita secondo =
        Registro(1, QStringLiteral("A"), QStringLiteral("01/04/2024"), QStringLiteral("30/06/2024"));
    EXPECT_EQ(
        secondo.detti,
        QStringList{QStringLiteral("Registri IVA: Nel registro \"A\" questi documenti aggiornati ai fini IVA"
                                   " non sono in nessuna stampa definitiva, ma la loro data di"
                                   " registrazione cade in un periodo già stampato in definitivo, che le"
                                   " stampe dei periodi successivi non riprendono:\r\n") +
                    documento + QStringLiteral("\r\nStamparli con una stampa definitiva del loro periodo.")});
    EXPECT_FALSE(secondo.testo.isEmpty());
    EXPECT_FALSE(secondo.testo.contains(QStringLiteral(" 23/A "))) << secondo.testo.toStdString();
    EXPECT_EQ(Testo(QStringLiteral("SELECT StatoIva AS v FROM MovPnTes") + Documento(), a23),
              QStringLiteral("A"));
    const QString dopoSecondo = Libro(QStringLiteral("A"), QStringLiteral("A"));
    EXPECT_EQ(dopoSecondo, QStringLiteral("51 28/06/2024 A:2 E:0 S:50"));

    // Its own quarter printed again takes it alone; nothing is left to name.
    const Uscita ripreso =
        Registro(1, QStringLiteral("A"), QStringLiteral("01/01/2024"), QStringLiteral("31/03/2024"));
    EXPECT_EQ(ripreso.detti, QStringList());
    EXPECT_TRUE(ripreso.testo.contains(QStringLiteral(" 23/A "))) << ripreso.testo.toStdString();
    EXPECT_FALSE(ripreso.testo.contains(QStringLiteral(" 22/A "))) << ripreso.testo.toStdString();
    EXPECT_EQ(Testo(QStringLiteral("SELECT StatoIva AS v FROM MovPnTes") + Documento(), a23),
              QStringLiteral("S"));
    EXPECT_EQ(Libro(QStringLiteral("A"), QStringLiteral("A")), QStringLiteral("51 28/06/2024 A:1 E:0 S:51"));
    EXPECT_EQ(Aggiorna(QDate(2024, 9, 30)), QString());
    EXPECT_EQ(
        Registro(1, QStringLiteral("A"), QStringLiteral("01/07/2024"), QStringLiteral("30/09/2024")).detti,
        QStringList());
}

// The cash-basis sale V2/20 of 03/05/2024, not yet VAT-updated, its registration moved to 28/03/2024 after
// the first quarter's final print of V2, whose last protocol is V2/18 of 30/03/2024: the cash-basis update
// marks it "A" (the ordinary update leaves it to that one), and its end message said nothing. It now names
// it as the ordinary update does. The second quarter's final print, interrupted after its marking and
// resumed, named nothing at the end of the recovery: it now ends as the final print does.
TEST_P(DocumentiDeiRegistri, PerCassaERipresaNominanoIlRegistratoInUnPeriodoStampato)
{
    ASSERT_EQ(Aggiorna(QDate(2024, 3, 31)), QString());
    const Uscita primo =
        Registro(0, QStringLiteral("V2"), QStringLiteral("01/01/2024"), QStringLiteral("31/03/2024"));
    EXPECT_EQ(primo.detti, QStringList());
    ASSERT_TRUE(Libro(QStringLiteral("V"), QStringLiteral("V2")).startsWith(QStringLiteral("18 30/03/2024 ")))
        << Libro(QStringLiteral("V"), QStringLiteral("V2")).toStdString();

    const QList<Variant> v20{Variant(QStringLiteral("V2")), Variant(20), Variant(QStringLiteral("V"))};
    ASSERT_EQ(Testo(QStringLiteral("SELECT IvaPerCassa AS v FROM MovPnTes") + Documento(), v20),
              QStringLiteral("S"));
    ASSERT_EQ(Testo(QStringLiteral("SELECT StatoIva AS v FROM MovPnTes") + Documento(), v20),
              QStringLiteral("<Null>"));
    const QString numReg = Testo(QStringLiteral("SELECT NumReg AS v FROM MovPnTes") + Documento(), v20);
    az->Esegui(QStringLiteral("UPDATE MovPnTes SET DataReg = ?") + Documento(),
               QList<Variant>{Variant(QDate(2024, 3, 28))} + v20);
    const QString documento =
        QStringLiteral("Reg.Nr. %1 Anno 2024, protocollo V2/20, registrata il 28/03/2024").arg(numReg);

    EXPECT_EQ(Aggiorna(QDate(2024, 6, 30)),
              QStringLiteral("Aggiornamento IVA eseguito. Queste registrazioni aggiornate hanno la data di"
                             " registrazione in un periodo già stampato in definitivo sul loro registro e non"
                             " sono in nessuna stampa definitiva:\r\nregistro delle vendite \"V2\" (ultimo"
                             " protocollo stampato del 30/03/2024):\r\n") +
                  documento +
                  QStringLiteral("\r\nStamparle con una stampa definitiva del registro del loro periodo."));
    EXPECT_EQ(Testo(QStringLiteral("SELECT StatoIva AS v FROM MovPnTes") + Documento(), v20),
              QStringLiteral("A"));

    // The second quarter's final print fails after its marking: phase 2 is left, nothing named.
    detti.clear();
    const ContestoLibro ctx = Libri();
    SelRegIva sel =
        Selezioni(QStringLiteral("V"), QStringLiteral("V2"), QDate(2024, 4, 1), QDate(2024, 6, 30));
    EXPECT_EQ(RegIva::StampaLibro(
                  ctx, sel, [] { return EsitoStampa::Fallita; }, QStringLiteral("V2")),
              1);
    EXPECT_EQ(Testo(QStringLiteral("SELECT ValoreNumero AS v FROM AppoggioTemp WHERE IdCampo = 'Fase'"
                                   " AND Utente = ? AND IdProgramma = ?"),
                    {Variant(az->terminale), Variant(sel.gsIdPrgReg)})
                  .left(1),
              QStringLiteral("2"));

    // The recovery prints the quarter, and names the document at its end.
    detti.clear();
    SelRegIva rec;
    rec.gsTerminaleReg = az->terminale;
    rec.gsIdPrgReg = sel.gsIdPrgReg;
    ASSERT_EQ(RecuperoRegIva::Prepara(ctx, rec, az->terminale, nullptr), 0);
    rec.glPaginaReg = 1;
    rec.giNumPagReg = 0;
    QString ripresa;
    EXPECT_EQ(RecuperoRegIva::Recupera(ctx, rec, Lancio(ctx, rec, ripresa), QStringLiteral("V2")), 0);
    EXPECT_TRUE(ripresa.contains(QStringLiteral(" 19/V2 "))) << ripresa.toStdString();
    EXPECT_FALSE(ripresa.contains(QStringLiteral(" 20/V2 "))) << ripresa.toStdString();
    EXPECT_EQ(
        detti.value(detti.size() - 1),
        QStringLiteral("Registri IVA: Nel registro \"V2\" questi documenti aggiornati ai fini IVA non sono"
                       " in nessuna stampa definitiva, ma la loro data di registrazione cade in un periodo"
                       " già stampato in definitivo, che le stampe dei periodi successivi non"
                       " riprendono:\r\n") +
            documento + QStringLiteral("\r\nStamparli con una stampa definitiva del loro periodo."))
        << detti.join(u'|').toStdString();
    EXPECT_TRUE(Libro(QStringLiteral("V"), QStringLiteral("V2")).contains(QStringLiteral(" E:0 ")))
        << Libro(QStringLiteral("V"), QStringLiteral("V2")).toStdString();
    EXPECT_EQ(Testo(QStringLiteral("SELECT StatoIva AS v FROM MovPnTes") + Documento(), v20),
              QStringLiteral("A"));
}

// The receipts book "C" printed final quarter by quarter with "Considero numero protocollo" unticked, as a
// shop prints its daily takings: such a print leaves the book's last protocol 0 and its date Null. The
// second quarter's print was refused, asking for a date no user knows ("la data DataUltDocStam '' è
// vuota, ma documenti dell'anno sono già stati stampati in definitiva"), and so was every later one of
// the year; each quarter now prints, the counters left as they were. A receipt of July registered late
// with a day of May, once the second quarter is printed: the VAT update that marks it and the third
// quarter's print name it, the book's printed period read up to the last registration day on its final
// register, and the second quarter printed again takes it alone.
TEST_P(DocumentiDeiRegistri, CorrispettiviSenzaProtocolloStampatiOgniTrimestre)
{
    ASSERT_EQ(Aggiorna(QDate(2024, 12, 31)), QString());
    const QString c = QStringLiteral("C");
    const auto stampati = [&] {
        return Testo(
            QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE PreProt = 'C' AND StatoIva = 'S'"));
    };
    const Uscita primo = Registro(2, c, QStringLiteral("01/01/2024"), QStringLiteral("31/03/2024"), false);
    EXPECT_EQ(primo.detti, QStringList());
    EXPECT_FALSE(primo.testo.isEmpty());
    const QString dopoPrimo = stampati();
    EXPECT_NE(dopoPrimo, QStringLiteral("0"));
    EXPECT_TRUE(Libro(c, c).startsWith(QStringLiteral("0 <Null> A:"))) << Libro(c, c).toStdString();

    const Uscita secondo = Registro(2, c, QStringLiteral("01/04/2024"), QStringLiteral("30/06/2024"), false);
    EXPECT_EQ(secondo.detti, QStringList());
    EXPECT_FALSE(secondo.testo.isEmpty());
    EXPECT_GT(stampati().toInt(), dopoPrimo.toInt());
    EXPECT_TRUE(Libro(c, c).startsWith(QStringLiteral("0 <Null> A:"))) << Libro(c, c).toStdString();
    // The last day the second quarter put on the register.
    const QString fineSecondo =
        Testo(QStringLiteral("SELECT MAX(DataReg) AS v FROM MovPnTes WHERE PreProt = 'C' AND StatoIva = 'S'"))
            .left(10);
    ASSERT_EQ(fineSecondo, QStringLiteral("26/06/2024"));

    // The first receipt of July, registered late with a day of May.
    const QString protocollo =
        Testo(QStringLiteral("SELECT MIN(NumProt) AS v FROM MovPnTes WHERE PreProt = 'C' AND DataReg >= ?"),
              {Variant(QDate(2024, 7, 1))});
    const QList<Variant> ricevuta{Variant(c), Variant(protocollo.toInt()), Variant(c)};
    const QString numReg = Testo(QStringLiteral("SELECT NumReg AS v FROM MovPnTes") + Documento(), ricevuta);
    az->Esegui(QStringLiteral("UPDATE MovPnTes SET StatoIva = NULL, DataReg = ?") + Documento(),
               QList<Variant>{Variant(QDate(2024, 5, 15))} + ricevuta);
    const QString documento =
        QStringLiteral("Reg.Nr. %1 Anno 2024, protocollo C/%2, registrata il 15/05/2024")
            .arg(numReg, protocollo);
    EXPECT_EQ(
        Aggiorna(QDate(2024, 12, 31)),
        AvvisoAggiornamento(
            QStringLiteral("registro dei corrispettivi \"C\" (stampato in definitivo fino al 26/06/2024)"),
            documento));

    const Uscita terzo = Registro(2, c, QStringLiteral("01/07/2024"), QStringLiteral("30/09/2024"), false);
    EXPECT_EQ(terzo.detti, QStringList{AvvisoStampa(c, documento)});
    EXPECT_FALSE(terzo.testo.isEmpty());
    EXPECT_EQ(Testo(QStringLiteral("SELECT StatoIva AS v FROM MovPnTes") + Documento(), ricevuta),
              QStringLiteral("A"));

    const QString prima = stampati();
    const Uscita ripreso = Registro(2, c, QStringLiteral("01/04/2024"), QStringLiteral("30/06/2024"), false);
    EXPECT_EQ(ripreso.detti, QStringList());
    EXPECT_FALSE(ripreso.testo.isEmpty());
    EXPECT_EQ(Testo(QStringLiteral("SELECT StatoIva AS v FROM MovPnTes") + Documento(), ricevuta),
              QStringLiteral("S"));
    EXPECT_EQ(stampati().toInt(), prima.toInt() + 1);
    EXPECT_TRUE(Libro(c, c).startsWith(QStringLiteral("0 <Null> A:"))) << Libro(c, c).toStdString();
}

// The receipts book "C" whose year starts with its counters empty (its LibriIva row holds UltDocStam and
// DataUltDocStam Null, as no program of the suite writes the year's rows), printed final quarter by quarter
// with "Considero numero protocollo" unticked: the first quarter printed and left both Null, and the second
// was refused ("il contatore UltDocStam è vuoto, ma documenti dell'anno sono già stati stampati in
// definitiva"), asking for a number no print wrote. Both empty read as no protocol printed yet, as 0 beside
// an empty date does: every quarter prints, the counters left as they were.
TEST_P(DocumentiDeiRegistri, CorrispettiviConIContatoriVuotiStampatiOgniTrimestre)
{
    ASSERT_EQ(Aggiorna(QDate(2024, 12, 31)), QString());
    const QString c = QStringLiteral("C");
    az->Esegui(QStringLiteral("UPDATE LibriIva SET UltDocStam = NULL, DataUltDocStam = NULL"
                              " WHERE Anno = 2024 AND TipoReg = 'C' AND Pref = 'C'"));
    const auto contatori = [&] {
        return Testo(QStringLiteral("SELECT UltDocStam AS v FROM LibriIva WHERE Anno = 2024 AND TipoReg = 'C'"
                                    " AND Pref = 'C'")) +
               u' ' +
               Testo(QStringLiteral("SELECT DataUltDocStam AS v FROM LibriIva WHERE Anno = 2024"
                                    " AND TipoReg = 'C' AND Pref = 'C'"));
    };
    const auto stampati = [&] {
        return Testo(QStringLiteral(
                         "SELECT COUNT(*) AS v FROM MovPnTes WHERE PreProt = 'C' AND StatoIva = 'S'"))
            .toInt();
    };
    const struct {
        const char *dal, *al;
    } trimestri[] = {{"01/01/2024", "31/03/2024"},
                     {"01/04/2024", "30/06/2024"},
                     {"01/07/2024", "30/09/2024"},
                     {"01/10/2024", "31/12/2024"}};
    int prima = stampati();
    for (const auto &t : trimestri) {
        SCOPED_TRACE(t.dal);
        const Uscita u = Registro(2, c, QLatin1String(t.dal), QLatin1String(t.al), false);
        EXPECT_EQ(u.detti, QStringList());
        EXPECT_FALSE(u.testo.isEmpty());
        EXPECT_GT(stampati(), prima);
        prima = stampati();
        EXPECT_EQ(contatori(), QStringLiteral("<Null> <Null>"));
    }
    EXPECT_EQ(Libro(c, c), QStringLiteral("0 <Null> A:0 E:0 S:%1").arg(prima));
}

// The register takes its documents by date, of any year: the purchase A/23, entered as a registration of
// 20/12/2023 and VAT-updated by that year's update but on no final register, lies before the range of
// every final print of 2024 of book A. The final prints looked from 1 January of the book's year only and
// never named it; the first quarter's print now names it at its end, as a document of a year before on
// no final register yet (no period of 2023 was printed).
TEST_P(DocumentiDeiRegistri, DellAnnoPrimaNominatoDalleStampeDellAnno)
{
    ASSERT_EQ(Aggiorna(QDate(2024, 3, 31)), QString());
    const QList<Variant> a23{Variant(QStringLiteral("A")), Variant(23), Variant(QStringLiteral("A"))};
    const QString numReg = Testo(QStringLiteral("SELECT NumReg AS v FROM MovPnTes") + Documento(), a23);
    ASSERT_EQ(Testo(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE Anno = 2023")),
              QStringLiteral("0"));
    for (const char *tabella : {"MovPnIva", "MovPnDett"})
        az->Esegui(QStringLiteral("UPDATE %1 SET Anno = 2023 WHERE Anno = 2024 AND NumReg = ?")
                       .arg(QLatin1String(tabella)),
                   {Variant(numReg.toInt())});
    az->Esegui(QStringLiteral("UPDATE MovPnTes SET Anno = 2023, DataReg = ?, StatoIva = 'A'") + Documento(),
               QList<Variant>{Variant(QDate(2023, 12, 20))} + a23);
    const QString documento =
        QStringLiteral("Reg.Nr. %1 Anno 2023, protocollo A/23, registrata il 20/12/2023").arg(numReg);

    const Uscita primo =
        Registro(1, QStringLiteral("A"), QStringLiteral("01/01/2024"), QStringLiteral("31/03/2024"));
    EXPECT_EQ(primo.detti, QStringList{AvvisoAnniPrima(QStringLiteral("A"), 2024, documento)});
    EXPECT_FALSE(primo.testo.isEmpty());
    EXPECT_FALSE(primo.testo.contains(QStringLiteral(" 23/A "))) << primo.testo.toStdString();
    // Left "A": A/23 and A/29 (of 12/04, VAT period 3).
    EXPECT_EQ(Libro(QStringLiteral("A"), QStringLiteral("A")), QStringLiteral("22 20/03/2024 A:2 E:0 S:22"));
}

// The first final print of 2025 of book V while no period of its 2024 was printed in final: it named
// every VAT-updated document of 2024 of the book as lying "in un periodo già stampato in definitivo", though
// no period of 2024 was printed. It now says what is true: documents of a year before, on no final register
// yet.
TEST_P(DocumentiDeiRegistri, PrimaStampaDellAnnoPrimaDellAnnoPrecedente)
{
    ASSERT_EQ(Aggiorna(QDate(2024, 1, 31)), QString());
    // 2025 opened: its books, its VAT data and its accounting year; a sale of January, VAT-updated.
    az->Esegui(QStringLiteral("INSERT INTO LibriIva (Anno, TipoReg, Pref, Attivita, Intestazione, UltDocStam,"
                              " UltPagRegistro) SELECT 2025, TipoReg, Pref, Attivita, Intestazione, 0, 0"
                              " FROM LibriIva WHERE Anno = 2024"));
    az->Esegui(
        QStringLiteral("INSERT INTO IvaRiep (Anno, DitAttivita, TipoLiq, Plafond, PercDetrAcq,"
                       " PercDetrAcqAnnuale, PercRecVend, ImpMinVersIva, CreditoInizioAnno, DebitoInizioAnno,"
                       " IncrIvaTrim, Art74Ter, UltPerElab, Art74UltPerElab) SELECT 2025, DitAttivita,"
                       " TipoLiq, Plafond, PercDetrAcq, PercDetrAcqAnnuale, PercRecVend, ImpMinVersIva, 0, 0,"
                       " IncrIvaTrim, Art74Ter, 0, 0 FROM IvaRiep WHERE Anno = 2024"));
    az->Esegui(QStringLiteral("INSERT INTO TabEseCoge (Anno, TipoContabilita, UltRigaGiornale, ProgrDareGio,"
                              " ProgrAvereGio, UltPagGiornale) SELECT 2025, TipoContabilita, 0, 0, 0, 0"
                              " FROM TabEseCoge WHERE Anno = 2024"));
    az->Esegui(QStringLiteral("INSERT INTO MovPnTes (Anno, NumReg, DataReg, Causale, PreDoc, NumDoc, DataDoc,"
                              " PreProt, NumProt, DataProt, IvaPerCassa, StatoIva)"
                              " VALUES (2025, 1, ?, 'FV', 'V', '1', ?, 'V', 1, ?, 'N', 'A')"),
               {Variant(QDate(2025, 1, 10)), Variant(QDate(2025, 1, 10)), Variant(QDate(2025, 1, 10))});
    az->Esegui(
        QStringLiteral("INSERT INTO MovPnIva (Anno, NumReg, RigaIva, Iva, Imponibile, Imposta, TipoPartita,"
                       " GruppoPartita, MastroPartita, ContoPartita)"
                       " SELECT 2025, 1, 1, '22', 1000, 220, TipoPartita, GruppoPartita, MastroPartita,"
                       " ContoPartita FROM MovPnIva WHERE Anno = 2024 AND NumReg = (SELECT MIN(NumReg)"
                       " FROM MovPnTes WHERE Anno = 2024 AND Causale = 'FV' AND PreProt = 'V')"
                       " AND RigaIva = 1"));
    // January's sales of 2024, VAT-updated and on no final register: protocols V/1 onwards.
    const int aggiornate =
        Testo(QStringLiteral(
                  "SELECT COUNT(*) AS v FROM MovPnTes WHERE Anno = 2024 AND PreProt = 'V' AND"
                  " StatoIva = 'A' AND Causale IN (SELECT Causale FROM Causali WHERE TipoReg = 'V')"))
            .toInt();
    QStringList gennaio;
    for (int protocollo = 1; protocollo <= aggiornate; ++protocollo) {
        const QList<Variant> documento{Variant(QStringLiteral("V")), Variant(protocollo),
                                       Variant(QStringLiteral("V"))};
        EXPECT_EQ(Testo(QStringLiteral("SELECT StatoIva AS v FROM MovPnTes") + Documento(), documento),
                  QStringLiteral("A"));
        gennaio << QStringLiteral("Reg.Nr. %1 Anno 2024, protocollo V/%2, registrata il %3")
                       .arg(
                           Testo(QStringLiteral("SELECT NumReg AS v FROM MovPnTes") + Documento(), documento))
                       .arg(protocollo)
                       .arg(
                           Testo(QStringLiteral("SELECT DataReg AS v FROM MovPnTes") + Documento(), documento)
                               .left(10));
    }
    ASSERT_FALSE(gennaio.isEmpty());
    ASSERT_EQ(Libro(QStringLiteral("V"), QStringLiteral("V")).section(u' ', 0, 1),
              QStringLiteral("0 <Null>"));

    const Uscita primo = Registro(0, QStringLiteral("V"), QStringLiteral("01/01/2025"),
                                  QStringLiteral("31/03/2025"), true, 2025);
    EXPECT_EQ(primo.detti,
              QStringList{AvvisoAnniPrima(QStringLiteral("V"), 2025, gennaio.join(QStringLiteral("\r\n")))});
    EXPECT_TRUE(primo.testo.contains(QStringLiteral(" 1/V "))) << primo.testo.toStdString();
    EXPECT_EQ(Testo(QStringLiteral("SELECT StatoIva AS v FROM MovPnTes WHERE Anno = 2025 AND NumReg = 1")),
              QStringLiteral("S"));
    EXPECT_EQ(
        Testo(QStringLiteral("SELECT COUNT(*) AS v FROM MovPnTes WHERE Anno = 2024 AND StatoIva = 'S'")),
        QStringLiteral("0"));
}

// The used-goods sales book BU of 2024 printed final before its purchases book: its margin counts as
// costs only the purchases on a final register, so it printed "Costi 0,00" and the margin's VAT on the
// whole sales (6.267,83) where the year's documents give 2.632,40, with no word, and no later print of
// the purchases brought their cost onto a sales register. Now the sales print stops, naming the year's
// purchases of the book not yet on a final register; printed after them, it counts them.
TEST_P(DocumentiDeiRegistri, VenditeDelMarginePrimaDegliAcquistiFermate)
{
    ASSERT_EQ(Aggiorna(QDate(2024, 12, 31)), QString());
    const QString prima = Libro(QStringLiteral("V"), QStringLiteral("BU")) + u' ' +
                          Libro(QStringLiteral("A"), QStringLiteral("BU"));
    QStringList acquisti;
    for (int protocollo = 1; protocollo <= 12; ++protocollo)
        acquisti << QStringLiteral("Reg.Nr. %1 Anno 2024, protocollo BU/%2")
                        .arg(Testo(QStringLiteral("SELECT NumReg AS v FROM MovPnTes") + Documento(),
                                   {Variant(QStringLiteral("BU")), Variant(protocollo),
                                    Variant(QStringLiteral("A"))}))
                        .arg(protocollo);

    const Uscita fermata = Margine(0, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"));
    EXPECT_EQ(
        fermata.detti,
        QStringList{QStringLiteral("Registri IVA: Stampa definitiva del registro \"BU\" non eseguita: il"
                                   " riepilogo del regime del margine conta come costi solo gli acquisti"
                                   " già stampati in definitivo, e questi acquisti del periodo non sono"
                                   " ancora in nessuna stampa definitiva:\r\n") +
                    acquisti.join(QStringLiteral("\r\n")) +
                    QStringLiteral("\r\nEseguire prima la stampa definitiva del registro degli acquisti"
                                   " \"BU\" del periodo, poi ripetere questa.")});
    EXPECT_EQ(fermata.testo, QString());
    EXPECT_EQ(Libro(QStringLiteral("V"), QStringLiteral("BU")) + u' ' +
                  Libro(QStringLiteral("A"), QStringLiteral("BU")),
              prima);

    EXPECT_EQ(Margine(1, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024")).detti, QStringList());
    const Uscita vendite = Margine(0, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"));
    EXPECT_EQ(vendite.detti, QStringList());
    // By hand: the sales 34.757,98 less the costs 20.160,10 (BU/1-12, taxable plus VAT) give a margin of
    // 14.597,88, at 22% 11.965,48 taxable and 2.632,40 of VAT.
    QString costi, margine;
    for (const QString &riga : vendite.testo.split(u'\n')) {
        if (riga.trimmed().startsWith(QStringLiteral("Costi")))
            costi = riga.simplified();
        if (riga.contains(QStringLiteral("14.597,88")) && riga.contains(QStringLiteral("11.965,48")))
            margine = riga.simplified();
    }
    EXPECT_EQ(costi, QStringLiteral("Costi 20.160,10")) << vendite.testo.toStdString();
    EXPECT_TRUE(margine.endsWith(QStringLiteral("2.632,40"))) << vendite.testo.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backend, DocumentiDeiRegistri, ::testing::Values(Motore::SQLite, Motore::PostgreSQL),
                         NomeDelMotore());
