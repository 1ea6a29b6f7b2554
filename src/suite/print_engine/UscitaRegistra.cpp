#include "UscitaRegistra.h"

#include <QMap>
#include <algorithm>

QString UscitaRegistra::Apri(const ContestoUscita &pgContesto)
{
    contesto = pgContesto;
    aperta = true;
    return QString();
}

QString UscitaRegistra::Pagina(const PaginaStampa &pgPagina, bool pbUltima)
{
    pagine.append(pgPagina);
    if (pbUltima)
        ultimaSegnalata = pgPagina.numero;
    return QString();
}

QString UscitaRegistra::Chiudi(bool pbCompleta)
{
    chiusa = true;
    completa = pbCompleta;
    return QString();
}

QStringList UscitaRegistra::Righe(const PaginaStampa &pgPagina)
{
    if (pgPagina.modoTesto)
        return pgPagina.righe;
    QMap<int, QList<const OpDisegno *>> perRiga;
    for (const OpDisegno &op : pgPagina.operazioni)
        if (op.tipo == OpDisegno::Testo)
            perRiga[op.riga].append(&op);
    QStringList righe;
    for (auto &ops : perRiga) {
        std::stable_sort(ops.begin(), ops.end(),
                         [](const OpDisegno *a, const OpDisegno *b) { return a->x1 < b->x1; });
        QStringList testi;
        for (const OpDisegno *op : ops)
            testi.append(op->testo);
        righe.append(testi.join(u'\t'));
    }
    return righe;
}
