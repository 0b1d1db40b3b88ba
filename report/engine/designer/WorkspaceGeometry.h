#pragma once
// Where the design surface puts report objects, in millimetres from the top
// left paper corner of their page: bands inside the margins at their Top,
// views on their band, the data page's data sets in a grid of cells.
#include <QRectF>
#include <QSizeF>

class TfrxComponent;
class TfrxPage;

namespace jx::engine {

// The object's rectangle on its page (a dialog page's: its whole form;
// empty for other pages and unknown objects).
QRectF designRectMm(const TfrxComponent& object);

// Size of the drawn page: a report page's paper, or the data page's sheet.
QSizeF designPageSizeMm(const TfrxPage& page);

// The cell of the n-th data set of the data page.
QRectF dataSetCellMm(int index);

} // namespace jx::engine
