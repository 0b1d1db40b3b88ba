#pragma once
#include <QtGlobal>

namespace jx::service {

// Four 32-bit numbers in the fields Left, Top, Right and Bottom. The window
// keeps rectangles as x, y, width and height in them, in this order.
struct TRect {
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Right = 0;
    qint32 Bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

} // namespace jx::service
