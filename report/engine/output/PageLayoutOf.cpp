#include "report/engine/output/PageLayoutOf.h"

#include <QMarginsF>
#include <QPageSize>

namespace jx::engine {

QPageLayout PageLayoutOf(const PreparedPage& page) {
    // The paper is described upright and turned by the orientation, so that
    // printers see a landscape A4 page as such.
    const bool landscape = page.Width > page.Height;
    const QSizeF upright = landscape ? QSizeF(page.Height, page.Width) : QSizeF(page.Width, page.Height);
    const QPageSize size(upright, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

} // namespace jx::engine
