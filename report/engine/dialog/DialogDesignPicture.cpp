#include "report/engine/dialog/DialogDesignPicture.h"

#include "report/engine/dialog/DialogForm.h"
#include "report/engine/dialog/DialogLook.h"
#include "report/engine/dialog/TfrxDialogControl.h"
#include "report/engine/dialog/TfrxDialogPage.h"

#include <QPainter>

namespace jx::engine {

namespace {

constexpr int kCaptionHeight = 24;

} // namespace

QSize DialogDesignSize(const TfrxDialogPage& page) {
    const QSize client = DialogForm::ClientSize(page);
    return {client.width(), client.height() + kCaptionHeight};
}

void PaintDialogDesign(QPainter& painter, const TfrxDialogPage& page, double scale) {
    // The form is built from the page and never shown; its widgets draw
    // themselves as they will look.
    DialogForm form(const_cast<TfrxDialogPage&>(page), nullptr, /*live=*/false);
    form.ensurePolished();
    const QRectF caption(0, 0, form.width() * scale, kCaptionHeight * scale);
    painter.save();
    painter.fillRect(caption, QColor(0x2B, 0x57, 0x9A));
    QFont font = DialogFont(page.Font);
    font.setPixelSize(qMax(1, qRound(12 * scale)));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(caption.adjusted(8 * scale, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, page.Caption);
    painter.translate(0, kCaptionHeight * scale);
    painter.scale(scale, scale);
    form.render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.restore();
}

QRectF DialogControlRect(const TfrxDialogControl& control) {
    QRectF r(control.Left, control.Top, control.Width, control.Height);
    for (const TfrxComponent* p = control.Parent(); p; p = p->Parent()) {
        auto* container = qobject_cast<const TfrxDialogControl*>(p);
        if (!container) break;
        r.translate(container->Left, container->Top);
    }
    return r.translated(0, kCaptionHeight);
}

QPointF DialogClientOrigin(const TfrxComponent& container) {
    if (auto* control = qobject_cast<const TfrxDialogControl*>(&container)) return DialogControlRect(*control).topLeft();
    return {0, kCaptionHeight};
}

} // namespace jx::engine
