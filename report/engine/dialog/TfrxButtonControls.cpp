#include "report/engine/dialog/TfrxButtonControls.h"

#include "report/engine/dialog/TfrxDialogPage.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

// --- push button -------------------------------------------------------------

TfrxButtonControl::TfrxButtonControl(QObject* owner) : TfrxDialogControl(owner) {}
TfrxButtonControl::~TfrxButtonControl() = default;

void TfrxButtonControl::SetCaption(const QString& caption) {
    FCaption = caption;
    Apply<QPushButton>([&](QPushButton& b) { b.setText(caption); });
}

QWidget* TfrxButtonControl::MakeWidget(QWidget* parent) {
    auto* button = new QPushButton(FCaption, parent);
    // Enter presses the Default button, not whichever button has the focus.
    button->setAutoDefault(false);
    button->setDefault(Default);
    QObject::connect(button, &QPushButton::clicked, this, [this] { Clicked(); });
    return button;
}

void TfrxButtonControl::Click() {
    if (auto* button = qobject_cast<QPushButton*>(FWidget.data())) button->click();
    else Clicked();
}

void TfrxButtonControl::Clicked() {
    // The page takes the button's result first: OnClick may take it back
    // (DialogPage1.ModalResult := mrNone) to keep the page open.
    TfrxDialogPage* page = DialogPage();
    if (page && ModalResult != frxdlg::mrNone) page->SetModalResult(ModalResult);
    Fire(OnClick);
}

// --- check boxes and radio buttons --------------------------------------------

TfrxCheckableControl::TfrxCheckableControl(QObject* owner) : TfrxDialogControl(owner) {}
TfrxCheckableControl::~TfrxCheckableControl() = default;

void TfrxCheckableControl::SetCaption(const QString& caption) {
    FCaption = caption;
    Apply<QAbstractButton>([&](QAbstractButton& b) { b.setText(caption); });
}

void TfrxCheckableControl::SetChecked(bool checked) {
    FChecked = checked;
    Apply<QAbstractButton>([&](QAbstractButton& b) { b.setChecked(checked); });
}

QWidget* TfrxCheckableControl::Prepared(QAbstractButton* button) {
    button->setText(FCaption);
    button->setChecked(FChecked);
    if (Alignment == frxdlg::taLeftJustify) button->setLayoutDirection(Qt::RightToLeft);
    QObject::connect(button, &QAbstractButton::toggled, this, [this](bool on) { FChecked = on; });
    QObject::connect(button, &QAbstractButton::clicked, this, [this] { Fire(OnClick); });
    return button;
}

TfrxCheckBoxControl::TfrxCheckBoxControl(QObject* owner) : TfrxCheckableControl(owner) {}
TfrxCheckBoxControl::~TfrxCheckBoxControl() = default;

QWidget* TfrxCheckBoxControl::MakeWidget(QWidget* parent) { return Prepared(new QCheckBox(parent)); }

TfrxRadioButtonControl::TfrxRadioButtonControl(QObject* owner) : TfrxCheckableControl(owner) {}
TfrxRadioButtonControl::~TfrxRadioButtonControl() = default;

void TfrxRadioButtonControl::SetChecked(bool checked) {
    if (checked && !FWidget) {
        // The live widgets exclude each other themselves.
        if (TfrxComponent* container = Parent()) {
            for (TfrxComponent* c : container->Objects())
                if (auto* other = qobject_cast<TfrxRadioButtonControl*>(c); other && other != this)
                    other->FChecked = false;
        }
    }
    TfrxCheckableControl::SetChecked(checked);
}

QWidget* TfrxRadioButtonControl::MakeWidget(QWidget* parent) { return Prepared(new QRadioButton(parent)); }
