#pragma once
// The last drawing a view made and what it was made from: rows repeating a
// value, and the designer's repaints, share it.
#include "report/engine/ViewDrawing.h"

#include <memory>

namespace jx::engine {

template <typename Key>
class LastDrawing {
public:
    template <typename Make>
    std::shared_ptr<const ViewDrawing> Get(Key key, Make&& make) {
        if (!FDrawing || !(key == FKey)) {
            FDrawing = make();
            FKey = std::move(key);
        }
        return FDrawing;
    }

private:
    Key FKey{};
    std::shared_ptr<const ViewDrawing> FDrawing;
};

} // namespace jx::engine
