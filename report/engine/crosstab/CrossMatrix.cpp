#include "report/engine/crosstab/CrossMatrix.h"

#include <QCollator>
#include <QDateTime>
#include <optional>
#include <algorithm>
#include <numeric>

namespace jx::engine {

namespace {

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort: return true;
    default: return false;
    }
}

bool isDate(const QVariant& v) {
    return v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QTime;
}

// A number a value stands for: numbers as they are, texts written as numbers.
std::optional<double> numberOf(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return std::nullopt;
    if (isNumber(v) || v.typeId() == QMetaType::Bool) return v.toDouble();
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok) return d;
    }
    return std::nullopt;
}

QString keyText(const QVariantList& key) {
    QString text;
    for (const QVariant& v : key) {
        if (v.isNull() || !v.isValid()) text += QLatin1String("~");
        else if (isNumber(v)) text += QLatin1String("n") + QString::number(v.toDouble(), 'g', 17);
        else text += QLatin1String("s") + v.toString();
        text += QChar(0x1F);
    }
    return text;
}

QVariantList fitted(QVariantList key, int levels) {
    while (key.size() < levels) key.push_back(QVariant());
    if (key.size() > levels) key = key.mid(0, levels);
    return key;
}

} // namespace

void CrossAccumulator::Add(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return;
    Last = value;
    ++Count;
    const auto n = numberOf(value);
    if (!n) return;
    if (Numbers == 0 || *n < Min) Min = *n;
    if (Numbers == 0 || *n > Max) Max = *n;
    ++Numbers;
    Sum += *n;
}

void CrossAccumulator::Add(const CrossAccumulator& other) {
    if (other.Count == 0) return;
    if (other.Numbers > 0) {
        if (Numbers == 0 || other.Min < Min) Min = other.Min;
        if (Numbers == 0 || other.Max > Max) Max = other.Max;
    }
    Sum += other.Sum;
    Count += other.Count;
    Numbers += other.Numbers;
    Last = other.Last;
}

QVariant CrossAccumulator::Result(frxcross::TfrxCrossFunction function) const {
    if (Count == 0) return {};
    switch (function) {
    case frxcross::cfNone: return Last;
    case frxcross::cfSum: return Numbers ? QVariant(Sum) : QVariant();
    case frxcross::cfMin: return Numbers ? QVariant(Min) : QVariant();
    case frxcross::cfMax: return Numbers ? QVariant(Max) : QVariant();
    case frxcross::cfAvg: return Numbers ? QVariant(Sum / double(Numbers)) : QVariant();
    case frxcross::cfCount: return Count;
    }
    return {};
}

int CompareCrossValues(const QVariant& a, const QVariant& b) {
    const bool aNull = a.isNull() || !a.isValid();
    const bool bNull = b.isNull() || !b.isValid();
    if (aNull || bNull) return int(bNull) - int(aNull);
    if (isNumber(a) && isNumber(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isDate(a) && isDate(b)) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Texts in the order of the Chinese locale the templates are made in
    // (pinyin), as the Windows engine compares them there.
    thread_local const QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    return collator.compare(a.toString(), b.toString());
}

int CrossAxis::Add(const QVariantList& key) {
    const QString text = keyText(key);
    auto it = FIndex.constFind(text);
    if (it != FIndex.constEnd()) return *it;
    FKeys.push_back(key);
    const int index = int(FKeys.size()) - 1;
    FIndex.insert(text, index);
    return index;
}

void CrossAxis::Clear() {
    FKeys.clear();
    FIndex.clear();
}

std::vector<int> CrossAxis::Sorted(const std::vector<frxcross::TfrxCrossSortOrder>& orders) const {
    const std::size_t levels = FKeys.empty() ? 0 : std::size_t(FKeys.front().size());
    // Unsorted levels keep the order in which each value first came.
    std::vector<QHash<QString, int>> firstSeen(levels);
    for (std::size_t k = 0; k < FKeys.size(); ++k)
        for (std::size_t level = 0; level < levels; ++level)
            firstSeen[level].insert(keyText({FKeys[k][int(level)]}), firstSeen[level].value(keyText({FKeys[k][int(level)]}), int(k)));
    std::vector<int> order(FKeys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        for (std::size_t level = 0; level < levels; ++level) {
            const QVariant& a = FKeys[std::size_t(x)][int(level)];
            const QVariant& b = FKeys[std::size_t(y)][int(level)];
            const auto sort = level < orders.size() ? orders[level] : frxcross::soAscending;
            int c = 0;
            if (sort == frxcross::soAscending) c = CompareCrossValues(a, b);
            else if (sort == frxcross::soDescending) c = -CompareCrossValues(a, b);
            else c = firstSeen[level].value(keyText({a})) - firstSeen[level].value(keyText({b}));
            if (c != 0) return c < 0;
        }
        return false;
    });
    return order;
}

void CrossMatrix::SetLevels(int rowLevels, int columnLevels, int cellLevels) {
    const int rows = std::max(1, rowLevels), columns = std::max(1, columnLevels), cells = std::max(1, cellLevels);
    if (rows == FRowLevels && columns == FColumnLevels && cells == FCellLevels) return;
    FRowLevels = rows;
    FColumnLevels = columns;
    FCellLevels = cells;
    Clear();
}

void CrossMatrix::AddValue(const QVariantList& rows, const QVariantList& columns, const QVariantList& cells) {
    const int row = FRows.Add(fitted(rows, FRowLevels));
    const int column = FColumns.Add(fitted(columns, FColumnLevels));
    std::vector<CrossAccumulator>& cell = FCells[{row, column}];
    cell.resize(std::size_t(FCellLevels));
    for (int k = 0; k < FCellLevels && k < cells.size(); ++k) cell[std::size_t(k)].Add(cells[k]);
}

void CrossMatrix::Clear() {
    FRows.Clear();
    FColumns.Clear();
    FCells.clear();
}

const std::vector<CrossAccumulator>* CrossMatrix::Cell(int row, int column) const {
    auto it = FCells.constFind({row, column});
    return it == FCells.constEnd() ? nullptr : &*it;
}

} // namespace jx::engine
