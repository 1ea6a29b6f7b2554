#pragma once

#include "IProprietarioStampa.h"

#include <QString>

// The window whose grid is printed: owner of the grid print's job and receiver of its
// call-backs. Every member has a default, so a window overrides only what it offers; the
// grid print asks FormatoPers, StLarColFissa, FontPers and ValoriPers only when the flags
// given to StampaGriglia say the window offers them.
class IFinestraGriglia : public IProprietarioStampa
{
public:
    ~IFinestraGriglia() override = default;

    // The window's caption, the title of a print given none. Default: the window title of the
    // widget that implements the interface.
    virtual QString CaptionGriglia() const;

    // The one-print flag, which the engine clears through the owner when the job is over.
    // Default: the program-wide flag giStaAtt.
    virtual int oiStaAtt() const;
    void ImpostaStaAtt(int piValore) override;

    // Called at each phase of the print (UtStampaGrid::gsFaseStaGrid) when the window prints
    // lines of its own; it prints on UtStampaGrid::ggStaGrid.
    virtual void ListaPer() {}
    // Fixed width of a print column in the job's units; 0 lets the width follow the grid.
    virtual double StLarColFissa(int piNumCol);
    // Personal format of a column's values; empty for none.
    virtual QString FormatoPers(int piNumCol);
    // Style name for a column: piTipo 2 its values, 1 its caption; psStile is the current name.
    virtual QString FontPers(int piNumCol, const QString &psStile, int piTipo);
    // Text printed instead of psTesto: piTipo 1 a caption, 2 a cell. plRiga is the model row
    // of the cell (0 for a caption); psDataField the field of a bound grid's cell (empty for a
    // caption and for an unbound grid).
    virtual QString ValoriPers(int piTipo, int piNumCol, const QString &psTesto, int plRiga,
                               const QString &psDataField);
    // After the job is closed.
    virtual void DopoStaGrid() {}
};
