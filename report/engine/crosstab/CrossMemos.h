#pragma once
// The memos a cross table draws its cells with, as templates store them:
// one XML document (kept as hexadecimal text in the view's Memos attribute)
// with a group of memo elements for each part of the table, and the cell
// functions and sort orders as numbered items. The memos are not objects of
// the report; they only lend their look, display format and fixed texts.
#include "report/engine/TfrxMemoView.h"
#include "report/engine/crosstab/CrossTypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace jx::engine {

struct CrossMemos {
    using Memos = std::vector<std::unique_ptr<TfrxMemoView>>;
    // Cells: one per cell level for every pairing of a column (data, or a
    // total from the innermost level out to the grand total) and a row of
    // the same kinds: index ((column * (RowLevels + 1)) + row) * CellLevels + cell.
    Memos Cells;
    Memos CellHeaders;  // the cell field captions, one per cell level
    Memos Columns;      // column headers, one per level
    Memos ColumnTotals; // index 0 the grand total, then the total of each inner level
    Memos Corner;       // 0 above the row headers, 1 above the column headers, 2 spare, 3.. row field captions
    Memos Rows;         // row headers, one per level
    Memos RowTotals;    // index 0 the grand total, then the total of each inner level
    std::vector<frxcross::TfrxCrossFunction> CellFunctions;
    std::vector<frxcross::TfrxCrossSortOrder> ColumnSort;
    std::vector<frxcross::TfrxCrossSortOrder> RowSort;

    // Reads the document; a text that is none gives no memos (the caller
    // falls back to default ones). Attributes the memos do not know are
    // left out.
    static CrossMemos Parse(const QByteArray& document);
    // The document for these memos, in the form the format writes.
    QByteArray Write() const;

    // Memos for a table with those levels: each missing memo made with the
    // default look (the texts of totals and corner captions filled in from
    // the fields), functions Sum and ascending order where none is stored.
    void Complete(int rowLevels, int columnLevels, int cellLevels, const QStringList& rowFields,
                  const QStringList& columnFields, const QStringList& cellFields);

    // The memo of a cell: column and row kinds as in Cells, or null.
    const TfrxMemoView* Cell(int column, int row, int cell, int rowLevels, int cellLevels) const;
};

} // namespace jx::engine
