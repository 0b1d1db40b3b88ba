#pragma once
// A sunken or raised box, frame or line that groups controls on a dialog
// page; it holds nothing and takes no input.
#include "report/engine/dialog/DialogTypes.h"
#include "report/engine/dialog/TfrxDialogControl.h"

class TfrxBevelControl : public TfrxDialogControl {
    Q_OBJECT
    Q_PROPERTY(frxdlg::TBevelShape Shape MEMBER Shape)
    Q_PROPERTY(frxdlg::TBevelStyle Style MEMBER Style)
public:
    explicit TfrxBevelControl(QObject* owner = nullptr);
    ~TfrxBevelControl() override;

    frxdlg::TBevelShape Shape = frxdlg::bsBox;
    frxdlg::TBevelStyle Style = frxdlg::bsLowered;

protected:
    QWidget* MakeWidget(QWidget* parent) override;
    void WidgetPlaced(QWidget& widget) override;
};
