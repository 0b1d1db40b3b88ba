#pragma once
// Text controls of dialog pages: labels, one-line edits and memos.
#include "report/engine/dialog/DialogTypes.h"
#include "report/engine/dialog/TfrxDialogControl.h"

#include <QStringList>

class QLineEdit;

class TfrxLabelControl : public TfrxDialogControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(frxdlg::TAlignment Alignment MEMBER Alignment)
    Q_PROPERTY(bool AutoSize MEMBER AutoSize)
    Q_PROPERTY(bool WordWrap MEMBER WordWrap)
public:
    explicit TfrxLabelControl(QObject* owner = nullptr);
    ~TfrxLabelControl() override;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);

    frxdlg::TAlignment Alignment = frxdlg::taLeftJustify;
    // The label grows to its text (the stored size is the one measured on
    // the machine that saved the template, with its fonts).
    bool AutoSize = true;
    bool WordWrap = false;

protected:
    QWidget* MakeWidget(QWidget* parent) override;
    void WidgetPlaced(QWidget& widget) override;

private:
    QString FCaption;
};

class TfrxEditControl : public TfrxDialogControl {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(int MaxLength MEMBER MaxLength)
    Q_PROPERTY(QString PasswordChar MEMBER PasswordChar)
    Q_PROPERTY(bool ReadOnly MEMBER ReadOnly)
    Q_PROPERTY(QString OnChange MEMBER OnChange)
public:
    explicit TfrxEditControl(QObject* owner = nullptr);
    ~TfrxEditControl() override;

    QString Text() const { return FText; }
    void SetText(const QString& text);

    // 0: no limit.
    int MaxLength = 0;
    // A character shown in place of each typed one (passwords); empty or
    // "#0" for none.
    QString PasswordChar;
    bool ReadOnly = false;
    QString OnChange;

protected:
    QWidget* MakeWidget(QWidget* parent) override;
    bool ColorIsField() const override { return true; }
    // Sets up the field before it takes the text (a mask).
    virtual void PrepareEdit(QLineEdit& edit) { Q_UNUSED(edit); }
    // The value of what the field shows.
    virtual QString ValueOf(const QLineEdit& edit) const;

private:
    QString FText;
};

// A one-line edit whose input follows an edit mask (see EditMask.h): Text
// is the value, with or without the mask's literals as the mask says.
class TfrxMaskEditControl : public TfrxEditControl {
    Q_OBJECT
    Q_PROPERTY(QString EditMask MEMBER EditMask)
public:
    explicit TfrxMaskEditControl(QObject* owner = nullptr);
    ~TfrxMaskEditControl() override;

    QString EditMask;

protected:
    void PrepareEdit(QLineEdit& edit) override;
    QString ValueOf(const QLineEdit& edit) const override;
};

class TfrxMemoControl : public TfrxDialogControl {
    Q_OBJECT
    Q_PROPERTY(QStringList Lines READ Lines WRITE SetLines)
    // The lines as one text (scripts: Memo1.Text).
    Q_PROPERTY(QString Text READ Text WRITE SetText STORED false)
    Q_PROPERTY(int MaxLength MEMBER MaxLength)
    Q_PROPERTY(bool ReadOnly MEMBER ReadOnly)
    Q_PROPERTY(bool WordWrap MEMBER WordWrap)
    Q_PROPERTY(frxdlg::TScrollStyle ScrollBars MEMBER ScrollBars)
    Q_PROPERTY(QString OnChange MEMBER OnChange)
public:
    explicit TfrxMemoControl(QObject* owner = nullptr);
    ~TfrxMemoControl() override;

    QStringList Lines() const { return FLines; }
    void SetLines(const QStringList& lines);
    // Lines joined with CR LF, as the Windows engine gives them.
    QString Text() const;
    void SetText(const QString& text);

    int MaxLength = 0;
    bool ReadOnly = false;
    bool WordWrap = true;
    frxdlg::TScrollStyle ScrollBars = frxdlg::ssNone;
    QString OnChange;

protected:
    QWidget* MakeWidget(QWidget* parent) override;
    bool ColorIsField() const override { return true; }

private:
    QStringList FLines;
};
