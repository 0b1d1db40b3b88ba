#pragma once
// Controls that hold other controls: group boxes and panels. The controls
// inside are placed relative to them.
#include "report/engine/dialog/TfrxDialogControl.h"

class TfrxContainerControl : public TfrxDialogControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    explicit TfrxContainerControl(QObject* owner = nullptr);
    ~TfrxContainerControl() override;

    bool CanContain(const QMetaObject& childClass) const override;
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);

protected:
    // Shows the caption on the live widget.
    virtual void ShowCaption(QWidget& widget) = 0;

private:
    QString FCaption;
};

// A frame with its caption in the top edge.
class TfrxGroupBoxControl : public TfrxContainerControl {
    Q_OBJECT
public:
    explicit TfrxGroupBoxControl(QObject* owner = nullptr);
    ~TfrxGroupBoxControl() override;

protected:
    QWidget* MakeWidget(QWidget* parent) override;
    void ShowCaption(QWidget& widget) override;
};

// A raised panel with its caption in the middle, under its controls.
class TfrxPanelControl : public TfrxContainerControl {
    Q_OBJECT
public:
    explicit TfrxPanelControl(QObject* owner = nullptr);
    ~TfrxPanelControl() override;

protected:
    QWidget* MakeWidget(QWidget* parent) override;
    void ShowCaption(QWidget& widget) override;
};
