#include "report/engine/designer/DialogControlEdits.h"

#include "platform/core/Exception.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/dialog/DialogForm.h"
#include "report/engine/dialog/DialogPalette.h"
#include "report/engine/dialog/TfrxDialogPage.h"
#include "report/engine/dialog/TfrxDialogControl.h"

#include <QMetaProperty>
#include <algorithm>
#include <cmath>

namespace jx::engine {

namespace {

double pixels(double mm) { return std::round(mm * 96 / 25.4); }

} // namespace

void moveDialogControl(TfrxDialogControl& control, double dxMm, double dyMm) {
    control.Left += pixels(dxMm);
    control.Top += pixels(dyMm);
}

void adjustDialogControl(TfrxDialogControl& control, double dLeftMm, double dTopMm, double dRightMm,
                         double dBottomMm) {
    const double left = control.Left + pixels(dLeftMm), top = control.Top + pixels(dTopMm);
    const double right = std::max(left, control.Left + control.Width + pixels(dRightMm));
    const double bottom = std::max(top, control.Top + control.Height + pixels(dBottomMm));
    control.Left = left;
    control.Top = top;
    control.Width = right - left;
    control.Height = bottom - top;
}

void resizeDialogForm(TfrxDialogPage& page, double dwMm, double dhMm) {
    // The client area keeps at least a pixel; the frame goes along.
    const double dw = std::max(pixels(dwMm), 1.0 - DialogForm::ClientSize(page).width());
    const double dh = std::max(pixels(dhMm), 1.0 - DialogForm::ClientSize(page).height());
    page.Width += dw;
    page.Height += dh;
    if (page.ClientWidth > 0) page.ClientWidth += dw;
    if (page.ClientHeight > 0) page.ClientHeight += dh;
}

void nameDialogControl(TfrxDialogControl& control) {
    QString base = TfrxComponent::BaseName(*control.metaObject());
    if (base.endsWith(QLatin1String("Control")) && base.size() > 7) base.chop(7);
    const TfrxReport* report = control.Report();
    for (int n = 1;; ++n) {
        const QString candidate = base + QString::number(n);
        const TfrxComponent* other = report ? report->FindObject(candidate) : nullptr;
        if (!other || other == &control) {
            control.SetName(candidate);
            return;
        }
    }
}

TfrxDialogControl* placeDialogControl(std::unique_ptr<TfrxComponent> object, TfrxComponent& container,
                                      const QRectF& boundsMm) {
    auto* control = qobject_cast<TfrxDialogControl*>(object.get());
    if (!control)
        throw jx::Exception(QStringLiteral("%1 不是对话框控件").arg(QLatin1String(object->metaObject()->className())));
    control->SetParent(&container);
    object.release(); // owned by its container
    nameDialogControl(*control);
    const QSize size = DefaultControlSize(*control->metaObject());
    control->Left = std::max(0.0, pixels(boundsMm.left()));
    control->Top = std::max(0.0, pixels(boundsMm.top()));
    control->Width = boundsMm.width() > 0 ? std::max(1.0, pixels(boundsMm.width())) : size.width();
    control->Height = boundsMm.height() > 0 ? std::max(1.0, pixels(boundsMm.height())) : size.height();
    // Labels, buttons and boxes start with their name as caption.
    const int caption = control->metaObject()->indexOfProperty("Caption");
    if (caption >= 0) {
        const QMetaProperty property = control->metaObject()->property(caption);
        if (property.read(control).toString().isEmpty()) property.write(control, control->Name());
    }
    return control;
}

} // namespace jx::engine
