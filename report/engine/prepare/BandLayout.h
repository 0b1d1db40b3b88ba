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

// Splits a band output at `at` mm from its top (AllowSplit): what lies above
// stays in `out`, which becomes `at` high; the rest is answered, moved up by
// `at`. Memos across the line split between their text lines; other
// objects across it go to the rest whole.
BandOutput SplitBandOutput(BandOutput& out, double at, const TextMeasurer& measurer);

} // namespace jx::engine
