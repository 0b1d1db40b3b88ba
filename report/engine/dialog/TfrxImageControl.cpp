#include "report/engine/dialog/TfrxImageControl.h"

#include <QFile>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace {

// Draws the control's picture as the control's settings say.
class ImageWidget : public QWidget {
public:
    ImageWidget(TfrxImageControl& control, QWidget* parent) : QWidget(parent), FControl(&control) {
        if (!control.Transparent) setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!FControl || FControl->Image().isNull()) return;
        const TfrxImageControl& control = *FControl;
        const QImage& image = control.Image();
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QSizeF size = image.size();
        if (control.Stretch || (control.Proportional && (size.width() > width() || size.height() > height()))) {
            size = control.Proportional ? size.scaled(QSizeF(this->size()), Qt::KeepAspectRatio) : QSizeF(this->size());
        }
        QPointF at(0, 0);
        if (control.Center) at = QPointF((width() - size.width()) / 2, (height() - size.height()) / 2);
        painter.drawImage(QRectF(at, size), image);
    }

private:
    // The widget may outlive a control deleted under it.
    QPointer<TfrxImageControl> FControl;
};

} // namespace

TfrxImageControl::TfrxImageControl(QObject* owner) : TfrxDialogControl(owner) { TabStop = false; }
TfrxImageControl::~TfrxImageControl() = default;

void TfrxImageControl::SetPicture(const QByteArray& bytes) {
    FPicture = bytes;
    FImage = QImage::fromData(bytes);
    if (FWidget) {
        WidgetPlaced(*FWidget);
        FWidget->update();
    }
}

bool TfrxImageControl::LoadFromFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return false;
    SetPicture(file.readAll());
    return !FImage.isNull();
}

QWidget* TfrxImageControl::MakeWidget(QWidget* parent) {
    auto* widget = new ImageWidget(*this, parent);
    widget->setFocusPolicy(Qt::NoFocus);
    return widget;
}

void TfrxImageControl::WidgetPlaced(QWidget& widget) {
    if (AutoSize && !FImage.isNull()) widget.resize(FImage.size());
}
