/*
 * Feeds the grid print with column settings and on-screen geometry. Settings kept in m_colonne win
 * over what the model reports, and a column that was never set reads as the defaults of Colonna.
 * The column methods take model column numbers and the header turns them into screen positions, so
 * a print can follow columns the user moved.
 */
#include "GrigliaDati.h"

#include <QHeaderView>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyledItemDelegate>

GrigliaDati::GrigliaDati(QWidget *parent) : QTableView(parent)
{
}

void GrigliaDati::ImpostaColonna(int piCol, const Colonna &pgColonna)
{
    m_colonne.insert(piCol, pgColonna);
}

int GrigliaDati::NumColonne() const
{
    return model() ? model()->columnCount() : 0;
}

int GrigliaDati::ColIndex(int piCol) const
{
    return horizontalHeader()->visualIndex(piCol);
}

bool GrigliaDati::ColVisibile(int piCol) const
{
    return !isColumnHidden(piCol);
}

double GrigliaDati::ColWidth(int piCol) const
{
    return horizontalHeader()->sectionSize(piCol);
}

int GrigliaDati::ColAlignment(int piCol) const
{
    return m_colonne.value(piCol).Alignment;
}

QString GrigliaDati::ColCaption(int piCol) const
{
    const QString c = m_colonne.value(piCol).Caption;
    if (!c.isEmpty() || !model())
        return c;
    return model()->headerData(piCol, Qt::Horizontal, Qt::DisplayRole).toString();
}

QString GrigliaDati::ColNumberFormat(int piCol) const
{
    return m_colonne.value(piCol).NumberFormat;
}

QString GrigliaDati::ColDataField(int piCol) const
{
    const QString c = m_colonne.value(piCol).DataField;
    if (!c.isEmpty() || !model())
        return c;
    if (const auto *q = qobject_cast<const QSqlQueryModel *>(model()))
        return q->record().fieldName(piCol);
    return model()->headerData(piCol, Qt::Horizontal, Qt::EditRole).toString();
}

int GrigliaDati::ColSinistraVisibile() const
{
    const int c = columnAt(0);
    if (c >= 0)
        return c;
    // Nothing lies at the left edge, so the first position stands in. With no columns this is -1,
    // which NumColVisibili turns into a count of 0.
    return horizontalHeader()->logicalIndex(0);
}

int GrigliaDati::NumColVisibili() const
{
    const int primo = ColIndex(ColSinistraVisibile());
    if (primo < 0)
        return 0;
    // columnAt gives -1 when the columns end before the right edge, and the last position then
    // closes the count: with 8 columns and position 2 leftmost, 7 - 2 + 1 = 6.
    const int ultimaCol = columnAt(viewport()->width() - 1);
    const int ultimo = ultimaCol >= 0 ? ColIndex(ultimaCol) : NumColonne() - 1;
    return ultimo - primo + 1;
}

QString GrigliaDati::TestoCella(int plRiga, int piCol) const
{
    if (!model())
        return QString();
    const QVariant v = model()->data(model()->index(plRiga, piCol), Qt::DisplayRole);
    // The delegate's displayText is the conversion the view paints with, so a custom delegate's
    // text is printed too.
    if (const auto *d = qobject_cast<QStyledItemDelegate *>(
            itemDelegateForColumn(piCol) ? itemDelegateForColumn(piCol) : itemDelegate()))
        return d->displayText(v, locale());
    return v.toString();
}
