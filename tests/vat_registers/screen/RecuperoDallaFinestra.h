#pragma once

// The recovery of an interrupted final register print as its user runs it from the recovery window that
// a register window (the VAT registers' or the margin-scheme registers') shows at its opening, and the
// words a final print or its recovery stops with on a first page already printed.
#include "Attendi.h"
#include "FinestraRegistroIva.h"
#include "Scrivi.h"
#include "frmStaRegIvaRecupero.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Once the register window's start check has shown the recovery window over it: "Stampa numero pagina:"
// ticked (unless senzaNumeri), each page of rifiutate typed in turn and "&Recupero" pressed, each refused
// with the window left open (rifiutata then checks what it left), then the first page given typed (none:
// the page it proposed), "&Recupero" pressed, until both windows have closed. The page it proposed; empty,
// the test failed and the register window gone, when the check showed none.
inline QString RecuperaDallaPagina(FinestraRegistroIva *finestra, const QString &pagina = {},
                                   const QStringList &rifiutate = {},
                                   const std::function<void(const QString &)> &rifiutata = {},
                                   bool senzaNumeri = false)
{
    QPointer<FinestraRegistroIva> f = finestra;
    const QPointer<QTimer> controllo = f->findChild<QTimer *>(QStringLiteral("TimSel"));
    EXPECT_TRUE(Attendi([&] { return f.isNull() || !f->Recupero().isNull() || !controllo->isActive(); }));
    QPointer<frmStaRegIvaRecupero> rec = f ? f->Recupero() : nullptr;
    if (rec.isNull()) {
        ADD_FAILURE() << "no recovery window";
        delete f;
        return QString();
    }
    const QString proposta = rec->Txt(50)->text();
    rec->findChild<QCheckBox *>(QStringLiteral("CheStaNumPag"))->setChecked(!senzaNumeri);
    for (const QString &r : rifiutate) {
        SCOPED_TRACE("pagina " + r.toStdString());
        rec->Txt(50)->setText(r);
        rec->findChild<QPushButton *>(QStringLiteral("ComProsegui"))->click();
        QCoreApplication::processEvents();
        if (rec.isNull() || f.isNull()) {
            ADD_FAILURE() << "the recovery window closed on a page refused";
            EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
            return proposta;
        }
        EXPECT_TRUE(rec->isVisible());
        if (rifiutata)
            rifiutata(r);
    }
    rec->Txt(50)->setText(pagina.isEmpty() ? proposta : pagina);
    rec->findChild<QPushButton *>(QStringLiteral("ComProsegui"))->click();
    EXPECT_TRUE(Attendi([&] { return f.isNull() && rec.isNull(); }));
    return proposta;
}

// The recovery window that the register window shows at its opening, "Stampa numero pagina" ticked or not,
// the last protocol printed typed as its user types it (on a receipts register, then its date, when given),
// then the last field typed left (uscendo) or not.
inline QPointer<frmStaRegIvaRecupero> RecuperoDalProtocollo(FinestraRegistroIva *f, const QString &protocollo,
                                                            bool numeri, bool uscendo = true,
                                                            const QString &data = {})
{
    const QPointer<QTimer> controllo = f->findChild<QTimer *>(QStringLiteral("TimSel"));
    EXPECT_TRUE(Attendi([&] { return !f->Recupero().isNull() || !controllo->isActive(); }));
    QPointer<frmStaRegIvaRecupero> rec = f->Recupero();
    if (rec.isNull()) {
        ADD_FAILURE() << "no recovery window";
        return rec;
    }
    rec->findChild<QCheckBox *>(QStringLiteral("CheStaNumPag"))->setChecked(numeri);
    const auto digita = [](QLineEdit *campo, const QString &testo, bool esci) {
        if (!esci) {
            campo->setText(testo);
            return;
        }
        Scrivi(campo, testo);
        QTest::keyClick(campo, Qt::Key_Tab);
    };
    if (data.isEmpty()) {
        digita(rec->Txt(20), protocollo, uscendo);
    } else {
        EXPECT_TRUE(rec->Txt(30)->isVisibleTo(rec));
        if (!protocollo.isEmpty())
            digita(rec->Txt(20), protocollo, true);
        digita(rec->Txt(30), data, uscendo);
    }
    return rec;
}
