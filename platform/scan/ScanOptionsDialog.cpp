#include "platform/scan/ScanOptionsDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>

namespace jx::scan {
namespace {

QDoubleSpinBox* spinFor(const NumericOption& o, const QString& name, QWidget* parent) {
    auto* spin = new QDoubleSpinBox(parent);
    spin->setObjectName(name);
    spin->setDecimals(o.fixedPoint ? 1 : 0);
    spin->setRange(o.min, o.max);
    if (o.step > 0) spin->setSingleStep(o.step);
    spin->setSuffix(o.unit.isEmpty() ? QString() : QLatin1Char(' ') + o.unit);
    spin->setValue(o.value);
    return spin;
}

std::optional<double> valueOf(const QDoubleSpinBox* spin) {
    return spin ? std::optional<double>(spin->value()) : std::nullopt;
}

} // namespace

ScanOptionsDialog::ScanOptionsDialog(const ScanOptions& options, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("扫描选项"));
    auto* form = new QFormLayout(this);
    if (!options.modes.isEmpty()) {
        mode_ = new QComboBox(this);
        mode_->setObjectName(QStringLiteral("mode"));
        mode_->addItems(options.modes);
        if (options.mode) mode_->setCurrentText(*options.mode);
        form->addRow(QStringLiteral("扫描模式："), mode_);
    }
    if (const auto& r = options.resolution) {
        if (!r->choices.empty()) {
            resolutionChoices_ = new QComboBox(this);
            resolutionChoices_->setObjectName(QStringLiteral("resolution"));
            for (double v : r->choices) resolutionChoices_->addItem(QStringLiteral("%1 %2").arg(v).arg(r->unit), v);
            resolutionChoices_->setCurrentIndex(resolutionChoices_->findData(r->value));
            form->addRow(QStringLiteral("分辨率："), resolutionChoices_);
        } else {
            resolution_ = spinFor(*r, QStringLiteral("resolution"), this);
            form->addRow(QStringLiteral("分辨率："), resolution_);
        }
    }
    // Area edges offered only as a list keep the device's value.
    auto edge = [&](const std::optional<NumericOption>& o, const char* name, const QString& label) -> QDoubleSpinBox* {
        if (!o || !o->choices.empty()) return nullptr;
        auto* spin = spinFor(*o, QString::fromLatin1(name), this);
        form->addRow(label, spin);
        return spin;
    };
    left_ = edge(options.left, "left", QStringLiteral("左边："));
    top_ = edge(options.top, "top", QStringLiteral("上边："));
    right_ = edge(options.right, "right", QStringLiteral("右边："));
    bottom_ = edge(options.bottom, "bottom", QStringLiteral("下边："));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("扫描"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

ScanSettings ScanOptionsDialog::settings() const {
    ScanSettings s;
    if (mode_) s.mode = mode_->currentText();
    if (resolutionChoices_ && resolutionChoices_->currentIndex() >= 0)
        s.resolution = resolutionChoices_->currentData().toDouble();
    else
        s.resolution = valueOf(resolution_);
    s.left = valueOf(left_);
    s.top = valueOf(top_);
    s.right = valueOf(right_);
    s.bottom = valueOf(bottom_);
    return s;
}

} // namespace jx::scan
