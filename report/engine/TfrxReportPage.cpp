#include "report/engine/TfrxReportPage.h"

#include "report/engine/TfrxBands.h"

#include <algorithm>
#include <utility>

TfrxReportPage::TfrxReportPage(QObject* owner) : TfrxPage(owner) {}
TfrxReportPage::~TfrxReportPage() = default;

bool TfrxReportPage::PaperDimensions(int size, double& width, double& height) {
    struct Paper {
        int number;
        double width, height;
    };
    static constexpr Paper papers[] = {
        {1, 215.9, 279.4},  // Letter
        {5, 215.9, 355.6},  // Legal
        {7, 184.2, 266.7},  // Executive
        {8, 297, 420},      // A3
        {9, 210, 297},      // A4
        {11, 148, 210},     // A5
        {12, 250, 354},     // B4 (JIS)
        {13, 182, 257},     // B5 (JIS)
        {70, 105, 148},     // A6
    };
    for (const Paper& p : papers) {
        if (p.number == size) {
            width = p.width;
            height = p.height;
            return true;
        }
    }
    return false;
}

void TfrxReportPage::SetPaperSize(int size) {
    FPaperSize = size;
    double w = 0, h = 0;
    if (!PaperDimensions(size, w, h)) return;
    if (FOrientation == frx::poLandscape) std::swap(w, h);
    PaperWidth = w;
    PaperHeight = h;
}

void TfrxReportPage::SetOrientation(frx::TPrinterOrientation orientation) {
    if (orientation == FOrientation) return;
    FOrientation = orientation;
    std::swap(PaperWidth, PaperHeight);
}

double TfrxReportPage::ColumnLeft(int column) const {
    if (column >= 1 && column <= ColumnPositions.size()) {
        bool ok = false;
        const double left = QString(ColumnPositions[column - 1]).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
        if (ok) return left;
    }
    const double width = ColumnWidth > 0 ? ColumnWidth : ContentWidth() / std::max(1, Columns);
    return (column - 1) * width;
}

double TfrxReportPage::GetFooterHeight() const {
    double height = 0;
    for (TfrxBand* band : AllObjectsOf<TfrxBand>())
        if (qobject_cast<TfrxFooter*>(band) || qobject_cast<TfrxGroupFooter*>(band)) height += band->Height();
    return height;
}

bool TfrxReportPage::CanContain(const QMetaObject& childClass) const {
    return childClass.inherits(&TfrxBand::staticMetaObject);
}
