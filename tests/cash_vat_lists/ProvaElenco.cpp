#include "ProvaElenco.h"

#include "Globali.h"
#include "UtilComuni.h"

namespace
{
void CaricaTutte(QAbstractItemModel &m)
{
    while (m.canFetchMore(QModelIndex()))
        m.fetchMore(QModelIndex());
}
} // namespace

QStringList Righe(ModelloEleIvaPerCassa &modello)
{
    CaricaTutte(modello);
    QStringList righe;
    for (int r = 0; r < modello.rowCount(); ++r) {
        QStringList celle{modello.Testo(r, 0)};
        for (int col = 0; col < ModelloEleIvaPerCassa::Colonne().size(); ++col)
            if (ModelloEleIvaPerCassa::Colonne().at(col).visibile)
                celle << modello.Testo(r, col);
        righe << celle.join(QStringLiteral(" | ")).trimmed();
    }
    return righe;
}

QList<Valuta> ImportiRiga(ModelloEleIvaPerCassa &modello, int tipo)
{
    CaricaTutte(modello);
    for (int r = 0; r < modello.rowCount(); ++r) {
        if (modello.TipoRiga(r) != tipo)
            continue;
        QList<Valuta> importi;
        for (int col = 14; col < 20; ++col)
            importi << modello.Importo(r, col);
        return importi;
    }
    return {};
}

Valuta SommaColonna(ModelloEleIvaPerCassa &modello, int colonna, const QList<int> &tipi)
{
    CaricaTutte(modello);
    Valuta somma;
    for (int r = 0; r < modello.rowCount(); ++r)
        if (tipi.contains(modello.TipoRiga(r)))
            somma += modello.Importo(r, colonna);
    return somma;
}

void SuCassa::PreparaCaso()
{
    // The company's amount mask, as the start-up builds it for the euro.
    gsFmtImpZero = UtilComuni::MascheraNumero(2);
    c = std::make_unique<ContabilitaCassa>(GetParam());
    ASSERT_TRUE(c->errore.isEmpty()) << c->errore.toStdString();
}
