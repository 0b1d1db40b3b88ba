#pragma once
// The editor the object inspector puts into the value cell of its current
// row: a line to type into, a list to pick from (typed into as well when the
// property takes other values), a check box for Booleans, and a "..." button
// for dialog editors. It only collects the value; the inspector applies it.
#include <QString>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;

namespace jx::engine {

class InspectorRowEditor : public QWidget {
    Q_OBJECT
public:
    enum class Style { Line, List, EditableList, Check };

    // `value` is the shown value; empty `mixed` rows (several objects with
    // different values) start blank or, for a check box, partly checked.
    InspectorRowEditor(Style style, const QString& value, const QStringList& values, bool readOnly,
                       bool dialogButton, bool mixed, QWidget* parent = nullptr);

    Style EditorStyle() const { return FStyle; }
    QString Text() const;
    // The value was changed and not yet taken.
    bool IsModified() const;
    // Takes the value for applying: later edit signals of this editor are
    // ignored, so one edit is applied once.
    QString Take();
    bool Taken() const { return FTaken; }
    // Puts the shown value back (the typed text is dropped).
    void Revert();

    QLineEdit* LineEdit() const { return FLine; }
    QComboBox* ComboBox() const { return FCombo; }
    QCheckBox* CheckBox() const { return FCheck; }
    QToolButton* DialogButton() const { return FButton; }

signals:
    // Enter, a pick from the list or a click on the check box.
    void committed();
    // Focus left the editor with a changed value.
    void left();
    void dialogRequested();
    void cancelled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Style FStyle;
    QString FValue;
    bool FTaken = false;
    QLineEdit* FLine = nullptr;
    QComboBox* FCombo = nullptr;
    QCheckBox* FCheck = nullptr;
    QToolButton* FButton = nullptr;
};

} // namespace jx::engine
