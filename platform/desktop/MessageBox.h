#pragma once
// Every message box of the system goes through this seam, so that a test can
// record what would have been shown and give the answer a user would.
#include <QString>
#include <functional>
#include <memory>

namespace jx::desktop {

enum class Icon { None, Information, Warning, Error, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

struct MessageBoxRequest {
    QString text;
    QString caption;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
};

class MessageBoxPresenter {
public:
    virtual ~MessageBoxPresenter() = default;
    virtual Answer show(const MessageBoxRequest& request) = 0;
};

// Shows a modal box through the installed presenter (a Qt box by default).
Answer showMessageBox(const QString& text, const QString& caption, Icon icon = Icon::Information,
                      Buttons buttons = Buttons::Ok);

// Installs a presenter for the whole process; the previous one comes back
// when the returned guard goes.
class PresenterGuard {
public:
    explicit PresenterGuard(std::shared_ptr<MessageBoxPresenter> presenter);
    ~PresenterGuard();
    PresenterGuard(const PresenterGuard&) = delete;
    PresenterGuard& operator=(const PresenterGuard&) = delete;

private:
    std::shared_ptr<MessageBoxPresenter> previous_;
};

} // namespace jx::desktop
