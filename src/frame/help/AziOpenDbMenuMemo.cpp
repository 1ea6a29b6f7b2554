#include "AziOpenDbMenuMemo.h"

#include "DbConnessioni.h"
#include "DbRecordset.h"
#include "Messaggi.h"
#include "Stampa.h"
#include "StileSta.h"
#include "UtilComuni.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace AziOpenDbMenu
{

namespace
{

Domanda &DomandaAttuale()
{
    static Domanda domanda = [](const QString &testo, const QStringList &bottoni) {
        QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), testo);
        QList<QAbstractButton *> creati;
        for (const QString &b : bottoni)
            creati << box.addButton(b, QMessageBox::AcceptRole);
        if (!creati.isEmpty())
            box.setDefaultButton(qobject_cast<QPushButton *>(creati.first()));
        box.exec();
        return int(creati.indexOf(box.clickedButton())) + 1;
    };
    return domanda;
}

Errore &ErroreAttuale()
{
    static Errore errore = [](const QString &descrizione) {
        QMessageBox::warning(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                             Messaggi::TestoErrore(0, descrizione));
    };
    return errore;
}

bool Si(const Variant &v)
{
    return v.toString().toUpper() == QStringLiteral("S");
}

} // namespace

void ImpostaMessaggi(Domanda domanda, Errore errore)
{
    DomandaAttuale() = std::move(domanda);
    ErroreAttuale() = std::move(errore);
}

QString NomeFontPers(int piProgressivo)
{
    return QStringLiteral("FFPers-§-") +
           UtilComuni::Formatta(qint32(piProgressivo),
                                piProgressivo < 100 ? QStringLiteral("00") : QStringLiteral("0000"));
}

void CaricaFontPers(Stampa &pgStampa, DbConnessioni &pgDb, const QString &psConnMenu)
{
    if (psConnMenu.isEmpty() || !pgDb.EsisteTabella(psConnMenu, QStringLiteral("StaLasFontPers")))
        return;
    DbRecordset rs;
    const QString h =
        rs.Apri(pgDb, psConnMenu, QStringLiteral("Select * from StaLasFontPers Order by Progressivo"), {},
                DbRecordset::SoloLettura);
    if (h.isEmpty()) {
        ErroreAttuale()(rs.UltimoErrore());
        return;
    }
    for (; !rs.Fine(h); rs.Succ(h)) {
        StileSta stile;
        stile.ogFont.Name = rs.Campo(h, QStringLiteral("Nome")).toString();
        stile.ogFont.Size = rs.Campo(h, QStringLiteral("Size")).toDouble();
        stile.ogFont.Bold = Si(rs.Campo(h, QStringLiteral("Bold")));
        stile.ogFont.Italic = Si(rs.Campo(h, QStringLiteral("Italic")));
        stile.ogFont.Strikethrough = Si(rs.Campo(h, QStringLiteral("Strike")));
        stile.ogFont.Underline = Si(rs.Campo(h, QStringLiteral("Underline")));
        pgStampa.AggStile(stile,
                          NomeFontPers(UtilComuni::AInteger(rs.Campo(h, QStringLiteral("Progressivo")))));
    }
    rs.Chiudi(h);
}

bool MemoAppoggio(DbConnessioni &pgDb, const QString &psConnMenu, const QString &psCodice, int piNumero,
                  QString &psMemo, bool pbScrivi, bool pbMsg, QString &psDescr, bool pbDescr)
{
    if (piNumero < 1 || piNumero > 5) {
        psMemo.clear();
        psDescr.clear();
        return false;
    }
    const QString colMemo = QStringLiteral("Memo") + QString::number(piNumero);
    const QString colDescr = QStringLiteral("Descr") + QString::number(piNumero);
    DbRecordset rs;
    const QString h = rs.Apri(pgDb, psConnMenu, QStringLiteral("Select * from Appoggio Where Codice = ?"),
                              {psCodice}, DbRecordset::Aggiornabile);
    if (h.isEmpty()) {
        ErroreAttuale()(rs.UltimoErrore());
        return false;
    }
    bool esito = false;
    if (pbScrivi) {
        bool ok = true;
        if (rs.Vuoto(h)) {
            ok = rs.Nuovo(h) && rs.ScriviCampo(h, QStringLiteral("Codice"), psCodice);
        } else {
            const Variant memo = rs.CampoNull(h, colMemo);
            if (!memo.isNull() && !memo.toString().isEmpty() &&
                DomandaAttuale()(QStringLiteral("Dati già esistenti: confermi sovrascrittura"),
                                 {QStringLiteral("&Sì"), QStringLiteral("&No")}) != 1) {
                rs.Chiudi(h);
                return false;
            }
            ok = rs.Modifica(h);
        }
        ok = ok && rs.ScriviCampo(h, colMemo, psMemo);
        if (pbDescr)
            ok = ok && rs.ScriviCampo(h, colDescr, psDescr);
        ok = ok && rs.Aggiorna(h);
        if (!ok)
            ErroreAttuale()(rs.UltimoErrore());
        esito = ok;
    } else if (rs.Vuoto(h)) {
        if (pbMsg)
            DomandaAttuale()(QStringLiteral("Dati non trovati"), {QStringLiteral("&Ok")});
        psMemo.clear();
        psDescr.clear();
    } else {
        psDescr = rs.Campo(h, colDescr).toString();
        psMemo = rs.Campo(h, colMemo).toString();
        esito = true;
    }
    rs.Chiudi(h);
    return esito;
}

} // namespace AziOpenDbMenu
