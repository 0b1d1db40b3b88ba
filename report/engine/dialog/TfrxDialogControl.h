#pragma once
// A control on a dialog page (label, edit, button ...). Positions and sizes
// are screen pixels relative to the enclosing page or container, as the
// template stores them. While its page is shown the control has a live
// widget: what the user enters lands in the control's values at once, and
// what a script sets shows in the widget, so scripts read and write
// `Edit1.Text` the same way before, during and after the dialog.
#include "report/engine/TfrxComponent.h"
#include "report/engine/TfrxFont.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class TfrxDialogPage;

class TfrxDialogControl : public TfrxComponent {
    Q_OBJECT
    Q_PROPERTY(double Left MEMBER Left)
    Q_PROPERTY(double Top MEMBER Top)
    Q_PROPERTY(double Width MEMBER Width)
    Q_PROPERTY(double Height MEMBER Height)
    Q_PROPERTY(TfrxFont Font MEMBER Font)
    Q_PROPERTY(bool ParentFont MEMBER ParentFont)
    Q_PROPERTY(QColor Color MEMBER Color)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(QString Hint MEMBER Hint)
    Q_PROPERTY(bool ShowHint MEMBER ShowHint)
    Q_PROPERTY(int TabOrder MEMBER TabOrder)
    Q_PROPERTY(bool TabStop MEMBER TabStop)
    Q_PROPERTY(QString OnClick MEMBER OnClick)
    Q_PROPERTY(QString OnDblClick MEMBER OnDblClick)
    Q_PROPERTY(QString OnEnter MEMBER OnEnter)
    Q_PROPERTY(QString OnExit MEMBER OnExit)
public:
    explicit TfrxDialogControl(QObject* owner = nullptr);
    ~TfrxDialogControl() override;

    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);

    // Makes the control's widget as a child of `parent` (which owns it),
    // showing the control's values; a live one is followed by the control
    // from then on, another one (a picture of the form) is left alone.
    QWidget* CreateWidget(QWidget* parent, bool live = true);
    // Lets go of the live widget before it goes: what it signals while it is
    // destroyed no longer reaches the control.
    void ReleaseWidget();
    // The live widget, or null while the page is not shown.
    QWidget* Widget() const { return FWidget; }
    // The page the control lies on, or null.
    TfrxDialogPage* DialogPage() const;

    // Gives keyboard focus to the control's widget (scripts: Edit1.SetFocus).
    Q_INVOKABLE void SetFocus();

    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    TfrxFont Font;
    bool ParentFont = true;
    QColor Color;
    QString Hint;
    bool ShowHint = false;
    int TabOrder = -1;
    bool TabStop = true;
    QString OnClick;
    QString OnDblClick;
    QString OnEnter;
    QString OnExit;

protected:
    // The widget of this kind of control, filled with the control's values
    // and connected so that changes come back (see Applying).
    virtual QWidget* MakeWidget(QWidget* parent) = 0;
    // After the widget took the control's place and size.
    virtual void WidgetPlaced(QWidget& widget) { Q_UNUSED(widget); }
    // Colours the widget: edit fields take Color as their field colour,
    // the others as their background.
    virtual bool ColorIsField() const { return false; }
    // Whether the widget's own signal fires OnClick (buttons, lists);
    // otherwise a click on the widget does.
    virtual bool FiresOwnClick() const { return false; }
    // Runs the script procedure an event names with the control as Sender,
    // unless the change came from a script or the program (Applying).
    void Fire(const QString& procedure);
    // True while a value set by a script or the program is being shown in
    // the widget: widget signals then update values but fire no events.
    bool Applying() const { return FApplying > 0; }
    // Runs `show` on the live widget (if any) with events held back.
    template <typename W, typename F>
    void Apply(F&& show) {
        if (auto* w = qobject_cast<W*>(FWidget.data())) {
            ++FApplying;
            show(*w);
            --FApplying;
        }
    }

    QPointer<QWidget> FWidget;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;

    bool FVisible = true;
    bool FEnabled = true;
    int FApplying = 0;
};
