#pragma once
// Draws prepared pages with QPainter on any device: printer, PDF, image or
// the preview's page images.
#include "report/engine/prepare/TfrxPreviewPages.h"

class QPainter;

namespace jx::engine {

enum class RenderTarget : quint8 {
    Screen, // everything, as the preview shows it
    Output, // printers and exports: objects that are not Printable stay out
};

// Draws the page with its top left corner at the painter's origin, at
// unitsPerMm device units per millimetre.
void DrawPreparedPage(QPainter& painter, const PreparedPage& page, double unitsPerMm,
                      RenderTarget target = RenderTarget::Output);

// The page as an image at that resolution, on a white ground.
QImage RenderPageImage(const PreparedPage& page, double dotsPerInch, RenderTarget target = RenderTarget::Output);

} // namespace jx::engine
