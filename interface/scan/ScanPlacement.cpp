#include "interface/scan/ScanPlacement.h"

#include <algorithm>

namespace jx::jxinterface {
namespace {
constexpr int kFrameLeft = 10, kFrameTop = 10, kFrameWidth = 702, kFrameHeight = 401;
} // namespace

ScanPlacement PlaceScan(QSize picture) {
    const double ratio = std::max(double(picture.width()) / kFrameWidth, double(picture.height()) / kFrameHeight);
    ScanPlacement placement{{}, ratio > 1};
    const QSize size = placement.stretched
        ? QSize(int(picture.width() / ratio), int(picture.height() / ratio))
        : picture;
    // C++ integer division truncates toward zero, as required for views wider than the frame.
    placement.rect = QRect(QPoint((kFrameWidth - size.width()) / 2 + kFrameLeft,
                                  (kFrameHeight - size.height()) / 2 + kFrameTop), size);
    return placement;
}

} // namespace jx::jxinterface
