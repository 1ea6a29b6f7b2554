#include "FrmStaRegIva.h"

FrmStaRegIva::FrmStaRegIva(QWidget *parent)
    : FinestraPrincipale(QStringLiteral("FrmStaRegIva"), QStringLiteral("Stampa Registri IVA"), parent)
{
}
