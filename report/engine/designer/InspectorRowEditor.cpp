#include "report/engine/designer/InspectorRowEditor.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace jx::engine {

namespace {
bool isMultiLine(const QString& text) { return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')); }
} // namespace

InspectorRowEditor::InspectorRowEditor(Style style, const QString& value, const QStringList& values, bool readOnly,
                                       bool dialogButton, bool mixed, QWidget* parent)
    : QWidget(parent), FStyle(style), FValue(value) {
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    if (readOnly && style != Style::Line) FStyle = Style::Line;
    switch (FStyle) {
    case Style::Line:
        FLine = new QLineEdit(value, this);
        // A text of several lines cannot be typed over in one line: its
        // dialog edits it.
        FLine->setReadOnly(readOnly || isMultiLine(value));
        FLine->setFrame(false);
        connect(FLine, &QLineEdit::returnPressed, this, [this] {
            if (!FTaken && !FLine->isReadOnly()) emit committed();
        });
        connect(FLine, &QLineEdit::editingFinished, this, [this] {
            if (!FTaken && IsModified()) emit left();
        });
        FLine->installEventFilter(this);
        layout->addWidget(FLine, 1);
        break;
    case Style::List:
    case Style::EditableList:
        FCombo = new QComboBox(this);
        FCombo->addItems(values);
        FCombo->setEditable(FStyle == Style::EditableList);
        FCombo->setInsertPolicy(QComboBox::NoInsert);
        FCombo->setFrame(false);
        if (const int index = values.indexOf(value); index >= 0 && !mixed) FCombo->setCurrentIndex(index);
        else if (FCombo->isEditable()) FCombo->setEditText(value);
        else FCombo->setCurrentIndex(-1);
        connect(FCombo, &QComboBox::activated, this, [this] {
            if (!FTaken) emit committed();
        });
        if (FCombo->lineEdit()) {
            FCombo->lineEdit()->installEventFilter(this);
            connect(FCombo->lineEdit(), &QLineEdit::returnPressed, this, [this] {
                if (!FTaken && IsModified()) emit committed();
            });
            connect(FCombo->lineEdit(), &QLineEdit::editingFinished, this, [this] {
                if (!FTaken && IsModified() && !FCombo->view()->isVisible()) emit left();
            });
        }
        FCombo->installEventFilter(this);
        layout->addWidget(FCombo, 1);
        break;
    case Style::Check:
        FCheck = new QCheckBox(this);
        if (mixed) {
            FCheck->setTristate(true);
            FCheck->setCheckState(Qt::PartiallyChecked);
        } else {
            FCheck->setChecked(value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
        }
        FCheck->setText(mixed ? QString() : value);
        connect(FCheck, &QCheckBox::clicked, this, [this](bool checked) {
            FCheck->setTristate(false);
            FCheck->setChecked(checked);
            FCheck->setText(Text());
            if (!FTaken) emit committed();
        });
        layout->addWidget(FCheck, 1);
        break;
    }

    if (dialogButton) {
        FButton = new QToolButton(this);
        FButton->setText(QStringLiteral("..."));
        FButton->setFocusPolicy(Qt::NoFocus);
        connect(FButton, &QToolButton::clicked, this, &InspectorRowEditor::dialogRequested);
        layout->addWidget(FButton);
    }
    if (QWidget* focus = FLine ? static_cast<QWidget*>(FLine) : FCombo ? static_cast<QWidget*>(FCombo) : FCheck)
        setFocusProxy(focus);
}

QString InspectorRowEditor::Text() const {
    if (FLine) return FLine->text();
    if (FCombo) return FCombo->currentText();
    if (FCheck) return FCheck->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
    return {};
}

bool InspectorRowEditor::IsModified() const {
    if (FTaken) return false;
    if (FLine) return !FLine->isReadOnly() && FLine->text() != FValue;
    if (FCombo) return FCombo->currentText() != FValue;
    if (FCheck) return FCheck->checkState() != Qt::PartiallyChecked && Text() != FValue;
    return false;
}

QString InspectorRowEditor::Take() {
    FTaken = true;
    return Text();
}

void InspectorRowEditor::Revert() {
    FTaken = true;
    if (FLine) FLine->setText(FValue);
    if (FCombo) {
        const int index = FCombo->findText(FValue);
        if (FCombo->isEditable()) FCombo->setEditText(FValue);
        else FCombo->setCurrentIndex(index);
    }
    if (FCheck) FCheck->setChecked(FValue.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
}

bool InspectorRowEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        Revert();
        emit cancelled();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace jx::engine
