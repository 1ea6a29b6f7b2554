#pragma once

// The demo company (400 operations of 2024) a test of this folder works on, once per backend, with
// the driver of the messages it shows, and the settlement and summary settlement windows run on it.
#include "AggiornamentoIvaDemo.h"
#include "AziendaChiuIva.h"
#include "FinestraChiuIvaProva.h"
#include "FrmChiRiep.h"
#include "Globali.h"
#include "OpzSta.h"
#include "OpzioniDemo.h"
#include "PilotaModali.h"
#include "SuDueMotori.h"
#include "frmChiuIvaAltDat.h"

#include <QPointer>
#include <memory>
#include <optional>

class DemoSuMotore : public SuMotore<AziendaChiuIva::Motore>
{
protected:
    void PreparaCaso() override { az = std::make_unique<AziendaChiuIva>(GetParam(), QString(), 400); }

    // The real VAT update, cash-basis part included, up to the day.
    void Aggiorna(const QDate &fino)
    {
        OpzioniDemo opz;
        opz.registrazioni = 400;
        ASSERT_EQ(AggiornamentoIvaDemo::AggiornaConnessione(az->db, az->conn, opz, fino), QString());
    }

    // The settlement window's print button (its answers queued before), then, when the run opened its
    // other data, their confirmation with dopo more messages answered "Ok": the first page the window
    // proposed then, none when the run went on without them. The window stays.
    std::optional<QString> StampaLiquidazione(QPointer<frmChiuIva> f, int dopo = 0)
    {
        FinestraChiuIvaProva::Premi(f, QStringLiteral("ComStampa"));
        EXPECT_TRUE(Attendi([&] { return pilota.InAttesa() == 0 && !f->InElaborazione(); }))
            << pilota.Testi().join(u'|').toStdString();
        QPointer<frmChiuIvaAltDat> altri = f->ogChiuIvaAltDat;
        if (altri.isNull())
            return std::nullopt;
        const QString prima = f->Txt(80)->text();
        for (int i = 0; i < dopo; ++i)
            pilota.Premi(QStringLiteral("Ok"));
        FinestraChiuIvaProva::Premi(altri, QStringLiteral("ComConfermi"));
        EXPECT_TRUE(Attendi([&] { return altri.isNull() && f->oiInDett == -1 && pilota.InAttesa() == 0; }))
            << pilota.Testi().join(u'|').toStdString();
        return prima;
    }

    // What a book's print reads of the company: its connection and the menu's parameters.
    ContestoStampaLibro Libro()
    {
        ContestoStampaLibro c;
        c.db = &az->db;
        c.conn = az->conn;
        c.leggiParam = [this](const QString &nome, const QString &predefinito) {
            return az->parametri.value(nome.toLower(), predefinito);
        };
        return c;
    }

    // The summary settlement window opened now on the book's context given (the company's by default),
    // printing to a fixed-length file: it proposes its first page as it loads.
    QPointer<FrmChiRiep> ApriRiepilogo(const ContestoStampaLibro &libro)
    {
        ContestoChiRiep c;
        c.libro = libro;
        c.terminale = az->terminale;
        c.decimali = {giNumDecLira, giNumDecEuro, gsArrotIvaEuro};
        QPointer<FrmChiRiep> f = new FrmChiRiep(c);
        f->setOsKeySec(QStringLiteral("ChiRiep"));
        f->Form_Load();
        EXPECT_EQ(f->oiLoadOk(), 1);
        FinestraChiuIvaProva::MostraAttiva(f);
        f->mgOpzSta->oiStaVid = OpzSta::TestoFisso;
        f->mgOpzSta->osFisFileName = az->cartella.filePath(QStringLiteral("riepilogo.txt"));
        f->mgOpzSta->oiFisColonne = 132;
        f->mgOpzSta->oiFisRighe = 66;
        return f;
    }
    QPointer<FrmChiRiep> ApriRiepilogo() { return ApriRiepilogo(Libro()); }

    std::unique_ptr<AziendaChiuIva> az;
    PilotaModali pilota;
};
