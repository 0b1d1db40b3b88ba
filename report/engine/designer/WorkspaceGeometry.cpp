#include "report/engine/designer/WorkspaceGeometry.h"

#include "report/engine/TfrxBand.h"
#include "report/engine/TfrxDataPage.h"
#include "report/engine/TfrxDataSet.h"
#include "report/engine/TfrxReportPage.h"
#include "report/engine/TfrxView.h"
#include "report/engine/dialog/DialogDesignPicture.h"
#include "report/engine/dialog/TfrxDialogControl.h"
#include "report/engine/dialog/TfrxDialogPage.h"

#include <algorithm>

namespace jx::engine {

namespace {
constexpr int kColumns = 4;
constexpr double kCellWidth = 45, kCellHeight = 18, kGap = 5, kOrigin = 10;
} // namespace

QRectF dataSetCellMm(int index) {
    const int col = index % kColumns, row = index / kColumns;
    return {kOrigin + col * (kCellWidth + kGap), kOrigin + row * (kCellHeight + kGap), kCellWidth, kCellHeight};
}

QRectF designRectMm(const TfrxComponent& object) {
    if (auto* band = qobject_cast<const TfrxBand*>(&object)) {
        auto* page = qobject_cast<const TfrxReportPage*>(band->Parent());
        if (!page) return {};
        return {page->LeftMargin + band->Left(), page->TopMargin + band->Top(), band->Width(), band->Height()};
    }
    if (auto* view = qobject_cast<const TfrxView*>(&object)) {
        auto* band = qobject_cast<const TfrxBand*>(view->Parent());
        if (!band) return {};
        const QRectF b = designRectMm(*band);
        return {b.left() + view->Left(), b.top() + view->Top(), view->Width(), view->Height()};
    }
    if (qobject_cast<const TfrxDataSet*>(&object) && qobject_cast<const TfrxDataPage*>(object.Parent()))
        return dataSetCellMm(object.Index());
    // Dialog pages are pictures of their forms, measured in screen pixels;
    // the form itself takes the whole picture.
    if (auto* dialog = qobject_cast<const TfrxDialogPage*>(&object)) return {QPointF(0, 0), designPageSizeMm(*dialog)};
    if (auto* control = qobject_cast<const TfrxDialogControl*>(&object)) {
        const QRectF px = DialogControlRect(*control);
        return {px.left() * 25.4 / 96, px.top() * 25.4 / 96, px.width() * 25.4 / 96, px.height() * 25.4 / 96};
    }
    return {};
}

QSizeF designPageSizeMm(const TfrxPage& page) {
    if (auto* rp = qobject_cast<const TfrxReportPage*>(&page)) return {rp->PaperWidth, rp->PaperHeight};
    if (auto* dialog = qobject_cast<const TfrxDialogPage*>(&page)) return QSizeF(DialogDesignSize(*dialog)) * (25.4 / 96);
    const int count = int(page.Objects().size());
    const double bottom = count > 0 ? dataSetCellMm(count - 1).bottom() + kOrigin : 0;
    return {210, std::max(297.0, bottom)};
}

} // namespace jx::engine
