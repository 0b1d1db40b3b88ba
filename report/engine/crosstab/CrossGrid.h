#pragma once
// A cross table laid out as a grid: the widths of its columns and the
// heights of its rows in mm, the headers at the left and the top, and the
// cells with their texts, each spanning one or more grid columns and rows.
// Made from the collected values once per print of the table; pages then
// take strips and blocks of it.
#include "report/engine/prepare/TfrxPreviewPages.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

class TfrxCustomMemoView;
class TfrxMemoView;

namespace jx::engine {

class CrossMatrix;
class TextMeasurer;
struct CrossMemos;

struct CrossGridCell {
    int Column = 0;
    int Row = 0;
    int ColumnSpan = 1;
    int RowSpan = 1;
    QString Text;
    std::shared_ptr<const TextStyle> Style;
    TfrxFrame Frame;
    QColor Fill;
    bool Printable = true;
};

struct CrossGrid {
    std::vector<double> Widths;  // mm, header columns first
    std::vector<double> Heights; // mm, header rows first
    int HeaderColumns = 0;       // the row headers (and cell captions) at the left
    int HeaderRows = 0;          // title, column headers (and cell captions) at the top
    int RowsPerLine = 1;         // data rows of one line (cell levels one below another)
    std::vector<CrossGridCell> Cells;
    // A frame around each printed piece of the table, in this look.
    bool Border = false;
    TfrxFrame BorderFrame;

    int Columns() const { return int(Widths.size()); }
    int Rows() const { return int(Heights.size()); }
    double WidthOf(int from, int to) const;
    double HeightOf(int from, int to) const;
};

// A cell or header about to be printed, for the table's print events: the
// memo it prints with (a copy of the part's memo holding the text, which
// the event may change), where it stands and what it shows.
struct CrossPrintEvent {
    enum Kind { Cell, ColumnHeader, RowHeader } kind = Cell;
    TfrxMemoView& memo;
    // Cells: the lines of the row and column axes, the cell level, the keys
    // of the row and the column (a total's only up to its level).
    int rowIndex = 0;
    int columnIndex = 0;
    int cellIndex = 0;
    QVariantList rowValues{};
    QVariantList columnValues{};
    // Headers: the header's line on its axis and its level, and the keys up
    // to it.
    QVariantList headerIndexes{};
    QVariantList headerValues{};
    QVariant value{}; // the cell's value; the header's own key
};

// What the view's settings decide about the layout.
struct CrossOptions {
    int RowLevels = 1;
    int ColumnLevels = 1;
    int CellLevels = 1;
    bool AutoSize = true;
    bool PlainCells = false;
    bool ShowColumnHeader = true;
    bool ShowRowHeader = true;
    bool ShowColumnTotal = true;
    bool ShowRowTotal = true;
    bool ShowTitle = true;
    bool ShowCorner = true;
    bool Border = true;    // a frame round the table, in the look of its cells' frame
    double MinWidth = 0;   // mm, AutoSize only
    double MaxWidth = 200; // mm, AutoSize only
    double AddWidth = 0;   // mm added to each measured column, AutoSize only
    double AddHeight = 0;  // mm added to each measured row, AutoSize only
    // Neighbouring cells of one part with the same text become one cell:
    // first along each row, then equal runs down the columns.
    bool JoinEqualCells = false;
    // Called for each cell and header when set (the template's events).
    std::function<void(CrossPrintEvent&)> OnPrint;
    // Called for each line of an axis once the sizes are known, with the
    // line's index and keys (a total's up to its level) and its width or
    // height in mm, which the call may change.
    std::function<void(int line, const QVariantList& keys, double& size)> OnCalcWidth;
    std::function<void(int line, const QVariantList& keys, double& size)> OnCalcHeight;
};

CrossGrid LayOutCross(const CrossMatrix& matrix, const CrossMemos& memos, const CrossOptions& options,
                      const TextMeasurer& measurer);

} // namespace jx::engine
