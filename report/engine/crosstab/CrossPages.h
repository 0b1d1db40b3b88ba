#pragma once
// Cuts a laid-out cross table into pieces that fit on pages: strips of
// data columns beside the row headers, blocks of data rows below the column
// headers; headers are repeated on every piece unless the table says not.
#include "report/engine/crosstab/CrossGrid.h"

#include <QPointF>
#include <utility>
#include <vector>

namespace jx::engine {

struct CrossPiece {
    int ColumnFrom = 0; // data grid columns [from, to)
    int ColumnTo = 0;
    int RowFrom = 0;    // data grid rows [from, to)
    int RowTo = 0;
    bool RowHeaders = true;
    bool ColumnHeaders = true;
};

// Strips of the data columns, each as many as fit into `width` mm beside
// the row headers it shows (at least one column a strip).
std::vector<std::pair<int, int>> CrossColumnStrips(const CrossGrid& grid, double width, bool repeatHeaders);

// How many data rows from `from` fit into `room` mm, below the column
// headers when they are shown, ending at the end of a line; 0 when not
// even one line does.
int CrossRowsFitting(const CrossGrid& grid, int from, double room, bool columnHeaders);

double CrossPieceWidth(const CrossGrid& grid, const CrossPiece& piece);
double CrossPieceHeight(const CrossGrid& grid, const CrossPiece& piece);

// The piece's cells as text objects named `name`, its top left corner at
// `origin` (mm on the paper); spanning headers and joined cells are cut to
// the piece. A table with a border gets a rectangle around the piece.
void EmitCrossPiece(const CrossGrid& grid, const CrossPiece& piece, QPointF origin, const QString& name,
                    std::vector<PreparedObject>& out);

} // namespace jx::engine
