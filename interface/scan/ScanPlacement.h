#pragma once
// Where the last scan is shown inside the dialog's dotted frame.
#include <QRect>
#include <QSize>

namespace jx::jxinterface {

struct ScanPlacement {
    QRect rect;      // in the picture panel's coordinates
    bool stretched;  // false: the view takes the picture's own size
};

// Pictures larger than the frame shrink to fit, keeping their proportions;
// the view is centred in the frame. Divisions truncate as the original did.
ScanPlacement PlaceScan(QSize picture);

} // namespace jx::jxinterface
