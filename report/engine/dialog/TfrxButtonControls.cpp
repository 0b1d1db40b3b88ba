#include "report/engine/dialog/TfrxButtonControls.h"

#include "report/engine/dialog/TfrxDialogPage.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

// --- push button -------------------------------------------------------------

TfrxButtonControl::TfrxButtonControl(QObject* owner) : TfrxDialogControl(owner) {}
TfrxButtonControl::~TfrxButtonControl() = default;

void TfrxButtonControl::SetCaption(const QString& caption) {
    FCaption = caption;
    Apply<QPushButton>([&](QPushButton& b) { b.setText(ShownCaption()); });
}

QWidget* TfrxButtonControl::MakeWidget(QWidget* parent) {
    auto* button = new QPushButton(ShownCaption(), parent);
    // Enter presses the Default button, not whichever button has the focus.
    button->setAutoDefault(false);
    button->setDefault(IsDefault());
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
    if (page && Result() != frxdlg::mrNone) page->SetModalResult(Result());
    Fire(OnClick);
}

// --- button with a picture ---------------------------------------------------

TfrxBitBtnControl::TfrxBitBtnControl(QObject* owner) : TfrxButtonControl(owner) {}
TfrxBitBtnControl::~TfrxBitBtnControl() = default;

int TfrxBitBtnControl::Result() const {
    if (ModalResult != frxdlg::mrNone) return ModalResult;
    switch (Kind) {
    case frxdlg::bkOK: return frxdlg::mrOk;
    case frxdlg::bkCancel:
    case frxdlg::bkClose: return frxdlg::mrCancel;
    case frxdlg::bkYes: return frxdlg::mrYes;
    case frxdlg::bkNo: return frxdlg::mrNo;
    case frxdlg::bkAbort: return frxdlg::mrAbort;
    case frxdlg::bkRetry: return frxdlg::mrRetry;
    case frxdlg::bkIgnore: return frxdlg::mrIgnore;
    case frxdlg::bkAll: return frxdlg::mrAll;
    default: return frxdlg::mrNone;
    }
}

QString TfrxBitBtnControl::ShownCaption() const {
    if (!Caption().isEmpty()) return Caption();
    switch (Kind) {
    case frxdlg::bkOK: return QStringLiteral("确定");
    case frxdlg::bkCancel: return QStringLiteral("取消");
    case frxdlg::bkHelp: return QStringLiteral("帮助(&H)");
    case frxdlg::bkYes: return QStringLiteral("是(&Y)");
    case frxdlg::bkNo: return QStringLiteral("否(&N)");
    case frxdlg::bkClose: return QStringLiteral("关闭(&C)");
    case frxdlg::bkAbort: return QStringLiteral("中止");
    case frxdlg::bkRetry: return QStringLiteral("重试(&R)");
    case frxdlg::bkIgnore: return QStringLiteral("忽略(&I)");
    case frxdlg::bkAll: return QStringLiteral("全部(&A)");
    default: return {};
    }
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

// --- speed button ----------------------------------------------------------------

TfrxSpeedButtonControl::TfrxSpeedButtonControl(QObject* owner) : TfrxDialogControl(owner) {}
TfrxSpeedButtonControl::~TfrxSpeedButtonControl() = default;

void TfrxSpeedButtonControl::SetCaption(const QString& caption) {
    FCaption = caption;
    Apply<QToolButton>([&](QToolButton& b) { b.setText(caption); });
}

void TfrxSpeedButtonControl::SetDown(bool down) {
    if (GroupIndex == 0) down = false;  // only grouped buttons stay down
    FDown = down;
    if (down) {
        if (TfrxComponent* container = Parent()) {
            for (TfrxComponent* c : container->Objects())
                if (auto* other = qobject_cast<TfrxSpeedButtonControl*>(c);
                    other && other != this && other->GroupIndex == GroupIndex && other->FDown)
                    other->SetDown(false);
        }
    }
    Apply<QToolButton>([&](QToolButton& b) { b.setChecked(FDown); });
}

QWidget* TfrxSpeedButtonControl::MakeWidget(QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(FCaption);
    button->setAutoRaise(Flat);
    button->setCheckable(GroupIndex != 0);
    button->setChecked(FDown);
    button->setFocusPolicy(Qt::NoFocus);  // speed buttons take no focus
    QObject::connect(button, &QToolButton::clicked, this, [this] { Pressed(); });
    return button;
}

void TfrxSpeedButtonControl::Pressed() {
    if (GroupIndex != 0) {
        // A pressed button of a group stays down unless the group may be all up.
        SetDown(!FDown || !AllowAllUp);
    }
    Fire(OnClick);
}
