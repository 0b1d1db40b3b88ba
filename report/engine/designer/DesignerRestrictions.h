#pragma once
// The global designer component's restrictions as the design surface and
// the object tool bar apply them.
#include "report/engine/TfrxDesigner.h"

namespace jx::engine {

inline bool designerMayInsertObjects() {
    const TfrxDesigner* designer = TfrxDesigner::global();
    return !designer || !designer->Restrictions.testFlag(drDontInsertObject);
}

} // namespace jx::engine
