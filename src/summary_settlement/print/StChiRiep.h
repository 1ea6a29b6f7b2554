#pragma once

#include "FigureStampaRiep.h"
#include "StampaLibro.h"
#include "Valuta.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The summary settlement print: each stored row of the request (IvaDichPeriodRiep) on a page of
// its own, under the book page header, as a statement of debits and credits followed by the
// other data. It writes nothing; the window sets the members below before every print and keeps
// the object, with its page number, from one print to the next.
class StChiRiep : public StampaLibro
{
public:
    explicit StChiRiep(const ContestoStampaLibro &pgContesto);

    qint16 oiAnno = 0;
    qint32 olNumPag = 0; // next page number; 0: pages not numbered
    qint16 oiMese = 0;   // the requested month, 0 for the annual summary
    bool obStaPagRegIva = false;
    int oiTipoChiusura = 0; // 1 annual, 0 periodic
    bool obMensile = false; // monthly activities took part
    // The figures of the sheets the computation has just worked out, by module (FigureStampaRiep::Modulo):
    // printed by its own print, kept or not; empty for a reprint.
    QHash<qint16, FigureRiep> ogFigure;

    // The SELECT of the rows to print, in page order (communication, then module, empty last).
    QString SqlRigheChiRiep(QList<Variant> &parametri) const;

protected:
    DatiLibro PreparaClasse() override;
    void PreparaMaschere() override;
    void ComponiRighe(QString &psSql, QList<Variant> &pgParametri) override;
    void Corpo() override;
    void ImpostaColonne() override;
    void SegnalaNienteDaStampare() override;

private:
    void SaltaDueRighe();
    void StampaCorpoChiRiep();
    void CorpoAnnuale();
    void CorpoPeriodico();
    // The columns' heading, the statement's caption, the operations and the period's result:
    // the same in both statements.
    void Intestazione(const QString &psDidascalia);
    void RigaImporto(const QString &psEtichetta, Valuta puImporto, int piColonna);
    // Printed only when the amount is above zero.
    void RigaSePositivo(const QString &psEtichetta, Valuta puImporto, int piColonna);
    // The other data; the F24 offsets of periods without the credit that the request took off it, and
    // the notes below them.
    void AltriDati(const QStringList &etichette, Valuta tolti = Valuta(), const QStringList &note = {});
    void Nota(const QStringList &righe);
    // The figures of the current periodic row beyond its columns: handed by the computation that has just
    // stored it, else kept with it and belonging to it as it stands; nullopt when neither.
    std::optional<FigureRiep> FigureDellaRiga() const;
    QString DidascaliaPeriodo() const;
    Valuta Campo(const char *nome) const;

    QString msMaschera;
    int miColEtichetta = 0;
    int miColDebiti = 0;
    int miColCrediti = 0;
    bool mbPrimaRiga = false; // the row printed is the request's first
};
