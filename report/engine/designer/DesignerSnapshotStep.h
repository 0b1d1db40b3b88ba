#pragma once
// One undoable designer step as two whole-report states: the template bytes
// with the selection (object names) and the page on view (page name), before
// and after the step.
#include <QByteArray>
#include <QStringList>
#include <QUndoCommand>
#include <functional>

namespace jx::engine {

struct DesignerSnapshot {
    QByteArray bytes;
    QStringList selection;
    QString page;
};

class DesignerSnapshotStep : public QUndoCommand {
public:
    using Restore = std::function<void(const DesignerSnapshot&)>;

    // The step has already been done when it is pushed: the stack's first
    // redo() leaves the report alone.
    DesignerSnapshotStep(const QString& text, DesignerSnapshot before, DesignerSnapshot after, Restore restore);

    void undo() override;
    void redo() override;

private:
    DesignerSnapshot FBefore;
    DesignerSnapshot FAfter;
    Restore FRestore;
    bool FDone = true;
};

} // namespace jx::engine
