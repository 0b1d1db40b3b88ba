#pragma once
// Templates of tests/report/views/fr3 prepared and rendered: the colours a
// page shows where a view was placed.
#include "report/engine/prepare/TfrxPreviewPages.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <ostream>
#include <vector>

namespace jx::test {

// The colours templates of these tests paint, as the pages show them.
namespace colours {
inline const QColor kRed(255, 0, 0);
inline const QColor kBlue(0, 0, 255);
inline const QColor kGreen(0, 128, 0);
inline const QColor kLime(0, 255, 0);
inline const QColor kYellow(255, 255, 0);
inline const QColor kCyan(0, 255, 255);
inline const QColor kWhite(255, 255, 255);
} // namespace colours

// A page rendered at `dpi`, as printers and PDF draw it.
QImage RenderAt(const engine::PreparedPage& page, double dpi);
// The colour at a point of a placed object, given as fractions of its
// width and height (0.5, 0.5: the middle).
QColor ColourIn(const QImage& image, const QRectF& rectMm, double fx, double fy);
// Every channel within `tolerance`.
bool Near(const QColor& a, const QColor& b, int tolerance = 40);
// The objects made from one view on a page, in output order.
std::vector<const engine::PreparedObject*> ObjectsNamed(const engine::PreparedPage& page, const QString& view);

} // namespace jx::test

inline std::ostream& operator<<(std::ostream& out, const QColor& c) {
    return out << c.name(QColor::HexArgb).toStdString();
}
