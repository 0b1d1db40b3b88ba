#pragma once
// Buttons of dialog pages: push buttons that close the page with their
// ModalResult, check boxes and radio buttons (radio buttons on the same
// page or container exclude each other).
#include "report/engine/dialog/DialogTypes.h"
#include "report/engine/dialog/TfrxDialogControl.h"

class QAbstractButton;

class TfrxButtonControl : public TfrxDialogControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    // An frxdlg::TModalResult, stored as its number like the template does.
    Q_PROPERTY(int ModalResult MEMBER ModalResult)
    Q_PROPERTY(bool Default MEMBER Default)
    Q_PROPERTY(bool Cancel MEMBER Cancel)
    Q_PROPERTY(bool WordWrap MEMBER WordWrap)
public:
    explicit TfrxButtonControl(QObject* owner = nullptr);
    ~TfrxButtonControl() override;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    // Clicks the button as the user does (scripts: Button1.Click).
    Q_INVOKABLE void Click();

    // What the button does: the result it closes its page with, whether
    // Enter (Default) or Esc (Cancel) press it, and its caption.
    virtual int Result() const { return ModalResult; }
    virtual bool IsDefault() const { return Default; }
    virtual bool IsCancel() const { return Cancel; }
    virtual QString ShownCaption() const { return FCaption; }

    int ModalResult = frxdlg::mrNone;
    bool Default = false;
    bool Cancel = false;
    bool WordWrap = false;

protected:
    QWidget* MakeWidget(QWidget* parent) override;
    bool FiresOwnClick() const override { return true; }

private:
    void Clicked();
    QString FCaption;
};

// A button with a picture whose Kind stands for a common button (OK,
// Cancel, Yes ...): the kind's result, caption and key where the template
// sets none. The picture itself is kept, not shown.
class TfrxBitBtnControl : public TfrxButtonControl {
    Q_OBJECT
    Q_PROPERTY(frxdlg::TBitBtnKind Kind MEMBER Kind)
public:
    explicit TfrxBitBtnControl(QObject* owner = nullptr);
    ~TfrxBitBtnControl() override;

    int Result() const override;
    bool IsDefault() const override { return Default || Kind == frxdlg::bkOK || Kind == frxdlg::bkYes; }
    bool IsCancel() const override { return Cancel || Kind == frxdlg::bkCancel || Kind == frxdlg::bkNo; }
    QString ShownCaption() const override;

    frxdlg::TBitBtnKind Kind = frxdlg::bkCustom;
};

// What check boxes and radio buttons share: a caption beside a box that is
// checked or not.
class TfrxCheckableControl : public TfrxDialogControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(frxdlg::TAlignment Alignment MEMBER Alignment)
    Q_PROPERTY(bool WordWrap MEMBER WordWrap)
public:
    explicit TfrxCheckableControl(QObject* owner = nullptr);
    ~TfrxCheckableControl() override;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    bool Checked() const { return FChecked; }
    virtual void SetChecked(bool checked);

    // Where the box stands: taRightJustify (the default) puts the caption
    // right of the box.
    frxdlg::TAlignment Alignment = frxdlg::taRightJustify;
    bool WordWrap = false;

protected:
    bool FiresOwnClick() const override { return true; }
    // The button filled with the control's values and connected to them.
    QWidget* Prepared(QAbstractButton* button);
    bool FChecked = false;

private:
    QString FCaption;
};

class TfrxCheckBoxControl : public TfrxCheckableControl {
    Q_OBJECT
    Q_PROPERTY(bool AllowGrayed MEMBER AllowGrayed)
public:
    explicit TfrxCheckBoxControl(QObject* owner = nullptr);
    ~TfrxCheckBoxControl() override;

    bool AllowGrayed = false;

protected:
    QWidget* MakeWidget(QWidget* parent) override;
};

class TfrxRadioButtonControl : public TfrxCheckableControl {
    Q_OBJECT
public:
    explicit TfrxRadioButtonControl(QObject* owner = nullptr);
    ~TfrxRadioButtonControl() override;

    // Checking one clears the others of its page or container.
    void SetChecked(bool checked) override;

protected:
    QWidget* MakeWidget(QWidget* parent) override;
};

// A flat tool button. With a GroupIndex it stays down when pressed, and
// pressing one of a group raises the others of its page or container
// (AllowAllUp lets the pressed one come up again). It closes nothing.
class TfrxSpeedButtonControl : public TfrxDialogControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Down READ Down WRITE SetDown)
    Q_PROPERTY(int GroupIndex MEMBER GroupIndex)
    Q_PROPERTY(bool AllowAllUp MEMBER AllowAllUp)
    Q_PROPERTY(bool Flat MEMBER Flat)
public:
    explicit TfrxSpeedButtonControl(QObject* owner = nullptr);
    ~TfrxSpeedButtonControl() override;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    bool Down() const { return FDown; }
    void SetDown(bool down);

    int GroupIndex = 0;
    bool AllowAllUp = false;
    bool Flat = false;

protected:
    QWidget* MakeWidget(QWidget* parent) override;
    bool FiresOwnClick() const override { return true; }

private:
    void Pressed();
    QString FCaption;
    bool FDown = false;
};
