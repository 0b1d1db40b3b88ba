#pragma once
// Working state of the engine's steps, private to preparation.
#include "report/engine/prepare/TfrxPreviewPages.h"
#include "report/engine/script/Value.h"

#include <QSet>
#include <QString>
#include <vector>

class TfrxCustomCrossView;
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
    std::vector<int> groupKeeps;                // KeepTogether of each group, or -1
    int footerKeep = -1;                        // KeepFooter: the last row with the footers
};

// What a break takes off a page to put it at the top of the next page or
// column: a kept block's bands and objects.
struct KeptBlock {
    int page = -1;
    std::size_t fromBands = 0;
    std::size_t fromObjects = 0;
    double top = 0;
    double left = 0;
    double height = 0;
    bool columnRow = false; // holds the data band's unfinished row of columns
    std::vector<PreparedBand> bands;
    std::vector<PreparedObject> objects;
    QSet<QString> names; // the bands in it
    int mark = 0;        // the keep it began with
};

// One band's output before it is placed: its objects relative to the band,
// the views they came from, and the band's height after stretching.
struct BandOutput {
    double height = 0;
    std::vector<PreparedObject> objects;
    std::vector<TfrxView*> sources;  // the view of each object
    std::vector<TfrxView*> prepared; // every view whose BeforePrint ran
    // Cross tables: laid out after the band, over as many pages as they need.
    std::vector<TfrxCustomCrossView*> crosses;
    // Holds subreport content that runs on over page breaks.
    bool flows = false;
    // SuppressRepeated memos and memos with Duplicates: the object, the
    // text it prints when shown, and what a repeat does.
    struct Repeat {
        std::size_t object = 0;
        QString text;
        frx::TfrxDuplicateMerge mode = frx::dmClear;
    };
    std::vector<Repeat> repeats;

    // Empty again, keeping the vectors' room for the next band.
    void Reset() {
        height = 0;
        objects.clear();
        sources.clear();
        prepared.clear();
        crosses.clear();
        flows = false;
        repeats.clear();
    }
};

} // namespace jx::engine
