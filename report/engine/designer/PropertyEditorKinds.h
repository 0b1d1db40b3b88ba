#pragma once
// The inspector's own property editors, one per kind of stored property, and
// the choice between them and what TfrxPropertyEditorCollection registers.
#include "report/engine/designer/TfrxPropertyEditor.h"

#include <QColor>
#include <QFont>
#include <QStringList>
#include <memory>

namespace jx::engine {

// Dialog editors whose dialog only yields a value: Ask runs the dialog and
// keeps what was confirmed without touching any object; ApplyTo writes it to
// an object. The inspector applies one answer to every selected object as one
// undoable step; Edit is Ask, then ApplyTo on the target.
class PropertyEditorValueDialog {
public:
    virtual ~PropertyEditorValueDialog() = default;
    virtual bool Ask() = 0;
    virtual void ApplyTo(TfrxComponent& component) const = 0;
};

// Numbers and Booleans: GetValues lists "True" and "False".
class TfrxBooleanProperty : public TfrxPropertyEditor {
public:
    using TfrxPropertyEditor::TfrxPropertyEditor;
    TfrxPropertyAttributes GetAttributes() const override;
    QStringList GetValues() const override;
};

// Enumerations: the keys of the enumeration to pick from.
class TfrxEnumProperty : public TfrxPropertyEditor {
public:
    using TfrxPropertyEditor::TfrxPropertyEditor;
    TfrxPropertyAttributes GetAttributes() const override;
    QStringList GetValues() const override;
};

// Flags ("ftLeft|ftTop"): typed as keys joined by "|", or one key at a time
// through the member rows (GetValues lists the keys).
class TfrxSetProperty : public TfrxPropertyEditor {
public:
    using TfrxPropertyEditor::TfrxPropertyEditor;
    TfrxPropertyAttributes GetAttributes() const override;
    QStringList GetValues() const override;
};

// Colours: "#rrggbb", a named colour from the list, "clNone", or the colour
// dialog.
class TfrxColorProperty : public TfrxPropertyEditor, public PropertyEditorValueDialog {
public:
    using TfrxPropertyEditor::TfrxPropertyEditor;
    TfrxPropertyAttributes GetAttributes() const override;
    QStringList GetValues() const override;
    bool Edit() override;
    bool Ask() override;
    void ApplyTo(TfrxComponent& component) const override;
    QColor Answer() const { return FAnswer; }

private:
    QColor FAnswer;
};

// Font families to pick from for "Font.Name".
class TfrxFontNameProperty : public TfrxPropertyEditor {
public:
    using TfrxPropertyEditor::TfrxPropertyEditor;
    TfrxPropertyAttributes GetAttributes() const override;
    QStringList GetValues() const override;
};

// A whole font: the font dialog; its members stay editable one by one.
class TfrxFontProperty : public TfrxClassProperty, public PropertyEditorValueDialog {
public:
    using TfrxClassProperty::TfrxClassProperty;
    TfrxPropertyAttributes GetAttributes() const override;
    QString GetValue() const override;
    bool Edit() override;
    bool Ask() override;
    void ApplyTo(TfrxComponent& component) const override;

private:
    QFont FAnswer;
};

// String lists: shown as "(TStrings)", edited as lines in the memo editor.
class TfrxStringsProperty : public TfrxClassProperty, public PropertyEditorValueDialog {
public:
    using TfrxClassProperty::TfrxClassProperty;
    TfrxPropertyAttributes GetAttributes() const override;
    bool Edit() override;
    bool Ask() override;
    void ApplyTo(TfrxComponent& component) const override;

private:
    QString FAnswer;
};

// A memo's text: typed in, or edited in the memo editor.
class TfrxMemoTextProperty : public TfrxPropertyEditor, public PropertyEditorValueDialog {
public:
    using TfrxPropertyEditor::TfrxPropertyEditor;
    TfrxPropertyAttributes GetAttributes() const override;
    bool Edit() override;
    bool Ask() override;
    void ApplyTo(TfrxComponent& component) const override;

private:
    QString FAnswer;
};

// Binary data (pictures): shown by size, not typed in.
class TfrxBinaryProperty : public TfrxPropertyEditor {
public:
    using TfrxPropertyEditor::TfrxPropertyEditor;
    TfrxPropertyAttributes GetAttributes() const override;
    QString GetValue() const override;
    void SetValue(const QString& value) override;
};

// A picture view's picture: shown by format and size, loaded from a picture
// file chosen in the open dialog.
class TfrxPictureProperty : public TfrxBinaryProperty, public PropertyEditorValueDialog {
public:
    using TfrxBinaryProperty::TfrxBinaryProperty;
    TfrxPropertyAttributes GetAttributes() const override;
    QString GetValue() const override;
    bool Edit() override;
    // Throws jx::Exception for a file that cannot be read or holds no
    // picture of a known format.
    bool Ask() override;
    void ApplyTo(TfrxComponent& component) const override;

    static const char* const kFilter;

private:
    QByteArray FAnswer;
};

// The editor for a property of the object: the registered one when
// TfrxPropertyEditorCollection has one, otherwise the inspector's editor of
// the property's kind; null when the object has no such stored property or
// value-type group. `registered` tells which of the two it is.
std::unique_ptr<TfrxPropertyEditor> CreatePropertyEditor(TfrxComponent& component, const QString& propertyName,
                                                         QWidget* designer, bool* registered = nullptr);
std::unique_ptr<TfrxPropertyEditor> CreateDefaultPropertyEditor(TfrxComponent& component,
                                                                const QString& propertyName, QWidget* designer);

// The named colours the colour editor offers.
QStringList PropertyEditorColorNames();

} // namespace jx::engine
