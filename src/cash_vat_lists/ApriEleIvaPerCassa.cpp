#include "ApriEleIvaPerCassa.h"

#include "FinestreModali.h"
#include "Forms.h"
#include "FunVarieFinestre.h"
#include "IApritoreEleIvaPerCassa.h"
#include "frmEleIvaPerCassa.h"

#include <QPointer>

namespace
{
// The program's list window. Once unloaded it is no longer the program's, even before it is
// released, so that the next opening starts a new one.
QPointer<frmEleIvaPerCassa> gLista;
} // namespace

frmEleIvaPerCassa *EleIvaPerCassaAperto()
{
    return gLista && Forms::Caricata(gLista) ? gLista.data() : nullptr;
}

frmEleIvaPerCassa *ApriEleIvaPerCassa(const DatiEleIvaPerCassa &dati, IApritoreEleIvaPerCassa *apritore)
{
    if (!apritore)
        return nullptr;
    if (!EleIvaPerCassaAperto())
        gLista = new frmEleIvaPerCassa;
    frmEleIvaPerCassa *f = gLista;
    f->ofrmSelez = apritore;
    // An opener that goes away first is not called back.
    if (auto *oggetto = dynamic_cast<QObject *>(apritore))
        QObject::connect(oggetto, &QObject::destroyed, f, [f, apritore] {
            if (f->ofrmSelez == apritore)
                f->ofrmSelez = nullptr;
        });
    f->oiAnno = dati.oiAnno;
    f->oiPeriodo = dati.oiPeriodo;
    f->obAppo = dati.obAppo;
    f->obMostraFatNoInc = false;
    f->obMostraIncEse = false;
    f->osMovPnCassaTes = dati.osMovPnCassaTes;
    f->osMovPnCassaIncassi = dati.osMovPnCassaIncassi;
    f->osMovPnCassaIncDet = dati.osMovPnCassaIncDet;
    f->osTipoLiq = dati.osTipoLiq;
    f->osAttivita = dati.osAttivita;
    f->osKeySec = dati.osKeySec;
    f->ogDb = dati.db;
    f->osConn = dati.conn;
    f->Mostra();
    FinestreModali::MostraSopra(f, dynamic_cast<QWidget *>(apritore));
    f->raise();
    FunVarie::Clessidra(false);
    return f;
}
