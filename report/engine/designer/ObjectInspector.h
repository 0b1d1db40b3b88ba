#pragma once
// The object inspector: the stored properties of the selected objects
// (common ones when several are selected), each with the editor its kind or
// TfrxPropertyEditorCollection calls for: texts, numbers, booleans,
// enumerations, flags, colours, fonts, and dialog editors (memo text, SQL).
// Every change goes through the designer document as one undoable step.
#include <QWidget>
#include <memory>

class QTreeWidget;

namespace jx::engine {

class DesignerDocument;

class ObjectInspector : public QWidget {
    Q_OBJECT
public:
    // `designer` owns the editors' dialogs.
    ObjectInspector(DesignerDocument& document, QWidget* designer, QWidget* parent = nullptr);
    ~ObjectInspector() override;

    // Gives up an edit in progress (the typed value is dropped).
    void CancelEdit();
    // Sets a property of the selection as if typed into the inspector;
    // answers false (and changes nothing) for a value the property refuses.
    bool SetPropertyText(const QString& propertyName, const QString& text);
    // Runs the dialog editor of a property of the selected object (the
    // inspector's "..." button); true when the user confirmed it.
    bool EditProperty(const QString& propertyName);
    // The property grid (tests read names and values from it).
    QTreeWidget& Grid() const;

protected:
    // Keys typed on the grid go to the editor of the current row.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Impl;
    std::unique_ptr<Impl> FImpl;
};

} // namespace jx::engine
