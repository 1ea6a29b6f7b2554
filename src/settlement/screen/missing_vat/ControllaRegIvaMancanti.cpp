#include "ControllaRegIvaMancanti.h"

#include "Forms.h"
#include "frmContrMancaIva.h"
#include "frmMsgCom.h"

#include <QPointer>

bool ControllaRegIvaMancanti(QWidget *proprietario, DbConnessioni &db, const QString &conn, const QString &da,
                             const QString &a, const QString &keySec)
{
    bool prosegui = true;
    QPointer<frmContrMancaIva> f;
    try {
        f = new frmContrMancaIva(db, conn, proprietario);
        if (f->ContrIva(da, a, QString(), QString())) {
            f->osKeySec = keySec;
            f->setWindowModality(Qt::ApplicationModal);
            f->exec();
            // Closed from its title bar, the window unloaded itself with obStop as the load left it.
            if (f && f->obStop)
                prosegui = false;
        }
    } catch (...) {
        // A failed check does not stop the run.
        frmMsgCom::MsgErrfrm();
    }
    if (f) {
        Forms::Scarica(f);
        delete f;
    }
    return prosegui;
}
