#pragma once
// The values a cross table collects: each value added under a row key and a
// column key (one value per level) is summed into its cell by the cell
// level's function; totals sum cells over ranges of rows and columns.
#include "report/engine/crosstab/CrossTypes.h"

#include <QHash>
#include <QVariant>
#include <QVariantList>
#include <utility>
#include <vector>

namespace jx::engine {

// The running sum of one cell level: enough for every cell function and for
// combining cells into totals.
struct CrossAccumulator {
    double Sum = 0;
    double Min = 0;
    double Max = 0;
    qint64 Count = 0;   // values added
    qint64 Numbers = 0; // of them numbers
    QVariant Last; // for cfNone: the value as added

    void Add(const QVariant& value);
    void Add(const CrossAccumulator& other);
    // The value the function gives; null when no value went in.
    QVariant Result(frxcross::TfrxCrossFunction function) const;
};

// The keys of one axis, each a list of one value per level, in the order
// they were first added.
class CrossAxis {
public:
    int Add(const QVariantList& key);
    int Count() const { return int(FKeys.size()); }
    const QVariantList& Key(int index) const { return FKeys[std::size_t(index)]; }
    // The keys in the order of the sort orders of the levels (soNone and
    // soGrouping keep the order of adding).
    std::vector<int> Sorted(const std::vector<frxcross::TfrxCrossSortOrder>& orders) const;
    void Clear();

private:
    std::vector<QVariantList> FKeys;
    QHash<QString, int> FIndex;
};

class CrossMatrix {
public:
    // Adds values under a row key and a column key; keys shorter than the
    // levels are filled with nulls, longer ones cut.
    void AddValue(const QVariantList& rows, const QVariantList& columns, const QVariantList& cells);
    void Clear();
    bool IsEmpty() const { return FCells.isEmpty(); }

    void SetLevels(int rowLevels, int columnLevels, int cellLevels);
    int RowLevels() const { return FRowLevels; }
    int ColumnLevels() const { return FColumnLevels; }
    int CellLevels() const { return FCellLevels; }

    const CrossAxis& Rows() const { return FRows; }
    const CrossAxis& Columns() const { return FColumns; }
    // The accumulators of a cell, or null when nothing was added there.
    const std::vector<CrossAccumulator>* Cell(int row, int column) const;

private:
    int FRowLevels = 1;
    int FColumnLevels = 1;
    int FCellLevels = 1;
    CrossAxis FRows;
    CrossAxis FColumns;
    QHash<std::pair<int, int>, std::vector<CrossAccumulator>> FCells;
};

// Orders header values: numbers by value, dates by time, others as text in
// the Chinese locale's order; null first.
int CompareCrossValues(const QVariant& a, const QVariant& b);

} // namespace jx::engine
