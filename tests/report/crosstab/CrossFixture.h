#pragma once
// Reading cross tables back from prepared pages: the cells a table printed
// on a page, found by text or by place.
#include "report/engine/prepare/TfrxPreviewPages.h"

#include <QString>
#include <QStringList>
#include <vector>

class TfrxBand;
class TfrxCrossView;
class TfrxDBCrossView;

namespace jx::test {

using Cells = std::vector<const engine::PreparedObject*>;

// The text objects a view named `name` printed on the page.
Cells CellsOf(const engine::PreparedPage& page, const QString& name);
QStringList TextsOf(const Cells& cells);
// The first cell with that text, or null.
const engine::PreparedObject* CellWithText(const Cells& cells, const QString& text);
// The cell in the same grid row as `rowCell` and the same grid column as
// `columnCell` (their tops and lefts), or null.
const engine::PreparedObject* CellAt(const Cells& cells, const engine::PreparedObject* rowCell,
                                     const engine::PreparedObject* columnCell);

// A cross table view made in code on a band, `width` x `height` mm at the
// band's top left corner.
TfrxCrossView* AddCross(TfrxBand* band, const QString& name, double width = 60, double height = 20);
TfrxDBCrossView* AddDBCross(TfrxBand* band, const QString& name, double width = 60, double height = 20);

} // namespace jx::test
