#include "report/engine/designer/DesignerSnapshotStep.h"

#include <utility>

namespace jx::engine {

DesignerSnapshotStep::DesignerSnapshotStep(const QString& text, DesignerSnapshot before, DesignerSnapshot after,
                                           Restore restore)
    : QUndoCommand(text), FBefore(std::move(before)), FAfter(std::move(after)), FRestore(std::move(restore)) {}

void DesignerSnapshotStep::undo() {
    FRestore(FBefore);
    FDone = false;
}

void DesignerSnapshotStep::redo() {
    if (!FDone) FRestore(FAfter);
    FDone = true;
}

} // namespace jx::engine
