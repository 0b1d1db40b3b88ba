#include "report/engine/designer/TfrxPropertyEditor.h"

#include "platform/core/Exception.h"
#include "report/engine/TfrxComponent.h"
#include "report/engine/data/AsciiCase.h"
#include "report/engine/designer/PropertyEditorText.h"

#include <QMetaObject>

namespace jx::engine {

namespace {

// Delphi type names that registrations use for Qt types.
QString qtTypeOfAlias(const QString& name) {
    static const struct {
        const char* alias;
        const char* qt;
    } aliases[] = {
        {"TStrings", "QStringList"}, {"TStringList", "QStringList"}, {"TWideStrings", "QStringList"},
        {"String", "QString"},       {"WideString", "QString"},     {"UnicodeString", "QString"},
        {"Integer", "int"},          {"Cardinal", "uint"},          {"Int64", "qlonglong"},
        {"Double", "double"},        {"Extended", "double"},        {"Real", "double"},
        {"Boolean", "bool"},         {"TColor", "QColor"},          {"TFont", "TfrxFont"},
    };
    for (const auto& a : aliases)
        if (jx::data::sameTextAscii(name, QString::fromLatin1(a.alias))) return QString::fromLatin1(a.qt);
    return {};
}

bool typeMatches(const QString& registered, const QString& actual) {
    if (actual.isEmpty()) return false;
    if (registered == actual) return true;
    // Enumerations may be registered without their namespace ("TfrxHAlign").
    const qsizetype colons = actual.lastIndexOf(QLatin1String("::"));
    if (colons >= 0 && registered == actual.mid(colons + 2)) return true;
    const QString qt = qtTypeOfAlias(registered);
    return !qt.isEmpty() && qt == actual;
}

int classDepth(const QMetaObject* meta) {
    int depth = 0;
    for (; meta; meta = meta->superClass()) ++depth;
    return depth;
}

} // namespace

TfrxPropertyEditor::TfrxPropertyEditor(QWidget* designer) : FDesigner(designer) {}
TfrxPropertyEditor::~TfrxPropertyEditor() = default;

void TfrxPropertyEditor::SetTarget(TfrxComponent* component, const QString& propertyName) {
    FComponent = component;
    FPropertyName = propertyName;
}

TfrxPropertyAttributes TfrxPropertyEditor::GetAttributes() const { return paMultiSelect; }

bool TfrxPropertyEditor::Edit() { return false; }

QString TfrxPropertyEditor::GetValue() const {
    if (!FComponent) return {};
    const auto property = PropertyEditorStoredProperty(*FComponent, FPropertyName);
    return property ? property->text(*FComponent) : QString();
}

void TfrxPropertyEditor::SetValue(const QString& value) {
    const auto property = FComponent ? PropertyEditorStoredProperty(*FComponent, FPropertyName) : std::nullopt;
    if (!property) throw jx::Exception(QStringLiteral("没有属性 %1").arg(FPropertyName));
    property->setText(*FComponent, value);
}

QStringList TfrxPropertyEditor::GetValues() const { return {}; }

TfrxPropertyAttributes TfrxClassProperty::GetAttributes() const { return paSubProperties | paReadOnly; }

QString TfrxClassProperty::GetValue() const {
    if (!Component()) return {};
    QString type = PropertyEditorTypeName(*Component(), PropertyName());
    if (type == QLatin1String("QStringList")) type = QStringLiteral("TStrings");
    return QStringLiteral("(%1)").arg(type);
}

TfrxPropertyEditorCollection& TfrxPropertyEditorCollection::instance() {
    static TfrxPropertyEditorCollection collection;
    return collection;
}

void TfrxPropertyEditorCollection::Register(const QString& propertyType, const QMetaObject& componentClass,
                                            const QString& propertyName, Factory factory) {
    for (Entry& e : FEntries) {
        if (e.propertyType == propertyType && e.componentClass == &componentClass &&
            jx::data::sameTextAscii(e.propertyName, propertyName)) {
            e.propertyName = propertyName;
            e.factory = std::move(factory);
            return;
        }
    }
    FEntries.push_back({propertyType, &componentClass, propertyName, std::move(factory)});
}

std::unique_ptr<TfrxPropertyEditor> TfrxPropertyEditorCollection::Find(TfrxComponent& component,
                                                                       const QString& propertyName,
                                                                       QWidget* designer) const {
    const QString canonical = PropertyEditorCanonicalName(component, propertyName);
    if (canonical.isEmpty()) return nullptr;
    const QString type = PropertyEditorTypeName(component, canonical);
    // The most specific class wins; among equals the later registration.
    const Entry* best = nullptr;
    int bestDepth = -1;
    for (const Entry& e : FEntries) {
        if (!component.metaObject()->inherits(e.componentClass)) continue;
        if (!e.propertyName.isEmpty() && !jx::data::sameTextAscii(e.propertyName, canonical)) continue;
        if (!typeMatches(e.propertyType, type)) continue;
        const int depth = classDepth(e.componentClass);
        if (depth >= bestDepth) {
            best = &e;
            bestDepth = depth;
        }
    }
    if (!best || !best->factory) return nullptr;
    auto editor = best->factory(designer);
    if (editor) editor->SetTarget(&component, canonical);
    return editor;
}

} // namespace jx::engine
