#pragma once

#include <QHash>
#include <QString>
#include <QTableView>

// The data grid of a window: a table view over an item model, with the column settings the
// grid print reads (caption, number format, data field, alignment). Column p of the model is
// item p of the column collection; its ColIndex is its position on screen, so a column the
// user moved prints where it is shown.
// A bound grid (obLegata) shows the fields of a recordset: the grid print reads the model's
// typed values and formats them itself. An unbound grid is printed as its cells show.
class GrigliaDati : public QTableView
{
    Q_OBJECT

public:
    // Alignment codes of a column: 0 left, 1 right, 2 centre, 3 general.
    enum Allineamento { Sinistra = 0, Destra = 1, Centro = 2, Generale = 3 };

    struct Colonna {
        QString Caption;      // empty: the model's heading
        QString NumberFormat; // mask of the utility library, empty when none
        QString DataField;    // empty: the model's field name
        int Alignment = Generale;
    };

    explicit GrigliaDati(QWidget *parent = nullptr);

    bool obLegata = true;

    // Settings of the column of model column piCol.
    void ImpostaColonna(int piCol, const Colonna &pgColonna);
    Colonna &ColonnaImp(int piCol) { return m_colonne[piCol]; }

    // The column collection as the grid print sees it.
    int NumColonne() const;
    int ColIndex(int piCol) const;
    bool ColVisibile(int piCol) const;
    double ColWidth(int piCol) const;
    int ColAlignment(int piCol) const;
    QString ColCaption(int piCol) const;
    QString ColNumberFormat(int piCol) const;
    QString ColDataField(int piCol) const;
    // Columns scrolled into view: the collection item of the leftmost one and how many
    // positions, from it, are in view (hidden columns included in the count).
    int ColSinistraVisibile() const;
    int NumColVisibili() const;
    // The text a cell shows.
    QString TestoCella(int plRiga, int piCol) const;

private:
    QHash<int, Colonna> m_colonne;
};
