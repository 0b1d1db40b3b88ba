// Lays a cross table out as a grid: the lines of each axis (keys in order,
// each group's total after it, the grand total last), the header cells over
// runs of equal keys, the cells with their function's value, and the sizes
// of columns and rows (measured, then as the template's events set them);
// equal neighbouring cells joined when the table asks.
#include "report/engine/crosstab/CrossGrid.h"

#include "report/engine/crosstab/CrossMatrix.h"
#include "report/engine/crosstab/CrossMemos.h"
#include "report/engine/prepare/TextLayout.h"
#include "report/engine/template/StoredProperty.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <functional>

namespace jx::engine {

double CrossGrid::WidthOf(int from, int to) const {
    double sum = 0;
    for (int i = std::max(0, from); i < to && i < Columns(); ++i) sum += Widths[std::size_t(i)];
    return sum;
}

double CrossGrid::HeightOf(int from, int to) const {
    double sum = 0;
    for (int i = std::max(0, from); i < to && i < Rows(); ++i) sum += Heights[std::size_t(i)];
    return sum;
}

namespace {

// A line of an axis: the values of one key, or the total of a group at
// `level` (0: the grand total); from/to are positions in the sorted keys.
struct Line {
    int level = 0;
    int from = 0;
    int to = 0;
};

bool samePrefix(const QVariantList& a, const QVariantList& b, int length) {
    for (int k = 0; k < length && k < a.size() && k < b.size(); ++k)
        if (CompareCrossValues(a[k], b[k]) != 0) return false;
    return true;
}

std::vector<Line> axisLines(const CrossAxis& axis, const std::vector<int>& sorted, int levels,
                            const std::function<bool(int)>& totalShown) {
    std::vector<Line> lines;
    const int n = int(sorted.size());
    std::vector<int> start(std::size_t(levels + 1), 0);
    for (int i = 0; i < n; ++i) {
        lines.push_back({levels, i, i + 1});
        for (int level = levels - 1; level >= 1; --level) {
            const bool ends = i == n - 1 || !samePrefix(axis.Key(sorted[std::size_t(i)]),
                                                        axis.Key(sorted[std::size_t(i + 1)]), level);
            if (!ends) continue;
            if (totalShown(level)) lines.push_back({level, start[std::size_t(level)], i + 1});
            start[std::size_t(level)] = i + 1;
        }
    }
    if (n > 0 && totalShown(0)) lines.push_back({0, 0, n});
    return lines;
}

// Runs of lines that share the keys up to `level`: [first, last] line indexes.
std::vector<std::pair<int, int>> headerRuns(const CrossAxis& axis, const std::vector<int>& sorted,
                                            const std::vector<Line>& lines, int level) {
    std::vector<std::pair<int, int>> runs;
    for (int j = 0; j < int(lines.size()); ++j) {
        const Line& line = lines[std::size_t(j)];
        if (line.level <= level) continue;
        const QVariantList& key = axis.Key(sorted[std::size_t(line.from)]);
        if (!runs.empty() && runs.back().second == j - 1) {
            const Line& previous = lines[std::size_t(runs.back().first)];
            if (samePrefix(axis.Key(sorted[std::size_t(previous.from)]), key, level + 1)) {
                runs.back().second = j;
                continue;
            }
        }
        runs.push_back({j, j});
    }
    return runs;
}

const TfrxMemoView* at(const CrossMemos::Memos& memos, int index) {
    if (index >= 0 && std::size_t(index) < memos.size()) return memos[std::size_t(index)].get();
    return memos.empty() ? nullptr : memos.back().get();
}

bool shown(const TfrxMemoView* memo) { return memo && memo->Visible(); }

class Builder {
public:
    Builder(const CrossMatrix& matrix, const CrossMemos& memos, const CrossOptions& options,
            const TextMeasurer& measurer)
        : m_(matrix), memos_(memos), o_(options), measurer_(measurer) {}

    CrossGrid Build() {
        const int rowLevels = m_.RowLevels(), columnLevels = m_.ColumnLevels(), cellLevels = m_.CellLevels();
        rowsSorted_ = m_.Rows().Sorted(memos_.RowSort);
        columnsSorted_ = m_.Columns().Sorted(memos_.ColumnSort);
        rows_ = axisLines(m_.Rows(), rowsSorted_, rowLevels, [&](int level) {
            return shown(at(memos_.RowTotals, level)) && (level > 0 || o_.ShowRowTotal);
        });
        columns_ = axisLines(m_.Columns(), columnsSorted_, columnLevels, [&](int level) {
            return shown(at(memos_.ColumnTotals, level)) && (level > 0 || o_.ShowColumnTotal);
        });

        const bool captionColumn = cellLevels > 1 && !o_.PlainCells && o_.ShowRowHeader;
        const bool captionRow = cellLevels > 1 && o_.PlainCells && o_.ShowColumnHeader;
        const bool title = o_.ShowTitle && (shown(at(memos_.Corner, 1)) || shown(at(memos_.Corner, 0)));
        cs_ = o_.PlainCells ? cellLevels : 1;
        rs_ = o_.PlainCells ? 1 : cellLevels;
        h_ = o_.ShowRowHeader ? rowLevels + (captionColumn ? 1 : 0) : 0;
        const int headerRow0 = title ? 1 : 0;
        v_ = headerRow0 + (o_.ShowColumnHeader ? columnLevels + (captionRow ? 1 : 0) : 0);
        const int dataColumns = int(columns_.size()) * cs_;
        const int dataRows = int(rows_.size()) * rs_;

        grid_.HeaderColumns = h_;
        grid_.HeaderRows = v_;
        grid_.RowsPerLine = rs_;
        grid_.Widths.assign(std::size_t(h_ + dataColumns), 0);
        grid_.Heights.assign(std::size_t(v_ + dataRows), 0);

        // Designed sizes.
        for (int i = 0; i < h_; ++i) {
            const TfrxMemoView* memo = i < rowLevels ? at(memos_.Rows, i) : at(memos_.CellHeaders, 0);
            grid_.Widths[std::size_t(i)] = memo ? memo->Width() : 0;
        }
        for (int j = 0; j < int(columns_.size()); ++j)
            for (int k = 0; k < cs_; ++k) {
                const TfrxMemoView* memo = memos_.Cell(columnKind(j), 0, k, rowLevels, cellLevels);
                grid_.Widths[std::size_t(h_ + j * cs_ + k)] = memo ? memo->Width() : 0;
            }
        if (title) grid_.Heights[0] = std::max(heightOf(at(memos_.Corner, 0)), heightOf(at(memos_.Corner, 1)));
        if (o_.ShowColumnHeader) {
            for (int i = 0; i < columnLevels; ++i)
                grid_.Heights[std::size_t(headerRow0 + i)] = heightOf(at(memos_.Columns, i));
            if (captionRow) grid_.Heights[std::size_t(headerRow0 + columnLevels)] = heightOf(at(memos_.CellHeaders, 0));
        }
        for (int j = 0; j < int(rows_.size()); ++j)
            for (int k = 0; k < rs_; ++k)
                grid_.Heights[std::size_t(v_ + j * rs_ + k)] =
                    heightOf(memos_.Cell(0, rowKind(j), o_.PlainCells ? 0 : k, rowLevels, cellLevels));

        // Title.
        if (title) {
            if (h_ > 0) add(0, 0, h_, 1, at(memos_.Corner, 0), fixedText(at(memos_.Corner, 0)));
            if (dataColumns > 0) add(h_, 0, dataColumns, 1, at(memos_.Corner, 1), fixedText(at(memos_.Corner, 1)));
        }
        // Column headers, the captions of the row fields beside them, the
        // cell captions below them.
        if (o_.ShowColumnHeader) {
            for (int level = 0; level < columnLevels; ++level) {
                const TfrxMemoView* memo = at(memos_.Columns, level);
                for (auto [first, last] : headerRuns(m_.Columns(), columnsSorted_, columns_, level)) {
                    const QVariantList& key = m_.Columns().Key(columnsSorted_[std::size_t(columns_[std::size_t(first)].from)]);
                    add(h_ + first * cs_, headerRow0 + level, (last - first + 1) * cs_, 1, memo, valueText(memo, key.value(level)),
                        headerEvent(CrossPrintEvent::ColumnHeader, first, level, key, key.value(level)));
                }
            }
            for (int j = 0; j < int(columns_.size()); ++j) {
                const Line& line = columns_[std::size_t(j)];
                if (line.level == columnLevels) continue;
                const TfrxMemoView* memo = at(memos_.ColumnTotals, line.level);
                add(h_ + j * cs_, headerRow0 + line.level, cs_, columnLevels - line.level, memo, fixedText(memo),
                    headerEvent(CrossPrintEvent::ColumnHeader, j, line.level, keysOf(m_.Columns(), columnsSorted_, line),
                                fixedText(memo)));
            }
            if (captionRow)
                for (int j = 0; j < int(columns_.size()); ++j)
                    for (int k = 0; k < cs_; ++k) {
                        const TfrxMemoView* memo = at(memos_.CellHeaders, k);
                        add(h_ + j * cs_ + k, headerRow0 + columnLevels, 1, 1, memo, fixedText(memo));
                    }
            if (o_.ShowCorner && o_.ShowRowHeader && v_ > headerRow0) {
                for (int i = 0; i < rowLevels; ++i) {
                    const TfrxMemoView* memo = at(memos_.Corner, 3 + i);
                    if (shown(memo)) add(i, headerRow0, 1, v_ - headerRow0, memo, fixedText(memo));
                }
                if (captionColumn && shown(at(memos_.Corner, 2)))
                    add(rowLevels, headerRow0, 1, v_ - headerRow0, at(memos_.Corner, 2), fixedText(at(memos_.Corner, 2)));
            }
        }
        // Row headers and the cell captions beside them.
        if (o_.ShowRowHeader) {
            for (int level = 0; level < rowLevels; ++level) {
                const TfrxMemoView* memo = at(memos_.Rows, level);
                for (auto [first, last] : headerRuns(m_.Rows(), rowsSorted_, rows_, level)) {
                    const QVariantList& key = m_.Rows().Key(rowsSorted_[std::size_t(rows_[std::size_t(first)].from)]);
                    add(level, v_ + first * rs_, 1, (last - first + 1) * rs_, memo, valueText(memo, key.value(level)),
                        headerEvent(CrossPrintEvent::RowHeader, first, level, key, key.value(level)));
                }
            }
            for (int j = 0; j < int(rows_.size()); ++j) {
                const Line& line = rows_[std::size_t(j)];
                if (line.level == rowLevels) continue;
                const TfrxMemoView* memo = at(memos_.RowTotals, line.level);
                add(line.level, v_ + j * rs_, rowLevels - line.level, rs_, memo, fixedText(memo),
                    headerEvent(CrossPrintEvent::RowHeader, j, line.level, keysOf(m_.Rows(), rowsSorted_, line), fixedText(memo)));
            }
            if (captionColumn)
                for (int j = 0; j < int(rows_.size()); ++j)
                    for (int k = 0; k < rs_; ++k) {
                        const TfrxMemoView* memo = at(memos_.CellHeaders, k);
                        add(rowLevels, v_ + j * rs_ + k, 1, 1, memo, fixedText(memo));
                    }
        }
        // Cells.
        const std::size_t firstDataCell = grid_.Cells.size();
        for (int jr = 0; jr < int(rows_.size()); ++jr)
            for (int jc = 0; jc < int(columns_.size()); ++jc) {
                const std::vector<CrossAccumulator> sums = sumsOf(rows_[std::size_t(jr)], columns_[std::size_t(jc)]);
                for (int k = 0; k < cellLevels; ++k) {
                    const TfrxMemoView* memo = memos_.Cell(columnKind(jc), rowKind(jr), k, rowLevels, cellLevels);
                    const auto function = std::size_t(k) < memos_.CellFunctions.size()
                                              ? memos_.CellFunctions[std::size_t(k)]
                                              : frxcross::cfSum;
                    const QVariant value = sums[std::size_t(k)].Result(function);
                    add(h_ + jc * cs_ + (o_.PlainCells ? k : 0), v_ + jr * rs_ + (o_.PlainCells ? 0 : k), 1, 1, memo,
                        memo ? memo->FormatData(value) : value.toString(), [&](TfrxMemoView& scratch) {
                            CrossPrintEvent e{CrossPrintEvent::Cell, scratch};
                            e.rowIndex = jr;
                            e.columnIndex = jc;
                            e.cellIndex = k;
                            e.rowValues = keysOf(m_.Rows(), rowsSorted_, rows_[std::size_t(jr)]);
                            e.columnValues = keysOf(m_.Columns(), columnsSorted_, columns_[std::size_t(jc)]);
                            e.value = value;
                            o_.OnPrint(e);
                        });
                }
            }
        if (o_.AutoSize) FitSizes();
        CalcSizes();
        if (o_.JoinEqualCells) JoinCells(firstDataCell);
        grid_.Border = o_.Border;
        if (const TfrxMemoView* cell = memos_.Cell(0, 0, 0, rowLevels, cellLevels)) grid_.BorderFrame = cell->Frame;
        return std::move(grid_);
    }

private:
    int columnKind(int line) const {
        const int level = columns_[std::size_t(line)].level;
        return level == m_.ColumnLevels() ? 0 : m_.ColumnLevels() - level;
    }
    int rowKind(int line) const {
        const int level = rows_[std::size_t(line)].level;
        return level == m_.RowLevels() ? 0 : m_.RowLevels() - level;
    }
    static double heightOf(const TfrxMemoView* memo) { return memo ? memo->Height() : 0; }
    static QString fixedText(const TfrxMemoView* memo) { return memo ? memo->Text() : QString(); }
    static QString valueText(const TfrxMemoView* memo, const QVariant& value) {
        return memo ? memo->FormatData(value) : value.toString();
    }

    std::vector<CrossAccumulator> sumsOf(const Line& row, const Line& column) const {
        std::vector<CrossAccumulator> sums(std::size_t(m_.CellLevels()));
        for (int r = row.from; r < row.to; ++r)
            for (int c = column.from; c < column.to; ++c) {
                const auto* cell = m_.Cell(rowsSorted_[std::size_t(r)], columnsSorted_[std::size_t(c)]);
                if (!cell) continue;
                for (std::size_t k = 0; k < sums.size() && k < cell->size(); ++k) sums[k].Add((*cell)[k]);
            }
        return sums;
    }

    using Event = std::function<void(TfrxMemoView&)>;

    // The keys of a line: a total's up to its level.
    static QVariantList keysOf(const CrossAxis& axis, const std::vector<int>& sorted, const Line& line) {
        return axis.Key(sorted[std::size_t(line.from)]).mid(0, line.level);
    }

    Event headerEvent(CrossPrintEvent::Kind kind, int line, int level, const QVariantList& keys, const QVariant& value) const {
        return [=, this](TfrxMemoView& scratch) {
            CrossPrintEvent e{kind, scratch};
            e.headerIndexes = {line, level};
            e.headerValues = keys.mid(0, level + 1);
            e.value = value;
            o_.OnPrint(e);
        };
    }

    // A cell in the look of its part's memo; with the print events set, in
    // the look of a copy of it that the event has seen (and may change).
    void add(int column, int row, int columnSpan, int rowSpan, const TfrxMemoView* memo, QString text,
             const Event& event = {}) {
        if (!memo || columnSpan <= 0 || rowSpan <= 0) return;
        CrossGridCell cell;
        cell.Column = column;
        cell.Row = row;
        cell.ColumnSpan = columnSpan;
        cell.RowSpan = rowSpan;
        const TfrxCustomMemoView* look = memo;
        if (event && o_.OnPrint) {
            copyMemo(*memo, scratch_);
            scratch_.SetText(text);
            event(scratch_);
            if (!scratch_.Visible()) return;
            text = scratch_.Text();
            look = &scratch_;
            cell.Style = std::make_shared<const TextStyle>(MemoTextStyle(scratch_));
        } else {
            auto& style = styles_[memo];
            if (!style) style = std::make_shared<const TextStyle>(MemoTextStyle(*memo));
            cell.Style = style;
        }
        cell.Text = std::move(text);
        cell.Frame = look->Frame;
        cell.Fill = look->Color;
        cell.Printable = look->Printable;
        grid_.Cells.push_back(std::move(cell));
        parts_.push_back(memo);
    }

    static void copyMemo(const TfrxMemoView& from, TfrxMemoView& to) {
        static const QVector<StoredProperty> properties = storedProperties(TfrxMemoView::staticMetaObject);
        for (const StoredProperty& p : properties)
            if (p.name != QLatin1String("Name")) p.write(to, p.read(from));
    }

    // Columns as wide as their widest text (within the limits), then rows
    // as tall as their tallest text at those widths.
    void FitSizes() {
        std::vector<double> widths(grid_.Widths.size(), -1);
        for (const CrossGridCell& c : grid_.Cells)
            if (c.ColumnSpan == 1)
                widths[std::size_t(c.Column)] = std::max(widths[std::size_t(c.Column)], measurer_.WidthOf(c.Text, *c.Style));
        for (std::size_t i = 0; i < widths.size(); ++i)
            if (widths[i] >= 0)
                grid_.Widths[i] = std::clamp(widths[i] + o_.AddWidth, o_.MinWidth, std::max(o_.MinWidth, o_.MaxWidth));
        std::vector<double> heights(grid_.Heights.size(), -1);
        for (const CrossGridCell& c : grid_.Cells)
            if (c.RowSpan == 1)
                heights[std::size_t(c.Row)] =
                    std::max(heights[std::size_t(c.Row)],
                             measurer_.HeightOf(c.Text, *c.Style, grid_.WidthOf(c.Column, c.Column + c.ColumnSpan)));
        for (std::size_t i = 0; i < heights.size(); ++i)
            if (heights[i] >= 0) grid_.Heights[i] = heights[i] + o_.AddHeight;
    }

    // The template's events size the lines of each axis; a line of several
    // grid columns or rows keeps their proportions.
    void CalcSizes() {
        const auto calc = [](const auto& event, const CrossAxis& axis, const std::vector<int>& sorted,
                             const std::vector<Line>& lines, int first, int per, std::vector<double>& sizes) {
            if (!event) return;
            for (int j = 0; j < int(lines.size()); ++j) {
                const std::size_t from = std::size_t(first + j * per);
                double old = 0;
                for (int k = 0; k < per; ++k) old += sizes[from + std::size_t(k)];
                double size = old;
                event(j, keysOf(axis, sorted, lines[std::size_t(j)]), size);
                size = std::max(0.0, size);
                if (std::abs(size - old) < 1e-9) continue;
                for (int k = 0; k < per; ++k)
                    sizes[from + std::size_t(k)] = old > 0 ? sizes[from + std::size_t(k)] * size / old : size / per;
            }
        };
        calc(o_.OnCalcWidth, m_.Columns(), columnsSorted_, columns_, h_, cs_, grid_.Widths);
        calc(o_.OnCalcHeight, m_.Rows(), rowsSorted_, rows_, v_, rs_, grid_.Heights);
    }

    // Joins neighbouring data cells of the same part that show the same
    // text: runs along each row first, then runs of the same columns down.
    // Empty cells stay apart, so the grid of an empty area remains.
    void JoinCells(std::size_t first) {
        std::vector<CrossGridCell>& cells = grid_.Cells;
        const int columns = grid_.Columns() - h_, rows = grid_.Rows() - v_;
        if (columns <= 0 || rows <= 0) return;
        std::vector<int> at(std::size_t(columns * rows), -1); // the cell covering each place
        const auto place = [&](int row, int column) -> int& { return at[std::size_t(row * columns + column)]; };
        for (std::size_t i = first; i < cells.size(); ++i) place(cells[i].Row - v_, cells[i].Column - h_) = int(i);
        std::vector<bool> gone(cells.size(), false);
        const auto same = [&](int a, int b) {
            return a >= 0 && b >= 0 && parts_[std::size_t(a)] == parts_[std::size_t(b)] &&
                   !cells[std::size_t(a)].Text.isEmpty() && cells[std::size_t(a)].Text == cells[std::size_t(b)].Text;
        };
        for (int r = 0; r < rows; ++r) {
            int run = -1;
            for (int c = 0; c < columns; ++c) {
                const int i = place(r, c);
                CrossGridCell* head = run >= 0 ? &cells[std::size_t(run)] : nullptr;
                if (head && same(run, i) && head->Column + head->ColumnSpan == h_ + c) {
                    ++head->ColumnSpan;
                    gone[std::size_t(i)] = true;
                    place(r, c) = run;
                } else {
                    run = i;
                }
            }
        }
        for (int r = 1; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const int i = place(r, c);
                if (i < 0 || cells[std::size_t(i)].Column != h_ + c || gone[std::size_t(i)]) continue;
                const int up = place(r - 1, c);
                if (!same(up, i)) continue;
                CrossGridCell& top = cells[std::size_t(up)];
                const CrossGridCell& cell = cells[std::size_t(i)];
                if (top.Column != cell.Column || top.ColumnSpan != cell.ColumnSpan || top.Row + top.RowSpan != cell.Row)
                    continue;
                ++top.RowSpan;
                gone[std::size_t(i)] = true;
                for (int k = 0; k < cell.ColumnSpan; ++k) place(r, c + k) = up;
            }
        std::vector<CrossGridCell> kept;
        kept.reserve(cells.size());
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (!gone[i]) kept.push_back(std::move(cells[i]));
        cells = std::move(kept);
    }

    const CrossMatrix& m_;
    const CrossMemos& memos_;
    const CrossOptions& o_;
    const TextMeasurer& measurer_;
    std::vector<int> rowsSorted_, columnsSorted_;
    std::vector<Line> rows_, columns_;
    int cs_ = 1, rs_ = 1, h_ = 0, v_ = 0;
    CrossGrid grid_;
    QHash<const TfrxMemoView*, std::shared_ptr<const TextStyle>> styles_;
    std::vector<const TfrxMemoView*> parts_; // the part memo of each grid cell
    TfrxMemoView scratch_;
};

} // namespace

CrossGrid LayOutCross(const CrossMatrix& matrix, const CrossMemos& memos, const CrossOptions& options,
                      const TextMeasurer& measurer) {
    return Builder(matrix, memos, options, measurer).Build();
}

} // namespace jx::engine
