#pragma once
// Places the objects of one band output: Align against the band, memo
// stretching (StretchMode), the shift of objects below grown ones
// (ShiftMode) and the band's own height.
#include "report/engine/prepare/EngineLoop.h"

namespace jx::engine {

class TextMeasurer;

// Objects are relative to the band. A band that does not stretch keeps its
// designed height and its objects their designed sizes; only Align applies.
// Answers the band's height.
double ArrangeBandObjects(BandOutput& out, double bandWidth, double bandHeight, bool stretched,
                          const TextMeasurer& measurer);

} // namespace jx::engine
