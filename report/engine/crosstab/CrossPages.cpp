#include "report/engine/crosstab/CrossPages.h"

#include <algorithm>

namespace jx::engine {

std::vector<std::pair<int, int>> CrossColumnStrips(const CrossGrid& grid, double width, bool repeatHeaders) {
    std::vector<std::pair<int, int>> strips;
    const double headers = grid.WidthOf(0, grid.HeaderColumns);
    int from = grid.HeaderColumns;
    while (from < grid.Columns()) {
        const double room = width - (strips.empty() || repeatHeaders ? headers : 0);
        int to = from + 1;
        double used = grid.Widths[std::size_t(from)];
        while (to < grid.Columns() && used + grid.Widths[std::size_t(to)] <= room + 1e-9) used += grid.Widths[std::size_t(to++)];
        strips.push_back({from, to});
        from = to;
    }
    if (strips.empty()) strips.push_back({grid.HeaderColumns, grid.HeaderColumns});
    return strips;
}

int CrossRowsFitting(const CrossGrid& grid, int from, double room, bool columnHeaders) {
    double used = columnHeaders ? grid.HeightOf(0, grid.HeaderRows) : 0;
    int rows = 0;
    for (int r = from; r < grid.Rows(); ++r) {
        used += grid.Heights[std::size_t(r)];
        if (used > room + 1e-9) break;
        ++rows;
    }
    // The cell levels of one line stay together.
    if (from + rows < grid.Rows()) rows -= (from + rows - grid.HeaderRows) % std::max(1, grid.RowsPerLine);
    return rows;
}

double CrossPieceWidth(const CrossGrid& grid, const CrossPiece& piece) {
    return (piece.RowHeaders ? grid.WidthOf(0, grid.HeaderColumns) : 0) + grid.WidthOf(piece.ColumnFrom, piece.ColumnTo);
}

double CrossPieceHeight(const CrossGrid& grid, const CrossPiece& piece) {
    return (piece.ColumnHeaders ? grid.HeightOf(0, grid.HeaderRows) : 0) + grid.HeightOf(piece.RowFrom, piece.RowTo);
}

namespace {

// A cell's extent along one axis within the piece: [from, to) and the
// offset of `from` from the piece's edge; false when it is not in the piece.
bool cut(int start, int span, int headers, bool showHeaders, int pieceFrom, int pieceTo,
         const std::vector<double>& sizes, double& offset, double& length) {
    auto sum = [&](int a, int b) {
        double s = 0;
        for (int i = a; i < b; ++i) s += sizes[std::size_t(i)];
        return s;
    };
    const double headerSize = showHeaders ? sum(0, headers) : 0;
    if (start < headers) {
        if (!showHeaders) return false;
        const int end = std::min(start + span, headers);
        offset = sum(0, start);
        length = sum(start, end);
        return true;
    }
    const int from = std::max(start, pieceFrom);
    const int to = std::min(start + span, pieceTo);
    if (from >= to) return false;
    offset = headerSize + sum(pieceFrom, from);
    length = sum(from, to);
    return true;
}

} // namespace

void EmitCrossPiece(const CrossGrid& grid, const CrossPiece& piece, QPointF origin, const QString& name,
                    std::vector<PreparedObject>& out) {
    for (const CrossGridCell& cell : grid.Cells) {
        double x = 0, width = 0, y = 0, height = 0;
        if (!cut(cell.Column, cell.ColumnSpan, grid.HeaderColumns, piece.RowHeaders, piece.ColumnFrom, piece.ColumnTo,
                 grid.Widths, x, width))
            continue;
        if (!cut(cell.Row, cell.RowSpan, grid.HeaderRows, piece.ColumnHeaders, piece.RowFrom, piece.RowTo,
                 grid.Heights, y, height))
            continue;
        PreparedObject o;
        o.Kind = PreparedKind::Text;
        o.Name = name;
        o.Rect = QRectF(origin.x() + x, origin.y() + y, width, height);
        o.Frame = cell.Frame;
        o.Fill = cell.Fill;
        o.Printable = cell.Printable;
        o.Text = cell.Text;
        o.Style = cell.Style;
        out.push_back(std::move(o));
    }
    if (grid.Border) {
        // The table's outer frame, over the cells' own frames.
        PreparedObject o;
        o.Kind = PreparedKind::Shape;
        o.Shape = frx::skRectangle;
        o.Name = name;
        o.Rect = QRectF(origin, QSizeF(CrossPieceWidth(grid, piece), CrossPieceHeight(grid, piece)));
        o.Frame = grid.BorderFrame;
        out.push_back(std::move(o));
    }
}

} // namespace jx::engine
