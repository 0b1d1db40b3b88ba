#pragma once
// Working state of the engine's steps, private to preparation.
#include "report/engine/prepare/TfrxPreviewPages.h"
#include "report/engine/script/Value.h"

#include <vector>

class TfrxDataBand;
class TfrxView;

namespace jx::engine {

struct DataBandLinks;

// A running record loop of a data band.
struct Loop {
    TfrxDataBand* band = nullptr;
    const DataBandLinks* links = nullptr;
    std::vector<jx::script::Value> groupValues; // the current value of each group's condition
    int rows = 0;                               // rows that went through the per-record steps
};

// One band's output before it is placed: its objects relative to the band,
// the views they came from, and the band's height after stretching.
struct BandOutput {
    double height = 0;
    std::vector<PreparedObject> objects;
    std::vector<TfrxView*> sources;  // the view of each object
    std::vector<TfrxView*> prepared; // every view whose BeforePrint ran
};

} // namespace jx::engine
