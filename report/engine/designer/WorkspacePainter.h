#pragma once
// Draws a page as the designer shows it: the paper with its margins, the
// bands as labelled strips, the views with the engine's own drawing, or
// the data page's data sets as labelled cells.
class QPainter;
class TfrxPage;

namespace jx::engine {

// The painter's origin is the paper's top left corner; pixelsPerMm scales.
// Band labels go left of the paper, in a strip labelWidth pixels wide.
void paintDesignPage(QPainter& painter, const TfrxPage& page, double pixelsPerMm, double labelWidth);

} // namespace jx::engine
