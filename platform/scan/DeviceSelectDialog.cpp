#include "platform/scan/DeviceSelectDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace jx::scan {

DeviceSelectDialog::DeviceSelectDialog(const std::vector<SaneDeviceInfo>& devices, const QString& current,
                                       QWidget* parent)
    : QDialog(parent), list_(new QListWidget(this)) {
    setWindowTitle(QStringLiteral("选择设备"));
    list_->setObjectName(QStringLiteral("devices"));
    for (const auto& d : devices) {
        auto* item = new QListWidgetItem(QStringLiteral("%1 %2 (%3)").arg(d.vendor, d.model, d.name), list_);
        item->setData(Qt::UserRole, d.name);
        if (d.name == current) list_->setCurrentItem(item);
    }
    if (!list_->currentItem() && list_->count() > 0) list_->setCurrentRow(0);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    buttons->button(QDialogButtonBox::Ok)->setEnabled(list_->count() > 0);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(devices.empty() ? QStringLiteral("没有找到设备") : QStringLiteral("设备："), this));
    layout->addWidget(list_);
    layout->addWidget(buttons);
}

QString DeviceSelectDialog::chosenDevice() const {
    const QListWidgetItem* item = list_->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

} // namespace jx::scan
