#include "tests/report/views/ViewsSupport.h"

#include "report/engine/output/PageRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace jx::test {

QImage RenderAt(const engine::PreparedPage& page, double dpi) { return engine::RenderPageImage(page, dpi); }

QColor ColourIn(const QImage& image, const QRectF& rectMm, double fx, double fy) {
    const double perMm = image.dotsPerMeterX() / 1000.0;
    const int x = int(std::lround((rectMm.left() + rectMm.width() * fx) * perMm));
    const int y = int(std::lround((rectMm.top() + rectMm.height() * fy) * perMm));
    return image.pixelColor(std::clamp(x, 0, image.width() - 1), std::clamp(y, 0, image.height() - 1));
}

bool Near(const QColor& a, const QColor& b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

std::vector<const engine::PreparedObject*> ObjectsNamed(const engine::PreparedPage& page, const QString& view) {
    std::vector<const engine::PreparedObject*> found;
    for (const engine::PreparedObject& o : page.Objects)
        if (o.Name == view) found.push_back(&o);
    return found;
}

} // namespace jx::test
