#include "report/engine/template/FormatUnits.h"

#include <QMetaObject>
#include <cmath>

namespace jx::engine {

namespace {

struct UnitEntry {
    const char* className;
    const char* property;
    FileUnit unit;
};

// Class names are those of the engine's classes; an entry holds for the
// class and every class derived from it.
constexpr UnitEntry kUnits[] = {
    {"TfrxReportComponent", "Left", FileUnit::ScreenToMm},
    {"TfrxReportComponent", "Top", FileUnit::ScreenToMm},
    {"TfrxReportComponent", "Width", FileUnit::ScreenToMm},
    {"TfrxReportComponent", "Height", FileUnit::ScreenToMm},
    {"TfrxCustomMemoView", "GapX", FileUnit::ScreenToMm},
    {"TfrxCustomMemoView", "GapY", FileUnit::ScreenToMm},
    {"TfrxCustomMemoView", "LineSpacing", FileUnit::ScreenToMm},
    {"TfrxCustomMemoView", "CharSpacing", FileUnit::ScreenToMm},
    {"TfrxCustomMemoView", "ParagraphGap", FileUnit::ScreenToMm},
    {"TfrxShapeView", "Curve", FileUnit::ScreenToMm},
    {"TfrxLineView", "ArrowLength", FileUnit::ScreenToMm},
    {"TfrxLineView", "ArrowWidth", FileUnit::ScreenToMm},
    {"TfrxDataBand", "ColumnWidth", FileUnit::ScreenToMm},
    {"TfrxDataBand", "ColumnGap", FileUnit::ScreenToMm},
    // Report pages: paper, margins and ColumnWidth are millimetres in both.
};

constexpr double kMmPerScreenUnit = 25.4 / 96.0;
constexpr double kPointsPerScreenUnit = 72.0 / 96.0;

} // namespace

FileUnit fileUnitOf(const QMetaObject& meta, const QString& property) {
    // Every width of a view's frame: its sides, its shadow, a highlight's frame.
    const bool frameWidth =
        (property.startsWith(QLatin1String("Frame.")) || property.startsWith(QLatin1String("Highlight.Frame."))) &&
        property.endsWith(QLatin1String("Width"));
    for (const QMetaObject* m = &meta; m; m = m->superClass()) {
        if (frameWidth && qstrcmp(m->className(), "TfrxView") == 0) return FileUnit::ScreenToPoint;
        for (const UnitEntry& e : kUnits)
            if (qstrcmp(m->className(), e.className) == 0 && property == QLatin1String(e.property)) return e.unit;
    }
    return FileUnit::AsIs;
}

// Converted values are rounded to a billionth, so that a measure written
// from our objects comes back as the same number.
double rounded(double v) { return std::round(v * 1e9) / 1e9; }

double fileToObject(FileUnit unit, double fileValue) {
    switch (unit) {
    case FileUnit::AsIs: return fileValue;
    case FileUnit::ScreenToMm: return rounded(fileValue * kMmPerScreenUnit);
    case FileUnit::ScreenToPoint: return rounded(fileValue * kPointsPerScreenUnit);
    }
    return fileValue;
}

double objectToFile(FileUnit unit, double objectValue) {
    switch (unit) {
    case FileUnit::AsIs: return objectValue;
    case FileUnit::ScreenToMm: return objectValue / kMmPerScreenUnit;
    case FileUnit::ScreenToPoint: return objectValue / kPointsPerScreenUnit;
    }
    return objectValue;
}

} // namespace jx::engine
