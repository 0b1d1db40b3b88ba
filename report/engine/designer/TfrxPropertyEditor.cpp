// STUB: replaced by the property editors' implementation.
#include "report/engine/designer/TfrxPropertyEditor.h"

namespace jx::engine {
TfrxPropertyEditor::TfrxPropertyEditor(QWidget* designer) : FDesigner(designer) {}
TfrxPropertyEditor::~TfrxPropertyEditor() = default;
void TfrxPropertyEditor::SetTarget(TfrxComponent* component, const QString& propertyName) {
    FComponent = component;
    FPropertyName = propertyName;
}
TfrxPropertyAttributes TfrxPropertyEditor::GetAttributes() const { return {}; }
bool TfrxPropertyEditor::Edit() { return false; }
QString TfrxPropertyEditor::GetValue() const { return {}; }
void TfrxPropertyEditor::SetValue(const QString&) {}
QStringList TfrxPropertyEditor::GetValues() const { return {}; }
TfrxPropertyAttributes TfrxClassProperty::GetAttributes() const { return paSubProperties | paReadOnly; }
QString TfrxClassProperty::GetValue() const { return {}; }
TfrxPropertyEditorCollection& TfrxPropertyEditorCollection::instance() {
    static TfrxPropertyEditorCollection collection;
    return collection;
}
void TfrxPropertyEditorCollection::Register(const QString& propertyType, const QMetaObject& componentClass,
                                            const QString& propertyName, Factory factory) {
    FEntries.push_back({propertyType, &componentClass, propertyName, std::move(factory)});
}
std::unique_ptr<TfrxPropertyEditor> TfrxPropertyEditorCollection::Find(TfrxComponent&, const QString&, QWidget*) const {
    return nullptr;
}
} // namespace jx::engine
