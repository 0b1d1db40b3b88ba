#include "platform/desktop/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <mutex>

namespace jx::desktop {

namespace {

class QtMessageBoxPresenter : public MessageBoxPresenter {
public:
    Answer show(const MessageBoxRequest& r) override {
        QMessageBox box;
        box.setText(r.text);
        box.setWindowTitle(r.caption.isEmpty() ? QApplication::applicationName() : r.caption);
        switch (r.icon) {
        case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
        case Icon::Information: box.setIcon(QMessageBox::Information); break;
        case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
        case Icon::Error: box.setIcon(QMessageBox::Critical); break;
        case Icon::Question: box.setIcon(QMessageBox::Question); break;
        }
        switch (r.buttons) {
        case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
        case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case Buttons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        }
        switch (box.exec()) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        case QMessageBox::Cancel: return Answer::Cancel;
        default: return Answer::Ok;
        }
    }
};

std::mutex presenterMutex;

std::shared_ptr<MessageBoxPresenter>& currentPresenter() {
    static std::shared_ptr<MessageBoxPresenter> presenter = std::make_shared<QtMessageBoxPresenter>();
    return presenter;
}

} // namespace

Answer showMessageBox(const QString& text, const QString& caption, Icon icon, Buttons buttons) {
    std::shared_ptr<MessageBoxPresenter> presenter;
    {
        std::lock_guard lock(presenterMutex);
        presenter = currentPresenter();
    }
    return presenter->show({text, caption, icon, buttons});
}

PresenterGuard::PresenterGuard(std::shared_ptr<MessageBoxPresenter> presenter) {
    std::lock_guard lock(presenterMutex);
    previous_ = std::exchange(currentPresenter(), std::move(presenter));
}

PresenterGuard::~PresenterGuard() {
    std::lock_guard lock(presenterMutex);
    currentPresenter() = std::move(previous_);
}

} // namespace jx::desktop
