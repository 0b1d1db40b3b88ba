#pragma once
// Property editors of the object inspector. Every stored property gets the
// editor its kind calls for (text, number, boolean, enumeration, flags,
// colour, font, string list); a class registers its own editor for one of
// its properties with TfrxPropertyEditorCollection (for example the SQL
// editor of server SQL data sets).
#include <QFlags>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QMetaObject;
class QWidget;
class TfrxComponent;

namespace jx::engine {

enum TfrxPropertyAttribute {
    paValueList = 1,       // a list of values to pick from (GetValues)
    paSortList = 2,
    paDialog = 4,          // a button that runs Edit
    paMultiSelect = 8,
    paSubProperties = 16,  // opens into member properties
    paReadOnly = 32,       // the value cannot be typed in
};
Q_DECLARE_FLAGS(TfrxPropertyAttributes, TfrxPropertyAttribute)
Q_DECLARE_OPERATORS_FOR_FLAGS(TfrxPropertyAttributes)

class TfrxPropertyEditor {
public:
    // `designer` owns the dialogs the editor opens (may be null in tests).
    explicit TfrxPropertyEditor(QWidget* designer);
    virtual ~TfrxPropertyEditor();

    QWidget* Designer() const { return FDesigner; }
    // The object and stored property name ("SQL", "Font.Name") edited.
    void SetTarget(TfrxComponent* component, const QString& propertyName);
    TfrxComponent* Component() const { return FComponent; }
    QString PropertyName() const { return FPropertyName; }

    // paMultiSelect here.
    virtual TfrxPropertyAttributes GetAttributes() const;
    // Runs the dialog editor; true when the user confirmed it. None here.
    virtual bool Edit();
    // The value as the inspector shows it and as typed in: here the stored
    // property's text (StoredProperty::text / setText); SetValue throws
    // jx::Exception for a value the property refuses.
    virtual QString GetValue() const;
    virtual void SetValue(const QString& value);
    // Values to pick from (paValueList).
    virtual QStringList GetValues() const;

private:
    QWidget* FDesigner;
    TfrxComponent* FComponent = nullptr;
    QString FPropertyName;
};

// Editor of object-valued properties (string lists, fonts, frames): shown
// read-only, opened through members or a dialog.
class TfrxClassProperty : public TfrxPropertyEditor {
public:
    using TfrxPropertyEditor::TfrxPropertyEditor;
    TfrxPropertyAttributes GetAttributes() const override;
    QString GetValue() const override;
};

class TfrxPropertyEditorCollection {
public:
    using Factory = std::function<std::unique_ptr<TfrxPropertyEditor>(QWidget* designer)>;

    static TfrxPropertyEditorCollection& instance();

    // An editor for properties of type `propertyType` ("TStrings") named
    // `propertyName` (ASCII case ignored) of `componentClass` and its
    // subclasses. A later registration of the same triple replaces it.
    void Register(const QString& propertyType, const QMetaObject& componentClass, const QString& propertyName,
                  Factory factory);
    // The registered editor for that property of the object, targeted at
    // it, or null when the inspector's default editor applies.
    std::unique_ptr<TfrxPropertyEditor> Find(TfrxComponent& component, const QString& propertyName,
                                             QWidget* designer) const;

private:
    struct Entry {
        QString propertyType;
        const QMetaObject* componentClass;
        QString propertyName;
        Factory factory;
    };
    std::vector<Entry> FEntries;
};

} // namespace jx::engine
